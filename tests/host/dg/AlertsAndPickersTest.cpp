/*
 * Checks the dialogs that would otherwise wait for a user (alerts, the colour picker, the
 * open-file dialog) and the opening of a document by the shell. A test loads its answers with
 * Script, makes the calls and compares the returned values, the filled-in arguments and the
 * journal. The answers are taken in the order of the calls, so the script's lines and the calls
 * must correspond one to one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/dg/WinShell.h"
#include "host/io/FileSystem.h"
#include "tests/host/dg/DialogTestSupport.h"
#include "host/api/HostOperations.h"

namespace {

using namespace DialogTestSupport;

// Starts from a reset session, because the tests search the journal and the first one expects
// exactly one recorded alert.
class AlertsAndPickers : public ::testing::Test {
protected:
  void SetUp() override { HostCore::ResetSession(); }
};

TEST_F(AlertsAndPickers, AnUnansweredAlertTakesItsFirstButtonAndIsJournalled) {
  Script("");
  // With the script empty the alert falls back on button 1 instead of stopping the session, unlike
  // the colour picker below.
  EXPECT_EQ(DGAlert(DG_ALERT_ERROR, "Error", "Memory cannot be allocated.", "", "OK"), 1);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  const DGHost::AlertRecord& alert = DGHost::Alerts()[0];
  EXPECT_EQ(alert.kind, DG_ALERT_ERROR);
  EXPECT_EQ(alert.title, "Error");
  EXPECT_EQ(alert.largeText, "Memory cannot be allocated.");
  EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_TRUE(HostCore::JournalContains(
      "alert -1 \"Error\" \"Memory cannot be allocated.\" \"\" [\"OK\"] -> 1"));
}

TEST_F(AlertsAndPickers, TheScriptAnswersAnAlertByNumberOrByButtonText) {
  // The first answer picks button 2, "No"; the second matches the text of button 1; the third
  // matches neither "Yes" nor "No" and stops the script.
  Script("alert 2\nalert \"Show/Unlock\"\nalert Maybe\n");
  EXPECT_EQ(DGAlert(DG_ALERT_QUESTION, "", "Sure?", "", "Yes", "No"), 2);
  EXPECT_EQ(DGAlert(DG_ALERT_QUESTION, "", "The chosen layer is hidden and/or blocked.", "", "Show/Unlock", "Cancel"), 1);
  try {
    DGAlert(DG_ALERT_QUESTION, "", "Line one\r\nline two", "", "Yes", "No");
    FAIL();
  } catch (const HostCore::ScriptStop& stop) {
    // The line break is written as escapes, which keeps the message on one line, and 3 is the
    // script's line, not the alert's.
    EXPECT_STREQ(stop.what(), "line 3: the alert \"Line one\\r\\nline two\" has no button \"Maybe\"");
  }
}

TEST_F(AlertsAndPickers, TheColourPickerIsConfirmedWithAColourOrAsItIsOrCancelled) {
  // Three components set a new colour, "ok" confirms the one passed in, and "cancel" returns 0 and
  // leaves it as it was.
  Script("color 65535 0 32768\ncolor ok\ncolor cancel\n");
  DGColor color{32767, 32767, 32767};
  EXPECT_EQ(DGGetColor("Pen", &color), 1);
  EXPECT_EQ(color.red, 65535);
  EXPECT_EQ(color.green, 0);
  EXPECT_EQ(color.blue, 32768);
  color = DGColor{32767, 32767, 32767};
  EXPECT_EQ(DGGetColor("", &color), 1);
  EXPECT_EQ(color.red, 32767);
  EXPECT_EQ(DGGetColor("", &color), 0);
  EXPECT_EQ(color.green, 32767);
  EXPECT_TRUE(HostCore::JournalContains("colour picker \"Pen\" on 32767 32767 32767 -> 65535 0 32768"));
  EXPECT_THROW(DGGetColor("", &color), HostCore::ScriptStop);  // no answer left
}

TEST_F(AlertsAndPickers, TheOpenFileDialogAnswersAPathUnderTheHomeOrACancel) {
  Script("file points/site.txt\nfile cancel\n");
  const std::filesystem::path home = IO::FileSystem::GetHome().ToNative();
  std::filesystem::create_directories(home / "points");  // an open-file dialog picks a file that is there
  std::ofstream(home / "points" / "site.txt") << "1 2 3\n";
  IO::Location chosen;
  // The start folder shows up only in the journal; the scripted path is resolved against the home
  // folder.
  IO::Location start("/somewhere");
  ASSERT_TRUE(DGGetOpenFile(&chosen, "Open...", "Text Files", "TXT", HostOps::FourCC("TEXT"), &start));
  EXPECT_EQ(chosen.ToNative(), (std::filesystem::path(IO::FileSystem::GetHome().ToNative()) / "points/site.txt").string());
  EXPECT_TRUE(HostCore::JournalContains("open-file dialog \"Open...\" \"Text Files (*.TXT)\" in /somewhere -> "));
  EXPECT_FALSE(DGGetOpenFile(&chosen, "Open...", "Text Files", "TXT", HostOps::FourCC("TEXT"), nullptr));
}

TEST_F(AlertsAndPickers, TheShellOpenIsJournalledAndNeverRun) {
  const std::filesystem::path manual = std::filesystem::path(IO::FileSystem::GetHome().ToNative()) / "Manual.pdf";
  std::ofstream(manual) << "%PDF";
  const auto opened = reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", manual.string().c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecute reports success by a value above 32; smaller ones are error codes, such as the 2
  // for a file that is not found below.
  EXPECT_GT(opened, 32);
  EXPECT_TRUE(HostCore::JournalContains("shell open " + manual.string()));
  const auto missing = reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "/no/such/Manual.pdf", nullptr, nullptr, SW_SHOWNORMAL));
  EXPECT_EQ(missing, 2);
  EXPECT_TRUE(HostCore::JournalContains("shell open /no/such/Manual.pdf failed: no such file"));
}

}  // namespace
