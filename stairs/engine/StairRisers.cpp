// Riser distribution: a stair's risers shared among its elements in proportion to their lengths.
#include <algorithm>
#include <cmath>
#include <vector>

#include "stairs/engine/StairEngine.h"
#include "stairs/model/StairElement.h"

void StairDistributeRisers(ZR_List<int32_t>& counts, ZR_List<int32_t>& minimums, double totalHeight,
                           double riserHeight) {
  const int32_t n = std::min(counts.GetCount(), StairElementList.GetCount());
  minimums.SetSize(n);
  if (minimums.GetCount() != n)
    return;
  // Up to the next whole riser unless the excess is below a tenth of one.
  double risers = std::trunc(totalHeight / riserHeight + 0.9);
  std::vector<double> lengths(static_cast<std::size_t>(n), 0.0);
  double total = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const StairElement& e = StairElementList[i];
    if (counts[i] != 0) {
      minimums[i] = 1;
      risers -= 1.0;
      continue;
    }
    minimums[i] = std::max(e.side1Edges.GetCount(), e.side2Edges.GetCount());
    lengths[i] = std::min(e.side1Length, e.side2Length);
    total += lengths[i];
  }
  // Each pass shares what is left; an element whose share falls below its minimum is fixed at it and the
  // pass starts again without it.
  for (bool fixed = true; fixed;) {
    fixed = false;
    const double step = total / risers;
    double remaining = risers;
    for (int32_t i = 0; i < n && !fixed; ++i) {
      if (counts[i] == -1)
        continue;
      const double share = i == n - 1 ? remaining : std::trunc(lengths[i] / step + 0.5);
      counts[i] = std::isfinite(share) ? static_cast<int32_t>(std::clamp(share, -1.0e9, 1.0e9)) : 0;
      if (counts[i] >= minimums[i]) {
        remaining -= counts[i];
        continue;
      }
      risers -= minimums[i];
      total -= lengths[i];
      counts[i] = -1;
      if (std::fabs(total) <= 1e-5) {
        for (int32_t k = 0; k < n; ++k)
          counts[k] = minimums[k];
        return;
      }
      fixed = true;
    }
  }
  for (int32_t i = 0; i < n; ++i)
    if (counts[i] == -1)
      counts[i] = minimums[i];
}
