/*
 * Lets the user pick a library picture in a modal dialog, with one static BrowserState linking
 * caller, dialog events and result. ZR_ChoosePicture writes the request into that state and runs
 * the dialog; on opening, the library folders are collected into a flat list, the tree is made
 * from it and the requested picture is selected. Events then move currentFolder and
 * currentPicture, and closing turns that position into an index and a name. Folders refer to each
 * other by list position, so the list must keep its order while the dialog is open.
 */
#include "common/pictures/ZR_PictureBrowser.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/files/ZR_FolderEnumeration.h"
#include "host/dg/DG.h"
#include "host/gsroot/MemoryManager.h"

namespace {

constexpr int16_t kDialog = 32737;
constexpr int16_t kOK = 1;
constexpr int16_t kCancel = 2;
constexpr int16_t kSizeControl = 3;  // 1 large, 2 small, 3 list
constexpr int16_t kPictureList = 4;
constexpr int16_t kFolderTree = 5;
constexpr int16_t kFormatLabel = 6;
constexpr int16_t kFormatName = 7;
constexpr int16_t kRestriction = 9;
constexpr int16_t kFolderIcon = 5;  // the host's folder icon
constexpr int32_t kPictureType = 11;  // library items that are image files

// index and name carry the request in and the choice out: OnClose overwrites them. currentFolder
// and currentPicture are 0-based positions in the folder list and in that folder's pictures, -1
// for none.
struct BrowserState {
  ZR_List<TreeFolder>* folders = nullptr;
  int32_t currentFolder = -1;
  int32_t currentPicture = -1;
  ZR_String name;        // asked for, then chosen
  int32_t index = 0;     // asked for, then chosen
  int32_t imageType = ZR_PictureAny;
};

BrowserState& State() {
  static BrowserState state;
  return state;
}

// Creates the list on first use and again after ZR_ReleasePictureBrowser has deleted it, so
// callers get a valid list at either time.
ZR_List<TreeFolder>& Folders() {
  BrowserState& state = State();
  if (state.folders == nullptr)
    state.folders = new ZR_List<TreeFolder>();
  return *state.folders;
}

ZR_String CommonText(int32_t entry) { return ZR_GetLangString(ZR_CommonStringList(), entry); }

// The format of a file the image type accepts (its index in ZR_ImageFormatNames), -1 for one it does
// not: any type takes BMP, GIF, JPG and TIF, each other type only its own, PICT none.
int32_t AcceptedFormat(const ZR_String& extension, int32_t imageType) {
  // The position in this array is the format number; the null at 3 keeps TIF at 4 and leaves PICT
  // without a match.
  static const char* const kExtensions[] = {"BMP", "GIF", "JPG", nullptr, "TIF"};
  for (int32_t format = 0; format < 5; ++format) {
    if (kExtensions[format] == nullptr || !ZR_String::EqualNoCase(extension.GetText(), kExtensions[format]))
      continue;
    if (imageType == ZR_PictureAny)
      return format;
    // These three type values equal their format numbers: a GIF file (1) offered for JPEG (2)
    // gives -1.
    if (imageType == ZR_PictureBMP || imageType == ZR_PictureGIF || imageType == ZR_PictureJPEG)
      return format == imageType ? format : -1;
    if (imageType == ZR_PicturePICT)
      return -1;
    return format == 4 ? format : -1;
  }
  return -1;
}

// Needs the list to exist, as state.folders is dereferenced here; OpenBrowser sees to that through
// Folders() before its first call. The range checks turn the -1 values into a plain no.
bool HasPicture(const BrowserState& state) {
  const ZR_List<TreeFolder>& folders = *state.folders;
  return state.currentFolder >= 0 && state.currentFolder < folders.GetCount() && state.currentPicture >= 0 &&
         state.currentPicture < folders[state.currentFolder].pictures.GetCount();
}

void ShowFormatName(int16_t dialId) {
  const BrowserState& state = State();
  if (HasPicture(state))
    DGSetItemText(dialId, kFormatName,
                  ZR_ImageFormatNames[(*state.folders)[state.currentFolder].pictures[state.currentPicture].format]);
}

// The picture file of the library item drawn into its list-view item, fitted with its proportions kept.
void DrawPictureItem(const DGListViewDrawData& data) {
  ZR_Location location;
  // itemData is taken as the library index, which ZR_FillBrowserList stores as the item's user
  // data.
  if (!ZR_GetLibPartLocation(static_cast<int32_t>(data.itemData), location))
    return;
  ZR_Picture picture{};
  if (!ZR_LoadPictureFile(location.GetPath().GetText(), picture, true))
    return;  // the thumbnail stays empty
  ZR_DrawArea area{static_cast<HDC>(data.drawContext), static_cast<int16_t>(data.right - data.left),
                   static_cast<int16_t>(data.bottom - data.top), data.left, data.top};
  ZR_DrawDibFitted(area, picture);
  // The loaded handle belongs to this function. Nothing is cached, so each redraw of an item reads
  // its file again.
  BMKillHandle(&picture.data);
}

void ApplyThumbnailSize(int16_t dialId) {
  switch (DGGetItemValLong(dialId, kSizeControl)) {
    case 1:
      DGListViewSetViewMode(dialId, kPictureList, DG_LVVM_ICONS);
      DGListViewSetItemSize(dialId, kPictureList, 90, 95);
      DGListViewSetImageSize(dialId, kPictureList, 60, 60);
      break;
    case 2:
      DGListViewSetViewMode(dialId, kPictureList, DG_LVVM_ICONS);
      DGListViewSetItemSize(dialId, kPictureList, 45, 50);
      DGListViewSetImageSize(dialId, kPictureList, 30, 30);
      break;
    case 3:
      DGListViewSetViewMode(dialId, kPictureList, DG_LVVM_LIST);
      DGListViewSetItemSize(dialId, kPictureList, 180, 30);
      DGListViewSetImageSize(dialId, kPictureList, 24, 24);
      break;
    default:
      return;
  }
  DGRedrawItem(dialId, kPictureList);
}

void OpenBrowser(int16_t dialId) {
  BrowserState& state = State();
  DGSetItemText(dialId, kCancel, CommonText(5).GetText());
  DGSetDialogTitle(dialId, CommonText(11).GetText());
  if (state.imageType == ZR_PictureAny) {
    DGHideItem(dialId, kRestriction);
    DGSetItemText(dialId, kFormatLabel, CommonText(2).GetText());
  } else {
    DGHideItem(dialId, kFormatLabel);
    DGHideItem(dialId, kFormatName);
    // BMP (0) to PICT (3) give entries 57 to 60; other values, which AcceptedFormat treats as TIF,
    // give 61.
    const int32_t entry = state.imageType >= ZR_PictureBMP && state.imageType <= ZR_PicturePICT ? 57 + state.imageType : 61;
    DGSetItemText(dialId, kRestriction, CommonText(entry).GetText());
  }
  Folders().Clear();
  DGTreeViewDeleteItem(dialId, kFolderTree, DG_TVI_ROOT);
  DGDisableDraw(dialId, kFolderTree);
  ZR_BuildBrowserTree(dialId);
  DGEnableDraw(dialId, kFolderTree);
  const ZR_List<TreeFolder>& folders = Folders();
  if (folders.GetCount() > 0) {
    // Still -1 when the requested picture was not found: the first folder is then opened with no
    // picture selected.
    if (state.currentFolder < 0)
      state.currentFolder = 0;
    DGTreeViewSelectItem(dialId, kFolderTree, folders[state.currentFolder].treeItem);
    ZR_FillBrowserList(dialId, state.currentFolder);
    if (HasPicture(state)) {
      DGListViewSelectItem(dialId, kPictureList, static_cast<int16_t>(state.currentPicture + 1));
      if (state.imageType == ZR_PictureAny)
        ShowFormatName(dialId);
    }
  }
  DGSetItemValLong(dialId, kSizeControl, 1);
  DGSetFocus(dialId, DG_NO_ITEM);
}

struct BrowserHandler : ZR_DialogHandler<BrowserHandler> {
  BrowserState& state = State();

  void OnInit() { OpenBrowser(dialId); }

  void OnChange() {
    if (item == kSizeControl) {
      ApplyThumbnailSize(dialId);
    } else if (item == kPictureList) {
      state.currentPicture = DGListViewGetSelected(dialId, kPictureList) - 1;
      if (state.imageType == ZR_PictureAny)
        ShowFormatName(dialId);
    } else if (item == kFolderTree) {
      // Gives -1 for the root item, which has no TreeFolder; the list view is then left empty.
      state.currentFolder = ZR_SelectedBrowserFolder(dialId);
      // The picture chosen before belonged to the folder left: keeping its position would hand the
      // caller whatever picture of the new folder happens to stand there.
      state.currentPicture = -1;
      ZR_FillBrowserList(dialId, state.currentFolder);
      if (state.imageType == ZR_PictureAny)
        DGSetItemText(dialId, kFormatName, "");
      // ZR_FillBrowserList has set the item size to 90 by 90, so the size chosen in the size
      // control is applied again.
      ApplyThumbnailSize(dialId);
      DGRedrawItem(dialId, kPictureList);
    }
  }

  int16_t OnDoubleClick() { return item == kPictureList && HasPicture(state) ? kOK : 0; }

  void OnListViewDraw() {
    if (item == kPictureList && msgData != 0)
      DrawPictureItem(*MessageData<DGListViewDrawData>());
  }

  int16_t OnClick() { return item == kOK || item == kCancel ? item : 0; }

  void OnClose() {
    if (item == kOK && HasPicture(state)) {
      const TreeElement& picture = (*state.folders)[state.currentFolder].pictures[state.currentPicture];
      state.index = picture.index;
      state.name = picture.name;
    } else {
      state.index = 0;
      state.name = "";
    }
  }
};

}  // namespace

// Recurses depth first. A folder is placed in the list before its subfolders, so a parent's
// position is lower than its children's; ZR_BuildBrowserTree relies on this order.
void ZR_CollectBrowserFolder(ZR_List<TreeFolder>& folders, const char* folderPath, int32_t parent, bool& hasContent,
                             const ZR_String& requestedName, int32_t requestedIndex) {
  hasContent = false;
  ZR_List<ZR_Location> files;
  if (!ZR_EnumerateFolder(folderPath, nullptr, false, files))
    return;
  BrowserState& state = State();
  // The position this folder gets at the Insert below. currentFolder and the children's parent
  // fields use it, so nothing may be added to the list in between.
  const int32_t self = folders.GetCount();
  TreeFolder folder;
  folder.parent = parent;
  for (int32_t i = 0; i < files.GetCount(); ++i) {
    const int32_t format = AcceptedFormat(files[i].GetExtension(), state.imageType);
    if (format < 0)
      continue;
    TreeElement element;
    element.name = files[i].GetBaseName();
    // The base name must also be known to the library lookup; a file whose index comes back below
    // 1 is left out.
    element.index = ZR_FindLibPart(element.name.GetText(), kPictureType);
    if (element.index < 1)
      continue;
    element.format = format;
    folder.pictures.Insert(element, -1);
    // The name counts only when no index above 0 was requested. The scan goes on after a match, so
    // with logo.bmp and logo.jpg both matching by name, the later one becomes current.
    if ((requestedIndex > 0 && requestedIndex == element.index) ||
        (requestedIndex <= 0 && ZR_String::EqualNoCase(requestedName.GetText(), element.name.GetText()))) {
      state.currentFolder = self;
      state.currentPicture = folder.pictures.GetCount() - 1;
    }
  }
  ZR_Location path(folderPath);
  folder.name = path.GetFileName();
  // A folder "rfs" holds a library's resources: it is shown under the name of the folder that holds it.
  if (ZR_String::Equal(folder.name.GetText(), "rfs"))
    folder.name = ZR_Location(path.GetPath().Mid(0, path.GetPath().GetLength() - 4).GetText()).GetFileName();
  hasContent = folder.pictures.GetCount() > 0;
  // Inserted even while it has no pictures, because subfolders need its position; the end of the
  // function takes it out again if they have none either.
  folders.Insert(folder, -1);
  ZR_List<ZR_Location> subfolders;
  ZR_EnumerateSubfolders(folderPath, false, subfolders);
  for (int32_t i = 0; i < subfolders.GetCount(); ++i) {
    // A separate flag, because the call resets it to false and would otherwise wipe out what was
    // found before.
    bool below = false;
    ZR_CollectBrowserFolder(folders, subfolders[i].GetPath().GetText(), self, below, requestedName, requestedIndex);
    hasContent = hasContent || below;
  }
  // Everything from self on was added by this call, so deleting back to self restores the list. A
  // current picture cannot be lost this way, as a match means hasContent is true.
  if (!hasContent)
    for (int32_t i = folders.GetCount() - 1; i >= self; --i)
      folders.Delete(i);
}

void ZR_BuildBrowserTree(int16_t dialId) {
  BrowserState& state = State();
  // ZR_CollectBrowserFolder sets these on a match and does not clear them, so an old position
  // would survive a search without one.
  state.currentFolder = state.currentPicture = -1;
  const int32_t root = DGTreeViewInsertItem(dialId, kFolderTree, DG_TVI_ROOT, DG_TVI_BOTTOM);
  DGTreeViewSetItemText(dialId, kFolderTree, root, CommonText(12).GetText());
  DGTreeViewSetItemIcon(dialId, kFolderTree, root, kFolderIcon);
  ZR_List<TreeFolder>& folders = Folders();
  ZR_List<ZR_Location> libraries;
  if (!ZR_GetLibraryList(libraries))
    return;
  for (int32_t i = 0; i < libraries.GetCount(); ++i) {
    ZR_String name = libraries[i].GetFileName().ToLower();
    if (name.ContainsAt("[uimg]", 0) || name.ContainsAt("[bimg]", 0))
      continue;
    bool hasContent = false;
    ZR_CollectBrowserFolder(folders, libraries[i].GetPath().GetText(), -1, hasContent, state.name, state.index);
  }
  // A second pass over the finished list: parents come first, so a parent's treeItem is set before
  // a child asks for it.
  for (int32_t i = 0; i < folders.GetCount(); ++i) {
    TreeFolder& folder = folders[i];
    const int32_t parent = folder.parent;
    const int32_t parentItem = parent >= 0 && folders[parent].treeItem >= 0 ? folders[parent].treeItem : root;
    folder.treeItem = DGTreeViewInsertItem(dialId, kFolderTree, parentItem, DG_TVI_BOTTOM);
    DGTreeViewSetItemText(dialId, kFolderTree, folder.treeItem, folder.name.GetText());
    DGTreeViewSetItemIcon(dialId, kFolderTree, folder.treeItem, kFolderIcon);
  }
}

void ZR_FillBrowserList(int16_t dialId, int32_t folder) {
  DGListViewDeleteItem(dialId, kPictureList, DG_ALL_ITEMS);
  DGListViewSetItemSize(dialId, kPictureList, 90, 90);
  DGListViewSetImageSize(dialId, kPictureList, 60, 60);
  const ZR_List<TreeFolder>& folders = Folders();
  // Checked after the clearing above, so -1 leaves an empty list view.
  if (folder < 0 || folder >= folders.GetCount())
    return;
  const ZR_List<TreeElement>& pictures = folders[folder].pictures;
  for (int32_t i = 0; i < pictures.GetCount(); ++i) {
    const auto position = static_cast<int16_t>(i + 1);
    DGListViewInsertItem(dialId, kPictureList, DG_LIST_BOTTOM);
    DGListViewSetItemText(dialId, kPictureList, position, pictures[i].name.GetText());
    DGListViewSetItemUserData(dialId, kPictureList, position, pictures[i].index);
    DGListViewSetItemOwnerDraw(dialId, kPictureList, position, true);
  }
}

int32_t ZR_SelectedBrowserFolder(int16_t dialId) {
  const int32_t selected = DGTreeViewGetSelected(dialId, kFolderTree);
  const ZR_List<TreeFolder>& folders = Folders();
  for (int32_t i = 0; i < folders.GetCount(); ++i)
    if (selected != 0 && folders[i].treeItem == selected)
      return i;
  return -1;
}

bool ZR_ChoosePicture(int32_t* index, ZR_String* name, ZR_Picture* picture, int32_t imageType) {
  if (index == nullptr && name == nullptr && picture == nullptr)
    return false;
  BrowserState& state = State();
  // Without an index the request becomes 0, which makes the search go by name.
  state.index = index != nullptr ? *index : 0;
  state.name = name != nullptr ? *name : ZR_String("");
  state.imageType = imageType;
  if (!ZR_ModalDialog(kDialog, BrowserHandler::Callback, 0, nullptr))
    return false;
  if (index != nullptr)
    *index = state.index;
  if (name != nullptr)
    *name = state.name;
  if (picture == nullptr)
    return true;
  // The old content is overwritten without being freed, so a picture passed in must not own a
  // handle. Index and name have already been written back, even if loading fails below.
  picture->kind = APIPictKind_Unknown;
  picture->data = nullptr;
  ZR_Location location;
  if (!ZR_GetLibPartLocation(state.index, location))
    return false;
  return ZR_LoadPictureFile(location.GetPath().GetText(), *picture, true);
}

const ZR_List<TreeFolder>& ZR_BrowserFolders() { return Folders(); }
int32_t ZR_BrowserCurrentFolder() { return State().currentFolder; }
int32_t ZR_BrowserCurrentPicture() { return State().currentPicture; }

void ZR_ReleasePictureBrowser() {
  BrowserState& state = State();
  delete state.folders;
  state.folders = nullptr;
  state.name = ZR_String();
}
