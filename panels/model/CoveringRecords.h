#pragma once
// The settings records of a covering: TData (the settings of a covering or of one of its panel types,
// in six numbered sections), its change mask, the structure and display settings, and the flat
// transfer records written into the covering object's default parameters.
#include <array>
#include <cstdint>

#include "common/text/ZR_String.h"

// Covering kinds: the defaults differ between floors and ceilings.
constexpr int32_t CoveringFloor = 0;
constexpr int32_t CoveringCeiling = 1;

constexpr int32_t ModuleMaterialCount = 21;

// Section numbers of TData.
enum TDataSection : int32_t {
  SectionGeneral = 0, SectionPanel = 1, SectionModule = 2, SectionSupport = 3, SectionBeam = 4,
  SectionAccessory = 5
};

// The panel of a covering; alone it is the second panel of the double-panel pattern.
struct PanelSection {
  ZR_String name{""};        // code 0: the panel library part
  double level = 0.0;        // code 1
  int16_t material = 0;      // code 2
  int16_t nameLock = 0;      // code 3: while set the panel keeps the default name
  int16_t materialLock = 0;  // code 4: ... and the default material

  // The second panel's defaults for floors (0) and ceilings (1).
  void SetSecondPanelDefaults(int32_t kind);
};

struct ModuleSection {
  ZR_String name{""};                                  // code 0
  double level = 0.0;                                  // code 1
  int16_t nameLock = 0;                                // code 2
  int32_t materialCount = 0;                           // code 3, read and written directly
  std::array<int16_t, ModuleMaterialCount> materials{};  // codes 4..24
};

// A supporting part (support or beam) of a covering.
struct StructureSection {
  ZR_String name{""};      // code 0
  int16_t material1 = 0;   // code 1
  int16_t material2 = 0;   // code 2
  int16_t show = 0;        // code 3
};

// True when the names differ byte for byte or any of the three numbers differ.
bool SectionsDiffer(const StructureSection& a, const StructureSection& b);

struct AccessorySection {
  ZR_String name{""};                                 // code 0: the accessory part
  double sizeX = 0.0, sizeY = 0.0, sizeZ = 0.0;       // codes 1-3
  double offsetX = 0.0, offsetY = 0.0;                // codes 4-5
  double angle = 0.0;                                 // code 6
  int16_t material1 = 0, material2 = 0;               // codes 7-8
  int16_t resolution = 0;                             // code 9
  double lampAngle1 = 0.0, lampAngle2 = 0.0;          // codes 10-11, radians
  int16_t intensity = 0;                              // code 12, 0..100
  double angleFalloff = 0.0, distanceFalloff = 0.0;   // codes 13-14, 0..5
  double red = 0.0, green = 0.0, blue = 0.0;          // codes 15-17, 0..1
  double lampDistance = 0.0;                          // code 18
  int16_t isLamp = 0, lampOn = 0, shadows = 0;        // codes 19-21
};

// The settings of a covering (or of one panel type of it). Numbered fields are reached by (section,
// code); a pair that names no field of the asked kind is ignored on writing and reads 0 or "".
struct TData {
  int32_t panelNumber = 0;  // 0 in the defaults; a panel type's 1-based panel; -1 marks one to discard
  // General section.
  int16_t layer = 0;          // code 0
  double thickness = 0.0;     // code 1 ("ZZYZX")
  double elevation = 0.0;     // code 2
  double gap = 0.0;           // code 3
  double sizeX = 0.0;         // code 4
  double sizeY = 0.0;         // code 5
  double sizeZ = 0.0;         // code 6
  int16_t doublePanels = 0;   // code 7
  PanelSection panel;
  ModuleSection module;
  StructureSection support;
  StructureSection beam;
  AccessorySection accessory;

  // Everything 0 and every name empty, panel number included.
  void Clear();
  // The built-in defaults of floors (0) or ceilings (1); the names only for those two kinds.
  void SetDefaults(int32_t kind);

  void SetShort(int32_t section, int32_t code, int16_t value);
  int16_t GetShort(int32_t section, int32_t code) const;
  void SetDouble(int32_t section, int32_t code, double value);
  double GetDouble(int32_t section, int32_t code) const;
  void SetName(int32_t section, const ZR_String& name);
  ZR_String GetName(int32_t section) const;

  // The name field of sections 1-5 (code 0); null for another section.
  const ZR_String* NameField(int32_t section) const;
  ZR_String* NameField(int32_t section);
};

// One byte flag per (section, code) of a record, all clear at construction; Layout::Position gives a
// pair's place in the flags, -1 for a code out of its section's range (ignored, reads clear).
template <typename Layout, std::size_t Count>
class ChangeFlags {
public:
  void Set(int32_t section, int32_t code, bool on = true) {
    const int32_t position = Layout::Position(section, code);
    if (position >= 0)
      flags_[static_cast<std::size_t>(position)] = on ? 1 : 0;
  }
  void Clear(int32_t section, int32_t code) { Set(section, code, false); }
  bool Get(int32_t section, int32_t code) const {
    const int32_t position = Layout::Position(section, code);
    return position >= 0 && flags_[static_cast<std::size_t>(position)] != 0;
  }
  void ClearAll() { flags_.fill(0); }
  bool AnySet() const {
    for (uint8_t flag : flags_)
      if (flag != 0)
        return true;
    return false;
  }

protected:
  std::array<uint8_t, Count> flags_{};
};

// Which fields of a TData a dialog changed.
struct TDataLayout {
  // Flags per section: general 8, panel 5, module 25, support 4, beam 4, accessory 22.
  static int32_t SectionSize(int32_t section);
  static int32_t Position(int32_t section, int32_t code);
};
class TDataMask : public ChangeFlags<TDataLayout, 68> {
public:
  static constexpr int32_t FlagCount = 68;
  static int32_t SectionSize(int32_t section) { return TDataLayout::SectionSize(section); }
  // At least one general flag and none of another section.
  bool OnlyGeneral() const;
};

// Copies into `target` the panel, module and accessory fields whose flag is set in `mask`: the name
// with flag 0, each numbered field with its own code's flag.
void AssignMasked(TData& target, const TData& source, const TDataMask& mask);

// The settings of a supporting structure object.
struct StructureSettings {
  // Section 0.
  int16_t layer = 0;         // code 0
  double height = 0.0;       // code 1 ("ZZYZX")
  double level = 0.0;        // code 2 (for ceilings the elevation)
  double spacing = 0.0;      // code 3 ("passo")
  int16_t lastSupport = 0;   // code 4
  int16_t lastBeam = 0;      // code 5
  int16_t cut = 0;           // code 6 ("taglia")
  StructureSection support;  // section 1
  StructureSection beam;     // section 2

  void Clear();
  void SetDefaults(int32_t kind);
  void SetShort(int32_t section, int32_t code, int16_t value);
  int16_t GetShort(int32_t section, int32_t code) const;
  void SetDouble(int32_t section, int32_t code, double value);
  double GetDouble(int32_t section, int32_t code) const;
};

// The changed fields of a StructureSettings: section 0 7 flags, sections 1 and 2 4 flags each.
struct StructureLayout {
  static int32_t Position(int32_t section, int32_t code);
};
using StructureMask = ChangeFlags<StructureLayout, 15>;

// The structure settings dialog (32515) on a working copy of the settings it edits.
struct StructureSettingsDlg {
  StructureSettings settings;
  StructureMask mask;
  uint8_t floor = 1;      // 1 floor, 0 ceiling
  uint8_t newObject = 0;  // 1 for a new structure object
  ZR_String supportName{""};  // the parts the previews show
  ZR_String beamName{""};
  int16_t dialogId = 0;
  std::array<int16_t, 6> pageIds{};  // main, support, beam, sizes, support preview, beam preview

  // Section 0 codes 1, 2, 3: height, level, spacing; anything else 0.0.
  double GetDouble(int32_t section, int32_t code) const;
  // Copies the record, clears the flags and runs the dialog; 1 on OK (the copy and the flags hold the
  // changes: a field is stored and flagged only when it differs, a new ceiling object's level always).
  int32_t Run(const StructureSettings& record, bool floorKind, bool forNewObject);
};

// The structure object's parameter names by index 0..10; "???" for any other index.
const char* StructureParamName(int32_t index);

// The covering object's display options: nine values by code 0-8 (move supports, move accessories,
// 2D structure, 2D panels, 2D accessories, 3D structure, panel numbers, text pen, font style), the font
// name and the font size.
struct DisplaySettings {
  std::array<int16_t, 9> values{};
  ZR_String fontName{""};
  double fontSize = 0.0;

  void SetShort(int32_t code, int16_t value);
  int16_t GetShort(int32_t code) const;
};

// The flat copy of the defaults that goes into the covering object's "def_" parameters.
struct DefaultsTransfer {
  double height = 0.0, sizeX = 0.0, sizeY = 0.0, sizeZ = 0.0, gap = 0.0;
  int16_t doublePanels = 0;
  ZR_String panelName{""};
  int16_t panelMaterial = 0;
  ZR_String secondPanelName{""};
  int16_t secondPanelMaterial = 0;
  ZR_String moduleName{""};
  int32_t moduleMaterialCount = 0;
  std::array<int16_t, ModuleMaterialCount> moduleMaterials{};
  ZR_String supportName{""};
  std::array<int16_t, 3> supportMaterials{};  // codes 1-3
  ZR_String beamName{""};
  std::array<int16_t, 3> beamMaterials{};
  ZR_String accessoryName{""};
  std::array<int16_t, 2> accessoryMaterials{};  // codes 7-8

  void From(const TData& data, const PanelSection& second);
  void To(TData& data, PanelSection& second) const;
};

// The flat copy of a structure's settings for its object's parameters.
struct StructureTransfer {
  double height = 0.0, spacing = 0.0;
  ZR_String supportName{""}, beamName{""};
  int16_t supportMaterial1 = 0, supportMaterial2 = 0, beamMaterial1 = 0, beamMaterial2 = 0;
  int16_t lastSupport = 0, lastBeam = 0, cut = 0;

  void From(const StructureSettings& settings);
  void To(StructureSettings& settings) const;
};
