#include "common/geometry/ClipSweep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace ZR_ClipSweep {

namespace {

// Polygon types, sides and positions relative to the current scanbeam boundary.
constexpr int kClip = 0;
constexpr int kSubject = 1;
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kAbove = 0;
constexpr int kBelow = 1;

// Bundle states.
constexpr int kUnbundled = 0;
constexpr int kBundleHead = 1;
constexpr int kBundleTail = 2;

// Operations.
constexpr int32_t kDifference = 0;
constexpr int32_t kIntersection = 1;
constexpr int32_t kExclusiveOr = 2;

// Vertex classes: tr + 2·tl + 4·br + 8·bl of the quadrants that belong to the result.
enum VertexClass {
  kExternalMax = 1,            // EMX
  kExternalLeft = 2,           // ELI
  kExternalRight = 4,          // ERI
  kRightEdge = 5,              // RED
  kInternalMaxAndMin = 6,      // IMM
  kInternalMin = 7,            // IMN
  kExternalMin = 8,            // EMN
  kExternalMaxAndMin = 9,      // EMM
  kLeftEdge = 10,              // LED
  kInternalLeft = 11,          // ILI
  kInternalRight = 13,         // IRI
  kInternalMax = 14,           // IMX
};

// Horizontal state transitions: [state][2 · (exists − 1) + parity].
constexpr int kNextHorizontalState[3][6] = {
    {1, 2, 2, 1, 0, 0},
    {0, 0, 0, 0, 2, 2},
    {0, 0, 0, 0, 1, 1},
};

struct ClipVertex {
  double x;
  double y;
  ClipVertex* next;
};

struct ClipPolygonNode {
  int32_t active;  // nonzero while alive; after counting, the vertex count
  int32_t hole;
  ClipVertex* v[2];  // chain ends [left, right]
  ClipPolygonNode* next;
  ClipPolygonNode* proxy;
};

// One edge of a bound. The flags are bytes so that the active edges of a scanbeam stay close together.
struct ClipEdge {
  double xb;  // x at the bottom of the current scanbeam
  double xt;  // x at its top
  double dx;  // (top x − bottom x) / (top y − bottom y)
  API_Coord bottom;
  API_Coord top;
  ClipEdge* prev;  // neighbours in the active edge table
  ClipEdge* next;
  ClipPolygonNode* output[2];  // [above, below]
  ClipEdge* pred;  // the edges below and above in the same bound
  ClipEdge* succ;
  ClipEdge* nextBound;  // the next bound of the same local minimum
  int32_t rank;         // position among the edges that meet crossings in this scanbeam
  int8_t type;
  int8_t bundle[2][2];  // [above, below][clip, subject]
  int8_t bundleSide[2];
  int8_t bundleState[2];
};

struct ClipLocalMin {
  double y;
  ClipEdge* firstBound;
};

struct ClipIntersection {
  ClipEdge* edges[2];
  double x;
  double y;  // above the bottom of the scanbeam
};

struct ClipSortedEdge {
  ClipEdge* edge;
  double xb;
  double xt;
  double dx;
  int32_t previous;  // index in the sorted edge table, -1 for none
};

// Records from the host's pointer allocator, cleared, taken in blocks and freed all together.
template <typename T>
class RecordPool {
public:
  RecordPool() = default;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  ~RecordPool() {
    for (GSPtr& block : blocks_)
      BMKillPtr(&block);
  }

  T* New() {
    if (left_ == 0)
      Grow(next_);
    --left_;
    return free_++;
  }

  // n contiguous records in a block of their own.
  T* NewArray(std::size_t n) {
    if (n == 0)
      return nullptr;
    return Grow(n, /*own=*/true);
  }

private:
  T* Grow(std::size_t n, bool own = false) {
    GSPtr block = BMAllocatePtr(static_cast<GSSize>(n * sizeof(T)), ALLCLEAR, 0);
    if (block == nullptr)
      throw GS::OutOfMemoryException();
    blocks_.push_back(block);
    T* records = reinterpret_cast<T*>(block);
    if (!own) {
      free_ = records;
      left_ = n;
      next_ = std::min<std::size_t>(next_ * 2, 1u << 16);
    }
    return records;
  }

  std::vector<GSPtr> blocks_;
  T* free_ = nullptr;
  std::size_t left_ = 0;
  std::size_t next_ = 256;
};

// The sweep keeps the classic order of every table and every step. Tables kept sorted by insertion into
// linked lists (local minima, scanbeams, crossings) are vectors sorted once, stably, so that they come
// out in the same order; a merged contour is found by following its proxies instead of rewriting every
// output node at each merge. The walks that made the cost grow with the square of the vertices go.
class Sweep {
public:
  explicit Sweep(int32_t operation) : op_(operation) {}

  void BuildLocalMinima(const ContourInput* contours, int32_t count, int type);
  bool HasLocalMinima() const { return !boundsByHeight_.empty(); }
  void Run();
  int32_t Emit(OutputSink& sink);

private:
  struct PendingBound {
    double y;
    ClipEdge* bound;
  };

  void BuildBound(ClipEdge* edges, int32_t edgeCount, const API_Coord* vertices, int32_t first, int32_t count,
                  bool forward, int type);
  void BuildTables();
  void InsertLocalMinimum(const ClipLocalMin& minimum);
  void BuildBundles(double yb);
  void ProcessBoundary(double yb);
  void EndBoundary(double yb, double yt, double dy, bool inner);
  void AddSortedEdge(ClipEdge* edge, double dy);
  void OrderIntersections();
  void ProcessIntersections(double yb);
  void SwapInActiveTable(ClipEdge* e0, ClipEdge* e1);
  void PrepareNextScanbeam(double yt);

  void AddLocalMin(ClipEdge* edge, double x, double y);
  void AddVertex(ClipPolygonNode* node, double x, double y, int side);
  void MergeContours(ClipPolygonNode* p, ClipPolygonNode* q, int side);
  static ClipPolygonNode* Owner(ClipPolygonNode* node);

  int32_t op_;
  RecordPool<ClipEdge> edges_;
  RecordPool<ClipPolygonNode> nodes_;
  RecordPool<ClipVertex> vertices_;

  std::vector<PendingBound> boundsByHeight_;  // in filing order until sorted
  std::vector<ClipLocalMin> localMinima_;     // ascending y, one per distinct y
  std::vector<double> scanbeams_;             // every distinct vertex height, ascending
  std::vector<ClipIntersection> intersections_;
  std::vector<ClipSortedEdge> sorted_;
  std::vector<ClipEdge*> ranked_;
  std::vector<API_Coord> scratch_;  // the kept vertices of the contour being read

  int32_t sortedHead_ = -1;  // the right end of the sorted edge table
  ClipEdge* aet_ = nullptr;
  ClipPolygonNode* outputs_ = nullptr;  // newest first
  int parity_[2] = {0, 0};
};

// ---------------------------------------------------------------------------------------------------
// Local minima and scanbeams.

void Sweep::BuildLocalMinima(const ContourInput* contours, int32_t count, int type) {
  // Vertices inside horizontal runs add nothing: only those whose height differs from a neighbour's
  // are kept. Each input's edges live in one table with one entry per kept vertex.
  std::size_t total = 0;
  for (int32_t c = 0; c < count; ++c) {
    const ContourInput& contour = contours[c];
    if (!contour.contributes)
      continue;
    const int32_t n = contour.count;
    for (int32_t i = 0; i < n; ++i) {
      const double y = contour.nodes[i].y;
      if (contour.nodes[(i - 1 + n) % n].y != y || contour.nodes[(i + 1) % n].y != y)
        ++total;
    }
  }
  ClipEdge* table = edges_.NewArray(total);
  std::size_t used = 0;

  for (int32_t c = 0; c < count; ++c) {
    const ContourInput& contour = contours[c];
    if (!contour.contributes)
      continue;
    const int32_t n = contour.count;
    scratch_.clear();
    for (int32_t i = 0; i < n; ++i) {
      const API_Coord& p = contour.nodes[i];
      if (contour.nodes[(i - 1 + n) % n].y != p.y || contour.nodes[(i + 1) % n].y != p.y) {
        scratch_.push_back(p);
        scanbeams_.push_back(p.y);
      }
    }
    const int32_t kept = static_cast<int32_t>(scratch_.size());
    const API_Coord* v = scratch_.data();
    auto prevIndex = [kept](int32_t i) { return (i - 1 + kept) % kept; };
    auto nextIndex = [kept](int32_t i) { return (i + 1) % kept; };

    // Forward pass: bounds that rise along the contour's order.
    for (int32_t min = 0; min < kept; ++min) {
      if (!(v[prevIndex(min)].y >= v[min].y && v[nextIndex(min)].y > v[min].y))
        continue;
      int32_t edgeCount = 1;
      for (int32_t max = nextIndex(min); v[nextIndex(max)].y > v[max].y; max = nextIndex(max))
        ++edgeCount;
      BuildBound(table + used, edgeCount, v, min, kept, true, type);
      used += static_cast<std::size_t>(edgeCount);
    }
    // Reverse pass: bounds that rise against it.
    for (int32_t min = 0; min < kept; ++min) {
      if (!(v[prevIndex(min)].y > v[min].y && v[nextIndex(min)].y >= v[min].y))
        continue;
      int32_t edgeCount = 1;
      for (int32_t max = prevIndex(min); v[prevIndex(max)].y > v[max].y; max = prevIndex(max))
        ++edgeCount;
      BuildBound(table + used, edgeCount, v, min, kept, false, type);
      used += static_cast<std::size_t>(edgeCount);
    }
  }
}

void Sweep::BuildBound(ClipEdge* e, int32_t edgeCount, const API_Coord* vertices, int32_t first, int32_t count,
                       bool forward, int type) {
  int32_t v = first;
  e[0].bundleState[kBelow] = kUnbundled;
  e[0].bundle[kBelow][kClip] = 0;
  e[0].bundle[kBelow][kSubject] = 0;
  for (int32_t i = 0; i < edgeCount; ++i) {
    e[i].xb = vertices[v].x;
    e[i].bottom = vertices[v];
    v = forward ? (v + 1) % count : (v - 1 + count) % count;
    e[i].top = vertices[v];
    e[i].dx = (e[i].top.x - e[i].bottom.x) / (e[i].top.y - e[i].bottom.y);
    e[i].type = static_cast<int8_t>(type);
    e[i].output[kAbove] = nullptr;
    e[i].output[kBelow] = nullptr;
    e[i].next = nullptr;
    e[i].prev = nullptr;
    e[i].succ = (edgeCount > 1 && i < edgeCount - 1) ? &e[i + 1] : nullptr;
    e[i].pred = (edgeCount > 1 && i > 0) ? &e[i - 1] : nullptr;
    e[i].nextBound = nullptr;
    e[i].bundleSide[kClip] = static_cast<int8_t>(op_ == kDifference ? kRight : kLeft);
    e[i].bundleSide[kSubject] = kLeft;
  }
  boundsByHeight_.push_back({vertices[first].y, e});
}

void Sweep::BuildTables() {
  // Filed by height, then bottom x, then dx; a bound equal in all three goes after those filed before
  // it (a stable sort of the filing order).
  std::stable_sort(boundsByHeight_.begin(), boundsByHeight_.end(), [](const PendingBound& a, const PendingBound& b) {
    if (a.y != b.y)
      return a.y < b.y;
    if (a.bound->bottom.x != b.bound->bottom.x)
      return a.bound->bottom.x < b.bound->bottom.x;
    return a.bound->dx < b.bound->dx;
  });
  ClipEdge* last = nullptr;
  for (const PendingBound& pending : boundsByHeight_) {
    if (localMinima_.empty() || localMinima_.back().y != pending.y) {
      localMinima_.push_back({pending.y, pending.bound});
    } else {
      last->nextBound = pending.bound;
    }
    last = pending.bound;
  }
  std::sort(scanbeams_.begin(), scanbeams_.end());
  scanbeams_.erase(std::unique(scanbeams_.begin(), scanbeams_.end()), scanbeams_.end());
}

// ---------------------------------------------------------------------------------------------------
// Output contours.

ClipPolygonNode* Sweep::Owner(ClipPolygonNode* node) {
  // Merged contours point at the contour that took them over; follow and shorten the chain.
  while (node->proxy != node) {
    node->proxy = node->proxy->proxy;
    node = node->proxy;
  }
  return node;
}

void Sweep::AddLocalMin(ClipEdge* edge, double x, double y) {
  ClipVertex* vertex = vertices_.New();
  vertex->x = x;
  vertex->y = y;
  vertex->next = nullptr;
  ClipPolygonNode* node = nodes_.New();
  node->proxy = node;
  node->active = 1;
  node->hole = 0;
  node->next = outputs_;
  node->v[kLeft] = vertex;
  node->v[kRight] = vertex;
  outputs_ = node;
  edge->output[kAbove] = node;
}

void Sweep::AddVertex(ClipPolygonNode* node, double x, double y, int side) {
  // Only inconsistent input ordering could leave an edge without a contour here; nothing is added then.
  if (node == nullptr)
    return;
  ClipPolygonNode* owner = Owner(node);
  ClipVertex* vertex = vertices_.New();
  vertex->x = x;
  vertex->y = y;
  if (side == kLeft) {
    vertex->next = owner->v[kLeft];
    owner->v[kLeft] = vertex;
  } else {
    vertex->next = nullptr;
    owner->v[kRight]->next = vertex;
    owner->v[kRight] = vertex;
  }
}

void Sweep::MergeContours(ClipPolygonNode* p, ClipPolygonNode* q, int side) {
  if (p == nullptr || q == nullptr)
    return;
  ClipPolygonNode* pOwner = Owner(p);
  ClipPolygonNode* qOwner = Owner(q);
  // Closing on the left is the top of a hole, on the right the top of an outer contour.
  qOwner->hole = side == kLeft ? 1 : 0;
  if (pOwner == qOwner)
    return;
  if (side == kLeft) {
    pOwner->v[kRight]->next = qOwner->v[kLeft];
    qOwner->v[kLeft] = pOwner->v[kLeft];
  } else {
    qOwner->v[kRight]->next = pOwner->v[kLeft];
    qOwner->v[kRight] = pOwner->v[kRight];
  }
  // Every node that led to p's contour now leads to q's.
  pOwner->active = 0;
  pOwner->proxy = qOwner;
}

int32_t Sweep::Emit(OutputSink& sink) {
  std::vector<API_Coord> points;
  int32_t emitted = 0;
  for (ClipPolygonNode* node = outputs_; node != nullptr; node = node->next) {
    if (node->active == 0)
      continue;
    points.clear();
    for (ClipVertex* v = node->v[kLeft]; v != nullptr; v = v->next)
      points.push_back({v->x, v->y});
    // Chains of two vertices or fewer enclose nothing.
    if (points.size() < 3) {
      node->active = 0;
      continue;
    }
    node->active = static_cast<int32_t>(points.size());
    sink.Contour(points.data(), static_cast<int32_t>(points.size()), node->hole != 0);
    ++emitted;
  }
  return emitted;
}

// ---------------------------------------------------------------------------------------------------
// The sweep.

void Sweep::InsertLocalMinimum(const ClipLocalMin& minimum) {
  // Each bound goes before the first active edge with a greater xb, or an equal xb and a greater dx.
  // The bounds come sorted the same way, so each one's place lies at or after the previous one's.
  ClipEdge* prev = nullptr;
  ClipEdge* cur = aet_;
  for (ClipEdge* edge = minimum.firstBound; edge != nullptr; edge = edge->nextBound) {
    while (cur != nullptr && !(edge->xb < cur->xb || (edge->xb == cur->xb && edge->dx < cur->dx))) {
      prev = cur;
      cur = cur->next;
    }
    edge->prev = prev;
    edge->next = cur;
    if (prev != nullptr)
      prev->next = edge;
    else
      aet_ = edge;
    if (cur != nullptr)
      cur->prev = edge;
    prev = edge;
  }
}

void Sweep::BuildBundles(double yb) {
  // Coinciding edges above the boundary form one bundle; coinciding edges of one polygon cancel in pairs.
  ClipEdge* e0 = aet_;
  for (ClipEdge* edge = aet_; edge != nullptr; edge = edge->next) {
    edge->bundle[kAbove][edge->type] = edge->top.y != yb;
    edge->bundle[kAbove][!edge->type] = 0;
    edge->bundleState[kAbove] = kUnbundled;
    if (edge == aet_ || !edge->bundle[kAbove][edge->type])
      continue;
    if (std::fabs(e0->xb - edge->xb) <= DBL_EPSILON && std::fabs(e0->dx - edge->dx) <= DBL_EPSILON &&
        e0->top.y != yb) {
      edge->bundle[kAbove][edge->type] ^= e0->bundle[kAbove][edge->type];
      edge->bundle[kAbove][!edge->type] = e0->bundle[kAbove][!edge->type];
      edge->bundleState[kAbove] = kBundleHead;
      e0->bundle[kAbove][kClip] = 0;
      e0->bundle[kAbove][kSubject] = 0;
      e0->bundleState[kAbove] = kBundleTail;
    }
    e0 = edge;
  }
}

void Sweep::ProcessBoundary(double yb) {
  int horizontal[2] = {0, 0};
  double px = -DBL_MAX;
  ClipPolygonNode* cf = nullptr;

  for (ClipEdge* edge = aet_; edge != nullptr; edge = edge->next) {
    int exists[2];
    exists[kClip] = edge->bundle[kAbove][kClip] + (edge->bundle[kBelow][kClip] << 1);
    exists[kSubject] = edge->bundle[kAbove][kSubject] + (edge->bundle[kBelow][kSubject] << 1);
    if (exists[kClip] == 0 && exists[kSubject] == 0)
      continue;

    edge->bundleSide[kClip] = parity_[kClip];
    edge->bundleSide[kSubject] = parity_[kSubject];

    const int pc = parity_[kClip];
    const int ps = parity_[kSubject];
    const int hc = horizontal[kClip] != 0;
    const int hs = horizontal[kSubject] != 0;
    const int ac = edge->bundle[kAbove][kClip];
    const int as = edge->bundle[kAbove][kSubject];
    const int bc = edge->bundle[kBelow][kClip];
    const int bs = edge->bundle[kBelow][kSubject];
    bool contributing;
    int br, bl, tr, tl;
    if (op_ == kDifference || op_ == kIntersection) {
      contributing = (exists[kClip] && (ps || hs)) || (exists[kSubject] && (pc || hc)) ||
                     (exists[kClip] && exists[kSubject] && pc == ps);
      br = pc && ps;
      bl = (pc ^ ac) && (ps ^ as);
      tr = (pc ^ hc) && (ps ^ hs);
      tl = (pc ^ hc ^ bc) && (ps ^ hs ^ bs);
    } else if (op_ == kExclusiveOr) {
      contributing = exists[kClip] || exists[kSubject];
      br = pc ^ ps;
      bl = (pc ^ ac) ^ (ps ^ as);
      tr = (pc ^ hc) ^ (ps ^ hs);
      tl = (pc ^ hc ^ bc) ^ (ps ^ hs ^ bs);
    } else {
      contributing = (exists[kClip] && (!ps || hs)) || (exists[kSubject] && (!pc || hc)) ||
                     (exists[kClip] && exists[kSubject] && pc == ps);
      br = pc || ps;
      bl = (pc ^ ac) || (ps ^ as);
      tr = (pc ^ hc) || (ps ^ hs);
      tl = (pc ^ hc ^ bc) || (ps ^ hs ^ bs);
    }

    parity_[kClip] ^= ac;
    parity_[kSubject] ^= as;
    if (exists[kClip])
      horizontal[kClip] = kNextHorizontalState[horizontal[kClip]][((exists[kClip] - 1) << 1) + parity_[kClip]];
    if (exists[kSubject])
      horizontal[kSubject] =
          kNextHorizontalState[horizontal[kSubject]][((exists[kSubject] - 1) << 1) + parity_[kSubject]];

    const int vertexClass = tr + (tl << 1) + (br << 2) + (bl << 3);
    if (!contributing)
      continue;
    const double xb = edge->xb;
    ClipPolygonNode*& above = edge->output[kAbove];
    ClipPolygonNode*& below = edge->output[kBelow];
    switch (vertexClass) {
      case kExternalMin:
      case kInternalMin:
        AddLocalMin(edge, xb, yb);
        px = xb;
        cf = above;
        break;
      case kExternalRight:
        if (xb != px) {
          AddVertex(cf, xb, yb, kRight);
          px = xb;
        }
        above = cf;
        cf = nullptr;
        break;
      case kInternalLeft:
        if (xb != px) {
          AddVertex(cf, xb, yb, kLeft);
          px = xb;
        }
        above = cf;
        cf = nullptr;
        break;
      case kExternalLeft:
        AddVertex(below, xb, yb, kLeft);
        px = xb;
        cf = below;
        break;
      case kInternalRight:
        AddVertex(below, xb, yb, kRight);
        px = xb;
        cf = below;
        below = nullptr;
        break;
      case kExternalMax:
        if (xb != px) {
          AddVertex(cf, xb, yb, kLeft);
          px = xb;
        }
        MergeContours(cf, below, kRight);
        cf = nullptr;
        break;
      case kInternalMax:
        if (xb != px) {
          AddVertex(cf, xb, yb, kRight);
          px = xb;
        }
        MergeContours(cf, below, kLeft);
        cf = nullptr;
        below = nullptr;
        break;
      case kInternalMaxAndMin:
        if (xb != px) {
          AddVertex(cf, xb, yb, kRight);
          px = xb;
        }
        MergeContours(cf, below, kLeft);
        below = nullptr;
        AddLocalMin(edge, xb, yb);
        cf = above;
        break;
      case kExternalMaxAndMin:
        if (xb != px) {
          AddVertex(cf, xb, yb, kLeft);
          px = xb;
        }
        MergeContours(cf, below, kRight);
        below = nullptr;
        AddLocalMin(edge, xb, yb);
        cf = above;
        break;
      case kLeftEdge:
        if (edge->bottom.y == yb)
          AddVertex(below, xb, yb, kLeft);
        above = below;
        px = xb;
        break;
      case kRightEdge:
        if (edge->bottom.y == yb)
          AddVertex(below, xb, yb, kRight);
        above = below;
        px = xb;
        break;
      default:
        break;
    }
  }
}

void Sweep::EndBoundary(double yb, double yt, double dy, bool inner) {
  // One walk of the table: edges ending at the boundary leave it; every other edge gets its x at the top
  // of the scanbeam and, when it can meet crossings, goes into the sorted edge table (which reads only
  // the edges before it) and gets its rank among those edges.
  intersections_.clear();
  sorted_.clear();
  sortedHead_ = -1;
  ranked_.clear();
  for (ClipEdge* edge = aet_; edge != nullptr; edge = edge->next) {
    if (edge->top.y == yb) {
      ClipEdge* prev = edge->prev;
      ClipEdge* next = edge->next;
      if (prev != nullptr)
        prev->next = next;
      else
        aet_ = next;
      if (next != nullptr)
        next->prev = prev;
      // A bundle head that ends hands its output to the tail edge beside it.
      if (edge->bundleState[kBelow] == kBundleHead && prev != nullptr && prev->bundleState[kBelow] == kBundleTail) {
        prev->output[kBelow] = edge->output[kBelow];
        prev->bundleState[kBelow] = kUnbundled;
        if (prev->prev != nullptr && prev->prev->bundleState[kBelow] == kBundleTail)
          prev->bundleState[kBelow] = kBundleHead;
      }
      continue;
    }
    if (edge->top.y == yt)
      edge->xt = edge->top.x;
    else
      edge->xt = edge->bottom.x + edge->dx * (yt - edge->bottom.y);
    if (inner &&
        (edge->bundleState[kAbove] == kBundleHead || edge->bundle[kAbove][kClip] || edge->bundle[kAbove][kSubject])) {
      edge->rank = static_cast<int32_t>(ranked_.size());
      ranked_.push_back(edge);
      AddSortedEdge(edge, dy);
    }
  }
  // Ascending height; crossings at one height keep the order in which they were found.
  if (inner)
    std::stable_sort(intersections_.begin(), intersections_.end(),
                     [](const ClipIntersection& a, const ClipIntersection& b) { return a.y < b.y; });
}

void Sweep::AddSortedEdge(ClipEdge* edge, double dy) {
  // Walk the sorted edge table from its right end leftwards: every edge passed crosses the new one.
  int32_t owner = -1;  // the node whose previous link will point at the new node; -1 for the head
  int32_t at = sortedHead_;
  while (at >= 0) {
    const ClipSortedEdge& node = sorted_[static_cast<std::size_t>(at)];
    const double den = (node.xt - node.xb) - (edge->xt - edge->xb);
    if (edge->xt >= node.xt || edge->dx == node.dx || std::fabs(den) <= DBL_EPSILON)
      break;
    const double r = (edge->xb - node.xb) / den;
    intersections_.push_back({{node.edge, edge}, node.xb + r * (node.xt - node.xb), r * dy});
    owner = at;
    at = node.previous;
  }
  const int32_t index = static_cast<int32_t>(sorted_.size());
  sorted_.push_back({edge, edge->xb, edge->xt, edge->dx, at});
  if (owner < 0)
    sortedHead_ = index;
  else
    sorted_[static_cast<std::size_t>(owner)].previous = index;
}

void Sweep::OrderIntersections() {
  // Each crossing swaps two edges (with their bundles) that must be neighbours at that moment. Where
  // several edges cross at one point the crossings come in an order that may pair edges that are not
  // yet neighbours; the first later crossing of neighbours is then handled first, which leaves the
  // order unchanged wherever it was already right. The ranks come from EndBoundary.
  auto neighbours = [](const ClipIntersection& c) { return c.edges[1]->rank == c.edges[0]->rank + 1; };
  for (std::size_t i = 0; i < intersections_.size(); ++i) {
    if (!neighbours(intersections_[i])) {
      std::size_t j = i + 1;
      while (j < intersections_.size() && !neighbours(intersections_[j]))
        ++j;
      if (j == intersections_.size())
        continue;
      std::swap(intersections_[i], intersections_[j]);
    }
    ClipEdge* e0 = intersections_[i].edges[0];
    ClipEdge* e1 = intersections_[i].edges[1];
    std::swap(ranked_[static_cast<std::size_t>(e0->rank)], ranked_[static_cast<std::size_t>(e1->rank)]);
    std::swap(e0->rank, e1->rank);
  }
}

void Sweep::ProcessIntersections(double yb) {
  OrderIntersections();
  for (const ClipIntersection& crossing : intersections_) {
    ClipEdge* e0 = crossing.edges[0];
    ClipEdge* e1 = crossing.edges[1];
    if ((e0->bundle[kAbove][kClip] || e0->bundle[kAbove][kSubject]) &&
        (e1->bundle[kAbove][kClip] || e1->bundle[kAbove][kSubject])) {
      ClipPolygonNode* p = e0->output[kAbove];
      ClipPolygonNode* q = e1->output[kAbove];
      const double ix = crossing.x;
      const double iy = crossing.y + yb;
      int in[2];
      for (int t = kClip; t <= kSubject; ++t) {
        in[t] = (e0->bundle[kAbove][t] && !e0->bundleSide[t]) || (e1->bundle[kAbove][t] && e1->bundleSide[t]) ||
                (!e0->bundle[kAbove][t] && !e1->bundle[kAbove][t] && e0->bundleSide[t] && e1->bundleSide[t]);
      }
      const int a0c = e0->bundle[kAbove][kClip];
      const int a0s = e0->bundle[kAbove][kSubject];
      const int a1c = e1->bundle[kAbove][kClip];
      const int a1s = e1->bundle[kAbove][kSubject];
      const int ic = in[kClip];
      const int is = in[kSubject];
      int tr, tl, br, bl;
      if (op_ == kDifference || op_ == kIntersection) {
        tr = ic && is;
        tl = (ic ^ a1c) && (is ^ a1s);
        br = (ic ^ a0c) && (is ^ a0s);
        bl = (ic ^ a1c ^ a0c) && (is ^ a1s ^ a0s);
      } else if (op_ == kExclusiveOr) {
        tr = ic ^ is;
        tl = (ic ^ a1c) ^ (is ^ a1s);
        br = (ic ^ a0c) ^ (is ^ a0s);
        bl = (ic ^ a1c ^ a0c) ^ (is ^ a1s ^ a0s);
      } else {
        tr = ic || is;
        tl = (ic ^ a1c) || (is ^ a1s);
        br = (ic ^ a0c) || (is ^ a0s);
        bl = (ic ^ a1c ^ a0c) || (is ^ a1s ^ a0s);
      }
      switch (tr + (tl << 1) + (br << 2) + (bl << 3)) {
        case kExternalMin:
        case kInternalMin:
          AddLocalMin(e0, ix, iy);
          e1->output[kAbove] = e0->output[kAbove];
          break;
        case kExternalRight:
          if (p != nullptr) {
            AddVertex(p, ix, iy, kRight);
            e1->output[kAbove] = p;
            e0->output[kAbove] = nullptr;
          }
          break;
        case kInternalLeft:
          if (p != nullptr) {
            AddVertex(p, ix, iy, kLeft);
            e1->output[kAbove] = p;
            e0->output[kAbove] = nullptr;
          }
          break;
        case kExternalLeft:
          if (q != nullptr) {
            AddVertex(q, ix, iy, kLeft);
            e0->output[kAbove] = q;
            e1->output[kAbove] = nullptr;
          }
          break;
        case kInternalRight:
          if (q != nullptr) {
            AddVertex(q, ix, iy, kRight);
            e0->output[kAbove] = q;
            e1->output[kAbove] = nullptr;
          }
          break;
        case kExternalMax:
          if (p != nullptr && q != nullptr) {
            AddVertex(p, ix, iy, kLeft);
            MergeContours(p, q, kRight);
            e0->output[kAbove] = nullptr;
            e1->output[kAbove] = nullptr;
          }
          break;
        case kInternalMax:
          if (p != nullptr && q != nullptr) {
            AddVertex(p, ix, iy, kRight);
            MergeContours(p, q, kLeft);
            e0->output[kAbove] = nullptr;
            e1->output[kAbove] = nullptr;
          }
          break;
        case kInternalMaxAndMin:
          if (p != nullptr && q != nullptr) {
            AddVertex(p, ix, iy, kRight);
            MergeContours(p, q, kLeft);
            AddLocalMin(e0, ix, iy);
            e1->output[kAbove] = e0->output[kAbove];
          }
          break;
        case kExternalMaxAndMin:
          if (p != nullptr && q != nullptr) {
            AddVertex(p, ix, iy, kLeft);
            MergeContours(p, q, kRight);
            AddLocalMin(e0, ix, iy);
            e1->output[kAbove] = e0->output[kAbove];
          }
          break;
        default:
          break;
      }
    }

    // Crossing an edge of a polygon flips the parity of that polygon beside the other edge.
    if (e0->bundle[kAbove][kClip])
      e1->bundleSide[kClip] = !e1->bundleSide[kClip];
    if (e1->bundle[kAbove][kClip])
      e0->bundleSide[kClip] = !e0->bundleSide[kClip];
    if (e0->bundle[kAbove][kSubject])
      e1->bundleSide[kSubject] = !e1->bundleSide[kSubject];
    if (e1->bundle[kAbove][kSubject])
      e0->bundleSide[kSubject] = !e0->bundleSide[kSubject];

    SwapInActiveTable(e0, e1);
  }
}

void Sweep::SwapInActiveTable(ClipEdge* e0, ClipEdge* e1) {
  // e1's bundle (e1 and the tails before it) moves in front of e0's bundle (e0 and its tails).
  ClipEdge* prev = e0->prev;
  ClipEdge* next = e1->next;
  if (next != nullptr)
    next->prev = e0;
  if (e0->bundleState[kAbove] == kBundleHead) {
    do {
      prev = prev->prev;
    } while (prev != nullptr && prev->bundleState[kAbove] == kBundleTail);
  }
  if (prev == nullptr) {
    aet_->prev = e1;
    e1->next = aet_;
    aet_ = e0->next;
  } else {
    prev->next->prev = e1;
    e1->next = prev->next;
    prev->next = e0->next;
  }
  e0->next->prev = prev;
  e1->next->prev = e1;
  e0->next = next;
}

void Sweep::PrepareNextScanbeam(double yt) {
  ClipEdge* next = nullptr;
  for (ClipEdge* edge = aet_; edge != nullptr; edge = next) {
    next = edge->next;
    ClipEdge* succ = edge->succ;
    if (edge->top.y == yt && succ != nullptr) {
      // The bound goes on with its next edge, which takes over what this one was building.
      succ->output[kBelow] = edge->output[kAbove];
      succ->bundleState[kBelow] = edge->bundleState[kAbove];
      succ->bundle[kBelow][kClip] = edge->bundle[kAbove][kClip];
      succ->bundle[kBelow][kSubject] = edge->bundle[kAbove][kSubject];
      ClipEdge* prev = edge->prev;
      if (prev != nullptr)
        prev->next = succ;
      else
        aet_ = succ;
      if (next != nullptr)
        next->prev = succ;
      succ->prev = prev;
      succ->next = next;
    } else {
      edge->output[kBelow] = edge->output[kAbove];
      edge->bundleState[kBelow] = edge->bundleState[kAbove];
      edge->bundle[kBelow][kClip] = edge->bundle[kAbove][kClip];
      edge->bundle[kBelow][kSubject] = edge->bundle[kAbove][kSubject];
      edge->xb = edge->xt;
    }
    edge->output[kAbove] = nullptr;
  }
}

void Sweep::Run() {
  BuildTables();
  // The difference counts the clip inside out.
  parity_[kClip] = op_ == kDifference ? kRight : kLeft;
  parity_[kSubject] = kLeft;

  std::size_t nextMinimum = 0;
  double yt = 0.0;
  double dy = 0.0;
  for (std::size_t i = 0; i < scanbeams_.size();) {
    const double yb = scanbeams_[i++];
    const bool inner = i < scanbeams_.size();
    if (inner) {
      yt = scanbeams_[i];
      dy = yt - yb;
    }
    if (nextMinimum < localMinima_.size() && localMinima_[nextMinimum].y == yb)
      InsertLocalMinimum(localMinima_[nextMinimum++]);
    BuildBundles(yb);
    ProcessBoundary(yb);
    EndBoundary(yb, yt, dy, inner);
    if (!inner)
      break;
    ProcessIntersections(yb);
    PrepareNextScanbeam(yt);
  }
}

}  // namespace

int32_t Run(int32_t operation, const ContourInput* subject, int32_t subjectCount, const ContourInput* clip,
            int32_t clipCount, OutputSink& sink) {
  Sweep sweep(operation);
  if (subjectCount > 0)
    sweep.BuildLocalMinima(subject, subjectCount, kSubject);
  if (clipCount > 0)
    sweep.BuildLocalMinima(clip, clipCount, kClip);
  if (!sweep.HasLocalMinima())
    return 0;
  sweep.Run();
  return sweep.Emit(sink);
}

}  // namespace ZR_ClipSweep
