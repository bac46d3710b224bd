// Riser distribution among the elements of a stair made from fills.
#include <gtest/gtest.h>

#include <vector>

#include "stairs/engine/StairEngine.h"

namespace {

// An element as the distribution sees it: its side edge counts and lengths.
struct Piece {
  int32_t edges1;
  double length1;
  int32_t edges2;
  double length2;
  int32_t count;  // in: 0 distributed, -1 one riser
};

std::vector<int32_t> Distribute(const std::vector<Piece>& pieces, double height, double riser,
                                std::vector<int32_t>* minimums = nullptr) {
  StairElementList.Clear();
  StairElementList.SetSize(0);  // storage again, should a failure in an earlier test have taken it
  ZR_List<int32_t> counts;
  for (const Piece& p : pieces) {
    StairElement e;
    for (int32_t i = 0; i < p.edges1; ++i)
      e.side1Edges.Insert(i + 2, -1);
    for (int32_t i = 0; i < p.edges2; ++i)
      e.side2Edges.Insert(i + 2, -1);
    e.side1Length = p.length1;
    e.side2Length = p.length2;
    StairElementList.Insert(e, -1);
    counts.Insert(p.count, -1);
  }
  ZR_List<int32_t> least;
  StairDistributeRisers(counts, least, height, riser);
  std::vector<int32_t> out;
  for (int32_t i = 0; i < counts.GetCount(); ++i) {
    out.push_back(counts[i]);
    if (minimums != nullptr)
      minimums->push_back(least[i]);
  }
  StairElementList.Clear();
  return out;
}

TEST(StairRisers, Distribution) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    double height, riser;
    std::vector<int32_t> counts;
  };
  const Case cases[] = {
      // 3.0 / 0.17 = 17.6: up to 18.
      {"risers rounded up", {{1, 3.0, 1, 3.0, 0}}, 3.0, 0.17, {18}},
      // 16.0 exactly stays 16: a tenth of a riser is not added.
      {"a whole number stays", {{1, 3.0, 1, 3.0, 0}}, 3.0, 0.1875, {16}},
      // Shares in proportion to the shorter side; the last element takes what remains.
      {"two flights 3.0 and 1.0", {{1, 3.0, 1, 3.2, 0}, {1, 1.0, 1, 1.1, 0}}, 3.0, 0.1875, {12, 4}},
      // The turning piece's share (0.2 of 16 risers = 1) is below its four side edges: it takes four and
      // the flights share the twelve left.
      {"a share below the edge count",
       {{1, 3.0, 1, 3.0, 0}, {4, 0.2, 2, 0.9, 0}, {1, 1.0, 1, 1.0, 0}},
       3.0,
       0.1875,
       {9, 4, 3}},
      // One element keeps a single riser and the others share one riser less.
      {"an element keeping one riser", {{1, 3.0, 1, 3.0, 0}, {2, 1.0, 2, 1.0, -1}, {1, 1.0, 1, 1.0, 0}}, 3.0, 0.1875,
       {11, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Distribute(c.pieces, c.height, c.riser), c.counts);
  }
}

TEST(StairRisers, MinimumsAreTheLongerSidesEdgesOrOne) {
  std::vector<int32_t> minimums;
  Distribute({{3, 3.0, 1, 3.0, 0}, {1, 1.0, 2, 1.0, -1}, {1, 0.5, 5, 1.0, 0}}, 3.0, 0.17, &minimums);
  EXPECT_EQ(minimums, (std::vector<int32_t>{3, 1, 5}));
  // Elements too short for any share all end at their minimums.
  EXPECT_EQ(Distribute({{2, 0.0, 2, 0.0, 0}, {3, 0.0, 1, 0.0, 0}}, 3.0, 0.17), (std::vector<int32_t>{2, 3}));
}

}  // namespace
