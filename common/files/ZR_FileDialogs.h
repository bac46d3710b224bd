#pragma once
// The host's file dialogs in one call each: the save dialog for one file type, and the open and save
// dialogs over file types registered with the host. Each answers whether the user chose a file and
// changes no output when not.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "host/dg/FileDialog.h"

// One file type offered by the save-as-library-part dialog.
struct ZR_Dlg_Save_Type {
  ZR_Dlg_Save_Type() = default;
  ZR_Dlg_Save_Type(const char* description, const char* extension)
      : description(description), extension(extension) {}

  ZR_String description;  // "ArchiCAD Object (.GSM)"
  ZR_String extension;    // without dot: "gsm"
};

// The host's save-file dialog with exactly one type (its text, extension and four-character code),
// starting at startPath unless it is empty; on a choice path is the chosen file.
bool ZR_GetSaveFile(ZR_Location& path, const char* typeText, const char* extension, int32_t typeCode,
                    const char* title, const ZR_Location& startPath, int32_t flags);

// The host's open dialog with a filter per identifier, in list order. On a choice chosen is the file and
// *filterIndex (when asked) the 0-based position of the filter chosen.
bool ZR_OpenFileDialog(ZR_Location& chosen, const ZR_Location* startFolder, const char* title,
                       const ZR_List<FTM::GeneralID>* types, int32_t* filterIndex);
// The same as a save dialog, with defaultFile pre-selected when given.
bool ZR_SaveFileDialog(ZR_Location& chosen, const ZR_Location* startFolder, const ZR_Location* defaultFile,
                       const char* title, const ZR_List<FTM::GeneralID>* types, int32_t* filterIndex);

// The common file chooser for saving: one filter per type (in list order), the file name preset to
// `preset`'s last component. On a choice `chosen` is the file and the answer true; a cancel answers false
// and leaves it unchanged.
bool ZR_ChooseFolder(ZR_Location& chosen, const ZR_List<ZR_Dlg_Save_Type>& types, const ZR_Location& preset);

// The common "Save as Library Part" dialog (32752): a name, one of the loaded libraries (the first
// offered as the built-in library; folders named "rfs" are not offered) and one of the file types. On OK
// path is the chosen folder, a separator and the name with the chosen type's extension, and the answer
// is true; otherwise path is unchanged.
bool ZR_SaveAsLibPartDialog(ZR_String& path, const ZR_List<ZR_Dlg_Save_Type>& types, ZR_String initialName);
// The library folders the dialog offered at its last opening (kept until the add-on is unloaded).
void ZR_ReleaseSaveAsLibPartFolders();
