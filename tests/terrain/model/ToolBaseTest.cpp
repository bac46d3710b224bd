/*
 * Follows a terrain through the tool base class: LoadTerrain reads the mesh into the tool's
 * fields, WriteTerrainParams passes them on to library parts by kind, and ExtendTerrainSkirt
 * changes the stored mesh and its slab. LoadTerrain has to come before the other two, which work
 * from what it read. The last test needs no stored elements and checks how primitive chains are
 * reversed and nodes are moved in the base and road classes.
 */
#include "tests/terrain/model/TerrainProject.h"
#include "common/geometry/ZR_Poly.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/geometry/FramePolygons.h"
#include "terrain/model/parameters/ParamClasses.h"

namespace {

using ToolBase = TerrainProject;

// Compares order, coordinates and node codes exactly, with no tolerance, as both lists are
// expected to come from the same calculation.
bool SameNodes(const ZR_List<ZR_CoordLong>& a, const ZR_List<ZR_CoordLong>& b) {
  if (a.GetCount() != b.GetCount())
    return false;
  for (int32_t i = 0; i < a.GetCount(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].code != b[i].code)
      return false;
  return true;
}

TEST_F(ToolBase, LoadTerrainDerivesTheFrameSkirtAndLevelsOfATerrainOnly) {
  API_Element mesh = Mesh(0, 0, 10, {-2, 1, 4, 0}, 4, 3.5);
  BaseCls tool;
  ASSERT_TRUE(tool.LoadTerrain(mesh, false));
  ZR_Poly outline;
  ASSERT_TRUE(outline.SetFromElement(mesh.header, 1));
  FramePolygons frames;
  API_Box3D box{tool.box[0], tool.box[1], tool.box[2], tool.box[3], tool.box[4], tool.box[5]};
  // The expected frames are built separately from the outline and the tool's own box, with 100.0
  // as the last argument.
  ASSERT_TRUE(frames.Build(box, outline, 100.0));
  EXPECT_TRUE(SameNodes(tool.cutsA, frames.first));
  EXPECT_TRUE(SameNodes(tool.cutsB, frames.second));
  // Guards the two comparisons above, which would also pass if all the lists were empty.
  EXPECT_GT(tool.cutsA.GetCount(), 3);
  EXPECT_EQ(tool.skirtLevel, 3.5);
  EXPECT_EQ(tool.skirtMaterial, 7);
  // Minimum and maximum come from the corner heights -2, 1, 4 and 0.
  EXPECT_EQ(tool.minLevel, -2);
  EXPECT_EQ(tool.maxLevel, 4);
  EXPECT_EQ(tool.box[0], 0);
  EXPECT_EQ(tool.box[3], 10);

  API_Element survey = Mesh(20, 0, 10, {0, 0, 0, 0}, 1);
  BaseCls other;
  // A mesh of another kind is refused, but source and box are already filled by then, so a false
  // result does not mean an untouched tool. The box ends at 20 + 10 = 30.
  EXPECT_FALSE(other.LoadTerrain(survey, false));
  EXPECT_EQ(Guid(other.source), Guid(survey));
  EXPECT_EQ(other.box[3], 30);  // the box was read before the tag
}

TEST_F(ToolBase, TerrainValuesGoToTheObjectsOfEachKind) {
  API_Element mesh = Mesh(0, 0, 10, {-2, 1, 4, 0}, 4, 3.5);
  BaseCls tool;
  ASSERT_TRUE(tool.LoadTerrain(mesh, false));
  struct Case {
    int32_t kind;
    const char* part;
    // The skirt flag stands for the material alone, while levels covers the skirt depth with the
    // lowest and highest level. Kind 8 therefore gets the material without the depth.
    bool skirt, levels, cuts, boxWritten;
  } cases[] = {{5, "GD3_CONTOURLINES", false, false, true, true}, {7, "GD3_PLATEAU", true, true, true, false},
               {8, "GD3_PLATEAU", true, false, true, false},       {12, "GD3_BASIN", false, false, true, false},
               {9, "GD3_BUILDING", false, false, false, false},    {3, "GD3_PLATEAU", false, false, false, false},
               {16, "GD3_PLATEAU", false, false, false, false}};
  for (const Case& c : cases) {
    GSHandle params = nullptr;
    ASSERT_EQ(HostLibPartGetParams(HostCore::FindLibraryPart(c.part), nullptr, nullptr, nullptr, &params), NoError);
    ContourLineLP lp(0);
    lp.AttachParams(params, true, true);
    // Kinds that receive nothing still succeed; the checks below show that their parameters do not
    // hold the terrain's values.
    ASSERT_TRUE(tool.WriteTerrainParams(lp, c.kind)) << c.kind;
    ZR_ParamAccessor p(params, true, true);
    EXPECT_EQ(p.GetDouble("mesh_skirt_material") == 7, c.skirt) << c.kind;
    EXPECT_EQ(p.GetDouble("mesh_skirt") == 3.5, c.levels) << c.kind;
    EXPECT_EQ(p.GetDouble("mesh_min_level") == -2, c.levels) << c.kind;
    EXPECT_EQ(p.GetDouble("mesh_max_level") == 4, c.levels) << c.kind;
    EXPECT_EQ(p.GetArrayDouble("cuts_enne", 0, 0) == tool.cutsA.GetCount(), c.cuts) << c.kind;
    if (c.boxWritten) {
      int32_t d1 = 0, d2 = 0;
      p.GetDimensions("BB_coor", &d1, &d2);
      // Packs both dimensions into one number, so 22 means 2 by 2: the lower corner (0, 0) and
      // then the upper corner (10, 10).
      EXPECT_EQ(d1 * 10 + d2, 22);
      const double want[] = {0, 0, 10, 10};
      for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(p.GetArrayDouble("BB_coor", i, -1), want[i]);
    }
    HostLibPartParamsFree(&params);
  }
}

TEST_F(ToolBase, TheSkirtIsLoweredOnlyWhenTheLevelReachesBelowIt) {
  struct Case {
    double ground, skirt;  // the terrain's height and skirt (its bottom lies at minus the skirt)
    // A level below the bottom moves the skirt to one unit under it: level -8 gives 8 + 1 = 9, and
    // level 93 gives -93 + 1 = -92. A level exactly at the bottom, such as 97, changes nothing.
    double level, after;
  } cases[] = {{0, 6, -8, 9},   {0, 6, -4, 6},   {0, 6, 0, 6},        {0, 6, 3, 6},
               // a terrain high above level 0: bottom at 97
               {98, -97, 93, -92}, {98, -97, 97, -97}, {98, -97, 97.5, -97}};
  for (const Case& c : cases) {
    API_Element mesh = Mesh(0, 0, 10, {c.ground, c.ground, c.ground, c.ground}, 4, c.skirt);
    API_Element slab = Slab(mesh);
    const double thickness = Read(slab).slab.thickness;
    BaseCls tool;
    ASSERT_TRUE(tool.LoadTerrain(mesh, false));
    ASSERT_TRUE(tool.ExtendTerrainSkirt(c.level));
    EXPECT_EQ(Read(mesh).mesh.skirtLevel, c.after) << c.level;
    // The slab is refitted to thickness 1 only if the skirt moved; otherwise it keeps the
    // thickness it had.
    EXPECT_EQ(Read(slab).slab.thickness, c.after != c.skirt ? 1.0 : thickness) << c.level;
  }
}

TEST_F(ToolBase, PrimitiveChainsReverseAndNodesMove) {
  ZR_List<PrimPoly> none;
  ReversePrimPolys(none);
  EXPECT_EQ(none.GetCount(), 0);
  ZR_List<PrimPoly> chain;
  chain.Insert(PrimPoly({0, 0}, {1, 0}), -1);
  ReversePrimPolys(chain);
  EXPECT_EQ(chain[0].begin.x, 1);
  EXPECT_EQ(chain[0].end.x, 0);
  chain.Insert(PrimPoly({0, 0}, {0, 2}, {1, 1}, {0, 1}, 1.0), -1);
  chain.Insert(PrimPoly({0, 2}, {5, 5}), -1);
  // Reversing flips the order of the pieces and swaps the ends of each, so the chain now runs from
  // (5, 5) over (0, 2) and (0, 0) to (1, 0).
  ReversePrimPolys(chain);
  EXPECT_EQ(chain[0].begin.x, 5);
  EXPECT_EQ(chain[1].begin.y, 2);
  // The point on the arc stays, as it lies on the curve in either direction.
  EXPECT_EQ(chain[1].arcPoint.x, 1);
  EXPECT_FALSE(chain[1].straight);
  EXPECT_EQ(chain[2].end.x, 1);

  BaseRSWCls road;
  road.cutsA.Insert({5, 5, 15}, -1);
  road.leftEdge.Insert({5, 5, 2, 0}, -1);
  road.primPolys = chain;
  EXPECT_EQ(road.CountArcPolys(), 1);
  BaseCls& base = road;
  // Called through the base class, yet the road's own leftEdge moves too. The argument is
  // subtracted as a new origin: 5 - 2 = 3 for y and 5 - 1 = 4 for x, while z and the node codes
  // are kept.
  base.TranslateNodes({1, 2});
  EXPECT_EQ(road.cutsA[0].y, 3);
  EXPECT_EQ(road.leftEdge[0].x, 4);
  EXPECT_EQ(road.leftEdge[0].z, 2);
  BaseCls plain;
  plain.cutsB.Insert({5, 5, -1}, -1);
  plain.TranslateNodes({5, 5});
  EXPECT_EQ(plain.cutsB[0].x, 0);
  EXPECT_EQ(plain.cutsB[0].code, -1);
}

}  // namespace
