// The object types and their parts, the start-up of the settings from the host's defaults and the parts'
// own defaults, the copies and the change tracking around a dialog that modifies several objects.
#include <cmath>
#include <limits>
#include <regex>

#include "common/skeleton/ZR_Skeleton.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

// Works on raw bytes, padding included, so a record passes only when its whole memory is clear. A
// double of -0.0 fails because its sign bit is set; a size of 0 passes.
bool AllZero(const void* data, std::size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] != 0)
      return false;
  return true;
}

class ShapeSettingsTest : public FreeFormSession {};

TEST_F(ShapeSettingsTest, PartNamesAndClassification) {
  EXPECT_STREQ(GetShapePartName(0), "");
  EXPECT_STREQ(GetShapePartName(21), "");
  EXPECT_STREQ(GetShapePartName(-1), "");
  EXPECT_STREQ(GetShapePartName(18), "VN_3D_POLYLINE");
  EXPECT_EQ(GetShapePartIndex(1), 0);  // not loaded: 0, not -1

  // The lookup above has to come before this call: once the library is added, every type resolves
  // to an index above 0.
  AddShapeLibrary();
  for (int16_t type = 1; type <= kShapeTypeCount; ++type)
    EXPECT_GT(GetShapePartIndex(type), 0) << GetShapePartName(type);

  // Type and library index are enough to classify an element, so nothing is placed here. The 3D
  // polyline has a shape type yet is not counted as a shape part, which is why the two questions
  // have separate functions.
  API_Element polyline{};
  polyline.header.typeID = APIElem::Object;
  polyline.object.libInd = GetShapePartIndex(kShapePolyline3D);
  EXPECT_FALSE(IsShapePart(polyline.object.libInd));
  EXPECT_EQ(GetShapeType(polyline), kShapePolyline3D);
  API_Element hole = polyline;
  hole.object.libInd = GetShapePartIndex(kShapeCutHole);
  EXPECT_TRUE(IsShapePart(hole.object.libInd));
  EXPECT_EQ(GetShapeType(hole), kShapeCutHole);
}

// Every shipped part carries its row's parameters in their kinds, the edit parameters, and for the
// solids and surfaces the hole and cut-plane arrays with every row free.
TEST_F(ShapeSettingsTest, ShippedPartsCarryTheirParameters) {
  AddShapeLibrary();
  for (int16_t type = 1; type <= kShapeTypeCount; ++type) {
    ZR_ParamAccessor params = Defaults(type);
    for (const char* name : {"angoletto", "rotazione", "in_editing", "assi", "penna3D"})
      EXPECT_GE(params.Find(name), 0) << GetShapePartName(type) << " " << name;
    int32_t dim1 = 0, dim2 = 0;
    if (type <= 17) {
      EXPECT_EQ(params.GetDimensions("hole_type", &dim1, &dim2), 20);
      // Only the product is checked, so 20 by 1 and 1 by 20 both pass. The perimeter array must be
      // exactly 50 by 80, the 4000 cells the call returns.
      EXPECT_EQ(dim1 * dim2, 20);
      EXPECT_EQ(params.GetDimensions("hole_perimetro", &dim1, &dim2), 4000);
      EXPECT_EQ(dim1, 50);
      EXPECT_EQ(dim2, 80);
      // A free row is marked by -1, so a cell left at 0 would fail here. All ten cut-plane rows
      // are checked, but of the hole types only the last, row 19.
      for (int32_t row = 0; row < 10; ++row)
        EXPECT_EQ(Cell(params, "cutplane_direction", row), -1);
      EXPECT_EQ(Cell(params, "hole_type", 19), -1);
    } else {
      EXPECT_LT(params.Find("cutplane_direction"), 0) << GetShapePartName(type);
    }
  }
  ZR_ParamAccessor hole = Defaults(kShapeCutHole);
  int32_t dim1 = 0, dim2 = 0;
  hole.GetDimensions("perimetro_base", &dim1, &dim2);
  EXPECT_EQ(dim1, 49);
  EXPECT_EQ(dim2, 4);
  ZR_ParamAccessor revolve = Defaults(kShapeRevolve);
  revolve.GetDimensions("mask_value", &dim1, &dim2);
  EXPECT_EQ(dim1 * dim2, 6);
  ZR_ParamAccessor tube = Defaults(kShapeTube);
  tube.GetDimensions("heads_coords", &dim1, &dim2);
  EXPECT_EQ(dim1 * dim2, 6);
  // Names case for case: the readers take "zzyzx" as written.
  ZR_ParamAccessor prism = Defaults(kShapePrism);
  EXPECT_GE(prism.Find("zzyzx"), 0);
  EXPECT_LT(prism.Find("ZZYZX"), 0);
}

// The shipped defaults read back into the records give exactly the built-in defaults.
TEST_F(ShapeSettingsTest, ShippedDefaultsEqualTheBuiltInOnes) {
  // The library has to be there before the start-up. Otherwise the missing parts would keep their
  // built-in values and the comparison would hold without a parameter being read.
  AddShapeLibrary();
  InitAllShapeSettings();
  for (int16_t type = 1; type <= kShapeTypeCount; ++type) {
    ShapeSettings builtIn;
    SetBuiltInShapeDefaults(type, builtIn);
    ShapeSettings loaded = CurrentShapeSettings.types[type];
    if (type == kShapeText3D)
      std::memcpy(loaded.fontName, builtIn.fontName, sizeof(loaded.fontName));  // the host's font, below
    // The byte comparison below only says that something differs; comparing the masks one by one
    // first shows which value is wrong.
    for (int32_t i = 0; i < kEdgeMaskCount; ++i)
      EXPECT_EQ(loaded.edgeMasks[i], builtIn.edgeMasks[i]) << type;
    EXPECT_EQ(std::memcmp(&loaded, &builtIn, sizeof(loaded)), 0) << GetShapePartName(type);
    // Start-up fills the current set alone. The working set and the snapshot stay zero until a
    // tool's settings are copied and the snapshot is taken.
    EXPECT_TRUE(AllZero(&WorkingShapeSettings.types[type], sizeof(ShapeSettings)));
    EXPECT_TRUE(AllZero(&ShapeSettingsSnapshot.types[type], sizeof(ShapeSettings)));
  }
  EXPECT_TRUE(AllZero(&WorkingShapeSettings.common, sizeof(ShapeCommonSettings)));
  EXPECT_TRUE(AllZero(&ShapeChangeFlags, sizeof(ShapeChangeFlags)));
}

TEST_F(ShapeSettingsTest, StartUpReadsEachPartAndTheHostDefaults) {
  // A fixture library whose defaults differ from the built-in ones.
  auto withValue = [](std::string text, const std::string& name, const std::string& value) {
    // The value is matched up to the next comma, so this suits single values and not arrays. A
    // name that is not found leaves the text unchanged.
    const std::regex pattern("(\\{\"name\": \"" + name + "\", \"type\": \"[a-z]+\", \"value\": )[^,]+");
    // The group is written with two digits because the new value follows it directly: "$1" and "5"
    // would join to "$15", a reference to group 15.
    return std::regex_replace(text, pattern, "$01" + value);
  };
  std::string prism = withValue(PartText("Qvale_PRISM"), "lati", "5");
  prism = withValue(prism, "tipo_oggetto", "\"WIRE\"");
  // The part holds this angle in radians and the settings hold degrees, so half of pi must arrive
  // as 90.
  prism = withValue(prism, "fetta_start", "1.5707963267948966");
  std::string extrusion = withValue(PartText("Qvale_EXTRUSION"), "enne_base", "3");
  // An array needs its own replacement. The first twelve zeros become three rows of x, y, marker
  // and z, and the remaining cells stay 0. If the text were not found, replace would throw and the
  // test would fail.
  const std::string zeros = "\"dim\": [100, 4], \"value\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0";
  extrusion.replace(extrusion.find(zeros), zeros.size(),
                    "\"dim\": [100, 4], \"value\": [1, 2, 0, 0.5, 3, 4, 0, 0.5, 5, 6, 0, 0.5");
  // The text tool's default font made one that is not "Arial".
  API_Element text{};
  text.header.typeID = APIElem::Text;
  ASSERT_EQ(HostElementGetDefaults(&text, nullptr), NoError);
  for (int16_t font = 1; font < 20; ++font) {
    const ZR_String name = ZR_GetAttributeName(font, 10);
    // Arial is passed over because the check at the end requires another name; a font name fixed
    // in the code could then not pass. Entries without a name are skipped too.
    if (name.GetLength() > 0 && std::strcmp(name.GetText(), "Arial") != 0) {
      text.text.font = font;
      break;
    }
  }
  ASSERT_EQ(HostElementChangeDefaults(&text, nullptr, nullptr), NoError);
  AddLibrary("Quorvale.lib", {{"Qvale_PRISM", prism}, {"Qvale_EXTRUSION", extrusion}});
  // The answers are queued before the start-up asks for them, one for each missing part: 20 types
  // less the 2 in the fixture library.
  Script([] {
    std::string s;
    for (int i = 0; i < 18; ++i)
      s += "folder cancel\n";
    return s;
  }());
  InitAllShapeSettings();

  const ShapeSettings& p = CurrentShapeSettings.types[kShapePrism];
  EXPECT_EQ(p.divisions, 5);
  EXPECT_EQ(p.modelType, kModelWire);
  EXPECT_DOUBLE_EQ(p.sliceStart, 90.0);
  // The extrusion's outline arrives in the shared polyline slot 0. Its vertex 2 comes from cells 8
  // to 11, which hold 5, 6, 0 and 0.5.
  EXPECT_EQ(ShapePolylines[0].count, 3);
  EXPECT_EQ(ShapePolylines[0].vertices[2].x, 5);
  EXPECT_EQ(ShapePolylines[0].vertices[2].z, 0.5);
  // The other eighteen parts are missing: one folder request each, each cancelled, built-ins kept.
  EXPECT_EQ(JournalWith("Library Selection").size(), 18u);
  EXPECT_EQ(CurrentShapeSettings.types[kShapeCylinder].divisions, 36);
  EXPECT_EQ(CurrentShapeSettings.types[kShapeRevolve].angle, 270.0);

  // The host's object defaults for the shared record; the text tool's font for the 3D text.
  API_Element defaults{};
  defaults.header.typeID = APIElem::Object;
  ASSERT_EQ(HostElementGetDefaults(&defaults, nullptr), NoError);
  const ShapeCommonSettings& c = CurrentShapeSettings.common;
  EXPECT_EQ(c.pen, defaults.object.pen);
  EXPECT_EQ(c.layer, defaults.header.layer);
  EXPECT_EQ(c.cutFillPen2, defaults.object.sectPen2);
  // These two are compared with constants and not with the host's record; the same 92 and 7 stand
  // when the host refuses its defaults.
  EXPECT_EQ(c.opaqueColor, 92);
  EXPECT_EQ(c.pen3D, 7);
  char font[kShapeTextSize];
  TextToolFontName(font);
  EXPECT_STRNE(font, "Arial");
  EXPECT_STREQ(CurrentShapeSettings.types[kShapeText3D].fontName, font);
}

TEST_F(ShapeSettingsTest, WithoutHostDefaultsTheBuiltInsStand) {
  HostCore::RefuseOperation("HostElementGetDefaults", APIERR_MEMFULL, 100);
  Script([] {
    std::string s;
    for (int i = 0; i < 20; ++i)
      s += "folder cancel\n";
    return s;
  }());
  InitAllShapeSettings();
  EXPECT_EQ(JournalWith("Library Selection").size(), 20u);  // once per missing part, each cancelled
  const ShapeCommonSettings& c = CurrentShapeSettings.common;
  EXPECT_EQ(c.level, 0);
  EXPECT_EQ(c.layer, 1);
  EXPECT_EQ(c.lineType, 1);
  EXPECT_EQ(c.pen, 99);
  EXPECT_EQ(c.cutFill, 23);
  EXPECT_EQ(c.cutFillPen0, 1);
  EXPECT_EQ(c.cutFillPen1, 2);
  EXPECT_EQ(c.cutFillPen2, 91);
  EXPECT_EQ(c.opaqueColor, 92);
  EXPECT_EQ(c.pen3D, 7);
  EXPECT_STREQ(CurrentShapeSettings.types[kShapeText3D].fontName, "");  // no host font: empty, not "Arial"
  EXPECT_EQ(CurrentShapeSettings.types[kShapePrism].divisions, 8);
  EXPECT_EQ(CurrentShapeSettings.types[kShapePolyline3D].height, 0);
  HostCore::ClearRefusals();
}

class ChangeTracking : public FreeFormSession {
protected:
  // Brings the globals to the state of a dialog that has just opened. The order matters: the copy
  // moves only the record of CurrentTool, so the tool is set first, and the snapshot follows the
  // copy so that later edits are measured against the opened values.
  void Open(int16_t tool) {
    AddShapeLibrary();
    InitAllShapeSettings();
    CurrentTool = tool;
    CopyToolSettings(false);
    SnapshotWorkingSettings();
  }
  ShapeSettings& Working() { return WorkingShapeSettings.types[CurrentTool]; }
  bool Flag(int32_t k) { return ShapeChangeFlags.types[CurrentTool][k]; }
};

TEST_F(ChangeTracking, AnUnchangedDialogSetsNoFlag) {
  Open(kShapePrism);
  EXPECT_EQ(Working().modelType, kModelSurface);  // opens on neutral values
  EXPECT_EQ(WorkingShapeSettings.common.layer, 1);
  ComputeChangeFlags();
  EXPECT_FALSE(AnySettingChanged());
  // Choosing exactly the neutral values changes nothing: model SURFACE, layer 1, no offsets, no edge
  // radii, no holes, no measured values.
  ShapeSettings& w = Working();
  w.modelType = kModelSurface;
  w.offsetX = w.offsetY = w.radiusUp = w.radiusDown = 0;
  w.flagUp = w.flagDown = w.resUp = w.resDown = w.withHoles = false;
  w.lengthFromInput = w.heightFromInput = w.radiusFromInput = w.angleFromInput = w.sliceFromInput = false;
  WorkingShapeSettings.common.layer = 1;
  // Fields the comparison leaves out change nothing either.
  w.heightToAllVertices = w.polylineOption = true;
  w.inputPoint[0] = 5;
  ComputeChangeFlags();
  EXPECT_FALSE(AnySettingChanged());
  // One value away from a neutral one is a change.
  w.offsetY = 0.1;
  ComputeChangeFlags();
  EXPECT_TRUE(Flag(32));
  EXPECT_TRUE(AnySettingChanged());
}

TEST_F(ChangeTracking, EachChangeSetsItsFlag) {
  // A flag of -1 means that the change must set nothing. The common field picks the array the
  // number belongs to, since flag 0 is the level among the shared flags and the model among the
  // tool's own. The name changed at character 200 sets no flag because that byte lies behind the
  // terminator of an empty name, so it is compared as a string.
  struct Case {
    const char* name;
    void (*change)(ShapeCommonSettings&, ShapeSettings&);
    bool common;
    int32_t flag;
  } const cases[] = {
      {"NaN level", [](ShapeCommonSettings& c, ShapeSettings&) { c.level = std::numeric_limits<double>::quiet_NaN(); }, true, 0},
      {"material name after its NUL", [](ShapeCommonSettings& c, ShapeSettings&) { c.materialName[200] = 'x'; }, true, -1},
      {"material name", [](ShapeCommonSettings& c, ShapeSettings&) { c.materialName[0] = 'x'; }, true, 3},
      {"3D pen", [](ShapeCommonSettings& c, ShapeSettings&) { c.pen3D = 3; }, true, 13},
      {"model", [](ShapeCommonSettings&, ShapeSettings& s) { s.modelType = kModelSolid; }, false, 0},
      {"one edge mask of 100", [](ShapeCommonSettings&, ShapeSettings& s) { s.edgeMasks[99] = 8; }, false, 69},
      {"face flag 9", [](ShapeCommonSettings&, ShapeSettings& s) { s.faceFlags[9] = !s.faceFlags[9]; }, false, 66},
      {"section size Sp", [](ShapeCommonSettings&, ShapeSettings& s) { s.sectionSizes[9] = 1; }, false, 43},
      {"cut plane mode", [](ShapeCommonSettings&, ShapeSettings& s) { s.cutPlaneMode = 1; }, false, 79},
  };
  for (const Case& c : cases) {
    // Opening again for each case drops the previous change, so the count below sees one change
    // only. Changing mask 99 shows that the comparison reaches the last of the 100 masks, which
    // share flag 69.
    Open(kShapeExtrusion);
    c.change(WorkingShapeSettings.common, Working());
    ComputeChangeFlags();
    int32_t set = 0;
    // Both arrays are summed, so a change that also set a flag in the other group would push the
    // count above 1.
    for (bool f : ShapeChangeFlags.common)
      set += f;
    for (bool f : ShapeChangeFlags.types[CurrentTool])
      set += f;
    if (c.flag < 0) {
      EXPECT_EQ(set, 0) << c.name;
      continue;
    }
    EXPECT_EQ(set, 1) << c.name;
    EXPECT_TRUE(c.common ? ShapeChangeFlags.common[c.flag] : Flag(c.flag)) << c.name;
    // Flag 79 is computed but counts for nothing.
    EXPECT_EQ(AnySettingChanged(), c.flag != 79 || c.common) << c.name;
  }
}

TEST_F(ChangeTracking, AMirroredTubeSetsItsFlagWithoutADifference) {
  Open(kShapeTube);
  Working().sectionSign = -1;
  // With the same sign in the snapshot there is no difference to find; flag 44 comes from the
  // tube's negative sign itself.
  ShapeSettingsSnapshot.types[kShapeTube].sectionSign = -1;
  ComputeChangeFlags();
  EXPECT_TRUE(Flag(44));
  EXPECT_TRUE(AnySettingChanged());
  Open(kShapeSweep);
  // Here only the working record gets the negative sign, and flag 44 still stays clear: the rule
  // is the tube's, not the sweep's.
  Working().sectionSign = -1;
  ComputeChangeFlags();
  EXPECT_FALSE(Flag(44));
}

TEST_F(ChangeTracking, CopiesMoveOnlyTheCurrentTool) {
  AddShapeLibrary();
  InitAllShapeSettings();
  CurrentTool = kShapeCone;
  CopyToolSettings(false);
  EXPECT_EQ(WorkingShapeSettings.types[kShapeCone].divisions, 36);
  EXPECT_EQ(WorkingShapeSettings.types[kShapePrism].divisions, 0);  // untouched: still zero
  WorkingShapeSettings.types[kShapeCone].divisions = 12;
  WorkingShapeSettings.common.pen = 5;
  // With true the copy runs from the working set back to the current one. The shared record
  // travels with the tool's, so the pen arrives as well.
  CopyToolSettings(true);
  EXPECT_EQ(CurrentShapeSettings.types[kShapeCone].divisions, 12);
  EXPECT_EQ(CurrentShapeSettings.common.pen, 5);
  CurrentShapeSettings.types[kShapeExtrusion].edgeMasks[4] = 9;
  CurrentShapeSettings.types[kShapeBend].edgeMasks[99] = 8;
  // This reset is not bound to CurrentTool, which is still the cone: the masks of the extrusion
  // and the bend both return to 15.
  ResetEdgeMasks();
  EXPECT_EQ(CurrentShapeSettings.types[kShapeExtrusion].edgeMasks[4], 15);
  EXPECT_EQ(CurrentShapeSettings.types[kShapeBend].edgeMasks[99], 15);
}

}  // namespace
