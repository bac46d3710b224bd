/*
 * Moves a room record to and from the named parameters of its library object, and renews the
 * language parameter of placed rooms. Writing first recomputes lengths and angles from the nodes,
 * then goes through the numbers, the display settings and the texts; reading takes these groups in
 * the same order. Both directions share the field lists, which fix the order of the cells, and the
 * global RoomDisplay, which holds settings that are not in the record. Select makes a parameter
 * the accessor's current one and the cell helpers work on that one, so it has to come first.
 */
#include "survey/model/RoomParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/libparts/ZR_ParamCells.h"
#include "common/services/SurveyServices.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanElements.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/model/RoomTransforms.h"

namespace {

// --- The record's tables as parameter cells -----------------------------------------------------------

constexpr double RoomNode::*kNodeFields[] = {&RoomNode::x,        &RoomNode::y,      &RoomNode::status,
                                             &RoomNode::reserved, &RoomNode::placed, &RoomNode::faceVertex};
// The order of the pointers is the order of the cells in the stored array, so moving one would
// misread objects already saved. With six fields, cell 8 is entry 1, field 2: the length of the
// second side.
constexpr double RoomSide::*kSideFields[] = {&RoomSide::firstNode, &RoomSide::secondNode, &RoomSide::length,
                                             &RoomSide::measured,  &RoomSide::reserved5,  &RoomSide::reserved6};
constexpr double RoomDiagonal::*kDiagonalFields[] = {&RoomDiagonal::firstNode, &RoomDiagonal::secondNode,
                                                     &RoomDiagonal::length,    &RoomDiagonal::kind,
                                                     &RoomDiagonal::previousNode, &RoomDiagonal::cornerNode};
constexpr double RoomHotspot::*kHotspotFields[] = {
    &RoomHotspot::x,           &RoomHotspot::y,           &RoomHotspot::reference,
    &RoomHotspot::firstNode,   &RoomHotspot::secondNode,  &RoomHotspot::provisional,
    &RoomHotspot::firstDistance, &RoomHotspot::secondDistance, &RoomHotspot::sideSign};
constexpr double RoomOpening::*kOpeningFields[] = {
    &RoomOpening::side,   &RoomOpening::referenceNode, &RoomOpening::distance,
    &RoomOpening::width,  &RoomOpening::height,        &RoomOpening::sill,
    &RoomOpening::thickness, &RoomOpening::kind,       &RoomOpening::swing};

// One table: its parameter, its entries and how a cell maps to an entry's field.
template <typename Entry, std::size_t Fields>
struct Table {
  const char* name;
  Entry* entries;
  int32_t capacity;
  double Entry::*const (&fields)[Fields];

  int32_t Cells() const { return capacity * static_cast<int32_t>(Fields); }
  double& Cell(int32_t c) const { return entries[c / Fields].*fields[c % Fields]; }
};

// The caps of the six counts, in their order.
constexpr int32_t kCountCaps[6] = {RoomMaxNodes, RoomMaxNodes, RoomMaxNodes, RoomMaxEntries, RoomMaxEntries, RoomMaxEntries};

// The ten display settings in their order; the diagonal flag is stored as "flag_dimension", which the
// room part carries and the readers read, so that the flag comes back as it was written.
struct Setting {
  // Of the two member pointers one is set and the other null, which tells whether the setting is a
  // 32-bit or a 16-bit field.
  const char* name;
  int32_t RoomDisplaySettings::*wide;
  int16_t RoomDisplaySettings::*narrow;
};
const Setting kSettings[] = {
    {"pen_lati_mis", &RoomDisplaySettings::measuredSidePen, nullptr},
    {"pen_lati_no_mis", &RoomDisplaySettings::unmeasuredSidePen, nullptr},
    {"pen_dia_pri", &RoomDisplaySettings::primaryDiagonalPen, nullptr},
    {"pen_dia_sec", &RoomDisplaySettings::secondaryDiagonalPen, nullptr},
    {"pen_dia_lim", &RoomDisplaySettings::limitDiagonalPen, nullptr},
    {"pen_aper", &RoomDisplaySettings::openingPen, nullptr},
    {"tlinea_no_misura", &RoomDisplaySettings::unmeasuredSideLineType, nullptr},
    {"flag_dimension", nullptr, &RoomDisplaySettings::showDiagonals},
    {"flag_marker", nullptr, &RoomDisplaySettings::showMarkers},
    {"flag_perimetro", nullptr, &RoomDisplaySettings::showPerimeter},
};
// The older name of the diagonal flag, written too where a part has it.
constexpr const char* kOlderDiagonalFlag = "flag_diagonali";

// Stored numbers come from files others made: anything not finite or beyond the integer's range
// becomes 0 or the nearest end instead of an undefined conversion.
template <typename Int>
Int Truncated(double value) {
  // NaN fails both comparisons further down and so needs its own test. The limits are compared
  // before the cast: 70000 for a 16-bit setting gives 32767, and -3.7 gives -3.
  if (std::isnan(value))
    return 0;
  if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

// A stored index (0-based) within [0, size); false for anything else.
bool IndexWithin(double stored, int32_t size, int32_t& index) {
  // The negated range refuses NaN as well, and comes before the cast. With size 10, 2.9 gives 2,
  // while -0.5 and 10 are refused.
  if (!(stored >= 0.0 && stored < static_cast<double>(size)))
    return false;
  index = static_cast<int32_t>(stored);
  return true;
}

void ShowParameterMessage() {
  ReportListMessage(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), SurveyMessage::ObjectParameters);
}

// The parameter of that name made the accessor's current one; false when the list lacks it.
bool Select(ZR_ParamAccessor& params, const char* name) {
  // After a miss the accessor has no valid current parameter, so callers go on only when this
  // answers true.
  params.current = params.Find(name);
  return params.current >= 0;
}

// The numeric cells of the current parameter, found once for a whole table: its cells and how many it
// holds (no more than its dimensions say); null for a text or a parameter without dimensions.
double* NumberCells(ZR_ParamAccessor& params, int32_t& held) {
  // Stays 0 whenever null is returned, so that loops running up to held never touch the null
  // pointer.
  held = 0;
  API_AddParType* record = params.RecordAt(params.current);
  if (record == nullptr || record->typeID == API_ParT_CString || !API_AddParIsArray(*record) ||
      record->value.array == nullptr)
    return nullptr;
  // Multiplied in 64 bits, since two large dimensions would overflow 32. The smaller of the
  // declared and the actual count is used, so an array shorter than its dimensions is not overrun.
  const int64_t declared = static_cast<int64_t>(record->dim1) * static_cast<int64_t>(record->dim2);
  held = static_cast<int32_t>(std::min<int64_t>(ZR_ParamCells::NumberCount(record->value.array), declared));
  return ZR_ParamCells::Numbers(record->value.array);
}

bool IsPlainNumber(ZR_ParamAccessor& params) {
  const API_AddParType* record = params.RecordAt(params.current);
  return record != nullptr && record->typeID != API_ParT_CString && !API_AddParIsArray(*record);
}

// --- Writing ---------------------------------------------------------------------------------------------

void RecomputeLengthsForWriting(RoomRecord& room) {
  // Side i is taken to run from node i to the next, the last one closing back to node 0, whatever
  // node numbers the side itself stores.
  const int32_t n = std::clamp(room.counts[CountNodes], 0, RoomMaxNodes);
  for (int32_t i = 0; i < n; ++i) {
    const RoomNode& from = room.nodes[i];
    const RoomNode& to = room.nodes[i + 1 < n ? i + 1 : 0];
    room.sides[i].length = CalcDistance(from.x, from.y, to.x, to.y);
    room.sideAngles[i] = CalcSegmentAngle(from.x, from.y, to.x, to.y);
  }
  // Has to follow the sides, because an entry of kind -3 is computed from their new lengths: sides
  // of 3 and 4 give 5. Kinds 2 and -2 keep the length they have; the others get the distance
  // between their nodes, whose numbers are stored 1-based.
  const int32_t entries = std::clamp(room.counts[CountDiagonals], 0, RoomMaxNodes);
  for (int32_t j = 0; j < entries; ++j) {
    RoomDiagonal& entry = room.diagonals[j];
    if (entry.kind == 2.0 || entry.kind == -2.0)
      continue;
    int32_t a = 0, b = 0;
    if (entry.kind == -3.0) {
      // A right angle whose chord is not a diagonal: the hypotenuse of its two sides.
      if (IndexWithin(entry.previousNode, RoomMaxNodes, a) && IndexWithin(entry.cornerNode, RoomMaxNodes, b))
        entry.length = std::sqrt(room.sides[a].length * room.sides[a].length + room.sides[b].length * room.sides[b].length);
      continue;
    }
    if (IndexWithin(entry.firstNode - 1.0, RoomMaxNodes, a) && IndexWithin(entry.secondNode - 1.0, RoomMaxNodes, b))
      entry.length = CalcDistance(room.nodes[a].x, room.nodes[a].y, room.nodes[b].x, room.nodes[b].y);
  }
}

// Answers false only for a missing parameter; one that is no number array takes nothing and still
// counts as done. With 20 cells held and six fields, three whole entries fill 18 cells, and the
// last two are filled singly.
template <typename Entry, std::size_t Fields>
bool WriteTable(ZR_ParamAccessor& params, const Table<Entry, Fields>& table) {
  if (!Select(params, table.name))
    return false;
  int32_t held = 0;
  double* cells = NumberCells(params, held);
  // A shorter array of the part: the cells beyond it are not written.
  const int32_t whole = std::min(held, table.Cells()) / static_cast<int32_t>(Fields);
  for (int32_t e = 0; e < whole; ++e)
    for (std::size_t f = 0; f < Fields; ++f)
      cells[e * static_cast<int32_t>(Fields) + static_cast<int32_t>(f)] = table.entries[e].*table.fields[f];
  for (int32_t c = whole * static_cast<int32_t>(Fields); c < std::min(held, table.Cells()); ++c)
    cells[c] = table.Cell(c);
  return true;
}

// Stops at the first missing parameter, and what was written before it stays in the list. Side
// angles are radians in the record but degrees in the parameter.
bool WriteNumbers(ZR_ParamAccessor& params, RoomRecord& room) {
  if (!Select(params, "enne"))
    return false;
  int32_t held = 0;
  double* cells = NumberCells(params, held);
  for (int32_t c = 0; c < std::min(held, 6); ++c)
    cells[c] = static_cast<double>(room.counts[c]);
  if (!WriteTable(params, Table<RoomNode, 6>{"nodi", room.nodes, RoomMaxNodes, kNodeFields}) ||
      !WriteTable(params, Table<RoomSide, 6>{"lati", room.sides, RoomMaxNodes, kSideFields}))
    return false;
  if (!Select(params, "angoli_lati"))
    return false;
  cells = NumberCells(params, held);
  for (int32_t c = 0; c < std::min(held, RoomMaxNodes); ++c)
    cells[c] = room.sideAngles[c] * RoomDegreesPerRadian;
  if (!WriteTable(params, Table<RoomDiagonal, 6>{"diagonali", room.diagonals, RoomMaxNodes, kDiagonalFields}) ||
      !WriteTable(params, Table<RoomHotspot, 9>{"hotspots", room.hotspots, RoomMaxEntries, kHotspotFields}) ||
      !WriteTable(params, Table<RoomOpening, 9>{"fori", room.openings, RoomMaxEntries, kOpeningFields}) ||
      !Select(params, "varie"))
    return false;
  // Nine values to a row: cell 20 is filled from misc[2].values[2].
  cells = NumberCells(params, held);
  for (int32_t c = 0; c < std::min(held, RoomMaxEntries * 9); ++c)
    cells[c] = room.misc[c / 9].values[c % 9];
  return true;
}

// The values come from the global RoomDisplay, not from the record. A setting that the part lacks,
// or holds as a text or an array, is passed over and does not make the write fail.
void WriteSettings(ZR_ParamAccessor& params) {
  for (const Setting& setting : kSettings) {
    const double value = setting.wide != nullptr ? static_cast<double>(RoomDisplay.*setting.wide)
                                                 : static_cast<double>(RoomDisplay.*setting.narrow);
    if (Select(params, setting.name) && IsPlainNumber(params))
      params.SetDouble(nullptr, value);
    if (setting.narrow == &RoomDisplaySettings::showDiagonals && Select(params, kOlderDiagonalFlag) && IsPlainNumber(params))
      params.SetDouble(nullptr, value);
  }
}

// The cells of the current text array, each found once: where each held cell starts and how long it is,
// no more than the dimensions declare. False for a parameter that is no text array.
struct TextCells {
  // The texts lie one after another in a single block, each with its own length, so a cell's place
  // cannot be calculated; one walk through the block notes where each starts. The positions hold
  // only until the block is replaced.
  API_AddParType* record = nullptr;
  std::vector<std::size_t> starts, lengths;

  bool Take(ZR_ParamAccessor& params) {
    record = params.RecordAt(params.current);
    if (record == nullptr || record->typeID != API_ParT_CString || !API_AddParIsArray(*record))
      return false;
    const int64_t declared = static_cast<int64_t>(record->dim1) * static_cast<int64_t>(record->dim2);
    ZR_ParamCells::TextCellWalk walk(record->value.array);
    std::size_t start = 0, length = 0;
    while (static_cast<int64_t>(starts.size()) < declared && walk.Next(start, length)) {
      starts.push_back(start);
      lengths.push_back(length);
    }
    return true;
  }
  // The linear cell of (row, column), column -1 taking the row as the linear index; -1 when not held.
  int64_t Cell(int32_t row, int32_t column) const {
    // Rows follow one another: with dim2 of 2, row 3, column 1 is cell 7. The column is checked
    // against dim2 because a larger one would slip into the next row.
    int64_t cell = row;
    if (column >= 0) {
      if (row >= record->dim1 || column >= record->dim2)
        return -1;
      cell = static_cast<int64_t>(row) * record->dim2 + column;
    }
    return cell < static_cast<int64_t>(starts.size()) ? cell : -1;
  }
};

// Writes the texts of the given cells into the current text array in one go; the cells it does not hold
// keep theirs. `columns` 1 addresses the cells by their linear index. True when the last of the given
// cells was written.
template <typename TextAt>
bool WriteTextArray(ZR_ParamAccessor& params, int32_t rows, int32_t columns, TextAt textAt) {
  // New texts may differ in length from the old, so the whole block is built anew: cells within
  // the given rows and columns take the record's text, the others are copied over. In a names
  // array three columns wide, cell 5 is row 1, column 2, which lies outside the two given columns
  // and keeps its text.
  TextCells cells;
  if (!cells.Take(params))
    return false;
  const char16_t* units = ZR_ParamCells::Units(cells.record->value.array);
  const int32_t width = columns == 1 ? 1 : cells.record->dim2;
  std::u16string joined;
  joined.reserve(ZR_ParamCells::UnitCount(cells.record->value.array) + 256);
  for (std::size_t c = 0; c < cells.starts.size(); ++c) {
    const int64_t row = static_cast<int64_t>(c) / width;
    const int64_t column = static_cast<int64_t>(c) % width;
    if (row < rows && column < columns) {
      const char* text = textAt(static_cast<int32_t>(row), static_cast<int32_t>(column));
      // The limit stops at the end of the record's field even when the text in it has no
      // terminator.
      for (std::size_t i = 0; i < static_cast<std::size_t>(RoomTextSize) - 1 && text[i] != '\0'; ++i)
        joined.push_back(API_CharToUniChar(text[i]));
    } else {
      joined.append(units + cells.starts[c], cells.lengths[c]);
    }
    joined.push_back(u'\0');
  }
  GSHandle replaced = BMAllocateHandle(static_cast<GSSize>(joined.size() * sizeof(char16_t)), 0, 0);
  if (replaced == nullptr)
    return false;
  if (!joined.empty())
    std::memcpy(*replaced, joined.data(), joined.size() * sizeof(char16_t));
  // The old block goes only now that the new one exists and the kept texts have been copied from
  // it; a failed allocation leaves the parameter as it was.
  BMKillHandle(&cells.record->value.array);
  cells.record->value.array = replaced;
  // An array too small for the last given cell still gets the texts it has room for, but the
  // answer is false.
  return cells.Cell(rows - 1, columns == 1 ? -1 : columns - 1) >= 0;
}

bool WriteTexts(ZR_ParamAccessor& params, const RoomRecord& room) {
  if (!Select(params, "name") ||
      !WriteTextArray(params, RoomTextRows, 2, [&](int32_t row, int32_t column) { return room.names[row][column]; }))
    return false;
  return Select(params, "note") &&
         WriteTextArray(params, RoomTextRows, 1, [&](int32_t row, int32_t) { return room.notes[row]; });
}

// --- Reading ---------------------------------------------------------------------------------------------

template <typename Entry, std::size_t Fields>
bool ReadTable(ZR_ParamAccessor& params, const Table<Entry, Fields>& table) {
  if (!Select(params, table.name))
    return false;
  int32_t held = 0;
  const double* cells = NumberCells(params, held);
  const int32_t whole = std::min(held, table.Cells()) / static_cast<int32_t>(Fields);
  for (int32_t e = 0; e < whole; ++e)
    for (std::size_t f = 0; f < Fields; ++f)
      table.entries[e].*table.fields[f] = cells[e * static_cast<int32_t>(Fields) + static_cast<int32_t>(f)];
  // Cells the parameter does not hold become 0, so nothing of a room read earlier into the same
  // record remains. With 20 cells held and six fields, this loop starts at 18, takes cells 18 and
  // 19 and clears the rest.
  for (int32_t c = whole * static_cast<int32_t>(Fields); c < table.Cells(); ++c)
    table.Cell(c) = c < held ? cells[c] : 0.0;
  return true;
}

// The counts, refused (the record's left as it was) unless each is a finite number within its table.
bool ReadCounts(ZR_ParamAccessor& params, RoomRecord& room) {
  if (!Select(params, "enne"))
    return false;
  int32_t held = 0;
  const double* cells = NumberCells(params, held);
  int32_t counts[6];
  for (int32_t c = 0; c < 6; ++c) {
    // The fraction is cut before the test, so 4.7 counts as 4 and -0.5 as 0, while NaN fails it. A
    // missing cell counts as 0. The values wait in a local array, so that one bad count leaves all
    // six in the record unchanged.
    const double stored = std::trunc(c < held ? cells[c] : 0.0);
    if (!(stored >= 0.0 && stored <= static_cast<double>(kCountCaps[c])))
      return false;
    counts[c] = static_cast<int32_t>(stored);
  }
  std::memcpy(room.counts, counts, sizeof counts);
  return true;
}

// The counts come first, so refused counts leave the record untouched; a parameter missing later
// on leaves it partly filled.
bool ReadNumbers(ZR_ParamAccessor& params, RoomRecord& room) {
  if (!ReadCounts(params, room) ||
      !ReadTable(params, Table<RoomNode, 6>{"nodi", room.nodes, RoomMaxNodes, kNodeFields}) ||
      !ReadTable(params, Table<RoomSide, 6>{"lati", room.sides, RoomMaxNodes, kSideFields}))
    return false;
  if (!Select(params, "angoli_lati"))
    return false;
  int32_t held = 0;
  const double* cells = NumberCells(params, held);
  for (int32_t c = 0; c < RoomMaxNodes; ++c)
    room.sideAngles[c] = (c < held ? cells[c] : 0.0) / RoomDegreesPerRadian;
  if (!ReadTable(params, Table<RoomDiagonal, 6>{"diagonali", room.diagonals, RoomMaxNodes, kDiagonalFields}) ||
      !ReadTable(params, Table<RoomHotspot, 9>{"hotspots", room.hotspots, RoomMaxEntries, kHotspotFields}) ||
      !ReadTable(params, Table<RoomOpening, 9>{"fori", room.openings, RoomMaxEntries, kOpeningFields}) ||
      !Select(params, "varie"))
    return false;
  cells = NumberCells(params, held);
  for (int32_t c = 0; c < RoomMaxEntries * 9; ++c)
    room.misc[c / 9].values[c % 9] = c < held ? cells[c] : 0.0;
  return true;
}

// Every setting must be there; a text or an array gives 0.
bool ReadSettings(ZR_ParamAccessor& params, RoomDisplaySettings& settings) {
  // Values go straight into the caller's settings: those before a missing one have already changed
  // when the answer is false.
  for (const Setting& setting : kSettings) {
    if (!Select(params, setting.name))
      return false;
    const double value = IsPlainNumber(params) ? params.RecordAt(params.current)->value.real : 0.0;
    if (setting.wide != nullptr)
      settings.*setting.wide = Truncated<int32_t>(value);
    else
      settings.*setting.narrow = Truncated<int16_t>(value);
  }
  return true;
}

// A cell that is missing reads as the empty text; a longer text keeps its first 255 bytes.
template <typename FieldAt>
void ReadTextArray(ZR_ParamAccessor& params, int32_t rows, int32_t columns, FieldAt fieldAt) {
  // A parameter that is no text array is not an error: each field is emptied before the lookup,
  // and then stays empty.
  TextCells cells;
  const bool texts = cells.Take(params);
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < columns; ++column) {
      char* field = fieldAt(row, column);
      field[0] = '\0';
      const int64_t cell = texts ? cells.Cell(row, columns == 1 ? -1 : column) : -1;
      if (cell >= 0)
        ZR_ParamCells::CopyTextUnits(ZR_ParamCells::Units(cells.record->value.array) + cells.starts[static_cast<std::size_t>(cell)],
                                     cells.lengths[static_cast<std::size_t>(cell)], field);
    }
}

bool ReadTexts(ZR_ParamAccessor& params, RoomRecord& room) {
  if (!Select(params, "name"))
    return false;
  ReadTextArray(params, RoomTextRows, 2, [&](int32_t row, int32_t column) { return room.names[row][column]; });
  if (!Select(params, "note"))
    return false;
  ReadTextArray(params, RoomTextRows, 1, [&](int32_t row, int32_t) { return room.notes[row]; });
  return true;
}

}  // namespace

// Changes the record as well as the list, since lengths and side angles are renewed in it first.
// After a failure the list keeps whatever was written up to that point.
GSErrCode WriteRoomParams(RoomRecord& record, GSHandle params) {
  RecomputeLengthsForWriting(record);
  ZR_ParamAccessor accessor(params, true, true);
  if (!WriteNumbers(accessor, record)) {
    ShowParameterMessage();
    return SurveyReadFailed;
  }
  WriteSettings(accessor);
  if (!WriteTexts(accessor, record)) {
    ShowParameterMessage();
    return SurveyReadFailed;
  }
  // Optional: a part without this parameter still counts as written.
  if (Select(accessor, "language") && IsPlainNumber(accessor))
    accessor.SetDouble(nullptr, static_cast<double>(SurveyLanguageNumber()));
  return NoError;
}

GSErrCode WriteRoomHandleParams(GSHandle room, API_ElementMemo& memo) {
  return WriteRoomParams(RoomInHandle(room), memo.params);
}

// Besides the record, this overwrites the global RoomDisplay with the object's settings. Unless
// they are set anew in between, the next write puts these into its object, even when that is
// another room.
GSErrCode ReadRoomParams(RoomRecord& record, GSHandle params) {
  ZR_ParamAccessor accessor(params, true, true);
  if (!ReadNumbers(accessor, record) || !ReadSettings(accessor, RoomDisplay) || !ReadTexts(accessor, record)) {
    ShowParameterMessage();
    return SurveyReadFailed;
  }
  return NoError;
}

GSErrCode ReadRoomParamsToHandle(GSHandle room, const API_ElementMemo& memo) {
  return ReadRoomParams(RoomInHandle(room), memo.params);
}

// The memo is freed on both paths, and a host error comes back as SurveyReadFailed, without the
// host's own code.
GSErrCode ReadRoomRecordFromElement(const API_Element& element, RoomRecord& record) {
  API_ElementMemo memo{};
  if (HostElementMemoGet(&element.header.guid, &memo, APIMemoMask_All) != NoError) {
    HostElementMemoFree(&memo);
    return SurveyReadFailed;
  }
  const GSErrCode result = ReadRoomParams(record, memo.params);
  HostElementMemoFree(&memo);
  return result;
}

GSErrCode ReadRoomHandleFromElement(const API_Element& element, GSHandle room) {
  return ReadRoomRecordFromElement(element, RoomInHandle(room));
}

GSErrCode ReadRoomRecordByIndex(int32_t index, RoomRecord& record) {
  API_ElementMemo memo{};
  if (ZR_GetElementMemoByIndex(&memo, APIElem::Object, index) != NoError) {
    HostElementMemoFree(&memo);
    return SurveyReadFailed;
  }
  const GSErrCode result = ReadRoomParams(record, memo.params);
  HostElementMemoFree(&memo);
  return result;
}

GSErrCode ReadRoomHandleByIndex(int32_t index, GSHandle room) { return ReadRoomRecordByIndex(index, RoomInHandle(room)); }

// Takes the settings from the library part itself, not from a placed object. Unlike in
// ReadSettings, a missing one becomes 0 and the rest are still read.
void ReadRoomDisplayDefaults() {
  GSHandle params = nullptr;
  // The index is tested first, so without a room part no lookup is tried and the settings return
  // to their initial values.
  if (Survey.roomPartIndex <= 0 || !ZR_GetLibPartParams(Survey.roomPartIndex, &params, nullptr, nullptr, nullptr)) {
    RoomDisplay = RoomDisplaySettings{};
    Survey.lastStatus = SurveyReadFailed;
    return;
  }
  ZR_ParamAccessor accessor(params, true, true);
  for (const Setting& setting : kSettings) {
    const double value = Select(accessor, setting.name) && IsPlainNumber(accessor)
                             ? accessor.RecordAt(accessor.current)->value.real
                             : 0.0;
    if (setting.wide != nullptr)
      RoomDisplay.*setting.wide = Truncated<int32_t>(value);
    else
      RoomDisplay.*setting.narrow = Truncated<int16_t>(value);
  }
  HostLibPartParamsFree(&params);
}

// Goes through the objects of the plan and then of the archive, and sets the language parameter in
// those made from the room part. An object that cannot be read is skipped without notice; the
// answer covers only reading the current database at the start and restoring it at the end.
GSErrCode UpdateRoomLanguage() {
  API_DatabaseInfo before{};
  if (GSErrCode err = HostDatabaseRequest(HostOps::FourCC("GDAT"), &before, nullptr); err != NoError)
    return err;
  // One step spans both databases, and it is closed at the end only if it was opened here.
  const bool opened = HostUndoOpen("") == NoError;
  for (int32_t target : {SwitchToPlan, SwitchToArchive}) {
    SwitchPlanArchive(target, SwitchDatabase);
    // Without an archive window (none prepared yet) the plan stays current: it is not gone through twice.
    API_DatabaseInfo current{};
    const int32_t wanted = target == SwitchToPlan ? APIWind::FloorPlan : APIWind::Section;
    if (HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr) != NoError || current.typeID != wanted)
      continue;
    int32_t slots = 0;
    if (HostElementGetCount(APIElem::Object, &slots) != NoError)
      continue;
    for (int32_t index = 1; index <= slots; ++index) {
      bool passes = false;
      if (HostElementFilter(APIElem::Object, index, 0, 0, &passes) != NoError || !passes)
        continue;
      RoomElementAccess access;
      if (access.ReadElement(APIElem::Object, index, true) != NoError || access.element.object.libInd != Survey.roomPartIndex)
        continue;
      ZR_ParamAccessor params(access.memo.params, true, true);
      // A negative answer means that the parameter was not set, and the object is then not written
      // back.
      if (params.SetDouble("language", static_cast<double>(SurveyLanguageNumber())) < 0)
        continue;
      access.WriteParams();
    }
  }
  if (opened)
    HostUndoClose();
  // The loop has switched databases, so the one that was current at the start is made current
  // again.
  return HostDatabaseRequest(HostOps::FourCC("CDAT"), &before, nullptr);
}
