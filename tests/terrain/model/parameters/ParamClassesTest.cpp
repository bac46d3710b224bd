/*
 * Checks the link between parameter numbers, parameter names and the library parts, and the
 * settings transfers built on it. The name tests ask the classes directly; the others attach a
 * class to a part's default parameters and compare what it writes with the raw records found by
 * Record, or plant values there before a read. Direction 1 writes and 0 reads. Handles from
 * PartParams stay with the fixture, which frees them after the test, so a test may use them and
 * their records freely until its end.
 */
#include <gtest/gtest.h>

#include "tests/terrain/model/TerrainSession.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "terrain/model/parameters/ParamClasses.h"

namespace {

// The default parameters of one of the add-on's own library parts, freed with the fixture.
class TerrainParts : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(OpenTerrainSession());
  }
  void TearDown() override {
    for (GSHandle& h : handles_)
      HostLibPartParamsFree(&h);
    HostCore::ResetSession();
  }
  // The returned handle is still owned by the fixture, so callers must not free it. Each call
  // fetches a new copy, which keeps two objects of the same part independent of each other.
  GSHandle PartParams(const char* name) {
    GSHandle params = nullptr;
    EXPECT_EQ(HostLibPartGetParams(HostCore::FindLibraryPart(name), nullptr, nullptr, nullptr, &params), NoError) << name;
    handles_.push_back(params);
    return params;
  }
  // Finds a record by exact, case-sensitive name without going through the class under test. The
  // pointer leads into the parameters themselves, so writing through it changes them; a missing
  // name gives nullptr.
  static API_AddParType* Record(GSHandle params, const char* name) {
    API_AddParType* records = API_AddParRecords(params);
    for (int32_t i = 0; i < API_AddParCount(params); ++i)
      if (std::strcmp(records[i].name, name) == 0)
        return &records[i];
    return nullptr;
  }

private:
  std::vector<GSHandle> handles_;
};

// Needs no host session, because a name comes from the class tables alone and no parameters are
// attached.
TEST(ParamNames, EachNumberIsNamedByTheMostDerivedTableThatKnowsIt) {
  RoadLP road;
  EXPECT_STREQ(road.ParamName(5), "IDfill");
  EXPECT_STREQ(road.ParamName(2), "ZZYZX");
  EXPECT_STREQ(road.ParamName(64), "???");
  EXPECT_STREQ(road.ParamName(-1), "???");
  MarkerLP marker;
  EXPECT_STREQ(marker.ParamName(20), "???");  // its parent is BaseLP, not BaseIDLP
  EXPECT_STREQ(marker.ParamName(8), "livello");
  DiggingLP plateau;
  EXPECT_STREQ(plateau.ParamName(43), "???");
  // The flag is consulted at each call: the same object knows number 43 once it is set. Code that
  // changes the flag therefore changes which numbers are valid.
  plateau.sloped = true;
  EXPECT_STREQ(plateau.ParamName(43), "slope");
  PrefsLP prefs;
  EXPECT_STREQ(prefs.ParamName(3), "punti_2D_pen");
  EXPECT_STREQ(prefs.ParamName(0), "A");
  // The spelling must match the part's letter for letter, since lookup is by exact name; changing
  // it on one side alone would break the parameter.
  EXPECT_STREQ(prefs.ParamName(79), "road_sect_straigth_pen");
  EXPECT_STREQ(prefs.ParamName(119), "GDwall_heigth");
  EXPECT_STREQ(prefs.ParamName(135), "retaining_rigth_angle");
  EXPECT_STREQ(prefs.ParamName(155), "Glendo30_camera");
  EXPECT_STREQ(LocalizatorLP().ParamName(4), "???");
  const BaseLP& asBase = road;  // the name is found through the object's own class
  EXPECT_STREQ(asBase.ParamName(46), "sezione");
}

// Every number a class uses resolves, by exact name, to a parameter of its library part, and every
// parameter of the part is one of the class's.
TEST_F(TerrainParts, EveryNumberOfEachClassNamesAParameterOfItsPart) {
  struct Case {
    const char* part;
    // A factory per case, so that the object is built with its real class and the lookup through
    // BaseLP reaches the derived tables.
    std::function<std::unique_ptr<BaseLP>()> make;
    int32_t last;  // numbers 0..last
  } cases[] = {
      {"GD3_ROAD", [] { return std::make_unique<RoadLP>(); }, 63},
      {"GD3_PLATEAU", [] { return std::make_unique<DiggingLP>(7, false); }, 41},
      {"GD3_SLOPED_PLATEAU", [] { return std::make_unique<DiggingLP>(7, true); }, 45},
      {"GD3_CONTOURLINES", [] { return std::make_unique<ContourLineLP>(); }, 65},
      {"GD3_WALL", [] { return std::make_unique<WallLP>(); }, 42},
      {"GD3_BUILDING", [] { return std::make_unique<BuildingLP>(); }, 45},
      {"GD3_SIDEWALK", [] { return std::make_unique<SideWalkLP>(); }, 40},
      {"GD3_RETAINING_WALL", [] { return std::make_unique<ObstacleLP>(); }, 44},
      {"GD3_BasinBuilder", [] { return std::make_unique<BasinBuilderLP>(); }, 40},
      {"GD3_BASIN", [] { return std::make_unique<BasinLP>(); }, 42},
      {"GD3_LEVEL_MARKER", [] { return std::make_unique<MarkerLP>(); }, 19},
      {"GD3_POINT_MARKER", [] { return std::make_unique<MarkerPtLP>(); }, 14},
      {"GD3_Localizator", [] { return std::make_unique<LocalizatorLP>(); }, 3},
      {"GD3_PREFS", [] { return std::make_unique<PrefsLP>(); }, 155},
  };
  for (const Case& c : cases) {
    std::unique_ptr<BaseLP> lp = c.make();
    lp->AttachParams(PartParams(c.part), true, true);
    // Holds the names as text, so the check in the other direction compares contents and not
    // pointers.
    std::set<std::string> named;
    for (int32_t number = 0; number <= c.last; ++number) {
      const char* name = lp->ParamName(number);
      EXPECT_STRNE(name, "???") << c.part << " " << number;
      EXPECT_GE(lp->accessor.Find(name), 0) << c.part << " " << number << " " << name;
      named.insert(name);
    }
    // The number after the last must be unknown; otherwise the table has grown beyond what the
    // loop above covers.
    EXPECT_STREQ(lp->ParamName(c.last + 1), "???") << c.part;
    for (int32_t i = 0; i < lp->accessor.count; ++i)
      EXPECT_TRUE(named.count(lp->GetParamName(i))) << c.part << " has " << lp->GetParamName(i);
  }
}

TEST_F(TerrainParts, SettingsTravelIntoEachPartAndBackUnchanged) {
  // Writes the settings, reads them into a new record and hands both to the comparison. The
  // assertions leave only this lambda, so a failing part does not keep the following parts from
  // being tried.
  auto roundTrip = [&](auto lp, const char* part, auto settings, auto compare) {
    lp.AttachParams(PartParams(part), true, true);
    // The transfer takes a record it may change, so a copy is passed and the original stays as the
    // reference for the comparison.
    auto written = settings;
    ASSERT_TRUE(lp.TransferSettings(written, 1)) << part << " error " << lp.accessor.error;
    decltype(settings) read;
    ASSERT_TRUE(lp.TransferSettings(read, 0)) << part << " error " << lp.accessor.error;
    compare(settings, read);
  };
  RoadSettings road;
  road.SetDefaults();
  road.cutExtension = 3.25;
  roundTrip(RoadLP(), "GD3_ROAD", road, [](const RoadSettings& a, const RoadSettings& b) {
    for (int16_t item : {1, 2, 3, 4, 16, 17})
      EXPECT_EQ(a.GetDouble(item), b.GetDouble(item)) << item;
    for (int16_t item : {6, 7, 8, 9, 10, 11, 13, 14, 15})
      EXPECT_EQ(a.GetShort(item), b.GetShort(item)) << item;
    EXPECT_EQ(b.layer, 0);  // not transferred
  });
  DiggingSettings plateau;
  plateau.SetDefaults();
  // The record, the class flag and the part must agree: the sloped part is used with a sloped
  // DiggingLP.
  plateau.sloped = 1;
  roundTrip(DiggingLP(7, true), "GD3_SLOPED_PLATEAU", plateau, [](const DiggingSettings& a, const DiggingSettings& b) {
    EXPECT_EQ(b.sloped, 1);
    EXPECT_EQ(b.slope, a.slope);
    EXPECT_EQ(b.level, a.level);
    EXPECT_EQ(b.obstacleLineType, a.obstacleLineType);
  });
  BuildingSettings building;
  building.SetDefaults();
  roundTrip(BuildingLP(), "GD3_BUILDING", building, [](const BuildingSettings& a, const BuildingSettings& b) {
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.roofAngle, a.roofAngle);
    EXPECT_EQ(b.resolution, a.resolution);
  });
  SideWalkSettings sidewalk;
  sidewalk.SetDefaults();
  sidewalk.leftSide = 1;
  roundTrip(SideWalkLP(), "GD3_SIDEWALK", sidewalk, [](const SideWalkSettings& a, const SideWalkSettings& b) {
    EXPECT_EQ(b.thickness, a.thickness);
    EXPECT_EQ(b.leftSide, 1);
  });
  ObstacleSettings obstacle;
  obstacle.SetDefaults();
  roundTrip(ObstacleLP(), "GD3_RETAINING_WALL", obstacle, [](const ObstacleSettings& a, const ObstacleSettings& b) {
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.fillBkgPen, a.fillBkgPen);
  });
  BasinSettings basin;
  basin.SetDefaults();
  // A negative depth checks that the sign survives the trip.
  basin.depth = -1.5;
  roundTrip(BasinLP(), "GD3_BASIN", basin, [](const BasinSettings&, const BasinSettings& b) {
    EXPECT_EQ(b.depth, -1.5);
    EXPECT_EQ(b.showFill, 1);
    EXPECT_EQ(b.pen2D, 4);
  });
}

// A height is stored in one of two parameters and the other is set to 0. Up to and including
// -0.0000001 it goes to negative_level, above that to ZZYZX: -0.00000005 is still above the limit
// and stays in ZZYZX. Reading must return the height from whichever holds it.
TEST_F(TerrainParts, TheHeightIsSplitAtMinusOneTenMillionth) {
  struct Case {
    double height;
    double zzyzx;
    double below;
  } cases[] = {{-2.5, 0.0, -2.5}, {-0.0000001, 0.0, -0.0000001}, {-0.00000005, -0.00000005, 0.0}, {4.0, 4.0, 0.0}};
  for (const Case& c : cases) {
    BuildingLP building;
    GSHandle params = PartParams("GD3_BUILDING");
    building.AttachParams(params, true, true);
    BuildingSettings settings;
    settings.SetDefaults();
    settings.height = c.height;
    ASSERT_TRUE(building.TransferSettings(settings, 1));
    EXPECT_EQ(Record(params, "ZZYZX")->value.real, c.zzyzx) << c.height;
    EXPECT_EQ(Record(params, "negative_level")->value.real, c.below) << c.height;
    BuildingSettings read;
    ASSERT_TRUE(building.TransferSettings(read, 0));
    EXPECT_EQ(read.height, c.height);
  }
}

// Writing goes parameter by parameter and stops at the first one missing, so earlier values remain
// written. Reading is all or nothing: on failure the caller's record keeps its values.
TEST_F(TerrainParts, ARoadPartWithoutTheObstacleLineTypeStopsWritingAndReadsNothing) {
  GSHandle params = PartParams("GD3_ROAD");
  API_AddParType* obstacleLineType = Record(params, "tlinea_obs");
  ASSERT_NE(obstacleLineType, nullptr);
  std::strcpy(obstacleLineType->name, "tlinea_other");
  // Both values are zeroed first, so a value other than 0 afterwards can only come from the write.
  // One parameter lies before the missing one in the writing order, the other after it.
  Record(params, "penna_obs")->value.real = 0.0;
  Record(params, "slope_inc_cut")->value.real = 0.0;
  RoadLP road;
  road.AttachParams(params, true, true);
  RoadSettings settings;
  settings.SetDefaults();
  EXPECT_FALSE(road.TransferSettings(settings, 1));
  EXPECT_EQ(road.accessor.error, ZR_ParamAccessor::NotFound);
  EXPECT_EQ(Record(params, "penna_obs")->value.real, 3.0);      // written before the failure
  EXPECT_EQ(Record(params, "slope_inc_cut")->value.real, 0.0);  // after it: untouched

  RoadSettings before;
  before.SetDefaults();
  // A value set by hand, so that a read which fell back to defaults or partly filled the record
  // would be noticed.
  before.leftCutAngle = 0.25;
  RoadSettings read = before;
  EXPECT_FALSE(road.TransferSettings(read, 0));
  EXPECT_EQ(read.leftCutAngle, 0.25);
  EXPECT_EQ(read.obstaclePen, before.obstaclePen);
  EXPECT_EQ(read.cutExtension, before.cutExtension);
}

TEST_F(TerrainParts, APlateauIsSlopedExactlyWhenItsPartHasTheSlopeOrigin) {
  struct Case {
    const char* part;
    int16_t sloped;
    double slope;
  } cases[] = {{"GD3_PLATEAU", 0, 0.0}, {"GD3_SLOPED_PLATEAU", 1, 0.125}};
  for (const Case& c : cases) {
    GSHandle params = PartParams(c.part);
    // The flat part has no such record, so its slope must come out as 0 while the other part
    // returns the planted 0.125.
    if (API_AddParType* slope = Record(params, "slope"))
      slope->value.real = 0.125;
    DiggingLP plateau;
    plateau.AttachParams(params, true, true);
    DiggingSettings settings;
    // 7 and 9.0 are values no case expects, so both fields must be overwritten even for the flat
    // part, where there is no slope to read.
    settings.sloped = 7;
    settings.slope = 9.0;
    ASSERT_TRUE(plateau.TransferSettings(settings, 0)) << c.part;
    EXPECT_EQ(settings.sloped, c.sloped) << c.part;
    EXPECT_EQ(settings.slope, c.slope) << c.part;
    // Reading also updates the object's own flag, which decides whether the slope numbers have
    // names.
    EXPECT_EQ(plateau.sloped, c.sloped == 1);
  }
  // The slope test leaves error 1 and the current index alone.
  DiggingLP flat;
  flat.AttachParams(PartParams("GD3_PLATEAU"), true, true);
  double level = 0.0;
  // A successful read first gives the accessor a current index, which the slope test below must
  // not move although its lookup fails.
  ASSERT_TRUE(flat.TransferDouble(level, 41, 0));
  int32_t current = flat.accessor.current;
  EXPECT_FALSE(flat.HasSlopeParams());
  EXPECT_EQ(flat.accessor.error, ZR_ParamAccessor::NotFound);
  EXPECT_EQ(flat.accessor.current, current);
}

// The parameter holds 0 for a link and -1 for none, never the guid itself. A read can therefore
// not restore the guid.
TEST_F(TerrainParts, LinkFlagsTellOnlyWhetherALinkExists) {
  GSHandle params = PartParams("GD3_WALL");
  WallLP wall;
  wall.AttachParams(params, true, true);
  API_Guid terrain{{1, 2, 3, 4}};
  ASSERT_TRUE(wall.TransferTerrainFlag(terrain, 1));
  EXPECT_EQ(Record(params, "IDterrain")->value.real, 0.0);
  API_Guid none{};
  ASSERT_TRUE(wall.TransferTerrainFlag(none, 1));
  EXPECT_EQ(Record(params, "IDterrain")->value.real, -1.0);
  Record(params, "IDterrain")->value.real = 0.0;
  // The variable still holds the guid written above; the read sets it to null although the flag
  // says that a link exists.
  EXPECT_TRUE(wall.TransferTerrainFlag(terrain, 0));
  EXPECT_TRUE(terrain.IsNull());
  EXPECT_EQ(Record(params, "IDterrain")->value.real, 0.0);
}

TEST_F(TerrainParts, ParameterNamesByIndexAndCopiesGoOneWay) {
  MarkerLP from;
  from.AttachParams(PartParams("GD3_LEVEL_MARKER"), true, true);
  MarkerLP to;
  GSHandle target = PartParams("GD3_LEVEL_MARKER");
  to.AttachParams(target, true, true);
  EXPECT_STREQ(from.GetParamName(0), "A");
  // The index equal to count is the first invalid one: it gives nullptr and sets the error instead
  // of reading past the records.
  EXPECT_EQ(from.GetParamName(from.accessor.count), nullptr);
  EXPECT_EQ(from.accessor.error, ZR_ParamAccessor::BadIndex);

  ZR_List<double> levels;
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
    levels.Insert(v, -1);
  int32_t rows = 2, columns = 3;
  ASSERT_TRUE(from.TransferLevels(levels, rows, columns, 1));
  // The copy runs from the object called to the argument and takes the array's size along, so the
  // target ends with 2 rows of 3.
  ASSERT_TRUE(from.CopyParamTo(to, "livello", false));
  EXPECT_EQ(Record(target, "livello")->dim1, 2);
  ZR_List<double> back;
  // The sizes start at 0 and are filled by the read, so 2 and 3 below come from the copied
  // parameter.
  int32_t r = 0, c = 0;
  ASSERT_TRUE(to.TransferLevels(back, r, c, 0));
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(back.GetCount(), 6);
  EXPECT_TRUE(to.TransferLevels(back, r, c, 5));  // any other direction does nothing
  EXPECT_EQ(back.GetCount(), 6);
}

}  // namespace
