/*
 * Wraps a POSIX descriptor in a file object that reports error codes, with each operation first
 * asking the test injection whether it should fail. The constructor only checks for the file, or
 * creates it, and leaves the outcome in status_; no descriptor is held until Open succeeds. Open
 * also fixes the mode that Read, Write and Flush check later, and Close or the destructor gives
 * the descriptor back.
 */
#include "host/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/io/IOErrors.h"
#include "host/io/Injection.h"

namespace IO {

using IOTesting::Operation;

namespace {

// Must run straight after the failed call, before anything else can change errno.
GSErrCode LastError() { return detail::ErrorFromErrno(errno); }

// Whether a file (not a folder) stands at the path; its error otherwise.
GSErrCode ProbeFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return LastError();
  return S_ISDIR(info.st_mode) ? ErrAccessDenied : NoError;
}

bool ModeReads(int32_t mode) { return mode == File::ReadMode || mode == File::ReadWriteMode; }

}  // namespace

File::File(const Location& location, int32_t createWhenMissing)
    : location_(location), createWhenMissing_(createWhenMissing) {
  // Counted before any early return, because the destructor takes one off even when status_ holds
  // an error.
  ++detail::liveFiles;
  if ((status_ = detail::InjectedError(Operation::FileMake)) != NoError)
    return;
  if (location_.IsEmpty()) {
    status_ = ErrNotFound;
    return;
  }
  status_ = ProbeFile(location_.ToNative());
  // Creation is tried only for a missing file; a folder or another error stays in status_.
  if (status_ != ErrNotFound || createWhenMissing_ != Create)
    return;
  // Without O_TRUNC, a file that appeared since the probe keeps its contents.
  int fd = ::open(location_.ToNative().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    status_ = LastError();
    return;
  }
  ::close(fd);
  status_ = NoError;
}

File::~File() {
  if (IsOpen())
    ::close(descriptor_);
  --detail::liveFiles;
}

void* File::operator new(std::size_t size) {
  // Going through the array allocator puts File objects under the memory manager's live count and
  // failure hooks; its null becomes the exception here.
  void* block = GS::NewArrayOperator(size);
  if (block == nullptr)
    throw GS::OutOfMemoryException();
  return block;
}

void File::operator delete(void* block) noexcept { GS::DeleteArrayOperator(block); }

GSErrCode File::Open(int32_t mode) {
  if (GSErrCode injected = detail::InjectedError(Operation::Open); injected != NoError)
    return injected;
  if (IsOpen())
    return ErrAlreadyOpen;
  int flags = O_CLOEXEC;
  switch (mode) {
    case ReadMode: flags |= O_RDONLY; break;
    case WriteMode: flags |= O_WRONLY; break;
    case WriteEmptyMode: flags |= O_WRONLY | O_TRUNC; break;
    case ReadWriteMode: flags |= O_RDWR; break;
    case AppendMode: flags |= O_WRONLY | O_APPEND; break;
    default: return ErrIO;
  }
  if (location_.IsEmpty())
    return ErrNotFound;
  // Other probe errors are passed over: a missing file may still be created below, and otherwise
  // open reports the error itself.
  if (GSErrCode probe = ProbeFile(location_.ToNative()); probe == ErrAccessDenied)
    return probe;  // a folder stands there
  // Reading never creates a file, even when the object was made with Create.
  if (mode != ReadMode && createWhenMissing_ == Create)
    flags |= O_CREAT;
  int fd = ::open(location_.ToNative().c_str(), flags, 0644);
  if (fd < 0)
    return LastError();
  descriptor_ = fd;
  mode_ = mode;
  status_ = NoError;
  return NoError;
}

GSErrCode File::Close() {
  // An injected error is reported only after the real descriptor has been closed, so a simulated
  // failure leaks nothing. Closing a file that is not open is otherwise no error.
  GSErrCode injected = detail::InjectedError(Operation::Close);
  if (!IsOpen())
    return injected;
  int result = ::close(descriptor_);
  // Cleared whatever close answered, so the same number is not closed twice.
  descriptor_ = -1;
  if (injected != NoError)
    return injected;
  return result == 0 ? NoError : LastError();
}

GSErrCode File::GetDataLength(uint64_t& length) const {
  if (GSErrCode injected = detail::InjectedError(Operation::GetLength); injected != NoError)
    return injected;
  if (!IsOpen())
    return ErrAccessDenied;
  struct stat info {};
  if (fstat(descriptor_, &info) != 0)
    return LastError();
  length = static_cast<uint64_t>(info.st_size);
  return NoError;
}

GSErrCode File::GetAvailable(uint64_t& available) const {
  if (GSErrCode injected = detail::InjectedError(Operation::GetAvailable); injected != NoError)
    return injected;
  if (!IsOpen())
    return ErrAccessDenied;
  struct stat info {};
  off_t position = lseek(descriptor_, 0, SEEK_CUR);
  if (position < 0 || fstat(descriptor_, &info) != 0)
    return LastError();
  // At 30 of 100 bytes this gives 70. A seek may go past the end, and the answer is then 0 where
  // the unsigned difference would be huge.
  available = info.st_size > position ? static_cast<uint64_t>(info.st_size - position) : 0;
  return NoError;
}

GSErrCode File::Seek(int32_t origin, int64_t offset) {
  if (GSErrCode injected = detail::InjectedError(Operation::Seek); injected != NoError)
    return injected;
  if (!IsOpen())
    return ErrAccessDenied;
  // An unknown origin becomes -1 and is refused before lseek sees it.
  int whence = origin == FromStart ? SEEK_SET : origin == FromCurrent ? SEEK_CUR : origin == FromEnd ? SEEK_END : -1;
  if (whence < 0)
    return ErrIO;
  return lseek(descriptor_, offset, whence) < 0 ? LastError() : NoError;
}

GSErrCode File::Read(void* buffer, uint64_t count, uint64_t* read) {
  if (read != nullptr)
    *read = 0;
  if (GSErrCode injected = detail::InjectedError(Operation::Read); injected != NoError)
    return injected;
  if (!IsOpen() || !ModeReads(mode_))
    return ErrAccessDenied;
  if (buffer == nullptr && count > 0)
    return ErrIO;
  // A count lowered here ends the loop early with NoError, so the caller sees the short transfer
  // only through *read.
  count = detail::InjectedLimit(Operation::Read, count);
  uint64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(descriptor_, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return LastError();
    // Reaching the end is not an error: asking for 16 bytes of a 10-byte file answers NoError with
    // *read at 10.
    if (n == 0)
      break;  // end of file
    done += static_cast<uint64_t>(n);
    // Updated after each chunk, so the bytes already transferred are known even if a later read
    // fails.
    if (read != nullptr)
      *read = done;
  }
  return NoError;
}

GSErrCode File::Write(const void* buffer, uint64_t count, uint64_t* written) {
  if (written != nullptr)
    *written = 0;
  if (GSErrCode injected = detail::InjectedError(Operation::Write); injected != NoError)
    return injected;
  // Write, write-empty, read-write and append modes all pass.
  if (!IsOpen() || mode_ == ReadMode)
    return ErrAccessDenied;
  if (buffer == nullptr && count > 0)
    return ErrIO;
  count = detail::InjectedLimit(Operation::Write, count);
  uint64_t done = 0;
  while (done < count) {
    // The system may take fewer bytes than asked, so the loop carries on from done.
    ssize_t n = ::write(descriptor_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return LastError();
    done += static_cast<uint64_t>(n);
    if (written != nullptr)
      *written = done;
  }
  return NoError;
}

GSErrCode File::Flush() {
  if (GSErrCode injected = detail::InjectedError(Operation::Flush); injected != NoError)
    return injected;
  // With nothing written through this object there is nothing to sync, so a closed or read-only
  // file succeeds.
  if (!IsOpen() || mode_ == ReadMode)
    return NoError;
  return fsync(descriptor_) == 0 ? NoError : LastError();
}

}  // namespace IO
