// Mensurix in the stand-in host: it loads with its default database from its own library, opens its
// palette from the menu, and keeps the project's reference to its database across a save and an open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/core/project/Project.h"
#include "host/shell/Shell.h"
#include "tests/support/AddonSession.h"
#include "tests/support/SharedSettings.h"

namespace fs = std::filesystem;

namespace {

using AddonSessionSupport::ReadFile;
using AddonSessionSupport::WriteFile;

class MensurixSession : public AddonSessionSupport::AddonSession {
protected:
  MensurixSession() : AddonSession("mensurix", "Mensurix.so") {}

  // The reference the saved project holds for Mensurix.
  std::string StoredReference(const std::string& file = "project.json") {
    const nlohmann::json project = nlohmann::json::parse(ReadFile(root / "out" / file));
    for (const auto& block : project["addonData"])
      if (block["addon"] == "Mensurix") {
        std::string bytes;
        EXPECT_TRUE(HostCore::DecodeBase64(block["data"].get<std::string>(), bytes));
        EXPECT_EQ(block["version"], 1);
        EXPECT_EQ(block["platformSign"], 0x5757);
        return bytes;
      }
    return "<none>";
  }
};

TEST_F(MensurixSession, LoadsOpensItsPaletteAndStoresTheReference) {
  ASSERT_EQ(Run("menu 32501 1\npalette 32401 click 4\nmenu 32501 1\nmenu 32501 1\nsave\n"), 0) << messages << journal;
  for (const char* line : {"built-in library added Mensurix Library\n",
                           "addon Mensurix check environment answered 2 \"Mensurix 1.0\"\n",
                           "menu registered 32501 at 13 \"Mensurix\"\n",
                           "project event handler installed for mask -1\n",
                           "dialog 32401 open (modeless)\n",
                           "menu 32501 item 1 text \"Close Mensurix Palette\"\n",
                           "dialog 32401 click 4\n",
                           "menu 32501 item 1 text \"Open Mensurix Palette\"\n",
                           "addon Mensurix freed its data\n"})
    EXPECT_NE(journal.find(line), std::string::npos) << line << "\nin:\n" << journal;
  EXPECT_EQ(StoredReference(), std::string("Mensur_PROJECT:Mensur_DB:\0", 26));
}

// The project names its database; the shell's opening of the project brings it back, and the next save
// stores it again.
TEST_F(MensurixSession, AnOpenedProjectKeepsItsDatabase) {
  WriteFile(root / "home/addons/Mensurix_DATA/Listino.txt", "Created By Mensurix\r\n01\tWalls\t\t\t\r\n");
  ASSERT_EQ(Run("save first.json\n"), 0) << messages;
  nlohmann::json project = nlohmann::json::parse(ReadFile(root / "out/first.json"));
  project["addonData"] = nlohmann::json::array(
      {{{"addon", "Mensurix"}, {"module", ""}, {"version", 1}, {"platformSign", 0x5757},
        {"data", HostCore::EncodeBase64(std::string("Mensur_PROJECT:Mensur_DB:Listino.xls\0", 37))}}});
  WriteFile(root / "project.json", project.dump(2));
  options.project = (root / "project.json").string();
  ASSERT_EQ(Run("save\n"), 0) << messages << journal;
  EXPECT_NE(journal.find("project event 4 to Mensurix"), std::string::npos) << journal;
  EXPECT_EQ(StoredReference(), std::string("Mensur_PROJECT:Mensur_DB:Listino.txt\0", 37));
}

// The database files from the palette, in German: a new empty database, renamed, made current; the
// journal shows the dialogs as a German user sees them, and the project then names the new database.
TEST_F(MensurixSession, DatabaseFilesInGerman) {
  SharedSettings::SaveLanguage(root / "home", 3);
  ASSERT_EQ(Run("menu 32503 1\n"
                "palette 32403 click 3\n"
                "dialog 32515 click 12\n"
                "dialog 32518 text 4 \"Neu\" click 1\n"
                "dialog 32515 select 5 1 click 10\n"
                "dialog 32519 text 6 \"Kosten\" click 1\n"
                "dialog 32515 select 5 1 click 9\n"
                "dialog 32515 click 1\n"
                "save\n"),
            0)
      << messages << journal;
  for (const char* text : {"\"Dateiverwaltung...\"", "\"Neue leere Datei anlegen\"", "\"Name der neuen Datei:\"",
                           "\"Datei umbenennen\"", "\"Bisheriger Name:\"", "\"Aktuelle Datei:\""})
    EXPECT_NE(journal.find(text), std::string::npos) << text << "\nin:\n" << journal;
  EXPECT_EQ(ReadFile(root / "home/addons/Mensurix_DATA/Kosten.txt"), "Created By Mensurix\r\n");
  EXPECT_FALSE(fs::exists(root / "home/addons/Mensurix_DATA/Neu.txt"));
  EXPECT_EQ(StoredReference(), std::string("Mensur_PROJECT:Mensur_DB:Kosten.txt\0", 36));
}

// Without a stored language the first command, even "Language", asks once; a later "Language" asks
// again, and "Info..." shows the product.
TEST_F(MensurixSession, WithoutAStoredLanguageTheFirstCommandAsksOnce) {
  SharedSettings::SaveLanguage(root / "home", 9);
  ASSERT_EQ(Run("menu 32501 3\n"
                "dialog 32734 click 1\n"
                "menu 32501 3\n"
                "dialog 32734 click 2\n"
                "menu 32501 4\n"
                "dialog 32747 click 1\n"),
            0)
      << messages << journal;
  size_t asked = 0;
  for (size_t at = journal.find("dialog 32734 open"); at != std::string::npos;
       at = journal.find("dialog 32734 open", at + 1))
    ++asked;
  EXPECT_EQ(asked, 2u) << journal;
  EXPECT_NE(journal.find("dialog 32747 open"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Mensurix 1.0"), std::string::npos) << journal;
}

// About offers the help document beside the add-on; without that document both About's manual button
// and the palette's help button give the one alert each, and nothing else.
TEST_F(MensurixSession, AboutAndHelpFromThePalette) {
  ASSERT_EQ(Run("menu 32501 1\npalette 32401 click 1\ndialog 32730 click 4 click 3\npalette 32401 click 7\n"), 0)
      << messages << journal;
  EXPECT_NE(journal.find("dialog 32730 shows \"Help Mensurix\""), std::string::npos) << journal;
  size_t alerts = 0;
  for (size_t at = journal.find("alert "); at != std::string::npos; at = journal.find("alert ", at + 1))
    ++alerts;
  EXPECT_EQ(alerts, 2u) << journal;
  size_t unknown = 0;
  for (size_t at = journal.find("\"Error: unknown document!\""); at != std::string::npos;
       at = journal.find("\"Error: unknown document!\"", at + 1))
    ++unknown;
  EXPECT_EQ(unknown, 2u) << journal;
}

// The palette's settings button opens the settings dialog, the menu's second item Find and Select;
// cancelling either writes and selects nothing.
TEST_F(MensurixSession, SettingsFromThePaletteAndFindFromTheMenu) {
  ASSERT_EQ(Run("menu 32501 1\npalette 32401 click 5\ndialog 32505 text 7 \"CHF\" click 2\n"
                "menu 32501 2\ndialog 32526 click 2\n"), 0)
      << messages << journal;
  EXPECT_NE(journal.find("dialog 32505 open"), std::string::npos) << journal;
  EXPECT_NE(journal.find("dialog 32526 open"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("library part section updated"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("alert "), std::string::npos) << journal;
}

// The object library beside the add-on is added once, by the first command; with its settings part
// loaded, a confirmed settings dialog saves without a message.
TEST_F(MensurixSession, TheObjectLibraryIsAddedOnceAndHoldsTheSettingsPart) {
  ASSERT_EQ(Run("menu 32501 4\ndialog 32747 click 1\nmenu 32501 1\npalette 32401 click 5\n"
                "dialog 32505 text 7 \"CHF\" click 1\n"), 0)
      << messages << journal;
  size_t added = 0;
  for (size_t at = journal.find("library folder added"); at != std::string::npos;
       at = journal.find("library folder added", at + 1))
    if (journal.substr(at, journal.find('\n', at) - at).find("Mensurix.Lib") != std::string::npos)
      ++added;
  EXPECT_EQ(added, 1u) << journal;
  EXPECT_NE(journal.find("subtype registered '16LD'"), std::string::npos) << journal;
  EXPECT_NE(journal.find("library part section updated Mensurix_SETTINGS PARD"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("alert "), std::string::npos) << journal;
}

// The take-off lists example as a newcomer runs it: two list windows drawn beside the plan, the list as
// tabbed text and the components' quantities, with no message along the way.
TEST_F(MensurixSession, TheListsExampleDrawsTwoWindowsAndWritesTwoTexts) {
  const fs::path example = fs::path(std::getenv("SELVO_SOURCE_DIR")) / "examples/takeoff-lists";
  fs::create_directories(root / "home/addons/Mensurix_DATA");
  fs::copy_file(example / "Sample prices.txt", root / "home/addons/Mensurix_DATA/Sample prices.txt");
  options.project = (example / "project.json").string();
  ASSERT_EQ(Run(ReadFile(example / "session.txt")), 0) << messages << journal;
  EXPECT_EQ(journal.find("alert"), std::string::npos) << journal;
  const std::string columns = ReadFile(root / "out/Mensurix0.svg");
  for (const char* text : {">Masonry<", ">Total Doors and windows<", ">TOTAL<", ">6696.04<"})
    EXPECT_NE(columns.find(text), std::string::npos) << text;
  const std::string formatted = ReadFile(root / "out/Mensurix1.svg");
  for (const char* text : {">Villa Example - take-off<", ">Timber internal door<", ">Page 2 of 2<"})
    EXPECT_NE(formatted.find(text), std::string::npos) << text;
  EXPECT_NE(journal.find("drawing window 0 zoomed to fit"), std::string::npos);
  EXPECT_NE(journal.find("drawing window 1 zoomed to fit"), std::string::npos);
  EXPECT_NE(ReadFile(root / "home/Sample list.txt").find("11.002\tTimber internal door\t1.00\tpcs\t310.00\tEuro\t310.00\tEuro"),
            std::string::npos);
  EXPECT_NE(ReadFile(root / "home/Components.txt").find("16.001\tBuilt-in kitchen unit"), std::string::npos);
  EXPECT_NE(journal.find("drawing window 0 \"Mensurix0\" closed by the add-on"), std::string::npos);
  EXPECT_NE(journal.find("drawing window 1 \"Mensurix1\" closed by the add-on"), std::string::npos);
}

}  // namespace
