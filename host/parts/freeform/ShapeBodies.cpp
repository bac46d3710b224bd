/*
 * Turns the parameters of a free-form object into its plan drawing, its 3D box and its volume.
 * BodyOf is the common source of base contours, height and apex flag; where it answers false there
 * is no volume, a box exists only for a 3D polyline, and the drawing goes by the kind of part.
 * Contours stay in the object's own frame, and Placement carries their points into the plan as the
 * last step. While globals are initialised, a script action "report" is registered that journals
 * volumes and boxes of the current database's live elements.
 */
#include "host/parts/freeform/ShapeBodies.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/api/APIAttributes.h"
#include "host/core/HostCore.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/plan/DrawingHelpers.h"
#include "host/core/script/Script.h"
#include "host/geometry/Solid3D.h"

namespace HostCore {

// A name listed here but not tested in KindOf, such as Qvale_TUBE, is drawn as lines. A new body
// kind needs its name here for the part table, a test in KindOf and a case in BodyOf.
const std::vector<std::string> kShapePartNames = {
    "Qvale_PRISM",   "Qvale_CYLIND",    "Qvale_PYRAMID", "Qvale_CONE",      "Qvale_SPHERE",    "Qvale_3D_TEXT",
    "Qvale_EXTRUSION", "Qvale_RULED",   "Qvale_TWISTER", "Qvale_BEND",      "Qvale_REVOLVE",   "Qvale_SPIRAL",
    "Qvale_TUBE",    "Qvale_SWEEP",     "Qvale_RULED_SURF", "Qvale_TRANS_SURF", "Qvale_COONS_SURF", "VN_3D_POLYLINE",
    "VN_CUTHOLE",    "VN_CUTPLANE"};

namespace {

using namespace Drawing;
using Ring = std::vector<API_Coord>;
constexpr double kPi = 3.14159265358979323846;

enum class Kind { Prism, Cylinder, Pyramid, Cone, Extrusion, Sphere, Text3D, CutPlane, Lines, Polyline3D, None };

Kind KindOf(const StoredElement& e) {
  const LibraryStore::Part* part = LibraryStore::PartAt(e.record.object.libInd);
  if (part == nullptr)
    return Kind::None;
  const std::string key = LibraryStore::NameKey(part->name);
  auto is = [&key](const char* name) { return LibraryStore::NameKey(name) == key; };
  if (is("Qvale_PRISM")) return Kind::Prism;
  if (is("Qvale_CYLIND")) return Kind::Cylinder;
  if (is("Qvale_PYRAMID")) return Kind::Pyramid;
  if (is("Qvale_CONE")) return Kind::Cone;
  if (is("Qvale_EXTRUSION")) return Kind::Extrusion;
  if (is("Qvale_SPHERE")) return Kind::Sphere;
  if (is("Qvale_3D_TEXT")) return Kind::Text3D;
  if (is("VN_CUTPLANE")) return Kind::CutPlane;
  if (is("VN_3D_POLYLINE")) return Kind::Polyline3D;
  return Kind::Lines;
}

// The host's arc resolution: chords per arc.
int32_t ChordsPerArc() { return std::max<int32_t>(1, ArcChords()); }

// The fields follow the first four columns of the array, so Outline can fill them in order.
// OutlineRings ignores z, which serves the box of a 3D polyline.
struct Row {
  double x, y, marker, z;
};

// The rows of "perimetro_base" that "enne_base" counts.
std::vector<Row> Outline(GSConstHandle params) {
  std::vector<Row> rows;
  const API_AddParType* p = FindParam(params, "perimetro_base");
  if (p == nullptr || !API_AddParIsArray(*p) || p->value.array == nullptr || p->dim2 < 4)
    return rows;
  const std::size_t stored = BMGetHandleSize(p->value.array) / sizeof(double);
  // Counts whole rows that are both declared and stored, so a short array is not read past its
  // end. With 4 columns, 10 declared rows and 30 stored numbers this is min(30, 40) / 4 = 7.
  const std::size_t available = std::min(stored, static_cast<std::size_t>(p->dim1) * p->dim2) / p->dim2;
  const std::size_t count = std::min(available, static_cast<std::size_t>(std::max(0.0, Number(params, "enne_base"))));
  const double* v = reinterpret_cast<const double*>(*p->value.array);
  for (std::size_t i = 0; i < count; ++i)
    rows.push_back({v[i * p->dim2], v[i * p->dim2 + 1], v[i * p->dim2 + 2], v[i * p->dim2 + 3]});
  return rows;
}

// The arc from a through m to b, without a, in the given number of chords; false when the three points
// make no arc (then the caller keeps the straight edges).
bool AppendArc(Ring& ring, const API_Coord& a, const API_Coord& m, const API_Coord& b, int32_t chords) {
  // Four times the signed area of the triangle a, m, b: about 0 when the points lie on a line or
  // coincide, and the centre below divides by it. For a (1, 0), m (0, 1) and b (-1, 0) it is 4,
  // and the centre comes out as (0, 0).
  const double d = 2 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
  if (std::fabs(d) < 1e-12)
    return false;
  const double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
  const API_Coord c{(a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d,
                    (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d};
  const double r = std::hypot(a.x - c.x, a.y - c.y);
  auto turn = [](double t) { return std::fmod(std::fmod(t, 2 * kPi) + 2 * kPi, 2 * kPi); };
  const double a0 = std::atan2(a.y - c.y, a.x - c.x);
  // The counter-clockwise turn from a to b, from 0 up to 2 pi. In the example above it is pi, and
  // m at pi/2 lies within it; with m at (0, -1) the turn to m is 3 pi/2, so the sweep becomes -pi.
  double sweep = turn(std::atan2(b.y - c.y, b.x - c.x) - a0);
  if (turn(std::atan2(m.y - c.y, m.x - c.x) - a0) > sweep)
    sweep -= 2 * kPi;  // through m the other way round
  // OutlineRings passes ring.back() as a, and push_back may move the ring's storage, so nothing
  // from here on may read a; centre, radius and angles are already taken.
  for (int32_t k = 1; k <= chords; ++k) {
    const double t = a0 + sweep * k / chords;
    ring.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  // The last computed point gives way to b itself, so rounding leaves no gap to the next edge.
  // This relies on at least one chord, which ChordsPerArc ensures; with none it would overwrite a.
  ring.back() = b;
  return true;
}

// The outline's contours in the object's frame, each arc point (marker 2) an arc at the host's
// resolution, a -1 marker ending a contour; the first the outer one, the rest holes.
// As lines (paths, polylines), open ones of two points are kept and a closing vertex stays.
std::vector<Ring> OutlineRings(const std::vector<Row>& rows, bool asLines = false) {
  std::vector<Ring> rings;
  Ring ring;
  const int32_t chords = ChordsPerArc();
  auto finish = [&rings, &ring, asLines] {
    // A body's contour is closed implicitly, so a last vertex equal to the first would add an edge
    // of no length.
    if (!asLines && ring.size() >= 2 && std::fabs(ring.front().x - ring.back().x) < 1e-9 &&
        std::fabs(ring.front().y - ring.back().y) < 1e-9)
      ring.pop_back();
    if (ring.size() >= (asLines ? 2u : 3u))
      rings.push_back(ring);
    ring.clear();
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const API_Coord p{rows[i].x, rows[i].y};
    // An arc point needs a vertex before it and a row after it; without either it is taken as an
    // ordinary vertex.
    if (rows[i].marker == 2.0 && !ring.empty() && i + 1 < rows.size()) {
      const API_Coord next{rows[i + 1].x, rows[i + 1].y};
      if (!AppendArc(ring, ring.back(), p, next, chords)) {
        ring.push_back(p);
        ring.push_back(next);
      }
      // The arc has used up the end row, which the extra step skips, so its -1 marker has to be
      // honoured here, or the next contour would run on from this one.
      if (rows[i + 1].marker == -1.0)
        finish();
      ++i;
      continue;
    }
    ring.push_back(p);
    if (rows[i].marker == -1.0)
      finish();
  }
  // Takes in a last contour without a -1 marker; after a marker the ring is empty and nothing is
  // added.
  finish();
  return rings;
}

// A regular polygon of the sides on the circle of the radius, its first vertex at the angle.
Ring RegularRing(int32_t sides, double radius, double first) {
  Ring ring;
  for (int32_t k = 0; k < sides; ++k) {
    const double t = first + 2 * kPi * k / sides;
    ring.push_back({radius * std::cos(t), radius * std::sin(t)});
  }
  return ring;
}

// A body: its base contours in the object's frame, its height and whether it rises to an apex over the
// frame's origin.
struct Body {
  std::vector<Ring> rings;
  double height = 0.0;
  bool apex = false;
};

bool BodyOf(const StoredElement& e, Body& body) {
  const Kind kind = KindOf(e);
  GSConstHandle params = e.memo.params.Get();
  const double size = Number(params, "A") * e.record.object.xRatio;
  // The side count is brought into 3 to 1000 after the cast has cut its fraction: 2 gives 3, 6.9
  // gives 6.
  const int32_t sides = std::clamp(static_cast<int32_t>(Number(params, "lati")), 3, 1000);
  body.height = Number(params, "zzyzx");
  switch (kind) {
    // The start angle puts a level edge at the bottom. With 4 sides it is -135 degrees and the
    // next vertex is at -45; size 1 then gives a square of side 0.707, since the vertices lie on a
    // circle of that diameter.
    case Kind::Prism: body.rings = {RegularRing(sides, size / 2, -kPi / 2 - kPi / sides)}; break;
    case Kind::Cylinder: body.rings = {RegularRing(sides, size / 2, 0.0)}; break;
    case Kind::Pyramid:
      body.apex = true;
      // A custom base keeps the coordinates of its rows; A and the x ratio do not scale it.
      if (Text(params, "profilo") == "CUSTOM")
        body.rings = OutlineRings(Outline(params));
      else
        body.rings = {RegularRing(sides, size / 2, -kPi / 2 - kPi / sides)};
      break;
    case Kind::Cone:
      body.apex = true;
      body.rings = {RegularRing(sides, size / 2, 0.0)};
      break;
    case Kind::Extrusion: body.rings = OutlineRings(Outline(params)); break;
    default: return false;
  }
  // After true there is at least one contour, which is why the callers may use rings[0] without a
  // test.
  return !body.rings.empty() && body.height > 0.0;
}

struct Placement {
  API_Coord pos;
  double c, s;
  bool mirrored;
  API_Coord operator()(const API_Coord& p) const {
    // Mirroring comes before turning, and swapping them would change the result. The point (1, 0),
    // mirrored, turned by 90 degrees and moved to (10, 0), becomes (10, -1).
    const double x = mirrored ? -p.x : p.x;
    return {pos.x + c * x - s * p.y, pos.y + s * x + c * p.y};
  }
};
Placement PlacementOf(const API_Element& r) {
  return {r.object.pos, std::cos(r.object.angle), std::sin(r.object.angle), r.object.reflected};
}

std::string PenColour(int16_t pen) {
  const std::optional<AttributeEntry> entry = GetAttributeEntry(API_PenID, pen);
  if (!entry)
    return "#212121";
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(entry->rgb.f_red * 255)),
                static_cast<int>(std::lround(entry->rgb.f_green * 255)),
                static_cast<int>(std::lround(entry->rgb.f_blue * 255)));
  return text;
}

void ReportVolumes(const ScriptLine& line) {
  if (line.args.size() != 1 || line.args[0] != "volumes")
    throw ScriptStop("line " + std::to_string(line.number) + ": report needs \"volumes\"");
  ElementDatabase& db = ElementDatabase::Instance();
  for (const SlotRef& ref : db.LiveElements(db.Current())) {
    const StoredElement* e = db.Find(ref);
    double volume = 0.0;
    API_Box3D box{};
    // A 3D polyline has a box but no volume, so it is passed over here like an element with
    // neither.
    if (e == nullptr || !ShapeElementVolume(*e, volume) || !ShapeElementBox(*e, box))
      continue;
    Journal("volume of object " + std::to_string(ref.index) + ": " + Num(volume) + " box " + Num(box.xMin) + " " +
            Num(box.yMin) + " " + Num(box.zMin) + " " + Num(box.xMax) + " " + Num(box.yMax) + " " + Num(box.zMax));
  }
}

// The comma expression runs the registration as a side effect of initialising this constant, whose
// value is not used.
const bool registered = (RegisterScriptAction("report", ReportVolumes), true);

}  // namespace

bool ShapeElementVolume(const StoredElement& element, double& volume) {
  Body body;
  if (!BodyOf(element, body))
    return false;
  // The body as a closed mesh; its volume measured on it.
  std::vector<Geometry::Body3D> bodies;
  std::string error;
  // The mesh is built in the object's own frame with the base at 0, since moving, turning,
  // mirroring and the level leave a volume unchanged.
  if (body.apex) {
    Geometry::Body3D cone;
    if (!Geometry::ApexBody(body.rings[0], 0.0, API_Coord3D{0, 0, body.height}, cone, error))
      return false;
    bodies.push_back(std::move(cone));
  } else if (!Geometry::PrismBodies(body.rings, 0.0, body.height, {}, bodies, error)) {
    return false;
  }
  volume = 0.0;
  // One outline may yield several bodies, so their volumes are added. After a failure the sum may
  // be partial, so volume counts only on true.
  for (const Geometry::Body3D& b : bodies) {
    double part = 0.0;
    if (!Geometry::BodyVolume(b, part, error))
      return false;
    volume += part;
  }
  return true;
}

bool ShapeElementBox(const StoredElement& element, API_Box3D& box) {
  const Placement place = PlacementOf(element.record);
  const double level = element.record.object.level;
  // Starts inside out, so that the first point sets both ends of the ranges. After false the box
  // must not be used, as it may still be in this state.
  box = API_Box3D{DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
  auto add = [&box](const API_Coord& p, double z) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.zMin = std::min(box.zMin, z);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
    box.zMax = std::max(box.zMax, z);
  };
  if (KindOf(element) == Kind::Polyline3D) {
    const std::vector<Row> rows = Outline(element.memo.params.Get());
    for (const Row& row : rows)
      add(place({row.x, row.y}), level + row.z);
    return !rows.empty();
  }
  Body body;
  if (!BodyOf(element, body))
    return false;
  for (const API_Coord& p : body.rings[0]) {
    add(place(p), level);
    if (!body.apex)
      add(place(p), level + body.height);
  }
  // The apex stands over the frame's origin, which a custom base need not contain, so it can widen
  // the box in plan as well as in height.
  if (body.apex)
    add(place({0, 0}), level + body.height);
  return true;
}

bool DrawShapeElement(std::ostream& out, const StoredElement& element, double w) {
  const API_Element& r = element.record;
  const Placement place = PlacementOf(r);
  Body body;
  if (BodyOf(element, body)) {
    // The section at mid-height: the base, or for a body to an apex the base halved towards the apex.
    std::string d;
    for (const Ring& ring : body.rings) {
      for (std::size_t i = 0; i < ring.size(); ++i) {
        // Halfway up, a point has gone half the way to the axis through the origin: (2, 0) becomes
        // (1, 0).
        const API_Coord p = body.apex ? API_Coord{ring[i].x / 2, ring[i].y / 2} : ring[i];
        d += (i == 0 ? "M" : "L") + Pt(place(p)) + " ";
      }
      d += "Z ";
    }
    d.pop_back();
    out << "    <path class=\"freeform-section\" d=\"" << d << "\" fill=\"" << PenColour(r.object.sectPen1)
        << "\" fill-opacity=\"0.35\" fill-rule=\"evenodd\" data-cut-fill=\"" << r.object.sectFill << "\" stroke=\""
        << PenColour(r.object.pen) << "\" stroke-width=\"" << Num(w) << "\"/>\n";
    return true;
  }
  GSConstHandle params = element.memo.params.Get();
  const double sizeA = Number(params, "A") * r.object.xRatio, sizeB = Number(params, "B") * r.object.yRatio;
  const std::string pen = PenColour(r.object.pen);
  switch (KindOf(element)) {
    case Kind::Sphere: {
      // The ellipse of its two plan radii, the sizes A and B.
      std::string d;
      // Gives 73 points in steps of 5 degrees; the last repeats the first, which closes the path
      // without a Z.
      for (int32_t k = 0; k <= 72; ++k) {
        const double t = 2 * kPi * k / 72;
        d += (k == 0 ? "M" : "L") + Pt(place({sizeA * std::cos(t), sizeB * std::sin(t)})) + " ";
      }
      d.pop_back();
      out << "    <path class=\"freeform-sphere\" d=\"" << d << "\" fill=\"none\" stroke=\"" << pen
          << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      return true;
    }
    case Kind::Text3D: {
      const API_Coord at = place({0, 0});
      const double size = std::max(std::fabs(Number(params, "size")), 0.1);
      // SVG's y axis points down, so y and the angle change sign. The turn is about the text's own
      // anchor, and mirroring does not affect the text.
      out << "    <text class=\"freeform-text\" x=\"" << Num(at.x) << "\" y=\"" << Num(-at.y) << "\" font-size=\""
          << Num(size) << "\" font-family=\"sans-serif\" fill=\"" << pen << "\" transform=\"rotate("
          << Num(-r.object.angle * 180 / kPi) << " " << Num(at.x) << " " << Num(-at.y) << ")\">"
          << Escape(Text(params, "F")) << "</text>\n";
      return true;
    }
    case Kind::CutPlane: {
      // Its trace: the horizontal line of the plane, A long about its position.
      out << "    <path class=\"freeform-cut-plane\" d=\"M" << Pt(place({-sizeA / 2, 0})) << " L"
          << Pt(place({sizeA / 2, 0})) << "\" fill=\"none\" stroke=\"" << pen << "\" stroke-dasharray=\""
          << Num(4 * w) << " " << Num(2 * w) << "\" stroke-width=\"" << Num(w) << "\"/>\n";
      return true;
    }
    default: break;
  }
  // Any other type: its profile, path or polyline, arcs through their points.
  const std::vector<Ring> rings = OutlineRings(Outline(element.memo.params.Get()), true);
  // A body kind that BodyOf refused, such as an extrusion of height 0, gets here too and shows its
  // contour. With no rows to draw from, false leaves the object to its primitives and cross.
  if (rings.empty())
    return false;
  for (const Ring& ring : rings) {
    std::string d;
    for (std::size_t i = 0; i < ring.size(); ++i)
      d += (i == 0 ? "M" : "L") + Pt(place(ring[i])) + " ";
    d.pop_back();
    out << "    <path class=\"freeform-line\" d=\"" << d << "\" fill=\"none\" stroke=\"" << PenColour(r.object.pen)
        << "\" stroke-width=\"" << Num(w) << "\"/>\n";
  }
  return true;
}

}  // namespace HostCore
