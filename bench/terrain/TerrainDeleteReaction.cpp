// The terrains' reaction to a deletion (TerrainEditReaction with code 5) on projects of 10^4 and 10^5
// elements: terrains with their companion slabs and objects of the nine following kinds, each tagged
// with its terrain, one terrain deleted. It measures the reaction as it finds its objects: one scan of every
// object per tag kind, and for each object a scan of the terrains for its own; for each terrain a scan
// of the slabs for its companion. Against the same findings through a lookup by tag kind: one pass over
// the objects filing each by its kind, and the terrains and slabs kept by GUID. Both read the elements
// and their tags through the host's operations; the reference changes nothing, the reaction also detaches,
// unlinks and deletes the deleted terrain's objects (about one in a hundred).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "SessionWithPart.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/reactions/TerrainReactions.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainMesh.h"

namespace {

// One part for every kind, with only the parameters the reaction reads and writes, so that large projects
// stay small; only the deleted terrain's objects carry them.
constexpr const char* kPart = R"({"name": "GD3_BENCH_OBJECT", "parameters": [
  {"name": "IDresult", "type": "integer", "value": -1}, {"name": "IDcut", "type": "integer", "value": -1},
  {"name": "IDfill", "type": "integer", "value": -1}, {"name": "IDterrain", "type": "integer", "value": -1},
  {"name": "operatore", "type": "string", "value": ""}, {"name": "show_2d", "type": "integer", "value": 0},
  {"name": "macro_name", "type": "string", "value": ""}]})";

constexpr int32_t kKinds[] = {5, 6, 7, 8, 9, 10, 11, 12, 15};
constexpr int32_t kTerrains = 100;

struct Project {
  std::string saved;
  int32_t elements = 0;
  API_Guid deleted{};  // the terrain the user deletes
};

API_Element Terrain(int32_t i) {
  const double x = 20.0 * i;
  ZR_List<API_Coord3D> corners;
  for (API_Coord3D c : {API_Coord3D{x, 0, 100}, API_Coord3D{x, 10, 101}, API_Coord3D{x + 10, 10, 102},
                        API_Coord3D{x + 10, 0, 103}, API_Coord3D{x, 0, 100}})
    corners.Insert(c, -1);
  ZR_List<TerrainLevelLine> lines;
  API_Element mesh{};
  mesh.header.typeID = APIElem::Mesh;
  HostElementGetDefaults(&mesh, nullptr);
  API_ElementMemo memo{};
  BuildTerrainMemo(corners, lines, mesh, memo);
  mesh.mesh.skirtLevel = -97.0;
  mesh.mesh.skirtShown = true;
  mesh.header.layer = 1;
  HostElementCreate(&mesh, &memo);
  HostElementMemoFree(&memo);
  WriteTerrainTag(mesh.header);
  CreateTerrainSlab(mesh, false, false);
  return mesh;
}

API_Element Object(int32_t part, bool withParameters, const char* role) {
  API_Element e{};
  e.header.typeID = APIElem::Object;
  e.header.layer = 1;
  e.object.libInd = part;
  e.object.xRatio = e.object.yRatio = 1.0;
  API_ElementMemo memo{};
  if (withParameters) {
    HostLibPartGetParams(part, nullptr, nullptr, nullptr, &memo.params);
    ZR_ParamAccessor(memo.params, true, true).SetString("operatore", role);
  }
  HostElementCreate(&e, withParameters ? &memo : nullptr);
  HostElementMemoFree(&memo);
  return e;
}

// Builds the project once per size (terrains, slabs and objects making `elements` in all) and keeps it as
// a saved document; each run loads it afresh and deletes terrain 0.
const Project& ProjectOf(int32_t elements) {
  static std::map<int32_t, std::unique_ptr<Project>> projects;
  auto& slot = projects[elements];
  if (slot)
    return *slot;
  slot = std::make_unique<Project>();
  const int32_t part = bench_session::FreshSessionWithPart("GD3_BENCH_OBJECT", kPart);
  std::vector<API_Element> terrains;
  for (int32_t t = 0; t < kTerrains; ++t)
    terrains.push_back(Terrain(t));
  const int32_t objects = elements - 2 * kTerrains;
  for (int32_t i = 0; i < objects; ++i) {
    const int32_t kind = kKinds[i % std::size(kKinds)];
    const int32_t terrain = (i / static_cast<int32_t>(std::size(kKinds))) % kTerrains;
    const bool group = kind == 6 || kind == 7 || kind == 11;
    const API_Element e = Object(part, terrain == 0, group && (i / 9) % 3 == 0 ? "result" : "cut");
    ElementTag tag;
    tag.terrainLink = ZR_GuidToString(terrains[static_cast<std::size_t>(terrain)].header.guid);
    tag.Write(kind, e.header);
  }
  slot->deleted = terrains[0].header.guid;
  HostCore::ElementDatabase::Instance().CloseAnyStep();
  slot->saved = HostCore::SaveProject();
  slot->elements = elements;
  return *slot;
}

bool Load(const Project& project, benchmark::State& state) {
  std::string error;
  API_Element terrain{};
  if (!HostCore::LoadProject(project.saved, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  if (ZR_GetElementByGuid(&terrain, project.deleted, APIElem::Mesh) != NoError ||
      ZR_DeleteElement(terrain.header) != NoError) {
    state.SkipWithError("the terrain was not deleted");
    return false;
  }
  return true;
}

void BM_TerrainDeleteReaction(benchmark::State& state) {
  const Project& project = ProjectOf(static_cast<int32_t>(state.range(0)));
  ZR_List<API_Elem_Head> heads;
  ZR_List<API_Element> none;
  const ParentLookup parents(none);
  for (auto _ : state) {
    state.PauseTiming();
    if (!Load(project, state))
      break;
    TerrainEditState edit;
    state.ResumeTiming();
    if (!TerrainEditReaction::React(5, heads, parents, edit))
      state.SkipWithError("the reaction failed");
  }
  state.counters["elements"] = project.elements;
}

// What the reaction finds, through a lookup by tag kind: the objects whose terrain is gone, the slabs
// whose mesh is gone, the terrains without a slab.
void BM_LookupByTagKind(benchmark::State& state) {
  const Project& project = ProjectOf(static_cast<int32_t>(state.range(0)));
  int32_t orphans = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!Load(project, state))
      break;
    state.ResumeTiming();
    std::unordered_map<int32_t, std::vector<std::pair<API_Element, API_Guid>>> byKind;
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    for (int32_t index = 1; index <= count; ++index) {
      API_Element element{};
      if (ZR_GetElementByIndex(&element, APIElem::Object, index) != NoError)
        continue;
      ElementTag tag;
      for (int32_t kind : kKinds)
        if (tag.ReadFromHead(kind, element.header, false)) {
          API_Guid linked{};
          tag.ReadLinkGuid(kind, element.header, &linked, false);
          byKind[kind].push_back({element, linked});
          break;
        }
    }
    ZR_List<API_Element> meshes;
    CollectTaggedElements(4, APIElem::Mesh, false, meshes);
    std::unordered_set<API_Guid> terrains;
    for (int32_t i = 0; i < meshes.GetCount(); ++i)
      terrains.insert(meshes[i].header.guid);
    ZR_List<API_Element> slabs;
    CollectTerrainSlabs(slabs);
    std::unordered_set<API_Guid> slabbed;
    int32_t orphanSlabs = 0;
    for (int32_t i = 0; i < slabs.GetCount(); ++i) {
      API_Element mesh{};
      if (FindLinkedMesh(slabs[i].header, mesh) && mesh.header.typeID == APIElem::Mesh)
        slabbed.insert(mesh.header.guid);
      else
        ++orphanSlabs;
    }
    orphans = orphanSlabs;
    for (int32_t kind : kKinds)
      for (const auto& entry : byKind[kind])
        orphans += terrains.count(entry.second) == 0 ? 1 : 0;
    for (const API_Guid& terrain : terrains)
      orphans += slabbed.count(terrain) == 0 ? 1 : 0;
    benchmark::DoNotOptimize(orphans);
  }
  state.counters["elements"] = project.elements;
  state.counters["found"] = orphans;
}

BENCHMARK(BM_TerrainDeleteReaction)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookupByTagKind)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
