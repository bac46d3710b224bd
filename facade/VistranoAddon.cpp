// The facade add-on's shell: its entry points, its menu (show or hide the palette, Language, Info),
// the first menu command, and palette 32400 from which every facade command runs, each with the
// palette's items disabled and inside one undoable step of the host.
#include <cstring>

#include "common/addon/ToolboxPalette.h"
#include "common/dialogs/ZR_AboutDialog.h"
#include "common/addon/ZR_AddOn.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_LanguageDialog.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/addon/ZR_MenuHandlers.h"
#include "common/files/ZR_FileDialogs.h"
#include "facade/FacadeMessages.h"
#include "facade/commands/FacadeDialogs.h"
#include "facade/commands/PicturePipeline.h"
#include "facade/commands/ReferencePoints.h"
#include "facade/geometry/Boundary.h"
#include "common/services/FreeFormServices.h"
#include "host/api/APIPalette.h"
#include "host/glue/AddonExports.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "common/services/SurveyServices.h"

namespace {

const bool configured = (ZR_AddOn = ZR_AddOnConfig{"Vistrano", "Vistrano_10"}, true);

// The add-on's identification texts (the About and Info dialogs, check environment).
constexpr const char* kProductText = "Vistrano 1.0";
constexpr const char* kShortName = "Vistrano";
constexpr const char* kVersionTitle = "Vistrano 1.0";
constexpr const char* kMakerText = "Selvo";
constexpr const char* kDateText = "14/06/2010";
constexpr const char* kManualName = "Vistrano.pdf";

constexpr int16_t kMenuTextList = 32510;
constexpr int16_t kUndoNameList = 32570;
constexpr int16_t kFacadeItemTextList = 32550;
constexpr int32_t kFacadeWindowMask = 1;

ToolboxPalette FacadePalette;
bool FirstCommandPending = true;
bool LanguageAskedThisCommand = false;

int16_t ListOf(int16_t base) { return static_cast<int16_t>(base + ZR_LanguageOffset); }

// Palette item -> entry of the undo-name list; 0 for items that run no undoable command.
int32_t UndoEntryOf(int16_t item) {
  switch (item) {
    case 1: return 1;
    case 2: return 2;
    case 7: return 3;
    case 8: return 4;
    case 3: return 5;
    case 4: return 6;
    default: return 0;
  }
}

void FacadeOpenManual() {
  ZR_Location manual = ZR_GetAddOnLocation(true);
  manual.SetFileName(kManualName);
  if (ZR_OpenDocument(manual))
    return;
  ZR_String unknown = ZR_GetLangString(ListOf(kFacadeItemTextList), 17);
  ZR_String text = ZR_BuildMessage(unknown.GetText(), true, ": ", true);
  ZR_Alert(-1, nullptr, text.GetText(), nullptr);
}

void RunCommand(int16_t item) {
  switch (item) {
    case 1: {
      API_Elem_Head points[4] = {};
      if (FacadeDefineKnownPoints(points))
        FacadeSetRealCoordinates(points, 0);
      break;
    }
    case 2: FacadeSetRealCoordinates(nullptr, 1); break;
    case 3: FacadeRectify(kFacadeStraighten); break;
    case 4: FacadeRectify(kFacadeDelete); break;
    case 6: FacadeOpenManual(); break;
    case 7: FacadeDefineAlignment(); break;
    case 8: FacadeModifyAlignment(); break;
    default: break;
  }
}

// One palette command with the palette disabled, in its undoable step. The step closes, the progress
// palette goes and the palette comes back however the command ends; a command the host's memory gave
// out in midway ends with message 1.
void RunPaletteCommand(int16_t item) {
  struct Frame {
    bool undo = false;
    ~Frame() {
      CloseProgressPalette();
      if (undo)
        HostUndoClose();
      FacadePalette.EnableItems(true);
    }
  } frame;
  FacadePalette.EnableItems(false);
  if (const int32_t undo = UndoEntryOf(item); undo != 0) {
    ZR_String name = ZR_GetLangString(ListOf(kUndoNameList), undo);
    if (HostUndoOpen(name.GetText()) != NoError)
      return;
    frame.undo = true;
  }
  try {
    RunCommand(item);
  } catch (const GS::OutOfMemoryException&) {
    try {
      FacadeShowMessage(kMsgNoMemory);
    } catch (const GS::OutOfMemoryException&) {
      // Not even the message's text could be had: the command ends without it.
    }
  }
}

GSErrCode FacadePaletteHostMessage(int32_t referenceId, int32_t message, intptr_t) {
  if (referenceId != FacadePalette.dialogId || FacadePalette.dialogId == 0)
    return NoError;
  switch (message) {
    case APIPalMsg_Close: DGModelessClose(FacadePalette.dialogId); break;
    case APIPalMsg_Hide: FacadePalette.SetHidden(true); break;
    case APIPalMsg_Show: FacadePalette.SetHidden(false); break;
    case APIPalMsg_DisableItems: FacadePalette.EnableItems(false); break;
    case APIPalMsg_EnableItems: FacadePalette.EnableItems(true); break;
    default: break;
  }
  return NoError;
}

struct FacadePaletteHandler : ZR_DialogHandler<FacadePaletteHandler> {
  void OnInit() {
    HostPaletteRegister(dialId, FacadePaletteHostMessage, FacadePalette.mode);
    DGSetFocus(dialId, DG_NO_ITEM);
    DGSetDialogSize(dialId, 0, 80, 150, 0, 1);
  }

  void OnClose() {
    // The texts are refreshed once the palette counts as closed, so that the menu offers to show it.
    HostPaletteUnregister(dialId);
    FacadePalette.Reset();
    FacadePalette.UpdateMenuTexts();
  }

  int16_t OnClick() {
    if (item == DG_CLOSEBOX)
      return DG_CLOSEBOX;
    if (item == 9) {
      ZR_Location manual = ZR_GetAddOnLocation(true);
      manual.SetFileName(kManualName);
      ZR_ShowAboutDialog(kShortName, &manual, 2, kProductText, kMakerText, kDateText, 32500, 32501);
      return 0;
    }
    if ((item >= 1 && item <= 4) || (item >= 6 && item <= 8))
      RunPaletteCommand(item);
    return 0;
  }
};

void FacadeFirstUse() {
  if (!ZR_LoadLanguage(true)) {
    LanguageAskedThisCommand = true;
    if (ZR_ChooseLanguageDialog(kVersionTitle))
      FacadePalette.UpdateMenuTexts();
  } else {
    LanguageAskedThisCommand = false;
  }
  ZR_AddLibraryIfMissing(kFacadeLibraryFolder, true);
}

void FacadeHandleMenu(int16_t menuId, const API_MenuParams* params) {
  if (!ZR_MenuIsFor(menuId, params))
    return;
  if (FirstCommandPending)
    FacadeFirstUse();
  switch (params->itemIndex) {
    case 1:
      if (FacadePalette.firstOpen) {
        FacadePalette.dialogId = 0;
        FreeFormOpenPalette(FacadePalette, kFacadeWindowMask, FacadePaletteHandler::Callback);
      } else {
        FacadePalette.Toggle();
      }
      break;
    case 2:
      if (!LanguageAskedThisCommand && ZR_ChooseLanguageDialog(kVersionTitle))
        FacadePalette.UpdateMenuTexts();
      break;
    case 3: ZR_ShowInfoDialog(kProductText, kMakerText, kDateText); break;
    default: break;
  }
  LanguageAskedThisCommand = false;
  FirstCommandPending = false;
}

int32_t CheckEnvironment(API_EnvirParams* environment) {
  return SurveyDescribeAddOn(environment, kProductText, kShortName);
}

GSErrCode RegisterInterface() { return FreeFormRegisterWithHost(); }

GSErrCode Initialize() {
  HostAddonStayLoaded(true);
  FacadePalette.Reset();
  FirstCommandPending = true;
  LanguageAskedThisCommand = false;
  if (GSErrCode err = ZR_InstallLanguageMenuHandlers<&FacadeHandleMenu>(); err != NoError)
    return err;
  ArcSegmentsPerTurn = 36;
  return NoError;
}

GSErrCode FreeData() {
  CloseProgressPalette();
  FacadePalette.Close();
  ZR_ReleaseSaveAsLibPartFolders();
  return NoError;
}

}  // namespace

// The menu item offers to show the palette or to hide it, in every language's menu; the palette's
// tooltips follow the language.
void ToolboxPalette::UpdateMenuTexts() {
  const bool visible = dialogId != 0 && DGIsDialogOpen(dialogId) && DGIsModelessDialogVisible(dialogId) == 1;
  const ZR_String show = ZR_GetLangString(ListOf(kMenuTextList), visible ? 2 : 1);
  const ZR_String language = ZR_GetLangString(ListOf(kMenuTextList), 3);
  for (int16_t i = 0; i < 5; ++i) {
    API_MenuItemRef item{};
    item.menuResID = static_cast<int16_t>(ZR_MenuBase + i);
    item.itemIndex = 1;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(show.GetText()));
    item.itemIndex = 2;
    HostInterfaceRequest(HostOps::FourCC("SMIT"), &item, const_cast<char*>(language.GetText()));
  }
  if (dialogId != 0)
    for (int16_t item = 1; item <= 9; ++item)
      DGSetItemHelpIndex(dialogId, item, static_cast<int16_t>(ZR_LanguageOffset + 1));
}

SELVO_ADDON_ENTRY_POINTS(CheckEnvironment, RegisterInterface, Initialize, FreeData)
