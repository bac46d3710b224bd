/*
 * Runs three modal dialogs, each on a record the caller owns: two show a stored entry beside a
 * typed one and ask whether to replace it, the third searches the model's components by
 * description. The run function fills the record and passes its address as the dialog's user data;
 * the handler's OnInit then writes the item texts, and OnClick decides which item ends the dialog.
 * In the search, RunSearch fills the record's results and the visible list in step, and ShowResult
 * displays the selected one. Choosing a result hands its model index to the caller's link function
 * and leaves the dialog open.
 */
#include "takeoff/components/pricelist/ReplaceDialogs.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/dg/DG.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int32_t kReplaceEntry = 99, kOldEntry = 97, kNewEntry = 98, kChooseEntry = 7, kDoneEntry = 32,
                  kSearchEntry = 118;
constexpr int32_t kComponentTitle = 11, kChapterTitle = 13, kSearchTitle = 16;

void SetText(int16_t dialId, int16_t item, const ZR_String& text) { DGSetItemText(dialId, item, text.GetText()); }
void SetEntry(int16_t dialId, int16_t item, int32_t entry) { SetText(dialId, item, TakeoffString(TakeoffMainList, entry)); }

// The replace dialogs differ in their items: the component shows ten values, the chapter four.
struct ReplaceLayout {
  bool component;
  int16_t width, height;
};

// Shared by both replace dialogs. The item numbers are computed from the first item of each half,
// so the dialog resource has to keep its items in exactly this order.
void InitReplace(ReplaceRecord& record, int16_t dialId, const ReplaceLayout& layout) {
  record.dialogId = dialId;
  DGSetDialogTitle(dialId, TakeoffString(TakeoffTitleList, layout.component ? kComponentTitle : kChapterTitle).GetText());
  SetEntry(dialId, 1, kReplaceEntry);
  SetEntry(dialId, 2, 1);
  if (layout.component) {
    // Left half from item 3, right half from item 14, each: group, then label and value pairs.
    for (auto [first, side, entry] : {std::tuple<int16_t, const Comp*, int32_t>{3, &record.stored, kOldEntry},
                                      {14, &record.typed, kNewEntry}}) {
      SetEntry(dialId, first, entry);
      const Comp& c = *side;
      const std::pair<int32_t, ZR_String> rows[] = {{2, c.code}, {3, c.description}, {4, c.brief},
                                                    {5, c.unit}, {6, c.GetPriceText()}};
      // The group text takes the first item and the five label and value pairs take the next ten,
      // so the left half fills items 3 to 13 and the right half 14 to 24. Another row here would
      // run into item 14 and need both the start numbers and the resource changed.
      int16_t item = static_cast<int16_t>(first + 1);
      for (const auto& [label, value] : rows) {
        SetEntry(dialId, item++, label);
        SetText(dialId, item++, value);
      }
    }
  } else {
    // A half is five items here, group, code label, code, description label and description: 3 to
    // 7 for the stored chapter and 8 to 12 for the typed one.
    for (auto [first, side, entry] : {std::tuple<int16_t, const Comp*, int32_t>{3, &record.stored, kOldEntry},
                                      {8, &record.typed, kNewEntry}}) {
      SetEntry(dialId, first, entry);
      SetEntry(dialId, static_cast<int16_t>(first + 1), 2);
      SetText(dialId, static_cast<int16_t>(first + 2), side->code);
      SetEntry(dialId, static_cast<int16_t>(first + 3), 3);
      SetText(dialId, static_cast<int16_t>(first + 4), side->description);
    }
  }
  DGSetDialogSize(dialId, 0, layout.width, layout.height);
  DGSetFocus(dialId, DG_NO_ITEM);
}

struct ComponentReplaceHandler : ZR_DialogHandler<ComponentReplaceHandler, ReplaceRecord> {
  void OnInit() { InitReplace(dialog, dialId, {true, 670, 349}); }
  // Only the two buttons give an answer; a click on any other item returns 0 and the dialog stays
  // open.
  int16_t OnClick() { return item == 1 || item == 2 ? item : 0; }
  void OnClose() { dialog.dialogId = 0; }
};

struct ChapterReplaceHandler : ZR_DialogHandler<ChapterReplaceHandler, ReplaceRecord> {
  void OnInit() { InitReplace(dialog, dialId, {false, 670, 161}); }
  int16_t OnClick() { return item == 1 || item == 2 ? item : 0; }
  void OnClose() { dialog.dialogId = 0; }
};

// Both entries are copied into the record first, because OnInit reads them from there and not from
// the arguments. Only result 1, the replace button, counts as consent; the starting 0 and button 2
// both answer false.
bool RunReplace(int16_t resId, DGDialCallBack callback, ReplaceRecord& record, const Comp& stored, const Comp& typed) {
  record.stored = stored;
  record.typed = typed;
  int16_t result = 0;
  ZR_ModalDialog(resId, callback, reinterpret_cast<DGUserData>(&record), &result);
  return result == 1;
}

namespace SearchItem {
enum : int16_t {
  Choose = 1, Done = 2, Text = 3, Search = 4, Results = 5, Code = 8, Description = 10, Brief = 12, Unit = 14,
  Price = 16
};
}

// Brings the detail items and the Choose button in line with selectedRow. The row counts from 1
// and the results from 0, so row 3 shows results[2]. A row of 0 or beyond the results blanks the
// details and disables Choose, so there is nothing to link without a selected result.
void ShowResult(SearchRecord& record) {
  const int16_t dialId = record.dialogId;
  const bool row = record.selectedRow > 0 && record.selectedRow <= record.results.GetCount();
  const Comp empty;
  const Comp& c = row ? record.results[record.selectedRow - 1] : empty;
  SetText(dialId, SearchItem::Code, row ? c.code : ZR_String(""));
  SetText(dialId, SearchItem::Description, row ? c.description : ZR_String(""));
  SetText(dialId, SearchItem::Brief, row ? c.brief : ZR_String(""));
  SetText(dialId, SearchItem::Unit, row ? c.unit : ZR_String(""));
  SetText(dialId, SearchItem::Price, row ? c.GetPriceText() : ZR_String(""));
  if (row)
    DGEnableItem(dialId, SearchItem::Choose);
  else
    DGDisableItem(dialId, SearchItem::Choose);
}

void RunSearch(SearchRecord& record) {
  const int16_t dialId = record.dialogId;
  SearchComponents(*record.model, ZR_GetItemText(dialId, SearchItem::Text), record.results);
  // The old rows go first, since the loop numbers the new ones from 1 and relies on row k + 1
  // standing for results[k]; ShowResult depends on the same pairing.
  DGListDeleteItem(dialId, SearchItem::Results, DG_ALL_ITEMS);
  for (int32_t k = 0; k < record.results.GetCount(); ++k) {
    const auto row = static_cast<int16_t>(k + 1);
    DGListInsertItem(dialId, SearchItem::Results, DG_LIST_BOTTOM);
    DGListSetTabItemText(dialId, SearchItem::Results, row, 1, record.results[k].code.GetText());
    DGListSetTabItemText(dialId, SearchItem::Results, row, 2, record.results[k].brief.GetText());
  }
  // A row number kept from the previous search would point at an unrelated component in the new
  // results.
  record.selectedRow = 0;
  ShowResult(record);
}

struct SearchHandler : ZR_DialogHandler<SearchHandler, SearchRecord> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetDialogTitle(dialId, TakeoffString(TakeoffTitleList, kSearchTitle).GetText());
    SetEntry(dialId, SearchItem::Choose, kChooseEntry);
    SetEntry(dialId, SearchItem::Done, kDoneEntry);
    SetEntry(dialId, SearchItem::Search, kSearchEntry);
    for (auto [label, entry] : {std::pair<int16_t, int32_t>{7, 2}, {9, 3}, {11, 4}, {13, 5}, {15, 6}})
      SetEntry(dialId, label, entry);
    // The record may still hold results of an earlier run; with the list emptied and no row
    // selected, none of them is shown.
    DGListDeleteItem(dialId, SearchItem::Results, DG_ALL_ITEMS);
    dialog.selectedRow = 0;
    ShowResult(dialog);
    DGSetFocus(dialId, SearchItem::Text);
    DGSetDialogSize(dialId, 0, 340, 534);
  }

  int16_t OnClick() {
    switch (item) {
      case SearchItem::Search: RunSearch(dialog); return 0;
      case SearchItem::Choose: {
        // A result's position in the list is not its position in the model, so the code is read
        // back from the list and looked up among the model's components. For example, the first
        // row may be component 12, and 12 is what the link function needs. A negative index or a
        // record without a link function changes nothing.
        const ZR_String code = ZR_GetListTabItemText(dialId, SearchItem::Results, 1, 0);
        int32_t index = -1;
        dialog.model->components.Find(CodeEquals, index, &code);
        if (index >= 0 && dialog.link != nullptr)
          dialog.link(dialog.page, index);
        return 0;
      }
      case SearchItem::Done: return SearchItem::Done;
      default: return 0;
    }
  }

  void OnChange() {
    if (item == SearchItem::Results && msgData == 0) {
      // The list reports its selection counted from 1, with 0 for none, which is the form
      // ShowResult expects.
      dialog.selectedRow = DGListGetSelected(dialId, SearchItem::Results);
      ShowResult(dialog);
    }
  }

  void OnClose() { dialog.dialogId = 0; }
};

}  // namespace

bool ReplaceComponentDialog(ReplaceRecord& record, const Comp& stored, const Comp& typed) {
  return RunReplace(ReplaceComponentDialogId, &ComponentReplaceHandler::Callback, record, stored, typed);
}

bool ReplaceChapterDialog(ReplaceRecord& record, const Comp& stored, const Comp& typed) {
  return RunReplace(ReplaceChapterDialogId, &ChapterReplaceHandler::Callback, record, stored, typed);
}

// The results are cleared before the text is tested, so an empty text also removes what an earlier
// search found. Searching "wall" finds "Brick Wall 20 cm", but not a component that has the word
// only in its code or brief text.
void SearchComponents(const TakeoffData& model, const ZR_String& text, ZR_List<Comp>& results) {
  results.Clear();
  if (text.GetLength() == 0)
    return;
  for (int32_t i = 0; i < model.components.GetCount(); ++i) {
    const Comp& component = model.components[i];
    if (component.placeholder == 0 && component.description.FindNoCase(text.GetText(), 0) >= 0)
      results.Insert(component, -1);
  }
}

// The page is not used by the dialog itself; it is only handed back to the link function. The
// model is the global one, so the indexes passed to that function refer to
// TakeoffModel.components.
int16_t SearchComponentsDialog(SearchRecord& record, void* page, SearchLinkProc link) {
  record.page = page;
  record.link = link;
  record.model = &TakeoffModel;
  int16_t result = 0;
  ZR_ModalDialog(SearchDialogId, &SearchHandler::Callback, reinterpret_cast<DGUserData>(&record), &result);
  return result;
}
