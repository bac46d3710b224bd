/*
 * Carries a room record into its library object in the plan: creating, rewriting, measuring,
 * zooming to and copying such objects. Changes to an existing object meet in RewriteObject, which
 * turns it, optionally places its hotspots again, writes the record into the object's parameters
 * and passes both to ChangeRoomObject. Nodes stay in the room's own system, and Oriented plus the
 * object's position gives their place in the plan. The duplicate command collects its clicks
 * through the shared SurveyInput, whose outline it fills before the inputs and empties on each way
 * out after that.
 */
#include "survey/model/RoomObjects.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "common/pens/ZR_PenTable.h"
#include "common/services/SurveyServices.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanElements.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/input/RoomPickers.h"
#include "survey/input/SurveyInput.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"
#include "survey/shell/SurveyOperations.h"

namespace {

// Start of the box searches: minima begin here and maxima at its negative, so the first node
// replaces both. Without nodes the box stays inside out.
constexpr double kFar = 99999.99999999999;

namespace Msg {
constexpr int32_t HotspotDistances = 46;
constexpr int32_t HotspotMoved = 47;
}  // namespace Msg

namespace Prompt {
constexpr int32_t DuplicateRoom = 31;
constexpr int32_t CopyAnchor = 32;
constexpr int32_t CopyWord = 42;
constexpr int32_t RoomRotation = 49;
}  // namespace Prompt

int16_t Prompts() { return static_cast<int16_t>(SurveyPromptList + ZR_LanguageOffset); }
void Report(int32_t message) { ReportListMessage(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), message); }

void BeginStep() { ZR_BeginUndoCommand(Prompts(), SurveyPrompt::ExternalCommand, nullptr, false); }

// The plan's form of a point of the room's own system, without the position: mirrored, then turned.
API_Coord Oriented(double x, double y, bool mirrored, double angle) {
  // Mirroring has to come before turning: (1, 0) mirrored and turned by 90 degrees goes to (-1, 0)
  // and then (0, -1), while turned first it would end at (0, 1).
  if (mirrored)
    x = -x;
  const double c = std::cos(angle), s = std::sin(angle);
  return API_Coord{x * c - y * s, x * s + y * c};
}

// Changes the object of that record with the memo in one step, then has the host rebuild.
GSErrCode ChangeRoomObject(API_Element& element, API_ElementMemo& memo) {
  GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
  if (heads == nullptr)
    return APIERR_MEMFULL;
  std::memcpy(*heads, &element.header, sizeof(API_Elem_Head));
  API_Element mask{};
  std::memset(&mask, 0xFF, sizeof mask);
  BeginStep();
  const GSErrCode err = HostElementChangeParams(heads, 1, &element, &memo, &mask);
  ZR_EndUndoCommand();
  // The header is taken back from the handle, since UpdateRoomElementFromRecord reads the object's
  // index from it after the change.
  std::memcpy(&element.header, *heads, sizeof(API_Elem_Head));
  BMKillHandle(&heads);
  ZR_Rebuild(1);
  return err;
}

GSErrCode ReadObject(int32_t index, API_Element& element) {
  element = API_Element{};
  element.header.typeID = APIElem::Object;
  element.header.index = index;
  return HostElementGet(&element);
}

// The record in a memo of the object of that GUID, rewritten, and the object changed.
GSErrCode RewriteObject(RoomRecord& room, API_Element& element, double angleChange, int32_t recomputeHotspots) {
  // Added to the caller's own element, so two calls with the same element and 0.1 turn it by 0.2.
  element.object.angle += angleChange;
  API_ElementMemo memo{};
  GSErrCode err = HostElementMemoGet(&element.header.guid, &memo, APIMemoMask_All);
  if (err != NoError)
    return err;
  if (recomputeHotspots == 1)
    RecomputeHotspotPositions(room);
  WriteRoomParams(room, memo.params);
  err = ChangeRoomObject(element, memo);
  HostElementMemoFree(&memo);
  return err;
}

}  // namespace

// The nodes are shifted by the middle of their box and the object placed there, so the room stays
// where its nodes lay. With x from 2 to 6 the middle is 4, the nodes end up between -2 and 2, and
// the object stands at x = 4. The caller's record stays shifted.
GSErrCode CreateRoomObject(GSHandle handle) {
  RoomRecord& room = RoomInHandle(handle);
  API_Element object{};
  object.header.typeID = APIElem::Object;
  HostElementGetDefaults(&object, nullptr);
  API_ElementMemo memo{};
  double a = 0.0, b = 0.0;
  int32_t count = 0;
  if (HostLibPartGetParams(Survey.roomPartIndex, &a, &b, &count, &memo.params) != NoError)
    Survey.lastStatus = SurveyReadFailed;
  double xMin = kFar, yMin = kFar, xMax = -kFar, yMax = -kFar;
  const int32_t n = room.counts[CountNodes];
  for (int32_t i = 0; i < n && i < RoomMaxNodes; ++i) {
    xMin = std::fmin(xMin, room.nodes[i].x);
    xMax = std::fmax(xMax, room.nodes[i].x);
    yMin = std::fmin(yMin, room.nodes[i].y);
    yMax = std::fmax(yMax, room.nodes[i].y);
  }
  const API_Coord centre{(xMin + xMax) / 2.0, (yMin + yMax) / 2.0};
  for (int32_t i = 0; i < n && i < RoomMaxNodes; ++i) {
    room.nodes[i].x -= centre.x;
    room.nodes[i].y -= centre.y;
  }
  WriteRoomHandleParams(handle, memo);
  object.object.xRatio = 1.0;
  object.object.yRatio = 1.0;
  object.object.angle = 0.0;
  object.object.pos = centre;
  object.object.libInd = Survey.roomPartIndex;
  object.object.reflected = false;
  object.object.switch120 = true;
  object.object.switch121 = true;
  BeginStep();
  const GSErrCode err = HostElementCreate(&object, &memo);
  ZR_EndUndoCommand();
  HostElementMemoFree(&memo);
  return err;
}

GSErrCode UpdateRoomElement(GSHandle room, int32_t& index, double angleChange, int32_t recomputeHotspots) {
  return UpdateRoomElementFromRecord(RoomInHandle(room), index, angleChange, recomputeHotspots);
}

GSErrCode UpdateRoomElementFromRecord(RoomRecord& room, int32_t& index, double angleChange, int32_t recomputeHotspots) {
  API_Element element{};
  if (const GSErrCode err = ReadObject(index, element); err != NoError)
    return err;
  const GSErrCode err = RewriteObject(room, element, angleChange, recomputeHotspots);
  index = element.header.index;
  return err;
}

GSErrCode UpdateGivenRoomElement(RoomRecord& room, API_Element& element, double angleChange, int32_t recomputeHotspots) {
  return RewriteObject(room, element, angleChange, recomputeHotspots);
}

// Each node is oriented before it is compared, as turning a finished box would not give the right
// one: a square with corners at 1 and -1, turned by 45 degrees, reaches about 1.414 each way.
void GetRoomBoundingBox(const RoomRecord& room, API_Box& box, const API_Element& element, int32_t addPosition) {
  box = API_Box{kFar, kFar, -kFar, -kFar};
  const int32_t n = room.counts[CountNodes];
  for (int32_t i = 0; i < n && i < RoomMaxNodes; ++i) {
    API_Coord p = Oriented(room.nodes[i].x, room.nodes[i].y, element.object.reflected, element.object.angle);
    if (addPosition == 1) {
      p.x += element.object.pos.x;
      p.y += element.object.pos.y;
    }
    box.xMin = std::fmin(box.xMin, p.x);
    box.yMin = std::fmin(box.yMin, p.y);
    box.xMax = std::fmax(box.xMax, p.x);
    box.yMax = std::fmax(box.yMax, p.y);
  }
}

GSErrCode GetRoomHandleBoundingBox(GSHandle room, API_Box& box, int32_t elementIndex, int32_t addPosition) {
  API_Element element{};
  if (const GSErrCode err = ReadObject(elementIndex, element); err != NoError) {
    box = API_Box{kFar, kFar, -kFar, -kFar};
    return err;
  }
  GetRoomBoundingBox(RoomInHandle(room), box, element, addPosition);
  return NoError;
}

GSErrCode ZoomToRoomRecord(const RoomRecord& room, const API_Element& element) {
  API_Box box{};
  GetRoomBoundingBox(room, box, element, 1);
  const double w = (box.xMax - box.xMin) / 10.0, h = (box.yMax - box.yMin) / 10.0;
  API_Box zoom{box.xMin - w, box.yMin - h, box.xMax + w, box.yMax + h};
  return HostAutomationRequest(HostOps::FourCC("ZOOM"), &zoom, nullptr);
}

GSErrCode ZoomToRoom(GSHandle room, int32_t elementIndex) {
  API_Element element{};
  if (const GSErrCode err = ReadObject(elementIndex, element); err != NoError)
    return err;
  return ZoomToRoomRecord(RoomInHandle(room), element);
}

// Gets the angle at A from the half-angle formula: the squared sine of half of it is
// (s-l)(s-a)/(al), with l the base AB and s half the perimeter. For A (0, 0), B (5, 0), a 3 and b
// 4, s is 6, the value is 0.2 and the angle 53.13 degrees, so the candidates are (1.8, 2.4) and
// (1.8, -2.4).
int32_t PlaceHotspotByDistances(double a, double b, const API_Coord& A, const API_Coord& B, double g, API_Coord& out,
                                int32_t choice) {
  // The test that follows also keeps a and l above zero for the division by their product. A base
  // exactly as long as both distances together is refused, but a distance equal to the other plus
  // the base is not.
  const double l = CalcDistance(A.x, A.y, B.x, B.y);
  // No triangle: the base too long, or one distance longer than the other and the base together.
  if (l >= a + b || a > b + l || b > a + l || !(a > 0.0) || !(l > 0.0)) {
    Report(choice == 1 ? Msg::HotspotDistances : Msg::HotspotMoved);
    return 1;
  }
  const double s = (l + a + b) / 2.0;
  const double phi = std::asin(std::sqrt(std::fmax(0.0, (s - l) * (s - a) / (a * l))));
  const double theta = CalcSegmentAngle(A.x, A.y, B.x, B.y);
  const API_Coord p1{A.x + a * std::cos(theta + 2 * phi), A.y + a * std::sin(theta + 2 * phi)};
  const API_Coord p2{A.x + a * std::cos(theta - 2 * phi), A.y + a * std::sin(theta - 2 * phi)};
  // Negative for a point left of A->B, where p1 lies. In the 3-4-5 case it is -5 * 2.4 = -12, so g
  // = -1 makes the product positive and picks p1, while g = +1 picks p2.
  const double side = (A.x - B.x) * p1.y + (B.y - A.y) * p1.x + (B.x * A.y - B.y * A.x);
  out = side * g > 0 ? p1 : p2;
  return 0;
}

void RecomputeHotspotPositions(RoomRecord& room) {
  const int32_t nodes = room.counts[CountNodes];
  auto node = [&](double oneBased, API_Coord& p) {
    const auto i = static_cast<int32_t>(oneBased) - 1;
    if (i < 0 || i >= nodes || i >= RoomMaxNodes)
      return false;
    p = API_Coord{room.nodes[i].x, room.nodes[i].y};
    return true;
  };
  for (int32_t h = 0; h < room.counts[CountHotspots] && h < RoomMaxEntries; ++h) {
    RoomHotspot& spot = room.hotspots[h];
    // Two distances, one from each node. When they no longer make a triangle with the nodes, the
    // message for choice 0 appears and the hotspot keeps its old place.
    if (spot.reference == 0.0) {
      API_Coord a{}, b{}, p{};
      if (node(spot.firstNode, a) && node(spot.secondNode, b) &&
          PlaceHotspotByDistances(spot.firstDistance, spot.secondDistance, a, b, spot.sideSign, p, 0) == 0) {
        spot.x = p.x;
        spot.y = p.y;
      }
    } else if (spot.reference == 1.0) {
      // On a side, secondNode holds a 1-based side number instead of a node, and firstNode is the
      // end from which the distance runs.
      const auto s = static_cast<int32_t>(spot.secondNode) - 1;
      if (s < 0 || s >= room.counts[CountSides] || s >= RoomMaxNodes || !(room.sides[s].length > 0.0))
        continue;
      const RoomSide& side = room.sides[s];
      const double other = side.firstNode == spot.firstNode ? side.secondNode : side.firstNode;
      API_Coord p{}, q{};
      if (!node(spot.firstNode, p) || !node(other, q))
        continue;
      // The stored length must match the nodes here. A distance of 1 on a side of 4 gives t =
      // 0.25, a quarter of the way; t is not limited to 1.
      const double t = spot.firstDistance / side.length;
      spot.x = p.x + t * (q.x - p.x);
      spot.y = p.y + t * (q.y - p.y);
    }
  }
}

void RecomputeHotspotPositions(GSHandle room) { RecomputeHotspotPositions(RoomInHandle(room)); }

int32_t FindRedPen() {
  // A miss, answered as 91, has the pen table loaded and the search repeated once.
  if (ZR_FindPenByColour(1.0, 0.0, 0.0) == 91)
    ZR_LoadPenTable();
  return ZR_FindPenByColour(1.0, 0.0, 0.0);
}

// Cuts the name at the first occurrence of the word and counts on from the number one character
// after it. "Door copy 2" is cut at 5, its number read from 10, and becomes "Door copy 3"; "Door
// copy" has no number there and becomes "Door copy 1". Text after the number is dropped.
void NextCopyName(const char* name, const char* copyWord, char (&out)[RoomTextSize]) {
  const std::string old = name;
  const std::string word = copyWord;
  std::string fresh;
  const std::size_t at = word.empty() ? std::string::npos : old.find(word);
  if (at != std::string::npos) {
    const std::size_t after = at + word.size() + 1;
    const long number = after < old.size() ? std::strtol(old.c_str() + after, nullptr, 0) : 0;
    fresh = old.substr(0, at) + word + " " + std::to_string(number + 1);
  } else {
    fresh = old + " " + word + " 1";
  }
  std::strncpy(out, fresh.c_str(), RoomTextSize - 1);
  out[RoomTextSize - 1] = '\0';
}

// Command 44: the room clicked is copied to a clicked anchor and turned by a clicked direction, the
// clicked point of the room landing on the anchor, its doors renamed as copies.
void DuplicateRoom() {
  SwitchPlanArchive(SwitchToPlan, SwitchWindow);
  int32_t kind = 5, entity = 0;
  int32_t roomIndex = 0;
  // Zero asks again and a negative answer ends the command; kind is set back to 5 before each new
  // try, as the picker may have changed it.
  while ((roomIndex = PickRoomEntity(kind, entity, Prompts(), Prompt::DuplicateRoom, 6)) == 0)
    kind = 5;
  if (roomIndex < 0)
    return;
  GSHandle handle = NewRoomHandle();
  if (handle == nullptr) {
    Report(SurveyMessage::NoMemory);
    return;
  }
  API_Coord anchor = SurveyInput.firstAnchor;
  PlanPointToObject(anchor, roomIndex);
  API_Element source{};
  if (ReadRoomHandleByIndex(roomIndex, handle) != NoError || ReadObject(roomIndex, source) != NoError) {
    BMKillHandle(&handle);
    return;
  }
  RoomRecord& room = RoomInHandle(handle);
  const double alpha = source.object.angle;
  const bool mirrored = source.object.reflected;
  const int32_t n = room.counts[CountNodes];
  SurveyInput.outlineCount = 0;
  for (int32_t i = 0; i < n && i < RoomMaxNodes; ++i) {
    const int32_t j = i + 1 < n ? i + 1 : 0;
    const API_Coord from = Oriented(room.nodes[i].x - anchor.x, room.nodes[i].y - anchor.y, mirrored, alpha);
    const API_Coord to = Oriented(room.nodes[j].x - anchor.x, room.nodes[j].y - anchor.y, mirrored, alpha);
    // Beyond SurveyOutlineMax segments the last slot is overwritten, which keeps the write inside
    // the table.
    const int32_t slot = SurveyInput.outlineCount < SurveyOutlineMax ? SurveyInput.outlineCount++ : SurveyOutlineMax - 1;
    double* segment = SurveyInput.outline[slot];
    segment[0] = from.x;
    segment[1] = from.y;
    segment[2] = to.x;
    segment[3] = to.y;
  }
  API_Coord p{}, towards{};
  if (InputMovedOutline(p, Prompts(), Prompt::CopyAnchor, 6) != NoError) {
    SurveyInput.outlineCount = 0;
    BMKillHandle(&handle);
    return;
  }
  SurveyInput.firstAnchor = p;
  if (InputRotatedOutline(towards, Prompts(), Prompt::RoomRotation, 6) != NoError) {
    SurveyInput.outlineCount = 0;
    BMKillHandle(&handle);
    return;
  }
  const double theta = CalcSegmentAngle(p.x, p.y, towards.x, towards.y);

  // The copy: turned by alpha + theta, placed so that the anchor of the room's own system lands on p.
  API_Element copy = source;
  // With the anchor at (1, 0), no mirroring and a total angle of 90 degrees, the offset is (0, 1);
  // for p at (10, 10) the object goes to (10, 9), and its anchor falls on p.
  const API_Coord offset = Oriented(anchor.x, anchor.y, mirrored, alpha + theta);
  copy.object.pos = API_Coord{p.x - offset.x, p.y - offset.y};
  copy.object.angle = alpha + theta;
  copy.object.xRatio = 1.0;
  copy.object.yRatio = 1.0;
  copy.object.libInd = Survey.roomPartIndex;
  copy.object.switch120 = true;
  copy.object.switch121 = true;
  // Both were copied from the source and are cleared so that the copy takes over neither its group
  // nor its identity.
  copy.header.groupGuid = API_Guid{};
  copy.header.guid = API_Guid{};

  const ZR_String word = ZR_GetLangString(Prompts(), Prompt::CopyWord);
  // Row k + 1 of the names belongs to opening k. Only kinds 2 and -2 are renamed, and the first of
  // these without a name ends the loop.
  for (int32_t k = 0; k < RoomMaxEntries && k + 1 < RoomTextRows; ++k) {
    const double openingKind = room.openings[k].kind;
    if (openingKind != 2.0 && openingKind != -2.0)
      continue;
    char (&name)[RoomTextSize] = room.names[k + 1][0];
    name[RoomTextSize - 1] = '\0';
    if (name[0] == '\0')
      break;
    char renamed[RoomTextSize];
    NextCopyName(name, word.GetText(), renamed);
    std::memcpy(name, renamed, RoomTextSize);
  }

  API_ElementMemo memo{};
  // The source's memo carries the copy's data: the changed record is written over its parameters
  // before the new object is created from it.
  if (ZR_GetElementMemoByIndex(&memo, APIElem::Object, roomIndex) == NoError) {
    WriteRoomHandleParams(handle, memo);
    const ZR_String step = ZR_GetLangString(Prompts(), SurveyPrompt::ExternalCommand);
    // Remembered so that only a step opened here is closed here.
    const bool opened = HostUndoOpen(step.GetText()) == NoError;
    Survey.lastStatus = HostElementCreate(&copy, &memo);
    if (opened)
      HostUndoClose();
  }
  HostElementMemoFree(&memo);
  SurveyInput.outlineCount = 0;
  BMKillHandle(&handle);
}
