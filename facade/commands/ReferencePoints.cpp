/*
 * Places, edits and reads back the library objects that carry the straightening's point pairs. The
 * objects' own parameters are the store: placing writes them, editing reads the element with its
 * memo afresh, changes it through an accessor and hands it back to the host, and the readers turn
 * the same parameters into plan and real points. Numbers typed by the user pass through the shared
 * FacadeDialogs record, filled before a dialog runs and read once it is confirmed. The rubber-band
 * callbacks receive only the cursor, so their origins are file-level variables that must be set
 * before the input starts. The commands look up their part first, since its index both places
 * objects and filters the selection.
 */
#include "facade/commands/ReferencePoints.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "common/text/ZR_List.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_String.h"
#include "facade/FacadeMessages.h"
#include "facade/commands/FacadeDialogs.h"
#include "facade/commands/PicturePipeline.h"
#include "common/services/FreeFormServices.h"
#include "host/glue/HostCalls.h"
#include "common/services/SurveyServices.h"

namespace {

// Messages of the reference-point and alignment commands.
enum : int32_t {
  // Shown after message 40, which FindFacadeLibPart has already given for the same missing part.
  kMsgPointPartMissing = 2,
  kMsgObjectDefaults = 3,
  kMsgPartParameters = 4,
  kMsgPointNotCreated = 5,
  kMsgPointInput = 6,
  kMsgNotDeleted = 7,
  kMsgNotModified = 9,
  kMsgObjectUnreadable = 16,
  kMsgSelectFourPoints = 28,
  // Kept for the host's APIERR_BADPOINT while an alignment is drawn; other input failures there
  // give message 6, and a cancel gives none.
  kMsgBadPoint = 29,
  kMsgLineNotCreated = 30,
  kMsgAlignmentPartMissing = 31,
  kMsgAlignmentNotCreated = 32,
  kMsgSelectOneAlignment = 33,
  kMsgLibraryNotLoaded = 40,
};

// Straight-line distance in plan co-ordinates, compared strictly: a click 0.06 and 0.07 off a node
// is about 0.092 away and catches it, one 0.08 and 0.08 off is about 0.113 away and misses.
constexpr double kNodePickDistance = 0.1;
constexpr double kZoomMargin = 0.15;

// An element and its whole memo, freed with the reader.
struct ElementWithMemo {
  // Both records start zeroed because Read and the destructor hand the memo to the host for
  // freeing even when nothing was loaded yet.
  API_Element element{};
  API_ElementMemo memo{};
  ElementWithMemo() = default;
  // A copy would hold the same memo handles, and both destructors would then free them.
  ElementWithMemo(const ElementWithMemo&) = delete;
  ElementWithMemo& operator=(const ElementWithMemo&) = delete;
  ~ElementWithMemo() { HostElementMemoFree(&memo); }
  // May be called again on the same reader: the earlier memo is freed first, so it does not leak.
  // An accessor made on the old parameters must not be used after that.
  GSErrCode Read(const API_Elem_Head& head) {
    HostElementMemoFree(&memo);
    element = API_Element{};
    element.header.typeID = head.typeID;
    element.header.guid = head.guid;
    // The guid identifies the element when there is one; the index counts only for a head whose
    // guid is null.
    element.header.index = head.guid == APINULLGuid ? head.index : 0;
    if (GSErrCode err = HostElementGet(&element); err != NoError)
      return err;
    return ZR_GetElementMemo(&memo, element);
  }
};

// The rubber bands' origins: the alignment line's start and end, or the node being moved.
API_Coord3D RubberOrigin{};
// Used by the triangulation band alone. The commands overwrite the origins before each input that
// draws from them, so no value has to survive from one command to the next.
API_Coord3D RubberSecondOrigin{};

void DrawRubberLine(const API_Coord3D& from, const API_Coord3D& to) {
  API_RubberLineInfo line{};
  line.c1 = from;
  line.c2 = to;
  HostInterfaceRequest(HostOps::FourCC("DRLI"), &line, nullptr);
}

int32_t DrawNodeRubberBand(const API_Coord3D* cursor) {
  // Without a cursor position there is nothing to draw to, so the call is passed over.
  if (cursor != nullptr)
    DrawRubberLine(RubberOrigin, *cursor);
  return 0;
}

// Shows the two sides of the coming triangle, from both ends of the alignment line to the cursor.
int32_t DrawTriangulationRubberBand(const API_Coord3D* cursor) {
  if (cursor != nullptr) {
    DrawRubberLine(RubberOrigin, *cursor);
    DrawRubberLine(RubberSecondOrigin, *cursor);
  }
  return 0;
}

// Placing one object of the add-on's parts: the host's object defaults pointed at the part with its own
// default parameters, set by `set`, at the position; message 3 or 4 when those cannot be read, the
// create message when the host refuses the object.
GSErrCode PlaceFacadeObject(int32_t part, const API_Coord& position, const std::function<void(ZR_ParamAccessor&)>& set,
                            int32_t createMessage, API_Elem_Head& placed) {
  // Cleared before anything can fail, so a caller never finds an earlier object's head after an
  // error.
  placed = API_Elem_Head{};
  API_Element element{};
  if (GSErrCode err = FacadeElementDefaults(element, APIElem::Object); err != NoError)
    return err;
  double a = 0, b = 0;
  int32_t count = 0;
  OwnedMemo owned;
  API_ElementMemo& memo = owned.memo;
  // The parameter handle lands in the owned memo, so every return below gives it back.
  if (GSErrCode err = HostLibPartGetParams(part, &a, &b, &count, &memo.params); err != NoError) {
    FacadeShowMessage(kMsgPartParameters);
    return err;
  }
  element.object.libInd = part;
  element.object.pos = position;
  // The part's own default sizes a and b become the object's size.
  element.object.xRatio = a;
  element.object.yRatio = b;
  element.object.angle = 0;
  element.object.switch120 = true;
  std::memset(element.object.idText, 0, sizeof element.object.idText);
  std::strcpy(element.object.idText, kFacadeObjectId);
  // The accessor works on the memo's parameters, so `set` has to run before the element is created
  // from that memo.
  ZR_ParamAccessor accessor(memo.params, false, true);
  set(accessor);
  GSErrCode err = HostElementCreate(&element, &memo);
  if (err != NoError) {
    FacadeShowMessage(createMessage);
    return err;
  }
  placed = element.header;
  return NoError;
}

// The real co-ordinates start at 0 and stay so until FacadeSetRealCoordinates writes them; only
// the letter tells the four points apart on the plan.
GSErrCode PlaceReferencePoint(int32_t part, const API_Coord3D& point, const char* letter, API_Elem_Head& placed) {
  return PlaceFacadeObject(part, {point.x, point.y}, [letter](ZR_ParamAccessor& p) {
    p.SetDouble("x_coor", 0);
    p.SetDouble("y_coor", 0);
    p.SetString("point_info", letter);
  }, kMsgPointNotCreated, placed);
}

// The object sits at the line's start, but the four nodes are stored as plain plan co-ordinates,
// not as offsets from that position. MoveAlignmentNode and ReadAlignmentObject rely on this when
// they use the values directly.
GSErrCode PlaceAlignmentObject(int32_t part, const API_Coord3D points[4], int16_t kind, API_Elem_Head& placed) {
  return PlaceFacadeObject(part, {points[0].x, points[0].y}, [&](ZR_ParamAccessor& p) {
    static const char* const names[4][2] = {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}, {"x4", "y4"}};
    for (int i = 0; i < 4; ++i) {
      p.SetDouble(names[i][0], points[i].x);
      p.SetDouble(names[i][1], points[i].y);
    }
    for (const char* length : {"L1", "L2", "L3", "L4", "L5"})
      p.SetDouble(length, 0);
    // Kind 0 is written as "hor" and anything else as "ver"; ReadAlignmentObject turns the text
    // back into 0 or 1, so the two must change together.
    p.SetString("type", kind == 0 ? "hor" : "ver");
  }, kMsgAlignmentNotCreated, placed);
}

GSErrCode CreateTemporaryLine(const API_Coord3D& begin, const API_Coord3D& end, API_Elem_Head& placed) {
  placed = API_Elem_Head{};
  API_Element element{};
  if (GSErrCode err = FacadeElementDefaults(element, APIElem::Line); err != NoError)
    return err;
  element.line.begC = {begin.x, begin.y};
  element.line.endC = {end.x, end.y};
  if (GSErrCode err = HostElementCreate(&element, nullptr); err != NoError) {
    FacadeShowMessage(kMsgLineNotCreated);
    return err;
  }
  placed = element.header;
  return NoError;
}

// Deletes what a broken-off command placed; message 7 for each element that stays.
void DeleteAll(const ZR_List<API_Elem_Head>& placed) {
  // A refused deletion does not stop the loop; the remaining elements are still tried.
  for (int32_t i = 0; i < placed.GetCount(); ++i)
    if (ZR_DeleteElement(placed[i]) != NoError)
      FacadeShowMessage(kMsgNotDeleted);
}

// The plan zooms to the points' box enlarged on each side by 0.15 of its width and height; true when
// the host zoomed, and then the plan is redrawn.
bool ZoomToPoints(const API_Coord3D* points, int32_t count) {
  // The box starts at the first point, so at least one point is required.
  API_Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int32_t i = 1; i < count; ++i) {
    box.xMin = std::min(box.xMin, points[i].x);
    box.xMax = std::max(box.xMax, points[i].x);
    box.yMin = std::min(box.yMin, points[i].y);
    box.yMax = std::max(box.yMax, points[i].y);
  }
  // Both margins are taken before the box is changed, so the two sides grow equally: x from 2 to
  // 12 gives dx = 1.5 and a box from 0.5 to 13.5.
  const double dx = (box.xMax - box.xMin) * kZoomMargin, dy = (box.yMax - box.yMin) * kZoomMargin;
  box.xMin -= dx;
  box.xMax += dx;
  box.yMin -= dy;
  box.yMax += dy;
  if (HostAutomationRequest(HostOps::FourCC("ZOOM"), &box, nullptr) != NoError)
    return false;
  HostDatabaseRequest(HostOps::FourCC("DRDB"), nullptr, nullptr);
  return true;
}

bool ReadSelectedObjects(ZR_List<API_Element>& out, int32_t part) {
  out.Clear();
  return ZR_ReadSelectedElements(out, true, APIElem::Object, false, false, part);
}

// The lengths dialog on one alignment object; the object's head follows its changes.
void EditAlignmentLengths(API_Elem_Head& object) {
  ElementWithMemo read;
  if (read.Read(object) != NoError) {
    FacadeShowMessage(kMsgObjectUnreadable);
    return;
  }
  ZR_ParamAccessor params(read.memo.params, false, true);
  static const char* const names[5] = {"L1", "L2", "L3", "L4", "L5"};
  for (int i = 0; i < 5; ++i)
    FacadeDialogs.lengths[i] = params.GetDouble(names[i]);
  // Nothing has been written to the parameters yet, so cancelling leaves the object as it was.
  if (!RunAlignmentLengthsDialog())
    return;
  for (int i = 0; i < 5; ++i)
    params.SetDouble(names[i], FacadeDialogs.lengths[i]);
  if (ZR_ChangeElementMemo(&read.element, &read.memo) != NoError) {
    FacadeShowMessage(kMsgNotModified);
    return;
  }
  object = read.element.header;
}

// Takes two clicks: the first picks one of the four stored nodes, the second gives its new place.
// Only that node's two parameters change; the object's position and its lengths stay.
void MoveAlignmentNode(API_Elem_Head& object) {
  ElementWithMemo read;
  if (read.Read(object) != NoError) {
    FacadeShowMessage(kMsgObjectUnreadable);
    return;
  }
  ZR_ParamAccessor params(read.memo.params, false, true);
  static const char* const names[4][2] = {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}, {"x4", "y4"}};
  API_Coord3D pick{};
  if (InputPlanPoint(0, nullptr, pick) != NoError)
    return;
  int node = -1;
  // The search stops at the first node within reach, so where two lie close together the lower
  // number wins, not the nearer one.
  for (int i = 0; i < 4 && node < 0; ++i) {
    const double x = params.GetDouble(names[i][0]), y = params.GetDouble(names[i][1]);
    if (std::hypot(x - pick.x, y - pick.y) < kNodePickDistance) {
      node = i;
      // The band starts at the stored node rather than at the click, which may be up to the pick
      // distance away.
      RubberOrigin = {x, y, 0};
    }
  }
  // A click that meets no node ends the move without a message.
  if (node < 0)
    return;
  API_Coord3D target{};
  if (InputPlanPoint(0, DrawNodeRubberBand, target) != NoError)
    return;
  params.SetDouble(names[node][0], target.x);
  params.SetDouble(names[node][1], target.y);
  if (ZR_ChangeElementMemo(&read.element, &read.memo) != NoError) {
    FacadeShowMessage(kMsgNotModified);
    return;
  }
  object = read.element.header;
}

}  // namespace

GSErrCode FacadeElementDefaults(API_Element& element, int32_t type) {
  API_ElementMemo memo{};
  element = API_Element{};
  element.header.typeID = type;
  // The memo is there only to receive what the host hands out with the defaults; it is freed
  // whatever the answer, and callers get the element alone.
  GSErrCode err = HostElementGetDefaults(&element, &memo);
  HostElementMemoFree(&memo);
  if (err != NoError)
    FacadeShowMessage(kMsgObjectDefaults);
  return err;
}

GSErrCode InputPlanPoint(int32_t prompt, API_FeedbackProc feedback, API_Coord3D& point) {
  ZR_String text("");
  if (prompt > 0)
    text = ZR_GetLangString(static_cast<int16_t>(kFacadePromptList + ZR_LanguageOffset), prompt);
  // The input call needs a place for what was hit under the click; only the point is passed on.
  API_Neig neig{};
  return ZR_GetPoint(&point, &neig, text.GetText(), nullptr, nullptr, nullptr, nullptr, 0, feedback, nullptr, false);
}

int32_t FindFacadeLibPart(const char* name, int32_t& index) {
  index = ZR_FindLibPartLoadingLibrary(name, kFacadeLibraryFolder, API_LibType_Object);
  if (index < 0) {
    FacadeShowMessage(kMsgLibraryNotLoaded);
    return -1;
  }
  return 0;
}

// Both parts are looked up even when the first is missing, so the user learns of both in one go.
int32_t FindReferenceLibParts(int32_t& pointPart, int32_t& alignmentPart) {
  const bool point = FindFacadeLibPart(kPointPartName, pointPart) == 0;
  if (!point)
    FacadeShowMessage(kMsgPointPartMissing);
  const bool alignment = FindFacadeLibPart(kAlignmentPartName, alignmentPart) == 0;
  if (!alignment)
    FacadeShowMessage(kMsgAlignmentPartMissing);
  if (point && alignment)
    return 0;
  return !point && !alignment ? 34 : !point ? 2 : 31;
}

// Counting goes on past four although the arrays are full, so that the caller can tell a wrong
// number: five readable points give count 5 with the first four stored. Objects that cannot be
// read are skipped and not counted.
bool GatherReferencePoints(int32_t& count, API_Coord plan[4], API_Coord real[4], int32_t pointPart) {
  count = 0;
  ZR_List<API_Element> selected;
  if (!ReadSelectedObjects(selected, pointPart))
    return false;
  for (int32_t i = 0; i < selected.GetCount(); ++i) {
    ElementWithMemo read;
    if (read.Read(selected[i].header) != NoError)
      continue;
    ZR_ParamAccessor params(read.memo.params, false, true);
    if (count < 4) {
      plan[count] = read.element.object.pos;
      real[count] = {params.GetDouble("x_coor"), params.GetDouble("y_coor")};
    }
    ++count;
  }
  return true;
}

bool ReadAlignmentObject(const API_Element& element, AlignmentObject& object) {
  ElementWithMemo read;
  if (read.Read(element.header) != NoError || read.memo.params == nullptr)
    return false;
  ZR_ParamAccessor p(read.memo.params, false, true);
  object.start = {p.GetDouble("x1"), p.GetDouble("y1")};
  object.end = {p.GetDouble("x2"), p.GetDouble("y2")};
  object.first = {p.GetDouble("x3"), p.GetDouble("y3")};
  object.second = {p.GetDouble("x4"), p.GetDouble("y4")};
  static const char* const names[5] = {"L1", "L2", "L3", "L4", "L5"};
  for (int i = 0; i < 5; ++i)
    object.lengths[i] = p.GetDouble(names[i]);
  // The comparison ignores case, and any text other than "ver" counts as horizontal.
  object.kind = ZR_String::EqualNoCase(p.GetString("type").GetText(), "ver") ? 1 : 0;
  return true;
}

int32_t AlignmentToPointPairs(API_Coord plan[4], API_Coord real[4], int32_t alignmentPart) {
  ZR_List<API_Element> selected;
  if (!ReadSelectedObjects(selected, alignmentPart) || selected.GetCount() == 0)
    return -1;
  AlignmentObject object{};
  if (!ReadAlignmentObject(selected[0], object))
    return -1;
  // The object's own kind replaces whatever the kind dialog last left in the shared record.
  FacadeDialogs.alignmentKind = object.kind;
  return AlignmentPointPairs(object, plan, real);
}

bool FacadeDefineKnownPoints(API_Elem_Head points[4]) {
  int32_t part = 0;
  if (FindFacadeLibPart(kPointPartName, part) != 0)
    return false;
  static const char* const letters[4] = {"A", "B", "C", "D"};
  ZR_List<API_Elem_Head> placed;
  API_Coord3D clicked[4] = {};
  for (int n = 0; n < 4; ++n) {
    GSErrCode err = InputPlanPoint(n + 1, nullptr, clicked[n]);
    // A failed placing has shown its own message, so only a failed input is reported here, and a
    // cancel stays silent.
    if (err == NoError)
      err = PlaceReferencePoint(part, clicked[n], letters[n], points[n]);
    else if (err != APIERR_CANCEL)
      FacadeShowMessage(kMsgPointInput);
    if (err != NoError) {
      // All four or none: breaking off at the third click removes A and B again.
      DeleteAll(placed);
      return false;
    }
    placed.Insert(points[n], -1);
    if (n == 0)
      HostAutomationRequest(HostOps::FourCC("RBLD"), nullptr, nullptr);
    else
      ZR_Rebuild(0);
  }
  // The zoom decides the answer: if the host refuses it, the four points stay in the plan but
  // false is returned.
  return ZoomToPoints(clicked, 4);
}

// In mode 0 `points` must hold four heads; in any other mode it is not touched and the selection
// is used instead.
void FacadeSetRealCoordinates(const API_Elem_Head* points, int32_t mode) {
  int32_t part = 0;
  if (FindFacadeLibPart(kPointPartName, part) != 0)
    return;
  API_Elem_Head heads[4] = {};
  if (mode == 0) {
    std::copy(points, points + 4, heads);
  } else {
    ZR_List<API_Element> selected;
    if (!ReadSelectedObjects(selected, part) || selected.GetCount() != 4) {
      FacadeShowMessage(kMsgSelectFourPoints);
      return;
    }
    for (int i = 0; i < 4; ++i)
      heads[i] = selected[i].header;
  }
  for (int i = 0; i < 4; ++i) {
    ElementWithMemo read;
    if (read.Read(heads[i]) != NoError)
      return;
    ZR_ParamAccessor params(read.memo.params, false, true);
    // Point i takes the slots 2i and 2i + 1, so the third point, i = 2, fills 4 and 5. The writing
    // loop below relies on the same layout.
    FacadeDialogs.realCoordinates[2 * i] = params.GetDouble("x_coor");
    FacadeDialogs.realCoordinates[2 * i + 1] = params.GetDouble("y_coor");
  }
  if (!RunRealCoordinatesDialog())
    return;
  // Each object is read again for writing, as the readers of the first pass are gone. They are
  // changed one by one: a failure at the third leaves the first two with their new values.
  for (int i = 0; i < 4; ++i) {
    ElementWithMemo read;
    GSErrCode err = read.Read(heads[i]);
    if (err == NoError) {
      ZR_ParamAccessor params(read.memo.params, false, true);
      // Only a plain number is written: a part whose parameter became a text or an array keeps it.
      for (int k = 0; k < 2; ++k) {
        const char* name = k == 0 ? "x_coor" : "y_coor";
        if (!params.IsString(name) && !params.IsArray(name))
          params.SetDouble(name, FacadeDialogs.realCoordinates[2 * i + k]);
      }
      err = ZR_ChangeElementMemo(&read.element, &read.memo);
    }
    if (err != NoError) {
      FacadeShowMessage(kMsgNotModified);
      return;
    }
  }
}

// Draws five temporary lines as a guide, the alignment line and two sides for each triangulation
// point, then places one object holding the four nodes. The lines are removed on every way out
// after the first input has begun.
void FacadeDefineAlignment() {
  int32_t part = 0;
  if (FindFacadeLibPart(kAlignmentPartName, part) != 0)
    return;
  if (!RunAlignmentKindDialog())
    return;
  ZR_List<API_Elem_Head> lines;
  API_Coord3D nodes[4] = {};  // start, end, C, D
  // Also called with NoError when a line could not be created: CreateTemporaryLine has then shown
  // its message, and only the clean-up is left.
  auto fail = [&](GSErrCode err) {
    if (err == APIERR_BADPOINT)
      FacadeShowMessage(kMsgBadPoint);
    else if (err != APIERR_CANCEL && err != NoError)
      FacadeShowMessage(kMsgPointInput);
    DeleteAll(lines);
  };
  auto line = [&](const API_Coord3D& a, const API_Coord3D& b) {
    API_Elem_Head head{};
    if (CreateTemporaryLine(a, b, head) != NoError)
      return false;
    // Only lines that really exist are listed, so DeleteAll is never given an empty head.
    lines.Insert(head, -1);
    return true;
  };
  // The alignment line: its start, then its end with the host's line input from the start.
  GSErrCode err = InputPlanPoint(5, nullptr, nodes[0]);
  if (err == NoError) {
    ZR_String prompt = ZR_GetLangString(static_cast<int16_t>(kFacadePromptList + ZR_LanguageOffset), 6);
    API_GetLineType record;
    ZR_FillLineInput(&record, nodes[0], prompt.GetText(), nullptr, 1, nullptr, nullptr, 0);
    // The input state must hold the start before the request, because the line input runs with
    // ZR_DrawRubberLine as its callback.
    ZR_TheInputState.startPoint = nodes[0];
    ZR_TheInputState.feedback = nullptr;
    err = HostInterfaceRequest(HostOps::FourCC("ILIN"), &record, reinterpret_cast<void*>(&ZR_DrawRubberLine));
    if (err == NoError)
      nodes[1] = record.pos;
  }
  if (err != NoError)
    return fail(err);
  if (!line(nodes[0], nodes[1]))
    return fail(NoError);
  HostAutomationRequest(HostOps::FourCC("RBLD"), nullptr, nullptr);
  // Set only now, when both ends are known, and needed by the two triangulation inputs that
  // follow.
  RubberOrigin = nodes[0];
  RubberSecondOrigin = nodes[1];
  // The two triangulation points, each joined to both ends of the line.
  for (int n = 2; n < 4; ++n) {
    err = InputPlanPoint(n == 2 ? 7 : 8, DrawTriangulationRubberBand, nodes[n]);
    if (err != NoError)
      return fail(err);
    // The second side is not attempted when the first fails; a first side already drawn is in the
    // list and goes with the rest.
    const bool drawn = n == 2 ? line(nodes[0], nodes[2]) && line(nodes[1], nodes[2])
                              : line(nodes[1], nodes[3]) && line(nodes[0], nodes[3]);
    if (!drawn)
      return fail(NoError);
    ZR_Rebuild(0);
  }
  API_Elem_Head object{};
  // The lengths are asked only when the object was placed and the plan zoomed; otherwise they
  // remain 0 until the alignment is modified.
  if (PlaceAlignmentObject(part, nodes, FacadeDialogs.alignmentKind, object) == NoError && ZoomToPoints(nodes, 4))
    EditAlignmentLengths(object);
  DeleteAll(lines);
}

void FacadeModifyAlignment() {
  int32_t part = 0;
  if (FindFacadeLibPart(kAlignmentPartName, part) != 0) {
    FacadeShowMessage(kMsgAlignmentPartMissing);
    return;
  }
  ZR_List<API_Element> selected;
  if (!ReadSelectedObjects(selected, part) || selected.GetCount() != 1) {
    FacadeShowMessage(kMsgSelectOneAlignment);
    return;
  }
  // This head is carried through the loop and updated by both edits, so each round works on the
  // object as the last one left it.
  API_Elem_Head object = selected[0].header;
  // The dialog returns after each edit until the user leaves it with 0; choice 1 edits the
  // lengths, any other moves a node.
  for (;;) {
    const int32_t choice = RunModifyAlignmentDialog();
    if (choice == 0)
      return;
    if (choice == 1)
      EditAlignmentLengths(object);
    else
      MoveAlignmentNode(object);
    // Runs after every round, also when the edit was cancelled or failed.
    HostAutomationRequest(HostOps::FourCC("RBLD"), nullptr, nullptr);
  }
}
