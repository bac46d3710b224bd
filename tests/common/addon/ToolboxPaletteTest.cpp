/*
 * Checks showing, hiding, toggling and enabling of the toolbox palette on a modeless dialog opened
 * in the in-process host. SetUp opens the dialog and hands its id to the palette, whose methods
 * act on that id. Their requests to refresh the menu texts end in a counter, which the tests
 * compare after each step.
 */
#include "AddonFrameFixture.h"

#include "common/addon/ToolboxPalette.h"
#include "host/dg/DG.h"

namespace {

int menuTextRefreshes = 0;

int16_t PaletteCallback(int16_t, int16_t, int16_t, DGUserData, DGMessageData) { return 0; }

class Palette : public AddonFrame {
protected:
  void SetUp() override {
    AddonFrame::SetUp();
    menuTextRefreshes = 0;
    palette.Reset();
    // The add-on's resource module is active only while the dialog is created. It is restored
    // before the id is checked, because a failing ASSERT leaves SetUp at once.
    int32_t previous = 0;
    ASSERT_EQ(HostResourceModuleActivate(&previous), NoError);
    palette.dialogId = DGModelessInit(32400, &PaletteCallback, 0);
    HostResourceModuleRestore(previous);
    ASSERT_NE(palette.dialogId, 0);
    palette.firstOpen = false;
  }
  // The dialog is closed while the host is still set up, before the base class tears it down.
  void TearDown() override {
    DGModelessClose(palette.dialogId);
    AddonFrame::TearDown();
  }
  ToolboxPalette palette;
};

TEST_F(Palette, HidingAHiddenPaletteRefreshesNothingAndShowingAlwaysRefreshes) {
  palette.SetHidden(true);
  EXPECT_EQ(DGIsModelessDialogVisible(palette.dialogId), 0);
  EXPECT_EQ(menuTextRefreshes, 1);
  palette.SetHidden(true);
  EXPECT_EQ(menuTextRefreshes, 1);
  palette.SetHidden(false);
  EXPECT_EQ(DGIsModelessDialogVisible(palette.dialogId), 1);
  EXPECT_EQ(menuTextRefreshes, 2);
  palette.SetHidden(false);  // shown again, and the texts refreshed again
  EXPECT_EQ(menuTextRefreshes, 3);
}

// The palette starts visible, so the first toggle hides it and the second shows it.
TEST_F(Palette, ToggleSwitchesVisibilityAndRefreshesEachTime) {
  palette.Toggle();
  EXPECT_EQ(DGIsModelessDialogVisible(palette.dialogId), 0);
  palette.Toggle();
  EXPECT_EQ(DGIsModelessDialogVisible(palette.dialogId), 1);
  EXPECT_EQ(menuTextRefreshes, 2);
}

TEST_F(Palette, EnablingActsOnEveryItem) {
  palette.EnableItems(false);
  EXPECT_FALSE(DGIsItemEnabled(palette.dialogId, 1));
  EXPECT_FALSE(DGIsItemEnabled(palette.dialogId, 2));
  palette.EnableItems(true);
  EXPECT_TRUE(DGIsItemEnabled(palette.dialogId, 2));
}

TEST_F(Palette, NothingHappensWithoutAnOpenPalette) {
  // Keeps the real id, so the dialog can still be checked and closed while the palette holds 0.
  int16_t open = palette.dialogId;
  palette.dialogId = 0;
  palette.SetHidden(true);
  palette.EnableItems(false);
  palette.Toggle();
  EXPECT_EQ(DGIsModelessDialogVisible(open), 1);
  EXPECT_TRUE(DGIsItemEnabled(open, 1));
  DGModelessClose(open);
  palette.dialogId = open;  // the host no longer reports it open
  palette.SetHidden(false);
  palette.EnableItems(true);
  palette.Toggle();
  EXPECT_EQ(menuTextRefreshes, 0);
  palette.Reset();
  EXPECT_EQ(palette.dialogId, 0);
  EXPECT_TRUE(palette.firstOpen);
  EXPECT_EQ(palette.mode, 0);
}

}  // namespace

// The definition the palette's methods reach in this test program; it only counts the calls.
void ToolboxPalette::UpdateMenuTexts() { ++menuTextRefreshes; }
