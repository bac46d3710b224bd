// The room record through the room part's parameter list (3,421 cells: 3,256 numbers, eleven display
// settings with the older name of the diagonal flag, 153 texts and "language"): ReadRoomParams and
// WriteRoomParams beside a plain transfer written here, which finds each parameter once and copies its
// cells straight between the handles and the record (no library does this job). Also reading 1, 100 and
// 1,000 placed rooms in turn, as every pick of a room command does, memo and all; and the pick itself
// (PickRoomEntity: a click, then every room read and searched) over 10, 100 and 1,000 rectangular, L-shaped
// and star-shaped rooms, to set beside as many plain transfers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamCells.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/FileSystem.h"
#include "host/core/script/Script.h"
#include "survey/SurveyState.h"
#include "survey/input/RoomPickers.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomParams.h"
#include "tests/survey/RoomParamList.h"

namespace {

// A fresh session with the room part's folder added; the part's index, 0 when anything failed.
int32_t Session() {
  // Being static, the path is made once per process and shared by every benchmark here; the
  // process id keeps two runs at the same time out of each other's folder.
  static const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("selvo-bench-survey-" + std::to_string(::getpid()));
  // The folder has to be emptied first, because the recursive copy below has no overwrite option
  // and would throw on files left by the previous benchmark.
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  if (IO::FileSystem::SetHome(IO::Location::FromNative(home.string())) != NoError)
    return 0;
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_AddOn = ZR_AddOnConfig{"Orvenna", "Orvenna_10"};
  ZR_LanguageOffset = ZR_EnglishOffset;
  const std::filesystem::path library = home / SurveyLibraryFolder;
  std::filesystem::copy(std::filesystem::path(SELVO_SOURCE_DIR) / "resources/survey/library", library,
                        std::filesystem::copy_options::recursive);
  std::string error;
  if (!HostCore::AddLibraryFolder(library.string(), error))
    return 0;
  Survey = SurveyState{};
  Survey.roomPartIndex = ZR_FindLibPart(RoomPartName, ZR_LibPartTypeObject);
  // A negative or zero index comes back as 0, so callers need only test for a value above 0.
  return Survey.roomPartIndex > 0 ? Survey.roomPartIndex : 0;
}

// The room part's defaults holding a whole room.
GSHandle RoomList(int32_t part) {
  GSHandle params = nullptr;
  if (!ZR_GetLibPartParams(part, &params, nullptr, nullptr, nullptr))
    return nullptr;
  // The defaults are overwritten with a full room before any timing, so the read benchmarks start
  // from filled tables and texts.
  RoomRecord room = room_test::FullRoom();
  WriteRoomParams(room, params);
  return params;
}

// --- The plain transfer -------------------------------------------------------------------------------------

const API_AddParType* FindOnce(GSHandle params, const char* name) {
  // A linear scan that returns the first match, pointing into the list so that writers can change
  // the record in place. The transfers below use the result without testing it, so every name they
  // pass must exist in the room part's list.
  const API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0, n = API_AddParCount(params); i < n; ++i)
    if (std::strcmp(records[i].name, name) == 0)
      return &records[i];
  return nullptr;
}

// Reading divides by the scale and StoreNumbers multiplies by it, so the two undo each other: with
// degrees per radian, 90 in the list becomes about 1.5708 in the record.
void CopyNumbers(GSHandle params, const char* name, double* to, int32_t cells, double scale = 1.0) {
  const API_AddParType* p = FindOnce(params, name);
  // The smaller count bounds the loop; if the list holds fewer cells than asked for, the rest of
  // the record keeps its former values.
  const int32_t held = std::min(cells, ZR_ParamCells::NumberCount(p->value.array));
  const double* from = ZR_ParamCells::Numbers(p->value.array);
  for (int32_t c = 0; c < held; ++c)
    to[c] = from[c] / scale;
}

// Numbers are written into the array the parameter already has, which is never resized, so cells
// beyond its size are not stored. The pointer is const for the parameter record only; the cells
// lie behind its handle.
void StoreNumbers(GSHandle params, const char* name, const double* from, int32_t cells, double scale = 1.0) {
  const API_AddParType* p = FindOnce(params, name);
  const int32_t held = std::min(cells, ZR_ParamCells::NumberCount(p->value.array));
  double* to = ZR_ParamCells::Numbers(p->value.array);
  for (int32_t c = 0; c < held; ++c)
    to[c] = from[c] * scale;
}

// The texts lie end to end in one run of 16-bit units, each closed by a null, while the record
// gives each a slot of RoomTextSize chars. The run "AB", null, "C", null thus fills slot 0 with
// "AB" and slot 1 with "C". Slots for which the run has no text are left as they were.
void CopyTexts(GSHandle params, const char* name, char* to, int32_t cells) {
  const API_AddParType* p = FindOnce(params, name);
  const char16_t* units = ZR_ParamCells::Units(p->value.array);
  const std::size_t count = ZR_ParamCells::UnitCount(p->value.array);
  std::size_t at = 0;
  for (int32_t c = 0; c < cells && at < count; ++c, to += RoomTextSize) {
    std::size_t length = 0;
    while (at < count && units[at] != u'\0') {
      // One char is kept back for the terminator. A longer text is cut, but the position still
      // moves on through all of it, so the next slot starts at the right text.
      if (length + 1 < static_cast<std::size_t>(RoomTextSize))
        to[length++] = static_cast<char>(units[at]);
      ++at;
    }
    to[length] = '\0';
    // Steps over the closing null to the first unit of the next text.
    ++at;
  }
}

// Text lengths vary, so the run is built anew and put in place of the old array, unlike the
// numbers, which are stored where they are.
void StoreTexts(GSHandle params, const char* name, const char* from, int32_t cells) {
  API_AddParType* p = const_cast<API_AddParType*>(FindOnce(params, name));
  std::u16string units;
  for (int32_t c = 0; c < cells; ++c, from += RoomTextSize) {
    // The size test stops a slot filled to its last char from running on into the next one. The
    // cast through unsigned char keeps bytes above 127 positive: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (std::size_t i = 0; i < static_cast<std::size_t>(RoomTextSize) && from[i] != '\0'; ++i)
      units.push_back(static_cast<unsigned char>(from[i]));
    // An empty text still adds its null; without it, every later text would move up one cell.
    units.push_back(u'\0');
  }
  GSHandle texts = BMAllocateHandle(static_cast<GSSize>(units.size() * sizeof(char16_t)), 0, 0);
  std::memcpy(*texts, units.data(), units.size() * sizeof(char16_t));
  // The old array is released before its handle is overwritten, as nothing else here keeps that
  // handle.
  BMKillHandle(&p->value.array);
  p->value.array = texts;
}

// The position in this table is the position in the settings arrays, so the order, the array size
// of 10 and the loops over 10 must change together.
const char* const kSettings[] = {"pen_lati_mis", "pen_lati_no_mis", "pen_dia_pri", "pen_dia_sec", "pen_dia_lim",
                                 "pen_aper", "tlinea_no_misura", "flag_dimension", "flag_marker", "flag_perimetro"};

// The record's tables are runs of doubles in the record's own layout, which is what lets a plain transfer
// copy them cell by cell without a table of fields.
void PlainRead(GSHandle params, RoomRecord& room, int32_t (&settings)[10]) {
  // The counts are integers in the record but doubles in the list, hence the detour. Starting from
  // zeros makes any count the list lacks read as 0.
  double counts[6] = {};
  CopyNumbers(params, "enne", counts, 6);
  for (int c = 0; c < 6; ++c)
    room.counts[c] = static_cast<int32_t>(counts[c]);
  // Six doubles per node, so node i starts at cell 6 * i. This holds only while x is the first
  // field and the entry is exactly six doubles; the other tables depend on their first field and
  // width likewise.
  CopyNumbers(params, "nodi", &room.nodes[0].x, RoomMaxNodes * 6);
  CopyNumbers(params, "lati", &room.sides[0].firstNode, RoomMaxNodes * 6);
  CopyNumbers(params, "angoli_lati", room.sideAngles, RoomMaxNodes, RoomDegreesPerRadian);
  CopyNumbers(params, "diagonali", &room.diagonals[0].firstNode, RoomMaxNodes * 6);
  CopyNumbers(params, "hotspots", &room.hotspots[0].x, RoomMaxEntries * 9);
  CopyNumbers(params, "fori", &room.openings[0].side, RoomMaxEntries * 9);
  CopyNumbers(params, "varie", room.misc[0].values, RoomMaxEntries * 9);
  for (int s = 0; s < 10; ++s)
    settings[s] = static_cast<int32_t>(FindOnce(params, kSettings[s])->value.real);
  CopyTexts(params, "name", room.names[0][0], RoomTextRows * 2);
  CopyTexts(params, "note", room.notes[0], RoomTextRows);
}

// Whole tables are written whatever the counts say, so the work in the number tables is the same
// for a small room as for a full one.
void PlainWrite(GSHandle params, const RoomRecord& room, const int32_t (&settings)[10]) {
  double counts[6];
  for (int c = 0; c < 6; ++c)
    counts[c] = room.counts[c];
  StoreNumbers(params, "enne", counts, 6);
  StoreNumbers(params, "nodi", &room.nodes[0].x, RoomMaxNodes * 6);
  StoreNumbers(params, "lati", &room.sides[0].firstNode, RoomMaxNodes * 6);
  StoreNumbers(params, "angoli_lati", room.sideAngles, RoomMaxNodes, RoomDegreesPerRadian);
  StoreNumbers(params, "diagonali", &room.diagonals[0].firstNode, RoomMaxNodes * 6);
  StoreNumbers(params, "hotspots", &room.hotspots[0].x, RoomMaxEntries * 9);
  StoreNumbers(params, "fori", &room.openings[0].side, RoomMaxEntries * 9);
  StoreNumbers(params, "varie", room.misc[0].values, RoomMaxEntries * 9);
  for (int s = 0; s < 10; ++s)
    const_cast<API_AddParType*>(FindOnce(params, kSettings[s]))->value.real = settings[s];
  StoreTexts(params, "name", room.names[0][0], RoomTextRows * 2);
  StoreTexts(params, "note", room.notes[0], RoomTextRows);
  // Written only: PlainRead does not take the language back into the record or the settings.
  const_cast<API_AddParType*>(FindOnce(params, "language"))->value.real = ZR_LanguageOffset + 1;
}

// --- Benchmarks -----------------------------------------------------------------------------------------------

// Runs one transfer of `room` against the room part's parameter list per iteration.
template <typename Transfer>
void OnRoomList(benchmark::State& state, RoomRecord room, Transfer transfer) {
  // The session and the list are prepared outside the timed loop, and the room is passed by value
  // so that each benchmark works on its own copy.
  const int32_t part = Session();
  GSHandle params = part > 0 ? RoomList(part) : nullptr;
  if (params == nullptr) {
    state.SkipWithError("no room part");
    return;
  }
  for (auto _ : state) {
    transfer(room, params);
    // Makes the compiler treat the stored cells as observed, so the plain copies cannot be dropped
    // as dead writes.
    benchmark::ClobberMemory();
  }
  HostLibPartParamsFree(&params);
}

void ReadRoom(benchmark::State& state) {
  OnRoomList(state, RoomRecord{}, [](RoomRecord& room, GSHandle params) {
    benchmark::DoNotOptimize(ReadRoomParams(room, params));
  });
}

void PlainReadRoom(benchmark::State& state) {
  int32_t settings[10];
  OnRoomList(state, RoomRecord{}, [&](RoomRecord& room, GSHandle params) { PlainRead(params, room, settings); });
}

void WriteRoom(benchmark::State& state) {
  OnRoomList(state, room_test::FullRoom(), [](RoomRecord& room, GSHandle params) {
    benchmark::DoNotOptimize(WriteRoomParams(room, params));
  });
}

void PlainWriteRoom(benchmark::State& state) {
  // In the order of kSettings: pen_aper gets 6, tlinea_no_misura 7, and flag_perimetro 0.
  const int32_t settings[10] = {1, 2, 3, 4, 5, 6, 7, 1, 1, 0};
  OnRoomList(state, room_test::FullRoom(), [&](RoomRecord& room, GSHandle params) { PlainWrite(params, room, settings); });
}

// Rooms placed on the plan, read one after the other by index.
void ReadPlacedRooms(benchmark::State& state) {
  const int32_t part = Session();
  GSHandle params = part > 0 ? RoomList(part) : nullptr;
  if (params == nullptr) {
    state.SkipWithError("no room part");
    return;
  }
  const int64_t rooms = state.range(0);
  std::vector<int32_t> indices;
  for (int64_t i = 0; i < rooms; ++i) {
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.libInd = part;
    // Forty rooms to a row, 6 apart both ways; the integer division must come before the cast.
    // Room 85 is in column 5 of row 2, at (30, 12).
    object.object.pos = API_Coord{static_cast<double>(i % 40) * 6.0, static_cast<double>(i / 40) * 6.0};
    API_ElementMemo memo{};
    // One list serves every room created and is freed once, after the timed loop.
    memo.params = params;
    if (HostElementCreate(&object, &memo) != NoError) {
      state.SkipWithError("a room could not be placed");
      return;
    }
    indices.push_back(object.header.index);
  }
  RoomRecord room{};
  for (auto _ : state)
    for (int32_t index : indices)
      benchmark::DoNotOptimize(ReadRoomRecordByIndex(index, room));
  // Rooms read divided by the measured time, then inverted into time per room: 50 iterations over
  // 100 rooms in 0.01 s give 500,000 rooms a second, so 0.000002 s each.
  state.counters["per_room_us"] = benchmark::Counter(static_cast<double>(rooms) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  HostLibPartParamsFree(&params);
}

// A room of the shape (0 rectangle, 1 L-shaped, 2 star-shaped with 12 nodes) in its own system.
RoomRecord Shaped(int64_t shape) {
  std::vector<API_Coord> nodes;
  if (shape == 0)
    nodes = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  else if (shape == 1)
    nodes = {{0, 0}, {4, 0}, {4, 1.5}, {1.5, 1.5}, {1.5, 3}, {0, 3}};
  else
    for (int i = 0; i < 12; ++i) {
      // Even nodes lie 2.0 and odd ones 1.2 from the centre (2, 1.5), 30 degrees apart: node 0 is
      // (4, 1.5), node 1 about (3.04, 2.1). The star spans 4 by about 3.5, so rooms placed 6 apart
      // do not overlap.
      const double r = i % 2 == 0 ? 2.0 : 1.2, t = i * 3.141592653589793 / 6;
      nodes.push_back(API_Coord{2 + r * std::cos(t), 1.5 + r * std::sin(t)});
    }
  RoomRecord room{};
  const auto n = static_cast<int32_t>(nodes.size());
  room.counts[CountNodes] = room.counts[CountSides] = n;
  for (int32_t i = 0; i < n; ++i) {
    room.nodes[i].x = nodes[i].x;
    room.nodes[i].y = nodes[i].y;
    // Sides refer to nodes counted from 1, and the last side closes the outline: four nodes give
    // 1-2, 2-3, 3-4, 4-1.
    room.sides[i].firstNode = i + 1;
    room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
  }
  return room;
}

// One pick per iteration: a click on the first side of the last room placed, every room read and searched.
void PickRoom(benchmark::State& state) {
  const int32_t part = Session();
  GSHandle params = part > 0 ? RoomList(part) : nullptr;
  if (params == nullptr) {
    state.SkipWithError("no room part");
    return;
  }
  RoomRecord room = Shaped(state.range(0));
  // Replaces the full room in the list, and must come before the placing loop, which creates every
  // room from this list.
  WriteRoomParams(room, params);
  const int64_t rooms = state.range(1);
  API_Coord last{};
  for (int64_t i = 0; i < rooms; ++i) {
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.libInd = part;
    object.object.pos = API_Coord{static_cast<double>(i % 40) * 6.0, static_cast<double>(i / 40) * 6.0};
    API_ElementMemo memo{};
    memo.params = params;
    if (HostElementCreate(&object, &memo) != NoError) {
      state.SkipWithError("a room could not be placed");
      return;
    }
    last = object.object.pos;
  }
  HostCore::SetScript(HostCore::ParseScript("zoom 0 0 40 30\n"));
  HostCore::PlayScript();
  // The middle of the first side, moved from the room's own system to the plan by adding the
  // position. With 10 rectangles the last stands at (54, 0), so the click falls on (56, 0).
  const double x = last.x + (room.nodes[0].x + room.nodes[1].x) / 2, y = last.y + (room.nodes[0].y + room.nodes[1].y) / 2;
  const std::vector<HostCore::ScriptLine> click = HostCore::ParseScript("click " + std::to_string(x) + " " + std::to_string(y) + "\n");
  int32_t found = 0;
  for (auto _ : state) {
    // The script is set again for every pick so that each iteration starts with the same click; it
    // was parsed beforehand to keep parsing out of the timing.
    HostCore::SetScript(click);
    int32_t kind = 2, index = 0;
    found = PickRoomEntity(kind, index, 32601, 1, 6);
    benchmark::DoNotOptimize(found);
  }
  // Checked after the loop, on the last pick's result, so that times of a click that missed are
  // not reported as valid.
  if (found <= 0)
    state.SkipWithError("the click found no room");
  // The whole pick is spread over the rooms, click included, so any fixed cost weighs more with 10
  // rooms than with 1,000.
  state.counters["per_room_us"] = benchmark::Counter(static_cast<double>(rooms) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  HostLibPartParamsFree(&params);
}

}  // namespace

BENCHMARK(ReadRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainReadRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainWriteRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadPlacedRooms)->ArgName("rooms")->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// Nine runs: the first argument is the shape given to Shaped, the second the number of rooms.
BENCHMARK(PickRoom)->ArgsProduct({{0, 1, 2}, {10, 100, 1000}})->ArgNames({"shape", "rooms"})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
