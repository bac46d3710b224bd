/*
 * Checks how StairElement and ZR_List<StairElement> own their memory: copies must be deep,
 * resizing must keep or destroy whole elements, and InitOutline must size its three lists and
 * report a failed allocation. FillElement builds a known element, and ExpectSameElement and
 * ExpectZeroElement judge what an operation left behind. The fixture takes the live block count
 * before a test body and compares it afterwards, so the tests here also fail on a leak. The list
 * cases are pairs of callbacks that one parameterised test runs on a fresh list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/api/APIErrors.h"
#include "host/gsroot/MemoryManager.h"
#include "stairs/model/StairElement.h"

namespace {

using GSRootTesting::AllocationFailure;
using GSRootTesting::LiveBlockCount;

// Elements own every list they hold: each case gives back every block it took.
class StairElementTest : public ::testing::Test {
protected:
  // Objects local to a test body are destroyed before TearDown runs, so their blocks must be back
  // by then. The count is compared with its earlier value and not with zero, since blocks may be
  // alive before the test starts.
  void SetUp() override { blocksBefore_ = LiveBlockCount(); }
  void TearDown() override { EXPECT_EQ(LiveBlockCount(), blocksBefore_) << "blocks leaked"; }

private:
  int64_t blocksBefore_ = 0;
};

// A four-sided flight with three arcs and side nodes, every field set to something other than zero.
void FillElement(StairElement& e) {
  // A failed ASSERT leaves this helper only, and the calling test goes on. Five nodes bound four
  // edges, which is why arcIndex takes four entries below.
  ASSERT_EQ(e.InitOutline(5, 3), NoError);
  // The fifth corner repeats the first, which closes the outline.
  const API_Coord corners[5] = {{0, 0}, {1, 0}, {1, 3}, {0, 3}, {0, 0}};
  for (int32_t i = 0; i < 5; ++i)
    e.nodes[i] = corners[i];
  // centreX becomes 0, 1 and 2, so arcs that change places show up in a comparison.
  for (int32_t i = 0; i < 3; ++i)
    e.arcs[i] = ZR_Arc{1.0 * i, 2.0, 0.0, 1.5, 0.5};
  // Entries 0 to 2 are positions in arcs; -1 matches no arc.
  const int32_t index[4] = {-1, 0, 1, 2};
  for (int32_t i = 0; i < 4; ++i)
    e.arcIndex[i] = index[i];
  e.startEdge = 1;
  e.endEdge = 3;
  e.kind = Landing;
  e.regularSteps = true;
  e.levelDifference = 0.17;
  e.side1Edges.Insert(2, -1);
  e.side1Length = 3.0;
  e.side2Edges.Insert(4, -1);
  e.side2Length = 3.0;
  e.treadCount = 2;
  // The values are position, edge and mask, so the left node below has edge 4 and mask -1.
  e.rightNodes.Insert(NodePosition{{1, 0}, 2, 1}, -1);
  e.leftNodes.Insert(NodePosition{{0, 3}, 4, -1}, -1);
  e.startPivot = {0.5, 0.5};
  e.hasStartPivot = true;
  e.endPivot = {0.5, 2.5};
  e.hasEndPivot = true;
}

bool SameCoord(const API_Coord& a, const API_Coord& b) { return a.x == b.x && a.y == b.y; }

// The counts are checked fatally before the loops, so no index runs past the end of the shorter
// list. Numbers are compared exactly: a copy does no arithmetic, so there is no rounding to allow
// for.
void ExpectSameElement(const StairElement& a, const StairElement& b) {
  ASSERT_EQ(a.nodes.GetCount(), b.nodes.GetCount());
  for (int32_t i = 0; i < a.nodes.GetCount(); ++i)
    EXPECT_TRUE(SameCoord(a.nodes[i], b.nodes[i])) << "node " << i;
  ASSERT_EQ(a.arcs.GetCount(), b.arcs.GetCount());
  for (int32_t i = 0; i < a.arcs.GetCount(); ++i)
    EXPECT_EQ(a.arcs[i].centreX, b.arcs[i].centreX) << "arc " << i;
  ASSERT_EQ(a.arcIndex.GetCount(), b.arcIndex.GetCount());
  for (int32_t i = 0; i < a.arcIndex.GetCount(); ++i)
    EXPECT_EQ(a.arcIndex[i], b.arcIndex[i]);
  EXPECT_EQ(a.startEdge, b.startEdge);
  EXPECT_EQ(a.endEdge, b.endEdge);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.regularSteps, b.regularSteps);
  EXPECT_EQ(a.levelDifference, b.levelDifference);
  ASSERT_EQ(a.side1Edges.GetCount(), b.side1Edges.GetCount());
  ASSERT_EQ(a.side2Edges.GetCount(), b.side2Edges.GetCount());
  EXPECT_EQ(a.side1Length, b.side1Length);
  EXPECT_EQ(a.side2Length, b.side2Length);
  EXPECT_EQ(a.treadCount, b.treadCount);
  ASSERT_EQ(a.rightNodes.GetCount(), b.rightNodes.GetCount());
  ASSERT_EQ(a.leftNodes.GetCount(), b.leftNodes.GetCount());
  for (int32_t i = 0; i < a.leftNodes.GetCount(); ++i) {
    EXPECT_TRUE(SameCoord(a.leftNodes[i].position, b.leftNodes[i].position));
    EXPECT_EQ(a.leftNodes[i].edge, b.leftNodes[i].edge);
    EXPECT_EQ(a.leftNodes[i].mask, b.leftNodes[i].mask);
  }
  EXPECT_TRUE(SameCoord(a.startPivot, b.startPivot));
  EXPECT_EQ(a.hasStartPivot, b.hasStartPivot);
  EXPECT_TRUE(SameCoord(a.endPivot, b.endPivot));
  EXPECT_EQ(a.hasEndPivot, b.hasEndPivot);
}

void ExpectZeroElement(const StairElement& e) {
  EXPECT_EQ(e.nodes.GetCount(), 0);
  EXPECT_EQ(e.arcs.GetCount(), 0);
  EXPECT_EQ(e.arcIndex.GetCount(), 0);
  EXPECT_EQ(e.startEdge, 0);
  EXPECT_EQ(e.endEdge, 0);
  EXPECT_EQ(e.kind, 0);
  EXPECT_FALSE(e.regularSteps);
  EXPECT_EQ(e.levelDifference, 0.0);
  // A count is not negative, so a sum of zero means that both lists are empty.
  EXPECT_EQ(e.side1Edges.GetCount() + e.side2Edges.GetCount(), 0);
  EXPECT_EQ(e.treadCount, 0);
  EXPECT_EQ(e.rightNodes.GetCount() + e.leftNodes.GetCount(), 0);
  EXPECT_FALSE(e.hasStartPivot);
  EXPECT_FALSE(e.hasEndPivot);
}

// GoogleTest appends name to the test's own name, so it must be unique among the cases and hold
// letters and digits only.
struct ListCase {
  const char* name;
  std::function<void(ZR_List<StairElement>&)> run;
  std::function<void(const ZR_List<StairElement>&)> check;
};

class StairElementListTest : public StairElementTest, public ::testing::WithParamInterface<ListCase> {};

// A failed ASSERT inside run returns from that callback only, so check still runs on whatever run
// left.
TEST_P(StairElementListTest, KeepsElementsAndTheirListsApart) {
  ZR_List<StairElement> list;
  GetParam().run(list);
  GetParam().check(list);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StairElementListTest,
    ::testing::Values(
        ListCase{"NegativeSizeDestroysBoth",
                 [](ZR_List<StairElement>& list) {
                   ASSERT_TRUE(list.SetSize(2));
                   FillElement(list[0]);
                   FillElement(list[1]);
                   // A negative size counts as a success and acts like zero. Both elements are
                   // filled first, so their inner lists must be released too.
                   EXPECT_TRUE(list.SetSize(-3));
                 },
                 [](const ZR_List<StairElement>& list) { EXPECT_EQ(list.GetCount(), 0); }},
        ListCase{"GrowingKeepsTheFirstAndAddsZeroElements",
                 [](ZR_List<StairElement>& list) {
                   ASSERT_TRUE(list.SetSize(1));
                   FillElement(list[0]);
                   ASSERT_TRUE(list.SetSize(3));
                 },
                 [](const ZR_List<StairElement>& list) {
                   ASSERT_EQ(list.GetCount(), 3);
                   // Built afresh and not copied from list[0], so the comparison does not lean on
                   // the copying code.
                   StairElement expected;
                   FillElement(expected);
                   ExpectSameElement(list[0], expected);
                   ExpectZeroElement(list[1]);
                   ExpectZeroElement(list[2]);
                 }},
        ListCase{"CopyOfAListIsDeep",
                 [](ZR_List<StairElement>& list) {
                   ZR_List<StairElement> source;
                   ASSERT_TRUE(source.SetSize(2));
                   FillElement(source[1]);
                   list = source;
                   // Written after the copy: a shared nodes block would make the check read 9
                   // where corner 0 has x = 0. The source is also destroyed when this callback
                   // ends, before check reads the copy.
                   source[1].nodes[0] = {9, 9};
                   ZR_List<StairElement>& same = list;
                   list = same;  // assigning a list to itself keeps everything
                 },
                 [](const ZR_List<StairElement>& list) {
                   ASSERT_EQ(list.GetCount(), 2);
                   // Element 0 of the source was never filled, so its copy must be zero as well.
                   ExpectZeroElement(list[0]);
                   EXPECT_EQ(list[1].nodes[0].x, 0.0);
                 }},
        ListCase{"ClearEmptiesTheList",
                 [](ZR_List<StairElement>& list) {
                   ASSERT_TRUE(list.SetSize(2));
                   FillElement(list[1]);
                   list.Clear();
                 },
                 [](const ZR_List<StairElement>& list) { EXPECT_EQ(list.GetCount(), 0); }}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(StairElementTest, CopyOfAnElementWithArcsSharesNoList) {
  StairElement source;
  FillElement(source);
  StairElement copy;
  copy = source;
  ExpectSameElement(copy, source);
  // One write goes into each of three lists of the copy. The source must still show FillElement's
  // values: x = 1 for corner 1, centreX = 1.0 * 2 = 2 for arc 2, and edge 4.
  copy.nodes[1] = {7, 7};
  copy.arcs[2].centreX = 7;
  copy.leftNodes[0].edge = 7;
  EXPECT_EQ(source.nodes[1].x, 1.0);
  EXPECT_EQ(source.arcs[2].centreX, 2.0);
  EXPECT_EQ(source.leftNodes[0].edge, 4);
  StairElement constructed(source);
  ExpectSameElement(constructed, source);
}

TEST_F(StairElementTest, InitOutlineGivesZeroListsOfTheAskedSizes) {
  StairElement e;
  // Filling first leaves old values in the lists, so the zeros below prove that InitOutline resets
  // them.
  FillElement(e);
  ASSERT_EQ(e.InitOutline(5, 0), NoError);
  ASSERT_EQ(e.nodes.GetCount(), 5);
  EXPECT_EQ(e.arcs.GetCount(), 0);
  ASSERT_EQ(e.arcIndex.GetCount(), 4);
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_TRUE(SameCoord(e.nodes[i], API_Coord{0, 0}));
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(e.arcIndex[i], 0);
}

// Storage that cannot be had is said, whichever of the three lists it was, and the element stays whole.
TEST_F(StairElementTest, InitOutlineAnswersOutOfMemoryForEachList) {
  // The number picks the allocation that fails: 0 for nodes, 1 for arcs, 2 for arcIndex.
  for (int32_t failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE(failing);
    StairElement e;
    FillElement(e);
    // Declared outside the block so that it outlives the failure object, whose scope covers the
    // one InitOutline call and not FillElement's allocations.
    GSErrCode answer;
    {
      // Clearing keeps each list's block: only the sizing allocates, one block per list, in field order.
      AllocationFailure failure(failing);
      answer = e.InitOutline(5, 2);
    }
    EXPECT_EQ(answer, APIERR_MEMFULL);
    // One failure must not stop the other lists from being sized. With failing = 1, nodes has 5
    // entries and arcIndex 4, while arcs does not reach 2.
    EXPECT_EQ(e.nodes.GetCount() == 5, failing != 0);
    EXPECT_EQ(e.arcs.GetCount() == 2, failing != 1);
    EXPECT_EQ(e.arcIndex.GetCount() == 4, failing != 2);
    // A later sizing with memory works again.
    EXPECT_EQ(e.InitOutline(3, 1), NoError);
  }
}

}  // namespace
