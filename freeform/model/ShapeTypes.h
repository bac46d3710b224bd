#pragma once
// The twenty free-form object types, their library parts in "Quorvale.lib" and the classification of a
// placed object. Types are numbered 1..20 everywhere; 0 means none.
#include <cstdint>

#include "host/api/APIElements.h"

constexpr int16_t kShapeTypeCount = 20;
enum ShapeType : int16_t {
  kShapeNone = 0,
  kShapePrism = 1,
  kShapeCylinder = 2,
  kShapePyramid = 3,
  kShapeCone = 4,
  kShapeSphere = 5,
  kShapeText3D = 6,
  kShapeExtrusion = 7,
  kShapeRuled = 8,
  kShapeTwister = 9,
  kShapeBend = 10,
  kShapeRevolve = 11,
  kShapeSpiral = 12,
  kShapeTube = 13,
  kShapeSweep = 14,
  kShapeRuledSurface = 15,
  kShapeTranslationalSurface = 16,
  kShapeCoonsSurface = 17,
  kShapePolyline3D = 18,
  kShapeCutHole = 19,
  kShapeCutPlane = 20
};

constexpr const char* kShapeLibraryFolder = "Quorvale.lib";

// The type's part name; "" for any number outside 1..20.
const char* GetShapePartName(int32_t type);
// The index of the type's part in the libraries the host has loaded; 0 when it is not there. Loads
// nothing.
int32_t GetShapePartIndex(int32_t type);
// The index is the part of one of the types 1..17, 19, 20 (not the 3D polyline).
bool IsShapePart(int32_t libPartIndex);
// The type of a placed object by its part (types 1..17, 19, 20, then 18); 0 for none.
int16_t GetShapeType(const API_Element& element);
// The twenty parts' indices (0 for a part not loaded), looked up once for a walk over many objects.
struct ShapePartIndices {
  int32_t index[kShapeTypeCount + 1];
};
ShapePartIndices LookUpShapeParts();
// GetShapeType with the indices looked up before.
int16_t GetShapeType(const API_Element& element, const ShapePartIndices& parts);
// IsShapePart with the indices looked up before.
bool IsShapePart(int32_t libPartIndex, const ShapePartIndices& parts);
// The part's index, adding the add-on's library folder and asking the user once for a folder when it
// is missing; false with -1 when it is still not found.
bool LoadShapePart(int32_t& index, int32_t type);
