// The skin chooser's own drawing and pointer: the fill sample in each row's first column, and in profile
// mode the hand cursor over the preview and panning with the pointer.
#include <string>
#include <vector>

#include "host/core/attributes/Attributes.h"
#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/dg/WinGDI.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/components/formula/ProfileImage.h"
#include "takeoff/components/formula/SkinChooser.h"
#include "tests/takeoff/components/ProfileFixture.h"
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
  const int32_t profile = HatchedProfile().index;
  CSkinChooserRequest still;
  Run("dialog 32524 click 6 pointer 4 100 100 pointer 4 130 110 click 2\n", still, nullptr, &profile);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32524 reports idle time"));
  EXPECT_TRUE(HostCore::JournalContains("cursor 301 shown"));
  EXPECT_EQ(DGGetShownCursor(), 301);
  ASSERT_GT(still.scaleX, 0.0);

  CSkinChooserRequest panned;
  Run("dialog 32524 click 6 pointer 4 100 100 click 4 pointer 4 130 110 pointer 4 150 90 click 4 "
      "pointer 4 10 10 click 2\n",
      panned, nullptr, &profile);
  // Right by 50 and up by 10 pixels while the pan ran; the last move came after it ended.
  EXPECT_NEAR(panned.drawBox.xMin, still.drawBox.xMin - 50 / still.scaleX, 1e-9);
  EXPECT_NEAR(panned.drawBox.yMax, still.drawBox.yMax - 10 / still.scaleY, 1e-9);
  EXPECT_EQ(panned.dragging, 0);

  // Over the list the cursor is the dialog's own.
  CSkinChooserRequest elsewhere;
  Run("dialog 32524 pointer 3 10 10 click 2\n", elsewhere, nullptr, &profile);
  EXPECT_EQ(DGGetShownCursor(), 0);
}

// A profile's drawing gives a row per hatch with its fill's name and no thickness, and the view fitted to
// the hatches alone. The frame's outline is its outer contour without the hole; the crossed hatch makes
// no polygon, keeps its row and draws nothing, also when its row is selected; the triangle after it is
// still row 3's.
TEST_F(SkinChooser, AProfileShowsARowAndAnOutlinePerHatch) {
  const HatchedProfile profile;
  const int32_t index = profile.index;
  CSkinChooserRequest request;
  ASSERT_TRUE(Run("dialog 32524 select 3 2 click 1\n", request, nullptr, &index));
  EXPECT_EQ(request.chosen, 1);
  EXPECT_EQ(request.chosenSkin, 2);
  const auto shown = DGHost::LastClosedDialog(SkinChooserDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->height, 526);
  EXPECT_TRUE(shown->Item(SkinItem::Preview).visible);
  const auto& rows = shown->Item(SkinItem::Skins).list.rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "Concrete");
  EXPECT_EQ(rows[0][2], "");
  EXPECT_EQ(rows[1][1], "Insulation");
  EXPECT_EQ(rows[1][2], "");
  EXPECT_EQ(rows[2][1], "Steel");
  ASSERT_EQ(request.skinNumbers.GetCount(), 3);
  EXPECT_EQ(request.skinNumbers[0], profile.concrete);
  EXPECT_EQ(request.skinNumbers[1], profile.insulation);
  EXPECT_EQ(request.skinNumbers[2], profile.steel);

  // The hotspot and the far line are gone before the drawing is measured.
  EXPECT_EQ((std::vector<double>{request.extent.xMin, request.extent.yMin, request.extent.xMax, request.extent.yMax}),
            (std::vector<double>{0, 0, 10, 10}));
  // Fitted to x -1..11.1 and y -1..11.1, then widened in x for the 280 x 200 item; y stays.
  EXPECT_NEAR(request.drawBox.yMin, -1.0, 1e-12);
  EXPECT_NEAR(request.drawBox.yMax, 11.1, 1e-12);
  EXPECT_NEAR((request.drawBox.xMin + request.drawBox.xMax) / 2, 5.05, 1e-9);
  EXPECT_NEAR(request.scaleX, 200 / 12.1, 1e-9);

  ASSERT_EQ(request.polygons.GetCount(), 3);
  const CPoly& frame = request.polygons[0];
  EXPECT_EQ(frame.arcs.GetCount(), 0);
  ASSERT_EQ(frame.lines.GetCount(), 4);
  for (int32_t k = 0; k < 4; ++k)
    for (double v : {frame.lines[k].x1, frame.lines[k].y1, frame.lines[k].x2, frame.lines[k].y2})
      EXPECT_TRUE(v == 0 || v == 10) << "the hole's edge " << k;
  EXPECT_EQ(request.polygons[1].lines.GetCount() + request.polygons[1].arcs.GetCount(), 0);
  EXPECT_EQ(request.polygons[2].lines.GetCount(), 3);

  // The red and the black segments drawn into the 280 x 200 preview.
  auto redAndBlack = [&request] {
    HDC dc = WinStandIn::CreateRecordingDC();
    DrawPreview(request, DGUserUpdateData{0, SkinPreviewItem, dc, 10, 284, 290, 484});
    int red = 0, black = 0;
    for (const std::string& record : WinStandIn::Records(dc)) {
      red += record.find("#FF0000") != std::string::npos;
      black += record.find("pen=solid/1/#000000") != std::string::npos;
    }
    WinStandIn::DeleteRecordingDC(dc);
    return std::vector<int>{red, black};
  };
  request.highlighted = 2;
  EXPECT_EQ(redAndBlack(), (std::vector<int>{0, 7}));
  request.highlighted = 1;
  EXPECT_EQ(redAndBlack(), (std::vector<int>{4, 3}));
  request.highlighted = 3;
  EXPECT_EQ(redAndBlack(), (std::vector<int>{3, 4}));
}

// A profile that cannot be read gives no rows and an empty preview: only Cancel is of use.
TEST_F(SkinChooser, AnUnreadableProfileGivesNoRows) {
  const HatchedProfile profile;
  ASSERT_TRUE(HostCore::SetAttributeReadable(API_ProfileID, profile.index, false));
  for (const int32_t index : {static_cast<int32_t>(profile.index), int32_t{profile.index + 1}, int32_t{70000}}) {
    CSkinChooserRequest request;
    EXPECT_FALSE(Run("dialog 32524 click 2\n", request, nullptr, &index)) << index;
    EXPECT_EQ(request.skinNumbers.GetCount(), 0);
    EXPECT_EQ(request.polygons.GetCount(), 0);
    EXPECT_GT(request.extent.xMin, request.extent.xMax);
    const auto shown = DGHost::LastClosedDialog(SkinChooserDialogId);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->Item(SkinItem::Skins).list.rows.empty());
    EXPECT_FALSE(shown->Item(SkinItem::Enter).enabled);
    EXPECT_EQ(ProfileItemCount(index, SyHatch), -1);
  }
  ASSERT_TRUE(HostCore::SetAttributeReadable(API_ProfileID, profile.index, true));
  EXPECT_EQ(ProfileItemCount(profile.index, SyHatch), 3);
  EXPECT_EQ(ProfileItemCount(profile.index, SyLine), 1);
}

// When memory runs out while the drawing is collected, the collection is empty and the read says so: a
// hatch never loses its polygon or its flag to another hatch's.
TEST_F(SkinChooser, ACollectionThatRunsOutOfMemoryIsEmpty) {
  const HatchedProfile profile;
  for (int32_t skip = 0; skip < 1000; ++skip) {
    CProfileImage image;
    API_Box bounds{};
    bool read = false, failed = false;
    {
      GSRootTesting::AllocationFailure failure(skip, 1);
      read = ReadProfileDrawing(profile.index, image, bounds, nullptr);
      failed = GSRootDetail::failCount == 0;
    }
    EXPECT_EQ(image.hatchPolygons.GetCount(), image.hatches.GetCount()) << skip;
    EXPECT_EQ(image.polygonValid.GetCount(), image.hatches.GetCount()) << skip;
    if (!read) {
      EXPECT_EQ(image.hatches.GetCount() + image.lines.GetCount() + image.hotspots.GetCount(), 0) << skip;
      EXPECT_GT(bounds.xMin, bounds.xMax) << skip;
    }
    if (!failed) {
      // Every allocation succeeded: the whole drawing is there.
      EXPECT_TRUE(read);
      EXPECT_EQ(image.hatches.GetCount(), 3);
      EXPECT_EQ(image.lines.GetCount(), 1);
      EXPECT_TRUE(image.polygonValid[0]);
      return;
    }
  }
  FAIL() << "the collection never ran without a failed allocation";
}

}  // namespace
