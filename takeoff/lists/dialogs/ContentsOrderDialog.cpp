/*
 * Lets the user choose what a list contains and how it is sorted, and opens the dialogs for the
 * first page, header, footer and column titles. Init turns the settings copy into item states
 * under the limits of the list kind and text output, Change keeps dependent items consistent, and
 * Store turns the items back into settings. Nested dialogs started by Click get their own copies,
 * and their results enter this copy only when confirmed.
 */
#include "takeoff/lists/dialogs/ContentsOrderDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/dg/DG.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/dialogs/ColumnTitlesDialog.h"
#include "takeoff/lists/dialogs/FirstPageDialog.h"
#include "takeoff/lists/dialogs/HeaderFooterDialog.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

namespace {

constexpr int16_t kWidth = 610;
constexpr int16_t kHeight = 323;
constexpr int32_t kTitleEntry = 7;

using namespace ContentsOrderItem;

// Item and main-list entry of every text the dialog shows.
constexpr struct {
  int16_t item;
  // Entries 77, 78 and 79 each serve an order item and its subtotal item. Together with 89, 16, 15
  // and 2 they are also default titles in ColumnTitleRows, so changing one of these texts shows in
  // both dialogs.
  int32_t entry;
} kTexts[] = {
    {DG_CANCEL, 1}, {3, 112}, {Chapter, 89}, {UnitPrice, 16}, {TotalCost, 15}, {Components, 8}, {8, 114},
    {9, 113}, {ByInternalId, 78}, {ById, 77}, {ByType, 79}, {ByCode, 2}, {14, 148}, {SubtotalInternalId, 78},
    {SubtotalId, 77}, {SubtotalType, 79}, {NoSubtotals, 147}, {FirstPage, 70}, {Header, 71}, {Columns, 72},
    {Footer, 73}, {23, 74}, {NewPagePerChapter, 75}, {PartialTotals, 76},
};

struct ContentsOrderHandler : ZR_DialogHandler<ContentsOrderHandler, CDlgContentsOrder> {
  void OnInit() { OpenListDialog(dialog, dialId); }
  int16_t OnClick() { return dialog.Click(item); }
  void OnChange() { dialog.Change(item); }
  void OnClose() { CloseListDialog(dialog, item); }
};

bool Checked(int16_t dialId, int16_t item) { return DGGetItemValLong(dialId, item) != 0; }

void SetEnabled(int16_t dialId, int16_t item, bool enabled) {
  if (enabled)
    DGEnableItem(dialId, item);
  else
    DGDisableItem(dialId, item);
}

}  // namespace

bool CDlgContentsOrder::Run(const CTakeoffSettings& current, int32_t kind, bool text) {
  settings = current;
  listKind = kind;
  textOutput = text;
  int16_t result = 0;
  ZR_ModalDialog(ContentsOrderDialogId, ContentsOrderHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

// Relies on the subtotal items being numbered 15 to 18 without a gap; an unrelated item given a
// number in that range would be switched along with them.
void CDlgContentsOrder::EnableSubtotals(bool enable) {
  for (int16_t item = SubtotalInternalId; item <= NoSubtotals; ++item)
    SetEnabled(dialogId, item, enable);
}

void CDlgContentsOrder::Init() {
  const int16_t id = dialogId;
  DGSetDialogSize(id, 0, kWidth, kHeight);
  DGSetFocus(id, DG_NO_ITEM);
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, kTitleEntry).GetText());
  for (const auto& text : kTexts)
    DGSetItemText(id, text.item, TakeoffString(TakeoffMainList, text.entry).GetText());

  // Tabbed text has fixed choices for pages, chapters, components and subtotals, so the items show
  // those values and are locked. The record is left as it is: with chapterSwitch 1 the box shows
  // 0, and Store skips the field, so the 1 survives for the next formatted list.
  if (textOutput) {
    DGSetItemValLong(id, NewPagePerChapter, 0);
    DGSetItemValLong(id, PartialTotals, 0);
    DGSetItemValLong(id, Chapter, 0);
    DGSetItemValLong(id, Components, 1);
    DGSetItemValLong(id, NoSubtotals, 1);
    chapterState = 0;
    for (int16_t item : {Components, NewPagePerChapter, PartialTotals, Chapter})
      DGDisableItem(id, item);
    EnableSubtotals(false);
  } else {
    DGSetItemValLong(id, NewPagePerChapter, settings.newPagePerChapter == 1 ? 1 : 0);
    DGSetItemValLong(id, PartialTotals, settings.partialTotals == 1 ? 1 : 0);
    DGSetItemValLong(id, Chapter, settings.chapterSwitch == 1 ? 1 : 0);
    // Taken from the record before the components rule below may force the Chapter box on, so the
    // user's own choice can be restored later.
    chapterState = settings.chapterSwitch == 1 ? 1 : 0;
    if (listKind == 0) {
      // A list with columns always lists the components.
      DGSetItemValLong(id, Components, 1);
      DGDisableItem(id, Components);
    } else {
      DGSetItemValLong(id, Components, settings.componentsSwitch == 1 ? 1 : 0);
      DGEnableItem(id, Components);
      // Without components only the chapter rows remain, so Chapter is forced on and locked.
      // Change applies the same rule when the box is unticked; keep the two in step.
      if (settings.componentsSwitch != 1) {
        DGSetItemValLong(id, Chapter, 1);
        DGSetItemValLong(id, UnitPrice, 0);
        DGDisableItem(id, Chapter);
        DGDisableItem(id, UnitPrice);
      }
    }
    // The values 1, 2 and 3 select items 15, 16 and 17; 4, which Store writes for no subtotals,
    // and every other value select item 18.
    const int16_t subtotal = settings.subtotalsBy == 1   ? SubtotalInternalId
                             : settings.subtotalsBy == 2 ? SubtotalId
                             : settings.subtotalsBy == 3 ? SubtotalType
                                                         : NoSubtotals;
    DGSetItemValLong(id, subtotal, 1);
    // Subtotals apply only to the order by code. The chosen item stays set while locked, so it is
    // still there when the user switches to that order.
    if (settings.orderByCode != 1)
      EnableSubtotals(false);
  }
  // Both columns show what the record holds, also when the components' rule above cleared the unit price.
  DGSetItemValLong(id, UnitPrice, settings.unitPriceColumn == 1 ? 1 : 0);
  DGSetItemValLong(id, TotalCost, settings.totalCostColumn == 1 ? 1 : 0);
  unitPriceState = settings.unitPriceColumn == 1 ? 1 : 0;
  if (settings.orderByInternalId == 1) DGSetItemValLong(id, ByInternalId, 1);
  if (settings.orderById == 1) DGSetItemValLong(id, ById, 1);
  if (settings.orderByType == 1) DGSetItemValLong(id, ByType, 1);
  if (settings.orderByCode == 1) DGSetItemValLong(id, ByCode, 1);
}

void CDlgContentsOrder::Change(int16_t item) {
  const int16_t id = dialogId;
  switch (item) {
    case Chapter:
      chapterState = static_cast<int32_t>(DGGetItemValLong(id, Chapter));
      break;
    case Components:
      if (Checked(id, Components)) {
        DGSetItemValLong(id, Chapter, chapterState);
        DGSetItemValLong(id, UnitPrice, unitPriceState);
        DGEnableItem(id, Chapter);
        DGEnableItem(id, UnitPrice);
      } else {
        // The forced values do not touch chapterState or unitPriceState. If Chapter was 0, it
        // shows 1 while components are off and returns to 0 when they are ticked again; the unit
        // price returns to its value at opening, not to a later click.
        DGSetItemValLong(id, Chapter, 1);
        DGSetItemValLong(id, UnitPrice, 0);
        DGDisableItem(id, Chapter);
        DGDisableItem(id, UnitPrice);
      }
      break;
    case ByInternalId:
    case ById:
    case ByType:
    case ByCode:
      // The four order items share this case because choosing one of the others must lock the
      // subtotals again; only ByCode's state decides.
      EnableSubtotals(Checked(id, ByCode));
      break;
    default:
      break;
  }
}

int16_t CDlgContentsOrder::Click(int16_t item) {
  switch (item) {
    case DG_OK:
    case DG_CANCEL:
      return item;
    case FirstPage: {
      CDlgFirstPage firstPage;
      // The whole record can be replaced because the nested dialog started from this copy. Choices
      // made in this dialog's own items are not lost, as they stay in the items until Store reads
      // them.
      if (firstPage.Run(settings)) {
        settings = firstPage.settings;
        // The settings part is written from the copy just edited: the global record does not hold the
        // office details typed here yet, and nothing else would save them.
        SaveSettingsPart(TakeoffModel, settings);
      }
      return 0;
    }
    case Header:
    case Footer: {
      CHeaderFooter band;
      band = item == Header ? settings.header : settings.footer;
      CDlgHeaderFooter dialog;
      if (dialog.Run(item == Header, band)) {
        if (item == Header)
          settings.SetHeader(dialog.block);
        else
          settings.SetFooter(dialog.block);
      }
      return 0;
    }
    case Columns: {
      CDlgColumnTitles titles;
      if (titles.Run(settings))
        settings = titles.settings;
      return 0;
    }
    default:
      return 0;
  }
}

void CDlgContentsOrder::Store() {
  const int16_t id = dialogId;
  // For text output these boxes hold forced values, not the user's, so they must not reach the
  // record. Otherwise a box locked by the components rule is stored as shown: components off gives
  // chapterSwitch 1.
  if (!textOutput) {
    settings.chapterSwitch = static_cast<int16_t>(Checked(id, Chapter) ? 1 : 0);
    settings.componentsSwitch = static_cast<int16_t>(Checked(id, Components) ? 1 : 0);
    settings.newPagePerChapter = static_cast<int16_t>(Checked(id, NewPagePerChapter) ? 1 : 0);
    settings.partialTotals = static_cast<int16_t>(Checked(id, PartialTotals) ? 1 : 0);
  }
  settings.unitPriceColumn = static_cast<int16_t>(Checked(id, UnitPrice) ? 1 : 0);
  settings.totalCostColumn = static_cast<int16_t>(Checked(id, TotalCost) ? 1 : 0);
  // Clearing all four first leaves exactly one order flag set afterwards. Code is the fallback
  // when none of the other three is chosen.
  settings.orderByInternalId = settings.orderById = settings.orderByType = settings.orderByCode = 0;
  if (Checked(id, ByInternalId)) {
    settings.orderByInternalId = 1;
  } else if (Checked(id, ById)) {
    settings.orderById = 1;
  } else if (Checked(id, ByType)) {
    settings.orderByType = 1;
  } else {
    settings.orderByCode = 1;
    // Under another order subtotalsBy keeps its old value: a 2 is still 2 after sorting by type,
    // and item 16 is preselected at the next opening.
    if (!textOutput)
      settings.subtotalsBy = Checked(id, SubtotalInternalId) ? 1
                             : Checked(id, SubtotalId)       ? 2
                             : Checked(id, SubtotalType)     ? 3
                                                             : 4;
  }
}
