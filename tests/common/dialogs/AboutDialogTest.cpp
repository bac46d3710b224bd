/*
 * Runs the about dialog and the dialogs it opens against the in-process host and checks what the
 * user would have seen. A script is queued first, because the call that shows the dialog returns
 * only after the scripted clicks have closed it. What happened is then read from the host's record
 * of the last closed dialog, from its alerts and journal, or from a watcher that notes the state
 * after each step.
 */
#include "DialogSession.h"

#include "common/dialogs/ZR_AboutDialog.h"

namespace {

using AboutDialog = DialogSession;

// Product, version and date are fixed here, so the Info test can compare them literally. A picture
// number of 0 leaves the choice to the dialog, which then shows 32730 and 32731.
int16_t ShowGlendomarAbout(const ZR_Location* manual, int32_t kind, int16_t aboutPicture = 0, int16_t creditsPicture = 0,
                           const char* name = "Glendomar") {
  return ZR_ShowAboutDialog(name, manual, kind, "Glendomar 3", "3.0.1", "2010-05-14", aboutPicture, creditsPicture);
}

TEST_F(AboutDialog, ThePicturesSwitchAndOnlyOneSwitchButtonShows) {
  struct Seen {
    int16_t picture;
    bool aboutButton, creditsButton;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // The watcher runs after a step, so the opening state is not recorded. The closing click on item
  // 3 adds no entry either: four steps give three records.
  WatchDialog(32730, [&](const DGHost::DialogState& s) {
    seen.push_back({s.Item(8).picture, s.Item(5).visible, s.Item(6).visible});
  });
  Script("dialog 32730 click 6\ndialog 32730 click 5\ndialog 32730 click 6\ndialog 32730 click 3\n");
  EXPECT_EQ(ShowGlendomarAbout(nullptr, 2), 1);
  EXPECT_EQ(seen, (std::vector<Seen>{{32731, true, false}, {32730, false, true}, {32731, true, false}}));
  const DGHost::DialogState closed = *DGHost::LastClosedDialog(32730);
  EXPECT_EQ(closed.title, "Help Glendomar");
  EXPECT_FALSE(closed.Item(1).visible);
  EXPECT_FALSE(closed.Item(2).visible);
  EXPECT_EQ(closed.width, 400);
  EXPECT_EQ(closed.height, 410);

  // The watcher from above is still set and keeps appending to this list.
  seen.clear();
  Script("dialog 32730 click 6\ndialog 32730 click 5\ndialog 32730 click 3\n");
  ShowGlendomarAbout(nullptr, 2, 32500, 32521);  // the add-on's own pictures
  EXPECT_EQ(seen, (std::vector<Seen>{{32521, true, false}, {32500, false, true}}));
}

TEST_F(AboutDialog, TheInfoDialogShowsProductVersionAndDateForKindsOneAndTwo) {
  // Item 7 opens dialog 32747 on top of this one, so its OK click has to come before the step that
  // closes the outer dialog.
  Script("dialog 32730 click 7\ndialog 32747 click 1\ndialog 32730 click -1\n");
  // The answer tells how the dialog was closed: 2 here, against 1 for a click on item 3.
  EXPECT_EQ(ShowGlendomarAbout(nullptr, 2), 2);  // closed with the close box
  const DGHost::DialogState info = *DGHost::LastClosedDialog(32747);
  EXPECT_EQ(info.title, "Info");
  const std::pair<int16_t, const char*> texts[] = {{1, "OK"}, {3, "Plug-in:"}, {4, "Glendomar 3"}, {5, "Version:"},
                                                   {6, "3.0.1"}, {7, "Date:"}, {8, "2010-05-14"}};
  for (const auto& [item, text] : texts)
    EXPECT_EQ(info.Item(item).text, text) << item;
  EXPECT_FALSE(info.Item(2).visible);
  EXPECT_EQ(info.focus, DG_NO_ITEM);

  // Kinds on either side of 1 and 2: the click on item 7 does nothing, and click 3 goes to the
  // same dialog.
  for (int32_t kind : {0, 3}) {
    Script("dialog 32730 click 7 click 3\n");  // no Info dialog opens, so no answer is needed for one
    ShowGlendomarAbout(nullptr, kind);
  }
}

TEST_F(AboutDialog, TheManualButtonOpensTheManualOrSaysItIsUnknown) {
  const std::filesystem::path manual = home / "Glendomar.pdf";
  std::filesystem::create_directories(home);
  // The file has to exist, since a path without a file leads to the alert tested below.
  std::ofstream(manual) << "%PDF-1.4";
  const ZR_Location location(manual.string().c_str());
  Script("dialog 32730 click 4 click 3\n");
  ShowGlendomarAbout(&location, 2);
  EXPECT_TRUE(HostCore::JournalContains("shell open " + manual.string()));
  EXPECT_TRUE(DGHost::Alerts().empty());

  const ZR_Location missing((home / "Missing.pdf").string().c_str());
  Script("dialog 32730 click 4 click 3\n");
  ShowGlendomarAbout(&missing, 2);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts()[0].kind, DG_ALERT_ERROR);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "Error: unknown document!");
  EXPECT_EQ(DGHost::Alerts()[0].buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(AboutDialog, ALongNameIsCutTo255Characters) {
  // The limit applies to the name alone: 300 letters become 255, and with "Help " in front the
  // title has 260.
  const std::string name(300, 'n');
  Script("dialog 32730 click 3\n");
  ShowGlendomarAbout(nullptr, 2, 0, 0, name.c_str());
  EXPECT_EQ(DGHost::LastClosedDialog(32730)->title, "Help " + std::string(255, 'n'));
  Script("dialog 32730 click 3\n");
  // With an empty name the space after "Help" goes too.
  ShowGlendomarAbout(nullptr, 2, 0, 0, "");
  EXPECT_EQ(DGHost::LastClosedDialog(32730)->title, "Help");
}

}  // namespace
