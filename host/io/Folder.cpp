/*
 * Binds a folder path to a status that the constructor settles once, and works on the entries
 * under that path. The methods return that status before touching the disk, so a Folder that
 * failed to open stays unusable, and a folder removed later is noticed only when a system call
 * fails. Names are turned into paths by appending them to a copy of location_, which itself does
 * not change. TypeAt then decides what stands there.
 */
#include "host/io/Folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/io/IOErrors.h"
#include "host/io/Injection.h"

namespace IO {

using IOTesting::Operation;

namespace {

// ItemMissing, ItemFolder or ItemFile for a native path.
int32_t TypeAt(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link as
  // missing. Every failure of stat reads as missing, a refused access included.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return ItemMissing;
  return S_ISDIR(info.st_mode) ? ItemFolder : ItemFile;
}

}  // namespace

Folder::Folder(const Location& location, int32_t createWhenMissing) : location_(location) {
  if ((status_ = detail::InjectedError(Operation::FolderMake)) != NoError)
    return;
  if (location_.IsEmpty()) {
    status_ = ErrNotFound;
    return;
  }
  switch (TypeAt(location_.ToNative())) {
    case ItemFolder: status_ = NoError; return;
    case ItemFile: status_ = ErrAccessDenied; return;
    default: break;
  }
  status_ = ErrNotFound;
  // mkdir makes one level only: for "/a/b" with no "/a" it fails with ENOENT and the status stays
  // ErrNotFound.
  if (createWhenMissing == Create)
    status_ = mkdir(location_.ToNative().c_str(), 0755) == 0 ? NoError : detail::ErrorFromErrno(errno);
}

GSErrCode Folder::GetItemType(const char* name, int32_t& type) const {
  if (GSErrCode injected = detail::InjectedError(Operation::GetItemType); injected != NoError)
    return injected;
  if (status_ != NoError)
    return status_;
  Location entry = location_;
  if (GSErrCode err = entry.AppendName(name); err != NoError)
    return err;
  // A missing entry is an answer, not an error: type becomes ItemMissing and the result is
  // NoError.
  type = TypeAt(entry.ToNative());
  return NoError;
}

GSErrCode Folder::Enumerate(EnumerateEntry callback, void* userData) const {
  if (GSErrCode injected = detail::InjectedError(Operation::Enumerate); injected != NoError)
    return injected;
  if (status_ != NoError)
    return status_;
  if (callback == nullptr)
    return ErrIO;
  DIR* dir = opendir(location_.ToNative().c_str());
  if (dir == nullptr)
    return detail::ErrorFromErrno(errno);
  // All names are gathered and the directory is closed before the first callback, so a callback
  // may delete or rename entries without disturbing the listing. An entry deleted meanwhile is
  // still reported, with isFolder false.
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(std::move(name));
  }
  closedir(dir);
  // Byte order puts capitals first: "Z.txt" (0x5A) comes before "a.txt" (0x61).
  std::sort(names.begin(), names.end());
  const std::string& base = location_.ToNative();
  for (const std::string& native : names) {
    // The root already ends in '/': "tmp" under it must give "/tmp", not "//tmp".
    Location entry = Location::FromNative(base == "/" ? "/" + native : base + "/" + native);
    std::string text;
    // AppendName would read a '\' as a separator, so such a name could not be passed back to this
    // class.
    if (entry.GetLastName(text) != NoError || text.find('\\') != std::string::npos)
      continue;
    if (!callback(*this, text.c_str(), TypeAt(entry.ToNative()) == ItemFolder, userData))
      return ErrIO;
  }
  return NoError;
}

GSErrCode Folder::DeleteFile(const char* name) const {
  if (status_ != NoError)
    return status_;
  if (name == nullptr || *name == '\0' || std::string(name).find_first_of("/\\") != std::string::npos)
    return ErrNotFound;  // a name, not a path: nothing outside this folder is touched
  Location entry = location_;
  if (GSErrCode err = entry.AppendName(name); err != NoError)
    return err;
  // "." and ".." pass the check for separators but are folders, so they end in ErrAccessDenied
  // here.
  switch (TypeAt(entry.ToNative())) {
    case ItemMissing: return ErrNotFound;
    case ItemFolder: return ErrAccessDenied;
    default: break;
  }
  return unlink(entry.ToNative().c_str()) == 0 ? NoError : detail::ErrorFromErrno(errno);
}

GSErrCode Folder::Rename(const char* oldName, const char* newName, int32_t option) const {
  (void)option;  // the one rename the add-ons use
  if (status_ != NoError)
    return status_;
  // Unlike DeleteFile, this turns down "." and ".." as well, with ErrNotFound.
  auto plainName = [](const char* name) {
    return name != nullptr && *name != '\0' && std::string(name) != "." && std::string(name) != ".." &&
           std::string(name).find_first_of("/\\") == std::string::npos;
  };
  if (!plainName(oldName) || !plainName(newName))
    return ErrNotFound;  // names, not paths: nothing outside this folder is touched
  Location from = location_, to = location_;
  if (GSErrCode err = from.AppendName(oldName); err != NoError)
    return err;
  if (GSErrCode err = to.AppendName(newName); err != NoError)
    return err;
  // Only files are renamed; a folder under the old name is answered like a missing one.
  if (TypeAt(from.ToNative()) != ItemFile)
    return ErrNotFound;
  // rename would silently replace a file at the new name, hence this check. Equal names skip it,
  // since the file would find itself; the rename then changes nothing and succeeds.
  if (std::string(oldName) != newName && TypeAt(to.ToNative()) != ItemMissing)
    return ErrAccessDenied;
  return std::rename(from.ToNative().c_str(), to.ToNative().c_str()) == 0 ? NoError : detail::ErrorFromErrno(errno);
}

}  // namespace IO
