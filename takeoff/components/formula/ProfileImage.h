#pragma once
// The primitives of a profile's drawing, one list per kind, read from the host's vector image; each
// hatch also as the polygon it covers, for the skin chooser's outlines.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APICoord.h"
#include "host/geometry/Polygon2DData.h"
#include "host/vectorimage/VectorImage.h"

class CProfileImage {
public:
  ZR_List<Sy_HotType> hotspots;
  ZR_List<Sy_LinType> lines;
  ZR_List<Sy_ArcType> arcs;
  ZR_List<Sy_TextType> texts;
  ZR_List<Sy_HatchType> hatches;
  ZR_List<Geometry::Polygon2DData> hatchPolygons;  // one per hatch; empty where it could not be made
  ZR_List<bool> polygonValid;                      // one per hatch
  ZR_List<Sy_SplineType> splines;
  ZR_List<Sy_FontType> fonts;
  ZR_List<Sy_PictureType> pictures;
  ZR_List<Sy_PixMapType> pixMaps;
  ZR_List<Sy_RichTextType> richTexts;

  CProfileImage() { Clear(); }
  ~CProfileImage() { Clear(); }
  CProfileImage(const CProfileImage&) = delete;
  CProfileImage& operator=(const CProfileImage&) = delete;

  // Frees every hatch polygon, then empties every list.
  void Clear();
  // Clears, then appends a copy of each item of the image in drawing order to the list of its kind;
  // each hatch is also converted into its polygon. False, with everything cleared, when a list could not
  // take an item: hatch k, its polygon and its flag always stand at the same place.
  bool Collect(const VectorImage& image);
};

// Reads the drawing of the profile attribute of that index: with `keep`, every item of a kind not in it
// is deleted first; `bounds` gets the box of what is left and `image` its items. False, with the empty
// box and an empty collection, when the profile or its drawing cannot be read or collected.
bool ReadProfileDrawing(int32_t profileIndex, CProfileImage& image, API_Box& bounds, const ZR_List<short>* keep);

// The number of items of the kind in the profile's drawing; -1 when the profile cannot be read.
int32_t ProfileItemCount(int32_t profileIndex, int16_t kind);
