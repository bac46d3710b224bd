// The replace-chapter dialog behind a chapter typed under an existing code, and the search of components
// by a piece of their description.
#include "takeoff/components/pricelist/ReplaceDialogs.h"
#include "tests/takeoff/components/EditorFixture.h"

namespace {

// Both tests script the user's clicks and typing first, then let the dialogs run and compare what
// they left behind. The replace test drives the price list editor and reads the closed replace
// dialog and the recorded file text. The search test calls its dialog directly, takes a snapshot
// after each scripted step and collects the indexes handed to the link callback.
class ReplaceAndSearch : public EditorFixture {};

TEST_F(ReplaceAndSearch, AChapterTypedUnderItsCodeReplacesTheDescription) {
  // Item 37 saves under the code 002, which exists already, so dialog 32517 has to be scripted
  // before the editor's closing click.
  Run("dialog 32501 click 38 click 32 text 21 \"002\" text 40 \"Walls and floors\" click 37\ndialog 32517 click 1\n"
      "dialog 32501 click 1\n");
  const auto shown = DGHost::LastClosedDialog(ReplaceChapterDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Chapter");
  EXPECT_EQ((std::vector<std::string>{shown->Item(5).text, shown->Item(7).text, shown->Item(10).text, shown->Item(12).text}),
            (std::vector<std::string>{"002", "Walls", "002", "Walls and floors"}));
  EXPECT_EQ((std::vector<std::string>{shown->Item(1).text, shown->Item(3).text, shown->Item(8).text}),
            (std::vector<std::string>{"Replace", "Old", "New"}));
  ASSERT_EQ(states.size(), 1u);
  // Only the description of 002 changes: its subchapter 002.001 and the component lines stay as
  // they were.
  EXPECT_EQ(states[0], kOwnOrigin + "002\tWalls and floors\t\t\t\r\n002.001\tPlaster\t\t\t\r\n003\tFloors\t\t\t\r\n" +
                           kComponentLines);
}

TEST_F(ReplaceAndSearch, FindsByDescriptionAndLinksTheChosenOne) {
  // An empty chapter whose description holds the word: its placeholder is never found.
  Open(kOwnOrigin + kChapterLines + "004\tWall finishes\t\t\t\r\n" + kComponentLines);
  std::vector<DGHost::DialogState> seen;
  DGHost::SetStepObserver([&seen](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == SearchDialogId)
      seen.push_back(*state);
  });
  // Eight actions give seven snapshots, since the closing click on item 2 leaves no open dialog to
  // record.
  HostCore::SetScript(HostCore::ParseScript(
      "dialog 32521 text 3 \"wall\" click 4 select 5 2 click 1 click 4 text 3 \"\" click 4 click 2\n"));
  // The callback has no captures, so it can reach this list only because it is static; a static
  // outlives the run, hence the clear.
  static std::vector<int32_t> linked;
  linked.clear();
  SearchRecord record;
  int page = 0;
  EXPECT_EQ(SearchComponentsDialog(record, &page, [](void* p, int32_t index) {
              EXPECT_NE(p, nullptr);
              linked.push_back(index);
            }), 2);
  // The observer holds a reference to the local vector, so it goes before an ASSERT can leave the
  // test.
  DGHost::SetStepObserver(nullptr);
  ASSERT_EQ(seen.size(), 7u);
  const auto codes = [](const DGHost::DialogState& s) {
    std::vector<std::string> cells;
    for (const auto& row : s.Item(5).list.rows)
      cells.push_back(row.at(0) + " " + row.at(1));
    return cells;
  };
  EXPECT_EQ(codes(seen[1]), (std::vector<std::string>{"002.001.001 Lime plaster", "002.002 Brick wall"}));
  EXPECT_FALSE(seen[1].Item(1).enabled) << "nothing chosen yet";
  EXPECT_TRUE(seen[2].Item(1).enabled);
  EXPECT_EQ((std::vector<std::string>{seen[2].Item(8).text, seen[2].Item(14).text, seen[2].Item(16).text}),
            (std::vector<std::string>{"002.002", "m2", "40.00"}));
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(TakeoffModel.components[linked[0]].code.GetText(), std::string("002.002"));
  EXPECT_FALSE(seen[4].Item(1).enabled) << "a new search chooses nothing";
  EXPECT_EQ(seen[4].Item(8).text, "");
  EXPECT_TRUE(codes(seen[6]).empty()) << "an empty text finds nothing";
  EXPECT_EQ(seen[0].title, "Search...");
}

}  // namespace
