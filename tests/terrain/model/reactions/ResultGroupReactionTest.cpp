#include "tests/terrain/model/TerrainProject.h"
#include "host/core/attributes/Attributes.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroupReaction.h"

namespace {

class Reactions : public TerrainProject {
protected:
  // A copy of the element as the host's copy tool makes it: the same record, parameters and user data.
  static API_Element CopyOf(const API_Element& original) {
    API_Element copy = Read(original);
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, copy), NoError);
    copy.header.guid = APINULLGuid;
    EXPECT_EQ(HostElementCreate(&copy, &memo), NoError);
    HostElementMemoFree(&memo);
    API_ElementUserData data{};
    EXPECT_EQ(HostElementUserDataGet(&original.header, &data), NoError);
    EXPECT_EQ(HostElementUserDataSet(&copy.header, &data), NoError);
    BMKillHandle(&data.dataHdl);
    return copy;
  }
  static void Delete(const API_Element& element) {
    ZR_List<API_Element> one;
    one.Insert(element, -1);
    ASSERT_EQ(ZR_DeleteElements(one), NoError);
  }
};

TEST_F(Reactions, CopiedCutsAndFillsGoAndCopiedResultsStayOnTheirOwn) {
  API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
  Group g = MakeGroup(6, &terrain);
  API_Element cutCopy = CopyOf(g.cut);
  API_Element resultCopy = CopyOf(g.result);
  API_Element fillCopy = CopyOf(g.fill);
  ZR_List<API_Elem_Head> heads;
  for (const API_Element& e : {cutCopy, resultCopy, fillCopy})
    heads.Insert(e.header, -1);
  ResultGroupReaction roads(6);
  ASSERT_TRUE(roads.React(APINotifyElement::Copy, heads));
  EXPECT_FALSE(Exists(cutCopy));
  EXPECT_FALSE(Exists(fillCopy));
  ASSERT_EQ(heads.GetCount(), 1);
  // The host places a changed object anew: the head list carries its fresh head.
  EXPECT_EQ(Guid(Read(resultCopy)), HostCore::ElementFields::GuidText(heads[0].guid));
  EXPECT_EQ(Read(resultCopy).header.index, heads[0].index);
  EXPECT_TRUE(HostCore::ElementDatabase::Instance().IsObserved(resultCopy.header.guid));
  API_Guid result{}, cut{}, fill{};
  BaseIDLP lp(6);
  ASSERT_TRUE(lp.LoadWithResultLinks(Read(resultCopy), &result, &cut, &fill, nullptr, 6, false));
  EXPECT_TRUE(cut.IsNull() && fill.IsNull() && result.IsNull());
  EXPECT_EQ(Number(resultCopy, "IDcut"), -1);
  // The originals are untouched.
  for (const API_Element& e : {g.cut, g.fill, g.result})
    EXPECT_TRUE(Exists(e));

  // New elements while a tool creates them in bulk are left alone.
  API_Element fresh = CopyOf(g.cut);
  heads.Clear();
  heads.Insert(fresh.header, -1);
  SelfEditFlag = true;
  ASSERT_TRUE(roads.React(APINotifyElement::New, heads));
  EXPECT_TRUE(Exists(fresh));
  SelfEditFlag = false;

  // A refused deletion fails the reaction.
  HostCore::RefuseOperation("HostElementDelete", APIERR_REFUSED);
  EXPECT_FALSE(roads.React(APINotifyElement::New, heads));
}

TEST_F(Reactions, AGroupThatLostAMemberLosesTheOthers) {
  struct Case {
    const char* deleted;
  } cases[] = {{"result"}, {"fill"}, {"cut"}};
  for (const Case& c : cases) {
    API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
    Group g = MakeGroup(6, &terrain);
    Group whole = MakeGroup(6, &terrain);
    Group unlinked = MakeGroup(6, nullptr, 0, false);
    const API_Element& victim = std::string(c.deleted) == "result" ? g.result : std::string(c.deleted) == "fill" ? g.fill : g.cut;
    // A survivor on a hidden, locked layer is deleted all the same and the layer keeps its state.
    const API_Element& survivor = &victim == &g.cut ? g.fill : g.cut;
    int16_t hidden = HideAndLockLayerOf(survivor, std::string("Hidden ") + c.deleted);
    Delete(victim);
    ZR_List<API_Elem_Head> heads;
    ASSERT_TRUE(ResultGroupReaction(6).React(APINotifyElement::Delete, heads)) << c.deleted;
    for (const API_Element& e : {g.cut, g.fill, g.result})
      EXPECT_FALSE(Exists(e)) << c.deleted;
    for (const API_Element& e : {whole.cut, whole.fill, whole.result, unlinked.cut, unlinked.fill, unlinked.result})
      EXPECT_TRUE(Exists(e)) << c.deleted;
    EXPECT_EQ(HostCore::GetAttributeEntry(API_LayerID, hidden)->flags, APILay_Hidden | APILay_Locked);
    EXPECT_EQ(Links(terrain), (std::vector<std::string>{"SSUU " + Guid(whole.cut), "SADD " + Guid(whole.fill)}));
  }
}

TEST_F(Reactions, AfterPlateauDeletionsTheTerrainTakesTheSkirtOfThePlateausLeft) {
  API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0}, 4, 20);
  API_Element slab = Slab(terrain);
  Group deep = MakeGroup(7, &terrain, -12);
  MakeGroup(7, &terrain, -3);  // the deepest plateau left: its level gives the skirt
  MakeGroup(7, &terrain, 2);  // above level 0: no depth
  Group elsewhere = MakeGroup(7, nullptr, -30);
  Delete(deep.result);
  ZR_List<API_Elem_Head> heads;
  ASSERT_TRUE(ResultGroupReaction(7).React(APINotifyElement::Delete, heads));
  EXPECT_FALSE(Exists(deep.cut));
  EXPECT_TRUE(Exists(elsewhere.cut));
  EXPECT_EQ(Read(terrain).mesh.skirtLevel, 4.0);
  EXPECT_EQ(Read(slab).slab.thickness, 1.0);

  // Roads do not refit.
  API_Element other = Mesh(20, 0, 10, {0, 0, 0, 0}, 4, 20);
  Group road = MakeGroup(6, &other);
  Delete(road.fill);
  ASSERT_TRUE(ResultGroupReaction(6).React(APINotifyElement::Delete, heads));
  EXPECT_EQ(Read(other).mesh.skirtLevel, 20);
  ZR_List<double> none;
  EXPECT_EQ(PlateauSkirtLevel(none), 1.0);
}

// A terrain high above level 0 keeps a bottom just below its own lowest point and the plateaus left:
// deleting its deepest plateau does not send its bottom down to level 0.
TEST_F(Reactions, AHighTerrainFitsItsSkirtToItselfAndThePlateausLeft) {
  struct Case {
    double left;  // the level of the plateau that stays
    double skirt;
  } cases[] = {{96, -95}, {99, -97}};
  double x = 0.0;
  for (const Case& c : cases) {
    API_Element terrain = Mesh(x, 0, 10, {98, 98, 98, 98}, 4, -92);
    x += 20.0;
    Group deepest = MakeGroup(7, &terrain, 93);
    MakeGroup(7, &terrain, c.left);
    Delete(deepest.result);
    ZR_List<API_Elem_Head> heads;
    ASSERT_TRUE(ResultGroupReaction(7).React(APINotifyElement::Delete, heads));
    EXPECT_FALSE(Exists(deepest.cut));
    EXPECT_EQ(Read(terrain).mesh.skirtLevel, c.skirt) << c.left;
  }
}

// A deletion that breaks no plateau group (here: a whole group, then an unrelated object) leaves a
// deeper skirt as the user set it.
TEST_F(Reactions, ADeletionThatBreaksNoPlateauKeepsTheTerrainsSkirt) {
  API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0}, 4, 50);
  Slab(terrain);
  MakeGroup(7, &terrain, -3);
  Group other = MakeGroup(7, &terrain, -12);
  Group unrelated = MakeGroup(11, nullptr);
  ZR_List<API_Elem_Head> heads;
  Delete(unrelated.result);
  ASSERT_TRUE(ResultGroupReaction(7).React(APINotifyElement::Delete, heads));
  EXPECT_EQ(Read(terrain).mesh.skirtLevel, 50);
  for (const API_Element& e : {other.cut, other.fill, other.result})
    Delete(e);
  ASSERT_TRUE(ResultGroupReaction(7).React(APINotifyElement::Delete, heads));
  EXPECT_EQ(Read(terrain).mesh.skirtLevel, 50);
}

TEST_F(Reactions, AChangedMemberPassesItsChangeOn) {
  Group g = MakeGroup(11, nullptr);
  API_Element result = Read(g.result);
  result.object.angle = 1.25;
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, object, angle);
  ASSERT_EQ(ZR_ChangeElement(&result, nullptr, &mask), NoError);
  ZR_List<API_Elem_Head> heads;
  heads.Insert(result.header, -1);
  ASSERT_TRUE(ResultGroupReaction(11).React(APINotifyElement::Change, heads));
  EXPECT_EQ(Read(g.cut).object.angle, 1.25);
  EXPECT_EQ(Read(g.fill).object.angle, 1.25);
  EXPECT_TRUE(ResultGroupReaction(11).React(99, heads));
}

}  // namespace
