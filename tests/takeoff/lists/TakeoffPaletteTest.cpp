#include <gtest/gtest.h>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "host/dg/DGHost.h"
#include "takeoff/TakeoffEntry.h"

namespace {

TEST(TakeoffPaletteTest, APaletteTheHostCannotCreateCanBeOpenedLater) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  TakeoffPalette.Reset();
  ZR_LanguageOffset = 4000;  // no palette resource for this offset: the host refuses to create it
  TakeoffPaletteOpen(TakeoffPalette, 1);
  EXPECT_EQ(TakeoffPalette.dialogId, 0);
  EXPECT_TRUE(TakeoffPalette.firstOpen);

  ZR_LanguageOffset = ZR_EnglishOffset;
  TakeoffPaletteOpen(TakeoffPalette, 1);
  EXPECT_NE(TakeoffPalette.dialogId, 0);
  EXPECT_FALSE(TakeoffPalette.firstOpen);
  TakeoffPaletteClose(TakeoffPalette);
  EXPECT_TRUE(TakeoffPalette.firstOpen);
}

// The Italian palette has the two export buttons 8 and 9 and is 185 high; the others are 145 high.
TEST(TakeoffPaletteTest, TheItalianPaletteAloneHasTheExportButtons) {
  for (int16_t offset = 0; offset <= 4; ++offset) {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    TakeoffPalette.Reset();
    ZR_LanguageOffset = offset;
    TakeoffPaletteOpen(TakeoffPalette, 1);
    ASSERT_NE(TakeoffPalette.dialogId, 0) << offset;
    const auto state = DGHost::FindDialog(TakeoffPalette.dialogId);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->width, 82) << offset;
    EXPECT_EQ(state->height, offset == 0 ? 185 : 145) << offset;
    EXPECT_EQ(state->items.size(), offset == 0 ? 9u : 7u) << offset;
    TakeoffPaletteClose(TakeoffPalette);
  }
  ZR_LanguageOffset = ZR_EnglishOffset;
}

}  // namespace
