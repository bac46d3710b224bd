// The list written as tab-separated text instead of a list window: the layout asked where it matters,
// the file chosen, the rows composed and written.
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/lists/ExportDialogs.h"
#include "takeoff/lists/rows/ListRowLayouts.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/TakeoffData.h"

bool CPriceList::ComposeListText() {
  CTakeoffSettings& s = TakeoffSettings;
  // A text has no chapters, pages or subtotals; every component is listed.
  const int16_t chapterSwitch = s.chapterSwitch;
  const int16_t newPage = s.newPagePerChapter;
  const int16_t partialTotals = s.partialTotals;
  const int16_t components = s.componentsSwitch;
  const int32_t subtotals = s.subtotalsBy;
  s.chapterSwitch = 0;
  s.newPagePerChapter = 0;
  s.partialTotals = 0;
  s.componentsSwitch = 1;
  s.subtotalsBy = 4;
  lines.Clear();
  listRows.Clear();
  const int32_t mode = s.GetListOrder();
  if (mode != -1) {
    WriteListHeaderText();
    BuildListRows(TakeoffModel, listRows, nullptr, s.listKind == 1, false);
    WriteListRowsText();
  }
  s.chapterSwitch = chapterSwitch;
  s.newPagePerChapter = newPage;
  s.partialTotals = partialTotals;
  s.componentsSwitch = components;
  s.subtotalsBy = subtotals;
  return lines.GetCount() > 1;
}

void WriteListAsText() {
  CPriceList document(KindListText);
  document.textLayout = 0;
  if (TakeoffSettings.listKind == 1 && TakeoffSettings.componentsSwitch == 1) {
    CDlgTextExportFormat layout;
    if (layout.Run())
      document.textLayout = layout.format;
  }
  bool cancelled = false;
  while (!document.ChooseExportFile(cancelled))
    TakeoffShowError(11, -1);
  if (cancelled)
    return;
  if (!document.ComposeListText())
    TakeoffShowError(13, -1);
  else if (!document.WriteLines(false))
    TakeoffShowError(10, -1);
}
