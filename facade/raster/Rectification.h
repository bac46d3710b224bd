#pragma once
// Straightening a facade photograph: the plane homography that maps four points on the placed picture
// to their real co-ordinates (an 8 x 8 linear system), the size of the straightened raster, the forward
// push of every source pixel to its target cell and the filling of the cells no pixel reached.
//
// Rasters are bitmap rows bottom-up described by a RasterHeader. The cell map is W' x H' 32-bit cells,
// cell (x, y) at y x W' + x with row 0 the bottom row; a cell holds a packed 24-bit colour (first pixel
// byte in bits 16-23), a palette index, or -1 for a hole.
#include <cstdint>

#include "facade/raster/BmpImage.h"
#include "host/gsroot/GSTypes.h"

// X = (a u + b v + c) / (g u + h v + 1), Y = (d u + e v + f) / (g u + h v + 1), with (u, v) a source
// pixel position from the bitmap's left and top edges.
struct ProjectiveTransform {
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
};

// Crout LU decomposition with implicit partial pivoting (a later row wins a tie), then forward and back
// substitution. matrix is (n + 1) x (n + 1) row by row, rhs and permutation n + 1 long, all addressed
// from 1. 0 with the solution in rhs; -1 at once, nothing changed, when a row is all zero.
int32_t SolveLinearSystem(double* matrix, double* rhs, int32_t* permutation, int32_t n);

// The homography from four source points (plan co-ordinates on the picture placed at xMin, yMin with
// size boxW x boxH, of W x H pixels) to four target points: 0, or -1 for a singular system (a..h then
// hold the target co-ordinates, which callers ignore). Points are x0, y0, ..., x3, y3.
int32_t BuildProjectiveSystem(const double source[8], const double target[8], int32_t W, int32_t H, double xMin,
                              double yMin, double boxW, double boxH, double* a, double* b, double* c, double* d,
                              double* e, double* f, double* g, double* h);
// The same into one record.
int32_t BuildProjectiveTransform(const double source[8], const double target[8], int32_t W, int32_t H, double xMin,
                                 double yMin, double boxW, double boxH, ProjectiveTransform& out);

// The straightened raster: the real extent of the mapped picture and the target header (width
// W' = H dX / dY truncated, the source's height, depth, resolution and palette counts).
struct RectifiedFrame {
  double minX = 0, minY = 0, dX = 0, dY = 0;
  RasterHeader header;
  uint32_t dataOffset = 0;
  uint32_t fileSize = 0;  // image size + data offset
};
// 0, or -1 when the transform cannot make a picture: a coefficient not finite, a denominator that is
// not positive at each corner of the picture, a real width or height not finite and positive, a target
// narrower than one pixel, or target pixels, block or cell map that do not fit the host's 32-bit sizes.
// Nothing is allocated.
int32_t PlanRectifiedRaster(const ProjectiveTransform& transform, const RasterHeader& source, uint32_t dataOffset,
                            RectifiedFrame& frame);

// The palette entry nearest to the colour (first of equal distances); -1 for an empty palette.
int32_t FindNearestPaletteColour(const RasterHeader& header, const unsigned char* palette, int32_t r, int32_t g,
                                 int32_t b);

// The steps of the straightening, each as the add-on runs it.
void ClearRasterAndMap(const RasterHeader& header, unsigned char* pixels, int32_t* map);
// Average of the first non-hole cell within two steps in each of the eight directions (down, left,
// right, up, down-right, down-left, up-right, up-left; down is row + 1); -1 when none.
int32_t AverageNeighbourColour(const int32_t* map, int32_t width, int32_t height, int32_t x, int32_t y);
// The same over palette indices (indices outside the palette are not taken), back to the nearest index.
int32_t AverageNeighbourIndex(const int32_t* map, int32_t width, int32_t height, const RasterHeader& header,
                              const unsigned char* palette, int32_t x, int32_t y);
// One hole-filling pass: every hole takes the average of the map as it stood before the pass. Without
// memory for the pass's scratch map nothing changes.
void FillMapHoles(const RasterHeader& header, int32_t* map);
void FillIndexMapHoles(const RasterHeader& header, int32_t* map, const unsigned char* palette);
void FillRemainingHoles(int32_t* map, int32_t width, int32_t height, int32_t value);
void WriteMapToRaster(const RasterHeader& header, unsigned char* pixels, const int32_t* map);

// The whole straightening into targetPixels (frame.header.imageSize bytes): every source pixel pushed
// by its top-left corner, later pixels over earlier ones, one fill pass, the rest white (or the palette
// index nearest white). 0, or 0x81060002 when the cell map cannot be allocated.
GSErrCode RectifyRaster(const ProjectiveTransform& transform, const RasterHeader& source,
                        const unsigned char* sourcePixels, const unsigned char* palette, const RectifiedFrame& frame,
                        unsigned char* targetPixels);
