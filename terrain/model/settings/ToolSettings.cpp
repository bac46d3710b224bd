#include "terrain/model/settings/ToolSettings.h"

#include <cstddef>

namespace {

// One accessor item: its number and the field that holds it.
template <typename Record, typename Value>
struct Item {
  int16_t item;
  Value Record::*field;
};

template <typename Record, typename Value, std::size_t N>
Value Get(const Record& record, const Item<Record, Value> (&items)[N], int16_t item) {
  for (const auto& entry : items)
    if (entry.item == item)
      return record.*entry.field;
  return Value{};
}

template <typename Record, typename Value, std::size_t N>
void Set(Record& record, const Item<Record, Value> (&items)[N], int16_t item, Value value) {
  for (const auto& entry : items)
    if (entry.item == item) {
      record.*entry.field = value;
      return;
    }
}

constexpr API_RGBColor Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

using G = GeneralSettings;
constexpr Item<G, int16_t> kGeneralShorts[] = {
    {0, &G::deleteSources}, {1, &G::obstacleShow2D}, {2, &G::obstaclePen}, {3, &G::obstacleLineType}, {7, &G::paintMaterial}};
constexpr Item<G, double> kGeneralDoubles[] = {
    {4, &G::sidewalkWidth}, {5, &G::roadWidth}, {6, &G::retainingThickness}, {8, &G::unstoredValue}, {9, &G::cameraValue}};

using Pt = PointSettings;
constexpr Item<Pt, int16_t> kPointShorts[] = {{0, &Pt::pen2D}, {1, &Pt::layer}};

using C = ConstraintSettings;
constexpr Item<C, int16_t> kConstraintShorts[] = {{0, &C::pen2D}, {1, &C::lineType}, {2, &C::layer}};

using O = OutlineSettings;
constexpr Item<O, int16_t> kOutlineShorts[] = {{0, &O::pen2D},    {1, &O::fillPen},  {2, &O::fillBkgPen},
                                               {3, &O::fillType}, {4, &O::lineType}, {5, &O::layer}};

using T = TerrainSettings;
constexpr Item<T, int16_t> kTerrainShorts[] = {
    {0, &T::lineType},     {1, &T::contourPen},    {2, &T::ridgePen},        {3, &T::triangles2D},  {4, &T::fillType},
    {5, &T::fillPen},      {6, &T::fillBkgPen},    {7, &T::fillContourPen},  {8, &T::topMaterial},  {9, &T::sideMaterial},
    {10, &T::bottomMaterial}, {11, &T::triangles3D}, {13, &T::layer}};

using CL = ContourLineSettings;
constexpr Item<CL, int16_t> kContourShorts[] = {
    {3, &CL::layer},     {4, &CL::lineType},  {5, &CL::pen},           {6, &CL::show2D},         {7, &CL::show3D},
    {8, &CL::showSections}, {9, &CL::mainLines}, {10, &CL::mainPen},   {12, &CL::useDepthLevel1}, {13, &CL::useDepthLevel2},
    {22, &CL::depthPen}, {23, &CL::depthColour2}, {24, &CL::depthColour4}, {25, &CL::depthColour3}, {26, &CL::depthColour1}};
constexpr Item<CL, double> kContourDoubles[] = {{0, &CL::minAltitude}, {1, &CL::maxAltitude}, {2, &CL::step},
                                                {14, &CL::depthMin},   {15, &CL::depthLevel1}, {16, &CL::depthLevel2},
                                                {17, &CL::depthMax}};

using CD = ContourDrawSettings;
constexpr Item<CD, int16_t> kContourDrawShorts[] = {{1, &CD::hotspotPen}, {2, &CD::linePen}, {3, &CD::lineType}, {4, &CD::layer}};

using D = DiggingSettings;
constexpr Item<D, int16_t> kDiggingShorts[] = {
    {0, &D::sloped},      {2, &D::layer},   {6, &D::topMaterial}, {7, &D::fillMaterial},    {8, &D::cutMaterial},
    {10, &D::resolution}, {11, &D::show2D}, {12, &D::pen2D},      {13, &D::pen3D},          {14, &D::obstacleShow2D},
    {15, &D::obstaclePen}, {16, &D::obstacleLineType}};
constexpr Item<D, double> kDiggingDoubles[] = {{1, &D::level}, {3, &D::cutAngle},      {4, &D::fillAngle},
                                               {9, &D::slope}, {17, &D::cutExtension}, {18, &D::fillExtension}};

using R = RoadSettings;
constexpr Item<R, int16_t> kRoadShorts[] = {
    {0, &R::layer},   {6, &R::material}, {7, &R::fillMaterial}, {8, &R::cutMaterial},     {9, &R::resolution},
    {10, &R::show2D}, {11, &R::pen2D},   {12, &R::pen3D},       {13, &R::obstacleShow2D}, {14, &R::obstaclePen},
    {15, &R::obstacleLineType}};
constexpr Item<R, double> kRoadDoubles[] = {{1, &R::leftCutAngle},  {2, &R::rightCutAngle},  {3, &R::leftFillAngle},
                                            {4, &R::rightFillAngle}, {16, &R::cutExtension}, {17, &R::fillExtension}};

using S = SectionSettings;
constexpr Item<S, int16_t> kSectionShorts[] = {
    {0, &S::layer},     {2, &S::straightPen}, {3, &S::curvePen}, {4, &S::terrainPen}, {5, &S::leaderLineType},
    {6, &S::leaderPen}, {7, &S::gridLineType}, {8, &S::gridPen}, {11, &S::textPen},   {12, &S::showPlan},
    {13, &S::showLeft}, {14, &S::showRight},  {15, &S::flipLeft}, {16, &S::flipRight}};
constexpr Item<S, double> kSectionDoubles[] = {{1, &S::bottomLevel}, {10, &S::textSize}};

using P = PaintSettings;
constexpr Item<P, int16_t> kPaintShorts[] = {{0, &P::show2D}, {1, &P::layer}, {4, &P::resolution}, {5, &P::showName}};

using W = WallSettings;
constexpr Item<W, int16_t> kWallShorts[] = {{0, &W::pen3D},      {1, &W::material}, {4, &W::fillType}, {5, &W::fillPen},
                                            {6, &W::fillBkgPen}, {7, &W::pen2D},    {8, &W::layer},    {11, &W::resolution}};
constexpr Item<W, double> kWallDoubles[] = {{2, &W::thickness}, {10, &W::height}};
constexpr Item<W, ZR_String> kWallTexts[] = {{3, &W::side}, {9, &W::name}};

using B = BuildingSettings;
constexpr Item<B, int16_t> kBuildingShorts[] = {{0, &B::pen3D},   {1, &B::material},   {2, &B::showRoof},
                                                {4, &B::roofMaterial}, {5, &B::fillType}, {6, &B::fillPen},
                                                {7, &B::fillBkgPen},   {8, &B::pen2D},    {9, &B::layer},
                                                {12, &B::resolution}};
constexpr Item<B, double> kBuildingDoubles[] = {{3, &B::roofAngle}, {11, &B::height}, {13, &B::buildingHeight}};

using SW = SideWalkSettings;
constexpr Item<SW, int16_t> kSideWalkShorts[] = {{0, &SW::layer},      {2, &SW::material}, {3, &SW::fillMaterial},
                                                 {4, &SW::cutMaterial}, {5, &SW::resolution}, {7, &SW::show2D},
                                                 {8, &SW::pen2D},       {9, &SW::pen3D},      {10, &SW::leftSide}};

using BS = BasinSettings;
constexpr Item<BS, int16_t> kBasinShorts[] = {{0, &BS::pen3D},   {1, &BS::material},   {2, &BS::pen2D},
                                              {3, &BS::lineType}, {4, &BS::fillType},  {5, &BS::fillPen},
                                              {6, &BS::fillBkgPen}, {7, &BS::showFill}, {8, &BS::layer}};

using M = MarkerSettings;
constexpr Item<M, int16_t> kMarkerShorts[] = {{0, &M::choice},  {1, &M::layer},     {2, &M::markerType}, {4, &M::markerPen},
                                              {6, &M::textPen}, {9, &M::italic},    {10, &M::showLevel}, {11, &M::showCode}};
constexpr Item<M, double> kMarkerDoubles[] = {{3, &M::markerSize}, {5, &M::angle}, {8, &M::textSize}, {12, &M::stepX}, {13, &M::stepY}};

using Ob = ObstacleSettings;
constexpr Item<Ob, int16_t> kObstacleShorts[] = {{3, &Ob::pen3D},    {4, &Ob::resolution}, {5, &Ob::material},
                                                 {6, &Ob::pen2D},    {7, &Ob::fillType},   {8, &Ob::fillPen},
                                                 {9, &Ob::fillBkgPen}, {11, &Ob::layer}};
constexpr Item<Ob, double> kObstacleDoubles[] = {{0, &Ob::height}, {1, &Ob::leftAngle}, {2, &Ob::rightAngle}};

// Items of the kind-16 record, in the order of its arrays.
constexpr int16_t kUnusedShortItems[] = {1, 5, 6, 7};
constexpr int16_t kUnusedDoubleItems[] = {2, 3, 4, 8, 9};

template <std::size_t N>
int32_t Slot(const int16_t (&items)[N], int16_t item) {
  for (std::size_t i = 0; i < N; ++i)
    if (items[i] == item)
      return static_cast<int32_t>(i);
  return -1;
}

const char* TextOf(const ZR_String& text) { return text.GetText(); }

}  // namespace

// --- GeneralSettings ---------------------------------------------------------------------------------

int16_t GeneralSettings::GetShort(int16_t item) const { return Get(*this, kGeneralShorts, item); }
void GeneralSettings::SetShort(int16_t item, int16_t value) { Set(*this, kGeneralShorts, item, value); }
double GeneralSettings::GetDouble(int16_t item) const { return Get(*this, kGeneralDoubles, item); }
void GeneralSettings::SetDouble(int16_t item, double value) { Set(*this, kGeneralDoubles, item, value); }

// --- PointSettings -----------------------------------------------------------------------------------

int16_t PointSettings::GetShort(int16_t item) const { return Get(*this, kPointShorts, item); }
void PointSettings::SetShort(int16_t item, int16_t value) { Set(*this, kPointShorts, item, value); }
const char* PointSettings::GetText(int16_t item) const { return item == 2 ? TextOf(code) : ""; }
int32_t PointSettings::GetLong(int16_t item) const { return item == 3 ? nextNumber : 0; }
void PointSettings::Clear() { *this = PointSettings{}; }
void PointSettings::AdvancePointNumber() { nextNumber = WrapNumber(int64_t{nextNumber} + 1); }
int32_t PointSettings::WrapNumber(int64_t number) {
  const int64_t wrapped = number % 100000;
  return static_cast<int32_t>(wrapped < 0 ? wrapped + 100000 : wrapped);
}

// --- ConstraintSettings ------------------------------------------------------------------------------

int16_t ConstraintSettings::GetShort(int16_t item) const { return Get(*this, kConstraintShorts, item); }
void ConstraintSettings::SetShort(int16_t item, int16_t value) { Set(*this, kConstraintShorts, item, value); }

// --- OutlineSettings ---------------------------------------------------------------------------------

int16_t OutlineSettings::GetShort(int16_t item) const { return Get(*this, kOutlineShorts, item); }
void OutlineSettings::SetShort(int16_t item, int16_t value) { Set(*this, kOutlineShorts, item, value); }
void OutlineSettings::Clear() { *this = OutlineSettings{}; }

// --- TerrainSettings ---------------------------------------------------------------------------------

int16_t TerrainSettings::GetShort(int16_t item) const { return Get(*this, kTerrainShorts, item); }
void TerrainSettings::SetShort(int16_t item, int16_t value) { Set(*this, kTerrainShorts, item, value); }
const char* TerrainSettings::GetText(int16_t item) const { return item == 12 ? TextOf(name) : ""; }
void TerrainSettings::Clear() { *this = TerrainSettings{}; }

void TerrainSettings::SetDefaults() {
  lineType = 1;
  contourPen = 54;
  ridgePen = 60;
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

int16_t ContourLineSettings::GetShort(int16_t item) const { return Get(*this, kContourShorts, item); }
void ContourLineSettings::SetShort(int16_t item, int16_t value) { Set(*this, kContourShorts, item, value); }
double ContourLineSettings::GetDouble(int16_t item) const { return Get(*this, kContourDoubles, item); }
void ContourLineSettings::SetDouble(int16_t item, double value) { Set(*this, kContourDoubles, item, value); }

API_RGBColor& ContourLineSettings::GetColour(API_RGBColor& out, int16_t item) const {
  out = item >= 18 && item <= 21 ? colours[item - 18] : API_RGBColor{0.0, 0.0, 0.0};
  return out;
}

void ContourLineSettings::SetColour(int16_t item, API_RGBColor colour) {
  if (item >= 18 && item <= 21)
    colours[item - 18] = colour;
}

void ContourLineSettings::Clear() { *this = ContourLineSettings{}; }

void ContourLineSettings::CopyChanged(const uint8_t flags[27], const ContourLineSettings& source) {
  for (const auto& item : kContourDoubles)
    if (flags[item.item] != 0)
      this->*item.field = source.*item.field;
  for (const auto& item : kContourShorts)
    if (item.item > 4 && flags[item.item] != 0)
      this->*item.field = source.*item.field;
  if (flags[11] != 0)
    mainStep = source.mainStep;
  for (int16_t item = 18; item <= 21; ++item)
    if (flags[item] != 0)
      colours[item - 18] = source.colours[item - 18];
}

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
  depthColour1 = 164;
  depthColour2 = 91;
  depthColour3 = 144;
  depthColour4 = 121;
}

// --- ContourDrawSettings -----------------------------------------------------------------------------

int16_t ContourDrawSettings::GetShort(int16_t item) const { return Get(*this, kContourDrawShorts, item); }
void ContourDrawSettings::SetShort(int16_t item, int16_t value) { Set(*this, kContourDrawShorts, item, value); }

// --- DiggingSettings ---------------------------------------------------------------------------------

int16_t DiggingSettings::GetShort(int16_t item) const { return Get(*this, kDiggingShorts, item); }
void DiggingSettings::SetShort(int16_t item, int16_t value) { Set(*this, kDiggingShorts, item, value); }
double DiggingSettings::GetDouble(int16_t item) const { return Get(*this, kDiggingDoubles, item); }
void DiggingSettings::SetDouble(int16_t item, double value) { Set(*this, kDiggingDoubles, item, value); }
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

int16_t RoadSettings::GetShort(int16_t item) const { return Get(*this, kRoadShorts, item); }
void RoadSettings::SetShort(int16_t item, int16_t value) { Set(*this, kRoadShorts, item, value); }
double RoadSettings::GetDouble(int16_t item) const { return Get(*this, kRoadDoubles, item); }
void RoadSettings::SetDouble(int16_t item, double value) { Set(*this, kRoadDoubles, item, value); }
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

int16_t SectionSettings::GetShort(int16_t item) const { return Get(*this, kSectionShorts, item); }
void SectionSettings::SetShort(int16_t item, int16_t value) { Set(*this, kSectionShorts, item, value); }
double SectionSettings::GetDouble(int16_t item) const { return Get(*this, kSectionDoubles, item); }
void SectionSettings::SetDouble(int16_t item, double value) { Set(*this, kSectionDoubles, item, value); }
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
  for (int16_t item : {1, 10})
    if (flags[item] != 0)
      target.SetDouble(item, source.GetDouble(item));
  for (int16_t item : {2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16})
    if (flags[item] != 0)
      target.SetShort(item, source.GetShort(item));
  if (flags[9] != 0)
    target.fontName = source.fontName;
}

// --- PaintSettings -----------------------------------------------------------------------------------

int16_t PaintSettings::GetShort(int16_t item) const { return Get(*this, kPaintShorts, item); }
void PaintSettings::SetShort(int16_t item, int16_t value) { Set(*this, kPaintShorts, item, value); }
void PaintSettings::SetText(int16_t item, const char* text) {
  if (item == 2)
    name = text != nullptr ? text : "";
}
void PaintSettings::Clear() { *this = PaintSettings{}; }

// --- WallSettings ------------------------------------------------------------------------------------

int16_t WallSettings::GetShort(int16_t item) const { return Get(*this, kWallShorts, item); }
void WallSettings::SetShort(int16_t item, int16_t value) { Set(*this, kWallShorts, item, value); }
double WallSettings::GetDouble(int16_t item) const { return Get(*this, kWallDoubles, item); }
void WallSettings::SetDouble(int16_t item, double value) { Set(*this, kWallDoubles, item, value); }

const char* WallSettings::GetText(int16_t item) const {
  for (const auto& entry : kWallTexts)
    if (entry.item == item)
      return TextOf(this->*entry.field);
  return "";
}

void WallSettings::SetText(int16_t item, const char* text) {
  for (const auto& entry : kWallTexts)
    if (entry.item == item)
      this->*entry.field = text != nullptr ? text : "";
}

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

int16_t BuildingSettings::GetShort(int16_t item) const { return Get(*this, kBuildingShorts, item); }
void BuildingSettings::SetShort(int16_t item, int16_t value) { Set(*this, kBuildingShorts, item, value); }
double BuildingSettings::GetDouble(int16_t item) const { return Get(*this, kBuildingDoubles, item); }
void BuildingSettings::SetDouble(int16_t item, double value) { Set(*this, kBuildingDoubles, item, value); }
void BuildingSettings::Clear() { *this = BuildingSettings{}; }

void BuildingSettings::SetDefaults() {
  pen3D = 4;
  material = 18;
  showRoof = 0;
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

int16_t SideWalkSettings::GetShort(int16_t item) const { return Get(*this, kSideWalkShorts, item); }
void SideWalkSettings::SetShort(int16_t item, int16_t value) { Set(*this, kSideWalkShorts, item, value); }
void SideWalkSettings::SetText(int16_t item, const char* text) {
  if (item == 1)
    name = text != nullptr ? text : "";
}
void SideWalkSettings::Clear() { *this = SideWalkSettings{}; }

void SideWalkSettings::CopyChanged(const uint8_t flags[kChangeFlags], SideWalkSettings& target,
                                   const SideWalkSettings& source) {
  for (int16_t item : {2, 3, 4, 5, 7, 8})
    if (flags[item] != 0)
      target.SetShort(item, source.GetShort(item));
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

int16_t BasinSettings::GetShort(int16_t item) const { return Get(*this, kBasinShorts, item); }
void BasinSettings::SetShort(int16_t item, int16_t value) { Set(*this, kBasinShorts, item, value); }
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

int16_t MarkerSettings::GetShort(int16_t item) const { return Get(*this, kMarkerShorts, item); }
void MarkerSettings::SetShort(int16_t item, int16_t value) { Set(*this, kMarkerShorts, item, value); }
double MarkerSettings::GetDouble(int16_t item) const { return Get(*this, kMarkerDoubles, item); }
void MarkerSettings::SetDouble(int16_t item, double value) { Set(*this, kMarkerDoubles, item, value); }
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

int16_t ObstacleSettings::GetShort(int16_t item) const { return Get(*this, kObstacleShorts, item); }
void ObstacleSettings::SetShort(int16_t item, int16_t value) { Set(*this, kObstacleShorts, item, value); }
double ObstacleSettings::GetDouble(int16_t item) const { return Get(*this, kObstacleDoubles, item); }
void ObstacleSettings::CopyChanged(const uint8_t flags[12], const ObstacleSettings& source) {
  for (const auto& item : kObstacleDoubles)
    if (flags[item.item] != 0)
      this->*item.field = source.*item.field;
  for (const auto& item : kObstacleShorts)
    if (item.item != 3 && item.item != 11 && flags[item.item] != 0)
      this->*item.field = source.*item.field;
}
void ObstacleSettings::SetDouble(int16_t item, double value) { Set(*this, kObstacleDoubles, item, value); }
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
  int32_t slot = Slot(kUnusedShortItems, item);
  return slot < 0 ? 0 : shorts[slot];
}

void UnusedToolSettings::SetShort(int16_t item, int16_t value) {
  if (item == 0) {
    layer = value;
    return;
  }
  int32_t slot = Slot(kUnusedShortItems, item);
  if (slot >= 0)
    shorts[slot] = value;
}

double UnusedToolSettings::GetDouble(int16_t item) const {
  int32_t slot = Slot(kUnusedDoubleItems, item);
  return slot < 0 ? 0.0 : doubles[slot];
}

void UnusedToolSettings::SetDouble(int16_t item, double value) {
  int32_t slot = Slot(kUnusedDoubleItems, item);
  if (slot >= 0)
    doubles[slot] = value;
}
