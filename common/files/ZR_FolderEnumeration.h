#pragma once
// Lists a folder's files or subfolders through the host's folder enumeration, optionally descending.
// Neither call empties the output; entries are appended in the host's order, a subfolder's entries
// right after the entry that leads to them.
#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"

namespace IO {
class Folder;
}

// What the enumeration callback carries.
struct ZR_EnumerationContext {
  bool recursive;
  ZR_List<ZR_Location>* output;
  const ZR_List<ZR_String>* extensionFilter;  // extensions without dot, compared ignoring case; null: every file
  bool foldersOnly;
};

// Appends the full paths of the folder's files, only those whose extension the filter holds when one
// is given (a file without extension never passes a filter). False when the folder cannot be opened
// or the enumeration fails; entries appended before a failure stay.
bool ZR_EnumerateFolder(const char* folderPath, const ZR_List<ZR_String>* extensionFilter, bool recursive,
                        ZR_List<ZR_Location>& output);
// Appends the full paths of the folder's subfolders; as ZR_EnumerateFolder.
bool ZR_EnumerateSubfolders(const char* folderPath, bool recursive, ZR_List<ZR_Location>& output);

// The host's callback, once per entry; answers whether to go on. With recursion a subfolder that cannot
// be opened or listed stops the whole enumeration.
bool ZR_EnumerateEntry(const IO::Folder& folder, const char* name, bool isFolder, void* context);
