#include "facade/raster/PixelMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTolerance = 1e-7;      // PointInPolygon's and PointOnSegment's
constexpr double kLineResidual = 1e-5;   // PointOnSegment's line test
constexpr int32_t kColumnBlock = 64;     // columns classified before their rows are written

double ZeroBelow(double value) { return std::fabs(value) < kTolerance ? 0.0 : value; }

}  // namespace

int32_t PixelCentreToPlan(const PictureFrame& frame, API_Coord& p, int32_t x, int32_t y) {
  if (frame.columns == 0 || frame.rows == 0)
    return -1;
  p.x = frame.left + (x + 0.5) * (frame.right - frame.left) / frame.columns;
  p.y = frame.bottom + (y + 0.5) * (frame.top - frame.bottom) / frame.rows;
  return 0;
}

PixelCentreClassifier::PixelCentreClassifier(const PictureFrame& frame, const API_Coord* nodes, int32_t last,
                                             const PolygonBox& box)
    : frame_(frame), nodes_(nodes), last_(last), box_(box) {
  // How far off an exact computation may fall: rounding grows with the size of the co-ordinates.
  double magnitude = std::max({std::fabs(frame.left), std::fabs(frame.right), std::fabs(frame.bottom),
                               std::fabs(frame.top)});
  for (int32_t i = 0; nodes != nullptr && i <= last; ++i)
    magnitude = std::max({magnitude, std::fabs(nodes[i].x), std::fabs(nodes[i].y)});
  slack_ = 1e-9 * (1.0 + magnitude);
  upwards_ = frame.top >= frame.bottom;
  heights_.resize(frame.rows > 0 ? static_cast<std::size_t>(frame.rows) : 0);
  for (int32_t k = 0; k < frame.rows; ++k) {
    const int32_t y = upwards_ ? k : frame.rows - 1 - k;
    heights_[static_cast<std::size_t>(k)] = frame.bottom + (y + 0.5) * (frame.top - frame.bottom) / frame.rows;
  }
  if (frame.rows > 1)
    rowStep_ = (heights_.back() - heights_.front()) / (frame.rows - 1);
  // The columns each edge can matter to: those over its x extent, widened by how far beside it a centre
  // may still be found on it or on its first node.
  const double xScale = frame.columns != 0 ? (frame.right - frame.left) / frame.columns : 0.0;
  for (int32_t i = 0; nodes != nullptr && i <= last; ++i) {
    const API_Coord& a = nodes[i];
    const API_Coord& b = nodes[i < last ? i + 1 : 0];
    double reach = kTolerance + slack_;
    const double A = ZeroBelow(b.y - a.y), B = ZeroBelow(a.x - b.x);
    if (B == 0.0 && A != 0.0) {
      const double C = a.y * b.x - b.y * a.x;
      reach = std::max(reach, 2 * (kLineResidual * (1 + 1e-6) + 1e-12 * (std::fabs(A) * magnitude + std::fabs(C) + 1.0)) /
                                  std::fabs(A) + 2 * slack_);
    }
    const double low = std::min(a.x, b.x) - reach, high = std::max(a.x, b.x) + reach;
    int32_t first = 0, lastColumn = frame.columns - 1;
    if (xScale != 0.0) {
      // px = left + (x + 0.5) xScale, so x = (px - left) / xScale - 0.5; one column more on each side.
      const double c1 = (low - frame.left) / xScale - 0.5, c2 = (high - frame.left) / xScale - 0.5;
      const double from = std::floor(std::min(c1, c2)) - 1, to = std::ceil(std::max(c1, c2)) + 1;
      if (to < 0 || from > frame.columns - 1)
        continue;
      first = static_cast<int32_t>(std::max(0.0, from));
      lastColumn = static_cast<int32_t>(std::min<double>(frame.columns - 1, to));
    }
    edges_.push_back({first, lastColumn, i});
  }
  std::sort(edges_.begin(), edges_.end(), [](const EdgeColumns& l, const EdgeColumns& r) { return l.first < r.first; });
}

bool PixelCentreClassifier::OnActiveNodeOrEdge(const API_Coord& p) const {
  for (const EdgeColumns& edge : active_) {
    const API_Coord& a = nodes_[edge.edge];
    const API_Coord& b = nodes_[edge.edge < last_ ? edge.edge + 1 : 0];
    if (std::fabs(p.x - a.x) < kTolerance && std::fabs(p.y - a.y) < kTolerance)
      return true;
    if (PointOnSegmentClass(p, a, b) == kOnSegmentInside)
      return true;
  }
  return false;
}

void PixelCentreClassifier::UpdateActiveEdges(int32_t x) {
  if (x < lastColumn_) {  // columns asked out of order: start the sweep again
    nextEdge_ = 0;
    active_.clear();
  }
  lastColumn_ = x;
  while (nextEdge_ < edges_.size() && edges_[nextEdge_].first <= x)
    active_.push_back(edges_[nextEdge_++]);
  std::size_t kept = 0;
  for (const EdgeColumns& edge : active_)
    if (edge.last >= x)
      active_[kept++] = edge;
  active_.resize(kept);
}

bool PixelCentreClassifier::PrepareColumn(int32_t x, double& px) {
  API_Coord centre{};
  if (frame_.rows <= 0 || PixelCentreToPlan(frame_, centre, x, 0) != 0 || nodes_ == nullptr || last_ < 0)
    return false;
  px = centre.x;
  const double slack = slack_;

  crossings_.clear();
  near_.clear();
  UpdateActiveEdges(x);
  for (const EdgeColumns& edge : active_) {
    const int32_t i = edge.edge;
    const API_Coord& a = nodes_[i];
    const API_Coord& b = nodes_[i < last_ ? i + 1 : 0];
    // The parity of crossings below a centre: each edge crosses the column once, half-open in x.
    if ((a.x <= px) != (b.x <= px)) {
      const double y = a.y + (px - a.x) * (b.y - a.y) / (b.x - a.x);
      crossings_.push_back(y);
      near_.push_back({y - slack, y + slack});
    }
    // Centres PointInPolygon finds on this edge's node a: within the tolerance in x and in y.
    if (std::fabs(px - a.x) < kTolerance + slack)
      near_.push_back({a.y - kTolerance - slack, a.y + kTolerance + slack});
    // Centres PointOnSegment may find on the edge: its ranges, then its unnormalised line residual,
    // which for a short edge accepts a wide band.
    const double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
    if (dx >= kTolerance) {
      const bool aFirst = a.x + kTolerance < b.x;
      const double low = aFirst ? a.x : b.x, high = aFirst ? b.x : a.x;
      if (!(low + kTolerance - slack < px && px < high - kTolerance + slack))
        continue;
    }
    double yLow = -HUGE_VAL, yHigh = HUGE_VAL;
    if (dx < kTolerance || dy >= kTolerance) {
      const bool aFirst = a.y + kTolerance < b.y;
      yLow = (aFirst ? a.y : b.y) + kTolerance - slack;
      yHigh = (aFirst ? b.y : a.y) - kTolerance + slack;
    }
    const double A = ZeroBelow(b.y - a.y), B = ZeroBelow(a.x - b.x);
    const double C = a.y * b.x - b.y * a.x;
    const double fixed = A * px + C;
    const double reach = kLineResidual * (1 + 1e-6) + 1e-12 * (std::fabs(A * px) + std::fabs(C) + 1.0) +
                         std::fabs(B) * slack;
    if (B != 0.0) {
      const double y1 = (-fixed - reach) / B, y2 = (-fixed + reach) / B;
      yLow = std::max(yLow, std::min(y1, y2) - slack);
      yHigh = std::min(yHigh, std::max(y1, y2) + slack);
    } else if (std::fabs(fixed) > reach) {
      continue;
    }
    if (yLow <= yHigh)
      near_.push_back({yLow, yHigh});
  }
  std::sort(crossings_.begin(), crossings_.end());
  std::sort(near_.begin(), near_.end(), [](const Interval& l, const Interval& r) { return l.low < r.low; });
  // Merged, so that one walk upwards meets each band once.
  std::size_t merged = 0;
  for (std::size_t k = 0; k < near_.size(); ++k) {
    if (merged > 0 && near_[k].low <= near_[merged - 1].high)
      near_[merged - 1].high = std::max(near_[merged - 1].high, near_[k].high);
    else
      near_[merged++] = near_[k];
  }
  near_.resize(merged);
  return true;
}

int32_t PixelCentreClassifier::FirstRow(double height, bool orEqual) const {
  const auto rows = static_cast<int32_t>(heights_.size());
  auto below = [&](int32_t k) {  // row k lies below the row wanted
    const double h = heights_[static_cast<std::size_t>(k)];
    return orEqual ? h < height : h <= height;
  };
  // The rows' heights are evenly spaced: a first guess from the spacing, then the exact row by stepping
  // over the stored heights, so that the answer is the binary search's.
  int32_t k = 0;
  if (rows > 1) {
    const double guess = (height - heights_.front()) / rowStep_;
    k = !(guess > 0) ? 0 : guess >= rows ? rows : static_cast<int32_t>(guess);
  }
  while (k > 0 && !below(k - 1))
    --k;
  while (k < rows && below(k))
    ++k;
  return k;
}

void PixelCentreClassifier::ColumnChanges(int32_t x, std::vector<int32_t>& changes) {
  changes.clear();
  double px = 0;
  if (!PrepareColumn(x, px))
    return;
  const int32_t rows = frame_.rows;
  auto firstAbove = [&](double height) { return FirstRow(height, false); };
  // Rows between two crossings share one parity: the first row above a crossing starts the next.
  for (double crossing : crossings_) {
    const int32_t row = firstAbove(crossing);
    if (row < rows)
      changes.push_back(row);
  }
  const std::size_t parityChanges = changes.size();  // ascending, as the crossings are
  // Rows within a band: the exact test, and a change in and out of the row where it differs.
  for (const Interval& band : near_) {
    const int32_t from = FirstRow(band.low, true);
    const int32_t to = firstAbove(band.high);
    for (int32_t j = from; j < to; ++j) {
      const API_Coord p{px, heights_[static_cast<std::size_t>(j)]};
      // On a node or an edge is not inside, whichever node or edge the full test meets first; only the
      // column's edges can be met.
      bool inside = false;
      if (!OnActiveNodeOrEdge(p)) {
        ++exactTests_;
        inside = PointInPolygonClass(p, 0, last_, nodes_, box_) == kInPolygonInside;
      }
      const auto below = std::upper_bound(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(parityChanges), j);
      const bool parity = ((below - changes.begin()) & 1) != 0;
      if (inside != parity) {
        changes.push_back(j);
        if (j + 1 < rows)
          changes.push_back(j + 1);
      }
    }
  }
  std::sort(changes.begin(), changes.end());
}

void PixelCentreClassifier::ClassifyColumn(int32_t x, uint8_t* inside, std::ptrdiff_t step) {
  const int32_t rows = frame_.rows;
  ColumnChanges(x, changes_);
  uint8_t state = 0;
  std::size_t next = 0;
  for (int32_t k = 0; k < rows; ++k) {
    while (next < changes_.size() && changes_[next] == k) {
      state ^= 1;
      ++next;
    }
    inside[(upwards_ ? k : rows - 1 - k) * step] = state;
  }
}

void MaskRasterByPolygon(const RasterHeader& header, const unsigned char* source, unsigned char* target,
                         const PictureFrame& frame, const API_Coord* nodes, int32_t last, const PolygonBox& box,
                         bool deleteOutside, int32_t white) {
  const int32_t width = header.width, height = header.height;
  if (width <= 0 || height <= 0)
    return;
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(width), header.bitsPerPixel);
  std::memcpy(target, source, stride * static_cast<std::size_t>(height));
  PixelCentreClassifier classifier(frame, nodes, last, box);
  const bool upwards = frame.top >= frame.bottom;
  const bool allBytesSame = ((white >> 16) & 0xFF) == (white & 0xFF) && ((white >> 8) & 0xFF) == (white & 0xFF);
  const unsigned char whiteBytes[3] = {static_cast<unsigned char>((white >> 16) & 0xFF),
                                       static_cast<unsigned char>((white >> 8) & 0xFF),
                                       static_cast<unsigned char>(white & 0xFF)};
  // A block of 64 columns at a time: the rows where each column's class changes, then the rows in
  // order with one bit per column of the block for its class, so that a row is whitened by runs and a
  // row the polygon leaves alone is not touched.
  // The block's changes sorted by row (a counting sort): the columns that change at row k end up in
  // flips, those of row k ending at first[k].
  std::vector<int32_t> first(static_cast<std::size_t>(height) + 1);
  std::vector<uint8_t> flips;
  std::vector<std::vector<int32_t>> columnChanges(kColumnBlock);
  for (int32_t x0 = 0; x0 < width; x0 += kColumnBlock) {
    const int32_t columns = std::min(kColumnBlock, width - x0);
    const uint64_t valid = columns == 64 ? ~uint64_t{0} : (uint64_t{1} << columns) - 1;
    std::fill(first.begin(), first.end(), 0);
    std::size_t total = 0;
    for (int32_t c = 0; c < columns; ++c) {
      classifier.ColumnChanges(x0 + c, columnChanges[static_cast<std::size_t>(c)]);
      for (int32_t row : columnChanges[static_cast<std::size_t>(c)])
        ++first[static_cast<std::size_t>(row) + 1];
      total += columnChanges[static_cast<std::size_t>(c)].size();
    }
    for (int32_t k = 0; k < height; ++k)
      first[static_cast<std::size_t>(k) + 1] += first[static_cast<std::size_t>(k)];
    flips.resize(total);
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t row : columnChanges[static_cast<std::size_t>(c)])
        flips[static_cast<std::size_t>(first[static_cast<std::size_t>(row)]++)] = static_cast<uint8_t>(c);
    uint64_t inside = 0;
    std::size_t next = 0;
    for (int32_t k = 0; k < height; ++k) {
      for (const auto end = static_cast<std::size_t>(first[static_cast<std::size_t>(k)]); next < end; ++next)
        inside ^= uint64_t{1} << flips[next];
      uint64_t whitened = (deleteOutside ? ~inside : inside) & valid;
      if (whitened == 0)
        continue;
      const int32_t y = upwards ? k : height - 1 - k;
      unsigned char* row = target + stride * static_cast<std::size_t>(y);
      while (whitened != 0) {
        const int32_t begin = __builtin_ctzll(whitened);
        const uint64_t rest = ~(whitened >> begin);
        const int32_t length = rest == 0 ? 64 - begin : __builtin_ctzll(rest);
        whitened = length + begin >= 64 ? 0 : whitened & (~uint64_t{0} << (begin + length));
        const int32_t from = x0 + begin, to = from + length;
        if (header.bitsPerPixel == 24 && allBytesSame) {
          std::memset(row + 3 * static_cast<std::size_t>(from), whiteBytes[0], 3 * static_cast<std::size_t>(length));
        } else {
          for (int32_t j = from; j < to; ++j) {
            if (header.bitsPerPixel == 24)
              std::memcpy(row + 3 * static_cast<std::size_t>(j), whiteBytes, 3);
            else
              RasterSetPixel(white, header, target, j, y);
          }
        }
      }
    }
  }
}
