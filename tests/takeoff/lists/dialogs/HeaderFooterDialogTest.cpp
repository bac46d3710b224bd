// The header and footer dialog: marks and the enable box, the custom text field following its row,
// rows dragged by their handle and stored by their texts, the style and alignment, and the preview.
#include "takeoff/lists/dialogs/HeaderFooterDialog.h"

#include <cstring>

#include "tests/takeoff/lists/dialogs/PageDialogsFixture.h"

namespace {

using namespace HeaderFooterItem;

// Runs the header and footer dialog on a band and checks the list of items, the stored block and
// the drawn preview. The band is the input and dialog.block the edited copy; the first argument of
// Run picks header (true) or footer (false). Two arrays describe the rows: itemOrder[row] names
// the item in that row, positionShown[row] tells whether that row is marked. Script rows count
// from 1 and these arrays from 0. RowTexts reads the first column of the list, with an empty
// string for a row without cells, so that positions still match.
class HeaderFooterTest : public PageDialogsTest {
protected:
  std::vector<std::string> RowTexts(const DGHost::DialogState& d) {
    std::vector<std::string> texts;
    for (const auto& row : d.Item(Items).list.rows)
      texts.push_back(row.empty() ? "" : row[0]);
    return texts;
  }
  CHeaderFooter band;
};

TEST_F(HeaderFooterTest, OpensWithTheBandsItemsMarksAndTexts) {
  band.enabled = 1;
  // Items 0 and 4 change places, so the order still holds all six items once. The mark belongs to
  // the row: positionShown[0] marks "Project Filename", which now stands first.
  band.itemOrder[0] = 4;
  band.itemOrder[4] = 0;  // "Project Filename" first, "Date" fifth
  band.positionShown[0] = 1;
  band.alignment = 1;
  band.italic = 1;
  band.pen = 7;
  band.size = 3.5;
  Script("dialog 32509 click 2\n");
  CDlgHeaderFooter dialog;
  EXPECT_FALSE(dialog.Run(true, band));
  const auto d = Closed(HeaderFooterDialogId);
  EXPECT_EQ(d.title, "Header settings");
  EXPECT_EQ(d.width, 530);
  EXPECT_EQ(d.height, 301);
  EXPECT_EQ(d.Item(Enabled).text, "Enable printing of header");
  EXPECT_EQ(d.Item(Enabled).value, 1);
  EXPECT_EQ(RowTexts(d), (std::vector<std::string>{"Project Filename", "Time", "Page number", "Page X of Y", "Date",
                                                   "Custom text"}));
  EXPECT_EQ(d.Item(Items).list.tabIcons[0], (std::vector<int16_t>{DG_LIST_DRAGICON, DG_LIST_CHECKEDICON}));
  EXPECT_EQ(d.Item(Items).list.tabIcons[5], (std::vector<int16_t>{DG_LIST_DRAGICON, DG_LIST_UNCHECKEDICON}));
  EXPECT_FALSE(d.Item(CustomText).enabled) << "the custom text is not shown";
  EXPECT_EQ(d.Item(Centred).value, 1);
  EXPECT_EQ(d.Item(Italic).value, 1);
  EXPECT_EQ(d.Item(Pen).value, 7);
  EXPECT_DOUBLE_EQ(d.Item(Size).real, 3.5);
  EXPECT_EQ(d.Item(SizeUnit).text, "mm") << "a project in metres";
  EXPECT_TRUE(HostCore::JournalContains("dialog 32509 item 5 reports message 8"));

  // A footer with nothing shown opens with printing off.
  band.positionShown[0] = 0;
  Script("dialog 32509 click 2\n");
  EXPECT_FALSE(dialog.Run(false, band));
  EXPECT_EQ(Closed(HeaderFooterDialogId).title, "Footer settings");
  EXPECT_EQ(Closed(HeaderFooterDialogId).Item(Enabled).text, "Enable printing of page footer");
  EXPECT_EQ(Closed(HeaderFooterDialogId).Item(Enabled).value, 0);
}

TEST_F(HeaderFooterTest, TheLastMarkClearedTurnsPrintingOffAndItStaysOff) {
  band.enabled = 1;
  band.positionShown[2] = 1;
  Observe(HeaderFooterDialogId);
  // Mark the custom text row, unmark it, unmark the page number, then try to turn printing on again;
  // a click in the text column changes no mark.
  Script("dialog 32509 rowclick 5 6 195 rowclick 5 6 195 rowclick 5 3 190 click 3 rowclick 5 1 50 click 1\n");
  CDlgHeaderFooter dialog;
  ASSERT_TRUE(dialog.Run(true, band));
  // The five states match the script: custom text marked, unmarked, page number unmarked, click on
  // the enable box, click in the text column.
  ASSERT_GE(seen.size(), 5u);
  EXPECT_TRUE(seen[0].Item(CustomText).enabled);
  EXPECT_EQ(seen[0].Item(Enabled).value, 1);
  // Printing is still on here, because the page number in row 3 (positionShown[2]) keeps its mark;
  // it goes off when that one is cleared too.
  EXPECT_FALSE(seen[1].Item(CustomText).enabled);
  EXPECT_EQ(seen[2].Item(Enabled).value, 0);
  EXPECT_EQ(seen[3].Item(Enabled).value, 0) << "checked again while no row is marked";
  EXPECT_EQ(dialog.block.enabled, 0);
  for (int16_t shown : dialog.block.positionShown)
    EXPECT_EQ(shown, 0);
}

TEST_F(HeaderFooterTest, RowsDraggedByTheirHandleAreStoredByTheirTexts) {
  band.positionShown[0] = 1;  // "Date" shown
  // Date dragged to the bottom; a grab in the mark column moves nothing; Time dragged to the top.
  Script("dialog 32509 moverow 5 1 6 40 moverow 5 1 3 195 moverow 5 1 1 40 moverow 5 5 1 100 click 1\n");
  // Dragging shifts the rows between. Date moves from row 1 to 6, so Time leads and "Custom text"
  // is in row 5. The grab at 195 and the drop on the same row change nothing. The last move takes
  // row 5 to the top, which puts Time back in second place.
  CDlgHeaderFooter dialog;
  ASSERT_TRUE(dialog.Run(true, band));
  EXPECT_EQ(RowTexts(Closed(HeaderFooterDialogId)),
            (std::vector<std::string>{"Custom text", "Time", "Page number", "Page X of Y", "Project Filename",
                                      "Date"}));
  // Item numbers by row: 5 is the custom text, 0 the date. The mark travels with its item, so the
  // date's mark moves from index 0 to 5.
  const int16_t order[6] = {5, 1, 2, 3, 4, 0};
  const int16_t shown[6] = {0, 0, 0, 0, 0, 1};
  EXPECT_EQ(0, std::memcmp(dialog.block.itemOrder, order, sizeof order));
  EXPECT_EQ(0, std::memcmp(dialog.block.positionShown, shown, sizeof shown));
  EXPECT_TRUE(HostCore::JournalContains("dialog 32509 item 5 cannot drag row 1 there"));
}

TEST_F(HeaderFooterTest, OkStoresTheTextPropertiesAndCancelNothing) {
  Script("dialog 32509 select 7 3 set 9 4.5 set 12 12 click 14 click 16 click 19 rowclick 5 6 195 text 20 \"Studio\" click 2\n");
  CDlgHeaderFooter dialog;
  EXPECT_FALSE(dialog.Run(true, band));
  EXPECT_STREQ(dialog.block.customText.GetText(), "Mensurix List") << "Cancel";
  // The same steps as before with OK in place of Cancel, so a difference in the block comes from
  // the button alone.
  Script("dialog 32509 select 7 3 set 9 4.5 set 12 12 click 14 click 16 click 19 rowclick 5 6 195 text 20 \"Studio\" click 1\n");
  ASSERT_TRUE(dialog.Run(true, band));
  const CHeaderFooter& b = dialog.block;
  // The 3 in "select 7 3" is the third entry of the loaded font list.
  EXPECT_STREQ(b.font.GetText(), "Times New Roman");
  EXPECT_DOUBLE_EQ(b.size, 4.5);
  EXPECT_EQ(b.pen, 12);
  EXPECT_EQ(Closed(HeaderFooterDialogId).Item(PenControl).value, 12) << "the pen control follows the field";
  EXPECT_EQ(b.bold, 1);
  EXPECT_EQ(b.italic, 0);
  EXPECT_EQ(b.underlined, 1);
  EXPECT_EQ(b.alignment, 2);
  EXPECT_STREQ(b.customText.GetText(), "Studio");
}

TEST_F(HeaderFooterTest, AFooterPreviewsItsShownItemsInOrderEndingFiveFromTheRight) {
  for (int16_t k = 0; k < 6; ++k) {
    // Gives the order 5, 4, 3, 2, 1, 0, so a preview that ignored itemOrder would show a different
    // text.
    band.itemOrder[k] = static_cast<int16_t>(5 - k);
    band.positionShown[k] = 1;
  }
  band.alignment = 2;
  band.bold = 1;
  band.pen = 2;  // red in a fresh project
  Script("dialog 32509 click 1\n");
  CDlgHeaderFooter dialog;
  ASSERT_TRUE(dialog.Run(false, band));
  // The preview shows the row names, "Custom text" and not the band's own text, and a space
  // follows each item, the last one included.
  const std::string text = "Custom text Project Filename Page X of Y Page number Time Date ";
  // Closed returns by value and item refers into the result, so the state needs a name to stay
  // alive for the checks below.
  const DGHost::DialogState closed = Closed(HeaderFooterDialogId);
  const auto& item = closed.Item(Preview);
  const int width = item.definition.width;
  // 63 characters at 8 each make 504, so the text starts at width - 5 - 504. The space at the end
  // counts too.
  const int textWidth = static_cast<int>(text.size()) * 8;  // height 13 in bold: 7 + 1 per character
  EXPECT_EQ(item.drawing,
            (std::vector<std::string>{"fill 0 0 " + std::to_string(width) + " " + std::to_string(item.definition.height) +
                                          " brush=solid/#FFFFFF",
                                      "text " + std::to_string(width - 5 - textWidth) + " 5 \"" + text +
                                          "\" font=Arial/13/700 color=#FF0000 bk=transparent"}));

  // Left and centred, plain, nothing but the date.
  band.bold = 0;
  // With the reversed order the date is in the last row, index 5.
  for (int16_t k = 0; k < 6; ++k)
    band.positionShown[k] = k == 5 ? 1 : 0;
  // "Date " is 5 characters at 7 each, 35 wide: it starts at 5 when left aligned and at (width -
  // 35) / 2, in whole numbers, when centred.
  for (const auto& [alignment, x] : {std::pair{0, 5}, std::pair{1, (width - 5 * 7) / 2}}) {
    band.alignment = static_cast<int16_t>(alignment);
    Script("dialog 32509 click 2\n");
    dialog.Run(false, band);
    // The text is drawn after the background, so it is the last entry of the drawing.
    EXPECT_EQ(Closed(HeaderFooterDialogId).Item(Preview).drawing.back(),
              "text " + std::to_string(x) + " 5 \"Date \" font=Arial/13/400 color=#FF0000 bk=transparent");
  }
}

}  // namespace
