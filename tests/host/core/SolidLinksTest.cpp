/*
 * Checks the links by which operator elements act on a target element, through the host's create,
 * list and remove calls and through the element database behind them. Each test makes a line as
 * target and objects as operators with the fixture's helpers, links them, and compares the
 * target's links as text. The tests cover refused calls, undo and redo, saving and loading,
 * deletion of either end, and project files whose links were edited to be invalid.
 */
#include <functional>
#include <string>

#include "ElementFixture.h"
#include "host/core/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/Project.h"

namespace {

using SolidLinks = ElementTest;

// Renders each link as operation, flags and operator GUID, such as "SADD 3 " and the GUID, in the
// order the database returns them, so one vector comparison also checks the order.
std::vector<std::string> LinksOf(const API_Element& target) {
  std::vector<std::string> links;
  for (const auto& l : HostCore::SolidLinksOf(target.header.guid))
    links.push_back(HostCore::FourCCText(l.operation) + " " + std::to_string(l.flags) + " " +
                    HostCore::ElementFields::GuidText(l.operatorGuid));
  return links;
}

std::string G(const API_Element& e) { return HostCore::ElementFields::GuidText(e.header.guid); }

TEST_F(SolidLinks, LinksKeepTheirOperationFlagsAndOrder) {
  API_Element terrain = Create(Line(0, 0, 1, 1));
  API_Element cut = Create(Object(1, 1));
  API_Element fill = Create(Object(2, 2));
  // The target comes first and the operator second; the direction matters, as the list call on the
  // operator shows below.
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 3), NoError);
  // A target and operator pair holds one link at most: another operation on the same pair is
  // refused too.
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUB"), 1), APIERR_LINKEXIST);
  // This pair is already linked, yet the answer is the bad parameter, so the operation is judged
  // before the duplicate.
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("XXXX"), 1), APIERR_BADPARS);
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &terrain.header.guid, HostOps::FourCC("SSUB"), 1), APIERR_BADPARS);
  API_Guid nobody = GSGuidToAPIGuid(GS::Guid::Generate());
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &nobody, HostOps::FourCC("SSUB"), 1), APIERR_BADID);
  // The four refused calls above must have left no trace: just the two accepted links remain, in
  // creation order.
  EXPECT_EQ(LinksOf(terrain), (std::vector<std::string>{"SSUU 1 " + G(cut), "SADD 3 " + G(fill)}));

  GSHandle list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(HostSolidLinkGetList(&terrain.header.guid, &list, &count), NoError);
  ASSERT_EQ(count, 2);
  // The handle holds a plain array of operator GUIDs, so index 1 is the second link made. The
  // caller releases it.
  EXPECT_EQ(HostCore::ElementFields::GuidText(reinterpret_cast<API_Guid*>(*list)[1]), G(fill));
  BMKillHandle(&list);
  // The cut is an operator but no target, so it has no list of its own. The count was 2 before the
  // call, so the 0 below shows that it is written on failure too.
  EXPECT_EQ(HostSolidLinkGetList(&cut.header.guid, &list, &count), static_cast<GSErrCode>(0x81060001u));
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);

  ASSERT_EQ(HostSolidLinkRemove(&terrain.header.guid, &cut.header.guid), NoError);
  EXPECT_EQ(HostSolidLinkRemove(&terrain.header.guid, &cut.header.guid), APIERR_LINKNOTFOUND);
  EXPECT_EQ(LinksOf(terrain), std::vector<std::string>{"SADD 3 " + G(fill)});
}

TEST_F(SolidLinks, LinksFollowUndoTheProjectFileAndDeletions) {
  API_Element terrain = Create(Line(0, 0, 1, 1));
  API_Element cut = Create(Object(1, 1));
  API_Element fill = Create(Object(2, 2));
  auto& db = HostCore::ElementDatabase::Instance();
  // Ends any step the creations left open, so that the undo below takes back the two links and not
  // the elements.
  db.CloseAnyStep();
  ASSERT_EQ(HostUndoOpen("Link"), NoError);
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 1), NoError);
  ASSERT_EQ(HostUndoClose(), NoError);
  std::string name;
  // Both links were made in one step, so a single undo removes both.
  ASSERT_TRUE(db.Undo(name));
  EXPECT_TRUE(LinksOf(terrain).empty());
  ASSERT_TRUE(db.Redo(name));
  ASSERT_EQ(LinksOf(terrain).size(), 2u);

  std::string saved = HostCore::SaveProject();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  // Saving the loaded project must give the same text again. The old GUID still finds the links
  // afterwards, so loading keeps the elements' GUIDs.
  EXPECT_EQ(HostCore::SaveProject(), saved);
  ASSERT_EQ(LinksOf(terrain).size(), 2u);

  // Deleting an operator drops its link, in the same step; undo brings both back.
  ASSERT_EQ(HostUndoOpen("Delete"), NoError);
  // One handle with room for a single head serves both deletions, so it is released only after the
  // second.
  GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), 0, 0);
  *reinterpret_cast<API_Elem_Head*>(*heads) = cut.header;
  ASSERT_EQ(HostElementDelete(heads, 1), NoError);
  ASSERT_EQ(HostUndoClose(), NoError);
  EXPECT_EQ(LinksOf(terrain), std::vector<std::string>{"SADD 1 " + G(fill)});
  ASSERT_TRUE(db.Undo(name));
  EXPECT_EQ(LinksOf(terrain).size(), 2u);
  // Deleting the target takes its links along: a later element of the operator's GUID has none.
  *reinterpret_cast<API_Elem_Head*>(*heads) = terrain.header;
  ASSERT_EQ(HostElementDelete(heads, 1), NoError);
  BMKillHandle(&heads);
  EXPECT_TRUE(LinksOf(terrain).empty());
  // Asks from the operator's side: the link must be gone in both directions, though the fill
  // itself still exists.
  EXPECT_TRUE(db.SolidLinkTargets(fill.header.guid).empty());
}

TEST_F(SolidLinks, AProjectFileWithABrokenLinkIsRefused) {
  API_Element terrain = Create(Line(0, 0, 1, 1));
  API_Element cut = Create(Object(1, 1));
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
  const nlohmann::json saved = nlohmann::json::parse(HostCore::SaveProject());
  const std::string nobody = HostCore::ElementFields::GuidText(GSGuidToAPIGuid(GS::Guid::Generate()));
  // The edit receives the target's array of links, which holds one entry; the reason is a fragment
  // the error must contain.
  struct Case {
    const char* name;
    std::function<void(nlohmann::json& links)> edit;
    const char* reason;
  } cases[] = {
      {"UnknownOperation", [](nlohmann::json& l) { l[0]["operation"] = "SXXX"; }, "solid operation \"SXXX\" is not known"},
      {"OperatorNobodyHas", [&](nlohmann::json& l) { l[0]["operator"] = nobody; }, "which no element has"},
      {"SameOperatorTwice", [](nlohmann::json& l) { l.push_back(l[0]); }, "is given twice"},
      {"TargetIsItsOwnOperator", [&](nlohmann::json& l) { l[0]["operator"] = G(terrain); }, "cannot operate on itself"},
      {"UnknownKey", [](nlohmann::json& l) { l[0]["depth"] = 1; }, "unknown key \"depth\""},
  };
  for (const Case& c : cases) {
    // Each case edits its own copy, so no edit carries over into the next.
    nlohmann::json project = saved;
    for (auto& element : project["elements"]["databases"][0]["elements"])
      if (element.contains("solidLinks"))
        c.edit(element["solidLinks"]);
    std::string error;
    EXPECT_FALSE(HostCore::LoadProject(project.dump(), error)) << c.name;
    // Matching the reason makes a case fail if the file is refused on other grounds than the edit.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
