/*
 * Reads a triangle model stored in a library part, keeps its terrain faces and cuts them at evenly
 * spaced heights, then writes the cuts and a cut-and-fill table as SVG. Loading checks the
 * section's size before any triangle is decoded, and sides and bottom are filtered out before
 * slicing. Scaling to the object's box changes x and y alone, so slicing may come before
 * placement, as it does when contour lines are drawn, or after it, as with the result of
 * EmbeddedTerrainSurface. Lines and table are independent: either can appear without the other.
 */
#include "host/core/plan/DrawingHelpers.h"
#include "host/parts/terrain/ContourDrawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/api/APIParameters.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"

namespace HostCore {

namespace {

using namespace Drawing;

// The numeric cells of an array parameter, never more than its handle holds.
std::vector<double> Cells(GSConstHandle params, const char* name, int32_t& columns) {
  const API_AddParType* p = FindParam(params, name);
  // Zero columns tells the caller that the array is absent or of the wrong type, and makes its
  // later test for two columns fail.
  columns = 0;
  if (p == nullptr || p->typeID == API_ParT_CString || !API_AddParIsArray(*p) || p->value.array == nullptr)
    return {};
  columns = p->dim2;
  const std::size_t stored = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(double);
  const std::size_t cells = std::min(stored, static_cast<std::size_t>(std::max(0, p->dim1) * std::max(0, p->dim2)));
  const double* values = reinterpret_cast<const double*>(*p->value.array);
  return std::vector<double>(values, values + cells);
}

// The text cells of an array parameter: NUL-ended UTF-16 runs, one after the other.
std::vector<std::string> TextCells(GSConstHandle params, const char* name, int32_t& columns) {
  const API_AddParType* p = FindParam(params, name);
  columns = 0;
  std::vector<std::string> out;
  if (p == nullptr || p->typeID != API_ParT_CString || !API_AddParIsArray(*p) || p->value.array == nullptr)
    return out;
  columns = p->dim2;
  const std::size_t units = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(char16_t);
  const char16_t* text = reinterpret_cast<const char16_t*>(*p->value.array);
  const std::size_t wanted = static_cast<std::size_t>(std::max(0, p->dim1) * std::max(0, p->dim2));
  std::string cell;
  // A cell is stored when its NUL is met, so a NUL straight after another gives an empty cell and
  // keeps the labels in step with their rows. A last run without a NUL is dropped.
  for (std::size_t i = 0; i < units && out.size() < wanted; ++i) {
    if (text[i] == 0) {
      out.push_back(cell);
      cell.clear();
    } else {
      cell += API_UniCharToChar(text[i]);
    }
  }
  return out;
}

// Bytes 02 01 give 258. The unsigned char cast stops bytes of 0x80 and up from sign-extending over
// the higher ones, and widening before the shift lets n reach 8. The caller must make sure that at
// + n stays within the string.
uint64_t ReadLE(const std::string& bytes, std::size_t at, int n) {
  uint64_t value = 0;
  for (int i = 0; i < n; ++i)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])) << (8 * i);
  return value;
}

// The triangles of a saved model's data section 1 (a 32-bit count, then nine doubles per triangle);
// false when the section is missing or its size does not match its count.
bool ModelTriangles(const LibraryStore::Part& part, std::vector<std::array<API_Coord3D, 3>>& triangles) {
  triangles.clear();
  for (const LibraryStore::Section& section : part.sections) {
    // The first section that matches decides the result; if it is malformed, no later one is
    // tried.
    if (section.type != "3DBN" || section.subIdent != 1)
      continue;
    const std::string& bytes = section.bytes;
    if (bytes.size() < 4)
      return false;
    const uint64_t count = ReadLE(bytes, 0, 4);
    // Nine doubles take 72 bytes, so a count of 2 needs exactly 148. Matching the count to the
    // real size before resizing also bounds the allocation and keeps the reads below inside the
    // string. A count of 0 passes, which is why the callers test for an empty model.
    if ((bytes.size() - 4) / 72 != count || (bytes.size() - 4) % 72 != 0)
      return false;
    triangles.resize(static_cast<std::size_t>(count));
    std::size_t at = 4;
    for (auto& t : triangles)
      for (API_Coord3D& v : t) {
        v.x = std::bit_cast<double>(ReadLE(bytes, at, 8));
        v.y = std::bit_cast<double>(ReadLE(bytes, at + 8, 8));
        v.z = std::bit_cast<double>(ReadLE(bytes, at + 16, 8));
        at += 24;
      }
    return true;
  }
  return false;
}

// The terrain's surface among the model's faces: neither the vertical sides nor the flat bottom (the
// faces lying on the model's lowest level).
std::vector<std::array<API_Coord3D, 3>> SurfaceTriangles(const std::vector<std::array<API_Coord3D, 3>>& model) {
  double bottom = HUGE_VAL;
  for (const auto& t : model)
    for (const API_Coord3D& v : t)
      bottom = std::min(bottom, v.z);
  std::vector<std::array<API_Coord3D, 3>> surface;
  for (const auto& t : model) {
    const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, vx = t[2].x - t[0].x, vy = t[2].y - t[0].y;
    // Twice the triangle's area seen from above; a vertical face projects to a line and gives
    // about zero.
    const double planArea = std::abs(ux * vy - uy * vx);
    // All three vertices must lie at the lowest height: with the bottom at 0, a face with heights
    // 0, 0 and 1 is kept.
    const bool onBottom = std::all_of(t.begin(), t.end(), [&](const API_Coord3D& v) { return v.z <= bottom + 1e-9; });
    if (planArea > 1e-12 && !onBottom)
      surface.push_back(t);
  }
  return surface;
}

}  // namespace

// Goes through the triangles once and visits just the levels within each one's height range. The
// segments stay unjoined, and an edge is interpolated in the direction its triangle lists it, so
// ends shared by neighbours may differ by rounding; LevelContours is the one to use where rings
// are needed.
std::vector<std::vector<ContourSegment>> SliceContours(const std::vector<std::array<API_Coord3D, 3>>& triangles,
                                                       double first, double last, double step, std::size_t maxLevels) {
  std::vector<std::vector<ContourSegment>> levels;
  // The comparisons are negated so that NaN is refused too.
  if (!(step > 0.0) || !(last >= first) || !std::isfinite(first) || !std::isfinite(last))
    return levels;
  // The small addition saves a last level lost to rounding: 0.3 / 0.1 comes out just under 3, and
  // without it the range 0 to 0.3 would end at 0.2.
  const double span = std::floor((last - first) / step + 1e-9);
  // Capped while still a double, because converting a value too large for size_t is undefined.
  const std::size_t count = static_cast<std::size_t>(std::min(span, static_cast<double>(maxLevels) - 1.0)) + 1;
  levels.resize(count);
  for (const auto& t : triangles) {
    const double zMin = std::min({t[0].z, t[1].z, t[2].z});
    const double zMax = std::max({t[0].z, t[1].z, t[2].z});
    // With first 10, step 0.5 and heights 10.7 to 11.6, from is ceil(1.4) = 2 and to is floor(3.2)
    // = 3, which are the levels 11.0 and 11.5. A triangle outside the range gets to < from and is
    // skipped. The tolerances may let in a level it just misses, but the side test below then
    // finds no crossing.
    const double from = std::max(0.0, std::ceil((zMin - first) / step - 1e-9));
    const double to = std::min(static_cast<double>(count - 1), std::floor((zMax - first) / step + 1e-9));
    for (double kk = from; kk <= to; kk += 1.0) {
      const std::size_t k = static_cast<std::size_t>(kk);
      // Multiplied out from k rather than summed, so rounding does not build up and the height
      // matches the one DrawContourElement writes as data-level.
      const double h = first + static_cast<double>(k) * step;
      API_Coord ends[2];
      int n = 0;
      for (int e = 0; e < 3 && n < 2; ++e) {
        const API_Coord3D& p = t[static_cast<std::size_t>(e)];
        const API_Coord3D& q = t[static_cast<std::size_t>((e + 1) % 3)];
        const bool pAbove = p.z >= h, qAbove = q.z >= h;
        if (pAbove == qAbove)
          continue;
        // The two ends lie on different sides of h, so the divisor is not zero.
        const double s = (h - p.z) / (q.z - p.z);
        ends[n++] = {p.x + s * (q.x - p.x), p.y + s * (q.y - p.y)};
      }
      if (n == 2 && (ends[0].x != ends[1].x || ends[0].y != ends[1].y))
        levels[k].push_back({ends[0], ends[1]});
    }
  }
  return levels;
}

bool IsContourElement(const StoredElement& e) {
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const int32_t part = e.record.object.libInd;
  return part > 0 && part == FindLibraryPart("GD3_CONTOURLINES");
}

bool EmbeddedTerrainSurface(const StoredElement& e, std::vector<std::array<API_Coord3D, 3>>& surface) {
  // Cleared first, so the surface is empty whenever the result is false.
  surface.clear();
  if (e.record.header.typeID != APIElem::Object)
    return false;
  const API_ObjectType& object = e.record.object;
  std::vector<std::array<API_Coord3D, 3>> model;
  const int32_t index = FindLibraryPart(Text(e.memo.params.Get(), "macro_name"));
  const LibraryStore::Part* part = index > 0 ? LibraryStore::PartAt(index) : nullptr;
  if (part == nullptr || part->missing || !ModelTriangles(*part, model) || model.empty())
    return false;
  // The corner is taken over the whole model, sides and bottom included, so dropping those faces
  // cannot shift the surface.
  double xMin = HUGE_VAL, yMin = HUGE_VAL;
  for (const auto& t : model)
    for (const API_Coord3D& v : t) {
      xMin = std::min(xMin, v.x);
      yMin = std::min(yMin, v.y);
    }
  // A part with a = 20 placed at xRatio = 30 gives 1.5, so a point 4 from the model's left edge
  // lands 6 from the object's position. A size that is not positive leaves that axis unscaled.
  const double sx = part->a > 0.0 && object.xRatio > 0.0 ? object.xRatio / part->a : 1.0;
  const double sy = part->b > 0.0 && object.yRatio > 0.0 ? object.yRatio / part->b : 1.0;
  surface = SurfaceTriangles(model);
  for (auto& t : surface)
    for (API_Coord3D& v : t) {
      v.x = object.pos.x + (v.x - xMin) * sx;
      v.y = object.pos.y + (v.y - yMin) * sy;
    }
  return true;
}

bool DrawContourElement(std::ostream& out, const StoredElement& e, double w) {
  if (!IsContourElement(e))
    return false;
  GSConstHandle params = e.memo.params.Get();
  const API_ObjectType& object = e.record.object;

  // The embedded model stands where the terrain stood when the object was placed; the object's box
  // (position, A and B) says where it stands now, as the part's script scales it.
  std::vector<std::array<API_Coord3D, 3>> model;
  const int32_t index = FindLibraryPart(Text(params, "macro_name"));
  const LibraryStore::Part* part = index > 0 ? LibraryStore::PartAt(index) : nullptr;
  if (part != nullptr && !part->missing && ModelTriangles(*part, model) && !model.empty()) {
    const std::vector<std::array<API_Coord3D, 3>> surface = SurfaceTriangles(model);
    double xMin = HUGE_VAL, yMin = HUGE_VAL;
    for (const auto& t : model)
      for (const API_Coord3D& v : t) {
        xMin = std::min(xMin, v.x);
        yMin = std::min(yMin, v.y);
      }
    const double sx = part->a > 0.0 && object.xRatio > 0.0 ? object.xRatio / part->a : 1.0;
    const double sy = part->b > 0.0 && object.yRatio > 0.0 ? object.yRatio / part->b : 1.0;
    auto place = [&](const API_Coord& c) {
      return API_Coord{object.pos.x + (c.x - xMin) * sx, object.pos.y + (c.y - yMin) * sy};
    };
    const double first = Number(params, "quota_minima"), last = Number(params, "quota_massima");
    const double step = Number(params, "passo");
    const std::vector<std::vector<ContourSegment>> levels = SliceContours(surface, first, last, step);
    for (std::size_t k = 0; k < levels.size(); ++k) {
      if (levels[k].empty())
        continue;
      out << "    <path class=\"contour\" data-level=\"" << Num(first + static_cast<double>(k) * step) << "\" d=\"";
      // Each segment is its own move and line, so the pieces need no joining or order.
      for (const ContourSegment& s : levels[k])
        out << "M" << Pt(place(s.a)) << "L" << Pt(place(s.b));
      out << "\" fill=\"none\" stroke=\"#8d6e63\" stroke-width=\"" << Num(w) << "\"/>\n";
    }
  }

  // The cut-and-fill table: one row per operation, its two labels, cut and fill.
  int32_t numberColumns = 0, textColumns = 0;
  const std::vector<double> numbers = Cells(params, "quantita", numberColumns);
  const std::vector<std::string> labels = TextCells(params, "identificatori", textColumns);
  if (numberColumns == 2 && textColumns == 2) {
    // Five numbers and six labels give two rows: an incomplete pair or a row without its
    // counterpart is left out.
    const std::size_t rows = std::min(numbers.size(), labels.size()) / 2;
    // A single row with blank labels and zero volumes counts as no table. Testing rows first
    // ensures that the two entries read here exist.
    const bool placeholder = rows == 1 && labels[0].empty() && labels[1].empty() && numbers[0] == 0.0 && numbers[1] == 0.0;
    if (rows > 0 && !placeholder) {
      const double size = 9 * w;
      // Counted in plan direction, y up: with w = 1 the size is 9, so the rows sit 18, then 31.5
      // units below the object's position, and y is negated when written.
      double y = object.pos.y - 2 * size;
      out << "    <g class=\"volumes\" font-size=\"" << Num(size) << "\" font-family=\"sans-serif\" fill=\"#4e342e\">\n";
      for (std::size_t r = 0; r < rows; ++r, y -= 1.5 * size) {
        char cut[32], fill[32];
        std::snprintf(cut, sizeof cut, "%.3f", numbers[r * 2]);
        std::snprintf(fill, sizeof fill, "%.3f", numbers[r * 2 + 1]);
        out << "      <text class=\"volume\" data-cut=\"" << Num(numbers[r * 2]) << "\" data-fill=\""
            << Num(numbers[r * 2 + 1]) << "\" x=\"" << Num(object.pos.x) << "\" y=\"" << Num(-y) << "\">"
            << Escape(labels[r * 2]) << " " << Escape(labels[r * 2 + 1]) << " cut " << cut << " fill " << fill
            << "</text>\n";
      }
      out << "    </g>\n";
    }
  }
  return true;
}

}  // namespace HostCore
