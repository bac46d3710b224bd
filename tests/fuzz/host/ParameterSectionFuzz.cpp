// A binary parameter section an add-on hands to the host while it creates a part, on any bytes: the
// host takes it as the part's parameters or refuses it, never reading past its end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/core/InProcessHost.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

IO::Location folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SELVO_FUZZ_CHECK(IO::FileSystem::GetSpecialLocation(IO::FileSystem::TemporaryFolder, folder) == NoError,
                   "no temporary folder");
  HostCore::InstallHostInProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  API_LibPart record{};
  const char16_t name[] = u"FuzzSection";
  std::memcpy(record.docu_UName, name, sizeof(name));
  IO::Location target = folder;
  record.location = &target;
  SELVO_FUZZ_CHECK(HostLibPartCreate(&record) == NoError, "a part cannot be started");
  API_LibPartSection header{HostOps::FourCC("PARD"), 0, 0, 0};
  GSHandle section = BMAllocateHandle(static_cast<GSSize>(size), 0, 0);
  if (section == nullptr)
    return 0;
  if (size > 0)
    std::memcpy(*section, data, size);
  GSErrCode err = HostLibPartSectionAdd(&header, section);
  BMKillHandle(&section);
  SELVO_FUZZ_CHECK(err == NoError || err == APIERR_BADPARS, "an answer other than taken or refused");
  if (err == NoError) {
    // A section the host took builds back to a section it takes again.
    GSHandle params = nullptr;
    SELVO_FUZZ_CHECK(HostLibPartSave(&record) == NoError, "a taken section does not save");
    SELVO_FUZZ_CHECK(HostLibPartGetParams(record.index, nullptr, nullptr, nullptr, &params) == NoError,
                     "a saved part has no parameters");
    HostLibPartParamsFree(&params);
  }
  return 0;
}
