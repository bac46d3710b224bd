// Interactive input in the plan, answered by the scripted user: "IPOI" (a point), "ILIN" (the end of a
// line), "IPOL" (a polygon), the element filter ("INFI", "SNFI"), the rubber-band feedback ("DRLI", "DRAR") and
// "INCA", and the redraw ("RDRW"). A `click x y [z]` line answers with that point and the selection item of what lies there; a
// `cancel` line answers APIERR_CANCEL, a `badpoint` line APIERR_BADPOINT. `palette <id> ...` lines before the answer are steps in an open
// palette while the input waits; an add-on that asks "INCA" from one cancels the input. `cursor x y [z]` lines before the answer are
// moves of the cursor while the input waits: each is handed to the input's rubber-band callback. The callbacks get the clicked
// points as cursor positions too.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/elements/HiddenElements.h"
#include "host/core/HostCore.h"
#include "host/core/project/ProjectReader.h"
#include "host/core/script/Script.h"
#include "host/core/plan/Views.h"
#include "host/gsroot/MemoryManager.h"
#include "host/parts/PartTable.h"

namespace HostCore {

namespace {

constexpr double kPickTolerance = 0.01;

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

std::string PointText(const API_Coord3D& c) { return Num(c.x) + " " + Num(c.y) + " " + Num(c.z); }

std::string PromptOf(const char* prompt) {
  return std::string(prompt, strnlen(prompt, 255));
}

bool Accepts(const API_NeigFilter* filter, int32_t kind) {
  if (filter == nullptr || kind < 0 || kind > 255)
    return true;
  return (filter->bits[kind / 32] >> (kind % 32)) & 1u;
}

bool Near(const API_Coord& a, double x, double y) {
  return std::abs(a.x - x) <= kPickTolerance && std::abs(a.y - y) <= kPickTolerance;
}

// The edge of a fill that passes within the tolerance of the point, named by the memo's index of its
// first vertex (our rule for the sub-element of a fill's edge); an arc edge counts along its arc.
bool FillEdgeAt(const StoredElement& fill, double x, double y, int32_t& edge) {
  const StoredMemo& memo = fill.memo;
  for (std::size_t c = 1; c < memo.pends.size(); ++c) {
    const int32_t first = memo.pends[c - 1] + 1, last = memo.pends[c];
    for (int32_t i = first; i < last && static_cast<std::size_t>(i + 1) < memo.coords.size(); ++i) {
      const API_Coord& p = memo.coords[static_cast<std::size_t>(i)];
      const API_Coord& q = memo.coords[static_cast<std::size_t>(i + 1)];
      const double chord = std::hypot(q.x - p.x, q.y - p.y);
      if (chord == 0.0)
        continue;
      double angle = 0.0;
      for (const API_PolyArc& a : memo.parcs)
        if (a.begIndex == i && a.endIndex == i + 1)
          angle = a.arcAngle;
      bool on = false;
      if (angle == 0.0) {
        const double t = std::clamp(((x - p.x) * (q.x - p.x) + (y - p.y) * (q.y - p.y)) / (chord * chord), 0.0, 1.0);
        on = std::hypot(p.x + t * (q.x - p.x) - x, p.y + t * (q.y - p.y) - y) <= kPickTolerance;
      } else {
        // The centre lies on the chord's perpendicular bisector, on the left for a positive turn.
        const double k = 1.0 / std::tan(angle / 2.0);
        const double cx = ((p.x + q.x) - (q.y - p.y) * k) / 2.0;
        const double cy = ((q.x - p.x) * k + (p.y + q.y)) / 2.0;
        const double radius = std::hypot(p.x - cx, p.y - cy);
        double turn = std::atan2(y - cy, x - cx) - std::atan2(p.y - cy, p.x - cx);
        if (angle > 0.0)
          turn = std::fmod(turn + 4.0 * M_PI, 2.0 * M_PI);
        else
          turn = -std::fmod(-turn + 4.0 * M_PI, 2.0 * M_PI);
        on = std::fabs(std::hypot(x - cx, y - cy) - radius) <= kPickTolerance && std::fabs(turn) <= std::fabs(angle);
      }
      if (on) {
        edge = i;
        return true;
      }
    }
  }
  return false;
}

// What lies under a click: a hotspot, a placed element's origin, a line's end, a covering's panel or a
// fill's edge, in that order.
API_Neig PickAt(double x, double y, const API_NeigFilter* filter) {
  ElementDatabase& db = ElementDatabase::Instance();
  API_Neig best{};
  int rank = 4;
  for (const SlotRef& ref : db.LiveElements(db.Current())) {
    const API_Element& r = db.Find(ref)->record;
    if (ElementHiddenFromView(r.header.guid))
      continue;
    int here = 4;
    int32_t inIndex = 1;
    switch (r.header.typeID) {
      case APIElem::Hotspot: if (Near(r.hotspot.pos, x, y)) here = 1; break;
      case APIElem::Window: case APIElem::Door: case APIElem::Object: case APIElem::Lamp: {
        // The part's own hotspots (its row's hotspotAt, e.g. obstacle nodes offered while they are
        // picked), its origin, then its sub-element under the point (subElementAt, e.g. a covering's
        // panel by its display number: its drawn shape in plan.svg holds the point).
        const StoredElement& e = *db.Find(ref);
        const PartEntry* part = FindPartEntry(e);
        int32_t number = 0;
        if (part != nullptr && part->hotspotAt != nullptr && part->hotspotAt(e, {x, y}, kPickTolerance, number)) {
          here = 1;
          inIndex = number;
        } else if (Near(r.object.pos, x, y)) {
          here = 2;
        } else if (part != nullptr && part->subElementAt != nullptr && part->subElementAt(e, {x, y}, number)) {
          here = 3;
          inIndex = number;
        }
        break;
      }
      case APIElem::Line:
        if (Near(r.line.begC, x, y)) here = 3;
        else if (Near(r.line.endC, x, y)) { here = 3; inIndex = 2; }
        break;
      case APIElem::Fill:
        if (int32_t edge = 0; FillEdgeAt(*db.Find(ref), x, y, edge)) { here = 3; inIndex = edge; }
        break;
      default: break;
    }
    int32_t kind = APINeig::FromElemType(r.header.typeID);
    if (here < rank && Accepts(filter, kind)) {
      rank = here;
      best = API_Neig{};
      best.neigID = kind;
      best.guid = r.header.guid;
      best.inIndex = inIndex;
    }
  }
  return best;
}

// Our rule: plan input is taken in the plan, section and elevation windows; the 3D window (whose
// view gives no ground plane to click on) and an add-on's own window refuse it with APIERR_BADPOINT.
bool FrontWindowRefusesInput(const std::string& what) {
  const int32_t kind = Views::FrontWindow().typeID;
  if (kind != APIWind::ThreeD && kind != APIWind::AddOnDrawing)
    return false;
  Journal(what + " refused by the front window");
  return true;
}

// While an input waits: whether the add-on asked to cancel it ("INCA"), which a step in a palette may do.
struct InputWait {
  bool waiting = false;
  bool cancelAsked = false;
};

InputWait& Wait() {
  static InputWait wait;
  return wait;
}

// The point of a `click` or `cursor` line: finite numbers within the project's range, nothing else.
API_Coord3D ScriptPoint(const ScriptLine& line) {
  if (line.args.size() < 2 || line.args.size() > 3)
    throw ScriptStop("line " + std::to_string(line.number) + ": " + line.action + " needs x y [z]");
  double c[3] = {0.0, 0.0, 0.0};
  for (std::size_t k = 0; k < line.args.size(); ++k) {
    const std::string& word = line.args[k];
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), c[k]);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !std::isfinite(c[k]) ||
        std::fabs(c[k]) > kProjectRealLimit)
      throw ScriptStop("line " + std::to_string(line.number) + ": " + line.action +
                       " needs numbers, finite and within +-1e15, not \"" + line.text + "\"");
  }
  return API_Coord3D{c[0], c[1], c[2]};
}

// The next click of the script: NoError with the point, APIERR_CANCEL for a cancel, APIERR_BADPOINT
// for a point the host cannot take (`badpoint`). Steps in an open palette may come first: the
// host hands each to the palette's callback while the input waits, and the add-on may cancel the input
// from there. Stops the session when neither a click nor a cancel stands next.
GSErrCode TakeClick(const std::string& what, API_Coord3D& point, API_FeedbackProc rubberBand) {
  struct Waiting {
    Waiting() { Wait() = InputWait{true, false}; }
    ~Waiting() { Wait() = InputWait{}; }
  } waiting;
  ScriptLine stepLine;
  for (;;) {
    if (ScriptAnswerWaiting("palette")) {
      NextScriptLine(stepLine);
      PlayScriptLine(stepLine);
      if (Wait().cancelAsked) {
        Journal(what + " cancelled by the add-on");
        return APIERR_CANCEL;
      }
    } else if (ScriptAnswerWaiting("cursor")) {
      NextScriptLine(stepLine);
      const API_Coord3D cursor = ScriptPoint(stepLine);
      Journal(what + " cursor " + PointText(cursor));
      if (rubberBand != nullptr)
        rubberBand(&cursor);
    } else {
      break;
    }
  }
  if (ScriptAnswerWaiting("cancel")) {
    TakeScriptAnswer("cancel", what);
    Journal(what + " cancelled");
    return APIERR_CANCEL;
  }
  if (ScriptAnswerWaiting("badpoint")) {
    TakeScriptAnswer("badpoint", what);
    Journal(what + " answered bad point");
    return APIERR_BADPOINT;
  }
  point = ScriptPoint(TakeScriptAnswer("click", what));
  return NoError;
}

// Point and line input end alike: the next scripted click is fed back, stored with what lies under
// it, and journalled.
template <typename InputRecord>
GSErrCode AnswerWithClick(InputRecord& rec, const std::string& what, void* feedbackProc) {
  auto feedback = reinterpret_cast<API_FeedbackProc>(feedbackProc);
  if (FrontWindowRefusesInput(what))
    return APIERR_BADPOINT;
  API_Coord3D point{};
  if (GSErrCode err = TakeClick(what, point, feedback); err != NoError)
    return err;
  if (feedback != nullptr)
    feedback(&point);
  rec.pos = point;
  rec.neig = PickAt(point.x, point.y, rec.changeFilter ? &rec.filter : nullptr);
  Journal(what + " -> " + PointText(point));
  return NoError;
}

GSErrCode PointInput(void* par1, void* par2) {
  auto* rec = static_cast<API_GetPointType*>(par1);
  if (rec == nullptr)
    return APIERR_MEMFULL;
  // The cursor shapes the add-on asked for, when it asked for any.
  if (std::any_of(std::begin(rec->cursorSet), std::end(rec->cursorSet), [](int32_t c) { return c != 0; })) {
    std::string shapes;
    for (int32_t c : rec->cursorSet)
      shapes += " " + std::to_string(c);
    Journal("point input cursors" + shapes);
  }
  return AnswerWithClick(*rec, "point input \"" + PromptOf(rec->prompt) + "\"", par2);
}

GSErrCode LineInput(void* par1, void* par2) {
  auto* rec = static_cast<API_GetLineType*>(par1);
  if (rec == nullptr)
    return APIERR_MEMFULL;
  return AnswerWithClick(*rec, "line input \"" + PromptOf(rec->prompt) + "\" from " + PointText(rec->startCoord), par2);
}

// Clicks until one closes the polygon on its first point (a rectangle, method 1, takes two); a cancel
// ends the input without a polygon.
GSErrCode PolygonInput(void* par1, void* par2) {
  auto* rec = static_cast<API_GetPolyType*>(par1);
  if (rec == nullptr)
    return APIERR_MEMFULL;
  auto* callbacks = static_cast<API_GetPolyCallbacks*>(par2);
  rec->coords = nullptr;
  rec->zCoords = nullptr;
  rec->nCoords = 0;
  std::string what = "polygon input \"" + PromptOf(rec->prompt) + "\"";
  if (FrontWindowRefusesInput(what))
    return APIERR_BADPOINT;
  std::vector<API_Coord3D> points;
  if (rec->startFromCoord)
    points.push_back(rec->startCoord);
  for (;;) {
    API_Coord3D point{};
    if (GSErrCode err = TakeClick(what, point, callbacks != nullptr ? callbacks->rubberBand : nullptr); err != NoError)
      return err;
    if (callbacks != nullptr && callbacks->rubberBand != nullptr)
      callbacks->rubberBand(&point);
    bool closes = points.size() >= 3 && std::abs(point.x - points.front().x) <= kPickTolerance &&
                  std::abs(point.y - points.front().y) <= kPickTolerance;
    points.push_back(closes ? points.front() : point);
    if (callbacks != nullptr && callbacks->addNode != nullptr)
      callbacks->addNode(&point);
    if (closes)
      break;
    if (rec->method == 1 && points.size() == 2) {
      API_Coord3D a = points[0], c = points[1];
      points = {a, {c.x, a.y, a.z}, c, {a.x, c.y, a.z}, a};
      break;
    }
  }
  GSHandle coords = BMAllocateHandle(static_cast<GSSize>((points.size() + 1) * sizeof(API_Coord)), ALLCLEAR, 0);
  GSHandle z = BMAllocateHandle(static_cast<GSSize>((points.size() + 1) * sizeof(double)), ALLCLEAR, 0);
  if (coords == nullptr || z == nullptr) {
    BMKillHandle(&coords);
    BMKillHandle(&z);
    return APIERR_MEMFULL;
  }
  auto* c = reinterpret_cast<API_Coord*>(*coords);
  auto* h = reinterpret_cast<double*>(*z);
  for (std::size_t i = 0; i < points.size(); ++i) {
    c[i + 1] = {points[i].x, points[i].y};
    h[i + 1] = points[i].z;
  }
  rec->coords = reinterpret_cast<API_Coord**>(coords);
  rec->zCoords = reinterpret_cast<double**>(z);
  rec->nCoords = static_cast<int32_t>(points.size());
  Journal(what + " -> " + std::to_string(points.size()) + " points");
  return NoError;
}

// "NTOE": the element a selection item names, as its head (type, index, GUID and the rest of the stored
// head); the item's sub-element number stays in the item. An item of no element is refused.
GSErrCode NeigToElement(void* par1, void* par2) {
  const auto* neig = static_cast<const API_Neig*>(par1);
  auto* head = static_cast<API_Elem_Head*>(par2);
  if (neig == nullptr || head == nullptr)
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  const std::optional<SlotRef> ref = db.FindGuid(neig->guid);
  const StoredElement* element = ref ? db.Find(*ref) : nullptr;
  if (neig->neigID == APINeig::None || element == nullptr)
    return APIERR_BADID;
  *head = element->record.header;
  return NoError;
}

GSErrCode FilterInit(void* par1, void* par2) {
  auto* filter = static_cast<API_NeigFilter*>(par1);
  if (filter == nullptr || par2 == nullptr)
    return APIERR_BADPARS;
  int32_t mode = *static_cast<int32_t*>(par2);
  if (mode != APIFilt_AcceptAll && mode != APIFilt_AcceptNone)
    return APIERR_BADPARS;
  std::memset(filter, mode == APIFilt_AcceptAll ? 0xFF : 0, sizeof *filter);
  return NoError;
}

GSErrCode FilterSet(void* par1, void* par2) {
  auto* filter = static_cast<API_NeigFilter*>(par1);
  if (filter == nullptr || par2 == nullptr)
    return APIERR_BADPARS;
  int32_t kind = *static_cast<int32_t*>(par2);
  if (kind < 0 || kind > 255)
    return APIERR_BADPARS;
  filter->bits[kind / 32] |= 1u << (kind % 32);
  return NoError;
}

GSErrCode RubberLine(void* par1, void*) {
  auto* line = static_cast<API_RubberLineInfo*>(par1);
  if (line == nullptr)
    return APIERR_BADPARS;
  Journal("feedback line " + PointText(line->c1) + " to " + PointText(line->c2) + " code " +
          std::to_string(line->drawFlags));
  return NoError;
}

GSErrCode RubberArc(void* par1, void*) {
  auto* arc = static_cast<API_RubberArcInfo*>(par1);
  if (arc == nullptr)
    return APIERR_BADPARS;
  Journal("feedback arc " + PointText(arc->origC) + " radius " + Num(arc->r) + " from " + Num(arc->begAng) +
          " to " + Num(arc->endAng) + " code " + std::to_string(arc->drawFlags));
  return NoError;
}

// The add-on asks for the windows to be drawn again (after an input, so that no rubber band stays).
GSErrCode Redraw(void*, void*) {
  Journal("redraw");
  return NoError;
}

// Cancels the input that waits (only a palette step can ask while one does); otherwise nothing waits.
GSErrCode CancelInput(void*, void*) {
  Journal("input cancel asked");
  if (Wait().waiting)
    Wait().cancelAsked = true;
  return NoError;
}

const bool registered = [] {
  using HostOps::FourCC;
  RegisterRequest(RequestKind::Interface, FourCC("IPOI"), PointInput);
  RegisterRequest(RequestKind::Interface, FourCC("ILIN"), LineInput);
  RegisterRequest(RequestKind::Interface, FourCC("IPOL"), PolygonInput);
  RegisterRequest(RequestKind::Interface, FourCC("INFI"), FilterInit);
  RegisterRequest(RequestKind::Utility, FourCC("NTOE"), NeigToElement);
  RegisterRequest(RequestKind::Interface, FourCC("SNFI"), FilterSet);
  RegisterRequest(RequestKind::Interface, FourCC("DRLI"), RubberLine);
  RegisterRequest(RequestKind::Interface, FourCC("DRAR"), RubberArc);
  RegisterRequest(RequestKind::Interface, FourCC("INCA"), CancelInput);
  RegisterRequest(RequestKind::Automation, FourCC("RDRW"), Redraw);
  // A click or cancel where no input waits for one is a fault of the script.
  for (const char* answer : {"click", "cancel", "badpoint", "cursor"})
    RegisterScriptAction(answer, [answer](const ScriptLine& line) {
      throw ScriptStop("line " + std::to_string(line.number) + ": " + answer + " without a plan input waiting for it");
    });
  return true;
}();

}  // namespace

}  // namespace HostCore
