/*
 * Builds meshes and slabs through the element calls, reads their 3D bodies back vertex by vertex
 * or saves the model as a library part, and compares heights and triangle counts with values
 * worked out by hand. Mesh and Slab fill memo arrays whose slot 0 is a placeholder; Read walks the
 * bodies the host reports for an element. The model is read again after links, deletions and
 * changes of what the 3D window shows, so a stale result would fail. The last tests cover the
 * rebuild option and two settings that must survive saving and loading the project.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>

#include "tests/host/core/ElementFixture.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/dg/DG.h"
#include "tests/support/TempFolder.h"

namespace {

// Heights are compared exactly, so the expected values must come from this same expression. At
// (10, 8) it gives 1 + 1.6 + 3 = 5.6, which a mesh at level 2 shows at 7.6.
double Plane(double x, double y) { return 0.1 * x + 0.2 * y + 3; }

class Model3D : public ElementTest {
protected:
  // A mesh over the outline with a height per point, level lines (one point: a level point), its level
  // and skirt.
  static API_Element Mesh(const std::vector<API_Coord3D>& outline, const std::vector<std::vector<API_Coord3D>>& levels,
                   double level = 0.0, double skirt = 1.0, std::vector<API_PolyArc> arcs = {}) {
    std::vector<API_Coord> plan;
    for (const API_Coord3D& p : outline)
      plan.push_back({p.x, p.y});
    API_ElementMemo memo = PolygonMemo(plan);
    // Slot 0 is a placeholder, the points start at 1, and the first height is repeated for the
    // closing point: four outline points make six entries.
    std::vector<double> z{0};
    for (const API_Coord3D& p : outline)
      z.push_back(p.z);
    z.push_back(outline.front().z);
    memo.meshPolyZ = reinterpret_cast<double**>(HandleOf(z));
    std::vector<API_MeshLevelCoord> coords{{}};
    // Holds the index of the last co-ordinate of each level line, with 0 in front so that a line
    // starts one past the previous end. A single point followed by a two-point line gives 0, 1, 3.
    std::vector<int32_t> ends{0};
    for (const auto& line : levels) {
      for (const API_Coord3D& p : line)
        coords.push_back({p, 0, 0});
      ends.push_back(static_cast<int32_t>(coords.size()) - 1);
    }
    memo.meshLevelCoords = reinterpret_cast<API_MeshLevelCoord**>(HandleOf(coords));
    memo.meshLevelEnds = reinterpret_cast<int32_t**>(HandleOf(ends));
    // Without arcs the memo's arc handle stays as PolygonMemo left it.
    if (!arcs.empty())
      memo.parcs = reinterpret_cast<API_PolyArc**>(HandleOf(arcs));
    API_Element e{};
    e.header.typeID = APIElem::Mesh;
    e.mesh.level = level;
    e.mesh.skirtLevel = skirt;
    API_Element made = Create(e, &memo);
    // Create reads the handles, so they are freed only after it has returned.
    HostElementMemoFree(&memo);
    return made;
  }

  // Takes open contours and closes each by repeating its first point. One contour of four points
  // gives six co-ordinates, placeholder included, and the ends 0, 5.
  static API_Element Slab(const std::vector<std::vector<API_Coord>>& contours, double level, double thickness) {
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<int32_t> ends{0};
    // A copy, because the closing point is appended to it and the caller's contours are const.
    for (auto c : contours) {
      c.push_back(c.front());
      coords.insert(coords.end(), c.begin(), c.end());
      ends.push_back(static_cast<int32_t>(coords.size()) - 1);
    }
    API_ElementMemo memo{};
    memo.coords = reinterpret_cast<API_Coord**>(HandleOf(coords));
    memo.pends = reinterpret_cast<int32_t**>(HandleOf(ends));
    API_Element e{};
    e.header.typeID = APIElem::Slab;
    e.slab.level = level;
    e.slab.thickness = thickness;
    API_Element made = Create(e, &memo);
    HostElementMemoFree(&memo);
    return made;
  }
};

// Every vertex of every body of the element, as an add-on reads them (the closing repeat included).
std::vector<std::vector<API_Coord3D>> Read(const API_Element& e) {
  API_ElemInfo3D info{};
  // EXPECT rather than ASSERT: the fatal form returns without a value, which does not compile in a
  // function that returns one.
  EXPECT_EQ(Host3DGetElementInfo(e.header.typeID, e.header.index, &info), NoError);
  std::vector<std::vector<API_Coord3D>> bodies;
  // Both ends are inclusive. An element without a body has lastBody one below firstBody, so the
  // loop does not run and the result is empty.
  for (int32_t b = info.firstBody; b <= info.lastBody; ++b) {
    API_Component3D c{};
    EXPECT_EQ(Host3DGetComponent(API3DComponent::Body, b, &c), NoError);
    std::vector<API_Coord3D> vertices;
    // Taken before the loop, which overwrites c with vertices. A vertex is asked for by its number
    // alone, so the request for its body has to come first.
    const int32_t n = c.body.vertexCount;
    for (int32_t v = 1; v <= n; ++v) {
      EXPECT_EQ(Host3DGetComponent(API3DComponent::Vertex, v, &c), NoError);
      vertices.push_back({c.vert.x, c.vert.y, c.vert.z});
    }
    bodies.push_back(vertices);
  }
  return bodies;
}

// Lifts plan points onto Plane. With all points of a mesh on one plane, the choice of triangles
// between them cannot change the surface.
std::vector<API_Coord3D> OnPlane(const std::vector<API_Coord>& points) {
  std::vector<API_Coord3D> out;
  for (const API_Coord& p : points)
    out.push_back({p.x, p.y, Plane(p.x, p.y)});
  return out;
}

TEST_F(Model3D, MeshBodyStandsOnItsSurfaceDownToTheSkirt) {
  API_Element mesh = Mesh(OnPlane({{0, 0}, {30, -2}, {34, 18}, {12, 25}}), {OnPlane({{10, 8}}), OnPlane({{20, 5}, {22, 12}})},
                          2.0, 5.0);
  auto bodies = Read(mesh);
  ASSERT_EQ(bodies.size(), 1u);
  const auto& v = bodies[0];
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(v.back().x, v.front().x);
  EXPECT_EQ(v.back().y, v.front().y);
  EXPECT_EQ(v.back().z, v.front().z);
  // A set, since a vertex can recur in the body's list. Four outline points, one level point and a
  // two-point level line make the expected seven.
  std::set<std::pair<double, double>> surface;
  for (const API_Coord3D& p : v) {
    // The bottom lies at 2 - 5 = -3 and the lowest surface point at 2 + 3 = 5, so the height alone
    // tells them apart.
    if (p.z == 2.0 - 5.0)
      continue;  // the skirt's bottom: the mesh's level minus the skirt
    surface.insert({p.x, p.y});
    EXPECT_EQ(p.z, 2.0 + Plane(p.x, p.y));
  }
  EXPECT_EQ(surface.size(), 7u);

  API_Element line = Create(Line(0, 0, 1, 1));
  API_ElemInfo3D info{};
  ASSERT_EQ(Host3DGetElementInfo(APIElem::Line, line.header.index, &info), NoError);
  EXPECT_EQ(info.lastBody, info.firstBody - 1) << "an element the model does not hold has no body";
  EXPECT_EQ(Host3DGetElementInfo(APIElem::Mesh, 99, &info), APIERR_BADID);
  API_Component3D c{};
  // A number outside the model is a bad id, vertex 0 included because numbering starts at 1; an
  // unsupported component kind is a bad parameter.
  EXPECT_EQ(Host3DGetComponent(API3DComponent::Body, 9999, &c), APIERR_BADID);
  EXPECT_EQ(Host3DGetComponent(API3DComponent::Vertex, 0, &c), APIERR_BADID);
  EXPECT_EQ(Host3DGetComponent(2, 1, &c), APIERR_BADPARS);
}

TEST_F(Model3D, ArcsOfTheOutlineAreTheHostsChords) {
  // Four chords divide this half turn into steps of 45 degrees, which adds three vertices between
  // the arc's ends.
  HostCore::SetArcChords(4);
  // A half disc: the arc from (10, 0) to (-10, 0) bulging through (0, 10).
  API_Element mesh = Mesh({{-10, 0, 1}, {10, 0, 1}}, {}, 0.0, 1.0, {{2, 3, M_PI}});
  auto bodies = Read(mesh);
  ASSERT_EQ(bodies.size(), 1u);
  // Rounded to thousandths, so sine and cosine errors do not matter: 10 * cos 45° = 7.07107
  // becomes 7071.
  std::set<std::pair<long, long>> top;
  for (const API_Coord3D& p : bodies[0])
    if (p.z == 1.0)
      top.insert({std::lround(p.x * 1000), std::lround(p.y * 1000)});
  EXPECT_EQ(top, (std::set<std::pair<long, long>>{
                     {-10000, 0}, {10000, 0}, {7071, 7071}, {0, 10000}, {-7071, 7071}}));
}

TEST_F(Model3D, SlabOperatorsCutTheModelAndLetGoWhenUnlinked) {
  API_Element mesh = Mesh({{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}}, {}, 0.0, 0.0);
  // The slab fills the heights 4 to 6 and covers the mesh from x = 5 on, reaching 1 past its outer
  // edges so that no side faces coincide there.
  API_Element slab = Slab({{{5, -1}, {11, -1}, {11, 11}, {5, 11}}}, 6.0, 2.0);
  auto heights = [&] {
    std::set<double> z;
    for (const auto& body : Read(mesh))
      for (const API_Coord3D& p : body)
        z.insert(p.z);
    return z;
  };
  EXPECT_EQ(heights(), (std::set<double>{0, 10}));
  ASSERT_EQ(HostSolidLinkCreate(&mesh.header.guid, &slab.header.guid, HostOps::FourCC("SSUB"), 1), NoError);
  // The plain subtraction leaves material above and below the slab, so both of its faces appear as
  // new heights.
  EXPECT_EQ(heights(), (std::set<double>{0, 4, 6, 10}));
  ASSERT_EQ(HostSolidLinkRemove(&mesh.header.guid, &slab.header.guid), NoError);
  ASSERT_EQ(HostSolidLinkCreate(&mesh.header.guid, &slab.header.guid, HostOps::FourCC("SSUD"), 1), NoError);
  // This operator also removes what lies under the slab: beyond x = 5 the body now begins at 6, so
  // 4 disappears, while 0 remains from the uncut half.
  EXPECT_EQ(heights(), (std::set<double>{0, 6, 10}));
  // A placed object has no body here: linked, it leaves the model as it was.
  API_Element object = Create(Object(5, 5));
  ASSERT_EQ(HostSolidLinkCreate(&mesh.header.guid, &object.header.guid, HostOps::FourCC("SSUU"), 1), NoError);
  EXPECT_EQ(heights(), (std::set<double>{0, 6, 10}));
  // Only the slab is deleted and its link is not removed by hand; the cut must vanish all the
  // same.
  GSHandle heads = HandleOf(std::vector<API_Elem_Head>{slab.header});
  ASSERT_EQ(HostElementDelete(heads, 1), NoError);
  BMKillHandle(&heads);
  EXPECT_EQ(heights(), (std::set<double>{0, 10}));
}

TEST_F(Model3D, SavingTheModelWritesWhatThe3DWindowShowsAsALibraryPart) {
  namespace fs = std::filesystem;
  const TempFolder folder("model");
  API_Element shown = Mesh({{0, 0, 1}, {4, 0, 1}, {4, 3, 1}, {0, 3, 1}}, {}, 0.0, 1.0);
  Mesh({{10, 0, 1}, {14, 0, 1}, {14, 3, 1}, {10, 3, 1}}, {{{12, 1, 2}}}, 0.0, 1.0);
  API_Neig neig{};
  neig.guid = shown.header.guid;
  GSHandle neigs = HandleOf(std::vector<API_Neig>{neig});
  // Selecting the first mesh alone makes the SS3D request below limit the 3D window to it.
  ASSERT_EQ(HostSelectionSet(neigs, 1, true), NoError);
  BMKillHandle(&neigs);
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("SS3D"), nullptr, nullptr), NoError);
  // Kept in a named string because file stores only the pointer to its characters.
  const std::string path = (folder / "model.gsm").string();
  API_FileSavePars file{17, path.c_str()};
  API_SaveOptions options{};
  // The second save meets a part that already exists, which the part count below depends on.
  for (int round = 0; round < 2; ++round)
    ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("SAVE"), &file, &options), NoError);
  // The selected box: two top and two bottom triangles and eight on its sides.
  EXPECT_TRUE(HostCore::JournalContains("3D model saved " + path + " (12 triangles)"));
  const int32_t part = HostCore::FindLibraryPart("model");
  ASSERT_GE(part, 1);
  EXPECT_EQ(HostCore::LibraryPartCount(), part) << "saved again, the part is replaced";
  // Shows the whole model again: 12 triangles for the first box plus 4 on top, 4 below and 8 on
  // the sides of the second make 28.
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("SA3D"), nullptr, nullptr), NoError);
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("SAVE"), &file, &options), NoError);
  EXPECT_TRUE(HostCore::JournalContains("3D model saved " + path + " (28 triangles)")) << "both meshes: the second has four triangles on top and below";
  file.path = "/no/such/folder/model.gsm";
  EXPECT_EQ(HostAutomationRequest(HostOps::FourCC("SAVE"), &file, &options), APIERR_BADPARS);
}

TEST_F(Model3D, RebuildReadsTheOptionByteOnly) {
  uint8_t option = 1;
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("RBLD"), &option, nullptr), NoError);
  EXPECT_TRUE(HostCore::JournalContains("rebuild 1"));
  // On a little-endian machine the first byte of 0x100 is 0, so a host that read the whole integer
  // would journal something other than 0.
  int32_t code = 0x100;
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("RBLD"), &code, nullptr), NoError);
  EXPECT_TRUE(HostCore::JournalContains("rebuild 0"));
}

TEST_F(Model3D, TheDecimalSeparatorIsPartOfTheProject) {
  const std::string plain = HostCore::SaveProject();
  EXPECT_EQ(plain.find("decimalSeparator"), std::string::npos) << "a project with the point keeps its form";
  HostCore::SetDecimalSeparator(',');
  const std::string comma = HostCore::SaveProject();
  // Back to the point before loading, so the comma found afterwards can only come from the
  // project.
  HostCore::SetDecimalSeparator('.');
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(comma, error)) << error;
  DGUnitData unit{};
  DGGetUnit(&unit);
  EXPECT_EQ(unit.decimalSeparator, ',');
  EXPECT_EQ(HostCore::SaveProject(), comma);
}

TEST_F(Model3D, TheProjectionIsPartOfTheProject) {
  API_3DProjectionInfo p{};
  // The current projection is read first, so the change below alters two fields and keeps the
  // rest.
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GP3D"), &p, nullptr), NoError);
  p.azimuth = 123.5;
  p.tranmat[3] = 7.25;
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("CP3D"), &p, nullptr), NoError);
  const std::string saved = HostCore::SaveProject();
  // The reset discards the changed projection, so the values read later must come from the saved
  // text. The host is installed again before it gets further requests.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  API_3DProjectionInfo loaded{};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GP3D"), &loaded, nullptr), NoError);
  EXPECT_EQ(loaded.azimuth, 123.5);
  EXPECT_EQ(loaded.tranmat[3], 7.25);
  EXPECT_EQ(HostCore::SaveProject(), saved);
}

}  // namespace
