// Measuring collected elements through the host's quantities (computed by the host from each element's
// geometry) and the lengths of the line kinds, down to the quantity records and their linked components.
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "host/api/APIDatabase.h"
#include "host/api/HostOperations.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/HostCore.h"
#include "takeoff/quantities/ElementMeasuring.h"
#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Copies the items byte by byte into a new host handle, so T must be a plain structure. The caller
// has to release it. An empty list skips the copy, since its data pointer may be null.
template <typename T>
T** HandleOf(const std::vector<T>& items) {
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
  if (!items.empty())
    std::memcpy(*h, items.data(), items.size() * sizeof(T));
  return reinterpret_cast<T**>(h);
}

class ElementMeasuringTest : public QuantityFixture {
protected:
  // The hook is a static member and so shared by all models; it is set here after the base set-up,
  // before any test measures.
  void SetUp() override {
    QuantityFixture::SetUp();
    TakeoffData::measureElement = &MeasureElementOfType;
  }

  // Turns plain point lists into the memo layout the host expects and creates the element with it.
  // The first contour is the outline and the following ones are holes. Without contours the host
  // gets no memo at all, and any arcs passed are ignored.
  static API_Element Create(API_Element e, const std::vector<std::vector<API_Coord>>& contours = {},
                            const std::vector<API_PolyArc>& arcs = {}) {
    API_ElementMemo memo{};
    if (!contours.empty()) {
      // Coordinates count from 1, so position 0 holds an unused point, and the list of ends starts
      // with 0 to match.
      std::vector<API_Coord> coords{{0, 0}};
      std::vector<int32_t> ends{0};
      for (const auto& contour : contours) {
        coords.insert(coords.end(), contour.begin(), contour.end());
        // Each contour is closed by repeating its first point, and its end is the index of that
        // repeated point. A square fills positions 1 to 5 and gives the ends {0, 5}; a square hole
        // after it ends at 10.
        coords.push_back(contour.front());
        ends.push_back(static_cast<int32_t>(coords.size() - 1));
      }
      memo.coords = HandleOf(coords);
      memo.pends = HandleOf(ends);
      if (!arcs.empty())
        memo.parcs = HandleOf(arcs);
    }
    EXPECT_EQ(HostElementCreate(&e, contours.empty() ? nullptr : &memo), NoError);
    // The memo's handles still belong to this function after the creation. Without contours they
    // are null and there is nothing to release.
    HostElementMemoFree(&memo);
    return e;
  }

  // The wall runs along x from the origin with one thickness throughout, so length, thickness and
  // height multiply to its gross volume.
  static API_Element Wall(double length, double thickness, double height) {
    API_Element e{};
    e.header.typeID = APIElem::Wall;
    e.wall.thickness = e.wall.endThickness = thickness;
    e.wall.height = height;
    e.wall.endC = {length, 0};
    return Create(e);
  }

  // The owner's guid ties the opening to its wall. Position and level stay zero, so it begins at
  // the wall's start and at its foot.
  static API_Element Opening(int32_t type, const API_Element& wall, double width, double height) {
    API_Element e{};
    e.header.typeID = type;
    e.window.xRatio = width;
    e.window.yRatio = height;
    e.window.owner = wall.header.guid;
    return Create(e);
  }

  // An opening placed at a distance along its wall (the walls here run along x from the origin), on a
  // level; mirrored, it runs back from there.
  static API_Element Opening(int32_t type, const API_Element& wall, double width, double height, double along,
                             double level, bool mirrored = false) {
    API_Element e{};
    e.header.typeID = type;
    e.window.xRatio = width;
    e.window.yRatio = height;
    e.window.pos = {along, 0};
    e.window.level = level;
    e.window.reflected = mirrored;
    e.window.owner = wall.header.guid;
    return Create(e);
  }

  static API_Element Box(int32_t type, double a, double b, double c) {
    API_Element e{};
    e.header.typeID = type;
    e.object.xRatio = a;
    e.object.yRatio = b;
    e.object.height = c;
    return Create(e);
  }

  // The angles are in radians. A whole circle or ellipse is marked by its own flag and does not
  // depend on them.
  static API_Element Arc(double r, double ratio, double begin, double end, bool whole) {
    API_Element e{};
    e.header.typeID = APIElem::Arc;
    e.arc.r = r;
    e.arc.ratio = ratio;
    e.arc.begAng = begin;
    e.arc.endAng = end;
    e.arc.whole = whole;
    return Create(e);
  }

  // Fills the model directly, without the collecting step. The two lists are parallel and must
  // grow together; -1 stands for the floor plan.
  static void Collect(const std::vector<API_Element>& elements) {
    for (const API_Element& e : elements) {
      TakeoffModel.elements.Insert(e, -1);
      TakeoffModel.elementDatabases.Insert(-1, -1);
    }
  }

  static int32_t CurrentDatabase() {
    API_DatabaseInfo info{};
    EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &info, nullptr), NoError);
    return info.typeID;
  }
};

TEST_F(ElementMeasuringTest, WallVolumesAndSurfacesNetOfItsWindow) {
  const API_Element plain = Wall(5, 0.3, 3);
  const API_Element pierced = Wall(5, 0.3, 3);
  const API_Element window = Opening(APIElem::Window, pierced, 1, 2);
  Collect({plain, pierced, window});
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 3);
  // The plain wall gives the gross figures: each face 5 * 3 = 15, the volume 15 * 0.3 = 4.5 and
  // the area on plan 5 * 0.3 = 1.5.
  const API_WallQuantity& a = TakeoffModel.quantities[0].slots.wall;
  EXPECT_NEAR(a.volume, 4.5, 1e-12);
  EXPECT_NEAR(a.surface1, 15.0, 1e-12);
  EXPECT_NEAR(a.surface2, 15.0, 1e-12);
  EXPECT_NEAR(a.length, 5.0, 1e-12);
  EXPECT_NEAR(a.area, 1.5, 1e-12);
  // The window takes 1 * 2 = 2 from each face and 2 * 0.3 = 0.6 from the volume, while the gross
  // values stay those of the plain wall.
  const API_WallQuantity& b = TakeoffModel.quantities[1].slots.wall;
  EXPECT_NEAR(b.volume, 3.9, 1e-12);
  EXPECT_NEAR(b.grossVolume, 4.5, 1e-12);
  EXPECT_NEAR(b.surface1, 13.0, 1e-12);
  EXPECT_NEAR(b.grossSurf1, 15.0, 1e-12);
  EXPECT_NEAR(b.windowsSurf, 2.0, 1e-12);
  // The window's volume is its surface times the thickness of its wall, 2 * 0.3. The second slot
  // holds its own width, height and volume beside the first.
  const CQuantity& w = TakeoffModel.quantities[2];
  EXPECT_NEAR(w.slots.window.surface, 2.0, 1e-12);
  EXPECT_NEAR(w.slots.window.volume, 0.6, 1e-12);
  EXPECT_NEAR(w.slots.second.width1, 1.0, 1e-12);
  EXPECT_NEAR(w.slots.second.height1, 2.0, 1e-12);
  EXPECT_NEAR(w.slots.second.volume, 0.6, 1e-12);
  // Measuring has to leave the floor plan current for whatever runs next.
  EXPECT_EQ(CurrentDatabase(), APIWind::FloorPlan);
}

// An opening takes away only the part of it that lies in its wall, and openings that overlap take their
// common part once: a wall's net surface and volume never fall below zero.
TEST_F(ElementMeasuringTest, OpeningsTakeAwayOnlyWhatLiesInTheirWall) {
  struct Opened {
    int32_t type;
    double width, height, along, level;
    bool mirrored;
  };
  struct Case {
    const char* label;
    double length, height;  // of a wall 0.3 thick
    std::vector<Opened> openings;
    double surface;  // each face's net surface
  };
  // The part inside the wall is what counts. The window at 4.5 leaves 0.5 * 2 = 1 within a wall of
  // 5, so 15 becomes 14. The mirrored one runs from 0.5 back to -0.5 and also takes 1. The door
  // spans heights 1 to 3.5, of which 2 lie below the top, giving 13. The two overlapping openings
  // cover 1 to 3 and 2 to 4, together 3 * 2 = 6, so 9 is left and not 7.
  const Case cases[] = {
      {"window larger than its wall", 1, 2, {{APIElem::Window, 2, 3, 0, 0, false}}, 0.0},
      {"window past the wall's end", 5, 3, {{APIElem::Window, 1, 2, 4.5, 0, false}}, 14.0},
      {"mirrored window past the wall's start", 5, 3, {{APIElem::Window, 1, 2, 0.5, 0, true}}, 14.0},
      {"door reaching above the wall", 5, 3, {{APIElem::Door, 1, 2.5, 1, 1, false}}, 13.0},
      {"window below the story", 5, 3, {{APIElem::Window, 1, 2, 1, -1, false}}, 14.0},
      {"window beside the wall", 5, 3, {{APIElem::Window, 1, 2, 6, 0, false}}, 15.0},
      {"two windows overlapping", 5, 3, {{APIElem::Window, 2, 2, 1, 0, false}, {APIElem::Door, 2, 2, 2, 0, false}}, 9.0},
      {"openings wider than the wall together", 2, 2,
       {{APIElem::Window, 2, 2, 0, 0, false}, {APIElem::Window, 2, 2, 0, 0, false}}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Collect appends, so both lists are emptied for each case; otherwise position 0 would still
    // hold the wall of the case before.
    TakeoffModel.elements.Clear();
    TakeoffModel.elementDatabases.Clear();
    const API_Element wall = Wall(c.length, 0.3, c.height);
    std::vector<API_Element> collected{wall};
    double windows = 0.0;
    for (const Opened& o : c.openings) {
      collected.push_back(Opening(o.type, wall, o.width, o.height, o.along, o.level, o.mirrored));
      // Only windows count here, each with its full size even where it reaches outside the wall.
      // In the first case that is 6 for a wall face of only 2, and a door adds nothing.
      windows += o.type == APIElem::Window ? o.width * o.height : 0.0;
    }
    Collect(collected);
    TakeoffModel.ComputeQuantities(false);
    ASSERT_GE(TakeoffModel.quantities.GetCount(), 1);
    const API_WallQuantity& q = TakeoffModel.quantities[0].slots.wall;
    EXPECT_NEAR(q.surface1, c.surface, 1e-9);
    EXPECT_NEAR(q.surface2, c.surface, 1e-9);
    // The wall has one thickness, so its net volume is the net face times 0.3.
    EXPECT_NEAR(q.volume, c.surface * 0.3, 1e-9);
    EXPECT_NEAR(q.grossSurf1, c.length * c.height, 1e-9);
    EXPECT_NEAR(q.windowsSurf, windows, 1e-9);  // the openings' own surfaces, whole
  }
}

// A linked formula reads the host's volume. A request the host refuses must not list the element as
// measuring zero: its values are unknown.
struct LinkedVolumeCase {
  const char* name;
  const char* refused;  // the host operation refused; null: none
  // State and result are checked together, because a result of 0 alone would not tell an unknown
  // value from a measured zero.
  CFormulaNumEnum state;
  double result;
};

class LinkedVolume : public ElementMeasuringTest, public ::testing::WithParamInterface<LinkedVolumeCase> {};

TEST_P(LinkedVolume, TheFormulaReadsTheHostsVolumeOrIsUndefined) {
  const LinkedVolumeCase& c = GetParam();
  // The component's code is the one the link on the wall names, so the formula has a component to
  // belong to.
  TakeoffModel.components.Insert(Comp("01.001", "Masonry", "Masonry", "mc", 10.0), -1);
  const API_Element wall = Wall(5, 0.3, 3);
  // The user data starts with its own record and the link record follows. The formula names the
  // host's quantity in quotes and doubles it: 4.5 * 2 = 9.
  SetUserData(wall.header, Record(CUData()) + Record(Link("01.001", "\"volume\"*2")));
  Collect({wall});
  // The refusal is set once the wall and its user data exist, so it meets the measuring and not
  // the preparation.
  if (c.refused != nullptr)
    HostCore::RefuseOperation(c.refused, APIERR_REFUSED);
  TakeoffModel.ComputeQuantities(true);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 1);
  const CQuantity& q = TakeoffModel.quantities[0];
  // A refused request still leaves one result and one state for the link, so both lists keep
  // matching the links of the element.
  ASSERT_EQ(q.results.GetCount(), 1);
  ASSERT_EQ(q.states.GetCount(), 1);
  EXPECT_EQ(q.states[0], c.state);
  EXPECT_DOUBLE_EQ(q.results[0], c.result);
}

// The case name becomes part of the test's name, so it has to be unique and may hold only
// characters allowed there.
INSTANTIATE_TEST_SUITE_P(HostAnswers, LinkedVolume,
                         ::testing::Values(LinkedVolumeCase{"Read", nullptr, NumValid, 9.0},
                                           LinkedVolumeCase{"Refused", "HostElementGetQuantities", NumUndefined, 0.0}),
                         [](const ::testing::TestParamInfo<LinkedVolumeCase>& info) { return std::string(info.param.name); });

// A composite wall, slab or roof answers one skin per skin of its structure: its fill and its share of the
// element's volume by thickness; a plain fill, and a structure that is gone, answer none.
TEST_F(ElementMeasuringTest, CompositeSkinsShareTheVolumeByThickness) {
  // Each skin is given as its fill and its thickness; the two add up to the 0.3 used for the wall
  // and the slab below.
  const int16_t composite = HostCore::AddComposite("Brick and plaster", {{3, 0.1}, {7, 0.2}});
  API_Element wall{};
  wall.header.typeID = APIElem::Wall;
  wall.wall.thickness = wall.wall.endThickness = 0.3;
  wall.wall.height = 3;
  wall.wall.endC = {5, 0};
  // A negative section fill refers to a composite by its index, a positive one to a plain fill.
  // Without the minus sign the wall would have no skins.
  wall.wall.sectionFill = static_cast<int16_t>(-composite);
  API_Element slab{};
  slab.header.typeID = APIElem::Slab;
  slab.slab.thickness = 0.3;
  slab.slab.sectFill = static_cast<int16_t>(-composite);
  API_Element plainWall = wall;
  plainWall.wall.sectionFill = 4;
  API_Element missing = wall;
  // No composite has the index 99, so this wall refers to a structure that does not exist. It is
  // still measured and listed, but with no skins.
  missing.wall.sectionFill = -99;
  Collect({Create(wall), Create(slab, {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}), Create(plainWall), Create(missing)});
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 4);
  // The volume is split in the ratio 0.1 to 0.2. The wall's 4.5 gives 1.5 and 3.0; the slab's 2 *
  // 1 * 0.3 = 0.6 gives 0.2 and 0.4.
  struct Case {
    int32_t position;
    std::vector<short> fills;
    std::vector<double> values;
  } cases[] = {{0, {3, 7}, {1.5, 3.0}}, {1, {3, 7}, {0.2, 0.4}}, {2, {}, {}}, {3, {}, {}}};
  for (const Case& c : cases) {
    const CQuantity& q = TakeoffModel.quantities[c.position];
    // The count is checked first, because it bounds the indexes into the expected lists below.
    ASSERT_EQ(q.skinCount, static_cast<int32_t>(c.fills.size())) << c.position;
    for (int32_t k = 0; k < q.skinCount; ++k) {
      EXPECT_EQ(q.skinNumbers[k], c.fills[static_cast<std::size_t>(k)]) << c.position;
      EXPECT_NEAR(q.skinValues[k], c.values[static_cast<std::size_t>(k)], 1e-12) << c.position;
    }
  }
  // The names count from 1, so Skin2 is the skin at index 1.
  EXPECT_NEAR(TakeoffModel.quantities[0].GetSkinValue(ZR_String("Skin2")), 3.0, 1e-12);
  // The composite wall's faces: its first skin on the reference line, its last on the other side.
  const API_WallQuantity& w = TakeoffModel.quantities[0].slots.wall;
  EXPECT_NEAR(w.skinAThickness, 0.1, 1e-12);
  EXPECT_NEAR(w.skinBThickness, 0.2, 1e-12);
  EXPECT_NEAR(w.volumeASkin, 1.5, 1e-12);
  EXPECT_NEAR(w.volumeBSkin, 3.0, 1e-12);
  EXPECT_NEAR(w.minHeightASkin, 3.0, 1e-12);
  EXPECT_NEAR(w.maxHeightBSkin, 3.0, 1e-12);
  // With a plain fill there is no skin to report, so the skin fields of the wall stay at zero.
  const API_WallQuantity& plain = TakeoffModel.quantities[2].slots.wall;
  EXPECT_EQ(plain.skinAThickness, 0.0);
  EXPECT_EQ(plain.volumeASkin, 0.0);
}

// A 4 x 3 m curtain wall: a contour frame, a mullion at 2 m, a wider transom at 1.5 m, a diagonal custom
// frame, four panels in the grid cells and a junction; the wall adds up its own members only.
TEST_F(ElementMeasuringTest, CurtainWallAddsUpItsFramesAndPanels) {
  API_Element cw{};
  cw.header.typeID = APIElem::CurtainWall;
  cw.curtainWall.endC = {4, 0};
  cw.curtainWall.height = 3;
  std::strcpy(cw.curtainWall.idText, "CW-01");
  cw = Create(cw);
  // The second wall takes its geometry from the first. It exists only to own a panel that the
  // first wall must leave out.
  API_Element other = cw;
  other = Create(other);
  // The points lie in the plane of the wall: x runs along it and y goes up. Frames and the
  // junction use them as end points, a panel as opposite corners of its cell.
  auto member = [](int32_t type, const API_Element& owner, API_Coord a, API_Coord b, double width, double depth,
                   int32_t frameClass = 0) {
    API_Element e{};
    e.header.typeID = type;
    e.cwMember.owner = owner.header.guid;
    e.cwMember.frameClass = frameClass;
    e.cwMember.begC = a;
    e.cwMember.endC = b;
    e.cwMember.width = width;
    e.cwMember.depth = depth;
    return Create(e);
  };
  using namespace APICWFrameClass;
  // The contour adds up to 4 + 3 + 4 + 3 = 14, the mullion to 3 and the transom to 4. The diagonal
  // from (0, 0) to (2, 1.5) has length 2.5, which makes 23.5 in all.
  const std::vector<API_Element> frames = {
      member(APIElem::CurtainWallFrame, cw, {0, 0}, {4, 0}, 0.1, 0.15, Contour),
      member(APIElem::CurtainWallFrame, cw, {4, 0}, {4, 3}, 0.1, 0.15, Contour),
      member(APIElem::CurtainWallFrame, cw, {4, 3}, {0, 3}, 0.1, 0.15, Contour),
      member(APIElem::CurtainWallFrame, cw, {0, 3}, {0, 0}, 0.1, 0.15, Contour),
      member(APIElem::CurtainWallFrame, cw, {2, 0}, {2, 3}, 0.1, 0.15, MainAxis),
      member(APIElem::CurtainWallFrame, cw, {0, 1.5}, {4, 1.5}, 0.2, 0.15, SecondaryAxis),
      member(APIElem::CurtainWallFrame, cw, {0, 0}, {2, 1.5}, 0.05, 0.05, Custom)};
  std::vector<API_Element> panels;
  // The corners are the lower left points of the four cells between the mullion and the transom,
  // each cell 2 wide and 1.5 high. The depth passed here is the thickness of the panel.
  for (const API_Coord corner : {API_Coord{0, 0}, API_Coord{2, 0}, API_Coord{0, 1.5}, API_Coord{2, 1.5}})
    panels.push_back(member(APIElem::CurtainWallPanel, cw, corner, {corner.x + 2, corner.y + 1.5}, 0, 0.024));
  member(APIElem::CurtainWallPanel, other, {0, 0}, {1, 1}, 0, 0.024);  // another wall's panel
  const API_Element junction = member(APIElem::CurtainWallJunction, cw, {0, 0}, {0, 3}, 0.2, 0.3);
  // Only one frame and one panel are collected beside the wall, yet the wall sums all of its
  // members. It finds them through the host and not in the collected list.
  Collect({cw, frames[5], panels[0], junction});
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 4);

  const CQuantity& wall = TakeoffModel.quantities[0];
  const API_CurtainWallQuantity& q = wall.slots.curtainWall;
  EXPECT_STREQ(wall.id.GetText(), "CW-01");
  EXPECT_NEAR(q.length, 4.0, 1e-12);
  EXPECT_NEAR(q.height, 3.0, 1e-12);
  EXPECT_NEAR(q.contourSurface, 12.0, 1e-12);
  EXPECT_NEAR(q.framesLength, 23.5, 1e-12);
  EXPECT_NEAR(q.contourFramesLength, 14.0, 1e-12);
  EXPECT_NEAR(q.mainaxisFramesLength, 3.0, 1e-12);
  EXPECT_NEAR(q.secaxisFramesLength, 4.0, 1e-12);
  EXPECT_NEAR(q.customFramesLength, 2.5, 1e-12);
  EXPECT_EQ(q.numOfPanels, 4u);
  // Each panel loses half a 0.1 frame at both sides, half a 0.1 and half a 0.2 frame at top and bottom.
  EXPECT_NEAR(q.panelsSurface, 4 * 1.9 * 1.35, 1e-12);
  // The wall runs towards +x, so its right-hand side is the south and the whole panel surface goes
  // there.
  EXPECT_NEAR(q.panelsSurfaceS, q.panelsSurface, 1e-12);
  EXPECT_EQ(q.panelsSurfaceN, 0.0);
  bool isReal = false;
  // The number of panels is stored as an integer; reading it by name has to convert it and not
  // reinterpret its bytes.
  EXPECT_NEAR(wall.GetValue("numOfPanels", isReal), 4.0, 1e-12);

  // The collected frame is the transom, the only one 0.2 wide.
  const API_CWFrameQuantity& f = TakeoffModel.quantities[1].slots.frame;
  EXPECT_NEAR(f.length, 4.0, 1e-12);
  EXPECT_NEAR(f.width, 0.2, 1e-12);
  EXPECT_NEAR(f.depth, 0.15, 1e-12);
  // Nominal and gross values describe the cell of 2 by 1.5, the others the visible panel between
  // its frames. The gross perimeter is 2 * (2 + 1.5) = 7.
  const API_CWPanelQuantity& p = TakeoffModel.quantities[2].slots.panel;
  EXPECT_NEAR(p.width, 1.9, 1e-12);
  EXPECT_NEAR(p.height, 1.35, 1e-12);
  EXPECT_NEAR(p.nominalWidth, 2.0, 1e-12);
  EXPECT_NEAR(p.nominalHeight, 1.5, 1e-12);
  EXPECT_NEAR(p.surface, 1.9 * 1.35, 1e-12);
  EXPECT_NEAR(p.grossSurface, 3.0, 1e-12);
  EXPECT_NEAR(p.perimeter, 2 * (1.9 + 1.35), 1e-12);
  EXPECT_NEAR(p.grossPerimeter, 7.0, 1e-12);
  EXPECT_NEAR(p.thickness, 0.024, 1e-12);
  // The junction runs from (0, 0) to (0, 3), which gives its length; its height comes from the
  // depth it was created with.
  const API_CWJunctionQuantity& j = TakeoffModel.quantities[3].slots.junction;
  EXPECT_NEAR(j.length, 3.0, 1e-12);
  EXPECT_NEAR(j.width, 0.2, 1e-12);
  EXPECT_NEAR(j.height, 0.3, 1e-12);
}

// The panels face the right-hand side of the reference line; each wall puts its panel surface under the
// nearest compass direction (north is +y).
TEST_F(ElementMeasuringTest, CurtainWallPanelsFaceTheRightOfTheReferenceLine) {
  // The right-hand side of a direction (x, y) is (y, -x). An end at (3, 3) therefore faces (3,
  // -3), the south-east, and one at (-3, 3) faces (3, 3), the north-east.
  struct Case {
    API_Coord end;
    // A pointer to a member names the field that should receive the surface, so one loop can check
    // all the directions.
    double API_CurtainWallQuantity::*direction;
  } cases[] = {{{4, 0}, &API_CurtainWallQuantity::panelsSurfaceS},  {{-4, 0}, &API_CurtainWallQuantity::panelsSurfaceN},
               {{0, 4}, &API_CurtainWallQuantity::panelsSurfaceE},  {{0, -4}, &API_CurtainWallQuantity::panelsSurfaceW},
               {{3, 3}, &API_CurtainWallQuantity::panelsSurfaceSE}, {{-3, 3}, &API_CurtainWallQuantity::panelsSurfaceNE},
               {{3, -3}, &API_CurtainWallQuantity::panelsSurfaceSW}, {{-3, -3}, &API_CurtainWallQuantity::panelsSurfaceNW}};
  for (const Case& c : cases) {
    API_Element cw{};
    cw.header.typeID = APIElem::CurtainWall;
    cw.curtainWall.endC = c.end;
    cw.curtainWall.height = 2;
    cw = Create(cw);
    API_Element panel{};
    panel.header.typeID = APIElem::CurtainWallPanel;
    panel.cwMember.owner = cw.header.guid;
    // The panel is 1 by 2 and has no frames around it, so its full surface of 2 counts.
    panel.cwMember.endC = {1, 2};
    Create(panel);
    Collect({cw});
  }
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 8);
  for (int32_t i = 0; i < 8; ++i) {
    const API_CurtainWallQuantity& q = TakeoffModel.quantities[i].slots.curtainWall;
    const double sum = q.panelsSurfaceN + q.panelsSurfaceS + q.panelsSurfaceE + q.panelsSurfaceW + q.panelsSurfaceNE +
                       q.panelsSurfaceNW + q.panelsSurfaceSE + q.panelsSurfaceSW;
    // The expected direction holds the full 2, and the sum shows that none of it is counted under
    // a second direction as well.
    EXPECT_NEAR(q.*cases[i].direction, 2.0, 1e-12) << i;
    EXPECT_NEAR(sum, 2.0, 1e-12) << i;
  }
}

TEST_F(ElementMeasuringTest, PlatesZonesAndFillsMeasureTheirOutline) {
  API_Element slab{};
  slab.header.typeID = APIElem::Slab;
  slab.slab.thickness = 0.2;
  // A 4 by 3 outline with a hole of 1 by 1, which gives 12 - 1 = 11 net. The hole runs the other
  // way round than the outline.
  const std::vector<std::vector<API_Coord>> outline = {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
  API_Element zone{};
  zone.header.typeID = APIElem::Zone;
  zone.zone.height = 2.5;
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  Collect({Create(slab, outline), Create(zone, outline), Create(fill, outline)});
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 3);
  // The volume is 11 * 0.2 = 2.2. The edge surface includes the sides of the hole: (14 + 4) * 0.2
  // = 3.6.
  const API_SlabQuantity& s = TakeoffModel.quantities[0].slots.slab;
  EXPECT_NEAR(s.topSurface, 11.0, 1e-12);
  EXPECT_NEAR(s.grossTopSurf, 12.0, 1e-12);
  EXPECT_NEAR(s.holesSurf, 1.0, 1e-12);
  EXPECT_NEAR(s.perimeter, 14.0, 1e-12);
  EXPECT_NEAR(s.holesPrm, 4.0, 1e-12);
  EXPECT_NEAR(s.volume, 2.2, 1e-12);
  EXPECT_NEAR(s.edgeSurface, 18.0 * 0.2, 1e-12);
  // The zone's volume is its area without the hole times its height, 11 * 2.5 = 27.5.
  const API_ZoneQuantity& z = TakeoffModel.quantities[1].slots.zone;
  EXPECT_NEAR(z.area, 11.0, 1e-12);
  EXPECT_NEAR(z.volume, 27.5, 1e-12);
  EXPECT_NEAR(z.netarea, 11.0, 1e-12);
  const API_FillQuantity& f = TakeoffModel.quantities[2].slots.fill;
  EXPECT_NEAR(f.surface, 11.0, 1e-12);
  EXPECT_NEAR(f.holesPrm, 4.0, 1e-12);
}

TEST_F(ElementMeasuringTest, LengthsOfTheLineKinds) {
  API_Element line{};
  line.header.typeID = APIElem::Line;
  line.line.endC = {3, 4};
  API_Element square{};
  square.header.typeID = APIElem::PolyLine;
  square.polyLine.closed = true;
  // A 2 x 1 rectangle whose bottom edge bulges by a half circle over its chord of 2.
  API_Element bulged{};
  bulged.header.typeID = APIElem::PolyLine;
  bulged.polyLine.closed = true;
  struct Case {
    const char* name;
    API_Element element;
    double length;
  };
  // The bulged edge joins points 1 and 2. A half circle over a chord of 2 has radius 1 and length
  // pi, and the other three sides add 1 + 2 + 1 = 4. The ellipse has the half axes 2 and 1 and
  // uses the approximation 2 * pi * sqrt((4 + 1) / 2), not an exact value. Equal begin and end
  // angles mean a full turn, 2 * pi * 2. An arc whose end angle is the smaller one runs on through
  // zero, here over half a circle.
  const std::vector<Case> cases = {
      {"line (0,0)-(3,4)", Create(line), 5.0},
      {"unit square, its hole adds nothing", Create(square, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.2, 0.2}, {0.2, 0.4}, {0.4, 0.4}}}), 4.0},
      {"half-circle edge over a chord of 2", Create(bulged, {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, {{1, 2, -kPi}}), 4.0 + kPi},
      {"whole circle of radius 1", Arc(1, 1, 0, 0, true), 2 * kPi},
      {"whole ellipse of radius 2 and ratio 2", Arc(2, 2, 0, 0, true), 2 * kPi * std::sqrt(2.5)},
      {"arc with equal begin and end angles", Arc(2, 1, 1, 1, false), 4 * kPi},
      {"quarter arc", Arc(2, 1, 0, kPi / 2, false), kPi},
      {"arc across zero", Arc(1, 1, 3 * kPi / 2, kPi / 2, false), kPi},
  };
  // Collected in the order of the cases, so that quantity i belongs to case i.
  for (const Case& c : cases)
    Collect({c.element});
  TakeoffModel.ComputeQuantities(false);
  // If an element were dropped, the positions would shift and later cases would be compared with
  // the wrong lengths, so the count is checked first.
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), static_cast<int32_t>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    bool isReal = true;
    EXPECT_NEAR(TakeoffModel.quantities[static_cast<int32_t>(i)].GetValue("length", isReal), cases[i].length, 1e-9)
        << cases[i].name;
  }
}

TEST_F(ElementMeasuringTest, UnreadablePolylineIsNotListed) {
  API_Element polyline{};
  polyline.header.typeID = APIElem::PolyLine;
  API_Element line{};
  line.header.typeID = APIElem::Line;
  line.line.endC = {1, 0};
  Collect({Create(polyline, {{{0, 0}, {1, 0}, {1, 1}}}), Create(line)});
  // The length of a polyline depends on its points, which are in the memo, while a line has both
  // ends in the element itself. With memos refused, the polyline is dropped and the line is still
  // measured.
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 1);
  EXPECT_EQ(TakeoffModel.quantities[0].elementType, APIElem::Line);
}

TEST_F(ElementMeasuringTest, SplineMeasuresAlongItsCurve) {
  // Two fit points 3 apart, directions along the chord: a straight curve.
  API_ElementMemo memo{};
  // The memo is built by hand because Create makes closed contours only. The first coordinate is
  // the unused position 0, so three entries stand for two points, while the directions have just
  // two entries.
  memo.coords = HandleOf(std::vector<API_Coord>{{0, 0}, {0, 0}, {3, 0}});
  memo.bezierDirs = HandleOf(std::vector<API_SplineDir>{{0, 1, 0}, {1, 0, 0}});
  API_Element spline{};
  spline.header.typeID = APIElem::Spline;
  ASSERT_EQ(HostElementCreate(&spline, &memo), NoError);
  HostElementMemoFree(&memo);
  // Starts as true, so the check below shows that a successful call clears the flag itself.
  bool failed = true;
  // The curve stops at parameter 0.999, a hair before the last point.
  EXPECT_NEAR(SplineLength(spline, failed), 3.0, 0.01);
  EXPECT_FALSE(failed);
  // Without its memo the spline has no points. The length is then 0, and only the flag tells this
  // from a curve that really has no length.
  HostCore::RefuseOperation("HostElementMemoGet", APIERR_REFUSED);
  EXPECT_EQ(SplineLength(spline, failed), 0.0);
  EXPECT_TRUE(failed);
}

TEST_F(ElementMeasuringTest, EmptyObjectsDropOnlyWithoutLinks) {
  const API_Element empty = Box(APIElem::Object, 0, 0, 0);
  const API_Element lamp = Box(APIElem::Lamp, 0, 0, 0);
  const API_Element box = Box(APIElem::Object, 1, 2, 3);
  Collect({empty, box, lamp});
  // Without links the object of no size is dropped, while the lamp stays although its size is zero
  // too, so the rule goes by element type as well as by size.
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 2);
  // A dropped element leaves the elements and their database indexes too. The three lists are
  // parallel, and position i must go on meaning the same element.
  EXPECT_EQ(TakeoffModel.elements.GetCount(), 2);
  EXPECT_EQ(TakeoffModel.elementDatabases.GetCount(), 2);
  EXPECT_NEAR(TakeoffModel.quantities[0].slots.object.volume, 6.0, 1e-12);
  // The box measures 1 by 2 by 3: its surface is 2 * (2 + 3 + 6) = 22 and its volume 6.
  EXPECT_NEAR(TakeoffModel.quantities[0].slots.object.surface, 22.0, 1e-12);
  EXPECT_EQ(TakeoffModel.quantities[1].elementType, APIElem::Lamp);

  // The new model replaces everything, the quantity names included, so these are filled again
  // before measuring.
  TakeoffModel = TakeoffData();
  TakeoffModel.quantityNames.Fill();
  Collect({empty, box, lamp});
  // With links requested the same three elements stay, the object of no size among them.
  TakeoffModel.ComputeQuantities(true);
  EXPECT_EQ(TakeoffModel.quantities.GetCount(), 3);
  EXPECT_EQ(TakeoffModel.elements.GetCount(), 3);
}

}  // namespace
