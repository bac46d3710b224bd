// The editor's browsing and editing states: the list of a level, the caption, the buttons in each
// state, the fields New and Modify fill, the brief description that follows the description, and the
// chapter mode.
#include "tests/takeoff/components/EditorFixture.h"

namespace {

class PriceListEditor : public EditorFixture {};

TEST_F(PriceListEditor, ButtonsFollowTheState) {
  // Into 002, the brick wall, New, Delete on its inactive look, Cancel, the brick wall, Modify, New on its
  // inactive look, Cancel.
  Run("dialog 32501 select 6 1 select 6 2 click 32 click 34 click 36 select 6 2 click 33 click 32 click 36 click 1\n");
  struct Row {
    const char* state;
    bool ok;
    int16_t newIcon, modify, del, cancel, save;
  } expected[] = {
      {"browsing, no row", true, 32580, 32583, 32585, 32587, 32589},
      {"browsing, a component", true, 32580, 32582, 32584, 32587, 32589},
      {"adding", false, 32580, 32583, 32585, 32586, 32589},
      {"adding, Delete clicked", false, 32580, 32583, 32585, 32586, 32589},
      {"browsing after Cancel", true, 32580, 32583, 32585, 32587, 32589},
      {"browsing, a component", true, 32580, 32582, 32584, 32587, 32589},
      {"modifying", false, 32581, 32582, 32585, 32586, 32588},
      {"modifying, New clicked", false, 32581, 32582, 32585, 32586, 32588},
      {"browsing after Cancel", true, 32580, 32582, 32584, 32587, 32589},
  };
  ASSERT_EQ(steps.size(), std::size(expected));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    const Row& row = expected[i];
    EXPECT_EQ(s.Item(1).enabled, row.ok) << row.state;
    EXPECT_EQ((std::vector<int16_t>{s.Item(32).icon, s.Item(33).icon, s.Item(34).icon, s.Item(36).icon, s.Item(37).icon}),
              (std::vector<int16_t>{row.newIcon, row.modify, row.del, row.cancel, row.save}))
        << row.state;
  }
  EXPECT_TRUE(Alerts().empty()) << "an inactive icon does nothing";
  EXPECT_EQ(selectedCodes.front(), "") << "row 0 without a selection has no text";
  EXPECT_EQ(selectedCodes[1], "002.002");
}

TEST_F(PriceListEditor, NewFillsTheFieldsAndSaveWaitsForThem) {
  // Into 002.001; New; a description; "custom" ticked, a brief typed, "custom" unticked again.
  Run("dialog 32501 select 6 1 select 6 1 click 32 text 23 \"Fine sand layer spread over the whole floor\" "
      "click 26 text 25 \"Sand\" click 26 click 36 click 1\n");
  const auto& added = steps[2];
  EXPECT_EQ(added.Item(21).text, "002.001.");
  EXPECT_EQ(added.Item(31).real, 0.0);
  EXPECT_EQ(added.Item(28).text, "m2") << "the first unit name";
  EXPECT_FALSE(added.Item(25).enabled) << "the brief follows the description";
  EXPECT_EQ(added.Item(37).icon, EditorIcon::SaveOff) << "no description yet";
  EXPECT_EQ(steps[3].Item(37).icon, EditorIcon::Save);
  EXPECT_EQ(steps[3].Item(25).text, "Fine sand layer spread over the") << "first line, 31 characters";
  EXPECT_EQ(steps[5].Item(25).text, "Sand");
  EXPECT_EQ(steps[6].Item(25).text, "Fine sand layer spread over the");

  // On the top level the code field starts empty: Save waits for a code and a description.
  Run("dialog 32501 click 32 text 23 \"Gravel\" text 21 \"005\" click 36 click 1\n");
  EXPECT_EQ(steps[0].Item(21).text, "");
  EXPECT_EQ(steps[1].Item(37).icon, EditorIcon::SaveOff);
  EXPECT_EQ(steps[2].Item(37).icon, EditorIcon::Save);

  // Without unit names the pop-up is hidden and New leaves the unit empty.
  Open(kOwnOrigin + kChapterLines);
  Run("dialog 32501 click 32 click 36 click 1\n");
  EXPECT_FALSE(steps[0].Item(29).visible);
  EXPECT_EQ(steps[0].Item(28).text, "");
}

TEST_F(PriceListEditor, ModifyOpensWithTheStoredFields) {
  Open(kFixture + "004\tBed of gravel\tGravel\tm3\t2\r\n");
  // The lime plaster's brief is its description's first characters: "custom" unticked. The gravel's
  // brief was typed by hand: ticked.
  Run("dialog 32501 select 6 1 select 6 1 select 6 1 click 33 click 36 click 4 click 4 select 6 3 click 33 set 29 1 "
      "click 36 click 1\n");
  const auto& lime = steps[3];
  EXPECT_EQ((std::vector<std::string>{lime.Item(21).text, lime.Item(23).text, lime.Item(25).text, lime.Item(28).text}),
            (std::vector<std::string>{"002.001.001", "Lime plaster on brick WALL", "Lime plaster", "m2"}));
  EXPECT_EQ(lime.Item(31).real, 12.5);
  EXPECT_EQ(lime.Item(26).value, 0);
  EXPECT_FALSE(lime.Item(25).enabled);
  const auto& gravel = steps[8];
  EXPECT_EQ(gravel.Item(21).text, "004");
  EXPECT_EQ(gravel.Item(26).value, 1);
  EXPECT_TRUE(gravel.Item(25).enabled);
  // The unit pop-up offers the list's unit names; picking the first puts it into the unit field.
  EXPECT_EQ(gravel.Item(28).text, "m3");
  EXPECT_EQ(steps[9].Item(28).text, "m2");
  EXPECT_TRUE(steps[9].Item(29).visible);
}

TEST_F(PriceListEditor, TheRowBeingModifiedKeepsTheTypedValues) {
  // Into 002.001, the lime plaster modified; the same row clicked again, then the other plaster.
  Run("dialog 32501 select 6 1 select 6 1 select 6 1 click 33 text 23 \"Changed\" select 6 1 select 6 2 click 1\n");
  EXPECT_EQ(steps[5].Item(23).text, "Changed");
  EXPECT_EQ(steps[5].Item(36).icon, EditorIcon::Cancel) << "still modifying";
  EXPECT_EQ(steps[6].Item(23).text, "") << "another row drops them";
  EXPECT_EQ(steps[6].Item(36).icon, EditorIcon::CancelOff);
  EXPECT_EQ(steps[6].Item(15).text, "Cement plaster") << "and shows its own details";
  EXPECT_TRUE(states.empty());
}

TEST_F(PriceListEditor, ModifyOnARowWithoutItsEntryShowsAMessage) {
  // A node the list shows whose component is gone.
  TakeoffModel.tree[1].leaves.Insert(CLeave("002", "002", "009", false), -1);
  Run("dialog 32501 select 6 1 select 6 3 click 33 click 1\n");
  EXPECT_EQ(Alerts(), std::vector<std::string>{kNoInformation});
  EXPECT_TRUE(Closed().Item(1).enabled) << "still browsing";
  EXPECT_EQ(steps[2].Item(36).icon, EditorIcon::CancelOff);
}

TEST_F(PriceListEditor, ChapterModeListsChaptersOnly) {
  Run("dialog 32501 click 38 select 6 1 click 41 click 1\n");
  const auto& top = steps[0];
  for (int16_t item : {8, 9, 10, 11, 12, 13, 23, 24, 25, 26, 27, 28, 29, 30, 31})
    EXPECT_FALSE(top.Item(item).visible) << item;
  EXPECT_TRUE(top.Item(40).visible);
  EXPECT_TRUE(top.Item(41).visible);
  EXPECT_EQ(top.Item(41).icon, EditorIcon::EnterOff);
  EXPECT_EQ(steps[1].Item(41).icon, EditorIcon::Enter);
  EXPECT_EQ(steps[1].Item(17).text, "002") << "the chapter's details";
  EXPECT_EQ(steps[1].Item(15).text, "Walls");
  EXPECT_EQ(Column(Closed(), 2), std::vector<std::string>{"002.001"}) << "the component 002.002 is not listed";
}

TEST_F(PriceListEditor, ListsAndCaptions) {
  Run("dialog 32501 select 6 1 select 6 1 click 4 click 3 click 4 click 1\n");
  EXPECT_EQ(Closed().title, "Listino.txt");
  EXPECT_EQ(Column(steps[0], 0), (std::vector<std::string>{"Plaster", "002.002"}));
  EXPECT_EQ(Column(steps[0], 1), (std::vector<std::string>{"", "Brick wall"}));
  EXPECT_EQ(steps[0].Item(5).text, "Walls");
  EXPECT_EQ(steps[1].Item(5).text, "Walls/Plaster");
  EXPECT_EQ(steps[1].Item(4).icon, CmpsIcon::Up);
  EXPECT_EQ(steps[2].Item(5).text, "Walls") << "one level up";
  EXPECT_EQ(steps[3].Item(5).text, "") << "the top";
  EXPECT_EQ(steps[3].Item(4).icon, CmpsIcon::UpAtTop);
  EXPECT_EQ(Column(steps[4], 2), Column(steps[3], 2)) << "item 4 on the top level does nothing";

  // Byte order, not numbers; a chapter's first line cut to 31 characters in the list, whole in the caption.
  Open(kOwnOrigin + "002\tWalls and partitions of the ground floor\t\t\t\r\n\tSecond line\t\t\t\r\n" +
       "002.9\tNine\tNine\tm\t1\r\n002.010\tTen\tTen\tm\t1\r\n");
  Run("dialog 32501 click 1\n");
  EXPECT_EQ(Column(Closed(), 0), std::vector<std::string>{"Walls and partitions of the gro"});
  Run("dialog 32501 select 6 1 click 1\n");
  EXPECT_EQ(Column(Closed(), 2), (std::vector<std::string>{"002.010", "002.9"}));
  EXPECT_EQ(Closed().Item(5).text, "Walls and partitions of the ground floor");

  // No database current: no title.
  TakeoffModel.databaseName = "";
  Run("dialog 32501 click 1\n");
  EXPECT_EQ(Closed().title, "");
}

}  // namespace
