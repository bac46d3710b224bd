#pragma once
// A folder of the host's file system: made on a location, optionally created, then enumerated.
#include <cstdint>

#include "host/gsroot/GSTypes.h"
#include "host/io/Location.h"

namespace IO {

// What a name in a folder stands for.
constexpr int32_t ItemMissing = 0;
constexpr int32_t ItemFolder = 1;
constexpr int32_t ItemFile = 2;

class Folder {
public:
  // Create-when-missing option of the constructor.
  static constexpr int32_t Fail = 0;
  static constexpr int32_t Create = 1;  // creates the folder itself; its parent must exist

  // Called once per entry with the entry's 8-bit name; answers whether to go on.
  using EnumerateEntry = bool (*)(const Folder& folder, const char* name, bool isFolder, void* userData);

  explicit Folder(const Location& location, int32_t createWhenMissing = Fail);

  // NoError when a folder stands at the location (or was created); ErrNotFound when nothing does;
  // ErrAccessDenied when a file stands there.
  GSErrCode GetStatus() const { return status_; }
  const Location& GetLocation() const { return location_; }

  // The type of the entry of that 8-bit name in this folder: ItemMissing, ItemFolder or ItemFile.
  GSErrCode GetItemType(const char* name, int32_t& type) const;

  // Every entry but "." and "..", in byte order of the names. Entries whose names have no 8-bit text,
  // or hold a '\', are skipped (an add-on could not name them). When the callback stops, ErrIO.
  GSErrCode Enumerate(EnumerateEntry callback, void* userData) const;

  // Deletes the file of that 8-bit name in this folder: ErrNotFound when there is none, ErrAccessDenied
  // when a folder has that name.
  GSErrCode DeleteFile(const char* name) const;

  // Renames the file oldName of this folder to newName (both names, not paths): ErrNotFound when there
  // is no such file, ErrAccessDenied when another entry already has the new name (nothing is replaced).
  // The option is the add-ons' only one (2); its meaning is the host's.
  GSErrCode Rename(const char* oldName, const char* newName, int32_t option) const;

private:
  Location location_;
  GSErrCode status_ = NoError;
};

}  // namespace IO
