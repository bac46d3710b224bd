/*
 * Sends lines and arcs to the host as feedback during input: plain segments, circles, arcs and
 * small glyphs beside the cursor. Except for one glyph, curves are cut into chords here and go out
 * line by line through RubberLine. Glyphs are stored as figures in their own small units;
 * GlyphScale finds the size of a unit for the front window and GlyphAt places each point around
 * the cursor at height 0. No state is kept between calls, and the results of the drawing requests
 * are not examined. Circles that cannot be constructed draw nothing.
 */
#include "freeform/feedback/RubberDrawing.h"

#include <cmath>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "freeform/commands/ToolSeams.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "host/api/APIErrors.h"
#include "host/api/APIInput.h"
#include "host/api/APIRendering.h"
#include "host/glue/HostCalls.h"

namespace {

// This angle and kChords belong together: 36 steps of 10 degrees make one turn. Changing one alone
// would leave the circles open or run them past their start.
constexpr double kTenDegrees = 0.17453292519943295;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kChords = 36;

void RubberLine(const API_Coord3D& a, const API_Coord3D& b, int32_t style) {
  API_RubberLineInfo line;
  // Clearing the structure first leaves every member not set below at zero.
  std::memset(&line, 0, sizeof line);
  line.c1 = a;
  line.c2 = b;
  line.drawFlags = style;
  HostInterfaceRequest(HostOps::FourCC("DRLI"), &line, nullptr);
}

struct GlyphPoint {
  double x, y;
};
struct GlyphStroke {
  GlyphPoint a, b;
};

// The point of the glyph figure (X, Y) with the shift, at height 0 around the cursor.
API_Coord3D GlyphAt(const API_Coord3D& cursor, double s, GlyphPoint p, GlyphPoint shift) {
  // The shift is in glyph units and is added before scaling. With cursor.x = 10, s = 2, p.x = 0.5
  // and shift.x = -1.5 the result is 10 + (-1) * 2 = 8. The height of the cursor is ignored.
  return API_Coord3D{cursor.x + (p.x + shift.x) * s, cursor.y + (p.y + shift.y) * s, 0.0};
}

template <std::size_t N>
void DrawStrokes(const API_Coord3D& cursor, double s, const GlyphStroke (&strokes)[N], GlyphPoint shift,
                 int32_t style) {
  for (const GlyphStroke& k : strokes)
    RubberLine(GlyphAt(cursor, s, k.a, shift), GlyphAt(cursor, s, k.b, shift), style);
}

template <std::size_t N>
void DrawClosedPolyline(const API_Coord3D& cursor, double s, const GlyphPoint (&points)[N], GlyphPoint shift) {
  // N points give N - 1 lines, and none is added from the last point to the first. The outline
  // closes only if the table repeats its first point at the end, as both arrows do with eight
  // points and seven lines.
  for (std::size_t i = 0; i + 1 < N; ++i)
    RubberLine(GlyphAt(cursor, s, points[i], shift), GlyphAt(cursor, s, points[i + 1], shift), 0);
}

// Chords of a glyph's arc, starting at its start angle and advancing by the step.
void DrawGlyphArc(const API_Coord3D& cursor, double s, GlyphPoint centre, double radius, double start, double step,
                  int chords, GlyphPoint shift) {
  double a = start;
  GlyphPoint previous{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
  for (int i = 0; i < chords; ++i) {
    // The arc covers chords * step radians. Centre and radius stay in glyph units, since GlyphAt
    // does the scaling for each end point.
    a += step;
    const GlyphPoint next{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    RubberLine(GlyphAt(cursor, s, previous, shift), GlyphAt(cursor, s, next, shift), 0);
    previous = next;
  }
}

// The 37 points of a whole turn from P(0), each angle brought into [0, 2π) so that the last meets the first.
template <typename PointAt>
void DrawTurn(PointAt pointAt) {
  API_Coord3D previous = pointAt(0.0);
  for (int i = 1; i <= kChords; ++i) {
    // The angle is worked out anew from the index, so rounding errors do not add up over the turn.
    double a = i * kTenDegrees;
    NormalizeAngle(a);
    const API_Coord3D next = pointAt(a);
    RubberLine(previous, next, 0);
    previous = next;
  }
}

// The vector product a x b: perpendicular to both, and zero when they are parallel. The circle in
// space uses it for the normal and for directions within the plane.
API_Coord3D Cross(const API_Coord3D& a, const API_Coord3D& b) {
  return API_Coord3D{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void DrawRubberLine(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                    const double& z2) {
  RubberLine(API_Coord3D{x1, y1, z1}, API_Coord3D{x2, y2, z2}, 0);
}

void DrawRubberCircle(double radius, double cx, double cy, double z) {
  double a = 0.0;
  API_Coord3D previous{cx + radius * std::cos(a), cy + radius * std::sin(a), z};
  for (int i = 0; i < kChords; ++i) {
    // The step is added up 36 times, so the last point meets the first except for rounding.
    a += kTenDegrees;
    const API_Coord3D next{cx + radius * std::cos(a), cy + radius * std::sin(a), z};
    RubberLine(previous, next, 0);
    previous = next;
  }
}

// Gives the angle travelled from start to end in the chosen direction, as a value that is not
// negative, and hands back both normalized angles. From 350 to 10 degrees it is 360 - 340 = 20
// counter-clockwise and 340 clockwise. Equal angles give 0 counter-clockwise but a full turn
// clockwise.
double ArcSweepAngle(const API_Coord3D& start, const API_Coord& end, const API_Coord& centre, bool ccw,
                     double& startAngle, double& endAngle) {
  double a1 = VectorAngle(start.x - centre.x, start.y - centre.y);
  double a2 = VectorAngle(end.x - centre.x, end.y - centre.y);
  NormalizeAngle(a1);
  NormalizeAngle(a2);
  double sweep;
  if (ccw)
    sweep = a1 <= a2 ? a2 - a1 : kTwoPi - (a1 - a2);
  else
    sweep = a1 <= a2 ? kTwoPi - (a2 - a1) : a1 - a2;
  if (sweep < 0.0)
    sweep += kTwoPi;
  startAngle = a1;
  endAngle = a2;
  return sweep;
}

void DrawRubberArc(const API_Coord3D& start, const API_Coord& end, double radius, double cx, double cy, double z,
                   bool ccw) {
  double a1 = 0.0, a2 = 0.0;
  const double sweep = ArcSweepAngle(start, end, API_Coord{cx, cy}, ccw, a1, a2);
  const double step = sweep / kChords;
  // The first chord begins at the given start point with its own height, while the other points
  // lie on the circle at z. If start is off the circle, that chord bridges the gap.
  API_Coord3D previous = start;
  double a = a1;
  for (int i = 0; i < kChords; ++i) {
    // The sweep carries no sign, so the direction is applied here. A quarter circle advances by 90
    // / 36 = 2.5 degrees per chord and ends on the circle in the direction of end.
    a = ccw ? a + step : a - step;
    const API_Coord3D next{cx + radius * std::cos(a), cy + radius * std::sin(a), z};
    RubberLine(previous, next, 0);
    previous = next;
  }
}

bool CircleCentre2D(const API_Coord3D& p1, const API_Coord3D& p2, const API_Coord3D& p3, API_Coord3D& centre,
                    double& radius) {
  // This is twice the signed area of the triangle in plan, so it is zero for collinear or
  // coincident points; centre and radius are then left unchanged. For (0,0), (2,0) and (0,2) it is
  // 4, and the formulas below give the centre (1,1) and a radius of about 1.414.
  const double d = p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y);
  if (d == 0.0)
    return false;
  const double s1 = p1.x * p1.x + p1.y * p1.y;
  const double s2 = p2.x * p2.x + p2.y * p2.y;
  const double s3 = p3.x * p3.x + p3.y * p3.y;
  centre.x = (s1 * (p2.y - p3.y) + s2 * (p3.y - p1.y) + s3 * (p1.y - p2.y)) / d * 0.5;
  centre.y = -(s1 * (p2.x - p3.x) + s2 * (p3.x - p1.x) + s3 * (p1.x - p2.x)) / d * 0.5;
  // Heights play no part in the construction; the centre simply takes that of the third point.
  centre.z = p3.z;
  radius = std::hypot(p1.x - centre.x, p1.y - centre.y);
  return true;
}

void DrawCircleThrough3Points(const API_Coord3D& p1, const API_Coord3D& p2, const API_Coord3D& p3) {
  // The plan construction holds only for a level circle, so heights that differ by more than 1e-7
  // go to the construction in space.
  if (std::fabs(p1.z - p2.z) > 1e-7 || std::fabs(p2.z - p3.z) > 1e-7) {
    DrawCircleThrough3PointsSpace(p1, p2, p3);
    return;
  }
  API_Coord3D centre{};
  double radius = 0.0;
  if (!CircleCentre2D(p3, p1, p2, centre, radius))
    return;  // collinear in plan
  const double z = p2.z;
  DrawTurn([&](double a) { return API_Coord3D{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), z}; });
}

void DrawCircleThrough3PointsSpace(const API_Coord3D& p1, const API_Coord3D& p2, const API_Coord3D& p3) {
  const API_Coord3D u{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  const API_Coord3D v{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
  const API_Coord3D n = Cross(u, v);
  // The length of n is twice the area of the triangle. This test also guarantees that the normal
  // built below has a length other than zero to be divided by.
  if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) <= 1e-7)
    return;  // collinear or coincident
  const API_Coord3D m12{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0, (p1.z + p2.z) / 2.0};
  const API_Coord3D m13{(p1.x + p3.x) / 2.0, (p1.y + p3.y) / 2.0, (p1.z + p3.z) / 2.0};
  // Both directions lie in the plane of the points, d1 perpendicular to u and d2 perpendicular to
  // v. Drawn from the midpoints they are the perpendicular bisectors, which meet at the centre.
  const API_Coord3D d1 = Cross(u, n);
  const API_Coord3D d2 = Cross(v, n);
  const double denominator = d1.y * d2.x - d2.y * d1.x;
  // Points in a vertical plane: the plan components of the bisectors are parallel and the construction
  // has no centre, so nothing is drawn, as for collinear points.
  if (denominator == 0.0)
    return;
  // The intersection is solved in x and y alone. Both bisectors lie in one plane, so the same t
  // also gives the right height for the centre.
  const double t = (d2.y * (m12.x - m13.x) + d2.x * (m13.y - m12.y)) / denominator;
  const API_Coord3D c{m12.x + t * d1.x, m12.y + t * d1.y, m12.z + t * d1.z};
  // Since the first vector is -u, this is the normal n reversed; it is then brought to unit
  // length.
  API_Coord3D e = Cross(API_Coord3D{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z}, v);
  const double length = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
  e = API_Coord3D{e.x / length, e.y / length, e.z / length};
  const API_Coord3D r{p1.x - c.x, p1.y - c.y, p1.z - c.z};
  // As e has length 1 and is perpendicular to r, w is as long as r and at right angles to it
  // within the plane. That makes r * cos + w * sin a true circle, starting at p1 for angle 0.
  const API_Coord3D w = Cross(r, e);
  DrawTurn([&](double a) {
    const double ca = std::cos(a), sa = std::sin(a);
    return API_Coord3D{c.x + r.x * ca + w.x * sa, c.y + r.y * ca + w.y * sa, c.z + r.z * ca + w.z * sa};
  });
}

// Returns the model length of one glyph unit, so that glyphs follow the zoom. In 3D a window scale
// of 60 gives 30 / 60 = 0.5; in other windows a box 20 wide gives 0.025 * 20 = 0.5. A failed
// request or a 3D scale of zero gives 0, which collapses every glyph onto the cursor position.
double GlyphScale() {
  if (ZR_Is3DWindowFront()) {
    API_3DWindowInfo window;
    std::memset(&window, 0, sizeof window);
    if (HostEnvironmentRequest(HostOps::FourCC("GW3D"), &window, nullptr) != NoError || window.scale == 0.0)
      return 0.0;
    return 30.0 / window.scale;
  }
  API_Box box{};
  if (HostDatabaseRequest(HostOps::FourCC("GZOM"), &box, nullptr) != NoError)
    return 0.0;
  return 0.025 * (box.xMax - box.xMin);
}

int32_t DrawCrossCursor(const API_Coord3D* cursor) {
  // A null cursor draws nothing, and the return value is 0 in either case.
  if (cursor == nullptr)
    return 0;
  static constexpr GlyphStroke strokes[] = {{{-0.5, 0}, {0.5, 0}}, {{0, -0.5}, {0, 0.5}}};
  DrawStrokes(*cursor, GlyphScale(), strokes, {0, 0}, 0);
  return 0;
}

void DrawPlusGlyph(const API_Coord3D& cursor) {
  // The sign is centred on (0.8, 1), up and to the right of the cursor, so it does not cover the
  // point itself.
  static constexpr GlyphStroke strokes[] = {{{0.55, 1}, {1.05, 1}}, {{0.8, 0.75}, {0.8, 1.25}}};
  DrawStrokes(cursor, GlyphScale(), strokes, {0, 0}, 2);
}

void DrawMinusGlyph(const API_Coord3D& cursor) {
  // The same stroke as the horizontal one of the plus glyph, so the two signs appear in the same
  // place.
  static constexpr GlyphStroke strokes[] = {{{0.55, 1}, {1.05, 1}}};
  DrawStrokes(cursor, GlyphScale(), strokes, {0, 0}, 2);
}

void DrawCurveGlyph(const API_Coord3D& cursor) {
  const double s = GlyphScale();
  API_RubberArcInfo arc;
  std::memset(&arc, 0, sizeof arc);
  // The one glyph sent as a host arc. Its ends fall on (0.6, 0.5) and (1.6, 0.5) and its top on
  // 0.3875 + 0.5125 = 0.9, so it spans the same three points as the caret glyph.
  arc.origC = API_Coord3D{cursor.x + 1.1 * s, cursor.y + 0.3875 * s, 0.0};
  arc.drawFlags = 2;
  arc.r = 0.5125 * s;
  arc.eleAngle = 0.0;
  arc.ratio = 1.0;
  arc.begAng = 0.22131473046988898;
  arc.endAng = 2.9202779231199045;
  HostInterfaceRequest(HostOps::FourCC("DRAR"), &arc, nullptr);
}

void DrawCaretGlyph(const API_Coord3D& cursor) {
  static constexpr GlyphStroke strokes[] = {{{0.6, 0.5}, {1.1, 0.9}}, {{1.1, 0.9}, {1.6, 0.5}}};
  DrawStrokes(cursor, GlyphScale(), strokes, {0, 0}, 2);
}

void DrawDoublePlusGlyph(const API_Coord3D& cursor) {
  // The second plus is centred on (1.35, 0.82), to the right of and slightly below the first at
  // (0.85, 1).
  static constexpr GlyphStroke strokes[] = {
      {{0.6, 1}, {1.1, 1}}, {{0.85, 0.75}, {0.85, 1.25}}, {{1.6, 0.82}, {1.1, 0.82}}, {{1.35, 0.57}, {1.35, 1.07}}};
  DrawStrokes(cursor, GlyphScale(), strokes, {0, 0}, 2);
}

void DrawArrowUpGlyph(const API_Coord3D& cursor) {
  static constexpr GlyphPoint points[] = {{-0.6, 0}, {-0.2, 0}, {-0.2, 0.6}, {0, 0.6},
                                          {-0.4, 1}, {-0.8, 0.6}, {-0.6, 0.6}, {-0.6, 0}};
  // The shift moves the figure to the left of the cursor: its tip at (-0.4, 1) lands on (-0.9, 1).
  DrawClosedPolyline(cursor, GlyphScale(), points, {-0.5, 0});
}

void DrawArrowDownGlyph(const API_Coord3D& cursor) {
  static constexpr GlyphPoint points[] = {{-0.4, 0}, {0, 0.4},   {-0.2, 0.4}, {-0.2, 1},
                                          {-0.6, 1}, {-0.6, 0.4}, {-0.8, 0.4}, {-0.4, 0}};
  DrawClosedPolyline(cursor, GlyphScale(), points, {-0.5, 0});
}

void DrawLowerPointGlyph(const API_Coord3D& cursor) {
  const double s = GlyphScale();
  static constexpr GlyphPoint points[] = {{0.24, 0.8}, {0.24, 0.71}, {0.48, 0.71}, {0.48, 0},
                                          {0.61, 0},   {0.61, 0.99}, {0.51, 0.99}};
  // These seven points leave the outline open between (0.51, 0.99) and (0.24, 0.8). The arc below
  // runs between just these two points and closes it, so table and arc must be changed together.
  DrawClosedPolyline(cursor, s, points, {-1, 0.5});
  DrawGlyphArc(cursor, s, {0.267141, 1.04857}, 0.24948, 4.622359172886876, 0.47652476730447396, 3, {-1, 0.5});
}

void DrawUpperPointGlyph(const API_Coord3D& cursor) {
  const double s = GlyphScale();
  static constexpr GlyphStroke strokes[] = {{{-0.68, 0.85}, {-0.41, 1.03}}, {{-0.86, 0.5}, {-0.19, 0.5}},
                                            {{-0.19, 0.5}, {-0.19, 0.62}},  {{-0.71, 1.19}, {-0.82, 1.19}},
                                            {{-0.35, 0.93}, {-0.62, 0.76}}, {{-0.19, 0.62}, {-0.73, 0.62}}};
  // The strokes are already given in their final place and take no shift, whereas the arc centres
  // below need (-1, 0.5) to match them.
  DrawStrokes(cursor, s, strokes, {0, 0}, 0);
  // Each arc joins two stroke ends. This one has its centre at (-0.51, 1.19) after the shift and
  // runs from (-0.41, 1.03) to (-0.71, 1.19), in four chords of about 59 degrees.
  DrawGlyphArc(cursor, s, {0.486572, 0.690894}, 0.196504, 5.279703070117568, 1.0362687226629528, 4, {-1, 0.5});
  DrawGlyphArc(cursor, s, {0.486572, 0.690894}, 0.309107, 5.279703070117568, 0.8290149781303622, 5, {-1, 0.5});
  DrawGlyphArc(cursor, s, {0.525138, 0.02386}, 0.386762, 2.138110416527775, 0.355070574241654, 3, {-1, 0.5});
  DrawGlyphArc(cursor, s, {0.525138, 0.02386}, 0.274159, 2.138110416527775, 0.21370560689444096, 3, {-1, 0.5});
}

void DrawOriginGlyph(const API_Coord3D& cursor) {
  static constexpr GlyphStroke strokes[] = {
      {{0.53, 0.12}, {0, 0.12}}, {{0, 0.12}, {0, 0.63}},       {{0, 0.63}, {0.3, 0.63}},   {{0.3, 0.63}, {0.3, 1}},
      {{0.3, 1}, {0.66, 1}},     {{0.66, 1}, {0.66, 0.25}},    {{0.53, 0}, {0.53, 0.25}},  {{0.53, 0.25}, {0.78, 0.25}},
      {{0.78, 0.25}, {0.78, 0}}, {{0.78, 0}, {0.53, 0}},       {{0.78, 0.25}, {1, 0.47}},  {{1, 0.47}, {0.8, 0.47}},
      {{1, 0.47}, {1, 0.27}}};
  // The figure branches, so it is listed as separate strokes and not as one outline. Its x range
  // of 0..1 is moved to -1.5..-0.5, left of the cursor.
  DrawStrokes(cursor, GlyphScale(), strokes, {-1.5, 0}, 0);
}

void DrawPathGlyph(const API_Coord3D& cursor) {
  static constexpr GlyphStroke strokes[] = {
      {{0, 0.23}, {0, 0.43}},     {{0, 0.43}, {0.2, 0.43}},  {{0.2, 0.43}, {0.2, 0.23}}, {{0.2, 0.23}, {0, 0.23}},
      {{0.2, 0.33}, {0.5, 0.33}}, {{0.5, 0.33}, {0.5, 0}},   {{0.5, 0}, {0.78, 0}},      {{0.78, 0}, {0.78, 0.5}},
      {{0.78, 0.5}, {1, 0.72}},   {{1, 0.72}, {1, 0.52}},    {{1, 0.72}, {0.81, 0.72}}};
  DrawStrokes(cursor, GlyphScale(), strokes, {-1.5, 0}, 0);
}
