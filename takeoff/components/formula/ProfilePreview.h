#pragma once
// The skin chooser's preview of a profile: each fill's outline as lines and arcs, the view that fits the
// drawing into the preview item and follows zoom and pan, and the drawing of the outlines with the
// selected one in red.
#include <cstdint>

#include "common/dialogs/ZR_ItemPainter.h"
#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Arc.h"
#include "host/api/APICoord.h"
#include "host/api/APIToolSettings.h"
#include "host/dg/DG.h"
#include "host/geometry/Polygon2DData.h"

// One straight segment of an outline.
struct CLine {
  double x1, y1, x2, y2;
};

// The outline of one fill. An empty outline stands for a fill without a usable polygon, so that outline k
// always belongs to row k of the chooser's list.
struct CPoly {
  ZR_List<CLine> lines;
  ZR_List<ZR_Arc> arcs;

  // Zeroes every segment before emptying both lists.
  void Clear();
};

// A composite structure's skin as the host describes it: the fill index first, the thickness last.

// What the formula dialog hands the skin chooser, and what the chooser keeps for its list and preview.
struct CSkinChooserRequest {
  int16_t dialogId = 0;
  ZR_List<API_CWallComponent> skins;      // composite mode: the structure's skins in order
  ZR_List<short> skinNumbers;             // the fill index of each list row
  int32_t chosen = 0;                     // 1 when a row was chosen with OK
  int32_t chosenSkin = -1;                // the chosen row, 1-based
  int32_t fromProfile = 0;
  int32_t highlighted = -1;               // the row whose outline is drawn in red
  API_Box extent = EmptyBox();            // the profile drawing's bounds
  ZR_List<CPoly> polygons;                // one outline per row (profile mode)
  ZR_ItemPainter labelFont{nullptr, 0};
  API_Box drawBox = EmptyBox();           // the model area the preview shows
  double scaleX = 0.0;                    // pixels per model unit
  double scaleY = 0.0;
  int16_t pixelWidth = 0;
  int16_t pixelHeight = 0;
  int16_t dragging = 0;
  int16_t dragX = 0;
  int16_t dragY = 0;

  CSkinChooserRequest() = default;
  CSkinChooserRequest(const CSkinChooserRequest&) = delete;
  CSkinChooserRequest& operator=(const CSkinChooserRequest&) = delete;
  ~CSkinChooserRequest() { Reset(); }

  // Empties the lists and restores every other initial value but the painter.
  void Reset();

  static API_Box EmptyBox();
};

// The preview item of the skin chooser.
constexpr int16_t SkinPreviewItem = 4;

// Appends the outline of a polygon already reduced to its outer contour; a null polygon appends an empty
// outline.
void AppendPolygonOutline(CSkinChooserRequest& request, const Geometry::Polygon2DData* polygon);

// The whole drawing with a margin of a tenth on each side; redraws the preview unless told not to.
void FitPreview(CSkinChooserRequest& request, bool redraw);

// Takes the item's size from the update data and widens the view along one axis so that the drawing
// keeps its proportions.
void PreparePreviewDrawing(CSkinChooserRequest& request, const DGUserUpdateData& data);

// A model point in the preview item's pixels (y grows downward), truncated toward zero.
void PreviewPixel(const CSkinChooserRequest& request, double x, double y, int16_t& px, int16_t& py);

// Draws every outline, the highlighted one in red with a wider pen; segments wholly outside the view are
// not drawn.
void DrawPreview(CSkinChooserRequest& request, const DGUserUpdateData& data);

// Three times larger around the item's centre (the item's width and height in pixels).
void ZoomPreviewIn(CSkinChooserRequest& request, int32_t itemWidth, int32_t itemHeight);

// Moves the view by the pointer's movement (old position minus new, in pixels).
void PanPreview(CSkinChooserRequest& request, int32_t dx, int32_t dy);

// A sample of the fill (attribute kind 4) of that index: the rectangle (the item's whole area moved to the
// origin when null) filled with the fill's 8 x 8 pattern in black on white and framed in black. Nothing
// is drawn for another kind or a fill the host cannot read.
void DrawFillSample(const DGUserUpdateData& data, int16_t fillIndex, int16_t kind, const ZR_Rect16* rect);
