// What the page's information command shows about a link: the component's place in the chapter tree, its
// fields and the link's condition, or a message when the price list lacks the code.
#include <string>
#include <vector>

#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "takeoff/components/links/ComponentInfoDialog.h"
#include "tests/takeoff/components/EditorFixture.h"

namespace {

using ComponentInfo = EditorFixture;

// Checks what the information dialog shows for a link: the condition text on its own first, then
// the whole dialog. The dialog tests build a link, set a script that closes the dialog, call
// ShowLinkInformation and read the closed dialog back item by item. The link's code is looked up
// in the open price list, so it must exist there for the dialog to appear; otherwise the only
// result is an alert.
TEST_F(ComponentInfo, TextOfTheCondition) {
  // An empty operator gives an empty text, and the unknown "Other" reads as >=, just like MajorEq.
  // The subject Formula_Result is put into words, while volume is shown as it stands.
  const struct {
    const char* op;
    const char* subject;
    const char* text;
  } cases[] = {{"", "Formula_Result", ""},
               {"Minor", "Formula_Result", "Formula result < 10"},
               {"Major", "volume", "volume > 10"},
               {"MinorEq", "volume", "volume <= 10"},
               {"MajorEq", "volume", "volume >= 10"},
               {"Other", "volume", "volume >= 10"}};
  for (const auto& c : cases)
    EXPECT_STREQ(LinkConditionText(c.op, c.subject, "10").GetText(), c.text) << c.op;
}

TEST_F(ComponentInfo, ShowsThePlaceInTheTreeTheFieldsAndTheCondition) {
  // The last three arguments are operator, value and subject, whereas LinkConditionText takes the
  // subject before the value. All are strings, so a swap would show only in the text.
  const CUData link("002.001.001", "Lime plaster", "m2", "12.5", "EUR", "\"surface1\"*1.1", "Minor", "10",
                    "Formula_Result");
  HostCore::SetScript(HostCore::ParseScript("dialog 32514 click 1\n"));
  ShowLinkInformation(link);
  const auto shown = DGHost::LastClosedDialog(ComponentInfoDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Component");
  std::vector<std::pair<std::string, int16_t>> tree;
  std::vector<int32_t> parents;
  for (const auto& node : shown->Item(3).tree.nodes) {
    tree.emplace_back(node.text, node.icon);
    parents.push_back(node.parent);
  }
  // Each level of the code gives one node: 002 is the chapter Walls, 002.001 the chapter Plaster,
  // and the last part, 001, is the component itself, with its own icon.
  EXPECT_EQ(tree, (std::vector<std::pair<std::string, int16_t>>{{"Walls", 32511}, {"Plaster", 32511}, {"001", 32520}}));
  // Parent 0 marks a top node; the component must hang under the second node, Plaster.
  EXPECT_EQ(parents[0], 0);
  EXPECT_EQ(parents[2], shown->Item(3).tree.nodes[1].id);
  EXPECT_EQ(shown->Item(6).text, "002.001.001");
  EXPECT_EQ(shown->Item(10).text, "Lime plaster");
  EXPECT_EQ(shown->Item(12).text, "m2");
  EXPECT_EQ(shown->Item(16).text, "\"surface1\"*1.1");
  EXPECT_EQ(shown->Item(17).text, "Skip the result if");
  EXPECT_EQ(shown->Item(18).text, "Formula result < 10");
  EXPECT_FALSE(shown->Item(2).visible);
  EXPECT_TRUE(DGHost::Alerts().empty());
}

// Where no chapter carries a level of the code, the tree shows that part of the code itself.
TEST_F(ComponentInfo, ALevelWithoutAChapterShowsItsCodePart) {
  // The added line brings a component but no chapter for 003.004, so the middle level has no name
  // to show.
  Open(kFixture + "003.004.007\tNails\tNails\tkg\t2\r\n");
  HostCore::SetScript(HostCore::ParseScript("dialog 32514 click 1\n"));
  ShowLinkInformation(CUData("003.004.007", "Nails", "kg", "2", "EUR", "", "", "", ""));
  const auto shown = DGHost::LastClosedDialog(ComponentInfoDialogId);
  ASSERT_TRUE(shown.has_value());
  std::vector<std::pair<std::string, int16_t>> tree;
  for (const auto& node : shown->Item(3).tree.nodes)
    tree.emplace_back(node.text, node.icon);
  EXPECT_EQ(tree, (std::vector<std::pair<std::string, int16_t>>{{"Floors", 32511}, {"004", 32511}, {"007", 32520}}));
  EXPECT_EQ(shown->Item(18).text, "");
  EXPECT_TRUE(DGHost::Alerts().empty());
}

TEST_F(ComponentInfo, ACodeMissingFromThePriceListShowsAMessage) {
  // No script is set here, since the missing code must be noticed before a dialog opens.
  ShowLinkInformation(CUData("009.009", "Gone", "m2", "1", "EUR", "", "", "", ""));
  EXPECT_FALSE(DGHost::LastClosedDialog(ComponentInfoDialogId).has_value());
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "Unable to obtain information!");
}

}  // namespace
