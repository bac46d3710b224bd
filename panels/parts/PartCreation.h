#pragma once
// The library-part lookups and section edits of the "CREATE PANEL" and "CREATE MODULE" commands.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "panels/dialogs/CoveringInputDialogs.h"

// The save dialog for the new part: one file type ("gsm", entry 29 of list 32595). False on cancel.
bool ChooseNewPartFile(ZR_Location& path);

// The index of the object part whose name is the location's base name; -1 and false when absent.
bool FindLibPartByFileName(const ZR_Location& location, int32_t type, int32_t& index);
// The temporary text object in the host's library folder (the folder and the name joined with the
// native separator); -1 and false when it is not there.
bool FindTempTextObject(int32_t& index);
// The identity of the subtype the part belongs to; false when the part cannot be read or is missing.
bool GetLibPartParentId(int32_t index, ZR_String& parentId);
// Whether the head names an object whose part belongs to the subtype part (present): flag set, true.
// False, flag 0, when anything cannot be read or the head is no object.
bool IsObjectOfSubtype(int32_t subtypeIndex, const API_Elem_Head& head, bool& flag);

// "A", "B", "ZZYZX", "material_1" from the record, then "panel_nodes" from the outline; false at the
// first parameter that is missing.
bool WritePanelPartParams(ZR_ParamAccessor& accessor, const PanelCreationDlg& panel,
                          ZR_List<ZR_CoordLong>& outline);
