// The facade's small dialogs run by the scripted user, and the alignment object's point pairs.
#include <gtest/gtest.h>

#include <cmath>

#include "common/addon/ZR_Language.h"
#include "facade/commands/AlignmentPairs.h"
#include "facade/commands/FacadeDialogs.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "tests/facade/RasterTestSupport.h"

using namespace FacadeTest;

// Runs each facade dialog function against a script of item numbers, then checks three things: the
// return value, the fields of the global FacadeDialogs and the state the host kept of the closed
// dialog. A script has to be set before the function that consumes it is called. SetUp puts
// FacadeDialogs back to its defaults, since the values would otherwise carry over from test to
// test. The last test needs no host and checks AlignmentPointPairs by plain geometry.
class FacadeDialogRuns : public HostFixture {
protected:
  void SetUp() override {
    HostFixture::SetUp();
    FacadeDialogs = FacadeDialogValues{};
  }
  void TearDown() override {
    // The language offset is a global that one test changes, so it is put back here for the tests
    // that follow.
    ZR_LanguageOffset = ZR_EnglishOffset;
    HostFixture::TearDown();
  }
  static void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }
};

TEST_F(FacadeDialogRuns, RealCoordinatesAreReadBackWhicheverButtonCloses) {
  // No script line touches this value, so finding 7.5 in item 9 later shows that the dialog opens
  // with the stored numbers.
  FacadeDialogs.realCoordinates[2] = 7.5;
  Script("dialog 32501 set 4 1.25 set 21 -3 click 2\n");
  EXPECT_FALSE(RunRealCoordinatesDialog());
  EXPECT_EQ(FacadeDialogs.realCoordinates[0], 1.25);
  EXPECT_EQ(FacadeDialogs.realCoordinates[2], 7.5);
  EXPECT_EQ(FacadeDialogs.realCoordinates[7], -3);
  const DGHost::DialogState closed = *DGHost::LastClosedDialog(32501);
  EXPECT_EQ(closed.title, "Real Co-ordinates");
  EXPECT_EQ(closed.Item(2).text, "Cancel");
  EXPECT_EQ(closed.Item(9).real, 7.5);
  Script("dialog 32501 set 6 2 click 1\n");
  EXPECT_TRUE(RunRealCoordinatesDialog());
  EXPECT_EQ(FacadeDialogs.realCoordinates[1], 2);
}

TEST_F(FacadeDialogRuns, DeleteOptionsOpenOnInsideAndSubstituteEveryTime) {
  // Two dialogs are queued, one for each run. The first picks outside and switches substitution
  // off; the second only confirms, so its 0 and 1 must come from presets and not from the first
  // run's choices.
  Script("dialog 32502 click 5 click 7 click 1\ndialog 32502 click 1\n");
  EXPECT_TRUE(RunDeleteOptionsDialog());
  EXPECT_EQ(FacadeDialogs.deleteOutside, 1);
  EXPECT_EQ(FacadeDialogs.substitute, 0);
  EXPECT_TRUE(RunDeleteOptionsDialog());
  EXPECT_EQ(FacadeDialogs.deleteOutside, 0);
  EXPECT_EQ(FacadeDialogs.substitute, 1);
  const DGHost::DialogState closed = *DGHost::LastClosedDialog(32502);
  EXPECT_EQ(closed.title, "Delete");
  EXPECT_EQ(closed.Item(4).text, "Delete inside");
  EXPECT_EQ(closed.Item(5).text, "Delete outside");
  EXPECT_EQ(closed.Item(7).text, "Substitute original image");
}

TEST_F(FacadeDialogRuns, AlignmentKindLengthsAndModifyChoices) {
  Script("dialog 32504 click 5 click 1\n");
  EXPECT_TRUE(RunAlignmentKindDialog());
  EXPECT_EQ(FacadeDialogs.alignmentKind, 1);
  Script("dialog 32504 click 2\n");
  EXPECT_FALSE(RunAlignmentKindDialog());
  EXPECT_EQ(FacadeDialogs.alignmentKind, 0);  // the preset horizontal, read back on Cancel too

  Script("dialog 32505 set 4 10 set 6 6 set 7 8 set 8 5 set 9 9 click 1\n");
  EXPECT_TRUE(RunAlignmentLengthsDialog());
  // Items 4, 6, 7, 8 and 9 fill lengths[0] to lengths[4] in that order; item 5 is not among them.
  EXPECT_EQ((std::vector<double>(FacadeDialogs.lengths, FacadeDialogs.lengths + 5)),
            (std::vector<double>{10, 6, 8, 5, 9}));
  EXPECT_EQ(DGHost::LastClosedDialog(32505)->Item(3).text, "Alignment Line length:");
  // The fields take -9999999 to 9999999: a value beyond is refused and the one there stays.
  Script("dialog 32505 set 4 10000000 set 6 -9999999 click 1\n");
  // 10000000 is one above the upper limit, so the 10 of the previous run survives, while -9999999
  // is the lower limit itself and is accepted.
  EXPECT_TRUE(RunAlignmentLengthsDialog());
  EXPECT_EQ(FacadeDialogs.lengths[0], 10);
  EXPECT_EQ(FacadeDialogs.lengths[1], -9999999);

  // "Move node..." closes the dialog as OK does, with choice 2.
  Script("dialog 32506 click 4\ndialog 32506 click 3\ndialog 32506 click 2\n");
  // Each run consumes the next queued dialog: item 4 gives 2, item 3 gives 1 and Cancel gives 0.
  EXPECT_EQ(RunModifyAlignmentDialog(), 2);
  EXPECT_EQ(DGHost::LastClosedDialog(32506)->closingItem, 1);
  EXPECT_EQ(RunModifyAlignmentDialog(), 1);
  EXPECT_EQ(RunModifyAlignmentDialog(), 0);
}

TEST_F(FacadeDialogRuns, TextsInTheLanguageInForce) {
  ZR_LanguageOffset = 3;
  Script("dialog 32504 click 1\n");
  RunAlignmentKindDialog();
  const DGHost::DialogState closed = *DGHost::LastClosedDialog(32504);
  EXPECT_EQ(closed.title, "Ausrichtung");
  EXPECT_EQ(closed.Item(4).text, "Horizontale Ausrichtung");
  EXPECT_EQ(closed.Item(2).text, "Abbrechen");
}

TEST(AlignmentPairs, TriangulationAsMeasured) {
  // Horizontal line from (0, 0) to (10, 0); C at (4, 3) (A-C = |end - C|, B-C = |start - C|).
  AlignmentObject o{{0, 0}, {10, 0}, {4, 3}, {7, -2}, {10, std::hypot(6, 3), 5, std::hypot(3, 2), std::hypot(7, 2)}, 0};
  API_Coord plan[4], real[4];
  // For C the foot along the line is (100 + 25 - 45) / 20 = 4, and for D it is (100 + 53 - 13) /
  // 20 = 7, so the real points fall on the plan points.
  ASSERT_EQ(AlignmentPointPairs(o, plan, real), 0);
  EXPECT_EQ(plan[0].x, 0);
  EXPECT_NEAR(real[2].x, 4, 1e-12);
  EXPECT_NEAR(real[2].y, 3, 1e-12);
  EXPECT_NEAR(real[3].x, 7, 1e-12);
  EXPECT_NEAR(real[3].y, -2, 1e-12);  // below the first plan point: negative

  // End left of start: end, start, C, D; C's real x is L1 - d.
  std::swap(o.start, o.end);
  // The lengths are measured from the line's ends, so swapping the ends means swapping each pair
  // of lengths too.
  std::swap(o.lengths[1], o.lengths[2]);
  std::swap(o.lengths[3], o.lengths[4]);
  ASSERT_EQ(AlignmentPointPairs(o, plan, real), 0);
  EXPECT_EQ(plan[0].x, 0);
  EXPECT_EQ(plan[1].x, 10);
  // Now d = (100 + 45 - 25) / 20 = 6, measured from the right-hand end, and 10 - 6 puts C back at
  // x = 4.
  const double d = (100 + o.lengths[2] * o.lengths[2] - o.lengths[1] * o.lengths[1]) / 20;
  EXPECT_NEAR(real[2].x, 10 - d, 1e-12);

  // Vertical: the line along y, the triangulation's offsets along x.
  AlignmentObject v{{0, 0}, {0, 10}, {-3, 4}, {2, 7}, {10, std::hypot(3, 6), 5, std::hypot(2, 3), std::hypot(2, 7)}, 1};
  ASSERT_EQ(AlignmentPointPairs(v, plan, real), 0);
  EXPECT_NEAR(real[1].y, 10, 1e-12);
  EXPECT_NEAR(real[2].x, -3, 1e-12);
  EXPECT_NEAR(real[2].y, 4, 1e-12);
  EXPECT_NEAR(real[3].x, 2, 1e-12);

  // L1 = 0, or lengths that cannot form a triangle: 26.
  o.lengths[0] = 0;
  EXPECT_EQ(AlignmentPointPairs(o, plan, real), 26);
  // Sides 1 and 1 cannot span 10: the foot would lie at 5, and the squared height would be 1 - 25,
  // below zero.
  AlignmentObject impossible{{0, 0}, {10, 0}, {4, 3}, {7, -2}, {10, 1, 1, 5, 6}, 0};
  EXPECT_EQ(AlignmentPointPairs(impossible, plan, real), 26);
}
