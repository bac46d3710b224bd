/*
 * Checks the painter for user-drawn dialog items by drawing into a recording device context and
 * comparing the lines it wrote down. A painter gets the host's update data and a mode, which
 * selects the rectangle it works in. Each test ends with a count of live drawing objects, so
 * whatever the painter creates it must also delete.
 */
#include <gtest/gtest.h>

#include "common/dialogs/ZR_ItemPainter.h"
#include "host/dg/WinGDI.h"

namespace {

class ItemPainter : public ::testing::Test {
protected:
  void SetUp() override {
    dc = WinStandIn::CreateRecordingDC();
    // Counted after the context exists, so the context itself does not upset the comparison at the
    // end.
    live = WinStandIn::LiveObjectCount();
    // The item's rectangle runs from 150, 40 to 190, 70, which makes it 40 wide and 30 high.
    data = DGUserUpdateData{1, 11, dc, 150, 40, 190, 70};
  }
  void TearDown() override {
    // Painters local to a test body are gone by now, so what they held must have been released.
    EXPECT_EQ(WinStandIn::LiveObjectCount(), live);  // every pen, brush and bitmap was deleted
    WinStandIn::DeleteRecordingDC(dc);
  }
  const std::vector<std::string>& Drawn() const { return WinStandIn::Records(dc); }

  HDC dc = nullptr;
  int64_t live = 0;
  DGUserUpdateData data{};
};

TEST_F(ItemPainter, TheModeChoosesTheRectangle) {
  struct Case {
    int32_t mode;
    int16_t right, bottom;
  } cases[] = {{0, 40, 30}, {1, 189, 69}, {2, 149, 39}, {7, 40, 30}};
  // Mode 0 gives the item's size, 190 - 150 = 40 by 70 - 40 = 30. Mode 1 gives right and bottom
  // less one, 189 and 69, and mode 2 does so with left and top, 149 and 39. An unknown mode such
  // as 7 counts as 0.
  for (const Case& c : cases) {
    ZR_ItemPainter painter(&data, c.mode);
    ZR_Rect16 local = painter.GetLocalRect();
    EXPECT_EQ(local.left, 0) << c.mode;
    EXPECT_EQ(local.right, c.right) << c.mode;
    EXPECT_EQ(local.bottom, c.bottom) << c.mode;
  }
}

TEST_F(ItemPainter, ASwatchIsFilledAndFramedInItsColourAndTheContextIsRestored) {
  POINT start{};
  // Drawing the frame moves the current position, so a position other than the origin is set to
  // see it restored.
  MoveToEx(dc, 3, 4, nullptr);
  // The component 0.5 comes out as 7F, since 127.5 is cut and not rounded up.
  ZR_DrawColorSwatch(&data, API_RGBColor{1.0, 0.5, 0.0}, nullptr);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         "fill 0 0 40 30 brush=solid/#FF7F00",
                         "line 0 0 40 0 pen=solid/1/#FF7F00",
                         "line 40 0 40 30 pen=solid/1/#FF7F00",
                         "line 40 30 0 30 pen=solid/1/#FF7F00",
                         "line 0 30 0 0 pen=solid/1/#FF7F00",
                     }));
  GetCurrentPositionEx(dc, &start);
  EXPECT_EQ(start.x, 3);
  EXPECT_EQ(start.y, 4);
  Rectangle(dc, 0, 0, 1, 1);  // the context's own pen and brush are back
  EXPECT_EQ(Drawn().back(), "rectangle 0 0 1 1 pen=solid/1/#000000 brush=solid/#FFFFFF");
}

TEST_F(ItemPainter, APatternIsPaintedInTheForegroundOverTheBackground) {
  ZR_ItemPainter painter(&data, 0);
  const uint8_t pattern[8] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  painter.FillPattern(ZR_Rect16{0, 0, 16, 16}, ZR_ColorBytes{0, 0, 255}, ZR_ColorBytes{255, 255, 255}, pattern);
  // The pattern brush holds the inverted bits: its 0 bits, the pattern's set bits, take the text colour.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         "fill 0 0 16 16 brush=solid/#FFFFFF",
                         "fill 0 0 16 16 brush=pattern/007E7E7E7E7E7E00/text=#0000FF/bk=#FFFFFF",
                     }));
  // Without a pattern there is one solid fill, in the first of the two colours.
  painter.FillPattern(ZR_Rect16{1, 2, 3, 4}, ZR_ColorBytes{9, 8, 7}, ZR_ColorBytes{}, nullptr);
  EXPECT_EQ(Drawn().back(), "fill 1 2 3 4 brush=solid/#090807");
}

}  // namespace
