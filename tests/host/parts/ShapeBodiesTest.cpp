// The free-form objects as the stand-in measures and draws them: each body's volume against the area of
// its base (shoelace) times its height (a third of it for a body to an apex), its box placed by the
// object, and its section in the plan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/api/APIGuid.h"
#include "host/api/APIParameters.h"
#include "host/core/InProcessHost.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/gsroot/MemoryManager.h"
#include "host/parts/PartTable.h"
#include "host/parts/freeform/ShapeBodies.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class ShapeBodies : public ::testing::Test {
protected:
  // An ASSERT returns from SetUp at once, so the null check has to come before the variable is
  // made into a std::string, which must not be built from null.
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    const char* source = std::getenv("SELVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(std::string(source) + "/resources/freeform/library", error)) << error;
  }

  // One change to a part's parameter, found by its exact name. When text is set it is used and
  // values is ignored, so text cases leave values empty.
  struct Edit {
    const char* name;
    std::vector<double> values;  // one for a plain number, the cells of an array
    const char* text = nullptr;
  };

  // An object of the part with its default parameters changed by the edits.
  static API_Element Place(const char* part, double ratio, const std::vector<Edit>& edits, API_Coord pos = {0, 0},
                           double angle = 0.0, double level = 0.0) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    e.object.libInd = HostCore::FindLibraryPart(part);
    e.object.pos = pos;
    e.object.angle = angle;
    e.object.level = level;
    // One ratio serves both directions. For the regular shapes it acts as the diameter of the
    // circle through the corners: 2.0 gives a radius of 1, and 1.0 gives the cone its 0.5.
    e.object.xRatio = e.object.yRatio = ratio;
    API_ElementMemo memo{};
    double a = 0, b = 0;
    int32_t count = 0;
    // Fills the memo with the part's default parameters. The edits then change that block in
    // place, HostElementCreate reads it, and HostElementMemoFree releases it only after that.
    EXPECT_EQ(HostLibPartGetParams(e.object.libInd, &a, &b, &count, &memo.params), NoError);
    API_AddParType* records = API_AddParRecords(memo.params);
    for (const Edit& edit : edits)
      for (int32_t i = 0; i < API_AddParCount(memo.params); ++i) {
        API_AddParType& p = records[i];
        if (std::strcmp(p.name, edit.name) != 0)
          continue;
        if (edit.text != nullptr) {
          GS::UniString text(edit.text);
          // The length plus one takes the closing zero along: "CUSTOM" copies 7 units, 14 bytes.
          std::memcpy(p.value.uStr, text.ToUStr(), (text.GetLength() + 1) * sizeof(char16_t));
        } else if (API_AddParIsArray(p)) {
          // Writes over the front of the array the defaults already hold, and neither dim1 nor
          // dim2 is changed. The outline cases therefore set enne_base too, the number of rows of
          // four cells: 40 cells go with 10.
          std::memcpy(*p.value.array, edit.values.data(), edit.values.size() * sizeof(double));
        } else {
          p.value.real = edit.values[0];
        }
      }
    EXPECT_EQ(HostElementCreate(&e, &memo), NoError);
    HostElementMemoFree(&memo);
    return e;
  }

  // Both lookups are dereferenced, so the element must already have been created by Place in the
  // current session.
  static const HostCore::StoredElement& Stored(const API_Element& e) {
    HostCore::ElementDatabase& db = HostCore::ElementDatabase::Instance();
    return *db.Find(*db.FindGuid(e.header.guid));
  }
  // Area of a regular polygon as equal triangles from its centre, each radius² · sin(2π / sides) /
  // 2. A square of radius 1 gives 4 · 1 · 1 / 2 = 2.
  static double RegularArea(int sides, double radius) { return sides * radius * radius * std::sin(2 * kPi / sides) / 2; }
};

TEST_F(ShapeBodies, EachBodysVolumeIsItsBaseTimesItsHeight) {
  // A 4 x 4 square with a 1 x 1 hole, each contour closing on itself and ending with -1.
  const std::vector<double> holed = {0, 0, 0, 0, 4, 0, 0, 0, 4, 4, 0, 0, 0, 4, 0, 0, 0, 0, -1, 0,
                                     1, 1, 0, 0, 2, 1, 0, 0, 2, 2, 0, 0, 1, 2, 0, 0, 1, 1, -1, 0};
  struct Case {
    const char* name;
    const char* part;
    double ratio;
    std::vector<Edit> edits;
    double volume;
  };
  // The expected volumes come from plain geometry and not from the code under test. The square
  // prism is 2 · 3 = 6. The square pyramid of height 3 is 2 · 3 / 3, so its area stands alone. The
  // custom pyramid has a triangle of 3 · 2 / 2 = 3 as base, and 3 · 3 / 3 = 3. The extrusion is
  // (16 - 1) · 2 = 30, which comes out only if the hole is subtracted.
  const Case cases[] = {
      {"square prism", "Qvale_PRISM", 2.0, {{"lati", {4}}, {"zzyzx", {3}}}, RegularArea(4, 1) * 3},
      {"hexagonal cylinder", "Qvale_CYLIND", 2.0, {{"lati", {6}}, {"zzyzx", {1.5}}}, RegularArea(6, 1) * 1.5},
      {"square pyramid", "Qvale_PYRAMID", 2.0, {{"lati", {4}}, {"zzyzx", {3}}}, RegularArea(4, 1)},
      {"cone of 24 sides", "Qvale_CONE", 1.0, {{"lati", {24}}, {"zzyzx", {2}}}, RegularArea(24, 0.5) * 2 / 3},
      {"custom pyramid", "Qvale_PYRAMID", 1.0,
       {{"profilo", {}, "CUSTOM"}, {"enne_base", {3}}, {"perimetro_base", {0, 0, 0, 0, 3, 0, 0, 0, 0, 2, 0, 0}},
        {"zzyzx", {3}}}, 3.0},
      {"extrusion with a hole", "Qvale_EXTRUSION", 1.0,
       {{"enne_base", {10}}, {"perimetro_base", holed}, {"zzyzx", {2}}}, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const API_Element e = Place(c.part, c.ratio, c.edits);
    double volume = 0;
    ASSERT_TRUE(HostCore::ShapeElementVolume(Stored(e), volume));
    EXPECT_NEAR(volume, c.volume, 1e-9);
  }
}

TEST_F(ShapeBodies, AnArcEdgeIsLaidDownAtTheHostsArcResolution) {
  // A 4 x 3 rectangle whose right edge bulges through (4.621.., 1.5): a quarter turn of radius 3/√2.
  const double r = 3 / std::sqrt(2.0);
  // The 2 in the third cell marks the row as the point the arc passes through, not a corner. The
  // outline does not repeat its first point, so the closing edge from (0, 3) to (0, 0) is implied.
  const std::vector<double> outline = {0, 0, 0, 0, 4, 0, 0, 0, 4 - r * std::cos(kPi / 4) + r, 1.5, 2, 0, 4, 3, 0, 0,
                                       0, 3, 0, 0};
  const API_Element e = Place("Qvale_EXTRUSION", 1.0, {{"enne_base", {5}}, {"perimetro_base", outline}, {"zzyzx", {2.5}}});
  // Twelve chords of the quarter turn: the sector's chords less the triangle to the chord.
  const double segment = 12 * r * r * std::sin(kPi / 24) / 2 - r * r / 2;
  double volume = 0;
  ASSERT_TRUE(HostCore::ShapeElementVolume(Stored(e), volume));
  EXPECT_NEAR(volume, (12 + segment) * 2.5, 1e-9);
}

TEST_F(ShapeBodies, TheBoxIsPlacedByTheObject) {
  // A square prism of circumradius 1 turned by a quarter turn at (5, 6), 1.5 up.
  const API_Element e = Place("Qvale_PRISM", 2.0, {{"lati", {4}}, {"zzyzx", {3}}}, {5, 6}, kPi / 2, 1.5);
  API_Box3D box{};
  ASSERT_TRUE(HostCore::ShapeElementBox(Stored(e), box));
  // The square's corners lie at ±0.7071 in x and y. A quarter turn maps it onto itself, so only
  // the position moves the box: x from 4.2929 to 5.7071, and z from the level 1.5 to 1.5 + 3.
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(box.xMin, 5 - h, 1e-9);
  EXPECT_NEAR(box.xMax, 5 + h, 1e-9);
  EXPECT_NEAR(box.yMin, 6 - h, 1e-9);
  EXPECT_NEAR(box.zMin, 1.5, 1e-9);
  EXPECT_NEAR(box.zMax, 4.5, 1e-9);
  // A pyramid's box reaches its apex; a 3D polyline's holds its vertices.
  const API_Element pyramid = Place("Qvale_PYRAMID", 2.0, {{"lati", {4}}, {"zzyzx", {3}}});
  ASSERT_TRUE(HostCore::ShapeElementBox(Stored(pyramid), box));
  EXPECT_NEAR(box.zMax, 3.0, 1e-9);
  // Here the fourth cell of a row is the height, so the vertices are (0, 0, 1) and (2, 3, 4), and
  // the box starts at z = 1 and not at the object's level 0.
  const API_Element polyline = Place("VN_3D_POLYLINE", 1.0,
                                     {{"enne_base", {2}}, {"perimetro_base", {0, 0, 0, 1, 2, 3, 0, 4}}});
  ASSERT_TRUE(HostCore::ShapeElementBox(Stored(polyline), box));
  EXPECT_NEAR(box.zMin, 1.0, 1e-9);
  EXPECT_NEAR(box.xMax, 2.0, 1e-9);
  EXPECT_NEAR(box.zMax, 4.0, 1e-9);
}

TEST_F(ShapeBodies, ThePlanShowsTheSectionAtMidHeight) {
  const API_Element prism = Place("Qvale_PRISM", 2.0, {{"lati", {4}}, {"zzyzx", {3}}});
  const API_Element pyramid = Place("Qvale_PYRAMID", 2.0, {{"lati", {4}}, {"zzyzx", {3}}}, {10, 0});
  const std::string svg = HostCore::DrawPlanSvg();
  // Returns the text from the element's guid up to the next closing tag. A guid that is absent
  // gives an empty string, so the expectation fails instead of substr throwing.
  auto group = [&svg](const API_Element& e) {
    const std::size_t at = svg.find(APIGuidToGSGuid(e.header.guid).ToString());
    return at == std::string::npos ? std::string() : svg.substr(at, svg.find("</g>", at) - at);
  };
  const double h = std::sqrt(0.5);
  char corner[64];
  // Compared as text, so the format has to print numbers just as the plan does. The prism has the
  // same section at every height, so its corner stays at the full 0.7071.
  std::snprintf(corner, sizeof corner, "M%.10g,%.10g", -h, h);  // the first vertex, y flipped
  EXPECT_NE(group(prism).find(std::string("class=\"freeform-section\" d=\"") + corner), std::string::npos)
      << group(prism);
  // At half its height the pyramid's section is half as wide: the corner is 0.35355 from the
  // centre at x = 10.
  std::snprintf(corner, sizeof corner, "M%.10g,%.10g", 10 - h / 2, h / 2);  // halfway to the apex
  EXPECT_NE(group(pyramid).find(std::string("d=\"") + corner), std::string::npos) << group(pyramid);
}

TEST_F(ShapeBodies, TheOtherTypesShowTheirLinesEllipseTextAndTrace) {
  struct Case {
    const char* name;
    const char* part;
    std::vector<Edit> edits;
    const char* drawn;  // a fragment of the object's group
  };
  // The polyline's second vertex (2, 1) with height 3 is drawn as 2,-1: y is flipped, the height
  // is left out, and the ratio of 2 does not scale the cells. In the sphere's fragment the space
  // after "2,0" keeps a longer number such as 0.5 from matching.
  const Case cases[] = {
      {"a 3D polyline of two vertices", "VN_3D_POLYLINE",
       {{"enne_base", {2}}, {"perimetro_base", {0, 0, 0, 0, 2, 1, 0, 3}}}, "class=\"freeform-line\" d=\"M0,0 L2,-1\""},
      {"a sphere", "Qvale_SPHERE", {}, "class=\"freeform-sphere\" d=\"M2,0 "},
      {"a 3D text", "Qvale_3D_TEXT", {{"F", {}, "Hello"}}, ">Hello</text>"},
      {"a cut plane", "VN_CUTPLANE", {}, "class=\"freeform-cut-plane\" d=\"M-1,0 L1,0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case repeats the order of SetUp, library included, before it places its object.
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/freeform/library",
                                           error));
    const API_Element e = Place(c.part, 2.0, c.edits);
    const std::string svg = HostCore::DrawPlanSvg();
    const std::size_t at = svg.find(APIGuidToGSGuid(e.header.guid).ToString());
    ASSERT_NE(at, std::string::npos);
    const std::string group = svg.substr(at, svg.find("</g>", at) - at);
    EXPECT_NE(group.find(c.drawn), std::string::npos) << group;
  }
}

}  // namespace
