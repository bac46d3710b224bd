// Pages 4..11 of the tool settings dialog: the objects built from a profile and, for some, a path.
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/dialogs/pages/PageConventions.h"
#include "freeform/dialogs/pages/ToolSettingsPages.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/dg/DG.h"

using namespace SettingsPage;

namespace {

constexpr int16_t kPicture = 2;
// The same value 5 decides in HasDeleteSwitch whether the spiral offers to delete its source.
constexpr int16_t kSectionFromSelection = 5;

// The kind toggles of a page without a thickness field.
void ChangeKindsOnly(int16_t pageId, int16_t message, int16_t item) {
  // With false for the thickness no field pair is touched; clicks and other messages are ignored.
  if (message == DG_MSG_CHANGE)
    ChangeKindToggles(pageId, item, false);
}

// --- Page 9: spiral, page 11: sweep (the same section items, ten lower) -------------------------------------
constexpr SectionItems kSpiralSection{kPicture, 32515, 21, 27};
// Sections 0..5 use pictures 32522..32527 and toggles 11..16; the eleven field pairs take items
// 17..38, right before the resolution label 39.
constexpr SectionItems kSweepSection{kPicture, 32522, 11, 17};

// With no objects selected a section taken from the selection stays one, and a drawn one cannot become one.
void LimitSectionToggles(int16_t pageId, const SectionItems& items, int16_t section) {
  // While objects are changed, the toggles stay as InitSection left them and every section can be
  // chosen.
  if (ChangingObjects())
    return;
  // For the spiral this disables toggles 21..25 and leaves 26; any other section disables just 26.
  if (section == kSectionFromSelection) {
    for (int16_t s = 0; s < kSectionFromSelection; ++s)
      DGDisableItem(pageId, static_cast<int16_t>(items.firstToggle + s));
  } else {
    DGDisableItem(pageId, static_cast<int16_t>(items.firstToggle + kSectionFromSelection));
  }
}

namespace spiral {
// These are the field items; each one's label has the number before it.
constexpr int16_t kStartRadius = 8, kEndRadius = 11, kTurn = 14, kRise = 17, kRotation = 20, kResolution = 50;
// The second number is the pair given to SetFieldPairEnabled, not an item: pair 9 is label 7 and
// field 8 on this page, the start radius.
constexpr PickButton kStartPick{9, 9, false};
constexpr PickButton kEndPick{12, 10, false};
constexpr PickButton kTurnPick{15, 11, false};
// The rise is the one vertical value here, so its button is unavailable in the floor plan.
constexpr PickButton kRisePick{18, 3, true};
}  // namespace spiral

namespace sweep {
constexpr int16_t kScale = 8, kRotation = 10, kResolution = 40;
}  // namespace sweep

}  // namespace

// --- Page 4: extrusion --------------------------------------------------------------------------------------

void ExtrusionPageInit(int16_t pageId) {
  // The frame runs the init step of each page at every opening, whatever the type, so a page has
  // to leave when the record isn't its own.
  if (CurrentTool != kShapeExtrusion)
    return;
  const ShapeSettings& r = Record();
  DGSetItemPicture(pageId, kPicture, 32510);
  SetLabel(pageId, 7, "H:");
  SetLabel(pageId, 9, "X:");
  SetLabel(pageId, 11, "Y:");
  InitKindToggles(pageId, false);
  DGSetItemValDouble(pageId, 8, r.height);
  DGSetItemValDouble(pageId, 10, r.offsetX);
  DGSetItemValDouble(pageId, 12, r.offsetY);
  SetOn(pageId, 13, false);
}

void ExtrusionPageChange(int16_t pageId, int16_t message, int16_t item) { ChangeKindsOnly(pageId, message, item); }

void ExtrusionPageRead(int16_t pageId) {
  // The guard matters more here than in the init step: all pages are read into the same record,
  // and without it a page of another type would overwrite shared fields such as height with its
  // unfilled items.
  if (CurrentTool != kShapeExtrusion)
    return;
  ShapeSettings& r = Record();
  // 0 says that the page has no thickness item.
  ReadKindToggles(pageId, 0);
  r.height = ReadDouble(pageId, 8);
  r.offsetX = ReadDouble(pageId, 10);
  r.offsetY = ReadDouble(pageId, 12);
}

// --- Page 5: ruled solid ------------------------------------------------------------------------------------

void RuledPageInit(int16_t pageId) {
  if (CurrentTool != kShapeRuled)
    return;
  const ShapeSettings& r = Record();
  DGSetItemPicture(pageId, kPicture, 32511);
  SetLabel(pageId, 7, "H:");
  SetLabel(pageId, 9, "H1, H2, H3, ..., Hn");
  SetEntryLabel(pageId, 11, 8);
  InitKindToggles(pageId, false);
  DGSetItemValDouble(pageId, 8, r.height);
  DGSetItemValLong(pageId, 12, r.divisions);
  // The heights flag belongs to existing objects only.
  SetOn(pageId, 10, ChangingObjects() && r.heightFlag);
  // For new objects the box is off and locked, so what it shows says nothing about the stored
  // flag.
  SetEnabled(pageId, 10, ChangingObjects());
}

void RuledPageChange(int16_t pageId, int16_t message, int16_t item) { ChangeKindsOnly(pageId, message, item); }

void RuledPageRead(int16_t pageId) {
  if (CurrentTool != kShapeRuled)
    return;
  ShapeSettings& r = Record();
  ReadKindToggles(pageId, 0);
  r.height = ReadDouble(pageId, 8);
  r.divisions = ReadShort(pageId, 12);
  // Reading the locked box for new objects would clear the stored flag.
  if (ChangingObjects())
    r.heightFlag = IsOn(pageId, 10);
}

// --- Page 6: twister ----------------------------------------------------------------------------------------

void TwisterPageInit(int16_t pageId) {
  if (CurrentTool != kShapeTwister)
    return;
  const ShapeSettings& r = Record();
  DGSetItemPicture(pageId, kPicture, 32512);
  SetEntryLabel(pageId, 7, 4);
  SetLabel(pageId, 9, "A:");
  SetLabel(pageId, 11, "K:");
  SetLabel(pageId, 13, "H:");
  SetLabel(pageId, 15, "N:");
  SetLabel(pageId, 17, "X:");
  SetLabel(pageId, 19, "Y:");
  // The twister has a thickness, so SKIN can be chosen here; items 7 and 8 are enabled while it is
  // on.
  InitKindToggles(pageId, true);
  DGSetItemValDouble(pageId, 8, r.thickness);
  DGSetItemValDouble(pageId, 10, r.angle);
  DGSetItemValDouble(pageId, 12, r.scale);
  DGSetItemValDouble(pageId, 14, r.height);
  DGSetItemValLong(pageId, 16, r.divisions);
  DGSetItemValDouble(pageId, 18, r.offsetX);
  DGSetItemValDouble(pageId, 20, r.offsetY);
  SetOn(pageId, 21, false);
}

void TwisterPageChange(int16_t pageId, int16_t message, int16_t item) {
  if (message == DG_MSG_CHANGE)
    ChangeKindToggles(pageId, item, true);
}

void TwisterPageRead(int16_t pageId) {
  if (CurrentTool != kShapeTwister)
    return;
  ShapeSettings& r = Record();
  // Item 8 is read inside this call, and just for SKIN, which is why the thickness is missing from
  // the lines below.
  ReadKindToggles(pageId, 8);
  r.angle = ReadDouble(pageId, 10);
  r.scale = ReadDouble(pageId, 12);
  r.height = ReadDouble(pageId, 14);
  r.divisions = ReadShort(pageId, 16);
  r.offsetX = ReadDouble(pageId, 18);
  r.offsetY = ReadDouble(pageId, 20);
}

// --- Page 7: bend -------------------------------------------------------------------------------------------

void BendPageInit(int16_t pageId) {
  if (CurrentTool != kShapeBend)
    return;
  const ShapeSettings& r = Record();
  DGSetItemPicture(pageId, kPicture, 32513);
  SetLabel(pageId, 7, "H:");
  SetLabel(pageId, 9, "N:");
  SetLabel(pageId, 11, "R:");
  InitKindToggles(pageId, false);
  DGSetItemValDouble(pageId, 8, r.height);
  // A whole number, set and read as an integer, unlike the two sizes around it.
  DGSetItemValLong(pageId, 10, r.divisions);
  DGSetItemValDouble(pageId, 12, r.radius);
}

void BendPageChange(int16_t pageId, int16_t message, int16_t item) { ChangeKindsOnly(pageId, message, item); }

void BendPageRead(int16_t pageId) {
  if (CurrentTool != kShapeBend)
    return;
  ShapeSettings& r = Record();
  // The bend has no thickness field, hence 0.
  ReadKindToggles(pageId, 0);
  r.height = ReadDouble(pageId, 8);
  r.divisions = ReadShort(pageId, 10);
  r.radius = ReadDouble(pageId, 12);
}

// --- Page 8: revolve ----------------------------------------------------------------------------------------

namespace {
// Pair 9 is label 7 with field 8, the angle; pair 8 below is label 10 with field 11, the radius.
// The mapping is in PairLabel and depends on the type being the revolve.
constexpr PickButton kRevolveAnglePick{9, 9, false};
constexpr PickButton kRevolveRadiusPick{12, 8, false};
}  // namespace

void RevolvePageInit(int16_t pageId) {
  if (CurrentTool != kShapeRevolve)
    return;
  const ShapeSettings& r = Record();
  DGSetItemPicture(pageId, kPicture, 32514);
  SetLabel(pageId, 7, "A:");
  SetLabel(pageId, 10, "R:");
  InitKindToggles(pageId, false);
  DGSetItemValDouble(pageId, 8, r.angle);
  DGSetItemValDouble(pageId, 11, r.radius);
  // Shows the stored flag on the button and disables the typed field when the angle is to be
  // clicked during the input.
  InitPick(pageId, kRevolveAnglePick, r.angleFromInput);
  InitPick(pageId, kRevolveRadiusPick, r.radiusFromInput);
}

void RevolvePageChange(int16_t pageId, int16_t message, int16_t item) {
  // ChangeKindToggles does its work inside the condition: if it took the item, nothing is left to
  // do for the picks.
  if (message != DG_MSG_CHANGE || ChangeKindToggles(pageId, item, false))
    return;
  if (!ChangePick(pageId, kRevolveAnglePick, item))
    ChangePick(pageId, kRevolveRadiusPick, item);
}

void RevolvePageRead(int16_t pageId) {
  if (CurrentTool != kShapeRevolve)
    return;
  ShapeSettings& r = Record();
  ReadKindToggles(pageId, 0);
  // The typed angle is kept even when the angle is to be clicked.
  ReadPick(pageId, kRevolveAnglePick, r.angleFromInput);
  r.angle = ReadDouble(pageId, 8);
  // When the radius is to be clicked, the stored radius stays as it was.
  if (ReadPick(pageId, kRevolveRadiusPick, r.radiusFromInput))
    r.radius = ReadDouble(pageId, 11);
}

// --- Page 9: spiral -----------------------------------------------------------------------------------------

void SpiralPageInit(int16_t pageId) {
  using namespace spiral;
  if (CurrentTool != kShapeSpiral)
    return;
  const ShapeSettings& r = Record();
  SetLabel(pageId, 7, "A:");
  SetLabel(pageId, 10, "B:");
  SetLabel(pageId, 13, "D:");
  SetLabel(pageId, 16, "H:");
  SetLabel(pageId, 19, "E:");
  SetEntryLabel(pageId, 49, 35);
  InitKindToggles(pageId, false);
  // On this page the record's angle holds the start radius, and radius2 the end radius; the
  // rotation is in angle2. Other types use the same fields for other values.
  DGSetItemValDouble(pageId, kStartRadius, r.angle);
  DGSetItemValDouble(pageId, kEndRadius, r.radius2);
  DGSetItemValDouble(pageId, kTurn, r.turnAngle);
  DGSetItemValDouble(pageId, kRise, r.height);
  DGSetItemValDouble(pageId, kRotation, r.angle2);
  DGSetItemValLong(pageId, kResolution, r.arcResolution);
  InitSection(pageId, kSpiralSection, r.spiralSection);
  LimitSectionToggles(pageId, kSpiralSection, r.spiralSection);
  // Replaces the stored radii just put into the fields, but not those in the record, which change
  // on OK. The section's polyline must already be the first entry of ShapePolylines.
  if (!ChangingObjects() && r.spiralSection == kSectionFromSelection) {
    // The radii offered for a section from the selection: half its width and half its depth.
    const API_Box3D& box = ShapePolylines[0].box;
    // A section 0.4 wide and 0.2 deep offers 0.2 as start radius and 0.1 as end radius.
    DGSetItemValDouble(pageId, kStartRadius, (box.xMax - box.xMin) / 2.0);
    DGSetItemValDouble(pageId, kEndRadius, (box.yMax - box.yMin) / 2.0);
  }
  InitPick(pageId, kStartPick, r.angleFromInput);
  InitPick(pageId, kEndPick, r.radius2FromInput);
  InitPick(pageId, kTurnPick, r.turnAngleFromInput);
  InitPick(pageId, kRisePick, r.heightFromInput);
}

void SpiralPageChange(int16_t pageId, int16_t message, int16_t item) {
  using namespace spiral;
  // The handlers are tried in turn and stop at the first that takes the item. Their ranges don't
  // overlap: kinds 3..6, sections 21..26, picks 9, 12, 15 and 18.
  if (message != DG_MSG_CHANGE || ChangeKindToggles(pageId, item, false) || ChangeSection(pageId, kSpiralSection, item))
    return;
  for (const PickButton& pick : {kStartPick, kEndPick, kTurnPick, kRisePick})
    if (ChangePick(pageId, pick, item))
      return;
}

void SpiralPageRead(int16_t pageId) {
  using namespace spiral;
  if (CurrentTool != kShapeSpiral)
    return;
  ShapeSettings& r = Record();
  ReadKindToggles(pageId, 0);
  // Stores the section's sizes and resolution in the record as well; the result is just its
  // number.
  r.spiralSection = ReadSection(pageId, kSpiralSection);
  // Each of the four values is overwritten only if it was typed; one to be clicked during the
  // input keeps its stored value.
  if (ReadPick(pageId, kStartPick, r.angleFromInput))
    r.angle = ReadDouble(pageId, kStartRadius);
  if (ReadPick(pageId, kEndPick, r.radius2FromInput))
    r.radius2 = ReadDouble(pageId, kEndRadius);
  if (ReadPick(pageId, kTurnPick, r.turnAngleFromInput))
    r.turnAngle = ReadDouble(pageId, kTurn);
  // The rise is vertical, so outside the 3D window the typed height is read even with the button
  // on.
  if (ReadPick(pageId, kRisePick, r.heightFromInput))
    r.height = ReadDouble(pageId, kRise);
  r.angle2 = ReadDouble(pageId, kRotation);
  r.arcResolution = ReadShort(pageId, kResolution);
}

// --- Page 10: tube ------------------------------------------------------------------------------------------

namespace {
constexpr int16_t kTubeRotation = 8, kTubeReverse = 9, kTubeResolution = 11;
}  // namespace

void TubePageInit(int16_t pageId) {
  if (CurrentTool != kShapeTube)
    return;
  // Not const, unlike in the other init steps here, because opening the page already writes to the
  // record.
  ShapeSettings& r = Record();
  DGSetItemPicture(pageId, kPicture, 32521);
  SetLabel(pageId, 7, "A:");
  SetEntryLabel(pageId, 10, 35);
  InitKindToggles(pageId, false);
  DGSetItemValDouble(pageId, kTubeRotation, r.angle);
  DGSetItemValLong(pageId, kTubeResolution, r.arcResolution);
  // The direction starts over at every opening; only existing objects can be reversed.
  r.sectionSign = 1;
  // Without a selection of existing tubes the button stays disabled and the sign keeps the 1 set
  // above.
  SetEnabled(pageId, kTubeReverse, SelectedShapeCount != 0 && SelectedElementCount != 0);
}

void TubePageChange(int16_t pageId, int16_t message, int16_t item) {
  // The button sends a click, not a change, and acts on the record at once: one press gives -1, a
  // second gives 1 again. The null test covers a message that arrives when no record is set.
  if (message == DG_MSG_CLICK && item == kTubeReverse && ToolSettingsRecord != nullptr)
    Record().sectionSign = static_cast<int16_t>(-Record().sectionSign);
  else
    ChangeKindsOnly(pageId, message, item);
}

// The direction isn't read here, since the clicks have already put it into the record.
void TubePageRead(int16_t pageId) {
  if (CurrentTool != kShapeTube)
    return;
  ShapeSettings& r = Record();
  ReadKindToggles(pageId, 0);
  r.angle = ReadDouble(pageId, kTubeRotation);
  r.arcResolution = ReadShort(pageId, kTubeResolution);
}

// --- Page 11: sweep -----------------------------------------------------------------------------------------

void SweepPageInit(int16_t pageId) {
  using namespace sweep;
  if (CurrentTool != kShapeSweep)
    return;
  const ShapeSettings& r = Record();
  SetLabel(pageId, 7, "K:");
  SetLabel(pageId, 9, "E:");
  SetEntryLabel(pageId, 39, 35);
  InitKindToggles(pageId, false);
  DGSetItemValDouble(pageId, kScale, r.scale);
  DGSetItemValDouble(pageId, kRotation, r.angle2);
  DGSetItemValLong(pageId, kResolution, r.arcResolution);
  // Fills the section toggles and fields from the record; the call after it then locks the toggles
  // that can't be chosen for new objects.
  InitSection(pageId, kSweepSection, r.sweepSection);
  LimitSectionToggles(pageId, kSweepSection, r.sweepSection);
}

void SweepPageChange(int16_t pageId, int16_t message, int16_t item) {
  // The section is tried only when the item wasn't a kind toggle. The sweep has no pick buttons,
  // so other items need no answer.
  if (message == DG_MSG_CHANGE && !ChangeKindToggles(pageId, item, false))
    ChangeSection(pageId, kSweepSection, item);
}

void SweepPageRead(int16_t pageId) {
  using namespace sweep;
  if (CurrentTool != kShapeSweep)
    return;
  ShapeSettings& r = Record();
  ReadKindToggles(pageId, 0);
  // Sizes of sections that aren't chosen stay in the record and are offered again at the next
  // opening.
  r.sweepSection = ReadSection(pageId, kSweepSection);
  r.scale = ReadDouble(pageId, kScale);
  r.angle2 = ReadDouble(pageId, kRotation);
  r.arcResolution = ReadShort(pageId, kResolution);
}
