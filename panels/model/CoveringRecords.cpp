/*
 * Maps (section, code) pairs to the fields of the covering and structure records, and holds those
 * records' defaults, change-flag positions and flat copies. The locator functions in the unnamed
 * namespace return a field's address or null, and ReadField and WriteField build the getters and
 * setters on them. The Position functions turn the same pairs into flag indexes, so a new code
 * needs its locator entry, its section size and the flag count changed together. AssignMasked
 * joins the two sides, copying flagged fields between two TData. The transfer records take a
 * subset of fields out with From and put it back with To.
 */
#include "panels/model/CoveringRecords.h"

#include <cstring>

namespace {

// The numbered fields of a TData section of one kind, by code; null where the code names none.
int16_t* ShortField(TData& d, int32_t section, int32_t code) {
  // The result points into d and is valid while d lives. A code whose field is a double or a name
  // gives null here, which lets AssignMasked try the short and the double accessors with the same
  // pair.
  switch (section) {
    case SectionGeneral:
      return code == 0 ? &d.layer : code == 7 ? &d.doublePanels : nullptr;
    case SectionPanel:
      return code == 2 ? &d.panel.material : code == 3 ? &d.panel.nameLock : code == 4 ? &d.panel.materialLock : nullptr;
    case SectionModule:
      if (code == 2)
        return &d.module.nameLock;
      // Codes 4 to 24 map to materials[0] to materials[20], so code 6 gives materials[2]. Code 3,
      // the material count, is an int32_t and can't be returned through an int16_t pointer.
      return code >= 4 && code < 4 + ModuleMaterialCount ? &d.module.materials[static_cast<std::size_t>(code - 4)] : nullptr;
    case SectionSupport:
    case SectionBeam: {
      // Support and beam share one type and one set of codes, so the section number just picks the
      // record.
      StructureSection& s = section == SectionSupport ? d.support : d.beam;
      return code == 1 ? &s.material1 : code == 2 ? &s.material2 : code == 3 ? &s.show : nullptr;
    }
    case SectionAccessory: {
      AccessorySection& a = d.accessory;
      switch (code) {
        case 7: return &a.material1;
        case 8: return &a.material2;
        case 9: return &a.resolution;
        case 12: return &a.intensity;
        case 19: return &a.isLamp;
        case 20: return &a.lampOn;
        case 21: return &a.shadows;
        default: return nullptr;
      }
    }
    default:
      return nullptr;
  }
}

double* DoubleField(TData& d, int32_t section, int32_t code) {
  switch (section) {
    case SectionGeneral: {
      // The array index is the code. Slot 0 is null because code 0 is the layer, a short, and the
      // range test must come before the indexing.
      double* fields[] = {nullptr, &d.thickness, &d.elevation, &d.gap, &d.sizeX, &d.sizeY, &d.sizeZ};
      return code >= 1 && code <= 6 ? fields[code] : nullptr;
    }
    case SectionPanel:
      return code == 1 ? &d.panel.level : nullptr;
    case SectionModule:
      return code == 1 ? &d.module.level : nullptr;
    case SectionAccessory: {
      AccessorySection& a = d.accessory;
      // Indexed by code, with null where the code belongs to a short: 7 to 9 and 12. Code 10 gives
      // lampAngle1 and code 18 lampDistance; inserting or removing an entry shifts every code
      // after it.
      double* fields[] = {nullptr, &a.sizeX, &a.sizeY, &a.sizeZ, &a.offsetX, &a.offsetY, &a.angle, nullptr, nullptr,
                          nullptr, &a.lampAngle1, &a.lampAngle2, nullptr, &a.angleFalloff, &a.distanceFalloff,
                          &a.red, &a.green, &a.blue, &a.lampDistance};
      return code >= 1 && code <= 18 ? fields[code] : nullptr;
    }
    default:
      return nullptr;
  }
}

int16_t* StructureShort(StructureSettings& s, int32_t section, int32_t code) {
  if (section == 0) {
    // Codes 1 to 3 are null because height, level and spacing are doubles, which StructureDouble
    // finds.
    int16_t* fields[] = {&s.layer, nullptr, nullptr, nullptr, &s.lastSupport, &s.lastBeam, &s.cut};
    return code >= 0 && code <= 6 ? fields[code] : nullptr;
  }
  if (section != 1 && section != 2)
    return nullptr;
  StructureSection& part = section == 1 ? s.support : s.beam;
  return code == 1 ? &part.material1 : code == 2 ? &part.material2 : code == 3 ? &part.show : nullptr;
}

double* StructureDouble(StructureSettings& s, int32_t section, int32_t code) {
  if (section != 0)
    return nullptr;
  return code == 1 ? &s.height : code == 2 ? &s.level : code == 3 ? &s.spacing : nullptr;
}

// Reads and writes through a locator of numbered fields; a pair it names no field for reads as zero and
// takes no write.
template <typename T, typename Record, typename Locate>
T ReadField(const Record& record, Locate locate, int32_t section, int32_t code) {
  // The locators take a non-const record so that reading and writing can share them. The cast
  // holds as long as a locator only forms addresses and changes nothing.
  const T* field = locate(const_cast<Record&>(record), section, code);
  return field != nullptr ? *field : T{};
}

// T is deduced from value, so the value must have exactly the type the locator points to; an
// int32_t passed with ShortField would not compile.
template <typename T, typename Record, typename Locate>
void WriteField(Record& record, Locate locate, int32_t section, int32_t code, T value) {
  if (T* field = locate(record, section, code))
    *field = value;
}

}  // namespace

// --- TData ---------------------------------------------------------------------------------------------

void PanelSection::SetSecondPanelDefaults(int32_t kind) {
  // A kind other than ceiling takes the floor name, unlike TData::SetDefaults, which sets names
  // just for the two known kinds.
  name = kind == CoveringCeiling ? "C_Panel 01" : "F_Panel 01";
  level = 0.0;
  material = 75;
  nameLock = 1;
  materialLock = 1;
}

bool SectionsDiffer(const StructureSection& a, const StructureSection& b) {
  return std::strcmp(a.name.GetText(), b.name.GetText()) != 0 || a.material1 != b.material1 ||
         a.material2 != b.material2 || a.show != b.show;
}

void TData::Clear() { *this = TData{}; }

// Leaves panelNumber as it was; a caller that wants it 0 has to call Clear first or set it.
void TData::SetDefaults(int32_t kind) {
  const bool ceiling = kind == CoveringCeiling;
  layer = 1;
  thickness = 0.25;
  elevation = 0.25;
  gap = 0.005;
  sizeX = 0.07;
  sizeY = 0.07;
  sizeZ = 0.01;
  doublePanels = 1;
  panel.level = 0.0;
  panel.material = 78;
  panel.nameLock = 1;
  panel.materialLock = 1;
  module.level = 0.0;
  module.nameLock = 1;
  module.materialCount = 1;
  // Four slots get a material although the count is 1; the other 17 become 0.
  module.materials.fill(0);
  module.materials[0] = 66;
  module.materials[1] = 67;
  module.materials[2] = 72;
  module.materials[3] = 71;
  support.material1 = 75;
  support.material2 = 76;
  support.show = 0;
  beam.material1 = 77;
  beam.material2 = 78;
  beam.show = 0;
  // Resets the whole section, name included. For a kind that is neither floor nor ceiling the
  // accessory name therefore ends up empty, while the other four names keep their old text.
  accessory = AccessorySection{};
  accessory.sizeX = accessory.sizeY = accessory.sizeZ = 0.001;
  accessory.resolution = 12;
  if (kind != CoveringFloor && kind != CoveringCeiling)
    return;
  panel.name = ceiling ? "C_Panel 01" : "F_Panel 01";
  module.name = ceiling ? "C_Module 01" : "F_Module 01";
  support.name = ceiling ? "C_Steel Wire 01" : "F_Column 01";
  beam.name = ceiling ? "C_Carrier Profile 01" : "F_Beam 01";
  accessory.name = ceiling ? "000_C" : "000_F";
}

void TData::SetShort(int32_t section, int32_t code, int16_t value) { WriteField(*this, ShortField, section, code, value); }

int16_t TData::GetShort(int32_t section, int32_t code) const {
  return ReadField<int16_t>(*this, ShortField, section, code);
}

void TData::SetDouble(int32_t section, int32_t code, double value) { WriteField(*this, DoubleField, section, code, value); }

double TData::GetDouble(int32_t section, int32_t code) const { return ReadField<double>(*this, DoubleField, section, code); }

ZR_String* TData::NameField(int32_t section) {
  switch (section) {
    case SectionPanel: return &panel.name;
    case SectionModule: return &module.name;
    case SectionSupport: return &support.name;
    case SectionBeam: return &beam.name;
    case SectionAccessory: return &accessory.name;
    default: return nullptr;
  }
}

// Reuses the switch of the non-const overload; the result goes back out as a pointer to const.
const ZR_String* TData::NameField(int32_t section) const { return const_cast<TData&>(*this).NameField(section); }

void TData::SetName(int32_t section, const ZR_String& name) {
  if (ZR_String* field = NameField(section))
    *field = name;
}

ZR_String TData::GetName(int32_t section) const {
  const ZR_String* field = NameField(section);
  return field != nullptr ? *field : ZR_String("");
}

// --- Masks ---------------------------------------------------------------------------------------------

int32_t TDataLayout::SectionSize(int32_t section) {
  // The sizes add up to 68 and must keep matching FlagCount, since Position could otherwise return
  // an index past the end of the flags.
  static constexpr int32_t sizes[] = {8, 5, 25, 4, 4, 22};
  return section >= 0 && section < 6 ? sizes[section] : 0;
}

int32_t TDataLayout::Position(int32_t section, int32_t code) {
  // An unknown section has size 0, so this test turns it away whatever the code.
  if (code < 0 || code >= SectionSize(section))
    return -1;
  // The flags of the earlier sections come first: module code 4 is 4 + 8 + 5 = 17, and accessory
  // code 21 is 21 + 46 = 67, the last flag.
  int32_t position = code;
  for (int32_t s = 0; s < section; ++s)
    position += SectionSize(s);
  return position;
}


bool TDataMask::OnlyGeneral() const {
  const int32_t general = SectionSize(SectionGeneral);
  bool anyGeneral = false;
  for (int32_t i = 0; i < FlagCount; ++i) {
    if (flags_[static_cast<std::size_t>(i)] == 0)
      continue;
    // General flags fill positions 0 to 7, so the first set flag from 8 on settles the answer.
    if (i >= general)
      return false;
    anyGeneral = true;
  }
  return anyGeneral;
}

void AssignMasked(TData& target, const TData& source, const TDataMask& mask) {
  // General, support and beam flags have no effect here, even when set.
  for (int32_t section : {SectionPanel, SectionModule, SectionAccessory}) {
    if (mask.Get(section, 0))
      target.SetName(section, source.GetName(section));
    for (int32_t code = 1; code < TDataMask::SectionSize(section); ++code) {
      if (!mask.Get(section, code))
        continue;
      // The count is neither a short nor a double field, so the two calls below would pass it
      // over.
      if (section == SectionModule && code == 3)
        target.module.materialCount = source.module.materialCount;
      // A code names a short or a double, not both, so one of these two calls finds no field and
      // does nothing. For accessory code 7, SetShort copies material1, while GetDouble reads 0 and
      // SetDouble drops it.
      target.SetShort(section, code, source.GetShort(section, code));
      target.SetDouble(section, code, source.GetDouble(section, code));
    }
  }
}

// Section 0 takes flags 0 to 6, section 1 takes 7 to 10 and section 2 takes 11 to 14: beam code 3
// is 7 + 4 + 3 = 14, the last of the 15 flags of StructureMask.
int32_t StructureLayout::Position(int32_t section, int32_t code) {
  if (section == 0)
    return code >= 0 && code < 7 ? code : -1;
  if (section == 1 || section == 2)
    return code >= 0 && code < 4 ? 7 + (section - 1) * 4 + code : -1;
  return -1;
}

// --- Structure and display settings ----------------------------------------------------------------

void StructureSettings::Clear() { *this = StructureSettings{}; }

void StructureSettings::SetDefaults(int32_t kind) {
  const bool ceiling = kind == CoveringCeiling;
  layer = 1;
  height = 0.3;
  level = 0.3;
  spacing = 0.4;
  lastSupport = 1;
  lastBeam = 0;
  cut = 0;
  // The values follow the member order of StructureSection: name, material1, material2, show. Here
  // show is 1, whereas TData::SetDefaults sets it to 0.
  support = StructureSection{ceiling ? "C_Steel Wire 01" : "F_Column 01", 11, 40, 1};
  beam = StructureSection{ceiling ? "C_Carrier Profile 01" : "F_Beam 01", 45, 45, 1};
}

void StructureSettings::SetShort(int32_t section, int32_t code, int16_t value) {
  WriteField(*this, StructureShort, section, code, value);
}

int16_t StructureSettings::GetShort(int32_t section, int32_t code) const {
  return ReadField<int16_t>(*this, StructureShort, section, code);
}

void StructureSettings::SetDouble(int32_t section, int32_t code, double value) {
  WriteField(*this, StructureDouble, section, code, value);
}

double StructureSettings::GetDouble(int32_t section, int32_t code) const {
  return ReadField<double>(*this, StructureDouble, section, code);
}

double StructureSettingsDlg::GetDouble(int32_t section, int32_t code) const {
  return section == 0 && code >= 1 && code <= 3 ? settings.GetDouble(section, code) : 0.0;
}

const char* StructureParamName(int32_t index) {
  // The index is a place in this table, not a field code: the height has code 1 but index 2. The
  // bound of 11 below has to follow the table's length.
  static const char* const names[] = {"A", "B", "ZZYZX", "passo", "support_name", "beam_name",
                                      "support_mat", "beam_mat", "last_support", "last_beam", "taglia"};
  return index >= 0 && index < 11 ? names[index] : "???";
}

void DisplaySettings::SetShort(int32_t code, int16_t value) {
  if (code >= 0 && code < static_cast<int32_t>(values.size()))
    values[static_cast<std::size_t>(code)] = value;
}

int16_t DisplaySettings::GetShort(int32_t code) const {
  return code >= 0 && code < static_cast<int32_t>(values.size()) ? values[static_cast<std::size_t>(code)] : 0;
}

// --- Transfer records ----------------------------------------------------------------------------------

void DefaultsTransfer::From(const TData& d, const PanelSection& second) {
  // The thickness travels under the name height. Layer, elevation, levels, locks and the
  // accessory's sizes, offsets and lamp values have no place in this record.
  height = d.thickness;
  sizeX = d.sizeX;
  sizeY = d.sizeY;
  sizeZ = d.sizeZ;
  gap = d.gap;
  doublePanels = d.doublePanels;
  panelName = d.panel.name;
  panelMaterial = d.panel.material;
  secondPanelName = second.name;
  secondPanelMaterial = second.material;
  moduleName = d.module.name;
  moduleMaterialCount = d.module.materialCount;
  moduleMaterials = d.module.materials;
  supportName = d.support.name;
  beamName = d.beam.name;
  // Codes 1 to 3 are material1, material2 and show, so slot 2 of each array holds the show value,
  // not a material.
  for (int32_t code = 1; code <= 3; ++code) {
    supportMaterials[static_cast<std::size_t>(code - 1)] = d.GetShort(SectionSupport, code);
    beamMaterials[static_cast<std::size_t>(code - 1)] = d.GetShort(SectionBeam, code);
  }
  accessoryName = d.accessory.name;
  accessoryMaterials = {d.accessory.material1, d.accessory.material2};
}

// Writes back just what From took. The other fields of d and second keep their values, so they
// must be filled separately if they matter.
void DefaultsTransfer::To(TData& d, PanelSection& second) const {
  d.thickness = height;
  d.sizeX = sizeX;
  d.sizeY = sizeY;
  d.sizeZ = sizeZ;
  d.gap = gap;
  d.doublePanels = doublePanels;
  d.panel.name = panelName;
  d.panel.material = panelMaterial;
  second.name = secondPanelName;
  second.material = secondPanelMaterial;
  d.module.name = moduleName;
  d.module.materialCount = moduleMaterialCount;
  d.module.materials = moduleMaterials;
  d.support.name = supportName;
  d.beam.name = beamName;
  for (int32_t code = 1; code <= 3; ++code) {
    d.SetShort(SectionSupport, code, supportMaterials[static_cast<std::size_t>(code - 1)]);
    d.SetShort(SectionBeam, code, beamMaterials[static_cast<std::size_t>(code - 1)]);
  }
  d.accessory.name = accessoryName;
  d.accessory.material1 = accessoryMaterials[0];
  d.accessory.material2 = accessoryMaterials[1];
}

// Layer, level and the two show values are not carried, so a round trip through this record does
// not bring them back.
void StructureTransfer::From(const StructureSettings& s) {
  height = s.height;
  spacing = s.spacing;
  supportName = s.support.name;
  beamName = s.beam.name;
  supportMaterial1 = s.support.material1;
  supportMaterial2 = s.support.material2;
  beamMaterial1 = s.beam.material1;
  beamMaterial2 = s.beam.material2;
  lastSupport = s.lastSupport;
  lastBeam = s.lastBeam;
  cut = s.cut;
}

// s keeps its own layer, level and show values, which is why it should already hold a complete
// record.
void StructureTransfer::To(StructureSettings& s) const {
  s.height = height;
  s.spacing = spacing;
  s.support.name = supportName;
  s.beam.name = beamName;
  s.support.material1 = supportMaterial1;
  s.support.material2 = supportMaterial2;
  s.beam.material1 = beamMaterial1;
  s.beam.material2 = beamMaterial2;
  s.lastSupport = lastSupport;
  s.lastBeam = lastBeam;
  s.cut = cut;
}
