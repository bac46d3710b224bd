/*
 * Gives the settings pages one way to show, change and read their common controls. A page's init
 * step calls the Init functions to move record values into items, its change step offers the item
 * to the Change functions, which answer true once one has taken it, and its read step calls the
 * Read functions to move items back. The record is reached through ToolSettingsRecord, so it must
 * be set. Label-and-field pairs are found by CurrentTool, and a field's item number is its label's
 * plus one.
 */
#include "freeform/dialogs/pages/PageConventions.h"

#include "common/elements/ZR_Elements.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/dialogs/pages/ToolSettingsPages.h"
#include "freeform/model/ShapeTypes.h"
#include "host/dg/DG.h"

namespace {

constexpr int16_t kFirstKind = 3, kSkinToggle = 6;
constexpr int16_t kSectionCount = 6;
constexpr int16_t kSectionFieldCount = 11;

// The label of the label-and-field pair, 0 for none.
int16_t PairLabel(int16_t which, int16_t tool) {
  // Types 1..4 share one page and therefore the same item numbers.
  const bool solid = tool >= 1 && tool <= 4;
  // The numbers are item numbers on the page of the given type, so the same pair can sit elsewhere
  // on another page: pair 3 is label 7 for the ruled solid and 16 for the spiral. Cases that
  // ignore the type rely on the caller being on the right page.
  switch (which) {
    case 1: return tool >= 1 && tool <= 5 ? 9 : tool == kShapeTwister ? 7 : 0;
    case 2: return solid ? 11 : tool == kShapeCutHole ? 10 : 0;
    case 3:
      if (solid) return 14;
      if (tool == kShapeRuled) return 7;
      if (tool == kShapeSpiral) return 16;
      return tool == kShapeCutHole ? 13 : 0;
    case 4: return 7;
    case 5: return 11;
    case 6: return 14;
    case 7: return 17;
    case 8: return tool == kShapeText3D ? 21 : tool == kShapeRevolve ? 10 : 0;
    case 9: return tool == kShapeRevolve || tool == kShapeSpiral ? 7 : tool == kShapeCutPlane ? 5 : 0;
    case 10: return 10;
    case 11: return 13;
    case 12: return tool == kShapePrism || tool == kShapeCylinder || tool == kShapeExtrusion ? 15 : 0;
    case 13:
      if (tool == kShapePrism || tool == kShapeCylinder || tool == kShapeExtrusion) return 17;
      return tool == kShapePyramid || tool == kShapeCone ? 10 : 0;
    case 14: return tool >= 1 && tool <= 5 ? 4 : 0;
    case 15: return tool >= 1 && tool <= 5 ? 7 : 0;
    case 16: return tool == kShapeCutPlane ? 10 : 0;
    case 17: return tool == kShapeCutPlane ? 13 : 0;
    case 18: return tool == kShapeCutPlane ? 16 : 0;
    default: return 0;
  }
}

// In the order of the section fields: entry 0 is the whole-number resolution, entries 1..10 belong
// to sectionSizes[0..9].
const char* const kSectionLabels[kSectionFieldCount] = {"N:", "Y:", "X:", "Y:", "X:", "Y:", "X:", "Y:", "X:", "Y:", "S:"};

// The section fields a section shows (indexes into the eleven fields), -1 ending the list.
const int16_t kSectionFields[kSectionCount][4] = {{0, 1, -1, -1}, {2, 3, -1, -1}, {4, 5, 10, -1},
                                                  {6, 7, 10, -1}, {8, 9, 10, -1}, {-1, -1, -1, -1}};

// Labels and fields alternate, so each pair takes two items. With firstField 27, k = 1 gives label
// 29 and field 30, and the last pair, k = 10, gives 47 and 48.
int16_t FieldLabel(const SettingsPage::SectionItems& items, int16_t k) {
  return static_cast<int16_t>(items.firstField + 2 * k);
}

}  // namespace

// Label and field change together. A pair the current type doesn't have is ignored, so callers
// needn't check first.
void SetFieldPairEnabled(int16_t pageId, int16_t which, bool enable) {
  const int16_t label = PairLabel(which, CurrentTool);
  if (label == 0)
    return;
  SettingsPage::SetEnabled(pageId, label, enable);
  SettingsPage::SetEnabled(pageId, static_cast<int16_t>(label + 1), enable);
}

namespace SettingsPage {

// Dereferences the pointer without a test: call it only while a settings dialog is open.
ShapeSettings& Record() { return *ToolSettingsRecord; }

bool ChangingObjects() { return SelectedShapeCount > 0; }

void SetLabel(int16_t pageId, int16_t item, const char* text) { DGSetItemText(pageId, item, text); }

void SetEntryLabel(int16_t pageId, int16_t item, int32_t entry) {
  DGSetItemText(pageId, item, FreeFormText(kFreeFormItemTextList, entry).GetText());
}

void SetEnabled(int16_t pageId, int16_t item, bool on) {
  if (on)
    DGEnableItem(pageId, item);
  else
    DGDisableItem(pageId, item);
}

// Both ends are included; first equal to last handles a single item.
void SetShown(int16_t pageId, int16_t first, int16_t last, bool shown) {
  for (int16_t item = first; item <= last; ++item) {
    if (shown)
      DGShowItem(pageId, item);
    else
      DGHideItem(pageId, item);
  }
}

bool IsOn(int16_t pageId, int16_t item) { return DGGetItemValLong(pageId, item) != 0; }

void SetOn(int16_t pageId, int16_t item, bool on) { DGSetItemValLong(pageId, item, on ? 1 : 0); }

int16_t ReadShort(int16_t pageId, int16_t item) { return static_cast<int16_t>(DGGetItemValLong(pageId, item)); }

double ReadDouble(int16_t pageId, int16_t item) { return DGGetItemValDouble(pageId, item); }

// Kinds 0..3 map to items 3..6. A stored kind outside that range leaves all four toggles off, and
// ReadKindToggles then leaves the record's kind as it was.
void InitKindToggles(int16_t pageId, bool hasThickness) {
  const int16_t kind = Record().modelType;
  for (int16_t k = 0; k < 4; ++k)
    SetOn(pageId, static_cast<int16_t>(kFirstKind + k), kind == k);
  if (!hasThickness)
    DGDisableItem(pageId, kSkinToggle);
  else
    SetFieldPairEnabled(pageId, 1, kind == kModelSkin);
}

// Setting the clicked toggle as well as clearing the others keeps one on even when the user clicks
// the one that is already on.
bool ChangeKindToggles(int16_t pageId, int16_t item, bool hasThickness) {
  if (item < kFirstKind || item > kSkinToggle)
    return false;
  for (int16_t toggle = kFirstKind; toggle <= kSkinToggle; ++toggle)
    SetOn(pageId, toggle, toggle == item);
  // Pair 1 is the thickness; it can be edited just while SKIN is chosen.
  if (hasThickness)
    SetFieldPairEnabled(pageId, 1, item == kSkinToggle);
  return true;
}

void ReadKindToggles(int16_t pageId, int16_t thicknessItem) {
  ShapeSettings& record = Record();
  for (int16_t k = 0; k < 4; ++k)
    if (IsOn(pageId, static_cast<int16_t>(kFirstKind + k)))
      record.modelType = k;
  // For the other kinds the stored thickness stays, so it is there again when SKIN is chosen
  // later. Pages without the field pass 0.
  if (record.modelType == kModelSkin && thicknessItem != 0)
    record.thickness = ReadDouble(pageId, thicknessItem);
}

void InitPick(int16_t pageId, const PickButton& pick, bool flag) {
  // In both cases the value has to be typed: changed objects get no new input clicks, and a
  // vertical size can't be clicked in the floor plan.
  if (ChangingObjects() || (pick.vertical && ZR_IsFloorPlanFront())) {
    SetOn(pageId, pick.item, false);
    DGDisableItem(pageId, pick.item);
    SetFieldPairEnabled(pageId, pick.pair, true);
    return;
  }
  SetOn(pageId, pick.item, flag);
  DGEnableItem(pageId, pick.item);
  SetFieldPairEnabled(pageId, pick.pair, !flag);
}

bool ChangePick(int16_t pageId, const PickButton& pick, int16_t item) {
  if (item != pick.item)
    return false;
  // The button has already changed when the message arrives, so its new state is read; on means
  // the value comes from a click and the typed pair is disabled.
  SetFieldPairEnabled(pageId, pick.pair, !IsOn(pageId, pick.item));
  return true;
}

bool ReadPick(int16_t pageId, const PickButton& pick, bool& flag) {
  // InitPick forced the button off in this case, so the flag is left as it is instead of being
  // overwritten with that state.
  if (ChangingObjects())
    return true;
  flag = IsOn(pageId, pick.item);
  if (!flag)
    return true;
  // A height can be clicked only in the 3D window; elsewhere the typed one counts.
  return pick.vertical && !ZR_Is3DWindowFront();
}

// Walks all eleven pairs and shows those listed for the section; section 3, for example, shows
// pairs 6, 7 and 10. The -1 fillers match no pair.
void ShowSectionFields(int16_t pageId, const SectionItems& items, int16_t section) {
  for (int16_t k = 0; k < kSectionFieldCount; ++k) {
    bool shown = false;
    // Row 5 is an empty list, so section 5 and any number out of range hide every field.
    for (int16_t f : kSectionFields[section >= 0 && section < kSectionCount ? section : 5])
      shown = shown || f == k;
    SetShown(pageId, FieldLabel(items, k), static_cast<int16_t>(FieldLabel(items, k) + 1), shown);
  }
  // Each section has its own picture in a consecutive run: with firstPicture 32515, section 2
  // shows 32517.
  DGSetItemPicture(pageId, items.picture, static_cast<int16_t>(items.firstPicture + section));
}

void InitSection(int16_t pageId, const SectionItems& items, int16_t section) {
  const ShapeSettings& record = Record();
  // A stored section outside 0..5 falls back to the first one, so that a toggle is on and the
  // picture number stays within its run.
  if (section < 0 || section >= kSectionCount)
    section = 0;
  for (int16_t s = 0; s < kSectionCount; ++s)
    SetOn(pageId, static_cast<int16_t>(items.firstToggle + s), s == section);
  for (int16_t k = 0; k < kSectionFieldCount; ++k)
    SetLabel(pageId, FieldLabel(items, k), kSectionLabels[k]);
  DGSetItemValLong(pageId, static_cast<int16_t>(FieldLabel(items, 0) + 1), record.sectionResolution);
  // All sizes are filled in, hidden ones too, so that switching the section uncovers fields that
  // already hold values.
  for (int16_t k = 1; k < kSectionFieldCount; ++k)
    DGSetItemValDouble(pageId, static_cast<int16_t>(FieldLabel(items, k) + 1), record.sectionSizes[k - 1]);
  ShowSectionFields(pageId, items, section);
}

bool ChangeSection(int16_t pageId, const SectionItems& items, int16_t item) {
  // The distance from the first toggle is the section: with firstToggle 21, item 23 gives 2, while
  // item 27 gives 6 and is refused.
  const int16_t section = static_cast<int16_t>(item - items.firstToggle);
  if (section < 0 || section >= kSectionCount)
    return false;
  for (int16_t s = 0; s < kSectionCount; ++s)
    SetOn(pageId, static_cast<int16_t>(items.firstToggle + s), s == section);
  ShowSectionFields(pageId, items, section);
  return true;
}

// Reads just the fields the chosen section shows; sizes of the other sections keep their stored
// values.
int16_t ReadSection(int16_t pageId, const SectionItems& items) {
  ShapeSettings& record = Record();
  // Section 5 is the default, so its own toggle needs no test. Its field list is empty, and the
  // loop below ends at once.
  int16_t section = 5;
  for (int16_t s = 0; s < 5 && section == 5; ++s)
    if (IsOn(pageId, static_cast<int16_t>(items.firstToggle + s)))
      section = s;
  for (int16_t k : kSectionFields[section]) {
    if (k < 0)
      break;
    const int16_t field = static_cast<int16_t>(FieldLabel(items, k) + 1);
    // Pair 0 goes to the resolution, which shifts the sizes by one: pair 10 is stored in
    // sectionSizes[9], shared by sections 2, 3 and 4.
    if (k == 0)
      record.sectionResolution = ReadShort(pageId, field);
    else
      record.sectionSizes[k - 1] = ReadDouble(pageId, field);
  }
  return section;
}

}  // namespace SettingsPage
