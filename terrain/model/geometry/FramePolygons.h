#pragma once
// The two polygons that fill the frame between a terrain's outline and a rectangle a margin outside its
// box, in the point form of library-part polygon arrays (15 a point, 900 an arc centre, 3015 an arc point
// drawn around the last centre, -1 the end). The tools write them into their objects' cut-line
// parameters, where the scripts cut away what lies outside the terrain.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "common/geometry/ZR_Poly.h"
#include "host/api/APICoord.h"

class FramePolygons {
public:
  double step = 0.0;
  API_Box3D box = {kEmptyMin, kEmptyMin, kEmptyMin, kEmptyMax, kEmptyMax, kEmptyMax};
  ZR_List<ZR_CoordLong> rectangle;
  ZR_List<ZR_CoordLong> outline;
  ZR_List<ZR_CoordLong> first;
  ZR_List<ZR_CoordLong> second;

  // Builds both polygons from the terrain's box and outline (clockwise, as the tools read it) with the
  // rectangle `step` outside the box. False when the outline has no two points to split it at.
  bool Build(const API_Box3D& terrainBox, const ZR_Poly& terrain, double margin);
  // The rectangle of the enlarged box: its corners from (xmin, ymin) up, right and down, closed.
  void MakeRectangle();
  // first: three rectangle corners from (xmin, ymin), then the outline from b back to a; second: the
  // other three corners from (xmax, ymax), then the outline from a back to b.
  void SplitOutline(int32_t a, int32_t b);
  // An anchor in the middle of an arc: the part of the arc on the chain's side, in place of the anchor
  // and its centre, at the chain's start (going back towards the arc's start) or end (coming from the
  // arc's end).
  void ArcAtChainStart(ZR_List<ZR_CoordLong>& polygon, int32_t index);
  void ArcAtChainEnd(ZR_List<ZR_CoordLong>& polygon, int32_t index);

private:
  // The empty box, as the stored records write the largest double.
  static constexpr double kEmptyMin = 1.79769313486231e308;
  static constexpr double kEmptyMax = -1.79769313486231e308;

  void Walk(ZR_List<ZR_CoordLong>& polygon, int32_t from, int32_t to);
  int32_t Previous(int32_t index) const;
  ZR_Arc ArcThrough(int32_t middle) const;
};

// Gives a polygon in walking order its final codes: ends become points, an arc point that came before
// its centre moves behind it, a centre keeps 900 and the two points after it get 3015, every other point
// 15; a copy of the first point closes it with -1.
void FinishGdlPolygon(ZR_List<ZR_CoordLong>& points);
