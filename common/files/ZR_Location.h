#pragma once
// A file-system location held as path text. Stored and older paths use '\' separators, the host's
// native ones '/': every operation here takes the last of either as the separator.
#include "common/text/ZR_String.h"

namespace IO {
class Location;
}

class ZR_Location {
public:
  // The empty location (a path without text).
  ZR_Location() = default;
  // As SetPath.
  ZR_Location(const char* path);
  ZR_Location(const ZR_Location& other) = default;
  ZR_Location& operator=(const ZR_Location& other) = default;

  // The path becomes the text with one trailing separator dropped; null gives a path without text.
  void SetPath(const char* path);
  // The host location's path text, one trailing separator dropped; no text when the host cannot
  // convert it.
  ZR_Location& SetFromIOLocation(const IO::Location& location);
  // The host location of the path text ("" for the empty location).
  void ToIOLocation(IO::Location& location) const;

  const ZR_String& GetPath() const { return path; }

  // The text after the last separator; the whole path when there is none.
  ZR_String GetFileName() const;
  // The file name without its extension.
  ZR_String GetBaseName() const;
  // The text after the last '.' of the file name; "" when the file name has no '.'.
  ZR_String GetExtension() const;
  // Replaces the file name (the path up to and including the last separator is kept); a path without
  // separator becomes the name. Nothing happens to a path without text.
  void SetFileName(const char* name);
  // Keeps the text before the last separator; a path without separator becomes "". Nothing happens to
  // a path without text.
  void CutLastComponent();
  // True when an existing folder stands at the path.
  bool IsFolder() const;

private:
  // Index of the last '/' or '\'; -1 when there is none (or no text).
  int32_t LastSeparator() const;
  // Index of the last '.' after the last separator; -1 when there is none.
  int32_t ExtensionDot() const;

  ZR_String path;
};

// True when a file (not a folder) stands at the path; nothing is created.
bool ZR_FileExists(const ZR_Location& location);
bool ZR_FileExistsAt(const char* path);

// The add-on file's own location as the host gives it (HostAddonGetLocation), or with folderOnly its
// folder; a location without text when the host cannot tell.
ZR_Location ZR_GetAddOnLocation(bool folderOnly);
