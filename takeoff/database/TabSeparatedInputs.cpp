// The tab-separated inputs besides the own database file: the three files of an ArchiCAD database and an
// outside price list read through an import template. The component-link files are read and written
// beside the links themselves (takeoff/quantities/ComponentLinks.cpp).
#include <cmath>

#include "takeoff/database/ImportTemplate.h"
#include "takeoff/database/PriceList.h"

void CImportTemplate::Clear() {
  for (int32_t r = 0; r < RowLimit; ++r) {
    rows[r].Clear();
    rowUsed[r] = false;
  }
}

// Counts up to the last used row, gaps included: with only rows 0 and 2 used the answer is 3,
// since an unused row between still takes up a line of each record.
int32_t CImportTemplate::RowCount() const {
  for (int32_t r = RowLimit - 1; r >= 0; --r)
    if (rowUsed[r])
      return r + 1;
  return 0;
}

// Looks at used rows only. ParseTemplateRecord asks this to decide whether the brief text must
// also serve as the description.
bool CImportTemplate::HasNoDescription() const {
  for (int32_t r = 0; r < RowLimit; ++r)
    for (int32_t c = 0; rowUsed[r] && c < rows[r].GetCount(); ++c)
      if (rows[r][c].kind == CellDescription)
        return false;
  return true;
}

// Replaces the row's cells with new ones, so kinds assigned before are lost. The row's used mark
// is left as it was.
void CImportTemplate::SetRowCells(int32_t row, const ZR_List<ZR_String>& fields) {
  if (row < 0 || row >= RowLimit)
    return;
  rows[row].Clear();
  for (int32_t c = 0; c < fields.GetCount(); ++c) {
    CRowCellData cell;
    cell.text = fields[c];
    rows[row].Insert(cell, -1);
  }
}

ZR_String CImportTemplate::CellAt(int32_t row, int32_t index) const {
  if (row < 0 || row >= RowLimit || index < 0 || index >= rows[row].GetCount())
    return ZR_String("");
  return rows[row][index].text;
}

int32_t CImportTemplate::CellKind(int32_t row, int32_t index) const {
  if (row < 0 || row >= RowLimit || index < 0 || index >= rows[row].GetCount())
    return CellSkipped;
  return rows[row][index].kind;
}

int32_t CImportTemplate::CellCount(int32_t row) const {
  return row >= 0 && row < RowLimit ? rows[row].GetCount() : 0;
}

// A position outside the template or an unknown kind is ignored, so this method cannot store a
// kind outside the known range.
void CImportTemplate::SetCellKind(int32_t row, int32_t index, int32_t kind) {
  if (row < 0 || row >= RowLimit || index < 0 || index >= rows[row].GetCount() || kind < 0 || kind >= CellKindCount)
    return;
  rows[row][index].kind = kind;
}

void CImportTemplate::ClearRowKinds(int32_t row) {
  // CellCount answers 0 for a row outside the template, which makes such a call do nothing.
  for (int32_t c = 0; c < CellCount(row); ++c)
    rows[row][c].kind = CellSkipped;
}

// Counts cells whether or not their row is marked used, unlike HasNoMappedCell, which passes over
// unused rows.
bool CImportTemplate::IsEmpty() const {
  for (int32_t r = 0; r < RowLimit; ++r)
    if (rows[r].GetCount() > 0)
      return false;
  return true;
}

bool CImportTemplate::HasNoMappedCell() const {
  for (int32_t r = 0; r < RowLimit; ++r)
    for (int32_t c = 0; rowUsed[r] && c < rows[r].GetCount(); ++c)
      if (rows[r][c].kind != CellSkipped)
        return false;
  return true;
}

bool CPriceList::HasNoUsedRow() const {
  for (bool used : importTemplate.rowUsed)
    if (used)
      return false;
  return true;
}

// Works on the fields of the line split last. False means too few fields for the kind being read,
// and nothing is stored then; a kind not handled here passes as true.
bool CPriceList::ParseArchiCadLine() {
  const int32_t n = fields.GetCount();
  switch (kind) {
    case KindArchiCadChapters:
      if (n < 2)
        return false;
      acdbChapters.Insert(CACDBChapter{fields[0], fields[1]}, -1);
      return true;
    case KindArchiCadUnits:
      if (n < 2)
        return false;
      acdbUnits.Insert(CACDBUnit{fields[0], fields[1]}, -1);
      return true;
    case KindArchiCadComponents:
      // Five fields are needed because the unit code is taken from the fifth; the fourth is not
      // kept.
      if (n < 5)
        return false;
      acdbComponents.Insert(CACDBComp{fields[0], fields[1], fields[2], fields[4]}, -1);
      return true;
    default:
      return true;
  }
}

// Loads the template with the lines from first on. Rows whose line lies outside the file stay
// empty, as Clear left them.
void CPriceList::SetupImportTemplate(int32_t first) {
  importTemplate.Clear();
  for (int32_t k = 0; k < CImportTemplate::RowLimit; ++k) {
    if (first + k < 0 || first + k >= lines.GetCount())
      continue;
    // The split leaves its result in fields, which the next statement copies into the row.
    SplitLineAtTabs(first + k);
    importTemplate.SetRowCells(k, fields);
  }
}

// Reads one line as one row of a repeating record. The open record is remembered by its index in
// templateRecord between calls, so lines must arrive in order.
void CPriceList::ParseTemplateRecord(int32_t i, bool blank) {
  const int32_t count = importTemplate.RowCount();
  if (count <= 0)
    return;
  const int32_t r = (i + 1) % count == 0 ? count - 1 : (i + 1) % count - 1;
  if (r == 0) {
    // A record whose last rows were blank ends where the next one begins.
    FinishTemplateRecords();
    // A blank first row opens nothing: the rest of that record is ignored, never written into the
    // record before it.
    if (blank && importTemplate.rowUsed[0])
      return;
    ownComponents.Insert(Comp(), -1);
    templateRecord = ownComponents.GetCount() - 1;
  }
  // No record is open, so this line belongs to one whose first row was blank.
  if (templateRecord < 0)
    return;
  Comp& record = ownComponents[templateRecord];
  const ZR_List<CRowCellData>& cells = importTemplate.rows[r];
  // Cells and fields pair up by position and the shorter list ends the loop. A blank line writes
  // nothing but still counts as a row.
  for (int32_t c = 0; !blank && importTemplate.rowUsed[r] && c < cells.GetCount() && c < fields.GetCount(); ++c) {
    const ZR_String& f = fields[c];
    switch (cells[c].kind) {
      // SetCode keeps the code parts in step with the code.
      case CellCode: record.SetCode(StripQuotes(f)); break;
      case CellDescription: record.description = StripQuotes(f); break;
      case CellBrief: {
        const ZR_String brief = StripQuotes(ClearIfBlank(f));
        // With no description column mapped, the whole brief text becomes the description, before
        // the cut to 31 characters below.
        if (importTemplate.HasNoDescription())
          record.description = brief;
        record.brief = ClipToFirstLine(brief, 32);
        break;
      }
      case CellUnit: record.unit = ClipToFirstLine(StripQuotes(ClearIfBlank(f)), -1); break;
      case CellPrice:
        // An empty field leaves the price as it stands, while a filled but unreadable one sets it
        // to 0.
        if (f.GetLength() > 0)
          record.price = ReadPriceField(f);
        break;
      default: break;
    }
  }
  if (r == count - 1)
    FinishTemplateRecords();
}

// Closes the open record and decides its fate: dropped, turned into a chapter, or kept as a
// component. With none open it does nothing, so repeated calls do no harm. Input that stops in the
// middle of a record needs one more call to close it.
void CPriceList::FinishTemplateRecords() {
  if (templateRecord < 0 || templateRecord >= ownComponents.GetCount()) {
    templateRecord = -1;
    return;
  }
  Comp& record = ownComponents[templateRecord];
  const int32_t at = templateRecord;
  // Reset before the checks, so that every way out leaves no record open.
  templateRecord = -1;
  if (record.code.GetLength() <= 0 || !IsValidCode(record.code)) {
    ownComponents.Delete(at);
    return;
  }
  // A code without brief, unit or price marks a chapter heading. Its description falls back to the
  // code, and the chapter is built before the deletion because record refers into the list.
  if (record.brief.GetLength() <= 0 && record.unit.GetLength() <= 0 && std::fabs(record.price) < 1e-7) {
    ownChapters.Insert(CFather(record.code, record.description.GetLength() > 0 ? record.description : record.code), -1);
    ownComponents.Delete(at);
    return;
  }
  // Past the chapter test, a component without a description is dropped.
  if (record.description.GetLength() <= 0) {
    ownComponents.Delete(at);
    return;
  }
  if (record.brief.GetLength() <= 0)
    record.brief = ClipToFirstLine(record.description, 32);
}
