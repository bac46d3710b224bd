#pragma once
// The tool settings records: one plain record per tool, its fields in stored order, each value
// addressed by a small item number through typed accessors. An item number names one value across the
// whole add-on: dialogs, parameter classes, preferences and the command manager all use it.
//
// Every accessor takes a signed 16-bit item. An item the accessor does not know (another kind's, a
// text without accessor, a negative number) reads as 0, 0.0, "" or a black colour and is ignored on
// writing. Constructors and Clear set every number to 0 and every text to "".
#include <cstddef>
#include <cstdint>

#include "common/text/ZR_String.h"
#include "host/api/APIAttributes.h"

// One accessor item of a record: its number and the field that holds it.
template <typename Record, typename Value>
struct Item {
  int16_t item;
  Value Record::*field;
};

// The typed accessors every record shares, over the record's own item tables: kShorts, kDoubles and
// kTexts, each present only where the record has items of that type (an accessor is made only where it
// is used, so a record without double items that asks for GetDouble does not compile). An item missing
// from the table reads as 0, 0.0 or "" and is ignored on writing.
// The base holds nothing: a record keeps its size and its fields their offsets.
template <typename Record>
struct ItemRecord {
  int16_t GetShort(int16_t item) const {
    return Find(Record::kShorts, item);
  }
  void SetShort(int16_t item, int16_t value) {
    Store(Record::kShorts, item, value);
  }
  double GetDouble(int16_t item) const {
    return Find(Record::kDoubles, item);
  }
  void SetDouble(int16_t item, double value) {
    Store(Record::kDoubles, item, value);
  }
  const char* GetText(int16_t item) const {
    for (const auto& entry : Record::kTexts)
      if (entry.item == item)
        return (self().*entry.field).GetText();
    return "";
  }
  void SetText(int16_t item, const char* text) {
    for (const auto& entry : Record::kTexts)
      if (entry.item == item)
        self().*entry.field = text != nullptr ? text : "";
  }

private:
  const Record& self() const { return static_cast<const Record&>(*this); }
  Record& self() { return static_cast<Record&>(*this); }

  template <typename Value, std::size_t N>
  Value Find(const Item<Record, Value> (&items)[N], int16_t item) const {
    for (const auto& entry : items)
      if (entry.item == item)
        return self().*entry.field;
    return Value{};
  }
  template <typename Value, std::size_t N>
  void Store(const Item<Record, Value> (&items)[N], int16_t item, const Value& value) {
    for (const auto& entry : items)
      if (entry.item == item) {
        self().*entry.field = value;
        return;
      }
  }
};

// Built-in values that several records share.
namespace ToolDefaults {
constexpr int16_t Layer = 1;  // until the add-on's own layer is assigned
constexpr double Angle60 = 1.0471975511965976;
constexpr double Angle90 = 1.5707963267948966;
constexpr double Angle5 = 0.08726646259971647;
constexpr double Angle25 = 0.4363323129985824;
}  // namespace ToolDefaults

// Values shared by several tools (tool kind 0).
struct GeneralSettings : ItemRecord<GeneralSettings> {
  int16_t deleteSources = 0;       // 0: delete the source elements after a command that offers it
  int16_t obstacleShow2D = 0;      // 1: obstacle outline shown in plan
  int16_t obstaclePen = 0;         // 2
  int16_t obstacleLineType = 0;    // 3
  double sidewalkWidth = 0.0;      // 4: start value of the sidewalk dialog
  double roadWidth = 0.0;          // 5: start value of the road dialog
  double retainingThickness = 0.0; // 6: start value of the retaining-wall dialog
  int16_t paintMaterial = 0;       // 7: material of the coloured area
  double unstoredValue = 0.0;      // 8
  double cameraValue = 0.0;        // 9

  static constexpr Item<GeneralSettings, int16_t> kShorts[] = {
      {0, &GeneralSettings::deleteSources}, {1, &GeneralSettings::obstacleShow2D},
      {2, &GeneralSettings::obstaclePen}, {3, &GeneralSettings::obstacleLineType},
      {7, &GeneralSettings::paintMaterial}};
  static constexpr Item<GeneralSettings, double> kDoubles[] = {
      {4, &GeneralSettings::sidewalkWidth}, {5, &GeneralSettings::roadWidth},
      {6, &GeneralSettings::retainingThickness}, {8, &GeneralSettings::unstoredValue},
      {9, &GeneralSettings::cameraValue}};
};

// Survey points (tool kind 1).
struct PointSettings : ItemRecord<PointSettings> {
  int16_t pen2D = 0;         // 0
  int16_t layer = 0;         // 1
  ZR_String code{""};        // 2: written into each new point (read only)
  int32_t nextNumber = 0;    // 3: running number, 0..99999 (read only)
  double elevation = 0.0;    // 4: reached only through the command manager's double access

  static constexpr Item<PointSettings, int16_t> kShorts[] = {
      {0, &PointSettings::pen2D}, {1, &PointSettings::layer}};

  const char* GetText(int16_t item) const;
  int32_t GetLong(int16_t item) const;
  void Clear();
  // After a point is created its number moves on: 1, 2, ..., 99999, 0, 1 ...
  void AdvancePointNumber();
  // Point numbers have five digits: every number that becomes one (typed, advanced, given to a copy) is
  // taken modulo 100000, into 0..99999.
  static int32_t WrapNumber(int64_t number);
};

// Constraint lines (tool kind 2). The fields lie as line type, pen, layer.
struct ConstraintSettings : ItemRecord<ConstraintSettings> {
  int16_t lineType = 0;  // 1
  int16_t pen2D = 0;     // 0
  int16_t layer = 0;     // 2

  static constexpr Item<ConstraintSettings, int16_t> kShorts[] = {
      {0, &ConstraintSettings::pen2D}, {1, &ConstraintSettings::lineType}, {2, &ConstraintSettings::layer}};
};

// Outline fills (tool kind 3).
struct OutlineSettings : ItemRecord<OutlineSettings> {
  int16_t pen2D = 0;       // 0
  int16_t fillPen = 0;     // 1
  int16_t fillBkgPen = 0;  // 2
  int16_t fillType = 0;    // 3
  int16_t lineType = 0;    // 4
  int16_t layer = 0;       // 5
  ZR_String name{""};      // no item

  static constexpr Item<OutlineSettings, int16_t> kShorts[] = {
      {0, &OutlineSettings::pen2D}, {1, &OutlineSettings::fillPen}, {2, &OutlineSettings::fillBkgPen},
      {3, &OutlineSettings::fillType}, {4, &OutlineSettings::lineType}, {5, &OutlineSettings::layer}};

  void Clear();
};

// Terrains (tool kind 4).
struct TerrainSettings : ItemRecord<TerrainSettings> {
  int16_t lineType = 0;        // 0: triangle edges in plan
  int16_t contourPen = 0;      // 1
  int16_t ridgePen = 0;        // 2
  int16_t triangles2D = 0;     // 3: 1 hidden, 2 shown
  int16_t fillType = 0;        // 4
  int16_t fillPen = 0;         // 5
  int16_t fillBkgPen = 0;      // 6
  int16_t fillContourPen = 0;  // 7
  int16_t topMaterial = 0;     // 8
  int16_t sideMaterial = 0;    // 9
  int16_t bottomMaterial = 0;  // 10
  int16_t triangles3D = 0;     // 11: 1 hidden, 0 shown
  ZR_String name{""};          // 12
  int16_t layer = 0;           // 13

  static constexpr Item<TerrainSettings, int16_t> kShorts[] = {
      {0, &TerrainSettings::lineType}, {1, &TerrainSettings::contourPen}, {2, &TerrainSettings::ridgePen},
      {3, &TerrainSettings::triangles2D}, {4, &TerrainSettings::fillType}, {5, &TerrainSettings::fillPen},
      {6, &TerrainSettings::fillBkgPen}, {7, &TerrainSettings::fillContourPen},
      {8, &TerrainSettings::topMaterial}, {9, &TerrainSettings::sideMaterial},
      {10, &TerrainSettings::bottomMaterial}, {11, &TerrainSettings::triangles3D},
      {13, &TerrainSettings::layer}};

  const char* GetText(int16_t item) const;
  void Clear();
  void SetDefaults();
};

// Contour lines and the depth display (tool kind 5). Item 11, the primary-contour step, has no
// accessor: the object transfer reads and writes `mainStep` directly.
struct ContourLineSettings : ItemRecord<ContourLineSettings> {
  double minAltitude = 0.0;      // 0
  double maxAltitude = 0.0;      // 1
  double step = 0.0;             // 2
  int16_t layer = 0;             // 3
  int16_t lineType = 0;          // 4
  int16_t pen = 0;               // 5: ordinary lines
  int16_t show2D = 0;            // 6
  int16_t show3D = 0;            // 7
  int16_t showSections = 0;      // 8
  int16_t mainLines = 0;         // 9
  int16_t mainPen = 0;           // 10
  int32_t mainStep = 0;          // 11: a primary line every so many lines
  int16_t useDepthLevel1 = 0;    // 12
  int16_t useDepthLevel2 = 0;    // 13
  double depthMin = 0.0;         // 14
  double depthLevel1 = 0.0;      // 15
  double depthLevel2 = 0.0;      // 16
  double depthMax = 0.0;         // 17
  API_RGBColor colours[4] = {};  // 18..21
  int16_t depthPen = 0;          // 22
  int16_t depthColour1 = 0;      // 26
  int16_t depthColour2 = 0;      // 23
  int16_t depthColour3 = 0;      // 25
  int16_t depthColour4 = 0;      // 24

  static constexpr Item<ContourLineSettings, int16_t> kShorts[] = {
      {3, &ContourLineSettings::layer}, {4, &ContourLineSettings::lineType}, {5, &ContourLineSettings::pen},
      {6, &ContourLineSettings::show2D}, {7, &ContourLineSettings::show3D},
      {8, &ContourLineSettings::showSections}, {9, &ContourLineSettings::mainLines},
      {10, &ContourLineSettings::mainPen}, {12, &ContourLineSettings::useDepthLevel1},
      {13, &ContourLineSettings::useDepthLevel2}, {22, &ContourLineSettings::depthPen},
      {23, &ContourLineSettings::depthColour2}, {24, &ContourLineSettings::depthColour4},
      {25, &ContourLineSettings::depthColour3}, {26, &ContourLineSettings::depthColour1}};
  static constexpr Item<ContourLineSettings, double> kDoubles[] = {
      {0, &ContourLineSettings::minAltitude}, {1, &ContourLineSettings::maxAltitude},
      {2, &ContourLineSettings::step}, {14, &ContourLineSettings::depthMin},
      {15, &ContourLineSettings::depthLevel1}, {16, &ContourLineSettings::depthLevel2},
      {17, &ContourLineSettings::depthMax}};

  API_RGBColor& GetColour(API_RGBColor& out, int16_t item) const;
  void SetColour(int16_t item, API_RGBColor colour);
  // Every number, the step and every colour component 0; the record has no text, so this is also its
  // initialisation.
  void Clear();
  void SetDefaults();
  // Only the items the preferences do not store.
  void SetRangeDefaults();
  // Every item whose flag is set, from the source; the layer and line type (3, 4) travel in the element
  // record and are never copied here.
  void CopyChanged(const uint8_t flags[27], const ContourLineSettings& source);
};

// Contour lines drawn as plain plan elements (no tool kind).
struct ContourDrawSettings : ItemRecord<ContourDrawSettings> {
  double value = 0.0;      // 0: no accessor
  int16_t hotspotPen = 0;  // 1
  int16_t linePen = 0;     // 2
  int16_t lineType = 0;    // 3
  int16_t layer = 0;       // 4

  static constexpr Item<ContourDrawSettings, int16_t> kShorts[] = {
      {1, &ContourDrawSettings::hotspotPen}, {2, &ContourDrawSettings::linePen},
      {3, &ContourDrawSettings::lineType}, {4, &ContourDrawSettings::layer}};
};

// Plateaus (tool kind 7). Item 5 is the name, without accessor.
struct DiggingSettings : ItemRecord<DiggingSettings> {
  int16_t sloped = 0;            // 0: 0 level, 1 sloping
  double level = 0.0;            // 1
  int16_t layer = 0;             // 2
  double cutAngle = 0.0;         // 3
  double fillAngle = 0.0;        // 4
  ZR_String name{""};            // 5
  int16_t topMaterial = 0;       // 6
  int16_t fillMaterial = 0;      // 7
  int16_t cutMaterial = 0;       // 8
  double slope = 0.0;            // 9
  int16_t resolution = 0;        // 10
  int16_t show2D = 0;            // 11
  int16_t pen2D = 0;             // 12
  int16_t pen3D = 0;             // 13
  int16_t obstacleShow2D = 0;    // 14
  int16_t obstaclePen = 0;       // 15
  int16_t obstacleLineType = 0;  // 16
  double cutExtension = 0.0;     // 17
  double fillExtension = 0.0;    // 18

  static constexpr Item<DiggingSettings, int16_t> kShorts[] = {
      {0, &DiggingSettings::sloped}, {2, &DiggingSettings::layer}, {6, &DiggingSettings::topMaterial},
      {7, &DiggingSettings::fillMaterial}, {8, &DiggingSettings::cutMaterial},
      {10, &DiggingSettings::resolution}, {11, &DiggingSettings::show2D}, {12, &DiggingSettings::pen2D},
      {13, &DiggingSettings::pen3D}, {14, &DiggingSettings::obstacleShow2D},
      {15, &DiggingSettings::obstaclePen}, {16, &DiggingSettings::obstacleLineType}};
  static constexpr Item<DiggingSettings, double> kDoubles[] = {
      {1, &DiggingSettings::level}, {3, &DiggingSettings::cutAngle}, {4, &DiggingSettings::fillAngle},
      {9, &DiggingSettings::slope}, {17, &DiggingSettings::cutExtension},
      {18, &DiggingSettings::fillExtension}};

  void Clear();
  void SetDefaults();
};

// Roads (tool kind 6). Item 5 is the name, without accessor.
struct RoadSettings : ItemRecord<RoadSettings> {
  int16_t layer = 0;             // 0
  double leftCutAngle = 0.0;     // 1
  double rightCutAngle = 0.0;    // 2
  double leftFillAngle = 0.0;    // 3
  double rightFillAngle = 0.0;   // 4
  ZR_String name{""};            // 5
  int16_t material = 0;          // 6
  int16_t fillMaterial = 0;      // 7
  int16_t cutMaterial = 0;       // 8
  int16_t resolution = 0;        // 9
  int16_t show2D = 0;            // 10
  int16_t pen2D = 0;             // 11
  int16_t pen3D = 0;             // 12
  int16_t obstacleShow2D = 0;    // 13
  int16_t obstaclePen = 0;       // 14
  int16_t obstacleLineType = 0;  // 15
  double cutExtension = 0.0;     // 16
  double fillExtension = 0.0;    // 17

  static constexpr Item<RoadSettings, int16_t> kShorts[] = {
      {0, &RoadSettings::layer}, {6, &RoadSettings::material}, {7, &RoadSettings::fillMaterial},
      {8, &RoadSettings::cutMaterial}, {9, &RoadSettings::resolution}, {10, &RoadSettings::show2D},
      {11, &RoadSettings::pen2D}, {12, &RoadSettings::pen3D}, {13, &RoadSettings::obstacleShow2D},
      {14, &RoadSettings::obstaclePen}, {15, &RoadSettings::obstacleLineType}};
  static constexpr Item<RoadSettings, double> kDoubles[] = {
      {1, &RoadSettings::leftCutAngle}, {2, &RoadSettings::rightCutAngle}, {3, &RoadSettings::leftFillAngle},
      {4, &RoadSettings::rightFillAngle}, {16, &RoadSettings::cutExtension},
      {17, &RoadSettings::fillExtension}};

  void Clear();
  void SetDefaults();
};

// Road longitudinal sections (tool kind 17). Item 9 is the font name, without accessor.
struct SectionSettings : ItemRecord<SectionSettings> {
  int16_t layer = 0;           // 0
  double bottomLevel = 0.0;    // 1
  int16_t straightPen = 0;     // 2
  int16_t curvePen = 0;        // 3
  int16_t terrainPen = 0;      // 4
  int16_t leaderLineType = 0;  // 5
  int16_t leaderPen = 0;       // 6
  int16_t gridLineType = 0;    // 7
  int16_t gridPen = 0;         // 8
  ZR_String fontName{""};      // 9
  double textSize = 0.0;       // 10
  int16_t textPen = 0;         // 11
  int16_t showPlan = 0;        // 12
  int16_t showLeft = 0;        // 13
  int16_t showRight = 0;       // 14
  int16_t flipLeft = 0;        // 15
  int16_t flipRight = 0;       // 16

  static constexpr Item<SectionSettings, int16_t> kShorts[] = {
      {0, &SectionSettings::layer}, {2, &SectionSettings::straightPen}, {3, &SectionSettings::curvePen},
      {4, &SectionSettings::terrainPen}, {5, &SectionSettings::leaderLineType},
      {6, &SectionSettings::leaderPen}, {7, &SectionSettings::gridLineType}, {8, &SectionSettings::gridPen},
      {11, &SectionSettings::textPen}, {12, &SectionSettings::showPlan}, {13, &SectionSettings::showLeft},
      {14, &SectionSettings::showRight}, {15, &SectionSettings::flipLeft},
      {16, &SectionSettings::flipRight}};
  static constexpr Item<SectionSettings, double> kDoubles[] = {
      {1, &SectionSettings::bottomLevel}, {10, &SectionSettings::textSize}};

  void Clear();
  // The font is the host's default text font, which the caller passes.
  void SetDefaults(const char* defaultFontName);
  // The items 1 to 16 whose change flag (17 flags, one per item) is set, from source into target; the
  // layer (item 0) is the element's and goes by the element mask.
  static void CopyChanged(const uint8_t* flags, SectionSettings& target, const SectionSettings& source);
};

// Coloured areas (tool kind 8).
struct PaintSettings : ItemRecord<PaintSettings> {
  int16_t show2D = 0;      // 0
  int16_t layer = 0;       // 1
  ZR_String name{""};      // 2
  double distance = 0.0;   // 3: reached only through the command manager's double access
  int16_t resolution = 0;  // 4
  int16_t showName = 0;    // 5

  static constexpr Item<PaintSettings, int16_t> kShorts[] = {
      {0, &PaintSettings::show2D}, {1, &PaintSettings::layer}, {4, &PaintSettings::resolution},
      {5, &PaintSettings::showName}};

  void SetText(int16_t item, const char* text);
  void Clear();
};

// Walls (tool kind 10).
struct WallSettings : ItemRecord<WallSettings> {
  int16_t pen3D = 0;       // 0
  int16_t material = 0;    // 1
  double thickness = 0.0;  // 2
  ZR_String side{""};      // 3: side of its line the wall stands on
  int16_t fillType = 0;    // 4
  int16_t fillPen = 0;     // 5
  int16_t fillBkgPen = 0;  // 6
  int16_t pen2D = 0;       // 7
  int16_t layer = 0;       // 8
  ZR_String name{""};      // 9
  double height = 0.0;     // 10
  int16_t resolution = 0;  // 11

  static constexpr Item<WallSettings, int16_t> kShorts[] = {
      {0, &WallSettings::pen3D}, {1, &WallSettings::material}, {4, &WallSettings::fillType},
      {5, &WallSettings::fillPen}, {6, &WallSettings::fillBkgPen}, {7, &WallSettings::pen2D},
      {8, &WallSettings::layer}, {11, &WallSettings::resolution}};
  static constexpr Item<WallSettings, double> kDoubles[] = {
      {2, &WallSettings::thickness}, {10, &WallSettings::height}};
  static constexpr Item<WallSettings, ZR_String> kTexts[] = {
      {3, &WallSettings::side}, {9, &WallSettings::name}};

  void Clear();
  void SetDefaults();
};

// Buildings (tool kind 9). Item 10 is the name, without accessor.
struct BuildingSettings : ItemRecord<BuildingSettings> {
  int16_t pen3D = 0;            // 0
  int16_t material = 0;         // 1
  int16_t showRoof = 0;         // 2
  double roofAngle = 0.0;       // 3
  int16_t roofMaterial = 0;     // 4
  int16_t fillType = 0;         // 5
  int16_t fillPen = 0;          // 6
  int16_t fillBkgPen = 0;       // 7
  int16_t pen2D = 0;            // 8
  int16_t layer = 0;            // 9
  ZR_String name{""};           // 10
  double height = 0.0;          // 11: the object's height, signed
  int16_t resolution = 0;       // 12
  double buildingHeight = 0.0;  // 13

  static constexpr Item<BuildingSettings, int16_t> kShorts[] = {
      {0, &BuildingSettings::pen3D}, {1, &BuildingSettings::material}, {2, &BuildingSettings::showRoof},
      {4, &BuildingSettings::roofMaterial}, {5, &BuildingSettings::fillType},
      {6, &BuildingSettings::fillPen}, {7, &BuildingSettings::fillBkgPen}, {8, &BuildingSettings::pen2D},
      {9, &BuildingSettings::layer}, {12, &BuildingSettings::resolution}};
  static constexpr Item<BuildingSettings, double> kDoubles[] = {
      {3, &BuildingSettings::roofAngle}, {11, &BuildingSettings::height},
      {13, &BuildingSettings::buildingHeight}};

  void Clear();
  void SetDefaults();
};

// Sidewalks (tool kind 11). Item 6, the thickness, has no accessor.
struct SideWalkSettings : ItemRecord<SideWalkSettings> {
  int16_t layer = 0;         // 0
  ZR_String name{""};        // 1 (set only)
  int16_t material = 0;      // 2
  int16_t fillMaterial = 0;  // 3
  int16_t cutMaterial = 0;   // 4
  int16_t resolution = 0;    // 5
  double thickness = 0.0;    // 6
  int16_t show2D = 0;        // 7
  int16_t pen2D = 0;         // 8
  int16_t pen3D = 0;         // 9
  int16_t leftSide = 0;      // 10

  static constexpr Item<SideWalkSettings, int16_t> kShorts[] = {
      {0, &SideWalkSettings::layer}, {2, &SideWalkSettings::material}, {3, &SideWalkSettings::fillMaterial},
      {4, &SideWalkSettings::cutMaterial}, {5, &SideWalkSettings::resolution},
      {7, &SideWalkSettings::show2D}, {8, &SideWalkSettings::pen2D}, {9, &SideWalkSettings::pen3D},
      {10, &SideWalkSettings::leftSide}};

  static constexpr int kChangeFlags = 10;  // items 0..9; item 10 has none

  void SetText(int16_t item, const char* text);
  void Clear();
  void SetDefaults();
  // Copies the items 2..8 whose change flag is set from source to target.
  static void CopyChanged(const uint8_t flags[kChangeFlags], SideWalkSettings& target, const SideWalkSettings& source);
};

// Basins (tool kind 12). The nine 16-bit fields lie in the order of items 0, 1, 3, 4, 5, 6, 2, 8, 7.
struct BasinSettings : ItemRecord<BasinSettings> {
  int16_t pen3D = 0;       // 0
  int16_t material = 0;    // 1
  int16_t lineType = 0;    // 3
  int16_t fillType = 0;    // 4
  int16_t fillPen = 0;     // 5
  int16_t fillBkgPen = 0;  // 6
  int16_t pen2D = 0;       // 2
  int16_t layer = 0;       // 8
  int16_t showFill = 0;    // 7
  ZR_String name{""};      // no item
  double depth = 0.0;      // 10: reached only through the command manager's double access

  static constexpr Item<BasinSettings, int16_t> kShorts[] = {
      {0, &BasinSettings::pen3D}, {1, &BasinSettings::material}, {2, &BasinSettings::pen2D},
      {3, &BasinSettings::lineType}, {4, &BasinSettings::fillType}, {5, &BasinSettings::fillPen},
      {6, &BasinSettings::fillBkgPen}, {7, &BasinSettings::showFill}, {8, &BasinSettings::layer}};

  void Clear();
  void SetDefaults();
};

// Spot heights (tool kinds 13 and 14). Item 7 is the font name, without accessor.
struct MarkerSettings : ItemRecord<MarkerSettings> {
  int16_t choice = 0;        // 0: made in the spot-height dialog
  int16_t layer = 0;         // 1
  int16_t markerType = 0;    // 2
  double markerSize = 0.0;   // 3
  int16_t markerPen = 0;     // 4
  double angle = 0.0;        // 5
  int16_t textPen = 0;       // 6
  ZR_String fontName{""};    // 7
  double textSize = 0.0;     // 8
  int16_t italic = 0;        // 9
  int16_t showLevel = 0;     // 10
  int16_t showCode = 0;      // 11
  double stepX = 0.0;        // 12
  double stepY = 0.0;        // 13

  static constexpr Item<MarkerSettings, int16_t> kShorts[] = {
      {0, &MarkerSettings::choice}, {1, &MarkerSettings::layer}, {2, &MarkerSettings::markerType},
      {4, &MarkerSettings::markerPen}, {6, &MarkerSettings::textPen}, {9, &MarkerSettings::italic},
      {10, &MarkerSettings::showLevel}, {11, &MarkerSettings::showCode}};
  static constexpr Item<MarkerSettings, double> kDoubles[] = {
      {3, &MarkerSettings::markerSize}, {5, &MarkerSettings::angle}, {8, &MarkerSettings::textSize},
      {12, &MarkerSettings::stepX}, {13, &MarkerSettings::stepY}};

  void Clear();
  void SetDefaults(const char* defaultFontName);
};

// Retaining walls (tool kind 15). Item 10 is the name, without accessor.
struct ObstacleSettings : ItemRecord<ObstacleSettings> {
  double height = 0.0;      // 0
  double leftAngle = 0.0;   // 1
  double rightAngle = 0.0;  // 2
  int16_t pen3D = 0;        // 3
  int16_t resolution = 0;   // 4
  int16_t material = 0;     // 5
  int16_t pen2D = 0;        // 6
  int16_t fillType = 0;     // 7
  int16_t fillPen = 0;      // 8
  int16_t fillBkgPen = 0;   // 9
  ZR_String name{""};       // 10
  int16_t layer = 0;        // 11

  static constexpr Item<ObstacleSettings, int16_t> kShorts[] = {
      {3, &ObstacleSettings::pen3D}, {4, &ObstacleSettings::resolution}, {5, &ObstacleSettings::material},
      {6, &ObstacleSettings::pen2D}, {7, &ObstacleSettings::fillType}, {8, &ObstacleSettings::fillPen},
      {9, &ObstacleSettings::fillBkgPen}, {11, &ObstacleSettings::layer}};
  static constexpr Item<ObstacleSettings, double> kDoubles[] = {
      {0, &ObstacleSettings::height}, {1, &ObstacleSettings::leftAngle}, {2, &ObstacleSettings::rightAngle}};

  void Clear();
  void SetDefaults();
  // The items 0, 1, 2 and 4 to 9 whose flag is set, from source; items 3, 10 and 11 are element fields
  // and travel through the element mask.
  void CopyChanged(const uint8_t flags[12], const ObstacleSettings& source);
};

// The record of tool kind 16, which no command reads: kept so that the accessors answer for the kind.
struct UnusedToolSettings {
  int16_t layer = 0;           // 0
  int16_t shorts[4] = {};      // 1, 5, 6, 7
  double doubles[5] = {};      // 2, 3, 4, 8, 9

  int16_t GetShort(int16_t item) const;
  void SetShort(int16_t item, int16_t value);
  double GetDouble(int16_t item) const;
  void SetDouble(int16_t item, double value);
};
