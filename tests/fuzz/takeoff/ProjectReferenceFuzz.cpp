// The project reference of the take-off add-on on any bytes: no crash, and the file name it gives is a
// plain name (no folder, never "." or "..") ending in ".txt".
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "takeoff/database/CurrentDatabase.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 100000)
    return 0;
  ZR_String projectText(""), fileName("");
  const bool found = ParseProjectReference(reinterpret_cast<const char*>(data), static_cast<int32_t>(size),
                                           projectText, fileName);
  const char* name = fileName.GetText();
  SELVO_FUZZ_CHECK(name != nullptr, "a file name");
  SELVO_FUZZ_CHECK(found || (*name == '\0' && *projectText.GetText() == '\0'), "nothing without the marker");
  SELVO_FUZZ_CHECK(std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr, "no folder in the name");
  const std::size_t length = std::strlen(name);
  SELVO_FUZZ_CHECK(length == 0 || (length > 4 && std::strstr(name, ".txt") != nullptr), "a text file");
  SELVO_FUZZ_CHECK(std::strcmp(name, "..") != 0 && std::strcmp(name, ".") != 0, "not a folder name");
  return 0;
}
