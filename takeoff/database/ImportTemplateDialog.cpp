/*
 * Runs a modal dialog that edits the document's import template through a grid of ten rows and
 * five visible columns. The scroll bar's value plus a column gives the cell index, so the grid
 * functions read it afresh and must run after it is set. Row buttons, pop-ups and the skip field
 * write straight into the template as the user works, before either button closes the dialog. The
 * pop-ups draw their rows from a global table, which is filled on opening and whose marks are
 * recounted after kinds change.
 */
#include "takeoff/database/ImportTemplateDialog.h"

#include <cstring>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_ItemPainter.h"
#include "common/files/ZR_Location.h"
#include "host/dg/DG.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/database/Units.h"
#include "takeoff/shell/TakeoffStrings.h"

// Entry i belongs to dialog item 131 + i, the cell in grid row i / 5 and column i % 5. The table
// outlives the dialog, so BuildPopups clears each entry before filling it.
FieldPopupEntry FieldPopupTable[FieldPopupCount];
// Index of the entry FieldPopupCallback reads. All entries carry equal texts, icons and marks, so
// after setup entry 0 can answer for every pop-up.
int32_t FieldPopupServed = 0;

namespace {

// Row buttons, cell texts, cell icons and pop-ups are numbered row by row without gaps; Item and
// PopupChanged depend on this.
enum : int16_t {
  ImportButton = 1, CancelButton = 2, LegendBox = 3, FileLabel = 16, FileName = 17, RowsIcon = 18, RowsHint = 19,
  ScrollBar = 20, FirstRowButton = 21, FirstCellText = 31, FirstCellIcon = 81, FirstPopup = 131,
  FirstGridLine = 182, LastGridLine = 198, SkipLabel = 199, SkipEdit = 200, SkipUnit = 201
};
constexpr int32_t kRows = 10;
constexpr int32_t kColumns = 5;
// Indexed by kind, with entry 0 for a cell without one. Kind 0 has the highest id, so an id cannot
// be computed from the kind.
constexpr int16_t kKindIcons[CellKindCount] = {32627, 32622, 32623, 32624, 32625, 32626};
constexpr uint32_t kRowFlags = 0x80030000u;
constexpr uint32_t kMarkedRowFlags = 0x81030108u;
constexpr int32_t kFlagsOffset = 3300;
constexpr int32_t kIconOffset = 3304;

int16_t KindIcon(int32_t kind) { return kind >= 1 && kind < CellKindCount ? kKindIcons[kind] : kKindIcons[0]; }

// Row 2, column 3 of the pop-ups is 131 + 5 * 2 + 3 = 144; PopupChanged undoes this with 13 / 5 =
// 2 and 13 % 5 = 3.
int16_t Item(int16_t base, int32_t row, int32_t column) { return static_cast<int16_t>(base + kColumns * row + column); }

CImportTemplate& TemplateOf(ImportTemplateData& data) { return data.document->importTemplate; }

// Choice k (1..5) is marked while some cell of any row holds kind k.
void RecomputeMarks(const CImportTemplate& t) {
  // Kinds index this array unchecked, so the template must hold only kinds from 0 to CellKindCount
  // - 1.
  bool held[CellKindCount] = {};
  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t c = 0; c < t.CellCount(r); ++c)
      held[t.CellKind(r, c)] = true;
  // Every entry gets the same marks, which lets one entry serve all pop-ups. Choice 0 stands for
  // no field and is never marked.
  for (FieldPopupEntry& entry : FieldPopupTable)
    for (int32_t k = 0; k < entry.marks.GetCount(); ++k)
      entry.marks[k] = k > 0 && held[k];
}

// A cell text is wide while its row shows no field pop-up, and makes room for the pop-up at its right
// end while it does.
constexpr int16_t kPopupWidth = 55, kWideCell = 168, kNarrowCell = kWideCell - kPopupWidth;

int16_t ItemWidth(int16_t dialId, int16_t item) {
  int16_t left = 0, right = 0;
  DGGetItemRect(dialId, item, &left, nullptr, &right, nullptr);
  return static_cast<int16_t>(right - left);
}

// The width test makes repeated calls harmless: 113 grows by 55 to 168, and a second call changes
// nothing. Without it each scroll step would widen the text again.
void WidenCellText(int16_t dialId, int16_t item) {
  if (ItemWidth(dialId, item) < kWideCell)
    DGGrowItem(dialId, item, kPopupWidth, 0);
}

void NarrowCellText(int16_t dialId, int16_t item) {
  if (ItemWidth(dialId, item) > kNarrowCell)
    DGGrowItem(dialId, item, -kPopupWidth, 0);
}

void ShowRow(ImportTemplateData& data, int32_t row) {
  const int16_t dialId = data.dialogId;
  const CImportTemplate& t = TemplateOf(data);
  const int32_t scroll = DGGetItemValLong(dialId, ScrollBar);
  for (int32_t c = 0; c < kColumns; ++c) {
    // With the scroll bar at 3, column 2 shows cell 5 of the row.
    const int32_t index = c + scroll;
    if (index < t.CellCount(row)) {
      // Kinds count from 0 and pop-up choices from 1, hence the + 1 here and the - 1 in
      // PopupChanged.
      DGSetItemValLong(dialId, Item(FirstPopup, row, c), t.CellKind(row, index) + 1);
      DGShowItem(dialId, Item(FirstPopup, row, c));
      DGSetItemIcon(dialId, Item(FirstCellIcon, row, c), KindIcon(t.CellKind(row, index)));
      DGShowItem(dialId, Item(FirstCellIcon, row, c));
    }
    const int16_t text = Item(FirstCellText, row, c);
    if (DGIsItemVisible(dialId, Item(FirstPopup, row, c)))
      NarrowCellText(dialId, text);
    else
      WidenCellText(dialId, text);
    DGEnableItem(dialId, text);
  }
}

// Resets only the dialog items, to choice 1 and the icon of kind 0. The kinds in the template are
// cleared separately, by RowButton or by setting the template up again.
void HideRow(int16_t dialId, int32_t row) {
  for (int32_t c = 0; c < kColumns; ++c) {
    DGSetItemIcon(dialId, Item(FirstCellIcon, row, c), kKindIcons[0]);
    DGHideItem(dialId, Item(FirstCellIcon, row, c));
    DGSetItemValLong(dialId, Item(FirstPopup, row, c), 1);
    DGHideItem(dialId, Item(FirstPopup, row, c));
    WidenCellText(dialId, Item(FirstCellText, row, c));
    DGDisableItem(dialId, Item(FirstCellText, row, c));
  }
}

void ShowCellTexts(ImportTemplateData& data) {
  const CImportTemplate& t = TemplateOf(data);
  const int32_t scroll = DGGetItemValLong(data.dialogId, ScrollBar);
  // CellAt is also asked for indexes past the end of a short row, so it has to give a text for
  // those.
  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t c = 0; c < kColumns; ++c)
      DGSetItemText(data.dialogId, Item(FirstCellText, r, c), t.CellAt(r, c + scroll).GetText());
}

// On opening and after the skip count changed: the rows as read, every row released, no kind shown.
void RefreshGrid(ImportTemplateData& data) {
  const int16_t dialId = data.dialogId;
  const CImportTemplate& t = TemplateOf(data);
  int32_t widest = 0;
  for (int32_t r = 0; r < kRows; ++r)
    widest = t.CellCount(r) > widest ? t.CellCount(r) : widest;
  // A widest row of 8 cells gives a maximum of 3, which brings cells 3 to 7 into view; with five
  // cells or fewer there is nothing to scroll.
  DGSetItemMaxLong(dialId, ScrollBar, widest > kColumns ? widest - kColumns : 0);
  // Must come before ShowCellTexts, which reads the scroll position back from the item.
  DGSetItemValLong(dialId, ScrollBar, 0);
  for (int32_t r = 0; r < kRows; ++r) {
    const int16_t button = static_cast<int16_t>(FirstRowButton + r);
    DGSetItemValLong(dialId, button, 0);
    // A row without cells keeps its button disabled, so the user cannot mark it as used.
    if (t.CellCount(r) > 0)
      DGEnableItem(dialId, button);
    else
      DGDisableItem(dialId, button);
    HideRow(dialId, r);
  }
  ShowCellTexts(data);
  RecomputeMarks(t);
}

void RowButton(ImportTemplateData& data, int32_t row) {
  CImportTemplate& t = TemplateOf(data);
  if (DGGetItemValLong(data.dialogId, static_cast<int16_t>(FirstRowButton + row)) != 0) {
    t.rowUsed[row] = true;
    ShowRow(data, row);
    return;
  }
  HideRow(data.dialogId, row);
  // The kinds go before the marks are recounted; otherwise choices held only by this row would
  // stay marked.
  t.ClearRowKinds(row);
  RecomputeMarks(t);
  t.rowUsed[row] = false;
}

void Scrolled(ImportTemplateData& data) {
  ShowCellTexts(data);
  // Texts change in all rows, but only used rows have pop-ups and icons to bring in line with the
  // new position.
  for (int32_t r = 0; r < kRows; ++r)
    if (TemplateOf(data).rowUsed[r])
      ShowRow(data, r);
}

void PopupChanged(ImportTemplateData& data, int16_t item) {
  const int32_t row = (item - FirstPopup) / kColumns;
  const int32_t column = (item - FirstPopup) % kColumns;
  const int32_t value = DGGetItemValLong(data.dialogId, item);
  CImportTemplate& t = TemplateOf(data);
  const int32_t index = column + DGGetItemValLong(data.dialogId, ScrollBar);
  // A value below 1 is no choice, and an index past the row's end has no cell to store a kind for.
  if (value < 1 || index >= t.CellCount(row))
    return;
  t.SetCellKind(row, index, value - 1);
  DGSetItemIcon(data.dialogId, Item(FirstCellIcon, row, column), KindIcon(value - 1));
  // A cell that goes into the price list is set in bold.
  DGSetItemFont(data.dialogId, Item(FirstCellText, row, column),
                value != 1 ? static_cast<int16_t>(DG_IS_SMALL | DG_IS_BOLD) : DG_IS_SMALL);
  // A full recount is needed because another cell may still hold the kind this one gave up.
  RecomputeMarks(t);
}

void SkipChanged(ImportTemplateData& data) {
  const int32_t skip = DGGetItemValLong(data.dialogId, SkipEdit);
  // An unchanged number must not set the template up again, as RefreshGrid would then release
  // every row.
  if (skip == data.skipCount)
    return;
  data.skipCount = static_cast<int16_t>(skip);
  data.document->SetupImportTemplate(skip);
  RefreshGrid(data);
}

void SetTexts(ImportTemplateData& data) {
  const int16_t dialId = data.dialogId;
  DGSetDialogTitle(dialId, TakeoffString(TakeoffTitleList, 18).GetText());
  for (auto [item, entry] : {std::pair<int16_t, int32_t>{ImportButton, 136}, {CancelButton, 1}, {LegendBox, 127},
                             {FileLabel, 134}, {RowsHint, 135}, {SkipLabel, 138}, {SkipUnit, 139}})
    DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
  // Kind k has its legend label in item 5 + 2k and its text in entry 128 + k: kind 3 uses item 11
  // and entry 131.
  for (int32_t k = 0; k < CellKindCount; ++k)
    DGSetItemText(dialId, static_cast<int16_t>(5 + 2 * k), TakeoffString(TakeoffMainList, 128 + k).GetText());
  DGSetItemText(dialId, FileName, ZR_Location(data.document->name.GetText()).GetBaseName().GetText());
  DGSetItemValLong(dialId, SkipEdit, 0);
}

void BuildPopups(int16_t dialId) {
  for (int32_t i = 0; i < FieldPopupCount; ++i) {
    FieldPopupEntry& entry = FieldPopupTable[i];
    entry.dialogId = dialId;
    entry.itemId = static_cast<int16_t>(FirstPopup + i);
    // Without clearing, a second opening would append another set of choices to the first.
    entry.texts.Clear();
    entry.icons.Clear();
    entry.marks.Clear();
    for (int32_t k = 0; k < CellKindCount; ++k) {
      entry.texts.Insert(ZR_String("  ") + TakeoffString(TakeoffMainList, 128 + k), -1);
      entry.icons.Insert(kKindIcons[k], -1);
      entry.marks.Insert(false, -1);
    }
    // Set before the install so that a callback made during it reads this entry.
    FieldPopupServed = i;
    FieldPopupInit(entry);
  }
  FieldPopupServed = 0;
}

void FillBlack(const DGUserUpdateData* update) {
  if (update == nullptr)
    return;
  ZR_ItemPainter painter(update, 0);
  const ZR_ColorBytes black{};
  painter.FillPattern(painter.GetLocalRect(), black, black, nullptr);
}

struct ImportTemplateHandler : ZR_DialogHandler<ImportTemplateHandler, ImportTemplateData> {
  void OnInit() {
    // The helpers take the dialog number from the record, so it is stored first. BuildPopups
    // precedes RefreshGrid because the marks can only be set once their lists have been filled.
    dialog.dialogId = dialId;
    SetTexts(dialog);
    BuildPopups(dialId);
    RefreshGrid(dialog);
    DGSetFocus(dialId, DG_NO_ITEM);
  }

  int16_t OnClick() {
    if (item == ImportButton || item == CancelButton)
      return item;
    // Zero keeps the dialog open; a button's own number closes it and becomes the result.
    return 0;
  }

  void OnChange() {
    if (item == ScrollBar)
      Scrolled(dialog);
    else if (item >= FirstRowButton && item < FirstRowButton + kRows)
      RowButton(dialog, item - FirstRowButton);
    else if (item >= FirstPopup && item < FirstPopup + FieldPopupCount)
      PopupChanged(dialog, item);
    else if (item == SkipEdit)
      SkipChanged(dialog);
  }

  // Tracking messages arrive while the scroll bar is dragged, so the grid follows before the
  // button is let go.
  void OnTrack() {
    if (item == ScrollBar)
      Scrolled(dialog);
  }

  void OnUpdate() {
    // The grid lines are thin user items filled black.
    if (item >= FirstGridLine && item <= LastGridLine)
      FillBlack(MessageData<DGUserUpdateData>());
  }

  void OnClose() {
    // The item here is the one that closed the dialog. The field is read once more on import, so
    // the stored count matches what it shows.
    if (item == ImportButton)
      dialog.skipCount = static_cast<int16_t>(DGGetItemValLong(dialId, SkipEdit));
    dialog.dialogId = 0;
  }
};

// Writes the low byte first whatever the machine's byte order, and needs no alignment: 0x81030108
// becomes 08 01 03 81.
void Store32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

int16_t ImportTemplateDialog(ImportTemplateData& data) {
  int16_t result = 0;
  // The host carries only the address of data, so the record must live until the modal dialog
  // returns.
  ZR_ModalDialog(ImportTemplateDialogId, ImportTemplateHandler::Callback, reinterpret_cast<DGUserData>(&data), &result);
  return result;
}

void FieldPopupInit(FieldPopupEntry& entry) { InstallRowPopup(entry.dialogId, entry.itemId, 6, FieldPopupCallback); }

intptr_t FieldPopupCallback(UCRowMessage* message) {
  if (message == nullptr || FieldPopupServed < 0 || FieldPopupServed >= FieldPopupCount)
    return 0;
  const FieldPopupEntry& entry = FieldPopupTable[FieldPopupServed];
  switch (message->code) {
    case 0: return -1;
    case 1: case 3: return UnitPopupRowsSize(message, entry.texts, false);
    case 2: case 4: {
      // The rows of a unit pop-up, each with its choice's icon and, when some cell holds the choice, the
      // marked flags.
      const intptr_t filled = UnitPopupFillRows(message, entry.texts, false);
      // Zero means no rows were filled, so there is nothing to add flags and icons to.
      if (filled == 0)
        return 0;
      const bool one = message->code == 2;
      const int32_t first = one ? message->rowId : 1;
      // Code 2 asks for one row and code 4 for all. Row 3 under code 2 gives first 3, one pass and
      // choice 2; a row id below 1 gives no pass.
      const int32_t n = one ? (message->rowId >= 1 ? 1 : 0) : entry.texts.GetCount();
      uint8_t* row = message->buffer + UnitPopupHeaderSize;
      for (int32_t k = 0; k < n; ++k, row += UnitPopupRowSize) {
        const int32_t choice = first + k - 1;
        if (choice < 0 || choice >= entry.texts.GetCount())
          continue;
        Store32(row + kFlagsOffset, entry.marks[choice] ? kMarkedRowFlags : kRowFlags);
        // The icon id is stored low byte first: 32622 is 0x7F6E and becomes 6E 7F.
        row[kIconOffset] = static_cast<uint8_t>(entry.icons[choice]);
        row[kIconOffset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(entry.icons[choice]) >> 8);
      }
      return filled;
    }
    default: return message->code - 1;
  }
}
