#pragma once
// A file of the host's file system: made on a location, then opened, read and written.
#include <cstddef>
#include <cstdint>

#include "host/gsroot/GSTypes.h"
#include "host/io/Location.h"

namespace IO {

class File {
public:
  // Create-when-missing option of the constructor.
  static constexpr int32_t Fail = 0;    // a missing file is reported in the status
  static constexpr int32_t Create = 1;  // a missing file is created empty (and Open may create it again)

  // Open modes.
  static constexpr int32_t ReadMode = 0;        // read only; the file must exist
  static constexpr int32_t WriteMode = 1;       // write only from the start, the rest of the content kept
  static constexpr int32_t WriteEmptyMode = 2;  // write only; the content is emptied first
  static constexpr int32_t ReadWriteMode = 3;   // read and write from the start, content kept
  static constexpr int32_t AppendMode = 4;      // write only; every write goes to the end

  // Seek origins.
  static constexpr int32_t FromStart = 0;
  static constexpr int32_t FromCurrent = 1;
  static constexpr int32_t FromEnd = 2;

  // Does not open the file. With Create a missing file is created empty right away.
  explicit File(const Location& location, int32_t createWhenMissing = Fail);
  ~File();  // closes an open file
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // File objects come from the host's allocator: GS::OutOfMemoryException when it has no memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  // NoError when a file stands at the location (or was created); otherwise why not.
  GSErrCode GetStatus() const { return status_; }
  const Location& GetLocation() const { return location_; }
  bool IsOpen() const { return descriptor_ >= 0; }

  // ErrAlreadyOpen when open; ErrIO for a mode outside 0..4. The position starts at 0.
  GSErrCode Open(int32_t mode);
  // Closing a closed file does nothing.
  GSErrCode Close();

  // Data operations on a closed file, or against the open mode, answer ErrAccessDenied.
  GSErrCode GetDataLength(uint64_t& length) const;
  // Bytes between the position and the end (0 past the end).
  GSErrCode GetAvailable(uint64_t& available) const;
  GSErrCode Seek(int32_t origin, int64_t offset);
  // Reads up to count bytes; at the end of the file fewer come and the answer is still NoError.
  GSErrCode Read(void* buffer, uint64_t count, uint64_t* read = nullptr);
  GSErrCode Write(const void* buffer, uint64_t count, uint64_t* written = nullptr);
  // Writes are not buffered; Flush hands them to the disk.
  GSErrCode Flush();

private:
  Location location_;
  int32_t createWhenMissing_;
  GSErrCode status_ = NoError;
  int descriptor_ = -1;
  int32_t mode_ = ReadMode;
};

}  // namespace IO
