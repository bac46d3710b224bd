/*
 * Answers the host on whether the add-on may load, resets the shared state and installs the menu
 * handlers, serves menu commands, and releases palettes and fonts on unload. The five menus enter
 * through handlers of their own that lead to FreeFormHandleMenu, which runs the first-use step
 * before acting on the item of the first command. FirstCommandPending and LanguageAskedThisCommand
 * carry that state between the two and are cleared when the command ends.
 */
#include "freeform/shell/FreeFormShell.h"

#include <cstdio>
#include <cstring>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "common/dialogs/ZR_AboutDialog.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/dialogs/ZR_LanguageDialog.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/services/FreeFormServices.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "freeform/commands/ToolRunner.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/dialogs/PolylineSettingsDialog.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/placement/ShapePlacement.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/glue/HostCalls.h"

bool FirstCommandPending = true;
bool LanguageAskedThisCommand = false;

namespace {

constexpr int16_t kMenuCount = 5;

// The host's callback type passes only the parameters, so the menu number is compiled into each
// instance and reaches FreeFormHandleMenu as menuId, to be tested against them.
template <int16_t MenuId>
GSErrCode MenuHandler(const API_MenuParams* params) {
  return ZR_LanguageMenuHandler<FreeFormHandleMenu, MenuId>(params);
}

// Entry k is installed for menu ZR_MenuBase + k, so the order here must follow the menus.
constexpr APIMenuCommandProc kMenuHandlers[kMenuCount] = {&MenuHandler<32500>, &MenuHandler<32501>,
                                                          &MenuHandler<32502>, &MenuHandler<32503>,
                                                          &MenuHandler<32504>};

}  // namespace

int32_t FreeFormDescribeAddOn(API_EnvirParams* environment) {
  if (environment == nullptr)
    return 0;
  // Only this pair is refused: kind 4 with variant 2, or another kind with variant 0, goes on to
  // ZR_DescribeAddOn.
  if (environment->hostKind == 4 && (environment->hostVariant == 0 || environment->hostVariant == 1))
    return 0;
  return ZR_DescribeAddOn(environment, kFreeFormName, kFreeFormName) != 0 ? 1 : 0;
}

GSErrCode FreeFormInstallHandlers() {
  FreeFormPalette.Reset();
  ZR_LoadFontList();
  ZR_AddLibraryIfMissing(kShapeLibraryFolder, true);
  // The language offset picks the string list: with offset 2 the name comes from list 32537.
  const ZR_String undoName =
      ZR_GetLangString(static_cast<int16_t>(kFreeFormUndoNameList + ZR_LanguageOffset), 1);
  std::snprintf(UndoStepName, sizeof UndoStepName, "%s", undoName.GetText());
  ResetShapeInput();
  CurrentTool = 0;
  InputPaletteId = 0;
  EditPaletteId = 0;
  PolylineSegmentKind = 0;
  PolylineEditCommand = 0;
  SelectedElementCount = 0;
  SelectedShapeCount = 0;
  RegularPyramidCount = 0;
  DeleteSourceSwitch = false;
  InitAllShapeSettings();
  for (ShapePolyline& line : ShapePolylines)
    ClearShapePolyline(line);
  ResetFeedbackShape();
  ClearHoleTable();
  ClearCutPlaneTable();
  ResetToolSettingsPageIds();
  ResetPolylineSettingsPageIds();
  ResetPolylineEditFeedback();
  // A failure here returns before any menu handler is installed.
  if (const GSErrCode err = HostNotifyProjectEvents(-1, FreeFormHandleProjectEvent); err != NoError)
    return err;
  GSErrCode result = NoError;
  // All five installations are tried even after one fails. The codes are OR-ed together, so after
  // several failures the result need not equal any single code.
  for (int16_t k = 0; k < kMenuCount; ++k)
    result |= HostMenuInstallHandler(static_cast<int16_t>(ZR_MenuBase + k), kMenuHandlers[k]);
  return result;
}

GSErrCode FreeFormReleaseOnUnload() {
  FreeFormPalette.Close();
  CloseInputPalette(InputPaletteId);
  if (EditPaletteId != 0)
    CloseEditPalette();
  ZR_FreeFontList();
  return NoError;
}

// The project's events leave the add-on as it is.
GSErrCode FreeFormHandleProjectEvent(int32_t) { return NoError; }

bool FreeFormFirstUse() {
  if (!ZR_LoadLanguage(true)) {
    // Set whether or not the user confirms the dialog, so that Language chosen as the first
    // command does not ask a second time.
    LanguageAskedThisCommand = true;
    if (ZR_ChooseLanguageDialog(kFreeFormVersionTitle)) {
      FreeFormPalette.UpdateMenuTexts();
      UpdateInputPaletteHelp();
      UpdateEditPaletteTexts();
    }
  } else {
    LanguageAskedThisCommand = false;
  }
  return ZR_AddLibraryIfMissing(kShapeLibraryFolder, true);
}

void FreeFormHandleMenu(int16_t menuId, const API_MenuParams* params) {
  if (!ZR_MenuIsFor(menuId, params))
    return;
  HostAddonStayLoaded(true);
  // The result is not used: the chosen item is carried out even when the library could not be
  // loaded.
  if (FirstCommandPending)
    FreeFormFirstUse();
  switch (params->itemIndex) {
    case 1:
      if (FreeFormPalette.firstOpen) {
        FreeFormPalette.dialogId = 0;
        FreeFormOpenPalette(FreeFormPalette, kFreeFormWindowMask, FreeFormPaletteCallback);
      } else {
        FreeFormPalette.Toggle();
      }
      break;
    case 2:
      if (!LanguageAskedThisCommand && ZR_ChooseLanguageDialog(kFreeFormVersionTitle)) {
        FreeFormPalette.UpdateMenuTexts();
        UpdateInputPaletteHelp();
        UpdateEditPaletteTexts();
      }
      break;
    case 3: ZR_ShowInfoDialog(kFreeFormVersionTitle, kFreeFormMakerText, kFreeFormDateText); break;
    default: break;
  }
  LanguageAskedThisCommand = false;
  FirstCommandPending = false;
}
