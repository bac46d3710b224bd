// Placing an object through a library part made from the terrain's 3D model.
#include <filesystem>
#include <fstream>

#include "tests/terrain/model/TerrainProject.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/core/HostCore.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/dg/DG.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The derived tool: records what reaches its hooks.
class PlacingTool : public BaseCls {
public:
  // Keeps each name but only the values of the latest call. A false createAnswer lets a test fail
  // the placement at this late step, when the part has already been made.
  bool CreateObject(ZR_String& name, int32_t a, int32_t b, int32_t c, int32_t d) override {
    created.push_back(name.GetText());
    values = {a, b, c, d};
    return createAnswer;
  }
  void AfterCreateObject(int32_t value, bool flag) override { after.push_back({value, flag}); }

  bool createAnswer = true;
  std::vector<std::string> created;
  std::vector<int32_t> values;
  std::vector<std::pair<int32_t, bool>> after;
};

std::string SectionText(int32_t index, const char* type) {
  ZR_LibPartSection section;
  if (!ZR_FindLibPartSection(index, type, section, nullptr) || section.data == nullptr)
    return "<none>";
  return std::string(*section.data, static_cast<std::size_t>(BMGetHandleSize(section.data)));
}

// Gives each test a temporary folder registered as a library, in which the tools save their parts,
// and object tool defaults with known values, so a test can tell whether a placement has put them
// back.
class PlaceObject : public TerrainProject {
protected:
  void SetUp() override {
    TerrainProject::SetUp();
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
    // Distinct object tool defaults, so that their return can be seen.
    ASSERT_TRUE(GetObjectToolDefaults(defaults, nullptr));
    defaults.object.level = 3.25;
    defaults.object.pen = 7;
    API_Element set = defaults;
    ASSERT_TRUE(SetObjectToolDefaults(set, nullptr));
  }
  void TearDown() override {
    TerrainProject::TearDown();
  }

  // A tagged terrain over x 10..30, y 5..20.
  static API_Element Terrain(double z = 2.0) {
    std::vector<API_Coord> coords{{}, {10, 5}, {10, 20}, {30, 20}, {30, 5}, {10, 5}};
    std::vector<double> heights{0, z, z + 1, z + 2, z + 3, z};
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(std::vector<int32_t>{0, 5});
    memo.meshPolyZ = HandleOf(heights);
    API_Element mesh{};
    mesh.header.typeID = APIElem::Mesh;
    mesh.mesh.skirtLevel = 1.0;
    mesh.mesh.poly = {5, 1, 0};
    EXPECT_EQ(HostElementCreate(&mesh, &memo), NoError);
    HostElementMemoFree(&memo);
    ElementTag tag;
    // The tag gives the terrain the identity from which the part's name is made, so it has to be
    // written before a tool loads the terrain.
    EXPECT_TRUE(tag.Write(4, mesh.header));
    HostCore::ElementDatabase::Instance().CloseAnyStep();
    return Read(mesh);
  }

  void Load(PlacingTool& tool, const API_Element& terrain) { ASSERT_TRUE(tool.LoadTerrain(terrain, false)); }

  // Compares with the values set in SetUp. Placing works through the object tool's defaults, so
  // they must be back after a success as well as after a failure.
  void ExpectDefaultsKept() {
    API_Element now{};
    ASSERT_TRUE(GetObjectToolDefaults(now, nullptr));
    EXPECT_EQ(now.object.level, 3.25);
    EXPECT_EQ(now.object.pen, 7);
  }

  // Builds the expected name from the loaded tag, so LoadTerrain has to come first. The prefix has
  // 6 characters and the compact identity 39, which makes the 45 checked below.
  std::string PartName(const PlacingTool& tool) {
    ZR_String compact;
    tool.tag.CompactTerrainId(compact);
    return "CL0000" + std::string(compact.GetText());
  }

  TempFolder folder{"place"};
  API_Element defaults{};
};

TEST_F(PlaceObject, PlacesThroughAPartOfTheTerrainsModel) {
  API_Element terrain = Terrain();
  PlacingTool tool;
  Load(tool, terrain);
  // An unusual azimuth stands in for the user's own view. The placement changes the projection to
  // save the model, and this value shows whether it was restored.
  API_3DProjectionInfo custom{};
  custom.azimuth = 123.0;
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("CP3D"), &custom, nullptr), NoError);

  // The first argument arrives at AfterCreateObject together with a flag, true for 5 here and
  // false for 0 further down; the other four go to CreateObject in the same order.
  ASSERT_TRUE(tool.PlaceObject(5, 1, 2, 3, 4));
  const std::string name = PartName(tool);
  ASSERT_EQ(name.size(), 45u);
  EXPECT_EQ(tool.created, std::vector<std::string>{name});
  EXPECT_EQ(tool.values, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(tool.after, (std::vector<std::pair<int32_t, bool>>{{5, true}}));
  ExpectDefaultsKept();
  API_3DProjectionInfo now{};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GP3D"), &now, nullptr), NoError);
  EXPECT_EQ(now.azimuth, 123.0);
  EXPECT_TRUE(HostCore::JournalContains("save type 17 to " + (folder / "tmpCL.gsm").string()));

  const int32_t temp = ZR_FindLibPart("tmpCL.gsm", 4);
  ASSERT_GE(temp, 1);
  // The length is given because the literal contains a zero byte, at which a plain conversion
  // would stop: 18 characters, the line end and the zero make 21.
  EXPECT_EQ(SectionText(temp, "2DSC"), std::string("PROJECT2 3, 270, 2\r\n\0", 21));
  const std::string script = SectionText(temp, "3DSC");
  EXPECT_EQ(script.find("tmpCL.gsm"), script.rfind("tmpCL.gsm")) << "only the first line naming it is renamed";
  EXPECT_NE(script.find(name + ".gsm"), std::string::npos);
  EXPECT_EQ(script.find("ADDZ"), std::string::npos);
  // The terrain covers x 10..30 and y 5..20, so the part is scaled by its size, 20 by 15, and
  // moved by -10 and -5 to bring its lower corner to the origin.
  for (const char* line : {"MULX A/20.000000\r\n", "MULY B/15.000000\r\n", "ADDX -10.000000\r\n", "ADDY -5.000000\r\n",
                           "BINARY 0,1\r\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line;

  const int32_t part = HostCore::FindLibraryPart(name);
  ASSERT_GE(part, 1);
  EXPECT_TRUE(fs::exists(folder / (name + ".gsm")));
  double a = 0, b = 0;
  ASSERT_TRUE(ZR_GetLibPartParams(part, nullptr, &a, &b, nullptr));
  EXPECT_EQ(a, 20.0);
  EXPECT_EQ(b, 15.0);
  EXPECT_EQ(SectionText(part, "3DSC"), script);
  EXPECT_GT(SectionText(part, "3DBN").size(), 4u) << "the model's triangles come along";

  // A second placement for the same terrain replaces its part.
  const int32_t parts = HostCore::LibraryPartCount();
  // A fresh tool knows nothing of the first placement, so the existing part can only be found by
  // its name. The same count and the same index show that it was replaced and not added beside the
  // old one.
  PlacingTool again;
  Load(again, terrain);
  ASSERT_TRUE(again.PlaceObject(0, 0, 0, 0, 0));
  EXPECT_EQ(HostCore::LibraryPartCount(), parts);
  EXPECT_EQ(HostCore::FindLibraryPart(name), part);
  EXPECT_EQ(again.after, (std::vector<std::pair<int32_t, bool>>{{0, false}}));
}

TEST_F(PlaceObject, ADecimalCommaStaysOutOfTheScript) {
  HostCore::SetDecimalSeparator(',');
  DGUnitData unit{};
  DGGetUnit(&unit);
  char text[16];
  unit.numberDecimals = 2;
  // This first proves that the comma is in force for ordinary number formatting. Without it, the
  // points found in the script would say nothing.
  ASSERT_EQ(DGDoubleToStringUnit(&unit, -10.5, DG_ET_NUMBER, text, sizeof text), 6);
  EXPECT_STREQ(text, "-10,50");
  PlacingTool tool;
  Load(tool, Terrain());
  ASSERT_TRUE(tool.PlaceObject(0, 0, 0, 0, 0));
  const std::string script = SectionText(ZR_FindLibPart("tmpCL.gsm", 4), "3DSC");
  // A comma separates arguments in GDL, so a number written with a decimal comma would be read as
  // two values.
  EXPECT_NE(script.find("MULX A/20.000000\r\n"), std::string::npos) << script;
  EXPECT_NE(script.find("ADDY -5.000000\r\n"), std::string::npos) << script;
}

TEST_F(PlaceObject, RewritesOnlyTheKeywordsThereAre) {
  PlacingTool tool;
  Load(tool, Terrain());
  ASSERT_TRUE(tool.PlaceObject(0, 0, 0, 0, 0));
  const int32_t temp = ZR_FindLibPart("tmpCL.gsm", 4);
  // The script mixes the line ends \r\n, \n and \r, writes keywords in different cases, repeats
  // some of them and has no MULX or ADDX at all.
  const std::string own = "! tmpCL.gsm first\r\nAddZ 3\nMULY 4\r\nmuly 5\r\n! tmpCL.gsm again\rADDY 1\r\naddz 1\r\nBINARY 1\r\n";
  GSHandle text = BMAllocateHandle(static_cast<GSSize>(own.size()), 0, 0);
  std::memcpy(*text, own.data(), own.size());
  API_LibPartSection section{HostOps::FourCC("3DSC"), 0, 0, 0};
  ASSERT_EQ(HostLibPartSectionUpdate(temp, &section, text), NoError);
  BMKillHandle(&text);
  ASSERT_TRUE(tool.RewriteTempPart3DScript("NAME"));
  // Only the first line naming the part is renamed and only the first MULY is rewritten; both ADDZ
  // lines go, whatever their case. Nothing is inserted for the absent MULX and ADDX, each line now
  // ends in \r\n, and one zero byte closes the text.
  EXPECT_EQ(SectionText(temp, "3DSC"), std::string("! NAME.gsm first\r\nMULY B/15.000000\r\nmuly 5\r\n! tmpCL.gsm again\r\n"
                                                   "ADDY -5.000000\r\nBINARY 0,1\r\n") +
                                           std::string(1, '\0'));
}

// Stops the placement at a different step in each case. Whatever had been done by then, the object
// defaults must be back and AfterCreateObject must not have been called.
TEST_F(PlaceObject, DefaultsComeBackOnEveryFailure) {
  API_Element terrain = Terrain();
  struct Case {
    const char* name;
    const char* refused;  // a host operation or request the host refuses once
    bool createAnswer;
  } cases[] = {
      {"the library folder", "GLIB", true},
      {"the 3D window", "SS3D", true},
      {"the projection", "GP3D", true},
      {"the section update", "HostLibPartSectionUpdate", true},
      {"the object", nullptr, false},
  };
  for (const Case& c : cases) {
    // The last case has nothing to refuse: there the tool's own CreateObject answers false.
    if (c.refused != nullptr)
      HostCore::RefuseOperation(c.refused, APIERR_REFUSED);
    PlacingTool tool;
    Load(tool, terrain);
    tool.createAnswer = c.createAnswer;
    EXPECT_FALSE(tool.PlaceObject(1, 1, 1, 1, 1)) << c.name;
    EXPECT_TRUE(tool.after.empty()) << c.name;
    ExpectDefaultsKept();
    // Takes back a refusal that was not used up, so that it cannot reach the next case.
    HostCore::ClearRefusals();
  }
}

// The first placement leaves tmpCL.gsm in the library. When the second save is refused, that file
// still holds the first terrain's model and must not be turned into a part for the second.
TEST_F(PlaceObject, ARefusedSaveMakesNothingFromAnOlderModel) {
  PlacingTool first;
  Load(first, Terrain());
  ASSERT_TRUE(first.PlaceObject(0, 0, 0, 0, 0));
  API_3DProjectionInfo custom{};
  custom.azimuth = 45.0;
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("CP3D"), &custom, nullptr), NoError);

  PlacingTool second;
  Load(second, Terrain(7.0));
  // A different identity gives the second tool a part name of its own. With the first one's name,
  // the lookup below would find the part that the first placement made.
  second.tag.terrainId = "11111111-2222-3333-4444-555555555555_007";
  HostCore::RefuseOperation("SAVE", APIERR_REFUSED);
  EXPECT_FALSE(second.PlaceObject(0, 0, 0, 0, 0));
  EXPECT_TRUE(second.created.empty());
  EXPECT_EQ(HostCore::FindLibraryPart(PartName(second)), 0);
  ExpectDefaultsKept();
  API_3DProjectionInfo now{};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GP3D"), &now, nullptr), NoError);
  EXPECT_EQ(now.azimuth, 45.0);
}

TEST_F(PlaceObject, AnIdentityNotAsTheTagWritesItStopsBeforeTheSave) {
  API_Element terrain = Terrain();
  // The identity goes into a file name and into a script line. These values hold a line break
  // followed by script text, path separators, or too many characters, and each must be refused
  // before anything is written.
  for (const char* identity : {"00000000-0000-0000-0000-000000000000_001\r\nPRISM_ 4, 1,",
                               "..\\..\\x", "a/b", "012345678901234567890123456789012345678901234567890123456789"}) {
    PlacingTool tool;
    Load(tool, terrain);
    tool.tag.terrainId = identity;
    // Remembers where the journal stands, so that only lines written by this attempt are searched
    // for a save.
    const std::size_t journal = HostCore::JournalLines().size();
    EXPECT_FALSE(tool.PlaceObject(0, 0, 0, 0, 0)) << identity;
    EXPECT_TRUE(tool.created.empty()) << identity;
    EXPECT_FALSE(fs::exists(folder / "tmpCL.gsm")) << identity;
    // ZR_FindLibPart answers -1 for a part that is not there, whereas HostCore::FindLibraryPart
    // answers 0.
    EXPECT_EQ(ZR_FindLibPart("tmpCL.gsm", 4), -1) << identity;
    for (std::size_t i = journal; i < HostCore::JournalLines().size(); ++i)
      EXPECT_EQ(HostCore::JournalLines()[i].find("save type"), std::string::npos) << identity;
    ExpectDefaultsKept();
  }
}

TEST_F(PlaceObject, ResavingAPartKeepsItsSectionsAndSetsItsFlag) {
  PlacingTool tool;
  Load(tool, Terrain());
  ASSERT_TRUE(tool.PlaceObject(0, 0, 0, 0, 0));
  const int32_t temp = ZR_FindLibPart("tmpCL.gsm", 4);
  const std::string script = SectionText(temp, "3DSC");
  const std::string binary = SectionText(temp, "3DBN");
  ASSERT_TRUE(ZR_ResaveLibPart("tmpCL.gsm", 1));
  EXPECT_TRUE(HostCore::JournalContains("library overwrite on"));
  API_LibPart record{};
  ASSERT_TRUE(ZR_FindLibPartRecord("tmpCL.gsm", 4, record));
  EXPECT_TRUE(record.isTemplate);
  // The lookup hands over the location with the record, and the caller has to delete it.
  delete record.location;
  // The part is overwritten in place, so indices found before the resave remain valid.
  EXPECT_EQ(ZR_FindLibPart("tmpCL.gsm", 4), temp);
  EXPECT_EQ(SectionText(temp, "3DSC"), script);
  EXPECT_EQ(SectionText(temp, "3DBN"), binary);
  EXPECT_FALSE(ZR_ResaveLibPart("noSuchPart.gsm", 0));
}

}  // namespace
