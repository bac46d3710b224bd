// Library-part descriptions (a "<name>.gsm" file in a library folder) on any bytes: the folder is added
// or refused with a message naming the file, never a crash, and the parameters of a part taken describe
// themselves back the same.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"
#include "tests/fuzz/support/ParameterRoundTrip.h"

namespace {

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  IO::Location temp;
  SELVO_FUZZ_CHECK(IO::FileSystem::GetSpecialLocation(IO::FileSystem::TemporaryFolder, temp) == NoError,
                   "no temporary folder");
  temp.ToPath(folder);
  folder += "/library";
  std::filesystem::create_directories(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(folder + "/FUZZ_PART.gsm", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  HostCore::ResetSession();
  std::string error;
  if (!HostCore::AddLibraryFolder(folder, error)) {
    SELVO_FUZZ_CHECK(error.find("FUZZ_PART.gsm") != std::string::npos, ("a refusal that does not name the file: " + error).c_str());
    return 0;
  }
  for (int32_t i = 1; i <= HostCore::LibraryPartCount(); ++i) {
    GSHandle params = HostCore::LibraryPartParameters(i);
    if (params == nullptr)
      continue;
    CheckParameterRoundTrip(params);
    HostCore::DisposeParameters(params);
  }
  return 0;
}
