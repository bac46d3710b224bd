/*
 * These tests check the settings records and the CommandSettings object that holds one record per
 * command. Values are reached by a kind, which picks the record, and an item number, which picks
 * the field and must match the field's type. An item of another type, or an unknown kind, reads as
 * zero or empty text and ignores writes. Further tests cover the built-in defaults, the layer
 * given to the records, the shared pens and the copying of flagged items.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "terrain/model/settings/CommandSettings.h"

namespace {

TEST(CommandSettings, SpotHeightKindsShareOneRecord) {
  CommandSettings settings;
  // Written through kind 13 and read through kind 14, then the other way round for the double:
  // both kinds lead to markerSettings.
  settings.SetShortSetting(13, 4, 77);
  EXPECT_EQ(settings.GetShortSetting(14, 4), 77);
  settings.SetDoubleSetting(14, 8, 1.75);
  EXPECT_EQ(settings.GetDoubleSetting(13, 8), 1.75);
  EXPECT_EQ(settings.markerSettings.markerPen, 77);
}

TEST(CommandSettings, DoubleAccessIsRoutedByKind) {
  CommandSettings settings;
  settings.SetBuiltInDefaults("Arial");
  settings.pointSettings.elevation = 12.5;
  settings.basinSettings.depth = 2.25;
  // Rows that expect 0.0 mostly name an item that is no double or a kind without a record. Item 3
  // of kind 1, for example, is the point number, which defaults to 1 as a long but reads 0.0 here.
  struct Case {
    int16_t kind;
    int16_t item;
    double expected;
  } cases[] = {
      {1, 4, 12.5},  {1, 3, 0.0},         {8, 3, 0.01},  {8, 4, 0.0},  {12, 10, 2.25}, {12, 0, 0.0},
      {3, 0, 0.0},   {2, 0, 0.0},         {4, 1, 0.0},   {11, 6, 0.0}, {0, 5, 6.0},    {0, 9, 10.0},
      {6, 16, 2.0},  {7, 1, 10.0},        {15, 0, 0.5},  {17, 10, 2.0}, {10, 2, 0.45}, {9, 11, 9.0},
      {5, 1, 30.0},  {13, 3, 3.0},        {16, 2, 0.0},  {18, 0, 0.0}, {-1, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(settings.GetDoubleSetting(c.kind, c.item), c.expected) << "kind " << c.kind << " item " << c.item;
  // These kinds have no double to write at items 0 and 6, so both calls must do nothing.
  for (int16_t kind : {2, 3, 4, 11, 18}) {
    CommandSettings before = settings;
    settings.SetDoubleSetting(kind, 0, 99.0);
    settings.SetDoubleSetting(kind, 6, 99.0);
    // The whole grid of kinds 0 to 17 and items 0 to 26 is compared with the copy, so a write that
    // strays into another record is caught too.
    for (int16_t k = 0; k <= 17; ++k)
      for (int16_t item = 0; item <= 26; ++item)
        ASSERT_EQ(settings.GetDoubleSetting(k, item), before.GetDoubleSetting(k, item)) << kind;
  }
  settings.SetDoubleSetting(1, 4, -3.0);
  EXPECT_EQ(settings.pointSettings.elevation, -3.0);
  EXPECT_EQ(settings.GetShortSetting(18, 0), 0);
}

TEST(CommandSettings, SharedPensReachRoadsGeneralAndPlateaus) {
  CommandSettings settings;
  int16_t show = 1, pen = 22, lineType = 7;
  settings.SetSharedPens(show, pen, lineType);
  // The three values land in consecutive items, but the first item differs: 13 in kind 6, 1 in
  // kind 0 and 14 in kind 7.
  for (auto [kind, first] : {std::pair<int16_t, int16_t>{6, 13}, {0, 1}, {7, 14}}) {
    EXPECT_EQ(settings.GetShortSetting(kind, first), 1) << kind;
    EXPECT_EQ(settings.GetShortSetting(kind, first + 1), 22) << kind;
    EXPECT_EQ(settings.GetShortSetting(kind, first + 2), 7) << kind;
  }
}

TEST(CommandSettings, BuiltInDefaultsWhenThePreferencesPartIsMissing) {
  CommandSettings settings;
  settings.SetBuiltInDefaults("Arial");
  // The shared pens do not start out equal: items 1 to 3 of kind 0 are 0, 10 and 5, while kinds 6
  // and 7 begin with 1, 3 and 5.
  const int16_t general[] = {0, 0, 10, 5};
  const int16_t obstacle[] = {1, 3, 5};
  for (int16_t item = 0; item < 4; ++item)
    EXPECT_EQ(settings.GetShortSetting(0, item), general[item]) << item;
  for (int16_t item = 0; item < 3; ++item) {
    EXPECT_EQ(settings.GetShortSetting(6, 13 + item), obstacle[item]);
    EXPECT_EQ(settings.GetShortSetting(7, 14 + item), obstacle[item]);
  }
  EXPECT_STREQ(settings.pointSettings.GetText(2), "Point");
  EXPECT_EQ(settings.pointSettings.GetLong(3), 1);
  EXPECT_STREQ(settings.terrainSettings.GetText(12), "TERRAIN");
  EXPECT_STREQ(settings.sectionSettings.fontName.GetText(), "Arial");
  EXPECT_STREQ(settings.obstacleSettings.name.GetText(), "RETAINING WALL");
  EXPECT_EQ(settings.contourDrawSettings.hotspotPen, 10);
  EXPECT_EQ(settings.contourDrawSettings.linePen, 9);
  EXPECT_EQ(settings.contourLineSettings.mainStep, 5);
  EXPECT_DOUBLE_EQ(settings.contourLineSettings.colours[1].f_green, 90.0 / 255.0);
  // Angles are stored in radians: the slope of 5 degrees is about 0.0873, the roof angle of 25
  // degrees about 0.4363.
  EXPECT_DOUBLE_EQ(settings.diggingSettings.slope, 5.0 * 3.141592653589793 / 180.0);
  EXPECT_DOUBLE_EQ(settings.buildingSettings.roofAngle, 25.0 * 3.141592653589793 / 180.0);
  // Every record's layer item holds 1 until the add-on's layer is assigned.
  struct LayerItem {
    int16_t kind;
    int16_t item;
  } layers[] = {{1, 1}, {2, 2}, {3, 5}, {4, 13}, {5, 3}, {6, 0}, {7, 2}, {8, 1}, {9, 9},
                {10, 8}, {11, 0}, {12, 8}, {13, 1}, {15, 11}, {16, 0}, {17, 0}};
  // Kind 14 is left out of the table because it shares its record with kind 13.
  for (const LayerItem& l : layers)
    EXPECT_EQ(settings.GetShortSetting(l.kind, l.item), 1) << l.kind;
  settings.AssignLayer(42);
  for (const LayerItem& l : layers)
    EXPECT_EQ(settings.GetShortSetting(l.kind, l.item), 42) << l.kind;
  EXPECT_EQ(settings.contourDrawSettings.GetShort(4), 42);
}

TEST(ToolSettings, ThePointNumberRunsUpTo99999AndWraps) {
  PointSettings points;
  points.nextNumber = 99998;
  points.AdvancePointNumber();
  EXPECT_EQ(points.GetLong(3), 99999);
  points.AdvancePointNumber();
  EXPECT_EQ(points.GetLong(3), 0);
  // Item 2 is the point's text, so as a long it reads 0.
  EXPECT_EQ(points.GetLong(2), 0);
}

TEST(ToolSettings, ItemsARecordDoesNotHaveReadAsNothingAndAreIgnored) {
  RoadSettings road;
  road.SetDefaults();
  RoadSettings before = road;
  EXPECT_EQ(road.GetShort(5), 0);  // the name
  road.SetDouble(5, 8.0);
  road.SetShort(1, 8);             // a double item
  road.SetDouble(6, 8.0);          // a 16-bit item
  EXPECT_EQ(road.GetShort(1), 0);
  EXPECT_EQ(road.GetDouble(6), 0.0);
  // The range runs past both ends of the item numbers, so negative and too large items are covered
  // as well.
  for (int16_t item = -2; item < 20; ++item) {
    EXPECT_EQ(road.GetShort(item), before.GetShort(item)) << item;
    EXPECT_EQ(road.GetDouble(item), before.GetDouble(item)) << item;
  }
  EXPECT_STREQ(road.name.GetText(), "ROAD");

  ContourLineSettings contour;
  contour.SetDefaults();
  EXPECT_EQ(contour.GetShort(11), 0);  // the primary-contour step is not an item
  // Filled with ones so that the zeros below prove that GetColour clears the caller's colour for
  // an item that is not a colour.
  API_RGBColor colour{1, 1, 1};
  EXPECT_EQ(contour.GetColour(colour, 17).f_red, 0.0);
  EXPECT_EQ(colour.f_blue, 0.0);
  contour.GetColour(colour, 21);
  EXPECT_DOUBLE_EQ(colour.f_green, 240.0 / 255.0);
  // Item 22 takes no colour, so the write is dropped and colours[3] keeps its red of 182/255.
  contour.SetColour(22, {0.5, 0.5, 0.5});
  EXPECT_DOUBLE_EQ(contour.colours[3].f_red, 182.0 / 255.0);

  TerrainSettings terrain;
  // A missing text comes back as an empty string and not as null, so a caller can use the pointer
  // without a check.
  ASSERT_NE(terrain.GetText(11), nullptr);
  EXPECT_STREQ(terrain.GetText(11), "");
  EXPECT_STREQ(WallSettings().GetText(3), "");
  EXPECT_EQ(GeneralSettings().GetShort(-1), 0);
}

TEST(ToolSettings, BasinItemsLieInTheirOwnOrder) {
  BasinSettings basin;
  basin.SetShort(2, 33);
  EXPECT_EQ(basin.GetShort(2), 33);
  EXPECT_EQ(basin.pen2D, 33);
  // The seventh of the nine 16-bit fields.
  EXPECT_EQ(offsetof(BasinSettings, pen2D), offsetof(BasinSettings, pen3D) + 6 * sizeof(int16_t));
  EXPECT_EQ(basin.GetShort(9), 0);  // the name has no 16-bit item
  basin.SetShort(9, 5);
  EXPECT_EQ(basin.GetShort(9), 0);
}

TEST(ToolSettings, ClearEmptiesTextsAndNumbers) {
  WallSettings wall;
  wall.SetDefaults();
  EXPECT_STREQ(wall.GetText(3), "left");
  // A null text is accepted and stored as an empty one.
  wall.SetText(9, nullptr);
  EXPECT_STREQ(wall.GetText(9), "");
  // Clear sets numbers to 0 and texts to empty; it does not bring the defaults back, so the side
  // is no longer "left".
  wall.Clear();
  EXPECT_EQ(wall.GetDouble(10), 0.0);
  EXPECT_STREQ(wall.GetText(3), "");
  ContourLineSettings contour;
  contour.SetDefaults();
  contour.Clear();
  EXPECT_EQ(contour.mainStep, 0);
  EXPECT_EQ(contour.colours[0].f_red, 0.0);
}

// Editing walls copies the flagged settings items only; the element fields (3D pen, ID text, layer) go
// through the element mask and stay.
TEST(ToolSettings, RetainingWallsTakeOnlyTheFlaggedItems) {
  ObstacleSettings edited;
  edited.SetDefaults();
  edited.height = 4.5;
  edited.leftAngle = 0.5;
  edited.rightAngle = 0.25;
  edited.pen3D = 40;
  edited.resolution = 12;
  edited.material = 7;
  edited.pen2D = 8;
  edited.fillType = 9;
  edited.fillPen = 10;
  edited.fillBkgPen = 11;
  edited.name = "EDITED";
  edited.layer = 5;
  ObstacleSettings wall;
  wall.SetDefaults();
  const ObstacleSettings before = wall;
  // One flag per item. Seven are set, yet among the fields checked below only the height, right
  // angle, fill type and fill background pen change.
  uint8_t flags[12] = {};
  for (int item : {0, 2, 3, 7, 9, 10, 11})
    flags[item] = 1;
  wall.CopyChanged(flags, edited);
  EXPECT_EQ(wall.height, 4.5);
  EXPECT_EQ(wall.leftAngle, before.leftAngle);
  EXPECT_EQ(wall.rightAngle, 0.25);
  EXPECT_EQ(wall.resolution, before.resolution);
  EXPECT_EQ(wall.fillType, 9);
  EXPECT_EQ(wall.fillBkgPen, 11);
  EXPECT_EQ(wall.fillPen, before.fillPen);
  EXPECT_EQ(wall.pen3D, before.pen3D);
  EXPECT_STREQ(wall.name.GetText(), before.name.GetText());
  EXPECT_EQ(wall.layer, before.layer);
}

}  // namespace
