/*
 * Draws floor and ceiling coverings and their support runs into the plan's SVG, gives their 3D
 * boxes and finds the panel under a clicked point. Drawing and hit test read the stored parameters
 * through Params, take the outline from OutlineRings and the cells from CellsOf, clip cut cells in
 * the object's own frame and then place them in the plan, so both see the same shapes. The cell
 * arrays share one index: condition 1 is a whole panel, 2 a panel clipped to the outline, and
 * other values draw no panel.
 */
#include "host/core/plan/DrawingHelpers.h"
#include "host/parts/panels/CoveringDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/library/Library.h"
#include "host/geometry/geos/CellClip.h"

namespace HostCore {

namespace {

using namespace Drawing;

constexpr double kTwoPi = 6.283185307179586;
constexpr int kArcSegments = 24;

// The stored parameters read by name; a missing one reads 0 or no cells.
class Params {
public:
  // Keeps the handle without owning it, so the element's memo has to outlive this object.
  explicit Params(GSConstHandle handle) : handle_(handle) {}
  const API_AddParType* Find(const char* name) const {
    if (handle_ == nullptr)
      return nullptr;
    // Names are matched exactly, case included, and the first record of a name wins.
    const API_AddParType* records = API_AddParRecords(handle_);
    for (int32_t i = 0; i < API_AddParCount(handle_); ++i)
      if (std::strcmp(records[i].name, name) == 0)
        return &records[i];
    return nullptr;
  }
  double Number(const char* name) const {
    const API_AddParType* p = Find(name);
    if (p == nullptr || p->typeID == API_ParT_CString)
      return 0.0;
    if (!API_AddParIsArray(*p))
      return p->value.real;
    return Cells(name).empty() ? 0.0 : Cells(name)[0];
  }
  std::vector<double> Cells(const char* name, int32_t* columns = nullptr) const {
    const API_AddParType* p = Find(name);
    // The column count is reported even when no cells come back, so callers have to check the
    // number of cells as well.
    if (columns != nullptr)
      *columns = p != nullptr ? p->dim2 : 0;
    if (p == nullptr || p->typeID == API_ParT_CString || !API_AddParIsArray(*p) || p->value.array == nullptr)
      return {};
    // The size of the stored block limits the read, in case the dimensions promise more. The cells
    // are copied row after row, so column c of row r is at r * columns + c.
    const std::size_t stored = BMGetHandleSize(p->value.array) / sizeof(double);
    const std::size_t cells = std::min(stored, static_cast<std::size_t>(std::max(0, p->dim1 * p->dim2)));
    const double* values = reinterpret_cast<const double*>(*p->value.array);
    return std::vector<double>(values, values + cells);
  }

private:
  GSConstHandle handle_;
};

// The object's own frame into the plan: mirrored in x, turned, moved.
struct Placement {
  API_Coord pos;
  double c, s;
  bool mirrored;
  API_Coord operator()(double x, double y) const {
    // Mirroring acts on the object's own x, before the turn: (1, 0), mirrored and turned by 90
    // degrees, ends up 1 below the position.
    if (mirrored)
      x = -x;
    return {pos.x + c * x - s * y, pos.y + s * x + c * y};
  }
};

Placement PlacementOf(const API_Element& r) {
  return {r.object.pos, std::cos(r.object.angle), std::sin(r.object.angle), r.object.reflected};
}

// The arc from `start` about `centre` through `middle` to `end`, without its start.
void AppendArc(std::vector<API_Coord>& ring, const API_Coord& start, const API_Coord& centre, const API_Coord& middle,
               const API_Coord& end) {
  // The radius comes from the start; middle and end give directions. The start is read before the
  // loop and not in it, because it may refer to the ring's last vertex, which push_back can move.
  const double radius = std::hypot(start.x - centre.x, start.y - centre.y);
  auto angle = [&](const API_Coord& p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
  auto turn = [](double a) { return std::fmod(std::fmod(a, kTwoPi) + kTwoPi, kTwoPi); };
  const double a0 = angle(start);
  double sweep = turn(angle(end) - a0);
  // With the start at 0 degrees, the end at 90 and the middle at 225, the counter-clockwise sweep
  // of 90 misses the middle and becomes -270.
  if (turn(angle(middle) - a0) > sweep)
    sweep -= kTwoPi;  // the middle lies the other way round
  // Stops one short of the end: the 23 points lie between start and end, and the caller adds the
  // end as a vertex.
  for (int k = 1; k < kArcSegments; ++k) {
    const double a = a0 + sweep * k / kArcSegments;
    ring.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

// "perimeter_node" as rings in the object's frame, arcs as chords; each -1 entry closes a ring.
std::vector<std::vector<API_Coord>> OutlineRings(const Params& params) {
  std::vector<std::vector<API_Coord>> rings;
  int32_t columns = 0;
  const std::vector<double> cells = params.Cells("perimeter_node", &columns);
  if (columns != 3)
    return rings;
  const std::size_t rows = std::min(cells.size() / 3, static_cast<std::size_t>(std::max(0.0, params.Number("enne"))));
  auto at = [&](std::size_t i) { return API_Coord{cells[3 * i], cells[3 * i + 1]}; };
  auto code = [&](std::size_t i) { return static_cast<int32_t>(cells[3 * i + 2]); };
  std::vector<API_Coord> ring;
  for (std::size_t i = 0; i < rows; ++i) {
    // Three rows describe an arc from the last vertex: this one holds the centre, the next a point
    // on the way, the third the end. From (1, 0) about (0, 0) through 45 degrees to (0, 1), the
    // points come every 3.75 degrees. Without a start or two further rows, the row is an ordinary
    // vertex.
    if (code(i) == 900 && !ring.empty() && i + 2 < rows) {
      AppendArc(ring, ring.back(), at(i), at(i + 1), at(i + 2));
      ++i;  // the arc's end follows as a vertex
      continue;
    }
    // The closing row ends the ring without adding its own point; a ring of fewer than three
    // vertices is dropped.
    if (code(i) == -1) {
      if (ring.size() >= 3)
        rings.push_back(ring);
      ring.clear();
      continue;
    }
    ring.push_back(at(i));
  }
  if (ring.size() >= 3)
    rings.push_back(ring);
  return rings;
}

// A panel shows its material's surface colour. An index the project has no material for (0 in an
// unfilled cell, or a material deleted since) gets a colour of its own, the same for the same index.
std::string MaterialColour(int32_t material) {
  char text[32];
  // The range is checked before the cast to 16 bits, where a larger index could turn into that of
  // another material.
  if (material >= 1 && material <= INT16_MAX) {
    if (auto entry = GetAttributeEntry(API_MaterialID, static_cast<int16_t>(material))) {
      auto byte = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)); };
      std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(entry->rgb.f_red), byte(entry->rgb.f_green),
                    byte(entry->rgb.f_blue));
      return text;
    }
  }
  // Steps of 47 degrees of hue set neighbouring indices apart: 1 gives 47, 2 gives 94, -1 gives
  // 313. The inner remainder keeps the product from overflowing, and adding 360 lifts a negative
  // hue into range. Indices 360 apart share a colour.
  std::snprintf(text, sizeof text, "hsl(%d,45%%,72%%)", ((material % 360) * 47 % 360 + 360) % 360);
  return text;
}

std::string Path(const std::vector<std::vector<API_Coord>>& rings, const Placement* place) {
  std::string d;
  for (const auto& ring : rings) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      // Without a placement the rings are written in their own frame. The minus sign on y below
      // turns the plan's upward axis into SVG's downward one.
      const API_Coord p = place != nullptr ? (*place)(ring[i].x, ring[i].y) : ring[i];
      d += (i == 0 ? "M" : "L") + Num(p.x) + "," + Num(-p.y);
    }
    d += "Z";
  }
  return d;
}

// The cells of a covering in its own frame: each panel's rectangle turned by the layout angle about the
// layout origin, and its condition.
struct CoveringCells {
  std::vector<std::vector<API_Coord>> rectangles;
  // The centres, x and y per cell, are kept as they are before the layout turn, so code that uses
  // them has to turn them about the origin itself.
  std::vector<double> centres, conditions;
  API_Coord origin{};
  double cosine = 1.0, sine = 0.0, halfX = 0.0, halfY = 0.0;
};

CoveringCells CellsOf(const Params& params) {
  CoveringCells cells;
  cells.centres = params.Cells("posizione");
  cells.conditions = params.Cells("condizione");
  cells.halfX = params.Number("def_x_size") / 2;
  cells.halfY = params.Number("def_y_size") / 2;
  const double turn = params.Number("angolo");
  const std::vector<double> origin = params.Cells("origine");
  cells.origin = API_Coord{origin.size() > 0 ? origin[0] : 0.0, origin.size() > 1 ? origin[1] : 0.0};
  cells.cosine = std::cos(turn);
  cells.sine = std::sin(turn);
  // A cell lacking a full centre or a condition is left out, so an index below n is good for both
  // arrays.
  const std::size_t n = std::min(cells.centres.size() / 2, cells.conditions.size());
  cells.rectangles.resize(n);
  const API_Coord o = cells.origin;
  for (std::size_t k = 0; k < n; ++k)
    for (const auto& [dx, dy] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
      // Corners are turned relative to the layout origin. With origin (0, 0), centre (1, 0), half
      // sizes 0.5 and a turn of 90 degrees, the corner (0.5, -0.5) lands on (0.5, 0.5).
      const double x = cells.centres[2 * k] + dx * cells.halfX - o.x, y = cells.centres[2 * k + 1] + dy * cells.halfY - o.y;
      cells.rectangles[k].push_back({o.x + cells.cosine * x - cells.sine * y, o.y + cells.sine * x + cells.cosine * y});
    }
  return cells;
}

// Even-odd rule over every ring.
bool Inside(const std::vector<std::vector<API_Coord>>& rings, const API_Coord& p) {
  // Toggles at each edge that a ray from p towards larger x crosses. Comparing both ends with the
  // same strict test counts a vertex passed by the ray once and skips level edges, so the division
  // does not meet a height of zero.
  bool inside = false;
  for (const auto& ring : rings)
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
      if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
          p.x < ring[j].x + (p.y - ring[j].y) * (ring[i].x - ring[j].x) / (ring[i].y - ring[j].y))
        inside = !inside;
  return inside;
}

}  // namespace

bool CoveringPanelAt(const StoredElement& e, const API_Coord& point, int32_t& displayNumber) {
  if (!IsCoveringElement(e))
    return false;
  const Params params(e.memo.params.Get());
  const Placement place = PlacementOf(e.record);
  const std::vector<std::vector<API_Coord>> rings = OutlineRings(params);
  const CoveringCells cells = CellsOf(params);
  int32_t shown = 0;
  for (std::size_t k = 0; k < cells.rectangles.size(); ++k) {
    const int32_t condition = static_cast<int32_t>(cells.conditions[k]);
    // Counted before the filter, so a condition above 0 that draws no panel still advances the
    // number. Conditions 1, 0, 2 give the third cell the number 2.
    if (cells.conditions[k] > 0)
      ++shown;
    if (condition != 1 && condition != 2)
      continue;
    std::vector<std::vector<API_Coord>> shape{cells.rectangles[k]};
    // The outline is in the object's frame, so clipping has to come before placing.
    if (condition == 2)
      shape = HostGeometry::ClipCellToOutline(cells.rectangles[k], rings);
    for (auto& ring : shape)
      for (API_Coord& c : ring)
        c = place(c.x, c.y);
    if (Inside(shape, point)) {
      displayNumber = shown;
      return true;
    }
  }
  return false;
}

bool IsStructureElement(const StoredElement& e) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  // The test above 0 comes first, so an object without a part cannot match whatever the lookup
  // answers for a missing name. Comparing indices also rules out another part that merely has the
  // same name.
  return part > 0 && (part == FindLibraryPart("F_Structure") || part == FindLibraryPart("C_Structure"));
}

bool IsCoveringElement(const StoredElement& e) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  return part > 0 && (part == FindLibraryPart("Brevanto FLOOR") || part == FindLibraryPart("Brevanto CEILING"));
}

bool DrawCoveringElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsCoveringElement(e))
    return false;
  const Params params(e.memo.params.Get());
  const Placement place = PlacementOf(e.record);
  const std::vector<std::vector<API_Coord>> rings = OutlineRings(params);

  const CoveringCells grid = CellsOf(params);
  const std::vector<double>& centres = grid.centres;
  const std::vector<double>& conditions = grid.conditions;
  const double hx = grid.halfX, hy = grid.halfY;
  const API_Coord o = grid.origin;
  const double c = grid.cosine, s = grid.sine;
  const bool modules = params.Number("module_mode") != 0;
  // Materials: a listed panel type's own, else what the matrix assigns to the cell.
  int32_t assignedColumns = 0, typeColumns = 0;
  const std::vector<double> assigned = params.Cells(modules ? "attributo_mod_mat" : "attributo_mat", &assignedColumns);
  const std::vector<double> typeMaterials = params.Cells(modules ? "mat_mod" : "mat", &typeColumns);
  const std::vector<double> listed = params.Cells("differents");
  const std::size_t typeCount = std::min(listed.size(), static_cast<std::size_t>(std::max(0.0, params.Number("n_different"))));
  const std::size_t cells = grid.rectangles.size();
  const std::vector<std::vector<API_Coord>>& rectangles = grid.rectangles;

  out << "    <g class=\"covering\">\n";
  for (std::size_t k = 0; k < cells; ++k) {
    const int32_t condition = static_cast<int32_t>(conditions[k]);
    if (condition != 1 && condition != 2)
      continue;
    double material = assignedColumns > 0 && k * assignedColumns < assigned.size() ? assigned[k * assignedColumns] : 0;
    // A listed entry is a cell number counted from 1, and its position t picks the material row:
    // entry 5 at t = 0 gives the cell of index 4 the first row. If a cell is listed twice, the
    // last usable entry wins.
    for (std::size_t t = 0; t < typeCount; ++t)
      if (static_cast<std::size_t>(listed[t]) == k + 1 && typeColumns > 0 && t * typeColumns < typeMaterials.size())
        material = typeMaterials[t * typeColumns];
    std::vector<std::vector<API_Coord>> shape{rectangles[k]};
    if (condition == 2)
      shape = HostGeometry::ClipCellToOutline(rectangles[k], rings);
    // Clipping may leave nothing of a cell; its number is still used up by the labels below.
    if (shape.empty())
      continue;
    out << "      <path class=\"" << (condition == 1 ? "panel" : "cut-panel") << "\" d=\"" << Path(shape, &place)
        << "\" fill=\"" << MaterialColour(static_cast<int32_t>(material)) << "\" fill-rule=\"evenodd\" stroke=\"#455a64\""
        << " stroke-width=\"" << Num(w / 2) << "\"/>\n";
  }
  if (params.Number("anche_struttura") == 1) {
    // Supports (0.025 square at the cell's lower-left corner moved by its offset) and the bottom and
    // left beams, each as the classification found it: whole, cut to the outline, or not at all.
    const std::vector<double> supports = params.Cells("condizione_2"), beams = params.Cells("condizione_3");
    const std::vector<double> offsets = params.Cells("support_offset");
    // The extents ex and ey are halves. The piece is turned about the layout origin here, because
    // its position comes from the unturned cell centres.
    auto piece = [&](const char* kind, double x, double y, double ex, double ey, double code) {
      if (code != 1 && code != 2)
        return;
      std::vector<API_Coord> corners;
      for (const auto& [dx, dy] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
        const double px = x + dx * ex - o.x, py = y + dy * ey - o.y;
        corners.push_back({o.x + c * px - s * py, o.y + s * px + c * py});
      }
      std::vector<std::vector<API_Coord>> shape{corners};
      if (code == 2)
        shape = HostGeometry::ClipCellToOutline(corners, rings);
      if (!shape.empty())
        out << "      <path class=\"" << kind << "\" d=\"" << Path(shape, &place) << "\" fill=\"#546e7a\" stroke=\"none\"/>\n";
    };
    for (std::size_t k = 0; k < cells; ++k) {
      const double x = centres[2 * k], y = centres[2 * k + 1];
      const double ox = 2 * k + 1 < offsets.size() ? offsets[2 * k] : 0.0, oy = 2 * k + 1 < offsets.size() ? offsets[2 * k + 1] : 0.0;
      if (k < supports.size())
        piece("support", x - hx + ox, y - hy + oy, 0.0125, 0.0125, supports[k]);
      if (2 * k + 1 < beams.size()) {
        // There are two codes per cell, bottom beam then left beam. A beam stops 0.01 short at
        // both ends: a cell 0.6 wide has hx 0.3, so the half length is 0.29 and the beam 0.58
        // long.
        piece("beam", x, y - hy, hx - 0.01, 0.0125, beams[2 * k]);
        piece("beam", x - hx, y, 0.0125, hy - 0.01, beams[2 * k + 1]);
      }
    }
  }
  out << "      <path class=\"outline\" d=\"" << Path(rings, &place) << "\" fill=\"none\" stroke=\"#263238\" stroke-width=\""
      << Num(w) << "\"/>\n";
  if (params.Number("show_number") == 1 || params.Number("in_editing") == 1) {
    // The selection holds cell numbers counted from 1, not displayed numbers: with conditions 0
    // and 1, the second cell is selected as 2 but labelled 1.
    std::set<int32_t> selected;
    const std::vector<double> chosen = params.Cells("selezionati");
    for (std::size_t i = 0; i < chosen.size() && i < static_cast<std::size_t>(std::max(0.0, params.Number("n_selezionati"))); ++i)
      selected.insert(static_cast<int32_t>(chosen[i]));
    // The font size is in millimetres on a sheet at 1:100.
    const double size = std::max(params.Number("font_size"), 0.5) * 0.1;
    // Has to count as CoveringPanelAt does, so that a click reports the number shown.
    int32_t shown = 0;
    for (std::size_t k = 0; k < cells; ++k) {
      if (conditions[k] <= 0)
        continue;
      ++shown;
      const double x = centres[2 * k] - o.x, y = centres[2 * k + 1] - o.y;
      const API_Coord at = place(o.x + c * x - s * y, o.y + s * x + c * y);
      if (selected.count(static_cast<int32_t>(k + 1)) != 0)
        out << "      <path class=\"selected\" d=\"" << Path({rectangles[k]}, &place)
            << "\" fill=\"none\" stroke=\"#d50000\" stroke-width=\"" << Num(3 * w) << "\"/>\n";
      out << "      <text x=\"" << Num(at.x) << "\" y=\"" << Num(-at.y) << "\" font-size=\"" << Num(size)
          << "\" text-anchor=\"middle\" font-family=\"sans-serif\" class=\"pen" << static_cast<int32_t>(params.Number("text_pen"))
          << "\">" << shown << "</text>\n";
    }
  }
  out << "    </g>\n";
  return true;
}

bool DrawStructureElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsStructureElement(e))
    return false;
  const Params params(e.memo.params.Get());
  const Placement place = PlacementOf(e.record);
  const double length = params.Number("A"), spacing = params.Number("passo");
  const API_Coord a = place(0, 0), b = place(length, 0);
  out << "    <g class=\"structure\">\n      <line class=\"run\" x1=\"" << Num(a.x) << "\" y1=\"" << Num(-a.y) << "\" x2=\""
      << Num(b.x) << "\" y2=\"" << Num(-b.y) << "\" stroke=\"#546e7a\" stroke-width=\"" << Num(2 * w) << "\"/>\n";
  // A support every spacing from the start; the last one at the run's end only when asked for.
  std::vector<double> at;
  // The spacing test keeps a zero or negative step from looping on, and the cap bounds a tiny one.
  // The margin of 1e-9 stops rounding from setting a support at the end itself. Length 1 and
  // spacing 0.4 give 0, 0.4 and 0.8.
  if (spacing > 1e-9)
    for (double x = 0; x < length - 1e-9 && at.size() < 100000; x += spacing)
      at.push_back(x);
  // With no usable spacing or length the list is empty, and a single support is set at the run's
  // end.
  if (params.Number("last_support") == 1 || at.empty())
    at.push_back(length);
  for (double x : at) {
    const std::vector<std::vector<API_Coord>> square{{{x - 0.0125, -0.0125}, {x + 0.0125, -0.0125}, {x + 0.0125, 0.0125},
                                                      {x - 0.0125, 0.0125}}};
    out << "      <path class=\"support\" d=\"" << Path(square, &place) << "\" fill=\"#546e7a\"/>\n";
  }
  out << "    </g>\n";
  return true;
}

bool CoveringElementBox(const StoredElement& e, API_Box3D& box) {
  if (IsStructureElement(e)) {
    const Params params(e.memo.params.Get());
    const Placement place = PlacementOf(e.record);
    // A turned or mirrored run can end left of or below its start, so the two ends have to be
    // sorted into the box.
    const API_Coord a = place(0, 0), b = place(params.Number("A"), 0);
    box = API_Box3D{std::min(a.x, b.x), std::min(a.y, b.y), e.record.object.level, std::max(a.x, b.x),
                    std::max(a.y, b.y), e.record.object.level + params.Number("ZZYZX")};
    return true;
  }
  if (!IsCoveringElement(e))
    return false;
  const Params params(e.memo.params.Get());
  const std::vector<std::vector<API_Coord>> rings = OutlineRings(params);
  // Without a ring the box would stay inside out at the infinities set below.
  if (rings.empty())
    return false;
  const Placement place = PlacementOf(e.record);
  box = API_Box3D{HUGE_VAL, HUGE_VAL, 0, -HUGE_VAL, -HUGE_VAL, 0};
  for (const auto& ring : rings)
    for (const API_Coord& p : ring) {
      const API_Coord q = place(p.x, p.y);
      box.xMin = std::min(box.xMin, q.x), box.xMax = std::max(box.xMax, q.x);
      box.yMin = std::min(box.yMin, q.y), box.yMax = std::max(box.yMax, q.y);
    }
  box.zMin = e.record.object.level;
  box.zMax = e.record.object.level + params.Number("ZZYZX");
  return true;
}

}  // namespace HostCore
