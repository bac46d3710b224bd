// The first page dialog: the logo items follow the logo box, the chain keeps the logo's proportion, the
// layouts and their pictures, the multi-line texts; and the office details typed there are what the
// settings part holds afterwards.
#include "takeoff/lists/dialogs/FirstPageDialog.h"

#include <filesystem>
#include <fstream>

#include "host/core/library/Library.h"
#include "host/io/FileSystem.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/lists/dialogs/ContentsOrderDialog.h"
#include "tests/takeoff/lists/dialogs/PageDialogsFixture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using namespace FirstPageItem;

class FirstPageTest : public PageDialogsTest {};

TEST_F(FirstPageTest, WithoutALogoTheLogoItemsAreOff) {
  settings.logo = "";
  settings.officeLayout = 3;
  settings.firstPage = 1;
  Script("dialog 32511 click 2\n");
  CDlgFirstPage dialog;
  EXPECT_FALSE(dialog.Run(settings));
  const auto d = Closed(FirstPageDialogId);
  EXPECT_EQ(d.title, "First page settings...");
  EXPECT_EQ(d.width, 520);
  EXPECT_EQ(d.height, 581);
  EXPECT_EQ(d.Item(Enabled).text, "Enable printing of first page");
  EXPECT_EQ(d.Item(Enabled).value, 1);
  EXPECT_EQ(d.Item(ShowLogo).value, 0);
  EXPECT_EQ(d.Item(LogoName).text, "");
  // Of the layout items, 20, 21, 26 and 27 stay usable without a logo; the other layouts are
  // locked together with the logo's size fields and the chain.
  for (int16_t item : {19, 22, 23, 24, 25, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38})
    EXPECT_FALSE(d.Item(item).enabled) << "item " << item;
  for (int16_t item : {20, 21, 26, 27})
    EXPECT_TRUE(d.Item(item).enabled) << "item " << item;
  // Item 22 is the radio of layout 3, so a stored layout that needs a logo is still displayed and
  // is not replaced by a permitted one.
  EXPECT_EQ(d.Item(22).value, 1) << "layout 3 is shown though disabled";
  EXPECT_EQ(d.Item(34).text, "mm");
  EXPECT_EQ(d.Item(LogoPreview).drawing, (std::vector<std::string>{"fill 0 0 200 120 brush=solid/#FFFFFF"}));
}

TEST_F(FirstPageTest, TheChainKeepsTheProportionTakenWhenItIsSwitchedOn) {
  settings.logo = "Mensurix_Logo";
  settings.logoSizeA = 40.0;
  settings.logoSizeB = 10.0;
  CDlgFirstPage dialog;
  Script("dialog 32511 click 38 set 33 20 click 1\n");
  ASSERT_TRUE(dialog.Run(settings));
  // The sizes start at 40 by 10, and click 38 takes the ratio 10 / 40. Setting item 33 to 20 then
  // gives 20 * 10 / 40 = 5 for the other size.
  EXPECT_DOUBLE_EQ(dialog.settings.logoSizeA, 20.0);
  EXPECT_DOUBLE_EQ(dialog.settings.logoSizeB, 5.0);

  // Without the chain the sizes are free; the ratio is the one when the chain was switched on.
  Script("dialog 32511 set 33 60 click 38 set 33 20 click 1\n");
  ASSERT_TRUE(dialog.Run(settings));
  // This run starts from 40 by 10 again. The 60 is entered before the chain is on, so the ratio is
  // 10 / 60 and 20 gives about 3.33; with the opening sizes it would have been 5.
  EXPECT_DOUBLE_EQ(dialog.settings.logoSizeB, 10.0 / 60.0 * 20.0);

  // The height drives the width too; switched off and on again, the chain takes the sizes shown then.
  Script("dialog 32511 click 38 set 33 20 set 36 2 click 38 click 38 set 36 8 click 1\n");
  ASSERT_TRUE(dialog.Run(settings));
  // From 40 by 10, a width of 20 gives a height of 5, then a height of 2 gives a width of 8. The
  // chain is retaken at 8 by 2, so a height of 8 gives 8 * 8 / 2 = 32.
  EXPECT_DOUBLE_EQ(dialog.settings.logoSizeA, 32.0);
  EXPECT_DOUBLE_EQ(dialog.settings.logoSizeB, 8.0);
}

TEST_F(FirstPageTest, LayoutsOutsideTheSixOpenWithNoRadioAndAreStoredAsSix) {
  struct Case {
    int16_t stored;
    const char* steps;
    int16_t expected;
  };
  // The layout numbers do not follow the item numbers: item 25 gives layout 5 and item 29 gives 4.
  // These two are not among the radios listed below, so a layout can be chosen by its picture too.
  // The first row clicks nothing, and its 9 is stored as 6.
  const Case cases[] = {{9, "", 6}, {0, "click 20 ", 1}, {1, "click 29 ", 4}, {2, "click 25 ", 5}, {4, "click 22 ", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    settings.logo = "Logo";
    settings.officeLayout = c.stored;
    Observe(FirstPageDialogId);
    Script(std::string("dialog 32511 ") + c.steps + "click 1\n");
    CDlgFirstPage dialog;
    ASSERT_TRUE(dialog.Run(settings));
    EXPECT_EQ(dialog.settings.officeLayout, c.expected);
  }
  settings.officeLayout = 9;
  Observe(FirstPageDialogId);
  Script("dialog 32511 click 2\n");
  CDlgFirstPage dialog;
  dialog.Run(settings);
  // These are the six layout radios; with a stored 9 all of them stay off, although OK would store
  // 6.
  for (int16_t radio : {20, 22, 24, 26, 28, 30})
    EXPECT_EQ(Closed(FirstPageDialogId).Item(radio).value, 0) << radio;
}

TEST_F(FirstPageTest, ClearingTheLogoBoxStoresNoLogoAndTheTextsAreKeptWithTheirLines) {
  settings.logo = "Mensurix_Logo";
  settings.officeDetails = "Studio";
  Observe(FirstPageDialogId);
  Script("dialog 32511 click 16 text 7 \"Studio Rossi\\nVia Roma 1\\nMilano\" text 5 \"New school\" "
         "select 9 2 set 11 5 set 14 3 click 3 click 1\n");
  CDlgFirstPage dialog;
  ASSERT_TRUE(dialog.Run(settings));
  ASSERT_FALSE(seen.empty());
  // seen[0] is the state right after the logo box was cleared, before the texts are typed: the
  // name disappears and the select button is locked at once.
  EXPECT_EQ(seen[0].Item(LogoName).text, "");
  EXPECT_FALSE(seen[0].Item(SelectLogo).enabled);
  const CTakeoffSettings& s = dialog.settings;
  EXPECT_STREQ(s.logo.GetText(), "");
  // The line breaks typed as \n are stored as CR LF.
  EXPECT_STREQ(s.officeDetails.GetText(), "Studio Rossi\r\nVia Roma 1\r\nMilano");
  EXPECT_STREQ(s.projectDescription.GetText(), "New school");
  // The 2 in "select 9 2" is a position in the font list, which the fixture has to load before the
  // dialog opens.
  EXPECT_STREQ(s.firstPageFont.GetText(), "Courier New");
  EXPECT_DOUBLE_EQ(s.firstPageTextSize, 5.0);
  EXPECT_EQ(s.firstPagePen, 3);
  EXPECT_EQ(Closed(FirstPageDialogId).Item(PenControl).value, 3);
  EXPECT_EQ(s.firstPage, 1);

  // Checking the box again without a chosen picture shows no name.
  settings.logo = "";
  Script("dialog 32511 click 16 click 1\n");
  ASSERT_TRUE(dialog.Run(settings));
  EXPECT_TRUE(Closed(FirstPageDialogId).Item(SelectLogo).enabled);
  EXPECT_STREQ(dialog.settings.logo.GetText(), "");
}

// The office details typed in the first page dialog reach the settings part at once, even though the
// global settings do not hold them yet (and the contents dialog is then cancelled).
TEST_F(FirstPageTest, OfficeDetailsTypedThereAreWhatTheNextLoadReads) {
  // The folder is removed with this object, so it is declared first and lives until the test ends.
  const TempFolder home("firstpage");
  fs::create_directories(home / "lib");
  ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
  std::ofstream(home / "lib" / "Mensurix_SETTINGS.gsm") << R"({"name": "Mensurix_SETTINGS", "identity": "{M}-{S}",
    "parameters": [{"name": "A", "type": "length", "value": 1.0}, {"name": "B", "type": "length", "value": 1.0},
    {"name": "ZZYZX", "type": "length", "value": 1.0},
    {"name": "currency_string", "type": "string", "value": "CHF"},
    {"name": "currency_decimals", "type": "integer", "value": 2},
    {"name": "quantity_decimals", "type": "integer", "value": 2},
    {"name": "udms", "type": "string", "dim": [1, 2], "value": ["pz", "0"]},
    {"name": "single_window", "type": "boolean", "value": 0},
    {"name": "office_data", "type": "string", "dim": [1, 1], "value": ["Old office"]}],
    "sections": [{"type": "PARD"}]})";
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder((home / "lib").string(), error)) << error;
  // The settings and the model are globals that may hold values from elsewhere, so both are reset
  // before loading.
  TakeoffSettings = CTakeoffSettings(CTakeoffSettings::StaticData{});
  TakeoffModel.units.Clear();
  LoadSettingsPart(TakeoffModel);
  // Proves that the part was read before the dialog changes it; otherwise the later checks could
  // not tell a saved text from a failed load.
  ASSERT_STREQ(TakeoffSettings.officeDetails.GetText(), "Old office");

  Script("dialog 32510 click 19\n"
         "dialog 32511 text 7 \"Studio Rossi\\nMilano\" click 1\n"
         "dialog 32510 click 2\n");
  CDlgContentsOrder contents;
  EXPECT_FALSE(contents.Run(TakeoffSettings, 1, false));
  // A failed save of the part would show up as an alert.
  EXPECT_TRUE(DGHost::Alerts().empty());
  EXPECT_STREQ(TakeoffSettings.officeDetails.GetText(), "Old office") << "the global record is not the dialog's";

  // A fresh record makes sure that the new text can come from the part alone.
  TakeoffSettings = CTakeoffSettings(CTakeoffSettings::StaticData{});
  LoadSettingsPart(TakeoffModel);
  EXPECT_STREQ(TakeoffSettings.officeDetails.GetText(), "Studio Rossi\r\nMilano");
  // Saving the office details must leave the part's other parameters as they were.
  EXPECT_STREQ(TakeoffSettings.currency.GetText(), "CHF");
  // The model is global and outlives this test, so its units are cleared for the next one.
  TakeoffModel.units.Clear();
}

}  // namespace
