// The chain of primitive polygons at a distance on one side: every edge moved sideways, neighbours
// trimmed or extended to their crossing, edges that vanish dropped.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Geometry.h"
#include "common/geometry/ZR_HostPolygon.h"
#include "host/geometry/Regularize.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/TerrainUtils.h"

namespace {

constexpr double kSamePoint = 1e-7;
constexpr double kLineTolerance = 0.0001;
constexpr double kParallel = 0.001;

bool Coincide(const API_Coord& a, const API_Coord& b) {
  return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint;
}

// The line is a x + b y + c = 0. Its normal (a, b) points to the left of the direction from begin
// to end and is as long as the edge, which is why Move multiplies the distance by the norm before
// adding it to c.
ZR_Line LineOf(const PrimPoly& r) {
  return {r.begin.y - r.end.y, r.end.x - r.begin.x, r.begin.x * r.end.y - r.end.x * r.begin.y};
}

// a and b are the edge's extents in y and x, so a record shorter than 0.0001 along both axes
// counts as having no direction.
bool Degenerate(const ZR_Line& l) { return std::fabs(l.a) < kLineTolerance && std::fabs(l.b) < kLineTolerance; }

// The record moved sideways by the distance: to the right of its direction with side set.
void Move(PrimPoly& r, bool side, double distance) {
  // From (0,0) to (10,0) with distance 2 and side set, the line is (0, 10, 0) with norm 10; c
  // becomes 20, and 10y + 20 = 0 puts the edge at y = -2.
  if (r.straight) {
    ZR_Line line = LineOf(r);
    if (Degenerate(line))
      return;
    const double norm = std::hypot(line.a, line.b);
    ZR_Line moved = line;
    moved.c = line.c + (side ? distance : -distance) * norm;
    for (API_Coord* p : {&r.begin, &r.end}) {
      ZR_Line normal{};
      ZR_LineFromDirection({line.a, line.b}, normal, *p, kLineTolerance);
      ZR_IntersectLines2D(moved, *p, normal, kLineTolerance);
    }
    return;
  }
  const double cross =
      (r.arcPoint.y - r.begin.y) * (r.end.x - r.begin.x) - (r.end.y - r.begin.y) * (r.arcPoint.x - r.begin.x);
  // A positive cross means the arc point lies left of the chord, so the arc runs clockwise and has
  // its centre on the right. Moving towards the centre shortens the radius: clockwise, side set,
  // radius 5 and distance 1 give 4.
  const bool clockwise = cross > 0;
  r.radius += (side == clockwise) ? -distance : distance;
  for (API_Coord* p : {&r.begin, &r.end, &r.arcPoint}) {
    // Copied first, because *p is also where the result is written.
    API_Coord towards = *p;
    ZR_PointTowards(*p, r.centre, towards, r.radius);
  }
}

// The arc through the record's begin, end and arc point.
ZR_Arc ArcOf(const PrimPoly& r) {
  ZR_Arc arc{};
  arc.SetFromThreePoints(r.begin, r.end, r.arcPoint, nullptr);
  return arc;
}

}  // namespace

// With a line given, this crosses its endless extension with the arc's full circle, so records can
// be lengthened as well as trimmed. Without one it crosses two arcs, and nextArc is then required.
bool PrimPolyCrossing(const PrimPoly* line, const PrimPoly& arc, const PrimPoly* nextArc, bool lineFirst,
                      API_Coord& out) {
  API_Coord p1{}, p2{};
  if (line != nullptr) {
    double radius = arc.radius;
    if (!IntersectLineCircle(line->begin, line->end, arc.centre, &radius, p1, p2))
      return false;
    const API_Coord& lineEnd = lineFirst ? line->end : line->begin;
    const API_Coord& arcEnd = lineFirst ? arc.begin : arc.end;
    auto distance = [](const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // p1 wins only when it is nearer to both of the ends being joined; if the two ends disagree,
    // p2 is taken.
    const bool first = distance(p1, lineEnd) < distance(p2, lineEnd) && distance(p1, arcEnd) < distance(p2, arcEnd);
    out = first ? p1 : p2;
    return true;
  }
  if (nextArc == nullptr)
    return false;
  double r1 = arc.radius, r2 = nextArc->radius;
  if (!IntersectCircles(arc.centre, nextArc->centre, &r1, &r2, p1, p2))
    return false;
  ZR_Arc a = ArcOf(arc), b = ArcOf(*nextArc);
  // Two arcs are only ever trimmed: the crossing must lie on both and away from their four ends,
  // so arcs that merely touch at an end count as not crossing.
  for (const API_Coord& p : {p1, p2}) {
    double tolerance = kSamePoint;
    if (!a.ContainsPoint(p, tolerance) || !b.ContainsPoint(p, tolerance))
      continue;
    bool atEnd = false;
    for (const API_Coord& end : {arc.begin, arc.end, nextArc->begin, nextArc->end})
      atEnd = atEnd || ZR_PointsEqual(p, end, kSamePoint);
    if (atEnd)
      continue;
    out = p;
    return true;
  }
  return false;
}

// k is the index of the pair's second record. It advances once the pair is joined and stays when
// the arc is deleted, so the caller's loop next meets the records that have moved up into k - 1
// and k.
void JoinLineArc(ZR_List<PrimPoly>& chain, int32_t& k, bool lineFirst) {
  PrimPoly& line = lineFirst ? chain[k - 1] : chain[k];
  PrimPoly& arc = lineFirst ? chain[k] : chain[k - 1];
  API_Coord& lineEnd = lineFirst ? line.end : line.begin;
  API_Coord& arcEnd = lineFirst ? arc.begin : arc.end;
  if (Coincide(lineEnd, arcEnd)) {
    lineEnd = arcEnd;
    ++k;
    return;
  }
  API_Coord crossing{};
  if (PrimPolyCrossing(&line, arc, nullptr, lineFirst, crossing)) {
    lineEnd = crossing;
    arcEnd = crossing;
    // The old arc point may lie beyond the cut, so the middle of the shortened or lengthened arc
    // replaces it.
    ZR_Arc through = ArcOf(arc);
    through.GetMidPoint(arc.arcPoint);
    ++k;
    return;
  }
  chain.Delete(lineFirst ? k : k - 1);
}

// The work is done on a copy because RegularizeOffset still needs primPolys as the unmoved
// outline. All records are moved before the first join, since a crossing needs both neighbours in
// their new place.
void BaseCls::OffsetPrimPolys(bool side, const double& distance, ZR_List<PrimPoly>& out) {
  out.Clear();
  ZR_List<PrimPoly> chain = primPolys;
  for (int32_t k = 0; k < chain.GetCount(); ++k)
    Move(chain[k], side, distance);
  for (int32_t k = 1; k < chain.GetCount();) {
    PrimPoly& prev = chain[k - 1];
    PrimPoly& cur = chain[k];
    if (prev.straight && cur.straight) {
      ZR_Line a = LineOf(prev), b = LineOf(cur);
      if (Degenerate(a) || Degenerate(b) || ZR_LinesParallel(a, b, kParallel) || Coincide(prev.end, cur.begin)) {
        cur.begin = prev.end;
      } else {
        // Edges (0,0)-(10,0) and (10,0)-(10,10) moved right by 1 become (0,-1)-(10,-1) and
        // (11,0)-(11,10), and both are extended to (11,-1). Moved left by 1, they are cut back to
        // (9,1).
        API_Coord crossing{};
        ZR_IntersectLines2D(a, crossing, b, kLineTolerance);
        prev.end = crossing;
        cur.begin = crossing;
      }
      ++k;
    } else if (prev.straight) {
      JoinLineArc(chain, k, true);
    } else if (cur.straight) {
      JoinLineArc(chain, k, false);
    } else if (Coincide(prev.end, cur.begin)) {
      prev.end = cur.begin;
      ++k;
    } else {
      API_Coord crossing{};
      if (!PrimPolyCrossing(nullptr, prev, &cur, false, crossing)) {
        // k stays, so prev is tried next against the record that followed the dropped arc.
        chain.Delete(k);
        continue;
      }
      for (PrimPoly* r : {&prev, &cur}) {
        (r == &prev ? r->end : r->begin) = crossing;
        ZR_Arc through = ArcOf(*r);
        r->arcPoint = through.PointAt(through.beginAngle + (through.endAngle - through.beginAngle) * 0.5);
      }
      ++k;
    }
  }
  RegularizeOffset(side, chain);
  if (side) {
    out = chain;
    ReversePrimPolys(out);
  } else {
    for (int32_t k = 0; k < chain.GetCount(); ++k)
      out.Insert(chain[k], -1);
  }
}

// Codes: 0 is a vertex, 1 an arc's centre, 2 its arc point, -1 the last point. A line followed by
// an arc gives 0, 0, 1, 2, -1. Only the first record's begin is written, so the records must
// already be joined end to begin.
void PrimPolysToPoints(const ZR_List<PrimPoly>& chain, ZR_List<ZR_CoordLong>& out) {
  out.Clear();
  if (chain.GetCount() == 0)
    return;
  out.Insert({chain[0].begin.x, chain[0].begin.y, 0}, -1);
  for (int32_t k = 0; k < chain.GetCount(); ++k) {
    const PrimPoly& r = chain[k];
    if (!r.straight) {
      out.Insert({r.centre.x, r.centre.y, 1}, -1);
      out.Insert({r.arcPoint.x, r.arcPoint.y, 2}, -1);
    }
    out.Insert({r.end.x, r.end.y, 0}, -1);
  }
  out[out.GetCount() - 1].code = -1;
}

void PointsToPrimPolys(const ZR_List<ZR_CoordLong>& points, ZR_List<PrimPoly>& out) {
  out.Clear();
  const int32_t count = points.GetCount();
  auto at = [&](int32_t i) { return API_Coord{points[i].x, points[i].y}; };
  for (int32_t i = 0; i < count - 1;) {
    // An arc takes four points, start, centre, arc point and end, and its end is also the next
    // record's start, hence the step of 3. The bound keeps a centre too close to the list's end
    // from reading past it.
    if (points[i + 1].code == 1 && i + 3 < count) {
      const API_Coord centre = at(i + 1);
      out.Insert(PrimPoly(at(i), at(i + 3), at(i + 2), centre, std::hypot(at(i).x - centre.x, at(i).y - centre.y)), -1);
      i += 3;
    } else {
      out.Insert(PrimPoly(at(i), at(i + 1)), -1);
      i += 1;
    }
  }
}

// The first contour of the host's polygon as points: vertices, and for an arc its centre and its middle.
void Polygon2DDataToPoints(const Geometry::Polygon2DData& poly, ZR_List<ZR_CoordLong>& out) {
  out.Clear();
  const API_Coord* v = Geometry::VertexArray(poly);
  const int32_t* ends = Geometry::ContourEndArray(poly);
  const Geometry::PolyArcRec* arcs = Geometry::ArcArray(poly);
  if (v == nullptr || ends == nullptr || poly.nContours < 1)
    return;
  const int32_t first = ends[0] + 1, last = ends[1];
  out.Insert({v[first].x, v[first].y, 0}, -1);
  for (int32_t i = first + 1; i <= last; ++i) {
    // An arc is looked up by the vertex its edge starts from; only an index above 0 counts as
    // found.
    const int32_t a = Geometry::FindArc(arcs, poly.nArcs, i - 1);
    if (a > 0) {
      ZR_Arc arc{};
      arc.SetFromChord(v[i - 1], v[i], arcs[a].arcAngle);
      API_Coord middle{};
      arc.GetMidPoint(middle);
      out.Insert({arc.centreX, arc.centreY, 1}, -1);
      out.Insert({middle.x, middle.y, 2}, -1);
    }
    out.Insert({v[i].x, v[i].y, 0}, -1);
  }
  // First and last point are made identical, so the ring closes exactly.
  out[0] = out[out.GetCount() - 1];
  out[0].code = 0;
  out[out.GetCount() - 1].code = -1;
}

namespace {

// Points found by position within 1e-5 (strictly) without scanning: kept in cells of 1e-5, a point is
// looked for in its cell and the eight around it.
class NearPoints {
public:
  static constexpr double kNear = 1e-5;
  void Add(const API_Coord& p, int32_t value) { cells_[Key(Cell(p.x), Cell(p.y))].push_back({p, value}); }
  // Calls visit(value) for every point within 1e-5 of p until it answers true; true then.
  template <typename Visit>
  bool Any(const API_Coord& p, Visit visit) const {
    // The neighbouring cells matter because close points can fall on two sides of a cell border:
    // 0.000019 is in cell 1 and 0.000021 in cell 2, though they are only 0.000002 apart.
    const int64_t cx = Cell(p.x), cy = Cell(p.y);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        auto it = cells_.find(Key(cx + dx, cy + dy));
        if (it == cells_.end())
          continue;
        for (const auto& [q, value] : it->second)
          if (std::fabs(q.x - p.x) < kNear && std::fabs(q.y - p.y) < kNear && visit(value))
            return true;
      }
    return false;
  }

private:
  // The clamp keeps the cast within int64_t for huge coordinates; beyond it points share a cell
  // and the comparison in Any tells them apart.
  static int64_t Cell(double v) { return static_cast<int64_t>(std::floor(std::clamp(v / kNear, -1e15, 1e15))); }
  static uint64_t Key(int64_t x, int64_t y) {
    return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
  }
  std::unordered_map<uint64_t, std::vector<std::pair<API_Coord, int32_t>>> cells_;
};

}  // namespace

bool PointsContainAll(const ZR_List<ZR_CoordLong>& points, const ZR_List<ZR_CoordLong>& required) {
  NearPoints index;
  for (int32_t i = 0; i < points.GetCount(); ++i)
    index.Add({points[i].x, points[i].y}, i);
  for (int32_t r = 0; r < required.GetCount(); ++r)
    if (!index.Any({required[r].x, required[r].y}, [](int32_t) { return true; }))
      return false;
  return true;
}

// The first pass drops records that match an outline record in either direction; arcs are matched
// by their ends alone. The second drops the band's closing edges, which touch the outline's start
// or finish.
void RemoveOutlineRecords(ZR_List<PrimPoly>& chain, const ZR_List<PrimPoly>& outline) {
  auto near = [](const API_Coord& a, const API_Coord& b) {
    return std::fabs(a.x - b.x) < NearPoints::kNear && std::fabs(a.y - b.y) < NearPoints::kNear;
  };
  // The outline's records by both their ends.
  NearPoints byEnd;
  for (int32_t o = 0; o < outline.GetCount(); ++o) {
    byEnd.Add(outline[o].begin, o);
    byEnd.Add(outline[o].end, o);
  }
  for (int32_t k = 0; k < chain.GetCount();) {
    const PrimPoly& a = chain[k];
    bool same = byEnd.Any(a.begin, [&](int32_t o) {
      const PrimPoly& b = outline[o];
      return a.straight == b.straight &&
             ((near(a.begin, b.begin) && near(a.end, b.end)) || (near(a.begin, b.end) && near(a.end, b.begin)));
    });
    if (same)
      chain.Delete(k);
    else
      ++k;
  }
  if (outline.GetCount() == 0)
    return;
  const API_Coord start = outline[0].begin, finish = outline[outline.GetCount() - 1].end;
  for (int32_t k = 0; k < chain.GetCount();) {
    const PrimPoly& r = chain[k];
    if (near(r.begin, start) || near(r.end, start) || near(r.begin, finish) || near(r.end, finish))
      chain.Delete(k);
    else
      ++k;
  }
}

// For outline (0,0)-(10,0) moved right by 1, the band is (10,-1), (0,-1), (0,0), (10,0), (10,-1).
// Once RemoveOutlineRecords has taken out the outline and both closing edges, only the edge at y =
// -1 is left. If the host fails or no part holds the whole outline, the chain stays as it was
// joined.
void BaseCls::RegularizeOffset(bool side, ZR_List<PrimPoly>& chain) {
  if (chain.GetCount() == 0)
    return;
  ZR_List<PrimPoly> reversed = chain;
  ReversePrimPolys(reversed);
  ZR_List<ZR_CoordLong> outline, back;
  PrimPolysToPoints(primPolys, outline);
  PrimPolysToPoints(reversed, back);
  // The closed band between the offset chain and the outline, in the point form with arc centres that the
  // host's record reads: an arc opens with its centre record.
  ZR_List<ZR_CoordLong> band;
  for (const ZR_List<ZR_CoordLong>* part : {&back, &outline})
    for (int32_t i = 0; i < part->GetCount(); ++i) {
      ZR_CoordLong p = (*part)[i];
      if (p.code == -1)
        p.code = 0;
      band.Insert(p, -1);
    }
  ZR_CoordLong close = back[0];
  close.code = -1;
  band.Insert(close, -1);
  Geometry::Polygon2DData record{};
  if (!ZR_PointsToPolygon2DData(record, band))
    return;
  std::vector<Geometry::Polygon2DData> parts;
  GSErrCode err = Geometry::RegularizePolygon2DData(record, parts, true, 1);
  Geometry::FreePolygon2DData(&record);
  if (err != NoError)
    return;
  bool found = false;
  // The loop goes on after a match, because every part has to be freed here.
  for (Geometry::Polygon2DData& part : parts) {
    ZR_List<ZR_CoordLong> points;
    Polygon2DDataToPoints(part, points);
    if (!found && PointsContainAll(points, outline)) {
      found = true;
      PointsToPrimPolys(points, chain);
      RemoveOutlineRecords(chain, primPolys);
      if (!side)
        ReversePrimPolys(chain);
    }
    Geometry::FreePolygon2DData(&part);
  }
}
