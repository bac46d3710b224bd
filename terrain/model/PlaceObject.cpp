// Placing an object that draws the terrain: the host saves the terrain's 3D model as the working part
// "tmpCL.gsm", whose scripts are rewritten to scale the model to the object's A and B, and a part named
// after the terrain is made from it for the derived tool's object.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "host/dg/DG.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/ToolEnvironment.h"

namespace {

constexpr const char* kTempPart = "tmpCL.gsm";
constexpr const char* kPartNameTemplate = "CL0000000000000000000000000000000000000000000";
constexpr int32_t kPartNameLength = 45;
constexpr int32_t kObjectType = ZR_LibPartTypeObject;
constexpr int32_t kModuleFileType = 17;

// A zero-filled host handle holding the text and its terminating zero.
GSHandle TextHandle(const std::string& text) {
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(text.size() + 1), ALLCLEAR, 0);
  if (handle != nullptr)
    std::memcpy(*handle, text.data(), text.size());
  return handle;
}

bool UpdateSection(int32_t index, const char* type, const std::string& text) {
  GSHandle handle = TextHandle(text);
  if (handle == nullptr)
    return false;
  API_LibPartSection section{};
  section.sectType = HostOps::FourCC(type[0] == '2' ? "2DSC" : "3DSC");
  section.subIdent = 0;
  const GSErrCode err = HostLibPartSectionUpdate(index, &section, handle);
  BMKillHandle(&handle);
  return err == NoError;
}

// The number as the host formats it, always with a decimal point (the script language reads no comma).
std::string ScriptNumber(const DGUnitData& unit, double value) {
  char text[16] = {};
  DGDoubleToStringUnit(&unit, value, DG_ET_NUMBER, text, sizeof text);
  if (char* comma = std::strchr(text, ','))
    *comma = '.';
  return text;
}

// The floor plan back in front after the 3D window was used; the answer is the failure.
bool GiveUp() {
  ZR_ShowFloorPlanWindow();
  return false;
}

}  // namespace

bool BaseCls::PlaceObject(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5) {
  ZR_String partName("");
  ZR_String path;
  API_Element defaults{};
  API_ElementMemo memo{};
  ZR_DeselectAll();
  if (!GetObjectToolDefaults(defaults, &memo))
    return false;
  bool placed = false;
  // The identity becomes a file name and a line of the part's script: any project can carry any text
  // in the tag, so only the form the tag itself writes goes on.
  if (tag.TerrainIdIsWellFormed()) {
    MakeTerrainPartName(partName);
    if (SaveTerrainAsTempPart(partName, path) && CreatePartFromTemp(partName) &&
        CreateObject(partName, value2, value3, value4, value5)) {
      AfterCreateObject(value1, value4 != 0);
      placed = true;
    }
  }
  SetObjectToolDefaults(defaults, &memo);
  return placed;
}

void BaseCls::MakeTerrainPartName(ZR_String& name) {
  ZR_String compact;
  tag.CompactTerrainId(compact);
  const int32_t n = std::max(0, compact.GetLength());
  name = ZR_String(kPartNameTemplate).Mid(0, std::max(0, kPartNameLength - n)) + compact;
}

bool BaseCls::SaveTerrainAsTempPart(const ZR_String& name, ZR_String& path) {
  ZR_Location folder;
  if (ZR_GetLibraryLocation(folder) != NoError)
    return false;
  ZR_SelectElement(source, true);
  // The folder and the file name joined with the system's own separator.
  path = folder.GetPath() + "/" + kTempPart;
  if (HostAutomationRequest(HostOps::FourCC("SS3D"), nullptr, nullptr) != NoError)
    return false;
  API_3DProjectionInfo saved{};
  if (HostEnvironmentRequest(HostOps::FourCC("GP3D"), &saved, nullptr) != NoError)
    return GiveUp();
  API_3DProjectionInfo standard{};
  ZR_InitProjection(&standard);
  if (HostEnvironmentRequest(HostOps::FourCC("CP3D"), &standard, nullptr) != NoError)
    return GiveUp();
  uint8_t rebuild = 1;
  HostAutomationRequest(HostOps::FourCC("RBLD"), &rebuild, nullptr);
  ZR_SaveOptions options{};
  options.kind = 3;
  options.blocks[2][0] = 3;
  const uint8_t flags[3] = {1, 1, 0};
  std::memcpy(&options.blocks[2][1], flags, sizeof flags);
  // A refused save leaves an older "tmpCL.gsm" (perhaps of another terrain) in place: nothing may be
  // made from it.
  const bool savedModel = ZR_SaveAs(kModuleFileType, path.GetText(), options) == NoError;
  if (HostEnvironmentRequest(HostOps::FourCC("CP3D"), &saved, nullptr) != NoError)
    return GiveUp();
  HostAutomationRequest(HostOps::FourCC("SA3D"), nullptr, nullptr);
  if (ZR_ShowFloorPlanWindow() != NoError)
    return false;
  ZR_DeselectAll();
  if (!savedModel)
    return false;
  return SetTempPart2DScript() && RewriteTempPart3DScript(name) && ZR_ResaveLibPart(kTempPart, 0);
}

bool BaseCls::SetTempPart2DScript() {
  const int32_t index = ZR_FindLibPart(kTempPart, kObjectType);
  if (index < 0)
    return false;
  return UpdateSection(index, "2DSC", "PROJECT2 3, 270, 2\r\n");
}

bool BaseCls::RewriteTempPart3DScript(const ZR_String& name) {
  DGUnitData unit{};
  DGGetUnit(&unit);
  unit.numberDecimals = 6;
  const int32_t index = ZR_FindLibPart(kTempPart, kObjectType);
  if (index < 0)
    return false;
  ZR_LibPartSection section;
  if (!ZR_FindLibPartSection(index, "3DSC", section, nullptr))
    return false;
  ZR_List<ZR_String> lines;
  ZR_SplitTextLines(section.data, false, lines, ZR_String(""), false, false);

  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    const int32_t at = lines[i].Find(kTempPart, 0);
    if (at < 0)
      continue;
    lines[i] = lines[i].Mid(0, at) + name + ".gsm" + lines[i].Tail(at + static_cast<int32_t>(std::strlen(kTempPart)));
    break;
  }
  for (int32_t i = lines.GetCount() - 1; i >= 0; --i)
    if (lines[i].FindNoCase("ADDZ", 0) >= 0)
      lines.Delete(i);
  const double width = std::fabs(box[3] - box[0]);
  const double depth = std::fabs(box[4] - box[1]);
  // "MULX" is found in any case, the other keywords as written.
  const std::tuple<const char*, bool, std::string> rewrites[] = {
      {"MULX", true, "MULX A/" + ScriptNumber(unit, width)},
      {"MULY", false, "MULY B/" + ScriptNumber(unit, depth)},
      {"ADDX", false, "ADDX " + ScriptNumber(unit, -box[0])},
      {"ADDY", false, "ADDY " + ScriptNumber(unit, -box[1])},
      {"BINARY", false, "BINARY 0,1"},
  };
  for (const auto& [keyword, anyCase, line] : rewrites)
    for (int32_t i = 0; i < lines.GetCount(); ++i)
      if ((anyCase ? lines[i].FindNoCase(keyword, 0) : lines[i].Find(keyword, 0)) >= 0) {
        lines[i] = ZR_String(line.c_str());
        break;
      }

  std::string script;
  for (int32_t i = 0; i < lines.GetCount(); ++i)
    script += std::string(lines[i].GetText()) + "\r\n";
  return UpdateSection(index, "3DSC", script);
}

bool BaseCls::CreatePartFromTemp(const ZR_String& name) {
  const int32_t index = ZR_FindLibPart(kTempPart, kObjectType);
  if (index < 0)
    return false;
  ZR_Location folder;
  ZR_GetLibPartLocation(index, folder);
  folder.CutLastComponent();
  const double a = std::fabs(box[3] - box[0]);
  const double b = std::fabs(box[4] - box[1]);
  ZR_List<ZR_LibPartSection> sections;
  if (!ZR_GetLibPartSections(index, sections))
    return false;
  return ZR_CreateLibPartFrom(index, folder, sections, false, false, name.GetText(), nullptr, false, nullptr, &a, &b,
                              true, nullptr, nullptr);
}
