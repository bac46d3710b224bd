// The database files dialog on a data folder of the stand-in's home: what it lists, and making a file
// current, duplicating, renaming and creating one.
#include <filesystem>
#include <vector>

#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/glue/AddonResources.h"
#include "host/io/FileSystem.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/exchange/FileManagementDialog.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

// Fills a data folder with two price lists and a links file, runs the file dialog from a script,
// and compares the rows it lists, the files on disk and the alerts with what the steps should
// leave. The script has to be set before the dialog opens, because the dialog takes its clicks
// from it. The global TakeoffModel holds the current database from step to step and is replaced by
// a fresh one after each test. The folder helpers are checked directly, without a dialog.
class FileManagementTest : public PriceListFixture {
protected:
  void SetUp() override {
    PriceListFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseAddOnFolders(dataFolder));
    std::ofstream(dataFolder + "/A.TXT", std::ios::binary) << "01\tWalls\t\t\t\r\n\r\n01.001\tBrick\tBrick\tm2\t1\r\n";
    std::ofstream(dataFolder + "/Listino.txt", std::ios::binary) << "Created By Mensurix\r\n02\tFloors\t\t\t\r\n";
    std::ofstream(dataFolder + "/Mensur_links.txt", std::ios::binary) << "links";
    TakeoffModel.OpenDatabase(nullptr, nullptr);
  }
  void TearDown() override {
    TakeoffModel = TakeoffData();
    PriceListFixture::TearDown();
  }
  static std::vector<std::string> Rows(const DGHost::DialogState& state) {
    std::vector<std::string> rows;
    // A row without fields still gives an empty string, so positions in the result match the rows
    // of the list.
    for (const auto& fields : state.Item(5).list.rows)
      rows.push_back(fields.empty() ? "" : fields[0]);
    return rows;
  }
  std::string dataFolder;
};

TEST_F(FileManagementTest, ListsUsesDuplicatesRenamesAndCreates) {
  std::vector<std::vector<std::string>> seen;
  DGHost::SetStepObserver([&seen](int16_t dialId) {
    // The name dialogs 32518 and 32519 run during the same script; their steps are left out so
    // that seen holds states of the file list only.
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == 32515)
      seen.push_back(Rows(*state));
  });
  // Selections count from 1 and refer to the list as the step before left it. Once Copia exists
  // the rows are A.TXT, Copia.txt and the default, so row 2 is Copia; once Vuoto exists the
  // default has moved to row 4.
  HostCore::SetScript(HostCore::ParseScript(
      "dialog 32515 select 5 2 click 9\n"                       // Listino becomes current
      "dialog 32515 select 5 2 click 11\n"                      // the default cannot be duplicated
      "dialog 32515 select 5 1 click 11\n"                      // A.TXT duplicated as Copia
      "dialog 32518 text 4 \"Copia\" click 1\n"
      "dialog 32515 select 5 2 click 10\n"                      // Copia renamed Nuova
      "dialog 32519 text 6 \"Nuova\" click 1\n"
      "dialog 32515 click 12\n"                                 // an empty file named Vuoto
      "dialog 32518 text 4 \"Vuoto\" click 1\n"
      "dialog 32515 select 5 4 click 1\n"));
  FileManagementData data;
  EXPECT_EQ(FileManagementDialog(data), 1);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), (std::vector<std::string>{"A.TXT", "Listino.txt"})) << "no default entry while it is current";
  // Listino has become current and left the list, while the default, no longer current, has come
  // back as the last row.
  EXPECT_EQ(seen[1], (std::vector<std::string>{"A.TXT", "INTL_Default_DB.txt"}));
  EXPECT_EQ(std::filesystem::path(TakeoffModel.databaseName.GetText()).filename(), "Listino.txt");
  EXPECT_EQ(Bytes(dataFolder + "/Nuova.txt"), "01\tWalls\t\t\t\r\n01.001\tBrick\tBrick\tm2\t1\r\n") << "empty lines dropped";
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "/Copia.txt"));
  EXPECT_EQ(Bytes(dataFolder + "/Vuoto.txt"), "Created By Mensurix\r\n");
  const auto last = DGHost::LastClosedDialog(32515);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(Rows(*last), (std::vector<std::string>{"A.TXT", "Nuova.txt", "Vuoto.txt", "INTL_Default_DB.txt"}));
  EXPECT_EQ(last->Item(4).text, "Listino.txt");
  EXPECT_FALSE(last->Item(10).enabled) << "the default entry cannot be renamed";
  EXPECT_TRUE(last->Item(9).enabled);
  // The one alert comes from trying to duplicate the default entry.
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "The filename cannot be the same as one of the basic files!");
  // The observer refers to the local seen, so it must not stay installed after this test returns.
  DGHost::SetStepObserver(nullptr);
}

TEST_F(FileManagementTest, FolderHelpers) {
  struct Case {
    const char* path;
    bool separator;
    const char* parent;
  };
  // The flag keeps the separator found in the path, slash or backslash. A bare file name then
  // gives "/", but an empty path stays empty.
  for (const Case& c : {Case{"a/b/c.txt", false, "a/b"}, Case{"a\\b\\c.txt", true, "a\\b\\"}, Case{"c.txt", false, ""},
                        Case{"c.txt", true, "/"}, Case{"", true, ""}})
    EXPECT_STREQ(ParentFolderText(c.path, c.separator).GetText(), c.parent) << c.path;
  // A change of case alone is allowed, even where the file system takes both names for the same
  // file. The next call relies on the new name.
  EXPECT_TRUE(RenameInFolder(dataFolder.c_str(), "Listino.txt", "LISTINO.txt"));
  EXPECT_FALSE(RenameInFolder(dataFolder.c_str(), "LISTINO.txt", "A.TXT")) << "nothing is replaced";
  EXPECT_FALSE(RenameInFolder(dataFolder.c_str(), "Missing.txt", "B.txt"));
  EXPECT_FALSE(RenameInFolder(dataFolder.c_str(), "A.TXT", "../A.TXT"));
  EXPECT_TRUE(std::filesystem::exists(dataFolder + "/A.TXT"));
}

}  // namespace
