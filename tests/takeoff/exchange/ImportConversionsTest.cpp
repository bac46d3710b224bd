// Imported price lists become own database files in the data folder: STR, ACCA, MASTRO2k and ArchiCAD
// records converted and compared byte for byte with golden files, the name dialog's switch that makes
// the new file current, and imports that fail leaving no file behind.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/dg/DGHost.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/exchange/FileManagementDialog.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

class ImportConversionsTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    UseAddOnFolders(dataFolder);
  }

  // The document saved through the import name dialog (scripted by the caller) as "<name>.txt".
  void Save(CPriceList& document, bool withImport = true) {
    bool cancelled = true;
    ASSERT_TRUE(document.SaveAsDatabase(cancelled, withImport));
    EXPECT_FALSE(cancelled);
  }
  std::string Saved(const std::string& name) const { return Bytes(dataFolder + "/" + name + ".txt"); }
  void ExpectGolden(const std::string& text, const std::string& golden) const {
    // SELVO_UPDATE_GOLDEN=1 writes the files anew, for a change of format made on purpose.
    if (std::getenv("SELVO_UPDATE_GOLDEN") != nullptr)
      std::ofstream(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/tests/takeoff/exchange/data/" + golden,
                    std::ios::binary)
          << text;
    EXPECT_EQ(text, Golden(golden)) << golden;
  }
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
      names.push_back(entry.path().filename().string());
    return names;
  }

  static std::string StrList() {
    return Str(Product("01", "Murature", "", {}) +
               Product("01.001", "Muratura in mattoni pieni", "Muro pieno", {"1,5", "2,5", "3,5"},
                       "unitaDiMisuraId=\"u1\"") +
               Product("01.002", "Acciaio per armature", "", {"10", "20,25"}, "unitaDiMisuraId=\"U2\"") +
               Product("01.003", "Ponteggio", "Ponteggio", {"5", "n.d.", "7"}));
  }

  std::string dataFolder;
};

TEST_F(ImportConversionsTest, StrImportTakesTheChosenColumn) {
  auto document = Load(StrList(), KindStr);
  Script("dialog 32527 select 3 2 click 1\n"
         "dialog 32530 click 5 text 4 \"Da STR\" click 1\n");
  bool cancelled = false;
  ASSERT_TRUE(document->ImportStr(cancelled));
  Save(*document);
  ExpectGolden(Saved("Da STR"), "import-str.txt");
  // The switch was cleared: the current database stays what it was.
  EXPECT_STRNE(TakeoffModel.databaseName.GetText(), (dataFolder + "/Da STR.txt").c_str());

  // Column 3 on a product with two prices gives 0.0; the ticked switch makes the new file current.
  auto third = Load(StrList(), KindStr);
  Script("dialog 32527 select 3 3 click 1\n"
         "dialog 32530 text 4 \"Terza\" click 1\n");
  ASSERT_TRUE(third->ImportStr(cancelled));
  Save(*third);
  const std::string text = Saved("Terza");
  EXPECT_NE(text.find("01.001\tMuratura in mattoni pieni\tMuro pieno\tm2\t3.5\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("01.002\tAcciaio per armature\tAcciaio per armature\tkg\t0\r\n"), std::string::npos) << text;
  EXPECT_STREQ(TakeoffModel.databaseName.GetText(), (dataFolder + "/Terza.txt").c_str());
}

TEST_F(ImportConversionsTest, AccaImportWritesNoChapter) {
  const std::string items =
      "<EPItem ID=\"1\"><Tariffa>A.1</Tariffa><DesEstesa>Scavo &amp; rinterro</DesEstesa><DesBreve>Scavo</DesBreve>"
      "<UnMisura>m3</UnMisura><Prezzo1>1</Prezzo1><Prezzo2>2,75</Prezzo2></EPItem>"
      "<EPItem ID=\"2\"><Tariffa>A.2</Tariffa><DesEstesa>Reinterro con materiale di risulta degli scavi</DesEstesa>"
      "<UnMisura>m3</UnMisura><Prezzo1>10</Prezzo1></EPItem>"
      // Left out by the line writers: no description, an invalid code.
      "<EPItem ID=\"3\"><Tariffa>A.3</Tariffa><Prezzo1>1</Prezzo1></EPItem>"
      "<EPItem ID=\"4\"><Tariffa>A..4</Tariffa><DesEstesa>Doppio punto</DesEstesa></EPItem>";
  auto document = Load(Acca("Copyright ACCA software S.p.A.", items), KindAcca);
  Script("dialog 32527 select 3 2 click 1\n"
         "dialog 32530 click 5 text 4 \"Da ACCA\" click 1\n");
  bool cancelled = false;
  ASSERT_TRUE(document->ImportAcca(cancelled));
  Save(*document);
  ExpectGolden(Saved("Da ACCA"), "import-acca.txt");
}

TEST_F(ImportConversionsTest, MastroParentsGiveTheirTextsToTheItemsUnderThem) {
  const std::string text =
      "<?xml version=\"1.0\"?><ROOT><ARCHIVE author=\"888 Software Products s.r.l.\"><EPU>"
      "<FOLDER><FolderCode>01</FolderCode><FolderDescription1>Intonaci</FolderDescription1>"
      "<ITEM_PARENT><ItemCode>01.02</ItemCode><ItemDescription1>Intonaco</ItemDescription1>"
      "<ItemDescription2>Int.</ItemDescription2></ITEM_PARENT>"
      "<ITEM><ItemCode>01.02.003</ItemCode><ItemDescription1>civile</ItemDescription1>"
      "<ItemDescription2>civ.</ItemDescription2><ItemUM>m2</ItemUM><ItemPrice>12,50</ItemPrice></ITEM>"
      "<ITEM><ItemCode>01.020</ItemCode><ItemDescription1>Rasatura</ItemDescription1>"
      "<ItemDescription2>Ras.</ItemDescription2><ItemUM>m2</ItemUM><ItemPrice>8</ItemPrice></ITEM>"
      "</FOLDER></EPU><CMPT><ITEM><ItemEPCode>01.02.003</ItemEPCode><ItemCode>\"1\"</ItemCode></ITEM></CMPT>"
      "</ARCHIVE></ROOT>";
  auto document = Load(text, KindMastro);
  ASSERT_TRUE(document->ImportMASTRO());
  EXPECT_EQ(document->mastroRecords.GetCount(), 0);
  EXPECT_EQ(document->mastroItemParents.GetCount(), 0);
  EXPECT_EQ(document->mastroFolders.GetCount(), 1);
  ASSERT_EQ(document->mastroItems.GetCount(), 3);
  EXPECT_STREQ(document->mastroItems[0].description1.GetText(), "Intonacocivile");
  EXPECT_STREQ(document->mastroItems[1].description1.GetText(), "Rasatura");
  Script("dialog 32530 click 5 text 4 \"Da MASTRO\" click 1\n");
  Save(*document);
  ExpectGolden(Saved("Da MASTRO"), "import-mastro.txt");
}

// The merge as a walk of every parent over every item, each matching parent's texts put in front in turn;
// answers the number of parents each item got.
std::vector<int> MergeByWalk(const ZR_List<CMASTROProduct>& parents, ZR_List<CMASTROProduct>& items) {
  std::vector<int> applied(static_cast<std::size_t>(items.GetCount()), 0);
  for (int32_t p = 0; p < parents.GetCount(); ++p) {
    const CMASTROProduct& parent = parents[p];
    const int32_t n = parent.code.GetLength();
    for (int32_t i = 0; i < items.GetCount(); ++i) {
      CMASTROProduct& item = items[i];
      if (n > 0 && item.code.GetLength() > n + 1 && std::strncmp(item.code.GetText(), parent.code.GetText(), n) == 0 &&
          item.code.GetText()[n] == '.') {
        item.description1 = parent.description1 + item.description1;
        item.description2 = parent.description2 + item.description2;
        ++applied[static_cast<std::size_t>(i)];
      }
    }
  }
  return applied;
}

// An archive of codes drawn from a few parts, so that parents share codes, nest, equal item codes, end
// in a dot or are empty, and items stand under none, one or many of them.
std::string GeneratedMastroArchive(int records) {
  static const char* const parts[] = {"01", "02", "1", "10", "", "A", "010"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  auto code = [&]() {
    std::string c = parts[next(7)];
    for (uint32_t k = next(4); k > 0; --k)
      c += std::string(".") + parts[next(7)];
    return c;
  };
  std::string text = "<?xml version=\"1.0\"?><ARCHIVE author=\"888 Software Products s.r.l.\"><EPU>";
  for (int r = 0; r < records; ++r) {
    const std::string n = std::to_string(r);
    switch (next(3)) {
      case 0:
        text += "<ITEM_PARENT><ItemCode>" + code() + "</ItemCode><ItemDescription1>" +
                (next(5) == 0 ? "" : "P" + n + " ") + "</ItemDescription1><ItemDescription2>p" + n +
                "</ItemDescription2></ITEM_PARENT>";
        break;
      case 1:
        text += "<FOLDER><FolderCode>" + code() + "</FolderCode><FolderDescription1>F" + n +
                "</FolderDescription1></FOLDER>";
        [[fallthrough]];
      default:
        text += "<ITEM><ItemCode>" + code() + "</ItemCode><ItemDescription1>I" + n +
                "</ItemDescription1><ItemDescription2>i" + n + "</ItemDescription2><ItemUM>m2</ItemUM><ItemPrice>" + n +
                "</ItemPrice></ITEM>";
    }
  }
  return text + "</EPU></ARCHIVE>";
}

TEST_F(ImportConversionsTest, MastroMergeMatchesTheWalkOfEveryParentOverEveryItem) {
  auto document = Load(GeneratedMastroArchive(1500), KindMastro);
  document->mastroRecords.Clear();
  document->ReadMastroRecords(document->xmlRoot);
  document->SortMASTRORecords();
  // A parent and an item without text: concatenation with them gives no text, whichever side it is on.
  CMASTROProduct parent;
  parent.isItemParent = true;
  parent.code = "02.1";
  parent.description2 = ZR_String();
  document->mastroItemParents.Insert(parent, -1);
  CMASTROProduct item;
  item.code = "02.1.A";
  item.description1 = ZR_String();
  document->mastroItems.Insert(item, -1);
  ASSERT_GT(document->mastroItemParents.GetCount(), 300);
  ASSERT_GT(document->mastroItems.GetCount(), 600);

  ZR_List<CMASTROProduct> expected = document->mastroItems;
  const std::vector<int> applied = MergeByWalk(document->mastroItemParents, expected);
  document->MergeMASTROParents();

  EXPECT_EQ(document->mastroItemParents.GetCount(), 0);
  ASSERT_EQ(document->mastroItems.GetCount(), expected.GetCount());
  int32_t merged = 0, withoutText = 0;
  for (int32_t i = 0; i < expected.GetCount(); ++i) {
    const CMASTROProduct& got = document->mastroItems[i];
    const CMASTROProduct& want = expected[i];
    SCOPED_TRACE(std::string("item ") + std::to_string(i) + " " + want.code.GetText());
    EXPECT_STREQ(got.code.GetText(), want.code.GetText());
    EXPECT_STREQ(got.description1.GetText(), want.description1.GetText());
    EXPECT_EQ(got.description1.GetLength(), want.description1.GetLength());
    EXPECT_STREQ(got.description2.GetText(), want.description2.GetText());
    EXPECT_EQ(got.description2.GetLength(), want.description2.GetLength());
    EXPECT_STREQ(got.unit.GetText(), want.unit.GetText());
    EXPECT_STREQ(got.price.GetText(), want.price.GetText());
    merged += applied[static_cast<std::size_t>(i)] >= 2 ? 1 : 0;
    withoutText += want.description1.GetLength() < 0 || want.description2.GetLength() < 0 ? 1 : 0;
  }
  // The file holds what the merge is about: many items under several parents, and texts gone missing.
  EXPECT_GT(merged, 100);
  EXPECT_GT(withoutText, 1);
}

TEST_F(ImportConversionsTest, ArchiCadRecordsBecomeComponentsUnderTheirChapters) {
  CPriceList document(KindArchiCadComponents);
  document.acdbChapters.Insert(CACDBChapter{"03", "Strutture"}, -1);
  document.acdbUnits.Insert(CACDBUnit{"1", "ml"}, -1);
  document.acdbComponents.Insert(CACDBComp{"082", "03", "Trave in legno lamellare", "1"}, -1);
  document.acdbComponents.Insert(CACDBComp{"083", "03", "Pilastro in calcestruzzo armato gettato in opera", "9"}, -1);
  document.acdbComponents.Insert(CACDBComp{"084", "03", "Solaio", "01"}, -1);
  Script("dialog 32518 text 4 \"ArchiCAD\" click 1\n");
  Save(document, false);
  ExpectGolden(Saved("ArchiCAD"), "import-acdb.txt");
}

// An outside tab-separated list whose records take two lines, laid out in dialog 32523 from the
// file-management dialog: the header line skipped, a chapter whose second line is blank, quoted texts and
// decimal commas.
TEST_F(ImportConversionsTest, ExternalListOfTwoLineRecordsThroughTheLayoutDialog) {
  const std::string file = Write("esterno.txt",
                                 "Codice\tDescrizione\r\n"
                                 "02\tCoperture\r\n\t\t\r\n"
                                 "02.001\tManto in coppi\r\nm2\t38,5\r\n"
                                 "02.002\t\"Gronda in rame\"\r\nml\t54\r\n");
  Script("dialog 32515 click 14\nfile \"" + file + "\"\n"
         "dialog 32523 set 200 1 click 21 click 22 set 131 2 set 132 3 set 136 5 set 137 6 click 1\n"
         "dialog 32518 text 4 \"Esterno\" click 1\n"
         "dialog 32515 click 1\n");
  FileManagementData data;
  FileManagementDialog(data);
  EXPECT_EQ(DGHost::Alerts().size(), 0u);
  ExpectGolden(Saved("Esterno"), "import-external.txt");
}

TEST_F(ImportConversionsTest, FailedSavesLeaveNoFile) {
  // A new empty file is its origin line alone.
  CPriceList empty(KindOwnFile);
  Script("dialog 32518 text 4 \"Vuoto\" click 1\n");
  Save(empty, false);
  EXPECT_EQ(Saved("Vuoto"), "Created By Mensurix\r\n");
  std::filesystem::remove(dataFolder + "/Vuoto.txt");

  auto document = Load(StrList(), KindStr);
  Script("dialog 32527 click 1\ndialog 32530 text 4 \"Annullato\" click 2\n");
  bool cancelled = false;
  ASSERT_TRUE(document->ImportStr(cancelled));
  EXPECT_FALSE(document->SaveAsDatabase(cancelled, true));
  EXPECT_TRUE(cancelled);

  // A write that fails half-way: false, not cancelled, and neither the file nor a piece of it remains.
  const std::string before = TakeoffModel.databaseName.GetText();
  Script("dialog 32530 text 4 \"Guasto\" click 1\n");
  {
    IOTesting::Failure failure(IOTesting::Operation::Write, IO::ErrIO);
    EXPECT_FALSE(document->SaveAsDatabase(cancelled, true));
  }
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(DataFiles(), std::vector<std::string>{});
  EXPECT_EQ(TakeoffModel.databaseName.GetText(), before);
}

TEST_F(ImportConversionsTest, OutsideItalianTheOutsideKindsConvertNothing) {
  auto document = Load(StrList(), KindStr);
  bool cancelled = false;
  Script("dialog 32527 click 1\n");
  ASSERT_TRUE(document->ImportStr(cancelled));
  ZR_LanguageOffset = ZR_EnglishOffset;
  document->lines.Insert(ZR_String("kept\r\n"), -1);
  document->ConvertSTR();
  document->ConvertACCA();
  document->ConvertMASTRO();
  ASSERT_EQ(document->lines.GetCount(), 1);
  EXPECT_STREQ(document->lines[0].GetText(), "kept\r\n");
  EXPECT_FALSE(document->ImportMASTRO());
}

}  // namespace
