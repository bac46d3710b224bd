/*
 * Connects a dialog object to the host's modal dialog: RunDialog passes the object as user data,
 * and the callback turns each message into a call on it. Opening sets dialogId and the button
 * texts, then lets the derived class fill and size the dialog. Clicks, changes and redraws are
 * handed on while it is open, and closing with OK runs Transfer. SetLabel and the Take helpers
 * reach their items through dialogId, so they work only between opening and closing.
 * TransferPointCode needs no such object and takes the dialog id as an argument.
 */
#include "terrain/ui/dialogs/ToolDialog.h"

#include <string>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/shell/TerrainTexts.h"

bool ToolDialog::RunDialog(int16_t resId) {
  // The call is modal, so the object behind the user data stays alive for every message.
  return ZR_ModalDialog(resId, &ToolDialog::Callback, reinterpret_cast<DGUserData>(this), nullptr);
}

void ToolDialog::SetLabel(int16_t item, int32_t entry) const {
  DGSetItemText(dialogId, item, TerrainText(TerrainDialogTexts, entry).GetText());
}

bool ToolDialog::TakeShort(int16_t item, int16_t& field) const {
  const auto value = static_cast<int16_t>(DGGetItemValLong(static_cast<int16_t>(dialogId), item));
  if (value == field)
    return false;
  field = value;
  return true;
}

bool ToolDialog::TakeDouble(int16_t item, double& field) const {
  const double value = DGGetItemValDouble(static_cast<int16_t>(dialogId), item);
  // The comparison is exact, which suits values shown without unit conversion. Angles shown in
  // degrees need a tolerance, which the dialogs apply themselves.
  if (value == field)
    return false;
  field = value;
  return true;
}

bool ToolDialog::TakeCheck(int16_t item, int16_t& field) const {
  const bool checked = DGGetItemValLong(static_cast<int16_t>(dialogId), item) != 0;
  // Only the truth of the field counts: a field of 5 with a ticked box stays 5 and is not
  // reported, while clearing the box makes it 0.
  if (checked == (field != 0))
    return false;
  field = checked ? 1 : 0;
  return true;
}

bool ToolDialog::TakeText(int16_t item, ZR_String& field, std::size_t maxLength) const {
  std::string text = ZR_GetItemText(static_cast<int16_t>(dialogId), item).GetText();
  // Cut before comparing, so text that differs only beyond the limit does not count as a change.
  if (text.size() > maxLength)
    text.resize(maxLength);
  if (text == field.GetText())
    return false;
  field = text.c_str();
  return true;
}

struct ToolDialog::MessageHandler : ZR_DialogHandler<ToolDialog::MessageHandler, ToolDialog> {
  void OnInit() {
    // Must come first, since every SetLabel and fill call below addresses its items through this
    // id.
    dialog.dialogId = static_cast<uint16_t>(dialId);
    DGSetDialogTitle(dialId, TerrainText(TerrainDialogTitles, dialog.TitleEntry()).GetText());
    if (dialog.OkEntry() != 0)
      dialog.SetLabel(DG_OK, dialog.OkEntry());
    else
      DGSetItemText(dialId, DG_OK, "OK");
    dialog.SetLabel(DG_CANCEL, 1);
    // Runs after the standard button texts, so a dialog can replace them. ApplyRules follows
    // FillValues because it may read the state of the controls just filled.
    dialog.FillTexts();
    dialog.FillValues();
    dialog.ApplyRules();
    int16_t width = 0, height = 0;
    dialog.Size(width, height);
    DGSetDialogSize(dialId, 0, width, height);
    DGSetFocus(dialId, DG_NO_ITEM);
  }

  int16_t OnClose() {
    // The items still have to be readable here, so the transfer comes before dialogId is cleared.
    if (item == DG_OK)
      dialog.Transfer();
    dialog.dialogId = 0;
    return item;
  }

  int16_t OnClick() {
    if (item == DG_OK) {
      // Answering 0 keeps the dialog open. The layer is checked before AcceptOk, and a dialog
      // whose LayerItem is 0 skips that check.
      const int16_t layerItem = dialog.LayerItem();
      if (layerItem != 0 && !ZR_CheckLayerUsable(static_cast<int16_t>(DGGetItemValLong(dialId, layerItem))))
        return 0;
      return dialog.AcceptOk() ? DG_OK : 0;
    }
    if (item == DG_CANCEL)
      return DG_CANCEL;
    return dialog.Click(item);
  }

  void OnChange() { dialog.Change(item); }
  void OnTrack() { dialog.Track(item); }
  void OnUpdate() { dialog.Draw(item, MessageData<DGUserUpdateData>()); }
};

// Every message's data is kept for the dialog's own handlers (a list click's row, for one).
int16_t ToolDialog::Callback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                             DGMessageData msgData) {
  // RunDialog passed a ToolDialog pointer, so the cast back must name that same type.
  reinterpret_cast<ToolDialog*>(userData)->messageData = msgData;
  return MessageHandler::Callback(message, dialId, item, userData, msgData);
}

void TransferPointCode(int16_t dialId, int16_t numberItem, int16_t codeItem, int16_t mode, PointCode& record) {
  switch (mode) {
    case 0:
      DGSetItemText(dialId, numberItem, FormatPaddedNumber(record.number).GetText());
      DGSetItemText(dialId, codeItem, record.code.GetText());
      break;
    case 1: {
      std::string text = ZR_GetItemText(dialId, numberItem).GetText();
      if (text.size() > 5)
        text.resize(5);
      bool replaced = false;
      // Works on the first five characters, so "12a45" becomes "12045".
      for (char& c : text)
        if (c < '0' || c > '9') {
          c = '0';
          replaced = true;
        }
      if (replaced)
        DGSetItemText(dialId, numberItem, text.c_str());
      break;
    }
    case 2: {
      std::string code = ZR_GetItemText(dialId, codeItem).GetText();
      if (code.size() > 20)
        code.resize(20);
      record.code = code.c_str();
      int32_t number = 0;
      // Digits are taken only while the number is below 100000000, so the largest result is
      // 99999999 * 10 + 9 = 999999999, which fits 32 bits. Later digits are dropped, other
      // characters are skipped, and an empty field gives 0.
      for (char c : std::string(ZR_GetItemText(dialId, numberItem).GetText()))
        if (c >= '0' && c <= '9' && number < 100000000)
          number = number * 10 + (c - '0');
      record.number = number;
      break;
    }
    default:
      break;
  }
}
