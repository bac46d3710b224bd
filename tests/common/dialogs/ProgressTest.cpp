/*
 * Drives a progress window through the dialog host and checks both the object and the dialog items
 * it fills. A test loads the parallel lists of phase names and sizes, calls Open, moves the bar
 * with SetValue, Step, Advance and NextPhase, and ends with Close or by letting the object go. Two
 * pieces of global state link the tests: ZR_CurrentProgress, which points at the open object, and
 * the clock, which the icon test freezes.
 */
#include "DialogSession.h"

#include "common/dialogs/ZR_Progress.h"
#include "host/core/addons/Palettes.h"
#include "host/gsroot/Clock.h"

namespace {

class Progress : public DialogSession {
protected:
  // Runs after a failed ASSERT too, so a clock frozen by one test does not stand still for the
  // next one.
  void TearDown() override {
    GSRootTesting::UseSystemClock();
    DialogSession::TearDown();
  }
  // Name and size of a phase are matched by position, so both lists must grow together; position
  // -1 appends.
  static void Declare(ZR_Progress& progress, std::initializer_list<std::pair<const char*, int32_t>> phases) {
    for (const auto& [name, size] : phases) {
      progress.phaseNames.Insert(ZR_String(name), -1);
      progress.phaseSizes.Insert(size, -1);
    }
  }
  // The window must be open, because the result of FindDialog is dereferenced unchecked. The state
  // comes back by value, so it has to be fetched again after each change of the bar.
  static DGHost::ItemState Item(const ZR_Progress& progress, int16_t item) {
    return DGHost::FindDialog(progress.GetDialogId())->Item(item);
  }
};

TEST_F(Progress, APhaseAbove32767StepsIsScaledOntoTheBar) {
  ZR_Progress progress(false);
  Declare(progress, {{"Reading points", 100}, {"Building the mesh", 70000}});
  progress.Open(false);
  ASSERT_NE(progress.GetDialogId(), 0);
  EXPECT_EQ(ZR_CurrentProgress, &progress);
  EXPECT_EQ(Item(progress, 1).text, "Reading points");
  EXPECT_EQ(Item(progress, 2).text, "Phase 1/2");
  EXPECT_EQ(Item(progress, 3).maxLong, 100);
  progress.SetValue(40);
  progress.Step();
  EXPECT_EQ(Item(progress, 3).value, 41);

  progress.NextPhase();
  EXPECT_EQ(Item(progress, 1).text, "Building the mesh");
  EXPECT_EQ(Item(progress, 2).text, "Phase 2/2");
  // The bar stops at 32767, the largest int16_t, so 70000 steps are scaled down to it, while the
  // phase of 100 steps above kept its own maximum.
  EXPECT_EQ(Item(progress, 3).maxLong, 32767);
  EXPECT_EQ(Item(progress, 3).value, 0);  // the value restarts with the phase
  progress.SetValue(35000);
  // 35000 * 32767 / 70000 is 16383.5, and the fraction is dropped.
  EXPECT_EQ(Item(progress, 3).value, 16383);
  // Advance adds to the value where SetValue replaces it: 35000 + 35000 reaches the full 70000 and
  // so the end of the bar.
  progress.Advance(35000);
  EXPECT_EQ(Item(progress, 3).value, 32767);

  const DGHost::DialogState window = *DGHost::FindDialog(progress.GetDialogId());
  EXPECT_EQ(window.width, 246);
  EXPECT_EQ(window.height, 70);
  EXPECT_TRUE(HostCore::FindPalette(window.dialId));
}

TEST_F(Progress, CloseAlwaysLeavesTheObjectResetAndTheWindowGone) {
  ZR_Progress progress(false);
  Declare(progress, {{"One", 10}});
  progress.title = "Import";
  // Must be set before Open, which hands it to the palette registration as the flags seen in the
  // journal.
  progress.userValue = 5;
  progress.Open(false);
  // Kept in a local because Close sets the object's own id back to 0.
  const int16_t dialId = progress.GetDialogId();
  EXPECT_EQ(DGHost::FindDialog(dialId)->title, "Import");
  EXPECT_TRUE(HostCore::JournalContains("palette registered " + std::to_string(dialId) + " flags 5"));
  progress.Open(false);  // open already: only made current again
  EXPECT_EQ(progress.GetDialogId(), dialId);
  EXPECT_EQ(DGHost::OpenDialogs().size(), 1u);

  progress.Close();
  EXPECT_FALSE(DGIsDialogOpen(dialId));
  EXPECT_FALSE(HostCore::FindPalette(dialId));
  EXPECT_EQ(progress.GetDialogId(), 0);
  EXPECT_EQ(progress.phaseNames.GetCount(), 0);
  EXPECT_EQ(progress.phaseSizes.GetCount(), 0);
  EXPECT_EQ(progress.userValue, 0);
  EXPECT_EQ(ZR_CurrentProgress, nullptr);
  progress.Close();  // closed already: still reset
  EXPECT_EQ(progress.GetDialogId(), 0);
}

TEST_F(Progress, AnObjectLeftOpenClosesItsWindowWhenItGoes) {
  int16_t dialId = 0;
  {
    // The inner block ends the object's life without a Close, so its destructor has to remove the
    // window, the palette entry and the global pointer.
    ZR_Progress progress(false);
    Declare(progress, {{"One", 10}});
    progress.Open(false);
    dialId = progress.GetDialogId();
  }
  EXPECT_FALSE(DGIsDialogOpen(dialId));
  EXPECT_FALSE(HostCore::FindPalette(dialId));
  EXPECT_EQ(ZR_CurrentProgress, nullptr);
}

TEST_F(Progress, ThePaletteManagerHidesShowsAndClosesTheCurrentWindow) {
  ZR_Progress progress(false);
  Declare(progress, {{"One", 10}, {"Two", 10}});
  progress.Open(false);
  const int16_t dialId = progress.GetDialogId();
  HostCore::SendPaletteMessage(dialId, APIPalMsg_Hide);
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 0);
  HostCore::SendPaletteMessage(dialId, APIPalMsg_Show);
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 1);
  HostCore::SendPaletteMessage(dialId, APIPalMsg_DisableItems);  // ignored
  EXPECT_TRUE(DGIsDialogOpen(dialId));
  HostCore::SendPaletteMessage(dialId, APIPalMsg_Close);
  EXPECT_FALSE(DGIsDialogOpen(dialId));
  EXPECT_EQ(progress.GetDialogId(), 0);
  EXPECT_EQ(progress.phaseNames.GetCount(), 2);  // kept until Close
  progress.Step();  // without a window nothing is shown, nothing fails
  progress.Close();
  EXPECT_EQ(progress.phaseNames.GetCount(), 0);
}

TEST_F(Progress, TheIconMovesOnlyWhenAnimatedAndTheIntervalHasPassed) {
  GSRootTesting::FreezeClock();
  ZR_Progress still(false);
  Declare(still, {{"One", 10}});
  still.Open(false);
  GSRootTesting::AdvanceClock(5000);
  still.Step();
  EXPECT_EQ(Item(still, 4).icon, 32740);
  still.Close();

  ZR_Progress moving(true);
  Declare(moving, {{"One", 10}});
  moving.Open(true);
  moving.Step();
  EXPECT_EQ(Item(moving, 4).icon, 32740);  // no time has passed
  std::vector<int16_t> frames;
  for (int k = 0; k < 5; ++k) {
    // One count more than a full second, so the interval has passed before each step.
    GSRootTesting::AdvanceClock(GS::clockManager.GetCountsPerSecond() + 1);
    moving.Step();
    frames.push_back(Item(moving, 4).icon);
  }
  // The icon swings between its end frames without showing either twice: from 32740 up to 32742,
  // back down to 32740, then up again.
  EXPECT_EQ(frames, (std::vector<int16_t>{32741, 32742, 32741, 32740, 32741}));
  moving.Close();
}

TEST_F(Progress, PhasesComeFromListsOrOneByOne) {
  ZR_Progress progress(false);
  ZR_List<ZR_String> names;
  names.Insert(ZR_String("Lines"), -1);
  ZR_List<int32_t> sizes;
  sizes.Insert(0, -1);
  progress.AddPhaseNames(names);
  progress.AddPhaseSizes(sizes);
  progress.Open(false);
  EXPECT_EQ(Item(progress, 1).text, "Lines");
  EXPECT_EQ(Item(progress, 3).maxLong, 0);  // a phase of no steps has a bar of maximum 0
  progress.NextPhase();                     // beyond the declared phases: no name, an empty bar
  // The phase counter is not held at the declared count, hence 2 of 1.
  EXPECT_EQ(Item(progress, 2).text, "Phase 2/1");
  EXPECT_EQ(Item(progress, 1).text, "");
  progress.Close();
}

}  // namespace
