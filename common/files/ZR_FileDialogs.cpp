#include "common/files/ZR_FileDialogs.h"

#include "common/ZR_Dialogs.h"
#include "common/ZR_Language.h"
#include "common/ZR_LibPart.h"
#include "common/ZR_ResourceScope.h"
#include "host/dg/DG.h"
#include "host/io/Location.h"

namespace {

bool RunFileDialog(DG::FileDialog::Type type, ZR_Location& chosen, const ZR_Location* startFolder,
                   const ZR_Location* defaultFile, const char* title, const ZR_List<FTM::GeneralID>* types,
                   int32_t* filterIndex) {
  ZR_ResourceScope resources;
  DG::FileDialog dialog(type);
  if (types != nullptr) {
    for (int32_t i = 0; i < types->GetCount(); ++i)
      dialog.AddFilter((*types)[i]);
  }
  if (title != nullptr && *title != '\0')
    dialog.SetTitle(GS::UniString(title));
  if (startFolder != nullptr) {
    IO::Location folder;
    startFolder->ToIOLocation(folder);
    dialog.SetFolder(folder);
  }
  if (defaultFile != nullptr) {
    IO::Location file;
    defaultFile->ToIOLocation(file);
    dialog.SelectFile(file);
  }
  if (!dialog.Invoke() || dialog.GetSelectionCount() == 0)
    return false;
  chosen.SetFromIOLocation(dialog.GetSelectedFile(0));
  if (filterIndex != nullptr) {
    *filterIndex = 0;
    FTM::GeneralID selected = dialog.GetSelectedFilter();
    for (int32_t i = 0; types != nullptr && i < types->GetCount(); ++i) {
      if ((*types)[i] == selected) {
        *filterIndex = i;
        break;
      }
    }
  }
  return true;
}

}  // namespace

bool ZR_GetSaveFile(ZR_Location& path, const char* typeText, const char* extension, int32_t typeCode,
                    const char* title, const ZR_Location& startPath, int32_t flags) {
  IO::Location start;
  if (startPath.GetPath().GetLength() > 0)
    startPath.ToIOLocation(start);
  IO::Location file;
  if (!DGGetSaveFile(&file, title, typeText, extension, typeCode, &start, flags))
    return false;
  path.SetFromIOLocation(file);
  return true;
}

bool ZR_OpenFileDialog(ZR_Location& chosen, const ZR_Location* startFolder, const char* title,
                       const ZR_List<FTM::GeneralID>* types, int32_t* filterIndex) {
  return RunFileDialog(DG::FileDialog::OpenFile, chosen, startFolder, nullptr, title, types, filterIndex);
}

bool ZR_SaveFileDialog(ZR_Location& chosen, const ZR_Location* startFolder, const ZR_Location* defaultFile,
                       const char* title, const ZR_List<FTM::GeneralID>* types, int32_t* filterIndex) {
  return RunFileDialog(DG::FileDialog::Save, chosen, startFolder, defaultFile, title, types, filterIndex);
}

namespace {

constexpr int16_t kSaveAsLibPartDialog = 32752;

struct SaveAsLibPartData {
  const ZR_List<ZR_Dlg_Save_Type>* types;
  ZR_String path;
};

// The libraries offered, kept for the add-on's run and refilled at every opening.
ZR_List<ZR_Location>& LibraryFolders() {
  static ZR_List<ZR_Location> folders;
  return folders;
}

ZR_String CommonText(int32_t entry) { return ZR_GetLangString(ZR_CommonStringList(), entry); }

// The path with the type's extension: kept when equal ignoring case, else put in place or appended.
ZR_String WithExtension(const ZR_String& path, const ZR_String& extension) {
  const ZR_String current = ZR_Location(path.GetText()).GetExtension();
  if (ZR_String::EqualNoCase(current.GetText(), extension.GetText()))
    return path;
  return path.ReplaceExtension(extension.GetText());
}

int16_t SaveAsLibPartCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& data = *reinterpret_cast<SaveAsLibPartData*>(userData);
  const ZR_List<ZR_Dlg_Save_Type>& types = *data.types;
  switch (message) {
    case DG_MSG_INIT: {
      DGSetDialogTitle(dialId, CommonText(51).GetText());
      DGSetItemText(dialId, 1, "OK");
      for (auto [textItem, entry] : {std::pair<int16_t, int32_t>{2, 5}, {3, 3}, {5, 52}, {8, 54}, {9, 55}})
        DGSetItemText(dialId, textItem, CommonText(entry).GetText());
      ZR_List<ZR_Location>& folders = LibraryFolders();
      folders.Clear();
      ZR_GetLibraryList(folders);
      for (int32_t i = folders.GetCount() - 1; i >= 0; --i)
        if (ZR_String::EqualNoCase(folders[i].GetFileName().GetText(), "rfs"))
          folders.Delete(i);
      for (int32_t i = 0; i < folders.GetCount(); ++i) {
        DGPopUpInsertItem(dialId, 6, DG_POPUP_BOTTOM);
        const ZR_String label = i == 0 ? CommonText(56) : folders[i].GetFileName();
        DGPopUpSetItemText(dialId, 6, static_cast<int16_t>(i + 1), label.GetText());
      }
      DGSetItemText(dialId, 4, ZR_Location(data.path.GetText()).GetFileName().GetText());
      for (int32_t i = 0; i < types.GetCount(); ++i) {
        DGPopUpInsertItem(dialId, 10, DG_POPUP_BOTTOM);
        const ZR_String label = types[i].description + " (*." + types[i].extension + ")";
        DGPopUpSetItemText(dialId, 10, static_cast<int16_t>(i + 1), label.GetText());
      }
      return 0;
    }
    case DG_MSG_CHANGE:
      if (item == 10) {
        const int16_t type = DGPopUpGetSelected(dialId, 10);
        if (type >= 1 && type <= types.GetCount()) {
          const ZR_String named = WithExtension(ZR_GetItemText(dialId, 4), types[type - 1].extension);
          DGSetItemText(dialId, 4, ZR_Location(named.GetText()).GetFileName().GetText());
        }
      }
      return 0;
    case DG_MSG_CLICK:
      if (item == DG_CANCEL)
        return DG_CANCEL;
      if (item == DG_OK) {
        const ZR_String name = ZR_GetItemText(dialId, 4);
        const int16_t folder = DGPopUpGetSelected(dialId, 6);
        const int16_t type = DGPopUpGetSelected(dialId, 10);
        if (name.GetLength() == 0 || folder < 1 || folder > LibraryFolders().GetCount() ||
            (types.GetCount() > 0 && (type < 1 || type > types.GetCount())))
          return 0;
        ZR_String path = LibraryFolders()[folder - 1].GetPath().AppendPathPart(name.GetText());
        if (types.GetCount() > 0)
          path = WithExtension(path, types[type - 1].extension);
        data.path = path;
        return DG_OK;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool ZR_SaveAsLibPartDialog(ZR_String& path, const ZR_List<ZR_Dlg_Save_Type>& types, ZR_String initialName) {
  SaveAsLibPartData data{&types, initialName};
  if (!ZR_ModalDialog(kSaveAsLibPartDialog, &SaveAsLibPartCallback, reinterpret_cast<DGUserData>(&data), nullptr))
    return false;
  ZR_String chosen = data.path;
  if (chosen.GetLength() > 0 && (chosen.CharAt(chosen.GetLength() - 1) == '\\' || chosen.CharAt(chosen.GetLength() - 1) == '/'))
    chosen = chosen.Mid(0, chosen.GetLength() - 1);
  path = chosen;
  return true;
}
