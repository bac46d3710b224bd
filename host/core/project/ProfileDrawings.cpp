/*
 * Turns a vector drawing of hotspots, lines, arcs and hatches into a JSON list and back. Saving
 * walks the items in order and writes each as an object whose single key names its kind; loading
 * checks that form and adds the items in the same order. Hatches take the most work: in memory all
 * contours share one coordinate array with end indices and a separate arc list, while the JSON
 * nests vertices in contours and puts an arc's turn at its first vertex. Loading looks up each
 * hatch's fill among the attributes, so these must be there before.
 */
#include "host/core/project/ProfileDrawings.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "host/core/attributes/Attributes.h"

namespace HostCore {

namespace {

// Enough for any cross-section a user draws; a longer list is a damaged file.
constexpr std::size_t kMostItems = 100000;

nlohmann::json Pair(const API_Coord& c) { return nlohmann::json::array({c.x, c.y}); }

API_Coord ReadPair(const ProjectValue& value) {
  value.Items(2);
  return {value[0].Real(), value[1].Real()};
}

nlohmann::json SaveHatch(const Sy_HatchType& hatch) {
  nlohmann::json contours = nlohmann::json::array();
  std::size_t first = 0;
  // Each entry is the index just past a contour's last vertex: ends 4 and 7 mean vertices 0 to 3
  // and 4 to 6.
  for (int32_t end : hatch.contourEnds) {
    nlohmann::json contour = nlohmann::json::array();
    for (auto i = static_cast<int32_t>(first); i < end; ++i) {
      nlohmann::json vertex = Pair(hatch.coords[static_cast<std::size_t>(i)]);
      // An edge that is an arc shows as a third number, the turn, on the vertex where it begins;
      // the end vertex follows from the order.
      for (const Geometry::PolyArcRec& arc : hatch.arcs)
        if (arc.begIndex == i)
          vertex.push_back(arc.arcAngle);
      contour.push_back(vertex);
    }
    contours.push_back(contour);
    first = static_cast<std::size_t>(end);
  }
  nlohmann::json item = {{"fill", hatch.fillIdx}, {"contours", contours}};
  const HatchTran plain;
  const HatchTran& t = hatch.hatchTran;
  // The pattern is written only when it differs from a default HatchTran, which is what LoadHatch
  // keeps when the key is missing.
  if (t.origin.x != plain.origin.x || t.origin.y != plain.origin.y || t.angle != plain.angle ||
      t.scaleX != plain.scaleX || t.scaleY != plain.scaleY)
    item["pattern"] = {{"origin", Pair(t.origin)}, {"angle", t.angle}, {"scale", {t.scaleX, t.scaleY}}};
  return item;
}

Sy_HatchType LoadHatch(const ProjectValue& in) {
  in.Keys({"fill", "contours", "pattern"});
  Sy_HatchType hatch;
  // The range given to IntIn makes the cast to int16_t lossless.
  hatch.fillIdx = static_cast<int16_t>(in["fill"].IntIn(1, INT16_MAX));
  const auto fill = GetAttributeEntry(API_FilledID, hatch.fillIdx);
  if (!fill)
    in["fill"].Refuse("the project has no fill " + std::to_string(hatch.fillIdx));
  const ProjectValue contours = in["contours"];
  for (std::size_t c = 0, nc = contours.Size(kMostItems); c < nc; ++c) {
    const ProjectValue contour = contours[c];
    const std::size_t n = contour.Size(kMostItems);
    // Two vertices are enough, since two arcs between them already enclose an area.
    if (n < 2)
      contour.Refuse("a hatch contour has at least two vertices");
    const auto first = static_cast<int32_t>(hatch.coords.size());
    for (std::size_t i = 0; i < n; ++i) {
      const ProjectValue vertex = contour[i];
      const std::size_t size = vertex.Size(3);
      if (size < 2)
        vertex.Refuse("a vertex is [x, y] or [x, y, turn]");
      hatch.coords.push_back({vertex[0].Real(), vertex[1].Real()});
      if (size == 3) {
        const double turn = vertex[2].Real();
        // Written as a negated condition so that a NaN, for which each comparison is false, is
        // refused as well.
        if (!(std::fabs(turn) > 0.0 && std::fabs(turn) < 2.0 * M_PI))
          vertex[2].Refuse("an arc turns by more than 0 and less than a full circle");
        const auto at = static_cast<int32_t>(hatch.coords.size() - 1);
        // An arc on the last vertex runs back to the contour's first one, which is not repeated in
        // the list. In a contour of 3 vertices starting at index 4, an arc at 6 ends at 4.
        const int32_t next = i + 1 < n ? at + 1 : first;
        hatch.arcs.push_back({at, next, turn});
      }
    }
    // Vertex indices are int32_t; stopping at half their range leaves room for the next contour
    // before this test runs again.
    if (hatch.coords.size() > INT32_MAX / 2)
      contours.Refuse("too many vertices");
    hatch.contourEnds.push_back(static_cast<int32_t>(hatch.coords.size()));
  }
  if (in.Has("pattern")) {
    const ProjectValue pattern = in["pattern"];
    pattern.Keys({"origin", "angle", "scale"});
    hatch.hatchTran.origin = ReadPair(pattern["origin"]);
    hatch.hatchTran.angle = pattern["angle"].Real();
    const API_Coord scale = ReadPair(pattern["scale"]);
    if (!(scale.x > 0.0 && scale.y > 0.0))
      pattern["scale"].Refuse("a pattern's scale is above 0");
    hatch.hatchTran.scaleX = scale.x;
    hatch.hatchTran.scaleY = scale.y;
  }
  return hatch;
}

}  // namespace

JsonValue SaveProfileDrawing(const VectorImage& drawing) {
  nlohmann::json list = nlohmann::json::array();
  // Items of any other kind than the four below are passed over and do not appear in the list.
  for (VectorImageIterator it(drawing); !it.IsEnd(); ++it) {
    if (const auto* hot = it.Get<Sy_HotType>())
      list.push_back({{"hotspot", Pair(hot->c)}});
    else if (const auto* line = it.Get<Sy_LinType>())
      list.push_back({{"line", {line->begC.x, line->begC.y, line->endC.x, line->endC.y}}});
    else if (const auto* arc = it.Get<Sy_ArcType>())
      list.push_back({{"arc", {{"centre", Pair(arc->origC)}, {"radius", arc->r}, {"begin", arc->begAng}, {"end", arc->endAng}}}});
    else if (const auto* hatch = it.Get<Sy_HatchType>())
      list.push_back({{"hatch", SaveHatch(*hatch)}});
  }
  return JsonValue(std::move(list));
}

VectorImage LoadProfileDrawing(const ProjectValue& list) {
  VectorImage drawing;
  for (std::size_t k = 0, n = list.Size(kMostItems); k < n; ++k) {
    const ProjectValue item = list[k];
    item.Keys({"hotspot", "line", "arc", "hatch"});
    // With one key per item and the names limited to four, the last branch below can only be a
    // hatch.
    if (item.Json().size() != 1)
      item.Refuse("a drawing item is one of hotspot, line, arc and hatch");
    if (item.Has("hotspot")) {
      drawing.Add(Sy_HotType{ReadPair(item["hotspot"])});
    } else if (item.Has("line")) {
      const ProjectValue line = item["line"];
      line.Items(4);
      drawing.Add(Sy_LinType{{line[0].Real(), line[1].Real()}, {line[2].Real(), line[3].Real()}});
    } else if (item.Has("arc")) {
      const ProjectValue arc = item["arc"];
      arc.Keys({"centre", "radius", "begin", "end"});
      const double radius = arc["radius"].Real();
      // The negated form also refuses a NaN radius, not only zero and negative ones.
      if (!(radius > 0.0))
        arc["radius"].Refuse("an arc's radius is above 0");
      drawing.Add(Sy_ArcType{ReadPair(arc["centre"]), radius, arc["begin"].Real(), arc["end"].Real()});
    } else {
      drawing.Add(LoadHatch(item["hatch"]));
    }
  }
  return drawing;
}

}  // namespace HostCore
