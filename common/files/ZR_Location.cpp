/*
 * Splits and edits path text, and converts it to and from the host's location type. The component
 * methods rest on two backward searches, one for the last separator and one for the last dot after
 * it. A negative length marks a path without text, as distinct from the empty path of length 0.
 * The existence checks go to the host.
 */
#include "common/files/ZR_Location.h"

#include <string>

#include "host/glue/HostCalls.h"
#include "host/io/File.h"
#include "host/io/Folder.h"
#include "host/io/Location.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

ZR_Location::ZR_Location(const char* text) { SetPath(text); }

// "C:\lib\" becomes "C:\lib"; of several trailing separators just one goes.
void ZR_Location::SetPath(const char* text) {
  int32_t length = ZR_StrLen(text);
  // A lone separator names the root and is kept as it is.
  if (length > 1 && IsSeparator(text[length - 1]))
    --length;
  path.Assign(text, length);
}

ZR_Location& ZR_Location::SetFromIOLocation(const IO::Location& location) {
  std::string text;
  if (location.ToPath(text) != NoError) {
    // Drops the former path, so that a failed conversion cannot pass for the old location.
    path = nullptr;
    return *this;
  }
  SetPath(text.c_str());
  return *this;
}

void ZR_Location::ToIOLocation(IO::Location& location) const { location = IO::Location(path.GetText()); }

// A path without text has a negative length, so the loop does not run and the text is not touched.
int32_t ZR_Location::LastSeparator() const {
  const char* text = path.GetText();
  for (int32_t i = path.GetLength() - 1; i >= 0; --i)
    if (IsSeparator(text[i]))
      return i;
  return -1;
}

// Stopping at the start of the file name keeps dots in folder names out: "lib.v2\door" gives -1.
int32_t ZR_Location::ExtensionDot() const {
  const char* text = path.GetText();
  for (int32_t i = path.GetLength() - 1, start = LastSeparator() + 1; i >= start; --i)
    if (text[i] == '.')
      return i;
  return -1;
}

ZR_String ZR_Location::GetFileName() const { return path.Tail(LastSeparator() + 1); }

// For "C:\lib\door.gsm" the start is 7 and the dot 11, so four characters from 7 give "door".
ZR_String ZR_Location::GetBaseName() const {
  int32_t start = LastSeparator() + 1;
  int32_t dot = ExtensionDot();
  return dot < 0 ? path.Tail(start) : path.Mid(start, dot - start);
}

ZR_String ZR_Location::GetExtension() const {
  if (path.GetLength() < 0)
    return ZR_String();
  int32_t dot = ExtensionDot();
  return dot < 0 ? ZR_String("") : path.Tail(dot + 1);
}

void ZR_Location::SetFileName(const char* name) {
  if (path.GetLength() < 0)
    return;
  int32_t separator = LastSeparator();
  if (separator < 0) {
    path = name != nullptr ? name : "";
    return;
  }
  path.AssignParts(path.GetText(), separator + 1, name, 0, nullptr, 0);
}

void ZR_Location::CutLastComponent() {
  if (path.GetLength() < 0)
    return;
  int32_t separator = LastSeparator();
  path = separator < 0 ? ZR_String("") : path.Mid(0, separator);
}

// Asks the parent folder for the type of the last component, so a location whose last name cannot
// be read or removed answers false.
bool ZR_Location::IsFolder() const {
  IO::Location location;
  ToIOLocation(location);
  std::string name;
  if (location.GetLastName(name) != NoError || location.DeleteLastName() != NoError)
    return false;
  int32_t type = IO::ItemMissing;
  return IO::Folder(location).GetItemType(name.c_str(), type) == NoError && type == IO::ItemFolder;
}

bool ZR_FileExists(const ZR_Location& location) {
  IO::Location ioLocation;
  location.ToIOLocation(ioLocation);
  return IO::File(ioLocation, IO::File::Fail).GetStatus() == NoError;
}

bool ZR_FileExistsAt(const char* path) { return ZR_FileExists(ZR_Location(path)); }

ZR_Location ZR_GetAddOnLocation(bool folderOnly) {
  ZR_Location location;
  IO::Location own;
  if (HostAddonGetLocation(&own) != NoError)
    return location;
  location.SetFromIOLocation(own);
  if (folderOnly)
    location.CutLastComponent();
  return location;
}
