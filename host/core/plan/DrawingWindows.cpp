/*
 * Keeps the drawing windows that add-ons open by slot number, and renders what is drawn in one as
 * an SVG sheet. Requests from add-ons open and close windows, read and set the scale of the
 * current database and report the project's file. The title, name and callback of a window live in
 * one session-wide state, while its elements lie in the element database under a key made from the
 * slot. Opening a window makes it both front window and current database, so the scale requests
 * that follow act on it. Closing by add-on or user takes one path, which ends with the add-on's
 * callback.
 */
#include "host/core/plan/DrawingWindows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "host/api/APIErrors.h"
#include "host/core/plan/DrawingHelpers.h"
#include "host/core/HostCore.h"
#include "host/core/elements/Pictures.h"
#include "host/core/project/Project.h"
#include "host/core/plan/TextLineLength.h"
#include "host/core/plan/Views.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"

namespace HostCore {

namespace {

// An entry exists in the map only while the window is open; the callback may be null, and then
// closing notifies nobody.
struct Window {
  std::string title;
  std::string name;
  APIWindowCallbackProc callback = nullptr;
};

struct State {
  std::map<int32_t, Window> windows;
  // Kept per database, not per window: closing a window leaves its scale here, so a slot opened
  // again in the same session starts with the scale last set for it.
  std::map<DatabaseKey, double> scales;
  std::string projectFile;
};

State& S() {
  static State state;
  return state;
}

// A session reset drops all windows, scales and the project path at once, without running any
// closing callback.
const bool resetRegistered = (RegisterSessionReset([] { S() = State{}; }), true);

ElementDatabase& Db() { return ElementDatabase::Instance(); }

// Stops at the first NUL or at the capacity, so a fixed array filled to its last unit is read
// without running past it.
std::string Utf8Of(const char16_t* units, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && units[n] != 0)
    ++n;
  return GS::UniString(std::u16string(units, n)).ToUtf8();
}

DatabaseKey WindowKey(int32_t slot) { return DatabaseKey{APIWind::AddOnDrawing, slot, 0, 0}; }

// Six significant digits for journal lines, so 1234567 reads 1.23457e+06. Values nearer to zero
// than 1e-12 become a plain 0, which also keeps "-0" out of the text.
std::string Short(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", std::abs(v) < 1e-12 ? 0.0 : v);
  return buffer;
}

// Keeps y upward as in the plan, unlike Drawing::Pt, which negates it for SVG.
std::string Point(const API_Coord& c) { return Short(c.x) + "," + Short(c.y); }

// The front window falls back to the floor plan when the drawing window in front closes.
void Forget(int32_t slot) {
  // The front window and the current database are tested separately below, since either may
  // already have moved on to something else while this window was open.
  S().windows.erase(slot);
  const API_WindowInfo& front = Views::FrontWindow();
  if (front.typeID == APIWind::AddOnDrawing && front.index == slot) {
    API_WindowInfo plan{};
    plan.typeID = APIWind::FloorPlan;
    Views::SetFrontWindow(plan);
  }
  if (Db().Current() == WindowKey(slot)) {
    API_DatabaseInfo plan{};
    plan.typeID = APIWind::FloorPlan;
    Db().SetCurrent(plan);
  }
}

// The slot must be open: the lookup result is used unchecked, and both callers make sure of it
// first.
void Close(int32_t slot, const char* how) {
  auto it = S().windows.find(slot);
  // Copied out now because Forget erases the entry that the iterator points to; the title is
  // journalled before that for the same reason.
  APIWindowCallbackProc callback = it->second.callback;
  Journal("drawing window " + std::to_string(slot) + " \"" + it->second.title + "\" closed " + how);
  Forget(slot);
  // Runs last, when the slot is already free and the floor plan has taken over where needed, so a
  // callback that asks for the same slot again is not refused as a duplicate.
  if (callback != nullptr)
    callback(slot, APIWindMessage_Closing);
}

// A new window of a slot starts empty: what an earlier window of that slot held is deleted (in the
// add-on's open step, so that undo brings it back with the rest).
GSErrCode NewWindow(void* par1, void* par2) {
  const auto* pars = static_cast<const API_NewWindowPars*>(par1);
  if (pars == nullptr || pars->typeID != APIWind::AddOnDrawing || pars->userRefCon < 0)
    return APIERR_BADPARS;
  const int32_t slot = pars->userRefCon;
  // Our rule: a slot holds one open window; asking again for an open slot is refused.
  if (S().windows.count(slot) != 0)
    return APIERR_BADPARS;
  for (const SlotRef& ref : Db().LiveElements(WindowKey(slot)))
    Db().Put(ref, std::nullopt, 0);
  Window window{Utf8Of(pars->wTitle, 256), Utf8Of(pars->wFileName, 256),
                reinterpret_cast<APIWindowCallbackProc>(par2)};
  // Has to come before the move into the map, which takes the title out of this local.
  Journal("drawing window " + std::to_string(slot) + " \"" + window.title + "\" opened");
  S().windows[slot] = std::move(window);
  API_WindowInfo info{};
  info.typeID = APIWind::AddOnDrawing;
  info.index = slot;
  Views::SetFrontWindow(info);
  Db().SetCurrent(info);
  return NoError;
}

GSErrCode CloseWindow(void* par1, void*) {
  const auto* info = static_cast<const API_DatabaseInfo*>(par1);
  if (info == nullptr || info->typeID != APIWind::AddOnDrawing)
    return APIERR_BADPARS;
  // A slot that is not open gets its own error here, which also protects the unchecked lookup in
  // Close.
  if (S().windows.count(info->index) == 0)
    return APIERR_BADDATABASE;
  Close(info->index, "by the add-on");
  return NoError;
}

GSErrCode GetScale(void* par1, void*) {
  auto* scale = static_cast<double*>(par1);
  if (scale == nullptr)
    return APIERR_BADPARS;
  *scale = DrawingWindows::DrawingScale(Db().Current());
  return NoError;
}

GSErrCode SetScale(void* par1, void*) {
  const auto* scale = static_cast<const double*>(par1);
  // Refuses NaN, infinities, zero and negatives, because text sizes and positions are later
  // multiplied by this value. It is the second number of the ratio: 50 stands for 1:50.
  if (scale == nullptr || !std::isfinite(*scale) || *scale <= 0.0)
    return APIERR_BADPARS;
  S().scales[Db().Current()] = *scale;
  Journal("drawing scale 1:" + Short(*scale) + " in database kind " + std::to_string(Db().Current().kind) +
          (Db().Current().kind == APIWind::AddOnDrawing ? " slot " + std::to_string(Db().Current().index) : ""));
  return NoError;
}

GSErrCode ResetDatabase(void*, void*) {
  const DatabaseKey& key = Db().Current();
  Journal("database reset requested, kind " + std::to_string(key.kind) +
          (key.kind == APIWind::AddOnDrawing ? " slot " + std::to_string(key.index) : ""));
  return NoError;
}

GSErrCode ProjectInfo(void* par1, void*) {
  auto* info = static_cast<API_ProjectInfo*>(par1);
  if (info == nullptr)
    return APIERR_BADPARS;
  *info = API_ProjectInfo{};
  info->untitled = S().projectFile.empty();
  // The location is newly allocated and no pointer to it is kept here, so the caller holds the
  // only one.
  if (!info->untitled)
    info->location = new IO::Location(IO::Location::FromNative(S().projectFile));
  return NoError;
}

const bool registered = [] {
  using HostOps::FourCC;
  RegisterRequest(RequestKind::Database, FourCC("NWIN"), NewWindow);
  RegisterRequest(RequestKind::Database, FourCC("CWIN"), CloseWindow);
  RegisterRequest(RequestKind::Database, FourCC("GSCL"), GetScale);
  RegisterRequest(RequestKind::Database, FourCC("CDRS"), SetScale);
  RegisterRequest(RequestKind::Database, FourCC("RDAT"), ResetDatabase);
  RegisterRequest(RequestKind::Environment, FourCC("PROJ"), ProjectInfo);
  return true;
}();

}  // namespace

// The path shares the session state, so a session reset empties it and the project reads as
// untitled until it is set again.
void SetProjectFile(const std::string& nativePath) { S().projectFile = nativePath; }
const std::string& ProjectFile() { return S().projectFile; }

namespace DrawingWindows {

std::vector<OpenWindow> OpenWindows() {
  std::vector<OpenWindow> list;
  for (const auto& [slot, window] : S().windows)
    list.push_back({slot, window.title, window.name});
  return list;
}

// With equal titles only the window of the lowest slot closes, as the map is walked in slot order.
bool CloseByUser(const std::string& title) {
  for (const auto& [slot, window] : S().windows)
    if (window.title == title) {
      // Close erases the entry this loop stands on, so the function must return without advancing
      // to the next one.
      Close(slot, "by the user");
      return true;
    }
  return false;
}

// Databases without a scale of their own count as 1:100.
double DrawingScale(const DatabaseKey& key) {
  auto it = S().scales.find(key);
  return it != S().scales.end() ? it->second : 100.0;
}

// The window number comes from the current database, not from the element, so the line is right
// only while the element's own window is current.
std::string ElementLine(const StoredElement& e) {
  const API_Element& r = e.record;
  const std::string where = "drawn in window " + std::to_string(Db().Current().index) + ": ";
  switch (r.header.typeID) {
    case APIElem::Text:
      return where + "text pen " + std::to_string(r.text.pen) + " face " + std::to_string(r.text.faceBits) + " just " +
             std::to_string(r.text.just) + " size " + Short(r.text.size) + " at " + Point(r.text.loc) + " width " +
             Short(r.text.width) + " \"" + GS::UniString(e.memo.textContent.c_str()).ToUtf8() + "\"";
    case APIElem::Line:
      return where + "line pen " + std::to_string(r.line.pen) + " from " + Point(r.line.begC) + " to " + Point(r.line.endC);
    case APIElem::Hotspot:
      return where + "hotspot pen " + std::to_string(r.hotspot.pen) + " at " + Point(r.hotspot.pos);
    case APIElem::Picture:
      return where + "picture kind " + std::to_string(r.picture.storedKind) + " box " + Point({r.picture.destBox.xMin, r.picture.destBox.yMin}) +
             " " + Point({r.picture.destBox.xMax, r.picture.destBox.yMax}) + " \"" +
             std::string(r.picture.name, strnlen(r.picture.name, sizeof r.picture.name)) + "\"";
    default:
      return where + "element type " + std::to_string(r.header.typeID);
  }
}

namespace {

using namespace Drawing;

// Starts inverted, so the first point added sets all four sides; xMin still above xMax means
// nothing was added.
struct Box {
  double xMin = DBL_MAX, yMin = DBL_MAX, xMax = -DBL_MAX, yMax = -DBL_MAX;
  void Add(double x, double y) {
    xMin = std::min(xMin, x); xMax = std::max(xMax, x);
    yMin = std::min(yMin, y); yMax = std::max(yMax, y);
  }
};

// A text as the window shows it: its reference point is the lower left of its box; the line, as long
// as the host's metric measures it at the window's scale, sits in the box by its justification.
struct TextPlacement {
  double x = 0, y = 0, length = 0, size = 0;
};

// Paper sizes times scale / 1000 give plan lengths. At scale 100, a line measuring 20 in a width
// of 50 is 2 long in a box of 5: just 1 shifts it by 1.5, just 2 by 3. Without a width the box is
// the line itself and nothing shifts.
TextPlacement PlaceText(const StoredElement& e, double scale) {
  const API_TextType& t = e.record.text;
  TextPlacement p;
  p.size = t.size * scale / 1000.0;
  p.length = TextLineLength(e.memo.textContent.c_str(), t.size, (t.faceBits & 1) != 0) * scale / 1000.0;
  const double box = t.width > 0.0 ? t.width * scale / 1000.0 : p.length;
  p.x = t.loc.x + (t.just == 1 ? (box - p.length) / 2 : t.just == 2 ? box - p.length : 0.0);
  p.y = t.loc.y;
  return p;
}

}  // namespace

// Works in two passes: the first measures the sheet and collects the drawable elements, the second
// writes them. The slot need not be open, since a closed window's elements stay until the slot is
// opened anew.
std::string DrawWindowSvg(int32_t slot) {
  const DatabaseKey key = WindowKey(slot);
  const double scale = DrawingScale(key);
  std::vector<const StoredElement*> elements;
  Box sheet;
  for (const SlotRef& ref : Db().LiveElements(key)) {
    const StoredElement* e = Db().Find(ref);
    const API_Element& r = e->record;
    switch (r.header.typeID) {
      case APIElem::Text: {
        TextPlacement p = PlaceText(*e, scale);
        sheet.Add(p.x, p.y);
        sheet.Add(p.x + p.length, p.y + p.size);
        break;
      }
      case APIElem::Line: sheet.Add(r.line.begC.x, r.line.begC.y); sheet.Add(r.line.endC.x, r.line.endC.y); break;
      case APIElem::Hotspot: sheet.Add(r.hotspot.pos.x, r.hotspot.pos.y); break;
      case APIElem::Picture:
        sheet.Add(r.picture.destBox.xMin, r.picture.destBox.yMin);
        sheet.Add(r.picture.destBox.xMax, r.picture.destBox.yMax);
        break;
      // Goes on to the next element, past the push_back, so other types neither widen the sheet
      // nor reach the second pass.
      default: continue;
    }
    elements.push_back(e);
  }
  if (sheet.xMin > sheet.xMax)
    sheet = Box{0, 0, 10, 10};
  // The lower limit keeps a sheet of a single point from having no size, which would make the
  // pixel factor divide by zero.
  const double extent = std::max({sheet.xMax - sheet.xMin, sheet.yMax - sheet.yMin, 1e-3});
  const double margin = extent * 0.03;
  const double w = extent / 1500;
  // SVG's y runs downward, so the top edge is the negated yMax.
  const double vx = sheet.xMin - margin, vy = -sheet.yMax - margin;
  const double vw = sheet.xMax - sheet.xMin + 2 * margin, vh = sheet.yMax - sheet.yMin + 2 * margin;
  // The longer side becomes 1200 pixels: a 10 x 5 sheet has a margin of 0.3, a view of 10.6 x 5.6
  // and a size of about 1200 x 634.
  const double pixels = 1200.0 / std::max(vw, vh);
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(vw * pixels) << "\" height=\"" << Num(vh * pixels)
      << "\" viewBox=\"" << Num(vx) << " " << Num(vy) << " " << Num(vw) << " " << Num(vh) << "\">\n";
  out << "  <rect x=\"" << Num(vx) << "\" y=\"" << Num(vy) << "\" width=\"" << Num(vw) << "\" height=\"" << Num(vh)
      << "\" fill=\"white\"/>\n";
  for (const StoredElement* e : elements) {
    const API_Element& r = e->record;
    switch (r.header.typeID) {
      case APIElem::Text: {
        const TextPlacement p = PlaceText(*e, scale);
        if (p.length <= 0.0)
          break;
        const int16_t face = r.text.faceBits;
        // textLength makes the viewer stretch or squeeze the glyphs to the measured length, so the
        // line fits its box whichever sans-serif font is used.
        out << "  <text x=\"" << Num(p.x) << "\" y=\"" << Num(-p.y) << "\" font-size=\"" << Num(p.size)
            << "\" textLength=\"" << Num(p.length) << "\" lengthAdjust=\"spacingAndGlyphs\" font-family=\"sans-serif\""
            << ((face & 1) != 0 ? " font-weight=\"bold\"" : "") << ((face & 2) != 0 ? " font-style=\"italic\"" : "")
            << ((face & 4) != 0 ? " text-decoration=\"underline\"" : "") << ">"
            << Escape(GS::UniString(e->memo.textContent.c_str()).ToUtf8()) << "</text>\n";
        break;
      }
      case APIElem::Line:
        out << "  <line x1=\"" << Num(r.line.begC.x) << "\" y1=\"" << Num(-r.line.begC.y) << "\" x2=\"" << Num(r.line.endC.x)
            << "\" y2=\"" << Num(-r.line.endC.y) << "\" stroke=\"#212121\" stroke-width=\"" << Num(w) << "\"/>\n";
        break;
      case APIElem::Hotspot:
        out << "  <circle class=\"hotspot\" cx=\"" << Num(r.hotspot.pos.x) << "\" cy=\"" << Num(-r.hotspot.pos.y) << "\" r=\""
            << Num(2 * w) << "\" fill=\"#9e9e9e\"/>\n";
        break;
      case APIElem::Picture: {
        const API_Box& b = r.picture.destBox;
        // An empty result leaves the picture out, though its box has already counted towards the
        // sheet.
        std::string png = PictureAsPng(r.picture.storedKind, e->memo.picture);
        if (!png.empty())
          out << "  <image x=\"" << Num(b.xMin) << "\" y=\"" << Num(-b.yMax) << "\" width=\"" << Num(b.xMax - b.xMin)
              << "\" height=\"" << Num(b.yMax - b.yMin) << "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,"
              << EncodeBase64(png) << "\"/>\n";
        break;
      }
      default: break;
    }
  }
  out << "</svg>\n";
  return out.str();
}

// Works byte by byte, so a two-byte UTF-8 letter turns into two underscores. Different titles can
// share a name: "A/B" and "A:B" both give "A_B.svg". An empty title gives "window.svg", and "plan"
// gives "planwindow.svg".
std::string WindowFileName(const std::string& title) {
  std::string name;
  for (char c : title) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                       c == '-' || c == '_' || c == '(' || c == ')';
    name += plain ? c : '_';
  }
  // The plan's own drawing keeps its name.
  if (name.empty() || name == "plan")
    name += "window";
  return name + ".svg";
}

}  // namespace DrawingWindows

}  // namespace HostCore
