#include "common/geometry/clipping/ZR_Clip.h"

#include <cfloat>
#include <cstddef>
#include <utility>
#include <vector>

#include "common/geometry/clipping/ClipSweep.h"
#include "common/geometry/ZR_Box.h"
#include "common/geometry/ZR_PointBox.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

ZR_Box ContourBox(const ZR_Clip::ContourView& contour) {
  ZR_PointBox box(ZR_Box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX});
  if (contour.count > 0)
    box.Add(contour.points, static_cast<std::size_t>(contour.count));
  return box.Box();
}

std::vector<ZR_ClipSweep::ContourInput> SweepInputs(std::span<const ZR_Clip::ContourView> contours) {
  std::vector<ZR_ClipSweep::ContourInput> inputs;
  inputs.reserve(contours.size());
  for (const ZR_Clip::ContourView& contour : contours) {
    const bool any = contour.count > 0;
    inputs.push_back({any ? contour.points : nullptr, any ? contour.count : 0, any});
  }
  return inputs;
}

// Under difference and intersection a contour whose box meets no box of the other side cannot change
// the result (for the subject only under intersection): it is left out of the sweep. Boxes that merely
// touch count as meeting.
void LeaveOutDisjoint(int32_t operation, std::span<const ZR_Clip::ContourView> subject,
                      std::span<const ZR_Clip::ContourView> clip,
                      std::vector<ZR_ClipSweep::ContourInput>& subjectInputs,
                      std::vector<ZR_ClipSweep::ContourInput>& clipInputs) {
  std::vector<ZR_Box> subjectBoxes, clipBoxes;
  subjectBoxes.reserve(subject.size());
  for (const ZR_Clip::ContourView& contour : subject)
    subjectBoxes.push_back(ContourBox(contour));
  clipBoxes.reserve(clip.size());
  for (const ZR_Clip::ContourView& contour : clip)
    clipBoxes.push_back(ContourBox(contour));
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
  if (operation == ZR_ClipIntersection) {
    for (std::size_t s = 0; s < subjectBoxes.size(); ++s)
      if (!subjectMet[s])
        subjectInputs[s].contributes = false;
  }
}

// Hands the sweep's chains on, in the order the sweep gives them.
class ChainForwarder : public ZR_ClipSweep::OutputSink {
public:
  explicit ChainForwarder(ZR_Clip::ContourSink& target) : target_(target) {}
  void Contour(const API_Coord* points, int32_t count, bool hole) override {
    // A chain can end on its own first vertex (a crossing computed exactly there): the closing vertex is
    // implied, so the repeat goes, and with it a chain left too short to enclose anything.
    while (count > 1 && points[count - 1].x == points[0].x && points[count - 1].y == points[0].y)
      --count;
    if (count >= 3)
      target_.Contour(points, count, hole);
  }

private:
  ZR_Clip::ContourSink& target_;
};

std::vector<ZR_Clip::ContourView> Views(const ZR_ClipPolygon& polygon) {
  std::vector<ZR_Clip::ContourView> views;
  views.reserve(polygon.size());
  for (const ZR_ClipContour& contour : polygon)
    views.push_back({contour.points.data(), static_cast<int32_t>(contour.points.size())});
  return views;
}

class PolygonCollector : public ZR_Clip::ContourSink {
public:
  void Contour(const API_Coord* points, int32_t count, bool hole) override {
    result.push_back({std::vector<API_Coord>(points, points + count), hole});
  }
  ZR_ClipPolygon result;
};

}  // namespace

namespace ZR_Clip {

void Apply(int32_t operation, std::span<const ContourView> subject, std::span<const ContourView> clip,
           ContourSink& sink) {
  const auto ns = static_cast<int32_t>(subject.size());
  const auto nc = static_cast<int32_t>(clip.size());
  // Codes other than the four operations have no result.
  if (operation < ZR_ClipDifference || operation > ZR_ClipUnion || (ns == 0 && nc == 0) ||
      (ns == 0 && (operation == ZR_ClipDifference || operation == ZR_ClipIntersection)) ||
      (nc == 0 && operation == ZR_ClipIntersection))
    return;
  std::vector<ZR_ClipSweep::ContourInput> subjectInputs = SweepInputs(subject);
  std::vector<ZR_ClipSweep::ContourInput> clipInputs = SweepInputs(clip);
  if ((operation == ZR_ClipDifference || operation == ZR_ClipIntersection) && ns > 0 && nc > 0)
    LeaveOutDisjoint(operation, subject, clip, subjectInputs, clipInputs);
  ChainForwarder forwarder(sink);
  ZR_ClipSweep::Run(operation, subjectInputs.data(), ns, clipInputs.data(), nc, forwarder);
}

ZR_ClipPolygon Apply(int32_t operation, const ZR_ClipPolygon& subject, const ZR_ClipPolygon& clip) {
  const std::vector<ContourView> subjectViews = Views(subject);
  const std::vector<ContourView> clipViews = Views(clip);
  PolygonCollector collector;
  Apply(operation, subjectViews, clipViews, collector);
  return std::move(collector.result);
}

ZR_ClipPolygon ToClipPolygon(const ZR_HPoly& polygon) {
  ZR_ClipPolygon out;
  out.reserve(static_cast<std::size_t>(polygon.GetCount()));
  for (int32_t c = 0; c < polygon.GetCount(); ++c) {
    const ZR_Poly& contour = polygon[c];
    const int32_t n = contour.GetNodeCount();
    ZR_ClipContour& added = out.emplace_back();
    added.hole = c > 0;
    if (n > 0)
      added.points.assign(&contour.nodes[0], &contour.nodes[0] + n);
  }
  return out;
}

void FromClipPolygon(const ZR_ClipPolygon& polygon, ZR_HPoly& out) {
  out.Clear();
  if (polygon.empty()) {
    if (!out.Insert(ZR_Poly(), -1))
      throw GS::OutOfMemoryException();
    return;
  }
  // Each contour made in its slot, its lists at their size.
  if (!out.AppendMade(static_cast<int32_t>(polygon.size()),
                      [&polygon](int32_t c) { return ZR_Poly(std::span<const API_Coord>(polygon[static_cast<std::size_t>(c)].points)); }))
    throw GS::OutOfMemoryException();
}

}  // namespace ZR_Clip
