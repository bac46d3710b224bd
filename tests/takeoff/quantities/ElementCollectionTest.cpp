// Gathering the elements of a list from the host's plan and section windows, and the default story and
// layer choices.
#include <vector>

#include "common/elements/ZR_Attributes.h"
#include "common/elements/ZR_Elements.h"
#include "host/api/APIDatabase.h"
#include "host/api/HostOperations.h"
#include "host/core/plan/Views.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

using HostOps::FourCC;

// The layer table and the kind switches are global and outlive a test. They are therefore reset
// around each one, and a test turns on only the kinds it wants collected.
class ElementCollectionTest : public QuantityFixture {
protected:
  void SetUp() override {
    QuantityFixture::SetUp();
    TakeoffLayerTable.Clear();
    // The loop variable is a reference; a copy would leave the switches as they were.
    for (int16_t& kind : TakeoffSettings.elementKinds)
      kind = 0;
  }
  void TearDown() override {
    TakeoffLayerTable.Clear();
    QuantityFixture::TearDown();
  }

  // Creates the element in whichever database the host has current, which the section test relies
  // on. The returned copy is taken after creation, so its header holds the guid that the
  // expectations compare.
  static API_Element On(int32_t type, int16_t story, int16_t layer, int32_t variation = 0) {
    API_Element e{};
    e.header.typeID = type;
    e.header.variationID = variation;
    e.header.story = story;
    e.header.layer = layer;
    EXPECT_EQ(HostElementCreate(&e, nullptr), NoError);
    return e;
  }

  // The GUIDs of the collected elements, in collection order, with their database indexes.
  static std::vector<std::pair<API_Guid, int32_t>> Collected() {
    std::vector<std::pair<API_Guid, int32_t>> out;
    for (int32_t i = 0; i < TakeoffModel.elements.GetCount(); ++i)
      out.emplace_back(TakeoffModel.elements[i].header.guid, TakeoffModel.elementDatabases[i]);
    return out;
  }

  // Passes the host a handle with one selection item per element, in the given order. The handle
  // stays with this function, which frees it after the call.
  static void Select(const std::vector<API_Element>& elements) {
    std::vector<API_Neig> items;
    for (const API_Element& e : elements)
      items.push_back({APINeig::FromElemType(e.header.typeID), e.header.guid, 1, {}});
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(API_Neig)), ALLCLEAR, 0);
    std::memcpy(*h, items.data(), items.size() * sizeof(API_Neig));
    ASSERT_EQ(HostSelectionSet(h, static_cast<int32_t>(items.size()), true), NoError);
    BMKillHandle(&h);
  }

  // Asks the host for its current window kind, so that a test can tell whether collecting has left
  // the floor plan current.
  static int32_t CurrentDatabase() {
    API_DatabaseInfo info{};
    EXPECT_EQ(HostDatabaseRequest(FourCC("GDAT"), &info, nullptr), NoError);
    return info.typeID;
  }
};

TEST_F(ElementCollectionTest, NoSwitchAndNoSelectionCollectNothing) {
  // The wall is there to be found, but its kind switch is 0.
  On(APIElem::Wall, 0, 1);
  TakeoffModel.CollectElements();
  EXPECT_EQ(TakeoffModel.elements.GetCount(), 0);
  EXPECT_EQ(CurrentDatabase(), APIWind::FloorPlan);
}

TEST_F(ElementCollectionTest, ObjectVariationsGoToTheirOwnSwitch) {
  const API_Element object = On(APIElem::Object, 0, 1);
  // A stair has the same element type as an object and differs only in its variation, so the type
  // alone cannot decide which switch applies.
  const API_Element stair = On(APIElem::Object, 0, 1, FourCC("SYST"));
  TakeoffSettings.elementKinds[9] = 1;  // objects
  TakeoffModel.CollectElements();
  EXPECT_EQ(Collected(), (std::vector<std::pair<API_Guid, int32_t>>{{object.header.guid, -1}}));
  TakeoffSettings.elementKinds[9] = 0;
  TakeoffSettings.elementKinds[11] = 1;  // stairs
  // The second run replaces the first result: the object collected before is no longer listed,
  // though nothing here empties the model.
  TakeoffModel.CollectElements();
  EXPECT_EQ(Collected(), (std::vector<std::pair<API_Guid, int32_t>>{{stair.header.guid, -1}}));
}

TEST_F(ElementCollectionTest, LayerModesAndTheStoryFilter) {
  int16_t hidden = 0, chosen = 0;
  ASSERT_EQ(ZR_CreateLayer("Hidden", APILay_Hidden, 0, &hidden, nullptr), NoError);
  ASSERT_EQ(ZR_CreateLayer("Chosen", 0, 0, &chosen, nullptr), NoError);
  HostCore::Views::SetStories({{0, 0.0, "Ground"}, {1, 3.0, "First"}});
  const API_Element plain = On(APIElem::Line, 0, 1);
  // This line is on a hidden layer, so none of the cases below expects it.
  On(APIElem::Line, 0, hidden);
  const API_Element onChosen = On(APIElem::Line, 0, chosen);
  const API_Element upstairs = On(APIElem::Line, 1, 1);
  TakeoffSettings.elementKinds[14] = 1;  // lines
  // The table is loaded only after both layers exist, because the set-up has emptied it and it
  // would otherwise lack them.
  TakeoffLoadLayerTable();

  struct Case {
    const char* name;
    int16_t layerMode;
    int16_t allStories;
    std::vector<API_Guid> expected;
  };
  // The chosen layer and story are set for all three cases, yet each list counts only in its own
  // mode. With layer mode 1 the line on layer 1 is taken although it is not chosen, and with
  // allStories at 1 the line on story 0 is taken although only story 1 is chosen.
  const std::vector<Case> cases = {
      {"visible layers, all stories", 1, 1, {plain.header.guid, onChosen.header.guid, upstairs.header.guid}},
      {"chosen layers", 2, 1, {onChosen.header.guid}},
      {"first story only", 1, 0, {upstairs.header.guid}},
  };
  TakeoffSettings.chosenLayers.Insert(chosen, -1);
  TakeoffSettings.chosenStories.Insert(1, -1);
  for (const Case& c : cases) {
    TakeoffSettings.layerFilter = c.layerMode;
    TakeoffSettings.allStories = c.allStories;
    TakeoffModel.CollectElements();
    std::vector<API_Guid> got;
    for (const auto& [guid, database] : Collected())
      got.push_back(guid);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(ElementCollectionTest, SelectionListsEveryItemAsOftenAsSelected) {
  const API_Element wall = On(APIElem::Wall, 0, 1);
  const API_Element text = On(APIElem::Text, 0, 1);
  // The text was created after the wall but is selected first, so the expected order is that of
  // the selection. No kind switch is on, which shows that the selection is taken without them.
  Select({text, wall});
  TakeoffSettings.selectionOnly = 1;
  TakeoffModel.CollectElements();
  EXPECT_EQ(Collected(), (std::vector<std::pair<API_Guid, int32_t>>{{text.header.guid, -1}, {wall.header.guid, -1}}));
}

// The story filter holds on the floor plan only; a section window's elements come whatever their story,
// with the position of their database, and the floor plan is current again afterwards.
TEST_F(ElementCollectionTest, SectionWindowsFollowTheFloorPlan) {
  HostCore::Views::SetStories({{0, 0.0, "Ground"}, {1, 3.0, "First"}});
  API_Element marker{};
  marker.header.typeID = APIElem::SectionMarker;
  // The marker carries database id 77, the one the section below asks for. No marker carries 78,
  // so that window cannot be opened and must add nothing, without stopping the next one.
  marker.marker.databaseId[0] = 77;
  ASSERT_EQ(HostElementCreate(&marker, nullptr), NoError);
  const API_Element plan = On(APIElem::Line, 0, 1);
  CDatabase section;
  section.info.typeID = APIWind::Section;
  section.info.databaseId[0] = 77;
  CDatabase missing;
  missing.info.typeID = APIWind::Section;
  missing.info.databaseId[0] = 78;
  // Makes the section current, so that the next line is created in it and not on the floor plan.
  ASSERT_EQ(HostDatabaseRequest(FourCC("CDAT"), &section.info, nullptr), NoError);
  const API_Element cut = On(APIElem::Line, 1, 1);
  // Collecting starts from the floor plan, so the host is put back there after the section got its
  // element.
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);
  // With the window that cannot be opened at position 0, the section is at position 1, which is
  // the index expected beside its line. The floor plan's elements carry -1.
  TakeoffModel.databases.Insert(missing, -1);
  TakeoffModel.databases.Insert(section, -1);
  TakeoffSettings.elementKinds[14] = 1;
  TakeoffSettings.allStories = 0;
  // Only story 0 is chosen. The section's line is on story 1 and is still expected.
  TakeoffSettings.chosenStories.Insert(0, -1);
  TakeoffModel.CollectElements();
  EXPECT_EQ(Collected(), (std::vector<std::pair<API_Guid, int32_t>>{{plan.header.guid, -1}, {cut.header.guid, 1}}));
  EXPECT_EQ(CurrentDatabase(), APIWind::FloorPlan);
}

// A window among the chosen ones that shows the floor plan's own elements adds none of them a second time.
TEST_F(ElementCollectionTest, AnElementAlreadyCollectedIsNotTakenAgain) {
  const API_Element line = On(APIElem::Line, 0, 1);
  CDatabase plan;
  plan.info.typeID = APIWind::FloorPlan;
  // The same line is now reachable twice, by the floor plan pass and by this window. It stays
  // listed with -1, as first found.
  TakeoffModel.databases.Insert(plan, -1);
  TakeoffSettings.elementKinds[14] = 1;
  TakeoffModel.CollectElements();
  EXPECT_EQ(Collected(), (std::vector<std::pair<API_Guid, int32_t>>{{line.header.guid, -1}}));
}

TEST_F(ElementCollectionTest, SelectAllStoriesAndLayers) {
  int16_t index = 0;
  ASSERT_EQ(ZR_CreateLayer("Zeta", 0, 0, &index, nullptr), NoError);
  ASSERT_EQ(ZR_CreateLayer("Alpha", 0, 0, &index, nullptr), NoError);
  HostCore::Views::SetStories({{-1, -3.0, "Cellar"}, {0, 0.0, "Ground"}, {1, 3.0, "First"}});
  // Story 7 does not exist in the host. It has to be gone afterwards, so the choice is replaced
  // and not added to.
  TakeoffSettings.chosenStories.Insert(7, -1);
  TakeoffSettings.SelectAllStoriesAndLayers();
  std::vector<short> stories, layers;
  for (int32_t i = 0; i < TakeoffSettings.chosenStories.GetCount(); ++i)
    stories.push_back(TakeoffSettings.chosenStories[i]);
  for (int32_t i = 0; i < TakeoffSettings.chosenLayers.GetCount(); ++i)
    layers.push_back(TakeoffSettings.chosenLayers[i]);
  // Stories are listed from the top down, whereas the host was given them from the bottom up.
  EXPECT_EQ(stories, (std::vector<short>{1, 0, -1}));
  ASSERT_EQ(layers.size(), 3u);  // Alpha, the default layer, Zeta: by name
  // Zeta was created first, right after the default layer 1, so its index is 2; it comes last by
  // name although Alpha has the higher index.
  EXPECT_EQ(layers.back(), 2);
}

}  // namespace
