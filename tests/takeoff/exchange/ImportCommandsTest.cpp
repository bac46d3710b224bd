// The import commands driven by the scripted user: the palette command for STR, ACCA and MASTRO2k files
// and the ArchiCAD database import of the file-management dialog, with the files they choose, their one
// error message and the imports that end without writing anything.
#include <filesystem>
#include <vector>

#include "host/dg/DGHost.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/exchange/FileManagementDialog.h"
#include "takeoff/exchange/ImportCommands.h"
#include "takeoff/TakeoffEntry.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

constexpr const char* kReadError = "Impossibile leggere le informazioni dal file!";

class ImportCommandsTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    UseAddOnFolders(dataFolder);
  }
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
      names.push_back(entry.path().filename().string());
    return names;
  }
  std::vector<std::string> AlertTexts() const {
    std::vector<std::string> texts;
    for (const auto& alert : DGHost::Alerts())
      texts.push_back(alert.largeText);
    return texts;
  }
  static std::string Mastro() {
    return "<?xml version=\"1.0\"?><ARCHIVE author=\"888 Software Products s.r.l.\"><FOLDER><FolderCode>01</FolderCode>"
           "<FolderDescription1>Intonaci</FolderDescription1></FOLDER><ITEM><ItemCode>01.001</ItemCode>"
           "<ItemDescription1>Rasatura</ItemDescription1><ItemUM>m2</ItemUM><ItemPrice>8</ItemPrice></ITEM></ARCHIVE>";
  }
  std::string dataFolder;
};

TEST_F(ImportCommandsTest, PaletteImportOfOutsideFiles) {
  const std::string mastro = Write("Listino.MMX", Mastro());
  Script("file \"" + mastro + "\" filter 3\ndialog 32530 click 5 text 4 \"Da MASTRO\" click 1\n");
  TakeoffPaletteDispatch(8);
  EXPECT_EQ(Bytes(dataFolder + "/Da MASTRO.txt"),
            "Imported By MASTRO2k\r\n01\tIntonaci\t\t\t\r\n01.001\tRasatura\tRasatura\tm2\t8\r\n");
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  std::filesystem::remove(dataFolder + "/Da MASTRO.txt");

  struct Case {
    const char* label;
    std::string script;
    std::vector<std::string> alerts;
  };
  const std::string str = Write("data.XPWE", Str(Product("01.1", "Muro", "", {"4"})));
  const std::string broken = Write("rotto.xml", "<Documento xmlns=\"six.xsd\"></prezzario></Documento>");
  const std::vector<Case> cases = {
      // A file whose extension is not the chosen type's is taken as a cancel.
      {"ExtensionOfAnotherType", "file \"" + str + "\" filter 1\n", {}},
      {"ChooserCancelled", "file cancel\n", {}},
      {"Unreadable", "file \"" + broken + "\" filter 1\n", {kReadError}},
      {"NotOfTheFormat", "file \"" + mastro + "\" filter 2\n", {}},  // .MMX under the ACCA type
      {"WrongContent", "file \"" + Write("altro.mmx", "<ARCHIVE/>") + "\" filter 3\n", {kReadError}},
      // The own XML for FileMaker is written only: as an STR file it is not recognised.
      {"OwnXml", "file \"" + Write("computo.xml", "<?xml version=\"1.0\"?><MVDATABASE><MVITEM><MVCODE>01.001</MVCODE>"
                                                     "</MVITEM></MVDATABASE>") + "\" filter 1\n", {kReadError}},
      {"NameCancelled", "file \"" + mastro + "\" filter 3\ndialog 32530 text 4 \"X\" click 2\n", {}},
  };
  for (const Case& c : cases) {
    DGHost::Reset();
    Script(c.script);
    ImportOutsideDatabase();
    EXPECT_EQ(AlertTexts(), c.alerts) << c.label;
    EXPECT_EQ(DataFiles(), std::vector<std::string>{}) << c.label;
  }

  // A file that cannot be written is reported, and nothing of it is left.
  Script("file \"" + mastro + "\" filter 3\ndialog 32530 text 4 \"Guasto\" click 1\n");
  {
    IOTesting::Failure failure(IOTesting::Operation::Write, IO::ErrIO);
    ImportOutsideDatabase();
  }
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{kReadError});
  EXPECT_EQ(DataFiles(), std::vector<std::string>{});

  // In English button 8 does nothing at all: no chooser is asked for (the script is empty).
  DGHost::Reset();
  ZR_LanguageOffset = ZR_EnglishOffset;
  TakeoffPaletteDispatch(8);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  EXPECT_EQ(DataFiles(), std::vector<std::string>{});
}

TEST_F(ImportCommandsTest, ArchiCadDatabaseThroughTheFileDialog) {
  ZR_LanguageOffset = ZR_EnglishOffset;
  const std::string chapters = Write("capitoli.txt", "03\tStrutture\r\n");
  const std::string units = Write("unita.TXT", "1\tml\r\n");
  const std::string good = Write("comp.txt", "082\t03\tTrave\t-\t1\r\n083\t03\tPilastro\t-\t7\r\n");
  const std::string shortLine = Write("corti.txt", "082\t03\tTrave\t-\t1\r\n083\t03\tPilastro\t7\r\n");
  Script("dialog 32515 click 13\nfile \"" + chapters + "\"\nfile \"" + units + "\"\nfile \"" + good +
         "\"\ndialog 32518 text 4 \"ArchiCAD\" click 1\ndialog 32515 click 1\n");
  FileManagementData data;
  FileManagementDialog(data);
  EXPECT_EQ(Bytes(dataFolder + "/ArchiCAD.txt"),
            "Created By Mensurix\r\n03\tStrutture\t\t\t\r\n03.082\tTrave\tTrave\tml\t0\r\n03.083\tPilastro\tPilastro\t\t0\r\n");
  std::filesystem::remove(dataFolder + "/ArchiCAD.txt");

  struct Case {
    const char* label;
    std::string script;
    std::vector<std::string> alerts;
  };
  // A components line of four fields fails the whole import with error 9.
  for (const Case& c : {Case{"ShortComponentsLine", "file \"" + chapters + "\"\nfile \"" + units + "\"\nfile \"" + shortLine + "\"\n",
                             {"Unable to read information from file!"}},
                        Case{"UnitsCancelled", "file \"" + chapters + "\"\nfile cancel\n", {}},
                        Case{"NotText", "file \"" + Write("capitoli.csv", "03\tStrutture\r\n") + "\"\n", {}}}) {
    DGHost::Reset();
    Script(c.script);
    EXPECT_FALSE(ImportArchiCADDatabase()) << c.label;
    EXPECT_EQ(AlertTexts(), c.alerts) << c.label;
    EXPECT_EQ(DataFiles(), std::vector<std::string>{}) << c.label;
  }
}

}  // namespace
