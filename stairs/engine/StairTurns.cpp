// Flights, landings and winders of turning stairs.
#include "stairs/engine/StairTurns.h"

#include <cmath>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIErrors.h"
#include "stairs/model/StairElement.h"
#include "stairs/model/StairSettings.h"

namespace {

// Plan distance below which two tread line ends count as one point. It also serves as the slack
// when a slope is compared with a corner's slope and when an arc position is compared with the end
// of the arc.
constexpr double kNear = 1e-5;

// Writes a straight outline (closed here) into the element at the position; false past the list.
GSErrCode Write(int32_t position, const std::vector<API_Coord>& corners, int32_t startEdge, int32_t endEdge,
                int32_t kind, double rise, int32_t treads) {
  // A position outside the list gives APIERR_BADPARS, so the list must have been sized before
  // anything is written; nothing here grows it.
  if (position < 0 || position >= StairElementList.GetCount())
    return APIERR_BADPARS;
  StairElement& e = StairElementList[position];
  // The outline repeats its first corner at the end: four corners give n = 5 nodes and four edges.
  // Edges count from 1, so edge 1 joins the first two corners.
  const int32_t n = static_cast<int32_t>(corners.size()) + 1;
  if (GSErrCode err = e.InitOutline(n, 0); err != NoError)
    return err;
  for (int32_t i = 0; i < n; ++i)
    e.nodes[i] = corners[static_cast<std::size_t>(i) % corners.size()];
  // An arc index of -1 marks the edge as straight.
  for (int32_t k = 0; k < n - 1; ++k)
    e.arcIndex[k] = -1;
  e.startEdge = startEdge;
  e.endEdge = endEdge;
  e.kind = kind;
  e.regularSteps = true;
  e.levelDifference = rise;
  e.treadCount = treads;
  return NoError;
}

GSErrCode WriteFlight(int32_t position, const std::vector<API_Coord>& corners, int32_t startEdge, int32_t endEdge,
                      double run, int32_t treads) {
  return StairWriteStraightFlight(position, corners, startEdge, endEdge, run, treads);
}

// The exit is the third edge from the end, because the last two edges are the outer walls of the
// corner. Six corners give n = 7 and end edge 4; four corners, with both inner steps dropped, give
// end edge 2.
GSErrCode WriteLanding(int32_t position, const std::vector<API_Coord>& corners) {
  const int32_t n = static_cast<int32_t>(corners.size()) + 1;
  return StairWriteLanding(position, corners, n - 3);
}

// Takes its rise from the treads alone, even when the straight flights share the height by length.
GSErrCode WriteHalf(int32_t position, const std::vector<API_Coord>& corners, int32_t endEdge, int32_t treads) {
  return Write(position, corners, 1, endEdge, Flight, treads * StairTypeSettings.riser_height, treads);
}

// Where one end of a tread line lies: on the incoming flight's wall, at the corner, or on the outgoing
// flight's wall.
enum class Wall { Incoming, Corner, Outgoing };
// The wall is kept with the point because two ends on different walls mean the element between
// them wraps a corner, which the coordinates alone don't tell.
struct LineEnd {
  API_Coord point;
  Wall wall;
};
// Left and right are as seen when walking up the element order, not inner and outer.
struct TreadLine {
  LineEnd left;
  LineEnd right;
};

// One turn of radiating winders, told in the terms every turn shares.
struct WinderTurn {
  // Measured along the walking line: a is the straight run before the arc, q the quarter arc of
  // radius r, b the straight run after it, and t the depth of one tread, (a + q + b) / treads.
  double a = 0, b = 0, r = 0, q = 0, t = 0;
  int32_t treads = 0;
  // The first and last straight pieces (when t fits into a and b) and the edges where the winders begin
  // and end.
  std::vector<API_Coord> firstPiece, lastPiece;
  // Both lines lie across the straight runs, at or before the start of the arc and at or after its
  // end, so the lines between them all belong to the arc.
  TreadLine begin, end;
  API_Coord rightCorner, leftCorner;  // inserted after the previous right end / after the next left end
  // Gives the tread line at arc length s, counted from the start of the arc and not from the start
  // of the turn.
  TreadLine (*lineAt)(const struct WinderTurn& turn, double s) = nullptr;
  StairTurnDims d;
  // Centre of the walking line's arc, from which the tread lines radiate.
  API_Coord k{};
  bool z = false;
};

bool Near(const API_Coord& p, const API_Coord& q) { return std::hypot(p.x - q.x, p.y - q.y) < kNear; }

// Writes consecutive elements from the position: the whole treads before the arc as one flight,
// one element between each pair of neighbouring tread lines, then the whole treads after the arc.
// With r = 1, a = 0.6, b = 0.33 and 10 treads, t is 0.25: the first piece takes 2 treads, seven
// winders follow, and the last piece takes 1, nine elements in all.
GSErrCode WriteWinders(int32_t position, const WinderTurn& turn) {
  const StairTypeSettingsData& s = StairTypeSettings;
  int32_t next = position;
  const double t = turn.t;
  int32_t k1 = 0;
  if (t <= turn.a) {
    k1 = static_cast<int32_t>(std::trunc(turn.a / t));
    if (GSErrCode err = Write(next++, turn.firstPiece, 1, 3, Flight, k1 * s.riser_height, k1); err != NoError)
      return err;
  }
  std::vector<TreadLine> lines = {turn.begin};
  const double k = std::trunc(turn.a / t);
  // Skips the treads already used up before the arc. With a = 0.6 and t = 0.25, k is 2 and the
  // first line falls at 3 * 0.25 - 0.6 = 0.15. A line that practically meets the end of the arc is
  // left out, since the end line may lie there and would enclose an empty element.
  for (double at = (k + 1) * t - turn.a; at <= turn.q && std::fabs(at - turn.q) > kNear; at += t)
    lines.push_back(turn.lineAt(turn, at));
  lines.push_back(turn.end);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const TreadLine& previous = lines[i - 1];
    const TreadLine& following = lines[i];
    std::vector<API_Coord> corners = {previous.left.point, previous.right.point};
    // When the lines meet in one inner point, as with A = D = 1 and r = 0.5, the winder is a
    // triangle and the shared point must go in once only.
    const bool rightKept = !Near(following.right.point, previous.right.point);
    // The corner is inserted only when the element passes from one wall to the other. A line
    // ending exactly on the corner has Wall::Corner, so both its neighbours already hold that
    // point.
    const bool rightCorner =
        rightKept && previous.right.wall == Wall::Incoming && following.right.wall == Wall::Outgoing;
    if (rightCorner)
      corners.push_back(turn.rightCorner);
    if (rightKept)
      corners.push_back(following.right.point);
    corners.push_back(following.left.point);
    // The left corner comes after the following line, so it closes the outline without shifting
    // the end edge.
    const bool leftCorner = previous.left.wall == Wall::Incoming && following.left.wall == Wall::Outgoing;
    if (leftCorner)
      corners.push_back(turn.leftCorner);
    // The end edge is the following tread line: edge 3 in a plain four-cornered winder, 4 when the
    // right corner comes before it, 2 when the right end is shared.
    const int32_t endEdge = !rightKept ? 2 : rightCorner ? 4 : 3;
    if (GSErrCode err = Write(next++, corners, 1, endEdge, rightCorner || leftCorner ? Special : Flight,
                              s.riser_height, 1);
        err != NoError)
      return err;
  }
  if (t <= turn.b) {
    const int32_t k2 = static_cast<int32_t>(std::trunc(turn.b / t));
    if (GSErrCode err = Write(next, turn.lastPiece, 1, 3, Flight, k2 * s.riser_height, k2); err != NoError)
      return err;
  }
  return NoError;
}

// The tread lines of the first turn: from K in the direction (-1, tan u).
TreadLine FirstTurnLine(const WinderTurn& turn, double s) {
  const StairTurnDims& d = turn.d;
  const double y = d.B1 + d.B2;
  const API_Coord k = turn.k;
  const double r = turn.r;
  // The slope grows from 0 as s advances, so an end lies on the incoming wall below its corner's
  // slope and on the outgoing wall above it. With A = D = 1, r = 1 and y = 5, K is (1.5, 3.5) and
  // both corner slopes are 1; a slope of 0.577 gives the left end (0, 4.366) and the right end (1,
  // 3.789).
  const double g = std::tan(s / r);
  const double gO = (y - k.y) / k.x;
  const double gI = (r - d.D / 2) / (r - d.A / 2);
  TreadLine line;
  if (std::fabs(g - gO) < kNear)
    line.left = {{0, y}, Wall::Corner};
  else if (g < gO)
    line.left = {{0, k.y + k.x * g}, Wall::Incoming};
  else
    line.left = {{k.x - (y - k.y) / g, y}, Wall::Outgoing};
  if (std::fabs(g - gI) < kNear)
    line.right = {{d.A, y - d.D}, Wall::Corner};
  else if (g < gI)
    line.right = {{d.A, k.y + (r - d.A / 2) * g}, Wall::Incoming};
  else
    line.right = {{k.x - (r - d.D / 2) / g, y - d.D}, Wall::Outgoing};
  return line;
}

// The tread lines of the second turn: from K in the direction (1, cot u) for U, (1, -cot u) for Z.
TreadLine SecondTurnLine(const WinderTurn& turn, double s) {
  const StairTurnDims& d = turn.d;
  const double y = d.B1 + d.B2, xr = d.C1 + d.C2 + d.C3;
  const API_Coord k = turn.k;
  const double r = turn.r;
  // This slope is a cotangent and falls as s advances, so the comparisons run the other way round
  // from the first turn: above the corner's slope is still the incoming wall.
  const double g = std::tan(ZR_HALF_PI - s / r);
  const double gO = (d.D / 2 + r) / (d.F / 2 + r);
  const double gI = (r - d.D / 2) / (r - d.F / 2);
  // Z mirrors the U turn about the middle of the incoming flight, so the outer wall moves from y
  // to y - D and the vertical offsets change sign.
  const double sign = turn.z ? -1.0 : 1.0;
  LineEnd outer, inner;
  if (std::fabs(g - gO) < kNear)
    outer = {turn.z ? API_Coord{xr, y - d.D} : API_Coord{xr, y}, Wall::Corner};
  else if (g > gO)
    outer = {{k.x + (d.D / 2 + r) / g, turn.z ? y - d.D : y}, Wall::Incoming};
  else
    outer = {{xr, k.y + sign * (d.F / 2 + r) * g}, Wall::Outgoing};
  if (std::fabs(g - gI) < kNear)
    inner = {turn.z ? API_Coord{xr - d.F, y} : API_Coord{xr - d.F, y - d.D}, Wall::Corner};
  else if (g > gI)
    inner = {{k.x + (r - d.D / 2) / g, turn.z ? y : y - d.D}, Wall::Incoming};
  else
    inner = {{xr - d.F, k.y + sign * (r - d.F / 2) * g}, Wall::Outgoing};
  // A U turns right and has its outer wall on the left; a Z turns left and has it on the right.
  return turn.z ? TreadLine{inner, outer} : TreadLine{outer, inner};
}

WinderTurn FirstTurn(const StairTurnDims& d, double r, int32_t treads) {
  const double y = d.B1 + d.B2;
  WinderTurn turn;
  turn.d = d;
  turn.r = r;
  turn.treads = treads;
  turn.a = d.B2 - d.D / 2 - r;
  turn.b = d.C1 - d.A / 2 - r;
  turn.q = r * ZR_HALF_PI;
  turn.t = (turn.a + turn.q + turn.b) / treads;
  // Lies r to the right of the incoming flight's middle and r below the outgoing one's, so the
  // walking line meets both middles without a kink.
  turn.k = {d.A / 2 + r, y - d.D / 2 - r};
  turn.lineAt = FirstTurnLine;
  turn.rightCorner = {d.A, y - d.D};
  turn.leftCorner = {0, y};
  const double t = turn.t;
  double y0 = d.B1;
  // The same test on t decides here, in WriteWinders and in StairWinderElementCount whether a
  // straight piece exists; the three must change together.
  if (t <= turn.a) {
    y0 = d.B1 + std::trunc(turn.a / t) * t;
    turn.firstPiece = {{0, d.B1}, {d.A, d.B1}, {d.A, y0}, {0, y0}};
  }
  turn.begin = {{{0, y0}, Wall::Incoming}, {{d.A, y0}, Wall::Incoming}};
  double x1 = d.C1;
  if (t <= turn.b) {
    // Whole treads are measured back from the far end, so the part of b smaller than a tread goes
    // to the last winder.
    x1 = d.C1 - std::trunc(turn.b / t) * t;
    turn.lastPiece = {{x1, y}, {x1, y - d.D}, {d.C1, y - d.D}, {d.C1, y}};
  }
  turn.end = {{{x1, y}, Wall::Outgoing}, {{x1, y - d.D}, Wall::Outgoing}};
  return turn;
}

WinderTurn SecondTurn(const StairTurnDims& d, double r, int32_t treads, bool z) {
  const double y = d.B1 + d.B2, x2 = d.C1 + d.C2, xr = x2 + d.C3;
  WinderTurn turn;
  turn.d = d;
  turn.z = z;
  turn.r = r;
  turn.treads = treads;
  turn.a = d.C3 - d.F / 2 - r;
  turn.b = d.E1 - d.D / 2 - r;
  turn.q = r * ZR_HALF_PI;
  turn.t = (turn.a + turn.q + turn.b) / treads;
  turn.k = {xr - d.F / 2 - r, z ? y - d.D / 2 + r : y - d.D / 2 - r};
  turn.lineAt = SecondTurnLine;
  const API_Coord outer = z ? API_Coord{xr, y - d.D} : API_Coord{xr, y};
  const API_Coord inner = z ? API_Coord{xr - d.F, y} : API_Coord{xr - d.F, y - d.D};
  turn.rightCorner = z ? outer : inner;
  turn.leftCorner = z ? inner : outer;
  const double t = turn.t;
  double x0 = x2;
  if (t <= turn.a) {
    x0 = x2 + std::trunc(turn.a / t) * t;
    turn.firstPiece = {{x2, y}, {x2, y - d.D}, {x0, y - d.D}, {x0, y}};
  }
  turn.begin = {{{x0, y}, Wall::Incoming}, {{x0, y - d.D}, Wall::Incoming}};
  // Stays 0 without a last piece, which puts the end line on the far end of the turn.
  const double k2t = t <= turn.b ? std::trunc(turn.b / t) * t : 0.0;
  if (!z) {
    const double yb = y - d.E1;
    if (t <= turn.b)
      turn.lastPiece = {{xr, yb + k2t}, {xr - d.F, yb + k2t}, {xr - d.F, yb}, {xr, yb}};
    turn.end = {{{xr, yb + k2t}, Wall::Outgoing}, {{xr - d.F, yb + k2t}, Wall::Outgoing}};
  } else {
    const double yz = y - d.D + d.E1;
    if (t <= turn.b)
      turn.lastPiece = {{xr - d.F, yz - k2t}, {xr, yz - k2t}, {xr, yz}, {xr - d.F, yz}};
    turn.end = {{{xr - d.F, yz - k2t}, Wall::Outgoing}, {{xr, yz - k2t}, Wall::Outgoing}};
  }
  return turn;
}

}  // namespace

// With level_by_length set, the element becomes a ramp that takes its share of the stair height: a
// run of 3 out of 12 at height 2.4 rises 0.6. The total run length must then be non-zero.
GSErrCode StairWriteStraightFlight(int32_t position, const std::vector<API_Coord>& corners, int32_t startEdge,
                                   int32_t endEdge, double run, int32_t treads) {
  const StairTypeSettingsData& s = StairTypeSettings;
  if (s.level_by_length == 0)
    return Write(position, corners, startEdge, endEdge, Flight, treads * s.riser_height, treads);
  return Write(position, corners, startEdge, endEdge, Ramp, run / s.total_run_length * s.stair_height, treads);
}

// A landing counts as one tread and rises one riser.
GSErrCode StairWriteLanding(int32_t position, const std::vector<API_Coord>& corners, int32_t endEdge) {
  return Write(position, corners, 1, endEdge, Landing, StairTypeSettings.riser_height, 1);
}

// Each straight piece puts trunc(a / t) or trunc(b / t) treads into one element: 10 treads with 2
// before the arc and 1 after it give 10 - 1 - 0 = 9. The callers size the list from this, so it
// must not fall below what WriteWinders writes.
int32_t StairWinderElementCount(double a, double b, double r, int32_t treads) {
  const double t = (a + r * ZR_HALF_PI + b) / treads;
  int32_t count = treads;
  if (t <= a)
    count += 1 - static_cast<int32_t>(std::trunc(a / t));
  if (t <= b)
    count += 1 - static_cast<int32_t>(std::trunc(b / t));
  return count;
}

// The first flight runs up from the origin and the second to the right at the top. A negative i3
// leaves out the third, which the L types need.
GSErrCode StairBuildTurnFlights(int32_t i1, int32_t i2, int32_t i3, const StairTurnDims& d, int32_t f1, int32_t f2,
                                int32_t f3, bool z) {
  const double y = d.B1 + d.B2, x2 = d.C1 + d.C2;
  if (GSErrCode err = WriteFlight(i1, {{0, 0}, {d.A, 0}, {d.A, d.B1}, {0, d.B1}}, 1, 3, d.B1, f1); err != NoError)
    return err;
  if (GSErrCode err = WriteFlight(i2, {{d.C1, y - d.D}, {x2, y - d.D}, {x2, y}, {d.C1, y}}, 4, 2, d.C2, f2);
      err != NoError)
    return err;
  if (i3 < 0)
    return NoError;
  const double x3 = x2 + d.C3 - d.F;
  // A U's third flight hangs below its turn and is walked downwards, from edge 3 to edge 1; a Z's
  // stands above it and is walked from edge 1 to edge 3.
  const double y0 = z ? y - d.D + d.E1 : y - d.E1 - d.E2;
  const std::vector<API_Coord> corners = {{x3, y0}, {x3 + d.F, y0}, {x3 + d.F, y0 + d.E2}, {x3, y0 + d.E2}};
  return WriteFlight(i3, corners, z ? 1 : 3, z ? 3 : 1, d.E2, f3);
}

// A negative position skips that landing. The second one is laid out for a third flight that runs
// down, as in a U.
GSErrCode StairBuildCornerLandings(int32_t j1, int32_t j2, const StairTurnDims& d) {
  const double y = d.B1 + d.B2, x2 = d.C1 + d.C2;
  if (j1 >= 0) {
    std::vector<API_Coord> corners = {{0, d.B1}, {d.A, d.B1}};
    // The inner corner is added only where the landing reaches beyond the flight's width; at B2 =
    // D it would coincide with (A, B1) and leave an edge of no length.
    if (d.B2 > d.D)
      corners.push_back({d.A, y - d.D});
    if (d.C1 > d.A)
      corners.push_back({d.C1, corners.back().y});
    corners.push_back({corners.back().x, corners.back().y + d.D});
    corners.push_back({corners.back().x - d.C1, corners.back().y});
    if (GSErrCode err = WriteLanding(j1, corners); err != NoError)
      return err;
  }
  if (j2 >= 0) {
    std::vector<API_Coord> corners = {{x2, y}, {x2, y - d.D}};
    if (d.C3 > d.F)
      corners.push_back({x2 + d.C3 - d.F, y - d.D});
    if (d.E1 > d.D)
      corners.push_back({corners.back().x, y - d.E1});
    corners.push_back({corners.back().x + d.F, corners.back().y});
    corners.push_back({corners.back().x, corners.back().y + d.E1});
    if (GSErrCode err = WriteLanding(j2, corners); err != NoError)
      return err;
  }
  return NoError;
}

// A negative position skips that turn. Mode 0 fills two elements, at the position and the next;
// other modes fill as many as WriteWinders needs. With no treads such a turn writes nothing.
GSErrCode StairBuildWinders(int32_t w1, int32_t w2, const StairTurnDims& d, int32_t m1, int32_t m2, int32_t m3,
                            int32_t m4, int32_t mode1, double r1, int32_t mode2, double r2, bool z) {
  const double y = d.B1 + d.B2, x2 = d.C1 + d.C2, xr = x2 + d.C3;
  if (w1 >= 0) {
    if (mode1 == 0) {
      std::vector<API_Coord> first = {{0, d.B1}, {d.A, d.B1}};
      if (d.B2 - d.D > 0)
        first.push_back({d.A, y - d.D});
      // The halves share the diagonal from the inner to the outer corner, which is the end edge
      // here and edge 1 of the second half. If the inner step is dropped, three corners remain and
      // the end edge moves from 3 to 2.
      first.push_back({0, y});
      if (GSErrCode err = WriteHalf(w1, first, static_cast<int32_t>(first.size()) - 1, m1); err != NoError)
        return err;
      std::vector<API_Coord> second = {{0, y}, {d.A, y - d.D}};
      if (d.C1 - d.A > 0)
        second.push_back({d.C1, y - d.D});
      second.push_back({d.C1, y});
      if (GSErrCode err = WriteHalf(w1 + 1, second, static_cast<int32_t>(second.size()) - 1, m2); err != NoError)
        return err;
    } else if (m1 + m2 > 0) {
      if (GSErrCode err = WriteWinders(w1, FirstTurn(d, r1, m1 + m2)); err != NoError)
        return err;
    }
  }
  if (w2 >= 0) {
    if (mode2 == 0) {
      std::vector<API_Coord> first, second;
      if (!z) {
        first = {{x2, y}, {x2, y - d.D}};
        if (d.C3 - d.F > 0)
          first.push_back({xr - d.F, y - d.D});
        first.push_back({xr, y});
        second = {{xr, y}, {xr - d.F, y - d.D}};
        if (d.E1 - d.D > 0)
          second.push_back({xr - d.F, y - d.E1});
        second.push_back({xr, y - d.E1});
      } else {
        first = {{x2, y}, {x2, y - d.D}, {xr, y - d.D}};
        if (d.C3 - d.F > 0)
          first.push_back({xr - d.F, y});
        second = {{xr - d.F, y}, {xr, y - d.D}, {xr, y - d.D + d.E1}};
        if (d.E1 - d.D > 0)
          second.push_back({xr - d.F, y - d.D + d.E1});
      }
      // In a Z the optional corner comes last, after the end edge has begun, so the end edge is 3
      // with or without it: the closing node supplies the same point.
      const int32_t end1 = z ? 3 : static_cast<int32_t>(first.size()) - 1;
      const int32_t end2 = z ? 3 : static_cast<int32_t>(second.size()) - 1;
      if (GSErrCode err = WriteHalf(w2, first, end1, m3); err != NoError)
        return err;
      if (GSErrCode err = WriteHalf(w2 + 1, second, end2, m4); err != NoError)
        return err;
    } else if (m3 + m4 > 0) {
      if (GSErrCode err = WriteWinders(w2, SecondTurn(d, r2, m3 + m4, z)); err != NoError)
        return err;
    }
  }
  return NoError;
}
