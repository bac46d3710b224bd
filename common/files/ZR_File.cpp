/*
 * Wraps a single host file object behind calls that answer small integer codes, and builds typed
 * little-endian records and whole-file text writing on top. The typed calls go through ReadExactly
 * and WriteExactly, which turn a short transfer into an error, and these use Read and Write, where
 * host errors pass through MapError. Constructing an object opens nothing, so Open or Reopen has
 * to succeed before data can move. Whole-content text writes go to a temporary file that then
 * takes the target's place.
 */
#include "common/files/ZR_File.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "host/gsroot/MemoryManager.h"
#include "host/io/File.h"
#include "host/io/FileSystem.h"
#include "host/io/IOErrors.h"
#include "host/io/Location.h"

namespace {

constexpr int32_t NoFile = 1;
constexpr int32_t OtherError = 6;

// Shifts fix the byte order whatever the machine's own is: 0x01020304 with count 4 is stored as 04
// 03 02 01.
void StoreLittleEndian(uint64_t value, unsigned char* bytes, int count) {
  for (int i = 0; i < count; ++i)
    bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Each byte is widened to 64 bits before the shift; as a plain int, the shifts by 32 and more that
// an 8-byte value needs would be undefined.
uint64_t LoadLittleEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i)
    value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return value;
}

}  // namespace

ZR_File::ZR_File(const ZR_String& path) : file(new IO::File(IO::Location(path.GetText()), IO::File::Create)) {}

ZR_File::ZR_File(const char* path) : file(new IO::File(IO::Location(path), IO::File::Create)) {}

// The pointer is null here when Reopen deleted the old object and the allocation of the new one
// threw.
ZR_File::~ZR_File() {
  if (file == nullptr)
    return;
  if (file->IsOpen())
    file->Close();
  delete file;
}

// Code 1 never comes from here; it is kept for calls made without a file object.
int32_t ZR_File::MapError(GSErrCode error) {
  switch (error) {
    case NoError: return 0;
    case IO::ErrAccessDenied: return 2;
    case IO::ErrNotFound: return 3;
    case IO::ErrAlreadyOpen: return 4;
    case IO::ErrIO: return 5;
    default: return OtherError;
  }
}

// The pointer is cleared before the allocation, so that an exception from it cannot leave a
// dangling pointer for the destructor to delete again. Mode 0 asks the host to fail on a missing
// file, since reading should not create one.
int32_t ZR_File::Reopen(const char* path, const int32_t& mode) {
  delete file;
  file = nullptr;
  file = new IO::File(IO::Location(path != nullptr ? path : ""), mode == 0 ? IO::File::Fail : IO::File::Create);
  if (GSErrCode status = file->GetStatus(); status != NoError)
    return MapError(status);
  return Open(mode);
}

int32_t ZR_File::Open(const int32_t& mode) {
  if (file == nullptr)
    return NoFile;
  if (mode < 0 || mode > 4)
    return OtherError;
  return MapError(file->Open(mode));
}

int32_t ZR_File::Close() {
  if (file == nullptr)
    return NoFile;
  return MapError(file->Close());
}

// The caller's length is written only on success.
int32_t ZR_File::GetLength(int32_t& length) {
  if (file == nullptr)
    return NoFile;
  uint64_t hostLength = 0;
  GSErrCode error = file->GetDataLength(hostLength);
  if (error == NoError)
    length = static_cast<int32_t>(hostLength);
  return MapError(error);
}

int32_t ZR_File::GetAvailable(int32_t& available) {
  if (file == nullptr)
    return NoFile;
  uint64_t hostAvailable = 0;
  GSErrCode error = file->GetAvailable(hostAvailable);
  if (error == NoError)
    available = static_cast<int32_t>(static_cast<uint32_t>(hostAvailable));
  return MapError(error);
}

// The cast to unsigned comes first, so -1 means offset 4294967295 and not a negative one.
int32_t ZR_File::Seek(const int32_t& position) {
  if (file == nullptr)
    return NoFile;
  return MapError(file->Seek(IO::File::FromStart, static_cast<uint32_t>(position)));
}

int32_t ZR_File::Read(void* buffer, int32_t n, int32_t* read) {
  if (file == nullptr)
    return NoFile;
  // n is the method's own copy, so the available count can replace it; the buffer must then hold
  // all the rest of the file. A count of 2^31 or more turns negative here and is refused by the
  // next check.
  if (n == 0) {
    if (int32_t error = GetAvailable(n); error != 0)
      return error;
  }
  // A negative count would read past any buffer.
  if (n < 0)
    return OtherError;
  // Starts at 0 and is handed out even when the host reports an error, so the caller sees what was
  // moved before it. The earlier returns leave *read untouched.
  uint64_t count = 0;
  GSErrCode error = file->Read(buffer, static_cast<uint64_t>(n), &count);
  if (read != nullptr)
    *read = static_cast<int32_t>(count);
  return MapError(error);
}

int32_t ZR_File::Write(const void* buffer, const int32_t& n, int32_t* written) {
  if (file == nullptr)
    return NoFile;
  if (n < 0)
    return OtherError;
  uint64_t count = 0;
  GSErrCode error = file->Write(buffer, static_cast<uint64_t>(n), &count);
  if (written != nullptr)
    *written = static_cast<int32_t>(count);
  if (error != NoError)
    file->Flush();
  return MapError(error);
}

// n must not be 0: Read would take that as a request for everything left, and the count would then
// differ from n unless nothing was left.
int32_t ZR_File::ReadExactly(void* buffer, int32_t n) {
  int32_t count = 0;
  if (int32_t error = Read(buffer, n, &count); error != 0)
    return error;
  return count == n ? 0 : OtherError;
}

int32_t ZR_File::WriteExactly(const void* buffer, int32_t n) {
  int32_t count = 0;
  if (int32_t error = Write(buffer, n, &count); error != 0)
    return error;
  return count == n ? 0 : OtherError;
}

// The value changes only after all four bytes arrived. Going through unsigned keeps the sign bit:
// FF FF FF FF gives -1.
int32_t ZR_File::ReadLong(int32_t& value) {
  unsigned char bytes[4];
  int32_t error = ReadExactly(bytes, 4);
  if (error == 0)
    value = static_cast<int32_t>(static_cast<uint32_t>(LoadLittleEndian(bytes, 4)));
  return error;
}

int32_t ZR_File::ReadDouble(double& value) {
  unsigned char bytes[8];
  int32_t error = ReadExactly(bytes, 8);
  if (error == 0)
    value = std::bit_cast<double>(LoadLittleEndian(bytes, 8));
  return error;
}

int32_t ZR_File::WriteByte(char value) { return WriteExactly(&value, 1); }

int32_t ZR_File::WriteLong(const int32_t& value) {
  unsigned char bytes[4];
  StoreLittleEndian(static_cast<uint32_t>(value), bytes, 4);
  return WriteExactly(bytes, 4);
}

int32_t ZR_File::WriteDouble(const double& value) {
  unsigned char bytes[8];
  StoreLittleEndian(std::bit_cast<uint64_t>(value), bytes, 8);
  return WriteExactly(bytes, 8);
}

int32_t ZR_File::ReadString(ZR_String& text) {
  int32_t length = 0;
  if (int32_t error = ReadLong(length); error != 0)
    return error;
  // Has to return before ReadExactly, where a length of 0 would read the rest of the file.
  if (length == 0)
    return 0;
  // The stored length is the file's word, not a fact: refuse one that cannot be there.
  int32_t available = 0;
  // The position is already past the 4-byte length, so this counts text bytes alone: a length of 5
  // with 3 bytes left is refused before anything is allocated.
  if (int32_t error = GetAvailable(available); error != 0)
    return error;
  if (length < 0 || length > available)
    return OtherError;
  // One byte more than the text, for the terminator that the file does not hold. The smart pointer
  // frees the block when the read fails; on success release() gives it up to the string.
  std::unique_ptr<char, void (*)(void*)> block(ZR_AllocBuffer(static_cast<std::size_t>(length) + 1),
                                               GS::DeleteArrayOperator);
  if (int32_t error = ReadExactly(block.get(), length); error != 0)
    return error;
  block.get()[length] = '\0';
  text = ZR_String(block.release(), true);
  return 0;
}

// "abc" is stored as 03 00 00 00 61 62 63, and "" as four zero bytes alone. Null is refused before
// the length goes out, so it leaves no stray prefix in the file.
int32_t ZR_File::WriteString(const char* text) {
  if (file == nullptr)
    return NoFile;
  if (text == nullptr)
    return OtherError;
  int32_t length = ZR_StrLen(text);
  if (int32_t error = WriteLong(length); error != 0)
    return error;
  return length == 0 ? 0 : WriteExactly(text, length);
}

int32_t ZR_ReplaceFile(const char* source, const char* target) {
  if (source == nullptr || target == nullptr)
    return 6;
  return ZR_File::MapError(IO::FileSystem::Move(IO::Location(source), IO::Location(target)));
}

int32_t ZR_WriteTextFile(const ZR_Location& location, const char* text, int32_t length, bool append, bool create) {
  if (text == nullptr || location.GetPath().GetLength() <= 0)
    return 6;
  const int32_t whole = static_cast<int32_t>(std::strlen(text));
  // Any negative length means the whole text, while one beyond the terminator is refused: "abc"
  // with length 5 answers 6.
  if (length < 0)
    length = whole;
  if (length > whole)
    return 6;
  const char* path = location.GetPath().GetText();
  const bool exists = IO::File(IO::Location(path)).GetStatus() == NoError;
  if (!exists && !create)
    return 3;
  // Appending to a missing file takes the path below instead, as its whole content is then just
  // the new text.
  if (append && exists) {
    ZR_File file(path);
    int32_t err = file.Open(4);
    int32_t written = 0;
    if (err == 0)
      err = file.Write(text, length, &written);
    if (err == 0 && written != length)
      err = 6;
    // Closed even after a failed write; the first error wins, and the close error counts only when
    // the write succeeded.
    const int32_t closed = file.Close();
    return err != 0 ? err : closed;
  }
  // A whole new content goes beside the file first, so that a failed write leaves the old one whole.
  const std::string temporary = std::string(path) + ".tmp";
  int32_t err = 0;
  {
    // The enclosing block ends this object's life before the move or the delete below, so the
    // temporary file is no longer held by it.
    ZR_File file(temporary.c_str());
    err = file.Open(2);
    int32_t written = 0;
    if (err == 0)
      err = file.Write(text, length, &written);
    if (err == 0 && written != length)
      err = 6;
    const int32_t closed = file.Close();
    if (err == 0)
      err = closed;
  }
  if (err == 0)
    err = ZR_ReplaceFile(temporary.c_str(), path);
  // Covers a failed move as well as a failed write, so that no temporary file is left beside the
  // target.
  if (err != 0)
    IO::FileSystem::Delete(IO::Location(temporary.c_str()));
  return err;
}
