// Terrains following the user's own edits through the monitor: the objects standing on a terrain move
// with its level and with its drags, a hidden skirt is shown again, a deleted terrain's objects are
// removed or detached, and a copied terrain becomes a terrain of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/plan/Views.h"
#include "host/dg/DGHost.h"
#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/reactions/TerrainReactions.h"
#include "tests/terrain/tools/TerrainOnSite.h"

namespace {

class TerrainFollowUp : public TerrainOnSite {
protected:
  // A terrain with its slab, and one object of every kind that follows it.
  struct Site {
    API_Element terrain;
    std::vector<std::pair<int32_t, API_Element>> objects;  // tag kind, object
  };
  Site Build(double dx = 0.0) {
    Site site;
    site.terrain = Terrain(dx);
    EXPECT_TRUE(Made([&] { return CreateTerrainSlab(site.terrain, false, false); }));
    const std::pair<int32_t, const char*> parts[] = {{9, "GD3_BUILDING"}, {10, "GD3_WALL"}, {12, "GD3_BASIN"},
                                                     {5, "GD3_CONTOURLINES"}, {15, "GD3_RETAINING_WALL"}};
    for (const auto& [kind, part] : parts)
      site.objects.emplace_back(kind, LinkedObject(site.terrain, part, kind));
    // The contour-line object also names its terrain's identity, by which the terrain finds it.
    ElementTag terrainTag;
    EXPECT_TRUE(terrainTag.ReadFromHead(4, site.terrain.header, false));
    Made([&] {
      ElementTag tag;
      EXPECT_TRUE(tag.ReadFromHead(5, site.objects[3].second.header, false));
      tag.terrainIdRef = terrainTag.terrainId;
      return tag.Write(5, site.objects[3].second.header);
    });
    for (const auto& [kind, part] : {std::pair<int32_t, const char*>{6, "GD3_ROAD"}, {7, "GD3_PLATEAU"}, {11, "GD3_SIDEWALK"}})
      site.objects.emplace_back(kind, GroupMember(site.terrain, part, kind, "result"));
    return site;
  }
  static API_Element GroupMember(const API_Element& terrain, const char* part, int32_t kind, const char* role) {
    return LinkedObject(terrain, part, kind, role);
  }
  // The object as it is now; a contour-line object is placed again when its terrain moves in plan, so
  // for it the terrain's present one.
  static API_Element Current(const API_Element& terrain, int32_t kind, const API_Element& e) {
    if (kind != 5)
      return Now(e);
    for (const API_Element& object : Live(APIElem::Object)) {
      ElementTag tag;
      if (tag.ReadFromHead(5, object.header, false) &&
          std::string(tag.terrainLink.GetText()) == ZR_GuidToString(terrain.header.guid).GetText())
        return object;
    }
    ADD_FAILURE() << "the terrain has no contour-line object";
    return e;
  }
  static bool Exists(const API_Element& e) {
    API_Element now{};
    return ZR_GetElementByGuid(&now, e.header.guid, e.header.typeID) == NoError;
  }
  static API_Guid LinkedTerrain(int32_t kind, const API_Element& e) {
    API_Guid linked{};
    EXPECT_TRUE(BaseIDLP(kind).LoadLinkedTerrain(kind, Now(e), &linked, false));
    return linked;
  }
  static double Param(const API_Element& e, const char* name) {
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemoPart(&memo, Now(e)), NoError);
    const double value = ZR_ParamAccessor(memo.params, true, true).GetDouble(name);
    HostElementMemoFree(&memo);
    return value;
  }
  static API_Element Slab(const API_Element& terrain) {
    API_Element slab{};
    bool found = false;
    EXPECT_TRUE(FindTerrainSlab(terrain.header, slab, found));
    EXPECT_TRUE(found);
    return slab;
  }
};

TEST_F(TerrainFollowUp, RaisingTheTerrainCarriesEveryObjectUpAndRebuildsItsSlab) {
  const Site site = Build();
  const double slabLevel = Slab(site.terrain).slab.level;
  Select({site.terrain});
  Play("edit set level 2\n");
  for (const auto& [kind, object] : site.objects)
    EXPECT_DOUBLE_EQ(Now(object).object.level, object.object.level + 2.0) << "kind " << kind;
  EXPECT_DOUBLE_EQ(Slab(site.terrain).slab.level, slabLevel + 2.0);
  EXPECT_EQ(Live(APIElem::Slab).size(), 1u);
  Play("undo\n");  // the user's edit and everything that followed it
  EXPECT_DOUBLE_EQ(Now(site.objects[0].second).object.level, site.objects[0].second.object.level);
}

TEST_F(TerrainFollowUp, ChangingOnlyTextsOrPensTouchesNoObject) {
  const Site site = Build();
  for (const char* edit : {"edit set idText HILL\n", "edit set contPen 7\n"}) {
    Select({site.terrain});
    const std::size_t before = HostCore::JournalLines().size();
    Play(edit);
    const std::vector<std::string>& journal = HostCore::JournalLines();
    for (std::size_t i = before; i < journal.size(); ++i)
      EXPECT_EQ(journal[i].find("ELEV"), std::string::npos) << journal[i];
    for (const auto& [kind, object] : site.objects)
      EXPECT_DOUBLE_EQ(Now(object).object.level, object.object.level) << edit << " kind " << kind;
  }
  EXPECT_STREQ(Now(site.terrain).mesh.idText, "HILL");
}

TEST_F(TerrainFollowUp, AHiddenSkirtIsShownAgainWithOneMessage) {
  const Site site = Build();
  Select({site.terrain});
  Play("edit set skirtShown false\n");
  EXPECT_TRUE(Now(site.terrain).mesh.skirtShown);
  std::size_t shown = 0;
  for (const auto& alert : DGHost::Alerts())
    shown += alert.largeText.find("skirt of the terrain it must be visible") != std::string::npos ? 1 : 0;
  EXPECT_EQ(shown, 1u);
}

TEST_F(TerrainFollowUp, DraggingTakesTheObjectsAlongAndOnlyAPlanMoveRedrawsContourLines) {
  const Site site = Build();
  API_WindowInfo threeD{};
  threeD.typeID = APIWind::ThreeD;
  HostCore::Views::SetFrontWindow(threeD);
  Select({site.terrain});
  Play("drag 1 2\n");
  for (const auto& [kind, object] : site.objects) {
    EXPECT_DOUBLE_EQ(Current(site.terrain, kind, object).object.pos.x, object.object.pos.x + 1.0) << "kind " << kind;
    EXPECT_DOUBLE_EQ(Current(site.terrain, kind, object).object.pos.y, object.object.pos.y + 2.0) << "kind " << kind;
  }
  // The contour lines are redrawn in the floor plan, and the 3D window comes back.
  EXPECT_EQ(LastWith("window "), "window kind 4");
  EXPECT_FALSE(JournalWith("window kind 1").empty());

  // Dragged together with one of its objects: that one moves once, the others follow.
  API_WindowInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  HostCore::Views::SetFrontWindow(plan);
  ZR_SetCurrentDatabaseKind(1);
  const API_Element building = Now(site.objects[0].second);
  Select({site.terrain, building});
  Play("drag 5 0\n");
  EXPECT_DOUBLE_EQ(Now(building).object.pos.x, building.object.pos.x + 5.0);
  EXPECT_DOUBLE_EQ(Now(site.objects[1].second).object.pos.x, site.objects[1].second.object.pos.x + 6.0);

  // Elevated with the 3D window in front (its database left at the plan's, where the host edits).
  HostCore::Views::SetFrontWindow(threeD);
  // Placing the contour lines again cleared the selection.
  Select({Now(site.terrain), Now(building)});
  const std::size_t planWindows = JournalWith("window kind 1").size();
  Play("edit elevate 3\n");
  for (const auto& [kind, object] : site.objects)
    EXPECT_DOUBLE_EQ(Current(site.terrain, kind, object).object.level, object.object.level + 3.0) << "kind " << kind;
  EXPECT_EQ(JournalWith("window kind 1").size(), planWindows);  // a pure vertical move redraws nothing
}

TEST_F(TerrainFollowUp, DeletingATerrainRemovesOrDetachesItsObjectsAndLeavesTheOtherTerrainWhole) {
  const Site site = Build();
  const API_Element cut = GroupMember(site.terrain, "GD3_ROAD", 6, "cut");
  const API_Element other = Terrain(40.0);  // without slab: the deletion gives it one
  const API_Element otherBuilding = LinkedObject(other);
  Select({site.terrain});
  Play("delete\n");

  EXPECT_FALSE(Exists(cut));
  for (const auto& [kind, object] : site.objects) {
    SCOPED_TRACE(kind);
    if (kind == 5) {
      EXPECT_FALSE(Exists(object));
      continue;
    }
    ASSERT_TRUE(Exists(object));
    EXPECT_TRUE(ZR_GuidsEqual(LinkedTerrain(kind, object), API_Guid{}));
    if (kind == 6 || kind == 7 || kind == 11) {
      EXPECT_EQ(Param(object, "show_2d"), 1.0);
    }
  }
  const std::vector<API_Element> slabs = Live(APIElem::Slab);
  ASSERT_EQ(slabs.size(), 1u);
  EXPECT_TRUE(ZR_GuidsEqual(Slab(other).header.guid, slabs[0].header.guid));
  EXPECT_TRUE(ZR_GuidsEqual(LinkedTerrain(9, otherBuilding), other.header.guid));
  EXPECT_EQ(Operators(otherBuilding).size(), 1u);  // the new slab cuts the other terrain's building
}

TEST_F(TerrainFollowUp, ACopiedTerrainIsATerrainOfItsOwnWithItsOwnSlab) {
  const Site site = Build();
  Select({site.terrain});
  Play("copy 30 0\n");
  const std::vector<API_Element> meshes = Live(APIElem::Mesh);
  ASSERT_EQ(meshes.size(), 2u);
  const API_Element& copy = ZR_GuidsEqual(meshes[0].header.guid, site.terrain.header.guid) ? meshes[1] : meshes[0];
  ElementTag tag;
  ASSERT_TRUE(tag.ReadFromHead(4, copy.header, false));
  EXPECT_EQ(std::string(tag.terrainId.GetText()).substr(0, 36), ZR_GuidToString(copy.header.guid).GetText());
  EXPECT_FALSE(ZR_GuidsEqual(Slab(copy).header.guid, Slab(site.terrain).header.guid));
  EXPECT_EQ(Live(APIElem::Slab).size(), 2u);

  // The builder's own creation (the self-edit flag) is passed over: no second slab, tag untouched.
  const API_Element made = PlainMesh(80.0);
  ASSERT_TRUE(WriteTerrainTag(made.header));
  ZR_List<API_Elem_Head> heads;
  heads.Insert(made.header, -1);
  ZR_List<API_Element> none;
  const ParentLookup parents(none);
  TerrainEditState state;
  SelfEditFlag = true;
  EXPECT_TRUE(TerrainEditReaction::React(1, heads, parents, state));
  SelfEditFlag = false;
  EXPECT_FALSE(HasSlab(made));
  EXPECT_TRUE(TerrainEditReaction::React(1, heads, parents, state));
  EXPECT_TRUE(HasSlab(made));
}

}  // namespace
