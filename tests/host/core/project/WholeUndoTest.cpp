// An undone step gives back the project exactly as it was before the step, and a redone one exactly as
// it was after: compared as saved bytes, for every kind of change the host offers. Also the layers
// and the selection, and what a locked layer or an empty list leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/project/Project.h"
#include "tests/host/core/ElementFixture.h"

namespace {

// Gives each test a line, an object and a polygon fill, with the line and the fill selected and no
// undo step left open. The elements are public because the change functions in the case table are
// plain lambdas that reach them through a reference to the fixture.
class WholeUndo : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    line = Create(Line(0, 0, 1, 0));
    object = Create(Object(2, 2));
    API_ElementMemo memo = PolygonMemo({{0, 0}, {4, 0}, {4, 3}});
    API_Element polygon{};
    polygon.header.typeID = APIElem::Fill;
    fill = Create(polygon, &memo);
    // The memo's handles belong to the test, so they are released once the element has been
    // created.
    HostElementMemoFree(&memo);
    Select({line.header.guid, fill.header.guid});
    // The setup's own changes are closed off as a step here. Otherwise a later change made outside
    // any step could join them, and undoing it would take the fixture's elements away too.
    Db().CloseAnyStep();
  }

  static HostCore::ElementDatabase& Db() { return HostCore::ElementDatabase::Instance(); }

  // Builds one selection item per element and passes them to the host together with the add flag.
  // The guids must belong to elements in the database, because the results of the lookups are
  // dereferenced directly.
  static void Select(std::vector<API_Guid> guids, bool add = true) {
    std::vector<API_Neig> items;
    for (const API_Guid& g : guids) {
      API_Neig n{};
      // The item's kind is derived from the type in the stored record, so callers pass guids
      // alone.
      n.neigID = APINeig::FromElemType(HostCore::ElementDatabase::Instance().Find(*HostCore::ElementDatabase::Instance().FindGuid(g))->record.header.typeID);
      n.guid = g;
      items.push_back(n);
    }
    GSHandle h = HandleOf(items);
    EXPECT_EQ(HostSelectionSet(h, static_cast<int32_t>(items.size()), add), NoError);
    BMKillHandle(&h);
  }

  // The index stays 0 for a layer to be created; to change an existing layer the caller fills in
  // its index. The name must fit the header's fixed array, since it is copied without a length.
  static API_Attribute LayerRecord(const char* name, int16_t flags) {
    API_Attribute a{};
    a.header.typeID = API_LayerID;
    a.header.flags = flags;
    std::strcpy(a.header.name, name);
    return a;
  }

public:
  API_Element line{}, object{}, fill{};
};

TEST_F(WholeUndo, EveryKindOfChangeIsUndoneAndRedoneToTheSameBytes) {
  // Each change runs inside a step that the loop opens and closes, so it must not open one itself.
  // It has to alter the saved project, or the loop reports the case as failed.
  struct Case {
    const char* name;
    std::function<void(WholeUndo&)> change;
  } cases[] = {
      {"CreateAnElement", [](WholeUndo&) { Create(Line(5, 5, 6, 6)); }},
      {"CreateOnANewLayer",
       [](WholeUndo&) {
         API_Attribute layer = LayerRecord("Survey", 0);
         ASSERT_EQ(HostAttributeCreate(&layer), NoError);
         API_Element e = Line(1, 1, 2, 2);
         // Creating the attribute wrote the new layer's index into the record, so the element can
         // be put on it within the same step.
         e.header.layer = layer.header.index;
         Create(e);
       }},
      {"ChangeAField",
       [](WholeUndo& t) {
         API_Element e = t.line;
         e.line.endC = {9, 9};
         API_Element mask{};
         // Only the field marked in the mask is meant to be taken from the element; the rest of
         // the record is along for the call.
         API_ELEMENT_MASK_SET(mask, line, endC);
         ASSERT_EQ(HostElementChange(&e, &mask, nullptr, 0, false), NoError);
       }},
      {"ChangeParametersGivesANewIndex",
       [](WholeUndo& t) {
         API_Element e = t.object;
         e.object.angle = 1.0;
         API_Element mask{};
         API_ELEMENT_MASK_SET(mask, object, angle);
         GSHandle heads = HandleOf(std::vector<API_Elem_Head>{t.object.header});
         ASSERT_EQ(HostElementChangeParams(heads, 1, &e, nullptr, &mask), NoError);
         BMKillHandle(&heads);
       }},
      {"DeleteSelectedElements",
       [](WholeUndo& t) {
         GSHandle heads = HandleOf(std::vector<API_Elem_Head>{t.line.header, t.fill.header});
         ASSERT_EQ(HostElementDelete(heads, 2), NoError);
         BMKillHandle(&heads);
       }},
      {"MoveAndCopy",
       [](WholeUndo& t) {
         API_Neig n{APINeig::FromElemType(APIElem::Line), t.line.header.guid, 1, {}};
         GSHandle items = HandleOf(std::vector<API_Neig>{n});
         // The drag runs from the origin to (3, 1). With the delete flag at 1 the line itself
         // moves, from (0, 0)-(1, 0) to (3, 1)-(4, 1); the second call, with the flag at 0, leaves
         // it there and makes a copy.
         API_EditPars drag{HostOps::FourCC("DRAG"), 1, {}, {0, 0, 0}, {3, 1, 0}, 0};
         ASSERT_EQ(HostElementEdit(items, 1, &drag), NoError);
         drag.withDelete = 0;
         ASSERT_EQ(HostElementEdit(items, 1, &drag), NoError);
         BMKillHandle(&items);
       }},
      {"UserDataAndLinks",
       [](WholeUndo& t) {
         // Eight zeroed bytes serve as the data. The test keeps ownership of the handle and frees
         // it after the call.
         API_ElementUserData data{1, 0x5757, 0, 0, BMAllocateHandle(8, ALLCLEAR, 0)};
         ASSERT_EQ(HostElementUserDataSet(&t.line.header, &data), NoError);
         BMKillHandle(&data.dataHdl);
         ASSERT_EQ(HostElementLink(&t.fill.header.guid, &t.line.header.guid, 0), NoError);
       }},
      {"GroupElements",
       [](WholeUndo& t) {
         GSHandle heads = HandleOf(std::vector<API_Elem_Head>{t.line.header, t.object.header});
         ASSERT_EQ(HostElementTool(heads, 2, HostOps::FourCC("GRUP")), NoError);
         BMKillHandle(&heads);
       }},
      {"CreateAndChangeLayers",
       [](WholeUndo&) {
         API_Attribute layer = LayerRecord("Markers", APILay_Hidden);
         ASSERT_EQ(HostAttributeCreate(&layer), NoError);
         API_Attribute renamed = LayerRecord("Plan", APILay_Locked);
         // A change finds its attribute by index, so this renames and locks layer 1 instead of
         // adding a layer.
         renamed.header.index = 1;
         ASSERT_EQ(HostAttributeChange(&renamed), NoError);
       }},
      {"PenColour",
       [](WholeUndo&) {
         API_Attribute pen{};
         pen.header.typeID = API_PenID;
         pen.header.index = 3;
         std::strcpy(pen.header.name, "Pen 3");
         pen.pen.rgb = {0.25, 0.5, 0.75};
         ASSERT_EQ(HostAttributeChange(&pen), NoError);
       }},
      {"SelectionWithAChange",
       [](WholeUndo& t) {
         Select({t.object.header.guid});
         Select({t.line.header.guid}, false);
         Create(Line(7, 7, 8, 8));
       }},
  };
  std::string name;
  // Every case ends undone, so the next one starts from the fixture's state again and the order of
  // the table does not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = HostCore::SaveProject();
    ASSERT_EQ(HostUndoOpen(c.name), NoError);
    // A failed assertion inside a change leaves only that lambda; the loop goes on to close the
    // step and compare.
    c.change(*this);
    ASSERT_EQ(HostUndoClose(), NoError);
    const std::string after = HostCore::SaveProject();
    // Without this a change that did nothing would pass all the comparisons below.
    ASSERT_TRUE(after != before) << "the change changes the project";
    ASSERT_TRUE(Db().Undo(name));
    EXPECT_EQ(name, c.name);
    // Compared as a plain condition, so a failure prints the short message and not two whole
    // projects.
    EXPECT_TRUE(HostCore::SaveProject() == before) << "undone";
    ASSERT_TRUE(Db().Redo(name));
    EXPECT_TRUE(HostCore::SaveProject() == after) << "redone";
    // The second undo starts from the state the redo built, which shows that a redone step can be
    // taken back as fully as the original one.
    ASSERT_TRUE(Db().Undo(name));
    EXPECT_TRUE(HostCore::SaveProject() == before) << "undone again";
  }
}

TEST_F(WholeUndo, ChangesOutsideAnyStepAreOneStepOfTheirOwn) {
  const std::string before = HostCore::SaveProject();
  API_Attribute layer = LayerRecord("Loose", 0);
  ASSERT_EQ(HostAttributeCreate(&layer), NoError);
  Create(Line(3, 3, 4, 4));
  std::string name;
  // No step was opened or closed by hand, yet one undo must remove both the layer and the line.
  ASSERT_TRUE(Db().Undo(name));
  EXPECT_EQ(HostCore::SaveProject(), before);
}

TEST_F(WholeUndo, ARefusedOpenOrCloseIsAnsweredAndJournalled) {
  ASSERT_EQ(HostUndoOpen("First"), NoError);
  EXPECT_EQ(HostUndoOpen("Second"), APIERR_ALREADYOPEN);
  EXPECT_TRUE(HostCore::JournalContains("undo open \"Second\" refused: \"First\" is open"));
  // The refused open left "First" open: this close succeeds, and the next one finds nothing to
  // close.
  ASSERT_EQ(HostUndoClose(), NoError);
  EXPECT_EQ(HostUndoClose(), APIERR_NOTOPEN);
  EXPECT_TRUE(HostCore::JournalContains("undo close refused: no step is open"));
}

TEST_F(WholeUndo, LockedLayersKeepTheirElementsAndEditableSelectionLeavesThemOut) {
  API_Attribute locked = LayerRecord("Locked", APILay_Locked);
  ASSERT_EQ(HostAttributeCreate(&locked), NoError);
  API_Element onLocked = Line(0, 0, 2, 2);
  onLocked.header.layer = locked.header.index;
  EXPECT_EQ(HostElementCreate(&onLocked, nullptr), APIERR_REFUSED) << "nothing is drawn on a locked layer";
  // The layer is locked after its element was drawn.
  API_Attribute open = LayerRecord("Locked", 0);
  // The same index makes this record unlock the layer just created, so that an element can be
  // drawn on it before it is locked again.
  open.header.index = locked.header.index;
  ASSERT_EQ(HostAttributeChange(&open), NoError);
  onLocked = Create(onLocked);
  ASSERT_EQ(HostAttributeChange(&locked), NoError);
  locked.header.index = open.header.index;

  API_Element changed = onLocked;
  changed.line.endC = {5, 5};
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, line, endC);
  EXPECT_EQ(HostElementChange(&changed, &mask, nullptr, 0, false), APIERR_REFUSED);
  // One element is free and one is on the locked layer. The whole call must be refused, which the
  // read of the free line below confirms.
  GSHandle heads = HandleOf(std::vector<API_Elem_Head>{line.header, onLocked.header});
  EXPECT_EQ(HostElementDelete(heads, 2), APIERR_REFUSED);
  BMKillHandle(&heads);
  API_Element read{};
  read.header = line.header;
  EXPECT_EQ(HostElementGet(&read), NoError) << "a refused delete deletes nothing";
  API_Element moved = line;
  moved.header.layer = locked.header.index;
  API_Element layerMask{};
  // The layer is a header field, so it is marked with the header form of the mask macro.
  API_ELEMENT_MASK_SETHEAD(layerMask, layer);
  EXPECT_EQ(HostElementChange(&moved, &layerMask, nullptr, 0, false), APIERR_REFUSED) << "nor is anything moved onto one";

  Select({onLocked.header.guid});
  API_SelectionInfo info{};
  GSHandle neigs = nullptr;
  ASSERT_EQ(HostSelectionGet(&info, &neigs, true), NoError);
  // The fixture selected two elements and this test adds the one on the locked layer, so three are
  // selected and two of them are editable.
  EXPECT_EQ(info.sel_nElem, 3);
  EXPECT_EQ(info.sel_nElemEdit, 2);
  ASSERT_NE(neigs, nullptr);
  // Asked for editable items only, the host returns a handle with room for exactly those two,
  // which the caller must free.
  EXPECT_EQ(BMGetHandleSize(neigs), static_cast<GSSize>(2 * sizeof(API_Neig)));
  BMKillHandle(&neigs);
  bool passes = true;
  ASSERT_EQ(HostElementFilter(APIElem::Line, onLocked.header.index, APIFilt_IsEditable, 0, &passes), NoError);
  EXPECT_FALSE(passes);
}

TEST_F(WholeUndo, CreationNeedsAnExistingLayerAndStoryAndFiniteNumbers) {
  // Each case spoils one field of an otherwise valid line, so the expected error can come only
  // from that field: a bad identifier for a layer or story, bad parameters for a coordinate.
  struct Case {
    const char* name;
    std::function<void(API_Element&)> spoil;
    GSErrCode expected;
  } cases[] = {
      {"MissingLayer", [](API_Element& e) { e.header.layer = 40; }, APIERR_BADID},
      {"NegativeLayer", [](API_Element& e) { e.header.layer = -1; }, APIERR_BADID},
      {"MissingStory", [](API_Element& e) { e.header.story = 5; }, APIERR_BADID},
      {"NotANumber", [](API_Element& e) { e.line.endC.x = std::nan(""); }, APIERR_BADPARS},
      {"Infinite", [](API_Element& e) { e.line.begC.y = -HUGE_VAL; }, APIERR_BADPARS},
      {"BeyondTheRange", [](API_Element& e) { e.line.begC.y = 1e300; }, APIERR_BADPARS},
  };
  const std::string before = HostCore::SaveProject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    API_Element e = Line(0, 0, 1, 1);
    c.spoil(e);
    EXPECT_EQ(HostElementCreate(&e, nullptr), c.expected);
  }
  // Closes whatever step the refused calls may have begun before the project is compared with its
  // earlier bytes.
  Db().CloseAnyStep();
  EXPECT_EQ(HostCore::SaveProject(), before);
  API_Element edge = Line(0, 0, 1e15, -1e15);
  EXPECT_EQ(HostElementCreate(&edge, nullptr), NoError) << "the range's own ends are in it";
}

TEST_F(WholeUndo, AnEditThatWouldLeaveTheRangeMovesNothing) {
  API_Neig n{APINeig::FromElemType(APIElem::Line), line.header.guid, 1, {}};
  GSHandle items = HandleOf(std::vector<API_Neig>{n});
  API_EditPars drag{HostOps::FourCC("DRAG"), 1, {}, {0, 0, 0}, {9e14, 0, 0}, 0};
  // The first drag takes the line's x from 0..1 to about 9e14, still within the limit of 1e15.
  // Repeating it would reach 1.8e15, so the second call is refused.
  ASSERT_EQ(HostElementEdit(items, 1, &drag), NoError);
  const std::string before = HostCore::SaveProject();
  EXPECT_EQ(HostElementEdit(items, 1, &drag), APIERR_BADPARS);
  BMKillHandle(&items);
  EXPECT_EQ(HostCore::SaveProject(), before);
  std::string error;
  // The project with the far-off line must also load again, so coordinates the edit accepts are
  // accepted by the reader too.
  EXPECT_TRUE(HostCore::LoadProject(before, error)) << error;
}

}  // namespace
