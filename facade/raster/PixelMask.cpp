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
}

void PixelCentreClassifier::ClassifyColumn(int32_t x, uint8_t* inside) {
  const int32_t rows = frame_.rows;
  if (rows <= 0)
    return;
  API_Coord centre{};
  if (PixelCentreToPlan(frame_, centre, x, 0) != 0 || nodes_ == nullptr || last_ < 0) {
    std::memset(inside, 0, static_cast<std::size_t>(rows));
    return;
  }
  const double px = centre.x;
  const double slack = slack_;

  crossings_.clear();
  near_.clear();
  for (int32_t i = 0; i <= last_; ++i) {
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

  const bool upwards = frame_.top >= frame_.bottom;
  std::size_t crossing = 0, band = 0;
  for (int32_t k = 0; k < rows; ++k) {
    const int32_t y = upwards ? k : rows - 1 - k;
    const double py = frame_.bottom + (y + 0.5) * (frame_.top - frame_.bottom) / frame_.rows;
    while (crossing < crossings_.size() && crossings_[crossing] < py)
      ++crossing;
    while (band < near_.size() && near_[band].high < py)
      ++band;
    if (band < near_.size() && near_[band].low <= py) {
      ++exactTests_;
      inside[y] = PointInPolygonClass({px, py}, 0, last_, nodes_, box_) == kInPolygonInside ? 1 : 0;
      continue;
    }
    inside[y] = static_cast<uint8_t>(crossing % 2);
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
  std::vector<uint8_t> inside(static_cast<std::size_t>(kColumnBlock) * static_cast<std::size_t>(height));
  const uint8_t whitened = deleteOutside ? 0 : 1;
  const unsigned char whiteBytes[3] = {static_cast<unsigned char>((white >> 16) & 0xFF),
                                       static_cast<unsigned char>((white >> 8) & 0xFF),
                                       static_cast<unsigned char>(white & 0xFF)};
  for (int32_t x0 = 0; x0 < width; x0 += kColumnBlock) {
    const int32_t columns = std::min(kColumnBlock, width - x0);
    for (int32_t k = 0; k < columns; ++k)
      classifier.ClassifyColumn(x0 + k, inside.data() + static_cast<std::size_t>(k) * height);
    // The rows of the block are written one after another, so the picture is read and written in order.
    for (int32_t y = 0; y < height; ++y) {
      unsigned char* row = target + stride * static_cast<std::size_t>(y);
      for (int32_t k = 0; k < columns; ++k) {
        if (inside[static_cast<std::size_t>(k) * height + y] != whitened)
          continue;
        if (header.bitsPerPixel == 24)
          std::memcpy(row + 3 * static_cast<std::size_t>(x0 + k), whiteBytes, 3);
        else
          RasterSetPixel(white, header, target, x0 + k, y);
      }
    }
  }
}
