// An independent check of generated stairs: random valid settings of every type go through the parameter
// generation, and the arrays it writes are held against rules of the stair object itself, not against
// the engine's own steps: the limits of the arrays, rises that add up, nodes lying on the elements'
// outlines with the mask a corner or a division point gives, columns that follow on from each other,
// and treads of one depth on the walking line of straight and circular flights.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/geometry/ZR_Geometry.h"
#include "stairs/engine/StairEngine.h"
#include "tests/stairs/StairSession.h"

namespace {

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

double SegmentDistance(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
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
OnOutline Locate(const API_Coord& p) {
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
        double tolerance = kOnOutline;
        if (e.arcs[arc].ContainsPoint(p, tolerance))
          found.edge = true;
      } else if (SegmentDistance(p, a, b) < kOnOutline) {
        found.edge = true;
      }
    }
  }
  return found;
}

class StairCheck : public StairSession {
protected:
  void SetUp() override {
    StairSession::SetUp();
    if (HasFatalFailure())
      return;
    part = AddStairLibrary();
    ASSERT_GT(part, 0);
  }
  void TearDown() override {
    snap_to_corners = true;
    merge_flights = false;
    StairSession::TearDown();
  }

  std::vector<Column> Read(ZR_ParamAccessor& p) {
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
  void Check(ZR_ParamAccessor& p, double tread, double walkRadius = 0, API_Coord centre = {}) {
    const std::vector<Column> columns = Read(p);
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

  ZR_ParamAccessor Generate() {
    ZR_ParamAccessor p = Defaults(part);
    p.Attach(p.params, true, false);
    EXPECT_EQ(StairGenerateParams(p), 0);
    return p;
  }

  int32_t part = -1;
  std::mt19937 random{78};
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
  int32_t Count(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); }
};

TEST_F(StairCheck, StraightStairsAndLandings) {
  for (int trial = 0; trial < 300; ++trial) {
    const int32_t types[] = {1, 2, 5, 8, 9};
    const int32_t type = types[trial % 5];
    SCOPED_TRACE("type " + std::to_string(type) + " trial " + std::to_string(trial));
    StairTypeSettingsData& s = StairTypeSettings;
    s = StairTypeSettingsData{};
    s.stair_type = type;
    const double g = Uniform(0.25, 0.32);
    const double width = Uniform(0.8, 1.6);
    s.riser_height = Uniform(0.15, 0.19);
    s.interi[3] = Count(3, 40);
    s.interi[4] = Count(3, 15);
    s.interi[6] = Count(3, 15);
    s.interi[8] = Count(3, 15);
    s.interi[11] = Count(3, 15);
    s.lunghezze[3] = width;
    s.lunghezze[4] = s.interi[3] * g;
    s.lunghezze[5] = s.interi[4] * g;
    s.lunghezze[6] = width + Uniform(0, 0.6);
    s.lunghezze[7] = s.interi[6] * g;
    s.lunghezze[9] = width + Uniform(0, 0.6);
    s.lunghezze[10] = s.interi[8] * g;
    s.lunghezze[11] = width + Uniform(0, 0.6);
    s.lunghezze[12] = width;
    s.lunghezze[14] = width + Uniform(0, 0.6);
    s.lunghezze[15] = s.interi[11] * g;
    s.lunghezze[16] = width;
    if (type == 8) {
      // The landing between the flights is no deeper than the landing above either flight.
      s.lunghezze[8] = 2 * width + Uniform(0.1, 1.0);
      s.lunghezze[12] = Uniform(0.8, std::fmin(s.lunghezze[6], s.lunghezze[14]));
    }
    s.stair_height = s.riser_height * 20;
    ZR_ParamAccessor p = Generate();
    if (HasFailure())
      return;
    if (type == 1)
      EXPECT_NEAR(p.GetArrayDouble("dislivello", 0, -1), s.stair_height, 1e-12) << "the whole height";
    Check(p, g);
    if (HasFailure())
      return;
  }
}

TEST_F(StairCheck, TurningStairs) {
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t types[] = {4, 6, 7, 10, 11};
    const int32_t type = types[trial % 5];
    SCOPED_TRACE("type " + std::to_string(type) + " trial " + std::to_string(trial));
    StairTypeSettingsData& s = StairTypeSettings;
    s = StairTypeSettingsData{};
    s.stair_type = type;
    const double g = Uniform(0.25, 0.32);
    const double width = Uniform(0.8, 1.4);
    s.riser_height = Uniform(0.15, 0.19);
    s.lunghezze[3] = s.lunghezze[12] = s.lunghezze[16] = width;
    s.interi[4] = Count(3, 12);
    s.interi[8] = Count(3, 12);
    s.interi[11] = Count(3, 12);
    s.lunghezze[5] = s.interi[4] * g;
    s.lunghezze[10] = s.interi[8] * g;
    s.lunghezze[15] = s.interi[11] * g;
    s.lunghezze[6] = width + Uniform(0, 0.8);
    s.lunghezze[9] = width + Uniform(0, 0.8);
    s.lunghezze[11] = width + Uniform(0, 0.8);
    s.lunghezze[14] = width + Uniform(0, 0.8);
    // Walking-line radii within what the pages allow.
    s.lunghezze[1] = Uniform(width / 2, std::fmin(s.lunghezze[6], s.lunghezze[9]) - width / 2);
    s.lunghezze[2] = Uniform(width / 2, std::fmin(s.lunghezze[11], s.lunghezze[14]) - width / 2);
    if (type == 10)
      s.lunghezze[1] = Uniform(width / 2, std::fmin(s.lunghezze[11], s.lunghezze[14]) - width / 2);
    s.interi[1] = Count(0, 1);
    s.interi[2] = Count(0, 1);
    for (int i : {5, 7, 9, 10})
      s.interi[i] = Count(1, 4);
    s.stair_height = 3.0;
    ZR_ParamAccessor p = Generate();
    if (HasFailure())
      return;
    Check(p, 0);
    if (HasFailure())
      return;
  }
}

TEST_F(StairCheck, CircularAndEllipticalStairs) {
  for (int trial = 0; trial < 300; ++trial) {
    const int32_t types[] = {12, 13, 14};
    const int32_t type = types[trial % 3];
    SCOPED_TRACE("type " + std::to_string(type) + " trial " + std::to_string(trial));
    StairTypeSettingsData& s = StairTypeSettings;
    s = StairTypeSettingsData{};
    s.stair_type = type;
    s.riser_height = Uniform(0.15, 0.19);
    s.stair_height = 3.0;
    s.lunghezze[3] = Uniform(0.8, 1.4);
    s.lunghezze[4] = Uniform(0.2, 1.5);
    s.lunghezze[5] = Uniform(0.5, 2.0);
    s.lunghezze[6] = Uniform(0.5, 2.0);
    s.angoli[0] = Uniform(30, 300);
    s.angoli[1] = Uniform(30, 120);
    s.angoli[2] = Uniform(30, 150);
    s.interi[3] = Count(3, 40);
    s.interi[7] = Count(3, 15);
    s.interi[9] = Count(3, 15);
    ZR_ParamAccessor p = Generate();
    if (HasFailure())
      return;
    if (type == 14) {
      Check(p, 0);
    } else {
      const double walk = s.lunghezze[4] + s.lunghezze[3] / 2;
      Check(p, 0, walk, {s.lunghezze[3] + s.lunghezze[4], 0});
    }
    if (type == 12) {
      EXPECT_NEAR(p.GetArrayDouble("dislivello", 0, -1), 3.0, 1e-12) << "the whole height";
      // Each tread takes its share of the sweep on the walking line.
      const double walk = s.lunghezze[4] + s.lunghezze[3] / 2, cx = s.lunghezze[3] + s.lunghezze[4];
      double angles[2];
      for (int32_t r = 0; r < 2; ++r)
        angles[r] = std::atan2((p.GetArrayDouble("nodes", r, 1) + p.GetArrayDouble("nodes", r, 3)) / 2,
                               (p.GetArrayDouble("nodes", r, 0) + p.GetArrayDouble("nodes", r, 2)) / 2 - cx);
      EXPECT_NEAR(std::fabs(std::remainder(angles[1] - angles[0], 2 * ZR_PI)) * walk,
                  walk * s.angoli[0] * kStairDegreesToRadians / s.interi[3], 1e-9);
    }
    if (HasFailure())
      return;
  }
}

}  // namespace
