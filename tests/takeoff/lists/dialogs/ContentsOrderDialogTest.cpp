// The contents and order dialog: what the list kind and the text output allow, the components switch
// forcing and restoring the chapter and unit price, the order radios and the subtotals, and its buttons.
#include "takeoff/lists/dialogs/ContentsOrderDialog.h"

#include "tests/takeoff/lists/dialogs/PageDialogsFixture.h"

namespace {

using namespace ContentsOrderItem;

// Scripted runs drive the contents and order dialog and compare what it shows and stores with
// expected numbers. A test fills the fixture's settings, queues its clicks with Script and then
// calls Run, which uses them up; the script must be set first. Results are read from
// dialog.settings, the dialog's own copy, and from the host's state of the closed dialog. Where
// the states in between matter, Observe is called before Run and seen[n] holds the dialog after
// step n + 1 of the script. Enabled and Value look up one item in such a state.
bool Enabled(const DGHost::DialogState& d, int16_t item) { return d.Item(item).enabled; }
int32_t Value(const DGHost::DialogState& d, int16_t item) { return d.Item(item).value; }

class ContentsOrderTest : public PageDialogsTest {};

TEST_F(ContentsOrderTest, OpensWithTheChoicesTheListKindAndTextOutputAllow) {
  struct Case {
    const char* name;
    int32_t kind;
    bool text;
    int16_t components, chapter, unitPrice;
    int32_t chapterShown, componentsShown;
    bool chapterEnabled, componentsEnabled, subtotalsEnabled;
  };
  // The shown values can differ from the stored ones. In the third row the chapter switch is 0,
  // but with components off the box shows 1 and is locked. In the last row text output overrides
  // kind 1: chapter 1 is shown as 0 and components 0 as 1, both locked.
  const Case cases[] = {
      {"columns always list components", 0, false, 0, 0, 1, 0, 1, true, false, true},
      {"formatted list with components", 1, false, 1, 0, 1, 0, 1, true, true, true},
      {"formatted list without components", 1, false, 0, 0, 0, 1, 0, false, true, true},
      {"formatted text without components", 2, false, 0, 1, 0, 1, 0, false, true, true},
      {"tabbed text", 1, true, 0, 1, 1, 0, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.componentsSwitch = c.components;
    settings.chapterSwitch = c.chapter;
    settings.unitPriceColumn = c.unitPrice;
    settings.subtotalsBy = 2;
    // The script is set anew for each case because a run uses it up; button 2 cancels, so Run
    // returns false.
    Script("dialog 32510 click 2\n");
    CDlgContentsOrder dialog;
    EXPECT_FALSE(dialog.Run(settings, c.kind, c.text));
    const auto d = Closed(ContentsOrderDialogId);
    EXPECT_EQ(d.title, "Contents and order");
    EXPECT_EQ(d.width, 610);
    EXPECT_EQ(d.height, 323);
    EXPECT_EQ(d.Item(8).text, "Code, Description and Quantity are always listed.");
    EXPECT_EQ(Value(d, Chapter), c.chapterShown);
    EXPECT_EQ(Value(d, Components), c.componentsShown);
    EXPECT_EQ(Enabled(d, Chapter), c.chapterEnabled);
    EXPECT_EQ(Enabled(d, Components), c.componentsEnabled);
    EXPECT_EQ(Enabled(d, SubtotalId), c.subtotalsEnabled);
    // subtotalsBy is 2 in every case, which selects SubtotalId; with text output the dialog shows
    // NoSubtotals instead.
    EXPECT_EQ(Value(d, c.text ? NoSubtotals : SubtotalId), 1);
    EXPECT_EQ(Value(d, ByCode), 1);
  }
}

TEST_F(ContentsOrderTest, ComponentsOffForceTheChapterAndOnAgainRestoreIt) {
  settings.componentsSwitch = 1;
  settings.chapterSwitch = 0;
  settings.unitPriceColumn = 1;
  Observe(ContentsOrderDialogId);
  // Chapter checked by the user, then components off, on, off again, then OK.
  Script("dialog 32510 click 4 click 7 click 7 click 7 click 1\n");
  CDlgContentsOrder dialog;
  ASSERT_TRUE(dialog.Run(settings, 1, false));
  // Stops the test before seen[1] and seen[2] are read if fewer steps were recorded. seen[0] is
  // the state after the chapter click, seen[1] after components off, seen[2] after on again.
  ASSERT_GE(seen.size(), 3u);
  const auto& off = seen[1];
  EXPECT_EQ(Value(off, Chapter), 1);
  EXPECT_EQ(Value(off, UnitPrice), 0);
  EXPECT_FALSE(Enabled(off, Chapter));
  EXPECT_FALSE(Enabled(off, UnitPrice));
  const auto& on = seen[2];
  // The chapter opened at 0 and click 4 made it 1, so the restored value is the user's and not the
  // opening one. The unit price was not touched and goes 1, 0, 1.
  EXPECT_EQ(Value(on, Chapter), 1) << "as the user last set it";
  EXPECT_EQ(Value(on, UnitPrice), 1) << "as at opening";
  EXPECT_TRUE(Enabled(on, Chapter));
  EXPECT_TRUE(Enabled(on, UnitPrice));
  // The third click on 7 leaves components off when OK is pressed, so the forced values are
  // stored: chapter 1 and unit price 0, against 0 and 1 at opening.
  EXPECT_EQ(dialog.settings.componentsSwitch, 0);
  EXPECT_EQ(dialog.settings.chapterSwitch, 1);
  EXPECT_EQ(dialog.settings.unitPriceColumn, 0);
}

TEST_F(ContentsOrderTest, OnlyTheCodeOrderHasSubtotalsAndOkSetsOneOrder) {
  settings.orderByCode = 1;
  settings.orderById = 1;  // two switches set: the later radio of the two shows
  settings.subtotalsBy = 4;
  Observe(ContentsOrderDialogId);
  Script("dialog 32510 click 11 click 13 click 16 click 12 click 1\n");
  CDlgContentsOrder dialog;
  ASSERT_TRUE(dialog.Run(settings, 1, false));
  // The states follow the clicks: seen[0] after 11, seen[1] after the code order (13), seen[2]
  // after a subtotal choice (16), seen[3] after the type order (12).
  ASSERT_GE(seen.size(), 4u);
  EXPECT_FALSE(Enabled(seen[0], SubtotalInternalId));
  EXPECT_TRUE(Enabled(seen[1], NoSubtotals));
  EXPECT_FALSE(Enabled(seen[3], SubtotalId));
  EXPECT_EQ(dialog.settings.orderByType, 1);
  // OK also clears the two switches that were set at opening; a sum of 0 covers all three in one
  // check.
  EXPECT_EQ(dialog.settings.orderByInternalId + dialog.settings.orderById + dialog.settings.orderByCode, 0);
  EXPECT_EQ(dialog.settings.subtotalsBy, 4) << "not the code order: the subtotals stay as they were";

  Script("dialog 32510 click 16 click 1\n");
  // The second run starts from settings again, where code and ID are both set, and not from the
  // type order chosen before. No order is clicked, so the code order stored below is the radio
  // that showed; click 16 then changes the subtotals from 4 to 2.
  ASSERT_TRUE(dialog.Run(settings, 1, false));
  EXPECT_EQ(dialog.settings.orderByCode, 1);
  EXPECT_EQ(dialog.settings.orderById, 0);
  EXPECT_EQ(dialog.settings.subtotalsBy, 2);
}

TEST_F(ContentsOrderTest, WithTextOutputOkKeepsWhatTheDialogCannotChoose) {
  settings.chapterSwitch = 1;
  settings.componentsSwitch = 0;
  settings.newPagePerChapter = 1;
  settings.partialTotals = 1;
  settings.subtotalsBy = 2;
  settings.unitPriceColumn = 0;
  // The ID order enables nothing, the code order enables the subtotals even here; their value is not kept.
  Script("dialog 32510 click 5 click 11 click 13 click 15 click 1\n");
  CDlgContentsOrder dialog;
  ASSERT_TRUE(dialog.Run(settings, 1, true));
  const auto d = Closed(ContentsOrderDialogId);
  EXPECT_FALSE(Enabled(d, NewPagePerChapter));
  EXPECT_FALSE(Enabled(d, PartialTotals));
  // With text output the two boxes show chapter 0 and components 1, so storing what is shown would
  // flip both values. The unit price can still be chosen: click 5 takes it from 0 to 1.
  EXPECT_EQ(dialog.settings.chapterSwitch, 1);
  EXPECT_EQ(dialog.settings.componentsSwitch, 0);
  EXPECT_EQ(dialog.settings.newPagePerChapter, 1);
  EXPECT_EQ(dialog.settings.partialTotals, 1);
  EXPECT_EQ(dialog.settings.subtotalsBy, 2);
  EXPECT_EQ(dialog.settings.unitPriceColumn, 1);
  EXPECT_EQ(dialog.settings.orderByCode, 1);
}

TEST_F(ContentsOrderTest, TheButtonsEditTheBandsAndTitlesOfTheCopy) {
  settings.header.customText = "Old";
  settings.footer.alignment = 0;
  // Header: OK with a new custom text; footer: Cancel; columns: a new code title.
  Script("dialog 32510 click 20\n"
         "dialog 32509 rowclick 5 6 195 text 20 \"Rossi & Co.\" click 1\n"
         "dialog 32510 click 22\n"
         "dialog 32509 click 19 click 2\n"
         "dialog 32510 click 21\n"
         "dialog 32508 click 7 text 8 \"Item\" click 1\n"
         "dialog 32510 click 1\n");
  // The nested dialogs run inside this one call, so the script lines must stand in the order in
  // which the dialogs open. In the header dialog the row is marked before its text is typed, since
  // the text field is off while the row is unmarked.
  CDlgContentsOrder dialog;
  ASSERT_TRUE(dialog.Run(settings, 1, false));
  EXPECT_STREQ(dialog.settings.header.customText.GetText(), "Rossi & Co.");
  // Script rows count from 1 and the array from 0: row 6 is index 5.
  EXPECT_EQ(dialog.settings.header.positionShown[5], 1);
  EXPECT_EQ(dialog.settings.footer.alignment, 0);
  EXPECT_STREQ(dialog.settings.columnTitles[ColumnCode].GetText(), "Item");
  EXPECT_EQ(dialog.settings.customTitle[ColumnCode], 1);
  // Header and footer share resource 32509, and Closed returns the one closed last, here the
  // footer.
  EXPECT_EQ(Closed(32509).title, "Footer settings");
}

}  // namespace
