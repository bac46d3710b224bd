/*
 * Follows a progress palette through its life: opening, registration with the host, hiding and
 * showing, closing and opening again. It is modeless, so no script is needed; the tests call Open
 * and Close themselves or send the messages the host would send. While it is open,
 * ZR_CurrentProgressPalette points at the palette object, and a dialogId of 0 means closed.
 */
#include "DialogSession.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Progress.h"
#include "host/core/HostCore.h"
#include "host/core/addons/Palettes.h"

namespace {

class ProgressPalette : public DialogSession {};

// Entry 5 of the common English list is "Cancel"; any entry serves as the caption.
TEST_F(ProgressPalette, OpensOnceRegistersAndUnregistersOnClose) {
  ZR_ProgressPalette palette;
  palette.Open(32711, 5, 7);
  // Kept aside because Close sets the member to 0, while the checks after it still need the
  // number.
  const int16_t dialId = palette.dialogId;
  ASSERT_NE(dialId, 0);
  EXPECT_EQ(ZR_CurrentProgressPalette, &palette);
  const DGHost::DialogState window = *DGHost::FindDialog(dialId);
  EXPECT_EQ(window.resId, 32731);
  EXPECT_EQ(window.title, "Cancel");
  EXPECT_EQ(window.width, 200);
  EXPECT_EQ(window.height, 50);
  EXPECT_TRUE(HostCore::JournalContains("palette registered " + std::to_string(dialId) + " flags 7"));
  palette.Open(32711, 5, 7);  // open already: nothing new
  EXPECT_EQ(DGHost::OpenDialogs().size(), 1u);

  // Hiding leaves the dialog open and registered, so Show can bring back the same window.
  HostCore::SendPaletteMessage(dialId, APIPalMsg_Hide);
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 0);
  HostCore::SendPaletteMessage(dialId, APIPalMsg_Show);
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 1);

  palette.Close();
  EXPECT_FALSE(DGIsDialogOpen(dialId));
  EXPECT_FALSE(HostCore::FindPalette(dialId));
  EXPECT_EQ(palette.dialogId, 0);
  EXPECT_EQ(palette.userValue, 0);
  EXPECT_EQ(ZR_CurrentProgressPalette, nullptr);
  // A second Close has to be harmless, as the host may have closed the palette before.
  palette.Close();  // closed already
  EXPECT_EQ(palette.dialogId, 0);
}

TEST_F(ProgressPalette, ClosedByTheHostThenOpenedAgain) {
  ZR_ProgressPalette palette;
  palette.Open(32711, 5, 0);
  const int16_t first = palette.dialogId;
  HostCore::SendPaletteMessage(first, APIPalMsg_Close);
  // The object learns of a close that came from the host, and without this reset the next Open
  // would take the palette for open and do nothing.
  EXPECT_EQ(palette.dialogId, 0);
  EXPECT_FALSE(HostCore::FindPalette(first));
  palette.Open(32711, 5, 0);
  EXPECT_NE(palette.dialogId, 0);
  // The palette is a local object, so it is closed before it goes and the global pointer is left
  // on nothing.
  palette.Close();
}

TEST_F(ProgressPalette, ItemTextIsReadWhole) {
  ZR_ProgressPalette palette;
  palette.Open(32711, 5, 0);
  std::string longText(12000, 'w');
  DGSetItemText(palette.dialogId, 1, longText.c_str());
  // Reading stops at 10000 characters, so 2000 of the 12000 are dropped; shorter texts come back
  // whole.
  EXPECT_EQ(ZR_GetItemText(palette.dialogId, 1).GetLength(), 10000);
  DGSetItemText(palette.dialogId, 1, "Please wait...");
  EXPECT_STREQ(ZR_GetItemText(palette.dialogId, 1).GetText(), "Please wait...");
  palette.Close();
}

}  // namespace
