// The tool palette's state record opened and closed through the host's dialog manager, and a secondary
// palette closed by its bare id.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/services/FreeFormServices.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/ResourceManager.h"
#include "host/io/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

// UpdateMenuTexts at the end of the file raises this count. It outlives each fixture object, so
// SetUp zeroes it before every test.
int menuTextUpdates = 0;

// Answers 0 to every message, so the tests exercise only the opening and closing of a palette.
int16_t PaletteCallback(int16_t, int16_t, int16_t, DGUserData, DGMessageData) { return 0; }

class ToolPalette : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    menuTextUpdates = 0;
  }
  TempFolder home{"toolpalette"};
};

// The first call creates the dialog, stores 135 as the mode, clears firstOpen and updates the menu
// texts once. The second call finds a dialog id already set, so only the mode changes, from 135 to
// 1, and the count stays at 1.
TEST_F(ToolPalette, OpeningStoresTheMaskAndAnOpenPaletteOnlyTakesANewOne) {
  ToolboxPalette palette;
  palette.Reset();
  FreeFormOpenPalette(palette, 135, PaletteCallback);
  ASSERT_NE(palette.dialogId, 0);
  EXPECT_FALSE(palette.firstOpen);
  EXPECT_EQ(palette.mode, 135);
  EXPECT_EQ(menuTextUpdates, 1);
  // Copied because Close zeroes the record's own id, and the check that the dialog is gone still
  // needs the old number.
  const int16_t id = palette.dialogId;
  FreeFormOpenPalette(palette, 1, PaletteCallback);
  EXPECT_EQ(palette.dialogId, id);
  EXPECT_EQ(palette.mode, 1);
  EXPECT_EQ(menuTextUpdates, 1);
  palette.Close();
  EXPECT_FALSE(DGIsDialogOpen(id));
  EXPECT_EQ(palette.dialogId, 0);
  EXPECT_TRUE(palette.firstOpen);
  EXPECT_EQ(palette.mode, 0);
}

TEST_F(ToolPalette, CloseResetsARecordWhoseDialogIsGone) {
  ToolboxPalette palette;
  FreeFormOpenPalette(palette, 1, PaletteCallback);
  // The dialog is closed without telling the record, whose id now names nothing. Close must still
  // bring all three fields back to their initial state.
  DGModelessClose(palette.dialogId);
  palette.Close();
  EXPECT_EQ(palette.dialogId, 0);
  EXPECT_TRUE(palette.firstOpen);
  EXPECT_EQ(palette.mode, 0);
}

// A palette the host could not create leaves the record as it was, so that the menu can try again.
TEST_F(ToolPalette, AFailedCreationKeepsTheFirstOpenFlag) {
  ToolboxPalette palette;
  palette.Reset();
  HostCore::RefuseOperation("HostResourceModuleActivate", APIERR_GENERAL);
  // No module may stay current here, so that the refused activation is not made up for by one set
  // earlier.
  RS::SetCurrentModule(RS::NoModule);
  FreeFormOpenPalette(palette, 1, PaletteCallback);
  EXPECT_EQ(palette.dialogId, 0);
  EXPECT_TRUE(palette.firstOpen);
  EXPECT_EQ(menuTextUpdates, 0);
  // The same call succeeds now although nothing lifted the refusal: the test counts on it being
  // used up by the first attempt.
  FreeFormOpenPalette(palette, 1, PaletteCallback);
  EXPECT_NE(palette.dialogId, 0);
  palette.Close();
}

TEST_F(ToolPalette, ASecondaryPaletteClosesByItsIdAndAnIdOfZeroDoesNothing) {
  int32_t previous = 0;
  HostResourceModuleActivate(&previous);
  // This dialog has no ToolboxPalette record. It is created between activating the add-on's
  // resource module and restoring the previous one.
  int16_t id = DGModelessInit(kToolPaletteResource, PaletteCallback, 0, 1);
  HostResourceModuleRestore(previous);
  ASSERT_NE(id, 0);
  // CloseInputPalette zeroes the variable it is given, so the check for the closed dialog needs
  // this copy.
  const int16_t opened = id;
  CloseInputPalette(id);
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(DGIsDialogOpen(opened));
  CloseInputPalette(id);
  EXPECT_EQ(id, 0);
}

}  // namespace

// The add-on's own menu-text update, counted here.
void ToolboxPalette::UpdateMenuTexts() { ++menuTextUpdates; }
