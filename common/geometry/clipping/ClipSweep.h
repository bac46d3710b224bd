#pragma once
// The scanbeam sweep behind ZR_HPoly::Clip (after Vatti): bounds from local minima, scanbeams between
// vertex heights, an active edge table, output contours grown at scanbeam boundaries and crossings.
// Internal to the clipping folder: its records live in ClipSweep.cpp only.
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

  // Whether the sink wants to know where the contours may meet; then, unless the sweep cannot tell, it
  // is told after the contours: no output vertex lies closer than `clearance` to an input edge that
  // does not run through it, nor to an output vertex elsewhere, and the only vertices written more than
  // once (where contours may meet at one point) are the `count` places given.
  virtual bool WantsMeetings() const { return false; }
  virtual void Meetings(double clearance, const API_Coord* places, int32_t count) {}

protected:
  ~OutputSink() = default;
};

// Runs the operation (0 difference, 1 intersection, 2 exclusive or, 3 union) on the subject and the
// clip, each read by the even-odd rule. Answers the number of contours handed to the sink.
int32_t Run(int32_t operation, const ContourInput* subject, int32_t subjectCount, const ContourInput* clip,
            int32_t clipCount, OutputSink& sink);

}  // namespace ZR_ClipSweep
