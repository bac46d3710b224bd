/*
 * Lays out the list as a ruled table and draws it page by page. Layout chooses the columns,
 * measures the widest text of each sub-column, narrows or spreads the widths to the page, cuts
 * what is too long and splits the rows into pages; DrawPage then works from those results. Columns
 * and sub-columns are counted apart: columnKinds and columnTitles have one entry per column, but
 * widths, widestTexts and capacities have two for a paired column, and FirstSubColumn translates
 * between them. Pairing must therefore be settled before the columns are built and must not change
 * while they are in use.
 */
#include "takeoff/lists/windows/ColumnList.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

// A negative length counts as empty, so the comparisons and subtractions below never meet one.
int32_t Length(const ZR_String& text) { return std::max(text.GetLength(), 0); }

double BoxWidth(const API_Box& box) { return std::fabs(box.xMax - box.xMin); }

// A title of one blank stands for no title.
ZR_String ShownTitle(int32_t column) {
  const ZR_String& title = TakeoffSettings.columnTitles[column];
  if (ZR_String::Equal(title.GetText(), " "))
    return ZR_String("");
  // A title with a negative length is replaced by an empty one as well.
  return title.GetLength() < 0 ? ZR_String("") : title;
}

// Subtotals need both a list order of 6 or 7 and a key from 1 to 3: order 6 with key 2 answers
// true, order 4 with key 2 false.
bool SubtotalMode() {
  const int32_t mode = TakeoffSettings.GetListOrder();
  const int32_t by = TakeoffSettings.subtotalsBy;
  return (mode == 6 || mode == 7) && by >= 1 && by <= 3;
}

constexpr int16_t JustLeft = 0;
constexpr int16_t JustCentre = 1;
constexpr int16_t JustRight = 2;

}  // namespace

// A virtual call made while constructing or destroying never reaches a derived class's override,
// so the class is named outright.
CList::CList() { CList::Reset(); }

CList::~CList() { CList::Reset(); }

void CList::Reset() {
  CListBase::Reset();
  titleRowHeight = titleLift = 0;
  columnKinds.Clear();
  chapterLabelCapacity = 0;
  chapterLabelWidth = 0;
  // With the three flags true, IsPaired answers false for every kind until Layout has looked at
  // the units and the currency.
  quantitySingle = priceSingle = costSingle = true;
}

bool CList::IsPaired(int16_t kind) const {
  return (kind == KindQuantity && !quantitySingle) || (kind == KindUnitPrice && !priceSingle) ||
         (kind == KindTotalCost && !costSingle);
}

// With code, description, paired quantity and unit price, column 3 starts at sub-column 1 + 1 + 2
// = 4. A column past the end gives the number of all sub-columns.
int32_t CList::FirstSubColumn(int32_t column) const {
  int32_t sub = 0;
  for (int32_t i = 0; i < column && i < columnKinds.GetCount(); ++i)
    sub += IsPaired(columnKinds[i]) ? 2 : 1;
  return sub;
}

double CList::ColumnWidth(int32_t column) const {
  const int32_t sub = FirstSubColumn(column);
  // This test comes before columnKinds is read: a column past the end lands here and counts as 0
  // wide.
  if (sub >= widths.GetCount())
    return 0.0;
  // The three margins lie left of the number, between number and unit, and right of the unit:
  // widths 20 and 8 with a margin of 2 give 34.
  if (IsPaired(columnKinds[column]) && sub + 1 < widths.GetCount())
    return widths[sub] + widths[sub + 1] + 3 * cellMargin;
  return widths[sub] + 2 * cellMargin;
}

double CList::TotalColumnsWidth() const {
  double total = 0.0;
  for (int32_t i = 0; i < columnKinds.GetCount(); ++i)
    total += ColumnWidth(i);
  return total;
}

int16_t CList::SubtotalKeyKind() const {
  if (!SubtotalMode())
    return -1;
  switch (TakeoffSettings.subtotalsBy) {
    case 1: return KindInternalId;
    case 2: return KindId;
    // Stands for key 3 alone, since SubtotalMode has already turned away everything outside 1 to
    // 3.
    default: return KindType;
  }
}

ZR_String& CList::KeyCell(CListInfo& row, int16_t kind) {
  switch (kind) {
    case KindInternalId: return row.internalId;
    case KindId: return row.id;
    default: return row.type;
  }
}

// Answers a reference, so that FitTotalLabels shortens the text in the row itself and DrawPage
// later draws the shortened one. The label can live in this cell because a total line shows no
// quantity or unit price.
ZR_String& CList::TotalLabel(CListInfo& row) const {
  return TakeoffSettings.unitPriceColumn == 1 ? row.unitPriceWithCurrency : row.quantityWithUnit;
}

ZR_String& CList::SubtotalLabel(CListInfo& row) const {
  switch (TakeoffSettings.subtotalsBy) {
    case 1: return row.internalId;
    case 2: return row.id;
    default: return row.type;
  }
}

// `paired` must equal what IsPaired answers for the kind; otherwise FirstSubColumn would count
// other sub-columns than were appended here.
void CList::AddColumn(const ZR_String& title, int16_t kind, bool paired) {
  columnTitles.Insert(title, -1);
  columnKinds.Insert(kind, -1);
  for (int k = 0; k < (paired ? 2 : 1); ++k) {
    capacities.Insert(0, -1);
    widestTexts.Insert(ZR_String(""), -1);
    widths.Insert(0.0, -1);
  }
}

// Only appends, so the column lists have to be empty on entry. The list order picks the leading
// columns, then come the subtotal key, the quantity and the optional price columns. Order 6 with
// subtotal key 2 and both price columns on gives code, description, ID, quantity, unit price,
// total cost.
void CList::BuildColumns() {
  auto add = [this](int16_t kind) {
    ZR_String title("");
    switch (kind) {
      case KindCode: title = ShownTitle(ColumnCode); break;
      case KindDescription: title = ShownTitle(ColumnDescription); break;
      case KindQuantity: title = ShownTitle(ColumnQuantity); break;
      case KindUnitPrice: title = ShownTitle(ColumnUnitPrice); break;
      case KindTotalCost: title = ShownTitle(ColumnTotalCost); break;
      case KindInternalId: title = ShownTitle(ColumnInternalId); break;
      case KindId: title = ShownTitle(ColumnId); break;
      case KindType: title = ShownTitle(ColumnType); break;
      case KindChapterCode: {
        const ZR_String chapter = ShownTitle(ColumnChapter);
        const ZR_String code = ShownTitle(ColumnCode);
        // The slash appears only between two titles that are both shown; if one is blank, the
        // other stands alone.
        if (Length(chapter) > 0 && Length(code) > 0)
          title = chapter + "/" + code;
        else if (Length(chapter) > 0)
          title = chapter;
        else
          title = code;
        break;
      }
      default: break;
    }
    AddColumn(title, kind, IsPaired(kind));
  };
  const int32_t mode = TakeoffSettings.GetListOrder();
  switch (mode) {
    case 0: add(KindInternalId); add(KindCode); add(KindDescription); break;
    case 1: add(KindInternalId); add(KindChapterCode); add(KindDescription); break;
    case 2: add(KindId); add(KindCode); add(KindDescription); break;
    case 3: add(KindId); add(KindChapterCode); add(KindDescription); break;
    case 4: add(KindType); add(KindCode); add(KindDescription); break;
    case 5: add(KindType); add(KindChapterCode); add(KindDescription); break;
    case 6: add(KindCode); add(KindDescription); break;
    case 7: add(KindChapterCode); add(KindDescription); break;
    default: add(KindCode); add(KindDescription); break;
  }
  if (mode == 6 || mode == 7) {
    // Orders 6 and 7 also run without subtotals; the key is then -1 and no column is added.
    if (const int16_t key = SubtotalKeyKind(); key >= 0)
      add(key);
  }
  add(KindQuantity);
  if (TakeoffSettings.unitPriceColumn == 1)
    add(KindUnitPrice);
  if (TakeoffSettings.totalCostColumn == 1)
    add(KindTotalCost);
}

bool CList::Layout() {
  quantitySingle = true;
  // A single row with a unit is enough to give the quantity column its second sub-column, so the
  // search stops there.
  for (int32_t i = 0; i < rows.GetCount() && quantitySingle; ++i)
    quantitySingle = Length(rows[i].unit) == 0;
  // Both price columns take their currency from the same setting, so they are paired or single
  // together. These flags must be set before BuildColumns, which makes one or two sub-columns by
  // them.
  priceSingle = costSingle = Length(TakeoffSettings.currency) == 0;
  BuildColumns();
  if (columnKinds.GetCount() == 0)
    return false;
  if (!CListBase::Layout())
    return false;
  // The title row is as high as a list row; the values are taken over only after the base layout
  // has succeeded.
  titleRowHeight = rowHeight;
  titleLift = textLift;
  if (!ComputeRowsPerPage(titleRowHeight))
    return false;
  bool shrunk = true;
  if (!MeasureColumns(shrunk))
    return false;
  // The label widths are sums of column widths, so they can be computed only once measuring has
  // made those final.
  ComputeTotalLabelWidth();
  ComputeChapterLabelWidth();
  ComputeSubtotalLabelWidth();
  // Titles and labels took no part in measuring the columns, so they are fitted whether or not the
  // table was narrowed.
  FitTotalLabels();
  FitChapterLabels();
  FitColumnTitles();
  FitSubtotalLabels();
  // Cells need cutting only after narrowing; otherwise the widths come from the cells' own widest
  // texts.
  if (shrunk)
    FitCells();
  return Paginate(rows.GetCount(), groupCounts, titleRowHeight);
}

bool CList::MeasureColumns(bool& shrunk) {
  shrunk = true;
  const ZR_String& currency = TakeoffSettings.currency;
  const int32_t subCount = widths.GetCount();
  // A currency equal to the settings' one cannot widen its sub-column a second time.
  std::vector<bool> currencySeen(static_cast<std::size_t>(subCount), false);
  auto widenCurrency = [&](const ZR_String& text, int32_t sub) {
    const bool usual = ZR_String::Equal(text.GetText(), currency.GetText());
    if (usual && currencySeen[static_cast<std::size_t>(sub)])
      return;
    if (usual)
      currencySeen[static_cast<std::size_t>(sub)] = true;
    WidenColumn(text, sub);
  };
  for (int32_t r = 0; r < rows.GetCount(); ++r) {
    const CListInfo& row = rows[r];
    // totalRow without detailRow marks a total line, both together a subtotal line. The labels of
    // these lines run across several columns, so they must not widen a single one.
    const bool t = row.totalRow, c = row.chapterRow, d = row.detailRow;
    for (int32_t col = 0; col < columnKinds.GetCount(); ++col) {
      const int16_t kind = columnKinds[col];
      const int32_t sub = FirstSubColumn(col);
      const bool paired = IsPaired(kind);
      switch (kind) {
        case KindCode: if (!t) WidenColumn(row.code, sub); break;
        case KindDescription: if (!t) WidenColumn(row.description, sub); break;
        case KindInternalId: if (!t) WidenColumn(row.internalId, sub); break;
        case KindId: if (!t) WidenColumn(row.id, sub); break;
        case KindType: if (!t) WidenColumn(row.type, sub); break;
        case KindChapterCode:
          // A chapter row's text runs on over the columns to its right and gets a width of its own
          // later, so it is not measured here.
          if (!t && !c)
            WidenColumn(ClipToFirstLine(row.chapterCode, 0), sub);
          break;
        case KindQuantity:
          WidenColumn(row.quantity, sub);
          if (paired && (!t || d))
            WidenColumn(row.unit, sub + 1);
          break;
        case KindUnitPrice:
          if (!t || d) {
            WidenColumn(row.unitPrice, sub);
            if (paired)
              widenCurrency(row.priceCurrency, sub + 1);
          }
          break;
        case KindTotalCost:
          // Measured for every row, since total and subtotal lines print their cost in this column
          // too.
          WidenColumn(row.totalCost, sub);
          if (paired)
            widenCurrency(row.costCurrency, sub + 1);
          break;
        default: break;
      }
    }
  }
  // A used sub-column is at least three characters wide: its widest text padded with blanks.
  for (int32_t i = 0; i < subCount; ++i) {
    const int32_t n = Length(widestTexts[i]);
    // For example "m2" becomes "m2" and one blank. The padded text is stored as well as measured,
    // because the shrinking below counts its characters. A sub-column without text is passed over.
    if (n >= 1 && n <= 3) {
      ZR_String padded = widestTexts[i];
      for (int32_t k = n; k < 3; ++k)
        padded += " ";
      widestTexts[i] = padded;
      MeasureText(padded.GetText(), textTemplate.text.font, textTemplate.text.size, 0, widths[i]);
    }
  }
  const double total = TotalColumnsWidth();
  // A table exactly as wide as the page counts as too wide, just as in SpreadWhenItFits. When
  // shrinking succeeds, widths and capacities are already final and `shrunk` stays true, which
  // makes Layout cut the cells.
  if (BoxWidth(pageBox) <= total)
    return ShrinkColumns();
  SpreadColumns(total);
  ComputeCapacities();
  shrunk = false;
  return true;
}

// Cuts only the sample text that stands for the column's width; the rows keep their texts until
// FitCells. Callers pass only sub-columns whose text is longer than three characters.
void CList::CutWidestText(int32_t sub) {
  ZR_String& text = widestTexts[sub];
  text = text.Mid(0, Length(text) - 1);
  MeasureText(text.GetText(), textTemplate.text.font, textTemplate.text.size, 0, widths[sub]);
}

// Asked after each single cut, or after each round of cuts in the last stage, so that shrinking
// stops as soon as the table fits.
bool CList::SpreadWhenItFits() {
  const double total = TotalColumnsWidth();
  if (!(BoxWidth(pageBox) > total))
    return false;
  SpreadColumns(total);
  ComputeCapacities();
  return true;
}

bool CList::ShrinkLongest(int32_t n) {
  n = std::min(n, widths.GetCount());
  if (n <= 0)
    return false;
  // Lengths 12, 30 and 20 go like this: the first pass cuts the 30 down to 20, the second takes
  // both 20s down together to 12, and the third finds no shorter text and gives up.
  for (int32_t pass = 0; pass < n; ++pass) {
    int32_t longest = -1;
    for (int32_t i = 0; i < n; ++i)
      if (longest < 0 || Length(widestTexts[i]) > Length(widestTexts[longest]))
        longest = i;
    int32_t shorter = -1;
    for (int32_t i = 0; i < n; ++i) {
      if (i == longest || Length(widestTexts[i]) == Length(widestTexts[longest]))
        continue;
      if (shorter < 0 || Length(widestTexts[i]) > Length(widestTexts[shorter]))
        shorter = i;
    }
    // All texts are equally long, so there is no next length to step down to; ShrinkColumns goes
    // on in another way.
    if (longest < 0 || shorter < 0)
      return false;
    // Never below the three characters every used column keeps.
    const int32_t floor = std::max(Length(widestTexts[shorter]), 3);
    while (Length(widestTexts[longest]) > floor) {
      // The length is kept from before the cuts, since the loop shortens the longest text itself
      // and its equals would no longer match.
      const int32_t current = Length(widestTexts[longest]);
      for (int32_t i = 0; i < n; ++i) {
        if (i == shorter || Length(widestTexts[i]) != current)
          continue;
        CutWidestText(i);
        if (SpreadWhenItFits())
          return true;
      }
    }
  }
  return false;
}

// Works in three stages, each going on from the cuts of the one before: first the columns left of
// the quantity, so that the figures stay whole as long as possible, then all sub-columns, and last
// one character at a time off every text.
bool CList::ShrinkColumns() {
  // No column before the quantity can be paired, so this number of columns is also their number of
  // sub-columns.
  int32_t beforeQuantity = 0;
  while (beforeQuantity < columnKinds.GetCount() && columnKinds[beforeQuantity] != KindQuantity)
    ++beforeQuantity;
  if (ShrinkLongest(beforeQuantity))
    return true;
  if (ShrinkLongest(widths.GetCount()))
    return true;
  for (;;) {
    bool longer = false;
    for (int32_t i = 0; i < widths.GetCount(); ++i) {
      if (Length(widestTexts[i]) > 3) {
        CutWidestText(i);
        longer = true;
      }
    }
    // Every text is down to three characters or fewer and the table is still too wide: the layout
    // fails.
    if (!longer)
      return false;
    if (SpreadWhenItFits())
      return true;
  }
}

void CList::ComputeCapacities() {
  // With subtotals on, figures are reckoned in face 1, because DrawPage uses it for the figures of
  // subtotal lines.
  const int16_t numberFace = SubtotalMode() ? 1 : 0;
  for (int32_t col = 0; col < columnKinds.GetCount(); ++col) {
    const int16_t kind = columnKinds[col];
    const int32_t sub = FirstSubColumn(col);
    if (sub >= widths.GetCount())
      break;
    switch (kind) {
      case KindCode: capacities[sub] = CharsThatFit(widths[sub], 0, false); break;
      case KindQuantity:
      case KindUnitPrice:
      case KindTotalCost:
        capacities[sub] = CharsThatFit(widths[sub], numberFace, false);
        if (IsPaired(kind))
          capacities[sub + 1] = CharsThatFit(widths[sub + 1], numberFace, true);
        break;
      default: capacities[sub] = CharsThatFit(widths[sub], 0, true); break;
    }
  }
}

// The last column is left out; with the total cost shown, that is where the sum stands. Columns
// 24, 84 and 34 wide before the cost, with a margin of 2, give 142 - 4 = 138.
void CList::ComputeTotalLabelWidth() {
  double sum = 0.0;
  for (int32_t col = 0; col + 1 < columnKinds.GetCount(); ++col)
    if (columnKinds[col] != KindTotalCost)
      sum += ColumnWidth(col);
  totalLabelWidth = sum - 2 * cellMargin;
  totalLabelCapacity = CharsThatFit(totalLabelWidth, 1, true);
}

void CList::ComputeSubtotalLabelWidth() {
  const int16_t key = SubtotalKeyKind();
  if (key < 0) {
    subtotalLabelWidth = 0;
    subtotalLabelCapacity = 0;
    return;
  }
  double sum = 0.0;
  for (int32_t col = 0; col + 1 < columnKinds.GetCount(); ++col) {
    const int16_t kind = columnKinds[col];
    // These are the columns left of the quantity in list orders 6 and 7. None of them is paired,
    // hence two margins each; one pair is taken off again below.
    if (kind == KindCode || kind == KindDescription || kind == KindChapterCode || kind == key)
      sum += widths[FirstSubColumn(col)] + 2 * cellMargin;
  }
  subtotalLabelWidth = sum - 2 * cellMargin;
  subtotalLabelCapacity = CharsThatFit(subtotalLabelWidth, 1, true);
}

void CList::ComputeChapterLabelWidth() {
  const int32_t mode = TakeoffSettings.GetListOrder();
  // In orders 1, 3 and 5 a key column comes first and the chapter text starts in the second
  // column; from there the label reaches to the right edge of the table.
  const int32_t from = mode == 1 || mode == 3 || mode == 5 ? 1 : 0;
  double sum = 0.0;
  for (int32_t col = from; col < columnKinds.GetCount(); ++col)
    sum += ColumnWidth(col);
  chapterLabelWidth = sum - 2 * cellMargin;
  chapterLabelCapacity = CharsThatFit(chapterLabelWidth, 0, true);
}

void CList::FitTotalLabels() {
  for (int32_t r = 0; r < rows.GetCount(); ++r)
    if (rows[r].totalRow && !rows[r].detailRow)
      FitText(totalLabelWidth, TotalLabel(rows[r]), 1, true);
}

void CList::FitSubtotalLabels() {
  // Without subtotals the label width is 0, and fitting to it would spoil the texts.
  if (!SubtotalMode())
    return;
  for (int32_t r = 0; r < rows.GetCount(); ++r)
    if (rows[r].totalRow && rows[r].detailRow)
      FitText(subtotalLabelWidth, SubtotalLabel(rows[r]), 1, true);
}

void CList::FitChapterLabels() {
  for (int32_t r = 0; r < rows.GetCount(); ++r) {
    if (!rows[r].chapterRow)
      continue;
    // Clipped first, so that the width is spent on the first line only; the row keeps the result
    // for DrawPage.
    rows[r].chapterCode = ClipToFirstLine(rows[r].chapterCode, 0);
    FitText(chapterLabelWidth, rows[r].chapterCode, 0, true);
  }
}

void CList::FitColumnTitles() {
  for (int32_t col = 0; col < columnKinds.GetCount() && col < columnTitles.GetCount(); ++col) {
    const int32_t sub = FirstSubColumn(col);
    // The title of a paired column runs over both sub-columns and the margin between them: widths
    // 20 and 8 with a margin of 2 leave 30.
    const double width = IsPaired(columnKinds[col]) ? widths[sub] + widths[sub + 1] + cellMargin : widths[sub];
    FitText(width, columnTitles[col], 1, true);
  }
}

void CList::FitCells() {
  for (int32_t r = 0; r < rows.GetCount(); ++r) {
    CListInfo& row = rows[r];
    const bool totalLine = row.totalRow && !row.detailRow;
    const bool subtotalLine = row.totalRow && row.detailRow;
    for (int32_t col = 0; col < columnKinds.GetCount(); ++col) {
      const int16_t kind = columnKinds[col];
      const int32_t sub = FirstSubColumn(col);
      const bool paired = IsPaired(kind);
      auto pair = [&](ZR_String& number, ZR_String& unit) {
        FitText(widths[sub], number, 0, true);
        // In a single column, sub + 1 would belong to the next column or lie past the end.
        if (paired)
          FitText(widths[sub + 1], unit, 0, true);
      };
      // On a total line only the cost is a cell of its own. The label was already fitted to its
      // wider space and must not be cut to one column.
      if (totalLine) {
        if (kind == KindTotalCost)
          pair(row.totalCost, row.costCurrency);
        continue;
      }
      switch (kind) {
        case KindCode: FitText(widths[sub], row.code, 0, true); break;
        case KindDescription: FitText(widths[sub], row.description, 0, true); break;
        case KindQuantity: pair(row.quantity, row.unit); break;
        case KindUnitPrice: pair(row.unitPrice, row.priceCurrency); break;
        case KindTotalCost: pair(row.totalCost, row.costCurrency); break;
        case KindInternalId:
        case KindId:
        case KindType:
          // On a subtotal line the key cell may hold the label, which FitSubtotalLabels has fitted
          // across several columns.
          if (!subtotalLine)
            FitText(widths[sub], KeyCell(row, kind), 0, true);
          break;
        case KindChapterCode:
          // Chapter rows were fitted to the chapter label width already.
          if (!row.chapterRow)
            FitText(widths[sub], row.chapterCode, 0, true);
          break;
        default: break;
      }
    }
  }
}

// Sets place, width, alignment and face for each cell; pen, size and anchor must be in the
// template beforehand. The width is converted by the drawing scale: 5.0 at scale 100 becomes 5.0 *
// 1000 / 100 = 50.
void CList::DrawCell(const ZR_String& text, double x, double y, double boxWidth, int16_t just, int16_t face) {
  textTemplate.text.loc = {x, y};
  textTemplate.text.width = boxWidth * 1000.0 / drawingScale;
  textTemplate.text.just = just;
  textTemplate.text.faceBits = face;
  DrawText(text);
}

void CList::DrawPage() {
  const double m = cellMargin;
  int32_t first = 0;
  // Pages count from 1, groupCounts from 0. With 30, 30 and 12 rows, page 3 skips 60 rows and
  // draws 12.
  for (int32_t p = 0; p + 1 < currentPage && p < groupCounts.GetCount(); ++p)
    first += groupCounts[p];
  const int32_t count = currentPage - 1 < groupCounts.GetCount() ? groupCounts[currentPage - 1] : 0;
  API_Box box{};
  PageBoxForRows(box, count, titleRowHeight);
  DrawHotspot(box.xMin + 1.0, box.yMax);
  if (currentPage == pageCount)
    DrawHotspot(box.xMin + 1.0, box.yMin - pageGap);
  if (TakeoffSettings.firstPage == 1 && currentPage == 1) {
    DrawFirstPage(box);
    // The later pages use the same template, so the list's font is put back before leaving.
    textTemplate.text.font = fontIndex;
    return;
  }
  DrawLine(box.xMin, box.yMin + 0.0001, box.xMax, box.yMin + 0.0001);
  DrawLine(box.xMax, box.yMin + 0.0001, box.xMax, box.yMax - 0.0001);
  DrawLine(box.xMax, box.yMax - 0.0001, box.xMin, box.yMax - 0.0001);
  DrawLine(box.xMin, box.yMax - 0.0001, box.xMin, box.yMin + 0.0001);
  const bool header = TakeoffSettings.header.enabled == 1;
  if (header) {
    DrawHeaderFooter(box, true);
    DrawLine(box.xMin, box.yMax - headerHeight, box.xMax, box.yMax - headerHeight);
  }
  if (TakeoffSettings.footer.enabled == 1)
    DrawHeaderFooter(box, false);

  // Column titles, bold and centred.
  textTemplate.text.pen = TakeoffSettings.listPen;
  textTemplate.text.size = TakeoffSettings.listTextSize;
  textTemplate.text.anchor = 6;
  const double band = header ? headerHeight : 0.0;
  // With the box top at 10, a header of 1.5 and a title row of 0.5, the titles end at 8.0; without
  // a header, at 9.5.
  const double titleBottom = box.yMax - band - titleRowHeight;
  const double titleTop = header ? box.yMax - band : box.yMax - 0.0001;
  double left = box.xMin;
  for (int32_t col = 0; col < columnKinds.GetCount(); ++col) {
    const int32_t sub = FirstSubColumn(col);
    // One margin wider than the text and set in by half a margin, so that half a margin stays free
    // on either side.
    const double textBox = IsPaired(columnKinds[col]) ? widths[sub] + widths[sub + 1] + 2 * m : widths[sub] + m;
    if (col < columnTitles.GetCount())
      DrawCell(columnTitles[col], left + m / 2, titleBottom + titleLift, textBox, JustCentre, 1);
    left += ColumnWidth(col);
    DrawLine(left, titleTop, left, titleBottom);
  }
  DrawLine(box.xMin, titleBottom, box.xMax, titleBottom);

  const int32_t lastColumn = columnKinds.GetCount() - 1;
  double top = titleBottom;
  for (int32_t r = first; r < first + count && r < rows.GetCount(); ++r) {
    CListInfo& row = rows[r];
    const bool t = row.totalRow, c = row.chapterRow, d = row.detailRow;
    const bool totalLine = t && !d, subtotalLine = t && d;
    const double bottom = top - rowHeight;
    const double y = bottom + textLift;
    DrawLine(box.xMin, bottom, box.xMax, bottom);
    if (totalLine)
      DrawCell(TotalLabel(row), box.xMin + m / 2, y, totalLabelWidth + m, JustRight, 1);
    else if (subtotalLine)
      DrawCell(SubtotalLabel(row), box.xMin + m / 2, y, subtotalLabelWidth + m, JustRight, 1);
    double x = box.xMin;
    for (int32_t col = 0; col <= lastColumn; ++col) {
      const int16_t kind = columnKinds[col];
      const int32_t sub = FirstSubColumn(col);
      const bool paired = IsPaired(kind);
      const int16_t numberFace = subtotalLine ? 1 : 0;
      auto drawNumber = [&](const ZR_String& number, const ZR_String& unit) {
        if (paired) {
          // With widths 20 and 8 and a margin of 2, the number ends at 22, the unit starts at 24
          // and the column closes at 34, which lines the figures up on the right and the units on
          // the left.
          DrawCell(number, x + m / 2, y, widths[sub] + m / 2, JustRight, numberFace);
          DrawCell(unit, x + widths[sub] + 2 * m, y, widths[sub + 1] + m / 2, JustLeft, numberFace);
        } else {
          DrawCell(number, x + m / 2, y, widths[sub] + m, JustRight, numberFace);
        }
      };
      switch (kind) {
        case KindCode: if (!t) DrawCell(row.code, x + m / 2, y, widths[sub] + m, JustLeft, 0); break;
        case KindDescription: if (!t) DrawCell(row.description, x + m / 2, y, widths[sub] + m, JustLeft, 0); break;
        case KindInternalId:
        case KindId:
        case KindType:
          if (!t)
            DrawCell(KeyCell(row, kind), x + m / 2, y, widths[sub] + m, JustLeft, 0);
          break;
        case KindChapterCode:
          if (!t)
            DrawCell(row.chapterCode, x + m / 2, y, (c ? chapterLabelWidth : widths[sub]) + m, JustLeft, 0);
          break;
        case KindQuantity:
          // The total line's label already fills this space, and its text may be kept in the
          // quantity or unit price cells.
          if (!totalLine)
            drawNumber(row.quantity, row.unit);
          break;
        case KindUnitPrice:
          if (!totalLine)
            drawNumber(row.unitPrice, row.priceCurrency);
          break;
        case KindTotalCost: drawNumber(row.totalCost, row.costCurrency); break;
        default: break;
      }
      x += ColumnWidth(col);
      const bool keyColumn = kind == KindInternalId || kind == KindId || kind == KindType;
      // Rules are left out where a label runs across. Ordinary rows have one after each column,
      // chapter rows only after the key column, total lines only before the last column. Subtotal
      // lines start at column 2, the key column, because their label covers columns 0 to 2.
      const bool rule = (!t && !c) || (c && !d && keyColumn) || (totalLine && col == lastColumn - 1) ||
                        (subtotalLine && col >= 2);
      if (rule)
        DrawLine(x, top, x, bottom);
    }
    top = bottom;
  }
}
