/*
 * Builds the free-form settings at start-up and tracks what a dialog changes in them. Built-in
 * values are laid down first; the host's object defaults and the parts' own parameters then go
 * over them. CopyToolSettings carries the shared record and the record of CurrentTool from the
 * current set to the working set and back. For a change to several objects,
 * SnapshotWorkingSettings has to run before the user edits and ComputeChangeFlags afterwards,
 * because AnySettingChanged only reads the flags left there. The host queries at the end fall back
 * to level 0.0 or an empty font name.
 */
#include "freeform/model/ShapeSettings.h"

#include <cstring>

#include "common/skeleton/ZR_Skeleton.h"
#include "freeform/model/ShapeExchange.h"
#include "freeform/model/ShapeTypes.h"
#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/CHText.h"

ShapeSettingsSet CurrentShapeSettings = {};
ShapeSettingsSet WorkingShapeSettings = {};
ShapeSettingsSet ShapeSettingsSnapshot = {};
ShapeChangeFlagSet ShapeChangeFlags = {};
int16_t CurrentTool = 0;
double StoryLevel = 0.0;

namespace {

constexpr int32_t kFontAttribute = 10;

// Guards the indexing of the per-type arrays: they have 21 entries, and entry 0 stands for no
// tool, so 0 is refused as well as 21.
bool ValidTool(int16_t type) { return type >= 1 && type <= kShapeTypeCount; }

// The comparison ends at the first terminator, so leftover bytes behind a shorter text do not
// count as a change. The size bounds it for a text that fills the whole array.
bool TextsDiffer(const char (&a)[kShapeTextSize], const char (&b)[kShapeTextSize]) {
  return std::strncmp(a, b, kShapeTextSize) != 0;
}

}  // namespace

// --- Start-up --------------------------------------------------------------------------------------------

void InitAllShapeSettings() {
  API_Element defaults{};
  defaults.header.typeID = APIElem::Object;
  const bool haveDefaults = HostElementGetDefaults(&defaults, nullptr) == NoError;
  StoryLevel = 0.0;
  RefreshStoryLevel();
  // Without readable defaults the null pointer makes InitCommonSettings keep its built-in values.
  InitCommonSettings(haveDefaults ? &defaults : nullptr);
  for (int16_t type = 1; type <= kShapeTypeCount; ++type)
    InitShapeDefaults(type, CurrentShapeSettings.types[type]);
}

// The built-in values are set first and only partly overwritten: material, opacity, pen3D and
// input3D are not taken from the default object.
void InitCommonSettings(const API_Element* defaults) {
  ShapeCommonSettings& common = CurrentShapeSettings.common;
  common.materialName[0] = 0;
  common.level = 0.0;
  common.layer = 1;
  common.lineType = 1;
  common.cutFillPen0 = 1;
  common.input3D = false;
  common.material = 0;
  common.pen = 99;
  common.opaque = false;
  common.opaqueColor = 92;
  common.cutFill = 23;
  common.cutFillPen1 = 2;
  common.cutFillPen2 = 91;
  common.pen3D = 7;
  if (defaults != nullptr) {
    const API_ObjectType& object = defaults->object;
    common.level = object.level;
    common.layer = defaults->header.layer;
    common.lineType = object.ltypeInd;
    common.pen = object.pen;
    common.cutFill = object.sectFill;
    common.cutFillPen0 = object.sectPen0;
    common.cutFillPen1 = object.sectPen1;
    common.cutFillPen2 = object.sectPen2;
  }
  // The working and snapshot copies stay zero until CopyToolSettings(false) and
  // SnapshotWorkingSettings fill them.
  std::memset(&WorkingShapeSettings.common, 0, sizeof(ShapeCommonSettings));
  std::memset(&ShapeSettingsSnapshot.common, 0, sizeof(ShapeCommonSettings));
  std::memset(ShapeChangeFlags.common, 0, sizeof(ShapeChangeFlags.common));
}

void SetBuiltInShapeDefaults(int16_t type, ShapeSettings& r) {
  // Fields not assigned below rely on this clearing, among them the FromInput flags, modelType (0,
  // solid) and the slice limits. The record must therefore stay plain data that can be set
  // bytewise.
  std::memset(&r, 0, sizeof(r));
  r.arcResolution = 24;
  r.thickness = 0.01;
  CHTruncate("Quorvale", r.text, kShapeTextSize);
  CHTruncate("Arial", r.fontName, kShapeTextSize);
  r.height = type == kShapePolyline3D ? 0.0 : 1.0;
  r.radiusA = r.radiusB = r.radiusZ = 0.7;
  r.radius = (type == kShapeText3D || type == kShapeBend) ? 3.0 : 0.0;
  // The spiral's 1.0 is a length kept in the angle field, not one degree.
  r.angle = type == kShapeTwister ? 45.0 : type == kShapeRevolve ? 270.0 : type == kShapeSpiral ? 1.0 : 0.0;
  r.radius2 = 1.0;
  r.turnAngle = 180.0;
  r.angle2 = type == kShapeSweep ? 90.0 : 0.0;
  r.scale = type == kShapeSweep ? 3.0 : 0.5;
  r.offsetY = type == kShapeText3D ? 0.15 : 0.0;
  r.sectionResolution = 24;
  const double sizes[kSectionSizeCount] = {0.1, 0.3, 0.2, 0.2, 0.3, 0.2, 0.3, 0.2, 0.3, 0.05};
  std::memcpy(r.sectionSizes, sizes, sizeof(sizes));
  r.sectionSign = 1;
  r.ellipsoid = true;
  r.cutType = 2;
  // Every face flag starts on except index 9, whose change flag is 57 + 9 = 66.
  for (int32_t i = 0; i < kFaceFlagCount; ++i)
    r.faceFlags[i] = i != 9;
  // 15 sets the four lowest bits of each mask; ResetEdgeMasks restores the same value.
  for (int32_t& mask : r.edgeMasks)
    mask = 15;
  r.spiralFlag1 = r.spiralFlag2 = true;
  r.sweepStraighten = true;
  r.manualHeads = true;
  r.resolution = type == kShapeCutHole ? 36 : 0;
  struct Sizes {
    int16_t divisions;
    double length;
  };
  // Indexed by type; 0 and 0 for the types without these fields.
  static const Sizes kTypeSizes[kShapeTypeCount + 1] = {
      {0, 0}, {8, 0.2}, {36, 0.2}, {4, 1.0}, {36, 1.0}, {24, 0}, {0, 0.3}, {0, 0}, {6, 0}, {8, 0}, {36, 0},
      {0, 0}, {0, 0},   {0, 0},    {0, 0},   {0, 0},    {0, 0},  {0, 0},   {0, 0}, {8, 0.2}, {0, 0}};
  // The table has an entry for type 0, so 0 is accepted here, unlike in ValidTool. For example,
  // type 3 gets 4 divisions and length 1.0, and type 19 gets 8 and 0.2. A type outside the table
  // keeps the zeros from the clearing above.
  if (type >= 0 && type <= kShapeTypeCount) {
    r.divisions = kTypeSizes[type].divisions;
    r.length = kTypeSizes[type].length;
  }
}

// Lays the part's parameters over the built-in values, so a part that cannot be found or read
// leaves the built-in ones standing. ExchangeShapeParams is given the type rather than the record,
// and the 3D text font goes straight to the current set; InitAllShapeSettings passes the matching
// current record.
void InitShapeDefaults(int16_t type, ShapeSettings& record) {
  SetBuiltInShapeDefaults(type, record);
  int32_t index = -1;
  if (LoadShapePart(index, type)) {
    GSHandle params = nullptr;
    if (HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params) == NoError) {
      ExchangeShapeParams(type, params, false, false, true, false);
      // The parameter handle belongs to this method once the host has delivered it, and is
      // released after the exchange has read it.
      HostLibPartParamsFree(&params);
    }
  }
  // Runs after the part's parameters so that the text tool's font replaces theirs. If the host
  // cannot give the text defaults, the name ends up empty.
  if (type == kShapeText3D)
    TextToolFontName(CurrentShapeSettings.types[type].fontName);
  if (ValidTool(type)) {
    std::memset(&WorkingShapeSettings.types[type], 0, sizeof(ShapeSettings));
    std::memset(&ShapeSettingsSnapshot.types[type], 0, sizeof(ShapeSettings));
    std::memset(ShapeChangeFlags.types[type], 0, sizeof(ShapeChangeFlags.types[type]));
  }
}

// --- Copies and change tracking --------------------------------------------------------------------------

void CopyToolSettings(bool commit) {
  // The direction is settled once by the two references. With no valid CurrentTool only the shared
  // record is copied.
  ShapeSettingsSet& from = commit ? WorkingShapeSettings : CurrentShapeSettings;
  ShapeSettingsSet& to = commit ? CurrentShapeSettings : WorkingShapeSettings;
  to.common = from.common;
  if (ValidTool(CurrentTool))
    to.types[CurrentTool] = from.types[CurrentTool];
}

void SnapshotWorkingSettings() {
  // The layer is made 1 before the shared record is copied, so both sides start equal. If the user
  // then picks layer 3, ComputeChangeFlags finds 3 against 1 and sets flag 4.
  WorkingShapeSettings.common.layer = 1;
  ShapeSettingsSnapshot.common = WorkingShapeSettings.common;
  if (!ValidTool(CurrentTool))
    return;
  ShapeSettings& working = WorkingShapeSettings.types[CurrentTool];
  ShapeSettings& snapshot = ShapeSettingsSnapshot.types[CurrentTool];
  // The dialog for several objects opens on neutral values, so that only what the user sets counts.
  working.modelType = kModelSurface;
  working.lengthFromInput = working.heightFromInput = working.radiusBFromInput = false;
  working.radiusAFromInput = working.radiusZFromInput = working.radiusFromInput = false;
  working.angleFromInput = working.radius2FromInput = working.turnAngleFromInput = false;
  working.sliceFromInput = false;
  working.offsetX = working.offsetY = working.radiusUp = working.radiusDown = 0.0;
  working.flagUp = working.flagDown = working.resUp = working.resDown = working.withHoles = false;
  // The snapshot keeps its own input point and section sign.
  double inputPoint[3];
  std::memcpy(inputPoint, snapshot.inputPoint, sizeof(inputPoint));
  const bool inputPointFromInput = snapshot.inputPointFromInput;
  const int16_t sectionSign = snapshot.sectionSign;
  // The assignment overwrites the whole record, which is why the three values were saved before it
  // and are put back after it.
  snapshot = working;
  std::memcpy(snapshot.inputPoint, inputPoint, sizeof(inputPoint));
  snapshot.inputPointFromInput = inputPointFromInput;
  snapshot.sectionSign = sectionSign;
  // These two have no change flag. They are cleared in the snapshot only; the working record keeps
  // its values.
  snapshot.heightToAllVertices = false;
  snapshot.polylineOption = false;
}

// Compares the working set with the snapshot field by field and overwrites each flag, so nothing
// accumulates between calls. Numbers are compared exactly, without a tolerance.
void ComputeChangeFlags() {
  const ShapeCommonSettings& w = WorkingShapeSettings.common;
  const ShapeCommonSettings& s = ShapeSettingsSnapshot.common;
  bool* c = ShapeChangeFlags.common;
  c[0] = w.level != s.level;  // a NaN on either side differs
  c[1] = w.input3D != s.input3D;
  c[2] = w.material != s.material;
  c[3] = TextsDiffer(w.materialName, s.materialName);
  c[4] = w.layer != s.layer;
  c[5] = w.lineType != s.lineType;
  c[6] = w.pen != s.pen;
  c[7] = w.opaque != s.opaque;
  c[8] = w.opaqueColor != s.opaqueColor;
  c[9] = w.cutFill != s.cutFill;
  c[10] = w.cutFillPen0 != s.cutFillPen0;
  c[11] = w.cutFillPen1 != s.cutFillPen1;
  c[12] = w.cutFillPen2 != s.cutFillPen2;
  c[13] = w.pen3D != s.pen3D;
  // Without a valid tool the per-type flags keep whatever an earlier call left in them.
  if (!ValidTool(CurrentTool))
    return;
  const ShapeSettings& a = WorkingShapeSettings.types[CurrentTool];
  const ShapeSettings& b = ShapeSettingsSnapshot.types[CurrentTool];
  bool* f = ShapeChangeFlags.types[CurrentTool];
  // The flag numbers are those noted beside the fields of ShapeSettings. A new field needs its
  // number in both places and, past 79, a larger kToolFlagCount.
  f[0] = a.modelType != b.modelType;
  f[1] = a.divisions != b.divisions;
  f[2] = a.resolution != b.resolution;
  f[3] = a.arcResolution != b.arcResolution;
  f[4] = a.thickness != b.thickness;
  f[5] = TextsDiffer(a.text, b.text);
  f[6] = TextsDiffer(a.fontName, b.fontName);
  f[7] = a.bold != b.bold;
  f[8] = a.italic != b.italic;
  f[9] = a.length != b.length;
  f[10] = a.lengthFromInput != b.lengthFromInput;
  f[11] = a.height != b.height;
  f[12] = a.heightFromInput != b.heightFromInput;
  f[13] = a.heightFlag != b.heightFlag;
  f[14] = a.textLayout != b.textLayout;
  f[15] = a.radiusB != b.radiusB;
  f[16] = a.radiusBFromInput != b.radiusBFromInput;
  f[17] = a.radiusA != b.radiusA;
  f[18] = a.radiusAFromInput != b.radiusAFromInput;
  f[19] = a.radiusZ != b.radiusZ;
  f[20] = a.radiusZFromInput != b.radiusZFromInput;
  f[21] = a.radius != b.radius;
  f[22] = a.radiusFromInput != b.radiusFromInput;
  f[23] = a.angle != b.angle;
  f[24] = a.angleFromInput != b.angleFromInput;
  f[25] = a.radius2 != b.radius2;
  f[26] = a.radius2FromInput != b.radius2FromInput;
  f[27] = a.turnAngle != b.turnAngle;
  f[28] = a.turnAngleFromInput != b.turnAngleFromInput;
  f[29] = a.angle2 != b.angle2;
  f[30] = a.scale != b.scale;
  f[31] = a.offsetX != b.offsetX;
  f[32] = a.offsetY != b.offsetY;
  f[33] = a.sectionResolution != b.sectionResolution;
  // The ten sizes take flags 34 to 43, so size index 2 reports in flag 36.
  for (int32_t i = 0; i < kSectionSizeCount; ++i)
    f[34 + i] = a.sectionSizes[i] != b.sectionSizes[i];
  // Not a comparison: the tube page's mirror button leaves the working sign at -1.
  f[44] = CurrentTool == 13 && a.sectionSign == -1;
  f[45] = a.flagUp != b.flagUp;
  f[46] = a.flagDown != b.flagDown;
  f[47] = a.resUp != b.resUp;
  f[48] = a.resDown != b.resDown;
  f[49] = a.radiusUp != b.radiusUp;
  f[50] = a.radiusDown != b.radiusDown;
  f[51] = a.withHoles != b.withHoles;
  f[52] = a.sliceStart != b.sliceStart;
  f[53] = a.sliceEnd != b.sliceEnd;
  f[54] = a.sliceFromInput != b.sliceFromInput;
  f[55] = a.ellipsoid != b.ellipsoid;
  f[56] = a.cutType != b.cutType;
  // The twelve face flags take 57 to 68, which makes 69 the next free number.
  for (int32_t i = 0; i < kFaceFlagCount; ++i)
    f[57 + i] = a.faceFlags[i] != b.faceFlags[i];
  // All hundred masks share one flag: a difference in a single mask marks the whole array as
  // changed.
  f[69] = std::memcmp(a.edgeMasks, b.edgeMasks, sizeof(a.edgeMasks)) != 0;
  f[70] = a.spiralFlag1 != b.spiralFlag1;
  f[71] = a.spiralFlag2 != b.spiralFlag2;
  f[72] = a.sweepNet != b.sweepNet;
  f[73] = a.sweepStraighten != b.sweepStraighten;
  f[74] = a.manualHeads != b.manualHeads;
  f[75] = a.showHeads != b.showHeads;
  f[76] = a.spiralSection != b.spiralSection;
  f[77] = a.holeType != b.holeType;
  f[78] = a.sweepSection != b.sweepSection;
  f[79] = a.cutPlaneMode != b.cutPlaneMode;  // kept, though nothing reads it
}

// Reads the flags as they stand, so ComputeChangeFlags must have run for the same CurrentTool.
bool AnySettingChanged() {
  for (bool flag : ShapeChangeFlags.common)
    if (flag)
      return true;
  if (!ValidTool(CurrentTool))
    return false;
  // The limit is 79, not kToolFlagCount: a change of cutPlaneMode alone, flag 79, does not count.
  for (int32_t i = 0; i < 79; ++i)
    if (ShapeChangeFlags.types[CurrentTool][i])
      return true;
  return false;
}

// Works on the current records of both types, whatever tool is running. A working copy already
// taken keeps its masks until CopyToolSettings(false) runs again.
void ResetEdgeMasks() {
  for (int16_t type : {kShapeExtrusion, kShapeBend})
    for (int32_t& mask : CurrentShapeSettings.types[type].edgeMasks)
      mask = 15;
}

// --- Host queries ----------------------------------------------------------------------------------------

namespace {

// The level of the story with that index, or of the current story when index is null; false when the
// host cannot give the stories or has no such story.
bool FindStoryLevel(const int16_t* index, double& level) {
  API_StoryInfo info{};
  if (HostEnvironmentRequest(HostOps::FourCC("GSTO"), &info, nullptr) != NoError)
    return false;
  GSHandle data = reinterpret_cast<GSHandle>(info.data);
  // A story is identified by its index value, which is matched against each record and not used as
  // an array position.
  const int16_t wanted = index != nullptr ? *index : info.actStory;
  bool found = false;
  if (data != nullptr) {
    // The number of stories comes from the size of the handle: a block of three records gives n =
    // 3, and a partial record at the end would be dropped by the division.
    const int32_t n = static_cast<int32_t>(BMGetHandleSize(data) / static_cast<GSSize>(sizeof(API_StoryType)));
    const API_StoryType* stories = reinterpret_cast<const API_StoryType*>(*data);
    for (int32_t i = 0; i < n && !found; ++i)
      if (stories[i].index == wanted) {
        // The level is copied out because the records go away with the handle below.
        level = stories[i].level;
        found = true;
      }
  }
  // The story data is released here whether or not the story was found; the early return above
  // comes before there is a handle to release.
  BMKillHandle(&data);
  return found;
}

}  // namespace

// A failed query sets the level to 0.0 and does not keep the previous story's level.
void RefreshStoryLevel() {
  double level = 0.0;
  StoryLevel = FindStoryLevel(nullptr, level) ? level : 0.0;
}

// Uses the story the element belongs to, which may differ from the current one held in StoryLevel.
double StoryLevelOfElement(const API_Element& element) {
  double level = 0.0;
  return FindStoryLevel(&element.header.story, level) ? level : 0.0;
}

void TextToolFontName(char (&out)[kShapeTextSize]) {
  // Emptied before the host is asked, so the early return leaves a valid empty text.
  out[0] = 0;
  API_Element text{};
  text.header.typeID = APIElem::Text;
  if (HostElementGetDefaults(&text, nullptr) != NoError)
    return;
  // The text defaults hold the font as an attribute number, which is turned into a name and cut to
  // fit the buffer.
  ZR_String name = ZR_GetAttributeName(text.text.font, kFontAttribute);
  CHTruncate(name.GetText(), out, kShapeTextSize);
}
