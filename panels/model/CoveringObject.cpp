// The covering object as a whole: writing its layout, the panel types it stores, the defaults read
// from the covering library parts, and the classification of its cells against its outline.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/glue/HostCalls.h"
#include "panels/geometry/ClipperContours.h"
#include "panels/layout/FootprintClassification.h"
#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParamNames.h"
#include "panels/model/CoveringParams.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/HostAccess.h"

namespace {

// Attaching a null handle makes the accessor let go of the one it holds, and the last argument
// asks for its error to be reset. It must run before that handle is freed.
void Detach(ZR_ParamAccessor& accessor) { accessor.Attach(nullptr, false, true); }

// Sorted by panel number; types of one number keep their order.
void SortByPanelNumber(ZR_List<TData>& types) {
  // The list is sorted in a vector and copied back element by element, so its length stays the
  // same; an index taken before the call may mean another type afterwards.
  std::vector<TData> sorted;
  sorted.reserve(static_cast<std::size_t>(types.GetCount()));
  for (int32_t i = 0; i < types.GetCount(); ++i)
    sorted.push_back(types[i]);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TData& a, const TData& b) { return PanelNumberLess(a.panelNumber, b.panelNumber); });
  for (int32_t i = 0; i < types.GetCount(); ++i)
    types[i] = sorted[static_cast<std::size_t>(i)];
}

// Reads a library part's default parameters into the accessor and runs `read` on them.
template <typename Read>
void ReadPartDefaults(const char* name, ZR_ParamAccessor& accessor, Read&& read) {
  // The callback runs only when the part is found and its parameters are delivered. Otherwise the
  // caller's defaults stay as they were and no error is reported.
  const int32_t index = ZR_FindLibPart(name, ZR_LibPartTypeObject);
  GSHandle params = nullptr;
  if (index < 0 || !ZR_GetLibPartParams(index, &params, nullptr, nullptr, nullptr) || params == nullptr)
    return;
  accessor.Attach(params, true, true);
  read(accessor);
  // Detaching comes before freeing, or the accessor would go on holding a handle that no longer
  // exists.
  Detach(accessor);
  HostLibPartParamsFree(&params);
}

bool SameStructure(const StructureSection& a, const StructureSection& b) { return !SectionsDiffer(a, b); }

}  // namespace

// Builds the defaults in two steps: the host's own object defaults supply the layer, then the
// parameters of the library parts are laid over them. A missing part or a failed read keeps the
// values already there.
void CoveringContext::LoadDefaultSettings() {
  API_Element defaults{};
  if (ZR_GetElementAndMemo(&defaults, nullptr, APIElem::Object, 0) == NoError) {
    for (TData* data : {&floorDefaults, &ceilingDefaults}) {
      data->layer = defaults.header.layer;
      data->elevation = 0.25;
    }
    floorStructure.layer = ceilingStructure.layer = defaults.header.layer;
  }
  // Read into copies first: a part that holds only some of the parameters leaves the defaults whole.
  struct Covered {
    const char* name;
    TData* data;
    PanelSection* second;
  };
  // Panel data and second panel are replaced together or not at all. A part that is found leaves
  // the context's accessor detached, so it has to be attached again before the object's parameters
  // are used.
  for (const Covered& part : {Covered{"Brevanto FLOOR", &floorDefaults, &floorSecondPanel},
                              Covered{"Brevanto CEILING", &ceilingDefaults, &ceilingSecondPanel}})
    ReadPartDefaults(part.name, accessor, [&](ZR_ParamAccessor& params) {
      TData data = *part.data;
      PanelSection second = *part.second;
      if (TransferCoveringDefaults(params, data, second, 0))
        *part.data = data, *part.second = second;
    });
  ZR_ParamAccessor local;
  for (const auto& part : {std::pair{"F_Structure", &floorStructure}, std::pair{"C_Structure", &ceilingStructure}}) {
    StructureSettings* settings = part.second;  // a plain variable: lambdas may not capture bindings in C++20
    ReadPartDefaults(part.first, local, [&](ZR_ParamAccessor& params) {
      StructureSettings read = *settings;
      if (TransferStructureSettings(params, read, 0))
        *settings = read;
    });
  }
}

// Attaches the accessor itself and writes into the memo only; the host is not told. The chain
// stops at the first failure, and parameters written before it keep their new values. The settings
// are copied to locals because the transfers take references that they can also write to.
bool CoveringContext::WriteLayout(const TData& settings, const PanelSection& second) {
  AttachCoveringParams(accessor, memo, true, true);
  // Any non-zero element mode is stored as 1.
  int16_t moduleMode = elementMode != 0 ? 1 : 0;
  int32_t outlineCount = outline.GetCount();
  API_Coord3D origin{originX, originY, 0.0};
  TData data = settings;
  PanelSection secondPanel = second;
  API_Guid link{};
  return TransferModuleMode(accessor, moduleMode, 1) &&
         TransferCoveringOutline(accessor, outlineCount, outline, 1) &&
         WriteCoveringCuts(accessor, cutRegion1, cutRegion2) && TransferCoveringOrigin(accessor, origin, 1) &&
         accessor.TransferDouble(angle, "angolo", 1) && TransferCoveringDefaults(accessor, data, secondPanel, 1) &&
         TransferHostLink(accessor, link, 1) && TransferPerimeterOffset(accessor, inset, 1) &&
         TransferIncludeHoles(accessor, includeHoles, 1) && TransferMinimumArea(accessor, minimumArea, 1) &&
         WriteCoveringLanguage(accessor);
}

// On failure the list is emptied again, so a partly read selection cannot be used, and the user
// sees an error.
bool CoveringContext::ReadSelection() {
  selection.Clear();
  if (ZR_ReadSelectedHeads(selection, true, 0, false, false, 0))
    return true;
  selection.Clear();
  CoveringShowError(1, -1);
  return false;
}

// Needs an attached accessor. Numbers and settings come from one list in one order, so row i
// describes the same type in each array. For an empty list the count 0 is written and the settings
// arrays stay as they are; ReadPanelTypes stops at that count.
bool CoveringContext::WritePanelTypes(ZR_List<TData>& types) {
  ZR_List<int32_t> numbers;
  for (int32_t i = 0; i < types.GetCount(); ++i)
    numbers.Insert(types[i].panelNumber, -1);
  int32_t count = types.GetCount();
  return accessor.TransferLong(count, "n_different", 1) &&
         TransferCoveringLongColumn(accessor, numbers, 24, 1) &&
         TransferPanelTypes(accessor, types, coveringKind, elementMode, 1);
}

// Appends to out without clearing it, and only after the stored types are read and renumbered, so
// a failed read adds nothing.
bool CoveringContext::ReadPanelTypes(const ZR_List<int32_t>& newNumbers, ZR_List<TData>& out) {
  const double stored = accessor.GetDouble("n_different");
  if (accessor.error != 0 || !std::isfinite(stored))
    return false;
  // The value is limited before the cast because converting a double outside the integer's range
  // is undefined: -3 gives 0 and 2.7 gives 2.
  const int32_t n = static_cast<int32_t>(std::clamp(stored, 0.0, static_cast<double>(INT32_MAX)));
  ZR_List<int32_t> numbers;
  int32_t dim1 = 0, dim2 = 0;
  if (!accessor.TransferLongArray(numbers, dim1, dim2, "differents", 0))
    return false;
  if (n == 0)
    return true;
  // A count beyond the stored numbers is taken as far as they go.
  ZR_List<TData> types;
  // The list gets its final length here, with numbers only; TransferPanelTypes then fills in the
  // settings by position and adds no types.
  for (int32_t i = 0; i < n && i < numbers.GetCount(); ++i) {
    TData type;
    type.Clear();
    type.panelNumber = numbers[i];
    if (!types.Insert(type, -1))
      return false;
  }
  if (!TransferPanelTypes(accessor, types, coveringKind, elementMode, 0))
    return false;
  if (newNumbers.GetCount() > 0) {
    // New numbers are matched by position, not by old number. Stored 1, 2, 3 with new 2, -1, 1
    // turns the first type into 2, marks the second for removal and turns the third into 1.
    for (int32_t i = 0; i < newNumbers.GetCount() && i < types.GetCount(); ++i)
      types[i].panelNumber = newNumbers[i];
    // Runs backwards so that a deletion does not shift types still to be visited.
    for (int32_t i = types.GetCount() - 1; i >= 0; --i)
      if (types[i].panelNumber == -1)
        types.Delete(i);
    SortByPanelNumber(types);
  }
  for (int32_t i = 0; i < types.GetCount(); ++i)
    if (!out.Insert(types[i], -1))
      return false;
  return true;
}

// Builds for each panel number the type that the defaults and assigned names alone would give, and
// removes the types that match it. What remains are the types with settings of their own. Needs an
// attached accessor.
bool CoveringContext::DropUnchangedPanelTypes(ZR_List<TData>& types) {
  ZR_List<TData> assigned;
  for (int32_t i = 0; i < types.GetCount(); ++i) {
    TData type;
    type.Clear();
    type.panelNumber = types[i].panelNumber;
    if (!assigned.Insert(type, -1))
      return false;
  }
  if (!LoadAssignedPanelSettings(accessor, assigned, elementMode))
    return false;
  const char* noAccessory = coveringKind == CoveringCeiling ? "000_C" : "000_F";
  for (int32_t i = 0; i < types.GetCount();) {
    const TData& t = types[i];
    const TData& a = assigned[i];
    const char* accessory = t.accessory.name.GetText();
    bool unchanged = accessory != nullptr && std::strcmp(accessory, noAccessory) == 0 &&
                     SameStructure(t.support, a.support) && SameStructure(t.beam, a.beam);
    // Panel name and material are not compared; their non-zero locks decide instead. Modules
    // compare as many materials as the count says, limited to the array's size.
    if (unchanged && elementMode == 0)
      unchanged = t.panel.level == a.panel.level && t.panel.nameLock != 0 && t.panel.materialLock != 0;
    else if (unchanged && elementMode == 1)
      unchanged = t.module.level == a.module.level && t.module.nameLock != 0 &&
                  t.module.materialCount == a.module.materialCount &&
                  std::equal(t.module.materials.begin(),
                             t.module.materials.begin() + std::clamp(t.module.materialCount, 0, ModuleMaterialCount),
                             a.module.materials.begin());
    else
      unchanged = false;
    if (unchanged) {
      // Both lists lose the same index to stay paired, and i stays put because the next type has
      // moved into its place.
      types.Delete(i);
      assigned.Delete(i);
    } else {
      ++i;
    }
  }
  SortByPanelNumber(types);
  return true;
}

bool CoveringContext::ComputeLayout() {
  AttachCoveringParams(accessor, memo, true, true);
  ZR_List<API_Coord> centres, offsets;
  ZR_List<ZR_CoordLong> points;
  double layoutAngle = 0.0, sizeX = 0.0, sizeY = 0.0;
  API_Coord3D origin{};
  int32_t pointCount = 0;
  const bool read = ReadLayoutInputs(accessor, centres, offsets, layoutAngle, origin, sizeX, sizeY, points, pointCount);
  Detach(accessor);
  // Centres and offsets are paired by index, so unequal counts cannot be classified.
  if (!read || centres.GetCount() != offsets.GetCount())
    return false;
  angle = ZR_NormalizeAngleTwoPi(element.object.angle + layoutAngle);

  // Classified in the object's own frame, where the part draws its cells: the outline, the centres and
  // the origin are stored there, and the object's placement (a rotation, a mirror, a move) keeps
  // which footprints lie inside, whole or cut, and the size of every cut. For objects placed without
  // rotation or mirror this is the plan.
  ZR_List<Poly2D> contours;
  PointsToPoly2DList(points, contours, false, 60);
  LayoutCodes codes;
  // The footprint is passed as half sizes, so a 0.6 wide panel gives 0.3. The angle is the
  // layout's own, without the object's rotation.
  if (!ClassifyFootprints(contours, centres, offsets, sizeX / 2.0, sizeY / 2.0, API_Coord{origin.x, origin.y},
                          layoutAngle, minimumArea, codes))
    return false;

  ZR_List<int32_t> bottom, left;
  // Beam codes come in pairs, bottom then left: 1, 0, 2, 1 gives bottom 1, 2 and left 0, 1.
  for (int32_t i = 0; i + 1 < codes.beams.GetCount(); i += 2) {
    bottom.Insert(codes.beams[i], -1);
    left.Insert(codes.beams[i + 1], -1);
  }
  AttachCoveringParams(accessor, memo, true, true);
  const bool written = TransferCoveringLongColumn(accessor, codes.panels, 74, 1) &&
                       TransferCoveringLongColumn(accessor, codes.supports, 75, 1) &&
                       TransferCoveringLongPairs(accessor, bottom, left, 76, 1);
  Detach(accessor);
  if (!written)
    return false;
  // The host places a changed object anew: the context follows it to its new head.
  API_Element current{};
  // The element is read afresh just before the change, and the context takes it over only once the
  // host has accepted the memo.
  if (ZR_GetElementByHead(&current, elementHead) != NoError || ZR_ChangeElementMemo(&current, &memo) != NoError)
    return false;
  element = current;
  elementHead = current.header;
  return true;
}
