#pragma once
// One host file object, with the host's input/output errors reduced to a few codes:
//   0 success, 1 no file object, 2 access denied, 3 not found, 4 already open, 5 input/output error,
//   6 anything else (also an open mode outside 0..4, or a read or write that moved fewer bytes than asked).
// Numbers and length-prefixed texts are stored little-endian, byte by byte.
#include <cstdint>

#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/GSTypes.h"

namespace IO {
class File;
}

class ZR_File {
public:
  // The host file object on the path (a string without text is ""), created empty when missing; not
  // opened. GS::OutOfMemoryException when the object cannot be had.
  explicit ZR_File(const ZR_String& path);
  explicit ZR_File(const char* path);
  // Closes an open file and deletes the object.
  ~ZR_File();
  ZR_File(const ZR_File&) = delete;
  ZR_File& operator=(const ZR_File&) = delete;

  // Deletes the current object and makes one on the path (created when missing for every mode but 0);
  // its error status mapped, or else the answer of Open. A failed allocation raises, leaving no object.
  int32_t Reopen(const char* path, const int32_t& mode);
  // The host's open modes: 0 read, 1 write over, 2 write the whole content, 3 read and write, 4 append.
  int32_t Open(const int32_t& mode);
  int32_t Close();
  int32_t GetLength(int32_t& length);
  // Bytes left to read (low 32 bits).
  int32_t GetAvailable(int32_t& available);
  // Absolute position from the start (taken as unsigned).
  int32_t Seek(const int32_t& position);
  // n = 0 reads as many bytes as are available; a negative n answers 6. The count read is stored when
  // asked for; a short read is no error here.
  int32_t Read(void* buffer, int32_t n, int32_t* read);
  // On a host error the output is flushed. A negative n answers 6.
  int32_t Write(const void* buffer, const int32_t& n, int32_t* written);

  int32_t ReadLong(int32_t& value);
  int32_t ReadDouble(double& value);
  int32_t WriteByte(char value);
  int32_t WriteLong(const int32_t& value);
  int32_t WriteDouble(const double& value);

  // A 4-byte length n, then n bytes of text. n = 0 leaves the string as it was. A negative n, or one
  // beyond the rest of the file, answers 6 without reading; so does a short read. The string changes
  // only on success.
  int32_t ReadString(ZR_String& text);
  // The text's length as 4 bytes, then its bytes without terminator; 6 for null.
  int32_t WriteString(const char* text);

  static int32_t MapError(GSErrCode error);

private:
  // Reads or writes exactly n bytes: 6 when fewer moved.
  int32_t ReadExactly(void* buffer, int32_t n);
  int32_t WriteExactly(const void* buffer, int32_t n);

  IO::File* file = nullptr;
};

// Puts the file at `source` in place of the one at `target` in one step; the codes above (5 when the
// host cannot move it). Writers write beside their target and then call this, so that a failed write
// never leaves a damaged target.
int32_t ZR_ReplaceFile(const char* source, const char* target);

// Writes `length` bytes of the text (-1: the whole text) into the file at the location: appended to
// what it holds with `append`, otherwise in place of its content, through a file beside it that is then
// moved into place. A missing file is created when `create` is set, else the answer is 3. The codes
// above (0 success, 6 for a null text or a length beyond it).
int32_t ZR_WriteTextFile(const ZR_Location& location, const char* text, int32_t length, bool append, bool create);
