#pragma once
// The project's attributes (layers, pens, materials, fonts), for the host's other areas and for tests. A
// fresh project has layer 1 "Default Layer", pens 1..255, the fonts 1 "Arial", 2 "Courier New",
// 3 "Times New Roman" (script 0), and 80 materials, 1 "Generic" to 80 "Ceiling Panel White".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/api/APIAttributes.h"
#include "host/vectorimage/VectorImage.h"

namespace HostCore {

// One skin of a composite structure, outside first: its fill and its thickness in metres.
struct CompositeSkin {
  int16_t fill = 0;
  double thickness = 0.0;
  bool operator==(const CompositeSkin&) const = default;
};

struct AttributeEntry {
  int16_t index = 0;
  std::string name;      // Windows-1252
  int16_t flags = 0;
  int32_t value = 0;     // layer: intersection group; font: script
  API_RGBColor rgb{};    // pen colour; a material's surface colour
  bool readable = true;  // false: HostAttributeGet refuses it (a test's broken font)
  std::vector<CompositeSkin> skins;  // a composite structure's skins
  // A fill's 8 x 8 screen pattern, top row first, bit 7 the leftmost pixel; solid unless set.
  uint8_t pattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::shared_ptr<const VectorImage> drawing = nullptr;  // a profile's cross-section; never changed once made
};

// Adds an attribute of the type with the next index and answers that index (0 when the type has no
// free index left). Names are not checked: the host's fonts may differ only in case.
int16_t AddAttribute(int32_t type, const std::string& name, int16_t flags = 0, int32_t value = 0);
std::optional<AttributeEntry> GetAttributeEntry(int32_t type, int16_t index);
// The index of the attribute of that name (case-sensitive), 0 when there is none.
int16_t FindAttribute(int32_t type, const std::string& name);
// False when there is no such attribute.
bool DeleteAttribute(int32_t type, int16_t index);
bool SetAttributeReadable(int32_t type, int16_t index, bool readable);
bool SetPenColor(int16_t index, const API_RGBColor& rgb);
bool SetMaterialColor(int16_t index, const API_RGBColor& rgb);
bool SetFillPattern(int16_t index, const uint8_t pattern[8]);
// Whether the layer of that index exists and is locked / hidden.
bool LayerLocked(int16_t layer);
bool LayerHidden(int16_t layer);
// Adds a composite structure (API_CompWallID) of the skins; answers its index (0: no free index). A
// wall, slab or roof whose section fill is the negative of that index is built of those skins.
int16_t AddComposite(const std::string& name, std::vector<CompositeSkin> skins);
// Adds a profile (API_ProfileID) whose cross-section is the drawing; answers its index (0: no free index).
int16_t AddProfile(const std::string& name, VectorImage drawing);
// Removes every attribute of the type; indices start again at 1.
void ClearAttributes(int32_t type);

}  // namespace HostCore
