#include "common/files/ZR_FileDialogs.h"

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
