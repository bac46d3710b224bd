// The component links an element keeps as user data, on any bytes: records of 1950 bytes read field by
// field, rebuilt from their texts (a field filled to its end loses its last byte), and refreshed from a price list that holds some of their codes. No
// field read beyond its bounds, a record rebuilt from its texts reads the same texts, and a refresh
// changes neither the number of records nor any code, nor record 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/gsroot/MemoryManager.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/TakeoffData.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8 * static_cast<size_t>(CUData::Size))
    return 0;
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(size), 0, 0);
  SELVO_FUZZ_CHECK(handle != nullptr || size == 0, "no memory for the input");
  if (size > 0)
    std::memcpy(*handle, data, size);
  const int32_t count = LinkRecordCount(handle);
  SELVO_FUZZ_CHECK(count == static_cast<int32_t>(size / CUData::Size), "records miscounted");

  TakeoffModel = TakeoffData();
  for (int32_t r = 0; r < count; ++r) {
    const CUData record = LinkRecordAt(handle, r);
    SELVO_FUZZ_CHECK(std::memcmp(record.Bytes(), *handle + r * CUData::Size, CUData::Size) == 0,
                     "a record that is not its bytes");
    ZR_String texts[CUData::FieldCount];
    for (int32_t f = 0; f < CUData::FieldCount; ++f) {
      texts[f] = record.Get(static_cast<CUData::Field>(f));
      SELVO_FUZZ_CHECK(texts[f].GetLength() >= 0 && texts[f].GetLength() <= CUData::FieldSize(static_cast<CUData::Field>(f)),
                       "a field read beyond its bounds");
    }
    const CUData rebuilt(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7], texts[8]);
    // A field filled to its end (no NUL) is rebuilt one byte shorter, as the writer always ends a text.
    for (int32_t f = 0; f < CUData::FieldCount; ++f) {
      const std::string text = texts[f].GetText();
      const std::string kept = text.substr(0, static_cast<std::size_t>(CUData::FieldSize(static_cast<CUData::Field>(f)) - 1));
      SELVO_FUZZ_CHECK(rebuilt.Get(static_cast<CUData::Field>(f)).GetText() == kept,
                       "a record rebuilt from its texts reads other texts");
    }
    // Every other record's code is in the price list.
    if (r % 2 == 1)
      TakeoffModel.components.Insert(Comp(texts[CUData::Code], "described", "brief", "m2", 12.5), -1);
  }

  const std::string before(*handle == nullptr ? "" : std::string(*handle, size));
  RefreshLinkRecords(handle);
  SELVO_FUZZ_CHECK(static_cast<size_t>(BMGetHandleSize(handle)) == size, "the refresh changed the size");
  for (int32_t r = 0; r < count; ++r) {
    const CUData was = CUData::FromBytes(reinterpret_cast<const uint8_t*>(before.data()) + r * CUData::Size);
    const CUData now = LinkRecordAt(handle, r);
    SELVO_FUZZ_CHECK(ZR_String::Equal(was.Get(CUData::Code).GetText(), now.Get(CUData::Code).GetText()),
                     "the refresh changed a code");
    if (r == 0)
      SELVO_FUZZ_CHECK(std::memcmp(was.Bytes(), now.Bytes(), CUData::Size) == 0, "the refresh changed record 0");
  }
  BMKillHandle(&handle);
  TakeoffModel = TakeoffData();
  return 0;
}
