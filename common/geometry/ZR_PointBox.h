#pragma once
// The box of points taken one after the other: each bound is std::min / std::max of the bound so far and
// the point's coordinate, in the order the points come (so a NaN coordinate never enters a bound that
// holds a number, and of +0 and -0 the bound keeps the one it had). Where SSE2 is there both coordinates
// go in one step: MINPD answers its second operand unless its first is less, which is std::min with the
// operands swapped, and MAXPD likewise std::max; the bounds are then bit for bit those of the plain form.
#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/geometry/ZR_Box.h"
#include "host/api/APICoord.h"

class ZR_PointBox {
public:
  explicit ZR_PointBox(const ZR_Box& start) {
#if defined(__SSE2__)
    lo_ = _mm_set_pd(start.yMin, start.xMin);
    hi_ = _mm_set_pd(start.yMax, start.xMax);
#else
    box_ = start;
#endif
  }
  // The box of one point.
  explicit ZR_PointBox(const API_Coord& p) : ZR_PointBox(ZR_Box{p.x, p.y, p.x, p.y}) {}

  void Add(const API_Coord& p) {
#if defined(__SSE2__)
    const __m128d q = _mm_loadu_pd(&p.x);
    lo_ = _mm_min_pd(q, lo_);
    hi_ = _mm_max_pd(q, hi_);
#else
    box_.xMin = std::min(box_.xMin, p.x);
    box_.yMin = std::min(box_.yMin, p.y);
    box_.xMax = std::max(box_.xMax, p.x);
    box_.yMax = std::max(box_.yMax, p.y);
#endif
  }
  void Add(const API_Coord* points, std::size_t count) {
    for (const API_Coord* const end = points + count; points != end; ++points)
      Add(*points);
  }

  ZR_Box Box() const {
#if defined(__SSE2__)
    ZR_Box box;
    _mm_storel_pd(&box.xMin, lo_);
    _mm_storeh_pd(&box.yMin, lo_);
    _mm_storel_pd(&box.xMax, hi_);
    _mm_storeh_pd(&box.yMax, hi_);
    return box;
#else
    return box_;
#endif
  }

private:
#if defined(__SSE2__)
  __m128d lo_;
  __m128d hi_;
#else
  ZR_Box box_;
#endif
};
