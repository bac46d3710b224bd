#pragma once
// The Delete command's work on every pixel: each pixel centre of a placed picture, in plan
// co-ordinates, is classed against the boundary polygon, and the pixels inside (or outside) become white.
//
// The class of a pixel is exactly what PointInPolygon answers for its centre (4 inside; on a node, on an
// edge or outside is not inside). A column of centres is walked against that column's edge crossings:
// a centre away from every edge is inside when an odd number of crossings lies below it, which is what
// the ray test answers there; centres within an edge's tolerance band go to PointInPolygon itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "facade/geometry/Boundary.h"
#include "facade/raster/BmpImage.h"
#include "host/api/APICoord.h"

// Where a picture lies on the plan: its destination box and the bitmap's columns and rows.
struct PictureFrame {
  double left = 0, bottom = 0, right = 0, top = 0;
  int32_t columns = 0, rows = 0;
};

// The centre of pixel (x, y), y counted from the bottom: left + (x + 0.5) (right - left) / columns and
// likewise up. 0, or -1 (p untouched) when a count is 0.
int32_t PixelCentreToPlan(const PictureFrame& frame, API_Coord& p, int32_t x, int32_t y);

class PixelCentreClassifier {
public:
  // The polygon nodes[0..last], closed from last back to 0, with its box.
  PixelCentreClassifier(const PictureFrame& frame, const API_Coord* nodes, int32_t last, const PolygonBox& box);

  // inside[y x step] = 1 when the centre of pixel (x, y) is inside, else 0, for y = 0..rows - 1.
  void ClassifyColumn(int32_t x, uint8_t* inside, std::ptrdiff_t step = 1);
  // The same column as the rows where its class changes: rows counted in ascending height (row y when
  // the picture's box runs upwards, rows - 1 - y otherwise), the class outside below the first. A row
  // listed twice changes nothing. Sorted.
  void ColumnChanges(int32_t x, std::vector<int32_t>& changes);
  // Centres the last columns sent to PointInPolygon (for tests and measurements).
  int64_t ExactTests() const { return exactTests_; }

private:
  struct Interval {
    double low, high;
  };
  // An edge (from node `edge` to the next) and the columns it can matter to.
  struct EdgeColumns {
    int32_t first, last, edge;
  };
  // The column's edge crossings (sorted) and the merged bands of centres sent to the exact test; false
  // when every centre of the column is outside.
  bool PrepareColumn(int32_t x, double& px);
  // The first row (ascending height) above the height, or at or above it with orEqual: what
  // std::upper_bound, or std::lower_bound, answers on the rows' heights.
  int32_t FirstRow(double height, bool orEqual) const;
  void UpdateActiveEdges(int32_t x);
  bool OnActiveNodeOrEdge(const API_Coord& p) const;
  PictureFrame frame_;
  const API_Coord* nodes_;
  int32_t last_;
  PolygonBox box_;
  double slack_ = 0;  // the rounding margin kept around every band
  // The rows' centre heights in ascending order, and the row of each (the rows run downwards when the
  // picture's box is upside down).
  std::vector<double> heights_;
  bool upwards_ = true;
  double rowStep_ = 0;  // the spacing of heights_
  std::vector<EdgeColumns> edges_;   // by first column
  std::vector<EdgeColumns> active_;  // those of the last column asked
  std::size_t nextEdge_ = 0;
  int32_t lastColumn_ = -1;
  std::vector<double> crossings_;
  std::vector<Interval> near_;
  std::vector<int32_t> changes_;
  int64_t exactTests_ = 0;
};

// Delete's pixel step on raw bitmap rows (bottom-up): target = source, with white written where the
// centre is inside the polygon (deleteOutside false) or where it is not (deleteOutside true). The
// picture frame's counts are the raster's width and height.
void MaskRasterByPolygon(const RasterHeader& header, const unsigned char* source, unsigned char* target,
                         const PictureFrame& frame, const API_Coord* nodes, int32_t last, const PolygonBox& box,
                         bool deleteOutside, int32_t white);
