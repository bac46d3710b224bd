// The general geometry page of a stair made of elements, the preferred riser dialog, the size-unit label
// and the accessory list.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/ZR_Location.h"
#include "host/api/APIErrors.h"
#include "host/core/project/Project.h"
#include "host/dg/WinGDI.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/dg/DGTabPages.h"
#include "host/dg/DialogDefinition.h"
#include "stairs/model/StairElement.h"
#include "tests/stairs/dialogs/StairDialogSession.h"

namespace {

// Plays the element stair's geometry page and the preferred riser dialog from scripts, then reads
// what each showed from its closed state and what it stored from the settings or globals. The
// helpers for size unit, accessory list and preview run instead on a small modeless dialog built
// by the second fixture, whose items are read while it is open. Scripts and settings must be in
// place before a dialog runs, because the run returns only after its closing click.
class StairGeneralGeometry : public StairDialogSession {
protected:
  void SetUp() override {
    StairDialogSession::SetUp();
    // The base fixture prepares the creation of a type 1 stair. These two lines turn that into
    // editing a stair of type 0, whose page is the one tested here.
    StairDialogState.creating = false;
    StairDialogState.chosen_type = 0;
    // With the top tread counted out, a stair has one riser more than its rows have treads, which
    // the 19 in the tests below relies on.
    settings.SetDouble("top_tread", 0.0);
    settings.SetDouble("ZZYZX", 3.0);
  }
  // The stair's columns: kind and treads of each.
  void Columns(const std::vector<std::pair<int32_t, int32_t>>& columns) {
    // Only the count and the leading cells are written. Cells beyond the new count keep what an
    // earlier call put there, so the count alone decides how many rows are in use.
    settings.SetDouble("flight_number", static_cast<double>(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i) {
      settings.SetArrayDouble("tipo_scala", static_cast<int32_t>(i), -1, columns[i].first);
      // The stored number is one more than the treads: a flight of 8 treads is written as 9, and a
      // landing given as 0 is written as 1.
      settings.SetArrayDouble("enne", static_cast<int32_t>(i), -1, columns[i].second + 1);
    }
  }
  static DGHost::DialogState Page() { return Closed(kStairGeneralGeometryPageId); }
};

TEST_F(StairGeneralGeometry, RowsShowTheirRisesFromTheTotalHeight) {
  Columns({{0, 8}, {1, 0}, {0, 9}});
  RunSettings("click 2");
  const DGHost::DialogState page = Page();
  // The rows count 8, 1 and 9, since the landing counts as one although its column was given 0
  // treads. That makes 18, and the last riser up to the floor makes 19.
  const double R = 3.0 / 19;
  EXPECT_DOUBLE_EQ(page.Item(86).real, R);
  struct Row {
    int32_t row;
    int32_t count;
    const char* kind;
    bool countEnabled;
    int16_t kindPicture;
  } const rows[] = {{0, 8, "Flight", true, 32661}, {1, 1, "Landing", false, 32662}, {2, 9, "Flight", true, 32661}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    // Each row owns eight consecutive items, starting at 8 * row + 1. Row 1 therefore has its
    // count in item 12 and its rise in item 14, which for the landing is a single riser.
    const auto base = static_cast<int16_t>(8 * r.row);
    EXPECT_EQ(page.Item(base + 4).value, r.count);
    EXPECT_EQ(page.Item(base + 4).enabled, r.countEnabled);
    EXPECT_DOUBLE_EQ(page.Item(base + 6).real, r.count * R);
    // The popup counts its entries from 1: a flight is entry 1 and a landing entry 2.
    EXPECT_EQ(page.Item(base + 3).popUp.selected, static_cast<int16_t>(r.kind[0] == 'F' ? 1 : 2));
    EXPECT_EQ(page.Item(base + 3).popUp.entries.size(), 3u);
    EXPECT_EQ(page.Item(base + 2).icon, r.kindPicture);
    // A used row takes the even icon of its pair and an unused row the odd one: row 1 shows 32644,
    // while the unused row 3 shows 32647.
    EXPECT_EQ(page.Item(base + 1).icon, 32642 + 2 * r.row);
    EXPECT_EQ(page.Item(base + 8).text, "regular steps");
    EXPECT_FALSE(page.Item(base + 7).enabled);
  }
  for (int32_t row = 3; row < 10; ++row) {
    const auto base = static_cast<int16_t>(8 * row);
    EXPECT_EQ(page.Item(base + 1).icon, 32641 + 2 * row);
    EXPECT_EQ(page.Item(base + 2).icon, 32664);
    // Items 3 to 8 cover the row's inputs and displays, so nothing in an unused row can be edited.
    for (int16_t item = 3; item <= 8; ++item)
      EXPECT_FALSE(page.Item(base + item).enabled) << row << " " << item;
  }
  EXPECT_EQ(page.Item(88).text, "merge\r\nflights");
  EXPECT_FALSE(page.Item(87).enabled);
  // The base fixture left -1 here. Showing the page is enough to set the type, even though the
  // dialog was cancelled.
  EXPECT_EQ(StairTypeSettings.stair_type, 0);
}

TEST_F(StairGeneralGeometry, OkWritesOnlyTheHeight) {
  Columns({{0, 8}, {1, 0}, {0, 9}});
  // Every other value as it was before the dialog.
  auto snapshot = [this] {
    // Five single values and four arrays of ten cells give 45 numbers. They are compared without a
    // tolerance, so even a value written back with a rounding difference fails the test. The
    // height is left out because it is meant to change.
    std::vector<double> values;
    for (const char* name : {"flight_number", "top_tread", "land_thck", "A", "B"})
      values.push_back(settings.GetDouble(name));
    for (const char* name : {"enne", "tipo_scala", "enne2", "dislivello"})
      for (int32_t i = 0; i < 10; ++i)
        values.push_back(settings.GetArrayDouble(name, i, -1));
    return values;
  };
  const std::vector<double> before = snapshot();
  EXPECT_EQ(RunSettings("page 32534 set 84 3.8 click 1"), DG_OK);
  EXPECT_DOUBLE_EQ(settings.GetDouble("ZZYZX"), 3.8);
  // The total stays at 19 risers, so 3.8 gives 0.2 for each.
  EXPECT_DOUBLE_EQ(Page().Item(86).real, 3.8 / 19) << "the rows follow the height";
  EXPECT_EQ(snapshot(), before);
  // Cancel writes nothing.
  EXPECT_EQ(RunSettings("page 32534 set 84 2.2 click 2"), DG_CANCEL);
  // The value of the earlier OK must survive, not the 2.2 typed before Cancel and not the 3.0 from
  // the set-up.
  EXPECT_DOUBLE_EQ(settings.GetDouble("ZZYZX"), 3.8);
}

TEST_F(StairGeneralGeometry, AStairOfOneLandingIsAsHighAsTheLandingIsThick) {
  // A typed height of 2.5 is overridden for a single landing, which stays at 0.2. The last row
  // starts with a landing too but has a second column, so it keeps 3.0: both the number of columns
  // and the kind of the first one count.
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> columns;
    int32_t elementsInTheGlobalList;
    const char* steps;
    double height;
  } const cases[] = {
      {"one landing", {{1, 0}}, 0, "", 0.2},
      {"one landing, H changed", {{1, 0}}, 0, "page 32534 set 84 2.5", 0.2},
      {"one flight", {{0, 12}}, 1, "", 3.0},
      // The element list of another stair says nothing about this one.
      {"a landing first, then a flight", {{1, 0}, {0, 12}}, 1, "", 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Columns(c.columns);
    // The list gets a size that disagrees with the columns in some rows. With two columns and a
    // list of one, a page that asked the list for the number of elements would take the stair for
    // a single landing.
    StairElementList.SetSize(c.elementsInTheGlobalList);
    RunSettings(std::string(c.steps) + " click 1");
    EXPECT_DOUBLE_EQ(Page().Item(84).real, c.height);
    EXPECT_DOUBLE_EQ(settings.GetDouble("ZZYZX"), c.height);
    // OK has just stored the height, 0.2 after a landing. Without this line the next case would
    // start from that height instead of 3.0.
    settings.SetDouble("ZZYZX", 3.0);
  }
  // The list is global and outlives the fixture, so it is emptied for the tests that follow.
  StairElementList.SetSize(0);
}

// --- The preferred riser dialog -----------------------------------------------------------------------

TEST_F(StairGeneralGeometry, ThePreferredRiserIsKeptFromOneOpeningToTheNext) {
  // The rows build on each other and must stay in this order, starting from the 0.17 of the
  // set-up. The fourth shows 0.2 when it closes but is cancelled, so 0.18 is kept and the fifth
  // opens with it.
  struct Step {
    const char* line;
    double shown, kept;
  } const steps[] = {
      {"dialog 32590 click 1", 0.17, 0.17},
      {"dialog 32590 page 32591 set 4 0.18 click 1", 0.18, 0.18},
      {"dialog 32590 click 2", 0.18, 0.18},
      {"dialog 32590 page 32591 set 4 0.2 click 2", 0.2, 0.18},
      {"dialog 32590 click 1", 0.18, 0.18},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    Run(kStairPreferredRiserDialog, StairPreferredRiserDialog, std::string(s.line) + "\n");
    EXPECT_DOUBLE_EQ(Closed(kStairPreferredRiserPage).Item(4).real, s.shown);
    EXPECT_DOUBLE_EQ(preferred_riser, s.kept);
  }
  EXPECT_EQ(Closed(kStairPreferredRiserPage).Item(3).text, "Preferred riser value:");
  EXPECT_EQ(Closed(kStairPreferredRiserDialog).title, "Tremalto");
}

// --- Size unit and accessories ------------------------------------------------------------------------

class StairPageDialog : public StairDialogSession {
protected:
  // A dialog of its own with a text (1), a list view (42) and a text (43), open until the test ends.
  int16_t Open() {
    DGHost::DialogDefinition definition;
    std::string error;
    EXPECT_TRUE(DGHost::ParseDialogDefinition(
        "dialog modeless 600 400 \"\"\n"
        "item 1 text 0 0 40 16 \"unit\"\n"
        + [] {
            std::string items;
            // Separators take the numbers 2 to 41, so the item numbers run without a gap up to the
            // list at 42.
            for (int i = 2; i <= 41; ++i)
              items += "item " + std::to_string(i) + " separator 0 0 1 1\n";
            return items;
          }() +
            "item 42 listview 0 20 300 300\n"
            "item 43 text 0 330 300 16 \"\"\n",
        definition, error))
        << error;
    return DGHost::BuildDialog(definition, 1, nullptr, 0);
  }
  // Returns a copy of the list's state at the moment of the call. A later fill does not change it,
  // so the tests call this again after each one, and the dialog must still be open.
  static DGHost::ListViewState List(int16_t dialId) { return DGHost::FindDialog(dialId)->Item(42).listView; }

  // Writes a minimal part that has no preview section and uses its name as its identity as well.
  // The file alone makes no loaded part: the folder has to be added to the library afterwards.
  static void WritePart(const std::filesystem::path& file, const std::string& name) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{\"name\": \"" << name << "\", \"type\": \"object\", \"identity\": \"{" << name
                        << "}\", \"subtype\": \"\", \"A\": 1, \"B\": 1, \"parameters\": []}\n";
  }
};

TEST_F(StairPageDialog, TheSizeUnitFollowsTheWorkingUnits) {
  const int16_t dialId = Open();
  struct Case {
    int32_t unit;
    const char* shown;
  } const cases[] = {{0, "mm"}, {1, "mm"}, {2, "mm"}, {3, "Pt"}, {7, "Pt"}};
  for (const Case& c : cases) {
    HostCore::SetWorkingUnits(API_WorkingUnitPrefs{c.unit});
    EXPECT_EQ(StairShowSizeUnit(dialId, 1), NoError);
    EXPECT_EQ(DGHost::FindDialog(dialId)->Item(1).text, c.shown) << c.unit;
  }
  // The last case left "Pt" on display, while unit 0 would show "mm". The text can therefore tell
  // a refused request from one that went through.
  HostCore::SetWorkingUnits(API_WorkingUnitPrefs{0});
  HostCore::RefuseOperation("GPRF", APIERR_REFUSED);
  EXPECT_EQ(StairShowSizeUnit(dialId, 1), APIERR_REFUSED);
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(1).text, "Pt") << "a refused request changes nothing";
}

TEST_F(StairPageDialog, TheAccessoryListShowsTheLoadedPartsOfItsFolderByName) {
  const int16_t dialId = Open();
  const std::filesystem::path library = std::filesystem::path(ZR_GetAddOnLocation(true).GetPath().GetText()) / "Tremalto.Lib";
  const std::filesystem::path folder = library / "Accessories";
  // No folder yet.
  EXPECT_EQ(StairFillAccessoryList(dialId, 42, "post_b"), ZR_ERR_NOMEMORY);
  EXPECT_TRUE(List(dialId).entries.empty());
  // The item after the list, 43, receives the folder's path even though the fill failed.
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(43).text, folder.string());

  WritePart(folder / "post_c.gsm", "post_c");
  WritePart(folder / "post_a.gsm", "post_a");
  WritePart(folder / "deeper" / "post_b.gsm", "post_b");  // loaded, but not in the folder itself
  WritePart(folder / "newel_b.gsm", "newel_b");
  std::ofstream(folder / "notes.txt") << "not a part\n";
  std::string error;
  // Loading has to come after the four parts are written and before post_0 is. Only then does the
  // list show whether it goes by loaded parts or by the files on disk.
  ASSERT_TRUE(HostCore::AddLibraryFolder(library.string(), error)) << error;
  WritePart(folder / "post_0.gsm", "post_0");  // written after loading: names no loaded part
  EXPECT_GT(ZR_FindLibPart("post_b", ZR_LibPartTypeObject), 0) << "the parts of subfolders are loaded";

  EXPECT_EQ(StairFillAccessoryList(dialId, 42, "post_c"), NoError);
  const DGHost::ListViewState list = List(dialId);
  std::vector<std::string> names;
  for (const DGHost::ListViewEntry& entry : list.entries) {
    names.push_back(entry.text);
    EXPECT_TRUE(entry.ownerDrawn);
    // Each entry carries the index of its loaded part, so a choice in the list leads to the part
    // without another search by name.
    EXPECT_EQ(entry.data, ZR_FindLibPart(entry.text.c_str(), ZR_LibPartTypeObject));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"newel_b", "post_a", "post_c"}));
  // Positions count from 1, and post_c is the third name after sorting.
  EXPECT_EQ(list.selected, 3) << "the current name stays selected";
  EXPECT_EQ(list.viewMode, DG_LVVM_ICONS);
  EXPECT_EQ(list.imageWidth, 64);
  EXPECT_EQ(list.itemWidth, 96);
}

TEST_F(StairPageDialog, PreviewsBecomeTheItemsImage) {
  // The length is given because the data contains zero bytes. Built from the pointer alone, the
  // string would end at the first of them.
  const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
                        "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                        35);
  const std::filesystem::path folder = home / "previews";
  std::filesystem::create_directories(folder);
  // The section holds a file name, its closing zero and then the image. The explicit length 9 is
  // the eight characters of the name plus that zero, which would otherwise be lost before
  // encoding.
  std::ofstream(folder / "Post_gif.gsm")
      << R"({"name": "Post_gif", "type": "object", "identity": "{post}", "subtype": "", "parameters": [],
             "sections": [{"type": "GIFF", "subIdent": 0, "data": ")"
      << HostCore::EncodeBase64(std::string("post.gif\0", 9) + gif) << R"("}]})";
  WritePart(folder / "Post_plain.gsm", "Post_plain");
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
  const int32_t withPreview = ZR_FindLibPart("Post_gif", ZR_LibPartTypeObject);
  const int32_t without = ZR_FindLibPart("Post_plain", ZR_LibPartTypeObject);
  ASSERT_GT(withPreview, 0);
  ASSERT_GT(without, 0);

  const int16_t dialId = Open();
  // The baseline is taken once the dialog exists, so later differences come from the preview
  // images alone.
  const int64_t objects = WinStandIn::LiveObjectCount();
  StairShowPartPreview(withPreview, dialId, 1);
  void* first = DGGetItemImage(dialId, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(1).imageWidth, 1);
  // Shown again: the earlier image is given back.
  StairShowPartPreview(withPreview, dialId, 1);
  // Two calls leave one additional object. A count of two would mean that the replaced bitmap was
  // never deleted.
  EXPECT_EQ(WinStandIn::LiveObjectCount(), objects + 1);
  void* second = DGGetItemImage(dialId, 1);
  // Nothing changes for index 0 or a part without a preview.
  StairShowPartPreview(0, dialId, 1);
  StairShowPartPreview(without, dialId, 1);
  EXPECT_EQ(DGGetItemImage(dialId, 1), second);
  // The image is detached before it is deleted, so the item never refers to a bitmap that is gone.
  // Whoever takes the image off the item has to delete it, and the count then returns to the
  // baseline.
  DGSetItemImage(dialId, 1, nullptr);
  DeleteObject(static_cast<HBITMAP>(second));
  EXPECT_EQ(WinStandIn::LiveObjectCount(), objects);
}

TEST(StairAccessoryOrder, SortedByNameKeepingTheOrderOfEqualNames) {
  // The numbers tell equal names apart. The sort must keep 3 before 6 for post_a and 1 before 4
  // for post_b, which an unstable sort could swap.
  std::vector<std::pair<std::string, DGUserData>> entries = {
      {"post_b", 1}, {"Newel", 2}, {"post_a", 3}, {"post_b", 4}, {"newel", 5}, {"post_a", 6}};
  StairSortAccessoryEntries(entries);
  const std::vector<std::pair<std::string, DGUserData>> expected = {
      {"Newel", 2}, {"newel", 5}, {"post_a", 3}, {"post_a", 6}, {"post_b", 1}, {"post_b", 4}};
  EXPECT_EQ(entries, expected);
}

}  // namespace
