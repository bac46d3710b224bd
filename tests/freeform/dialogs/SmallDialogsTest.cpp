// The free-form commands' short dialogs (holes, cut planes, rotation, edit mode, cut, About), the long
// messages and their texts in another language.
#include "tests/freeform/dialogs/DialogSession.h"

#include <numbers>

#include "freeform/model/ShapeTypes.h"

namespace {

// The tests drive dialogs with scripted clicks and then compare the closing item, the data the
// dialog wrote and the controls it showed. A script names the dialog's resource number first,
// lists item clicks or typed values, and ends with the click that closes the dialog. Seen holds
// the states between clicks and needs Watch before the run, while Closed gives the last state of a
// dialog that has gone. Input and output pass through globals such as HoleTable and RotationState,
// or through a variable whose address goes in as user data, so these are set before the dialog
// runs.
class SmallDialogs : public DialogSession {};

TEST_F(SmallDialogs, TheHoleListRemovesTheUncheckedHolesOnOkOnly) {
  struct Case {
    const char* name;
    const char* steps;
    int16_t close;
    std::vector<int32_t> after;  // slots 0..5; the other slots held 7 and hold -1 after OK
  };
  // Slots 0 to 2 hold the three kinds that have an icon, slot 4 is free, and slot 5 repeats kind
  // 2. The 3 in slot 3 counts as no hole: OK turns it into -1 even when nothing was clicked.
  const std::vector<int32_t> before = {0, 1, 2, 3, -1, 2};
  const Case cases[] = {
      {"OK", "", DG_OK, {0, 1, 2, -1, -1, 2}},
      {"slot 1 unchecked", "click 17", DG_OK, {0, -1, 2, -1, -1, 2}},
      {"slot 1 unchecked and checked again", "click 17 click 17", DG_OK, {0, 1, 2, -1, -1, 2}},
      {"Cancel", "click 15 click 17", DG_CANCEL, {0, 1, 2, 3, -1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // OK writes into the table, so it is filled anew for each case. The 7 in the slots from 6 on
    // is no valid kind either, which shows whether the dialog wrote those slots at all.
    for (int32_t slot = 0; slot < kHoleSlots; ++slot)
      HoleTable[slot] = slot < 6 ? before[slot] : 7;
    Watch(kHoleDialog);
    // A slot's check box is item 15 + 2 * slot and its icon is the item after it, so "click 17"
    // switches slot 1. Clicking it twice must bring back the stored kind, not just a check mark.
    EXPECT_EQ(Run(kHoleDialog, HoleDialogCallback, 0,
                  std::string("dialog 32532 ") + c.steps + " click " + std::to_string(c.close) + "\n"),
              c.close);
    for (int32_t slot = 0; slot < kHoleSlots; ++slot) {
      const int32_t expected = slot < 6 ? c.after[slot] : (c.close == DG_OK ? -1 : 7);
      EXPECT_EQ(HoleTable[slot], expected) << slot;
    }
  }
  // What it showed: a hole checked with the icon of its kind, a free slot unchecked and disabled.
  for (int32_t slot = 0; slot < kHoleSlots; ++slot)
    HoleTable[slot] = slot < 6 ? before[slot] : 7;
  Watch(kHoleDialog);
  // Slot 1 goes off and on again, then item 19 switches slot 2 off and Cancel closes. The closing
  // click leaves no open dialog to record, hence three states for four clicks.
  Run(kHoleDialog, HoleDialogCallback, 0, "dialog 32532 click 17 click 17 click 19 click 2\n");
  ASSERT_EQ(Seen().size(), 3u);
  const DGHost::DialogState& unchecked = Seen()[0];
  EXPECT_EQ(unchecked.Item(18).icon, 32595);
  EXPECT_EQ(Seen()[1].Item(18).icon, 32597);
  const DGHost::DialogState shown = Closed(kHoleDialog);
  // A checked hole shows icon 32596 + kind, so the 2 in slot 5 gives 32598. Slot 2 holds the same
  // kind but was unchecked by the last click, so it shows the blank 32595.
  const int16_t icons[6] = {32596, 32597, 32595, 32595, 32595, 32598};
  for (int32_t slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(shown.Item(static_cast<int16_t>(16 + 2 * slot)).icon, icons[slot]) << slot;
    // An unchecked hole stays enabled so that it can be checked again. Only the slots without a
    // valid kind, 3 and 4, are disabled.
    EXPECT_EQ(shown.Item(static_cast<int16_t>(15 + 2 * slot)).enabled, slot != 3 && slot != 4) << slot;
  }
  for (int16_t button = 6; button <= 10; ++button)
    EXPECT_FALSE(shown.Item(button).enabled);
  EXPECT_EQ(shown.title, "Quorvale Tool Settings");
}

TEST_F(SmallDialogs, TheCutPlaneListShowsBothSidesOfAPlane) {
  // A plane's value is 0 or 1, or the same plus 10. The values 2 and 12 are outside both pairs and
  // are treated like the free -1.
  const int32_t table[kCutPlaneSlots] = {0, 10, 1, 11, 2, -1, 12, 0, 0, 0};
  std::copy(table, table + kCutPlaneSlots, CutPlaneTable);
  // These two counts fill the header text in item 3, checked at the end.
  SelectedElementCount = 1;
  SelectedShapeCount = 1;
  // Item 17 unchecks slot 1, and item 21 switches slot 3 off and on again.
  EXPECT_EQ(Run(kCutPlaneDialog, CutPlaneDialogCallback, 0, "dialog 32533 click 17 click 21 click 21 click 1\n"), DG_OK);
  const DGHost::DialogState shown = Closed(kCutPlaneDialog);
  // The icon ignores the added 10: the 1 in slot 2 and the 11 in slot 3 both show 32606.
  const int16_t icons[kCutPlaneSlots] = {32605, 32595, 32606, 32606, 32595, 32595, 32595, 32605, 32605, 32605};
  for (int32_t slot = 0; slot < kCutPlaneSlots; ++slot)
    EXPECT_EQ(shown.Item(static_cast<int16_t>(16 + 2 * slot)).icon, icons[slot]) << slot;
  // Slot 3 keeps its full 11 after being switched off and on, although its icon alone could not
  // tell 11 from 1.
  const int32_t after[kCutPlaneSlots] = {0, -1, 1, 11, -1, -1, -1, 0, 0, 0};
  for (int32_t slot = 0; slot < kCutPlaneSlots; ++slot)
    EXPECT_EQ(CutPlaneTable[slot], after[slot]) << slot;
  EXPECT_EQ(shown.Item(3).text, "Selected: 1  Editable: 1");
}

TEST_F(SmallDialogs, TheRotateDialogShowsDegreesAndStoresRadians) {
  // The flag starts true, and OK clears it although no control was touched.
  RotationState = RotationInput{std::numbers::pi / 2, true};
  EXPECT_EQ(Run(kRotateDialog, RotateDialogCallback, 0, "dialog 32534 click 1\n"), DG_OK);
  EXPECT_DOUBLE_EQ(Closed(kRotateDialog).Item(5).real, 90.0);
  // The angle goes to degrees and back, so the last bits may differ and an exact comparison could
  // fail.
  EXPECT_NEAR(RotationState.angle, std::numbers::pi / 2, 1e-15);
  EXPECT_FALSE(RotationState.flag);

  RotationState = RotationInput{0.0, true};
  Run(kRotateDialog, RotateDialogCallback, 0, "dialog 32534 set 5 45 click 2\n");
  EXPECT_EQ(RotationState.angle, 0.0);
  EXPECT_TRUE(RotationState.flag);
  // The 400 is replaced before OK, so only the 30 counts: 30 degrees is pi / 6.
  Run(kRotateDialog, RotateDialogCallback, 0, "dialog 32534 set 5 400 set 5 30 click 1\n");
  EXPECT_NEAR(RotationState.angle, std::numbers::pi / 6, 1e-15);
}

TEST_F(SmallDialogs, TheEditModeDialogOpensOnTheNormalView) {
  struct Case {
    const char* steps;
    int16_t close;
    bool edit;
    int16_t picture;
  };
  // Items 7 and 8 work as a pair of radio buttons: a second click on 7 keeps edit mode on. In the
  // Cancel case the picture has already changed to 32537 while the caller's variable stays false.
  // These are picture numbers; the 32536 in the message tests' scripts is a dialog.
  for (const Case& c : {Case{"", DG_OK, false, 32536}, Case{"click 7", DG_OK, true, 32537},
                        Case{"click 7 click 8", DG_OK, false, 32536}, Case{"click 7 click 7", DG_OK, true, 32537},
                        Case{"click 7", DG_CANCEL, false, 32537}}) {
    SCOPED_TRACE(c.steps);
    bool edit = false;
    EXPECT_EQ(Run(kEditModeDialog, EditModeDialogCallback, reinterpret_cast<DGUserData>(&edit),
                  std::string("dialog 32526 ") + c.steps + " click " + std::to_string(c.close) + "\n"),
              c.close);
    EXPECT_EQ(edit, c.edit);
    EXPECT_EQ(Closed(kEditModeDialog).Item(5).picture, c.picture);
  }
  const DGHost::DialogState shown = Closed(kEditModeDialog);
  EXPECT_EQ(shown.title, "2D Editing");
  EXPECT_EQ(shown.Item(7).text, "Edit Mode");
  EXPECT_EQ(shown.Item(8).text, "Normal View");
  EXPECT_EQ(shown.Item(9).text,
            "Note: By clicking on the \"Edit Mode\" button, you enable a special 2D view that allows you to modify the "
            "element in a graphical/interactive way.");
}

TEST_F(SmallDialogs, TheCutDialogOffersFrontBackAndSplit) {
  struct Case {
    const char* steps;
    int16_t close;
    bool deleteFront, split;
  };
  for (const Case& c : {Case{"", DG_OK, true, false}, Case{"click 8", DG_OK, false, false},
                        Case{"click 9", DG_OK, false, true}, Case{"click 9 click 7", DG_OK, true, false},
                        Case{"click 9", DG_CANCEL, true, false}}) {
    SCOPED_TRACE(c.steps);
    // Both values start as the opposite of the dialog's default, delete front without split. The
    // Cancel case also ends with that default, so the array is written even when the user cancels,
    // and a caller must look at the returned item before using it. Delete back has no value of its
    // own: it is both false.
    bool choice[2] = {false, true};
    EXPECT_EQ(Run(kCutDialog, CutDialogCallback, reinterpret_cast<DGUserData>(choice),
                  std::string("dialog 32535 ") + c.steps + " click " + std::to_string(c.close) + "\n"),
              c.close);
    EXPECT_EQ(choice[0], c.deleteFront);
    EXPECT_EQ(choice[1], c.split);
  }
  const DGHost::DialogState shown = Closed(kCutDialog);
  EXPECT_EQ(shown.Item(7).text, "Delete front");
  EXPECT_EQ(shown.Item(8).text, "Delete back");
  EXPECT_EQ(shown.Item(9).text, "Split in two parts");
}

TEST_F(SmallDialogs, TheAboutPictureEndsAtAnyClick) {
  for (const char* steps : {"click 3", "click 1"}) {
    SCOPED_TRACE(steps);
    Run(kAboutPictureDialog, AboutPictureCallback, 0, std::string("dialog 32501 ") + steps + "\n");
    EXPECT_EQ(DGHost::FindOpenDialogOfResource(kAboutPictureDialog), 0);
    EXPECT_EQ(Closed(kAboutPictureDialog).title, "About Quorvale");
    EXPECT_EQ(Closed(kAboutPictureDialog).width, 380);
  }
}

TEST_F(SmallDialogs, MessagesGoToAnAlertOrToTheMessageDialog) {
  // Zero and negative numbers show nothing, neither an alert nor a dialog.
  FreeFormShowMessage(0);
  FreeFormShowMessage(-3);
  EXPECT_TRUE(DGHost::Alerts().empty());
  EXPECT_FALSE(DGHost::LastClosedDialog(kFreeFormMessageDialog).has_value());

  // Message 35 is still an alert; from 36 on the text goes to the message dialog.
  FreeFormShowMessage(35);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts().back().kind, DG_ALERT_ERROR);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Attention: this command cannot be used now.");
  FreeFormShowMessage(7);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Attention: the selected point is unfit for objet creation.");

  const char* const texts[] = {
      "Error: select only Quorvale objects on the Plan and, if necessary, a fill.",
      "Error: select one Quorvale object only on the Plan and a 3D fill/polyline to enable this command.",
      "Error: unable to explode or regenerate the object.",
      "Error: select only Quorvale objects.",
      "Error: select one or more Quorvale objects to enable this command.",
  };
  for (int16_t number = 36; number <= 40; ++number) {
    SCOPED_TRACE(number);
    // The answer is queued first because FreeFormShowMessage runs the dialog itself and takes no
    // script.
    Script("dialog 32536 click 1\n");
    FreeFormShowMessage(number);
    const DGHost::DialogState shown = Closed(kFreeFormMessageDialog);
    EXPECT_EQ(shown.Item(5).text, texts[number - 36]);
    EXPECT_FALSE(shown.Item(2).visible);
    EXPECT_EQ(shown.width, 330);
    EXPECT_EQ(shown.height, 140);
  }
  // The list's last message, then a number past the list, which shows an empty text.
  Script("dialog 32536 click 1\n");
  FreeFormShowMessage(41);
  EXPECT_EQ(Closed(kFreeFormMessageDialog).Item(5).text,
            "Attention: the object was created, but the elements it was made from could not be deleted.");
  Script("dialog 32536 click 1\n");
  FreeFormShowMessage(42);
  EXPECT_EQ(Closed(kFreeFormMessageDialog).Item(5).text, "");
  // The two alerts are those of messages 35 and 7, so none of the numbers from 36 to 42 raised
  // one.
  EXPECT_EQ(DGHost::Alerts().size(), 2u);
}

TEST_F(SmallDialogs, TheMessageDialogsHelpButtonOpensTheManualAndCloses) {
  // Missing: message 34, and the dialog closes all the same.
  Script("dialog 32536 click 3\n");
  FreeFormShowMessage(38);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Error: unable to find the on-line manual.");
  EXPECT_EQ(DGHost::FindOpenDialogOfResource(kFreeFormMessageDialog), 0);
  // The help button is item 3, yet the dialog reports OK as its closing item.
  EXPECT_EQ(Closed(kFreeFormMessageDialog).closingItem, DG_OK);

  PutManual();
  EXPECT_TRUE(FreeFormManualExists());
  Script("dialog 32536 click 3\n");
  FreeFormShowMessage(36);
  // The one alert is left from the run without the manual, so this run added none.
  EXPECT_EQ(DGHost::Alerts().size(), 1u);
  ASSERT_EQ(JournalWith("shell open").size(), 1u);
  EXPECT_NE(JournalWith("shell open").front().find("/Quorvale.pdf"), std::string::npos);
}

TEST_F(SmallDialogs, AGermanSessionShowsGermanTexts) {
  ZR_LanguageOffset = 3;
  UseTool(kShapePrism);
  SelectedElementCount = 2;
  SelectedShapeCount = 1;
  RunToolSettings("dialog 32502 click 2\n");
  const DGHost::DialogState frame = Closed(kToolSettingsDialog);
  EXPECT_EQ(frame.title, "Quorvale Werkzeugeinstellungen");
  EXPECT_EQ(frame.Item(2).text, "Abbrechen");
  // Windows-1252, as the dialogs hold their texts.
  EXPECT_EQ(frame.Item(3).text, "Ausgew\xE4hlt: 2  Bearbeitbar: 1");
  // The page is a dialog of its own that closes with the frame, so its last state is read by its
  // own number.
  EXPECT_EQ(Closed(32503).Item(9).text, "Dicke:");

  FreeFormShowMessage(34);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Fehler: Das Online-Handbuch wurde nicht gefunden.");
  Script("dialog 32536 click 1\n");
  FreeFormShowMessage(39);
  // The hex escape ends at the "h" because that is no hex digit. Before a letter from a to f the
  // literal would have to be split.
  EXPECT_EQ(Closed(kFreeFormMessageDialog).Item(5).text, "Fehler: W\xE4hlen Sie nur Quorvale-Objekte.");
  // Only the texts matter here, but the callback writes to both values even on Cancel, so it needs
  // a real array.
  bool choice[2] = {};
  Run(kCutDialog, CutDialogCallback, reinterpret_cast<DGUserData>(choice), "dialog 32535 click 2\n");
  EXPECT_EQ(Closed(kCutDialog).Item(9).text, "In zwei Teile teilen");
}

}  // namespace
