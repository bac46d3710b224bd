/*
 * Moves marker settings between a record and the dialog and notes in an array of flags which of
 * them the user changed. Run stores the record and three mode flags; FillValues shows the record,
 * and ApplyRules decides from the flags whether the map section and the display choice are open.
 * Change and Track keep each pen number and its pen control equal. Transfer tests the same mode
 * flags as ApplyRules, so a choice that was closed because of the edit mode is not written back.
 * The record belongs to the caller and must outlive the run.
 */
#include "terrain/ui/dialogs/objects/MarkerDlg.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"

namespace {
constexpr int16_t kViewFrame = 6, kFirstType = 7, kLastType = 13, kMarkerSize = 15, kTextPen = 17,
                  kTextPenControl = 18, kAngle = 20, kMarkerPen = 22, kMarkerPenControl = 23, kTextFrame = 24,
                  kFont = 26, kTextSize = 28, kMillimetres = 29, kItalic = 30, kShowAltitude = 31, kShowCode = 32,
                  kShowBoth = 33, kMapFrame = 34, kMap = 35, kStepXIcon = 36, kStepX = 37, kStepYIcon = 38,
                  kStepY = 39, kLayer = 42;
// Entries of the dialog text list.
constexpr int32_t kViewText = 56, kTextText = 78, kMapFrameText = 79, kMapText = 80, kAltitudeText = 81,
                  kCodeText = 82, kBothText = 83;
constexpr int16_t kStepXIconOn = 32606, kStepYIconOn = 32605, kStepXIconOff = 32645, kStepYIconOff = 32644;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Both ends are included, so passing the same item twice switches just that one.
void Enable(int16_t dialId, int16_t from, int16_t to, bool on) {
  for (int16_t item = from; item <= to; ++item)
    on ? DGEnableItem(dialId, item) : DGDisableItem(dialId, item);
}
}  // namespace

bool MarkerDlg::Run(MarkerSettings& record, bool mapOfferedIn, bool editModeIn, bool keepDisplayIn) {
  settings = &record;
  // The flags are cleared on each run, so that a dialog object used again does not report changes
  // from the run before.
  std::memset(changed, 0, sizeof changed);
  mapOffered = mapOfferedIn ? 1 : 0;
  editMode = editModeIn ? 1 : 0;
  keepDisplay = keepDisplayIn ? 1 : 0;
  return RunDialog(ResourceId);
}

void MarkerDlg::Size(int16_t& width, int16_t& height) const {
  width = 460;
  height = 450;
}

void MarkerDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kViewFrame, kViewText);
  SetLabel(kTextFrame, kTextText);
  SetLabel(kMapFrame, kMapFrameText);
  SetLabel(kMap, kMapText);
  SetLabel(kShowAltitude, kAltitudeText);
  SetLabel(kShowCode, kCodeText);
  SetLabel(kShowBoth, kBothText);
  DGSetItemText(dialId, kMillimetres, "mm");
  ZR_HostSetupItem(dialId, kTextPenControl, 0);
  ZR_HostSetupItem(dialId, kMarkerPenControl, 0);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void MarkerDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const MarkerSettings& record = Record();
  ZR_FillFontPopUp(dialId, kFont, record.fontName.GetText());
  // Types 1 to 6 map to radio items 7 to 12, so type 3 checks item 9. Any other stored value
  // checks the last radio, item 13.
  const bool knownType = record.markerType >= 1 && record.markerType <= 6;
  DGSetItemValLong(dialId, knownType ? static_cast<int16_t>(kFirstType + record.markerType - 1) : kLastType, 1);
  DGSetItemValDouble(dialId, kMarkerSize, record.markerSize);
  // A pen is shown twice, as a number and in a pen control, and both are set together here.
  ZR_SetItemPairValLong(dialId, kTextPen, kTextPenControl, record.textPen);
  DGSetItemValDouble(dialId, kAngle, record.angle * kDegreesPerRadian);
  ZR_SetItemPairValLong(dialId, kMarkerPen, kMarkerPenControl, record.markerPen);
  DGSetItemValDouble(dialId, kTextSize, record.textSize);
  DGSetItemValLong(dialId, kItalic, record.italic != 0 ? 1 : 0);
  // The two record fields become one of three radios. A record with neither field set to 1 shows
  // as altitude, so one radio is chosen in every case.
  const int16_t display = record.showLevel == 1 && record.showCode == 1 ? kShowBoth
                          : record.showCode == 1                        ? kShowCode
                                                                        : kShowAltitude;
  DGSetItemValLong(dialId, display, 1);
  DGSetItemValLong(dialId, kLayer, record.layer);
}

// Switches the two step fields together with their icons, which have separate pictures for the
// enabled and the disabled state. The check itself is not touched, so callers pass its state.
void MarkerDlg::EnableGrid(bool on) {
  const auto dialId = static_cast<int16_t>(dialogId);
  Enable(dialId, kStepX, kStepX, on);
  Enable(dialId, kStepY, kStepY, on);
  DGSetItemIcon(dialId, kStepXIcon, on ? kStepXIconOn : kStepXIconOff);
  DGSetItemIcon(dialId, kStepYIcon, on ? kStepYIconOn : kStepYIconOff);
}

// There are two outcomes: new spot heights on a terrain get an editable map section and a fixed
// altitude text, and all other runs get an empty, disabled map section. The display radios then
// stay open unless existing spot heights are edited without keepDisplay.
void MarkerDlg::ApplyRules() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const MarkerSettings& record = Record();
  if (editMode == 0 && mapOffered != 0) {
    DGSetItemValLong(dialId, kMap, record.choice != 0 ? 1 : 0);
    DGSetItemValDouble(dialId, kStepX, record.stepX);
    DGSetItemValDouble(dialId, kStepY, record.stepY);
    // Sets the starting state of the step fields; Change repeats this call when the user switches
    // the map check.
    EnableGrid(record.choice != 0);
    // On a terrain the text shows the altitude.
    DGSetItemValLong(dialId, kShowAltitude, 1);
    Enable(dialId, kShowAltitude, kShowBoth, false);
    return;
  }
  // No map here: the map section is cleared and disabled.
  DGSetItemValLong(dialId, kMap, 0);
  DGSetItemValDouble(dialId, kStepX, 0.0);
  DGSetItemValDouble(dialId, kStepY, 0.0);
  DGDisableItem(dialId, kMap);
  EnableGrid(false);
  // Transfer tests the opposite of this condition before it writes showLevel and showCode. The two
  // conditions must be changed together, or disabled radios would be written into the record.
  if (editMode != 0 && keepDisplay == 0)
    Enable(dialId, kShowAltitude, kShowBoth, false);
}

void MarkerDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kTextPen)
    ZR_CopyItemValLong(dialId, kTextPen, kTextPenControl);
  else if (item == kMarkerPen)
    ZR_CopyItemValLong(dialId, kMarkerPen, kMarkerPenControl);
  else if (item == kMap)
    EnableGrid(DGGetItemValLong(dialId, kMap) != 0);
}

// The reverse of Change: a pen picked in the control is copied to the number field, which is the
// one Transfer reads.
void MarkerDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  if (item == kTextPenControl)
    ZR_CopyItemValLong(dialId, kTextPenControl, kTextPen);
  else if (item == kMarkerPenControl)
    ZR_CopyItemValLong(dialId, kMarkerPenControl, kMarkerPen);
}

// Each value is compared with the record and written only if it differs, together with its flag.
// The flags are numbered by setting, not by dialog item: the font is item 26 but flag 7.
void MarkerDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  MarkerSettings& record = Record();
  auto takeShort = [&](int16_t item, int16_t& field, int flag) {
    if (TakeShort(item, field))
      changed[flag] = 1;
  };
  auto takeValue = [&](int16_t value, int16_t& field, int flag) {
    if (value != field) {
      field = value;
      changed[flag] = 1;
    }
  };
  auto takeDouble = [&](double value, double& field, int flag) {
    if (value != field) {
      field = value;
      changed[flag] = 1;
    }
  };
  const ZR_String font = ZR_GetPopUpItemText(dialId, kFont, 0);
  if (std::strcmp(font.GetText(), record.fontName.GetText()) != 0) {
    record.fontName = font.GetText();
    changed[7] = 1;
  }
  takeShort(kTextPen, record.textPen, 6);
  takeShort(kMarkerPen, record.markerPen, 4);
  takeShort(kLayer, record.layer, 1);
  takeValue(DGGetItemValLong(dialId, kItalic) != 0 ? 1 : 0, record.italic, 9);
  takeDouble(DGGetItemValDouble(dialId, kMarkerSize), record.markerSize, 3);
  takeDouble(DGGetItemValDouble(dialId, kAngle) * kRadiansPerDegree, record.angle, 5);
  takeDouble(DGGetItemValDouble(dialId, kTextSize), record.textSize, 8);
  // Starts at 7, the type of the last radio, so the loop has to look only at items 7 to 12. With
  // item 9 checked the type becomes 9 - 7 + 1 = 3.
  int16_t type = 7;
  for (int16_t radio = kFirstType; radio < kLastType; ++radio)
    if (DGGetItemValLong(dialId, radio) != 0)
      type = static_cast<int16_t>(radio - kFirstType + 1);
  takeValue(type, record.markerType, 2);
  if (editMode == 0 || keepDisplay != 0) {
    const bool both = DGGetItemValLong(dialId, kShowBoth) != 0;
    const bool code = DGGetItemValLong(dialId, kShowCode) != 0;
    // Altitude gives level 1 and code 0, code gives 0 and 1, and both gives 1 and 1. The level is
    // also 1 when no radio is on, so the two fields are never both 0 after this step.
    takeValue(both || !code ? 1 : 0, record.showLevel, 10);
    takeValue(both || code ? 1 : 0, record.showCode, 11);
  }
  // Without an offered map the check was cleared only for display, so the stored choice must not
  // be overwritten from it.
  if (mapOffered != 0) {
    const bool map = DGGetItemValLong(dialId, kMap) != 0;
    takeValue(map ? 1 : 0, record.choice, 0);
    // The steps are taken only while the map is on; switching it off leaves the last grid steps in
    // the record.
    if (map) {
      takeDouble(DGGetItemValDouble(dialId, kStepX), record.stepX, 12);
      takeDouble(DGGetItemValDouble(dialId, kStepY), record.stepY, 13);
    }
  }
}
