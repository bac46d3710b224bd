// "SLIB": the add-on hands the host a new library list. Folders left out of it stop being listed and
// their parts read as missing (their part numbers stay, so placed objects keep naming them); folders
// new to the host are read; the list's order is the order "GLIB" gives from then on.
#include <algorithm>
#include <string>
#include <vector>

#include "host/api/APILibrary.h"
#include "host/api/HostOperations.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/io/Location.h"

namespace HostCore {

namespace {

using LibraryStore::Folder;
using LibraryStore::TheLibrary;

GSErrCode ReplaceLibraryList(void* par1, void*) {
  const auto* list = static_cast<const API_LibraryList*>(par1);
  if (list == nullptr || list->count < 0 || (list->count > 0 && list->entries == nullptr) ||
      BMGetHandleSize(list->entries) < static_cast<GSSize>(list->count * sizeof(API_LibraryInfo)))
    return APIERR_BADPARS;
  const auto* entries = reinterpret_cast<const API_LibraryInfo*>(*list->entries);
  std::vector<std::string> paths;
  for (int32_t i = 0; i < list->count; ++i) {
    if (entries[i].location == nullptr)
      return APIERR_BADPARS;
    paths.push_back(entries[i].location->ToNative());
  }
  // Folders new to the host are read first: one that cannot be read refuses the whole list.
  for (const std::string& path : paths) {
    const auto& folders = TheLibrary().folders;
    if (std::none_of(folders.begin(), folders.end(), [&](const Folder& f) { return f.path == path; })) {
      std::string error;
      if (!AddLibraryFolder(path, error)) {
        Journal("library list refused: " + error);
        return APIERR_BADPARS;
      }
    }
  }
  auto& library = TheLibrary();
  for (std::size_t f = 0; f < library.folders.size(); ++f) {
    Folder& folder = library.folders[f];
    auto at = std::find(paths.begin(), paths.end(), folder.path);
    // The add-ons' own embedded libraries are not the user's to list.
    const bool listed = folder.builtIn || at != paths.end();
    folder.unlisted = !listed;
    if (at != paths.end())
      folder.position = static_cast<int32_t>(at - paths.begin());
    else if (listed)
      folder.position = -1;  // built-in libraries come first
    for (auto& part : library.parts)
      if (part.folder == f && !listed)
        part.missing = true;
  }
  std::string line = "library list replaced:";
  for (const std::string& path : paths)
    line += " " + path;
  Journal(line);
  return NoError;
}

const bool registered = (RegisterRequest(RequestKind::Environment, HostOps::FourCC("SLIB"), ReplaceLibraryList), true);

}  // namespace

}  // namespace HostCore
