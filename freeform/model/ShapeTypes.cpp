/*
 * Translates between free-form type numbers, library part names and the part index of a placed
 * object. The indices are looked up by name on each call, or gathered once by LookUpShapeParts for
 * the overloads that take them. Only LoadShapePart goes beyond the libraries already loaded.
 */
#include "freeform/model/ShapeTypes.h"

#include "common/libparts/ZR_LibPart.h"
#include "common/services/SurveyServices.h"

namespace {

// Indexed by type, so the order must follow ShapeType; the empty entry 0 keeps type 1 at index 1.
const char* const kPartNames[kShapeTypeCount + 1] = {
    "",
    "Qvale_PRISM",      "Qvale_CYLIND",     "Qvale_PYRAMID",    "Qvale_CONE",       "Qvale_SPHERE",
    "Qvale_3D_TEXT",    "Qvale_EXTRUSION",  "Qvale_RULED",      "Qvale_TWISTER",    "Qvale_BEND",
    "Qvale_REVOLVE",    "Qvale_SPIRAL",     "Qvale_TUBE",       "Qvale_SWEEP",      "Qvale_RULED_SURF",
    "Qvale_TRANS_SURF", "Qvale_COONS_SURF", "VN_3D_POLYLINE",   "VN_CUTHOLE",       "VN_CUTPLANE"};

// The classification order: every type but the 3D polyline first, the 3D polyline last.
constexpr int16_t kClassificationOrder[kShapeTypeCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                          17, 19, 20, 18};

}  // namespace

const char* GetShapePartName(int32_t type) {
  if (type < 1 || type > kShapeTypeCount)
    return "";
  return kPartNames[type];
}

int32_t GetShapePartIndex(int32_t type) {
  const char* name = GetShapePartName(type);
  if (name[0] == 0)
    return 0;
  const int32_t index = ZR_FindLibPart(name, ZR_LibPartTypeObject);
  // A negative search result becomes 0, the value the callers here take for a part that is not
  // loaded.
  return index < 0 ? 0 : index;
}

bool IsShapePart(int32_t libPartIndex) {
  for (int16_t type : kClassificationOrder)
    if (type != kShapePolyline3D && GetShapePartIndex(type) == libPartIndex)
      return true;
  return false;
}

// Looks up one part name after another until one matches, up to twenty searches per object.
int16_t GetShapeType(const API_Element& element) {
  for (int16_t type : kClassificationOrder)
    if (GetShapePartIndex(type) == element.object.libInd)
      return type;
  return kShapeNone;
}

ShapePartIndices LookUpShapeParts() {
  ShapePartIndices parts{};
  for (int16_t type = 1; type <= kShapeTypeCount; ++type)
    parts.index[type] = GetShapePartIndex(type);
  return parts;
}

int16_t GetShapeType(const API_Element& element, const ShapePartIndices& parts) {
  for (int16_t type : kClassificationOrder)
    if (parts.index[type] == element.object.libInd)
      return type;
  return kShapeNone;
}

bool IsShapePart(int32_t libPartIndex, const ShapePartIndices& parts) {
  for (int16_t type : kClassificationOrder)
    if (type != kShapePolyline3D && parts.index[type] == libPartIndex)
      return true;
  return false;
}

// A missing part gives -1 here but 0 from GetShapePartIndex, so the two results cannot be tested
// alike.
bool LoadShapePart(int32_t& index, int32_t type) {
  index = ZR_FindLibPartLoadingLibrary(GetShapePartName(type), kShapeLibraryFolder, ZR_LibPartTypeObject);
  if (index >= 0)
    return true;
  index = -1;
  return false;
}
