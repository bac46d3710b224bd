/*
 * Checks that typed data such as obstacle nodes, cut lines, perimeters, volumes and settings
 * survives the trip into a library part's parameters and back. Attach binds a parameter class to a
 * fresh copy of the part's defaults; a test then writes with direction 1, reads with direction 0,
 * and uses Cells and SetCells to inspect or plant the raw arrays behind the typed calls. The link
 * test instead works on an object placed in the host, since links live in the element's memo and
 * tag. The tests rely on the session and font list that SetUp opens.
 */
#include <gtest/gtest.h>

#include "tests/terrain/model/TerrainSession.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/elements/ZR_Elements.h"
#include "common/dialogs/ZR_Fonts.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/gsroot/Guid.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/parameters/ParamClasses.h"

namespace {

// The parameter transfers on a part's default parameters, and the link transfers on placed objects.
class ObjectTransfers : public ::testing::Test {
protected:
  // A fatal failure here skips the test body, but googletest still runs TearDown.
  void SetUp() override {
    ASSERT_TRUE(OpenTerrainSession());
    ASSERT_TRUE(ZR_LoadFontList());
  }
  // The parameter objects are locals of the test body, so they are gone before their handles are
  // freed. The handles go back to the host while its session still exists.
  void TearDown() override {
    for (GSHandle& h : handles)
      HostLibPartParamsFree(&h);
    ZR_FreeFontList();
    HostCore::ResetSession();
  }

  // Attaches the class to a fresh copy of the part's defaults, owned by the fixture.
  void Attach(BaseLP& lp, const char* part) {
    // A failed assertion leaves this helper only; the calling test would go on with an object that
    // has no parameters attached.
    GSHandle params = nullptr;
    ASSERT_EQ(HostLibPartGetParams(HostCore::FindLibraryPart(part), nullptr, nullptr, nullptr, &params), NoError);
    handles.push_back(params);
    lp.AttachParams(params, true, true);
  }
  // Reads the named array with direction 0 and returns it flat, row after row, with its size in
  // dim1 and dim2. It uses EXPECT because googletest's ASSERT macros need a function returning
  // void.
  static std::vector<double> Cells(BaseLP& lp, const char* name, int32_t& dim1, int32_t& dim2) {
    ZR_List<double> list;
    EXPECT_TRUE(lp.TransferDoubleArrayByName(list, dim1, dim2, ZR_String(name), 0)) << name;
    std::vector<double> cells;
    for (int32_t i = 0; i < list.GetCount(); ++i)
      cells.push_back(list[i]);
    return cells;
  }
  // Replaces the named array with dim1 rows of dim2 cells, so cells must hold dim1 * dim2 values
  // in row order. This lets a test plant layouts that the typed writers would not produce.
  static void SetCells(BaseLP& lp, const char* name, int32_t dim1, int32_t dim2, std::vector<double> cells) {
    ZR_List<double> list;
    for (double c : cells)
      list.Insert(c, -1);
    ASSERT_TRUE(lp.TransferDoubleArrayByName(list, dim1, dim2, ZR_String(name), 1)) << name;
  }
  // Creates an object with the part's default parameters in the host and returns its record. The
  // memo serves only the creation and is freed here, so later code must fetch its own.
  API_Element Place(const char* part) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.object.libInd = HostCore::FindLibraryPart(part);
    API_ElementMemo memo{};
    EXPECT_EQ(HostLibPartGetParams(element.object.libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    return element;
  }

  // One handle per Attach call; the list keeps them alive for the whole test.
  std::vector<GSHandle> handles;
};

// Node i is (base + i, base - i, 15), so Nodes(3, 1) gives (1, 1), (2, 0), (3, -1). From the
// second node on x and y differ, which exposes swapped columns.
ZR_List<ZR_CoordLong> Nodes(int32_t count, double base) {
  ZR_List<ZR_CoordLong> nodes;
  for (int32_t i = 0; i < count; ++i)
    nodes.Insert({base + i, base - i, 15}, -1);
  return nodes;
}

TEST_F(ObjectTransfers, ObstaclesArePaddedToTheLongestAndReadBack) {
  DiggingLP lp;
  Attach(lp, "GD3_PLATEAU");
  ZR_List<int32_t> counts;
  ZR_List<ZR_CoordLong> nodes;
  for (int32_t n : {4, 6, 5}) {
    counts.Insert(n, -1);
    // The count is already in the list, so the obstacles start at 10, 20 and 30 and a value tells
    // which obstacle it came from.
    ZR_List<ZR_CoordLong> some = Nodes(n, 10.0 * counts.GetCount());
    for (int32_t i = 0; i < some.GetCount(); ++i)
      nodes.Insert(some[i], -1);
  }
  ASSERT_TRUE(lp.TransferObstacles(counts, nodes, 1));
  int32_t d1 = 0, d2 = 0;
  EXPECT_EQ(Cells(lp, "nodi_ostacoli", d1, d2), (std::vector<double>{4, 6, 5}));
  // Packs both sizes into one number: 3 rows and 1 column give 31.
  EXPECT_EQ(d1 * 10 + d2, 31);
  std::vector<double> cells = Cells(lp, "ostacolo", d1, d2);
  // The longest obstacle has 6 nodes, hence 6 rows; three obstacles with x, y and code side by
  // side make 9 columns.
  ASSERT_EQ(d1, 6);
  ASSERT_EQ(d2, 9);
  // Returns node r of one obstacle. For row(4, 2) the offset is 4 * 9 + 2 * 3 = 42, the fifth node
  // of the third obstacle: 30 + 4, 30 - 4, 15.
  auto row = [&](int32_t r, int32_t obstacle) {
    return std::vector<double>(cells.begin() + r * 9 + obstacle * 3, cells.begin() + r * 9 + obstacle * 3 + 3);
  };
  EXPECT_EQ(row(0, 1), (std::vector<double>{20, 20, 15}));
  // The first obstacle has 4 nodes, so its rows 4 and 5 are zero padding; the third has 5, so just
  // row 5 is padded.
  EXPECT_EQ(row(4, 0), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(row(5, 0), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(row(5, 2), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(row(4, 2), (std::vector<double>{34, 26, 15}));

  // Any direction but 1 reads; the nodes come back in their order.
  ZR_List<int32_t> readCounts;
  ZR_List<ZR_CoordLong> readNodes;
  ASSERT_TRUE(lp.TransferObstacles(readCounts, readNodes, 2));
  ASSERT_EQ(readCounts.GetCount(), 3);
  // 4 + 6 + 5 = 15: the counts tell the reader where each obstacle ends, so the padding does not
  // come back as nodes.
  ASSERT_EQ(readNodes.GetCount(), 15);
  for (int32_t i = 0; i < 15; ++i)
    EXPECT_TRUE(readNodes[i].x == nodes[i].x && readNodes[i].y == nodes[i].y && readNodes[i].code == 15) << i;

  // A single count 0: no obstacles, the nodes untouched.
  SetCells(lp, "nodi_ostacoli", 1, 1, {0});
  // The extra entry shows that the read empties the count list, while the 15 nodes from the
  // previous read must stay.
  readCounts.Insert(9, -1);
  ASSERT_TRUE(lp.TransferObstacles(readCounts, readNodes, 0));
  EXPECT_EQ(readCounts.GetCount(), 0);
  EXPECT_EQ(readNodes.GetCount(), 15);
}

TEST_F(ObjectTransfers, ArraysShorterThanTheirLayoutAreNotReadPastTheirEnd) {
  DiggingLP plateau;
  Attach(plateau, "GD3_PLATEAU");
  // Two obstacles need 6 columns and as many rows as the larger count. The cases break this in
  // turn: 7 nodes in 6 rows, 3 columns instead of 6, and a count of -1.
  struct Case {
    const char* name;
    std::vector<double> counts;
    int32_t rows, cols;
  } cases[] = {{"a count beyond the rows", {4, 7}, 6, 6}, {"too narrow", {2, 2}, 2, 3}, {"a negative count", {-1, 2}, 2, 6}};
  for (const Case& c : cases) {
    SetCells(plateau, "nodi_ostacoli", static_cast<int32_t>(c.counts.size()), 1, c.counts);
    SetCells(plateau, "ostacolo", c.rows, c.cols, std::vector<double>(static_cast<std::size_t>(c.rows * c.cols), 1.0));
    ZR_List<int32_t> counts;
    // Two nodes are put in beforehand, so a failed read that cleared or extended the list would
    // show in the count.
    ZR_List<ZR_CoordLong> nodes = Nodes(2, 0);
    EXPECT_FALSE(plateau.TransferObstacles(counts, nodes, 0)) << c.name;
    EXPECT_EQ(counts.GetCount(), 0) << c.name;
    EXPECT_EQ(nodes.GetCount(), 2) << c.name;
  }

  MarkerLP marker;
  Attach(marker, "GD3_LEVEL_MARKER");
  // One cell cannot hold both coordinates; the read must fail before it touches the point, so x
  // stays 7.
  SetCells(marker, "point_ref", 1, 1, {5});
  API_Coord point{7, 8};
  EXPECT_FALSE(marker.TransferReferencePoint(point, 0));
  EXPECT_EQ(point.x, 7);

  ContourLineLP contour;
  Attach(contour, "GD3_CONTOURLINES");
  // Four colours of three components need 12 cells and the array has 6. Even the first colour,
  // which would fit, must stay at zero.
  SetCells(contour, "rgb_colore", 2, 3, {1, 1, 1, 1, 1, 1});
  API_RGBColor colours[4] = {};
  EXPECT_FALSE(contour.TransferColours(colours[0], colours[1], colours[2], colours[3], 0));
  EXPECT_EQ(colours[0].f_red, 0.0);

  // The quantities describe one volume but the identifiers fill two rows, so the two arrays
  // disagree and the read is refused with the list as it was.
  SetCells(contour, "quantita", 1, 2, {1, 2});
  ZR_List<ZR_String> ids;
  for (const char* id : {"a", "b", "c", "d"})
    ids.Insert(ZR_String(id), -1);
  int32_t two = 2;
  ASSERT_TRUE(contour.TransferStringArrayByName(ids, two, two, ZR_String("identificatori"), 1));
  ZR_List<CalculationVolume> volumes;
  volumes.Insert(CalculationVolume{}, -1);
  EXPECT_FALSE(contour.TransferVolumes(volumes, 0));
  EXPECT_EQ(volumes.GetCount(), 1);
}

TEST_F(ObjectTransfers, CutLinesAndPerimetersHaveTheirLayouts) {
  DiggingLP lp;
  Attach(lp, "GD3_PLATEAU");
  // The lines stand side by side, three columns each, and the longer one sets the rows: 3 and 5
  // nodes give 5 rows of 6 columns.
  ASSERT_TRUE(lp.WriteCuts(Nodes(3, 1), Nodes(5, 2)));
  int32_t d1 = 0, d2 = 0;
  EXPECT_EQ(Cells(lp, "cuts_enne", d1, d2), (std::vector<double>{3, 5}));
  std::vector<double> cells = Cells(lp, "cuts_node", d1, d2);
  ASSERT_EQ(d1 * 10 + d2, 56);
  EXPECT_EQ(std::vector<double>(cells.begin(), cells.begin() + 6), (std::vector<double>{1, 1, 15, 2, 2, 15}));
  // Cell 18 is row 3 * 6 columns and cell 24 is row 4 * 6: the places where the three-node line
  // has run out and is filled with zeros.
  EXPECT_EQ(std::vector<double>(cells.begin() + 18, cells.begin() + 21), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(std::vector<double>(cells.begin() + 24, cells.begin() + 27), (std::vector<double>{0, 0, 0}));

  // An empty perimeter is written the accessor's way and reads back as no nodes.
  ZR_List<ZR_Coord3DLong> empty;
  ASSERT_TRUE(lp.TransferBasePerimeter(empty, 1));
  // The empty list is stored as a single 0, and the reader has to take that cell as no nodes
  // instead of a broken row.
  EXPECT_EQ(Cells(lp, "perimetro_base", d1, d2), (std::vector<double>{0}));
  ZR_List<ZR_Coord3DLong> read;
  ASSERT_TRUE(lp.TransferBasePerimeter(read, 0));
  EXPECT_EQ(read.GetCount(), 0);

  ZR_List<ZR_Coord3DLong> perimeter;
  // The fields are x, y, z, code, while the array stores code before z: {1, 2, 3, 4} becomes the
  // row 1, 2, 4, 3. Reading has to swap them back.
  perimeter.Insert({1, 2, 3, 4}, -1);
  perimeter.Insert({5, 6, 7, 8}, -1);
  ASSERT_TRUE(lp.TransferLeftBasePerimeter(perimeter, 1));
  // The common library's columns: x, y, code, z.
  EXPECT_EQ(Cells(lp, "perimetro_base_SX", d1, d2), (std::vector<double>{1, 2, 4, 3, 5, 6, 8, 7}));
  EXPECT_EQ(d2, 4);
  // Direction 2 leaves a simple array untouched.
  ZR_List<ZR_Coord3DLong> other;
  other.Insert({9, 9, 9, 9}, -1);
  ASSERT_TRUE(lp.TransferLeftBasePerimeter(other, 2));
  EXPECT_EQ(Cells(lp, "perimetro_base_SX", d1, d2).size(), 8u);
  EXPECT_EQ(other.GetCount(), 1);
  ASSERT_TRUE(lp.TransferLeftBasePerimeter(other, 0));
  ASSERT_EQ(other.GetCount(), 3);  // appended
  EXPECT_EQ(other[2].code, 8);
  EXPECT_EQ(other[2].z, 7);

  MarkerPtLP points;
  Attach(points, "GD3_POINT_MARKER");
  ZR_List<ZR_String> codes;
  codes.Insert(ZR_String("P1"), -1);
  codes.Insert(ZR_String("P2"), -1);
  ASSERT_TRUE(points.TransferCodes(codes, 1));
  ZR_List<ZR_String> readCodes;
  ASSERT_TRUE(points.TransferCodes(readCodes, 0));
  ASSERT_EQ(readCodes.GetCount(), 2);
  EXPECT_STREQ(readCodes[1].GetText(), "P2");
}

// A link is kept twice: a flag among the parameters says that it exists and the element's tag
// holds the guid. The test sets up both, reads the guids back, then checks that a reset clears
// both places.
TEST_F(ObjectTransfers, ResetResultLinksClearsTheFlagsAndTheTag) {
  API_Element road = Place("GD3_ROAD");
  ElementTag tag;
  std::string guids[4];
  for (std::string& g : guids)
    g = GS::Guid::Generate().ToString();
  tag.resultLink = guids[0].c_str();
  tag.cutLink = guids[1].c_str();
  tag.fillLink = guids[2].c_str();
  tag.terrainLink = guids[3].c_str();
  ASSERT_TRUE(tag.Write(6, road.header));
  {
    API_ElementMemo memo{};
    ASSERT_EQ(ZR_GetElementMemo(&memo, road), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    // 0 marks an existing link and -1 none, so the loads below find flags that agree with the tag.
    for (const char* name : {"IDresult", "IDcut", "IDfill", "IDterrain"})
      p.SetDouble(name, 0);
    ASSERT_EQ(ZR_ChangeElementMemo(&road, &memo), NoError);
    HostElementMemoFree(&memo);
  }

  RoadLP lp;
  API_Guid result{}, cut{}, fill{};
  ZR_String op("");
  ASSERT_TRUE(lp.LoadWithResultLinks(road, &result, &cut, &fill, &op, 6, false));
  EXPECT_EQ(ZR_GuidToString(cut).GetText(), guids[1]);
  EXPECT_EQ(ZR_GuidToString(fill).GetText(), guids[2]);
  API_Guid terrain{};
  ASSERT_TRUE(lp.LoadLinkedTerrain(6, road, &terrain, false));
  EXPECT_EQ(ZR_GuidToString(terrain).GetText(), guids[3]);
  EXPECT_EQ(lp.accessor.params, nullptr);  // detached: the memo is gone

  ASSERT_TRUE(lp.ResetResultLinks(road, 6));
  API_ElementMemo memo{};
  // The memo is fetched anew because the earlier one was freed and held the state before the
  // reset.
  ASSERT_EQ(ZR_GetElementMemo(&memo, road), NoError);
  ZR_ParamAccessor p(memo.params, true, true);
  for (const char* name : {"IDresult", "IDcut", "IDfill", "IDterrain"})
    EXPECT_EQ(p.GetDouble(name), -1.0) << name;
  HostElementMemoFree(&memo);
  ElementTag after;
  ASSERT_TRUE(after.ReadFromHead(6, road.header));
  // A cleared link is stored as the text of the null guid, so that text is what the tag must hold.
  const std::string null = ZR_GuidToString(APINULLGuid).GetText();
  for (const ZR_String* link : {&after.resultLink, &after.cutLink, &after.fillLink, &after.terrainLink})
    EXPECT_EQ(link->GetText(), null);

  // A refused memo read answers false and changes nothing.
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  EXPECT_FALSE(lp.UnlinkFromTerrain(6, road));
}

TEST_F(ObjectTransfers, SettingsTravelToTheirParametersAndBack) {
  WallLP wall;
  Attach(wall, "GD3_WALL");
  WallSettings walls;
  walls.SetDefaults();
  walls.side = "right";
  walls.height = 4.5;
  ASSERT_TRUE(wall.TransferSettings(walls, 1));
  WallSettings back;
  ASSERT_TRUE(wall.TransferSettings(back, 0));
  EXPECT_STREQ(back.side.GetText(), "right");
  EXPECT_EQ(back.height, 4.5);
  EXPECT_EQ(back.layer, 0);  // items 8 and 9 do not travel
  // Without "posizione" nothing of the record changes.
  std::strcpy(API_AddParRecords(wall.accessor.params)[wall.accessor.Find("posizione")].name, "gone");
  WallSettings whole = back;
  // 77 is a marker: if the failed read had already copied some fields, the pen would have changed.
  whole.pen3D = 77;
  EXPECT_FALSE(wall.TransferSettings(whole, 0));
  EXPECT_EQ(whole.pen3D, 77);

  ContourLineLP contour;
  Attach(contour, "GD3_CONTOURLINES");
  ContourLineSettings lines;
  lines.SetDefaults();
  lines.depthColour1 = 26;
  lines.depthColour2 = 23;
  lines.mainStep = 12;
  lines.colours[3] = {0.1, 0.2, 0.3};
  ASSERT_TRUE(contour.TransferSettings(lines, 1));
  EXPECT_EQ(contour.accessor.GetDouble("colore_1"), 26.0);
  EXPECT_EQ(contour.accessor.GetDouble("colore_2"), 23.0);
  ContourLineSettings readLines;
  ASSERT_TRUE(contour.TransferSettings(readLines, 0));
  EXPECT_EQ(readLines.mainStep, 12);
  EXPECT_EQ(readLines.colours[3].f_blue, 0.3);

  const double box[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(contour.WriteBoundingBox(box));
  int32_t d1 = 0, d2 = 0;
  // The six values are two triples; the third of each (3 and 6) is dropped, which leaves 1, 2, 4,
  // 5.
  EXPECT_EQ(Cells(contour, "BB_coor", d1, d2), (std::vector<double>{1, 2, 4, 5}));

  MarkerPtLP point;
  Attach(point, "GD3_POINT_MARKER");
  MarkerSettings marker;
  marker.SetDefaults(ZR_GetDefaultFontName().GetText());
  // A 300-letter name matches no font in the list; after the round trip the default font's name
  // stands in its place, and the other settings still travel.
  marker.fontName = std::string(300, 'Q').c_str();
  marker.showCode = 1;
  ASSERT_TRUE(point.TransferSettings(marker, 1));
  MarkerSettings readMarker;
  ASSERT_TRUE(point.TransferSettings(readMarker, 0));
  EXPECT_STREQ(readMarker.fontName.GetText(), ZR_GetDefaultFontName().GetText());
  EXPECT_EQ(readMarker.showCode, 1);
}

TEST_F(ObjectTransfers, VolumesAndFreeParametersMoveToTheNewContourObject) {
  ContourLineLP old;
  Attach(old, "GD3_CONTOURLINES");
  ZR_List<CalculationVolume> volumes;
  for (int32_t k = 0; k < 3; ++k) {
    CalculationVolume v{};
    v.first = k;
    v.second = 10 + k;
    // This field has no column in the arrays, so it must read back as 0 and not as 99.
    v.further = 99;
    std::strcpy(v.identifier1, "CUT");
    // 15 characters, the longest identifier that comes back whole; the 26 letters below are cut to
    // the same length.
    std::strcpy(v.identifier2, "FILL_0123456789");
    volumes.Insert(v, -1);
  }
  ASSERT_TRUE(old.TransferVolumes(volumes, 1));
  int32_t d1 = 0, d2 = 0;
  Cells(old, "quantita", d1, d2);
  // One row per volume with first and second as columns: 3 rows, 2 columns.
  EXPECT_EQ(d1 * 10 + d2, 32);
  ZR_List<CalculationVolume> read;
  ASSERT_TRUE(old.TransferVolumes(read, 0));
  ASSERT_EQ(read.GetCount(), 3);
  EXPECT_EQ(read[2].second, 12.0);
  EXPECT_EQ(read[2].further, 0.0);
  EXPECT_STREQ(read[2].identifier2, "FILL_0123456789");
  ZR_List<ZR_String> longIds;
  for (int32_t i = 0; i < 6; ++i)
    longIds.Insert(ZR_String("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), -1);
  int32_t three = 3, two = 2;
  ASSERT_TRUE(old.TransferStringArrayByName(longIds, three, two, ZR_String("identificatori"), 1));
  // The list still holds the three volumes of the first read. Finding the new identifier at index
  // 0 shows that this read replaces the entries instead of appending.
  ASSERT_TRUE(old.TransferVolumes(read, 0));
  EXPECT_STREQ(read[0].identifier1, "ABCDEFGHIJKLMNO");

  old.accessor.SetDouble("scarpate", 1);
  old.accessor.SetDouble("passo", 7);  // managed: not copied
  struct Case {
    bool skipVolumes;
    // With the volumes skipped the new object keeps its default single row; otherwise it receives
    // all 3.
    int32_t volumeRows;
  } cases[] = {{true, 1}, {false, 3}};
  for (const Case& c : cases) {
    ContourLineLP fresh;
    Attach(fresh, "GD3_CONTOURLINES");
    ASSERT_TRUE(old.CopyFreeParams(fresh, c.skipVolumes));
    EXPECT_EQ(fresh.accessor.GetDouble("scarpate"), 1.0);
    EXPECT_EQ(fresh.accessor.GetDouble("passo"), 1.0);
    Cells(fresh, "quantita", d1, d2);
    EXPECT_EQ(d1, c.volumeRows);
  }
  // A parameter the new part lacks fails the copy.
  ContourLineLP lacking;
  Attach(lacking, "GD3_CONTOURLINES");
  std::strcpy(API_AddParRecords(lacking.accessor.params)[lacking.accessor.Find("scarpate")].name, "other");
  EXPECT_FALSE(old.CopyFreeParams(lacking, true));
}

}  // namespace
