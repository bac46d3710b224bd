#pragma once
// The plane geometry of the Delete command: boundary segments (straight or circular) from the plan,
// chained into contours, turned into a polygon with the arcs divided into chords, the tests that
// refuse a polygon crossing itself or not closing, and the point tests (on a segment, in a polygon).
// Plan co-ordinates in doubles; each test has its own fixed tolerance.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/gsroot/GSTypes.h"

struct SegmentRecord {
  double beginX = 0, beginY = 0, endX = 0, endY = 0;
  int32_t contour = 0;  // which closed contour of the boundary, from 0
  uint8_t isArc = 0;
  double beginAngle = 0;  // direction from the centre to the begin point
  double sweep = 0;       // signed, positive counter-clockwise
  double radius = 0;
  double spare = 0;  // copied from the element, never read
  double centreX = 0, centreY = 0;
};

// A growable list of records in one host handle.
struct SegmentList {
  int32_t capacity = 0;
  int32_t count = 0;
  GSHandle records = nullptr;

  SegmentRecord* Data() const { return records != nullptr ? reinterpret_cast<SegmentRecord*>(*records) : nullptr; }
  SegmentRecord& operator[](int32_t i) const { return Data()[i]; }
};
// Room for `capacity` records (the count kept); false without memory, the list unchanged.
bool SegmentListReserve(SegmentList& list, int32_t capacity);
// Appends, growing by 20 records when full; false without memory.
bool SegmentListAppend(SegmentList& list, const SegmentRecord& record);
void SegmentListFree(SegmentList& list);

// Node kinds of a boundary polygon.
constexpr int32_t kNodeOrdinary = 0;   // an ordinary node or the first node of an arc
constexpr int32_t kNodeInArc = 1;      // a further node inside an arc
constexpr int32_t kNodeClosing = -1;   // the end of a contour (repeats its first node when closed)

struct PolygonBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The polygon made of the segments: nodes and (when asked) node kinds, each a counted host handle.
struct BoundaryPolygon {
  int32_t nodeCapacity = 0;
  int32_t nodeCount = 0;
  GSHandle nodes = nullptr;  // API_Coord
  int32_t kindCapacity = 0;
  int32_t kindCount = 0;
  GSHandle kinds = nullptr;  // int32_t
  PolygonBox box;

  API_Coord* Nodes() const { return nodes != nullptr ? reinterpret_cast<API_Coord*>(*nodes) : nullptr; }
  int32_t* Kinds() const { return kinds != nullptr ? reinterpret_cast<int32_t*>(*kinds) : nullptr; }
};
void BoundaryPolygonFree(BoundaryPolygon& polygon);

// Chords per full turn when arcs are divided; the add-on sets 36 when it starts.
extern int32_t ArcSegmentsPerTurn;

// True when every segment k, first <= k < stop, ends where segment k + 1 begins (within 1e-5).
bool SegmentsConnected(int32_t first, int32_t stop, const SegmentList& segments);
// Reorders and turns segments first..last into chains: junctions first, then each position takes the
// segments that continue it. Ends on every input: a position is worked again at most once per segment
// after it, so zero-length segments and arcs whose ends meet cannot make it cycle.
void ChainSegments(int32_t first, int32_t last, SegmentList& segments);
// Turns a segment round: begin and end swapped, an arc's begin angle moved to its end and its sweep
// negated.
void TurnSegment(SegmentRecord& segment);

// Makes the polygon's nodes (and kinds withKinds) from the segments in list order; consumes the
// segment list. 0, or 0x81060002 after message 1 when a list cannot be allocated (every list freed).
GSErrCode SegmentsToPolygon(SegmentList& segments, bool withKinds, BoundaryPolygon& polygon);

bool PolygonSelfIntersects(int32_t count, const API_Coord* nodes, const int32_t* kinds);
// Whether the first contour (up to the first closing node, else the last node) returns to node 0.
bool PolygonIsClosed(const int32_t* kinds, int32_t kindCount, const API_Coord* nodes);
// The index of the first closing node, or count - 1 when there is none.
int32_t FirstClosingNode(const int32_t* kinds, int32_t count);

// Direction of (dx, dy) in [0, 2 pi).
double PointDirectionAngle(double dx, double dy);
// Intersection of two segments; one point, or two for collinear overlaps (the one nearer a1 first).
// Touching at one end of a segment's line does not count.
bool IntersectSegments(const API_Coord& a1, const API_Coord& b1, const API_Coord& a2, const API_Coord& b2,
                       API_Coord& point1, API_Coord& point2, int32_t& count);

// Classes of PointOnSegment.
constexpr int32_t kOnSegmentNot = 0;
constexpr int32_t kOnSegmentEnd = 1;
constexpr int32_t kOnSegmentInside = 2;
// Classifies the point against the segment (0 not on it, 1 at an end, 2 strictly inside) and answers
// whether the class is `mode`. The line test compares the unnormalised residual |A x + B y + C| with
// 1e-5, so the band it accepts is 1e-5 / length wide.
bool PointOnSegment(int32_t mode, const API_Coord& p, const API_Coord& a, const API_Coord& b);
int32_t PointOnSegmentClass(const API_Coord& p, const API_Coord& a, const API_Coord& b);

// Classes of PointInPolygon.
constexpr int32_t kInPolygonOutside = 0;
constexpr int32_t kInPolygonOnNode = 1;
constexpr int32_t kInPolygonOnEdge = 2;
constexpr int32_t kInPolygonInside = 4;
// Classifies the point against the polygon nodes[first..last] (closed from last back to first) and
// answers whether the class is `mode`. The point's directions to the nodes are sorted; a ray along the
// middle of the widest gap between them counts the edges it crosses.
bool PointInPolygon(int32_t mode, const API_Coord& p, int32_t first, int32_t last, const API_Coord* nodes,
                    const PolygonBox& box);
int32_t PointInPolygonClass(const API_Coord& p, int32_t first, int32_t last, const API_Coord* nodes,
                            const PolygonBox& box);
