#pragma once
// A folder of this process's own for targets that must go through files (TempFolder.h: runs side by side,
// libFuzzer's -jobs among them, never share one, and it is removed when the process ends).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

class FuzzScratchFolder : public TempFolder {
public:
  explicit FuzzScratchFolder(const char* name) : TempFolder(name) {}

  std::string File(const char* name) const { return (*this / name).string(); }

  // The input written whole as the named file of this folder; answers the file's path.
  std::string Write(const char* name, const uint8_t* data, size_t size) const {
    const std::string path = File(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
  }
};
