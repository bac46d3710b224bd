/*
 * Removes or counts a drawing's items by kind and computes the box around the drawing. KindOf
 * turns the alternative an item holds into its kind number, and both DeleteItems and GetItemCount
 * rest on it. GetBounds starts from an inverted box and widens it point by point through Extend;
 * arcs and hatches have helpers of their own, because their end points or vertices alone can miss
 * a bulge.
 */
#include "host/vectorimage/VectorImage.h"

#include "host/geometry/HatchPolygon.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

void Extend(API_Box& box, double x, double y) {
  box.xMin = std::min(box.xMin, x);
  box.yMin = std::min(box.yMin, y);
  box.xMax = std::max(box.xMax, x);
  box.yMax = std::max(box.yMax, y);
}

// Whether the counter-clockwise run from `from` to `to` passes the direction `angle`.
bool RunPasses(double from, double to, double angle) {
  // A sweep of zero or less gains a full turn, so equal ends mean the whole circle. From 3π/2 to
  // π/2 the difference -π becomes a sweep of π; direction 0 lies π/2 into it and is passed, while
  // direction π lies 3π/2 into it and is not.
  double sweep = std::fmod(to - from, kTwoPi);
  if (sweep <= 0.0)
    sweep += kTwoPi;
  double rel = std::fmod(angle - from, kTwoPi);
  if (rel < 0.0)
    rel += kTwoPi;
  return rel <= sweep;
}

void ExtendByArc(API_Box& box, const API_Coord& c, double r, double from, double to) {
  Extend(box, c.x + r * std::cos(from), c.y + r * std::sin(from));
  Extend(box, c.x + r * std::cos(to), c.y + r * std::sin(to));
  // Between its ends an arc can reach an extreme x or y only at 0, π/2, π or 3π/2, so these four
  // directions suffice.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = quarter * kTwoPi / 4.0;
    if (RunPasses(from, to, angle))
      Extend(box, c.x + r * std::cos(angle), c.y + r * std::sin(angle));
  }
}

void ExtendByHatch(API_Box& box, const Sy_HatchType& hatch) {
  for (const API_Coord& c : hatch.coords)
    Extend(box, c.x, c.y);
  // An arc edge bulges beyond its ends: a well-formed outline's box counts the bulges.
  Geometry::Polygon2DData outline{};
  if (Geometry::ContoursToPolygon2DData(hatch.coords, hatch.contourEnds, hatch.arcs, &outline) == NoError &&
      Geometry::GetPolygon2DDataBoundBox(&outline) == NoError && outline.nVertices > 0) {
    Extend(box, outline.boundBox.xMin, outline.boundBox.yMin);
    Extend(box, outline.boundBox.xMax, outline.boundBox.yMax);
  }
  // Reached whether or not the conversion succeeded; the record starts zeroed for that reason.
  Geometry::FreePolygon2DData(&outline);
}

}  // namespace

int16_t VectorImage::KindOf(const Item& item) {
  // Indexed by the variant's alternative, so the order must match Item's template arguments:
  // Sy_HatchType is alternative 4 and gives SyHatch, 6.
  static constexpr int16_t kinds[] = {SyHots, SyLine, SyArc,   SyText,    SyHatch,
                                      SySpline, SyFont, SyPicture, SyPixMap, SyRichText};
  return kinds[item.index()];
}

void VectorImage::DeleteItems(int16_t kind) {
  // remove_if keeps the remaining items in their drawing order, which readers depend on.
  items_.erase(std::remove_if(items_.begin(), items_.end(), [kind](const Item& item) { return KindOf(item) == kind; }),
               items_.end());
}

int32_t VectorImage::GetItemCount(int16_t kind) const {
  return static_cast<int32_t>(
      std::count_if(items_.begin(), items_.end(), [kind](const Item& item) { return KindOf(item) == kind; }));
}

API_Box VectorImage::GetBounds() const {
  // Any finite first point replaces all four limits.
  API_Box box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (const Item& item : items_) {
    if (const auto* hot = std::get_if<Sy_HotType>(&item)) {
      Extend(box, hot->c.x, hot->c.y);
    } else if (const auto* line = std::get_if<Sy_LinType>(&item)) {
      Extend(box, line->begC.x, line->begC.y);
      Extend(box, line->endC.x, line->endC.y);
    } else if (const auto* arc = std::get_if<Sy_ArcType>(&item)) {
      ExtendByArc(box, arc->origC, arc->r, arc->begAng, arc->endAng);
    } else if (const auto* hatch = std::get_if<Sy_HatchType>(&item)) {
      ExtendByHatch(box, *hatch);
    } else if (const auto* text = std::get_if<Sy_TextType>(&item)) {
      Extend(box, text->loc.x, text->loc.y);
    } else if (const auto* rich = std::get_if<Sy_RichTextType>(&item)) {
      Extend(box, rich->loc.x, rich->loc.y);
    } else if (const auto* picture = std::get_if<Sy_PictureType>(&item)) {
      Extend(box, picture->destBox.xMin, picture->destBox.yMin);
      Extend(box, picture->destBox.xMax, picture->destBox.yMax);
    } else if (const auto* pixMap = std::get_if<Sy_PixMapType>(&item)) {
      Extend(box, pixMap->destBox.xMin, pixMap->destBox.yMin);
      Extend(box, pixMap->destBox.xMax, pixMap->destBox.yMax);
    }
  }
  return box;
}
