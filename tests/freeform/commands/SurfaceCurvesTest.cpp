// The surfaces made from selected 3D polylines: the translational surface's two curves made to start at
// their common corner, the Coons surface's four curves chained into a loop whatever their order and
// direction, and what is refused.
#include <array>
#include <vector>

#include "common/addon/ToolboxPalette.h"
#include "freeform/commands/ShapesFromSelection.h"
#include "freeform/placement/ShapePlacement.h"
#include "tests/freeform/FreeFormSession.h"

// The palette's menu texts are the add-on's own; no palette opens here.
void ToolboxPalette::UpdateMenuTexts() {}

namespace {

// Places 3D polylines as objects, hands their headers to the surface creators in a chosen order,
// and reads back the global polyline records the creators fill. The records show how each curve
// was ordered and turned, which the answer code alone cannot tell. The curves run along the sides
// of a unit square, so every expected end is a corner with coordinates 0 or 1. The order of the
// list matters, because its first curve is the one the others are arranged around.
struct Point {
  double x, y, z;
};

class SurfaceCurves : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
  }

  // A placed 3D polyline through the points.
  API_Elem_Head Curve(std::vector<Point> points) {
    const API_Element e = PlaceShape(kShapePolyline3D, [&points](ZR_ParamAccessor& params) {
      // The point count goes into its own parameter, and each point takes one row counted from 0,
      // with x, y and z in columns 0, 1 and 3; column 2 is left as it is.
      params.SetDouble("enne_base", static_cast<double>(points.size()));
      for (std::size_t i = 0; i < points.size(); ++i) {
        params.SetArrayDouble("perimetro_base", static_cast<int32_t>(i), 0, points[i].x);
        params.SetArrayDouble("perimetro_base", static_cast<int32_t>(i), 1, points[i].y);
        params.SetArrayDouble("perimetro_base", static_cast<int32_t>(i), 3, points[i].z);
      }
    });
    return e.header;
  }
  static ZR_List<API_Elem_Head> List(std::initializer_list<API_Elem_Head> heads) {
    ZR_List<API_Elem_Head> list;
    for (const API_Elem_Head& head : heads)
      list.Insert(head, list.GetCount());
    return list;
  }
  static std::array<double, 4> Ends(int32_t record) {
    const ShapePolyline& line = ShapePolylines[record];
    // The start and end of a record's curve, without z because the square lies at height 0; the
    // record must hold at least one vertex.
    return {line.vertices[0].x, line.vertices[0].y, line.vertices[line.count - 1].x, line.vertices[line.count - 1].y};
  }
};

// The square's corners and the curves along its sides.
constexpr Point a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};

TEST_F(SurfaceCurves, TheCoonsCurvesAreChainedIntoALoop) {
  struct Case {
    const char* name;
    // The first curve is a to b in each case and is not listed here; only the other three change
    // place or direction.
    std::array<std::array<Point, 2>, 3> others;  // list entries 2..4
  };
  const Case cases[] = {
      {"in order", {{{b, c}, {c, d}, {d, a}}}},
      {"the second reversed", {{{c, b}, {c, d}, {d, a}}}},
      {"the next one third", {{{c, d}, {b, c}, {d, a}}}},
      {"the next one third, reversed", {{{c, d}, {c, b}, {d, a}}}},
      {"the next one last", {{{d, a}, {c, d}, {b, c}}}},
      {"the next one last, reversed", {{{a, d}, {d, c}, {c, b}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ZR_List<API_Elem_Head> list = List({Curve({a, b}), Curve({k.others[0][0], k.others[0][1]}),
                                        Curve({k.others[1][0], k.others[1][1]}),
                                        Curve({k.others[2][0], k.others[2][1]})});
    ASSERT_EQ(CreateCoonsSurfaceFromPolylines(list, false), 0);
    // Opposite curves run the same way: a to b, a to d, d to c, b to c.
    EXPECT_EQ(Ends(0), (std::array<double, 4>{0, 0, 1, 0}));
    // In the first case this curve was drawn from d to a and stood last in the list, so it has
    // been both moved and turned round. The inner parentheses keep the macro from splitting the
    // braces at their commas.
    EXPECT_EQ(Ends(1), (std::array<double, 4>{0, 0, 0, 1}));
    EXPECT_EQ(Ends(2), (std::array<double, 4>{0, 1, 1, 1}));
    EXPECT_EQ(Ends(3), (std::array<double, 4>{1, 0, 1, 1}));
  }
}

TEST_F(SurfaceCurves, TheCoonsCurvesRefused) {
  // Lies 0.011 beyond b along x, so the first curve misses the start of the second by just that
  // much.
  constexpr Point gap{1.011, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::vector<Point>> curves;
    int16_t message;
  };
  const Case cases[] = {
      {"two ends 0.011 apart", {{a, gap}, {b, c}, {c, d}, {d, a}}, kMessageNoClosedLoop},
      {"a closed curve", {{a, b, c, a}, {b, c}, {c, d}, {d, a}}, kMessageOpenPolylinesOnly},
      {"opposite curves of other corner counts", {{a, Point{0.5, 0.2, 0}, b}, {b, c}, {c, d}, {d, a}},
       kMessageCreateFailed},
      {"three curves", {{a, b}, {b, c}, {c, a}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ZR_List<API_Elem_Head> list;
    for (const auto& points : k.curves)
      list.Insert(Curve(points), list.GetCount());
    // Three curves answer 0, the same as a surface made from four, so 0 alone does not prove that
    // one was made.
    EXPECT_EQ(CreateCoonsSurfaceFromPolylines(list, false), k.message);
  }
}

TEST_F(SurfaceCurves, TheTranslationalCurvesStartAtTheirCommonCorner) {
  struct Case {
    const char* name;
    // The first curve is a to b in each case. With c to b as the second, the only common corner is
    // b, so both curves have to be turned; with b to c only the first has to be.
    std::vector<Point> second;
    int16_t message;
  };
  const Case cases[] = {
      {"both from a", {a, d}, 0},
      {"the second ends at a", {d, a}, 0},
      {"the second starts at b", {b, c}, 0},
      {"the second ends at b", {c, b}, 0},
      {"0.01 apart", {Point{0, 0.01, 0}, d}, 0},
      {"0.02 apart", {Point{0, 0.02, 0}, d}, kMessageNoCommonEnd},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ZR_List<API_Elem_Head> list = List({Curve({a, b}), Curve(k.second)});
    ASSERT_EQ(CreateTransSurfaceFromPolylines(list, false), k.message);
    // After a refusal there are no matching starts to compare.
    if (k.message != 0)
      continue;
    const std::array<double, 4> first = Ends(0), second = Ends(1);
    // Starts may differ by as much as the accepted gap of 0.01, as in the case where the second
    // begins at y 0.01; the extra 0.0001 leaves room for rounding.
    EXPECT_NEAR(first[0], second[0], 0.0101);
    EXPECT_NEAR(first[1], second[1], 0.0101);
  }
}

}  // namespace
