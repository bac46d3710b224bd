#include "host/io/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "host/io/Injection.h"

namespace IO {

namespace {

// A failure a test injected into this step of the write, as the system would report it.
bool Injected(IOTesting::Operation operation, int error) {
  if (detail::InjectedError(operation) == NoError)
    return false;
  errno = error;
  return true;
}

}  // namespace

std::string WriteWhole(const std::string& target, std::string_view bytes) {
  const std::string temporary = target + ".partial-" + std::to_string(::getpid());
  auto failed = [&](int error) {
    std::remove(temporary.c_str());
    return "cannot write " + target + ": " + std::strerror(error);
  };
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr)
    return "cannot write " + target + ": " + std::strerror(errno);
  // Buffered bytes reach the system only at the flush or the close: a full disk is often seen there.
  bool written = !Injected(IOTesting::Operation::WholeWrite, ENOSPC) &&
                 std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = written && !Injected(IOTesting::Operation::WholeFlush, ENOSPC) && std::fflush(file) == 0;
  int error = written ? 0 : errno;
  const bool closed = std::fclose(file) == 0 && !Injected(IOTesting::Operation::WholeClose, EIO);
  if (!written)
    return failed(error != 0 ? error : EIO);
  if (!closed)
    return failed(errno != 0 ? errno : EIO);
  if (Injected(IOTesting::Operation::WholeRename, EACCES) || std::rename(temporary.c_str(), target.c_str()) != 0)
    return failed(errno);
  return {};
}

}  // namespace IO
