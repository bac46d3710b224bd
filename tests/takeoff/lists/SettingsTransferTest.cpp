/*
 * Checks how CSettingsTransfer moves values between a CTakeoffSettings record and a list of named
 * parameters. Each transfer test fills a Params list, binds a transfer to it through Attached, and
 * calls a transfer method; for settings parts and list defaults the last argument picks the
 * direction, 1 to write the record into the list and 0 to read it back. Results are looked up by
 * parameter name or in the record, and Fingerprint turns a record into one string so that a
 * refused read can be shown to have changed nothing. The fixture starts each test from a fresh
 * host session.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "takeoff/lists/SettingsTransfer.h"
#include "tests/common/ParamList.h"

namespace {

using param_list::Params;

// The numbers are positions in the ListDefaultParamName table, so they have to follow that table
// when a name is inserted or moved. A position missing here is declared as a number, and a
// parameter of the wrong kind makes the read fail with BadKind.
bool IsTextParam(int32_t i) {
  return i == 27 || i == 33 || i == 50 || i == 53 || i == 65 || i == 66 || i == 83 || i == 84 || (i >= 93 && i <= 101);
}

// A list-default parameter list of every name; `skip` leaves one out, `wrongKind` declares one as a
// text where a number is expected (or the reverse). The order arrays have `orderCells` cells.
void FillListDefaults(Params& p, const char* skip = nullptr, const char* wrongKind = nullptr, int32_t orderCells = 6) {
  // Names are taken from the table itself, so a parameter added at its end is declared here too,
  // as a number unless IsTextParam knows its position.
  for (int32_t i = 0; i < ListDefaultParamCount; ++i) {
    const char* name = ListDefaultParamName(i);
    if (skip != nullptr && std::strcmp(name, skip) == 0)
      continue;
    bool text = IsTextParam(i);
    if (wrongKind != nullptr && std::strcmp(name, wrongKind) == 0)
      text = !text;
    // The three array positions are tested before the text flag is used, so `wrongKind` has no
    // effect on them.
    if (i == 64 || i == 82) {
      // Six cells hold 5, 4, 3, 2, 1, 0, which names each item once. Eight cells go on to -1 and
      // -2, which are not item numbers.
      std::vector<double> cells;
      for (int32_t c = 0; c < orderCells; ++c)
        cells.push_back(5 - c);
      p.Numbers(name, orderCells, 1, cells);
    } else if (i == 102) {
      p.Numbers(name, 9, 1, std::vector<double>(9, 1.0));
    } else if (text) {
      p.Text(name, u"x");
    } else {
      p.Number(name, 0.0);
    }
  }
}

// Declares the settings parameters, leaving out `skip`. The decimals are given as 3.9 and -1.7 on
// purpose: only truncation toward zero turns them into 3 and -1, where rounding would give 4 and
// -2.
void FillSettingsPart(Params& p, const std::vector<std::u16string>& udms, const std::vector<std::u16string>& office,
                      const char* skip = nullptr) {
  auto want = [skip](const char* name) { return skip == nullptr || std::strcmp(skip, name) != 0; };
  if (want("currency_string"))
    p.Text("currency_string", u"Euro");
  if (want("currency_decimals"))
    p.Number("currency_decimals", 3.9);
  if (want("quantity_decimals"))
    p.Number("quantity_decimals", -1.7);
  // An even number of cells becomes rows of two, text and code; an odd number becomes a single
  // column. So {m, 1} is declared 1 x 2, and five cells 5 x 1.
  if (want("udms"))
    p.Texts("udms", static_cast<int32_t>(udms.size() % 2 == 0 ? udms.size() / 2 : udms.size()),
            udms.size() % 2 == 0 ? 2 : 1, udms);
  if (want("single_window"))
    p.Number("single_window", 1.0);
  if (want("office_data"))
    p.Texts("office_data", static_cast<int32_t>(office.size()), 1, office);
}

// The fields a transfer touches, as text, to compare two records whole.
std::string Fingerprint(const CTakeoffSettings& s, const ZR_List<CUdm>* units = nullptr) {
  // A field that is not added to this string is not covered by the tests that compare whole
  // records. Doubles go through std::to_string, which keeps six decimals, so smaller differences
  // do not show.
  std::string f = std::string(s.currency.GetText()) + "|" + std::to_string(s.currencyDecimals) + "|" +
                  std::to_string(s.quantityDecimals) + "|" + std::to_string(s.singleWindow) + "|" +
                  s.officeDetails.GetText() + "|" + std::to_string(s.selectionOnly) + "|";
  for (int16_t k : s.elementKinds)
    f += std::to_string(k);
  f += "|" + std::to_string(s.listKind) + std::to_string(s.pageSize) + std::to_string(s.portrait);
  for (double m : s.margins)
    f += "," + std::to_string(m);
  f += std::string("|") + s.listFont.GetText() + std::to_string(s.listTextSize) + std::to_string(s.listPen) +
       std::to_string(s.missingComponents) + std::to_string(s.tabbedText) + std::to_string(s.chapterSwitch) +
       std::to_string(s.unitPriceColumn) + std::to_string(s.totalCostColumn) + std::to_string(s.componentsSwitch) +
       std::to_string(s.orderById) + std::to_string(s.orderByInternalId) + std::to_string(s.orderByType) +
       std::to_string(s.orderByCode) + std::to_string(s.subtotalsBy) + std::to_string(s.newPagePerChapter) +
       std::to_string(s.partialTotals) + std::to_string(s.firstPage) + s.firstPageFont.GetText() +
       std::to_string(s.firstPageTextSize) + std::to_string(s.firstPagePen) + s.logo.GetText() +
       std::to_string(s.officeLayout) + std::to_string(s.logoSizeA) + std::to_string(s.logoSizeB);
  for (const CHeaderFooter* b : {&s.header, &s.footer}) {
    f += "|" + std::to_string(b->enabled) + b->customText.GetText() + b->font.GetText() + std::to_string(b->size) +
         std::to_string(b->pen) + std::to_string(b->bold) + std::to_string(b->italic) +
         std::to_string(b->underlined) + std::to_string(b->alignment);
    for (int i = 0; i < 6; ++i)
      f += std::to_string(b->itemOrder[i]) + std::to_string(b->positionShown[i]);
  }
  for (int i = 0; i < ColumnCount; ++i)
    f += std::string("|") + s.columnTitles[i].GetText() + std::to_string(s.customTitle[i]);
  // Units live outside the record, so they are compared only when the caller passes them; the
  // list-default tests have none to pass.
  if (units != nullptr)
    for (int32_t i = 0; i < units->GetCount(); ++i)
      f += std::string("|") + (*units)[i].unit.GetText() + "=" + std::to_string((*units)[i].code);
  return f;
}

// Gives each test a new host session and a known language, so the tests do not depend on the order
// in which they run.
class SettingsTransferTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    // The language offset is a global that other tests change, so it is set here rather than taken
    // as the last test left it.
    ZR_LanguageOffset = ZR_EnglishOffset;
  }
  // The returned transfer works on the list behind p's handle. Keep p in scope as long as the
  // transfer is used; the tests declare it first, so it is destroyed last.
  CSettingsTransfer Attached(Params& p) {
    CSettingsTransfer t;
    t.Attach(p.Handle(), true, true);
    return t;
  }
};

// Each table is probed at its last valid position and one past it: 8 and 9, 102 and 103, 12 and
// 13. The answer past the end is an ordinary string, not null, so it can be compared like a name.
TEST_F(SettingsTransferTest, NameTablesAnswerUnknownBeyondTheirEnds) {
  EXPECT_STREQ(SettingsParamName(0), "A");
  EXPECT_STREQ(SettingsParamName(8), "office_data");
  EXPECT_STREQ(SettingsParamName(9), "???");
  EXPECT_STREQ(ListDefaultParamName(25), "TUTTO");
  EXPECT_STREQ(ListDefaultParamName(102), "use_custom_column");
  EXPECT_STREQ(ListDefaultParamName(103), "???");
  EXPECT_STREQ(ListDefaultParamName(-1), "???");
  EXPECT_STREQ(FirstPageParamName(12), "page_size");
  EXPECT_STREQ(FirstPageParamName(13), "???");
}

TEST_F(SettingsTransferTest, SettingsPartUnitTableAndOfficeRowsTravelBothWays) {
  Params p;
  // The list starts with one unit row and one office row, while the record brings two units and
  // three lines. The write therefore has to enlarge both arrays.
  FillSettingsPart(p, {u"m", u"1"}, {u""});
  CTakeoffSettings s;
  s.currency = "CHF";
  // The lines mix both kinds of line end and have blanks around the middle one. They come back
  // trimmed and joined by CR LF alone.
  s.officeDetails = "Studio\r\n Via Roma 1 \nMilano";
  ZR_List<CUdm> units;
  // Position -1 adds at the end, which is why "gal" is expected first and "pezzi" second after the
  // read.
  units.Insert(CUdm("gal", 18), -1);
  units.Insert(CUdm("pezzi", 0), -1);
  CSettingsTransfer t = Attached(p);
  ASSERT_TRUE(t.TransferSettingsPart(s, units, 1));
  ZR_String cell;
  // Each unit takes one row, its text in column 0 and its code in column 1, both counted from 0.
  // This is the code cell of "pezzi".
  t.GetArrayString(cell, "udms", 1, 1);
  EXPECT_STREQ(cell.GetText(), "");  // code 0 has no text

  CTakeoffSettings read;
  ZR_List<CUdm> readUnits;
  // A unit already in the list shows that reading replaces the contents: appending would give
  // three units instead of two.
  readUnits.Insert(CUdm("stale", 3), -1);
  ASSERT_TRUE(t.TransferSettingsPart(read, readUnits, 0));
  EXPECT_STREQ(read.currency.GetText(), "CHF");
  EXPECT_STREQ(read.officeDetails.GetText(), "Studio\r\nVia Roma 1\r\nMilano");
  ASSERT_EQ(readUnits.GetCount(), 2);
  EXPECT_STREQ(readUnits[0].unit.GetText(), "gal");
  EXPECT_EQ(readUnits[0].code, 18);
  EXPECT_STREQ(readUnits[1].unit.GetText(), "pezzi");
  EXPECT_EQ(readUnits[1].code, 0);
}

TEST_F(SettingsTransferTest, SettingsPartReadingTakesCellsTwoByTwoAndTruncatesNumbers) {
  // Five cells (a 5 x 1 array): the last one has no partner.
  Params five;
  // Cells are paired in sequence whatever the array's shape: "mq" with "6", "cu f" with " 15", and
  // "odd" is dropped. The leading blank makes " 15" unreadable as a code, so that unit is kept
  // with code 0.
  FillSettingsPart(five, {u"mq", u"6", u"cu f", u" 15", u"odd"}, {u"a", u"b", u"c"});
  CTakeoffSettings s;
  ZR_List<CUdm> units;
  CSettingsTransfer t = Attached(five);
  ASSERT_TRUE(t.TransferSettingsPart(s, units, 0));
  ASSERT_EQ(units.GetCount(), 2);
  EXPECT_EQ(units[0].code, 6);
  EXPECT_EQ(units[1].code, 0);  // " 15" is not a code text
  EXPECT_STREQ(s.officeDetails.GetText(), "a\r\nb\r\nc");
  EXPECT_EQ(s.currencyDecimals, 3);
  EXPECT_EQ(s.quantityDecimals, -1);
  EXPECT_EQ(s.singleWindow, 1);
}

TEST_F(SettingsTransferTest, SettingsPartMissingAParameterChangesNothing) {
  // "office_data" is the last name in the table. If values were stored one by one in table order,
  // the currency and units would already have changed when it was found missing.
  for (const char* missing : {"currency_string", "udms", "office_data"}) {
    Params p;
    FillSettingsPart(p, {u"mq", u"6"}, {u"a"}, missing);
    CTakeoffSettings s;
    s.currency = "CHF";
    ZR_List<CUdm> units;
    units.Insert(CUdm("gal", 18), -1);
    const std::string before = Fingerprint(s, &units);
    CSettingsTransfer t = Attached(p);
    EXPECT_FALSE(t.TransferSettingsPart(s, units, 0)) << missing;
    EXPECT_EQ(t.error, ZR_ParamAccessor::NotFound) << missing;
    EXPECT_EQ(Fingerprint(s, &units), before) << missing;
  }
}

// Sets fields of different kinds, writes them, reads them into a second record and compares the
// two whole.
TEST_F(SettingsTransferTest, ListDefaultsSurviveAWriteAndARead) {
  Params p;
  FillListDefaults(p);
  CTakeoffSettings s;
  s.selectionOnly = 1;
  s.elementKinds[7] = 0;
  s.pageSize = 2;
  s.portrait = 0;
  s.margins[3] = 12.5;
  s.listFont = "Courier";
  s.subtotalsBy = 3;
  s.componentsSwitch = 0;
  s.header.alignment = 1;
  // Cells 0 and 4 are changed as a pair, as in a swap. A read order holds each item from 0 to 5
  // once, so an order with a duplicate would not come back as it was written.
  s.header.itemOrder[0] = 4;
  s.header.itemOrder[4] = 0;
  s.footer.positionShown[5] = 1;
  s.footer.customText = "Page";
  s.columnTitles[ColumnId] = "Ident";
  s.columnTitles[ColumnInternalId] = "Internal";
  s.customTitle[ColumnInternalId] = 1;
  s.logoSizeB = 44.0;
  CSettingsTransfer t = Attached(p);
  ASSERT_TRUE(t.TransferListDefaults(s, 1));
  EXPECT_STREQ(t.GetString("id_txt").GetText(), "Ident");
  EXPECT_STREQ(t.GetString("internal_id_txt").GetText(), "Internal");
  EXPECT_EQ(t.GetArrayDouble("use_custom_column", 5, 0), 1.0);  // the sixth title: internal ID

  CTakeoffSettings read;
  // The second record starts from the defaults, so the values set above can reach it only through
  // the parameter list.
  read.ResetListDefaults();
  ASSERT_TRUE(t.TransferListDefaults(read, 0));
  EXPECT_EQ(Fingerprint(read), Fingerprint(s));
}

// Each row: what the record holds or the parameter list says, and what the other side must show.
TEST_F(SettingsTransferTest, ListDefaultConversions) {
  struct WriteCase {
    const char* what;
    // The lambdas in the rows capture nothing, so they convert to plain function pointers and each
    // row can carry its own setup.
    void (*set)(CTakeoffSettings&);
    const char* name;
    const char* text;  // expected text, or null for a number
    double number;
  };
  // Page sizes outside the known range still get a name: 7 is written as "A5". One alignment
  // number is spread over three switches, 0 left, 1 centred, 2 right, so value 2 must leave the
  // other two at 0. TUTTO is 1 only while no element kind is off.
  const WriteCase writes[] = {
      {"page 7", [](CTakeoffSettings& s) { s.pageSize = 7; }, "page_size", "A5", 0},
      {"page 0", [](CTakeoffSettings& s) { s.pageSize = 0; }, "page_size", "A0", 0},
      {"align 2 left", [](CTakeoffSettings& s) { s.header.alignment = 2; }, "H_left", nullptr, 0},
      {"align 2 centred", [](CTakeoffSettings& s) { s.header.alignment = 2; }, "H_centered", nullptr, 0},
      {"align 2 right", [](CTakeoffSettings& s) { s.header.alignment = 2; }, "H_right", nullptr, 1},
      {"align 0 left", [](CTakeoffSettings& s) { s.footer.alignment = 0; }, "F_left", nullptr, 1},
      {"portrait 5", [](CTakeoffSettings& s) { s.portrait = 5; }, "page_vertical", nullptr, 1},
      {"all kinds", [](CTakeoffSettings& s) { for (int16_t& k : s.elementKinds) k = 1; }, "TUTTO", nullptr, 1},
      {"one kind off", [](CTakeoffSettings& s) { for (int16_t& k : s.elementKinds) k = 1; s.elementKinds[23] = 0; },
       "TUTTO", nullptr, 0},
  };
  for (const WriteCase& c : writes) {
    Params p;
    FillListDefaults(p);
    CTakeoffSettings s;
    c.set(s);
    CSettingsTransfer t = Attached(p);
    ASSERT_TRUE(t.TransferListDefaults(s, 1)) << c.what;
    if (c.text != nullptr)
      EXPECT_STREQ(t.GetString(c.name).GetText(), c.text) << c.what;
    else
      EXPECT_EQ(t.GetDouble(c.name), c.number) << c.what;
  }

  struct ReadCase {
    const char* what;
    void (*edit)(CSettingsTransfer&);
    int32_t (*field)(const CTakeoffSettings&);
    int32_t expected;
  };
  // The page name is matched with its case: "A3" gives 3, but "a4" is not recognised and ends as
  // 5. Numbers lose their fraction toward zero and keep their sign, so -2.9 becomes -2.
  const ReadCase reads[] = {
      {"a4 lower case", [](CSettingsTransfer& t) { t.SetString("page_size", "a4"); },
       [](const CTakeoffSettings& s) -> int32_t { return s.pageSize; }, 5},
      {"A3", [](CSettingsTransfer& t) { t.SetString("page_size", "A3"); },
       [](const CTakeoffSettings& s) -> int32_t { return s.pageSize; }, 3},
      {"no alignment switch", [](CSettingsTransfer&) {}, [](const CTakeoffSettings& s) -> int32_t {
         // The filled list has all three alignment switches at 0, and that reads as right aligned,
         // 2.
         return s.header.alignment; }, 2},
      {"centred", [](CSettingsTransfer& t) { t.SetDouble("F_centered", 1); },
       [](const CTakeoffSettings& s) -> int32_t { return s.footer.alignment; }, 1},
      {"subtotals -2 sign-extended", [](CSettingsTransfer& t) { t.SetDouble("List_secondary_data", -2.9); },
       [](const CTakeoffSettings& s) -> int32_t { return s.subtotalsBy; }, -2},
      {"pen truncated", [](CSettingsTransfer& t) { t.SetDouble("font_pen", 33.7); },
       [](const CTakeoffSettings& s) -> int32_t { return s.listPen; }, 33},
  };
  for (const ReadCase& c : reads) {
    Params p;
    FillListDefaults(p);
    CSettingsTransfer t = Attached(p);
    // The edit goes through the attached transfer, so it must come after Attached and before the
    // read.
    c.edit(t);
    CTakeoffSettings s;
    ASSERT_TRUE(t.TransferListDefaults(s, 0)) << c.what;
    EXPECT_EQ(c.field(s), c.expected) << c.what;
  }
}

TEST_F(SettingsTransferTest, ListDefaultsThatCannotBeReadLeaveTheRecordAsItWas) {
  struct Case {
    const char* skip;
    const char* wrongKind;
    int32_t error;
  };
  // "use_custom_column" is the last name in the table, so that row would expose a read that stores
  // values as it goes. The last two rows declare a number as text and a text as number.
  const Case cases[] = {{"TUTTO", nullptr, ZR_ParamAccessor::NotFound},
                        {"use_custom_column", nullptr, ZR_ParamAccessor::NotFound},
                        {nullptr, "FP_font_size", ZR_ParamAccessor::BadKind},
                        {nullptr, "page_size", ZR_ParamAccessor::BadKind}};
  for (const Case& c : cases) {
    Params p;
    FillListDefaults(p, c.skip, c.wrongKind);
    CTakeoffSettings s;
    s.margins[0] = 7.0;
    s.listFont = "Courier";
    s.header.alignment = 1;
    const std::string before = Fingerprint(s);
    CSettingsTransfer t = Attached(p);
    EXPECT_FALSE(t.TransferListDefaults(s, 0));
    EXPECT_EQ(t.error, c.error);
    EXPECT_EQ(Fingerprint(s), before);
  }
  // The components switch alone may be missing: such parts list their components.
  Params p;
  FillListDefaults(p, "List_components");
  CTakeoffSettings s;
  // Set to 0 first, so that the 1 expected below can come only from the read.
  s.componentsSwitch = 0;
  CSettingsTransfer t = Attached(p);
  ASSERT_TRUE(t.TransferListDefaults(s, 0));
  EXPECT_EQ(s.componentsSwitch, 1);
  // The tolerated absence must not stay behind in `error`, or a caller would take a successful
  // read for a failed one.
  EXPECT_EQ(t.error, 0);
  // Writing stops at the first missing parameter; those before keep their values.
  Params w;
  FillListDefaults(w, "page_size");
  CTakeoffSettings all;
  for (int16_t& k : all.elementKinds)
    k = 1;
  all.listKind = 2;
  CSettingsTransfer tw = Attached(w);
  EXPECT_FALSE(tw.TransferListDefaults(all, 1));
  // The list was filled with 0.0, so 1.0 and 2.0 prove that these two were written, while
  // page_vertical still holds its filled value.
  EXPECT_EQ(tw.GetDouble("TUTTO"), 1.0);
  EXPECT_EQ(tw.GetDouble("lista_a_colonne"), 2.0);
  EXPECT_EQ(tw.GetDouble("page_vertical"), 0.0);
}

TEST_F(SettingsTransferTest, ShortOrderArraysAreCompletedWithoutReadingPastTheirCells) {
  // The parameter list's orders hold 5, 4, ... from the first cell.
  for (int32_t cells : {1, 4, 6, 8}) {
    Params p;
    FillListDefaults(p, nullptr, nullptr, cells);
    CTakeoffSettings s;
    CSettingsTransfer t = Attached(p);
    ASSERT_TRUE(t.TransferListDefaults(s, 0)) << cells;
    bool seen[6] = {};
    for (int i = 0; i < 6; ++i) {
      const int16_t id = s.footer.itemOrder[i];
      // The range is asserted before `id` is used as an index into `seen`; a stray item number
      // would otherwise reach outside the array.
      ASSERT_TRUE(id >= 0 && id < 6) << cells;
      EXPECT_FALSE(seen[id]) << cells;
      seen[id] = true;
    }
    EXPECT_EQ(s.header.itemOrder[0], 5);
  }
  Params p;
  FillListDefaults(p, nullptr, nullptr, 4);
  CTakeoffSettings s;
  CSettingsTransfer t = Attached(p);
  ASSERT_TRUE(t.TransferListDefaults(s, 0));
  // The four cells 5, 4, 3, 2 are kept, then the items not yet named, 0 and 1, follow in ascending
  // order.
  const int16_t expected[6] = {5, 4, 3, 2, 0, 1};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(s.header.itemOrder[i], expected[i]) << i;

  Params custom;
  // The parameter is left out of the fill so that it can be declared again below with only three
  // cells.
  FillListDefaults(custom, "use_custom_column");
  custom.Numbers("use_custom_column", 3, 1, {1.0, 1.0, 1.0});
  CTakeoffSettings c;
  // With every switch on beforehand, the zeros expected from the fourth on show that titles
  // without a cell are switched off, not left alone.
  for (int16_t& v : c.customTitle)
    v = 1;
  CSettingsTransfer tc = Attached(custom);
  ASSERT_TRUE(tc.TransferListDefaults(c, 0));
  for (int i = 0; i < ColumnCount; ++i)
    EXPECT_EQ(c.customTitle[i], i < 3 ? 1 : 0) << i;
}

TEST_F(SettingsTransferTest, FirstPageGetsLinesLogoAndPageSize) {
  Params p;
  // The text arrays start with one row, so the two-line project description has to enlarge TESTO_1
  // to two.
  p.Texts("TESTO_1", 1, 1, {u""}).Texts("TESTO_2", 1, 1, {u""}).Text("LOGO", u"").Number("lung_A", 0)
      .Number("lung_B", 0).Text("font_type", u"").Number("font_size", 0).Number("font_pen", 0)
      .Number("TESTO_2_STYLE", 0).Numbers("page_size", 1, 2, {0.0, 0.0});
  CTakeoffSettings s;
  s.projectDescription = "New school\r\nBlock B";
  s.officeDetails = "Studio";
  s.logo = "Mensurix_Logo";
  s.firstPagePen = 7;
  CSettingsTransfer t = Attached(p);
  // The two sizes fill page_size in argument order, so 42.0 is found at row 0, column 1.
  ASSERT_TRUE(t.TransferFirstPage(s, 29.7, 42.0));
  int32_t rows = 0;
  t.GetDimensions("TESTO_1", &rows, nullptr);
  EXPECT_EQ(rows, 2);
  ZR_String line;
  t.GetArrayString(line, "TESTO_1", 1, 0);
  EXPECT_STREQ(line.GetText(), "Block B");
  EXPECT_STREQ(t.GetString("LOGO").GetText(), "Mensurix_Logo");
  EXPECT_EQ(t.GetDouble("font_pen"), 7.0);
  EXPECT_EQ(t.GetArrayDouble("page_size", 0, 1), 42.0);
}

TEST_F(SettingsTransferTest, JoinLinesPutsCrLfBetweenLinesOnly) {
  // Old text in the output shows that joining replaces it, even when there are no lines at all.
  ZR_String out("stale");
  ZR_List<ZR_String> lines;
  JoinLines(lines, out);
  EXPECT_STREQ(out.GetText(), "");
  lines.Insert(ZR_String("one"), -1);
  JoinLines(lines, out);
  EXPECT_STREQ(out.GetText(), "one");
  // An empty line still counts as a line, so "one" and "three" end up with two CR LF pairs between
  // them.
  lines.Insert(ZR_String(""), -1);
  lines.Insert(ZR_String("three"), -1);
  JoinLines(lines, out);
  EXPECT_STREQ(out.GetText(), "one\r\n\r\nthree");
}

}  // namespace
