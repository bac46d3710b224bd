/*
 * Settles the process's home folder on first need and builds the special folders' paths from it.
 * HomeLocked makes the choice only while no home is set, so an earlier SetHome wins and no
 * temporary folder is made. While the program runs, the home strings are used under homeMutex.
 * Move, Delete and GetSpecialLocation ask for an injected test error before they touch the disk.
 */
#include "host/io/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "host/io/IOErrors.h"
#include "host/io/Injection.h"

namespace IO {

namespace {

std::mutex homeMutex;
std::string home;           // native path; empty until first needed
// SetHome leaves this alone, so the fresh folder is still removed at exit after the home has
// changed.
std::string temporaryHome;  // the fresh home this process made, removed at exit

void RemoveTemporaryHome() {
  if (temporaryHome.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(temporaryHome, ignored);
}

// Called with homeMutex held.
const std::string& HomeLocked() {
  if (!home.empty())
    return home;
  if (const char* fromEnvironment = std::getenv("SELVO_HOME"); fromEnvironment != nullptr && *fromEnvironment != '\0') {
    // The trip through Location drops a trailing '/': "/data/" is kept as "/data".
    home = Location::FromNative(fromEnvironment).ToNative();
    std::error_code ignored;
    // A failure here shows up later: with the home missing, the mkdir in GetSpecialLocation
    // answers ErrNotFound.
    std::filesystem::create_directories(home, ignored);
    return home;
  }
  std::filesystem::path base = std::filesystem::temp_directory_path();
  std::string pattern = (base / "selvo-home-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    return home;  // stays empty: every special folder then fails
  home = temporaryHome = pattern;
  // Registered once: home is now set and SetHome refuses an empty location, so this branch is not
  // reached again.
  std::atexit(RemoveTemporaryHome);
  return home;
}

const char* SubfolderName(int32_t which) {
  switch (which) {
    case FileSystem::SettingsFolder: return "settings";
    case FileSystem::AddOnFolder: return "addons";
    case FileSystem::LibraryFolder: return "libraries";
    case FileSystem::TemporaryFolder: return "temp";
    default: return nullptr;
  }
}

}  // namespace

Location FileSystem::GetHome() {
  std::lock_guard lock(homeMutex);
  // The copy is made before the lock is released; HomeLocked's reference must not be used after
  // that.
  return Location::FromNative(HomeLocked());
}

GSErrCode FileSystem::SetHome(const Location& newHome) {
  if (newHome.IsEmpty())
    return ErrNotFound;
  std::error_code error;
  // Done before home changes, so a failure leaves the old home in force.
  std::filesystem::create_directories(newHome.ToNative(), error);
  if (error)
    return detail::ErrorFromErrno(error.value());
  std::lock_guard lock(homeMutex);
  home = newHome.ToNative();
  return NoError;
}

GSErrCode FileSystem::Move(const Location& from, const Location& to) {
  if (GSErrCode injected = detail::InjectedError(IOTesting::Operation::Move); injected != NoError)
    return injected;
  if (from.IsEmpty() || to.IsEmpty())
    return ErrNotFound;
  // rename cannot cross file systems; such a move fails with ErrIO.
  if (std::rename(from.ToNative().c_str(), to.ToNative().c_str()) != 0)
    return detail::ErrorFromErrno(errno);
  return NoError;
}

GSErrCode FileSystem::Delete(const Location& location) {
  if (GSErrCode injected = detail::InjectedError(IOTesting::Operation::Delete); injected != NoError)
    return injected;
  if (location.IsEmpty())
    return ErrNotFound;
  if (std::remove(location.ToNative().c_str()) != 0)
    return detail::ErrorFromErrno(errno);
  return NoError;
}

GSErrCode FileSystem::GetSpecialLocation(int32_t which, Location& location) {
  if (GSErrCode injected = detail::InjectedError(IOTesting::Operation::SpecialFolder); injected != NoError)
    return injected;
  const char* name = SubfolderName(which);
  if (name == nullptr)
    return ErrIO;
  std::string path;
  {
    std::lock_guard lock(homeMutex);
    // This call also fills home, which the path below is built from.
    if (HomeLocked().empty())
      return ErrNotFound;
    path = home + "/" + name;
  }
  // EEXIST is the normal case after the first request, and covers two threads asking at once.
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    return detail::ErrorFromErrno(errno);
  location = Location::FromNative(path);
  return NoError;
}

}  // namespace IO
