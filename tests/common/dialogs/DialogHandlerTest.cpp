/*
 * Checks how a dialog handler class turns the host's callback into calls of its own methods. The
 * static Callback gets the message, dialog, item, user data and message data; the user data is the
 * address of a Journal, which the methods reach as their dialog record. The tests call Callback
 * directly, so no dialog is opened, and compare both the answer and what the journal noted.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/dialogs/ZR_DialogHandler.h"

namespace {

// The defaults are zero and empty, so a journal that no handler touched can be told from one that
// was written.
struct Journal {
  std::string called;
  int16_t dialId = 0, item = 0;
  DGMessageData msgData = 0;
};

// Every handler notes its name and what the message brought; the ones that answer give the item plus a
// number of their own, so that an answer shows which handler gave it.
struct Recorder : ZR_DialogHandler<Recorder, Journal> {
  // The name is appended, not assigned, so a message that reached two handlers would show both
  // names joined.
  void Note(const char* name) {
    dialog.called += name;
    dialog.dialId = dialId;
    dialog.item = item;
    dialog.msgData = msgData;
  }
  void OnInit() { Note("init"); }
  void OnChange() { Note("change"); }
  void OnTrack() { Note("track"); }
  int16_t OnClick() { Note("click"); return static_cast<int16_t>(item + 100); }
  int16_t OnDoubleClick() { Note("doubleclick"); return static_cast<int16_t>(item + 200); }
  int16_t OnFilterChar() { Note("filterchar"); return static_cast<int16_t>(item + 300); }
  int16_t OnMouseMove() { Note("mousemove"); return static_cast<int16_t>(item + 400); }
  void OnIdle() { Note("idle"); }
  void OnUpdate() { Note("update"); }
  void OnListItemUpdate() { Note("listitemupdate"); }
  void OnListViewDraw() { Note("listviewdraw"); }
  int16_t OnClose() { Note("close"); return static_cast<int16_t>(item + 500); }
};

// Handles the click only: the rest is left to the defaults.
struct ClickOnly : ZR_DialogHandler<ClickOnly, Journal> {
  // Answers the bare item, without an added number, so the value the host passed in can be
  // compared directly.
  int16_t OnClick() {
    dialog.called += "click";
    return item;
  }
};

TEST(DialogHandler, EachMessageReachesTheHandlerNamedForItWithItsDialogItemAndData) {
  struct Case {
    int16_t message;
    const char* handler;
    int16_t answer;  // for item 7
  } cases[] = {
      {DG_MSG_INIT, "init", 0},
      {DG_MSG_CHANGE, "change", 0},
      {DG_MSG_TRACK, "track", 0},
      {DG_MSG_CLICK, "click", 107},
      {DG_MSG_DOUBLECLICK, "doubleclick", 207},
      {DG_MSG_FILTERCHAR, "filterchar", 307},
      {DG_MSG_MOUSEMOVE, "mousemove", 407},
      {DG_MSG_IDLE, "idle", 0},
      {DG_MSG_UPDATE, "update", 0},
      {DG_MSG_LISTITEMUPDATE, "listitemupdate", 0},
      {DG_MSG_LISTVIEWDRAW, "listviewdraw", 0},
      {DG_MSG_CLOSE, "close", 507},
      {99, "", 0},  // a message no handler is named for
  };
  for (const Case& c : cases) {
    // A new journal for each message keeps the names of earlier handlers out of the comparison.
    Journal journal;
    EXPECT_EQ(Recorder::Callback(c.message, 12, 7, reinterpret_cast<DGUserData>(&journal), 0x5150), c.answer)
        << c.message;
    EXPECT_EQ(journal.called, c.handler) << c.message;
    // For message 99 nothing was noted, so the ids are still 0 and comparing them with 12 and 7
    // would fail.
    if (journal.called.empty())
      continue;
    EXPECT_EQ(journal.dialId, 12) << c.message;
    EXPECT_EQ(journal.item, 7) << c.message;
    EXPECT_EQ(journal.msgData, 0x5150) << c.message;
  }
}

TEST(DialogHandler, MessagesADialogLeavesOutAnswerZeroAndTheClickStillCounts) {
  Journal journal;
  const auto user = reinterpret_cast<DGUserData>(&journal);
  // One journal serves the whole loop, so its name staying empty covers all five messages.
  for (int16_t message : {DG_MSG_INIT, DG_MSG_CHANGE, DG_MSG_MOUSEMOVE, DG_MSG_FILTERCHAR, DG_MSG_CLOSE})
    EXPECT_EQ(ClickOnly::Callback(message, 3, 9, user, 0), 0) << message;
  EXPECT_EQ(journal.called, "");
  // The close box arrives as an item like any other and has to come back unchanged.
  EXPECT_EQ(ClickOnly::Callback(DG_MSG_CLICK, 3, DG_CLOSEBOX, user, 0), DG_CLOSEBOX);
  EXPECT_EQ(journal.called, "click");
}

TEST(DialogHandler, WithoutItsRecordADialogAnswersZeroAndCallsNothing) {
  // User data 0 means there is no record to write to. Had a handler run, item 2 would have given
  // 102 for the click and 502 for the close.
  for (int16_t message : {DG_MSG_INIT, DG_MSG_CLICK, DG_MSG_CLOSE})
    EXPECT_EQ(Recorder::Callback(message, 1, 2, 0, 0), 0) << message;
}

}  // namespace
