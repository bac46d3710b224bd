// The preferences file on any bytes: read without reading outside the file or allocating what the file
// cannot hold, and what was read applied to the preferences part's parameters (or refused) cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"
#include "terrain/model/settings/Preferences.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

std::string path;
GSHandle defaults = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  IO::Location temp;
  SELVO_FUZZ_CHECK(IO::FileSystem::GetSpecialLocation(IO::FileSystem::TemporaryFolder, temp) == NoError,
                   "no temporary folder");
  temp.ToPath(path);
  path += "/fuzz.prf";
  const char* source = std::getenv("SELVO_SOURCE_DIR");
  std::string error;
  if (source != nullptr && HostCore::AddLibraryFolder(std::string(source) + "/resources/terrain/library", error))
    defaults = HostCore::LibraryPartParameters(HostCore::FindLibraryPart("GD3_PREFS"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ZR_Preferences prefs;
  if (prefs.Read(path.c_str(), true) && defaults != nullptr) {
    GSHandle params = HostCore::DuplicateParameters(defaults);
    prefs.Apply(params);
    HostCore::DisposeParameters(params);
  }
  return 0;
}
