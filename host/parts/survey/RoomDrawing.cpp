/*
 * Turns a room object's parameter arrays into a plan drawing, a bounding box and a test for which
 * side lies under a point. Each public function checks the part first and then has Read build a
 * fresh Room, with nodes and hotspots already in plan coordinates. Sides, gaps and chords refer to
 * nodes or sides by index, so Read has to fill the nodes first, then the sides, then the gaps. The
 * drawing goes from the sides up to the room's name, so later labels lie over earlier lines.
 */
#include "host/parts/survey/RoomDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/core/library/Library.h"
#include "host/core/plan/DrawingHelpers.h"

namespace HostCore {

namespace {

using namespace Drawing;

// Bounds the nodes, and the sides and diagonals as well; the smaller limit below is for openings
// and hotspots.
constexpr int32_t kMaxNodes = 100;
constexpr int32_t kMaxEntries = 50;
// How near a drawn side a click names the room.
constexpr double kSideTolerance = 0.05;

// A number array parameter's cells (as many as its handle holds, at most its dimensions).
std::vector<double> Cells(GSConstHandle params, const char* name) {
  const API_AddParType* p = FindParam(params, name);
  if (p == nullptr || !API_AddParIsArray(*p) || p->typeID == API_ParT_CString || p->value.array == nullptr)
    return {};
  const std::size_t stored = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(double);
  // A negative dimension counts as zero, because casting it to size_t would make it a huge number.
  const std::size_t declared = static_cast<std::size_t>(std::max(0, p->dim1)) * static_cast<std::size_t>(std::max(0, p->dim2));
  const double* values = reinterpret_cast<const double*>(*p->value.array);
  return std::vector<double>(values, values + std::min(stored, declared));
}

// The row width comes from the caller, not from the array's own dimensions: with 6 columns, row 2
// and column 1 give cell 13. Cells past the end and non-finite values read as 0.0.
double Cell(const std::vector<double>& cells, int32_t row, int32_t columns, int32_t column) {
  const std::size_t at = static_cast<std::size_t>(row) * columns + column;
  return at < cells.size() && std::isfinite(cells[at]) ? cells[at] : 0.0;
}

// A 1-based node number stored in a cell, as a 0-based index within the room; -1 when it is none.
int32_t NodeIndex(double stored, int32_t nodes) {
  // Written as a negated range test so that a NaN is refused too. In a room of 4 nodes, 3 gives
  // index 2, while 0 and 5 give -1.
  if (!(stored >= 1.0 && stored <= nodes))
    return -1;
  return static_cast<int32_t>(stored) - 1;
}

std::string Fixed2(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The room as the plan shows it.
struct Room {
  std::vector<API_Coord> nodes;                      // in the plan
  struct Side { int32_t a, b; double length; bool measured; };
  // One entry for each counted row of "lati"; an unusable row stays as a placeholder with a = -1,
  // so that a side's index plus one remains its number.
  std::vector<Side> sides;
  struct Gap { int32_t side; double from, to; std::string name; };  // along the side, from its node a
  // The side here is a usable one, since Read adds no gap for a placeholder; the drawing relies on
  // that when it looks up the nodes.
  std::vector<Gap> gaps;
  struct Chord { int32_t a, b; double length; };
  std::vector<Chord> chords;
  struct Spot { API_Coord at; bool provisional; };
  std::vector<Spot> hotspots;
  std::string name;
  bool dimensions = false, markers = false;
};

bool IsRoom(const StoredElement& e) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  return part > 0 && part == FindLibraryPart("Orvenna_ROOM");
}

Room Read(const StoredElement& e) {
  Room room;
  GSConstHandle params = e.memo.params.Get();
  const std::vector<double> counts = Cells(params, "enne");
  auto count = [&](int32_t i, int32_t max) {
    const double v = i < static_cast<int32_t>(counts.size()) ? counts[i] : 0.0;
    // A count out of range means none, not the maximum: 120 nodes with a limit of 100 give 0. The
    // comparison also turns a NaN into 0.
    return v >= 0 && v <= max ? static_cast<int32_t>(v) : 0;
  };
  const int32_t n = count(0, kMaxNodes), sides = count(1, kMaxNodes), entries = count(2, kMaxNodes);
  const int32_t spots = count(3, kMaxEntries), openings = count(4, kMaxEntries);
  const API_ObjectType& o = e.record.object;
  const double c = std::cos(o.angle), s = std::sin(o.angle);
  const std::vector<double> nodes = Cells(params, "nodi");
  // Mirrors in the object's frame before turning and shifting; the hotspots use it as well, so
  // they stay in step with the nodes.
  auto place = [&](double x, double y) {
    if (o.reflected)
      x = -x;
    return API_Coord{o.pos.x + c * x - s * y, o.pos.y + s * x + c * y};
  };
  for (int32_t i = 0; i < n; ++i)
    room.nodes.push_back(place(Cell(nodes, i, 6, 0), Cell(nodes, i, 6, 1)));
  const std::vector<double> lati = Cells(params, "lati");
  for (int32_t i = 0; i < sides; ++i) {
    const int32_t a = NodeIndex(Cell(lati, i, 6, 0), n), b = NodeIndex(Cell(lati, i, 6, 1), n);
    if (a >= 0 && b >= 0)
      room.sides.push_back({a, b, Cell(lati, i, 6, 2), Cell(lati, i, 6, 3) == 1.0});
    else
      room.sides.push_back({-1, -1, 0.0, false});
  }
  const std::vector<double> fori = Cells(params, "fori");
  for (int32_t k = 0; k < openings; ++k) {
    // Openings name their side by its 1-based number; those on a missing side or a placeholder are
    // left out.
    const auto side = static_cast<int32_t>(Cell(fori, k, 9, 0)) - 1;
    if (side < 0 || side >= static_cast<int32_t>(room.sides.size()) || room.sides[side].a < 0)
      continue;
    const Room::Side& sd = room.sides[side];
    const int32_t reference = NodeIndex(Cell(fori, k, 9, 1), n);
    const double distance = Cell(fori, k, 9, 2), width = Cell(fori, k, 9, 3);
    // Taken between placed nodes, which is right for the object's own distances too, since
    // mirroring, turning and shifting keep lengths.
    const double along = std::hypot(room.nodes[sd.b].x - room.nodes[sd.a].x, room.nodes[sd.b].y - room.nodes[sd.a].y);
    double from = distance, to = distance + width;
    // A distance measured from node b is turned round to run from node a. On a side of length 4,
    // distance 1 and width 0.8 give 1 .. 1.8 from b, hence 2.2 .. 3 from a. The pair is built
    // before either variable is assigned, so both results use the old values. Any other reference
    // counts as node a.
    if (reference == sd.b)
      std::tie(from, to) = std::make_pair(along - to, along - from);
    std::string name;
    // Row 0 of "name" is the room's own, so opening k has row k + 1, whether or not earlier
    // openings were skipped.
    TextRow(params, "name", k + 1, name);
    room.gaps.push_back({side, std::max(0.0, from), std::min(along, to), name});
  }
  const std::vector<double> diagonals = Cells(params, "diagonali");
  // Unusable diagonals are dropped without a placeholder, as nothing refers to a chord by its
  // index.
  for (int32_t k = 0; k < entries; ++k) {
    const int32_t a = NodeIndex(Cell(diagonals, k, 6, 0), n), b = NodeIndex(Cell(diagonals, k, 6, 1), n);
    if (a >= 0 && b >= 0)
      room.chords.push_back({a, b, Cell(diagonals, k, 6, 2)});
  }
  const std::vector<double> hotspots = Cells(params, "hotspots");
  for (int32_t h = 0; h < spots; ++h)
    room.hotspots.push_back({place(Cell(hotspots, h, 9, 0), Cell(hotspots, h, 9, 1)), Cell(hotspots, h, 9, 5) == 1.0});
  TextRow(params, "name", 0, room.name);
  room.dimensions = Number(params, "flag_dimension") == 1.0;
  room.markers = Number(params, "flag_marker") == 1.0;
  return room;
}

// Here t is a distance from a, not a fraction; when both ends coincide the result is a.
API_Coord Along(const API_Coord& a, const API_Coord& b, double t) {
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  const double f = l > 0 ? t / l : 0.0;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

void Label(std::ostream& out, const API_Coord& at, const std::string& text, double w, const char* colour) {
  // The y is negated because SVG's axis runs downward, and the text is escaped since names come
  // from the object's parameters.
  out << "    <text class=\"room-label\" x=\"" << Num(at.x) << "\" y=\"" << Num(-at.y) << "\" font-size=\"" << Num(8 * w)
      << "\" font-family=\"sans-serif\" text-anchor=\"middle\" fill=\"" << colour << "\">" << Escape(text) << "</text>\n";
}

}  // namespace

bool DrawRoomElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsRoom(e))
    return false;
  const Room room = Read(e);
  for (std::size_t i = 0; i < room.sides.size(); ++i) {
    const Room::Side& side = room.sides[i];
    if (side.a < 0)
      continue;
    const API_Coord& a = room.nodes[side.a];
    const API_Coord& b = room.nodes[side.b];
    const double along = std::hypot(b.x - a.x, b.y - a.y);
    // The side cut by its openings' gaps.
    std::vector<std::pair<double, double>> gaps;
    for (const Room::Gap& gap : room.gaps)
      if (gap.side == static_cast<int32_t>(i))
        gaps.emplace_back(gap.from, gap.to);
    // Sorting by start lets one pass find the solid pieces, with "at" as the end of what is
    // covered so far. On a side of length 5, gaps 1 .. 2 and 1.5 .. 3 leave 0 .. 1 and 3 .. 5.
    std::sort(gaps.begin(), gaps.end());
    double at = 0;
    std::string d;
    for (const auto& [from, to] : gaps) {
      if (from > at)
        d += "M" + Pt(Along(a, b, at)) + "L" + Pt(Along(a, b, from));
      // The maximum matters when a gap lies inside an earlier one: its nearer end must not move
      // the position back.
      at = std::max(at, to);
    }
    if (at < along)
      d += "M" + Pt(Along(a, b, at)) + "L" + Pt(b);
    out << "    <path class=\"room-side\" d=\"" << d << "\" stroke=\"#263238\" stroke-width=\"" << Num(w) << "\""
        << (side.measured ? "" : " stroke-dasharray=\"" + Num(4 * w) + "," + Num(3 * w) + "\"") << " fill=\"none\"/>\n";
    // The text is the length stored in the object; the distance between the drawn nodes only sets
    // where it stands.
    Label(out, Along(a, b, along / 2), Fixed2(side.length), w, "#263238");
  }
  for (const Room::Gap& gap : room.gaps) {
    const Room::Side& side = room.sides[gap.side];
    Label(out, Along(room.nodes[side.a], room.nodes[side.b], (gap.from + gap.to) / 2), gap.name, w, "#1e88e5");
  }
  if (room.dimensions)
    for (const Room::Chord& chord : room.chords) {
      const API_Coord& a = room.nodes[chord.a];
      const API_Coord& b = room.nodes[chord.b];
      out << "    <path class=\"room-diagonal\" d=\"M" << Pt(a) << "L" << Pt(b) << "\" stroke=\"#d32f2f\" stroke-width=\""
          << Num(w) << "\"/>\n";
      // A third of the way along: the middle of a quadrilateral's diagonal is where the room's name stands.
      Label(out, {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3}, Fixed2(chord.length), w, "#d32f2f");
    }
  if (room.markers)
    for (std::size_t h = 0; h < room.hotspots.size(); ++h) {
      const Room::Spot& spot = room.hotspots[h];
      out << "    <circle class=\"room-hotspot\" cx=\"" << Num(spot.at.x) << "\" cy=\"" << Num(-spot.at.y) << "\" r=\""
          << Num(3 * w) << "\" stroke=\"#ff8f00\" stroke-width=\"" << Num(w) << "\" fill=\"none\"/>\n";
      // The offset of 4w each way puts the label's anchor outside the circle of radius 3w.
      Label(out, {spot.at.x + 4 * w, spot.at.y + 4 * w}, std::to_string(h + 1) + (spot.provisional ? " ?" : ""), w,
            "#ff8f00");
    }
  if (!room.nodes.empty()) {
    // The name stands at the middle of the nodes' box, which need not lie inside an L-shaped room.
    double xMin = room.nodes[0].x, xMax = xMin, yMin = room.nodes[0].y, yMax = yMin;
    for (const API_Coord& p : room.nodes) {
      xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x), yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    }
    Label(out, {(xMin + xMax) / 2, (yMin + yMax) / 2}, room.name, w, "#000000");
  }
  return true;
}

bool RoomElementBox(const StoredElement& e, API_Box3D& box) {
  if (!IsRoom(e))
    return false;
  const Room room = Read(e);
  if (room.nodes.empty())
    return false;
  // Starts at the first node and grows over the rest; both heights are the object's level, so the
  // box is flat.
  box = API_Box3D{room.nodes[0].x, room.nodes[0].y, e.record.object.level, room.nodes[0].x, room.nodes[0].y,
                  e.record.object.level};
  for (const API_Coord& p : room.nodes) {
    box.xMin = std::min(box.xMin, p.x), box.xMax = std::max(box.xMax, p.x);
    box.yMin = std::min(box.yMin, p.y), box.yMax = std::max(box.yMax, p.y);
  }
  return true;
}

bool RoomSideAt(const StoredElement& e, const API_Coord& point, int32_t& number) {
  if (!IsRoom(e))
    return false;
  const Room room = Read(e);
  // The first side within the tolerance wins, so a point at a shared corner gives the lower
  // number.
  for (std::size_t i = 0; i < room.sides.size(); ++i) {
    const Room::Side& side = room.sides[i];
    if (side.a < 0)
      continue;
    const API_Coord& a = room.nodes[side.a];
    const API_Coord& b = room.nodes[side.b];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // The point's projection on the side, held between its ends. For a side from (0, 0) to (4, 0),
    // the point (4.03, 0) gives t = 1 and a distance of 0.03, which is a hit. A side of no length
    // is tested as its node a. Openings are not considered, so a point in a gap still finds the
    // side.
    const double t = l2 > 0 ? std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    if (std::hypot(point.x - (a.x + t * dx), point.y - (a.y + t * dy)) <= kSideTolerance) {
      // Placeholders count in the numbering, so this is the side's row in "lati"; number is left
      // untouched when nothing is hit.
      number = static_cast<int32_t>(i) + 1;
      return true;
    }
  }
  return false;
}

}  // namespace HostCore
