#pragma once
// The session the object tools' tests share: terrains on site and the objects placed on them
// (TerrainOnSite), the polylines and fills the user draws before picking a tool, the palette command run
// on a selection with the user's steps scripted, and the placed objects read back by role.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/core/HostCore.h"
#include "host/dg/DGHost.h"
#include "terrain/model/AddonLayers.h"
#include "tests/terrain/tools/ObjectParams.h"
#include "tests/terrain/tools/TerrainOnSite.h"

class ObjectToolSession : public TerrainOnSite {
protected:
  template <typename T>
  static GSHandle HandleOf(const std::vector<T>& items) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
    if (!items.empty())
      std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return h;
  }

  // A polyline or fill through the points (from 1, as the host's memo holds them); a fill's contours end
  // at `ends`, and `arcs` turn edges into arcs.
  static API_Element Drawn(int32_t type, const std::vector<API_Coord>& points, std::vector<int32_t> ends = {},
                           const std::vector<API_PolyArc>& arcs = {}) {
    return Made([&] {
      std::vector<API_Coord> coords{{}};
      coords.insert(coords.end(), points.begin(), points.end());
      if (ends.empty())
        ends = {0, static_cast<int32_t>(points.size())};
      API_ElementMemo memo{};
      memo.coords = reinterpret_cast<API_Coord**>(HandleOf(coords));
      memo.pends = reinterpret_cast<int32_t**>(HandleOf(ends));
      if (!arcs.empty())
        memo.parcs = reinterpret_cast<API_PolyArc**>(HandleOf(arcs));
      API_Element e{};
      e.header.typeID = type;
      EXPECT_EQ(HostElementGetDefaults(&e, nullptr), NoError);
      const API_PolyCounts counts{static_cast<int32_t>(points.size()), static_cast<int32_t>(ends.size() - 1),
                                  static_cast<int32_t>(arcs.size())};
      if (type == APIElem::Fill)
        e.hatch.poly = counts;
      else
        e.polyLine.poly = counts;
      EXPECT_EQ(HostElementCreate(&e, &memo), NoError);
      HostElementMemoFree(&memo);
      return e;
    });
  }
  // An open or closed polyline through the points; arcs as (the arc's first point, from 1, and its angle).
  static API_Element Polyline(const std::vector<API_Coord>& points,
                              const std::vector<std::pair<int32_t, double>>& arcs = {}) {
    std::vector<API_PolyArc> polyArcs;
    for (const auto& [first, angle] : arcs)
      polyArcs.push_back(API_PolyArc{first, first + 1, angle});
    return Drawn(APIElem::PolyLine, points, {}, polyArcs);
  }
  // A plain fill along the closed contour, made as the tools make their own fills.
  static API_Element Polygon(const std::vector<API_Coord>& closed) {
    return Made([&] {
      ZR_List<API_Coord> contour;
      for (const API_Coord& c : closed)
        contour.Insert(c, -1);
      FillAttributes attributes;
      attributes.values[1] = 1;
      API_Element fill{};
      EXPECT_TRUE(CreateFillFromPoly(contour, attributes, fill));
      return fill;
    });
  }

  // The palette command with the elements selected and the user's steps scripted; its status.
  int32_t Run(void (CommandManager::*command)(), std::initializer_list<API_Element> selected,
              const std::string& steps) {
    Select(selected);
    Script(steps);
    (manager.*command)();
    return TerrainLastStatus;
  }

  // The part's objects of the role ("result", "cut", "fill").
  static std::vector<API_Element> Role(const char* part, const char* role) {
    std::vector<API_Element> out;
    for (const API_Element& e : Objects(part)) {
      ObjectParams params(e);
      if (params.Text("operatore") == role)
        out.push_back(e);
    }
    return out;
  }
  static int16_t OperatorsLayer() { return TheAddonLayers.GetLayerIndex(3); }
};
