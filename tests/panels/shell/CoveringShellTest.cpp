// The covering add-on's frame: start-up, menu, palette and its dispatcher, messages, project events and
// languages, driven as the host drives it.
#include "tests/panels/PanelsSession.h"

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "panels/shell/CoveringStrings.h"
#include "host/core/addons/Menus.h"
#include "host/gsroot/ResourceManager.h"
#include "host/core/project/ProjectEvents.h"
#include "panels/shell/HostAccess.h"

namespace {

// The fixture goes in through the add-on's menu handler and then reads the shared palette record,
// CoveringPalette, and the host's journal. The journal grows during a test, so the checks either
// take its last entry or compare counts.
class CoveringShell : public PanelsSession {
protected:
  // A handlerId of 0 stands for the menu's own id; another value lets a test call one menu's
  // handler with the parameters of another.
  static void PickMenu(int16_t menuId, int32_t item, int16_t handlerId = 0) {
    const API_MenuParams params{menuId, item};
    CoveringHandleMenu(handlerId != 0 ? handlerId : menuId, &params);
  }
  static std::vector<std::string> ItemOneTexts() { return JournalWith("item 1 text"); }
  // A closed palette has dialog id 0, so the id is tested before the host is asked about
  // visibility.
  static bool PaletteVisible() {
    return CoveringPalette.dialogId != 0 && DGIsModelessDialogVisible(CoveringPalette.dialogId) == 1;
  }
};

TEST_F(CoveringShell, StartUpRegistersSubtypesMenuLibraryAndHandlers) {
  API_EnvirParams envir{};
  EXPECT_EQ(CoveringCheckEnvironment(&envir), 2);
  EXPECT_STREQ(envir.addOnDescription, "Brevanto");
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  const std::vector<std::string> subtypes = JournalWith("subtype registered");
  const char* expected[] = {"'12C0' file 32501 \"Brvn_CEILING.gsm\" names 32521 \"Ceiling\" 1 0 0 1 7 0",
                            "'12C6' file 32507 \"Brvn_ceiling_lamp.gsm\" names 32551 \"Ceiling Lamp\" 1 0 0 1 7 0",
                            "'12F5' file 32513 \"Brvn_floor_support.gsm\" names 32581 \"Floor Support\" 1 0 0 1 7 0"};
  // Thirteen subtypes are registered, and the first, seventh and last stand for the series. File
  // ids rise by one and name ids by five per subtype: the seventh has 32501 + 6 = 32507 and 32521
  // + 6 * 5 = 32551.
  ASSERT_EQ(subtypes.size(), 13u);
  EXPECT_EQ(subtypes[0], std::string("subtype registered ") + expected[0]);
  EXPECT_EQ(subtypes[6], std::string("subtype registered ") + expected[1]);
  EXPECT_EQ(subtypes[12], std::string("subtype registered ") + expected[2]);
  EXPECT_TRUE(HostCore::JournalContains("menu registered 32501 at 13 \"Brevanto\""));
  EXPECT_TRUE(HostCore::JournalContains("embedded library registered"));
  // The embedded parts are listed: the subtype root, the thirteen templates, the empty accessories.
  EXPECT_NE(ZR_FindLibPart("Brvn_FLOOR", 4), -1);
  EXPECT_NE(ZR_FindLibPart("000_CL", 4), -1);

  // The reset empties the journal, so the counts below belong to the second registration alone,
  // and the host has to be installed again before it can be called.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  // The last argument limits the refusal to one call. The first subtype fails, the other twelve
  // are still registered and so is the menu, yet the result reports the error.
  HostCore::RefuseOperation("HostSubtypeRegister", APIERR_BADID, 1);
  EXPECT_NE(CoveringRegisterWithHost(), NoError);  // one refusal is enough to answer an error
  EXPECT_EQ(JournalWith("subtype registered").size(), 12u);
  EXPECT_TRUE(HostCore::JournalContains("menu registered 32501"));

  ASSERT_EQ(CoveringInstallHandlers(), NoError);
  EXPECT_TRUE(HostCore::JournalContains("project event handler installed for mask -1"));
  // A handler is installed for five menus, although registration put just one of them in the menu
  // bar.
  EXPECT_EQ(JournalWith("menu handler installed").size(), 5u);
  EXPECT_TRUE(HostCore::JournalContains("menu handler installed 32504"));
}

TEST_F(CoveringShell, AMenuCallForAnotherListDoesNothing) {
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  // The handler of 32501 receives parameters that name 32502. It must return before the first-use
  // work, so the flag stays set and no palette is created.
  PickMenu(32502, 1, 32501);
  EXPECT_FALSE(HostCore::JournalContains("addon stay loaded"));
  EXPECT_TRUE(CoveringFirstUseFlag);
  EXPECT_EQ(CoveringPalette.dialogId, 0);
}

TEST_F(CoveringShell, WithoutAStoredLanguageTheFirstCallAsksOnceEvenForLanguage) {
  // "9" is not a language the add-on accepts, so the setting counts as missing and the first menu
  // call has to ask.
  ZR_SaveSetting(0, "Language", "9", true);
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  Script("dialog 32734 click 8\ndialog 32734 click 1\n");  // German
  // Item 2 is the Language command. The question asked on first use already serves it, so the
  // dialog opens once rather than twice, and CoveringLanguageAsked is back to false afterwards so
  // that a later pick asks again.
  PickMenu(32501, 2);
  EXPECT_EQ(JournalWith("dialog 32734 open").size(), 1u);
  EXPECT_EQ(ZR_LanguageOffset, 3);
  EXPECT_FALSE(CoveringFirstUseFlag);
  EXPECT_FALSE(CoveringLanguageAsked);
  // Afterwards Language asks again.
  Script("dialog 32734 click 2\n");
  PickMenu(32501, 2);
  EXPECT_EQ(JournalWith("dialog 32734 open").size(), 2u);
}

// Item 1 has three outcomes: it creates the palette when there is none, hides it when visible and
// shows it when hidden. Its menu text names what the next pick will do, so it changes together
// with the palette.
TEST_F(CoveringShell, ItemOneOpensHidesAndShowsThePaletteAndTheMenuFollows) {
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  PickMenu(32501, 1);
  ASSERT_NE(CoveringPalette.dialogId, 0);
  EXPECT_FALSE(CoveringPalette.firstOpen);
  EXPECT_TRUE(PaletteVisible());
  EXPECT_EQ(ItemOneTexts().back(), "menu 32501 item 1 text \"Close Brevanto Palette\"");
  const DGHost::DialogState palette = *DGHost::FindDialog(CoveringPalette.dialogId);
  EXPECT_EQ(palette.width, 82);
  EXPECT_EQ(palette.height, 264);
  EXPECT_EQ(palette.Item(13).helpIndex, 2);  // English: offset 1 + 1
  EXPECT_TRUE(HostCore::JournalContains("palette registered"));

  PickMenu(32501, 1);
  EXPECT_FALSE(PaletteVisible());
  EXPECT_EQ(ItemOneTexts().back(), "menu 32501 item 1 text \"Open Brevanto Palette\"");
  PickMenu(32501, 1);
  EXPECT_TRUE(PaletteVisible());
  EXPECT_EQ(ItemOneTexts().back(), "menu 32501 item 1 text \"Close Brevanto Palette\"");

  // Every way of closing it lets item 1 open it anew.
  for (const char* how : {"closebox", "event", "free"}) {
    // The id is kept in a local because closing sets the shared one to 0, and the check below
    // needs the old dialog.
    const int16_t open = CoveringPalette.dialogId;
    if (std::string(how) == "closebox") {
      Script("palette 32400 click -1\n");
      HostCore::ScriptLine line;
      // No modal dialog is waiting for this script line, so the test takes it from the queue and
      // plays it itself, as the host's event loop would.
      ASSERT_TRUE(HostCore::NextScriptLine(line));
      HostCore::PlayScriptLine(line);
    } else if (std::string(how) == "event") {
      CoveringHandleProjectEvent(CoveringEventClose);
    } else {
      CoveringReleaseOnUnload();
    }
    EXPECT_FALSE(DGIsDialogOpen(open)) << how;
    EXPECT_EQ(CoveringPalette.dialogId, 0) << how;
    EXPECT_TRUE(CoveringPalette.firstOpen) << how;
    // The count is taken before the pick; one more "open" line proves that a new dialog was
    // created and not a hidden one shown again.
    const std::size_t opened = JournalWith("dialog 32400 open").size();
    PickMenu(32501, 1);
    EXPECT_EQ(JournalWith("dialog 32400 open").size(), opened + 1) << how;
    EXPECT_TRUE(PaletteVisible()) << how;
  }
}

// Every icon and picture the add-on's palettes and dialogs name is one of its own pictures.
TEST_F(CoveringShell, EveryIconAndPictureOfItsDialogsIsThere) {
  int32_t previous = 0;
  // The add-on's resources are made the active ones for the search, and the module that was active
  // before is put back at the end.
  HostResourceModuleActivate(&previous);
  std::size_t named = 0;
  for (const RS::Resource* dialog : RS::Resources("DLG ")) {
    if (dialog->id >= 32700)
      continue;  // the common library's own dialogs
    for (const char* key : {"icon=", "picture="}) {
      // Searching on from at + 1 finds further uses of the same key in one dialog. The id follows
      // the equals sign, and atoi stops at the first character that is not a digit.
      for (std::size_t at = dialog->data.find(key); at != std::string::npos; at = dialog->data.find(key, at + 1)) {
        const int32_t id = std::atoi(dialog->data.c_str() + at + std::strlen(key));
        const RS::Resource* picture = RS::FindResource("PICT", id);
        ASSERT_NE(picture, nullptr) << "dialog " << dialog->id << " names picture " << id;
        // The four bytes compared are the start of the PNG signature.
        EXPECT_EQ(picture->data.compare(0, 4, "\x89PNG"), 0) << id;
        ++named;
      }
    }
  }
  HostResourceModuleRestore(previous);
  // Without a lower limit the test would also pass if no dialog were found and the loops never
  // ran.
  EXPECT_GE(named, 22u);  // the palette's thirteen and the input dialogs' nine at least
}

TEST_F(CoveringShell, APaletteTheHostCouldNotCreateIsTriedAgain) {
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  // The refusal hits one call, the one that creates the palette. The record must stay at id 0 with
  // firstOpen set, since that is what makes the second pick create it instead of trying to show a
  // dialog that does not exist.
  HostCore::RefuseOperation("HostResourceModuleActivate", APIERR_GENERAL, 1);
  PickMenu(32501, 1);
  EXPECT_EQ(CoveringPalette.dialogId, 0);
  EXPECT_TRUE(CoveringPalette.firstOpen);
  PickMenu(32501, 1);
  EXPECT_NE(CoveringPalette.dialogId, 0);
  EXPECT_TRUE(PaletteVisible());
}

// What a command saw of the frame while it ran.
struct Seen {
  int32_t item, commandCode, elementMode;
  bool itemsEnabled;
  bool operator==(const Seen&) const = default;
};
// The recorders go into the command table as plain function pointers and can capture nothing, so
// they write to this shared list. It is cleared before each use.
std::vector<Seen> seen;

template <int Item>
void Record() {
  // Item 5 stands for the palette's items here: its state tells whether the dispatcher had
  // disabled them while the command ran.
  seen.push_back({Item, Covering.commandCode, Covering.elementMode, DGIsItemEnabled(CoveringPalette.dialogId, 5)});
}

TEST_F(CoveringShell, TheDispatcherFramesEveryCommand) {
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  PickMenu(32501, 1);
  CoveringCommandTable& table = CoveringCommands();
  // CoveringCommands returns a reference, so this assignment changes the table the dispatcher
  // reads. Items count from 1, which leaves entry 0 null.
  table = {{nullptr, &Record<1>, &Record<2>, &Record<3>, &Record<4>, &Record<5>, &Record<6>, &Record<7>, &Record<8>,
            &Record<9>, &Record<10>, &Record<11>, &Record<12>, &Record<13>}};
  seen.clear();
  // Items 0 and 14 lie just outside the table's commands and must record nothing. After every call
  // both codes have to be back at -1 and the items enabled, or the next command would start from
  // the state of the last one.
  for (int16_t item = 0; item <= 14; ++item) {
    CoveringPaletteDispatch(CoveringPalette, item);
    EXPECT_EQ(Covering.commandCode, -1) << item;
    EXPECT_EQ(Covering.elementMode, -1) << item;
    EXPECT_TRUE(DGIsItemEnabled(CoveringPalette.dialogId, 5)) << item;
  }
  // Command codes do not follow the item numbers: items 6 and 7 carry 11 and 12, while items 8 to
  // 13 carry 5 to 10. Items 2 to 5 also set an element mode, 0 and 1 in turn. Items 1 and 13 run
  // with the palette still enabled.
  const std::vector<Seen> expected = {
      {1, 0, -1, true},   {2, 1, 0, false},   {3, 2, 1, false},  {4, 3, 0, false},  {5, 4, 1, false},
      {6, 11, -1, false}, {7, 12, -1, false}, {8, 5, -1, false}, {9, 6, -1, false}, {10, 7, -1, false},
      {11, 8, -1, false}, {12, 9, -1, false}, {13, 10, -1, true}};
  EXPECT_EQ(seen, expected);

  // The close box goes back to the dialog manager; a click reaches the dispatcher.
  seen.clear();
  EXPECT_EQ(CoveringPaletteCallback(DG_MSG_CLICK, CoveringPalette.dialogId, DG_CLOSEBOX,
                                    reinterpret_cast<DGUserData>(&CoveringPalette), 0),
            DG_CLOSEBOX);
  EXPECT_EQ(CoveringPaletteCallback(DG_MSG_CLICK, CoveringPalette.dialogId, 9,
                                    reinterpret_cast<DGUserData>(&CoveringPalette), 0),
            0);
  // One entry means that item 9 ran its command and the close box ran none.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CoveringShell, PaletteMessagesOfTheHost) {
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  PickMenu(32501, 1);
  const int16_t id = CoveringPalette.dialogId;
  CoveringPaletteControl(id + 1, APIPalMsg_Hide, 0);  // another dialog's
  EXPECT_TRUE(PaletteVisible());
  CoveringPaletteControl(id, APIPalMsg_Hide, 0);
  EXPECT_FALSE(PaletteVisible());
  CoveringPaletteControl(id, APIPalMsg_Show, 0);
  EXPECT_TRUE(PaletteVisible());
  CoveringPaletteControl(id, APIPalMsg_DisableItems, 0);
  EXPECT_FALSE(DGIsItemEnabled(id, 1));
  // Message 6 leaves the items as they are, so they stay disabled until the enabling message
  // comes.
  CoveringPaletteControl(id, 6, 0);
  EXPECT_FALSE(DGIsItemEnabled(id, 1));
  CoveringPaletteControl(id, APIPalMsg_EnableItems, 0);
  EXPECT_TRUE(DGIsItemEnabled(id, 13));
  CoveringPaletteControl(id, APIPalMsg_Close, 0);
  EXPECT_FALSE(DGIsDialogOpen(id));
  EXPECT_TRUE(CoveringPalette.firstOpen);
  EXPECT_TRUE(HostCore::JournalContains("palette unregistered"));
}

TEST_F(CoveringShell, StatusMessagesAndTheMissingManual) {
  const std::pair<int32_t, const char*> cases[] = {
      {3, "Select only one fill/zone to execute this command"},
      {14, "To execute the command, select only one Brevanto object \x96 either a floor panel or ceiling panel \x96 "
           "and, if desired, a fill"},
      {1, "Data cannot be retrieved from selection"},
      {20, "Offset cannot be applied"}};
  for (const auto& [status, text] : cases) {
    // The number of alerts is compared as well as the text, because the last alert could be left
    // over from the case before.
    const std::size_t before = DGHost::Alerts().size();
    CoveringShowError(status, -1);
    ASSERT_EQ(DGHost::Alerts().size(), before + 1) << status;
    EXPECT_EQ(DGHost::Alerts().back().largeText, text) << status;
    EXPECT_EQ(DGHost::Alerts().back().kind, -1);
  }
  // Status 0 and status 21, one past the last case above, have no message and must not raise an
  // empty alert.
  const std::size_t before = DGHost::Alerts().size();
  CoveringShowError(0, -1);
  CoveringShowError(21, -1);
  EXPECT_EQ(DGHost::Alerts().size(), before);

  CoveringOpenManual();
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Error: unknown document!");
}

TEST_F(CoveringShell, GermanMenusTooltipsMessagesAndDialogs) {
  // The language is saved before registration because the menu and the subtype names are chosen by
  // it. German has offset 3, which gives menu 32503 where English has 32501, and name 32523 where
  // English has 32521.
  ZR_Language = 3;
  ZR_SaveLanguage();
  ASSERT_EQ(CoveringRegisterWithHost(), NoError);
  EXPECT_TRUE(HostCore::JournalContains("menu registered 32503 at 13 \"Brevanto\""));
  EXPECT_TRUE(HostCore::JournalContains("names 32523 \"Decke\""));
  PickMenu(32503, 1);
  // The literal is split after \x9f because a hexadecimal escape takes in every hex digit that
  // follows, and the "e" of "en" is one. The journal holds this text as UTF-8, while the add-on's
  // own texts below use one byte per umlaut.
  EXPECT_EQ(ItemOneTexts().back(), "menu 32503 item 1 text \"Brevanto-Palette schlie\xc3\x9f" "en\"");
  // The help index is the language offset plus one, here 3 + 1.
  EXPECT_EQ(DGHost::FindDialog(CoveringPalette.dialogId)->Item(4).helpIndex, 4);
  EXPECT_EQ(std::string(CoveringText(CoveringPaletteTips, 4).GetText()), "BODEN/DECKE MIT PLATTEN BELEGEN");
  CoveringShowError(4, -1);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Beim Eingeben eines Punktes ist ein Fehler aufgetreten");
  EXPECT_EQ(std::string(CoveringText(CoveringDialogTexts, 34).GetText()), "Einzug:");
  EXPECT_EQ(std::string(CoveringText(CoveringDialogTexts, 40).GetText()), "Aktivieren");
  EXPECT_EQ(std::string(CoveringText(CoveringDialogTexts, 44).GetText()), "M\xF6" "chten Sie die L\xF6" "cher behalten?");
  EXPECT_EQ(std::string(CoveringText(CoveringDialogTexts, 45).GetText()),
            "Der Name darf keinen Zeilenumbruch und kein Anf\xFC" "hrungszeichen (\") enthalten.");
  EXPECT_EQ(std::string(CoveringText(CoveringDialogTexts, 46).GetText()), "");  // no such entry
  EXPECT_EQ(std::string(CoveringText(CoveringUndoName, 1).GetText()), "Externer Befehl");
}

// --- Project events ----------------------------------------------------------------------------------

class CoveringEvents : public CoveringShell {
protected:
  // The floor covering is linked to the fill and the ceiling covering to the zone, and both start
  // with a stored number of 0. The tests can thus tell the link, kept as user data, from the
  // number, kept in the parameter IDospite.
  void SetUp() override {
    CoveringShell::SetUp();
    AddLibrary("Brevanto.Lib", {{"Brevanto FLOOR", CoveringPart("Brevanto FLOOR")},
                                {"Brevanto CEILING", CoveringPart("Brevanto CEILING")}});
    fill = CreateOutline(APIElem::Fill, 4.0);
    zone = CreateOutline(APIElem::Zone, 5.0);
    floorCovering = CreateObject(ZR_FindLibPart("Brevanto FLOOR", 4), 0);
    ceilingCovering = CreateObject(ZR_FindLibPart("Brevanto CEILING", 4), 0);
    ASSERT_TRUE(SetElementGuidTag(floorCovering, fill.guid));
    ASSERT_TRUE(SetElementGuidTag(ceilingCovering, zone.guid));
  }

  struct Covered {
    int32_t libInd;
    double hostNumber;
    bool linked;
    API_Guid link;
  };
  // Every covering of the plan, in index order.
  static std::vector<Covered> Coverings() {
    std::vector<Covered> out;
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    for (int32_t index = 1; index <= count; ++index) {
      bool passes = false;
      if (HostElementFilter(APIElem::Object, index, 0, 0, &passes) != NoError || !passes)
        continue;
      API_Element element{};
      API_ElementMemo memo{};
      if (GetElementAndMemo(&element, &memo, APIElem::Object, index) != NoError)
        continue;
      // The number is copied out of the memo's parameters before the memo is freed. If there is no
      // tag, the link keeps the empty value given here.
      Covered c{element.object.libInd, ZR_ParamAccessor(memo.params, true, true).GetDouble("IDospite"), false, {}};
      c.linked = GetElementGuidTag(element.header, c.link);
      HostElementMemoFree(&memo);
      out.push_back(c);
    }
    return out;
  }

  API_Elem_Head fill{}, zone{}, floorCovering{}, ceilingCovering{};
};

TEST_F(CoveringEvents, SavingStoresTheHostNumbersInOneUndoStep) {
  // Saving follows each covering's link to its element and writes that element's number into the
  // covering's parameters. Both changes share one undo step, so the user takes them back together.
  CoveringHandleProjectEvent(CoveringEventSaving);
  const std::vector<Covered> coverings = Coverings();
  ASSERT_EQ(coverings.size(), 2u);
  EXPECT_EQ(coverings[0].hostNumber, fill.elementNumber);
  EXPECT_EQ(coverings[1].hostNumber, zone.elementNumber);
  EXPECT_EQ(JournalWith("undo open").size(), 1u);
  EXPECT_TRUE(HostCore::JournalContains("undo open \"External command\""));
  EXPECT_TRUE(HostCore::JournalContains("undo close \"External command\""));
}

TEST_F(CoveringEvents, OpeningRelinksFromTheStoredNumbers) {
  CoveringHandleProjectEvent(CoveringEventSaving);
  // The links are gone, as in a project read from its file.
  for (int32_t index = 1; index <= 4; ++index) {
    API_Elem_Head head{};
    head.typeID = APIElem::Object;
    head.index = index;
    HostElementUserDataClear(&head);
  }
  CoveringHandleProjectEvent(CoveringEventOpened);
  const std::vector<Covered> coverings = Coverings();
  ASSERT_EQ(coverings.size(), 2u);
  EXPECT_TRUE(coverings[0].linked);
  EXPECT_EQ(coverings[0].link, fill.guid);
  EXPECT_TRUE(coverings[1].linked);
  EXPECT_EQ(coverings[1].link, zone.guid);
}

TEST_F(CoveringEvents, ZeroOrAnUnknownNumberLeavesTheCoveringUnlinked) {
  // Neither covering has stored a number yet: both hold 0. A third holds a number no element has.
  const API_Elem_Head stray = CreateObject(ZR_FindLibPart("Brevanto FLOOR", 4), 9999);
  // This covering starts with a valid link, as the other two do. Opening decides by the stored
  // number, so it has to remove a link that the number does not confirm.
  ASSERT_TRUE(SetElementGuidTag(stray, fill.guid));
  CoveringHandleProjectEvent(CoveringEventOpened);
  for (const Covered& c : Coverings())
    EXPECT_FALSE(c.linked);
}

TEST_F(CoveringEvents, WithoutTheCeilingPartNeitherEventChangesAnything) {
  // One missing part stops the work for both kinds: the floor covering, whose part is still there,
  // also keeps its 0 and its link.
  HostCore::SetLibraryPartMissing(ZR_FindLibPart("Brevanto CEILING", 4), true);
  CoveringHandleProjectEvent(CoveringEventSaving);
  CoveringHandleProjectEvent(CoveringEventOpened);
  for (const Covered& c : Coverings()) {
    EXPECT_EQ(c.hostNumber, 0.0);
    EXPECT_TRUE(c.linked);
  }
}

TEST_F(CoveringEvents, ALockedCoveringIsRefusedAndTheOthersAreDone) {
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  std::strcpy(layer.header.name, "Locked");
  ASSERT_EQ(HostAttributeCreate(&layer), NoError);
  const API_Elem_Head locked = CreateObject(ZR_FindLibPart("Brevanto FLOOR", 4), 0, layer.header.index);
  ASSERT_TRUE(SetElementGuidTag(locked, zone.guid));
  // The layer is locked after the covering has been created and tagged on it, since the lock would
  // refuse those changes as well.
  layer.header.flags = APILay_Locked;
  ASSERT_EQ(HostAttributeChange(&layer), NoError);
  CoveringHandleProjectEvent(CoveringEventSaving);
  const std::vector<Covered> coverings = Coverings();
  ASSERT_EQ(coverings.size(), 3u);
  // The two others are placed anew after the locked one, which keeps its place and its 0.
  EXPECT_EQ(coverings[0].hostNumber, 0.0);
  EXPECT_EQ(coverings[1].hostNumber, fill.elementNumber);
  EXPECT_EQ(coverings[2].hostNumber, zone.elementNumber);
}

TEST_F(CoveringEvents, OtherEventsChangeNothing) {
  const std::size_t lines = HostCore::JournalLines().size();
  for (int32_t event : {1, 2, 4, 8, 16, 64, 128, 1024})
    EXPECT_EQ(CoveringHandleProjectEvent(event), NoError);
  // An unchanged line count also rules out an empty undo step, which the stored numbers alone
  // would not show.
  EXPECT_EQ(HostCore::JournalLines().size(), lines);
  for (const Covered& c : Coverings())
    EXPECT_EQ(c.hostNumber, 0.0);
}

}  // namespace
