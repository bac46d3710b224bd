/*
 * Geometric tests and host look-ups that the room tools build on. A clicked selection item is
 * resolved to its element in the floor plan database, and that element's memo then yields the
 * polygon edge nearest the click. The outline checks compare a new point with the lines already
 * drawn, reading them again by guid and reporting a message at the first hit. Results come back
 * through reference arguments or return values, while creating a layer and zooming also write
 * Survey.lastStatus.
 */
#include "survey/model/SharedOperations.h"

#include <cmath>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Attributes.h"
#include "common/elements/ZR_Elements.h"
#include "common/services/SurveyServices.h"
#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanElements.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/input/RoomPickers.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomObjects.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"

namespace {

// Start value for two searches: the nearest edge and the box around all rooms. An edge at this
// distance or farther from the click is not chosen.
constexpr double kFar = 99999.99999999999;
constexpr double kTiny = 0.00001;

namespace Msg {
constexpr int32_t SelfCrossing = 3;
constexpr int32_t IntermediatePoint = 25;
}  // namespace Msg

void Report(int32_t message) { ReportListMessage(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), message); }

bool ReadLine(const API_Guid& guid, API_Element& line) {
  line = API_Element{};
  line.header.typeID = APIElem::Line;
  line.header.guid = guid;
  return HostElementGet(&line) == NoError;
}

}  // namespace

bool IsFootInsideSegment(double x1, double y1, double x2, double y2, double px, double py, bool tolerant) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double squared = dx * dx + dy * dy;
  // Written as a negated comparison so that a NaN length is refused together with a zero one,
  // before the division below.
  if (!(squared > 0.0))
    return false;
  // For the segment (0,0)-(4,0) and P (1,3), u is 4/16 = 0.25, the foot is (1,0) and t is 0.25, so
  // the test holds. For P (4,3) t is 1, which passes only when tolerant.
  const double u = ((px - x1) * dx + (py - y1) * dy) / squared;
  const double fx = x1 + u * dx, fy = y1 + u * dy;
  const double t = std::fabs(x1 - x2) > kTiny ? (fx - x1) / (x2 - x1) : (fy - y1) / (y2 - y1);
  // The tolerance applies to the parameter, not to a length: on a segment 10 long it reaches
  // 0.0001 past each end.
  return tolerant ? (t > -kTiny && t < 1.0 + kTiny) : (t > 0.0 && t < 1.0);
}

void OrientRoomCounterclockwise(RoomRecord& room) {
  // A count outside 1..RoomMaxNodes leaves the room untouched, which keeps the loops within the
  // node array.
  const int32_t n = room.counts[CountNodes];
  if (n <= 0 || n > RoomMaxNodes)
    return;
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const RoomNode& a = room.nodes[i];
    const RoomNode& b = room.nodes[i + 1 < n ? i + 1 : 0];
    // Sums the signed trapezoids under the edges, negative for a counterclockwise outline. The
    // square (0,0), (1,0), (1,1), (0,1) gives 0 + 0 - 1 + 0 = -1 and stays as it is; the opposite
    // order gives +1 and is reversed.
    s += (b.x - a.x) * (a.y + b.y) / 2.0;
  }
  if (s < 0.0)
    return;
  // Only the coordinates change places; whatever else a node holds stays at its index. With an odd
  // count the middle node keeps its position.
  for (int32_t i = 0; i < n / 2; ++i) {
    RoomNode& a = room.nodes[i];
    RoomNode& b = room.nodes[n - 1 - i];
    std::swap(a.x, b.x);
    std::swap(a.y, b.y);
  }
}

void OrientRoomCounterclockwise(GSHandle room) { OrientRoomCounterclockwise(RoomInHandle(room)); }

int16_t GetOrCreateLayer(const char* name) {
  int16_t index = 0;
  // A layer that is found leaves Survey.lastStatus as it was, so that status tells about this call
  // only when the layer had to be created.
  if (ZR_FindAttributeByName(name, API_LayerID, &index) == NoError)
    return index;
  Survey.lastStatus = ZR_CreateLayer(name, 0, 1, &index, nullptr);
  return index;
}

void FindClickedPolygonEdge(const API_GetPointType& click, API_Coord& edgeStart, API_Coord& edgeEnd) {
  API_Element element{};
  API_ElementMemo memo{};
  if (GetNeigElement(click.neig, element, &memo) != NoError) {
    HostElementMemoFree(&memo);
    return;
  }
  if (memo.coords != nullptr && memo.pends != nullptr) {
    const API_Coord* points = *memo.coords;
    const int32_t* ends = *memo.pends;
    const auto pointCount = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / sizeof(API_Coord));
    const auto contourCount = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / sizeof(int32_t));
    double best = kFar;
    // Points count from 1 and each entry of pends is the last index of a contour. With pends {0,
    // 5} the entry 0 gives no edge and the entry 5 gives the edges 1-2 to 4-5. Moving first past
    // last keeps two contours from being joined by a false edge.
    int32_t first = 1;
    for (int32_t c = 0; c < contourCount; ++c) {
      const int32_t last = ends[c];
      for (int32_t k = first; k < last && k + 1 < pointCount; ++k) {
        const API_Coord& a = points[k];
        const API_Coord& b = points[k + 1];
        // The strict test drops an edge whose foot falls on a corner, so a click beyond a convex
        // corner may match no edge and leave both outputs as the caller set them.
        if (!IsFootInsideSegment(a.x, a.y, b.x, b.y, click.pos.x, click.pos.y, false))
          continue;
        const double d = CalcPointLineDistance(click.pos.x, click.pos.y, a.x, a.y, b.x, b.y);
        if (d < best) {
          best = d;
          edgeStart = a;
          edgeEnd = b;
        }
      }
      first = last + 1;
    }
  }
  HostElementMemoFree(&memo);
}

bool CrossesDrawnOutline(const API_Coord& point, const API_Guid* lines, int32_t count) {
  const API_Coord& from = SurveyInput.firstAnchor;
  const double segment[4] = {from.x, from.y, point.x, point.y};
  for (int32_t i = 0; i < count; ++i) {
    API_Element line{};
    if (!ReadLine(lines[i], line))
      continue;
    const double drawn[4] = {line.line.begC.x, line.line.begC.y, line.line.endC.x, line.line.endC.y};
    API_Coord at{};
    const int32_t meeting = IntersectSegments(segment, drawn, at);
    // Other results of IntersectSegments, whatever they are, let the point pass. A line that can't
    // be read is skipped rather than counted as a crossing.
    if (meeting == SegmentsCross || meeting == SegmentsOverlap) {
      Report(Msg::SelfCrossing);
      return true;
    }
  }
  return false;
}

bool IsAtDrawnLineEnd(const API_Coord& point, const API_Guid* lines, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    API_Element line{};
    if (!ReadLine(lines[i], line))
      continue;
    // Only endC is compared, each axis on its own. A point on the start of the first line
    // therefore passes, unless some line also ends there.
    if (std::fabs(point.x - line.line.endC.x) < kTiny && std::fabs(point.y - line.line.endC.y) < kTiny) {
      Report(Msg::IntermediatePoint);
      return true;
    }
  }
  return false;
}

void ZoomToAllRooms() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  GSHandle handle = NewRoomHandle();
  if (handle == nullptr) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  // The box starts inside out, so the first valid room box replaces all four limits through fmin
  // and fmax.
  API_Box all{kFar, kFar, -kFar, -kFar};
  bool any = false;
  int32_t indices[1000];
  const int32_t found = CollectRoomIndices(indices, 1000);
  for (int32_t r = 0; r < found; ++r) {
    if (ReadRoomHandleByIndex(indices[r], handle) != NoError)
      continue;
    API_Box box{};
    if (GetRoomHandleBoundingBox(handle, box, indices[r], 1) != NoError || box.xMin > box.xMax)
      continue;
    all.xMin = std::fmin(all.xMin, box.xMin);
    all.yMin = std::fmin(all.yMin, box.yMin);
    all.xMax = std::fmax(all.xMax, box.xMax);
    all.yMax = std::fmax(all.yMax, box.yMax);
    any = true;
  }
  // Without a room there is nothing to show: the view stays as it is.
  if (any) {
    // Rooms spanning 0..10 by 0..5 give margins of 1 and 0.5, so the zoom box is -1..11 by
    // -0.5..5.5.
    const double w = (all.xMax - all.xMin) / 10.0, h = (all.yMax - all.yMin) / 10.0;
    API_Box zoom{all.xMin - w, all.yMin - h, all.xMax + w, all.yMax + h};
    Survey.lastStatus = HostAutomationRequest(HostOps::FourCC("ZOOM"), &zoom, nullptr);
  }
  BMKillHandle(&handle);
}

GSErrCode GetNeigElement(const API_Neig& item, API_Element& element, API_ElementMemo* memo) {
  API_WindowInfo window{};
  if (GSErrCode err = HostDatabaseRequest(HostOps::FourCC("GWIN"), &window, nullptr); err != NoError)
    return err;
  API_DatabaseInfo before{};
  const bool drawing = window.typeID == APIWind::Section || window.typeID == APIWind::Elevation ||
                       window.typeID == APIWind::InteriorElevation;
  if (drawing) {
    API_Elem_Head head{};
    API_Neig neig = item;
    const GSErrCode typeErr = HostUtilityRequest(HostOps::FourCC("NTOE"), &neig, &head);
    API_Element section{};
    if (typeErr == NoError) {
      // The section element is read before the switch to the floor plan, while the drawing's
      // database is still current. Its parentGuid and parentType then name the element to read in
      // the plan.
      if (GSErrCode err = ZR_GetElementByTypeGuid(&section, head.typeID, item.guid); err != NoError)
        return err;
    }
    if (typeErr != NoError || head.typeID != APIElem::SectionElement)
      return SurveyReadFailed;
    if (GSErrCode err = HostDatabaseRequest(HostOps::FourCC("GDAT"), &before, nullptr); err != NoError)
      return err;
    if (GSErrCode err = ZR_SetCurrentDatabaseKind(APIWind::FloorPlan); err != NoError)
      return err;
    if (GSErrCode err = ZR_GetElementByGuid(&element, section.sectElem.parentGuid, section.sectElem.parentType);
        err != NoError) {
      // From here on the floor plan is current, so a failed read has to bring the former database
      // back before returning.
      HostDatabaseRequest(HostOps::FourCC("CDAT"), &before, nullptr);
      return err;
    }
  } else {
    if (GSErrCode err = HostDatabaseRequest(HostOps::FourCC("GDAT"), &before, nullptr); err != NoError)
      return err;
    if (GSErrCode err = ZR_SetCurrentDatabaseKind(APIWind::FloorPlan); err != NoError)
      return err;
    if (GSErrCode err = ZR_GetElementByTypeGuid(&element, NeigTypeToElemType(item.neigID), item.guid); err != NoError) {
      HostDatabaseRequest(HostOps::FourCC("CDAT"), &before, nullptr);
      return err;
    }
  }
  GSErrCode memoErr = NoError;
  if (memo != nullptr)
    memoErr = ZR_GetElementMemo(memo, element);
  const GSErrCode restored = HostDatabaseRequest(HostOps::FourCC("CDAT"), &before, nullptr);
  return memoErr != NoError ? memoErr : restored;
}
