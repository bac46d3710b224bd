#pragma once
// Attribute records: layers, pens, materials, fills and fonts, each a header followed by the fields of its type.
#include <cstdint>

#include "host/gsroot/UniString.h"

// Attribute types.
constexpr int32_t API_PenID = 1;
constexpr int32_t API_LayerID = 2;
constexpr int32_t API_FilledID = 4;     // fills
constexpr int32_t API_MaterialID = 6;
constexpr int32_t API_FontID = 10;
constexpr int32_t API_CompWallID = 7;  // composite structures: skins of walls, slabs and roofs
constexpr int32_t API_ProfileID = 11;  // profiles: the cross-sections of walls, columns and beams

// Layer flags.
constexpr int16_t APILay_Hidden = 0x0001;
constexpr int16_t APILay_Locked = 0x0002;
constexpr int16_t APILay_Flag4 = 0x0004;    // kept and mirrored by the add-ons; its meaning is the host's
constexpr int16_t APILay_Flag16 = 0x0010;   // likewise

struct API_RGBColor {
  double f_red, f_green, f_blue;  // 0..1
};

struct API_Attr_Head {
  int32_t typeID;                    // API_PenID, API_LayerID, API_FontID ...
  int16_t index;                     // 1-based; attribute indices are never reused
  int16_t flags;                     // layers: APILay_...; fonts: > 0 for the host's own special fonts
  char name[256];                    // Windows-1252, zero-terminated
  GS::UniString* uniStringNamePtr;   // when set, the name is read from and written to this string instead
};

struct API_LayerType {
  API_Attr_Head head;
  int32_t conClassId;  // the 32-bit value after the name: the layer's intersection group
};

struct API_PenType {
  API_Attr_Head head;
  API_RGBColor rgb;
};

struct API_MaterialType {
  API_Attr_Head head;
  API_RGBColor surfaceRGB;  // the colour a surface of the material shows
};

struct API_FilledType {
  API_Attr_Head head;
  uint8_t bitPat[8];  // the fill's 8 x 8 screen pattern, top row first, bit 7 the leftmost pixel
};

struct API_FontType {
  API_Attr_Head head;
  int32_t script;  // the 32-bit field after the header: the font's script, compared with a text's charCode
};

struct API_ProfileType {
  API_Attr_Head head;
};

union API_Attribute {
  API_Attr_Head header;
  API_LayerType layer;
  API_PenType pen;
  API_MaterialType material;
  API_FilledType filled;
  API_FontType font;
  API_ProfileType profile;
};

class VectorImage;

// What HostAttributeGetDefExt hands out beside an attribute's record: for a profile, its drawing (a
// copy owned by the record until HostAttributeDisposeDefExt).
struct API_AttributeDefExt {
  VectorImage* profileDrawing;
};

// The "SUCC" interface request: makes a dialog item one of the host's attribute controls. Kinds used:
// 0 and 1 pen, 2 fill, 11 material, 12 layer, 15 line type. The item's long value is the attribute index.
struct API_AttributeControlSetup {
  int32_t kind;
  int16_t dialogId;
  int16_t item;
};
