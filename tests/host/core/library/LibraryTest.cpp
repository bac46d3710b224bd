/*
 * Checks the part library: finding parts, reading and copying their parameters, refusing malformed
 * descriptions, keeping parts in the project file, and exploding a placed part into its fixed
 * symbol. The fixture starts each test from a reset session with the terrain folder loaded; tests
 * that need other parts write a small .gsm file into a temporary folder and add that as well.
 * Toolbox and preference requests are tested against the same session. The symbol tests receive
 * primitives through a callback that stores them by way of the shared pointer collected, which
 * must be set before enumeration starts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/core/script/Script.h"
#include "host/core/addons/Toolbox.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/Location.h"
#include "host/core/project/LibraryJson.h"
#include "tests/support/TempFolder.h"

namespace {

// Needs SELVO_SOURCE_DIR in the environment, naming the folder that holds
// resources/terrain/library.
std::string TerrainLibrary() { return std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/terrain/library"; }

// Copies size() + 1 characters so that the closing zero comes along. The length is not checked, so
// the name and its zero must fit into docu_UName.
void SetName(API_LibPart& part, const std::u16string& name) {
  std::char_traits<char16_t>::copy(part.docu_UName, name.c_str(), name.size() + 1);
}

// Walks the records in order and returns a pointer into the handle's own block, or null if no name
// matches. The pointer is good only as long as the handle is neither freed nor resized.
const API_AddParType* FindRecord(GSHandle params, const char* name) {
  const API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0; i < API_AddParCount(params); ++i)
    if (std::string(records[i].name) == name)
      return &records[i];
  return nullptr;
}

class Library : public ::testing::Test {
protected:
  void SetUp() override {
    // The reset runs before the folder is added and again in TearDown, so parts, settings and
    // scripts of one test do not reach the next.
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(TerrainLibrary(), error)) << error;
  }
  void TearDown() override { HostCore::ResetSession(); }
};

TEST_F(Library, SearchFindsPartsByNameIgnoringCaseAndByIdentity) {
  API_LibPart part{};
  part.typeID = API_LibType_Object;
  // The lower-case spelling must find the part whose file is GD3_PREFS.gsm.
  SetName(part, u"gd3_prefs");
  ASSERT_EQ(HostLibPartSearch(&part), NoError);
  EXPECT_EQ(part.index, HostCore::FindLibraryPart("GD3_PREFS"));
  EXPECT_EQ(std::u16string(part.file_UName), u"GD3_PREFS.gsm");
  EXPECT_FALSE(part.missingDef);
  ASSERT_NE(part.location, nullptr);
  EXPECT_EQ(part.location->ToNative(), TerrainLibrary() + "/GD3_PREFS.gsm");
  // A successful search hands over a location object that the caller has to delete.
  delete part.location;

  // Only the identity is filled in; the name stays empty, so a match can come from ownUnID alone.
  API_LibPart byIdentity{};
  std::copy(std::begin(part.ownUnID), std::end(part.ownUnID), byIdentity.ownUnID);
  ASSERT_EQ(HostLibPartSearch(&byIdentity), NoError);
  EXPECT_EQ(byIdentity.index, part.index);
  delete byIdentity.location;

  // The name exists, but the requested type does not fit the part, and that counts as not found.
  API_LibPart wrongType{};
  wrongType.typeID = API_LibType_Door;
  SetName(wrongType, u"GD3_PREFS");
  EXPECT_EQ(HostLibPartSearch(&wrongType), APIERR_BADID);
  API_LibPart unknown{};
  SetName(unknown, u"GD3_NOTHING");
  EXPECT_EQ(HostLibPartSearch(&unknown), APIERR_BADID);
  // A failed search leaves the location null, so there is nothing to delete.
  EXPECT_EQ(unknown.location, nullptr);
}

TEST_F(Library, ParametersComeWithSizesAndFreeCompletely) {
  int32_t index = HostCore::FindLibraryPart("GD3_CONTOURLINES");
  // Counted before the parameters are fetched, so that the comparison after HostLibPartParamsFree
  // shows whether the handle and all arrays inside it were released.
  int64_t before = GSRootTesting::LiveBlockCount();
  double a = 0.0, b = 0.0;
  int32_t count = 0;
  GSHandle params = nullptr;
  ASSERT_EQ(HostLibPartGetParams(index, &a, &b, &count, &params), NoError);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(count, API_AddParCount(params));

  const API_AddParType* colours = FindRecord(params, "rgb_colore");
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->typeID, API_ParT_RealNum);
  EXPECT_EQ(colours->dim1, 4);
  EXPECT_EQ(colours->dim2, 3);
  // The 4 x 3 values lie in one flat block of doubles, and index 3 is the fourth of the twelve.
  EXPECT_DOUBLE_EQ(reinterpret_cast<const double*>(*colours->value.array)[3], 140.0 / 255.0);
  const API_AddParType* ids = FindRecord(params, "identificatori");
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->typeID, API_ParT_CString);
  // Text cells take only their characters and a closing zero, so two empty cells come to 2 x 2 = 4
  // bytes.
  EXPECT_EQ(BMGetHandleSize(ids->value.array), 2 * static_cast<GSSize>(sizeof(char16_t)));  // two empty cells
  const API_AddParType* macro = FindRecord(params, "macro_name");
  ASSERT_NE(macro, nullptr);
  // A single text is held in the record itself, in uStr, and not in an array handle.
  EXPECT_EQ(macro->value.uStr[0], u'\0');

  EXPECT_EQ(HostLibPartParamsFree(&params), NoError);
  EXPECT_EQ(params, nullptr);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
  // Index 0 names no part.
  EXPECT_EQ(HostLibPartGetParams(0, nullptr, nullptr, nullptr, &params), APIERR_BADID);
}

TEST_F(Library, AMissingDefinitionIsListedButHasNoParameters) {
  int32_t index = HostCore::FindLibraryPart("GD3_WALL");
  // The part keeps its place in the list: HostLibPartGet still succeeds and reports missingDef,
  // while a request for its parameters is refused and leaves the handle null.
  HostCore::SetLibraryPartMissing(index, true);
  API_LibPart part{};
  part.index = index;
  ASSERT_EQ(HostLibPartGet(&part), NoError);
  EXPECT_TRUE(part.missingDef);
  delete part.location;
  GSHandle params = nullptr;
  EXPECT_EQ(HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params), APIERR_BADID);
  EXPECT_EQ(params, nullptr);
}

TEST_F(Library, ParametersSurviveJsonAndDuplicationAndFailedCopiesLeakNothing) {
  GSHandle params = HostCore::LibraryPartParameters(HostCore::FindLibraryPart("GD3_POINT_MARKER"));
  ASSERT_NE(params, nullptr);
  // The JSON form is what the test compares by: a handle rebuilt from it, and later a duplicate,
  // must give the same form again.
  nlohmann::json form = HostCore::ParametersToJson(params);
  std::string error;
  GSHandle back = HostCore::ParametersFromJson(form, error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(HostCore::ParametersToJson(back), form);

  GSHandle copy = HostCore::DuplicateParameters(params);
  ASSERT_NE(copy, nullptr);
  // Equal contents are not enough. The copy needs array blocks of its own, since both handles are
  // disposed of separately at the end.
  EXPECT_NE(FindRecord(copy, "coordinates")->value.array, FindRecord(params, "coordinates")->value.array);
  EXPECT_EQ(HostCore::ParametersToJson(copy), form);

  // Taken while params, back and copy are all alive, so any difference comes from the failed
  // duplicates alone.
  int64_t before = GSRootTesting::LiveBlockCount();
  for (int32_t skip = 0; skip < 3; ++skip) {  // the handle, then its two arrays
    // Lets that many allocations through and fails the next one. With skip at 2, the handle and
    // the first array already exist when the second array fails, and both must be released before
    // null is returned.
    GSRootTesting::AllocationFailure failure(skip);
    EXPECT_EQ(HostCore::DuplicateParameters(params), nullptr) << skip;
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), before) << skip;
  }
  for (GSHandle* h : {&params, &back, &copy})
    HostCore::DisposeParameters(*h);
}

TEST_F(Library, MalformedDescriptionsAreRefusedWithTheirFileAndFault) {
  // Each case breaks one rule. The first name has 32 characters, one more than the 31 allowed, and
  // dim [2, 2] calls for 2 x 2 = 4 values where only 3 are given.
  struct Case {
    const char* parameter;
    const char* fault;
  } cases[] = {
      {R"({"name": "abcdefghijabcdefghijabcdefghij12", "type": "length", "value": 1})", "1 to 31 bytes"},
      {R"({"name": "x", "type": "colour", "value": 1})", "unknown type"},
      {R"({"name": "x", "type": "real", "dim": [2, 2], "value": [1, 2, 3]})", "dim1 x dim2"},
      {R"({"name": "x", "type": "string", "value": 3})", "text value"},
      {R"({"name": "x", "type": "real", "dim": [0, 2], "value": []})", "two positive"},
  };
  const TempFolder folder("library-test");
  for (const Case& c : cases) {
    folder.Clear();
    // The stream is a temporary that closes at the end of this statement, so the whole file is
    // written before the folder is read.
    std::ofstream(folder / "BROKEN.gsm") << R"({"parameters": [)" << c.parameter << "]}";
    int32_t count = HostCore::LibraryPartCount();
    std::string error;
    EXPECT_FALSE(HostCore::AddLibraryFolder(folder.string(), error)) << c.parameter;
    EXPECT_NE(error.find("BROKEN.gsm"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // A refused folder must add no parts at all.
    EXPECT_EQ(HostCore::LibraryPartCount(), count);
  }
}

TEST_F(Library, TheProjectKeepsFoldersAndPartsAndLoadsHandWrittenFolders) {
  int32_t count = HostCore::LibraryPartCount();
  std::string saved = HostCore::SaveProject();
  // Empties the library first, so that the parts counted after loading can come only from the
  // saved text.
  HostCore::ResetSession();
  EXPECT_EQ(HostCore::LibraryPartCount(), 0);
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::LibraryPartCount(), count);
  EXPECT_EQ(HostCore::SaveProject(), saved);

  // Every key the save writes for a part loads again (a project saved with a placeable template part
  // that carries descriptions opens as it was saved).
  nlohmann::json withKeys = nlohmann::json::parse(saved);
  // A reference into withKeys: the edits below change the document that is dumped, and the loop
  // further down compares the new save with the same values.
  nlohmann::json& part = withKeys["library"]["folders"][0]["parts"][0];
  part["template"] = true;
  part["placeable"] = true;
  part["ownerID"] = 7;
  part["version"] = 3;
  part["descriptions"] = "QUJD";
  ASSERT_TRUE(HostCore::LoadProject(withKeys.dump(), error)) << error;
  const nlohmann::json again = nlohmann::json::parse(HostCore::SaveProject());
  for (const char* key : {"template", "placeable", "ownerID", "version", "descriptions"})
    EXPECT_EQ(again["library"]["folders"][0]["parts"][0][key], part[key]) << key;

  // This folder gives only a path and no parts, so the load has to read them from disk. The extra
  // braces make "folders" a list holding one object.
  nlohmann::json byPath = {{"format", "selvo-project"}, {"library", {{"folders", {{{"path", TerrainLibrary()}}}}}}};
  ASSERT_TRUE(HostCore::LoadProject(byPath.dump(), error)) << error;
  EXPECT_EQ(HostCore::LibraryPartCount(), count);
  // A folder that cannot be found fails the whole load, and the error names its path.
  nlohmann::json broken = {{"format", "selvo-project"}, {"library", {{"folders", {{{"path", "/no/such/folder"}}}}}}};
  EXPECT_FALSE(HostCore::LoadProject(broken.dump(), error));
  EXPECT_NE(error.find("/no/such/folder"), std::string::npos) << error;
}

TEST_F(Library, ToolboxItemIsReadAndSwitched) {
  // Starts at -1 so that the 0 expected below must have been written by the request.
  API_ToolBoxItem item{-1, -1};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GTBX"), &item, nullptr), NoError);
  EXPECT_EQ(item.typeID, 0);
  API_ToolBoxItem object{6, 0};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("STBX"), &object, nullptr), NoError);
  EXPECT_EQ(HostCore::CurrentToolboxItem().typeID, 6);
  EXPECT_TRUE(HostCore::JournalContains("toolbox item 6"));
  EXPECT_EQ(HostEnvironmentRequest(HostOps::FourCC("GTBX"), nullptr, nullptr), APIERR_BADPARS);
}

TEST_F(Library, WorkingUnitsAreProjectDataReadWithKindZero) {
  API_WorkingUnitPrefs units{-1};
  // The kind travels as the value of the pointer argument and points at nothing, which is why the
  // nullptr further down, kind zero, reads the working units as well.
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GPRF"), &units, reinterpret_cast<void*>(API_PrefsKind_WorkingUnits)), NoError);
  EXPECT_EQ(units.lengthUnit, 0);
  // Differs from the initial 0, so the 5 read after the reset can come only from the project file.
  HostCore::SetWorkingUnits({5});
  std::string saved = HostCore::SaveProject();
  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GPRF"), &units, nullptr), NoError);
  EXPECT_EQ(units.lengthUnit, 5);
  // A kind of 3 is refused by this request.
  EXPECT_EQ(HostEnvironmentRequest(HostOps::FourCC("GPRF"), &units, reinterpret_cast<void*>(intptr_t{3})), APIERR_BADPARS);
}

TEST_F(Library, KeepZoomedDetailIsReadWithKindEightAndSetByTheScript) {
  // Starts as true, so the false expected next must have been written by the request.
  API_ImagingAndCalcPrefs prefs{true};
  void* kind = reinterpret_cast<void*>(intptr_t{API_PrefsKind_ImagingAndCalc});
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GPRF"), &prefs, kind), NoError);
  EXPECT_FALSE(prefs.keepZoomedDetailOnRebuild);
  // Turning it on first makes "off" a real change and not just the initial value read again.
  for (const char* value : {"on", "off"}) {
    HostCore::SetScript(HostCore::ParseScript(std::string("preferences keepzoom ") + value + "\n"));
    HostCore::ScriptLine line;
    ASSERT_TRUE(HostCore::NextScriptLine(line));
    HostCore::PlayScriptLine(line);
    ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GPRF"), &prefs, kind), NoError);
    EXPECT_EQ(prefs.keepZoomedDetailOnRebuild, std::string(value) == "on");
  }
  HostCore::SetScript(HostCore::ParseScript("preferences keepzoom maybe\n"));
  HostCore::ScriptLine line;
  ASSERT_TRUE(HostCore::NextScriptLine(line));
  // The bad value passes ParseScript and is noticed only when the line is played, which stops the
  // script with an exception.
  EXPECT_THROW(HostCore::PlayScriptLine(line), HostCore::ScriptStop);
}

}  // namespace

namespace {

// Gathers what one enumeration delivers. Entries of texts and contents are added together, so the
// same index in both belongs to one text; points are only counted.
struct Collected {
  std::vector<API_PrimLine> lines;
  std::vector<API_PrimText> texts;
  std::vector<std::string> contents;
  int points = 0;
};
// The callback has no argument for the caller's own data, so the receiver is passed through this
// pointer. Collect uses it without a check: set it before enumerating and clear it afterwards, as
// the local it points to goes away with the test.
Collected* collected = nullptr;

// Copies each primitive, so nothing depends on the host's memory after the call returns. For a
// text, par1 is its zero-terminated content; other kinds are passed over, and NoError is returned
// in every case.
GSErrCode Collect(int32_t kind, const void* primitive, const void* par1, const void*, const void*) {
  if (kind == APIPrim::Line)
    collected->lines.push_back(*static_cast<const API_PrimLine*>(primitive));
  if (kind == APIPrim::Point)
    ++collected->points;
  if (kind == APIPrim::Text) {
    collected->texts.push_back(*static_cast<const API_PrimText*>(primitive));
    collected->contents.emplace_back(static_cast<const char*>(par1));
  }
  return NoError;
}

// Writes a part with the symbol into the (emptied) folder.
void WriteSymbolPart(const TempFolder& folder, const std::string& symbol) {
  folder.Clear();
  // The symbol is pasted in as raw JSON text, which lets a test supply a malformed one.
  std::ofstream(folder / "SIGN.gsm") << R"({"A": 1.0, "B": 1.0, "symbol": )" << symbol << "}";
}

}  // namespace

// A part's fixed 2D symbol is what explode hands out for a placed part: its lines and texts moved to the
// object's position, the texts with their look (pen, face, justification, box width) as described.
TEST_F(Library, APlacedPartExplodesIntoItsFixedSymbol) {
  const TempFolder folder("symbol-test");
  WriteSymbolPart(folder,
      R"([{"line": [0, 0, 6, 0]}, {"line": [0, 0, 0, 4]}, {"hotspot": [1, 1]},
          {"text": "Caf\u00e9", "at": [-2, 3], "size": 4.5, "pen": 7, "font": 2, "face": 5, "just": 1, "width": 80}])");
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
  API_Element object{};
  object.header.typeID = APIElem::Object;
  // Fills the element with its defaults first; the part, position and ratios set below then
  // replace just those fields.
  ASSERT_EQ(HostElementGetDefaults(&object, nullptr), NoError);
  object.object.libInd = HostCore::FindLibraryPart("SIGN");
  object.object.pos = {10, 20};
  object.object.xRatio = object.object.yRatio = 1.0;
  ASSERT_EQ(HostElementCreate(&object, nullptr), NoError);

  Collected got;
  collected = &got;
  ASSERT_EQ(HostElementEnumeratePrimitives(&object.header, &Collect), NoError);
  collected = nullptr;
  ASSERT_EQ(got.lines.size(), 2u);
  // With the object at (10, 20) and both ratios 1, the line from 0 to 6 runs from x = 10 to 16,
  // and the upright line ends at y = 20 + 4 = 24.
  EXPECT_EQ(got.lines[0].c1.x, 10);
  EXPECT_EQ(got.lines[0].c2.x, 16);
  EXPECT_EQ(got.lines[1].c2.y, 24);
  EXPECT_EQ(got.points, 1);
  ASSERT_EQ(got.texts.size(), 1u);
  const API_PrimText& t = got.texts[0];
  // The offset -2, 3 is added to the position: 10 - 2 = 8 and 20 + 3 = 23.
  EXPECT_EQ(t.loc.x, 8);
  EXPECT_EQ(t.loc.y, 23);
  EXPECT_EQ(t.size, 4.5);
  EXPECT_EQ(t.head.pen, 7);
  EXPECT_EQ(t.font, 2);
  EXPECT_EQ(t.faceBits, 5);
  EXPECT_EQ(t.just, 1);
  EXPECT_EQ(t.width, 80);
  EXPECT_EQ(got.contents[0], "Caf\xE9");  // the add-ons read 8-bit text
  // The accented letter is one byte here, so the length is 4; in UTF-8 it would be 5.
  EXPECT_EQ(t.textLength, 4);

  // The symbol stays with the part through the project file.
  std::string saved = HostCore::SaveProject();
  EXPECT_NE(saved.find("\"symbol\""), std::string::npos);
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::SaveProject(), saved);
}

// Texts naming a text parameter show the placed object's value, row by row: a row it lacks or leaves
// empty shows nothing, and a parameter the object lacks leaves the symbol's own text.
TEST_F(Library, SymbolTextsShowThePlacedObjectsTextParameters) {
  const TempFolder folder("symbol-param");
  std::ofstream(folder / "SIGN.gsm") << R"({"A": 1.0, "B": 1.0, "parameters": [
      {"name": "LINES", "type": "string", "dim": [3, 1], "value": ["North", "", "Caf\u00e9"]},
      {"name": "NOTE", "type": "string", "value": "Hello"}],
    "symbol": [
      {"text": "one", "param": "LINES", "row": 1, "at": [0, 0]},
      {"text": "two", "param": "LINES", "row": 2, "at": [0, 1]},
      {"text": "three", "param": "LINES", "row": 3, "at": [0, 2]},
      {"text": "four", "param": "LINES", "row": 4, "at": [0, 3]},
      {"text": "note", "param": "NOTE", "at": [0, 4]},
      {"text": "note 2", "param": "NOTE", "row": 2, "at": [0, 5]},
      {"text": "fixed", "param": "ABSENT", "at": [0, 6]},
      {"text": "plain", "at": [0, 7]}]})";
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
  API_Element object{};
  object.header.typeID = APIElem::Object;
  ASSERT_EQ(HostElementGetDefaults(&object, nullptr), NoError);
  object.object.libInd = HostCore::FindLibraryPart("SIGN");
  object.object.xRatio = object.object.yRatio = 1.0;
  API_ElementMemo memo{};
  // Fetches the part's parameters to serve as the object's own values. The two sizes and the count
  // are not needed, and the call accepts null for them.
  ASSERT_EQ(HostLibPartGetParams(object.object.libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
  ASSERT_EQ(HostElementCreate(&object, &memo), NoError);
  // The memo's parameter handle still belongs to the test after the element is created, so it is
  // freed here.
  HostElementMemoFree(&memo);

  Collected got;
  collected = &got;
  ASSERT_EQ(HostElementEnumeratePrimitives(&object.header, &Collect), NoError);
  collected = nullptr;
  // Eight texts leave five: row 2 of LINES is empty, row 4 lies beyond its three rows, and NOTE
  // has no row 2. A text that gives no row, like "note", shows the first one.
  EXPECT_EQ(got.contents, (std::vector<std::string>{"North", "Caf\xE9", "Hello", "fixed", "plain"}));
  ASSERT_EQ(got.texts.size(), 5u);
  // The second text shown is the third in the symbol, since the empty row before it was dropped,
  // so it keeps its own y of 2.
  EXPECT_EQ(got.texts[1].loc.y, 2);
  EXPECT_EQ(got.texts[1].textLength, 4);
}

TEST_F(Library, MalformedSymbolsAreRefusedWithTheirFault) {
  // Each fault is a piece of the expected message, often the quoted key that is wrong. Rows are
  // whole numbers counted from 1, so both 0 and 1.5 are refused, and "param" must be a text that
  // is not empty.
  struct Case {
    const char* symbol;
    const char* fault;
  } cases[] = {
      {R"({"line": [0, 0, 1, 1]})", "not a list"},
      {R"([{"line": [0, 0, 1]}])", "[x1, y1, x2, y2]"},
      {R"([{"line": [0, 0, 1, "a"]}])", "[x1, y1, x2, y2]"},
      {R"([{"hotspot": [0]}])", "[x, y]"},
      {R"([{"text": "a"}])", "\"at\""},
      {R"([{"text": "a", "at": [0, 0], "face": 9}])", "\"face\""},
      {R"([{"text": "a", "at": [0, 0], "just": 3}])", "\"just\""},
      {R"([{"text": "a", "at": [0, 0], "width": -1}])", "\"width\""},
      {R"([{"text": "a", "at": [0, 0], "colour": 1}])", "unknown text key"},
      {R"([{"arc": [0, 0, 1]}])", "a hotspot, a line or a text"},
      {R"([{"text": "a", "at": [0, 0], "param": ""}])", "\"param\""},
      {R"([{"text": "a", "at": [0, 0], "param": 3}])", "\"param\""},
      {R"([{"text": "a", "at": [0, 0], "param": "P", "row": 0}])", "\"row\""},
      {R"([{"text": "a", "at": [0, 0], "param": "P", "row": 1.5}])", "\"row\""},
  };
  for (const Case& c : cases) {
    const TempFolder folder("symbol-test");
    WriteSymbolPart(folder, c.symbol);
    // Counted after the terrain folder is loaded and before the bad one is tried, so an unchanged
    // count shows that no part of the refused folder was kept.
    int32_t count = HostCore::LibraryPartCount();
    std::string error;
    EXPECT_FALSE(HostCore::AddLibraryFolder(folder.string(), error)) << c.symbol;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.symbol << ": " << error;
    EXPECT_EQ(HostCore::LibraryPartCount(), count);
  }
}
