// The host's measured quantities of an element, derived from the element's own geometry in the element
// database every time they are asked for (areas and perimeters of outlines through Boost.Geometry, arc
// edges added exactly). The stand-in's elements are prisms: a wall is its reference line times its
// thickness and height, slabs and roofs are flat, so top and bottom surfaces are the outline's area.
//
// Fields the stand-in cannot derive stay 0: walls' conditional values, insulation and air thicknesses;
// columns' veneer values; beams' holes; slabs' and roofs' conditional values, roof ridge/valley/gable/hip/
// eave/peak and connection lengths; meshes' top and edge surfaces; zones' wall, door, window, extrusion and
// inset values; windows' and doors' sill and head heights and nominal sizes.
// Composite skins: a wall, slab or roof whose section fill is the negative of a composite structure's
// index answers one skin per skin of the structure: its fill and, as its value, the skin's volume (our
// rule: the element's net volume shared out by the skins' thicknesses). A composite wall's A skin is the
// structure's first skin (on the reference line), its B skin the last; both run the wall's full height.
// Curtain walls add up their own frames and panels; a panel's visible size is its grid cell less half of
// each frame standing on the cell's edges.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>


#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/quantities/Model3D.h"
#include "host/geometry/boostgeom/PlanPolygons.h"
#include "host/gsroot/MemoryManager.h"

using HostCore::ElementDatabase;
using HostCore::SlotRef;
using HostCore::StoredElement;

namespace {


// One closed contour of a memo polygon: its signed area (counter-clockwise positive) and its length,
// arc edges measured along the arc.
struct ContourMeasure {
  double signedArea = 0.0;
  double length = 0.0;
};

double ArcOf(const std::vector<API_PolyArc>& arcs, int32_t from) {
  for (const API_PolyArc& arc : arcs)
    if (arc.begIndex == from)
      return arc.arcAngle;
  return 0.0;
}

ContourMeasure MeasureContour(const HostCore::StoredMemo& memo, int32_t first, int32_t last) {
  ContourMeasure m;
  std::vector<API_Coord> ring;  // open: orientation is read back
  for (int32_t i = first; i <= last; ++i) {
    const API_Coord& c = memo.coords[static_cast<std::size_t>(i)];
    if (i == last && i > first && c.x == memo.coords[static_cast<std::size_t>(first)].x &&
        c.y == memo.coords[static_cast<std::size_t>(first)].y)
      break;  // the repeated first vertex closes the contour
    ring.push_back(c);
  }
  if (ring.size() < 2)
    return m;
  // The area of a counter-clockwise ring is positive; a clockwise one comes out negative.
  m.signedArea = Geometry::BoostGeom::OpenRingArea(ring);
  const int32_t n = static_cast<int32_t>(ring.size());
  for (int32_t k = 0; k < n; ++k) {
    const int32_t from = first + k;
    const API_Coord& a = ring[static_cast<std::size_t>(k)];
    const API_Coord& b = ring[static_cast<std::size_t>((k + 1) % n)];
    const double chord = Geometry::BoostGeom::Distance(a, b);
    const double angle = ArcOf(memo.parcs, from);
    if (std::abs(angle) < 1e-12 || chord == 0.0) {
      m.length += chord;
      continue;
    }
    // A circular segment over the chord: radius from the chord and the angle; its area joins the
    // contour's on the side the arc bulges to.
    const double r = chord / (2.0 * std::sin(std::abs(angle) / 2.0));
    m.length += r * std::abs(angle);
    const double segment = r * r / 2.0 * (std::abs(angle) - std::sin(std::abs(angle)));
    m.signedArea += angle > 0 ? segment : -segment;
  }
  return m;
}

// The outline of a memo polygon: area of the first contour less its holes, the first contour's length,
// the holes' lengths and areas.
struct Outline {
  double area = 0.0;
  double perimeter = 0.0;
  double holesArea = 0.0;
  double holesPerimeter = 0.0;
  double grossArea = 0.0;
};

Outline MeasureOutline(const HostCore::StoredMemo& memo) {
  Outline o;
  for (std::size_t c = 1; c < memo.pends.size(); ++c) {
    const int32_t first = memo.pends[c - 1] + 1;
    const int32_t last = memo.pends[c];
    if (first < 1 || last >= static_cast<int32_t>(memo.coords.size()) || last < first)
      continue;
    const ContourMeasure m = MeasureContour(memo, first, last);
    if (c == 1) {
      o.grossArea = std::abs(m.signedArea);
      o.perimeter = m.length;
    } else {
      o.holesArea += std::abs(m.signedArea);
      o.holesPerimeter += m.length;
    }
  }
  o.area = o.grossArea - o.holesArea;
  return o;
}

double Distance(const API_Coord& a, const API_Coord& b) { return Geometry::BoostGeom::Distance(a, b); }

// The windows and doors placed in a wall: their openings' widths and heights, and the surface of the wall
// they take away.
struct Openings {
  double windowsWidth = 0.0, windowsSurf = 0.0, doorsWidth = 0.0, doorsSurf = 0.0;
  double holes = 0.0;
};

// A rectangle of the wall's elevation: along the reference line from its start, and up from the story.
Geometry::BoostGeom::PlanPolygon ElevationRectangle(double from, double to, double bottom, double top) {
  Geometry::BoostGeom::PlanPolygon r;
  r.outer = {{from, bottom}, {to, bottom}, {to, top}, {from, top}, {from, bottom}};
  return r;
}

// An opening stands in the wall like any placed part: from its position along the wall (backwards when
// mirrored) over its width, from its level up over its height. It takes away only the part of it that
// lies in the wall's elevation, and openings that overlap take that part once, so a wall's net values
// never fall below zero.
Openings OpeningsOf(const StoredElement& wall, const HostCore::DatabaseKey& db) {
  Openings o;
  const API_WallType& w = wall.record.wall;
  const double length = Distance(w.begC, w.endC);
  Geometry::BoostGeom::PlanPolygons inWall;
  for (const SlotRef& ref : ElementDatabase::Instance().LiveElements(db)) {
    if (ref.typeID != APIElem::Window && ref.typeID != APIElem::Door)
      continue;
    const StoredElement* e = ElementDatabase::Instance().Find(ref);
    if (e == nullptr || std::memcmp(&e->record.window.owner, &wall.record.header.guid, sizeof(API_Guid)) != 0)
      continue;
    const API_ObjectType& opening = e->record.window;
    const double width = opening.xRatio, height = opening.yRatio;
    (ref.typeID == APIElem::Window ? o.windowsWidth : o.doorsWidth) += width;
    (ref.typeID == APIElem::Window ? o.windowsSurf : o.doorsSurf) += width * height;
    if (length <= 0.0 || width == 0.0 || height == 0.0)
      continue;
    const double along = ((opening.pos.x - w.begC.x) * (w.endC.x - w.begC.x) +
                          (opening.pos.y - w.begC.y) * (w.endC.y - w.begC.y)) / length;
    const double end = along + (opening.reflected ? -width : width);
    inWall.push_back(ElevationRectangle(std::min(along, end), std::max(along, end), std::min(opening.level, opening.level + height),
                                        std::max(opening.level, opening.level + height)));
  }
  if (!inWall.empty())
    o.holes = Geometry::BoostGeom::CoveredArea(inWall, ElevationRectangle(0.0, length, w.bottomOffset, w.bottomOffset + w.height));
  return o;
}

// The skins on the two faces of a composite wall: their thicknesses, their heights and their shares of the
// net volume; a plain wall has no skins of its own and leaves them 0.
void MeasureOuterSkins(const API_WallType& w, API_WallQuantity& q) {
  if (w.sectionFill >= 0)
    return;
  const auto composite = HostCore::GetAttributeEntry(API_CompWallID, static_cast<int16_t>(-static_cast<int32_t>(w.sectionFill)));
  if (!composite || composite->skins.empty())
    return;
  double total = 0.0;
  for (const HostCore::CompositeSkin& skin : composite->skins)
    total += skin.thickness;
  if (total <= 0.0)
    return;
  const double a = composite->skins.front().thickness, b = composite->skins.back().thickness;
  q.skinAThickness = a;
  q.skinBThickness = b;
  q.volumeASkin = q.volume * a / total;
  q.volumeBSkin = q.volume * b / total;
  q.minHeightASkin = q.maxHeightASkin = w.height;
  q.minHeightBSkin = q.maxHeightBSkin = w.height;
}

void MeasureWall(const StoredElement& e, const HostCore::DatabaseKey& db, API_WallQuantity& q) {
  const API_WallType& w = e.record.wall;
  double footprint = 0.0, perimeter = 0.0, length = 0.0;
  if (w.wallKind == 2) {  // polygonal: the outline in the memo
    const Outline o = MeasureOutline(e.memo);
    footprint = o.area;
    perimeter = o.perimeter;
    length = Distance(w.begC, w.endC);
  } else {
    length = Distance(w.begC, w.endC);
    const double meanThickness = w.wallKind == 1 ? (w.thickness + w.endThickness) / 2.0 : w.thickness;
    footprint = length * meanThickness;
    perimeter = 2.0 * length + w.thickness + (w.wallKind == 1 ? w.endThickness : w.thickness);
  }
  const Openings openings = OpeningsOf(e, db);
  const double holes = openings.holes;
  q.length = length;
  q.centerLength = length;
  q.length12 = length;
  q.length34 = length;
  q.area = footprint;
  q.perimeter = perimeter;
  q.minHeight = w.height;
  q.maxHeight = w.height;
  q.grossVolume = footprint * w.height;
  q.grossSurf1 = length * w.height;
  q.grossSurf2 = length * w.height;
  q.windowsWidth = openings.windowsWidth;
  q.windowsSurf = openings.windowsSurf;
  q.doorsWidth = openings.doorsWidth;
  q.doorsSurf = openings.doorsSurf;
  q.volume = q.grossVolume - holes * w.thickness;
  q.surface1 = q.grossSurf1 - holes;
  q.surface2 = q.grossSurf2 - holes;
  q.surface3 = 2.0 * w.thickness * w.height;  // the two ends
  MeasureOuterSkins(w, q);
}

// The wall a window or door is placed in; its thickness is the opening's depth.
double OwnerThickness(const StoredElement& opening) {
  ElementDatabase& db = ElementDatabase::Instance();
  const auto ref = db.FindGuid(opening.record.window.owner);
  if (!ref || ref->typeID != APIElem::Wall)
    return 0.0;
  const StoredElement* wall = db.Find(*ref);
  return wall != nullptr ? wall->record.wall.thickness : 0.0;
}

void MeasureOpening(const StoredElement& e, bool second, void* record) {
  const double w = e.record.window.xRatio, h = e.record.window.yRatio;
  const double depth = OwnerThickness(e);
  if (!second) {
    auto& q = *static_cast<API_OpeningQuantity*>(record);
    q.surface = w * h;
    q.volume = w * h * depth;
    return;
  }
  auto& q = *static_cast<API_OpeningSecondQuantity*>(record);
  q.width1 = q.width2 = w;
  q.height1 = q.height2 = h;
  q.surface1 = q.surface2 = w * h;
  q.grossSurf = w * h;
  q.volume = w * h * depth;
  q.grossVolume = q.volume;
}

template <typename Q>
void MeasurePlate(const StoredElement& e, Q& q) {
  const Outline o = MeasureOutline(e.memo);
  const double t = e.record.slab.thickness;
  q.topSurface = q.bottomSurface = o.area;
  q.perimeter = o.perimeter;
  q.holesSurf = o.holesArea;
  q.holesPrm = o.holesPerimeter;
  q.edgeSurface = (o.perimeter + o.holesPerimeter) * t;
  q.volume = o.area * t;
  q.grossTopSurf = q.grossBotSurf = o.grossArea;
  q.grossEdgeSurf = o.perimeter * t;
  q.grossVolume = o.grossArea * t;
}

// The volume is the body's above the skirt's bottom, after the mesh's solid operations.
bool MeasureMesh(const StoredElement& e, API_MeshQuantity& q) {
  const Outline o = MeasureOutline(e.memo);
  q.bottomSurface = o.area;
  q.perimeter = o.perimeter;
  q.holesSurf = o.holesArea;
  q.holesPrm = o.holesPerimeter;
  std::string error;
  if (!MeshVolume(e, q.volume, error)) {
    HostCore::Journal("mesh volume refused: " + error);
    return false;
  }
  return true;
}

void MeasureZone(const StoredElement& e, API_ZoneQuantity& q) {
  const Outline o = MeasureOutline(e.memo);
  q.area = o.area;
  q.netarea = o.area;
  q.calcArea = o.area;
  q.perimeter = o.perimeter;
  q.netperimeter = o.perimeter;
  q.holesPrm = o.holesPerimeter;
  q.baseLevel = e.record.zone.bottomLevel;
  q.height = e.record.zone.height;
  q.volume = o.area * e.record.zone.height;
}

void MeasureFill(const StoredElement& e, API_FillQuantity& q) {
  const Outline o = MeasureOutline(e.memo);
  q.surface = o.area;
  q.perimeter = o.perimeter;
  q.holesSurf = o.holesArea;
  q.holesPrm = o.holesPerimeter;
}

void MeasureColumn(const StoredElement& e, API_ColumnQuantity& q) {
  const double w = e.record.column.width, h = e.record.column.height;  // square section of width w
  q.area = w * w;
  q.perimeter = 4.0 * w;
  q.minHeight = q.maxHeight = h;
  q.coreVolume = q.coreGrossVolume = w * w * h;
  q.coreSurface = q.coreGrossSurf = 4.0 * w * h;
  q.coreTopSurf = q.coreBotSurf = w * w;
}

void MeasureBeam(const StoredElement& e, API_BeamQuantity& q) {
  const double length = Distance(e.record.beam.begC, e.record.beam.endC);
  const double w = e.record.beam.width, h = e.record.beam.height;
  q.leftLength = q.rightLength = length;
  q.topSurface = q.bottomSurface = length * w;
  q.edgeSurfaceLeft = q.edgeSurfaceRight = length * h;
  q.edgeSurface = 2.0 * length * h;
  q.volume = length * w * h;
}

// Objects and lamps: the placed box of A x B footprint and the element's height field.
void MeasureObject(const StoredElement& e, API_ObjectQuantity& q) {
  const double a = std::abs(e.record.object.xRatio), b = std::abs(e.record.object.yRatio);
  const double c = std::abs(e.record.object.height);
  q.surface = 2.0 * (a * b + b * c + c * a);
  q.volume = a * b * c;
}

// --- Curtain walls ---------------------------------------------------------------------------------------

std::vector<const StoredElement*> MembersOf(const StoredElement& wall, const HostCore::DatabaseKey& db, int32_t type) {
  std::vector<const StoredElement*> members;
  for (const SlotRef& ref : ElementDatabase::Instance().LiveElements(db)) {
    if (ref.typeID != type)
      continue;
    const StoredElement* e = ElementDatabase::Instance().Find(ref);
    if (e != nullptr && std::memcmp(&e->record.cwMember.owner, &wall.record.header.guid, sizeof(API_Guid)) == 0)
      members.push_back(e);
  }
  return members;
}

bool Near(double a, double b) { return std::abs(a - b) < 1e-9; }

// A panel's visible size: its grid cell less half the width of each frame whose axis runs along one of the
// cell's edges and covers it.
struct PanelSize {
  double width = 0.0, height = 0.0, nominalWidth = 0.0, nominalHeight = 0.0;
};

PanelSize SizeOfPanel(const StoredElement& panel, const std::vector<const StoredElement*>& frames) {
  const API_CWMemberType& p = panel.record.cwMember;
  const double x0 = std::min(p.begC.x, p.endC.x), x1 = std::max(p.begC.x, p.endC.x);
  const double y0 = std::min(p.begC.y, p.endC.y), y1 = std::max(p.begC.y, p.endC.y);
  PanelSize s;
  s.nominalWidth = x1 - x0;
  s.nominalHeight = y1 - y0;
  double cutX = 0.0, cutY = 0.0;
  for (const StoredElement* f : frames) {
    const API_CWMemberType& m = f->record.cwMember;
    const double fx0 = std::min(m.begC.x, m.endC.x), fx1 = std::max(m.begC.x, m.endC.x);
    const double fy0 = std::min(m.begC.y, m.endC.y), fy1 = std::max(m.begC.y, m.endC.y);
    if (Near(fx0, fx1) && (Near(fx0, x0) || Near(fx0, x1)) && fy0 <= y0 + 1e-9 && fy1 >= y1 - 1e-9)
      cutX += m.width / 2.0;  // an upright on a side edge
    else if (Near(fy0, fy1) && (Near(fy0, y0) || Near(fy0, y1)) && fx0 <= x0 + 1e-9 && fx1 >= x1 - 1e-9)
      cutY += m.width / 2.0;  // a transom on the top or bottom edge
  }
  s.width = std::max(0.0, s.nominalWidth - cutX);
  s.height = std::max(0.0, s.nominalHeight - cutY);
  return s;
}

double MemberLength(const StoredElement& m) { return Distance(m.record.cwMember.begC, m.record.cwMember.endC); }

void MeasureCurtainWall(const StoredElement& e, const HostCore::DatabaseKey& db, API_CurtainWallQuantity& q) {
  const API_CurtainWallType& cw = e.record.curtainWall;
  q.length = Distance(cw.begC, cw.endC);
  q.height = cw.height;
  q.contourSurface = q.length * cw.height;
  const auto frames = MembersOf(e, db, APIElem::CurtainWallFrame);
  for (const StoredElement* f : frames) {
    const double l = MemberLength(*f);
    q.framesLength += l;
    switch (f->record.cwMember.frameClass) {
      case APICWFrameClass::Contour: q.contourFramesLength += l; break;
      case APICWFrameClass::MainAxis: q.mainaxisFramesLength += l; break;
      case APICWFrameClass::SecondaryAxis: q.secaxisFramesLength += l; break;
      default: q.customFramesLength += l; break;
    }
  }
  // Our rule: the panels face the right-hand side of the reference line (north is +y), and a face falls
  // into the nearest of the eight compass directions.
  double* byDirection[8] = {&q.panelsSurfaceE, &q.panelsSurfaceNE, &q.panelsSurfaceN, &q.panelsSurfaceNW,
                            &q.panelsSurfaceW, &q.panelsSurfaceSW, &q.panelsSurfaceS, &q.panelsSurfaceSE};
  const double facing = std::atan2(-(cw.endC.x - cw.begC.x), cw.endC.y - cw.begC.y);
  const double octant = std::round(facing / (std::numbers::pi / 4.0));
  double* direction = byDirection[static_cast<int>(std::fmod(octant + 8.0, 8.0))];
  for (const StoredElement* p : MembersOf(e, db, APIElem::CurtainWallPanel)) {
    const PanelSize s = SizeOfPanel(*p, frames);
    q.panelsSurface += s.width * s.height;
    ++q.numOfPanels;
  }
  if (q.length > 0.0)
    *direction = q.panelsSurface;
}

void MeasurePanel(const StoredElement& e, API_CWPanelQuantity& q) {
  std::vector<const StoredElement*> frames;
  ElementDatabase& db = ElementDatabase::Instance();
  if (const auto ref = db.FindGuid(e.record.cwMember.owner); ref && ref->typeID == APIElem::CurtainWall)
    if (const StoredElement* wall = db.Find(*ref); wall != nullptr)
      frames = MembersOf(*wall, ref->database, APIElem::CurtainWallFrame);
  const PanelSize s = SizeOfPanel(e, frames);
  q.thickness = e.record.cwMember.depth;
  q.width = s.width;
  q.height = s.height;
  q.nominalWidth = s.nominalWidth;
  q.nominalHeight = s.nominalHeight;
  q.surface = s.width * s.height;
  q.perimeter = 2.0 * (s.width + s.height);
  q.grossSurface = s.nominalWidth * s.nominalHeight;
  q.grossPerimeter = 2.0 * (s.nominalWidth + s.nominalHeight);
}

// The skins of the composite structure the section fill names, each with its share of the volume; no
// skins for a plain fill or a structure that is not there.
GSErrCode AnswerSkins(int16_t sectionFill, double volume, int32_t* count, int16_t*** numbers, double*** values) {
  if (sectionFill >= 0 || count == nullptr || numbers == nullptr || values == nullptr)
    return NoError;
  const auto composite = HostCore::GetAttributeEntry(API_CompWallID, static_cast<int16_t>(-static_cast<int32_t>(sectionFill)));
  if (!composite || composite->skins.empty())
    return NoError;
  double total = 0.0;
  for (const HostCore::CompositeSkin& skin : composite->skins)
    total += skin.thickness;
  const auto n = static_cast<GSSize>(composite->skins.size());
  GSHandle fills = BMAllocateHandle(n * static_cast<GSSize>(sizeof(int16_t)), ALLCLEAR, 0);
  GSHandle shares = BMAllocateHandle(n * static_cast<GSSize>(sizeof(double)), ALLCLEAR, 0);
  if (fills == nullptr || shares == nullptr) {
    BMKillHandle(&fills);
    BMKillHandle(&shares);
    return APIERR_MEMFULL;
  }
  for (std::size_t k = 0; k < composite->skins.size(); ++k) {
    reinterpret_cast<int16_t*>(*fills)[k] = composite->skins[k].fill;
    reinterpret_cast<double*>(*shares)[k] = total > 0.0 ? volume * composite->skins[k].thickness / total : 0.0;
  }
  *count = static_cast<int32_t>(n);
  *numbers = reinterpret_cast<int16_t**>(fills);
  *values = reinterpret_cast<double**>(shares);
  return NoError;
}

}  // namespace

HOST_CORE_OPERATION(HostElementGetQuantities,
                    (int32_t typeID, int32_t index, const API_QuantityPars* pars, void* quantities,
                     int32_t* skinCount, int16_t*** skinNumbers, double*** skinValues, void*, void*)) {
  if (pars == nullptr || quantities == nullptr)
    return APIERR_BADPARS;
  if (skinCount != nullptr)
    *skinCount = 0;
  if (skinNumbers != nullptr)
    *skinNumbers = nullptr;
  if (skinValues != nullptr)
    *skinValues = nullptr;
  ElementDatabase& db = ElementDatabase::Instance();
  API_Elem_Head head{};
  head.typeID = typeID;
  head.index = index;
  SlotRef ref;
  if (GSErrCode err = db.Resolve(head, ref); err != NoError)
    return err;
  const StoredElement& e = *db.Find(ref);
  switch (typeID) {
    case APIElem::Wall: {
      auto& q = *static_cast<API_WallQuantity*>(quantities);
      MeasureWall(e, ref.database, q);
      return AnswerSkins(e.record.wall.sectionFill, q.volume, skinCount, skinNumbers, skinValues);
    }
    case APIElem::Column: MeasureColumn(e, *static_cast<API_ColumnQuantity*>(quantities)); break;
    case APIElem::Beam: MeasureBeam(e, *static_cast<API_BeamQuantity*>(quantities)); break;
    case APIElem::Window: case APIElem::Door: MeasureOpening(e, pars->secondRecord != 0, quantities); break;
    case APIElem::Object: case APIElem::Lamp: MeasureObject(e, *static_cast<API_ObjectQuantity*>(quantities)); break;
    case APIElem::Slab: {
      auto& q = *static_cast<API_SlabQuantity*>(quantities);
      MeasurePlate(e, q);
      return AnswerSkins(e.record.slab.sectFill, q.volume, skinCount, skinNumbers, skinValues);
    }
    case APIElem::Roof: {
      auto& q = *static_cast<API_RoofQuantity*>(quantities);
      MeasurePlate(e, q);
      return AnswerSkins(e.record.slab.sectFill, q.volume, skinCount, skinNumbers, skinValues);
    }
    case APIElem::Mesh:
      if (!MeasureMesh(e, *static_cast<API_MeshQuantity*>(quantities)))
        return APIERR_GENERAL;
      break;
    case APIElem::Zone: MeasureZone(e, *static_cast<API_ZoneQuantity*>(quantities)); break;
    case APIElem::Fill: MeasureFill(e, *static_cast<API_FillQuantity*>(quantities)); break;
    case APIElem::CurtainWall:
      MeasureCurtainWall(e, ref.database, *static_cast<API_CurtainWallQuantity*>(quantities));
      break;
    case APIElem::CurtainWallFrame: {
      auto& q = *static_cast<API_CWFrameQuantity*>(quantities);
      q.width = e.record.cwMember.width;
      q.depth = e.record.cwMember.depth;
      q.length = MemberLength(e);
      break;
    }
    case APIElem::CurtainWallPanel: MeasurePanel(e, *static_cast<API_CWPanelQuantity*>(quantities)); break;
    case APIElem::CurtainWallJunction: case APIElem::CurtainWallAccessory: {
      auto& q = *static_cast<API_CWJunctionQuantity*>(quantities);
      q.width = e.record.cwMember.width;
      q.height = e.record.cwMember.depth;
      q.length = MemberLength(e);
      break;
    }
    default:
      return APIERR_BADPARS;
  }
  return NoError;
}
