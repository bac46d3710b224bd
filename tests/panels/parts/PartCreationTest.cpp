// "CREATE PANEL" (button 2) and "CREATE MODULE" (button 3), run from the palette with every dialog and
// file choice scripted: the new part in the library folder, its parameters, parent, preview and script,
// the module file beside it, and the selections and failures that make nothing.
#include <filesystem>

#include <nlohmann/json.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIAttributes.h"
#include "host/core/attributes/Attributes.h"
#include "panels/parts/PartCreation.h"
#include "panels/parts/PartScriptEdits.h"
#include "tests/panels/PaletteSession.h"

namespace {

// Drives the creation of panel and module parts end to end: a test draws fills or places panels,
// selects them, plays a script of palette clicks, dialog answers and a file choice, then inspects
// what the run left behind. The fixture's static helpers build the elements and read finished
// parts back through the library, so a check sees the stored part and not the command's own
// variables. Two orders matter: the selection must stand before the palette button is clicked, and
// the alert count must be taken before the script is played. The derived module fixture adds rows
// of panels and reuses the rest.
class PartCreation : public PaletteSession {
protected:
  // Set in the constructor because gtest constructs the fixture before it calls SetUp, so the flag
  // is already in place when the session starts.
  PartCreation() { registerEmbedded = true; }

  // A fill of one contour through the points (closed here), not selected.
  static API_Elem_Head Fill(const std::vector<API_Coord>& points) {
    // Slot 0 is a filler: the contour's points count from 1, so the first real corner lands at
    // index 1.
    std::vector<API_Coord> coords{{0, 0}};
    coords.insert(coords.end(), points.begin(), points.end());
    coords.push_back(points.front());
    // Contour ends also count from 1, after a leading 0. A rectangle gives 1 filler + 4 corners +
    // 1 closing point = 6 entries, so its single contour ends at index 5.
    std::vector<int32_t> ends{0, static_cast<int32_t>(coords.size()) - 1};
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    API_Element element{};
    element.header.typeID = APIElem::Fill;
    element.header.layer = 1;
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    // The memo owns both handles made above, so this one call releases them. The header is a plain
    // value and stays usable after it.
    HostElementMemoFree(&memo);
    return element.header;
  }
  static API_Elem_Head Rectangle(double x0, double y0, double x1, double y1) {
    // The corners run counter-clockwise when x0 < x1 and y0 < y1; Fill adds the closing point
    // itself.
    return Fill({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  }

  // A placed panel of the shipped part (0.6 x 0.6 by default) with its material.
  static API_Elem_Head Panel(const char* part, double x, double y, int16_t material) {
    const int32_t libInd = ZR_FindLibPart(part, ZR_LibPartTypeObject);
    EXPECT_GT(libInd, 0) << part;
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.layer = 1;
    element.object.libInd = libInd;
    element.object.pos = API_Coord{x, y};
    API_ElementMemo memo{};
    // Starts from the part's own parameter list, so whatever is not overridden below keeps the
    // library's default. The list then belongs to the memo and goes with it.
    EXPECT_EQ(HostLibPartGetParams(libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
    ZR_ParamAccessor accessor(memo.params, true, true);
    // The 0.6 set here must match the 0.6 step in FloorPanels, or the panels of a row would
    // overlap or leave gaps and the expected module widths would no longer hold.
    accessor.SetDouble("A", 0.6);
    accessor.SetDouble("B", 0.6);
    accessor.SetDouble("ZZYZX", 0.02);
    accessor.SetDouble("material_1", material);
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    return element.header;
  }

  // Returns void because gtest's ASSERT macros can only leave a void function. A failed ASSERT
  // ends this helper alone; the calling test goes on.
  static void SelectOnly(const std::vector<API_Elem_Head>& heads) {
    // Clears the previous selection first, since the call below adds to what is selected. Without
    // this, elements from an earlier pass of a loop would still count.
    HostSelectionSet(nullptr, 0, false);
    ZR_List<API_Elem_Head> list;
    for (const API_Elem_Head& head : heads)
      list.Insert(head, -1);
    GSHandle neigs = nullptr;
    ASSERT_TRUE(ZR_ElemHeadsToNeigs(list, &neigs));
    ASSERT_EQ(HostSelectionSet(neigs, static_cast<int32_t>(heads.size()), true), NoError);
    // The handle was allocated for this function by the conversion, so it is released here once
    // the selection has been set.
    BMKillHandle(&neigs);
  }

  std::filesystem::path Library() const { return home / "Brevanto.Lib"; }

  // The last alert's text, "" when none was shown since the mark.
  std::string AlertSince(std::size_t mark) const {
    // The mark is the number of alerts before the run. With a mark of 3 and 4 alerts now, the
    // newest text is returned; with 3 still, the result is empty. If several were shown, only the
    // last one is seen.
    return DGHost::Alerts().size() > mark ? DGHost::Alerts().back().largeText : std::string();
  }

  // An absent section and an empty one both come back as an empty string, so a comparison with ""
  // accepts either.
  static std::string Section(int32_t index, const char* type) {
    ZR_LibPartSection section;
    if (!ZR_FindLibPartSection(index, type, section, nullptr) || section.data == nullptr)
      return std::string();
    // The length comes from the handle and not from a terminator, because a preview section holds
    // zero bytes that would cut the string short.
    return std::string(*section.data, static_cast<std::size_t>(BMGetHandleSize(section.data)));
  }

  // The file id is taken by value, which gives the host call a writable copy to point at.
  static std::string Identity(int16_t file) {
    char text[API_UniqueIDLen] = {};
    EXPECT_EQ(HostUtilityRequest(HostOps::FourCC("GLUI"), &file, text), NoError);
    return text;
  }

  // Reads either one value or a whole array: with cells given, the array goes there and the return
  // value is just 0.0. The parameter list is fetched afresh on each call and released before
  // returning.
  static double PartValue(int32_t index, const char* name, std::vector<double>* cells = nullptr) {
    GSHandle params = nullptr;
    EXPECT_EQ(HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params), NoError);
    ZR_ParamAccessor accessor(params, true, true);
    double value = 0.0;
    if (cells != nullptr)
      *cells = Cells(accessor, name);
    else
      value = accessor.GetDouble(name);
    HostLibPartParamsFree(&params);
    return value;
  }

  // Materials "M1" .. "Mn" of the project.
  static std::vector<int16_t> Materials(int n) {
    // The result keeps creation order, so entry 0 is the index of "M1". Tests rely on that order
    // when they compare a part's material array cell by cell.
    std::vector<int16_t> out;
    for (int i = 1; i <= n; ++i)
      out.push_back(HostCore::AddAttribute(API_MaterialID, "M" + std::to_string(i)));
    return out;
  }
};

// A 2 x 1 fill at (3,4)..(5,5): a panel part of width 2 and depth 1 whose outline starts at (0, 0), a
// floor panel by its parent, without ancestry, with the rendered preview.
TEST_F(PartCreation, APanelPartTakesTheFillsShapeFromTheOrigin) {
  // The fill lies away from the origin on purpose of the check: a part that kept plan coordinates
  // would show a minimum of (3, 4) below instead of (0, 0).
  SelectOnly({Rectangle(3, 4, 5, 5)});
  const std::size_t mark = DGHost::Alerts().size();
  const std::string target = (Library() / "Square Panel.gsm").string();
  // The answers stand in the order the run asks for them: creation dialog, file choice, success
  // message. Item 16 is the value that arrives in ZZYZX.
  Play("palette 32400 click 2\ndialog 32502 set 16 0.03 click 1\nfile \"" + target + "\"\ndialog 32733 click 1\n");
  EXPECT_EQ(AlertSince(mark), "");
  EXPECT_TRUE(DGHost::LastClosedDialog(32733).has_value()) << "\"Object successfully created!\"";
  const auto shown = DGHost::LastClosedDialog(32502);
  ASSERT_TRUE(shown.has_value());
  // 5 - 3 = 2 and 5 - 4 = 1: both sizes are measured from the fill, and the first field is
  // disabled so it cannot be typed over.
  EXPECT_DOUBLE_EQ(shown->Item(12).real, 2.0);
  EXPECT_DOUBLE_EQ(shown->Item(14).real, 1.0);
  EXPECT_FALSE(shown->Item(12).enabled);

  ASSERT_TRUE(std::filesystem::exists(target));
  const int32_t part = ZR_FindLibPart("Square Panel", ZR_LibPartTypeObject);
  ASSERT_GT(part, 0);
  EXPECT_DOUBLE_EQ(PartValue(part, "A"), 2.0);
  EXPECT_DOUBLE_EQ(PartValue(part, "B"), 1.0);
  EXPECT_DOUBLE_EQ(PartValue(part, "ZZYZX"), 0.03);
  std::vector<double> nodes;
  PartValue(part, "panel_nodes", &nodes);
  // Four corners of three numbers each (x, y, status) are the least a rectangle can have.
  ASSERT_GE(nodes.size(), 12u);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (std::size_t i = 0; i + 2 < nodes.size(); i += 3) {
    // Rows with status -1 close a contour and are not corners of their own, so they stay out of
    // the extent.
    if (nodes[i + 2] == -1)
      continue;
    minX = std::min(minX, nodes[i]);
    minY = std::min(minY, nodes[i + 1]);
    maxX = std::max(maxX, nodes[i]);
    maxY = std::max(maxY, nodes[i + 1]);
  }
  EXPECT_DOUBLE_EQ(minX, 0.0);
  EXPECT_DOUBLE_EQ(minY, 0.0);
  EXPECT_DOUBLE_EQ(maxX, 2.0);
  EXPECT_DOUBLE_EQ(maxY, 1.0);

  ZR_String parent("");
  ASSERT_TRUE(GetLibPartParentId(part, parent));
  EXPECT_EQ(std::string(parent.GetText()), Identity(32511));
  // The settings dialog's chooser offers it among the floor panels.
  ZR_String floorPanels("");
  ASSERT_TRUE(ZR_GetLibPartOwnId(ZR_FindLibPart("Brvn_floor_panel", ZR_LibPartTypeObject), floorPanels));
  // Begins with a different part, so the comparison after the call shows that the chooser really
  // changed the index. The scripted answer has to be queued before the call that opens the dialog.
  int32_t chosen = ZR_FindLibPart("F_Panel 01", ZR_LibPartTypeObject);
  Script("dialog OBJS choose \"Square Panel\"\n");
  ASSERT_EQ(ChooseLibPartInSettingsDialog(chosen, nullptr, floorPanels.GetText(), APIElem::Object,
                                          HostOps::FourCC("12F3"), true),
            NoError);
  EXPECT_EQ(chosen, part);
  // The template this kind of part is made from does carry an ancestry section, so an empty one
  // here shows that it was not copied along.
  EXPECT_EQ(Section(part, "ANCS"), "");
  const std::string preview = Section(part, "GIFF");
  ASSERT_GT(preview.size(), 20u);
  // The explicit length of 12 is needed because the text contains a zero byte: 7 characters, the
  // zero, then "GIF8". Without it the expected string would end after "vnd/GIF".
  EXPECT_EQ(preview.substr(0, 12), std::string("vnd/GIF\0GIF8", 12));
  // Skips the 8-byte prefix to reach the image itself. Its bytes 6 to 9 hold width and height, low
  // byte first; the size check above keeps these reads inside the string.
  const auto* gif = reinterpret_cast<const unsigned char*>(preview.data() + 8);
  EXPECT_EQ(gif[6] | (gif[7] << 8), 128);
  EXPECT_EQ(gif[8] | (gif[9] << 8), 128);
  // The temporary instance of the preview is gone; the fill stays, nothing is selected.
  int32_t objects = 0;
  HostElementGetCount(APIElem::Object, &objects);
  // Indices start at 1. The count itself is not required to be 0; what matters is that no index up
  // to it still yields an object.
  for (int32_t i = 1; i <= objects; ++i) {
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.header.index = i;
    EXPECT_NE(HostElementGet(&object), NoError) << "no object left in the project";
  }
  API_SelectionInfo info{};
  GSHandle neigs = nullptr;
  HostSelectionGet(&info, &neigs, false);
  BMKillHandle(&neigs);
  EXPECT_EQ(info.sel_nElem, 0);
}

// A ceiling panel: the floor switch off gives the ceiling panel subtype as parent.
TEST_F(PartCreation, ACeilingPanelPartBelongsToTheCeilingPanels) {
  SelectOnly({Rectangle(0, 0, 1, 1)});
  const std::string target = (Library() / "Ceiling Tile.gsm").string();
  // Item 7 is switched before OK is clicked; the order counts, because OK closes the dialog.
  Play("palette 32400 click 2\ndialog 32502 click 7 click 1\nfile \"" + target + "\"\ndialog 32733 click 1\n");
  const int32_t part = ZR_FindLibPart("Ceiling Tile", ZR_LibPartTypeObject);
  ASSERT_GT(part, 0);
  ZR_String parent("");
  ASSERT_TRUE(GetLibPartParentId(part, parent));
  EXPECT_EQ(std::string(parent.GetText()), Identity(32504));
}

// What makes no panel part: a wrong selection, a cancelled dialog or file choice, a name that would
// change the script; the project and the library are left as they were.
TEST_F(PartCreation, APanelPartNeedsOneFillAndASafeName) {
  struct Case {
    const char* what;
    int fills;
    bool wall;
    std::string answers;
    std::string alert;
  };
  const std::string safe = (Library() / "Never.gsm").string();
  // An empty alert means the run ends silently, as after a cancel. In the last case the C++
  // literal yields Bad\"Name.gsm, and the backslash keeps the quote from ending the quoted path in
  // the script.
  const Case cases[] = {
      {"two fills", 2, false, "", "Select only one fill to execute this command"},
      {"a wall", 0, true, "", "Select only one fill to execute this command"},
      {"nothing", 0, false, "", "Select only one fill to execute this command"},
      {"dialog cancelled", 1, false, "dialog 32502 click 2\n", ""},
      {"file cancelled", 1, false, "dialog 32502 click 1\nfile cancel\n", ""},
      {"a quote in the name", 1, false, "dialog 32502 click 1\nfile \"" + (Library() / "Bad\\\"Name.gsm").string() + "\"\n",
       "The name must not contain a line break or a double quote (\")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<API_Elem_Head> heads;
    // Fills are 2 wide and start 3 apart, so they never touch. Those of earlier cases stay in the
    // project; only the selection decides what the command sees.
    for (int i = 0; i < c.fills; ++i)
      heads.push_back(Rectangle(i * 3.0, 0, i * 3.0 + 2, 1));
    if (c.wall)
      heads.push_back(Selected(APIElem::Wall));
    SelectOnly(heads);
    // Counts the library folder's entries before the run, so that a stray file under whatever name
    // is noticed afterwards.
    const std::size_t files = std::distance(std::filesystem::directory_iterator(Library()), {});
    const std::size_t mark = DGHost::Alerts().size();
    Play("palette 32400 click 2\n" + c.answers);
    EXPECT_EQ(AlertSince(mark), c.alert);
    EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Library()), {})), files);
    // The shared covering state must be empty again after each refusal or cancel, or the next
    // command would start with leftovers.
    EXPECT_TRUE(Covering.outline.GetCount() == 0 && Covering.selection.GetCount() == 0);
  }
  EXPECT_FALSE(std::filesystem::exists(safe));
}

// OK of both creation dialogs stays disabled while the host keeps the zoomed detail on rebuild.
TEST_F(PartCreation, OkIsDisabledWhileTheZoomedDetailIsKept) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    // Sets the preference explicitly in both passes, so neither depends on the session's default.
    Play(std::string("preferences keepzoom ") + (keep ? "on" : "off") + "\n");
    SelectOnly({Rectangle(0, 0, 1, 1)});
    // Cancelling works whether or not OK is enabled, and the closed dialog's record still tells
    // the state of item 1.
    Play("palette 32400 click 2\ndialog 32502 click 2\n");
    const auto panel = DGHost::LastClosedDialog(32502);
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->Item(1).enabled, !keep);
    SelectOnly({Panel("F_Panel 01", 0, 0, 1)});
    Play("palette 32400 click 3\ndialog 32525 click 2\n");
    const auto module = DGHost::LastClosedDialog(32525);
    ASSERT_TRUE(module.has_value());
    EXPECT_EQ(module->Item(1).enabled, !keep);
  }
}

// Adds rows of touching panels to the part fixture, whose helpers for selecting, playing and
// reading back serve the module tests unchanged.
class ModuleCreation : public PartCreation {
protected:
  // Floor panels in a row from (0,0), 0.6 apart, each with the next material of the list.
  std::vector<API_Elem_Head> FloorPanels(const std::vector<int16_t>& materials) {
    std::vector<API_Elem_Head> heads;
    for (std::size_t i = 0; i < materials.size(); ++i)
      heads.push_back(Panel("F_Panel 01", 0.6 * static_cast<double>(i), 0.0, materials[i]));
    return heads;
  }
};

// Five floor panels of five materials, trimmed to a fill: the module part, its edited script as its 3D
// script, the module file beside it, the temporary object left in the library folder.
TEST_F(ModuleCreation, AModuleOfFivePanelsTrimmedToAFill) {
  const std::vector<int16_t> materials = Materials(5);
  std::vector<API_Elem_Head> heads = FloorPanels(materials);
  // The fill spans x 0.3 to 2.1 while the fifth panel is placed at x 2.4, outside it. That panel
  // is still expected in the material list and in the module file: trimming cuts the model and
  // does not filter the selection.
  heads.push_back(Rectangle(0.3, 0.1, 2.1, 0.5));
  SelectOnly(heads);
  const std::size_t mark = DGHost::Alerts().size();
  const std::string target = (Library() / "Five Tiles.gsm").string();
  Play("palette 32400 click 3\ndialog 32525 set 11 0.05 click 1\nfile \"" + target + "\"\ndialog 32733 click 1\n");
  EXPECT_EQ(AlertSince(mark), "");
  EXPECT_TRUE(DGHost::LastClosedDialog(32733).has_value()) << "\"Object successfully created!\"";
  const auto shown = DGHost::LastClosedDialog(32525);
  ASSERT_TRUE(shown.has_value());
  // 2.1 - 0.3 and 0.5 - 0.1 are not exact in binary floating point, hence the tolerance.
  EXPECT_NEAR(shown->Item(7).real, 1.8, 1e-9) << "the fill's width";
  EXPECT_NEAR(shown->Item(9).real, 0.4, 1e-9);

  const int32_t part = ZR_FindLibPart("Five Tiles", ZR_LibPartTypeObject);
  ASSERT_GT(part, 0);
  EXPECT_NEAR(PartValue(part, "A"), 1.8, 1e-9);
  EXPECT_NEAR(PartValue(part, "B"), 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(PartValue(part, "ZZYZX"), 0.05);
  EXPECT_DOUBLE_EQ(PartValue(part, "enne_materiali"), 5.0);
  std::vector<double> cells;
  PartValue(part, "materiali", &cells);
  // The array keeps its full 21 cells however few are used; the first unused one must be 0, and
  // the separate count tells how many are valid.
  ASSERT_EQ(cells.size(), 21u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(cells[i], materials[i]) << i;
  EXPECT_EQ(cells[5], 0.0);
  ZR_String parent("");
  ASSERT_TRUE(GetLibPartParentId(part, parent));
  EXPECT_EQ(std::string(parent.GetText()), Identity(32512));
  EXPECT_EQ(Section(part, "ANCS"), "");

  const std::string script = Section(part, "3DSC");
  const std::vector<std::string> lines = SplitScriptText(script);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].find("Five Tiles.gsm"), 2u) << lines[0];
  EXPECT_NE(script.find("! Brevanto 3D model"), std::string::npos);
  // The model is scaled by the thickness parameter over the thickness it was made with: at 0.05
  // the factor is 1, at 0.1 it would be 2.
  EXPECT_NE(script.find("MULZ ZZYZX/ 0.05\r\n"), std::string::npos);
  // Script arrays count from 1, so cells[0] above is materiali [1] here.
  for (int k = 1; k <= 5; ++k)
    EXPECT_NE(script.find("material_1 = materiali [" + std::to_string(k) + "]\r\n"), std::string::npos) << k;
  // No material may still be looked up by name, since the part takes its materials from its array
  // parameter.
  EXPECT_EQ(script.find("IND ("), std::string::npos);
  EXPECT_NE(script.find("CUTPOLYA 6,1,0,\r\n0.3,0.1,8,\r\n2.1,0.1,8,\r\n2.1,0.5,8,\r\n"), std::string::npos);
  // The tail is exactly 20 characters: two line ends (4) and two CUTEND lines of 8 each.
  EXPECT_EQ(script.substr(script.size() - 20), "\r\n\r\nCUTEND\r\nCUTEND\r\n");

  const std::string temporary = (Library() / kTempTextObjectName).string();
  EXPECT_TRUE(std::filesystem::exists(temporary));
  const std::filesystem::path moduleFile = Library() / "Five Tiles.mod";
  ASSERT_TRUE(std::filesystem::exists(moduleFile));
  std::ifstream in(moduleFile);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"module\": 1"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(text.str())["elements"].size(), 5u) << "the panels, not the fill";
}

// Ceiling panels make a ceiling module: its parent is the ceiling module subtype.
TEST_F(ModuleCreation, CeilingPanelsMakeACeilingModule) {
  const std::vector<int16_t> materials = Materials(1);
  // Both panels share one material, which must be counted once. The width without a fill is 0.6 +
  // 0.6 = 1.2.
  SelectOnly({Panel("C_Panel 01", 0, 0, materials[0]), Panel("C_Panel 01", 0.6, 0, materials[0])});
  Play("palette 32400 click 3\ndialog 32525 click 1\nfile \"" + (Library() / "Ceiling Pair.gsm").string() +
       "\"\ndialog 32733 click 1\n");
  const int32_t part = ZR_FindLibPart("Ceiling Pair", ZR_LibPartTypeObject);
  ASSERT_GT(part, 0);
  ZR_String parent("");
  ASSERT_TRUE(GetLibPartParentId(part, parent));
  EXPECT_EQ(std::string(parent.GetText()), Identity(32505));
  EXPECT_NEAR(PartValue(part, "A"), 1.2, 1e-9) << "the panels' width without a fill";
  EXPECT_NEAR(PartValue(part, "B"), 0.6, 1e-9);
  EXPECT_DOUBLE_EQ(PartValue(part, "enne_materiali"), 1.0);
  EXPECT_EQ(Section(part, "3DSC").find("CUTPOLYA"), std::string::npos) << "no fill, no cut";
}

// The selections that make no module, each with its message, and nothing written.
TEST_F(ModuleCreation, WrongSelectionsAndTooManyMaterialsAreRefused) {
  struct Case {
    const char* what;
    int floorPanels;
    int ceilingPanels;
    int fills;
    bool wall;
    bool triangle;
    const char* alert;
  };
  // \x96 is the dash in the Windows-1252 code page. The space after it matters: a hex escape
  // swallows any hex digits that follow directly.
  const char* select = "To execute the command, select only one Brevanto object \x96 either a floor panel or "
                       "ceiling panel \x96 and, if desired, a fill";
  const Case cases[] = {
      {"nothing", 0, 0, 0, false, false, select},
      {"floor and ceiling panels", 2, 1, 0, false, false, select},
      {"a panel and a wall", 1, 0, 0, true, false, select},
      {"a fill alone", 0, 0, 1, false, false, select},
      {"two fills", 2, 0, 2, false, false, select},
      {"a three-sided fill", 2, 0, 0, false, true, "The fill must have at least 4 sides for the command to be executed"},
      {"22 materials", 22, 0, 0, false, false, "Number of materials chosen exceeds number of materials allowed"},
  };
  // Made once, outside the loop; each case takes the first few. 22 is one more than the 21 cells
  // of a module part's material array.
  const std::vector<int16_t> materials = Materials(22);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<API_Elem_Head> heads =
        FloorPanels(std::vector<int16_t>(materials.begin(), materials.begin() + c.floorPanels));
    for (int i = 0; i < c.ceilingPanels; ++i)
      heads.push_back(Panel("C_Panel 01", 0.0, 2.0, materials[0]));
    for (int i = 0; i < c.fills; ++i)
      heads.push_back(Rectangle(i * 3.0, 0, i * 3.0 + 2, 1));
    if (c.triangle)
      heads.push_back(Fill({{0, 0}, {1, 0}, {0, 1}}));
    if (c.wall)
      heads.push_back(Selected(APIElem::Wall));
    if (!heads.empty())
      SelectOnly(heads);
    else
      HostSelectionSet(nullptr, 0, false);
    const std::size_t mark = DGHost::Alerts().size();
    Play("palette 32400 click 3\n");
    EXPECT_EQ(AlertSince(mark), c.alert);
    // The refusal has to come before the dialog opens and before the 3D model is saved, so there
    // is neither a dialog record nor a temporary object.
    EXPECT_FALSE(DGHost::LastClosedDialog(32525).has_value()) << "no dialog shown";
    EXPECT_FALSE(std::filesystem::exists(Library() / kTempTextObjectName));
  }
}

// A save of the 3D model the host refuses: status 2 before any edit, an older temporary object of
// another run is not made into the new part, and nothing new is written.
TEST_F(ModuleCreation, ARefusedModelSaveMakesNothing) {
  const std::vector<int16_t> materials = Materials(2);
  SelectOnly(FloorPanels(materials));
  // This first run must succeed: it leaves the temporary object that the refused run below could
  // mistake for its own.
  Play("palette 32400 click 3\ndialog 32525 click 1\nfile \"" + (Library() / "First.gsm").string() + "\"\ndialog 32733 click 1\n");
  ASSERT_GT(ZR_FindLibPart("First", ZR_LibPartTypeObject), 0);
  int32_t temporary = -1;
  ASSERT_TRUE(FindTempTextObject(temporary));
  const std::string older = Section(temporary, "3DSC");

  SelectOnly(FloorPanels(materials));
  // Refused only now, because the first run needs the same operation to work.
  HostCore::RefuseOperation("SAVE", APIERR_GENERAL);
  const std::size_t mark = DGHost::Alerts().size();
  Play("palette 32400 click 3\ndialog 32525 click 1\nfile \"" + (Library() / "Second.gsm").string() + "\"\n");
  EXPECT_EQ(AlertSince(mark), "Object cannot be created");
  EXPECT_EQ(ZR_FindLibPart("Second", ZR_LibPartTypeObject), -1);
  EXPECT_FALSE(std::filesystem::exists(Library() / "Second.gsm"));
  // Looks the object up again instead of trusting the earlier index, then compares its script with
  // the copy taken before the refused run.
  ASSERT_TRUE(FindTempTextObject(temporary));
  EXPECT_EQ(Section(temporary, "3DSC"), older) << "the older temporary object is not edited again";
}

// A refused module file: status 2, no part.
TEST_F(ModuleCreation, ARefusedModuleFileMakesNothing) {
  SelectOnly(FloorPanels(Materials(1)));
  HostCore::RefuseOperation("SMOD", APIERR_GENERAL);
  const std::size_t mark = DGHost::Alerts().size();
  // No answer for the success message is scripted, since a refused run must end in the alert
  // instead.
  Play("palette 32400 click 3\ndialog 32525 click 1\nfile \"" + (Library() / "Third.gsm").string() + "\"\n");
  EXPECT_EQ(AlertSince(mark), "Object cannot be created");
  EXPECT_FALSE(std::filesystem::exists(Library() / "Third.gsm"));
  EXPECT_FALSE(std::filesystem::exists(Library() / "Third.mod"));
}

}  // namespace
