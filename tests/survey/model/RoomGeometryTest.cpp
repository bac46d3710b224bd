// Room geometry: the fixed chain and the node marks, scaling a sketch to a measured length, the crossing
// test, counts, picking, the object's own system and the plan, the plan/archive switch and the element
// accessor with a database of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/elements/ZR_Attributes.h"
#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "tests/common/ParamList.h"
#include "survey/geometry/PlanGeometry.h"
#include "survey/model/RoomGeometry.h"
#include "survey/model/RoomTransforms.h"
#include "tests/survey/SurveySession.h"

namespace {

// Builds small room records in memory and checks the functions that mark, scale, count, pick and
// measure them, then does the same for placed objects and databases in a host session. The record
// helpers fill nodes and sides first and compute lengths last. Tests on records alone need no
// host, though picking reads its tolerance from the shared Survey state. The session tests follow
// the current database: functions that enter the archive for their work are expected to leave the
// plan current afterwards. The last part compares the fixed chain with a slower, direct search on
// generated rooms.
constexpr double kPi = 3.141592653589793;

// A room of those nodes, counterclockwise, sides i -> i + 1; the listed sides measured.
RoomRecord Room(const std::vector<API_Coord>& points, const std::vector<int>& measured = {}) {
  RoomRecord room{};
  const int n = static_cast<int>(points.size());
  room.counts[CountNodes] = n;
  room.counts[CountSides] = n;
  for (int i = 0; i < n; ++i) {
    room.nodes[i].x = points[i].x;
    room.nodes[i].y = points[i].y;
    // Stored node numbers start at 1 while the functions take and return indexes from 0. The last
    // side leads back to node 1.
    room.sides[i].firstNode = i + 1;
    room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
  }
  for (int side : measured)
    room.sides[side].measured = 1.0;
  // Lengths are derived from the coordinates, so nodes and sides have to be in place before this
  // call.
  RecomputeRoomLengths(room);
  return room;
}

// Takes node indexes from 0 and stores them from 1. The size of kind tells the sort of entry, 1 a
// primary diagonal, 2 a secondary one and 3 a right angle, and a negative sign marks it as drawn
// but not measured. The length is not set here; a caller that needs it must have it recomputed.
void AddEntry(RoomRecord& room, int first, int second, double kind) {
  RoomDiagonal& entry = room.diagonals[room.counts[CountDiagonals]++];
  entry.firstNode = first + 1;
  entry.secondNode = second + 1;
  entry.kind = kind;
}

std::vector<double> Statuses(const RoomRecord& room) {
  std::vector<double> out;
  for (int i = 0; i < room.counts[CountNodes]; ++i)
    out.push_back(room.nodes[i].status);
  return out;
}

const std::vector<API_Coord> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST(RoomGeometry, NodeMarksFollowTheMeasuredTriangles) {
  struct Case {
    const char* what;
    RoomRecord room;
    std::vector<double> status;
  };
  RoomRecord square = Room(kSquare, {0, 1, 2, 3});
  RoomRecord braced = square;
  AddEntry(braced, 0, 2, 1);
  RoomRecord drawnBrace = square;
  AddEntry(drawnBrace, 0, 2, -1);  // only drawn: no edge
  // Measured are side 3-4, side 4-0 and the diagonal 0-3, which close one triangle. Nodes 1 and 2
  // hang on unmeasured sides and keep the mark 0.
  RoomRecord pentagon = Room({{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}}, {3, 4});
  AddEntry(pentagon, 0, 3, 1);
  Case cases[] = {
      {"a measured square without a diagonal", square, {0, 0, 0, 0}},
      {"a measured square with a primary diagonal 0-2", braced, {1, 1, 1, 1}},
      {"an unmeasured diagonal is no edge", drawnBrace, {0, 0, 0, 0}},
      {"a pentagon measured only on the triangle 3, 4, 0", pentagon, {-1, 0, 0, -1, -1}},
  };
  for (Case& c : cases) {
    // The value 7 is no mark, so a node that the marking skips shows up in the comparison.
    for (RoomNode& node : c.room.nodes)
      node.status = 7.0;
    MarkRoomNodeStatus(c.room);
    EXPECT_EQ(Statuses(c.room), c.status) << c.what;
  }

  int32_t chain[RoomMaxNodes];
  int32_t size = -1;
  // The chain starts from side 0-1. Node 2 joins through side 1-2 and the diagonal 0-2, then node
  // 3 through sides 2-3 and 3-0: a node needs two measured edges to the chain.
  FindFixedChain(braced, chain, size);
  ASSERT_EQ(size, 4);
  EXPECT_EQ(std::vector<int32_t>(chain, chain + 4), (std::vector<int32_t>{0, 1, 2, 3}));
  // From a side b the search looks only at nodes from b + 2 upwards. For b = 3 that would start at
  // node 5, which five nodes do not have. Node 0 would complete the triangle but lies below, so it
  // gets the mark -1 and no chain arises.
  FindFixedChain(pentagon, chain, size);
  EXPECT_EQ(size, 0) << "seeds 3-4 and 4-0 add no node below them";

  RoomRecord triangle = Room({{0, 0}, {3, 0}, {0, 4}}, {0, 1, 2});
  int32_t corners[RoomMaxNodes];
  int32_t count = 0;
  FindMeasuredTriangleCorners(triangle, corners, count);
  EXPECT_EQ(count, 0) << "a triangle room has no corners of its own";
}

TEST(RoomGeometry, ScalingASketchToItsFirstMeasuredLength) {
  RoomRecord room = Room({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  AddEntry(room, 0, 2, -2);
  // The side grows from 2 to 3, a factor of 1.5, and the whole sketch follows: node {2, 1} moves
  // to {3, 1.5}.
  ScaleRoomToLength(room, 0, RoomEntitySide, 3.0);
  EXPECT_DOUBLE_EQ(room.nodes[2].x, 3.0);
  EXPECT_DOUBLE_EQ(room.nodes[2].y, 1.5);
  EXPECT_DOUBLE_EQ(room.sides[0].length, 3.0);
  EXPECT_EQ(room.sides[0].measured, 1.0);
  EXPECT_EQ(Statuses(room), (std::vector<double>{1, 1, 0, 0})) << "the ends of the first measured length are fixed";

  // Read after the first scaling, which also renewed the diagonal's length: the root of 9 + 2.25,
  // about 3.354. Doubling it has to scale the sketch a second time.
  const double diagonal = room.diagonals[0].length;
  ScaleRoomToLength(room, 0, RoomEntityDiagonal, diagonal * 2.0);
  EXPECT_EQ(room.diagonals[0].kind, 1.0) << "a drawn secondary diagonal becomes a measured primary one";
  EXPECT_DOUBLE_EQ(room.diagonals[0].length, diagonal * 2.0);
  EXPECT_EQ(room.nodes[0].status, 1.0);
  EXPECT_EQ(room.nodes[2].status, 1.0);

  // Nodes 0 and 1 coincide, so the old length is 0 and cannot serve as a divisor. The coordinates
  // have to stay as they are.
  RoomRecord flat = Room({{0, 0}, {0, 0}, {1, 1}});
  ScaleRoomToLength(flat, 0, RoomEntitySide, 3.0);
  EXPECT_DOUBLE_EQ(flat.nodes[2].x, 1.0) << "a side without length gives no scale";
}

TEST(RoomGeometry, CrossingsCountsAndFixing) {
  EXPECT_EQ(CheckRoomCrossings(Room({{0, 0}, {1, 1}, {1, 0}, {0, 1}})), 1) << "a bow-tie";
  RoomRecord square = Room(kSquare);
  EXPECT_EQ(CheckRoomCrossings(square), 0);
  AddEntry(square, 0, 2, 1);
  // The kind -1 is still primary: a diagonal that is only drawn takes part in the crossing test
  // like a measured one.
  AddEntry(square, 1, 3, -1);
  EXPECT_EQ(CheckRoomCrossings(square), 1) << "two primary diagonals crossing";
  square.diagonals[1].kind = 2;
  EXPECT_EQ(CheckRoomCrossings(square), 0) << "a secondary one may cross";

  RoomRecord room = Room(kSquare, {1});
  AddEntry(room, 0, 2, -3);
  AddEntry(room, 1, 3, 3);
  AddEntry(room, 0, 2, -1);
  // Both the measured side and the entry reported here have index 1, so the index means nothing
  // without the kind that comes with it.
  int32_t index = -1, kind = -1;
  EXPECT_EQ(CountMeasuredLengths(room, &index, &kind), 3);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(kind, RoomEntityDiagonal);
  EXPECT_EQ(CountRightAngles(room), 2);
  // Fixing turns the drawn entries into measured ones by dropping the sign and keeps their sort:
  // -1 becomes 1 and -3 becomes 3.
  FixAllRoomNodes(room);
  EXPECT_EQ(room.diagonals[2].kind, 1.0);
  EXPECT_EQ(room.diagonals[0].kind, 3.0);
  EXPECT_EQ(Statuses(room), (std::vector<double>{1, 1, 1, 1}));
}

TEST(RoomGeometry, StoredNodeNumbersOutsideTheTableTakeNoPart) {
  RoomRecord room = Room(kSquare, {0, 1, 2, 3});
  AddEntry(room, 0, 2, 1);
  // Node numbers are stored as floating-point values and can hold anything. A huge number, a
  // negative one and a count of 100 over a single filled entry must all be passed over rather than
  // used as an index.
  room.diagonals[0].secondNode = 1e9;
  room.sides[1].secondNode = -4;
  room.counts[CountDiagonals] = 100;
  MarkRoomNodeStatus(room);
  RecomputeRoomLengths(room);
  EXPECT_EQ(CheckRoomCrossings(room), 0);
  int32_t kind = 0, index = 0;
  Survey.pickTolerance = 0.1;
  // The point lies in the middle of diagonal 0-2, which would be found at distance 0 if its second
  // node were valid.
  EXPECT_EQ(FindEntityNearPoint(room, {1, 1}, &kind, &index), 0);
}

TEST(RoomGeometry, PickingPrefersNodesToSidesToDiagonals) {
  RoomRecord room = Room(kSquare);
  AddEntry(room, 0, 2, 1);
  // No session sets the tolerance here, so it is given directly; picking reads it from the shared
  // Survey state.
  Survey.pickTolerance = 0.1;
  struct Case {
    const char* what;
    API_Coord point;
    int32_t count, kind, index;
  } cases[] = {
      {"a node hides the sides under it", {2.02, 0.01}, 1, RoomEntityNode, 1},
      {"a side", {1, 0.05}, 1, RoomEntitySide, 0},
      {"the closing side", {0.05, 1}, 1, RoomEntitySide, 3},
      {"the diagonal", {1.02, 1}, 1, RoomEntityDiagonal, 0},
      {"nothing", {1.5, 0.8}, 0, RoomEntityNone, -1},
  };
  for (const Case& c : cases) {
    int32_t kind = -1, index = -1;
    EXPECT_EQ(FindEntityNearPoint(room, c.point, &kind, &index), c.count) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
  }
  EXPECT_EQ(GetNearerEndNode(room, 0, RoomEntityDiagonal, {1.9, 1.9}), 2);
  EXPECT_EQ(GetNearerEndNode(room, 0, RoomEntityDiagonal, {1, 1}), 0) << "a tie keeps the first";
  // Side 1 runs from {2, 0} to {2, 2}. The point is 1.6 from the first end and 0.4 from the
  // second, so the answer is node 2.
  EXPECT_EQ(GetNearerEndNode(room, 1, RoomEntitySide, {2, 1.6}), 2);
}

TEST(RoomGeometry, AnglesAndOrientation) {
  RoomRecord l = Room({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_NEAR(CalcNodeAngleInRecord(l, 0, 1, 2), kPi / 2, 1e-12);
  EXPECT_NEAR(CalcNodeAngleInRecord(l, 2, 3, 4), 3 * kPi / 2, 1e-12);
  EXPECT_LT(CalcTurnAngle(l, 0, 1, 2), kPi) << "convex";
  EXPECT_GT(CalcTurnAngle(l, 2, 3, 4), kPi) << "reflex";
  EXPECT_DOUBLE_EQ(CalcNodeDistance(l, 0, 4), std::sqrt(5.0));

  EXPECT_DOUBLE_EQ(CalcPointSegmentDistance({1, 1}, {0, 0}, {2, 0}), 1.0);
  // The foot of the perpendicular falls beyond the segment, so the distance goes to the nearer end
  // {2, 0}: 3 across and 4 up give 5.
  EXPECT_DOUBLE_EQ(CalcPointSegmentDistance({5, 4}, {0, 0}, {2, 0}), 5.0);
  EXPECT_DOUBLE_EQ(CalcPointSegmentDistance({1, 3}, {0, 0}, {0, 2}), 1.0 * std::sqrt(2.0));

  // The answer is folded into zero to a quarter turn, so the sense of a line does not matter. The
  // row across zero has directions of about 0.0004 and two pi less 0.0003. A plain difference
  // would come out near two pi; the lines are really 0.0007 apart, which has to count as parallel.
  struct Lines {
    const char* what;
    API_Coord p1, p2, p3, p4;
    double angle;
  } lines[] = {
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0.0},
      {"opposite", {0, 0}, {1, 0}, {1, 1}, {0, 1}, 0.0},
      {"parallel across zero", {0, 0}, {1, 0.0004}, {0, 1}, {1, 0.9997}, 0.0},
      {"perpendicular", {0, 0}, {1, 0}, {0, 0}, {0, 1}, kPi / 2},
      {"45 degrees", {0, 0}, {1, 0}, {0, 0}, {1, 1}, kPi / 4},
      {"135 degrees folds to 45", {0, 0}, {1, 0}, {0, 0}, {-1, 1}, kPi / 4},
  };
  for (const Lines& c : lines)
    EXPECT_NEAR(CalcAngleBetweenLines(c.p1, c.p2, c.p3, c.p4), c.angle, 1e-9) << c.what;

  // Reversing the list puts the old last point {1, 0} first and {1, 1} second, which the two
  // checks tell apart from the original order.
  API_Coord clockwise[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  OrientPolygonCounterclockwise(clockwise, 4);
  EXPECT_EQ(clockwise[0].x, 1.0);
  EXPECT_EQ(clockwise[1].y, 1.0);
  API_Coord counter[] = {{0, 0}, {1, 0}, {1, 1}};
  OrientPolygonCounterclockwise(counter, 3);
  EXPECT_EQ(counter[1].x, 1.0) << "a counterclockwise polygon stays";

  // Each row holds two end points and a fifth value that belongs to the segment. Turning the
  // outline means reversing the rows and also swapping the ends within each; with only one of the
  // two the rows would no longer join end to start. The fifth value travels with its row, so 9
  // comes first.
  double segments[3][5] = {{0, 0, 0, 1, 7}, {0, 1, 1, 1, 8}, {1, 1, 0, 0, 9}};
  OrientSegmentsCounterclockwise(segments, 3);
  const double expected[3][5] = {{0, 0, 1, 1, 9}, {1, 1, 0, 1, 8}, {0, 1, 0, 0, 7}};
  for (int i = 0; i < 3; ++i)
    for (int f = 0; f < 5; ++f)
      EXPECT_EQ(segments[i][f], expected[i][f]) << i << "," << f;
}

TEST(RoomGeometry, PlaceNodeByLengthsAndTheHandleForm) {
  GSHandle handle = NewRoomHandle();
  ASSERT_NE(handle, nullptr);
  RoomInHandle(handle) = Room({{0, 0}, {4, 0}, {1, 1}});
  // The node's present position {1, 1} decides between the two solutions. It lies above the line
  // from node 0 to node 1, so the vertex becomes {0, 3} and not {0, -3}.
  EXPECT_EQ(PlaceNodeByLengths(handle, 0, 1, 2, 3.0, 5.0), TriangleSolved);
  EXPECT_NEAR(RoomInHandle(handle).nodes[2].x, 0.0, 1e-9);
  EXPECT_NEAR(RoomInHandle(handle).nodes[2].y, 3.0, 1e-9);
  // Lengths 1 and 2 cannot span the distance 4, and the failure is also left in the shared last
  // status.
  EXPECT_EQ(PlaceNodeByLengths(handle, 0, 1, 2, 1.0, 2.0), TriangleTooFar);
  EXPECT_EQ(Survey.lastStatus, TriangleTooFar);
  EXPECT_NEAR(RoomInHandle(handle).nodes[2].y, 3.0, 1e-9) << "an unsolved triangle moves nothing";
  EXPECT_NEAR(CalcNodeAngle(handle, 2, 0, 1), kPi / 2, 1e-9);
  // The centre is the middle of the bounding box, {2, 1.5}; the mean of the three nodes would be
  // {1.33, 1}. It is returned after the nodes have been moved so that it becomes their origin.
  const API_Coord centre = CentreRoomNodes(handle);
  EXPECT_DOUBLE_EQ(centre.x, 2.0);
  EXPECT_DOUBLE_EQ(centre.y, 1.5);
  EXPECT_DOUBLE_EQ(RoomInHandle(handle).nodes[0].x, -2.0);
  BMKillHandle(&handle);
}

// --- Objects, windows and databases -----------------------------------------------------------------------

class RoomObjects : public SurveySession {
protected:
  static API_Element Object(double angle, bool mirrored) {
    API_Element object{};
    object.header.typeID = APIElem::Object;
    object.object.pos = API_Coord{3.0, -2.0};
    object.object.angle = angle;
    object.object.reflected = mirrored;
    return object;
  }
  // The marker, the Survey state and the record used by the tests must carry the same pair of
  // numbers, or a switch would look for a database that the host does not know. The first,
  // 0x00050001, appears in the journal as 327681.
  void MakeArchive() {
    API_Element marker{};
    marker.header.typeID = APIElem::SectionMarker;
    marker.marker.databaseId[0] = 0x00050001;
    marker.marker.databaseId[1] = 9;
    ASSERT_EQ(HostElementCreate(&marker, nullptr), NoError);
    Survey.archiveDatabaseId[0] = 0x00050001;
    Survey.archiveDatabaseId[1] = 9;
    archive.typeID = APIWind::Section;
    archive.databaseId[0] = 0x00050001;
    archive.databaseId[1] = 9;
  }
  // Asks the host itself, so the checks do not rely on what the survey functions believe to be
  // current.
  static int32_t CurrentKind() {
    API_DatabaseInfo info{};
    EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &info, nullptr), NoError);
    return info.typeID;
  }
  API_DatabaseInfo archive{};
};

TEST_F(RoomObjects, PlanPointsAndObjectPointsConvertBothWays) {
  for (double degrees : {0.0, 30.0, 180.0, -100.0})
    for (bool mirrored : {false, true}) {
      const API_Element object = Object(degrees * kPi / 180.0, mirrored);
      API_Coord point{1.25, -0.5};
      ObjectPointToPlanByElement(point, object);
      PlanPointToObjectByElement(point, object);
      EXPECT_NEAR(point.x, 1.25, 1e-12) << degrees << (mirrored ? " mirrored" : "");
      EXPECT_NEAR(point.y, -0.5, 1e-12) << degrees << (mirrored ? " mirrored" : "");
    }
  API_Coord point{1, 0};
  // Mirroring takes {1, 0} to {-1, 0}, the quarter turn takes that to {0, -1}, and the move by {3,
  // -2} ends at {3, -3}. Turning before mirroring would end at {3, -1}.
  ObjectPointToPlanByElement(point, Object(kPi / 2, true));
  EXPECT_NEAR(point.x, 3.0, 1e-12);
  EXPECT_NEAR(point.y, -3.0, 1e-12) << "mirrored first, then turned, then moved";

  API_Element placed = Object(kPi / 6, true);
  ASSERT_EQ(HostElementCreate(&placed, nullptr), NoError);
  point = API_Coord{2, 1};
  // The index form looks up the placed object in the host and must agree with the form that is
  // given the element.
  ASSERT_EQ(ObjectPointToPlan(point, placed.header.index), NoError);
  ASSERT_EQ(PlanPointToObject(point, placed.header.index), NoError);
  EXPECT_NEAR(point.x, 2.0, 1e-12);
  EXPECT_NEAR(point.y, 1.0, 1e-12);
  EXPECT_NE(ObjectPointToPlan(point, placed.header.index + 5), NoError);
  EXPECT_NEAR(point.x, 2.0, 1e-12) << "a missing object leaves the point";

  RoomRecord room = Room(kSquare);
  API_Coord plan{0.2, 1.9};
  ObjectPointToPlanByElement(plan, placed);
  // The point is near node 3 only in the room's own system. Passing it in plan coordinates makes
  // the function convert it back before it compares the ends of side 2.
  EXPECT_EQ(GetNearerSideNode(room, placed.header.index, 2, plan), 3);
}

TEST_F(RoomObjects, SwitchPlanArchiveMakesOnlyTheRequestsItMust) {
  MakeArchive();
  struct Step {
    const char* what;
    int32_t target, mode;
    std::vector<std::string> requests;  // journal lines after the call
    int32_t kindAfter;
  } steps[] = {
      {"to the plan while on the plan", SwitchToPlan, SwitchDatabase, {}, APIWind::FloorPlan},
      {"to the archive's database", SwitchToArchive, SwitchDatabase, {"database kind 2 ids 327681 9"}, APIWind::Section},
      {"to the archive while on it", SwitchToArchive, SwitchDatabase, {}, APIWind::Section},
      {"back to the plan's database", SwitchToPlan, SwitchDatabase, {"database kind 1"}, APIWind::FloorPlan},
      {"to the archive's window", SwitchToArchive, SwitchWindow, {"window kind 2 ids 327681 9"}, APIWind::Section},
      {"to the plan's window", SwitchToPlan, SwitchWindow, {"window kind 1"}, APIWind::FloorPlan},
  };
  for (const Step& step : steps) {
    const std::size_t start = JournalSize();
    EXPECT_EQ(SwitchPlanArchive(step.target, step.mode), NoError) << step.what;
    EXPECT_EQ(JournalFrom(start), step.requests) << step.what;
    EXPECT_EQ(CurrentKind(), step.kindAfter) << step.what;
  }
  // The refusal covers a single request: the switch uses it up when it asks for the current
  // database, and the same request from CurrentKind succeeds again two lines later.
  HostCore::RefuseOperation("GDAT", APIERR_REFUSED);
  EXPECT_EQ(SwitchPlanArchive(SwitchToArchive, SwitchDatabase), APIERR_REFUSED);
  EXPECT_EQ(Survey.lastStatus, APIERR_REFUSED);
  EXPECT_EQ(CurrentKind(), APIWind::FloorPlan);
}

TEST_F(RoomObjects, TheAccessorWorksInTheArchiveFromThePlan) {
  MakeArchive();
  // The object has to be created while the archive is current, so that it lives there and cannot
  // be reached from the plan without a switch.
  ASSERT_EQ(ZR_SetCurrentDatabase(archive), NoError);
  API_Element object = Object(0.0, false);
  API_ElementMemo memo{};
  param_list::Params params;
  params.Number("language", 1.0);
  memo.params = params.Handle();
  ASSERT_EQ(HostElementCreate(&object, &memo), NoError);
  ASSERT_EQ(ZR_SetCurrentDatabaseKind(APIWind::FloorPlan), NoError);

  RoomElementAccess access(archive);
  ASSERT_EQ(access.ReadElement(APIElem::Object, object.header.index, true), NoError);
  EXPECT_EQ(access.elementState, RoomElementAccess::Loaded);
  EXPECT_EQ(access.memoState, RoomElementAccess::Loaded);
  // The read needed the archive's database, so finding the plan current shows that the accessor
  // went there and came back.
  EXPECT_EQ(CurrentKind(), APIWind::FloorPlan);
  // The change is made in the accessor's own copy of the parameters; it reaches the element only
  // with WriteParams.
  ZR_ParamAccessor(access.memo.params, true, true).SetDouble("language", 5.0);
  ASSERT_EQ(access.WriteParams(), NoError);
  EXPECT_EQ(CurrentKind(), APIWind::FloorPlan);

  // A second accessor reads the stored element afresh. Asking the first would only show the value
  // still held in its memo.
  RoomElementAccess again(archive);
  ASSERT_EQ(again.ReadElement(APIElem::Object, access.element.header.index, true), NoError);
  EXPECT_EQ(ZR_ParamAccessor(again.memo.params, true, true).GetDouble("language"), 5.0);

  // Errors leave the plan current too, and the record cleared.
  EXPECT_NE(again.ReadElement(APIElem::Object, 999, true), NoError);
  EXPECT_EQ(again.elementState, RoomElementAccess::Empty);
  EXPECT_EQ(again.element.header.typeID, 0);
  EXPECT_EQ(CurrentKind(), APIWind::FloorPlan);
  HostCore::RefuseOperation("HostElementChangeParams", APIERR_REFUSED);
  EXPECT_EQ(access.WriteParams(), APIERR_REFUSED);
  EXPECT_EQ(CurrentKind(), APIWind::FloorPlan);

  // Without a database of its own the accessor works where it is.
  RoomElementAccess plain;
  // The plan is current and the object lives in the archive, so the same index must not lead to
  // it.
  EXPECT_NE(plain.ReadElement(APIElem::Object, access.element.header.index, false), NoError);
}

TEST_F(RoomObjects, TheLayerFirstFlag) {
  int16_t layer = 0;
  ASSERT_EQ(ZR_CreateLayer("Orvenna_private", 0, 1, &layer, nullptr), NoError);
  ASSERT_EQ(SetLayerFirstFlag(layer), NoError);
  API_Attribute attribute{};
  attribute.header.typeID = API_LayerID;
  attribute.header.index = layer;
  ASSERT_EQ(HostAttributeGet(&attribute), NoError);
  EXPECT_EQ(attribute.header.flags & 1, 1);
  ASSERT_EQ(ClearLayerFirstFlag(layer), NoError);
  // The record is fetched again because the flag is changed in the host, not in this copy.
  ASSERT_EQ(HostAttributeGet(&attribute), NoError);
  EXPECT_EQ(attribute.header.flags & 1, 0);
  EXPECT_NE(SetLayerFirstFlag(999), NoError);
}

}  // namespace

namespace {

// The chain as the rule states it: passes over j = b + 2 .. n - 1 counting each candidate's edges to the
// chain with CountEdgesToSet, for comparison with the chain the add-on keeps counts for.
std::vector<int32_t> ChainByTheRule(const RoomRecord& room) {
  RoomEdge edges[RoomMaxEdges];
  const int32_t edgeCount = BuildRoomEdges(room, edges);
  const int32_t n = room.counts[CountNodes];
  std::vector<int32_t> best;
  for (int32_t b = 0; b < room.counts[CountSides]; ++b) {
    // The seed is side b with both its ends; the last side wraps round to node 0.
    std::vector<int32_t> chain{b, b + 1 == room.counts[CountSides] ? 0 : b + 1};
    // Passes repeat until one adds nothing, because a node refused earlier can gain its second
    // edge from a node that joined after it.
    for (bool added = true; added;) {
      added = false;
      for (int32_t j = b + 2; j < n; ++j)
        if (std::find(chain.begin(), chain.end(), j) == chain.end() &&
            CountEdgesToSet(j, static_cast<int32_t>(chain.size()), edgeCount, chain.data(), edges) >= 2) {
          chain.push_back(j);
          added = true;
        }
    }
    // A bare seed of two nodes is no chain. The strict comparison keeps the chain of the lowest
    // side when lengths are equal.
    if (chain.size() > 2 && chain.size() > best.size())
      best = chain;
  }
  return best;
}

TEST(RoomGeometry, TheFixedChainIsTheOneTheRuleGives) {
  // A fixed start makes each run build the same rooms, so a failing trial number can be repeated.
  // The product wraps round in 32 unsigned bits, which is well defined.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    // The lowest eight bits are dropped because in a generator of this kind they repeat after
    // short periods.
    return static_cast<int32_t>((seed >> 8) % range);
  };
  for (int trial = 0; trial < 300; ++trial) {
    // Rooms have 4 to 43 nodes, set on a circle counterclockwise, so the outline never crosses
    // itself.
    const int32_t n = 4 + next(40);
    std::vector<API_Coord> points;
    for (int32_t i = 0; i < n; ++i)
      points.push_back({std::cos(6.283185307179586 * i / n), std::sin(6.283185307179586 * i / n)});
    std::vector<int> measured;
    for (int32_t i = 0; i < n; ++i)
      if (next(4) != 0)
        measured.push_back(i);
    RoomRecord room = Room(points, measured);
    for (int32_t d = next(2 * n); d > 0; --d) {
      const int32_t a = next(static_cast<uint32_t>(n)), b = next(static_cast<uint32_t>(n));
      AddEntry(room, std::min(a, b), std::max(a, b), next(3) == 0 ? -1 : 1);
      // AddEntry does not check for room, so the loop has to stop once the table is full.
      if (room.counts[CountDiagonals] == RoomMaxNodes)
        break;
    }
    int32_t chain[RoomMaxNodes];
    int32_t size = 0;
    FindFixedChain(room, chain, size);
    // The order of the nodes is compared too, so both searches must add them in the same sequence
    // and settle ties alike.
    EXPECT_EQ(std::vector<int32_t>(chain, chain + size), ChainByTheRule(room)) << "trial " << trial;
  }
}

}  // namespace
