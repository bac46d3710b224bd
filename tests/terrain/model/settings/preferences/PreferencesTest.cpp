/*
 * These tests check how the command settings are saved to the preferences file and loaded again.
 * Saving writes a tag, a count and one element for each parameter of the library part GD3_PREFS;
 * loading applies the elements to a copy of the part's parameters and fills the records from that.
 * Many tests write the file byte by byte with Bytes, so that damaged or unusual content can be
 * tried. The fixture needs the host, the terrain library, the font list and a temporary home
 * folder, set up in that order of need. Others make the part unavailable or let file operations
 * fail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/dialogs/ZR_Fonts.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/io/FileSystem.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/settings/Preferences.h"
#include "host/core/project/LibraryJson.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// SELVO_SOURCE_DIR must be set in the environment, because a std::string cannot be built from the
// null pointer that getenv returns otherwise.
std::string TerrainLibrary() { return std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/terrain/library"; }

// Bytes of a preferences file, little-endian.
struct Bytes {
  std::string data;
  // Each writer returns the object itself, so a file can be written as one chain of calls.
  Bytes& Raw(const std::string& text) {
    data += text;
    return *this;
  }
  Bytes& Long(int32_t v) {
    // The lowest byte goes first: 9 becomes 09 00 00 00. The cast to unsigned keeps the shift well
    // defined for negative counts, so -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i)
      data.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& Double(double v) {
    uint64_t bits = 0;
    // The bits are copied into an integer first, so the byte order comes from the shifts and not
    // from the machine.
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
      data.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& Kind(int kind) {
    data.push_back(static_cast<char>(kind));
    return *this;
  }
  // A text is its byte count followed by the bytes, with no terminating zero: "odd" is 03 00 00 00
  // and then three letters.
  Bytes& Text(const std::string& text) { return Long(static_cast<int32_t>(text.size())).Raw(text); }
};

// The count is written as given and not compared with the elements that follow, which lets a test
// announce more or fewer.
Bytes Header(int32_t count) { return Bytes().Raw("ZRPF").Long(count); }

// A file that is missing or cannot be opened gives an empty string, so callers check for content
// before they compare.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Preferences : public ::testing::Test {
protected:
  void SetUp() override {
    // The home folder has to be in place before the path of the preferences file is asked for
    // below.
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_CustomTexts.Clear();
    // English texts are set because the tests compare alerts with their English wording.
    ZR_Language = 1;
    ZR_Language_Ext = ZR_NoExtendedLanguage;
    ZR_LanguageOffset = ZR_EnglishOffset;
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(TerrainLibrary(), error)) << error;
    // The list has to be loaded before the default font name is used for the built-in settings.
    ASSERT_TRUE(ZR_LoadFontList());
    path = GetPreferencesFilePath().GetText();
    ASSERT_FALSE(path.empty());
    settings.SetBuiltInDefaults(ZR_GetDefaultFontName().GetText());
  }
  void TearDown() override {
    // A failure still armed by a test that stopped early must not reach the next one.
    IOTesting::StopFailing();
    ZR_FreeFontList();
    HostCore::ResetSession();
  }

  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // code under test opens the file. Earlier content is replaced.
  void WriteFile(const Bytes& bytes) { std::ofstream(path, std::ios::binary) << bytes.data; }
  static bool SettingsErrorShown() {
    for (const auto& alert : DGHost::Alerts())
      if (alert.largeText == "Error while managing settings.")
        return true;
    return false;
  }
  // The caller owns the returned handle and frees it with HostLibPartParamsFree.
  static GSHandle PrefsDefaults() {
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(ZR_FindLibPart("GD3_PREFS", 4), &params, nullptr, nullptr, nullptr));
    return params;
  }

  TempFolder home{"prefs"};
  std::string path;
  CommandSettings settings;
};

TEST_F(Preferences, SaveWritesTheTaggedFileOfEveryParameterAndLoadBringsTheRecordsBack) {
  settings.terrainSettings.name = "";  // an empty text is stored as the count 0
  settings.pointSettings.pen2D = 21;
  settings.contourLineSettings.colours[2] = {0.25, 0.5, 0.75};
  settings.SavePreferences();
  EXPECT_FALSE(SettingsErrorShown());
  std::string file = ReadAll(path);
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(file.substr(0, 4), "ZRPF");
  int32_t count = 0;
  // The count follows the four tag bytes; copying it avoids reading an int32_t through a char
  // pointer.
  std::memcpy(&count, file.data() + 4, 4);
  GSHandle defaults = PrefsDefaults();
  EXPECT_EQ(count, API_AddParCount(defaults));
  HostLibPartParamsFree(&defaults);
  // The bytes searched for are kind 3, the name length 10, "terrain_ID" and a text count of 0, or
  // 1 + 4 + 10 + 4 = 19 bytes. The length is passed because the zeros would otherwise end the
  // string early.
  EXPECT_NE(file.find(std::string("\x03\x0a\0\0\0terrain_ID\0\0\0\0", 19)), std::string::npos);

  ZR_Preferences prefs;
  ASSERT_TRUE(prefs.Read(path.c_str(), true));
  for (int32_t i = 0; i < prefs.GetCount(); ++i) {
    int32_t kind = prefs[i].kind;
    // Saving uses these four kinds only. The reader also accepts kind 1, a 32-bit number, which
    // another test here writes by hand.
    EXPECT_TRUE(kind == 2 || kind == 3 || kind == 5 || kind == 6) << prefs[i].name.GetText();
  }

  CommandSettings loaded;
  loaded.LoadPreferences();
  EXPECT_FALSE(SettingsErrorShown());
  EXPECT_EQ(loaded.pointSettings.pen2D, 21);
  EXPECT_STREQ(loaded.terrainSettings.name.GetText(), "");
  EXPECT_EQ(loaded.contourLineSettings.colours[2].f_green, 0.5);
  EXPECT_EQ(loaded.wallSettings.height, settings.wallSettings.height);
  EXPECT_STREQ(loaded.markerSettings.fontName.GetText(), settings.markerSettings.fontName.GetText());
  // The part itself never changes.
  ZR_LibPartSection section;
  ASSERT_TRUE(ZR_FindLibPartSection(ZR_FindLibPart("GD3_PREFS", 4), "PARD", section, nullptr));
  // The part still says 10, although 21 was saved and loaded: the values go into a copy of the
  // parameters.
  EXPECT_EQ(ZR_ParamAccessor(section.data, true, true).GetDouble("punti_2D_pen"), 10.0);
}

TEST_F(Preferences, TheTriangleFlagsTravelAsShownSwitches) {
  // The value for 3D comes back as 1 or 0, so a 2 there returns as 0, while the value for 2D keeps
  // 1 and 2 apart.
  struct Case {
    int16_t item3, item11, back3, back11;
  } cases[] = {{2, 0, 2, 0}, {1, 1, 1, 1}, {2, 2, 2, 0}, {1, 0, 1, 0}};
  for (const Case& c : cases) {
    settings.terrainSettings.triangles2D = c.item3;
    settings.terrainSettings.triangles3D = c.item11;
    settings.SavePreferences();
    CommandSettings loaded;
    loaded.LoadPreferences();
    EXPECT_EQ(loaded.terrainSettings.triangles2D, c.back3) << c.item3 << " " << c.item11;
    EXPECT_EQ(loaded.terrainSettings.triangles3D, c.back11) << c.item3 << " " << c.item11;
  }
}

TEST_F(Preferences, TheReaderTakesWhatTheFormatAllowsAndRefusesWhatDoesNotFit) {
  // The last two columns are the result of Read and the number of elements left in the list. An
  // element that breaks off is still counted, so the cut-short file gives false and 2. 65536 times
  // 65536 is 2^32, which is 0 in 32 bits, so the product must be checked before it is used as a
  // size. A negative count is read as an empty list.
  struct Case {
    const char* name;
    Bytes bytes;
    bool read;
    int32_t elements;
  } cases[] = {
      {"the tag alone", Bytes().Raw("ZRPF"), false, 0},
      {"another tag", Bytes().Raw("ZRPX").Long(0), false, 0},
      {"no elements", Header(0), true, 0},
      {"a negative count", Header(-5), true, 0},
      {"kind 7 then a number", Header(2).Kind(7).Text("odd").Kind(2).Text("punti_2D_pen").Double(44), true, 2},
      {"a cut-short element", Header(2).Kind(2).Text("punti_2D_pen").Double(44).Kind(3).Text("punti_code").Long(9),
       false, 2},
      {"a negative dimension", Header(1).Kind(5).Text("show_depth_RGB").Long(-1).Long(3), false, 1},
      {"an overflowing product", Header(1).Kind(5).Text("show_depth_RGB").Long(65536).Long(65536), false, 1},
      {"more cells than bytes", Header(1).Kind(6).Text("x").Long(1000).Long(1000).Text("a"), false, 1},
      {"a string longer than the file", Header(1).Kind(3).Text("punti_code").Long(1 << 30), false, 1},
  };
  for (const Case& c : cases) {
    WriteFile(c.bytes);
    ZR_Preferences prefs;
    EXPECT_EQ(prefs.Read(path.c_str(), true), c.read) << c.name;
    EXPECT_EQ(prefs.GetCount(), c.elements) << c.name;
  }

  // Kind 7 keeps its name only; reading went on right after it.
  WriteFile(Header(2).Kind(7).Text("odd").Kind(2).Text("punti_2D_pen").Double(44));
  ZR_Preferences prefs;
  ASSERT_TRUE(prefs.Read(path.c_str(), true));
  EXPECT_STREQ(prefs[0].name.GetText(), "odd");
  EXPECT_EQ(prefs[1].numberValue, 44.0);

  // An empty list changes nothing.
  WriteFile(Header(0));
  // The list still holds the two elements of the previous file. Read has to empty it, or the old
  // pen value of 44 would show up in the comparison below.
  ASSERT_TRUE(prefs.Read(path.c_str(), true));
  GSHandle params = PrefsDefaults();
  GSHandle untouched = PrefsDefaults();
  EXPECT_TRUE(prefs.Apply(params));
  EXPECT_EQ(HostCore::ParametersToJson(params), HostCore::ParametersToJson(untouched));
  HostLibPartParamsFree(&params);
  HostLibPartParamsFree(&untouched);

  // A missing file is not read and leaves the list alone.
  fs::remove(path);
  // One element is put in so that the check can tell a list left alone from a list that was
  // cleared.
  prefs.Insert(ZR_Pref_Elem{}, -1);
  EXPECT_FALSE(prefs.Read(path.c_str(), true));
  EXPECT_EQ(prefs.GetCount(), 1);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(Preferences, WhatTheFileDoesNotMentionKeepsThePartsDefault) {
  // The line type is stored as kind 1, a 32-bit number, and the pen as kind 2, a double; both end
  // up in 16-bit fields.
  WriteFile(Header(2).Kind(2).Text("punti_2D_pen").Double(44).Kind(1).Text("constraint_linetype").Long(7));
  settings.LoadPreferences();
  EXPECT_FALSE(SettingsErrorShown());
  EXPECT_EQ(settings.pointSettings.pen2D, 44);
  EXPECT_EQ(settings.constraintSettings.lineType, 7);
  EXPECT_EQ(settings.constraintSettings.pen2D, 9);  // the part's default
  EXPECT_STREQ(settings.outlineSettings.name.GetText(), "OUTLINE");
}

TEST_F(Preferences, AFileThatDoesNotFitThePartChangesNoRecord) {
  // The three misfits are a name the part does not have, a text for a number and an array for a
  // text. In the first file a valid pen of 44 comes before the misfit, and even that must not
  // reach the records.
  const Bytes cases[] = {
      Header(2).Kind(2).Text("punti_2D_pen").Double(44).Kind(2).Text("no_such_parameter").Double(1),
      Header(1).Kind(3).Text("punti_2D_pen").Text("a text for a number"),
      Header(1).Kind(5).Text("punti_code").Long(1).Long(1).Double(2),
  };
  for (const Bytes& bytes : cases) {
    WriteFile(bytes);
    CommandSettings loaded = settings;
    loaded.LoadPreferences();
    EXPECT_TRUE(SettingsErrorShown());
    EXPECT_EQ(loaded.pointSettings.pen2D, settings.pointSettings.pen2D);
    // The alerts are cleared so that the next file has to raise its own.
    DGHost::Reset();
  }
  // An unreadable file is no error: the part's defaults are loaded.
  WriteFile(Header(1).Kind(5).Text("show_depth_RGB").Long(65536).Long(65536));
  // 77 is neither the saved nor the default value, so reading 10 afterwards proves that the
  // defaults were loaded over it.
  settings.pointSettings.pen2D = 77;
  settings.LoadPreferences();
  EXPECT_FALSE(SettingsErrorShown());
  EXPECT_EQ(settings.pointSettings.pen2D, 10);
}

TEST_F(Preferences, AFontTheProjectLacksComesBackAsTheDefaultFont) {
  std::string longName(255, 'F');
  HostCore::AddAttribute(API_FontID, longName);
  // The list was loaded in SetUp, before the font was added, so it is rebuilt to include the new
  // name.
  ZR_FreeFontList();
  ASSERT_TRUE(ZR_LoadFontList());
  std::string defaultFont = ZR_GetDefaultFontName().GetText();
  ASSERT_FALSE(defaultFont.empty());
  // The second stored name has 255 + 45 = 300 characters and must match the font of 255, so a
  // stored name is cut to 255 characters before it is looked up.
  struct Case {
    std::string stored, back;
  } cases[] = {{"No Such Font", defaultFont}, {longName + std::string(45, 'G'), longName}, {defaultFont, defaultFont}};
  for (const Case& c : cases) {
    WriteFile(Header(2).Kind(3).Text("level_font").Text(c.stored).Kind(3).Text("road_sect_text").Text(c.stored));
    settings.LoadPreferences();
    EXPECT_EQ(settings.markerSettings.fontName.GetText(), c.back);
    EXPECT_EQ(settings.sectionSettings.fontName.GetText(), c.back);
  }
}

TEST_F(Preferences, WithoutThePartSaveAndLoadShowTheDamagedPreferencesAlert) {
  HostCore::SetLibraryPartMissing(ZR_FindLibPart("GD3_PREFS", 4), true);
  settings.SavePreferences();
  settings.LoadPreferences();
  // One alert comes from saving and one from loading.
  ASSERT_EQ(DGHost::Alerts().size(), 2u);
  for (const auto& alert : DGHost::Alerts()) {
    EXPECT_EQ(alert.kind, -1);
    EXPECT_EQ(alert.title, "Glendomar 3.0");
    EXPECT_EQ(alert.largeText, "Preferences file not found or damaged.");
    EXPECT_EQ(alert.smallText, "Please install Glendomar 3.0 again, or replace the file GD3_PREFS.gsm in its library "
                               "with the one that came with Glendomar 3.0.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
  }
  EXPECT_FALSE(fs::exists(path));

  // The first opening takes the built-in defaults silently.
  DGHost::Reset();
  CommandSettings init;
  // A value that is not the default shows that InitDefaults really overwrites the record when the
  // part is missing.
  init.pointSettings.pen2D = 99;
  init.InitDefaults();
  EXPECT_TRUE(DGHost::Alerts().empty());
  CommandSettings builtIn;
  builtIn.SetBuiltInDefaults(ZR_GetDefaultFontName().GetText());
  builtIn.AssignLayer(TheAddonLayers.GetLayerIndex(0));
  EXPECT_EQ(init.pointSettings.pen2D, 10);
  EXPECT_EQ(init.generalSettings.obstaclePen, builtIn.generalSettings.obstaclePen);
  EXPECT_EQ(init.roadSettings.obstaclePen, 3);
  EXPECT_STREQ(init.sectionSettings.fontName.GetText(), builtIn.sectionSettings.fontName.GetText());
  EXPECT_EQ(init.contourDrawSettings.hotspotPen, 10);
}

TEST_F(Preferences, InitDefaultsTakesTheFileAndGivesEveryRecordTheAddOnsLayer) {
  // A file that fits only partly keeps what it applied before the mismatch.
  WriteFile(Header(3).Kind(2).Text("punti_2D_pen").Double(44).Kind(2).Text("gone").Double(1).Kind(2).Text(
      "constraint_2D_pen").Double(55));
  // Unlike LoadPreferences, InitDefaults keeps what came before the misfit and shows no alert. The
  // pen of 44 is taken, "gone" stops the run, and the 55 behind it is not reached, so the
  // constraint pen stays at the part's 9.
  CommandSettings init;
  init.InitDefaults();
  EXPECT_TRUE(DGHost::Alerts().empty());
  EXPECT_EQ(init.pointSettings.pen2D, 44);
  EXPECT_EQ(init.constraintSettings.pen2D, 9);
  EXPECT_EQ(init.pointSettings.nextNumber, 1);
  EXPECT_EQ(init.wallSettings.side.GetText(), std::string("left"));
  EXPECT_EQ(init.buildingSettings.height, 9.0);
  // The plateau's obstacle outline is read from the general parameters.
  EXPECT_EQ(init.diggingSettings.obstaclePen, init.generalSettings.obstaclePen);
  int16_t layer = TheAddonLayers.GetLayerIndex(0);
  // The built-in defaults put 1 in the layer items, so a larger index is needed to tell an
  // assigned layer from one that was forgotten.
  ASSERT_GT(layer, 1);
  const int16_t layers[] = {init.pointSettings.layer,  init.constraintSettings.layer, init.outlineSettings.layer,
                            init.terrainSettings.layer, init.contourLineSettings.layer, init.contourDrawSettings.layer,
                            init.diggingSettings.layer, init.roadSettings.layer,        init.sectionSettings.layer,
                            init.paintSettings.layer,   init.wallSettings.layer,        init.buildingSettings.layer,
                            init.sideWalkSettings.layer, init.basinSettings.layer,      init.markerSettings.layer,
                            init.obstacleSettings.layer, init.unusedSettings.layer};
  for (int16_t l : layers)
    EXPECT_EQ(l, layer);
}

TEST_F(Preferences, AFailedSaveLeavesTheLastGoodFileWhole) {
  settings.SavePreferences();
  std::string good = ReadAll(path);
  ASSERT_FALSE(good.empty());
  // The new content differs from the saved file, so any part of it that reached the file would
  // break the comparison.
  settings.pointSettings.pen2D = 61;
  // The writes fail at several depths, from the first one to far into the elements; the other two
  // rows fail the move and the opening.
  struct Case {
    IOTesting::Operation operation;
    int32_t skip;
  } cases[] = {{IOTesting::Operation::Write, 0},   {IOTesting::Operation::Write, 1},
               {IOTesting::Operation::Write, 40},  {IOTesting::Operation::Write, 500},
               {IOTesting::Operation::Move, 0}, {IOTesting::Operation::Open, 0}};
  for (const Case& c : cases) {
    DGHost::Reset();
    IOTesting::FailNext(c.operation, IO::ErrIO, c.skip);
    settings.SavePreferences();
    // Disarmed before the checks, so that a failure which was not used cannot spoil the next
    // round.
    IOTesting::StopFailing();
    EXPECT_TRUE(SettingsErrorShown()) << c.skip;
    EXPECT_EQ(ReadAll(path), good) << c.skip;
    // The temporary file next to the real one has to be removed after a failure, whichever step
    // failed.
    EXPECT_FALSE(fs::exists(path + ".tmp")) << c.skip;
  }
}

}  // namespace
