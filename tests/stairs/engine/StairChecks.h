#pragma once
// An independent check of a generated stair: the arrays the parameter generation wrote are held against
// rules of the stair object itself, not against the engine's own steps: the limits of the arrays, rises
// that add up, nodes lying on the elements' outlines with the mask a corner or a division point gives,
// columns that follow on from each other, and treads of one depth on the walking line of straight and
// circular flights.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "stairs/model/StairElement.h"

namespace stair_check {

constexpr double kOnOutline = 1e-7;

struct Row {
  API_Coord left, right;
  int16_t leftMask, rightMask;
};

// What the object holds: per column its kind, rise and rows.
struct Column {
  int32_t kind = 0;
  double rise = 0;
  std::vector<API_Coord> left, right;
  std::vector<int16_t> leftMask, rightMask;
};

inline double SegmentDistance(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double u = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  u = std::fmax(0.0, std::fmin(1.0, u));
  return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

// Whether the point lies on some element's outline, and whether on one of its corners.
struct OnOutline {
  bool edge = false;
  bool corner = false;
  double nearestCorner = 1e300;
};
inline OnOutline Locate(const API_Coord& p) {
  OnOutline found;
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
    const StairElement& e = StairElementList[i];
    for (int32_t k = 1; k < e.nodes.GetCount(); ++k) {
      const API_Coord& a = e.nodes[k - 1];
      const API_Coord& b = e.nodes[k];
      const double toCorner = std::hypot(p.x - a.x, p.y - a.y);
      found.nearestCorner = std::fmin(found.nearestCorner, toCorner);
      if (toCorner < kOnOutline)
        found.corner = found.edge = true;
      const int32_t arc = e.arcIndex[k - 1];
      if (arc >= 0) {
        // On the circle, within the arc's sweep (an arc of a whole turn or more covers the circle).
        const ZR_Arc& a = e.arcs[arc];
        const double sweep = a.endAngle - a.beginAngle;
        if (std::fabs(std::hypot(p.x - a.centreX, p.y - a.centreY) - a.radius) < kOnOutline) {
          const double from = std::fmin(a.beginAngle, a.endAngle);
          double w = std::atan2(p.y - a.centreY, p.x - a.centreX);
          w += std::ceil((from - w) / (2 * ZR_PI)) * 2 * ZR_PI;  // the first turn at or after `from`
          const double slack = kOnOutline / a.radius;
          if (std::fabs(sweep) >= 2 * ZR_PI || w <= from + std::fabs(sweep) + slack ||
              w - 2 * ZR_PI >= from - slack)
            found.edge = true;
        }
      } else if (SegmentDistance(p, a, b) < kOnOutline) {
        found.edge = true;
      }
    }
  }
  return found;
}

inline std::vector<Column> ReadColumns(ZR_ParamAccessor& p) {
  std::vector<Column> columns;
  const int32_t flights = static_cast<int32_t>(p.GetDouble("flight_number"));
  EXPECT_GE(flights, 1);
  EXPECT_LE(flights, 10);
  for (int32_t f = flights; f < 10; ++f)
    EXPECT_EQ(p.GetArrayDouble("tipo_scala", f, -1), 0.0) << "after the last column";
  for (int32_t f = 0; f < flights && f < 10; ++f) {
    Column c;
    c.kind = static_cast<int32_t>(p.GetArrayDouble("tipo_scala", f, -1));
    c.rise = p.GetArrayDouble("dislivello", f, -1);
    const int32_t left = static_cast<int32_t>(p.GetArrayDouble("enne", f, -1));
    const int32_t right = static_cast<int32_t>(p.GetArrayDouble("enne2", f, -1));
    EXPECT_GE(left, 2);
    EXPECT_LE(left, 50);
    EXPECT_GE(right, 2);
    EXPECT_LE(right, 50);
    for (int32_t r = 0; r < left && r < 50; ++r) {
      c.left.push_back({p.GetArrayDouble("nodes", r, 4 * f), p.GetArrayDouble("nodes", r, 4 * f + 1)});
      c.leftMask.push_back(static_cast<int16_t>(p.GetArrayDouble("node_mask", r, 2 * f)));
    }
    for (int32_t r = 0; r < right && r < 50; ++r) {
      c.right.push_back({p.GetArrayDouble("nodes", r, 4 * f + 2), p.GetArrayDouble("nodes", r, 4 * f + 3)});
      c.rightMask.push_back(static_cast<int16_t>(p.GetArrayDouble("node_mask", r, 2 * f + 1)));
    }
    columns.push_back(c);
  }
  return columns;
}

// The rules every stair keeps; `tread` > 0 asks for treads of that depth along the walking line of
// every flight column (straight flights), `walkRadius` > 0 about `centre` for circular ones.
inline void CheckStair(ZR_ParamAccessor& p, double tread, double walkRadius = 0, API_Coord centre = {}) {
  const std::vector<Column> columns = ReadColumns(p);
  double rises = 0, elementRises = 0;
  for (const Column& c : columns)
    rises += c.rise;
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i)
    elementRises += StairElementList[i].levelDifference;
  EXPECT_NEAR(rises, elementRises, 1e-9) << "the columns rise by their elements";
  for (std::size_t f = 0; f < columns.size(); ++f) {
    const Column& c = columns[f];
    for (int side = 0; side < 2; ++side) {
      const std::vector<API_Coord>& nodes = side == 0 ? c.left : c.right;
      const std::vector<int16_t>& masks = side == 0 ? c.leftMask : c.rightMask;
      for (std::size_t r = 0; r < nodes.size(); ++r) {
        const OnOutline at = Locate(nodes[r]);
        EXPECT_TRUE(at.edge) << "column " << f << " side " << side << " row " << r << " off every outline";
        // A corner has its mask, a division point none; a corner node moved onto a neighbour's 1 mm cut
        // stands 1 mm from the corner it came from.
        EXPECT_TRUE(masks[r] == 0 || masks[r] == 1 || masks[r] == -1);
        if (masks[r] == 0)
          EXPECT_FALSE(at.corner) << "column " << f << " side " << side << " row " << r << " a corner without mask";
        else
          EXPECT_TRUE(at.corner || std::fabs(at.nearestCorner - 0.001) < 1e-7)
              << "column " << f << " side " << side << " row " << r << " a mask off every corner";
      }
      EXPECT_NE(masks.back(), 0) << "the last node of a side is a corner";
    }
    if (f + 1 < columns.size()) {
      const Column& next = columns[f + 1];
      for (int side = 0; side < 2; ++side) {
        const API_Coord a = side == 0 ? c.left.back() : c.right.back();
        const API_Coord b = side == 0 ? next.left.front() : next.right.front();
        const double gap = std::hypot(a.x - b.x, a.y - b.y);
        // A winder whose next right end falls within 1e-5 of its previous one leaves it out, while the
        // next winder starts from it: the columns then meet within that distance.
        EXPECT_TRUE(gap < 1e-5 || std::fabs(gap - 0.001) < 1e-5)
            << "column " << f << " side " << side << " ends " << gap << " from the next";
      }
    }
    if (c.kind != Flight || c.left.size() != c.right.size())
      continue;
    // The walking line runs through the middles of the tread lines: every tread of a flight measures
    // the same along it (the given depth on straight flights).
    double first = -1;
    for (std::size_t r = 1; r < c.left.size(); ++r) {
      const API_Coord m0{(c.left[r - 1].x + c.right[r - 1].x) / 2, (c.left[r - 1].y + c.right[r - 1].y) / 2};
      const API_Coord m1{(c.left[r].x + c.right[r].x) / 2, (c.left[r].y + c.right[r].y) / 2};
      if (tread > 0) {
        EXPECT_NEAR(std::hypot(m1.x - m0.x, m1.y - m0.y), tread, 1e-9) << "column " << f << " tread " << r;
      } else if (walkRadius > 0) {
        EXPECT_NEAR(std::hypot(m1.x - centre.x, m1.y - centre.y), walkRadius, 1e-9) << "on the walking line";
        const double turn = std::remainder(
            std::atan2(m1.y - centre.y, m1.x - centre.x) - std::atan2(m0.y - centre.y, m0.x - centre.x), 2 * ZR_PI);
        const double along = std::fabs(turn) * walkRadius;
        if (first < 0)
          first = along;
        EXPECT_NEAR(along, first, 1e-9) << "column " << f << " tread " << r;
      }
    }
  }
}

}  // namespace stair_check
