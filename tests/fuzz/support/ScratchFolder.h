#pragma once
// A folder of this process's own under the system's temporary folder, for targets that must go through
// files: runs side by side (ctest in parallel, two checkouts, libFuzzer's -jobs) never share one, and it
// is removed when the process ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

class FuzzScratchFolder {
public:
  explicit FuzzScratchFolder(const char* name)
      : path_(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~FuzzScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzScratchFolder(const FuzzScratchFolder&) = delete;
  FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

  std::string File(const char* name) const { return (path_ / name).string(); }

  // The input written whole as the named file of this folder; answers the file's path.
  std::string Write(const char* name, const uint8_t* data, size_t size) const {
    const std::string path = File(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
  }

private:
  std::filesystem::path path_;
};
