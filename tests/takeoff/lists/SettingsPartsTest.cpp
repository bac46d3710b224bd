#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "host/core/Library.h"
#include "host/dg/DGHost.h"
#include "host/io/FileSystem.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/lists/TakeoffSettings.h"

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

class SettingsPartsTest : public ::testing::Test {
protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("selvo-settingsparts-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home / "lib");
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    Restart(false);
  }
  void TearDown() override {
    HostCore::ResetSession();
    fs::remove_all(home);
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
  fs::path home;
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

}  // namespace
