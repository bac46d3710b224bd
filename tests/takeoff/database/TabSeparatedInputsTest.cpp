// The tab-separated inputs besides the own file: ArchiCAD database files taken field by field, outside
// price lists read through an import template (records of several rows, blank and cut records), and
// component-link files read and written.
#include <vector>

#include "takeoff/quantities/ComponentLinks.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

class TabSeparatedInputsTest : public PriceListFixture {
protected:
  // A document of that kind holding the file's lines.
  std::unique_ptr<CPriceList> Read(const std::string& bytes, int32_t kind) {
    auto document = std::make_unique<CPriceList>(ZR_String(Write("input.txt", bytes).c_str()), kind);
    EXPECT_TRUE(document->ReadLines(-1, false));
    return document;
  }
  // Row r of the template used, its cells of the kinds given.
  static void UseRow(CPriceList& document, int32_t row, std::initializer_list<int32_t> kinds) {
    ZR_List<ZR_String> fields;
    for (std::size_t c = 0; c < kinds.size(); ++c)
      fields.Insert(ZR_String(""), -1);
    document.importTemplate.SetRowCells(row, fields);
    int32_t c = 0;
    for (int32_t kind : kinds)
      document.importTemplate.rows[row][c++].kind = kind;
    document.importTemplate.rowUsed[row] = true;
  }
  // Code, description, brief, unit and price of every own component.
  static std::vector<std::string> Components(const CPriceList& document) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < document.ownComponents.GetCount(); ++i) {
      const Comp& c = document.ownComponents[i];
      out.push_back(std::string(c.code.GetText()) + "|" + c.description.GetText() + "|" + c.brief.GetText() + "|" +
                    c.unit.GetText() + "|" + c.GetPriceShortText().GetText());
    }
    return out;
  }
  static std::vector<std::string> Chapters(const CPriceList& document) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < document.ownChapters.GetCount(); ++i)
      out.push_back(std::string(document.ownChapters[i].code.GetText()) + "|" + document.ownChapters[i].description.GetText());
    return out;
  }
};

TEST_F(TabSeparatedInputsTest, ArchiCadFilesAreTakenFieldByField) {
  CPriceList document(KindArchiCadChapters);
  auto parse = [&](int32_t kind, const std::string& bytes) {
    document.kind = kind;
    document.name = Write("acdb.txt", bytes).c_str();
    EXPECT_TRUE(document.ReadLines(-1, false));
    int32_t first = 0;
    return document.ParseLines(first);
  };
  EXPECT_TRUE(parse(KindArchiCadChapters, "03\tStrutture\r\n\t\r\n\"04\" \tFinestre\r\n"));
  EXPECT_TRUE(parse(KindArchiCadUnits, "1\tml\r\n2\tm2\textra\r\n"));
  // The fourth field is not used; a line of four fields is left out and the parse fails.
  EXPECT_FALSE(parse(KindArchiCadComponents, "082\t03\tTrave\tx\t1\r\n083\t03\tPilastro\t2\r\n084\t03\tSolaio\t\t2\r\n"));
  ASSERT_EQ(document.acdbChapters.GetCount(), 2);
  EXPECT_STREQ(document.acdbChapters[1].code.GetText(), "\"04\" ");
  ASSERT_EQ(document.acdbUnits.GetCount(), 2);
  EXPECT_STREQ(document.acdbUnits[1].description.GetText(), "m2");
  ASSERT_EQ(document.acdbComponents.GetCount(), 2);
  EXPECT_STREQ(document.acdbComponents[0].itemCode.GetText(), "082");
  EXPECT_STREQ(document.acdbComponents[0].unitCode.GetText(), "1");
  EXPECT_STREQ(document.acdbComponents[1].itemCode.GetText(), "084");
}

TEST_F(TabSeparatedInputsTest, TemplateRowsAndCells) {
  auto document = Read("Codice\tDescrizione\tUM\tPrezzo\r\n01.001\tMuro\r\nm2\t12,5\r\n", KindExternalList);
  document->SetupImportTemplate(1);
  ASSERT_EQ(document->importTemplate.rows[0].GetCount(), 2);
  EXPECT_STREQ(document->importTemplate.rows[1][1].text.GetText(), "12,5");
  EXPECT_EQ(document->importTemplate.rows[2].GetCount(), 0);
  EXPECT_EQ(document->importTemplate.RowCount(), 0);
  document->importTemplate.rowUsed[2] = true;
  EXPECT_EQ(document->importTemplate.RowCount(), 3);
  EXPECT_TRUE(document->importTemplate.HasNoDescription());
}

TEST_F(TabSeparatedInputsTest, TemplateRecordsOfTwoRows) {
  struct Case {
    const char* label;
    std::string lines;
    std::vector<std::string> components;
    std::vector<std::string> chapters;
  };
  // Blank lines are lines of empty cells, as a spreadsheet writes them (empty lines are not lines).
  const std::string header = "Codice\tDescrizione\r\n";
  const std::vector<Case> cases = {
      {"TwoRecords", header + "01.001\tMuro\r\nm2\t12,5\r\n01.002\t\"Solaio\"\r\n\"m3\"\t20\r\n",
       {"01.001|Muro|Muro|m2|12.5", "01.002|Solaio|Solaio|m3|20"}, {}},
      // A blank line where a record starts: that record is never opened and its second row is ignored,
      // the record before it keeps its own unit and price.
      {"BlankFirstRow", header + "01.001\tMuro\r\nm2\t12,5\r\n\t\t\r\nkg\t99\r\n01.003\tTetto\r\nm2\t30\r\n",
       {"01.001|Muro|Muro|m2|12.5", "01.003|Tetto|Tetto|m2|30"}, {}},
      // A record cut by the end of the file is validated like the others: code and description alone
      // make a chapter; an invalid code is dropped.
      {"CutRecordBecomesChapter", header + "01.001\tMuro\r\nm2\t12,5\r\n02\tCoperture\r\n",
       {"01.001|Muro|Muro|m2|12.5"}, {"02|Coperture"}},
      {"CutRecordInvalid", header + "01.001\tMuro\r\nm2\t12,5\r\n01..2\tCoperture\r\n", {"01.001|Muro|Muro|m2|12.5"}, {}},
      // A blank last row still ends its record.
      {"BlankLastRow", header + "01\tMurature\r\n\t\t\r\n01.001\tMuro\r\nm2\t1\r\n", {"01.001|Muro|Muro|m2|1"},
       {"01|Murature"}},
      {"NoDescriptionDropped", header + "01.001\t\r\nm2\t5\r\n", {}, {}},
      {"PriceWithoutNumber", header + "01.001\tMuro\r\nm2\tn.d.\r\n", {"01.001|Muro|Muro|m2|0"}, {}},
  };
  for (const Case& c : cases) {
    auto document = Read(c.lines, KindExternalList);
    UseRow(*document, 0, {CellCode, CellDescription});
    UseRow(*document, 1, {CellUnit, CellPrice});
    int32_t first = 1;
    EXPECT_TRUE(document->ParseLines(first)) << c.label;
    EXPECT_EQ(Components(*document), c.components) << c.label;
    EXPECT_EQ(Chapters(*document), c.chapters) << c.label;
  }
}

TEST_F(TabSeparatedInputsTest, BriefColumnWithoutDescriptionColumn) {
  auto document = Read("01.001\tMuratura in mattoni pieni a due teste\t5\r\n01\t\t\r\n", KindExternalList);
  UseRow(*document, 0, {CellCode, CellBrief, CellPrice});
  int32_t first = 0;
  EXPECT_TRUE(document->ParseLines(first));
  EXPECT_EQ(Components(*document),
            std::vector<std::string>{"01.001|Muratura in mattoni pieni a due teste|Muratura in mattoni pieni a due|"
                                     "|5"});
  EXPECT_EQ(Chapters(*document), std::vector<std::string>{"01|01"});
}

TEST_F(TabSeparatedInputsTest, LinkFilesReadAndWritten) {
  ZR_List<CUData> links;
  ZR_List<ZR_String> keys;
  auto document = Read("WALL\tA.1\tMuro\tm2\t3,5\r\nSLAB\r\nSLAB\tB.2\tSolaio\tm2\t4\tEUR\t\"area\"*2\tMinor\t5\tArea\textra\r\n",
                       KindLinks);
  document->targetLinks = &links;
  document->targetLinkKeys = &keys;
  int32_t first = 0;
  EXPECT_TRUE(document->ParseLines(first));
  ASSERT_EQ(links.GetCount(), 2);
  ASSERT_EQ(keys.GetCount(), 2);
  EXPECT_STREQ(keys[0].GetText(), "WALL");
  EXPECT_STREQ(links[0].Get(CUData::PriceText).GetText(), "3.5");
  EXPECT_STREQ(links[0].Get(CUData::Currency).GetText(), "");
  EXPECT_STREQ(links[0].Get(CUData::Subject).GetText(), "");
  EXPECT_STREQ(links[1].Get(CUData::Subject).GetText(), "Area");

  CPriceList out(ZR_String(PathOf("links.txt").c_str()), KindLinks);
  out.targetLinks = &links;
  out.linkPrefix = "WALL";
  out.AddLinkLines();
  ASSERT_TRUE(out.WriteLines(true));
  EXPECT_EQ(Bytes(PathOf("links.txt")),
            "WALL\tA.1\tMuro\tm2\t3.5\t\t\t\t\t\r\nWALL\tB.2\tSolaio\tm2\t4\tEUR\t\"area\"*2\tMinor\t5\tArea\r\n");
}

}  // namespace
