// Converting the add-on's references between the older form (element numbers, short tags) and the
// current one (GUID texts) around the project events, on projects built through the host.

#include <filesystem>

#include "common/libparts/ZR_LibPart.h"
#include "host/api/APILibrary.h"
#include "host/core/library/Library.h"
#include "host/io/FileSystem.h"
#include "tests/terrain/model/TerrainProject.h"
#include "terrain/model/reactions/ObjectRelinking.h"
#include "terrain/shell/CommandManager.h"
#include "tests/support/TempFolder.h"

namespace {

// Builds projects whose elements refer to each other by element number, converts them with
// RelinkUpgrade and RelinkDowngrade, and compares tags and library part parameters after each
// direction. The helpers write version 1 tags on host elements, and the checks read them back with
// ReadFromHead for the current form or ReadVersion1 for the older one. The referenced elements
// have to be created first, because their numbers and GUIDs come from the host. The conversions
// take no arguments and work on the open project, so whatever a test has placed takes part.
class Relinking : public TerrainProject {
protected:
  static int32_t NumberOf(const API_Element& e) { return Read(e).header.elementNumber; }
  static std::string Text(const ZR_String& s) { return s.GetText(); }

  // A terrain in the older form: identity "<element number>_042".
  static API_Element OlderTerrain(const char* digits = "042") {
    API_Element mesh = Mesh(0, 0, 10, {0, 0, 0, 0}, 0);
    ElementTag tag;
    // The mesh must already exist here, since its own number is part of the identity: element 15
    // gets "15_042".
    tag.terrainId = (std::to_string(NumberOf(mesh)) + "_" + digits).c_str();
    EXPECT_TRUE(tag.WriteVersion1(4, mesh.header));
    return mesh;
  }
  template <typename Edit>
  static API_Element OlderObject(const char* part, int32_t kind, Edit edit, const char* identityRef = nullptr) {
    // The edit fills in the part's parameters, and the older tag is then written on the created
    // object. A null identityRef leaves the reference text empty.
    API_Element object = Object(part, edit);
    ElementTag tag;
    if (identityRef != nullptr)
      (kind == 8 ? tag.auxText : tag.terrainIdRef) = identityRef;
    EXPECT_TRUE(tag.WriteVersion1(kind, object.header));
    return object;
  }
  // Fails the test when the element has no current-form tag of that kind. The kinds used here are
  // 1 survey point, 4 terrain, 5 contour lines, 6 road, 7 plateau, 8 painter, 9 building and 17
  // road section.
  static ElementTag CurrentTag(int32_t kind, const API_Element& e) {
    ElementTag tag;
    EXPECT_TRUE(tag.ReadFromHead(kind, e.header)) << kind;
    return tag;
  }
  // The object whose current-form contour tag names the terrain.
  static API_Element ContourObjectOf(const API_Element& terrain) {
    // Searches by the link in the tag, because an upgrade replaces the contour object and an
    // API_Element held from before then names one that is gone.
    int32_t count = 0;
    EXPECT_EQ(HostElementGetCount(APIElem::Object, &count), NoError);
    for (int32_t index = 1; index <= count; ++index) {
      API_Element object{};
      ElementTag tag;
      if (ZR_GetElementByIndex(&object, APIElem::Object, index) == NoError && tag.ReadFromHead(5, object.header) &&
          Text(tag.terrainLink) == Guid(terrain))
        return object;
    }
    // Records the failure and goes on with an empty element, as a function returning a value
    // cannot use the ASSERT macros.
    ADD_FAILURE() << "no contour object";
    return API_Element{};
  }
  static std::string MacroName(const API_Element& e) {
    API_Element read = Read(e);
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, read), NoError);
    ZR_ParamAccessor accessor(memo.params, true, true);
    // The text is copied into a std::string before the memo that holds the parameters is freed.
    const std::string name = accessor.GetString("macro_name").GetText();
    HostElementMemoFree(&memo);
    return name;
  }
};

TEST_F(Relinking, TerrainIdentitiesAndPlateauLinksGoBothWays) {
  const API_Element terrain = OlderTerrain();
  const API_Element fillElement = Mesh(30, 0, 5, {0, 0, 0, 0}, 0);
  const API_Element cutElement = Mesh(40, 0, 5, {0, 0, 0, 0}, 0);
  const int32_t fillNumber = NumberOf(fillElement), cutNumber = NumberOf(cutElement);
  const API_Element plateau = OlderObject("GD3_PLATEAU", 7, [&](ZR_ParamAccessor& p) {
    p.SetDouble("IDfill", fillNumber);
    p.SetDouble("IDcut", cutNumber);
    // -1 stands for no linked element, and the upgrade has to turn it into the text of the null
    // GUID.
    p.SetDouble("IDresult", -1);
    p.SetDouble("IDterrain", NumberOf(terrain));
  });
  API_Element point{};
  point.header.typeID = APIElem::Hotspot;
  point.header.layer = 1;
  ASSERT_EQ(HostElementCreate(&point, nullptr), NoError);
  ElementTag pointTag;
  pointTag.level = 12.5;
  pointTag.code = "P7";
  ASSERT_TRUE(pointTag.WriteVersion1(1, point.header));

  RelinkUpgrade();
  const std::string terrainGuid = Guid(terrain);
  EXPECT_EQ(Text(CurrentTag(4, terrain).terrainId), terrainGuid + "_042");
  const ElementTag links = CurrentTag(7, plateau);
  EXPECT_EQ(Text(links.cutLink), Guid(fillElement));  // "IDfill" pairs with the cut link
  EXPECT_EQ(Text(links.fillLink), Guid(cutElement));
  EXPECT_EQ(Text(links.terrainLink), terrainGuid);
  EXPECT_EQ(Text(links.resultLink), ZR_GuidToString(API_Guid{}).GetText());
  const ElementTag survey = CurrentTag(1, point);
  EXPECT_EQ(survey.level, 12.5);
  // Tests only that the stored code begins with P7, so anything that follows it is accepted.
  EXPECT_EQ(Text(survey.code).rfind("P7", 0), 0u);

  // Back: the numbers are written again, and the terrain's identity is its number.
  const ZR_String before = CurrentTag(4, terrain).terrainId;
  ASSERT_EQ(Number(plateau, "IDfill"), fillNumber);
  RelinkDowngrade();
  ElementTag older;
  ASSERT_TRUE(older.ReadVersion1(4, terrain.header));
  EXPECT_EQ(Text(older.terrainId), std::to_string(NumberOf(terrain)) + "_042");
  EXPECT_EQ(Number(plateau, "IDfill"), fillNumber);
  EXPECT_EQ(Number(plateau, "IDcut"), cutNumber);
  EXPECT_EQ(Number(plateau, "IDresult"), -1);
  ElementTag olderPlateau;
  EXPECT_TRUE(olderPlateau.ReadVersion1(7, plateau.header));

  RelinkUpgrade();
  EXPECT_STREQ(CurrentTag(4, terrain).terrainId.GetText(), before.GetText());
}

TEST_F(Relinking, RoadsGetTheirOriginalsGuidOrTheNullGuid) {
  const API_Element terrain = OlderTerrain();
  const API_Element original = Mesh(30, 0, 5, {0, 0, 0, 0}, 0);
  const int32_t number = NumberOf(original);
  // Builds a road in the older form. Passing -1 as the id makes one without an original, and its
  // other links are unset in the same way.
  auto road = [&](int32_t id) {
    return OlderObject("GD3_ROAD", 6, [&](ZR_ParamAccessor& p) {
      p.SetDouble("IDoriginal", id);
      p.SetDouble("IDterrain", NumberOf(terrain));
      p.SetDouble("IDresult", -1);
      p.SetDouble("IDfill", -1);
      p.SetDouble("IDcut", -1);
    });
  };
  const API_Element unlinked = road(-1), linked = road(number);
  RelinkUpgrade();
  // A missing original becomes the null GUID written out, not an empty text, and the downgrade
  // below turns it back into -1.
  EXPECT_EQ(Text(CurrentTag(6, unlinked).roadLink), ZR_GuidToString(API_Guid{}).GetText());
  EXPECT_EQ(Text(CurrentTag(6, linked).roadLink), Guid(original));
  RelinkDowngrade();
  EXPECT_EQ(Number(linked, "IDoriginal"), number);
  EXPECT_EQ(Number(unlinked, "IDoriginal"), -1);
}

TEST_F(Relinking, ContourNamesFollowTheTerrainAndAnUnconvertedTerrainLeavesTheObjectWhole) {
  const API_Element terrain = OlderTerrain();
  const std::string identity = std::to_string(NumberOf(terrain)) + "_042";
  const API_Element older = OlderObject("GD3_CONTOURLINES", 5, [&](ZR_ParamAccessor& p) {
    p.SetDouble("IDterrain", NumberOf(terrain));
    p.SetString("macro_name", "CL000000000000000000");
  }, identity.c_str());
  // Its terrain reference names no converted terrain.
  const API_Element stray = OlderObject("GD3_CONTOURLINES", 5, [&](ZR_ParamAccessor& p) {
    p.SetDouble("IDterrain", NumberOf(terrain));
    p.SetString("macro_name", "CLold");
  }, "999_042");
  const API_Element painter = OlderObject("GD3_PAINTER", 8, [&](ZR_ParamAccessor& p) {
    p.SetDouble("IDterrain", NumberOf(terrain));
  }, identity.c_str());

  RelinkUpgrade();
  // The upgrade places the terrain's contour object again: the new one takes the older one's place.
  API_Element contours = ContourObjectOf(terrain);
  EXPECT_FALSE(Exists(older));
  // The name is filled with zeros to 45 characters: 2 for "CL", 4 zeros, 36 for the GUID and 3 for
  // the digits.
  const std::string expected = "CL0000" + Guid(terrain) + "042";
  ASSERT_EQ(Guid(terrain).size(), 36u);
  EXPECT_EQ(MacroName(contours), expected);
  EXPECT_EQ(MacroName(contours).size(), 45u);
  EXPECT_EQ(MacroName(painter), expected);
  const ElementTag tag = CurrentTag(5, contours);
  EXPECT_EQ(Text(tag.terrainIdRef), Guid(terrain) + "_042");
  EXPECT_EQ(Text(tag.terrainLink), Guid(terrain));
  EXPECT_EQ(MacroName(stray), "CLold");
  ElementTag strayTag;
  EXPECT_TRUE(strayTag.ReadVersion1(5, stray.header));

  // Downgraded: the older 20-character name from the terrain's number.
  RelinkDowngrade();
  // The digits are filled with zeros to 18 behind "CL". For element 15 they are "15042", five
  // characters, so 13 zeros go before them.
  const std::string digits = std::to_string(NumberOf(terrain)) + "042";
  EXPECT_EQ(MacroName(contours), "CL" + std::string(18 - digits.size(), '0') + digits);
  ElementTag olderTag;
  ASSERT_TRUE(olderTag.ReadVersion1(5, contours.header));
  EXPECT_EQ(Text(olderTag.terrainIdRef), identity);

  // Before the save the current names come back, from the current-form tags.
  RelinkUpgrade();
  // Looked up again because the second upgrade also replaces the contour object.
  contours = ContourObjectOf(terrain);
  API_Element renamed = Read(contours);
  {
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemo(&memo, renamed), NoError);
    ZR_ParamAccessor accessor(memo.params, true, true);
    accessor.SetString("macro_name", "CLx");
    API_Element mask;
    // Setting all bits of the mask marks the whole element as changed, so that the edited
    // parameters in the memo are written with it.
    std::memset(&mask, 0xFF, sizeof mask);
    ASSERT_EQ(ZR_ChangeElement(&renamed, &memo, &mask), NoError);
    HostElementMemoFree(&memo);
  }
  // Must put the name back from the tag alone, since the parameter now holds "CLx" and tells
  // nothing about the terrain.
  RefreshContourMacroNames();
  EXPECT_EQ(MacroName(contours), expected);
}

TEST_F(Relinking, RoadSectionsInSectionAndElevationViewsGoBothWays) {
  const API_Element road = Mesh(30, 0, 5, {0, 0, 0, 0}, 0);  // stands for the road the sections name
  const int32_t number = NumberOf(road);
  std::vector<API_Element> sections;
  // Raised before use, so the section view gets database id 71 and the elevation view 72. The
  // inView helper below counts on these values.
  int32_t id = 70;
  for (int32_t markerType : {APIElem::SectionMarker, APIElem::ElevationMarker}) {
    API_Element marker{};
    marker.header.typeID = markerType;
    marker.marker.databaseId[0] = ++id;
    ASSERT_EQ(HostElementCreate(&marker, nullptr), NoError);
    API_DatabaseInfo view{};
    view.typeID = markerType == APIElem::SectionMarker ? APIWind::Section : APIWind::Elevation;
    view.databaseId[0] = id;
    // Makes the view the current database, so that the object created next is placed there and not
    // on the floor plan.
    ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &view, nullptr), NoError);
    sections.push_back(Object("GD3_ROAD", [&](ZR_ParamAccessor& p) {
      p.SetDouble("sezione", 1);
      p.SetDouble("IDoriginal", number);
    }));
    // Back to the plan, or the next marker would be created inside the view just opened.
    ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
  }
  // Runs a check with the k-th section's view current and then returns to the floor plan. A failed
  // ASSERT in here leaves only the lambda, not the test.
  auto inView = [&](std::size_t k, auto check) {
    API_DatabaseInfo view{};
    view.typeID = k == 0 ? APIWind::Section : APIWind::Elevation;
    view.databaseId[0] = 71 + static_cast<int32_t>(k);
    ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &view, nullptr), NoError);
    check(sections[k]);
    ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
  };
  RelinkUpgrade();
  for (std::size_t k = 0; k < sections.size(); ++k)
    inView(k, [&](const API_Element& section) {
      EXPECT_EQ(Text(CurrentTag(17, section).roadLink), Guid(road)) << k;  // the plan's element of that number
    });
  // The downgrade writes the numbers back in both kinds of view.
  for (std::size_t k = 0; k < sections.size(); ++k)
    inView(k, [&](const API_Element& section) {
      API_Element read = Read(section);
      API_ElementMemo memo{};
      ASSERT_EQ(ZR_GetElementMemo(&memo, read), NoError);
      // The number is cleared first, because the upgrade may leave the old value in place and the
      // last check would then pass without the downgrade writing anything.
      ZR_ParamAccessor(memo.params, true, true).SetDouble("IDoriginal", 0);
      API_Element mask;
      std::memset(&mask, 0xFF, sizeof mask);
      ASSERT_EQ(ZR_ChangeElement(&read, &memo, &mask), NoError);
      HostElementMemoFree(&memo);
    });
  RelinkDowngrade();
  for (std::size_t k = 0; k < sections.size(); ++k)
    inView(k, [&](const API_Element& section) { EXPECT_EQ(Number(section, "IDoriginal"), number) << k; });
}

TEST_F(Relinking, OnlyTheGivenIdentityFormsAreConverted) {
  struct Case {
    const char* identity;
    // The first flag chooses the form to accept, GUID text when true and element number when
    // false. The second is the expected answer.
    bool current, accepted;
  };
  const std::string guid = ZR_GuidToString(API_Guid{{1, 2, 3, 4}}).GetText();
  // The digits after the underscore must be exactly three and nothing but digits, and the part
  // before it must be a number that is present and not too long: ten digits are already refused.
  const Case cases[] = {{"15_042", false, true},      {"15_42", false, false},   {"15_0421", false, false},
                        {"x15_042", false, false},    {"15", false, false},      {"_042", false, false},
                        {"1234567890_042", false, false}, {"15_04a", false, false}};
  for (const Case& c : cases) {
    ZR_String before, digits;
    EXPECT_EQ(SplitTerrainIdentity(ZR_String(c.identity), c.current, before, digits), c.accepted) << c.identity;
  }
  ZR_String before, digits;
  EXPECT_TRUE(SplitTerrainIdentity(ZR_String((guid + "_007").c_str()), true, before, digits));
  EXPECT_EQ(Text(before), guid);
  EXPECT_EQ(Text(digits), "007");
  // Each form is refused when the other is asked for, so an identity already converted cannot be
  // taken for an older one.
  EXPECT_FALSE(SplitTerrainIdentity(ZR_String("15_007"), true, before, digits));
  EXPECT_FALSE(SplitTerrainIdentity(ZR_String((guid + "x_007").c_str()), true, before, digits));
  // The second argument is the length of the whole name: "CL" and "AB" leave two places for zeros.
  EXPECT_EQ(Text(ContourMacroName("AB", 6)), "CL00AB");
  // "CL" with seven characters makes 9, more than the 6 allowed, and the result is an empty text,
  // not a cut name.
  EXPECT_EQ(Text(ContourMacroName("ABCDEFG", 6)), "");

  // A terrain whose identity is of neither form stays as it was.
  API_Element mesh = Mesh(0, 0, 10, {0, 0, 0, 0}, 0);
  ElementTag tag;
  tag.terrainId = "abc_042";
  ASSERT_TRUE(tag.WriteVersion1(4, mesh.header));
  RelinkUpgrade();
  ElementTag still;
  ASSERT_TRUE(still.ReadVersion1(4, mesh.header));
  EXPECT_EQ(Text(still.terrainId), "abc_042");
}

TEST_F(Relinking, AMissingPartLeavesTheObjectsOfTheOtherPartsConverted) {
  const API_Element terrain = OlderTerrain();
  const API_Element building = OlderObject("GD3_BUILDING", 9, [&](ZR_ParamAccessor& p) {
    p.SetDouble("IDterrain", NumberOf(terrain));
  });
  // The project holds no object of this part. Its absence must not end the conversion before it
  // reaches the building.
  HostCore::SetLibraryPartMissing(HostCore::FindLibraryPart("GD3_POINT_MARKER"), true);
  RelinkUpgrade();
  EXPECT_EQ(Text(CurrentTag(9, building).terrainLink), Guid(terrain));
  RelinkDowngrade();
  ElementTag older;
  EXPECT_TRUE(older.ReadVersion1(9, building.header));
  EXPECT_EQ(Number(building, "IDterrain"), NumberOf(terrain));
}

TEST_F(Relinking, TheAddOnsOwnLibraryEndsUpOnceAndLast) {
  const TempFolder home("relinking");
  // The home folder has to be set before the add-on folder is asked for, so that the test's files
  // are made under the temporary folder.
  ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
  IO::Location addons;
  ASSERT_EQ(IO::FileSystem::GetSpecialLocation(IO::FileSystem::AddOnFolder, addons), NoError);
  const std::filesystem::path source = std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/terrain/library";
  const std::filesystem::path own = std::filesystem::path(addons.ToNative()) / "Glendomar.lib";
  const std::filesystem::path other = std::filesystem::path(addons.ToNative()) / "old" / "Glendomar.lib";
  const std::filesystem::path third = std::filesystem::path(addons.ToNative()) / "older" / "Glendomar.lib";
  // Three folders with the same file name, told apart only by their paths, each with one real part
  // copied in.
  for (const auto& folder : {own, other, third}) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(source / "GD3_PREFS.gsm", folder / "GD3_PREFS.gsm",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string error;
  // Only the two copies in subfolders join the project's list. The upgrade therefore has to add
  // the add-on's own folder as well as take these two out.
  ASSERT_TRUE(HostCore::AddLibraryFolder(other.string(), error)) << error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(third.string(), error)) << error;
  RelinkUpgrade();
  ZR_List<ZR_Location> list;
  ASSERT_TRUE(ZR_GetLibraryList(list));
  // Counts by file name, so a copy left in the list from any path would raise the number above
  // one.
  int32_t found = 0;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (std::string(list[i].GetFileName().GetText()) == "Glendomar.lib")
      ++found;
  EXPECT_EQ(found, 1);
  // The host marks the last folder of its list, which ZR_GetLibraryList gives first.
  EXPECT_EQ(std::string(list[0].GetPath().GetText()), own.string());
  EXPECT_TRUE(HostCore::JournalContains("library list replaced:"));
  EXPECT_TRUE(HostCore::JournalLines().back().find(own.string()) != std::string::npos ||
              HostCore::JournalContains(" " + own.string()));
}

}  // namespace
