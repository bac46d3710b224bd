#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/io/FileSystem.h"
#include "common/libparts/ZR_LibPart.h"
#include "takeoff/lists/ListSettingsDialog.h"
#include "takeoff/lists/SettingsSelection.h"
#include "takeoff/lists/SettingsDialog.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/lists/SettingsTransfer.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A settings part as a library would hold it; `udms` and `currency` can be replaced to break it.
std::string SettingsPart(const std::string& udms, const std::string& currency) {
  return R"({"name": "Mensurix_SETTINGS", "identity": "{M}-{S}", "parameters": [
    {"name": "A", "type": "length", "value": 1.0}, {"name": "B", "type": "length", "value": 1.0},
    {"name": "ZZYZX", "type": "length", "value": 1.0},
    {"name": "currency_string", )" + currency + R"(},
    {"name": "currency_decimals", "type": "integer", "value": 3},
    {"name": "quantity_decimals", "type": "integer", "value": 1},
    )" + udms + R"(
    {"name": "single_window", "type": "boolean", "value": 0},
    {"name": "office_data", "type": "string", "dim": [2, 1], "value": ["Studio", "Milano"]}],
    "sections": [{"type": "PARD"}]})";
}
const std::string kUdms = R"({"name": "udms", "type": "string", "dim": [2, 2], "value": ["pz", "", "gal", "18"]},)";
const std::string kCurrency = R"("type": "string", "value": "CHF")";

// A list-default part of every parameter, each at 0 / "" but the page "A3", the margins 9 and the code
// title "Item"; `skip` leaves one parameter out.
std::string ListDefaultPart(const std::string& name, const std::string& skip) {
  std::string params;
  for (int32_t i = 0; i < ListDefaultParamCount; ++i) {
    const std::string n = ListDefaultParamName(i);
    if (n == skip)
      continue;
    std::string p;
    if (i == 64 || i == 82)
      p = R"("type": "integer", "dim": [6, 1], "value": [5, 4, 3, 2, 1, 0])";
    else if (i == 102)
      p = R"("type": "boolean", "dim": [9, 1], "value": [0, 0, 0, 0, 0, 0, 0, 0, 0])";
    else if (n == "page_size")
      p = R"("type": "string", "value": "A3")";
    else if (n == "code_txt")
      p = R"("type": "string", "value": "Item")";
    else if (n.rfind("margine_", 0) == 0)
      p = R"("type": "real", "value": 9.0)";
    else if (i == 33 || i == 50 || i == 53 || i == 65 || i == 66 || i == 83 || i == 84 || (i >= 93 && i <= 101))
      p = R"("type": "string", "value": "")";
    else
      p = R"("type": "boolean", "value": 0)";
    params += (params.empty() ? "" : ",\n") + std::string("{\"name\": \"") + n + "\", " + p + "}";
  }
  return "{\"name\": \"" + name + "\", \"identity\": \"{M}-{" + name + "}\", \"parameters\": [" + params +
         "], \"sections\": [{\"type\": \"PARD\"}]}";
}

class SettingsPartsTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(home / "lib");
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    Restart(false);
  }
  void TearDown() override {
    HostCore::ResetSession();
  }
  void Restart(bool withLibrary) {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    TakeoffSettings = CTakeoffSettings(CTakeoffSettings::StaticData{});
    TakeoffModel.units.Clear();
    std::string error;
    if (withLibrary) {
      ASSERT_TRUE(HostCore::AddLibraryFolder((home / "lib").string(), error)) << error;
    }
  }
  void Install(const std::string& description) {
    std::ofstream(home / "lib" / "Mensurix_SETTINGS.gsm") << description;
    Restart(true);
  }
  std::string PartBytes() {
    std::ifstream in(home / "lib" / "Mensurix_SETTINGS.gsm", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void ExpectDefaults() {
    EXPECT_STREQ(TakeoffSettings.currency.GetText(), "Euro");
    EXPECT_EQ(TakeoffSettings.quantityDecimals, 2);
    EXPECT_EQ(TakeoffSettings.currencyDecimals, 2);
    EXPECT_EQ(TakeoffSettings.singleWindow, 1);
    EXPECT_STREQ(TakeoffSettings.officeDetails.GetText(), "");
    ASSERT_EQ(TakeoffModel.units.GetCount(), 29);
    EXPECT_STREQ(TakeoffModel.units[0].unit.GetText(), "m");
    EXPECT_STREQ(TakeoffModel.units[3].unit.GetText(), "mq");
    EXPECT_EQ(TakeoffModel.units[3].code, 6);
    EXPECT_STREQ(TakeoffModel.units[25].unit.GetText(), "cu f");
    EXPECT_EQ(TakeoffModel.units[25].code, 15);
    EXPECT_STREQ(TakeoffModel.units[28].unit.GetText(), "gal");
    EXPECT_EQ(TakeoffModel.units[28].code, 18);
  }
  TempFolder home{"settingsparts"};
};

TEST_F(SettingsPartsTest, WithoutAReadableSettingsPartTheBuiltInDefaultsApply) {
  TakeoffSettings.currency = "USD";
  LoadSettingsPart(TakeoffModel);
  ExpectDefaults();
  EXPECT_TRUE(DGHost::Alerts().empty());

  // A part without its unit table gives the defaults for all of its fields, not only the units.
  Install(SettingsPart("", kCurrency));
  LoadSettingsPart(TakeoffModel);
  ExpectDefaults();
  EXPECT_TRUE(DGHost::Alerts().empty());
}

TEST_F(SettingsPartsTest, TheSettingsPartIsReadAndASavedChangeIsWhatTheNextLoadReads) {
  Install(SettingsPart(kUdms, kCurrency));
  LoadSettingsPart(TakeoffModel);
  EXPECT_STREQ(TakeoffSettings.currency.GetText(), "CHF");
  EXPECT_EQ(TakeoffSettings.currencyDecimals, 3);
  EXPECT_EQ(TakeoffSettings.singleWindow, 0);
  EXPECT_STREQ(TakeoffSettings.officeDetails.GetText(), "Studio\r\nMilano");
  ASSERT_EQ(TakeoffModel.units.GetCount(), 2);
  EXPECT_EQ(TakeoffModel.units[0].code, 0);
  EXPECT_EQ(TakeoffModel.units[1].code, 18);

  TakeoffSettings.currency = "GBP";
  TakeoffSettings.officeDetails = "Studio\r\nVia Roma 1\r\nMilano";
  TakeoffModel.units.Insert(CUdm("cu y", 17), -1);
  SaveSettingsPart(TakeoffModel);
  EXPECT_TRUE(DGHost::Alerts().empty());

  EXPECT_TRUE(HostCore::JournalContains("library part section updated Mensurix_SETTINGS PARD"));
  // What the project's library now holds is what the next start reads.
  TakeoffSettings = CTakeoffSettings(CTakeoffSettings::StaticData{});
  TakeoffModel.units.Clear();
  LoadSettingsPart(TakeoffModel);
  EXPECT_STREQ(TakeoffSettings.currency.GetText(), "GBP");
  EXPECT_STREQ(TakeoffSettings.officeDetails.GetText(), "Studio\r\nVia Roma 1\r\nMilano");
  ASSERT_EQ(TakeoffModel.units.GetCount(), 3);
  EXPECT_STREQ(TakeoffModel.units[2].unit.GetText(), "cu y");
  EXPECT_EQ(TakeoffModel.units[2].code, 17);
}

TEST_F(SettingsPartsTest, SavingFailuresAreReportedAndLeaveThePartAsItWas) {
  SaveSettingsPart(TakeoffModel);  // no part at all
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts()[0].title, "Mensurix 1.0");
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "Preferences file not found or damaged.");
  EXPECT_NE(DGHost::Alerts()[0].smallText.find("Mensurix_SETTINGS.gsm"), std::string::npos);

  // The currency stored as a number: the write stops there and nothing reaches the part.
  Install(SettingsPart(kUdms, R"("type": "real", "value": 1.0)"));
  const std::string before = PartBytes();
  TakeoffSettings.currency = "GBP";
  SaveSettingsPart(TakeoffModel);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "Unable to set values in library part!");
  EXPECT_EQ(PartBytes(), before);
  EXPECT_FALSE(HostCore::JournalContains("library part section updated"));
}

// The host refusing to write the section back: message 8, and the part keeps its bytes.
TEST_F(SettingsPartsTest, ARefusedUpdateIsReported) {
  Install(SettingsPart(kUdms, kCurrency));
  LoadSettingsPart(TakeoffModel);
  const std::string before = PartBytes();
  TakeoffSettings.currency = "GBP";
  HostCore::RefuseOperation("HostLibPartSectionUpdate", APIERR_REFUSED);
  SaveSettingsPart(TakeoffModel);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "Unable to update library part!");
  EXPECT_EQ(PartBytes(), before);
}

TEST_F(SettingsPartsTest, TheSettingsCommandSavesOnOkOnly) {
  Install(SettingsPart(kUdms, R"("type": "string", "value": "Euro")"));
  LoadSettingsPart(TakeoffModel);
  const std::string before = PartBytes();

  // Cancel: neither the settings nor the part change.
  HostCore::SetScript(HostCore::ParseScript("dialog 32505 text 7 \"CHF\" select 17 1 set 16 3 click 2\n"));
  TakeoffSettingsCommand(TakeoffModel);
  EXPECT_STREQ(TakeoffSettings.currency.GetText(), "Euro");
  EXPECT_EQ(TakeoffModel.units[0].code, 0);
  EXPECT_EQ(PartBytes(), before);
  EXPECT_FALSE(HostCore::JournalContains("library part section updated"));

  // OK: the edited copies become current and the part is rewritten, so the next start reads them.
  HostCore::SetScript(HostCore::ParseScript("dialog 32505 text 7 \"CHF\" select 17 1 set 16 3 click 1\n"));
  TakeoffSettingsCommand(TakeoffModel);
  EXPECT_STREQ(TakeoffSettings.currency.GetText(), "CHF");
  EXPECT_TRUE(DGHost::Alerts().empty());
  TakeoffSettings = CTakeoffSettings(CTakeoffSettings::StaticData{});
  TakeoffModel.units.Clear();
  LoadSettingsPart(TakeoffModel);
  EXPECT_STREQ(TakeoffSettings.currency.GetText(), "CHF");
  ASSERT_EQ(TakeoffModel.units.GetCount(), 2);
  EXPECT_EQ(TakeoffModel.units[0].code, 1);
}

TEST_F(SettingsPartsTest, ListDefaultsFoundByNameFallBackToTheBuiltInDefaults) {
  CTakeoffSettings s;
  for (int16_t& kind : s.elementKinds)
    kind = 1;
  EXPECT_FALSE(LoadListDefaults(&s, -1, true));  // no part
  for (int16_t kind : s.elementKinds)
    EXPECT_EQ(kind, 0);
  EXPECT_EQ(s.firstPagePen, 1);
  EXPECT_EQ(s.listPen, 33);
  EXPECT_EQ(s.chapterSwitch, 1);
  for (double margin : s.margins)
    EXPECT_EQ(margin, 5.0);

  std::ofstream(home / "lib" / "Mensurix_LIST_DEFAULT.gsm") << ListDefaultPart("Mensurix_LIST_DEFAULT", "");
  std::ofstream(home / "lib" / "Broken.gsm") << ListDefaultPart("Broken", "TUTTO");
  Restart(true);
  CTakeoffSettings read;
  ASSERT_TRUE(LoadListDefaults(&read, -1, true));
  EXPECT_EQ(read.pageSize, 3);
  EXPECT_EQ(read.margins[2], 9.0);
  EXPECT_STREQ(read.columnTitles[ColumnCode].GetText(), "Item");
  EXPECT_STREQ(read.columnTitles[ColumnDescription].GetText(), "Description");  // empty: the default text
  EXPECT_STREQ(read.columnTitles[ColumnChapter].GetText(), "Chapter");
  EXPECT_EQ(read.header.itemOrder[0], 5);

  // A part chosen by index that cannot be read leaves the record as it was.
  const int32_t broken = ZR_FindLibPart("Broken", ZR_LibPartTypeObject);
  ASSERT_GE(broken, 0);
  CTakeoffSettings kept = read;
  EXPECT_FALSE(LoadListDefaults(&kept, broken, false));
  EXPECT_EQ(kept.pageSize, 3);
  EXPECT_EQ(kept.margins[2], 9.0);
  EXPECT_STREQ(kept.columnTitles[ColumnCode].GetText(), "Item");
}

// Save-as of the list settings: the list defaults with an anchor section and a script the new part must
// drop and keep, and the settings part the button rewrites afterwards.
class ListDefaultsSaveAsTest : public SettingsPartsTest {
protected:
  void InstallParts(const std::string& skip) {
    std::string part = ListDefaultPart("Mensurix_LIST_DEFAULT", skip);
    const std::string pard = R"("sections": [{"type": "PARD"}])";
    part.replace(part.find(pard), pard.size(),
                 R"("sections": [{"type": "ANCS", "text": "anchor"}, {"type": "2DSC", "text": "LINE2 0, 0, 1, 1"},
                                 {"type": "PARD"}])");
    std::ofstream(home / "lib" / "Mensurix_LIST_DEFAULT.gsm") << part;
    Install(SettingsPart(kUdms, kCurrency));
    LoadSettingsPart(TakeoffModel);
    // A part lacking a parameter cannot be read: the built-in list defaults then.
    EXPECT_EQ(LoadListDefaults(nullptr, -1, true), skip.empty());
  }
  // Runs the list settings dialog on the global settings with the script; answers whether it ended on OK.
  bool RunDialog(const std::string& script) {
    HostCore::SetScript(HostCore::ParseScript(script));
    return dialog.Run(TakeoffSettings);
  }
  static std::vector<std::string> SectionTypes(int32_t index) {
    ZR_List<ZR_LibPartSection> sections;
    EXPECT_TRUE(ZR_GetLibPartSections(index, sections));
    std::vector<std::string> types;
    for (int32_t i = 0; i < sections.GetCount(); ++i) {
      const auto code = static_cast<uint32_t>(sections[i].header.sectType);
      types.push_back({static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                       static_cast<char>(code)});
    }
    return types;
  }
  CDlgListSettings dialog;
};

TEST_F(ListDefaultsSaveAsTest, TheNewPartTakesTheUnconfirmedItemsAndTheDialogsCopyStaysAsItWas) {
  InstallParts("");
  ASSERT_EQ(TakeoffSettings.margins[0], 9.0);
  ASSERT_EQ(TakeoffSettings.missingComponents, 0);
  EXPECT_FALSE(RunDialog("dialog 32504 set 63 12 click 72 click 56\nfile lib/Saved.gsm\n"
                         "dialog 32504 click 2\n"));
  EXPECT_TRUE(DGHost::Alerts().empty());
  EXPECT_TRUE(fs::exists(home / "lib" / "Saved.gsm"));

  // The new part: every section of the list defaults but the anchors, the dialog's items as parameters,
  // and the list defaults as its parent.
  const int32_t saved = ZR_FindLibPart("Saved", ZR_LibPartTypeObject);
  ASSERT_GE(saved, 0);
  EXPECT_EQ(SectionTypes(saved), (std::vector<std::string>{"2DSC", "PARD"}));
  CTakeoffSettings read;
  ASSERT_TRUE(LoadListDefaults(&read, saved, false));
  EXPECT_EQ(read.margins[0], 12.0);
  EXPECT_EQ(read.missingComponents, 1);
  EXPECT_EQ(read.margins[2], 9.0);
  API_LibPart record{};
  ASSERT_TRUE(ZR_GetLibPartRecord(saved, record));
  delete record.location;
  EXPECT_STREQ(record.parentUnID, "{M}-{Mensurix_LIST_DEFAULT}");

  // The list defaults themselves are not written; the dialog's copy is what it was before the save.
  const int32_t defaults = ZR_FindLibPart("Mensurix_LIST_DEFAULT", ZR_LibPartTypeObject);
  EXPECT_EQ(SectionTypes(defaults), (std::vector<std::string>{"ANCS", "2DSC", "PARD"}));
  EXPECT_EQ(dialog.settings.margins[0], 9.0);
  EXPECT_EQ(dialog.settings.missingComponents, 0);
  EXPECT_EQ(TakeoffSettings.margins[0], 9.0);
  // The button rewrites the settings part afterwards.
  EXPECT_TRUE(HostCore::JournalContains("library part section updated Mensurix_SETTINGS PARD"));
}

TEST_F(ListDefaultsSaveAsTest, ACancelDoesNothingAndFailuresAreReported) {
  struct Case {
    const char* what;
    const char* skip;        // a parameter the list defaults lack
    bool withListDefaults;
    const char* fileAnswer;
    const char* alert;       // "" none
  } cases[] = {
      {"a cancelled chooser", "", true, "file cancel", ""},
      {"no list-default part", "", false, "file lib/Saved.gsm", "Missing library part!"},
      {"a list parameter missing", "page_size", true, "file lib/Saved.gsm", "Unable to set values in library part!"},
  };
  for (const Case& c : cases) {
    fs::remove_all(home / "lib");
    fs::create_directories(home / "lib");
    if (c.withListDefaults) {
      InstallParts(c.skip);
    } else {
      Install(SettingsPart(kUdms, kCurrency));
      LoadSettingsPart(TakeoffModel);
    }
    RunDialog("dialog 32504 set 63 12 click 56\n" + std::string(c.fileAnswer) + "\ndialog 32504 click 2\n");
    EXPECT_FALSE(fs::exists(home / "lib" / "Saved.gsm")) << c.what;
    EXPECT_LT(ZR_FindLibPart("Saved", ZR_LibPartTypeObject), 0) << c.what;
    if (*c.alert == '\0') {
      EXPECT_TRUE(DGHost::Alerts().empty()) << c.what;
    } else {
      ASSERT_EQ(DGHost::Alerts().size(), 1u) << c.what;
      EXPECT_EQ(DGHost::Alerts()[0].largeText, c.alert) << c.what;
    }
    EXPECT_EQ(dialog.settings.margins[0], TakeoffSettings.margins[0]) << c.what;
  }
}

// A part saved with button 56 is offered by button 55; loading it shows its values with the short opening
// (groups follow them, the lists stay as the user left them), and Cancel still leaves the settings given.
TEST_F(ListDefaultsSaveAsTest, ASavedPartIsOfferedLoadedAndDroppedWithCancel) {
  InstallParts("");
  std::ofstream(home / "lib" / "Other.gsm") << R"({"name": "Other", "identity": "{O}-{1}", "subtype": "{X}-{Y}"})";
  Restart(true);
  LoadSettingsPart(TakeoffModel);
  ASSERT_TRUE(LoadListDefaults(nullptr, -1, true));
  std::vector<DGHost::DialogState> steps;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == ListSettingsDialogId)
      steps.push_back(*state);
  });
  const std::string script =
      "dialog 32504 set 63 12 click 74 click 56\nfile lib/Saved.gsm\n"
      "dialog 32504 click 74 set 63 20 rowclick 60 1 10 click 55\n"
      "dialog 32512 select 3 1 click 1\n"
      "dialog 32504 click 2\n";
  EXPECT_FALSE(RunDialog(script));
  DGHost::SetStepObserver(nullptr);
  ASSERT_EQ(steps.size(), 7u);
  const DGHost::DialogState& loaded = steps[6];
  EXPECT_EQ(loaded.Item(63).real, 12.0);
  EXPECT_EQ(loaded.Item(74).value, 1);
  EXPECT_FALSE(loaded.Item(63).enabled) << "the loaded tabbed text disables group B";
  EXPECT_EQ(loaded.Item(60).list.tabIcons.at(0).at(0), DG_LIST_CHECKEDICON) << "the story list is not refilled";
  EXPECT_EQ(dialog.settings.tabbedText, 1);
  EXPECT_EQ(dialog.settings.margins[0], 12.0);
  // Cancel: the settings the dialog was given keep their values.
  EXPECT_EQ(TakeoffSettings.margins[0], 9.0);
  EXPECT_EQ(TakeoffSettings.tabbedText, 0);

  // Only the part made from the list defaults is offered ("Other" has another parent); OK without a
  // selection loads nothing.
  HostCore::SetScript(HostCore::ParseScript("dialog 32512 click 1\n"));
  CDlgSettingsSelection selection;
  EXPECT_TRUE(selection.Run());
  ASSERT_EQ(selection.entries.GetCount(), 1);
  EXPECT_STREQ(selection.entries[0].name.GetText(), "Saved");
  EXPECT_FALSE(selection.chosen);
}

}  // namespace

