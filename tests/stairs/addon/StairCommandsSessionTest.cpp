// Create Stair and Modify Settings as a user runs them from the main palette: stairs of a chosen type
// placed by two clicks, stairs from drawn fills with their edge picks and the flights page, and the
// settings of placed stairs changed; on a project of two stories 3.0 apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AddonSession.h"

namespace {

namespace fs = std::filesystem;
using AddonSessionSupport::ReadFile;

constexpr double kPi = 3.14159265358979323846;

class StairCommands : public AddonSessionSupport::AddonSession {
protected:
  StairCommands() : AddonSession("stair-commands", "Tremalto.so") {}

  void SetUp() override {
    // The base class sets up first, and the project is then put into its options, where each later
    // Run picks it up. Without the environment variable the path counts from the working
    // directory.
    AddonSession::SetUp();
    const char* source = std::getenv("SELVO_SOURCE_DIR");
    options.project = (fs::path(source != nullptr ? source : ".") / "examples/tremalto-stair/project.json").string();
  }

  // Wraps the script in what each test needs: a plan window, the main palette opened by menu item
  // 1, and a closing save that writes the file parsed here. If the run fails, the assertion
  // returns before the parse and `project` keeps the content of the previous Play.
  void Play(const std::string& script) {
    ASSERT_EQ(Run("zoom -1 -1 9 6\nmenu Tremalto 1\n" + script + "save\n"), 0) << messages << journal;
    project = nlohmann::json::parse(ReadFile(root / "out/project.json"));
  }

  // Reads the project as last saved, so it needs a Play before it. The elements are copied, and
  // the result stays valid when another Play replaces `project`.
  std::vector<nlohmann::json> Stairs() const {
    std::vector<nlohmann::json> found;
    for (const auto& e : project["elements"]["databases"][0]["elements"])
      if (e["type"] == 6)
        found.push_back(e);
    return found;
  }
  // The result refers into `object`, so it must not be kept longer than that object; passing a
  // temporary is fine only within one expression.
  static const nlohmann::json& Param(const nlohmann::json& object, const std::string& name) {
    for (const auto& p : object["memo"]["params"])
      if (p["name"] == name)
        return p["value"];
    // Static, because the function returns a reference that has to outlive the call. A missing
    // parameter fails the test here and then compares as null.
    static const nlohmann::json none;
    ADD_FAILURE() << "no parameter " << name;
    return none;
  }
  // A field absent from the saved object reads as 0.0, so an expected 0.0 passes whether the field
  // was stored or left out.
  static double Field(const nlohmann::json& object, const std::string& name) {
    return object["fields"].contains(name) ? object["fields"][name].get<double>() : 0.0;
  }
  // The alert texts, in order.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> found;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("alert ", 0) == 0) {
        // An alert line carries several quoted strings in a row. The first `" "` is the gap
        // between two of them, and skipping its three characters lands on the first letter of the
        // second string, which runs to the next quote.
        const std::size_t open = line.find("\" \"") + 3;
        found.push_back(line.substr(open, line.find('"', open) - open));
      }
    return found;
  }
  bool Journalled(const std::string& fragment) const { return journal.find(fragment) != std::string::npos; }
  int Count(const std::string& fragment) const {
    int n = 0;
    for (std::size_t at = journal.find(fragment); at != std::string::npos; at = journal.find(fragment, at + 1))
      ++n;
    return n;
  }

  // Three fills in a row: a flight up x = 0..1.2, the corner square, a flight along y = 3.0..4.2.
  static std::string ThreeFills() {
    // Neighbours share a full edge: y = 3.0 for x from 0 to 1.2, then x = 1.2 for y from 3.0 to
    // 4.2. Together they span a box of 4.2 by 4.2, the base of the zoom and feedback numbers
    // below. The selection comes last because it can only take in fills already drawn.
    return "draw fill 0 0 1.2 0 1.2 3.0 0 3.0\n"
           "draw fill 0 3.0 1.2 3.0 1.2 4.2 0 4.2\n"
           "draw fill 1.2 3.0 4.2 3.0 4.2 4.2 1.2 4.2\n"
           "select all 18\n";
  }
  static constexpr const char* kCreate = "palette 32571 click 1\n";

  nlohmann::json project;
};

TEST_F(StairCommands, ATypeStairIsPlacedAtTheClickedPointAndAngle) {
  struct Case {
    const char* second;
    double angle;
  };
  // The angle runs from the first click to the second and is kept from 0 up to a full turn:
  // straight down gives 3/2 pi, not minus pi/2. Two clicks on the same point are accepted and give
  // 0.
  for (const Case& c : {Case{"0 1", kPi / 2}, Case{"0 0", 0.0}, Case{"0 -1", 3 * kPi / 2}, Case{"-1 0", kPi}}) {
    SCOPED_TRACE(c.second);
    Play(std::string(kCreate) + "dialog 32550 click 1\ndialog 32520 click 1\nclick 0 0\nclick " + c.second + "\n");
    const std::vector<nlohmann::json> stairs = Stairs();
    ASSERT_EQ(stairs.size(), 1u) << journal;
    EXPECT_NEAR(Field(stairs[0], "angle"), c.angle, 1e-9);
    EXPECT_EQ(Param(stairs[0], "flight_number"), 1.0);
    // The height comes from the project, whose stories are 3.0 apart; the script types none.
    EXPECT_EQ(Param(stairs[0], "ZZYZX"), 3.0);
    EXPECT_TRUE(Journalled("dialog 32731 shows \"Please wait, creating object ...\""));
    EXPECT_TRUE(Journalled("undo close \"stair creation\""));
    EXPECT_TRUE(Alerts().empty());
  }
}

TEST_F(StairCommands, TheStairIsOneUndoStep) {
  // A single undo must take the stair away completely, so all that its creation changes has to sit
  // in the one step.
  Play(std::string(kCreate) + "dialog 32550 click 1\ndialog 32520 click 1\nclick 0 0\nclick 1 0\nundo\n");
  EXPECT_TRUE(Stairs().empty());
}

TEST_F(StairCommands, ACancelledChoiceDialogOrClickCreatesNothingAndSaysNothing) {
  // Cancels at each stage in turn: the choice, the settings dialog, the first click and the second
  // click. Each must end without an alert, and the run itself still has to succeed.
  for (const char* answers : {"dialog 32550 click 2\n", "dialog 32550 click 1\ndialog 32520 click 2\n",
                              "dialog 32550 click 1\ndialog 32520 click 1\ncancel\n",
                              "dialog 32550 click 1\ndialog 32520 click 1\nclick 0 0\ncancel\n"}) {
    SCOPED_TRACE(answers);
    Play(std::string(kCreate) + answers);
    EXPECT_TRUE(Stairs().empty());
    EXPECT_TRUE(Alerts().empty());
  }
}

TEST_F(StairCommands, RefusalsOfTheHostAreReported) {
  struct Case {
    const char* refusal;
    const char* answers;
    const char* message;
  };
  for (const Case& c : {Case{"refuse HostElementGetDefaults 0x81060020\n", "", "Error initializing the object to create."},
                        Case{"refuse HostElementCreate 0x81060020\n",
                             "dialog 32550 click 1\ndialog 32520 click 1\nclick 0 0\nclick 1 0\n",
                             "Unable to create the object"}}) {
    SCOPED_TRACE(c.refusal);
    // The refusal is put ahead of the button, so it is already in force when the command starts.
    // Comparing the entire alert list also rules out a second message about the same failure.
    Play(std::string(c.refusal) + kCreate + c.answers);
    EXPECT_TRUE(Stairs().empty());
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.message});
  }
}

TEST_F(StairCommands, ThreeFillsMakeAStairOfThreeFlightsWhoseTreadsSumToTheStory) {
  // The picks are the middle of the first fill's front edge and the middle of the last fill's far
  // edge. The flights page gives each fill eight items, hence the tread counts at 4, 12 and 20.
  Play(ThreeFills() + kCreate + "click 0.6 0\nclick 4.2 3.6\ndialog 32520 click 1\n");
  // Three flights of 8, 2 and 8 treads: R = 3.0 / (18 - "top_tread" + 1), the part's "top_tread" being 1.
  EXPECT_TRUE(Journalled("dialog 32533 item 4 integer 8"));
  EXPECT_TRUE(Journalled("dialog 32533 item 12 integer 2"));
  EXPECT_TRUE(Journalled("dialog 32533 item 20 integer 8"));
  EXPECT_TRUE(Journalled("dialog 32533 item 86 real 0.1666666667"));
  // The box from 0 to 4.2 is widened on each side by 5 % of its size: 0.05 * 4.2 = 0.21, which
  // gives -0.21 and 4.41.
  EXPECT_TRUE(Journalled("plan zoomed to -0.21 -0.21 4.41 4.41"));
  ASSERT_EQ(Stairs().size(), 1u) << journal;
  EXPECT_EQ(Param(Stairs()[0], "ZZYZX"), 3.0);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(StairCommands, TheFlightsPageKeepsLandingsApartAndStoresTheKinds) {
  Play(ThreeFills() + kCreate +
       "click 0.6 0\nclick 4.2 3.6\ndialog 32520 page 32533 select 11 2 page 32533 select 19 2 click 1\n");
  const std::vector<nlohmann::json> stairs = Stairs();
  ASSERT_EQ(stairs.size(), 1u) << journal;
  // The third row could not become a landing beside the second.
  const nlohmann::json& kinds = Param(stairs[0], "tipo_scala");
  EXPECT_EQ(kinds[0], 0.0);
  EXPECT_EQ(kinds[1], 1.0);
  EXPECT_EQ(kinds[2], 0.0);
  EXPECT_EQ(Param(stairs[0], "flight_number"), 3.0);
}

TEST_F(StairCommands, ThePickFeedbackIsScaledByTheFillsZoomBox) {
  // The plan shows the fills' box grown by 5 %: 4.62 wide, so a unit of the drawing is 0.231.
  Play(ThreeFills() + kCreate + "cursor 0.6 0\ncancel\n");
  // A unit is a twentieth of the 4.62 width. The line stands one unit left of the cursor, 0.6 -
  // 0.231 = 0.369, and is a fifth of a unit long, 0.231 / 5 = 0.0462.
  EXPECT_TRUE(Journalled("feedback line 0.369 0 0 to 0.369 0.0462 0 code 0")) << journal;
  EXPECT_EQ(Count("feedback line"), 16);
  // When the zoom box can't be had there is no scale to draw with, and the feedback is left out
  // altogether. The earlier run's sixteen lines don't count here, as the journal holds the latest
  // run only.
  Play(ThreeFills() + "refuse GZOM 0x81060020 99\n" + kCreate + "cursor 0.6 0\ncancel\n");
  EXPECT_EQ(Count("feedback line"), 0);
}

TEST_F(StairCommands, AStairOfOneFillHasNoSpecialAndAsALandingIsAsHighAsTheLanding) {
  // With a single fill both picks lie on it, on opposite edges; with more fills the same choice is
  // turned down.
  const std::string pick = "draw fill 0 0 1.2 0 1.2 3.0 0 3.0\nselect all 18\n" + std::string(kCreate) +
                           "click 0.6 0\nclick 0.6 3.0\n";
  // Row 0 offers "Flight" and "Landing" only.
  EXPECT_NE(Run("zoom -1 -1 9 6\nmenu Tremalto 1\n" + pick + "dialog 32520 page 32533 select 3 3 click 2\n"), 0);
  // As a landing the stair is as high as "land_thck", whatever height is typed.
  Play(pick + "dialog 32520 page 32533 select 3 2 page 32533 set 84 2.5 click 2\n");
  // The page's items are also logged earlier, so the search starts at the closing report to see
  // the final height. It must be 0.2 although 2.5 was typed.
  const std::size_t closing = journal.find("dialog 32533 shows on closing");
  ASSERT_NE(closing, std::string::npos) << journal;
  EXPECT_NE(journal.find("dialog 32533 item 84 real 0.2", closing), std::string::npos) << journal.substr(closing, 800);
}

TEST_F(StairCommands, TheDistributeButtonSharesTheTreadsForThePreferredRiser) {
  struct Case {
    const char* answer;
    const char* firstCount;
  };
  // A riser of 0.2 divides the height of 3.0 into 15 steps instead of 18, and the first flight
  // drops from 8 treads to 6. Leaving the riser dialog by its second button keeps the 8.
  for (const Case& c : {Case{"dialog 32590 page 32591 set 4 0.2 click 1\n", "dialog 32533 item 4 integer 6"},
                        Case{"dialog 32590 click 2\n", "dialog 32533 item 4 integer 8"}}) {
    SCOPED_TRACE(c.answer);
    // The settings dialog is left by button 2 as well, so no stair is made and the counts are read
    // from the page's closing report.
    Play(ThreeFills() + kCreate + "click 0.6 0\nclick 4.2 3.6\ndialog 32520 page 32533 click 89\n" + c.answer +
         "dialog 32520 click 2\n");
    const std::size_t closing = journal.find("dialog 32533 shows on closing");
    ASSERT_NE(closing, std::string::npos) << journal;
    EXPECT_NE(journal.find(c.firstCount, closing), std::string::npos) << journal.substr(closing, 400);
  }
}

TEST_F(StairCommands, FillsThatDoNotMakeAChainAreRefused) {
  struct Case {
    const char* name;
    const char* fills;
    const char* message;
  };
  // In the T, the square at the origin has neighbours on its right, top and bottom, one more than
  // a chain allows. In the two pairs each fill has a neighbour, but nothing joins x = 2 to x = 5.
  // In the ring each fill touches the other two, so there is no end to start from.
  for (const Case& c :
       {Case{"a T of four", "draw fill 0 0 1 0 1 1 0 1\ndraw fill 1 0 2 0 2 1 1 1\ndraw fill 0 1 1 1 1 2 0 2\n"
                            "draw fill 0 -1 1 -1 1 0 0 0\n",
             "A fill has more than two common edges with other fills"},
        Case{"two pairs", "draw fill 0 0 1 0 1 1 0 1\ndraw fill 1 0 2 0 2 1 1 1\ndraw fill 5 0 6 0 6 1 5 1\n"
                          "draw fill 6 0 7 0 7 1 6 1\n",
             "There is at least one fill not connected to the others"},
        Case{"a ring of three", "draw fill 0 0 1 0 1 1 0 1\ndraw fill 1 0 2 0 2 1 1 1\ndraw fill 0 1 2 1 2 2 0 2\n",
             "There is at least one fill not connected to the others"}}) {
    SCOPED_TRACE(c.name);
    // No clicks are scripted, since the refusal has to come before the first edge is asked for.
    Play(std::string(c.fills) + "select all 18\n" + kCreate);
    EXPECT_TRUE(Stairs().empty());
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.message});
  }
}

TEST_F(StairCommands, AWrongPickIsToldAndAskedAgain) {
  struct Case {
    const char* name;
    const char* fills;
    const char* clicks;
    const char* message;
  };
  const std::string one = "draw fill 0 0 1.2 0 1.2 3.0 0 3.0\nselect all 18\n";
  // With the three fills, 0.6 3.6 is the centre of the corner square, 0.6 3.0 lies on the edge it
  // shares with the first fill, and 0 1.5 is on the first fill's left side. The point 8 8 is
  // outside them all and gets the same message as the middle fill.
  for (const Case& c : {Case{"the same edge twice", "", "click 0.6 0\nclick 0.6 0\n",
                             "Starting and ending of a stair cannot be same"},
                        Case{"the middle fill", "3", "click 0.6 3.6\n",
                             "Please click on an edge of the first or of the last selected fills"},
                        Case{"the first fill's shared edge", "3", "click 0.6 3.0\n",
                             "Starting and ending edges of a stair cannot be common edges"},
                        Case{"the last pick on the first fill", "3", "click 0.6 0\nclick 0 1.5\n",
                             "Starting and ending edges of the stair cannot be on the same fill"},
                        Case{"nothing under the click", "3", "click 8 8\n",
                             "Please click on an edge of the first or of the last selected fills"}}) {
    SCOPED_TRACE(c.name);
    // The closing cancel answers the pick that is asked again after the alert. A command that gave
    // up at the wrong pick would leave that cancel without a point input to end.
    Play((std::string(c.fills) == "3" ? ThreeFills() : one) + kCreate + c.clicks + "cancel\n");
    EXPECT_TRUE(Stairs().empty());
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.message});
  }
}

TEST_F(StairCommands, TheFillsChainFromTheFirstPickWhateverTheSelectionOrder) {
  // Picked from the far end: the stair starts at the fill along y.
  Play(ThreeFills() + kCreate + "click 4.2 3.6\nclick 0.6 0\ndialog 32520 click 1\n");
  const std::vector<nlohmann::json> stairs = Stairs();
  ASSERT_EQ(stairs.size(), 1u) << journal;
  // From this end the stair climbs towards smaller x, yet its angle is pi/2: it follows the
  // starting edge x = 4.2, which runs along y, and not the climb. The position lies on that same
  // edge.
  EXPECT_NEAR(Field(stairs[0], "angle"), kPi / 2, 1e-9);
  EXPECT_NEAR(stairs[0]["fields"]["pos"][0].get<double>(), 4.2, 1e-9);
}

TEST_F(StairCommands, ElevenFillsAreTooManyTenGoOn) {
  std::string eleven;
  // Unit squares side by side from x = 0 to 11, each sharing an edge with the next, so the number
  // of fills is the only thing wrong with them.
  for (int i = 0; i < 11; ++i)
    eleven += "draw fill " + std::to_string(i) + " 0 " + std::to_string(i + 1) + " 0 " + std::to_string(i + 1) +
              " 1 " + std::to_string(i) + " 1\n";
  Play(eleven + "select all 18\n" + kCreate);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Too many fills selected!"});

  // Cuts the text at the last "draw fill", which leaves ten squares. This works because the
  // selection is added only when the script is played and is not part of the string.
  std::string ten = eleven.substr(0, eleven.rfind("draw fill"));
  Play(ten + "select all 18\n" + kCreate + "cancel\n");
  EXPECT_TRUE(Alerts().empty());
  EXPECT_TRUE(Journalled("point input \"Click to define the front edge of the first tread\""));
}

TEST_F(StairCommands, ModifySettingsRegeneratesOneTypeStairAndWritesSeveralAsTheDialogLeftThem) {
  // This script leaves one stair at the origin; `two` adds another with its first click at 3 0, so
  // the two don't share a place.
  const std::string first = std::string(kCreate) + "dialog 32550 click 1\ndialog 32520 click 1\nclick 0 0\nclick 1 0\n";
  const std::string two = first + kCreate + "dialog 32550 click 1\ndialog 32520 click 1\nclick 3 0\nclick 4 0\n";
  struct Case {
    std::string script;
    std::size_t stairs;
    double height;
  };
  // A single stair is built anew with the typed height of 3.2. With two selected, the typed height
  // doesn't reach them and both keep 3.0; a cancelled dialog keeps 3.0 as well. The undo step is
  // closed in all three cases.
  for (const Case& c :
       {Case{first + "select all 6\npalette 32571 click 2\ndialog 32520 page 32535 set 6 3.2 click 1\n", 1, 3.2},
        Case{two + "select all 6\npalette 32571 click 2\ndialog 32520 page 32535 set 6 3.2 click 1\n", 2, 3.0},
        Case{first + "select all 6\npalette 32571 click 2\ndialog 32520 page 32535 set 6 3.2 click 2\n", 1, 3.0}}) {
    SCOPED_TRACE(c.script);
    Play(c.script);
    const std::vector<nlohmann::json> stairs = Stairs();
    ASSERT_EQ(stairs.size(), c.stairs);
    for (const nlohmann::json& stair : stairs)
      EXPECT_EQ(Param(stair, "ZZYZX"), c.height);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(Journalled("undo close \"stair settings\""));
  }
  // The journal still belongs to the last case of the loop, so the cancelled case has to stay last
  // in the list for this check to mean anything.
  EXPECT_FALSE(Journalled("Please wait, updating object ..."));  // the cancelled dialog
}

TEST_F(StairCommands, ModifySettingsWithoutAStairSaysSo) {
  // Nothing is drawn or selected beforehand, so the command has to stop with its message before
  // any settings dialog; the script holds no answer for one.
  Play("palette 32571 click 2\n");
  EXPECT_EQ(Alerts(), std::vector<std::string>{"No Tremalto object selected"});
}

TEST_F(StairCommands, ARefusedChangeIsReported) {
  // The stair is placed and selected before the refusal is set, which leaves its creation
  // untouched and lets only the later change of parameters fail.
  Play(std::string(kCreate) + "dialog 32550 click 1\ndialog 32520 click 1\nclick 0 0\nclick 1 0\nselect all 6\n"
       "refuse HostElementChangeParams 0x81060020\npalette 32571 click 2\ndialog 32520 click 1\n");
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Unable to modify the object."});
}

}  // namespace
