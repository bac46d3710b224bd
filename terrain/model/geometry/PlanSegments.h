#pragma once
// Straight segments from the selected plan elements (lines, arcs, circles, polylines, splines), for
// contour lines drawn from 2D elements: curves become chords, as many per curve as the host's arc
// resolution, and a segment that would cross one already listed is left out. The heads of the elements
// read are recorded whether or not a segment of theirs was added.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Segment2D.h"
#include "host/api/APIElements.h"

bool AddLineSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads);
bool AddArcSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads);
bool AddCircleSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads);
bool AddPolylineSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments,
                         ZR_List<API_Elem_Head>& heads);
bool AddSplineSegments(bool option1, bool option2, ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& heads);

// Whether s crosses a listed segment; a listed segment with an end on an end of s never counts.
bool SegmentCrossesList(const ZR_Segment2D& s, const ZR_List<ZR_Segment2D>& list);

// The same answer as SegmentCrossesList for a list that grows: the listed segments are kept in a grid of
// cells, so that a test looks only at the segments near s.
class SegmentCrossings {
public:
  explicit SegmentCrossings(ZR_List<ZR_Segment2D>& list);
  bool Crosses(const ZR_Segment2D& s) const;
  // Appends s to the list and to the grid.
  void Append(const ZR_Segment2D& s);

private:
  void Index(int32_t position);
  void Rebuild();
  // Visits the cells of the segment's box; false (nothing visited) when they are more than kMostCells.
  template <typename Visit>
  bool ForCells(const ZR_Segment2D& s, Visit visit) const;

  static constexpr int64_t kMostCells = 256;

  ZR_List<ZR_Segment2D>& list_;
  double cell_ = 1.0;
  double totalLength_ = 0.0;
  int32_t indexedAtBuild_ = 0;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
  std::vector<int32_t> long_;  // listed segments too long for the grid
  mutable std::vector<uint32_t> seen_;
  mutable uint32_t stamp_ = 0;
};

// Orders the segments into chains, each segment's end touching the next one's begin (within 5e-5);
// segments where three or more meet come first.
void ChainSegments(ZR_List<ZR_Segment2D>& segments);
