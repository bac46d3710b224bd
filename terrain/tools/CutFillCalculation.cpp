/*
 * Works out the cut and fill volumes a terrain owes to the plateaus, roads and sidewalks linked to
 * it as solid operators. The links are read from the host, sorted by their two stamps and grouped
 * into steps, then rebuilt on a temporary copy of the terrain. Taking them off the copy again from
 * the last to the first, and measuring its volume in between, gives each operation's share as a
 * difference. The resulting volumes go to the terrain's contour-line object, and the copy is
 * deleted whether or not the calculation succeeded.
 */
#include "terrain/tools/CutFillCalculation.h"

#include <algorithm>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "host/api/APIQuantities.h"
#include "host/glue/HostCalls.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/shell/CommandManager.h"

namespace {

constexpr int32_t kCalculationError = 41;
constexpr int32_t kDatabaseError = 42;

bool IsNull(const API_Guid& guid) { return guid == API_Guid{}; }

// At most 15 characters of an identifier text, always ended.
void CopyLabel(char (&to)[16], const char* from) {
  // Zeroing all 16 bytes first supplies the terminator, because the copy below moves at most 15
  // bytes and no ending zero.
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

bool Stamp1Less(const void* a, const void* b, void*) {
  return static_cast<const CalculationData*>(a)->stamp1 < static_cast<const CalculationData*>(b)->stamp1;
}

bool Stamp2Less(const void* a, const void* b, void*) {
  return static_cast<const CalculationData*>(a)->stamp2 < static_cast<const CalculationData*>(b)->stamp2;
}

// The element of the list with the GUID; null when none has it.
const API_Element* FindByGuid(const ZR_List<API_Element>& list, const API_Guid& guid) {
  // The result points into the list, so it holds only while the list is unchanged; CollectLinks
  // copies the element at once.
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (list[i].header.guid == guid)
      return &list[i];
  return nullptr;
}

// Every operation code other than SADD counts as a cut.
bool Subtracts(int32_t operation) { return operation != HostOps::FourCC("SADD"); }

}  // namespace

CalculationCls::~CalculationCls() { FreeOperators(); }

void CalculationCls::FreeOperators() {
  if (operators != nullptr)
    BMKillHandle(&operators);
  // Resetting both fields lets this run repeatedly, from the destructor as well as before each new
  // read.
  operators = nullptr;
  operatorCount = 0;
}

// The host answers 0x81060001 for a target without operators; that is an empty list, not a failure.
bool CalculationCls::ReadOperators() {
  FreeOperators();
  const GSErrCode err = HostSolidLinkGetList(&source.header.guid, &operators, &operatorCount);
  // The same error code with a handle present is still treated as a failure.
  if (err == APIERR_MEMFULL && operators == nullptr) {
    operatorCount = 0;
    return true;
  }
  return err == NoError;
}

int32_t CalculationCls::Calculate(const API_Element& terrain) {
  FreeOperators();
  // Error 42 is returned for this step alone; every later failure gives 41.
  if (!ActivatePlanWindow(false))
    return kDatabaseError;
  source = terrain;
  ZR_List<API_Element> plateaus, roads, sidewalks;
  if (!CollectTaggedElements(7, APIElem::Object, false, plateaus) ||
      !CollectTaggedElements(6, APIElem::Object, false, roads) ||
      !CollectTaggedElements(11, APIElem::Object, false, sidewalks))
    return kCalculationError;
  if (!ReadOperators()) {
    FreeOperators();
    return kCalculationError;
  }
  int32_t status = kCalculationError;
  bool copyMade = false;
  if (RemoveStaleLinks() && CollectLinks(plateaus, roads, sidewalks) && MakeLinkedCopy(copyMade)) {
    BuildSteps();
    // The contour-line object that should show the volumes cannot be placed again: the calculation
    // failed as far as the user can see.
    if (ComputeVolumes())
      status = ContourLinesRebuildForTerrain(source.header, &volumes) ? 0 : kCalculationError;
  }
  // The flag is set as soon as the copy exists, so a copy whose links were only partly created is
  // deleted too.
  if (copyMade)
    ZR_DeleteElement(copy.header);
  FreeOperators();
  return status;
}

bool CalculationCls::RemoveStaleLinks() {
  bool removed = false;
  for (int32_t i = 0; i < operatorCount; ++i) {
    const API_Guid op = reinterpret_cast<const API_Guid*>(*operators)[i];
    if (IsNull(op) || ElementExistsByGuid(op))
      continue;
    HostSolidLinkRemove(&source.header.guid, &op);  // a link the host no longer holds is as good as gone
    removed = true;
  }
  // After a removal the handle and count no longer match the host, so the list is read again
  // before CollectLinks walks it.
  return !removed || ReadOperators();
}

bool CalculationCls::CollectLinks(const ZR_List<API_Element>& plateaus, const ZR_List<API_Element>& roads,
                                  const ZR_List<API_Element>& sidewalks) {
  for (int32_t i = 0; i < operatorCount; ++i) {
    CalculationData d;
    d.operatorGuid = reinterpret_cast<const API_Guid*>(*operators)[i];
    if (IsNull(d.operatorGuid))
      continue;
    if (HostSolidLinkGetStamps(&source.header.guid, &d.operatorGuid, &d.stamp1, &d.stamp2) != NoError ||
        HostSolidLinkGetInfoA(&source.header.guid, &d.operatorGuid, &d.operation) != NoError ||
        HostSolidLinkGetInfoB(&source.header.guid, &d.operatorGuid, &d.flags) != NoError)
      return false;
    const ZR_List<API_Element>* lists[] = {&plateaus, &roads, &sidewalks};
    for (int16_t k = 0; k < 3; ++k)
      if (const API_Element* found = FindByGuid(*lists[k], d.operatorGuid)) {
        d.record = *found;
        // The kind is the list's position plus one: 1 plateau, 2 road, 3 sidewalk. An operator in
        // none of the lists keeps its initial kind.
        d.kind = static_cast<int16_t>(k + 1);
        break;
      }
    if (!data.Insert(d, -1))
      return false;
  }
  SortLinks();
  return true;
}

// Orders the links by stamp1, then each run of equal stamp1 by stamp2. For example (5,2), (3,1),
// (5,1) ends as (3,1), (5,1), (5,2). BuildSteps relies on equal stamp1 values being adjacent.
void CalculationCls::SortLinks() {
  ZR_SortList(data, Stamp1Less, nullptr);
  for (int32_t first = 0; first < data.GetCount();) {
    int32_t end = first + 1;
    while (end < data.GetCount() && data[end].stamp1 == data[first].stamp1)
      ++end;
    if (end - first > 1) {
      ZR_List<CalculationData> run;
      for (int32_t i = first; i < end; ++i)
        run.Insert(data[i], -1);
      ZR_SortList(run, Stamp2Less, nullptr);
      // If an insert failed the run is incomplete, and writing it back would lose links, so the
      // stamp1 order stays.
      if (run.GetCount() == end - first)
        for (int32_t i = first; i < end; ++i)
          data[i] = run[i - first];
    }
    first = end;
  }
}

bool CalculationCls::MakeLinkedCopy(bool& copyMade) {
  copy = source;
  API_ElementMemo memo{};
  if (ZR_GetElementMemo(&memo, source) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  if (ZR_CreateElement(&copy, &memo, true) != NoError)
    return false;
  copyMade = true;
  // Links are recreated in sorted order with their original operation and flags, so the copy can
  // stand in for the terrain.
  for (int32_t i = 0; i < data.GetCount(); ++i) {
    const CalculationData& d = data[i];
    if (IsNull(d.operatorGuid))
      continue;
    if (HostSolidLinkCreate(&copy.header.guid, &d.operatorGuid, d.operation, d.flags) != NoError)
      return false;
  }
  return true;
}

void CalculationCls::BuildSteps() {
  steps.Clear();
  // The leading step holds no links, so ComputeVolumes passes over it without measuring.
  steps.Insert(CalculationStep{}, -1);
  for (int32_t i = 0; i < data.GetCount(); ++i) {
    const CalculationData& d = data[i];
    // A change of stamp1 opens a new step: stamps 3, 5, 5 give one step with one link and one with
    // two.
    if (i == 0 || d.stamp1 != data[i - 1].stamp1)
      steps.Insert(CalculationStep{}, -1);
    CalculationStep& step = steps[steps.GetCount() - 1];
    step.links.Insert(d, -1);
    if (d.kind != 0) {
      step.hasObject = true;
      // With several objects in a step, the last one's label remains.
      CopyLabel(step.label, d.record.object.idText);
    }
  }
}

bool CalculationCls::CopyVolume(double& volume) const {
  API_QuantityPars pars{};
  API_MeshQuantity quantity{};
  int32_t skins = 0;
  int16_t** numbers = nullptr;
  double** values = nullptr;
  const GSErrCode err = HostElementGetQuantities(APIElem::Mesh, copy.header.index, &pars, &quantity, &skins, &numbers,
                                                 &values, nullptr, nullptr);
  // The handles are released before the error is looked at, so a failed query does not leak them.
  if (numbers != nullptr)
    BMKillHandle(reinterpret_cast<GSHandle*>(&numbers));
  if (values != nullptr)
    BMKillHandle(reinterpret_cast<GSHandle*>(&values));
  volume = quantity.volume;
  return err == NoError;
}

bool CalculationCls::RemoveFromCopy(const CalculationData& link) const {
  return HostSolidLinkRemove(&copy.header.guid, &link.operatorGuid) == NoError;
}

bool CalculationCls::ComputeVolumes() {
  char terrainLabel[16];
  CopyLabel(terrainLabel, source.mesh.idText);
  // Going backward means that when a step is measured, the copy carries only its own links and
  // those of earlier steps. The volumes are therefore stored latest operation first.
  for (int32_t s = steps.GetCount() - 1; s >= 0; --s) {
    ZR_List<CalculationData>& links = steps[s].links;
    auto dropLast = [&]() {
      if (!RemoveFromCopy(links[links.GetCount() - 1]))
        return false;
      links.Delete(links.GetCount() - 1);
      return true;
    };
    if (steps[s].hasObject) {
      // A user's links made inside the operation, after the add-on's own ones, are not its earth.
      while (links.GetCount() > 0 && links[links.GetCount() - 1].kind == 0)
        if (!dropLast())
          return false;
      CalculationVolume v{};
      CopyLabel(v.identifier1, steps[s].label);
      CopyLabel(v.identifier2, terrainLabel);
      double v1 = 0.0, v2 = 0.0, v3 = 0.0;
      if (!CopyVolume(v1))
        return false;
      if (links.GetCount() == 1) {
        // One operator left of the operation: its own change is its cut or its fill.
        const bool cut = Subtracts(links[0].operation);
        if (!dropLast() || !CopyVolume(v2))
          return false;
        // A cut measured at 90 with the link and 100 without it gives first 10 and second 0.
        v.first = cut ? v2 - v1 : 0.0;
        v.second = cut ? 0.0 : v1 - v2;
      } else {
        if (!dropLast() || !CopyVolume(v2) || !dropLast() || !CopyVolume(v3))
          return false;
        // The last link accounts for the second value and the one before it for the first. With v3
        // = 100, v2 = 90 and v1 = 115, first is 10, second 25 and further 15.
        v.first = v3 - v2;
        v.second = v1 - v2;
      }
      v.further = v.second - v.first;
      if (!volumes.Insert(v, -1))
        return false;
    }
    // Whatever is left of the step must go too, or its effect would enter the volumes of the
    // earlier steps. Steps without an object are removed here unmeasured.
    while (links.GetCount() > 0)
      if (!dropLast())
        return false;
  }
  return true;
}
