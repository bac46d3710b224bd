#include "terrain/model/settings/ToolEnvironment.h"

#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "host/glue/HostCalls.h"

namespace {

// Makes the object tool current unless it is; `previous` is the item to switch back to when
// `switched` is set.
GSErrCode SelectObjectTool(API_ToolBoxItem& previous, bool& switched) {
  previous = API_ToolBoxItem{};
  switched = false;
  if (GSErrCode err = HostEnvironmentRequest(HostOps::FourCC("GTBX"), &previous, nullptr); err != NoError)
    return err;
  if (previous.typeID == APIElem::Object)
    return NoError;
  API_ToolBoxItem object{APIElem::Object, 0};
  if (GSErrCode err = HostEnvironmentRequest(HostOps::FourCC("STBX"), &object, nullptr); err != NoError)
    return err;
  switched = true;
  return NoError;
}

// The answer of switching back is not looked at: the defaults are already read or stored.
void RestoreTool(API_ToolBoxItem previous, bool switched) {
  if (switched)
    HostEnvironmentRequest(HostOps::FourCC("STBX"), &previous, nullptr);
}

bool ActivateWindow(bool (*isFront)(), GSErrCode (*show)(), bool clearSelection) {
  if (isFront())
    return true;
  if (show() != NoError)
    return false;
  if (clearSelection)
    ZR_DeselectAll();
  return true;
}

void FreeMemo(API_ElementMemo* memo) {
  if (memo != nullptr)
    HostElementMemoFree(memo);
}

}  // namespace

bool GetObjectToolDefaults(API_Element& element, API_ElementMemo* memo) {
  API_ToolBoxItem previous;
  bool switched = false;
  if (SelectObjectTool(previous, switched) != NoError)
    return false;
  std::memset(&element, 0, sizeof(element));
  if (memo != nullptr)
    *memo = API_ElementMemo{};
  element.header.typeID = APIElem::Object;
  element.header.variationID = 0;
  bool read = HostElementGetDefaults(&element, memo) == NoError;
  RestoreTool(previous, switched);
  return read;
}

// The host's answer to the change is the answer: placing an object relies on getting the user's
// defaults back, so a refused restore must not pass for a success.
bool SetObjectToolDefaults(API_Element& element, API_ElementMemo* memo) {
  API_ToolBoxItem previous;
  bool switched = false;
  if (SelectObjectTool(previous, switched) != NoError) {
    FreeMemo(memo);
    return false;
  }
  API_Element mask;
  std::memset(&mask, 0xFF, sizeof(mask));
  GSErrCode err = HostElementChangeDefaults(&element, memo, &mask);
  RestoreTool(previous, switched);
  FreeMemo(memo);
  return err == NoError;
}

bool HostLengthUnitIsMetric() {
  API_WorkingUnitPrefs units{};
  if (HostEnvironmentRequest(HostOps::FourCC("GPRF"), &units, reinterpret_cast<void*>(API_PrefsKind_WorkingUnits)) !=
      NoError)
    return true;
  return units.lengthUnit >= 0 && units.lengthUnit <= 2;
}

bool ActivatePlanWindow(bool clearSelection) {
  return ActivateWindow(ZR_IsFloorPlanFront, ZR_ShowFloorPlanWindow, clearSelection);
}

bool ActivateWindowKind4(bool clearSelection) {
  return ActivateWindow(ZR_Is3DWindowFront, ZR_Show3DWindow, clearSelection);
}
