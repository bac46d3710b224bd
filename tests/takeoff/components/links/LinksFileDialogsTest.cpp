// The name the element-settings page saves its links under, and where that file goes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/ZR_Location.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/io/IOErrors.h"
#include "takeoff/components/links/LinksFileDialogs.h"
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

// Only "Mensur_*.txt" files beside the add-on are offered; selecting one shows its links that fit the
// element (here a wall's), and OK answers that file.
TEST_F(LinksFileName, ChooserOffersLinksFilesAndPreviewsTheFittingLinks) {
  const std::string folder = ZR_GetAddOnLocation(true).GetPath().GetText();
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder);
  const std::vector<std::string> files = {folder + "/Mensur_Stairs.txt", folder + "/Other.txt", folder + "/Mensur_notes.dat"};
  for (const std::string& f : files)
    std::ofstream(f, std::ios::binary) << "Mensur_001\t01.001\tBrick wall\tm2\t3\tEUR\t\t\t\t\r\n"
                                          "Mensur_005\t02.001\tSlab\tm2\t4\tEUR\t\t\t\t\r\n"
                                          "Mensur_001\t01.002\tPlaster\tm2\t1,5\tEUR\t\"surface1\"\t\t\t\r\n";
  API_Elem_Head wall{};
  wall.typeID = APIElem::Wall;
  HostCore::SetScript(HostCore::ParseScript("dialog 32506 select 3 1 click 1\n"));
  LinksFileChooserData data;
  ASSERT_TRUE(LinksFileChooser(data, wall));
  EXPECT_TRUE(data.chosen);
  EXPECT_EQ(std::string(data.chosenFile.GetPath().GetText()), files[0]);
  const auto shown = DGHost::LastClosedDialog(LinksFileChooserId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Components");
  std::vector<std::string> offered;
  for (const auto& row : shown->Item(3).list.rows)
    offered.push_back(row[0]);
  EXPECT_EQ(offered, std::vector<std::string>{"Mensur_Stairs.txt"});
  EXPECT_EQ(shown->Item(4).list.rows, (std::vector<std::vector<std::string>>{{"01.001", "Brick wall"}, {"01.002", "Plaster"}}));

  // What a load on a slab would take: only its own line; the decimal comma becomes a point.
  ZR_List<CUData> links;
  ASSERT_TRUE(ReadLinksFile(files[0].c_str(), "Mensur_005", links));
  ASSERT_EQ(links.GetCount(), 1);
  EXPECT_STREQ(links[0].Get(CUData::Code).GetText(), "02.001");
  ASSERT_TRUE(ReadLinksFile(files[0].c_str(), "Mensur_001", links));
  ASSERT_EQ(links.GetCount(), 2);
  EXPECT_STREQ(links[1].Get(CUData::PriceText).GetText(), "1.5");
  EXPECT_STREQ(links[1].Get(CUData::Formula).GetText(), "\"surface1\"");
  EXPECT_FALSE(ReadLinksFile((folder + "/Mensur_gone.txt").c_str(), "Mensur_001", links));
  // Fields longer than the record's are cut to fit it.
  std::ofstream(folder + "/Mensur_long.txt", std::ios::binary)
      << "Mensur_001\t01.003\t" << std::string(3000, 'x') << "\tm2\t2\tEUR\t\t\t\t\r\n";
  ASSERT_TRUE(ReadLinksFile((folder + "/Mensur_long.txt").c_str(), "Mensur_001", links));
  ASSERT_EQ(links.GetCount(), 1);
  EXPECT_GT(links[0].Get(CUData::Brief).GetLength(), 0);
  EXPECT_LT(links[0].Get(CUData::Brief).GetLength(), 3000);
  EXPECT_STREQ(links[0].Get(CUData::Unit).GetText(), "m2");
  std::filesystem::remove(folder + "/Mensur_long.txt");

  HostCore::SetScript(HostCore::ParseScript("dialog 32506 click 1\n"));
  EXPECT_TRUE(LinksFileChooser(data, wall));
  EXPECT_FALSE(data.chosen);  // OK without a file chooses none
  for (const std::string& f : files)
    std::filesystem::remove(f);
}

// Saving writes one line per link under the element kind's key, CR LF ended; an existing file is replaced
// only after "Yes"; a failed write says so.
TEST_F(LinksFileName, SavingAsksBeforeReplacingAndReportsAFailedWrite) {
  const std::string path = LinksFilePath("Mensur_Stairs").GetText();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  ZR_List<CUData> links;
  links.Insert(CUData("001", "Brick", "m2", "12.5", "EUR", "", "", "", ""), -1);
  links.Insert(CUData("003", "Plaster", "m2", "3", "EUR", "\"surface1\"", "Minor", "0.5", "Formula_Result"), -1);
  ASSERT_TRUE(SaveLinksFile(path.c_str(), "Mensur_001", links));
  const std::string written = Bytes(path);
  EXPECT_EQ(written, "Mensur_001\t001\tBrick\tm2\t12.5\tEUR\t\t\t\t\r\n"
                     "Mensur_001\t003\tPlaster\tm2\t3\tEUR\t\"surface1\"\tMinor\t0.5\tFormula_Result\r\n");
  EXPECT_TRUE(DGHost::Alerts().empty());

  links.Delete(0);
  HostCore::SetScript(HostCore::ParseScript("alert No\n"));
  EXPECT_FALSE(SaveLinksFile(path.c_str(), "Mensur_001", links));
  EXPECT_EQ(Bytes(path), written);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "The file already exists. Do you want to continue?");

  HostCore::SetScript(HostCore::ParseScript("alert Yes\n"));
  EXPECT_TRUE(SaveLinksFile(path.c_str(), "Mensur_001", links));
  EXPECT_EQ(Bytes(path), "Mensur_001\t003\tPlaster\tm2\t3\tEUR\t\"surface1\"\tMinor\t0.5\tFormula_Result\r\n");

  {
    IOTesting::Failure failure(IOTesting::Operation::Write, IO::ErrIO);
    HostCore::SetScript(HostCore::ParseScript("alert Yes\n"));
    EXPECT_FALSE(SaveLinksFile(path.c_str(), "Mensur_001", links));
  }
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Unable to update information in file!");
  EXPECT_EQ(Bytes(path), "Mensur_001\t003\tPlaster\tm2\t3\tEUR\t\"surface1\"\tMinor\t0.5\tFormula_Result\r\n");
  std::filesystem::remove(path);
}

}  // namespace
