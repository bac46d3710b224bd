// The plateau reaction to a deletion on projects of 1,000 and 10,000 intact plateau groups (every object
// read, its partners looked up among the standing objects, the terrain refitted), against the same
// partner lookups through a plain std::unordered_map keyed by GUID. The reaction must grow linearly:
// it finds partners by hashing, not by scanning the object list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"
#include "host/core/project/Project.h"
#include "host/core/library/Library.h"
#include "terrain/model/BaseCls.h"
#include "SessionWithPart.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/reactions/ResultGroupReaction.h"
#include "terrain/model/reactions/ResultGroups.h"

namespace {

// A plateau part with only the parameters the reaction reads, so that large projects stay small.
constexpr const char* kPart = R"({"name": "GD3_PLATEAU", "parameters": [
  {"name": "IDresult", "type": "integer", "value": -1}, {"name": "IDcut", "type": "integer", "value": -1},
  {"name": "IDfill", "type": "integer", "value": -1}, {"name": "IDterrain", "type": "integer", "value": -1},
  {"name": "operatore", "type": "string", "value": ""}, {"name": "livello", "type": "length", "value": 0}]})";

struct Project {
  std::string saved;
  std::vector<API_Guid> guids;
  std::unordered_map<API_Guid, std::pair<API_Guid, API_Guid>> partners;
};

API_Element Place(int32_t part, const char* op) {
  API_Element e{};
  e.header.typeID = APIElem::Object;
  e.object.libInd = part;
  API_ElementMemo memo{};
  HostLibPartGetParams(part, nullptr, nullptr, nullptr, &memo.params);
  ZR_ParamAccessor(memo.params, true, true).SetString("operatore", op);
  HostElementCreate(&e, &memo);
  HostElementMemoFree(&memo);
  return e;
}

// Builds the project once per size and keeps it as a saved document; each run loads it afresh.
const Project& ProjectOf(int32_t groups) {
  static std::map<int32_t, std::unique_ptr<Project>> projects;
  auto& slot = projects[groups];
  if (slot)
    return *slot;
  slot = std::make_unique<Project>();
  const int32_t part = bench_session::FreshSessionWithPart("GD3_PLATEAU", kPart);

  API_Element terrain{};
  terrain.header.typeID = APIElem::Mesh;
  HostElementCreate(&terrain, nullptr);
  ElementTag().Write(4, terrain.header);
  for (int32_t g = 0; g < groups; ++g) {
    API_Element cut = Place(part, "cut"), fill = Place(part, "fill"), result = Place(part, "result");
    for (API_Element* member : {&cut, &fill, &result}) {
      ElementTag tag;
      tag.resultLink = ZR_GuidToString(result.header.guid);
      tag.cutLink = ZR_GuidToString(cut.header.guid);
      tag.fillLink = ZR_GuidToString(fill.header.guid);
      tag.terrainLink = ZR_GuidToString(terrain.header.guid);
      tag.Write(7, member->header);
      slot->guids.push_back(member->header.guid);
    }
    slot->partners[cut.header.guid] = {result.header.guid, fill.header.guid};
    slot->partners[fill.header.guid] = {result.header.guid, cut.header.guid};
    slot->partners[result.header.guid] = {cut.header.guid, fill.header.guid};
    BaseCls tool;
    tool.source = terrain;
    tool.LinkCutAndFill(cut.header.guid, fill.header.guid);
  }
  HostCore::ElementDatabase::Instance().CloseAnyStep();
  slot->saved = HostCore::SaveProject();
  return *slot;
}

void BM_PlateauReactionOnDelete(benchmark::State& state) {
  const Project& project = ProjectOf(static_cast<int32_t>(state.range(0)));
  std::string error;
  HostCore::LoadProject(project.saved, error);
  ResultGroupReaction plateaus(7);
  for (auto _ : state)
    benchmark::DoNotOptimize(plateaus.OnDelete());
  state.counters["groups"] = static_cast<double>(state.range(0));
}

void BM_PartnerLookupsPlainMap(benchmark::State& state) {
  const Project& project = ProjectOf(static_cast<int32_t>(state.range(0)));
  std::unordered_map<API_Guid, int32_t> standing;
  for (std::size_t i = 0; i < project.guids.size(); ++i)
    standing.emplace(project.guids[i], static_cast<int32_t>(i));
  for (auto _ : state) {
    int32_t whole = 0;
    for (const API_Guid& guid : project.guids) {
      const auto& [first, second] = project.partners.at(guid);
      whole += standing.count(first) != 0 && standing.count(second) != 0;
    }
    benchmark::DoNotOptimize(whole);
  }
  state.counters["groups"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_PlateauReactionOnDelete)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartnerLookupsPlainMap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
