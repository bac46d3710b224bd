
/*
 * Drives two dialogs with host scripts and checks what they show and what they leave behind. The
 * first group creates section and elevation markers in the host, runs the window choice on the
 * global take-off model and reads the chosen names back from that model. The second writes library
 * part descriptions into a temporary folder, adds it as a library and checks which parts the
 * settings selection offers and which one it returns. In both, the script has to be set before the
 * dialog runs. A step observer copies the dialog's state while it is open, so rows, icons and
 * titles can be checked after it has closed.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/gsroot/UniString.h"
#include "host/io/FileSystem.h"
#include "takeoff/lists/SectionsDialog.h"
#include "takeoff/lists/SettingsSelection.h"
#include "tests/takeoff/quantities/QuantityFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// --- Sections and elevations ---------------------------------------------------------------------------

// A section and two elevations; the elevations' IDs differ in the upper 16 bits of the first value and in
// the second value.
class SectionsDialogTest : public QuantityFixture {
protected:
  // Creates the marker element in the host and returns a record with the same kind, ID and name,
  // so a test can put that window into the model as an earlier choice.
  static CDatabase Marker(int32_t markerType, int32_t windowKind, int32_t id0, int32_t id1, const char* name) {
    API_Element marker{};
    marker.header.typeID = markerType;
    marker.marker.databaseId[0] = id0;
    marker.marker.databaseId[1] = id1;
    const std::u16string text = GS::UniString(name).Units();
    // copy() writes no terminating zero; the zero-initialised marker supplies it, so a name must
    // stay shorter than the marker's name field.
    text.copy(marker.marker.name, text.size());
    EXPECT_EQ(HostElementCreate(&marker, nullptr), NoError);
    API_DatabaseInfo info{};
    info.typeID = windowKind;
    info.databaseId[0] = id0;
    info.databaseId[1] = id1;
    return CDatabase(info, ZR_String(name));
  }
  // The creation order is also the row order the tests expect: A-A is row 1, North row 2 and South
  // row 3.
  void MakeWindows() {
    section = Marker(APIElem::SectionMarker, APIWind::Section, 0x00010001, 7, "A-A");
    north = Marker(APIElem::ElevationMarker, APIWind::Elevation, 0x00020001, 7, "North");
    south = Marker(APIElem::ElevationMarker, APIWind::Elevation, 0x00020001, 8, "South");
  }
  // Returns the names held by the model after the dialog closes, so a cancelled run gives the
  // earlier choice. The dialog's own answer goes to ok when the caller passes a pointer.
  std::vector<std::string> Run(const std::string& script, bool* ok = nullptr) {
    HostCore::SetScript(HostCore::ParseScript(script));
    CDlgSections dialog;
    const bool answer = dialog.Run(TakeoffModel);
    if (ok != nullptr)
      *ok = answer;
    std::vector<std::string> chosen;
    for (int32_t i = 0; i < TakeoffModel.databases.GetCount(); ++i)
      chosen.push_back(TakeoffModel.databases[i].name.GetText());
    return chosen;
  }
  CDatabase section, north, south;
};

using Names = std::vector<std::string>;

TEST_F(SectionsDialogTest, SameDatabaseIgnoresTheLowerHalfOfTheFirstId) {
  API_DatabaseInfo a{};
  a.typeID = APIWind::Section;
  a.databaseId[0] = 0x00030005;
  a.databaseId[1] = 9;
  struct Case {
    const char* what;
    int32_t kind, id0, id1;
    bool same;
  } cases[] = {
      {"equal", APIWind::Section, 0x00030005, 9, true},
      {"lower 16 bits differ", APIWind::Section, 0x0003FFFF, 9, true},
      {"upper 16 bits differ", APIWind::Section, 0x00040005, 9, false},
      {"second value differs", APIWind::Section, 0x00030005, 10, false},
      {"kind differs", APIWind::Elevation, 0x00030005, 9, false},
  };
  // Only the upper half of the first value counts: 0x00030005 and 0x0003FFFF both give 3 there and
  // match, while 0x00040005 gives 4 and does not.
  for (const Case& c : cases) {
    API_DatabaseInfo b{};
    b.typeID = c.kind;
    b.databaseId[0] = c.id0;
    b.databaseId[1] = c.id1;
    EXPECT_EQ(CDatabase(a, "").SameDatabase(CDatabase(b, "")), c.same) << c.what;
  }
}

TEST_F(SectionsDialogTest, TheWindowsOfTheProjectAreListedAndOkReplacesTheChoice) {
  MakeWindows();
  // Chosen earlier: the north elevation and a window deleted since.
  API_DatabaseInfo gone{};
  // No marker is created for this ID, so the dialog has no row for it and OK drops it from the
  // choice.
  gone.typeID = APIWind::Section;
  gone.databaseId[0] = 0x00090000;
  TakeoffModel.databases.Insert(north, -1);
  TakeoffModel.databases.Insert(CDatabase(gone, "Deleted"), -1);

  std::vector<DGHost::DialogState> steps;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == SectionsDialogId)
      steps.push_back(*state);
  });
  bool ok = false;
  // Row clicks toggle: row 1 marks A-A, row 2 unmarks North, which was marked from the earlier
  // choice. Only A-A is left when OK is clicked.
  EXPECT_EQ(Run("dialog 32525 rowclick 5 1 10 rowclick 5 2 10 click 1\n", &ok), (Names{"A-A"}));
  DGHost::SetStepObserver(nullptr);
  EXPECT_TRUE(ok);
  // The two row clicks are recorded; the click that closes the dialog adds no state.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].title, "Select Sections/Elevations");
  EXPECT_EQ(steps[0].width, 272);
  EXPECT_EQ(steps[0].height, 205);
  EXPECT_EQ(steps[0].Item(3).text, "Select Sections/Elevations:");
  const auto& rows = steps[0].Item(5).list.rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "A-A");
  EXPECT_EQ(rows[1][1], "North");
  EXPECT_EQ(rows[2][1], "South");
  // After the first click: A-A and North marked, South not; "All" unchecked.
  EXPECT_EQ(steps[0].Item(5).list.tabIcons[1][0], DG_LIST_CHECKEDICON);
  EXPECT_EQ(steps[0].Item(5).list.tabIcons[2][0], DG_LIST_UNCHECKEDICON);
  EXPECT_EQ(steps[0].Item(4).value, 0);
  ASSERT_EQ(TakeoffModel.databases.GetCount(), 1);
  EXPECT_EQ(TakeoffModel.databases[0].info.typeID, APIWind::Section);
  EXPECT_EQ(TakeoffModel.databases[0].info.databaseId[0], 0x00010001);

  // "All" marks every row; Cancel keeps the choice, OK takes them all in row order.
  EXPECT_EQ(Run("dialog 32525 click 4 click 2\n"), (Names{"A-A"}));
  EXPECT_EQ(Run("dialog 32525 click 4 click 1\n"), (Names{"A-A", "North", "South"}));
  // Unmarking one clears "All" again.
  steps.clear();
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == SectionsDialogId)
      steps.push_back(*state);
  });
  // The previous OK chose all three windows, so this click on row 3 unmarks South. Cancel then
  // leaves the model's choice alone.
  Run("dialog 32525 rowclick 5 3 10 click 2\n");
  // The observer holds a reference to the local vector, so it is removed before an assertion can
  // leave the test early.
  DGHost::SetStepObserver(nullptr);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].Item(4).value, 0);
}

TEST_F(SectionsDialogTest, AProjectWithoutSuchWindowsShowsAnEmptyListAndOkEmptiesTheChoice) {
  API_DatabaseInfo gone{};
  gone.typeID = APIWind::Elevation;
  TakeoffModel.databases.Insert(CDatabase(gone, "Old"), -1);
  EXPECT_EQ(Run("dialog 32525 click 2\n"), (Names{"Old"}));
  EXPECT_EQ(Run("dialog 32525 click 1\n"), (Names{}));
}

// --- Named list settings --------------------------------------------------------------------------------

// A 1 x 1 GIF image.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
                       "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 35);

// The list defaults, two parts made from them (one with a preview), one made from another part, one
// template made from them and one of no parent.
class SettingsSelectionTest : public QuantityFixture {
protected:
  void SetUp() override {
    QuantityFixture::SetUp();
    fs::create_directories(home / "lib");
  }
  // Removes the observer here as well, since a test may end with one still set that refers to its
  // local variables.
  void TearDown() override {
    DGHost::SetStepObserver(nullptr);
    QuantityFixture::TearDown();
  }
  // extra is inserted straight after the subtype, so it must bring its own leading comma. The
  // temporary stream closes at the end of the statement, which puts the file on disk before the
  // library is added.
  void Write(const std::string& name, const std::string& identity, const std::string& subtype,
             const std::string& extra = "") {
    std::ofstream(home / "lib" / (name + ".gsm"))
        << R"({"name": ")" << name << R"(", "identity": ")" << identity << R"(", "subtype": ")" << subtype << "\""
        << extra << R"(, "parameters": []})";
  }
  void Install(bool withListDefaults) {
    if (withListDefaults)
      Write("Mensurix_LIST_DEFAULT", "{L}-{D}", "");
    // The subtype equals the identity of the list defaults, which makes this part their child. The
    // preview data is a file name with its zero byte, kept by the explicit length 6, followed by
    // the image.
    Write("Cantiere", "{C}-{1}", "{L}-{D}",
          R"(, "sections": [{"type": "GIFF", "data": ")" + HostCore::EncodeBase64(std::string("c.gif\0", 6) + kGif) +
              R"("}])");
    Write("Ufficio", "{U}-{1}", "{L}-{D}");
    // The last three parts must be left out of the selection: one has another parent, one is a
    // template and one has no parent.
    Write("Altro", "{A}-{1}", "{X}-{Y}");
    Write("Modello", "{M}-{1}", "{L}-{D}", R"(, "template": true)");
    Write("Libero", "{F}-{1}", "");
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder((home / "lib").string(), error)) << error;
  }
  std::vector<std::string> Entries(const CDlgSettingsSelection& dialog) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < dialog.entries.GetCount(); ++i)
      names.push_back(dialog.entries[i].name.GetText());
    return names;
  }
  TempFolder home{"selection"};
};

TEST_F(SettingsSelectionTest, OnlyPartsMadeFromTheListDefaultsAreOffered) {
  Install(true);
  std::vector<DGHost::DialogState> steps;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == SettingsSelectionDialogId)
      steps.push_back(*state);
  });
  // Sets item 4 to 3, then selects the second entry of the list view, Ufficio. These two steps
  // give the two recorded states; OK adds none.
  HostCore::SetScript(HostCore::ParseScript("dialog 32512 set 4 3 select 3 2 click 1\n"));
  CDlgSettingsSelection dialog;
  ASSERT_TRUE(dialog.Run());
  EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"Cantiere", "Ufficio"}));
  // The four characters are packed with the first in the highest byte: G, S, Y, M gives
  // 0x4753594D.
  EXPECT_EQ(dialog.entries[0].code, ('G' << 24) | ('S' << 16) | ('Y' << 8) | 'M');
  EXPECT_TRUE(dialog.chosen);
  // The result is the part's index in the library, not its position in the list view.
  EXPECT_EQ(dialog.chosenIndex, HostCore::FindLibraryPart("Ufficio"));

  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].title, "Settings selection...");
  EXPECT_EQ(steps[0].width, 400);
  EXPECT_EQ(steps[0].height, 468);
  // The view size changes only the layout: list mode, 180 x 30 items, the same entries.
  const DGHost::ListViewState& view = steps[0].Item(3).listView;
  EXPECT_EQ(view.viewMode, DG_LVVM_LIST);
  EXPECT_EQ(view.itemWidth, 180);
  EXPECT_EQ(view.itemHeight, 30);
  EXPECT_EQ(view.imageWidth, 24);
  ASSERT_EQ(view.entries.size(), 2u);
  EXPECT_EQ(view.entries[0].data, HostCore::FindLibraryPart("Cantiere"));
  EXPECT_TRUE(view.entries[0].ownerDrawn);
  // The part with a preview is drawn with it; the one without stays empty.
  ASSERT_EQ(view.entries[0].drawing.size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this tests for the prefix
  // "dib".
  EXPECT_EQ(view.entries[0].drawing[0].rfind("dib", 0), 0u);
  EXPECT_TRUE(view.entries[1].drawing.empty());
}

TEST_F(SettingsSelectionTest, NothingChosenWithoutASelectionOrWithoutTheListDefaults) {
  Install(true);
  HostCore::SetScript(HostCore::ParseScript("dialog 32512 click 1\n"));
  CDlgSettingsSelection dialog;
  EXPECT_TRUE(dialog.Run());
  EXPECT_FALSE(dialog.chosen);

  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  // Install(false) merely skips writing the list defaults, so the file left by the first Install
  // has to be deleted or the new session would load it again.
  fs::remove(home / "lib" / "Mensurix_LIST_DEFAULT.gsm");
  Install(false);
  HostCore::SetScript(HostCore::ParseScript("dialog 32512 click 1\n"));
  CDlgSettingsSelection alone;
  // Run still answers true on OK with an empty list, so a caller has to look at chosen before
  // using the index.
  EXPECT_TRUE(alone.Run());
  EXPECT_TRUE(alone.entries.GetCount() == 0);
  EXPECT_FALSE(alone.chosen);
}

}  // namespace
