#pragma once
// The covering add-on with its library and its palette open, driven as a user drives it: the palette
// button, then every dialog, click and palette step from the script; helpers for the fill it covers and
// the placed coverings' parameters.
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/core/script/Script.h"
#include "host/glue/HostCalls.h"
#include "panels/model/CoveringParams.h"
#include "panels/shell/HostAccess.h"
#include "tests/panels/PanelsSession.h"

class PaletteSession : public PanelsSession {
protected:
  void SetUp() override {
    PanelsSession::SetUp();
    if (HasFatalFailure())
      return;
    // The subtype templates first, as the add-on registers them when it loads: the library folder added
    // after them is the one the host marks.
    if (registerEmbedded) {
      ASSERT_EQ(HostLibraryRegisterEmbedded(), NoError);
    }
    AddCoveringLibrary();
    if (HasFatalFailure())
      return;
    floorPart = ZR_FindLibPart("Brevanto FLOOR", ZR_LibPartTypeObject);
    ASSERT_GT(floorPart, 0);
    const API_MenuParams open{32501, 1};
    CoveringHandleMenu(32501, &open);  // the palette, with the covering defaults loaded
    ASSERT_NE(CoveringPalette.dialogId, 0);
  }
  void TearDown() override {
    Covering.Reset();
    PanelsSession::TearDown();
  }

  // Plays the script's top-level lines as the user: the answers are taken by what they start.
  static void Play(const std::string& script) {
    Script(script);
    HostCore::ScriptLine line;
    while (HostCore::NextScriptLine(line))
      HostCore::PlayScriptLine(line);
  }

  // A selected element: the 5 x 3 fill from (0,0), or a wall.
  static API_Elem_Head Selected(int32_t typeID) {
    std::vector<API_Coord> coords{{0, 0}, {0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 0}};
    std::vector<int32_t> ends{0, 5};
    API_ElementMemo memo{};
    API_Element element{};
    element.header.typeID = typeID;
    element.header.layer = 1;
    if (typeID == APIElem::Fill) {
      memo.coords = HandleOf(coords);
      memo.pends = HandleOf(ends);
    } else {
      element.wall.endC = API_Coord{4, 0};
      element.wall.thickness = 0.2;
      element.wall.height = 2.7;
    }
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    HostSelectionSet(nullptr, 0, false);
    EXPECT_TRUE(ZR_SelectElement(element, true));
    return element.header;
  }

  // The covering objects in the project.
  std::vector<API_Element> Coverings() const {
    std::vector<API_Element> out;
    int32_t count = 0;
    HostElementGetCount(APIElem::Object, &count);
    for (int32_t i = 1; i <= count; ++i) {
      API_Element element{};
      element.header.typeID = APIElem::Object;
      element.header.index = i;
      if (HostElementGet(&element) == NoError && element.object.libInd == floorPart)
        out.push_back(element);
    }
    return out;
  }

  static std::vector<double> Param(const API_Element& element, const char* name) {
    API_Element read{};
    API_ElementMemo memo{};
    EXPECT_EQ(GetElementAndMemoByHead(&read, &memo, element.header), NoError);
    ZR_ParamAccessor params(memo.params, true, true);
    std::vector<double> out = Cells(params, name);
    HostElementMemoFree(&memo);
    return out;
  }
  static double Value(const API_Element& element, const char* name) {
    API_Element read{};
    API_ElementMemo memo{};
    EXPECT_EQ(GetElementAndMemoByHead(&read, &memo, element.header), NoError);
    ZR_ParamAccessor params(memo.params, true, true);
    const double value = params.GetDouble(name);
    HostElementMemoFree(&memo);
    return value;
  }

  // A covering placed by button 4 over the fill, selected.
  API_Element CoveredFill() {
    fill = Selected(APIElem::Fill);
    Play("palette 32400 click 4\ndialog 32524 click 1\nclick 0 0\nclick 1 0\ndialog 32500 set 15 1 click 1\n");
    const std::vector<API_Element> placed = Coverings();
    EXPECT_EQ(placed.size(), 1u);
    if (placed.empty())
      return API_Element{};
    HostSelectionSet(nullptr, 0, false);
    EXPECT_TRUE(ZR_SelectElement(placed[0], true));
    return placed[0];
  }

  bool registerEmbedded = false;
  int32_t floorPart = 0;
  API_Elem_Head fill{};
};
