/*
 * Runs dialogs from script lines and checks the messages their callbacks get, the state of their
 * items and the journal. A test gives a Recorder its reaction, loads the answers with Script and
 * opens dialog 100 as modal or 200 as a palette. DGModalDialog takes the answers while it runs, so
 * the script has to be set before the call; the final state is read afterwards through
 * LastClosedDialog. Palette lines are played by the test itself with NextScriptLine and
 * PlayScriptLine, and hiding, showing or closing goes through the callback the palette registered.
 */
#include <gtest/gtest.h>

#include "tests/host/dg/DialogTestSupport.h"

namespace {

using namespace DialogTestSupport;

// Registers the module with the test dialogs after the reset and makes it current, since a dialog
// is opened by its number alone.
class DialogManager : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    module_ = RS::RegisterModule("/test/dialogs.so", TestDialogs());
    RS::SetCurrentModule(module_);
  }
  void TearDown() override { RS::UnregisterModule(module_); }

  int16_t RunTestDialog(Recorder& recorder) {
    return DGModalDialog(100, RecordingCallback, recorder.UserData());
  }

  int32_t module_ = 0;
};

TEST_F(DialogManager, AModalDialogRunsTheScriptedStepsAndAnswersTheClosingItem) {
  Recorder r;
  // Starts at -1, a value the check box does not give, so a close message that never came would
  // show.
  int32_t readOnClose = -1;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_CLOSE)
      readOnClose = DGGetItemValLong(dialId, 5);  // the items are still there while the dialog closes
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // The first line ticks the check box and leaves the dialog open; the second clicks OK, and the
  // reaction closes it.
  Script("dialog 100 click 5\ndialog 100 click 1\n");
  EXPECT_EQ(RunTestDialog(r), DG_OK);
  // init, the user item's drawing, the check box's change, the click, the close with its item
  ASSERT_EQ(r.messages.size(), 5u);
  // A Message is compared by message, item and data. For a change the data is the previous value:
  // 0 for the check box that was clear.
  EXPECT_EQ(r.messages[0], (Message{DG_MSG_INIT, 0, 0}));
  EXPECT_EQ(r.messages[1].message, DG_MSG_UPDATE);
  EXPECT_EQ(r.messages[2], (Message{DG_MSG_CHANGE, 5, 0}));
  EXPECT_EQ(r.messages[3], (Message{DG_MSG_CLICK, 1, 0}));
  EXPECT_EQ(r.messages[4], (Message{DG_MSG_CLOSE, 1, 0}));
  auto closed = DGHost::LastClosedDialog(100);
  // The state outlives the dialog, which is no longer open here; the assertion keeps an empty
  // result from being dereferenced.
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->Item(5).value, 1);
  EXPECT_EQ(closed->closingItem, 1);
  EXPECT_EQ(readOnClose, 1);
  EXPECT_FALSE(DGIsDialogOpen(r.dialId));
  EXPECT_TRUE(HostCore::JournalContains("dialog 100 closed with 1"));
}

TEST_F(DialogManager, SeveralStepsMayShareALineButNoneMayFollowTheClose) {
  Recorder r;
  r.react = CloseOnOkOrCancel;
  // Neither step needs a line of its own: item 4 is chosen, then Cancel closes the dialog.
  Script("dialog 100 click 4 click 2\n");
  EXPECT_EQ(RunTestDialog(r), DG_CANCEL);

  Recorder again;
  again.react = CloseOnOkOrCancel;
  // The same steps the other way round: the close leaves "click 4" unused, and a leftover step
  // stops the session rather than being dropped.
  Script("dialog 100 click 2 click 4\n");
  try {
    RunTestDialog(again);
    FAIL() << "a step after the close was taken";
  } catch (const HostCore::ScriptStop& stop) {
    EXPECT_STREQ(stop.what(), "line 1: the dialog closed with 2; \"click\" comes too late");
  }
}

TEST_F(DialogManager, AMissingOrMismatchedAnswerStopsTheSession) {
  // The expected texts are compared in full. The last case fails because this callback adds no
  // entries to the popup, so even entry 1 does not exist.
  const std::pair<const char*, const char*> cases[] = {
      {"", "no answer for dialog 100 (the script ended)"},
      {"alert 1\n", "line 1: no answer for dialog 100 (the script has \"alert 1\")"},
      {"dialog 101 click 1\n", "line 1: no answer for dialog 100 (the line answers dialog 101)"},
      {"dialog 100 click 9\n", "line 1: dialog 100 item 9 is hidden"},
      {"dialog 100 click 40\n", "line 1: dialog 100 has no item 40"},
      {"dialog 100 set 8 3\n", "line 1: dialog 100 item 8 (edit) takes no value"},
      {"dialog 100 press 1\n", "line 1: unknown dialog step \"press\""},
      {"dialog 100 select 6 1\n", "line 1: dialog 100 item 6 has no entry 1"},
  };
  for (const auto& [script, message] : cases) {
    // Each script starts in a fresh session, and the module is made current again after the reset;
    // its registration from SetUp is still used.
    HostCore::ResetSession();
    RS::SetCurrentModule(module_);
    Recorder r;
    r.react = CloseOnOkOrCancel;
    Script(script);
    try {
      RunTestDialog(r);
      // Adds a failure without leaving the function, so the remaining cases still run.
      ADD_FAILURE() << "no stop for: " << script;
    } catch (const HostCore::ScriptStop& stop) {
      EXPECT_EQ(std::string(stop.what()), message) << script;
    }
  }
}

TEST_F(DialogManager, RadioButtonsFormGroupsAndReportThePreviousSelection) {
  Recorder r;
  r.react = CloseOnOkOrCancel;
  // Radio 3 is on at first. The clicks lead from 3 to 4, stay at 4, go back to 3 and then close
  // the dialog, which gives two changes.
  Script("dialog 100 click 4 click 4 click 3 click 1\n");
  RunTestDialog(r);
  std::vector<Message> changes;
  for (const Message& m : r.messages)
    if (m.message == DG_MSG_CHANGE) changes.push_back(m);
  // the second click on the selected radio changes nothing
  EXPECT_EQ(changes, (std::vector<Message>{{DG_MSG_CHANGE, 4, 3}, {DG_MSG_CHANGE, 3, 4}}));
  EXPECT_EQ(DGHost::LastClosedDialog(100)->Item(3).value, 1);
  EXPECT_EQ(DGHost::LastClosedDialog(100)->Item(4).value, 0);
}

TEST_F(DialogManager, ItemsKeepTheirStateWithinTheirLimits) {
  Recorder r;
  // Sets values beyond the limits while the dialog opens: 25 becomes 10, 70 becomes 50, and the
  // edit field cuts its text to the five characters "too l".
  r.react = [](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_INIT) {
      for (const char* font : {"Arial", "Times", "Courier"}) {
        DGPopUpInsertItem(dialId, 6, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialId, 6, DGPopUpGetItemCount(dialId, 6), font);
      }
      DGSetItemValDouble(dialId, 7, 25.0);   // clamped to max 10
      DGSetItemValLong(dialId, 10, 70);      // the bar's maximum is 50
      DGSetItemText(dialId, 8, "too long a text");
      // Everything is disabled first, then the items the script uses are enabled again; the other
      // way round the script's first step would stop. Item 5 stays disabled and is checked at the
      // end.
      DGDisableItem(dialId, DG_ALL_ITEMS);
      DGEnableItem(dialId, 1);
      DGEnableItem(dialId, 7);
      DGEnableItem(dialId, 6);
    }
    if (message == DG_MSG_CHANGE && item == 7) {
      // For a real item the data is a pointer to a double. The previous value is the clamped 10,
      // not the 25 that was asked for.
      EXPECT_EQ(*reinterpret_cast<const double*>(data), 10.0);  // the previous value
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  // The limits also hold -3.5, so the scripted value is kept unchanged.
  Script("dialog 100 set 7 -3.5 select 6 2 click 1\n");
  RunTestDialog(r);
  const DGHost::DialogState s = *DGHost::LastClosedDialog(100);
  EXPECT_EQ(s.Item(7).real, -3.5);
  EXPECT_EQ(s.Item(10).value, 50);
  EXPECT_EQ(s.Item(8).text, "too l");
  EXPECT_EQ(s.Item(6).popUp.entries, (std::vector<std::string>{"Arial", "Times", "Courier"}));
  EXPECT_EQ(s.Item(6).popUp.selected, 2);
  EXPECT_FALSE(s.Item(5).enabled);
  EXPECT_TRUE(s.Item(1).enabled);
}

TEST_F(DialogManager, ADisabledItemCannotBeClicked) {
  Recorder r;
  r.react = [](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    // Unlike the test above, this one enables nothing again, so even OK refuses the click.
    if (message == DG_MSG_INIT) DGDisableItem(dialId, DG_ALL_ITEMS);
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 100 click 1\n");
  EXPECT_THROW(RunTestDialog(r), HostCore::ScriptStop);
}

TEST_F(DialogManager, ItemCallsReadAndWriteThroughCallerBuffers) {
  Recorder r;
  r.react = [](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    // The calls below run once, when the dialog opens; other messages go to the usual closing
    // reaction.
    if (message != DG_MSG_INIT) return CloseOnOkOrCancel(message, dialId, item, data);
    DGSetItemText(dialId, 3, "Sprache");
    // Room for three characters and the closing zero: "Sprache" is cut to "Spr", and the returned
    // length counts what was copied.
    char small[4];
    EXPECT_EQ(DGGetItemText(dialId, 3, small, sizeof small), 3);
    EXPECT_STREQ(small, "Spr");
    // A missing item returns 0 and empties the buffer, so the "Spr" from the call before does not
    // remain.
    EXPECT_EQ(DGGetItemText(dialId, 99, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    DGPopUpInsertItem(dialId, 6, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(dialId, 6, 1, "only");
    // Entries count from 1, so with one entry number 2 does not exist and gives 0.
    EXPECT_EQ(DGPopUpGetItemText(dialId, 6, 2, small, sizeof small), 0);
    DGPopUpDeleteItem(dialId, 6, DG_ALL_ITEMS);
    EXPECT_EQ(DGPopUpGetItemCount(dialId, 6), 0);
    // With the last entry gone the selection falls back to 0, meaning none.
    EXPECT_EQ(DGPopUpGetSelected(dialId, 6), 0);
    DGSetDialogTitle(dialId, "Title");
    DGSetDialogSize(dialId, 0, 439, 248);
    DGSetFocus(dialId, DG_NO_ITEM);
    DGSetItemHelpIndex(dialId, 1, 4);
    DGSetItemIcon(dialId, 1, 32752);
    DGHideItem(dialId, 2);
    return 0;
  };
  Script("dialog 100 click 1\n");
  RunTestDialog(r);
  // The setters above return nothing that is checked on the spot; their effect is read from the
  // state kept at the close.
  const DGHost::DialogState s = *DGHost::LastClosedDialog(100);
  EXPECT_EQ(s.title, "Title");
  EXPECT_EQ(s.width, 439);
  EXPECT_EQ(s.height, 248);
  EXPECT_EQ(s.focus, DG_NO_ITEM);
  EXPECT_EQ(s.Item(1).helpIndex, 4);
  EXPECT_EQ(s.Item(1).icon, 32752);
  EXPECT_FALSE(s.Item(2).visible);
}

TEST_F(DialogManager, AClickWithTheModifierIsSeenInTheMousePosition) {
  Recorder r;
  std::vector<int32_t> modifiers;
  r.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    // The plain and the modified click arrive as the same message on item 11. What tells them
    // apart is the modifier field, which has to be asked for while the message is handled.
    if (message == DG_MSG_CLICK && item == 11) {
      DGMousePosData pos{};
      DGGetMousePosition(dialId, &pos);
      modifiers.push_back(pos.modifiers);
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 100 click 11 modclick 11 click 2\n");
  RunTestDialog(r);
  EXPECT_EQ(modifiers, (std::vector<int32_t>{0, DG_MOD_OPTION}));
}

TEST_F(DialogManager, ADialogWithoutDefinitionDoesNotOpen) {
  Recorder r;
  // The failure is a return value of 0, not a stop, and the callback gets no message, not even
  // DG_MSG_INIT.
  EXPECT_EQ(DGModalDialog(555, RecordingCallback, r.UserData()), 0);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_TRUE(HostCore::JournalContains("dialog 555 cannot open: no dialog resource 555"));
  EXPECT_EQ(DGModelessInit(555, RecordingCallback, r.UserData()), 0);
}

// The outer dialog takes the first line. Its click on item 11 opens the inner one from within the
// callback, which takes the second line and closes with Cancel; the third line then closes the
// outer dialog with OK.
TEST_F(DialogManager, NestedModalDialogsTakeTheirAnswersInTheOrderTheyOpen) {
  Recorder inner;
  inner.react = CloseOnOkOrCancel;
  Recorder outer;
  outer.react = [&](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_CLICK && item == 11) {
      EXPECT_EQ(DGModalDialog(100, RecordingCallback, inner.UserData()), DG_CANCEL);
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 100 click 11\ndialog 100 click 2\ndialog 100 click 1\n");
  EXPECT_EQ(DGModalDialog(100, RecordingCallback, outer.UserData()), DG_OK);
  EXPECT_TRUE(inner.Received(DG_MSG_CLOSE, DG_CANCEL));
  // Both come from resource 100, so the identifier given to the callback belongs to the open
  // dialog, not to the resource.
  EXPECT_NE(inner.dialId, outer.dialId);
}

// --- Modeless dialogs and palettes ---------------------------------------------------------------------

GSErrCode RecordPaletteMessage(int32_t referenceId, int32_t message, intptr_t);
// Global because RecordPaletteMessage is a plain function without user data; the test that uses it
// empties it first.
std::vector<std::pair<int32_t, int32_t>> paletteMessages;

// The host only sends the message; hiding, showing and closing are done here. The reference is the
// dialog's identifier, as the palette registers itself with it, so it fits back into 16 bits.
GSErrCode RecordPaletteMessage(int32_t referenceId, int32_t message, intptr_t) {
  paletteMessages.emplace_back(referenceId, message);
  if (message == APIPalMsg_Hide) DGHideModelessDialog(static_cast<int16_t>(referenceId));
  if (message == APIPalMsg_Show) DGShowModelessDialog(static_cast<int16_t>(referenceId));
  if (message == APIPalMsg_Close) DGModelessClose(static_cast<int16_t>(referenceId));
  return NoError;
}

}  // namespace

#include "host/core/InProcessHost.h"
#include "host/core/addons/Palettes.h"

namespace {

TEST_F(DialogManager, PalettesTakeClicksAndThePaletteManagersMessages) {
  HostCore::InstallHostInProcess();
  paletteMessages.clear();
  Recorder r;
  // The palette registers itself while it opens and withdraws while it closes, so FindPalette must
  // find nothing after the close.
  r.react = [](int16_t message, int16_t dialId, int16_t, DGMessageData) -> int16_t {
    if (message == DG_MSG_INIT) HostPaletteRegister(dialId, RecordPaletteMessage, 7);
    if (message == DG_MSG_CLOSE) HostPaletteUnregister(dialId);
    return 0;
  };
  const int16_t dialId = DGModelessInit(200, RecordingCallback, r.UserData());
  ASSERT_NE(dialId, 0);
  EXPECT_TRUE(DGIsDialogOpen(dialId));
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 1);

  Script("palette 200 click 2\npalette 200 hide\npalette 200 show\npalette 200 close\npalette 200 click 1\n");
  HostCore::ScriptLine line;
  // Plays the click and the hide. The click reaches the dialog's own callback and is therefore
  // missing from paletteMessages.
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(HostCore::NextScriptLine(line));
    HostCore::PlayScriptLine(line);
  }
  EXPECT_TRUE(r.Received(DG_MSG_CLICK, 2));
  // Hidden is not closed: the dialog still exists, and the show that follows brings the same one
  // back.
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 0);
  EXPECT_TRUE(DGIsDialogOpen(dialId));
  ASSERT_TRUE(HostCore::NextScriptLine(line));
  HostCore::PlayScriptLine(line);
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 1);
  ASSERT_TRUE(HostCore::NextScriptLine(line));
  HostCore::PlayScriptLine(line);
  EXPECT_FALSE(DGIsDialogOpen(dialId));
  EXPECT_TRUE(r.Received(DG_MSG_CLOSE, 0));
  EXPECT_FALSE(HostCore::FindPalette(dialId));
  EXPECT_EQ(paletteMessages, (std::vector<std::pair<int32_t, int32_t>>{
                                 {dialId, APIPalMsg_Hide}, {dialId, APIPalMsg_Show}, {dialId, APIPalMsg_Close}}));
  // The fifth line is still read without trouble; it is the playing of it that stops, because
  // palette 200 is closed by then.
  ASSERT_TRUE(HostCore::NextScriptLine(line));
  try {
    HostCore::PlayScriptLine(line);
    FAIL();
  } catch (const HostCore::ScriptStop& stop) {
    EXPECT_STREQ(stop.what(), "line 5: palette 200 is not open");
  }
}

// The recorder has no reaction, so nothing registers a palette callback. The hide line then stops
// the script and leaves the palette visible, and the test has to close it by itself.
TEST_F(DialogManager, APaletteThatDidNotRegisterTakesNoHostMessages) {
  Recorder r;
  const int16_t dialId = DGModelessInit(200, RecordingCallback, r.UserData());
  Script("palette 200 hide\n");
  HostCore::ScriptLine line;
  ASSERT_TRUE(HostCore::NextScriptLine(line));
  EXPECT_THROW(HostCore::PlayScriptLine(line), HostCore::ScriptStop);
  EXPECT_EQ(DGIsModelessDialogVisible(dialId), 1);
  DGModelessClose(dialId);
  EXPECT_FALSE(DGIsDialogOpen(dialId));
}

}  // namespace

namespace {

TEST_F(DialogManager, TheHostMakesAnItemAnAttributeControlOnRequest) {
  HostCore::InstallHostInProcess();
  Recorder r;
  const int16_t dialId = DGModelessInit(200, RecordingCallback, r.UserData());
  // The setup names the open dialog by its identifier, then the item. The 12 is what the item must
  // hold afterwards.
  API_AttributeControlSetup setup{12, dialId, 2};
  ASSERT_EQ(HostInterfaceRequest(HostOps::FourCC("SUCC"), &setup, nullptr), NoError);
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(2).attributeControl, 12);
  // Item 9 does not exist in the palette, so the request answers with an error code instead of
  // stopping the session.
  API_AttributeControlSetup missing{0, dialId, 9};
  EXPECT_EQ(HostInterfaceRequest(HostOps::FourCC("SUCC"), &missing, nullptr), APIERR_BADPARS);
  DGModelessClose(dialId);
}

}  // namespace
