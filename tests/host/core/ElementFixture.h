#pragma once
// A fresh host session with the table installed, and helpers that make elements through the table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/core/InProcessHost.h"
#include "host/gsroot/MemoryManager.h"

class ElementTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }

  static API_Element Line(double x1, double y1, double x2, double y2) {
    API_Element e{};
    e.header.typeID = APIElem::Line;
    e.line.begC = {x1, y1};
    e.line.endC = {x2, y2};
    return e;
  }

  static API_Element Object(double x, double y, int32_t libInd = 3) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    e.object.pos = {x, y};
    e.object.libInd = libInd;
    e.object.xRatio = 1;
    e.object.yRatio = 1;
    return e;
  }

  static API_Element Create(API_Element e, const API_ElementMemo* memo = nullptr) {
    EXPECT_EQ(HostElementCreate(&e, memo), NoError);
    return e;
  }

  // A handle holding a copy of the items.
  template <typename T>
  static GSHandle HandleOf(const std::vector<T>& items) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
    if (!items.empty())
      std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return h;
  }

  // A memo with one polygon contour of the given points (closed by the host's convention: the first
  // point repeated at the end).
  static API_ElementMemo PolygonMemo(std::vector<API_Coord> points) {
    points.push_back(points.front());
    std::vector<API_Coord> coords{{0, 0}};
    coords.insert(coords.end(), points.begin(), points.end());
    API_ElementMemo memo{};
    memo.coords = reinterpret_cast<API_Coord**>(HandleOf(coords));
    memo.pends = reinterpret_cast<int32_t**>(HandleOf(std::vector<int32_t>{0, static_cast<int32_t>(points.size())}));
    return memo;
  }

  static int32_t Count(int32_t type) {
    int32_t n = -1;
    EXPECT_EQ(HostElementGetCount(type, &n), NoError);
    return n;
  }
};
