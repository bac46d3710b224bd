// The supporting-structure command on palette button 11, run as a user runs it: new floor and ceiling
// structure objects, the settings of selected ones, and the selections it refuses.
#include <cmath>
#include <string>
#include <vector>

#include "tests/panels/PaletteSession.h"

namespace {

// Drives palette button 11 with scripted answers, then reads the project back to see what the
// command did. The selection is set first because it decides the path: with nothing usable
// selected the command asks for kind, settings and points, with structures selected it goes
// straight to their settings, and a mixed selection only brings an alert. Placed objects are found
// again by their library part, and alerts are judged by how far their list has grown during the
// run.
class StructureCommands : public PaletteSession {
protected:
  // Walks the objects by their 1-based index and keeps those whose library index is the part's; an
  // object that cannot be read is skipped. The result is in index order, so placed[1] in the tests
  // below is the second run drawn.
  std::vector<API_Element> Structures(const char* part) const {
    const int32_t libInd = ZR_FindLibPart(part, ZR_LibPartTypeObject);
    std::vector<API_Element> out;
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    for (int32_t i = 1; i <= count; ++i) {
      API_Element element{};
      element.header.typeID = APIElem::Object;
      element.header.index = i;
      if (HostElementGet(&element) == NoError && element.object.libInd == libInd)
        out.push_back(element);
    }
    return out;
  }
  // Clears the selection before adding, so the order of the vector is the order of selecting. The
  // test with three structures needs this, as it expects the settings of the last one to be shown.
  static void SelectOnly(const std::vector<API_Element>& elements) {
    HostSelectionSet(nullptr, 0, false);
    for (const API_Element& element : elements)
      EXPECT_TRUE(ZR_SelectElement(element, true));
  }
  std::string LastAlert() const { return DGHost::Alerts().empty() ? "" : DGHost::Alerts().back().largeText; }

  static constexpr const char* kRefused =
      "Select one floor/ceiling object or multiple floor/ceiling structure objects to change the settings of the "
      "object(s). Make no selections to add a new structure object";
};

TEST_F(StructureCommands, ANewFloorStructureRunsFromTheFirstPointToTheSecond) {
  HostSelectionSet(nullptr, 0, false);
  const std::size_t alerts = DGHost::Alerts().size();
  // A pair of clicks places one structure, and the cancel ends the asking for further pairs. From
  // (0, 0) to (3, 4) the length is sqrt(9 + 16) = 5 and the angle atan2(4, 3), about 0.927.
  Play("palette 32400 click 11\ndialog 32526 click 1\ndialog 32515 set 12 1 click 1\nclick 0 0\nclick 3 4\ncancel\n");
  EXPECT_EQ(DGHost::Alerts().size(), alerts) << LastAlert();
  const std::vector<API_Element> placed = Structures("F_Structure");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].object.pos.x, 0.0);
  EXPECT_EQ(placed[0].object.pos.y, 0.0);
  EXPECT_NEAR(placed[0].object.angle, std::atan2(4.0, 3.0), 1e-12);
  EXPECT_NEAR(Value(placed[0], "A"), 5.0, 1e-12);
  EXPECT_EQ(placed[0].object.level, 0.0);
  EXPECT_NEAR(Value(placed[0], "ZZYZX"), Covering.floorStructure.height, 1e-12);
  EXPECT_EQ(Covering.coveringKind, -1);
  // The kind dialog as shown.
  const DGHost::DialogState kind = *DGHost::LastClosedDialog(32526);
  EXPECT_EQ(kind.title, "Select");
  EXPECT_EQ(kind.Item(5).text, "The element generated will be used for:");
  EXPECT_EQ(kind.Item(8).text, "Floor");
  EXPECT_EQ(kind.Item(7).text, "Ceiling");
  const DGHost::DialogState settings = *DGHost::LastClosedDialog(32515);
  EXPECT_EQ(settings.title, "Settings");
  EXPECT_EQ(settings.width, 505);
  EXPECT_EQ(settings.height, 475);
  const DGHost::DialogState main = *DGHost::LastClosedDialog(32516);
  EXPECT_EQ(main.Item(4).text, "Yes");
  EXPECT_EQ(main.Item(5).text, "No");
  EXPECT_EQ(DGHost::LastClosedDialog(32519)->Item(3).text, Covering.floorStructure.support.name.GetText());
}

// Clicking item 7, labelled Ceiling, before closing the kind dialog is what leads to C_Structure.
// Both runs are 2 long, but the second goes from (0, 1) to (0, 3), hence its angle of pi / 2.
TEST_F(StructureCommands, ANewCeilingStructureHangsUnderTheStoryAbove) {
  HostSelectionSet(nullptr, 0, false);
  // Two runs placed one after the other, then the input cancelled.
  Play("palette 32400 click 11\ndialog 32526 click 7 click 1\ndialog 32515 set 12 1 page 32517 set 11 0.6 click 1\n"
       "click 0 0\nclick 2 0\nclick 0 1\nclick 0 3\ncancel\n");
  const std::vector<API_Element> placed = Structures("C_Structure");
  ASSERT_EQ(placed.size(), 2u);
  for (const API_Element& structure : placed) {
    EXPECT_EQ(structure.object.level, 0.2);
    EXPECT_NEAR(Value(structure, "A"), 2.0, 1e-12);
    EXPECT_NEAR(Value(structure, "passo"), 0.6, 1e-12);
  }
  EXPECT_NEAR(placed[1].object.angle, M_PI / 2, 1e-12);
  // On the highest story a new ceiling structure shows 2.7 minus its height as its level, 2.7 in all.
  const DGHost::DialogState sizes = *DGHost::LastClosedDialog(32517);
  // Taken from the shared settings instead of a fixed number, so the level and the total of 2.7
  // can be checked whatever height is in force.
  const double height = Covering.ceilingStructure.height;
  EXPECT_NEAR(sizes.Item(5).real, 2.7 - height, 1e-12);
  EXPECT_EQ(sizes.Item(3).text, "2.700");
  EXPECT_NEAR(Covering.ceilingStructure.level, 2.7 - height, 1e-12);
}

TEST_F(StructureCommands, CancelledKindOrSettingsPlaceNothing) {
  // The three scripts stop one stage later each time: at the kind dialog, at the settings, and at
  // the first point after both dialogs were accepted.
  for (const char* answers : {"dialog 32526 click 2\n", "dialog 32526 click 1\ndialog 32515 click 2\n",
                              "dialog 32526 click 1\ndialog 32515 set 12 1 click 1\ncancel\n"}) {
    SCOPED_TRACE(answers);
    HostSelectionSet(nullptr, 0, false);
    const std::size_t alerts = DGHost::Alerts().size();
    Play(std::string("palette 32400 click 11\n") + answers);
    EXPECT_TRUE(Structures("F_Structure").empty());
    EXPECT_EQ(DGHost::Alerts().size(), alerts);
  }
}

TEST_F(StructureCommands, ThreeCeilingStructuresTakeOnlyTheChangedField) {
  HostSelectionSet(nullptr, 0, false);
  Play("palette 32400 click 11\ndialog 32526 click 7 click 1\ndialog 32515 set 12 1 click 1\n"
       "click 0 0\nclick 1 0\nclick 0 1\nclick 1 1\nclick 0 2\nclick 1 2\ncancel\n");
  const std::vector<API_Element> placed = Structures("C_Structure");
  ASSERT_EQ(placed.size(), 3u);
  // A changed object is placed anew: the structures are followed by their GUIDs.
  auto current = [&](std::size_t i) {
    // Reads the project again on every call, because an element fetched before a change no longer
    // describes the object that took its place.
    for (const API_Element& element : Structures("C_Structure"))
      if (element.header.guid == placed[i].header.guid)
        return element;
    // This records the failure without leaving the lambda, so a blank element is returned to let
    // the test run on.
    ADD_FAILURE() << "structure " << i << " is gone";
    return API_Element{};
  };
  // Each its own spacing.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SelectOnly({current(i)});
    Play("palette 32400 click 11\ndialog 32515 page 32517 set 11 " + std::to_string(0.5 + 0.1 * i) + " click 1\n");
  }
  // All three selected, the last one's settings shown; only the beam's second material changed.
  SelectOnly({current(0), current(1), current(2)});
  // Picks a material that differs from the present one (7 becomes 8, everything else 7), so that
  // the dialog really sees a changed field.
  const int32_t beamMaterial = static_cast<int32_t>(Param(current(2), "beam_mat")[1]) == 7 ? 8 : 7;
  Play("palette 32400 click 11\ndialog 32515 page 32520 set 8 " + std::to_string(beamMaterial) + " click 1\n");
  EXPECT_NEAR(DGHost::LastClosedDialog(32517)->Item(11).real, 0.7, 1e-12);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    const API_Element changed = current(i);
    EXPECT_EQ(Param(changed, "beam_mat")[1], beamMaterial);
    // The spacings must still be 0.5, 0.6 and 0.7. If the whole dialog were written to each
    // structure, all three would have the 0.7 of the last one.
    EXPECT_NEAR(Value(changed, "passo"), 0.5 + 0.1 * static_cast<double>(i), 1e-12);
    EXPECT_EQ(changed.object.level, 0.2);
  }
}

TEST_F(StructureCommands, MixedSelectionsAreRefused) {
  HostSelectionSet(nullptr, 0, false);
  Play("palette 32400 click 11\ndialog 32526 click 1\ndialog 32515 set 12 1 click 1\nclick 0 0\nclick 1 0\ncancel\n");
  const API_Element structure = Structures("F_Structure")[0];
  const API_Element first = CoveredFill();
  Selected(APIElem::Fill);
  Play("palette 32400 click 4\ndialog 32524 click 1\nclick 0 0\nclick 1 0\ndialog 32500 set 15 1 click 1\n");
  // Stops here if the second covering is missing, since the next line indexes it.
  ASSERT_EQ(Coverings().size(), 2u);
  const API_Element second = Coverings()[1];
  const std::vector<std::vector<API_Element>> refused = {{first, second}, {first, structure}};
  for (const auto& selection : refused) {
    SelectOnly(selection);
    const std::size_t alerts = DGHost::Alerts().size();
    Play("palette 32400 click 11\n");
    ASSERT_EQ(DGHost::Alerts().size(), alerts + 1);
    EXPECT_EQ(LastAlert(), kRefused);
  }
  // A wall alone counts as nothing usable: a new structure is offered.
  Selected(APIElem::Wall);
  Play("palette 32400 click 11\ndialog 32526 click 2\n");
  // Cancelling the kind dialog is enough: its journal line shows that the command got past the
  // check of the selection.
  EXPECT_TRUE(HostCore::JournalContains("dialog 32526 closed with 2"));
}

}  // namespace
