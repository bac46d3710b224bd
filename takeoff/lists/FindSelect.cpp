/*
 * Searches the project for elements whose links match a chosen condition and makes them the host's
 * selection. The command runs the dialog, collects candidates from the current selection or from
 * the kinds and layers chosen, tests each one's user data, and only then replaces the selection.
 * FindSelectData is both the dialog's state and the search's input: Init puts its values into the
 * items and Store reads them back. While the dialog is open, the layer choice lives in the icons
 * of the list rows, and the rows run parallel to listedLayers.
 */
#include "takeoff/lists/FindSelect.h"

#include <cstring>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIAttributes.h"
#include "host/api/APIErrors.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

namespace {

constexpr int16_t kWidth = 272;
constexpr int16_t kHeight = 404;
constexpr int16_t kLayerIcon = 32003;
constexpr int16_t kMarkTab = 1;
constexpr int16_t kNameTab = 2;
constexpr int16_t kLayerRowHeight = 16;
// Click tests the mouse position against the first of these columns, so the area that toggles a
// mark follows any change made here.
constexpr DGListTabData kLayerTabs[2] = {{5, 25}, {26, 230}};
// The host's own layer keeps the host's name in the list, whatever it is called in the project.
constexpr const char* kHostLayerName = "ArchiCAD";
// Layers with these flags (hidden, locked) are not offered.
constexpr int16_t kUnofferedLayer = APILay_Hidden | APILay_Locked;

void SetMain(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}

bool Checked(int16_t dialId, int16_t item) { return DGGetItemValLong(dialId, item) != 0; }

// The icon is the only record of a row's mark until Store turns the marked rows into chosenLayers.
bool RowMarked(int16_t dialId, int16_t row) {
  return DGListGetTabItemIcon(dialId, FindItem::Layers, row, kMarkTab) == DG_LIST_CHECKEDICON;
}

void MarkRow(int16_t dialId, int16_t row, bool marked) {
  DGListSetTabItemIcon(dialId, FindItem::Layers, row, kMarkTab, marked ? DG_LIST_CHECKEDICON : DG_LIST_UNCHECKEDICON);
}

struct FindSelectHandler : ZR_DialogHandler<FindSelectHandler, FindSelectData> {
  void OnInit() {
    OpenListDialog(dialog, dialId);
    DGSetDialogSize(dialId, 0, kWidth, kHeight);
  }
  int16_t OnClick() {
    if (item == DG_OK || item == DG_CANCEL)
      return static_cast<int16_t>(ZR_FilterDialogResult(item));
    // A click may come without list data; row 0 and x -1 then stand in, and Click's range test
    // rejects both.
    const auto* click = MessageData<DGListClickData>();
    return dialog.Click(item, click != nullptr ? click->row : 0, click != nullptr ? click->h : -1);
  }
  void OnChange() { dialog.Change(item); }
  void OnClose() { CloseListDialog(dialog, item); }
};

// Same element: type, variation, index and GUID.
bool SameElement(const API_Elem_Head& a, const API_Elem_Head& b) {
  return a.typeID == b.typeID && a.variationID == b.variationID && a.index == b.index &&
         std::memcmp(&a.guid, &b.guid, sizeof a.guid) == 0;
}

// An empty choice matches no layer, so a search by kinds with no row marked finds nothing.
bool LayerChosen(const FindSelectData& data, int16_t layer) {
  for (int32_t i = 0; i < data.chosenLayers.GetCount(); ++i)
    if (data.chosenLayers[i] == layer)
      return true;
  return false;
}

}  // namespace

void FindSelectData::Clear() {
  kinds.Clear();
  chosenLayers.Clear();
  listedLayers.Clear();
}

bool FindSelectData::RunDialog() {
  selectionOnly = 0;
  Clear();
  // Init and Store index straight into kinds, so the list must have its 24 entries before the
  // dialog opens.
  for (int32_t k = 0; k < FindSelectKindCount; ++k)
    kinds.Insert(0, -1);
  mode = NotLinked;
  int16_t result = 0;
  ZR_ModalDialog(FindSelectDialogId, FindSelectHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

void FindSelectData::Init() {
  using namespace FindItem;
  const int16_t id = dialogId;
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, 21).GetText());
  SetMain(id, 2, 1);
  SetMain(id, 3, 144);
  // The FindItem qualifier is needed here: inside the class a bare EmptyFormulas or NotLinked
  // means the Mode value (0 or 1), not the item number (4 or 5), because class scope is searched
  // before names from a using directive.
  SetMain(id, FindItem::EmptyFormulas, 145);
  SetMain(id, FindItem::NotLinked, 146);
  SetMain(id, AllKinds, 36);
  SetMain(id, 31, 33);
  DGSetItemValLong(id, FindItem::NotLinked, 1);
  DGSetItemValLong(id, SelectionOnly, selectionOnly);
  for (int16_t item = FirstKind; item <= LastKind; ++item)
    DGSetItemValLong(id, item, kinds[item - FirstKind]);
  // The last kind's box is item 35, outside the run 7 to 29, so the loop above cannot reach it;
  // Store treats it separately too.
  DGSetItemValLong(id, MepKind, kinds[FindSelectKindCount - 1]);
  DGSetItemValLong(id, AllKinds, 0);

  // Must come before the rows are inserted: row i + 1 shows listedLayers[i], and Store relies on
  // that pairing to get from a row back to its layer.
  FillLayers();
  DGPopUpDeleteItem(id, LayerFilter, DG_ALL_ITEMS);
  for (int16_t k = 0; k < 2; ++k) {
    DGPopUpInsertItem(id, LayerFilter, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(id, LayerFilter, static_cast<int16_t>(k + 1), TakeoffString(TakeoffMainList, k == 0 ? 35 : 81).GetText());
  }
  DGListSetTabData(id, Layers, 2, kLayerTabs);
  DGListSetItemHeight(id, Layers, kLayerRowHeight);
  DGListDeleteItem(id, Layers, DG_ALL_ITEMS);
  for (int32_t i = 0; i < listedLayers.GetCount(); ++i) {
    const auto row = static_cast<int16_t>(i + 1);
    DGListInsertItem(id, Layers, DG_LIST_BOTTOM);
    const int16_t layer = listedLayers[i];
    const ZR_String name = layer == 1 ? ZR_String(kHostLayerName) : ZR_GetAttributeName(layer, API_LayerID);
    DGListSetTabItemText(id, Layers, row, kNameTab, name.GetText());
    DGListSetTabItemIcon(id, Layers, row, kNameTab, kLayerIcon);
    // Every layer starts marked, which is why the pop-up can be set to its first entry below
    // without counting.
    MarkRow(id, row, true);
  }
  DGPopUpSelectItem(id, LayerFilter, 1);
}

// The layers change while the project is edited: the table is read again each time the dialog opens,
// so that a layer made since the last use is offered.
void FindSelectData::FillLayers() {
  TakeoffLoadLayerTable();
  TakeoffSortLayerTable();
  listedLayers.Clear();
  for (int32_t i = 0; i < TakeoffLayerTable.GetCount(); ++i)
    if ((TakeoffLayerTable[i].head.flags & kUnofferedLayer) == 0)
      listedLayers.Insert(TakeoffLayerTable[i].head.index, -1);
}

// "All" in the layer pop-up while every row is marked, else "Selected".
void FindSelectData::SyncLayerFilter() {
  const int16_t rows = DGListGetItemCount(dialogId, FindItem::Layers);
  int16_t marked = 0;
  for (int16_t row = 1; row <= rows; ++row)
    marked = static_cast<int16_t>(marked + (RowMarked(dialogId, row) ? 1 : 0));
  // A list without rows gives 0 == 0 and so shows "All".
  DGPopUpSelectItem(dialogId, FindItem::LayerFilter, marked == rows ? 1 : 2);
}

int16_t FindSelectData::Click(int16_t item, int16_t row, int16_t x) {
  if (item != FindItem::Layers)
    return 0;
  // Only a click in the mark column, x from 5 to 25, on an existing row toggles it. The pop-up is
  // brought up to date afterwards, so marking the last open row by hand turns it back to "All".
  if (row >= 1 && row <= DGListGetItemCount(dialogId, item) && x >= kLayerTabs[0].begPos && x <= kLayerTabs[0].endPos)
    MarkRow(dialogId, row, !RowMarked(dialogId, row));
  SyncLayerFilter();
  return 0;
}

bool FindSelectData::AllKindsChecked() const {
  for (int16_t item = FindItem::FirstKind; item <= FindItem::LastKind; ++item)
    if (!Checked(dialogId, item))
      return false;
  return true;
}

void FindSelectData::Change(int16_t item) {
  using namespace FindItem;
  const int16_t id = dialogId;
  if (item == SelectionOnly) {
    const bool only = Checked(id, SelectionOnly);
    if (only)
      DGSetItemValLong(id, AllKinds, 0);
    else
      DGSetItemValLong(id, AllKinds, AllKindsChecked() ? 1 : 0);
    for (int16_t other = AllKinds; other <= Layers; ++other) {
      if (only)
        DGDisableItem(id, other);
      else
        DGEnableItem(id, other);
    }
  } else if ((item >= FirstKind && item <= LastKind) || item == MepKind) {
    // Unticking a box clears "all kinds" at once; ticking one sets it only if items 7 to 29 are
    // now all ticked.
    DGSetItemValLong(id, AllKinds, Checked(id, item) && AllKindsChecked() ? 1 : 0);
  } else if (item == AllKinds) {
    for (int16_t kind = FirstKind; kind <= AllKinds; ++kind)
      DGSetItemValLong(id, kind, 1);
  } else if (item == LayerFilter) {
    // Choosing "Selected" changes no mark. If every row is still marked, the call below puts the
    // pop-up back to "All".
    if (DGPopUpGetSelected(id, LayerFilter) == 1) {
      const int16_t rows = DGListGetItemCount(id, Layers);
      for (int16_t row = 1; row <= rows; ++row)
        MarkRow(id, row, true);
    }
    SyncLayerFilter();
  }
}

void FindSelectData::Store() {
  using namespace FindItem;
  const int16_t id = dialogId;
  mode = Checked(id, FindItem::EmptyFormulas) ? FindSelectData::EmptyFormulas : FindSelectData::NotLinked;
  selectionOnly = Checked(id, SelectionOnly) ? 1 : 0;
  for (int16_t item = FirstKind; item <= LastKind; ++item)
    kinds[item - FirstKind] = Checked(id, item) ? 1 : 0;
  kinds[FindSelectKindCount - 1] = Checked(id, MepKind) ? 1 : 0;
  // Cleared first so that the list holds just the rows marked now. Row 3, for example, adds
  // listedLayers[2].
  chosenLayers.Clear();
  const int16_t rows = DGListGetItemCount(id, Layers);
  for (int16_t row = 1; row <= rows && row <= listedLayers.GetCount(); ++row)
    if (RowMarked(id, row))
      chosenLayers.Insert(listedLayers[row - 1], -1);
}

ZR_List<API_Element> FindSelectCandidates(const FindSelectData& data) {
  ZR_List<API_Element> candidates;
  // With selection only, kinds and layers play no part. A failed read gives an empty list, not a
  // partial one.
  if (data.selectionOnly == 1) {
    if (!ZR_ReadSelectedElements(candidates, true, 0, false, false, -1))
      candidates.Clear();
    return candidates;
  }
  // Kinds sharing a host type meet the same elements: the index by GUID keeps each element once.
  std::unordered_multimap<API_Guid, int32_t> known;
  for (int32_t k = 0; k < FindSelectKindCount && k < data.kinds.GetCount(); ++k) {
    if (data.kinds[k] != 1)
      continue;
    const int32_t type = ListKindToElemType(k);
    int32_t count = 0;
    if (HostElementGetCount(type, &count) != NoError)
      continue;
    // The host counts elements from 1. The visibility filter goes first, so that elements on
    // hidden layers are not read in full.
    for (int32_t i = 1; i <= count; ++i) {
      bool passes = false;
      if (HostElementFilter(type, i, APIFilt_OnVisLayer, 0, &passes) != NoError || !passes)
        continue;
      API_Element element;
      std::memset(static_cast<void*>(&element), 0, sizeof element);
      element.header.typeID = type;
      element.header.index = i;
      if (HostElementGet(&element) != NoError || !LayerChosen(data, element.header.layer))
        continue;
      // The index holds positions in candidates, not elements. They stay valid because the list
      // only grows at its end during the search.
      const auto [first, last] = known.equal_range(element.header.guid);
      bool seen = false;
      for (auto it = first; it != last && !seen; ++it)
        seen = SameElement(candidates[it->second].header, element.header);
      if (seen)
        continue;
      // Taken before the insert, when the count equals the index the new element will get: with 7
      // candidates it lands at 7. It is indexed only if the insert succeeded, so no position
      // points past the end.
      const int32_t position = candidates.GetCount();
      if (candidates.Insert(element, -1))
        known.emplace(element.header.guid, position);
    }
  }
  return candidates;
}

bool FindSelectMatches(const API_Elem_Head& head, int32_t mode) {
  API_ElementUserData userData{};
  const GSErrCode err = HostElementUserDataGet(&head, &userData);
  // An element without user data has no links at all, so it matches "not linked" and can never
  // have an empty formula. Any other error matches in neither mode.
  if (err == APIERR_NOUSERDATA)
    return mode == FindSelectData::NotLinked;
  if (err != NoError)
    return false;
  // Record 0 counts for neither test: one record still means not linked, and with three records
  // only 1 and 2 are checked for an empty formula.
  const int32_t records = LinkRecordCount(userData.dataHdl);
  bool found = false;
  if (mode == FindSelectData::NotLinked) {
    found = records <= 1;
  } else {
    for (int32_t r = 1; r < records && !found; ++r)
      found = LinkRecordAt(userData.dataHdl, r).Get(CUData::Formula).GetLength() == 0;
  }
  // The records are read out of this handle, so it can be released only after the tests.
  BMKillHandle(&userData.dataHdl);
  return found;
}

void FindAndSelectCommand(TakeoffData& model) {
  (void)model;  // the search reads the host's elements and their links, nothing of the model
  FindSelectData data;
  if (!data.RunDialog())
    return;
  const ZR_List<API_Element> candidates = FindSelectCandidates(data);
  ZR_List<API_Element> result;
  for (int32_t i = 0; i < candidates.GetCount(); ++i)
    if (FindSelectMatches(candidates[i].header, data.mode))
      result.Insert(candidates[i], -1);
  // Clearing has to wait until the candidates are read, since with selection only they come from
  // this very selection. From here on, an early return leaves nothing selected.
  HostSelectionSet(nullptr, 0, false);
  if (result.GetCount() == 0)
    return;
  GSHandle items = nullptr;
  if (!ZR_ElementsToNeigs(result, &items))
    return;
  // The handle carries no count of its own; its size in bytes divided by the size of one entry
  // gives it.
  const auto count = static_cast<int32_t>(BMGetHandleSize(items) / static_cast<GSSize>(sizeof(API_Neig)));
  if (count > 0)
    HostSelectionSet(items, count, true);
  BMKillHandle(&items);
}
