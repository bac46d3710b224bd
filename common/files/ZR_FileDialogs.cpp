/*
 * Runs the host's file dialogs and a custom dialog for saving a library part. The open, save and
 * chooser calls share RunFileDialog, which sets up filters, title and start location, and copies
 * the result out after a confirmed choice. The library part dialog works through a handler that
 * exchanges its data with the caller by a struct on the caller's stack. Its folder list lives in a
 * static pointer that must be allocated before the dialog opens and is kept until it is released.
 */
#include "common/files/ZR_FileDialogs.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/addon/ZR_ResourceScope.h"
#include "host/dg/DG.h"
#include "host/io/Location.h"

namespace {

// Start folder, default file, title, types and filterIndex may each be null and are then skipped.
// Neither output is touched until the user has confirmed a selection.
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
    // The dialog reports the chosen filter by identifier, so its position is searched for in the
    // list. The first match counts; without a match, or without types, the index stays 0, which is
    // also the answer for the first filter.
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

// With an empty startPath the host still gets a location, a default-constructed one.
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

// Shows a save dialog for a file, not a folder picker. The types are registered with a local
// manager that stays alive while the dialog runs, and their identifiers keep the order of `types`.
bool ZR_ChooseFolder(ZR_Location& chosen, const ZR_List<ZR_Dlg_Save_Type>& types, const ZR_Location& preset) {
  FTM::FileTypeManager manager("Chooser");
  ZR_List<FTM::GeneralID> ids;
  for (int32_t i = 0; i < types.GetCount(); ++i) {
    FTM::FileType type;
    type.description = types[i].description.GetText();
    type.extension = types[i].extension.GetText();
    ids.Insert(manager.AddType(type), -1);
  }
  ZR_Location picked;
  if (!ZR_SaveFileDialog(picked, nullptr, &preset, "", &ids, nullptr))
    return false;
  chosen = picked;
  return true;
}

// --- Save as Library Part ------------------------------------------------------------------------------

namespace {

// Shared by the caller and the handler. `path` carries the initial name in and the complete chosen
// path out; `types` is borrowed and has to outlive the dialog.
struct SaveAsLibPartData {
  const ZR_List<ZR_Dlg_Save_Type>* types;
  ZR_String path;
};

// Answers a reference to the static pointer itself, so that callers can allocate and clear the
// list through it. It is null until the first library part dialog.
ZR_List<ZR_Location>*& SaveAsFolders() {
  static ZR_List<ZR_Location>* folders = nullptr;
  return folders;
}

ZR_String CommonText(int32_t entry) { return ZR_GetLangString(ZR_CommonStringList(), entry); }

// The name with the type's extension: replaced when it has another one (case ignored), appended when
// it has none.
ZR_String WithExtension(const ZR_String& name, const ZR_String& extension) {
  // Read as a location so that only a dot in the last component counts: "lib.v2\door" with "gsm"
  // has no extension yet and becomes "lib.v2\door.gsm".
  ZR_Location asPath(name.GetText());
  ZR_String current = asPath.GetExtension();
  if (current.GetLength() <= 0)
    return name + "." + extension;
  if (ZR_String::EqualNoCase(current.GetText(), extension.GetText()))
    return name;
  return name.ReplaceExtension(extension.GetText());
}

// Popup entries count from 1, so after inserting at the bottom the item count is the new entry's
// index.
void AppendPopUpEntry(int16_t dialId, int16_t item, const char* text) {
  DGPopUpInsertItem(dialId, item, DG_POPUP_BOTTOM);
  DGPopUpSetItemText(dialId, item, DGPopUpGetItemCount(dialId, item), text);
}

ZR_String LastComponent(const ZR_String& path) { return ZR_Location(path.GetText()).GetFileName(); }

// Item 4 holds the name, popup 6 the folders and popup 10 the types; 1 confirms and 2 cancels.
// OnInit fills them, OnChange keeps the name's extension in step with the type, and OnClick checks
// the choices and builds the path.
struct SaveAsLibPartHandler : ZR_DialogHandler<SaveAsLibPartHandler, SaveAsLibPartData> {
  void OnInit() {
    ZR_List<ZR_Location>& folders = *SaveAsFolders();
    DGSetDialogTitle(dialId, CommonText(51).GetText());
    DGSetItemText(dialId, 1, CommonText(53).GetText());
    DGSetItemText(dialId, 2, CommonText(5).GetText());
    DGSetItemText(dialId, 3, CommonText(3).GetText());
    DGSetItemText(dialId, 5, CommonText(52).GetText());
    DGSetItemText(dialId, 8, CommonText(54).GetText());
    DGSetItemText(dialId, 9, CommonText(55).GetText());
    // The list survives from an earlier opening, so it is emptied and loaded anew.
    folders.Clear();
    ZR_GetLibraryList(folders);
    // Runs backwards because a deletion shifts the later entries. It must be done before the popup
    // is filled: entry n of the popup stands for folders[n - 1].
    for (int32_t i = folders.GetCount() - 1; i >= 0; --i)
      if (ZR_String::EqualNoCase(folders[i].GetFileName().GetText(), "rfs"))
        folders.Delete(i);
    for (int32_t i = 0; i < folders.GetCount(); ++i) {
      ZR_String label = i == 0 ? CommonText(56) : folders[i].GetFileName();
      AppendPopUpEntry(dialId, 6, label.GetText());
    }
    if (folders.GetCount() > 0)
      DGPopUpSelectItem(dialId, 6, 1);
    // Only the last component is shown, since the folder comes from popup 6.
    DGSetItemText(dialId, 4, LastComponent(dialog.path).GetText());
    for (int32_t i = 0; i < dialog.types->GetCount(); ++i) {
      const ZR_Dlg_Save_Type& type = (*dialog.types)[i];
      ZR_String label = type.description + " (*." + type.extension + ")";
      AppendPopUpEntry(dialId, 10, label.GetText());
    }
    if (dialog.types->GetCount() > 0)
      DGPopUpSelectItem(dialId, 10, 1);
  }

  void OnChange() {
    if (item == 10) {
      int16_t selected = DGPopUpGetSelected(dialId, 10);
      // Guards the index below, as the selection is 1-based and the list 0-based.
      if (selected >= 1 && selected <= dialog.types->GetCount()) {
        ZR_String name = WithExtension(ZR_GetItemText(dialId, 4), (*dialog.types)[selected - 1].extension);
        DGSetItemText(dialId, 4, LastComponent(name).GetText());
      }
    }
  }

  int16_t OnClick() {
    if (item == 2)
      return 2;
    if (item == 1) {
      ZR_List<ZR_Location>& folders = *SaveAsFolders();
      ZR_String name = ZR_GetItemText(dialId, 4);
      int16_t folder = DGPopUpGetSelected(dialId, 6);
      int16_t type = DGPopUpGetSelected(dialId, 10);
      // An empty name or a selection out of range answers 0 and leaves dialog.path alone. A type
      // is required only when types were offered; these checks also keep the two list accesses
      // below within bounds.
      if (name.GetLength() <= 0 || folder < 1 || folder > folders.GetCount() ||
          (dialog.types->GetCount() > 0 && (type < 1 || type > dialog.types->GetCount())))
        return 0;
      // Joined with the host's own separator, so that the path names a file inside the folder.
      IO::Location joined;
      folders[folder - 1].ToIOLocation(joined);
      if (joined.AppendName(name.GetText()) != NoError)
        return 0;
      ZR_Location chosen;
      chosen.SetFromIOLocation(joined);
      ZR_String path = chosen.GetPath();
      // The extension is settled again here, because the user may have edited the name after the
      // last type change.
      if (dialog.types->GetCount() > 0)
        path = WithExtension(path, (*dialog.types)[type - 1].extension);
      dialog.path = path;
      return 1;
    }
    return 0;
  }
};

}  // namespace

bool ZR_SaveAsLibPartDialog(ZR_String& path, const ZR_List<ZR_Dlg_Save_Type>& types, ZR_String initialName) {
  // Allocated on first use and reused afterwards; the handler dereferences the pointer without a
  // check.
  if (SaveAsFolders() == nullptr)
    SaveAsFolders() = new ZR_List<ZR_Location>();
  SaveAsLibPartData data{&types, initialName};
  if (!ZR_ModalDialog(32752, SaveAsLibPartHandler::Callback, reinterpret_cast<DGUserData>(&data), nullptr))
    return false;
  ZR_String chosen = data.path;
  int32_t length = chosen.GetLength();
  // One trailing backslash is cut off, the rest of the path stays.
  if (length > 0 && chosen.GetText()[length - 1] == '\\')
    chosen = chosen.Mid(0, length - 1);
  path = chosen;
  return true;
}

// Clearing the pointer lets a later dialog allocate a new list, and makes a second release
// harmless.
void ZR_ReleaseSaveAsLibPartFolders() {
  delete SaveAsFolders();
  SaveAsFolders() = nullptr;
}
