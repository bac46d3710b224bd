// The exports of the take-off composed by the document's kind, from the quantities already computed.
#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/TakeoffData.h"

bool CPriceList::ComposeExport() {
  lines.Clear();
  switch (kind) {
    case KindTabExport:
      TakeoffModel.BuildListOrderRows();
      WriteTabExport();
      break;
    case KindStr:
      TakeoffModel.BuildExportRows();
      BuildStrUnits();
      WriteStrFile();
      break;
    case KindAcca:
      TakeoffModel.BuildExportRows();
      WriteAccaFile();
      break;
    case KindMastro:
      TakeoffModel.BuildExportRows();
      WriteMastroFile();
      break;
    case KindOwnXml: {
      TakeoffModel.BuildListOrderRows();
      bool measured = false;
      for (int32_t r = 0; r < TakeoffModel.rows.GetCount() && !measured; ++r)
        measured = TakeoffModel.rows[r].components.GetCount() > 0;
      // A database without one item is no result: its frame alone would pass for an export.
      if (!measured)
        return false;
      WriteOwnXmlDatabase();
      break;
    }
    default:
      break;
  }
  return lines.GetCount() > 1;
}
