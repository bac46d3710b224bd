// The take-off as tab-separated text: the measured components with their prices and comments (kind 9),
// and the measured quantities of every listed element under a header per element type (kind 6).
#include "takeoff/database/Units.h"
#include "takeoff/quantities/ElementTypeNames.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// WriteTabExport appends each component's fields in this same order, code first and comment last,
// so a column changed here must change there too.
constexpr int32_t kHeaderEntries[8] = {2, 3, 4, 5, 17, 19, 16, 78};
constexpr int32_t kTypeEntry = 79;
constexpr int32_t kIdEntry = 77;

// The empty cell is static because a reference to it is returned. Only the upper bound is tested,
// so k must not be negative.
const ZR_String& CellOrEmpty(const ZR_List<ZR_String>& cells, int32_t k) {
  static const ZR_String empty("");
  return k < cells.GetCount() ? cells[k] : empty;
}

}  // namespace

void CPriceList::WriteTabExport() {
  // Stays 1 until the last line sets it back to -1; a return added in between would have to reset
  // it too.
  textLayout = 1;
  ZR_String header("");
  for (int32_t i = 0; i < 8; ++i) {
    if (i > 0)
      header += "\t";
    header += TakeoffString(TakeoffMainList, kHeaderEntries[i]);
  }
  header += "\r\n";
  lines.Insert(header, -1);
  ZR_List<ZR_String> descriptionCells;
  ZR_List<ZR_String> commentCells;
  for (int32_t r = 0; r < TakeoffModel.rows.GetCount(); ++r) {
    const CQuantityReal& row = TakeoffModel.rows[r];
    for (int32_t c = 0; c < row.components.GetCount(); ++c) {
      const CQntComp& measured = row.components[c];
      const Comp& component = measured.component;
      SplitCellText(component.description, descriptionCells);
      // Escape is false because this output is plain text, not XML.
      SplitCellText(ComposeDescription(measured.text1, measured.text2, measured.text3, measured.number,
                                       measured.formulaText, false),
                    commentCells);
      ZR_String line = component.code;
      line += "\t";
      line += CellOrEmpty(descriptionCells, 0);
      line += "\t";
      line += component.brief;
      line += "\t";
      line += component.unit;
      line += "\t";
      line += FormatQuantityText(measured.quantity, component.unit, measured.status, TakeoffSettings.quantityDecimals);
      line += "\t";
      line += TakeoffSettings.currency;
      line += "\t";
      line += component.GetPriceText();
      line += "\t";
      line += CellOrEmpty(commentCells, 0);
      line += "\r\n";
      lines.Insert(line, -1);
      // The longer list sets the number of continuation rows: 3 description cells and 1 comment
      // cell give two, k = 1 and 2, with the comment column empty.
      const int32_t more = descriptionCells.GetCount() > commentCells.GetCount() ? descriptionCells.GetCount()
                                                                                 : commentCells.GetCount();
      for (int32_t k = 1; k < more; ++k) {
        // This tab leaves the code column blank; the six after the description lead from column 2
        // to column 8, the comment.
        ZR_String extra("\t");
        extra += CellOrEmpty(descriptionCells, k);
        extra += "\t\t\t\t\t\t";
        extra += CellOrEmpty(commentCells, k);
        extra += "\r\n";
        lines.Insert(extra, -1);
      }
    }
  }
  textLayout = -1;
}

void CPriceList::WriteElementQuantityHeader(int32_t count, const ZR_List<ZR_String>& names) {
  ZR_String line = TakeoffString(TakeoffMainList, kTypeEntry);
  line += "\t";
  line += TakeoffString(TakeoffMainList, kIdEntry);
  for (int32_t i = 0; i < count && i < names.GetCount(); ++i) {
    line += "\t";
    line += names[i];
  }
  line += "\r\n";
  lines.Insert(line, -1);
}

// The loop bound is the header's, so with the same arguments each value stands under its name.
void CPriceList::WriteElementQuantityRow(const CQuantity& record, int32_t count, const ZR_List<ZR_String>& names) {
  ZR_String line = ElementTypeName(record.elementType, record.variation);
  line += "\t";
  line += record.id;
  for (int32_t i = 0; i < count && i < names.GetCount(); ++i) {
    bool isReal = true;
    const double value = record.GetValue(names[i], isReal);
    line += "\t";
    line += ZR_String::FormatDouble(value, isReal ? TakeoffSettings.quantityDecimals : 0);
  }
  line += "\r\n";
  lines.Insert(line, -1);
}

// Records must already be grouped by type in list-kind order, with perKindCounts filled to match.
// position only moves forward: with counts 2, 0, 3 the first kind takes records 0 and 1, the
// second is skipped and the third starts at record 2.
bool CPriceList::WriteElementQuantities() {
  lines.Clear();
  const ZR_List<CQuantity>& records = TakeoffModel.quantities;
  int32_t position = 0;
  for (int32_t s = 0; s < 24; ++s) {
    if (perKindCounts[s] < 1)
      continue;
    const int32_t type = ListKindToElemType(s);
    const int32_t list = QuantityListOfType(type);
    ZR_List<ZR_String> names;
    if (list >= 0)
      names = TakeoffModel.quantityNames.lists[list];
    if (list >= 0)
      WriteElementQuantityHeader(names.GetCount(), names);
    // Records of a type without a quantity list are still stepped over; otherwise position would
    // stay on them and later types would find nothing.
    for (; position < records.GetCount() && records[position].elementType == type; ++position)
      if (list >= 0)
        WriteElementQuantityRow(records[position], names.GetCount(), names);
  }
  // A single line can only be a header without rows, which counts as no information.
  return lines.GetCount() > 1;
}
