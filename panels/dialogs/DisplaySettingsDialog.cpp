/*
 * Moves a covering's display settings between its library part parameters, the DisplaySettings
 * record and two modal dialogs. Fields go by a code from 0 to 8, with the font name and size
 * handled separately, and the same codes index the parameter names and the change flags. Both
 * dialogs work on one DisplaySettingsDlg: the first edits the switches and opens the second for
 * the text settings, and each writes to the record and raises flags only when closed with OK.
 * WriteChangedDisplaySettings then uses those flags to write just the changed parameters, while
 * TransferDisplaySettings moves all of them.
 */
#include "panels/dialogs/DisplaySettingsDialog.h"

#include <cmath>
#include <cstring>
#include <string>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"
#include "host/dg/DG.h"
#include "panels/shell/CoveringStrings.h"

namespace {

// The parameter of each display code 0..8.
constexpr const char* kParams[9] = {"muovi_supp",       "muovi_acc",   "anche_struttura", "mostra_panel", "mostra_accessori",
                                    "mostra_struttura", "show_number", "text_pen",        "font_stile"};

// Dialog 32521: the check box of each code (0 when the code has none there).
constexpr int16_t kCheckOfCode[7] = {12, 13, 7, 6, 9, 8, 10};
constexpr int16_t kTextSettings = 11;
// Dialog 32522.
constexpr int16_t kFont = 5, kSize = 7, kBold = 9, kItalic = 11, kPenNumber = 14, kPen = 15;

void SetText(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, CoveringText(CoveringDialogTexts, entry).GetText());
}

struct DisplayHandler : ZR_DialogHandler<DisplayHandler, DisplaySettingsDlg> {
  void OnInit() {
    DGSetDialogTitle(dialId, CoveringText(CoveringDialogTitles, 6).GetText());
    DGSetItemText(dialId, DG_OK, "OK");
    SetText(dialId, DG_CANCEL, 1);
    // With a count of 0 the string stays empty, so item 3 shows no text.
    std::string selected;
    if (dialog.selectedCount > 0)
      selected = std::string(CoveringText(CoveringDialogTexts, 38).GetText()) + std::to_string(dialog.selectedCount) +
                 CoveringText(CoveringDialogTexts, 37).GetText() + "1";
    DGSetItemText(dialId, 3, selected.c_str());
    // Indexed by display code, in step with kCheckOfCode: code 0 takes text 23 and check box 12.
    const int32_t texts[7] = {23, 24, 22, 21, 25, 26, 27};
    for (int32_t code = 0; code < 7; ++code) {
      SetText(dialId, kCheckOfCode[code], texts[code]);
      DGSetItemValLong(dialId, kCheckOfCode[code], dialog.display->GetShort(code) != 0 ? 1 : 0);
    }
  }

  int16_t OnClick() {
    if (item == kTextSettings) {
      // The text dialog writes to the same record on its own OK, while this dialog is still open.
      // Returning 0 afterwards keeps this one open.
      TextSettingsDlg::Run(dialog);
      return 0;
    }
    return item == DG_OK || item == DG_CANCEL ? item : 0;
  }

  void OnClose() {
    if (item != DG_OK)
      return;
    for (int32_t code = 0; code < 7; ++code) {
      const auto value = static_cast<int16_t>(DGGetItemValLong(dialId, kCheckOfCode[code]) != 0 ? 1 : 0);
      // Both sides are reduced to 0 or 1 before comparing, so a stored 2 with its box still ticked
      // is no change and is not overwritten by 1.
      if (value != (dialog.display->GetShort(code) != 0 ? 1 : 0)) {
        dialog.display->SetShort(code, value);
        dialog.flags[static_cast<std::size_t>(code)] = 1;
      }
    }
  }
};

struct TextHandler : ZR_DialogHandler<TextHandler, DisplaySettingsDlg> {
  // Bound when the handler is built, so the display pointer must already be set;
  // DisplaySettingsDlg::Run does that before this dialog can be opened from it.
  DisplaySettings& s = *dialog.display;

  void OnInit() {
    DGSetDialogTitle(dialId, CoveringText(CoveringDialogTitles, 7).GetText());
    DGSetItemText(dialId, DG_OK, "OK");
    SetText(dialId, DG_CANCEL, 1);
    ZR_FillFontPopUp(dialId, kFont, s.fontName.GetText());
    // Code 8 packs two switches: 0 plain, 1 bold, 2 italic, 3 both.
    const int16_t style = s.GetShort(8);
    DGSetItemValLong(dialId, kBold, style == 1 || style == 3 ? 1 : 0);
    DGSetItemValLong(dialId, kItalic, style == 2 || style == 3 ? 1 : 0);
    DGSetItemValDouble(dialId, kSize, s.fontSize);
    ZR_HostSetupItem(dialId, kPen, 0);
    DGSetItemValLong(dialId, kPenNumber, s.GetShort(7));
    DGSetItemValLong(dialId, kPen, s.GetShort(7));
    DGSetFocus(dialId, kSize);
  }

  void OnChange() {
    // The pen has two items, a number and a pen control; a change in either is copied to the other
    // so that they show the same pen.
    if (item == kPenNumber || item == kPen)
      DGSetItemValLong(dialId, item == kPen ? kPenNumber : kPen, DGGetItemValLong(dialId, item));
  }

  int16_t OnClick() { return item == DG_OK || item == DG_CANCEL ? item : 0; }

  void OnClose() {
    if (item != DG_OK)
      return;
    char font[256] = {};
    DGPopUpGetItemText(dialId, kFont, DGPopUpGetSelected(dialId, kFont), font, sizeof font);
    // Compared by text, so picking the same font again raises no flag.
    if (std::strcmp(font, s.fontName.GetText()) != 0) {
      s.fontName = font;
      dialog.flags[DisplaySettingsDlg::FontNameFlag] = 1;
    }
    const double size = DGGetItemValDouble(dialId, kSize);
    if (size != s.fontSize) {
      s.fontSize = size;
      dialog.flags[DisplaySettingsDlg::FontSizeFlag] = 1;
    }
    // Reading the number item is enough, since OnChange keeps the two pen items equal.
    const auto pen = static_cast<int16_t>(DGGetItemValLong(dialId, kPenNumber));
    if (pen != s.GetShort(7)) {
      s.SetShort(7, pen);
      dialog.flags[7] = 1;
    }
    const bool bold = DGGetItemValLong(dialId, kBold) != 0, italic = DGGetItemValLong(dialId, kItalic) != 0;
    // The reverse of the decoding in OnInit: bold and italic together give 3, italic alone 2.
    const auto style = static_cast<int16_t>(bold && italic ? 3 : bold ? 1 : italic ? 2 : 0);
    if (style != s.GetShort(8)) {
      s.SetShort(8, style);
      dialog.flags[8] = 1;
    }
  }
};

}  // namespace

bool TransferDisplaySettings(ZR_ParamAccessor& params, DisplaySettings& display, int16_t direction) {
  for (int32_t code = 0; code < 9; ++code) {
    // Starts from the record's value, which is what gets written when the direction is 1; when
    // reading, the transfer replaces it.
    int16_t value = display.GetShort(code);
    // Stopping here does not undo anything: the codes before the failing one have already been
    // transferred.
    if (!params.TransferShort(value, kParams[code], direction))
      return false;
    if (direction == 0)
      display.SetShort(code, value);
  }
  return params.TransferString(display.fontName, "font_type", direction) &&
         params.TransferDouble(display.fontSize, "font_size", direction);
}

// Unflagged fields are skipped without looking up their parameters, so with no flags set nothing
// is written and the result is true.
bool WriteChangedDisplaySettings(ZR_ParamAccessor& params, const DisplaySettings& display,
                                 const std::array<uint8_t, 11>& flags) {
  for (int32_t code = 0; code < 9; ++code) {
    if (flags[static_cast<std::size_t>(code)] == 0)
      continue;
    int16_t value = display.GetShort(code);
    // Codes 0 to 4 are looked up and set as doubles, the rest go through TransferShort. In both
    // branches a failure ends the writing, and earlier fields stay written.
    if (code <= 4) {
      if (params.Find(kParams[code]) < 0 || params.SetDouble(kParams[code], value) < 0)
        return false;
    } else if (!params.TransferShort(value, kParams[code], 1)) {
      return false;
    }
  }
  // The transfer calls take a variable they can also read into, so the const record is copied into
  // locals first.
  ZR_String font = display.fontName;
  double size = display.fontSize;
  if (flags[DisplaySettingsDlg::FontNameFlag] != 0 && !params.TransferString(font, "font_type", 1))
    return false;
  // An unflagged size counts as success; otherwise the result is that of the last write.
  return flags[DisplaySettingsDlg::FontSizeFlag] == 0 || params.TransferDouble(size, "font_size", 1);
}

bool DisplaySettingsDlg::AnyChanged() const {
  for (uint8_t flag : flags)
    if (flag != 0)
      return true;
  return false;
}

int32_t DisplaySettingsDlg::Run(DisplaySettingsDlg& data, DisplaySettings& display) {
  data.display = &display;
  // Flags from an earlier run are dropped, so afterwards they describe this run alone.
  // selectedCount is left as it is and has to be filled in beforehand.
  data.flags.fill(0);
  int16_t result = 0;
  return ZR_ModalDialog(32521, &DisplayHandler::Callback, reinterpret_cast<DGUserData>(&data), &result) && result == DG_OK ? 1 : 0;
}

// The flags are not cleared here: the text dialog can be opened several times during one run of
// the display dialog, and changes from an earlier opening must still count.
int32_t TextSettingsDlg::Run(DisplaySettingsDlg& data) {
  int16_t result = 0;
  return ZR_ModalDialog(32522, &TextHandler::Callback, reinterpret_cast<DGUserData>(&data), &result) && result == DG_OK ? 1 : 0;
}
