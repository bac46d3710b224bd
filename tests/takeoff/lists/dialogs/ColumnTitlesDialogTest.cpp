// The column titles dialog: an erased title comes back as its default with its switch off, unchecking a
// box puts the default text back at once, and a checked title is kept as typed.
#include "takeoff/lists/dialogs/ColumnTitlesDialog.h"

#include "tests/takeoff/lists/dialogs/PageDialogsFixture.h"

namespace {

class ColumnTitlesTest : public PageDialogsTest {};

TEST_F(ColumnTitlesTest, ErasedAndUncheckedTitlesGoBackToTheirDefaults) {
  settings.SetColumnTitle(ColumnCode, ZR_String("Item"));
  settings.customTitle[ColumnCode] = 1;
  settings.SetColumnTitle(ColumnDescription, ZR_String("Work"));
  settings.customTitle[ColumnDescription] = 1;
  Observe(ColumnTitlesDialogId);
  // Code erased; description unchecked; quantity checked and typed; total cost checked but left as is.
  Script("dialog 32508 text 8 \"\" click 10 click 13 text 14 \"Qty\" click 19 click 1\n");
  CDlgColumnTitles dialog;
  ASSERT_TRUE(dialog.Run(settings));

  ASSERT_FALSE(seen.empty());
  const auto& opened = seen.front();
  EXPECT_EQ(opened.title, "Column titles");
  EXPECT_EQ(opened.width, 325);
  EXPECT_EQ(opened.height, 299);
  EXPECT_EQ(opened.Item(3).text, "Chapter:");
  EXPECT_EQ(opened.Item(27).text, "Type:");
  EXPECT_FALSE(opened.Item(5).enabled) << "the chapter's own title is off";
  EXPECT_EQ(opened.Item(11).text, "Work");
  const auto& unchecked = seen[1];
  EXPECT_EQ(unchecked.Item(11).text, "Description") << "the default comes back at once";
  EXPECT_FALSE(unchecked.Item(11).enabled);

  const CTakeoffSettings& s = dialog.settings;
  EXPECT_STREQ(s.columnTitles[ColumnCode].GetText(), "Code");
  EXPECT_EQ(s.customTitle[ColumnCode], 0);
  EXPECT_STREQ(s.columnTitles[ColumnDescription].GetText(), "Description");
  EXPECT_EQ(s.customTitle[ColumnDescription], 0);
  EXPECT_STREQ(s.columnTitles[ColumnQuantity].GetText(), "Qty");
  EXPECT_EQ(s.customTitle[ColumnQuantity], 1);
  EXPECT_STREQ(s.columnTitles[ColumnTotalCost].GetText(), "Total cost");
  EXPECT_EQ(s.customTitle[ColumnTotalCost], 1);
}

TEST_F(ColumnTitlesTest, CancelKeepsTheTitlesAndATitleHoldsAtMostAHundredCharacters) {
  Script("dialog 32508 click 28 text 29 \"x\" click 2\n");
  CDlgColumnTitles dialog;
  EXPECT_FALSE(dialog.Run(settings));
  EXPECT_STREQ(settings.columnTitles[ColumnType].GetText(), "Type");

  Script("dialog 32508 click 28 text 29 \"" + std::string(150, 'T') + "\" click 1\n");
  ASSERT_TRUE(dialog.Run(settings));
  EXPECT_EQ(dialog.settings.columnTitles[ColumnType].GetLength(), 100);
}

}  // namespace
