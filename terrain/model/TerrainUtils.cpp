/*
 * Shared helpers for the terrain's elements: they find and change meshes and their slabs, copy
 * settings between records, read and build contours, and compute crossings of lines and circles.
 * Element searches walk the host's indices from 1 to the count and skip those that don't exist or
 * can't be read. Several functions report failure in the return value and the finding in an output
 * argument, so callers must look at both. The list of own deletions is state kept between calls:
 * it is filled by NoteOwnDeletion, asked by OnlyOwnDeletions and emptied by ForgetOwnDeletions.
 */
#include "terrain/model/TerrainUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "common/elements/ZR_Elements.h"
#include "terrain/model/ElementTag.h"

bool SelfEditFlag = false;

namespace {
// A static inside the function is built on first use, so the list is ready whichever caller comes
// first.
ZR_List<API_Guid>& OwnDeletions() {
  static ZR_List<API_Guid> deleted;
  return deleted;
}
}  // namespace

void NoteOwnDeletion(const API_Guid& guid) { OwnDeletions().Insert(guid, -1); }

// True only if every head was noted before. With A and B noted, heads {A} give true and {A, C}
// false; an empty list on either side gives false. Asking doesn't use the notes up, so they count
// until ForgetOwnDeletions.
bool OnlyOwnDeletions(const ZR_List<API_Elem_Head>& heads) {
  const ZR_List<API_Guid>& own = OwnDeletions();
  if (heads.GetCount() == 0 || own.GetCount() == 0)
    return false;
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    bool found = false;
    for (int32_t k = 0; k < own.GetCount() && !found; ++k)
      found = ZR_GuidsEqual(own[k], heads[i].guid);
    if (!found)
      return false;
  }
  return true;
}

void ForgetOwnDeletions() { OwnDeletions().Clear(); }

namespace {

// Start value for a search for the minimum. GetMeshLowestLevel hands it back unchanged when a mesh
// has no heights.
constexpr double kLargest = 1.79769313486231e308;

// A GUID list the host handed out, freed when it goes.
struct GuidList {
  GSHandle handle = nullptr;
  int32_t count = 0;
  // The destructor covers every return of the function holding the list. Don't copy the struct:
  // both copies would kill the same handle.
  ~GuidList() { BMKillHandle(&handle); }
  const API_Guid* Data() const { return handle != nullptr ? reinterpret_cast<const API_Guid*>(*handle) : nullptr; }
};

// The group-settings fields of an object record: the head's group (40, 16 bytes), story (72, 2), the
// flag and words after the layer (76, 77, 78, 80, 82), the pens and attributes (104..116), the switches
// (120..125), the word at 126, angle (128), level (136), sizes A and B (144, 152), the text (176), the
// fields at 192 (24), 216 (8), 224 (8) and 232 (1), position (272, 16) and offset (288, 16), the word at
// 308 (4). The GUID (16) and the index (8) are not among them.
template <typename Visit>
void ForEachGroupField(API_Element& e, Visit visit) {
  // InitGroupSettingsMask and CopyGroupSettings both go through this list, so a field added here
  // is marked and copied alike. Size 0 is reserved for the text, which needs its own way of
  // copying.
  API_Elem_Head& h = e.header;
  API_ObjectType& o = e.object;
  visit(&h.groupGuid, sizeof h.groupGuid);
  visit(&h.story, sizeof h.story);
  visit(&h.flagAfterLayer, sizeof h.flagAfterLayer);
  visit(&h.headerByte77, sizeof h.headerByte77);
  visit(&h.headerWord78, sizeof h.headerWord78);
  visit(&h.headerWord80, sizeof h.headerWord80);
  visit(&h.headerWord82, sizeof h.headerWord82);
  visit(&o.pen, sizeof o.pen);
  visit(&o.ltypeInd, sizeof o.ltypeInd);
  visit(&o.attribute108, sizeof o.attribute108);
  visit(&o.sectFill, sizeof o.sectFill);
  visit(&o.sectPen1, sizeof o.sectPen1);
  visit(&o.sectPen2, sizeof o.sectPen2);
  visit(&o.sectPen0, sizeof o.sectPen0);
  visit(&o.switch120, sizeof o.switch120);
  visit(&o.switch121, sizeof o.switch121);
  visit(&o.switch122, sizeof o.switch122);
  visit(&o.reflected, sizeof o.reflected);
  visit(&o.switch124, sizeof o.switch124);
  visit(&o.useObjPens, sizeof o.useObjPens);
  visit(&o.word126, sizeof o.word126);
  visit(&o.angle, sizeof o.angle);
  visit(&o.level, sizeof o.level);
  visit(&o.xRatio, sizeof o.xRatio);
  visit(&o.yRatio, sizeof o.yRatio);
  visit(&o.idText, 0);  // the text: copied up to its terminator
  visit(&o.setting192, sizeof o.setting192);
  visit(&o.value216, sizeof o.value216);
  visit(&o.value224, sizeof o.value224);
  visit(&o.byte232, sizeof o.byte232);
  visit(&o.pos, sizeof o.pos);
  visit(&o.offset, sizeof o.offset);
  visit(&o.word308, sizeof o.word308);
}

// The byte offset of a field of the record, for finding the same field in another record.
std::ptrdiff_t OffsetIn(const API_Element& e, const void* field) {
  return static_cast<const unsigned char*>(field) - reinterpret_cast<const unsigned char*>(&e);
}

}  // namespace

// Switches only if the caller wants it and the 3D window is in front. False means the switch
// itself failed; switched_ is then cleared so that the destructor doesn't switch back from
// something that never happened.
bool PlanDatabase::Enter(bool wanted) {
  switched_ = wanted && ZR_Is3DWindowFront();
  if (switched_ && ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError) {
    switched_ = false;
    return false;
  }
  return true;
}

PlanDatabase::~PlanDatabase() {
  if (switched_)
    ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
}

// The sign of the tolerance doesn't matter. With a = 1.0, b = 1.05 and tolerance 0.1 the answer is
// false, as 1.0 is not under 0.95.
bool IsBelowWithTolerance(double a, double b, double tolerance) { return a < b - std::fabs(tolerance); }

bool PointsCoincide(const API_Coord* a, const API_Coord* b) {
  return std::fabs(a->x - b->x) < 1e-7 && std::fabs(a->y - b->y) < 1e-7;
}

// Takes the minimum over both the contour's heights and the inner level points. A mesh without
// either still answers true, with lowest left at kLargest.
bool GetMeshLowestLevel(const API_Element& mesh, double& lowest) {
  lowest = kLargest;
  API_ElementMemo memo{};
  if (ZR_GetElementMemo(&memo, mesh) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  if (memo.meshPolyZ != nullptr) {
    int32_t n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshPolyZ)) / static_cast<int32_t>(sizeof(double));
    // Entry 0 is skipped here too, since the host counts contour points from 1.
    for (int32_t i = 1; i < n; ++i)
      lowest = std::min(lowest, (*memo.meshPolyZ)[i]);
  }
  if (memo.meshLevelCoords != nullptr) {
    int32_t n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshLevelCoords)) /
                static_cast<int32_t>(sizeof(API_MeshLevelCoord));
    for (int32_t i = 1; i < n; ++i)  // entry 0 of the host's level points is unused
      lowest = std::min(lowest, (*memo.meshLevelCoords)[i].c.z);
  }
  HostElementMemoFree(&memo);
  return true;
}

// Changes only the record in memory; the caller has to write it to the project when changed is
// set. A null level means the mesh's own lowest point is looked up.
bool EnsureSkirtBelowLevel(API_Element& mesh, const double* level, bool& changed) {
  changed = false;
  double lowest = 0.0;
  if (level != nullptr)
    lowest = *level;
  else if (!GetMeshLowestLevel(mesh, lowest))
    return false;
  // The skirt level counts downwards, so its sign is opposite to the heights. With lowest = -3 a
  // skirt of 2 ends too high and becomes 4, one unit below the lowest point, while a skirt of 3
  // stays.
  if (mesh.mesh.skirtLevel < -lowest - 1e-7) {
    mesh.mesh.skirtLevel = 1.0 - lowest;
    changed = true;
  }
  return true;
}

// The mesh is read afresh by the head's type and index, and the mask limits the change to the
// skirt. A null level sets 0.
bool SetMeshSkirtLevel(API_Elem_Head& head, const double* level) {
  API_Element mesh{};
  if (ZR_GetElementByIndex(&mesh, head.typeID, head.index) != NoError)
    return false;
  mesh.mesh.skirtLevel = level != nullptr ? *level : 0.0;
  ZR_List<API_Element> one;
  one.Insert(mesh, -1);
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, mesh, skirtLevel);
  if (ZR_ChangeElements(one, mesh, mask) != NoError)
    return false;
  // The caller's head is renewed from the list after the change, as later lookups go by its index.
  head = one[0].header;
  return true;
}

// True means only that the links could be read. Without a linked mesh the record comes back
// zeroed, so callers must test header.typeID, as FindTerrainSlab does.
bool FindLinkedMesh(const API_Elem_Head& head, API_Element& mesh) {
  mesh = API_Element{};
  GuidList links;
  if (HostElementGetLinks(&head.guid, &links.handle, &links.count) != NoError)
    return false;
  for (int32_t i = 0; i < links.count; ++i) {
    API_Element candidate{};
    if (ZR_GetElementByGuid(&candidate, links.Data()[i], APIElem::Mesh) == NoError &&
        candidate.header.typeID == APIElem::Mesh) {
      mesh = candidate;
      return true;
    }
  }
  // No link reads as a mesh: answered as for no links, so that no caller takes another element for one.
  mesh = API_Element{};
  return true;
}

// The slab is recognised by its text and by its link to this very terrain; the text alone could
// belong to another terrain's slab. A terrain without one gives true with found false.
bool FindTerrainSlab(const API_Elem_Head& terrain, API_Element& slab, bool& found) {
  found = false;
  int32_t count = 0;
  if (HostElementGetCount(APIElem::Slab, &count) != NoError)
    return false;
  for (int32_t index = 1; index <= count; ++index) {
    bool exists = false;
    if (HostElementFilter(APIElem::Slab, index, 0, 0, &exists) != NoError || !exists)
      continue;
    API_Element candidate{};
    if (ZR_GetElementByIndex(&candidate, APIElem::Slab, index) != NoError ||
        std::strcmp(candidate.slab.idText, kTerrainSlabText) != 0)
      continue;
    API_Element mesh{};
    if (FindLinkedMesh(candidate.header, mesh) && mesh.header.typeID == APIElem::Mesh &&
        ZR_GuidsEqual(mesh.header.guid, terrain.guid)) {
      slab = candidate;
      found = true;
      return true;
    }
  }
  return true;
}

// The slab is optional, the terrain is not. The slab's link is made first, and if it is refused
// the link to the terrain isn't tried.
bool LinkToTerrain(const API_Elem_Head& terrain, const API_Element& element) {
  API_Element slab{};
  bool found = false;
  if (!FindTerrainSlab(terrain, slab, found))
    return false;
  if (found && !SolidLinkAccepted(HostSolidLinkCreate(&element.header.guid, &slab.header.guid, HostOps::FourCC("SSUD"), 1)))
    return false;
  return SolidLinkAccepted(HostSolidLinkCreate(&element.header.guid, &terrain.guid, HostOps::FourCC("SSUB"), 1));
}

bool FitTerrainSlab(const API_Elem_Head& terrain, bool setLevel, bool setLevelAndThickness) {
  API_Element slab{};
  bool found = false;
  if (!FindTerrainSlab(terrain, slab, found))
    return false;
  // Having no slab is a normal state and counts as success.
  if (!found)
    return true;
  API_Element mesh{};
  mesh.header = terrain;
  double box[6];
  if (ZR_GetElementBox3D(box, mesh) != NoError)
    return false;
  API_Element mask{};
  if (setLevel || setLevelAndThickness) {
    // The slab's level is counted from its own story, so the story's height is taken off: a box
    // bottom at 12 on a story at 3 gives 9.
    slab.slab.level = box[2] - ZR_GetStoryLevel(slab.header.story);
    API_ELEMENT_MASK_SET(mask, slab, level);
  }
  if (setLevelAndThickness) {
    slab.slab.thickness = 1.0;
    API_ELEMENT_MASK_SET(mask, slab, thickness);
  }
  return ZR_ChangeElement(&slab, nullptr, &mask) == NoError;
}

// The GUID comes without a type, so each type from 1 to 32 is tried. Types with no elements, or
// whose count fails, are passed over.
bool ElementExistsByGuid(const API_Guid& guid) {
  for (int32_t type = 1; type <= 32; ++type) {
    int32_t count = 0;
    if (HostElementGetCount(type, &count) != NoError || count < 1)
      continue;
    API_Element element{};
    if (ZR_GetElementByGuid(&element, guid, type) == NoError)
      return true;
  }
  return false;
}

void InitGroupSettingsMask(API_Element& mask) {
  std::memset(&mask, 0, sizeof mask);
  // Only the first byte of a field is set, whatever its size, so the text with its size of 0 is
  // marked as well.
  ForEachGroupField(mask, [](void* field, std::size_t) { *static_cast<unsigned char*>(field) = 0xFF; });
}

void CopyGroupSettings(const API_Element& source, API_Element& target1, API_Element& target2) {
  // Reading from a copy gives the visitor the writable record it asks for and keeps the result
  // right even if source is also one of the targets.
  API_Element from = source;
  const auto* base = reinterpret_cast<const unsigned char*>(&from);
  for (API_Element* target : {&target1, &target2}) {
    auto* to = reinterpret_cast<unsigned char*>(target);
    ForEachGroupField(from, [&](void* field, std::size_t size) {
      std::ptrdiff_t at = OffsetIn(from, field);
      if (size == 0) {
        // The text, up to its terminator and at most 256 characters.
        const char* text = reinterpret_cast<const char*>(base + at);
        // One byte is held back for the terminator, which is written separately below. Whatever
        // the target held behind it stays there.
        std::size_t n = strnlen(text, sizeof from.object.idText - 1);
        std::memcpy(to + at, text, n);
        to[at + static_cast<std::ptrdiff_t>(n)] = '\0';
        return;
      }
      std::memcpy(to + at, base + at, size);
    });
  }
}

// Gives the first contour as a closed ring with its first point repeated; an arc edge appears as
// its chord. An element without enough points gives an empty contour and still true.
bool ReadElementContour(const API_Elem_Head& head, ZR_List<API_Coord>& contour) {
  contour.Clear();
  API_Element element{};
  if (ZR_GetElementByIndex(&element, head.typeID, head.index) != NoError)
    return false;
  API_ElementMemo memo{};
  if (ZR_GetElementMemo(&memo, element) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  int32_t points = memo.coords != nullptr
                       ? BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / static_cast<int32_t>(sizeof(API_Coord)) - 1
                       : 0;
  if (points > 1) {
    int32_t end = points;
    if (memo.pends != nullptr &&
        BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) >= static_cast<int32_t>(2 * sizeof(int32_t)))
      end = std::min(points, (*memo.pends)[1]);
    // Host points start at 1, and the last one is left out because the ring is closed again below.
    // A square has 6 entries, so points and end are 5, points 1 to 4 are read, and the first is
    // added again.
    for (int32_t i = 1; i < end; ++i)
      contour.Insert((*memo.coords)[i], -1);
  }
  HostElementMemoFree(&memo);
  if (contour.GetCount() > 0) {
    const API_Coord first = contour[0];
    const API_Coord last = contour[contour.GetCount() - 1];
    if (std::fabs(last.x - first.x) >= 1e-7 || std::fabs(last.y - first.y) >= 1e-7)
      contour.Insert(first, -1);
  }
  return true;
}

// Reduces a closed contour to the nodes that have a tagged hotspot on them, and closes it again.
// A, B, C, D, A with hotspots on A and C becomes A, C, A. Without hotspots, or if they can't be
// collected, it ends up empty.
void KeepSurveyPointNodes(ZR_List<API_Coord>& contour) {
  ZR_List<API_Element> hotspots;
  if (!CollectTaggedElements(1, APIElem::Hotspot, false, hotspots) || hotspots.GetCount() == 0) {
    contour.Clear();
    return;
  }
  // The repeated closing point goes first, or its node would be kept twice.
  if (contour.GetCount() > 0)
    contour.Delete(contour.GetCount() - 1);
  ZR_List<API_Coord> kept;
  for (int32_t i = 0; i < contour.GetCount(); ++i)
    for (int32_t h = 0; h < hotspots.GetCount(); ++h) {
      const API_Coord& point = hotspots[h].hotspot.pos;
      if (PointsCoincide(&contour[i], &point)) {
        // The hotspot's own position is stored, not the contour's. The break then keeps stacked
        // hotspots from adding a node again.
        kept.Insert(point, -1);
        break;
      }
    }
  if (kept.GetCount() > 0)
    kept.Insert(kept[0], -1);
  contour = kept;
}

// The point is tested as a square 0.001 wide around it, (5,5) reaching from 4.9995 to 5.0005,
// because the test relates two polygons. Only the answer 1 counts as inside.
bool IsPointRefInPoly(const ZR_Poly& poly, const API_Coord* point) {
  constexpr double d = 0.0005;
  ZR_List<API_Coord> corners;
  for (API_Coord corner : {API_Coord{point->x - d, point->y - d}, API_Coord{point->x - d, point->y + d},
                           API_Coord{point->x + d, point->y + d}, API_Coord{point->x + d, point->y - d}})
    corners.Insert(corner, -1);
  ZR_Poly square(corners, true);
  double tolerance = 1e-7;
  return poly.RelateTo(square, tolerance, nullptr) == 1;
}

bool IsPointInPoly(const ZR_Poly& poly, API_Coord point) { return IsPointRefInPoly(poly, &point); }

bool CollectElementsOfType(int32_t type, ZR_List<API_Element>& out) {
  out.Clear();
  int32_t count = 0;
  if (HostElementGetCount(type, &count) != NoError)
    return false;
  for (int32_t index = 1; index <= count; ++index) {
    bool exists = false;
    if (HostElementFilter(type, index, 0, 0, &exists) != NoError || !exists)
      continue;
    API_Element element{};
    if (ZR_GetElementByIndex(&element, type, index) == NoError)
      out.Insert(element, -1);
  }
  return true;
}

// Unlike CollectElementsOfType, this doesn't empty out first, but adds to what it holds. The
// PlanDatabase object lives until the return, so the 3D database is back in place by then if it
// was switched.
bool CollectTaggedElements(int32_t kind, int32_t type, bool switchDatabase, ZR_List<API_Element>& out) {
  PlanDatabase plan;
  if (!plan.Enter(switchDatabase))
    return false;
  int32_t count = 0;
  bool done = HostElementGetCount(type, &count) == NoError;
  for (int32_t index = 1; done && index <= count; ++index) {
    bool exists = false;
    if (HostElementFilter(type, index, 0, 0, &exists) != NoError || !exists)
      continue;
    API_Element element{};
    if (ZR_GetElementByIndex(&element, type, index) != NoError)
      continue;
    ElementTag tag;
    if (tag.ReadFromHead(kind, element.header, false))
      out.Insert(element, -1);
  }
  return done;
}

void FillAttributes::Clear() {
  std::fill(std::begin(values), std::end(values), int16_t{0});
  text = "";
}

// The contour must already be closed, since its count is written as the end of the only ring.
// Story, layer, pens, fill and line type come from values 0 to 6, and other settings stay at the
// tool's defaults.
bool CreateFillFromPoly(const ZR_List<API_Coord>& contour, const FillAttributes& attributes, API_Element& element) {
  element = API_Element{};
  element.header.typeID = APIElem::Fill;
  if (HostElementGetDefaults(&element, nullptr) != NoError)
    return false;
  element.header.story = attributes.values[0];
  element.header.layer = attributes.values[1];
  element.hatch.contPen = attributes.values[2];
  element.hatch.fillPen = attributes.values[3];
  element.hatch.fillBkgPen = attributes.values[4];
  element.hatch.fillInd = attributes.values[5];
  element.hatch.ltypeInd = attributes.values[6];
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(attributes.text.GetLength(), 0)),
                                        sizeof element.hatch.idText - 1);
  std::memcpy(element.hatch.idText, attributes.text.GetText(), n);
  element.hatch.idText[n] = '\0';
  int32_t points = contour.GetCount();
  element.hatch.poly = {points, 1, 0};
  API_ElementMemo memo{};
  // One entry more than there are points, as the host counts from 1: a closed square of 5 points
  // takes 6 entries, with entry 0 left zero and the contour's end set to 5.
  memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(static_cast<GSSize>((points + 1) * sizeof(API_Coord)), ALLCLEAR, 0));
  memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(static_cast<GSSize>(2 * sizeof(int32_t)), ALLCLEAR, 0));
  memo.parcs = reinterpret_cast<API_PolyArc**>(BMAllocateHandle(0, ALLCLEAR, 0));
  if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr) {
    HostElementMemoFree(&memo);
    return false;
  }
  for (int32_t i = 0; i < points; ++i)
    (*memo.coords)[i + 1] = contour[i];
  (*memo.pends)[1] = points;
  return ZR_CreateElement(&element, &memo, true) == NoError;
}

ZR_String FormatPaddedNumber(int32_t number) {
  std::string text = std::to_string(number);
  if (text.size() < 5)
    text.insert(0, 5 - text.size(), '0');
  return ZR_String(text.c_str());
}

// Subtracting the two circle equations leaves the line A x + B y + C = 0 through both crossings,
// which is then crossed with the first circle.
bool IntersectCircles(API_Coord c1, API_Coord c2, const double* r1, const double* r2, API_Coord& p1, API_Coord& p2) {
  double x1 = c1.x, y1 = c1.y, x2 = c2.x, y2 = c2.y;
  double A = 2 * (x1 - x2);
  double B = 2 * (y1 - y2);
  double C = (x2 * x2 + y2 * y2 - *r2 * *r2) - (x1 * x1 + y1 * y1 - *r1 * *r1);
  double d = std::hypot(x2 - x1, y2 - y1);
  // Circles too far apart, or one inside the other, are refused only when they miss by 0.003 or
  // more. For a smaller miss the negative root is raised to 0 below, so p1 and p2 become the same
  // point.
  if (*r1 + *r2 - d <= -0.003 || d + std::min(*r1, *r2) - std::max(*r1, *r2) <= -0.003)
    return false;
  // Circles on one centre have no radical line: equal ones would give points of no number.
  if (std::fabs(A) < 0.0001 && std::fabs(B) < 0.0001)
    return false;
  // Centres one above the other make the line horizontal. For (0,0) and (0,6) with radii of 5, B =
  // -12 and C = 36 give y = 3, and the points are (-4,3) and (4,3).
  if (std::fabs(A) < 0.0001) {
    double y = -C / B;
    double b = -2 * x1;
    double c = x1 * x1 + (y - y1) * (y - y1) - *r1 * *r1;
    double root = std::sqrt(std::max(0.0, b * b - 4 * c));
    p1 = {(-b - root) / 2, y};
    p2 = {(-b + root) / 2, y};
    return true;
  }
  // Otherwise the line is written as x = m y + k and solved for y. Centres (0,0) and (6,0) with
  // radii of 5 give m = 0 and k = 3, so the points are (3,-4) and (3,4).
  double m = -B / A;
  double k = -C / A;
  double a = m * m + 1;
  double b = 2 * m * k - 2 * y1 - 2 * m * x1;
  double c = k * k - 2 * x1 * k + x1 * x1 + y1 * y1 - *r1 * *r1;
  double root = std::sqrt(std::max(0.0, b * b - 4 * a * c));
  double ya = (-b - root) / (2 * a);
  double yb = (-b + root) / (2 * a);
  p1 = {m * ya + k, ya};
  p2 = {m * yb + k, yb};
  return true;
}

namespace {

// The crossings of the line v = m u + k with the circle around (cu, cv): the roots of the quadratic in u,
// the one with +sqrt first. False when the discriminant is negative.
bool SolveLineCircle(double m, double k, double cu, double cv, double r, API_Coord& first, API_Coord& second) {
  double qa = m * m + 1;
  double qb = 2 * m * k - 2 * cu - 2 * m * cv;
  double qc = cu * cu + cv * cv - r * r + k * k - 2 * cv * k;
  double disc = qb * qb - 4 * qa * qc;
  if (disc < 0)
    return false;
  double ua = (-qb + std::sqrt(disc)) / (2 * qa);
  double ub = (-qb - std::sqrt(disc)) / (2 * qa);
  first = {ua, m * ua + k};
  second = {ub, m * ub + k};
  return true;
}

}  // namespace

// a and b only define an endless line, so the crossings may lie outside the stretch between them.
// There is no tolerance here: a line that just misses the circle gives false. From (0,3) to (10,3)
// with radius 5 around (0,0), p1 is (4,3) and p2 is (-4,3).
bool IntersectLineCircle(API_Coord a, API_Coord b, API_Coord centre, const double* r, API_Coord& p1, API_Coord& p2) {
  double p = b.y - a.y;
  double q = a.x - b.x;
  double s = b.x * a.y - a.x * b.y;
  if (p == 0.0 && q == 0.0)
    return false;  // a and b are one point: no line to cross the circle with
  if (std::fabs(q) > 1e-5)
    return SolveLineCircle(-p / q, -s / q, centre.x, centre.y, *r, p1, p2);
  // A steep line: solved for y, with x = m y + k.
  if (!SolveLineCircle(-q / p, -s / p, centre.y, centre.x, *r, p1, p2))
    return false;
  // The steep case was solved with the axes exchanged, so each result holds y in x and has to be
  // turned back.
  std::swap(p1.x, p1.y);
  std::swap(p2.x, p2.y);
  return true;
}
