/*
 * Exercises an accessor that finds a parameter record by name, checks its kind and moves a value
 * between the record and a variable. The last argument of the Transfer calls gives the direction:
 * 0 reads the record, 1 writes it. Failures come back as false or -1 with the reason in the
 * accessor's error field. After most writes the tests look into the records themselves, so a wrong
 * write cannot hide behind an equally wrong read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "tests/common/ParamList.h"
#include "host/gsroot/MemoryManager.h"

namespace {

using param_list::Params;

// The array is a handle, so one dereference reaches the cells, and its size in bytes halved is the
// number of 16-bit units. The NULs stay in the result because they are what separates one text
// cell from the next.
std::u16string CellUnits(const API_AddParType& p) {
  return std::u16string(reinterpret_cast<const char16_t*>(*p.value.array), BMGetHandleSize(p.value.array) / 2);
}

// Number cells are a plain run of 8-byte doubles, so 48 bytes give six values. The record's
// dimensions are not consulted and have to be checked separately.
std::vector<double> CellNumbers(const API_AddParType& p) {
  const double* d = reinterpret_cast<const double*>(*p.value.array);
  return std::vector<double>(d, d + BMGetHandleSize(p.value.array) / 8);
}

template <typename T>
std::vector<T> Items(const ZR_List<T>& list) {
  std::vector<T> out;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    out.push_back(list[i]);
  return out;
}

// --- Lookup and scalars --------------------------------------------------------------------------------

TEST(ZR_ParamAccessor, NamesAreFoundIgnoringCaseUnlessAskedAndTheFirstOfTwinsWins) {
  Params params;
  params.Number("a", 1.0).Number("Level", 2.0).Number("LEVEL", 3.0);
  // The second argument asks for an exact match of case; the third makes each call start with a
  // cleared error.
  ZR_ParamAccessor loose(params.Handle(), false, true);
  EXPECT_EQ(loose.count, 3);
  EXPECT_EQ(loose.Find("A"), 0);
  // Both Level and LEVEL match here, and the lower index wins. Only the exact lookup below reaches
  // the record at index 2.
  EXPECT_EQ(loose.Find("level"), 1);
  ZR_ParamAccessor strict(params.Handle(), true, true);
  EXPECT_EQ(strict.Find("A"), -1);
  EXPECT_EQ(strict.error, ZR_ParamAccessor::NotFound);
  EXPECT_EQ(strict.Find("LEVEL"), 2);
}

TEST(ZR_ParamAccessor, EmptyAccessorsAndNullNamesAnswerTheirErrors) {
  ZR_ParamAccessor none(nullptr, false, true);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.Find("A"), -1);
  EXPECT_EQ(none.error, ZR_ParamAccessor::NoParams);
  // The missing records are reported ahead of the null name; with records attached, the same call
  // answers BadIndex below.
  EXPECT_EQ(none.Find(nullptr), -1);
  EXPECT_EQ(none.error, ZR_ParamAccessor::NoParams);

  Params params;
  params.Number("A", 1.0);
  ZR_ParamAccessor fresh(params.Handle(), false, true);
  // No record is selected before the first successful lookup.
  EXPECT_EQ(fresh.current, -1);
  EXPECT_EQ(fresh.Find(nullptr), -1);
  EXPECT_EQ(fresh.error, ZR_ParamAccessor::BadIndex);
  bool isArray = true, isString = true;
  // With one record only index 0 is valid, so 1 is the first index past the end.
  EXPECT_EQ(fresh.GetKind(1, isArray, isString), -1);
  EXPECT_EQ(fresh.error, ZR_ParamAccessor::BadIndex);
}

TEST(ZR_ParamAccessor, IntegersAreTruncatedTowardZero) {
  // Truncation and rounding down differ below zero: -2.9 gives -2, not -3. Values outside the
  // integer type stop at its limits, which has to be settled before the conversion, since casting
  // such a double is undefined in C++.
  struct Case {
    double stored;
    int32_t asLong;
    int16_t asShort;
  } cases[] = {{2.9, 2, 2}, {-2.9, -2, -2}, {0.5, 0, 0}, {1e12, INT32_MAX, INT16_MAX}, {-1e12, INT32_MIN, INT16_MIN}};
  for (const Case& c : cases) {
    Params params;
    params.Number("n", c.stored);
    ZR_ParamAccessor accessor(params.Handle(), false, true);
    // No case expects 99, so a read that stores nothing would be noticed.
    int32_t asLong = 99;
    int16_t asShort = 99;
    EXPECT_TRUE(accessor.TransferLong(asLong, "n", 0));
    EXPECT_TRUE(accessor.TransferShort(asShort, "n", 0));
    EXPECT_EQ(asLong, c.asLong) << c.stored;
    EXPECT_EQ(asShort, c.asShort) << c.stored;
  }
}

TEST(ZR_ParamAccessor, ResetErrorEachCallDecidesWhetherAnEarlierFailureSpoilsLaterReads) {
  Params params;
  params.Number("level", 4.5);
  for (bool reset : {false, true}) {
    ZR_ParamAccessor accessor(params.Handle(), false, reset);
    double value = 0.0;
    EXPECT_FALSE(accessor.TransferDouble(value, "missing", 0));
    EXPECT_EQ(accessor.current, -1);
    // The result tells whether error is clear, not whether this one read worked. Without the
    // reset, NotFound from the lookup of "missing" is still set, so the call returns false
    // although it finds the record.
    EXPECT_EQ(accessor.TransferDouble(value, "level", 0), reset);
    EXPECT_EQ(value, 4.5);  // stored all the same
    EXPECT_EQ(accessor.error, reset ? ZR_ParamAccessor::NoError : ZR_ParamAccessor::NotFound);
    // Attaching clears the error in both modes, so the last read succeeds even when errors are
    // otherwise kept.
    accessor.Attach(params.Handle(), false, reset);
    EXPECT_TRUE(accessor.TransferDouble(value, "level", 0));
  }
}

TEST(ZR_ParamAccessor, KindMismatchesAnswerFourAndLeaveTheRecord) {
  Params params;
  params.Number("n", 1.0).Text("t", u"abc").Numbers("arr", 1, 2, {1, 2});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  double value = 7.0;
  // This is a write, so without the kind check the number would go over the text. The lookup
  // itself succeeds, which is why current is 1 although the call fails.
  EXPECT_FALSE(accessor.TransferDouble(value, "t", 1));
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadKind);
  EXPECT_EQ(accessor.current, 1);
  EXPECT_EQ(std::u16string(params[1].value.uStr), u"abc");
  // The returned 0.0 could also be a stored value; only error tells the two apart.
  EXPECT_EQ(accessor.GetDouble("arr"), 0.0);
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadKind);
  EXPECT_EQ(accessor.GetString("n").GetText(), std::string(""));
  // The name is missing as well, yet NullText is reported, so the text is checked ahead of the
  // lookup.
  EXPECT_EQ(accessor.SetString("missing", nullptr), -1);
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::NullText);
  EXPECT_TRUE(accessor.IsString("T"));
  EXPECT_FALSE(accessor.IsArray("t"));
  EXPECT_TRUE(accessor.IsArray("arr"));
}

TEST(ZR_ParamAccessor, TextsConvertThroughTheCodePageAndLongOnesAreCut) {
  Params params;
  params.Text("t", u"caf\u00e9");
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  ZR_String text;
  ASSERT_TRUE(accessor.TransferString(text, "t", 0));
  EXPECT_STREQ(text.GetText(), "caf\xe9");
  ZR_String noText;
  // Writing a string without text empties the record's text instead of failing.
  ASSERT_TRUE(accessor.TransferString(noText, "t", 1));
  EXPECT_EQ(params[0].value.uStr[0], u'\0');
  // The 300 characters are cut to 255, and the call still returns the record's index 0, so a
  // caller is not told about the cut.
  std::string longText(300, 'x');
  ASSERT_EQ(accessor.SetString("t", longText.c_str()), 0);
  EXPECT_EQ(std::char_traits<char16_t>::length(params[0].value.uStr), 255u);
}

// --- Cells and resizing ---------------------------------------------------------------------------------

TEST(ZR_ParamAccessor, CellIndicesTakeANegativeColumnAsALinearIndex) {
  Params params;
  params.Numbers("grid", 2, 3, {1, 2, 3, 4, 5, 6});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  int32_t index = -1;
  // With column -1 the first argument already is the linear index. Otherwise the index is row *
  // dim2 + column: row 1, column 2 of this 2 by 3 grid gives 1 * 3 + 2 = 5, the same cell.
  EXPECT_TRUE(accessor.CellIndex(5, -1, params[0], index));
  EXPECT_EQ(index, 5);
  EXPECT_TRUE(accessor.CellIndex(1, 2, params[0], index));
  EXPECT_EQ(index, 5);
  // These lie just outside: linear index 6 of six cells, row 2 of two, column 3 of three, and a
  // negative row. Row 0, column 3 would compute to index 3, which exists, so the column needs a
  // bound of its own.
  for (auto [row, column] : {std::pair{6, -1}, {2, 0}, {0, 3}, {-1, 0}}) {
    // Cleared by hand so that each pair has to set BadCell itself.
    accessor.error = 0;
    EXPECT_FALSE(accessor.CellIndex(row, column, params[0], index)) << row << "," << column;
    EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadCell);
  }
  EXPECT_EQ(accessor.GetArrayDouble("grid", 1, 0), 4.0);
  EXPECT_EQ(accessor.SetArrayDouble("grid", 0, 1, 9.0), 0);
  EXPECT_EQ(CellNumbers(params[0])[1], 9.0);
}

TEST(ZR_ParamAccessor, ResizingKeepsTheCellsAsOneSequence) {
  Params params;
  params.Numbers("grid", 2, 3, {1, 2, 3, 4, 5, 6}).Texts("names", 1, 3, {u"a", u"bb", u""});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  ASSERT_EQ(accessor.ResizeArray("grid", 3, 2, false), 0);
  EXPECT_EQ(CellNumbers(params[0]), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // Cells keep their linear index, not their row and column. The 5 has index 4: row 1, column 1 in
  // the 2 by 3 grid, but row 2, column 0 in the 3 by 2 one.
  EXPECT_EQ(accessor.GetArrayDouble("grid", 2, 0), 5.0);
  ASSERT_EQ(accessor.ResizeArray("grid", 2, 4, false), 0);
  EXPECT_EQ(CellNumbers(params[0]), (std::vector<double>{1, 2, 3, 4, 5, 6, 0, 0}));
  // Zero rows are refused ahead of the lookup, so the error is BadDimension although the name does
  // not exist either.
  EXPECT_EQ(accessor.ResizeArray("missing", 0, 2, false), -1);
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadDimension);

  // The result is the index of the record, here 1. Each added text cell is a lone NUL: the three
  // old cells take 2 + 3 + 1 = 6 units, and two more make 8.
  ASSERT_EQ(accessor.ResizeArray("names", 1, 5, false), 1);
  EXPECT_EQ(CellUnits(params[1]), std::u16string(u"a\0bb\0\0\0\0", 8));
  ASSERT_EQ(accessor.ResizeArray("names", 2, 1, false), 1);
  EXPECT_EQ(CellUnits(params[1]), std::u16string(u"a\0bb\0", 5));
  // With the last argument true the old texts are dropped, leaving two empty cells.
  ASSERT_EQ(accessor.ResizeArray("names", 1, 2, true), 1);
  EXPECT_EQ(CellUnits(params[1]), std::u16string(u"\0\0", 2));
}

TEST(ZR_ParamAccessor, ReplacingATextCellRebuildsOnlyWhenTheLengthChanges) {
  Params params;
  params.Texts("names", 1, 3, {u"a", u"bb", u""});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  // "cc" is as long as "bb" and is written in place, so the handle must stay the same. "xyz" needs
  // one unit more, 7 instead of 6, and forces a rebuild.
  GSHandle before = params[0].value.array;
  ASSERT_EQ(accessor.SetArrayString("names", 0, 1, "cc"), 0);
  EXPECT_EQ(params[0].value.array, before);
  EXPECT_EQ(CellUnits(params[0]), std::u16string(u"a\0cc\0\0", 6));
  ASSERT_EQ(accessor.SetArrayString("names", 0, 1, "xyz"), 0);
  EXPECT_EQ(CellUnits(params[0]), std::u16string(u"a\0xyz\0\0", 7));
  ZR_String cell;
  accessor.GetArrayStringCell(cell, "names", 1);
  EXPECT_STREQ(cell.GetText(), "xyz");

  // A rebuild that runs out of memory must leave neither a stray block nor a damaged array, so the
  // old cells have to survive until the new block is there.
  int64_t live = GSRootTesting::LiveBlockCount();
  {
    GSRootTesting::AllocationFailure failure;
    EXPECT_EQ(accessor.SetArrayString("names", 0, 2, "new"), -1);
  }
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::NoMemory);
  EXPECT_EQ(CellUnits(params[0]), std::u16string(u"a\0xyz\0\0", 7));
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), live);
}

TEST(ZR_ParamAccessor, CopyingACellKeepsTheBufferOnFailureAndCutsAt255) {
  std::u16string longCell(300, u'y');
  Params params;
  params.Texts("names", 1, 2, {u"ok", longCell});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  // The copy is given no buffer size, so the caller has to provide room for the longest result,
  // 255 characters and the NUL.
  char buffer[256] = "untouched";
  accessor.CopyArrayStringCell("names", 0, 2, buffer);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadCell);
  accessor.CopyArrayStringCell("names", 0, 1, buffer);
  EXPECT_EQ(std::strlen(buffer), 255u);
}

// --- Whole arrays ----------------------------------------------------------------------------------------

TEST(ZR_ParamAccessor, WholeArraysAppendOnReadAndResizeOnWrite) {
  Params params;
  params.Numbers("grid", 2, 2, {1.5, -2.5, 3, 4}).Texts("codes", 1, 1, {u""});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  // The three values already in the list stay, so reading four cells makes seven. A caller who
  // wants only the array's values has to pass an empty list.
  ZR_List<double> values;
  for (double v : {9.0, 9.0, 9.0})
    values.Insert(v, -1);
  int32_t dim1 = 0, dim2 = 0;
  ASSERT_TRUE(accessor.TransferDoubleArray(values, dim1, dim2, "grid", 0));
  EXPECT_EQ(values.GetCount(), 7);
  EXPECT_EQ(dim1, 2);
  EXPECT_EQ(dim2, 2);
  ZR_List<int16_t> shorts;
  ASSERT_TRUE(accessor.TransferShortArray(shorts, dim1, dim2, "grid", 0));
  EXPECT_EQ(Items(shorts), (std::vector<int16_t>{1, -2, 3, 4}));

  ZR_List<double> empty;
  dim1 = 5;
  dim2 = 5;
  // An empty list is written as a single cell of 0.0, and the record becomes 1 by 1 whatever
  // dimensions are passed. The caller's dim1 and dim2 are not adjusted to that, so they no longer
  // describe the record.
  ASSERT_TRUE(accessor.TransferDoubleArray(empty, dim1, dim2, "grid", 1));
  EXPECT_EQ(params[0].dim1, 1);
  EXPECT_EQ(params[0].dim2, 1);
  EXPECT_EQ(CellNumbers(params[0]), std::vector<double>{0.0});
  EXPECT_EQ(dim1, 5);

  ZR_List<int32_t> longs;
  for (int32_t v : {1, 2, 3, 4, 5, 6})
    longs.Insert(v, -1);
  dim1 = 3;
  dim2 = 2;
  // The grid is 1 by 1 at this point, so the write has to resize it to 3 by 2 before the six
  // values fit.
  ASSERT_TRUE(accessor.TransferLongArray(longs, dim1, dim2, "grid", 1));
  EXPECT_EQ(CellNumbers(params[0]), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  dim1 = 4;  // more cells than the list holds
  // 4 * 2 asks for eight values and the list has six, so the write is refused.
  EXPECT_FALSE(accessor.TransferLongArray(longs, dim1, dim2, "grid", 1));
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadCell);
  // A direction other than 0 and 1 is refused.
  EXPECT_FALSE(accessor.TransferLongArray(longs, dim1, dim2, "grid", 2));
  EXPECT_FALSE(accessor.TransferDoubleArray(values, dim1, dim2, "codes", 0));
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadKind);
}

TEST(ZR_ParamAccessor, TextArraysRoundTripAndAnEmptyListLeavesOneEmptyCell) {
  Params params;
  params.Texts("codes", 1, 1, {u"old"});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  ZR_List<ZR_String> codes;
  codes.Insert(ZR_String("P1"), -1);
  codes.Insert(ZR_String(), -1);  // no text: written as ""
  codes.Insert(ZR_String("\xe9t\xe9"), -1);
  int32_t dim1 = 3, dim2 = 1;
  ASSERT_TRUE(accessor.TransferStringArray(codes, dim1, dim2, "codes", 1));
  // The cells take 3, 1 and 4 units with their NULs, 8 in all; the middle one is the string
  // without text.
  EXPECT_EQ(CellUnits(params[0]), std::u16string(u"P1\0\0\u00e9t\u00e9\0", 8));
  ZR_List<ZR_String> back;
  ASSERT_TRUE(accessor.TransferStringArray(back, dim1, dim2, "codes", 0));
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_STREQ(back[2].GetText(), "\xe9t\xe9");
  ZR_List<ZR_String> none;
  // The dimensions still say 3 by 1 from the read above, but the empty list decides.
  ASSERT_TRUE(accessor.TransferStringArray(none, dim1, dim2, "codes", 1));
  EXPECT_EQ(CellUnits(params[0]), std::u16string(u"\0", 1));
}

TEST(ZR_ParamAccessor, AWholeTextArrayReadsAsItsCellsOneByOne) {
  struct Case {
    const char* name;
    int32_t dim1, dim2;
    std::vector<std::u16string> cells;
  };
  const std::u16string longCell(300, u'q');
  const Case cases[] = {
      {"one empty cell", 1, 1, {u""}},
      {"empty cells first, between and last", 2, 3, {u"", u"", u"ab", u"", u"c", u""}},
      {"a column of names", 4, 1, {u"P1", u"\u00e9t\u00e9", u"", u"x y"}},
      {"a cell beyond 255 characters among short ones", 1, 3, {u"a", longCell, u"b"}},
      {"a row of only empty cells", 1, 5, {u"", u"", u"", u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Params params;
    params.Texts("cells", c.dim1, c.dim2, c.cells);
    ZR_ParamAccessor accessor(params.Handle(), false, true);
    ZR_List<ZR_String> whole;
    // This item shows that the read appends, and it shifts the cells by one, hence the 1 + in the
    // index below.
    whole.Insert(ZR_String("kept"), -1);
    int32_t dim1 = 0, dim2 = 0;
    ASSERT_TRUE(accessor.TransferStringArray(whole, dim1, dim2, "cells", 0));
    EXPECT_EQ(dim1, c.dim1);
    EXPECT_EQ(dim2, c.dim2);
    ASSERT_EQ(whole.GetCount(), 1 + c.dim1 * c.dim2);
    EXPECT_STREQ(whole[0].GetText(), "kept");
    for (int32_t row = 0; row < c.dim1; ++row)
      for (int32_t column = 0; column < c.dim2; ++column) {
        char buffer[256] = "";
        accessor.CopyArrayStringCell("cells", row, column, buffer);
        // The two ways of reading are compared with each other. For the 300-character cell both
        // have to stop at 255, and the whole read must then skip the rest of that cell so that "b"
        // is still found as the next one.
        EXPECT_STREQ(whole[1 + row * c.dim2 + column].GetText(), buffer) << row << ", " << column;
      }
  }

  // A handle holding fewer texts than its dimensions say fails at the first missing cell, the cells
  // before it appended; a text without its NUL at the end counts as missing.
  Params shortHandle;
  shortHandle.Texts("cells", 2, 2, {u"a", u"b", u"c"});
  BMReallocHandle(shortHandle[0].value.array, 5 * sizeof(char16_t), 0, 0);  // "a", "b", "c" cut before its NUL
  ZR_ParamAccessor accessor(shortHandle.Handle(), false, true);
  ZR_List<ZR_String> read;
  int32_t dim1 = 0, dim2 = 0;
  EXPECT_FALSE(accessor.TransferStringArray(read, dim1, dim2, "cells", 0));
  EXPECT_EQ(accessor.error, ZR_ParamAccessor::BadCell);
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_STREQ(read[1].GetText(), "b");
}

TEST(ZR_ParamAccessor, AWrittenTextArrayReadsBackCellByCell) {
  Params params;
  params.Texts("cells", 1, 1, {u"old"});
  ZR_ParamAccessor accessor(params.Handle(), false, true);
  ZR_List<ZR_String> texts;
  // 900 cells, with every fourth one empty, make a position that drifts over empty cells show up
  // far into the array.
  const int32_t rows = 300, columns = 3;
  for (int32_t k = 0; k < rows * columns; ++k)
    texts.Insert(k % 4 == 0 ? ZR_String("") : ZR_String(std::to_string(k).c_str()), -1);
  int32_t dim1 = rows, dim2 = columns;
  ASSERT_TRUE(accessor.TransferStringArray(texts, dim1, dim2, "cells", 1));
  // Division and remainder undo row * columns + column, so 450 is row 150, column 0. Cells 0 and 4
  // are empty, and 899 is the very last.
  for (int32_t k : {0, 1, 4, 5, 450, rows * columns - 1}) {
    ZR_String cell;
    accessor.GetArrayString(cell, "cells", k / columns, k % columns);
    EXPECT_STREQ(cell.GetText(), texts[k].GetText()) << k;
  }
  ZR_List<ZR_String> back;
  ASSERT_TRUE(accessor.TransferStringArray(back, dim1, dim2, "cells", 0));
  ASSERT_EQ(back.GetCount(), rows * columns);
  for (int32_t k = 0; k < rows * columns; ++k)
    ASSERT_STREQ(back[k].GetText(), texts[k].GetText()) << k;
}

// --- Copy and conversions -------------------------------------------------------------------------------

TEST(ZR_ParamAccessor, CopyingAParameterNeedsTheSameKindAndTypeCode) {
  Params source;
  source.Number("n", 3.0).Text("t", u"hello").Numbers("arr", 1, 3, {1, 2, 3}).Texts("txt", 1, 3, {u"a", u"b", u"c"});
  Params target;
  target.Number("n", 0.0).Text("t", u"").Numbers("arr", 2, 2, {9, 9, 9, 9}).Texts("txt", 1, 4, {u"w", u"x", u"y", u"z"});
  ZR_ParamAccessor from(source.Handle(), false, true);
  ZR_ParamAccessor to(target.Handle(), false, true);

  // A number and a text do not convert into each other, and the target's text is left as it was.
  EXPECT_FALSE(ZR_CopyParamValue(from, to, "n", "t", false, false));
  EXPECT_EQ(std::u16string(target[1].value.uStr), u"");
  EXPECT_TRUE(ZR_CopyParamValue(from, to, "t", "t", false, false));
  EXPECT_EQ(std::u16string(target[1].value.uStr), u"hello");
  EXPECT_FALSE(ZR_CopyParamValue(from, to, "arr", "arr", true, false));

  // With the last argument true the target keeps its own dimensions. The three source cells go
  // over the first three in linear order, and the fourth keeps its 9, just as the fourth text
  // below keeps "z".
  EXPECT_TRUE(ZR_CopyParamValue(from, to, "arr", "arr", false, true));
  EXPECT_EQ(CellNumbers(target[2]), (std::vector<double>{1, 2, 3, 9}));
  EXPECT_EQ(target[2].dim1, 2);
  EXPECT_TRUE(ZR_CopyParamValue(from, to, "txt", "txt", false, true));
  EXPECT_EQ(CellUnits(target[3]), std::u16string(u"a\0b\0c\0z\0", 8));

  EXPECT_TRUE(ZR_CopyParamValue(from, to, "arr", "arr", false, false));
  EXPECT_EQ(target[2].dim1, 1);
  EXPECT_EQ(target[2].dim2, 3);
  // The target takes over the source's 1 by 3 shape but needs a block of its own; with a shared
  // handle, a later change to one record would also change the other.
  EXPECT_NE(target[2].value.array, source[2].value.array);
  EXPECT_EQ(CellNumbers(target[2]), (std::vector<double>{1, 2, 3}));
}

TEST(ZR_ParamAccessor, FlatListsBecomeCoordinateRecordsInEitherLayout) {
  ZR_List<double> ten;
  for (int i = 1; i <= 10; ++i)
    ten.Insert(i, -1);
  ZR_List<ZR_CoordLong> points;
  // Each record takes three numbers: x, y and code. Ten numbers fill three records, the last from
  // 7, 8 and 9, and the incomplete rest is dropped.
  ZR_ArrayToCoordLongs(ten, points, true);
  ASSERT_EQ(points.GetCount(), 3);
  EXPECT_EQ(points[2].x, 7.0);
  EXPECT_EQ(points[2].code, 9);

  ZR_List<double> four;
  for (double v : {1.0, 2.0, 7.9, 3.0})
    four.Insert(v, -1);
  ZR_List<ZR_Coord3DLong> records;
  // The code stands before z in the flat list, so 7.9 is cut to code 7 and 3.0 becomes z.
  ZR_ArrayToCoord3DLongs(four, records, true);
  ASSERT_EQ(records.GetCount(), 1);
  EXPECT_EQ(records[0].x, 1.0);
  EXPECT_EQ(records[0].y, 2.0);
  EXPECT_EQ(records[0].z, 3.0);
  EXPECT_EQ(records[0].code, 7);

  // By column: all x, then all y, then all z.
  ZR_List<double> columns;
  for (double v : {1.0, 2.0, 10.0, 20.0, 100.0, 200.0})
    columns.Insert(v, -1);
  ZR_List<API_Coord3D> coords;
  // Six values make two points, so the second one takes indices 1, 3 and 5: 2, 20 and 200.
  ZR_ArrayToCoords3D(columns, coords, false);
  ASSERT_EQ(coords.GetCount(), 2);
  EXPECT_EQ(coords[1].x, 2.0);
  EXPECT_EQ(coords[1].z, 200.0);
  ZR_List<double> again;
  // The flat list does not record its layout, so the way back has to pass the same false.
  ZR_Coords3DToArray(coords, again, false);
  EXPECT_EQ(Items(again), Items(columns));
  ZR_List<double> flat;
  // The order is again x, y, code, z. The code comes back as 7, not 7.9, because the fraction was
  // lost when the record was filled.
  ZR_Coord3DLongsToArray(records, flat, true);
  EXPECT_EQ(Items(flat), (std::vector<double>{1, 2, 7, 3}));
}

}  // namespace
