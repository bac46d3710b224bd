/*
 * Exercises the common library-part layer (lookup, library folders, sections, creation, parameter
 * updates and tool defaults) against an in-process host, with the terrain library loaded and a
 * temporary home folder for what gets written. The fixture starts a fresh host session for each
 * test and records how many location objects are alive. Most tests act through a ZR_ function,
 * then check its answer against the host's own state: part numbers, the journal, files on disk and
 * the overwrite switch. Many end by comparing the live location count with the recorded one, which
 * exposes a location handed out by the host and not released.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/addons/Toolbox.h"
#include "host/io/FileSystem.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "host/core/HostCore.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// SELVO_SOURCE_DIR must be set in the environment before the tests run, since the path is built
// from it unchecked.
std::string TerrainLibrary() { return std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/terrain/library"; }

// Packs four characters into one code, the first in the highest byte: "2DSC" becomes 0x32445343.
// The text must hold at least four characters, because the loop does not look for an end.
int32_t FourCC(const char* text) {
  uint32_t code = 0;
  // The cast to unsigned char keeps a character above 0x7F from being sign-extended over the bytes
  // already shifted in.
  for (int i = 0; i < 4; ++i)
    code = (code << 8) | static_cast<unsigned char>(text[i]);
  return static_cast<int32_t>(code);
}

// The inverse of FourCC: it takes the highest byte first, so 0x32445343 reads "2DSC" again and a
// failed comparison prints a readable type.
std::string TypeOf(const ZR_LibPartSection& section) {
  std::string text;
  for (int i = 3; i >= 0; --i)
    text.push_back(static_cast<char>((static_cast<uint32_t>(section.header.sectType) >> (8 * i)) & 0xFF));
  return text;
}

// The length comes from the handle and not from a terminator, so zero bytes inside the data
// survive; a null handle reads as empty text.
std::string Bytes(GSConstHandle data) { return data == nullptr ? "" : std::string(*data, BMGetHandleSize(data)); }

// The caller owns the returned handle and releases it with BMKillHandle, also after passing it to
// SetData or to the host.
GSHandle HandleOf(const std::string& bytes) {
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
  std::copy(bytes.begin(), bytes.end(), *h);
  return h;
}

// Gives each test its own home folder, host session and location baseline, so parts made by one
// test are not seen by the next.
class LibParts : public ::testing::Test {
protected:
  void SetUp() override {
    // The home is set before the session starts and a library is added; an ASSERT failing here
    // skips the test body.
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(TerrainLibrary(), error)) << error;
    // Counted last, so locations that the setup itself leaves alive belong to the baseline and
    // only those left by the test body show up as a difference.
    locations = IOTesting::LiveLocationCount();
  }
  void TearDown() override {
    HostCore::ResetSession();
  }

  // A folder of one part description under the home, added to the library when asked.
  fs::path Folder(const std::string& name, const std::string& description, bool add) {
    fs::path folder = home / name;
    fs::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host reads the folder below.
    std::ofstream(folder / "Sample.gsm") << description;
    std::string error;
    if (add) {
      // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void and
      // this one returns the path.
      EXPECT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
    }
    return folder;
  }

  // The parameter section stands between the two scripts, so the section test can tell the host's
  // order from a sorted one and see which sections carry the sizes. That section has no text of
  // its own; its values come from the parameters list.
  static constexpr const char* kSample = R"({"name": "Sample", "identity": "{S}-{1}",
    "parameters": [{"name": "A", "type": "length", "value": 2.0}, {"name": "pen", "type": "pen", "value": 3}],
    "sections": [{"type": "2DSC", "text": "two"}, {"type": "PARD"}, {"type": "3DSC", "text": "three"}]})";

  TempFolder home{"libparts"};
  // Live location count at the end of SetUp, the value the tests expect to find again.
  int64_t locations = 0;
};

TEST_F(LibParts, LookupCutsTheNameAtItsFirstDotAndLeavesNoLocationBehind) {
  // The number is taken from the host directly, so the ZR_ lookups below are compared with an
  // independent answer.
  int32_t prefs = HostCore::FindLibraryPart("GD3_PREFS");
  ASSERT_GT(prefs, 0);
  EXPECT_EQ(ZR_FindLibPart("GD3_PREFS.gsm", ZR_LibPartTypeObject), prefs);
  EXPECT_EQ(ZR_FindLibPart("GD3_PREFS.gsm.bak", ZR_LibPartTypeObject), prefs);
  EXPECT_EQ(ZR_FindLibPart("GD3_NONE", ZR_LibPartTypeObject), -1);
  int32_t index = 0;
  // This lookup also ignores letter case: the lower-case name gives the same number.
  EXPECT_TRUE(ZR_FindLibPartIndex("gd3_prefs", ZR_LibPartTypeObject, index));
  EXPECT_EQ(index, prefs);
  ZR_Location location;
  ASSERT_TRUE(ZR_GetLibPartLocation(prefs, location));
  EXPECT_STREQ(location.GetPath().GetText(), (TerrainLibrary() + "/GD3_PREFS.gsm").c_str());
  EXPECT_TRUE(ZR_IsLibPartPresent(prefs));
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);

  // Listed, but its definition is missing.
  HostCore::SetLibraryPartMissing(prefs, true);
  // Zeroed first, so the null location checked after the failed search means there is nothing for
  // the caller to delete.
  API_LibPart record{};
  EXPECT_EQ(ZR_SearchLibPart("GD3_PREFS", ZR_LibPartTypeObject, record), ZR_ERR_NOMEMORY);
  EXPECT_EQ(record.location, nullptr);
  EXPECT_EQ(ZR_FindLibPart("GD3_PREFS", ZR_LibPartTypeObject), -1);
  EXPECT_FALSE(ZR_FindLibPartIndex("GD3_PREFS", ZR_LibPartTypeObject, index));
  EXPECT_FALSE(ZR_IsLibPartPresent(prefs));
  EXPECT_FALSE(ZR_GetLibPartRecord(prefs, record));
  EXPECT_FALSE(ZR_GetLibPartLocation(prefs, location));
  // A number beyond the end of the library is answered as not present, just like a part whose
  // definition is missing.
  EXPECT_FALSE(ZR_IsLibPartPresent(9999));
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

TEST_F(LibParts, TheLibraryListPutsTheMarkedFolderFirst) {
  fs::path added = Folder("Other.lib", kSample, true);
  ZR_List<ZR_Location> list;
  ASSERT_TRUE(ZR_GetLibraryList(list));
  ASSERT_EQ(list.GetCount(), 2);
  // The folder added last comes first in the list, ahead of the terrain library loaded in SetUp,
  // and it is the same one that ZR_GetLibraryLocation returns below.
  EXPECT_STREQ(list[0].GetPath().GetText(), added.string().c_str());
  EXPECT_STREQ(list[1].GetPath().GetText(), TerrainLibrary().c_str());
  ZR_Location marked;
  EXPECT_EQ(ZR_GetLibraryLocation(marked), NoError);
  EXPECT_STREQ(marked.GetPath().GetText(), added.string().c_str());
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);

  // The list still holds two entries from the call above, so a count of 0 shows that a refused
  // call empties it instead of leaving old results.
  HostCore::RefuseOperation("GLIB", APIERR_REFUSED);
  EXPECT_FALSE(ZR_GetLibraryList(list));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(LibParts, TheAddOnsLibraryIsAddedOnlyWhenMissingAndPresent) {
  fs::path addons = fs::path(ZR_GetAddOnLocation(true).GetPath().GetText());
  ASSERT_FALSE(addons.empty());

  // Not beside the add-on: nothing to add, and that is no failure.
  EXPECT_TRUE(ZR_AddLibraryIfMissing("Glendomar.lib", true));
  // The call answers true in either case, so the journal is what shows that no folder was added.
  EXPECT_FALSE(HostCore::JournalContains("Glendomar.lib"));

  // A loaded folder of that name in another letter case counts as the add-on's.
  Folder("GLENDOMAR.LIB", kSample, true);
  // Created only now, because the first call above needed the folder to be absent beside the
  // add-on.
  fs::create_directories(addons / "Glendomar.lib");
  std::ofstream(addons / "Glendomar.lib" / "Beside.gsm") << R"({"name": "Beside", "parameters": []})";
  ZR_List<ZR_Location> before;
  ZR_GetLibraryList(before);
  EXPECT_TRUE(ZR_AddLibraryIfMissing("Glendomar.lib", true));
  ZR_List<ZR_Location> after;
  ZR_GetLibraryList(after);
  EXPECT_EQ(after.GetCount(), before.GetCount());
  EXPECT_EQ(ZR_FindLibPart("Beside", ZR_LibPartTypeObject), -1);

  // Without the check the folder beside the add-on is added, and its parts are found after the others.
  EXPECT_TRUE(ZR_AddLibraryIfMissing("Glendomar.lib", false));
  // A number equal to the part count means the last place in the library, as parts are numbered
  // from 1.
  EXPECT_EQ(ZR_FindLibPart("Beside", ZR_LibPartTypeObject), HostCore::LibraryPartCount());

  // The host's refusal is the answer.
  HostCore::ResetSession();
  // The new session has no loaded folder of this name while the one beside the add-on still
  // exists, so the call gets as far as the add that is refused.
  HostCore::InstallHostInProcess();
  HostCore::RefuseOperation("ALIB", APIERR_REFUSED);
  EXPECT_FALSE(ZR_AddLibraryIfMissing("Glendomar.lib", true));
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

TEST_F(LibParts, SectionsComeInTheHostsOrderAndAMissingTypeIsReported) {
  Folder("Sample.lib", kSample, true);
  int32_t index = ZR_FindLibPart("Sample", ZR_LibPartTypeObject);
  ZR_List<ZR_LibPartSection> sections;
  ASSERT_TRUE(ZR_GetLibPartSections(index, sections));
  ASSERT_EQ(sections.GetCount(), 3);
  EXPECT_EQ(TypeOf(sections[0]), "2DSC");
  EXPECT_EQ(Bytes(sections[0].data), "two");
  EXPECT_EQ(TypeOf(sections[1]), "PARD");
  EXPECT_EQ(sections[1].a, 1.0);
  ZR_ParamAccessor params(sections[1].data, true, true);
  EXPECT_EQ(params.GetDouble("pen"), 3.0);
  EXPECT_EQ(TypeOf(sections[2]), "3DSC");
  EXPECT_EQ(sections[2].a, 1.0);  // the sizes of the parameter section read before it

  ZR_LibPartSection found;
  // Starts at a value other than NoError, so the check below proves that the call writes the code
  // on success too.
  GSErrCode error = 1;
  ASSERT_TRUE(ZR_FindLibPartSection(index, "3DSC", found, &error));
  EXPECT_EQ(error, NoError);
  EXPECT_EQ(Bytes(found.data), "three");
  EXPECT_FALSE(ZR_FindLibPartSection(index, "1DSC", found, &error));
  EXPECT_EQ(error, ZR_ERR_NOMEMORY);

  // A copy owns its own bytes.
  ZR_LibPartSection copy = sections[1];
  // Different handles alone would not prove a full copy, so the original list is cleared and the
  // copy is then read through a new accessor.
  EXPECT_NE(copy.data, sections[1].data);
  sections.Clear();
  ZR_ParamAccessor copied(copy.data, true, true);
  EXPECT_EQ(copied.GetDouble("pen"), 3.0);
}

TEST_F(LibParts, APartCreatedFromAnotherIsSavedInTheTargetsFolderAndFound) {
  int32_t source = ZR_FindLibPart("GD3_WALL", ZR_LibPartTypeObject);
  fs::path target = home / "made";
  fs::create_directories(target);
  ZR_List<ZR_LibPartSection> sections;
  ZR_LibPartSection script;
  script.header.sectType = FourCC("2DSC");
  GSHandle bytes = HandleOf("PROJECT2 3, 270, 2");
  // The section keeps its own copy of the bytes: the handle is killed right after, and the script
  // is still read back whole from the saved part.
  script.SetData(bytes, false);
  BMKillHandle(&bytes);
  ZR_LibPartSection empty;  // a raw section without data is not written
  empty.header.sectType = FourCC("3DSC");
  // An index of -1 appends, so the sections go in as script, empty, parameters.
  sections.Insert(script, -1);
  sections.Insert(empty, -1);
  ZR_LibPartSection params;
  ASSERT_TRUE(ZR_FindLibPartSection(source, "PARD", params, nullptr));
  sections.Insert(params, -1);

  int32_t index = 0;
  ASSERT_TRUE(ZR_CreateLibPartFrom(source, ZR_Location((target / "Foo.gsm").c_str()), sections, true, false, "", "",
                                   true, nullptr, nullptr, nullptr, true, nullptr, &index));
  // Creation turns the host's overwrite switch on for its own use and has to leave it off, or
  // later creates would replace parts of the same name.
  EXPECT_FALSE(HostCore::LibraryOverwriteOn());
  EXPECT_TRUE(fs::exists(target / "Foo.gsm"));
  EXPECT_EQ(ZR_FindLibPart("Foo", ZR_LibPartTypeObject), index);
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);

  API_LibPart made{};
  ASSERT_TRUE(ZR_GetLibPartRecord(index, made));
  API_LibPart wall{};
  ASSERT_TRUE(ZR_GetLibPartRecord(source, wall));
  EXPECT_STREQ(made.parentUnID, wall.ownUnID);
  EXPECT_TRUE(made.isTemplate);
  EXPECT_FALSE(made.isPlaceable);
  // ZR_GetLibPartRecord hands over a location that the caller owns. Without these deletes the
  // records would leak one each.
  delete made.location;
  delete wall.location;

  ZR_List<ZR_LibPartSection> read;
  ASSERT_TRUE(ZR_GetLibPartSections(index, read));
  // Three sections went in and two come back, since the empty 3DSC was dropped; the other two keep
  // their order.
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(TypeOf(read[0]), "2DSC");
  EXPECT_EQ(Bytes(read[0].data), "PROJECT2 3, 270, 2");
  EXPECT_EQ(TypeOf(read[1]), "PARD");
  ZR_ParamAccessor madeParams(read[1].data, true, true);
  // The value comes from the parameter section copied from GD3_WALL, so the new part carries its
  // source's parameters.
  EXPECT_EQ(madeParams.GetDouble("ZZYZX"), 3.0);

  // The descriptions block of descriptionsFlag: 3200 bytes, the first and third 1.
  std::string block = HostCore::LibraryPartDescriptions(index);
  ASSERT_EQ(block.size(), 3200u);
  EXPECT_EQ(block[0], 1);
  EXPECT_EQ(block[1], 0);
  EXPECT_EQ(block[2], 1);
  // The search starts at offset 3 and finding nothing means that the remaining 3197 bytes are
  // zero.
  EXPECT_EQ(block.find_first_not_of('\0', 3), std::string::npos);

  // A later session finds it in its folder.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(target.string(), error)) << error;
  // The target folder is the only library in this session and holds one file, so its part gets
  // number 1.
  EXPECT_EQ(ZR_FindLibPart("Foo.gsm", ZR_LibPartTypeObject), 1);
}

// A part whose file cannot be written whole, at any step of the write, is not saved: its earlier file and
// the library's earlier part stay as they were, nothing is left beside the file, and the user is told the
// file and the system's reason, never that the part was saved.
TEST_F(LibParts, APartNotWrittenWholeKeepsTheEarlierPartAndItsFile) {
  const int32_t source = ZR_FindLibPart("GD3_WALL", ZR_LibPartTypeObject);
  const fs::path target = home / "made";
  fs::create_directories(target);
  // Saves to the same path each time with only the script differing, so a later call is an attempt
  // to replace the part made by the first.
  auto create = [&](const std::string& script) {
    ZR_List<ZR_LibPartSection> sections;
    ZR_LibPartSection section;
    section.header.sectType = FourCC("2DSC");
    GSHandle bytes = HandleOf(script);
    section.SetData(bytes, false);
    BMKillHandle(&bytes);
    sections.Insert(section, -1);
    ZR_LibPartSection params;
    EXPECT_TRUE(ZR_FindLibPartSection(source, "PARD", params, nullptr));
    sections.Insert(params, -1);
    int32_t index = 0;
    return ZR_CreateLibPartFrom(source, ZR_Location((target / "Foo.gsm").c_str()), sections, true, false, "", "",
                                false, nullptr, nullptr, nullptr, false, nullptr, &index);
  };
  ASSERT_TRUE(create("PROJECT2 3, 270, 2"));
  const int32_t index = ZR_FindLibPart("Foo", ZR_LibPartTypeObject);
  std::ifstream in(target / "Foo.gsm", std::ios::binary);
  const std::string earlier((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string file = (target / "Foo.gsm").string();
  for (const IOTesting::WholeStepFailure& c : IOTesting::kWholeStepFailures) {
    SCOPED_TRACE(c.reason);
    // Remembers the journal's length, so that lines from the first save or from earlier rounds are
    // not taken for this round's messages.
    const std::size_t mark = HostCore::JournalLines().size();
    {
      // The failure object lives only in this inner block and is gone before the checks below open
      // files again.
      IOTesting::Failure failure(c.step, IO::ErrIO);
      // A script different from the first one, so old and new content can be told apart in both
      // the file and the library.
      EXPECT_FALSE(create("PROJECT2 4, 90, 1"));
    }
    std::ifstream again(target / "Foo.gsm", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), earlier);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(target))
      files.push_back(entry.path().filename().string());
    // Comparing the whole listing also catches a temporary file left behind by the interrupted
    // write.
    EXPECT_EQ(files, std::vector<std::string>{"Foo.gsm"});
    EXPECT_EQ(ZR_FindLibPart("Foo", ZR_LibPartTypeObject), index);
    ZR_LibPartSection script;
    ASSERT_TRUE(ZR_FindLibPartSection(index, "2DSC", script, nullptr));
    EXPECT_EQ(Bytes(script.data), "PROJECT2 3, 270, 2");
    bool told = false, saved = false;
    for (std::size_t i = mark; i < HostCore::JournalLines().size(); ++i) {
      told = told || HostCore::JournalLines()[i] == "cannot write " + file + ": " + c.reason;
      // A match at position 0 makes this a starts-with test, whatever follows the prefix.
      saved = saved || HostCore::JournalLines()[i].rfind("library part saved", 0) == 0;
    }
    EXPECT_TRUE(told);
    EXPECT_FALSE(saved);
  }
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

TEST_F(LibParts, ARefusedCreateLeavesOverwriteOffAndNoLocation) {
  int32_t source = ZR_FindLibPart("GD3_WALL", ZR_LibPartTypeObject);
  ZR_List<ZR_LibPartSection> sections;
  struct Case {
    const char* refused;
  } cases[] = {{"HostLibPartCreate"}, {"HostLibPartSectionAdd"}, {"HostLibPartSave"}};
  // Each round refuses a later step of the creation, so cleanup is checked with progressively more
  // work already done.
  for (const Case& c : cases) {
    ZR_LibPartSection params;
    ASSERT_TRUE(ZR_FindLibPartSection(source, "PARD", params, nullptr));
    sections.Clear();
    sections.Insert(params, -1);
    HostCore::RefuseOperation(c.refused, APIERR_REFUSED);
    // A value that is not a failure answer, so the -1 below must have been written by the call.
    int32_t index = 7;
    EXPECT_FALSE(ZR_CreateLibPartFrom(source, ZR_Location(home.c_str()), sections, false, false, "Bar", "", false,
                                      nullptr, nullptr, nullptr, false, nullptr, &index))
        << c.refused;
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(HostCore::LibraryOverwriteOn());
    EXPECT_EQ(ZR_FindLibPart("Bar", ZR_LibPartTypeObject), -1);
    EXPECT_EQ(IOTesting::LiveLocationCount(), locations) << c.refused;
    // Without this the refused create of the first round would also stop the second and third, and
    // their own steps would not be reached.
    HostCore::ClearRefusals();
  }
}

TEST_F(LibParts, CreatingOverAPartOfTheSameNameReplacesItOnlyWithOverwriteOn) {
  API_LibPart record{};
  record.typeID = API_LibType_Object;
  ZR_SetLibPartRecordName(record, "GD3_WALL");
  IO::Location folder = IO::Location::FromNative(home.string());
  record.location = &folder;
  // The direct host call runs with overwrite off, so the name already taken by the terrain
  // library's part is refused.
  EXPECT_EQ(HostLibPartCreate(&record), APIERR_NAMEALREADYUSED);

  // Through the common library the overwrite is on for the create: the part keeps its number.
  int32_t wall = ZR_FindLibPart("GD3_WALL", ZR_LibPartTypeObject);
  int32_t count = HostCore::LibraryPartCount();
  // A separate heap copy for this call; it stays the caller's and is deleted afterwards.
  record.location = new IO::Location(folder);
  ZR_List<ZR_LibPartSection> none;
  int32_t index = 0;
  ASSERT_TRUE(ZR_CreateLibPart(record, none, nullptr, nullptr, nullptr, false, nullptr, &index));
  delete record.location;
  EXPECT_EQ(index, wall);
  EXPECT_EQ(HostCore::LibraryPartCount(), count);
  // The file is written to the folder in the record, not over the terrain library's file, although
  // the part takes the place of the one loaded from there.
  EXPECT_TRUE(fs::exists(home / "GD3_WALL.gsm"));
}

TEST_F(LibParts, TheHostRefusesAParameterSectionItCannotRead) {
  API_LibPart record{};
  ZR_SetLibPartRecordName(record, "Broken");
  IO::Location folder = IO::Location::FromNative(home.string());
  record.location = &folder;
  // The part has to be begun first, as the sections below are added to the part under creation.
  ASSERT_EQ(HostLibPartCreate(&record), NoError);
  API_LibPartSection pard{FourCC("PARD"), 0, 0, 0};
  // The inputs are 0, 19, 20 and 22 bytes long, and the size printed on failure tells which one
  // was accepted. The last gives its length of 4 explicitly, because a plain literal would be cut
  // at its first zero byte.
  const std::string cases[] = {"", std::string(19, 'x'), std::string(16, '\0') + "\xff\xff\xff\x7f",
                               std::string(16, '\0') + std::string("\x02\0\0\0", 4) + "{}"};
  for (const std::string& bytes : cases) {
    GSHandle h = HandleOf(bytes);
    EXPECT_EQ(HostLibPartSectionAdd(&pard, h), APIERR_BADPARS) << bytes.size();
    BMKillHandle(&h);
  }
}

TEST_F(LibParts, UpdatingTheParameterSectionChangesThePartsDefaults) {
  int32_t prefs = ZR_FindLibPart("GD3_PREFS", ZR_LibPartTypeObject);
  ZR_LibPartSection section;
  ASSERT_TRUE(ZR_FindLibPartSection(prefs, "PARD", section, nullptr));
  ZR_ParamAccessor params(section.data, true, true);
  // The accessor works on the section's own handle, so the new pen is already in section.data when
  // the update sends it. An answer of 0 or more means the parameter was found.
  ASSERT_GE(params.SetDouble("punti_2D_pen", 33), 0);
  // The size travels beside the parameter bytes, so it is changed as well to check that both reach
  // the part's defaults.
  section.a = 4.5;
  ASSERT_TRUE(ZR_UpdateLibPartSection(prefs, section, nullptr));

  GSHandle defaults = nullptr;
  double a = 0.0;
  ASSERT_TRUE(ZR_GetLibPartParams(prefs, &defaults, &a, nullptr, nullptr));
  ZR_ParamAccessor read(defaults, true, true);
  EXPECT_EQ(read.GetDouble("punti_2D_pen"), 33.0);
  EXPECT_EQ(a, 4.5);
  // Parameters obtained from ZR_GetLibPartParams belong to the caller and are released through the
  // host's own function.
  HostLibPartParamsFree(&defaults);

  HostCore::SetLibraryPartMissing(prefs, true);
  EXPECT_FALSE(ZR_UpdateLibPartSection(prefs, section, nullptr));
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

TEST_F(LibParts, ToolDefaultsTakeThePartAndLeaveTheCallersParameters) {
  // Index -1 and no element: only the tool changes.
  EXPECT_EQ(ZR_SetToolLibPartDefaults(-1, nullptr, nullptr, nullptr, APIElem::Object, 0), NoError);
  // Only the toolbox item has moved; the journal check that follows confirms that no element
  // defaults were written.
  EXPECT_EQ(HostCore::CurrentToolboxItem().typeID, APIElem::Object);
  EXPECT_FALSE(HostCore::JournalContains("defaults changed"));

  int32_t wall = ZR_FindLibPart("GD3_WALL", ZR_LibPartTypeObject);
  GSHandle params = nullptr;
  ASSERT_TRUE(ZR_GetLibPartParams(wall, &params, nullptr, nullptr, nullptr));
  ZR_ParamAccessor accessor(params, true, true);
  accessor.SetDouble("A", 2.0);
  accessor.SetDouble("B", 3.0);
  API_ToolBoxItem other{APIElem::Wall, 0};
  // Switches the tool away from Object first; otherwise the check after the next call would pass
  // on what the earlier call left.
  HostEnvironmentRequest(HostOps::FourCC("STBX"), &other, nullptr);
  ASSERT_EQ(ZR_SetToolLibPartDefaults(wall, params, nullptr, nullptr, APIElem::Object, 0), NoError);
  EXPECT_EQ(HostCore::CurrentToolboxItem().typeID, APIElem::Object);

  API_Element defaults{};
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementAndMemo(&defaults, &memo, APIElem::Object, 0), NoError);
  EXPECT_EQ(defaults.object.libInd, wall);
  // Parameters A and B also become the element's ratios: 2.0 set above arrives as xRatio and 3.0
  // as yRatio.
  EXPECT_EQ(defaults.object.xRatio, 2.0);
  EXPECT_EQ(defaults.object.yRatio, 3.0);
  ZR_ParamAccessor stored(memo.params, true, true);
  EXPECT_EQ(stored.GetDouble("ZZYZX"), 3.0);
  HostElementMemoFree(&memo);
  // The caller's handle is still whole.
  EXPECT_EQ(accessor.GetDouble("A"), 2.0);
  // Released by the test, because the call used the handle without taking it over.
  HostLibPartParamsFree(&params);

  HostCore::RefuseOperation("GTBX", APIERR_REFUSED);
  // The host's error code is passed on unchanged when reading the current toolbox item is refused.
  EXPECT_EQ(ZR_SetToolLibPartDefaults(wall, nullptr, nullptr, nullptr, APIElem::Object, 0), APIERR_REFUSED);
}

}  // namespace
