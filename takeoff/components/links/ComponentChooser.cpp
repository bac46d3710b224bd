/*
 * Adapts the general price-list dialog to linking components to an element-settings page. Run
 * stores the page, and the click handler passes it the selected component or lends it to the
 * search dialog through a callback. Moving through the tree goes through the base class first; the
 * overrides then refresh the code field and the Choose button, which is enabled only while a
 * component is selected.
 */
#include "takeoff/components/links/ComponentChooser.h"

#include "takeoff/components/pricelist/ReplaceDialogs.h"
#include "takeoff/components/links/SettingsPanel.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int16_t kChooserWidth = 748;
constexpr int16_t kChooserHeight = 381;

}  // namespace

void LinkComponentToPage(void* page, int32_t index) {
  // The search dialog hands the page back as an untyped pointer, so whoever passes this callback
  // must pass a CDlgPnlPage with it.
  if (page != nullptr)
    static_cast<CDlgPnlPage*>(page)->LinkComponent(index);
}

bool CDlgCmpsChoose::Run(CDlgPnlPage* forPage) {
  CDlgCmpsBase::Run();
  // The page must be set before RunDialog, because the click handler uses it while the dialog
  // runs.
  page = forPage;
  mode = 1;
  return RunDialog(ComponentChooserDialogId, kChooserWidth, kChooserHeight) == ChooserItem::Choose;
}

void CDlgCmpsChoose::UpdateButtons() {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (IsSelectedComponent(nullptr))
    DGEnableItem(dialId, ChooserItem::Choose);
  else
    DGDisableItem(dialId, ChooserItem::Choose);
  SetUpIcon();
}

void CDlgCmpsChoose::InitDialog() {
  CDlgCmpsBase::InitDialog();
  const auto dialId = static_cast<int16_t>(dialogId);
  DGSetItemText(dialId, ChooserItem::Done, TakeoffString(TakeoffMainList, 32).GetText());
  DGSetItemText(dialId, ChooserItem::Choose, TakeoffString(TakeoffMainList, 7).GetText());
  DGSetItemText(dialId, ChooserItem::Search, TakeoffString(TakeoffMainList, 118).GetText());
  DGDisableItem(dialId, ChooserItem::Choose);
}

void CDlgCmpsChoose::ShowDetails(int32_t index) {
  CDlgCmpsBase::ShowDetails(index);
  // An index of -1 is the way to blank the code, as Navigate and GoToTop do once the listed level
  // has changed.
  const bool valid = index >= 0 && index < model->components.GetCount();
  DGSetItemText(static_cast<int16_t>(dialogId), CmpsItem::Code, valid ? model->components[index].code.GetText() : "");
}

bool CDlgCmpsChoose::Navigate(bool down) {
  const bool changed = CDlgCmpsBase::Navigate(down);
  if (changed)
    ShowDetails(-1);
  // The buttons are refreshed even when the level stayed the same, since the selection may differ.
  UpdateButtons();
  return changed;
}

void CDlgCmpsChoose::GoToTop() {
  CDlgCmpsBase::GoToTop();
  ShowDetails(-1);
  UpdateButtons();
}

int16_t CDlgCmpsChoose::OnClick(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  switch (item) {
    case ChooserItem::Choose: {
      const int32_t index = FindRowComponent(DGListGetSelected(dialId, CmpsItem::List));
      if (page != nullptr)
        page->LinkComponent(index);
      DGSetFocus(dialId, DG_NO_ITEM);
      // Returning 0 keeps the chooser open, so several components can be linked one after another.
      return 0;
    }
    case ChooserItem::Search: {
      SearchRecord record;
      SearchComponentsDialog(record, page, &LinkComponentToPage);
      if (page != nullptr)
        page->ElementChanged();
      return 0;
    }
    default:
      return CDlgCmpsBase::OnClick(item);
  }
}

void CDlgCmpsChoose::OnChange(int16_t item, DGMessageData data) {
  if (item != CmpsItem::List || data != 0)
    return;
  const auto dialId = static_cast<int16_t>(dialogId);
  selectedRow = DGListGetSelected(dialId, CmpsItem::List);
  if (selectedRow == 0)
    return;
  int32_t index = -1;
  // A component row shows its details; any other row is a level to step down into.
  if (IsSelectedComponent(&index)) {
    ShowDetails(index);
    UpdateButtons();
  } else {
    Navigate(true);
  }
}
