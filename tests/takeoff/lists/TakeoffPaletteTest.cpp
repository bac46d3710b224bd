#include <gtest/gtest.h>

#include "common/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "takeoff/lists/TakeoffShell.h"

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

}  // namespace
