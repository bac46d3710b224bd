// Pages 1..3 of the tool settings dialog: the prism family, the sphere and the 3D text.
#include <cmath>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/dialogs/pages/PageConventions.h"
#include "freeform/dialogs/pages/ToolSettingsPages.h"
#include "freeform/model/ShapeTypes.h"
#include "host/dg/DG.h"
#include "host/gsroot/CHText.h"

using namespace SettingsPage;

namespace {

// The range test relies on the four tools from kShapePrism to kShapeCone standing next to each
// other in the enumeration. A tool inserted between them would pass both the initialise and the
// read guard of page 1.
bool IsPrismFamily() { return CurrentTool >= kShapePrism && CurrentTool <= kShapeCone; }

// --- Page 1: prism, cylinder, pyramid, cone ----------------------------------------------------------------
namespace solid {
constexpr int16_t kPicture = 2, kSides = 8, kThickness = 10, kLength = 12, kHeight = 15, kOffsetX = 18,
                  kOffsetY = 20, kLink = 21;
constexpr PickButton kLengthPick{13, 2, false};
constexpr PickButton kHeightPick{16, 3, true};
// kLengthPair is the same pair number that kLengthPick carries, so the length field is switched
// both by its pick button and by the pyramid rule below.
constexpr int16_t kSidesPair = 4, kLengthPair = 2;

// Whether "N:" and "L:" are set here: a pyramid on a base from a fill has neither, and several pyramids
// share them only when every one of them is regular.
bool SidesAndLengthEditable() {
  if (CurrentTool != kShapePyramid)
    return true;
  // While objects are changed, the counts decide and the record's profile is not consulted. With
  // three pyramids selected of which two are regular, 3 == 2 fails and both fields stay locked.
  if (ChangingObjects())
    return SelectedShapeCount == RegularPyramidCount;
  return Record().pyramidProfile != 1;
}
}  // namespace solid

// --- Page 2: sphere -----------------------------------------------------------------------------------------
namespace sphere {
constexpr int16_t kPicture = 2, kSegments = 8, kThickness = 10, kRadiusB = 12, kRadiusA = 15, kRadiusZ = 18,
                  kOffsetX = 21, kOffsetY = 23, kLink = 24;
constexpr PickButton kRadiusBPick{13, 5, false};
constexpr PickButton kRadiusAPick{16, 6, false};
constexpr PickButton kRadiusZPick{19, 7, true};
}  // namespace sphere

// --- Page 3: 3D text ----------------------------------------------------------------------------------------
namespace text {
constexpr int16_t kPicture = 2, kText = 7, kFont = 8, kBold = 9, kItalic = 10, kDepth = 12, kSize = 14;
constexpr int16_t kStraight = 15, kCircle = 16, kColumn = 17;
constexpr int16_t kRadius = 22, kLetterAngle = 25, kLineSpacing = 27;
constexpr PickButton kRadiusPick{23, 8, false};

void ShowLayout(int16_t pageId, int16_t layout) {
  static const int16_t kPictures[3] = {32508, 32507, 32509};
  // A layout outside 0..2 gets the picture of the straight layout instead of reading past the
  // array.
  DGSetItemPicture(pageId, kPicture, kPictures[layout >= 0 && layout <= 2 ? layout : 0]);
  // Items 21..25 are the radius with its pick button and the letter angle, and items 26..27 are
  // the line spacing. Layout 0 matches neither test, so straight text hides both groups.
  SetShown(pageId, 21, 25, layout == 1);
  SetShown(pageId, 26, 27, layout == 2);
}

// Turns the buttons back into the stored number, the reverse of kStraight + layout in
// TextPageInit. Column is the fallback: it is returned whenever neither of the other two buttons
// is on.
int16_t ShownLayout(int16_t pageId) {
  if (IsOn(pageId, kStraight))
    return 0;
  return IsOn(pageId, kCircle) ? 1 : 2;
}
}  // namespace text

}  // namespace

void SolidPageInit(int16_t pageId) {
  using namespace solid;
  if (!IsPrismFamily())
    return;
  const ShapeSettings& r = Record();
  // The picture number moves with CurrentTool, so the pictures must be numbered consecutively in
  // the order of the tools.
  DGSetItemPicture(pageId, kPicture, static_cast<int16_t>(32502 + CurrentTool - 1));
  SetLabel(pageId, 7, "N:");
  SetEntryLabel(pageId, 9, 4);
  SetLabel(pageId, 11, "L:");
  SetLabel(pageId, 14, "H:");
  SetLabel(pageId, 17, "X:");
  SetLabel(pageId, 19, "Y:");
  InitKindToggles(pageId, true);
  DGSetItemValLong(pageId, kSides, r.divisions);
  DGSetItemValDouble(pageId, kThickness, r.thickness);
  DGSetItemValDouble(pageId, kLength, r.length);
  DGSetItemValDouble(pageId, kHeight, r.height);
  DGSetItemValDouble(pageId, kOffsetX, r.offsetX);
  DGSetItemValDouble(pageId, kOffsetY, r.offsetY);
  SetOn(pageId, kLink, false);
  InitPick(pageId, kLengthPick, r.lengthFromInput);
  InitPick(pageId, kHeightPick, r.heightFromInput);
  // This has to follow InitPick for the length, because the state of that button is read below to
  // decide whether the length field may be typed in.
  if (CurrentTool == kShapePyramid) {
    const bool editable = SidesAndLengthEditable();
    // Outside a change, a pyramid without an own length also loses its pick button. While objects
    // are changed the button is left as InitPick set it, and only the two field pairs are locked.
    if (!ChangingObjects() && !editable) {
      SetOn(pageId, kLengthPick.item, false);
      DGDisableItem(pageId, kLengthPick.item);
    }
    SetFieldPairEnabled(pageId, kSidesPair, editable);
    // The length can be typed only when the pyramid allows it and the value is not to be picked
    // during input.
    SetFieldPairEnabled(pageId, kLengthPair, editable && !IsOn(pageId, kLengthPick.item));
  }
}

void SolidPageChange(int16_t pageId, int16_t message, int16_t item) {
  using namespace solid;
  if (message != DG_MSG_CHANGE)
    return;
  // The handlers are tried in turn and the first one that returns true ends the chain, so the
  // height button is tried only when the item belongs to neither the kind toggles nor the length
  // button.
  if (!ChangeKindToggles(pageId, item, true) && !ChangePick(pageId, kLengthPick, item))
    ChangePick(pageId, kHeightPick, item);
}

void SolidPageRead(int16_t pageId) {
  using namespace solid;
  if (!IsPrismFamily())
    return;
  ShapeSettings& r = Record();
  ReadKindToggles(pageId, kThickness);
  // ReadPick runs before the test for pyramids, so lengthFromInput is handed over in every case,
  // while divisions and length keep their old values when they are not editable.
  const bool readLength = ReadPick(pageId, kLengthPick, r.lengthFromInput);
  if (SidesAndLengthEditable()) {
    r.divisions = ReadShort(pageId, kSides);
    if (readLength)
      r.length = ReadDouble(pageId, kLength);
  }
  if (ReadPick(pageId, kHeightPick, r.heightFromInput))
    r.height = ReadDouble(pageId, kHeight);
  r.offsetX = ReadDouble(pageId, kOffsetX);
  r.offsetY = ReadDouble(pageId, kOffsetY);
}

void SpherePageInit(int16_t pageId) {
  using namespace sphere;
  if (CurrentTool != kShapeSphere)
    return;
  const ShapeSettings& r = Record();
  DGSetItemPicture(pageId, kPicture, 32506);
  SetLabel(pageId, 7, "N:");
  SetEntryLabel(pageId, 9, 4);
  // The labels run against the member names: R1 stands beside the field of radiusB and R2 beside
  // that of radiusA. Keep this in mind when matching the dialog with the record.
  SetLabel(pageId, 11, "R1:");
  SetLabel(pageId, 14, "R2:");
  SetLabel(pageId, 17, "R3:");
  SetLabel(pageId, 20, "X:");
  SetLabel(pageId, 22, "Y:");
  InitKindToggles(pageId, true);
  DGSetItemValLong(pageId, kSegments, r.divisions);
  DGSetItemValDouble(pageId, kThickness, r.thickness);
  DGSetItemValDouble(pageId, kRadiusB, r.radiusB);
  DGSetItemValDouble(pageId, kRadiusA, r.radiusA);
  DGSetItemValDouble(pageId, kRadiusZ, r.radiusZ);
  DGSetItemValDouble(pageId, kOffsetX, r.offsetX);
  DGSetItemValDouble(pageId, kOffsetY, r.offsetY);
  SetOn(pageId, kLink, false);
  InitPick(pageId, kRadiusBPick, r.radiusBFromInput);
  InitPick(pageId, kRadiusAPick, r.radiusAFromInput);
  InitPick(pageId, kRadiusZPick, r.radiusZFromInput);
}

// The radius rule is tried first, with 1e-7 as the limit for zero. If R2 shows 3 and R1 is set to
// 0, R1 becomes 3; if both are zero, the copy leaves zero. R3 has no such replacement. A radius
// that is not zero falls through to the toggles and the pick buttons.
void SpherePageChange(int16_t pageId, int16_t message, int16_t item) {
  using namespace sphere;
  if (message != DG_MSG_CHANGE)
    return;
  // A zero horizontal radius takes the other one.
  if (item == kRadiusB && std::fabs(ReadDouble(pageId, kRadiusB)) <= 1e-7)
    DGSetItemValDouble(pageId, kRadiusB, ReadDouble(pageId, kRadiusA));
  else if (item == kRadiusA && std::fabs(ReadDouble(pageId, kRadiusA)) <= 1e-7)
    DGSetItemValDouble(pageId, kRadiusA, ReadDouble(pageId, kRadiusB));
  else if (!ChangeKindToggles(pageId, item, true))
    for (const PickButton& pick : {kRadiusBPick, kRadiusAPick, kRadiusZPick})
      ChangePick(pageId, pick, item);
}

void SpherePageRead(int16_t pageId) {
  using namespace sphere;
  if (CurrentTool != kShapeSphere)
    return;
  ShapeSettings& r = Record();
  // The thickness is not read in this function itself; its item number is handed to
  // ReadKindToggles together with the page.
  ReadKindToggles(pageId, kThickness);
  r.divisions = ReadShort(pageId, kSegments);
  // Each radius has its own flag, so one may be typed while another is picked during input. A
  // radius is overwritten only when ReadPick returns true for its button.
  if (ReadPick(pageId, kRadiusBPick, r.radiusBFromInput))
    r.radiusB = ReadDouble(pageId, kRadiusB);
  if (ReadPick(pageId, kRadiusAPick, r.radiusAFromInput))
    r.radiusA = ReadDouble(pageId, kRadiusA);
  if (ReadPick(pageId, kRadiusZPick, r.radiusZFromInput))
    r.radiusZ = ReadDouble(pageId, kRadiusZ);
  r.offsetX = ReadDouble(pageId, kOffsetX);
  r.offsetY = ReadDouble(pageId, kOffsetY);
}

void TextPageInit(int16_t pageId) {
  using namespace text;
  if (CurrentTool != kShapeText3D)
    return;
  const ShapeSettings& r = Record();
  SetLabel(pageId, 9, "Abc");
  SetLabel(pageId, 10, "Abc");
  SetLabel(pageId, 11, "L:");
  SetLabel(pageId, 13, "H:");
  SetLabel(pageId, 21, "R:");
  SetLabel(pageId, 24, "A:");
  SetLabel(pageId, 26, "Y:");
  InitKindToggles(pageId, false);
  DGSetItemText(pageId, kText, r.text);
  // The list is loaded only while it is empty, and this must happen before the pop-up is filled
  // from it.
  if (ZR_FontList.GetCount() == 0)
    ZR_LoadFontList();
  ZR_FillFontPopUp(pageId, kFont, r.fontName);
  SetOn(pageId, kBold, r.bold);
  SetOn(pageId, kItalic, r.italic);
  // 3D text borrows members that other shapes use differently: length holds the depth, height the
  // letter size and offsetY the line spacing. TextPageRead has to keep the same mapping.
  DGSetItemValDouble(pageId, kDepth, r.length);
  DGSetItemValDouble(pageId, kSize, r.height);
  DGSetItemValDouble(pageId, kRadius, r.radius);
  DGSetItemValDouble(pageId, kLetterAngle, r.angle);
  DGSetItemValDouble(pageId, kLineSpacing, r.offsetY);
  // A stored layout outside 0..2 counts as straight, so exactly one valid button is addressed:
  // layout 2 gives item 15 + 2 = 17, the column button.
  const int16_t layout = r.textLayout >= 0 && r.textLayout <= 2 ? r.textLayout : 0;
  SetOn(pageId, static_cast<int16_t>(kStraight + layout), true);
  ShowLayout(pageId, layout);
  InitPick(pageId, kRadiusPick, r.radiusFromInput);
}

void TextPageChange(int16_t pageId, int16_t message, int16_t item) {
  using namespace text;
  if (message != DG_MSG_CHANGE)
    return;
  // The layout is read back from the buttons and not worked out from the item, so the picture and
  // fields follow what the page really shows.
  if (item >= kStraight && item <= kColumn)
    ShowLayout(pageId, ShownLayout(pageId));
  else if (!ChangeKindToggles(pageId, item, false))
    ChangePick(pageId, kRadiusPick, item);
}

void TextPageRead(int16_t pageId) {
  using namespace text;
  if (CurrentTool != kShapeText3D)
    return;
  ShapeSettings& r = Record();
  // This page has no thickness field, so 0 is passed where the prism and sphere pages pass
  // kThickness.
  ReadKindToggles(pageId, 0);
  r.textLayout = ShownLayout(pageId);
  // The same limit, kShapeTextSize, bounds both the text and the font name, so both members must
  // be at least that large.
  DGGetItemText(pageId, kText, r.text, kShapeTextSize);
  CHTruncate(ZR_GetPopUpItemText(pageId, kFont, 0).GetText(), r.fontName, kShapeTextSize);
  r.bold = IsOn(pageId, kBold);
  r.italic = IsOn(pageId, kItalic);
  r.length = ReadDouble(pageId, kDepth);
  r.height = ReadDouble(pageId, kSize);
  // Only the fields of the chosen layout are read. Column text, for example, leaves radius,
  // radiusFromInput and angle in the record as they were.
  if (r.textLayout == 1) {
    if (ReadPick(pageId, kRadiusPick, r.radiusFromInput))
      r.radius = ReadDouble(pageId, kRadius);
    r.angle = ReadDouble(pageId, kLetterAngle);
  } else if (r.textLayout == 2) {
    r.offsetY = ReadDouble(pageId, kLineSpacing);
  }
}
