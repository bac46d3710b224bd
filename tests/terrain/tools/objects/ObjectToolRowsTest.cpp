// The rows that drive the object tools' shared steps: each tool's record items must name the settings
// fields its objects keep in their own record, or an edit or a placing again would carry the layer, pen,
// line type or listing ID into the wrong field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "terrain/tools/objects/RetainingWalls.h"
#include "terrain/tools/objects/RoadSections.h"
#include "terrain/tools/objects/SettingsEditRows.h"

namespace {

// An object whose record fields all differ from each other and from any default.
API_Element Placed() {
  API_Element object{};
  object.header.layer = 7;
  object.object.pen = 5;
  object.object.ltypeInd = 3;
  std::strcpy(object.object.idText, "NORTH");
  return object;
}

// What a tool's settings hold after the record's fields were taken, other fields left at 0.
struct Taken {
  int16_t layer, pen, lineType;
  std::string name;
};

// The settings' pen and line type fields (null where the record has no such field to compare).
template <typename Settings>
using ShortField = std::type_identity_t<int16_t Settings::*>;

template <typename Settings>
Taken Take(const ToolSteps::RecordItems& items, Settings& settings, ShortField<Settings> pen,
           ShortField<Settings> lineType) {
  ToolSteps::TakeRecordFields(items, Placed(), settings);
  Taken taken{settings.layer, pen != nullptr ? settings.*pen : int16_t{0},
              lineType != nullptr ? settings.*lineType : int16_t{0}, ""};
  if constexpr (requires { settings.name; })
    taken.name = settings.name.GetText();
  return taken;
}

TEST(ObjectToolRows, EachToolTakesItsOwnRecordFieldsIntoTheMatchingSettings) {
  struct Case {
    const char* tool;
    Taken taken;
    Taken expected;
  };
  RoadSettings road;
  SideWalkSettings sidewalk;
  DiggingSettings plateau;
  BasinSettings basin;
  BuildingSettings building;
  WallSettings wall;
  ObstacleSettings obstacle;
  SectionSettings section;
  const Case cases[] = {
      {"road", Take(ToolSteps::kRoadItems.items, road, &RoadSettings::pen3D, nullptr), {7, 5, 0, "NORTH"}},
      {"sidewalk", Take(ToolSteps::kSideWalkItems.items, sidewalk, &SideWalkSettings::pen3D, nullptr),
       {7, 5, 0, "NORTH"}},
      {"plateau", Take(ToolSteps::kPlateauItems.items, plateau, &DiggingSettings::pen3D, nullptr),
       {7, 5, 0, "NORTH"}},
      // A basin's pen is its own setting, its line type the record's.
      {"basin", Take(ToolSteps::kBasinItems.items, basin, &BasinSettings::pen3D, &BasinSettings::lineType),
       {7, 0, 3, "NORTH"}},
      {"building", Take(ToolSteps::kBuildingItems.items, building, &BuildingSettings::pen3D, nullptr),
       {7, 0, 0, "NORTH"}},
      {"wall", Take(ToolSteps::kWallItems.items, wall, &WallSettings::pen3D, nullptr), {7, 0, 0, "NORTH"}},
      {"retaining wall", Take(ToolSteps::kObstacleItems.items, obstacle, &ObstacleSettings::pen3D, nullptr),
       {7, 5, 0, "NORTH"}},
      {"section", Take(ToolSteps::kSectionItems.items, section, nullptr, nullptr), {7, 0, 0, ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.taken.layer, c.expected.layer) << c.tool;
    EXPECT_EQ(c.taken.pen, c.expected.pen) << c.tool;
    EXPECT_EQ(c.taken.lineType, c.expected.lineType) << c.tool;
    EXPECT_EQ(c.taken.name, c.expected.name) << c.tool;
  }
}

}  // namespace
