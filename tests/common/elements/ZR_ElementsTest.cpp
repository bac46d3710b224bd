/*
 * Exercises the common element functions for selecting, creating, deleting, changing, measuring
 * and saving, together with their undo and text helpers. A test makes elements in the fixture's
 * fresh session, calls a function and then reads the outcome back through selection counts,
 * element filters, the current database or the host's journal. Some tests have the host refuse an
 * operation or make allocations fail, to fix what a caller gets when the work could not be done.
 */
#include <cfloat>

#include "common/elements/ZR_Elements.h"
#include "host/gsroot/MemoryManager.h"
#include "tests/common/elements/HostSession.h"

namespace {

using ElementFunctions = HostSession;

TEST_F(ElementFunctions, CollectKeepsTheFilteredTypeAndNothingSelectedIsAnEmptySelection) {
  ZR_ElementSelection selection;
  // An empty selection counts as success with an empty list; false is kept for a failed read, as
  // in the refused case further down.
  EXPECT_TRUE(selection.Collect(true, 0, false, true, 0));
  EXPECT_EQ(selection.elements.GetCount(), 0);
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 0);

  API_Element wall1 = Make(APIElem::Wall), wall2 = Make(APIElem::Wall), object = Make(APIElem::Object, 1, 1);
  ZR_List<API_Element> all;
  all.Insert(wall1, -1);
  // The object goes between the two walls, so finding it at index 1 later proves selection order
  // and not grouping by type.
  all.Insert(object, -1);
  all.Insert(wall2, -1);
  ASSERT_TRUE(ZR_SelectElements(all, true));
  ASSERT_TRUE(selection.Collect(true, APIElem::Object, false, true, 0));
  ASSERT_EQ(selection.elements.GetCount(), 1);
  EXPECT_EQ(selection.heads[0].guid, object.header.guid);
  EXPECT_EQ(selection.elements[0].object.pos.x, 1.0);
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 3);
  // Make writes part 5 into the walls as well, yet the count is 1, so walls do not pass a
  // library-part filter.
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 5), 1) << "the library-part filter keeps objects of that part";
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 7), 0);

  ZR_List<API_Elem_Head> heads;
  ASSERT_TRUE(ZR_ReadSelectedHeads(heads, true, 0, false, false, 0));
  ASSERT_EQ(heads.GetCount(), 3);
  EXPECT_EQ(heads[1].guid, object.header.guid) << "selection order";

  // The refusal makes Collect answer false instead of an empty success. The count after it still
  // finds all three elements, so the selection itself was not touched.
  HostCore::RefuseOperation("HostSelectionGet", APIERR_REFUSED);
  EXPECT_FALSE(selection.Collect(true, 0, false, false, 0));
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 3);
  ASSERT_EQ(ZR_DeselectAll(), NoError);
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 0);
}

TEST_F(ElementFunctions, CreatingFromTheThreeDWindowGoesThroughTheFloorPlan) {
  API_Element existing = Make(APIElem::Line);
  ShowWindow(APIWind::ThreeD);
  ASSERT_TRUE(ZR_Is3DWindowFront());
  ASSERT_TRUE(ZR_SelectElement(existing, true));
  API_Element line{};
  line.header.typeID = APIElem::Line;
  ASSERT_EQ(ZR_CreateElement(&line, nullptr, false), NoError);
  EXPECT_FALSE(line.header.guid.IsNull());
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 2) << "the new element joins the selection";
  API_DatabaseInfo db{};
  // Reads the database that is current now, to show where ZR_CreateElement left it.
  HostDatabaseRequest(HostOps::FourCC("GDAT"), &db, nullptr);
  EXPECT_EQ(db.typeID, APIWind::FloorPlan) << "with a selection the floor plan stays current";

  // The second half repeats the creation with nothing selected. This time the function returns to
  // the 3D database and a rebuild is journaled.
  ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
  ZR_DeselectAll();
  API_Element another{};
  another.header.typeID = APIElem::Line;
  ASSERT_EQ(ZR_CreateElement(&another, nullptr, false), NoError);
  HostDatabaseRequest(HostOps::FourCC("GDAT"), &db, nullptr);
  EXPECT_EQ(db.typeID, APIWind::ThreeD);
  EXPECT_TRUE(HostCore::JournalContains("rebuild 0"));
}

TEST_F(ElementFunctions, DeletingAndSelectingNeverAnswerSuccessWithoutDoingIt) {
  API_Element a = Make(APIElem::Line), b = Make(APIElem::Line);
  ZR_List<API_Element> list;
  list.Insert(a, -1);
  list.Insert(b, -1);
  {
    // Allocations fail while this object lives; the braces end that before the checks, which need
    // working memory.
    GSRootTesting::AllocationFailure failure;
    EXPECT_EQ(ZR_DeleteElements(list), ZR_ERR_NOMEMORY);
  }
  bool passes = false;
  HostElementFilter(APIElem::Line, 1, 0, 0, &passes);
  EXPECT_TRUE(passes);
  {
    GSRootTesting::AllocationFailure failure;
    EXPECT_FALSE(ZR_SelectElement(a, true));
  }
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 0);
  EXPECT_EQ(ZR_DeleteElements(list), NoError);
  // The flag is still true from the earlier query, so a false here was really written by the host.
  HostElementFilter(APIElem::Line, 2, 0, 0, &passes);
  EXPECT_FALSE(passes);
}

TEST_F(ElementFunctions, ChangeElementsCopiesTheFreshHeadsBack) {
  ZR_List<API_Element> objects;
  objects.Insert(Make(APIElem::Object, 1, 1), -1);
  objects.Insert(Make(APIElem::Object, 2, 2), -1);
  API_Element values{};
  values.object.angle = 0.5;
  API_Element mask{};
  // The mask names the angle alone, so the zero position in values is not applied; the second
  // object keeps its x of 2.0.
  API_ELEMENT_MASK_SET(mask, object, angle);
  ASSERT_EQ(ZR_ChangeElements(objects, values, mask), NoError);
  // The two objects were created as 1 and 2 and the change leaves them as 3 and 4. Without the
  // heads copied back, the list would hold outdated indexes.
  EXPECT_EQ(objects[0].header.index, 3);
  EXPECT_EQ(objects[1].header.index, 4);
  API_Element read{};
  ASSERT_EQ(ZR_GetElementByIndex(&read, APIElem::Object, 4), NoError);
  EXPECT_EQ(read.object.angle, 0.5);
  EXPECT_EQ(read.object.pos.x, 2.0);
}

TEST_F(ElementFunctions, SelectionItemsFollowTheTypeTable) {
  // Each row holds an element type, the expected neigID and the expected inIndex; type 6, for
  // example, gives selection kind 13 with inIndex 1.
  const int32_t expected[][3] = {{1, 1, 1}, {2, 5, 0}, {4, 10, 0}, {5, 12, 0}, {6, 13, 1}, {18, 37, 1},
                                 {24, 49, 1}, {26, 52, 1}, {31, 56, 1}, {32, 57, 1}};
  for (const auto& row : expected) {
    API_Elem_Head head{};
    head.typeID = row[0];
    API_Neig neig{};
    ASSERT_TRUE(ZR_ElemHeadToNeig(&neig, head)) << row[0];
    EXPECT_EQ(neig.neigID, row[1]) << row[0];
    EXPECT_EQ(neig.inIndex, row[2]) << row[0];
  }
  // Types without a selection kind: 27 to 30 are gaps among the listed types, 0 and 33 lie outside
  // them.
  for (int32_t type : {27, 28, 29, 30, 0, 33}) {
    API_Elem_Head head{};
    head.typeID = type;
    API_Neig neig{};
    EXPECT_FALSE(ZR_ElemHeadToNeig(&neig, head)) << type;
  }
  ZR_List<API_Element> elements;
  API_Element group{};
  // Type 27 has no selection kind and is skipped without failing the call, so the handle holds a
  // single API_Neig, the line's. The caller frees that handle.
  group.header.typeID = 27;
  elements.Insert(group, -1);
  elements.Insert(Make(APIElem::Line), -1);
  GSHandle items = nullptr;
  ASSERT_TRUE(ZR_ElementsToNeigs(elements, &items));
  EXPECT_EQ(BMGetHandleSize(items), static_cast<GSSize>(sizeof(API_Neig)));
  BMKillHandle(&items);
}

TEST_F(ElementFunctions, StoriesBoxesUndoAndTexts) {
  EXPECT_EQ(ZR_GetCurrentStory(), 0);
  EXPECT_EQ(ZR_GetStoryLevel(0), 0.0);
  // An unknown story answers DBL_MAX, since 0.0 is the real level of story 0.
  EXPECT_EQ(ZR_GetStoryLevel(9), DBL_MAX);
  EXPECT_FALSE(ZR_ChangeStory(9));
  HostCore::RefuseOperation("GSTO", APIERR_REFUSED);
  // A refused query answers the lowest int16_t, because 0 is a valid story and could not signal
  // failure.
  EXPECT_EQ(ZR_GetCurrentStory(), -32768);

  double box[6] = {};
  API_Element gone{};
  gone.header.typeID = APIElem::Line;
  gone.header.index = 4;
  // On failure the box is left inverted, minima at DBL_MAX and maxima at -DBL_MAX, and not at the
  // zeros it started with, which would look like a box at the origin.
  EXPECT_NE(ZR_GetElementBox3D(box, gone), NoError);
  EXPECT_EQ(box[0], DBL_MAX);
  EXPECT_EQ(box[5], -DBL_MAX);
  API_Element line{};
  line.header.typeID = APIElem::Line;
  line.line.begC = {1, 2};
  line.line.endC = {3, -1};
  ASSERT_EQ(HostElementCreate(&line, nullptr), NoError);
  ASSERT_EQ(ZR_GetElementBox3D(box, line), NoError);
  // The box holds three minima and then three maxima. For the line from (1, 2) to (3, -1) the
  // lowest y is -1 at index 1 and the highest x is 3 at index 3.
  EXPECT_EQ(box[1], -1.0);
  EXPECT_EQ(box[3], 3.0);

  // The line above was created directly and not through Make, so a step it opened must be closed
  // here to stay out of the undo checks.
  HostCore::ElementDatabase::Instance().CloseAnyStep();
  HostCore::RefuseOperation("HostUndoOpen", APIERR_REFUSED);
  ZR_BeginUndoCommand(0, 0, "Refused", false);
  ZR_EndUndoCommand();
  EXPECT_FALSE(HostCore::JournalContains("undo close refused")) << "no close after a refused open";
  ZR_BeginUndoCommand(0, 0, "Step", false);
  ZR_EndUndoCommand();
  EXPECT_TRUE(HostCore::JournalContains("undo close \"Step\""));

  // The size counts the terminating null: a buffer of 4 keeps three characters, so "abcdef" is cut
  // and "abc" fits whole.
  EXPECT_STREQ(ZR_FitToBuffer("abcdef", 4).GetText(), "abc");
  EXPECT_STREQ(ZR_FitToBuffer("abc", 4).GetText(), "abc");
  API_Guid g = GSGuidToAPIGuid(GS::Guid::Generate()), back{};
  ZR_GuidFromString(&back, ZR_GuidToString(g).GetText());
  EXPECT_TRUE(ZR_GuidsEqual(g, back));
  // The variable holds a valid guid at this point; unreadable text has to null it and not leave
  // the old value standing.
  ZR_GuidFromString(&back, "not a guid");
  EXPECT_TRUE(back.IsNull());
  EXPECT_FALSE(ZR_OpenDocument(ZR_Location("/no/such/file.pdf")));
}

TEST_F(ElementFunctions, SplitTextLinesEndsLinesAtLfCrAndCrLf) {
  const char text[] = "a\r\nb\rc\nd";
  // The handle holds the 8 characters without a terminating null, so the split has to go by the
  // handle's size.
  GSHandle h = BMAllocateHandle(sizeof text - 1, ALLCLEAR, 0);
  std::memcpy(*h, text, sizeof text - 1);
  ZR_List<ZR_String> lines;
  ZR_SplitTextLines(h, false, lines, ZR_String(""), false, false);
  ASSERT_EQ(lines.GetCount(), 4);
  EXPECT_STREQ(lines[0].GetText(), "a");
  EXPECT_STREQ(lines[1].GetText(), "b");
  EXPECT_STREQ(lines[2].GetText(), "c");
  EXPECT_STREQ(lines[3].GetText(), "d");
  ZR_List<ZR_String> kept;
  // With the second argument true a line keeps the first character of its ending: CR LF leaves
  // only the CR, a lone LF stays, and the last line has nothing to keep.
  ZR_SplitTextLines(h, true, kept, ZR_String(""), false, false);
  EXPECT_STREQ(kept[0].GetText(), "a\r");
  EXPECT_STREQ(kept[2].GetText(), "c\n");
  EXPECT_STREQ(kept[3].GetText(), "d");
  BMKillHandle(&h);

  std::string longLine(300, 'x');
  h = BMAllocateHandle(300, ALLCLEAR, 0);
  std::memcpy(*h, longLine.data(), 300);
  ZR_List<ZR_String> one;
  ZR_SplitTextLines(h, false, one, ZR_String(""), false, false);
  ASSERT_EQ(one.GetCount(), 1);
  // A line is cut at 255 characters; the other 45 are dropped and do not become a second line.
  EXPECT_EQ(one[0].GetLength(), 255);
  BMKillHandle(&h);
}

TEST_F(ElementFunctions, ProjectionAndSaveAs) {
  API_3DProjectionInfo p{};
  ZR_InitProjection(&p);
  EXPECT_EQ(p.azimuth, 270.0);
  EXPECT_EQ(p.viewAngle, 240.0);
  EXPECT_EQ(p.sunAngle, 35.0);
  EXPECT_EQ(p.value, 3);
  // Compared exactly and without a tolerance, so even these near-zero matrix entries must keep
  // their stored values.
  EXPECT_EQ(p.tranmat[1], -1.6081428723391245e-16);
  EXPECT_EQ(p.invtranmat[4], -2.4492127076447545e-16);
  ZR_SaveOptions options{};
  options.kind = 3;
  // Kind 3 sends row 2 of the blocks, whose third value appears in the journal as 0 0 3 0.
  options.blocks[2][2] = 3;
  EXPECT_EQ(ZR_SaveAs(17, "/tmp/module.mod", options), NoError);
  EXPECT_TRUE(HostCore::JournalContains("save type 17 to /tmp/module.mod options 0 0 3 0"));
  options.kind = 5;
  EXPECT_EQ(ZR_SaveAs(17, "/tmp/other.mod", options), NoError);
  EXPECT_FALSE(HostCore::JournalContains("other.mod"));
}

}  // namespace

namespace {

// The host reads an empty removal as "clear everything": an empty list, or one of elements without a
// selection kind, leaves the selection as it is; clearing is ZR_DeselectAll's.
TEST_F(ElementFunctions, SelectingOrRemovingNothingLeavesTheSelectionAlone) {
  API_Element wall = Make(APIElem::Wall);
  ZR_List<API_Element> one;
  one.Insert(wall, -1);
  ASSERT_TRUE(ZR_SelectElements(one, true));
  API_Element noKind{};
  noKind.header.typeID = APIElem::Group;
  ZR_List<API_Element> none, kindless;
  kindless.Insert(noKind, -1);
  // With the wall selected beforehand, a count of 1 shows that neither adding nor removing nothing
  // has cleared or extended the selection.
  for (bool add : {false, true}) {
    EXPECT_TRUE(ZR_SelectElements(none, add));
    EXPECT_TRUE(ZR_SelectElements(kindless, add));
    EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 1) << add;
  }
  // A removal that does name the wall still works, so the unchanged counts above do not come from
  // removal being inert.
  ASSERT_TRUE(ZR_SelectElements(one, false));
  EXPECT_EQ(ZR_CountSelection(true, 0, false, false, 0), 0);
}

}  // namespace
