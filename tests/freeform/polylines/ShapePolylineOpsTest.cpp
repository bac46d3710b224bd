// Polylines read from fills and 2D polylines in the plan and from placed 3D polyline objects, written
// back, moved between an object's frame and the plan; the vertex operations; the selection collectors.
#include <cmath>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "freeform/model/ShapeExchange.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The helpers build fills, 2D polylines and selections in the host, so the readers and collectors
// work on host elements and not on prepared records. The shape library is added only if the
// session itself started.
class ShapePolylineOps : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    if (!HasFatalFailure())
      AddShapeLibrary();
  }

  template <typename T>
  static T** HandleOf(const std::vector<T>& items) {
    // The items are copied as plain bytes, so T must be a simple struct or number. An empty vector
    // gives an empty handle, and the copy is skipped because its data pointer may be null. The
    // caller has to release the handle.
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
    if (!items.empty())
      std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(h);
  }

  // A fill (18) or 2D polyline (20) of the coordinates (1-based: a dummy entry 0 is added), contour
  // ends and arcs.
  static API_Element Create2D(int32_t type, const std::vector<API_Coord>& coords, const std::vector<int32_t>& ends,
                              const std::vector<API_PolyArc>& arcs = {}) {
    std::vector<API_Coord> oneBased{{0, 0}};
    oneBased.insert(oneBased.end(), coords.begin(), coords.end());
    API_ElementMemo memo{};
    memo.coords = HandleOf(oneBased);
    memo.pends = HandleOf(ends);
    if (!arcs.empty())
      memo.parcs = HandleOf(arcs);
    API_Element element{};
    element.header.typeID = type;
    element.header.layer = 1;
    API_PolyCounts& poly = type == APIElem::Fill ? element.hatch.poly : element.polyLine.poly;
    poly.nCoords = static_cast<int32_t>(coords.size());
    // The list of ends starts with a 0 entry that closes no contour, hence the minus one: {0, 5,
    // 9} describes two contours, of 5 and 4 vertices.
    poly.nSubPolys = static_cast<int32_t>(ends.size()) - 1;
    poly.nArcs = static_cast<int32_t>(arcs.size());
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    return element;
  }

  // The order of the heads becomes the order of the selection, which the collector tests depend
  // on. A failing assertion leaves only this helper, not the calling test, and the handle is
  // released here once the selection is set.
  static void Select(const std::vector<API_Elem_Head>& heads) {
    ZR_List<API_Neig> neigs;
    for (const API_Elem_Head& head : heads) {
      API_Neig neig{};
      ASSERT_TRUE(ZR_ElemHeadToNeig(&neig, head));
      neigs.Insert(neig, -1);
    }
    GSHandle handle = nullptr;
    ASSERT_TRUE(ZR_NeigListToHandle(neigs, &handle));
    EXPECT_EQ(HostSelectionSet(handle, neigs.GetCount(), true), NoError);
    BMKillHandle(&handle);
  }

  static API_Neig NeigOf(const API_Elem_Head& head) {
    API_Neig neig{};
    ZR_ElemHeadToNeig(&neig, head);
    return neig;
  }

  // The first corner is repeated at the end, so four corners take five coordinates and the contour
  // ends at index 5.
  static std::vector<API_Coord> Square() { return {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}; }
};

TEST_F(ShapePolylineOps, ClosedFillByTool) {
  const API_Element fill = Create2D(APIElem::Fill, Square(), {0, 5});
  // For the extrusion and the pyramid the repeated first point is dropped, leaving 4 vertices; for
  // the other three tools it stays and the count is 5.
  struct Case {
    int16_t tool;
    int16_t count;
  } const cases[] = {{kShapeExtrusion, 4}, {kShapePyramid, 4}, {kShapeRevolve, 5}, {kShapeTube, 5}, {kShapePolyline3D, 5}};
  for (const Case& c : cases) {
    // The record is passed without being cleared first, so the reader itself has to leave the
    // slots behind the count in order.
    ShapePolyline record;
    EXPECT_TRUE(ReadShapePolylineFromElement(record, fill, c.tool, false)) << c.tool;
    EXPECT_EQ(record.count, c.count) << c.tool;
    EXPECT_EQ(record.vertices[0].x, 0);
    EXPECT_EQ(record.vertices[1].x, 2);
    EXPECT_EQ(record.vertices[3].y, 1);
    for (int32_t i = 0; i < record.count; ++i)
      EXPECT_TRUE(record.vertices[i].marker == 0 && record.vertices[i].z == 0) << c.tool << " " << i;
    if (c.count == 5)
      EXPECT_TRUE(record.vertices[4].x == 0 && record.vertices[4].y == 0);
    else
      EXPECT_EQ(record.vertices[4].x, 0);  // the closing vertex cleared
    EXPECT_EQ(record.head.guid, fill.header.guid);
  }
  EXPECT_TRUE(IsClosedSource(fill.header));
}

TEST_F(ShapePolylineOps, OpenPolylineAndArcs) {
  const API_Element open = Create2D(APIElem::PolyLine, {{0, 0}, {3, 0}, {3, 4}}, {0, 3});
  ShapePolyline record;
  EXPECT_TRUE(ReadShapePolylineFromElement(record, open, kShapeTube, false));
  EXPECT_EQ(record.count, 3);
  EXPECT_FALSE(record.closed);
  EXPECT_EQ(record.vertices[0].x, 0);
  EXPECT_EQ(record.vertices[2].y, 4);
  EXPECT_EQ(record.vertices[2].marker, 0);
  EXPECT_FALSE(IsClosedSource(open.header));

  // A half circle from (0,0) to (2,0): counter-clockwise it passes below, clockwise above.
  for (double angle : {kPi, -kPi}) {
    // The arc runs from coordinate 1 to coordinate 2 and the sign of its angle gives the
    // direction. The reader inserts one point halfway, so 3 vertices become 4. With centre (1,0)
    // and radius 1 that point is (1,-1) for +pi and (1,1) for -pi, and the arc's end moves to slot
    // 2.
    const API_Element arc = Create2D(APIElem::PolyLine, {{0, 0}, {2, 0}, {2, 3}}, {0, 3}, {{1, 2, angle}});
    EXPECT_TRUE(ReadShapePolylineFromElement(record, arc, kShapeTube, false));
    ASSERT_EQ(record.count, 4);
    EXPECT_EQ(record.vertices[1].marker, 2.0);
    EXPECT_NEAR(record.vertices[1].x, 1, 1e-9);
    EXPECT_NEAR(record.vertices[1].y, angle > 0 ? -1 : 1, 1e-9);
    EXPECT_EQ(record.vertices[2].x, 2);
  }
}

TEST_F(ShapePolylineOps, FillWithAHoleKeepsBothClosingVertices) {
  std::vector<API_Coord> coords = Square();
  const std::vector<API_Coord> hole{{0.5, 0.5}, {1, 0.5}, {1, 0.8}, {0.5, 0.5}};
  coords.insert(coords.end(), hole.begin(), hole.end());
  const API_Element fill = Create2D(APIElem::Fill, coords, {0, 5, 9});
  ShapePolyline record;
  EXPECT_TRUE(ReadShapePolylineFromElement(record, fill, kShapeExtrusion, true));
  ASSERT_EQ(record.count, 9);
  // Marker -1 stands on the last vertex of each contour. The outer one fills slots 0 to 4 and the
  // hole slots 5 to 8, which makes 5 + 4 = 9 vertices; with the flag the extrusion keeps the
  // closing points it would otherwise drop.
  EXPECT_EQ(record.vertices[4].marker, -1.0);
  EXPECT_EQ(record.vertices[8].marker, -1.0);
  EXPECT_EQ(record.vertices[5].x, 0.5);  // the hole's first vertex in its kept slot
  EXPECT_EQ(record.vertices[5].marker, 0);
  EXPECT_EQ(record.vertices[6].x, 1);
  // Without the flag only the outer contour.
  EXPECT_TRUE(ReadShapePolylineFromElement(record, fill, kShapeExtrusion, false));
  EXPECT_EQ(record.count, 4);
}

TEST_F(ShapePolylineOps, VertexOperations) {
  ShapePolyline record;
  ClearShapePolyline(record);
  record.count = 4;
  // The z values 1 to 4 serve as labels, so that each vertex can be recognised after the record
  // has been turned and reversed.
  record.vertices[0] = ShapeVertex{0, 0, 0, 1};
  record.vertices[1] = ShapeVertex{1, 1, 2.0, 2};
  record.vertices[2] = ShapeVertex{2, 0, 0, 3};
  record.vertices[3] = ShapeVertex{2, -1, 0, 4};
  int16_t index = -1;
  EXPECT_FALSE(FindShapePolylineVertex(record, API_Coord{0.001, 0}, index, false));  // exactly 0.001 away
  // This point is 0.0009 away and is found, while one at 0.001 is not: the distance must be
  // strictly below the limit.
  EXPECT_TRUE(FindShapePolylineVertex(record, API_Coord{2.0009, 0}, index, false));
  EXPECT_EQ(index, 2);
  // Slot 1 is a point on an arc, marked 2. It is found only when the last argument allows such
  // points.
  EXPECT_FALSE(FindShapePolylineVertex(record, API_Coord{1, 1}, index, false));
  EXPECT_TRUE(FindShapePolylineVertex(record, API_Coord{1, 1}, index, true));
  EXPECT_EQ(index, 1);

  ShapePolyline turned = record;
  // The number counts corners from 1 and leaves arc points out, so asking for corner 1 must not
  // change a byte.
  RotateShapePolylineStart(turned, 1, false);
  EXPECT_EQ(std::memcmp(&turned, &record, sizeof(record)), 0);
  RotateShapePolylineStart(turned, 2, false);  // the second corner is slot 2
  // The labels now read 3, 4, 1, 2: the arc point 2 still follows its corner 1, across the old
  // start of the record.
  EXPECT_EQ(turned.vertices[0].z, 3);
  EXPECT_EQ(turned.vertices[2].z, 1);
  EXPECT_EQ(turned.vertices[3].z, 2);
  ReverseShapePolyline(turned);
  // Reversing 3, 4, 1, 2 gives 2, 1, 4, 3, so the arc point now stands first.
  EXPECT_EQ(turned.vertices[0].z, 2);
  EXPECT_EQ(turned.vertices[3].z, 3);

  OffsetShapePolyline(record, API_Coord{1, 2});
  // The offset is subtracted, as when a new origin is chosen: (2, -1) less (1, 2) is (1, -3). The
  // z value stays as it was.
  EXPECT_EQ(record.vertices[3].x, 1);
  EXPECT_EQ(record.vertices[3].y, -3);
  EXPECT_EQ(record.vertices[3].z, 4);
  // Indexes outside the slots read zero and write nothing.
  SetShapePolylineVertex(150, record, API_Coord3D{1, 1, 1}, 0);
  SetShapePolylineVertex(-1, record, API_Coord3D{1, 1, 1}, 0);
  EXPECT_EQ(GetShapePolylineMarker(150, record), 0);
  EXPECT_EQ(GetShapePolylineVertex(-1, record).x, 0);
}

TEST_F(ShapePolylineOps, ObjectReaderWriterAndFrames) {
  const API_Element object = PlaceShape(
      kShapePolyline3D,
      [](ZR_ParamAccessor& p) {
        p.SetDouble("enne_base", 3);
        // Three rows of x, y, marker and z. The first and the last row are equal, which makes the
        // record read back as closed.
        const double cells[] = {1, 0, 0, 0.5, 2, 1, 2, 0.75, 1, 0, 0, 0.5};
        // With -1 as the second index the first one runs through the cells row by row, so cell 7
        // is the z of vertex 1.
        for (int32_t i = 0; i < 12; ++i)
          p.SetArrayDouble("perimetro_base", i, -1, cells[i]);
      },
      API_Coord{10, 20}, kPi / 6, true, 1.25);
  ShapePolyline record;
  ASSERT_TRUE(ReadShapePolylineFromObject(object.header, record, "enne_base", "perimetro_base"));
  EXPECT_EQ(record.count, 3);
  EXPECT_TRUE(record.closed);
  EXPECT_EQ(record.vertices[1].marker, 2);
  EXPECT_EQ(record.vertices[1].z, 0.75);

  // To the plan and back gives the record back (turned, mirrored, with z).
  ShapePolyline plan = record;
  // No element is passed, so the record itself must lead back to the frame of the object it was
  // read from.
  ASSERT_TRUE(ShapePolylineToPlan(plan, true));
  // Vertex 0 is (1, 0) in the object. Mirroring makes it (-1, 0), the turn by 30 degrees (-cos,
  // -sin), and the position adds (10, 20). Its z of 0.5 plus the level of 1.25 gives 1.75.
  EXPECT_NEAR(plan.vertices[0].x, 10 - std::cos(kPi / 6), 1e-12);
  EXPECT_NEAR(plan.vertices[0].y, 20 - std::sin(kPi / 6), 1e-12);
  EXPECT_EQ(plan.vertices[0].z, 1.75);
  ASSERT_TRUE(ShapePolylineToLocal(plan, true));
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(plan.vertices[i].x, record.vertices[i].x, 1e-12);
    EXPECT_NEAR(plan.vertices[i].y, record.vertices[i].y, 1e-12);
    EXPECT_NEAR(plan.vertices[i].z, record.vertices[i].z, 1e-12);
    EXPECT_EQ(plan.vertices[i].marker, record.vertices[i].marker);
  }

  // The writer changes only the two parameters.
  record.count = 2;
  record.vertices[0].x = 7;
  ASSERT_TRUE(WriteShapePolylineToObject(NeigOf(object.header), record, "enne_base", "perimetro_base"));
  // The object is fetched again by its guid, because the copy from placing still holds the state
  // before the write.
  API_Element now{};
  now.header.typeID = APIElem::Object;
  now.header.guid = object.header.guid;
  ASSERT_EQ(HostElementGet(&now), NoError);
  EXPECT_EQ(now.object.pos.x, 10);
  EXPECT_EQ(now.object.angle, kPi / 6);
  ZR_ParamAccessor params = ParamsOf(now.header);
  EXPECT_EQ(params.GetDouble("enne_base"), 2);
  EXPECT_EQ(params.GetArrayDouble("perimetro_base", 0, 0), 7);
  // The test never sets this parameter, so a writer that rebuilt the whole parameter list from the
  // record would show here.
  EXPECT_EQ(params.GetDouble("resol_arco"), 24);
}

TEST_F(ShapePolylineOps, ObjectReaderTakesNamesCaseForCase) {
  // Two parameters whose names differ only in case, the other case first: only the exact name counts.
  std::string part = PartText("VN_3D_POLYLINE");
  // The fixture has already loaded the part under its own name, so the copy needs another one for
  // the search to find it and not the original.
  part.replace(part.find("VN_3D_POLYLINE"), 14, "XX_3D_POLYLINE");
  const std::string marker = "{\"name\": \"enne_base\"";
  part.insert(part.find(marker), "{\"name\": \"ENNE_BASE\", \"type\": \"integer\", \"value\": 7, \"description\": \"x\"},\n    ");
  AddLibrary("Other.lib", {{"XX_3D_POLYLINE", part}});
  const int32_t index = ZR_FindLibPart("XX_3D_POLYLINE", ZR_LibPartTypeObject);
  GSHandle params = nullptr;
  ASSERT_EQ(HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params), NoError);
  Own(params);
  ZR_ParamAccessor(params, true, true).SetDouble("enne_base", 2);
  ShapePolyline record;
  ClearShapePolyline(record);
  ReadShapePolylineParams(params, record, "enne_base", "perimetro_base");
  // A search that ignored case would meet ENNE_BASE first and return 7.
  EXPECT_EQ(record.count, 2);
  // A count beyond the 100 rows an object holds is cut to them.
  ZR_ParamAccessor(params, true, true).SetDouble("enne_base", 1000);
  ReadShapePolylineParams(params, record, "enne_base", "perimetro_base");
  EXPECT_EQ(record.count, 100);
}

TEST_F(ShapePolylineOps, CollectorsKeepSelectionOrder) {
  const API_Element fillA = Create2D(APIElem::Fill, Square(), {0, 5});
  const API_Element line = Create2D(APIElem::PolyLine, {{0, 0}, {3, 0}}, {0, 2});
  const API_Element fillB = Create2D(APIElem::Fill, Square(), {0, 5});
  const API_Element cone = PlaceShape(kShapeCone);
  const API_Element polyline = PlaceShape(kShapePolyline3D);
  const API_Element prism = PlaceShape(kShapePrism);

  ZR_List<API_Elem_Head> heads;
  // An empty selection counts as success with an empty list. False is kept for a host that refuses
  // to give the selection, as at the end of this test.
  EXPECT_TRUE(CollectSelectedOfType(heads, APIElem::Fill));  // nothing selected
  EXPECT_EQ(heads.GetCount(), 0);
  EXPECT_EQ(SelectedElementCount, 0);

  // The order differs from the order of creation, fillB before fillA and the prism before the
  // cone, so a collector that walked the elements instead of the selection would fail.
  Select({fillB.header, prism.header, line.header, fillA.header, polyline.header, cone.header});
  EXPECT_TRUE(CollectSelectedOfType(heads, APIElem::Fill));
  ASSERT_EQ(heads.GetCount(), 2);
  EXPECT_EQ(heads[0].guid, fillB.header.guid);
  EXPECT_EQ(heads[1].guid, fillA.header.guid);
  // The count covers the whole selection, not just the two fills that were collected.
  EXPECT_EQ(SelectedElementCount, 6);

  heads.Clear();
  CollectSelectedShapes(heads);
  ASSERT_EQ(heads.GetCount(), 2);  // not the 3D polyline
  EXPECT_EQ(heads[0].guid, prism.header.guid);
  EXPECT_EQ(heads[1].guid, cone.header.guid);

  heads.Clear();
  int32_t part = GetShapePartIndex(kShapePolyline3D);
  EXPECT_TRUE(CollectSelectedShapesOfPart(part, heads, kShapePolyline3D, false));
  EXPECT_EQ(heads.GetCount(), 1);

  HostCore::RefuseOperation("HostSelectionGet", APIERR_REFUSED);
  EXPECT_FALSE(CollectSelectedOfType(heads, APIElem::Fill));
  HostCore::ClearRefusals();
}

TEST_F(ShapePolylineOps, LoadingTheLastSelectedObjectsSettings) {
  PlaceShape(kShapePolyline3D, [](ZR_ParamAccessor& p) { p.SetDouble("resol_arco", 7); });
  const API_Element last = PlaceShape(
      kShapePolyline3D,
      [](ZR_ParamAccessor& p) {
        p.SetDouble("enne_base", 2);
        // Row 0, column 3 is the z of the first vertex, from which the working height is taken
        // below.
        p.SetArrayDouble("perimetro_base", 0, 3, 2.5);
        p.SetDouble("resol_arco", 9);
        p.SetDouble("penna3D", 12);
      },
      API_Coord{0, 0}, 0, false, 0.75);
  const API_Element first = PlaceShape(kShapePolyline3D, [](ZR_ParamAccessor& p) { p.SetDouble("resol_arco", 5); });
  // The object named last is placed before first but selected after it, and a third one with 7 is
  // not selected at all. Only reading the end of the selection gives 9.
  Select({first.header, last.header});
  ZR_List<API_Elem_Head> heads;
  int32_t part = GetShapePartIndex(kShapePolyline3D);
  // The final true also loads the settings into the working records; the 0.75 from the placing
  // comes back as the common level.
  ASSERT_TRUE(CollectSelectedShapesOfPart(part, heads, kShapePolyline3D, true));
  ASSERT_EQ(heads.GetCount(), 2);
  const ShapeSettings& w = WorkingShapeSettings.types[kShapePolyline3D];
  EXPECT_EQ(w.arcResolution, 9);
  EXPECT_EQ(w.height, 2.5);  // vertex 0's z
  EXPECT_EQ(ShapePolylines[0].count, 2);
  EXPECT_EQ(WorkingShapeSettings.common.pen3D, 12);
  EXPECT_EQ(WorkingShapeSettings.common.level, 0.75);
}

TEST_F(ShapePolylineOps, EveryFloorPlanSwitchIsUndone) {
  const API_Element object = PlaceShape(kShapePolyline3D);
  Select({object.header});
  Script("window 3d\n");
  HostCore::PlayScript();
  // Asks the host which database is current. In the 3D window the answer is 4, and every call
  // below has to leave it so.
  auto current = [] {
    API_DatabaseInfo info{};
    HostDatabaseRequest(HostOps::FourCC("GDAT"), &info, nullptr);
    return info.typeID;
  };
  ShapePolyline record;
  EXPECT_TRUE(ReadShapePolylineFromObject(object.header, record, "enne_base", "perimetro_base"));
  EXPECT_EQ(current(), 4);
  ZR_List<API_Elem_Head> heads;
  int32_t part = GetShapePartIndex(kShapePolyline3D);
  EXPECT_TRUE(CollectSelectedShapesOfPart(part, heads, kShapePolyline3D, true));
  EXPECT_EQ(heads.GetCount(), 1);
  EXPECT_EQ(current(), 4);
  // Failures: an object that cannot be read, a switch that is refused.
  API_Elem_Head missing = object.header;
  // An empty guid names no element, so the read fails after the call has begun; the 3D window must
  // be current again on that path too.
  missing.guid = API_Guid{};
  EXPECT_FALSE(ReadShapePolylineFromObject(missing, record, "enne_base", "perimetro_base"));
  EXPECT_EQ(current(), 4);
  HostCore::RefuseOperation("CDAT", APIERR_BADDATABASE);
  EXPECT_FALSE(CollectSelectedShapesOfPart(part, heads, kShapePolyline3D, false));
  EXPECT_EQ(current(), 4);
  HostCore::ClearRefusals();
  // Shows that the floor plan was really entered. Without this, code that never switched would
  // pass all the checks for 4.
  EXPECT_FALSE(JournalWith("database kind 1").empty());
}

}  // namespace
