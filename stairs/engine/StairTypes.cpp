// The generators of the stair types without turns: straight flights (1), a landing between two flights
// (2), slanted starts and ends (3), circular flights (12, 13) and the elliptical flight (14).
#include <cmath>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIErrors.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/geometry/StairGeometry.h"
#include "stairs/model/StairSettings.h"

namespace {

const StairTypeSettingsData& S() { return StairTypeSettings; }
// The meaning of an index depends on the stair type: L(5) is the run of the first flight in type
// 2, but the inner semi-axis along x in type 14.
double L(int i) { return S().lunghezze[i]; }
int32_t I(int i) { return S().interi[i]; }
double Ang(int i) { return S().angoli[i] * kStairDegreesToRadians; }

// An element's outline from its corners (closed here) and, per edge, the index of its arc or -1.
GSErrCode SetOutline(StairElement& e, const std::vector<API_Coord>& corners, const std::vector<ZR_Arc>& arcs = {},
                     const std::vector<int32_t>& arcIndex = {}) {
  const int32_t n = static_cast<int32_t>(corners.size()) + 1;
  if (GSErrCode err = e.InitOutline(n, static_cast<int32_t>(arcs.size())); err != NoError)
    return err;
  // The modulo closes the outline: four corners give five nodes, the last repeating the first. The
  // corners must therefore not be empty.
  for (int32_t i = 0; i < n; ++i)
    e.nodes[i] = corners[static_cast<std::size_t>(i) % corners.size()];
  for (int32_t i = 0; i < static_cast<int32_t>(arcs.size()); ++i)
    e.arcs[i] = arcs[static_cast<std::size_t>(i)];
  // Edges beyond the end of arcIndex are straight, which is why rectangles pass no arcs at all.
  for (int32_t k = 0; k < n - 1; ++k)
    e.arcIndex[k] = k < static_cast<int32_t>(arcIndex.size()) ? arcIndex[static_cast<std::size_t>(k)] : -1;
  return NoError;
}

// Edges are numbered from 1: edge k runs from node k - 1 to node k.
void SetFlight(StairElement& e, int32_t startEdge, int32_t endEdge, int32_t kind, double rise, int32_t treads) {
  e.startEdge = startEdge;
  e.endEdge = endEdge;
  e.kind = kind;
  e.regularSteps = true;
  e.levelDifference = rise;
  e.treadCount = treads;
}

// Rule R: a stepped flight rises by its treads, a ramp in proportion to its run.
void SetRuleR(StairElement& e, double run, int32_t treads) {
  // For a ramp the tread count is stored but does not affect the rise: a run of 3 out of a total
  // of 12 in a stair 2.8 high rises 0.7.
  if (S().level_by_length == 0)
    SetFlight(e, 1, 3, Flight, treads * S().riser_height, treads);
  else
    SetFlight(e, 1, 3, Ramp, run / S().total_run_length * S().stair_height, treads);
}

void SetLanding(StairElement& e) { SetFlight(e, 1, 3, Landing, S().riser_height, 1); }

// The corner order makes edge 1 the side at y0 and edge 3 the side at y1, the start and end edges
// that the callers pass on.
std::vector<API_Coord> Rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

bool Resize(int32_t count) {
  StairElementList.Clear();
  return StairElementList.SetSize(count);
}

// A piece of the ring about K between the directions `from` and `to` (clockwise when to < from): the
// outer and inner point at `from`, the inner and outer point at `to`; the inner arc forward, the outer
// arc back.
GSErrCode SetRingPiece(StairElement& e, const API_Coord& k, double inner, double outer, double from, double to) {
  // The outline goes inward along the radius at `from` (edge 1) and outward along the radius at
  // `to` (edge 3). The outer arc takes its angles swapped because edge 4 returns from `to` to
  // `from`.
  const auto at = [&k](double r, double w) { return API_Coord{k.x + r * std::cos(w), k.y + r * std::sin(w)}; };
  ZR_Arc innerArc{}, outerArc{};
  StairArcFromCentre(innerArc, k.x, k.y, inner, from, to);
  StairArcFromCentre(outerArc, k.x, k.y, outer, to, from);
  return SetOutline(e, {at(outer, from), at(inner, from), at(inner, to), at(outer, to)}, {innerArc, outerArc},
                    {-1, 0, -1, 1});
}

}  // namespace

GSErrCode StairGenerateType1() {
  if (!Resize(1))
    return APIERR_MEMFULL;
  StairElement& e = StairElementList[0];
  if (GSErrCode err = SetOutline(e, Rectangle(0, 0, L(3), L(4))); err != NoError)
    return err;
  // The single element takes the whole stair height in both modes, so its rise does not depend on
  // treads times riser.
  SetFlight(e, 1, 3, S().level_by_length != 0 ? Ramp : Flight, S().stair_height, I(3));
  return NoError;
}

GSErrCode StairGenerateType2() {
  if (!Resize(3))
    return APIERR_MEMFULL;
  const double y1 = L(5), y2 = L(5) + L(6), y3 = y2 + L(7);
  if (GSErrCode err = SetOutline(StairElementList[0], Rectangle(0, 0, L(3), y1)); err != NoError)
    return err;
  SetRuleR(StairElementList[0], L(5), I(4));
  if (GSErrCode err = SetOutline(StairElementList[1], Rectangle(0, y1, L(3), y2)); err != NoError)
    return err;
  SetLanding(StairElementList[1]);
  if (GSErrCode err = SetOutline(StairElementList[2], Rectangle(0, y2, L(3), y3)); err != NoError)
    return err;
  SetRuleR(StairElementList[2], L(7), I(6));
  return NoError;
}

GSErrCode StairGenerateType3() {
  // Either side's length alone is enough to call for a slanted element, so the list holds one to
  // three elements.
  const bool start = L(5) != 0.0 || L(9) != 0.0;
  const bool end = L(7) != 0.0 || L(10) != 0.0;
  if (!Resize((start ? 1 : 0) + 1 + (end ? 1 : 0)))
    return APIERR_MEMFULL;
  const double riser = S().riser_height;
  int32_t index = 0;
  double y0 = 0.0;
  if (start) {
    // A zero length drops its corner and leaves a triangle. With L(3) = 2, L(5) = 1 and L(9) = 0.4
    // the corners are (0,0), (2,0.6), (2,1), (0,1) and the flight ends at edge 3; with L(9) = 0
    // they are (0,0), (2,1), (0,1) and it ends at edge 2.
    std::vector<API_Coord> corners = {{0, 0}, {L(3), L(5) - L(9)}};
    if (L(9) > 0.0)
      corners.push_back({L(3), L(5)});
    if (L(5) > 0.0)
      corners.push_back({0, L(5)});
    StairElement& e = StairElementList[index++];
    if (GSErrCode err = SetOutline(e, corners); err != NoError)
      return err;
    SetFlight(e, 1, L(9) > 0.0 ? 3 : 2, Flight, I(4) * riser, I(4));
    y0 = L(5);
  }
  StairElement& middle = StairElementList[index++];
  if (GSErrCode err = SetOutline(middle, Rectangle(0, y0, L(3), y0 + L(6))); err != NoError)
    return err;
  SetFlight(middle, 1, 3, Flight, I(5) * riser, I(5));
  if (end) {
    const double y1 = y0 + L(6);
    // Here the slant is the end edge. It starts at the last corner on the right side, so it is
    // edge 3 when L(10) adds a corner there and edge 2 otherwise.
    std::vector<API_Coord> corners = {{0, y1}, {L(3), y1}};
    if (L(10) > 0.0)
      corners.push_back({L(3), y1 + L(10)});
    if (L(7) > 0.0)
      corners.push_back({0, y1 + L(7)});
    StairElement& e = StairElementList[index];
    if (GSErrCode err = SetOutline(e, corners); err != NoError)
      return err;
    SetFlight(e, 1, L(10) > 0.0 ? 3 : 2, Flight, I(6) * riser, I(6));
  }
  return NoError;
}

GSErrCode StairGenerateType12() {
  if (!Resize(1))
    return APIERR_MEMFULL;
  StairElement& e = StairElementList[0];
  // The centre lies on the x axis at the outer radius, so the start edge runs from (0,0) to
  // (L(3),0) as in the straight types, and the falling angle makes the flight climb along +y
  // first.
  const API_Coord k{L(3) + L(4), 0.0};
  if (GSErrCode err = SetRingPiece(e, k, L(4), L(4) + L(3), ZR_PI, ZR_PI - Ang(0)); err != NoError)
    return err;
  SetFlight(e, 1, 3, S().level_by_length != 0 ? Ramp : Flight, S().stair_height, I(3));
  return NoError;
}

GSErrCode StairGenerateType13() {
  if (!Resize(3))
    return APIERR_MEMFULL;
  const API_Coord k{L(3) + L(4), 0.0};
  const double inner = L(4), outer = L(4) + L(3), walk = L(3) / 2.0 + L(4);
  // The angles are stored in reverse of the climb: Ang(2) is the first flight, Ang(1) the landing
  // and Ang(0) the last flight. Each piece starts at the angle where the one before ends.
  const double a0 = ZR_PI, a1 = a0 - Ang(2), a2 = a1 - Ang(1), a3 = a2 - Ang(0);
  if (GSErrCode err = SetRingPiece(StairElementList[0], k, inner, outer, a0, a1); err != NoError)
    return err;
  // The run is the arc length on the middle radius: with L(3) = 1 and L(4) = 0.5 the radius is 1,
  // and 90 degrees give about 1.57.
  SetRuleR(StairElementList[0], walk * Ang(2), I(9));
  if (GSErrCode err = SetRingPiece(StairElementList[1], k, inner, outer, a1, a2); err != NoError)
    return err;
  SetLanding(StairElementList[1]);
  if (GSErrCode err = SetRingPiece(StairElementList[2], k, inner, outer, a2, a3); err != NoError)
    return err;
  SetRuleR(StairElementList[2], walk * Ang(0), I(7));
  return NoError;
}

GSErrCode StairGenerateType14() {
  // This shared flag is cleared before the resize, so it stays cleared even when the resize fails.
  snap_to_corners = false;
  if (!Resize(1))
    return APIERR_MEMFULL;
  const double cx = L(3) + L(5);
  ZR_List<ZR_Arc> inner, outer;
  StairEllipseToArcs(cx, 0.0, L(5), L(6), 4, 0.0, Ang(0), true, inner);
  // The inner arcs run from the start edge to the end edge, and the outer ones back to (0,0), so
  // both lists can be appended in outline order.
  StairEllipseToArcs(cx, 0.0, L(3) + L(5), L(3) + L(6), 4, ZR_PI - Ang(0), ZR_PI, false, outer);
  const int32_t p = inner.GetCount(), q = outer.GetCount();
  std::vector<API_Coord> corners = {{0.0, 0.0}};
  std::vector<ZR_Arc> arcs;
  std::vector<int32_t> arcIndex = {-1};
  for (int32_t j = 0; j < p; ++j) {
    corners.push_back(inner[j].PointAt(inner[j].beginAngle));
    arcs.push_back(inner[j]);
    arcIndex.push_back(j);
  }
  // The loop adds only the beginning of each arc, so the end of the last inner arc must be added
  // here, before the straight end edge.
  if (p > 0)
    corners.push_back(inner[p - 1].PointAt(inner[p - 1].endAngle));
  arcIndex.push_back(-1);
  for (int32_t j = 0; j < q; ++j) {
    corners.push_back(outer[j].PointAt(outer[j].beginAngle));
    arcs.push_back(outer[j]);
    // Outer arcs follow the p inner ones in the shared list. The last one ends at the closing
    // node, so its end is not added.
    arcIndex.push_back(p + j);
  }
  StairElement& e = StairElementList[0];
  if (GSErrCode err = SetOutline(e, corners, arcs, arcIndex); err != NoError)
    return err;
  // Edge 1 and the p inner arcs come before the end edge: with p = 4 and q = 4 the outline has ten
  // edges and the flight ends at edge 6.
  SetFlight(e, 1, p + 2, S().level_by_length != 0 ? Ramp : Flight, S().stair_height, I(3));
  // This must follow SetFlight, which sets the flag to true.
  e.regularSteps = false;
  return NoError;
}
