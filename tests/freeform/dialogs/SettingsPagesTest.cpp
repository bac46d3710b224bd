// The geometry pages of the tool settings dialog: the kind toggles and the thickness, the pick buttons
// by window and selection, and each page's own rules, played through the dialog.
#include "tests/freeform/dialogs/DialogSession.h"

#include "common/addon/ZR_ResourceScope.h"
#include "freeform/model/ShapeTypes.h"

namespace {

// Plays the geometry pages of the tool settings dialog and compares what each page shows with what
// it stores. A test sets the window, then calls UseTool, and only after that changes the selection
// counts or the working record, because UseTool overwrites that record with the defaults. Play
// then opens the dialog, runs the steps, closes it and returns the page as it last stood. OK
// normally stores the fields, but a few values are changed while the dialog is open and survive
// Cancel. Where a state between two steps matters, Watch is called just before Play.
class SettingsPages : public DialogSession {
protected:
  // Opens the dialog for the tool with these counts in that window, plays the steps, closes with the
  // button given; answers the page (its resource) as it was at the close.
  DGHost::DialogState Play(int16_t page, const std::string& steps, int16_t close = DG_OK) {
    // The steps sit between the dialog number and the closing click: setting item 15 to 2.5
    // becomes "dialog 32502 page 32503 set 15 2.5 click 1". With no steps the extra blank is left
    // out.
    EXPECT_EQ(RunToolSettings("dialog 32502 " + steps + (steps.empty() ? "" : " ") + "click " + std::to_string(close) + "\n"),
              close);
    return Closed(page);
  }
  static void Select(int32_t elements, int32_t objects) {
    // Only the counters the pages look at are set; nothing is selected in the host. The first
    // counts all selected elements, the second those that are objects of the tool's type.
    SelectedElementCount = elements;
    SelectedShapeCount = objects;
  }
  static void SetAllPickFlags(ShapeSettings& r, bool on) {
    // Covers the flags of all the pages at once, so a test need not know which one belongs to
    // which button.
    r.lengthFromInput = r.heightFromInput = r.radiusAFromInput = r.radiusBFromInput = r.radiusZFromInput = on;
    r.radiusFromInput = r.angleFromInput = r.radius2FromInput = r.turnAngleFromInput = r.inputPointFromInput = on;
  }
};

// A pick button beside its field (the field is the item before it).
struct Pick {
  int16_t button;
  // True for a value measured upwards, which has no place to click on the plan.
  bool vertical;
};
struct PickPage {
  const char* name;
  int16_t tool;
  int16_t page;
  std::vector<Pick> picks;
};
const std::vector<PickPage>& PickPages() {
  // Built on the first call and shared by the later ones. Button 13 on the prism's page belongs to
  // field 12, and button 16 to field 15.
  static const std::vector<PickPage> pages = {
      {"prism", kShapePrism, 32503, {{13, false}, {16, true}}},
      {"cone", kShapeCone, 32503, {{13, false}, {16, true}}},
      {"sphere", kShapeSphere, 32504, {{13, false}, {16, false}, {19, true}}},
      {"3D text around a circle", kShapeText3D, 32505, {{23, false}}},
      {"revolve", kShapeRevolve, 32510, {{9, false}, {12, false}}},
      {"spiral", kShapeSpiral, 32511, {{9, false}, {12, false}, {15, false}, {18, true}}},
      {"cut hole", kShapeCutHole, 32515, {{12, false}, {15, true}}},
  };
  return pages;
}

TEST_F(SettingsPages, PickButtonsFollowTheSelectionAndTheWindow) {
  struct Situation {
    const char* name;
    int32_t window;
    int32_t objects;
  };
  for (const Situation& s : {Situation{"objects changed in 3D", APIWind::ThreeD, 2},
                             Situation{"objects changed on the plan", APIWind::FloorPlan, 2},
                             Situation{"new objects in 3D", APIWind::ThreeD, 0},
                             Situation{"new objects on the plan", APIWind::FloorPlan, 0}}) {
    for (const PickPage& p : PickPages()) {
      SCOPED_TRACE(std::string(s.name) + ", " + p.name);
      Window(s.window);
      UseTool(p.tool);
      Select(s.objects, s.objects);
      // The text's radius pair shows only in layout 1, so button 23 could not be tested in the
      // default layout.
      Working().textLayout = 1;
      // With each flag on, a button that shows off was put off by the page's own rule and not by a
      // cleared flag.
      SetAllPickFlags(Working(), true);
      const DGHost::DialogState page = Play(p.page, "", DG_CANCEL);
      for (const Pick& pick : p.picks) {
        // Objects have their values; a height cannot be clicked in the plan; otherwise the flag shows.
        const bool usable = s.objects == 0 && !(pick.vertical && s.window == APIWind::FloorPlan);
        // A new prism on the plan has its length button 13 on and field 12 disabled, while its
        // height button 16 is off and field 15 can be typed in. With objects selected, both
        // buttons are off and disabled.
        EXPECT_EQ(page.Item(pick.button).value, usable ? 1 : 0) << pick.button;
        EXPECT_EQ(page.Item(pick.button).enabled, usable) << pick.button;
        // Field and button exclude each other: a value is either typed or clicked, so exactly one
        // of the two is in use.
        EXPECT_EQ(page.Item(pick.button - 1).enabled, !usable) << pick.button - 1;
      }
    }
  }
}

TEST_F(SettingsPages, APickedValueKeepsItsTypedValueOnlyWhereItCanBeClicked) {
  struct Case {
    const char* name;
    int32_t window;
    bool flagBefore;
    const char* steps;
    // The height stored by OK. In the first case 2.5 is typed before the button goes on, so the
    // field is not read and the default 1.0 stays; in the second the button goes off first and 2.5
    // is stored.
    double height;
    bool flag;
  };
  const Case cases[] = {
      {"3D, H picked", APIWind::ThreeD, false, "page 32503 set 15 2.5 page 32503 click 16", 1.0, true},
      {"3D, H typed", APIWind::ThreeD, true, "page 32503 click 16 page 32503 set 15 2.5", 2.5, false},
      {"plan, flag kept from 3D", APIWind::FloorPlan, true, "page 32503 set 15 2.5", 2.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(c.window);
    UseTool(kShapePrism);
    // On the plan a flag left on from 3D work must give way: the field opens enabled, 2.5 is read
    // and the flag is stored as off.
    Working().heightFromInput = c.flagBefore;
    const DGHost::DialogState page = Play(32503, c.steps);
    EXPECT_DOUBLE_EQ(Working().height, c.height);
    EXPECT_EQ(Working().heightFromInput, c.flag);
    EXPECT_EQ(page.Item(15).enabled, !c.flag);
  }
  // The revolve keeps the typed angle even when it is to be clicked; its radius is not read then.
  Window(APIWind::ThreeD);
  UseTool(kShapeRevolve);
  // Both fields are typed before their buttons are clicked, which shows the difference: the angle
  // of 90 is stored, the radius of 2 is dropped and stays 0.
  Play(32510, "page 32510 set 8 90 page 32510 click 9 page 32510 set 11 2 page 32510 click 12");
  EXPECT_DOUBLE_EQ(Working().angle, 90.0);
  EXPECT_TRUE(Working().angleFromInput);
  EXPECT_DOUBLE_EQ(Working().radius, 0.0);
  EXPECT_TRUE(Working().radiusFromInput);
}

// Only the SKIN kind has a thickness, and only the pages with a thickness field offer it.
TEST_F(SettingsPages, SkinEnablesTheThicknessWhereThePageHasOne) {
  struct Case {
    int16_t tool;
    int16_t page;
    int16_t thickness;  // the field; 0 for none
  };
  const Case cases[] = {{kShapePrism, 32503, 10},     {kShapeCylinder, 32503, 10}, {kShapeSphere, 32504, 10},
                        {kShapeTwister, 32508, 8},    {kShapeText3D, 32505, 0},    {kShapeExtrusion, 32506, 0},
                        {kShapeRuled, 32507, 0},      {kShapeBend, 32509, 0},      {kShapeRevolve, 32510, 0},
                        {kShapeSpiral, 32511, 0},     {kShapeTube, 32512, 0},      {kShapeSweep, 32513, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(GetShapePartName(c.tool));
    const std::string page = "page " + std::to_string(c.page);
    UseTool(c.tool);
    if (c.thickness == 0) {
      // Item 4 is the wire toggle. Choosing it shows that the kind toggles still work on a page
      // where SKIN, item 6, is disabled.
      const DGHost::DialogState shown = Play(c.page, page + " click 4");
      EXPECT_FALSE(shown.Item(6).enabled);
      EXPECT_EQ(Working().modelType, kModelWire);
      continue;
    }
    EXPECT_FALSE(Play(c.page, "", DG_CANCEL).Item(c.thickness).enabled);  // SOLID as it opens
    // Watching starts after the first Play, so the states counted below belong to the next one
    // alone.
    Watch(c.page);
    // SKIN, then SOLID again: the thickness typed in between is not kept.
    Play(c.page, page + " click 6 " + page + " set " + std::to_string(c.thickness) + " 0.05 " + page + " click 3");
    // One state for SKIN, one for the typed thickness and one for SOLID; the closing click adds
    // none.
    ASSERT_EQ(Seen().size(), 3u);
    EXPECT_TRUE(Seen()[0].Item(c.thickness).enabled);
    EXPECT_TRUE(Seen()[0].Item(c.thickness - 1).enabled);
    EXPECT_TRUE(Seen()[0].Item(6).enabled);
    EXPECT_FALSE(Seen()[2].Item(c.thickness).enabled);
    // Items 3 to 6 act as one group: their values add up to 1 only when a single toggle is on.
    EXPECT_EQ(Seen()[2].Item(3).value + Seen()[2].Item(4).value + Seen()[2].Item(5).value + Seen()[2].Item(6).value, 1);
    EXPECT_EQ(Working().modelType, kModelSolid);
    // The kind at the moment of OK decides whether the field is read. It is SOLID again by then,
    // so the 0.05 is left out and the default 0.01 stays.
    EXPECT_DOUBLE_EQ(Working().thickness, 0.01);
    // A toggle clicked when on stays on.
    Play(c.page, page + " click 6 " + page + " click 6 " + page + " set " + std::to_string(c.thickness) + " 0.05");
    // A second click on SKIN must not turn it off, or the thickness would be disabled and 0.05
    // could not be stored.
    EXPECT_EQ(Working().modelType, kModelSkin);
    EXPECT_DOUBLE_EQ(Working().thickness, 0.05);
  }
}

TEST_F(SettingsPages, APyramidsSidesAndLengthAreSetOnlyForRegularBases) {
  struct Case {
    const char* name;
    // For existing objects the two counts have to be equal: two regular pyramids out of three lock
    // the fields, because a side count would not fit the third.
    int32_t objects, regular;
    int16_t profile;
    bool editable;
  };
  const Case cases[] = {
      {"three pyramids, two regular", 3, 2, 0, false},
      {"three regular pyramids", 3, 3, 0, true},
      {"a new pyramid on a fill", 0, 0, 1, false},
      {"a new regular pyramid", 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(APIWind::ThreeD);
    UseTool(kShapePyramid);
    // One element more than the objects, so the page must compare the regular pyramids with the
    // objects and not with the whole selection.
    Select(c.objects + 1, c.objects);
    RegularPyramidCount = c.regular;
    Working().pyramidProfile = c.profile;
    // A base from a fill has no length to click, whatever the flag said.
    Working().lengthFromInput = !c.editable;
    const std::string steps = c.editable ? "page 32503 set 8 6 page 32503 set 12 2.5" : "";
    const DGHost::DialogState page = Play(32503, steps);
    for (int16_t item : {7, 8})
      EXPECT_EQ(page.Item(item).enabled, c.editable) << item;
    // Item 8 holds the sides: the 6 typed is stored where the base is regular, and the default 4
    // stays elsewhere.
    EXPECT_EQ(Working().divisions, c.editable ? 6 : 4);
    // A new pyramid on a fill takes its base from the outline, so neither the length field nor its
    // pick button can be used, and the stored length keeps its default 1.0.
    if (c.objects == 0 && !c.editable) {
      EXPECT_FALSE(page.Item(13).enabled);
      EXPECT_EQ(page.Item(13).value, 0);
      EXPECT_FALSE(page.Item(12).enabled);
      EXPECT_DOUBLE_EQ(Working().length, 1.0);
    }
    if (c.objects > 0) {
      EXPECT_DOUBLE_EQ(Working().length, c.editable ? 2.5 : 1.0);
    }
  }
}

TEST_F(SettingsPages, TheSphereTakesTheOtherRadiusForAZeroOne) {
  struct Case {
    const char* steps;
    // Item 12 is radiusB and item 15 radiusA. In the first case radiusA is 1.25 when radiusB is
    // set to 0, so radiusB becomes 1.25; the second case is the mirror of it, and two radii above
    // zero are left alone.
    double radiusB, radiusA;
  };
  for (const Case& c : {Case{"page 32504 set 15 1.25 page 32504 set 12 0", 1.25, 1.25},
                        Case{"page 32504 set 12 0.9 page 32504 set 15 0", 0.9, 0.9},
                        Case{"page 32504 set 12 0.5 page 32504 set 15 0.8", 0.5, 0.8}}) {
    SCOPED_TRACE(c.steps);
    UseTool(kShapeSphere);
    const DGHost::DialogState page = Play(32504, c.steps);
    // The replaced value appears in the field as well as in the record.
    EXPECT_DOUBLE_EQ(page.Item(12).real, c.radiusB);
    EXPECT_DOUBLE_EQ(Working().radiusB, c.radiusB);
    EXPECT_DOUBLE_EQ(Working().radiusA, c.radiusA);
  }
}

TEST_F(SettingsPages, TheTextLayoutShowsItsOwnItems) {
  struct Case {
    // The layout the page opens with; in the last case item 16 changes it from 2 to 1, so the
    // radius items come up and the spacing items go.
    int16_t layout;
    const char* steps;
    int16_t picture;
    bool radiusShown, spacingShown;
    // Only the pair on show is changed by the steps, so the other value keeps its default, 3.0 for
    // the radius or 0.15 for the spacing.
    double radius, spacing;
  };
  const Case cases[] = {
      {0, "page 32505 text 7 \"Hello\"", 32508, false, false, 3.0, 0.15},
      {1, "page 32505 set 22 4", 32507, true, false, 4.0, 0.15},
      {2, "page 32505 set 27 0.5", 32509, false, true, 3.0, 0.5},
      {2, "page 32505 click 16 page 32505 set 22 4", 32507, true, false, 4.0, 0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Window(APIWind::ThreeD);
    UseTool(kShapeText3D);
    Working().textLayout = c.layout;
    const DGHost::DialogState page = Play(32505, c.steps);
    EXPECT_EQ(page.Item(2).picture, c.picture);
    for (int16_t item = 21; item <= 25; ++item)
      EXPECT_EQ(page.Item(item).visible, c.radiusShown) << item;
    for (int16_t item = 26; item <= 27; ++item)
      EXPECT_EQ(page.Item(item).visible, c.spacingShown) << item;
    EXPECT_FALSE(page.Item(6).enabled);
    EXPECT_DOUBLE_EQ(Working().radius, c.radius);
    // The spacing has no field of its own in the record and is kept in offsetY.
    EXPECT_DOUBLE_EQ(Working().offsetY, c.spacing);
  }
  // The first case stored another text, and the UseTool calls of the later cases have brought the
  // built-in one back.
  EXPECT_STREQ(Working().text, "Quorvale");
  UseTool(kShapeText3D);
  // Item 9 switches bold on, and the italic setting must not follow it.
  Play(32505, "page 32505 text 7 \"Hello\" page 32505 click 9");
  EXPECT_STREQ(Working().text, "Hello");
  EXPECT_TRUE(Working().bold);
  EXPECT_FALSE(Working().italic);
}

// The spiral's and the sweep's sections: one toggle on, its fields shown and read, the others left.
TEST_F(SettingsPages, TheSectionTogglesShowAndReadOnlyTheChosenSection) {
  struct Case {
    int16_t tool;
    int16_t page;
    int16_t offset;  // the sweep's items are ten lower
  };
  for (const Case& c : {Case{kShapeSpiral, 32511, 0}, Case{kShapeSweep, 32513, -10}}) {
    SCOPED_TRACE(GetShapePartName(c.tool));
    const std::string page = "page " + std::to_string(c.page);
    // Items are named by their spiral numbers: toggle 23 stays 23 for the spiral and becomes 13 on
    // the sweep's page.
    auto item = [&](int n) { return static_cast<int16_t>(n + c.offset); };
    // Builds one further step with its leading blank, so steps can be joined; setting 36 to 0.4
    // for the sweep gives " page 32513 set 26 0.4".
    auto set = [&](int n, const char* value) { return " " + page + " set " + std::to_string(item(n)) + " " + value; };
    UseTool(c.tool);
    const DGHost::DialogState shown =
        Play(c.page, page + " click " + std::to_string(item(23)) + set(36, "0.4") + set(38, "0.6") + set(48, "0.07"));
    for (int n = 27; n <= 48; ++n) {
      // Section 2 uses the label and field pairs 35 to 38, and the pair 47 and 48 stays in view
      // with it; the items of the other sections are hidden.
      const bool visible = (n >= 35 && n <= 38) || n >= 47;
      EXPECT_EQ(shown.Item(item(n)).visible, visible) << n;
    }
    // The pictures follow the section number from a first one for each tool, so section 2 shows
    // 32517 for the spiral and 32524 for the sweep.
    EXPECT_EQ(shown.Item(2).picture, (c.tool == kShapeSpiral ? 32515 : 32522) + 2);
    const ShapeSettings& r = Working();
    EXPECT_EQ(c.tool == kShapeSpiral ? r.spiralSection : r.sweepSection, 2);
    // Fields 36, 38 and 48 go to places 3, 4 and 9 of one array that the sections share, so
    // reading a hidden field would overwrite another section's size.
    EXPECT_DOUBLE_EQ(r.sectionSizes[3], 0.4);
    EXPECT_DOUBLE_EQ(r.sectionSizes[4], 0.6);
    EXPECT_DOUBLE_EQ(r.sectionSizes[9], 0.07);
    // The first three sizes belong to fields that are hidden here, and have to keep their
    // defaults.
    const double defaults[] = {0.1, 0.3, 0.2};
    for (int k = 0; k < 3; ++k)
      EXPECT_DOUBLE_EQ(r.sectionSizes[k], defaults[k]);
    // A drawn section cannot become one from the selection.
    EXPECT_FALSE(shown.Item(item(26)).enabled);
  }
}

TEST_F(SettingsPages, ASpiralOfASelectedSectionOffersHalfItsBox) {
  UseTool(kShapeSpiral);
  Select(1, 0);
  // Section 5 is the one taken from the selection, so the page works from the first polyline
  // record's box.
  Working().spiralSection = 5;
  // The box is 0.6 wide and 0.4 deep, from 1.0 to 1.6 and from 2.0 to 2.4, and the halves offered
  // are 0.3 and 0.2.
  ShapePolylines[0].box = API_Box3D{1.0, 2.0, 0.0, 1.6, 2.4, 0.0};
  const DGHost::DialogState page = Play(32511, "", DG_CANCEL);
  EXPECT_DOUBLE_EQ(page.Item(8).real, 0.3);
  EXPECT_DOUBLE_EQ(page.Item(11).real, 0.2);
  // The drawn sections are locked while a selected one is in use, and only toggle 26, the selected
  // section's own, stays enabled.
  for (int16_t toggle = 21; toggle <= 25; ++toggle)
    EXPECT_FALSE(page.Item(toggle).enabled) << toggle;
  EXPECT_TRUE(page.Item(26).enabled);
  for (int16_t field = 27; field <= 48; ++field)
    EXPECT_FALSE(page.Item(field).visible) << field;
  // The record keeps its radii until OK.
  EXPECT_DOUBLE_EQ(Working().angle, 1.0);
  EXPECT_DOUBLE_EQ(Working().radius2, 1.0);
  // The page offers the halves again at this second opening, and OK stores them although nothing
  // was typed: item 8 goes to angle and item 11 to radius2.
  Play(32511, "");
  EXPECT_DOUBLE_EQ(Working().angle, 0.3);
  EXPECT_DOUBLE_EQ(Working().radius2, 0.2);
  EXPECT_EQ(Working().spiralSection, 5);
}

TEST_F(SettingsPages, TheTubeDirectionStartsOverAtEachOpening) {
  struct Case {
    const char* name;
    int32_t objects;
    // The sign left by an earlier use, which opening the page sets back to 1. One click then gives
    // -1 and two give 1 again, whatever stood here.
    int16_t before;
    const char* steps;
    int16_t after;
  };
  const Case cases[] = {
      {"opened", 1, -1, "", 1},
      {"one click", 1, 1, "page 32512 click 9", -1},
      {"two clicks", 1, -1, "page 32512 click 9 page 32512 click 9", 1},
      {"new tube", 0, -1, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseTool(kShapeTube);
    Select(c.objects + 1, c.objects);
    Working().sectionSign = c.before;
    // Closed with Cancel on purpose: the expected signs show that the opening and each click write
    // to the working record at once, without waiting for OK.
    const DGHost::DialogState page = Play(32512, c.steps, DG_CANCEL);
    EXPECT_EQ(Working().sectionSign, c.after);
    // Only an existing tube can be turned round, so the button is disabled for a new one.
    EXPECT_EQ(page.Item(9).enabled, c.objects > 0);
  }
}

TEST_F(SettingsPages, TheRuledHeightsFlagBelongsToExistingObjects) {
  UseTool(kShapeRuled);
  Working().heightFlag = true;
  DGHost::DialogState page = Play(32507, "page 32507 set 12 9");
  // With no objects the box shows off and is disabled although the flag is on. OK must then leave
  // the flag alone and not store the 0 shown, while the ordinary field 12 is still stored.
  EXPECT_EQ(page.Item(10).value, 0);
  EXPECT_FALSE(page.Item(10).enabled);
  EXPECT_TRUE(Working().heightFlag);
  EXPECT_EQ(Working().divisions, 9);

  // The record is kept from the first part, so the flag is still on and a single click clears it.
  Select(2, 2);
  page = Play(32507, "page 32507 click 10");
  EXPECT_TRUE(page.Item(10).enabled);
  EXPECT_FALSE(Working().heightFlag);
}

// Number fields keep what lies within their limits only.
TEST_F(SettingsPages, FieldsRefuseValuesBeyondTheirLimits) {
  struct Case {
    int16_t tool;
    int16_t page, item;
    const char* value;
    // Whether the value is kept. The limits belong to the page and not to the kind of value: -1 is
    // refused by item 18 of the twister but accepted by item 18 of the prism.
    bool taken;
  };
  const Case cases[] = {
      {kShapeTwister, 32508, 18, "-1", false},   {kShapeTwister, 32508, 20, "-0.5", false},
      {kShapeTwister, 32508, 18, "2", true},     {kShapePrism, 32503, 18, "-1", true},
      {kShapeRuledSurface, 32514, 4, "2", false}, {kShapeCoonsSurface, 32514, 4, "256", false},
      {kShapeTranslationalSurface, 32514, 4, "48", true}, {kShapeSweep, 32513, 8, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GetShapePartName(c.tool)) + " item " + std::to_string(c.item) + " " + c.value);
    UseTool(c.tool);
    // Copied after UseTool, so the only differences found later come from the dialog.
    const ShapeSettings before = Working();
    const DGHost::DialogState page =
        Play(c.page, "page " + std::to_string(c.page) + " set " + std::to_string(c.item) + " " + c.value);
    // Whole-number items keep their number in value and the others in real, so the item's kind
    // decides which one to compare.
    const double shown = page.Item(c.item).definition.kind == DGHost::ItemKind::Integer ? page.Item(c.item).value
                                                                                          : page.Item(c.item).real;
    EXPECT_EQ(shown == std::stod(c.value), c.taken);
    // A refused value must leave the whole record unchanged even though OK was pressed. An
    // accepted one has to differ from the tool's default, or no change could be seen.
    EXPECT_EQ(std::memcmp(&before, &Working(), sizeof(before)) != 0, c.taken);
  }
}

TEST_F(SettingsPages, TheHoleKindDecidesItsFields) {
  struct Case {
    const char* name;
    int16_t kind;
    int32_t objects;
    const char* steps;
    // Sides show for the polygonal hole and for the one from a fill, segments for the circular
    // one. A hole from a fill has its size fixed by the outline, so its sides are visible but
    // cannot be edited.
    bool sidesShown, segmentsShown, sizeEnabled;
    // A new hole cannot change between a drawn kind and the fill kind: toggles 4 and 5 are locked
    // when it comes from a fill, and toggle 6 when it does not. An existing object's fill hole
    // locks none of them.
    std::vector<int16_t> disabledToggles;
    int16_t storedKind;
    // Only the count that fits the chosen kind is typed, so the other keeps its default, 8 sides
    // or 36 segments.
    int16_t sides, segments;
    double length, height;
  };
  const Case cases[] = {
      {"from a fill", 2, 0, "page 32515 set 14 2", true, false, false, {4, 5}, 2, 8, 36, 0.2, 2.0},
      {"circular", 0, 0, "page 32515 set 9 12 page 32515 set 11 0.5", false, true, true, {6}, 0, 8, 12, 0.5, 1.0},
      {"polygonal", 1, 0, "page 32515 set 8 5", true, false, true, {6}, 1, 5, 36, 0.2, 1.0},
      {"circular made polygonal", 0, 0, "page 32515 click 5 page 32515 set 8 6", true, false, true, {6}, 1, 6, 36, 0.2, 1.0},
      {"fill hole of an object made circular", 2, 1, "page 32515 click 4 page 32515 set 9 20", false, true, true, {}, 0, 8, 20, 0.2, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(APIWind::ThreeD);
    UseTool(kShapeCutHole);
    Select(c.objects, c.objects);
    Working().holeType = c.kind;
    const DGHost::DialogState page = Play(32515, c.steps);
    EXPECT_EQ(page.Item(8).visible, c.sidesShown);
    EXPECT_EQ(page.Item(9).visible, c.segmentsShown);
    for (int16_t item : {7, 10, 11})
      EXPECT_EQ(page.Item(item).enabled, c.sizeEnabled) << item;
    // The height does not depend on the kind: a hole from a fill has its size locked, yet the 2.0
    // typed for it is stored.
    EXPECT_TRUE(page.Item(14).enabled);
    for (int16_t toggle = 4; toggle <= 6; ++toggle) {
      const bool off = std::find(c.disabledToggles.begin(), c.disabledToggles.end(), toggle) != c.disabledToggles.end();
      EXPECT_EQ(page.Item(toggle).enabled, !off) << toggle;
    }
    // Kinds 0, 1 and 2 have pictures that follow each other, so a hole from a fill shows 32530.
    EXPECT_EQ(page.Item(2).picture, 32528 + c.storedKind);
    EXPECT_EQ(Working().holeType, c.storedKind);
    EXPECT_EQ(Working().divisions, c.sides);
    EXPECT_EQ(Working().resolution, c.segments);
    EXPECT_DOUBLE_EQ(Working().length, c.length);
    EXPECT_DOUBLE_EQ(Working().height, c.height);
  }
}

TEST_F(SettingsPages, TheCutPlaneTakesThreeHeightsOnlyForNewPlanesIn3D) {
  struct Case {
    const char* name;
    int32_t window;
    int32_t objects;
    // In the first two cases this is 1, the three-height mode, and the page has to fall back to 0
    // because that mode is not offered on the plan or for existing planes.
    int16_t modeBefore;
    const char* steps;
    int16_t mode;
    double angle;
    double heights[3];
    bool picked;
  };
  const Case cases[] = {
      {"plan", APIWind::FloorPlan, 0, 1, "page 32516 set 6 30", 0, 30.0, {0, 0, 0}, false},
      {"objects", APIWind::ThreeD, 2, 1, "page 32516 set 6 45", 0, 45.0, {0, 0, 0}, false},
      {"3D, three points", APIWind::ThreeD, 0, 0,
       "page 32516 click 9 page 32516 set 11 1 page 32516 set 14 2 page 32516 set 17 3", 1, 0.0, {1, 2, 3}, false},
      {"3D, heights picked", APIWind::ThreeD, 0, 1, "page 32516 set 11 1 page 32516 click 15", 1, 0.0, {0, 0, 0}, true},
      {"3D, back to the angle", APIWind::ThreeD, 0, 1, "page 32516 click 4 page 32516 set 6 60", 0, 60.0, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(c.window);
    UseTool(kShapeCutPlane);
    Select(c.objects, c.objects);
    Working().cutPlaneMode = c.modeBefore;
    Watch(32516);
    const DGHost::DialogState page = Play(32516, c.steps);
    // The state after the first step. In the cases examined below that step only types the angle,
    // so it does not change which items are enabled.
    const DGHost::DialogState& opened = Seen().front();
    if (c.objects > 0 || c.window == APIWind::FloorPlan) {
      EXPECT_FALSE(opened.Item(9).enabled);
      EXPECT_EQ(opened.Item(4).value, 1);
      // The angle toggle is on in both cases, but for existing objects it is locked as well, since
      // there is no other mode to go back to.
      EXPECT_EQ(opened.Item(4).enabled, c.objects == 0);
      EXPECT_TRUE(opened.Item(6).enabled);
      for (int16_t item : {7, 11, 12, 14, 15, 17, 18})
        EXPECT_FALSE(opened.Item(item).enabled) << item;
    }
    // The script clicks button 15 alone, yet all three go on and their fields are disabled: the
    // heights are picked together or not at all.
    if (c.picked)
      for (int16_t item : {12, 15, 18}) {
        EXPECT_EQ(page.Item(item).value, 1) << item;
        EXPECT_FALSE(page.Item(item - 1).enabled) << item - 1;
      }
    EXPECT_EQ(Working().cutPlaneMode, c.mode);
    EXPECT_DOUBLE_EQ(Working().angle, c.angle);
    for (int k = 0; k < 3; ++k)
      EXPECT_DOUBLE_EQ(Working().inputPoint[k], c.heights[k]) << k;
    EXPECT_EQ(Working().inputPointFromInput, c.picked);
  }
}

}  // namespace

namespace {

// The label-and-field pairs by `which` and type, on a page with items enough for every pair.
TEST_F(SettingsPages, FieldPairsAreChosenByWhichAndType) {
  struct Case {
    int16_t which;
    int16_t tool;
    // The pair is the label and the field right after it. Number 1 means items 9 and 10 for a
    // prism but 7 and 8 for a twister, so neither the number nor the type alone identifies it.
    int16_t label;  // 0: no pair
  };
  const Case cases[] = {
      {1, kShapePrism, 9},     {1, kShapeSphere, 9},     {1, kShapeTwister, 7},   {1, kShapeExtrusion, 0},
      {2, kShapeCone, 11},     {2, kShapeCutHole, 10},   {2, kShapeSphere, 0},    {3, kShapePyramid, 14},
      {3, kShapeRuled, 7},     {3, kShapeSpiral, 16},    {3, kShapeCutHole, 13},  {3, kShapeBend, 0},
      {4, kShapeBend, 7},      {5, kShapeSphere, 11},    {6, kShapeSphere, 14},   {7, kShapeSphere, 17},
      {8, kShapeText3D, 21},   {8, kShapeRevolve, 10},   {8, kShapeSpiral, 0},    {9, kShapeRevolve, 7},
      {9, kShapeSpiral, 7},    {9, kShapeCutPlane, 5},   {9, kShapePrism, 0},     {10, kShapeSpiral, 10},
      {11, kShapeSpiral, 13},  {12, kShapeExtrusion, 15}, {12, kShapeCone, 0},    {13, kShapeCylinder, 17},
      {13, kShapeCone, 10},    {13, kShapeSphere, 0},    {14, kShapeSphere, 4},   {14, kShapeText3D, 0},
      {15, kShapePyramid, 7},  {16, kShapeCutPlane, 10}, {17, kShapeCutPlane, 13}, {18, kShapeCutPlane, 16},
      {18, kShapePrism, 0},    {19, kShapePrism, 0},     {0, kShapePrism, 0},
  };
  int16_t page = 0;
  {
    // The resources have to be open while the page is created; the inner block closes them again
    // before the cases run.
    const ZR_ResourceScope resources;
    page = DGModelessInit(32511, nullptr, 0);
  }
  ASSERT_NE(page, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.which) + " for type " + std::to_string(c.tool));
    // The call is given only the page and the number and takes the type from CurrentTool, so this
    // has to be set first.
    CurrentTool = c.tool;
    // Without this, the pair disabled by the previous case would still be off and be counted
    // against this one.
    DGEnableItem(page, DG_ALL_ITEMS);
    SetFieldPairEnabled(page, c.which, false);
    // Looks at all 50 items and not just the pair, so a call that disables too much fails as well;
    // where no pair exists, as for numbers 0 and 19, each item must stay enabled.
    for (int16_t item = 1; item <= 50; ++item) {
      const bool off = c.label != 0 && (item == c.label || item == c.label + 1);
      EXPECT_EQ(DGIsItemEnabled(page, item), !off) << item;
    }
  }
  DGModelessClose(page);
}

}  // namespace
