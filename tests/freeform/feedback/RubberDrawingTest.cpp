// The drawing kit of the rubber bands, read back from the host's journal: the number of rubber lines each
// figure costs, where they lie, the arcs' sweeps, and the glyphs' size from the plan's zoom or the 3D view.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "freeform/commands/ToolSeams.h"
#include "freeform/feedback/RubberDrawing.h"
#include "host/api/APIInput.h"
#include "host/api/APIRendering.h"
#include "host/glue/HostCalls.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The journal writes six significant digits.
constexpr double kJournalPrecision = 1e-5;

// One rubber line as read from the journal: its two ends and the code written after them.
struct Drawn {
  API_Coord3D a, b;
  int code;
};

// Figures are checked through what they leave in the journal. mark separates the lines already
// read from the new ones, so each test can draw and read several times.
class RubberDrawing : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    // Taken after the base SetUp, so that whatever the start of the session journalled is not
    // counted.
    mark = HostCore::JournalLines().size();
  }

  // The rubber lines journalled since the last call.
  std::vector<Drawn> Lines() {
    std::vector<Drawn> lines;
    const std::vector<std::string> journal = HostCore::JournalLines();
    for (std::size_t i = mark; i < journal.size(); ++i) {
      Drawn d{};
      // sscanf returns the number of fields it filled. Only a line that gives all seven, six
      // coordinates and the code, is a rubber line; other journal entries are passed over.
      if (std::sscanf(journal[i].c_str(), "feedback line %lf %lf %lf to %lf %lf %lf code %d", &d.a.x, &d.a.y, &d.a.z,
                      &d.b.x, &d.b.y, &d.b.z, &d.code) == 7)
        lines.push_back(d);
    }
    // The whole journal now counts as read, so a second call without new drawing returns an empty
    // list.
    mark = journal.size();
    return lines;
  }

  static void Play(const std::string& text) {
    Script(text);
    HostCore::PlayScript();
  }

  // The window's settings are read first and written back with only the scale changed, so the
  // other fields keep their values. A failed ASSERT leaves this function only, not the test that
  // called it.
  static void Set3DScale(double scale) {
    API_3DWindowInfo window;
    std::memset(&window, 0, sizeof window);
    ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GW3D"), &window, nullptr), NoError);
    window.scale = scale;
    ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("CW3D"), &window, nullptr), NoError);
  }

  // Index of the first journal entry that Lines has not read yet.
  std::size_t mark = 0;
};

double Distance(const API_Coord3D& a, const API_Coord3D& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST_F(RubberDrawing, CirclesThroughThreePointsInPlanInSpaceOrNot) {
  struct Case {
    const char* name;
    API_Coord3D p1, p2, p3;
    std::size_t lines;
    bool flat;  // every line at the height of p2
  };
  // The height tolerance lies between 5e-8 and 1e-6: the smaller difference still gives a flat
  // circle at the height of p2, the larger one a circle in space. The flat column is not read for
  // rows that draw no line.
  const Case cases[] = {
      {"one height", {1, 0, 2}, {0, 1, 2}, {-1, 0, 2}, 36, true},
      {"within the height tolerance", {1, 0, 0}, {0, 1, 0}, {-1, 0, 5e-8}, 36, true},
      {"beyond it, in space", {1, 0, 0}, {0, 1, 0}, {-1, 0, 1e-6}, 36, false},
      {"tilted", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 36, false},
      {"collinear in plan", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 0, true},
      {"coincident", {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, 0, true},
      {"collinear in space", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0, false},
      {"in a vertical plane", {0, 0, 0}, {1, 0, 1}, {2, 0, 0}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawCircleThrough3Points(c.p1, c.p2, c.p3);
    const std::vector<Drawn> lines = Lines();
    ASSERT_EQ(lines.size(), c.lines);
    if (lines.empty())
      continue;
    EXPECT_NEAR(Distance(lines.front().a, lines.back().b), 0.0, kJournalPrecision);  // closed
    bool flat = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        // Each chord must start where the one before ended, so the figure has no gaps.
        EXPECT_NEAR(Distance(lines[i].a, lines[i - 1].b), 0.0, kJournalPrecision);
      }
      flat = flat && lines[i].a.z == c.p2.z && lines[i].b.z == c.p2.z;
    }
    EXPECT_EQ(flat, c.flat);
  }
}

TEST_F(RubberDrawing, TheSpaceCircleLiesInThePointsPlaneAroundTheirCircumcentre) {
  DrawCircleThrough3PointsSpace({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  const std::vector<Drawn> lines = Lines();
  ASSERT_EQ(lines.size(), 36u);
  // The three points form an equilateral triangle, so the circumcentre is their mean. Its distance
  // from (1, 0, 0) is the root of 4/9 + 1/9 + 1/9, which is the root of 2/3.
  const API_Coord3D centre{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};
  const double radius = std::sqrt(2.0 / 3.0);
  EXPECT_NEAR(Distance(lines.front().a, {1, 0, 0}), 0.0, kJournalPrecision);  // starts at p1
  for (const Drawn& d : lines) {
    EXPECT_NEAR(Distance(d.b, centre), radius, kJournalPrecision);
    // The plane through the three points is x + y + z = 1.
    EXPECT_NEAR(d.b.x + d.b.y + d.b.z, 1.0, kJournalPrecision);
  }
}

TEST_F(RubberDrawing, CircleCentre2DIsTheCircumcentreAtTheThirdHeight) {
  API_Coord3D centre{};
  double radius = 0.0;
  // In plan all three points lie 2 away from (2, 1). The heights take no part in that; the centre
  // simply gets the third point's, 7.
  ASSERT_TRUE(CircleCentre2D({4, 1, 0}, {2, 3, 0}, {0, 1, 7}, centre, radius));
  EXPECT_NEAR(centre.x, 2.0, 1e-12);
  EXPECT_NEAR(centre.y, 1.0, 1e-12);
  EXPECT_EQ(centre.z, 7.0);
  EXPECT_NEAR(radius, 2.0, 1e-12);
  // The points lie on the line y = 2x, so there is no circle and the answer is false.
  EXPECT_FALSE(CircleCentre2D({0, 0, 0}, {1, 2, 0}, {2, 4, 0}, centre, radius));
}

TEST_F(RubberDrawing, AWholeCircleIsThirtySixChordsOfTenDegrees) {
  DrawRubberCircle(2.0, 1.0, -1.0, 0.5);
  const std::vector<Drawn> lines = Lines();
  ASSERT_EQ(lines.size(), 36u);
  for (const Drawn& d : lines) {
    // A chord over an angle t is 2 r sin(t / 2) long. Here r is 2 and t is 10 degrees, hence the
    // sine of pi / 36 and a length of about 0.349.
    EXPECT_NEAR(Distance(d.a, d.b), 2.0 * 2.0 * std::sin(kPi / 36.0), kJournalPrecision);
    EXPECT_NEAR(std::hypot(d.b.x - 1.0, d.b.y + 1.0), 2.0, kJournalPrecision);
    EXPECT_EQ(d.b.z, 0.5);
  }
  EXPECT_NEAR(Distance(lines.front().a, lines.back().b), 0.0, kJournalPrecision);
}

TEST_F(RubberDrawing, ArcSweepsBySense) {
  struct Case {
    API_Coord3D start;
    API_Coord end;
    bool ccw;
    double sweep;
  };
  // The two senses of the same ends add up to a full turn: from (1, 0) to (0, 1) it is a quarter
  // counter-clockwise and three quarters clockwise. Ends in the same direction give 0
  // counter-clockwise and 2 pi clockwise. The end (2, 0) is farther out than the start, as only
  // its direction from the centre counts.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1}, true, kPi / 2},       {{1, 0, 0}, {0, 1}, false, 3 * kPi / 2},
      {{0, 1, 0}, {1, 0}, true, 3 * kPi / 2},   {{0, 1, 0}, {1, 0}, false, kPi / 2},
      {{1, 0, 0}, {2, 0}, true, 0.0},           {{1, 0, 0}, {2, 0}, false, 2 * kPi},
      {{0, -1, 0}, {-1, 0}, true, 3 * kPi / 2}, {{0, -1, 0}, {-1, 0}, false, kPi / 2},
  };
  for (const Case& c : cases) {
    double a1 = -1.0, a2 = -1.0;
    EXPECT_NEAR(ArcSweepAngle(c.start, c.end, {0, 0}, c.ccw, a1, a2), c.sweep, 1e-12)
        << c.start.x << " " << c.start.y << " " << c.ccw;
    // The start angle comes back between 0 and 2 pi, where atan2 may be negative: for (0, -1)
    // atan2 gives -pi / 2 and a1 must be 3 pi / 2.
    EXPECT_NEAR(a1, std::atan2(c.start.y, c.start.x) < 0 ? std::atan2(c.start.y, c.start.x) + 2 * kPi
                                                         : std::atan2(c.start.y, c.start.x), 1e-12);
  }
}

TEST_F(RubberDrawing, AnArcWithCoincidentEndsIsEmptyCounterClockwiseAndWholeClockwise) {
  // The end point (3, 0) is off the circle but in the same direction as the start, which is what
  // makes the ends coincide.
  DrawRubberArc({1, 0, 0}, {3, 0}, 1.0, 0.0, 0.0, 0.0, true);
  std::vector<Drawn> lines = Lines();
  // An empty arc still costs its 36 lines, each of zero length.
  ASSERT_EQ(lines.size(), 36u);
  for (const Drawn& d : lines)
    EXPECT_NEAR(Distance(d.a, d.b), 0.0, kJournalPrecision);
  DrawRubberArc({1, 0, 0}, {3, 0}, 1.0, 0.0, 0.0, 0.0, false);
  lines = Lines();
  ASSERT_EQ(lines.size(), 36u);
  EXPECT_NEAR(Distance(lines.back().b, {1, 0, 0}), 0.0, kJournalPrecision);
  // The whole turn is cut into 10-degree steps, so the ninth chord ends at 90 degrees, at (0, -1).
  EXPECT_LT(lines[8].b.y, -0.9);  // a quarter on, clockwise: below the centre
}

TEST_F(RubberDrawing, AnArcStartsFromTheStartPointsOwnHeight) {
  DrawRubberArc({1, 0, 4}, {-1, 0}, 1.0, 0.0, 0.0, 1.0, true);
  const std::vector<Drawn> lines = Lines();
  ASSERT_EQ(lines.size(), 36u);
  // Only the very first point takes the start point's height of 4; the first chord already ends at
  // the arc's own height of 1.
  EXPECT_EQ(lines.front().a.z, 4.0);
  EXPECT_EQ(lines.front().b.z, 1.0);
  EXPECT_NEAR(lines.back().b.x, -1.0, kJournalPrecision);
  // Half a turn in 36 steps is 5 degrees each, so the eighteenth chord ends at the top, near (0,
  // 1).
  EXPECT_GT(lines[17].b.y, 0.9);  // over the top
}

TEST_F(RubberDrawing, TheGlyphUnitFollowsTheZoomOrThe3DScale) {
  const API_Coord3D cursor{10, 20, 3};
  struct Case {
    const char* script;
    double scale3D;
    double unit;
  };
  // In plan the unit is a fortieth of the zoomed width: 10 gives 0.25 and 100 gives 2.5. In the 3D
  // window it comes from the scale, 60 giving 0.5. Without a zoom, or with a scale of 0, the unit
  // is 0.
  const Case cases[] = {
      {"zoom 0 0 10 10\n", 0, 0.25},
      {"zoom -50 0 50 10\n", 0, 2.5},  // zooming out enlarges in proportion
      {"zoom none\n", 0, 0.0},         // the host cannot tell
      {"window 3d\n", 60, 0.5},
      {"window 3d\n", 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // An earlier row may have left the 3D window in front, so each case goes back to the plan
    // before its own script runs.
    Play("window plan\n");
    Set3DScale(c.scale3D);
    Play(c.script);
    EXPECT_DOUBLE_EQ(GlyphScale(), c.unit);
    // The result is dropped on purpose: the call moves the mark, so the next reading holds the
    // cursor's lines alone.
    Lines();
    DrawCrossCursor(&cursor);
    const std::vector<Drawn> lines = Lines();
    // With a unit of 0 the two strokes are still drawn, shrunk to the cursor's position.
    ASSERT_EQ(lines.size(), 2u);
    // Each stroke reaches half a unit to either side: with a unit of 2.5 the first one runs from x
    // = 8.75 to 11.25.
    EXPECT_NEAR(lines[0].a.x, 10 - 0.5 * c.unit, kJournalPrecision);
    EXPECT_NEAR(lines[0].b.x, 10 + 0.5 * c.unit, kJournalPrecision);
    EXPECT_NEAR(lines[1].b.y, 20 + 0.5 * c.unit, kJournalPrecision);
    // The cross is drawn at height 0, although the cursor is at 3.
    EXPECT_EQ(lines[0].a.z, 0.0);
    EXPECT_EQ(lines[0].code, 0);
  }
}

TEST_F(RubberDrawing, EachGlyphsStrokesAndStyle) {
  // A width of 40 makes the unit 1, and the cursor is at the origin, so the coordinates in the
  // table are the glyphs' own offsets.
  Play("zoom 0 0 40 40\n");  // unit 1
  const API_Coord3D cursor{0, 0, 0};
  struct Case {
    const char* name;
    void (*draw)(const API_Coord3D&);
    std::size_t lines;
    int code;
    API_Coord3D first;  // start of the first stroke
  };
  const Case cases[] = {
      {"plus", DrawPlusGlyph, 2, 2, {0.55, 1, 0}},
      {"minus", DrawMinusGlyph, 1, 2, {0.55, 1, 0}},
      {"caret", DrawCaretGlyph, 2, 2, {0.6, 0.5, 0}},
      {"double plus", DrawDoublePlusGlyph, 4, 2, {0.6, 1, 0}},
      {"arrow up", DrawArrowUpGlyph, 7, 0, {-1.1, 0, 0}},
      {"arrow down", DrawArrowDownGlyph, 7, 0, {-0.9, 0, 0}},
      {"lower point", DrawLowerPointGlyph, 9, 0, {-0.76, 1.3, 0}},
      {"upper point", DrawUpperPointGlyph, 21, 0, {-0.68, 0.85, 0}},
      {"origin", DrawOriginGlyph, 13, 0, {-0.97, 0.12, 0}},
      {"path", DrawPathGlyph, 11, 0, {-1.5, 0.23, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.draw(cursor);
    const std::vector<Drawn> lines = Lines();
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_NEAR(Distance(lines[0].a, c.first), 0.0, kJournalPrecision);
    // All strokes of a glyph share one code, so every line is checked, not just the first.
    for (const Drawn& d : lines)
      EXPECT_EQ(d.code, c.code);
  }
}

TEST_F(RubberDrawing, TheCurveGlyphsArcMeetsTheCaretsEnds) {
  Play("zoom 0 0 80 80\n");  // unit 2
  const std::size_t before = JournalWith("feedback arc").size();
  DrawCurveGlyph({1, 1, 5});
  const std::vector<std::string> arcs = JournalWith("feedback arc");
  // The curve's arc is journalled as a single arc entry, not as chords, so Lines would not return
  // it.
  ASSERT_EQ(arcs.size(), before + 1);
  double cx, cy, cz, r, begin, end;
  int code;
  ASSERT_EQ(std::sscanf(arcs.back().c_str(), "feedback arc %lf %lf %lf radius %lf from %lf to %lf code %d", &cx, &cy,
                        &cz, &r, &begin, &end, &code),
            7);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(cz, 0.0);
  // The ends are worked out from centre, radius and angles. With a unit of 2 and the cursor at (1,
  // 1), the arc begins at (4.2, 2) and ends at (2.2, 2). The tolerance is wider here because the
  // rounding of several journalled values adds up.
  EXPECT_NEAR(cx + r * std::cos(begin), 1 + 1.6 * 2, 1e-4);
  EXPECT_NEAR(cy + r * std::sin(begin), 1 + 0.5 * 2, 1e-4);
  EXPECT_NEAR(cx + r * std::cos(end), 1 + 0.6 * 2, 1e-4);
  EXPECT_NEAR(cy + r * std::sin(end), 1 + 0.5 * 2, 1e-4);
}

}  // namespace
