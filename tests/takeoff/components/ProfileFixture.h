#pragma once
// A profile for the skin chooser's tests, drawn in a 10 x 10 box: a concrete frame (a hatch with a
// square hole), a crossed insulation hatch that covers two areas and so makes no polygon, and a small
// steel triangle; plus a hotspot and a line far off that the chooser deletes before it measures the
// drawing.
#include <cstdint>

#include "host/core/attributes/Attributes.h"

struct HatchedProfile {
  int16_t concrete = 0;
  int16_t insulation = 0;
  int16_t steel = 0;
  int16_t index = 0;

  HatchedProfile() {
    concrete = HostCore::AddAttribute(API_FilledID, "Concrete");
    insulation = HostCore::AddAttribute(API_FilledID, "Insulation");
    steel = HostCore::AddAttribute(API_FilledID, "Steel");
    VectorImage drawing;
    drawing.Add(Sy_HotType{{-30, -30}});
    Sy_HatchType frame;
    frame.fillIdx = concrete;
    frame.coords = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}, {6, 4}, {6, 6}, {4, 6}};
    frame.contourEnds = {4, 8};
    drawing.Add(frame);
    drawing.Add(Sy_LinType{{50, 0}, {60, 0}});
    Sy_HatchType crossed;
    crossed.fillIdx = insulation;
    crossed.coords = {{1, 1}, {9, 9}, {9, 1}, {1, 9}};
    crossed.contourEnds = {4};
    drawing.Add(crossed);
    Sy_HatchType triangle;
    triangle.fillIdx = steel;
    triangle.coords = {{7, 7}, {9, 7}, {9, 9}};
    triangle.contourEnds = {3};
    drawing.Add(triangle);
    index = HostCore::AddProfile("Column profile", drawing);
  }
};
