/*
 * Collects the files or the subfolders of a folder by handing the host a callback and a context.
 * Both public calls fill a context and start the same enumeration; the callback appends matching
 * entries to the context's output. For recursion it enumerates the subfolder with that same
 * context, so results from all levels land in one list.
 */
#include "common/files/ZR_FolderEnumeration.h"

#include "host/io/Folder.h"
#include "host/io/Location.h"

namespace {

bool Enumerate(const char* folderPath, ZR_EnumerationContext& context) {
  IO::Folder folder(IO::Location(folderPath != nullptr ? folderPath : ""), IO::Folder::Fail);
  if (folder.GetStatus() != NoError)
    return false;
  return folder.Enumerate(ZR_EnumerateEntry, &context) == NoError;
}

bool ExtensionAccepted(const ZR_Location& entry, const ZR_List<ZR_String>& filter) {
  ZR_String name = entry.GetFileName();
  int32_t dot = -1;
  // Walks on to the last dot, so "a.tar.gz" is judged by "gz".
  for (int32_t at = name.FindChar('.', 0); at >= 0; at = name.FindChar('.', at + 1))
    dot = at;
  if (dot < 0)
    return false;
  ZR_String extension = name.Tail(dot + 1);
  for (int32_t i = 0; i < filter.GetCount(); ++i) {
    if (ZR_String::EqualNoCase(extension.GetText(), filter[i].GetText()))
      return true;
  }
  return false;
}

}  // namespace

bool ZR_EnumerateEntry(const IO::Folder& folder, const char* name, bool isFolder, void* userData) {
  auto& context = *static_cast<ZR_EnumerationContext*>(userData);
  IO::Location location = folder.GetLocation();
  // A name that cannot be joined to the folder is skipped, and the enumeration goes on.
  if (location.AppendName(name) != NoError)
    return true;
  ZR_Location entry;
  entry.SetFromIOLocation(location);
  if (isFolder) {
    if (context.foldersOnly)
      context.output->Insert(entry, -1);
    // Descends whether or not the folder itself was listed, so a file search reaches nested files
    // too.
    if (context.recursive) {
      IO::Folder subfolder(location, IO::Folder::Fail);
      if (subfolder.GetStatus() != NoError || subfolder.Enumerate(ZR_EnumerateEntry, userData) != NoError)
        return false;
    }
    return true;
  }
  if (context.foldersOnly)
    return true;
  // A null filter accepts each file, an empty list none.
  if (context.extensionFilter == nullptr || ExtensionAccepted(entry, *context.extensionFilter))
    context.output->Insert(entry, -1);
  return true;
}

bool ZR_EnumerateFolder(const char* folderPath, const ZR_List<ZR_String>* extensionFilter, bool recursive,
                        ZR_List<ZR_Location>& output) {
  // The initializers follow the field order: recursive, output, filter, foldersOnly.
  ZR_EnumerationContext context{recursive, &output, extensionFilter, false};
  return Enumerate(folderPath, context);
}

bool ZR_EnumerateSubfolders(const char* folderPath, bool recursive, ZR_List<ZR_Location>& output) {
  ZR_EnumerationContext context{recursive, &output, nullptr, true};
  return Enumerate(folderPath, context);
}
