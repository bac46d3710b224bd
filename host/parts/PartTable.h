#pragma once
// The add-ons' library parts as the stand-in host draws and builds them, in one table. In the real host
// a placed part draws itself and builds its own 3D body by running its scripts; our parts carry no
// scripts the stand-in could run, so it draws and builds each of our add-ons' parts by what its
// parameters mean. Each row names parts and gives what the host asks of them; host/core looks a placed
// object's part up here and knows no part by name. A part without a row, or a row without the hook
// asked for, is what any part is: its fixed symbol or a cross with its name in the plan, no body, no
// box of its own.
//
// A new add-on puts each of its part families in a file of host/parts/<add-on>/ (the family's drawer,
// box, body ...) and adds one row per family to the list in PartTable.cpp.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/api/APIElements.h"
#include "host/core/OperatorBodies.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

struct PartEntry {
  // The parts' names, compared as the library compares them (case ignored): a placed object whose part
  // is the library's first part of one of these names takes this row.
  std::vector<std::string> names;
  // Draws the object into the plan's SVG (w: the sheet's line width) in place of its primitives and
  // cross; false leaves it to them.
  bool (*draw)(std::ostream& out, const StoredElement& element, double w) = nullptr;
  // The plan area the object covers beyond its primitives and position, which the plan's sheet takes in;
  // false for none.
  bool (*planBox)(const StoredElement& element, API_Box3D& box) = nullptr;
  // The object's 3D box (the story's level not added) in place of its primitives' box; false for none.
  bool (*box3D)(const StoredElement& element, API_Box3D& box) = nullptr;
  // The object's 2D symbol in plan coordinates, in place of its part's fixed symbol.
  std::vector<StoredPrimitive> (*symbol)(const StoredElement& element) = nullptr;
  // A hotspot of the object within the tolerance of a clicked point: its 1-based number; false for none.
  bool (*hotspotAt)(const StoredElement& element, const API_Coord& point, double tolerance, int32_t& number) = nullptr;
  // The sub-element of the object under a clicked point (a covering's panel): its number; false for none.
  bool (*subElementAt)(const StoredElement& element, const API_Coord& point, int32_t& number) = nullptr;
  // The bodies with which the object acts as the operator of one solid link, and so the quantities the
  // host computes for the target (a terrain's volume); false with the reason when they cannot be built.
  bool (*body)(const StoredSolidLink& link, const StoredElement& element, const TargetExtent& target,
               std::vector<Geometry::SolidOperator>& operators, std::string& error) = nullptr;
};

// Every row, in the order in which they are tried: the first row that names an object's part is its.
const std::vector<PartEntry>& PartEntries();
// The row of a placed object's (APIElem::Object) part; null for any other element and for a part
// without a row.
const PartEntry* FindPartEntry(const StoredElement& element);

}  // namespace HostCore
