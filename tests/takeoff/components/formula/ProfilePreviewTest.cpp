// The skin chooser's profile preview: outlines made from fill polygons, the fitted view with its zoom
// and pan, and the recorded drawing of the outlines.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/dg/WinGDI.h"
#include "takeoff/components/formula/ProfilePreview.h"
#include "tests/host/geometry/PolygonRecords.h"

namespace {

constexpr double kPi = std::numbers::pi;

class ProfilePreview : public ::testing::Test {
protected:
  void SetUp() override { dc = WinStandIn::CreateRecordingDC(); }
  void TearDown() override { WinStandIn::DeleteRecordingDC(dc); }

  DGUserUpdateData Item(int16_t width, int16_t height) const {
    return DGUserUpdateData{0, SkinPreviewItem, dc, 10, 20, static_cast<int16_t>(10 + width), static_cast<int16_t>(20 + height)};
  }

  // The outline of a polygon, appended to the request; the polygon is freed.
  static void Append(CSkinChooserRequest& request, const std::vector<API_Coord>& contour,
                     const std::vector<Geometry::PolyArcRec>& arcs = {}) {
    Geometry::Polygon2DData poly = polygon_records::Record(contour, arcs);
    AppendPolygonOutline(request, &poly);
    Geometry::FreePolygon2DData(&poly);
  }

  std::vector<std::string> Drawn() const { return WinStandIn::Records(dc); }

  HDC dc = nullptr;
};

TEST_F(ProfilePreview, OutlinesOfPolygons) {
  CSkinChooserRequest request;
  // A 2 x 1 rectangle whose bottom edge is a half circle; the same square closed with its first vertex
  // repeated; a fill without a polygon.
  Append(request, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{1, 2, -kPi}});
  Append(request, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  AppendPolygonOutline(request, nullptr);
  ASSERT_EQ(request.polygons.GetCount(), 3);
  const CPoly& bulged = request.polygons[0];
  ASSERT_EQ(bulged.arcs.GetCount(), 1);
  ASSERT_EQ(bulged.lines.GetCount(), 3);
  EXPECT_NEAR(bulged.arcs[0].radius, 1.0, 1e-12);
  EXPECT_NEAR(bulged.arcs[0].centreX, 1.0, 1e-12);
  const CLine closing = bulged.lines[2];
  EXPECT_EQ((std::vector<double>{closing.x1, closing.y1, closing.x2, closing.y2}), (std::vector<double>{0, 1, 0, 0}));
  EXPECT_EQ(request.polygons[1].lines.GetCount(), 4);  // the repeated vertex adds no empty edge
  EXPECT_EQ(request.polygons[2].lines.GetCount(), 0);
  EXPECT_EQ(request.polygons[2].arcs.GetCount(), 0);

  request.Reset();
  EXPECT_EQ(request.polygons.GetCount(), 0);
  EXPECT_EQ(request.chosenSkin, -1);
}

// A 10 x 10 drawing in a 280 x 200 item: a tenth of margin before, a tenth of the widened size after;
// then x widens about the centre to keep the proportions, y stays.
TEST_F(ProfilePreview, FitZoomAndPan) {
  CSkinChooserRequest request;
  request.extent = {0, 0, 10, 10};
  FitPreview(request, false);
  EXPECT_NEAR(request.drawBox.xMin, -1.0, 1e-12);
  EXPECT_NEAR(request.drawBox.xMax, 11.1, 1e-12);
  EXPECT_NEAR(request.drawBox.yMin, -1.0, 1e-12);
  EXPECT_NEAR(request.drawBox.yMax, 11.1, 1e-12);

  PreparePreviewDrawing(request, Item(280, 200));
  EXPECT_EQ(request.pixelWidth, 280);
  EXPECT_EQ(request.pixelHeight, 200);
  const double scale = 200 / 12.1;
  EXPECT_NEAR(request.scaleX, scale, 1e-9);
  EXPECT_NEAR(request.scaleY, scale, 1e-9);
  EXPECT_NEAR(request.drawBox.yMin, -1.0, 1e-12);
  EXPECT_NEAR(request.drawBox.yMax, 11.1, 1e-12);
  EXPECT_NEAR((request.drawBox.xMin + request.drawBox.xMax) / 2, 5.05, 1e-9);
  EXPECT_NEAR(request.drawBox.xMax - request.drawBox.xMin, 280 / scale, 1e-9);

  // The model point under the item's centre stays there through two zooms.
  auto centre = [&] {
    return API_Coord{request.drawBox.xMin + 140 / request.scaleX, request.drawBox.yMax - 100 / request.scaleY};
  };
  const API_Coord before = centre();
  ZoomPreviewIn(request, 280, 200);
  ZoomPreviewIn(request, 280, 200);
  EXPECT_NEAR(request.scaleX, 9 * scale, 1e-9);
  EXPECT_NEAR(request.scaleY, 9 * scale, 1e-9);
  EXPECT_NEAR(centre().x, before.x, 1e-9);
  EXPECT_NEAR(centre().y, before.y, 1e-9);

  // The drawing follows the pointer: moved 30 px right and 12 px down, a point shows 30 px right, 12 down.
  int16_t x0, y0, x1, y1;
  PreviewPixel(request, 5, 5, x0, y0);
  PanPreview(request, -30, -12);
  PreviewPixel(request, 5, 5, x1, y1);
  EXPECT_NEAR(x1 - x0, 30, 1);
  EXPECT_NEAR(y1 - y0, 12, 1);
}

// Segments wholly on one side of the view are not drawn; the highlighted outline is red and wider; an
// empty outline draws nothing, so the red row may draw nothing at all.
TEST_F(ProfilePreview, DrawsOutlinesInsideTheViewWithTheSelectedOneRed) {
  CSkinChooserRequest request;
  request.extent = {0, 0, 10, 10};
  FitPreview(request, false);
  Append(request, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  AppendPolygonOutline(request, nullptr);
  request.polygons[0].lines.Insert(CLine{-20, 5, -15, 6}, -1);  // left of the view
  request.polygons[0].lines.Insert(CLine{-20, 5, 5, 5}, -1);    // from the left into the view
  request.highlighted = 2;
  DrawPreview(request, Item(200, 200));
  std::vector<std::string> lines = Drawn();
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& l : lines)
    EXPECT_NE(l.find("pen=solid/1/#000000"), std::string::npos) << l;
  EXPECT_EQ(lines[0].rfind("line 16 183 181 183", 0), 0u) << lines[0];  // 200 / 12.1 px per unit, truncated

  request.highlighted = 1;
  DrawPreview(request, Item(200, 200));
  lines = Drawn();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_NE(lines[9].find("pen=solid/2/#FF0000"), std::string::npos) << lines[9];
  EXPECT_EQ(WinStandIn::LiveObjectCount(), 0);
}

// Arcs: pixel radius from the truncated pixels of the centre and of a point one radius away; the end
// points rounded, a half to the larger integer; a clockwise arc drawn as the same arc counter-clockwise.
TEST_F(ProfilePreview, ArcsInPixels) {
  CSkinChooserRequest request;
  request.drawBox = {0, 0, 10, 10};
  request.polygons.Insert(CPoly{}, -1);
  ZR_Arc ccw{};
  ccw.centreX = ccw.centreY = 5;
  ccw.radius = 0.5;
  ccw.beginAngle = kPi / 3;  // 5 px * cos 60° = 2.5 px: 3
  ccw.endAngle = kPi;
  ZR_Arc cw = ccw;
  cw.beginAngle = kPi / 2;
  cw.endAngle = 0;
  request.polygons[0].arcs.Insert(ccw, -1);
  request.polygons[0].arcs.Insert(cw, -1);
  DrawPreview(request, Item(100, 100));
  const std::vector<std::string> arcs = Drawn();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0].rfind("arc 45 45 55 55 53 46 45 50 ", 0), 0u) << arcs[0];
  EXPECT_EQ(arcs[1].rfind("arc 45 45 55 55 55 50 50 45 ", 0), 0u) << arcs[1];
}

}  // namespace
