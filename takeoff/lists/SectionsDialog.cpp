/*
 * Lets the user mark which section, elevation and interior elevation databases belong to the
 * model. Run keeps a pointer to the target, the databases are collected from the host, and the
 * list shows one row for each, marked if the model already has it. Storing replaces the model's
 * list with the marked rows. Row r stands for databases entry r - 1, so that list must stay
 * unchanged while the dialog is open.
 */
#include "takeoff/lists/SectionsDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/api/APIDatabase.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

namespace {

constexpr int16_t kWidth = 272;
constexpr int16_t kHeight = 205;
constexpr int16_t kAll = 4;
constexpr int16_t kList = 5;
constexpr int16_t kMarkTab = 1;
constexpr int16_t kNameTab = 2;
constexpr int16_t kRowHeight = 16;
constexpr DGListTabData kTabs[2] = {{5, 25}, {26, 230}};

bool RowMarked(int16_t dialId, int16_t row) {
  return DGListGetTabItemIcon(dialId, kList, row, kMarkTab) == DG_LIST_CHECKEDICON;
}

void MarkRow(int16_t dialId, int16_t row, bool marked) {
  DGListSetTabItemIcon(dialId, kList, row, kMarkTab, marked ? DG_LIST_CHECKEDICON : DG_LIST_UNCHECKEDICON);
}

// An empty list counts as all marked, so the box is then checked.
bool AllMarked(int16_t dialId) {
  for (int16_t row = 1, n = DGListGetItemCount(dialId, kList); row <= n; ++row)
    if (!RowMarked(dialId, row))
      return false;
  return true;
}

// Identity is decided by SameDatabase. It both keeps duplicates out of the collected list and
// finds the rows to mark.
bool Contains(const ZR_List<CDatabase>& list, const CDatabase& database) {
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (list[i].SameDatabase(database))
      return true;
  return false;
}

struct SectionsHandler : ZR_DialogHandler<SectionsHandler, CDlgSections> {
  void OnInit() {
    OpenListDialog(dialog, dialId);
    DGSetDialogSize(dialId, 0, kWidth, kHeight);
    DGSetFocus(dialId, 0);
  }
  int16_t OnClose() { return CloseListDialog(dialog, item); }
  int16_t OnClick() {
    // Click data is read only for the list; other items get row 0 and x -1, which lie outside the
    // mark column.
    const auto* click = item == kList ? MessageData<DGListClickData>() : nullptr;
    return dialog.Click(item, click != nullptr ? click->row : 0, click != nullptr ? click->h : -1);
  }
  void OnChange() { dialog.Change(item); }
};

}  // namespace

// The pointer stays in model after the dialog has closed, so each run sets it anew.
bool CDlgSections::Run(TakeoffData& target) {
  model = &target;
  int16_t result = 0;
  ZR_ModalDialog(SectionsDialogId, SectionsHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

void CDlgSections::CollectDatabases() {
  databases.Clear();
  // Sections, elevations, interior elevations.
  for (int32_t code : {HostOps::FourCC("GSDI"), HostOps::FourCC("GEDI"), HostOps::FourCC("GIED")}) {
    API_DatabaseUnId* ids = nullptr;
    // A kind that fails or yields nothing is passed over, and the other kinds are still collected.
    if (HostDatabaseRequest(code, &ids, nullptr) != NoError || ids == nullptr)
      continue;
    // The number of ids follows from the block size: a block of two records gives 2.
    const auto count = static_cast<int32_t>(BMGetPtrSize(reinterpret_cast<const char*>(ids)) /
                                            static_cast<GSSize>(sizeof(API_DatabaseUnId)));
    for (int32_t i = 0; i < count; ++i) {
      API_DatabaseInfo info{};
      // Only the two id parts are filled in; the request looks the database up by them and
      // supplies the rest, including the name. If it fails, just this database is left out.
      info.databaseId[0] = ids[i].id[0];
      info.databaseId[1] = ids[i].id[1];
      if (HostDatabaseRequest(HostOps::FourCC("GDBI"), &info, nullptr) != NoError)
        continue;
      const CDatabase database(info, ZR_String(info.name));
      if (!Contains(databases, database))
        databases.Insert(database, -1);
    }
    // Released after the loop, which still reads the ids, and once for each kind that returned a
    // block.
    GSPtr block = reinterpret_cast<GSPtr>(ids);
    BMKillPtr(&block);
  }
}

void CDlgSections::Init() {
  const int16_t id = dialogId;
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, 20).GetText());
  DGSetItemText(id, DG_OK, "OK");
  DGSetItemText(id, DG_CANCEL, TakeoffString(TakeoffMainList, 1).GetText());
  DGSetItemText(id, 3, TakeoffString(TakeoffMainList, 143).GetText());
  DGSetItemText(id, kAll, TakeoffString(TakeoffMainList, 35).GetText());
  CollectDatabases();
  DGListSetTabData(id, kList, 2, kTabs);
  DGListSetItemHeight(id, kList, kRowHeight);
  DGListDeleteItem(id, kList, DG_ALL_ITEMS);
  for (int32_t i = 0; i < databases.GetCount(); ++i) {
    const auto row = static_cast<int16_t>(i + 1);
    DGListInsertItem(id, kList, DG_LIST_BOTTOM);
    DGListSetTabItemText(id, kList, row, kNameTab, databases[i].name.GetText());
    // Without a model each row starts unmarked.
    MarkRow(id, row, model != nullptr && Contains(model->databases, databases[i]));
  }
  DGSetItemValLong(id, kAll, AllMarked(id) ? 1 : 0);
}

int16_t CDlgSections::Click(int16_t item, int16_t row, int16_t x) {
  if (item == DG_OK || item == DG_CANCEL)
    return item;
  if (item != kList)
    return 0;
  // Only the first tab toggles, x from 5 to 25; a click on the name leaves the mark alone.
  if (row >= 1 && row <= DGListGetItemCount(dialogId, kList) && x >= kTabs[0].begPos && x <= kTabs[0].endPos)
    MarkRow(dialogId, row, !RowMarked(dialogId, row));
  // Recomputed after each click in the list, so clearing one row also clears the box for all.
  DGSetItemValLong(dialogId, kAll, AllMarked(dialogId) ? 1 : 0);
  return 0;
}

void CDlgSections::Change(int16_t item) {
  if (item != kAll)
    return;
  // The box is forced on, so clicking it marks everything but never unmarks; single rows have to
  // be cleared in the list.
  DGSetItemValLong(dialogId, kAll, 1);
  for (int16_t row = 1, n = DGListGetItemCount(dialogId, kList); row <= n; ++row)
    MarkRow(dialogId, row, true);
}

// The model's list is rebuilt, not added to: a database it held before that has no marked row now
// drops out. The order becomes that of the rows.
void CDlgSections::Store() {
  if (model == nullptr)
    return;
  model->databases.Clear();
  for (int16_t row = 1, n = DGListGetItemCount(dialogId, kList); row <= n && row <= databases.GetCount(); ++row)
    if (RowMarked(dialogId, row))
      model->databases.Insert(databases[row - 1], -1);
}
