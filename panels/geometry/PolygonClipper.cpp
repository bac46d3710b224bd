#include "panels/geometry/PolygonClipper.h"

#include <algorithm>
#include <cfloat>
#include <utility>
#include <vector>

#include "common/geometry/ClipSweep.h"
#include "common/geometry/ZR_Box.h"
#include "common/geometry/ZR_PointBox.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

// The number of vertices of a contour that are read: its count, never more than it holds.
int32_t ReadCount(const Poly2D& poly) {
  return std::clamp(poly.count, 0, poly.vertices.GetCount());
}

ZR_Box ContourBox(const Poly2D& poly) {
  ZR_PointBox box(ZR_Box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX});
  const int32_t n = ReadCount(poly);
  if (n > 0)
    box.Add(&poly.vertices[0], static_cast<std::size_t>(n));
  return box.Box();
}

std::vector<ZR_ClipSweep::ContourInput> SweepInputs(const ZR_List<Poly2D>& list) {
  std::vector<ZR_ClipSweep::ContourInput> inputs;
  inputs.reserve(static_cast<std::size_t>(list.GetCount()));
  for (int32_t c = 0; c < list.GetCount(); ++c) {
    const Poly2D& poly = list[c];
    const int32_t n = ReadCount(poly);
    inputs.push_back({n > 0 ? &poly.vertices[0] : nullptr, n, n > 0});
  }
  return inputs;
}

// Under difference and intersection a contour whose box meets no box of the other side cannot change
// the result (for the subject only under intersection): it is left out of the sweep. Boxes that merely
// touch count as meeting.
void LeaveOutDisjoint(int32_t operation, const ZR_List<Poly2D>& subject, const ZR_List<Poly2D>& clip,
                      std::vector<ZR_ClipSweep::ContourInput>& subjectInputs,
                      std::vector<ZR_ClipSweep::ContourInput>& clipInputs) {
  std::vector<ZR_Box> subjectBoxes, clipBoxes;
  subjectBoxes.reserve(subjectInputs.size());
  for (int32_t s = 0; s < subject.GetCount(); ++s)
    subjectBoxes.push_back(ContourBox(subject[s]));
  clipBoxes.reserve(clipInputs.size());
  for (int32_t c = 0; c < clip.GetCount(); ++c)
    clipBoxes.push_back(ContourBox(clip[c]));
  std::vector<bool> subjectMet(subjectBoxes.size(), false);
  for (std::size_t c = 0; c < clipBoxes.size(); ++c) {
    const ZR_Box& cb = clipBoxes[c];
    bool met = false;
    for (std::size_t s = 0; s < subjectBoxes.size(); ++s) {
      const ZR_Box& sb = subjectBoxes[s];
      if (sb.xMax >= cb.xMin && sb.xMin <= cb.xMax && sb.yMax >= cb.yMin && sb.yMin <= cb.yMax) {
        met = true;
        subjectMet[s] = true;
      }
    }
    if (!met)
      clipInputs[c].contributes = false;
  }
  if (operation == kClipIntersection) {
    for (std::size_t s = 0; s < subjectBoxes.size(); ++s)
      if (!subjectMet[s])
        subjectInputs[s].contributes = false;
  }
}

// Appends one contour to the list. Every step that needs memory is checked: a contour must never come
// out with fewer vertices than its count says. The new element is made in its place at the list's end,
// its vertex list made at its size in one allocation, rather than made empty and grown (or made aside
// and copied in, which would take and free two more host handles per contour).
void AppendContour(ZR_List<Poly2D>& list, const API_Coord* points, int32_t count, bool hole) {
  const int32_t index = list.GetCount();
  auto make = [points, count, hole](int32_t) {
    return Poly2D{true, hole, count, ZR_List<API_Coord>(count, [points](int32_t i) { return points[i]; })};
  };
  if (!list.AppendMade(1, make))
    throw GS::OutOfMemoryException();
  if (list[index].vertices.GetCount() != count) {
    list.Delete(index);
    throw GS::OutOfMemoryException();
  }
}

// Hands the sweep's chains to a list, in the order the sweep gives them.
class Poly2DCollector : public ZR_ClipSweep::OutputSink {
public:
  explicit Poly2DCollector(ZR_List<Poly2D>& target) : target_(target) {}
  void Contour(const API_Coord* points, int32_t count, bool hole) override {
    // A chain can end on its own first vertex (a crossing computed exactly there): the closing vertex is
    // implied, so the repeat goes, and with it a chain left too short to enclose anything.
    while (count > 1 && points[count - 1].x == points[0].x && points[count - 1].y == points[0].y)
      --count;
    if (count >= 3)
      AppendContour(target_, points, count, hole);
  }

private:
  ZR_List<Poly2D>& target_;
};

}  // namespace

void ClipPolygons(int32_t operation, const ZR_List<Poly2D>& subject, const ZR_List<Poly2D>& clip,
                  ZR_List<Poly2D>& result) {
  const int32_t ns = subject.GetCount();
  const int32_t nc = clip.GetCount();
  // Codes other than the four operations have no result.
  if (operation < kClipDifference || operation > kClipUnion || (ns == 0 && nc == 0) || (ns == 0 && (operation == kClipDifference || operation == kClipIntersection)) ||
      (nc == 0 && operation == kClipIntersection)) {
    result.Clear();
    return;
  }
  std::vector<ZR_ClipSweep::ContourInput> subjectInputs = SweepInputs(subject);
  std::vector<ZR_ClipSweep::ContourInput> clipInputs = SweepInputs(clip);
  if ((operation == kClipDifference || operation == kClipIntersection) && ns > 0 && nc > 0)
    LeaveOutDisjoint(operation, subject, clip, subjectInputs, clipInputs);

  // The sweep reads the inputs in place: a result list that is also an input is written only once every
  // contour has come out.
  const bool aliased = &result == &subject || &result == &clip;
  ZR_List<Poly2D> local;
  ZR_List<Poly2D>& target = aliased ? local : result;
  target.Clear();
  try {
    Poly2DCollector collector(target);
    ZR_ClipSweep::Run(operation, subjectInputs.data(), ns, clipInputs.data(), nc, collector);
    if (aliased) {
      result.Clear();
      for (int32_t i = 0; i < local.GetCount(); ++i)
        AppendContour(result, &local[i].vertices[0], local[i].count, local[i].hole);
    }
  } catch (...) {
    result.Clear();
    throw;
  }
}
