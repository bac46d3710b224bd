// The covering commands' working parts on a covering placed over a 5 x 3 fill: placing it (and a failure
// after its creation, which must leave nothing behind), the replace protocol, picking, toggling and
// searching panels, the find request and dialog, and the settings a dialog gives chosen panels.
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/elements/HiddenElements.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/plan/Views.h"
#include "host/dg/DGHost.h"
#include "common/addon/ZR_Language.h"
#include "host/glue/HostCalls.h"
#include "panels/dialogs/CoveringSettingsDlg.h"
#include "panels/dialogs/FindPanelsDialog.h"
#include "panels/dialogs/FindPanelsRequest.h"
#include "panels/dialogs/SearchPalette.h"
#include "panels/model/CoveringParams.h"
#include "panels/shell/HostAccess.h"
#include "tests/panels/PanelsSession.h"

namespace {

class PlaceCovering : public PanelsSession {
protected:
  void SetUp() override {
    PanelsSession::SetUp();
    if (HasFatalFailure())
      return;
    AddCoveringLibrary();
    if (HasFatalFailure())
      return;
    floorPart = ZR_FindLibPart("Brevanto FLOOR", ZR_LibPartTypeObject);
    ASSERT_GT(floorPart, 0);
  }
  void TearDown() override {
    Covering.Reset();
    PanelsSession::TearDown();
  }

  // A 5 x 3 fill from (0,0), selected.
  static API_Elem_Head SelectedFill() {
    std::vector<API_Coord> coords{{0, 0}, {0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 0}};
    std::vector<int32_t> ends{0, 5};
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    API_Element element{};
    element.header.typeID = APIElem::Fill;
    element.header.layer = 1;
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    HostSelectionSet(nullptr, 0, false);
    EXPECT_TRUE(ZR_SelectElement(element, true));
    return element.header;
  }

  // The context as the cover command leaves it before placing: the defaults of the library's covering
  // part (as the palette's first opening loads them), the fill read, origin (0,0), angle 0.
  static void PrepareFloorCovering() {
    Covering.LoadDefaultSettings();
    ASSERT_TRUE(Covering.SelectHost());
    Covering.coveringKind = CoveringFloor;
    Covering.elementMode = 0;
    Covering.originX = Covering.originY = 0.0;
    Covering.angle = 0.0;
    ASSERT_TRUE(Covering.BuildOutline());
  }

  static int32_t Objects() {
    int32_t count = 0, live = 0;
    HostElementGetCount(APIElem::Object, &count);
    for (int32_t i = 1; i <= count; ++i) {
      API_Element element{};
      element.header.typeID = APIElem::Object;
      element.header.index = i;
      if (HostElementGet(&element) == NoError)
        ++live;
    }
    return live;
  }

  int32_t floorPart = 0;
};

TEST_F(PlaceCovering, AFloorOfPanelsOverTheFill) {
  const API_Elem_Head fill = SelectedFill();
  PrepareFloorCovering();
  ASSERT_TRUE(Covering.PlaceCovering());
  EXPECT_EQ(JournalWith("undo open"), std::vector<std::string>{"undo open \"External command\""});

  API_Element placed{};
  API_ElementMemo memo{};
  ASSERT_EQ(GetElementAndMemoByHead(&placed, &memo, Covering.elementHead), NoError);
  EXPECT_EQ(placed.object.libInd, floorPart);
  EXPECT_EQ(placed.header.variationID, HostOps::FourCC("12F0"));
  EXPECT_EQ(placed.object.angle, 0.0);
  EXPECT_EQ(placed.object.pos.x, 0.0);
  EXPECT_EQ(placed.object.pos.y, 0.0);
  API_Guid link{};
  ASSERT_TRUE(GetElementGuidTag(placed.header, link));
  EXPECT_EQ(link, fill.guid);

  ZR_ParamAccessor params(memo.params, true, true);
  EXPECT_EQ(params.GetDouble("IDospite"), 0.0);
  EXPECT_EQ(Cells(params, "dim_matrice"), (std::vector<double>{7, 11}));
  EXPECT_EQ(params.GetDouble("pannelli"), 77.0);
  std::map<double, int> codes;
  for (double code : Cells(params, "condizione"))
    ++codes[code];
  EXPECT_EQ(codes, (std::map<double, int>{{-1.0, 17}, {1.0, 60}}));
  HostElementMemoFree(&memo);

  std::string name;
  ASSERT_TRUE(HostCore::ElementDatabase::Instance().Undo(name));
  EXPECT_EQ(name, "External command");
  EXPECT_EQ(Objects(), 0) << "one undo takes the whole covering back";
}

// The object is created, then a later step fails: it is deleted in the same undo step, so the
// "cannot be created" the user is told is true.
TEST_F(PlaceCovering, AFailureAfterTheObjectWasCreatedLeavesNothing) {
  for (const char* refused : {"HostElementUserDataSet", "HostElementChangeParams"}) {
    SCOPED_TRACE(refused);
    SelectedFill();
    PrepareFloorCovering();
    HostCore::RefuseOperation(refused, APIERR_REFUSED);
    EXPECT_FALSE(Covering.PlaceCovering());
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(Covering.memo.params, nullptr);
    HostCore::ClearRefusals();
  }
}

TEST_F(PlaceCovering, WithoutItsLibraryPartNothingIsPlaced) {
  SelectedFill();
  PrepareFloorCovering();
  HostCore::RefuseOperation("HostLibPartSearch", APIERR_REFUSED);
  EXPECT_FALSE(Covering.PlaceCovering());
  EXPECT_FALSE(HostCore::JournalContains("undo open"));
  EXPECT_EQ(Objects(), 0);
}

// The commands on a covering start from exactly one selected covering object.
TEST_F(PlaceCovering, OneSelectedCoveringObjectIsTheCommandsSubject) {
  const API_Elem_Head fill = SelectedFill();
  PrepareFloorCovering();
  ASSERT_TRUE(Covering.PlaceCovering());
  const API_Elem_Head covering = Covering.elementHead;
  const API_Elem_Head other = CreateObject(ZR_FindLibPart("F_Panel 01", ZR_LibPartTypeObject), 0);
  struct Case {
    const char* name;
    std::vector<API_Elem_Head> selected;
    bool found;
  };
  const Case cases[] = {
      {"the covering", {covering}, true},
      {"nothing", {}, false},
      {"a fill", {fill}, false},
      {"another object", {other}, false},
      {"the covering and a fill", {covering, fill}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSelectionSet(nullptr, 0, false);
    for (const API_Elem_Head& head : c.selected) {
      API_Element element{};
      element.header = head;
      ASSERT_TRUE(ZR_SelectElement(element, true));
    }
    Covering.coveringKind = -1;
    const std::size_t alerts = DGHost::Alerts().size();
    EXPECT_EQ(Covering.SelectCoveringObject(), c.found);
    EXPECT_EQ(Covering.selection.GetCount(), 0);
    if (c.found) {
      EXPECT_EQ(Covering.elementHead.guid, covering.guid);
      EXPECT_EQ(Covering.coveringKind, CoveringFloor);
      EXPECT_EQ(DGHost::Alerts().size(), alerts);
    } else {
      ASSERT_EQ(DGHost::Alerts().size(), alerts + 1);
      EXPECT_EQ(DGHost::Alerts().back().largeText, "Select only one Brevanto object to execute this command");
    }
  }
}

// The replace protocol on a placed covering: the work runs on a linked copy while the source is hidden;
// what the user sees afterwards is either the copy alone or the source as it was.
class ReplaceCovering : public PlaceCovering {
protected:
  void SetUp() override {
    PlaceCovering::SetUp();
    if (HasFatalFailure())
      return;
    fill = SelectedFill();
    PrepareFloorCovering();
    ASSERT_TRUE(Covering.PlaceCovering());
    source = Covering.elementHead;
    HostSelectionSet(nullptr, 0, false);
    API_Element element{};
    element.header = source;
    ASSERT_TRUE(ZR_SelectElement(element, true));
  }
  static std::vector<API_Guid> SelectedGuids() {
    ZR_List<API_Elem_Head> heads;
    ZR_ReadSelectedHeads(heads, true, 0, false, false, 0);
    std::vector<API_Guid> out;
    for (int32_t i = 0; i < heads.GetCount(); ++i)
      out.push_back(heads[i].guid);
    return out;
  }
  static bool Exists(const API_Elem_Head& head) {
    API_Element element{};
    element.header = head;
    return HostElementGet(&element) == NoError;
  }
  static std::size_t StatusSix() {
    std::size_t n = 0;
    for (const auto& alert : DGHost::Alerts())
      n += alert.largeText == "Object cannot be modified";
    return n;
  }
  API_Elem_Head fill{}, source{};
};

TEST_F(ReplaceCovering, DoneTheCopyCarriesTheLinkAndReplacesTheSource) {
  API_Elem_Head during{};
  bool sourceHidden = false, copySelected = false;
  Covering.ReplaceWithCopy([&] {
    during = Covering.elementHead;
    sourceHidden = HostCore::ElementHiddenFromView(source.guid);
    copySelected = SelectedGuids() == std::vector<API_Guid>{during.guid};
    return CoveringContext::CopyWork::Done;
  });
  EXPECT_TRUE(sourceHidden);
  EXPECT_TRUE(copySelected);
  EXPECT_FALSE(Exists(source));
  ASSERT_TRUE(Exists(during));
  API_Guid link{};
  ASSERT_TRUE(GetElementGuidTag(during, link));
  EXPECT_EQ(link, fill.guid);
  EXPECT_EQ(Objects(), 1);
  EXPECT_EQ(StatusSix(), 0u);
  EXPECT_EQ(Covering.memo.params, nullptr);
}

// A covering whose fill was deleted keeps its link on the copy: it can still be worked on.
TEST_F(ReplaceCovering, ACoveringWhoseFillIsGoneIsStillReplaced) {
  ASSERT_EQ(ZR_DeleteElement(fill), NoError);
  Covering.ReplaceWithCopy([] { return CoveringContext::CopyWork::Done; });
  EXPECT_EQ(Objects(), 1);
  API_Guid link{};
  ASSERT_TRUE(GetElementGuidTag(Covering.elementHead, link));
  EXPECT_EQ(link, fill.guid);
  EXPECT_EQ(StatusSix(), 0u);
}

// Every way the protocol can fail leaves the source alone, drawn and selected, and no copy.
TEST_F(ReplaceCovering, AFailureLeavesTheSourceDrawnAndSelected) {
  struct Case {
    const char* name;
    const char* refused;  // an operation or request refused once, or null
    CoveringContext::CopyWork outcome;
    bool drawnAgain;      // the source was hidden and is drawn again
    std::size_t status;
  };
  const Case cases[] = {
      {"hiding refused", "HDEE", CoveringContext::CopyWork::Done, false, 1},
      {"copy not created", "HostElementCreate", CoveringContext::CopyWork::Done, false, 1},
      {"work failed", nullptr, CoveringContext::CopyWork::Failed, true, 1},
      {"user cancelled", nullptr, CoveringContext::CopyWork::Cancelled, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t statusBefore = StatusSix();
    const std::size_t drawnBefore = JournalWith("element drawn").size();
    if (c.refused != nullptr)
      HostCore::RefuseOperation(c.refused, APIERR_REFUSED);
    bool ran = false;
    Covering.ReplaceWithCopy([&] {
      ran = true;
      return c.outcome;
    });
    HostCore::ClearRefusals();
    EXPECT_EQ(ran, c.refused == nullptr);
    EXPECT_TRUE(Exists(source));
    EXPECT_EQ(Objects(), 1);
    EXPECT_FALSE(HostCore::ElementHiddenFromView(source.guid));
    EXPECT_EQ(SelectedGuids(), std::vector<API_Guid>{source.guid});
    EXPECT_EQ(JournalWith("element drawn").size(), drawnBefore + (c.drawnAgain ? 1 : 0));
    EXPECT_EQ(StatusSix(), statusBefore + c.status);
    EXPECT_EQ(Covering.elementHead.guid, source.guid);
  }
}

// Hidden is not deleted: the plan leaves the element out, and undoing the step shows it again.
TEST_F(ReplaceCovering, AHiddenElementIsNeitherDrawnNorLostByUndo) {
  const std::string id = APIGuidToGSGuid(source.guid).ToString();
  EXPECT_NE(HostCore::DrawPlanSvg().find(id), std::string::npos);
  ZR_BeginUndoCommand(static_cast<int16_t>(32605 + ZR_LanguageOffset), 1, nullptr, false);
  API_Elem_Head head = source;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("HDEE"), &head, nullptr), NoError);
  ZR_EndUndoCommand();
  EXPECT_EQ(HostCore::DrawPlanSvg().find(id), std::string::npos);
  EXPECT_TRUE(Exists(source));
  std::string name;
  ASSERT_TRUE(HostCore::ElementDatabase::Instance().Undo(name));
  EXPECT_NE(HostCore::DrawPlanSvg().find(id), std::string::npos);
  API_Elem_Head gone{};
  gone.typeID = APIElem::Object;
  gone.index = 999;
  EXPECT_NE(HostDatabaseRequest(HostOps::FourCC("DRWE"), &gone, nullptr), NoError);
}

// A click on a covering's panel names the covering and the panel's display number; a click off it
// shows status 7 and asks again; a cancel is answered as it is.
TEST_F(PlaceCovering, PickingAPanelGivesItsDisplayNumber) {
  SelectedFill();
  PrepareFloorCovering();
  ASSERT_TRUE(Covering.PlaceCovering());
  const API_Elem_Head covering = Covering.elementHead;
  API_Element element{};
  API_ElementMemo memo{};
  ASSERT_EQ(GetElementAndMemoByHead(&element, &memo, covering), NoError);
  ZR_ParamAccessor params(memo.params, true, true);
  const std::vector<double> centres = Cells(params, "posizione"), conditions = Cells(params, "condizione");
  const double sizeX = params.GetDouble("def_x_size"), sizeY = params.GetDouble("def_y_size");
  HostElementMemoFree(&memo);

  // Click inside the panel of some cell inside the outline, off its centre.
  std::size_t cell = 0;
  while (cell < conditions.size() && conditions[cell] != 1)
    ++cell;
  ASSERT_LT(cell, conditions.size());
  const double x = centres[2 * cell] + sizeX / 4, y = centres[2 * cell + 1] - sizeY / 4;
  int32_t expected = 0;  // the cell's display number: its place among the panels inside
  for (std::size_t k = 0; k <= cell; ++k)
    expected += conditions[k] > 0 ? 1 : 0;

  Script("click 40 40\nclick " + std::to_string(x) + " " + std::to_string(y) + "\ncancel\n");
  const std::size_t alerts = DGHost::Alerts().size();
  int32_t shown = 0;
  API_Coord3D point{};
  ASSERT_EQ(Covering.PickPanel(covering, "Click a panel", 77, shown, &point), NoError);
  EXPECT_EQ(shown, expected);
  EXPECT_NEAR(point.x, x, 1e-6);
  ASSERT_EQ(DGHost::Alerts().size(), alerts + 1);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "A panel of the selected object must be selected");
  EXPECT_EQ(Covering.PickPanel(covering, "Click a panel", 77, shown), APIERR_CANCEL);
  EXPECT_TRUE(HostCore::JournalContains("cursors 38 29 31 30 32 33 34 35"));
}

// The pick loop: clicks toggle panels, the marks are written into the covering, and a button of the
// search palette ends the loop.
TEST_F(PlaceCovering, ClicksTogglePanelsUntilAPaletteButton) {
  SelectedFill();
  PrepareFloorCovering();
  ASSERT_TRUE(Covering.PlaceCovering());
  ASSERT_EQ(GetElementAndMemoByHead(&Covering.element, &Covering.memo, Covering.elementHead), NoError);
  AttachCoveringParams(Covering.accessor, Covering.memo, true, true);
  ASSERT_TRUE(Covering.ReadPanelConditions());
  const std::vector<double> centres = Cells(Covering.accessor, "posizione");
  // Three panels inside the outline, clicked at their centres: a, b, a again, c.
  std::vector<int32_t> inside;
  for (int32_t k = 0; k < Covering.panelConditions.GetCount() && inside.size() < 3; k += 9)
    if (Covering.panelConditions[k] == 1)
      inside.push_back(k + 1);
  ASSERT_EQ(inside.size(), 3u);
  std::string script;
  for (int32_t panel : {inside[0], inside[1], inside[0], inside[2]})
    script += "click " + std::to_string(centres[2 * (panel - 1)]) + " " + std::to_string(centres[2 * (panel - 1) + 1]) + "\n";
  Script(script + "palette 32401 click 2\n");

  CoveringSearchPalette.Open(1);
  ASSERT_NE(CoveringSearchPalette.dialogId, 0);
  EXPECT_EQ(DGHost::FindDialog(CoveringSearchPalette.dialogId)->Item(3).helpIndex, 2);
  EXPECT_TRUE(Covering.TogglePanelsByClick(77, CoveringSearchPalette));
  EXPECT_EQ(CoveringSearchPalette.lastButton, 2);
  CoveringSearchPalette.Close();
  std::vector<int32_t> selected;
  for (int32_t i = 0; i < Covering.selectedPanels.GetCount(); ++i)
    selected.push_back(Covering.selectedPanels[i]);
  EXPECT_EQ(selected, (std::vector<int32_t>{inside[1], inside[2]}));
  Covering.ReleaseMemo();

  API_Element stored{};
  API_ElementMemo memo{};
  ASSERT_EQ(GetElementAndMemoByHead(&stored, &memo, Covering.elementHead), NoError);
  ZR_ParamAccessor params(memo.params, true, true);
  EXPECT_EQ(params.GetDouble("n_selezionati"), 2.0);
  const std::vector<double> marks = Cells(params, "selezionati");
  ASSERT_GE(marks.size(), 2u);
  EXPECT_EQ(marks[0], inside[1]);
  EXPECT_EQ(marks[1], inside[2]);
  HostElementMemoFree(&memo);
  Covering.selectedPanels.Clear();

  // A cancel in the plan ends the loop too, with no palette button: the answer is false.
  Script("cancel\n");
  CoveringSearchPalette.Open(1);
  EXPECT_FALSE(Covering.TogglePanelsByClick(77, CoveringSearchPalette));
  CoveringSearchPalette.Close();
}

// The search: the find dialog, then a pattern from a clicked panel or an area between two clicked ones.
TEST_F(PlaceCovering, SearchSelectsByPatternOrArea) {
  SelectedFill();
  PrepareFloorCovering();
  ASSERT_TRUE(Covering.PlaceCovering());
  ASSERT_EQ(GetElementAndMemoByHead(&Covering.element, &Covering.memo, Covering.elementHead), NoError);
  AttachCoveringParams(Covering.accessor, Covering.memo, true, true);
  ASSERT_TRUE(Covering.ReadPanelConditions());
  Covering.elementMode = 0;
  const std::vector<double> centres = Cells(Covering.accessor, "posizione");
  auto clickOn = [&](int32_t panel) {
    return "click " + std::to_string(centres[2 * (panel - 1)]) + " " + std::to_string(centres[2 * (panel - 1) + 1]) + "\n";
  };
  std::vector<int32_t> inside;
  std::map<int32_t, TCell> cells;
  for (int32_t k = 1; k <= Covering.panelConditions.GetCount(); ++k)
    if (Covering.panelConditions[k - 1] == 1) {
      inside.push_back(k);
      ASSERT_TRUE(Covering.CellOfPanel(k, cells[k]));
    }
  ASSERT_EQ(inside.size(), 60u);
  auto selected = [] {
    std::set<int32_t> out;
    for (int32_t i = 0; i < Covering.selectedPanels.GetCount(); ++i)
      out.insert(Covering.selectedPanels[i]);
    return out;
  };
  const int32_t start = inside[7], corner = inside[40];
  const TCell s0 = cells[start], s1 = cells[corner];

  // Diagonal 1/1: every inside panel of the start cell's parity.
  Script("dialog 32501 click 30 click 1\n" + clickOn(start));
  EXPECT_EQ(Covering.SearchPanels(), 2);
  std::set<int32_t> parity;
  for (int32_t k : inside)
    if ((cells[k].row + cells[k].column) % 2 == (s0.row + s0.column) % 2)
      parity.insert(k);
  EXPECT_EQ(selected(), parity);

  // An area: the same panel twice asks again (status 8); then every inside panel between the two.
  Script("dialog 32501 click 28 click 1\n" + clickOn(start) + clickOn(start) + clickOn(corner));
  const std::size_t alerts = DGHost::Alerts().size();
  EXPECT_EQ(Covering.SearchPanels(), 2);
  ASSERT_EQ(DGHost::Alerts().size(), alerts + 1);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Click a different panel");
  std::set<int32_t> area;
  for (int32_t k : inside)
    if (cells[k].row >= std::min(s0.row, s1.row) && cells[k].row <= std::max(s0.row, s1.row) &&
        cells[k].column >= std::min(s0.column, s1.column) && cells[k].column <= std::max(s0.column, s1.column))
      area.insert(k);
  EXPECT_EQ(selected(), area);
  EXPECT_GT(area.size(), 2u);

  // A cancelled dialog selects nothing; the earlier selection was cleared first.
  Script("dialog 32501 click 2\n");
  EXPECT_EQ(Covering.SearchPanels(), 0);
  EXPECT_TRUE(selected().empty());
  Covering.ReleaseMemo();
}

// Where a new covering starts over its host: a zone's base level (and its height for ceilings), a fill's
// story (the story above for ceilings).
TEST_F(PlaceCovering, TheLevelOfANewCoveringFollowsItsHost) {
  HostCore::Views::SetStories({{0, 0.0, "Ground"}, {1, 3.2, "First"}});
  API_Elem_Head zone{};
  {
    std::vector<API_Coord> coords{{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    std::vector<int32_t> ends{0, 5};
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    API_Element element{};
    element.header.typeID = APIElem::Zone;
    element.header.layer = 1;
    element.zone.bottomLevel = 0.5;
    element.zone.height = 3.0;
    ASSERT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    zone = element.header;
  }
  const API_Elem_Head fill = SelectedFill();
  API_Elem_Head gone = zone;
  gone.index = 999;
  gone.guid = API_Guid{};  // names no zone
  struct Case {
    const char* name;
    API_Elem_Head host;
    bool floor;
    int16_t story;
    const char* refused;
    double level;
  };
  const Case cases[] = {
      {"zone floor", zone, true, 0, nullptr, 0.5},
      {"zone ceiling", zone, false, 0, nullptr, 3.4},
      {"unreadable zone", gone, false, 0, nullptr, 0.0},
      {"fill floor", fill, true, 0, nullptr, 0.0},
      {"fill ceiling", fill, false, 0, nullptr, 3.1},
      {"fill ceiling on the highest story", fill, false, 1, nullptr, 2.6},
      {"stories unreadable", fill, false, 0, "GSTO", -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(HostCore::Views::SetCurrentStory(c.story));
    if (c.refused != nullptr)
      HostCore::RefuseOperation(c.refused, APIERR_REFUSED);
    EXPECT_NEAR(CoveringSettingsDlg::CoverCommandLevel(c.host, c.floor, 0.1), c.level, 1e-12);
    HostCore::ClearRefusals();
  }
  HostCore::Views::SetCurrentStory(0);
}

// Choosing a part of a kind's subtype in the host's object settings dialog; and which parts are lamps.
TEST_F(PlaceCovering, ChoosingASubtypePartAndItsFailures) {
  ASSERT_EQ(HostLibraryRegisterEmbedded(), NoError);
  Script("dialog OBJS choose \"F_Panel 01\"\n");
  int32_t index = -1;
  GSHandle params = nullptr;
  ASSERT_TRUE(ChooseSubtypePart(PartPanel, true, "F_Panel 01", index, &params));
  EXPECT_EQ(index, ZR_FindLibPart("F_Panel 01", ZR_LibPartTypeObject));
  ASSERT_NE(params, nullptr);
  HostLibPartParamsFree(&params);

  struct Case {
    const char* name;
    const char* script;
    const char* refused;
    const char* current;
    const char* message;  // null: no message
  };
  const Case cases[] = {
      {"cancelled", "dialog OBJS cancel\n", nullptr, "F_Panel 01", nullptr},
      {"current part missing", "", nullptr, "F_Panel 99", "Object does not exist"},
      {"dialog refused", "", "OBJS", "F_Panel 01", "Error opening dialog box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.script);
    if (c.refused != nullptr)
      HostCore::RefuseOperation(c.refused, APIERR_REFUSED);
    const std::size_t alerts = DGHost::Alerts().size();
    index = -1;
    EXPECT_FALSE(ChooseSubtypePart(PartPanel, true, c.current, index, nullptr));
    HostCore::ClearRefusals();
    EXPECT_EQ(index, -1);
    ASSERT_EQ(DGHost::Alerts().size(), alerts + (c.message != nullptr ? 1 : 0));
    if (c.message != nullptr) {
      EXPECT_EQ(DGHost::Alerts().back().largeText, c.message);
    }
  }

  EXPECT_TRUE(IsCeilingLampPart("C_Lamp 01"));
  EXPECT_FALSE(IsCeilingLampPart("C_Panel 01"));
  EXPECT_FALSE(IsCeilingLampPart("Nothing"));
}

// New defaults for a covering: a gap keeps the grid and the panel types' numbers; an X size builds the
// grid again and every panel type keeps its cell under its new number.
TEST_F(PlaceCovering, NewDefaultsKeepThePanelTypesOnTheirCells) {
  SelectedFill();
  PrepareFloorCovering();
  ASSERT_TRUE(Covering.PlaceCovering());
  auto open = [] {
    ASSERT_EQ(GetElementAndMemoByHead(&Covering.element, &Covering.memo, Covering.elementHead), NoError);
    AttachCoveringParams(Covering.accessor, Covering.memo, true, true);
  };
  // Two panel types of another material.
  open();
  ZR_List<TData> types;
  for (int32_t number : {12, 40}) {
    TData type;
    type.Clear();
    type.panelNumber = number;
    ASSERT_TRUE(Covering.LoadPanelSettings(type));
    type.panel.material = 2;
    type.panel.materialLock = 0;  // a locked material would be the default's: no panel type
    types.Insert(type, -1);
  }
  ASSERT_TRUE(Covering.WritePanelTypes(types));
  ASSERT_TRUE(Covering.StoreMemo());
  Covering.ReleaseMemo();

  struct Snapshot {
    std::vector<double> dims, numbers;
    std::set<std::tuple<int32_t, int32_t, int32_t>> cells;
    double gap = 0.0, sizeX = 0.0;
  };
  auto snapshot = [&] {
    Snapshot out;
    open();
    out.dims = Cells(Covering.accessor, "dim_matrice");
    const std::vector<double> listed = Cells(Covering.accessor, "differents");
    const auto n = static_cast<std::size_t>(Covering.accessor.GetDouble("n_different"));
    out.numbers.assign(listed.begin(), listed.begin() + std::min(n, listed.size()));
    int32_t rows = 0, columns = 0;
    ZR_List<TCell> cells;
    EXPECT_TRUE(Covering.PanelTypeCells(rows, columns, cells));
    for (int32_t i = 0; i < cells.GetCount(); ++i)
      out.cells.insert({cells[i].quadrant, cells[i].row, cells[i].column});
    TData defaults;
    PanelSection second;
    EXPECT_TRUE(TransferCoveringDefaults(Covering.accessor, defaults, second, 0));
    out.gap = defaults.gap;
    out.sizeX = defaults.sizeX;
    Covering.ReleaseMemo();
    return out;
  };
  auto change = [&](void (*edit)(CoveringSettingsDlg&)) {
    open();
    CoveringSettingsDlg dialog;
    PanelSection second;
    ASSERT_TRUE(TransferCoveringDefaults(Covering.accessor, dialog.data, second, 0));
    edit(dialog);
    ASSERT_TRUE(Covering.WriteObjectDefaults(dialog.data, second, dialog.mask, dialog.ChangesPanelGrid()));
    Covering.ReleaseMemo();
  };
  const Snapshot before = snapshot();
  ASSERT_EQ(before.numbers, (std::vector<double>{12, 40}));
  ASSERT_EQ(before.cells.size(), 2u);

  change([](CoveringSettingsDlg& d) { d.data.gap = 0.01; d.mask.Set(SectionGeneral, 3); });
  const Snapshot gap = snapshot();
  EXPECT_EQ(gap.gap, 0.01);
  EXPECT_EQ(gap.dims, before.dims);
  EXPECT_EQ(gap.numbers, before.numbers);

  change([](CoveringSettingsDlg& d) { d.data.sizeX /= 2; d.mask.Set(SectionGeneral, 4); });
  const Snapshot sized = snapshot();
  EXPECT_EQ(sized.sizeX, before.sizeX / 2);
  EXPECT_GT(sized.dims[1], before.dims[1]);
  EXPECT_EQ(sized.cells, before.cells);
  EXPECT_NE(sized.numbers, before.numbers);
  EXPECT_EQ(sized.numbers.size(), 2u);
}

// The lamp change flags after a run on a ceiling: the four cases of lamp before and after.
TEST(CoveringSettingsRecord, LampChangesByWhetherBeforeAndAfterAreLamps) {
  TData lamp;
  lamp.Clear();
  lamp.accessory.isLamp = 1;
  lamp.accessory.lampAngle1 = 0.5;
  lamp.accessory.intensity = 70;
  lamp.accessory.lampOn = 1;
  TData plain;
  plain.Clear();
  auto flagged = [](const CoveringSettingsDlg& d) {
    std::vector<int32_t> codes;
    for (int32_t code = 10; code <= 21; ++code)
      if (d.mask.Get(SectionAccessory, code))
        codes.push_back(code);
    return codes;
  };
  const std::vector<int32_t> all{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

  CoveringSettingsDlg none;  // no lamp before or after: any lamp flag is cleared
  none.data = plain;
  none.mask.Set(SectionAccessory, 15);
  none.MarkLampChanges(plain);
  EXPECT_TRUE(flagged(none).empty());

  CoveringSettingsDlg added;  // a lamp chosen: every lamp field is flagged
  added.data = lamp;
  added.MarkLampChanges(plain);
  EXPECT_EQ(flagged(added), all);

  CoveringSettingsDlg removed;  // the lamp taken away: its fields zeroed and flagged
  removed.data = lamp;
  removed.data.accessory.isLamp = 0;
  removed.MarkLampChanges(lamp);
  EXPECT_EQ(flagged(removed), all);
  EXPECT_EQ(removed.data.accessory.lampAngle1, 0.0);
  EXPECT_EQ(removed.data.accessory.intensity, 0);
  EXPECT_EQ(removed.data.accessory.lampOn, 0);

  CoveringSettingsDlg changed;  // lamp before and after: only what differs
  changed.data = lamp;
  changed.data.accessory.lampAngle2 = 0.25;
  changed.data.accessory.intensity = 40;
  changed.MarkLampChanges(lamp);
  EXPECT_EQ(flagged(changed), (std::vector<int32_t>{11, 12}));
}

// Changed fields reach a panel type's record section by section; the general section never does.
TEST(CoveringSettingsRecord, ApplyChangesCopiesOnlyFlaggedFieldsOutsideTheGeneralSection) {
  CoveringSettingsDlg dialog;
  dialog.data.Clear();
  dialog.data.layer = 5;
  dialog.data.panel.material = 9;
  dialog.data.panel.name = "F_Panel 02";
  dialog.data.support.name = "F_Column 02";
  dialog.data.support.material1 = 4;
  dialog.data.beam.show = 1;
  dialog.data.accessory.sizeX = 0.3;
  dialog.mask.Set(SectionGeneral, 0);
  dialog.mask.Set(SectionPanel, 2);
  dialog.mask.Set(SectionSupport, 0);
  dialog.mask.Set(SectionBeam, 3);
  TData target;
  target.Clear();
  target.layer = 1;
  target.panel.name = "F_Panel 01";
  dialog.ApplyChanges(target);
  EXPECT_EQ(target.layer, 1);
  EXPECT_EQ(target.panel.material, 9);
  EXPECT_STREQ(target.panel.name.GetText(), "F_Panel 01");
  EXPECT_STREQ(target.support.name.GetText(), "F_Column 02");
  EXPECT_EQ(target.support.material1, 0);
  EXPECT_EQ(target.beam.show, 1);
  EXPECT_EQ(target.accessory.sizeX, 0.0);
  EXPECT_TRUE(MatchesPanelMaterial(9, target));
  EXPECT_FALSE(MatchesPanelMaterial(8, target));

  TData first = target, second = target;
  first.panelNumber = 3, second.panelNumber = 8;
  first.panel.material = second.panel.material = 1;
  ZR_List<TData> records;
  records.Insert(first, -1);
  records.Insert(second, -1);
  Covering.selectedPanels.Clear();
  Covering.selectedPanels.Insert(8, -1);
  Covering.MergeSettingsIntoSelected(dialog, records);
  Covering.selectedPanels.Clear();
  EXPECT_EQ(records[0].panel.material, 1);
  EXPECT_EQ(records[1].panel.material, 9);
}

// Two picked panels given another material (lock off) become two panel types; a change of general
// fields only changes the element; the gap never makes a panel type.
TEST_F(PlaceCovering, PanelSettingsBecomePanelTypesOrChangeOnlyTheElement) {
  SelectedFill();
  PrepareFloorCovering();
  ASSERT_TRUE(Covering.PlaceCovering());
  auto open = [] {
    ASSERT_EQ(GetElementAndMemoByHead(&Covering.element, &Covering.memo, Covering.elementHead), NoError);
    AttachCoveringParams(Covering.accessor, Covering.memo, true, true);
  };
  // The panel numbers of the covering's panel types.
  auto storedTypes = [] {
    API_Element element{};
    API_ElementMemo memo{};
    EXPECT_EQ(GetElementAndMemoByHead(&element, &memo, Covering.elementHead), NoError);
    ZR_ParamAccessor params(memo.params, true, true);
    const std::vector<double> listed = Cells(params, "differents");
    const auto n = static_cast<std::size_t>(std::max(0.0, params.GetDouble("n_different")));
    HostElementMemoFree(&memo);
    return std::vector<double>(listed.begin(), listed.begin() + std::min(n, listed.size()));
  };
  const ZR_List<int32_t> noTypes;

  struct Case {
    const char* name;
    void (*change)(CoveringSettingsDlg&);
    std::vector<double> types;  // "differents" afterwards, empty: no panel type
    int16_t layer;  // -1: the layer it was placed on
  };
  API_Element placed{};
  ASSERT_EQ(ZR_GetElementByHead(&placed, Covering.elementHead), NoError);
  const Case cases[] = {
      {"gap only", [](CoveringSettingsDlg& d) { d.data.gap = 0.01; d.mask.Set(SectionGeneral, 3); }, {}, -1},
      {"layer only", [](CoveringSettingsDlg& d) { d.data.layer = 2; d.mask.Set(SectionGeneral, 0); }, {}, 2},
      {"material", [](CoveringSettingsDlg& d) {
         d.data.panel.material = 2;
         d.data.panel.materialLock = 0;
         d.mask.Set(SectionPanel, 2);
         d.mask.Set(SectionPanel, 4);
       }, {12, 40}, 2},
  };
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  std::strcpy(layer.header.name, "Second");
  ASSERT_EQ(HostAttributeCreate(&layer), NoError);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    Covering.selectedPanels.Clear();
    Covering.selectedPanels.Insert(40, -1);
    Covering.selectedPanels.Insert(12, -1);
    TData record;
    record.Clear();
    record.panelNumber = 12;
    ASSERT_TRUE(Covering.LoadPanelSettings(record));
    CoveringSettingsDlg dialog;
    dialog.data = record;
    c.change(dialog);
    ASSERT_TRUE(Covering.ApplyPanelSettings(dialog, noTypes));
    Covering.ReleaseMemo();
    Covering.selectedPanels.Clear();
    EXPECT_EQ(storedTypes(), c.types);
    API_Element element{};
    ASSERT_EQ(ZR_GetElementByHead(&element, Covering.elementHead), NoError);
    EXPECT_EQ(element.header.layer, c.layer < 0 ? placed.header.layer : c.layer);
  }
}

// The find request over a placed covering: its panels inside the outline, the entries the criteria
// offer, and the criteria search.
class FindPanels : public PlaceCovering {
protected:
  void SetUp() override {
    PlaceCovering::SetUp();
    if (HasFatalFailure())
      return;
    SelectedFill();
    PrepareFloorCovering();
    ASSERT_TRUE(Covering.PlaceCovering());
    covering = Covering.elementHead;
  }
  void TearDown() override {
    Covering.selectedPanels.Clear();
    PlaceCovering::TearDown();
  }
  // Panels `numbers` become panel types of the material.
  void GiveMaterial(const std::vector<int32_t>& numbers, int16_t material) {
    ASSERT_EQ(GetElementAndMemoByHead(&Covering.element, &Covering.memo, covering), NoError);
    Covering.elementHead = covering;
    AttachCoveringParams(Covering.accessor, Covering.memo, true, true);
    ZR_List<TData> types;
    for (int32_t number : numbers) {
      TData type;
      type.Clear();
      type.panelNumber = number;
      ASSERT_TRUE(Covering.LoadPanelSettings(type));
      type.panel.material = material;
      types.Insert(type, -1);
    }
    ASSERT_TRUE(Covering.WritePanelTypes(types));
    ASSERT_EQ(UpdateElementMemo(covering, &Covering.memo), NoError);
    Covering.ReleaseMemo();
    // A changed object is placed anew: follow it to the one live object.
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    for (int32_t i = 1; i <= count; ++i) {
      API_Element element{};
      element.header.typeID = APIElem::Object;
      element.header.index = i;
      if (HostElementGet(&element) == NoError)
        covering = element.header;
    }
  }
  void Load(FindPanelsRequest& request) {
    API_Element element{};
    API_ElementMemo memo{};
    ASSERT_EQ(GetElementAndMemoByHead(&element, &memo, covering), NoError);
    ZR_ParamAccessor params(memo.params, true, true);
    conditions.Clear();
    for (double code : Cells(params, "condizione"))
      conditions.Insert(static_cast<int32_t>(code), -1);
    HostElementMemoFree(&memo);
    request.panelMode = 1;
    request.elementHead = covering;
    request.LoadPanels(CoveringFloor, conditions);
    request.CollectCriteria();
  }
  static std::vector<std::string> Entries(const FindCriterion& criterion) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < criterion.entries.GetCount(); ++i)
      out.push_back(criterion.entries[i].GetText());
    return out;
  }
  static std::vector<int32_t> Selected() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < Covering.selectedPanels.GetCount(); ++i)
      out.push_back(Covering.selectedPanels[i]);
    return out;
  }
  API_Elem_Head covering{};
  ZR_List<int32_t> conditions;
};

TEST_F(FindPanels, OneSharedMaterialIsOfferedOnceAndOutsidePanelsNotAtAll) {
  FindPanelsRequest request;
  Load(request);
  ASSERT_EQ(request.panels.GetCount(), 60);  // the 17 outside the outline are left out
  for (int32_t i = 0; i < request.panels.GetCount(); ++i)
    ASSERT_GT(conditions[request.panels[i].panelNumber - 1], 0);
  ZR_String name;
  ASSERT_EQ(GetAttributeName(request.panels[0].panel.material, API_MaterialID, name), NoError);
  EXPECT_EQ(Entries(request.criteria[FindMaterial]), std::vector<std::string>{name.GetText()});
  EXPECT_EQ(request.criteria[FindMaterial].colours.GetCount(), 1);
  EXPECT_EQ(Entries(request.criteria[FindPart]), std::vector<std::string>{request.panels[0].panel.name.GetText()});
  EXPECT_EQ(request.criteria[FindPart].partIndices.GetCount(), 1);
}

TEST_F(FindPanels, TheCriteriaSelectTheMatchingPanels) {
  int32_t inside1 = 0, inside2 = 0;
  {
    FindPanelsRequest request;
    Load(request);
    inside1 = request.panels[3].panelNumber;
    inside2 = request.panels[40].panelNumber;
  }
  GiveMaterial({inside2, inside1}, 2);
  FindPanelsRequest request;
  Load(request);
  ASSERT_EQ(request.criteria[FindMaterial].entries.GetCount(), 2);
  EXPECT_EQ(Entries(request.criteria[FindMaterial]).back(), "Oak Parquet");
  EXPECT_EQ(request.criteria[FindMaterial].colours[1].f_red, 0.72);

  EXPECT_EQ(Covering.FindMatchingPanels(request), 0) << "no criterion chosen";

  request.flags[FindMaterial] = 1;
  request.criteria[FindMaterial].chosen = "Oak Parquet";
  EXPECT_EQ(Covering.FindMatchingPanels(request), 2);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{std::min(inside1, inside2), std::max(inside1, inside2)}));

  // With the part too, both criteria must hold; a part no panel uses matches nothing: status 15.
  Covering.selectedPanels.Clear();
  request.flags[FindPart] = 1;
  request.criteria[FindPart].chosen = "F_Panel 99";
  const std::size_t alerts = DGHost::Alerts().size();
  EXPECT_EQ(Covering.FindMatchingPanels(request), 1);
  EXPECT_TRUE(Selected().empty());
  ASSERT_EQ(DGHost::Alerts().size(), alerts + 1);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "No panels meet the search criteria");

  // A material name the project does not have fails without a message.
  request.flags[FindPart] = 0;
  request.criteria[FindMaterial].chosen = "Unobtainium";
  EXPECT_EQ(Covering.FindMatchingPanels(request), 1);
  EXPECT_EQ(DGHost::Alerts().size(), alerts + 1);
}

// In module mode every module material slot counts, each material offered once and matched within
// the record's own material count; an unreadable covering offers nothing.
TEST_F(FindPanels, ModuleMaterialsAndAnUnreadableCovering) {
  FindPanelsRequest request;
  request.panelMode = 0;
  TData first, second;
  first.Clear(), second.Clear();
  first.panelNumber = 4, second.panelNumber = 9;
  first.module.materialCount = 2;
  first.module.materials[0] = 3, first.module.materials[1] = 5;
  second.module.materialCount = 3;
  second.module.materials[0] = 5, second.module.materials[1] = 7, second.module.materials[2] = 3;
  second.module.materials[20] = 9;  // beyond its count: offered, but never matched
  request.panels.Insert(first, -1);
  request.panels.Insert(second, -1);
  request.CollectCriteria();
  EXPECT_EQ(Entries(request.criteria[FindMaterial]),
            (std::vector<std::string>{"Ceramic Tile White", "Marble", "Concrete", "Carpet Blue"}));
  request.flags[FindMaterial] = 1;
  for (const auto& [material, expected] : std::vector<std::pair<const char*, std::vector<int32_t>>>{
           {"Marble", {4, 9}}, {"Concrete", {9}}, {"Ceramic Tile White", {4, 9}}}) {
    Covering.selectedPanels.Clear();
    request.criteria[FindMaterial].chosen = material;
    EXPECT_EQ(Covering.FindMatchingPanels(request), 2) << material;
    EXPECT_EQ(Selected(), expected) << material;
  }
  Covering.selectedPanels.Clear();
  request.criteria[FindMaterial].chosen = "Carpet Blue";
  EXPECT_EQ(Covering.FindMatchingPanels(request), 1);

  FindPanelsRequest unreadable;
  unreadable.panelMode = 1;
  unreadable.elementHead = covering;
  unreadable.elementHead.index = 999;
  unreadable.elementHead.guid = API_Guid{};
  unreadable.LoadPanels(CoveringFloor, conditions);
  unreadable.CollectCriteria();
  EXPECT_EQ(unreadable.panels.GetCount(), 0);
  for (const FindCriterion& criterion : unreadable.criteria)
    EXPECT_EQ(criterion.entries.GetCount(), 0);
}

// The find dialog over a covering with two panels of another material.
class FindDialog : public FindPanels {
protected:
  void SetUp() override {
    FindPanels::SetUp();
    if (HasFatalFailure())
      return;
    FindPanelsRequest probe;
    Load(probe);
    GiveMaterial({probe.panels[5].panelNumber}, 2);
    FindPanelsRequest loaded;
    Load(loaded);  // the conditions of the covering as it is now
    Covering.panelConditions.Clear();
    for (int32_t i = 0; i < conditions.GetCount(); ++i)
      Covering.panelConditions.Insert(conditions[i], -1);
  }
  void TearDown() override {
    Covering.panelConditions.Clear();
    FindPanels::TearDown();
  }
};

TEST_F(FindDialog, OpensWithTheCriteriaOfferedAndEveryChoiceOff) {
  Script("dialog 32501 click 2\n");
  FindPanelsRequest request;
  EXPECT_EQ(FindPanelsDlg::Run(request, covering, 1), 0);
  const DGHost::DialogState shown = *DGHost::LastClosedDialog(32501);
  EXPECT_EQ(shown.title, "Find and select Panels");
  EXPECT_EQ(shown.width, 567);
  EXPECT_EQ(shown.height, 335);
  EXPECT_EQ(shown.Item(6).text, "Panel Material");
  EXPECT_EQ(shown.Item(11).text, "Panel Name");
  EXPECT_EQ(shown.Item(36).text, "By row/column (horizontal)");
  EXPECT_FALSE(shown.Item(9).visible);  // the module icon in panel mode
  EXPECT_TRUE(shown.Item(10).visible);
  EXPECT_EQ(shown.Item(8).popUp.entries.size(), 2u);
  EXPECT_EQ(shown.Item(8).popUp.entries[1], "Oak Parquet");
  for (int16_t view : {7, 12, 16, 20, 24})
    EXPECT_FALSE(shown.Item(view).visible) << view;
  for (int16_t off : {8, 13, 17, 21, 25, 32, 34, 38, 40})
    EXPECT_FALSE(shown.Item(off).enabled) << off;
  EXPECT_EQ(shown.Item(32).value, 1);
  EXPECT_EQ(shown.Item(38).value, 2);
  EXPECT_EQ(request.criteria[FindMaterial].entries.GetCount(), 0) << "emptied on closing";
}

TEST_F(FindDialog, ChoicesComeBackAsTheRequest) {
  struct Case {
    const char* steps;
    std::array<uint8_t, 8> flags;
    const char* material;
    int32_t diagonalRows, diagonalColumns, horizontalRows, horizontalColumns;
  };
  const Case cases[] = {
      {"click 6 select 8 2", {1, 0, 0, 0, 0, 0, 0, 0}, "Oak Parquet", 1, 1, 2, 2},
      // An area after a criterion clears the criterion.
      {"click 6 click 28", {0, 0, 0, 0, 0, 1, 0, 0}, "", 1, 1, 2, 2},
      // The diagonal spacings cannot both be 0, the horizontal ones not both 1.
      {"click 30 set 32 0 set 34 0", {0, 0, 0, 0, 0, 0, 1, 0}, "", 0, 1, 2, 2},
      {"click 36 set 38 1 set 40 1", {0, 0, 0, 0, 0, 0, 0, 1}, "", 1, 1, 1, 2},
      // A criterion after a pattern clears the pattern.
      {"click 30 click 11", {0, 1, 0, 0, 0, 0, 0, 0}, "", 1, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Script(std::string("dialog 32501 ") + c.steps + " click 1\n");
    FindPanelsRequest request;
    ASSERT_EQ(FindPanelsDlg::Run(request, covering, 1), 1);
    EXPECT_EQ(request.flags, c.flags);
    EXPECT_STREQ(request.GetCriterionText(FindMaterial).GetText(), c.material);
    EXPECT_EQ(request.diagonalRows, c.diagonalRows);
    EXPECT_EQ(request.diagonalColumns, c.diagonalColumns);
    EXPECT_EQ(request.horizontalRows, c.horizontalRows);
    EXPECT_EQ(request.horizontalColumns, c.horizontalColumns);
  }
}

// A covering that cannot be read leaves only the patterns to choose.
TEST_F(FindDialog, AnUnreadableCoveringLeavesOnlyThePatterns) {
  Script("dialog 32501 click 2\n");
  FindPanelsRequest request;
  API_Elem_Head gone = covering;
  gone.index = 999;
  gone.guid = API_Guid{};
  EXPECT_EQ(FindPanelsDlg::Run(request, gone, 1), 0);
  const DGHost::DialogState shown = *DGHost::LastClosedDialog(32501);
  for (int16_t check : {6, 11, 15, 19, 23})
    EXPECT_FALSE(shown.Item(check).enabled) << check;
  for (int16_t pattern : {28, 30, 36})
    EXPECT_TRUE(shown.Item(pattern).enabled) << pattern;
}

}  // namespace
