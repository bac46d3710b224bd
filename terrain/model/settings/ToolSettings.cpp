/*
 * Gives the tool settings records their built-in values, their cleared state and the accessors
 * that the shared item tables do not cover. Clear replaces a record by a freshly constructed one,
 * and each SetDefaults assigns every field, so neither depends on what the record held before. The
 * CopyChanged methods carry over only values whose flag is set and index the flags by item number,
 * so the numbers used here must stay in step with the tables in the header.
 */
#include "terrain/model/settings/ToolSettings.h"

#include <cstddef>

namespace {

// Turns 0 to 255 components into the 0.0 to 1.0 range; dividing by 255.0 keeps the fraction, so
// 140 becomes about 0.549.
constexpr API_RGBColor Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Items of the kind-16 record, in the order of its arrays.
constexpr int16_t kUnusedShortItems[] = {1, 5, 6, 7};
// The position in the table is the index into the record's doubles, so item 8 lives in doubles[3].
// Table and array must keep the same length.
constexpr int16_t kUnusedDoubleItems[] = {2, 3, 4, 8, 9};

// Returns the item's position in the table, or -1 when it is not there: among the short items, 6
// gives 2 and 2 gives -1.
template <std::size_t N>
int32_t Slot(const int16_t (&items)[N], int16_t item) {
  for (std::size_t i = 0; i < N; ++i)
    if (items[i] == item)
      return static_cast<int32_t>(i);
  return -1;
}

const char* TextOf(const ZR_String& text) { return text.GetText(); }

// The accessors' base adds no bytes: the records the preferences and the objects store keep their size.
static_assert(sizeof(ConstraintSettings) == 3 * sizeof(int16_t));
// The double and the four 16-bit fields fill 8 + 8 = 16 bytes, which leaves no room for padding or
// for a base with data.
static_assert(sizeof(ContourDrawSettings) == sizeof(double) + 4 * sizeof(int16_t));

}  // namespace

// --- PointSettings -----------------------------------------------------------------------------------

const char* PointSettings::GetText(int16_t item) const { return item == 2 ? TextOf(code) : ""; }
// Handed out as 32 bits because numbers up to 99999 do not fit the 16-bit accessor.
int32_t PointSettings::GetLong(int16_t item) const { return item == 3 ? nextNumber : 0; }
void PointSettings::Clear() { *this = PointSettings{}; }
// Widened before the addition so that even the largest 32-bit number cannot overflow; 99999 + 1
// wraps to 0.
void PointSettings::AdvancePointNumber() { nextNumber = WrapNumber(int64_t{nextNumber} + 1); }
int32_t PointSettings::WrapNumber(int64_t number) {
  // The remainder takes the sign of the number, so -1 stays -1 here and the next line lifts it to
  // 99999.
  const int64_t wrapped = number % 100000;
  return static_cast<int32_t>(wrapped < 0 ? wrapped + 100000 : wrapped);
}

// --- OutlineSettings ---------------------------------------------------------------------------------

void OutlineSettings::Clear() { *this = OutlineSettings{}; }

// --- TerrainSettings ---------------------------------------------------------------------------------

const char* TerrainSettings::GetText(int16_t item) const { return item == 12 ? TextOf(name) : ""; }
void TerrainSettings::Clear() { *this = TerrainSettings{}; }

void TerrainSettings::SetDefaults() {
  lineType = 1;
  contourPen = 54;
  ridgePen = 60;
  // 1 hides the triangles both here and in triangles3D below, but the value for shown differs: 2
  // in plan, 0 in 3D.
  triangles2D = 1;
  fillType = 38;
  fillPen = 72;
  fillBkgPen = 79;
  fillContourPen = 71;
  topMaterial = 30;
  sideMaterial = 33;
  bottomMaterial = 33;
  triangles3D = 1;
  name = "TERRAIN";
  layer = ToolDefaults::Layer;
}

// --- ContourLineSettings -----------------------------------------------------------------------------

API_RGBColor& ContourLineSettings::GetColour(API_RGBColor& out, int16_t item) const {
  // Items 18 to 21 map to colours[0] to colours[3]. The result is a reference to the caller's own
  // out, so changing it does not change the record.
  out = item >= 18 && item <= 21 ? colours[item - 18] : API_RGBColor{0.0, 0.0, 0.0};
  return out;
}

void ContourLineSettings::SetColour(int16_t item, API_RGBColor colour) {
  if (item >= 18 && item <= 21)
    colours[item - 18] = colour;
}

void ContourLineSettings::Clear() { *this = ContourLineSettings{}; }

void ContourLineSettings::CopyChanged(const uint8_t flags[27], const ContourLineSettings& source) {
  for (const auto& item : ContourLineSettings::kDoubles)
    if (flags[item.item] != 0)
      this->*item.field = source.*item.field;
  // The only short items up to 4 are the layer (3) and the line type (4), which this test leaves
  // out. A new short item numbered below 5 would be skipped as well.
  for (const auto& item : ContourLineSettings::kShorts)
    if (item.item > 4 && flags[item.item] != 0)
      this->*item.field = source.*item.field;
  // The step is a 32-bit integer and stands in neither table, so the loops above miss it; the
  // colours below need their own loop for the same reason.
  if (flags[11] != 0)
    mainStep = source.mainStep;
  for (int16_t item = 18; item <= 21; ++item)
    if (flags[item] != 0)
      colours[item - 18] = source.colours[item - 18];
}

// The depth limits rise from 0 over 20 and 25 to 30, the same span as the altitudes, with both
// intermediate levels switched off.
void ContourLineSettings::SetRangeDefaults() {
  minAltitude = 0.0;
  maxAltitude = 30.0;
  step = 1.0;
  layer = ToolDefaults::Layer;
  mainStep = 5;
  useDepthLevel1 = 0;
  useDepthLevel2 = 0;
  depthMin = 0.0;
  depthLevel1 = 20.0;
  depthLevel2 = 25.0;
  depthMax = 30.0;
}

void ContourLineSettings::SetDefaults() {
  // Sets the other half of the record: the two methods share no field, and together they cover all
  // of them.
  SetRangeDefaults();
  lineType = 1;
  pen = 204;
  show2D = 1;
  show3D = 1;
  showSections = 0;
  mainLines = 0;
  mainPen = 54;
  colours[0] = Rgb(255, 255, 255);
  colours[1] = Rgb(140, 90, 33);
  colours[2] = Rgb(126, 168, 11);
  colours[3] = Rgb(182, 240, 5);
  depthPen = 0;
  // The field numbers do not follow the item numbers: colours 1, 2, 3 and 4 are items 26, 23, 25
  // and 24, so flag 23 copies depthColour2.
  depthColour1 = 164;
  depthColour2 = 91;
  depthColour3 = 144;
  depthColour4 = 121;
}

// --- DiggingSettings ---------------------------------------------------------------------------------

void DiggingSettings::Clear() { *this = DiggingSettings{}; }

void DiggingSettings::SetDefaults() {
  sloped = 0;
  level = 10.0;
  layer = ToolDefaults::Layer;
  cutAngle = ToolDefaults::Angle60;
  fillAngle = ToolDefaults::Angle60;
  name = "PLATEAU";
  topMaterial = 30;
  fillMaterial = 30;
  cutMaterial = 30;
  // Angles are in radians, here about 0.0873. The slope has a value although a new plateau starts
  // level, so switching to sloping finds 5 degrees rather than 0.
  slope = ToolDefaults::Angle5;
  resolution = 6;
  show2D = 0;
  pen2D = 4;
  pen3D = 4;
  obstacleShow2D = 1;
  obstaclePen = 3;
  obstacleLineType = 5;
  cutExtension = 2.0;
  fillExtension = 2.0;
}

// --- RoadSettings ------------------------------------------------------------------------------------

void RoadSettings::Clear() { *this = RoadSettings{}; }

void RoadSettings::SetDefaults() {
  layer = ToolDefaults::Layer;
  leftCutAngle = ToolDefaults::Angle60;
  rightCutAngle = ToolDefaults::Angle60;
  leftFillAngle = ToolDefaults::Angle60;
  rightFillAngle = ToolDefaults::Angle60;
  name = "ROAD";
  material = 10;
  fillMaterial = 30;
  cutMaterial = 30;
  resolution = 6;
  show2D = 0;
  pen2D = 4;
  pen3D = 4;
  obstacleShow2D = 1;
  obstaclePen = 3;
  obstacleLineType = 5;
  cutExtension = 2.0;
  fillExtension = 2.0;
}

// --- SectionSettings ---------------------------------------------------------------------------------

void SectionSettings::Clear() { *this = SectionSettings{}; }

void SectionSettings::SetDefaults(const char* defaultFontName) {
  layer = ToolDefaults::Layer;
  bottomLevel = 0.0;
  straightPen = 7;
  curvePen = 10;
  terrainPen = 4;
  leaderLineType = 4;
  leaderPen = 39;
  gridLineType = 1;
  gridPen = 99;
  // A null font name is stored as empty text.
  fontName = defaultFontName != nullptr ? defaultFontName : "";
  textSize = 2.0;
  textPen = 99;
  showPlan = 0;
  showLeft = 1;
  showRight = 1;
  flipLeft = 0;
  flipRight = 0;
}

void SectionSettings::CopyChanged(const uint8_t* flags, SectionSettings& target, const SectionSettings& source) {
  // Items 1 and 10 are the record's doubles and the next list holds its shorts. Each must be in
  // the matching table, because an item missing there reads as 0 and is dropped on writing.
  for (int16_t item : {1, 10})
    if (flags[item] != 0)
      target.SetDouble(item, source.GetDouble(item));
  for (int16_t item : {2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16})
    if (flags[item] != 0)
      target.SetShort(item, source.GetShort(item));
  // The record has no text table, so the font name is copied directly.
  if (flags[9] != 0)
    target.fontName = source.fontName;
}

// --- PaintSettings -----------------------------------------------------------------------------------

void PaintSettings::SetText(int16_t item, const char* text) {
  // Hides the shared SetText, which would need a kTexts table that this record does not have. Null
  // text clears the name.
  if (item == 2)
    name = text != nullptr ? text : "";
}
void PaintSettings::Clear() { *this = PaintSettings{}; }

// --- WallSettings ------------------------------------------------------------------------------------

void WallSettings::Clear() { *this = WallSettings{}; }

void WallSettings::SetDefaults() {
  pen3D = 99;
  material = 18;
  thickness = 0.45;
  side = "left";
  fillType = 4;
  fillPen = 2;
  fillBkgPen = 91;
  pen2D = 1;
  layer = ToolDefaults::Layer;
  name = "WALL";
  height = 3.0;
  resolution = 24;
}

// --- BuildingSettings --------------------------------------------------------------------------------

void BuildingSettings::Clear() { *this = BuildingSettings{}; }

void BuildingSettings::SetDefaults() {
  pen3D = 4;
  material = 18;
  showRoof = 0;
  // Set although the roof starts hidden, so that showing it begins with 25 degrees.
  roofAngle = ToolDefaults::Angle25;
  roofMaterial = 50;
  fillType = 65;
  fillPen = 92;
  fillBkgPen = 92;
  pen2D = 4;
  layer = ToolDefaults::Layer;
  name = "BUILDING";
  height = 9.0;
  resolution = 6;
  buildingHeight = 0.0;
}

// --- SideWalkSettings --------------------------------------------------------------------------------

void SideWalkSettings::SetText(int16_t item, const char* text) {
  if (item == 1)
    name = text != nullptr ? text : "";
}
void SideWalkSettings::Clear() { *this = SideWalkSettings{}; }

void SideWalkSettings::CopyChanged(const uint8_t flags[kChangeFlags], SideWalkSettings& target,
                                   const SideWalkSettings& source) {
  // Flags 0, 1 and 9 are not looked at: layer, name and pen3D stay as the target has them.
  for (int16_t item : {2, 3, 4, 5, 7, 8})
    if (flags[item] != 0)
      target.SetShort(item, source.GetShort(item));
  // The thickness is the record's one double and has no table, so GetDouble would not compile for
  // it.
  if (flags[6] != 0)
    target.thickness = source.thickness;
}

void SideWalkSettings::SetDefaults() {
  layer = ToolDefaults::Layer;
  name = "SIDEWALK";
  material = 4;
  fillMaterial = 30;
  cutMaterial = 30;
  resolution = 6;
  thickness = 0.15;
  show2D = 0;
  pen2D = 4;
  pen3D = 4;
  leftSide = 0;
}

// --- BasinSettings -----------------------------------------------------------------------------------

void BasinSettings::Clear() { *this = BasinSettings{}; }

void BasinSettings::SetDefaults() {
  pen3D = 4;
  material = 0;
  pen2D = 4;
  lineType = 1;
  fillType = 65;
  fillPen = 6;
  fillBkgPen = 6;
  showFill = 1;
  layer = ToolDefaults::Layer;
  name = "BASIN";
  depth = 1.0;
}

// --- MarkerSettings ----------------------------------------------------------------------------------

void MarkerSettings::Clear() { *this = MarkerSettings{}; }

void MarkerSettings::SetDefaults(const char* defaultFontName) {
  choice = 0;
  layer = ToolDefaults::Layer;
  markerType = 3;
  markerSize = 3.0;
  markerPen = 99;
  angle = 0.0;
  textPen = 7;
  fontName = defaultFontName != nullptr ? defaultFontName : "";
  textSize = 2.5;
  italic = 0;
  showLevel = 1;
  showCode = 0;
  stepX = 0.0;
  stepY = 0.0;
}

// --- ObstacleSettings --------------------------------------------------------------------------------

void ObstacleSettings::CopyChanged(const uint8_t flags[12], const ObstacleSettings& source) {
  for (const auto& item : ObstacleSettings::kDoubles)
    if (flags[item.item] != 0)
      this->*item.field = source.*item.field;
  // Pen3D (3) and the layer (11) are in the table and must be left out by number. The name (10) is
  // in neither table and needs no test.
  for (const auto& item : ObstacleSettings::kShorts)
    if (item.item != 3 && item.item != 11 && flags[item.item] != 0)
      this->*item.field = source.*item.field;
}
void ObstacleSettings::Clear() { *this = ObstacleSettings{}; }

void ObstacleSettings::SetDefaults() {
  height = 0.5;
  leftAngle = ToolDefaults::Angle90;
  rightAngle = ToolDefaults::Angle90;
  pen3D = 99;
  resolution = 6;
  material = 53;
  pen2D = 99;
  fillType = 4;
  fillPen = 2;
  fillBkgPen = 91;
  name = "RETAINING WALL";
  layer = ToolDefaults::Layer;
}

// --- UnusedToolSettings ------------------------------------------------------------------------------

int16_t UnusedToolSettings::GetShort(int16_t item) const {
  if (item == 0)
    return layer;
  // The layer has been answered above because it lies outside the array. Item 7 gives slot 3,
  // while item 2 is a double and reads as 0 here.
  int32_t slot = Slot(kUnusedShortItems, item);
  return slot < 0 ? 0 : shorts[slot];
}

void UnusedToolSettings::SetShort(int16_t item, int16_t value) {
  if (item == 0) {
    layer = value;
    return;
  }
  int32_t slot = Slot(kUnusedShortItems, item);
  // The test keeps an unknown item, whose slot is -1, from writing in front of the array.
  if (slot >= 0)
    shorts[slot] = value;
}

double UnusedToolSettings::GetDouble(int16_t item) const {
  // Item 9 gives slot 4, the last double; a short item such as 5 gives -1 and reads as 0.0.
  int32_t slot = Slot(kUnusedDoubleItems, item);
  return slot < 0 ? 0.0 : doubles[slot];
}

void UnusedToolSettings::SetDouble(int16_t item, double value) {
  int32_t slot = Slot(kUnusedDoubleItems, item);
  if (slot >= 0)
    doubles[slot] = value;
}
