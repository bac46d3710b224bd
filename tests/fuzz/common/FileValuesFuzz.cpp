// ZR_File's numbers and length-prefixed strings on any file content: reads that follow the file's own
// words (a 4-byte code chooses the next read) never crash or read past the file, and what was read
// writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "common/files/ZR_File.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

using Value = std::variant<int32_t, uint64_t, std::string>;  // a long, a double's bits, a string

std::string TempPath(const char* name) {
  IO::Location folder;
  IO::FileSystem::GetSpecialLocation(IO::FileSystem::TemporaryFolder, folder);
  std::string path;
  folder.ToPath(path);
  return path + "/" + name;
}

void PutFile(const std::string& path, const uint8_t* data, size_t size) {
  ZR_File file(path.c_str());
  SELVO_FUZZ_CHECK(file.Open(2) == 0, "cannot open the input file");
  int32_t written = 0;
  SELVO_FUZZ_CHECK(file.Write(data, static_cast<int32_t>(size), &written) == 0 && written == static_cast<int32_t>(size),
                   "cannot write the input file");
}

std::vector<Value> ReadAll(const std::string& path, int32_t fileLength) {
  std::vector<Value> values;
  ZR_File file(path.c_str());
  SELVO_FUZZ_CHECK(file.Open(0) == 0, "cannot open the file to read");
  for (;;) {
    int32_t code = 0;
    if (file.ReadLong(code) != 0)
      break;
    int32_t error = 0;
    switch (code & 3) {
      case 0: {
        int32_t value = 0;
        error = file.ReadLong(value);
        if (error == 0)
          values.emplace_back(value);
        break;
      }
      case 1: {
        double value = 0;
        error = file.ReadDouble(value);
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (error == 0)
          values.emplace_back(bits);
        break;
      }
      case 2: {
        ZR_String text("");
        error = file.ReadString(text);
        if (error == 0) {
          SELVO_FUZZ_CHECK(text.GetLength() >= 0 && text.GetLength() < fileLength, "a string longer than its file");
          values.emplace_back(std::string(text.GetText()));
        }
        break;
      }
      default: {
        int32_t available = -1;
        error = file.GetAvailable(available);
        SELVO_FUZZ_CHECK(error != 0 || (available >= 0 && available <= fileLength), "more available than the file holds");
        break;
      }
    }
    if (error != 0)
      break;
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = TempPath("file-values-input.bin");
  static const std::string output = TempPath("file-values-output.bin");
  if (size > 100000)
    return 0;
  PutFile(input, data, size);
  std::vector<Value> values = ReadAll(input, static_cast<int32_t>(size));

  // Written back with the codes that choose each read, the values read back the same.
  {
    ZR_File file(output.c_str());
    SELVO_FUZZ_CHECK(file.Open(2) == 0, "cannot open the output file");
    for (const Value& value : values) {
      int32_t error = 0;
      if (const auto* n = std::get_if<int32_t>(&value)) {
        error = file.WriteLong(0);
        if (error == 0)
          error = file.WriteLong(*n);
      } else if (const auto* bits = std::get_if<uint64_t>(&value)) {
        double d = 0;
        std::memcpy(&d, bits, sizeof d);
        error = file.WriteLong(1);
        if (error == 0)
          error = file.WriteDouble(d);
      } else {
        error = file.WriteLong(2);
        if (error == 0)
          error = file.WriteString(std::get<std::string>(value).c_str());
      }
      SELVO_FUZZ_CHECK(error == 0, "a value read could not be written");
    }
  }
  int32_t outputLength = 0;
  {
    ZR_File file(output.c_str());
    SELVO_FUZZ_CHECK(file.Open(0) == 0 && file.GetLength(outputLength) == 0, "cannot measure the output");
  }
  // An empty string is written as length 0, which reads as "left unchanged": the round trip keeps it "".
  SELVO_FUZZ_CHECK(ReadAll(output, outputLength + 1) == values, "values written and read back differ");
  return 0;
}
