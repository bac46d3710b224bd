/*
 * Asks for the name under which links are saved and turns such a name into a file path.
 * LinksNameDialog runs the modal dialog, whose Callback checks the typed text and stores it in the
 * caller's data; LinksFilePath then adds the extension and the add-on's folder.
 */
#include "takeoff/components/LinksFileDialogs.h"

#include "common/ZR_Dialogs.h"
#include "common/ZR_Location.h"
#include "host/dg/DG.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/lists/TakeoffStrings.h"

namespace {

enum Item : int16_t { Ok = 1, Cancel = 2, Label = 3, Name = 4 };

constexpr int16_t kMainList = 32525;  // + language offset
constexpr const char* kPrefix = "Mensur_";

int16_t Callback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  auto& data = *reinterpret_cast<LinksNameDialogData*>(userData);
  switch (message) {
    case DG_MSG_INIT:
      data.dialogId = dialId;
      DGSetItemText(dialId, Cancel, TakeoffString(kMainList, 1).GetText());
      DGSetItemText(dialId, Label, TakeoffString(kMainList, 9).GetText());
      DGSetItemText(dialId, Name, TakeoffString(kMainList, 10).GetText());
      DGSetFocus(dialId, Name);
      return 0;
    case DG_MSG_FILTERCHAR:
      // Answering 1 swallows the typed character, 0 lets it through.
      return item == Name && msgData == '.' ? 1 : 0;  // the extension is always ".txt"
    case DG_MSG_CLICK: {
      if (item == Cancel)
        return Cancel;
      if (item != Ok)
        return 0;
      ZR_String typed = ZR_GetItemText(dialId, Name);
      // The name becomes a file beside the add-on: it may not be empty nor lead into another folder.
      if (typed.GetLength() <= 0) {
        TakeoffShowError(19, -1);
        return 0;
      }
      if (typed.FindChar('/', 0) >= 0 || typed.FindChar('\\', 0) >= 0) {
        TakeoffShowError(11, -1);
        return 0;
      }
      // "Walls" becomes "Mensur_Walls", while "Mensur_Walls" is kept and not prefixed twice.
      data.name = typed.ContainsAt(kPrefix, 0) ? typed : ZR_String(kPrefix) + typed;
      return Ok;
    }
    case DG_MSG_CLOSE:
      data.dialogId = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool LinksNameDialog(LinksNameDialogData& data) {
  // Cleared first, so a cancelled dialog leaves an empty name and not the one from an earlier run.
  data.name = "";
  int16_t result = 0;
  ZR_ModalDialog(LinksNameDialogId, &Callback, reinterpret_cast<DGUserData>(&data), &result);
  return result == Ok;
}

ZR_String LinksFilePath(const ZR_String& name) {
  ZR_Location location = ZR_GetAddOnLocation(false);
  location.SetFileName((name + ".txt").GetText());
  return location.GetPath();
}
