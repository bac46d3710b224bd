/*
 * Checks which alert ReportCommandError shows for a command status, by reading the alerts the
 * dialog host records. A status from 1 to 66 picks an entry of the add-on's error list as the
 * message, and entry 54 of that list is the title. The language globals choose the text, with
 * English standing in where a custom language file has no entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "terrain/model/ErrorMessages.h"

namespace {

class ErrorMessages : public ::testing::Test {
protected:
  // The language settings are globals that outlive a test, so they are put back to English before
  // each one.
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_CustomTexts.Clear();
    ZR_Language = 1;
    ZR_Language_Ext = ZR_NoExtendedLanguage;
    ZR_LanguageOffset = ZR_EnglishOffset;
  }
  // Custom texts must not reach tests that run later in the same process.
  void TearDown() override { ZR_CustomTexts.Clear(); }
};

TEST_F(ErrorMessages, StatusesOutsideOneTo66ShowNothing) {
  // Covers the values just outside both ends of the range, 0 and 67, and some further away.
  for (int32_t status : {0, -1, 67, 1000})
    ReportCommandError(status, DG_ALERT_ERROR);
  EXPECT_TRUE(DGHost::Alerts().empty());
}

TEST_F(ErrorMessages, AStatusShowsItsMessageUnderTheErrorHeadingWithOneOkButton) {
  struct Case {
    int32_t status;
    const char* message;
  } cases[] = {
      {66, "Object settings error"},
      {1, "Memory cannot be allocated."},
      {2, "The name of the source file does not include the extension .TXT ... \r\nSelect another file."},
      {3, "The name of the source file does not include the extension .DXF  ... \r\nSelect another file."},
      {52, "The conditions do not exist to apply the command!!!"},
      {54, "Error"},
  };
  for (const Case& c : cases) {
    ReportCommandError(c.status, DG_ALERT_ERROR);
    // The newest alert is last in the record.
    const DGHost::AlertRecord& alert = DGHost::Alerts().back();
    EXPECT_EQ(alert.kind, DG_ALERT_ERROR);
    EXPECT_EQ(alert.title, "Error") << c.status;
    EXPECT_EQ(alert.largeText, c.message) << c.status;
    EXPECT_EQ(alert.smallText, "");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
  }
  EXPECT_TRUE(HostCore::JournalContains("alert -1 \"Error\" \"Object settings error\" \"\" [\"OK\"] -> 1"));
}

TEST_F(ErrorMessages, TheMessageFollowsTheLanguage) {
  const std::pair<int16_t, const char*> cases[] = {{0, "Errore"}, {2, "Erreur"}, {3, "Fehler"}, {4, "Error"}};
  for (const auto& [offset, heading] : cases) {
    // The offset alone selects the text here; ZR_Language keeps its English value. Title and
    // message come from the same list and change together.
    ZR_LanguageOffset = offset;
    ReportCommandError(66, DG_ALERT_ERROR);
    EXPECT_EQ(DGHost::Alerts().back().title, heading);
  }
  ZR_LanguageOffset = 3;
  ReportCommandError(66, DG_ALERT_ERROR);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Fehler in den Objekteinstellungen");
}

TEST_F(ErrorMessages, EntriesTheCustomFileLacksShowTheEnglishText) {
  // The custom file covers entries 1..53 of the list; this one supplies only the first.
  const std::filesystem::path file =
      std::filesystem::path(ZR_GetAddOnLocation(true).GetPath().GetText()) / "ErrorMessagesTest_Custom.txt";
  // The first line names the language and the second is entry 1. The stream is a temporary, so the
  // file is written and closed before it is loaded. The space after \xE2 also ends the hex escape.
  std::ofstream(file) << "Furlan\nNo si pues d\xE2 memorie.\n";  // the add-ons' code page
  // One range: the list, its first entry and its last. The 3 passed below is the length of this
  // array.
  const int16_t table[] = {TerrainErrorList, 1, 53};
  const bool loaded = ZR_LoadCustomLanguage("ErrorMessagesTest_Custom.txt", table, 3);
  // Removed before the result is asserted, so a failed load leaves no file behind.
  std::filesystem::remove(file);
  ASSERT_TRUE(loaded);
  ZR_Language = ZR_CustomLanguageValue;
  ZR_Language_Ext = ZR_CustomLanguageValue;
  // The offset is derived from the two language values, so it has to be computed after they are
  // set.
  ASSERT_TRUE(ZR_ComputeLanguageOffset());

  ReportCommandError(1, DG_ALERT_ERROR);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "No si pues d\xE2 memorie.");
  EXPECT_EQ(DGHost::Alerts().back().title, "Error");  // entry 54 is not the custom file's
  ReportCommandError(60, DG_ALERT_ERROR);
  // Entry 60 lies beyond the custom range of 1 to 53, so the English text is used.
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Incorrect subtype");
  ReportCommandError(2, DG_ALERT_ERROR);  // covered by the table but missing from the file: English
  EXPECT_EQ(DGHost::Alerts().back().largeText,
            "The name of the source file does not include the extension .TXT ... \r\nSelect another file.");
}

}  // namespace
