// The element settings dialog with an add-on's panel: the panel's page is made and destroyed around the
// dialog, the page works on the dialog's data object, and only OK gives its user data to the defaults or
// to the selected elements.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/api/APIToolSettings.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "tests/host/core/ElementFixture.h"

namespace {

GSErrCode Request(const char (&code)[5], void* par1, void* par2) {
  return HostInterfaceRequest(HostOps::FourCC(code), par1, par2);
}

// What the panel saw and what it does: on creation it reads the element, attaches an observer and sets
// the user data to the bytes given.
struct Panel {
  std::vector<std::string> calls;
  API_ToolUIData* data = nullptr;
  std::string userData = "links";
  int32_t changes = 0;
  double thicknessSeen = 0;
  GSErrCode answer = NoError;
} panel;

void Changed(void* observer) {
  auto* p = static_cast<Panel*>(observer);
  ++p->changes;
  API_Element element{};
  Request("TDGE", p->data, &element);
  p->thicknessSeen = element.wall.thickness;
}

GSErrCode CreatePage(int32_t refCon, const API_TabControlRef* tab, API_ToolUIData* data, void** page) {
  panel.calls.push_back("create " + std::to_string(refCon) + " tab " + std::to_string(tab->item));
  if (panel.answer != NoError)
    return panel.answer;
  panel.data = data;
  *page = &panel;
  API_ToolDataObserver observer{&Changed, &panel};
  EXPECT_EQ(Request("TDAO", data, &observer), NoError);
  API_ElementUserData before{};
  EXPECT_EQ(Request("TDGU", data, &before), NoError);
  panel.calls.push_back("had " + std::to_string(before.dataHdl == nullptr ? -1 : BMGetHandleSize(before.dataHdl)));
  BMKillHandle(&before.dataHdl);
  API_ElementUserData next{1, 0x5757, 12, 0, BMAllocateHandle(static_cast<GSSize>(panel.userData.size()), ALLCLEAR, 0)};
  std::memcpy(*next.dataHdl, panel.userData.data(), panel.userData.size());
  EXPECT_EQ(Request("TDSU", data, &next), NoError);
  BMKillHandle(&next.dataHdl);
  return NoError;
}

GSErrCode DestroyPage(int32_t refCon) {
  panel.calls.push_back("destroy " + std::to_string(refCon));
  EXPECT_EQ(Request("TDDO", panel.data, &panel), NoError);
  return NoError;
}

class SettingsPanels : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    DGHost::Reset();
    panel = Panel{};
    API_SettingsPanelReg wall{7, APIElem::Wall, 0, 32500};
    ASSERT_EQ(Request("PREG", &wall, nullptr), NoError);
    API_SettingsPanelHandlers handlers{7, &CreatePage, &DestroyPage};
    ASSERT_EQ(Request("PHDL", &handlers, nullptr), NoError);
  }
  static void Play(const std::string& script) {
    HostCore::SetScript(HostCore::ParseScript(script));
    HostCore::PlayScript();
  }
  static std::string DefaultsUserData(int32_t type) {
    const auto& stored = HostCore::ElementDatabase::Instance().Defaults(type, 0).userData;
    return stored ? stored->block : std::string("(none)");
  }
  static std::string UserDataOf(const API_Element& e) {
    API_ElementUserData u{};
    if (HostElementUserDataGet(&e.header, &u) != NoError)
      return "(none)";
    std::string bytes(*u.dataHdl, static_cast<std::size_t>(BMGetHandleSize(u.dataHdl)));
    BMKillHandle(&u.dataHdl);
    return bytes;
  }
  static API_Element Wall(double thickness) {
    API_Element e{};
    e.header.typeID = APIElem::Wall;
    e.wall.endC = {5, 0};
    e.wall.thickness = thickness;
    e.wall.height = 3;
    return Create(e);
  }
};

// The tool's defaults: OK keeps what the page set, Cancel drops it; either way the page is made once and
// destroyed before the dialog closes, and a field changed in the dialog reaches the observer.
TEST_F(SettingsPanels, OnlyOkGivesThePagesUserDataToTheDefaults) {
  struct Case {
    const char* close;
    std::string kept;
  };
  for (const Case& c : {Case{"click 2", "(none)"}, Case{"click 1", "links"}}) {
    panel.calls.clear();
    Play(std::string("settings 1\n"
                     "dialog settings field thickness 0.25\n"
                     "dialog settings ") + c.close + "\n");
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"create 7 tab 3", "had -1", "destroy 7"})) << c.close;
    EXPECT_EQ(panel.changes, 1) << c.close;
    panel.changes = 0;
    EXPECT_DOUBLE_EQ(panel.thicknessSeen, 0.25);
    EXPECT_EQ(DefaultsUserData(APIElem::Wall), c.kept) << c.close;
  }
  // The next dialog starts from what the defaults now hold.
  panel.calls.clear();
  Play("settings 1\ndialog settings click 2\n");
  EXPECT_EQ(panel.calls[1], "had 5");
}

// The selection: the first selected element is the one edited; OK gives the user data to every selected
// element of its type in one undoable step, and nothing to the others.
TEST_F(SettingsPanels, OkGivesTheSelectedElementsOfTheEditedTypeTheUserDataInOneStep) {
  const API_Element a = Wall(0.3), b = Wall(0.2);
  const API_Element line = Create(Line(0, 0, 1, 1));
  Play("select 1 1 " + std::to_string(APIElem::Line) + " 1 1 2\nsettings selected\ndialog settings click 1\n");
  EXPECT_EQ(UserDataOf(a), "links");
  EXPECT_EQ(UserDataOf(b), "links");
  EXPECT_EQ(UserDataOf(line), "(none)");
  Play("undo\n");
  EXPECT_EQ(UserDataOf(a), "(none)");
  EXPECT_EQ(UserDataOf(b), "(none)");
}

// A panel registered for another tool, or one whose page refuses, shows nothing and is not destroyed;
// the data object is gone once the dialog closed.
TEST_F(SettingsPanels, RefusedOrForeignPanelsMakeNoPage) {
  Play("settings 8\ndialog settings click 1\n");
  EXPECT_TRUE(panel.calls.empty());
  panel.answer = -7003;
  Play("settings 1\ndialog settings click 1\n");
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"create 7 tab 3"}));
  EXPECT_EQ(DefaultsUserData(APIElem::Wall), "(none)");
  panel.answer = NoError;
  Play("settings 1\ndialog settings click 2\n");
  API_Element element{};
  EXPECT_EQ(Request("TDGE", panel.data, &element), APIERR_BADPARS);
}

// Script mistakes stop the session with the line that made them, after the page was destroyed.
TEST_F(SettingsPanels, ScriptMistakesStopWithTheirLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"settings 1\ndialog settings field nosuchfield 1\n", "line 2"},
      {"settings 1\ndialog settings field thickness abc\n", "line 2"},
      {"settings 1\nalert 1\n", "no answer for dialog settings"},
      {"settings selected\n", "nothing is selected"},
      {"settings 99\n", "no element type 99"},
  };
  for (const auto& [script, expected] : cases) {
    panel.calls.clear();
    try {
      Play(script);
      ADD_FAILURE() << script;
    } catch (const HostCore::ScriptStop& stop) {
      EXPECT_NE(std::string(stop.what()).find(expected), std::string::npos) << stop.what();
    }
    if (!panel.calls.empty()) {
      EXPECT_EQ(panel.calls.back(), "destroy 7") << script;
    }
  }
}

// The MEP add-on is found by its name among the loaded add-ons; a composite's skins are counted.
TEST_F(SettingsPanels, AddOnTestAndCompositeSkins) {
  char mep[] = "MEP Modeler";
  EXPECT_EQ(Request("ADDT", mep, nullptr), APIERR_BADID);
  HostCore::AddAddon(HostCore::LoadedAddon{"MEP Modeler", "", 0});
  EXPECT_EQ(Request("ADDT", mep, nullptr), NoError);
  const int16_t index = HostCore::AddComposite("Two", {{1, 0.1}, {2, 0.2}});
  int32_t skins = 0;
  EXPECT_EQ(Request("CSKC", const_cast<int16_t*>(&index), &skins), NoError);
  EXPECT_EQ(skins, 2);
  const int16_t missing = 99;
  EXPECT_EQ(Request("CSKC", const_cast<int16_t*>(&missing), &skins), APIERR_BADID);
}

}  // namespace
