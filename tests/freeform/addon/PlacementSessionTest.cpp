// Quorvale placing an object made from the selection: the extrusion from a fill in one undoable step, the
// object's record and parameters, the deletion of its source and what a refusal of the host leaves.
#include "tests/freeform/addon/SessionSupport.h"

using namespace QuorvaleSession;

namespace {

class Placement : public Session {
protected:
  static std::string Alert(const std::string& text) { return "alert -1 \"\" \"" + text + "\" \"\" [\"OK\"] -> 1"; }
  // The extrusion of the selected fill; `tick` ticks "Delete selected entities".
  static std::string Extrude(bool tick, const std::string& height = "2.5") {
    return std::string("palette 32400 choose 6 1\n") + (tick ? "dialog 32502 click 31\n" : "") +
           "dialog 32502 page 32506 set 8 " + height + "\ndialog 32502 click 1\n";
  }
};

TEST_F(Placement, TheExtrusionReplacesItsFillInOneUndoableStep) {
  Play("draw fill 1 2 5 2 5 5 1 5\nmenu 32501 1\nselect all\n" + Extrude(true) + "save placed.json\nundo\n");
  project = nlohmann::json::parse(ReadFile(root / "out/placed.json"));
  ASSERT_EQ(Elements(6).size(), 1u);
  EXPECT_TRUE(Elements(18).empty());
  const nlohmann::json object = Elements(6)[0];
  const nlohmann::json& fields = object["fields"];
  EXPECT_EQ(fields["idText"], "Quorvale 2.0");
  EXPECT_EQ(fields["xRatio"], 1.0);
  EXPECT_EQ(fields["yRatio"], 1.0);
  EXPECT_EQ(fields["pos"], nlohmann::json::parse("[1.0, 2.0]"));  // the profile's first vertex
  EXPECT_TRUE(fields["switch120"] && fields["switch121"] && fields["switch122"]);
  EXPECT_DOUBLE_EQ(Number(object, "zzyzx"), 2.5);
  EXPECT_DOUBLE_EQ(Number(object, "enne_base"), 4.0);
  const nlohmann::json* outline = Param(object, "perimetro_base");
  ASSERT_NE(outline, nullptr);
  // The profile in the object's own frame: from the first vertex.
  EXPECT_EQ(std::vector<double>(outline->begin(), outline->begin() + 16),
            (std::vector<double>{0, 0, 0, 0, 4, 0, 0, 0, 4, 3, 0, 0, 0, 3, 0, 0}));
  EXPECT_EQ(Lines("undo open"), std::vector<std::string>{"undo open \"External Command\""});
  EXPECT_EQ(Count("undo close \"External Command\""), 1);
  // One undo takes the object back and brings the fill back.
  const nlohmann::json after = nlohmann::json::parse(ReadFile(root / "out/project.json"));
  int objects = 0, fills = 0;
  for (const auto& e : after["elements"]["databases"][0]["elements"]) {
    objects += e["type"] == 6;
    fills += e["type"] == 18;
  }
  EXPECT_EQ(objects, 0);
  EXPECT_EQ(fills, 1);
}

TEST_F(Placement, TheSourcesGoOnlyWhenAskedAndTheSwitchLastsOnePlacement) {
  struct Case {
    const char* name;
    bool tick;
    std::vector<std::pair<std::string, GSErrCode>> refusals;
    std::size_t objects;
    std::size_t fills;
    std::vector<std::string> alerts;
  };
  const std::string kept =
      "Attention: the object was created, but the elements it was made from could not be deleted.";
  const std::string dialogText = "dialog 32536 item 5 text \"" + kept + "\"";
  const Case cases[] = {
      {"not asked", false, {}, 1, 1, {}},
      {"asked", true, {}, 1, 0, {}},
      {"asked, the deletion refused", true, {{"HostElementDelete", static_cast<GSErrCode>(0x81060001)}}, 1, 1, {}},
      {"asked, the creation refused", true, {{"HostElementCreate", static_cast<GSErrCode>(0x81060001)}}, 0, 1,
       {Alert("Error: unable to create object.")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.refusals = c.refusals;
    const bool kept41 = c.name == std::string("asked, the deletion refused");
    Play("draw fill 0 0 4 0 4 3 0 3\nmenu 32501 1\nselect all\n" + Extrude(c.tick) +
         (kept41 ? "dialog 32536 click 1\n" : "") + "save\n");
    EXPECT_EQ(Elements(6).size(), c.objects);
    EXPECT_EQ(Elements(18).size(), c.fills);
    EXPECT_EQ(Alerts(), c.alerts);
    // The long message of an object that stands without its sources deleted.
    EXPECT_EQ(Journalled(dialogText), kept41);
    EXPECT_EQ(Count("undo close"), 1);
  }
  options.refusals.clear();
  // The switch goes with the placement it was ticked for: the next extrusion keeps its fill.
  Play("draw fill 0 0 4 0 4 3 0 3\ndraw fill 6 0 8 0 8 2 6 2\nmenu 32501 1\nselect 18 1\n" + Extrude(true) +
       "select 18 2\n" + Extrude(false) + "save\n");
  EXPECT_EQ(Elements(6).size(), 2u);
  ASSERT_EQ(Elements(18).size(), 1u);
  EXPECT_TRUE(Journalled("dialog 32502 item 31 checkbox \"Delete selected entities\" 0"));
}

TEST_F(Placement, AFillWithAHoleGivesBothContours) {
  Play("draw fill 0 0 4 0 4 4 0 4 hole 1 1 2 1 2 2 1 2\nmenu 32501 1\nselect all\n" + Extrude(false) + "save\n");
  ASSERT_EQ(Elements(6).size(), 1u);
  // Each contour keeps its closing vertex; the two closing vertices are marked -1.
  const nlohmann::json object = Elements(6)[0];
  EXPECT_DOUBLE_EQ(Number(object, "enne_base"), 10.0);
  const nlohmann::json* outline = Param(object, "perimetro_base");
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ((*outline)[4 * 4 + 2], -1.0);
  EXPECT_EQ((*outline)[9 * 4 + 2], -1.0);
}

}  // namespace
