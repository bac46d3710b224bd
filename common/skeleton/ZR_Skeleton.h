#pragma once
// Small functions every later add-on links unchanged apart from its own names: the answer to the host's
// check-environment call, library-part names and identities, attribute names, deleting a file, and a
// picture drawn into a dialog's user item.
#include <cstdint>

#include "common/libparts/ZR_LibPart.h"
#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "common/pictures/ZR_Pictures.h"
#include "host/api/APIAddon.h"
#include "host/api/APILibrary.h"
#include "host/dg/DG.h"

// The check-environment answer: 0 (nothing written) when the host asks the add-on not to load;
// otherwise the product line (the add-on's name with its version) and the short name are written into
// the record and the answer is 2.
int32_t ZR_DescribeAddOn(API_EnvirParams* envir, const char* productLine, const char* shortName);

// The part's name in the add-ons' 8-bit code page.
ZR_String ZR_GetLibPartName(const API_LibPart& part);
// The name of the part at the 1-based index; "" when the host cannot read it or its definition is missing.
ZR_String ZR_GetLibPartNameByIndex(int32_t index);
// The part's own unique identifier; false (text "") when it cannot be read or is missing.
bool ZR_GetLibPartOwnId(int32_t index, ZR_String& ownId);
// The own identifier of the part found by name (cut at its first ".") and type (0: any); false (text
// "") when there is none.
bool ZR_GetLibPartIdByName(const char* name, int32_t type, ZR_String& ownId);

// The parent (subtype) identifier of the part found by name and type; false (text "") when not found.
bool ZR_GetLibPartParentId(const char* name, int32_t type, ZR_String& parentId);
// True when both identifiers could be read; derived then says whether the named object's parent is the
// indexed part itself.
bool ZR_IsLibPartDerivedFrom(int32_t index, const char* name, bool& derived);
// The file location of the part found by name (cut at its first ".") and type.
bool ZR_FindLibPartLocation(const char* name, int32_t type, ZR_Location& location);
// The index of the first section of that four-character type in the list; -1 when none.
int32_t ZR_FindLibPartSection(const ZR_List<ZR_LibPartSection>& sections, const char* type);
// Removes the first section of that four-character type from the list; nothing when none matches.
void ZR_DeleteLibPartSection(ZR_List<ZR_LibPartSection>& sections, const char* type);

// The attribute's name; "" when the host cannot read it.
ZR_String ZR_GetAttributeName(int32_t index, int32_t typeID);

// Deletes the file at the path; true only when the host reports it deleted.
bool ZR_DeleteFile(const char* path);

// Draws the picture stretched over rect, or, without one, over (0, 0) and the item's own width and
// height from the update record. Answers ZR_DrawPicture's result.
int32_t ZR_DrawPictureInUserItem(const DGUserUpdateData* update, const ZR_DrawRect* rect, const ZR_Picture& picture);

// Draws the picture of library part index stretched into the user item being updated: the part's own
// image file (fromFile) or its preview. False for part 0, an update without a dialog, or a picture that
// cannot be loaded.
bool ZR_ShowPictureInItem(const DGUserUpdateData* update, int32_t index, bool fromFile);
