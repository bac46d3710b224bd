// The terrain add-on's element tag decoded from any user-data block, for every kind: no read outside
// the block, and decoding is a function of the block alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/api/APIElements.h"
#include "host/gsroot/MemoryManager.h"
#include "terrain/model/ElementTag.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

bool SameFields(const ElementTag& a, const ElementTag& b) {
  auto same = [](const ZR_String& x, const ZR_String& y) { return ZR_String::Equal(x.GetText(), y.GetText()); };
  return same(a.code, b.code) && a.number == b.number && std::memcmp(&a.level, &b.level, sizeof a.level) == 0 &&
         same(a.terrainId, b.terrainId) && same(a.terrainIdRef, b.terrainIdRef) && same(a.auxText, b.auxText) &&
         same(a.resultLink, b.resultLink) && same(a.fillLink, b.fillLink) && same(a.cutLink, b.cutLink) &&
         same(a.terrainLink, b.terrainLink) && same(a.roadLink, b.roadLink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096)
    return 0;
  // The first byte chooses the kind; the rest is the block, exactly as large as the input left.
  int32_t kind = data[0] % 19;
  API_ElementUserData record{};
  record.dataVersion = 2;
  record.platformSign = 0x5757;
  record.dataHdl = BMAllocateHandle(static_cast<GSSize>(size - 1), 0, 0);
  if (record.dataHdl == nullptr)
    return 0;
  if (size > 1)
    std::memcpy(*record.dataHdl, data + 1, size - 1);
  ElementTag first;
  ElementTag second;
  bool parsed = first.Parse(kind, record);
  SELVO_FUZZ_CHECK(second.Parse(kind, record) == parsed, "the same block parsed twice answers differently");
  if (parsed) {
    SELVO_FUZZ_CHECK(SameFields(first, second), "the same block parsed twice gives different fields");
    first.RelinkGetBaseName();
    first.GetTerrainIdRefPrefix();
    first.GetAuxTextPrefix();
    first.ComposeTerrainId();
  }
  BMKillHandle(&record.dataHdl);
  return 0;
}
