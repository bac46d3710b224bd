// The length solver: the whole solve of a blocked room (its sides and the n - 3 diagonals of a
// triangulation, 2n - 3 lengths) from a sketch with 2 % noise, on rectangular rooms, L- and U-shaped rooms
// and star-shaped rooms of 4 to 100 nodes, side by side with what a user would otherwise pick to fit the
// same nodes to the same lengths from the same sketch: Ceres Solver and Eigen's Levenberg-Marquardt (each
// built only when its package is installed). Every run prints its largest length residual. Also the
// local adaptation of rooms of up to 100 nodes with many primary diagonals: times and their growth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#ifdef SELVO_BENCH_CERES
#include <ceres/ceres.h>
#endif
#ifdef SELVO_BENCH_EIGEN
#include <Eigen/Core>
#include <unsupported/Eigen/LevenbergMarquardt>
#endif

#include "survey/model/RoomGeometry.h"
#include "survey/solver/LengthSolver.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Point {
  double x, y;
};

double Dist(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
double Cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The corners' walls get n - corners more nodes, spread by wall length, each set in or out of the wall by
// a varying part of their spacing (niches and pilasters), so that no three nodes are in line.
std::vector<Point> WithWallNodes(const std::vector<Point>& corners, int n) {
  const int c = static_cast<int>(corners.size());
  std::vector<double> lengths(static_cast<std::size_t>(c));
  for (int i = 0; i < c; ++i)
    lengths[i] = Dist(corners[i], corners[(i + 1) % c]);
  std::vector<int> extra(static_cast<std::size_t>(c), 0);
  for (int k = 0, left = n - c; k < left; ++k) {
    int best = 0;
    for (int i = 1; i < c; ++i)
      if (lengths[i] / (extra[i] + 1) > lengths[best] / (extra[best] + 1))
        best = i;
    ++extra[best];
  }
  std::mt19937 rng(static_cast<unsigned>(n));
  std::uniform_real_distribution<double> depth(0.15, 0.35);
  std::vector<Point> out;
  for (int i = 0; i < c; ++i) {
    const Point a = corners[i], b = corners[(i + 1) % c];
    const double nx = (b.y - a.y) / lengths[i], ny = -(b.x - a.x) / lengths[i];  // outward for ccw
    const double spacing = lengths[i] / (extra[i] + 1);
    out.push_back(a);
    for (int k = 1; k <= extra[i]; ++k) {
      const double t = static_cast<double>(k) / (extra[i] + 1);
      const double offset = (k % 2 == 1 ? 1.0 : -1.0) * depth(rng) * spacing;
      out.push_back(Point{a.x + (b.x - a.x) * t + nx * offset, a.y + (b.y - a.y) * t + ny * offset});
    }
  }
  return out;
}

// Family 0 rectangular rooms, 1 L-shaped (up to 6 nodes) and U-shaped rooms, 2 star-shaped rooms.
std::vector<Point> Polygon(int family, int n) {
  if (family == 0)
    return WithWallNodes({{0, 0}, {6, 0}, {6, 4.5}, {0, 4.5}}, n);
  if (family == 1)
    return n <= 6 ? WithWallNodes({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}}, n)
                  : WithWallNodes({{0, 0}, {7, 0}, {7, 5}, {5, 5}, {5, 2}, {2, 2}, {2, 5}, {0, 5}}, n);
  std::mt19937 rng(static_cast<unsigned>(n * 7 + family));
  std::uniform_real_distribution<double> radius(7.0, 10.0), jitter(-0.2, 0.2);
  std::vector<Point> points;
  for (int i = 0; i < n; ++i) {
    const double t = (i + jitter(rng)) * 2.0 * kPi / n;
    const double r = radius(rng);
    points.push_back(Point{r * std::cos(t), r * std::sin(t)});
  }
  return points;
}

int FamilyNodes(int family, int size) {
  static constexpr std::array<int, 4> kSizes = {0, 10, 30, 100};
  if (size == 0)
    return family == 1 ? 6 : 4;
  return kSizes[static_cast<std::size_t>(size)];
}

double SmallestAngle(const Point& a, const Point& b, const Point& c) {
  auto at = [](const Point& p, const Point& q, const Point& r) {
    const double u = std::atan2(q.y - p.y, q.x - p.x), v = std::atan2(r.y - p.y, r.x - p.x);
    const double d = std::fabs(u - v);
    return d > kPi ? 2 * kPi - d : d;
  };
  return std::min({at(a, b, c), at(b, c, a), at(c, a, b)});
}

// Ear clipping that takes, of the ears left, the one with the largest smallest angle: the diagonals.
std::vector<std::pair<int, int>> Triangulate(const std::vector<Point>& poly) {
  std::vector<std::pair<int, int>> diagonals;
  std::vector<int> left(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i)
    left[i] = static_cast<int>(i);
  while (left.size() > 3) {
    int bestAt = -1;
    double best = -1;
    const int m = static_cast<int>(left.size());
    for (int i = 0; i < m; ++i) {
      const int a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
      if (Cross(poly[a], poly[b], poly[c]) <= 1e-12)
        continue;
      bool empty = true;
      for (int o : left)
        if (o != a && o != b && o != c && Cross(poly[a], poly[b], poly[o]) > 0 &&
            Cross(poly[b], poly[c], poly[o]) > 0 && Cross(poly[c], poly[a], poly[o]) > 0)
          empty = false;
      const double angle = SmallestAngle(poly[a], poly[b], poly[c]);
      if (empty && angle > best) {
        best = angle;
        bestAt = i;
      }
    }
    if (bestAt < 0)
      break;
    const int a = left[(bestAt + m - 1) % m], c = left[(bestAt + 1) % m];
    diagonals.emplace_back(std::min(a, c), std::max(a, c));
    left.erase(left.begin() + bestAt);
  }
  return diagonals;
}

// One measured room: the polygon, its 2n - 3 node pairs with their lengths, and a noisy sketch whose
// first two nodes (the base side, kept by every method) lie where the polygon has them.
struct Case {
  std::vector<Point> truth;
  std::vector<Point> sketch;
  std::vector<std::array<int, 2>> pairs;
  std::vector<double> lengths;
  double size = 0;
};

Case MakeCase(int family, int size) {
  Case c;
  const int n = FamilyNodes(family, size);
  c.truth = Polygon(family, n);
  for (int i = 0; i < n; ++i)
    c.pairs.push_back({i, (i + 1) % n});
  for (const auto& [a, b] : Triangulate(c.truth))
    c.pairs.push_back({a, b});
  for (const auto& pair : c.pairs)
    c.lengths.push_back(Dist(c.truth[pair[0]], c.truth[pair[1]]));
  // Each node's noise stays far below its distance from the line of two nodes it is measured to.
  std::vector<double> room(static_cast<std::size_t>(n), 1e300);
  std::vector<std::vector<int>> joined(static_cast<std::size_t>(n));
  for (const auto& pair : c.pairs) {
    joined[pair[0]].push_back(pair[1]);
    joined[pair[1]].push_back(pair[0]);
  }
  for (int i = 0; i < n; ++i)
    for (int a : joined[i])
      for (int b : joined[i])
        if (a < b)
          room[i] = std::min(room[i], std::fabs(Cross(c.truth[a], c.truth[b], c.truth[i])) / Dist(c.truth[a], c.truth[b]));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      c.size = std::max(c.size, Dist(c.truth[i], c.truth[j]));
  std::mt19937 rng(static_cast<unsigned>(n * 31 + family));
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  c.sketch = c.truth;
  for (int i = 2; i < n; ++i) {
    const double noise = 0.02 * room[i];
    c.sketch[i].x += noise * unit(rng);
    c.sketch[i].y += noise * unit(rng);
  }
  return c;
}

double LargestResidual(const std::vector<Point>& nodes, const Case& c) {
  double worst = 0.0;
  for (std::size_t k = 0; k < c.pairs.size(); ++k)
    worst = std::max(worst, std::fabs(Dist(nodes[c.pairs[k][0]], nodes[c.pairs[k][1]]) - c.lengths[k]));
  return worst;
}

// --- Ours: the sketch with every length but the last measured; the last one blocks the room ---------------

RoomRecord Sketched(const Case& c) {
  const int n = static_cast<int>(c.truth.size());
  RoomRecord room{};
  room.counts[CountNodes] = n;
  room.counts[CountSides] = n;
  for (int i = 0; i < n; ++i) {
    room.nodes[i].x = c.sketch[i].x;
    room.nodes[i].y = c.sketch[i].y;
    room.sides[i].firstNode = i + 1;
    room.sides[i].secondNode = i + 1 < n ? i + 2 : 1;
  }
  RecomputeRoomLengths(room);
  for (int i = 0; i < n; ++i) {
    room.sides[i].measured = 1.0;
    room.sides[i].length = c.lengths[i];
  }
  for (std::size_t k = n; k < c.pairs.size(); ++k) {
    RoomDiagonal& entry = room.diagonals[room.counts[CountDiagonals]++];
    entry.firstNode = c.pairs[k][0] + 1;
    entry.secondNode = c.pairs[k][1] + 1;
    entry.kind = 1.0;
    entry.length = c.lengths[k];
  }
  return room;
}

void BM_WholeSolve(benchmark::State& state) {
  const Case c = MakeCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int n = static_cast<int>(c.truth.size());
  const RoomRecord sketch = Sketched(c);
  const int32_t last = sketch.counts[CountDiagonals] - 1;
  RoomRecord room{};
  int32_t answer = 0;
  for (auto _ : state) {
    room = sketch;
    answer = SolveRoomFromLengths(room, last, SolverEntry, sketch.diagonals[last].length);
    benchmark::DoNotOptimize(answer);
  }
  std::vector<Point> nodes;
  for (int i = 0; i < n; ++i)
    nodes.push_back(Point{room.nodes[i].x, room.nodes[i].y});
  state.counters["nodes"] = n;
  state.counters["residual"] = LargestResidual(nodes, c);
  if (answer != 0)
    state.SkipWithError("the whole solve failed");
}

// --- Ceres Solver: one residual per length, automatic derivatives, the base side's nodes held ------------

#ifdef SELVO_BENCH_CERES
struct LengthResidual {
  double length;
  template <typename T>
  bool operator()(const T* a, const T* b, T* residual) const {
    const T dx = a[0] - b[0], dy = a[1] - b[1];
    residual[0] = ceres::sqrt(dx * dx + dy * dy) - T(length);
    return true;
  }
};

void BM_WholeSolveCeres(benchmark::State& state) {
  const Case c = MakeCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int n = static_cast<int>(c.truth.size());
  std::vector<std::array<double, 2>> nodes(static_cast<std::size_t>(n));
  ceres::Solver::Summary summary;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      nodes[i] = {c.sketch[i].x, c.sketch[i].y};
    ceres::Problem problem;
    for (std::size_t k = 0; k < c.pairs.size(); ++k)
      problem.AddResidualBlock(
          new ceres::AutoDiffCostFunction<LengthResidual, 1, 2, 2>(new LengthResidual{c.lengths[k]}), nullptr,
          nodes[c.pairs[k][0]].data(), nodes[c.pairs[k][1]].data());
    problem.SetParameterBlockConstant(nodes[0].data());
    problem.SetParameterBlockConstant(nodes[1].data());
    ceres::Solver::Options options;
    options.linear_solver_type = n > 30 ? ceres::SPARSE_NORMAL_CHOLESKY : ceres::DENSE_QR;
    options.function_tolerance = 1e-16;
    options.gradient_tolerance = 1e-16;
    options.parameter_tolerance = 1e-16;
    options.max_num_iterations = 100;
    options.logging_type = ceres::SILENT;
    ceres::Solve(options, &problem, &summary);
    benchmark::DoNotOptimize(nodes.data());
  }
  std::vector<Point> fitted;
  for (const auto& node : nodes)
    fitted.push_back(Point{node[0], node[1]});
  state.counters["nodes"] = n;
  state.counters["residual"] = LargestResidual(fitted, c);
  state.counters["iterations"] = static_cast<double>(summary.iterations.size());
}
#endif

// --- Eigen's Levenberg-Marquardt: the free nodes' co-ordinates, an analytic Jacobian ----------------------

#ifdef SELVO_BENCH_EIGEN
struct LengthFunctor : Eigen::DenseFunctor<double> {
  const Case* c;
  LengthFunctor(const Case& room, int unknowns)
      : Eigen::DenseFunctor<double>(unknowns, static_cast<int>(room.pairs.size())), c(&room) {}

  Point At(const InputType& x, int node) const {
    return node < 2 ? c->sketch[node] : Point{x[2 * (node - 2)], x[2 * (node - 2) + 1]};
  }
  int operator()(const InputType& x, ValueType& fvec) const {
    for (std::size_t k = 0; k < c->pairs.size(); ++k)
      fvec[static_cast<Eigen::Index>(k)] = Dist(At(x, c->pairs[k][0]), At(x, c->pairs[k][1])) - c->lengths[k];
    return 0;
  }
  int df(const InputType& x, JacobianType& fjac) const {
    fjac.setZero();
    for (std::size_t k = 0; k < c->pairs.size(); ++k) {
      const int a = c->pairs[k][0], b = c->pairs[k][1];
      const Point pa = At(x, a), pb = At(x, b);
      const double d = std::max(Dist(pa, pb), 1e-300);
      const double ux = (pa.x - pb.x) / d, uy = (pa.y - pb.y) / d;
      const auto row = static_cast<Eigen::Index>(k);
      if (a >= 2) {
        fjac(row, 2 * (a - 2)) = ux;
        fjac(row, 2 * (a - 2) + 1) = uy;
      }
      if (b >= 2) {
        fjac(row, 2 * (b - 2)) = -ux;
        fjac(row, 2 * (b - 2) + 1) = -uy;
      }
    }
    return 0;
  }
};

void BM_WholeSolveEigen(benchmark::State& state) {
  const Case c = MakeCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int n = static_cast<int>(c.truth.size());
  Eigen::VectorXd x(2 * (n - 2));
  for (auto _ : state) {
    for (int i = 2; i < n; ++i) {
      x[2 * (i - 2)] = c.sketch[i].x;
      x[2 * (i - 2) + 1] = c.sketch[i].y;
    }
    LengthFunctor functor(c, 2 * (n - 2));
    Eigen::LevenbergMarquardt<LengthFunctor> lm(functor);
    lm.setFtol(1e-16);
    lm.setXtol(1e-16);
    lm.setMaxfev(2000);
    lm.minimize(x);
    benchmark::DoNotOptimize(x.data());
  }
  LengthFunctor functor(c, 2 * (n - 2));
  std::vector<Point> fitted;
  for (int i = 0; i < n; ++i)
    fitted.push_back(functor.At(x, i));
  state.counters["nodes"] = n;
  state.counters["residual"] = LargestResidual(fitted, c);
}
#endif

// --- The local adaptation ------------------------------------------------------------------------------------

void BM_LocalAdaptation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Case c = MakeCase(2, 0);
  c.truth = WithWallNodes({{0, 0}, {6, 0}, {6, 4.5}, {0, 4.5}}, n);
  c.sketch = c.truth;
  c.pairs.clear();
  c.lengths.clear();
  for (int i = 0; i < n; ++i)
    c.pairs.push_back({i, (i + 1) % n});
  const auto diagonals = Triangulate(c.truth);
  // Every diagonal but the last: the room stays one length short of blocked.
  for (std::size_t k = 0; k + 1 < diagonals.size(); ++k)
    c.pairs.push_back({diagonals[k].first, diagonals[k].second});
  for (const auto& pair : c.pairs)
    c.lengths.push_back(Dist(c.truth[pair[0]], c.truth[pair[1]]));
  const RoomRecord sketch = Sketched(c);
  RoomRecord room{};
  for (auto _ : state) {
    room = sketch;
    benchmark::DoNotOptimize(AdaptRoomToLength(room, 0, SolverSide, c.lengths[0] * 1.001));
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})->ArgNames({"family", "size"});
}

}  // namespace

BENCHMARK(BM_WholeSolve)->Apply(Sizes);
#ifdef SELVO_BENCH_CERES
BENCHMARK(BM_WholeSolveCeres)->Apply(Sizes);
#endif
#ifdef SELVO_BENCH_EIGEN
BENCHMARK(BM_WholeSolveEigen)->Apply(Sizes);
#endif
BENCHMARK(BM_LocalAdaptation)->Arg(10)->Arg(30)->Arg(60)->Arg(100)->ArgName("nodes");
BENCHMARK_MAIN();
