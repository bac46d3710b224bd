/*
 * Saves component links to text files beside the add-on and reads them back for one kind of
 * element. The name dialog and the file chooser are tied by the name prefix: the first adds it,
 * and the second lists only files that carry it. One file can hold links under several keys, so
 * reading filters them by the key of the element kind. CPriceList does the parsing and writing
 * through pointers to lists that the functions here own.
 */
#include "takeoff/components/links/LinksFileDialogs.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/files/ZR_FolderEnumeration.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "common/files/ZR_Location.h"
#include "host/dg/DG.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

// Ok and Cancel also serve the file chooser further down; Label and Name belong to the name dialog
// only.
enum Item : int16_t { Ok = 1, Cancel = 2, Label = 3, Name = 4 };

constexpr int16_t kMainList = 32525;  // + language offset
constexpr const char* kPrefix = "Mensur_";

struct LinksNameHandler : ZR_DialogHandler<LinksNameHandler, LinksNameDialogData> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetItemText(dialId, Cancel, TakeoffString(kMainList, 1).GetText());
    DGSetItemText(dialId, Label, TakeoffString(kMainList, 9).GetText());
    DGSetItemText(dialId, Name, TakeoffString(kMainList, 10).GetText());
    DGSetFocus(dialId, Name);
  }

  int16_t OnFilterChar() { return item == Name && msgData == '.' ? 1 : 0; }  // the extension is always ".txt"

  int16_t OnClick() {
    if (item == Cancel)
      return Cancel;
    if (item != Ok)
      return 0;
    ZR_String typed = ZR_GetItemText(dialId, Name);
    // The name becomes a file beside the add-on: it may not be empty nor lead into another folder.
    if (typed.GetLength() <= 0) {
      // Returning 0 after the message keeps the dialog open, so the user can correct the name.
      TakeoffShowError(19, -1);
      return 0;
    }
    if (typed.FindChar('/', 0) >= 0 || typed.FindChar('\\', 0) >= 0) {
      TakeoffShowError(11, -1);
      return 0;
    }
    // The prefix is added only when missing: "Walls" becomes "Mensur_Walls", while "Mensur_Walls"
    // stays as typed. Without it the file chooser would not list the saved file.
    dialog.name = typed.ContainsAt(kPrefix, 0) ? typed : ZR_String(kPrefix) + typed;
    return Ok;
  }

  void OnClose() { dialog.dialogId = 0; }
};

}  // namespace

bool LinksNameDialog(LinksNameDialogData& data) {
  // The name is emptied first, so it does not keep an earlier value when the dialog is cancelled.
  data.name = "";
  int16_t result = 0;
  ZR_ModalDialog(LinksNameDialogId, &LinksNameHandler::Callback, reinterpret_cast<DGUserData>(&data), &result);
  return result == Ok;
}

ZR_String LinksFilePath(const ZR_String& name) {
  ZR_Location location = ZR_GetAddOnLocation(false);
  // The add-on's own file name is replaced in its location, which leaves the folder:
  // "Mensur_Walls" leads to "Mensur_Walls.txt" there.
  location.SetFileName((name + ".txt").GetText());
  return location.GetPath();
}

bool ReadLinksFile(const ZR_String& path, const ZR_String& key, ZR_List<CUData>& links) {
  // The result is emptied before reading, so a failed read returns false with no links. A readable
  // file without links for the key returns true, also with no links.
  links.Clear();
  ZR_List<CUData> all;
  ZR_List<ZR_String> keys;
  CPriceList document(path, KindLinks);
  // The document fills these two local lists through the pointers, so both must be attached before
  // the lines are parsed.
  document.targetLinks = &all;
  document.targetLinkKeys = &keys;
  if (!document.ReadLines(-1, false))
    return false;
  int32_t first = 0;
  document.ParseLines(first);
  // Link i belongs to key i. The loop stops at the shorter list, so a link without a key is never
  // read.
  for (int32_t i = 0; i < all.GetCount() && i < keys.GetCount(); ++i)
    if (ZR_String::Equal(keys[i].GetText(), key.GetText()))
      links.Insert(all[i], -1);
  return true;
}

namespace {

// These numbers repeat Label and Name of the name dialog, which is harmless because each handler
// serves its own dialog.
enum ChooserItem : int16_t { Files = 3, Links = 4 };
constexpr int16_t kTitlesList = 32530;  // + language offset

ZR_String AddOnFolder() { return ZR_GetAddOnLocation(true).GetPath(); }

// A file beside the add-on file.
ZR_String FileOfRow(const LinksFileChooserData& data, int16_t row) {
  // Rows count from 1, so row 1 is fileNames[0]. Callers check the row against the list before
  // they come here.
  ZR_Location file = ZR_GetAddOnLocation(false);
  file.SetFileName(data.fileNames[row - 1].GetText());
  return file.GetPath();
}

void ShowLinksOf(LinksFileChooserData& data, int16_t dialId) {
  DGListDeleteItem(dialId, Links, DG_ALL_ITEMS);
  const int16_t row = DGListGetSelected(dialId, Files);
  if (row > 0 && row <= data.fileNames.GetCount() && row != data.lastRow) {
    ZR_List<CUData> links;
    // Only links stored for the same element type and variation are shown, although the file may
    // hold others.
    const ZR_String key = ElementKindKey(data.elementHead.typeID, data.elementHead.variationID);
    if (ReadLinksFile(FileOfRow(data, row), key, links)) {
      for (int32_t i = 0; i < links.GetCount(); ++i) {
        DGListInsertItem(dialId, Links, DG_LIST_BOTTOM);
        const auto at = static_cast<int16_t>(i + 1);
        DGListSetTabItemText(dialId, Links, at, 1, links[i].Get(CUData::Code).GetText());
        DGListSetTabItemText(dialId, Links, at, 2, links[i].Get(CUData::Brief).GetText());
      }
    }
  }
  data.lastRow = row > 0 ? row : 0;
}

struct ChooserHandler : ZR_DialogHandler<ChooserHandler, LinksFileChooserData> {
  void OnInit() {
    dialog.dialogId = dialId;
    DGSetDialogTitle(dialId, TakeoffString(kTitlesList, 1).GetText());
    DGSetItemText(dialId, Cancel, TakeoffString(kMainList, 1).GetText());
    const DGListTabData fileColumn{5, 250};
    DGListSetTabData(dialId, Files, 1, &fileColumn);
    DGListSetItemHeight(dialId, Files, 20);
    const DGListTabData linkColumns[] = {{5, 95}, {96, 245}};
    DGListSetTabData(dialId, Links, 2, linkColumns);
    DGListSetItemHeight(dialId, Links, 20);
    dialog.fileNames.Clear();
    ZR_List<ZR_String> txt;
    txt.Insert(ZR_String("txt"), -1);
    ZR_List<ZR_Location> entries;
    ZR_EnumerateFolder(AddOnFolder().GetText(), &txt, false, entries);
    for (int32_t i = 0; i < entries.GetCount(); ++i) {
      const ZR_String name = entries[i].GetFileName();
      // The folder search narrows by extension only; this test leaves out other text files lying
      // beside the add-on.
      if (name.ContainsAt(kPrefix, 0))
        dialog.fileNames.Insert(name, -1);
    }
    DGListDeleteItem(dialId, Files, DG_ALL_ITEMS);
    // The rows follow the order of fileNames, which FileOfRow relies on to turn a row back into a
    // file.
    for (int32_t i = 0; i < dialog.fileNames.GetCount(); ++i) {
      DGListInsertItem(dialId, Files, DG_LIST_BOTTOM);
      DGListSetTabItemText(dialId, Files, static_cast<int16_t>(i + 1), 1, dialog.fileNames[i].GetText());
    }
    DGListDeleteItem(dialId, Links, DG_ALL_ITEMS);
    dialog.lastRow = 0;
  }

  void OnChange() {
    if (item == Files)
      ShowLinksOf(dialog, dialId);
  }

  int16_t OnClick() { return item == Ok || item == Cancel ? item : 0; }

  void OnClose() {
    // The flag is cleared first and set only for OK with a selected row, so a cancelled dialog
    // leaves no chosen file behind.
    dialog.chosen = false;
    const int16_t row = DGListGetSelected(dialId, Files);
    if (item == Ok && row > 0 && row <= dialog.fileNames.GetCount()) {
      dialog.chosenFile = ZR_Location(FileOfRow(dialog, row).GetText());
      dialog.chosen = true;
    }
    dialog.dialogId = 0;
  }
};

}  // namespace

bool LinksFileChooser(LinksFileChooserData& data, const API_Elem_Head& elementHead) {
  data.elementHead = elementHead;
  data.chosen = false;
  int16_t result = 0;
  ZR_ModalDialog(LinksFileChooserId, &ChooserHandler::Callback, reinterpret_cast<DGUserData>(&data), &result);
  // This tells only that OK was pressed. With no row selected the answer is still true while
  // data.chosen is false, so callers need to look at both.
  return result == Ok;
}

bool SaveLinksFile(const ZR_String& path, const ZR_String& key, const ZR_List<CUData>& links) {
  if (ZR_FileExistsAt(path.GetText())) {
    const int16_t answer = DGAlert(DG_ALERT_QUESTION, "", TakeoffString(kMainList, 24).GetText(), "",
                                   TakeoffString(kMainList, 25).GetText(), TakeoffString(kMainList, 26).GetText());
    // Only the first button goes on to overwrite the file; the other answers leave it untouched
    // and return false.
    if (answer != 1)
      return false;
  }
  // The document takes a pointer to a list it may change, so it works on a copy and the caller's
  // constant list stays as it is.
  ZR_List<CUData> written = links;
  CPriceList document(path, KindLinks);
  document.targetLinks = &written;
  document.linkPrefix = key;
  // The lines are built from targetLinks and linkPrefix, so both must be set before this call, and
  // the file is written only after it.
  document.AddLinkLines();
  if (!document.WriteLines(false)) {
    // A failed write is reported here, whereas a declined overwrite returns false without a
    // message.
    TakeoffShowError(10, -1);
    return false;
  }
  return true;
}
