// The covering add-on's element GUID tag read from any user-data block: no read outside the block, and
// the GUID is a function of the block alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/api/APIElements.h"
#include "host/gsroot/MemoryManager.h"
#include "panels/shell/HostAccess.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096)
    return 0;
  API_ElementUserData record{};
  record.dataVersion = GuidTagVersion;
  record.platformSign = GuidTagSign;
  record.flags = GuidTagFlags;
  record.dataHdl = BMAllocateHandle(static_cast<GSSize>(size), 0, 0);
  if (record.dataHdl == nullptr)
    return 0;
  if (size > 0)
    std::memcpy(*record.dataHdl, data, size);
  API_Guid first{}, second{};
  const bool parsed = ParseElementGuidTag(record, first);
  SELVO_FUZZ_CHECK(ParseElementGuidTag(record, second) == parsed, "the same block read twice answers differently");
  SELVO_FUZZ_CHECK(first == second, "the same block read twice gives different GUIDs");
  BMKillHandle(&record.dataHdl);
  return 0;
}
