/*
 * Drives the list settings dialog with scripted clicks and checks what it shows and what it
 * stores. The fixture builds a small project, then records a copy of the dialog's state after each
 * script action that leaves it open. A test passes settings and a script to the run helper, then
 * reads the recorded states for what was on display and the dialog's own settings for the outcome.
 * The recorded states are emptied at the start of each run, so anything needed from an earlier run
 * must be copied out first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "host/core/attributes/Attributes.h"
#include "host/core/script/Script.h"
#include "host/core/plan/Views.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "takeoff/lists/ListSettingsDialog.h"
#include "takeoff/lists/SectionsDialog.h"
#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

// A project of three stories and the layers "Works", "Archive" (hidden) and "Zeta", beside the host's own.
class ListSettingsDialogTest : public QuantityFixture {
protected:
  void SetUp() override {
    QuantityFixture::SetUp();
    HostCore::Views::SetStories({{0, 0.0, "Ground"}, {1, 3.0, "First"}, {2, 6.0, "Roof"}});
    works = HostCore::AddAttribute(API_LayerID, "Works");
    archive = HostCore::AddAttribute(API_LayerID, "Archive", APILay_Hidden);
    zeta = HostCore::AddAttribute(API_LayerID, "Zeta");
    // Must follow the stories and layers made above, since it selects those that exist when it is
    // called. The tests count on everything being marked at the start.
    TakeoffSettings.SelectAllStoriesAndLayers();
    DGHost::SetStepObserver([this](int16_t dialId) {
      if (auto state = DGHost::FindDialog(dialId); state && state->resId == ListSettingsDialogId)
        steps.push_back(*state);
    });
  }
  void TearDown() override {
    // The observer captures this fixture, so it is removed before the fixture goes; otherwise a
    // later dialog would call into a destroyed object.
    DGHost::SetStepObserver(nullptr);
    QuantityFixture::TearDown();
  }
  // Runs the dialog on a copy of the settings; answers whether it ended on OK.
  bool Run(const std::string& script, const CTakeoffSettings& settings) {
    steps.clear();
    HostCore::SetScript(HostCore::ParseScript(script));
    return dialog.Run(settings);
  }
  // Rows are counted from 1, as in the scripts' rowclick, while the icon vector counts from 0. The
  // mark is the icon of the row's first column.
  static bool Marked(const DGHost::ItemState& list, std::size_t row) {
    return list.list.tabIcons.at(row - 1).at(0) == DG_LIST_CHECKEDICON;
  }
  static std::vector<std::string> Names(const DGHost::ItemState& list) {
    std::vector<std::string> names;
    for (const auto& row : list.list.rows)
      names.push_back(row.at(1));
    return names;
  }

  int16_t works = 0, archive = 0, zeta = 0;
  CDlgListSettings dialog;
  // steps[i] is the state after script action i + 1. The click that closes the dialog leaves no
  // entry, so "click 4 click 2" gives one state and ten clicks give nine.
  std::vector<DGHost::DialogState> steps;
};

TEST_F(ListSettingsDialogTest, OpeningShowsTheSettingsAndTheGroupsTheyAllow) {
  CTakeoffSettings s = TakeoffSettings;
  s.pageSize = 5;
  s.listKind = 2;
  s.portrait = 0;
  // The click on 4 is there to have a state recorded: the cancelling click adds none, and with it
  // alone steps would stay empty.
  EXPECT_FALSE(Run("dialog 32504 click 4 click 2\n", s));
  ASSERT_EQ(steps.size(), 1u);
  const DGHost::DialogState& shown = steps[0];
  EXPECT_EQ(shown.width, 534);
  EXPECT_EQ(shown.height, 539);
  EXPECT_EQ(shown.Item(1).text, "OK");
  EXPECT_EQ(shown.Item(2).text, "Cancel");
  EXPECT_EQ(shown.Item(59).text, "Sections/Elevations...");
  EXPECT_EQ(shown.Item(74).text, "Export list as\r\ntabbed text");
  EXPECT_EQ(shown.Item(43).text, "mm");
  EXPECT_EQ(shown.Item(46).attributeControl, 0);
  // The pop-up counts its selection from 1, the setting from 0: page size 5 is selection 6, which
  // is entries[5], "A5".
  EXPECT_EQ(shown.Item(34).popUp.entries.at(shown.Item(34).popUp.selected - 1), "A5");
  EXPECT_EQ(shown.Item(49).text, "FORMATTED TEST");
  EXPECT_EQ(shown.Item(36).value, 0);
  EXPECT_EQ(shown.Item(38).value, 1);
  // Kind 2: group A off (the switches, the contents button, page, font and margins).
  for (int16_t item : {72, 74, 53, 34, 40, 42, 45, 46, 63, 69})
    EXPECT_FALSE(shown.Item(item).enabled) << item;
  EXPECT_TRUE(shown.Item(55).enabled);
  // Stories from the top one down, layers by name with the host's own named "ArchiCAD"; all marked.
  EXPECT_EQ(Names(shown.Item(60)), (std::vector<std::string>{"Roof", "First", "Ground"}));
  const std::vector<std::string> layers = Names(shown.Item(30));
  // Three layers from SetUp and the host's own one.
  ASSERT_EQ(layers.size(), 4u);
  EXPECT_EQ(shown.Item(58).value, 1);
  EXPECT_EQ(shown.Item(29).popUp.selected, 1);
  EXPECT_EQ(shown.Item(30).list.tabIcons.at(0).at(1) != 0, true);
  EXPECT_EQ(dialog.dialogId, 0) << "cleared when the dialog closed";

  // Feet and inches measure fonts in points.
  HostCore::SetWorkingUnits(API_WorkingUnitPrefs{3});
  EXPECT_STREQ(GetFontSizeUnitText().GetText(), "pt");
  HostCore::SetWorkingUnits(API_WorkingUnitPrefs{2});
  EXPECT_STREQ(GetFontSizeUnitText().GetText(), "mm");
}

TEST_F(ListSettingsDialogTest, TheGroupsFollowTheKindTheTabbedTextAndTheSelectionSwitch) {
  CTakeoffSettings s = TakeoffSettings;
  s.listKind = 2;
  s.selectionOnly = 1;
  // States by index: 0 after 51, 1 and 3 after the two clicks on 74, 2 after 52, 4 after 3, 5 and
  // 6 after the two clicks on 4, 7 after 27, 8 after the second 3. Item 3 toggles selection only
  // and item 4 is one of the kinds.
  Run("dialog 32504 click 51 click 74 click 52 click 74 click 3 click 4 click 4 click 27 click 3 click 2\n", s);
  ASSERT_EQ(steps.size(), 9u);
  // Opened with selection only: "All" unchecked and the filters disabled.
  EXPECT_EQ(steps[0].Item(27).value, 0);
  for (int16_t item : {27, 29, 30, 58, 59, 60})
    EXPECT_FALSE(steps[0].Item(item).enabled) << item;
  EXPECT_TRUE(steps[0].Item(53).enabled) << "kind 0 chosen: group A on";
  EXPECT_EQ(steps[0].Item(49).text, "LIST WITH COLUMNS");
  EXPECT_FALSE(steps[1].Item(34).enabled) << "tabbed text: group B off";
  EXPECT_TRUE(steps[1].Item(72).enabled);
  EXPECT_FALSE(steps[2].Item(63).enabled) << "another list kind keeps the tabbed text's page items off";
  EXPECT_EQ(steps[2].Item(49).text, "FORMATTED LIST");
  EXPECT_TRUE(steps[3].Item(63).enabled) << "tabbed text off: group B on";
  // Selection only cleared: the filters back, and "All" shows that all 24 kinds are on.
  EXPECT_TRUE(steps[4].Item(30).enabled);
  EXPECT_EQ(steps[4].Item(27).value, 1);
  EXPECT_EQ(steps[5].Item(27).value, 0) << "a kind cleared clears All";
  EXPECT_EQ(steps[6].Item(27).value, 1) << "the last kind checked checks All";
  EXPECT_EQ(steps[7].Item(27).value, 1) << "All cannot be cleared by hand";
  EXPECT_FALSE(steps[8].Item(30).enabled);
  EXPECT_EQ(steps[8].Item(27).value, 0);
}

TEST_F(ListSettingsDialogTest, OkStoresTheItemsTheStoriesAndTheLayerFilter) {
  // Rows: layers by name ("Archive" hidden, "ArchiCAD", "Works", "Zeta" as the table sorts them).
  struct Case {
    const char* what;
    std::string steps;
    // 0 is all layers, 1 exactly the visible ones, 2 any other choice. Unmarking row 4 while the
    // hidden layer stays marked fits neither of the first two, so it gives 2.
    int16_t filter;
    // Story indexes in row order, from the top story down. Row 2 is "First" with index 1, so
    // unmarking it leaves {2, 0}.
    std::vector<short> stories;
    int16_t allStories;
  } cases[] = {
      {"everything marked", "", 0, {2, 1, 0}, 1},
      {"all visible", "select 29 2", 1, {2, 1, 0}, 1},
      {"one layer unmarked, one story unmarked", "rowclick 30 4 10 rowclick 60 2 10", 2, {2, 0}, 0},
      {"a click beside the mark column changes nothing", "rowclick 30 4 100 rowclick 60 2 100", 0, {2, 1, 0}, 1},
      {"58 marks every story again", "rowclick 60 1 10 click 58", 0, {2, 1, 0}, 1},
  };
  for (const Case& c : cases) {
    // Each case starts again from TakeoffSettings, not from the previous result in
    // dialog.settings. The last number of a rowclick is the horizontal position: 10 hits the mark
    // column, 100 lies beside it.
    ASSERT_TRUE(Run("dialog 32504 " + c.steps + (c.steps.empty() ? "" : " ") + "click 1\n", TakeoffSettings)) << c.what;
    EXPECT_EQ(dialog.settings.layerFilter, c.filter) << c.what;
    std::vector<short> stories;
    for (int32_t i = 0; i < dialog.settings.chosenStories.GetCount(); ++i)
      stories.push_back(dialog.settings.chosenStories[i]);
    EXPECT_EQ(stories, c.stories) << c.what;
    EXPECT_EQ(dialog.settings.allStories, c.allStories) << c.what;
  }

  // The stories unmarked one by one: "All" goes with the first; the layers chosen come back in row order.
  ASSERT_TRUE(Run("dialog 32504 rowclick 60 3 10 rowclick 30 1 10 set 63 12.5 select 34 2 click 37 set 45 7 click 1\n",
                  TakeoffSettings));
  EXPECT_EQ(steps[0].Item(58).value, 0);
  EXPECT_EQ(steps[1].Item(29).popUp.selected, 2) << "the hidden layer unmarked: exactly the visible ones";
  // The filter is worked out from the marks, not only from the pop-up: unmarking row 1 by hand
  // gives the same 1 as choosing "all visible". Pop-up selection 2 is stored as 1.
  EXPECT_EQ(dialog.settings.layerFilter, 1);
  // Four layers less the one unmarked.
  ASSERT_EQ(dialog.settings.chosenLayers.GetCount(), 3);
  EXPECT_EQ(dialog.settings.margins[0], 12.5);
  EXPECT_EQ(dialog.settings.pageSize, 1);
  EXPECT_EQ(dialog.settings.portrait, 0) << "the lying-page icon selects its radio";
  EXPECT_EQ(dialog.settings.listPen, 7);
  EXPECT_EQ(steps[5].Item(46).value, 7) << "the pen field moves the pen control";
}

TEST_F(ListSettingsDialogTest, AllVisibleWithoutHiddenLayersIsAll) {
  // A project without hidden layers: "Archive" is shown again.
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  layer.header.index = archive;
  // Read first, so that the change below writes the layer back with its other data intact and only
  // the flags cleared.
  ASSERT_EQ(HostAttributeGet(&layer), NoError);
  layer.header.flags = 0;
  ASSERT_EQ(HostAttributeChange(&layer), NoError);
  Run("dialog 32504 rowclick 30 2 10 select 29 2 set 46 9 click 2\n", TakeoffSettings);
  ASSERT_EQ(steps.size(), 3u);
  // One visible layer is unmarked, so the pop-up moves to its third entry, the free choice.
  EXPECT_EQ(steps[0].Item(29).popUp.selected, 3);
  // Entry 2 was selected, but with no hidden layer the visible ones are all of them, so the pop-up
  // settles on entry 1 and row 2 is marked again.
  EXPECT_EQ(steps[1].Item(29).popUp.selected, 1);
  EXPECT_TRUE(Marked(steps[1].Item(30), 2));
  EXPECT_EQ(steps[2].Item(45).value, 9) << "the pen control moves the pen field";
}

TEST_F(ListSettingsDialogTest, CancelLeavesTheSettingsGivenUnchanged) {
  // A copy, because comparing the global settings with themselves would show nothing.
  const CTakeoffSettings before = TakeoffSettings;
  EXPECT_FALSE(Run("dialog 32504 set 63 40 click 72 rowclick 60 1 10 click 2\n", TakeoffSettings));
  EXPECT_EQ(TakeoffSettings.margins[0], before.margins[0]);
  EXPECT_EQ(TakeoffSettings.missingComponents, before.missingComponents);
  EXPECT_EQ(TakeoffSettings.chosenStories.GetCount(), before.chosenStories.GetCount());
}

// The layer table is read again at every opening: a layer made after a first list is offered next time.
TEST_F(ListSettingsDialogTest, ALayerAddedBetweenTwoOpeningsIsListed) {
  Run("dialog 32504 click 4 click 2\n", TakeoffSettings);
  ASSERT_EQ(steps.size(), 1u);
  // Kept as a number, since the next run clears steps.
  const std::size_t first = steps[0].Item(30).list.rows.size();
  HostCore::AddAttribute(API_LayerID, "Beta");
  Run("dialog 32504 click 4 click 2\n", TakeoffSettings);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].Item(30).list.rows.size(), first + 1);
  const std::vector<std::string> names = Names(steps[0].Item(30));
  EXPECT_NE(std::find(names.begin(), names.end(), "Beta"), names.end());
}

}  // namespace
