/*
 * Reads library-part and attribute records from the host and turns their fixed-size fields into
 * strings, and also deletes files and draws pictures in dialog items. Part records arrive with a
 * location object that the code here must delete, whether or not the lookup succeeded. The
 * identity functions build on one another: the parent check compares the own identifier of one
 * part with the parent identifier of another. Drawing a part's picture loads it, draws it and
 * frees it within one call.
 */
#include "common/skeleton/ZR_Skeleton.h"

#include <cstdlib>
#include <cstring>

#include "common/dialogs/ZR_Fonts.h"
#include "common/files/ZR_Location.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIAttributes.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/Folder.h"
#include "host/io/Location.h"

namespace {

// Cuts the text to size - 1 characters and ends it with a zero, which strncpy leaves out when the
// text fills the field. Null gives an empty field; size must be at least 1.
void CopyText(char* field, std::size_t size, const char* text) {
  std::strncpy(field, text != nullptr ? text : "", size - 1);
  field[size - 1] = '\0';
}

// Reads the part at the index; the record's location object is released on every path.
bool ReadPart(int32_t index, API_LibPart& part) {
  std::memset(&part, 0, sizeof part);
  part.index = index;
  if (HostLibPartGet(&part) != NoError)
    return false;
  // Callers use only the plain fields, so the location goes at once; the null keeps a dangling
  // pointer out of the record handed back.
  delete part.location;
  part.location = nullptr;
  return true;
}

}  // namespace

int32_t ZR_DescribeAddOn(API_EnvirParams* envir, const char* productLine, const char* shortName) {
  if (envir == nullptr || envir->refuse != 0)
    return 0;
  CopyText(envir->addOnName, sizeof envir->addOnName, productLine);
  CopyText(envir->addOnDescription, sizeof envir->addOnDescription, shortName);
  return 2;
}

ZR_String ZR_GetLibPartName(const API_LibPart& part) {
  char16_t name[API_LibPartNameLen];
  // A local copy allows the last unit to be forced to zero, so a name filling the whole field
  // still ends inside the buffer.
  std::memcpy(name, part.docu_UName, sizeof name);
  name[API_LibPartNameLen - 1] = u'\0';
  return ZR_String(name);
}

ZR_String ZR_GetLibPartNameByIndex(int32_t index) {
  API_LibPart part;
  if (!ReadPart(index, part) || part.missingDef)
    return ZR_String("");
  return ZR_GetLibPartName(part);
}

bool ZR_GetLibPartOwnId(int32_t index, ZR_String& ownId) {
  ownId = "";
  API_LibPart part;
  if (!ReadPart(index, part) || part.missingDef)
    return false;
  // The field may be filled to its end without a zero, so the length is bounded by the field's
  // size.
  ownId.Assign(part.ownUnID, static_cast<int32_t>(strnlen(part.ownUnID, API_UniqueIDLen)));
  return true;
}

bool ZR_GetLibPartIdByName(const char* name, int32_t type, ZR_String& ownId) {
  ownId = "";
  if (name == nullptr || *name == '\0')
    return false;
  const int32_t index = ZR_FindLibPart(name, type);
  // Part indices count from 1, so the test turns away both -1 for not found and 0.
  return index > 0 && ZR_GetLibPartOwnId(index, ownId);
}

ZR_String ZR_GetAttributeName(int32_t index, int32_t typeID) {
  API_Attribute attribute;
  std::memset(&attribute, 0, sizeof attribute);
  attribute.header.typeID = typeID;
  attribute.header.index = static_cast<int16_t>(index);
  if (HostAttributeGet(&attribute) != NoError)
    return ZR_String("");
  return ZR_GetFontRecordName(attribute.font);
}

bool ZR_DeleteFile(const char* path) {
  if (path == nullptr || *path == '\0')
    return false;
  // The path is split in two: the last name is read first, then removed, which leaves the folder
  // the file is deleted from.
  IO::Location folderLocation(path);
  std::string name;
  if (folderLocation.GetLastName(name) != NoError || folderLocation.DeleteLastName() != NoError)
    return false;
  IO::Folder folder(folderLocation, IO::Folder::Fail);
  return folder.GetStatus() == NoError && folder.DeleteFile(name.c_str()) == NoError;
}

int32_t ZR_DrawPictureInUserItem(const DGUserUpdateData* update, const ZR_DrawRect* rect, const ZR_Picture& picture) {
  if (update == nullptr)
    return 0;
  ZR_DrawRect target{};
  if (rect != nullptr) {
    target = *rect;
  } else {
    // Only the size matters, as the drawing starts at (0, 0): left 10 and right 110 give a width
    // of 100, and so do swapped edges.
    target.right = static_cast<int16_t>(std::abs(update->right - update->left));
    target.bottom = static_cast<int16_t>(std::abs(update->bottom - update->top));
  }
  return ZR_DrawPicture(static_cast<HDC>(update->drawContext), target, picture);
}

bool ZR_GetLibPartParentId(const char* name, int32_t type, ZR_String& parentId) {
  parentId = "";
  API_LibPart part{};
  const bool found = ZR_FindLibPartRecord(name, type, part);
  // Deleted before the result is tested, so a failed lookup cannot leak it; deleting null does
  // nothing.
  delete part.location;
  if (!found)
    return false;
  parentId.Assign(part.parentUnID, static_cast<int32_t>(strnlen(part.parentUnID, API_UniqueIDLen)));
  return true;
}

bool ZR_IsLibPartDerivedFrom(int32_t index, const char* name, bool& derived) {
  // Set to false again when either identifier cannot be read, so derived is true only together
  // with a true answer.
  derived = true;
  ZR_String own(""), parent("");
  if (!ZR_GetLibPartOwnId(index, own) || !ZR_GetLibPartParentId(name, ZR_LibPartTypeObject, parent)) {
    derived = false;
    return false;
  }
  derived = ZR_String::Equal(parent.GetText(), own.GetText());
  return true;
}

bool ZR_FindLibPartLocation(const char* name, int32_t type, ZR_Location& location) {
  API_LibPart part{};
  const bool found = ZR_FindLibPartRecord(name, type, part) && part.location != nullptr;
  // The location is taken over before the host's object is deleted below.
  if (found)
    location.SetFromIOLocation(*part.location);
  delete part.location;
  return found;
}

int32_t ZR_FindLibPartSection(const ZR_List<ZR_LibPartSection>& sections, const char* type) {
  if (type == nullptr || std::strlen(type) != 4)
    return -1;
  // Packs the characters with the first in the highest byte: "GIFF" becomes 0x47494646. The casts
  // to unsigned char keep a character above 0x7F from spreading its sign over the other bytes.
  const int32_t code = (static_cast<int32_t>(static_cast<unsigned char>(type[0])) << 24) |
                       (static_cast<int32_t>(static_cast<unsigned char>(type[1])) << 16) |
                       (static_cast<int32_t>(static_cast<unsigned char>(type[2])) << 8) |
                       static_cast<int32_t>(static_cast<unsigned char>(type[3]));
  for (int32_t i = 0; i < sections.GetCount(); ++i)
    if (sections[i].header.sectType == code)
      return i;
  return -1;
}

void ZR_DeleteLibPartSection(ZR_List<ZR_LibPartSection>& sections, const char* type) {
  const int32_t at = ZR_FindLibPartSection(sections, type);
  if (at >= 0)
    sections.Delete(at);
}

bool ZR_ShowPictureInItem(const DGUserUpdateData* update, int32_t index, bool fromFile) {
  if (index == 0 || update == nullptr || update->dialog == 0)
    return false;
  ZR_Picture picture{0, nullptr};
  if (fromFile) {
    ZR_Location location;
    if (!ZR_GetLibPartLocation(index, location) || !ZR_LoadPictureFile(location.GetPath().GetText(), picture, true))
      return false;
  } else if (!ZR_LoadLibPartPreview(index, picture)) {
    return false;
  }
  // The drawing's result is not passed on: true means that the picture was loaded. A preview
  // handed out as a GIF is converted while drawing.
  ZR_DrawPictureInUserItem(update, nullptr, picture);
  // The loaded data belongs to this function, and nothing needs it once the drawing call has
  // returned.
  BMKillHandle(&picture.data);
  return true;
}
