// The stair settings dialog's frame (how it opens, the page radios, the page switch, the warning) and
// the type chooser, played by the scripted user.
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "tests/stairs/dialogs/StairDialogSession.h"

namespace {

using Message = StairDialogSession::Message;

// Plays scripted clicks through the settings dialog and the type chooser and checks what they
// leave behind. A test first sets StairDialogState and StairTypeSettings, because the dialogs
// choose their page, radio and locks from them on opening. The script then runs until click 1 (OK)
// or click 2 (Cancel) closes the dialog. Afterwards Closed gives the items as they stood at
// closing, messages holds what the pages were sent, and the host journal shows how pages were
// opened and replaced.
class StairSettingsFrame : public StairDialogSession {};

// Types 1, 2, 4 and 6 open page 32534 plus the type, while 7 and 12 open 32533 plus the type, so
// types 6 and 7 share 32540. A ramp has pages of its own, but type 4 falls back to its stair page
// 32538. Type 15 gets 32533, the page for creating from fills.
TEST_F(StairSettingsFrame, EachOpeningStartsOnItsFirstPageAfterTheGeneralPage) {
  ZR_List<API_ElementMemo> none;
  struct Case {
    const char* name;
    bool creating, segmentEdit, several;
    int16_t type;
    int32_t ramp;
    int16_t firstPage, radio;
  } const cases[] = {
      {"Create Stair from fills", true, false, false, 0, 0, 32533, 3},
      {"Create Stair of type 2", true, false, false, 2, 0, 32536, 3},
      {"Modify Settings of a stair from fills", false, false, false, 0, 0, 32534, 3},
      {"Modify Settings of type 1", false, false, false, 1, 0, 32535, 3},
      {"Modify Settings of several stairs", false, false, true, 1, 0, 32521, 4},
      {"Edit Elements railing settings", false, true, false, 1, 0, 32523, 6},
      {"type 6", true, false, false, 6, 0, 32540, 3},
      {"type 7", true, false, false, 7, 0, 32540, 3},
      {"a ramp of type 5", true, false, false, 5, 1, 32579, 3},
      {"a ramp of type 14", true, false, false, 14, 1, 32587, 3},
      {"type 4 has no ramp page", true, false, false, 4, 1, 32538, 3},
      {"type 12", true, false, false, 12, 0, 32545, 3},
      {"a type beyond the fourteen", true, false, false, 15, 0, 32533, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole list is compared below, so the messages of the previous case must go first.
    messages.clear();
    StairDialogState.creating = c.creating;
    StairDialogState.segment_edit = c.segmentEdit;
    // The list is empty: a pointer that is not null is enough to put the dialog into its mode for
    // several stairs.
    StairDialogState.multi_selection = c.several ? &none : nullptr;
    StairDialogState.chosen_type = c.type;
    StairTypeSettings.level_by_length = c.ramp;
    EXPECT_EQ(RunSettings("click 2"), DG_CANCEL);
    // none is local to the test, so the shared state must not keep pointing at it.
    StairDialogState.multi_selection = nullptr;
    // The L-shaped pages send themselves a change as they initialise; only the frame's messages count here.
    std::vector<Message> shown;
    for (const Message& m : messages)
      if (m.message != DG_MSG_CHANGE)
        shown.push_back(m);
    // The general page is always initialised and closed before the first page comes up. With
    // several stairs it is also the first page, so 32521 is initialised, closed and initialised
    // again.
    const std::vector<Message> opening = {{DG_MSG_INIT, 32521, 1}, {DG_MSG_CLOSE, 32521, 1}, {DG_MSG_INIT, c.firstPage, 1}};
    EXPECT_EQ(shown, opening) << "Cancel sends the pages nothing further";
    EXPECT_EQ(JournalWith("cannot open"), std::vector<std::string>{}) << "every page resource opens";
    const DGHost::DialogState frame = Closed(kStairSettingsDialog);
    for (int16_t radio = 3; radio <= 9; ++radio)
      EXPECT_EQ(frame.Item(radio).value, radio == c.radio ? 1 : 0) << radio;
    EXPECT_EQ(frame.Item(10).pageIds.size(), 12u) << "a replaced page keeps the number of tabs";
    EXPECT_FALSE(frame.Item(11).visible) << "the warning is hidden as the dialog opens, in segment editing too";
    EXPECT_FALSE(frame.Item(12).visible);
  }
}

// The tab control has room for twelve pages, so the page for type 2 takes the place of 32535 in
// tab 1 when the dialog opens. Going to the general page and back must not replace it a second
// time.
TEST_F(StairSettingsFrame, APageOutsideTheTwelveReplacesThePageOfTabOne) {
  StairDialogState.chosen_type = 2;
  // The journal keeps growing, so only lines written after this point are looked at.
  const std::size_t from = HostCore::JournalLines().size();
  RunSettings("click 4 click 3 click 2");
  std::vector<std::string> lines;
  // Lines with "dialog 32520 page" are left out. What remains are the lines for pages destroyed
  // and put into a tab.
  for (std::size_t i = from; i < HostCore::JournalLines().size(); ++i)
    if (HostCore::JournalLines()[i].find("page") != std::string::npos &&
        HostCore::JournalLines()[i].find("dialog 32520 page") == std::string::npos)
      lines.push_back(HostCore::JournalLines()[i]);
  const std::vector<std::string> expected = {
      "dialog 32535 page destroyed", "dialog 32520 gets page 32536 in tab 1",
      // Back to the geometry page: it is among the tabs now, so it is only selected again.
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Closed(kStairSettingsDialog).Item(10).value, 1);
}

// A refused click returns to the radio selected just before, not to a fixed one: with several
// stairs the logo gives 4 at first, but 5 once the treads were chosen. Segment editing opens on 6
// and returns there.
TEST_F(StairSettingsFrame, LockedRadiosGoBackToTheRadioSelectedBefore) {
  ZR_List<API_ElementMemo> none;
  struct Case {
    const char* name;
    bool segmentEdit, several;
    const char* steps;
    int16_t selected;
    // The icons depend on the mode and not on the clicks, as the two rows for several stairs show.
    // In segment editing radio 6 keeps 32509, its icon with several stairs, while the other six
    // run from 32500 to 32505.
    std::vector<int16_t> icons;  // of radios 3..9 at the end
  } const cases[] = {
      {"several stairs: the logo", false, true, "click 3", 4, {32500, 32507, 32508, 32509, 32510, 32511, 32512}},
      {"several stairs: treads, then the logo", false, true, "click 5 click 3", 5,
       {32500, 32507, 32508, 32509, 32510, 32511, 32512}},
      {"segment editing: general", true, false, "click 4", 6, {32500, 32501, 32502, 32509, 32503, 32504, 32505}},
      {"segment editing: plan symbol", true, false, "click 9", 6, {32500, 32501, 32502, 32509, 32503, 32504, 32505}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StairDialogState.creating = false;
    StairDialogState.segment_edit = c.segmentEdit;
    StairDialogState.multi_selection = c.several ? &none : nullptr;
    RunSettings(std::string(c.steps) + " click 2");
    StairDialogState.multi_selection = nullptr;
    const DGHost::DialogState frame = Closed(kStairSettingsDialog);
    for (int16_t radio = 3; radio <= 9; ++radio) {
      EXPECT_EQ(frame.Item(radio).value, radio == c.selected ? 1 : 0) << radio;
      // The list starts with radio 3, so radio 6 is found at index 3.
      EXPECT_EQ(frame.Item(radio).icon, c.icons[static_cast<std::size_t>(radio - 3)]) << radio;
    }
  }
}

// Both conditions are needed: radio 6 or 7, and an existing stair. Creating with 6 or modifying
// with 5 leaves the warning hidden.
TEST_F(StairSettingsFrame, TheWarningShowsForTheRailingRadiosWhenModifying) {
  struct Case {
    bool creating;
    int16_t radio;
    bool shown;
  } const cases[] = {{false, 6, true}, {false, 7, true}, {false, 5, false}, {false, 8, false},
                     {true, 6, false}, {true, 7, false}, {true, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.radio) + (c.creating ? " creating" : " modifying"));
    StairDialogState.creating = c.creating;
    RunSettings("click " + std::to_string(c.radio) + " click 2");
    // The items are seen as they were at closing, so they reflect the last radio clicked before
    // Cancel.
    const DGHost::DialogState frame = Closed(kStairSettingsDialog);
    EXPECT_EQ(frame.Item(11).visible, c.shown);
    EXPECT_EQ(frame.Item(12).visible, c.shown);
    EXPECT_EQ(frame.Item(11).icon, 32513);
  }
  // Another radio hides them again.
  StairDialogState.creating = false;
  // Radio 6 shows the warning first, so finding it hidden at the end proves that radio 4 took it
  // away.
  RunSettings("click 6 click 4 click 2");
  EXPECT_FALSE(Closed(kStairSettingsDialog).Item(12).visible);
  EXPECT_EQ(Closed(kStairSettingsDialog).Item(12).text,
            "Warning: Any changes made to this dialog window will cancel the settings\r\nyou have defined for the "
            "individual part of the stair.");
}

// A page writes its values when it is closed, and the next one may read them as it is initialised,
// so the order matters. Four switches add four pairs of close and init to the three opening
// messages; Cancel adds none.
TEST_F(StairSettingsFrame, SwitchingPagesClosesTheShownOneBeforeTheNextIsInitialised) {
  RunSettings("click 4 click 3 click 4 click 3 click 2");
  const std::vector<Message> expected = {
      {DG_MSG_INIT, 32521, 1},  {DG_MSG_CLOSE, 32521, 1}, {DG_MSG_INIT, 32535, 1},  // opening
      {DG_MSG_CLOSE, 32535, 1}, {DG_MSG_INIT, 32521, 1},                            // to the general page
      {DG_MSG_CLOSE, 32521, 1}, {DG_MSG_INIT, 32535, 1},                            // back
      {DG_MSG_CLOSE, 32535, 1}, {DG_MSG_INIT, 32521, 1},
      {DG_MSG_CLOSE, 32521, 1}, {DG_MSG_INIT, 32535, 1},
  };
  std::vector<Message> frameMessages;
  for (const Message& m : messages)
    if (m.message != DG_MSG_CHANGE)
      frameMessages.push_back(m);
  EXPECT_EQ(frameMessages, expected);
}

// Values reach the record when a page is closed, either by leaving it or by OK. Cancel sends no
// close, so it drops what was entered since but does not take back earlier writes.
TEST_F(StairSettingsFrame, OkClosesTheSelectedPageAndCancelKeepsWhatLeavingAPageWrote) {
  // OK: the shown page hears close with item 1 and writes.
  EXPECT_EQ(RunSettings("page 32535 set 6 3.4 click 1"), DG_OK);
  EXPECT_EQ(messages.back(), (Message{DG_MSG_CLOSE, 32535, 1}));
  EXPECT_DOUBLE_EQ(StairTypeSettings.stair_height, 3.4);

  // Cancel after leaving the page: what leaving wrote stays; a later change does not reach the record.
  StairTypeSettings.stair_type = -1;
  // Click 5 leaves the page, which writes 2.8. The 3.6 is entered after that and Cancel follows,
  // so it is never written.
  EXPECT_EQ(RunSettings("page 32535 set 6 2.8 click 5 page 32535 set 6 3.6 click 2"), DG_CANCEL);
  EXPECT_DOUBLE_EQ(StairTypeSettings.stair_height, 2.8);
  // The type was set to -1 before the run, so finding 1 shows that leaving the page wrote it
  // again.
  EXPECT_EQ(StairTypeSettings.stair_type, 1);
}

TEST_F(StairSettingsFrame, TheTextsFollowTheLanguage) {
  struct Case {
    int16_t offset;
    const char* cancel;
    const char* chooserTitle;
  } const cases[] = {{0, "Annulla", "Scelta del tipo"}, {1, "Cancel", "Type selection"}, {2, "Annuler", "Choix du type"},
                     {3, "Abbrechen", "Typauswahl"},    {4, "Cancelar", "Selección del tipo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // Set before the dialogs run, because their texts are filled in for the language in force at
    // opening.
    ZR_LanguageOffset = c.offset;
    RunSettings("click 2");
    const DGHost::DialogState frame = Closed(kStairSettingsDialog);
    EXPECT_EQ(frame.title, "Tremalto");
    EXPECT_EQ(frame.Item(2).text, c.cancel);
    Run(kStairTypeChooser, StairChooseType, "dialog 32550 click 2\n");
    // The title is converted to UTF-8 to match the literals, which matters for the accented letter
    // in the Spanish one.
    EXPECT_EQ(GS::UniString(Closed(kStairTypeChooser).title.c_str()).ToUtf8(), c.chooserTitle);
  }
  ZR_LanguageOffset = 1;
  // The German page texts.
  ZR_LanguageOffset = 3;
  RunSettings("click 2");
  const DGHost::DialogState page = Closed(32535);
  EXPECT_EQ(GS::UniString(page.Item(15).text.c_str()).ToUtf8(), "Geometrie-Einstellungen");
  EXPECT_EQ(page.Item(13).text, "Anzahl der Stufen");
  // The offset is global, and other tests compare English texts, so it goes back to 1.
  ZR_LanguageOffset = 1;
}

// --- The type chooser ----------------------------------------------------------------------------------

class StairTypeChooser : public StairDialogSession {
protected:
  // Leaves chosen_type and the ramp setting alone, so a test sets them before the call. The result
  // is the item that closed the chooser.
  int16_t Choose(const std::string& steps) {
    return Run(kStairTypeChooser, StairChooseType, "dialog 32550 " + steps + "\n");
  }
};

// Items 6 to 20 stand for types 1 to 15, so click 14 chooses type 9. Item 4 switches to stairs and
// item 5 to ramps. Switching to ramps starts again at type 1, while going back to stairs keeps the
// type. A refused click leaves the last accepted type: as a ramp, click 10 gives type 5 and the
// refused click 8 does not change it.
TEST_F(StairTypeChooser, ChoicesAsStairsAndAsRamps) {
  struct Case {
    const char* name;
    const char* steps;
    int16_t type;
    int32_t ramp;
  } const cases[] = {
      {"opens on a stair of type 1", "click 1", 1, 0},
      {"a stair of type 9", "click 14 click 1", 9, 0},
      {"a stair of type 4", "click 9 click 1", 4, 0},
      {"the free outline is refused", "click 9 click 20 click 1", 4, 0},
      {"the ramp starts on type 1", "click 14 click 5 click 1", 1, 1},
      {"a ramp of type 14", "click 5 click 19 click 1", 14, 1},
      {"ramp: tapered refused", "click 5 click 10 click 8 click 1", 5, 1},
      {"ramp: L with winders refused", "click 5 click 9 click 1", 1, 1},
      {"ramp: U with winders refused", "click 5 click 13 click 11 click 1", 8, 1},
      {"ramp: Z with winders refused", "click 5 click 12 click 1", 1, 1},
      {"ramp: type 10 refused", "click 5 click 15 click 1", 1, 1},
      {"ramp: type 11 refused", "click 5 click 16 click 1", 1, 1},
      {"ramp: the free outline refused", "click 5 click 7 click 20 click 1", 2, 1},
      {"back to stairs keeps the type", "click 5 click 7 click 4 click 1", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StairDialogState.chosen_type = 1;
    StairTypeSettings.level_by_length = 1;  // reopening starts in stair mode all the same
    EXPECT_EQ(Choose(c.steps), DG_OK);
    EXPECT_EQ(StairDialogState.chosen_type, c.type);
    EXPECT_EQ(StairTypeSettings.level_by_length, c.ramp);
    const DGHost::DialogState chooser = Closed(kStairTypeChooser);
    // Exactly one type item may be on, the one at type plus 5; a refused item must not stay
    // pressed.
    for (int16_t item = 6; item <= 20; ++item)
      EXPECT_EQ(chooser.Item(item).value, item == c.type + 5 ? 1 : 0) << item;
  }
}

// As a stair an item shows icon 32675 plus its number, as a ramp 32690 plus its number, so item 6
// changes from 32681 to 32696.
TEST_F(StairTypeChooser, PicturesFollowTheStairOrRampChoice) {
  StairDialogState.chosen_type = 1;
  Choose("click 2");
  EXPECT_EQ(Closed(kStairTypeChooser).Item(20).icon, 32710);
  EXPECT_EQ(Closed(kStairTypeChooser).Item(6).icon, 32681);
  // The chooser reopens in stair mode each time, so every run has to click item 5 again.
  Choose("click 5 click 2");
  for (int16_t item = 6; item <= 20; ++item)
    EXPECT_EQ(Closed(kStairTypeChooser).Item(item).icon, 32690 + item) << item;
  Choose("click 5 click 4 click 2");
  // Stops before item 20, the free outline, which shows 32710 in both modes instead of following
  // the stair formula.
  for (int16_t item = 6; item < 20; ++item)
    EXPECT_EQ(Closed(kStairTypeChooser).Item(item).icon, 32675 + item) << item;
  EXPECT_EQ(Closed(kStairTypeChooser).Item(20).icon, 32710);
}

// Type 0 stands for a stair without a type. Item 20 is on then, although the type stays 0 and does
// not become 15.
TEST_F(StairTypeChooser, WithoutATypeOnlyTheFreeOutlineIsOffered) {
  StairDialogState.chosen_type = 0;
  EXPECT_EQ(Choose("click 5 click 2"), DG_CANCEL);
  const DGHost::DialogState chooser = Closed(kStairTypeChooser);
  for (int16_t item = 6; item < 20; ++item)
    EXPECT_FALSE(chooser.Item(item).enabled) << item;
  EXPECT_EQ(chooser.Item(20).value, 1);
  EXPECT_EQ(StairDialogState.chosen_type, 0);
  EXPECT_EQ(StairTypeSettings.level_by_length, 0) << "the ramp radio does nothing without a type";
}

}  // namespace
