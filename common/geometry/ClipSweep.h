#pragma once
// The scanbeam sweep behind ZR_HPoly::Clip (after Vatti): bounds from local minima, scanbeams between
// vertex heights, an active edge table, output contours grown at scanbeam boundaries and crossings.
// Internal to the geometry folder: its records live in ClipSweep.cpp only.
#include <cstdint>

#include "host/api/APICoord.h"

namespace ZR_ClipSweep {

// One input contour: its nodes as a closed ring, and whether it takes part in the sweep.
struct ContourInput {
  const API_Coord* nodes;
  int32_t count;
  bool contributes;
};

// Receives the output contours, in output-list order (the most recently started first).
class OutputSink {
public:
  // A contour of at least three vertices: an outer contour counter-clockwise, a hole clockwise.
  virtual void Contour(const API_Coord* points, int32_t count, bool hole) = 0;

protected:
  ~OutputSink() = default;
};

// Runs the operation (0 difference, 1 intersection, 2 exclusive or, 3 union) on the subject and the
// clip, each read by the even-odd rule. Answers the number of contours handed to the sink.
int32_t Run(int32_t operation, const ContourInput* subject, int32_t subjectCount, const ContourInput* clip,
            int32_t clipCount, OutputSink& sink);

}  // namespace ZR_ClipSweep
