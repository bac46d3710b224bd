// The current database: the defaults from the add-on's own library, files of the data folder, the
// project's reference to its database, the chapter flags and the error alert.
#include <filesystem>
#include <vector>

#include "host/api/APIErrors.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/glue/AddonResources.h"
#include "host/io/FileSystem.h"
#include "host/io/IOErrors.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

// Each test puts files into the data folder or a reference block into the project, lets the global
// TakeoffModel open, restore or save a database, and checks the model, the file bytes or the
// host's journal. The model, the settings and the home folder outlive a single test, so SetUp
// resets the first two and removes the data folder. The built-in library is installed before any
// default database is opened, because the defaults come from it. Helpers read and write the
// project's block directly, so the stored bytes are tested apart from the code that interprets
// them.
class CurrentDatabaseTest : public PriceListFixture {
protected:
  void SetUp() override {
    PriceListFixture::SetUp();
    TakeoffModel = TakeoffData();
    TakeoffSettings = CTakeoffSettings();
    home = IO::FileSystem::GetHome().ToNative();
    std::string error;
    ASSERT_TRUE(HostCore::InstallBuiltInLibrary(Glue::OwnResourceModule(), home + "/addons/Mensurix Library", error))
        << error;
    dataFolder = GetDataFolder().GetText();
    std::filesystem::remove_all(dataFolder);  // the home outlives a test
  }
  void TearDown() override {
    TakeoffModel = TakeoffData();
    PriceListFixture::TearDown();
  }

  // Creates the folder first, since SetUp removed it. The temporary stream closes at the end of
  // its statement, so the file is complete before its path is returned; binary mode keeps the \r\n
  // line ends exact.
  std::string InData(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dataFolder);
    std::ofstream(dataFolder + "/" + name, std::ios::binary) << bytes;
    return dataFolder + "/" + name;
  }
  static std::string Name() { return TakeoffModel.databaseName.GetText(); }
  static void Open(const std::string& name) {
    const ZR_String text(name.c_str());
    TakeoffModel.OpenDatabase(&text, nullptr);
  }
  // The add-on's data block as the project keeps it.
  static std::string StoredBlock(int32_t* version = nullptr, int16_t* sign = nullptr) {
    API_ModulData data{};
    if (HostRequest293("", &data) != NoError)
      return "<none>";
    // The bytes are copied by handle size, so embedded and closing zeros survive, and the copy is
    // made before the handle is freed.
    std::string bytes(*data.dataHdl, BMGetHandleSize(data.dataHdl));
    if (version != nullptr)
      *version = data.dataVersion;
    if (sign != nullptr)
      *sign = data.platformSign;
    BMKillHandle(&data.dataHdl);
    return bytes;
  }
  static void StoreBlock(const std::string& text) {
    // One cleared byte more than the text gives the block its closing zero; version 1 and sign
    // 0x5757 match what StoredReference expects of the real writer.
    API_ModulData data{1, 0x5757, BMAllocateHandle(static_cast<GSSize>(text.size() + 1), ALLCLEAR, 0)};
    std::memcpy(*data.dataHdl, text.data(), text.size());
    ASSERT_EQ(HostRequest291("", &data), NoError);
    BMKillHandle(&data.dataHdl);
  }

  std::string home;
  std::string dataFolder;
};

// The smallest useful list: the header line, one chapter with its last three columns empty, and
// one component with code, description, brief, unit and price.
const char* kListino = "Created By Mensurix\r\n01\tWalls\t\t\t\r\n01.001\tBrick wall\tBrick\tm2\t10\r\n";

TEST_F(CurrentDatabaseTest, TheLanguagesDefaultComesFromTheAddOnsLibrary) {
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  EXPECT_EQ(std::filesystem::path(Name()).filename(), "INTL_Default_DB.txt");
  EXPECT_EQ(TakeoffModel.chapters.GetCount(), 15);
  EXPECT_EQ(TakeoffModel.components.GetCount(), 102);
  EXPECT_GT(TakeoffModel.tree.GetCount(), 0);
  for (int32_t i = 0; i < TakeoffModel.components.GetCount(); ++i)
    EXPECT_EQ(TakeoffModel.components[i].price, 0.0);

  ZR_LanguageOffset = 3;  // German replaces the current default by its own
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  EXPECT_EQ(std::filesystem::path(Name()).filename(), "GER_Default_DB.txt");
  EXPECT_EQ(TakeoffModel.chapters.GetCount(), 6);
  EXPECT_EQ(TakeoffModel.components.GetCount(), 20);
}

TEST_F(CurrentDatabaseTest, DefaultDatabaseSizes) {
  struct Case {
    int16_t offset;
    int32_t chapters;
    int32_t records;
  };
  // The last number counts chapters and components together: offset 1 has 15 + 102 = 117, offset 3
  // has 6 + 20 = 26. A fresh model per case keeps one language's database out of the next.
  for (const Case& c : {Case{0, 16, 171}, Case{1, 15, 117}, Case{2, 31, 147}, Case{3, 6, 26}, Case{4, 16, 95}}) {
    ZR_LanguageOffset = c.offset;
    TakeoffModel = TakeoffData();
    TakeoffModel.OpenDatabase(nullptr, nullptr);
    EXPECT_EQ(TakeoffModel.chapters.GetCount(), c.chapters) << c.offset;
    EXPECT_EQ(TakeoffModel.chapters.GetCount() + TakeoffModel.components.GetCount(), c.records) << c.offset;
    EXPECT_TRUE(IsDefaultDatabasePath(TakeoffModel.databaseName));
  }
}

TEST_F(CurrentDatabaseTest, MissingDefaultItemEmptiesTheModel) {
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  // The model must hold something first, or the zero counts below would prove nothing about
  // emptying it.
  ASSERT_GT(TakeoffModel.components.GetCount(), 0);
  ZR_LanguageOffset = 2;
  HostCore::SetLibraryPartMissing(HostCore::FindLibraryPart("FRA_Default_DB"), true);
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  EXPECT_EQ(Name(), "");
  EXPECT_EQ(TakeoffModel.components.GetCount(), 0);
  EXPECT_EQ(TakeoffModel.chapters.GetCount(), 0);
  EXPECT_EQ(TakeoffModel.tree.GetCount(), 0);
}

TEST_F(CurrentDatabaseTest, TheSameFileInOtherCaseLoadsOnce) {
  const std::string path = InData("Listino.txt", kListino);
  Open(path);
  ASSERT_EQ(TakeoffModel.components.GetCount(), 1);
  TakeoffModel.components.Clear();  // a second load would bring it back
  std::string upper = dataFolder + "/LISTINO.TXT";
  Open(upper);
  EXPECT_EQ(TakeoffModel.components.GetCount(), 0);
  // The name keeps its first spelling, as the second call changed nothing.
  EXPECT_EQ(Name(), path);
}

TEST_F(CurrentDatabaseTest, ErrorAlerts) {
  // Codes 0 and 23 stay silent. They are tried before 9 because the journal is searched as a whole
  // and would still hold the alert of 9.
  TakeoffShowError(0, -1);
  TakeoffShowError(23, -1);
  EXPECT_FALSE(HostCore::JournalContains("alert"));
  TakeoffShowError(9, -1);
  EXPECT_TRUE(HostCore::JournalContains("alert -1 \"Error\" \"Unable to read information from file!\""));
}

TEST_F(CurrentDatabaseTest, StoredReference) {
  Open(InData("Listino.txt", kListino));
  TakeoffModel.StoreProjectReference("");
  int32_t version = 0;
  int16_t sign = 0;
  // The length is given because a plain literal would end at the zero: 15 for the project mark, 10
  // for the database mark, 11 for the file name and 1 for the zero make 37.
  EXPECT_EQ(StoredBlock(&version, &sign), std::string("Mensur_PROJECT:Mensur_DB:Listino.txt\0", 37));
  EXPECT_EQ(version, 1);
  EXPECT_EQ(sign, 0x5757);

  TakeoffModel.OpenDatabase(nullptr, nullptr);
  const ZR_String none("");
  // After an empty name the file part is stored empty, while the project text still goes between
  // the marks: 15 + 6 + 10 + 1 = 32.
  TakeoffModel.OpenDatabase(&none, nullptr);
  TakeoffModel.StoreProjectReference("Site A");
  EXPECT_EQ(StoredBlock(), std::string("Mensur_PROJECT:Site AMensur_DB:\0", 32));
}

// The file part of a stored reference names a file of the data folder whatever its extension; a name
// with folders in it (a project from someone else) is kept inside the data folder.
TEST_F(CurrentDatabaseTest, RestoredReferenceOpensTheDataFolderFile) {
  InData("Listino.txt", kListino);
  InData("a.txt", kListino);
  InData("passwd.txt", kListino);
  struct Case {
    const char* block;
    const char* file;  // "" the language's default
    const char* projectText;
  };
  // The last "Mensur_DB:" splits the block, so a project text may contain the mark itself. Folders
  // are dropped at either kind of slash, the name is cut at its first dot and .txt is added:
  // "a.b.c" opens a.txt. The named files exist beforehand, as a missing one would bring up the
  // selection dialog.
  const std::vector<Case> cases = {
      {"Mensur_PROJECT:Mensur_DB:Listino.txt", "Listino.txt", ""},
      {"Mensur_PROJECT:Mensur_DB:Listino.xls", "Listino.txt", ""},
      {"Mensur_PROJECT:Mensur_DB:Listino", "Listino.txt", ""},
      {"Mensur_PROJECT:Mensur_DB:a.b.c", "a.txt", ""},
      {"Mensur_PROJECT:Mensur_DB:", "", ""},
      {"Mensur_PROJECT:Works Mensur_DB:Listino.txt", "Listino.txt", "Works "},
      {"Mensur_PROJECT:Note Mensur_DB: here Mensur_DB:Listino.txt", "Listino.txt", "Note Mensur_DB: here "},
      {"Mensur_PROJECT:Mensur_DB:../../etc/passwd", "passwd.txt", ""},
      {"Mensur_PROJECT:Mensur_DB:..\\..\\a.txt", "a.txt", ""},
      {"no reference at all", "", ""},
  };
  for (const Case& c : cases) {
    // Several cases in a row name Listino.txt, and a file already open is not loaded again; the
    // reset makes each case start without a database.
    TakeoffModel = TakeoffData();
    StoreBlock(c.block);
    // True means that the project has a block, even one without a usable reference, which then
    // opens the default.
    EXPECT_TRUE(TakeoffModel.RestoreProjectReference()) << c.block;
    if (*c.file == '\0') {
      EXPECT_EQ(std::filesystem::path(Name()).filename(), "INTL_Default_DB.txt") << c.block;
    }
    else
      EXPECT_EQ(Name(), dataFolder + "/" + c.file) << c.block;
    EXPECT_STREQ(TakeoffSettings.projectDescription.GetText(), c.projectText) << c.block;
  }
  // Storing null leaves the project without a block: the restore now returns false but still opens
  // the language's default.
  HostRequest291("", nullptr);
  EXPECT_FALSE(TakeoffModel.RestoreProjectReference());
  EXPECT_EQ(std::filesystem::path(Name()).filename(), "INTL_Default_DB.txt");
}

// Writing that fails says so and leaves the old file as it was.
TEST_F(CurrentDatabaseTest, FailedWriteIsReported) {
  const std::string path = InData("Listino.txt", kListino);
  Open(path);
  TakeoffModel.chapters[0].description = "Changed";
  {
    // The failure lasts until the end of this scope, so the second save below goes through. It
    // writes "Changed" because the failed save left the edited description in the model.
    IOTesting::Failure failure(IOTesting::Operation::Write, IO::ErrIO);
    EXPECT_FALSE(TakeoffModel.LoadSaveDatabase(1, nullptr));
  }
  EXPECT_TRUE(HostCore::JournalContains("Unable to update information in file!"));
  EXPECT_EQ(Bytes(path), kListino);
  EXPECT_TRUE(TakeoffModel.LoadSaveDatabase(1, nullptr));
  EXPECT_NE(Bytes(path).find("Changed"), std::string::npos);
}

// A chapter holds the components whose code parts continue its own: 002 does not hold 0021.
TEST_F(CurrentDatabaseTest, ChapterFlagsCompareCodeParts) {
  struct Case {
    const char* chapter;
    std::vector<const char*> components;
    bool empty;
    bool exactCode;
  };
  // "empty" says that no component lies below the chapter, "exactCode" that a component has the
  // chapter's very code. A component 002 therefore sets both for chapter 002, and 002.0011 is not
  // below 002.001 although the text begins alike.
  const std::vector<Case> cases = {
      {"002", {"0021"}, true, false},
      {"002", {"002.001"}, false, false},
      {"002", {"002"}, true, true},
      {"002.001", {"002.0011", "002.002.001"}, true, false},
      {"002", {}, true, false},
  };
  for (const Case& c : cases) {
    TakeoffModel = TakeoffData();
    TakeoffModel.chapters.Insert(CFather(c.chapter, "Chapter"), -1);
    for (const char* code : c.components)
      TakeoffModel.components.Insert(Comp(code, "Item", "Item", "m", 1.0), -1);
    TakeoffModel.UpdateChapterFlags(0);
    EXPECT_EQ(TakeoffModel.chapters[0].empty, c.empty) << c.chapter << " " << c.components.size();
    EXPECT_EQ(TakeoffModel.chapters[0].exactCode, c.exactCode) << c.chapter;
    const int32_t before = TakeoffModel.components.GetCount();
    TakeoffModel.AddChapterPlaceholder(0);
    // A placeholder is added only to a chapter with neither components below it nor one of its own
    // code: one for {"0021"}, none for {"002.001"} or {"002"}.
    EXPECT_EQ(TakeoffModel.components.GetCount() - before, c.empty && !c.exactCode ? 1 : 0) << c.chapter;
  }
}

// A project whose database is gone: the dialog lists the data folder's files; the user takes one, or
// creates the missing file empty. OK is hidden, so the dialog is left only through those two.
TEST_F(CurrentDatabaseTest, MissingDatabaseDialog) {
  InData("Altro.txt", kListino);
  InData("Mensur_links.txt", "");
  struct Case {
    const char* script;
    const char* opened;
    const char* content;  // of Progetto.txt afterwards, "<none>" when it is not there
  };
  const std::vector<Case> cases = {
      {"dialog 32520 select 10 1 click 3\n", "Altro.txt", "<none>"},
      {"dialog 32520 click 2\n", "Progetto.txt", "Created By Mensurix\r\n"},
  };
  for (const Case& c : cases) {
    // The file has to be missing when the reference is restored, or no dialog opens; removing a
    // file that is not there is no error.
    std::filesystem::remove(dataFolder + "/Progetto.txt");
    TakeoffModel = TakeoffData();
    StoreBlock("Mensur_PROJECT:Mensur_DB:Progetto.txt");
    HostCore::SetScript(HostCore::ParseScript(c.script));
    EXPECT_TRUE(TakeoffModel.RestoreProjectReference());
    EXPECT_EQ(Name(), dataFolder + "/" + c.opened) << c.script;
    const std::string progetto = dataFolder + "/Progetto.txt";
    EXPECT_EQ(std::filesystem::exists(progetto) ? Bytes(progetto) : "<none>", c.content) << c.script;
  }
  // This is the dialog of the last case, which opened before Progetto.txt was created, so
  // Altro.txt is the only row.
  const auto shown = DGHost::LastClosedDialog(32520);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "File selection...");
  EXPECT_EQ(shown->Item(7).text, "Progetto.txt");
  ASSERT_EQ(shown->Item(10).list.rows.size(), 1u) << "Mensur_ files are not databases";
  EXPECT_EQ(shown->Item(10).list.rows[0][0], "Altro.txt");
  EXPECT_FALSE(shown->Item(1).visible);

  // Selecting nothing keeps "Use selected" disabled, and the hidden OK cannot be clicked.
  std::filesystem::remove(dataFolder + "/Progetto.txt");
  StoreBlock("Mensur_PROJECT:Mensur_DB:Progetto.txt");
  HostCore::SetScript(HostCore::ParseScript("dialog 32520 click 1\n"));
  // The click on the hidden item stops the script with an exception that passes out through the
  // restore call, which shows that the dialog did not close.
  EXPECT_THROW(TakeoffModel.RestoreProjectReference(), HostCore::ScriptStop);
}

}  // namespace
