#pragma once
// A folder of this process's own under the system's temporary folder, "selvo-<name>-<pid>-<n>": made
// empty when the object is made and removed with all it holds when the object goes. Runs side by side
// (ctest in parallel, two checkouts, libFuzzer's -jobs) never share one, two folders of one name in one
// process neither, and none is left behind. It reads as a path: `folder / "file.txt"`, `folder.string()`, `folder.c_str()`.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("selvo-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(Next()))) {
    Clear();
  }
  ~TempFolder() {
    if (!kept_) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }
  const char* c_str() const { return path_.c_str(); }

  // Empties the folder; it stays.
  void Clear() const {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // Leaves the folder in place when the object goes, for a look at what a failed run left.
  void Keep() { kept_ = true; }

private:
  static unsigned Next() {
    static std::atomic<unsigned> count{0};
    return count++;
  }
  std::filesystem::path path_;
  bool kept_ = false;
};
