#include "panels/layout/FootprintClassification.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "panels/geometry/ClipperContours.h"
#include "panels/geometry/PolygonClipper.h"

int32_t ClipElementToOutline(const ZR_List<Poly2D>& outline, const ZR_List<Poly2D>& footprint, double* area,
                             bool compareHoles) {
  ZR_List<Poly2D> pieces;
  ClipPolygons(ZR_ClipIntersection, outline, footprint, pieces);
  if (pieces.GetCount() == 0)
    return kFootprintOutside;
  if (pieces.GetCount() == 1 && Poly2DListsEqual(footprint, pieces, compareHoles))
    return kFootprintWhole;
  if (area != nullptr) {
    double sum = 0.0;
    for (int32_t i = 0; i < pieces.GetCount(); ++i)
      sum += Poly2DArea(pieces[i]);
    *area = sum;
  }
  return kFootprintCut;
}

namespace {

constexpr double kStructureHalfWidth = 0.0125;
constexpr double kBeamShortening = 0.01;
// A footprint that no outline edge comes this near lies whole inside or whole outside.
constexpr double kClearance = 1e-6;

// The outline's edges in horizontal bands, so that a footprint far from every edge is told inside or
// outside without a clipper run: such a footprint's intersection with the outline is either itself
// (the clipper's "whole") or nothing. Only footprints near an edge go through the clipper.
class OutlineBands {
public:
  explicit OutlineBands(const ZR_List<Poly2D>& outline) {
    for (int32_t c = 0; c < outline.GetCount(); ++c) {
      const Poly2D& contour = outline[c];
      const int32_t n = std::min(contour.count, contour.vertices.GetCount());
      std::array<double, 4> box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
      for (int32_t i = 0; i < n; ++i) {
        const API_Coord& p = contour.vertices[i];
        box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
      }
      boxes_.push_back(box);
      if (!contour.closed || n < 2)
        continue;
      for (int32_t i = 0; i < n; ++i)
        edges_.push_back({contour.vertices[i], contour.vertices[(i + 1) % n]});
    }
    if (edges_.empty())
      return;
    yMin_ = HUGE_VAL;
    double yMax = -HUGE_VAL;
    for (const Edge& e : edges_)
      yMin_ = std::min({yMin_, e.a.y, e.b.y}), yMax = std::max({yMax, e.a.y, e.b.y});
    bands_.resize(std::max<std::size_t>(1, edges_.size()));
    height_ = std::max((yMax - yMin_) / static_cast<double>(bands_.size()), 1e-9);
    for (std::size_t k = 0; k < edges_.size(); ++k) {
      const Edge& e = edges_[k];
      for (std::size_t band = Band(std::min(e.a.y, e.b.y)); band <= Band(std::max(e.a.y, e.b.y)); ++band)
        bands_[band].push_back(static_cast<int32_t>(k));
    }
  }

  // Whether an edge's box meets the box (x0, y0)-(x1, y1).
  bool Near(double x0, double y0, double x1, double y1) const {
    if (edges_.empty())
      return false;
    for (std::size_t band = Band(y0); band <= Band(y1); ++band)
      for (int32_t k : bands_[band]) {
        const Edge& e = edges_[static_cast<std::size_t>(k)];
        if (std::max(e.a.x, e.b.x) >= x0 && std::min(e.a.x, e.b.x) <= x1 && std::max(e.a.y, e.b.y) >= y0 &&
            std::min(e.a.y, e.b.y) <= y1)
          return true;
      }
    return false;
  }

  // The outline cut to the box (x0, y0)-(x1, y1), contour by contour (Sutherland-Hodgman): inside the
  // box it covers exactly what the outline covers, so a footprint well inside the box meets it as it
  // meets the whole outline, at the cost of the few edges near it. A contour apart from the box is left
  // out; what the cut leaves along the box's sides lies away from the footprint.
  void Window(const ZR_List<Poly2D>& outline, double x0, double y0, double x1, double y1, ZR_List<Poly2D>& out) const {
    out.Clear();
    std::vector<API_Coord> ring, next;
    for (int32_t c = 0; c < outline.GetCount(); ++c) {
      const Poly2D& contour = outline[c];
      const int32_t n = std::min(contour.count, contour.vertices.GetCount());
      if (!contour.closed || n < 3 || boxes_[static_cast<std::size_t>(c)][0] > x1 ||
          boxes_[static_cast<std::size_t>(c)][2] < x0 || boxes_[static_cast<std::size_t>(c)][1] > y1 ||
          boxes_[static_cast<std::size_t>(c)][3] < y0)
        continue;
      ring.assign(&contour.vertices[0], &contour.vertices[0] + n);
      // Keeps the side of each box edge where value(p) <= limit.
      auto cut = [&](auto value, double limit) {
        next.clear();
        for (std::size_t i = 0; i < ring.size(); ++i) {
          const API_Coord& p = ring[i];
          const API_Coord& q = ring[(i + 1) % ring.size()];
          const double vp = value(p) - limit, vq = value(q) - limit;
          if (vp <= 0)
            next.push_back(p);
          if ((vp < 0 && vq > 0) || (vp > 0 && vq < 0)) {
            const double t = vp / (vp - vq);
            next.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
          }
        }
        ring.swap(next);
      };
      cut([](const API_Coord& p) { return p.x; }, x1);
      cut([](const API_Coord& p) { return -p.x; }, -x0);
      cut([](const API_Coord& p) { return p.y; }, y1);
      cut([](const API_Coord& p) { return -p.y; }, -y0);
      if (ring.size() < 3)
        continue;
      Poly2D piece;
      piece.closed = true;
      for (const API_Coord& p : ring)
        piece.vertices.Insert(p, -1);
      piece.count = piece.vertices.GetCount();
      out.Insert(piece, -1);
    }
  }

  // Even-odd: the crossings of a ray from the point towards +x.
  bool Inside(double x, double y) const {
    if (edges_.empty() || y < yMin_)
      return false;
    bool inside = false;
    for (int32_t k : bands_[Band(y)]) {
      const Edge& e = edges_[static_cast<std::size_t>(k)];
      if ((e.a.y > y) != (e.b.y > y) && x < e.a.x + (y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y))
        inside = !inside;
    }
    return inside;
  }

private:
  struct Edge {
    API_Coord a, b;
  };
  std::size_t Band(double y) const {
    const double k = std::floor((y - yMin_) / height_);
    if (!(k > 0.0))
      return 0;
    return std::min(static_cast<std::size_t>(k), bands_.size() - 1);
  }

  std::vector<Edge> edges_;
  std::vector<std::array<double, 4>> boxes_;  // per contour: x min, y min, x max, y max
  std::vector<std::vector<int32_t>> bands_;
  double yMin_ = 0.0, height_ = 1.0;
};

}  // namespace

bool ClassifyFootprints(const ZR_List<Poly2D>& outline, const ZR_List<API_Coord>& centres,
                        const ZR_List<API_Coord>& supportOffsets, double hx, double hy, const API_Coord& origin,
                        double angle, double minimumArea, LayoutCodes& out) {
  const int32_t n = centres.GetCount();
  if (supportOffsets.GetCount() < n)
    return false;
  out.panels.Clear();
  out.supports.Clear();
  out.beams.Clear();
  const double c = std::cos(angle), s = std::sin(angle);
  auto turned = [&](double x, double y) -> ZR_CoordLong {
    const double dx = x - origin.x, dy = y - origin.y;
    return {origin.x + c * dx - s * dy, origin.y + s * dx + c * dy, 15};
  };
  const OutlineBands bands(outline);
  // One footprint rebuilt in the same lists for every cell.
  ZR_List<ZR_CoordLong> corners;
  ZR_List<Poly2D> footprint, local;
  auto classify = [&](double x, double y, double ex, double ey, double* area) {
    corners.Clear();
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const auto& [sx, sy] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
      const ZR_CoordLong corner = turned(x + sx * ex, y + sy * ey);
      x0 = std::min(x0, corner.x), x1 = std::max(x1, corner.x);
      y0 = std::min(y0, corner.y), y1 = std::max(y1, corner.y);
      corners.Insert(corner, -1);
    }
    if (!bands.Near(x0 - kClearance, y0 - kClearance, x1 + kClearance, y1 + kClearance)) {
      const ZR_CoordLong middle = turned(x, y);
      return bands.Inside(middle.x, middle.y) ? kFootprintWhole : kFootprintOutside;
    }
    ZR_CoordLong closing = corners[0];
    closing.code = -1;
    corners.Insert(closing, -1);
    footprint.Clear();
    PointsToPoly2DList(corners, footprint, false, 60);
    const double margin = 0.05 + std::max(x1 - x0, y1 - y0);
    bands.Window(outline, x0 - margin, y0 - margin, x1 + margin, y1 + margin, local);
    return ClipElementToOutline(local, footprint, area, false);
  };
  for (int32_t i = 0; i < n; ++i) {
    const API_Coord& p = centres[i];
    const API_Coord& offset = supportOffsets[i];
    double area = 0.0;
    int32_t panel = classify(p.x, p.y, hx, hy, &area);
    if (panel == kFootprintCut && std::fabs(area) <= minimumArea)
      panel = kFootprintOutside;
    const int32_t support = classify(p.x - hx + offset.x, p.y - hy + offset.y, kStructureHalfWidth, kStructureHalfWidth, nullptr);
    const int32_t bottom = classify(p.x, p.y - hy, hx - kBeamShortening, kStructureHalfWidth, nullptr);
    const int32_t left = classify(p.x - hx, p.y, kStructureHalfWidth, hy - kBeamShortening, nullptr);
    if (!out.panels.Insert(panel, -1) || !out.supports.Insert(support, -1) || !out.beams.Insert(bottom, -1) ||
        !out.beams.Insert(left, -1))
      return false;
  }
  return true;
}
