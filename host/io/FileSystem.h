#pragma once
// The host's file system: its home folder and the special folders under it.
#include <cstdint>

#include "host/gsroot/GSTypes.h"
#include "host/io/Location.h"

namespace IO {

class FileSystem {
public:
  // Special folders, each a subfolder of the home folder, created when first asked for.
  static constexpr int32_t SettingsFolder = 13;    // "settings": the add-ons' settings and preferences
  static constexpr int32_t AddOnFolder = 101;      // "addons": where the add-on files lie
  static constexpr int32_t LibraryFolder = 102;    // "libraries": the folder of the library folders
  static constexpr int32_t TemporaryFolder = 103;  // "temp"

  // The special folder's location; ErrIO for an unknown number, or the error of creating it.
  static GSErrCode GetSpecialLocation(int32_t which, Location& location);

  // The home folder: the one set last, else SELVO_HOME, else a fresh temporary folder made once per
  // process (and removed when the process ends).
  static Location GetHome();
  // Sets the home folder (the shell's --home DIR); it is created when missing.
  static GSErrCode SetHome(const Location& home);
  // Puts the file at `from` in place of the file at `to` in one step (a file already at `to` is
  // replaced; both lie in one folder): a reader sees the old file or the new one, never a part.
  static GSErrCode Move(const Location& from, const Location& to);
  // Deletes the file; ErrNotFound when none stands there.
  static GSErrCode Delete(const Location& location);
};

}  // namespace IO
