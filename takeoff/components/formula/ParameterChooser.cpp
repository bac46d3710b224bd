/*
 * Lets the user pick one numeric parameter of a library part from a list. RunParameterChooser
 * clears the earlier answer and runs the modal dialog on the caller's CParameterChooser, through
 * which the handler's methods share their state. Opening fills the list and records in
 * rowParameters which parameter record each row shows; closing with OK follows that record back to
 * a name. The parameter handle must therefore stay valid until the dialog has closed.
 */
#include "takeoff/components/formula/ParameterChooser.h"

#include <cstring>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/api/APIParameters.h"
#include "host/dg/DG.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

enum Item : int16_t { Ok = 1, Cancel = 2, Parameters = 3 };

constexpr int16_t kTitlesList = 32530;  // + language offset
constexpr int16_t kMainList = 32525;    // + language offset

// The icon of a numeric parameter's kind; 0 for a parameter the chooser does not offer.
int16_t IconOf(const API_AddParType& p) {
  // A parameter with any flag set is left out, whatever its type. FillRows uses the 0 as its
  // filter, so supporting another type means giving it an icon here.
  if (p.flags != 0)
    return 0;
  switch (p.typeID) {
    case API_ParT_Integer: return 32616;
    case API_ParT_Length: return 32614;
    case API_ParT_RealNum: return 32615;
    default: return 0;
  }
}

ZR_String NameOf(const API_AddParType& p) { return ZR_String(p.name, static_cast<int32_t>(strnlen(p.name, sizeof p.name))); }

void FillRows(CParameterChooser& data, int16_t dialId) {
  // Cleared together with the list items, because a row number is meaningful only while both hold
  // the same rows.
  data.rowParameters.Clear();
  DGListDeleteItem(dialId, Parameters, DG_ALL_ITEMS);
  const int32_t n = API_AddParCount(data.parameters);
  const API_AddParType* records = API_AddParRecords(data.parameters);
  for (int32_t i = 0; i < n; ++i) {
    const int16_t icon = IconOf(records[i]);
    if (icon == 0)
      continue;
    // The zeroed buffer has one element more than API_AddParDescLen, so a description of that full
    // length still ends with a terminator.
    char16_t description[API_AddParDescLen + 1] = {};
    std::memcpy(description, records[i].uDescname, sizeof records[i].uDescname);
    ZR_String text(description);
    if (text.GetLength() <= 0)
      text = NameOf(records[i]);
    // Rows count from 1 and skip records that are not offered. If record 0 is filtered out and
    // records 1 and 2 are shown, rowParameters holds 1 and 2, and row 2 leads through element 1 to
    // record 2.
    data.rowParameters.Insert(i, -1);
    const auto row = static_cast<int16_t>(data.rowParameters.GetCount());
    DGListInsertItem(dialId, Parameters, DG_LIST_BOTTOM);
    DGListSetTabItemText(dialId, Parameters, row, 1, text.GetText());
    DGListSetTabItemIcon(dialId, Parameters, row, 1, icon);
  }
}

struct ParameterChooserHandler : ZR_DialogHandler<ParameterChooserHandler, CParameterChooser> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetDialogTitle(dialId, TakeoffString(kTitlesList, 10).GetText());
    DGSetItemText(dialId, Ok, TakeoffString(kMainList, 95).GetText());
    DGSetItemText(dialId, Cancel, TakeoffString(kMainList, 1).GetText());
    const DGListTabData column{5, 250};
    DGListSetTabData(dialId, Parameters, 1, &column);
    DGListSetItemHeight(dialId, Parameters, 20);
    FillRows(dialog, dialId);
    // Nothing has been picked yet; OnChange enables the button once a row is selected.
    DGDisableItem(dialId, Ok);
  }

  void OnChange() {
    if (item == Parameters) {
      if (DGListGetSelected(dialId, Parameters) > 0)
        DGEnableItem(dialId, Ok);
      else
        DGDisableItem(dialId, Ok);
    }
  }

  int16_t OnClick() { return item == Ok || item == Cancel ? item : 0; }

  void OnClose() {
    if (item == Ok) {
      const int16_t row = DGListGetSelected(dialId, Parameters);
      if (row > 0) {
        // Both the row and the record index are checked before use. If either is out of range,
        // chosen still becomes true but chosenName is empty, so a caller should look at the name
        // too.
        const int32_t at = row <= dialog.rowParameters.GetCount() ? dialog.rowParameters[row - 1] : -1;
        dialog.chosenName = at >= 0 && at < API_AddParCount(dialog.parameters)
                                ? NameOf(API_AddParRecords(dialog.parameters)[at])
                                : ZR_String("");
        dialog.chosen = true;
      }
    }
    dialog.dialogId = 0;
  }
};

}  // namespace

bool RunParameterChooser(CParameterChooser& data) {
  // Reset first, so that after Cancel no answer from an earlier run remains.
  data.chosen = false;
  data.chosenName = "";
  int16_t result = 0;
  ZR_ModalDialog(ParameterChooserDialogId, &ParameterChooserHandler::Callback, reinterpret_cast<DGUserData>(&data), &result);
  return result == Ok;
}
