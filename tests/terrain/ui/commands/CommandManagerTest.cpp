// The command manager's shared operations and project events, and the settings dialog frame with its
// point code fields.
#include "tests/terrain/ui/TerrainShellSession.h"

#include <fstream>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/files/ZR_Location.h"
#include "host/core/plan/Views.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/ui/dialogs/ToolDialog.h"

namespace {

// Drives the command manager, the project events, the element tags and a small settings dialog
// against the in-process host, and reads the outcome from the journal, the alerts,
// TerrainLastStatus and the elements. The fixture creates tagged elements and selects them, since
// the commands work on the host's selection and take no arguments for it. Journal and alerts grow
// throughout a test, so checks often compare a count taken before a step with one taken after it.
// Dialog tests queue a script first, because running the dialog returns only once a scripted click
// has closed it.
class TerrainCommands : public TerrainShellSession {
protected:
  // For a hotspot x is its position; otherwise it starts a line one unit long, so x = 40 gives
  // (40,0) to (41,0). Creation comes before the tag, which is written against the created
  // element's header. The checks are EXPECT because gtest's ASSERT cannot be used in a function
  // that returns a value.
  static API_Element Tagged(int32_t type, int32_t kind, double x) {
    API_Element element{};
    element.header.typeID = type;
    element.header.layer = 1;
    if (type == APIElem::Hotspot)
      element.hotspot.pos = {x, 0};
    else
      element.line = {0, 0, {x, 0}, {x + 1, 0}};
    EXPECT_EQ(HostElementCreate(&element, nullptr), NoError);
    ElementTag tag;
    EXPECT_TRUE(tag.Write(kind, element.header));
    return element;
  }
  // A failed ASSERT leaves just this helper, not the calling test. The handle is made here and
  // released here once the host has taken the selection.
  static void Select(const ZR_List<API_Element>& elements) {
    GSHandle neigs = nullptr;
    ASSERT_TRUE(ZR_ElementsToNeigs(elements, &neigs));
    ASSERT_EQ(HostSelectionSet(neigs, elements.GetCount(), true), NoError);
    BMKillHandle(&neigs);
  }
  // A running total since the session began, so callers compare it with an earlier value.
  static std::size_t UndoSteps() { return JournalWith("undo open").size(); }
};

TEST_F(TerrainCommands, SuccessiveCollectionsOfSelectedTaggedElementsAccumulate) {
  ZR_List<API_Element> selection;
  selection.Insert(Tagged(APIElem::Line, 2, 0), -1);
  selection.Insert(Tagged(APIElem::Hotspot, 1, 5), -1);
  selection.Insert(Tagged(APIElem::Hotspot, 4, 9), -1);  // a hotspot of another kind
  Select(selection);
  CommandManager& manager = TheCommandManager();
  ZR_List<API_Element> out;
  // Both calls fill the same list, and the second must keep what the first found. The hotspot
  // therefore comes first in the result although the line was selected first: the order follows
  // the calls. The kind 4 hotspot matches neither query.
  ASSERT_TRUE(manager.CollectSelectedTagged(1, APIElem::Hotspot, false, true, out, true));
  ASSERT_TRUE(manager.CollectSelectedTagged(2, APIElem::Line, false, true, out, true));
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(out[0].header.typeID, APIElem::Hotspot);
  EXPECT_EQ(out[0].hotspot.pos.x, 5.0);
  EXPECT_EQ(out[1].header.typeID, APIElem::Line);

  ZR_List<ElemData> data;
  ASSERT_TRUE(manager.CollectSelectedTaggedElemData(2, APIElem::Line, false, true, data, true));
  ASSERT_EQ(data.GetCount(), 1);
  EXPECT_EQ(data[0].kind, 2);
}

TEST_F(TerrainCommands, SavesRefreshTheContourPartsOnlyBetweenAnOlderFormSaveAndTheNextPreSave) {
  // Traced from start: 16 adds nothing, 512 adds one step, two further 16s add one each, and after
  // 8 another 16 adds nothing, which makes start + 3. A save does not end the pending state, as
  // the second 16 shows; the 8 does.
  const std::size_t start = UndoSteps();
  TerrainHandleProjectEvent(16);
  EXPECT_EQ(UndoSteps(), start);
  TerrainHandleProjectEvent(512);
  EXPECT_TRUE(TerrainPendingSave);
  const std::size_t afterDowngrade = UndoSteps();
  EXPECT_EQ(afterDowngrade, start + 1);
  TerrainHandleProjectEvent(16);
  TerrainHandleProjectEvent(16);
  EXPECT_EQ(UndoSteps(), afterDowngrade + 2);
  TerrainHandleProjectEvent(8);
  TerrainHandleProjectEvent(16);
  EXPECT_EQ(UndoSteps(), afterDowngrade + 2);
  EXPECT_EQ(LastWith("undo open"), "undo open \"External command\"");
  // Bits the add-on does not react to change nothing.
  for (int32_t bit : {64, 128, 1024, 0x40000})
    EXPECT_EQ(TerrainHandleProjectEvent(bit), NoError);
  EXPECT_EQ(UndoSteps(), afterDowngrade + 2);
}

TEST_F(TerrainCommands, ShowHideLayersTogglesTheOperatorsLayerAndTwiceRestoresIt) {
  TheAddonLayers.CreateAll();
  LayerState visible;
  // Starting from a known visible state makes the first toggle a hiding one.
  visible.hidden = false;
  ASSERT_EQ(TheAddonLayers.SetState(3, visible), NoError);
  LayerState state;
  TheCommandManager().ShowHideLayers();
  TheAddonLayers.GetState(3, state);
  // Comparing with the starting flags plus two bits also checks that the toggle leaves the layer's
  // other flags alone.
  EXPECT_EQ(state.Flags(), visible.Flags() | 1 | 4);  // hidden, with flag 4
  TheCommandManager().ShowHideLayers();
  TheAddonLayers.GetState(3, state);
  EXPECT_EQ(state.Flags(), visible.Flags());
  EXPECT_FALSE(HostCore::JournalContains("rebuild 1"));  // the plan is in front
}

TEST_F(TerrainCommands, HelpOpensTheManualBesideTheAddOnOrSaysItIsMissing) {
  TheCommandManager().Help();
  ASSERT_FALSE(DGHost::Alerts().empty());
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Error: unknown document!");
  EXPECT_EQ(DGHost::Alerts().back().kind, -1);

  ZR_Location manual = ZR_GetAddOnLocation(false);
  manual.SetFileName("Glendomar.pdf");
  // An ofstream does not create missing folders, so the parent has to exist first. The temporary
  // stream on the next line closes at the end of its statement, so the file is complete before
  // Help looks for it.
  std::filesystem::create_directories(std::filesystem::path(manual.GetPath().GetText()).parent_path());
  std::ofstream(manual.GetPath().GetText()) << "%PDF-1.4\n";
  const std::size_t alerts = DGHost::Alerts().size();
  TheCommandManager().Help();
  EXPECT_EQ(DGHost::Alerts().size(), alerts);
  // One opening in the whole journal also shows that the first call, with no manual present,
  // opened nothing.
  EXPECT_EQ(JournalWith("shell open").size(), 1u);
}

// The Point and Outline commands' rules over what is selected, before any tool runs.
TEST_F(TerrainCommands, PointAndOutlineRefuseSelectionsTheyCannotUse) {
  // Makes a 5 by 5 square whose first corner is repeated at the end to close it, hence five
  // points. The calls with 0 and 20 give squares that do not touch.
  auto fill = [](double x) {
    ZR_List<API_Coord> contour;
    for (API_Coord c : {API_Coord{x, 0}, API_Coord{x, 5}, API_Coord{x + 5, 5}, API_Coord{x + 5, 0}, API_Coord{x, 0}})
      contour.Insert(c, -1);
    FillAttributes attributes;
    attributes.values[1] = 1;
    API_Element element{};
    EXPECT_TRUE(CreateFillFromPoly(contour, attributes, element));
    return element;
  };
  const API_Element fillA = fill(0), fillB = fill(20);
  const API_Element line = Tagged(APIElem::Line, 2, 40);
  const API_Element otherHotspot = Tagged(APIElem::Hotspot, 4, 50);
  using Command = void (CommandManager::*)();
  struct Case {
    const char* name;
    Command command;
    std::vector<API_Element> selection;
    int32_t status;
  };
  // A fill with a line ends in 52, not 17: the status for too many outlines is expected when the
  // selection holds two fills.
  const Case cases[] = {
      {"two fills", &CommandManager::Outline, {fillA, fillB}, 17},
      {"a fill and a line", &CommandManager::Outline, {fillA, line}, 52},
      {"a line", &CommandManager::Outline, {line}, 52},
      {"a constraint line", &CommandManager::Point, {line}, 52},
      {"a hotspot of another kind", &CommandManager::Point, {otherHotspot}, 52},
  };
  for (const Case& c : cases) {
    ZR_List<API_Element> selection;
    for (const API_Element& element : c.selection)
      selection.Insert(element, -1);
    // Without this, elements from the previous case could stay selected and change the status.
    ASSERT_EQ(ZR_DeselectAll(), NoError);
    Select(selection);
    const std::size_t alerts = DGHost::Alerts().size();
    (TheCommandManager().*c.command)();
    EXPECT_EQ(TerrainLastStatus, c.status) << c.name;
    ASSERT_EQ(DGHost::Alerts().size(), alerts + 1) << c.name;
  }
  // The first alert belongs to the two fills and the last to the hotspot case, so reordering the
  // cases breaks these two checks.
  EXPECT_EQ(DGHost::Alerts().front().largeText, "More than one outline has been selected.");
  EXPECT_EQ(DGHost::Alerts().back().largeText, "The conditions do not exist to apply the command!!!");

  // The outline is drawn in the plan: without it in front nothing is read.
  API_WindowInfo section{};
  section.typeID = APIWind::Section;
  HostCore::Views::SetFrontWindow(section);
  // Refusing the window change once keeps the section in front. TerrainLastStatus still holds 52
  // from the last case, so 42 must come from this call.
  HostCore::RefuseOperation("CHWD", APIERR_GENERAL, 1);
  TheCommandManager().Outline();
  EXPECT_EQ(TerrainLastStatus, 42);
}

TEST_F(TerrainCommands, TagTextSuffixesFollowTheFirstUnderscore) {
  struct Case {
    const char* text;
    const char* suffix;
  };
  // Later underscores stay in the suffix, a text without one is returned whole, and a trailing one
  // leaves an empty suffix.
  for (const Case& c : {Case{"A_B_C", "B_C"}, Case{"ABC", "ABC"}, Case{"_x", "x"}, Case{"x_", ""}, Case{"", ""}}) {
    ElementTag tag;
    tag.terrainId = c.text;
    tag.terrainIdRef = c.text;
    tag.auxText = c.text;
    EXPECT_STREQ(tag.GetSecondTextSuffix().GetText(), c.suffix) << c.text;
    EXPECT_STREQ(tag.GetThirdTextSuffix().GetText(), c.suffix) << c.text;
    EXPECT_STREQ(tag.GetFourthTextSuffix().GetText(), c.suffix) << c.text;
  }
}

// A dialog made for the frame alone: a pen pair (3, 4), a layer pop-up (5) and a point code (6, 7).
struct FrameRecord {
  int16_t pen = 0;
  int16_t layer = 1;
  PointCode code;
};

// Ties a FrameRecord to dialog 30001 through the ToolDialog hooks. Edits stay in the dialog's
// items until Transfer compares them with the record, so cancelling leaves the record as it was.
class FrameDialog : public ToolDialog {
public:
  // Index 0 stands for the pen, 1 for the layer and 2 for the point code.
  bool changed[3] = {};
  // Clears the flags first so that one dialog object can run several times. Returns true after OK
  // and false after Cancel.
  bool Run(FrameRecord& record) {
    settings = &record;
    for (bool& flag : changed)
      flag = false;
    return RunDialog(30001);
  }

protected:
  // Valid once Run has set the settings pointer, which carries no type of its own; the cast relies
  // on Run having stored a FrameRecord.
  FrameRecord& Record() const { return *static_cast<FrameRecord*>(settings); }
  int32_t TitleEntry() const override { return 15; }
  void Size(int16_t& width, int16_t& height) const override {
    width = 300;
    height = 200;
  }
  void FillValues() override {
    ZR_HostSetupItem(static_cast<int16_t>(dialogId), 4, 0);
    ZR_HostSetupItem(static_cast<int16_t>(dialogId), 5, 12);
    ZR_SetItemPairValLong(static_cast<int16_t>(dialogId), 3, 4, Record().pen);
    DGSetItemValLong(static_cast<int16_t>(dialogId), 5, Record().layer);
    // The fourth argument picks the direction: 0 shows the record, 1 tidies the number after
    // typing, 2 reads the fields back.
    TransferPointCode(static_cast<int16_t>(dialogId), 6, 7, 0, Record().code);
  }
  void Change(int16_t item) override {
    if (item == 3)
      ZR_CopyItemValLong(static_cast<int16_t>(dialogId), 3, 4);
    if (item == 6)
      TransferPointCode(static_cast<int16_t>(dialogId), 6, 7, 1, Record().code);
  }
  // The reverse of Change: a choice in pop-up 4 is copied to field 3. Transfer reads the pen from
  // item 3 alone, so without this copy the choice would be lost.
  void Track(int16_t item) override {
    if (item == 4)
      ZR_CopyItemValLong(static_cast<int16_t>(dialogId), 4, 3);
  }
  // OK is refused while this item holds a layer that does not exist.
  int16_t LayerItem() const override { return 5; }
  void Transfer() override {
    FrameRecord& r = Record();
    const auto pen = static_cast<int16_t>(DGGetItemValLong(static_cast<int16_t>(dialogId), 3));
    const auto layer = static_cast<int16_t>(DGGetItemValLong(static_cast<int16_t>(dialogId), 5));
    PointCode code;
    // Read into a local so that the record's old code is still there to compare with.
    TransferPointCode(static_cast<int16_t>(dialogId), 6, 7, 2, code);
    if (pen != r.pen) r.pen = pen, changed[0] = true;
    if (layer != r.layer) r.layer = layer, changed[1] = true;
    // strcmp compares the characters rather than the pointers. The comma keeps the assignment and
    // its flag under the same condition.
    if (code.number != r.code.number || std::strcmp(code.code.GetText(), r.code.code.GetText()) != 0)
      r.code = code, changed[2] = true;
  }
};

TEST_F(TerrainCommands, PointCodesShowFiveDigitsAndTakeOnlyDigits) {
  struct Case {
    int32_t number;
    const char* typed;
    const char* shown;    // the number field after initialisation
    const char* cleaned;  // after typing `typed`
    int32_t read;         // the running number read back
  };
  // A letter becomes 0 instead of being dropped, so "1a3" reads 103. Five digits is a minimum
  // width: 7 shows as 00007, while 123456 is not cut.
  const Case cases[] = {{7, "1a3", "00007", "103", 103},
                        {123456, "12a4", "123456", "1204", 1204},
                        {0, "x", "00000", "0", 0},
                        {42, "00042", "00042", "00042", 42}};
  for (const Case& c : cases) {
    FrameRecord record;
    record.code.number = c.number;
    record.code.code = "PT";
    Script(std::string("dialog 30001 text 6 \"") + c.typed + "\" text 7 \"CODE_B\" click 1\n");
    FrameDialog dialog;
    EXPECT_TRUE(dialog.Run(record));
    const DGHost::DialogState closed = *DGHost::LastClosedDialog(30001);
    EXPECT_EQ(closed.Item(6).text, c.cleaned) << c.number;
    EXPECT_EQ(record.code.number, c.read) << c.number;
    EXPECT_STREQ(record.code.code.GetText(), "CODE_B");
    // In the rows for 0 and 42 the number comes back unchanged, so there the flag rests on the
    // text going from PT to CODE_B.
    EXPECT_TRUE(dialog.changed[2]) << c.number;
    EXPECT_FALSE(dialog.changed[0]);
    // What the dialog showed when it opened.
    EXPECT_TRUE(HostCore::JournalContains(std::string("dialog 30001 item 6 edit \"") + c.shown + "\"")) << c.number;
  }
}

TEST_F(TerrainCommands, CancelAfterChangesLeavesRecordAndFlagsAndOkWaitsForAUsableLayer) {
  FrameRecord record;
  record.pen = 3;
  record.code.number = 5;
  Script("dialog 30001 set 3 40 text 6 \"77\" text 7 \"X\" click 2\n");
  FrameDialog dialog;
  EXPECT_FALSE(dialog.Run(record));
  EXPECT_EQ(record.pen, 3);
  EXPECT_EQ(record.code.number, 5);
  for (bool flag : dialog.changed)
    EXPECT_FALSE(flag);
  EXPECT_EQ(dialog.dialogId, 0);
  // Typing 40 in item 3 reached item 4 through Change, even though Cancel then discarded it.
  EXPECT_EQ(DGHost::LastClosedDialog(30001)->Item(4).value, 40);  // the pen pair followed the field

  // A track of the pen pop-up reaches the field; OK then stores the pen and flags it alone.
  Script("dialog 30001 set 4 12 click 1\n");
  EXPECT_TRUE(dialog.Run(record));
  EXPECT_EQ(record.pen, 12);
  EXPECT_TRUE(dialog.changed[0]);
  EXPECT_FALSE(dialog.changed[1]);
  EXPECT_FALSE(dialog.changed[2]);
  EXPECT_EQ(DGHost::LastClosedDialog(30001)->title, "Settings");
  EXPECT_EQ(DGHost::LastClosedDialog(30001)->Item(2).text, "Cancel");

  // OK with a layer that no longer exists: the user is told and the dialog stays open.
  record.layer = 77;
  // The first click is OK, the alert is answered, and the second click is Cancel, which is needed
  // because the dialog is still open.
  Script("dialog 30001 click 1\nalert 1\ndialog 30001 click 2\n");
  EXPECT_FALSE(dialog.Run(record));
  EXPECT_EQ(JournalWith("dialog 30001 closed with").back(), "dialog 30001 closed with 2");
  EXPECT_EQ(record.layer, 77);
}

}  // namespace
