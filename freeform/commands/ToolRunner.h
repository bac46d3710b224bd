#pragma once
// One palette click on a tool: what the current selection means for that tool (change the selected
// objects, put holes or cut planes into them, build an object from selected elements, or ask for the
// settings and place new objects by clicking), the input error report and the walks over every placed
// object of the add-on.
#include <cstdint>

#include "common/addon/ToolboxPalette.h"
#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"

// The main palette; its items are disabled while a tool runs.
extern ToolboxPalette FreeFormPalette;

// Messages the runner shows itself.
constexpr int16_t kMessageModifyAllFailed = 2;
constexpr int16_t kMessageModifyFailed = 3;
constexpr int16_t kMessageBadPointOfView = 4;
constexpr int16_t kMessageInputFailed = 5;
constexpr int16_t kMessagePlanOr3DOnly = 18;

// The two user-data bytes of the settings dialogs: click input follows (1) or not (0), then 0.
struct SettingsDialogData {
  uint8_t clickInput;
  uint8_t reserved;
};

// Runs CurrentTool on the current selection.
void RunTool();
// The tool's click input and creation once its settings are confirmed.
void RunToolInteractively();
// The settings dialog of CurrentTool (32528 for the 3D polyline, 32502 else); true on OK.
bool RunToolSettingsDialog(bool clickInput);
// A failed interactive input: nothing when the user cancelled, message 4 for a point the view cannot
// give, message 5 for any other failure.
void ReportInputError(const GSErrCode* err);

// Appends every placed object of the add-on's types but the 3D polyline; the last host error.
GSErrCode CollectShapeObjects(ZR_List<API_Elem_Head>& heads);
// Appends every placed object of that type.
void CollectShapeObjectsOfType(ZR_List<API_Elem_Head>& heads, int16_t type);
