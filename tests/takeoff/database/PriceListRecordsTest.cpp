/*
 * Checks the small functions and record types that price lists are built on, with plain values and
 * without the fixture, so no test opens a file. The code functions belong together: splitting
 * feeds the parts kept in each record, validity decides which codes are accepted, and byte order
 * sorts records and finds them again. The remaining tests cover copying records, the index of an
 * element's kind, resetting a document and cleaning single fields. Most are tables of inputs and
 * expected results, so a new rule usually means a new row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "host/api/HostOperations.h"
#include "takeoff/database/PriceList.h"

namespace {

std::vector<std::string> Parts(const char* code) {
  ZR_List<ZR_String> parts;
  // An entry left in the list would show up in every result, so this also checks that
  // SplitCodeAtDots empties its output first, even for an empty code.
  parts.Insert(ZR_String("stale"), -1);
  SplitCodeAtDots(ZR_String(code), parts);
  std::vector<std::string> out;
  for (int32_t i = 0; i < parts.GetCount(); ++i)
    out.emplace_back(parts[i].GetText());
  return out;
}

TEST(PriceListCodes, SplitAtDots) {
  using V = std::vector<std::string>;
  // One dot at the end adds no part, but a dot at the start or two in a row give an empty one:
  // "002." has one part and "1..2" has three.
  const std::pair<const char*, V> cases[] = {
      {"002.001", V{"002", "001"}}, {"002.", V{"002"}}, {"1..2", V{"1", "", "2"}},
      {".1", V{"", "1"}},           {"", V{}},          {"A", V{"A"}},
  };
  for (const auto& [code, parts] : cases)
    EXPECT_EQ(Parts(code), parts) << code;
}

TEST(PriceListCodes, Validity) {
  // No part may be empty or end in a blank, though it may begin with one: "01. 2" passes and "01
  // .2" does not. "01." is refused even though splitting it gives the single good part "01", so
  // the parts alone cannot decide validity.
  const std::pair<const char*, bool> cases[] = {
      {"A", true},    {"01.002.3", true}, {"01. 2", true},  {".01", false},
      {"01.", false}, {"01..2", false},   {"01 .2", false}, {"01.2 ", false},
  };
  for (const auto& [code, valid] : cases)
    EXPECT_EQ(IsValidCode(ZR_String(code)), valid) << '"' << code << '"';
}

TEST(PriceListCodes, ComponentsSortInByteOrder) {
  ZR_List<Comp> components;
  // Order goes by bytes, not by the value of the numbers: "1.10" comes before "1.9" because '1' is
  // below '9', and "1" comes before "1.1" because a shorter code precedes the longer one it
  // begins.
  for (const char* code : {"1.9", "1.1", "1.10", "1", "01"})
    components.Insert(Comp(code, "d", "b", "u", 0.0), -1);
  ZR_SortList(components, CodeLess, nullptr);
  std::vector<std::string> order;
  for (int32_t i = 0; i < components.GetCount(); ++i)
    order.emplace_back(components[i].code.GetText());
  EXPECT_EQ(order, (std::vector<std::string>{"01", "1", "1.1", "1.10", "1.9"}));
  int32_t index = -1;
  const ZR_String key("1.10");
  EXPECT_TRUE(components.Find(CodeEquals, index, &key));
  // Position in the sorted list, counted from 0: 01, 1, 1.1, 1.10.
  EXPECT_EQ(index, 3);
}

TEST(PriceListRecords, CopiesAreDeepAndChapterAssignmentResplitsTheCode) {
  Comp source("01.02", "Description", "Brief", "mq", 3.5);
  Comp copy = source;
  // Changes the copy in both its list of parts and its text; if either were shared, the source
  // would change as well.
  copy.codeParts[0] = "99";
  copy.description += " changed";
  EXPECT_STREQ(source.codeParts[0].GetText(), "01");
  EXPECT_STREQ(source.description.GetText(), "Description");

  CFather chapter("01.02.03", "Title");
  chapter.empty = true;
  CFather other;
  other = chapter;
  // The assigned chapter has its own three parts, "01", "02" and "03", and takes over the empty
  // flag.
  EXPECT_EQ(other.codeParts.GetCount(), 3);
  EXPECT_TRUE(other.empty);
  EXPECT_FALSE(other.exactCode);
}

TEST(PriceListRecords, ElementKindIndex) {
  using HostOps::FourCC;
  // The variation matters for objects: without a known one they get index 9, while two different
  // variations share 23. All four characters count, so "CFF " with its blank gives 23 and "CFFX"
  // falls back to 9. Kinds without an index give -1.
  struct Case {
    int32_t type;
    int32_t variation;
    int32_t index;
  } cases[] = {
      {APIElem::Wall, 0, 0},          {APIElem::Column, 0, 1},      {APIElem::Beam, 0, 2},
      {APIElem::Slab, 0, 3},          {APIElem::Roof, 0, 4},        {APIElem::Mesh, 0, 5},
      {APIElem::Window, 0, 6},        {APIElem::Object, FourCC("SKLT"), 7},
      {APIElem::Door, 0, 8},          {APIElem::Object, 0, 9},      {APIElem::Lamp, 0, 10},
      {APIElem::Object, FourCC("SYST"), 11},                        {APIElem::Zone, 0, 12},
      {APIElem::Fill, 0, 13},         {APIElem::Line, 0, 14},       {21, 0, 15},
      {APIElem::PolyLine, 0, 16},     {APIElem::Spline, 0, 17},     {APIElem::CurtainWall, 0, 18},
      {APIElem::CurtainWallFrame, 0, 19}, {APIElem::CurtainWallPanel, 0, 20},
      {APIElem::CurtainWallJunction, 0, 21}, {APIElem::CurtainWallAccessory, 0, 22},
      {APIElem::Object, FourCC("DTOJ"), 23}, {APIElem::Object, FourCC("CFF "), 23},
      {APIElem::Object, FourCC("CFFX"), 9},  {APIElem::Text, 0, -1},  {APIElem::Hotspot, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ElementKindIndex(c.type, c.variation), c.index) << c.type << " " << c.variation;
}

TEST(PriceListRecords, ResetEmptiesTheDocument) {
  CPriceList document(ZR_String("C:\\db.txt"), KindOwnFile);
  ZR_Progress progress(false);
  DatabaseProgressDialog dialog;
  // The values set from here on all differ from what Reset leaves behind, so a member it forgot
  // would fail its check.
  document.textLayout = 2;
  document.lines.Insert(ZR_String("line"), -1);
  document.ownComponents.Insert(Comp("1", "d", "b", "u", 1.0), -1);
  document.descriptionSwitches[2] = true;
  document.perKindCounts[5] = 7;
  // The palette and the dialog are local variables of this test, so Reset may only drop the
  // pointers and must not delete what they point to.
  document.progressPalette = &progress;
  document.progressDialog = &dialog;
  document.Reset();
  EXPECT_EQ(document.kind, KindNone);
  // The layout goes back to -1, not to 0 like the counts.
  EXPECT_EQ(document.textLayout, -1);
  EXPECT_EQ(document.lines.GetCount(), 0);
  EXPECT_EQ(document.ownComponents.GetCount(), 0);
  EXPECT_FALSE(document.descriptionSwitches[2]);
  EXPECT_EQ(document.perKindCounts[5], 0);
  EXPECT_EQ(document.progressPalette, nullptr);
  EXPECT_EQ(document.progressDialog, nullptr);
}

TEST(PriceListRecords, FieldHelpers) {
  EXPECT_STREQ(StripQuotes(ZR_String("\"a\"")).GetText(), "a");
  // A lone quote is removed and leaves nothing; a quote inside the text, as in the next check,
  // stays.
  EXPECT_STREQ(StripQuotes(ZR_String("\"")).GetText(), "");
  EXPECT_STREQ(StripQuotes(ZR_String("a\"b")).GetText(), "a\"b");
  EXPECT_STREQ(ClipToFirstLine(ZR_String("abc\r\ndef"), 32).GetText(), "abc");
  EXPECT_STREQ(ClipToFirstLine(ZR_String("abc\ndef"), 32).GetText(), "abc");
  // The limit is one more than the characters kept: 7 leaves six, just as 32 leaves the 31 of a
  // brief.
  EXPECT_STREQ(ClipToFirstLine(ZR_String("abcdefgh"), 7).GetText(), "abcdef");
  ZR_List<ZR_String> lines;
  // "\r\n", "\v", "\r" and "\n" each end one line. Blanks around a line are trimmed, the empty
  // line in the middle is kept, and the break at the very end does not add another.
  SplitTextLines(ZR_String(" a \r\n\r\nb\vc\rd\n"), lines);
  std::vector<std::string> got;
  for (int32_t i = 0; i < lines.GetCount(); ++i)
    got.emplace_back(lines[i].GetText());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "", "b", "c", "d"}));
  // Reuses the filled list on purpose: an empty text must leave no lines, not the five from
  // before.
  SplitTextLines(ZR_String(""), lines);
  EXPECT_EQ(lines.GetCount(), 0);
}

// A price field is one whole number, with "," for "." and blanks and quotes around it; anything else
// reads as no price, never as the number its first digits make.
TEST(PriceListRecords, PriceFieldsAreWholeNumbers) {
  struct Case {
    const char* field;
    double price;
  };
  // In "1.234,56" the comma turns into a second dot, so the field is no longer one number and
  // gives 0 instead of 1.234.
  const Case cases[] = {
      {"1e308", 1e308}, {"12,50", 12.5},   {"1.23457e+006", 1234570.0}, {" 7 ", 7.0},     {"\"3,5\"", 3.5},
      {"-2", -2.0},     {"", 0.0},         {"   ", 0.0},                {"n.d.", 0.0},    {"12abc", 0.0},
      {"1.234,56", 0.0}, {"12 EUR", 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ReadPriceField(ZR_String(c.field)), c.price) << c.field;
  // A number too large for a double becomes infinity and not 0, so it stays distinct from a field
  // without a price.
  EXPECT_TRUE(std::isinf(ReadPriceField(ZR_String("1e+400"))));
}

}  // namespace
