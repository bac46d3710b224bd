// The covering's outline: its host read from the selection, the outline check, the enlarged box and
// the two perimeter regions that fill the ring between the box and the outer contour.
#include <cmath>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "panels/geometry/OutlinePoints.h"
#include "panels/layout/CoveringOutline.h"
#include "tests/panels/OutlineTestSupport.h"
#include "tests/panels/PanelsSession.h"

namespace {

using outline_test::Points;

// The area a closed vertex-only region encloses (its closing entry repeats the first).
double Area(const ZR_List<ZR_CoordLong>& region) {
  // A shoelace sum, signed by the direction of travel; the fabs at the end lets regions be
  // compared whichever way round they run. An empty region gives 0.
  double twice = 0.0;
  for (int32_t i = 0; i + 1 < region.GetCount(); ++i)
    twice += region[i].x * region[i + 1].y - region[i + 1].x * region[i].y;
  return std::fabs(twice) / 2.0;
}

bool Holds(const ZR_List<ZR_CoordLong>& region, double x, double y) {
  for (int32_t i = 0; i < region.GetCount(); ++i)
    if (std::fabs(region[i].x - x) < 1e-9 && std::fabs(region[i].y - y) < 1e-9)
      return true;
  return false;
}

class CoveringOutline : public PanelsSession {
protected:
  // The tests share Covering, so it is reset here, before the session its host was read from goes
  // down.
  void TearDown() override {
    Covering.Reset();
    PanelsSession::TearDown();
  }
  static void Select(const std::vector<API_Elem_Head>& heads) {
    HostSelectionSet(nullptr, 0, false);
    ZR_List<API_Element> selection;
    for (const API_Elem_Head& head : heads) {
      API_Element element{};
      element.header = head;
      selection.Insert(element, -1);
    }
    ASSERT_TRUE(ZR_SelectElements(selection, true));
  }
};

TEST_F(CoveringOutline, ARectangularFillGivesTwoLShapedRegions) {
  const API_Elem_Head fill = CreateOutline(APIElem::Fill, 4.0);
  Select({fill});
  // SelectHost has to come first: it fills the outline, the host link and the box that
  // BuildOutline then works from. The selection list is empty afterwards, on success as on
  // refusal.
  ASSERT_TRUE(Covering.SelectHost());
  EXPECT_EQ(Covering.selection.GetCount(), 0);
  EXPECT_EQ(Covering.outline.GetCount(), 5);
  EXPECT_EQ(Covering.hostLink, fill.guid);
  Covering.angle = 0.0;
  // BuildOutline also widens the box by 5 on each side, so 0 to 4 becomes -5 to 9. Entries 0 and 1
  // hold the lower x and y, 3 and 4 the upper.
  ASSERT_TRUE(Covering.BuildOutline());
  EXPECT_DOUBLE_EQ(Covering.box[0], -5.0);
  EXPECT_DOUBLE_EQ(Covering.box[1], -5.0);
  EXPECT_DOUBLE_EQ(Covering.box[3], 9.0);
  EXPECT_DOUBLE_EQ(Covering.box[4], 9.0);
  // Region 1 runs over the box's upper-left corner, region 2 over its lower-right; both meet the
  // outline at its lower-left (0,0) and upper-right (4,4) vertices.
  for (const ZR_List<ZR_CoordLong>* region : {&Covering.cutRegion1, &Covering.cutRegion2}) {
    EXPECT_TRUE(Holds(*region, 0, 0));
    EXPECT_TRUE(Holds(*region, 4, 4));
    EXPECT_EQ((*region)[region->GetCount() - 1].code, -1);
  }
  EXPECT_TRUE(Holds(Covering.cutRegion1, -5, 9));
  EXPECT_TRUE(Holds(Covering.cutRegion2, 9, -5));
  // The two must add up to the ring, 196 - 16 = 180; the square's diagonal divides it evenly, 90
  // each.
  EXPECT_NEAR(Area(Covering.cutRegion1) + Area(Covering.cutRegion2), 14.0 * 14.0 - 16.0, 1e-9);
  EXPECT_NEAR(Area(Covering.cutRegion1), Area(Covering.cutRegion2), 1e-9);
}

TEST_F(CoveringOutline, TheBoxHoldsTheEnlargedBoxTurnedByTheAngle) {
  Covering.box[0] = 0, Covering.box[1] = 0, Covering.box[3] = 4, Covering.box[4] = 2;
  Covering.angle = M_PI / 4;
  Covering.EnlargeBox();
  // The 14 x 12 box about (2, 1) turned by 45 degrees reaches (14 + 12) / 2 / sqrt 2 from its centre.
  const double reach = 13.0 / std::sqrt(2.0);
  // The reach is about 9.19, so x runs from about -7.19 to 11.19 and y from -8.19 to 10.19. The
  // box itself stays upright and grows to contain the turned one.
  EXPECT_NEAR(Covering.box[0], 2 - reach, 1e-9);
  EXPECT_NEAR(Covering.box[3], 2 + reach, 1e-9);
  EXPECT_NEAR(Covering.box[1], 1 - reach, 1e-9);
  EXPECT_NEAR(Covering.box[4], 1 + reach, 1e-9);
}

TEST_F(CoveringOutline, ABridgeOnAnArcSplitsTheArc) {
  // A 4 x 4 square whose lower-left corner is rounded with radius 1: the arc's middle point is the vertex
  // nearest the box's lower-left corner.
  const double s = 1 - std::sqrt(0.5);
  // The arc runs about (1, 1) from (1, 0) at 270 degrees to (0, 1) at 180, with (s, s), s about
  // 0.293, at 225. Outline and box are set directly, so no host is needed.
  Covering.outline = Points({{0, 1, 15}, {0, 4, 15}, {4, 4, 15}, {4, 0, 15}, {1, 0, 15}, {1, 1, 900}, {s, s, 3015},
                             {0, 1, 3015}, {0, 1, -1}});
  Covering.box[0] = 0, Covering.box[1] = 0, Covering.box[3] = 4, Covering.box[4] = 4;
  ASSERT_TRUE(Covering.BuildOutline());
  // Each half of the arc carries its own middle point, at 22.5 degrees from the split point.
  const double pi = M_PI;
  // The flags gather over both regions, since the test leaves open which one carries which half:
  // 1.125 pi is 202.5 degrees, midway from 180 to 225, and 1.375 pi is 247.5, midway from 225 to
  // 270.
  bool first = false, second = false;
  for (const ZR_List<ZR_CoordLong>* region : {&Covering.cutRegion1, &Covering.cutRegion2}) {
    for (int32_t i = 0; i < region->GetCount(); ++i) {
      const ZR_CoordLong& p = (*region)[i];
      first |= std::hypot(p.x - (1 + std::cos(pi * 1.125)), p.y - (1 + std::sin(pi * 1.125))) < 1e-9;
      second |= std::hypot(p.x - (1 + std::cos(pi * 1.375)), p.y - (1 + std::sin(pi * 1.375))) < 1e-9;
    }
    EXPECT_TRUE(Holds(*region, s, s));
  }
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

TEST_F(CoveringOutline, DefectiveOutlines) {
  const std::vector<ZR_CoordLong> outer{{0, 0, 15}, {0, 4, 15}, {4, 4, 15}, {4, 0, 15}, {0, 0, -1}};
  // Each call appends the holes to a fresh copy of the outer square, behind its closing entry, so
  // a code of -1 ends one contour and the next may follow.
  auto with = [&](const std::vector<std::vector<ZR_CoordLong>>& holes) {
    std::vector<ZR_CoordLong> all = outer;
    for (const auto& hole : holes)
      all.insert(all.end(), hole.begin(), hole.end());
    return Points(all);
  };
  auto square = [](double x0, double y0, double x1, double y1) {
    return std::vector<ZR_CoordLong>{{x0, y0, 15}, {x0, y1, 15}, {x1, y1, 15}, {x1, y0, 15}, {x0, y0, -1}};
  };
  struct Case {
    const char* what;
    ZR_List<ZR_CoordLong> outline;
    bool defective;
  };
  // Contact is enough to make an outline defective: the hole (3,1)-(4,2) only shares part of the
  // edge x = 4. A contour that crosses itself counts too, outer or hole, while an empty outline
  // passes.
  const Case cases[] = {
      {"empty", Points({}), false},
      {"square", with({}), false},
      {"hole inside", with({square(1, 1, 2, 2)}), false},
      {"two holes apart", with({square(1, 1, 2, 2), square(2.5, 2.5, 3, 3)}), false},
      {"hole across the edge", with({square(3, 1, 5, 2)}), true},
      {"hole touching the edge", with({square(3, 1, 4, 2)}), true},
      {"overlapping holes", with({square(1, 1, 2, 2), square(1.5, 1.5, 3, 3)}), true},
      {"figure eight", Points({{0, 0, 15}, {4, 4, 15}, {4, 0, 15}, {0, 4, 15}, {0, 0, -1}}), true},
      {"crossing hole", with({{{1, 1, 15}, {2, 2, 15}, {2, 1, 15}, {1, 2, 15}, {1, 1, -1}}}), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutlineIsDefective(c.outline), c.defective) << c.what;
}

TEST_F(CoveringOutline, OnlyOneFillOrZoneIsAHost) {
  const API_Elem_Head fill = CreateOutline(APIElem::Fill, 4.0);
  const API_Elem_Head zone = CreateOutline(APIElem::Zone, 3.0);
  Select({fill, zone});
  // The list may already hold alerts, so the refusal is checked as exactly one more.
  const std::size_t before = DGHost::Alerts().size();
  EXPECT_FALSE(Covering.SelectHost());
  ASSERT_EQ(DGHost::Alerts().size(), before + 1);
  EXPECT_EQ(DGHost::Alerts().back().largeText, "Select only one fill/zone to execute this command");
  EXPECT_EQ(Covering.selection.GetCount(), 0);

  Select({zone});
  EXPECT_TRUE(Covering.SelectHost());
  EXPECT_EQ(Covering.outline.GetCount(), 5);
  EXPECT_EQ(Covering.elementHead.guid, zone.guid);
  // Right after SelectHost the box is still the host's own extent, without the margin.
  EXPECT_DOUBLE_EQ(Covering.box[3], 3.0);
}

}  // namespace
