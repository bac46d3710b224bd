// The names of database files: the check every name dialog makes on OK, and the dialogs themselves.
#include <filesystem>
#include <vector>

#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/NameDialogs.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

// Each test starts from the same state: a data folder holding exactly three database files, with
// Corrente.txt set as the one in use. The name check and the dialogs read both the folder and the
// global TakeoffModel, so SetUp rebuilds the two together.
class NameDialogsTest : public PriceListFixture {
protected:
  void SetUp() override {
    PriceListFixture::SetUp();
    TakeoffModel = TakeoffData();
    dataFolder = GetDataFolder().GetText();
    // Leftovers from an earlier run would spoil the count of three existing names that the dialog
    // test expects.
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    for (const char* file : {"Listino.txt", "Altro.txt", "Corrente.txt"})
      std::ofstream(dataFolder + "/" + file) << "Created By Mensurix\r\n";
    TakeoffModel.databaseName = (dataFolder + "/Corrente.txt").c_str();
  }
  void TearDown() override {
    // TakeoffModel is global; without this reset the next test in the process would inherit a
    // databaseName pointing into this folder.
    TakeoffModel = TakeoffData();
    PriceListFixture::TearDown();
  }
  // Asked afresh for each case, so that a case sees what the cases before it did to the folder.
  static ZR_List<ZR_String> Existing() {
    ZR_List<ZR_String> names;
    ListDatabaseFiles(false, nullptr, names);
    return names;
  }
  static void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }
  std::string dataFolder;
};

// The cases share one folder and run in order. A typed name is cut at its first dot, so
// "Nuovo.old" gives "Nuovo" and "..\..\x" gives nothing. Accepting "LISTINO" for a new file
// answers with the existing spelling "Listino", while renaming Listino.txt to "LISTINO" keeps the
// typed letters and asks nothing.
TEST_F(NameDialogsTest, TheNameCheck) {
  struct Case {
    NameCheckKind kind;
    const char* typed;
    const char* previous;
    const char* answer;  // the script's answer to the question, "" when none is asked
    bool accepted;
    const char* name;     // the name to use when accepted
    const char* error;    // the alert shown when refused ("" for none)
  };
  const std::vector<Case> cases = {
      {NameCheckKind::NewName, "Nuovo.old", "", "", true, "Nuovo", ""},
      {NameCheckKind::NewName, ".x", "", "", false, "", "The filename cannot be empty!"},
      {NameCheckKind::NewName, "..\\..\\x", "", "", false, "", "The filename cannot be empty!"},
      {NameCheckKind::NewName, "sub/x", "", "", false, "", "Incorrect name!"},
      {NameCheckKind::NewName, "intl_default_db", "", "", false, "", "The filename cannot be the same as one of the basic files!"},
      {NameCheckKind::NewName, "CORRENTE", "", "", false, "", "The name of the file cannot correspond to the file currently in use!"},
      {NameCheckKind::Imported, "corrente", "", "", false, "", "The name of the file cannot correspond to the file currently in use!"},
      {NameCheckKind::Rename, "Corrente", "Altro.txt", "Yes", true, "Corrente", ""},
      {NameCheckKind::NewName, "Listino", "", "No", false, "", ""},
      {NameCheckKind::NewName, "LISTINO", "", "Yes", true, "Listino", ""},
      {NameCheckKind::Rename, "LISTINO", "Listino.txt", "", true, "LISTINO", ""},
  };
  for (const Case& c : cases) {
    // Clears the alerts of the previous case, so that the sizes checked below count this case
    // alone.
    DGHost::Reset();
    if (*c.answer != '\0')
      Script(std::string("alert ") + c.answer + "\n");
    ZR_String name("");
    const bool accepted = CheckDatabaseName(c.kind, c.typed, Existing(), c.previous, name);
    EXPECT_EQ(accepted, c.accepted) << c.typed;
    if (accepted) {
      EXPECT_STREQ(name.GetText(), c.name) << c.typed;
    }
    const auto& alerts = DGHost::Alerts();
    // The size is asserted, not just expected, because alerts[0] is read next and must not be
    // indexed in an empty list.
    if (*c.answer != '\0') {
      ASSERT_EQ(alerts.size(), 1u) << c.typed;
      EXPECT_EQ(alerts[0].largeText, "The file already exists. Do you want to continue?");
    } else if (*c.error != '\0') {
      ASSERT_EQ(alerts.size(), 1u) << c.typed;
      EXPECT_EQ(alerts[0].largeText, c.error) << c.typed;
    } else {
      EXPECT_TRUE(alerts.empty()) << c.typed;
    }
  }
  // Renaming over another file deletes that one first; renaming into other letter case deletes nothing.
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "/Corrente.txt"));
  // Still there after "LISTINO" was accepted twice, once as a new name answered with Yes and once
  // as a rename of the same file.
  EXPECT_TRUE(std::filesystem::exists(dataFolder + "/Listino.txt"));
  // Every language refuses every default's name.
  for (int16_t offset = 0; offset < 5; ++offset) {
    // The offset stays at 4 after the loop; the fixture's SetUp puts English back before the next
    // test.
    ZR_LanguageOffset = offset;
    ZR_String name("");
    EXPECT_FALSE(CheckDatabaseName(NameCheckKind::NewName, "INTL_Default_DB", Existing(), "", name)) << offset;
  }
}

TEST_F(NameDialogsTest, DialogsGiveTheirNamesBack) {
  // Each line serves one opening of the dialog with that number, and the clicked item is what the
  // dialog function returns: 1 accepts, 2 cancels. The two lines for 32530 are used up in order by
  // the two calls below.
  Script("dialog 32518 text 4 \"Preventivo\" click 1\n"
         "dialog 32519 text 6 \"Listino.2\" click 1\n"  // the dot is refused as it is typed
         "dialog 32530 click 5 text 4 \"Importato\" click 1\n"
         "dialog 32530 text 4 \"Importato2\" click 2\n");
  NameDialogData name;
  EXPECT_EQ(NewNameDialog(name), 1);
  EXPECT_STREQ(name.GetName().GetText(), "Preventivo");
  EXPECT_EQ(name.existing.GetCount(), 3);
  RenameDialogData rename;
  EXPECT_EQ(RenameDialog(rename, "Listino.txt"), 1);
  EXPECT_STREQ(rename.newName.GetText(), "Listino2");
  EXPECT_TRUE(HostCore::JournalContains("dialog 32519 item 6 refuses '.'"));
  EXPECT_EQ(DGHost::LastClosedDialog(32519)->Item(4).text, "Listino.txt");
  ImportedNameDialogData imported;
  EXPECT_EQ(ImportedNameDialog(imported), 1);
  EXPECT_STREQ(imported.name.GetText(), "Importato");
  // The box opens ticked, as the last check shows, so the single click on item 5 clears it.
  EXPECT_FALSE(imported.useImported);
  EXPECT_EQ(DGHost::LastClosedDialog(32530)->Item(5).text, "Usa Elenco Prezzi importato");
  ImportedNameDialogData cancelled;
  EXPECT_EQ(ImportedNameDialog(cancelled), 2);
  // "Importato2" was typed before the cancel, but the caller's data must not receive it.
  EXPECT_STREQ(cancelled.name.GetText(), "");
  EXPECT_EQ(DGHost::LastClosedDialog(32530)->Item(5).value, 1) << "opens ticked";
}

TEST_F(NameDialogsTest, PriceChoice) {
  ZR_List<ZR_String> prices;
  for (const char* name : {"Prezzo 1", "Prezzo 2", "Prezzo 3"})
    prices.Insert(ZR_String(name), -1);
  Script("dialog 32527 select 3 3 click 1\ndialog 32527 select 3 2 click 2\n");
  PriceChoiceData data;
  EXPECT_EQ(ChoosePriceDialog(data, prices), 1);
  // The script counts pop-up entries from 1 and chosen counts from 0, so selecting entry 3 gives
  // 2.
  EXPECT_EQ(data.chosen, 2);
  const auto shown = DGHost::LastClosedDialog(32527);
  EXPECT_EQ(shown->title, "Scegli Prezzo");
  EXPECT_EQ(shown->Item(3).popUp.entries, (std::vector<std::string>{"Prezzo 1", "Prezzo 2", "Prezzo 3"}));
  PriceChoiceData cancelled;
  EXPECT_EQ(ChoosePriceDialog(cancelled, prices), 2);
  // Entry 2 was selected before the cancel and would have given 1; the data keeps its 0.
  EXPECT_EQ(cancelled.chosen, 0);
}

}  // namespace
