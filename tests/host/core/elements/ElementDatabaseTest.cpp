/*
 * Tests the element database through the calls an add-on makes: creating, reading, changing and
 * deleting elements, their memos and user data, tool defaults, the current window, the selection,
 * undo steps, change notifications and the project file. Most tests create elements with the
 * fixture's helpers and then use the header that comes back, whose GUID stays with the element
 * while its index may change. Edits gather in a step, which is closed explicitly where undo or
 * notifications depend on it. Handles that the host returns or the helpers build are killed by the
 * test.
 */
#include <gtest/gtest.h>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/project/Project.h"
#include "tests/host/core/ElementFixture.h"

namespace {

TEST_F(ElementTest, CreatedElementsReadBackByIndexAndByGuidAndKeepTheirSlots) {
  API_Element a = Create(Line(0, 0, 1, 0));
  API_Element b = Create(Line(0, 0, 0, 2));
  EXPECT_EQ(a.header.index, 1);
  EXPECT_EQ(b.header.index, 2);
  EXPECT_FALSE(a.header.guid.IsNull());
  EXPECT_NE(a.header.guid, b.header.guid);

  // Type and index are enough to find an element; the GUID is left null and filled in by the read.
  API_Element byIndex{};
  byIndex.header.typeID = APIElem::Line;
  byIndex.header.index = 2;
  ASSERT_EQ(HostElementGet(&byIndex), NoError);
  EXPECT_EQ(byIndex.line.endC.y, 2.0);
  EXPECT_EQ(byIndex.header.guid, b.header.guid);

  // Here the GUID does the finding and the index is zero; the read writes index 1 into the header.
  API_Element byGuid{};
  byGuid.header.typeID = APIElem::Line;
  byGuid.header.guid = a.header.guid;
  ASSERT_EQ(HostElementGet(&byGuid), NoError);
  EXPECT_EQ(byGuid.header.index, 1);
  byGuid.header.typeID = APIElem::Object;  // a GUID of another type names nothing
  EXPECT_EQ(HostElementGet(&byGuid), APIERR_BADID);

  // A deleted element leaves its slot: the count stays, the filter and the read fail.
  GSHandle heads = HandleOf(std::vector<API_Elem_Head>{a.header});
  ASSERT_EQ(HostElementDelete(heads, 1), NoError);
  BMKillHandle(&heads);
  EXPECT_EQ(Count(APIElem::Line), 2);
  bool passes = true;
  // The filter itself succeeds for a deleted slot and reports the deletion through passes, so both
  // the return value and the flag have to be looked at.
  EXPECT_EQ(HostElementFilter(APIElem::Line, 1, 0, 0, &passes), NoError);
  EXPECT_FALSE(passes);
  EXPECT_EQ(HostElementFilter(APIElem::Line, 2, APIFilt_OnActStory, 0, &passes), NoError);
  EXPECT_TRUE(passes);
  API_Element gone{};
  gone.header.typeID = APIElem::Line;
  gone.header.index = 1;
  EXPECT_EQ(HostElementGet(&gone), APIERR_DELETED);
  EXPECT_EQ(Create(Line(5, 5, 6, 6)).header.index, 3);  // indices are never reused

  // The number is just a way to name the element in 32 bits; turning it back must give the same
  // GUID.
  int32_t number = 0;
  API_Guid back{};
  ASSERT_EQ(HostElementGuidToId(&b.header.guid, &number), NoError);
  ASSERT_EQ(HostElementIdToGuid(number, &back), NoError);
  EXPECT_EQ(back, b.header.guid);
}

TEST_F(ElementTest, DeleteRemovesAllOrNothing) {
  API_Element a = Create(Line(0, 0, 1, 0));
  // Index 7 was never handed out. It stands second in the list, so a delete that worked through
  // the heads one by one would already have removed the first line.
  API_Elem_Head missing{};
  missing.typeID = APIElem::Line;
  missing.index = 7;
  GSHandle heads = HandleOf(std::vector<API_Elem_Head>{a.header, missing});
  EXPECT_EQ(HostElementDelete(heads, 2), APIERR_BADID);
  bool passes = false;
  HostElementFilter(APIElem::Line, 1, 0, 0, &passes);
  EXPECT_TRUE(passes) << "a refused delete must delete nothing";
  // The count, not the handle's size, says how many heads are used: with 1 the missing second head
  // is not looked at.
  EXPECT_EQ(HostElementDelete(heads, 1), NoError);
  HostElementFilter(APIElem::Line, 1, 0, 0, &passes);
  EXPECT_FALSE(passes);
  BMKillHandle(&heads);
}

TEST_F(ElementTest, MasksChangeOnlyTheMarkedFieldsAndLibraryPartElementsMoveToANewIndex) {
  API_Element obj = Create(Object(1, 1));
  // Angle and position both differ from the stored element, but the first mask marks just the
  // angle, so the position (9, 9) must not arrive until the second mask marks it.
  API_Element values = obj;
  values.object.angle = 1.5;
  values.object.pos = {9, 9};
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, object, angle);
  ASSERT_EQ(HostElementChange(&values, &mask, nullptr, 0, false), NoError);
  API_Element read{};
  read.header = values.header;
  ASSERT_EQ(HostElementGet(&read), NoError);
  EXPECT_EQ(read.object.angle, 1.5);
  EXPECT_EQ(read.object.pos.x, 1.0) << "an unmarked field must keep its value";
  EXPECT_GT(read.header.headerValue, obj.header.headerValue) << "the stamp rises with every change";

  // The heads go in through the handle and come back through it, so the handle must stay alive
  // until the fresh head has been copied out.
  GSHandle heads = HandleOf(std::vector<API_Elem_Head>{read.header});
  API_Element mask2{};
  API_ELEMENT_MASK_SET(mask2, object, pos);
  ASSERT_EQ(HostElementChangeParams(heads, 1, &values, nullptr, &mask2), NoError);
  const API_Elem_Head fresh = *reinterpret_cast<API_Elem_Head*>(*heads);
  BMKillHandle(&heads);
  EXPECT_EQ(fresh.guid, obj.header.guid);
  EXPECT_EQ(fresh.index, 2) << "callers read the index from the head after the change";
  API_Element moved{};
  moved.header = fresh;
  ASSERT_EQ(HostElementGet(&moved), NoError);
  EXPECT_EQ(moved.object.pos.x, 9.0);
  // The old index 1 no longer passes the filter. Code that keeps an index across such a change
  // would point at an empty slot; the GUID is what stays valid.
  bool passes = true;
  HostElementFilter(APIElem::Object, 1, 0, 0, &passes);
  EXPECT_FALSE(passes);
}

TEST_F(ElementTest, MemosAreOneBasedAndBrokenPolygonsAreRefused) {
  API_ElementMemo memo = PolygonMemo({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  fill = Create(fill, &memo);
  HostElementMemoFree(&memo);
  API_Element read{};
  read.header = fill.header;
  ASSERT_EQ(HostElementGet(&read), NoError);
  // Four corners give five coordinates, because the outline is closed by repeating the first one.
  // The host works out these counts from the memo.
  EXPECT_EQ(read.hatch.poly.nCoords, 5);
  EXPECT_EQ(read.hatch.poly.nSubPolys, 1);

  API_ElementMemo got{};
  ASSERT_EQ(HostElementMemoGet(&fill.header.guid, &got, APIMemoMask_All), NoError);
  ASSERT_NE(got.coords, nullptr);
  // Room for six coordinates: entry 0 is not used, and entries 1 to 5 hold the four corners and
  // the closing point. Entry 2 is therefore the second corner, (4, 0).
  EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(got.coords)), static_cast<GSSize>(6 * sizeof(API_Coord)));
  EXPECT_EQ((*got.coords)[2].x, 4.0);
  // The list of outline ends begins with 0, so that an outline runs from one more than the
  // previous end up to its own: here from 1 to 5.
  EXPECT_EQ((*got.pends)[0], 0);
  EXPECT_EQ((*got.pends)[1], 5);
  // Freeing also sets the memo's pointers to null, so a freed memo is not mistaken for a filled
  // one.
  HostElementMemoFree(&got);
  EXPECT_EQ(got.coords, nullptr);

  // Three corners and the closing point make four coordinates, so the outline's end should be 4
  // and an end of 3 leaves the last one outside.
  API_ElementMemo broken = PolygonMemo({{0, 0}, {1, 0}, {1, 1}});
  (*broken.pends)[1] = 3;  // does not reach the last coordinate
  API_Element bad{};
  bad.header.typeID = APIElem::Fill;
  EXPECT_EQ(HostElementCreate(&bad, &broken), APIERR_BADPARS);
  HostElementMemoFree(&broken);
  // The refused fill took no slot: the count still shows just the first one.
  EXPECT_EQ(Count(APIElem::Fill), 1);
}

TEST_F(ElementTest, UserDataIsKeptByteForByteAndCopiedOnSet) {
  API_Element obj = Create(Object(0, 0));
  API_ElementUserData none{};
  // An element without user data gives its own error code, so callers can tell it from a failed
  // lookup.
  EXPECT_EQ(HostElementUserDataGet(&obj.header, &none), APIERR_NOUSERDATA);

  API_ElementUserData data{};
  data.dataVersion = 2;
  data.platformSign = 0x5757;
  data.flags = 3;
  data.dataHdl = BMAllocateHandle(600, ALLCLEAR, 0);
  // Multiples of 7 cut to a byte run through every byte value in 600 steps, with zeros at 0, 256
  // and 512, so treating the block as text would show up as lost bytes.
  for (int i = 0; i < 600; ++i)
    (*data.dataHdl)[i] = static_cast<char>(i * 7);
  ASSERT_EQ(HostElementUserDataSet(&obj.header, &data), NoError);
  (*data.dataHdl)[0] = 'X';  // the host took a copy
  BMKillHandle(&data.dataHdl);

  API_ElementUserData got{};
  // The host hands out a handle of its own making, which the caller has to kill.
  ASSERT_EQ(HostElementUserDataGet(&obj.header, &got), NoError);
  EXPECT_EQ(got.dataVersion, 2);
  EXPECT_EQ(got.platformSign, 0x5757);
  EXPECT_EQ(got.flags, 3);
  ASSERT_EQ(BMGetHandleSize(got.dataHdl), 600);
  for (int i = 0; i < 600; ++i)
    ASSERT_EQ((*got.dataHdl)[i], static_cast<char>(i * 7)) << i;
  BMKillHandle(&got.dataHdl);

  EXPECT_EQ(HostElementUserDataClear(&obj.header), NoError);
  EXPECT_EQ(HostElementUserDataGet(&obj.header, &got), APIERR_NOUSERDATA);
  // Clearing is not silent when repeated: the second call finds nothing to clear and says so.
  EXPECT_EQ(HostElementUserDataClear(&obj.header), APIERR_NOUSERDATA);
}

TEST_F(ElementTest, DefaultsAreKeptPerTypeAndVariation) {
  API_Element defaults{};
  defaults.header.typeID = APIElem::Object;
  defaults.header.variationID = HostOps::FourCC("SYST");
  // Nobody has set defaults for this variation yet, and still the call answers with usable values,
  // such as a ratio of 1 and not 0.
  ASSERT_EQ(HostElementGetDefaults(&defaults, nullptr), NoError);
  EXPECT_EQ(defaults.object.xRatio, 1.0);
  // A fresh project's tools draw on a layer that exists, so the layer check of a settings dialog passes.
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  layer.header.index = defaults.header.layer;
  EXPECT_EQ(HostAttributeGet(&layer), NoError);
  defaults.object.libInd = 12;
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, object, libInd);
  ASSERT_EQ(HostElementChangeDefaults(&defaults, nullptr, &mask), NoError);
  // Type and variation in the header are the key, so a copied header reads the same set of
  // defaults back.
  API_Element again{};
  again.header = defaults.header;
  ASSERT_EQ(HostElementGetDefaults(&again, nullptr), NoError);
  EXPECT_EQ(again.object.libInd, 12);
  // The variation is zero here, which is a separate set; the library part 12 given to the other
  // variation must not show up in it.
  API_Element plain{};
  plain.header.typeID = APIElem::Object;
  ASSERT_EQ(HostElementGetDefaults(&plain, nullptr), NoError);
  EXPECT_EQ(plain.object.libInd, 0);
}

TEST_F(ElementTest, TheThreeDWindowShowsThePlanButChangesNeedThePlan) {
  API_Element line = Create(Line(0, 0, 1, 1));
  API_DatabaseInfo db{};
  // CDAT switches the current database and GDAT asks for it; both use the same record.
  db.typeID = APIWind::ThreeD;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &db, nullptr), NoError);
  API_DatabaseInfo current{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr), NoError);
  EXPECT_EQ(current.typeID, APIWind::ThreeD);
  API_Element read{};
  read.header = line.header;
  EXPECT_EQ(HostElementGet(&read), NoError);
  // Reading works from the 3D window, but a creation made there is refused, since it would change
  // the plan.
  API_Element another = Line(2, 2, 3, 3);
  EXPECT_EQ(HostElementCreate(&another, nullptr), APIERR_BADDATABASE);

  // A section opens only once some marker carries its database id. No element names 77 yet, so the
  // switch is refused.
  db.typeID = APIWind::Section;
  db.databaseId[0] = 77;
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &db, nullptr), APIERR_BADDATABASE) << "no marker opens it";
  API_Element marker{};
  marker.header.typeID = APIElem::SectionMarker;
  marker.marker.databaseId[0] = 77;
  // The marker has to be created on the floor plan, because the 3D window that is still current
  // refuses creations.
  db.typeID = APIWind::FloorPlan;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &db, nullptr), NoError);
  Create(marker);
  db.typeID = APIWind::Section;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &db, nullptr), NoError);
  // The count is taken in the current database, so the line drawn on the plan is not among the
  // section's elements.
  EXPECT_EQ(Count(APIElem::Line), 0) << "a section window has elements of its own";
}

TEST_F(ElementTest, SelectionGetSetAndNothingSelected) {
  API_SelectionInfo info{};
  GSHandle neigs = nullptr;
  EXPECT_EQ(HostSelectionGet(&info, &neigs, false), APIERR_NOSEL);
  // With nothing selected no handle is made, so there is nothing for the caller to kill.
  EXPECT_EQ(neigs, nullptr);
  API_Element a = Create(Line(0, 0, 1, 0));
  API_Element b = Create(Object(2, 2));
  API_Neig na{APINeig::FromElemType(APIElem::Line), a.header.guid, 1, {}};
  API_Neig nb{APINeig::FromElemType(APIElem::Object), b.header.guid, 1, {}};
  // The object is put before the line, against the order of creation, so the check below can tell
  // selection order from database order.
  GSHandle items = HandleOf(std::vector<API_Neig>{nb, na});
  ASSERT_EQ(HostSelectionSet(items, 2, true), NoError);
  BMKillHandle(&items);
  ASSERT_EQ(HostSelectionGet(&info, &neigs, false), NoError);
  EXPECT_EQ(info.sel_nElem, 2);
  EXPECT_EQ(reinterpret_cast<API_Neig*>(*neigs)[0].guid, b.header.guid) << "selection order is kept";
  BMKillHandle(&neigs);

  // The kind is a valid one, that of an object, but the freshly made GUID belongs to no element,
  // so the host refuses the list.
  API_Neig stranger{13, GSGuidToAPIGuid(GS::Guid::Generate()), 1, {}};
  items = HandleOf(std::vector<API_Neig>{stranger});
  EXPECT_EQ(HostSelectionSet(items, 1, true), APIERR_BADID);
  BMKillHandle(&items);

  GSHandle heads = HandleOf(std::vector<API_Elem_Head>{b.header});
  HostElementDelete(heads, 1);
  BMKillHandle(&heads);
  ASSERT_EQ(HostSelectionGet(&info, &neigs, true), NoError);
  // The refused stranger did not disturb the selection, and the deleted object dropped out of it,
  // which leaves the line.
  EXPECT_EQ(info.sel_nElem, 1) << "deleted elements leave the selection";
  BMKillHandle(&neigs);
  // No items together with false empties the selection.
  EXPECT_EQ(HostSelectionSet(nullptr, 0, false), NoError);
  EXPECT_EQ(HostSelectionGet(&info, nullptr, false), APIERR_NOSEL);

  int32_t type = 0;
  EXPECT_EQ(HostNeigToElemType(13, &type), NoError);
  EXPECT_EQ(type, APIElem::Object);
  // Not every kind of selectable point belongs to an element type, so the result must be checked
  // before type is used.
  EXPECT_NE(HostNeigToElemType(2, &type), NoError);
}

TEST_F(ElementTest, UndoAndRedoReplayAWholeStep) {
  API_Element kept = Create(Line(0, 0, 1, 0));
  // Puts the creation of this line into a step of its own; otherwise the undo below could take the
  // line away along with the other edits.
  HostCore::ElementDatabase::Instance().CloseAnyStep();
  ASSERT_EQ(HostUndoOpen("Make"), NoError);
  EXPECT_EQ(HostUndoOpen("Nested"), APIERR_ALREADYOPEN) << "a second open is refused and joins the first";
  // The step holds a creation and a change, so undo has to remove one element and restore another
  // in a single go.
  API_Element added = Create(Object(3, 3));
  API_Element changed = kept;
  changed.line.endC = {5, 5};
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, line, endC);
  ASSERT_EQ(HostElementChange(&changed, &mask, nullptr, 0, false), NoError);
  ASSERT_EQ(HostUndoClose(), NoError);
  EXPECT_EQ(HostUndoClose(), APIERR_NOTOPEN);

  std::string name;
  // Undo hands back the name of the step it reverted, the one given when the step was opened.
  ASSERT_TRUE(HostCore::ElementDatabase::Instance().Undo(name));
  EXPECT_EQ(name, "Make");
  API_Element read{};
  read.header = kept.header;
  ASSERT_EQ(HostElementGet(&read), NoError);
  EXPECT_EQ(read.line.endC.x, 1.0);
  read = API_Element{};
  read.header = added.header;
  // After the undo the element is unknown, as if it had not been created, so a header kept from
  // before finds nothing.
  EXPECT_EQ(HostElementGet(&read), APIERR_BADID);

  ASSERT_TRUE(HostCore::ElementDatabase::Instance().Redo(name));
  read = API_Element{};
  read.header = added.header;
  ASSERT_EQ(HostElementGet(&read), NoError) << "the redone element keeps its GUID";
  EXPECT_EQ(read.object.pos.x, 3.0);
  read.header = kept.header;
  ASSERT_EQ(HostElementGet(&read), NoError);
  EXPECT_EQ(read.line.endC.x, 5.0);
  // The one undone step has been replayed, so there is nothing left to redo.
  EXPECT_FALSE(HostCore::ElementDatabase::Instance().Redo(name));
}

// Records every notification the host delivers.
std::vector<std::pair<int32_t, int32_t>> events;
double parentEndX = -1;
// During a change notification the host offers the element as it was before the change, as the
// parent element. The observer keeps its end point, so the test can check that the old value
// arrived and not the new one.
GSErrCode Observer(int32_t code, const API_Elem_Head* head) {
  events.push_back({code, head->typeID});
  if (code == APINotifyElement::Change) {
    API_Element parent{};
    if (HostNotifyGetParentElement(&parent, nullptr, 0) == NoError)
      parentEndX = parent.line.endC.x;
  }
  return NoError;
}

TEST_F(ElementTest, ObservedElementsAreReportedInASeriesWhenTheStepCloses) {
  events.clear();
  ASSERT_EQ(HostNotifyElementObserver(Observer), NoError);
  API_Element line = Create(Line(0, 0, 1, 0));
  // Only elements marked this way are reported; the second line, created later without it, leaves
  // no event.
  ASSERT_EQ(HostElementObserve(&line.header, 0), NoError);
  HostCore::ElementDatabase::Instance().CloseAnyStep();
  // Drops whatever the setup delivered when its step closed, so just the events of the Edit step
  // are compared.
  events.clear();
  HostUndoOpen("Edit");
  line.line.endC = {4, 0};
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, line, endC);
  HostElementChange(&line, &mask, nullptr, 0, false);
  Create(Line(7, 7, 8, 8));  // not observed
  EXPECT_TRUE(events.empty()) << "nothing is delivered while the step is open";
  HostUndoClose();
  // A series is framed by a start of -1 and an end of -2, which concern no element and so carry
  // type 0. Between them stands the one change, code 3.
  std::vector<std::pair<int32_t, int32_t>> expected{{-1, 0}, {3, APIElem::Line}, {-2, 0}};
  EXPECT_EQ(events, expected);
  // The line went from 1 to 4, and the parent element still shows 1.
  EXPECT_EQ(parentEndX, 1.0);
}

TEST_F(ElementTest, TheProjectSavesLoadsAndSavesTheSameBytes) {
  API_ElementMemo memo = PolygonMemo({{0, 0}, {10, 0}, {10, 5}});
  API_Element mesh{};
  mesh.header.typeID = APIElem::Mesh;
  // This byte is not valid UTF-8 on its own, so the project text has to carry it in some form that
  // gives the same byte back.
  std::strcpy(mesh.mesh.idText, "Terrain \xe8");  // a code-page letter
  mesh = Create(mesh, &memo);
  HostElementMemoFree(&memo);
  API_Element obj = Create(Object(1, 2));
  API_ElementUserData data{2, 0x5757, 0, 0, BMAllocateHandle(54, ALLCLEAR, 0)};
  (*data.dataHdl)[0] = 'C';
  HostElementUserDataSet(&obj.header, &data);
  BMKillHandle(&data.dataHdl);
  API_Guid from = obj.header.guid, to = mesh.header.guid;
  ASSERT_EQ(HostElementLink(&from, &to, 0), NoError);
  // The same link in the same direction can exist once; the repeat is refused and the count after
  // loading stays 1.
  EXPECT_EQ(HostElementLink(&from, &to, 0), APIERR_LINKEXIST);
  // Creates a line just to delete it, so that the saved project contains an empty slot.
  GSHandle heads = HandleOf(std::vector<API_Elem_Head>{Create(Line(0, 0, 1, 1)).header});
  HostElementDelete(heads, 1);
  BMKillHandle(&heads);

  std::string first = HostCore::SaveProject();
  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(first, error)) << error;
  // Comparing the two texts covers everything the project saves, more than the single reads below
  // could.
  EXPECT_EQ(HostCore::SaveProject(), first);
  EXPECT_EQ(Count(APIElem::Line), 1) << "the deleted slot survives";
  API_Element read{};
  read.header.typeID = APIElem::Mesh;
  // The GUID from before the reset still finds the mesh, so GUIDs are part of the file and are not
  // made anew on loading.
  read.header.guid = mesh.header.guid;
  ASSERT_EQ(HostElementGet(&read), NoError);
  EXPECT_STREQ(read.mesh.idText, "Terrain \xe8");
  API_ElementUserData got{};
  ASSERT_EQ(HostElementUserDataGet(&obj.header, &got), NoError);
  EXPECT_EQ(BMGetHandleSize(got.dataHdl), 54);
  BMKillHandle(&got.dataHdl);
  GSHandle links = nullptr;
  int32_t count = 0;
  ASSERT_EQ(HostElementGetLinks(&from, &links, &count), NoError);
  EXPECT_EQ(count, 1);
  BMKillHandle(&links);

  // The element is complete but for one field the host does not know. Loading refuses it and names
  // the field instead of skipping it, so no data is lost silently.
  EXPECT_FALSE(HostCore::LoadProject(
      R"({"format": "selvo-project", "elements": {"databases": [{"kind": 1, "elements": [{"type": 19, "index": 1,
      "guid": "00000000-0000-0000-0000-000000000001", "fields": {"nonsense": 1}}]}]}})", error));
  EXPECT_NE(error.find("nonsense"), std::string::npos) << error;
}

TEST_F(ElementTest, AHundredThousandElementsSaveAndLoad) {
  HostCore::ElementDatabase& db = HostCore::ElementDatabase::Instance();
  // Adds the records straight to the database instead of through the API, under the default key,
  // which is where the count after loading finds them.
  for (int i = 0; i < 100000; ++i) {
    HostCore::StoredElement e{};
    e.record.header.typeID = APIElem::Hotspot;
    // Halves and quarters are exact in binary, so the values can be compared with equality after
    // the trip through text.
    e.record.hotspot.pos = {i * 0.5, i * 0.25};
    db.Add(HostCore::DatabaseKey{}, std::move(e), 0);
  }
  std::string text = HostCore::SaveProject();
  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(text, error)) << error;
  EXPECT_EQ(Count(APIElem::Hotspot), 100000);
  API_Element last{};
  last.header.typeID = APIElem::Hotspot;
  // Indices start at 1, so index 100000 belongs to the record made with i = 99999, whose x is
  // 49999.5.
  last.header.index = 100000;
  ASSERT_EQ(HostElementGet(&last), NoError);
  // The type is left zero: a GUID alone is enough to find the element, even among this many.
  API_Element byGuid{};
  byGuid.header.guid = last.header.guid;
  ASSERT_EQ(HostElementGet(&byGuid), NoError);
  EXPECT_EQ(byGuid.hotspot.pos.x, 99999 * 0.5);
}

}  // namespace
