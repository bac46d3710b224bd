// The point input palette and the settings dialogs of survey points, DXF import, outlines and terrains:
// what they show, what OK writes (and flags), what Cancel keeps, and their texts in other languages.
#include "tests/terrain/ui/TerrainShellSession.h"

#include <cmath>
#include <cstring>

#include "host/api/APIAttributes.h"
#include "host/core/attributes/Attributes.h"
#include "host/gsroot/UniString.h"
#include "common/elements/ZR_Input.h"
#include "terrain/ui/dialogs/terrain/DefaultSettingsDlg.h"
#include "terrain/ui/dialogs/terrain/DxfOptionsDlg.h"
#include "terrain/ui/dialogs/terrain/MeshConversionDlg.h"
#include "terrain/ui/dialogs/terrain/OutlineDlg.h"
#include "terrain/ui/dialogs/terrain/PointDlg.h"
#include "terrain/ui/palettes/PointPalette.h"
#include "terrain/ui/dialogs/terrain/TerrainDlg.h"

namespace {

// Fixture for the palette and dialog cases. A test queues user steps with Script, runs the code,
// then reads what the host recorded, from the live dialog while it is open or through Closed once
// it has gone.
class TerrainDialogs : public TerrainShellSession {
protected:
  // The palette is a global object that outlives a test, and some cases leave it open. It is
  // closed before the base class ends the session, so the next test does not start with an open
  // one.
  void TearDown() override {
    ThePointPalette.Close();
    TerrainShellSession::TearDown();
  }
  // Copies the last closed dialog of that resource into one static object. Each call overwrites
  // the previous result, so a reference kept from an earlier call then shows the newer dialog. The
  // pointer is not checked: a dialog of this resource must already have closed.
  static const DGHost::DialogState& Closed(int16_t resId) {
    static DGHost::DialogState state;
    state = *DGHost::LastClosedDialog(resId);
    return state;
  }
  // Widens the bytes to int, so they compare with the expected lists and print as numbers in a
  // failure message. The count must not exceed the length of the flag array.
  static std::vector<int> Flags(const uint8_t* flags, int count) { return {flags, flags + count}; }
};

// The start record for most cases. Their edits use other values, so a write can be told from a
// value left alone. 12.5 has an exact binary form, so the tests may compare the altitude with
// EXPECT_EQ.
PointSettings SamplePoints() {
  PointSettings points;
  points.pen2D = 3;
  points.layer = 1;
  points.code = "PT";
  points.nextNumber = 42;
  points.elevation = 12.5;
  return points;
}

// --- The point input palette -----------------------------------------------------------------------

TEST_F(TerrainDialogs, ThePointPaletteShowsTheNextPointAndKeepsItsNumberToDigits) {
  // A reference to the command manager's own record, not a copy: what the palette writes there
  // shows up in the checks below.
  PointSettings& settings = TheCommandManager().pointSettings;
  settings = SamplePoints();
  settings.nextNumber = 7;
  ThePointPalette.Reset();
  ThePointPalette.Open(1);
  const int16_t dialId = ThePointPalette.dialogId;
  ASSERT_NE(dialId, 0);
  ThePointPalette.Open(1);  // open already: the same palette
  EXPECT_EQ(ThePointPalette.dialogId, dialId);
  EXPECT_EQ(DGHost::OpenDialogs().size(), 1u);
  // A copy of the state at this moment. Later checks call FindDialog again, because this copy does
  // not follow the edits.
  DGHost::DialogState shown = *DGHost::FindDialog(dialId);
  EXPECT_EQ(shown.Item(3).text, "00007");
  EXPECT_EQ(shown.Item(2).text, "PT");
  EXPECT_EQ(shown.Item(6).real, 12.5);
  EXPECT_EQ(shown.Item(1).text, "Code:");
  EXPECT_EQ(shown.Item(5).text, "Project zero");
  EXPECT_EQ(shown.Item(12).text, "Cancel");
  EXPECT_EQ(shown.focus, 6);
  EXPECT_EQ(shown.width, 400);
  EXPECT_EQ(shown.height, 76);

  // Five digits is a minimum width: 7 was padded to "00007", while a six-digit number must appear
  // whole.
  settings.nextNumber = 123456;
  ThePointPalette.FillItems();
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(3).text, "123456");

  // Typing into the palette: the number keeps digits, the pen field and the pen control follow each other.
  Script("palette 32401 text 3 \"12a4\"\npalette 32401 set 10 25\npalette 32401 set 11 40\n");
  // Each PlayNext plays one palette line of the script, so every edit can be checked before the
  // next one happens.
  PlayNext();
  // The letter is replaced by 0 rather than dropped: "12a4" becomes "1204", not "124".
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(3).text, "1204");
  PlayNext();
  // Item 10 is the pen field and item 11 the pen control. 25 typed into the field appears in the
  // control, then 40 set in the control appears in the field.
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(11).value, 25);
  PlayNext();
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(10).value, 40);

  // The values reach the settings before each point, and again when the palette closes.
  PointSettings read;
  // This overload fills the record it is given, so the result can be checked apart from the
  // command manager's settings.
  ThePointPalette.ReadItems(read);
  EXPECT_EQ(read.nextNumber, 1204);
  EXPECT_EQ(read.pen2D, 40);
  EXPECT_STREQ(read.code.GetText(), "PT");
  ThePointPalette.Close();
  EXPECT_EQ(ThePointPalette.dialogId, 0);
  EXPECT_FALSE(DGIsDialogOpen(dialId));
  // The settings last held number 123456 and pen 3, so 1204 and 40 can only have come from the
  // palette's items.
  EXPECT_EQ(settings.nextNumber, 1204);
  EXPECT_EQ(settings.pen2D, 40);

  // A closed palette gives nothing: the settings keep their values instead of zeros.
  ThePointPalette.ReadItems();
  EXPECT_EQ(settings.pen2D, 40);
  EXPECT_EQ(settings.layer, 1);
  EXPECT_EQ(settings.elevation, 12.5);
}

TEST_F(TerrainDialogs, APointPaletteLayerTheUserWillNotShowGoesBackToThePreviousOne) {
  // The returned index goes into the script text below, so the test does not depend on how many
  // layers exist.
  const int16_t hidden = HostCore::AddAttribute(API_LayerID, "Survey", APILay_Hidden);
  PointSettings& settings = TheCommandManager().pointSettings;
  settings = SamplePoints();
  ThePointPalette.Reset();
  ThePointPalette.Open(1);
  const int16_t dialId = ThePointPalette.dialogId;
  // Two rounds of the same choice: the first alert is answered with button 2, which refuses to
  // show the layer, the second with button 1, which agrees.
  Script("palette 32401 set 8 " + std::to_string(hidden) + "\nalert 2\npalette 32401 set 8 " +
         std::to_string(hidden) + "\nalert 1\n");
  // Choosing the hidden layer raises the alert inside this step, and the alert takes the next
  // script line as its answer. Four lines therefore need only two PlayNext calls.
  PlayNext();
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(8).value, 1);
  EXPECT_EQ(settings.layer, 1);
  // acceptedLayer is the layer to go back to, so it may move only after the user agrees. Control,
  // settings and acceptedLayer must agree after both answers: all 1 after the refusal, all the new
  // index after the consent.
  EXPECT_EQ(ThePointPalette.acceptedLayer, 1);
  PlayNext();  // now the user shows it
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(8).value, hidden);
  EXPECT_EQ(settings.layer, hidden);
  EXPECT_EQ(ThePointPalette.acceptedLayer, hidden);
}

TEST_F(TerrainDialogs, ThePointPaletteClosesWhenTheHostClosesItAndItsCancelStopsTheInput) {
  ThePointPalette.Reset();
  ThePointPalette.Open(1);
  const int16_t dialId = ThePointPalette.dialogId;
  // The callback compares the dialog id, so a Close meant for the neighbouring id must leave this
  // palette open.
  PointPalette::PaletteManagerCallback(dialId + 1, APIPalMsg_Close, 0);  // another palette's message
  EXPECT_TRUE(DGIsDialogOpen(dialId));
  // Its Cancel ends the click the Point command waits for.
  Script("palette 32401 click 12\n");
  API_Coord3D point{};
  API_Neig neig{};
  EXPECT_EQ(ZR_GetPoint(&point, &neig, "", nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, true),
            APIERR_CANCEL);
  // Cancel ends the input with APIERR_CANCEL but not the palette. That closes only on the host's
  // message carrying its own id, which also sets dialogId back to 0.
  EXPECT_TRUE(DGIsDialogOpen(dialId));
  PointPalette::PaletteManagerCallback(dialId, APIPalMsg_Close, 0);
  EXPECT_FALSE(DGIsDialogOpen(dialId));
  EXPECT_EQ(ThePointPalette.dialogId, 0);
}

// --- Point settings --------------------------------------------------------------------------------

TEST_F(TerrainDialogs, PointSettingsWriteAndFlagOnlyWhatTheUserChanged) {
  // One row is one run of the dialog. Item 1 is OK and item 2 is Cancel, so the last click of the
  // steps decides what Run returns.
  struct Case {
    const char* steps;
    bool ok;
    std::vector<int> flags;  // pen, layer, code, number, altitude
    PointSettings expected;
  };
  const PointSettings start = SamplePoints();
  // Returns a changed copy of the start record, so a row names only the field it expects to differ
  // and every other field is still compared.
  auto with = [&](auto change) {
    PointSettings p = start;
    change(p);
    return p;
  };
  // The number field treats "12a4" as the palette does and gives 1204. "pt" for "PT" counts as a
  // change, so the code is compared with regard to case. The last row makes three edits and
  // cancels: neither record nor flags may show them.
  const Case cases[] = {
      {"click 1", true, {0, 0, 0, 0, 0}, start},
      {"set 8 3.25 click 1", true, {0, 0, 0, 0, 1}, with([](PointSettings& p) { p.elevation = 3.25; })},
      {"text 11 \"12a4\" click 1", true, {0, 0, 0, 1, 0}, with([](PointSettings& p) { p.nextNumber = 1204; })},
      {"text 10 \"pt\" click 1", true, {0, 0, 1, 0, 0}, with([](PointSettings& p) { p.code = "pt"; })},
      {"set 15 25 click 1", true, {1, 0, 0, 0, 0}, with([](PointSettings& p) { p.pen2D = 25; })},
      {"set 8 3.25 set 14 9 text 10 \"X\" click 2", false, {0, 0, 0, 0, 0}, start},
  };
  for (const Case& c : cases) {
    // Record and dialog are both new for each row, so no value or flag can carry over from the row
    // before.
    PointSettings record = start;
    Script(std::string("dialog 32508 ") + c.steps + "\n");
    PointDlg dialog;
    EXPECT_EQ(dialog.Run(record), c.ok) << c.steps;
    EXPECT_EQ(Flags(dialog.changed, 5), c.flags) << c.steps;
    EXPECT_EQ(record.pen2D, c.expected.pen2D) << c.steps;
    EXPECT_EQ(record.layer, c.expected.layer) << c.steps;
    EXPECT_STREQ(record.code.GetText(), c.expected.code.GetText()) << c.steps;
    EXPECT_EQ(record.nextNumber, c.expected.nextNumber) << c.steps;
    EXPECT_EQ(record.elevation, c.expected.elevation) << c.steps;
  }
  // This is the state of the last row, the cancelled one. Its edits still reached the items on
  // screen, which is why the pen control shows 9 although the record kept pen 3.
  const DGHost::DialogState& shown = Closed(32508);
  EXPECT_EQ(shown.title, "Point settings");
  EXPECT_EQ(shown.Item(7).text, "Project zero");
  EXPECT_EQ(shown.Item(9).text, "Code:");
  EXPECT_EQ(shown.Item(15).value, 9);  // the pen control followed the field
  // The dialog pads the number to five digits like the palette: 42 is written as "00042".
  EXPECT_TRUE(HostCore::JournalContains("dialog 32508 item 11 edit \"00042\""));
}

TEST_F(TerrainDialogs, PointSettingsWaitForAUsableLayer) {
  PointSettings record = SamplePoints();
  record.layer = 77;  // deleted meanwhile
  // OK with an unusable layer raises an alert and leaves the dialog open, so a second click,
  // Cancel, is needed to end it. Had OK closed the dialog, Run would have returned true.
  Script("dialog 32508 click 1\nalert 1\ndialog 32508 click 2\n");
  PointDlg dialog;
  EXPECT_FALSE(dialog.Run(record));
  EXPECT_EQ(record.layer, 77);
}

// --- DXF import options ----------------------------------------------------------------------------

class DxfOptions : public TerrainDialogs {
public:
  static void AddLayer(DxfReader& reader, const char* name, uint8_t selected, uint8_t second) {
    DXFFileLayer layer;
    layer.name = name;
    layer.selected = selected;
    layer.secondFlag = second;
    reader.layers.Insert(layer, -1);
  }
  // Rebuilds one shared reader, so a reference from an earlier call sees the new content too.
  // Clear must come first or the layers would pile up. filterDistance and minSegmentLength are not
  // set here, so a test must not count on their start values. It is public because the language
  // test, outside this class, uses it as well.
  static DxfReader& Reader() {
    static DxfReader reader;
    reader.layers.Clear();
    // The three layers cover the three looks of a row: selected with the second flag, not
    // selected, and selected without it.
    AddLayer(reader, "0", 1, 1);
    AddLayer(reader, "SURVEY", 0, 0);
    AddLayer(reader, "ROADS", 1, 0);
    reader.unitLength = 1000.0;
    reader.millimetreUnits = 1;
    reader.constraintOption = 0;
    reader.pointSettings = SamplePoints();
    reader.constraintSettings = ConstraintSettings{};
    reader.constraintSettings.pen2D = 4;
    reader.constraintSettings.lineType = 2;
    return reader;
  }
  static std::vector<int> Selected(const DxfReader& reader) {
    std::vector<int> selected;
    for (int32_t i = 0; i < reader.layers.GetCount(); ++i)
      selected.push_back(reader.layers[i].selected);
    return selected;
  }
  // The icons of the first two columns. at() throws when a row or column is missing instead of
  // reading past the end.
  static std::vector<int> Marks(const DGHost::ListState& list, std::size_t row) {
    return {list.tabIcons.at(row).at(0), list.tabIcons.at(row).at(1)};
  }
};

TEST_F(DxfOptions, TheLayerListShowsItsMarksAndHeaderClicksSelectThenDeselectEveryLayer) {
  struct Case {
    const char* steps;
    std::vector<int> selected;  // kept also after Cancel
  };
  // Item 8 selects every layer and item 9 deselects every one; clicking 8 twice keeps them
  // selected, so it does not toggle. A rowclick gives the list item, the row counted from 1, and
  // x. At x 10 and 31 it toggles the row: from 1 0 1, clicks on rows 1 and 3 leave 0 0 0. At x 0,
  // 40 and 100 it changes nothing.
  const Case cases[] = {
      {"click 2", {1, 0, 1}},
      {"click 8 click 2", {1, 1, 1}},
      {"click 8 click 9 click 2", {0, 0, 0}},
      {"click 9 click 8 click 8 click 2", {1, 1, 1}},
      {"rowclick 14 2 10 click 2", {1, 1, 1}},
      {"rowclick 14 1 10 rowclick 14 3 31 click 2", {0, 0, 0}},
      {"rowclick 14 2 100 rowclick 14 2 40 rowclick 14 2 0 click 2", {1, 0, 1}},  // name, second mark, edge
  };
  for (const Case& c : cases) {
    DxfReader& reader = Reader();
    Script(std::string("dialog 32510 ") + c.steps + "\n");
    DxfOptionsDlg dialog;
    // Every row ends with Cancel, yet the new selection is expected: clicks in the list write
    // straight to the reader. The reader is therefore rebuilt for each row.
    EXPECT_FALSE(dialog.Run(reader));
    EXPECT_EQ(Selected(reader), c.selected) << c.steps;
    const DGHost::ListState& list = Closed(32510).Item(14).list;
    EXPECT_EQ(list.selected, 0) << c.steps;
    for (std::size_t row = 0; row < 3; ++row) {
      // The second icon depends on the first. A deselected layer shows -5 whatever its flag; a
      // selected one shows -3 with the flag and -4 without. At the start that gives -3 -3 for "0",
      // -4 -5 for "SURVEY" and -3 -4 for "ROADS".
      const int second = c.selected[row] == 0 ? -5 : reader.layers[static_cast<int32_t>(row)].secondFlag ? -3 : -4;
      EXPECT_EQ(Marks(list, row), (std::vector<int>{c.selected[row] ? -3 : -4, second})) << c.steps << " " << row;
    }
  }
  const DGHost::DialogState& shown = Closed(32510);
  // Rows and columns count from 0 here, so this is the second layer's name in the third column,
  // where x 100 of the cases falls.
  EXPECT_EQ(shown.Item(14).list.rows.at(1).at(2), "SURVEY");
  EXPECT_EQ(shown.Item(14).list.rowHeight, 15);
  EXPECT_EQ(shown.Item(14).list.tabs.at(2), (std::pair<int16_t, int16_t>{63, 230}));
  EXPECT_EQ(shown.Item(7).text, "Select the layers containing the survey only:");
  EXPECT_EQ(shown.title, "DXF File import");
}

TEST_F(DxfOptions, OkWritesTheOptionsButNotTheConstraintAttributes) {
  DxfReader& reader = Reader();
  // Starts from millimetres with length 1000 and no constraint option, so each step changes
  // something. Items 33 and 35 are the constraint pen and line type.
  Script("dialog 32510 click 18 set 16 12 set 21 0.5 set 23 0.25 click 13 text 27 \"7\" text 26 \"DX\" "
         "set 29 5 set 33 9 set 35 6 click 1\n");
  DxfOptionsDlg dialog;
  ASSERT_TRUE(dialog.Run(reader));
  EXPECT_EQ(reader.millimetreUnits, 0);
  EXPECT_EQ(reader.unitLength, 12.0);
  EXPECT_EQ(reader.filterDistance, 0.5);
  EXPECT_EQ(reader.minSegmentLength, 0.25);
  EXPECT_EQ(reader.constraintOption, 1);
  EXPECT_EQ(reader.pointSettings.nextNumber, 7);
  EXPECT_STREQ(reader.pointSettings.code.GetText(), "DX");
  EXPECT_EQ(reader.pointSettings.pen2D, 5);
  // The script set 9 and 6 for these two. The pen control shows the 9, but OK leaves the reader's
  // 4 and 2 as they were.
  EXPECT_EQ(reader.constraintSettings.pen2D, 4);
  EXPECT_EQ(reader.constraintSettings.lineType, 2);
  const DGHost::DialogState& shown = Closed(32510);
  EXPECT_EQ(shown.Item(30).value, 5);
  EXPECT_EQ(shown.Item(34).value, 9);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32510 item 17 radio \"mm\" 1"));
  EXPECT_TRUE(HostCore::JournalContains("attribute control 15 in dialog item 35"));

  // Cancel keeps every option.
  Script("dialog 32510 click 17 set 16 3 click 13 click 2\n");
  // Same dialog object and same reader as before, so the values to keep are those the first OK
  // wrote, 0, 12 and 1, not the ones Reader sets.
  EXPECT_FALSE(dialog.Run(reader));
  EXPECT_EQ(reader.millimetreUnits, 0);
  EXPECT_EQ(reader.unitLength, 12.0);
  EXPECT_EQ(reader.constraintOption, 1);
}

// --- Outline settings ------------------------------------------------------------------------------

OutlineSettings SampleOutline() {
  // The edits below use other values for the same fields, such as pen 7 for 10 and fill type 66
  // for 65, so each write is visible.
  OutlineSettings outline;
  outline.pen2D = 10;
  outline.fillPen = 11;
  outline.fillBkgPen = 0;
  outline.fillType = 65;
  outline.lineType = 1;
  outline.layer = 1;
  outline.name = "OUTLINE";
  return outline;
}

TEST_F(TerrainDialogs, OutlineSettingsReturnTheCorridorInDegreesAndFlagOnlyChangedItems) {
  struct Case {
    const char* steps;
    bool ok;
    std::vector<int> flags;  // items 0..5, the identifier
    int type;
    double angle;
  };
  // Type and angle have no flag: the second row changes both and all seven flags stay 0, so a
  // caller must read outlineType and angle themselves. The third row edits five attributes and
  // leaves the fill pen and the layer alone. The last row clicks the other type, but Cancel gives
  // type 1 again.
  const Case cases[] = {
      {"click 1", true, {0, 0, 0, 0, 0, 0, 0}, 1, 45.0},
      {"click 9 set 14 20 click 1", true, {0, 0, 0, 0, 0, 0, 0}, 0, 20.0},
      {"set 21 7 set 28 3 set 17 4 set 19 66 text 31 \"EDGE\" click 1", true, {1, 0, 1, 1, 1, 0, 1}, 1, 45.0},
      {"set 21 7 click 9 text 31 \"EDGE\" click 2", false, {0, 0, 0, 0, 0, 0, 0}, 1, 0.0},
  };
  for (const Case& c : cases) {
    OutlineSettings outline = SampleOutline();
    Script(std::string("dialog 32502 ") + c.steps + "\n");
    OutlineDlg dialog;
    EXPECT_EQ(dialog.Run(true, false, outline, 2.0, M_PI / 4), c.ok) << c.steps;
    EXPECT_EQ(Flags(dialog.changed, 7), c.flags) << c.steps;
    EXPECT_EQ(dialog.outlineType, c.type) << c.steps;
    // The angle is checked only after OK, so the 0.0 in the cancelled row is never compared. Run
    // takes radians and returns degrees, M_PI / 4 becoming 45, hence the tolerance.
    if (c.ok) {
      EXPECT_NEAR(dialog.angle, c.angle, 1e-9) << c.steps;
    }
    if (!c.ok || c.flags[0] == 0) {
      EXPECT_EQ(outline.pen2D, 10) << c.steps;
      EXPECT_STREQ(outline.name.GetText(), "OUTLINE") << c.steps;
    }
  }
  // The loop compares flags but not the new values, so the third row's edits are played once more
  // to check what OK writes.
  OutlineSettings outline = SampleOutline();
  Script("dialog 32502 set 21 7 set 28 3 set 17 4 set 19 66 text 31 \"EDGE\" click 1\n");
  OutlineDlg dialog;
  ASSERT_TRUE(dialog.Run(true, false, outline, 2.0, M_PI / 4));
  EXPECT_EQ(outline.pen2D, 7);
  EXPECT_EQ(outline.fillBkgPen, 3);
  EXPECT_EQ(outline.lineType, 4);
  EXPECT_EQ(outline.fillType, 66);
  EXPECT_STREQ(outline.name.GetText(), "EDGE");
  EXPECT_EQ(dialog.distance, 2.0);
  const DGHost::DialogState& shown = Closed(32502);
  EXPECT_EQ(shown.Item(22).value, 7);  // the pen control followed its field
  EXPECT_EQ(shown.Item(27).value, 3);  // and the field its control
  EXPECT_EQ(shown.Item(7).text, "Type of outline");
  EXPECT_EQ(shown.title, "Outline settings");
}

TEST_F(TerrainDialogs, AnOutlineWhoseTypeCannotBeChosenStaysPolygonalAndItsFixedCorridorLocked) {
  OutlineSettings outline = SampleOutline();
  Script("dialog 32502 click 1\n");
  OutlineDlg dialog;
  // With false as first argument the type cannot be chosen; with true as second the corridor's
  // distance and angle, items 12 and 14, are locked too.
  ASSERT_TRUE(dialog.Run(false, true, outline, 0.0, 0.0));
  EXPECT_EQ(dialog.outlineType, 1);
  const DGHost::DialogState& shown = Closed(32502);
  for (int16_t item : {8, 9, 12, 14})
    EXPECT_FALSE(shown.Item(item).enabled) << item;

  Script("dialog 32502 set 12 6 click 1\n");
  // The second run uses the same dialog object, so the lock from the first must not remain: item
  // 12 is enabled again, while the type choice stays disabled. The angle passed is pi / 6, which
  // comes back as 30 degrees.
  ASSERT_TRUE(dialog.Run(false, false, outline, 3.0, 0.5235987755982988));
  EXPECT_EQ(dialog.outlineType, 1);
  EXPECT_EQ(dialog.distance, 6.0);
  EXPECT_NEAR(dialog.angle, 30.0, 1e-9);
  EXPECT_TRUE(Closed(32502).Item(12).enabled);
  EXPECT_FALSE(Closed(32502).Item(9).enabled);
}

// --- Terrain settings ------------------------------------------------------------------------------

TerrainSettings SampleTerrain(int16_t triangles2D) {
  // The parameter lets a case start with the plan's triangles hidden (1) or shown (2). The three
  // materials differ, so linking them is visible in the result.
  TerrainSettings terrain;
  terrain.lineType = 1;
  terrain.contourPen = 2;
  terrain.ridgePen = 3;
  terrain.triangles2D = triangles2D;
  terrain.fillType = 65;
  terrain.fillPen = 5;
  terrain.fillBkgPen = 6;
  terrain.fillContourPen = 7;
  terrain.topMaterial = 8;
  terrain.sideMaterial = 9;
  terrain.bottomMaterial = 10;
  terrain.triangles3D = 0;
  terrain.name = "TERRAIN";
  terrain.layer = 1;
  return terrain;
}

TEST_F(TerrainDialogs, TerrainSettingsFlagOnlyChangedItemsAndLinkTheMaterialsWhenAsked) {
  struct Case {
    int16_t triangles2D;
    const char* steps;
    std::vector<int> flagged;   // the items flagged
    int16_t top, side, bottom;  // the materials after OK
  };
  // Choosing the state already set flags nothing: with 1, item 10 changes nothing, with 2 it flags
  // item 3. Flags 8, 9 and 10 are the top, side and bottom materials. Unlinked, 20 for the side
  // changes only the side; linked, it goes to all three. Switching the link on alone gives 8 8 8
  // and leaves the top unflagged, since its value did not change.
  const Case cases[] = {
      {2, "click 1", {}, 8, 9, 10},
      {2, "click 10 click 1", {3}, 8, 9, 10},
      {1, "click 10 click 1", {}, 8, 9, 10},
      {1, "click 9 click 36 click 1", {3, 11}, 8, 9, 10},
      {2, "set 32 20 click 1", {9}, 8, 20, 10},
      {2, "click 34 set 32 20 click 1", {8, 9, 10}, 20, 20, 20},
      {2, "click 34 click 1", {9, 10}, 8, 8, 8},  // switching the link on takes the top material
      {2, "set 12 30 set 22 31 text 41 \"HILL\" click 1", {1, 7, 12}, 8, 9, 10},
  };
  for (const Case& c : cases) {
    TerrainSettings terrain = SampleTerrain(c.triangles2D);
    Script(std::string("dialog 32503 ") + c.steps + "\n");
    TerrainDlg dialog;
    ASSERT_TRUE(dialog.Run(terrain)) << c.steps;
    std::vector<int> flagged;
    // Collects the indexes of the set flags, so the cases list only those instead of fifteen zeros
    // and ones.
    for (int item = 0; item < 15; ++item)
      if (dialog.changed[item] != 0)
        flagged.push_back(item);
    EXPECT_EQ(flagged, c.flagged) << c.steps;
    EXPECT_EQ(terrain.topMaterial, c.top) << c.steps;
    EXPECT_EQ(terrain.sideMaterial, c.side) << c.steps;
    EXPECT_EQ(terrain.bottomMaterial, c.bottom) << c.steps;
  }
  const DGHost::DialogState& shown = Closed(32503);
  // The last row set field 12 to 30 and control 22 to 31; each partner item must have followed.
  EXPECT_EQ(shown.Item(13).value, 30);
  EXPECT_EQ(shown.Item(21).value, 31);
  EXPECT_EQ(shown.Item(9).text, "Show triangles");
  EXPECT_EQ(shown.Item(10).text, "Hide triangles");
  // The plan's line-type control is a line-type control like every other.
  EXPECT_TRUE(HostCore::JournalContains("attribute control 15 in dialog item 8"));
  EXPECT_FALSE(HostCore::JournalContains("attribute control 14"));

  TerrainSettings terrain = SampleTerrain(2);
  // The link is switched on before Cancel. With OK that alone would have turned the side material
  // from 9 into the top's 8, so the 9 below shows that linking is undone as well.
  Script("dialog 32503 click 10 set 12 30 click 34 set 31 4 click 2\n");
  TerrainDlg dialog;
  EXPECT_FALSE(dialog.Run(terrain));
  EXPECT_EQ(terrain.triangles2D, 2);
  EXPECT_EQ(terrain.contourPen, 2);
  EXPECT_EQ(terrain.sideMaterial, 9);
}

// --- Languages --------------------------------------------------------------------------------------

TEST_F(TerrainDialogs, EachDialogSpeaksGermanAndSpanish) {
  struct Case {
    int16_t offset;
    int16_t resId;
    const char* title;
    int16_t item;
    const char* label;
  };
  const Case cases[] = {
      {3, 32508, "Punkteinstellungen", 7, "Projektnull"},
      {3, 32510, "DXF-Datei importieren", 18, "Zoll"},
      {3, 32502, "Umrandungseinstellungen", 10, "Einstellungen des Suchkorridors"},
      {3, 32503, "Geländeeinstellungen", 36, "Dreiecke ausblenden"},
      {4, 32508, "Ajustes de puntos", 9, "Código:"},
      {4, 32510, "Importación de archivo DXF", 31, "Restricciones:"},
      {4, 32502, "Ajustes del contorno", 7, "Tipo de contorno"},
      {4, 32503, "Ajustes del terreno", 37, "Atributos de listado"},
      {3, 32521, "Einstellungen", 13, "Einstellungen speichern"},
      {3, 32527, "Netzumwandlung", 1, "Umwandeln"},
      {4, 32521, "Ajustes", 14, "Restaurar ajustes"},
      {4, 32527, "Conversión de malla", 10, "¿Convertir esta malla al formato de Glendomar 3.0?"},
  };
  for (const Case& c : cases) {
    // The offset is set before the dialog runs: 3 selects German and 4 Spanish.
    ZR_LanguageOffset = c.offset;
    // Cancel is item 2 in all six dialogs, so one script line closes whichever is opened; the
    // sample records only give it something to show.
    Script("dialog " + std::to_string(c.resId) + " click 2\n");
    PointSettings points = SamplePoints();
    DxfReader& reader = DxfOptions::Reader();
    OutlineSettings outline = SampleOutline();
    TerrainSettings terrain = SampleTerrain(2);
    switch (c.resId) {
      case 32508: PointDlg().Run(points); break;
      case 32510: DxfOptionsDlg().Run(reader); break;
      case 32502: OutlineDlg().Run(true, false, outline, 1.0, 0.5); break;
      case 32521: DefaultSettingsDlg().Run(); break;
      case 32527: MeshConversionDlg(false).Run(); break;
      default: TerrainDlg().Run(terrain); break;
    }
    const DGHost::DialogState& shown = Closed(c.resId);
    // The expected texts are UTF-8 in the source. They pass through UniString so that accented
    // letters are in the same encoding as the host's text.
    EXPECT_EQ(shown.title, GS::UniString::FromUtf8(c.title).ToCStr()) << c.resId;
    EXPECT_EQ(shown.Item(c.item).text, GS::UniString::FromUtf8(c.label).ToCStr()) << c.resId;
    EXPECT_EQ(shown.Item(2).text, c.offset == 3 ? "Abbrechen" : "Cancelar");
  }
  // The palette is read while open, because it does not run and close like the dialogs. TearDown
  // closes it.
  ZR_LanguageOffset = 4;
  ThePointPalette.Reset();
  ThePointPalette.Open(1);
  EXPECT_EQ(DGHost::FindDialog(ThePointPalette.dialogId)->Item(5).text, "Cero del proyecto");
}

}  // namespace
