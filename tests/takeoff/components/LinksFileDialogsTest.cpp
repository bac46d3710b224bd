// The name the element-settings page saves its links under, and where that file goes.
#include <string>
#include <vector>

#include "common/ZR_Location.h"
#include "host/core/Script.h"
#include "host/dg/DGHost.h"
#include "takeoff/components/LinksFileDialogs.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

using LinksFileName = PriceListFixture;

// The typed name gets the "Mensur_" prefix once; an empty name or one with a folder separator is refused
// with its message and the dialog stays open for another try; a dot is refused as it is typed.
TEST_F(LinksFileName, PrefixOnceAndRefuseNamesOutsideTheFolder) {
  struct Case {
    const char* steps;
    bool ok;
    const char* name;
    std::vector<std::string> alerts;
  };
  const std::vector<Case> cases = {
      {"click 1", true, "Mensur_Untitled", {}},
      {"text 4 \"Stairs\" click 1", true, "Mensur_Stairs", {}},
      {"text 4 \"Mensur_Stairs\" click 1", true, "Mensur_Stairs", {}},
      {"text 4 \"\" click 1 text 4 \"A\" click 1", true, "Mensur_A", {"The filename cannot be empty!"}},
      {"text 4 \"a/b\" click 1 click 2", false, "", {"Incorrect name!"}},
      {"text 4 \"..\\\\x\" click 1 click 2", false, "", {"Incorrect name!"}},
      {"click 2", false, "", {}},
  };
  for (const Case& c : cases) {
    DGHost::Reset();
    HostCore::SetScript(HostCore::ParseScript(std::string("dialog 32503 ") + c.steps + "\n"));
    LinksNameDialogData data;
    EXPECT_EQ(LinksNameDialog(data), c.ok) << c.steps;
    EXPECT_STREQ(data.name.GetText(), c.name) << c.steps;
    std::vector<std::string> alerts;
    for (const auto& alert : DGHost::Alerts())
      alerts.push_back(alert.largeText);
    EXPECT_EQ(alerts, c.alerts) << c.steps;
  }
  const auto shown = DGHost::LastClosedDialog(LinksNameDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->Item(3).text, "Name:");
  EXPECT_EQ(shown->Item(2).text, "Cancel");
}

TEST_F(LinksFileName, TheFileLiesBesideTheAddOn) {
  const std::string path = LinksFilePath("Mensur_Stairs").GetText();
  const std::string folder = ZR_GetAddOnLocation(true).GetPath().GetText();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(path.substr(path.size() - std::string("/Mensur_Stairs.txt").size()), "/Mensur_Stairs.txt");
  EXPECT_EQ(path.rfind(folder, 0), 0u) << path << " in " << folder;
}

}  // namespace
