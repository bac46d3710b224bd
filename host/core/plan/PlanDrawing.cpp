/*
 * Draws one story of the plan as SVG text. The main routine gathers the visible elements with
 * their primitives, grows a bounding sheet around them, derives a line width from its extent and
 * then writes areas before everything else. That width is handed to the drawing helpers, so
 * strokes, texts and symbols keep their proportion to the sheet whatever its size. Label positions
 * are worked out twice, once to make room and once to draw, and the two must agree. Y is negated
 * as coordinates are written, and the view box is placed to match.
 */
#include "host/core/plan/DrawingHelpers.h"
#include "host/core/plan/PlanDrawing.h"

#include "host/core/elements/HiddenElements.h"
#include "host/parts/PartTable.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "host/core/elements/ElementGeometry.h"
#include "host/core/quantities/Model3D.h"
#include "host/core/elements/Pictures.h"
#include "host/core/project/Project.h"
#include "host/core/plan/Views.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

namespace {

using namespace Drawing;

// The provider sits in a function-local static, built on first use, so another file can register
// one during its own static initialisation in whatever order the files come. Until then it is an
// empty function, which callers have to test before calling.
std::function<std::string(int32_t)>& NameProvider() {
  static std::function<std::string(int32_t)> provider;
  return provider;
}

// Plan coordinates have y up; the drawing flips them once, in the view's transform.
struct Sheet {
  // The bounds start inverted, so the first point added sets both ends, and xMin > xMax afterwards
  // still means that nothing was added; DrawPlanSvg relies on that test.
  double xMin = DBL_MAX, yMin = DBL_MAX, xMax = -DBL_MAX, yMax = -DBL_MAX;
  void Add(const API_Coord& c) {
    xMin = std::min(xMin, c.x); xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y); yMax = std::max(yMax, c.y);
  }
};

// Level points, level lines, the cross of a placed part and the survey label write their colours
// out again further down, so a change here has to be repeated there to keep an element in one
// colour.
const char* StrokeOf(int32_t type) {
  switch (type) {
    case APIElem::Mesh: return "#2e7d32";
    case APIElem::Slab: case APIElem::Roof: return "#6d4c41";
    case APIElem::Fill: return "#1565c0";
    case APIElem::Window: case APIElem::Door: case APIElem::Object: case APIElem::Lamp: return "#c62828";
    case APIElem::Hotspot: return "#6a1b9a";
    default: return "#212121";
  }
}

// Used for polygon primitives alone; the other kinds are drawn as outlines or text.
const char* FillOf(int32_t type) {
  switch (type) {
    case APIElem::Mesh: return "#c8e6c9";
    case APIElem::Slab: case APIElem::Roof: return "#d7ccc8";
    case APIElem::Fill: return "#bbdefb";
    case APIElem::Zone: return "#fff9c4";
    default: return "#eeeeee";
  }
}

// Contours count from 1: coords[0] and pends[0] are not used, and pends[k] is the last point of
// contour k. With pends {0, 5, 9} the contours are points 1 to 5 and 6 to 9. All go into one path,
// so that the even-odd rule turns an inner contour into a hole.
void Polygon(std::ostringstream& out, const StoredPrimitive& p, const char* stroke, const char* fill, double w) {
  // Each contour a closed subpath; arcs are drawn as their chords' bulge by the arc angle.
  std::string d;
  int32_t start = 1;
  for (std::size_t k = 1; k < p.pends.size(); ++k) {
    int32_t end = p.pends[k];
    for (int32_t i = start; i <= end && i < static_cast<int32_t>(p.coords.size()); ++i) {
      const API_Coord& c = p.coords[static_cast<std::size_t>(i)];
      const API_PolyArc* arc = nullptr;
      // An arc belongs to the edge that ends at point i, and is found by its pair of neighbouring
      // indices. The first point of a contour has no incoming edge, so the start test below comes
      // before the arc test.
      for (const API_PolyArc& a : p.parcs)
        if (a.endIndex == i && a.begIndex == i - 1)
          arc = &a;
      if (i == start) {
        d += "M" + Pt(c);
      } else if (arc != nullptr && arc->arcAngle != 0) {
        const API_Coord& b = p.coords[static_cast<std::size_t>(i - 1)];
        double chord = std::hypot(c.x - b.x, c.y - b.y);
        // Radius from chord and central angle: a chord of 2 with an angle of pi gives 2 / (2 *
        // sin(pi/2)) = 1, a half circle. Beyond pi the same radius fits two arcs, so the large-arc
        // flag picks the longer one. A positive angle runs counterclockwise, which is sweep flag 0
        // once y points down.
        double r = chord / (2 * std::sin(std::abs(arc->arcAngle) / 2));
        d += "A" + Num(r) + "," + Num(r) + " 0 " + (std::abs(arc->arcAngle) > std::numbers::pi ? "1" : "0") + " " +
             (arc->arcAngle > 0 ? "0" : "1") + " " + Pt(c);
      } else {
        d += "L" + Pt(c);
      }
    }
    d += "Z";
    start = end + 1;
  }
  out << "    <path d=\"" << d << "\" fill=\"" << fill << "\" fill-opacity=\"0.6\" fill-rule=\"evenodd\" stroke=\""
      << stroke << "\" stroke-width=\"" << Num(w) << "\"/>\n";
}

// Expects coords to hold the points its kind needs, counted from 0: one for a point, arc or text,
// two for a line, three for a triangle. Polygons count from 1 instead. Kinds not listed draw
// nothing.
void Primitive(std::ostringstream& out, const StoredPrimitive& p, int32_t type, double w) {
  const char* stroke = StrokeOf(type);
  switch (p.kind) {
    case APIPrim::Point:
      out << "    <circle cx=\"" << Num(p.coords[0].x) << "\" cy=\"" << Num(-p.coords[0].y) << "\" r=\"" << Num(3 * w)
          << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      break;
    case APIPrim::Line:
      out << "    <line x1=\"" << Num(p.coords[0].x) << "\" y1=\"" << Num(-p.coords[0].y) << "\" x2=\"" << Num(p.coords[1].x)
          << "\" y2=\"" << Num(-p.coords[1].y) << "\" stroke=\"" << stroke << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      break;
    case APIPrim::Triangle:
      out << "    <polygon points=\"" << Pt(p.coords[0]) << " " << Pt(p.coords[1]) << " " << Pt(p.coords[2])
          << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      break;
    case APIPrim::Arc: {
      const API_Coord& c = p.coords[0];
      // An SVG arc whose start and end coincide is not drawn, so a full turn has to be a circle
      // element; the tolerance catches angles that miss 2 pi by rounding.
      if (std::abs(p.endAng - p.begAng) >= 2 * std::numbers::pi - 1e-9) {
        out << "    <circle cx=\"" << Num(c.x) << "\" cy=\"" << Num(-c.y) << "\" r=\"" << Num(p.r)
            << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      } else {
        API_Coord a{c.x + p.r * std::cos(p.begAng), c.y + p.r * std::sin(p.begAng)};
        API_Coord b{c.x + p.r * std::cos(p.endAng), c.y + p.r * std::sin(p.endAng)};
        // Adding two full turns before the remainder keeps the sweep in 0 to 2 pi when the end
        // angle is the smaller one: from 270 to 0 degrees gives -270 + 720 = 450, hence 90 and the
        // short arc.
        double sweep = std::fmod(p.endAng - p.begAng + 4 * std::numbers::pi, 2 * std::numbers::pi);
        out << "    <path d=\"M" << Pt(a) << "A" << Num(p.r) << "," << Num(p.r) << " 0 " << (sweep > std::numbers::pi ? 1 : 0)
            << " 0 " << Pt(b) << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      }
      break;
    }
    case APIPrim::PolyLine: {
      out << "    <polyline points=\"";
      for (const API_Coord& c : p.coords) out << Pt(c) << " ";
      out << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      break;
    }
    case APIPrim::Polygon:
      Polygon(out, p, stroke, FillOf(type), w);
      break;
    case APIPrim::Text:
      // Text gets a fixed size of 12 line widths, not a size of its own. It is converted to UTF-8
      // first and escaped after that, so markup characters in it cannot break the SVG.
      out << "    <text x=\"" << Num(p.coords[0].x) << "\" y=\"" << Num(-p.coords[0].y) << "\" font-size=\"" << Num(12 * w)
          << "\" font-family=\"sans-serif\" fill=\"" << stroke << "\">" << Escape(GS::UniString(p.text.c_str()).ToUtf8())
          << "</text>\n";
      break;
    default:
      break;
  }
}

// A picture fills its box (stretched as the host shows it; rotation and mirroring are not drawn), with a
// thin frame so that a picture the drawing cannot decode still shows where it lies.
void PictureImage(std::ostream& out, const StoredElement& e, double w) {
  const API_PictureType& p = e.record.picture;
  const API_Box& b = p.destBox;
  // An empty result means the picture could not be turned into PNG; the image is then left out and
  // the frame below stands alone. SVG places a box by its top left corner, hence -yMax: a box from
  // y 2 to 5 starts at -5 and is 3 high.
  std::string png = PictureAsPng(p.storedKind, e.memo.picture);
  if (!png.empty())
    out << "    <image x=\"" << Num(b.xMin) << "\" y=\"" << Num(-b.yMax) << "\" width=\"" << Num(b.xMax - b.xMin)
        << "\" height=\"" << Num(b.yMax - b.yMin) << "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,"
        << EncodeBase64(png) << "\"/>\n";
  out << "    <rect x=\"" << Num(b.xMin) << "\" y=\"" << Num(-b.yMax) << "\" width=\"" << Num(b.xMax - b.xMin)
      << "\" height=\"" << Num(b.yMax - b.yMin) << "\" fill=\"none\" stroke=\"#616161\" stroke-width=\"" << Num(w)
      << "\"/>\n";
}

// The terrain add-on's survey points carry their survey data in their user data: kind character '1' at
// byte 0, the altitude as text at byte 1 and the code followed by the point number at byte 27 (26-byte
// zero-terminated slots). The plan shows "code number altitude" beside the point; "" for anything else.
std::string SurveyPointLabel(const StoredElement& e) {
  if (e.record.header.typeID != APIElem::Hotspot || !e.userData || e.userData->version != 2)
    return {};
  const std::string& block = e.userData->block;
  // 53 is 27 + 26, the end of the second slot, so both slots below lie wholly inside the block. A
  // slot without a zero byte yields its full 26 bytes.
  if (block.size() < 53 || block[0] != '1')
    return {};
  auto slot = [&](std::size_t at) {
    std::string text = block.substr(at, 26);
    return text.substr(0, text.find('\0'));
  };
  const std::string altitude = slot(1);
  std::string code = slot(27);
  std::size_t digits = code.size();
  // Only the trailing digits form the number: "GP12" splits into "GP" and "12", "A1B7" into "A1B"
  // and "7". The number is copied out before the code is cut short.
  while (digits > 0 && code[digits - 1] >= '0' && code[digits - 1] <= '9')
    --digits;
  const std::string number = code.substr(digits);
  code.resize(digits);
  std::string label;
  // Empty parts are skipped together with their blank, so a purely numeric code "12" with altitude
  // "101.5" reads "12 101.5".
  for (const std::string& part : {code, number, altitude})
    if (!part.empty())
      label += (label.empty() ? "" : " ") + part;
  return label;
}

// A mesh's triangles (when its plan display shows them, 2) as thin lines, and its level lines of two
// points or more, from the surface the 3D model builds.
void MeshLinesSvg(std::ostringstream& out, const StoredElement& e, double w) {
  const Geometry::MeshSurface surface = MeshSurfaceOf(e);
  if (e.record.mesh.planTriangleDisplay == 2) {
    std::vector<std::array<API_Coord3D, 3>> triangles;
    std::string error;
    // When the triangles cannot be built they are left out and the level lines below are still
    // drawn.
    if (Geometry::MeshSurfaceTriangles(surface, triangles, error) && !triangles.empty()) {
      out << "    <path class=\"triangles\" d=\"";
      for (const auto& tri : triangles)
        out << "M" << Pt({tri[0].x, tri[0].y}) << "L" << Pt({tri[1].x, tri[1].y}) << "L" << Pt({tri[2].x, tri[2].y}) << "Z";
      out << "\" fill=\"none\" stroke=\"#81c784\" stroke-width=\"" << Num(w / 2) << "\"/>\n";
    }
  }
  for (const auto& line : surface.levelLines) {
    if (line.size() < 2)
      continue;
    out << "    <path class=\"levelline\" d=\"";
    for (std::size_t i = 0; i < line.size(); ++i)
      out << (i == 0 ? "M" : "L") << Pt({line[i].x, line[i].y});
    out << "\" fill=\"none\" stroke=\"#2e7d32\" stroke-width=\"" << Num(w) << "\"/>\n";
  }
}

// Where the drawing below puts an element's texts (plan coordinates of the start of the baseline) and
// their font size; kept beside the drawing so that the sheet can make room for them.
struct PlanLabel {
  double x = 0, y = 0, size = 0;
  std::string text;
};

// Falls back to "part 7" for index 7 when no provider is registered or the provider answers with
// an empty name.
std::string PlacedPartName(const API_Element& r) {
  std::string name = NameProvider() ? NameProvider()(r.object.libInd) : "";
  return name.empty() ? "part " + std::to_string(r.object.libInd) : name;
}

bool IsPlacedPart(int32_t t) {
  return t == APIElem::Object || t == APIElem::Lamp || t == APIElem::Window || t == APIElem::Door;
}

// `symbol`: the element is a placed part drawn as a cross with its name, having no drawing of its own.
std::vector<PlanLabel> PlanLabels(const StoredElement& e, bool symbol, double w) {
  // The offsets and font sizes here repeat those DrawPlanSvg uses when it writes the same texts;
  // change both together, or the sheet makes room in the wrong place.
  std::vector<PlanLabel> labels;
  const API_Element& r = e.record;
  if (symbol)
    labels.push_back({r.object.pos.x + 8 * w, r.object.pos.y + 8 * w, 10 * w, PlacedPartName(r)});
  if (r.header.typeID == APIElem::Mesh)
    for (std::size_t i = 1; i < e.memo.meshLevelCoords.size(); ++i) {
      // Level point heights are relative to the mesh: z 2.5 on a mesh at level 100 is shown as
      // 102.5. Entry 0 of the list is skipped, here and in the drawing.
      const API_Coord3D& c = e.memo.meshLevelCoords[i].c;
      labels.push_back({c.x + 3 * w, c.y + 3 * w, 9 * w, Num(c.z + r.mesh.level)});
    }
  if (std::string label = SurveyPointLabel(e); !label.empty())
    labels.push_back({r.hotspot.pos.x + 3 * w, r.hotspot.pos.y + 3 * w, 9 * w, label});
  return labels;
}

}  // namespace

// A later registration replaces the earlier one.
void RegisterLibPartNameProvider(std::function<std::string(int32_t)> provider) { NameProvider() = std::move(provider); }

std::string DrawPlanSvg(int16_t story) {
  if (story == -32768)
    story = Views::CurrentStory();
  ElementDatabase& db = ElementDatabase::Instance();
  std::vector<const StoredElement*> elements;
  std::vector<std::vector<StoredPrimitive>> primitives;
  Sheet sheet;
  for (const SlotRef& ref : db.LiveElements(DatabaseKey{})) {
    // These pointers are kept until the drawing is finished, so nothing called on the way may add
    // or remove elements.
    const StoredElement* e = db.Find(ref);
    if (e->record.header.story != story || ElementHiddenFromView(e->record.header.guid))
      continue;
    elements.push_back(e);
    // Entry k belongs to elements[k] throughout, so both lists grow together, after the checks
    // that skip an element.
    primitives.push_back(ElementPrimitives(*e));
    for (const StoredPrimitive& p : primitives.back()) {
      // Entry 0 of a polygon is not a point of it and would pull the sheet towards a place where
      // nothing is drawn. Points are widened by the radius, so an arc makes room for its whole
      // circle.
      for (std::size_t i = p.kind == APIPrim::Polygon ? 1 : 0; i < p.coords.size(); ++i) {
        sheet.Add({p.coords[i].x - p.r, p.coords[i].y - p.r});
        sheet.Add({p.coords[i].x + p.r, p.coords[i].y + p.r});
      }
    }
    if (IsPlacedPart(e->record.header.typeID))
      sheet.Add(e->record.object.pos);
    const PartEntry* part = FindPartEntry(*e);
    if (API_Box3D box{}; part != nullptr && part->planBox != nullptr && part->planBox(*e, box)) {
      sheet.Add({box.xMin, box.yMin});
      sheet.Add({box.xMax, box.yMax});
    }
    if (e->record.header.typeID == APIElem::Picture) {
      sheet.Add({e->record.picture.destBox.xMin, e->record.picture.destBox.yMin});
      sheet.Add({e->record.picture.destBox.xMax, e->record.picture.destBox.yMax});
    }
  }
  if (sheet.xMin > sheet.xMax)
    sheet = Sheet{0, 0, 10, 10};
  // The floor of 1 keeps the line width and the later division above zero when the story holds a
  // single point.
  double extent = std::max({sheet.xMax - sheet.xMin, sheet.yMax - sheet.yMin, 1.0});
  double w = extent / 600;
  // Labels run to the right of their points: widen the sheet so that none is cut at its edge. The
  // width is estimated at 0.6 of the font size per character, as the drawing has no font metric.
  for (std::size_t k = 0; k < elements.size(); ++k)
    for (const PlanLabel& label : PlanLabels(*elements[k], IsPlacedPart(elements[k]->record.header.typeID) && primitives[k].empty(), w))
      sheet.Add({label.x + 0.6 * label.size * static_cast<double>(label.text.size()), label.y + label.size});
  extent = std::max({sheet.xMax - sheet.xMin, sheet.yMax - sheet.yMin, 1.0});
  double margin = extent * 0.08;
  // The width is taken again from the widened sheet, so labels come out no smaller than they were
  // measured.
  w = extent / 600;
  double vx = sheet.xMin - margin, vy = -sheet.yMax - margin;
  double vw = sheet.xMax - sheet.xMin + 2 * margin, vh = sheet.yMax - sheet.yMin + 2 * margin;
  // Scales the longer side to 900 pixels and leaves the proportions as they are.
  double pixels = 900.0 / std::max(vw, vh);

  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(vw * pixels) << "\" height=\"" << Num(vh * pixels)
      << "\" viewBox=\"" << Num(vx) << " " << Num(vy) << " " << Num(vw) << " " << Num(vh) << "\">\n";
  out << "  <rect x=\"" << Num(vx) << "\" y=\"" << Num(vy) << "\" width=\"" << Num(vw) << "\" height=\"" << Num(vh)
      << "\" fill=\"white\"/>\n";
  // Areas first, so that lines and symbols stay visible on top of them.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < elements.size(); ++k) {
      const StoredElement& e = *elements[k];
      const API_Element& r = e.record;
      int32_t t = r.header.typeID;
      bool area = t == APIElem::Mesh || t == APIElem::Slab || t == APIElem::Roof || t == APIElem::Fill ||
                  t == APIElem::Zone || t == APIElem::Picture;
      // Pass 0 takes the areas and pass 1 the rest, so an element is written exactly once.
      if ((pass == 0) != area)
        continue;
      out << "  <g id=\"" << APIGuidToGSGuid(r.header.guid).ToString() << "\" class=\"type" << t << "\">\n";
      if (t == APIElem::Picture)
        PictureImage(out, e, w);
      // A part's own drawing replaces all that follows, and the group must be closed before moving
      // on. When it returns false the standard drawing goes on in the same group, after whatever
      // it has already written.
      if (const PartEntry* part = FindPartEntry(e); part != nullptr && part->draw != nullptr && part->draw(out, e, w)) {
        out << "  </g>\n";
        continue;
      }
      for (const StoredPrimitive& p : primitives[k])
        Primitive(out, p, t, w);
      if (t == APIElem::Mesh)
        MeshLinesSvg(out, e, w);
      if (t == APIElem::Mesh)
        for (std::size_t i = 1; i < e.memo.meshLevelCoords.size(); ++i) {
          const API_Coord3D& c = e.memo.meshLevelCoords[i].c;
          out << "    <circle cx=\"" << Num(c.x) << "\" cy=\"" << Num(-c.y) << "\" r=\"" << Num(2 * w)
              << "\" fill=\"#2e7d32\"/>\n    <text x=\"" << Num(c.x + 3 * w) << "\" y=\"" << Num(-c.y - 3 * w)
              << "\" font-size=\"" << Num(9 * w) << "\" font-family=\"sans-serif\" fill=\"#2e7d32\">" << Num(c.z + r.mesh.level)
              << "</text>\n";
        }
      if (std::string label = SurveyPointLabel(e); !label.empty()) {
        const API_Coord& c = r.hotspot.pos;
        out << "    <text class=\"survey\" x=\"" << Num(c.x + 3 * w) << "\" y=\"" << Num(-c.y - 3 * w) << "\" font-size=\""
            << Num(9 * w) << "\" font-family=\"sans-serif\" fill=\"#6a1b9a\">" << Escape(label) << "</text>\n";
      }
      // The same condition as the symbol argument given to PlanLabels above, so that the name
      // drawn here is the one room was made for.
      if (IsPlacedPart(t) && primitives[k].empty()) {
        const API_Coord& c = r.object.pos;
        double s = 8 * w;
        const std::string name = PlacedPartName(r);
        out << "    <path d=\"M" << Pt({c.x - s, c.y - s}) << "L" << Pt({c.x + s, c.y + s}) << "M" << Pt({c.x - s, c.y + s})
            << "L" << Pt({c.x + s, c.y - s}) << "\" stroke=\"#c62828\" stroke-width=\"" << Num(w) << "\"/>\n"
            << "    <text x=\"" << Num(c.x + s) << "\" y=\"" << Num(-c.y - s) << "\" font-size=\"" << Num(10 * w)
            << "\" font-family=\"sans-serif\" fill=\"#c62828\">" << Escape(name) << "</text>\n";
      }
      out << "  </g>\n";
    }
  }
  out << "</svg>\n";
  return out.str();
}

}  // namespace HostCore
