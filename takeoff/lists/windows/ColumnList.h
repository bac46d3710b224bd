#pragma once
// The list with columns: one table line per list row, one column per shown item, the column titles on
// every page, a frame around each page, a rule under every row and between the columns, chapter rows
// across the table and total rows with a right-aligned label. Columns are as wide as their widest text;
// a table wider than the page is narrowed by shortening its longest texts, one narrower than the page
// shares the spare width among its columns.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "takeoff/lists/windows/ListBase.h"

// What a column of the list shows.
enum ColumnKind : int16_t {
  KindCode = 0,
  KindDescription = 1,
  KindQuantity = 2,
  KindUnitPrice = 3,
  KindTotalCost = 4,
  KindInternalId = 5,
  KindId = 6,
  KindType = 7,
  KindChapterCode = 8,
};

class CList : public CListBase {
public:
  CList();
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList();

  void Reset() override;
  void FitColumnTitles() override;
  void BuildColumns() override;
  void FitCells() override;
  void ComputeCapacities() override;
  bool ShrinkColumns() override;
  bool MeasureColumns(bool& shrunk) override;
  void FitTotalLabels() override;
  void ComputeTotalLabelWidth() override;
  void FitSubtotalLabels() override;
  void ComputeSubtotalLabelWidth() override;
  bool Layout() override;
  void DrawPage() override;

  void ComputeChapterLabelWidth();
  void FitChapterLabels();
  // Appends a column: its title, its kind and one sub-column, two when paired.
  void AddColumn(const ZR_String& title, int16_t kind, bool paired);
  // A quantity, unit-price or total-cost column with its unit or currency beside the number.
  bool IsPaired(int16_t kind) const;
  // The index of the column's first sub-column.
  int32_t FirstSubColumn(int32_t column) const;
  // w + 2m for a single column, w1 + w2 + 3m for a paired one.
  double ColumnWidth(int32_t column) const;
  double TotalColumnsWidth() const;
  // Shortens the longest texts of the first n sub-columns down to the next shorter length, pass by pass,
  // until the table fits the page.
  bool ShrinkLongest(int32_t n);

  double titleRowHeight = 0;
  double titleLift = 0;
  ZR_List<short> columnKinds;
  int32_t chapterLabelCapacity = 0;
  double chapterLabelWidth = 0;
  bool quantitySingle = true;
  bool priceSingle = true;
  bool costSingle = true;

private:
  // The settings' key column of the subtotal layout (modes 6 and 7): 5, 6 or 7; -1 without subtotals.
  int16_t SubtotalKeyKind() const;
  // The row's cell shown by a key column kind (internal ID, ID or type).
  static ZR_String& KeyCell(CListInfo& row, int16_t kind);
  // The label of a total line: unit price with currency when the unit-price column is on, else
  // quantity with unit.
  ZR_String& TotalLabel(CListInfo& row) const;
  // The row's subtotal-line label: its internal ID, ID or type cell by the subtotals setting.
  ZR_String& SubtotalLabel(CListInfo& row) const;
  // The sub-column's width after its widest text lost its last character.
  void CutWidestText(int32_t subColumn);
  // Spreads the spare width, computes the capacities and answers true when the table now fits.
  bool SpreadWhenItFits();
  void DrawCell(const ZR_String& text, double x, double y, double boxWidth, int16_t just, int16_t face);
};
