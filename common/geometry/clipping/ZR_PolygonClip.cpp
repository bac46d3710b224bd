#include "common/geometry/clipping/ZR_PolygonClip.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "common/geometry/clipping/ClipSweep.h"
#include "common/geometry/ZR_PointBox.h"
#include "common/geometry/ZR_PointOnEdge.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

bool BoxesOverlap(const ZR_Box& a, const ZR_Box& b) {
  return b.xMin <= a.xMax && b.xMax >= a.xMin && b.yMin <= a.yMax && b.yMax >= a.yMin;
}

// Rounding noise of coordinates of the given magnitude: a few units in their last place.
double RoundingWidth(double magnitude) { return 64.0 * DBL_EPSILON * magnitude; }

double MagnitudeOf(const ZR_Box& box) {
  return std::max(std::max(std::fabs(box.xMin), std::fabs(box.xMax)), std::max(std::fabs(box.yMin), std::fabs(box.yMax)));
}

// The rounding noise of output points: that of the sweep's crossings, computed at coordinates moved by
// the sweep's origin, and the rounding of moving them back.
struct Rounding {
  API_Coord origin;

  double Noise(const ZR_Box& box) const {
    const ZR_Box local{box.xMin - origin.x, box.yMin - origin.y, box.xMax - origin.x, box.yMax - origin.y};
    const bool moved = origin.x != 0.0 || origin.y != 0.0;
    return RoundingWidth(MagnitudeOf(local)) + (moved ? 4.0 * DBL_EPSILON * MagnitudeOf(box) : 0.0);
  }
};

using Ring = std::vector<API_Coord>;

// A ring's box and twice its signed area (positive when the ring runs clockwise, as
// ZR_Poly::GetSignedArea), the area measured from the ring's first point so that coordinates far from
// the origin keep their digits. One pass: the box takes the points in ring order, the area its fan
// terms in ring order.
struct RingShape {
  ZR_Box box;
  double twice;
};

RingShape ShapeOf(std::span<const API_Coord> ring) {
  const API_Coord o = ring[0];
  const std::size_t n = ring.size();
  ZR_PointBox box(o);
  double twice = 0.0;
  if (n > 1) {
    box.Add(ring[1]);
    double ax = ring[1].x - o.x, ay = ring[1].y - o.y;
    for (std::size_t i = 2; i < n; ++i) {
      box.Add(ring[i]);
      const double bx = ring[i].x - o.x, by = ring[i].y - o.y;
      twice -= ax * by - ay * bx;
      ax = bx, ay = by;
    }
  }
  return {box.Box(), twice};
}

// What the sweep tells of where its rings may meet: the least distance of an output vertex from what
// does not run through it (in the sweep's coordinates), and the vertices it wrote more than once.
struct SweepMeetings {
  bool known = false;
  double clearance = 0.0;
  std::vector<API_Coord> places;
};

// Receives the sweep's contours, moved back from the sweep's origin. Several computations of one crossing point (three edges through it)
// can differ in their last bits, and a crossing can land on a vertex written at the same boundary:
// points closer to the one before than rounding noise are one point. The sweep's own closing vertex is
// dropped the same way; nothing else is, whatever the distance (the closing rule of user input does not
// apply to computed contours).
class RingCollector : public ZR_ClipSweep::OutputSink {
public:
  explicit RingCollector(const Rounding& rounding) : rounding_(rounding) {}

  void Contour(const API_Coord* points, int32_t count, bool /*hole*/) override {
    if (count <= 0)
      return;
    const API_Coord origin = rounding_.origin;
    // Rounding a sum keeps the order of its terms: the moved box is the box moved.
    ZR_PointBox raw(points[0]);
    raw.Add(points + 1, static_cast<std::size_t>(count - 1));
    ZR_Box box = raw.Box();
    box = {box.xMin + origin.x, box.yMin + origin.y, box.xMax + origin.x, box.yMax + origin.y};
    const double noise = rounding_.Noise(box);
    Ring ring;
    ring.reserve(static_cast<std::size_t>(count));
    // The last point kept, held aside rather than read back from the ring.
    API_Coord last{points[0].x + origin.x, points[0].y + origin.y};
    ring.push_back(last);
    for (int32_t i = 1; i < count; ++i) {
      const API_Coord p{points[i].x + origin.x, points[i].y + origin.y};
      if (std::fabs(p.x - last.x) <= noise && std::fabs(p.y - last.y) <= noise)
        continue;
      ring.push_back(p);
      last = p;
    }
    while (ring.size() > 1 && std::fabs(ring.back().x - ring[0].x) <= noise &&
           std::fabs(ring.back().y - ring[0].y) <= noise)
      ring.pop_back();
    if (ring.size() >= 3)
      rings.push_back(std::move(ring));
  }

  bool WantsMeetings() const override { return true; }
  void Meetings(double clearance, const API_Coord* places, int32_t count) override {
    meetings.known = true;
    meetings.clearance = clearance;
    const API_Coord origin = rounding_.origin;
    for (int32_t i = 0; i < count; ++i)
      meetings.places.push_back({places[i].x + origin.x, places[i].y + origin.y});
  }

  std::vector<Ring> rings;
  SweepMeetings meetings;

private:
  Rounding rounding_;
};

bool LexicographicLess(const API_Coord& a, const API_Coord& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// Points filed in square cells; only the cells that hold a point are stored, in an open-addressing
// table of a cell's key with its stretch of the point list (one cache line read a lookup; the last
// lookup is remembered, as edges along a ring read the same cells in turn).
class PointGrid {
public:
  PointGrid(const std::vector<API_Coord>& points, const ZR_Box& box, double cell) : box_(box), perCell_(1.0 / cell) {
    constexpr double kMost = 2147483647.0;
    columns_ = static_cast<int64_t>(std::min((box.xMax - box.xMin) / cell + 1.0, kMost));
    rows_ = static_cast<int64_t>(std::min((box.yMax - box.yMin) / cell + 1.0, kMost));
    // Points along a ring share cells with their neighbours: the runs of one cell bound the number of
    // cells, and the table is sized for those (a small table stays in cache).
    std::vector<uint64_t> keys(points.size());
    std::size_t runs = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      keys[i] = Key(Column(points[i].x), Row(points[i].y));
      runs += i == 0 || keys[i] != keys[i - 1];
    }
    std::size_t capacity = 16;
    while (capacity < 2 * runs)
      capacity <<= 1;
    slots_.assign(capacity, Slot{kEmpty, 0, 0});
    mask_ = capacity - 1;
    std::vector<uint32_t> slotOf(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const uint64_t key = keys[i];
      std::size_t s;
      if (i > 0 && key == keys[i - 1]) {
        s = slotOf[i - 1];  // the run's cell, found for the point before
      } else {
        s = Hash(key);
        while (slots_[s].key != kEmpty && slots_[s].key != key)
          s = (s + 1) & mask_;
        slots_[s].key = key;
      }
      ++slots_[s].count;
      slotOf[i] = static_cast<uint32_t>(s);
    }
    int32_t next = 0;
    for (Slot& slot : slots_) {
      slot.start = next;
      next += slot.count;
    }
    members_.resize(points.size());
    std::vector<int32_t> fill(slots_.size());
    for (std::size_t s = 0; s < slots_.size(); ++s)
      fill[s] = slots_[s].start;
    for (std::size_t i = 0; i < points.size(); ++i)
      members_[static_cast<std::size_t>(fill[slotOf[i]]++)] = static_cast<int32_t>(i);
  }

  // Any order-keeping map of positions to cells serves, as points are filed and looked up by the same
  // one: a product instead of a quotient, as every point and every edge asks for several.
  int64_t Column(double x) const { return Index((x - box_.xMin) * perCell_, columns_); }
  int64_t Row(double y) const { return Index((y - box_.yMin) * perCell_, rows_); }

  // Calls f with the index of every point in the cell, in index order.
  template <class F>
  void ForEachIn(int64_t column, int64_t row, F&& f) const {
    const uint64_t key = Key(column, row);
    if (key != lastKey_) {
      lastKey_ = key;
      last_ = nullptr;
      for (std::size_t s = Hash(key); slots_[s].key != kEmpty; s = (s + 1) & mask_) {
        if (slots_[s].key == key) {
          last_ = &slots_[s];
          break;
        }
      }
    }
    if (last_ == nullptr)
      return;
    // The stretch in locals: the visitor's stores would otherwise make the slot be read again each time.
    const int32_t* member = members_.data() + last_->start;
    const int32_t* const end = member + last_->count;
    for (; member != end; ++member)
      f(*member);
  }

private:
  struct Slot {
    uint64_t key;
    int32_t start, count;
  };
  static constexpr uint64_t kEmpty = ~uint64_t{0};  // no cell has it: columns and rows stay below 2^31

  // The cell of a position counted in cells from the box's corner, within the grid.
  static int64_t Index(double cells, int64_t count) {
    if (!(cells > 0.0))
      return 0;
    return cells >= static_cast<double>(count - 1) ? count - 1 : static_cast<int64_t>(cells);
  }
  static uint64_t Key(int64_t column, int64_t row) {
    return static_cast<uint64_t>(column) << 32 | static_cast<uint64_t>(row);
  }
  // Blocks of 4 x 4 cells are hashed and the cells of a block lie side by side, so that the
  // neighbouring cells an edge or a point reads share cache lines.
  std::size_t Hash(uint64_t key) const {
    const uint64_t block = key >> 2 & ~(uint64_t{3} << 30);
    uint64_t h = block * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    return static_cast<std::size_t>((h << 4) | (key >> 30 & 12) | (key & 3)) & mask_;
  }

  ZR_Box box_;
  double perCell_;
  int64_t columns_ = 1, rows_ = 1;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<int32_t> members_;
  mutable uint64_t lastKey_ = kEmpty;
  mutable const Slot* last_ = nullptr;
};

// A point met again along the rings: where, and the number of its first sighting.
struct RingRepeat {
  std::size_t ring, index;
  int32_t first;
};

// The vertices of rings that meet: for every ring point, a number that exactly the points equal to it
// share (below `count`), so that the walks along the rings need not look points up by their bits.
struct RingVertices {
  std::vector<std::vector<int32_t>> ids;
  std::size_t count = 0;
  // Where only the places the sweep wrote twice can repeat, each point is its own number in ring order
  // but for the repeats: those alone are listed, in ring order, and `ids` is filled only when a walk
  // needs every point's number.
  bool listed = false;
  std::vector<RingRepeat> repeats;

  void Number(const std::vector<Ring>& rings) {
    ids.resize(rings.size());
    int32_t next = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      ids[r].resize(rings[r].size());
      std::iota(ids[r].begin(), ids[r].end(), next);
      next += static_cast<int32_t>(rings[r].size());
    }
    for (const RingRepeat& repeat : repeats)
      ids[repeat.ring][repeat.index] = repeat.first;
    listed = false;
  }
};

// A vertex to add to a ring's edge: the edge's index in the ring, where along it, the point and its
// index among the points.
struct Insertion {
  std::size_t ring;
  std::size_t edge;
  double t;
  API_Coord p;
  int32_t point;
};

// Each ring edge reads the cells along it and collects the points within rounding noise of it (its own
// ends aside). Every point the edge's cells hold within its box widened by noise is also shown to
// `near` with the index of the edge's first point: the cells read cover that point's neighbourhood.
template <class Near>
void FindInsertions(const std::vector<Ring>& rings, const std::vector<std::vector<int32_t>>& ids,
                    const std::vector<API_Coord>& points, const PointGrid& grid, const ZR_Box& box, double cell,
                    double noise, std::vector<Insertion>& insertions, Near&& near) {
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const Ring& ring = rings[r];
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const API_Coord a = ring[i];
      const API_Coord b = ring[i + 1 == n ? 0 : i + 1];
      const int32_t first = ids[r][i];
      const double x0 = std::min(a.x, b.x) - noise, x1 = std::max(a.x, b.x) + noise;
      const double y0 = std::min(a.y, b.y) - noise, y1 = std::max(a.y, b.y) + noise;
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double length2 = dx * dx + dy * dy;
      if (length2 == 0.0) {
        near.Alone(first);
        continue;
      }
      auto test = [&](int32_t k) {
        if (k == first)
          return;  // the edge's own first point: nothing to join or insert
        const API_Coord& p = points[static_cast<std::size_t>(k)];
        if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1)
          return;
        near(first, k);
        if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y))
          return;
        const double cross = dx * (p.y - a.y) - dy * (p.x - a.x);
        if (cross * cross > noise * noise * length2)
          return;
        const double t = (dx * (p.x - a.x) + dy * (p.y - a.y)) / length2;
        if (t <= 0.0 || t >= 1.0)
          return;
        insertions.push_back({r, i, t, p, k});
      };
      // Along the longer axis slab by slab: the other coordinate's range in each slab, widened by noise.
      const bool alongX = std::fabs(dx) >= std::fabs(dy);
      const double pa = alongX ? a.x : a.y, pb = alongX ? b.x : b.y, qa = alongX ? a.y : a.x;
      const double dp = alongX ? dx : dy, dq = alongX ? dy : dx;
      const double slope = dq / dp;  // at most 1: the rounding of the ranges below is far within their margin
      const double lo = alongX ? x0 : y0, hi = alongX ? x1 : y1, origin = alongX ? box.xMin : box.yMin;
      auto slab = [&](double v) { return alongX ? grid.Column(v) : grid.Row(v); };
      auto across = [&](double v) { return alongX ? grid.Row(v) : grid.Column(v); };
      for (int64_t c = slab(lo), last = slab(hi); c <= last; ++c) {
        const double s0 = std::max(lo, origin + static_cast<double>(c) * cell);
        const double s1 = std::min(hi, origin + static_cast<double>(c + 1) * cell);
        const double q0 = qa + slope * (std::clamp(s0, std::min(pa, pb), std::max(pa, pb)) - pa);
        const double q1 = qa + slope * (std::clamp(s1, std::min(pa, pb), std::max(pa, pb)) - pa);
        for (int64_t k = across(std::min(q0, q1) - 3.0 * noise), top = across(std::max(q0, q1) + 3.0 * noise); k <= top;
             ++k)
          grid.ForEachIn(alongX ? c : k, alongX ? k : c, test);
      }
    }
  }
}

// Cuts every ring at the points found along its edges. Two points at one place along an edge are one
// point (kept once); ties go by position so that the order never hangs on the grid's.
void Insert(std::vector<Insertion>& insertions, std::vector<Ring>& rings, std::vector<std::vector<int32_t>>& ids) {
  std::sort(insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) {
    return a.ring != b.ring ? a.ring < b.ring
           : a.edge != b.edge ? a.edge < b.edge
           : a.t != b.t     ? a.t < b.t
                            : LexicographicLess(a.p, b.p);
  });
  for (std::size_t k = 0; k < insertions.size();) {
    const std::size_t r = insertions[k].ring;
    const Ring& ring = rings[r];
    const std::size_t n = ring.size();
    Ring cut;
    std::vector<int32_t> cutIds;
    std::size_t end = k;
    while (end < insertions.size() && insertions[end].ring == r)
      ++end;
    cut.reserve(n + end - k);
    cutIds.reserve(n + end - k);
    for (std::size_t i = 0; i < n; ++i) {
      cut.push_back(ring[i]);
      cutIds.push_back(ids[r][i]);
      for (; k < end && insertions[k].edge == i; ++k) {
        const API_Coord& p = insertions[k].p;
        if (cut.back().x != p.x || cut.back().y != p.y) {
          cut.push_back(p);
          cutIds.push_back(insertions[k].point);
        }
      }
    }
    rings[r] = std::move(cut);
    ids[r] = std::move(cutIds);
  }
}

// Computed points of one place can differ in their last bits: points within rounding noise of each
// other become one. And the sweep writes a vertex where an input vertex lies, but does not cut an output
// edge that passes through a vertex of another contour (or of its own): a hole's corner on its outer
// contour's edge, two outlines meeting corner to edge. Such a vertex is added to the edge it lies on
// (within rounding noise), so that every place where contours meet is a vertex of each.
// Returns whether any point may now occur more than once among the rings (rings that meet); then
// `vertices` numbers the rings' points, or lists their repeats alone.
bool AddTouchingVertices(std::vector<Ring>& rings, const Rounding& rounding, const SweepMeetings& meetings,
                         RingVertices& vertices) {
  std::vector<std::vector<int32_t>>& ids = vertices.ids;  // per ring point, its index among the points
  std::size_t total = 0;
  ZR_PointBox ringsBox(ZR_Box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL});
  for (const Ring& ring : rings) {
    total += ring.size();
    ringsBox.Add(ring.data(), ring.size());
  }
  const ZR_Box box = ringsBox.Box();
  if (total == 0)
    return false;
  const double noise = rounding.Noise(box);

  // Where the sweep found every output vertex far beyond rounding noise (which also covers moving the
  // points back from the sweep's origin) from all that does not run through it, no point lies on an edge
  // it does not end and no two places are one: there is nothing to search, and only the vertices the
  // sweep wrote more than once can repeat.
  if (meetings.known && meetings.clearance > 64.0 * noise) {
    if (meetings.places.empty())
      return false;
    // The places by their bits in an open-addressing table, each with the number of the first point
    // there; -0 is filed as 0, which it equals.
    struct Slot {
      API_Coord p;
      int32_t first;  // -1: no point there yet
      bool used;
    };
    std::size_t capacity = 16;
    while (capacity < 2 * meetings.places.size())
      capacity <<= 1;
    const std::size_t mask = capacity - 1;
    std::vector<Slot> slots(capacity, Slot{{0.0, 0.0}, -1, false});
    auto slotOf = [&slots, mask](const API_Coord& p) {
      uint64_t x, y;
      const double px = p.x + 0.0, py = p.y + 0.0;
      std::memcpy(&x, &px, sizeof x);
      std::memcpy(&y, &py, sizeof y);
      uint64_t h = (x ^ (y * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
      std::size_t s = static_cast<std::size_t>(h >> 32) & mask;
      while (slots[s].used && (slots[s].p.x != p.x || slots[s].p.y != p.y))
        s = (s + 1) & mask;
      return s;
    };
    for (const API_Coord& p : meetings.places) {
      Slot& slot = slots[slotOf(p)];
      slot.p = p;
      slot.used = true;
    }
    std::vector<RingRepeat>& repeats = vertices.repeats;
    int32_t counted = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      for (std::size_t i = 0; i < rings[r].size(); ++i, ++counted) {
        Slot& slot = slots[slotOf(rings[r][i])];
        if (!slot.used)
          continue;
        if (slot.first < 0)
          slot.first = counted;
        else
          repeats.push_back({r, i, slot.first});
      }
    }
    if (repeats.empty())
      return false;
    vertices.listed = true;
    vertices.count = total;
    return true;
  }

  std::vector<API_Coord> points;
  points.reserve(total);
  double length = 0.0;
  ids.resize(rings.size());
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const Ring& ring = rings[r];
    ids[r].resize(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const API_Coord& p = ring[i];
      const API_Coord& q = ring[i + 1 == ring.size() ? 0 : i + 1];
      ids[r][i] = static_cast<int32_t>(points.size());
      points.push_back(p);
      length += std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
    }
  }

  // Cells of about one point each where the points spread over the box, of a few edges where they lie
  // along curves (a cell of the box's area shared out would hold a long stretch of such a curve); never
  // so small that a point within rounding noise of another lies beyond the next cell, nor so many that
  // one edge crosses more than about a million.
  const double width = std::max(box.xMax - box.xMin, noise), height = std::max(box.yMax - box.yMin, noise);
  const double count = static_cast<double>(points.size());
  const double cell = std::max({std::min(std::sqrt(width * height / count), 4.0 * length / count), 4.0 * noise,
                                std::max(width, height) / 1048576.0});
  std::unique_ptr<PointGrid> grid = std::make_unique<PointGrid>(points, box, cell);

  // Points within rounding noise of each other are one place computed twice: each group of them becomes
  // its least point (by x, then y). Equal points join one group too, which moves nothing but makes a
  // group's root the number of its place.
  std::vector<int32_t> group(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    group[i] = static_cast<int32_t>(i);
  auto root = [&group](int32_t i) {
    while (group[static_cast<std::size_t>(i)] != i)
      i = group[static_cast<std::size_t>(i)] = group[static_cast<std::size_t>(group[static_cast<std::size_t>(i)])];
    return i;
  };
  bool snapped = false, repeated = false;
  // Joins point i with the points within noise of it; an unequal one is a place computed twice.
  auto meet = [&](int32_t i, int32_t j) {
    const API_Coord& p = points[static_cast<std::size_t>(i)];
    const API_Coord& q = points[static_cast<std::size_t>(j)];
    if (j == i || std::fabs(q.x - p.x) > noise || std::fabs(q.y - p.y) > noise)
      return;
    const bool equal = q.x == p.x && q.y == p.y;
    repeated = repeated || equal;
    snapped = snapped || !equal;
    const int32_t a = root(i), b = root(j);
    if (a != b)
      group[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  };
  auto around = [&](int32_t i) {
    const API_Coord& p = points[static_cast<std::size_t>(i)];
    for (int64_t c = grid->Column(p.x - noise); c <= grid->Column(p.x + noise); ++c)
      for (int64_t w = grid->Row(p.y - noise); w <= grid->Row(p.y + noise); ++w)
        grid->ForEachIn(c, w, [&](int32_t j) { meet(i, j); });
  };
  // Every point starts one ring edge, and the cells an edge reads cover its first point's neighbourhood:
  // the edges' walk finds the points within noise of each other too. Where none differ, nothing moves
  // and the insertions found stand.
  struct Near {
    decltype(meet)& join;
    decltype(around)& alone;
    void operator()(int32_t i, int32_t j) const { join(i, j); }
    void Alone(int32_t i) const { alone(i); }
  };
  std::vector<Insertion> insertions;
  FindInsertions(rings, ids, points, *grid, box, cell, noise, insertions, Near{meet, around});
  if (snapped) {
    insertions.clear();
    std::vector<int32_t> least(points.size(), -1);  // per group root
    for (std::size_t i = 0; i < points.size(); ++i) {
      int32_t& l = least[static_cast<std::size_t>(root(static_cast<int32_t>(i)))];
      if (l < 0 || LexicographicLess(points[i], points[static_cast<std::size_t>(l)]))
        l = static_cast<int32_t>(i);
    }
    std::vector<API_Coord> moved(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      moved[i] = points[static_cast<std::size_t>(least[static_cast<std::size_t>(root(static_cast<int32_t>(i)))])];
    points = std::move(moved);
    // Snapping can make neighbours one point, or a ring too small to enclose anything.
    std::size_t live = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      Ring kept;
      std::vector<int32_t> keptIds;
      for (const int32_t k : ids[r]) {
        const API_Coord& p = points[static_cast<std::size_t>(k)];
        if (kept.empty() || kept.back().x != p.x || kept.back().y != p.y) {
          kept.push_back(p);
          keptIds.push_back(k);
        }
      }
      while (kept.size() > 1 && kept.back().x == kept[0].x && kept.back().y == kept[0].y) {
        kept.pop_back();
        keptIds.pop_back();
      }
      if (kept.size() < 3)
        continue;
      rings[live] = std::move(kept);
      ids[live] = std::move(keptIds);
      ++live;
    }
    rings.resize(live);
    ids.resize(live);
    grid = std::make_unique<PointGrid>(points, box, cell);
    repeated = true;
    struct Nothing {
      void operator()(int32_t, int32_t) const {}
      void Alone(int32_t) const {}
    };
    FindInsertions(rings, ids, points, *grid, box, cell, noise, insertions, Nothing{});
  }
  if (!insertions.empty()) {
    repeated = true;
    Insert(insertions, rings, ids);
  }
  if (!repeated)
    return false;
  for (std::vector<int32_t>& ringIds : ids)
    for (int32_t& id : ringIds)
      id = root(id);
  vertices.count = points.size();
  return true;
}

// A number that grows with a direction's angle counter-clockwise from the positive x axis, from 0 to 4
// (the diamond angle): it orders directions as their angles do, without a trigonometric call, and
// grows at least half and at most as fast as the angle.
double DiamondAngle(double x, double y) {
  if (y >= 0.0)
    return x >= 0.0 ? y / (x + y) : 1.0 - x / (y - x);
  return x < 0.0 ? 2.0 - y / (-x - y) : 3.0 + x / (x - y);
}

// Turns by the diamond angle that differ by more than this differ in radians by far more than the
// rounding of the angles' library (a few units in the last place): both order them alike. Closer
// ones, and turns this close to none or a full turn, are decided by the angles themselves.
constexpr double kTurnMargin = 1e-10;

// Of `count` edges leaving the vertex `at`, the one a walk arriving from `back` takes: the first met
// turning clockwise from the arriving edge's reverse direction, so that the region on the left of both
// lies in that angle (-1 when every edge is claimed). `end(k)` is edge k's far end, `angle(k)` the
// diamond angle of its direction. The least turn counts when no other comes within the ordering's
// margin of it and none lies at the turn's ends (a leaving edge along the arriving one); otherwise the
// directions' angles decide, the first of equal ones.
template <class Claimed, class End, class Angle>
int32_t LeastTurn(const API_Coord& at, const API_Coord& back, int32_t count, Claimed&& claimed, End&& end,
                  Angle&& angle) {
  const double backAngle = DiamondAngle(back.x - at.x, back.y - at.y);
  double best = HUGE_VAL, second = HUGE_VAL;
  int32_t chosen = -1;
  bool clear = std::isfinite(backAngle);
  for (int32_t k = 0; k < count && clear; ++k) {
    if (claimed(k))
      continue;
    double turn = backAngle - angle(k);
    if (turn <= 0.0)
      turn += 4.0;
    clear = std::isfinite(turn) && turn > kTurnMargin && turn < 4.0 - kTurnMargin;
    if (turn < best) {
      second = best;
      best = turn;
      chosen = k;
    } else if (turn < second) {
      second = turn;
    }
  }
  if (clear && second - best > kTurnMargin)
    return chosen;
  const double backRadians = std::atan2(back.y - at.y, back.x - at.x);
  double least = HUGE_VAL;
  chosen = -1;
  for (int32_t k = 0; k < count; ++k) {
    if (claimed(k))
      continue;
    const API_Coord& w = end(k);
    double turn = backRadians - std::atan2(w.y - at.y, w.x - at.x);
    while (turn <= 0.0)
      turn += 2.0 * M_PI;
    if (turn < least) {
      least = turn;
      chosen = k;
    }
  }
  return chosen;
}

// The sweep's rings may meet at vertices: a ring touching itself, a hole touching its outer contour,
// two holes touching each other, or a ring running along an edge and straight back (a cut of no width
// between two parts). The set is made valid in the usual sense (every ring simple, every polygon's
// interior connected) by retracing the rings as the boundaries of the faces they enclose: an edge and
// its exact reverse cancel; at a vertex where several edges meet, a walk arriving along one edge leaves
// along the edge that keeps the region on its left most tightly; and a walk that passes one vertex twice
// is cut there into separate loops. The region covered stays the same.
class Retracer {
public:
  // A loop's points are a stretch of one buffer shared by all loops.
  struct Loop {
    std::size_t start;
    std::size_t count;
    int32_t walk;  // loops of one walk bound one face
  };

  Retracer(const std::vector<Ring>& rings, RingVertices& vertices) : rings_(rings) {
    if (FindTouches(vertices))
      return;
    if (vertices.listed)
      vertices.Number(rings);
    // Vertices: every distinct point, numbered as first met.
    std::size_t total = 0;
    for (const Ring& ring : rings)
      total += ring.size();
    std::vector<int32_t> number(vertices.count, -1);
    std::vector<int32_t> vertexOf(total);
    points_.reserve(std::min(vertices.count, total));
    occurrences_.reserve(std::min(vertices.count, total));
    edges_.reserve(total);
    std::size_t at = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      const Ring& ring = rings[r];
      for (std::size_t i = 0; i < ring.size(); ++i) {
        int32_t& id = number[static_cast<std::size_t>(vertices.ids[r][i])];
        if (id < 0) {
          id = static_cast<int32_t>(points_.size());
          points_.push_back(ring[i]);
          occurrences_.push_back(0);
        }
        ++occurrences_[static_cast<std::size_t>(id)];
        vertexOf[at++] = id;
      }
    }
    // Edges in ring order.
    std::size_t base = 0;
    for (const Ring& ring : rings) {
      const std::size_t n = ring.size();
      for (std::size_t i = 0; i < n; ++i) {
        const int32_t from = vertexOf[base + i];
        const int32_t to = vertexOf[base + (i + 1 == n ? 0 : i + 1)];
        if (from != to)
          edges_.push_back({from, to, -1, true});
      }
      base += n;
    }
    CancelReverses();
    PairAtVertices();
  }

  // Appends every loop's points to `points`.
  std::vector<Loop> Run(std::vector<API_Coord>& points) {
    if (touching_)
      return RunTouches(points);
    std::vector<Loop> loops;
    std::vector<char> visited(edges_.size(), 0);
    std::vector<int32_t> position(points_.size(), -1);  // in the current path, junction vertices only
    std::vector<int32_t> path;
    points.reserve(points.size() + edges_.size());
    // The path from `from` on becomes a loop of the walk.
    auto emit = [&](std::size_t from, int32_t walk) {
      const std::size_t start = points.size();
      for (std::size_t k = from; k < path.size(); ++k) {
        const int32_t u = path[k];
        points.push_back(points_[static_cast<std::size_t>(u)]);
        if (junction_[static_cast<std::size_t>(u)])
          position[static_cast<std::size_t>(u)] = -1;
      }
      loops.push_back({start, points.size() - start, walk});
    };
    int32_t walk = 0;
    for (std::size_t first = 0; first < edges_.size(); ++first) {
      if (!edges_[first].live || visited[first])
        continue;
      path.clear();
      for (int32_t e = static_cast<int32_t>(first); e >= 0 && !visited[static_cast<std::size_t>(e)];
           e = edges_[static_cast<std::size_t>(e)].next) {
        visited[static_cast<std::size_t>(e)] = 1;
        const int32_t v = edges_[static_cast<std::size_t>(e)].from;
        if (junction_[static_cast<std::size_t>(v)]) {
          const int32_t before = position[static_cast<std::size_t>(v)];
          if (before >= 0) {
            // The walk came back to a vertex: the loop since then is a ring of its own.
            emit(static_cast<std::size_t>(before), walk);
            path.resize(static_cast<std::size_t>(before));
          }
          position[static_cast<std::size_t>(v)] = static_cast<int32_t>(path.size());
        }
        path.push_back(v);
      }
      emit(0, walk);
      ++walk;
    }
    return loops;
  }

private:
  struct Edge {
    int32_t from, to;
    int32_t next;  // the edge a walk takes after this one
    bool live;
  };

  // An edge and its exact reverse bound nothing between them. Both ends of such a pair are met twice
  // on one ring, or once on each of two, unless the ring doubles back at one end, where the other end
  // is met twice: only edges with an end met more than once can have a reverse.
  void CancelReverses() {
    // The candidates with their ends' numbers, the lesser one first, in one key: a pair and its reverse
    // share it.
    struct Candidate {
      uint64_t key;
      int32_t edge;
    };
    std::vector<Candidate> order;
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      const Edge& edge = edges_[e];
      if (occurrences_[static_cast<std::size_t>(edge.from)] > 1 || occurrences_[static_cast<std::size_t>(edge.to)] > 1) {
        const uint64_t lo = static_cast<uint32_t>(std::min(edge.from, edge.to));
        const uint64_t hi = static_cast<uint32_t>(std::max(edge.from, edge.to));
        order.push_back({lo << 32 | hi, static_cast<int32_t>(e)});
      }
    }
    auto byKey = [](const Candidate& a, const Candidate& b) { return a.key != b.key ? a.key < b.key : a.edge < b.edge; };
    const std::size_t nv = points_.size();
    if (order.size() < 64 || order.size() * 4 < nv) {
      std::sort(order.begin(), order.end(), byKey);
    } else {
      // Many candidates (outlines touching at most of their vertices): filed by their lesser end in one
      // counting pass, which keeps the edges' order within a vertex, then each vertex's few edges by
      // the other end. The same order as the comparison sort.
      std::vector<int32_t> start(nv + 1, 0);
      for (const Candidate& c : order)
        ++start[static_cast<std::size_t>(c.key >> 32) + 1];
      for (std::size_t v = 0; v < nv; ++v)
        start[v + 1] += start[v];
      std::vector<Candidate> filed(order.size());
      std::vector<int32_t> fill(start.begin(), start.end() - 1);
      for (const Candidate& c : order)
        filed[static_cast<std::size_t>(fill[static_cast<std::size_t>(c.key >> 32)]++)] = c;
      for (std::size_t v = 0; v < nv; ++v)
        if (start[v + 1] - start[v] > 1)
          std::sort(filed.begin() + start[v], filed.begin() + start[v + 1], byKey);
      order = std::move(filed);
    }
    for (std::size_t start = 0; start < order.size();) {
      std::size_t end = start + 1;
      while (end < order.size() && order[end].key == order[start].key)
        ++end;
      if (end - start >= 2) {
        // Up and down by the ends' order along x, then y.
        std::vector<int32_t> up, down;
        for (std::size_t k = start; k < end; ++k) {
          const Edge& edge = edges_[static_cast<std::size_t>(order[k].edge)];
          const bool rising = LexicographicLess(points_[static_cast<std::size_t>(edge.from)],
                                                points_[static_cast<std::size_t>(edge.to)]);
          (rising ? up : down).push_back(order[k].edge);
        }
        for (std::size_t k = 0; k < std::min(up.size(), down.size()); ++k) {
          edges_[static_cast<std::size_t>(up[k])].live = false;
          edges_[static_cast<std::size_t>(down[k])].live = false;
        }
      }
      start = end;
    }
  }

  // At each vertex, every arriving edge is paired with the leaving edge met first turning clockwise
  // from the arriving edge's reverse direction: the region on the left of both lies in that angle.
  void PairAtVertices() {
    const std::size_t nv = points_.size();
    std::vector<int32_t> outStart(nv + 1, 0);
    for (const Edge& edge : edges_)
      if (edge.live)
        ++outStart[static_cast<std::size_t>(edge.from) + 1];
    for (std::size_t v = 0; v < nv; ++v)
      outStart[v + 1] += outStart[v];
    std::vector<int32_t> outgoing(static_cast<std::size_t>(outStart[nv]));
    std::vector<int32_t> fill(outStart.begin(), outStart.end() - 1);
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (edges_[e].live)
        outgoing[static_cast<std::size_t>(fill[static_cast<std::size_t>(edges_[e].from)]++)] = static_cast<int32_t>(e);
    junction_.assign(nv, 0);
    for (std::size_t v = 0; v < nv; ++v)
      junction_[v] = outStart[v + 1] - outStart[v] > 1;

    // Rounding can make two arriving edges want one leaving edge; the later one takes the next best.
    // A leaving edge's direction is measured once, however many edges arrive at its vertex.
    std::vector<char> claimed(edges_.size(), 0);
    std::vector<double> leaving(edges_.size(), std::nan(""));
    for (Edge& edge : edges_) {
      if (!edge.live)
        continue;
      const std::size_t v = static_cast<std::size_t>(edge.to);
      const int32_t* out = outgoing.data() + outStart[v];
      const int32_t count = outStart[v + 1] - outStart[v];
      if (count == 1) {
        edge.next = out[0];
        continue;
      }
      const API_Coord& at = points_[v];
      const int32_t chosen = LeastTurn(
          at, points_[static_cast<std::size_t>(edge.from)], count,
          [&](int32_t k) { return claimed[static_cast<std::size_t>(out[k])] != 0; },
          [&](int32_t k) -> const API_Coord& {
            return points_[static_cast<std::size_t>(edges_[static_cast<std::size_t>(out[k])].to)];
          },
          [&](int32_t k) {
            double& angle = leaving[static_cast<std::size_t>(out[k])];
            if (std::isnan(angle)) {
              const API_Coord& w = points_[static_cast<std::size_t>(edges_[static_cast<std::size_t>(out[k])].to)];
              angle = DiamondAngle(w.x - at.x, w.y - at.y);
            }
            return angle;
          });
      if (chosen >= 0) {
        edge.next = out[chosen];
        claimed[static_cast<std::size_t>(edge.next)] = 1;
      }
    }
  }

  std::vector<API_Coord> points_;
  std::vector<int32_t> occurrences_;  // how often each vertex is met along the rings
  std::vector<Edge> edges_;
  std::vector<char> junction_;

  // Where rings only touch in pairs (every point met more than once is met exactly twice, its neighbours
  // once, and a ring never comes back to it after one step between), no edge has its reverse and every
  // other point has one edge in and one out: the walks follow the rings from touch to touch, and only
  // the touches need a choice. They are then walked stretch by stretch, with the same choices and in the
  // same order as edge by edge, and without numbering every point.
  struct Stop {
    uint32_t ring, index;  // the touch's point in the ring
    uint32_t touch;
    uint32_t side;  // 0 where first met along the rings, 1 where met again
  };
  struct Touch {
    uint32_t stop[2];  // by side
    bool crossed;      // a walk arriving along either ring leaves along the other
  };

  bool FindTouches(const RingVertices& vertices) {
    const std::vector<Ring>& rings = rings_;
    constexpr int32_t kUnseen = -1, kTwice = -2;
    std::vector<std::size_t> offset(rings.size() + 1, 0);  // of each ring's points, counted over all rings
    for (std::size_t r = 0; r < rings.size(); ++r)
      offset[r + 1] = offset[r] + rings[r].size();
    if (offset.back() > std::numeric_limits<int32_t>::max())
      return false;
    std::vector<Stop> stops;
    // Whether a point is met twice: by its number, or where only the listed repeats can be, by its place
    // counted over all rings (each repeat marks its own place and its first sighting's).
    std::vector<int32_t> seen;  // by number, the first sighting counted over all rings
    std::vector<uint8_t> twice;
    auto isTwice = [&](std::size_t ring, std::size_t index) {
      return vertices.listed ? twice[offset[ring] + index] != 0
                             : seen[static_cast<std::size_t>(vertices.ids[ring][index])] == kTwice;
    };
    auto stopAt = [&](std::size_t first, std::size_t r, std::size_t i) {
      const std::size_t q = static_cast<std::size_t>(
          std::upper_bound(offset.begin(), offset.end(), first) - offset.begin() - 1);
      const uint32_t touch = static_cast<uint32_t>(stops.size() / 2);
      stops.push_back({static_cast<uint32_t>(q), static_cast<uint32_t>(first - offset[q]), touch, 0});
      stops.push_back({static_cast<uint32_t>(r), static_cast<uint32_t>(i), touch, 1});
    };
    if (vertices.listed) {
      twice.assign(offset.back(), 0);
      for (const RingRepeat& repeat : vertices.repeats) {
        const std::size_t at = offset[repeat.ring] + repeat.index, first = static_cast<std::size_t>(repeat.first);
        // As below: met a third time, or right after another point met twice.
        if (twice[first] != 0 || (repeat.index > 0 && twice[at - 1] != 0))
          return false;
        stopAt(first, repeat.ring, repeat.index);
        twice[first] = 1;
        twice[at] = 1;
      }
    } else {
      seen.assign(vertices.count, kUnseen);
    }
    for (std::size_t r = 0; r < rings.size() && !vertices.listed; ++r) {
      const std::vector<int32_t>& ids = vertices.ids[r];
      for (std::size_t i = 0; i < ids.size(); ++i) {
        int32_t& first = seen[static_cast<std::size_t>(ids[i])];
        if (first == kUnseen) {
          first = static_cast<int32_t>(offset[r] + i);
          continue;
        }
        // Met a third time, or right after another point met twice (which fails the neighbours' test
        // below anyway, but found here it spares the rest of the pass where rings run along each other).
        if (first == kTwice || (i > 0 && seen[static_cast<std::size_t>(ids[i - 1])] == kTwice))
          return false;
        stopAt(static_cast<std::size_t>(first), r, i);
        first = kTwice;
      }
    }
    if (stops.empty())
      return false;
    touches_.resize(stops.size() / 2);
    for (std::size_t t = 0; t < touches_.size(); ++t) {
      const Stop& a = stops[2 * t];
      const Stop& b = stops[2 * t + 1];
      const Ring& ringA = rings[a.ring];
      const Ring& ringB = rings[b.ring];
      const std::size_t na = ringA.size(), nb = ringB.size();
      const std::size_t aPrev = a.index == 0 ? na - 1 : a.index - 1, aNext = a.index + 1 == na ? 0 : a.index + 1;
      const std::size_t bPrev = b.index == 0 ? nb - 1 : b.index - 1, bNext = b.index + 1 == nb ? 0 : b.index + 1;
      if (isTwice(a.ring, aPrev) || isTwice(a.ring, aNext) || isTwice(b.ring, bPrev) || isTwice(b.ring, bNext))
        return false;
      // A ring that comes back to a point after one step between runs along an edge and straight back.
      if (a.ring == b.ring && (b.index - a.index == 2 || a.index + na - b.index == 2))
        return false;
      const API_Coord& at = ringA[a.index];
      if (at.x != ringB[b.index].x || at.y != ringB[b.index].y)
        return false;
      const API_Coord* const ends[2] = {&ringA[aNext], &ringB[bNext]};
      const API_Coord* const backs[2] = {&ringA[aPrev], &ringB[bPrev]};
      for (const API_Coord* p : {ends[0], ends[1], backs[0], backs[1]})
        if (p->x == at.x && p->y == at.y)
          return false;
      // The walk arriving along the earlier edge chooses first, as edge by edge (the earlier ring's, or
      // within one ring the edge that ends at the later place when the other closes the ring); the
      // other one takes what is left.
      const int side = a.ring == b.ring && a.index == 0 ? 1 : 0;
      const int32_t chosen = LeastTurn(
          at, *backs[side], 2, [](int32_t) { return false; }, [&](int32_t k) -> const API_Coord& { return *ends[k]; },
          [&](int32_t k) { return DiamondAngle(ends[k]->x - at.x, ends[k]->y - at.y); });
      if (chosen < 0)
        return false;
      touches_[t].crossed = chosen != side;
    }
    std::sort(stops.begin(), stops.end(),
              [](const Stop& a, const Stop& b) { return a.ring != b.ring ? a.ring < b.ring : a.index < b.index; });
    stopStart_.assign(rings.size() + 1, 0);
    for (std::size_t s = 0; s < stops.size(); ++s) {
      ++stopStart_[stops[s].ring + 1];
      touches_[stops[s].touch].stop[stops[s].side] = static_cast<uint32_t>(s);
    }
    for (std::size_t r = 0; r < rings.size(); ++r)
      stopStart_[r + 1] += stopStart_[r];
    stops_ = std::move(stops);
    touching_ = true;
    return true;
  }

  std::vector<Loop> RunTouches(std::vector<API_Coord>& points) const {
    const std::vector<Ring>& rings = rings_;
    std::vector<Loop> loops;
    std::vector<char> walked(stops_.size(), 0);  // the stretch from each stop on
    std::vector<int32_t> position(touches_.size(), -1);  // in the current path
    std::size_t total = 0;
    for (const Ring& ring : rings)
      total += ring.size();
    std::vector<API_Coord> path;
    path.reserve(total);
    points.reserve(points.size() + total);
    std::vector<std::pair<std::size_t, uint32_t>> passed;  // the touches in the current path, by position
    int32_t walk = 0;
    // The path from `from` on becomes a loop of the walk.
    auto emit = [&](std::size_t from) {
      const std::size_t start = points.size();
      points.insert(points.end(), path.begin() + static_cast<std::ptrdiff_t>(from), path.end());
      while (!passed.empty() && passed.back().first >= from) {
        position[passed.back().second] = -1;
        passed.pop_back();
      }
      path.resize(from);
      loops.push_back({start, points.size() - start, walk});
    };
    // Appends the ring's points from `from` up to `to` (not included), around the ring's end if need be.
    auto along = [&path](const Ring& ring, uint32_t from, uint32_t to) {
      if (from <= to) {
        path.insert(path.end(), ring.begin() + from, ring.begin() + to);
      } else {
        path.insert(path.end(), ring.begin() + from, ring.end());
        path.insert(path.end(), ring.begin(), ring.begin() + to);
      }
    };
    // The walk whose first edge starts at point `index` of the stretch from stop `stop`: at the stop,
    // or at the ring's first point inside the stretch that runs past the ring's end.
    auto walkFrom = [&](uint32_t index, uint32_t stop) {
      path.clear();
      passed.clear();
      walked[stop] = 1;
      const bool midway = stops_[stop].index != index;
      uint32_t s = stop, i = index;
      for (bool started = false;; started = true) {
        const Stop& here = stops_[s];
        const Ring& ring = rings[here.ring];
        const uint32_t n = static_cast<uint32_t>(ring.size());
        uint32_t k = i;
        if (i == here.index) {
          const uint32_t t = here.touch;
          if (position[t] >= 0)
            emit(static_cast<std::size_t>(position[t]));  // back at a touch: the loop since is a ring of its own
          position[t] = static_cast<int32_t>(path.size());
          passed.push_back({path.size(), t});
          const Stop& first = stops_[touches_[t].stop[0]];  // the point as first met
          path.push_back(rings[first.ring][first.index]);
          k = i + 1 == n ? 0 : i + 1;
          if (started && midway && s == stop) {
            // Back in the stretch holding the first edge: the ring's points up to its end remain.
            if (i + 1 < n)
              along(ring, i + 1, n);
            break;
          }
        }
        const uint32_t begin = stopStart_[here.ring], count = stopStart_[here.ring + 1] - begin;
        const uint32_t next = begin + (s - begin + 1) % count;
        along(ring, k, stops_[next].index);
        const Touch& touch = touches_[stops_[next].touch];
        s = touch.crossed ? touch.stop[touch.stop[0] == next ? 1 : 0] : next;
        i = stops_[s].index;
        if (!midway && s == stop)
          break;
        walked[s] = 1;
      }
      emit(0);
      ++walk;
    };
    for (uint32_t r = 0; r < rings.size(); ++r) {
      const uint32_t begin = stopStart_[r], end = stopStart_[r + 1];
      if (begin == end) {
        // A ring that touches nothing is a walk of its own.
        const std::size_t start = points.size();
        points.insert(points.end(), rings[r].begin(), rings[r].end());
        loops.push_back({start, rings[r].size(), walk++});
        continue;
      }
      // Edge by edge: the stretch holding the ring's first edge, then those from each stop on.
      if (stops_[begin].index != 0 && !walked[end - 1])
        walkFrom(0, end - 1);
      for (uint32_t s = begin; s < end; ++s)
        if (!walked[s])
          walkFrom(stops_[s].index, s);
    }
    return loops;
  }

  const std::vector<Ring>& rings_;
  bool touching_ = false;
  std::vector<Stop> stops_;  // by ring, then place in the ring
  std::vector<uint32_t> stopStart_;  // per ring
  std::vector<Touch> touches_;
};

struct Piece {
  std::span<const API_Coord> points;  // in the rings or in the retraced loops
  ZR_Box box;
  double area;  // absolute
  bool hole;
  int32_t walk;
};

// Locates many points against one outer contour, as ZR_Poly::LocatePoint does: only edges whose height
// range, widened by the tolerance, holds a point can decide about it, so the edges are filed in rows of
// height and a point reads its own row. Nor can an edge that ends left of the point by more than the
// tolerance (the ray runs to the right): each row is kept from its rightmost edge leftwards, and the
// reading stops at the first edge that ends left of the point. Where a line crosses a contour thousands
// of times (hairy outlines, hundreds of holes) that halves the reading; the answer is the same, as the
// parity and the boundary test do not depend on the order the edges come in. Tolerances beyond half the reach the
// rows were filed with, and points without a height, go to LocatePoint itself.
class EdgeRows {
public:
  EdgeRows(const ZR_Poly& contour, double reach) : contour_(contour), reach_(reach) {
    const int32_t n = contour.nodes.GetCount();
    const int32_t m = contour.GetEdgeCount();
    if (n == 0 || m == 0)
      return;
    double y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (int32_t i = 0; i < n; ++i) {
      y0 = std::min(y0, contour.nodes[i].y);
      y1 = std::max(y1, contour.nodes[i].y);
    }
    if (!(y0 <= y1) || !std::isfinite(y0) || !std::isfinite(y1))
      return;
    y0_ = y0;
    // Rows of about eight edges, fewer where long edges would be filed many times over.
    for (rows_ = std::clamp<int64_t>(m / 8, 1, 4096);; rows_ = std::max<int64_t>(rows_ / 2, 1)) {
      height_ = y1 > y0 ? (y1 - y0) / static_cast<double>(rows_) : 1.0;
      int64_t filed = 0;
      for (int32_t k = 1; k <= m; ++k)
        filed += Span(contour.nodes[k - 1], contour.nodes[k % n]);
      if (filed <= 16 * static_cast<int64_t>(m) + 64 || rows_ == 1)
        break;
    }
    start_.assign(static_cast<std::size_t>(rows_ + 1), 0);
    for (int32_t k = 1; k <= m; ++k) {
      const auto [lo, hi] = Rows(contour.nodes[k - 1], contour.nodes[k % n]);
      for (int64_t r = lo; r <= hi; ++r)
        ++start_[static_cast<std::size_t>(r + 1)];
    }
    for (std::size_t r = 1; r < start_.size(); ++r)
      start_[r] += start_[r - 1];
    edges_.resize(static_cast<std::size_t>(start_.back()));
    std::vector<int32_t> fill(start_.begin(), start_.end() - 1);
    for (int32_t k = 1; k <= m; ++k) {
      const API_Coord& a = contour.nodes[k - 1];
      const API_Coord& b = contour.nodes[k % n];
      const auto [lo, hi] = Rows(a, b);
      for (int64_t r = lo; r <= hi; ++r)
        edges_[static_cast<std::size_t>(fill[static_cast<std::size_t>(r)]++)] = {std::max(a.x, b.x), k};
    }
    for (std::size_t r = 0; r + 1 < start_.size(); ++r)
      std::sort(edges_.begin() + start_[r], edges_.begin() + start_[r + 1],
                [](const Filed& x, const Filed& y) { return x.xMax > y.xMax; });
  }

  // 1 inside, 0 on the boundary, -1 outside.
  int32_t Locate(const API_Coord& p, double tolerance) const {
    const double t = std::fabs(tolerance);
    if (start_.empty() || t > 0.5 * reach_ || !std::isfinite(p.y)) {
      int32_t edge = 0;
      return contour_.LocatePoint(p, edge, tolerance);
    }
    const int32_t n = contour_.nodes.GetCount();
    const std::size_t r = static_cast<std::size_t>(Row(p.y));
    bool inside = false;
    for (int32_t i = start_[r]; i < start_[r + 1]; ++i) {
      const Filed& filed = edges_[static_cast<std::size_t>(i)];
      // Every test of the edge needs p.x <= xMax + t; twice the tolerance keeps rounding out of it.
      if (p.x - filed.xMax > 2.0 * t)
        break;
      const int32_t k = filed.k;
      if (ZR_LocateOnEdge(contour_.nodes[k - 1], contour_.nodes[k % n], p, t, inside))
        return 0;
    }
    return inside ? 1 : -1;
  }

private:
  int64_t Row(double y) const {
    const double r = std::floor((y - y0_) / height_);
    if (!(r > 0.0))
      return 0;
    return r >= static_cast<double>(rows_) ? rows_ - 1 : static_cast<int64_t>(r);
  }
  std::pair<int64_t, int64_t> Rows(const API_Coord& a, const API_Coord& b) const {
    return {Row(std::min(a.y, b.y) - reach_), Row(std::max(a.y, b.y) + reach_)};
  }
  int64_t Span(const API_Coord& a, const API_Coord& b) const {
    const auto [lo, hi] = Rows(a, b);
    return hi - lo + 1;
  }

  const ZR_Poly& contour_;
  double reach_;
  double y0_ = 0.0;
  double height_ = 1.0;
  int64_t rows_ = 1;
  struct Filed {
    double xMax;  // the edge's right end
    int32_t k;    // the edge ends at node k
  };
  std::vector<int32_t> start_;
  std::vector<Filed> edges_;
};

// Whether the hole lies inside the outer contour: the first hole vertex that is not on the outer
// contour's boundary (within rounding noise of the coordinates) decides; a hole touching it everywhere
// lies inside.
bool HoleInside(const Piece& hole, const EdgeRows& outer, double noise) {
  for (const API_Coord& p : hole.points) {
    const int32_t where = outer.Locate(p, noise);
    if (where != 0)
      return where > 0;
  }
  const std::size_t n = hole.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const API_Coord& a = hole.points[i];
    const API_Coord& b = hole.points[(i + 1) % n];
    const int32_t where = outer.Locate({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}, noise);
    if (where != 0)
      return where > 0;
  }
  return true;
}

bool BoxInside(const ZR_Box& inner, const ZR_Box& outer, double noise) {
  return inner.xMin >= outer.xMin - noise && inner.xMax <= outer.xMax + noise && inner.yMin >= outer.yMin - noise &&
         inner.yMax <= outer.yMax + noise;
}

// Turns the sweep's rings into polygons: each outer contour (counter-clockwise) followed by the
// clockwise holes it holds. Roles follow the rings' orientation, which the chain rules give; a ring too
// thin to have one (an area within rounding noise) encloses nothing and is left out.
void Convert(std::vector<Ring>& rings, const Rounding& rounding, const SweepMeetings& meetings,
             ZR_List<ZR_HPoly>& result) {
  std::vector<Piece> pieces;
  auto add = [&](std::span<const API_Coord> points, int32_t walk) {
    if (points.size() < 3)
      return;
    Piece piece;
    piece.points = points;
    const RingShape shape = ShapeOf(points);
    piece.box = shape.box;
    const double twice = shape.twice;
    const double noise = rounding.Noise(piece.box);
    if (std::fabs(twice) <= 2.0 * noise * ((piece.box.xMax - piece.box.xMin) + (piece.box.yMax - piece.box.yMin)))
      return;
    piece.area = std::fabs(twice) * 0.5;
    piece.hole = twice > 0.0;
    piece.walk = walk;
    pieces.push_back(piece);
  };
  std::vector<API_Coord> retraced;
  RingVertices vertices;
  if (AddTouchingVertices(rings, rounding, meetings, vertices)) {
    const std::vector<Retracer::Loop> loops = Retracer(rings, vertices).Run(retraced);
    pieces.reserve(loops.size());
    for (const Retracer::Loop& loop : loops)
      add({retraced.data() + loop.start, loop.count}, loop.walk);
  } else {
    // No point is met twice: no ring touches another or itself, and each is a face boundary as it is.
    pieces.reserve(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r)
      add(rings[r], static_cast<int32_t>(r));
  }

  // A walk around a face's outer boundary gives its outer contour and the holes that touch it.
  std::size_t walks = 0;
  for (const Piece& piece : pieces)
    walks = std::max(walks, static_cast<std::size_t>(piece.walk) + 1);
  std::vector<int32_t> outerOfWalk(walks, -1);
  std::vector<int32_t> outersInWalk(walks, 0);
  // Each piece's polygon: an outer contour starts one, a hole joins its owner's (-1: not returned).
  std::vector<int32_t> groupOf(pieces.size(), -1);
  std::vector<int32_t> groupSize;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].hole)
      continue;
    groupOf[i] = static_cast<int32_t>(groupSize.size());
    groupSize.push_back(1);
    const std::size_t w = static_cast<std::size_t>(pieces[i].walk);
    outerOfWalk[w] = static_cast<int32_t>(i);
    ++outersInWalk[w];
  }
  // Searched only for holes not settled by their walk: the outer contours from the smallest (in output
  // order among equal areas), each with its contour and rows built when first asked.
  std::vector<std::size_t> bySize;
  std::vector<std::unique_ptr<ZR_Poly>> outers(pieces.size());
  std::vector<std::unique_ptr<EdgeRows>> rowsOf(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& hole = pieces[i];
    if (!hole.hole)
      continue;
    const std::size_t w = static_cast<std::size_t>(hole.walk);
    int32_t owner = outersInWalk[w] == 1 ? outerOfWalk[w] : -1;
    if (owner < 0) {
      // The smallest outer contour around it (an outer contour may lie in a hole of a larger one).
      if (bySize.empty()) {
        for (std::size_t o = 0; o < pieces.size(); ++o)
          if (!pieces[o].hole)
            bySize.push_back(o);
        std::stable_sort(bySize.begin(), bySize.end(),
                         [&pieces](std::size_t a, std::size_t b) { return pieces[a].area < pieces[b].area; });
      }
      for (const std::size_t o : bySize) {
        const Piece& outer = pieces[o];
        const double noise = std::max(rounding.Noise(outer.box), rounding.Noise(hole.box));
        if (!BoxInside(hole.box, outer.box, noise))
          continue;
        if (rowsOf[o] == nullptr) {
          outers[o] = std::make_unique<ZR_Poly>(outer.points);
          rowsOf[o] = std::make_unique<EdgeRows>(*outers[o], 4.0 * rounding.Noise(outer.box));
        }
        if (HoleInside(hole, *rowsOf[o], noise)) {
          owner = static_cast<int32_t>(o);
          break;
        }
      }
    }
    // A hole outside every outer contour is rounding's leftover: it holds nothing and is not returned.
    if (owner >= 0) {
      const int32_t g = groupOf[static_cast<std::size_t>(owner)];
      groupOf[i] = g;
      ++groupSize[static_cast<std::size_t>(g)];
    }
  }

  // Each polygon's contours in one stretch: its outer contour, then its holes in output order.
  const std::size_t groups = groupSize.size();
  std::vector<int32_t> start(groups + 1, 0);
  for (std::size_t g = 0; g < groups; ++g)
    start[g + 1] = start[g] + groupSize[g];
  std::vector<int32_t> members(static_cast<std::size_t>(start[groups]));
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (!pieces[i].hole)
      members[static_cast<std::size_t>(fill[static_cast<std::size_t>(groupOf[i])]++)] = static_cast<int32_t>(i);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].hole && groupOf[i] >= 0)
      members[static_cast<std::size_t>(fill[static_cast<std::size_t>(groupOf[i])]++)] = static_cast<int32_t>(i);

  // Each polygon and each of its contours is made in its place at its final size.
  auto contour = [&pieces, &members](int32_t at) {
    return ZR_Poly(pieces[static_cast<std::size_t>(members[static_cast<std::size_t>(at)])].points);
  };
  auto polygon = [&groupSize, &start, &contour](int32_t g) {
    const int32_t first = start[static_cast<std::size_t>(g)];
    return ZR_HPoly(groupSize[static_cast<std::size_t>(g)], [first, &contour](int32_t k) { return contour(first + k); });
  };
  if (!result.AppendMade(static_cast<int32_t>(groups), polygon))
    throw GS::OutOfMemoryException();
}

// Coordinates far from the origin (survey coordinates) lose their low digits in every crossing the
// sweep computes. The sweep therefore runs on coordinates moved by an origin near them, chosen so that
// the move is exact (x − origin is exact when x lies between origin and twice the origin) and moving
// back gives every input vertex again bit for bit. Near the origin nothing moves.
double ExactOrigin(double lo, double hi) {
  if (lo > 0.0 && hi <= 2.0 * lo)
    return lo;
  if (hi < 0.0 && lo >= 2.0 * hi)
    return hi;
  return 0.0;
}

// Whether ExactOrigin gives 0 for the range and for every range that holds it (an empty range, lo
// above hi, gives an origin once it holds a node, so it is not settled).
bool NoOrigin(double lo, double hi) { return lo <= hi && !(lo > 0.0 && hi <= 2.0 * lo) && !(hi < 0.0 && lo >= 2.0 * hi); }

// The sweep's inputs: every contour's nodes, moved by the origin when there is one.
class SweepInputs {
public:
  void Add(const ZR_HPoly& polygon, const ZR_List<int>& flags) {
    for (int32_t c = 0; c < polygon.GetCount(); ++c) {
      const ZR_Poly& contour = polygon[c];
      const int32_t n = contour.GetNodeCount();
      const bool left = c < flags.GetCount() && flags[c] == 1;
      contours_.push_back({n > 0 ? &contour.nodes[0] : nullptr, n, !left});
    }
  }

  // Picks the origin from the contributing nodes of both inputs and moves them.
  API_Coord Move() {
    ZR_PointBox box(ZR_Box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL});
    for (const ZR_ClipSweep::ContourInput& contour : contours_) {
      if (!contour.contributes)
        continue;
      // A box that only grows cannot give an origin again once it has none: the scan stops there, as
      // for outlines around the origin, in runs of nodes so that the test costs little.
      constexpr int32_t kRun = 64;
      for (int32_t first = 0; first < contour.count; first += kRun) {
        box.Add(contour.nodes + first, static_cast<std::size_t>(std::min(kRun, contour.count - first)));
        const ZR_Box b = box.Box();
        if (NoOrigin(b.xMin, b.xMax) && NoOrigin(b.yMin, b.yMax))
          return {0.0, 0.0};
      }
    }
    const ZR_Box b = box.Box();
    const API_Coord origin{b.xMin <= b.xMax ? ExactOrigin(b.xMin, b.xMax) : 0.0,
                           b.yMin <= b.yMax ? ExactOrigin(b.yMin, b.yMax) : 0.0};
    if (origin.x == 0.0 && origin.y == 0.0)
      return origin;
    moved_.resize(contours_.size());
    for (std::size_t c = 0; c < contours_.size(); ++c) {
      ZR_ClipSweep::ContourInput& contour = contours_[c];
      if (!contour.contributes)
        continue;
      std::vector<API_Coord>& nodes = moved_[c];
      nodes.resize(static_cast<std::size_t>(contour.count));
      for (int32_t i = 0; i < contour.count; ++i)
        nodes[static_cast<std::size_t>(i)] = {contour.nodes[i].x - origin.x, contour.nodes[i].y - origin.y};
      contour.nodes = nodes.data();
    }
    return origin;
  }

  const ZR_ClipSweep::ContourInput* At(std::size_t first) const { return contours_.data() + first; }

private:
  std::vector<ZR_ClipSweep::ContourInput> contours_;
  std::vector<std::vector<API_Coord>> moved_;
};

}  // namespace

void ZR_HPoly::ContributingTest(const ZR_HPoly& subject, const ZR_HPoly& clip, int32_t operation,
                                ZR_List<int>& subjectFlags, ZR_List<int>& clipFlags) {
  const int32_t ns = subject.GetCount();
  const int32_t nc = clip.GetCount();
  std::vector<ZR_Box> subjectBoxes(static_cast<std::size_t>(ns));
  std::vector<ZR_Box> clipBoxes(static_cast<std::size_t>(nc));
  for (int32_t s = 0; s < ns; ++s)
    subject[s].GetBox(subjectBoxes[static_cast<std::size_t>(s)]);
  for (int32_t c = 0; c < nc; ++c)
    clip[c].GetBox(clipBoxes[static_cast<std::size_t>(c)]);

  std::vector<bool> subjectOverlaps(static_cast<std::size_t>(ns), false);
  for (int32_t c = 0; c < nc; ++c) {
    bool overlaps = false;
    for (int32_t s = 0; s < ns; ++s) {
      if (BoxesOverlap(subjectBoxes[static_cast<std::size_t>(s)], clipBoxes[static_cast<std::size_t>(c)])) {
        overlaps = true;
        subjectOverlaps[static_cast<std::size_t>(s)] = true;
      }
    }
    if (!overlaps && c < clipFlags.GetCount())
      clipFlags[c] = 1;
  }
  if (operation == ZR_ClipIntersection) {
    for (int32_t s = 0; s < ns; ++s) {
      if (!subjectOverlaps[static_cast<std::size_t>(s)] && s < subjectFlags.GetCount())
        subjectFlags[s] = 1;
    }
  }
}

void ZR_HPoly::Clip(int32_t operation, const ZR_HPoly& clip, ZR_List<ZR_HPoly>& result) const {
  const int32_t ns = GetCount();
  const int32_t nc = clip.GetCount();
  ZR_List<int> subjectFlags;
  ZR_List<int> clipFlags;
  subjectFlags.SetSize(ns);
  clipFlags.SetSize(nc);
  if (subjectFlags.GetCount() != ns || clipFlags.GetCount() != nc)
    throw GS::OutOfMemoryException();

  // Codes other than the four operations have no result.
  if (operation < ZR_ClipDifference || operation > ZR_ClipUnion ||
      (ns == 0 && (nc == 0 || operation == ZR_ClipIntersection || operation == ZR_ClipDifference)) ||
      (nc == 0 && operation == ZR_ClipIntersection)) {
    result.Clear();
    return;
  }
  if ((operation == ZR_ClipDifference || operation == ZR_ClipIntersection) && ns > 0 && nc > 0)
    ContributingTest(*this, clip, operation, subjectFlags, clipFlags);

  SweepInputs inputs;
  inputs.Add(*this, subjectFlags);
  inputs.Add(clip, clipFlags);
  const Rounding rounding{inputs.Move()};
  RingCollector collector(rounding);
  ZR_ClipSweep::Run(operation, inputs.At(0), ns, inputs.At(static_cast<std::size_t>(ns)), nc, collector);
  result.Clear();
  Convert(collector.rings, rounding, collector.meetings, result);
}
