/*
 * Runs the dialog that asks which panels of a covering to find, either by up to five combinable
 * criteria or by one of three patterns. Opening it loads the panels into the request, collects the
 * values found for each criterion and fills the pop-ups with them. While it is open, the change
 * handler keeps criteria and patterns mutually exclusive and the spacings valid. On OK the ticked
 * choices go into the request as flags, texts and spacings, which the caller reads after Run
 * returns 1.
 */
#include "panels/dialogs/FindPanelsDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_ItemPainter.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/dg/DG.h"
#include "panels/dialogs/CoveringSettingsDlg.h"
#include "panels/model/CoveringContext.h"
#include "panels/shell/CoveringStrings.h"

namespace {

// The three tables are parallel and indexed by criterion: criterion 1 has check box 11, preview 12
// and pop-up 13.
constexpr int16_t kCheck[5] = {6, 11, 15, 19, 23};
constexpr int16_t kView[5] = {7, 12, 16, 20, 24};
constexpr int16_t kPopUp[5] = {8, 13, 17, 21, 25};
constexpr int16_t kByArea = 28, kDiagonal = 30, kHorizontal = 36;
constexpr int16_t kDiagonalRows = 32, kDiagonalColumns = 34, kHorizontalRows = 38, kHorizontalColumns = 40;

void SetText(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, CoveringText(CoveringDialogTexts, entry).GetText());
}

void EnableIf(int16_t dialId, int16_t item, bool on) {
  if (on)
    DGEnableItem(dialId, item);
  else
    DGDisableItem(dialId, item);
}

// The preview and the pop-up follow the criterion's check box together; the box itself is left to
// the caller.
void ShowCriterion(int16_t dialId, int32_t c, bool on) {
  if (on)
    DGShowItem(dialId, kView[c]);
  else
    DGHideItem(dialId, kView[c]);
  EnableIf(dialId, kPopUp[c], on);
}

// Unticks the three patterns and disables their spacing fields. The numbers in the fields stay, so
// they are there again when a pattern is ticked later.
void ClearPatterns(int16_t dialId) {
  for (int16_t item : {kByArea, kDiagonal, kHorizontal})
    DGSetItemValLong(dialId, item, 0);
  for (int16_t item : {kDiagonalRows, kDiagonalColumns, kHorizontalRows, kHorizontalColumns})
    DGDisableItem(dialId, item);
}

void Open(int16_t dialId, FindPanelsRequest& r) {
  // The panels have to be loaded before the criteria are collected, and both before the pop-ups
  // are filled below.
  r.LoadPanels(Covering.coveringKind, Covering.panelConditions);
  r.CollectCriteria();
  const bool panels = r.panelMode != 0;
  DGSetDialogTitle(dialId, CoveringText(CoveringDialogTitles, 1).GetText());
  DGSetItemText(dialId, 1, "OK");
  SetText(dialId, 2, 1);
  SetText(dialId, 6, panels ? 9 : 11);
  SetText(dialId, 11, panels ? 10 : 12);
  SetText(dialId, 15, 13);
  SetText(dialId, 19, 14);
  SetText(dialId, 23, 15);
  SetText(dialId, kByArea, 16);
  SetText(dialId, kDiagonal, 17);
  SetText(dialId, kHorizontal, 18);
  for (int16_t item : {int16_t{31}, int16_t{37}})
    SetText(dialId, item, 19);
  for (int16_t item : {int16_t{33}, int16_t{39}})
    SetText(dialId, item, 20);
  // Items 9 and 10 are alternatives: panels keep 10, modules keep 9.
  DGHideItem(dialId, panels ? 9 : 10);
  for (int32_t c = 0; c < 5; ++c)
    DGSetItemValLong(dialId, kCheck[c], 0);
  ClearPatterns(dialId);
  DGSetItemValLong(dialId, kDiagonalRows, r.diagonalRows);
  DGSetItemValLong(dialId, kDiagonalColumns, r.diagonalColumns);
  DGSetItemValLong(dialId, kHorizontalRows, r.horizontalRows);
  DGSetItemValLong(dialId, kHorizontalColumns, r.horizontalColumns);
  for (int32_t c = 0; c < 5; ++c) {
    const FindCriterion& criterion = r.criteria[static_cast<std::size_t>(c)];
    for (int32_t e = 0; e < criterion.entries.GetCount(); ++e) {
      DGPopUpInsertItem(dialId, kPopUp[c], DG_POPUP_BOTTOM);
      // Pop-up items count from 1 and entries from 0: entry 0 becomes item 1, the one just added
      // at the bottom.
      DGPopUpSetItemText(dialId, kPopUp[c], static_cast<int16_t>(e + 1), criterion.entries[e].GetText());
    }
    // A criterion without entries has its check box disabled, so it cannot be ticked and Confirm
    // finds it off.
    if (criterion.entries.GetCount() > 0)
      DGPopUpSelectItem(dialId, kPopUp[c], static_cast<int16_t>(criterion.index + 1));
    else
      DGDisableItem(dialId, kCheck[c]);
    ShowCriterion(dialId, c, false);
  }
  DGSetFocus(dialId, 1);
}

// Keeps the pattern spacings valid: the diagonal's not both 0, the horizontal's not both 1.
void KeepSpacings(int16_t dialId, int16_t item) {
  // Only the field just edited is corrected, and the other keeps its value: with 0 rows, entering
  // 0 columns turns the columns into 1.
  if ((item == kDiagonalRows || item == kDiagonalColumns) && DGGetItemValLong(dialId, kDiagonalRows) == 0 &&
      DGGetItemValLong(dialId, kDiagonalColumns) == 0)
    DGSetItemValLong(dialId, item, 1);
  // Likewise with 1 row, entering 1 column turns the columns into 2.
  if ((item == kHorizontalRows || item == kHorizontalColumns) && DGGetItemValLong(dialId, kHorizontalRows) == 1 &&
      DGGetItemValLong(dialId, kHorizontalColumns) == 1)
    DGSetItemValLong(dialId, item, 2);
}

void Changed(int16_t dialId, int16_t item, FindPanelsRequest& r) {
  for (int32_t c = 0; c < 5; ++c) {
    if (item == kCheck[c]) {
      const bool on = DGGetItemValLong(dialId, item) != 0;
      ShowCriterion(dialId, c, on);
      // Ticking a criterion drops any pattern but leaves the other criteria ticked, so criteria
      // can be combined. Unticking one leaves the patterns alone.
      if (on)
        ClearPatterns(dialId);
      return;
    }
    if (item == kPopUp[c]) {
      // Back to counting from 0, as the entries do. The preview is redrawn because Update chooses
      // its picture by this index.
      r.criteria[static_cast<std::size_t>(c)].index = DGPopUpGetSelected(dialId, item) - 1;
      DGRedrawItem(dialId, kView[c]);
      return;
    }
  }
  if (item == kByArea || item == kDiagonal || item == kHorizontal) {
    // A newly ticked pattern switches off all criteria and the other two patterns. Unticking needs
    // none of this, only the update of the spacing fields below.
    if (DGGetItemValLong(dialId, item) != 0) {
      for (int32_t c = 0; c < 5; ++c) {
        DGSetItemValLong(dialId, kCheck[c], 0);
        ShowCriterion(dialId, c, false);
      }
      for (int16_t other : {kByArea, kDiagonal, kHorizontal})
        if (other != item)
          DGSetItemValLong(dialId, other, 0);
    }
    // Read again after the loop above, because it may just have unticked one of these two; its
    // spacing fields are then disabled too.
    const bool diagonal = DGGetItemValLong(dialId, kDiagonal) != 0;
    const bool horizontal = DGGetItemValLong(dialId, kHorizontal) != 0;
    EnableIf(dialId, kDiagonalRows, diagonal);
    EnableIf(dialId, kDiagonalColumns, diagonal);
    EnableIf(dialId, kHorizontalRows, horizontal);
    EnableIf(dialId, kHorizontalColumns, horizontal);
    return;
  }
  // Reached by items that are neither criteria nor patterns; KeepSpacings acts only on the four
  // spacing fields.
  KeepSpacings(dialId, item);
}

void Update(const DGUserUpdateData* update, int16_t item, const FindPanelsRequest& r) {
  for (int32_t c = 0; c < 5; ++c) {
    if (item != kView[c])
      continue;
    const FindCriterion& criterion = r.criteria[static_cast<std::size_t>(c)];
    // With no valid selection nothing is drawn, which also guards the colour and part lists
    // indexed below.
    if (criterion.index < 0 || criterion.index >= criterion.entries.GetCount())
      return;
    // Materials are shown as a colour swatch; the other four criteria stand for library parts and
    // show the part's preview.
    if (c == FindMaterial)
      ZR_DrawColorSwatch(update, criterion.colours[criterion.index], nullptr);
    else
      ShowPartPreview(update, criterion.partIndices[criterion.index]);
  }
}

// Flags 0 to 4 are the criteria, 5 by area, 6 diagonal and 7 horizontal. Every flag is rewritten,
// so none survives from an earlier run.
void Confirm(int16_t dialId, FindPanelsRequest& r) {
  for (int32_t c = 0; c < 5; ++c) {
    const bool on = DGGetItemValLong(dialId, kCheck[c]) != 0;
    r.flags[static_cast<std::size_t>(c)] = on ? 1 : 0;
    if (!on)
      continue;
    // The choice is kept as text because the entries are cleared when the dialog closes. An
    // unticked criterion keeps its earlier text, so the flag has to be checked first.
    char text[256] = {};
    DGPopUpGetItemText(dialId, kPopUp[c], DGPopUpGetSelected(dialId, kPopUp[c]), text, sizeof text);
    r.criteria[static_cast<std::size_t>(c)].chosen = text;
  }
  r.flags[5] = DGGetItemValLong(dialId, kByArea) != 0 ? 1 : 0;
  r.flags[6] = DGGetItemValLong(dialId, kDiagonal) != 0 ? 1 : 0;
  // Spacings are taken over only for a ticked pattern; otherwise the request keeps its previous
  // numbers, which Open shows next time.
  if (r.flags[6] != 0) {
    r.diagonalRows = DGGetItemValLong(dialId, kDiagonalRows);
    r.diagonalColumns = DGGetItemValLong(dialId, kDiagonalColumns);
  }
  r.flags[7] = DGGetItemValLong(dialId, kHorizontal) != 0 ? 1 : 0;
  if (r.flags[7] != 0) {
    r.horizontalRows = DGGetItemValLong(dialId, kHorizontalRows);
    r.horizontalColumns = DGGetItemValLong(dialId, kHorizontalColumns);
  }
}

struct FindPanelsHandler : ZR_DialogHandler<FindPanelsHandler, FindPanelsRequest> {
  void OnInit() { Open(dialId, dialog); }
  void OnChange() { Changed(dialId, item, dialog); }
  void OnUpdate() { Update(MessageData<DGUserUpdateData>(), item, dialog); }
  int16_t OnClick() { return item == DG_OK || item == DG_CANCEL ? item : 0; }
  void OnClose() {
    if (item == DG_OK)
      Confirm(dialId, dialog);
    // Done on cancel as well as on OK, so the entries last only as long as the dialog.
    for (FindCriterion& criterion : dialog.criteria)
      criterion.entries.Clear();
  }
};

}  // namespace

int32_t FindPanelsDlg::Run(FindPanelsRequest& request, const API_Elem_Head& covering, uint8_t panelMode) {
  request.elementHead = covering;
  // Set before the dialog starts, since Open chooses its texts and visible items by it.
  request.panelMode = panelMode;
  int16_t result = 0;
  return ZR_ModalDialog(32501, &FindPanelsHandler::Callback, reinterpret_cast<DGUserData>(&request), &result) && result == DG_OK ? 1 : 0;
}
