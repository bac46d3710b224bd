// The skin chooser's own drawing and pointer: the fill sample in each row's first column, and in profile
// mode the hand cursor over the preview and panning with the pointer.
#include <string>
#include <vector>

#include "host/core/Attributes.h"
#include "host/core/HostCore.h"
#include "host/core/Script.h"
#include "host/dg/DGHost.h"
#include "takeoff/components/SkinChooser.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

class SkinChooser : public PriceListFixture {
protected:
  bool Run(const std::string& script, CSkinChooserRequest& request, const int16_t* composite, const int32_t* profile) {
    HostCore::SetScript(HostCore::ParseScript(script));
    return RunSkinChooser(request, composite, profile);
  }
  static bool Has(const std::vector<std::string>& records, const std::string& part) {
    for (const std::string& record : records)
      if (record.find(part) != std::string::npos)
        return true;
    return false;
  }
};

// Each row's first column shows its fill's 8 x 8 pattern in black on white, 16 pixels wide in the middle
// of the column, framed; a fill the host cannot read leaves its cell empty.
TEST_F(SkinChooser, EachRowShowsASampleOfItsFill) {
  const int16_t brick = HostCore::AddAttribute(API_FilledID, "Brick");
  const int16_t air = HostCore::AddAttribute(API_FilledID, "Air gap");
  const int16_t broken = HostCore::AddAttribute(API_FilledID, "Broken");
  const uint8_t hatch[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  ASSERT_TRUE(HostCore::SetFillPattern(brick, hatch));
  ASSERT_TRUE(HostCore::SetAttributeReadable(API_FilledID, broken, false));
  const int16_t composite = static_cast<int16_t>(-HostCore::AddComposite("Three", {{brick, 0.25}, {air, 0.05}, {broken, 0.1}}));
  CSkinChooserRequest request;
  ASSERT_TRUE(Run("dialog 32524 select 3 1 click 1\n", request, &composite, nullptr));
  const auto shown = DGHost::LastClosedDialog(SkinChooserDialogId);
  ASSERT_TRUE(shown.has_value());
  const auto& cells = shown->Item(SkinItem::Skins).list.cellDrawings;
  ASSERT_EQ(cells.size(), 3u);
  // Column 1 runs from 5 to 45 and rows are 20 high: the sample is 17..33 and 0..19 in the first row.
  // The pattern brush paints its clear bits in the text colour, so the fill's bits go in inverted.
  EXPECT_TRUE(Has(cells[0][0], "fill 17 0 33 19 brush=solid/#FFFFFF")) << cells[0][0].front();
  EXPECT_TRUE(Has(cells[0][0], "fill 17 0 33 19 brush=pattern/55AA55AA55AA55AA/text=#000000/bk=#FFFFFF"));
  EXPECT_TRUE(Has(cells[0][0], "line 17 0 33 0"));
  EXPECT_TRUE(Has(cells[1][0], "fill 17 20 33 39 brush=pattern/0000000000000000"));  // a solid fill
  EXPECT_TRUE(cells[2][0].empty());
}

// In profile mode the preview shows the hand cursor when the pointer rests over it; a click there starts
// a pan, the drawing follows the pointer as it moves, and the next click ends the pan.
TEST_F(SkinChooser, ThePreviewPansWithThePointer) {
  const int32_t profile = 3;
  CSkinChooserRequest still;
  still.extent = {0, 0, 10, 10};
  Run("dialog 32524 click 6 pointer 4 100 100 pointer 4 130 110 click 2\n", still, nullptr, &profile);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32524 reports idle time"));
  EXPECT_TRUE(HostCore::JournalContains("cursor 301 shown"));
  EXPECT_EQ(DGGetShownCursor(), 301);
  ASSERT_GT(still.scaleX, 0.0);

  CSkinChooserRequest panned;
  panned.extent = {0, 0, 10, 10};
  Run("dialog 32524 click 6 pointer 4 100 100 click 4 pointer 4 130 110 pointer 4 150 90 click 4 "
      "pointer 4 10 10 click 2\n",
      panned, nullptr, &profile);
  // Right by 50 and up by 10 pixels while the pan ran; the last move came after it ended.
  EXPECT_NEAR(panned.drawBox.xMin, still.drawBox.xMin - 50 / still.scaleX, 1e-9);
  EXPECT_NEAR(panned.drawBox.yMax, still.drawBox.yMax - 10 / still.scaleY, 1e-9);
  EXPECT_EQ(panned.dragging, 0);

  // Over the list the cursor is the dialog's own.
  CSkinChooserRequest elsewhere;
  elsewhere.extent = {0, 0, 10, 10};
  Run("dialog 32524 pointer 3 10 10 click 2\n", elsewhere, nullptr, &profile);
  EXPECT_EQ(DGGetShownCursor(), 0);
}

}  // namespace
