// The covering settings dialog and the lamp settings dialog, played by the scripted user against the
// host's dialog manager with the add-on's own library.
#include "tests/panels/PanelsSession.h"

#include <cmath>
#include <numbers>

#include "common/libparts/ZR_LibPart.h"
#include "panels/dialogs/CoveringSettingsDlg.h"

namespace {

// Radians per degree: the dialogs show degrees while the record keeps radians, so 30 degrees is
// stored as about 0.5236.
constexpr double kDegree = std::numbers::pi / 180.0;

class SettingsDialog : public PanelsSession {
protected:
  // The base session must be up before libraries are added. A failed ASSERT inside a called
  // function returns from that function alone, hence the HasFatalFailure checks after the calls
  // that may contain one; without them the setup would carry on with a broken session.
  void SetUp() override {
    PanelsSession::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_EQ(HostLibraryRegisterEmbedded(), NoError);
    AddCoveringLibrary();
    if (HasFatalFailure())
      return;
    // Parts of our own: a second floor panel, modules of 2 and 21 materials, an accessory turned by 30
    // degrees and a lamp.
    AddLibrary("Extra.Lib", {
        {"F_Panel 02", Part("F_Panel 02", kFloorPanel, R"({"name": "material_1", "type": "material", "value": 30})")},
        {"F_Module 02", Part("F_Module 02", kFloorModule, ModuleParams(2))},
        {"F_Module 21", Part("F_Module 21", kFloorModule, ModuleParams(21))},
        {"F_Accessory 30", Part("F_Accessory 30", kFloorAccessory, AccessoryParams(false))},
        {"C_Lamp 30", Part("C_Lamp 30", kCeilingLamp, AccessoryParams(true))},
    });
  }
  // Covering is shared by the tests, and one of them sets its commandCode. Putting it back to -1
  // here keeps a leftover command from changing how the dialog behaves in the next test.
  void TearDown() override {
    Covering.commandCode = -1;
    PanelsSession::TearDown();
  }

  static constexpr const char* kFloorPanel = "{0D6E610D-9C7E-5BDC-A764-E14DDB773482}-{4EF68794-466A-5C56-8465-B35D9510B2E6}";
  static constexpr const char* kFloorModule = "{A2527EA4-C112-5762-9639-2CCD0AB0CBEB}-{F7BD4FB9-C2AA-5A0C-BC71-6C0D4BEB2621}";
  static constexpr const char* kFloorAccessory = "{286D45EA-45E5-5E8C-A5B6-CC97E0B57E30}-{F98E6FE2-B6F2-5543-A460-FC70E8667378}";
  static constexpr const char* kCeilingLamp = "{D695230D-9B76-589D-9884-DA79FC78E43F}-{C50A5A93-07E6-53B3-90D5-5548E7ED8042}";

  // Builds the JSON text of one library part. The static counter gives each call a new identity,
  // for example 1 becomes 000000000001 in both halves, so parts made by different tests do not
  // share one. The identity takes 77 characters and a terminator, which fits the 80 byte buffer.
  static std::string Part(const std::string& name, const char* subtype, const std::string& params) {
    static int serial = 0;
    ++serial;
    char identity[80];
    std::snprintf(identity, sizeof identity, "{7E57D1A1-0000-4000-8000-%012d}-{7E57D1A1-0000-4000-8000-%012d}", serial,
                  serial);
    return "{\"name\": \"" + name + "\", \"type\": \"object\", \"identity\": \"" + identity + "\", \"subtype\": \"" +
           subtype + "\", \"parameters\": [" + params + "]}";
  }
  // Both arrays have 21 cells whatever the count is; count goes into enne_materiali alone. The
  // part's own materials run from 1 to 21 and the chosen ones from 40 to 60, so a value read back
  // tells which array and cell it came from.
  static std::string ModuleParams(int count) {
    std::string own, chosen;
    for (int i = 0; i < 21; ++i) {
      own += (i ? "," : "") + std::to_string(i + 1);
      chosen += (i ? "," : "") + std::to_string(i + 40);
    }
    return R"({"name": "enne_materiali", "type": "integer", "value": )" + std::to_string(count) +
           R"(}, {"name": "materiali", "type": "material", "dim": [21, 1], "value": [)" + own +
           R"(]}, {"name": "materiali2", "type": "material", "dim": [21, 1], "value": [)" + chosen + "]}";
  }
  // The tests expect the angle of 30 to appear as 30 degrees and to be stored as radians, while
  // the lamp's angle2 of 0.9 reaches the record unchanged. The two are therefore written in
  // different units here.
  static std::string AccessoryParams(bool lamp) {
    std::string json = R"({"name": "A", "type": "length", "value": 0.3},
      {"name": "B", "type": "length", "value": 0.2}, {"name": "ZZYZX", "type": "length", "value": 0.05},
      {"name": "material_1", "type": "material", "value": 11}, {"name": "material_2", "type": "material", "value": 12},
      {"name": "X_offset", "type": "length", "value": 0.1}, {"name": "Y_offset", "type": "length", "value": -0.1},
      {"name": "angle", "type": "angle", "value": 30}, {"name": "elem_resolution", "type": "integer", "value": 24})";
    // These extra parameters are what sets the lamp apart from the accessory; the shared ones stay
    // identical.
    if (lamp)
      json += R"(, {"name": "angle1", "type": "angle", "value": 0.5}, {"name": "angle2", "type": "angle", "value": 0.9},
        {"name": "intensita", "type": "integer", "value": 80}, {"name": "rosso", "type": "real", "value": 1.0},
        {"name": "ON_OFF", "type": "boolean", "value": 1}, {"name": "ombre", "type": "boolean", "value": 1})";
    return json;
  }

  static TData Defaults(int32_t kind) {
    TData data;
    data.Clear();
    data.SetDefaults(kind);
    return data;
  }
  static PanelSection SecondPanel(int32_t kind) {
    PanelSection second;
    second.SetSecondPanelDefaults(kind);
    return second;
  }
  // Returns the state a dialog had when it last closed. The settings pages are dialogs with
  // resource numbers of their own, so they are read the same way. Call it after a dialog of that
  // resource has closed, as the result is dereferenced directly.
  static DGHost::DialogState Closed(int16_t resId) { return *DGHost::LastClosedDialog(resId); }
};

// What the user sees after each step: the four toggles, the settings page and the preview page shown.
struct Shown {
  std::array<int32_t, 4> toggles;
  int32_t page;
  int32_t preview;
  // The defaulted comparison lets a whole list of steps be checked with one EXPECT_EQ.
  bool operator==(const Shown&) const = default;
};

// Passing a second panel puts the dialog in covering mode, where clicking toggle 7 changes
// nothing: the first case stays on page 1 and later on page 3. Without a second panel the same
// click opens page 5. Toggle 4 leads to page 1 for panels and to page 2 for modules.
TEST_F(SettingsDialog, TheTogglesChooseThePagesAndACoveringHasNoAccessoryPage) {
  struct Case {
    const char* name;
    bool coveringMode;
    bool panels;
    const char* steps;
    std::vector<Shown> seen;  // after each step
  };
  const Case cases[] = {
      {"covering of panels", true, true, "click 7 click 5 click 7 click 4",
       {{{1, 0, 0, 0}, 1, 2}, {{0, 1, 0, 0}, 3, 3}, {{0, 1, 0, 0}, 3, 3}, {{1, 0, 0, 0}, 1, 2}}},
      {"panel type of a module covering", false, false, "click 7 click 6 click 4",
       {{{0, 0, 0, 1}, 5, 3}, {{0, 0, 1, 0}, 4, 3}, {{1, 0, 0, 0}, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Shown> seen;
    auto look = [&](int16_t dialId) {
      const auto s = DGHost::FindDialog(dialId);
      // The closing click 2 adds no entry, so four steps before it give four entries.
      if (!s || s->resId != 32500)
        return;
      seen.push_back({{s->Item(4).value, s->Item(5).value, s->Item(6).value, s->Item(7).value}, s->Item(12).value,
                      s->Item(10).value});
    };
    DGHost::SetStepObserver(look);
    Script(std::string("dialog 32500 ") + c.steps + " click 2\n");
    TData data = Defaults(CoveringFloor);
    data.doublePanels = 0;
    const PanelSection second = SecondPanel(CoveringFloor);
    CoveringSettingsDlg dialog;
    EXPECT_EQ(dialog.Run(data, c.coveringMode ? &second : nullptr, true, c.panels), 0);
    // The observer refers to this pass's list, so it is removed before the list goes out of scope.
    DGHost::SetStepObserver(nullptr);
    EXPECT_EQ(seen, c.seen);
  }
  // Its texts: title, the buttons, the size labels, the structure pages' "Enable" and the accessory's rows.
  const DGHost::DialogState main = Closed(32500);
  EXPECT_EQ(main.title, "Settings");
  EXPECT_EQ(main.Item(2).text, "Cancel");
  EXPECT_EQ(main.width, 555);
  EXPECT_EQ(main.height, 345);
  EXPECT_EQ(Closed(32505).Item(3).text, "X:");
  EXPECT_EQ(Closed(32506).Item(10).text, "Enable");
  EXPECT_EQ(Closed(32508).Item(18).text, "offset, angle, resolution:");
  EXPECT_EQ(Closed(32508).Item(19).text, "Xo:");
  EXPECT_EQ(Closed(32508).Item(10).text, "Z:");
}

// While the second type is off, the second row mirrors the first panel, but the second panel's own
// name and material are kept aside. Switching the type on brings them back, which the recorded
// sequence of shown values follows.
TEST_F(SettingsDialog, WithTheSecondPanelTypeOffTheSecondPanelFollowsTheFirst) {
  TData data = Defaults(CoveringFloor);
  data.doublePanels = 0;
  PanelSection second = SecondPanel(CoveringFloor);
  second.name = "F_Panel 01";
  second.material = 5;
  // Choose the first panel while the second type is off, switch the second type on, then off and on again.
  using SecondShown = std::pair<std::string, int32_t>;
  std::vector<SecondShown> secondShown;  // each change of what the second panel's row shows
  DGHost::SetStepObserver([&](int16_t) {
    // Looks the page up by resource because the step may belong to another dialog, such as the
    // object chooser; 0 means that no such page is open.
    if (const int16_t page = DGHost::FindOpenDialogOfResource(32504); page != 0) {
      const auto s = DGHost::FindDialog(page);
      const SecondShown now{s->Item(17).text, s->Item(20).value};
      if (secondShown.empty() || secondShown.back() != now)
        secondShown.push_back(now);
    }
  });
  // A page prefix directs the one step after it to that page, so it is repeated for each click,
  // and the final click 1 reaches the main dialog. The three clicks on item 21 switch the second
  // type on, off and on.
  Script("dialog 32500 page 32504 click 13\n"
         "dialog OBJS choose \"F_Panel 02\"\n"
         "dialog 32500 page 32504 click 21 page 32504 click 21 page 32504 click 21 click 1\n");
  CoveringSettingsDlg dialog;
  ASSERT_EQ(dialog.Run(data, &second, true, true), 1);
  DGHost::SetStepObserver(nullptr);
  // After the choice both panels are F_Panel 02 with its material 30; on: the second panel kept; off: the
  // first again; on: the kept one.
  EXPECT_EQ(secondShown, (std::vector<SecondShown>{{"F_Panel 02", 30}, {"F_Panel 01", 5}, {"F_Panel 02", 30},
                                                   {"F_Panel 01", 5}}));
  const DGHost::DialogState page = Closed(32504);
  EXPECT_TRUE(page.Item(18).enabled);
  EXPECT_TRUE(page.Item(20).enabled);
  EXPECT_EQ(Closed(32500).Item(10).value, 1);  // both panels previewed
  // Read back: the first panel and its material changed, the second panel kept, the second type on.
  EXPECT_STREQ(dialog.data.panel.name.GetText(), "F_Panel 02");
  EXPECT_EQ(dialog.data.panel.material, 30);
  EXPECT_TRUE(dialog.mask.Get(SectionPanel, 0));
  EXPECT_TRUE(dialog.mask.Get(SectionPanel, 2));
  EXPECT_EQ(dialog.data.doublePanels, 1);
  EXPECT_TRUE(dialog.mask.Get(SectionGeneral, 7));
  EXPECT_STREQ(dialog.second.name.GetText(), "F_Panel 01");
  // The row showed F_Panel 02 in between, but the second panel ends with the values it came with,
  // so these flags stay clear.
  EXPECT_EQ(dialog.secondFlags[0], 0);
  EXPECT_EQ(dialog.secondFlags[2], 0);
  EXPECT_TRUE(dialog.ChangesPanelGrid());
}

// Items 20 to 25 form three rows, each a swatch followed by a choice. Two materials show four of
// the six items and need no scrolling. With 21 materials the last scroll position is 21 - 3 = 18,
// where the three rows reach the final material.
TEST_F(SettingsDialog, TheModuleMaterialRowsFollowThePartsCount) {
  struct Case {
    const char* module;
    int32_t count;
    std::array<bool, 6> rowsShown;
    bool scrollEnabled;
    int32_t scrollMax;
  };
  const Case cases[] = {
      {"F_Module 02", 2, {true, true, true, true, false, false}, false, 0},
      {"F_Module 21", 21, {true, true, true, true, true, true}, true, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    TData data = Defaults(CoveringFloor);
    data.module.name = c.module;
    // The count of 4 differs from both parts' counts, so the 2 or 21 read back must come from the
    // part.
    data.module.materialCount = 4;
    for (int i = 0; i < ModuleMaterialCount; ++i)
      data.module.materials[static_cast<std::size_t>(i)] = static_cast<int16_t>(60 + i);
    const PanelSection second = SecondPanel(CoveringFloor);
    Script(std::string("dialog 32500 ") + (c.scrollEnabled ? "page 32505 set 19 5 page 32505 set 23 44 " : "") +
           "click 1\n");
    CoveringSettingsDlg dialog;
    ASSERT_EQ(dialog.Run(data, &second, true, false), 1);
    const DGHost::DialogState page = Closed(32505);
    for (int row = 0; row < 6; ++row)
      EXPECT_EQ(page.Item(static_cast<int16_t>(20 + row)).visible, c.rowsShown[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(page.Item(19).enabled, c.scrollEnabled);
    EXPECT_EQ(page.Item(19).maxLong, c.scrollMax);
    // The part's count becomes the covering's.
    EXPECT_EQ(dialog.data.module.materialCount, c.count);
    EXPECT_TRUE(dialog.mask.Get(SectionModule, 3));
    if (!c.scrollEnabled) {
      EXPECT_EQ(page.Item(21).value, 60);
      EXPECT_FALSE(page.Item(20).drawing.empty());  // the part's own material 1 as a swatch
      continue;
    }
    // Scrolled to row 5: the rows show chosen materials 5..7, the second row's choice lands on index 6.
    EXPECT_EQ(page.Item(21).value, 65);
    EXPECT_EQ(page.Item(23).value, 44);
    EXPECT_EQ(page.Item(25).value, 67);
    EXPECT_EQ(dialog.data.module.materials[6], 44);
    // The flag code for a module material is 4 plus its index: index 6 gives code 10, which is
    // set, while the untouched index 5 gives code 9.
    EXPECT_TRUE(dialog.mask.Get(SectionModule, 4 + 6));
    EXPECT_FALSE(dialog.mask.Get(SectionModule, 4 + 5));
  }
}

// Choosing a part copies its values into the accessory. The 000_CL case differs: it ends as 000_C,
// with angle 0 and no lamp. The lamp button is hidden for floors, and for ceilings its icon tells
// a lamp from a plain accessory.
TEST_F(SettingsDialog, AChosenAccessoryBringsItsValuesAndAngleInDegrees) {
  struct Case {
    const char* part;
    bool floor;
    const char* shownName;
    int16_t isLamp;
    double angleShown;  // item 22, degrees
    int16_t lampIcon;   // 0: hidden (floors)
  };
  const Case cases[] = {
      {"F_Accessory 30", true, "F_Accessory 30", 0, 30.0, 0},
      {"C_Lamp 30", false, "C_Lamp 30", 1, 30.0, 32569},
      {"000_CL", false, "000_C", 0, 0.0, 32568},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    TData data = Defaults(c.floor ? CoveringFloor : CoveringCeiling);
    // Cleared so that an isLamp of 1 afterwards can only come from the chosen part.
    data.accessory.isLamp = 0;
    Script(std::string("dialog 32500 click 7 page 32508 click 4\n") + "dialog OBJS choose \"" + c.part + "\"\n" +
           "dialog 32500 click 1\n");
    CoveringSettingsDlg dialog;
    // The null second panel matters: in covering mode the accessory toggle would not open the page
    // this script works on.
    ASSERT_EQ(dialog.Run(data, nullptr, c.floor, true), 1);
    const DGHost::DialogState page = Closed(32508);
    EXPECT_EQ(page.Item(3).text, c.shownName);
    EXPECT_DOUBLE_EQ(page.Item(22).real, c.angleShown);
    EXPECT_EQ(page.Item(12).visible, c.lampIcon != 0);
    if (c.lampIcon != 0) {
      EXPECT_EQ(page.Item(12).icon, c.lampIcon);
    }
    // The record keeps radians.
    EXPECT_STREQ(dialog.data.accessory.name.GetText(), c.shownName);
    EXPECT_NEAR(dialog.data.accessory.angle, c.angleShown * kDegree, 1e-12);
    EXPECT_EQ(dialog.data.accessory.isLamp, c.isLamp);
    // A nonzero angle marks the two cases that use parts from Extra.Lib, whose parameters are
    // known here; 000_C is left out of these checks.
    if (c.angleShown != 0.0) {
      EXPECT_DOUBLE_EQ(dialog.data.accessory.sizeX, 0.3);
      EXPECT_DOUBLE_EQ(dialog.data.accessory.offsetY, -0.1);
      EXPECT_EQ(dialog.data.accessory.material2, 12);
      EXPECT_EQ(dialog.data.accessory.resolution, 24);
      EXPECT_TRUE(dialog.mask.Get(SectionAccessory, 6));
    }
    if (c.isLamp != 0) {
      EXPECT_DOUBLE_EQ(dialog.data.accessory.lampAngle2, 0.9);
      EXPECT_EQ(dialog.data.accessory.intensity, 80);
      EXPECT_EQ(dialog.data.accessory.shadows, 1);
    }
  }
  // An angle already in the record shows in degrees and comes back as it was, unflagged.
  TData data = Defaults(CoveringFloor);
  data.accessory.angle = 45.0 * kDegree;
  Script("dialog 32500 click 1\n");
  CoveringSettingsDlg dialog;
  ASSERT_EQ(dialog.Run(data, nullptr, true, true), 1);
  EXPECT_DOUBLE_EQ(Closed(32508).Item(22).real, 45.0);
  EXPECT_FALSE(dialog.mask.Get(SectionAccessory, 6));
}

// The angles are typed as 60 and then 30, and the smaller one must end up in lampAngle1. The
// slider's 70 is copied into the number beside it, and the picked colour 65535 0 0 is scaled to a
// red of 1.0. Closing the lamp dialog changes the working copy, which the main dialog's OK then
// returns.
TEST_F(SettingsDialog, TheLampDialogSortsItsAnglesAndWritesTheWorkingCopy) {
  TData data = Defaults(CoveringCeiling);
  data.accessory.name = "C_Lamp 01";
  data.accessory.isLamp = 1;
  data.accessory.lampOn = 1;
  data.accessory.lampAngle1 = 10.0 * kDegree;
  data.accessory.lampAngle2 = 70.0 * kDegree;
  data.accessory.intensity = 20;
  data.accessory.angleFalloff = 1.5;
  Script("dialog 32500 click 7 page 32508 click 12\n"
         "dialog 32523 set 14 60 set 16 30 set 10 70 click 7 click 24 click 12\n"
         "color 65535 0 0\n"
         "dialog 32523 click 1\n"
         "dialog 32500 click 1\n");
  CoveringSettingsDlg dialog;
  ASSERT_EQ(dialog.Run(data, nullptr, false, true), 1);
  const DGHost::DialogState lamp = Closed(32523);
  EXPECT_EQ(lamp.title, "Settings");
  EXPECT_EQ(lamp.width, 411);
  EXPECT_EQ(lamp.height, 530);
  EXPECT_EQ(lamp.Item(11).value, 70);  // the slider copied into the number
  const AccessorySection& a = dialog.data.accessory;
  EXPECT_NEAR(a.lampAngle1, 30.0 * kDegree, 1e-12);
  EXPECT_NEAR(a.lampAngle2, 60.0 * kDegree, 1e-12);
  EXPECT_EQ(a.intensity, 70);
  EXPECT_EQ(a.lampOn, 0);
  EXPECT_EQ(a.shadows, 1);
  EXPECT_DOUBLE_EQ(a.red, 1.0);
  EXPECT_DOUBLE_EQ(a.green, 0.0);
  EXPECT_DOUBLE_EQ(a.angleFalloff, 1.5);
  // Written without flags; the lamp rule sets those for what differs.
  EXPECT_FALSE(dialog.mask.Get(SectionAccessory, 10));
  // data still holds the values Run was given, so the comparison finds exactly what the dialogs
  // changed. Altering data before this call would alter the flags.
  dialog.MarkLampChanges(data);
  for (int32_t code : {10, 11, 12, 15, 20, 21})
    EXPECT_TRUE(dialog.mask.Get(SectionAccessory, code)) << code;
  for (int32_t code : {13, 14, 16, 17, 18, 19})
    EXPECT_FALSE(dialog.mask.Get(SectionAccessory, code)) << code;

  // Without a lamp the button shows the plain picture and opens nothing.
  data.accessory.name = "000_C";
  Script("dialog 32500 page 32508 click 12 click 1\n");
  ASSERT_EQ(dialog.Run(data, nullptr, false, true), 1);
  EXPECT_EQ(Closed(32508).Item(12).icon, 32568);
}

// A flag is set when a value differs from the one that went in, not when a field was touched:
// typing 0.005 and 0.07 over the same values flags nothing. The ceiling total is thickness plus
// elevation, so 0.1 + 0.25 shows 0.350. Under command 3 the elevation comes out as 2.45 with a
// total of 2.700, and it is flagged even where nothing was typed.
TEST_F(SettingsDialog, OnlyWhatDiffersIsStoredAndFlagged) {
  API_Elem_Head fill = CreateOutline(APIElem::Fill, 4.0);
  struct Case {
    const char* name;
    int32_t kind;
    bool coveringMode;
    int32_t commandCode;
    const char* steps;
    bool totalShown;
    const char* total;  // item 3 at closing (ceilings)
    std::vector<std::pair<int32_t, int32_t>> flags;  // (section, code) set afterwards
    double elevation;
  };
  // The name lock starts on, as its two cases show. Clicking item 22 twice leaves it on at closing
  // and the chosen name is dropped; clicking it once leaves it off and the name is stored.
  const Case cases[] = {
      {"nothing touched", CoveringFloor, true, 7, "", false, "", {}, 0.25},
      {"same value typed again", CoveringFloor, true, 7, "page 32503 set 8 0.005 page 32504 set 4 0.07", false, "", {}, 0.25},
      {"gap and size", CoveringFloor, true, 11, "page 32503 set 8 0.002 page 32504 set 4 0.6", false, "",
       {{0, 3}, {0, 4}}, 0.25},
      {"ceiling total", CoveringCeiling, true, 7, "page 32503 set 4 0.1", true, "0.350", {{0, 1}}, 0.25},
      {"cover command on a fill: level always stored", CoveringFloor, true, 3, "", false, "", {{0, 2}}, 0.0},
      {"cover command, ceiling under the top", CoveringCeiling, true, 3, "", true, "2.700", {{0, 2}}, 2.45},
      {"name lock on: the name is not read back", CoveringFloor, false, 7,
       "page 32504 click 22 page 32504 click 25\ndialog OBJS choose \"F_Panel 02\"\ndialog 32500 page 32504 click 22",
       false, "", {}, 0.25},
      {"name lock off: name and material", CoveringFloor, false, 7,
       "page 32504 click 22 page 32504 click 25\ndialog OBJS choose \"F_Panel 02\"\ndialog 32500", false, "",
       {{1, 0}, {1, 3}}, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both globals must be set before Run, because the elevation the dialog arrives at depends on
    // them: with command 3 it no longer keeps the record's 0.25.
    Covering.commandCode = c.commandCode;
    Covering.elementHead = fill;
    TData data = Defaults(c.kind);
    data.panel.level = data.thickness;  // a panel type's thickness, as the covering gives it
    const PanelSection second = SecondPanel(c.kind);
    // Steps that open the chooser contain line breaks and end on a dialog 32500 line, so the click
    // 1 added here still goes to the main dialog.
    Script(std::string("dialog 32500 ") + c.steps + " click 1\n");
    CoveringSettingsDlg dialog;
    ASSERT_EQ(dialog.Run(data, c.coveringMode ? &second : nullptr, c.kind == CoveringFloor, true), 1);
    std::vector<std::pair<int32_t, int32_t>> flags;
    // Walks sections and codes in ascending order, so the expected lists in the cases must be
    // sorted the same way.
    for (int32_t section = 0; section <= 5; ++section)
      for (int32_t code = 0; code < TDataMask::SectionSize(section); ++code)
        if (dialog.mask.Get(section, code))
          flags.emplace_back(section, code);
    EXPECT_EQ(flags, c.flags);
    EXPECT_DOUBLE_EQ(dialog.data.elevation, c.elevation);
    const DGHost::DialogState heights = Closed(32503);
    EXPECT_EQ(heights.Item(3).visible, c.totalShown);
    if (c.totalShown) {
      EXPECT_EQ(heights.Item(3).text, c.total);
    }
    EXPECT_EQ(heights.Item(2).picture, c.kind == CoveringFloor ? 32562 : 32563);
    EXPECT_EQ(dialog.dialogId, 0);
  }
}

// OK with layer 99 raises one alert and leaves the dialog open, so the script still needs click 2
// to close it. Had OK been accepted, Run would have returned 1.
TEST_F(SettingsDialog, ALayerThatNoLongerExistsKeepsTheDialogOpen) {
  const TData data = Defaults(CoveringFloor);
  const PanelSection second = SecondPanel(CoveringFloor);
  // Alerts accumulate, so the test compares against the count from before the run instead of
  // expecting exactly one.
  const std::size_t alerts = DGHost::Alerts().size();
  Script("dialog 32500 set 15 99 click 1 click 2\n");
  CoveringSettingsDlg dialog;
  EXPECT_EQ(dialog.Run(data, &second, true, true), 0);
  EXPECT_EQ(DGHost::Alerts().size(), alerts + 1);
  EXPECT_EQ(Closed(32500).closingItem, DG_CANCEL);
}

}  // namespace
