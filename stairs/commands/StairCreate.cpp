// Create Stair and Modify Settings: the settings dialog on a new stair's or the selected stairs'
// parameters, the parameter generation, and the placement or change of the objects.
#include <cmath>

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/dialogs/ZR_Progress.h"
#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "host/api/APIErrors.h"
#include "host/glue/HostCalls.h"
#include "stairs/commands/StairCommands.h"
#include "stairs/dialogs/StairDialogs.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/geometry/StairGeometry.h"
#include "stairs/model/StairSettings.h"
#include "stairs/shell/StairShell.h"

namespace {

using HostOps::FourCC;

constexpr double kTwoPi = 6.28318530717958647692;
// First resource number of the prompt list. ZR_LanguageOffset is added wherever it is used, so the
// lists of the other languages have to lie at the same offsets from it.
constexpr int16_t kStairPromptList = 32520;
// The limit itself is allowed: 10 fills pass, 11 end the command with a message.
constexpr int32_t kMostFills = 10;
constexpr int32_t kObjectVariation = 0x53595354;  // 'SYST'

constexpr int32_t kMsgNoLibrary = 3;
constexpr int32_t kMsgTooManyFills = 6;
constexpr int32_t kMsgNoPoint = 11;
constexpr int32_t kMsgNoDialog = 15;
constexpr int32_t kMsgNotCreated = 16;
constexpr int32_t kMsgNotModified = 26;
constexpr int32_t kMsgNoDefaults = 31;

constexpr int32_t kProgressCreating = 71;
constexpr int32_t kProgressUpdating = 72;

// Clears what an earlier dialog run left in the shared dialog state. The segment flags are reset
// one by one, so the list keeps its length.
void PrepareDialogState() {
  StairDialogState.segment_edit = false;
  StairDialogState.import_name = "";
  for (int32_t s = 0; s < StairDialogState.selected_segments.GetCount(); ++s)
    StairDialogState.selected_segments[s] = false;
}

// The dialog's closing item; 0 when it did not open.
int16_t RunModal(int16_t resId, DGDialCallBack callback) {
  // Starting from 0 lets callers tell a dialog that did not open (0) from an accepted one (1) and
  // from any other closing item.
  int16_t answer = 0;
  ZR_ModalDialog(resId, callback, 0, &answer);
  return answer;
}

// The insertion point and the direction of a stair type: 0, the host's cancel (silently) or a failure
// after message 11.
GSErrCode InputPlacement(API_Coord& position, double& angle) {
  // Two inputs in a row: a point, then a line starting at that point. position and angle are
  // written only when both succeed, so a cancel leaves the caller's values as they were.
  API_GetPointType point{};
  GSErrCode err =
      StairInputPoint(nullptr, &point, static_cast<int16_t>(kStairPromptList + ZR_LanguageOffset), 5);
  if (err == NoError) {
    API_GetLineType line{};
    ZR_FillLineInput(&line, point.pos,
                     ZR_GetLangString(static_cast<int16_t>(kStairPromptList + ZR_LanguageOffset), 6).GetText(),
                     nullptr, 1, nullptr, nullptr, 0);
    err = HostInterfaceRequest(FourCC("ILIN"), &line, nullptr);
    if (err == NoError) {
      position = API_Coord{point.pos.x, point.pos.y};
      const double dx = line.pos.x - point.pos.x, dy = line.pos.y - point.pos.y;
      // An end point within 1e-5 of the start on both axes gives no usable direction, so the angle
      // becomes 0.
      angle = std::fabs(dx) < 1e-5 && std::fabs(dy) < 1e-5 ? 0.0 : std::atan2(dy, dx);
      // Brings atan2's result into the range from 0 to two pi: a line pointing straight down gives
      // -1.571, which becomes 4.712.
      if (angle < 0.0)
        angle += kTwoPi;
    }
  }
  // A cancel shows no message but is still returned, so the caller stops.
  if (err != NoError && err != APIERR_CANCEL)
    StairReportAndClear(kMsgNoPoint, err);
  return err;
}

void FreeMemos(ZR_List<API_ElementMemo>& memos) {
  for (int32_t i = 0; i < memos.GetCount(); ++i)
    HostElementMemoFree(&memos[i]);
  memos.Clear();
}

}  // namespace

// Runs in the order library part, fills, parameters, dialogs, generation, placement, and creates
// the object only at the end, so leaving at an earlier step places nothing. The edited parameters
// outlast the command in StairSettingsParams.
void StairCreate() {
  // Several exits below leave elements in this global list, so each run begins by emptying it.
  StairElementList.Clear();
  const int32_t part = StairFindLibPart();
  if (part < 0) {
    StairReportAndClear(kMsgNoLibrary, APIERR_GENERAL);
    return;
  }

  ZR_List<API_Element> fills;
  if (!ZR_ReadSelectedElements(fills, true, APIElem::Fill, false, false, -1)) {
    StairReportAndClear(kStairMsgNoSelectionInfo, APIERR_GENERAL);
    return;
  }
  if (fills.GetCount() > kMostFills) {
    StairReportAndClear(kMsgTooManyFills, ZR_ERR_NOMEMORY);
    return;
  }
  const bool fromFills = fills.GetCount() > 0;
  API_Coord fillsOrigin{};
  double fillsAngle = 0.0;
  if (fromFills) {
    // The builder shows its own messages and is silent on a cancel, so nothing is reported here.
    if (StairBuildFromFills(fills) != 0)
      return;
    StairPlacementFromElements(fillsOrigin, fillsAngle);
  }

  API_Element object{};
  API_ElementMemo memo{};
  if (ZR_GetElementAndMemo(&object, &memo, APIElem::Object, kObjectVariation) != NoError) {
    StairReportAndClear(kMsgNoDefaults, APIERR_GENERAL);
    return;
  }
  // The parameters that came with the memo are replaced below, so their handle is freed first or
  // it would be lost.
  HostLibPartParamsFree(&memo.params);
  // Parameters kept from an earlier run are used again; only without them are they read from the
  // library part.
  if (StairSettingsParams != nullptr) {
    memo.params = StairSettingsParams;
  } else {
    GSHandle params = nullptr;
    if (HostLibPartGetParams(part, nullptr, nullptr, nullptr, &params) != NoError || params == nullptr) {
      StairReportAndClear(kMsgNoDefaults, APIERR_GENERAL);
      HostElementMemoFree(&memo);
      return;
    }
    memo.params = StairSettingsParams = params;
  }
  // The memo lends StairSettingsParams from here on: it never frees it.
  auto releaseMemo = [&memo]() {
    // Must come before the free, which would otherwise take the handle StairSettingsParams still
    // holds.
    memo.params = nullptr;
    HostElementMemoFree(&memo);
  };

  ZR_ParamAccessor& accessor = StairDialogState.StairSettingsAccessor;
  accessor.Attach(memo.params, true, false);
  // A font name that cannot be found here is replaced by the default font before the dialog shows
  // it.
  const ZR_String font = accessor.GetString("fonttype");
  if (!ZR_FindFontByName(font.GetText()))
    accessor.SetString("fonttype", ZR_GetDefaultFontName().GetText());

  StairTypeSettings = StairTypeSettingsData{};
  StairTypeSettings.stair_type = -1;
  StairTypeSettings.geometry_changed = true;
  StairDialogState.creating = true;
  accessor.Attach(memo.params, true, false);
  PrepareDialogState();
  StairDialogState.multi_selection = nullptr;

  if (fromFills) {
    StairDialogState.chosen_type = 0;
  } else {
    StairDialogState.chosen_type = 1;
    // 0 means the chooser did not open and is reported; any answer but 1 ends the command.
    const int16_t chosen = RunModal(kStairTypeChooser, StairChooseType);
    if (chosen == 0)
      StairReportAndClear(kMsgNoDialog, APIERR_GENERAL);
    if (chosen != 1) {
      releaseMemo();
      return;
    }
  }
  const int16_t answer = RunModal(kStairSettingsDialog, StairRunSettingsDialog);
  // The dialog may have given the list a new handle: the settings follow it whatever the answer.
  StairSettingsParams = memo.params = accessor.params;
  if (answer == 0)
    StairReportAndClear(kMsgNoDialog, APIERR_GENERAL);
  if (answer != 1) {
    releaseMemo();
    return;
  }

  default_arc_segments = StairDefaultArcSegments();
  ZR_ProgressPalette progress;
  progress.Open(kStairDialogTextList + ZR_LanguageOffset, kProgressCreating, 0);
  const int32_t generated = StairGenerateParams(accessor);
  progress.Close();
  // Generation may also replace the handle, so both holders are updated before the result is
  // tested; a failed run then still leaves StairSettingsParams valid.
  StairSettingsParams = memo.params = accessor.params;
  if (generated != 0) {
    releaseMemo();
    return;
  }

  API_Coord position = fillsOrigin;
  double angle = fillsAngle;
  // The user is asked for a placement only for types from 1 up; otherwise the origin and angle
  // taken from the fills stand.
  if (StairTypeSettings.stair_type >= 1 && InputPlacement(position, angle) != NoError) {
    releaseMemo();
    return;
  }
  if (!ZR_CheckLayerUsable(object.header.layer)) {
    releaseMemo();
    return;
  }

  object.object.angle = angle;
  object.object.pos = position;
  object.object.xRatio = 1.0;
  object.object.yRatio = 1.0;
  object.object.libInd = part;
  object.object.useObjPens = true;
  object.object.reflected = false;
  object.object.switch120 = true;
  object.object.switch121 = true;
  const GSErrCode err = ZR_CreateElement(&object, &memo, false);
  // Only after the creation, which still needs the parameters in the memo.
  releaseMemo();
  if (err != NoError) {
    StairReportAndClear(kMsgNotCreated, err);
    return;
  }
  ZR_Rebuild(0);
  StairElementList.Clear();
}

// Edits the first selected stair's parameters in the dialog, then writes every stair back with its
// own memo. The memos own their parameter handles here, unlike in StairCreate.
void StairModifySettings() {
  const int32_t part = StairFindLibPart();
  if (part < 0) {
    StairShowError(kMsgNoLibrary, APIERR_GENERAL);
    return;
  }
  ZR_List<API_Element> stairs;
  if (!ZR_ReadSelectedElements(stairs, true, APIElem::Object, false, false, part)) {
    StairShowError(kStairMsgNoSelectionInfo, APIERR_GENERAL);
    return;
  }
  if (stairs.GetCount() == 0) {
    StairShowError(kStairMsgNoStairSelected, APIERR_GENERAL);
    return;
  }
  ZR_List<API_ElementMemo> memos;
  for (int32_t i = 0; i < stairs.GetCount(); ++i) {
    API_ElementMemo memo{};
    if (GSErrCode err = ZR_GetElementMemo(&memo, stairs[i]); err != NoError) {
      // Frees the memo of the failed read as well as those already collected.
      HostElementMemoFree(&memo);
      FreeMemos(memos);
      StairShowError(kStairMsgNoSelectionInfo, err);
      return;
    }
    memos.Insert(memo, -1);
  }

  ZR_ParamAccessor& accessor = StairDialogState.StairSettingsAccessor;
  accessor.Attach(memos[0].params, true, false);
  StairReadTypeSettings(accessor);
  StairDialogState.multi_selection = memos.GetCount() > 1 ? &memos : nullptr;
  accessor.Attach(memos[0].params, true, false);
  StairDialogState.creating = false;
  PrepareDialogState();
  StairDialogState.chosen_type = static_cast<int16_t>(StairTypeSettings.stair_type);
  // Cleared before the dialog, so that afterwards it tells whether the parameters must be
  // generated anew.
  StairTypeSettings.geometry_changed = false;

  const int16_t answer = RunModal(kStairSettingsDialog, StairRunSettingsDialog);
  // It points at a local list, so it must not outlive this call.
  StairDialogState.multi_selection = nullptr;
  if (answer != 1) {
    if (answer == 0)
      StairShowError(kMsgNoDialog, APIERR_GENERAL);
    // The accessor is shared state: it lets go of the handle before the memos are freed.
    accessor.Attach(nullptr, true, false);
    FreeMemos(memos);
    return;
  }

  // The dialog may have replaced the handle, and the memo is what gets written and freed.
  memos[0].params = accessor.params;
  default_arc_segments = StairDefaultArcSegments();
  ZR_ProgressPalette progress;
  progress.Open(kStairDialogTextList + ZR_LanguageOffset, kProgressUpdating, 0);
  GSErrCode result = NoError;
  if (stairs.GetCount() == 1 && StairTypeSettings.stair_type >= 1) {
    if (StairTypeSettings.geometry_changed) {
      result = StairGenerateParams(accessor);
      memos[0].params = accessor.params;
    } else {
      const double stored = accessor.GetDouble("ZZYZX");
      // Without a geometry change, a new height is spread over the flights in proportion. With 3.0
      // stored and 3.3 wanted the factor is 1.1, so flights of 1.2 and 1.8 become 1.32 and 1.98. A
      // stored 0 is skipped, as it would be the divisor.
      if (StairTypeSettings.level_by_length != 0 && stored != 0.0) {
        const double factor = StairTypeSettings.stair_height / stored;
        const int32_t flights = static_cast<int32_t>(accessor.GetDouble("flight_number"));
        for (int32_t f = 0; f < flights; ++f)
          accessor.SetArrayDouble("dislivello", f, -1, accessor.GetArrayDouble("dislivello", f, -1) * factor);
      }
      // Written after the scaling, which needs the old value.
      accessor.SetDouble("ZZYZX", StairTypeSettings.stair_height);
      memos[0].params = accessor.params;
    }
  }
  if (result == NoError) {
    // One handle with room for a single head, refilled for each stair.
    GSHandle heads = BMAllocateHandle(static_cast<GSSize>(sizeof(API_Elem_Head)), ALLCLEAR, 0);
    API_Element mask{};
    for (int32_t i = 0; i < stairs.GetCount(); ++i) {
      if (heads == nullptr) {
        result = APIERR_MEMFULL;
        break;
      }
      *reinterpret_cast<API_Elem_Head*>(*heads) = stairs[i].header;
      // The OR keeps the result nonzero once one stair has failed, while the remaining stairs are
      // still tried.
      result |= HostElementChangeParams(heads, 1, &stairs[i], &memos[i], &mask);
    }
    BMKillHandle(&heads);
  }
  accessor.Attach(nullptr, true, false);
  FreeMemos(memos);
  progress.Close();
  // Sent even after a failure, since some of the stairs may already have changed.
  HostAutomationRequest(FourCC("RBLD"), nullptr, nullptr);
  if (result != NoError)
    StairShowError(kMsgNotModified, result);
}
