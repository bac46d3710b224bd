#include "terrain/model/geometry/PlanSegments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIWorkingUnits.h"
#include "host/glue/HostCalls.h"

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kSamePoint = 1e-7;
constexpr double kTouch = 5e-5;

bool Near(const API_Coord& a, const API_Coord& b, double tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

// The host's chords per curve; 0 when it cannot be had.
int32_t ArcChords() {
  API_ArcResolution resolution{};
  if (HostEnvironmentRequest(HostOps::FourCC("GMWA"), &resolution, nullptr) != NoError)
    return 0;
  return resolution.chordsPerArc;
}

// The point at the angle on the circle, moved onto the ellipse of the ratio (main / other axis) whose main
// axis runs through the centre in the direction given: its offset across the axis is divided by the ratio.
API_Coord OnEllipse(const API_ArcType& a, double angle) {
  const API_Coord p{a.origC.x + a.r * std::cos(angle), a.origC.y + a.r * std::sin(angle)};
  if (a.ratio == 0.0 || a.ratio == 1.0)
    return p;
  const double ux = std::cos(a.mainAxisDir), uy = std::sin(a.mainAxisDir);
  const double along = (p.x - a.origC.x) * ux + (p.y - a.origC.y) * uy;
  const double across = ((p.y - a.origC.y) * ux - (p.x - a.origC.x) * uy) / a.ratio;
  return {a.origC.x + along * ux - across * uy, a.origC.y + along * uy + across * ux};
}

// The n chords of the ellipse from the start angle on by step.
void EllipseChords(const API_ArcType& a, double start, double step, int32_t n, std::vector<ZR_Segment2D>& out) {
  API_Coord previous = OnEllipse(a, start);
  for (int32_t i = 1; i <= n; ++i) {
    API_Coord next = OnEllipse(a, start + i * step);
    out.push_back({previous, next});
    previous = next;
  }
}

using Producer = std::function<bool(const API_Element&, int32_t chords, std::vector<ZR_Segment2D>&)>;

// The frame every kind shares: the selected elements of the type in order, each head recorded, each
// segment added unless it crosses one listed.
bool AddSegments(int32_t type, bool option1, bool option2, bool needsChords, ZR_List<ZR_Segment2D>& segments,
                 ZR_List<API_Elem_Head>& heads, const Producer& produce) {
  ZR_List<API_Element> selected;
  if (!ZR_ReadSelectedElements(selected, true, type, option1, option2, -1))
    return false;
  if (selected.GetCount() == 0)
    return true;
  const int32_t chords = needsChords ? ArcChords() : 1;
  if (chords < 1)
    return false;  // no chord count: no curve can be drawn
  SegmentCrossings crossings(segments);
  std::vector<ZR_Segment2D> produced;
  for (int32_t e = 0; e < selected.GetCount(); ++e) {
    heads.Insert(selected[e].header, -1);
    produced.clear();
    if (!produce(selected[e], chords, produced))
      return false;
    for (const ZR_Segment2D& s : produced)
      if (!crossings.Crosses(s))
        crossings.Append(s);
  }
  return true;
}

// The element's memo, freed with it.
struct Memo {
  API_ElementMemo memo{};
  ~Memo() { HostElementMemoFree(&memo); }
  template <typename T>
  static int32_t Entries(T** h) {
    return h != nullptr ? static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h)) /
                                               static_cast<GSSize>(sizeof(T)))
                        : 0;
  }
};

}  // namespace

bool AddLineSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads) {
  return AddSegments(APIElem::Line, option1, option2, false, segments, heads,
                     [](const API_Element& e, int32_t, std::vector<ZR_Segment2D>& out) {
                       out.push_back({e.line.begC, e.line.endC});
                       return true;
                     });
}

bool AddArcSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads) {
  return AddSegments(APIElem::Arc, option1, option2, true, segments, heads,
                     [](const API_Element& e, int32_t n, std::vector<ZR_Segment2D>& out) {
                       const API_ArcType& a = e.arc;
                       // An end angle not past the begin angle goes round through 2π: equal ones make a full turn.
                       double span = a.endAng > a.begAng ? a.endAng - a.begAng : kTwoPi - a.begAng + a.endAng;
                       double start = std::fmod(a.begAng + a.mainAxisDir, kTwoPi);
                       if (start < 0)
                         start += kTwoPi;
                       EllipseChords(a, start, span / n, n, out);
                       return true;
                     });
}

bool AddCircleSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads) {
  return AddSegments(APIElem::Circle, option1, option2, true, segments, heads,
                     [](const API_Element& e, int32_t n, std::vector<ZR_Segment2D>& out) {
                       EllipseChords(e.circle, 0.0, kTwoPi / n, n, out);
                       return true;
                     });
}

bool AddPolylineSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments,
                         ZR_List<API_Elem_Head>& heads) {
  return AddSegments(
      APIElem::PolyLine, option1, option2, true, segments, heads,
      [](const API_Element& e, int32_t n, std::vector<ZR_Segment2D>& out) {
        Memo m;
        if (ZR_GetElementMemo(&m.memo, e) != NoError)
          return false;
        const int32_t coords = Memo::Entries(m.memo.coords);
        const int32_t ends = Memo::Entries(m.memo.pends);
        const int32_t arcs = Memo::Entries(m.memo.parcs);
        int32_t from = 1;
        for (int32_t c = 1; c < ends; ++c) {
          const int32_t last = std::min((*m.memo.pends)[c], coords - 1);
          for (int32_t i = from; i < last; ++i) {
            const API_Coord begin = (*m.memo.coords)[i];
            const API_Coord end = (*m.memo.coords)[i + 1];
            if (Near(begin, end, kSamePoint))
              continue;  // a repeated point makes no segment
            const API_PolyArc* arc = nullptr;
            for (int32_t k = 0; k < arcs && arc == nullptr; ++k)
              if ((*m.memo.parcs)[k].begIndex == i)
                arc = &(*m.memo.parcs)[k];
            if (arc == nullptr) {
              out.push_back({begin, end});
              continue;
            }
            ZR_Arc circle{};
            circle.SetFromChord(begin, end, arc->arcAngle);
            const double step = (circle.endAngle - circle.beginAngle) / n;
            API_Coord previous = begin;
            for (int32_t k = 1; k <= n; ++k) {
              API_Coord next = k == n ? end : circle.PointAt(circle.beginAngle + k * step);
              out.push_back({previous, next});
              previous = next;
            }
          }
          from = last + 1;
        }
        return true;
      });
}

bool AddSplineSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads) {
  return AddSegments(
      APIElem::Spline, option1, option2, true, segments, heads,
      [](const API_Element& e, int32_t n, std::vector<ZR_Segment2D>& out) {
        Memo m;
        if (ZR_GetElementMemo(&m.memo, e) != NoError)
          return false;
        const int32_t fit = std::min(Memo::Entries(m.memo.coords) - 1, Memo::Entries(m.memo.bezierDirs));
        const bool closed = e.spline.closed;
        const int32_t spans = closed ? fit : fit - 1;
        for (int32_t s = 0; s < spans; ++s) {
          const int32_t i = s, j = (s + 1) % fit;
          const API_Coord p0 = (*m.memo.coords)[i + 1];
          const API_Coord p3 = (*m.memo.coords)[j + 1];
          const API_SplineDir& d0 = (*m.memo.bezierDirs)[i];
          const API_SplineDir& d3 = (*m.memo.bezierDirs)[j];
          API_Coord c1{p0.x + d0.lenNext * std::cos(d0.dirAng), p0.y + d0.lenNext * std::sin(d0.dirAng)};
          API_Coord c2{p3.x + d3.lenPrev * std::cos(d3.dirAng + M_PI), p3.y + d3.lenPrev * std::sin(d3.dirAng + M_PI)};
          // An open spline leaves its ends without a direction.
          if (!closed && s == 0)
            c1 = p0;
          if (!closed && s == spans - 1)
            c2 = p3;
          API_Coord previous = p0;
          for (int32_t k = 1; k <= n; ++k) {
            const double t = static_cast<double>(k) / n, u = 1.0 - t;
            const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
            API_Coord next{w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p3.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p3.y};
            out.push_back({previous, next});
            previous = next;
          }
        }
        return true;
      });
}

namespace {

bool CrossesOne(const ZR_Segment2D& s, const ZR_Segment2D& t) {
  if (Near(t.begin, s.begin, kSamePoint) || Near(t.begin, s.end, kSamePoint) || Near(t.end, s.begin, kSamePoint) ||
      Near(t.end, s.end, kSamePoint))
    return false;
  API_Coord at{};
  return s.IntersectSegment(t, at);
}

// A cell of the grid as one key.
uint64_t Key(int64_t column, int64_t row) {
  return (static_cast<uint64_t>(column) << 32) ^ static_cast<uint64_t>(static_cast<uint32_t>(row));
}

}  // namespace

bool SegmentCrossesList(const ZR_Segment2D& s, const ZR_List<ZR_Segment2D>& list) {
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (CrossesOne(s, list[i]))
      return true;
  return false;
}

SegmentCrossings::SegmentCrossings(ZR_List<ZR_Segment2D>& list) : list_(list) { Rebuild(); }

// Cells about twice the mean segment length, so that a segment lies in a few cells; the grid is built
// again whenever the list has doubled since, to follow the lengths.
void SegmentCrossings::Rebuild() {
  cells_.clear();
  long_.clear();
  totalLength_ = 0.0;
  for (int32_t i = 0; i < list_.GetCount(); ++i)
    totalLength_ += std::hypot(list_[i].end.x - list_[i].begin.x, list_[i].end.y - list_[i].begin.y);
  const double mean = list_.GetCount() > 0 ? totalLength_ / list_.GetCount() : 0.0;
  cell_ = mean > 1e-6 ? 2.0 * mean : 1.0;
  indexedAtBuild_ = list_.GetCount();
  for (int32_t i = 0; i < list_.GetCount(); ++i)
    Index(i);
}

template <typename Visit>
bool SegmentCrossings::ForCells(const ZR_Segment2D& s, Visit visit) const {
  // The box widened by a margin, so that a crossing found by rounding at a cell border is not missed.
  constexpr double kMargin = 1e-6;
  static constexpr double kFar = 1e15;
  auto cell = [this](double v) { return static_cast<int64_t>(std::floor(std::clamp(v / cell_, -kFar, kFar))); };
  const int64_t c0 = cell(std::min(s.begin.x, s.end.x) - kMargin), c1 = cell(std::max(s.begin.x, s.end.x) + kMargin);
  const int64_t r0 = cell(std::min(s.begin.y, s.end.y) - kMargin), r1 = cell(std::max(s.begin.y, s.end.y) + kMargin);
  // A segment long against the cells is kept out of the grid (and a test with it scans the list).
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostCells)
    return false;
  for (int64_t c = c0; c <= c1; ++c)
    for (int64_t r = r0; r <= r1; ++r)
      visit(Key(c, r));
  return true;
}

void SegmentCrossings::Index(int32_t position) {
  if (!ForCells(list_[position], [&](uint64_t key) { cells_[key].push_back(position); }))
    long_.push_back(position);
}

bool SegmentCrossings::Crosses(const ZR_Segment2D& s) const {
  if (seen_.size() < static_cast<std::size_t>(list_.GetCount()))
    seen_.resize(static_cast<std::size_t>(list_.GetCount()), 0);
  ++stamp_;
  for (int32_t i : long_) {
    seen_[static_cast<std::size_t>(i)] = stamp_;
    if (CrossesOne(s, list_[i]))
      return true;
  }
  bool crosses = false;
  bool gridded = ForCells(s, [&](uint64_t key) {
    auto it = cells_.find(key);
    if (crosses || it == cells_.end())
      return;
    for (int32_t i : it->second) {
      if (seen_[static_cast<std::size_t>(i)] == stamp_)
        continue;
      seen_[static_cast<std::size_t>(i)] = stamp_;
      if (CrossesOne(s, list_[i])) {
        crosses = true;
        return;
      }
    }
  });
  return gridded ? crosses : SegmentCrossesList(s, list_);
}

void SegmentCrossings::Append(const ZR_Segment2D& s) {
  list_.Insert(s, -1);
  totalLength_ += std::hypot(s.end.x - s.begin.x, s.end.y - s.begin.y);
  if (list_.GetCount() >= 2 * std::max(indexedAtBuild_, 8))
    Rebuild();
  else
    Index(list_.GetCount() - 1);
}

void ChainSegments(ZR_List<ZR_Segment2D>& segments) {
  const int32_t n = segments.GetCount();
  if (n < 2)
    return;
  auto touches = [](const API_Coord& a, const API_Coord& b) { return Near(a, b, kTouch); };
  // Segments where three or more meet go first, in their order.
  std::vector<ZR_Segment2D> branching, others;
  for (int32_t i = 0; i < n; ++i) {
    int32_t atBegin = 0, atEnd = 0;
    for (int32_t j = i + 1; j < n && i < n - 1; ++j) {
      const ZR_Segment2D& t = segments[j];
      atBegin += touches(t.begin, segments[i].begin) || touches(t.end, segments[i].begin);
      atEnd += touches(t.begin, segments[i].end) || touches(t.end, segments[i].end);
    }
    (atBegin >= 2 || atEnd >= 2 ? branching : others).push_back(segments[i]);
  }
  std::vector<ZR_Segment2D> list = branching;
  list.insert(list.end(), others.begin(), others.end());
  auto move = [&list](std::size_t from, std::size_t to) {
    ZR_Segment2D s = list[from];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), s);
  };
  // Chains grow from the first segment after the branching ones. At the chain's end a later segment that
  // starts there is taken before one that ends there (reversed); only when neither is found, a later
  // segment that ends at the chain's begin (taken as it is) before one that starts there (reversed) goes
  // in front of the chain. The segments passed over keep their order.
  std::size_t chainBegin = branching.size();
  for (std::size_t k = branching.size(); k + 1 < list.size();) {
    auto find = [&](const API_Coord& at, bool byBegin) -> std::size_t {
      for (std::size_t j = k + 1; j < list.size(); ++j)
        if (touches(byBegin ? list[j].begin : list[j].end, at))
          return j;
      return 0;
    };
    const API_Coord end = list[k].end;
    if (std::size_t j = find(end, true); j != 0) {
      move(j, k + 1);
      ++k;
      continue;
    }
    if (std::size_t j = find(end, false); j != 0) {
      std::swap(list[j].begin, list[j].end);
      move(j, k + 1);
      ++k;
      continue;
    }
    const API_Coord begin = list[chainBegin].begin;
    std::size_t j = find(begin, false);
    bool reverse = false;
    if (j == 0) {
      j = find(begin, true);
      reverse = j != 0;
    }
    if (j != 0) {
      if (reverse)
        std::swap(list[j].begin, list[j].end);
      move(j, chainBegin);
      ++k;  // the chain's end moved one place up
      continue;
    }
    // The chain can grow no further: the next segment starts another.
    ++k;
    chainBegin = k;
  }
  segments.Clear();
  for (const ZR_Segment2D& s : list)
    segments.Insert(s, -1);
}
