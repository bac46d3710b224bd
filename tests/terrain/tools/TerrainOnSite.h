#pragma once
// Terrains in the host in this process: plain meshes and tagged terrains of a small square, objects of
// the add-on's parts linked to them, and what the tests read back (tag, slab, solid links, journal).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dg/DGHost.h"
#include "tests/terrain/model/TerrainSession.h"
#include "tests/terrain/tools/ToolsSession.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/TerrainMesh.h"

class TerrainOnSite : public ToolsSession {
protected:
  void SetUp() override {
    ToolsSession::SetUp();
    AddTerrainLibrary();
  }
  // What the test lays out before the user acts: one step of its own, as a tool makes it, whose new
  // elements the monitor passes over.
  template <typename Make>
  static auto Made(Make make) {
    SelfEditFlag = true;
    HostUndoOpen("test setup");
    auto made = make();
    HostUndoClose();
    SelfEditFlag = false;
    return made;
  }
  // The journal lines from the mark on that contain the fragment.
  static std::size_t LinesSince(std::size_t mark, const std::string& fragment) {
    const std::vector<std::string>& journal = HostCore::JournalLines();
    std::size_t count = 0;
    for (std::size_t i = mark; i < journal.size(); ++i)
      count += journal[i].find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }
  static std::size_t Mark() { return HostCore::JournalLines().size(); }
  // The same for the command's own lines: from the mark up to the first reaction of the monitor.
  static std::size_t OwnLines(std::size_t mark, const std::string& fragment) {
    const std::vector<std::string>& journal = HostCore::JournalLines();
    std::size_t count = 0;
    for (std::size_t i = mark; i < journal.size() && journal[i].rfind("notify series", 0) != 0; ++i)
      count += journal[i].find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }
  // A square mesh of side 10 at dx, corners at 100..103, one inner point at 98, with the skirt given
  // (a skirt of -99.5 ends at 99.5, above the lowest point).
  static API_Element PlainMesh(double dx = 0.0, double skirt = -99.5) {
    return Made([&] { return NewMesh(dx, skirt); });
  }
  static API_Element NewMesh(double dx, double skirt) {
    return NewMeshOf({{dx, 0, 100}, {dx, 10, 101}, {dx + 10, 10, 102}, {dx + 10, 0, 103}}, {{dx + 4, 4, 98}}, skirt);
  }
  // A mesh over the corners (closed here), each inner point a level line of its own, with the skirt given.
  static API_Element NewMeshOf(const std::vector<API_Coord3D>& outline, const std::vector<API_Coord3D>& inner,
                               double skirt) {
    ZR_List<API_Coord3D> corners;
    for (const API_Coord3D& c : outline)
      corners.Insert(c, -1);
    if (!outline.empty())
      corners.Insert(outline.front(), -1);
    ZR_List<TerrainLevelLine> lines;
    for (const API_Coord3D& c : inner) {
      TerrainLevelLine line;
      line.Insert(c, -1);
      lines.Insert(line, -1);
    }
    API_Element mesh{};
    mesh.header.typeID = APIElem::Mesh;
    EXPECT_EQ(HostElementGetDefaults(&mesh, nullptr), NoError);
    API_ElementMemo memo{};
    EXPECT_TRUE(BuildTerrainMemo(corners, lines, mesh, memo));
    mesh.mesh.skirtLevel = skirt;
    mesh.mesh.skirtShown = true;
    mesh.header.layer = 1;
    EXPECT_EQ(HostElementCreate(&mesh, &memo), NoError);
    HostElementMemoFree(&memo);
    return mesh;
  }
  static API_Element Terrain(double dx = 0.0) {
    return Made([&] { return Tagged(NewMesh(dx, -97.0)); });
  }
  // A terrain of the add-on over the corners, as NewMeshOf makes its mesh.
  static API_Element TerrainOf(const std::vector<API_Coord3D>& outline, const std::vector<API_Coord3D>& inner,
                               double skirt) {
    return Made([&] { return Tagged(NewMeshOf(outline, inner, skirt)); });
  }
  // The mesh observed and tagged as the add-on's terrain.
  static API_Element Tagged(API_Element mesh) {
    EXPECT_EQ(HostElementObserve(&mesh.header, 0), NoError);  // as the add-on observes its terrains
    EXPECT_TRUE(WriteTerrainTag(mesh.header));
    return mesh;
  }
  // The live objects of the part, in index order.
  static std::vector<API_Element> Objects(const char* part) {
    std::vector<API_Element> out;
    for (const API_Element& e : Live(APIElem::Object))
      if (e.object.libInd == HostCore::FindLibraryPart(part))
        out.push_back(e);
    return out;
  }
  // How many alerts so far showed the text.
  static std::size_t Alerts(const char* text) {
    std::size_t shown = 0;
    for (const auto& alert : DGHost::Alerts())
      shown += alert.largeText.find(text) != std::string::npos ? 1 : 0;
    return shown;
  }
  // An object of the part whose tag (of the kind) names the terrain.
  static API_Element LinkedObject(const API_Element& terrain, const char* part = "GD3_BUILDING", int32_t kind = 9,
                                  const char* role = nullptr) {
    return Made([&] {
      const API_Element e = PlaceTerrainObject(part, [&](ZR_ParamAccessor& p) {
        if (role != nullptr)
          p.SetString("operatore", role);
      });
      EXPECT_EQ(HostElementObserve(&e.header, 0), NoError);  // as the tools observe what they place
      ElementTag tag;
      tag.terrainLink = ZR_GuidToString(terrain.header.guid);
      EXPECT_TRUE(tag.Write(kind, e.header));
      return e;
    });
  }
  static bool IsTerrain(const API_Element& mesh) {
    ElementTag tag;
    return tag.ReadFromHead(4, mesh.header, false);
  }
  static bool HasSlab(const API_Element& mesh) {
    API_Element slab{};
    bool found = false;
    EXPECT_TRUE(FindTerrainSlab(mesh.header, slab, found));
    return found;
  }
  static API_Element Now(const API_Element& e) {
    API_Element now{};
    EXPECT_EQ(ZR_GetElementByGuid(&now, e.header.guid, e.header.typeID), NoError);
    return now;
  }
  static std::vector<API_Guid> Operators(const API_Element& target) {
    GSHandle list = nullptr;
    int32_t count = 0;
    std::vector<API_Guid> out;
    if (HostSolidLinkGetList(&target.header.guid, &list, &count) != NoError)
      return out;
    auto* links = reinterpret_cast<API_Guid*>(*list);
    out.assign(links, links + count);
    BMKillHandle(&list);
    return out;
  }
};
