/*
 * Keeps a list of faults that tests have ordered and hands each one out to a matching call of the
 * file layer. FailNext and ShortenNext append entries; InjectedError and InjectedLimit take them
 * through Take, which removes an entry as it fires, so each works once. The list is shared by all
 * threads under pendingMutex. The mapping from errno to the host's codes is also here.
 */
#include "host/io/IOTesting.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/io/FileSystem.h"
#include "host/io/IOErrors.h"
#include "host/io/Injection.h"

namespace IO::detail {

std::atomic<int64_t> liveLocations = 0;
std::atomic<int64_t> liveFiles = 0;

namespace {

struct Pending {
  IOTesting::Operation operation;
  int32_t skip;
  // Selects which of the two fields below counts: maxBytes when true, code when false.
  bool shorten;  // a short transfer instead of an error
  GSErrCode code;
  uint64_t maxBytes;
};

std::mutex pendingMutex;
std::vector<Pending> pending;

// The pending entry of the given kind that fires at this call, counting down the others' skips.
bool Take(IOTesting::Operation operation, bool shorten, Pending& fired) {
  std::lock_guard lock(pendingMutex);
  // Entries are tried in the order they were added, and the search ends at the one that fires, so
  // later ones are not counted down by that call. With skips 0 and 1 for one operation, the first
  // call fires the first entry, the second call lowers the other to 0, and the third fires it.
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->operation != operation || it->shorten != shorten)
      continue;
    if (it->skip > 0) {
      --it->skip;
      continue;
    }
    fired = *it;
    pending.erase(it);
    return true;
  }
  return false;
}

}  // namespace

GSErrCode InjectedError(IOTesting::Operation operation) {
  Pending fired{};
  return Take(operation, false, fired) ? fired.code : NoError;
}

uint64_t InjectedLimit(IOTesting::Operation operation, uint64_t count) {
  Pending fired{};
  if (!Take(operation, true, fired))
    return count;
  // A limit can only shrink the transfer: for 100 bytes, a limit of 10 gives 10 and a limit of 500
  // gives 100. The entry is used up either way.
  return fired.maxBytes < count ? fired.maxBytes : count;
}

// Call this only after a failure: even 0 gives ErrIO, never NoError.
GSErrCode ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ErrNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrAccessDenied;
    case EBUSY:
    case ETXTBSY:
      return ErrAlreadyOpen;
    default:
      return ErrIO;
  }
}

}  // namespace IO::detail

namespace IOTesting {

void FailNext(Operation operation, GSErrCode code, int32_t skip) {
  std::lock_guard lock(IO::detail::pendingMutex);
  IO::detail::pending.push_back({operation, skip, false, code, 0});
}

void ShortenNext(Operation operation, uint64_t maxBytes, int32_t skip) {
  std::lock_guard lock(IO::detail::pendingMutex);
  IO::detail::pending.push_back({operation, skip, true, NoError, maxBytes});
}

void StopFailing() {
  std::lock_guard lock(IO::detail::pendingMutex);
  IO::detail::pending.clear();
}

bool Pending() {
  std::lock_guard lock(IO::detail::pendingMutex);
  return !IO::detail::pending.empty();
}

int64_t LiveLocationCount() { return IO::detail::liveLocations; }
int64_t LiveFileCount() { return IO::detail::liveFiles; }

IO::Location NewTestFolder() {
  IO::Location temporary;
  // This request can itself use up a pending SpecialFolder failure and abort, so make the folder
  // before ordering one.
  if (IO::FileSystem::GetSpecialLocation(IO::FileSystem::TemporaryFolder, temporary) != NoError)
    std::abort();  // a test cannot run without its folder
  std::string pattern = temporary.ToNative() + "/test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    std::abort();
  return IO::Location::FromNative(pattern);
}

}  // namespace IOTesting
