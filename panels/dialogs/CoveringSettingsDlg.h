#pragma once
// The covering settings dialog's record: the working copy of the settings it edits, which fields the
// user changed, the second panel of a covering, and the module's materials; and the rules that carry the
// changes into the settings of panel types.
#include <array>
#include <cstdint>

#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/dg/DG.h"
#include "host/gsroot/MemoryManager.h"
#include "panels/model/CoveringRecords.h"

class CoveringSettingsDlg {
public:
  // Runs dialog 32500 on a copy of the settings: covering mode when a second panel is given (its copy is
  // edited too), else panel-type mode. 1 when the dialog closed with OK; the caller then reads the
  // working copy, the change flags and the second panel's copy.
  int32_t Run(const TData& settings, const PanelSection* secondPanel, bool isFloor, bool panels);
  // After a run on a ceiling: sets, clears or fills the lamp fields' change flags (5.10 .. 5.21) by
  // whether the reference (the settings before the dialog) and the working copy are lamps; a lamp taken
  // away has its lamp fields zeroed.
  void MarkLampChanges(const TData& reference);
  // Copies every changed field of sections 1 to 5 into the target; the general section is never copied.
  void ApplyChanges(TData& target) const;
  // Whether the changes move the panel grid: for panels the X or Y size, the panel's name or material or
  // the second panel's; for modules the module's name, its material count or any of its materials.
  bool ChangesPanelGrid() const;
  // The level a new covering starts at over its host (a fill or zone): for a zone its base level (floors)
  // or its base level plus its height minus the thickness (ceilings); for a fill 0 (floors) or the height
  // of the story above over the current one minus the thickness (ceilings; 2.7 above the highest story;
  // only minus the thickness when the stories cannot be read). A zone that cannot be read gives 0.
  static double CoverCommandLevel(const API_Elem_Head& host, bool floor, double thickness);

  uint8_t panelMode = 1;     // 1 panels, 0 modules
  uint8_t floor = 1;         // 1 floor, 0 ceiling
  uint8_t coveringMode = 0;  // 1 when a second panel was given
  TData data;                // the working copy
  TDataMask mask;            // one change flag per field of the working copy
  PanelSection second;       // the second panel of a covering
  std::array<uint8_t, 5> secondFlags{};
  int32_t moduleMaterialCount = 0;
  std::array<int16_t, ModuleMaterialCount> partMaterials{};
  std::array<int16_t, ModuleMaterialCount> chosenMaterials{};
  // The second panel's name and material kept while the second panel type is switched off.
  ZR_String keptSecondName{""};
  int16_t keptSecondMaterial = 0;
  // The parts shown and chosen: panel, second panel, module, support, beam, accessory.
  ZR_String panelName{""}, secondName{""}, moduleName{""}, supportName{""}, beamName{""}, accessoryName{""};
  // While the dialog is open: its id and its pages' (previews 1-3, heights, panel, module, support,
  // beam, accessory).
  int16_t dialogId = 0;
  std::array<int16_t, 9> pageIds{};
};

// The lamp settings of a ceiling accessory (dialog 32523) written straight into the dialog's working
// copy on OK, without change flags (MarkLampChanges sets those). 1 on OK.
int32_t LampSettingsDlg(CoveringSettingsDlg& dialog);

// A part's preview picture in a user item, or the library's "No_Preview.gif" when the part is missing
// or has none, framed.
void ShowPartPreview(const DGUserUpdateData* update, int32_t partIndex);

// The parts the settings dialog chooses among, each of its own subtype.
enum CoveringPartKind : int32_t { PartPanel = 0, PartModule = 1, PartSupport = 2, PartBeam = 3, PartAccessory = 4 };

// Lets the user choose a part of the kind's floor or ceiling subtype in the host's object settings
// dialog, starting from the current part: its index and default parameters (the caller's to free).
// Status 9 when the subtype or the current part is not loaded, 10 when the dialog cannot be run;
// a cancel answers false without a message.
bool ChooseSubtypePart(int32_t kind, bool floor, const char* currentName, int32_t& index, GSHandle* params);
// Whether the part of that name belongs to the ceiling-lamp subtype.
bool IsCeilingLampPart(const char* name);

// Whether the record's panel material (1.2) is the material.
bool MatchesPanelMaterial(int16_t material, const TData& data);
