/*
 * Carries the outcome of the covering settings dialog into panel records, and answers questions
 * about levels and library parts. The working copy and its change mask are the shared state:
 * MarkLampChanges completes the mask for the lamp fields, ApplyChanges copies the flagged fields
 * into one record, and MergeSettingsIntoSelected does that for the records whose panel number is
 * selected. MarkLampChanges therefore has to run before ApplyChanges if lamp edits are to reach
 * the records. The functions for levels and parts stand apart from this state and work from their
 * arguments and the host's data.
 */
#include "panels/dialogs/CoveringSettingsDlg.h"

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "panels/shell/CoveringShell.h"
#include "panels/model/CoveringContext.h"
#include "panels/shell/HostAccess.h"

namespace {

// Both ends are included. Within the range, code 12 and codes 19 to 21 are handled as shorts, the
// others as doubles.
constexpr int32_t kFirstLampCode = 10, kLastLampCode = 21;
// What the story level query answers when it cannot give a level.
constexpr double kNoLevel = 1.79769313486231e308;

}  // namespace

// Unless both sides are lamps, the twelve flags all get one value: set when a lamp was added or
// removed, cleared when neither side is one. Between two lamps, fields are compared one by one.
void CoveringSettingsDlg::MarkLampChanges(const TData& reference) {
  const bool wasLamp = reference.accessory.isLamp != 0;
  const bool isLamp = data.accessory.isLamp != 0;
  if (!wasLamp || !isLamp) {
    if (wasLamp) {
      // The lamp was taken away: its fields go back to nothing.
      for (int32_t code = kFirstLampCode; code <= 18; ++code) {
        // Code 12 is a short among doubles, so both setters run for each code instead of singling
        // it out.
        data.SetDouble(SectionAccessory, code, 0.0);
        data.SetShort(SectionAccessory, code, 0);
      }
      for (int32_t code = 19; code <= kLastLampCode; ++code)
        data.SetShort(SectionAccessory, code, 0);
    }
    for (int32_t code = kFirstLampCode; code <= kLastLampCode; ++code)
      mask.Set(SectionAccessory, code, wasLamp || isLamp);
    return;
  }
  for (int32_t code = kFirstLampCode; code <= kLastLampCode; ++code) {
    const bool isShort = code == 12 || code >= 19;
    const bool differs = isShort ? data.GetShort(SectionAccessory, code) != reference.GetShort(SectionAccessory, code)
                                 : data.GetDouble(SectionAccessory, code) != reference.GetDouble(SectionAccessory, code);
    // Flags are only added here; one that was already set stays set even if the values are equal.
    if (differs)
      mask.Set(SectionAccessory, code);
  }
}

void CoveringSettingsDlg::ApplyChanges(TData& target) const {
  AssignMasked(target, data, mask);
  // For supports and beams, code 0 is the name and codes 1 to 3 are shorts, each copied only under
  // its own flag.
  for (int32_t section : {SectionSupport, SectionBeam}) {
    if (mask.Get(section, 0))
      target.SetName(section, data.GetName(section));
    for (int32_t code = 1; code <= 3; ++code)
      if (mask.Get(section, code))
        target.SetShort(section, code, data.GetShort(section, code));
  }
}

bool CoveringSettingsDlg::ChangesPanelGrid() const {
  if (panelMode != 0)
    return mask.Get(SectionGeneral, 4) || mask.Get(SectionGeneral, 5) || mask.Get(SectionPanel, 0) ||
           mask.Get(SectionPanel, 2) || secondFlags[0] != 0 || secondFlags[2] != 0;
  // Code 0 is the module's name, 3 its material count, and the materials start at 4. Codes 1 and 2
  // are left out because they do not move the grid.
  for (int32_t code = 0; code < 4 + ModuleMaterialCount; ++code)
    if (code != 1 && code != 2 && mask.Get(SectionModule, code))
      return true;
  return false;
}

bool MatchesPanelMaterial(int16_t material, const TData& data) { return data.panel.material == material; }

void CoveringContext::MergeSettingsIntoSelected(const CoveringSettingsDlg& dialog, ZR_List<TData>& records) {
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    bool selected = false;
    // The search stops at the first match, so a number listed twice still applies the changes
    // once. An empty selection changes no record.
    for (int32_t k = 0; k < selectedPanels.GetCount() && !selected; ++k)
      selected = selectedPanels[k] == records[i].panelNumber;
    if (selected)
      dialog.ApplyChanges(records[i]);
  }
}

double CoveringSettingsDlg::CoverCommandLevel(const API_Elem_Head& host, bool floor, double thickness) {
  if (host.typeID == APIElem::Zone) {
    API_Element zone{};
    if (ZR_GetElementByHead(&zone, host) != NoError)
      return 0.0;
    // A zone with base 0.5 and height 2.7 and a covering 0.02 thick give 0.5 for a floor and 3.18
    // for a ceiling.
    return floor ? zone.zone.bottomLevel : zone.zone.bottomLevel + zone.zone.height - thickness;
  }
  if (floor)
    return 0.0;
  // The ceiling hangs under the story above: its height over the current story (which the object's
  // level is measured from), 2.7 over the highest story.
  const int16_t current = ZR_GetCurrentStory();
  const int16_t last = GetLastStoryIndex();
  // -32768 stands for a story index that could not be read, so it must be ruled out before the
  // comparison and the + 1 below.
  if (current == -32768 || last == -32768)
    return -thickness;
  if (current >= last)
    return 2.7 - thickness;
  const double here = ZR_GetStoryLevel(current);
  const double above = ZR_GetStoryLevel(static_cast<int16_t>(current + 1));
  // Checked before subtracting, since kNoLevel would otherwise turn into an enormous offset.
  if (here == kNoLevel || above == kNoLevel)
    return -thickness;
  // With stories at 3.0 and 6.2 and a thickness of 0.05, the ceiling starts at 3.15 over the
  // current story.
  return above - here - thickness;
}

bool ChooseSubtypePart(int32_t kind, bool floor, const char* currentName, int32_t& index, GSHandle* params) {
  struct Subtype {
    const char* floorPart;
    const char* ceilingPart;
    int32_t floorSignature;
    int32_t ceilingSignature;
  };
  using HostOps::FourCC;
  // Rows are in the order of CoveringPartKind, which indexes them directly; a new kind needs its
  // row at the same position.
  static const Subtype kSubtypes[] = {
      {"Brvn_floor_panel", "Brvn_ceiling_panel", FourCC("12F3"), FourCC("12C3")},
      {"Brvn_floor_module", "Brvn_ceiling_module", FourCC("12F4"), FourCC("12C4")},
      {"Brvn_floor_support", "Brvn_ceiling_support", FourCC("12F5"), FourCC("12C5")},
      {"Brvn_floor_beam", "Brvn_ceiling_beam", FourCC("12F2"), FourCC("12C2")},
      {"Brvn_floor_accessory", "Brvn_ceiling_accessory", FourCC("12F1"), FourCC("12C1")},
  };
  if (kind < PartPanel || kind > PartAccessory)
    return false;
  const Subtype& subtype = kSubtypes[kind];
  ZR_String subtypeId("");
  const int32_t subtypeIndex = ZR_FindLibPart(floor ? subtype.floorPart : subtype.ceilingPart, ZR_LibPartTypeObject);
  int32_t chosen = ZR_FindLibPart(currentName, ZR_LibPartTypeObject);
  // The subtype's own id is asked for only once its index is known to be valid.
  if (subtypeIndex < 0 || !ZR_GetLibPartOwnId(subtypeIndex, subtypeId) || chosen < 0) {
    CoveringShowError(9, -1);
    return false;
  }
  const GSErrCode err =
      ChooseLibPartInSettingsDialog(chosen, params, subtypeId.GetText(), APIElem::Object,
                                    floor ? subtype.floorSignature : subtype.ceilingSignature, true);
  // Tested ahead of the general error check, so that a cancel shows no message.
  if (err == APIERR_CANCEL)
    return false;
  if (err != NoError) {
    CoveringShowError(10, -1);
    return false;
  }
  // The caller's index is written only on success and keeps its old value on every failure.
  index = chosen;
  return true;
}

bool IsCeilingLampPart(const char* name) {
  const int32_t lamp = ZR_FindLibPart("Brvn_ceiling_lamp", ZR_LibPartTypeObject);
  bool derived = false;
  // A missing lamp part, a failed query and a negative answer all give false.
  return lamp >= 0 && ZR_IsLibPartDerivedFrom(lamp, name, derived) && derived;
}
