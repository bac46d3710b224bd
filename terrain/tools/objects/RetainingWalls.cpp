/*
 * Plan geometry for a wall's base line. A node list is turned into straight and arc pieces, arcs
 * can be split into chords, terrain points are matched to the pieces that hold them, and the
 * matched points become new vertices of the straight pieces, after which nodes and pieces are both
 * rebuilt. The functions share no state and pass everything through the caller's lists. The index
 * list from the matching step names pieces by position, so the pieces must not be split or
 * reordered between matching and insertion.
 */
#include "terrain/tools/objects/RetainingWalls.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Segment2D.h"

namespace {

constexpr double kTolerance = 1e-7;
constexpr double kMergeDistance = 0.01;
constexpr double kTwoPi = 6.283185307179586;

// Positive when p lies left of the direction p0 to p1, negative on the right, zero on the line.
// For p0 (0,0), p1 (10,0) and p (5,2) it gives 10*2 - 5*0 = 20, so left.
double Cross(const API_Coord& p0, const API_Coord& p1, const API_Coord& p) {
  return (p1.x - p0.x) * (p.y - p0.y) - (p.x - p0.x) * (p1.y - p0.y);
}

// Each axis is compared separately and the limit itself still counts as equal; a NaN coordinate
// matches nothing.
bool SamePlace(double x0, double y0, double x1, double y1) {
  return std::fabs(x0 - x1) <= kTolerance && std::fabs(y0 - y1) <= kTolerance;
}

// The nodes of a line by place, so that the level at a piece's end is found without scanning the whole
// line: cells of 1e-6 (ten times the tolerance), a point meeting the nodes of its own and the eight
// neighbouring cells.
class NodeLevels {
public:
  // Only a reference to the list is kept, so the nodes must outlive this object and stay unchanged
  // while levels are looked up.
  explicit NodeLevels(const ZR_List<ZR_Coord3DLong>& nodes) : nodes_(nodes) {
    // Non-finite nodes are left out because converting such a value to an integer cell is
    // undefined.
    for (int32_t i = 0; i < nodes.GetCount(); ++i)
      if (std::isfinite(nodes[i].x) && std::isfinite(nodes[i].y))
        cells_[Key(Cell(nodes[i].x), Cell(nodes[i].y))].push_back(i);
  }
  // The level of the first node at the point; 0.0 when no node lies there.
  double At(const API_Coord& p) const {
    int32_t first = -1;
    if (std::isfinite(p.x) && std::isfinite(p.y)) {
      const int64_t cx = Cell(p.x), cy = Cell(p.y);
      // Two places within the tolerance can fall on either side of a cell border: 0.95e-6 is in
      // cell 0 and 1.02e-6 in cell 1, though they are only 7e-8 apart.
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
          auto cell = cells_.find(Key(cx + dx, cy + dy));
          if (cell == cells_.end())
            continue;
          // The lowest index wins whatever the order of the cells, so on a closed line the shared
          // place takes the level of the first node, not the last.
          for (int32_t i : cell->second)
            if ((first < 0 || i < first) && SamePlace(nodes_[i].x, nodes_[i].y, p.x, p.y))
              first = i;
        }
    }
    return first >= 0 ? nodes_[first].z : 0.0;
  }

private:
  static int64_t Cell(double v) { return static_cast<int64_t>(std::floor(v / 1e-6)); }
  // Different cells may get the same key. That costs only extra comparisons, since At checks the
  // real coordinates of each candidate.
  static uint64_t Key(int64_t x, int64_t y) {
    return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
  }
  const ZR_List<ZR_Coord3DLong>& nodes_;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

// A single turn is added to a negative angle, which is enough for the range of atan2: -90 degrees
// becomes 270. A value of exactly one full turn is left as it is.
double Normalized(double angle) {
  if (angle < 0.0)
    angle += kTwoPi;
  while (angle > kTwoPi)
    angle -= kTwoPi;
  return angle;
}

}  // namespace

bool PointLeftOfFirstSegment(const API_Coord& p0, const API_Coord& p1, const API_Coord& point) {
  return Cross(p0, p1, point) > 0.0;
}

SideArrow RetainingWallSideArrow(double zoomWidth, const API_Coord& p0, const API_Coord& p1, const API_Coord& cursor) {
  // All sizes of the arrow scale with the zoom width. At a width of 100, s is 2.5, the shaft is
  // 2.75 long, the tip lies 3.75 from p0 and the head reaches 0.5 to each side.
  const double s = 0.025 * zoomWidth;
  const double length = std::hypot(p1.x - p0.x, p1.y - p0.y);
  API_Coord t{0.0, 0.0};
  // With coinciding nodes t stays zero, hence the normal too, and the whole arrow collapses onto
  // p0 instead of dividing by zero.
  if (length > 0.0)
    t = {(p1.x - p0.x) / length, (p1.y - p0.y) / length};
  // The left normal for a cursor left of the segment, else the right one.
  const API_Coord n = PointLeftOfFirstSegment(p0, p1, cursor) ? API_Coord{-t.y, t.x} : API_Coord{t.y, -t.x};
  SideArrow arrow{};
  arrow.shaftBegin = p0;
  arrow.shaftEnd = {p0.x + 1.1 * s * n.x, p0.y + 1.1 * s * n.y};
  arrow.tip = {p0.x + 1.5 * s * n.x, p0.y + 1.5 * s * n.y};
  // Left and right here follow the segment's direction: baseLeft lies back towards p0's side of it
  // and baseRight forward, on whichever side the arrow points.
  arrow.baseLeft = {arrow.shaftEnd.x - 0.2 * s * t.x, arrow.shaftEnd.y - 0.2 * s * t.y};
  arrow.baseRight = {arrow.shaftEnd.x + 0.2 * s * t.x, arrow.shaftEnd.y + 0.2 * s * t.y};
  return arrow;
}

void PrimPolysFromPolyline(const ZR_List<ZR_Coord3DLong>& nodes, ZR_List<PrimPoly>& pieces) {
  pieces.Clear();
  const int32_t count = nodes.GetCount();
  for (int32_t i = 0; i + 1 < count;) {
    const API_Coord begin{nodes[i].x, nodes[i].y};
    // An arc needs three nodes, so a status 2 on the very last node makes a straight piece.
    // Statuses 0, 2, 0, 0 give an arc over nodes 0 to 2 and a straight piece from 2 to 3; the
    // arc's end node is used again as the next begin.
    if (nodes[i].code == 0 && nodes[i + 1].code == 2 && i + 2 < count) {
      const API_Coord middle{nodes[i + 1].x, nodes[i + 1].y};
      const API_Coord end{nodes[i + 2].x, nodes[i + 2].y};
      API_Coord centre{};
      ZR_CircleCentre(centre, begin, middle, end);
      pieces.Insert(PrimPoly(begin, end, middle, centre, std::hypot(begin.x - centre.x, begin.y - centre.y)), -1);
      i += 2;
    } else {
      pieces.Insert(PrimPoly(begin, {nodes[i + 1].x, nodes[i + 1].y}), -1);
      i += 1;
    }
  }
}

void SegmentArcPieces(ZR_List<PrimPoly>& pieces, int32_t n) {
  // Zero or a negative count still yields one chord per arc, and the division by n below stays
  // valid.
  n = std::max<int32_t>(n, 1);
  ZR_List<PrimPoly> out;
  for (int32_t i = 0; i < pieces.GetCount(); ++i) {
    const PrimPoly& piece = pieces[i];
    if (piece.straight) {
      out.Insert(piece, -1);
      continue;
    }
    const double a0 = Normalized(std::atan2(piece.begin.y - piece.centre.y, piece.begin.x - piece.centre.x));
    const double a1 = Normalized(std::atan2(piece.end.y - piece.centre.y, piece.end.x - piece.centre.x));
    const double c = Cross(piece.begin, piece.end, piece.arcPoint);
    // c <= 0: the middle point lies right of the chord, so the arc turns counter-clockwise.
    double sweep = 0.0;
    // With centre (0,0), begin (1,0) and end (0,1), a middle point at (0.707,0.707) gives c of
    // about -0.41 and a sweep of +90 degrees. A middle point at (-0.707,-0.707) gives c of about
    // 2.41 and the long way round, -270 degrees. The added full turn handles arcs crossing angle
    // zero, such as 350 to 10 degrees.
    if (c <= 0.0)
      sweep = a1 >= a0 ? a1 - a0 : a1 + kTwoPi - a0;
    else
      sweep = -(a1 < a0 ? a0 - a1 : kTwoPi - a1 + a0);
    API_Coord from = piece.begin;
    for (int32_t k = 1; k <= n; ++k) {
      const double angle = a0 + sweep * k / n;
      // The stored end point is used for the last chord because a computed one could differ by
      // rounding, and the chain must meet the next piece exactly.
      const API_Coord to = k == n ? piece.end
                                  : API_Coord{piece.centre.x + piece.radius * std::cos(angle),
                                              piece.centre.y + piece.radius * std::sin(angle)};
      out.Insert(PrimPoly(from, to), -1);
      from = to;
    }
  }
  pieces = out;
}

namespace {

bool PieceHolds(const PrimPoly& piece, const API_Coord& at) {
  if (piece.straight)
    return ZR_Segment2D(piece.begin, piece.end).ContainsPoint(at, kTolerance);
  // The arc's turn comes from its middle point, so that the point is tested on the arc drawn and not on
  // the rest of its circle.
  ZR_Arc arc{};
  arc.SetFromThreePoints(piece.begin, piece.end, piece.arcPoint, nullptr);
  double tol = kTolerance;
  return arc.ContainsPoint(at, tol);
}

// A piece's box, widened by the tolerance; an arc's is its circle's.
void PieceBox(const PrimPoly& piece, double& x0, double& y0, double& x1, double& y1) {
  if (piece.straight) {
    x0 = std::min(piece.begin.x, piece.end.x);
    x1 = std::max(piece.begin.x, piece.end.x);
    y0 = std::min(piece.begin.y, piece.end.y);
    y1 = std::max(piece.begin.y, piece.end.y);
  } else {
    // The full circle's box may be larger than the arc's but cannot miss any part of it;
    // PieceHolds makes the exact decision.
    x0 = piece.centre.x - piece.radius;
    x1 = piece.centre.x + piece.radius;
    y0 = piece.centre.y - piece.radius;
    y1 = piece.centre.y + piece.radius;
  }
  // PieceHolds accepts points slightly outside a piece, so the box must reach at least as far; the
  // doubled tolerance leaves room for rounding.
  x0 -= 2 * kTolerance;
  y0 -= 2 * kTolerance;
  x1 += 2 * kTolerance;
  y1 += 2 * kTolerance;
}

}  // namespace

bool FindPrimPolysOfPoints(const ZR_List<API_Coord3D>& points, const ZR_List<PrimPoly>& pieces,
                           ZR_List<int32_t>& pieceOfPoint) {
  pieceOfPoint.Clear();
  const int32_t count = pieces.GetCount();
  // Many points over a long line: the pieces go into a grid of cells over their boxes, so that a point
  // meets only the pieces of its cell (in piece order, so the first holding piece is still found).
  std::vector<std::vector<int32_t>> cells;
  double gx0 = 0, gy0 = 0, cw = 1, ch = 1;
  int32_t nx = 0, ny = 0;
  // Small inputs are scanned directly, for example 64 points against 64 pieces. The product is
  // formed in 64 bits so that two long lists cannot overflow it.
  if (static_cast<int64_t>(count) * points.GetCount() > 4096) {
    double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    for (int32_t i = 0; i < count; ++i) {
      double x0, y0, x1, y1;
      PieceBox(pieces[i], x0, y0, x1, y1);
      bx0 = i == 0 ? x0 : std::min(bx0, x0);
      by0 = i == 0 ? y0 : std::min(by0, y0);
      bx1 = i == 0 ? x1 : std::max(bx1, x1);
      by1 = i == 0 ? y1 : std::max(by1, y1);
    }
    // This aims at about one cell per piece: 100 pieces give a 10 by 10 grid. The cap of 1024 per
    // side bounds the memory.
    const double side = std::ceil(std::sqrt(static_cast<double>(count)));
    nx = ny = static_cast<int32_t>(std::min(side, 1024.0));
    gx0 = bx0;
    gy0 = by0;
    cw = (bx1 - bx0) / nx;
    ch = (by1 - by0) / ny;
    // Written as a negated test so that NaN sizes also fall back to the full scan.
    if (!(cw > 0 && ch > 0 && std::isfinite(cw) && std::isfinite(ch)))
      nx = ny = 0;  // a degenerate or unbounded extent: every piece is tested
    else {
      cells.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
      for (int32_t i = 0; i < count; ++i) {
        double x0, y0, x1, y1;
        PieceBox(pieces[i], x0, y0, x1, y1);
        // A box touching the upper edge of the extent divides to nx, one past the last column, and
        // is clamped back into it.
        const int32_t c0 = std::clamp(static_cast<int32_t>((x0 - gx0) / cw), 0, nx - 1);
        const int32_t c1 = std::clamp(static_cast<int32_t>((x1 - gx0) / cw), 0, nx - 1);
        const int32_t r0 = std::clamp(static_cast<int32_t>((y0 - gy0) / ch), 0, ny - 1);
        const int32_t r1 = std::clamp(static_cast<int32_t>((y1 - gy0) / ch), 0, ny - 1);
        // A piece is entered in every cell its box touches, and pieces come in ascending order,
        // which keeps each cell's list sorted by index.
        for (int32_t r = r0; r <= r1; ++r)
          for (int32_t c = c0; c <= c1; ++c)
            cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(c)].push_back(i);
      }
    }
  }
  bool any = false;
  for (int32_t p = 0; p < points.GetCount(); ++p) {
    const API_Coord at{points[p].x, points[p].y};
    int32_t found = -1;
    if (nx > 0) {
      const double fx = (at.x - gx0) / cw, fy = (at.y - gy0) / ch;
      // The range is checked before the conversion to integers, which also rejects NaN. One cell
      // of slack at the top admits points on the upper edge, which the minimum then moves into the
      // last cell.
      if (fx >= 0 && fy >= 0 && fx < nx + 1 && fy < ny + 1) {
        const int32_t c = std::min(static_cast<int32_t>(fx), nx - 1), r = std::min(static_cast<int32_t>(fy), ny - 1);
        for (int32_t i : cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(c)])
          if (PieceHolds(pieces[i], at)) {
            found = i;
            break;
          }
      }
    } else {
      for (int32_t i = 0; i < count && found < 0; ++i)
        if (PieceHolds(pieces[i], at))
          found = i;
    }
    // Points without a piece get an entry too, so that the result stays parallel to the points.
    pieceOfPoint.Insert(found, -1);
    any = any || found >= 0;
  }
  return any;
}

bool InsertPointsIntoPolyline(const ZR_List<API_Coord3D>& points, ZR_List<ZR_Coord3DLong>& nodes,
                              ZR_List<PrimPoly>& pieces, const ZR_List<int32_t>& pieceOfPoint) {
  ZR_List<PrimPoly> newPieces;
  std::vector<ObstacleHeight> heights;
  // This reads the caller's node list by reference, which is why nodes is replaced only at the
  // end, after the last lookup.
  const NodeLevels levels(nodes);
  // The points of each piece, in point order.
  std::vector<std::vector<int32_t>> pointsOf(static_cast<std::size_t>(std::max<int32_t>(pieces.GetCount(), 0)));
  // Indices outside the piece list, and points beyond the shorter of the two lists, are ignored.
  for (int32_t p = 0; p < points.GetCount() && p < pieceOfPoint.GetCount(); ++p)
    if (pieceOfPoint[p] >= 0 && pieceOfPoint[p] < pieces.GetCount())
      pointsOf[static_cast<std::size_t>(pieceOfPoint[p])].push_back(p);
  for (int32_t i = 0; i < pieces.GetCount(); ++i) {
    const PrimPoly& piece = pieces[i];
    const double beginLevel = levels.At(piece.begin);
    const double endLevel = levels.At(piece.end);
    if (!piece.straight) {
      newPieces.Insert(piece, -1);
      // heights gets exactly one entry for each new piece, as the rebuild below pairs them by
      // index. Points matched to an arc are not inserted.
      heights.push_back({beginLevel, endLevel, levels.At(piece.arcPoint)});
      continue;
    }
    std::vector<ObstacleCos> inside;
    for (int32_t p : pointsOf[static_cast<std::size_t>(i)])
      inside.push_back({points[p].x, points[p].y, points[p].z,
                        std::hypot(points[p].x - piece.begin.x, points[p].y - piece.begin.y)});
    // Points at equal distance keep their order in the input list.
    std::stable_sort(inside.begin(), inside.end(),
                     [](const ObstacleCos& a, const ObstacleCos& b) { return a.distance < b.distance; });
    // The end is appended after sorting, since its placeholder distance of 0.0 would otherwise put
    // it first. A piece from 0 to 10 with points at 7 and 3 becomes 0-3, 3-7 and 7-10.
    inside.push_back({piece.end.x, piece.end.y, endLevel, 0.0});
    API_Coord from = piece.begin;
    double fromLevel = beginLevel;
    for (const ObstacleCos& to : inside) {
      newPieces.Insert(PrimPoly(from, {to.x, to.y}), -1);
      heights.push_back({fromLevel, to.z, 0.0});
      from = {to.x, to.y};
      fromLevel = to.z;
    }
  }
  ZR_List<ZR_Coord3DLong> newNodes;
  // Each piece writes only its begin, plus the middle node for an arc, because its end is the next
  // piece's begin. The pieces must therefore form one connected chain; only the last one adds its
  // end.
  for (int32_t i = 0; i < newPieces.GetCount(); ++i) {
    const PrimPoly& piece = newPieces[i];
    const ObstacleHeight& h = heights[static_cast<std::size_t>(i)];
    newNodes.Insert({piece.begin.x, piece.begin.y, h.begin, 0}, -1);
    if (!piece.straight)
      newNodes.Insert({piece.arcPoint.x, piece.arcPoint.y, h.middle, 2}, -1);
  }
  if (newPieces.GetCount() > 0) {
    const PrimPoly& last = newPieces[newPieces.GetCount() - 1];
    newNodes.Insert({last.end.x, last.end.y, heights.back().end, 0}, -1);
  }
  nodes = newNodes;
  pieces = newPieces;
  return true;
}

void MergeNearPoints(ZR_List<API_Coord3D>& points) {
  const int32_t n = points.GetCount();
  if (n < 2)
    return;
  // The limit is strict and applies to each axis, so points exactly 0.01 apart in x or y stay
  // separate.
  auto close = [&](int32_t i, int32_t j) {
    return std::fabs(points[i].x - points[j].x) < kMergeDistance && std::fabs(points[i].y - points[j].y) < kMergeDistance;
  };
  std::vector<bool> removed(static_cast<std::size_t>(n), false);
  // Close points lie in the same or a neighbouring cell of a 0.01 grid, so each point meets only the
  // points of nine cells instead of all later points. Coordinates a grid cannot index are compared
  // pairwise.
  constexpr double kLimit = 1e12;
  // NaN and infinite coordinates fail this test as well and lead to the pairwise branch. Below the
  // limit a cell number stays under about 1e14, well within 64 bits.
  bool gridable = true;
  for (int32_t i = 0; i < n && gridable; ++i)
    gridable = std::fabs(points[i].x) < kLimit && std::fabs(points[i].y) < kLimit;
  if (!gridable) {
    // Both branches give the same result: a removed point absorbs no others, and the earlier point
    // of a pair keeps its place.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = i + 1; j < n && !removed[static_cast<std::size_t>(i)]; ++j)
        if (!removed[static_cast<std::size_t>(j)] && close(i, j)) {
          points[i].z = std::max(points[i].z, points[j].z);
          removed[static_cast<std::size_t>(j)] = true;
        }
  } else {
    struct Cell {
      int64_t cx, cy;
      int32_t index;
      // Sorting by column, then row, then index puts the neighbouring rows of a column in one
      // unbroken run, which the search below relies on.
      bool operator<(const Cell& o) const { return cx != o.cx ? cx < o.cx : cy != o.cy ? cy < o.cy : index < o.index; }
    };
    auto cellOf = [](double v) { return static_cast<int64_t>(std::floor(v / kMergeDistance)); };
    std::vector<Cell> cells(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
      cells[static_cast<std::size_t>(i)] = {cellOf(points[i].x), cellOf(points[i].y), i};
    std::sort(cells.begin(), cells.end());
    // Points are taken in input order and compared with the kept point's own place, so closeness
    // does not chain: of x = 0, 0.008 and 0.016 the second merges into the first, and the third
    // stays.
    for (int32_t i = 0; i < n; ++i) {
      if (removed[static_cast<std::size_t>(i)])
        continue;
      const int64_t cx = cellOf(points[i].x), cy = cellOf(points[i].y);
      // The three cells of a neighbouring column lie one after the other in the sorted list.
      for (int64_t dx = -1; dx <= 1; ++dx) {
        // Index 0 is the smallest possible, so the search lands on the first entry of the lowest
        // row. Merging changes only z, which leaves the sorted cells valid.
        auto it = std::lower_bound(cells.begin(), cells.end(), Cell{cx + dx, cy - 1, 0});
        for (; it != cells.end() && it->cx == cx + dx && it->cy <= cy + 1; ++it) {
          const int32_t j = it->index;
          if (j > i && !removed[static_cast<std::size_t>(j)] && close(i, j)) {
            points[i].z = std::max(points[i].z, points[j].z);
            removed[static_cast<std::size_t>(j)] = true;
          }
        }
      }
    }
  }
  // The points kept move up in place; the list then only shrinks.
  int32_t kept = 0;
  // kept never runs ahead of i, so no point is overwritten before it has been read, and the order
  // of the remaining points is preserved.
  for (int32_t i = 0; i < n; ++i)
    if (!removed[static_cast<std::size_t>(i)])
      points[kept++] = points[i];
  points.SetSize(kept);
}
