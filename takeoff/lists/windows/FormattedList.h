#pragma once
// The formatted list: the take-off drawn as a flowing report instead of a table. A heading line for
// every group key, then for every component its code on a line of its own, its full description
// wrapped at word boundaries and one line of amounts in eight fixed fields; total lines in bold, blank
// lines between the blocks. The list rows are first turned into formatted lines, and it is these lines
// that are paginated and drawn.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "takeoff/lists/windows/ListBase.h"

enum LineKind : int32_t {
  LineHeading = 0,
  LineTitle = 1,
  LineText = 2,
  LineAmount = 3,
  LineTotal = 4,
  LineBlank = 5,
};

// One formatted line: its kind, sixteen texts (t0 key, t1 heading label, t2 heading value, t4 title,
// t5 text, t6 quantity, t7 unit, t8 unit price, t9 price currency, t10 total label, t11 total cost,
// t12 cost currency, t13 total-line label, t14 total, t15 currency), the plain flag (the main text in
// the normal face instead of bold) and the keyed flag (an amount or total line that starts with a key).
class CListInfoFormat {
public:
  static constexpr int32_t TextCount = 16;

  CListInfoFormat();
  CListInfoFormat(int32_t kind, bool plain, bool keyed);
  CListInfoFormat(const CListInfoFormat&) = default;
  CListInfoFormat& operator=(const CListInfoFormat&) = default;
  ~CListInfoFormat();

  // Kind -1, every text empty, both flags off.
  void Reset();

  int32_t kind = -1;
  ZR_String t[TextCount];
  bool plain = false;
  bool keyed = false;
};

class CListFormat : public CListBase {
public:
  // The eight fields of the amount lines.
  static constexpr int32_t FieldCount = 8;

  CListFormat();
  CListFormat(const CListFormat&) = delete;
  CListFormat& operator=(const CListFormat&) = delete;
  ~CListFormat();

  void Reset() override;
  void BuildColumns() override;
  void FitCells() override;
  void ComputeCapacities() override;
  bool ShrinkColumns() override;
  void WidenColumn(const ZR_String& text, int32_t field) override;
  bool MeasureColumns(bool& shrunk) override;
  void FitTotalLabels() override;
  void ComputeTotalLabelWidth() override;
  bool Layout() override;
  void DrawPage() override;

  // The lines made from the rows, one group of lines per row group.
  void BuildLines();
  // Adds the row's description (or, with the chapter switch, its chapter/code text) as lines of the
  // kind, broken at the last blank that fits the line width.
  void WrapText(int32_t kind, const CListInfo& row, int32_t& counter, bool chapter);
  bool ComputeHeadingWidths(bool& shrunk);
  bool ShrinkHeading();
  void FitHeadingTexts();
  void FitLineTexts();
  // The width the fields need as measured.
  double NeededWidth() const;

  ZR_List<CListInfoFormat> lines;
  ZR_List<int32_t> lineGroupCounts;
  int32_t headingLabelCapacity = 0;
  int32_t headingValueCapacity = 0;
  ZR_String headingLabel{""};
  ZR_String widestHeadingValue{""};
  double headingLabelWidth = 0;
  double headingValueWidth = 0;
  int32_t continuationCapacity = 0;
  double continuationWidth = 0;
  int32_t fullLineCapacity = 0;
  double fullLineWidth = 0;

private:
  // The heading label of the order mode: the internal-ID, ID or type column title; "" by code.
  ZR_String GroupLabel() const;
  // Appends a blank line; with afterTotal only when the last line is a total line.
  void AddBlankLine(int32_t& counter, bool afterTotal);
  void AddLine(const CListInfoFormat& line, int32_t& counter);
  void DrawCell(const ZR_String& text, double x, double y, double boxWidth, int16_t just, int16_t face);
  double Measure(const ZR_String& text, int16_t face) const;
  bool SpreadWhenItFits();
};
