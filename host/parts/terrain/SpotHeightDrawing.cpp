/*
 * Marks spot heights in the plan, each as a small cross with its level to two decimals.
 * DrawSpotHeightElement chooses among three sources: rows of survey points, a single level, or a
 * grid of levels. Array data comes through Cells, whose dimensions drive the loops, and each mark
 * is written by Mark. A recognised object returns true even when it yields no mark.
 */
#include "host/parts/terrain/SpotHeightDrawing.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/core/plan/DrawingHelpers.h"
#include "host/core/library/Library.h"

namespace HostCore {

namespace {

using namespace Drawing;

// The level a spot height carries where the terrain gives none.
constexpr double kNoLevel = -9999999999.0;

bool IsPart(const StoredElement& e, const char* name) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  return part > 0 && part == FindLibraryPart(name);
}

// The cells of a number array parameter, never more than its handle holds; dim1 and dim2 as declared.
std::vector<double> Cells(GSConstHandle params, const char* name, int32_t& dim1, int32_t& dim2) {
  // The dimensions stay 0 unless the whole array is accepted, so the callers' loops do not run on
  // a refused one.
  dim1 = dim2 = 0;
  const API_AddParType* p = FindParam(params, name);
  if (p == nullptr || !API_AddParIsArray(*p) || p->typeID == API_ParT_CString || p->value.array == nullptr ||
      p->dim1 <= 0 || p->dim2 <= 0)
    return {};
  const std::size_t stored = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(double);
  const std::size_t wanted = static_cast<std::size_t>(p->dim1) * static_cast<std::size_t>(p->dim2);
  // A short handle refuses the whole array instead of shortening it: a declared 3 by 4 needs 12
  // doubles, and 11 give nothing. Callers can therefore index any cell within dim1 and dim2.
  if (stored < wanted)
    return {};
  dim1 = p->dim1;
  dim2 = p->dim2;
  const double* cells = reinterpret_cast<const double*>(*p->value.array);
  return std::vector<double>(cells, cells + wanted);
}

void Mark(std::ostream& out, const API_Coord& at, double level, double w) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", level);
  // Half the cross's width: with w = 2 each arm reaches 6 from the point, 12 across. All sizes
  // here scale with w, so the mark keeps its proportions.
  const double s = 3 * w;
  out << "    <path class=\"spot-height\" d=\"M" << Pt({at.x - s, at.y}) << "L" << Pt({at.x + s, at.y}) << "M"
      << Pt({at.x, at.y - s}) << "L" << Pt({at.x, at.y + s}) << "\" stroke=\"#1565c0\" stroke-width=\""
      << Num(w) << "\"/>\n";
  out << "    <text class=\"spot-height\" x=\"" << Num(at.x + 2 * w) << "\" y=\"" << Num(-at.y - 2 * w)
      << "\" font-size=\"" << Num(8 * w) << "\" font-family=\"sans-serif\" fill=\"#1565c0\">" << text << "</text>\n";
}

}  // namespace

bool DrawSpotHeightElement(std::ostream& out, const StoredElement& e, double w) {
  const bool level = IsPart(e, "GD3_LEVEL_MARKER");
  if (!level && !IsPart(e, "GD3_POINT_MARKER"))
    return false;
  GSConstHandle params = e.memo.params.Get();
  const API_Coord origin = e.record.object.pos;
  int32_t dim1 = 0, dim2 = 0;
  if (!level) {
    const std::vector<double> cells = Cells(params, "coordinates", dim1, dim2);
    // A row must hold x, y and level; narrower arrays draw nothing, and further columns are
    // skipped by the stride.
    for (int32_t r = 0; dim2 >= 3 && r < dim1; ++r) {
      const double* row = cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(dim2);
      Mark(out, {origin.x + row[0], origin.y + row[1]}, row[2], w);
    }
    return true;
  }
  // Zero means a single level at the object's position; any other value selects the grid.
  if (Number(params, "matrice") == 0.0) {
    Mark(out, origin, Number(params, "livello_singolo"), w);
    return true;
  }
  // A map: rows along y, columns along x, from the object's origin by the steps.
  const double stepX = Number(params, "passo_X"), stepY = Number(params, "passo_Y");
  const std::vector<double> cells = Cells(params, "livello", dim1, dim2);
  for (int32_t j = 0; j < dim1; ++j)
    for (int32_t i = 0; i < dim2; ++i) {
      // Row by row storage: with 4 columns, j = 2 and i = 1 read cell 2 * 4 + 1 = 9.
      const double value = cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(dim2) + static_cast<std::size_t>(i)];
      // Exact comparison works because the marker is a whole number that a double holds exactly; a
      // rounded marker would be drawn as a level.
      if (value != kNoLevel)
        Mark(out, {origin.x + i * stepX, origin.y + j * stepY}, value, w);
    }
  return true;
}

}  // namespace HostCore
