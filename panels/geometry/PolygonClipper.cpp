#include "panels/geometry/PolygonClipper.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "host/gsroot/OutOfMemoryException.h"

namespace {

// The covering's contours and the clipping facade's, in both directions: contours are read in place,
// results appended straight into a contour list.

// The contours as the facade reads them: of each, its count of vertices, never more than it holds.
std::vector<ZR_Clip::ContourView> Poly2DViews(const ZR_List<Poly2D>& list) {
  std::vector<ZR_Clip::ContourView> views;
  views.reserve(static_cast<std::size_t>(list.GetCount()));
  for (int32_t c = 0; c < list.GetCount(); ++c) {
    const Poly2D& poly = list[c];
    const int32_t n = std::clamp(poly.count, 0, poly.vertices.GetCount());
    views.push_back({n > 0 ? &poly.vertices[0] : nullptr, n});
  }
  return views;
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

// The facade's result contours appended to a list, in the order they come.
class Poly2DCollector : public ZR_Clip::ContourSink {
public:
  explicit Poly2DCollector(ZR_List<Poly2D>& target) : target_(target) {}
  void Contour(const API_Coord* points, int32_t count, bool hole) override {
    AppendContour(target_, points, count, hole);
  }

private:
  ZR_List<Poly2D>& target_;
};

}  // namespace

void ClipPolygons(int32_t operation, const ZR_List<Poly2D>& subject, const ZR_List<Poly2D>& clip,
                  ZR_List<Poly2D>& result) {
  const std::vector<ZR_Clip::ContourView> subjectViews = Poly2DViews(subject);
  const std::vector<ZR_Clip::ContourView> clipViews = Poly2DViews(clip);
  // The facade reads the inputs in place: a result list that is also an input is written only once every
  // contour has come out.
  const bool aliased = &result == &subject || &result == &clip;
  ZR_List<Poly2D> local;
  ZR_List<Poly2D>& target = aliased ? local : result;
  target.Clear();
  try {
    Poly2DCollector collector(target);
    ZR_Clip::Apply(operation, subjectViews, clipViews, collector);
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
