// The scripted user's fill and polyline tools with arc edges and a closed polyline: each arc is one arc
// record on its edge, counted over every contour; an edge that is not there, or no turn at all, stops
// the session.
#include <string>

#include "host/core/HostCore.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/script/Script.h"
#include "tests/host/core/ElementFixture.h"

namespace {

class DrawArcs : public ElementTest {
protected:
  static void Play(const std::string& text) {
    HostCore::SetScript(HostCore::ParseScript(text));
    HostCore::PlayScript();
  }
  static const HostCore::StoredElement& Last(int32_t type) {
    HostCore::ElementDatabase& db = HostCore::ElementDatabase::Instance();
    const HostCore::StoredElement* last = nullptr;
    for (const HostCore::SlotRef& ref : db.LiveElements(db.Current()))
      if (ref.typeID == type)
        last = db.Find(ref);
    EXPECT_NE(last, nullptr);
    return *last;
  }
};

TEST_F(DrawArcs, EachArcBendsItsEdge) {
  struct Case {
    const char* line;
    int32_t type;
    int32_t begin;  // the arc's first co-ordinate
    double degrees;
    std::size_t coords;  // co-ordinates, slot 0 included
  };
  const Case cases[] = {
      {"draw fill 0 0 4 0 4 3 0 3 arc 2 90", APIElem::Fill, 2, 90, 6},
      // The hole's first edge is the fifth: the outer contour's closing co-ordinate starts no edge.
      {"draw fill 0 0 4 0 4 4 0 4 hole 1 1 2 1 2 2 arc 5 -30", APIElem::Fill, 6, -30, 10},
      {"draw polyline 0 0 2 0 2 2 closed arc 3 45", APIElem::PolyLine, 3, 45, 5},
      {"draw polyline 0 0 2 0 2 2 arc 1 -120", APIElem::PolyLine, 1, -120, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Play(std::string(c.line) + "\n");
    const HostCore::StoredElement& e = Last(c.type);
    ASSERT_EQ(e.memo.parcs.size(), 1u);
    EXPECT_EQ(e.memo.parcs[0].begIndex, c.begin);
    EXPECT_EQ(e.memo.parcs[0].endIndex, c.begin + 1);
    EXPECT_NEAR(e.memo.parcs[0].arcAngle, c.degrees * 3.14159265358979323846 / 180, 1e-12);
    EXPECT_EQ(e.memo.coords.size(), c.coords);
  }
  // A closed polyline ends on its first point.
  Play("draw polyline 0 0 2 0 2 2 closed\n");
  const HostCore::StoredElement& closed = Last(APIElem::PolyLine);
  ASSERT_EQ(closed.memo.coords.size(), 5u);
  EXPECT_EQ(closed.memo.coords[4].x, closed.memo.coords[1].x);
  EXPECT_EQ(closed.memo.coords[4].y, closed.memo.coords[1].y);
}

TEST_F(DrawArcs, AnEdgeThatIsNotThereOrNoTurnStopsTheSession) {
  for (const char* line : {"draw fill 0 0 1 0 1 1 arc 4 90", "draw fill 0 0 1 0 1 1 arc 0 90",
                           "draw fill 0 0 1 0 1 1 arc 1 0", "draw fill 0 0 1 0 1 1 arc 1 360",
                           "draw polyline 0 0 1 0 arc 1", "draw polyline 0 0 1 0 closed"}) {
    SCOPED_TRACE(line);
    EXPECT_THROW(Play(std::string(line) + "\n"), HostCore::ScriptStop);
  }
}

}  // namespace
