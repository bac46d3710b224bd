/*
 * Translates between the add-on's terrain data and the host's mesh elements, and maintains what
 * depends on a mesh. WriteTerrainSettings and BuildTerrainMemo fill an element record and its
 * memo. CreateTerrainSlab lays a rectangular slab under a mesh and links the two by GUID, so the
 * mesh must already exist in the project; RebuildTerrainSlab deletes that slab and goes through
 * the same creation again. A corrected skirt passes from ApplyTerrainSkirtRule to
 * PropagateSkirtToObjects, which finds the objects by the terrain GUID in their parameters. Host
 * arrays are handles whose data starts at index 1.
 */
#include "terrain/tools/TerrainMesh.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/MemoryManager.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/shell/CommandManager.h"

namespace {

// Added on all four plan sides of the terrain's box: a box from 0 to 20 in x gives a slab from -5
// to 25.
constexpr double kSlabMargin = 5.0;
constexpr int32_t kTerrainKind = 4;

// Null when the allocation fails, so callers test the handle before dereferencing it. ALLCLEAR
// zeroes the block, which leaves entries that are not written, such as most entries 0, at zero. A
// count of 0 serves for the arc list of polygons with straight edges.
template <typename T>
T** NewArray(int32_t count) {
  return reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(count * static_cast<int32_t>(sizeof(T))), ALLCLEAR, 0));
}

// The count includes entry 0, so loops run from 1 to below the result. A null handle gives 0 and
// such a loop does nothing.
int32_t Entries(GSHandle handle, std::size_t size) {
  return handle != nullptr ? BMGetHandleSize(handle) / static_cast<int32_t>(size) : 0;
}

// Layer 2 ("Glendomar Hidden") shown and unlocked while the slab is made, its state back on every exit.
class HiddenLayerShown {
public:
  // The destructor acts only when changed_ is set; with layer index 1 nothing is switched and
  // nothing is put back.
  HiddenLayerShown() {
    if (TheAddonLayers.GetLayerIndex(2) != 1) {
      TheAddonLayers.ChangeState(previous_, 2);
      changed_ = true;
    }
  }
  ~HiddenLayerShown() {
    if (changed_)
      TheAddonLayers.SetState(2, previous_);
  }
  // A copy would put the old state back a second time, while the first object still needs the
  // layer shown.
  HiddenLayerShown(const HiddenLayerShown&) = delete;
  HiddenLayerShown& operator=(const HiddenLayerShown&) = delete;

private:
  LayerState previous_{};
  bool changed_ = false;
};

}  // namespace

void WriteTerrainSettings(const TerrainSettings& s, API_Element& mesh) {
  mesh.header.layer = s.layer;
  API_MeshType& m = mesh.mesh;
  m.ltypeInd = s.lineType;
  m.contPen = s.contourPen;
  m.levelPen = s.ridgePen;
  m.planTriangleDisplay = s.triangles2D;
  m.sectFill = s.fillType;
  m.sectFillPen = s.fillPen;
  m.sectBkgPen = s.fillBkgPen;
  m.sectContPen = s.fillContourPen;
  m.topMat = s.topMaterial;
  m.sideMat = s.sideMaterial;
  m.bottomMat = s.bottomMaterial;
  // Shown triangles are 1 in the settings but 2 in the mesh record. ReadTerrainSettings turns any
  // non-zero value back into 1, so the setting survives the round trip.
  m.modelTriangles = s.triangles3D == 1 ? 2 : 0;
  // Clamped to 0..255 so that the terminator fits behind the text: a name of 300 bytes keeps its
  // first 255. The record's text field must hold at least 256 bytes.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(s.name.GetLength(), 0)), 255);
  std::memcpy(m.idText, s.name.GetText(), n);
  m.idText[n] = '\0';
}

void ReadTerrainSettings(const API_Element& mesh, TerrainSettings& s) {
  const API_MeshType& m = mesh.mesh;
  s.layer = mesh.header.layer;
  s.lineType = m.ltypeInd;
  s.contourPen = m.contPen;
  s.ridgePen = m.levelPen;
  s.triangles2D = m.planTriangleDisplay;
  s.fillType = m.sectFill;
  s.fillPen = m.sectFillPen;
  s.fillBkgPen = m.sectBkgPen;
  s.fillContourPen = m.sectContPen;
  s.topMaterial = m.topMat;
  s.sideMaterial = m.sideMat;
  s.bottomMaterial = m.bottomMat;
  s.triangles3D = m.modelTriangles != 0 ? 1 : 0;
  s.name = ZR_String(m.idText);
}

bool BuildTerrainMemo(const ZR_List<API_Coord3D>& corners, const ZR_List<TerrainLevelLine>& levelLines,
                      API_Element& mesh, API_ElementMemo& memo) {
  // Starting from an empty record lets the failure path free the memo without meeting stale
  // handles. The memo passed in must therefore own nothing, and after success its handles are the
  // caller's to free.
  memo = API_ElementMemo{};
  const int32_t n = corners.GetCount();
  // The level points of all lines lie in one flat array, so their total is needed before it can be
  // allocated.
  int32_t points = 0;
  for (int32_t l = 0; l < levelLines.GetCount(); ++l)
    points += levelLines[l].GetCount();
  memo.coords = NewArray<API_Coord>(n + 1);
  memo.pends = NewArray<int32_t>(2);
  memo.parcs = NewArray<API_PolyArc>(0);
  memo.meshPolyZ = NewArray<double>(n + 1);
  memo.vertexIDs = NewArray<uint32_t>(n + 1);
  memo.meshLevelCoords = NewArray<API_MeshLevelCoord>(points + 1);
  memo.meshLevelEnds = NewArray<int32_t>(levelLines.GetCount() + 1);
  if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr || memo.meshPolyZ == nullptr ||
      memo.vertexIDs == nullptr || memo.meshLevelCoords == nullptr || memo.meshLevelEnds == nullptr) {
    HostElementMemoFree(&memo);
    return false;
  }
  // The closing corner takes the identifier of the first one, as both are the same vertex. Five
  // corners get 1, 2, 3, 4, 1, and entry 0 then holds 4, the highest identifier in use.
  for (int32_t i = 0; i < n; ++i) {
    (*memo.coords)[i + 1] = {corners[i].x, corners[i].y};
    (*memo.meshPolyZ)[i + 1] = corners[i].z;
    (*memo.vertexIDs)[i + 1] = static_cast<uint32_t>(i + 1 < n ? i + 1 : 1);
  }
  (*memo.vertexIDs)[0] = static_cast<uint32_t>(std::max(n - 1, 0));
  (*memo.pends)[1] = n;
  // Runs on across the lines and gives both the point identifiers and the line ends: lines of 3
  // and 2 points get identifiers 0 to 4 and the ends 3 and 5.
  int32_t written = 0;
  for (int32_t l = 0; l < levelLines.GetCount(); ++l) {
    const TerrainLevelLine& line = levelLines[l];
    for (int32_t k = 0; k < line.GetCount(); ++k) {
      (*memo.meshLevelCoords)[written + 1] = API_MeshLevelCoord{line[k], written, 0};
      ++written;
    }
    (*memo.meshLevelEnds)[l + 1] = written;
  }
  // One contour without arcs; n counts the closing corner too and must match the end written to
  // pends.
  mesh.mesh.poly = {n, 1, 0};
  mesh.mesh.nLevelLines = levelLines.GetCount();
  return true;
}

double TerrainLowestZ(const API_ElementMemo& memo) {
  double lowest = DBL_MAX;
  // The counts come from the handle sizes, so the memo alone is enough and one without level
  // points works as well.
  const int32_t z = Entries(reinterpret_cast<GSHandle>(memo.meshPolyZ), sizeof(double));
  for (int32_t i = 1; i < z; ++i)
    lowest = std::min(lowest, (*memo.meshPolyZ)[i]);
  const int32_t levels = Entries(reinterpret_cast<GSHandle>(memo.meshLevelCoords), sizeof(API_MeshLevelCoord));
  for (int32_t i = 1; i < levels; ++i)
    lowest = std::min(lowest, (*memo.meshLevelCoords)[i].c.z);
  return lowest;
}

bool WriteTerrainTag(const API_Elem_Head& mesh) {
  ElementTag tag;
  tag.Clear();
  // The identity is the mesh's own: two terrains never share one.
  tag.guid = APIGuidToGSGuid(mesh.guid);
  // The 64-bit value is stored as two 32-bit halves, the low one first: 0x100000002 becomes 2 and
  // 1.
  const uint64_t value = static_cast<uint64_t>(mesh.headerValue);
  tag.headerValue[0] = static_cast<uint32_t>(value & 0xFFFFFFFFu);
  tag.headerValue[1] = static_cast<uint32_t>(value >> 32);
  return tag.Write(kTerrainKind, mesh);
}

bool CreateTerrainSlab(const API_Element& terrain, bool linkObjects, bool switchDatabase) {
  double box[6];
  if (ZR_GetElementBox3D(box, terrain) != NoError)
    return false;
  // The box holds the minima of x, y, z in entries 0 to 2 and the maxima in 3 to 5.
  const double x0 = box[0] - kSlabMargin, y0 = box[1] - kSlabMargin, x1 = box[3] + kSlabMargin,
               y1 = box[4] + kSlabMargin;
  const double zMin = box[2];
  const int16_t layer = TheAddonLayers.GetLayerIndex(2);
  // Lives until the function returns, so the layer also stays shown while the slab is linked to
  // the terrain and the objects.
  HiddenLayerShown shown;
  API_Element slab{};
  slab.header.typeID = APIElem::Slab;
  // The defaults fill the whole slab record, so the slab's own values have to be set after this
  // call.
  if (HostElementGetDefaults(&slab, nullptr) != NoError)
    return false;
  slab.header.story = terrain.header.story;
  slab.header.layer = layer;
  slab.header.flagAfterLayer = 1;
  slab.slab.attribute108 = 1;
  std::strncpy(slab.slab.idText, kTerrainSlabText, sizeof slab.slab.idText - 1);
  slab.slab.thickness = 1.0;
  // A slab's level counts from its story: a lowest point at 2.5 on a story at 3.0 gives -0.5.
  slab.slab.level = zMin - ZR_GetStoryLevel(terrain.header.story);
  slab.slab.poly = {5, 1, 0};
  API_ElementMemo memo{};
  memo.coords = NewArray<API_Coord>(6);
  memo.pends = NewArray<int32_t>(2);
  memo.parcs = NewArray<API_PolyArc>(0);
  if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr) {
    HostElementMemoFree(&memo);
    return false;
  }
  // Round the rectangle and back to the first corner, which makes the five nodes announced in the
  // polygon record. The handle has six entries because entry 0 is skipped.
  const API_Coord nodes[5] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  for (int i = 0; i < 5; ++i)
    (*memo.coords)[i + 1] = nodes[i];
  (*memo.pends)[1] = 5;
  if (ZR_CreateElement(&slab, &memo, true) != NoError)
    return false;
  HostElementObserve(&slab.header, 0);
  // An unlinked slab would be found by no one and lie around for good.
  if (HostElementLink(&slab.header.guid, &terrain.header.guid, 0) != NoError) {
    ZR_DeleteElement(slab.header);
    return false;
  }
  if (!linkObjects)
    return true;
  ZR_List<ElemData> objects;
  for (int32_t kind : {9, 10, 15, 12})
    if (!TheCommandManager().CollectTaggedElemData(kind, APIElem::Object, switchDatabase, objects))
      return false;
  for (int32_t i = 0; i < objects.GetCount(); ++i) {
    // An object whose terrain link cannot be read is passed over here like one linked to another
    // terrain; PropagateSkirtToObjects gives up in that case.
    BaseIDLP parameters(objects[i].kind);
    API_Guid linked{};
    if (!parameters.LoadLinkedTerrain(objects[i].kind, objects[i].element, &linked, switchDatabase) ||
        !ZR_GuidsEqual(linked, terrain.header.guid))
      continue;
    if (!SolidLinkAccepted(HostSolidLinkCreate(&objects[i].element.header.guid, &slab.header.guid,
                                               HostOps::FourCC("SSUD"), 1)))
      return false;
  }
  return true;
}

bool CollectTerrainSlabs(ZR_List<API_Element>& out) {
  out.Clear();
  if (!CollectElementsOfType(APIElem::Slab, out))
    return false;
  // Backwards, so that a deletion shifts only entries already judged.
  for (int32_t i = out.GetCount() - 1; i >= 0; --i)
    if (!ZR_String::Equal(out[i].slab.idText, kTerrainSlabText))
      out.Delete(i);
  return true;
}

bool RebuildTerrainSlab(const API_Element& terrain) {
  LayerState previous{};
  ShowLayer(previous, TheAddonLayers.GetLayerIndex(2));
  API_Element slab{};
  bool found = false;
  if (!FindTerrainSlab(terrain.header, slab, found))
    return false;
  // A terrain without a slab counts as success and does not get one here.
  if (!found)
    return true;
  if (ZR_DeleteElement(slab.header) != NoError)
    return false;
  // The old solid links named the deleted slab, so the objects have to be linked to the new one.
  return CreateTerrainSlab(terrain, true, false);
}

bool PropagateSkirtToObjects(const ZR_List<API_Element>& meshes, const ZR_List<bool>& flags) {
  // Without a flagged mesh the costly search for tagged objects is spared.
  bool any = false;
  for (int32_t i = 0; i < flags.GetCount(); ++i)
    any = any || flags[i];
  if (!any)
    return true;
  ZR_List<ElemData> objects;
  for (int32_t kind : {7, 6, 8, 15, 11})
    if (!TheCommandManager().CollectTaggedElemData(kind, APIElem::Object, false, objects))
      return false;
  // The two lists run in parallel; entries beyond the shorter one are ignored.
  for (int32_t m = 0; m < meshes.GetCount() && m < flags.GetCount(); ++m) {
    if (!flags[m])
      continue;
    for (int32_t i = 0; i < objects.GetCount(); ++i) {
      BaseIDLP parameters(objects[i].kind);
      API_Guid linked{};
      if (!parameters.LoadLinkedTerrain(objects[i].kind, objects[i].element, &linked, false))
        return false;
      if (ZR_GuidsEqual(linked, meshes[m].header.guid) &&
          !parameters.StoreSkirt(objects[i].element, meshes[m], false, true))
        return false;
    }
  }
  return true;
}

bool ApplyTerrainSkirtRule(API_Element& mesh, const double* lowest, bool& changed) {
  if (!EnsureSkirtBelowLevel(mesh, lowest, changed))
    return false;
  // Stopping here keeps a mesh whose skirt is already low enough from being written to the host
  // again.
  if (!changed)
    return true;
  const double skirt = mesh.mesh.skirtLevel;
  if (!SetMeshSkirtLevel(mesh.header, &skirt))
    return false;
  ZR_List<API_Element> meshes;
  ZR_List<bool> flags;
  meshes.Insert(mesh, -1);
  flags.Insert(true, -1);
  return PropagateSkirtToObjects(meshes, flags);
}

// On success only the GUID in the record is refreshed; heights held there are still those from
// before the move. On failure the record stays as it was.
bool MoveElementVertically(API_Element& element, double distance) {
  API_Neig item{};
  if (!ZR_ElemHeadToNeig(&item, element.header))
    return false;
  GSHandle items = BMAllocateHandle(static_cast<GSSize>(sizeof item), ALLCLEAR, 0);
  if (items == nullptr)
    return false;
  std::memcpy(*items, &item, sizeof item);
  API_EditPars pars{};
  pars.typeID = HostOps::FourCC("ELEV");
  // The original is moved instead of a copy being left beside it.
  pars.withDelete = 1;
  pars.elevation = distance;
  const GSErrCode err = HostElementEdit(items, 1, &pars);
  // The GUID has to be taken out of the array before the handle is released below.
  if (err == NoError)
    element.header.guid = reinterpret_cast<API_Neig*>(*items)->guid;
  BMKillHandle(&items);
  return err == NoError;
}
