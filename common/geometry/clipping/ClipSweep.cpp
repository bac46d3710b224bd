#include "common/geometry/clipping/ClipSweep.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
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

// Horizontal state transitions: [state][2 · exists + parity]. A polygon without an edge there (exists
// 0) keeps its state, so the step needs no test of whether it has one.
constexpr int kNextHorizontalState[3][8] = {
    {0, 0, 1, 2, 2, 1, 0, 0},
    {1, 1, 0, 0, 0, 0, 2, 2},
    {2, 2, 0, 0, 0, 0, 1, 1},
};

// What an edge visited at a boundary builds, by the operation's rule (0 difference or intersection,
// 1 exclusive or, 2 union) and the bits pc, ps, hc, hs, ac, as, bc, bs from the lowest: the parities
// beside it, the horizontal edges spanning it, its bundle above and its bundle below, each of clip and
// subject. The vertex class, plus 16 when the edge contributes.
constexpr std::array<std::array<uint8_t, 256>, 3> MakeBoundaryClasses() {
  std::array<std::array<uint8_t, 256>, 3> classes{};
  for (int rule = 0; rule < 3; ++rule) {
    for (int key = 0; key < 256; ++key) {
      const int pc = key & 1, ps = (key >> 1) & 1, hc = (key >> 2) & 1, hs = (key >> 3) & 1;
      const int ac = (key >> 4) & 1, as = (key >> 5) & 1, bc = (key >> 6) & 1, bs = (key >> 7) & 1;
      const bool clip = ac || bc;
      const bool subject = as || bs;
      bool contributing;
      int br, bl, tr, tl;
      if (rule == 0) {
        contributing = (clip && (ps || hs)) || (subject && (pc || hc)) || (clip && subject && pc == ps);
        br = pc && ps;
        bl = (pc ^ ac) && (ps ^ as);
        tr = (pc ^ hc) && (ps ^ hs);
        tl = (pc ^ hc ^ bc) && (ps ^ hs ^ bs);
      } else if (rule == 1) {
        contributing = clip || subject;
        br = pc ^ ps;
        bl = (pc ^ ac) ^ (ps ^ as);
        tr = (pc ^ hc) ^ (ps ^ hs);
        tl = (pc ^ hc ^ bc) ^ (ps ^ hs ^ bs);
      } else {
        contributing = (clip && (!ps || hs)) || (subject && (!pc || hc)) || (clip && subject && pc == ps);
        br = pc || ps;
        bl = (pc ^ ac) || (ps ^ as);
        tr = (pc ^ hc) || (ps ^ hs);
        tl = (pc ^ hc ^ bc) || (ps ^ hs ^ bs);
      }
      classes[rule][key] = static_cast<uint8_t>(tr + (tl << 1) + (br << 2) + (bl << 3) + (contributing ? 16 : 0));
    }
  }
  return classes;
}
constexpr std::array<std::array<uint8_t, 256>, 3> kBoundaryClasses = MakeBoundaryClasses();

// An allocator whose vectors leave new items unset when they grow by resize: for tables whose items are
// all written before they are read, the clearing would be a pass over memory for nothing.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
template <class T>
using UnsetVector = std::vector<T, UnsetAllocator<T>>;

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

struct OrderNode;

// One edge of a bound. The flags are bytes so that the active edges of a scanbeam stay close together,
// and what every look at an edge reads (its ends, slope, neighbours, pair version and flags) shares its
// first cache line.
struct ClipEdge {
  API_Coord bottom;
  API_Coord top;
  double dx;       // (top x − bottom x) / (top y − bottom y)
  ClipEdge* prev;  // neighbours in the active edge table
  ClipEdge* next;
  // The pair of this edge and the next one: its version (older wake-ups are void).
  uint32_t pairVersion;
  bool active;  // in the active edge table
  int8_t type;
  int8_t bundleState[2];

  // Where the edge stands in the table's index, and a bound on the rounding error of its x at any
  // height along it. The edges of a bound lie side by side in the edge table, the next one above this
  // one unless this is the bound's last.
  OrderNode* node;
  double xError;
  ClipPolygonNode* output[2];  // [above, below]
  int32_t rank;                // position among the edges that meet crossings in this scanbeam
  int8_t bundle[2][2];         // [above, below][clip, subject]
  int8_t bundleSide[2];
  bool lastOfBound;
  // Scanbeam stamps (boundary index + 1): picked for the boundary, walked by the bundles, walked by the
  // boundary, moved below, pair found close.
  int32_t pickedAt;
  int32_t bundledAt;
  int32_t walkedAt;
  int32_t shiftedAt;
  int32_t closeAt;
};

// The bounds starting at one height: a stretch of the bounds sorted by height.
static_assert(sizeof(ClipEdge) == 128, "two cache lines an edge");

struct ClipLocalMin {
  double y;
  std::size_t first;
  std::size_t count;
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

// Records from the host's allocator, taken in blocks and freed all together. Not cleared (the pointer
// allocator may clear whatever it is asked): every record is written whole before it is read, in cache,
// instead of in a separate pass over the block.
template <typename T>
class RecordPool {
public:
  RecordPool() = default;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  ~RecordPool() {
    for (void* block : blocks_)
      GS::DeleteArrayOperator(block);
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

  // How many records New has handed out.
  std::size_t Count() const { return granted_ - left_; }

private:
  T* Grow(std::size_t n, bool own = false) {
    void* block = GS::NewArrayOperator(n * sizeof(T));
    if (block == nullptr)
      throw GS::OutOfMemoryException();
    try {
      blocks_.push_back(block);
    } catch (...) {
      GS::DeleteArrayOperator(block);
      throw GS::OutOfMemoryException();
    }
    T* records = reinterpret_cast<T*>(block);
    if (!own) {
      free_ = records;
      granted_ += n;
      left_ = n;
      next_ = std::min<std::size_t>(next_ * 2, 1u << 16);
    }
    return records;
  }

  std::vector<void*> blocks_;
  T* free_ = nullptr;
  std::size_t left_ = 0;
  std::size_t granted_ = 0;  // records of the shared blocks (New takes a new one only when the last is used up)
  std::size_t next_ = 256;
};

// A node of the index over the active edge table: a treap in table order. The label grows along the
// table: edges are put in table order by their labels, and a stretch of the table is bounded by labels,
// without walking the tree. The node keeps its edge's ends and slope, so that a search down the tree
// reads no edge record.
struct OrderNode {
  // What a search down the tree reads of a node comes first, within 64 bytes.
  OrderNode* left;
  OrderNode* right;
  uint64_t label;
  API_Coord bottom;
  API_Coord top;
  double dx;
  uint32_t priority;
  OrderNode* parent;
  ClipEdge* edge;

  void Hold(ClipEdge* held) {
    edge = held;
    bottom = held->bottom;
    top = held->top;
    dx = held->dx;
    held->node = this;
  }
  // The held edge's x at a height, computed as the sweep computes it.
  double XAt(double y) const {
    if (y == top.y)
      return top.x;
    if (y == bottom.y)
      return bottom.x;
    return bottom.x + dx * (y - bottom.y);
  }
};

// The active edge table's order as a balanced tree: positions in logarithmic time, and the search for
// where a new bound goes without walking every edge before it. While the table holds a few dozen edges
// or fewer, a walk along it finds that place sooner, and keeping the tree (rotations at every insertion
// and removal, on tests no branch predictor learns) costs more than it saves: the nodes then keep only
// their edges and labels, and the tree is built from the table when it grows past that (and dropped
// when it shrinks well below: a star's table is long only across its flat top and bottom).
class OrderIndex {
public:
  // Whether the nodes form the tree: FirstAfter and Last answer only then.
  bool Tree() const { return tree_; }

  // `first` is the table's first edge, the new one already linked in.
  OrderNode* InsertAfter(OrderNode* before, ClipEdge* edge, const ClipEdge* first) {
    OrderNode* node = free_;
    if (node != nullptr)
      free_ = node->parent;
    else
      node = nodes_.New();
    node->priority = NextPriority();
    node->label = 0;
    node->Hold(edge);
    ++count_;
    if (!tree_) {
      if (count_ > kTreeFrom)
        Build(first);
      return node;
    }
    node->left = nullptr;
    node->right = nullptr;
    node->parent = nullptr;
    if (root_ == nullptr) {
      root_ = node;
      return node;
    }
    OrderNode* at;
    if (before == nullptr) {
      at = Leftmost(root_);
      at->left = node;
    } else if (before->right == nullptr) {
      at = before;
      at->right = node;
    } else {
      at = Leftmost(before->right);
      at->left = node;
    }
    node->parent = at;
    while (node->parent != nullptr && node->parent->priority < node->priority)
      RotateUp(node);
    return node;
  }

  void Remove(OrderNode* node) {
    if (tree_) {
      if (count_ <= kTreeBelow) {
        tree_ = false;
        root_ = nullptr;
      } else {
        Unlink(node);
      }
    }
    --count_;
    node->parent = free_;
    free_ = node;
  }

  int32_t Count() const { return count_; }

  ClipEdge* Last() const {
    const OrderNode* node = root_;
    if (node == nullptr)
      return nullptr;
    while (node->right != nullptr)
      node = node->right;
    return node->edge;
  }

  // The first edge labelled within [first, last] for which `after` holds (of its node), where `after`
  // holds from some label on within that range; labels past the range count as holding. Null for none.
  template <typename After>
  ClipEdge* FirstAfter(uint64_t first, uint64_t last, After after) const {
    const OrderNode* node = root_;
    const OrderNode* best = nullptr;
    while (node != nullptr) {
      const bool holds = node->label > last || (node->label >= first && after(*node));
      if (holds) {
        best = node;
        node = node->left;
      } else {
        node = node->right;
      }
    }
    return best != nullptr ? best->edge : nullptr;
  }

private:
  void Unlink(OrderNode* node) {
    while (node->left != nullptr || node->right != nullptr) {
      OrderNode* child = node->right == nullptr || (node->left != nullptr && node->left->priority > node->right->priority)
                             ? node->left
                             : node->right;
      RotateUp(child);
    }
    OrderNode* parent = node->parent;
    if (parent == nullptr)
      root_ = nullptr;
    else if (parent->left == node)
      parent->left = nullptr;
    else
      parent->right = nullptr;
  }

  // The tree over the table from its first edge, each node below the nearest one of a higher priority
  // on either side (the one shape a treap of these priorities has), in one pass with a stack.
  void Build(const ClipEdge* first) {
    spine_.clear();
    for (const ClipEdge* edge = first; edge != nullptr; edge = edge->next) {
      OrderNode* node = edge->node;
      OrderNode* below = nullptr;
      while (!spine_.empty() && spine_.back()->priority < node->priority) {
        below = spine_.back();
        spine_.pop_back();
      }
      node->left = below;
      node->right = nullptr;
      if (below != nullptr)
        below->parent = node;
      if (spine_.empty()) {
        node->parent = nullptr;
      } else {
        node->parent = spine_.back();
        spine_.back()->right = node;
      }
      spine_.push_back(node);
    }
    root_ = spine_.empty() ? nullptr : spine_.front();
    tree_ = true;
  }
  static OrderNode* Leftmost(OrderNode* node) {
    while (node->left != nullptr)
      node = node->left;
    return node;
  }
  uint32_t NextPriority() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return seed_;
  }
  void RotateUp(OrderNode* x) {
    OrderNode* p = x->parent;
    OrderNode* g = p->parent;
    if (p->left == x) {
      p->left = x->right;
      if (x->right != nullptr)
        x->right->parent = p;
      x->right = p;
    } else {
      p->right = x->left;
      if (x->left != nullptr)
        x->left->parent = p;
      x->left = p;
    }
    p->parent = x;
    x->parent = g;
    if (g == nullptr)
      root_ = x;
    else if (g->left == p)
      g->left = x;
    else
      g->right = x;
  }

  // The tree is built once the table holds more than kTreeFrom edges, and dropped when it holds fewer
  // than kTreeBelow again.
  static constexpr int32_t kTreeFrom = 32;
  static constexpr int32_t kTreeBelow = 16;
  RecordPool<OrderNode> nodes_;
  bool tree_ = false;
  std::vector<OrderNode*> spine_;  // the right spine while building
  OrderNode* root_ = nullptr;
  OrderNode* free_ = nullptr;  // removed nodes, chained through their parent
  int32_t count_ = 0;
  uint32_t seed_ = 2463534242u;
};

// A list of edges whose append stays inline (the sweep appends to several of them at every boundary);
// only growing its storage is a call. The first item and the room are kept beside the count, so that an
// append reads no more than them.
class EdgeList {
public:
  void push_back(ClipEdge* edge) {
    if (size_ == room_)
      Grow();
    data_[size_++] = edge;
  }
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  ClipEdge* back() const { return data_[size_ - 1]; }
  ClipEdge*& operator[](std::size_t i) { return data_[i]; }
  ClipEdge** begin() { return data_; }
  ClipEdge** end() { return data_ + size_; }

private:
  [[gnu::noinline]] void Grow() {
    items_.resize(std::max<std::size_t>(64, 2 * items_.size()));
    data_ = items_.data();
    room_ = items_.size();
  }

  ClipEdge** data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t room_ = 0;
  std::vector<ClipEdge*> items_;
};

// The sweep keeps the classic order of every table and every step. Tables kept sorted by insertion into
// linked lists (local minima, scanbeams, crossings) are vectors sorted once, stably, so that they come
// out in the same order; a merged contour is found by following its proxies instead of rewriting every
// output node at each merge. The walks that made the cost grow with the square of the vertices go.
class Sweep {
public:
  explicit Sweep(int32_t operation)
      : op_(operation),
        boundaryClasses_(kBoundaryClasses[operation == kDifference || operation == kIntersection ? 0
                                          : operation == kExclusiveOr                          ? 1
                                                                                               : 2]
                             .data()) {}

  void BuildLocalMinima(const ContourInput* contours, int32_t count, int type);
  bool HasLocalMinima() const { return !boundsByHeight_.empty(); }
  void Run();
  int32_t Emit(OutputSink& sink);
  // The inputs stay readable through the sweep: the measuring reads their vertices again.
  void RecordMeetings(bool record, const ContourInput* subject, int32_t subjectCount, const ContourInput* clip,
                      int32_t clipCount) {
    measuring_ = record;
    inputs_[0] = {subject, subjectCount};
    inputs_[1] = {clip, clipCount};
  }

private:
  struct PendingBound {
    double y;
    double x;  // of the bound's bottom
    double dx;
    ClipEdge* bound;
  };

  struct WakeUp {
    double y;  // the lowest height at which the pair may touch
    ClipEdge* left;
    uint32_t version;
    bool operator<(const WakeUp& other) const { return y > other.y; }  // lowest first in a heap
  };
  struct Cluster {
    ClipEdge* first;
    ClipEdge* last;
    double lo;
    double hi;
  };

  template <bool kForward>
  int32_t BuildBound(ClipEdge* edges, const API_Coord* vertices, int32_t first, int32_t count, const ClipEdge& blank);
  void BuildTables();
  void InsertLocalMinimum(const ClipLocalMin& minimum);
  void BuildBundles(double yb);
  void ProcessBoundary(double yb);
  void TakeParitiesBefore(const ClipEdge* start);
  void WalkBoundary(ClipEdge* start, double yb);
  bool LightBoundary(ClipEdge* edge, double yb);
  void VisitPlainEdge(ClipEdge* edge, double yb);
  [[gnu::always_inline]] void HandOver(ClipEdge* edge, ClipEdge* succ);
  ClipEdge* FollowBound(double yt);
  void LookAtFollowedBound(ClipEdge* succ);
  void VisitBoundaryEdge(ClipEdge* edge, double yb, int horizontal[2], double& px, ClipPolygonNode*& cf);
  void EndBoundary(double yb, double dy, bool inner);
  void FindCrossings(double dy);
  void AddSortedEdge(ClipEdge* edge, double xb, double xt, double dy);
  void OrderIntersections();
  void ProcessIntersections(double yb);
  void SwapInActiveTable(ClipEdge* e0, ClipEdge* e1);
  void PrepareNextScanbeam(double yt);

  // Bookkeeping of the ordered table.
  double XAt(const ClipEdge* edge, double y) const {
    if (y == edge->top.y)
      return edge->top.x;
    if (y == edge->bottom.y)
      return edge->bottom.x;
    return edge->bottom.x + edge->dx * (y - edge->bottom.y);
  }
  double XB(const ClipEdge* edge) const { return XAt(edge, yb_); }
  // Whether an edge going on above the boundary coincides there with the edge before it, which goes on
  // too: the two then form one bundle. The slopes, which seldom agree, are compared first.
  bool JoinsBundle(const ClipEdge* e0, const ClipEdge* edge, double yb) const {
    return std::fabs(e0->dx - edge->dx) <= DBL_EPSILON && e0->top.y != yb &&
           std::fabs(XB(e0) - XB(edge)) <= DBL_EPSILON;
  }
  void Activate(ClipEdge* edge);
  void Deactivate(ClipEdge* edge);
  void Pick(ClipEdge* edge);
  void PickLater(ClipEdge* edge) { later_.push_back(edge); }
  void Shift(ClipEdge* edge);
  int BelowState(const ClipEdge* edge) const {
    return edge->shiftedAt == stamp_ ? edge->bundleState[kBelow] : edge->bundleState[kAbove];
  }
  bool Steady(const ClipEdge* edge, double yb) const;
  // A pair marked again right after itself (the edge between two new bounds, the edge before two that
  // end, two neighbours handing over) is looked at once: a second look finds the same.
  void MarkPair(ClipEdge* left) {
    if (left != nullptr) {
      ++left->pairVersion;
      if (dirty_.empty() || dirty_.back() != left)
        dirty_.push_back(left);
    }
  }
  // Most boundaries leave no pair to look at: the call is made only for those that do.
  void EvaluatePairs() {
    if (!dirty_.empty())
      EvaluateDirtyPairs();
  }
  void EvaluateDirtyPairs();
  [[gnu::always_inline]] bool EvaluatePair(ClipEdge* left);
  [[gnu::always_inline]] bool EvaluatePairAt(ClipEdge* left, double xl, double xr);
  void TrimWakeUps();
  void Close(ClipEdge* left);
  // Whether a pair apart at the bottom of the scanbeam, beyond what rounding blurs, meets only at the top
  // both edges share where the scanbeam ends. Such a pair needs no visit nor crossing search within it:
  // both end at the next boundary, where their x is their top's, exactly. It is looked at again there,
  // as a close pair is: out of order there, it bounds the search for a new bound's place.
  bool MeetAtTopOnly(const ClipEdge* left) const {
    const ClipEdge* right = left->next;
    return left->top.y == yt_ && right->top.y == yt_ && left->top.x == right->top.x;
  }
  // Whether a pair's edges, still neighbours, both end at this boundary at one point, the last edges of
  // their bounds.
  bool EndTogether(const ClipEdge* left) const {
    const ClipEdge* right = left->next;
    return left->active && right != nullptr && left->lastOfBound && right->lastOfBound && left->top.y == yb_ &&
           right->top.y == yb_ && left->top.x == right->top.x;
  }
  // Where an edge hands over to the next one of its bound: its top, infinity for a bound's last edge. A
  // select of the bits, not a branch: which edges are last follows no pattern a predictor learns.
  static double HandOverHeight(const ClipEdge* edge) {
    const uint64_t last = uint64_t{0} - static_cast<uint64_t>(edge->lastOfBound);
    return std::bit_cast<double>((std::bit_cast<uint64_t>(edge->top.y) & ~last) | (std::bit_cast<uint64_t>(HUGE_VAL) & last));
  }
  static bool Ranked(const ClipEdge* edge) {
    return edge->bundleState[kAbove] == kBundleHead || edge->bundle[kAbove][kClip] || edge->bundle[kAbove][kSubject];
  }
  void SortByPosition(EdgeList& edges);
  void Label(ClipEdge* edge);
  static uint64_t Position(const ClipEdge* edge) { return edge->node->label; }

  void AddLocalMin(ClipEdge* edge, double x, double y);
  void AddVertex(ClipPolygonNode* node, double x, double y, int side);
  void MergeContours(ClipPolygonNode* p, ClipPolygonNode* q, int side);
  static ClipPolygonNode* Owner(ClipPolygonNode* node);

  // Where output vertices are written: at a boundary (no edges) or at the crossing of two edges.
  void BeginPlace(ClipEdge* e0, ClipEdge* e1) {
    placeEdges_[0] = e0;
    placeEdges_[1] = e1;
    placeWrites_ = 0;
  }
  void NoteWrite(double x, double y) {
    if (measuring_)
      NoteWriteAt(x, y);
  }
  void NoteWriteAt(double x, double y);
  void MeasurePlace();
  [[gnu::always_inline]] static void MeasureEdge(const ClipEdge* edge, API_Coord place, double& clearance);
  [[gnu::noinline]] void MeasureHeights();
  void StopIfBlurred();
  void MeasureGaps();
  void MeasureCloseHeights();
  // Reads a contour's points; answers whether any of its edges, the closing one too, is level.
  [[gnu::noinline]] static bool ReadLookingForLevelEdges(const ClipVertex* v, std::vector<API_Coord>& points);

  int32_t op_;
  const uint8_t* boundaryClasses_;  // the operation's row of kBoundaryClasses
  RecordPool<ClipEdge> edges_;
  RecordPool<ClipPolygonNode> nodes_;
  RecordPool<ClipVertex> vertices_;

  UnsetVector<PendingBound> boundsByHeight_;  // in filing order until sorted
  std::vector<ClipLocalMin> localMinima_;     // ascending y, one per distinct y
  UnsetVector<double> scanbeams_;             // every distinct vertex height, ascending
  // The least and the greatest bound start, and the greatest bound top. Every vertex height lies
  // between the least start and the greatest top, but those of vertices next to heights that are not
  // numbers.
  double boundMin_ = HUGE_VAL;
  double boundStartMax_ = -HUGE_VAL;
  double boundTopMax_ = -HUGE_VAL;
  UnsetVector<PendingBound> boundBuffer_;     // room for sorting the tables
  UnsetVector<double> heightBuffer_;
  std::vector<uint32_t> bucketStarts_;
  std::vector<ClipIntersection> intersections_;
  std::vector<ClipSortedEdge> sorted_;
  std::vector<ClipEdge*> ranked_;
  std::vector<API_Coord> scratch_;  // the kept vertices of the contour being read
  std::vector<int32_t> keptCounts_;  // per input contour
  // The kept vertices where bounds start, by index among a contour's kept vertices, in contour order:
  // bounds rising along the contour's order and against it; per input contour, where its stretch of
  // each list ends.
  std::vector<int32_t> forwardMinima_;
  std::vector<int32_t> reverseMinima_;
  std::vector<std::size_t> minimaEnds_;

  int32_t sortedHead_ = -1;  // the right end of the sorted edge table
  ClipEdge* aet_ = nullptr;
  ClipPolygonNode* outputs_ = nullptr;  // newest first
  int parity_[2] = {0, 0};
  int startParity_[2] = {0, 0};

  // Only edges where something happens are visited at a boundary: the others keep their state from one
  // scanbeam to the next, so walking them changes nothing.
  OrderIndex index_;
  // The active edges by the height where they end. While few edges are active at once, a heap; when
  // many are (on average more than kManyActive along the sweep), filed by the boundary where they end:
  // a list per scanbeam index, linked through records of their own (an edge record has no room left).
  struct Ending {
    double y;
    ClipEdge* edge;
  };
  std::vector<Ending> endings_;
  [[gnu::always_inline]] void ReplaceFirstEnding(Ending ending);
  static constexpr double kManyActive = 24.0;
  bool endingsFiled_ = false;  // in the lists, not the heap
  double boundSpan_ = 0.0;  // the heights the bounds span, summed
  struct EndingLink {
    ClipEdge* edge;
    int32_t next;  // the next record of the same boundary, -1 for none
  };
  std::unique_ptr<EndingLink[]> endingLinks_;  // one per edge at most: each is filed once
  int32_t endingCount_ = 0;
  std::vector<int32_t> endingHeads_;  // per scanbeam index, the newest record, -1 for none
  static constexpr uint32_t kFewHeights = 16;  // a bucket searched by a scan, not by halving
  // A height's scanbeam index without a search of the whole table: the heights are spread over as many
  // buckets as there are heights by their place between the least and the greatest, and each bucket
  // knows its first index.
  std::unique_ptr<uint32_t[]> heightBuckets_;
  double heightLo_ = 0.0;
  double heightScale_ = 0.0;
  double heightBucketCount_ = 0.0;
  std::size_t lastHeightBucket_ = 0;
  std::size_t edgeCount_ = 0;
  void ChooseEndings();
  std::size_t HeightBucket(double y) const {
    // Not below 0 for a height of the table; a NaN goes to the last bucket.
    const double place = (y - heightLo_) * heightScale_;
    return place < heightBucketCount_ ? static_cast<std::size_t>(static_cast<int64_t>(place)) : lastHeightBucket_;
  }
  void FileEnding(ClipEdge* edge);
  std::size_t HeightIndex(double y, std::size_t bucket) const;
  EdgeList endingNext_;  // the edges without a next one that end at the next boundary
  std::vector<WakeUp> wakeUps_;     // heap of neighbour pairs, by the height at which they may touch
  EdgeList dirty_;    // left edges of pairs formed since they were last looked at
  EdgeList close_;    // left edges of pairs that may touch within this scanbeam
  EdgeList atTop_;    // left edges of pairs that meet only at the top of this scanbeam
  EdgeList picked_;   // edges visited at this boundary
  EdgeList later_;    // edges to visit at the next boundary
  EdgeList walk_;     // edges the boundary walk must pass
  bool walkSorted_ = true;
  std::vector<std::pair<uint64_t, ClipEdge*>> positions_;
  std::vector<Cluster> clusters_;
  std::vector<OrderNode*> movedNodes_;
  int32_t stamp_ = 0;  // boundary index + 1
  double yb_ = 0.0;
  double yt_ = 0.0;

  // Where the output contours may meet, for a sink that asks. A boundary's vertices must all be the one
  // input vertex at that height, a crossing's the crossing point; each such place is measured against
  // every active edge not through it. Anything else (two vertices at one height, a crossing close to a
  // boundary, a crowded table) leaves the sweep unable to tell.
  bool measuring_ = false;  // recording, and nothing seen yet that leaves the sweep unable to tell
  bool gapsMeasured_ = false;  // the least gap between heights counts once
  double clearance_ = HUGE_VAL;
  ClipEdge* placeEdges_[2] = {nullptr, nullptr};
  API_Coord place_{0.0, 0.0};
  int32_t placeWrites_ = 0;
  std::vector<API_Coord> places_;  // written more than once
  // Heights closer to a neighbouring height than rounding could blur much, and the input vertices at
  // them ordered by height: a boundary place at one of them is measured against those vertices instead
  // of the gap counting for every place.
  std::vector<double> closeHeights_;
  std::vector<API_Coord> closeVertices_;
  double widest_ = 0.0;  // the widest x-extent of any edge
  std::pair<const ContourInput*, int32_t> inputs_[2] = {{nullptr, 0}, {nullptr, 0}};
  std::size_t nextClose_ = 0;  // the first filed height not below the boundaries passed
  // From which height a place may have heights to measure: any before the gaps are measured, then the
  // first filed height not below the boundaries passed (none: infinite).
  double heightsDue_ = -HUGE_VAL;
};

// ---------------------------------------------------------------------------------------------------
// Local minima and scanbeams.

void Sweep::BuildLocalMinima(const ContourInput* contours, int32_t count, int type) {
  // Vertices inside horizontal runs add nothing: only those whose height differs from a neighbour's
  // are kept. Each input's edges live in one table with one entry per kept vertex.
  // The same pass finds where bounds start. A kept vertex's nearest kept neighbours lie at the heights
  // of its own neighbours (a dropped vertex is level with both of its own), so it is compared with
  // those; a dropped vertex is never a start.
  // The same pass files every vertex height for the scanbeam table; a contour with level runs has its
  // heights filed again from its kept vertices alone.
  std::size_t total = 0;
  std::size_t vertices = 0;
  for (int32_t c = 0; c < count; ++c)
    if (contours[c].contributes && contours[c].count > 0)
      vertices += static_cast<std::size_t>(contours[c].count);
  std::size_t filed = scanbeams_.size();
  scanbeams_.resize(filed + vertices);
  double* const heights = scanbeams_.data();
  keptCounts_.assign(static_cast<std::size_t>(count), 0);
  minimaEnds_.assign(2 * static_cast<std::size_t>(count), 0);
  forwardMinima_.clear();
  reverseMinima_.clear();
  for (int32_t c = 0; c < count; ++c) {
    const ContourInput& contour = contours[c];
    const int32_t n = contour.count;
    if (contour.contributes && n > 0) {
      const API_Coord* v = contour.nodes;
      int32_t dropped = 0;  // so far; few contours have any
      double before = v[n - 1].y;
      double at = v[0].y;
      double* h = heights + filed;
      auto visit = [&](int32_t i, double after) __attribute__((always_inline)) {
        h[i] = at;
        if (before >= at && after >= at) {
          if (before == at && after == at)
            ++dropped;
          else if (after > at)
            forwardMinima_.push_back(i - dropped);
          if (before > at)
            reverseMinima_.push_back(i - dropped);
        }
        before = at;
        at = after;
      };
      for (int32_t i = 0; i + 1 < n; ++i)
        visit(i, v[i + 1].y);
      visit(n - 1, v[0].y);
      const int32_t kept = n - dropped;
      if (dropped > 0) {
        for (int32_t i = 0; i < n; ++i)
          if (v[i == 0 ? n - 1 : i - 1].y != v[i].y || v[i + 1 == n ? 0 : i + 1].y != v[i].y)
            *h++ = v[i].y;
      }
      filed += static_cast<std::size_t>(kept);
      keptCounts_[static_cast<std::size_t>(c)] = kept;
      total += static_cast<std::size_t>(kept);
    }
    minimaEnds_[2 * static_cast<std::size_t>(c)] = forwardMinima_.size();
    minimaEnds_[2 * static_cast<std::size_t>(c) + 1] = reverseMinima_.size();
  }
  scanbeams_.resize(filed);
  ClipEdge* table = edges_.NewArray(total);
  edgeCount_ += total;
  std::size_t used = 0;
  boundsByHeight_.reserve(boundsByHeight_.size() + total);  // a bound has at least one edge

  // What every new edge of this input starts with.
  ClipEdge blank{};
  blank.type = static_cast<int8_t>(type);
  blank.bundleState[kAbove] = kUnbundled;
  blank.bundleState[kBelow] = kUnbundled;
  blank.bundleSide[kClip] = static_cast<int8_t>(op_ == kDifference ? kRight : kLeft);
  blank.bundleSide[kSubject] = kLeft;
  std::size_t forward = 0;
  std::size_t reverse = 0;
  for (int32_t c = 0; c < count; ++c) {
    const ContourInput& contour = contours[c];
    if (!contour.contributes)
      continue;
    const int32_t n = contour.count;
    const API_Coord* v = contour.nodes;
    // A contour without horizontal runs keeps every vertex: it is read where it lies.
    if (keptCounts_[static_cast<std::size_t>(c)] != n) {
      scratch_.clear();
      for (int32_t i = 0; i < n; ++i) {
        const API_Coord& p = contour.nodes[i];
        if (contour.nodes[i == 0 ? n - 1 : i - 1].y != p.y || contour.nodes[i + 1 == n ? 0 : i + 1].y != p.y)
          scratch_.push_back(p);
      }
      v = scratch_.data();
    }
    const int32_t kept = keptCounts_[static_cast<std::size_t>(c)];
    const std::size_t forwardEnd = minimaEnds_[2 * static_cast<std::size_t>(c)];
    const std::size_t reverseEnd = minimaEnds_[2 * static_cast<std::size_t>(c) + 1];
    if (kept < 2) {  // nothing kept: the contour is level
      forward = forwardEnd;
      reverse = reverseEnd;
      continue;
    }
    // The bounds that rise along the contour's order first, then those that rise against it.
    for (; forward < forwardEnd; ++forward)
      used += static_cast<std::size_t>(BuildBound<true>(table + used, v, forwardMinima_[forward], kept, blank));
    for (; reverse < reverseEnd; ++reverse)
      used += static_cast<std::size_t>(BuildBound<false>(table + used, v, reverseMinima_[reverse], kept, blank));
  }
}

template <bool kForward>
int32_t Sweep::BuildBound(ClipEdge* e, const API_Coord* vertices, int32_t first, int32_t count,
                          const ClipEdge& blank) {
  // The bound climbs from the local minimum at first while the next vertex is higher. Answers the
  // number of edges. The fields every new edge starts with are copied from the blank record in two
  // blocks (around the rounding bound): field by field they cost a store each, and clearing the whole
  // record first a string store.
  static_assert(offsetof(ClipEdge, prev) == offsetof(ClipEdge, dx) + sizeof(double) &&
                    offsetof(ClipEdge, output) == offsetof(ClipEdge, xError) + sizeof(double),
                "an edge's own fields are its ends, its slope and its rounding bound");
  auto copyBlank = [&blank](ClipEdge& edge, std::size_t from, std::size_t to) {
    std::memcpy(reinterpret_cast<unsigned char*>(&edge) + from, reinterpret_cast<const unsigned char*>(&blank) + from,
                to - from);
  };
  auto step = [count](int32_t i) {
    if constexpr (kForward)
      return i + 1 == count ? 0 : i + 1;
    else
      return i == 0 ? count - 1 : i - 1;
  };
  int32_t v = first;
  int32_t next = step(v);
  for (int32_t i = 0;; ++i) {
    ClipEdge& edge = e[i];
    const API_Coord bottom = vertices[v];
    v = next;
    next = step(v);
    const API_Coord top = vertices[v];
    const bool last = !(vertices[next].y > top.y);
    edge.bottom = bottom;
    edge.top = top;
    edge.dx = (top.x - bottom.x) / (top.y - bottom.y);
    copyBlank(edge, offsetof(ClipEdge, prev), offsetof(ClipEdge, xError));
    // Rounding of bottom x + dx · (y − bottom y) anywhere along the edge, generously bounded.
    edge.xError =
        4.0 * DBL_EPSILON * (std::fabs(bottom.x) + std::fabs(top.x) + 8.0 * std::fabs(top.x - bottom.x)) + 1e-300;
    copyBlank(edge, offsetof(ClipEdge, output), sizeof(ClipEdge));
    if (last) {
      edge.lastOfBound = true;
      const double y = vertices[first].y;
      boundsByHeight_.push_back({y, e->bottom.x, e->dx, e});
      boundMin_ = std::min(boundMin_, y);
      boundStartMax_ = std::max(boundStartMax_, y);
      boundTopMax_ = std::max(boundTopMax_, top.y);
      boundSpan_ += top.y - e->bottom.y;
      return i + 1;
    }
  }
}

// Merges two ascending ranges into out, each height once and both zeros as +0; answers the end.
double* MergeDistinct(const double* a, const double* aEnd, const double* b, const double* bEnd, double* out) {
  double* o = out;
  auto put = [&o, out](double y) {
    y += 0.0;
    if (o == out || y != o[-1])
      *o++ = y;
  };
  while (a != aEnd && b != bEnd)
    put(*b < *a ? *b++ : *a++);
  while (a != aEnd)
    put(*a++);
  while (b != bEnd)
    put(*b++);
  return o;
}

// Every distinct vertex height, ascending, as std::sort orders them (both zeros are one height, +0).
// Outlines as drawn rise and fall in a few long runs (a star's contour once each way): when the heights
// come in few monotone runs, those are merged, the last merge dropping repeated heights. Answers false,
// with the heights in some order, when they do not (or hold a NaN).
bool MergeRuns(UnsetVector<double>& heights, UnsetVector<double>& buffer) {
  constexpr std::size_t kMostRuns = 32;
  const std::size_t n = heights.size();
  double* h = heights.data();
  std::size_t runs[kMostRuns + 1];
  std::size_t count = 0;
  for (std::size_t i = 0; i < n;) {
    if (count == kMostRuns || h[i] != h[i])
      return false;
    runs[count++] = i;
    std::size_t j = i + 1;
    while (j < n && h[j] == h[j - 1])
      ++j;
    if (j < n) {
      const bool up = h[j] > h[j - 1];
      if (!up && !(h[j] < h[j - 1]))
        return false;
      while (j < n && (up ? h[j] >= h[j - 1] : h[j] <= h[j - 1]))
        ++j;
      if (!up)
        std::reverse(h + i, h + j);
    }
    i = j;
  }
  runs[count] = n;
  buffer.resize(n);
  if (count == 1)
    runs[count++] = n;  // one run: merged with nothing, to drop its repeats
  while (count > 2) {
    std::size_t merged = 0;
    for (std::size_t k = 0; k < count; k += 2) {
      const std::size_t begin = runs[k], middle = runs[k + 1], end = k + 2 <= count ? runs[k + 2] : middle;
      std::merge(h + begin, h + middle, h + middle, h + end, buffer.data() + begin);
      runs[merged++] = begin;
    }
    runs[merged] = n;
    count = merged;
    heights.swap(buffer);
    h = heights.data();
  }
  const double* end = MergeDistinct(h, h + runs[1], h + runs[1], h + n, buffer.data());
  buffer.resize(static_cast<std::size_t>(end - buffer.data()));
  heights.swap(buffer);
  return true;
}

// Spreads items over as many buckets as items by key's place between lo and hi, in the order they come,
// into out; starts[b] is then the end of bucket b. The bucket of a key never falls as the key rises, and
// equal keys share one; keys below lo go to the first bucket, those above hi and those that are not
// numbers to the last. Answers whether a bucket holds more than kCrowded items. lo and hi must be finite,
// lo not above hi.
constexpr std::size_t kCrowded = 48;
template <class T, class Key>
bool SpreadOverBuckets(const T* items, std::size_t n, T* out, std::vector<uint32_t>& starts, Key key, double lo,
                       double hi) {
  const double buckets = static_cast<double>(n);
  double scale = buckets / (hi - lo);
  if (!(scale <= DBL_MAX))
    scale = 0.0;  // all keys equal, or too close for the division: one bucket
  // The bucket of each item is kept, so that it is worked out once.
  starts.assign(n + 1, 0);
  uint32_t* first = starts.data();
  const auto bucket = std::make_unique_for_overwrite<uint32_t[]>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double place = (key(items[i]) - lo) * scale;
    const std::size_t b = place < buckets ? (place > 0.0 ? static_cast<std::size_t>(place) : 0) : n - 1;
    bucket[i] = static_cast<uint32_t>(b);
    ++first[b + 1];
  }
  // Every count at most kCrowded when their bits together are: one test instead of one a bucket.
  uint32_t counts = 0;
  for (std::size_t b = 1; b <= n; ++b) {
    counts |= first[b];
    first[b] += first[b - 1];
  }
  for (std::size_t i = 0; i < n; ++i)
    out[first[bucket[i]]++] = items[i];  // first[b] becomes the end of bucket b
  if (counts <= kCrowded)
    return false;
  for (std::size_t b = 0, begin = 0; b < n; begin = first[b++])
    if (first[b] - begin > kCrowded)
      return true;
  return false;
}

// Sorts items stably by less, where key(item) is the first thing less compares and orders as less does,
// and lo and hi are the least and the greatest key. Spread over buckets (SpreadOverBuckets), then sorted
// by insertion (when a bucket is crowded, each bucket apart, a crowded one by std::stable_sort). No item
// moves out of its bucket, so the order is the one std::stable_sort gives. Answers false, with the items
// untouched, when lo or hi is not finite.
template <class T, class Key, class Less>
bool BucketSort(UnsetVector<T>& items, UnsetVector<T>& buffer, std::vector<uint32_t>& starts, Key key, Less less,
                double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo <= hi))
    return false;
  const std::size_t n = items.size();
  buffer.resize(n);
  T* out = buffer.data();
  const bool crowded = SpreadOverBuckets(items.data(), n, out, starts, key, lo, hi);
  const uint32_t* first = starts.data();
  auto insert = [out, &less](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      if (!less(out[i], out[i - 1]))
        continue;
      const T moving = out[i];
      std::size_t j = i;
      do {
        out[j] = out[j - 1];
        --j;
      } while (j > begin && less(moving, out[j - 1]));
      out[j] = moving;
    }
  };
  if (!crowded) {
    insert(0, n);
  } else {
    std::size_t begin = 0;
    for (std::size_t b = 0; b < n; ++b) {
      const std::size_t end = first[b];
      if (end - begin > kCrowded)
        std::stable_sort(out + begin, out + end, less);
      else
        insert(begin, end);
      begin = end;
    }
  }
  items.swap(buffer);
  return true;
}

void SortHeightBits(UnsetVector<double>& heights);

// Writes the ascending heights from to..., each once and both zeros as one +0 (they compare equal, so
// they are neighbours); answers the end.
double* PutDistinct(const double* from, const double* end, double* to) {
  double* kept = to;
  for (; from != end; ++from) {
    const double y = *from + 0.0;
    if (kept == to || y != kept[-1])
      *kept++ = y;
  }
  return kept;
}

// Sorts the heights, where lo and hi are about the least and the greatest (their place between them only
// spreads the heights, see SpreadOverBuckets), and drops repeats (every distinct height once).
void SortHeights(UnsetVector<double>& heights, UnsetVector<double>& buffer, std::vector<uint32_t>& starts, double lo,
                 double hi) {
  const std::size_t n = heights.size();
  if (n < 512) {
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    return;
  }
  if (MergeRuns(heights, buffer))
    return;
  double* h = heights.data();
  if (std::isfinite(lo) && std::isfinite(hi) && lo <= hi) {
    // Spread over buckets into a buffer, then written back in order by insertion, each height once. The
    // heights that are not numbers are all in the last bucket.
    const auto spread = std::make_unique_for_overwrite<double[]>(n);
    const double* in = spread.get();
    const bool crowded = SpreadOverBuckets(h, n, spread.get(), starts, [](double y) { return y; }, lo, hi);
    bool numbers = true;
    for (std::size_t i = starts[n - 2]; i < n; ++i)
      numbers &= in[i] == in[i];
    if (numbers) {
      if (crowded)
        for (std::size_t b = 0, begin = 0; b < n; begin = starts[b++])
          if (starts[b] - begin > kCrowded)
            std::sort(spread.get() + begin, spread.get() + starts[b]);
      // No height moves out of its bucket, and each bucket's are at least those of the buckets before.
      std::size_t kept = 1;
      double last = in[0] + 0.0;
      h[0] = last;
      for (std::size_t i = 1; i < n; ++i) {
        const double y = in[i];
        if (last < y) {
          last = y + 0.0;
          h[kept++] = last;
          continue;
        }
        if (!(y < last))
          continue;  // a repeat of the last
        // The greater ones move up one place; a repeat found below them moves them back.
        std::size_t j = kept;
        do {
          h[j] = h[j - 1];
          --j;
        } while (j > 0 && y < h[j - 1]);
        if (j > 0 && !(h[j - 1] < y)) {
          for (; j < kept; ++j)
            h[j] = h[j + 1];
          continue;
        }
        h[j] = y + 0.0;
        ++kept;
      }
      heights.resize(kept);
      return;
    }
    std::copy(in, in + n, h);
  }
  SortHeightBits(heights);
  heights.resize(static_cast<std::size_t>(PutDistinct(h, h + n, h) - h));
}

// A radix sort on the heights' bits, for heights that are not all finite.
void SortHeightBits(UnsetVector<double>& heights) {
  const std::size_t n = heights.size();
  // Bits that order as the numbers do: negative heights reversed, positive ones above them.
  std::vector<uint64_t> keys(n), other(n);
  for (std::size_t i = 0; i < n; ++i) {
    const uint64_t bits = std::bit_cast<uint64_t>(heights[i] + 0.0);
    keys[i] = bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
  }
  constexpr int kDigit = 11, kPasses = 6;
  constexpr std::size_t kBuckets = std::size_t{1} << kDigit;
  std::vector<std::size_t> counts(kPasses * kBuckets, 0);
  for (const uint64_t key : keys)
    for (int pass = 0; pass < kPasses; ++pass)
      ++counts[pass * kBuckets + (key >> (pass * kDigit) & (kBuckets - 1))];
  for (int pass = 0; pass < kPasses; ++pass) {
    std::size_t* count = counts.data() + pass * kBuckets;
    if (count[keys[0] >> (pass * kDigit) & (kBuckets - 1)] == n)
      continue;  // every key has this digit
    std::size_t sum = 0;
    for (std::size_t b = 0; b < kBuckets; ++b)
      sum += std::exchange(count[b], sum);
    for (const uint64_t key : keys)
      other[count[key >> (pass * kDigit) & (kBuckets - 1)]++] = key;
    keys.swap(other);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const uint64_t key = keys[i];
    heights[i] = std::bit_cast<double>(key >> 63 ? key & ~(uint64_t{1} << 63) : ~key);
  }
}

void Sweep::BuildTables() {
  // Filed by height, then bottom x, then dx; a bound equal in all three goes after those filed before
  // it (a stable sort of the filing order).
  auto filedBefore = [](const PendingBound& a, const PendingBound& b) {
    if (a.y != b.y)
      return a.y < b.y;
    if (a.x != b.x)
      return a.x < b.x;
    return a.dx < b.dx;
  };
  if (boundsByHeight_.size() < 512 ||
      !BucketSort(boundsByHeight_, boundBuffer_, bucketStarts_, [](const PendingBound& b) { return b.y; }, filedBefore,
                  boundMin_, boundStartMax_))
    std::stable_sort(boundsByHeight_.begin(), boundsByHeight_.end(), filedBefore);
  localMinima_.reserve(boundsByHeight_.size());
  for (std::size_t i = 0; i < boundsByHeight_.size(); ++i) {
    if (localMinima_.empty() || localMinima_.back().y != boundsByHeight_[i].y)
      localMinima_.push_back({boundsByHeight_[i].y, i, 0});
    ++localMinima_.back().count;
  }
  SortHeights(scanbeams_, heightBuffer_, bucketStarts_, boundMin_, boundTopMax_);
  ChooseEndings();
}

void Sweep::ChooseEndings() {
  // A heap step costs about its depth in compares, a filing a bucket look-up plus the map built here.
  const std::size_t n = scanbeams_.size();
  endingsFiled_ = boundSpan_ > kManyActive * (scanbeams_.back() - scanbeams_.front());
  if (!endingsFiled_)
    return;
  // The bucket of a height never falls as the height rises (as in BucketSort), so each bucket's heights
  // are one stretch of the table. A table whose span is not finite is one bucket.
  heightLo_ = scanbeams_.front();
  heightScale_ = static_cast<double>(n) / (scanbeams_.back() - heightLo_);
  if (!(heightScale_ <= DBL_MAX))
    heightScale_ = 0.0;
  heightBucketCount_ = static_cast<double>(n);
  lastHeightBucket_ = n - 1;
  heightBuckets_ = std::make_unique_for_overwrite<uint32_t[]>(n + 1);
  uint32_t* first = heightBuckets_.get();
  std::size_t b = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t bucket = HeightBucket(scanbeams_[i]);
    for (; b <= bucket; ++b)
      first[b] = static_cast<uint32_t>(i);
  }
  for (; b <= n; ++b)
    first[b] = static_cast<uint32_t>(n);
  endingHeads_.assign(n, -1);
  endingLinks_ = std::make_unique_for_overwrite<EndingLink[]>(edgeCount_);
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
  NoteWrite(x, y);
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
  NoteWrite(x, y);
}

double LeastGap(std::span<const double> heights) {
  double least = HUGE_VAL;
  if (heights.empty())
    return least;
  double previous = heights[0];
  for (std::size_t i = 1; i < heights.size(); ++i) {
    const double gap = heights[i] - previous;
    least = gap < least ? gap : least;
    previous = heights[i];
  }
  return least;
}

void Sweep::NoteWriteAt(double x, double y) {
  if (placeWrites_ == 0) {
    place_ = {x, y};
    placeWrites_ = 1;
    MeasurePlace();
    if (yb_ >= heightsDue_ && measuring_)
      MeasureHeights();
  } else if (x == place_.x && y == place_.y) {
    if (++placeWrites_ == 2)
      places_.push_back(place_);
  } else {
    measuring_ = false;
  }
}

bool Sweep::ReadLookingForLevelEdges(const ClipVertex* v, std::vector<API_Coord>& points) {
  // Contour edges run along input edges, apart from a level one along a boundary: those are left
  // unmeasured. They are looked for while the contour is read, each point still at hand.
  if (v == nullptr)
    return false;
  const double firstX = v->x, firstY = v->y;
  double x = firstX, y = firstY;
  bool level = false;
  points.push_back({x, y});
  for (v = v->next; v != nullptr; v = v->next) {
    if (v->y == y && v->x != x)
      level = true;
    x = v->x;
    y = v->y;
    points.push_back({x, y});
  }
  return level || (firstY == y && firstX != x);
}

void Sweep::MeasurePlace() {
  // Every edge that comes near the place is in the table now: an edge near a boundary's vertex runs
  // through that height or ends at another height close by (the least gap between heights counts), and
  // an edge near a crossing runs through its scanbeam, whose ends count.
  constexpr int32_t kMostMeasured = 64;
  const bool crossing = placeEdges_[0] != nullptr;
  if (crossing)
    clearance_ = std::min({clearance_, place_.y - yb_, yt_ - place_.y});
  else if (place_.y != yb_)
    measuring_ = false;
  if (!measuring_)
    return;
  // A crossing's own edges and a boundary's edges ending at its height are told apart before the walk,
  // so each walk tests one kind.
  int32_t measured = 0;
  // The place and the clearance are held at hand through the walk: a store to the clearance could
  // otherwise be taken to change them.
  const API_Coord place = place_;
  double clearance = clearance_;
  if (crossing) {
    for (const ClipEdge* edge = aet_; edge != nullptr; edge = edge->next) {
      if (++measured > kMostMeasured) {
        measuring_ = false;
        return;
      }
      if (edge != placeEdges_[0] && edge != placeEdges_[1])
        MeasureEdge(edge, place, clearance);
    }
  } else {
    const double yb = yb_;
    for (const ClipEdge* edge = aet_; edge != nullptr; edge = edge->next) {
      if (++measured > kMostMeasured) {
        measuring_ = false;
        return;
      }
      if (edge->bottom.y == yb || edge->top.y == yb) {
        // An edge ending at this height ends at the place, or there are two vertices at one height.
        if ((edge->bottom.y == yb ? edge->bottom.x : edge->top.x) != place.x) {
          measuring_ = false;
          return;
        }
        continue;
      }
      MeasureEdge(edge, place, clearance);
    }
  }
  clearance_ = clearance;
  StopIfBlurred();
}

inline void Sweep::MeasureEdge(const ClipEdge* edge, API_Coord place, double& clearance) {
  // The distance to the edge's box is a cheap lower bound; only an edge whose box comes closer than
  // the least distance so far is measured itself (its rounding lies far within the margin asked for).
  // Across first: the edges of a table lie side by side, so most are far off in x.
  if (std::min(edge->bottom.x, edge->top.x) - place.x >= clearance ||
      place.x - std::max(edge->bottom.x, edge->top.x) >= clearance || edge->bottom.y - place.y >= clearance ||
      place.y - edge->top.y >= clearance)
    return;
  const double dx = edge->top.x - edge->bottom.x, dy = edge->top.y - edge->bottom.y;
  const double px = place.x - edge->bottom.x, py = place.y - edge->bottom.y;
  const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double ex = px - t * dx, ey = py - t * dy;
  const double d2 = ex * ex + ey * ey;
  if (!(d2 >= clearance * clearance))
    clearance = std::sqrt(d2);
}

void Sweep::StopIfBlurred() {
  // A clearance within what rounding could blur tells the sink nothing: measuring stops.
  if (!(clearance_ > 2048.0 * DBL_EPSILON * std::max(std::fabs(place_.x), std::fabs(place_.y))))
    measuring_ = false;
}

void Sweep::MeasureHeights() {
  // Once the gaps are measured, only a boundary at or above the next filed close height has more to
  // measure.
  if (gapsMeasured_ && placeEdges_[0] != nullptr)
    return;
  if (!gapsMeasured_)
    MeasureGaps();
  if (!closeHeights_.empty() && placeEdges_[0] == nullptr)
    MeasureCloseHeights();
  heightsDue_ = nextClose_ < closeHeights_.size() ? closeHeights_[nextClose_] : HUGE_VAL;
  StopIfBlurred();
}

void Sweep::MeasureGaps() {
  // An edge that neither runs through a boundary's height nor ends there lies wholly above or below it,
  // so it is at least as far from the boundary's place as its end nearest that height is in y. The gaps
  // between heights bound that distance, except for heights closer than a threshold: those are filed and
  // measured place by place. Any threshold is sound; it only sets which gaps count for every place.
  //
  // Why the close heights may be left out of the clearance: let a boundary place P lie at height h and an
  // edge E, not through h, come closer to P than the final clearance C. E's end nearest h is an input
  // vertex V at a height h' with |h' − h| < C, and every gap between h and h' is below C. None of them
  // is a gap counted here (each of those is ≥ C), so h and h' are both filed, and V with them. E spans at
  // most widest_ in x, so its points lie at least |V.x − P.x| − widest_ from P in x and |h' − h| in y:
  // the place is measured against max(|h' − h|, |V.x − P.x| − widest_) for every such V, which then
  // bounds C from above. So no edge comes closer to P than C after all.
  gapsMeasured_ = true;
  if (scanbeams_.empty())
    return;
  const double threshold =
      std::ldexp(std::max(std::fabs(scanbeams_.front()), std::fabs(scanbeams_.back())), -40);
  double counted = HUGE_VAL;
  // The heights are held at hand: filing a close height could otherwise be taken to move them.
  const double* const heights = scanbeams_.data();
  const std::size_t heightCount = scanbeams_.size();
  for (std::size_t i = 1; i < heightCount; ++i) {
    const double gap = heights[i] - heights[i - 1];
    if (gap >= threshold) {
      counted = gap < counted ? gap : counted;
      continue;
    }
    if (closeHeights_.empty() || closeHeights_.back() != heights[i - 1])
      closeHeights_.push_back(heights[i - 1]);
    closeHeights_.push_back(heights[i]);
  }
  clearance_ = std::min(clearance_, counted);
  if (closeHeights_.empty())
    return;
  // The edges are the input's non-level sides: a vertex dropped from a contour lies inside a level run,
  // so the sides joining the vertices kept are sides of the input. The input is read where it lies, a
  // vertex after another, rather than through the edge records, which are four times as large.
  const double* const close = closeHeights_.data();
  const std::size_t closeCount = closeHeights_.size();
  const double lowest = close[0], highest = close[closeCount - 1];
  double widest = 0.0;
  for (const auto& [contours, count] : inputs_) {
    for (int32_t c = 0; c < count; ++c) {
      const ContourInput& contour = contours[c];
      const int32_t n = contour.count;
      if (!contour.contributes || n <= 0)
        continue;
      const API_Coord* v = contour.nodes;
      API_Coord before = v[n - 1];
      for (int32_t i = 0; i < n; ++i) {
        const API_Coord at = v[i];
        widest = std::max(widest, before.y != at.y ? std::fabs(at.x - before.x) : 0.0);
        // A vertex at a filed height counts when a side that is an edge ends at it.
        if (at.y >= lowest && at.y <= highest) [[unlikely]] {
          if ((before.y != at.y || v[i + 1 == n ? 0 : i + 1].y != at.y) &&
              std::binary_search(close, close + closeCount, at.y))
            closeVertices_.push_back(at);
        }
        before = at;
      }
    }
  }
  widest_ = widest;
  std::sort(closeVertices_.begin(), closeVertices_.end(),
            [](const API_Coord& a, const API_Coord& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  closeVertices_.erase(std::unique(closeVertices_.begin(), closeVertices_.end(),
                                   [](const API_Coord& a, const API_Coord& b) { return a.y == b.y && a.x == b.x; }),
                       closeVertices_.end());
}

void Sweep::MeasureCloseHeights() {
  // The vertices at heights within the clearance of this boundary, its own height aside; a crowd of
  // them leaves the sweep unable to tell.
  constexpr int32_t kMostMeasured = 64;
  // Boundaries come in ascending order: the filed heights are passed once.
  while (nextClose_ < closeHeights_.size() && closeHeights_[nextClose_] < yb_)
    ++nextClose_;
  if (nextClose_ == closeHeights_.size() || closeHeights_[nextClose_] != yb_)
    return;
  auto below = [](const API_Coord& v, double y) { return v.y < y; };
  // Twice the clearance below, so that rounding the start cannot pass over a vertex that counts.
  auto v = std::lower_bound(closeVertices_.begin(), closeVertices_.end(), yb_ - 2.0 * clearance_, below);
  int32_t measured = 0;
  for (; v != closeVertices_.end() && v->y - yb_ < clearance_; ++v) {
    if (v->y == yb_ || !(std::fabs(v->y - yb_) < clearance_))
      continue;
    if (++measured > kMostMeasured) {
      measuring_ = false;
      return;
    }
    clearance_ = std::min(clearance_, std::max(std::fabs(v->y - yb_), std::fabs(v->x - place_.x) - widest_));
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
  // No contour has more points than vertices were made: the list never grows (and copies) on a long one.
  std::vector<API_Coord> points;
  points.reserve(vertices_.Count());
  int32_t emitted = 0;
  for (ClipPolygonNode* node = outputs_; node != nullptr; node = node->next) {
    if (node->active == 0)
      continue;
    points.clear();
    bool level = false;
    if (measuring_)
      level = ReadLookingForLevelEdges(node->v[kLeft], points);
    else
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
    if (level)
      measuring_ = false;
  }
  if (measuring_) {
    if (!gapsMeasured_)
      clearance_ = std::min(clearance_, LeastGap(scanbeams_));
    sink.Meetings(clearance_, places_.data(), static_cast<int32_t>(places_.size()));
  }
  return emitted;
}

// ---------------------------------------------------------------------------------------------------
// The sweep.

void Sweep::InsertLocalMinimum(const ClipLocalMin& minimum) {
  // Each bound goes before the first active edge with a greater xb, or an equal xb and a greater dx.
  // The bounds come sorted the same way, so each one's place lies at or after the previous one's.
  // The table is in that order except where a neighbour pair may touch in this scanbeam: between such
  // pairs the first bound's place is searched in the index instead of walking the table from its start.
  const PendingBound* bounds = boundsByHeight_.data() + minimum.first;
  const ClipEdge* first = bounds[0].bound;
  auto after = [&](const OrderNode& cur) {
    const double x = cur.XAt(yb_);
    return first->bottom.x < x || (first->bottom.x == x && first->dx < cur.dx);
  };
  positions_.clear();
  for (ClipEdge* left : close_) {
    const ClipEdge* right = left->next;
    if (!left->active || right == nullptr)
      continue;
    const double xl = XB(left);
    const double xr = XB(right);
    if (xr < xl || (xr == xl && right->dx < left->dx))
      positions_.push_back({Position(left), left});
  }
  std::sort(positions_.begin(), positions_.end(),
            [](const std::pair<uint64_t, ClipEdge*>& a, const std::pair<uint64_t, ClipEdge*>& b) { return a.first < b.first; });
  // Labels are never 0 nor the greatest: the bounds of the stretch searched need no rank.
  uint64_t from = 0;
  uint64_t to = UINT64_MAX;
  ClipEdge* start = aet_;  // the stretch's first edge
  for (const auto& [position, left] : positions_) {
    if (after(*left->node)) {
      to = position;
      break;
    }
    from = position + 1;
    start = left->next;
  }
  ClipEdge* cur;
  ClipEdge* prev;
  if (index_.Tree()) {
    cur = index_.FirstAfter(from, to, after);
    prev = cur != nullptr ? cur->prev : index_.Last();
  } else {
    // The test holds at the stretch's last edge, if it has one.
    prev = start != nullptr ? start->prev : nullptr;
    for (cur = start; cur != nullptr && !after(*cur->node); cur = cur->next)
      prev = cur;
  }

  for (std::size_t b = 0; b < minimum.count; ++b) {
    ClipEdge* edge = bounds[b].bound;
    while (cur != nullptr && !(edge->bottom.x < XB(cur) || (edge->bottom.x == XB(cur) && edge->dx < cur->dx))) {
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
    index_.InsertAfter(prev != nullptr ? prev->node : nullptr, edge, aet_);
    Label(edge);
    Activate(edge);
    edge->shiftedAt = stamp_;
    Pick(edge);
    MarkPair(prev);
    MarkPair(edge);
    prev = edge;
  }
}

void Sweep::Activate(ClipEdge* edge) {
  edge->active = true;
  if (endingsFiled_) {
    FileEnding(edge);
    return;
  }
  endings_.push_back({edge->top.y, edge});
  std::push_heap(endings_.begin(), endings_.end(), [](const Ending& a, const Ending& b) { return a.y > b.y; });
}

inline void Sweep::ReplaceFirstEnding(Ending ending) {
  // Sifts the new entry down from the top of the heap (lowest height first).
  const std::size_t n = endings_.size();
  std::size_t at = 0;
  for (std::size_t child = 1; child < n; child = 2 * at + 1) {
    if (child + 1 < n && endings_[child + 1].y < endings_[child].y)
      ++child;
    if (!(endings_[child].y < ending.y))
      break;
    endings_[at] = endings_[child];
    at = child;
  }
  endings_[at] = ending;
}

void Sweep::FileEnding(ClipEdge* edge) {
  const std::size_t at = HeightIndex(edge->top.y, HeightBucket(edge->top.y));
  if (at == scanbeams_.size())
    return;
  int32_t& head = endingHeads_[at];
  endingLinks_[static_cast<std::size_t>(endingCount_)] = {edge, head};
  head = endingCount_++;
}

std::size_t Sweep::HeightIndex(double y, std::size_t bucket) const {
  // Every top is a vertex height, so it is in the table; one that is not (a NaN) never ends: the answer
  // is then the table's size.
  const double* heights = scanbeams_.data();
  std::size_t at = heightBuckets_[bucket];
  const std::size_t end = heightBuckets_[bucket + 1];
  if (end - at > kFewHeights) {
    at = static_cast<std::size_t>(std::lower_bound(heights + at, heights + end, y) - heights);
  } else {
    while (at < end && heights[at] < y)
      ++at;
  }
  return at < end && heights[at] == y ? at : scanbeams_.size();
}

void Sweep::Deactivate(ClipEdge* edge) {
  edge->active = false;
  ++edge->pairVersion;
  if (edge->node != nullptr)
    index_.Remove(edge->node);
  edge->node = nullptr;
}

void Sweep::Pick(ClipEdge* edge) {
  if (edge->pickedAt == stamp_)
    return;
  edge->pickedAt = stamp_;
  picked_.push_back(edge);
}

void Sweep::Shift(ClipEdge* edge) {
  // What the classic sweep does to every edge between scanbeams: the contour built above the last
  // boundary is the one below the next. Done when the edge is next visited.
  if (edge->shiftedAt == stamp_)
    return;
  edge->shiftedAt = stamp_;
  edge->output[kBelow] = edge->output[kAbove];
  edge->bundleState[kBelow] = edge->bundleState[kAbove];
  edge->bundle[kBelow][kClip] = edge->bundle[kAbove][kClip];
  edge->bundle[kBelow][kSubject] = edge->bundle[kAbove][kSubject];
  edge->output[kAbove] = nullptr;
}

bool Sweep::Steady(const ClipEdge* edge, double yb) const {
  // An edge passing the next boundary alone, away from horizontal edges and bundles, keeps what it
  // builds when its contour contributes there, and builds nothing otherwise; visiting it then changes
  // nothing. Whether it contributes depends on the other polygon's parity beside it.
  if (edge->top.y == yb || edge->bundleState[kAbove] != kUnbundled || !edge->bundle[kAbove][edge->type] ||
      edge->bundle[kAbove][!edge->type])
    return false;
  if (edge->output[kAbove] == nullptr || op_ == kExclusiveOr)
    return true;
  const int other = edge->bundleSide[edge->type == kClip ? kSubject : kClip];
  return op_ == kDifference || op_ == kIntersection ? other != 0 : other == 0;
}

void Sweep::EvaluateDirtyPairs() {
  bool pushed = false;
  for (std::size_t i = 0; i < dirty_.size(); ++i)
    pushed |= EvaluatePair(dirty_[i]);
  dirty_.clear();
  if (pushed)
    TrimWakeUps();
}

inline bool Sweep::EvaluatePair(ClipEdge* left) {
  const ClipEdge* right = left->next;
  if (!left->active || right == nullptr)
    return false;
  return EvaluatePairAt(left, XAt(left, yb_), XAt(right, yb_));
}

inline bool Sweep::EvaluatePairAt(ClipEdge* left, double xl, double xr) {
  // A neighbour pair cannot touch below the height at which their gap, less both edges' rounding,
  // closes; until then it is left alone. Pairs that may touch within this scanbeam are close. Answers
  // whether a wake-up was filed. The edges' x at the boundary come from the caller.
  const ClipEdge* right = left->next;
  const double gap = xr - xl;
  const double margin = 4.0 * (left->xError + right->xError) + 4.0 * DBL_EPSILON * (std::fabs(gap) + 2.0);
  if (!(gap > margin)) {
    Close(left);
    return false;
  }
  const double closing = left->dx - right->dx;
  if (!(closing > 0.0))
    return false;
  const double speed = closing * (1.0 + 4.0 * DBL_EPSILON) + DBL_EPSILON * (std::fabs(left->dx) + std::fabs(right->dx));
  double rise = (gap - margin) / speed;
  rise -= 4.0 * DBL_EPSILON * (std::fabs(yb_) + std::fabs(rise));
  const double y = yb_ + rise;
  if (!(rise > 0.0) || !(y > yt_)) {
    if (MeetAtTopOnly(left))
      atTop_.push_back(left);
    else
      Close(left);
    return false;
  }
  // Where an edge hands over to the next one of its bound, the pair changes and is looked at again,
  // before any boundary above: a wake-up above that height would be void by then.
  if (y > std::min(HandOverHeight(left), HandOverHeight(right)))
    return false;
  wakeUps_.push_back({y, left, left->pairVersion});
  std::push_heap(wakeUps_.begin(), wakeUps_.end());
  return true;
}

void Sweep::TrimWakeUps() {
  // Wake-ups of pairs that changed since stay in the heap until their height; drop them once they
  // outnumber the live ones, so that the heap stays as small as the table.
  if (wakeUps_.size() > 4 * static_cast<std::size_t>(index_.Count()) + 256) {
    wakeUps_.erase(std::remove_if(wakeUps_.begin(), wakeUps_.end(),
                                  [](const WakeUp& w) { return !w.left->active || w.version != w.left->pairVersion; }),
                   wakeUps_.end());
    std::make_heap(wakeUps_.begin(), wakeUps_.end());
  }
}

void Sweep::Close(ClipEdge* left) {
  if (left->closeAt == stamp_)
    return;
  left->closeAt = stamp_;
  close_.push_back(left);
  Pick(left);
  Pick(left->next);
}

void Sweep::SortByPosition(EdgeList& edges) {
  // A boundary mostly visits a handful of edges: those are put in order by insertion, in place (their
  // labels differ, so any sort gives the one order).
  const std::size_t n = edges.size();
  if (n < 2)
    return;
  if (n == 2) {
    // Two edges, the most common case (a lone local minimum or maximum): one comparison puts them in order.
    ClipEdge* const a = edges[0];
    ClipEdge* const b = edges[1];
    const bool swap = Position(a) > Position(b);
    edges[0] = swap ? b : a;
    edges[1] = swap ? a : b;
    return;
  }
  if (n <= 8) {
    uint64_t keys[8];
    for (std::size_t i = 0; i < n; ++i) {
      ClipEdge* edge = edges[i];
      const uint64_t key = Position(edge);
      std::size_t j = i;
      for (; j > 0 && keys[j - 1] > key; --j) {
        keys[j] = keys[j - 1];
        edges[j] = edges[j - 1];
      }
      keys[j] = key;
      edges[j] = edge;
    }
    return;
  }
  positions_.clear();
  for (ClipEdge* edge : edges)
    positions_.push_back({Position(edge), edge});
  std::sort(positions_.begin(), positions_.end(),
            [](const std::pair<uint64_t, ClipEdge*>& a, const std::pair<uint64_t, ClipEdge*>& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < edges.size(); ++i)
    edges[i] = positions_[i].second;
}

void Sweep::Label(ClipEdge* edge) {
  // A new edge takes the middle of its neighbours' labels. Where they leave no room, the labels of a
  // stretch around it, grown until its share of the labels is wide again, are spread out evenly: each
  // stretch relabelled leaves room for many more edges at that place.
  constexpr uint64_t kRoom = uint64_t{1} << 20;
  const uint64_t lo = edge->prev != nullptr ? Position(edge->prev) : 0;
  const uint64_t hi = edge->next != nullptr ? Position(edge->next) : UINT64_MAX;
  if (hi - lo >= 2) {
    edge->node->label = lo + (hi - lo) / 2;
    return;
  }
  ClipEdge* first = edge;
  ClipEdge* last = edge;
  uint64_t count = 1;
  for (uint64_t reach = 1;; reach *= 2) {
    while (count < 2 * reach + 1 && (first->prev != nullptr || last->next != nullptr)) {
      if (first->prev != nullptr) {
        first = first->prev;
        ++count;
      }
      if (last->next != nullptr) {
        last = last->next;
        ++count;
      }
    }
    const uint64_t below = first->prev != nullptr ? Position(first->prev) : 0;
    const uint64_t above = last->next != nullptr ? Position(last->next) : UINT64_MAX;
    const uint64_t step = (above - below) / (count + 1);
    if (step >= kRoom || (first->prev == nullptr && last->next == nullptr)) {
      uint64_t label = below;
      for (ClipEdge* e = first;; e = e->next) {
        label += step;
        e->node->label = label;
        if (e == last)
          break;
      }
      return;
    }
  }
}

void Sweep::BuildBundles(double yb) {
  // Coinciding edges above the boundary form one bundle; coinciding edges of one polygon cancel in pairs.
  // Walked from each picked edge on, and past every edge that ends here to the next one.
  SortByPosition(picked_);
  walk_.clear();
  walkSorted_ = true;  // runs are walked left to right; only a tail found behind one breaks the order
  for (ClipEdge* start : picked_) {
    if (start->bundledAt == stamp_)
      continue;
    ClipEdge* e0 = start->prev != nullptr ? start->prev : start;
    bool pastEnd = false;
    for (ClipEdge* edge = start; edge != nullptr && (edge->pickedAt == stamp_ || pastEnd); edge = edge->next) {
      edge->bundledAt = stamp_;
      walk_.push_back(edge);
      Shift(edge);
      edge->bundle[kAbove][edge->type] = edge->top.y != yb;
      edge->bundle[kAbove][!edge->type] = 0;
      edge->bundleState[kAbove] = kUnbundled;
      pastEnd = !edge->bundle[kAbove][edge->type];
      if (edge == aet_ || pastEnd)
        continue;
      if (JoinsBundle(e0, edge, yb)) {
        if (e0->bundledAt != stamp_) {
          e0->bundledAt = stamp_;
          walk_.push_back(e0);
          walkSorted_ = false;
        }
        Shift(e0);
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
}

void Sweep::ProcessBoundary(double yb) {
  // Walked from each edge the bundles walked, on as long as a horizontal edge or an open contour
  // spans the walk.
  BeginPlace(nullptr, nullptr);
  if (!walkSorted_)
    SortByPosition(walk_);
  for (ClipEdge* start : walk_)
    if (start->walkedAt != stamp_)
      WalkBoundary(start, yb);
}

void Sweep::TakeParitiesBefore(const ClipEdge* start) {
  // The parities right of the steady edge before a walk, or those at the table's left end.
  if (const ClipEdge* left = start->prev; left != nullptr) {
    parity_[kClip] = left->bundleSide[kClip] ^ left->bundle[kAbove][kClip];
    parity_[kSubject] = left->bundleSide[kSubject] ^ left->bundle[kAbove][kSubject];
  } else {
    parity_[kClip] = startParity_[kClip];
    parity_[kSubject] = startParity_[kSubject];
  }
}

void Sweep::WalkBoundary(ClipEdge* start, double yb) {
  TakeParitiesBefore(start);
  int horizontal[2] = {0, 0};
  double px = -DBL_MAX;
  ClipPolygonNode* cf = nullptr;
  for (ClipEdge* edge = start; edge != nullptr; edge = edge->next) {
    if (edge->bundledAt != stamp_ && horizontal[kClip] == 0 && horizontal[kSubject] == 0 && cf == nullptr)
      break;
    edge->walkedAt = stamp_;
    Shift(edge);
    VisitBoundaryEdge(edge, yb, horizontal, px, cf);
    // Every edge ending here is picked and leaves the table at this boundary: there is nothing left of it
    // to visit at the next (and nothing there for `FollowBound` to wait for).
    if (edge->top.y != yb && !Steady(edge, yb))
      PickLater(edge);
  }
}

bool Sweep::LightBoundary(ClipEdge* edge, double yb) {
  // A boundary where one edge alone is to be visited, most often a bound that has just handed over to
  // its next edge: when it neither ends here nor joins the edge before it in a bundle, what the bundle
  // pass, the walk and the end of the boundary do comes down to its own flags and a walk from it. No
  // pair is close, so no crossing is looked for.
  if (edge->top.y == yb)
    return false;
  if (edge->prev != nullptr && JoinsBundle(edge->prev, edge, yb))
    return false;
  BeginPlace(nullptr, nullptr);
  edge->bundledAt = stamp_;
  Shift(edge);
  edge->bundle[kAbove][edge->type] = 1;
  edge->bundle[kAbove][!edge->type] = 0;
  edge->bundleState[kAbove] = kUnbundled;
  if (edge->bundle[kBelow][edge->type] && !edge->bundle[kBelow][!edge->type]) {
    edge->walkedAt = stamp_;
    VisitPlainEdge(edge, yb);
  } else {
    WalkBoundary(edge, yb);
  }
  return true;
}

void Sweep::VisitPlainEdge(ClipEdge* edge, double yb) {
  // An edge of one polygon alone, going on across the boundary, with no horizontal edge beside it: the
  // quadrant table comes down to whether the other polygon's parity beside it makes it contribute, and
  // then to a left or a right edge of its contour by the parities. It leaves no contour or horizontal
  // state open for the edge after it, so the walk ends with it, and it is steady afterwards.
  TakeParitiesBefore(edge);
  const int own = edge->type;
  const int ownParity = parity_[own];
  const int otherParity = parity_[!own];
  edge->bundleSide[kClip] = static_cast<int8_t>(parity_[kClip]);
  edge->bundleSide[kSubject] = static_cast<int8_t>(parity_[kSubject]);
  parity_[own] ^= 1;
  const bool contributing = op_ == kDifference || op_ == kIntersection ? otherParity != 0
                            : op_ == kExclusiveOr                      ? true
                                                                       : otherParity == 0;
  if (!contributing)
    return;
  const bool rightEdge = op_ == kExclusiveOr ? (ownParity ^ otherParity) != 0 : ownParity != 0;
  if (edge->bottom.y == yb)
    AddVertex(edge->output[kBelow], XB(edge), yb, rightEdge ? kRight : kLeft);
  edge->output[kAbove] = edge->output[kBelow];
}

void Sweep::VisitBoundaryEdge(ClipEdge* edge, double yb, int horizontal[2], double& px, ClipPolygonNode*& cf) {
  int exists[2];
  exists[kClip] = edge->bundle[kAbove][kClip] + (edge->bundle[kBelow][kClip] << 1);
  exists[kSubject] = edge->bundle[kAbove][kSubject] + (edge->bundle[kBelow][kSubject] << 1);
  if (exists[kClip] == 0 && exists[kSubject] == 0)
    return;
  edge->bundleSide[kClip] = parity_[kClip];
  edge->bundleSide[kSubject] = parity_[kSubject];

  const int ac = edge->bundle[kAbove][kClip];
  const int as = edge->bundle[kAbove][kSubject];
  const int key = parity_[kClip] | (parity_[kSubject] << 1) | ((horizontal[kClip] != 0) << 2) |
                  ((horizontal[kSubject] != 0) << 3) | (ac << 4) | (as << 5) | (edge->bundle[kBelow][kClip] << 6) |
                  (edge->bundle[kBelow][kSubject] << 7);
  const int found = boundaryClasses_[key];

  parity_[kClip] ^= ac;
  parity_[kSubject] ^= as;
  horizontal[kClip] = kNextHorizontalState[horizontal[kClip]][(exists[kClip] << 1) + parity_[kClip]];
  horizontal[kSubject] = kNextHorizontalState[horizontal[kSubject]][(exists[kSubject] << 1) + parity_[kSubject]];

  if (found < 16)
    return;
  const int vertexClass = found - 16;
  const double xb = XB(edge);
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

void Sweep::EndBoundary(double yb, double dy, bool inner) {
  // Edges ending at the boundary leave the table, in table order.
  intersections_.clear();
  sorted_.clear();
  sortedHead_ = -1;
  ranked_.clear();
  for (std::size_t i = 0, n = picked_.size(); i < n; ++i) {
    ClipEdge* edge = picked_[i];
    if (!edge->active || edge->top.y != yb)
      continue;
    ClipEdge* prev = edge->prev;
    ClipEdge* next = edge->next;
    if (prev != nullptr)
      prev->next = next;
    else
      aet_ = next;
    if (next != nullptr)
      next->prev = prev;
    // A bundle head that ends hands its output to the tail edge beside it.
    if (edge->bundleState[kBelow] == kBundleHead && prev != nullptr && BelowState(prev) == kBundleTail) {
      Shift(prev);
      prev->output[kBelow] = edge->output[kBelow];
      prev->bundleState[kBelow] = kUnbundled;
      if (prev->prev != nullptr && BelowState(prev->prev) == kBundleTail)
        prev->bundleState[kBelow] = kBundleHead;
    }
    Deactivate(edge);
    MarkPair(prev);
  }
  EvaluatePairs();
  if (inner)
    FindCrossings(dy);
}

void Sweep::FindCrossings(double dy) {
  // Crossings happen only where two edges that can meet them change order by the top of the scanbeam,
  // which only close pairs can. Around each such pair the run of edges whose tops are out of order is
  // grown until every edge before it ends left of every edge in it, and every edge after it right of
  // them: the sorted edge table built over such runs alone finds the same crossings in the same order.
  positions_.clear();
  for (ClipEdge* left : close_) {
    if (!left->active || left->next == nullptr)
      continue;
    ClipEdge* a = left;
    while (a != nullptr && !Ranked(a))
      a = a->prev;
    ClipEdge* b = left->next;
    while (b != nullptr && !Ranked(b))
      b = b->next;
    if (a != nullptr && b != nullptr && XAt(a, yt_) > XAt(b, yt_))
      positions_.push_back({Position(a), a});
  }
  if (positions_.empty())
    return;
  std::sort(positions_.begin(), positions_.end(),
            [](const std::pair<uint64_t, ClipEdge*>& a, const std::pair<uint64_t, ClipEdge*>& b) { return a.first < b.first; });
  auto previous = [](ClipEdge* e) {
    for (e = e->prev; e != nullptr && !Ranked(e); e = e->prev) {
    }
    return e;
  };
  auto following = [](ClipEdge* e) {
    for (e = e->next; e != nullptr && !Ranked(e); e = e->next) {
    }
    return e;
  };
  clusters_.clear();
  for (const auto& [position, a] : positions_) {
    if (!clusters_.empty() && position <= Position(clusters_.back().last))
      continue;
    ClipEdge* b = following(a);
    const double xa = XAt(a, yt_);
    const double xb = XAt(b, yt_);
    Cluster run{a, b, std::min(xa, xb), std::max(xa, xb)};
    for (bool grew = true; grew;) {
      grew = false;
      if (ClipEdge* p = previous(run.first); p != nullptr) {
        if (!clusters_.empty() && p == clusters_.back().last) {
          if (clusters_.back().hi > run.lo) {
            run.first = clusters_.back().first;
            run.lo = std::min(run.lo, clusters_.back().lo);
            run.hi = std::max(run.hi, clusters_.back().hi);
            clusters_.pop_back();
            grew = true;
          }
        } else if (const double x = XAt(p, yt_); x > run.lo) {
          run.first = p;
          run.hi = std::max(run.hi, x);
          grew = true;
        }
      }
      if (ClipEdge* n = following(run.last); n != nullptr) {
        if (const double x = XAt(n, yt_); x < run.hi) {
          run.last = n;
          run.lo = std::min(run.lo, x);
          grew = true;
        }
      }
    }
    clusters_.push_back(run);
  }
  for (const Cluster& run : clusters_) {
    sortedHead_ = -1;
    for (ClipEdge* edge = run.first;; edge = edge->next) {
      if (Ranked(edge)) {
        edge->rank = static_cast<int32_t>(ranked_.size());
        ranked_.push_back(edge);
        AddSortedEdge(edge, XB(edge), XAt(edge, yt_), dy);
      }
      if (edge == run.last)
        break;
    }
  }
  // Ascending height; crossings at one height keep the order in which they were found.
  std::stable_sort(intersections_.begin(), intersections_.end(),
                   [](const ClipIntersection& a, const ClipIntersection& b) { return a.y < b.y; });
}

void Sweep::AddSortedEdge(ClipEdge* edge, double xb, double xt, double dy) {
  // Walk the sorted edge table from its right end leftwards: every edge passed crosses the new one.
  int32_t owner = -1;  // the node whose previous link will point at the new node; -1 for the head
  int32_t at = sortedHead_;
  while (at >= 0) {
    const ClipSortedEdge& node = sorted_[static_cast<std::size_t>(at)];
    const double den = (node.xt - node.xb) - (xt - xb);
    if (xt >= node.xt || edge->dx == node.dx || std::fabs(den) <= DBL_EPSILON)
      break;
    const double r = (xb - node.xb) / den;
    intersections_.push_back({{node.edge, edge}, node.xb + r * (node.xt - node.xb), r * dy});
    owner = at;
    at = node.previous;
  }
  const int32_t index = static_cast<int32_t>(sorted_.size());
  sorted_.push_back({edge, xb, xt, edge->dx, at});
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
      BeginPlace(e0, e1);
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

    PickLater(e0);
    PickLater(e1);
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
  // The index keeps its nodes; the moved edges take them over in their new order.
  std::size_t moved = 0;
  ClipEdge* first = prev != nullptr ? prev->next : aet_;
  for (ClipEdge* edge = first;; edge = edge->next) {
    movedNodes_.resize(std::max(movedNodes_.size(), moved + 1));
    movedNodes_[moved++] = edge->node;
    if (edge == e1)
      break;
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

  ClipEdge* edge = prev != nullptr ? prev->next : aet_;
  for (std::size_t i = 0; i < moved; ++i, edge = edge->next) {
    movedNodes_[i]->Hold(edge);
    MarkPair(edge);
  }
  MarkPair(prev);
}

void Sweep::PrepareNextScanbeam(double yt) {
  // Bounds go on with their next edge, which takes over what the ending one was building. Every other
  // edge moves its state below the next boundary when it is next visited. Which of several edges ending
  // at one height goes first changes nothing: every table they reach is put in table order before it
  // is used.
  endingNext_.clear();
  auto handOver = [this](ClipEdge* edge) {
    ClipEdge* succ = edge + 1;
    HandOver(edge, succ);
    PickLater(succ);
    MarkPair(succ->prev);
    MarkPair(succ);
  };
  if (endingsFiled_) {
    // The edges ending at yt are those filed at the next boundary's index, the stamp.
    for (int32_t link = endingHeads_[static_cast<std::size_t>(stamp_)]; link >= 0;) {
      ClipEdge* edge = endingLinks_[static_cast<std::size_t>(link)].edge;
      link = endingLinks_[static_cast<std::size_t>(link)].next;
      if (!edge->active)
        continue;
      if (edge->lastOfBound)
        endingNext_.push_back(edge);
      else
        handOver(edge);
    }
    return;
  }
  auto later = [](const Ending& a, const Ending& b) { return a.y > b.y; };
  while (!endings_.empty() && endings_.front().y <= yt) {
    ClipEdge* edge = endings_.front().edge;
    // The next edge takes the ending one's entry: one pass down the heap instead of a removal and an
    // insertion.
    if (edge->active && !edge->lastOfBound) {
      handOver(edge);
      continue;
    }
    std::pop_heap(endings_.begin(), endings_.end(), later);
    endings_.pop_back();
    if (edge->active)
      endingNext_.push_back(edge);
  }
}

inline void Sweep::HandOver(ClipEdge* edge, ClipEdge* succ) {
  // The next edge takes the ending one's place in the endings, in the table and in the index, and what
  // it was building above the boundary as its own below.
  if (endingsFiled_)
    FileEnding(succ);
  else
    ReplaceFirstEnding({succ->top.y, succ});
  succ->active = true;
  succ->output[kBelow] = edge->output[kAbove];
  succ->bundleState[kBelow] = edge->bundleState[kAbove];
  succ->bundle[kBelow][kClip] = edge->bundle[kAbove][kClip];
  succ->bundle[kBelow][kSubject] = edge->bundle[kAbove][kSubject];
  ClipEdge* prev = edge->prev;
  ClipEdge* next = edge->next;
  if (prev != nullptr)
    prev->next = succ;
  else
    aet_ = succ;
  if (next != nullptr)
    next->prev = succ;
  succ->prev = prev;
  succ->next = next;
  edge->output[kAbove] = nullptr;

  edge->node->Hold(succ);
  edge->node = nullptr;
  edge->active = false;
  ++edge->pairVersion;
  succ->shiftedAt = stamp_ + 1;
}

ClipEdge* Sweep::FollowBound(double yt) {
  // After a light boundary, when the next boundary's one event is a bound handing over to its next edge
  // (no other edge ends there) and nothing is left to visit or look at: the handover, and the next
  // boundary's pick and pair look, are done here for that edge alone, without the lists. Answers the
  // next edge, or null (and nothing done) when more happens there.
  if (!later_.empty() || !close_.empty() || !atTop_.empty() || !dirty_.empty())
    return nullptr;
  ClipEdge* edge = nullptr;
  if (endingsFiled_) {
    const int32_t link = endingHeads_[static_cast<std::size_t>(stamp_)];
    if (link < 0 || endingLinks_[static_cast<std::size_t>(link)].next >= 0)
      return nullptr;
    edge = endingLinks_[static_cast<std::size_t>(link)].edge;
  } else {
    const std::size_t n = endings_.size();
    if (n == 0 || !(endings_.front().y <= yt) || (n > 1 && !(endings_[1].y > yt)) || (n > 2 && !(endings_[2].y > yt)))
      return nullptr;
    edge = endings_.front().edge;
  }
  if (!edge->active || edge->lastOfBound)
    return nullptr;
  endingNext_.clear();
  ClipEdge* succ = edge + 1;
  HandOver(edge, succ);
  if (succ->prev != nullptr)
    ++succ->prev->pairVersion;
  ++succ->pairVersion;
  return succ;
}

void Sweep::LookAtFollowedBound(ClipEdge* succ) {
  // The next boundary's start for the bound FollowBound moved on: what the lists would have held is
  // that edge picked, and the pairs on both sides of it to look at.
  // The edge starts at this boundary, and its neighbours neither start nor end here (nothing else
  // happens here before the pairs are looked at): their x is along them, and the edge's is taken once.
  picked_.clear();
  succ->pickedAt = stamp_;
  picked_.push_back(succ);
  bool pushed = false;
  const double x = XAt(succ, yb_);
  if (ClipEdge* prev = succ->prev; prev != nullptr)
    pushed |= EvaluatePairAt(prev, prev->bottom.x + prev->dx * (yb_ - prev->bottom.y), x);
  if (const ClipEdge* next = succ->next; next != nullptr)
    pushed |= EvaluatePairAt(succ, x, next->bottom.x + next->dx * (yb_ - next->bottom.y));
  if (pushed)
    TrimWakeUps();
}

void Sweep::Run() {
  BuildTables();
  // The difference counts the clip inside out.
  startParity_[kClip] = op_ == kDifference ? kRight : kLeft;
  startParity_[kSubject] = kLeft;

  std::size_t nextMinimum = 0;
  // The height of the next local minimum, NaN (equal to no boundary) once all are in.
  double minimumY = localMinima_.empty() ? NAN : localMinima_[0].y;
  std::size_t next = 0;  // the next boundary's index in the scanbeam table
  double yb = 0.0;
  double yt = 0.0;
  double dy = 0.0;
  bool inner = false;
  auto enter = [&] {
    yb = scanbeams_[next++];
    inner = next < scanbeams_.size();
    if (inner) {
      yt = scanbeams_[next];
      dy = yt - yb;
    }
    stamp_ = static_cast<int32_t>(next);
    yb_ = yb;
    yt_ = inner ? yt : yb;
  };
  while (next < scanbeams_.size()) {
    enter();
    // What happens at this boundary: edges left unsteady or crossed, pairs close by now, the new
    // bounds and the edges ending here.
    picked_.clear();
    for (ClipEdge* edge : later_)
      if (edge->active)
        Pick(edge);
    later_.clear();
    for (ClipEdge* left : close_)
      MarkPair(left);
    close_.clear();
    // A pair that met only at its top is looked at again here, unless both its edges end here and go on
    // no further, and no new bound needs the pair to bound its search: its edges are picked as ending.
    const bool minimumHere = minimumY == yb;
    for (ClipEdge* left : atTop_)
      if (minimumHere || !EndTogether(left))
        MarkPair(left);
    atTop_.clear();
    EvaluatePairs();
    for (;;) {
      while (!wakeUps_.empty() && wakeUps_.front().y <= yt_) {
        std::pop_heap(wakeUps_.begin(), wakeUps_.end());
        const WakeUp wakeUp = wakeUps_.back();
        wakeUps_.pop_back();
        if (wakeUp.left->active && wakeUp.version == wakeUp.left->pairVersion && wakeUp.left->next != nullptr) {
          if (MeetAtTopOnly(wakeUp.left))
            atTop_.push_back(wakeUp.left);
          else
            Close(wakeUp.left);
        }
      }
      if (minimumY == yb) {
        InsertLocalMinimum(localMinima_[nextMinimum++]);
        minimumY = nextMinimum < localMinima_.size() ? localMinima_[nextMinimum].y : NAN;
        EvaluatePairs();
      }
      for (ClipEdge* edge : endingNext_)
        if (edge->active)
          Pick(edge);

      // One edge picked means no new bound (a local minimum brings two), no close pair (one picks both
      // its edges) and no ending edge other than that one.
      if (inner && picked_.size() == 1 && LightBoundary(picked_[0], yb)) {
        ClipEdge* followed = FollowBound(yt);
        if (followed == nullptr) {
          PrepareNextScanbeam(yt);
          break;
        }
        enter();
        LookAtFollowedBound(followed);
        continue;
      }
      BuildBundles(yb);
      ProcessBoundary(yb);
      EndBoundary(yb, dy, inner);
      if (inner) {
        ProcessIntersections(yb);
        PrepareNextScanbeam(yt);
      }
      break;
    }
  }
}

}  // namespace

int32_t Run(int32_t operation, const ContourInput* subject, int32_t subjectCount, const ContourInput* clip,
            int32_t clipCount, OutputSink& sink) {
  Sweep sweep(operation);
  sweep.RecordMeetings(sink.WantsMeetings(), subject, subjectCount, clip, clipCount);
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
