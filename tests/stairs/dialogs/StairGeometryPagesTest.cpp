// The geometry pages of stair types 1 to 5 and the winder settings dialog, played through the settings
// dialog: first use, the checks and links of each change, what leaving a page writes.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/stairs/dialogs/StairDialogSession.h"

namespace {

// Plays one geometry page at a time inside the settings dialog and compares what the page showed
// when it closed, and what it left in the global StairTypeSettings, with worked numbers or golden
// files. OnPage picks the type, aims each step at that type's page and adds the closing click;
// Page then fetches the closed page. A test asks for first-use values by setting stair_type to -1
// before the run. Otherwise the page goes on from what the previous run left.
class StairGeometryPages : public StairDialogSession {
protected:
  void SetUp() override {
    StairDialogSession::SetUp();
    // StairTypeSettings is global, and the base fixture resets only its stair type. A flag left by
    // an earlier test would otherwise still be set here.
    StairTypeSettings.geometry_changed = false;
    // The part's default puts the top tread on the upper floor; the pages' own cases count it out.
    settings.SetDouble("top_tread", 0.0);
  }

  // Opens the settings dialog on the page of `type`, plays the steps on that page, then the closing.
  int16_t OnPage(int32_t type, const std::string& steps, const std::string& closing = "click 2",
                 const std::string& more = "") {
    StairDialogState.chosen_type = static_cast<int16_t>(type);
    std::string line;
    std::istringstream words(steps);
    // Puts the page's number before each verb and copies the other words. For type 1, "set 21 20"
    // becomes "page 32535 set 21 20". The closing is appended without a page, so it goes to the
    // settings dialog itself.
    for (std::string word; words >> word;)
      line += (IsVerb(word) ? "page " + std::to_string(32534 + type) + " " : "") + word + " ";
    // The further lines answer a dialog that a step opens, such as the winder settings. They have
    // to be ready before the run because that dialog runs inside this one.
    return RunSettings(line + closing, more);
  }
  // A step that begins with another word gets no page prefix, so a new kind of step has to be
  // added here.
  static bool IsVerb(const std::string& word) { return word == "set" || word == "click"; }

  static DGHost::DialogState Page(int32_t type) { return Closed(static_cast<int16_t>(32534 + type)); }

  // The cells of a line of a golden file ("lunghezze 0.3 0 ...").
  static std::vector<double> GoldenLine(int32_t type, const std::string& key) {
    char name[32];
    std::snprintf(name, sizeof name, "stair-%02d.txt", type);
    std::ifstream in(SourceDir() / "tests/stairs/golden" / name);
    // Takes the first line whose leading word equals the key, so a repeated key further down is
    // not seen. Type 3 reads stair-03.txt.
    for (std::string text; std::getline(in, text);) {
      std::istringstream line(text);
      std::string head;
      line >> head;
      if (head != key)
        continue;
      std::vector<double> values;
      // Reads up to the end of the line or the first word that is not a number.
      for (double v; line >> v;)
        values.push_back(v);
      return values;
    }
    // A missing file ends up here as well, because no line can be read from it. The empty result
    // then makes the callers' at(0) throw instead of comparing a made-up value.
    ADD_FAILURE() << "no " << key << " in " << name;
    return {};
  }
};

TEST_F(StairGeometryPages, FirstUseClosedWithOkGivesTheEnginesGoldenInputs) {
  for (int32_t type = 1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    // The whole record is cleared so that nothing passes from one type to the next, and -1 then
    // marks it as not yet used by a page.
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_type = -1;
    EXPECT_EQ(OnPage(type, "", "click 1"), DG_OK);
    const StairTypeSettingsData& s = StairTypeSettings;
    EXPECT_EQ(s.stair_type, type);
    EXPECT_DOUBLE_EQ(s.stair_height, GoldenLine(type, "stair_height").at(0));
    EXPECT_NEAR(s.riser_height, GoldenLine(type, "riser_height").at(0), 1e-15);
    const std::vector<double> lengths = GoldenLine(type, "lunghezze");
    // Stops the test if the file has the wrong number of cells, since the loop below indexes the
    // vector without a range check.
    ASSERT_EQ(lengths.size(), static_cast<std::size_t>(kStairLengthCells));
    for (int32_t i = 0; i < kStairLengthCells; ++i)
      EXPECT_NEAR(s.lunghezze[i], lengths[static_cast<std::size_t>(i)], 1e-12) << "lunghezze " << i;
    const std::vector<double> integers = GoldenLine(type, "interi");
    // The first and last integer cells are not compared, unlike the lengths, where each cell is.
    for (int32_t i = 1; i < kStairIntegerCells - 1; ++i)
      EXPECT_EQ(s.interi[i], static_cast<int32_t>(integers.at(static_cast<std::size_t>(i)))) << "interi " << i;
  }
}

TEST_F(StairGeometryPages, TheFirstPageOnAStoryOfThreeMetres) {
  // For types 1, 3 and 4 the risers are the listed treads plus one, as 18 + 1 = 19. Types 2 and 5
  // have one more, as 8 + 8 + 2 = 18. A top tread of 1 takes one riser off again.
  struct Case {
    int32_t type;
    double topTread;
    std::vector<std::pair<int16_t, int32_t>> counts;
    int32_t risers;
  } const cases[] = {
      {1, 0, {{21, 18}}, 19},
      {1, 1, {{21, 18}}, 18},
      {2, 0, {{27, 8}, {29, 8}}, 18},
      {2, 1, {{27, 8}, {29, 8}}, 17},
      {3, 0, {{33, 6}, {35, 6}, {37, 6}}, 19},
      {4, 0, {{33, 8}, {35, 1}, {37, 1}, {39, 8}}, 19},
      {5, 0, {{33, 9}, {35, 9}}, 20},
      {5, 1, {{33, 9}, {35, 9}}, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " top tread " + std::to_string(c.topTread));
    settings.SetDouble("top_tread", c.topTread);
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_type = -1;
    OnPage(c.type, "");
    const DGHost::DialogState page = Page(c.type);
    for (const auto& [item, count] : c.counts) {
      EXPECT_EQ(page.Item(item).value, count) << item;
      EXPECT_EQ(page.Item(item).maxLong, 49) << item;
    }
    EXPECT_DOUBLE_EQ(page.Item(6).real, 3.0);
    EXPECT_DOUBLE_EQ(page.Item(12).real, 3.0 / c.risers);
    // The sum uses the first-use run of 0.3: with 19 risers it is 2 * 0.158 + 0.3, about 0.616.
    EXPECT_DOUBLE_EQ(page.Item(10).real, 2.0 * 3.0 / c.risers + 0.3);
    EXPECT_EQ(page.Item(15).text, "Geometry Settings");
    EXPECT_EQ(page.Item(9).text, "(2*Riser)+Run");
  }
  settings.SetDouble("top_tread", 0.0);
  // Type 1's flight length.
  StairTypeSettings.stair_type = -1;
  OnPage(1, "");
  // 18 treads of 0.3 make 5.4.
  EXPECT_NEAR(Page(1).Item(19).real, 5.4, 1e-12);
}

TEST_F(StairGeometryPages, EntriesOutOfRangeAreReplacedAtOnce) {
  // Refused entries end in different ways. A height returns to the last accepted value, 2.5 rather
  // than the initial 3.0. A width or landing of 0 is replaced by 1, and the run by 0.3. A count
  // outside 1 to 49 is dropped, not cut to the limit: 50 leaves 18 in place.
  struct Case {
    const char* name;
    int32_t type;
    const char* steps;
    int16_t item;
    double shown;
  } const cases[] = {
      {"H of 0 goes back", 1, "set 6 2.5 set 6 0", 6, 2.5},
      {"a negative H goes back", 2, "set 6 -1", 6, 3.0},
      {"G of 0 shows 0.3", 1, "set 8 0", 8, 0.3},
      {"A of 0 becomes 1", 1, "set 17 0", 17, 1.0},
      {"the landing of 0 becomes 1", 2, "set 23 0", 23, 1.0},
      {"type 3's tapered part may be 0", 3, "set 21 0", 21, 0.0},
      {"D of 0 becomes 1 on type 5", 5, "set 31 0", 31, 1.0},
      {"a count stops at 49", 1, "set 21 50", 21, 18},
      {"a count of 49 is taken", 1, "set 21 49", 21, 49},
      {"a count stops at 1", 2, "set 27 0", 27, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_type = -1;
    OnPage(c.type, c.steps);
    const DGHost::DialogState page = Page(c.type);
    const DGHost::ItemState& item = page.Item(c.item);
    // Integer items keep their number in another field than real ones, so the item's kind decides
    // which is read.
    EXPECT_DOUBLE_EQ(item.definition.kind == DGHost::ItemKind::Integer ? item.value : item.real, c.shown);
  }
}

TEST_F(StairGeometryPages, ChangesRecomputeWhatDependsOnThem) {
  // Several rows also name a value that must not move. For type 2, a landing of 2 gives 2.4 + 2 +
  // 2.4 = 6.8 and leaves 18 risers. For type 3, two more middle treads add 0.6 to both totals, 6.6
  // to 7.2 and 3.6 to 4.2. For type 5, raising item 27 to 1.8 makes item 25 equal to 1.8 + 9 * 0.3
  // = 4.5.
  struct Case {
    const char* name;
    int32_t type;
    const char* steps;
    std::vector<std::pair<int16_t, double>> shown;
  } const cases[] = {
      {"type 1: more treads", 1, "set 21 20", {{19, 6.0}, {12, 3.0 / 21}}},
      {"type 1: a deeper tread", 1, "set 8 0.25", {{19, 4.5}, {10, 2.0 * 3.0 / 19 + 0.25}}},
      {"type 2: the landing sums only", 2, "set 23 2", {{19, 6.8}, {12, 3.0 / 18}}},
      {"type 2: the second flight", 2, "set 29 10", {{25, 3.0}, {19, 6.6}, {12, 3.0 / 20}}},
      {"type 3: the left start part", 3, "set 21 1", {{19, 5.2}, {27, 3.6}}},
      {"type 3: the right end part", 3, "set 31 0.5", {{27, 3.2}, {19, 6.6}}},
      {"type 3: the middle flight", 3, "set 35 8", {{23, 2.4}, {19, 7.2}, {27, 4.2}, {12, 3.0 / 21}}},
      {"type 5: C1 raised to A", 5, "set 17 1.8", {{27, 1.8}, {25, 4.5}}},
      {"type 5: B2 raised to D", 5, "set 31 1.7", {{23, 1.7}, {19, 4.4}}},
      {"type 4: the height alone", 4, "set 6 3.8", {{12, 0.2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_type = -1;
    OnPage(c.type, c.steps);
    const DGHost::DialogState page = Page(c.type);
    for (const auto& [item, value] : c.shown)
      EXPECT_NEAR(page.Item(item).real, value, 1e-12) << item;
  }
}

TEST_F(StairGeometryPages, TheWinderTurnOfTypeFourKeepsItsRadiusInRange) {
  // At first use the range is 0.6 to 1.25 - 0.6 = 0.65, so the radius of 1.0 comes down to 0.65.
  // With A at 1.4 the minimum is 0.7 and lies above the maximum. No radius fits, so the kind
  // changes to 0 and the radius keeps its last value.
  struct Case {
    const char* name;
    const char* steps;
    double radius;
    int32_t kind;
    int16_t picture;
    double C1;
  } const cases[] = {
      {"initialised: 1.0 becomes 0.65", "", 0.65, 1, 32534, 1.25},
      {"B2 of 1.2: the range is 0.6 to 0.6", "set 23 1.2", 0.6, 1, 32534, 1.25},
      {"A of 1.4: C1 raised, no range, corner winders", "set 17 1.4", 0.65, 0, 32533, 1.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_type = -1;
    OnPage(4, c.steps);
    // OnPage closes with Cancel here, so the value can only have been stored while the page was
    // open.
    EXPECT_NEAR(StairTypeSettings.lunghezze[1], c.radius, 1e-12) << "at once, not only on close";
    EXPECT_EQ(StairTypeSettings.interi[1], c.kind);
    EXPECT_EQ(Page(4).Item(2).picture, c.picture);
    EXPECT_NEAR(Page(4).Item(27).real, c.C1, 1e-12);
  }
}

TEST_F(StairGeometryPages, AEqualsDTiesTheSecondWidthWhileTicked) {
  struct Case {
    int32_t type;
    int16_t box;
  } const cases[] = {{4, 41}, {5, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string box = std::to_string(c.box);
    StairTypeSettings.stair_type = -1;
    // The box is ticked before the width changes, so the new 1.5 has to be carried over to item 31
    // by the link.
    OnPage(c.type, "click " + box + " set 17 1.5");
    EXPECT_NEAR(Page(c.type).Item(31).real, 1.5, 1e-12);
    EXPECT_FALSE(Page(c.type).Item(31).enabled);
    EXPECT_NEAR(Page(c.type).Item(23).real, 1.5, 1e-12) << "B2 follows the width";
    StairTypeSettings.stair_type = -1;
    // The second click removes the tie after 1.5 was copied. The width of 1.3 must therefore leave
    // item 31 at 1.5 and enabled.
    OnPage(c.type, "click " + box + " set 17 1.5 click " + box + " set 17 1.3");
    EXPECT_NEAR(Page(c.type).Item(31).real, 1.5, 1e-12) << "unticked, D stays";
    EXPECT_TRUE(Page(c.type).Item(31).enabled);
    // Not stored: the box starts unticked every time.
    EXPECT_EQ(Page(c.type).Item(c.box).value, 0) << "the last run unticked it";
    StairTypeSettings.stair_type = -1;
    OnPage(c.type, "click " + box);
    // Runs without resetting the stair type, so the page reopens on the settings of the ticked
    // run. The box must still start unticked.
    OnPage(c.type, "");
    EXPECT_EQ(Page(c.type).Item(c.box).value, 0);
  }
}

TEST_F(StairGeometryPages, ShowingTypeFourMarksTheGeometryChangedOthersDoNot) {
  // On type 1 a new height does not count as a changed geometry, while a new run does. Type 4 sets
  // the flag merely by being shown.
  struct Case {
    int32_t type;
    const char* steps;
    bool changed;
  } const cases[] = {{4, "", true}, {5, "", false}, {1, "", false}, {3, "", false},
                     {1, "set 6 3.3", false}, {1, "set 8 0.28", true}, {5, "set 31 1.1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.steps);
    StairTypeSettings.stair_type = -1;
    // Nothing in a run is expected to clear the flag, so it is lowered before each case. Otherwise
    // the true of the first row would carry over.
    StairTypeSettings.geometry_changed = false;
    OnPage(c.type, c.steps);
    EXPECT_EQ(StairTypeSettings.geometry_changed, c.changed);
  }
}

// --- The winder settings dialog ------------------------------------------------------------------------

TEST_F(StairGeometryPages, TheWinderDialogOfTypeFour) {
  const double R = 0.65;
  // Two straight pieces and a quarter circle, shared by two treads. At a radius of 0.65 both
  // straight pieces are 1.25 - 0.6 - 0.65 = 0, which leaves 0.65 * pi / 2 / 2, about 0.51.
  const double firstUseTread = ((1.25 - 0.6 - R) + (1.25 - 0.6 - R) + R * std::numbers::pi / 2.0) / 2.0;
  // A radius of 0.9 is accepted as the upper limit 0.65, not refused. Choosing corner winders
  // changes the kind alone and keeps the radius. Cancel has to drop both the typed radius and the
  // chosen kind.
  struct Case {
    const char* name;
    const char* steps;
    int16_t closing;
    double radius;
    int32_t kind;
    int16_t picture;
  } const cases[] = {
      {"OK as it opened", "", 1, 0.65, 1, 32534},
      {"a radius within the range", "page 32561 set 11 0.62", 1, 0.62, 1, 32534},
      {"a radius above the range", "page 32561 set 11 0.9", 1, 0.65, 1, 32534},
      {"corner winders", "page 32561 click 6", 1, 0.65, 0, 32533},
      {"Cancel writes nothing", "page 32561 set 11 0.61 page 32561 click 6", 2, 0.65, 1, 32534},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StairTypeSettings = StairTypeSettingsData{};
    StairTypeSettings.stair_type = -1;
    // Item 40 opens the winder dialog, which is answered by the line passed last. The settings
    // dialog around it is always cancelled, so only the winder dialog's own closing item decides
    // whether the values are kept.
    OnPage(4, "click 40", "click 2",
           std::string("dialog 32560 ") + c.steps + " click " + std::to_string(c.closing) + "\n");
    EXPECT_NEAR(StairTypeSettings.lunghezze[1], c.radius, 1e-12);
    EXPECT_EQ(StairTypeSettings.interi[1], c.kind);
    // The page behind must show the picture of the new kind once the winder dialog has closed.
    EXPECT_EQ(Page(4).Item(2).picture, c.picture);
  }
  // As it opened: the arc radio, the radius and the tread on the walking line; the second turn disabled.
  StairTypeSettings.stair_type = -1;
  OnPage(4, "click 40", "click 2", "dialog 32560 click 2\n");
  const DGHost::DialogState opened = Closed(kStairWinderPage);
  // Item 7 is the arc radio, on because first use of type 4 gives kind 1. Item 6 is the corner
  // radio, clicked further down.
  EXPECT_EQ(opened.Item(7).value, 1);
  EXPECT_NEAR(opened.Item(11).real, 0.65, 1e-12);
  EXPECT_NEAR(opened.Item(9).real, firstUseTread, 1e-12);
  for (int16_t item = 13; item <= 18; ++item)
    EXPECT_FALSE(opened.Item(item).enabled) << item;
  EXPECT_EQ(opened.Item(5).text, "Winder Settings");
  EXPECT_EQ(Closed(kStairWinderDialog).title, "Tremalto");
  // The corner radio disables the radius and the tread display.
  StairTypeSettings.stair_type = -1;
  OnPage(4, "click 40", "click 2", "dialog 32560 page 32561 click 6 click 2\n");
  const DGHost::DialogState corner = Closed(kStairWinderPage);
  // With corner winders there is no arc, so its radius and the tread measured along it have no
  // meaning.
  for (int16_t item : {9, 10, 11})
    EXPECT_FALSE(corner.Item(item).enabled) << item;
}

}  // namespace
