// The terrain add-on loaded by selvo-host as a user runs it: its start-up, and the plateau example
// (delete the result, undo, save in the older form, save).
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/quantities/Model3D.h"
#include "tests/support/AddonSession.h"
#include "tests/support/BodyPlan.h"

namespace {

using AddonSessionSupport::ReadFile;

class GlendomarSession : public AddonSessionSupport::AddonSession {
protected:
  GlendomarSession() : AddonSession("glendomar", "Glendomar.so") {}

  static std::string Example() { return std::string(std::getenv("SELVO_SOURCE_DIR")) + "/examples/glendomar-plateau"; }

  // The site-objects example, its closing save replaced by the further steps (then saved).
  int RunSiteObjects(const std::string& further) {
    const std::string site = std::string(std::getenv("SELVO_SOURCE_DIR")) + "/examples/site-survey";
    std::filesystem::create_directories(root / "home");
    for (const char* file : {"site.txt", "site.dxf"})
      std::filesystem::copy_file(site + "/" + file, root / "home" / file);
    const std::string objects = std::string(std::getenv("SELVO_SOURCE_DIR")) + "/examples/site-objects";
    std::string script = ReadFile(objects + "/session.txt");
    script = script.substr(0, script.rfind("save"));
    return Run(script + further + "save\n");
  }

  // The site-survey example, its closing save replaced by the further steps (then saved).
  int RunSiteSurvey(const std::string& further) {
    const std::string site = std::string(std::getenv("SELVO_SOURCE_DIR")) + "/examples/site-survey";
    std::filesystem::create_directories(root / "home");
    for (const char* file : {"site.txt", "site.dxf"})
      std::filesystem::copy_file(site + "/" + file, root / "home" / file);
    std::string script = ReadFile(site + "/session.txt");
    script = script.substr(0, script.rfind("save"));
    return Run(script + further + "save\n");
  }

  // The elements of a saved project by type.
  static std::map<int, std::vector<nlohmann::json>> ElementsByType(const std::string& file) {
    std::map<int, std::vector<nlohmann::json>> out;
    const nlohmann::json project = nlohmann::json::parse(ReadFile(file));
    for (const auto& db : project["elements"]["databases"])
      for (const auto& e : db["elements"])
        out[e["type"].get<int>()].push_back(e);
    return out;
  }

  // The user-data versions and sizes of the elements of a saved project, by element type.
  static std::vector<std::pair<int, int>> Tags(const std::string& file) {
    std::vector<std::pair<int, int>> tags;
    const nlohmann::json project = nlohmann::json::parse(ReadFile(file));
    for (const auto& db : project["elements"]["databases"])
      for (const auto& e : db["elements"])
        if (e.contains("userData"))
          tags.emplace_back(e["type"].get<int>(), e["userData"]["version"].get<int>());
    return tags;
  }
};

TEST_F(GlendomarSession, StartsUpInTheHostsOrder) {
  ASSERT_EQ(Run("menu Glendomar 1\n"), 0) << messages;
  for (const char* line : {"menu registered 32501 at 13 \"Glendomar\"", "embedded library registered Glendomar 4 parts",
                           "subtype registered 'TRE1'", "subtype registered 'TRE3'", "element observer installed",
                           "project event handler installed for mask -1", "menu handler installed 32504",
                           "library folder added", "dialog 32400 open (modeless)",
                           "menu 32501 item 1 text \"Close Glendomar toolbox\""})
    EXPECT_NE(journal.find(line), std::string::npos) << line;
  EXPECT_LT(journal.find("project event handler installed"), journal.find("menu handler installed 32500"));
}

TEST_F(GlendomarSession, ThePlateauExampleDeletesTheGroupUndoesItAndSavesInBothForms) {
  options.project = Example() + "/project.json";
  ASSERT_EQ(Run(ReadFile(Example() + "/session.txt")), 0) << messages;
  EXPECT_NE(journal.find("undo open \"External command\" joins \"User delete\""), std::string::npos);
  EXPECT_NE(journal.find("user undoes \"User delete\""), std::string::npos);
  EXPECT_NE(journal.find("project event 512 to Glendomar"), std::string::npos);
  EXPECT_NE(journal.find("dialog 32521 aborted"), std::string::npos);
  // The older form: every tag short (version 1); the project afterwards: every tag current (version 2).
  const auto older = Tags((root / "out/older.json").string());
  const auto current = Tags((root / "out/project.json").string());
  ASSERT_FALSE(older.empty());
  EXPECT_EQ(older.size(), current.size());
  for (const auto& [type, version] : older)
    EXPECT_EQ(version, 1) << type;
  for (const auto& [type, version] : current)
    EXPECT_EQ(version, 2) << type;
  // The three plateau objects came back with the undo.
  int objects = 0;
  for (const auto& [type, version] : current)
    objects += type == 6;
  EXPECT_EQ(objects, 3);
}

TEST_F(GlendomarSession, ATerrainUnlinkedAndConvertedBackIsATerrainWithANewSlab) {
  options.project = Example() + "/project.json";
  ASSERT_EQ(Run("menu Glendomar 1\n"
                "select 10 1\n"
                "palette 32400 click 21\n"
                "select 10 1\n"
                "palette 32400 click 8\n"
                "dialog 32527 click 1\n"
                "save\n"),
            0)
      << messages;
  EXPECT_NE(journal.find("dialog 32527 closed with 1"), std::string::npos);
  const nlohmann::json before = nlohmann::json::parse(ReadFile(Example() + "/project.json"));
  const nlohmann::json after = nlohmann::json::parse(ReadFile((root / "out/project.json").string()));
  auto elements = [](const nlohmann::json& project, int type) {
    std::vector<nlohmann::json> out;
    for (const auto& db : project["elements"]["databases"])
      for (const auto& e : db["elements"])
        if (e["type"].get<int>() == type)
          out.push_back(e);
    return out;
  };
  const auto meshes = elements(after, 10);
  ASSERT_EQ(meshes.size(), 1u);
  // The tag is back as it was (kind, identity), and one new companion slab is linked to the mesh.
  EXPECT_EQ(meshes[0]["userData"]["data"], elements(before, 10)[0]["userData"]["data"]);
  const auto slabs = elements(after, 8);
  ASSERT_EQ(slabs.size(), 1u);
  EXPECT_EQ(slabs[0]["fields"]["idText"], "GD30 Slab");
  EXPECT_NE(slabs[0]["guid"], elements(before, 8)[0]["guid"]);
  EXPECT_EQ(slabs[0]["links"], nlohmann::json::array({meshes[0]["guid"]}));
}

TEST_F(GlendomarSession, TheSiteSurveyExampleEndsWithATerrainAndAPlateauOnIt) {
  const std::string site = std::string(std::getenv("SELVO_SOURCE_DIR")) + "/examples/site-survey";
  std::filesystem::create_directories(root / "home");
  for (const char* file : {"site.txt", "site.dxf"})
    std::filesystem::copy_file(site + "/" + file, root / "home" / file);
  ASSERT_EQ(Run(ReadFile(site + "/session.txt")), 0) << messages;
  EXPECT_EQ(journal.find("alert"), std::string::npos) << "no message along the way";
  const nlohmann::json project = nlohmann::json::parse(ReadFile((root / "out/project.json").string()));
  std::map<int, int> count;
  for (const auto& db : project["elements"]["databases"])
    for (const auto& e : db["elements"])
      ++count[e["type"].get<int>()];
  EXPECT_EQ(count[10], 1);  // the terrain
  EXPECT_EQ(count[6], 4);   // the plateau's result, cut and fill, and the terrain's contour lines
  EXPECT_EQ(count[18], 1);  // the outline; both drawn rectangles are gone
  const std::size_t cut = journal.find("solid link SSUU");
  ASSERT_NE(cut, std::string::npos);
  EXPECT_NE(journal.find("solid link SADD", cut), std::string::npos);
  const std::string plan = ReadFile((root / "out/plan.svg").string());
  EXPECT_NE(plan.find(">PLATEAU 101.50</text>"), std::string::npos);
  // The contour lines drawn from the terrain, and Calculate's one row: the plateau cuts into the slope
  // above 101.50 and is filled below it.
  EXPECT_NE(plan.find("class=\"contour\""), std::string::npos);
  const std::string rowStart = "class=\"volume\" data-cut=\"";
  const std::size_t row = plan.find(rowStart);
  ASSERT_NE(row, std::string::npos);
  EXPECT_EQ(plan.find(rowStart, row + 1), std::string::npos) << "one row";
  EXPECT_GT(std::stod(plan.substr(row + rowStart.size())), 0.0) << "a cut";
}

// Unlink with only the site's terrain selected releases the terrain and nothing else: its contour-line
// object (with the cut-and-fill table) and the plateau's result, cut and fill stay as they were, and the
// whole command is one step, which one undo takes back.
TEST_F(GlendomarSession, UnlinkingTheSitesTerrainReleasesItAloneInOneStep) {
  ASSERT_EQ(RunSiteSurvey("save before.json\nselect 10 1\npalette 32400 click 21\nsave unlinked.json\nundo\n"), 0)
      << messages;
  const auto before = ElementsByType((root / "out/before.json").string());
  const auto unlinked = ElementsByType((root / "out/unlinked.json").string());
  const auto undone = ElementsByType((root / "out/project.json").string());
  ASSERT_EQ(before.at(10).size(), 1u);
  ASSERT_EQ(before.at(8).size(), 1u);
  ASSERT_EQ(before.at(6).size(), 4u);
  // Released: the mesh keeps its place without its terrain tag, its slab is gone.
  ASSERT_EQ(unlinked.at(10).size(), 1u);
  EXPECT_EQ(unlinked.at(10)[0]["guid"], before.at(10)[0]["guid"]);
  EXPECT_NE(unlinked.at(10)[0]["userData"], before.at(10)[0]["userData"]);
  EXPECT_EQ(unlinked.count(8), 0u);
  // Nothing else changed: the contour-line object and the plateau's three objects, memo and all.
  ASSERT_EQ(unlinked.at(6).size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(unlinked.at(6)[i], before.at(6)[i]) << "object " << i;
  const std::size_t click = journal.find("palette 32400 click 21");
  ASSERT_NE(click, std::string::npos);
  EXPECT_EQ(journal.find("\nalert ", click), std::string::npos);
  EXPECT_NE(journal.find("user undoes \"External command\"", click), std::string::npos);
  // One undo brings back the tag, the slab and every object.
  EXPECT_EQ(undone, before);
}

// The saved site opened again: the add-on's embedded library, which the project lists too, must not come
// in a second time as the last (marked) folder, or the terrain's model finds no folder to be saved in
// and every contour-line object fails (Calculate answered "Calculation error." after a road).
TEST_F(GlendomarSession, OnTheReopenedSiteARoadIsLaidAndCalculated) {
  const std::string site = std::string(std::getenv("SELVO_SOURCE_DIR")) + "/examples/site-survey";
  std::filesystem::create_directories(root / "home");
  for (const char* file : {"site.txt", "site.dxf"})
    std::filesystem::copy_file(site + "/" + file, root / "home" / file);
  ASSERT_EQ(Run(ReadFile(site + "/session.txt")), 0) << messages;
  std::filesystem::copy_file(root / "out/project.json", root / "saved.json");
  options.project = (root / "saved.json").string();
  // Opened from another home folder than the one it was saved with: the add-on still owns its folder.
  std::filesystem::create_directories(root / "other-home");
  options.home = (root / "other-home").string();
  ASSERT_EQ(Run(ReadFile(site + "/roads.script")), 0) << messages;
  EXPECT_EQ(journal.find("alert"), std::string::npos) << "no message along the way";
  EXPECT_EQ(journal.find("embedded library registered Glendomar"), std::string::npos) << "not a second folder";
  EXPECT_NE(journal.find("embedded library registered again Glendomar 4 parts"), std::string::npos);
  EXPECT_EQ(journal.find("(embedded)/tmpCL.gsm"), std::string::npos);
  const nlohmann::json project = nlohmann::json::parse(ReadFile((root / "out/project.json").string()));
  int embedded = 0;
  for (const auto& folder : project["library"]["folders"])
    embedded += folder["path"].get<std::string>().ends_with(" (embedded)") ? 1 : 0;
  EXPECT_EQ(embedded, 1);
  // Calculate's rows, newest first: the road's and the plateau's, none of them negative (a cut read
  // negative when the terrain's body grew in plan under the road's cut faces).
  const std::string plan = ReadFile((root / "out/plan.svg").string());
  std::vector<std::string> labels;
  const std::string rowStart = "class=\"volume\" data-cut=\"";
  for (std::size_t at = plan.find(rowStart); at != std::string::npos; at = plan.find(rowStart, at + 1)) {
    const double cut = std::stod(plan.substr(at + rowStart.size()));
    const std::size_t fillAt = plan.find("data-fill=\"", at) + std::string("data-fill=\"").size();
    const double fill = std::stod(plan.substr(fillAt));
    const std::size_t textAt = plan.find('>', at) + 1;
    labels.push_back(plan.substr(textAt, plan.find(' ', textAt) - textAt));
    EXPECT_GE(cut, 0.0) << labels.back();
    EXPECT_GE(fill, 0.0) << labels.back();
    EXPECT_GT(cut + fill, 1.0) << labels.back();
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"ROAD", "PLATEAU"}));
  // The terrain's body under the road's and the plateau's operators stands on the terrain's own plan.
  auto& elements = HostCore::ElementDatabase::Instance();
  int meshes = 0;
  for (const HostCore::SlotRef& ref : elements.LiveElements(elements.Current())) {
    const HostCore::StoredElement* mesh = elements.Find(ref);
    if (mesh == nullptr || mesh->record.header.typeID != APIElem::Mesh)
      continue;
    ++meshes;
    const Geometry::MeshSurface surface = HostCore::MeshSurfaceOf(*mesh);
    std::vector<Geometry::Body3D> bare, operated;
    std::string error;
    ASSERT_TRUE(Geometry::MeshBodies(surface, {}, bare, error)) << error;
    ASSERT_TRUE(HostCore::ElementBodies(*mesh, operated, error)) << error;
    ASSERT_EQ(bare.size(), 1u);
    ASSERT_EQ(operated.size(), 1u);
    EXPECT_NEAR(BodyPlan::AreaAtBottom(operated[0], surface.bottom), BodyPlan::AreaAtBottom(bare[0], surface.bottom),
                1e-6);
  }
  EXPECT_EQ(meshes, 1) << "the calculation's copy is gone";
}

TEST_F(GlendomarSession, TheSiteObjectsExamplePlacesARoadAWallABuildingAMapAndASidewalkAndUpdatesThem) {
  ASSERT_EQ(RunSiteObjects(""), 0) << messages;
  // The only messages are the two questions before the map is worked out (placing, Data update).
  std::size_t questions = 0, alerts = 0;
  for (std::size_t at = journal.find("\nalert "); at != std::string::npos; at = journal.find("\nalert ", at + 1)) {
    ++alerts;
    questions += journal.compare(at, 32, "\nalert -2 \"\" \"The number of spot") == 0 ? 1 : 0;
  }
  EXPECT_EQ(alerts, 2u);
  EXPECT_EQ(questions, 2u);
  // Data update of the wall and of the building took each off its terrain and linked it again.
  const std::size_t update = journal.find("script 60: palette 32400 click 24");
  ASSERT_NE(update, std::string::npos);
  EXPECT_NE(journal.find("solid link removed", update), std::string::npos);
  const std::string plan = ReadFile((root / "out/plan.svg").string());
  for (const char* drawn : {"class=\"road\"", "class=\"wall\"", "class=\"building\"", "class=\"spot-height\"",
                            "class=\"contour\"", "class=\"sidewalk\""})
    EXPECT_NE(plan.find(drawn), std::string::npos) << drawn;
  // Calculate after the road round the tight bend (its inner edge has fewer nodes than its outer one):
  // a row for each road and for the sidewalk, each with a cut, and no operator left out.
  std::vector<std::string> labels;
  const std::string rowStart = "class=\"volume\" data-cut=\"";
  for (std::size_t at = plan.find(rowStart); at != std::string::npos; at = plan.find(rowStart, at + 1)) {
    const std::size_t textAt = plan.find('>', at) + 1;
    labels.push_back(plan.substr(textAt, plan.find(' ', textAt) - textAt));
    EXPECT_GT(std::stod(plan.substr(at + rowStart.size())), 1.0) << labels.back();
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"ROAD", "SIDEWALK", "ROAD"}));
  EXPECT_EQ(journal.find("left out"), std::string::npos);
}

// On the site's road the user places a longitudinal section with the object tool the Road section
// command prepared (in the floor plan); the add-on ties it to the road, and Data update on the section
// updates the road without a message.
TEST_F(GlendomarSession, ASectionOfTheSitesRoadIsPlacedTiedAndUpdated) {
  // Objects 5, 6 and 7 are the road's cut, fill and result; the section is placed as object 41.
  ASSERT_EQ(RunSiteObjects("select 6 7\npalette 32400 click 13\ndialog 32520 set 29 3 click 1\nplace 30 45\n"
                           "select 6 41\npalette 32400 click 24\n"),
            0)
      << messages;
  const std::size_t placed = journal.find("user places object of part");
  ASSERT_NE(placed, std::string::npos);
  EXPECT_NE(journal.find("undo open \"External command\" joins \"User place\"", placed), std::string::npos)
      << "the tag is written in the user's step";
  const std::size_t update = journal.find("palette 32400 click 24", placed);
  ASSERT_NE(update, std::string::npos);
  EXPECT_EQ(journal.find("\nalert ", update), std::string::npos);
  const nlohmann::json project = nlohmann::json::parse(ReadFile((root / "out/project.json").string()));
  // The host moves a changed object to a new slot: the section is found by its "sezione".
  int sections = 0, tagged = 0;
  for (const auto& db : project["elements"]["databases"])
    for (const auto& e : db["elements"]) {
      if (!e.contains("memo") || !e["memo"].is_object() || !e["memo"].contains("params"))
        continue;
      for (const auto& p : e["memo"]["params"])
        if (p["name"] == "sezione" && p["value"] == 1.0) {
          ++sections;
          tagged += e.contains("userData") ? 1 : 0;
        }
    }
  EXPECT_EQ(sections, 1);
  EXPECT_EQ(tagged, 1);
}

}  // namespace
