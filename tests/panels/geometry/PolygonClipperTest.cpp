// The covering clipper: exact contours and their order on small cases, agreement with GEOS on seeded
// pairs read by the even-odd rule, and running out of memory at every allocation.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "panels/geometry/PolygonClipper.h"
#include "tests/support/GeosContext.h"
#include "tests/support/SplitMix.h"

namespace {

using Ring = std::vector<API_Coord>;

// Rings list each corner once, and the edge back to the first vertex is implied by closed. count
// is set as well as the array size, because the clipper reads no more than count vertices. The
// hole flag keeps its default.
ZR_List<Poly2D> MakeList(const std::vector<Ring>& rings) {
  ZR_List<Poly2D> list;
  for (const Ring& ring : rings) {
    Poly2D poly;
    poly.closed = true;
    poly.vertices.SetSize(static_cast<int32_t>(ring.size()));
    for (std::size_t i = 0; i < ring.size(); ++i)
      poly.vertices[static_cast<int32_t>(i)] = ring[i];
    poly.count = poly.vertices.GetCount();
    list.Insert(poly, -1);
  }
  return list;
}

Ring Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A result as text: one bracket per contour, "h" before a hole, the vertices as written.
std::string Describe(const ZR_List<Poly2D>& list) {
  std::string text;
  for (int32_t c = 0; c < list.GetCount(); ++c) {
    const Poly2D& poly = list[c];
    text += poly.hole ? "h[" : "[";
    for (int32_t i = 0; i < poly.count; ++i) {
      char point[64];
      std::snprintf(point, sizeof point, "%s(%g,%g)", i > 0 ? " " : "", poly.vertices[i].x, poly.vertices[i].y);
      text += point;
    }
    text += "]";
  }
  return text;
}

std::string Clip(int32_t operation, const std::vector<Ring>& subject, const std::vector<Ring>& clip) {
  const ZR_List<Poly2D> s = MakeList(subject);
  const ZR_List<Poly2D> c = MakeList(clip);
  ZR_List<Poly2D> result = MakeList({Box(7, 7, 8, 8)});  // whatever was there goes
  ClipPolygons(operation, s, c, result);
  return Describe(result);
}

TEST(PolygonClipper, ExactContoursInTheirOrder) {
  const Ring square = Box(0, 0, 2, 2);
  const Ring hole = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
  struct Case {
    const char* name;
    int32_t operation;
    std::vector<Ring> subject, clip;
    const char* expected;
  };
  // The strings fix the start vertex, the direction and the order of the contours, so an equal
  // region traced from another corner fails. Contours of one side combine by the even-odd rule:
  // the clips (1,1)-(3,3) and (2,2)-(4,4) share a unit square, which counts as outside, so their
  // intersection with the 5 by 5 box is two L shapes of area 3 and not one region of area 7.
  const Case cases[] = {
      {"both empty", ZR_ClipUnion, {}, {}, ""},
      {"empty subject, difference", ZR_ClipDifference, {}, {square}, ""},
      {"empty subject, intersection", ZR_ClipIntersection, {}, {square}, ""},
      {"empty clip, intersection", ZR_ClipIntersection, {square}, {}, ""},
      {"unknown operation", 4, {square}, {square}, ""},
      {"inside a larger square", ZR_ClipIntersection, {square}, {Box(-1, -1, 3, 3)}, "[(2,2) (0,2) (0,0) (2,0)]"},
      {"overlapping, intersection", ZR_ClipIntersection, {square}, {Box(1, 1, 3, 3)}, "[(2,2) (1,2) (1,1) (2,1)]"},
      {"overlapping, difference", ZR_ClipDifference, {square}, {Box(1, 1, 3, 3)},
       "[(1,2) (0,2) (0,0) (2,0) (2,1) (1,1)]"},
      {"shared edge, intersection", ZR_ClipIntersection, {square}, {Box(2, 0, 4, 2)}, ""},
      {"shared edge, union", ZR_ClipUnion, {square}, {Box(2, 0, 4, 2)}, "[(4,2) (0,2) (0,0) (4,0)]"},
      {"corner, intersection", ZR_ClipIntersection, {square}, {Box(2, 2, 4, 4)}, ""},
      {"corner, union", ZR_ClipUnion, {square}, {Box(2, 2, 4, 4)}, "[(4,4) (2,4) (2,2) (4,2)][(2,2) (0,2) (0,0) (2,0)]"},
      {"overlapping clips, intersection", ZR_ClipIntersection, {Box(0, 0, 5, 5)}, {Box(1, 1, 3, 3), Box(2, 2, 4, 4)},
       "[(4,4) (2,4) (2,3) (3,3) (3,2) (4,2)][(2,3) (1,3) (1,1) (3,1) (3,2) (2,2)]"},
      {"overlapping clips, difference", ZR_ClipDifference, {Box(0, 0, 5, 5)}, {Box(1, 1, 3, 3), Box(2, 2, 4, 4)},
       "h[(4,2) (3,2) (3,3) (2,3) (2,4) (4,4)]h[(2,2) (3,2) (3,1) (1,1) (1,3) (2,3)][(5,5) (0,5) (0,0) (5,0)]"},
      {"outline with a hole", ZR_ClipIntersection, {Box(0, 0, 4, 4), Box(1, 1, 3, 3)}, {Box(0.5, 0.5, 2, 2)},
       "[(1,2) (0.5,2) (0.5,0.5) (2,0.5) (2,1) (1,1)]"},
      {"a contour given twice cancels", ZR_ClipIntersection, {square, square}, {Box(-1, -1, 3, 3)}, ""},
      // The clip's box only touches the subject's: it takes part, and cuts nothing off.
      {"touching boxes", ZR_ClipDifference, {square}, {Box(2, 2, 3, 3)}, "[(2,2) (0,2) (0,0) (2,0)]"},
      // A disjoint clip is left out; so is a subject contour under intersection.
      {"disjoint clip", ZR_ClipDifference, {square}, {Box(5, 5, 6, 6)}, "[(2,2) (0,2) (0,0) (2,0)]"},
      {"disjoint subject contour", ZR_ClipIntersection, {square, Box(5, 5, 6, 6)}, {Box(1, 1, 3, 3)},
       "[(2,2) (1,2) (1,1) (2,1)]"},
      // Re-traced: the vertex inside the bottom run goes, the hole turns clockwise, the outer one
      // counter-clockwise, whatever the input's direction.
      {"union with an empty clip", ZR_ClipUnion, {{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}}, hole}, {},
       "h[(3,1) (1,1) (1,3) (3,3)][(4,4) (0,4) (0,0) (4,0)]"},
      {"difference with an empty clip", ZR_ClipDifference, {{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}}}, {},
       "[(4,4) (0,4) (0,0) (4,0)]"},
      {"exclusive or", ZR_ClipExclusiveOr, {square}, {Box(1, 1, 3, 3)},
       "[(3,3) (1,3) (1,2) (2,2) (2,1) (3,1)][(1,2) (0,2) (0,0) (2,0) (2,1) (1,1)]"},
      // Where the two edges under one outline's top end, the other's bottom starts: the union is one
      // contour through that point twice.
      {"triangle standing on a quadrilateral's top", ZR_ClipUnion, {{{3, 3.5}, {1, 6.5}, {10, 7.5}}},
       {{{6, 2.5}, {3, 3.5}, {3, -0.5}, {6, 1.5}}}, "[(10,7.5) (1,6.5) (3,3.5) (3,-0.5) (6,1.5) (6,2.5) (3,3.5)]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Clip(c.operation, c.subject, c.clip), c.expected) << c.name;
}

TEST(PolygonClipper, InputsStayAsTheyWereAndMayBeTheResult) {
  ZR_List<Poly2D> subject = MakeList({Box(0, 0, 2, 2), Box(9, 9, 10, 10)});
  ZR_List<Poly2D> clip = MakeList({Box(1, 1, 3, 3), Box(-9, -9, -8, -8)});
  subject[0].hole = true;  // not read
  ZR_List<Poly2D> result;
  ClipPolygons(ZR_ClipIntersection, subject, clip, result);
  EXPECT_EQ(Describe(result), "[(2,2) (1,2) (1,1) (2,1)]");
  // The disjoint contours were left out of the sweep without their counts being touched.
  EXPECT_EQ(Describe(subject), "h[(0,0) (2,0) (2,2) (0,2)][(9,9) (10,9) (10,10) (9,10)]");
  EXPECT_EQ(Describe(clip), "[(1,1) (3,1) (3,3) (1,3)][(-9,-9) (-8,-9) (-8,-8) (-9,-8)]");

  // The subject is also the result, so its vertices must not be lost before they are used. The
  // unit overlap is cut from the first box, leaving an L, and the box at (9,9) comes back whole.
  // The hole flag set above is gone, because the result gets flags of its own.
  ClipPolygons(ZR_ClipDifference, subject, clip, subject);
  EXPECT_EQ(Describe(subject), "[(10,10) (9,10) (9,9) (10,9)][(1,2) (0,2) (0,0) (2,0) (2,1) (1,1)]");
  ClipPolygons(ZR_ClipDifference, clip, clip, clip);
  EXPECT_EQ(clip.GetCount(), 0);

  // A count below the vertices held reads only that many; one above reads no more than there are.
  ZR_List<Poly2D> triangle = MakeList({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
  // The corners (0,0), (4,0) and (4,4) remain and (0,4) is ignored, hence the triangle.
  triangle[0].count = 3;
  ClipPolygons(ZR_ClipUnion, triangle, {}, result);
  EXPECT_EQ(Describe(result), "[(4,4) (0,0) (4,0)]");
  triangle[0].count = 40;
  ClipPolygons(ZR_ClipUnion, triangle, {}, result);
  EXPECT_EQ(Describe(result), "[(4,4) (0,4) (0,0) (4,0)]");
}

TEST(PolygonClipper, RunningOutOfMemoryRaisesOrGivesTheRightResult) {
  const ZR_List<Poly2D> subject = MakeList({Box(0, 0, 5, 5), Box(1, 1, 2, 2)});
  const ZR_List<Poly2D> clip = MakeList({Box(1.5, 1.5, 3, 3), Box(2, 2, 4, 4)});
  for (int32_t operation = ZR_ClipDifference; operation <= ZR_ClipUnion; ++operation) {
    ZR_List<Poly2D> expected;
    ClipPolygons(operation, subject, clip, expected);
    // The answer has to be non-empty here, otherwise a clipper that gave up quietly with an empty
    // list would pass the comparisons below.
    ASSERT_GT(expected.GetCount(), 0);
    bool reachedTheEnd = false;
    // Each pass lets skip allocations succeed and fails the next one, so the failure point moves
    // through both calls one allocation at a time. The limit of 10000 keeps the loop finite; the
    // check after it demands that the end was really reached.
    for (int32_t skip = 0; skip < 10000 && !reachedTheEnd; ++skip) {
      // Taken before the lists exist and compared after the inner block has destroyed them, so a
      // block lost while an exception unwinds shows as a difference.
      const int64_t live = GSRootTesting::LiveBlockCount();
      {
        ZR_List<Poly2D> result = MakeList({Box(7, 7, 8, 8)});
        ZR_List<Poly2D> input = subject;  // the result-is-input path allocates differently
        bool raised = false;
        // Armed after both lists are built, so that their own allocations neither fail nor use up
        // skip.
        GSRootTesting::AllocationFailure failure(skip, 1);
        try {
          ClipPolygons(operation, subject, clip, result);
          ClipPolygons(operation, input, clip, input);
        } catch (const GS::OutOfMemoryException&) {
          raised = true;
        }
        // A failure still pending means that both calls together needed no more than skip
        // allocations. This has to be read before failing is switched off, and that in turn comes
        // before the checks, which may allocate.
        reachedTheEnd = GSRootDetail::failCount != 0;
        GSRootTesting::StopFailingAllocations();
        if (!raised) {
          EXPECT_EQ(Describe(result), Describe(expected)) << "operation " << operation << " skip " << skip;
          EXPECT_EQ(Describe(input), Describe(expected)) << "operation " << operation << " skip " << skip;
        } else {
          // The failure may have struck in the second call, after result was complete, so the full
          // answer is allowed as well as an empty list. A partial answer or the old box is not.
          EXPECT_TRUE(result.GetCount() == 0 || Describe(result) == Describe(expected)) << skip;
        }
      }
      EXPECT_EQ(GSRootTesting::LiveBlockCount(), live) << "operation " << operation << " skip " << skip;
    }
    EXPECT_TRUE(reachedTheEnd);
  }
}

// ---------------------------------------------------------------------------------------------------
// Against GEOS: the linework of both inputs noded and cut into faces; each face belongs to an input when
// a point inside it crosses that input's contours an odd number of times.

class Random : public SplitMix {
public:
  using SplitMix::SplitMix;
  // Both ends are included as long as Unit() stays below 1: Int(0, 3) with 0.99 gives 3.
  int Int(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }
};

using Geometry = GeosGeometry;

// A ray to the right of the point flips the answer at each edge it meets, over all rings together.
// For the boxes (0,0)-(4,4) and (1,1)-(3,3), the point (2,2) meets x = 3 and x = 4 and ends up
// outside, so an inner ring acts as a hole without being marked.
bool InsideEvenOdd(const std::vector<Ring>& rings, double x, double y) {
  bool inside = false;
  for (const Ring& ring : rings) {
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const API_Coord& a = ring[i];
      const API_Coord& b = ring[j];
      // Using > for both ends puts a vertex exactly at height y on one side, so an outline passing
      // through the ray there counts once and not twice. It also rejects horizontal edges before
      // the division, where b.y - a.y would be zero.
      if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x))
        inside = !inside;
    }
  }
  return inside;
}

double ReferenceArea(int32_t operation, const std::vector<Ring>& subject, const std::vector<Ring>& clip) {
  std::vector<GEOSGeometry*> lines;
  for (const std::vector<Ring>* side : {&subject, &clip}) {
    for (const Ring& ring : *side) {
      GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(Geos(), static_cast<unsigned>(ring.size() + 1), 2);
      // One step past the last vertex wraps to ring[0] and closes the line. A ring needs at least
      // one vertex, or the modulo would divide by zero.
      for (std::size_t i = 0; i <= ring.size(); ++i)
        GEOSCoordSeq_setXY_r(Geos(), sequence, static_cast<unsigned>(i), ring[i % ring.size()].x, ring[i % ring.size()].y);
      // The line takes ownership of its sequence, and the collection below takes that of the
      // lines, so neither is destroyed here.
      lines.push_back(GEOSGeom_createLineString_r(Geos(), sequence));
    }
  }
  Geometry all(GEOSGeom_createCollection_r(Geos(), GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size())));
  // The union splits the lines where they cross and merges repeated stretches; polygonizing needs
  // lines that meet only at their ends.
  Geometry noded(GEOSUnaryUnion_r(Geos(), all.get()));
  const GEOSGeometry* parts[] = {noded.get()};
  Geometry faces(GEOSPolygonize_r(Geos(), parts, 1));
  double area = 0.0;
  for (int f = 0; f < GEOSGetNumGeometries_r(Geos(), faces.get()); ++f) {
    const GEOSGeometry* face = GEOSGetGeometryN_r(Geos(), faces.get(), f);
    // No input edge runs through the inside of a face, so one inner point decides for all of it. A
    // centroid would not do, as it can lie outside a bent face.
    Geometry inner(GEOSPointOnSurface_r(Geos(), face));
    double x = 0.0, y = 0.0;
    GEOSGeomGetX_r(Geos(), inner.get(), &x);
    GEOSGeomGetY_r(Geos(), inner.get(), &y);
    const bool s = InsideEvenOdd(subject, x, y);
    const bool c = InsideEvenOdd(clip, x, y);
    const bool in = operation == ZR_ClipDifference     ? (s && !c)
                    : operation == ZR_ClipIntersection ? (s && c)
                    : operation == ZR_ClipExclusiveOr  ? (s != c)
                                                     : (s || c);
    double faceArea = 0.0;
    GEOSArea_r(Geos(), face, &faceArea);
    if (in)
      area += faceArea;
  }
  return area;
}

// Positive when counter-clockwise, measured from the first vertex so that far coordinates keep their digits.
double SignedArea(const Poly2D& poly) {
  // A fan of triangles from o: the square (0,0) (2,0) (2,2) (0,2) gives twice = 4 + 4 and so an
  // area of 4. Near 1e6 the plain products would be about 1e12 and good to only about 1e-4. The
  // sign is the opposite of Poly2DArea's, which is positive for clockwise contours.
  const API_Coord o = poly.vertices[0];
  double twice = 0.0;
  for (int32_t i = 1; i + 1 < poly.count; ++i)
    twice += (poly.vertices[i].x - o.x) * (poly.vertices[i + 1].y - o.y) -
             (poly.vertices[i].y - o.y) * (poly.vertices[i + 1].x - o.x);
  return twice / 2.0;
}

Ring RandomRing(Random& r, double ox, double oy) {
  switch (r.Int(0, 3)) {
    case 0: {  // a box
      const double x = r.Unit() * 6, y = r.Unit() * 6;
      return Box(ox + x, oy + y, ox + x + 0.5 + r.Unit() * 4, oy + y + 0.5 + r.Unit() * 4);
    }
    case 1: {  // a star around a centre
      const double cx = 2 + r.Unit() * 6, cy = 2 + r.Unit() * 6;
      const int n = r.Int(3, 12);
      Ring ring;
      for (int i = 0; i < n; ++i) {
        const double angle = (i + 0.8 * r.Unit()) * 6.283185307179586 / n;
        const double reach = 0.5 + 3.0 * r.Unit();
        ring.push_back({ox + cx + reach * std::cos(angle), oy + cy + reach * std::sin(angle)});
      }
      return ring;
    }
    case 2: {  // random points in random order: usually crossing itself
      Ring ring;
      for (int i = r.Int(3, 8); i > 0; --i)
        ring.push_back({ox + r.Unit() * 10, oy + r.Unit() * 10});
      return ring;
    }
    default: {  // grid points: shared edges, collinear runs and touching corners
      Ring ring;
      // Six by six positions, 2 apart. A point may come up twice and all may lie on one line, so
      // rings without any area can occur as well.
      for (int i = r.Int(3, 7); i > 0; --i)
        ring.push_back({ox + r.Int(0, 5) * 2.0, oy + r.Int(0, 5) * 2.0});
      return ring;
    }
  }
}

TEST(PolygonClipper, AreasAgreeWithGeosOnSeededPairs) {
  Random r(20261216);
  int checked = 0;
  for (int pair = 0; pair < 1500; ++pair) {
    // Every third pair lies around (1e6, 1e6), where neighbouring doubles are about 1e-10 apart.
    const double offset = pair % 3 == 2 ? 1e6 : 0.0;
    std::vector<Ring> subject, clip;
    for (int i = r.Int(1, 3); i > 0; --i)
      subject.push_back(RandomRing(r, offset, offset));
    for (int i = r.Int(1, 3); i > 0; --i)
      clip.push_back(RandomRing(r, offset, offset));
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const std::vector<Ring>* side : {&subject, &clip})
      for (const Ring& ring : *side)
        for (const API_Coord& p : ring)
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    // The tolerance scales with the box around both inputs: for 10 by 10 it is 1e-7.
    const double boxArea = (x1 - x0) * (y1 - y0);
    const ZR_List<Poly2D> s = MakeList(subject);
    const ZR_List<Poly2D> c = MakeList(clip);
    for (int32_t operation = ZR_ClipDifference; operation <= ZR_ClipUnion; ++operation) {
      ZR_List<Poly2D> result;
      ClipPolygons(operation, s, c, result);
      double area = 0.0;
      for (int32_t k = 0; k < result.GetCount(); ++k) {
        const Poly2D& poly = result[k];
        // Has to stop the test before the code below reads the first and last vertices, which an
        // empty contour doesn't have.
        ASSERT_GE(poly.count, 3);
        ASSERT_EQ(poly.count, poly.vertices.GetCount());
        EXPECT_TRUE(poly.closed);
        const API_Coord first = poly.vertices[0], last = poly.vertices[poly.count - 1];
        EXPECT_FALSE(first.x == last.x && first.y == last.y) << "pair " << pair << " operation " << operation;
        const double a = SignedArea(poly);
        EXPECT_TRUE(poly.hole ? a <= 0.0 : a >= 0.0) << "pair " << pair << " operation " << operation << " "
                                                     << Describe(result);
        // Holes come out clockwise and so count negative: a 4 by 4 outline with a 2 by 2 hole adds
        // up to 16 - 4 = 12. The check before this ties the flag to the direction, on which the
        // sum depends.
        area += a;
      }
      const double reference = ReferenceArea(operation, subject, clip);
      EXPECT_NEAR(area, reference, 1e-9 * boxArea) << "pair " << pair << " operation " << operation << " "
                                                   << Describe(s) << " / " << Describe(c);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 6000);
}

}  // namespace
