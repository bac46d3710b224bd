/*
 * Turns the five measured lengths into real co-ordinates for the line's ends and the two picked
 * points. Each picked point gets a distance along the line and a height off it, counted from the
 * left or lower end.
 */
#include "facade/commands/AlignmentPairs.h"

#include <cmath>

int32_t AlignmentPointPairs(const AlignmentObject& o, API_Coord plan[4], API_Coord real[4]) {
  const double L1 = o.lengths[0], L2 = o.lengths[1], L3 = o.lengths[2], L4 = o.lengths[3], L5 = o.lengths[4];
  if (L1 == 0)
    return kAlignmentUnusable;
  const bool horizontal = o.kind == 0;
  const bool ordered = horizontal ? o.end.x > o.start.x : o.end.y > o.start.y;
  plan[0] = ordered ? o.start : o.end;
  plan[1] = ordered ? o.end : o.start;
  plan[2] = o.first;
  plan[3] = o.second;
  const API_Coord& p0 = plan[0];
  // d and e run from B: L1 = 14, L2 = 15, L3 = 13 give d = 140 / 28 = 5 and h = 12.
  const double d = (L1 * L1 + L3 * L3 - L2 * L2) / (2 * L1);
  const double e = (L1 * L1 + L5 * L5 - L4 * L4) / (2 * L1);
  const double hSquared = L3 * L3 - d * d, kSquared = L5 * L5 - e * e;
  // Lengths that cannot close a triangle leave nothing to straighten by.
  if (!(hSquared >= 0) || !(kSquared >= 0) || !std::isfinite(d) || !std::isfinite(e))
    return kAlignmentUnusable;
  const double h = std::sqrt(hSquared), k = std::sqrt(kSquared);
  // With A as origin the distance flips: 14 - 5 = 9.
  const double along3 = ordered ? d : L1 - d, along4 = ordered ? e : L1 - e;
  if (horizontal) {
    real[0] = {0, 0};
    real[1] = {L1, 0};
    real[2] = {along3, p0.y > o.first.y ? -h : h};
    real[3] = {along4, p0.y > o.second.y ? -k : k};
  } else {
    real[0] = {0, 0};
    real[1] = {0, L1};
    real[2] = {p0.x > o.first.x ? -h : h, along3};
    real[3] = {p0.x > o.second.x ? -k : k, along4};
  }
  return 0;
}
