#pragma once
// The base of the two list forms drawn into a take-off list window: the page model (paper, margins,
// page box, row height), the element templates and drawing primitives, the measuring and shortening of
// texts with the host's metric, the pagination of row groups, the page loop with the pages stacked one
// below the other, and the one-line header and footer.
//
// Geometry is in page units in which the paper formats read as centimetres; the host's text lengths
// (millimetres) are divided by 10; a text box width handed to the host is length * 1000 / scale.
#include <cstdint>

#include "common/elements/ZR_Explode.h"
#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "takeoff/database/ListRows.h"

// A picture as the drawing primitive takes it: its kind and its data.
struct CListPicture {
  int32_t kind = 0;
  GSHandle data = nullptr;
};

// The common library's font list position of the font named so (ignoring case): its attribute index;
// -1 for a null name or no match.
int16_t FontIndexByName(const char* name);

class CListBase {
public:
  CListBase();
  CListBase(const CListBase&) = delete;
  CListBase& operator=(const CListBase&) = delete;
  // Not virtual: a list object is built on its creator's stack and destroyed there.
  ~CListBase();

  virtual void Reset();
  virtual bool LoadTemplates();
  virtual bool DrawText(const ZR_String& text);
  virtual bool DrawPicture(const CListPicture& picture);
  virtual bool DrawLine(double x1, double y1, double x2, double y2);
  virtual bool DrawSegment(const API_Coord& a, const API_Coord& b);
  virtual bool DrawHotspot(double x, double y);
  virtual int32_t FitText(double width, ZR_String& text, int16_t faceBits, bool ellipsis);
  virtual void FitColumnTitles() {}
  virtual void BuildColumns() {}
  virtual void FitCells() {}
  virtual void ComputeCapacities() {}
  virtual void SpreadColumns(double usedWidth);
  virtual bool ShrinkColumns() { return true; }
  virtual void WidenColumn(const ZR_String& text, int32_t subColumn);
  virtual bool MeasureColumns(bool& shrunk) { shrunk = false; return true; }
  virtual int32_t CharsThatFit(double width, int16_t faceBits, bool filler);
  virtual void FitTotalLabels() {}
  virtual void ComputeTotalLabelWidth() {}
  virtual void FitSubtotalLabels() {}
  virtual void ComputeSubtotalLabelWidth() {}
  virtual bool FillRows(bool fullDescriptions);
  virtual void ChooseHotspotPen();
  virtual void ReadScale();
  virtual void StampDateTime();
  virtual void PageBoxForRows(API_Box& box, int32_t rowCount, double extraHeight);
  virtual bool Paginate(int32_t rowCount, ZR_List<int32_t>& groupCounts, double extraHeight);
  virtual bool ComputeRowsPerPage(double extraHeight);
  virtual int32_t AddPages(int32_t rowCount, ZR_List<int32_t>& groupCounts, double extraHeight);
  virtual bool Layout();
  virtual void DrawPages();
  virtual void DrawPage() {}
  virtual void DrawHeaderFooter(const API_Box& pageBox, bool header);
  // Places the first-page object "Mensurix_FIRSTPAGE" at the origin with the settings' first-page
  // values, collects its 2D drawing and deletes it again; false when the part is not loaded, the host
  // refuses its defaults, parameters or the object, or the parameters cannot be written. Runs with the
  // floor plan current and the list window's scale.
  virtual bool PrepareFirstPage();
  // Redraws the collected texts around the page's centre and places the logo picture in the box that
  // the first two collected lines span.
  virtual void DrawFirstPage(const API_Box& pageBox);

  // The host's length of the text in page units; false (and 0) when the host refuses it.
  bool MeasureText(const char* text, int16_t fontIndex, double size, int16_t faceBits, double& width) const;

  // Layout metrics.
  double rowHeight = 0, textLift = 0, headerHeight = 0, headerLift = 0, footerHeight = 0, footerLift = 0;
  double cellMargin = 0, pageGap = 0, pageStep = 0;
  ZR_List<double> pageSteps;
  int32_t hotspotPen = 0;
  double drawingScale = 0;
  ZR_String dateText, timeText;
  int16_t fontIndex = -1;
  ZR_List<ZR_String> columnTitles;
  API_Element hotspotTemplate{}, lineTemplate{}, textTemplate{}, pictureTemplate{};
  ZR_List<CListInfo> rows;
  API_Box pageBox{};
  int32_t currentPage = 0, pageCount = 0, rowsPerPage = 0;
  ZR_List<int32_t> groupCounts;
  ZR_List<int32_t> capacities;
  ZR_List<ZR_String> widestTexts;
  ZR_List<double> widths;
  int32_t totalLabelCapacity = 0;
  double totalLabelWidth = 0;
  int32_t subtotalLabelCapacity = 0;
  double subtotalLabelWidth = 0;
  double keyGap = 0;
  API_Box logoBox{};
  ZR_Explode firstPage;  // the first-page object's collected primitives

protected:
  static void EmptyBox(API_Box& box);
};
