// What an import writes into an own database file reads back whole: texts holding the file's own
// separators stay one record, units keep every character, quotes at the ends of texts stay; a record
// the file or the links cannot hold refuses the whole import, naming it.
#include <filesystem>
#include <string>
#include <vector>

#include "host/dg/DGHost.h"
#include "takeoff/exchange/FileManagementDialog.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

class ImportRoundTripTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    UseAddOnFolders(dataFolder);
  }
  std::string SavedPath(const std::string& name) const { return dataFolder + "/" + name + ".txt"; }
  void Save(CPriceList& document, const std::string& name) {
    Script("dialog 32530 text 4 \"" + name + "\" click 1\n");
    bool cancelled = true;
    ASSERT_TRUE(document.SaveAsDatabase(cancelled, true)) << name;
    EXPECT_FALSE(cancelled);
  }
  // The saved file read back as the current database is read.
  struct ReadBack {
    TakeoffData model;
  };
  static void Read(const std::string& path, TakeoffData& model) {
    CPriceList document(ZR_String(path.c_str()), KindOwnFile);
    document.targetComponents = &model.components;
    document.targetChapters = &model.chapters;
    ASSERT_TRUE(document.ReadLines(-1, false));
    int32_t first = 0;
    document.ParseLines(first);
  }
  // Every line after the origin line holds exactly the five fields of the format.
  static void ExpectFiveFieldsPerLine(const std::string& text, const std::string& label) {
    std::size_t start = text.find("\r\n") + 2;
    for (std::size_t end = text.find("\r\n", start); end != std::string::npos; end = text.find("\r\n", start)) {
      const std::string line = text.substr(start, end - start);
      EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << label << ": " << line;
      EXPECT_EQ(line.find_first_of("\r\n\v\f"), std::string::npos) << label << ": " << line;
      start = end + 2;
    }
  }
  std::string dataFolder;
};

TEST_F(ImportRoundTripTest, SeparatorsInsideTextsAreWrittenAsBlanks) {
  struct Case {
    const char* label;
    int32_t kind;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"Str", KindStr,
       Str(Product("01", "Murature\tportanti", "", {}) +
           Product("01.001", "Muro\tpieno\vin mattoni", "Muro\tpieno", {"1,5"}, "unitaDiMisuraId=\"u1\""))},
      {"Acca", KindAcca,
       Acca("Copyright ACCA software S.p.A.",
            "<EPItem><Tariffa>01.001</Tariffa><DesEstesa>Muro\tpieno\vin mattoni</DesEstesa>"
            "<DesBreve>Muro\tpieno</DesBreve><UnMisura>m\t2</UnMisura><Prezzo1>1,5</Prezzo1></EPItem>")},
      {"Mastro", KindMastro,
       "<?xml version=\"1.0\"?><ARCHIVE author=\"888 Software Products s.r.l.\"><FOLDER><FolderCode>01</FolderCode>"
       "<FolderDescription1>Murature\tportanti</FolderDescription1></FOLDER><ITEM><ItemCode>01.001</ItemCode>"
       "<ItemDescription1>Muro\tpieno\vin mattoni</ItemDescription1><ItemDescription2>Muro\tpieno</ItemDescription2>"
       "<ItemUM>m\t2</ItemUM><ItemPrice>1,5</ItemPrice></ITEM></ARCHIVE>"},
  };
  for (const Case& c : cases) {
    auto document = Load(c.bytes, c.kind);
    bool cancelled = false;
    bool imported = false;
    switch (c.kind) {
      case KindStr: imported = document->ImportStr(cancelled); break;
      case KindAcca: imported = document->ImportAcca(cancelled); break;
      default: imported = document->ImportMASTRO(); break;
    }
    ASSERT_TRUE(imported) << c.label;
    Save(*document, c.label);
    ExpectFiveFieldsPerLine(Bytes(SavedPath(c.label)), c.label);
    TakeoffData model;
    Read(SavedPath(c.label), model);
    ASSERT_EQ(model.components.GetCount(), 1) << c.label;
    const Comp& read = model.components[0];
    EXPECT_STREQ(read.code.GetText(), "01.001") << c.label;
    // The vertical tab ends a description line, as it always has.
    EXPECT_STREQ(read.description.GetText(), "Muro pieno\r\nin mattoni") << c.label;
    EXPECT_DOUBLE_EQ(read.price, 1.5) << c.label;
    if (c.kind != KindStr) {
      EXPECT_STREQ(read.brief.GetText(), "Muro pieno") << c.label;
      EXPECT_STREQ(read.unit.GetText(), "m 2") << c.label;
    }
  }

  // An outside tab-separated list: its cells hold no TAB, but a vertical tab or form feed in a one-line
  // field would start a line of its own in the file.
  const std::string file = Write("esterno.txt", "02.001\tManto\fin coppi\tManto\vcoppi\tm\v2\t38,5\r\n");
  Script("dialog 32515 click 14\nfile \"" + file + "\"\n"
         "dialog 32523 click 21 set 131 2 set 132 3 set 133 4 set 134 5 set 135 6 click 1\n"
         "dialog 32518 text 4 \"Esterno\" click 1\n"
         "dialog 32515 click 1\n");
  FileManagementData data;
  FileManagementDialog(data);
  EXPECT_EQ(DGHost::Alerts().size(), 0u);
  ExpectFiveFieldsPerLine(Bytes(SavedPath("Esterno")), "External");
  TakeoffData model;
  Read(SavedPath("Esterno"), model);
  ASSERT_EQ(model.components.GetCount(), 1);
  EXPECT_STREQ(model.components[0].brief.GetText(), "Manto coppi");
  EXPECT_STREQ(model.components[0].unit.GetText(), "m 2");
}

TEST_F(ImportRoundTripTest, UnitsAndQuotedTextsReadBackAsImported) {
  struct Item {
    const char* code;
    const char* description;
    const char* brief;
    const char* unit;
  };
  const Item items[] = {
      {"01.001", "&quot;Rasatura&quot; a gesso", "&quot;Ras.", "cadauno"},
      {"01.002", "Intonaco detto &quot;civile&quot;", "civ.&quot;", "a corpo"},
      {"01.003", "&quot;&quot;", "&quot;", "cad/30g"},
      {"01.004", "&quot;Stucco&quot;", "&quot;1234567890123456789012345678&quot;", "&quot;m2&quot;"},
  };
  std::string xml;
  for (const Item& item : items)
    xml += std::string("<EPItem><Tariffa>") + item.code + "</Tariffa><DesEstesa>" + item.description +
           "</DesEstesa><DesBreve>" + item.brief + "</DesBreve><UnMisura>" + item.unit +
           "</UnMisura><Prezzo1>2</Prezzo1></EPItem>";
  auto document = Load(Acca("Copyright ACCA software S.p.A.", xml), KindAcca);
  bool cancelled = false;
  ASSERT_TRUE(document->ImportAcca(cancelled));
  ASSERT_EQ(document->accaItems.GetCount(), 4);
  Save(*document, "Virgolette");
  TakeoffData model;
  Read(SavedPath("Virgolette"), model);
  ASSERT_EQ(model.components.GetCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const CACCAComp& imported = document->accaItems[i];
    const Comp& read = model.components[i];
    EXPECT_STREQ(read.description.GetText(), imported.description.GetText()) << i;
    EXPECT_STREQ(read.brief.GetText(), imported.brief.GetText()) << i;
    EXPECT_STREQ(read.unit.GetText(), imported.unit.GetText()) << i;
  }
  EXPECT_STREQ(model.components[0].unit.GetText(), "cadauno");
  EXPECT_STREQ(model.components[3].brief.GetText(), "\"1234567890123456789012345678\"");

  // A file written before, whose texts the reader stripped of their quotes, reads as it did.
  const std::string old = Write("vecchio.txt", "Created By Mensurix\r\n01.001\t\"Muro\"\t\"M\"\tm2\t\"3,5\"\r\n");
  TakeoffData before;
  Read(old, before);
  ASSERT_EQ(before.components.GetCount(), 1);
  EXPECT_STREQ(before.components[0].description.GetText(), "Muro");
  EXPECT_STREQ(before.components[0].brief.GetText(), "M");
  EXPECT_DOUBLE_EQ(before.components[0].price, 3.5);
}

TEST_F(ImportRoundTripTest, RecordsTheFileCannotHoldRefuseTheImportNamingThem) {
  const std::string longCode = "01." + std::string(1100, '7');
  struct Case {
    const char* label;
    std::string items;
    std::string named;
  };
  const std::vector<Case> cases = {
      {"InfinitePrice",
       "<EPItem><Tariffa>A.1</Tariffa><DesEstesa>Scavo</DesEstesa><Prezzo1>1</Prezzo1></EPItem>"
       "<EPItem><Tariffa>A.2</Tariffa><DesEstesa>Rinterro</DesEstesa><Prezzo1>1e+400</Prezzo1></EPItem>",
       "\"A.2\""},
      {"CodeLongerThanTheLinkField",
       "<EPItem><Tariffa>" + longCode + "</Tariffa><DesEstesa>Scavo</DesEstesa><Prezzo1>1</Prezzo1></EPItem>",
       "\"" + longCode.substr(0, 40) + "...\""},
  };
  for (const Case& c : cases) {
    auto document = Load(Acca("Copyright ACCA software S.p.A.", c.items), KindAcca);
    bool cancelled = false;
    ASSERT_TRUE(document->ImportAcca(cancelled)) << c.label;
    // Refused before the name is asked: the script's dialog stays unused.
    bool saveCancelled = true;
    EXPECT_FALSE(document->SaveAsDatabase(saveCancelled, true)) << c.label;
    EXPECT_FALSE(saveCancelled) << c.label;
    EXPECT_NE(std::string(document->refusal.GetText()).find(c.named), std::string::npos) << document->refusal.GetText();
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder)) << c.label;
    // Told in the language in force (the imports run in Italian), the record named after the message.
    EXPECT_EQ(std::string(document->refusal.GetText()).rfind("Il prezzario non ", 0), 0u) << document->refusal.GetText();
  }
  // A price of 1e308 is a number, and is kept.
  auto document = Load(Acca("Copyright ACCA software S.p.A.",
                            "<EPItem><Tariffa>A.1</Tariffa><DesEstesa>Scavo</DesEstesa><Prezzo1>1e308</Prezzo1></EPItem>"),
                       KindAcca);
  bool cancelled = false;
  ASSERT_TRUE(document->ImportAcca(cancelled));
  Save(*document, "Grande");
  EXPECT_NE(Bytes(SavedPath("Grande")).find("\t1e+308\r\n"), std::string::npos) << Bytes(SavedPath("Grande"));
}

}  // namespace
