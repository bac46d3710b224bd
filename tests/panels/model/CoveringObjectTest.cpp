// The covering object's parameters on the add-on's own library parts: the transfers by number and by
// group, the panel types, the layout written and classified, the defaults loaded from the library.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/glue/HostCalls.h"
#include "panels/model/CoveringParamNames.h"
#include "panels/model/CoveringParams.h"
#include "panels/model/PanelMatrix.h"
#include "panels/shell/HostAccess.h"
#include "host/core/plan/PlanDrawing.h"
#include "tests/panels/OutlineTestSupport.h"
#include "tests/panels/PanelsSession.h"

namespace {

using outline_test::Points;

// Each test gets the add-on's library loaded and the indexes of the floor and ceiling parts.
// Covering is the context the add-on itself works on, not a member made here, so tests that change
// it have to leave it in order.
class CoveringObject : public PanelsSession {
protected:
  void SetUp() override {
    PanelsSession::SetUp();
    // An ASSERT that fails inside the base SetUp leaves only that function. Without this check the
    // set-up would go on without a running session.
    if (HasFatalFailure())
      return;
    AddCoveringLibrary();
    if (HasFatalFailure())
      return;
    floorPart = ZR_FindLibPart("Brevanto FLOOR", ZR_LibPartTypeObject);
    ceilingPart = ZR_FindLibPart("Brevanto CEILING", ZR_LibPartTypeObject);
    ASSERT_GT(floorPart, 0);
    ASSERT_GT(ceilingPart, 0);
  }
  void TearDown() override {
    // Parameter handles and the context's memo are given back while the session is still up; the
    // base TearDown comes last.
    for (GSHandle& handle : handles)
      HostLibPartParamsFree(&handle);
    Covering.ReleaseMemo();
    PanelsSession::TearDown();
  }

  // The part's default parameters, freed with the test.
  ZR_ParamAccessor Defaults(int32_t part) {
    // The handle goes into `handles`, which frees it in TearDown. The accessor returned stays
    // usable through the whole test, and a test must not free its params itself.
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(part, &params, nullptr, nullptr, nullptr));
    handles.push_back(params);
    return ZR_ParamAccessor(params, true, true);
  }

  // The context works on a floor covering of panels whose memo holds the part's default parameters.
  void WorkOnFloorCovering() {
    // The memo gets a duplicate of the parameters. With the same handle in both places,
    // ReleaseMemo and the loop in TearDown would free one block twice.
    ZR_ParamAccessor defaults = Defaults(floorPart);
    // The memo is overwritten, not released, so call this while the context holds no memo.
    Covering.memo = API_ElementMemo{};
    Covering.memo.params = HostCore::DuplicateParameters(defaults.params);
    Covering.elementMode = 0;
    Covering.coveringKind = CoveringFloor;
  }

  int32_t floorPart = 0, ceilingPart = 0;
  std::vector<GSHandle> handles;
};

// Checks that the library and the name table agree. The transfers find their parameters by name,
// so a parameter renamed or missing in a part would otherwise show up as a failed transfer further
// on.
TEST_F(CoveringObject, TheLibraryPartsDeclareTheCoveringParameters) {
  struct Part {
    const char* name;
    int32_t count;
  };
  // The counts cover the whole parameter list of a part, including entries the covering name table
  // does not list.
  for (const Part& part : {Part{"Brevanto FLOOR", 98}, Part{"Brevanto CEILING", 111}, Part{"F_Structure", 11},
                           Part{"C_Structure", 11}, Part{"F_Panel 01", 4}, Part{"C_Carrier Profile 01", 5},
                           Part{"C_Lamp 01", 20}}) {
    int32_t count = 0;
    GSHandle params = nullptr;
    const int32_t index = ZR_FindLibPart(part.name, ZR_LibPartTypeObject);
    ASSERT_GT(index, 0) << part.name;
    ASSERT_TRUE(ZR_GetLibPartParams(index, &params, nullptr, nullptr, &count)) << part.name;
    handles.push_back(params);
    EXPECT_EQ(count, part.count) << part.name;
  }
  ZR_ParamAccessor floor = Defaults(floorPart), ceiling = Defaults(ceilingPart);
  for (int32_t i = 0; i < CoveringParamCount; ++i) {
    // Indexes 44 to 47 are the lamp parameters. The floor part must lack them and the ceiling part
    // must have them; each other index has to be found in both.
    const bool lamp = i >= 44 && i <= 47;
    EXPECT_EQ(floor.Find(CoveringParamName(i)) >= 0, !lamp) << CoveringParamName(i);
    EXPECT_GE(ceiling.Find(CoveringParamName(i)), 0) << CoveringParamName(i);
  }
  int32_t rows = 0, columns = 0;
  // The call returns the number of cells, 7 x 6 = 42. The next line folds both dimensions into one
  // number, 7 * 10 + 6 = 76, so swapped dimensions (67) would fail.
  EXPECT_EQ(floor.GetDimensions("cuts_node", &rows, &columns), 42);
  EXPECT_EQ(rows * 10 + columns, 76);
  EXPECT_EQ(std::string(ceiling.GetString("def_module_name").GetText()), "C_Module 01");
  EXPECT_DOUBLE_EQ(ceiling.GetDouble("gap"), 0.005);
}

TEST_F(CoveringObject, CutRegionsArePaddedToOneLength) {
  ZR_ParamAccessor params = Defaults(floorPart);
  // Seven points against four in the second region, each counted with its closing point of code
  // -1. The unequal lengths are what forces the padding.
  ZR_List<ZR_CoordLong> first = Points({{0, 0, 15}, {5, 0, 15}, {5, 3, 15}, {8, 6, 15}, {8, -3, 15}, {-3, -3, 15},
                                        {0, 0, -1}});
  ZR_List<ZR_CoordLong> second = Points({{0, 0, 15}, {0, 3, 15}, {5, 3, 15}, {0, 0, -1}});
  ASSERT_TRUE(WriteCoveringCuts(params, first, second));
  EXPECT_EQ(Cells(params, "cuts_enne"), (std::vector<double>{7, 4}));
  int32_t rows = 0, columns = 0;
  // One row holds a point of each region: x, y and code of the first in columns 0 to 2, of the
  // second in columns 3 to 5. The longer region sets the number of rows.
  const std::vector<double> node = Cells(params, "cuts_node", &rows, &columns);
  ASSERT_EQ(rows, 7);
  ASSERT_EQ(columns, 6);
  // Row 3 starts at cell 3 * 6 = 18. It pairs the first region's fourth point (8, 6, 15) with the
  // second's closing point (0, 0, -1).
  EXPECT_EQ(std::vector<double>(node.begin() + 18, node.begin() + 24), (std::vector<double>{8, 6, 15, 0, 0, -1}));
  // The second region ends after row 3, so columns 3 to 5 of rows 4 to 6 are padding. In row 4
  // these are cells 27 to 29.
  for (int32_t row = 4; row < 7; ++row)
    EXPECT_EQ(std::vector<double>(node.begin() + row * 6 + 3, node.begin() + row * 6 + 6),
              (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(second.GetCount(), 7);  // the padding stays in the caller's list
}

// Writes two ceiling types into the parameters, looks at the raw cells, then reads them into
// cleared records. In TransferPanelTypes the fourth argument is the element mode and the last the
// direction, 1 to write and 0 to read.
TEST_F(CoveringObject, PanelTypesOfModulesAndPanelsGoAndComeBack) {
  ZR_ParamAccessor params = Defaults(ceilingPart);
  ZR_List<TData> types;
  for (int32_t t = 0; t < 2; ++t) {
    TData type;
    type.SetDefaults(CoveringCeiling);
    type.panelNumber = 5 + t;
    type.module.name = t == 0 ? "C_Module 01" : "C_Module 02";
    type.module.materialCount = 3 + t;
    // The values name their place: type t and material m give 100 * (t + 1) + m, so a swapped row
    // or column cannot go unseen.
    for (int32_t m = 0; m < ModuleMaterialCount; ++m)
      type.module.materials[static_cast<std::size_t>(m)] = static_cast<int16_t>(100 * (t + 1) + m);
    type.accessory.red = 0.25 * (t + 1);
    type.accessory.intensity = static_cast<int16_t>(40 + t);
    types.Insert(type, -1);
  }
  ASSERT_TRUE(TransferPanelTypes(params, types, CoveringCeiling, 1, 1));
  int32_t rows = 0, columns = 0;
  const std::vector<double> materials = Cells(params, "mat_mod", &rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 21);
  // The array is flat with 21 columns, so the second type's last material is cell 21 + 20 = 41 and
  // holds 100 * 2 + 20 = 220.
  EXPECT_EQ(materials[21 + 20], 220);
  EXPECT_EQ(Cells(params, "lamp_integer", &rows, &columns)[6], 41);  // the second type's intensity
  EXPECT_EQ(columns, 6);

  ZR_List<TData> back;
  // The call takes no count, so the list itself says how many types to read. The entries are
  // cleared first, which means that what the checks find must have come from the parameters.
  for (int32_t t = 0; t < 2; ++t) {
    TData type;
    type.Clear();
    back.Insert(type, -1);
  }
  ASSERT_TRUE(TransferPanelTypes(params, back, CoveringCeiling, 1, 0));
  for (int32_t t = 0; t < 2; ++t) {
    EXPECT_STREQ(back[t].module.name.GetText(), types[t].module.name.GetText());
    EXPECT_EQ(back[t].module.materialCount, 3 + t);
    EXPECT_EQ(back[t].module.materials, types[t].module.materials);
    EXPECT_DOUBLE_EQ(back[t].accessory.red, 0.25 * (t + 1));
    // The loop above never set the support name. It comes from SetDefaults for a ceiling and shows
    // that the sections not touched here travel too.
    EXPECT_STREQ(back[t].support.name.GetText(), "C_Steel Wire 01");
  }

  // A floor has no lamp parameters: its types go without them; an empty list changes nothing.
  ZR_ParamAccessor floor = Defaults(floorPart);
  // The same ceiling-made types are written to a floor part. The kind passed in decides whether
  // lamp parameters are needed, not the contents of the records: the same list fails below when it
  // is passed as a ceiling's.
  EXPECT_TRUE(TransferPanelTypes(floor, types, CoveringFloor, 0, 1));
  EXPECT_EQ(floor.Find("lamp_angle"), -1);
  ZR_List<TData> none;
  const std::vector<double> before = Cells(floor, "mat");
  EXPECT_TRUE(TransferPanelTypes(floor, none, CoveringFloor, 0, 1));
  EXPECT_EQ(Cells(floor, "mat"), before);
  // A ceiling's types need the lamp parameters; an unknown element mode fails.
  EXPECT_FALSE(TransferPanelTypes(floor, types, CoveringCeiling, 0, 1));
  EXPECT_FALSE(TransferPanelTypes(params, types, CoveringCeiling, 2, 1));
}

TEST_F(CoveringObject, FixedShapesReadWhatTheyHold) {
  ZR_ParamAccessor params = Defaults(floorPart);
  // Thirty module materials read as the first 21.
  ZR_List<double> thirty;
  // The values run from 1 to 30, one more than their index, so materials[20] must read 21.
  for (int32_t i = 0; i < 30; ++i)
    thirty.Insert(i + 1, -1);
  int32_t dim1 = 30, dim2 = 1;
  ASSERT_TRUE(params.TransferDoubleArray(thirty, dim1, dim2, "def_mat_mod", 1));
  std::array<int16_t, ModuleMaterialCount> materials{};
  ASSERT_TRUE(TransferDefaultModuleMaterials(params, materials, 0));
  EXPECT_EQ(materials[20], 21);

  // The host link travels in user data: 0 is written, the null GUID read.
  API_Guid link{};
  link.word[0] = 7;
  // A number other than 0 is put in first, so that the 0 found afterwards can only come from the
  // transfer.
  params.SetDouble("IDospite", 12);
  EXPECT_TRUE(TransferHostLink(params, link, 1));
  EXPECT_EQ(params.GetDouble("IDospite"), 0.0);
  // The link still holds 7 in its first word, so the null GUID shows that the read overwrote it.
  EXPECT_TRUE(TransferHostLink(params, link, 0));
  EXPECT_TRUE(link.IsNull());

  // The display record swaps items 3 and 5.
  DisplaySettings display;
  // Each value is its code times 10, so an item tells which code it came from: item 3 holds 50,
  // from code 5, and item 5 holds 30, from code 3. The way back swaps them again, and the values
  // come out as they went in.
  for (int32_t code = 0; code < 9; ++code)
    display.SetShort(code, static_cast<int16_t>(code * 10));
  DisplayTransfer record;
  DisplayToTransferRecord(display, record);
  EXPECT_EQ(record.items[3], 50);
  EXPECT_EQ(record.items[5], 30);
  DisplaySettings again;
  TransferRecordToDisplay(record, again);
  EXPECT_EQ(again.values, display.values);

  // A missing parameter fails the group at its place; the values read before it stay.
  TData data;
  PanelSection second;
  EXPECT_TRUE(TransferCoveringDefaults(params, data, second, 0));
  EXPECT_STREQ(data.beam.name.GetText(), "F_Beam 01");
  EXPECT_EQ(data.beam.material2, 11);
  ZR_ParamAccessor structure = Defaults(ZR_FindLibPart("F_Structure", ZR_LibPartTypeObject));
  // The structure part has just 11 parameters of its own and lacks those of a covering, so the
  // group fails on it.
  EXPECT_FALSE(TransferCoveringDefaults(structure, data, second, 0));
}

// The layout is written from the context's fields into its memo and then checked by reading the
// parameters, not the context.
TEST_F(CoveringObject, WriteLayoutLeavesNoHostNumberAndTheLanguage) {
  WorkOnFloorCovering();
  Covering.outline = Points({{0, 0, 15}, {0, 3, 15}, {5, 3, 15}, {5, 0, 15}, {0, 0, -1}});
  Covering.cutRegion1 = Points({{1, 1, 15}, {0, 0, -1}});
  Covering.cutRegion2 = Points({{2, 2, 15}, {0, 0, -1}});
  Covering.originX = 1.5, Covering.originY = -2;
  Covering.angle = 0.5;
  Covering.inset = 0.1;
  // The temporary accessor writes straight into the memo's handle. The 33 stands for a host number
  // already there, which WriteLayout has to replace with 0.
  ZR_ParamAccessor(Covering.memo.params, true, true).SetDouble("IDospite", 33);
  // The language offset is a global. WriteLayout takes it from there into the "language"
  // parameter, and the test sets it to 1 at its end so that the 3 does not reach later tests.
  ZR_LanguageOffset = 3;
  ASSERT_TRUE(Covering.WriteLayout(Covering.floorDefaults, Covering.floorSecondPanel));
  ZR_ParamAccessor written(Covering.memo.params, true, true);
  EXPECT_EQ(written.GetDouble("IDospite"), 0.0);
  EXPECT_EQ(written.GetDouble("language"), 3.0);
  // The count includes the closing point: four corners and the one of code -1 make 5.
  EXPECT_EQ(written.GetDouble("enne"), 5.0);
  EXPECT_EQ(Cells(written, "origine"), (std::vector<double>{1.5, -2}));
  EXPECT_DOUBLE_EQ(written.GetDouble("peri_offset"), 0.1);
  ZR_List<ZR_CoordLong> outline;
  int32_t count = 0;
  ASSERT_TRUE(TransferCoveringOutline(written, count, outline, 0));
  ASSERT_EQ(outline.GetCount(), 5);
  EXPECT_EQ(outline[2].x, 5.0);
  EXPECT_EQ(outline[4].code, -1);
  ZR_LanguageOffset = 1;
}

TEST_F(CoveringObject, DefaultsComeFromTheLibraryAndAMissingPartKeepsTheBuiltIn) {
  // With this part gone, the ceiling structure has nowhere to load from, while the other settings
  // still have their parts.
  HostCore::SetLibraryPartMissing(ZR_FindLibPart("C_Structure", ZR_LibPartTypeObject), true);
  for (StructureSettings* s : {&Covering.floorStructure, &Covering.ceilingStructure})
    s->spacing = 9.0;
  // The 9.0 is a marker. Where the library supplies the value it disappears: the floor gap becomes
  // 0.0 and the ceiling gap 0.005. Where the part is missing it stays, so LoadDefaultSettings
  // leaves such a record as it was and does not set it back first.
  for (TData* d : {&Covering.floorDefaults, &Covering.ceilingDefaults})
    d->gap = 9.0;
  Covering.LoadDefaultSettings();
  EXPECT_DOUBLE_EQ(Covering.floorStructure.spacing, 0.4);
  EXPECT_DOUBLE_EQ(Covering.ceilingStructure.spacing, 9.0);
  EXPECT_DOUBLE_EQ(Covering.floorDefaults.gap, 0.0);
  EXPECT_DOUBLE_EQ(Covering.ceilingDefaults.gap, 0.005);
  EXPECT_DOUBLE_EQ(Covering.floorDefaults.elevation, 0.25);
  EXPECT_STREQ(Covering.ceilingSecondPanel.name.GetText(), "C_Panel 01");
  // The context outlives this test, so the markers and loaded values are replaced with the
  // built-in settings.
  Covering.floorStructure.SetDefaults(CoveringFloor);
  Covering.ceilingStructure.SetDefaults(CoveringCeiling);
  Covering.floorDefaults.SetDefaults(CoveringFloor);
  Covering.ceilingDefaults.SetDefaults(CoveringCeiling);
}

// A floor covering over the fixture outline (0,0)-(5,3) with the hole (1.2,1.2)-(2.3,1.8), placed at
// `position` turned by `rotation` and mirrored or not, its matrix built and its cells classified.
class CoveringLayout : public CoveringObject {
protected:
  // Prepares the parameters, creates the element in the host, loads it into Covering, computes the
  // layout and reads the result back from the host. Returns how many cells carry each code; the
  // cell arrays themselves stay in the members for the caller.
  std::map<int32_t, int32_t> Classify(API_Coord position, double rotation, bool mirrored) {
    ZR_ParamAccessor defaults = Defaults(floorPart);
    API_ElementMemo memo{};
    memo.params = HostCore::DuplicateParameters(defaults.params);
    ZR_ParamAccessor params(memo.params, true, true);
    // Two contours in one list. The first four points and their closing point are the outer edge;
    // the other five are the hole, closed by a point that repeats its first corner with code -1.
    ZR_List<ZR_CoordLong> outline = Points({{0, 0, 15}, {0, 3, 15}, {5, 3, 15}, {5, 0, 15}, {0, 0, -1},
                                            {1.2, 1.2, 15}, {1.2, 1.8, 15}, {2.3, 1.8, 15}, {2.3, 1.2, 15},
                                            {1.2, 1.2, -1}});
    int32_t count = outline.GetCount();
    EXPECT_TRUE(TransferCoveringOutline(params, count, outline, 1));
    API_Coord3D origin{0, 0, 0};
    EXPECT_TRUE(TransferCoveringOrigin(params, origin, 1));
    // The matrix is built from nothing but the memo's parameters, so the outline and the origin
    // must have been written into them before.
    EXPECT_TRUE(BuildPanelMatrix(memo.params));

    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.layer = 1;
    element.object.libInd = floorPart;
    element.object.pos = position;
    element.object.angle = rotation;
    element.object.reflected = mirrored;
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    // The host keeps its own copy of the parameters once the element is created, and this one can
    // go. The layout below starts from a memo fetched from the host.
    HostElementMemoFree(&memo);

    EXPECT_EQ(GetElementAndMemoByHead(&Covering.element, &Covering.memo, element.header), NoError);
    Covering.elementHead = element.header;
    Covering.minimumArea = 0.001;
    EXPECT_TRUE(Covering.ComputeLayout());
    Covering.ReleaseMemo();
    // The layout works through the context, so the header is taken back from there before the
    // stored element is fetched.
    element.header = Covering.elementHead;

    API_Element stored{};
    API_ElementMemo storedMemo{};
    // Read from the host rather than from Covering, which shows that ComputeLayout stored its
    // result in the element.
    EXPECT_EQ(GetElementAndMemoByHead(&stored, &storedMemo, element.header), NoError);
    ZR_ParamAccessor result(storedMemo.params, true, true);
    std::map<int32_t, int32_t> codes;
    // One code for each cell of the matrix: 1 for a whole panel, 2 for a cut one, -1 for one
    // outside. The beams below have two codes for each cell and the supports one.
    conditions = Cells(result, "condizione");
    for (double code : conditions)
      ++codes[static_cast<int32_t>(code)];
    int32_t rows = 0, columns = 0;
    beams = Cells(result, "condizione_3", &rows, &columns);
    EXPECT_EQ(rows, static_cast<int32_t>(conditions.size()));
    EXPECT_EQ(columns, 2);
    supports = Cells(result, "condizione_2");
    EXPECT_EQ(supports.size(), conditions.size());
    HostElementMemoFree(&storedMemo);
    return codes;
  }
  // Results of the latest Classify call. The next call replaces them, so copy what has to be
  // compared.
  std::vector<double> conditions, beams, supports;
};

// The search goes on one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST_F(CoveringLayout, TheFixtureHas54Whole6CutAnd17Outside) {
  const std::map<int32_t, int32_t> codes = Classify({0, 0}, 0.0, false);
  // The three counts add up to 77 cells. A code with no cells has no entry in the map, and at()
  // then throws instead of giving 0.
  EXPECT_EQ(codes.at(1), 54);
  EXPECT_EQ(codes.at(2), 6);
  EXPECT_EQ(codes.at(-1), 17);
  EXPECT_NEAR(Covering.angle, 0.0, 1e-12);

  // A covering the user turned and mirrored is classified where its part draws the cells: the same.
  // The plan shows the whole panels, the cut ones cut at the hole, nothing for the others; the covering's
  // box is its outline's, from its level up by its thickness.
  const std::string plan = HostCore::DrawPlanSvg();
  // If the environment variable is set, the drawn plan is also written to the file it names, for a
  // look at it in a viewer.
  if (const char* keep = std::getenv("SELVO_KEEP_PLAN"))
    std::ofstream(keep) << plan;
  auto count = [&](const std::string& what) { return Occurrences(plan, what); };
  // The search text includes the opening quote, so "panel" does not also count the "cut-panel"
  // entries.
  EXPECT_EQ(count("class=\"panel\""), 54u);
  EXPECT_EQ(count("class=\"cut-panel\""), 6u);
  EXPECT_EQ(count("class=\"outline\""), 1u);
  // In the drawing y runs downwards, so the plan's y 1.5 is written as -1.5. The x of 2.3 is the
  // hole's right side.
  EXPECT_NE(plan.find("L2.3,-1.5"), std::string::npos);  // a cut panel ends at the hole's right side
  API_Element placed{};
  ASSERT_EQ(ZR_GetElementByHead(&placed, Covering.elementHead), NoError);
  double box[6] = {};
  ASSERT_EQ(ZR_GetElementBox3D(box, placed), NoError);
  // The box lists the three lower bounds and then the three upper ones. The 5 x 3 outline starts
  // at level 0, and the thickness of 0.25 gives the top.
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 0, 0, 5, 3, 0.25}));

  // The part's default does not show the structure, so no support is drawn until "anche_struttura"
  // is set below.
  EXPECT_EQ(count("class=\"support\""), 0u);

  // With the structure shown, every support and beam the classification kept is drawn.
  {
    API_Element object{};
    API_ElementMemo memo{};
    ASSERT_EQ(GetElementAndMemoByHead(&object, &memo, Covering.elementHead), NoError);
    // Set in a memo fetched from the host, so nothing changes in the plan until UpdateElementMemo
    // hands it back.
    ZR_ParamAccessor(memo.params, true, true).SetDouble("anche_struttura", 1);
    ASSERT_EQ(UpdateElementMemo(Covering.elementHead, &memo), NoError);
    HostElementMemoFree(&memo);
    const std::string shown = HostCore::DrawPlanSvg();
    const auto kept = [](const std::vector<double>& codes) {
      // Codes of 1 and above are the ones drawn, so the number of such codes is the number of
      // shapes expected in the plan.
      return static_cast<std::size_t>(std::count_if(codes.begin(), codes.end(), [](double c) { return c >= 1; }));
    };
    EXPECT_EQ(Occurrences(shown, "class=\"support\""), kept(supports));
    EXPECT_EQ(Occurrences(shown, "class=\"beam\""), kept(beams));
    // Keeps the two equalities above from passing on an empty drawing, where both sides would be
    // 0.
    EXPECT_GT(kept(supports), 54u);
  }

  // Copied before the second Classify replaces the members. Moving, turning by 2.1 and mirroring
  // must leave the code of each cell as it was, compared cell by cell and not just by totals.
  const std::vector<double> plain = conditions, plainBeams = beams;
  Classify({3, -7}, 2.1, true);
  EXPECT_EQ(conditions, plain);
  EXPECT_EQ(beams, plainBeams);
  EXPECT_NEAR(Covering.angle, 2.1, 1e-12);
}

TEST_F(CoveringObject, AStructureObjectIsItsRunWithItsSupports) {
  const int32_t part = ZR_FindLibPart("F_Structure", ZR_LibPartTypeObject);
  API_Element element{};
  element.header.typeID = APIElem::Object;
  element.header.layer = 1;
  element.object.libInd = part;
  element.object.pos = {1, 1};
  // A quarter turn lays the run along y. From (1, 1) with length A = 2.0 it ends at y = 3, which
  // is the upper y bound checked below, while x starts at 1.
  element.object.angle = M_PI / 2;
  element.object.level = 0.1;
  API_ElementMemo memo{};
  ZR_ParamAccessor defaults = Defaults(part);
  memo.params = HostCore::DuplicateParameters(defaults.params);
  ZR_ParamAccessor params(memo.params, true, true);
  params.SetDouble("A", 2.0);
  params.SetDouble("passo", 0.4);
  ASSERT_EQ(HostElementCreate(&element, &memo), NoError);
  HostElementMemoFree(&memo);
  const std::string plan = HostCore::DrawPlanSvg();
  EXPECT_EQ(Occurrences(plan, "class=\"run\""), 1u);
  EXPECT_EQ(Occurrences(plan, "class=\"support\""), 6u);  // 0, 0.4 ... 1.6 and the last at 2.0
  double box[6] = {};
  ASSERT_EQ(ZR_GetElementBox3D(box, element), NoError);
  EXPECT_NEAR(box[0], 1, 1e-12);
  EXPECT_NEAR(box[4], 3, 1e-12);
  EXPECT_NEAR(box[5], 0.4, 1e-12);  // level 0.1 + height 0.3
}

TEST_F(CoveringObject, TheOutlineIsReadAgainFromTheHostOrTheObject) {
  const API_Elem_Head fill = CreateOutline(APIElem::Fill, 4.0);
  const API_Elem_Head object = CreateObject(floorPart, 0);
  // The tag on the object holds the fill's GUID. This link is how RefreshOutline gets from the
  // covering to its host.
  ASSERT_TRUE(SetElementGuidTag(object, fill.guid));
  ASSERT_EQ(ZR_GetElementByHead(&Covering.element, object), NoError);
  Covering.elementHead = object;
  ZR_ParamAccessor params = Defaults(floorPart);
  // Starts at -1, so that both the 1 and the 0 checked later must have been set by the call.
  int32_t found = -1;

  // Updating: the host found by the object's link, its outline moved in by the inset.
  Covering.commandCode = 9;
  Covering.inset = 0.5;
  Covering.includeHoles = 0;
  ASSERT_TRUE(Covering.RefreshOutline(&params, nullptr, found));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Covering.hostLink, fill.guid);
  ASSERT_EQ(Covering.outline.GetCount(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    // The fill is a square of side 4, so after an inset of 0.5 each coordinate is 0.5 or 3.5.
    // Taking the smaller of x and 4 - x gives 0.5 for either, whatever corner the outline starts
    // from.
    EXPECT_NEAR(std::min(Covering.outline[i].x, 4 - Covering.outline[i].x), 0.5, 1e-9);
    EXPECT_NEAR(std::min(Covering.outline[i].y, 4 - Covering.outline[i].y), 0.5, 1e-9);
  }
  // Too large an inset leaves nothing to cover.
  Covering.inset = 2.5;
  // An inset of 2.5 from both sides takes 5 from a width of 4.
  EXPECT_FALSE(Covering.RefreshOutline(&params, nullptr, found));

  // Changing the origin: the object's own outline ("perimeter_node" 5 x 3) carried into the plan.
  Covering.commandCode = 5;
  // The inset is still 2.5, and yet the call succeeds with the full 5 x 3: the object's own
  // outline is taken without it.
  ASSERT_TRUE(Covering.RefreshOutline(&params, nullptr, found));
  ASSERT_EQ(Covering.outline.GetCount(), 5);
  EXPECT_DOUBLE_EQ(Covering.outline[2].x, Covering.element.object.pos.x + 5);
  EXPECT_DOUBLE_EQ(Covering.outline[2].y, Covering.element.object.pos.y + 3);

  // The fill deleted: the covering has no host any more.
  GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), ALLCLEAR, 0);
  *reinterpret_cast<API_Elem_Head*>(*heads) = fill;
  ASSERT_EQ(HostElementDelete(heads, 1), NoError);
  BMKillHandle(&heads);
  Covering.commandCode = 9;
  Covering.inset = 0;
  // The object still carries the tag, but the GUID no longer names an element. The call reports
  // this in two ways, by returning false and by setting `found` to 0.
  EXPECT_FALSE(Covering.RefreshOutline(&params, nullptr, found));
  EXPECT_EQ(found, 0);
  // The context is shared with later tests, so the command code goes back to its constructed value
  // and the outline is emptied.
  Covering.commandCode = -1;
  Covering.outline.Clear();
}

TEST_F(CoveringObject, PanelTypesAreReadRenumberedAndDropped) {
  WorkOnFloorCovering();
  ZR_ParamAccessor params(Covering.memo.params, true, true);
  ZR_List<ZR_CoordLong> outline = Points({{0, 0, 15}, {0, 3, 15}, {5, 3, 15}, {5, 0, 15}, {0, 0, -1}});
  int32_t count = outline.GetCount();
  // Outline first, then the matrix, which is built from the parameters alone.
  ASSERT_TRUE(TransferCoveringOutline(params, count, outline, 1));
  ASSERT_TRUE(BuildPanelMatrix(Covering.memo.params));

  // Three types for panels 5, 3 and 9: the one of 3 differs from what the matrix assigns by its level.
  ZR_List<TData> types;
  // The numbers are out of order on purpose: read back without renumbering, the types must come in
  // the order they were written.
  for (int32_t number : {5, 3, 9}) {
    TData type;
    type.Clear();
    type.panelNumber = number;
    types.Insert(type, -1);
  }
  Covering.accessor.Attach(Covering.memo.params, true, true);
  ASSERT_TRUE(LoadAssignedPanelSettings(Covering.accessor, types, 0));
  // The one change that sets a type apart from what the matrix assigns. The types of panels 5 and
  // 9 stay equal to their assigned settings and are dropped at the end.
  types[1].panel.level += 0.05;
  ASSERT_TRUE(Covering.WritePanelTypes(types));

  ZR_List<int32_t> none;
  ZR_List<TData> read;
  ASSERT_TRUE(Covering.ReadPanelTypes(none, read));
  ASSERT_EQ(read.GetCount(), 3);
  EXPECT_EQ(read[0].panelNumber, 5);
  EXPECT_EQ(read[1].panelNumber, 3);
  EXPECT_EQ(read[2].panelNumber, 9);
  EXPECT_STREQ(read[2].panel.name.GetText(), "F_Panel 01");
  EXPECT_STREQ(read[2].accessory.name.GetText(), "000_F");

  ZR_List<int32_t> renumbered;
  // New numbers by position in the stored list: 5 becomes 7, 3 gets -1 and is dropped, 9 becomes
  // 2. The result comes in ascending order of the new numbers, so 2 stands before 7.
  for (int32_t number : {7, -1, 2})
    renumbered.Insert(number, -1);
  ZR_List<TData> moved;
  ASSERT_TRUE(Covering.ReadPanelTypes(renumbered, moved));
  ASSERT_EQ(moved.GetCount(), 2);
  EXPECT_EQ(moved[0].panelNumber, 2);
  EXPECT_EQ(moved[1].panelNumber, 7);

  // Only the type whose level differs stays.
  ASSERT_TRUE(Covering.DropUnchangedPanelTypes(read));
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(read[0].panelNumber, 3);
  // Mode and kind go back to the values of a fresh context; the memo is released in TearDown.
  Covering.elementMode = -1;
  Covering.coveringKind = -1;
}

}  // namespace
