/*
 * Holds what the terrain tools have in common: loading a terrain mesh, writing its values into an
 * object's parameters, deepening its skirt and linking it to cut and fill objects. LoadTerrain has
 * to succeed first, because WriteTerrainParams takes its box, cut lines, skirt and levels from the
 * members, and ExtendTerrainSkirt and LinkCutAndFill act on the source element copied there.
 * TranslateNodes shifts the stored lines in place, so whatever is written afterwards carries the
 * shifted coordinates.
 */
#include "terrain/model/BaseCls.h"

#include <utility>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Poly.h"
#include "terrain/model/geometry/FramePolygons.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/TerrainUtils.h"

namespace {

constexpr double kEmptyMin = 1.79769313486231e308;
constexpr double kEmptyMax = -1.79769313486231e308;
constexpr double kFrameMargin = 100.0;

constexpr int32_t kBoxParam = 60;
constexpr int32_t kMinLevelParam = 11;
constexpr int32_t kMaxLevelParam = 12;

// The three minima come first, then the three maxima, so box[2] and box[5] are the lowest and
// highest level. The empty box is inverted: any real coordinate is below its minimum and above its
// maximum.
void SetEmpty(double (&box)[6]) {
  for (int i = 0; i < 3; ++i) {
    box[i] = kEmptyMin;
    box[i + 3] = kEmptyMax;
  }
}

// Subtracts the offset from x and y of every node (2D or 3D with status).
template <typename Node>
void Translate(ZR_List<Node>& nodes, const API_Coord& offset) {
  for (int32_t i = 0; i < nodes.GetCount(); ++i) {
    nodes[i].x -= offset.x;
    nodes[i].y -= offset.y;
  }
}

}  // namespace

void Prim::SetLine(API_Coord begin, API_Coord end) {
  p0 = {begin.x, begin.y, 0.0, 0};
  p1 = {end.x, end.y, 0.0, 0};
  // Resets the arc point, so a record reused after SetArc keeps no old one.
  p2 = {};
  straight = true;
}

void Prim::SetArc(API_Coord begin, API_Coord end, API_Coord arcPoint) {
  p0 = {begin.x, begin.y, 0.0, 0};
  p1 = {end.x, end.y, 0.0, 0};
  p2 = {arcPoint.x, arcPoint.y, 0.0, 2};
  straight = false;
}

BaseCls::BaseCls() {
  SetEmpty(box);
  ClearAll();
}

BaseCls::~BaseCls() { ClearAll(); }

// Leaves target alone, and the lists of BaseRSWCls are not cleared here either.
void BaseCls::ClearAll() {
  source = API_Element{};
  skirtMaterial = 0;
  skirtLevel = minLevel = maxLevel = 0.0;
  SetEmpty(box);
  tag.Clear();
  cutsA.Clear();
  cutsB.Clear();
  operatorHead = API_Elem_Head{};
  nodes3D.Clear();
  nodes2D.Clear();
  primPolys.Clear();
  primSegs.Clear();
  prims.Clear();
  closed = false;
}

bool BaseCls::CreateObject(ZR_String&, int32_t, int32_t, int32_t, int32_t) { return true; }

void BaseCls::AfterCreateObject(int32_t, bool) {}

bool BaseCls::LoadTerrain(const API_Element& mesh, bool switchDatabase) {
  source = mesh;
  SetEmpty(box);
  if (ZR_GetElementBox3D(box, source) != NoError)
    return false;
  // The tag must be a terrain's: another kind's block is no terrain, whatever its slots decode to.
  ElementTag kindCheck;
  // ReadByIndex fills tag but does not compare the kind character; ReadFromHead does, so kindCheck
  // serves only for its verdict.
  if (!tag.ReadByIndex(4, mesh.header.index, mesh.header.typeID, switchDatabase) ||
      !kindCheck.ReadFromHead(4, mesh.header, switchDatabase))
    return false;
  ZR_Poly outline;
  if (!outline.SetFromElement(mesh.header, 1))
    return false;
  FramePolygons frames;
  API_Box3D terrainBox{box[0], box[1], box[2], box[3], box[4], box[5]};
  if (!frames.Build(terrainBox, outline, kFrameMargin))
    return false;
  cutsA = frames.first;
  cutsB = frames.second;
  skirtLevel = mesh.mesh.skirtLevel;
  skirtMaterial = mesh.mesh.skirtMat;
  minLevel = box[2];
  maxLevel = box[5];
  return true;
}

bool BaseCls::WriteTerrainParams(BaseIDLP& object, int32_t kind) {
  switch (kind) {
    case 5: {
      ZR_List<double> cells;
      // The order is minimum x, minimum y, maximum x, maximum y; the levels box[2] and box[5] are
      // left out.
      for (double v : {box[0], box[1], box[3], box[4]})
        cells.Insert(v, -1);
      int32_t rows = 2;
      int32_t cols = 2;
      if (!object.TransferDoubleArray(cells, rows, cols, kBoxParam, 1))
        return false;
      return object.WriteCuts(cutsA, cutsB);
    }
    case 6:
    case 7:
    case 8:
    case 11:
    case 15: {
      object.kind = kind;
      int16_t material = skirtMaterial;
      if (!object.TransferShort(material, BaseIDLP::kSkirtMaterialParam, 1) || !object.WriteCuts(cutsA, cutsB))
        return false;
      // Kind 8 takes only the material and the cut lines; the other kinds of this group also get
      // the skirt and both levels.
      if (kind == 8)
        return true;
      double skirt = skirtLevel;
      double lowest = minLevel;
      double highest = maxLevel;
      // The chain stops at the first failed transfer, and parameters transferred before it stay
      // set in object.
      return object.TransferDouble(skirt, BaseIDLP::kSkirtParam, 1) && object.TransferDouble(lowest, kMinLevelParam, 1) &&
             object.TransferDouble(highest, kMaxLevelParam, 1);
    }
    case 12: return object.WriteCuts(cutsA, cutsB);
    default: return true;
  }
}

// The skirt is a depth below level 0 (the terrain tools' rule: 1.0 minus the lowest level), so a level
// is reached when the skirt is at least -level.
bool BaseCls::ExtendTerrainSkirt(const double& level) {
  // The skirt is a depth below level 0 (the bottom lies at minus the skirt), so a terrain high above 0
  // has a negative skirt; a level above 0 can lie below its bottom just as well.
  if (skirtLevel >= -level - 1e-7)
    return true;
  // For example, skirt 2 puts the bottom at -2. For level -3 the skirt becomes 1 - (-3) = 4, so
  // the bottom lies at -4, one unit below the level.
  source.mesh.skirtLevel = 1.0 - level;
  ZR_List<API_Element> one;
  one.Insert(source, -1);
  API_Element mask{};
  // The mask limits the change to the skirt, so the other values in source are not applied to the
  // mesh.
  API_ELEMENT_MASK_SET(mask, mesh, skirtLevel);
  if (ZR_ChangeElements(one, source, mask) != NoError)
    return false;
  // FitTerrainSlab must get the header as it stands after the change, hence the copy back from the
  // list.
  source.header = one[0].header;
  return FitTerrainSlab(source.header, false, true);
}

void BaseCls::TranslateNodes(const API_Coord& offset) {
  Translate(cutsA, offset);
  Translate(cutsB, offset);
}

int32_t BaseCls::CountArcPolys() const {
  int32_t arcs = 0;
  for (int32_t i = 0; i < primPolys.GetCount(); ++i)
    if (!primPolys[i].straight)
      ++arcs;
  return arcs;
}

// The fill is linked only once the cut link is accepted; when the fill is refused, the cut link
// has already been made.
bool BaseCls::LinkCutAndFill(const API_Guid& cut, const API_Guid& fill) {
  if (!SolidLinkAccepted(HostSolidLinkCreate(&source.header.guid, &cut, HostOps::FourCC("SSUU"), 1)))
    return false;
  return SolidLinkAccepted(HostSolidLinkCreate(&source.header.guid, &fill, HostOps::FourCC("SADD"), 1));
}

BaseRSWCls::BaseRSWCls() = default;

void BaseRSWCls::TranslateNodes(const API_Coord& offset) {
  Translate(leftEdge, offset);
  Translate(rightEdge, offset);
  BaseCls::TranslateNodes(offset);
}

// Edges A-B, B-C, C-D become D-C, C-B, B-A, still a connected chain. Arc point, centre and radius
// do not depend on the direction, so they stay unchanged.
void ReversePrimPolys(ZR_List<PrimPoly>& list) {
  int32_t n = list.GetCount();
  for (int32_t i = 0; i < n / 2; ++i)
    std::swap(list[i], list[n - 1 - i]);
  for (int32_t i = 0; i < n; ++i)
    std::swap(list[i].begin, list[i].end);
}
