// The cover, default-configuration and modify commands run from the palette as a user runs them: the
// palette button, then every dialog, click and palette step from the script, on a 5 x 3 fill.
#include <algorithm>
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/core/script/Script.h"
#include "host/glue/HostCalls.h"
#include "panels/dialogs/SearchPalette.h"
#include "panels/model/CoveringParams.h"
#include "panels/shell/HostAccess.h"
#include "host/core/plan/PlanDrawing.h"
#include "tests/panels/PaletteSession.h"

namespace {

// Each test plays a script of palette, dialog and click steps through the fixture's Play, then
// reads the placed coverings back with Coverings, Param and Value and compares them with what the
// script should have produced. The tests that rerun a command clear the selection and select the
// covering they mean, because the commands work on what is selected. Alert and journal counts are
// taken before a run and compared afterwards, so alerts from earlier steps do not matter. Item and
// dialog numbers in the scripts must match the resources of the dialogs being driven.
class PaletteCommands : public PaletteSession {};

// The two clicks give the origin and a point along the x axis, which is why position (0, 0) and
// angle 0 are expected.
TEST_F(PaletteCommands, CoverPlacesOneCoveringInOneUndoStep) {
  const API_Elem_Head fill = Selected(APIElem::Fill);
  const std::size_t alerts = DGHost::Alerts().size();
  Play("palette 32400 click 4\ndialog 32524 click 1\nclick 0 0\nclick 1 0\ndialog 32500 set 15 1 click 1\n");
  const std::vector<API_Element> placed = Coverings();
  ASSERT_EQ(placed.size(), 1u);
  const API_Element& covering = placed[0];
  EXPECT_EQ(covering.header.variationID, HostOps::FourCC("12F0"));
  EXPECT_EQ(covering.object.angle, 0.0);
  EXPECT_EQ(covering.object.pos.x, 0.0);
  EXPECT_EQ(covering.object.pos.y, 0.0);
  API_Guid link{};
  ASSERT_TRUE(GetElementGuidTag(covering.header, link));
  // The covering carries the guid of the fill it was made from as a tag; the link is read from the
  // element and not from any state the command keeps.
  EXPECT_EQ(link, fill.guid);
  EXPECT_EQ(Value(covering, "IDospite"), 0.0);
  // The 5 x 3 fill under 0.5 panels needs 10 x 6 cells, and the grid has one more in each
  // direction: 7 x 11 = 77.
  EXPECT_EQ(Param(covering, "dim_matrice"), (std::vector<double>{7, 11}));
  EXPECT_EQ(Value(covering, "pannelli"), 77.0);
  int whole = 0, outside = 0;
  // Each cell has a code: 1 for a whole panel, -1 for one outside the outline. The 10 x 6 = 60
  // cells on the fill are whole and the spare row and column give 11 + 7 - 1 = 17 outside. As 60 +
  // 17 = 77, no cell has any other code.
  for (double code : Param(covering, "condizione")) {
    whole += code == 1.0;
    outside += code == -1.0;
  }
  EXPECT_EQ(whole, 60);
  EXPECT_EQ(outside, 17);
  EXPECT_EQ(DGHost::Alerts().size(), alerts);
  // The shared Covering state has to be back at its idle values, kind -1 and an empty outline,
  // once the command ends, since the next command starts from the same object.
  EXPECT_EQ(Covering.coveringKind, -1);
  EXPECT_EQ(Covering.outline.GetCount(), 0);
  // One step, taken back whole.
  Play("undo\n");
  EXPECT_TRUE(Coverings().empty());
}

// Every way out before placement must leave the plan without a covering and the shared state
// reset. A user's cancel is silent; only a selection or geometry that cannot be used raises an
// alert.
TEST_F(PaletteCommands, ACancelledCoverPlacesNothingAndSaysNothing) {
  struct Case {
    const char* name;
    int32_t selected;
    const char* answers;
    const char* message;  // null: none
  };
  // The answers stop where the command is expected to end, so the wall case has none: its message
  // comes before any dialog. In the last case an inset of 2 from both long sides of a fill 3 deep
  // leaves 3 - 4 = -1, so no outline remains.
  const Case cases[] = {
      {"options cancelled", APIElem::Fill, "dialog 32524 click 2\n", nullptr},
      {"first click cancelled", APIElem::Fill, "dialog 32524 click 1\ncancel\n", nullptr},
      {"settings cancelled", APIElem::Fill, "dialog 32524 click 1\nclick 0 0\nclick 1 0\ndialog 32500 click 2\n", nullptr},
      {"a wall selected", APIElem::Wall, "", "Select only one fill/zone to execute this command"},
      {"an inset that leaves no outline", APIElem::Fill, "dialog 32524 set 12 2 click 1\n", "Object cannot be created"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Selected(c.selected);
    const std::size_t alerts = DGHost::Alerts().size();
    Play(std::string("palette 32400 click 4\n") + c.answers);
    EXPECT_TRUE(Coverings().empty());
    // Fatal on purpose: back() on the next check needs at least one alert, and the exact count
    // also catches a second message for the same failure.
    ASSERT_EQ(DGHost::Alerts().size(), alerts + (c.message != nullptr ? 1 : 0));
    if (c.message != nullptr) {
      EXPECT_EQ(DGHost::Alerts().back().largeText, c.message);
    }
    // Checked in each pass, so a case that leaves regions or a kind behind is reported under its
    // own name and not in the case after it.
    EXPECT_EQ(Covering.outline.GetCount(), 0);
    EXPECT_EQ(Covering.cutRegion1.GetCount(), 0);
    EXPECT_EQ(Covering.coveringKind, -1);
  }
}

TEST_F(PaletteCommands, TheDefaultsChosenInTheDialogStartTheNextCovering) {
  Selected(APIElem::Fill);
  // Values on different pages are set in one visit to the dialog; each set names its page first.
  // Only the closing click 1 on the last page accepts them.
  Play("palette 32400 click 4\ndialog 32524 click 1\nclick 0 0\nclick 1 0\n"
       "dialog 32500 set 15 1 page 32503 set 8 0.002 page 32504 set 4 0.6 page 32504 set 6 0.6 click 1\n");
  ASSERT_EQ(Coverings().size(), 1u);
  // The accepted values must reach the floor defaults in the shared state, not just the covering
  // that was placed.
  EXPECT_DOUBLE_EQ(Covering.floorDefaults.gap, 0.002);
  EXPECT_DOUBLE_EQ(Covering.floorDefaults.sizeX, 0.6);
  // The next covering opens with them.
  Selected(APIElem::Fill);
  // No page value is set here, so whatever the dialog shows at closing is what it opened with.
  Play("palette 32400 click 4\ndialog 32524 click 1\nclick 0 0\nclick 1 0\ndialog 32500 click 1\n");
  EXPECT_EQ(Coverings().size(), 2u);
  // The pages are read from the last closed dialog, which is the one of the second run; the first
  // run's entries would prove nothing about the defaults.
  const DGHost::DialogState sizes = *DGHost::LastClosedDialog(32504);
  EXPECT_DOUBLE_EQ(sizes.Item(4).real, 0.6);
  EXPECT_DOUBLE_EQ(DGHost::LastClosedDialog(32503)->Item(8).real, 0.002);
}

// The command works by placing a copy and deleting the source, so the guid tells the outcomes
// apart: a new one after success, the old one when the replacement is refused. The steps build on
// each other, each starting from the covering the one before left.
TEST_F(PaletteCommands, DefaultConfigurationReplacesTheCoveringOrKeepsIt) {
  const API_Element placed = CoveredFill();
  const std::vector<double> grid = Param(placed, "dim_matrice");
  // The gap alone: the same grid, the new gap, one covering (the copy) selected.
  Play("palette 32400 click 6\ndialog 32500 page 32503 set 8 0.004 click 1\n");
  std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  // A different guid with a count of one shows that the source was replaced, neither edited in
  // place nor left beside its copy.
  EXPECT_NE(now[0].header.guid, placed.header.guid);
  EXPECT_EQ(Param(now[0], "dim_matrice"), grid);
  EXPECT_DOUBLE_EQ(Value(now[0], "gap"), 0.004);
  EXPECT_EQ(Value(now[0], "pannelli"), 77.0);

  // "HDEE" refused: nothing changes, status 6, the source selected again.
  HostSelectionSet(nullptr, 0, false);
  ASSERT_TRUE(ZR_SelectElement(now[0], true));
  const std::size_t alerts = DGHost::Alerts().size();
  HostCore::RefuseOperation("HDEE", APIERR_REFUSED);
  Play("palette 32400 click 6\n");
  // Lifted straight after the one run meant to fail, so that the later runs can replace the
  // covering again.
  HostCore::ClearRefusals();
  const std::vector<API_Element> kept = Coverings();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].header.guid, now[0].header.guid);
  ASSERT_EQ(DGHost::Alerts().size(), alerts + 1);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Object cannot be modified");
  // A cancelled dialog is no failure: the copy, unchanged, stands in for the source.
  Play("palette 32400 click 6\ndialog 32500 click 2\n");
  ASSERT_EQ(Coverings().size(), 1u);
  // Still one above the count taken before the refusal, so the cancelled run added no alert of its
  // own.
  EXPECT_EQ(DGHost::Alerts().size(), alerts + 1);
  EXPECT_DOUBLE_EQ(Value(Coverings()[0], "gap"), 0.004);

  // With its fill deleted the covering can still be reconfigured; the copy keeps the old link.
  const API_Element last = Coverings()[0];
  ASSERT_EQ(ZR_DeleteElement(fill), NoError);
  HostSelectionSet(nullptr, 0, false);
  ASSERT_TRUE(ZR_SelectElement(last, true));
  Play("palette 32400 click 6\ndialog 32500 page 32503 set 8 0.003 click 1\n");
  const std::vector<API_Element> orphan = Coverings();
  ASSERT_EQ(orphan.size(), 1u);
  EXPECT_DOUBLE_EQ(Value(orphan[0], "gap"), 0.003);
  API_Guid link{};
  ASSERT_TRUE(GetElementGuidTag(orphan[0].header, link));
  // The guid no longer names an existing element; the copy takes the tag over from its source
  // without needing the fill.
  EXPECT_EQ(link, fill.guid);
  EXPECT_EQ(DGHost::Alerts().size(), alerts + 1);
}

TEST_F(PaletteCommands, ModifyGivesTwoPickedPanelsTheirOwnMaterial) {
  const API_Element placed = CoveredFill();
  // Centres are stored as x, y pairs in panel order, while panel numbers start at 1. Panel 12 is
  // therefore at indices 22 and 23, and panel 40 at 78 and 79.
  const std::vector<double> centres = Param(placed, "posizione");
  auto clickOn = [&](int32_t panel) {
    return "click " + std::to_string(centres[static_cast<std::size_t>(2 * (panel - 1))]) + " " +
           std::to_string(centres[static_cast<std::size_t>(2 * (panel - 1) + 1)]) + "\n";
  };
  // While the panels are picked (the search palette's steps) the copy shows its numbers: "in_editing" 1.
  std::vector<double> editing;
  // The flag is up only while the command runs, so it has to be sampled from inside the script.
  // The observer gets a dialog id and compares the resource id, to sample only during the search
  // palette's steps.
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (const auto s = DGHost::FindDialog(dialId); s && s->resId == 32401)
      for (const API_Element& covering : Coverings())
        editing.push_back(Value(covering, "in_editing"));
  });
  // The panels are clicked as 40 then 12, the reverse of their numbers, so that the order of the
  // stored list can be told from the order of the clicks.
  Play("palette 32400 click 10\n" + clickOn(40) + clickOn(12) + "palette 32401 click 2\n" +
       "dialog 32500 page 32504 click 26 page 32504 set 28 5 click 1\n");
  // The observer holds references to locals of this test and must be removed before they go out of
  // scope; it would also keep sampling in the cancelled run below.
  DGHost::SetStepObserver(nullptr);
  EXPECT_NE(std::find(editing.begin(), editing.end(), 1.0), editing.end());
  const std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(Value(now[0], "n_different"), 2.0);
  const std::vector<double> types = Param(now[0], "differents");
  // The array may be longer than the number of entries in use, which n_different gives, so only a
  // minimum length is required before reading the first two.
  ASSERT_GE(types.size(), 2u);
  // Stored in ascending panel number, 12 before 40, whatever the order of picking.
  EXPECT_EQ(types[0], 12.0);
  EXPECT_EQ(types[1], 40.0);
  // Both picking marks must be cleared on the covering that stays in the plan, or it would go on
  // showing its editing state.
  EXPECT_EQ(Value(now[0], "in_editing"), 0.0);
  EXPECT_EQ(Value(now[0], "n_selezionati"), 0.0);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32401 open"));

  // The search palette's cancel ends the command silently and leaves the covering as it was.
  HostSelectionSet(nullptr, 0, false);
  ASSERT_TRUE(ZR_SelectElement(now[0], true));
  const std::size_t alerts = DGHost::Alerts().size();
  Play("palette 32400 click 10\n" + clickOn(20) + "palette 32401 click 3\n");
  const std::vector<API_Element> after = Coverings();
  ASSERT_EQ(after.size(), 1u);
  // Here the same guid is required: after a cancel the source itself remains, with the two
  // different panels from the first run.
  EXPECT_EQ(after[0].header.guid, now[0].header.guid);
  EXPECT_EQ(DGHost::Alerts().size(), alerts);
  EXPECT_EQ(Value(after[0], "n_different"), 2.0);
  EXPECT_EQ(Value(after[0], "in_editing"), 0.0);
}

// The count follows from the same rule as on the small fill: 151 / 0.5 = 302 whole cells and one
// more per direction, so 303 x 303 = 91809.
TEST_F(PaletteCommands, ModifyFinishesOnACoveringOfNinetyThousandCells) {
  // A 151 m room under 0.5 m panels: 303 x 303 cells, every per-cell table that long.
  std::vector<API_Coord> coords{{0, 0}, {0, 0}, {151, 0}, {151, 151}, {0, 151}, {0, 0}};
  // Coordinate 0 is an unused placeholder, the outline runs from 1 to 5 with point 5 repeating
  // point 1, and the single contour ends at index 5.
  std::vector<int32_t> ends{0, 5};
  API_ElementMemo memo{};
  memo.coords = HandleOf(coords);
  memo.pends = HandleOf(ends);
  API_Element room{};
  room.header.typeID = APIElem::Fill;
  room.header.layer = 1;
  ASSERT_EQ(HostElementCreate(&room, &memo), NoError);
  HostElementMemoFree(&memo);
  HostSelectionSet(nullptr, 0, false);
  ASSERT_TRUE(ZR_SelectElement(room, true));
  Play("palette 32400 click 4\ndialog 32524 click 1\nclick 0 0\nclick 1 0\ndialog 32500 set 15 1 click 1\n");
  std::vector<API_Element> placed = Coverings();
  ASSERT_EQ(placed.size(), 1u);
  // Fatal, because the panel numbers used below hold only for rows of 303 cells.
  ASSERT_EQ(Value(placed[0], "pannelli"), 91809.0);
  HostSelectionSet(nullptr, 0, false);
  ASSERT_TRUE(ZR_SelectElement(placed[0], true));
  const std::size_t alerts = DGHost::Alerts().size();
  // Panel 1 is the cell at the origin; panel 302 is the last whole one of the first row.
  Play("palette 32400 click 10\nclick 0.25 0.25\nclick 150.75 0.25\npalette 32401 click 2\n"
       "dialog 32500 page 32504 click 26 page 32504 set 28 5 click 1\n");
  EXPECT_EQ(DGHost::Alerts().size(), alerts);
  const std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0].header.guid, placed[0].header.guid);
  EXPECT_EQ(Value(now[0], "pannelli"), 91809.0);
  EXPECT_EQ(Value(now[0], "n_different"), 2.0);
  const std::vector<double> types = Param(now[0], "differents");
  ASSERT_GE(types.size(), 2u);
  EXPECT_EQ(types[0], 1.0);
  EXPECT_EQ(types[1], 302.0);
  // The 5 entered in item 28 must arrive in the first entry, which belongs to panel 1, the first
  // of the two picked.
  EXPECT_EQ(Param(now[0], "mat")[0], 5.0);
  EXPECT_EQ(Value(now[0], "in_editing"), 0.0);
  // The per-cell names are all there after the whole-table reads and writes.
  API_Element read{};
  API_ElementMemo stored{};
  // The memo is fetched afresh from the stored element, so the names are checked as saved and not
  // as the command held them in memory.
  ASSERT_EQ(GetElementAndMemoByHead(&read, &stored, now[0].header), NoError);
  ZR_ParamAccessor params(stored.params, true, true);
  ZR_List<ZR_String> names;
  int32_t dim1 = 0, dim2 = 0;
  EXPECT_TRUE(params.TransferStringArray(names, dim1, dim2, "attributo_nome", 0));
  EXPECT_EQ(names.GetCount(), 91809);
  EXPECT_EQ(dim1, 91809);
  HostElementMemoFree(&stored);
}

// An accepted dialog writes just the parameter that differs and opens an undo step only when there
// is one. The cases run in sequence on the same covering, each inheriting the changes of those
// before it.
TEST_F(PaletteCommands, DisplaySettingsWriteOnlyWhatChanged) {
  const API_Element placed = CoveredFill();
  const char* names[] = {"muovi_supp", "muovi_acc", "anche_struttura", "mostra_panel", "mostra_accessori",
                         "mostra_struttura", "show_number", "text_pen", "font_stile", "font_size"};
  // Values come out in the order of names, so index 3 is mostra_panel; the first case relies on
  // that to work out the toggled value.
  auto values = [&](const API_Element& covering) {
    std::vector<double> out;
    for (const char* name : names)
      out.push_back(Value(covering, name));
    return out;
  };
  struct Case {
    const char* name;
    const char* answers;
    const char* changed;  // the one parameter that changes, null: none
    double value;         // its new value
    bool undoStep;
  };
  const std::vector<double> before = values(placed);
  // The toggle's expected value is derived from the starting state: 1 becomes 0 and 0 becomes 1.
  // In the last case the text dialog is accepted but its parent is cancelled, so the text change
  // must be dropped with it.
  const Case cases[] = {
      {"Display 2D panels", "dialog 32521 click 6 click 1\n", "mostra_panel", before[3] != 0.0 ? 0.0 : 1.0, true},
      {"bold and italic", "dialog 32521 click 11\ndialog 32522 click 9 click 11 click 1\ndialog 32521 click 1\n",
       "font_stile", 3.0, true},
      {"OK without a change", "dialog 32521 click 1\n", nullptr, 0.0, false},
      {"a changed text setting cancelled with its dialog",
       "dialog 32521 click 11\ndialog 32522 set 14 5 click 1\ndialog 32521 click 2\n", nullptr, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<API_Element> now = Coverings();
    ASSERT_EQ(now.size(), 1u);
    const std::vector<double> old = values(now[0]);
    HostSelectionSet(nullptr, 0, false);
    ASSERT_TRUE(ZR_SelectElement(now[0], true));
    const std::size_t steps = JournalWith("undo open").size();
    const std::size_t alerts = DGHost::Alerts().size();
    Play(std::string("palette 32400 click 11\n") + c.answers);
    const std::vector<API_Element> after = Coverings();
    ASSERT_EQ(after.size(), 1u);
    // Expectations start from the values just before this run, not from the initial ones, as an
    // earlier case may already have changed some. Comparing the full list also catches a write to
    // a parameter the case does not name.
    std::vector<double> expected = old;
    for (std::size_t i = 0; i < std::size(names); ++i)
      if (c.changed != nullptr && std::string(names[i]) == c.changed)
        expected[i] = c.value;
    EXPECT_EQ(values(after[0]), expected);
    EXPECT_EQ(JournalWith("undo open").size(), steps + (c.undoStep ? 1 : 0));
    EXPECT_EQ(DGHost::Alerts().size(), alerts);
  }
  // This is the dialog as the last case left it, read after closing to check its title, size and
  // texts.
  const DGHost::DialogState shown = *DGHost::LastClosedDialog(32521);
  EXPECT_EQ(shown.title, "Settings");
  EXPECT_EQ(shown.width, 220);
  EXPECT_EQ(shown.height, 342);
  EXPECT_EQ(shown.Item(3).text, "Selected: 1  Editable: 1");
  EXPECT_EQ(shown.Item(6).text, "Display 2D panels");
  EXPECT_EQ(shown.Item(8).text, "Display 3D structure");
  EXPECT_EQ(DGHost::LastClosedDialog(32522)->title, "Text Settings");
}

TEST_F(PaletteCommands, DisplayNumbersPutsThePanelNumbersIntoThePlan) {
  CoveredFill();
  // Collects the number inside each text element: for a label 12 the digits lie between the tag's
  // closing bracket and the end tag. A label that is not a number makes stoi throw, so the plan
  // must hold no other text.
  auto numbers = [](const std::string& svg) {
    std::vector<int> out;
    for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
      const std::size_t open = svg.find('>', at), close = svg.find("</text>", at);
      out.push_back(std::stoi(svg.substr(open + 1, close - open - 1)));
    }
    return out;
  };
  // The covering is already in the plan here, so an empty result shows that numbers are off until
  // the setting is switched on.
  EXPECT_TRUE(numbers(HostCore::DrawPlanSvg()).empty());
  Play("palette 32400 click 11\ndialog 32521 click 10 click 1\n");
  ASSERT_EQ(Value(Coverings()[0], "show_number"), 1.0);
  // One number per panel inside the outline (60 whole panels of the 77 cells), counted 1, 2 ... in order.
  const std::vector<int> shown = numbers(HostCore::DrawPlanSvg());
  ASSERT_EQ(shown.size(), 60u);
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i], static_cast<int>(i + 1));
}

}  // namespace
