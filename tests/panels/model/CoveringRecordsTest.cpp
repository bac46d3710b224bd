// The covering settings records: numbered access, change masks, defaults and the parameter names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panels/model/CoveringContext.h"
#include "panels/model/CoveringParamNames.h"
#include "panels/model/CoveringRecords.h"

namespace {

// A field is named by its section and code, and the 16-bit and double accessors each know just the
// pairs of their own type. A wrong pair is no error: reading gives 0 and writing changes nothing,
// so callers can walk through all codes with both accessors.
TEST(CoveringRecords, PairsThatNameNoFieldReadZeroAndIgnoreWrites) {
  TData data;
  data.SetDefaults(CoveringFloor);
  const TData before = data;
  EXPECT_EQ(data.GetShort(1, 5), 0);
  EXPECT_EQ(data.GetDouble(3, 1), 0.0);  // a material, not a double
  data.SetShort(5, 10, 99);              // a lamp angle is a double
  data.SetShort(-1, 0, 99);
  data.SetDouble(0, 7, 9.0);             // the double-panel flag is 16-bit
  data.SetDouble(6, 1, 9.0);
  // Compared bit by bit, so even a write of a few bytes into the double would be noticed.
  EXPECT_EQ(std::memcmp(&data.accessory.lampAngle1, &before.accessory.lampAngle1, sizeof(double)), 0);
  EXPECT_EQ(data.doublePanels, before.doublePanels);
  EXPECT_EQ(data.GetName(0).GetText(), std::string(""));
}

// Each case writes through one accessor, reads the value back, and checks that the other accessor
// answers 0 for the same pair.
TEST(CoveringRecords, NumberedFieldsReachTheirMembers) {
  struct Case {
    int32_t section, code;
    bool isShort;
  };
  const Case cases[] = {{0, 0, true},  {0, 7, true},  {1, 2, true},  {1, 4, true},  {2, 2, true},
                        {2, 4, true},  {2, 24, true}, {3, 3, true},  {4, 1, true},  {5, 21, true},
                        {0, 1, false}, {0, 6, false}, {1, 1, false}, {2, 1, false}, {5, 6, false},
                        {5, 10, false}, {5, 18, false}};
  for (const Case& c : cases) {
    // A new record for each case, so a value left by an earlier case cannot make a later one pass.
    TData data;
    if (c.isShort) {
      data.SetShort(c.section, c.code, 42);
      EXPECT_EQ(data.GetShort(c.section, c.code), 42) << c.section << "," << c.code;
      EXPECT_EQ(data.GetDouble(c.section, c.code), 0.0) << c.section << "," << c.code;
    } else {
      data.SetDouble(c.section, c.code, 4.5);
      EXPECT_EQ(data.GetDouble(c.section, c.code), 4.5) << c.section << "," << c.code;
      EXPECT_EQ(data.GetShort(c.section, c.code), 0) << c.section << "," << c.code;
    }
  }
  TData data;
  // Module materials start at code 4, so code 24 is materials[24 - 4], the last of the 21.
  data.SetShort(2, 24, 7);
  EXPECT_EQ(data.module.materials[20], 7);
  data.SetDouble(5, 17, 0.5);
  EXPECT_EQ(data.accessory.blue, 0.5);
}

TEST(CoveringRecords, MaskOnlyGeneralAndOutOfRangeFlags) {
  TDataMask mask;
  EXPECT_FALSE(mask.AnySet());
  // An empty mask does not count as general only: at least one general flag must be set and no
  // flag of another section.
  EXPECT_FALSE(mask.OnlyGeneral());
  mask.Set(0, 3);
  EXPECT_TRUE(mask.OnlyGeneral());
  mask.Set(1, 2);
  EXPECT_FALSE(mask.OnlyGeneral());
  mask.Clear(1, 2);
  EXPECT_TRUE(mask.OnlyGeneral());
  // Flags past the end of a section are ignored without an error. Code 8 is one past the general
  // section and 22 one past the accessory section, and both read back as not set.
  mask.Set(0, 8);   // the general section has codes 0..7
  mask.Set(5, 22);  // the accessory section 0..21
  EXPECT_FALSE(mask.Get(0, 8));
  EXPECT_FALSE(mask.Get(5, 22));
  mask.Set(5, 21);
  EXPECT_TRUE(mask.Get(5, 21));
  EXPECT_FALSE(mask.OnlyGeneral());

  StructureMask structure;
  structure.Set(0, 7);  // section 0 has codes 0..6
  structure.Set(3, 0);
  // Neither call left a flag: code 7 is past section 0, and section 3 does not exist beside 0, 1
  // and 2.
  EXPECT_FALSE(structure.AnySet());
  structure.Set(2, 3);
  EXPECT_TRUE(structure.Get(2, 3));
  // Sections 1 and 2 have the same codes but separate flags, so setting one must not show in the
  // other.
  EXPECT_FALSE(structure.Get(1, 3));
}

// Target and source start as different kinds, so their defaults differ and a field copied without
// its flag would be seen.
TEST(CoveringRecords, MaskedAssignmentTakesOnlyFlaggedPanelModuleAndAccessoryFields) {
  TData target, source;
  target.SetDefaults(CoveringFloor);
  source.SetDefaults(CoveringCeiling);
  source.panel.material = 12;
  source.module.materials[3] = 5;
  source.accessory.angle = 1.5;
  source.thickness = 9.0;
  TDataMask mask;
  mask.Set(1, 2);
  // Code 7 reaches materials[7 - 4], which is materials[3], the element given the value 5 above.
  mask.Set(2, 7);   // module material 4
  mask.Set(5, 0);   // accessory name
  mask.Set(0, 1);   // general fields are not the masked assignment's
  AssignMasked(target, source, mask);
  EXPECT_EQ(target.panel.material, 12);
  EXPECT_EQ(target.module.materials[3], 5);
  EXPECT_EQ(std::string(target.accessory.name.GetText()), "000_C");
  EXPECT_EQ(std::string(target.panel.name.GetText()), "F_Panel 01");
  // The accessory's name was flagged and its angle was not, so the 1.5 stays behind: flags work
  // field by field, not for a whole section.
  EXPECT_EQ(target.accessory.angle, 0.0);
  // The flag for general code 1 is set, yet the floor's 0.25 remains. A caller that wants the
  // general fields must copy them separately.
  EXPECT_EQ(target.thickness, 0.25);
}

TEST(CoveringRecords, SectionsDifferByNameOrAnyNumber) {
  const StructureSection a{"F_Beam 01", 77, 78, 0};
  StructureSection b = a;
  EXPECT_FALSE(SectionsDiffer(a, b));
  b.show = 1;
  EXPECT_TRUE(SectionsDiffer(a, b));
  b = a;
  // Differs from the original in the case of one letter, so names are compared with case.
  b.name = "f_Beam 01";
  EXPECT_TRUE(SectionsDiffer(a, b));
}

TEST(CoveringRecords, TheContextStartsWithTheBuiltInNames) {
  CoveringContext context;
  auto names = [](const TData& d) {
    return std::string(d.panel.name.GetText()) + "|" + d.module.name.GetText() + "|" + d.support.name.GetText() +
           "|" + d.beam.name.GetText() + "|" + d.accessory.name.GetText();
  };
  EXPECT_EQ(names(context.floorDefaults), "F_Panel 01|F_Module 01|F_Column 01|F_Beam 01|000_F");
  EXPECT_EQ(names(context.ceilingDefaults), "C_Panel 01|C_Module 01|C_Steel Wire 01|C_Carrier Profile 01|000_C");
  EXPECT_EQ(context.floorSecondPanel.material, 75);
  EXPECT_EQ(context.commandCode, -1);
  EXPECT_EQ(context.elementMode, -1);
  EXPECT_EQ(context.coveringKind, -1);
  // The box starts inverted, lower bounds at DBL_MAX and upper ones at -DBL_MAX, so that the first
  // point taken in replaces them. Starting at 0 would wrongly keep the origin inside the box.
  EXPECT_EQ(context.box[0], DBL_MAX);
  EXPECT_EQ(context.box[5], -DBL_MAX);
  EXPECT_EQ(context.accessor.params, nullptr);
  EXPECT_EQ(context.floorDefaults.module.materials[2], 72);
  EXPECT_EQ(context.ceilingStructure.support.material2, 40);
  // Another kind keeps the numbers but sets no names.
  TData other;
  // 2 is neither the floor nor the ceiling kind.
  other.SetDefaults(2);
  EXPECT_EQ(other.gap, 0.005);
  EXPECT_EQ(std::string(other.panel.name.GetText()), "");
}

TEST(CoveringRecords, ParameterNamesByIndex) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "ZZYZX"},     {1, "module_mode"}, {48, "show_arrow"}, {49, "in_editing"}, {69, "IDospite"},
      {88, "area_minima"}, {89, "???"},     {-1, "???"}};
  for (const auto& [index, name] : cases)
    EXPECT_STREQ(CoveringParamName(index), name) << index;
  const std::pair<int32_t, const char*> structure[] = {{0, "A"}, {3, "passo"}, {10, "taglia"}, {11, "???"}, {-1, "???"}};
  for (const auto& [index, name] : structure)
    EXPECT_STREQ(StructureParamName(index), name) << index;
}

TEST(CoveringRecords, TransferRecordsCarryTheirFieldsBothWays) {
  TData data;
  data.SetDefaults(CoveringCeiling);
  data.support.material1 = 3;
  data.beam.show = 1;
  PanelSection second;
  second.SetSecondPanelDefaults(CoveringCeiling);
  // From packs the settings into one flat record and To unpacks them. In the material arrays,
  // element 0 is the first material and element 2 the show flag, which is why beam.show is found
  // in beamMaterials[2].
  DefaultsTransfer flat;
  flat.From(data, second);
  EXPECT_EQ(flat.supportMaterials[0], 3);
  EXPECT_EQ(flat.beamMaterials[2], 1);
  TData back;
  PanelSection backSecond;
  flat.To(back, backSecond);
  EXPECT_EQ(back.support.material1, 3);
  EXPECT_EQ(back.beam.show, 1);
  EXPECT_EQ(std::string(backSecond.name.GetText()), "C_Panel 01");
  EXPECT_EQ(back.module.materials, data.module.materials);
  EXPECT_EQ(back.layer, 0);  // not part of the transfer

  StructureSettings structure;
  structure.SetDefaults(CoveringFloor);
  StructureTransfer s;
  s.From(structure);
  StructureSettings restored;
  s.To(restored);
  EXPECT_STREQ(restored.beam.name.GetText(), "F_Beam 01");
  EXPECT_EQ(restored.beam.material2, 45);
  EXPECT_EQ(restored.beam.show, 0);  // the show flags are not carried
  // Code 3 of section 0 is a double and code 4 a 16-bit number, so both kinds of general field are
  // seen to survive the trip.
  EXPECT_EQ(restored.GetDouble(0, 3), 0.4);
  EXPECT_EQ(restored.GetShort(0, 4), 1);
}

}  // namespace

#include "tests/panels/PanelsSession.h"
#include "panels/shell/HostAccess.h"

namespace {

using CoveringEditing = PanelsSession;

TEST_F(CoveringEditing, TheEditingFlagIsWrittenIntoTheCovering) {
  // Two small parts, one with the "in_editing" parameter and one without. They are the library's
  // parts 1 and 2, the indexes given to CreateObject below.
  AddLibrary("parts", {{"Brevanto FLOOR", "{\"name\": \"Brevanto FLOOR\", \"parameters\": ["
                                          "{\"name\": \"in_editing\", \"type\": \"boolean\", \"value\": 0}]}"},
                       {"Plain", "{\"name\": \"Plain\", \"parameters\": []}"}});
  CoveringContext& c = Covering;
  c.elementHead = CreateObject(1, 0);
  ASSERT_EQ(GetElementAndMemoByHead(&c.element, &c.memo, c.elementHead), NoError);
  // The accessor works on the memo's handle, so it can be attached only after the memo is loaded,
  // and must be attached again after each new load.
  c.accessor.Attach(c.memo.params, true, true);
  ASSERT_TRUE(c.SetInEditing(true, true));
  EXPECT_TRUE(HostCore::JournalContains("rebuild 0"));
  // The context's copy is dropped first; the value checked next is read from the host and proves
  // that the flag was stored there.
  c.ReleaseMemo();
  int32_t count = 0;
  HostElementGetCount(APIElem::Object, &count);
  API_Element element{};
  API_ElementMemo memo{};
  // Host elements are numbered from 1, so the count is also the number of the last object.
  ASSERT_EQ(GetElementAndMemo(&element, &memo, APIElem::Object, count), NoError);
  EXPECT_EQ(ZR_ParamAccessor(memo.params, true, true).GetDouble("in_editing"), 1.0);
  HostElementMemoFree(&memo);

  // A covering part without the parameter: nothing is written.
  c.elementHead = CreateObject(2, 0);
  ASSERT_EQ(GetElementAndMemoByHead(&c.element, &c.memo, c.elementHead), NoError);
  c.accessor.Attach(c.memo.params, true, true);
  // The journal keeps its earlier entries, so the test compares the number of changes before and
  // after the call instead of expecting none.
  const std::size_t changes = JournalWith("element changed").size();
  EXPECT_FALSE(c.SetInEditing(true, false));
  EXPECT_EQ(JournalWith("element changed").size(), changes);
  c.ReleaseMemo();
  // ReleaseMemo also detaches the accessor, which would otherwise still point at the freed
  // parameters.
  EXPECT_EQ(c.accessor.params, nullptr);
}

// The vector is subtracted: (3, 4) shifted by (1, 1) becomes (2, 3), and the x of -1 becomes -2.
// The point's code stays as it was, so a closing point remains one. No host session is needed
// here.
TEST(CoveringContextRegions, ShiftingThePerimeterMovesBothCutRegions) {
  CoveringContext context;
  context.cutRegion1.Insert({3, 4, 15}, -1);
  context.cutRegion2.Insert({-1, 2, -1}, -1);
  context.ShiftPerimeterPoints({1, 1});
  EXPECT_EQ(context.cutRegion1[0].x, 2.0);
  EXPECT_EQ(context.cutRegion1[0].y, 3.0);
  EXPECT_EQ(context.cutRegion2[0].x, -2.0);
  EXPECT_EQ(context.cutRegion2[0].code, -1);
}

}  // namespace
