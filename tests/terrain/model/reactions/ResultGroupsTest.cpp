/*
 * These tests drive the functions that tie three objects, a cut, a fill and a result, into one
 * group and, where there is one, to a terrain mesh. MakeGroup builds the objects, the function
 * under test changes them, and the checks read the project again instead of trusting the copies in
 * g. Links are kept in two places: the host's solid links between terrain and operators, and the
 * tag and ID parameters on each object. The tests cover storing and removing links, completing a
 * list, unlinking, selecting and passing settings between members.
 */
#include "tests/terrain/model/TerrainProject.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/plan/Views.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"

namespace {

using ResultGroups = TerrainProject;

TEST_F(ResultGroups, LinkFlagsAndSolidLinksOfAGroup) {
  // With a terrain given, the cut is linked as SSUU and the fill as SADD; the result has no solid
  // link to the terrain.
  API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
  Group g = MakeGroup(7, &terrain);
  EXPECT_EQ(Links(terrain), (std::vector<std::string>{"SSUU " + Guid(g.cut), "SADD " + Guid(g.fill)}));
  EXPECT_EQ(Number(g.cut, "IDfill"), 0);
  // The null GUID in the fill position turns IDfill from 0 into -1, while IDresult, whose GUID is
  // real, reads 0.
  ASSERT_TRUE(StoreResultLinks(g.cut, g.result.header.guid, g.cut.header.guid, APINULLGuid, 7));
  EXPECT_EQ(Number(g.cut, "IDfill"), -1);
  EXPECT_EQ(Number(g.cut, "IDresult"), 0);

  ASSERT_TRUE(RemoveElementLinks(terrain.header));
  EXPECT_TRUE(Links(terrain).empty());
  ASSERT_TRUE(RemoveElementLinks(terrain.header));  // the host's "none" is an empty list
  // A refused list call must be told apart from an empty list: the empty one above counts as
  // success, this one as failure.
  HostCore::RefuseOperation("HostSolidLinkGetList", APIERR_REFUSED);
  EXPECT_FALSE(RemoveElementLinks(terrain.header));
}

// Starting from the result alone, the cut and the fill are appended behind it in that order. The
// second call finds the group complete, so the count stays 3 and no member is listed twice.
TEST_F(ResultGroups, AddResultObjectsCompletesGroups) {
  Group g = MakeGroup(6, nullptr);
  ZR_List<API_Element> list;
  list.Insert(g.result, -1);
  ASSERT_TRUE(AddResultObjects(list, 6));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(Guid(list[1]), Guid(g.cut));
  EXPECT_EQ(Guid(list[2]), Guid(g.fill));
  ASSERT_TRUE(AddResultObjects(list, 6));
  EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(ResultGroups, UnlinkingKeepsTheResultsAndListsEachTerrainOnce) {
  API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
  Group a = MakeGroup(7, &terrain, -1);
  Group b = MakeGroup(7, &terrain, -2);
  ZR_List<API_Element> list;
  for (const API_Element& e : {a.cut, a.fill, a.result, b.cut, b.fill, b.result})
    list.Insert(e, -1);
  // Filled by the call: both groups hang on the same mesh, so six objects yield one entry.
  ZR_List<API_Element> terrains;
  ASSERT_TRUE(UnlinkObjectsFromTerrain(list, 7, terrains));
  ASSERT_EQ(terrains.GetCount(), 1);
  EXPECT_EQ(Guid(terrains[0]), Guid(terrain));
  for (const API_Element& gone : {a.cut, a.fill, b.cut, b.fill})
    EXPECT_FALSE(Exists(gone));
  EXPECT_TRUE(Links(terrain).empty());  // the host drops the links of deleted operators
  for (const API_Element& kept : {a.result, b.result}) {
    ASSERT_TRUE(Exists(kept));
    EXPECT_EQ(Number(kept, "show_2d"), 1);
    EXPECT_EQ(Number(kept, "IDterrain"), -1);
    // The tag must hold the text of the null GUID after unlinking, not an empty string.
    ElementTag tag;
    ASSERT_TRUE(tag.ReadFromHead(7, kept.header));
    EXPECT_STREQ(tag.terrainLink.GetText(), ZR_GuidToString(APINULLGuid).GetText());
  }
}

TEST_F(ResultGroups, SelectingFromThe3DWindowSelectsTheResultsInThePlan) {
  Group g = MakeGroup(11, nullptr);
  // The cut sits on a hidden, locked layer to show that this neither stops the call nor gets
  // changed; the flags are checked again at the end.
  int16_t hidden = HideAndLockLayerOf(g.cut, "Hidden");
  API_WindowInfo window{};
  window.typeID = APIWind::ThreeD;
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("CHWD"), &window, nullptr), NoError);
  ZR_List<API_Element> list;
  list.Insert(Read(g.cut), -1);
  ASSERT_TRUE(SelectResultObjects(list, 11));
  // The list went in with the cut and comes out with the result in its place, so the caller's list
  // is replaced, not extended.
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(Guid(list[0]), Guid(g.result));
  API_SelectionInfo info{};
  GSHandle neigs = nullptr;
  ASSERT_EQ(HostSelectionGet(&info, &neigs, false), NoError);
  // The host returns the selection as a handle of API_Neig records, so its size divided by the
  // record size is the number selected. The caller has to free the handle.
  ASSERT_EQ(BMGetHandleSize(neigs) / static_cast<int32_t>(sizeof(API_Neig)), 1);
  EXPECT_EQ(HostCore::ElementFields::GuidText(reinterpret_cast<API_Neig*>(*neigs)[0].guid), Guid(g.result));
  BMKillHandle(&neigs);
  EXPECT_EQ(HostCore::ElementDatabase::Instance().CurrentKind(), APIWind::ThreeD);
  EXPECT_EQ(HostCore::GetAttributeEntry(API_LayerID, hidden)->flags, APILay_Hidden | APILay_Locked);
}

TEST_F(ResultGroups, ASyncPassesSettingsButNotLinksOperatorsOrArrays) {
  Group g = MakeGroup(7, nullptr, -3);
  API_Element member = Read(g.fill);
  {
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemo(&memo, member), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    p.SetDouble("livello", -4.5);
    // The link, operator and array values set here belong to the fill alone. The partners must
    // still read -1, a different operator and one row after the sync, though livello passes.
    p.SetDouble("IDterrain", 0);
    p.SetString("operatore", "fill");
    p.ResizeArray("perimetro_base", 2, 4, true);
    ASSERT_EQ(ZR_ChangeElementMemo(&member, &memo), NoError);
    HostElementMemoFree(&memo);
    member.object.angle = 0.5;
    member.object.libInd = 1;
    member.header.headerWord78 = 12;  // a head setting, which storing a memo must not lose
    API_Element mask{};
    // Only masked fields are stored: the angle and the head word are in the mask, libInd is not.
    API_ELEMENT_MASK_SET(mask, object, angle);
    API_ELEMENT_MASK_SETHEAD(mask, headerWord78);
    ASSERT_EQ(ZR_ChangeElement(&member, nullptr, &mask), NoError);
  }
  ASSERT_TRUE(SyncResultGroup(member.header, 7, false));
  for (const API_Element& partner : {g.cut, g.result}) {
    API_Element read = Read(partner);
    EXPECT_EQ(Number(read, "livello"), -4.5);
    EXPECT_EQ(Number(read, "IDterrain"), -1);
    EXPECT_EQ(read.object.angle, 0.5);
    EXPECT_EQ(read.header.headerWord78, 12);
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemo(&memo, read), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    int32_t rows = 0;
    p.GetDimensions("perimetro_base", &rows, nullptr);
    EXPECT_EQ(rows, 1);
    EXPECT_STRNE(p.GetString("operatore").GetText(), "fill");
    HostElementMemoFree(&memo);
  }

  // Partners that do not name the member back: nothing passes.
  Group other = MakeGroup(7, nullptr, -1);
  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(7, other.cut.header));
  // The cut now names the result of the first group, which does not name this cut back. The call
  // still returns true, and -4.5 staying in place shows that nothing was written.
  tag.resultLink = ZR_GuidToString(g.result.header.guid);
  ASSERT_TRUE(tag.Write(7, other.cut.header));
  ASSERT_TRUE(SyncResultGroup(other.cut.header, 7, false));
  EXPECT_EQ(Number(g.result, "livello"), -4.5);
  // An empty cut link of a result member: nothing to pass on.
  ASSERT_TRUE(tag.ReadFromHead(7, other.result.header));
  tag.cutLink = "";
  ASSERT_TRUE(tag.Write(7, other.result.header));
  ASSERT_TRUE(SyncResultGroup(other.result.header, 7, false));

  // A partner without a parameter the member has: false.
  Group lacking = MakeGroup(7, nullptr, -1);
  API_Element cut = Read(lacking.cut);
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, cut), NoError);
  // Find gives the index of the record, so the parameter can be renamed in place. The result then
  // has a livello that its cut lacks.
  std::strcpy(API_AddParRecords(memo.params)[ZR_ParamAccessor(memo.params, true, true).Find("livello")].name, "x");
  ASSERT_EQ(ZR_ChangeElementMemo(&cut, &memo), NoError);
  HostElementMemoFree(&memo);
  EXPECT_FALSE(SyncResultGroup(lacking.result.header, 7, false));
}

}  // namespace
