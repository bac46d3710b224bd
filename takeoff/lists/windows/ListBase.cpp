/*
 * Sizes the page, measures and fits text, splits rows into pages and draws them through the host,
 * as the base for list classes that supply their own DrawPage. Layout sets scale, pens, templates,
 * font and page box; a derived layout then calls ComputeRowsPerPage and Paginate, in that order.
 * DrawPages walks the pages, calls DrawPage for each and moves the page box down. The element
 * templates are shared state: a font, size or pen set for one text stays until something sets it
 * again, and text is measured with what the template holds at that moment.
 */
#include "takeoff/lists/windows/ListBase.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "common/elements/ZR_Elements.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/pictures/ZR_Pictures.h"
#include "common/pens/ZR_PenTable.h"
#include "host/api/APIDatabase.h"
#include "host/api/APITextLine.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/TimeOfDay.h"
#include "host/io/Location.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/lists/SettingsTransfer.h"
#include "takeoff/lists/rows/ListRowLayouts.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// The largest double written to 15 digits, a little below the true maximum: the empty box's bounds.
constexpr double kEmptyBound = 1.79769313486231e308;

double Width(const API_Box& box) { return std::fabs(box.xMax - box.xMin); }
double Height(const API_Box& box) { return std::fabs(box.yMax - box.yMin); }

// Paper width and height in page units (portrait); format 5 is 14.9 wide.
bool PaperSize(int16_t pageSize, double& width, double& height) {
  static const double sizes[6][2] = {{84.1, 118.9}, {59.4, 84.1}, {42.0, 59.4}, {29.7, 42.0}, {21.0, 29.7}, {14.9, 21.0}};
  // An unknown format gives a page of no size. Layout ignores the result and relies on its own
  // last test, which fails once the margins are taken from zero.
  if (pageSize < 0 || pageSize > 5) {
    width = height = 0.0;
    return false;
  }
  width = sizes[pageSize][0];
  height = sizes[pageSize][1];
  return true;
}

// The file name part of the project's location, at most 255 characters; "" for an untitled project
// or when the host cannot say.
std::string ProjectFileName() {
  API_ProjectInfo info{};
  if (HostEnvironmentRequest(HostOps::FourCC("PROJ"), &info, nullptr) != NoError)
    return {};
  std::string name;
  // A failed request may have left something in name, so it is cleared.
  if (!info.untitled && info.location != nullptr && info.location->GetLastName(name) != NoError)
    name.clear();
  if (info.untitled)
    name.clear();
  // The location object belongs to the caller once the project info is filled, so it is deleted
  // here, for an untitled project too.
  delete info.location;
  if (name.size() > 255)
    name.resize(255);
  return name;
}

}  // namespace

// Compares without regard to case and answers the first match; -1 stands for a null name or no
// match. The font list has to be loaded before the call, as Layout sees to.
int16_t FontIndexByName(const char* name) {
  if (name == nullptr)
    return -1;
  const std::size_t length = std::strlen(name);
  for (int32_t i = 0; i < ZR_FontList.GetCount(); ++i) {
    const ZR_String fontName = ZR_GetFontRecordName(ZR_FontList[i]);
    const char* other = fontName.GetText();
    // With unequal lengths ruled out, the character loop cannot run past the end of either name.
    if (std::strlen(other) != length)
      continue;
    bool same = true;
    // The casts keep characters above 127 from reaching tolower as negative values, which is
    // undefined.
    for (std::size_t k = 0; k < length && same; ++k)
      same = std::tolower(static_cast<unsigned char>(name[k])) == std::tolower(static_cast<unsigned char>(other[k]));
    if (same)
      return static_cast<int16_t>(ZR_FontList[i].head.index);
  }
  return -1;
}

CListBase::CListBase() {
  EmptyBox(pageBox);
  EmptyBox(logoBox);
  CListBase::Reset();
}

CListBase::~CListBase() { CListBase::Reset(); }

void CListBase::EmptyBox(API_Box& box) {
  // The bounds are inverted, so min lies above max. Their difference overflows, which makes Width
  // and Height of such a box infinite and not zero; the box has to be filled before it is
  // measured.
  box.xMin = box.yMin = kEmptyBound;
  box.xMax = box.yMax = -kEmptyBound;
}

void CListBase::Reset() {
  EmptyBox(pageBox);
  EmptyBox(logoBox);
  rowHeight = textLift = headerHeight = headerLift = footerHeight = footerLift = 0;
  cellMargin = pageGap = pageStep = 0;
  hotspotPen = 0;
  // The scale stays 0 until ReadScale runs, and text widths are divided by it, so Layout must come
  // before drawing.
  drawingScale = 0;
  currentPage = pageCount = rowsPerPage = 0;
  totalLabelCapacity = subtotalLabelCapacity = 0;
  totalLabelWidth = subtotalLabelWidth = keyGap = 0;
  dateText = "";
  timeText = "";
  fontIndex = -1;
  hotspotTemplate = lineTemplate = textTemplate = pictureTemplate = API_Element{};
  columnTitles.Clear();
  pageSteps.Clear();
  rows.Clear();
  groupCounts.Clear();
  capacities.Clear();
  widestTexts.Clear();
  widths.Clear();
  // Drops what PrepareFirstPage collected, so that call has to come after the last Reset.
  firstPage.Clear();
}

bool CListBase::LoadTemplates() {
  struct Template {
    API_Element* element;
    int32_t type;
  };
  const Template templates[] = {{&hotspotTemplate, APIElem::Hotspot}, {&lineTemplate, APIElem::Line},
                                {&textTemplate, APIElem::Text}, {&pictureTemplate, APIElem::Picture}};
  for (const Template& t : templates) {
    *t.element = API_Element{};
    t.element->header.typeID = t.type;
    // The host's defaults fill the template first, so whatever is not set below follows the
    // current tool settings.
    if (HostElementGetDefaults(t.element, nullptr) != NoError)
      return false;
    t.element->header.layer = 1;
  }
  lineTemplate.line.pen = 1;
  lineTemplate.line.ltypeInd = 1;
  textTemplate.text.pen = 1;
  textTemplate.text.faceBits = 0;
  // The index may still be -1 here; Layout looks the font up later and sets it again.
  textTemplate.text.font = fontIndex;
  textTemplate.text.size = TakeoffSettings.listTextSize;
  textTemplate.text.anchor = 6;
  textTemplate.text.linkGuid = API_Guid{};
  pictureTemplate.picture.afterFrame1 = 6;
  pictureTemplate.picture.afterFrame2 = 6;
  return true;
}

bool CListBase::DrawText(const ZR_String& text) {
  const int32_t length = text.GetLength();
  // An empty text counts as drawn, though no element is made.
  if (length <= 0)
    return true;
  GSHandle content = BMAllocateHandle(static_cast<GSSize>(length + 1), ALLCLEAR, 0);
  if (content == nullptr)
    return false;
  // Length plus one takes the terminating zero along.
  std::memcpy(*content, text.GetText(), static_cast<std::size_t>(length) + 1);
  API_ElementMemo memo{};
  memo.textContent = reinterpret_cast<char**>(content);
  // The create call works on a copy, so nothing it writes into the element reaches the template.
  API_Element element = textTemplate;
  return ZR_CreateElement(&element, &memo, true) == NoError;
}

bool CListBase::DrawPicture(const CListPicture& picture) {
  if (picture.data == nullptr)
    return true;
  API_ElementMemo memo{};
  memo.pictHdl = reinterpret_cast<char**>(picture.data);
  API_Element element = pictureTemplate;
  return ZR_CreateElement(&element, &memo, true) == NoError;
}

bool CListBase::DrawLine(double x1, double y1, double x2, double y2) {
  lineTemplate.line.begC = {x1, y1};
  lineTemplate.line.endC = {x2, y2};
  API_Element element = lineTemplate;
  return ZR_CreateElement(&element, nullptr, false) == NoError;
}

bool CListBase::DrawSegment(const API_Coord& a, const API_Coord& b) { return DrawLine(a.x, a.y, b.x, b.y); }

bool CListBase::DrawHotspot(double x, double y) {
  // Layout reloads the template after the pen was chosen, so the pen is put in only when a hotspot
  // is drawn.
  hotspotTemplate.hotspot.pen = static_cast<int16_t>(hotspotPen);
  hotspotTemplate.hotspot.pos = {x, y};
  API_Element element = hotspotTemplate;
  return ZR_CreateElement(&element, nullptr, false) == NoError;
}

bool CListBase::MeasureText(const char* text, int16_t font, double size, int16_t faceBits, double& width) const {
  // The callers here ignore the result and use the width, so it has to be 0 on failure.
  width = 0.0;
  if (text == nullptr)
    return false;
  // pars holds only a pointer to the characters, so the copy has to live until the request is
  // done.
  const std::string copy(text);
  API_TextLinePars pars{0, 0, font, faceBits, std::numbers::pi / 2, size, copy.c_str()};
  double length = 0.0;
  if (HostUtilityRequest(HostOps::FourCC("GTLL"), &pars, &length) != NoError)
    return false;
  // The host's length is ten times the page unit: 25 becomes 2.5.
  width = length / 10.0;
  return true;
}

// Answers how many leading characters fit the width. With ellipsis set it also shortens the text
// itself, but the result still counts the characters that fit, not the length of the new text. A
// text that measures 0, as on a host failure, is taken to fit.
int32_t CListBase::FitText(double width, ZR_String& text, int16_t faceBits, bool ellipsis) {
  const int32_t length = std::max(text.GetLength(), 0);
  const int16_t font = textTemplate.text.font;
  const double size = textTemplate.text.size;
  double measured = 0.0;
  MeasureText(text.GetText(), font, size, faceBits, measured);
  if (measured <= width)
    return length;
  auto widthOf = [&](int32_t n) {
    double w = 0.0;
    MeasureText(text.Mid(0, n).GetText(), font, size, faceBits, w);
    return w;
  };
  // Starts from a proportional guess to save measurements: 20 characters measuring 10.0 start at
  // 12 for a width of 6.0. The loops below then correct for uneven letters.
  int32_t n = static_cast<int32_t>(static_cast<double>(length) * width / measured);
  double w = widthOf(n);
  if (w > width) {
    // Stepping down stops at three characters, so in a very narrow width the answer may still be
    // too wide.
    while (n > 3 && w > width)
      w = widthOf(--n);
  } else {
    bool grew = false;
    while (n < length && w < width) {
      w = widthOf(++n);
      grew = true;
    }
    // Growth stops at the first count that reaches the width. If that one went over, the count
    // before it is the answer; an exact fit is kept.
    if (grew && w > width)
      --n;
  }
  if (ellipsis && n < length) {
    // Makes room for the dots, one character more in bold. With n = 12 the normal face keeps 9
    // characters and bold keeps 8; when nothing would be kept, the text becomes the dots alone.
    const int32_t cut = faceBits == 1 ? 4 : 3;
    if (length > 3 && n - cut > 0)
      text = text.Mid(0, n - cut) + "...";
    else
      text = "...";
  }
  return n;
}

void CListBase::SpreadColumns(double usedWidth) {
  const int32_t n = widths.GetCount();
  if (n == 0)
    return;
  // Every column gets the same share, whatever its width: a page of 19.0 with 15.0 used and eight
  // columns adds 4.0 / 8 = 0.5 to each. A usedWidth above the page width would narrow them, so the
  // caller has to test first.
  const double extra = (Width(pageBox) - usedWidth) / n;
  for (int32_t i = 0; i < n; ++i)
    widths[i] += extra;
}

void CListBase::WidenColumn(const ZR_String& text, int32_t subColumn) {
  if (text.GetLength() <= 0 || subColumn < 0 || subColumn >= widths.GetCount())
    return;
  double w = 0.0;
  MeasureText(text.GetText(), textTemplate.text.font, textTemplate.text.size, 0, w);
  // Here the measured width in the normal face decides, so a shorter text of wide letters can
  // replace a longer one.
  if (w > widths[subColumn]) {
    widths[subColumn] = w;
    if (subColumn < widestTexts.GetCount())
      widestTexts[subColumn] = text;
  }
}

int32_t CListBase::CharsThatFit(double width, int16_t faceBits, bool filler) {
  const char* one = filler ? "C" : "8";
  std::string text = one;
  double w = 0.0;
  MeasureText(text.c_str(), textTemplate.text.font, textTemplate.text.size, faceBits, w);
  // A host that measures nothing would never stop the growth: the page width bounds it.
  while (w < width && w > 0.0) {
    text += one;
    MeasureText(text.c_str(), textTemplate.text.font, textTemplate.text.size, faceBits, w);
  }
  // The loop ends on the first text that reaches the width, so one character is taken off. If each
  // letter adds 0.3 and the width is 1.0, it stops at four letters, 1.2 wide, and the answer is 3.
  return static_cast<int32_t>(text.size()) - 1;
}

bool CListBase::FillRows(bool fullDescriptions) {
  rows.Clear();
  // Order -1 means that no list is wanted: the builder is not run, the rows stay empty and the
  // answer is false.
  if (TakeoffSettings.GetListOrder() != -1)
    BuildListRows(TakeoffModel, rows, &groupCounts, fullDescriptions, true);
  return rows.GetCount() > 0;
}

void CListBase::ChooseHotspotPen() {
  // Set first, so that a failed grid request still leaves a pen to draw with.
  hotspotPen = ZR_DefaultPen;
  API_GridType grid{};
  if (HostDatabaseRequest(HostOps::FourCC("GGRI"), &grid, nullptr) != NoError)
    return;
  if (ZR_PenTable().GetCount() == 0)
    ZR_LoadPenTable();
  // Asks for a pen by the background colour, so that the hotspots do not stand out. The pen table
  // has to be loaded by then.
  hotspotPen = ZR_FindPenByColour(grid.backgroundRed, grid.backgroundGreen, grid.backgroundBlue);
}

void CListBase::ReadScale() {
  // Text widths are divided by the scale, so a failed request must not leave it at 0.
  if (HostDatabaseRequest(HostOps::FourCC("GSCL"), &drawingScale, nullptr) != NoError)
    drawingScale = 1.0;
}

void CListBase::StampDateTime() {
  // One reading serves both texts, so date and time cannot fall on two sides of midnight, and all
  // pages show the same moment.
  const GSTime now = TIGetTime();
  char buffer[256] = {};
  TIGetTimeString(now, buffer, sizeof buffer, 0x810);
  dateText = buffer;
  // Emptied so that a second call that writes nothing leaves the time empty instead of repeating
  // the date.
  buffer[0] = '\0';
  TIGetTimeString(now, buffer, sizeof buffer, 0x180);
  timeText = buffer;
}

void CListBase::PageBoxForRows(API_Box& box, int32_t rowCount, double extraHeight) {
  box = pageBox;
  // The first page keeps the full box, as it has no rows to be sized by.
  if (TakeoffSettings.firstPage == 1 && currentPage == 1)
    return;
  // A full page needs no change, because ComputeRowsPerPage has already trimmed pageBox to whole
  // rows. A shorter one keeps its top and has its bottom raised to end below the last row and the
  // footer.
  if (rowCount != rowsPerPage)
    box.yMin = box.yMax - (rowCount * rowHeight + extraHeight) - headerHeight - footerHeight;
}

// The band heights are 0 when their band is off, so subtracting them always is subtracting them "when
// enabled".
bool CListBase::ComputeRowsPerPage(double extraHeight) {
  rowsPerPage = 0;
  if (rowHeight <= 0.0)
    return false;
  const double room = Height(pageBox) - headerHeight - extraHeight - footerHeight;
  rowsPerPage = room > 0.0 ? static_cast<int32_t>(room / rowHeight) : 0;
  // A page that cannot hold one row: nothing can be laid out on it.
  if (rowsPerPage < 1) {
    rowsPerPage = 0;
    return false;
  }
  // Cuts the page to whole rows. A height of 27.7 with rows of 0.75 and no bands holds 36 rows, so
  // the box becomes 27.0 high and the step to the next page 27.01.
  pageBox.yMin = pageBox.yMax - (rowsPerPage * rowHeight + extraHeight) - headerHeight - footerHeight;
  pageStep = Height(pageBox) + pageGap;
  return true;
}

int32_t CListBase::AddPages(int32_t rowCount, ZR_List<int32_t>& counts, double extraHeight) {
  if (rowsPerPage < 1)
    return 0;
  const int32_t fullPages = rowCount / rowsPerPage;
  int32_t added = 0;
  for (int32_t i = 0; i < fullPages; ++i, ++added) {
    counts.Insert(rowsPerPage, -1);
    pageSteps.Insert(pageStep, -1);
  }
  // 100 rows at 36 a page make two full pages and one of 28, whose step is shorter: with rows of
  // 0.75 and no bands, 21.0 + 0.01. Each page adds one entry to counts and one to pageSteps, so
  // the two lists stay in line with pageCount.
  const int32_t remainder = rowCount - fullPages * rowsPerPage;
  if (remainder > 0) {
    API_Box box{};
    PageBoxForRows(box, remainder, extraHeight);
    counts.Insert(remainder, -1);
    pageSteps.Insert(Height(box) + pageGap, -1);
    ++added;
  }
  pageCount += added;
  return remainder;
}

bool CListBase::Paginate(int32_t rowCount, ZR_List<int32_t>& counts, double extraHeight) {
  pageCount = 0;
  pageSteps.Clear();
  if (rowsPerPage < 1)
    return false;
  auto addFirstPage = [&] {
    if (TakeoffSettings.firstPage != 1)
      return;
    // The first page counts as a page without rows but with a full step, so list positions still
    // match page numbers.
    pageCount = 1;
    counts.Insert(0, -1);
    pageSteps.Insert(pageStep, -1);
  };
  if (TakeoffSettings.newPagePerChapter == 1) {
    // counts comes in as rows per group and goes out as rows per page, so the groups are copied
    // before it is cleared. With 36 rows a page, groups of 40 and 10 give pages of 36, 4 and 10;
    // without a new page per chapter the same 50 rows give 36 and 14.
    const ZR_List<int32_t> groups = counts;
    counts.Clear();
    addFirstPage();
    for (int32_t i = 0; i < groups.GetCount(); ++i)
      AddPages(groups[i], counts, extraHeight);
  } else {
    counts.Clear();
    addFirstPage();
    AddPages(rowCount, counts, extraHeight);
  }
  return true;
}

bool CListBase::Layout() {
  ReadScale();
  ChooseHotspotPen();
  StampDateTime();
  LoadTemplates();
  const CTakeoffSettings& s = TakeoffSettings;
  pageBox = API_Box{0, 0, 0, 0};
  double width = 0, height = 0;
  PaperSize(s.pageSize, width, height);
  if (s.portrait != 1)
    std::swap(width, height);
  pageBox.xMax = width;
  pageBox.yMax = height;
  // Margins are given in tenths of a page unit. The box starts at 0, 0 and is only made smaller by
  // them, not moved.
  pageBox.xMax -= (s.margins[0] + s.margins[1]) / 10.0;
  pageBox.yMax -= (s.margins[2] + s.margins[3]) / 10.0;
  // Row height and lift follow the text size: size 3 gives rows of 0.75 and a lift of 0.15.
  rowHeight = 0.25 * s.listTextSize;
  textLift = 0.05 * s.listTextSize;
  headerHeight = s.header.enabled == 1 ? 0.75 * s.header.size : 0.0;
  headerLift = s.header.enabled == 1 ? 0.3 * s.header.size : 0.0;
  footerHeight = s.footer.enabled == 1 ? 0.75 * s.footer.size : 0.0;
  footerLift = s.footer.enabled == 1 ? 0.3 * s.footer.size : 0.0;
  cellMargin = 0.05;
  pageGap = 0.01;
  keyGap = 1.0;
  if (ZR_FontList.GetCount() == 0)
    ZR_LoadFontList();
  fontIndex = FontIndexByName(s.listFont.GetText());
  // LoadTemplates copied the index before it was looked up, so the template gets it again;
  // measuring in derived layouts depends on it.
  textTemplate.text.font = fontIndex;
  // No paper, or margins that leave none of it: there is no page to draw on.
  return pageBox.xMax > 0.0 && pageBox.yMax > 0.0;
}

void CListBase::DrawPages() {
  // currentPage is a member because DrawPage, PageBoxForRows and DrawHeaderFooter read it while
  // the loop runs.
  for (currentPage = 1; currentPage <= pageCount; ++currentPage) {
    DrawPage();
    const double step = currentPage - 1 < pageSteps.GetCount() ? pageSteps[currentPage - 1] : pageStep;
    // Each page is drawn below the one before, by that page's own height and the gap. The box ends
    // up below the last page, so drawing again needs a new Layout.
    pageBox.yMin -= step;
    pageBox.yMax -= step;
  }
  HostDatabaseRequest(HostOps::FourCC("DRDB"), nullptr, nullptr);
}

void CListBase::DrawHeaderFooter(const API_Box& box, bool header) {
  const CTakeoffSettings& s = TakeoffSettings;
  const CHeaderFooter& band = header ? s.header : s.footer;
  // The styles are added as bits, so bold and underlined together give 1 + 4 = 5.
  const int16_t face = static_cast<int16_t>((band.bold == 1 ? 1 : 0) | (band.italic == 1 ? 2 : 0) |
                                            (band.underlined == 1 ? 4 : 0));
  // Pen, size and face go into the template before the line is fitted, since FitText measures with
  // the template's size.
  textTemplate.text.pen = band.pen;
  textTemplate.text.size = band.size;
  textTemplate.text.faceBits = face;
  textTemplate.text.anchor = 6;
  textTemplate.text.just = band.alignment == 0 || band.alignment == 1 ? band.alignment : 2;
  const double usable = Width(box) - 2 * cellMargin;
  textTemplate.text.loc.x = box.xMin + cellMargin / 2;
  textTemplate.text.loc.y = header ? box.yMax - headerHeight + headerLift : box.yMin + footerLift;
  textTemplate.text.width = (usable + cellMargin) * 1000.0 / drawingScale;

  const bool firstPageOn = s.firstPage == 1;
  // The first page is not numbered: when it is on, the second of five pages shows 1, and the total
  // is 4.
  const int32_t page = currentPage - (firstPageOn ? 1 : 0);
  const int32_t pages = pageCount - (firstPageOn ? 1 : 0);
  int32_t shown = 0;
  for (int16_t k : band.positionShown)
    shown += k == 1 ? 1 : 0;
  ZR_String line("");
  int32_t seen = 0;
  for (int i = 0; i < 6; ++i) {
    if (band.positionShown[i] != 1)
      continue;
    ++seen;
    ZR_String item("");
    switch (band.itemOrder[i]) {
      case 0: item = dateText; break;
      case 1: item = timeText; break;
      case 2: item = TakeoffString(TakeoffMainList, 18) + std::to_string(page).c_str(); break;
      case 3:
        item = TakeoffString(TakeoffMainList, 18) + std::to_string(page).c_str() + TakeoffString(TakeoffMainList, 88) +
               std::to_string(pages).c_str();
        break;
      case 4: item = ProjectFileName().c_str(); break;
      case 5: item = band.customText; break;
      default: break;
    }
    line += item;
    // A blank follows an item only if it has text and is not the last one shown, so an empty
    // project name leaves no double blank.
    if (seen < shown && item.GetLength() > 0)
      line += " ";
  }
  CharsThatFit(usable, face, true);
  FitText(usable, line, face, true);
  DrawText(line);
}

// Places the first page's library part for a moment, has it broken into texts and lines in
// firstPage, and deletes it again. DrawFirstPage later draws from these pieces. The page box must
// be laid out by then, as its size goes into the part's parameters.
bool CListBase::PrepareFirstPage() {
  const int32_t index = ZR_FindLibPart(TakeoffFirstPagePartName, ZR_LibPartTypeObject);
  if (index < 0)
    return false;
  API_Element object{};
  API_ElementMemo memo{};
  if (ZR_GetElementAndMemo(&object, &memo, APIElem::Object, 0) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  HostElementMemoFree(&memo);  // the tool's own parameters give way to the part's
  // Emptied after freeing, so that no released handle stays in it and params is the only one set.
  memo = API_ElementMemo{};
  GSHandle params = nullptr;
  if (HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params) != NoError || params == nullptr) {
    memo.params = params;
    HostElementMemoFree(&memo);
    return false;
  }
  memo.params = params;
  object.object.libInd = index;
  object.header.layer = 1;
  object.object.xRatio = object.object.yRatio = 1.0;
  // At the origin, unscaled and unturned, so the pieces come out in coordinates to which
  // DrawFirstPage can simply add the page centre.
  object.object.pos = API_Coord{0.0, 0.0};
  object.object.angle = 0.0;
  object.object.level = 0.0;
  object.object.reflected = false;

  CSettingsTransfer transfer;
  transfer.Attach(memo.params, true, true);
  if (!transfer.TransferFirstPage(TakeoffSettings, Width(pageBox), Height(pageBox))) {
    HostElementMemoFree(&memo);
    return false;
  }
  if (ZR_CreateElement(&object, &memo, true) != NoError)
    return false;
  firstPage.Clear();
  firstPage.Run(object.header);
  // The placed object was needed only while its pieces were collected.
  ZR_DeleteElement(object.header);
  return true;
}

void CListBase::DrawFirstPage(const API_Box& box) {
  const API_Coord centre{box.xMin + Width(box) / 2, box.yMin + Height(box) / 2};
  const ZR_String logoName = TakeoffSettings.logo;
  for (int32_t i = 0; i < firstPage.texts.GetCount(); ++i) {
    const ZR_Explode_Text& t = firstPage.texts[i];
    textTemplate.text.pen = t.prim.head.pen;
    textTemplate.text.font = t.prim.font;
    textTemplate.text.faceBits = t.prim.faceBits;
    textTemplate.text.just = t.prim.just;
    textTemplate.text.anchor = 6;
    textTemplate.text.size = t.prim.size;
    textTemplate.text.loc = API_Coord{t.prim.loc.x + centre.x, t.prim.loc.y + centre.y};
    textTemplate.text.width = t.prim.width + 5.0;
    DrawText(ZR_String(t.text));
  }

  EmptyBox(logoBox);
  // Without two lines there is no frame for the logo, and the page consists of its texts.
  if (firstPage.lines.GetCount() < 2)
    return;
  const API_PrimLine& first = firstPage.lines[0].prim;
  const API_PrimLine& second = firstPage.lines[1].prim;
  logoBox.xMin = first.c1.x;
  logoBox.yMin = first.c1.y;
  // The first line gives the corner and the width, the second only the height: a line from (2, 1)
  // to (8, 1) and one of length 3 make a box from 2 to 8 and from 1 to 4.
  logoBox.xMax = logoBox.xMin + std::hypot(first.c2.x - first.c1.x, first.c2.y - first.c1.y);
  logoBox.yMax = logoBox.yMin + std::hypot(second.c2.x - second.c1.x, second.c2.y - second.c1.y);
  if (Width(logoBox) < 0.0001 || Height(logoBox) < 0.0001)
    return;
  const int32_t logo = ZR_FindLibPart(logoName.GetText(), 11);
  ZR_Location location;
  if (logo < 0 || !ZR_GetLibPartLocation(logo, location))
    return;
  // logoBox stays relative to the page centre; only the picture's own box is moved onto the page.
  pictureTemplate.picture.destBox = API_Box{logoBox.xMin + centre.x, logoBox.yMin + centre.y, logoBox.xMax + centre.x,
                                            logoBox.yMax + centre.y};
  // Clearing the name and copying one character less than it holds keeps a terminating zero even
  // for a long name.
  std::memset(pictureTemplate.picture.name, 0, sizeof pictureTemplate.picture.name);
  std::strncpy(pictureTemplate.picture.name, logoName.GetText(), sizeof pictureTemplate.picture.name - 1);
  ZR_Picture picture{};
  if (!ZR_LoadPictureFile(location.GetPath().GetText(), picture, false))
    return;  // an unreadable logo leaves the page without its picture
  pictureTemplate.picture.storedKind = picture.kind;
  DrawPicture(CListPicture{picture.kind, picture.data});
}
