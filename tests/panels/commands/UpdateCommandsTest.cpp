// The commands that change a placed covering's outline, run from the palette with every answer
// scripted: update covering (button 12), change layout origin (8), cut covering (9) and change outer
// offset (7).
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "tests/panels/PaletteSession.h"

namespace {

using Box = std::array<double, 4>;  // xmin, ymin, xmax, ymax

// Runs the outline commands on coverings made from simple rectangles and compares the result
// contour by contour. The usual path is FillWithHoles for a fill, Cover to turn it into a
// covering, SetValue or AddStoredHole to alter what the covering stores, then SelectOnly, a
// scripted palette click and ContourBoxes on what Coverings returns. Creating a fill changes the
// selection, so the selection is set again before a command that needs more than the newest
// element. Some commands replace the covering by a new element and others change it in place, so
// elements are read again after each run and their GUIDs tell which of the two happened.
class UpdateCommands : public PaletteSession {
protected:
  // A fill of the rectangle with rectangular holes, selected alone.
  static API_Elem_Head FillWithHoles(const Box& outer, const std::vector<Box>& holes = {}, bool zone = false) {
    // Contour points are counted from 1, so both arrays begin with a filler entry. A lone
    // rectangle fills points 1 to 5 and gives ends {0, 5}; a first hole then ends at 10.
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<int32_t> ends{0};
    auto add = [&](const Box& b) {
      // The first corner is repeated at the end, because a contour has to be closed explicitly.
      for (const API_Coord& p : {API_Coord{b[0], b[1]}, API_Coord{b[2], b[1]}, API_Coord{b[2], b[3]},
                                 API_Coord{b[0], b[3]}, API_Coord{b[0], b[1]}})
        coords.push_back(p);
      // The end is the index of the closing point itself, not one past it.
      ends.push_back(static_cast<int32_t>(coords.size()) - 1);
    };
    add(outer);
    for (const Box& hole : holes)
      add(hole);
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    API_Element element{};
    element.header.typeID = zone ? APIElem::Zone : APIElem::Fill;
    element.header.layer = 1;
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    // The old selection is dropped here, so a covering that was selected before has to be selected
    // again together with the new fill.
    HostSelectionSet(nullptr, 0, false);
    EXPECT_TRUE(ZR_SelectElement(element, true));
    return element.header;
  }

  // Button 4 on the selected fill with the given cover options; the new covering, selected alone.
  API_Element Cover(const std::string& inset = "") {
    // The inset text is pasted in front of the closing click, so it must end in a space, as in
    // "set 12 0.05 ". The new covering is taken to be the last one in the list.
    Play("palette 32400 click 4\ndialog 32524 " + inset + "click 1\nclick 0 0\nclick 1 0\ndialog 32500 set 15 1 click 1\n");
    const std::vector<API_Element> placed = Coverings();
    EXPECT_FALSE(placed.empty());
    // An ASSERT cannot be used in a function that returns a value, so an empty list is caught by
    // hand before back() is called on it.
    if (placed.empty())
      return API_Element{};
    SelectOnly({placed.back().header});
    return placed.back();
  }

  // Every fill, zone and object taken out of the project.
  static void ClearProject() {
    for (int32_t type : {APIElem::Fill, APIElem::Zone, APIElem::Object}) {
      int32_t count = 0;
      HostElementGetCount(type, &count);
      // Counts down so that deleting an element does not shift the indices still to be visited.
      for (int32_t i = count; i >= 1; --i) {
        API_Element element{};
        element.header.typeID = type;
        element.header.index = i;
        if (HostElementGet(&element) == NoError)
          ZR_DeleteElement(element.header);
      }
    }
  }

  // An empty list is allowed and leaves nothing selected, which the tests of wrong selections use.
  static void SelectOnly(const std::vector<API_Elem_Head>& heads) {
    HostSelectionSet(nullptr, 0, false);
    for (const API_Elem_Head& head : heads) {
      API_Element element{};
      element.header = head;
      EXPECT_TRUE(ZR_SelectElement(element, true));
    }
  }

  // The covering's outline contours in the plan (the coverings stand unrotated and unmirrored), each as
  // its bounding box.
  std::vector<Box> ContourBoxes(const API_Element& covering) const {
    // The outline is a flat array of three values per point: x, y and a code. The coordinates are
    // relative to the object's position, which is added back below to get plan coordinates.
    const std::vector<double> nodes = Param(covering, "perimeter_node");
    const auto count = static_cast<std::size_t>(Value(covering, "enne"));
    std::vector<Box> out;
    // Starts inside out, so the first point of a contour sets all four sides.
    Box box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    // The stored point count is not relied on alone: the loop also ends where the array does.
    for (std::size_t i = 0; i < count && 3 * i + 2 < nodes.size(); ++i) {
      const double x = nodes[3 * i] + covering.object.pos.x, y = nodes[3 * i + 1] + covering.object.pos.y;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      // A code of -1 marks the closing point of a contour. The box already includes that point
      // when it is stored, and the next contour starts with a fresh one.
      if (nodes[3 * i + 2] == -1.0) {
        out.push_back(box);
        box = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
      }
    }
    return out;
  }

  static void ExpectBoxes(const std::vector<Box>& actual, const std::vector<Box>& expected) {
    // Guards the indexing below, but leaves only this helper; the calling test goes on. Contours
    // are compared by position, so the outer one comes first and the holes must follow in the
    // expected order.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c)
      for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(actual[c][k], expected[c][k], 1e-6) << "contour " << c << " coordinate " << k;
  }

  // Writes a parameter of the covering as the user's settings dialog would (its memo changed).
  static void SetValue(const API_Element& covering, const char* name, double value) {
    // Reads the memo, changes the one parameter in it and writes it back. The element passed in is
    // not refreshed, so callers fetch the covering again when they need its present state.
    API_Element read{};
    API_ElementMemo memo{};
    ASSERT_EQ(GetElementAndMemoByHead(&read, &memo, covering.header), NoError);
    ZR_ParamAccessor params(memo.params, true, true);
    ASSERT_GE(params.SetDouble(name, value), 0);
    ASSERT_EQ(UpdateElementMemo(covering.header, &memo), NoError);
    HostElementMemoFree(&memo);
  }

  // A rectangular hole appended to the covering's stored outline, as no fill can give it (one that
  // overlaps a hole already there).
  static void AddStoredHole(const API_Element& covering, const Box& b) {
    API_Element read{};
    API_ElementMemo memo{};
    ASSERT_EQ(GetElementAndMemoByHead(&read, &memo, covering.header), NoError);
    ZR_ParamAccessor params(memo.params, true, true);
    ZR_List<ZR_CoordLong> points;
    int32_t count = 0;
    // With 0 as the last argument the outline is read into the list, with 1 further down the list
    // is written back to the parameters.
    ASSERT_TRUE(TransferCoveringOutline(params, count, points, 0));
    const double x = covering.object.pos.x, y = covering.object.pos.y;
    // Plan coordinates are made relative to the object's position, the reverse of what
    // ContourBoxes does. The corners run the opposite way round from those of FillWithHoles, and
    // only the closing point has the code -1.
    for (const ZR_CoordLong& p : {ZR_CoordLong{b[0] - x, b[1] - y, 15}, ZR_CoordLong{b[0] - x, b[3] - y, 15},
                                  ZR_CoordLong{b[2] - x, b[3] - y, 15}, ZR_CoordLong{b[2] - x, b[1] - y, 15},
                                  ZR_CoordLong{b[0] - x, b[1] - y, -1}})
      points.Insert(p, -1);
    // The count has to include the five new points before the outline is written back.
    count = points.GetCount();
    ASSERT_TRUE(TransferCoveringOutline(params, count, points, 1));
    ASSERT_EQ(UpdateElementMemo(covering.header, &memo), NoError);
    HostElementMemoFree(&memo);
  }

  std::size_t AlertCount() const { return DGHost::Alerts().size(); }
  static std::string LastAlert() { return DGHost::Alerts().empty() ? "" : DGHost::Alerts().back().largeText; }
};

TEST_F(UpdateCommands, UpdateTakesTheSelectedFillAsNewOutlineAndLink) {
  FillWithHoles({0, 0, 5, 3});
  const API_Element old = Cover();
  SetValue(old, "angolo", 0.3);  // a grid turned by the user in the object's settings
  // Fetched again after SetValue, so that the header used for the selection and the later GUID
  // comparisons is the current one.
  const API_Element turned = Coverings()[0];
  const API_Elem_Head other = FillWithHoles({1, 1, 4, 2.5});
  SelectOnly({turned.header, other});
  const std::size_t alerts = AlertCount();
  // The journal keeps growing, so undo steps are counted before and after the command; the
  // difference must be one, although a covering is both created and removed.
  const std::size_t steps = JournalWith("undo open").size();
  Play("palette 32400 click 12\n");
  EXPECT_EQ(AlertCount(), alerts) << LastAlert();
  const std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  const API_Element& rebuilt = now[0];
  // A changed outline gives a new element, not an edited one.
  EXPECT_NE(rebuilt.header.guid, turned.header.guid);
  EXPECT_EQ(rebuilt.object.angle, 0.0);
  EXPECT_FALSE(rebuilt.object.reflected);
  ExpectBoxes(ContourBoxes(rebuilt), {{1, 1, 4, 2.5}});
  // Placed at the outline's first point, which the object stores as (0, 0).
  const std::vector<double> nodes = Param(rebuilt, "perimeter_node");
  EXPECT_EQ(nodes[0], 0.0);
  EXPECT_EQ(nodes[1], 0.0);
  EXPECT_EQ(Value(rebuilt, "show_arrow"), 0.0);
  EXPECT_NEAR(Value(rebuilt, "angolo"), 0.3, 1e-12);  // the old grid direction, not the last one used
  API_Guid link{};
  ASSERT_TRUE(GetElementGuidTag(rebuilt.header, link));
  // The link must now name the newly selected fill, since a later update without a selected fill
  // follows it.
  EXPECT_EQ(link, other.guid);
  EXPECT_EQ(JournalWith("undo open").size(), steps + 1);
  // One undo brings the old covering back and takes the new one away.
  Play("undo\n");
  const std::vector<API_Element> back = Coverings();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].header.guid, turned.header.guid);
  ExpectBoxes(ContourBoxes(back[0]), {{0, 0, 5, 3}});
}

TEST_F(UpdateCommands, UpdateFollowsTheLinkedFillOrSaysWhyNot) {
  // The width of 5.3 is chosen to leave cut panels at the edge, which the rest of the test needs.
  const API_Elem_Head fill = FillWithHoles({0, 0, 5.3, 3});
  const API_Element placed = Cover();
  auto cutPanels = [&](const API_Element& covering) {
    int n = 0;
    // A panel counts as cut when its code is exactly 2; each true comparison adds 1.
    for (double code : Param(covering, "condizione"))
      n += code == 2.0;
    return n;
  };
  // Without any cut panel at the start, finding none after the update would prove nothing.
  ASSERT_GT(cutPanels(placed), 0);
  // The linked fill deleted: no message, the covering keeps its outline and is classified again.
  ASSERT_EQ(ZR_DeleteElement(fill), NoError);
  // The whole fill is only 5.3 x 3 = 15.9 in area, so no cut panel can reach a minimum of 100.
  SetValue(placed, "area_minima", 100.0);  // every cut panel now too small to count
  SelectOnly({Coverings()[0].header});
  std::size_t alerts = AlertCount();
  Play("palette 32400 click 12\n");
  EXPECT_EQ(AlertCount(), alerts) << LastAlert();
  std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].header.guid, placed.header.guid);
  ExpectBoxes(ContourBoxes(now[0]), {{0, 0, 5.3, 3}});
  // Falls to zero only if the panels were classified again with the new minimum, even though the
  // outline stayed the same.
  EXPECT_EQ(cutPanels(now[0]), 0);

  // No link at all and no fill selected: status 6, the covering as it was.
  ASSERT_EQ(HostElementUserDataClear(&now[0].header), NoError);
  // The link is kept in the element's user data, so clearing that leaves the command no outline to
  // follow. This ends in a message, unlike a link whose fill has been deleted.
  SelectOnly({now[0].header});
  alerts = AlertCount();
  Play("palette 32400 click 12\n");
  ASSERT_EQ(AlertCount(), alerts + 1);
  EXPECT_EQ(LastAlert(), "Object cannot be modified");
  ASSERT_EQ(Coverings().size(), 1u);
  EXPECT_EQ(Coverings()[0].header.guid, placed.header.guid);

  // Wrong selections: status 13 and nothing changes.
  const API_Elem_Head fillA = FillWithHoles({0, 0, 1, 1});
  const API_Elem_Head fillB = FillWithHoles({2, 0, 3, 1});
  // Nothing, a fill without a covering, two fills, and a covering with one fill too many. The
  // sizes 0 to 3 all differ, so the size is enough to name the case in the trace.
  const std::vector<std::vector<API_Elem_Head>> wrong = {{}, {fillA}, {fillA, fillB}, {now[0].header, fillA, fillB}};
  for (const auto& selection : wrong) {
    SCOPED_TRACE(selection.size());
    SelectOnly(selection);
    alerts = AlertCount();
    Play("palette 32400 click 12\n");
    ASSERT_EQ(AlertCount(), alerts + 1);
    EXPECT_EQ(LastAlert(), "Select only one Brevanto object or one Brevanto object and one fill/zone to execute this command");
    EXPECT_EQ(Coverings().size(), 1u);
  }
}

TEST_F(UpdateCommands, UpdateKeepsTheOldHolesTheUserWants) {
  struct Case {
    const char* name;
    std::vector<Box> holes;  // of the covered fill
    std::vector<Box> stored;  // added to the covering's outline afterwards
    const char* answer;
    std::vector<Box> expected;  // the rebuilt covering's contours
  };
  // The new outline covers x from 2 to 5. The hole from 0.5 to 1 lies outside it and is lost even
  // with Yes, and the one from 1.5 to 2.5 is lost because it crosses x = 2. In the third case the
  // stored hole shares x 3.2 to 3.5 and y 1.2 to 1.5 with the first hole, so the earlier one in
  // the outline stays.
  const Case cases[] = {
      {"Yes keeps the hole inside the new outline", {{0.5, 1, 1, 1.5}, {3, 1, 3.5, 1.5}}, {}, "alert Yes\n",
       {{2, 0, 5, 3}, {3, 1, 3.5, 1.5}}},
      {"No keeps none", {{0.5, 1, 1, 1.5}, {3, 1, 3.5, 1.5}}, {}, "alert No\n", {{2, 0, 5, 3}}},
      {"a hole overlapping one kept before is dropped", {{3, 1, 3.5, 1.5}}, {{3.2, 1.2, 4, 2}}, "alert Yes\n",
       {{2, 0, 5, 3}, {3, 1, 3.5, 1.5}}},
      {"a hole crossing the new outline is dropped", {{1.5, 1, 2.5, 1.5}, {3, 1, 3.5, 1.5}}, {}, "alert Yes\n",
       {{2, 0, 5, 3}, {3, 1, 3.5, 1.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty project, since the code below takes the covering as
    // Coverings()[0] and expects exactly one.
    ClearProject();
    FillWithHoles({0, 0, 5, 3}, c.holes);
    Cover();
    for (const Box& hole : c.stored)
      AddStoredHole(Coverings()[0], hole);
    // Read after the stored holes were added, so the selection and the GUID comparison use the
    // covering in its final state.
    const API_Element old = Coverings()[0];
    const API_Elem_Head other = FillWithHoles({2, 0, 5, 3});
    SelectOnly({old.header, other});
    const std::size_t alerts = AlertCount();
    Play(std::string("palette 32400 click 12\n") + c.answer);
    // The question about the holes is itself the one alert; a second one would mean that the
    // update had failed.
    ASSERT_EQ(AlertCount(), alerts + 1);
    EXPECT_EQ(LastAlert(), "Do you want to keep the holes?");
    const std::vector<API_Element> now = Coverings();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0].header.guid, old.header.guid);
    ExpectBoxes(ContourBoxes(now[0]), c.expected);
  }
}

TEST_F(UpdateCommands, UpdateCarriesThePanelTypesToTheirCells) {
  FillWithHoles({0, 0, 5, 3});
  const API_Element placed = Cover();
  // Centres are stored as x, y pairs and panels are numbered from 1, so panel 40 is at 2 * 39 = 78
  // and 79. They can be clicked as they are, because this outline starts at (0, 0) and object and
  // plan coordinates agree.
  const std::vector<double> centres = Param(placed, "posizione");
  // Panel 40 gets its own material (the modify command), then the outline grows by a row of panels.
  Play("palette 32400 click 10\nclick " + std::to_string(centres[78]) + " " + std::to_string(centres[79]) +
       "\npalette 32401 click 2\ndialog 32500 page 32504 click 26 page 32504 set 28 5 click 1\n");
  // Makes sure the modify command really stored one panel type before the update is tried.
  ASSERT_EQ(Value(Coverings()[0], "n_different"), 1.0);
  const API_Element typed = Coverings()[0];
  const std::vector<double> grid = Param(typed, "dim_matrice");
  const API_Coord cell{centres[78], centres[79]};
  // Extends the area downwards by 1, so the new outline starts at (0, -1) and the object's
  // position has to be added to the centres afterwards.
  const API_Elem_Head larger = FillWithHoles({0, -1, 5, 3});
  SelectOnly({typed.header, larger});
  Play("palette 32400 click 12\n");
  const std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  ASSERT_EQ(Value(now[0], "n_different"), 1.0);
  // The type's number now names the panel whose centre is the same point of the plan.
  const auto number = static_cast<std::size_t>(Param(now[0], "differents")[0]);
  const std::vector<double> after = Param(now[0], "posizione");
  // The panel number comes from the covering itself, so it is checked against the array before it
  // is used as an index.
  ASSERT_GE(after.size(), 2 * number);
  EXPECT_NEAR(after[2 * (number - 1)] + now[0].object.pos.x, cell.x, 1e-6);
  EXPECT_NEAR(after[2 * (number - 1) + 1] + now[0].object.pos.y, cell.y, 1e-6);
  // The grid must have changed. With the same grid the old number would still fit, and the test
  // would not show that the type was moved to its cell.
  EXPECT_NE(Param(now[0], "dim_matrice"), grid);
}

TEST_F(UpdateCommands, LayoutOriginTakesTheGivenPointAndAngle) {
  FillWithHoles({0, 0, 5, 3});
  const API_Element old = Cover();
  const std::size_t alerts = AlertCount();
  // Marks where this command's journal lines begin, so that those from placing the covering are
  // not searched.
  const std::size_t journal = HostCore::JournalLines().size();
  // The covering is still selected from Cover. The first click is the origin, and the direction
  // from it to (1, 2) is straight up, which gives the angle pi / 2.
  Play("palette 32400 click 8\nclick 1 1\nclick 1 2\n");
  EXPECT_EQ(AlertCount(), alerts) << LastAlert();
  const std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0].header.guid, old.header.guid);
  EXPECT_NEAR(Value(now[0], "angolo"), std::numbers::pi / 2, 1e-9);
  // The origin is stored relative to the object, so the position is added before it is compared
  // with the clicked point.
  const std::vector<double> origin = Param(now[0], "origine");
  EXPECT_NEAR(origin[0] + now[0].object.pos.x, 1.0, 1e-9);
  EXPECT_NEAR(origin[1] + now[0].object.pos.y, 1.0, 1e-9);
  EXPECT_EQ(Value(now[0], "show_arrow"), 0.0);
  ExpectBoxes(ContourBoxes(now[0]), {{0, 0, 5, 3}});
  // The old covering was redrawn with its arrow before the first point was asked.
  const std::vector<std::string>& lines = HostCore::JournalLines();
  // Zero stands for not found, and only the first match of each is kept. The closing checks
  // therefore fail when either line is missing as well as when their order is wrong.
  std::size_t rebuild = 0, firstPoint = 0;
  for (std::size_t i = journal; i < lines.size(); ++i) {
    if (rebuild == 0 && lines[i] == "rebuild 0")
      rebuild = i;
    if (firstPoint == 0 && lines[i].find(" -> 1 1 ") != std::string::npos)
      firstPoint = i;
  }
  EXPECT_GT(rebuild, 0u);
  EXPECT_LT(rebuild, firstPoint);
}

TEST_F(UpdateCommands, LayoutOriginCancelledOrRefusedLeavesTheCovering) {
  struct Case {
    const char* name;
    const char* answers;
    std::vector<std::string> messages;
  };
  // Cancelling at either point is silent, while a point that cannot be taken brings two messages,
  // first the cause and then the refusal.
  const Case cases[] = {
      {"cancel at the first point", "cancel\n", {}},
      {"cancel at the second point", "click 1 1\ncancel\n", {}},
      {"a point the host cannot take", "badpoint\n",
       {"An error occurred during insertion of a point", "Object cannot be modified"}},
  };
  FillWithHoles({0, 0, 5, 3});
  const API_Element old = Cover();
  const double gridAngle = Value(old, "angolo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectOnly({Coverings()[0].header});
    const std::size_t alerts = AlertCount();
    Play(std::string("palette 32400 click 8\n") + c.answers);
    // Has to stop the test on a mismatch, because the loop below indexes the new alerts by
    // position.
    ASSERT_EQ(AlertCount(), alerts + c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i)
      EXPECT_EQ(DGHost::Alerts()[alerts + i].largeText, c.messages[i]);
    const std::vector<API_Element> now = Coverings();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].header.guid, old.header.guid);
    // The arrow is shown while the points are being asked for, so each way out of the command has
    // to switch it off again.
    EXPECT_EQ(Value(now[0], "show_arrow"), 0.0);
    EXPECT_EQ(Value(now[0], "angolo"), gridAngle);
  }
  // Two coverings selected: status 5.
  SelectOnly({Coverings()[0].header});
  // A second covering on the same rectangle. Cover selects only that one, so both are collected
  // and selected afterwards.
  FillWithHoles({0, 0, 5, 3});
  Cover();
  std::vector<API_Elem_Head> both;
  for (const API_Element& covering : Coverings())
    both.push_back(covering.header);
  SelectOnly(both);
  const std::size_t alerts = AlertCount();
  // The script has no clicks: the selection is refused before any point is asked for.
  Play("palette 32400 click 8\n");
  ASSERT_EQ(AlertCount(), alerts + 1);
  EXPECT_EQ(LastAlert(), "Select only one Brevanto object to execute this command");
}

TEST_F(UpdateCommands, CutMakesTheFillTheLastHole) {
  struct Case {
    const char* name;
    const char* inset;  // the cover options
    Box cut;
    Box hole;  // expected, or all zero for a refused cut
  };
  // With holes included, the inset of 0.05 widens the hole on each side: 1 - 0.05 = 0.95 and 2 +
  // 0.05 = 2.05. Without them the cut keeps its size. The fourth cut reaches x = 6, past the edge
  // at 5, and the fifth overlaps the existing hole between x 3 and 3.5; both are refused.
  const Case cases[] = {
      {"inside, no inset", "", {1, 1, 2, 2}, {1, 1, 2, 2}},
      {"inset 0.05 with holes included", "set 12 0.05 click 13 ", {1, 1, 2, 2}, {0.95, 0.95, 2.05, 2.05}},
      {"inset 0.05 without holes", "set 12 0.05 ", {1, 1, 2, 2}, {1, 1, 2, 2}},
      {"crossing the boundary", "", {4, 1, 6, 2}, {}},
      {"overlapping a hole", "", {2.5, 1.2, 3.5, 1.8}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearProject();
    FillWithHoles({0, 0, 5, 3}, {{3, 1, 4, 2}});
    const API_Element covering = Cover(c.inset);
    // Read from the placed covering instead of the fill, so an inset of the outer edge is already
    // part of the expected contours.
    const std::vector<Box> before = ContourBoxes(covering);
    const API_Elem_Head cut = FillWithHoles(c.cut);
    SelectOnly({covering.header, cut});
    const std::size_t alerts = AlertCount();
    Play("palette 32400 click 9\n");
    const std::vector<API_Element> now = Coverings();
    ASSERT_EQ(now.size(), 1u);
    // A cut changes the covering in place, unlike an update with a new outline.
    EXPECT_EQ(now[0].header.guid, covering.header.guid);
    API_Element stays{};
    EXPECT_EQ(ZR_GetElementByGuid(&stays, cut.guid, APIElem::Fill), NoError);  // the fill stays
    std::vector<Box> expected = before;
    // A real hole has its xmax beyond its xmin; the all-zero box of a refused cut does not.
    if (c.hole[2] > c.hole[0]) {
      EXPECT_EQ(AlertCount(), alerts) << LastAlert();
      // Added at the end because the cut must follow the holes that were there before.
      expected.push_back(c.hole);
    } else {
      ASSERT_EQ(AlertCount(), alerts + 1);
      EXPECT_EQ(LastAlert(), "Object cannot be modified");
      EXPECT_EQ(now[0].header.index, covering.header.index);  // not written at all
    }
    ExpectBoxes(ContourBoxes(now[0]), expected);
  }
}

TEST_F(UpdateCommands, CutNeedsOneCoveringAndOneFill) {
  FillWithHoles({0, 0, 5, 3});
  const API_Element covering = Cover();
  // A zone is accepted as the new outline by the update command but not as a cut, so it has a case
  // of its own. All these shapes lie inside the covering, which leaves the selection as the only
  // reason to refuse.
  const API_Elem_Head zone = FillWithHoles({1, 1, 2, 2}, {}, true);
  const API_Elem_Head fillA = FillWithHoles({1, 1, 2, 2});
  const API_Elem_Head fillB = FillWithHoles({3, 1, 4, 2});
  const std::vector<std::vector<API_Elem_Head>> wrong = {
      {covering.header}, {covering.header, zone}, {fillA, fillB}, {covering.header, fillA, fillB}};
  for (const auto& selection : wrong) {
    SCOPED_TRACE(selection.size());
    SelectOnly(selection);
    const std::size_t alerts = AlertCount();
    Play("palette 32400 click 9\n");
    ASSERT_EQ(AlertCount(), alerts + 1);
    EXPECT_EQ(LastAlert(), "Select only one Brevanto object and one fill to execute this command");
    ExpectBoxes(ContourBoxes(Coverings()[0]), {{0, 0, 5, 3}});
  }
}

TEST_F(UpdateCommands, OuterOffsetRebuildsOnlyWhenTheOutlineChanges) {
  FillWithHoles({0, 0, 5, 3}, {{3, 1, 4, 2}});
  // Not const: each case below starts from the covering the previous one left, so their order
  // matters.
  API_Element covering = Cover();
  struct Case {
    const char* name;
    const char* answers;
    bool sameElement;
    bool undoStep;
    std::vector<Box> expected;
  };
  // The first inset pulls the outer edge in by 0.1 on each side, 5 x 3 becoming 0.1 to 4.9 and 0.1
  // to 2.9, and leaves the hole alone. Including holes keeps that 0.1 and widens the hole from
  // 3..4 to 2.9..4.1. An inset of 0 brings both back to their first size. Changing only the
  // minimum area costs an undo step but keeps the element.
  const Case cases[] = {
      {"cancel", "dialog 32527 set 7 0.3 click 2\n", true, false, {{0, 0, 5, 3}, {3, 1, 4, 2}}},
      {"nothing changed", "dialog 32527 click 1\n", true, false, {{0, 0, 5, 3}, {3, 1, 4, 2}}},
      {"only the minimum area", "dialog 32527 set 11 100 click 1\n", true, true, {{0, 0, 5, 3}, {3, 1, 4, 2}}},
      {"an inset of 0.1", "dialog 32527 set 7 0.1 click 1\n", false, true, {{0.1, 0.1, 4.9, 2.9}, {3, 1, 4, 2}}},
      {"holes included", "dialog 32527 click 8 click 1\n", false, true, {{0.1, 0.1, 4.9, 2.9}, {2.9, 0.9, 4.1, 2.1}}},
      {"back to no inset", "dialog 32527 set 7 0 click 1\n", false, true, {{0, 0, 5, 3}, {3, 1, 4, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectOnly({covering.header});
    const std::size_t alerts = AlertCount();
    const std::size_t steps = JournalWith("undo open").size();
    Play(std::string("palette 32400 click 7\n") + c.answers);
    EXPECT_EQ(AlertCount(), alerts) << LastAlert();
    const std::vector<API_Element> now = Coverings();
    ASSERT_EQ(now.size(), 1u);
    // Compares two truth values, so a needless rebuild fails just as a missing one does.
    EXPECT_EQ(now[0].header.guid == covering.header.guid, c.sameElement);
    EXPECT_EQ(JournalWith("undo open").size(), steps + (c.undoStep ? 1 : 0));
    ExpectBoxes(ContourBoxes(now[0]), c.expected);
    // Hands the possibly new element to the next case; the old header would no longer be found
    // after a rebuild.
    covering = now[0];
  }
  // The minimum area set in the third case must survive the rebuilds of the later ones.
  EXPECT_EQ(Value(covering, "area_minima"), 100.0);
  EXPECT_EQ(Value(covering, "peri_offset"), 0.0);
}

TEST_F(UpdateCommands, AnOffsetThatSplitsTheOutlineIsRefused) {
  // Two rooms joined by a corridor 0.2 wide: an inset of 0.15 cuts the corridor.
  std::vector<API_Coord> coords{{0, 0}, {0, 0}, {2, 0}, {2, 0.9}, {3, 0.9}, {3, 0}, {5, 0},
                                {5, 2}, {3, 2}, {3, 1.1}, {2, 1.1}, {2, 2}, {0, 2}, {0, 0}};
  // Point 0 is the filler entry, and point 13 repeats point 1 to close the contour. The corridor
  // runs from y 0.9 to 1.1, so an inset of 0.15 from both sides would need 0.3 where there is only
  // 0.2.
  std::vector<int32_t> ends{0, 13};
  API_ElementMemo memo{};
  memo.coords = HandleOf(coords);
  memo.pends = HandleOf(ends);
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  fill.header.layer = 1;
  ASSERT_EQ(HostElementCreate(&fill, &memo), NoError);
  HostElementMemoFree(&memo);
  SelectOnly({fill.header});
  const API_Element covering = Cover();
  const std::vector<Box> before = ContourBoxes(covering);
  const std::size_t alerts = AlertCount();
  Play("palette 32400 click 7\ndialog 32527 set 7 0.15 click 1\n");
  ASSERT_EQ(AlertCount(), alerts + 1);
  EXPECT_EQ(LastAlert(), "Offset cannot be applied");
  const std::vector<API_Element> now = Coverings();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].header.guid, covering.header.guid);
  // The refused offset must leave the stored outline as it was, not merely keep the element.
  ExpectBoxes(ContourBoxes(now[0]), before);
}

TEST_F(UpdateCommands, StoredValuesOutsideTheirRangesStopTheCommandAndNameTheValue) {
  struct Case {
    const char* name;
    const char* param;
    int32_t row, column;  // -1: a single value
    double value;
    const char* command;  // the palette button
    bool withFill;        // the cut needs a fill selected beside the covering
    const char* message;
    const char* named;  // the second text starts so
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case spoils one stored value and starts a command that reads it. Row and column count
  // from 0, so perimeter_node [2][0] is the x of the third point. The material 40000 is past
  // 32767, the largest signed 16-bit number, and 5 panel types are claimed where the allowed range
  // ends at 1.
  const Case cases[] = {
      {"a negative gap, update", "gap", -1, -1, -0.3, "palette 32400 click 12\n", false, "Object cannot be modified",
       "gap -0.3 (allowed 0 .. 100000)"},
      {"a panel size of zero, update", "def_x_size", -1, -1, 0.0, "palette 32400 click 12\n", false,
       "Object cannot be modified", "def_x_size 0 "},
      {"an angle that is no number, layout origin", "angolo", -1, -1, nan,
       "palette 32400 click 8\n", false, "Object cannot be modified", "angolo nan"},
      {"a negative inset, outer offset", "peri_offset", -1, -1, -1.0, "palette 32400 click 7\n",
       false, "Offset cannot be applied", "peri_offset -1 "},
      {"a minimum area of zero, outer offset", "area_minima", -1, -1, 0.0,
       "palette 32400 click 7\n", false, "Offset cannot be applied", "area_minima 0 "},
      {"include holes 2, cut", "busi_si", -1, -1, 2.0, "palette 32400 click 9\n", true, "Object cannot be modified",
       "busi_si 2 "},
      {"more panel types than stored, modify", "n_different", -1, -1, 5.0, "palette 32400 click 10\n", false,
       "Object cannot be modified", "n_different 5 (allowed 0 .. 1)"},
      {"a material beyond 16 bits, default configuration", "def_mat", 0, 1, 40000.0,
       "palette 32400 click 6\n", false, "Object cannot be modified",
       "def_mat [0][1] 40000 "},
      {"an infinite outline point, update", "perimeter_node", 2, 0, HUGE_VAL, "palette 32400 click 12\n", false,
       "Object cannot be modified", "perimeter_node [2][0] inf "},
      {"a negative panel count, update", "pannelli", -1, -1, -4.0, "palette 32400 click 12\n", false,
       "Object cannot be modified", "pannelli -4 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearProject();
    FillWithHoles({0, 0, 5.3, 3.7});
    const API_Element placed = Cover();
    {
      API_Element read{};
      API_ElementMemo memo{};
      ASSERT_EQ(GetElementAndMemoByHead(&read, &memo, placed.header), NoError);
      ZR_ParamAccessor params(memo.params, true, true);
      // A negative row means the parameter is a single value; otherwise one cell of an array is
      // written. Both return a negative number on failure, which would leave the covering without
      // its bad value and the case without meaning.
      ASSERT_GE(c.row < 0 ? params.SetDouble(c.param, c.value) : params.SetArrayDouble(c.param, c.row, c.column, c.value),
                0);
      ASSERT_EQ(UpdateElementMemo(placed.header, &memo), NoError);
      HostElementMemoFree(&memo);
    }
    const API_Element covering = Coverings()[0];
    // Panels and outline are recorded after the bad value was written, so the comparison at the
    // end is with the state the command found.
    const std::vector<double> panels = Param(covering, "posizione");
    const std::vector<double> outline = Param(covering, "perimeter_node");
    // Created only for the cut, and before the selection is set, because making a fill changes
    // what is selected.
    const API_Elem_Head cut = c.withFill ? FillWithHoles({1, 1, 2, 2}) : API_Elem_Head{};
    SelectOnly(c.withFill ? std::vector<API_Elem_Head>{covering.header, cut} : std::vector<API_Elem_Head>{covering.header});
    const std::size_t alerts = AlertCount();
    const std::size_t steps = JournalWith("undo open").size();
    Play(c.command);
    ASSERT_EQ(AlertCount(), alerts + 1);
    EXPECT_EQ(DGHost::Alerts().back().largeText, c.message);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // text begins with the expected value name.
    EXPECT_EQ(DGHost::Alerts().back().smallText.rfind(c.named, 0), 0u) << DGHost::Alerts().back().smallText;
    // Nothing was rebuilt, nothing was opened for undo.
    EXPECT_EQ(JournalWith("undo open").size(), steps);
    const std::vector<API_Element> now = Coverings();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].header.guid, covering.header.guid);
    EXPECT_EQ(Param(now[0], "posizione"), panels);
    const std::vector<double> after = Param(now[0], "perimeter_node");
    ASSERT_EQ(after.size(), outline.size());
    // Compared one by one because NaN is not equal to itself: a NaN that was left untouched would
    // make a plain comparison of the arrays fail. Infinity needs no such care.
    for (std::size_t i = 0; i < after.size(); ++i)
      EXPECT_TRUE(after[i] == outline[i] || (std::isnan(after[i]) && std::isnan(outline[i]))) << i;
  }
}

}  // namespace
