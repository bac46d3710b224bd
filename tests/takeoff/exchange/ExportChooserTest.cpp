// The export file chooser by the scripted user (the type chosen fixes an outside export's kind; a name
// of another type is refused) and the cells a multi-line text takes in a tab-separated table.
#include <vector>

#include "host/dg/DGHost.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

class ExportChooserTest : public ExchangeFixture {};

TEST_F(ExportChooserTest, OutsideTypesSetTheKind) {
  struct Case {
    const char* label;
    std::string answer;
    bool answered;
    bool cancelled;
    int32_t kind;
  };
  const std::vector<Case> cases = {
      {"Mastro", "file \"" + PathOf("X.MMX") + "\" filter 3\n", true, false, KindMastro},
      {"MastroWrongName", "file \"" + PathOf("x.xml") + "\" filter 3\n", false, false, KindNone},
      {"FileMaker", "file \"" + PathOf("y.XML") + "\" filter 4\n", true, false, KindOwnXml},
      {"Str", "file \"" + PathOf("z.xml") + "\"\n", true, false, KindStr},
      {"Cancelled", "file cancel\n", true, true, KindNone},
  };
  for (const Case& c : cases) {
    CPriceList document(KindNone);
    Script(c.answer);
    bool cancelled = !c.cancelled;
    EXPECT_EQ(document.ChooseExportFile(cancelled), c.answered) << c.label;
    EXPECT_EQ(cancelled, c.cancelled) << c.label;
    EXPECT_EQ(document.kind, c.kind) << c.label;
  }

  // Any other language: the outside export is cancelled without a dialog (the script is empty).
  ZR_LanguageOffset = ZR_EnglishOffset;
  CPriceList english(KindNone);
  bool cancelled = false;
  EXPECT_TRUE(english.ChooseExportFile(cancelled));
  EXPECT_TRUE(cancelled);
}

TEST_F(ExportChooserTest, TextExportsTakeTextFiles) {
  ZR_LanguageOffset = ZR_EnglishOffset;
  CPriceList text(KindElementQuantities);
  bool cancelled = true;
  Script("file \"" + PathOf("quantities.TXT") + "\"\nfile \"" + PathOf("quantities.csv") + "\"\nfile cancel\n");
  EXPECT_TRUE(text.ChooseExportFile(cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_STREQ(text.name.GetText(), PathOf("quantities.TXT").c_str());
  EXPECT_FALSE(text.ChooseExportFile(cancelled));
  EXPECT_TRUE(text.ChooseExportFile(cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(text.kind, KindElementQuantities);
}

TEST_F(ExportChooserTest, SplitCellTextByListKindAndFormat) {
  struct Case {
    int16_t listKind;
    int32_t format;
    std::vector<std::string> cells;
  };
  const std::vector<std::string> three = {"Muro", "in mattoni", "pieni"};
  for (const Case& c : {Case{1, 1, {"Muro\vin mattoni\vpieni"}}, Case{1, 0, {"Muro in mattoni pieni"}},
                        Case{1, 2, three}, Case{0, 1, three}, Case{2, 0, three}}) {
    TakeoffSettings.listKind = c.listKind;
    CPriceList document(KindTabExport);
    document.textLayout = c.format;
    ZR_List<ZR_String> cells;
    cells.Insert(ZR_String("old"), -1);
    document.SplitCellText(" Muro\r\nin mattoni \npieni", cells);
    std::vector<std::string> got;
    for (int32_t i = 0; i < cells.GetCount(); ++i)
      got.push_back(cells[i].GetText());
    EXPECT_EQ(got, c.cells) << c.listKind << " " << c.format;
  }
  // An empty text in one cell is one empty cell; as lines it is none.
  TakeoffSettings.listKind = 1;
  CPriceList document(KindTabExport);
  document.textLayout = 1;
  ZR_List<ZR_String> cells;
  document.SplitCellText("", cells);
  ASSERT_EQ(cells.GetCount(), 1);
  EXPECT_STREQ(cells[0].GetText(), "");
}

}  // namespace
