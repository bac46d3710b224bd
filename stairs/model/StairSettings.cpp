/*
 * Keeps the settings state of the stair commands and moves it between memory and the stair
 * object's parameters. Type settings go out through StairArrayWriter and come back through the
 * accessor, with angles converted each way. The remaining functions ask the host for the selected
 * stair, a point, a zoom or default values, and fall back to fixed defaults or an error code when
 * it fails. Handles are released here on the failing paths too, so callers free only what a
 * successful call gave them.
 */
#include "stairs/model/StairSettings.h"

#include <algorithm>
#include <cstring>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Geometry.h"
#include "common/libparts/ZR_ParamCells.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIErrors.h"
#include "host/api/APIWorkingUnits.h"
#include "host/glue/HostCalls.h"
#include "panels/shell/HostAccess.h"
#include "stairs/model/StairArrayWriter.h"
#include "stairs/shell/StairShell.h"

GSHandle StairSettingsParams = nullptr;
StairTypeSettingsData StairTypeSettings;
StairDialogStateData StairDialogState;
bool merge_flights = false;
int32_t default_arc_segments = 6;

namespace {

using HostOps::FourCC;

// Ten flights with two sides each: segment 2f + side runs from 0 to 19, the right side of flight
// 9.
constexpr int32_t kSegmentCount = 20;
constexpr double kDefaultStoryHeight = 3.0;
constexpr int32_t kDefaultArcSegments = 6;

// Frees what each memo holds before the list that carries the memos. The pointer is taken by
// reference and ends null, so a second call does nothing.
void FreeMemoList(ZR_List<API_ElementMemo>*& memos) {
  if (memos == nullptr)
    return;
  for (int32_t i = 0; i < memos->GetCount(); ++i)
    HostElementMemoFree(&(*memos)[i]);
  delete memos;
  memos = nullptr;
}

}  // namespace

StairDialogStateData::StairDialogStateData() { selected_segments.SetSize(kSegmentCount); }

void StairFreeSettings() {
  if (StairSettingsParams != nullptr)
    HostLibPartParamsFree(&StairSettingsParams);
  StairSettingsParams = nullptr;
  // The accessor may still be attached to the list just freed, so it is pointed at nothing.
  StairDialogState.StairSettingsAccessor.Attach(nullptr, false, true);
  FreeMemoList(StairDialogState.multi_selection);
  StairDialogState.selected_segments.Clear();
  StairDialogState.import_name = ZR_String();
}

// --- Type settings -----------------------------------------------------------------------------------

void StairWriteTypeSettings(ZR_ParamAccessor& accessor) {
  const StairTypeSettingsData& s = StairTypeSettings;
  // Carries the index of the array last found into the next search. A name that is not found
  // leaves it unchanged.
  int32_t hint = 0;
  StairArrayWriter lengths(accessor, "lunghezze", &hint);
  for (int32_t i = 0; i < kStairLengthCells; ++i)
    lengths.Set(i, s.lunghezze[i]);
  StairArrayWriter integers(accessor, "interi", &hint);
  integers.Set(0, s.stair_type);
  // Cells 0 and 12 have fields of their own, so the loop covers 1..11 and interi[0] stays unused.
  for (int32_t i = 1; i < kStairIntegerCells - 1; ++i)
    integers.Set(i, s.interi[i]);
  integers.Set(kStairIntegerCells - 1, s.level_by_length);
  StairArrayWriter angles(accessor, "angoli", &hint);
  // 90 degrees is stored as about 1.5708.
  for (int32_t i = 0; i < kStairAngleCells; ++i)
    angles.Set(i, s.angoli[i] * kStairDegreesToRadians);
}

// Mirrors StairWriteTypeSettings cell by cell; a change to the layout of one must be made in the
// other.
void StairReadTypeSettings(ZR_ParamAccessor& accessor) {
  StairTypeSettingsData& s = StairTypeSettings;
  for (int32_t i = 0; i < kStairLengthCells; ++i)
    s.lunghezze[i] = accessor.GetArrayDouble("lunghezze", i, -1);
  // A damaged cell (not a number, beyond 32 bits) stops at the limits rather than make the cast undefined.
  s.stair_type = ZR_ParamCells::Truncate<int32_t>(accessor.GetArrayDouble("interi", 0, -1));
  for (int32_t i = 1; i < kStairIntegerCells - 1; ++i)
    s.interi[i] = ZR_ParamCells::Truncate<int32_t>(accessor.GetArrayDouble("interi", i, -1));
  s.level_by_length = ZR_ParamCells::Truncate<int32_t>(accessor.GetArrayDouble("interi", kStairIntegerCells - 1, -1));
  for (int32_t i = 0; i < kStairAngleCells; ++i)
    s.angoli[i] = accessor.GetArrayDouble("angoli", i, -1) * kStairRadiansToDegrees;
  // StairWriteTypeSettings does not store this value, so a changed height has to be written
  // separately.
  s.stair_height = accessor.GetDouble("ZZYZX");
}

// --- The selected stair ------------------------------------------------------------------------------

GSErrCode StairReadSelected(API_Element& element, API_ElementMemo& memo, int32_t stairPartIndex, bool showMessages,
                            bool onlyOne) {
  // Emptied before the first check, so that an early failure hands back no old handles.
  memo = API_ElementMemo{};
  const auto fail = [showMessages](int32_t message, GSErrCode code) {
    if (showMessages)
      StairShowError(message, code);
    return code;
  };
  ZR_List<API_Element> selected;
  if (!ZR_ReadSelectedElements(selected, true, APIElem::Object, false, false, stairPartIndex))
    return fail(kStairMsgNoSelectionInfo, ZR_ERR_NOMEMORY);
  if (selected.GetCount() == 0)
    return fail(kStairMsgNoStairSelected, ZR_ERR_NOMEMORY);
  if (selected.GetCount() > 1 && onlyOne)
    return fail(kStairMsgOnlyOneStair, ZR_ERR_NOMEMORY);
  // Without onlyOne several stairs may be selected; the first one is read.
  element = selected[0];
  GSErrCode err = HostElementGet(&element);
  if (err == NoError)
    err = ZR_GetElementMemo(&memo, element);
  if (err != NoError) {
    // The memo may be partly filled when reading fails. It is freed and then cleared, so the
    // caller is left with no handles to freed memory.
    HostElementMemoFree(&memo);
    memo = API_ElementMemo{};
    return fail(kStairMsgNoSelectionInfo, err);
  }
  return NoError;
}

// --- Point input -------------------------------------------------------------------------------------

GSErrCode StairInputPoint(API_FeedbackProc feedback, API_GetPointType* record, int16_t listId, int32_t index) {
  if (record == nullptr)
    return APIERR_MEMFULL;
  *record = API_GetPointType{};
  const ZR_String prompt = ZR_GetLangString(listId, index);
  // The record was just zeroed and the last byte is never copied into, so a prompt that is too
  // long is cut but still ends in a zero.
  std::strncpy(record->prompt, prompt.GetText(), sizeof(record->prompt) - 1);
  return HostInterfaceRequest(FourCC("IPOI"), record, reinterpret_cast<void*>(feedback));
}

// --- Zoom --------------------------------------------------------------------------------------------

namespace {

// Starts as a box of zeros, so it must be set to a real point before the first Add; otherwise the
// origin would be counted in.
struct ZoomBox {
  API_Box box{};

  void Add(const API_Coord& p) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
};

}  // namespace

void StairZoomToObject(const API_Element& object, ZR_ParamAccessor& params) {
  const API_Coord origin = object.object.pos;
  const double angle = object.object.angle;
  const bool mirror = object.object.reflected;
  // Reads x from the given column and y from the next, then places the point as the object is.
  // Flight 2 has its left nodes at columns 8 and 9 and its right nodes at 10 and 11.
  const auto placed = [&](int32_t row, int32_t column) {
    const API_Coord local{params.GetArrayDouble("nodes", row, column), params.GetArrayDouble("nodes", row, column + 1)};
    API_Coord plan{};
    return ZR_LocalToPlan(plan, local, origin, angle, mirror, 1.0, 1.0);
  };
  // Counts come from the object: they stop at the arrays' ends, so that a damaged object cannot send
  // the walk past its cells or round a loop of a billion turns.
  int32_t flightColumns = 0, nodeRows = 0, nodeColumns = 0;
  params.GetDimensions("enne", nullptr, &flightColumns);
  params.GetDimensions("nodes", &nodeRows, &nodeColumns);
  // Each flight takes four columns, so 40 columns hold 10 flights.
  flightColumns = std::min(flightColumns, nodeColumns / 4);
  // A flight_number of 3 gives last = 2. With 0 it is -1: both loops are skipped and the box stays
  // at the first node.
  const int32_t last = std::min(ZR_ParamCells::Truncate<int32_t>(params.GetDouble("flight_number")) - 1,
                                flightColumns - 1);
  // Leaves out the last node of each flight except the final one. A count of 8 gives 7 rows
  // (0..6), or 8 rows (0..7) on the last flight; a count of 0 gives none.
  const auto rowsOf = [&](const char* counts, int32_t f) {
    const int32_t k = ZR_ParamCells::Truncate<int32_t>(params.GetArrayDouble(counts, f, -1)) + (f == last ? 1 : 0);
    return std::min(k - 1, nodeRows);  // rows 0 .. k - 2
  };

  ZoomBox zoom;
  const API_Coord first = placed(0, 0);
  zoom.box = {first.x, first.y, first.x, first.y};
  for (int32_t f = 0; f <= last; ++f)
    for (int32_t r = 0, rows = rowsOf("enne", f); r < rows; ++r)
      zoom.Add(placed(r, 4 * f));
  // The right side is walked back from the last flight. The order does not affect the box, which
  // only takes minima and maxima.
  for (int32_t f = last; f >= 0; --f)
    for (int32_t r = rowsOf("enne2", f) - 1; r >= 0; --r)
      zoom.Add(placed(r, 4 * f + 2));

  API_Box& box = zoom.box;
  // Both margins are taken before the box changes: one 10 wide and 4 high grows by 1 on the left
  // and right and by 0.8 below and above.
  const double dx = (box.xMax - box.xMin) * 0.1, dy = (box.yMax - box.yMin) * 0.2;
  box.xMin -= dx;
  box.xMax += dx;
  box.yMin -= dy;
  box.yMax += dy;
  if (HostAutomationRequest(FourCC("ZOOM"), &box, nullptr) == NoError)
    HostDatabaseRequest(FourCC("DRDB"), nullptr, nullptr);
}

// --- Saved-settings section --------------------------------------------------------------------------

bool StairPrepareSettingsSection(API_ElementMemo& memo, int32_t stairPartIndex, ZR_List<ZR_LibPartSection>& sections) {
  ZR_LibPartSection section;
  if (!ZR_FindLibPartSection(stairPartIndex, "PARD", section, nullptr))
    return false;
  // Works directly on the memo's own list, so the descriptions and the flag set below also change
  // the caller's memo.
  ZR_ParamAccessor own(memo.params, true, true);
  const int32_t count = API_AddParCount(section.data);
  for (int32_t i = 0; i < count; ++i) {
    const API_AddParType& from = reinterpret_cast<const API_AddParType*>(*section.data)[i];
    char name[API_AddParNameLen] = {};
    std::memcpy(name, from.name, sizeof(name) - 1);  // a stored name may lack its end
    // Matched by name, so the two lists may differ in order; a parameter the object lacks is
    // skipped.
    const int32_t found = own.Find(name);
    if (found >= 0)
      std::memcpy(own.RecordAt(found)->uDescname, from.uDescname, sizeof(from.uDescname));
  }
  own.SetDouble("nascosto", 1.0);  // only a numeric, single value takes it
  return ReplaceSectionData(sections, "PARD", memo.params);
}

// --- Host defaults -----------------------------------------------------------------------------------

double StairStoryHeight() {
  API_StoryInfo info{};
  if (HostEnvironmentRequest(FourCC("GSTO"), &info, nullptr) != NoError)
    return kDefaultStoryHeight;
  GSHandle data = reinterpret_cast<GSHandle>(info.data);
  // Separate flags are needed because 0.0 is a valid story level and cannot mean "not found".
  bool haveCurrent = false, haveAbove = false;
  double current = 0.0, above = 0.0;
  if (data != nullptr) {
    const int32_t n = static_cast<int32_t>(BMGetHandleSize(data) / static_cast<GSSize>(sizeof(API_StoryType)));
    const API_StoryType* stories = reinterpret_cast<const API_StoryType*>(*data);
    for (int32_t i = 0; i < n; ++i) {
      // Stories are matched by their index field, not by their place in the array, so their order
      // does not matter.
      if (stories[i].index == info.actStory) {
        current = stories[i].level;
        haveCurrent = true;
      } else if (stories[i].index == info.actStory + 1) {
        above = stories[i].level;
        haveAbove = true;
      }
    }
  }
  // Released before the checks below, so that both returns leave nothing behind.
  BMKillHandle(&data);
  // Written as a negated comparison so that a level that is not a number also gives the default.
  // Levels 3.2 and 6.0 give 2.8.
  if (!haveCurrent || !haveAbove || !(above - current > 0.0))
    return kDefaultStoryHeight;
  return above - current;
}

int32_t StairDefaultArcSegments() {
  API_ArcResolution resolution{};
  if (HostEnvironmentRequest(FourCC("GMWA"), &resolution, nullptr) != NoError)
    return kDefaultArcSegments;
  return resolution.chordsPerArc;
}
