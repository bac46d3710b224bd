// The List command and its numbered windows, driven by the scripted user on walls linked to components:
// the slots taken, freed by the user and by the add-on, refused by the host; the command's roads by
// list kind inside one undo step; the first page's trip through the plan; and the exports, which leave
// the settings as they found them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/api/APIErrors.h"
#include "host/core/plan/DrawingWindows.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/dg/DGHost.h"
#include "takeoff/lists/ExportCommands.h"
#include "takeoff/TakeoffEntry.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/shell/ListCommand.h"
#include "takeoff/lists/shell/ListWindowSlots.h"
#include "takeoff/lists/windows/ListBase.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

using HostCore::DrawingWindows::OpenWindows;

// Runs the commands against the simulated host and reads back three things: the global slot table,
// the alerts and the host's journal. The slot table outlives a test, so it is emptied both before
// and after each one.
class ListCommandTest : public ExchangeFixture {
protected:
  // The language is set to English because the alert texts are compared with English wording; the
  // tests that need Italian set the offset back to 0 themselves. The slot list and its count are
  // separate fields and have to be reset together.
  void SetUp() override {
    ExchangeFixture::SetUp();
    ZR_LanguageOffset = ZR_EnglishOffset;
    TakeoffModel.quantityNames.Fill();
    TakeoffSettings.SelectAllStoriesAndLayers();
    TakeoffSettings.SetDefaultColumnTitles();
    TakeoffListWindows.open.Clear();
    TakeoffListWindows.openCount = 0;
  }
  void TearDown() override {
    TakeoffListWindows.open.Clear();
    TakeoffListWindows.openCount = 0;
    ExchangeFixture::TearDown();
  }

  // M-1 carries both components and M-2 only 01.001, so a text containing 01.002 can have got it
  // only through M-1 or the component list itself. The line break in the first description matters
  // to the drawing test, which looks for its first line alone.
  void WallsWithComponents() {
    AddChapter("01", "Murature");
    TakeoffModel.components.Insert(Comp("01.001", "Muratura\r\nin mattoni pieni", "Muro pieno", "mc", 10.0), -1);
    TakeoffModel.components.Insert(Comp("01.002", "Intonaco & rasatura", "Intonaco", "m2", 2.0), -1);
    Wall("M-1", 5.0, {Link("01.001", "2"), Link("01.002", "3")});
    Wall("M-2", 4.0, {Link("01.001", "1.5")});
  }
  // The nine texts follow the record's field order: code, brief, unit, price, currency, formula,
  // then the three condition fields. Only code, currency and formula are filled here.
  static CUData Link(const char* code, const char* formula) {
    return CUData(code, "", "", "", "Euro", formula, "", "", "");
  }
  // Creates the wall first, because the user data is attached through its header. A failed ASSERT
  // leaves only this helper, not the calling test.
  static void Wall(const char* id, double length, std::initializer_list<CUData> links) {
    API_Element e{};
    e.header.typeID = APIElem::Wall;
    e.wall.thickness = e.wall.endThickness = 0.3;
    e.wall.height = 3.0;
    e.wall.endC = {length, 0};
    std::snprintf(e.wall.idText, sizeof e.wall.idText, "%s", id);
    ASSERT_EQ(HostElementCreate(&e, nullptr), NoError);
    // Links are read from the second record on, so the block starts with an empty one. A wall with
    // two links therefore stores three records, and without the empty one its first link would be
    // lost.
    std::string bytes(reinterpret_cast<const char*>(CUData().Bytes()), CUData::Size);
    for (const CUData& link : links)
      bytes.append(reinterpret_cast<const char*>(link.Bytes()), CUData::Size);
    API_ElementUserData data{};
    data.dataVersion = LinkDataVersion;
    data.platformSign = LinkPlatformSign;
    data.flags = LinkDataFlags;
    data.dataHdl = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
    std::memcpy(*data.dataHdl, bytes.data(), bytes.size());
    ASSERT_EQ(HostElementUserDataSet(&e.header, &data), NoError);
    // The handle was allocated by this helper and is released here, once the host call is done
    // with it.
    BMKillHandle(&data.dataHdl);
  }

  // The alerts add up over a whole test, so a later check counts the earlier ones as well.
  static std::vector<std::string> AlertTexts() {
    std::vector<std::string> texts;
    for (const auto& alert : DGHost::Alerts())
      texts.push_back(alert.largeText);
    return texts;
  }
  // One answer to a file dialog in the script's syntax; the caller adds the filter, if any, and
  // the line end.
  std::string File(const char* name) const { return "file \"" + PathOf(name) + "\""; }
  static std::string Error(int32_t entry) { return TakeoffString(TakeoffErrorList, entry).GetText(); }
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& window : OpenWindows())
      titles.push_back(window.title);
    return titles;
  }
  // Freed slots stay in the list as false, so its length shows how many numbers have been used and
  // not how many windows are open.
  static std::vector<bool> Slots() {
    std::vector<bool> slots;
    for (int32_t i = 0; i < TakeoffListWindows.open.GetCount(); ++i)
      slots.push_back(TakeoffListWindows.open[i]);
    return slots;
  }
  // Starts from -7, which is no slot number, so a call that fails to set the slot shows up in the
  // comparison.
  static int32_t Open() {
    int32_t slot = -7;
    EXPECT_TRUE(OpenListWindow(TakeoffListWindows, slot));
    return slot;
  }
  // The journal's lines that contain the fragment, in order.
  static std::vector<std::string> JournalWith(const std::string& fragment) {
    std::vector<std::string> lines;
    for (const std::string& line : HostCore::JournalLines())
      if (line.find(fragment) != std::string::npos)
        lines.push_back(line);
    return lines;
  }
  // Every field an export overrides, the list kind and the 24 kind switches, as one text.
  static std::string ExportFields(const CTakeoffSettings& s) {
    // Joined into one text so that a single comparison covers every field and a failure prints
    // them all. The four order switches are written as adjacent digits: internal ID, ID, type,
    // code.
    std::string text = "chapter " + std::to_string(s.chapterSwitch) + " unit price " + std::to_string(s.unitPriceColumn) +
                       " total " + std::to_string(s.totalCostColumn) + " components " + std::to_string(s.componentsSwitch) +
                       " order " + std::to_string(s.orderByInternalId) + std::to_string(s.orderById) +
                       std::to_string(s.orderByType) + std::to_string(s.orderByCode) + " new page " +
                       std::to_string(s.newPagePerChapter) + " partial " + std::to_string(s.partialTotals) +
                       " subtotals " + std::to_string(s.subtotalsBy) + " selection " + std::to_string(s.selectionOnly) +
                       " missing " + std::to_string(s.missingComponents) + " kind " + std::to_string(s.listKind) +
                       " kinds ";
    for (int16_t kind : s.elementKinds)
      text += std::to_string(kind);
    return text;
  }
  // Settings unlike every export's overrides.
  static void UnlikeAnyExport(CTakeoffSettings& s) {
    s.chapterSwitch = 1;
    s.unitPriceColumn = 1;
    s.totalCostColumn = 1;
    s.componentsSwitch = 0;
    s.orderByCode = 0;
    s.orderById = 1;
    s.newPagePerChapter = 1;
    s.partialTotals = 1;
    s.subtotalsBy = 2;
    s.missingComponents = 0;
    s.listKind = 0;
    // Two kinds are switched off, one of them the last of the 24, so an export that turned kinds
    // on and did not put them back would change the text of ExportFields.
    s.elementKinds[4] = 0;
    s.elementKinds[23] = 0;
  }
};

// The lowest free number is used again: with slots 0, 1 and 2 taken and 1 closed, the next list
// becomes Mensurix1 and not Mensurix3.
TEST_F(ListCommandTest, AWindowClosedByTheUserGivesItsSlotAndNumberToTheNextList) {
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(Open(), 2);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Mensurix0", "Mensurix1", "Mensurix2"}));
  // The closing comes from the host's side, without a call to CloseListWindow, and still has to
  // free the slot and lower the count from 3 to 2.
  ASSERT_TRUE(HostCore::DrawingWindows::CloseByUser("Mensurix1"));
  EXPECT_EQ(Slots(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(TakeoffListWindows.openCount, 2);

  EXPECT_EQ(Open(), 1);
  EXPECT_TRUE(HostCore::JournalContains("drawing window 1 \"Mensurix1\" opened"));
  EXPECT_EQ(TakeoffListWindows.openCount, 3);
  // Messages other than closing are ignored; a closing of a free slot changes nothing.
  EXPECT_EQ(ListWindowCallback(1, 2), NoError);
  // Slot 5 lies beyond the three in the list, so this also checks that an index past the end is
  // harmless to the count.
  CloseListWindow(TakeoffListWindows, 5);
  EXPECT_EQ(TakeoffListWindows.openCount, 3);
}

TEST_F(ListCommandTest, ARefusedWindowShowsError2AndLeavesTheSlotFree) {
  // A refusal given without a number is used up by one call, which is why the Open() at the end of
  // the test succeeds.
  HostCore::RefuseOperation("NWIN", APIERR_BADPARS);
  int32_t slot = -7;
  EXPECT_FALSE(OpenListWindow(TakeoffListWindows, slot));
  // The slot is set to the number that was tried even though the call fails, so callers must go by
  // the returned bool and not by the slot.
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Error(2)});
  EXPECT_EQ(Error(2), "Unable to open window!");
  EXPECT_EQ(TakeoffListWindows.openCount, 0);
  EXPECT_EQ(Open(), 0);
}

// A window the host refuses to close keeps its slot: the next list takes another number, and the old
// window's later closing frees only its own slot. Closing every window asks once per window.
TEST_F(ListCommandTest, AWindowTheHostKeepsOpenKeepsItsSlot) {
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(Open(), 1);
  HostCore::RefuseOperation("CWIN", APIERR_GENERAL);
  // This call meets the single refusal and shows one alert. Both windows are still open
  // afterwards, so it did not go on to close the other one.
  CloseListWindow(TakeoffListWindows, -1);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Error(1)});
  EXPECT_EQ(Error(1), "Unable to close window!");
  EXPECT_EQ(Slots(), (std::vector<bool>{true, true}));
  EXPECT_EQ(TakeoffListWindows.openCount, 2);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Mensurix0", "Mensurix1"}));

  EXPECT_EQ(Open(), 2);
  // Three refusals for three windows bring the alerts from 1 to 4. A loop that kept trying until
  // the count reached zero would use up the refusals and then close the windows, and the count of
  // 3 below would fail.
  HostCore::RefuseOperation("CWIN", APIERR_GENERAL, 3);
  CloseAllListWindows(TakeoffListWindows);
  EXPECT_EQ(AlertTexts().size(), 4u);
  EXPECT_EQ(TakeoffListWindows.openCount, 3);

  ASSERT_TRUE(HostCore::DrawingWindows::CloseByUser("Mensurix0"));
  EXPECT_EQ(Slots(), (std::vector<bool>{false, true, true}));
  // Slot 0 is already free and the refusals are spent, so only two windows remain to close and the
  // number of alerts stays at 4.
  CloseAllListWindows(TakeoffListWindows);
  EXPECT_EQ(TakeoffListWindows.openCount, 0);
  EXPECT_EQ(Slots(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(AlertTexts().size(), 4u);
}

// Unloading has to close the windows itself; the journal's wording tells these closings from those
// made by the user.
TEST_F(ListCommandTest, UnloadingClosesEveryListWindow) {
  Open();
  Open();
  Open();
  EXPECT_EQ(TakeoffReleaseOnUnload(), NoError);
  EXPECT_EQ(TakeoffListWindows.openCount, 0);
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(JournalWith("closed by the add-on").size(), 3u);
}

TEST_F(ListCommandTest, CancelChangesNothingAndOkMakesTheDialogsCopyTheSettings) {
  WallsWithComponents();
  TakeoffSettings.listKind = 0;
  const CTakeoffSettings before = TakeoffSettings;
  // Item 52 chooses list kind 1 and item 2 cancels. The settings must still hold kind 0, which
  // shows that the dialog edits a copy.
  Script("dialog 32504 click 52 click 2\n");
  TakeoffPaletteDispatch(6);
  EXPECT_EQ(ExportFields(TakeoffSettings), ExportFields(before));
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_TRUE(JournalWith("undo open").empty());

  // OK: the formatted list, in a window of its own inside one undo step.
  Script("dialog 32504 click 52 click 1\n");
  TakeoffPaletteDispatch(6);
  EXPECT_EQ(TakeoffSettings.listKind, 1);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Mensurix0"});
  // The undo and window-opening lines carry quoted names, so filtering on the quote keeps them in
  // their journal order.
  const std::vector<std::string> road = JournalWith("\"");
  // A line that is not found gives road.size(). The chain of comparisons ends with a check against
  // that size, so it proves that all three lines exist as well as their order.
  const auto at = [&road](const std::string& line) {
    return std::find(road.begin(), road.end(), line) - road.begin();
  };
  EXPECT_LT(at("undo open \"External command\""), at("drawing window 0 \"Mensurix0\" opened"));
  EXPECT_LT(at("drawing window 0 \"Mensurix0\" opened"), at("undo close \"External command\""));
  EXPECT_LT(at("undo close \"External command\""), static_cast<std::ptrdiff_t>(road.size()));
  EXPECT_EQ(TakeoffModel.elements.GetCount(), 2);
  EXPECT_GT(TakeoffModel.quantities.GetCount(), 0);
  // The list is drawn and zoomed inside the step.
  const std::vector<std::string>& journal = HostCore::JournalLines();
  const auto line = [&journal](const std::string& text) {
    return std::find(journal.begin(), journal.end(), text) - journal.begin();
  };
  // The quotes make the match exact: it is the first line of component 01.001's description, drawn
  // as a text of its own, and not the chapter title Murature.
  const auto drawn = std::find_if(journal.begin(), journal.end(), [](const std::string& l) {
    return l.rfind("drawn in window 0: text", 0) == 0 && l.find("\"Muratura\"") != std::string::npos;
  });
  ASSERT_NE(drawn, journal.end());
  EXPECT_LT(line("undo open \"External command\""), drawn - journal.begin());
  EXPECT_LT(drawn - journal.begin(), line("drawing window 0 zoomed to fit"));
  EXPECT_LT(line("drawing window 0 zoomed to fit"), line("undo close \"External command\""));
}

// With the first page on and no first page to be had, the window opens and stays empty; the plan's
// scale and the window as the current database are put back.
TEST_F(ListCommandTest, AFirstPageThatCannotBePreparedDrawsNothing) {
  WallsWithComponents();
  TakeoffSettings.firstPage = 1;
  Script("dialog 32504 click 1\n");
  TakeoffPaletteDispatch(6);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Mensurix0"});
  EXPECT_TRUE(JournalWith("drawn in window 0").empty());
  EXPECT_TRUE(JournalWith("zoomed to fit").empty());
  // A failure must not skip the restoring step: one entry sets the plan to the window's scale and
  // the second puts the plan's own back.
  EXPECT_EQ(JournalWith("drawing scale 1:").size(), 2u) << "set to the window's and put back";
  API_DatabaseInfo current{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr), NoError);
  EXPECT_EQ(current.typeID, APIWind::AddOnDrawing);
  EXPECT_FALSE(HostCore::ElementDatabase::Instance().StepOpen());
}

// The three runs of each pass leave three windows with the switch off and one with it on.
TEST_F(ListCommandTest, SingleWindowClosesTheOthersFirstAndOtherwiseTheyAccumulate) {
  WallsWithComponents();
  for (int16_t single : {0, 1}) {
    SCOPED_TRACE(single);
    TakeoffSettings.singleWindow = single;
    for (int i = 0; i < 3; ++i) {
      Script("dialog 32504 click 1\n");
      TakeoffPaletteDispatch(6);
    }
    EXPECT_EQ(TakeoffListWindows.openCount, single == 1 ? 1 : 3);
    // From the second run on, a list window is the current database when the command starts.
    // Collecting from it would not find the two walls, so the command has to go to the plan first.
    EXPECT_EQ(TakeoffModel.elements.GetCount(), 2) << "the plan's walls, though a list window was current";
    EXPECT_EQ(OpenWindows().size(), single == 1 ? 1u : 3u);
    // Empties the slots between the passes, so that the second count does not include the first
    // pass's windows.
    CloseAllListWindows(TakeoffListWindows);
  }
  // A refused window: error 2, no window counted, and the undo step closed all the same.
  HostCore::RefuseOperation("NWIN", APIERR_BADPARS);
  Script("dialog 32504 click 1\n");
  TakeoffPaletteDispatch(6);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Error(2)});
  EXPECT_EQ(TakeoffListWindows.openCount, 0);
  EXPECT_FALSE(HostCore::ElementDatabase::Instance().StepOpen());
  // Equal numbers of openings and closings show that the refused run did not leave its undo step
  // open.
  EXPECT_EQ(JournalWith("undo open").size(), JournalWith("undo close").size());
}

TEST_F(ListCommandTest, TabbedTextAndFormattedTextOpenNoWindow) {
  WallsWithComponents();
  TakeoffSettings.tabbedText = 1;
  Script("dialog 32504 click 1\n" + File("list.txt") + "\n");
  TakeoffPaletteDispatch(6);
  EXPECT_NE(Bytes(PathOf("list.txt")).find("01.001"), std::string::npos);

  // Tabbed text is switched off again so that the second file can come only from list kind 2,
  // which asks its own dialog 32529 before the file name.
  TakeoffSettings.tabbedText = 0;
  TakeoffSettings.listKind = 2;
  Script("dialog 32504 click 1\ndialog 32529 click 4 click 1\n" + File("components.txt") + "\n");
  TakeoffPaletteDispatch(6);
  EXPECT_NE(Bytes(PathOf("components.txt")).find("01.002"), std::string::npos);
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_TRUE(JournalWith("undo open").empty());
  EXPECT_EQ(TakeoffListWindows.openCount, 0);
}

// With the first page on, the plan is made current at the window's scale and both are put back; while
// the first page cannot be prepared the answer is false, so that nothing is drawn.
TEST_F(ListCommandTest, TheFirstPageIsPreparedInThePlanAtTheWindowsScale) {
  ASSERT_EQ(Open(), 0);
  double fifty = 50;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDRS"), &fifty, nullptr), NoError);
  API_DatabaseInfo window{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &window, nullptr), NoError);
  CListBase list;

  const std::size_t lines = HostCore::JournalLines().size();
  // With the first page off the answer is true, meaning that the caller may go on and draw. False
  // is kept for a first page that was wanted and could not be made.
  EXPECT_TRUE(RenderFirstPageInPlan(window, list));
  EXPECT_EQ(HostCore::JournalLines().size(), lines) << "first page off: no host call";

  TakeoffSettings.firstPage = 1;
  EXPECT_FALSE(RenderFirstPageInPlan(window, list));
  // The first entry is the test's own scale request in the window. The other two are the plan set
  // to the window's 1:50 and then returned to its 1:100.
  EXPECT_EQ(JournalWith("drawing scale 1:"),
            (std::vector<std::string>{"drawing scale 1:50 in database kind 8 slot 0", "drawing scale 1:50 in database kind 1",
                                      "drawing scale 1:100 in database kind 1"}));
  API_DatabaseInfo current{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr), NoError);
  EXPECT_EQ(current.typeID, APIWind::AddOnDrawing);
  EXPECT_EQ(current.index, 0);
  // The scale is read with the window current again, so 50 shows that the 1:100 went back to the
  // plan and not to the window.
  double scale = 0;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GSCL"), &scale, nullptr), NoError);
  EXPECT_EQ(scale, 50.0);
}

TEST_F(ListCommandTest, BothExportsLeaveTheSettingsAsTheyFoundThem) {
  WallsWithComponents();
  ZR_LanguageOffset = 0;
  UnlikeAnyExport(TakeoffSettings);
  TakeoffSettings.selectionOnly = 1;  // overridden: the exports take every element
  // Taken after selectionOnly is changed, so the comparison also covers that switch. Nothing is
  // selected in this test, so finding 01.001 in the file shows that the override took effect.
  const std::string before = ExportFields(TakeoffSettings);

  Script(File("Export.mmx") + " filter 3\ndialog 32528 click 1\n");
  TakeoffPaletteDispatch(9);
  EXPECT_NE(Bytes(PathOf("Export.mmx")).find("01.001"), std::string::npos);
  EXPECT_EQ(ExportFields(TakeoffSettings), before);
  const auto progress = DGHost::LastClosedDialog(32731);
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->title, "Attendere prego...");

  Script("dialog 32529 click 4 click 1\n" + File("componenti.txt") + "\n");
  TakeoffTextExportCommand();
  EXPECT_NE(Bytes(PathOf("componenti.txt")).find("01.002"), std::string::npos);
  EXPECT_EQ(ExportFields(TakeoffSettings), before);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  EXPECT_TRUE(DGHost::OpenDialogs().empty());
}

// No walls or components are set up, so all three roads come out empty: the palette export, the
// text export with item 4 and the text export without it. The dialogs are still answered, but no
// file is created.
TEST_F(ListCommandTest, AnExportThatCollectsNothingWritesAndShowsNothing) {
  ZR_LanguageOffset = 0;
  Script(File("Vuoto.mmx") + " filter 3\ndialog 32528 click 1\n");
  TakeoffPaletteDispatch(9);
  Script("dialog 32529 click 4 click 1\n" + File("vuoto.txt") + "\n");
  TakeoffTextExportCommand();
  Script("dialog 32529 click 1\n" + File("elementi.txt") + "\n");
  TakeoffTextExportCommand();
  EXPECT_FALSE(std::filesystem::exists(PathOf("Vuoto.mmx")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("vuoto.txt")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("elementi.txt")));
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  EXPECT_TRUE(DGHost::OpenDialogs().empty());
}

TEST_F(ListCommandTest, TheExportCommandOutsideItalianMakesNoHostCallAndClosesItsPaletteOnErrors) {
  WallsWithComponents();
  ZR_LanguageOffset = ZR_EnglishOffset;
  Script("");
  // The journal's length serves as the measure: a host call would add a line to it.
  const std::size_t lines = HostCore::JournalLines().size();
  TakeoffPaletteDispatch(9);
  EXPECT_EQ(HostCore::JournalLines().size(), lines);

  // A file that cannot be written: error 10, the progress palette closed before it shows.
  ZR_LanguageOffset = 0;
  // A plain file takes the name that the export path uses as a folder, so opening
  // bloccato/Export.mmx has to fail.
  Write("bloccato", "");
  const CTakeoffSettings before = TakeoffSettings;
  Script(File("bloccato/Export.mmx") + " filter 3\ndialog 32528 click 1\n");
  TakeoffPaletteDispatch(9);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Error(10)});
  EXPECT_TRUE(DGHost::LastClosedDialog(32731).has_value());
  EXPECT_TRUE(DGHost::OpenDialogs().empty());
  // The overrides must be undone on the failing road as well as after a finished export.
  EXPECT_EQ(ExportFields(TakeoffSettings), ExportFields(before));
}

}  // namespace
