// Outlines read from plan elements of the host running in this process, polygon counts of element
// records, and points carried between a placed object and the plan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/geometry/ZR_ElementPolygon.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "host/core/InProcessHost.h"
#include "host/gsroot/MemoryManager.h"

namespace {

constexpr double kPi = ZR_PI;

// Copies the items into a newly allocated handle. A handle points to the pointer to its block, so
// the data goes to *h. The caller owns the result; Create passes it on in a memo and releases it
// through HostElementMemoFree.
template <typename T>
T** HandleOf(const std::vector<T>& items) {
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
  if (!items.empty())
    std::memcpy(*h, items.data(), items.size() * sizeof(T));
  return reinterpret_cast<T**>(h);
}

class ElementPolygon : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }

  // An element of the type whose memo holds the contours as the host keeps them: each closed contour
  // repeats its first vertex (open ones are given as they run), coordinates 1-based.
  static API_Elem_Head Create(int32_t typeID, const std::vector<std::vector<API_Coord>>& contours,
                              const std::vector<API_PolyArc>& polyArcs = {}, bool closed = true) {
    // Slot 0 of both arrays is a placeholder that makes the indexes 1-based: contour k runs from
    // coords[ends[k - 1] + 1] to coords[ends[k]]. Two closed squares take 1 to 5 and 6 to 10, with
    // ends {0, 5, 10}.
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<int32_t> ends{0};
    for (const auto& contour : contours) {
      coords.insert(coords.end(), contour.begin(), contour.end());
      if (closed)
        coords.push_back(contour.front());
      // The size includes the placeholder, so size - 1 is the index of the vertex just added, the
      // contour's last.
      ends.push_back(static_cast<int32_t>(coords.size() - 1));
    }
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    if (!polyArcs.empty())
      memo.parcs = HandleOf(polyArcs);
    API_Element element{};
    element.header.typeID = typeID;
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and so
    // cannot be used in a method that returns one.
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    EXPECT_EQ(HostElementMemoFree(&memo), NoError);
    return element.header;
  }

  static std::vector<API_Coord> Square(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  }

  // A counter-clockwise 10 x 10 fill whose right edge bulges outwards by a quarter-turn arc, with a
  // hole that has an arc of its own.
  static API_Elem_Head FillWithHoleAndArc() {
    // Arc ends are indexes into the whole coordinate array. 2 to 3 is the edge from (10, 0) to
    // (10, 10); the hole starts at 6, so 7 to 8 is its edge from (3, 6) to (6, 6).
    return Create(APIElem::Fill, {Square(0, 0, 10, 10), {{3, 3}, {3, 6}, {6, 6}, {6, 3}}},
                  {{2, 3, kPi / 2}, {7, 8, kPi / 2}});
  }

  static void ExpectNodes(const ZR_Poly& poly, const std::vector<API_Coord>& expected) {
    // Fatal so that the loop never indexes past the shorter side. It leaves only this helper, and
    // the calling test goes on.
    ASSERT_EQ(poly.GetNodeCount(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < poly.GetNodeCount(); ++i) {
      EXPECT_DOUBLE_EQ(poly.nodes[i].x, expected[static_cast<std::size_t>(i)].x) << "node " << i;
      EXPECT_DOUBLE_EQ(poly.nodes[i].y, expected[static_cast<std::size_t>(i)].y) << "node " << i;
    }
  }

  // Gives one entry per edge: -1 for a straight edge, otherwise the edge's index into poly.arcs.
  static std::vector<int32_t> ArcIndexes(const ZR_Poly& poly) {
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < poly.GetEdgeCount(); ++i)
      indexes.push_back(poly.arcIndex[i]);
    return indexes;
  }
};

// Square 100 plus the circle segment of radius √50 over a quarter turn.
const double kBulgedArea = 100.0 + 25.0 * (kPi / 2 - 1.0);

TEST_F(ElementPolygon, FillWithHoleAndArcGivesItsOuterContourOrientedAsAsked) {
  const API_Elem_Head head = FillWithHoleAndArc();

  ZR_Poly clockwise;
  ASSERT_TRUE(clockwise.SetFromElement(head, 1));
  // The repeated first vertex is dropped, the hole and its arc are left out, and the reversal keeps
  // node 0 and moves the arc to the edge that now runs down the right side.
  ExpectNodes(clockwise, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  EXPECT_TRUE(clockwise.IsValidClosed());
  EXPECT_EQ(ArcIndexes(clockwise), (std::vector<int32_t>{-1, -1, 0, -1}));
  ASSERT_EQ(clockwise.arcs.GetCount(), 1);
  // A quarter turn over a chord of 10 has the radius 10 / (2 sin 45°) = √50, and its centre lies 5
  // inside the edge, at (5, 5). The sweep is negative because the contour now runs clockwise.
  const ZR_Arc& arc = clockwise.arcs[0];
  EXPECT_NEAR(arc.centreX, 5.0, 1e-9);
  EXPECT_NEAR(arc.centreY, 5.0, 1e-9);
  EXPECT_NEAR(arc.radius, std::sqrt(50.0), 1e-9);
  EXPECT_NEAR(arc.endAngle - arc.beginAngle, -kPi / 2, 1e-9);
  EXPECT_TRUE(clockwise.clockwise);
  ZR_Box box{};
  clockwise.GetBox(box);
  EXPECT_NEAR(box.xMax, 5.0 + std::sqrt(50.0), 1e-9);  // the bulge, not the chord
  // Clockwise contours have a positive signed area. The segment adds 50 / 2 * (π/2 - 1), about
  // 14.27, to the square's 100.
  EXPECT_NEAR(clockwise.GetSignedArea(), kBulgedArea, 0.02);

  // The fill is drawn counter-clockwise, and both values give it back in that order: the arc stays
  // on edge 1 with a positive sweep, and the area turns negative.
  for (int32_t orientation : {0, 2}) {
    ZR_Poly asDrawn;
    ASSERT_TRUE(asDrawn.SetFromElement(head, orientation));
    ExpectNodes(asDrawn, Square(0, 0, 10, 10));
    EXPECT_EQ(ArcIndexes(asDrawn), (std::vector<int32_t>{-1, 0, -1, -1}));
    EXPECT_NEAR(asDrawn.arcs[0].endAngle - asDrawn.arcs[0].beginAngle, kPi / 2, 1e-9);
    EXPECT_FALSE(asDrawn.clockwise);
    EXPECT_NEAR(asDrawn.GetSignedArea(), -kBulgedArea, 0.02);
  }
}

TEST_F(ElementPolygon, EveryTypeWithAPolygonGivesItsOutline) {
  // Counter-clockwise with area 4 * 3 / 2 = 6. Asking for orientation 1 reverses it, which is why
  // the area is expected to be positive.
  const std::vector<API_Coord> triangle{{0, 0}, {4, 0}, {4, 3}};
  for (int32_t type : {APIElem::Wall, APIElem::Slab, APIElem::Roof, APIElem::Mesh, APIElem::Zone, APIElem::Fill,
                       APIElem::PolyLine}) {
    ZR_Poly poly;
    ASSERT_TRUE(poly.SetFromElement(Create(type, {triangle}), 1)) << "type " << type;
    EXPECT_EQ(poly.GetNodeCount(), 3) << "type " << type;
    EXPECT_TRUE(poly.IsValidClosed()) << "type " << type;
    EXPECT_TRUE(poly.clockwise) << "type " << type;
    EXPECT_DOUBLE_EQ(poly.GetSignedArea(), 6.0) << "type " << type;
  }
  // An open polyline (its last vertex not repeating the first) stays open.
  ZR_Poly open;
  ASSERT_TRUE(open.SetFromElement(Create(APIElem::PolyLine, {triangle}, {}, false), 0));
  ExpectNodes(open, triangle);
  // Three vertices without a closing edge leave two edges, whereas a closed contour has as many
  // edges as nodes.
  EXPECT_EQ(open.GetEdgeCount(), 2);
}

TEST_F(ElementPolygon, AnArcWithoutAngleIsAStraightEdge) {
  ZR_Poly poly;
  ASSERT_TRUE(poly.SetFromElement(Create(APIElem::Slab, {Square(0, 0, 2, 2)}, {{1, 2, 0.0}}), 0));
  // The arc record exists but its angle is 0, so its edge gets no arc index and no arc is stored.
  EXPECT_EQ(ArcIndexes(poly), (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(poly.arcs.GetCount(), 0);
  EXPECT_DOUBLE_EQ(poly.GetSignedArea(), -4.0);
}

TEST_F(ElementPolygon, UnreadableElementsLeaveTheContourEmptyAndFreeTheMemo) {
  const API_Elem_Head fill = FillWithHoleAndArc();
  // A spline has coordinates in its memo, but no polygon in its record.
  const API_Elem_Head spline = Create(APIElem::Spline, {{{0, 0}, {1, 1}, {2, 0}}}, {}, false);
  API_Elem_Head missing = fill;
  missing.index = 99;
  API_Element line{};
  line.header.typeID = APIElem::Line;
  line.line.endC = {1, 0};
  ASSERT_EQ(HostElementCreate(&line, nullptr), NoError);

  struct Case {
    const char* what;
    API_Elem_Head head;
    // The host call to refuse in this case, or null where the element itself is what cannot be
    // read.
    const char* refused;
  };
  for (const Case& c : {Case{"spline", spline, nullptr}, Case{"line", line.header, nullptr},
                        Case{"missing element", missing, nullptr}, Case{"element refused", fill, "HostElementGet"},
                        Case{"memo refused", fill, "HostElementMemoGet"}}) {
    ZR_Poly poly;
    // The contour is filled first, so the empty counts checked below prove that a failed read
    // clears earlier content rather than leaving it. The refusal has to come after this read, or
    // it would hit this one instead.
    ASSERT_TRUE(poly.SetFromElement(fill, 1));
    if (c.refused != nullptr)
      HostCore::RefuseOperation(c.refused, APIERR_MEMFULL);
    // Counted after the successful read, so an equal count after the failed one shows that no
    // handle taken on the way was left allocated.
    const int64_t blocks = GSRootTesting::LiveBlockCount();
    EXPECT_FALSE(poly.SetFromElement(c.head, 1)) << c.what;
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks) << c.what;
    EXPECT_EQ(poly.GetNodeCount(), 0) << c.what;
    EXPECT_EQ(poly.GetEdgeCount(), 0) << c.what;
    EXPECT_EQ(poly.arcs.GetCount(), 0) << c.what;
    // Keeps a refusal from reaching the next case, whose first read has to succeed.
    HostCore::ClearRefusals();
  }
}

TEST_F(ElementPolygon, CountsComeFromTheRecordOfTypesWithAPolygon) {
  API_Element fill{};
  fill.header = FillWithHoleAndArc();
  ASSERT_EQ(HostElementGet(&fill), NoError);
  int32_t coords = -1, subPolys = -1, arcs = -1;
  ASSERT_TRUE(ZR_GetElementPolygonCounts(fill, coords, subPolys, arcs));
  // Each contour counts its four vertices and the repeated first one, 5 + 5; the placeholder in
  // slot 0 is not counted.
  EXPECT_EQ(coords, 10);
  EXPECT_EQ(subPolys, 2);
  EXPECT_EQ(arcs, 2);

  const API_PolyCounts counts{7, 2, 1};
  struct Case {
    int32_t type;
    API_PolyCounts* field;
  };
  // Declared outside the loop because the cases hold pointers into it. Resetting it by assignment
  // keeps those pointers valid, but must happen before the counts are written through them.
  API_Element e{};
  for (const Case& c : {Case{APIElem::Wall, &e.wall.poly}, Case{APIElem::Slab, &e.slab.poly},
                        Case{APIElem::Roof, &e.roof.poly}, Case{APIElem::Mesh, &e.mesh.poly},
                        Case{APIElem::Zone, &e.zone.poly}, Case{APIElem::Fill, &e.hatch.poly},
                        Case{APIElem::PolyLine, &e.polyLine.poly}}) {
    e = API_Element{};
    e.header.typeID = c.type;
    *c.field = counts;
    ASSERT_TRUE(ZR_GetElementPolygonCounts(e, coords, subPolys, arcs)) << "type " << c.type;
    EXPECT_EQ(coords, 7) << "type " << c.type;
    EXPECT_EQ(subPolys, 2) << "type " << c.type;
    EXPECT_EQ(arcs, 1) << "type " << c.type;
  }
  for (int32_t type : {APIElem::Line, APIElem::Object, APIElem::Spline, APIElem::Detail}) {
    e = API_Element{};
    e.header.typeID = type;
    // Counts are planted in the record although the type has no polygon, so the function has to
    // decide by the type and not by finding numbers there.
    e.polyLine.poly = counts;
    EXPECT_FALSE(ZR_GetElementPolygonCounts(e, coords, subPolys, arcs)) << "type " << type;
    // The outputs held 7, 2 and 1 from the loop above, so a refusal must overwrite them with
    // zeros.
    EXPECT_EQ(coords + subPolys + arcs, 0) << "type " << type;
  }
}

ZR_List<ZR_CoordLong> PointList(const std::vector<ZR_CoordLong>& points) {
  // Inserting at -1 appends, which keeps the order that the comparisons by index rely on.
  ZR_List<ZR_CoordLong> list;
  for (const ZR_CoordLong& p : points)
    list.Insert(p, -1);
  return list;
}

TEST_F(ElementPolygon, ObjectPointsGoToThePlanAndBack) {
  API_Element object{};
  object.header.typeID = APIElem::Object;
  object.object.pos = {2, 3};
  object.object.angle = kPi / 2;
  object.object.reflected = true;
  object.object.libInd = 1;
  ASSERT_EQ(HostElementCreate(&object, nullptr), NoError);
  API_Element placed{};
  placed.header = object.header;
  ASSERT_EQ(HostElementGet(&placed), NoError);

  const std::vector<ZR_CoordLong> local{{1, 0, 15}, {0, 2, 900}, {-1.5, 0.5, -1}};
  // Mirrored (x negated), then turned a quarter counter-clockwise, then moved to (2, 3).
  const std::vector<ZR_CoordLong> plan{{2, 2, 15}, {0, 3, 900}, {1.5, 4.5, -1}};
  ZR_List<ZR_CoordLong> points = PointList(local);
  // Works on the list in place. (1, 0) is mirrored to (-1, 0), turned to (0, -1) and moved to (2,
  // 2). The code of each point travels along unchanged.
  ZR_ObjectPointsToPlan(placed, points);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(points[i].x, plan[static_cast<std::size_t>(i)].x, 1e-12) << i;
    EXPECT_NEAR(points[i].y, plan[static_cast<std::size_t>(i)].y, 1e-12) << i;
    EXPECT_EQ(points[i].code, plan[static_cast<std::size_t>(i)].code) << i;
  }
  // Takes the first call's results as its input, so getting the local points back shows that the
  // two conversions are inverses.
  ZR_PlanPointsToObject(placed, points);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(points[i].x, local[static_cast<std::size_t>(i)].x, 1e-12) << i;
    EXPECT_NEAR(points[i].y, local[static_cast<std::size_t>(i)].y, 1e-12) << i;
    EXPECT_EQ(points[i].code, local[static_cast<std::size_t>(i)].code) << i;
  }

  // Unturned and unmirrored, the object only moves the points.
  placed.object.angle = 0;
  placed.object.reflected = false;
  points = PointList(local);
  ZR_ObjectPointsToPlan(placed, points);
  // With nothing but the move left, (-1.5, 0.5) + (2, 3) = (0.5, 3.5). The placement was changed
  // in this record alone, so the conversion reads it from there and not from the host.
  EXPECT_DOUBLE_EQ(points[2].x, 0.5);
  EXPECT_DOUBLE_EQ(points[2].y, 3.5);
}

// Outline lengths: the record read back by its head, then measured through its memo.
API_Element Record(const API_Elem_Head& head) {
  API_Element element{};
  element.header = head;
  EXPECT_EQ(HostElementGet(&element), NoError);
  return element;
}

TEST_F(ElementPolygon, OutlineLengthMeasuresEdgesAndArcs) {
  struct Case {
    const char* what;
    API_Elem_Head head;
    bool allContours;
    double length;
  };
  // A half circle over a chord of 2 replaces that edge's 2 by pi.
  const API_Elem_Head halfCircle = Create(APIElem::PolyLine, {Square(0, 0, 2, 2)}, {{2, 3, kPi}});
  const API_Elem_Head withHole = Create(APIElem::Fill, {Square(0, 0, 10, 10), Square(2, 2, 4, 4)});
  // The edges measure 5 and 6. An edge back to the start would add to the expected 11.
  const API_Elem_Head open = Create(APIElem::PolyLine, {{{0, 0}, {3, 4}, {3, 10}}}, {}, false);
  // The hole adds 4 * 2 = 8 to the outer 40. The contours follow each other in one coordinate
  // array, and measuring the step from (0, 0) to (2, 2) between them would add about 2.83.
  for (const Case& c : {Case{"unit square", Create(APIElem::PolyLine, {Square(0, 0, 1, 1)}), false, 4.0},
                        Case{"half-circle edge", halfCircle, false, 6.0 + kPi},
                        Case{"outer contour only", withHole, false, 40.0},
                        Case{"hole added without the jump", withHole, true, 48.0},
                        Case{"open polyline", open, false, 11.0},
                        Case{"slab", Create(APIElem::Slab, {Square(0, 0, 2, 3)}), false, 10.0}}) {
    // Starts as true so that the check below proves a successful call clears it.
    bool failed = true;
    EXPECT_NEAR(ZR_ElementOutlineLength(Record(c.head), c.allContours, &failed), c.length, 1e-9) << c.what;
    EXPECT_FALSE(failed) << c.what;
  }
}

TEST_F(ElementPolygon, OutlineLengthOfUnreadableMemoOrNoPolygon) {
  const API_Element fill = Record(Create(APIElem::Fill, {Square(0, 0, 1, 1)}));
  const int64_t blocks = GSRootTesting::LiveBlockCount();
  // Set after the record has been read, so it is the memo that cannot be fetched.
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_MEMFULL);
  bool failed = false;
  EXPECT_EQ(ZR_ElementOutlineLength(fill, true, &failed), 0.0);
  EXPECT_TRUE(failed);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks);
  // A spline's coordinates are not a polygon of its record.
  const API_Element spline = Record(Create(APIElem::Spline, {{{0, 0}, {1, 1}, {2, 0}}}, {}, false));
  EXPECT_EQ(ZR_ElementOutlineLength(spline, true, &failed), 0.0);
  // A length of 0 has two meanings, which the flag tells apart: no polygon to measure is no
  // failure, an unreadable memo is one.
  EXPECT_FALSE(failed);
  // The same fill measures 4 once the refused call is past, and null is accepted by a caller that
  // does not want the flag.
  EXPECT_EQ(ZR_ElementOutlineLength(fill, false, nullptr), 4.0);
}

}  // namespace
