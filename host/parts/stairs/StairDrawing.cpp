/*
 * Draws a stair object as SVG paths and measures its plan box, both from the parameter arrays in
 * the element's memo. ReadStair copies those arrays and the object's placement into a Stair, and
 * everything after it works on that copy. Points are gathered in the object's own frame and go
 * through Stair::Place just before they are written or measured. DrawStairElement goes flight by
 * flight and collects one walking line across them, which it draws with its arrow after the last
 * flight.
 */
#include "host/parts/stairs/StairDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/library/Library.h"
#include "host/core/plan/DrawingHelpers.h"

namespace HostCore {

namespace {

using namespace Drawing;

constexpr double kPi = 3.141592653589793;
// With 16 chords to an arc, AppendArc adds 15 points between the ends and then the end itself.
constexpr int kArcSegments = 16;
// Upper limits for the flights and for the rows on a side; a larger stored count is cut down to
// them, which also bounds the loops.
constexpr int32_t kColumns = 10;
constexpr int32_t kRows = 50;

// A numeric array parameter's cells, never more than its handle holds; empty when it is missing, a text
// or not an array.
struct Array {
  std::vector<double> cells;
  int32_t columns = 0;
  // Cells lie row by row, and one outside the stored cells reads as 0.0, so a short array needs no
  // check by the caller. With 40 columns, row 2 and column 5 give cell 85.
  double At(int32_t row, int32_t column) const {
    const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + column;
    return row >= 0 && column >= 0 && column < columns && i < cells.size() ? cells[i] : 0.0;
  }
  double At(int32_t cell) const { return cell >= 0 && static_cast<std::size_t>(cell) < cells.size() ? cells[cell] : 0.0; }
};

bool ReadArray(GSConstHandle params, const char* name, Array& out) {
  const API_AddParType* p = FindParam(params, name);
  if (p == nullptr || p->typeID == API_ParT_CString || !API_AddParIsArray(*p) || p->value.array == nullptr ||
      p->dim1 <= 0 || p->dim2 <= 0)
    return false;
  // The handle's size is in bytes. If the dimensions declare 50 x 40 = 2000 cells but the handle
  // holds 1600, only 1600 are copied.
  const std::size_t stored = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(double);
  const std::size_t wanted = static_cast<std::size_t>(p->dim1) * static_cast<std::size_t>(p->dim2);
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  out.cells.assign(cells, cells + std::min(stored, wanted));
  out.columns = p->dim2;
  return true;
}

// The count in a cell, within 0 .. most (a damaged object draws no more than its arrays hold).
int32_t CountAt(const Array& a, int32_t cell, int32_t most) {
  // The clamp comes before the cast because converting a double beyond int32_t's range is
  // undefined. With a limit of 50, a cell of 60 gives 50, -3 gives 0 and 3.9 gives 3.
  const double v = a.At(cell);
  return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(most))) : 0;
}

struct Stair {
  Array nodes, centres, counts, rightCounts, kinds, handrail, editing;
  int32_t flights = 0;
  API_Coord pos{};
  double c = 1, s = 0;
  bool mirrored = false;

  // Mirrors, then turns, then shifts; the mirror must come first because it is about the object's
  // own y axis. At position (10, 0) with a quarter turn, (1, 2) lands on (8, 1), or on (8, -1)
  // when mirrored.
  API_Coord Place(const API_Coord& p) const {
    const double x = mirrored ? -p.x : p.x;
    return {pos.x + c * x - s * p.y, pos.y + s * x + c * p.y};
  }
  // A flight takes four columns: left x, left y, right x, right y, with side 0 the left. The right
  // node of flight 1 is in columns 6 and 7.
  API_Coord Node(int32_t f, int side, int32_t r) const {
    return {nodes.At(r, 4 * f + 2 * side), nodes.At(r, 4 * f + 2 * side + 1)};
  }
  // Laid out like the nodes; row r holds the centre for the edge from row r to r + 1, and (0, 0)
  // there means a straight edge.
  API_Coord Centre(int32_t f, int side, int32_t r) const {
    return {centres.At(r, 4 * f + 2 * side), centres.At(r, 4 * f + 2 * side + 1)};
  }
  int32_t Rows(int32_t f, int side) const { return CountAt(side == 0 ? counts : rightCounts, f, kRows); }
};

bool ReadStair(const StoredElement& e, Stair& stair) {
  if (e.record.header.typeID != APIElem::Object || e.record.object.libInd <= 0 ||
      e.record.object.libInd != FindLibraryPart("Selvo_STAIR"))
    return false;
  GSConstHandle params = e.memo.params.Get();
  if (!ReadArray(params, "nodes", stair.nodes) || !ReadArray(params, "centri", stair.centres) ||
      !ReadArray(params, "enne", stair.counts) || !ReadArray(params, "enne2", stair.rightCounts) ||
      !ReadArray(params, "tipo_scala", stair.kinds) || FindParam(params, "flight_number") == nullptr)
    return false;
  // These two may be missing: their empty arrays read as 0.0, which means no handrail and no
  // editing.
  ReadArray(params, "handrail", stair.handrail);
  ReadArray(params, "in_editing", stair.editing);
  const double flights = Number(params, "flight_number");
  stair.flights = std::isfinite(flights) ? static_cast<int32_t>(std::clamp(flights, 0.0, double{kColumns})) : 0;
  stair.pos = e.record.object.pos;
  stair.c = std::cos(e.record.object.angle);
  stair.s = std::sin(e.record.object.angle);
  stair.mirrored = e.record.object.reflected;
  return true;
}

// The chords of the arc about the centre from a to b, the one of less than half a turn, without a.
void AppendArc(std::vector<API_Coord>& points, const API_Coord& a, const API_Coord& b, const API_Coord& centre) {
  const double r = std::hypot(a.x - centre.x, a.y - centre.y);
  const double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
  // The remainder brings the difference into -pi .. pi, so the short way round is taken even
  // across atan2's jump. From 170 to -170 degrees the raw difference is -340 and the sweep 20.
  const double sweep = std::remainder(std::atan2(b.y - centre.y, b.x - centre.x) - a0, 2 * kPi);
  for (int k = 1; k < kArcSegments; ++k) {
    const double angle = a0 + sweep * k / kArcSegments;
    points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  // The end is the stored node, not a computed point, so the next edge starts exactly where this
  // one stops.
  points.push_back(b);
}

// A side of column f from row `from` to row `to` (either way), arcs followed; in the object's frame.
void AppendSide(const Stair& stair, int32_t f, int side, int32_t from, int32_t to, std::vector<API_Coord>& points) {
  // Both rows must exist, so callers pass only sides with at least one row. When from equals to,
  // the result is that single node.
  const int step = to >= from ? 1 : -1;
  points.push_back(stair.Node(f, side, from));
  for (int32_t r = from; r != to; r += step) {
    const int32_t leaving = std::min(r, r + step);  // the edge between two rows leaves the lower one
    // Going down from row 5 to row 4 reads the centre in row 4, the same one as going up, so both
    // directions trace the same curve.
    const API_Coord centre = stair.Centre(f, side, leaving);
    const API_Coord next = stair.Node(f, side, r + step);
    if (centre.x != 0.0 || centre.y != 0.0)
      AppendArc(points, stair.Node(f, side, r), next, centre);
    else
      points.push_back(next);
  }
}

std::string PathOf(const Stair& stair, const std::vector<API_Coord>& points, bool closed) {
  std::string d;
  for (std::size_t i = 0; i < points.size(); ++i)
    d += (i == 0 ? "M" : "L") + Pt(stair.Place(points[i]));
  return closed ? d + "Z" : d;
}

}  // namespace

bool DrawStairElement(std::ostream& out, const StoredElement& e, double w) {
  Stair stair;
  if (!ReadStair(e, stair))
    return false;
  bool editing = false;
  // A single cell equal to 1 shows the hotspots of the whole stair.
  for (double v : stair.editing.cells)
    editing = editing || v == 1.0;
  std::vector<API_Coord> walk;
  for (int32_t f = 0; f < stair.flights; ++f) {
    const int32_t left = stair.Rows(f, 0), right = stair.Rows(f, 1);
    // Without this skip, AppendSide would be asked to start or end at row -1.
    if (left == 0 || right == 0)
      continue;
    const int32_t kind = static_cast<int32_t>(stair.kinds.At(f));
    std::vector<API_Coord> outline;
    AppendSide(stair, f, 0, 0, left - 1, outline);
    std::vector<API_Coord> back;
    AppendSide(stair, f, 1, right - 1, 0, back);
    outline.insert(outline.end(), back.begin(), back.end());
    const bool shaded = kind == 1 || kind == 2;
    out << "    <path class=\"stair-column\" d=\"" << PathOf(stair, outline, true) << "\" fill=\""
        << (shaded ? "#d7d7d7" : "none") << "\" stroke=\"#37474f\" stroke-width=\"" << Num(w) << "\"/>\n";
    // Rows are paired only as far as both sides have them: 12 on the left and 10 on the right give
    // 10 treads.
    const int32_t both = std::min(left, right);
    if (kind == 0) {
      std::string d;
      for (int32_t r = 0; r < both; ++r)
        d += "M" + Pt(stair.Place(stair.Node(f, 0, r))) + "L" + Pt(stair.Place(stair.Node(f, 1, r)));
      out << "    <path class=\"stair-treads\" d=\"" << d << "\" stroke=\"#37474f\" stroke-width=\"" << Num(w)
          << "\"/>\n";
    }
    if (kind == 0 || kind == 3) {
      for (int32_t r = 0; r < both; ++r) {
        const API_Coord a = stair.Node(f, 0, r), b = stair.Node(f, 1, r);
        walk.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
      }
    } else {
      // The other kinds add one point, the average of the outline's points. Arc points count too,
      // so a curved edge pulls it nearer.
      API_Coord sum{0, 0};
      for (const API_Coord& p : outline)
        sum = {sum.x + p.x, sum.y + p.y};
      walk.push_back({sum.x / outline.size(), sum.y / outline.size()});
    }
    for (int side = 0; side < 2; ++side) {
      // The flight is the row and the side is the column here, unlike the one-row lookup used for
      // the counts and kinds.
      if (stair.handrail.At(f, side) != 1.0)
        continue;
      std::vector<API_Coord> rail;
      AppendSide(stair, f, side, 0, side == 0 ? left - 1 : right - 1, rail);
      out << "    <path class=\"stair-handrail\" d=\"" << PathOf(stair, rail, false)
          << "\" fill=\"none\" stroke=\"#5d4037\" stroke-width=\"" << Num(4 * w) << "\"/>\n";
    }
    if (editing)
      for (int side = 0; side < 2; ++side)
        for (int32_t r = 0, rows = side == 0 ? left : right; r < rows; ++r)
          out << "    <circle class=\"hotspot\" cx=\"" << Num(stair.Place(stair.Node(f, side, r)).x) << "\" cy=\""
              << Num(-stair.Place(stair.Node(f, side, r)).y) << "\" r=\"" << Num(2 * w)
              << "\" fill=\"none\" stroke=\"#d81b60\" stroke-width=\"" << Num(w / 2) << "\"/>\n";
  }
  // A lone landing leaves a single point, which gives neither line nor arrow.
  if (walk.size() >= 2) {
    out << "    <path class=\"stair-walking-line\" d=\"" << PathOf(stair, walk, false)
        << "\" fill=\"none\" stroke=\"#1e88e5\" stroke-width=\"" << Num(w) << "\"/>\n";
    // The arrow at the top: two strokes back from the last point, about the last piece's direction.
    const API_Coord tip = stair.Place(walk.back()), from = stair.Place(walk[walk.size() - 2]);
    // The strokes have a fixed plan length of 0.25 and open 0.4 radians to either side of straight
    // back. For a line heading along +x they end about 0.23 behind the tip and 0.10 to each side.
    const double angle = std::atan2(tip.y - from.y, tip.x - from.x), size = 0.25;
    std::string d;
    for (double side : {-1.0, 1.0}) {
      const double a = angle + kPi + side * 0.4;
      d += "M" + Pt(tip) + "L" + Pt({tip.x + size * std::cos(a), tip.y + size * std::sin(a)});
    }
    out << "    <path class=\"stair-arrow\" d=\"" << d << "\" stroke=\"#1e88e5\" stroke-width=\"" << Num(w) << "\"/>\n";
  }
  return true;
}

bool StairElementBox(const StoredElement& e, API_Box3D& box) {
  Stair stair;
  if (!ReadStair(e, stair))
    return false;
  // Starts inside out, so the first node sets all four plan limits.
  box = API_Box3D{HUGE_VAL, HUGE_VAL, 0, -HUGE_VAL, -HUGE_VAL, 0};
  bool any = false;
  for (int32_t f = 0; f < stair.flights; ++f)
    for (int side = 0; side < 2; ++side)
      for (int32_t r = 0, rows = stair.Rows(f, side); r < rows; ++r) {
        const API_Coord p = stair.Place(stair.Node(f, side, r));
        box.xMin = std::min(box.xMin, p.x), box.xMax = std::max(box.xMax, p.x);
        box.yMin = std::min(box.yMin, p.y), box.yMax = std::max(box.yMax, p.y);
        any = true;
      }
  box.zMin = e.record.object.level;
  box.zMax = e.record.object.level + Number(e.memo.params.Get(), "ZZYZX");
  // The box is written even when no node was found, so its values count only when this returns
  // true.
  return any;
}

}  // namespace HostCore
