// The toolbox palette: its dispatcher against a recording command manager, the push menu, the compact
// layout of a section window, the palette manager's messages, and the default settings button.
#include "tests/terrain/ui/TerrainShellSession.h"

#include <map>

#include "host/core/plan/Views.h"
#include "terrain/model/settings/Preferences.h"

namespace {

// Records which command ran and whether the palette's items were enabled meanwhile.
class RecordingManager : public CommandManager {
public:
  // Both lists grow by one entry per command, so the same index describes the same call.
  std::vector<std::string> calls;
  std::vector<bool> enabled;

  void Record(const char* name) {
    calls.emplace_back(name);
    // Item 3 stands for the whole palette. The id is tested first, so the host is not asked about
    // an item when no palette is open.
    enabled.push_back(TerrainPalette.dialogId != 0 && DGIsItemEnabled(TerrainPalette.dialogId, 3));
  }
  void About() override { Record("About"); }
  void TextPointFile() override { Record("TextPointFile"); }
  void ImportDxf() override { Record("ImportDxf"); }
  void Point() override { Record("Point"); }
  void Outline() override { Record("Outline"); }
  void ContourLines() override { Record("ContourLines"); }
  void Terrain() override { Record("Terrain"); }
  void ShowDepth() override { Record("ShowDepth"); }
  void Plateau() override { Record("Plateau"); }
  void Sidewalk() override { Record("Sidewalk"); }
  void Road() override { Record("Road"); }
  void RoadSection() override { Record("RoadSection"); }
  void Basin() override { Record("Basin"); }
  void Building() override { Record("Building"); }
  void Wall() override { Record("Wall"); }
  void RetainingWall() override { Record("RetainingWall"); }
  void Calculate() override { Record("Calculate"); }
  void UnlinkFromTerrain() override { Record("UnlinkFromTerrain"); }
  void ShowHideLayers() override { Record("ShowHideLayers"); }
  void EditCoordinates() override { Record("EditCoordinates"); }
  void UpdateData() override { Record("UpdateData"); }
  void SpotHeights() override { Record("SpotHeights"); }
  void DefaultSettings() override { Record("DefaultSettings"); }
  void Help() override { Record("Help"); }
  // No palette item is expected to run this one. It is recorded so that a stray call would be
  // noticed as a second entry.
  void ObserveOwnElements() override { Record("ObserveOwnElements"); }
};

class TerrainPaletteTest : public TerrainShellSession {
protected:
  // Opens the palette through its menu entry, as a user does. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void OpenPalette() {
    PickMenu(32501, 1);
    ASSERT_NE(TerrainPalette.dialogId, 0);
  }
  static std::pair<int16_t, int16_t> Position(int16_t item) {
    const DGHost::DialogState dialog = *DGHost::FindDialog(TerrainPalette.dialogId);
    return {dialog.Item(item).definition.x, dialog.Item(item).definition.y};
  }
  static std::pair<int16_t, int16_t> Size() {
    const DGHost::DialogState dialog = *DGHost::FindDialog(TerrainPalette.dialogId);
    return {dialog.width, dialog.height};
  }
  // Builds the expected pair with the right integer type. A braced list cannot stand directly in
  // an EXPECT macro, because the preprocessor splits it at the comma.
  static std::pair<int16_t, int16_t> Pair(int16_t a, int16_t b) { return {a, b}; }
  // All other fields are zero; these tests set only the kind of window.
  static API_WindowInfo Window(int32_t kind) {
    API_WindowInfo window{};
    window.typeID = kind;
    return window;
  }
};

TEST_F(TerrainPaletteTest, EveryItemRunsItsOneCommandAndOnlyOutlineDisablesThePalette) {
  OpenPalette();
  RecordingManager recorder;
  // The palette now reaches a local object through this pointer, so no command may run through it
  // once the test has returned.
  SetCommandManager(&recorder);
  const std::map<int16_t, std::string> expected = {
      {1, "About"}, {3, "ImportDxf"}, {4, "Point"}, {6, "Outline"}, {7, "ContourLines"}, {8, "Terrain"},
      {9, "ShowDepth"}, {10, "Plateau"}, {11, "Sidewalk"}, {12, "Road"}, {13, "RoadSection"}, {15, "Basin"},
      {16, "Building"}, {18, "Wall"}, {19, "RetainingWall"}, {20, "Calculate"}, {21, "UnlinkFromTerrain"},
      {22, "ShowHideLayers"}, {23, "EditCoordinates"}, {24, "UpdateData"}, {25, "SpotHeights"},
      {28, "DefaultSettings"}, {29, "Help"}};
  // Walks every item number, not just the mapped ones, so an item that should do nothing is tested
  // too. Both lists are cleared first, which makes entry 0 the current item's call.
  for (int16_t item = 1; item <= TerrainPaletteItems; ++item) {
    recorder.calls.clear();
    recorder.enabled.clear();
    EXPECT_EQ(TerrainPaletteCallback(DG_MSG_CLICK, TerrainPalette.dialogId, item,
                                     reinterpret_cast<DGUserData>(&TerrainPalette), 0),
              0);
    auto it = expected.find(item);
    if (it == expected.end()) {
      EXPECT_TRUE(recorder.calls.empty()) << item;  // 2 (its push menu only), 5, 14, 17, 26, 27
      continue;
    }
    ASSERT_EQ(recorder.calls.size(), 1u) << item;
    EXPECT_EQ(recorder.calls[0], it->second);
    // Item 6, Outline, is the only click during which the palette is disabled. Afterwards item 3
    // must be enabled in every case.
    EXPECT_EQ(recorder.enabled[0], item != 6) << item;
    EXPECT_TRUE(DGIsItemEnabled(TerrainPalette.dialogId, 3)) << item;  // enabled again afterwards
  }
  // The close box's item is answered as it came and runs nothing.
  recorder.calls.clear();
  // 65535 cast to int16_t is -1, the number the close box sends. Unlike the other items, which
  // return 0, it is returned unchanged.
  EXPECT_EQ(TerrainPaletteCallback(DG_MSG_CLICK, TerrainPalette.dialogId, static_cast<int16_t>(65535),
                                   reinterpret_cast<DGUserData>(&TerrainPalette), 0),
            static_cast<int16_t>(65535));
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(TerrainPaletteTest, ThePushMenusFirstEntryImportsAPointFileWithThePaletteDisabled) {
  OpenPalette();
  RecordingManager recorder;
  SetCommandManager(&recorder);
  Script("palette 32400 choose 2 2\npalette 32400 choose 2 1\n");
  // Entry 2 is chosen first and must run no command; the second step chooses entry 1.
  PlayNext();
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_FALSE(DGPushMenuIsChecked(TerrainPalette.dialogId, 2));  // the check mark is cleared
  PlayNext();
  ASSERT_EQ(recorder.calls, std::vector<std::string>{"TextPointFile"});
  EXPECT_FALSE(recorder.enabled[0]);
  EXPECT_TRUE(DGIsItemEnabled(TerrainPalette.dialogId, 3));
}

TEST_F(TerrainPaletteTest, ASectionWindowLeavesThreeButtonsAndThePlanBringsAllBack) {
  // The window is set before the palette opens, so the compact layout must already be in place on
  // opening, without any event.
  HostCore::Views::SetFrontWindow(Window(APIWind::Section));
  OpenPalette();
  // Items 13 and 24 share one row, at x 1 and 43. The width stays 86 in both layouts; only the
  // height changes, 55 here and 458 for the plan.
  EXPECT_EQ(Position(13), Pair(1, 23));
  EXPECT_EQ(Position(24), Pair(43, 23));
  EXPECT_EQ(Size(), Pair(86, 55));
  const DGHost::DialogState compact = *DGHost::FindDialog(TerrainPalette.dialogId);
  for (int16_t item = 1; item <= TerrainPaletteItems; ++item)
    EXPECT_EQ(compact.Item(item).visible, item == 1 || item == 13 || item == 24) << item;
  TerrainPaletteArrangeForWindow();  // twice in one window kind changes nothing
  EXPECT_EQ(Position(13), Pair(1, 23));

  HostCore::Views::SetFrontWindow(Window(APIWind::FloorPlan));
  // Changing the front window is followed by this project event, on which the palette arranges
  // itself again. It is sent twice: the second time must leave the positions alone, not shift them
  // once more.
  TerrainHandleProjectEvent(0x80000);
  EXPECT_EQ(Position(13), Pair(43, 178));
  EXPECT_EQ(Position(24), Pair(1, 364));
  EXPECT_EQ(Size(), Pair(86, 458));
  TerrainHandleProjectEvent(0x80000);
  EXPECT_EQ(Position(13), Pair(43, 178));
  EXPECT_EQ(Position(24), Pair(1, 364));
  const DGHost::DialogState full = *DGHost::FindDialog(TerrainPalette.dialogId);
  for (int16_t item = 1; item <= TerrainPaletteItems; ++item)
    EXPECT_TRUE(full.Item(item).visible) << item;
}

TEST_F(TerrainPaletteTest, ThePaletteManagersCloseCleansUpAsTheCloseBoxDoes) {
  // Both ways of closing must leave the same state. The second round also shows that the palette
  // opens again after the cleanup of the first.
  for (const char* how : {"palette 32400 close\n", "palette 32400 click -1\n"}) {
    OpenPalette();
    const int16_t open = TerrainPalette.dialogId;
    Script(how);
    PlayNext();
    EXPECT_FALSE(DGIsDialogOpen(open)) << how;
    EXPECT_EQ(TerrainPalette.dialogId, 0) << how;
    EXPECT_TRUE(TerrainPalette.firstOpen) << how;
    EXPECT_EQ(LastWith("item 1 text"), "") << how;  // no menu registered in this session
    EXPECT_TRUE(HostCore::JournalContains("palette unregistered")) << how;
  }
  // Messages for another dialog, or outside 1..5, are ignored.
  OpenPalette();
  // Ignored messages are answered with NoError as well, so the return value does not tell whether
  // one was handled; the open dialog does.
  EXPECT_EQ(TerrainPaletteManagerCallback(TerrainPalette.dialogId + 1, 1, 0), NoError);
  EXPECT_EQ(TerrainPaletteManagerCallback(TerrainPalette.dialogId, 9, 0), NoError);
  EXPECT_TRUE(DGIsDialogOpen(TerrainPalette.dialogId));
  // Message 2 with the right id is handled and takes the palette out of sight.
  EXPECT_EQ(TerrainPaletteManagerCallback(TerrainPalette.dialogId, 2, 0), NoError);
  EXPECT_FALSE(PaletteVisible());
}

TEST_F(TerrainPaletteTest, DefaultSettingsNeedsThePlanInFront) {
  HostCore::Views::SetFrontWindow(Window(APIWind::Section));
  // With a section in front the command has to switch to the plan, and the host is told to refuse
  // that. The command must then stop with status 42 and an alert, before the dialog opens.
  HostCore::RefuseOperation("CHWD", APIERR_GENERAL, 1);
  TheCommandManager().DefaultSettings();
  EXPECT_EQ(TerrainLastStatus, 42);
  ASSERT_FALSE(DGHost::Alerts().empty());
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Error while modifying database.");
  EXPECT_EQ(DGHost::FindOpenDialogOfResource(32521), 0);
}

TEST_F(TerrainPaletteTest, CaptureAndRestoreCloseTheDialogAndCancelChangesNothing) {
  AddTerrainLibrary();
  CommandManager& manager = TheCommandManager();
  manager.InitDefaults();
  // The default pen is remembered and the setting moved by 7, so the captured value can be told
  // from the default.
  const int16_t pen = manager.GetShortSetting(1, 0);
  manager.SetShortSetting(1, 0, static_cast<int16_t>(pen + 7));

  Script("dialog 32521 click 13\n");
  manager.DefaultSettings();
  EXPECT_TRUE(HostCore::JournalContains("dialog 32521 aborted"));
  // Capture ends the dialog without OK or Cancel: it is aborted, so the closing item is 0. The
  // preferences file must exist afterwards.
  EXPECT_EQ(DGHost::LastClosedDialog(32521)->closingItem, 0);
  EXPECT_TRUE(std::filesystem::exists(GetPreferencesFilePath().GetText()));
  EXPECT_FALSE(DGHost::LastClosedDialog(32521)->Item(1).visible);  // OK is hidden
  EXPECT_EQ(DGHost::LastClosedDialog(32521)->Item(13).text, "Capture settings");

  // Memory now holds the default again while the file holds pen + 7. Cancel must therefore leave
  // the default, and item 14, restore, must bring pen + 7 back from the file.
  manager.SetShortSetting(1, 0, pen);
  Script("dialog 32521 click 2\n");
  manager.DefaultSettings();
  EXPECT_EQ(manager.GetShortSetting(1, 0), pen);

  Script("dialog 32521 click 14\n");
  manager.DefaultSettings();
  EXPECT_EQ(manager.GetShortSetting(1, 0), pen + 7);
  EXPECT_EQ(DGHost::FindOpenDialogOfResource(32521), 0);
}

}  // namespace
