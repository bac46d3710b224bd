/*
 * Checks the terrain helper functions against elements stored in the host and against small shapes
 * whose results can be worked out by hand. The element tests build meshes, slabs and points with
 * the fixture, call a helper, then compare the record it filled or read the database again. Output
 * arguments are often preset to the wrong answer, so a helper that leaves them untouched fails.
 * The group settings are compared byte by byte, which makes the field list in GroupFields part of
 * the expected result.
 */
#include <cmath>
#include <cstring>

#include "tests/terrain/model/TerrainProject.h"
#include "terrain/model/TerrainUtils.h"

namespace {

using TerrainUtils = TerrainProject;

TEST_F(TerrainUtils, TheSkirtIsADepthThatMustReachBelowTheLowestLevel) {
  // The skirt is a depth, so level -5 needs at least 5: a skirt of 3 becomes 5 + 1 = 6, while 6
  // already reaches and stays. Level 2 needs nothing, and level -0.5 with no skirt gives 0.5 + 1 =
  // 1.5.
  struct Case {
    double level, skirt, after;
    bool changed;
  } cases[] = {{-5, 3, 6, true}, {-5, 6, 6, false}, {2, 0, 0, false}, {-0.5, 0, 1.5, true}};
  for (const Case& c : cases) {
    API_Element mesh{};
    mesh.mesh.skirtLevel = c.skirt;
    // Starts as the opposite of the expected value, so the function has to set it in both
    // directions.
    bool changed = !c.changed;
    ASSERT_TRUE(EnsureSkirtBelowLevel(mesh, &c.level, changed));
    EXPECT_EQ(mesh.mesh.skirtLevel, c.after) << c.level << " " << c.skirt;
    EXPECT_EQ(changed, c.changed);
  }
  // Without a level the mesh's lowest point counts (outline heights and level points).
  API_Element mesh = Mesh(0, 0, 10, {1, -5, 2, 3}, 4, 3);
  double lowest = 0;
  ASSERT_TRUE(GetMeshLowestLevel(mesh, lowest));
  EXPECT_EQ(lowest, -5);
  bool changed = false;
  ASSERT_TRUE(EnsureSkirtBelowLevel(mesh, nullptr, changed));
  // The lowest corner is at -5 and the skirt was 3, so the result is again 5 + 1.
  EXPECT_EQ(mesh.mesh.skirtLevel, 6);
  EXPECT_EQ(Read(mesh).mesh.skirtLevel, 3);  // only the record changed
  // Level points count from entry 1: the host's unused entry 0 (at height 0) is not the lowest point.
  API_Element high = Mesh(20, 0, 10, {2, 3, 4, 5});
  API_ElementMemo levels{};
  levels.meshLevelCoords = HandleOf(std::vector<API_MeshLevelCoord>{{}, {{21, 1, 2.5}, 0, 0}, {{22, 2, 1.5}, 0, 0}});
  levels.meshLevelEnds = HandleOf(std::vector<int32_t>{0, 2});
  // The memo mask limits the change to the level points; the outline and its heights stay.
  ASSERT_EQ(HostElementChange(&high, nullptr, &levels, APIMemoMask_MeshLevels, false), NoError);
  HostElementMemoFree(&levels);
  ASSERT_TRUE(GetMeshLowestLevel(high, lowest));
  // The level point at 1.5 lies below the lowest corner at 2, so both sources have to be searched.
  EXPECT_EQ(lowest, 1.5);

  API_Elem_Head head = mesh.header;
  double level = 6;
  // Unlike EnsureSkirtBelowLevel, this call writes to the database, where the mesh still had a
  // skirt of 3.
  ASSERT_TRUE(SetMeshSkirtLevel(head, &level));
  EXPECT_EQ(Read(mesh).mesh.skirtLevel, 6);
}

TEST_F(TerrainUtils, TheCompanionSlabIsTheOneLinkedToTheTerrain) {
  API_Element terrain = Mesh(0, 0, 10, {0, 0, 0, 0});
  API_Element other = Mesh(20, 0, 10, {0, 0, 0, 0});
  // Two near misses: a slab with the right text linked to another mesh, and one linked to this
  // terrain with the wrong text. Text and link must both match.
  Slab(other);
  Slab(terrain, "Another slab");
  API_Element slab{};
  bool found = true;
  // Finding no slab is a normal outcome: the call succeeds and reports it through found, which is
  // preset to true here.
  ASSERT_TRUE(FindTerrainSlab(terrain.header, slab, found));
  EXPECT_FALSE(found);

  // Linking without a slab: only the subtraction.
  API_Element object = Object("GD3_WALL", [](ZR_ParamAccessor&) {});
  ASSERT_TRUE(LinkToTerrain(terrain.header, object));
  EXPECT_EQ(Links(object), std::vector<std::string>{"SSUB " + Guid(terrain)});

  API_Element companion = Slab(terrain);
  ASSERT_TRUE(FindTerrainSlab(terrain.header, slab, found));
  ASSERT_TRUE(found);
  EXPECT_EQ(Guid(slab), Guid(companion));
  // A new object is used because the first one already carries the subtraction link.
  API_Element second = Object("GD3_WALL", [](ZR_ParamAccessor&) {});
  ASSERT_TRUE(LinkToTerrain(terrain.header, second));
  // With a companion slab the object gets two links, the slab's before the terrain's; the
  // comparison depends on that order.
  EXPECT_EQ(Links(second), (std::vector<std::string>{"SSUD " + Guid(companion), "SSUB " + Guid(terrain)}));
  ASSERT_TRUE(LinkToTerrain(terrain.header, second));  // linked already: no failure

  // Fitting puts the slab at the terrain's lowest level with thickness 1.
  API_Element low = Mesh(40, 0, 10, {-2, 1, 1, 1});
  API_Element lowSlab = Slab(low);
  ASSERT_TRUE(FitTerrainSlab(low.header, false, true));
  // The corner at -2 sets the level, although the other three are at 1.
  EXPECT_EQ(Read(lowSlab).slab.level, -2);
  EXPECT_EQ(Read(lowSlab).slab.thickness, 1.0);
}

TEST_F(TerrainUtils, ALinkedElementThatIsNoMeshIsNotReportedAsOne) {
  API_Element line{};
  line.header.typeID = APIElem::Line;
  line.line.endC = {1, 1};
  ASSERT_EQ(HostElementCreate(&line, nullptr), NoError);
  API_Element slab = Slab(line);
  API_Element mesh{};
  // Preset to a value that must disappear: the call succeeds, yet leaves an empty record instead
  // of the line's data.
  mesh.header.typeID = 99;
  ASSERT_TRUE(FindLinkedMesh(slab.header, mesh));
  EXPECT_EQ(mesh.header.typeID, 0);
  EXPECT_TRUE(mesh.header.guid.IsNull());
}

TEST_F(TerrainUtils, ContoursAreClosedOnceAndSnappedToSurveyPoints) {
  API_Element mesh = Mesh(0, 0, 10, {0, 0, 0, 0});
  ZR_List<API_Coord> contour;
  ASSERT_TRUE(ReadElementContour(mesh.header, contour));
  // Four corners plus the closing node, which repeats the first.
  ASSERT_EQ(contour.GetCount(), 5);
  EXPECT_EQ(contour[4].x, contour[0].x);

  ZR_List<API_Coord> none = contour;
  // No survey point exists yet, so no node has a match and even the closing node goes.
  KeepSurveyPointNodes(none);
  EXPECT_EQ(none.GetCount(), 0);

  // The first point misses the corner (10, 10) by 5e-8 and must still match it, the second lies
  // exactly on a corner, and the third is near none. Tag kind 1 makes them survey points.
  for (API_Coord at : {API_Coord{10 + 5e-8, 10}, API_Coord{0, 10}, API_Coord{3, 3}}) {
    API_Element point{};
    point.header.typeID = APIElem::Hotspot;
    point.hotspot.pos = at;
    ASSERT_EQ(HostElementCreate(&point, nullptr), NoError);
    ElementTag tag;
    ASSERT_TRUE(tag.Write(1, point.header));
  }
  KeepSurveyPointNodes(contour);
  // The corners (0, 10) and (10, 10) remain, and the contour is closed again with a copy of its
  // new first node, since the old one at (0, 0) was dropped.
  ASSERT_EQ(contour.GetCount(), 3);
  EXPECT_EQ(contour[0].y, 10);
  EXPECT_EQ(contour[1].x, 10 + 5e-8);  // the survey point's exact position
  EXPECT_EQ(contour[2].x, contour[0].x);
}

TEST_F(TerrainUtils, NumbersAndIntersections) {
  // Padding fills up to five digits and never cuts a longer number.
  const std::pair<int32_t, const char*> numbers[] = {{0, "00000"}, {7, "00007"}, {123, "00123"}, {12345, "12345"},
                                                     {123456, "123456"}};
  for (const auto& [n, text] : numbers)
    EXPECT_STREQ(FormatPaddedNumber(n).GetText(), text);

  double one = 1.0;
  API_Coord p1{}, p2{};
  // The radii add up to 2, so these circles miss by 0.002. That still counts as touching, and both
  // results are the same point halfway between the centres; a gap of 0.004 is refused below.
  ASSERT_TRUE(IntersectCircles({0, 0}, {2.002, 0}, &one, &one, p1, p2));
  EXPECT_NEAR(p1.x, 1.001, 1e-9);
  EXPECT_EQ(p1.x, p2.x);
  EXPECT_EQ(p1.y, p2.y);
  EXPECT_FALSE(IntersectCircles({0, 0}, {2.004, 0}, &one, &one, p1, p2));
  double small = 0.2;
  EXPECT_FALSE(IntersectCircles({0, 0}, {0.1, 0}, &one, &small, p1, p2));  // one inside the other
  ASSERT_TRUE(IntersectCircles({0, 0}, {0, 1}, &one, &one, p1, p2));         // horizontal radical line
  EXPECT_NEAR(p1.y, 0.5, 1e-12);
  // The points lie at x = -sqrt(1 - 0.25) and its positive twin; the negative one comes first.
  EXPECT_NEAR(p1.x, -std::sqrt(0.75), 1e-12);
  EXPECT_FALSE(IntersectCircles({1, 1}, {1, 1}, &one, &one, p1, p2));  // one circle twice: no two points

  double r = 5;
  ASSERT_TRUE(IntersectLineCircle({3, -10}, {3, 10}, {0, 0}, &r, p1, p2));
  // At x = 3 a radius of 5 gives y = 4 and -4. The first result is the one farther along the
  // direction from the first line point to the second, as in the horizontal case below.
  EXPECT_NEAR(p1.x, 3, 1e-12);
  EXPECT_NEAR(p1.y, 4, 1e-12);
  EXPECT_NEAR(p2.y, -4, 1e-12);
  EXPECT_FALSE(IntersectLineCircle({6, -10}, {6, 10}, {0, 0}, &r, p1, p2));
  ASSERT_TRUE(IntersectLineCircle({-10, 4}, {10, 4}, {0, 0}, &r, p1, p2));
  EXPECT_NEAR(p1.x, 3, 1e-12);
  EXPECT_FALSE(IntersectLineCircle({1, 1}, {1, 1}, {0, 0}, &r, p1, p2));  // a point is no line
}

// The group settings by the host record's offsets: (field, bytes).
std::vector<std::pair<std::size_t, std::size_t>> GroupFields(const API_Element& e) {
  // Offsets are measured from the record passed in, so the list is valid for any API_Element.
  auto at = [&](const void* field) {
    return static_cast<std::size_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(&e));
  };
  const API_Elem_Head& h = e.header;
  const API_ObjectType& o = e.object;
  // The text field is left out because the tests treat it apart: the mask marks its first byte,
  // whereas the copy takes all 256 bytes. A field added to the group settings needs an entry here
  // with its exact size.
  return {{at(&h.groupGuid), 16}, {at(&h.story), 2},        {at(&h.flagAfterLayer), 1}, {at(&h.headerByte77), 1},
          {at(&h.headerWord78), 2}, {at(&h.headerWord80), 2}, {at(&h.headerWord82), 2}, {at(&o.pen), 2},
          {at(&o.ltypeInd), 2},   {at(&o.attribute108), 2}, {at(&o.sectFill), 2},      {at(&o.sectPen1), 2},
          {at(&o.sectPen2), 2},   {at(&o.sectPen0), 2},     {at(&o.switch120), 1},     {at(&o.switch121), 1},
          {at(&o.switch122), 1},  {at(&o.reflected), 1},    {at(&o.switch124), 1},     {at(&o.useObjPens), 1},
          {at(&o.word126), 2},    {at(&o.angle), 8},        {at(&o.level), 8},         {at(&o.xRatio), 8},
          {at(&o.yRatio), 8},     {at(&o.setting192), 24},  {at(&o.value216), 8},      {at(&o.value224), 8},
          {at(&o.byte232), 1},    {at(&o.pos), 16},         {at(&o.offset), 16},       {at(&o.word308), 4}};
}

TEST_F(TerrainUtils, GroupSettingsAreExactlyTheListedFields) {
  API_Element mask;
  InitGroupSettingsMask(mask);
  std::vector<unsigned char> expected(sizeof(API_Element), 0);
  for (auto [offset, size] : GroupFields(mask))
    expected[offset] = 0xFF;
  expected[offsetof(API_Element, object) + offsetof(API_ObjectType, idText)] = 0xFF;
  EXPECT_EQ(std::memcmp(&mask, expected.data(), sizeof mask), 0);

  API_Element source;
  // Source bytes are nonzero and target bytes mostly zero, so a byte missed or copied too much
  // shows up.
  std::memset(&source, 0x5A, sizeof source);
  std::memset(source.object.idText, 'T', sizeof source.object.idText);
  source.object.idText[255] = '\0';
  API_Element targets[2];
  for (API_Element& t : targets) {
    std::memset(&t, 0, sizeof t);
    // The guid, index and library part identify each target and must survive the copy.
    t.header.guid = GSGuidToAPIGuid(GS::Guid::Generate());
    t.header.index = 17;
    t.object.libInd = 3;
  }
  API_Element before[2] = {targets[0], targets[1]};
  CopyGroupSettings(source, targets[0], targets[1]);
  for (int k = 0; k < 2; ++k) {
    std::vector<bool> copied(sizeof(API_Element), false);
    for (auto [offset, size] : GroupFields(source))
      for (std::size_t b = 0; b < size; ++b)
        copied[offset + b] = true;
    std::size_t text = offsetof(API_Element, object) + offsetof(API_ObjectType, idText);
    for (std::size_t b = 0; b < 256; ++b)
      copied[text + b] = true;
    const auto* got = reinterpret_cast<const unsigned char*>(&targets[k]);
    const auto* from = reinterpret_cast<const unsigned char*>(&source);
    const auto* old = reinterpret_cast<const unsigned char*>(&before[k]);
    // Every byte must equal the source inside a listed field and the target's earlier state
    // elsewhere.
    for (std::size_t b = 0; b < sizeof(API_Element); ++b)
      ASSERT_EQ(got[b], copied[b] ? from[b] : old[b]) << "byte " << b;
    EXPECT_EQ(targets[k].header.index, 17);
    EXPECT_EQ(targets[k].object.libInd, 3);
  }
}

TEST_F(TerrainUtils, CollectionsAndFills) {
  Mesh(0, 0, 10, {0, 0, 0, 0});
  // Tagged with kind 1, so it counts as a mesh but not among the elements of kind 4.
  Mesh(20, 0, 10, {0, 0, 0, 0}, 1);
  API_Element gone = Mesh(40, 0, 10, {0, 0, 0, 0});
  ZR_List<API_Element> list;
  list.Insert(gone, -1);
  ASSERT_EQ(ZR_DeleteElements(list), NoError);
  ASSERT_TRUE(CollectElementsOfType(APIElem::Mesh, list));
  // The deleted mesh is gone, and the tag plays no part when collecting by type.
  EXPECT_EQ(list.GetCount(), 2);
  list.Clear();
  ASSERT_TRUE(CollectTaggedElements(4, APIElem::Mesh, true, list));
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(ElementExistsByGuid(list[0].header.guid));
  EXPECT_FALSE(ElementExistsByGuid(gone.header.guid));

  ZR_List<API_Coord> contour;
  for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, 2}, API_Coord{2, 2}, API_Coord{0, 0}})
    contour.Insert(c, -1);
  FillAttributes attributes;
  attributes.values[1] = 1;
  attributes.values[5] = 65;
  attributes.text = "OUTLINE";
  API_Element fill{};
  ASSERT_TRUE(CreateFillFromPoly(contour, attributes, fill));
  API_Element read = Read(fill);
  EXPECT_EQ(read.hatch.fillInd, 65);
  EXPECT_STREQ(read.hatch.idText, "OUTLINE");
  // The closing node is counted, so three corners give 4.
  EXPECT_EQ(read.hatch.poly.nCoords, 4);

  ZR_Poly square(contour, true);
  // The contour is the triangle (0, 0), (0, 2), (2, 2), which contains points with x below y, such
  // as (0.5, 1).
  EXPECT_TRUE(IsPointInPoly(square, {0.5, 1}));
  EXPECT_FALSE(IsPointInPoly(square, {3, 1}));
}

}  // namespace
