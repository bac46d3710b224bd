// The cut-and-fill calculation of a terrain under plateau operations, and the palette command Calculate.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/core/script/Refusals.h"
#include "common/elements/ZR_Elements.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/ElementTag.h"
#include "terrain/tools/CutFillCalculation.h"
#include "tests/terrain/tools/TerrainOnSite.h"

namespace {

// A quarter turn in radians. With vertical slopes an operation removes or adds a plain prism, so
// the expected volumes are footprint area times depth.
constexpr double kRight = 1.5707963267948966;

// One calculated volume copied into strings, so that comparing two rows compares the text of the
// identifiers.
struct Row {
  double cut, fill;
  std::string object, terrain;
};

// Fixture that builds a flat terrain, links operators to it and reads back the volumes as rows.
// The sizes are whole metres, so the expected numbers can be checked by hand.
class CutFillCalculation : public TerrainOnSite {
protected:
  // A tagged terrain flat at 10 over 20 x 20, its skirt reaching down to 5.
  static API_Element FlatTerrain(const char* idText = "SITE") {
    return Made([&] {
      ZR_List<API_Coord3D> corners;
      // The outline repeats its first corner at the end to close the ring.
      for (API_Coord3D c : {API_Coord3D{0, 0, 10}, API_Coord3D{0, 20, 10}, API_Coord3D{20, 20, 10},
                            API_Coord3D{20, 0, 10}, API_Coord3D{0, 0, 10}})
        corners.Insert(c, -1);
      // Left empty: with no level lines inside the outline, the surface stays flat at the height
      // of the corners.
      ZR_List<TerrainLevelLine> lines;
      API_Element mesh{};
      mesh.header.typeID = APIElem::Mesh;
      EXPECT_EQ(HostElementGetDefaults(&mesh, nullptr), NoError);
      API_ElementMemo memo{};
      EXPECT_TRUE(BuildTerrainMemo(corners, lines, mesh, memo));
      // Five below the ground at 10, so a plateau at level 8 cuts inside the terrain body and its
      // full depth counts.
      mesh.mesh.skirtLevel = -5.0;
      std::strncpy(mesh.mesh.idText, idText, sizeof mesh.mesh.idText - 1);
      EXPECT_EQ(HostElementCreate(&mesh, &memo), NoError);
      HostElementMemoFree(&memo);
      // The tag goes on after creation, because it is written to the element that the header
      // identifies.
      EXPECT_TRUE(WriteTerrainTag(mesh.header));
      return mesh;
    });
  }

  // One plateau object of the role over the rectangle at the level, tagged kind 7.
  static API_Element PlateauObject(const char* role, double x0, double y0, double x1, double y1, double level,
                                   const char* idText) {
    API_Element e = PlaceTerrainObject("GD3_PLATEAU", [&](ZR_ParamAccessor& p) {
      p.SetString("operatore", role);
      p.SetDouble("livello", level);
      // Both angles are vertical, so the body stands exactly over the rectangle and no embankment
      // adds volume outside it.
      p.SetDouble("slope_angle_cut", kRight);
      p.SetDouble("slope_angle_fill", kRight);
      // Four rows for the four corners, the first not repeated. Columns 0 and 1 take x and y; the
      // other two are not written here.
      p.ResizeArray("perimetro_base", 4, 4, true);
      const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      for (int32_t r = 0; r < 4; ++r) {
        p.SetArrayDouble("perimetro_base", r, 0, corners[r][0]);
        p.SetArrayDouble("perimetro_base", r, 1, corners[r][1]);
      }
    });
    API_Element mask{};
    std::strncpy(e.object.idText, idText, sizeof e.object.idText - 1);
    // In a change mask, set bytes mark the fields to take over. The rest of the mask stays zero,
    // so this change touches nothing but the id.
    std::memset(&mask.object.idText, 0xFF, sizeof mask.object.idText);
    EXPECT_EQ(HostElementChange(&e, &mask, nullptr, 0, true), NoError);
    ElementTag tag;
    EXPECT_TRUE(tag.Write(7, e.header));
    return e;
  }

  // The two operators of one plateau, which share rectangle, level and id and differ in their
  // role.
  struct Plateau {
    API_Element cut, fill;
  };

  // A plateau's cut and fill objects linked to the terrain in one step, cut first, as the tool makes them;
  // `alsoLink` is linked after them in the same step.
  static Plateau MakePlateau(const API_Element& terrain, double x0, double y0, double x1, double y1, double level,
                             const char* idText, const API_Element* alsoLink = nullptr, bool withFill = true) {
    return Made([&] {
      // Members in a braced list are initialised from left to right, so the cut object is placed
      // before the fill object.
      Plateau p{PlateauObject("cut", x0, y0, x1, y1, level, idText), PlateauObject("fill", x0, y0, x1, y1, level, idText)};
      EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &p.cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
      // Without `withFill` the fill object still exists and is still returned; it just has no link
      // to the terrain.
      if (withFill) {
        EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &p.fill.header.guid, HostOps::FourCC("SADD"), 1), NoError);
      }
      if (alsoLink != nullptr) {
        EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &alsoLink->header.guid, HostOps::FourCC("SSUB"), 1), NoError);
      }
      return p;
    });
  }

  // A slab 2 x 2 x 1 standing in the ground at (16..18, 16..18), top at 10.
  static API_Element Slab() {
    return Made([] {
      API_Element slab{};
      slab.header.typeID = APIElem::Slab;
      EXPECT_EQ(HostElementGetDefaults(&slab, nullptr), NoError);
      slab.slab.level = 10.0;
      slab.slab.thickness = 1.0;
      // Polygon coordinates count from 1, so entry 0 is a filler. The four corners follow and the
      // first is repeated to close the contour.
      std::vector<API_Coord> coords{{0, 0}, {16, 16}, {18, 16}, {18, 18}, {16, 18}, {16, 16}};
      // Entry 0 is a filler here too; 5 is the index of the last point of the single contour.
      std::vector<int32_t> ends{0, 5};
      API_ElementMemo memo{};
      // The memo needs host handles sized in bytes. They belong to this function until
      // HostElementMemoFree releases them after the slab is created.
      memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(static_cast<GSSize>(coords.size() * sizeof(API_Coord)), 0, 0));
      std::memcpy(*memo.coords, coords.data(), coords.size() * sizeof(API_Coord));
      memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(static_cast<GSSize>(ends.size() * sizeof(int32_t)), 0, 0));
      std::memcpy(*memo.pends, ends.data(), ends.size() * sizeof(int32_t));
      EXPECT_EQ(HostElementCreate(&slab, &memo), NoError);
      HostElementMemoFree(&memo);
      return slab;
    });
  }

  // Copies the volumes in the order the calculation gave them, which the tests rely on. On the way
  // it checks that `further` is fill minus cut, for example 0 - 40 = -40.
  static std::vector<Row> Rows(const CalculationCls& calculation) {
    std::vector<Row> rows;
    for (int32_t i = 0; i < calculation.volumes.GetCount(); ++i) {
      const CalculationVolume& v = calculation.volumes[i];
      EXPECT_NEAR(v.further, v.second - v.first, 1e-9);
      rows.push_back({v.first, v.second, v.identifier1, v.identifier2});
    }
    return rows;
  }

  // Runs a fresh calculation, so no volumes carry over from an earlier call. `rows` is replaced
  // even when the status is not 0, so callers check the status first.
  int32_t Calculate(const API_Element& terrain, std::vector<Row>& rows) {
    CalculationCls calculation;
    const int32_t status = calculation.Calculate(Now(terrain));
    rows = Rows(calculation);
    return status;
  }
};

// Compares the rows in order. A wrong count ends this function before the loop could index past
// the shorter list, but the calling test carries on.
void ExpectRows(const std::vector<Row>& rows, const std::vector<Row>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i].cut, expected[i].cut, 1e-9) << "row " << i;
    EXPECT_NEAR(rows[i].fill, expected[i].fill, 1e-9) << "row " << i;
    EXPECT_EQ(rows[i].object, expected[i].object) << "row " << i;
    EXPECT_EQ(rows[i].terrain, expected[i].terrain) << "row " << i;
  }
}

// The rectangle is 4 x 5 and the plateau lies 2 below the ground, so the cut is 4 * 5 * 2 = 40.
// Nothing lies below level 8, so the fill is 0.
TEST_F(CutFillCalculation, OnePlateauGivesOneRowOfItsTwoBodies) {
  const API_Element terrain = FlatTerrain();
  MakePlateau(terrain, 8, 7, 12, 12, 8.0, "PLATEAU");
  // Taken before the calculation, to be compared with the highest mesh index after it.
  const int32_t meshes = LastIndex(APIElem::Mesh);
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  ExpectRows(rows, {{40, 0, "PLATEAU", "SITE"}});
  // The copy is gone and the terrain keeps its links.
  EXPECT_EQ(Live(APIElem::Mesh).size(), 1u);
  EXPECT_GE(LastIndex(APIElem::Mesh), meshes);
  EXPECT_EQ(Operators(terrain).size(), 2u);
}

// Follows the volumes into the contour-line object: first they must be readable from its stored
// parameters, then a refused placement must fail the whole calculation.
TEST_F(CutFillCalculation, TheVolumesReachTheTerrainsContourLinesOrTheCalculationFails) {
  const API_Element terrain = FlatTerrain();
  MakePlateau(terrain, 8, 7, 12, 12, 8.0, "PLATEAU");
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  int32_t contourObjects = 0;
  for (const API_Element& e : Live(APIElem::Object)) {
    ElementTag tag;
    // The plateau's cut and fill objects are live objects too, but they carry kind 7 and are
    // skipped here.
    if (!tag.ReadFromHead(5, e.header))
      continue;
    ++contourObjects;
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemo(&memo, e), NoError);
    ContourLineLP lp(5);
    lp.AttachMemoParams(memo, true, true);
    ZR_List<CalculationVolume> shown;
    // Passing 0 reads the stored volumes out of the object into the empty list.
    EXPECT_TRUE(lp.TransferVolumes(shown, 0));
    // Detaches the parameters before the memo is freed, so that `lp` does not keep pointing into
    // released memory.
    lp.AttachParams(nullptr, true, true);
    HostElementMemoFree(&memo);
    ASSERT_EQ(shown.GetCount(), 1);
    EXPECT_NEAR(shown[0].first, 40, 1e-9);
    EXPECT_STREQ(shown[0].identifier1, "PLATEAU");
  }
  // Without this count the test would also pass if the loop had found no contour-line object and
  // checked nothing.
  EXPECT_EQ(contourObjects, 1);

  // The contour-line object cannot be placed again: the volumes would be shown nowhere.
  HostCore::RefuseOperationAfter("HostElementCreate", APIERR_REFUSED, 1);
  EXPECT_EQ(Calculate(terrain, rows), 41);
}

// A link whose operator is gone (a damaged project) is taken off the terrain before anything is measured.
TEST_F(CutFillCalculation, ALinkToADeletedOperatorIsRemovedFirst) {
  // Two good links and one to a guid that no element has. The calculation must drop the third,
  // keep the other two and still give the 40 of the undamaged terrain.
  const API_Element terrain = FlatTerrain();
  MakePlateau(terrain, 8, 7, 12, 12, 8.0, "PLATEAU");
  const API_Guid missing{{0xDEADBEEFu, 1u, 2u, 3u}};
  ASSERT_TRUE(HostCore::AddDanglingSolidLink(terrain.header.guid, missing, HostOps::FourCC("SSUU")));
  ASSERT_EQ(Operators(terrain).size(), 3u);
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  ExpectRows(rows, {{40, 0, "PLATEAU", "SITE"}});
  const std::vector<API_Guid> left = Operators(terrain);
  EXPECT_EQ(left.size(), 2u);
  // The count of two alone would not show which link went, so the missing guid is looked for by
  // itself.
  EXPECT_EQ(std::count(left.begin(), left.end(), missing), 0);
  EXPECT_TRUE(HostCore::JournalContains("solid link removed"));
}

// Two overlapping plateaus, made in this order, so the second is the newer. The older one must
// give its full 6 * 6 * 2 = 72, as if the newer had never been made.
TEST_F(CutFillCalculation, TheNewerOperationComesFirstAndTheOlderIsMeasuredWithoutIt) {
  const API_Element terrain = FlatTerrain("A-VERY-LONG-SITE-NAME");
  MakePlateau(terrain, 2, 2, 8, 8, 8.0, "LOWER-TERRACE-NORTH");  // cuts 36 x 2
  // Fills 4 over the 2 x 2 cut by the first, 2 over the other 32.
  MakePlateau(terrain, 6, 6, 12, 12, 12.0, "UPPER");
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  // The newer plateau fills 16 over the overlap and 64 over the rest, 80 in all. Identifiers
  // longer than 15 characters come back cut to their first 15, for the object and the terrain
  // alike.
  ExpectRows(rows, {{0, 4 * 4 + 32 * 2, "UPPER", "A-VERY-LONG-SIT"}, {72, 0, "LOWER-TERRACE-N", "A-VERY-LONG-SIT"}});
}

// The slab lies in the ground clear of the plateau and is linked in the same step. Were it
// measured along with the plateau, its 2 * 2 * 1 = 4 would be added to the cut of 40.
TEST_F(CutFillCalculation, AUsersLinkInsideAnOperationIsTakenOffBeforeItIsMeasured) {
  const API_Element terrain = FlatTerrain();
  const API_Element slab = Slab();
  MakePlateau(terrain, 8, 7, 12, 12, 8.0, "PLATEAU", &slab);
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  ExpectRows(rows, {{40, 0, "PLATEAU", "SITE"}});
}

// The operation has a cut link and no fill link. It must still give a row, with the same cut as a
// complete plateau and a fill of 0.
TEST_F(CutFillCalculation, AnOperationLeftWithOneOfItsLinksIsMeasuredByThatLink) {
  const API_Element terrain = FlatTerrain();
  MakePlateau(terrain, 8, 7, 12, 12, 8.0, "CUT ONLY", nullptr, false);
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  ExpectRows(rows, {{40, 0, "CUT ONLY", "SITE"}});
}

// Having nothing to measure counts as success: status 0, no rows, and no second mesh left behind.
TEST_F(CutFillCalculation, ATerrainWithoutOperatorsGivesAnEmptyTable) {
  const API_Element terrain = FlatTerrain();
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(Live(APIElem::Mesh).size(), 1u);
}

// The refusal strikes during measuring. The calculation must report 41, yet leave a single mesh
// and both links on the terrain, just as after a successful run.
TEST_F(CutFillCalculation, TheCopyIsDeletedWhenAVolumeCannotBeRead) {
  const API_Element terrain = FlatTerrain();
  MakePlateau(terrain, 8, 7, 12, 12, 8.0, "PLATEAU");
  HostCore::RefuseOperationAfter("HostElementGetQuantities", APIERR_GENERAL, 2);
  std::vector<Row> rows;
  EXPECT_EQ(Calculate(terrain, rows), 41);
  EXPECT_EQ(Live(APIElem::Mesh).size(), 1u);
  EXPECT_EQ(Operators(terrain).size(), 2u);
}

TEST_F(CutFillCalculation, LinksSortByASignedFirstAndAnUnsignedSecondStamp) {
  // The second case separates unsigned from signed order: 0x80000001 read as signed would be
  // negative and sort first, but it must follow 0x7FFFFFFF. In the third, the pairs (1,4), (1,5),
  // (2,1), (2,9) come from indices 3, 1, 2, 0.
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, uint32_t>> stamps;  // as read
    std::vector<int> order;                            // indices of the sorted result
  } cases[] = {
      {"negative first stamps come first", {{5, 1}, {-3, 2}, {0, 3}}, {1, 2, 0}},
      {"second stamps past 2^31 come last", {{7, 0x80000001u}, {7, 2}, {7, 0x7FFFFFFFu}}, {1, 2, 0}},
      {"runs sort apart", {{2, 9}, {1, 5}, {2, 1}, {1, 4}}, {3, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    CalculationCls calculation;
    for (std::size_t i = 0; i < c.stamps.size(); ++i) {
      CalculationData d;
      d.stamp1 = c.stamps[i].first;
      d.stamp2 = c.stamps[i].second;
      // `flags` carries the position before sorting, so the result can be read as a list of
      // original indices.
      d.flags = static_cast<int32_t>(i);
      calculation.data.Insert(d, -1);
    }
    calculation.SortLinks();
    std::vector<int> order;
    for (int32_t i = 0; i < calculation.data.GetCount(); ++i)
      order.push_back(calculation.data[i].flags);
    EXPECT_EQ(order, c.order) << c.name;
  }
}

// Drives the palette command through the selection. No terrain and two terrains both give status
// 52; exactly one runs the calculation.
TEST_F(CutFillCalculation, TheCommandNeedsOneTerrainAndOpensItsStepOnlyThen) {
  const API_Element terrain = FlatTerrain();
  MakePlateau(terrain, 8, 7, 12, 12, 8.0, "PLATEAU");
  ZR_DeselectAll();
  std::size_t mark = Mark();
  manager.Calculate();
  EXPECT_EQ(TerrainLastStatus, 52);
  // The refused command must leave no empty undo step behind.
  EXPECT_EQ(LinesSince(mark, "undo open"), 0u);

  Select({terrain});
  // A new mark, so that the count below covers this run of the command alone.
  mark = Mark();
  manager.Calculate();
  EXPECT_EQ(TerrainLastStatus, 0);
  // The whole calculation sits in one undo step, so the user can take it back at once.
  EXPECT_EQ(OwnLines(mark, "undo open \"External command\""), 1u);
  EXPECT_EQ(Live(APIElem::Mesh).size(), 1u);

  const API_Element other = FlatTerrain("OTHER");
  Select({terrain, other});
  manager.Calculate();
  EXPECT_EQ(TerrainLastStatus, 52);
}

}  // namespace

namespace {

// A road 16 long and 4 wide along y = 10 from x 2 to 18, its edges 1 m below the flat ground at 10 and
// its slopes vertical, as a project file holds it: Calculate measures the band's prism exactly.
TEST_F(CutFillCalculation, ARoadBelowFlatGroundWithVerticalSlopesCutsItsBandTimesTheDepth) {
  const API_Element terrain = FlatTerrain();
  // Builds the cut or the fill object of the road. Both have the same edges and differ in the
  // role, like the two objects of a plateau.
  auto roadObject = [&](const char* role) {
    API_Element e = PlaceTerrainObject("GD3_ROAD", [&](ZR_ParamAccessor& p) {
      p.SetString("operatore", role);
      for (const char* slope : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
        p.SetDouble(slope, kRight);
      // Nine rows of x, y, z for each edge, one every 2 m: k = 0 to 8 gives x = 0 to 16 on the
      // left.
      p.ResizeArray("road_SX", 9, 3, true);
      p.ResizeArray("road_DX", 9, 3, true);
      for (int32_t k = 0; k <= 8; ++k) {
        // Relative to the object at (2, 12): the left edge forwards, the right one from the end back.
        p.SetArrayDouble("road_SX", k, 0, 2.0 * k);
        p.SetArrayDouble("road_SX", k, 1, 0.0);
        p.SetArrayDouble("road_SX", k, 2, 9.0);
        // Runs from 16 at k = 0 back to 0 at k = 8, so the left edge followed by the right one
        // goes round the band. At y -4 from the object it lies on y = 8, opposite the left edge on
        // y = 12.
        p.SetArrayDouble("road_DX", k, 0, 16.0 - 2.0 * k);
        p.SetArrayDouble("road_DX", k, 1, -4.0);
        p.SetArrayDouble("road_DX", k, 2, 9.0);
      }
    });
    API_Element mask{};
    e.object.pos = {2, 12};
    std::strncpy(e.object.idText, "ROAD", sizeof e.object.idText - 1);
    std::memset(&mask.object.idText, 0xFF, sizeof mask.object.idText);
    // The position has to be masked as well as the id, otherwise the change would leave the object
    // where it was placed.
    std::memset(&mask.object.pos, 0xFF, sizeof mask.object.pos);
    EXPECT_EQ(HostElementChange(&e, &mask, nullptr, 0, true), NoError);
    ElementTag tag;
    EXPECT_TRUE(tag.Write(6, e.header));
    return e;
  };
  // Both objects and both links are made in one step, so the calculation takes them as one
  // operation and gives one row.
  Made([&] {
    const API_Element cut = roadObject("cut"), fill = roadObject("fill");
    EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
    EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 1), NoError);
    return true;
  });
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  // Length 16 times width 4 times depth 1 gives 64, all of it cut, because the band lies below the
  // ground.
  ExpectRows(rows, {{16 * 4 * 1, 0, "ROAD", "SITE"}});
}

}  // namespace

namespace {

// A sidewalk 16 long and 4 wide along y = 10 from x 2 to 18, its edge lines 1 m below the flat ground at
// 10, the left one of two nodes and the right one of three: Calculate measures the strip's prism exactly,
// whatever the node counts of its two edges.
TEST_F(CutFillCalculation, ASidewalkBelowFlatGroundCutsItsStripTimesTheDepth) {
  const API_Element terrain = FlatTerrain();
  // Same pattern as the road, but the edges have different node counts and no slope parameters are
  // set.
  auto sidewalkObject = [&](const char* role) {
    API_Element e = PlaceTerrainObject("GD3_SIDEWALK", [&](ZR_ParamAccessor& p) {
      p.SetString("operatore", role);
      // Rows of x, y, code, z relative to the object at (2, 12), both lines from x 2 to x 18.
      const double left[2][4] = {{0, 0, 0, 9}, {16, 0, 0, 9}};
      // The middle node at x 5 has no partner on the left line. It lies on the straight edge, so
      // it must not change the volume.
      const double right[3][4] = {{0, -4, 0, 9}, {5, -4, 0, 9}, {16, -4, 0, 9}};
      p.ResizeArray("perimetro_base_SX", 2, 4, true);
      p.ResizeArray("perimetro_base_DX", 3, 4, true);
      for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 4; ++c)
          p.SetArrayDouble("perimetro_base_SX", r, c, left[r][c]);
      for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 4; ++c)
          p.SetArrayDouble("perimetro_base_DX", r, c, right[r][c]);
    });
    API_Element mask{};
    e.object.pos = {2, 12};
    std::strncpy(e.object.idText, "WALK", sizeof e.object.idText - 1);
    std::memset(&mask.object.idText, 0xFF, sizeof mask.object.idText);
    std::memset(&mask.object.pos, 0xFF, sizeof mask.object.pos);
    EXPECT_EQ(HostElementChange(&e, &mask, nullptr, 0, true), NoError);
    ElementTag tag;
    // Kind 11 marks a sidewalk operator, where the road uses 6 and the plateau 7.
    EXPECT_TRUE(tag.Write(11, e.header));
    return e;
  };
  Made([&] {
    const API_Element cut = sidewalkObject("cut"), fill = sidewalkObject("fill");
    EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
    EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 1), NoError);
    return true;
  });
  std::vector<Row> rows;
  ASSERT_EQ(Calculate(terrain, rows), 0);
  // The strip gives the same 64 as the road band, since its length, width and depth are equal.
  ExpectRows(rows, {{16 * 4 * 1, 0, "WALK", "SITE"}});
}

}  // namespace
