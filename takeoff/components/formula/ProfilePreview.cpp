/*
 * Draws skin outlines into a dialog item and lets the view be fitted, zoomed and panned.
 * AppendPolygonOutline turns polygons into lines and arcs in drawing coordinates, FitPreview sets
 * the visible box from the extent, and DrawPreview matches that box to the item's shape and
 * paints. The box, the scales and the pixel size live in CSkinChooserRequest and are shared by all
 * of these. The scales are worked out during drawing, so zooming and panning do nothing until a
 * first draw has produced a usable view.
 */
#include "takeoff/components/formula/ProfilePreview.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "host/dg/WinGDI.h"
#include "host/glue/HostCalls.h"

void CPoly::Clear() {
  for (int32_t i = 0; i < lines.GetCount(); ++i)
    lines[i] = CLine{0.0, 0.0, 0.0, 0.0};
  lines.Clear();
  arcs.Clear();
}

API_Box CSkinChooserRequest::EmptyBox() { return API_Box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX}; }

void CSkinChooserRequest::Reset() {
  skins.Clear();
  skinNumbers.Clear();
  for (int32_t i = 0; i < polygons.GetCount(); ++i)
    polygons[i].Clear();
  polygons.Clear();
  dialogId = 0;
  chosen = 0;
  chosenSkin = -1;
  fromProfile = 0;
  // Highlighting counts polygons from 1, so -1 matches none of them.
  highlighted = -1;
  extent = EmptyBox();
  drawBox = EmptyBox();
  // Zero scales make UsableView false until the next drawing computes real ones.
  scaleX = scaleY = 0.0;
  pixelWidth = pixelHeight = 0;
  dragging = dragX = dragY = 0;
}

void AppendPolygonOutline(CSkinChooserRequest& request, const Geometry::Polygon2DData* polygon) {
  // The outline is added before the polygon is examined. A null or unusable polygon thus leaves an
  // empty outline in its place, and the numbers of the later ones stay right.
  if (!request.polygons.Insert(CPoly{}, -1))
    return;
  CPoly& outline = request.polygons[request.polygons.GetCount() - 1];
  const API_Coord* vertices = polygon != nullptr ? Geometry::VertexArray(*polygon) : nullptr;
  const int32_t* ends = polygon != nullptr ? Geometry::ContourEndArray(*polygon) : nullptr;
  if (vertices == nullptr || ends == nullptr || polygon->nContours < 1)
    return;
  const Geometry::PolyArcRec* arcs = Geometry::ArcArray(*polygon);
  // Vertices and contour ends are read from index 1, so this is the last vertex of the first
  // contour. Further contours are not drawn.
  const int32_t last = ends[1];
  if (last < 2 || last > polygon->nVertices)
    return;
  // The outer contour may or may not repeat its first vertex; either way its closing edge is drawn once.
  const bool repeats = vertices[last].x == vertices[1].x && vertices[last].y == vertices[1].y;
  // A square stored with its first vertex repeated has last = 5 and four edges, the fourth ending
  // at vertex 5. Stored without the repeat it has last = 4, and the fourth edge returns to vertex
  // 1.
  const int32_t edges = repeats ? last - 1 : last;
  for (int32_t i = 1; i <= edges; ++i) {
    const API_Coord& from = vertices[i];
    const API_Coord& to = vertices[i < last ? i + 1 : 1];
    const int32_t arc = arcs != nullptr ? Geometry::FindArc(arcs, polygon->nArcs, i) : -1;
    // Arc records count from 1 as well, so 0 or a negative result means a straight edge.
    if (arc > 0) {
      ZR_Arc a{};
      a.SetFromChord(from, to, arcs[arc].arcAngle);
      outline.arcs.Insert(a, -1);
    } else {
      outline.lines.Insert(CLine{from.x, from.y, to.x, to.y}, -1);
    }
  }
}

void FitPreview(CSkinChooserRequest& request, bool redraw) {
  const API_Box& e = request.extent;
  const double w = e.xMax - e.xMin, h = e.yMax - e.yMin;
  // An extent from 0 to 100 becomes a box from -10 to 111. The proportions of the item are not
  // considered here; PreparePreviewDrawing adjusts for them at the next draw.
  request.drawBox.xMin = e.xMin - 0.1 * w;
  request.drawBox.xMax = e.xMax + 0.11 * w;
  request.drawBox.yMin = e.yMin - 0.1 * h;
  request.drawBox.yMax = e.yMax + 0.11 * h;
  if (redraw)
    DGRedrawItem(request.dialogId, SkinPreviewItem);
}

void PreparePreviewDrawing(CSkinChooserRequest& request, const DGUserUpdateData& data) {
  request.labelFont = ZR_ItemPainter(&data, 0);
  const ZR_Rect16 local = request.labelFont.GetLocalRect();
  request.pixelWidth = local.right;
  request.pixelHeight = local.bottom;
  API_Box& box = request.drawBox;
  request.scaleX = request.pixelWidth / (box.xMax - box.xMin);
  request.scaleY = request.pixelHeight / (box.yMax - box.yMin);
  // The smaller scale wins, so the whole box stays visible, and the other direction is widened
  // around its middle. For a box of 10 by 10 in an item of 200 by 100 pixels the scales are 20 and
  // 10; the width grows to 20, 5 on each side, and both scales become 10. A box that already has
  // the item's proportions is left as it is, which keeps a zoomed or panned view across redraws.
  if (request.scaleY <= request.scaleX) {
    box.xMin -= (request.pixelWidth / request.scaleY - (box.xMax - box.xMin)) * 0.5;
    box.xMax = box.xMin + request.pixelWidth / request.scaleY;
    request.scaleX = request.scaleY;
  } else {
    box.yMax += (request.pixelHeight / request.scaleX - (box.yMax - box.yMin)) * 0.5;
    box.yMin = box.yMax - request.pixelHeight / request.scaleX;
    request.scaleY = request.scaleX;
  }
}

namespace {

// Truncated toward zero into the device's 16-bit range (far-off points of a deep zoom stay on its edge).
int16_t ToPixel(double v) {
  // Written as a negated comparison so that NaN ends here too and does not reach the cast. 40000
  // gives 32767, and -3.7 gives -3.
  if (!(v > INT16_MIN))
    return INT16_MIN;
  if (v > INT16_MAX)
    return INT16_MAX;
  return static_cast<int16_t>(v);
}

// The nearest integer, a half going to the larger one.
int32_t Nearest(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

bool UsableView(const CSkinChooserRequest& r) {
  // A box without any size leads to an infinite scale and an empty one to no positive scale; both
  // are turned away before they reach the pixel arithmetic.
  return std::isfinite(r.scaleX) && std::isfinite(r.scaleY) && r.scaleX > 0.0 && r.scaleY > 0.0 &&
         std::isfinite(r.drawBox.xMin) && std::isfinite(r.drawBox.yMax);
}

// A pen and a brush of the colour, selected for one primitive and given back afterwards.
class PrimitiveTools {
public:
  PrimitiveTools(HDC dc, COLORREF color, int width)
      : dc_(dc), pen_(CreatePen(PS_SOLID, width, color)), brush_(CreateSolidBrush(color)) {
    // Tools are selected only if both exist. If one could not be created, the callers skip the
    // primitive and the destructor still deletes the other.
    if (Ready()) {
      oldPen_ = SelectObject(dc_, pen_);
      oldBrush_ = SelectObject(dc_, brush_);
    }
  }
  ~PrimitiveTools() {
    if (Ready()) {
      // The previous objects go back first, because GDI objects should not be deleted while
      // selected into a device context.
      SelectObject(dc_, oldPen_);
      SelectObject(dc_, oldBrush_);
    }
    if (pen_ != nullptr)
      DeleteObject(pen_);
    if (brush_ != nullptr)
      DeleteObject(brush_);
  }
  PrimitiveTools(const PrimitiveTools&) = delete;
  PrimitiveTools& operator=(const PrimitiveTools&) = delete;
  bool Ready() const { return pen_ != nullptr && brush_ != nullptr; }

private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_ = nullptr;
  HGDIOBJ oldBrush_ = nullptr;
};

void DrawSegment(const CSkinChooserRequest& r, HDC dc, const CLine& l, COLORREF color, int width) {
  const API_Box& b = r.drawBox;
  // Skips a segment whose two ends lie beyond the same side of the box. One that passes outside a
  // corner may get through, which costs a little drawing but loses nothing visible.
  if ((l.x1 < b.xMin && l.x2 < b.xMin) || (l.x1 > b.xMax && l.x2 > b.xMax) || (l.y1 < b.yMin && l.y2 < b.yMin) ||
      (l.y1 > b.yMax && l.y2 > b.yMax))
    return;
  PrimitiveTools tools(dc, color, width);
  if (!tools.Ready())
    return;
  int16_t x1, y1, x2, y2;
  PreviewPixel(r, l.x1, l.y1, x1, y1);
  PreviewPixel(r, l.x2, l.y2, x2, y2);
  POINT old{};
  MoveToEx(dc, x1, y1, &old);
  LineTo(dc, x2, y2);
  // Puts the device's current position back where it was before the segment.
  MoveToEx(dc, old.x, old.y, nullptr);
}

void DrawArc(const CSkinChooserRequest& r, HDC dc, const ZR_Arc& a, COLORREF color, int width) {
  PrimitiveTools tools(dc, color, width);
  if (!tools.Ready())
    return;
  int16_t cx, cy, edge, unused;
  PreviewPixel(r, a.centreX, a.centreY, cx, cy);
  PreviewPixel(r, a.centreX + a.radius, a.centreY, edge, unused);
  // The radius is measured in pixels between the converted centre and a converted point on the
  // circle, so it follows the same scale and truncation as the lines.
  const int32_t radius = std::abs(cx - edge);
  // The device turns counter-clockwise from the first point to the second: a clockwise arc is the same
  // arc from its end to its begin.
  const bool clockwise = a.endAngle < a.beginAngle;
  const double from = clockwise ? a.endAngle : a.beginAngle;
  const double to = clockwise ? a.beginAngle : a.endAngle;
  // Sines are subtracted because pixel rows grow downwards. An arc from 0 to a quarter turn with
  // radius 50 starts at (cx + 50, cy) and ends at (cx, cy - 50).
  Arc(dc, cx - radius, cy - radius, cx + radius, cy + radius, cx + Nearest(radius * std::cos(from)),
      cy - Nearest(radius * std::sin(from)), cx + Nearest(radius * std::cos(to)), cy - Nearest(radius * std::sin(to)));
}

}  // namespace

void PreviewPixel(const CSkinChooserRequest& request, double x, double y, int16_t& px, int16_t& py) {
  // With xMin -10, yMax 111 and both scales 2, the point (0, 100) falls on pixel (20, 22). The
  // vertical axis is flipped by measuring from yMax.
  px = ToPixel((x - request.drawBox.xMin) * request.scaleX);
  py = ToPixel((request.drawBox.yMax - y) * request.scaleY);
}

void DrawPreview(CSkinChooserRequest& request, const DGUserUpdateData& data) {
  // Comes before the tests below, since it supplies the scales that they, and later zooming and
  // panning, depend on.
  PreparePreviewDrawing(request, data);
  HDC dc = static_cast<HDC>(data.drawContext);
  if (dc == nullptr || !UsableView(request))
    return;
  for (int32_t k = 0; k < request.polygons.GetCount(); ++k) {
    const bool red = request.highlighted == k + 1;
    const COLORREF color = red ? RGB(255, 0, 0) : RGB(0, 0, 0);
    const int width = red ? 2 : 1;
    const CPoly& outline = request.polygons[k];
    for (int32_t i = 0; i < outline.lines.GetCount(); ++i)
      DrawSegment(request, dc, outline.lines[i], color, width);
    for (int32_t i = 0; i < outline.arcs.GetCount(); ++i)
      DrawArc(request, dc, outline.arcs[i], color, width);
  }
}

void ZoomPreviewIn(CSkinChooserRequest& request, int32_t itemWidth, int32_t itemHeight) {
  if (!UsableView(request))
    return;
  API_Box& box = request.drawBox;
  // Enlarges three times around the middle of the item. A box from 0 to 30 across 300 pixels has
  // scale 10 and middle 15; xMin moves to 10, the scale becomes 30 and xMax is 10 + 300 / 30 = 20.
  const double cx = box.xMin + (std::abs(itemWidth) / 2) / request.scaleX;
  const double cy = box.yMax - (std::abs(itemHeight) / 2) / request.scaleY;
  box.xMin = cx + (box.xMin - cx) / 3.0;
  box.yMax = cy + (box.yMax - cy) / 3.0;
  request.scaleX *= 3.0;
  request.scaleY *= 3.0;
  box.xMax = box.xMin + request.pixelWidth / request.scaleX;
  box.yMin = box.yMax - request.pixelHeight / request.scaleY;
  DGRedrawItem(request.dialogId, SkinPreviewItem);
}

void PanPreview(CSkinChooserRequest& request, int32_t dx, int32_t dy) {
  if (!UsableView(request))
    return;
  API_Box& box = request.drawBox;
  // Pixels become drawing units through the scale: dx = 20 at scale 2 shifts the box by 10. A
  // positive dx moves the picture left and a positive dy moves it up, as it is the box that
  // travels.
  box.xMin += dx / request.scaleX;
  box.xMax += dx / request.scaleX;
  box.yMin -= dy / request.scaleY;
  box.yMax -= dy / request.scaleY;
  DGRedrawItem(request.dialogId, SkinPreviewItem);
}

void DrawFillSample(const DGUserUpdateData& data, int16_t fillIndex, int16_t kind, const ZR_Rect16* rect) {
  API_Attribute attribute{};
  attribute.header.typeID = kind;
  attribute.header.index = fillIndex;
  // The filled member read below belongs to fill attributes, so any other kind draws nothing.
  if (HostAttributeGet(&attribute) != NoError || kind != API_FilledID)
    return;
  ZR_ItemPainter painter(&data, 0);
  // Without a rectangle the sample covers the whole item.
  const ZR_Rect16 area = rect != nullptr ? *rect : painter.GetLocalRect();
  const ZR_ColorBytes black{0, 0, 0}, white{255, 255, 255};
  painter.FillPattern(area, black, white, attribute.filled.bitPat);
  // Drawn after the pattern, which would otherwise cover the frame.
  painter.DrawFrame(area.left, area.top, area.right, area.bottom, black, 1);
}
