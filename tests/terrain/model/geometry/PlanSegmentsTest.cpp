/*
 * Draws lines, curves, polylines and splines in the host, selects them and checks the 2D segments
 * that the Add...Segments functions collect from that selection. The chord count set in the host
 * decides how finely a curve is split, so tests on curves set it before collecting. The crossing
 * grid and the chaining of segments are tested on plain lists, without elements. The last test
 * saves and reloads the chord count with the project.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tests/terrain/model/TerrainProject.h"
#include "host/core/project/Project.h"
#include "host/core/attributes/WorkingUnits.h"
#include "terrain/model/geometry/PlanSegments.h"

namespace {

class PlanSegments : public TerrainProject {
protected:
  // Replaces the selection: the call with a null handle and false empties it, the second adds the
  // new elements. A fatal assertion here leaves just this helper, and the calling test runs on.
  static void Select(const std::vector<API_Element>& elements) {
    ZR_List<API_Element> list;
    for (const API_Element& e : elements)
      list.Insert(e, -1);
    GSHandle neigs = nullptr;
    ASSERT_TRUE(ZR_ElementsToNeigs(list, &neigs));
    ASSERT_EQ(HostSelectionSet(nullptr, 0, false), NoError);
    ASSERT_EQ(HostSelectionSet(neigs, static_cast<int32_t>(elements.size()), true), NoError);
    BMKillHandle(&neigs);
  }
  // Returns the element after creation, so that Select can build its selection entry from the
  // header the host has worked on.
  static API_Element Line(API_Coord a, API_Coord b) {
    API_Element e{};
    e.header.typeID = APIElem::Line;
    e.line.begC = a;
    e.line.endC = b;
    EXPECT_EQ(HostElementCreate(&e, nullptr), NoError);
    return e;
  }
  // The curves share the centre (1, 1) and radius 2, so a circle starts at (3, 1). The ratio
  // divides the radius across the main axis: with ratio 2 the top lies at (1, 2) instead of (1,
  // 3).
  static API_Element Curve(int32_t type, double begin, double end, double ratio = 1.0, double axis = 0.0) {
    API_Element e{};
    e.header.typeID = type;
    // Arcs and circles have the same layout but separate union members, so the reference picks the
    // one that fits the type.
    API_ArcType& a = type == APIElem::Arc ? e.arc : e.circle;
    a.origC = {1, 1};
    a.r = 2;
    a.ratio = ratio;
    a.mainAxisDir = axis;
    a.begAng = begin;
    a.endAng = end;
    a.whole = type == APIElem::Circle;
    EXPECT_EQ(HostElementCreate(&e, nullptr), NoError);
    return e;
  }
  // Rounds to six decimals so that computed ends can be compared exactly with short literals such
  // as 2.414214. Begin points are not part of the result.
  static std::vector<std::pair<double, double>> Points(const ZR_List<ZR_Segment2D>& segments) {
    std::vector<std::pair<double, double>> out;
    for (int32_t i = 0; i < segments.GetCount(); ++i)
      out.push_back({std::round(segments[i].end.x * 1e6) / 1e6, std::round(segments[i].end.y * 1e6) / 1e6});
    return out;
  }
  using Points_ = std::vector<std::pair<double, double>>;
};

TEST_F(PlanSegments, CurvesBecomeAsManyChordsAsTheHostDrawsThemWith) {
  // The count holds for a whole curve, whatever its angle: the circle gets four chords of 90
  // degrees, the half circle four of 45, the first of which ends at 1 + 2 cos 45° = 2.414214.
  HostCore::SetArcChords(4);
  struct Case {
    const char* name;
    int32_t type;
    double begin, end, ratio;
    Points_ ends;
  } cases[] = {
      {"circle", APIElem::Circle, 0, 0, 1, {{1, 3}, {-1, 1}, {1, -1}, {3, 1}}},
      {"half circle", APIElem::Arc, 0, M_PI, 1, {{2.414214, 2.414214}, {1, 3}, {-0.414214, 2.414214}, {-1, 1}}},
      {"equal angles: a full turn", APIElem::Arc, 1.5 * M_PI, 1.5 * M_PI, 1, {{3, 1}, {1, 3}, {-1, 1}, {1, -1}}},
      {"ellipse of ratio 2", APIElem::Circle, 0, 0, 2, {{1, 2}, {-1, 1}, {1, 0}, {3, 1}}},
  };
  for (const Case& c : cases) {
    Select({Curve(c.type, c.begin, c.end, c.ratio)});
    ZR_List<ZR_Segment2D> segments;
    ZR_List<API_Elem_Head> heads;
    ASSERT_TRUE((c.type == APIElem::Arc ? AddArcSegments : AddCircleSegments)(false, false, segments, heads)) << c.name;
    EXPECT_EQ(Points(segments), c.ends) << c.name;
    // One head is recorded for the element, not one for each of its four chords.
    EXPECT_EQ(heads.GetCount(), 1) << c.name;
  }
}

TEST_F(PlanSegments, PolylineArcsAndSplineSpansFollowTheirCurves) {
  HostCore::SetArcChords(2);
  // A polyline: a straight edge, a repeated point, then a half turn to the left.
  API_Element polyline{};
  polyline.header.typeID = APIElem::PolyLine;
  API_ElementMemo memo{};
  // Coordinates count from 1, so the empty entry at index 0 is a placeholder. The arc {3, 4, pi}
  // therefore runs from the second (2, 0) to (2, 2), and the contour ends at point 4.
  memo.coords = HandleOf(std::vector<API_Coord>{{}, {0, 0}, {2, 0}, {2, 0}, {2, 2}});
  memo.pends = HandleOf(std::vector<int32_t>{0, 4});
  memo.parcs = HandleOf(std::vector<API_PolyArc>{{3, 4, M_PI}});
  polyline.polyLine.poly = {4, 1, 1};
  ASSERT_EQ(HostElementCreate(&polyline, &memo), NoError);
  // The test built these handles and frees them itself once the host has created the element.
  HostElementMemoFree(&memo);
  Select({polyline});
  ZR_List<ZR_Segment2D> segments;
  ZR_List<API_Elem_Head> heads;
  ASSERT_TRUE(AddPolylineSegments(false, false, segments, heads));
  // The repeated point adds no segment of zero length. The half turn has its centre at (2, 1) and
  // radius 1, so its two chords meet at (3, 1).
  EXPECT_EQ(Points(segments), (Points_{{2, 0}, {3, 1}, {2, 2}}));

  // An open spline of three fit points: the span's point at t = 1/2 is the cubic's.
  API_Element spline{};
  spline.header.typeID = APIElem::Spline;
  memo = {};
  memo.coords = HandleOf(std::vector<API_Coord>{{}, {0, 0}, {4, 0}, {8, 4}});
  memo.bezierDirs = HandleOf(std::vector<API_SplineDir>{{0, 1, 0}, {2, 2, M_PI / 4}, {1, 0, M_PI / 2}});
  spline.spline.nFit = 3;
  ASSERT_EQ(HostElementCreate(&spline, &memo), NoError);
  HostElementMemoFree(&memo);
  Select({spline});
  // Emptied so that the count below covers the spline alone.
  segments.Clear();
  ASSERT_TRUE(AddSplineSegments(false, false, segments, heads));
  // Three fit points make two spans, each drawn with two chords.
  ASSERT_EQ(segments.GetCount(), 4);
  // First span: C1 = P0 (the open end), C2 = (4, 0) - 2 (cos 45°, sin 45°).
  const double c2x = 4 - std::sqrt(2.0), c2y = -std::sqrt(2.0);
  // A cubic at t = 1/2 is (P0 + 3 C1 + 3 C2 + P3) / 8. With C2 = (2.586, -1.414) this gives about
  // (1.470, -0.530).
  EXPECT_NEAR(segments[0].end.x, (0 + 3 * 0 + 3 * c2x + 4) / 8, 1e-12);
  EXPECT_NEAR(segments[0].end.y, (0 + 3 * 0 + 3 * c2y + 0) / 8, 1e-12);
  EXPECT_EQ(segments[3].end.x, 8);

  // Without a chord count from the host nothing can be drawn.
  HostCore::RefuseOperation("GMWA", APIERR_REFUSED);
  EXPECT_FALSE(AddSplineSegments(false, false, segments, heads));
}

TEST_F(PlanSegments, ASegmentCrossingOneListedIsLeftOutButItsElementIsRecorded) {
  // The first two lines cross at (2, 2), inside both. The third starts where the first ends, and a
  // shared end does not count as a crossing.
  Select({Line({0, 0}, {4, 4}), Line({0, 4}, {4, 0}), Line({4, 4}, {8, 0})});
  ZR_List<ZR_Segment2D> segments;
  ZR_List<API_Elem_Head> heads;
  ASSERT_TRUE(AddLineSegments(false, false, segments, heads));
  EXPECT_EQ(heads.GetCount(), 3);
  ASSERT_EQ(segments.GetCount(), 2);  // the crossing second line is skipped, the one at a common end kept
  EXPECT_EQ(segments[1].end.x, 8);

  // The grid answers as the plain test does, on random segments added one by one.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> at(0, 100), step(-3, 3);
  ZR_List<ZR_Segment2D> grown, plain;
  // The grid works on the list it is given, so accepted segments reach it through Append, never by
  // inserting into grown directly.
  SegmentCrossings crossings(grown);
  for (int i = 0; i < 3000; ++i) {
    API_Coord a{at(random), at(random)};
    // Now and then a segment much longer than the others, which the grid keeps aside.
    double stretch = i % 97 == 0 ? 40 : i % 7 == 0 ? 10 : 1;
    ZR_Segment2D s{a, {a.x + step(random) * stretch, a.y + step(random) * stretch}};
    bool crosses = SegmentCrossesList(s, plain);
    // Both lists take the same segments, so the first differing answer is a real disagreement and
    // stops the test before the lists can drift apart. The fixed seed makes it repeatable.
    ASSERT_EQ(crossings.Crosses(s), crosses) << i;
    if (!crosses) {
      crossings.Append(s);
      plain.Insert(s, -1);
    }
  }
  EXPECT_EQ(grown.GetCount(), plain.GetCount());
}

TEST_F(PlanSegments, ChainsRunEndToBeginAndBranchesComeFirst) {
  // One open path, shuffled and some segments reversed, comes out as one chain.
  std::vector<ZR_Segment2D> path;
  // A zigzag through (0, 0), (1, 1), (2, 0) and so on up to (12, 0), in which neighbours share
  // exactly one point.
  for (int i = 0; i < 12; ++i)
    path.push_back({{double(i), double(i % 2)}, {double(i + 1), double((i + 1) % 2)}});
  std::vector<ZR_Segment2D> shuffled = path;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  ZR_List<ZR_Segment2D> list;
  for (std::size_t i = 0; i < shuffled.size(); ++i) {
    ZR_Segment2D s = shuffled[i];
    // Turning round the segments at 0, 3, 6 and 9 forces the chaining to swap ends as well as to
    // reorder.
    if (i % 3 == 0)
      std::swap(s.begin, s.end);
    list.Insert(s, -1);
  }
  ChainSegments(list);
  ASSERT_EQ(list.GetCount(), 12);
  for (int32_t i = 1; i < list.GetCount(); ++i)
    EXPECT_LT(std::hypot(list[i - 1].end.x - list[i].begin.x, list[i - 1].end.y - list[i].begin.y), 5e-5) << i;

  // A chain grown at both ends from a middle segment; a branch point's segments go to the front.
  ZR_List<ZR_Segment2D> grow;
  // From (2, 0)-(3, 0) the second segment extends the end and must be reversed for it; the last
  // two extend the beginning, one after the other.
  for (ZR_Segment2D s : {ZR_Segment2D{{2, 0}, {3, 0}}, ZR_Segment2D{{4, 0}, {3, 0}}, ZR_Segment2D{{1, 0}, {2, 0}},
                         ZR_Segment2D{{0, 0}, {1, 0}}})
    grow.Insert(s, -1);
  ChainSegments(grow);
  EXPECT_EQ(Points(grow), (Points_{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(grow[0].begin.x, 0);

  // The isolated segment stands first on purpose: were the order left alone, star[0].end.x would
  // be 6.
  ZR_List<ZR_Segment2D> star;
  for (ZR_Segment2D s : {ZR_Segment2D{{5, 5}, {6, 6}}, ZR_Segment2D{{0, 0}, {1, 0}}, ZR_Segment2D{{0, 0}, {0, 1}},
                         ZR_Segment2D{{-1, 0}, {0, 0}}})
    star.Insert(s, -1);
  ChainSegments(star);
  EXPECT_EQ(star[0].end.x, 1);  // three segments meet at the origin: the first of them leads
}

TEST_F(PlanSegments, TheArcResolutionIsAProjectSetting) {
  HostCore::SetArcChords(9);
  std::string saved = HostCore::SaveProject();
  // A different count after saving shows that the 9 read below comes from the loaded project.
  HostCore::SetArcChords(12);
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  API_ArcResolution resolution{};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GMWA"), &resolution, nullptr), NoError);
  EXPECT_EQ(resolution.chordsPerArc, 9);
  std::string none = saved;
  // The replaced text is 11 characters long. A count of zero must make loading fail with an error
  // that names the setting.
  none.replace(none.find("\"chords\": 9"), 11, "\"chords\": 0");
  EXPECT_FALSE(HostCore::LoadProject(none, error));
  EXPECT_NE(error.find("arcResolution.chords"), std::string::npos) << error;
}

}  // namespace
