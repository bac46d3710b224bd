// The point-file commands through the palette's command manager, the dialogs and the host: the file
// choice, the text options with their preview, the results with offset and limited area, "Import
// again...", and DXF files written by another program placed as survey points (and constraint lines).
#include <algorithm>
#include <fstream>
#include <set>
#include <tuple>

#include "tests/terrain/ui/TerrainShellSession.h"
#include "common/elements/ZR_Attributes.h"
#include "common/elements/ZR_Elements.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/script/Refusals.h"
#include "host/core/plan/Views.h"
#include "terrain/model/ElementTag.h"
#include "terrain/tools/SurveyPoints.h"
#include "terrain/tools/imports/TextPointFile.h"
#include "terrain/ui/dialogs/terrain/ImportDlgs.h"

namespace {

// Runs the text and DXF point imports from file choice to placed elements, inside a host session
// living in the test process. A test writes its input into the home folder, queues the answers to
// file choosers and dialogs with Script, and only then calls TextPointFile or ImportDxf on the
// command manager. It then reads the outcome back from the host: tagged hotspots and lines,
// alerts, dialogs as they were closed, journal lines and TerrainLastStatus. The settings given in
// SetUp are shared with the commands through the command manager, and the expected pens, codes and
// numbers come from them.
class ImportCommand : public TerrainShellSession {
protected:
  void SetUp() override {
    TerrainShellSession::SetUp();
    // A reference, so the assignments below change the command manager's own settings. Assigning a
    // fresh PointSettings first puts each field not named here at its default.
    PointSettings& settings = TheCommandManager().pointSettings;
    settings = PointSettings{};
    settings.pen2D = 3;
    settings.layer = 1;
    settings.code = "PT";
    // Starting at 99999 makes the second numbered point pass the end of the range: the
    // overwritten-codes test expects 99999, 0, 1.
    settings.nextNumber = 99999;
    // Pen 5 differs from the points' pen 3, so a constraint line drawn with the point settings
    // would fail the pen check.
    TheCommandManager().constraintSettings = ConstraintSettings{.lineType = 4, .pen2D = 5, .layer = 1};
  }

  // Binary mode keeps line breaks and zero bytes exactly as given. The temporary stream is
  // destroyed at the end of the statement, which closes the file before a command opens it.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(home / name, std::ios::binary) << bytes;
  }
  // Needs SELVO_SOURCE_DIR in the environment, because getenv returns null for an unset variable
  // and a std::string cannot be built from that.
  static std::string Fixture(const std::string& name) {
    return std::string(std::getenv("SELVO_SOURCE_DIR")) + "/tests/terrain/tools/imports/dxf/" + name;
  }

  // Position, pen and layer live in the host element, while level, code and number live in its
  // tag, so the checks need both halves together.
  struct Survey {
    API_Element element;
    ElementTag tag;
  };
  // Goes through the hotspots by the host's 1-based index and skips those whose header holds no
  // survey point tag. The result keeps the index order, on which the checks by points[i] rely.
  static std::vector<Survey> SurveyPoints() {
    std::vector<Survey> points;
    int32_t count = 0;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a vector.
    EXPECT_EQ(HostElementGetCount(APIElem::Hotspot, &count), NoError);
    for (int32_t index = 1; index <= count; ++index) {
      Survey point{};
      if (ZR_GetElementByIndex(&point.element, APIElem::Hotspot, index) != NoError ||
          !ReadSurveyPointTag(point.element.header, point.tag))
        continue;
      points.push_back(point);
    }
    return points;
  }
  static std::vector<API_Element> ConstraintLines() {
    std::vector<API_Element> lines;
    int32_t count = 0;
    EXPECT_EQ(HostElementGetCount(APIElem::Line, &count), NoError);
    for (int32_t index = 1; index <= count; ++index) {
      API_Element line{};
      ElementTag tag;
      // A line counts only if its header holds a current-form tag of kind 2, so untagged lines in
      // the project stay out of the result.
      if (ZR_GetElementByIndex(&line, APIElem::Line, index) == NoError && tag.ReadFromHead(2, line.header))
        lines.push_back(line);
    }
    return lines;
  }
  // Counts opened undo steps by their journal line. The count covers the whole session, so a test
  // running two commands sees the sum of both unless it resets the session between them.
  static std::size_t Steps() { return JournalWith("undo open \"External command\"").size(); }
  static std::vector<std::string> AlertTexts() {
    std::vector<std::string> texts;
    for (const auto& alert : DGHost::Alerts())
      texts.push_back(alert.largeText);
    return texts;
  }
};

// P3 has a decimal comma, so 11,5 must be read as 11.5. P1 holds both the smallest x and the
// smallest y, which makes (1000, 500) the point that the offset moves to the origin.
const char* kSite = "Code X Y Z\nP1;1000;500;10\nP2;1200;600;12\nP3;1100;550;11,5\n";

// --- Text point files ---------------------------------------------------------------------------------

TEST_F(ImportCommand, AWrongNameAsksAgainAndACancelledChoiceEndsSilently) {
  // The file exists and its content is good, so the extension alone causes the refusal.
  WriteFile("site.csv", kSite);
  Script("file site.csv\nfile cancel\n");
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 0);
  // One alert for the wrong name and none for the cancelled second choice.
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_NE(AlertTexts()[0].find("extension .TXT"), std::string::npos) << AlertTexts()[0];
  EXPECT_TRUE(SurveyPoints().empty());
  // The dialog offers text files and opens, the second time, where the user last looked.
  const std::vector<std::string> dialogs = JournalWith("open-file dialog");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_NE(dialogs[0].find("(*.TXT)"), std::string::npos) << dialogs[0];
  EXPECT_NE(dialogs[0].find("type 'TEXT'"), std::string::npos) << dialogs[0];
  EXPECT_NE(dialogs[1].find(" in " + home.string() + " -> "), std::string::npos) << dialogs[1];
}

TEST_F(ImportCommand, TextFileBecomesSurveyPointsOffsetToTheOrigin) {
  // The mixed-case extension shows that the name check ignores case.
  WriteFile("site.TxT", kSite);
  // Dialog 32500 holds the text options and 32501 the results. Item 25 skips the first row and
  // item 1 confirms.
  Script("file site.TxT\ndialog 32500 click 25 click 1\ndialog 32501 click 1\n");
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_TRUE(DGHost::Alerts().empty()) << AlertTexts()[0];
  // The guess from the second line: code first, semicolons; the preview shows four columns.
  const auto options = DGHost::LastClosedDialog(32500);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->Item(12).value, 1);
  EXPECT_EQ(options->Item(21).value, 1);
  EXPECT_EQ(options->Item(8).list.tabs.size(), 4u);
  ASSERT_GE(options->Item(8).list.rows.size(), 1u);
  // With the header row skipped the preview starts at P1, and its fields are still the file's
  // text, before any offset.
  EXPECT_EQ(options->Item(8).list.rows[0], (std::vector<std::string>{"P1", "1000", "500", "10"}));
  const auto results = DGHost::LastClosedDialog(32501);
  EXPECT_EQ(results->Item(9).text, "3");
  EXPECT_EQ(results->Item(11).text, "3");
  EXPECT_EQ(results->Item(13).text, "0");
  EXPECT_EQ(results->Item(20).text, "0.00");
  // The results show placed coordinates: x runs from 1000 to 1200 in the file, and less the offset
  // of 1000 the upper end is 200.00.
  EXPECT_EQ(results->Item(24).text, "200.00");

  const std::vector<Survey> points = SurveyPoints();
  ASSERT_EQ(points.size(), 3u);
  // Each position is the file's value less the lower left corner, so P2 lands at 1200 - 1000 = 200
  // and 600 - 500 = 100. The heights are not offset.
  const double xs[] = {0, 200, 100}, ys[] = {0, 100, 50}, zs[] = {10, 12, 11.5};
  const char* codes[] = {"P", "P", "P"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(points[i].element.hotspot.pos.x, xs[i]) << i;
    EXPECT_DOUBLE_EQ(points[i].element.hotspot.pos.y, ys[i]) << i;
    EXPECT_DOUBLE_EQ(points[i].tag.level, zs[i]) << i;
    EXPECT_STREQ(points[i].tag.code.GetText(), codes[i]) << i;  // the point's own code "P1" as stored
    EXPECT_EQ(points[i].element.hotspot.pen, 3) << i;
  }
  EXPECT_EQ(Steps(), 1u);
  const std::vector<std::string>& journal = HostCore::JournalLines();
  // If no step was closed, find_if returns the journal's end, which does not come before the zoom
  // line. The comparison below therefore fails for a missing close as well as for a late one.
  const auto undo = std::find_if(journal.begin(), journal.end(),
                                 [](const std::string& l) { return l.find("undo close") != std::string::npos; });
  const auto zoom = std::find(journal.begin(), journal.end(), "plan zoomed to fit");
  ASSERT_NE(zoom, journal.end());
  EXPECT_LT(undo, zoom);
}

TEST_F(ImportCommand, OverwrittenCodesRunOnFromTheSettingsNumber) {
  WriteFile("site.txt", kSite);
  // Item 30 is what differs from the plain import: the file's codes give way to the code and
  // running number of the point settings.
  Script("file site.txt\ndialog 32500 click 25 click 30 click 1\ndialog 32501 click 1\n");
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 0);
  const std::vector<Survey> points = SurveyPoints();
  ASSERT_EQ(points.size(), 3u);
  // The settings start at 99999, after which the numbering goes on at 0 and not at 100000.
  const int32_t numbers[] = {99999, 0, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(points[i].tag.code.GetText(), "PT") << i;
    EXPECT_EQ(points[i].tag.number, numbers[i]) << i;
  }
}

TEST_F(ImportCommand, NothingIsCreatedBeforeTheResultsAreConfirmed) {
  WriteFile("site.txt", kSite);
  // Item 2 cancels the results dialog, after the file has been read in full.
  Script("file site.txt\ndialog 32500 click 25 click 1\ndialog 32501 click 2\n");
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_TRUE(DGHost::Alerts().empty());
  EXPECT_TRUE(SurveyPoints().empty());
  // Not even an empty undo step may remain, so the step has to be opened after the confirmation.
  EXPECT_EQ(Steps(), 0u);

  // Without skipping the header the header is a bad line: the reading reports 8 and creates nothing.
  Script("file site.txt\ndialog 32500 click 1\n");
  // No answer for dialog 32501 is queued here, since the failed reading ends the command before
  // there are results to show.
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 8);
  EXPECT_TRUE(SurveyPoints().empty());
}

TEST_F(ImportCommand, ImportAgainReadsTheFileAnewWithTheOptionsKept) {
  // The points lie at x 0, 200 and 100 once offset. Item 34 turns the limited area on and items 36
  // and 40 set its x range to 50 to 150, so only P3 at x 100 is left.
  WriteFile("site.txt", kSite);
  // The second time the first row stays skipped without a click, and a limited area keeps one point.
  Script("file site.txt\ndialog 32500 click 25 click 1\ndialog 32501 click 16\n"
         "dialog 32500 click 1\ndialog 32501 click 34 set 36 50 set 40 150 click 1\n");
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_EQ(DGHost::LastClosedDialog(32500)->Item(25).value, 1);
  const std::vector<Survey> points = SurveyPoints();
  // A single point also shows that the first reading placed nothing and that its points were not
  // added to those of the second.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].element.hotspot.pos.x, 100.0);
  // Reading the file twice must still give the user one step to undo.
  EXPECT_EQ(Steps(), 1u);
}

TEST_F(ImportCommand, ResultsOffsetAndAreaInPlacedCoordinates) {
  TextPointFileReader reader;
  // The lines below hold x, y and z without a code, so the format is set by hand where the command
  // would take it from the options dialog.
  reader.columnFormat = 3;
  reader.delimiterCharacter = ';';
  // These points span x 1000 to 1200 and y 10 to 30, which gives the offsets of -1000 and -10 that
  // each case expects.
  for (const char* line : {"1000;10;1", "1200;30;2", "1100;20;3"})
    ASSERT_TRUE(reader.ParseLine(line));
  // The steps type placed coordinates, while x1 and x2 are expected in the file's own. Typing 20
  // means 20 + 1000 = 1020, and an end that is not typed stays at the box, here 1200. A typed
  // range of 150 to 50 is turned round and becomes 1050 to 1150.
  struct Case {
    const char* steps;
    bool limited;
    double x1, x2;
  } cases[] = {
      {"click 1", false, 0, 0},
      {"click 34 set 36 20 click 1", true, 1020, 1200},
      {"click 34 set 36 150 set 40 50 click 1", true, 1050, 1150},  // exchanged
      {"click 34 set 36 -500 click 1", true, 1000, 1200},            // kept to the points' box
  };
  // One reader serves all the cases, so each run has to start from the points' box and not from
  // the area left by the run before: the last case expects 1200 although the one before it ended
  // at 1150.
  for (const Case& c : cases) {
    Script(std::string("dialog 32501 ") + c.steps + "\n");
    ImportResultsDlg dialog;
    EXPECT_TRUE(dialog.Run(reader)) << c.steps;
    EXPECT_EQ(reader.importAgain, 0);
    EXPECT_DOUBLE_EQ(reader.offsetX, -1000.0) << c.steps;
    EXPECT_DOUBLE_EQ(reader.offsetY, -10.0) << c.steps;
    EXPECT_EQ(reader.limitedImport != 0, c.limited) << c.steps;
    if (!c.limited)
      continue;
    EXPECT_DOUBLE_EQ(reader.areaX1, c.x1) << c.steps;
    EXPECT_DOUBLE_EQ(reader.areaX2, c.x2) << c.steps;
  }
  Script("dialog 32501 click 16\n");
  ImportResultsDlg again;
  // Run returns true for "import again" too, so a caller has to look at importAgain to tell it
  // from a plain confirmation.
  EXPECT_TRUE(again.Run(reader));
  EXPECT_EQ(reader.importAgain, 1);
}

TEST_F(ImportCommand, PreviewColumnsFollowTheDelimiter) {
  // The tabs give four columns. Under a delimiter that the lines do not contain, the whole line is
  // one field and the preview has one column.
  WriteFile("tabs.txt", "1\t2\t3\tA\n4\t5\t6\tB\n");
  TextPointFileReader reader;
  reader.path = (home / "tabs.txt").string().c_str();
  reader.pointSettings.layer = 1;  // OK closes only on a usable layer
  ASSERT_TRUE(reader.OpenFile());
  struct Case {
    const char* steps;
    std::size_t columns;
  } cases[] = {
      {"click 1", 4},
      {"click 21 click 1", 1},          // no line holds a semicolon
      {"click 23 text 24 \"\" click 1", 1},  // an empty "other" delimiter
      {"click 21 click 20 click 1", 4},
  };
  // The reader is kept from case to case while the dialog is new each time. The last case picks
  // the semicolon and then the tab, so the preview must be rebuilt at each choice and not just
  // when the dialog opens.
  for (const Case& c : cases) {
    Script(std::string("dialog 32500 ") + c.steps + "\n");
    TxtImportDlg dialog;
    EXPECT_TRUE(dialog.Run(reader)) << c.steps;
    EXPECT_EQ(DGHost::LastClosedDialog(32500)->Item(8).list.tabs.size(), c.columns) << c.steps;
  }
}

// A 24 MB line: the preview shows it cut to the list's width, the journal shows the start of each text
// with its full length, and the reading refuses the file with message 8, creating nothing.
TEST_F(ImportCommand, AHugeLineIsCutForThePreviewAndTheJournalAndRefusesTheFile) {
  // 24 << 20 is 25165824 characters on one line, enough to show any place that copies the text
  // whole into a list row or the journal.
  WriteFile("huge.txt", "Code X Y Z\n" + std::string(24 << 20, '7') + "\nP1;1000;500;10\n");
  Script("file huge.txt\ndialog 32500 click 1\n");
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 8);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_TRUE(SurveyPoints().empty());
  const auto shown = DGHost::LastClosedDialog(32500);
  ASSERT_TRUE(shown.has_value());
  const auto& rows = shown->Item(8).list.rows;
  ASSERT_GE(rows.size(), 2u);
  std::size_t widest = 0;
  for (const auto& row : rows)
    for (const std::string& field : row)
      widest = std::max(widest, field.size());
  // The widest field is exactly the limit, so the long line was shown cut and not left out.
  EXPECT_EQ(widest, 328u);
  std::size_t longest = 0;
  for (const std::string& line : HostCore::JournalLines())
    longest = std::max(longest, line.size());
  EXPECT_LT(longest, 1000u);
  // The length named is 328 and not 25165824, so the journal was given the field after the preview
  // had cut it. From that it prints the first 300 characters.
  EXPECT_FALSE(JournalWith(std::string(300, '7') + "... (328 characters)").empty());
}

// --- DXF files ----------------------------------------------------------------------------------------

TEST_F(ImportCommand, DxfPointsOfTheChosenLayerOnAHostLayerOfItsName) {
  // A text file offered to the DXF command: it must be refused for its name, after which the
  // script's second file answer is used.
  WriteFile("site.txt", kSite);
  // Layers in the file's order: SURVEY, TREES, 0; only the first is marked.
  Script("file site.txt\nfile " + Fixture("layers.dxf") + "\ndialog 32510 rowclick 14 1 10 click 1\ndialog 32501 click 1\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 0);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_NE(AlertTexts()[0].find("extension .DXF"), std::string::npos);
  const std::vector<Survey> points = SurveyPoints();
  ASSERT_EQ(points.size(), 3u);
  int16_t survey = 0;
  // The layer is looked up by the name used in the drawing, so finding it shows that the import
  // created it.
  ASSERT_EQ(ZR_FindAttributeByName("SURVEY", API_LayerID, &survey), NoError);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(points[i].element.header.layer, survey) << i;
    EXPECT_DOUBLE_EQ(points[i].element.hotspot.pos.x, static_cast<double>(i)) << i;
    EXPECT_DOUBLE_EQ(points[i].tag.level, 100.0 + static_cast<double>(i)) << i;
    EXPECT_STREQ(points[i].tag.code.GetText(), "") << i;
  }
  int16_t trees = 0;
  // A layer that was not marked leaves no trace, neither points nor an empty host layer.
  EXPECT_NE(ZR_FindAttributeByName("TREES", API_LayerID, &trees), NoError);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_TRUE(HostCore::JournalContains("plan zoomed to fit"));

  // Layer "0" goes to the host's layer 1.
  Script("file " + Fixture("layers.dxf") + "\ndialog 32510 rowclick 14 3 10 click 1\ndialog 32501 click 1\n");
  TheCommandManager().ImportDxf();
  // The first import's three points are still there. The new one follows them in index order,
  // which is why the next check looks at position 3.
  ASSERT_EQ(SurveyPoints().size(), 4u);
  EXPECT_EQ(SurveyPoints()[3].element.header.layer, 1);
}

TEST_F(ImportCommand, DxfImportAgainShowsTheOptionsWithTheLayersKept) {
  // Row 2 marks TREES in the first round. The second options dialog is only confirmed, so the same
  // two points can come back only if the marking was kept.
  Script("file " + Fixture("layers.dxf") + "\ndialog 32510 rowclick 14 2 10 click 1\ndialog 32501 click 16\n"
         "dialog 32510 click 1\ndialog 32501 click 1\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_EQ(DGHost::LastClosedDialog(32501)->Item(9).text, "2");
  const std::vector<Survey> points = SurveyPoints();
  ASSERT_EQ(points.size(), 2u);  // the two TREES points, once
  EXPECT_DOUBLE_EQ(points[1].tag.level, 5.0);
  EXPECT_EQ(Steps(), 1u);
}

TEST_F(ImportCommand, AnExistingLayerIsUsedAsTheUserSetItUp) {
  int16_t index = 0;
  // The hidden flag lets the test tell the user's layer from one the import would make or change.
  ASSERT_EQ(ZR_CreateLayer("SURVEY", APILay_Hidden, 0, &index, nullptr), NoError);
  Script("file " + Fixture("layers.dxf") + "\ndialog 32510 rowclick 14 1 10 click 1\ndialog 32501 click 1\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 0);
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  layer.header.index = index;
  ASSERT_EQ(HostAttributeGet(&layer), NoError);
  // The import puts points on the layer without making it visible.
  EXPECT_EQ(layer.header.flags, APILay_Hidden);
  ASSERT_EQ(SurveyPoints().size(), 3u);
  EXPECT_EQ(SurveyPoints()[0].element.header.layer, index);
}

TEST_F(ImportCommand, BadDxfFilesGiveAMessageAndCreateNothing) {
  WriteFile("empty.dxf", "");
  // This drawing stops in the middle of a point, with neither its y value nor the end of the
  // section.
  WriteFile("cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nA\n10\n1.0\n");
  // The explicit length of 22 keeps the closing zero byte, which a string built from the bare
  // literal would lose: 18 letters and spaces, two line-break characters, 0x1A and the zero.
  WriteFile("binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
  const std::pair<std::string, int32_t> cases[] = {
      {"empty.dxf", 8}, {"cut.dxf", 8}, {"binary.dxf", 8}, {Fixture("others.dxf"), 34}};
  for (const auto& [file, status] : cases) {
    Script("file " + file + "\n");
    TheCommandManager().ImportDxf();
    EXPECT_EQ(TerrainLastStatus, status) << file;
  }
  // The session is not reset between the files, so four alerts mean one for each.
  EXPECT_EQ(DGHost::Alerts().size(), 4u);
  EXPECT_TRUE(SurveyPoints().empty());
  EXPECT_EQ(Steps(), 0u);
}

TEST_F(ImportCommand, AHostFailureKeepsTheEarlierPointsInTheOneStep) {
  // The host accepts nine element creations and refuses the next, so the failure comes in the
  // middle of the import, with the undo step already open.
  HostCore::RefuseOperationAfter("HostElementCreate", APIERR_GENERAL, 9);
  Script("file " + Fixture("many.dxf") + "\ndialog 32510 click 8 click 1\ndialog 32501 click 1\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 43);
  EXPECT_EQ(SurveyPoints().size(), 9u);
  EXPECT_EQ(Steps(), 1u);
  // The step must be closed on the failure path too. Otherwise the nine points could not be undone
  // as one.
  EXPECT_EQ(JournalWith("undo close").size(), 1u);
}

TEST_F(ImportCommand, ConstraintOptionDrawsGroupedLevelLinesAndGivesBackGroupSuspension) {
  // Both starting states are tried, because a command that simply switched suspension off at its
  // end would pass the first and fail the second.
  for (bool suspended : {false, true}) {
    // The counts below are totals for the session, so each round needs an empty one. The settings
    // from SetUp survive the reset, as the pen and line type checks show.
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    if (suspended) {
      ASSERT_EQ(HostElementTool(nullptr, 0, HostOps::FourCC("SUSP")), NoError);
    }
    Script("file " + Fixture("levels.dxf") + "\ndialog 32510 click 8 click 12 click 1\ndialog 32501 click 1\n");
    TheCommandManager().ImportDxf();
    EXPECT_EQ(TerrainLastStatus, 0);
    EXPECT_EQ(SurveyPoints().size(), 7u);
    const std::vector<API_Element> lines = ConstraintLines();
    ASSERT_EQ(lines.size(), 2u);
    // From the polyline's first node (10, 10) offset by the points' lower left corner (0, 0).
    EXPECT_DOUBLE_EQ(lines[0].line.begC.x, 10.0);
    EXPECT_DOUBLE_EQ(lines[0].line.endC.x, 20.0);
    EXPECT_DOUBLE_EQ(lines[1].line.endC.x, 30.0);
    EXPECT_EQ(lines[0].line.pen, 5);
    EXPECT_EQ(lines[0].line.ltypeInd, 4);
    EXPECT_FALSE(lines[0].header.groupGuid == APINULLGuid);
    // Both lines carry the same group, and the check before this one rules out that they match
    // merely by having none.
    EXPECT_TRUE(lines[0].header.groupGuid == lines[1].header.groupGuid);
    EXPECT_EQ(HostCore::Views::GroupsSuspended(), suspended);
  }
}

// --- Numbers, shared nodes and layers -------------------------------------------------------------------

// A drawing as a drawing program writes it, its numbers in exponent form: two contour polylines at
// 101.25 that continue each other at (20, 0) and a line from that node up to (20, 10), on layer
// CONTOURS.
std::string SharedNodesDrawing() {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  // Appends a three-node polyline at y 0. The node at x 20 is spelled "2.0E+01" at the end of the
  // first and "2e+1" at the start of the second, so the two match only when compared as numbers.
  auto lwpolyline = [&](const char* x0, const char* x1, const char* x2) {
    dxf += std::string("0\nLWPOLYLINE\n8\nCONTOURS\n90\n3\n70\n0\n38\n1.0125E2\n") + "10\n" + x0 + "\n20\n0\n10\n" + x1 +
           "\n20\n0.0E+00\n10\n" + x2 + "\n20\n0\n";
  };
  lwpolyline("0", "1e1", "2.0E+01");
  lwpolyline("2e+1", "3.0e1", "4E1");
  // The line's two heights, 1.0125e+2 and 10125e-2, are both 101.25, and it starts at the node the
  // polylines share.
  dxf += "0\nLINE\n8\nCONTOURS\n10\n20\n20\n0\n30\n1.0125e+2\n11\n2.0E1\n21\n1E1\n31\n10125e-2\n";
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

using Segment = std::pair<std::pair<double, double>, std::pair<double, double>>;

// Orders the two ends of each line, so a line drawn from (20, 10) to (20, 0) equals one drawn the
// other way. A set drops duplicates, so callers must check the number of lines separately.
std::set<Segment> Segments(const std::vector<API_Element>& lines) {
  std::set<Segment> out;
  for (const API_Element& line : lines) {
    std::pair<double, double> a{line.line.begC.x, line.line.begC.y}, b{line.line.endC.x, line.line.endC.y};
    out.insert({std::min(a, b), std::max(a, b)});
  }
  return out;
}

// The drawing's numbers are read whole (1e1 is 10, 1.0125E2 is 101.25), a node the filter drops for
// the point already there runs its lines through that point (every pair of consecutive nodes gives its
// line), and nothing is made, layers included, before the results are confirmed; once made, one undo
// takes points, lines and layer away together.
TEST_F(ImportCommand, SharedNodesKeepTheirLinesAndCancelledImportsLeaveNoLayer) {
  WriteFile("contours.dxf", SharedNodesDrawing());
  int16_t layer = 0;
  Script("file contours.dxf\ndialog 32510 click 8 click 12 click 1\ndialog 32501 click 2\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 0);
  // Two polylines of three nodes and a line of two make 8. The node (20, 0) occurs three times and
  // is kept once, which leaves 6.
  EXPECT_EQ(DGHost::LastClosedDialog(32501)->Item(9).text, "8");   // nodes read
  EXPECT_EQ(DGHost::LastClosedDialog(32501)->Item(11).text, "6");  // points kept
  EXPECT_NE(ZR_FindAttributeByName("CONTOURS", API_LayerID, &layer), NoError) << "cancelled: no layer";
  EXPECT_TRUE(SurveyPoints().empty());
  EXPECT_EQ(Steps(), 0u);

  Script("file contours.dxf\ndialog 32510 click 8 click 12 click 1\ndialog 32501 click 1\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 0);
  ASSERT_EQ(ZR_FindAttributeByName("CONTOURS", API_LayerID, &layer), NoError);
  const std::vector<Survey> points = SurveyPoints();
  ASSERT_EQ(points.size(), 6u);
  for (const Survey& point : points) {
    // 101.25 has an exact binary form, so the level can be compared without a tolerance.
    EXPECT_EQ(point.tag.level, 101.25);
    EXPECT_EQ(point.element.header.layer, layer);
  }
  const std::vector<API_Element> lines = ConstraintLines();
  EXPECT_EQ(Segments(lines), (std::set<Segment>{{{0, 0}, {10, 0}},
                                                {{10, 0}, {20, 0}},
                                                {{20, 0}, {30, 0}},
                                                {{30, 0}, {40, 0}},
                                                {{20, 0}, {20, 10}}}));
  // The set above would hide a segment drawn twice, and this count does not.
  EXPECT_EQ(lines.size(), 5u);
  for (const API_Element& line : lines)
    EXPECT_EQ(line.header.layer, layer);
  EXPECT_EQ(Steps(), 1u);

  std::string name;
  ASSERT_TRUE(HostCore::ElementDatabase::Instance().Undo(name));
  EXPECT_EQ(name, "External command");
  EXPECT_TRUE(SurveyPoints().empty());
  EXPECT_TRUE(ConstraintLines().empty());
  EXPECT_NE(ZR_FindAttributeByName("CONTOURS", API_LayerID, &layer), NoError) << "undone with the points";
}

// A number with anything left over is no number: the drawing or the point file is refused with
// message 8, which names the line, and nothing is made (no layer either).
TEST_F(ImportCommand, AValueThatIsNotWhollyANumberRefusesTheFileNamingItsLine) {
  // The comma alone is a decimal sign in point files, but 1.234,56 still leaves something over
  // after the number. In the drawings a decimal is also refused where a whole number belongs, as
  // with the flags value 1.0.
  struct Case {
    const char* file;
    std::string bytes;
    // Empty for drawings, which are read before their options dialog can list the layers. Text
    // files are read after their options, so those have to be answered first.
    std::string script;
    const char* detail;
  } cases[] = {
      {"comma.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nSURVEY\n10\n1.234,56\n20\n0\n0\nENDSEC\n", "",
       "Line 10: 1.234,56"},
      {"unit.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nSURVEY\n10\n12.5m\n20\n0\n0\nENDSEC\n", "", "Line 10: 12.5m"},
      {"exponent.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nSURVEY\n10\n1\n20\n0\n30\n1e\n0\nENDSEC\n", "",
       "Line 14: 1e"},
      {"flags.dxf", "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nSURVEY\n70\n1.0\n10\n0\n20\n0\n0\nENDSEC\n", "",
       "Line 10: 1.0"},
      {"code.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nSURVEY\nten\n1\n0\nENDSEC\n", "", "Line 9: ten"},
      {"unit.txt", "P1;1;2;3\nP2;4;5;12.5m\n", "dialog 32500 click 12 click 21 click 1\n", "Line 2: P2;4;5;12.5m"},
      {"thousands.txt", "x;y;z\n1;2;3\n1.234,56;5;6\n", "dialog 32500 click 25 click 13 click 21 click 1\n",
       "Line 3: 1.234,56;5;6"},
  };
  for (const Case& c : cases) {
    // The alerts and steps are checked as totals, so each case begins with an empty session.
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    WriteFile(c.file, c.bytes);
    Script(std::string("file ") + c.file + "\n" + c.script);
    const std::string name = c.file;
    if (name.ends_with(".txt"))
      TheCommandManager().TextPointFile();
    else
      TheCommandManager().ImportDxf();
    EXPECT_EQ(TerrainLastStatus, 8) << c.file;
    ASSERT_EQ(DGHost::Alerts().size(), 1u) << c.file;
    EXPECT_EQ(DGHost::Alerts()[0].largeText, "Error while reading the file.") << c.file;
    EXPECT_EQ(DGHost::Alerts()[0].smallText, c.detail) << c.file;
    int16_t layer = 0;
    EXPECT_NE(ZR_FindAttributeByName("SURVEY", API_LayerID, &layer), NoError) << c.file;
    EXPECT_TRUE(SurveyPoints().empty()) << c.file;
    EXPECT_EQ(Steps(), 0u) << c.file;
  }
}

// Point files in exponent form and with more digits than six: every value comes back as written, the
// survey points' altitudes (a site at 1523.456) included.
TEST_F(ImportCommand, PointFileValuesComeBackAsWritten) {
  // Mixes exponents with both decimal signs: -3,5e+1 is -35 and 1,5234567E3 is 1523.4567.
  WriteFile("site.txt", "P1;1.5e3;2E2;1523.456\nP2;1.25E-05;-3,5e+1;1523.4567\nP3;100;200;1,5234567E3\n");
  // Code first, semicolons (the guess from the second line takes its exponents for words).
  Script("file site.txt\ndialog 32500 click 12 click 21 click 1\ndialog 32501 set 30 0 set 32 0 click 1\n");
  TheCommandManager().TextPointFile();
  EXPECT_EQ(TerrainLastStatus, 0);
  const std::vector<Survey> points = SurveyPoints();
  ASSERT_EQ(points.size(), 3u);
  const double zs[] = {1523.456, 1523.4567, 1523.4567};
  // The script sets both offsets to 0, so the positions are expected just as the file gives them
  // and are not moved to the origin.
  const double xs[] = {1500, 1.25e-5, 100}, ys[] = {200, -35, 200};
  for (std::size_t i = 0; i < 3; ++i) {
    // Compared exactly, so 1,5234567E3 must give the same double as the literal 1523.4567, without
    // rounding on the way.
    EXPECT_EQ(points[i].tag.level, zs[i]) << i;
    EXPECT_NEAR(points[i].element.hotspot.pos.x, xs[i], 1e-9) << i;
    EXPECT_NEAR(points[i].element.hotspot.pos.y, ys[i], 1e-9) << i;
  }
}

// A drawing whose layers the project cannot take (a layer's index is a 16-bit number) is refused before
// anything is made.
TEST_F(ImportCommand, LayersBeyondWhatTheProjectTakesRefuseTheDrawingFirst) {
  // The loop below fills the project up to INT16_MAX - 1 = 32766 layers, which leaves one free
  // place below the 16-bit limit.
  int32_t count = 0;
  ASSERT_EQ(HostAttributeGetCount(API_LayerID, &count), NoError);
  // Room for one more layer; layers.dxf names SURVEY and TREES besides "0".
  for (int32_t i = count; i < INT16_MAX - 1; ++i)
    ASSERT_NE(HostCore::AddAttribute(API_LayerID, "layer " + std::to_string(i)), 0);
  Script("file " + Fixture("layers.dxf") + "\ndialog 32510 click 8 click 1\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 8);
  int16_t layer = 0;
  // SURVEY alone would have fitted, so its absence shows that the room was checked for all the
  // marked layers before the first was created.
  EXPECT_NE(ZR_FindAttributeByName("SURVEY", API_LayerID, &layer), NoError);
  EXPECT_TRUE(SurveyPoints().empty());
  EXPECT_EQ(Steps(), 0u);
  // One of the two fits.
  Script("file " + Fixture("layers.dxf") + "\ndialog 32510 rowclick 14 1 10 click 1\ndialog 32501 click 1\n");
  TheCommandManager().ImportDxf();
  EXPECT_EQ(TerrainLastStatus, 0);
  EXPECT_EQ(SurveyPoints().size(), 3u);
}

}  // namespace
