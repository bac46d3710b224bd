// The terrains follow the user's own edits: a new or copied terrain gets its own tag and slab, the
// objects of a deleted terrain are detached or removed, a terrain whose level, skirt or side material
// changed carries its objects along, and a moved or rotated terrain takes its objects with it. The
// monitor runs these inside its undoable step, after the objects' own reactions.
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "host/api/HostOperations.h"
#include "host/gsroot/MemoryManager.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/reactions/TerrainReactions.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/TerrainMesh.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainPalette.h"

namespace {

// The tag kind by which terrains are told from other tagged elements, both when reading one header
// and when collecting them all.
constexpr int32_t kTerrainKind = 4;
// Operator text of a group object that is a result. On deletion such an object is kept, and on a
// move it is the only group object taken along.
constexpr const char* kResultOperator = "result";

// The object kinds whose objects follow a changed or moved terrain, in the order they are collected.
constexpr int32_t kFollowingKinds[] = {7, 6, 5, 8, 9, 10, 15, 12, 11};
// The same kinds in the order the deletion examines them.
constexpr int32_t kDeleteKinds[] = {6, 7, 11, 5, 8, 9, 10, 15, 12};

// The kinds that carry an operator text and therefore need it read before they are deleted or
// moved.
bool IsGroupKind(int32_t kind) { return kind == 6 || kind == 7 || kind == 11; }

// The type is tested first, so a tag is read from meshes only.
bool IsTerrain(const API_Element& element) {
  ElementTag tag;
  return element.header.typeID == APIElem::Mesh && tag.ReadFromHead(kTerrainKind, element.header);
}

// The floor plan's database current while the reaction works when the 3D window is in front, add-on
// layer 2 and the layers of the objects involved shown; all of it given back on every exit.
class ReactionFrame {
public:
  ReactionFrame() = default;
  ReactionFrame(const ReactionFrame&) = delete;
  ReactionFrame& operator=(const ReactionFrame&) = delete;
  ~ReactionFrame() { Leave(); }

  // Each change is flagged only once it has succeeded, so Leave gives back exactly what was
  // altered, even when Enter stops halfway. With another window in front the current database is
  // left alone.
  bool Enter() {
    front3D_ = ZR_Is3DWindowFront();
    if (front3D_) {
      if (ZR_SetCurrentDatabaseKind(1) != NoError)
        return false;
      switched_ = true;
    }
    ShowLayer(layer2_, TheAddonLayers.GetLayerIndex(2));
    layerShown_ = true;
    return true;
  }
  // Enters, then collects the objects of the given kinds and shows their layers.
  bool EnterShowing(const int32_t (&kinds)[9], ZR_List<ElemData>& objects);
  // The earlier layer states collect in saved_, from which Leave restores them.
  void ShowObjects(const ZR_List<ElemData>& objects) {
    ZR_List<API_Element> elements;
    for (int32_t i = 0; i < objects.GetCount(); ++i)
      elements.Insert(objects[i].element, -1);
    ShowLayersOfElements(elements, saved_, true);
  }
  // Restores in reverse order: the layers while the plan's database is still current, then the
  // database. The flags and the list are cleared on the way, so a second call does nothing;
  // ReactToTransform relies on this when it leaves early and the destructor runs afterwards.
  void Leave() {
    if (layerShown_)
      TheAddonLayers.SetState(2, layer2_);
    layerShown_ = false;
    RestoreLayerStates(saved_);
    saved_.Clear();
    if (switched_)
      ZR_SetCurrentDatabaseKind(4);
    switched_ = false;
  }
  bool Front3D() const { return front3D_; }

private:
  bool front3D_ = false;
  bool switched_ = false;
  bool layerShown_ = false;
  LayerState layer2_{};
  ZR_List<LayerState> saved_;
};

// Reads the elements afresh, one record per head and in the same order. Callers depend on
// records[i] belonging to heads[i] when they write a header back, so one unreadable element fails
// the whole read instead of being skipped.
bool ReadRecorded(const ZR_List<API_Elem_Head>& heads, ZR_List<API_Element>& records) {
  records.Clear();
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Element element{};
    if (ZR_GetElementByIndex(&element, heads[i].typeID, heads[i].index) != NoError)
      return false;
    records.Insert(element, -1);
  }
  return true;
}

// The array size is part of the parameter type, so a kind list that grows or shrinks no longer
// compiles until this signature and EnterShowing are changed with it.
bool CollectObjects(const int32_t (&kinds)[9], ZR_List<ElemData>& objects) {
  for (int32_t kind : kinds)
    if (!TheCommandManager().CollectTaggedElemData(kind, APIElem::Object, false, objects))
      return false;
  return true;
}

// The frame is entered before collecting, so that the objects are gathered with the plan's
// database current. If collecting fails, the frame's destructor still undoes what Enter did.
bool ReactionFrame::EnterShowing(const int32_t (&kinds)[9], ZR_List<ElemData>& objects) {
  if (!Enter() || !CollectObjects(kinds, objects))
    return false;
  ShowObjects(objects);
  return true;
}

// The element's current header into the recorded head, so that the reactions after this one see it.
void Refresh(API_Elem_Head& head, const API_Element& element) {
  // When the element cannot be read again, the header the caller holds is used, so the head is
  // replaced in either case.
  API_Element now{};
  if (ZR_GetElementByGuid(&now, element.header.guid, element.header.typeID) == NoError)
    head = now.header;
  else
    head = element.header;
}

// Handles recorded elements that are terrains and passes over the rest. Whether a slab can be
// found for the terrain decides the path: with one, the slab is replaced and the tag stays;
// without one, the terrain gets a new tag and then its slab. A failed lookup ends the reaction,
// since it cannot tell the two cases apart.
bool ReactToNew(ZR_List<API_Elem_Head>& heads) {
  ZR_List<API_Element> records;
  if (!ReadRecorded(heads, records))
    return false;
  ReactionFrame frame;
  if (!frame.Enter())
    return false;
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    API_Element& terrain = records[i];
    if (!IsTerrain(terrain))
      continue;
    API_Element slab{};
    bool found = false;
    if (!FindTerrainSlab(terrain.header, slab, found))
      return false;
    if (found) {
      if (ZR_DeleteElement(slab.header) != NoError || !CreateTerrainSlab(terrain, true, false))
        return false;
    } else {
      // A copy still carries the original's identity: it becomes a terrain of its own.
      HostElementObserve(&terrain.header, 0);
      if (!WriteTerrainTag(terrain.header) || !CreateTerrainSlab(terrain, false, false))
        return false;
    }
    // Brings the recorded head up to date after the work on the tag and slab.
    Refresh(heads[i], terrain);
  }
  return true;
}

// Takes no list of deleted elements: it works out the losses from what remains, by comparing the
// terrain each object is linked to with the terrains still in the project. Objects come first,
// then slabs, then terrains lacking a slab.
bool ReactToDelete() {
  ReactionFrame frame;
  if (!frame.Enter())
    return false;
  ZR_List<API_Element> slabs;
  ZR_List<API_Element> terrains;
  ZR_List<ElemData> objects;
  if (!CollectTerrainSlabs(slabs) || !CollectTaggedElements(kTerrainKind, APIElem::Mesh, false, terrains) ||
      !CollectObjects(kDeleteKinds, objects))
    return false;
  frame.ShowObjects(objects);
  // Elements to be removed are gathered here and deleted together at the end, so a failure in an
  // earlier step returns before any of them is gone.
  ZR_List<API_Element> queued;
  for (int32_t i = 0; i < objects.GetCount(); ++i) {
    ElemData& object = objects[i];
    BaseIDLP parameters(object.kind);
    API_Guid linked{};
    if (!parameters.LoadLinkedTerrain(object.kind, object.element, &linked, false))
      return false;
    // An object linked to no terrain lost nothing in this deletion; clearing it out would take with it
    // copies and detached results the user chose to keep.
    if (ZR_GuidsEqual(linked, API_Guid{}))
      continue;
    bool terrainExists = false;
    for (int32_t t = 0; t < terrains.GetCount() && !terrainExists; ++t)
      terrainExists = ZR_GuidsEqual(terrains[t].header.guid, linked);
    if (terrainExists)
      continue;
    bool done = true;
    // The terrain is gone, so the kind decides the object's fate: kind 5 is removed, kinds 6, 7
    // and 11 depend on their operator, and the others stay in the project without their link.
    switch (object.kind) {
      case 5:
        queued.Insert(object.element, -1);
        break;
      case 6:
      case 7:
      case 11: {
        ZR_String operatorText("");
        if (!parameters.ReadOperator(object.element, operatorText))
          return false;
        // A result is kept as an object of its own, with its result links reset and its 2D display
        // switched on. A group object with another operator is removed.
        if (std::strcmp(operatorText.GetText(), kResultOperator) == 0)
          done = parameters.ResetResultLinks(object.element, object.kind) && parameters.SetShow2D(object.element, 1);
        else
          queued.Insert(object.element, -1);
        break;
      }
      case 8:
        done = parameters.UnlinkFromTerrain(8, object.element) && parameters.ClearMacroName(object.element);
        break;
      case 9:
      case 10:
      case 12:
      case 15:
        done = parameters.UnlinkFromTerrain(object.kind, object.element);
        break;
      default:
        break;
    }
    if (!done)
      return false;
  }
  for (int32_t i = 0; i < slabs.GetCount(); ++i) {
    API_Element mesh{};
    // A slab is queued only when the lookup succeeds and what it delivers is not a mesh; a lookup
    // that fails leaves the slab in place.
    if (FindLinkedMesh(slabs[i].header, mesh) && mesh.header.typeID != APIElem::Mesh)
      queued.Insert(slabs[i], -1);
  }
  for (int32_t i = 0; i < terrains.GetCount(); ++i) {
    API_Element slab{};
    bool found = false;
    if ((!FindTerrainSlab(terrains[i].header, slab, found) || !found) && !CreateTerrainSlab(terrains[i], true, false))
      return false;
  }
  if (queued.GetCount() > 0)
    ZR_DeleteElements(queued);
  return true;
}

// Brings each changed terrain into order first (skirt shown, skirt rule, slab) and then passes the
// change on to the objects linked to it. The comparison with the earlier state decides what is
// passed on: a terrain with no difference in level, skirt or side material is finished before the
// object loop.
bool ReactToChange(ZR_List<API_Elem_Head>& heads, const ParentLookup& parents, TerrainEditState& state) {
  ZR_List<API_Element> records;
  if (!ReadRecorded(heads, records))
    return false;
  ReactionFrame frame;
  ZR_List<ElemData> objects;
  if (!frame.EnterShowing(kFollowingKinds, objects))
    return false;
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    API_Element& terrain = records[i];
    if (!IsTerrain(terrain))
      continue;
    // The skirt of a terrain is kept switched on. The mask names this one field, so the host
    // changes nothing else, and skirtCorrected tells the caller that the user's setting was
    // overridden.
    if (!terrain.mesh.skirtShown) {
      terrain.mesh.skirtShown = true;
      API_Element mask{};
      API_ELEMENT_MASK_SET(mask, mesh, skirtShown);
      if (ZR_ChangeElement(&terrain, nullptr, &mask) != NoError)
        return false;
      heads[i] = terrain.header;
      state.skirtCorrected = true;
    }
    // Null when no earlier state was recorded. The three flags then stay false and the objects are
    // left as they are, though the skirt rule is still applied.
    const API_Element* previous = parents.Find(terrain.header.guid);
    const bool levelChanged = previous != nullptr && previous->mesh.level != terrain.mesh.level;
    const bool materialChanged = previous != nullptr && previous->mesh.sideMat != terrain.mesh.sideMat;
    const bool skirtChanged = previous != nullptr && previous->mesh.skirtLevel != terrain.mesh.skirtLevel;
    bool ruleChanged = false;
    if (!EnsureSkirtBelowLevel(terrain, nullptr, ruleChanged))
      return false;
    if (ruleChanged) {
      if (!SetMeshSkirtLevel(terrain.header, &terrain.mesh.skirtLevel))
        return false;
      heads[i] = terrain.header;
    }
    // A new side material alone does not lead to a new slab.
    if ((levelChanged || skirtChanged) && !RebuildTerrainSlab(terrain))
      return false;
    if (!levelChanged && !materialChanged && !skirtChanged)
      continue;
    // Signed difference between the new and the earlier level: from 2.0 to 3.5 the objects rise by
    // 1.5, from 3.5 to 2.0 they move by -1.5. With an unchanged level previous is not read, which
    // matters because it may be null.
    const double rise = levelChanged ? terrain.mesh.level - previous->mesh.level : 0.0;
    for (int32_t k = 0; k < objects.GetCount(); ++k) {
      ElemData& object = objects[k];
      BaseIDLP parameters(object.kind);
      API_Guid linked{};
      if (!parameters.LoadLinkedTerrain(object.kind, object.element, &linked, false))
        return false;
      if (!ZR_GuidsEqual(linked, terrain.header.guid))
        continue;
      // These kinds store skirt data of their own. Kind 15 is never told of a changed material,
      // and the kinds under default take part only in the vertical move below.
      switch (object.kind) {
        case 6:
        case 7:
        case 8:
        case 11:
        case 15:
          if (!parameters.StoreSkirt(object.element, terrain, object.kind != 15 && materialChanged, skirtChanged))
            return false;
          break;
        default:
          break;
      }
      // Stands outside the switch, so a change of level moves linked objects of every collected
      // kind.
      if (levelChanged && !MoveElementVertically(object.element, rise))
        return false;
    }
  }
  return true;
}

// Repeats the user's transformation on the objects of the moved terrains. The order is: apply the
// skirt rule and gather the objects, move them in one edit, synchronise the result groups, hand
// the skirt on, rebuild the slabs, and last, with the frame left, rebuild the contour lines.
bool ReactToTransform(ZR_List<API_Elem_Head>& heads, const TerrainEditState& state) {
  ZR_List<API_Element> records;
  if (!ReadRecorded(heads, records))
    return false;
  ReactionFrame frame;
  ZR_List<ElemData> objects;
  if (!frame.EnterShowing(kFollowingKinds, objects))
    return false;
  ZR_List<API_Element> terrains;
  ZR_List<bool> skirtFlags;
  ZR_List<ElemData> gathered;
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    API_Element& terrain = records[i];
    if (!IsTerrain(terrain))
      continue;
    bool skirtChanged = false;
    if (!EnsureSkirtBelowLevel(terrain, nullptr, skirtChanged))
      return false;
    if (skirtChanged) {
      if (!SetMeshSkirtLevel(terrain.header, &terrain.mesh.skirtLevel))
        return false;
      heads[i] = terrain.header;
    }
    // Both lists grow together, leaving out recorded elements that are not terrains, so their
    // indexes match each other but not those of heads.
    terrains.Insert(terrain, -1);
    skirtFlags.Insert(skirtChanged, -1);
    for (int32_t k = 0; k < objects.GetCount(); ++k) {
      const ElemData& object = objects[k];
      // Also keeps an object from being gathered twice, which would put it into the same edit two
      // times.
      bool already = false;
      for (int32_t g = 0; g < gathered.GetCount() && !already; ++g)
        already = ZR_GuidsEqual(gathered[g].element.header.guid, object.element.header.guid);
      // An object the user moved together with its terrain has had the transformation already; a
      // second one would carry it twice as far.
      for (int32_t h = 0; h < heads.GetCount() && !already; ++h)
        already = ZR_GuidsEqual(heads[h].guid, object.element.header.guid);
      if (already)
        continue;
      BaseIDLP parameters(object.kind);
      API_Guid linked{};
      if (!parameters.LoadLinkedTerrain(object.kind, object.element, &linked, false) ||
          !ZR_GuidsEqual(linked, terrain.header.guid))
        continue;
      // Group objects other than results are not moved here; after the edit SyncResultGroup is run
      // from each moved result.
      if (IsGroupKind(object.kind)) {
        ZR_String operatorText("");
        if (!parameters.ReadOperator(object.element, operatorText) ||
            std::strcmp(operatorText.GetText(), kResultOperator) != 0)
          continue;
      }
      gathered.Insert(object, -1);
    }
  }
  if (gathered.GetCount() > 0) {
    ZR_List<API_Element> elements;
    for (int32_t g = 0; g < gathered.GetCount(); ++g)
      elements.Insert(gathered[g].element, -1);
    GSHandle items = nullptr;
    if (!ZR_ElementsToNeigs(elements, &items))
      return false;
    // The handle's size is in bytes, so dividing by the size of one API_Neig gives the number of
    // items: a handle of three items yields 3.
    const int32_t count = BMGetHandleSize(items) / static_cast<int32_t>(sizeof(API_Neig));
    // A copy, because the edit call takes a pointer it may write through while state is read-only
    // here.
    API_EditPars pars = state.editRecord;
    const GSErrCode err = HostElementEdit(items, count, &pars);
    // The guids are taken back from the items after the edit, since the objects are looked up by
    // them below. This has to happen before the handle is released; the test against count keeps
    // the read inside it.
    if (err == NoError)
      for (int32_t g = 0; g < gathered.GetCount() && g < count; ++g)
        gathered[g].element.header.guid = reinterpret_cast<API_Neig*>(*items)[g].guid;
    // Released before the error is examined, so both outcomes of the edit free it.
    BMKillHandle(&items);
    if (err != NoError)
      return false;
    for (int32_t g = 0; g < gathered.GetCount(); ++g) {
      if (!IsGroupKind(gathered[g].kind))
        continue;
      // The gathered records date from before the move, so the object is read again to give
      // SyncResultGroup its present header.
      API_Element moved{};
      if (ZR_GetElementByGuid(&moved, gathered[g].element.header.guid, APIElem::Object) != NoError ||
          !SyncResultGroup(moved.header, gathered[g].kind, false))
        return false;
    }
  }
  if (!PropagateSkirtToObjects(terrains, skirtFlags))
    return false;
  for (int32_t t = 0; t < terrains.GetCount(); ++t)
    if (!RebuildTerrainSlab(terrains[t]))
      return false;
  const bool front3D = frame.Front3D();
  // Layers and database are given back before the window switching below; the destructor then
  // finds nothing left to do.
  frame.Leave();
  // A pure vertical move leaves the contour lines' plan shape as it was.
  if (state.editRecord.typeID == HostOps::FourCC("ELEV"))
    return true;
  // Stays false when no terrain has a contour object; the palette and the front window are then
  // left untouched.
  bool rebuilt = false;
  for (int32_t t = 0; t < terrains.GetCount(); ++t) {
    if (!TerrainHasContourObject(terrains[t].header))
      continue;
    // The plan window is brought forward only once a terrain with contour lines turns up.
    if (!ActivatePlanWindow(false))
      return false;
    ContourLinesRebuildForTerrain(terrains[t].header, nullptr);
    rebuilt = true;
  }
  if (rebuilt) {
    TerrainPalette.EnableItems(true);
    // Returns to the 3D window if the user was working there when the reaction began.
    if (front3D && !ActivateWindowKind4(false))
      return false;
  }
  return true;
}

}  // namespace

// Picks the reaction by the code of the edit. An empty list counts as success, as does a code
// without a reaction. Code 5 runs whatever the list holds, since ReactToDelete finds its work in
// the project itself.
bool TerrainEditReaction::React(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents,
                                TerrainEditState& state) {
  switch (code) {
    case 1:
      // While SelfEditFlag is set, code 1 is passed over; code 2 leads to the same reaction but
      // does not consult the flag.
      if (SelfEditFlag)
        return true;
      return heads.GetCount() == 0 || ReactToNew(heads);
    case 2:
      return heads.GetCount() == 0 || ReactToNew(heads);
    case 3:
      return heads.GetCount() == 0 || ReactToChange(heads, parents, state);
    case 4:
      return heads.GetCount() == 0 || ReactToTransform(heads, state);
    case 5:
      return ReactToDelete();
    default:
      return true;
  }
}
