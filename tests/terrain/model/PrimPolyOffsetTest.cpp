#include <cmath>
#include <vector>

#include <geos_c.h>

#include <random>

#include "tests/terrain/model/TerrainProject.h"
#include "common/geometry/ZR_Segment2D.h"
#include "terrain/model/BaseCls.h"
#include "host/geometry/Regularize.h"

namespace {

using PrimPolyOffset = TerrainProject;

std::vector<std::vector<double>> Ends(const ZR_List<PrimPoly>& chain) {
  std::vector<std::vector<double>> out;
  for (int32_t k = 0; k < chain.GetCount(); ++k)
    out.push_back({std::round(chain[k].begin.x * 1e6) / 1e6, std::round(chain[k].begin.y * 1e6) / 1e6,
                   std::round(chain[k].end.x * 1e6) / 1e6, std::round(chain[k].end.y * 1e6) / 1e6});
  return out;
}

// Whether two edges of the open chain that are not neighbours cross (arcs as fine chords).
bool CrossesItself(const ZR_List<PrimPoly>& chain) {
  std::vector<ZR_Segment2D> pieces;
  for (int32_t k = 0; k < chain.GetCount(); ++k) {
    const PrimPoly& r = chain[k];
    if (r.straight) {
      pieces.push_back({r.begin, r.end});
      continue;
    }
    ZR_Arc arc{};
    arc.SetFromThreePoints(r.begin, r.end, r.arcPoint, nullptr);
    API_Coord previous = r.begin;
    for (int i = 1; i <= 32; ++i) {
      API_Coord next = i == 32 ? r.end : arc.PointAt(arc.beginAngle + (arc.endAngle - arc.beginAngle) * i / 32);
      pieces.push_back({previous, next});
      previous = next;
    }
  }
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 2; j < pieces.size(); ++j)
      if (ZR_SegmentsCross(pieces[i].begin, pieces[i].end, pieces[j].begin, pieces[j].end))
        return true;
  return false;
}

TEST_F(PrimPolyOffset, StraightChainsMoveToTheirSideAndMeetAtTheCrossings) {
  using E = std::vector<std::vector<double>>;
  struct Case {
    const char* name;
    std::vector<PrimPoly> chain;
    bool side;
    E out;
  } cases[] = {
      {"one record to the right, reversed", {PrimPoly({0, 0}, {10, 0})}, true, {{10, -2, 0, -2}}},
      {"one record to the left", {PrimPoly({0, 0}, {10, 0})}, false, {{0, 2, 10, 2}}},
      {"a right angle", {PrimPoly({0, 0}, {10, 0}), PrimPoly({10, 0}, {10, 10})}, false, {{0, 2, 8, 2}, {8, 2, 8, 10}}},
      {"collinear records", {PrimPoly({0, 0}, {5, 0}), PrimPoly({5, 0}, {10, 0})}, false, {{0, 2, 5, 2}, {5, 2, 10, 2}}},
      {"nothing", {}, true, {}},
  };
  for (const Case& c : cases) {
    BaseCls tool;
    for (const PrimPoly& r : c.chain)
      tool.primPolys.Insert(r, -1);
    ZR_List<PrimPoly> out;
    out.Insert(PrimPoly({9, 9}, {9, 9}), -1);  // emptied first
    tool.OffsetPrimPolys(c.side, 2.0, out);
    EXPECT_EQ(Ends(out), c.out) << c.name;
    EXPECT_EQ(tool.primPolys.GetCount(), static_cast<int32_t>(c.chain.size())) << c.name;
  }
}

TEST_F(PrimPolyOffset, LoopsAreTakenOutAndArcsStayArcs) {
  // A road axis with a U-turn of radius 2, offset by 3 towards the turn's centre.
  BaseCls uturn;
  uturn.primPolys.Insert(PrimPoly({0, 0}, {10, 0}), -1);
  uturn.primPolys.Insert(PrimPoly({10, 0}, {10, 4}, {12, 2}, {10, 2}, 2), -1);
  uturn.primPolys.Insert(PrimPoly({10, 4}, {0, 4}), -1);
  ZR_List<PrimPoly> side;
  uturn.OffsetPrimPolys(false, 3.0, side);
  ASSERT_GT(side.GetCount(), 0);
  EXPECT_FALSE(CrossesItself(side));

  // A zig-zag of short segments offset into its bays.
  BaseCls zigzag;
  for (int i = 0; i < 8; ++i)
    zigzag.primPolys.Insert(PrimPoly({i * 1.0, (i % 2) * 1.0}, {i + 1.0, ((i + 1) % 2) * 1.0}), -1);
  ZR_List<PrimPoly> bays;
  zigzag.OffsetPrimPolys(false, 1.5, bays);
  ASSERT_GT(bays.GetCount(), 0);
  EXPECT_FALSE(CrossesItself(bays));

  // A half circle away from its centre keeps its centre, the radius grown by the distance.
  BaseCls arc;
  arc.primPolys.Insert(PrimPoly({4, 0}, {0, 0}, {2, 2}, {2, 0}, 2), -1);
  ZR_List<PrimPoly> wider;
  arc.OffsetPrimPolys(false, 1.0, wider);
  int arcs = 0;
  for (int32_t k = 0; k < wider.GetCount(); ++k) {
    if (wider[k].straight)
      continue;
    ++arcs;
    EXPECT_NEAR(wider[k].centre.x, 2, 1e-6);
    EXPECT_NEAR(wider[k].centre.y, 0, 1e-6);
    EXPECT_NEAR(wider[k].radius, 1, 1e-6);  // inward: to the left of a counter-clockwise half turn
  }
  EXPECT_EQ(arcs, 1);
}

TEST_F(PrimPolyOffset, ARefusedRegularisationLeavesTheJoinedChain) {
  // The U-turn offset into its turn makes a loop that the clean-up takes out; refused, the joined chain
  // comes back as it was: the moved lines, joined.
  BaseCls uturn;
  uturn.primPolys.Insert(PrimPoly({0, 0}, {10, 0}), -1);
  uturn.primPolys.Insert(PrimPoly({10, 0}, {10, 4}, {12, 2}, {10, 2}, 2), -1);
  uturn.primPolys.Insert(PrimPoly({10, 4}, {0, 4}), -1);
  Geometry::RefuseNextRegularization(-2130311167);
  ZR_List<PrimPoly> joined;
  uturn.OffsetPrimPolys(false, 3.0, joined);
  ZR_List<PrimPoly> cleaned;
  uturn.OffsetPrimPolys(false, 3.0, cleaned);  // the refusal holds for one call only
  const std::vector<std::vector<double>> moved = {{0, 3, 10, 3}, {10, 3, 10, 1}, {10, 1, 0, 1}};
  EXPECT_EQ(Ends(joined), moved);
  EXPECT_NE(Ends(cleaned), moved);
}

TEST_F(PrimPolyOffset, RandomChainsKeepTheirDistance) {
  // Open chains that do not come back near themselves: segments six to eight times the distance long,
  // heading within 40 degrees of the x axis, so that neighbours turn by less than 90 degrees and
  // segments that are not neighbours lie more than four distances apart.
  const double d = 1.0;
  std::mt19937 random(17);
  std::uniform_real_distribution<double> length(6 * d, 8 * d), heading(-40 * M_PI / 180, 40 * M_PI / 180);
  GEOSContextHandle_t geos = GEOS_init_r();
  for (int chain = 0; chain < 300; ++chain) {
    BaseCls tool;
    API_Coord at{0, 0};
    const int records = 2 + chain % 9;
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(records + 1), 2);
    GEOSCoordSeq_setXY_r(geos, sequence, 0, 0, 0);
    for (int k = 0; k < records; ++k) {
      double a = heading(random), l = length(random);
      API_Coord next{at.x + l * std::cos(a), at.y + l * std::sin(a)};
      tool.primPolys.Insert(PrimPoly(at, next), -1);
      GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(k + 1), next.x, next.y);
      at = next;
    }
    GEOSGeometry* source = GEOSGeom_createLineString_r(geos, sequence);
    for (bool side : {true, false}) {
      ZR_List<PrimPoly> out;
      tool.OffsetPrimPolys(side, d, out);
      ASSERT_GT(out.GetCount(), 0) << chain;
      for (int32_t k = 0; k < out.GetCount(); ++k)
        for (const API_Coord& p : {out[k].begin, out[k].end}) {
          GEOSGeometry* point = GEOSGeom_createPointFromXY_r(geos, p.x, p.y);
          double distance = 0;
          GEOSDistance_r(geos, source, point, &distance);
          EXPECT_GE(distance, d - 1e-6) << "chain " << chain << " side " << side << " record " << k;
          GEOSGeom_destroy_r(geos, point);
        }
    }
    GEOSGeom_destroy_r(geos, source);
  }
  GEOS_finish_r(geos);
}

}  // namespace
