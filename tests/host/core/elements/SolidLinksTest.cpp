/*
 * Exercises the host calls that link a target element to the elements operating on it: their error
 * codes and order, undo and deletion, the project file, and the stamps links carry. The tests
 * create elements through the fixture, link them by GUID and read the links back through the host
 * calls or, as plain text, through LinksOf. Undo and redo go through the single ElementDatabase
 * instance, where open steps must be closed before a test opens one of its own.
 */
#include <functional>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/host/core/ElementFixture.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/project/Project.h"

namespace {

using SolidLinks = ElementTest;

// Turns each link into "operation flags operatorGuid", such as "SADD 3 " and a GUID, in the order
// SolidLinksOf gives, so that one vector comparison checks content and order together.
std::vector<std::string> LinksOf(const API_Element& target) {
  std::vector<std::string> links;
  for (const auto& l : HostCore::SolidLinksOf(target.header.guid))
    links.push_back(HostCore::FourCCText(l.operation) + " " + std::to_string(l.flags) + " " +
                    HostCore::ElementFields::GuidText(l.operatorGuid));
  return links;
}

// Uses the same GUID text as LinksOf, so expected link strings can be put together from an
// element.
std::string G(const API_Element& e) { return HostCore::ElementFields::GuidText(e.header.guid); }

TEST_F(SolidLinks, LinksKeepTheirOperationFlagsAndOrder) {
  API_Element terrain = Create(Line(0, 0, 1, 1));
  API_Element cut = Create(Object(1, 1));
  API_Element fill = Create(Object(2, 2));
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 3), NoError);
  // A target and an operator can share one link only: the second is refused although its operation
  // differs from the SSUU already stored.
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUB"), 1), APIERR_LINKEXIST);
  // This pair is linked already, yet the answer is APIERR_BADPARS and not APIERR_LINKEXIST, so an
  // unknown operation is reported ahead of a duplicate.
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("XXXX"), 1), APIERR_BADPARS);
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &terrain.header.guid, HostOps::FourCC("SSUB"), 1), APIERR_BADPARS);
  API_Guid nobody = GSGuidToAPIGuid(GS::Guid::Generate());
  EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &nobody, HostOps::FourCC("SSUB"), 1), APIERR_BADID);
  // The four refused calls must leave no trace: the two accepted links remain, in the order they
  // were made.
  EXPECT_EQ(LinksOf(terrain), (std::vector<std::string>{"SSUU 1 " + G(cut), "SADD 3 " + G(fill)}));

  GSHandle list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(HostSolidLinkGetList(&terrain.header.guid, &list, &count), NoError);
  ASSERT_EQ(count, 2);
  // The handle holds the operators' GUIDs side by side in link order, so index 1 is the second
  // link's operator.
  EXPECT_EQ(HostCore::ElementFields::GuidText(reinterpret_cast<API_Guid*>(*list)[1]), G(fill));
  BMKillHandle(&list);
  // The element cut is an operator but has no links as a target. The count still holds 2 from the
  // call before, so reading 0 afterwards proves that the outputs are reset on this error too.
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
  // Ends a step left open by creating the elements, so that the undo below takes back the two
  // links and not the elements.
  db.CloseAnyStep();
  ASSERT_EQ(HostUndoOpen("Link"), NoError);
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &fill.header.guid, HostOps::FourCC("SADD"), 1), NoError);
  ASSERT_EQ(HostUndoClose(), NoError);
  std::string name;
  ASSERT_TRUE(db.Undo(name));
  EXPECT_TRUE(LinksOf(terrain).empty());
  ASSERT_TRUE(db.Redo(name));
  ASSERT_EQ(LinksOf(terrain).size(), 2u);

  std::string saved = HostCore::SaveProject();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::SaveProject(), saved);
  // The lookup still uses the GUID from before loading, so this also requires elements to keep
  // their GUIDs through the project file.
  ASSERT_EQ(LinksOf(terrain).size(), 2u);

  // Deleting an operator drops its link, in the same step; undo brings both back.
  ASSERT_EQ(HostUndoOpen("Delete"), NoError);
  // One handle with room for a single head serves both deletions, so it is killed only after the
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
  // The fill element still exists; looked up from the operator's side, it must no longer lead to
  // the deleted target.
  EXPECT_TRUE(db.SolidLinkTargets(fill.header.guid).empty());
}

// The first stamp is shared by the links of one step and grows from step to step, while the second
// grows with every link. The five links fall into the steps {0, 1}, {2, 3} and {4}, which the
// comparisons below follow.
TEST_F(SolidLinks, StampsGroupTheLinksOfOneStepAndOrderThem) {
  API_Element terrain = Create(Line(0, 0, 1, 1));
  std::vector<API_Element> ops;
  for (int i = 0; i < 5; ++i)
    ops.push_back(Create(Object(i, i)));
  auto& db = HostCore::ElementDatabase::Instance();
  db.CloseAnyStep();
  auto link = [&](const API_Element& op, int32_t code, int32_t flags) {
    EXPECT_EQ(HostSolidLinkCreate(&terrain.header.guid, &op.header.guid, code, flags), NoError);
  };
  ASSERT_EQ(HostUndoOpen("First"), NoError);
  link(ops[0], HostOps::FourCC("SSUU"), 1);
  link(ops[1], HostOps::FourCC("SADD"), 2);
  ASSERT_EQ(HostUndoClose(), NoError);
  ASSERT_EQ(HostUndoOpen("Second"), NoError);
  link(ops[2], HostOps::FourCC("SSUU"), 3);
  link(ops[3], HostOps::FourCC("SADD"), 4);
  ASSERT_EQ(HostUndoClose(), NoError);
  link(ops[4], HostOps::FourCC("SSUB"), 5);  // outside any step: a step of its own

  struct Read {
    int32_t stamp1;
    uint32_t stamp2;
    int32_t operation, flags;
  };
  std::vector<Read> read;
  for (const API_Element& op : ops) {
    Read r{};
    ASSERT_EQ(HostSolidLinkGetStamps(&terrain.header.guid, &op.header.guid, &r.stamp1, &r.stamp2), NoError);
    ASSERT_EQ(HostSolidLinkGetInfoA(&terrain.header.guid, &op.header.guid, &r.operation), NoError);
    ASSERT_EQ(HostSolidLinkGetInfoB(&terrain.header.guid, &op.header.guid, &r.flags), NoError);
    read.push_back(r);
  }
  EXPECT_EQ(read[0].stamp1, read[1].stamp1);
  EXPECT_EQ(read[2].stamp1, read[3].stamp1);
  EXPECT_LT(read[1].stamp1, read[2].stamp1);
  EXPECT_LT(read[3].stamp1, read[4].stamp1);
  // Neighbours are compared across step borders too, such as links 1 and 2, so the second stamp
  // does not start again in a new step.
  for (std::size_t i = 1; i < read.size(); ++i)
    EXPECT_LT(read[i - 1].stamp2, read[i].stamp2) << i;
  EXPECT_EQ(HostCore::FourCCText(read[3].operation), "SADD");
  EXPECT_EQ(read[3].flags, 4);

  int32_t s1 = 0;
  uint32_t s2 = 0;
  int32_t value = 0;
  // Both elements exist but are not linked, which gives APIERR_LINKNOTFOUND; a target GUID that no
  // element has gives APIERR_BADID below.
  EXPECT_EQ(HostSolidLinkGetStamps(&ops[0].header.guid, &ops[1].header.guid, &s1, &s2), APIERR_LINKNOTFOUND);
  EXPECT_EQ(HostSolidLinkGetInfoA(&ops[0].header.guid, &ops[1].header.guid, &value), APIERR_LINKNOTFOUND);
  API_Guid nobody = GSGuidToAPIGuid(GS::Guid::Generate());
  EXPECT_EQ(HostSolidLinkGetInfoB(&nobody, &ops[1].header.guid, &value), APIERR_BADID);
  EXPECT_EQ(HostSolidLinkGetStamps(&terrain.header.guid, &ops[0].header.guid, nullptr, &s2), APIERR_BADPARS);

  // The stamps live in the project file, and links made after loading it come later.
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(HostCore::SaveProject(), error)) << error;
  ASSERT_EQ(HostSolidLinkGetStamps(&terrain.header.guid, &ops[2].header.guid, &s1, &s2), NoError);
  EXPECT_EQ(s1, read[2].stamp1);
  EXPECT_EQ(s2, read[2].stamp2);
  // This operator held the lowest stamps. Linked again after the load, it must come after link 4,
  // so old stamps are not handed out again and counting goes on from the loaded values.
  ASSERT_EQ(HostSolidLinkRemove(&terrain.header.guid, &ops[0].header.guid), NoError);
  link(ops[0], HostOps::FourCC("SSUU"), 1);
  ASSERT_EQ(HostSolidLinkGetStamps(&terrain.header.guid, &ops[0].header.guid, &s1, &s2), NoError);
  EXPECT_GT(s1, read[4].stamp1);
  EXPECT_GT(s2, read[4].stamp2);
}

TEST_F(SolidLinks, AProjectFileWithABrokenLinkIsRefused) {
  API_Element terrain = Create(Line(0, 0, 1, 1));
  API_Element cut = Create(Object(1, 1));
  ASSERT_EQ(HostSolidLinkCreate(&terrain.header.guid, &cut.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
  const nlohmann::json saved = nlohmann::json::parse(HostCore::SaveProject());
  const std::string nobody = HostCore::ElementFields::GuidText(GSGuidToAPIGuid(GS::Guid::Generate()));
  // Each case damages the saved list of links in one way, and its reason is a piece of the message
  // that loading must then give.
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
      {"OneStamp", [](nlohmann::json& l) { l[0]["stamps"] = {3}; }, "two stamps"},
      {"NegativeSecondStamp", [](nlohmann::json& l) { l[0]["stamps"] = {3, -1}; }, "stamps"},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh copy, so that faults do not add up and hide one another.
    nlohmann::json project = saved;
    // Only the target carries a "solidLinks" list. If no element had one, no edit would run, the
    // project would load, and the EXPECT_FALSE below would fail.
    for (auto& element : project["elements"]["databases"][0]["elements"])
      if (element.contains("solidLinks"))
        c.edit(element["solidLinks"]);
    std::string error;
    EXPECT_FALSE(HostCore::LoadProject(project.dump(), error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
