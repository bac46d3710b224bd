#include <algorithm>
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "takeoff/lists/FindSelect.h"
#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

// Walls on one layer: links header only, no user data, a link with an empty formula, a link with a
// formula; a slab without user data, an object without user data and one with the header only, and a wall on a hidden layer.
class FindSelectTest : public QuantityFixture {
protected:
  void SetUp() override {
    QuantityFixture::SetUp();
    works = HostCore::AddAttribute(API_LayerID, "Works");
    hidden = HostCore::AddAttribute(API_LayerID, "Archive", APILay_Hidden);
    headerOnly = Place(APIElem::Wall, works, Record(CUData()));
    bare = Place(APIElem::Wall, works, "");
    emptyFormula = Place(APIElem::Wall, works, Record(CUData()) + Record(Link("A.1", "2")) + Record(Link("B.2", "")));
    linked = Place(APIElem::Wall, works, Record(CUData()) + Record(Link("A.1", "\"volume\"")));
    slab = Place(APIElem::Slab, works, "");
    object = Place(APIElem::Object, works, "");
    objectHeader = Place(APIElem::Object, works, Record(CUData()));
    archived = Place(APIElem::Wall, hidden, "");
  }
  void TearDown() override {
    DGHost::SetStepObserver(nullptr);
    QuantityFixture::TearDown();
  }
  static API_Element Place(int32_t type, int16_t layer, const std::string& userData) {
    API_Element e{};
    e.header.typeID = type;
    e.header.layer = layer;
    EXPECT_EQ(HostElementCreate(&e, nullptr), NoError);
    if (!userData.empty())
      SetUserData(e.header, userData);
    return e;
  }
  static void Select(const std::vector<API_Element>& elements) {
    ZR_List<API_Element> list;
    for (const API_Element& e : elements)
      list.Insert(e, -1);
    ZR_DeselectAll();
    ASSERT_TRUE(ZR_SelectElements(list, true));
  }
  // The selection after the command ran on the script, as the elements' names in this fixture.
  std::vector<std::string> Find(const std::string& script) {
    HostCore::SetScript(HostCore::ParseScript(script));
    FindAndSelectCommand(TakeoffModel);
    std::vector<std::string> names;
    for (const API_Neig& neig : HostCore::ElementDatabase::Instance().Selection())
      names.push_back(NameOf(neig.guid));
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string NameOf(const API_Guid& guid) const {
    const std::pair<const API_Element*, const char*> all[] = {
        {&headerOnly, "headerOnly"}, {&bare, "bare"}, {&emptyFormula, "emptyFormula"}, {&linked, "linked"},
        {&slab, "slab"}, {&object, "object"}, {&objectHeader, "objectHeader"}, {&archived, "archived"}};
    for (const auto& [e, name] : all)
      if (e->header.guid == guid)
        return name;
    return "?";
  }

  int16_t works = 0, hidden = 0;
  API_Element headerOnly{}, bare{}, emptyFormula{}, linked{}, slab{}, object{}, objectHeader{}, archived{};
};

using Names = std::vector<std::string>;

TEST_F(FindSelectTest, WhatEachChoiceFinds) {
  ASSERT_EQ(CUData::Offset(CUData::Formula), 1274);
  struct Case {
    const char* what;
    std::vector<API_Element*> before;  // the user's selection when the command starts
    std::string steps;
    Names found;
  } cases[] = {
      {"walls not linked: header only and no user data; the hidden layer's wall is not searched", {}, "click 7",
       {"bare", "headerOnly"}},
      {"walls with an empty formula", {}, "click 4 click 7", {"emptyFormula"}},
      {"nothing found clears the selection", {&linked}, "click 4 click 10", {}},
      {"every layer row unmarked finds nothing", {&linked}, "click 7 rowclick 33 1 10 rowclick 33 2 10", {}},
      {"selection only ignores the kinds and the layers", {&bare, &linked, &slab, &archived}, "click 6 click 7",
       {"archived", "bare", "slab"}},
      {"all kinds, not linked", {}, "click 30", {"bare", "headerOnly", "object", "objectHeader", "slab"}},
  };
  for (Case& c : cases) {
    std::vector<API_Element> before;
    for (API_Element* e : c.before)
      before.push_back(*e);
    Select(before);
    EXPECT_EQ(Find("dialog 32526 " + c.steps + " click 1\n"), c.found) << c.what;
  }
  Select({linked});
  EXPECT_EQ(Find("dialog 32526 click 7 click 2\n"), Names{"linked"}) << "a cancelled dialog leaves the selection";
}

TEST_F(FindSelectTest, KindsOfOneHostTypeGiveEachElementOnce) {
  FindSelectData data;
  for (int32_t k = 0; k < FindSelectKindCount; ++k)
    data.kinds.Insert(0, -1);
  for (int32_t k : {7, 9, 11, 23})  // skylight, object, stair and MEP objects: all host objects
    data.kinds[k] = 1;
  data.chosenLayers.Insert(works, -1);
  ZR_List<API_Element> candidates = FindSelectCandidates(data);
  ASSERT_EQ(candidates.GetCount(), 2);
  EXPECT_EQ(NameOf(candidates[0].header.guid), "object");
  EXPECT_EQ(NameOf(candidates[1].header.guid), "objectHeader");
  data.chosenLayers.Clear();
  EXPECT_EQ(FindSelectCandidates(data).GetCount(), 0);
}

// What the dialog shows after each step of a script.
TEST_F(FindSelectTest, TheDialogKeepsAllAndTheLayerFilterInStep) {
  std::vector<DGHost::DialogState> steps;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == FindSelectDialogId)
      steps.push_back(*state);
  });
  Find("dialog 32526 click 35 click 30 click 8 click 8 click 6 click 6 rowclick 33 2 10 rowclick 33 2 100 "
       "rowclick 33 2 10 rowclick 33 1 10 select 32 1 click 2\n");
  ASSERT_EQ(steps.size(), 11u);
  const auto kindsChecked = [](const DGHost::DialogState& s) {
    int n = 0;
    for (int16_t item = 7; item <= 29; ++item)
      n += s.Item(item).value != 0;
    return n;
  };
  const DGHost::DialogState& opened = steps[0];  // after the first click: what opening set is still there
  EXPECT_EQ(opened.title, "Find & Select");
  EXPECT_EQ(opened.width, 272);
  EXPECT_EQ(opened.height, 404);
  EXPECT_EQ(opened.Item(5).value, 1);
  EXPECT_EQ(opened.Item(5).text, "Not linked to Mensurix");
  // The layer rows: the host's own layer under the host's name, the project's visible layers, all marked.
  const auto& rows = opened.Item(33).list.rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "ArchiCAD");
  EXPECT_EQ(rows[1][1], "Works");
  EXPECT_EQ(opened.Item(32).popUp.selected, 1);

  EXPECT_EQ(opened.Item(35).value, 1);                               // the MEP box ticked by hand
  EXPECT_EQ(kindsChecked(steps[1]), 23);                              // "All" ticks 7-29
  EXPECT_EQ(steps[1].Item(35).value, 1);                              // and leaves the MEP box
  EXPECT_EQ(steps[1].Item(30).value, 1);
  EXPECT_EQ(steps[2].Item(30).value, 0);                              // one kind off clears "All"
  EXPECT_EQ(steps[3].Item(30).value, 1);                              // back on: all 23 again
  EXPECT_EQ(steps[4].Item(30).value, 0);                              // selection only
  for (int16_t item : {30, 31, 32, 33})
    EXPECT_FALSE(steps[4].Item(item).enabled) << item;
  EXPECT_TRUE(steps[4].Item(7).enabled);
  EXPECT_EQ(steps[5].Item(30).value, 1);
  EXPECT_TRUE(steps[5].Item(33).enabled);
  // A click on the mark column toggles the mark; on the name, nothing. The pop-up follows.
  EXPECT_EQ(steps[6].Item(33).list.tabIcons[1][0], -4);
  EXPECT_EQ(steps[6].Item(32).popUp.selected, 2);
  EXPECT_EQ(steps[7].Item(33).list.tabIcons[1][0], -4);
  EXPECT_EQ(steps[8].Item(33).list.tabIcons[1][0], -3);
  EXPECT_EQ(steps[8].Item(32).popUp.selected, 1);
  EXPECT_EQ(steps[9].Item(32).popUp.selected, 2);
  // "All" in the pop-up marks every row again.
  EXPECT_EQ(steps[10].Item(33).list.tabIcons[0][0], -3);
  EXPECT_EQ(steps[10].Item(32).popUp.selected, 1);
}

// A layer made after the dialog was first used is offered, and searched, the next time.
TEST_F(FindSelectTest, ALayerAddedBetweenTwoUsesIsOfferedTheSecondTime) {
  std::vector<size_t> rowCounts;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == FindSelectDialogId)
      rowCounts.push_back(state->Item(33).list.rows.size());
  });
  EXPECT_EQ(Find("dialog 32526 click 10 click 1\n"), Names{"slab"});
  const int16_t later = HostCore::AddAttribute(API_LayerID, "Later");
  Place(APIElem::Slab, later, "");
  EXPECT_EQ(Find("dialog 32526 click 10 click 1\n").size(), 2u);
  ASSERT_EQ(rowCounts.size(), 2u);
  EXPECT_EQ(rowCounts[0], 2u);
  EXPECT_EQ(rowCounts[1], 3u);
}

}  // namespace
