// The clipping facade: each named operation is the one it names at both levels, contour sets come out
// as the sweep's chains, contours read in place honour their counts, and the converters to and from
// the common polygon keep what a polygon covers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/geometry/clipping/ZR_Clip.h"
#include "tests/common/geometry/PolygonTestSupport.h"

namespace {

using polygon_test::MakePolygon;
using polygon_test::Rect;
using polygon_test::ResultArea;

ZR_ClipPolygon Contours(const std::vector<std::vector<API_Coord>>& rings) {
  ZR_ClipPolygon polygon;
  for (const std::vector<API_Coord>& ring : rings)
    polygon.push_back({ring, false});
  return polygon;
}

// Positive for a counter-clockwise contour.
double SignedArea(const ZR_ClipContour& contour) {
  double twice = 0.0;
  const std::vector<API_Coord>& p = contour.points;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const API_Coord& a = p[i];
    const API_Coord& b = p[(i + 1) % p.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2.0;
}

double CoveredArea(const ZR_ClipPolygon& polygon) {
  double area = 0.0;
  for (const ZR_ClipContour& contour : polygon)
    area += SignedArea(contour);
  return area;
}

std::string Describe(const ZR_ClipPolygon& polygon) {
  std::string text;
  for (const ZR_ClipContour& contour : polygon) {
    text += contour.hole ? "h[" : "[";
    for (std::size_t i = 0; i < contour.points.size(); ++i) {
      char point[64];
      std::snprintf(point, sizeof point, "%s(%g,%g)", i > 0 ? " " : "", contour.points[i].x, contour.points[i].y);
      text += point;
    }
    text += "]";
  }
  return text;
}

// A 4 x 4 square and a 2 x 6 bar through its right half: the four operations cover four different
// areas, and the difference differs with the order of its operands.
const std::vector<API_Coord> kSquare = Rect(0, 0, 4, 4);
const std::vector<API_Coord> kBar = Rect(2, -1, 4, 5);

struct Named {
  const char* name;
  int32_t code;
  std::function<ZR_ClipPolygon(const ZR_ClipPolygon&, const ZR_ClipPolygon&)> contours;
  std::function<void(const ZR_HPoly&, const ZR_HPoly&, ZR_List<ZR_HPoly>&)> polygons;
  double area;  // of square (op) bar
};

const std::vector<Named>& NamedOperations() {
  static const std::vector<Named> named = {
      {"Union", ZR_ClipUnion, [](auto& a, auto& b) { return ZR_Clip::Union(a, b); },
       [](auto& a, auto& b, auto& r) { ZR_Clip::Union(a, b, r); }, 20.0},
      {"Intersect", ZR_ClipIntersection, [](auto& a, auto& b) { return ZR_Clip::Intersect(a, b); },
       [](auto& a, auto& b, auto& r) { ZR_Clip::Intersect(a, b, r); }, 8.0},
      {"Difference", ZR_ClipDifference, [](auto& a, auto& b) { return ZR_Clip::Difference(a, b); },
       [](auto& a, auto& b, auto& r) { ZR_Clip::Difference(a, b, r); }, 8.0},
      {"Xor", ZR_ClipExclusiveOr, [](auto& a, auto& b) { return ZR_Clip::Xor(a, b); },
       [](auto& a, auto& b, auto& r) { ZR_Clip::Xor(a, b, r); }, 12.0},
  };
  return named;
}

TEST(ClipFacade, EachNameIsItsOperationOnContourSetsAndOnPolygons) {
  const ZR_ClipPolygon square = Contours({kSquare});
  const ZR_ClipPolygon bar = Contours({kBar});
  const ZR_HPoly squarePolygon = MakePolygon({kSquare});
  const ZR_HPoly barPolygon = MakePolygon({kBar});
  for (const Named& op : NamedOperations()) {
    const ZR_ClipPolygon contours = op.contours(square, bar);
    EXPECT_DOUBLE_EQ(CoveredArea(contours), op.area) << op.name;
    EXPECT_EQ(Describe(contours), Describe(ZR_Clip::Apply(op.code, square, bar))) << op.name;

    ZR_List<ZR_HPoly> polygons;
    op.polygons(squarePolygon, barPolygon, polygons);
    ZR_List<ZR_HPoly> engine;
    squarePolygon.Clip(op.code, barPolygon, engine);
    EXPECT_DOUBLE_EQ(ResultArea(polygons), op.area) << op.name;
    EXPECT_EQ(polygons.GetCount(), engine.GetCount()) << op.name;
  }
  // The first operand is the one taken from.
  EXPECT_DOUBLE_EQ(CoveredArea(ZR_Clip::Difference(bar, square)), 4.0);
  ZR_List<ZR_HPoly> reversed;
  ZR_Clip::Difference(barPolygon, squarePolygon, reversed);
  EXPECT_DOUBLE_EQ(ResultArea(reversed), 4.0);
}

TEST(ClipFacade, ContourSetsComeOutAsTheSweepsChains) {
  // A square with a hole, given clockwise with a needless vertex: re-traced, the outer contour
  // counter-clockwise and the hole clockwise and flagged.
  const ZR_ClipPolygon framed = Contours({{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}});
  EXPECT_EQ(Describe(ZR_Clip::Union(framed, {})), "h[(3,1) (1,1) (1,3) (3,3)][(4,4) (0,4) (0,0) (4,0)]");
  // Input hole flags are not read: a contour is a hole by the even-odd rule alone.
  ZR_ClipPolygon flagged = Contours({kSquare});
  flagged[0].hole = true;
  EXPECT_EQ(Describe(ZR_Clip::Union(flagged, {})), "[(4,4) (0,4) (0,0) (4,0)]");
  // Squares meeting at a corner stay two contours; the newest comes first.
  EXPECT_EQ(Describe(ZR_Clip::Union(Contours({Rect(0, 0, 2, 2)}), Contours({Rect(2, 2, 4, 4)}))),
            "[(4,4) (2,4) (2,2) (4,2)][(2,2) (0,2) (0,0) (2,0)]");
  // Nothing to give: empty operands where the operation needs them, an unknown code.
  EXPECT_TRUE(ZR_Clip::Intersect(Contours({kSquare}), {}).empty());
  EXPECT_TRUE(ZR_Clip::Difference({}, Contours({kSquare})).empty());
  EXPECT_TRUE(ZR_Clip::Apply(4, Contours({kSquare}), Contours({kBar})).empty());
  EXPECT_TRUE(ZR_Clip::Apply(-1, Contours({kSquare}), Contours({kBar})).empty());
}

class Collect : public ZR_Clip::ContourSink {
public:
  void Contour(const API_Coord* points, int32_t count, bool hole) override {
    result.push_back({std::vector<API_Coord>(points, points + count), hole});
  }
  ZR_ClipPolygon result;
};

TEST(ClipFacade, ContoursReadInPlaceTakeTheirCountOfPoints) {
  const std::vector<API_Coord> points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {99, 99}};
  // Three of the points make a triangle; the fifth, past the count, is never read. Contours without
  // points take no part.
  const ZR_Clip::ContourView subject[] = {{points.data(), 3}, {nullptr, 0}, {points.data(), -2}};
  const ZR_Clip::ContourView clip[] = {{points.data(), 4}};
  Collect collect;
  ZR_Clip::Apply(ZR_ClipIntersection, subject, clip, collect);
  EXPECT_EQ(Describe(collect.result), "[(4,4) (0,0) (4,0)]");

  // The sink sees each contour as it comes; what it raises leaves the call.
  struct Raise : ZR_Clip::ContourSink {
    void Contour(const API_Coord*, int32_t, bool) override { throw 7; }
  } raise;
  EXPECT_THROW(ZR_Clip::Apply(ZR_ClipUnion, clip, {}, raise), int);
}

TEST(ClipFacade, ConvertersKeepWhatThePolygonCovers) {
  const ZR_HPoly framed = MakePolygon({kSquare, Rect(1, 1, 3, 3)});
  const ZR_ClipPolygon contours = ZR_Clip::ToClipPolygon(framed);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_FALSE(contours[0].hole);
  EXPECT_TRUE(contours[1].hole);
  EXPECT_EQ(Describe(contours), "[(0,0) (4,0) (4,4) (0,4)]h[(1,1) (3,1) (3,3) (1,3)]");
  EXPECT_DOUBLE_EQ(CoveredArea(ZR_Clip::Union(contours, {})), 12.0);

  ZR_HPoly back;
  ZR_Clip::FromClipPolygon(contours, back);
  ASSERT_EQ(back.GetCount(), 2);
  for (int32_t c = 0; c < 2; ++c) {
    ASSERT_EQ(back[c].GetNodeCount(), framed[c].GetNodeCount());
    EXPECT_EQ(back[c].GetEdgeCount(), back[c].GetNodeCount());  // closed, straight
    EXPECT_EQ(back[c].clockwise, framed[c].clockwise);
    for (int32_t i = 0; i < back[c].GetNodeCount(); ++i) {
      EXPECT_EQ(back[c].nodes[i].x, framed[c].nodes[i].x);
      EXPECT_EQ(back[c].nodes[i].y, framed[c].nodes[i].y);
    }
  }
  ZR_List<ZR_HPoly> covered;
  ZR_Clip::Union(back, ZR_HPoly(), covered);
  EXPECT_DOUBLE_EQ(ResultArea(covered), 12.0);

  // Nothing becomes the empty polygon: one empty contour, as a new ZR_HPoly holds.
  ZR_Clip::FromClipPolygon({}, back);
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_EQ(back[0].GetNodeCount(), 0);
  EXPECT_TRUE(ZR_Clip::ToClipPolygon(back)[0].points.empty());
}

}  // namespace
