#include "facade/raster/Rectification.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "facade/FacadeErrors.h"
#include "host/gsroot/MemoryManager.h"

int32_t SolveLinearSystem(double* matrix, double* rhs, int32_t* permutation, int32_t n) {
  constexpr double kTiny = 1e-20;
  const int32_t w = n + 1;
  auto at = [&](int32_t i, int32_t j) -> double& { return matrix[i * w + j]; };
  double scaleStorage[16];
  double* scale = n < 16 ? scaleStorage : new double[static_cast<std::size_t>(n) + 1];
  struct Release {
    double* p;
    double* stack;
    ~Release() {
      if (p != stack)
        delete[] p;
    }
  } release{scale, scaleStorage};

  for (int32_t i = 1; i <= n; ++i) {
    double largest = 0.0;
    for (int32_t j = 1; j <= n; ++j)
      largest = std::max(largest, std::fabs(at(i, j)));
    if (largest == 0.0)
      return -1;
    scale[i] = 1.0 / largest;
  }
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i < j; ++i) {
      double sum = at(i, j);
      for (int32_t k = 1; k < i; ++k)
        sum -= at(i, k) * at(k, j);
      at(i, j) = sum;
    }
    double largest = 0.0;
    int32_t pivot = j;
    for (int32_t i = j; i <= n; ++i) {
      double sum = at(i, j);
      for (int32_t k = 1; k < j; ++k)
        sum -= at(i, k) * at(k, j);
      at(i, j) = sum;
      const double merit = scale[i] * std::fabs(sum);
      if (merit >= largest) {
        largest = merit;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (int32_t k = 1; k <= n; ++k)
        std::swap(at(pivot, k), at(j, k));
      scale[pivot] = scale[j];
    }
    permutation[j] = pivot;
    if (at(j, j) == 0.0)
      at(j, j) = kTiny;
    if (j != n) {
      const double inverse = 1.0 / at(j, j);
      for (int32_t i = j + 1; i <= n; ++i)
        at(i, j) *= inverse;
    }
  }
  int32_t firstNonZero = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t p = permutation[i];
    double sum = rhs[p];
    rhs[p] = rhs[i];
    if (firstNonZero != 0) {
      for (int32_t j = firstNonZero; j < i; ++j)
        sum -= at(i, j) * rhs[j];
    } else if (sum != 0.0) {
      firstNonZero = i;
    }
    rhs[i] = sum;
  }
  for (int32_t i = n; i >= 1; --i) {
    double sum = rhs[i];
    for (int32_t j = i + 1; j <= n; ++j)
      sum -= at(i, j) * rhs[j];
    rhs[i] = sum / at(i, i);
  }
  return 0;
}

int32_t BuildProjectiveSystem(const double source[8], const double target[8], int32_t W, int32_t H, double xMin,
                              double yMin, double boxW, double boxH, double* a, double* b, double* c, double* d,
                              double* e, double* f, double* g, double* h) {
  constexpr int32_t n = 8;
  double matrix[(n + 1) * (n + 1)] = {};
  double rhs[n + 1] = {};
  int32_t permutation[n + 1] = {};
  const double factorX = static_cast<double>(W) / boxW;
  const double factorY = static_cast<double>(H) / boxH;
  for (int32_t i = 0; i < 4; ++i) {
    const double u = (source[2 * i] - xMin) * factorX;
    const double v = static_cast<double>(H) - (source[2 * i + 1] - yMin) * factorY;
    const double X = target[2 * i], Y = target[2 * i + 1];
    double* rowX = matrix + (2 * i + 1) * (n + 1);
    double* rowY = matrix + (2 * i + 2) * (n + 1);
    const double valuesX[n] = {u, v, 1, 0, 0, 0, -u * X, -v * X};
    const double valuesY[n] = {0, 0, 0, u, v, 1, -u * Y, -v * Y};
    for (int32_t k = 0; k < n; ++k) {
      rowX[k + 1] = valuesX[k];
      rowY[k + 1] = valuesY[k];
    }
    rhs[2 * i + 1] = X;
    rhs[2 * i + 2] = Y;
  }
  const int32_t result = SolveLinearSystem(matrix, rhs, permutation, n);
  double* outputs[n] = {a, b, c, d, e, f, g, h};
  for (int32_t k = 0; k < n; ++k)
    *outputs[k] = rhs[k + 1];
  return result;
}

int32_t BuildProjectiveTransform(const double source[8], const double target[8], int32_t W, int32_t H, double xMin,
                                 double yMin, double boxW, double boxH, ProjectiveTransform& t) {
  return BuildProjectiveSystem(source, target, W, H, xMin, yMin, boxW, boxH, &t.a, &t.b, &t.c, &t.d, &t.e, &t.f,
                               &t.g, &t.h);
}

int32_t PlanRectifiedRaster(const ProjectiveTransform& t, const RasterHeader& source, uint32_t dataOffset,
                            RectifiedFrame& frame) {
  const double coefficients[] = {t.a, t.b, t.c, t.d, t.e, t.f, t.g, t.h};
  for (double value : coefficients)
    if (!std::isfinite(value))
      return -1;
  if (source.width <= 0 || source.height <= 0)
    return -1;
  const double W = source.width, H = source.height;
  const double corners[4][2] = {{0, 0}, {W, 0}, {0, H}, {W, H}};
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int k = 0; k < 4; ++k) {
    const double u = corners[k][0], v = corners[k][1];
    // The denominator is linear in (u, v): positive at the four corners, it is positive over the whole
    // picture, which then maps onto one bounded quadrilateral.
    const double denominator = t.g * u + t.h * v + 1;
    if (!(denominator > 0))
      return -1;
    const double X = (t.a * u + t.b * v + t.c) / denominator;
    const double Y = (t.d * u + t.e * v + t.f) / denominator;
    if (!std::isfinite(X) || !std::isfinite(Y))
      return -1;
    if (k == 0 || X < minX) minX = X;
    if (k == 0 || X > maxX) maxX = X;
    if (k == 0 || Y < minY) minY = Y;
    if (k == 0 || Y > maxY) maxY = Y;
  }
  const double dX = maxX - minX, dY = maxY - minY;
  if (!std::isfinite(dX) || !std::isfinite(dY) || !(dX > 0) || !(dY > 0))
    return -1;
  const double targetWidth = H * dX / dY;
  if (!std::isfinite(targetWidth) || targetWidth < 1.0 || targetWidth > static_cast<double>(INT32_MAX))
    return -1;
  const auto widthOut = static_cast<int32_t>(targetWidth);
  const uint64_t imageSize = BmpRowStride(static_cast<uint32_t>(widthOut), source.bitsPerPixel) *
                             static_cast<uint64_t>(source.height);
  const uint64_t cells = static_cast<uint64_t>(widthOut) * static_cast<uint64_t>(source.height);
  if (imageSize + dataOffset > static_cast<uint64_t>(kBmpLargestBlock) ||
      cells * 4 > static_cast<uint64_t>(kBmpLargestBlock))
    return -1;
  frame.minX = minX;
  frame.minY = minY;
  frame.dX = dX;
  frame.dY = dY;
  frame.header = source;
  frame.header.width = widthOut;
  frame.header.imageSize = static_cast<uint32_t>(imageSize);
  frame.header.headerSize = kBmpInfoHeaderSize;
  frame.header.planes = 1;
  frame.header.compression = 0;
  frame.dataOffset = dataOffset;
  frame.fileSize = static_cast<uint32_t>(imageSize) + dataOffset;
  return 0;
}

int32_t FindNearestPaletteColour(const RasterHeader& header, const unsigned char* palette, int32_t r, int32_t g,
                                 int32_t b) {
  if (palette == nullptr)
    return -1;
  int32_t best = -1;
  int32_t bestDistance = 999999999;
  for (uint32_t i = 0; i < header.coloursUsed; ++i) {
    const unsigned char* entry = palette + 4 * static_cast<std::size_t>(i);
    const int32_t db = b - entry[0], dg = g - entry[1], dr = r - entry[2];
    const int32_t distance = db * db + dg * dg + dr * dr;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

void ClearRasterAndMap(const RasterHeader& header, unsigned char* pixels, int32_t* map) {
  for (int32_t y = 0; y < header.height; ++y)
    for (int32_t x = 0; x < header.width; ++x) {
      RasterSetPixel(0, header, pixels, x, y);
      map[static_cast<std::size_t>(y) * header.width + x] = -1;
    }
}

namespace {

constexpr int kDirections[8][2] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// Calls take(value) with the first non-hole cell within two steps in each direction.
template <typename Take>
void VisitNeighbours(const int32_t* map, int32_t width, int32_t height, int32_t x, int32_t y, Take take) {
  for (const auto& direction : kDirections) {
    for (int step = 1; step <= 2; ++step) {
      const int32_t nx = x + direction[0] * step, ny = y + direction[1] * step;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height)
        continue;
      const int32_t value = map[static_cast<std::size_t>(ny) * width + nx];
      if (value == -1)
        continue;
      if (take(value))
        break;
    }
  }
}

int32_t PackBytes(int32_t byte2, int32_t byte1, int32_t byte0) { return (byte2 << 16) | (byte1 << 8) | byte0; }

// One pass over the holes with the given neighbour average. A hole looks at most two rows away, so the
// averages of a row are held back until the pass is two rows further on: no cell filled in this pass
// feeds another, as with a whole scratch map, with three rows of scratch instead.
template <typename Average>
void FillPass(int32_t* map, int32_t width, int32_t height, Average average) {
  const std::size_t rowCells = static_cast<std::size_t>(width);
  GSHandle scratchHandle = BMAllocateHandle(static_cast<GSSize>(rowCells * 3 * 4), 0, 0);
  if (scratchHandle == nullptr)
    return;
  auto* scratch = reinterpret_cast<int32_t*>(*scratchHandle);
  auto settle = [&](int32_t y) {  // writes row y's averages into its holes
    const int32_t* pending = scratch + rowCells * static_cast<std::size_t>(y % 3);
    int32_t* row = map + rowCells * static_cast<std::size_t>(y);
    for (int32_t x = 0; x < width; ++x)
      if (row[x] == -1)
        row[x] = pending[x];
  };
  // Each row's first and last filled column: a hole more than two columns outside them in the rows
  // within two of its own finds nothing, and is not searched (large parts of a straightened picture
  // lie outside the photograph's outline).
  std::vector<int32_t> first(static_cast<std::size_t>(height)), last(static_cast<std::size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    const int32_t* row = map + rowCells * static_cast<std::size_t>(y);
    int32_t lo = 0, hi = width - 1;
    while (lo < width && row[lo] == -1)
      ++lo;
    while (hi > lo && row[hi] == -1)
      --hi;
    first[static_cast<std::size_t>(y)] = lo;
    last[static_cast<std::size_t>(y)] = lo < width ? hi : -1;
  }
  for (int32_t y = 0; y < height; ++y) {
    if (y >= 3)
      settle(y - 3);
    int32_t* pending = scratch + rowCells * static_cast<std::size_t>(y % 3);
    const int32_t* row = map + rowCells * static_cast<std::size_t>(y);
    int32_t from = width, to = -1;
    for (int32_t near = std::max(0, y - 2); near <= std::min(height - 1, y + 2); ++near) {
      from = std::min(from, first[static_cast<std::size_t>(near)] - 2);
      to = std::max(to, last[static_cast<std::size_t>(near)] + 2);
    }
    for (int32_t x = 0; x < width; ++x)
      if (row[x] == -1)
        pending[x] = x >= from && x <= to ? average(x, y) : -1;
  }
  for (int32_t y = std::max(0, height - 3); y < height; ++y)
    settle(y);
  BMKillHandle(&scratchHandle);
}

// AverageNeighbourColour for a cell at least two cells from every side of the map: the same search
// without its bounds tests.
inline int32_t AverageInteriorColour(const int32_t* cell, std::ptrdiff_t width) {
  const std::ptrdiff_t steps[8] = {width, -1, 1, -width, width + 1, width - 1, 1 - width, -1 - width};
  int32_t sum0 = 0, sum1 = 0, sum2 = 0, count = 0;
  for (std::ptrdiff_t step : steps) {
    int32_t value = cell[step];
    if (value == -1)
      value = cell[2 * step];
    if (value == -1)
      continue;
    sum0 += value & 0xFF;
    sum1 += (value >> 8) & 0xFF;
    sum2 += (value >> 16) & 0xFF;
    ++count;
  }
  if (count == 0)
    return -1;
  if (count == 1)
    return PackBytes(sum2, sum1, sum0);
  return PackBytes(sum2 / count, sum1 / count, sum0 / count);
}

}  // namespace

int32_t AverageNeighbourColour(const int32_t* map, int32_t width, int32_t height, int32_t x, int32_t y) {
  int32_t sum0 = 0, sum1 = 0, sum2 = 0, count = 0;
  VisitNeighbours(map, width, height, x, y, [&](int32_t value) {
    sum0 += value & 0xFF;
    sum1 += (value >> 8) & 0xFF;
    sum2 += (value >> 16) & 0xFF;
    ++count;
    return true;
  });
  if (count == 0)
    return -1;
  return PackBytes(sum2 / count, sum1 / count, sum0 / count);
}

int32_t AverageNeighbourIndex(const int32_t* map, int32_t width, int32_t height, const RasterHeader& header,
                              const unsigned char* palette, int32_t x, int32_t y) {
  int32_t sum0 = 0, sum1 = 0, sum2 = 0, count = 0;
  VisitNeighbours(map, width, height, x, y, [&](int32_t value) {
    if (palette == nullptr || value < 0 || static_cast<uint32_t>(value) >= header.coloursUsed)
      return false;  // not an index of the palette: look one step further
    const unsigned char* entry = palette + 4 * static_cast<std::size_t>(value);
    sum0 += entry[0];
    sum1 += entry[1];
    sum2 += entry[2];
    ++count;
    return true;
  });
  if (count == 0)
    return -1;
  return FindNearestPaletteColour(header, palette, sum2 / count, sum1 / count, sum0 / count);
}

void FillMapHoles(const RasterHeader& header, int32_t* map) {
  const int32_t width = header.width, height = header.height;
  FillPass(map, width, height, [&](int32_t x, int32_t y) {
    if (x >= 2 && y >= 2 && x < width - 2 && y < height - 2)
      return AverageInteriorColour(map + static_cast<std::size_t>(y) * width + x, width);
    return AverageNeighbourColour(map, width, height, x, y);
  });
}

void FillIndexMapHoles(const RasterHeader& header, int32_t* map, const unsigned char* palette) {
  FillPass(map, header.width, header.height, [&](int32_t x, int32_t y) {
    return AverageNeighbourIndex(map, header.width, header.height, header, palette, x, y);
  });
}

void FillRemainingHoles(int32_t* map, int32_t width, int32_t height, int32_t value) {
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t cell = 0; cell < cells; ++cell)
    if (map[cell] == -1)
      map[cell] = value;
}

void WriteMapToRaster(const RasterHeader& header, unsigned char* pixels, const int32_t* map) {
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(header.width), header.bitsPerPixel);
  for (int32_t y = 0; y < header.height; ++y) {
    const int32_t* cells = map + static_cast<std::size_t>(y) * header.width;
    unsigned char* row = pixels + stride * static_cast<std::size_t>(y);
    if (header.bitsPerPixel == 24) {
      for (int32_t x = 0; x < header.width; ++x, row += 3) {
        row[0] = static_cast<unsigned char>((cells[x] >> 16) & 0xFF);
        row[1] = static_cast<unsigned char>((cells[x] >> 8) & 0xFF);
        row[2] = static_cast<unsigned char>(cells[x] & 0xFF);
      }
      continue;
    }
    for (int32_t x = 0; x < header.width; ++x)
      RasterSetPixel(cells[x], header, pixels, x, y);
  }
}

namespace {

// Pushes every source pixel to its target cell: store(tx, ty, row, column) with the target cell and the
// source pixel (bitmap row `row` from the bottom).
template <typename Store>
void PushPixels(const ProjectiveTransform& t, const RasterHeader& source, const RectifiedFrame& frame, Store store) {
  const int32_t W = source.width, H = source.height;
  const int32_t targetWidth = frame.header.width, targetHeight = frame.header.height;
  const double widthOut = targetWidth, heightOut = targetHeight;
  // One multiplication for W' / dX and H' / dY: the cell differs from the divided form only where the
  // position lies within a rounding step of a cell's edge.
  const double scaleX = widthOut / frame.dX, scaleY = heightOut / frame.dY;
  for (int32_t r = 0; r < H; ++r) {
    const double v = r;
    const double bv = t.b * v, ev = t.e * v, hv = t.h * v;
    const int32_t sourceRow = H - 1 - r;
    for (int32_t c = 0; c < W; ++c) {
      const double u = c;
      const double inverse = 1.0 / (t.g * u + hv + 1);
      const double X = (t.a * u + bv + t.c) * inverse;
      const double Y = (t.d * u + ev + t.f) * inverse;
      const double fx = (X - frame.minX) * scaleX;
      const double fy = (Y - frame.minY) * scaleY;
      // Truncation toward zero: anything above -1 and below the size lands in a cell.
      if (!(fx > -1.0 && fx < widthOut && fy > -1.0 && fy < heightOut))
        continue;
      store(static_cast<int32_t>(fx), static_cast<int32_t>(fy), sourceRow, c);
    }
  }
}

// The straightening of a true-colour picture straight into the target rows, with one bit per target
// cell saying whether a pixel reached it. The cell map of 32-bit values the steps above work on costs
// four bytes per cell, all of it fresh memory on every run; the bits cost one thirty-second of that and
// the pixels land where they stay. Each row's bits start a new 64-bit word. The bits' memory is kept for
// the next run: fresh pages cost more to touch the first time than the whole fill pass.
class FilledCells {
public:
  FilledCells(int32_t width, int32_t height)
      : width_(width), height_(height), rowWords_((static_cast<std::size_t>(width) + 63) / 64) {
    const std::size_t words = rowWords_ * static_cast<std::size_t>(height);
    try {
      if (Kept().size() < words)
        Kept().resize(words);
    } catch (const std::bad_alloc&) {
      Kept().clear();
      Kept().shrink_to_fit();
      return;
    }
    words_ = Kept().data();
    std::memset(words_, 0, words * sizeof(uint64_t));
  }
  FilledCells(const FilledCells&) = delete;
  FilledCells& operator=(const FilledCells&) = delete;

  bool Allocated() const { return words_ != nullptr; }
  uint64_t* Row(int32_t y) const { return words_ + rowWords_ * static_cast<std::size_t>(y); }
  bool Filled(int32_t x, int32_t y) const { return (Row(y)[x >> 6] >> (x & 63)) & 1u; }
  void Fill(int32_t x, int32_t y) const { Row(y)[x >> 6] |= uint64_t{1} << (x & 63); }
  // The first and last filled column of row y; first = width and last = -1 when none.
  void Extent(int32_t y, int32_t& first, int32_t& last) const {
    const uint64_t* row = Row(y);
    first = width_;
    last = -1;
    for (std::size_t w = 0; w < rowWords_; ++w)
      if (row[w] != 0) {
        first = static_cast<int32_t>(w * 64) + __builtin_ctzll(row[w]);
        break;
      }
    for (std::size_t w = rowWords_; w-- > 0;)
      if (row[w] != 0) {
        last = static_cast<int32_t>(w * 64) + 63 - __builtin_clzll(row[w]);
        break;
      }
  }
  std::size_t RowWords() const { return rowWords_; }

private:
  // One store for the process: the host runs the add-on's commands on its one thread. (A thread_local
  // one would keep the add-on's module from being unloaded.)
  static std::vector<uint64_t>& Kept() {
    static std::vector<uint64_t> words;
    return words;
  }
  int32_t width_, height_;
  std::size_t rowWords_;
  uint64_t* words_ = nullptr;
};

// The cell value of a target pixel as the map holds it: first byte in bits 16-23.
inline int32_t PackedAt(const unsigned char* p) { return (p[0] << 16) | (p[1] << 8) | p[2]; }

// The five rows about a cell: their filled bits and their pixels, row y - 2 first.
struct NeighbourRows {
  const uint64_t* bits[5];
  const unsigned char* pixels[5];
};

// Bits x - 2 .. x + 2 of a row, bit 0 for x - 2; the cell must lie at least two from either side.
inline uint32_t FiveBits(const uint64_t* row, int32_t x) {
  const int32_t from = x - 2;
  const int32_t word = from >> 6, shift = from & 63;
  uint64_t value = row[word] >> shift;
  if (shift > 59)
    value |= row[word + 1] << (64 - shift);
  return static_cast<uint32_t>(value & 31u);
}

// sum / count for sums up to 8 x 255 and counts 1..8, by one multiplication: with the reciprocal
// rounded up the error stays below the fraction's step.
inline int32_t DivideSmall(int32_t sum, int32_t count) {
  static constexpr uint32_t kReciprocal[9] = {0, 65536, 32768, 21846, 16384, 13108, 10923, 9363, 8192};
  return static_cast<int32_t>((static_cast<uint32_t>(sum) * kReciprocal[count]) >> 16);
}

// A pixel's three bytes in three 16-bit lanes (first byte highest), so that eight of them add up in one
// register without carries between the lanes.
inline uint64_t Lanes(const unsigned char* p) {
  return static_cast<uint64_t>(p[0]) << 32 | static_cast<uint64_t>(p[1]) << 16 | static_cast<uint64_t>(p[2]);
}

// One direction of InteriorAverage: the cell one step away when filled, else the one two steps away when
// filled, added to the lanes and the count.
template <int dx, int dy>
inline void TakeDirection(const uint32_t (&w)[5], const NeighbourRows& rows, int32_t x, uint64_t& sum,
                          int32_t& count) {
  const uint32_t near = (w[2 + dy] >> (2 + dx)) & 1u;
  const uint32_t far = (w[2 + 2 * dy] >> (2 + 2 * dx)) & 1u;
  const unsigned char* p = near != 0 ? rows.pixels[2 + dy] + 3 * static_cast<std::ptrdiff_t>(x + dx)
                                     : rows.pixels[2 + 2 * dy] + 3 * static_cast<std::ptrdiff_t>(x + 2 * dx);
  const uint32_t take = near | far;
  sum += Lanes(p) & (uint64_t{0} - take);
  count += static_cast<int32_t>(take);
}

// AverageNeighbourColour of a hole at least two cells from every side, without branches on what it
// finds (the sum does not depend on the order of the directions).
inline int32_t InteriorAverage(const NeighbourRows& rows, int32_t x) {
  const uint32_t w[5] = {FiveBits(rows.bits[0], x), FiveBits(rows.bits[1], x), FiveBits(rows.bits[2], x),
                         FiveBits(rows.bits[3], x), FiveBits(rows.bits[4], x)};
  uint64_t sum = 0;
  int32_t count = 0;
  TakeDirection<0, 1>(w, rows, x, sum, count);
  TakeDirection<-1, 0>(w, rows, x, sum, count);
  TakeDirection<1, 0>(w, rows, x, sum, count);
  TakeDirection<0, -1>(w, rows, x, sum, count);
  TakeDirection<1, 1>(w, rows, x, sum, count);
  TakeDirection<-1, 1>(w, rows, x, sum, count);
  TakeDirection<1, -1>(w, rows, x, sum, count);
  TakeDirection<-1, -1>(w, rows, x, sum, count);
  if (count == 0)
    return -1;
  const auto lane = [&](int shift) { return DivideSmall(static_cast<int32_t>((sum >> shift) & 0xFFFF), count); };
  return PackBytes(lane(32), lane(16), lane(0));
}

// One fill pass over the holes of the target rows, as FillMapHoles does it on the map (every hole takes
// the average of the cells as they stood before the pass, only within two columns of a row's filled
// extent), and every cell still a hole afterwards written white. A row's averages are held back until
// no later average reads it, then written with the white of its remaining holes.
void FillTrueColourHoles(const RasterHeader& target, unsigned char* pixels, const FilledCells& cells) {
  const int32_t width = target.width, height = target.height;
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(width), 24);
  const std::size_t rowCells = static_cast<std::size_t>(width);
  std::vector<int32_t> scratch(rowCells * 3);
  std::vector<int32_t> first(static_cast<std::size_t>(height)), last(static_cast<std::size_t>(height));
  for (int32_t y = 0; y < height; ++y)
    cells.Extent(y, first[static_cast<std::size_t>(y)], last[static_cast<std::size_t>(y)]);
  auto at = [&](int32_t x, int32_t y) { return pixels + stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x); };
  // The first filled cell within two steps in each direction, averaged; -1 when none.
  auto average = [&](int32_t x, int32_t y) {
    int32_t sum0 = 0, sum1 = 0, sum2 = 0, count = 0;
    for (const auto& direction : kDirections) {
      for (int step = 1; step <= 2; ++step) {
        const int32_t nx = x + direction[0] * step, ny = y + direction[1] * step;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height || !cells.Filled(nx, ny))
          continue;
        const unsigned char* p = at(nx, ny);
        sum0 += p[2];
        sum1 += p[1];
        sum2 += p[0];
        ++count;
        break;
      }
    }
    if (count == 0)
      return -1;
    return PackBytes(sum2 / count, sum1 / count, sum0 / count);
  };
  NeighbourRows window;
  // The columns searched in each of the three rows held back; holes outside them stay holes.
  int32_t searchFrom[3] = {0, 0, 0}, searchTo[3] = {-1, -1, -1};
  auto settle = [&](int32_t y) {
    const int32_t* pending = scratch.data() + rowCells * static_cast<std::size_t>(y % 3);
    const int32_t from = searchFrom[y % 3], to = searchTo[y % 3];
    const uint64_t* bits = cells.Row(y);
    unsigned char* row = pixels + stride * static_cast<std::size_t>(y);
    for (std::size_t w = 0; w < cells.RowWords(); ++w) {
      const auto x0 = static_cast<int32_t>(w * 64);
      const int32_t n = std::min(64, width - x0);
      const uint64_t valid = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
      uint64_t holes = ~bits[w] & valid;
      if (holes == 0)
        continue;
      if (holes == valid && (x0 + n - 1 < from || x0 > to)) {  // a whole word of holes not searched: white
        std::memset(row + 3 * static_cast<std::size_t>(x0), 0xFF, 3 * static_cast<std::size_t>(n));
        continue;
      }
      while (holes != 0) {
        const int32_t x = x0 + __builtin_ctzll(holes);
        holes &= holes - 1;
        const int32_t value = x < from || x > to || pending[x] == -1 ? 0xFFFFFF : pending[x];
        unsigned char* p = row + 3 * static_cast<std::size_t>(x);
        p[0] = static_cast<unsigned char>((value >> 16) & 0xFF);
        p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
        p[2] = static_cast<unsigned char>(value & 0xFF);
      }
    }
  };
  for (int32_t y = 0; y < height; ++y) {
    if (y >= 3)
      settle(y - 3);
    int32_t* pending = scratch.data() + rowCells * static_cast<std::size_t>(y % 3);
    int32_t from = width, to = -1;
    for (int32_t near = std::max(0, y - 2); near <= std::min(height - 1, y + 2); ++near) {
      from = std::min(from, first[static_cast<std::size_t>(near)] - 2);
      to = std::max(to, last[static_cast<std::size_t>(near)] + 2);
    }
    from = std::max(from, 0);
    to = std::min(to, width - 1);
    searchFrom[y % 3] = from;
    searchTo[y % 3] = to;
    if (from > to)
      continue;
    const uint64_t* bits = cells.Row(y);
    const bool interiorRow = y >= 2 && y < height - 2;
    if (interiorRow)
      for (int32_t k = 0; k < 5; ++k) {
        window.bits[k] = cells.Row(y - 2 + k);
        window.pixels[k] = pixels + stride * static_cast<std::size_t>(y - 2 + k);
      }
    for (std::size_t w = static_cast<std::size_t>(from) >> 6; w <= static_cast<std::size_t>(to) >> 6; ++w) {
      const auto x0 = static_cast<int32_t>(w * 64);
      // The holes of this word between from and to.
      uint64_t holes = ~bits[w];
      if (from > x0)
        holes &= ~uint64_t{0} << (from - x0);
      if (to < x0 + 63)
        holes &= (uint64_t{1} << (to - x0 + 1)) - 1;
      while (holes != 0) {
        const int32_t x = x0 + __builtin_ctzll(holes);
        holes &= holes - 1;
        pending[x] = interiorRow && x >= 2 && x < width - 2 ? InteriorAverage(window, x) : average(x, y);
      }
    }
  }
  for (int32_t y = std::max(0, height - 3); y < height; ++y)
    settle(y);
}

}  // namespace

GSErrCode RectifyRaster(const ProjectiveTransform& t, const RasterHeader& source, const unsigned char* sourcePixels,
                        const unsigned char* palette, const RectifiedFrame& frame, unsigned char* targetPixels) {
  const RasterHeader& target = frame.header;
  const std::size_t sourceStride = BmpRowStride(static_cast<uint32_t>(source.width), source.bitsPerPixel);
  if (source.bitsPerPixel == 24) {
    FilledCells cells(target.width, target.height);
    if (!cells.Allocated())
      return kFacadeOutOfMemory;
    // Every pixel is written below (pushed, filled or white); only the rows' padding is cleared here.
    const std::size_t stride = BmpRowStride(static_cast<uint32_t>(target.width), 24);
    const std::size_t used = 3 * static_cast<std::size_t>(target.width);
    if (stride > used)
      for (int32_t y = 0; y < target.height; ++y)
        std::memset(targetPixels + stride * static_cast<std::size_t>(y) + used, 0, stride - used);
    PushPixels(t, source, frame, [&](int32_t tx, int32_t ty, int32_t row, int32_t column) {
      const unsigned char* from = sourcePixels + sourceStride * static_cast<std::size_t>(row) + 3 * static_cast<std::size_t>(column);
      unsigned char* to = targetPixels + stride * static_cast<std::size_t>(ty) + 3 * static_cast<std::size_t>(tx);
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      cells.Fill(tx, ty);
    });
    FillTrueColourHoles(target, targetPixels, cells);
    return NoError;
  }

  const std::size_t cellCount = static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height);
  GSHandle mapHandle = BMAllocateHandle(static_cast<GSSize>(cellCount * 4), 0, 0);
  if (mapHandle == nullptr)
    return kFacadeOutOfMemory;
  auto* map = reinterpret_cast<int32_t*>(*mapHandle);
  // Every target pixel is written from the map below; clearing them first keeps the row padding zero.
  std::memset(targetPixels, 0, target.imageSize);
  std::fill(map, map + cellCount, -1);
  const int32_t bits = source.bitsPerPixel;
  PushPixels(t, source, frame, [&](int32_t tx, int32_t ty, int32_t row, int32_t column) {
    map[static_cast<std::size_t>(ty) * target.width + tx] =
        PackedValueToIndex(RasterGetPixel(source, sourcePixels, column, row), bits);
  });
  const int32_t white = FindNearestPaletteColour(target, palette, 255, 255, 255);
  FillIndexMapHoles(target, map, palette);
  FillRemainingHoles(map, target.width, target.height, white);
  WriteMapToRaster(target, targetPixels, map);
  BMKillHandle(&mapHandle);
  return NoError;
}
