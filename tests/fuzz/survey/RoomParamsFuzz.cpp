// The room record read from a room part's parameter list mutated by any bytes: counts of any value,
// short arrays, texts of any length, parameters missing or of another kind. The reader never goes past
// a table or a text field, accepts only counts within their tables, and what it accepted writes back and
// reads again the same.
//
// The input is a list of 12-byte edits: an operation, a parameter, a cell (16 bits, little-endian) and a
// value (a double, little-endian).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/libparts/ZR_ParamCells.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/model/RoomParams.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/survey/RoomParamList.h"

namespace {

constexpr int32_t kCaps[6] = {RoomMaxNodes, RoomMaxNodes, RoomMaxNodes, RoomMaxEntries, RoomMaxEntries, RoomMaxEntries};

double ValueAt(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | p[i];
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void Apply(API_AddParType& par, uint8_t op, uint32_t cell, double value, uint64_t raw) {
  const bool isText = par.typeID == API_ParT_CString;
  const bool isArray = API_AddParIsArray(par);
  switch (op % 5) {
    case 0:  // a number into a cell, or into a plain number
      if (!isText && isArray) {
        const int32_t cells = ZR_ParamCells::NumberCount(par.value.array);
        if (cells > 0)
          ZR_ParamCells::Numbers(par.value.array)[cell % static_cast<uint32_t>(cells)] = value;
      } else if (!isText) {
        par.value.real = value;
      }
      break;
    case 1:  // a shorter array
      if (isArray && par.dim1 > 1) {
        const int32_t rows = static_cast<int32_t>(cell % static_cast<uint32_t>(par.dim1)) + 1;
        const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(par.dim2);
        GSHandle shorter = nullptr;
        if (isText) {
          std::u16string units(cells, u'\0');
          shorter = BMAllocateHandle(static_cast<GSSize>(units.size() * sizeof(char16_t)), ALLCLEAR, 0);
        } else {
          shorter = BMAllocateHandle(static_cast<GSSize>(cells * sizeof(double)), ALLCLEAR, 0);
        }
        if (shorter == nullptr)
          return;
        BMKillHandle(&par.value.array);
        par.value.array = shorter;
        par.dim1 = rows;
      }
      break;
    case 2:  // a long text: into every cell of a text array (or the plain text), up to 300 bytes
      if (isText) {
        const std::size_t length = raw % 301;
        if (isArray) {
          const std::size_t cells = static_cast<std::size_t>(par.dim1) * static_cast<std::size_t>(par.dim2);
          std::u16string units;
          for (std::size_t c = 0; c < cells; ++c)
            units += std::u16string(c == cell % cells ? length : 1, static_cast<char16_t>(u'a' + c % 26)) + u'\0';
          GSHandle texts = BMAllocateHandle(static_cast<GSSize>(units.size() * sizeof(char16_t)), 0, 0);
          if (texts == nullptr)
            return;
          std::memcpy(*texts, units.data(), units.size() * sizeof(char16_t));
          BMKillHandle(&par.value.array);
          par.value.array = texts;
        }
      }
      break;
    case 3:  // the parameter gone
      std::strcpy(par.name, "gone");
      break;
    case 4:  // a plain text where a number or an array was
      if (isArray)
        BMKillHandle(&par.value.array);
      par.dim1 = par.dim2 = 0;
      par.typeID = API_ParT_CString;
      par.value.uStr[0] = u'x';
      par.value.uStr[1] = u'\0';
      break;
  }
}

void CheckTexts(const RoomRecord& room) {
  for (int32_t row = 0; row < RoomTextRows; ++row) {
    SELVO_FUZZ_CHECK(strnlen(room.names[row][0], RoomTextSize) < RoomTextSize, "a name without its NUL");
    SELVO_FUZZ_CHECK(strnlen(room.names[row][1], RoomTextSize) < RoomTextSize, "a part name without its NUL");
    SELVO_FUZZ_CHECK(strnlen(room.notes[row], RoomTextSize) < RoomTextSize, "a note without its NUL");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HostCore::InstallHostInProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 12 * 64)
    return 0;
  HostCore::ResetSession();  // the journal of messages starts empty for every input
  param_list::Params params;
  room_test::BuildRoomParams(params);
  const int32_t count = API_AddParCount(params.Handle());
  for (std::size_t at = 0; at + 12 <= size; at += 12) {
    const uint8_t* edit = data + at;
    uint64_t raw = 0;
    std::memcpy(&raw, edit + 4, sizeof raw);
    Apply(params[edit[1] % count], edit[0], static_cast<uint32_t>(edit[2] | (edit[3] << 8)), ValueAt(edit + 4), raw);
  }

  RoomRecord room{};
  const GSErrCode answer = ReadRoomParams(room, params.Handle());
  SELVO_FUZZ_CHECK(answer == NoError || answer == -7003, "an answer other than 0 or -7003");
  CheckTexts(room);
  if (answer != NoError)
    return 0;
  for (int c = 0; c < 6; ++c)
    SELVO_FUZZ_CHECK(room.counts[c] >= 0 && room.counts[c] <= kCaps[c], "a count accepted beyond its table");

  const RoomRecord read = room;
  WriteRoomParams(room, params.Handle());
  RoomRecord again{};
  SELVO_FUZZ_CHECK(ReadRoomParams(again, params.Handle()) == NoError, "a record read once is refused after writing");
  SELVO_FUZZ_CHECK(std::memcmp(again.counts, read.counts, sizeof read.counts) == 0, "the counts changed on the way");
  SELVO_FUZZ_CHECK(std::memcmp(again.names, read.names, sizeof read.names) == 0, "the names changed on the way");
  CheckTexts(again);
  return 0;
}
