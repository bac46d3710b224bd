/*
 * Exercises boolean operations on polygons with gtest: a subject and a clip go in, and a list of
 * polygons comes out, each an outer contour followed by its holes. The tests build contours from
 * coordinates, run the clip, then check total area, polygon and contour counts, and the helper
 * CheckPolygonSet, which returns an empty string when it has nothing to report. Areas are worked
 * out by hand from the input, so they do not depend on the clipper. Outer contours are expected
 * with a negative signed area and holes with a positive one. The last two tests make chosen
 * allocations fail and check what the geometry code leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PolygonTestSupport.h"
#include "common/geometry/clipping/ZR_PolygonClip.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

using polygon_test::CheckPolygonSet;
using polygon_test::MakePolygon;
using polygon_test::Rect;
using polygon_test::ResultArea;
using polygon_test::SignedArea;

// Starts from an empty list, so consecutive operations in a test cannot mix their results. Tests
// that care about the state of the output list call Clip directly instead.
ZR_List<ZR_HPoly> Apply(const ZR_HPoly& subject, int32_t operation, const ZR_HPoly& clip) {
  ZR_List<ZR_HPoly> result;
  subject.Clip(operation, clip, result);
  return result;
}

// One row of a table-driven test. A negative polygons value means that the number of result
// polygons is not checked, only their area and validity.
struct OperationCase {
  const char* name;
  int32_t operation;
  double area;
  int32_t polygons;
};

TEST(PolygonClip, OverlappingSquares) {
  const ZR_HPoly a = MakePolygon({Rect(0, 0, 2, 2)});
  const ZR_HPoly b = MakePolygon({Rect(1, 1, 3, 3)});
  // Two 2 by 2 squares share a 1 by 1 corner: union 4 + 4 - 1 = 7, difference 4 - 1 = 3, exclusive
  // or 7 - 1 = 6. The exclusive or consists of two L shapes that meet only at the points (1, 2)
  // and (2, 1), so its polygon count is left open.
  const OperationCase cases[] = {
      {"union", ZR_ClipUnion, 7.0, 1},
      {"intersection", ZR_ClipIntersection, 1.0, 1},
      {"difference", ZR_ClipDifference, 3.0, 1},
      {"exclusive or", ZR_ClipExclusiveOr, 6.0, -1},
  };
  for (const OperationCase& c : cases) {
    const ZR_List<ZR_HPoly> result = Apply(a, c.operation, b);
    EXPECT_NEAR(ResultArea(result), c.area, 1e-12) << c.name;
    EXPECT_EQ(CheckPolygonSet(result), "") << c.name;
    if (c.polygons >= 0) {
      // ASSERT rather than EXPECT, because result[0] on the next line needs the list to be
      // non-empty.
      ASSERT_EQ(result.GetCount(), c.polygons) << c.name;
      EXPECT_EQ(result[0].GetCount(), 1) << c.name;
    }
  }
  // Area alone would not show a misplaced result. The box is compared exactly: the overlap has to
  // reach from 1 to 2 on both axes without rounding.
  const ZR_List<ZR_HPoly> both = Apply(a, ZR_ClipIntersection, b);
  ZR_Box box;
  both[0][0].GetBox(box);
  EXPECT_EQ(box.xMin, 1.0);
  EXPECT_EQ(box.yMin, 1.0);
  EXPECT_EQ(box.xMax, 2.0);
  EXPECT_EQ(box.yMax, 2.0);
}

TEST(PolygonClip, EmptyInputs) {
  const ZR_HPoly square = MakePolygon({Rect(0, 0, 1, 1)});
  const ZR_HPoly empty;  // one empty contour
  ZR_HPoly none;
  none.Clear();  // no contour at all
  // Both kinds of nothing have to behave alike, whichever side of the operation they are on.
  // Intersection gives nothing either way, and so does nothing minus the square.
  for (const ZR_HPoly* nothing : std::initializer_list<const ZR_HPoly*>{&empty, &none}) {
    EXPECT_EQ(Apply(square, ZR_ClipIntersection, *nothing).GetCount(), 0);
    EXPECT_EQ(Apply(*nothing, ZR_ClipIntersection, square).GetCount(), 0);
    EXPECT_EQ(Apply(*nothing, ZR_ClipDifference, square).GetCount(), 0);
    // With nothing as the clip, these three operations hand back the subject: one polygon, one
    // counter-clockwise contour, area 1.
    for (int32_t operation : {ZR_ClipUnion, ZR_ClipExclusiveOr, ZR_ClipDifference}) {
      const ZR_List<ZR_HPoly> result = Apply(square, operation, *nothing);
      ASSERT_EQ(result.GetCount(), 1) << operation;
      ASSERT_EQ(result[0].GetCount(), 1);
      EXPECT_FALSE(result[0][0].clockwise);
      EXPECT_NEAR(ResultArea(result), 1.0, 1e-12);
    }
  }
  // Codes other than the four operations give nothing.
  EXPECT_EQ(Apply(square, 4, square).GetCount(), 0);
  EXPECT_EQ(Apply(square, -1, square).GetCount(), 0);
  // A stale result is replaced, not added to.
  ZR_List<ZR_HPoly> result = Apply(square, ZR_ClipUnion, empty);
  // The list still holds the unit square from the union above, so a Clip that only appended, or
  // returned early without clearing, would leave a count of 1.
  square.Clip(ZR_ClipIntersection, empty, result);
  EXPECT_EQ(result.GetCount(), 0);
}

TEST(PolygonClip, SquareMinusInnerSquareIsAnOuterContourWithAHole) {
  const ZR_List<ZR_HPoly> result =
      Apply(MakePolygon({Rect(0, 0, 4, 4)}), ZR_ClipDifference, MakePolygon({Rect(1, 1, 2, 3)}));
  ASSERT_EQ(result.GetCount(), 1);
  ASSERT_EQ(result[0].GetCount(), 2);
  EXPECT_FALSE(result[0][0].clockwise);
  EXPECT_TRUE(result[0][1].clockwise);
  // Orientation is checked through both the flag and the sign. The outer square gives -16 and the
  // 1 by 2 hole gives +2, so the signed areas sum to -14, a net area of 14.
  EXPECT_NEAR(SignedArea(result[0][0]), -16.0, 1e-12);
  EXPECT_NEAR(SignedArea(result[0][1]), 2.0, 1e-12);
}

TEST(PolygonClip, NestedContoursOfOnePolygonReadEvenOdd) {
  // The hole first and both counter-clockwise: still a square with a hole.
  const ZR_HPoly ring = MakePolygon({Rect(1, 1, 3, 3), Rect(0, 0, 4, 4)});
  // A union with an empty polygon changes no area, so it shows how the subject's own contours are
  // read: 16 - 4 = 12. Adding both contours up would give 20.
  const ZR_List<ZR_HPoly> result = Apply(ring, ZR_ClipUnion, ZR_HPoly());
  ASSERT_EQ(result.GetCount(), 1);
  ASSERT_EQ(result[0].GetCount(), 2);
  EXPECT_NEAR(ResultArea(result), 12.0, 1e-12);
  EXPECT_EQ(CheckPolygonSet(result), "");
}

TEST(PolygonClip, DisjointBoxesNeedNoSweep) {
  const ZR_HPoly a = MakePolygon({Rect(0, 0, 1, 1)});
  const ZR_HPoly b = MakePolygon({Rect(5, 5, 6, 6)});
  ZR_List<int> subjectFlags, clipFlags;
  // Each list holds one flag per contour of its polygon, sized before the call. A flag of 1 marks
  // a contour that cannot contribute to the result.
  subjectFlags.SetSize(1);
  clipFlags.SetSize(1);
  ZR_HPoly::ContributingTest(a, b, ZR_ClipIntersection, subjectFlags, clipFlags);
  EXPECT_EQ(subjectFlags[0], 1);
  EXPECT_EQ(clipFlags[0], 1);
  EXPECT_EQ(Apply(a, ZR_ClipIntersection, b).GetCount(), 0);

  // The difference keeps the subject: only the clip is left out.
  subjectFlags[0] = clipFlags[0] = 0;
  ZR_HPoly::ContributingTest(a, b, ZR_ClipDifference, subjectFlags, clipFlags);
  EXPECT_EQ(subjectFlags[0], 0);
  EXPECT_EQ(clipFlags[0], 1);
  EXPECT_NEAR(ResultArea(Apply(a, ZR_ClipDifference, b)), 1.0, 1e-12);

  // Touching boxes overlap.
  subjectFlags[0] = clipFlags[0] = 0;
  // The boxes share only the line x = 1. Neither contour may be dropped here, even though such an
  // intersection has no area.
  ZR_HPoly::ContributingTest(a, MakePolygon({Rect(1, 0, 2, 1)}), ZR_ClipIntersection, subjectFlags, clipFlags);
  EXPECT_EQ(subjectFlags[0], 0);
  EXPECT_EQ(clipFlags[0], 0);
}

TEST(PolygonClip, RectanglesSharingAnEdgeUniteWithoutIt) {
  const ZR_List<ZR_HPoly> result =
      Apply(MakePolygon({Rect(0, 0, 2, 1)}), ZR_ClipUnion, MakePolygon({Rect(2, 0, 4, 1)}));
  ASSERT_EQ(result.GetCount(), 1);
  ASSERT_EQ(result[0].GetCount(), 1);
  const ZR_Poly& outline = result[0][0];
  EXPECT_NEAR(SignedArea(outline), -4.0, 1e-12);
  const int32_t n = outline.GetNodeCount();
  for (int32_t i = 0; i < n; ++i) {
    // Walks the closed outline, with the modulo joining the last node back to the first. A single
    // vertex at x = 2 is accepted, since it may remain on the straight top or bottom side; only an
    // edge with both ends at x = 2 fails.
    const API_Coord& a = outline.nodes[i];
    const API_Coord& b = outline.nodes[(i + 1) % n];
    EXPECT_FALSE(a.x == 2.0 && b.x == 2.0) << "an edge runs along the shared edge";
  }
  EXPECT_EQ(Apply(MakePolygon({Rect(0, 0, 2, 1)}), ZR_ClipIntersection, MakePolygon({Rect(2, 0, 4, 1)})).GetCount(),
            0);
}

TEST(PolygonClip, ArcsAreCutAlongTheirChords) {
  ZR_HPoly bent = MakePolygon({Rect(0, 0, 2, 2)});
  ZR_Arc arc{};
  arc.SetFromChord({2, 0}, {2, 2}, 3.0);
  // Hooks the arc up to edge 1, the side from (2, 0) to (2, 2): arcIndex holds the position in
  // arcs, and the Insert with -1 appends the arc as entry 0 of the so far empty list.
  bent[0].arcIndex[1] = 0;
  bent[0].arcs.Insert(arc, -1);
  const ZR_List<ZR_HPoly> result = Apply(bent, ZR_ClipIntersection, MakePolygon({Rect(1, -1, 5, 5)}));
  // The clip keeps x from 1 to 2 over the full height of 2, so cutting along the chord gives
  // exactly 2. Following the curve would give another area, and the result carries no arcs.
  EXPECT_NEAR(ResultArea(result), 2.0, 1e-12);
  ASSERT_EQ(result.GetCount(), 1);
  EXPECT_EQ(result[0][0].arcs.GetCount(), 0);
}

// Squares with holes, each hole near its square; the clip removes nothing they hold.
ZR_HPoly FramesWithHoles(int rows, int columns) {
  std::vector<std::vector<API_Coord>> contours;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Steps of 10 with squares 8 wide keep the frames apart. For row 1, column 2 the corner is
      // (23, 13).
      const double x = c * 10.0 + r * 3.0;  // staggered, so that no two squares start at one height
      const double y = r * 10.0 + c * 1.5;
      // Each frame adds its outer square first, then a 2 by 2 hole and a 3 by 2 hole, which is
      // where the 4 and 6 subtracted in the area check come from.
      contours.push_back(Rect(x, y, x + 8, y + 8));
      contours.push_back(Rect(x + 1, y + 1, x + 3, y + 3));
      contours.push_back(Rect(x + 4, y + 5, x + 7, y + 7));
    }
  }
  return MakePolygon(contours);
}

TEST(PolygonClip, EveryHoleComesBackInsideItsOwnOuterContour) {
  struct Layout {
    const char* name;
    int rows, columns;
  };
  // The three layouts put the frames side by side, above one another, and both, so a hole has
  // different neighbours it could wrongly be attached to.
  for (const Layout& layout : {Layout{"row", 1, 4}, Layout{"column", 4, 1}, Layout{"grid", 3, 3}}) {
    const ZR_HPoly frames = FramesWithHoles(layout.rows, layout.columns);
    const int squares = layout.rows * layout.columns;
    for (int32_t operation : {ZR_ClipUnion, ZR_ClipExclusiveOr, ZR_ClipDifference}) {
      const ZR_List<ZR_HPoly> result = Apply(frames, operation, ZR_HPoly());
      EXPECT_EQ(CheckPolygonSet(result), "") << layout.name;
      ASSERT_EQ(result.GetCount(), squares) << layout.name;
      for (int32_t p = 0; p < result.GetCount(); ++p) {
        ASSERT_EQ(result[p].GetCount(), 3) << layout.name << " polygon " << p;
        // Contour 0 has to be the 8 by 8 outer square. Together with the count of 3 this means two
        // holes per polygon, so none has moved to a neighbour.
        EXPECT_NEAR(-SignedArea(result[p][0]), 64.0, 1e-12);
      }
      EXPECT_NEAR(ResultArea(result), squares * (64.0 - 4.0 - 6.0), 1e-9) << layout.name;
    }
  }
}

TEST(PolygonClip, IslandInAHoleGetsItsOwnPolygon) {
  // A frame with a hole holding a smaller frame with a hole: two polygons of two contours each.
  const ZR_HPoly nested = MakePolygon({Rect(0, 0, 10, 10), Rect(1, 1, 9, 9), Rect(2, 2, 8, 8), Rect(3, 3, 7, 7)});
  // The far-off unit square is the third polygon. It has a single contour, so the loop below skips
  // it.
  const ZR_List<ZR_HPoly> result = Apply(nested, ZR_ClipUnion, MakePolygon({Rect(20, 0, 21, 1)}));
  EXPECT_EQ(CheckPolygonSet(result), "");
  ASSERT_EQ(result.GetCount(), 3);
  int framed = 0;
  for (int32_t p = 0; p < result.GetCount(); ++p) {
    if (result[p].GetCount() == 2) {
      ++framed;
      const double outer = -SignedArea(result[p][0]);
      const double hole = SignedArea(result[p][1]);
      // Checks the pairing, not just the sizes: a 100 outer with the 16 hole would have plausible
      // contours but the wrong parent.
      EXPECT_TRUE((outer == 100.0 && hole == 64.0) || (outer == 36.0 && hole == 16.0)) << outer << " " << hole;
    }
  }
  EXPECT_EQ(framed, 2);
}

TEST(PolygonClip, HolesCutByTheClipStayWithTheirPieces) {
  // Two frames cut by a bar across both: four pieces, the holes each in the piece holding it.
  const ZR_HPoly frames = MakePolygon({Rect(0, 0, 10, 10), Rect(2, 6, 4, 8), Rect(2, 1, 4, 3),
                                       Rect(12, 0, 22, 10), Rect(18, 6, 20, 8), Rect(15, 1, 17, 3)});
  // The bar covers y from 4 to 5 and passes between the lower holes, which end at y = 3, and the
  // upper ones, which start at 6. Each frame loses 10 to the bar and 8 to its two holes, leaving
  // 82.
  const ZR_List<ZR_HPoly> result = Apply(frames, ZR_ClipDifference, MakePolygon({Rect(-1, 4, 23, 5)}));
  EXPECT_EQ(CheckPolygonSet(result), "");
  ASSERT_EQ(result.GetCount(), 4);
  int holes = 0;
  for (int32_t p = 0; p < result.GetCount(); ++p) {
    ASSERT_EQ(result[p].GetCount(), 2);
    holes += result[p].GetCount() - 1;
  }
  EXPECT_EQ(holes, 4);
  EXPECT_NEAR(ResultArea(result), 2 * (100.0 - 10.0 - 8.0), 1e-12);
}

TEST(PolygonClip, CornersTouchingLongEdgesAmidShortOnesSplitThePolygon) {
  // A long strip whose ends are fine zigzags of thousands of short edges, minus a diamond whose top and
  // bottom corners touch the strip's two long sides: the diamond cuts the strip in two. The corners
  // become vertices of the long sides only if the search for vertices on edges reads every stretch of
  // a long edge, however short the other edges are; otherwise one polygon comes back with a hole
  // touching it twice. Lying and standing, near the origin and at survey coordinates.
  struct Placement {
    const char* name;
    bool standing;
    double offset;
  };
  for (const Placement& placement : {Placement{"lying", false, 0.0}, Placement{"standing", true, 0.0},
                                     Placement{"lying far", false, 1.3e6}, Placement{"standing far", true, 1.3e6}}) {
    auto place = [&placement](double x, double y) {
      // Standing swaps x and y, which mirrors the shape and reverses its direction of travel. That
      // is why the expected area below takes the absolute value.
      return placement.standing ? API_Coord{placement.offset + y, placement.offset + x}
                                : API_Coord{placement.offset + x, placement.offset + y};
    };
    constexpr int kSteps = 1500;
    std::vector<API_Coord> strip{place(0, 0), place(1000, 0)};
    for (int k = 1; k < kSteps; ++k)
      strip.push_back(place(1000 + 0.001 * (k % 2), 10.0 * k / kSteps));
    strip.push_back(place(1000, 10));
    strip.push_back(place(0, 10));
    for (int k = 1; k < kSteps; ++k)
      strip.push_back(place(-0.001 * (k % 2), 10.0 - 10.0 * k / kSteps));
    const ZR_HPoly subject = MakePolygon({strip});
    const ZR_HPoly diamond = MakePolygon({{place(500.3, 0), place(505, 5), place(500.3, 10), place(495.6, 5)}});
    const ZR_List<ZR_HPoly> result = Apply(subject, ZR_ClipDifference, diamond);
    EXPECT_EQ(CheckPolygonSet(result), "") << placement.name;
    ASSERT_EQ(result.GetCount(), 2) << placement.name;
    EXPECT_EQ(result[0].GetCount(), 1) << placement.name;
    EXPECT_EQ(result[1].GetCount(), 1) << placement.name;
    // The diamond's diagonals are 9.4 and 10, so it removes 9.4 * 10 / 2 = 47. The tolerance is
    // wider than elsewhere because doubles near 1.3e6 are about 2e-10 apart, and over sides 1000
    // long that shifts the area by around 1e-7.
    EXPECT_NEAR(ResultArea(result), std::fabs(SignedArea(subject[0])) - 47.0, 1e-6) << placement.name;
  }
}

}  // namespace

namespace {

TEST(PolygonClip, OutOfMemoryRaisesAndNeverGivesAWrongAnswer) {
  // A square with a hole clipped by a rectangle and a triangle; the k-th allocation fails, for every k
  // until a run needs fewer allocations than that.
  const ZR_HPoly subject = MakePolygon({Rect(0, 0, 4, 4), Rect(1, 1, 2, 2)});
  const ZR_HPoly clip = MakePolygon({Rect(3, -1, 5, 5), {{-1, 3}, {2.5, 3}, {-1, 6}}});
  // Relies on the operation codes being consecutive, with difference lowest and union highest.
  for (int32_t operation = ZR_ClipDifference; operation <= ZR_ClipUnion; ++operation) {
    // Computed before any failure is armed. For the difference, the rectangle removes 4 and the
    // triangle about 1.917 from an area of 15, leaving about 9.083.
    const double expected = ResultArea(Apply(subject, operation, clip));
    int32_t raised = 0;
    for (int32_t k = 0;; ++k) {
      // Counted before result exists and compared after its scope has closed, so whatever an
      // interrupted Clip still holds by then shows up as a leak.
      const int64_t blocks = GSRootTesting::LiveBlockCount();
      bool failed = false;
      {
        ZR_List<ZR_HPoly> result;
        bool answered = false;
        {
          // Armed only around the Clip call; the checks that follow run after this scope ends.
          GSRootTesting::AllocationFailure failure(k, 1);
          try {
            subject.Clip(operation, clip, result);
            answered = true;
          } catch (const GS::OutOfMemoryException&) {
            ++raised;
          }
          // Zero means that the armed failure was used up. Once it stays unused, the run needed no
          // more than k allocations and the loop for this operation ends.
          failed = GSRootDetail::failCount == 0;
        }
        // An answer is checked even when an allocation failed on the way: Clip may either raise or
        // give the right area, but not return a partial result as if it were complete.
        if (answered) {
          EXPECT_NEAR(ResultArea(result), expected, 1e-12) << "operation " << operation << ", allocation " << k;
        }
      }
      EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks) << "operation " << operation << ", allocation " << k;
      if (!failed)
        break;
    }
    // Guards the test itself: without at least one raised exception, the loop would have proved
    // nothing about failure handling.
    EXPECT_GT(raised, 0) << "operation " << operation;
  }
}

TEST(PolygonClip, ContoursStayWholeOrEmptyWhenMemoryFails) {
  ZR_List<API_Coord> points;
  for (const API_Coord& p : Rect(0, 0, 2, 1))
    points.Insert(p, -1);
  for (int32_t k = 0; k < 2; ++k) {
    ZR_Poly contour;
    {
      GSRootTesting::AllocationFailure failure(k, 1);
      // There is no try block, so an exception escaping from here would fail the test. A failed
      // allocation has to show up as an empty contour instead.
      contour.SetFromCoords(points, true);
    }
    // Nodes and edges have to agree, both 4 or both 0. A contour with one list filled and the
    // other empty would mislead code that indexes one by the other.
    EXPECT_EQ(contour.GetNodeCount(), contour.GetEdgeCount()) << k;
    EXPECT_TRUE(contour.GetNodeCount() == 0 || contour.GetNodeCount() == 4) << k;
  }
  // Edges whose node list was lost enclose nothing.
  ZR_Poly bent = polygon_test::MakeContour(Rect(0, 0, 2, 2));
  bent.arcIndex[1] = 0;
  bent.arcs.Insert(ZR_Arc{1, 1, 0, 1, 1}, -1);
  // Leaves the edge and arc data in place without any nodes, the state in which an area
  // computation could read missing coordinates or count the arc alone.
  bent.nodes.Clear();
  EXPECT_EQ(bent.GetSignedArea(), 0.0);
}

}  // namespace
