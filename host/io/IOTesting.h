#pragma once
// Test hooks of the file layer: counts of live objects, injected errors and short transfers, and
// fresh folders for tests.
#include <cstdint>

#include "host/gsroot/GSTypes.h"
#include "host/io/Location.h"

namespace IOTesting {

// The operations a test can break.
enum class Operation : int32_t {
  FileMake,       // IO::File construction: its status becomes the code, nothing is created
  Open,
  Close,          // the file is closed anyway
  Read,
  Write,
  Seek,
  GetLength,
  GetAvailable,
  Flush,
  ToPath,         // IO::Location::ToPath
  FolderMake,     // IO::Folder construction: its status becomes the code, nothing is created
  Enumerate,      // IO::Folder::Enumerate, before any entry
  GetItemType,    // IO::Folder::GetItemType
  SpecialFolder,  // IO::FileSystem::GetSpecialLocation
  Move,           // IO::FileSystem::Move: nothing is moved
  Delete,         // IO::FileSystem::Delete: nothing is deleted
  // The steps of the host's own writes (IO::WriteWhole): the write, the flush, the close (the file is
  // closed anyway) and the rename into place.
  WholeWrite,
  WholeFlush,
  WholeClose,
  WholeRename,
};

// Each step of a whole-file write, broken in turn by the tests with IO::ErrIO, and the reason the host's
// message then gives.
struct WholeStepFailure {
  Operation step;
  const char* reason;
};
inline constexpr WholeStepFailure kWholeStepFailures[] = {{Operation::WholeWrite, "No space left on device"},
                                                          {Operation::WholeFlush, "No space left on device"},
                                                          {Operation::WholeClose, "Input/output error"},
                                                          {Operation::WholeRename, "Permission denied"}};

// After `skip` further calls of the operation, the next one answers `code` without doing its work.
void FailNext(Operation operation, GSErrCode code, int32_t skip = 0);
// After `skip` further calls, the next Read or Write moves at most maxBytes and answers success.
void ShortenNext(Operation operation, uint64_t maxBytes, int32_t skip = 0);
// Forgets every pending failure and shortening.
void StopFailing();
// Whether a failure or shortening is still waiting for its call.
bool Pending();

int64_t LiveLocationCount();
int64_t LiveFileCount();

// A new, empty folder of its own under the temporary folder of the host's home.
IO::Location NewTestFolder();

// Fails one operation while in scope; forgets every pending failure when it ends.
class Failure {
public:
  Failure(Operation operation, GSErrCode code, int32_t skip = 0) { FailNext(operation, code, skip); }
  ~Failure() { StopFailing(); }
  Failure(const Failure&) = delete;
  Failure& operator=(const Failure&) = delete;
};

}  // namespace IOTesting
