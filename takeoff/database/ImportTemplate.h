#pragma once
// How the lines of an outside tab-separated price list map onto components: a record spans up to ten
// lines (rows), and every cell of a row says which component field its column fills.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

// What a cell's column becomes.
enum ImportCellKind : int32_t {
  CellSkipped = 0, CellCode = 1, CellDescription = 2, CellBrief = 3, CellUnit = 4, CellPrice = 5, CellKindCount = 6
};

class CRowCellData {
public:
  ZR_String text{""};  // the field as the user sees it
  int32_t kind = CellSkipped;
};

class CImportTemplate {
public:
  static constexpr int32_t RowLimit = 10;

  // Ten empty rows, none used.
  void Clear();
  // The highest used row plus one; 0 when none is used.
  int32_t RowCount() const;
  // No used row has a description cell.
  bool HasNoDescription() const;
  // Row r becomes one skipped cell per field, holding the field's text.
  void SetRowCells(int32_t row, const ZR_List<ZR_String>& fields);
  // Rows 0..9 and cells from 0: the cell's text ("" outside the rows or cells), its kind (skipped
  // outside), the row's cell count (0 outside).
  ZR_String CellAt(int32_t row, int32_t index) const;
  int32_t CellKind(int32_t row, int32_t index) const;
  int32_t CellCount(int32_t row) const;
  // A cell outside the row changes nothing.
  void SetCellKind(int32_t row, int32_t index, int32_t kind);
  // Every cell of the row skipped.
  void ClearRowKinds(int32_t row);
  // No row has a cell.
  bool IsEmpty() const;
  // No cell of a used row has a kind.
  bool HasNoMappedCell() const;

  ZR_List<CRowCellData> rows[RowLimit];
  bool rowUsed[RowLimit] = {};
};
