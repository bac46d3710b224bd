/*
 * Breaks stored elements into flat lists of lines, arcs, points, texts and polygons with
 * ZR_Explode and checks the records. The helpers put fills and objects straight into the element
 * database and return the header that Run takes. Run appends to the lists, so an explode object
 * that is used again needs Clear between runs unless the results are meant to add up.
 */
#include <cmath>
#include <numbers>

#include "common/elements/ZR_Explode.h"
#include "tests/common/elements/HostSession.h"

namespace {

using Explode = HostSession;

HostCore::StoredPrimitive Prim(int32_t kind, std::vector<API_Coord> coords) {
  HostCore::StoredPrimitive p;
  p.kind = kind;
  p.coords = std::move(coords);
  return p;
}

// An object whose symbol is the given primitives.
API_Elem_Head ObjectWith(std::vector<HostCore::StoredPrimitive> primitives) {
  HostCore::StoredElement e{};
  e.record.header.typeID = APIElem::Object;
  e.primitives = std::move(primitives);
  auto& db = HostCore::ElementDatabase::Instance();
  // The header is read back from the database because e has been moved from by now and the stored
  // record is the one with an assigned identity.
  return db.Find(db.Add(HostCore::DatabaseKey{}, std::move(e), 0))->record.header;
}

// Coordinates count from 1: entry 0 is a placeholder, and a contour repeats its first vertex at
// the end. The contour ends start with 0 in the same way, so vertices 1 to 4 are described by {0,
// 4}.
API_Elem_Head FillOf(std::vector<API_Coord> coords, std::vector<int32_t> pends, std::vector<API_PolyArc> arcs = {}) {
  HostCore::StoredElement e{};
  e.record.header.typeID = APIElem::Fill;
  e.memo.coords = std::move(coords);
  e.memo.pends = std::move(pends);
  e.memo.parcs = std::move(arcs);
  auto& db = HostCore::ElementDatabase::Instance();
  return db.Find(db.Add(HostCore::DatabaseKey{}, std::move(e), 0))->record.header;
}

TEST_F(Explode, AFourVertexPolygonAddsFiveVerticesAndTwoContourEnds) {
  API_Elem_Head fill = FillOf({{0, 0}, {0, 0}, {4, 0}, {4, 3}, {0, 0}}, {0, 4});
  ZR_Explode explode;
  ASSERT_EQ(explode.Run(fill), NoError);
  ASSERT_EQ(explode.polygons.GetCount(), 1);
  // The raw lists keep the placeholder entries, giving 4 + 1 vertices and 1 + 1 contour ends;
  // GetFirstPolygonPoints below leaves the placeholder out and returns 4.
  EXPECT_EQ(explode.polyVertices.GetCount(), 5);
  EXPECT_EQ(explode.polyContourEnds.GetCount(), 2);
  EXPECT_EQ(explode.polygons[0].head.code, 8);
  EXPECT_EQ(explode.polygons[0].head.mode, 1) << "inside the fill-attribute brackets";
  EXPECT_EQ(explode.polygons[0].head.elementType, APIElem::Fill);
  EXPECT_EQ(explode.elementType, 0);
  ZR_List<ZR_CoordLong> points;
  explode.GetFirstPolygonPoints(points);
  ASSERT_EQ(points.GetCount(), 4);
  EXPECT_EQ(points[1].x, 4.0);
  // Code -1 marks the vertex that ends the contour.
  EXPECT_EQ(points[3].code, -1);
  EXPECT_EQ(points[2].code, 0);
}

TEST_F(Explode, ATriangleGivesThreeLinesAndNestedRecordsCarryTheirType) {
  API_Element hotspot{};
  hotspot.header.typeID = APIElem::Hotspot;
  hotspot.hotspot.pos = {5, 5};
  ASSERT_EQ(HostElementCreate(&hotspot, nullptr), NoError);
  HostCore::StoredPrimitive nested;
  // This primitive names another element by guid. Run goes into that hotspot, tags its point with
  // the hotspot's type, and must return to the object's type for the primitives that follow.
  nested.kind = APIPrim::ElementRef;
  nested.nested = hotspot.header.guid;
  HostCore::StoredPrimitive text = Prim(APIPrim::Text, {{1, 1}});
  text.text = "Label";
  API_Elem_Head object = ObjectWith({Prim(APIPrim::Triangle, {{0, 0}, {1, 0}, {0, 1}}), nested,
                                     Prim(APIPrim::Line, {{0, 0}, {2, 2}}), text});
  ZR_Explode explode;
  ASSERT_EQ(explode.Run(object), NoError);
  // Three triangle edges plus the separate line.
  ASSERT_EQ(explode.lines.GetCount(), 4);
  EXPECT_EQ(explode.polygons.GetCount(), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(explode.lines[i].head.code, 7);
  EXPECT_EQ(explode.lines[2].prim.c2.y, 0.0);  // the edge from vertex 3 back to vertex 1
  ASSERT_EQ(explode.points.GetCount(), 1);
  EXPECT_EQ(explode.points[0].head.elementType, APIElem::Hotspot);
  EXPECT_EQ(explode.lines[3].head.elementType, APIElem::Object) << "records after the nested element";
  ASSERT_EQ(explode.texts.GetCount(), 1);
  EXPECT_STREQ(explode.texts[0].text, "Label");

  explode.Clear();
  // Indexed by primitive kind; switching texts off leaves the lines as they were.
  explode.enable[APIPrim::Text] = 0;
  ASSERT_EQ(explode.Run(object), NoError);
  EXPECT_EQ(explode.texts.GetCount(), 0);
  EXPECT_EQ(explode.lines.GetCount(), 4);
  ASSERT_EQ(explode.Run(object), NoError);
  EXPECT_EQ(explode.lines.GetCount(), 8) << "runs without Clear accumulate";
}

TEST_F(Explode, PolygonEdgesBecomeLinesAndArcs) {
  // A 4 x 2 rectangle whose top edge bulges outward by a half circle.
  API_Elem_Head fill = FillOf({{0, 0}, {0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}, {0, 5},
                              {{3, 4, std::numbers::pi}});
  ZR_Explode explode;
  explode.polygonEdges = 1;
  ASSERT_EQ(explode.Run(fill), NoError);
  // Four edges in all: the one from vertex 3 to vertex 4 has an arc record, the other three are
  // straight.
  EXPECT_EQ(explode.lines.GetCount(), 3);
  ASSERT_EQ(explode.arcs.GetCount(), 1);
  const API_PrimArc& arc = explode.arcs[0].prim;
  // A half circle over the chord from (4, 2) to (0, 2) has its centre midway at (2, 2) and radius
  // 2, and runs from angle 0 to pi.
  EXPECT_NEAR(arc.orig.x, 2.0, 1e-9);
  EXPECT_NEAR(arc.orig.y, 2.0, 1e-9);
  EXPECT_NEAR(arc.r, 2.0, 1e-9);
  EXPECT_NEAR(arc.begAng, 0.0, 1e-9);
  EXPECT_NEAR(arc.endAng, std::numbers::pi, 1e-9);
  EXPECT_EQ(explode.arcs[0].flag, 1);
}

TEST_F(Explode, PickingFindsThePolygonInsideTheGivenOne) {
  API_Elem_Head fill = FillOf({{0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}, {0, 5});
  ZR_Explode explode;
  ASSERT_EQ(explode.Run(fill), NoError);
  ZR_List<ZR_CoordLong> around;
  for (API_Coord c : {API_Coord{0, 0}, API_Coord{5, 0}, API_Coord{5, 5}, API_Coord{0, 5}})
    around.Insert(ZR_CoordLong{c.x, c.y, 0}, -1);
  ASSERT_TRUE(explode.PickPolygonPoints(around));
  // The list is both input and output: the four corners of the surrounding square are replaced by
  // the five points of the unit square found inside it, closing point included.
  EXPECT_EQ(around.GetCount(), 5);
  ZR_List<ZR_CoordLong> away;
  for (API_Coord c : {API_Coord{10, 10}, API_Coord{11, 10}, API_Coord{11, 11}})
    away.Insert(ZR_CoordLong{c.x, c.y, 0}, -1);
  EXPECT_FALSE(explode.PickPolygonPoints(away));
  // Without a match the list is emptied, so a caller that still needs its own points must keep a
  // copy.
  EXPECT_EQ(away.GetCount(), 0);
}

}  // namespace
