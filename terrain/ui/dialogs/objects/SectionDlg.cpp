/*
 * Shows a section settings record in a dialog and, on OK, stores the values that differ, raising
 * one flag in changed for each. Run keeps the record's address in settings before the dialog
 * opens, because FillValues and Transfer both reach the record through that pointer. While the
 * user edits, Change and Track keep each pen's number field and pop-up equal, so Transfer needs to
 * read only the field. Two tables tie dialog items to settings items and drive the loops.
 */
#include "terrain/ui/dialogs/objects/SectionDlg.h"

#include <cstring>
#include <string>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"

namespace {
constexpr int16_t kGraphicFrame = 6, kBottomLevel = 7, kLeaderLineType = 20, kGridLineType = 23, kFont = 27,
                  kTextSize = 29, kMillimetres = 30, kLayer = 46;
// Entries of the dialog text list.
constexpr int32_t kGraphicText = 90;
constexpr std::size_t kFontNameLength = 255;

// The six pens: field, its pen pop-up, and the settings item.
struct PenPair {
  int16_t field, control, item;
};
// The item number is also the index in changed: with {9, 10, 2}, a new value in field 9 goes to
// settings item 2 and sets changed[2].
constexpr PenPair kPens[] = {{9, 10, 2}, {12, 13, 3}, {18, 19, 4}, {21, 22, 6}, {24, 25, 8}, {32, 33, 11}};

// The five check boxes: the box, its text entry and the settings item.
struct Check {
  int16_t box;
  int32_t entry;
  int16_t item;
};
// The text entries do not follow the box order: box 40 takes entry 94 and box 42 takes entry 93.
constexpr Check kChecks[] = {{36, 91, 12}, {38, 92, 13}, {40, 94, 14}, {42, 93, 15}, {44, 95, 16}};
}  // namespace

bool SectionDlg::Run(SectionSettings& record) {
  settings = &record;
  // Transfer only sets flags and never clears one, so those of an earlier run must go first.
  std::memset(changed, 0, sizeof changed);
  return RunDialog(ResourceId);
}

void SectionDlg::Size(int16_t& width, int16_t& height) const {
  width = 670;
  height = 435;
}

void SectionDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SetLabel(kGraphicFrame, kGraphicText);
  for (const Check& check : kChecks)
    SetLabel(check.box, check.entry);
  DGSetItemText(dialId, kMillimetres, "mm");
  for (const PenPair& pen : kPens)
    ZR_HostSetupItem(dialId, pen.control, 0);
  ZR_HostSetupItem(dialId, kLeaderLineType, 15);
  ZR_HostSetupItem(dialId, kGridLineType, 15);
  ZR_HostSetupItem(dialId, kLayer, 12);
}

void SectionDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const SectionSettings& record = Record();
  ZR_FillFontPopUp(dialId, kFont, record.fontName.GetText());
  DGSetItemValDouble(dialId, kBottomLevel, record.bottomLevel);
  for (const PenPair& pen : kPens)
    ZR_SetItemPairValLong(dialId, pen.field, pen.control, record.GetShort(pen.item));
  DGSetItemValLong(dialId, kLeaderLineType, record.leaderLineType);
  DGSetItemValLong(dialId, kGridLineType, record.gridLineType);
  DGSetItemValDouble(dialId, kTextSize, record.textSize);
  for (const Check& check : kChecks)
    DGSetItemValLong(dialId, check.box, record.GetShort(check.item) != 0 ? 1 : 0);
  DGSetItemValLong(dialId, kLayer, record.layer);
}

void SectionDlg::Change(int16_t item) {
  for (const PenPair& pen : kPens)
    if (item == pen.field)
      ZR_CopyItemValLong(static_cast<int16_t>(dialogId), pen.field, pen.control);
}

// The reverse of Change: here the pop-up is the source, and copying the other way would overwrite
// the choice with the old number.
void SectionDlg::Track(int16_t item) {
  for (const PenPair& pen : kPens)
    if (item == pen.control)
      ZR_CopyItemValLong(static_cast<int16_t>(dialogId), pen.control, pen.field);
}

void SectionDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  SectionSettings& record = Record();
  // A font the host does not list shows as the default text font; OK stores that one.
  std::string font = ZR_GetPopUpItemText(dialId, kFont, 0).GetText();
  // Cut before the comparison, so that a 300-byte name is compared and stored as its first 255
  // bytes.
  if (font.size() > kFontNameLength)
    font.resize(kFontNameLength);
  if (font != record.fontName.GetText()) {
    record.fontName = font.c_str();
    changed[9] = 1;
  }
  if (TakeDouble(kBottomLevel, record.bottomLevel))
    changed[1] = 1;
  if (TakeDouble(kTextSize, record.textSize))
    changed[10] = 1;
  if (TakeShort(kLeaderLineType, record.leaderLineType))
    changed[5] = 1;
  if (TakeShort(kGridLineType, record.gridLineType))
    changed[7] = 1;
  if (TakeShort(kLayer, record.layer))
    changed[0] = 1;
  for (const PenPair& pen : kPens) {
    // The pen is reached by item number, so a copy is compared and the record is written only when
    // TakeShort reports a new value.
    int16_t value = record.GetShort(pen.item);
    if (TakeShort(pen.field, value)) {
      record.SetShort(pen.item, value);
      changed[pen.item] = 1;
    }
  }
  for (const Check& check : kChecks) {
    int16_t value = record.GetShort(check.item);
    if (TakeCheck(check.box, value)) {
      record.SetShort(check.item, value);
      changed[check.item] = 1;
    }
  }
}
