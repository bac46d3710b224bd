/*
 * Places objects of the add-on's parts in a terrain session and checks the classes that read and
 * change their parameters, then the functions that bring a window to the front. Changes are
 * confirmed by reading the element's parameters from the host again. Refusing a host operation
 * serves two ends: it shows that a failure is reported, and that a call which succeeds anyway
 * never used that operation.
 */
#include <gtest/gtest.h>

#include "tests/terrain/model/TerrainSession.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/elements/ZR_Elements.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/plan/Views.h"
#include "host/gsroot/MemoryManager.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/settings/ToolEnvironment.h"

namespace {

// Objects of the add-on's parts placed in a fresh session.
class PlacedObjects : public ::testing::Test {
protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without an open
  // session.
  void SetUp() override {
    ASSERT_TRUE(OpenTerrainSession());
  }
  void TearDown() override { HostCore::ResetSession(); }

  // An object of the part whose parameters are set by `edit` before it is created.
  template <typename Edit>
  API_Element Place(const char* part, Edit edit) {
    // The edit runs on the parameters before the object is created, so the object starts out with
    // these values.
    return PlaceTerrainObject(part, edit);
  }
  API_Element Place(const char* part) {
    return Place(part, [](ZR_ParamAccessor&) {});
  }

  // Reads a fresh memo, so the result is what the host has stored, not what an accessor still
  // holds. The value is taken before the memo is freed, because the accessor works on the memo's
  // parameters.
  static double Number(const API_Element& element, const char* name) {
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, element), NoError);
    ZR_ParamAccessor accessor(memo.params, true, true);
    double value = accessor.GetDouble(name);
    HostElementMemoFree(&memo);
    return value;
  }
};

TEST_F(PlacedObjects, TheOperatorIsReadOnlyForRoadsPlateausAndSidewalks) {
  API_Element road = Place("GD3_ROAD", [](ZR_ParamAccessor& p) { p.SetString("operatore", "cut"); });
  // The old text shows that ReadOperator overwrites or empties its output.
  ZR_String text("stale");
  ASSERT_TRUE(RoadLP().ReadOperator(road, text));
  EXPECT_STREQ(text.GetText(), "cut");

  // From here reading a memo fails, so the wall's success proves that it returns before trying.
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  WallLP wall;
  ASSERT_TRUE(wall.ReadOperator(road, text));  // kind 10: nothing is read
  EXPECT_STREQ(text.GetText(), "");
  EXPECT_FALSE(RoadLP().ReadOperator(road, text));  // now the refused memo read counts
  EXPECT_FALSE(SideWalkLP().ReadOperator(Place("GD3_LEVEL_MARKER"), text));  // a marker has no "operatore"
}

TEST_F(PlacedObjects, ChangeLevelTogglesBetweenOneAndZero) {
  struct Case {
    double before;
    // Anything other than 1 turns into 1, so 2 does not go to 0.
    double after;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}};
  for (const Case& c : cases) {
    API_Element road = Place("GD3_ROAD", [&](ZR_ParamAccessor& p) { p.SetDouble("change_level", c.before); });
    RoadLP lp;
    ASSERT_TRUE(lp.ToggleChangeLevel(road));
    EXPECT_EQ(Number(road, "change_level"), c.after) << c.before;
    EXPECT_EQ(lp.accessor.params, nullptr);  // detached: its parameters died with the memo
  }
}

TEST_F(PlacedObjects, SkirtShowAndMacroNameAreStoredOnTheObject) {
  API_Element basin = Place("GD3_BASIN", [](ZR_ParamAccessor& p) { p.SetString("macro_name", "CLxyz"); });
  // The mesh is never created in the host; it just carries the skirt values to copy.
  API_Element mesh{};
  mesh.mesh.skirtMat = 12;
  mesh.mesh.skirtLevel = -3.5;
  BasinLP lp;
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  EXPECT_TRUE(lp.StoreSkirt(basin, mesh, false, false));  // nothing asked: nothing read
  HostCore::ClearRefusals();
  // The first flag asks for the material and the second for the level. With the level alone, -3.5
  // is stored and the material stays at 0, although the mesh has 12.
  ASSERT_TRUE(lp.StoreSkirt(basin, mesh, false, true));
  EXPECT_EQ(Number(basin, "mesh_skirt"), -3.5);
  EXPECT_EQ(Number(basin, "mesh_skirt_material"), 0.0);
  ASSERT_TRUE(lp.StoreSkirt(basin, mesh, true, true));
  EXPECT_EQ(Number(basin, "mesh_skirt_material"), 12.0);
  ASSERT_TRUE(lp.SetShow2D(basin, 1));
  EXPECT_EQ(Number(basin, "show_2d"), 1.0);
  ASSERT_TRUE(lp.ClearMacroName(basin));
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, basin), NoError);
  // The accessor is a temporary that ends with this statement, before the memo under it is freed.
  EXPECT_STREQ(ZR_ParamAccessor(memo.params, true, true).GetString("macro_name").GetText(), "");
  HostElementMemoFree(&memo);

  HostCore::RefuseOperation("HostElementChangeParams", APIERR_REFUSED);
  // The refused change is reported, and the value stored earlier stays on the object.
  EXPECT_FALSE(lp.SetShow2D(basin, 0));
  EXPECT_EQ(Number(basin, "show_2d"), 1.0);
}

TEST_F(PlacedObjects, APlateausLevelAndSlopeAreReadFromItsParameters) {
  API_Element flat = Place("GD3_PLATEAU", [](ZR_ParamAccessor& p) { p.SetDouble("livello", 4.25); });
  API_Element sloped = Place("GD3_SLOPED_PLATEAU");
  DiggingLP lp;
  double level = 0.0;
  ASSERT_TRUE(lp.ReadLevel(flat, level));
  EXPECT_EQ(level, 4.25);
  // Starts as true so that the flat plateau's result must really be written; the sloped one then
  // has to turn it back.
  bool isSloped = true;
  ASSERT_TRUE(lp.ReadSlopedFlag(flat, isSloped));
  EXPECT_FALSE(isSloped);
  ASSERT_TRUE(lp.ReadSlopedFlag(sloped, isSloped));
  EXPECT_TRUE(isSloped);
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  EXPECT_FALSE(lp.ReadSlopedFlag(sloped, isSloped));
}

TEST_F(PlacedObjects, AWindowInFrontIsKeptAndOneBroughtThereClearsTheSelection) {
  API_Element road = Place("GD3_ROAD");
  // Selects the road through a handle that the test allocates and frees itself.
  auto selectRoad = [&] {
    API_Neig neig{};
    ASSERT_TRUE(ZR_ElemHeadToNeig(&neig, road.header));
    GSHandle items = BMAllocateHandle(sizeof(API_Neig), 0, 0);
    std::memcpy(*items, &neig, sizeof(neig));
    ASSERT_EQ(HostSelectionSet(items, 1, true), NoError);
    BMKillHandle(&items);
  };
  selectRoad();
  HostCore::Views::SetFrontWindow(API_WindowInfo{APIWind::FloorPlan});
  // The plan is already in front, so nothing is switched and the selection stays despite the true.
  ASSERT_TRUE(ActivatePlanWindow(true));
  EXPECT_EQ(ZR_CountSelection(false, 0, false, false, 0), 1);

  // This does switch windows, but false keeps the selection. The next call switches back with
  // true, and that clears it.
  ASSERT_TRUE(ActivateWindowKind4(false));
  EXPECT_TRUE(ZR_Is3DWindowFront());
  EXPECT_EQ(ZR_CountSelection(false, 0, false, false, 0), 1);
  ASSERT_TRUE(ActivatePlanWindow(true));
  EXPECT_TRUE(ZR_IsFloorPlanFront());
  EXPECT_EQ(ZR_CountSelection(false, 0, false, false, 0), 0);

  // The plan is in front, so the 3D window needs a real switch, and the refusal makes the call
  // fail.
  HostCore::RefuseOperation("CHWD", APIERR_REFUSED);
  EXPECT_FALSE(ActivateWindowKind4(true));
}

}  // namespace
