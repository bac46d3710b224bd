/*
 * Wraps the host's dialog manager for the add-on's dialogs: running them, building alert texts,
 * reading and setting items, and asking the user about layers and files. Message texts come from
 * the common string list through one helper, so they follow the language resources. Functions that
 * read item text use a zero-filled heap buffer and return a string of their own. The layer check
 * and the file dialog change their outputs or the host's data only after the user has agreed.
 */
#include "common/dialogs/ZR_Dialogs.h"

#include <cstring>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_ResourceScope.h"
#include "host/api/APIAttributes.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/CodePage.h"

namespace {

// Entries of the common string list.
constexpr int32_t kCancelEntry = 5;
constexpr int32_t kShowUnlockEntry = 9;
constexpr int32_t kErrorEntry = 10;
constexpr int32_t kWarningEntry = 14;
constexpr int32_t kLayerHiddenEntry = 29;
constexpr int32_t kLayerDeletedEntry = 30;

constexpr int32_t kItemTextLength = 10000;

ZR_String CommonText(int32_t entry) { return ZR_GetLangString(ZR_CommonStringList(), entry); }

}  // namespace

bool ZR_ModalDialog(int16_t resId, DGDialCallBack callback, DGUserData userData, int16_t* result) {
  int16_t closingItem = 0;
  {
    // The inner block ends the resource scope as soon as the dialog has closed, before the
    // caller's result is written.
    ZR_ResourceScope resources;
    closingItem = DGModalDialog(resId, callback, userData);
  }
  if (result != nullptr)
    *result = closingItem;
  return closingItem == DG_OK;
}

int16_t ZR_Alert(int16_t kind, const char* title, const char* largeText, const char* smallText) {
  return DGAlert(kind, title, largeText, smallText, "OK");
}

int32_t ZR_FilterDialogResult(int32_t value) {
  // Only the low half is tested but the whole value is returned: 0x10001 has low half 1 and comes
  // back as 0x10001, while 3 gives 0.
  const int32_t item = value & 0xFFFF;
  return item == 1 || item == 2 ? value : 0;
}

ZR_String ZR_BuildMessage(const char* text, bool isError, const char* separator, bool lowerFirst) {
  if (text == nullptr || separator == nullptr)
    return ZR_String("");
  ZR_String message = CommonText(isError ? kErrorEntry : kWarningEntry);
  message += separator;
  // An empty text stops here with just the heading and separator; text + 1 would otherwise point
  // past its terminator.
  if (text[0] != '\0') {
    message += lowerFirst ? CodePage::ToLower(text[0]) : CodePage::ToUpper(text[0]);
    message += text + 1;
  }
  return message;
}

void ZR_CopyItemValLong(int16_t dialId, int16_t fromItem, int16_t toItem) {
  DGSetItemValLong(dialId, toItem, DGGetItemValLong(dialId, fromItem));
}

void ZR_SetItemPairValLong(int16_t dialId, int16_t item1, int16_t item2, int32_t value) {
  DGSetItemValLong(dialId, item1, value);
  DGSetItemValLong(dialId, item2, value);
}

ZR_String ZR_GetPopUpItemText(int16_t dialId, int16_t item, int16_t index) {
  if (index == 0)
    index = DGPopUpGetSelected(dialId, item);
  // Catches both a negative index from the caller and a pop-up that reports no selected entry.
  if (index <= 0)
    return ZR_String("");
  // The extra byte leaves room for the terminator after 10000 characters.
  std::vector<char> buffer(kItemTextLength + 1, '\0');
  DGPopUpGetItemText(dialId, item, index, buffer.data(), static_cast<int32_t>(buffer.size()));
  return ZR_String(buffer.data());
}

ZR_String ZR_GetItemText(int16_t dialId, int16_t item) {
  std::vector<char> buffer(kItemTextLength + 1, '\0');
  DGGetItemText(dialId, item, buffer.data(), static_cast<int32_t>(buffer.size()));
  return ZR_String(buffer.data());
}

ZR_String ZR_GetListTabItemText(int16_t dialId, int16_t item, int16_t column, int16_t row) {
  if (row == 0)
    row = DGListGetSelected(dialId, item);
  // Runs after row 0 has been replaced by the selection, so an empty selection is refused here as
  // well as a row beyond the list.
  if (row < 1 || row > DGListGetItemCount(dialId, item))
    return ZR_String("");
  std::vector<char> buffer(10001, '\0');
  DGListGetTabItemText(dialId, item, row, column, buffer.data(), static_cast<int32_t>(buffer.size()));
  return ZR_String(buffer.data());
}

void ZR_SetItemsHelpIndex(int16_t dialId) {
  if (dialId == 0)
    return;
  for (int16_t item = 1; item <= 12; ++item)
    DGSetItemHelpIndex(dialId, item, static_cast<int16_t>(ZR_LanguageOffset + 1));
}

GSErrCode ZR_HostSetupItem(int16_t dialId, int16_t item, int32_t type) {
  API_AttributeControlSetup setup{type, dialId, item};
  return HostInterfaceRequest(HostOps::FourCC("SUCC"), &setup, nullptr);
}

bool ZR_CheckLayerUsable(int16_t layerIndex) {
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  layer.header.index = layerIndex;
  // A failed read is taken to mean that the layer no longer exists, so the user gets an alert with
  // no choice to make.
  if (HostAttributeGet(&layer) != NoError) {
    ZR_Alert(DG_ALERT_ERROR, "", CommonText(kLayerDeletedEntry).GetText(), "");
    return false;
  }
  // Either flag alone is enough to bring up the question; the layer passes silently only with both
  // clear.
  if ((layer.header.flags & (APILay_Hidden | APILay_Locked)) == 0)
    return true;
  const ZR_String question = CommonText(kLayerHiddenEntry);
  const ZR_String showUnlock = CommonText(kShowUnlockEntry);
  const ZR_String cancel = CommonText(kCancelEntry);
  // Answer 1 is the show-and-unlock button; with another answer the layer stays as it was.
  if (DGAlert(DG_ALERT_QUESTION, "", question.GetText(), "", showUnlock.GetText(), cancel.GetText()) != 1)
    return false;
  // Clears just these two bits and writes back the record read above, so the layer's other flags
  // and settings are kept.
  layer.header.flags = static_cast<int16_t>(layer.header.flags & ~(APILay_Hidden | APILay_Locked));
  return HostAttributeChange(&layer) == NoError;
}

bool ZR_GetOpenFile(ZR_Location& chosen, const char* title, const char* filterName, const char* extension,
                    int32_t fileType, ZR_Location* start) {
  IO::Location startFolder;
  if (start != nullptr && start->GetPath().GetLength() > 0)
    start->ToIOLocation(startFolder);
  IO::Location file;
  // On cancel neither chosen nor start has been touched; without a usable start the dialog
  // receives a default-constructed location.
  if (!DGGetOpenFile(&file, title, filterName, extension, fileType, &startFolder))
    return false;
  ZR_Location path;
  path.SetFromIOLocation(file);
  if (start != nullptr) {
    *start = path;
    start->CutLastComponent();
  }
  // Written last from the local path, so chosen holds the full file path even when start points to
  // the same object.
  chosen = path;
  return true;
}

void ZR_AlertDamagedPreferences(const char* addOnName, const char* objectName) {
  int16_t list = ZR_CommonStringList();
  ZR_String large = ZR_GetLangString(list, 38);
  ZR_String small = ZR_GetLangString(list, 39).ReplaceAll("NOMEADDON", addOnName).ReplaceAll("NOMEOGGETTO", objectName);
  ZR_Alert(-1, addOnName, large.GetText(), small.GetText());
}
