#pragma once
// The terrain tools against the host in this process: the add-on's session (English texts, its
// resources), the element observer and the catcher of new elements installed as after loading, and the
// survey points made through the point tool.
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "terrain/model/ElementTag.h"
#include "terrain/ui/TerrainStartup.h"
#include "terrain/tools/SurveyPoints.h"
#include "tests/terrain/ui/TerrainShellSession.h"

// The point palette and the point dialog as the user fills them in.
class ScriptedPointUi : public PointToolUi {
public:
  PointSettings palette;  // what the palette shows
  std::vector<std::string> calls;
  bool dialogOk = true;
  PointSettings dialogAnswer;  // what the user leaves in the dialog
  uint8_t dialogChanges[PointChange::Count] = {};

  void OpenPalette(int32_t reference) override { calls.push_back("open " + std::to_string(reference)); }
  void ReadPalette(PointSettings& settings) override {
    calls.push_back("read");
    settings = palette;
  }
  void FillPalette(const PointSettings& settings) override {
    calls.push_back("fill " + std::to_string(settings.nextNumber));
    palette = settings;
  }
  void ClosePalette() override { calls.push_back("close"); }
  bool RunPointDialog(PointSettings& settings, uint8_t changes[5]) override {
    calls.push_back("dialog " + std::to_string(settings.nextNumber));
    if (!dialogOk)
      return false;
    settings = dialogAnswer;
    std::copy(dialogChanges, dialogChanges + PointChange::Count, changes);
    return true;
  }
};

class ToolsSession : public TerrainShellSession {
protected:
  void SetUp() override {
    TerrainShellSession::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_EQ(TerrainInstallHandlers(), NoError);
    SetCommandManager(&manager);
    manager.pointSettings.layer = 1;
    manager.pointSettings.pen2D = 3;
  }

  // A survey point made by the point tool at (x, y) with the code, number and altitude.
  API_Element SurveyPoint(double x, double y, const char* code, int32_t number, double altitude) {
    PointTool tool(manager, nullptr);
    tool.settings = manager.pointSettings;
    tool.settings.code = code;
    tool.settings.nextNumber = number;
    tool.settings.elevation = altitude;
    tool.position = {x, y, 0.0};
    const int32_t before = LastIndex(APIElem::Hotspot);
    // As the tool makes them: in a step of its own, the monitor's check of new points passed over.
    SelfEditFlag = true;
    HostUndoOpen("test point");
    EXPECT_TRUE(tool.CreatePoint());
    HostUndoClose();
    SelfEditFlag = false;
    API_Element element{};
    EXPECT_EQ(ZR_GetElementByIndex(&element, APIElem::Hotspot, before + 1), NoError);
    return element;
  }

  // A constraint line (tag kind 2) from a to b.
  static API_Element ConstraintLine(API_Coord a, API_Coord b) {
    API_Element line{};
    line.header.typeID = APIElem::Line;
    EXPECT_EQ(HostElementGetDefaults(&line, nullptr), NoError);
    line.line.begC = a;
    line.line.endC = b;
    EXPECT_EQ(HostElementCreate(&line, nullptr), NoError);
    EXPECT_EQ(ZR_ObserveElement(APIElem::Line, line.header.index), NoError);
    ElementTag tag;
    EXPECT_TRUE(tag.Write(2, line.header));
    return line;
  }

  static int32_t LastIndex(int32_t type) {
    int32_t count = 0;
    HostElementGetCount(type, &count);
    return count;
  }

  // Every live element of the type, in index order.
  static std::vector<API_Element> Live(int32_t type) {
    std::vector<API_Element> out;
    for (int32_t i = 1; i <= LastIndex(type); ++i) {
      bool exists = false;
      API_Element e{};
      if (HostElementFilter(type, i, 0, 0, &exists) == NoError && exists &&
          ZR_GetElementByIndex(&e, type, i) == NoError)
        out.push_back(e);
    }
    return out;
  }

  static ElementTag PointTag(const API_Element& e) {
    ElementTag tag;
    EXPECT_TRUE(ReadSurveyPointTag(e.header, tag));
    return tag;
  }

  // Selects the elements (replacing the selection).
  static void Select(std::initializer_list<API_Element> elements) {
    ZR_DeselectAll();
    for (const API_Element& e : elements)
      ZR_SelectElement(e, true);
  }

  // Plays the script's lines one by one as the user's own steps.
  static void Play(const std::string& text) {
    Script(text);
    HostCore::ScriptLine line;
    while (HostCore::NextScriptLine(line))
      HostCore::PlayScriptLine(line);
  }

  CommandManager manager;
};
