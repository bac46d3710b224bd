/*
 * Offers the library parts derived from the list defaults part in a list view and reports the one
 * picked. Init scans the library and gives each list item its part's library index as user data;
 * DrawEntry and Store both work from that index, not from the item's position. The entries are
 * owner-drawn, so the dialog handler passes each draw message on to DrawEntry, which paints the
 * part's preview. Store needs the dialog still open, since it asks the list view for the
 * selection.
 */
#include "takeoff/lists/SettingsSelection.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/pictures/ZR_Pictures.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APILibrary.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/Location.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

namespace {

constexpr int16_t kWidth = 400;
constexpr int16_t kHeight = 468;
constexpr int16_t kEntries = 3;
constexpr int16_t kViewSize = 4;
constexpr int32_t kSymbolCode = ('G' << 24) | ('S' << 16) | ('Y' << 8) | 'M';

// Sizes 1 and 2 are icon views and 3 is a list with small pictures beside the names. The item size
// leaves room around the image, such as 90 by 100 for a 60 by 60 picture. Another value changes
// nothing and skips the redraw.
void ApplyViewSize(int16_t dialId, int32_t size) {
  switch (size) {
    case 1:
      DGListViewSetViewMode(dialId, kEntries, DG_LVVM_ICONS);
      DGListViewSetItemSize(dialId, kEntries, 90, 100);
      DGListViewSetImageSize(dialId, kEntries, 60, 60);
      break;
    case 2:
      DGListViewSetViewMode(dialId, kEntries, DG_LVVM_ICONS);
      DGListViewSetItemSize(dialId, kEntries, 45, 50);
      DGListViewSetImageSize(dialId, kEntries, 30, 30);
      break;
    case 3:
      DGListViewSetViewMode(dialId, kEntries, DG_LVVM_LIST);
      DGListViewSetItemSize(dialId, kEntries, 180, 30);
      DGListViewSetImageSize(dialId, kEntries, 24, 24);
      break;
    default:
      return;
  }
  DGRedrawItem(dialId, kEntries);
}

struct SelectionHandler : ZR_DialogHandler<SelectionHandler, CDlgSettingsSelection> {
  void OnInit() {
    OpenListDialog(dialog, dialId);
    DGSetDialogSize(dialId, 0, kWidth, kHeight);
    DGSetFocus(dialId, 0);
  }
  int16_t OnClose() { return CloseListDialog(dialog, item); }
  int16_t OnClick() { return static_cast<int16_t>(ZR_FilterDialogResult(item)); }
  void OnChange() { dialog.Change(item); }
  void OnListViewDraw() {
    // The message data is dereferenced as the draw record, so a zero value must not get through.
    if (item == kEntries && msgData != 0)
      dialog.DrawEntry(*MessageData<DGListViewDrawData>());
  }
};

}  // namespace

// Loads the picture, draws it and releases it within one call, so nothing is kept between draws.
// The early exits come before there is a loaded picture to release.
bool DrawLibPartPicture(const DGListViewDrawData& data, const int32_t* index, bool fromFile) {
  ZR_Picture picture{0, nullptr};
  if (index == nullptr || *index == 0 || data.drawContext == nullptr)
    return false;
  bool loaded = false;
  if (fromFile) {
    ZR_Location location;
    loaded = ZR_GetLibPartLocation(*index, location) && ZR_LoadPictureFile(location.GetPath().GetText(), picture, true);
  } else {
    loaded = ZR_LoadLibPartPreview(*index, picture);
  }
  if (!loaded)
    return false;
  // The area takes a width and height and then the origin: left 10 and right 70 give a width of 60
  // starting at 10.
  ZR_DrawArea area{static_cast<HDC>(data.drawContext), static_cast<int16_t>(data.right - data.left),
                   static_cast<int16_t>(data.bottom - data.top), data.left, data.top};
  ZR_DrawDibFitted(area, picture);
  BMKillHandle(&picture.data);
  return true;
}

// The old pick is cleared first. OK with no entry selected still returns true, so a caller must
// also test chosen before using chosenIndex.
bool CDlgSettingsSelection::Run() {
  chosen = false;
  chosenIndex = 0;
  int16_t result = 0;
  ZR_ModalDialog(SettingsSelectionDialogId, SelectionHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

void CDlgSettingsSelection::Init() {
  const int16_t id = dialogId;
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, 9).GetText());
  DGSetItemText(id, DG_OK, "OK");
  DGSetItemText(id, DG_CANCEL, TakeoffString(TakeoffMainList, 1).GetText());
  entries.Clear();
  DGListViewDeleteItem(id, kEntries, DG_ALL_ITEMS);
  ApplyViewSize(id, 1);

  int32_t count = 0;
  const int32_t listDefaults = ZR_FindLibPart(TakeoffListDefaultPartName, ZR_LibPartTypeObject);
  // Without the list defaults part nothing can be derived from it, and the list stays empty.
  if (HostLibPartRequest111(&count) == NoError && listDefaults >= 0) {
    for (int32_t index = 1; index <= count; ++index) {
      API_LibPart part{};
      part.index = index;
      const bool read = HostLibPartGet(&part) == NoError;
      // The location has to be deleted by the caller. Doing it before the tests below means that
      // skipped parts release theirs as well.
      delete part.location;
      part.location = nullptr;
      if (!read || part.missingDef || part.typeID != ZR_LibPartTypeObject || part.isTemplate)
        continue;
      // Only parts derived from the list defaults are named list settings; the part is looked up by
      // its file name, as the host keeps parents per file.
      bool derived = false;
      const ZR_String fileName(part.file_UName);
      if (!ZR_IsLibPartDerivedFrom(listDefaults, fileName.GetText(), derived) || !derived)
        continue;
      entries.Insert(CSettingsObj(index, kSymbolCode, ZR_GetLibPartName(part)), -1);
    }
  }

  for (int32_t i = 0; i < entries.GetCount(); ++i) {
    const auto position = static_cast<int16_t>(i + 1);
    DGListViewInsertItem(id, kEntries, DG_LIST_BOTTOM);
    DGListViewSetItemText(id, kEntries, position, entries[i].name.GetText());
    // Stored so that drawing and picking find the part without going through entries.
    DGListViewSetItemUserData(id, kEntries, position, entries[i].index);
    DGListViewSetItemOwnerDraw(id, kEntries, position, true);
  }
  // Matches the size applied at the top of Init, so the control and the view agree from the start.
  DGSetItemValLong(id, kViewSize, 1);
}

void CDlgSettingsSelection::Change(int16_t item) {
  if (item == kViewSize)
    ApplyViewSize(dialogId, DGGetItemValLong(dialogId, kViewSize));
}

void CDlgSettingsSelection::DrawEntry(const DGListViewDrawData& data) {
  const auto index = static_cast<int32_t>(data.itemData);
  DrawLibPartPicture(data, &index, false);
}

// With no valid selection chosen stays false and chosenIndex keeps its earlier value, which is 0
// after Run has started.
void CDlgSettingsSelection::Store() {
  chosen = false;
  const int16_t selected = DGListViewGetSelected(dialogId, kEntries);
  if (selected < 1 || selected > entries.GetCount())
    return;
  chosenIndex = static_cast<int32_t>(DGListViewGetItemUserData(dialogId, kEntries, selected));
  chosen = true;
}
