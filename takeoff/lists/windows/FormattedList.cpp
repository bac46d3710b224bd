/*
 * Turns list rows into a report of formatted lines, then fits, paginates and draws those lines.
 * Layout drives the work: it expects the rows to be filled, measures the eight fields, builds the
 * lines, settles heading and total label widths, cuts texts to them and last splits the lines into
 * pages. The base class supplies the page box, text measuring and page splitting, and calls
 * DrawPage once per page. Widths, lines and lineGroupCounts carry the result from Layout to
 * DrawPage, so a change in cell spacing has to be made alike in NeededWidth,
 * ComputeTotalLabelWidth and DrawPage.
 */
#include "takeoff/lists/windows/FormattedList.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

// A negative length counts as zero, so tests through this helper treat such a text as empty.
int32_t Length(const ZR_String& text) { return std::max(text.GetLength(), 0); }

double BoxWidth(const API_Box& box) { return std::fabs(box.xMax - box.xMin); }

// Subtotals need order 6 or 7 and a setting of 1 to 3; otherwise field 0 takes no part in the
// width sums below.
bool SubtotalMode() {
  const int32_t mode = TakeoffSettings.GetListOrder();
  const int32_t by = TakeoffSettings.subtotalsBy;
  return (mode == 6 || mode == 7) && by >= 1 && by <= 3;
}

// The row's internal ID, ID or type cell, as the subtotals setting chooses.
const ZR_String& SubtotalKey(const CListInfo& row) {
  // BuildLines calls this without asking SubtotalMode, so a setting outside 1 to 3 must also give
  // a cell: it falls to the type. The reference is good only as long as the row is.
  switch (TakeoffSettings.subtotalsBy) {
    case 1: return row.internalId;
    case 2: return row.id;
    default: return row.type;
  }
}

// A column title of one blank stands for no title, as in the list with columns.
ZR_String Title(int32_t column) {
  const ZR_String& title = TakeoffSettings.columnTitles[column];
  if (title.GetLength() < 0 || ZR_String::Equal(title.GetText(), " "))
    return ZR_String("");
  return title;
}

// Fields 0, 5, 6 and 7 (key, total label, total cost, cost currency) are drawn bold.
int16_t ShrinkFace(int32_t field) { return field == 0 || field >= 5 ? 1 : 0; }

constexpr int16_t JustLeft = 0;
constexpr int16_t JustRight = 2;

}  // namespace

CListInfoFormat::CListInfoFormat() { Reset(); }

CListInfoFormat::CListInfoFormat(int32_t kind, bool plain, bool keyed) : kind(kind), plain(plain), keyed(keyed) {
  for (ZR_String& text : t)
    text = "";
}

CListInfoFormat::~CListInfoFormat() { Reset(); }

void CListInfoFormat::Reset() {
  kind = -1;
  for (ZR_String& text : t)
    text = "";
  plain = keyed = false;
}

CListFormat::CListFormat() { CListFormat::Reset(); }

CListFormat::~CListFormat() { CListFormat::Reset(); }

void CListFormat::Reset() {
  // The base part also drops the rows, so they have to be filled again before the next Layout.
  CListBase::Reset();
  lines.Clear();
  lineGroupCounts.Clear();
  headingLabelCapacity = headingValueCapacity = 0;
  headingLabel = "";
  widestHeadingValue = "";
  headingLabelWidth = headingValueWidth = 0;
  continuationCapacity = fullLineCapacity = 0;
  continuationWidth = fullLineWidth = 0;
}

double CListFormat::Measure(const ZR_String& text, int16_t face) const {
  double w = 0.0;
  // MeasureText zeroes w first, so a failed measurement gives 0. Font and size come from the text
  // template, which the base Layout has to set beforehand.
  MeasureText(text.GetText(), textTemplate.text.font, textTemplate.text.size, face, w);
  return w;
}

void CListFormat::BuildColumns() {
  columnTitles.Clear();
  for (int32_t i = 0; i < ColumnCount; ++i)
    columnTitles.Insert(Title(i), -1);
  capacities.Clear();
  widestTexts.Clear();
  widths.Clear();
  // The three lists run parallel, one entry per field. They start empty because WidenColumn only
  // replaces an entry by a longer text.
  for (int32_t i = 0; i < FieldCount; ++i) {
    capacities.Insert(0, -1);
    widestTexts.Insert(ZR_String(""), -1);
    widths.Insert(0.0, -1);
  }
}

bool CListFormat::Layout() {
  // The fields must exist before MeasureColumns widens them, and the total cost title stored here
  // is itself one of the measured texts.
  BuildColumns();
  if (!CListBase::Layout())
    return false;
  if (!ComputeRowsPerPage(0.0))
    return false;
  // A portrait page of format 4 with side margins of 10 each is 21.0 - 2.0 = 19.0 wide. That
  // leaves 18.9 for full lines and two thirds of it, 12.6, for description lines.
  const double usable = BoxWidth(pageBox) - 2 * cellMargin;
  continuationWidth = usable * 2.0 / 3.0;
  continuationCapacity = CharsThatFit(continuationWidth, 0, true);
  fullLineWidth = usable;
  fullLineCapacity = CharsThatFit(fullLineWidth, 0, true);
  bool shrunk = true;
  if (!MeasureColumns(shrunk))
    return false;
  // Wrapping needs the two line widths set above, and ComputeHeadingWidths measures the heading
  // lines made here, so this step cannot move either way.
  BuildLines();
  bool headingShrunk = true;
  if (!ComputeHeadingWidths(headingShrunk))
    return false;
  // Sums the field widths as they are after spreading or shrinking, so it has to follow
  // MeasureColumns; FitTotalLabels then cuts to this sum.
  ComputeTotalLabelWidth();
  FitTotalLabels();
  // When the fields fit the page at full width the flag is off and the cells keep their texts.
  if (shrunk)
    FitCells();
  if (headingShrunk)
    FitHeadingTexts();
  FitLineTexts();
  // Paginate reads lineGroupCounts as lines per row group and hands it back as lines per page,
  // which is how DrawPage reads it. A step that needs the group sizes has to come before this
  // call.
  return Paginate(lines.GetCount(), lineGroupCounts, 0.0);
}

// With all parts switched on, the padding is keyGap + 2m, 3m, 3m and 4m. At the base Layout's
// margin of 0.05 and gap of 1.0 that is 1.0 + 0.10 + 0.15 + 0.15 + 0.20 = 1.60 on top of the eight
// widths. A part that is switched off adds neither width nor margin.
double CListFormat::NeededWidth() const {
  const CTakeoffSettings& s = TakeoffSettings;
  const double m = cellMargin;
  double w = 0.0;
  if (s.componentsSwitch == 1) {
    if (SubtotalMode())
      w += widths[0] + keyGap + 2 * m;
    w += widths[1] + widths[2] + 3 * m;
    if (s.unitPriceColumn == 1)
      w += widths[3] + widths[4] + 3 * m;
  }
  if (s.totalCostColumn == 1)
    w += widths[5] + widths[6] + widths[7] + 4 * m;
  return w;
}

void CListFormat::WidenColumn(const ZR_String& text, int32_t field) {
  // The text with the most characters stands for its field, and the first of equal length stays.
  // Only a new longest text is measured, unlike in the base version, which compares measured
  // widths.
  if (field < 0 || field >= widths.GetCount() || Length(text) <= Length(widestTexts[field]))
    return;
  widestTexts[field] = text;
  widths[field] = Measure(text, field >= 5 ? 1 : 0);
}

// Answers false only when the fields do not fit even with their longest texts cut to three
// characters. The shrunk flag tells Layout whether the cells still have to be cut to the widths.
bool CListFormat::MeasureColumns(bool& shrunk) {
  shrunk = true;
  const CTakeoffSettings& s = TakeoffSettings;
  const bool subtotals = SubtotalMode();
  for (int32_t r = 0; r < rows.GetCount(); ++r) {
    const CListInfo& row = rows[r];
    if (s.componentsSwitch == 1) {
      if (subtotals)
        WidenColumn(SubtotalKey(row), 0);
      WidenColumn(row.quantity, 1);
      WidenColumn(row.unit, 2);
      if (s.unitPriceColumn == 1) {
        WidenColumn(row.unitPrice, 3);
        WidenColumn(row.priceCurrency, 4);
      }
    }
    if (s.totalCostColumn == 1) {
      WidenColumn(columnTitles[ColumnTotalCost], 5);
      WidenColumn(row.totalCost, 6);
      WidenColumn(row.costCurrency, 7);
    }
  }
  if (s.componentsSwitch != 1 && s.totalCostColumn != 1)
    return true;
  const double needed = NeededWidth();
  // An exact fit counts as too narrow, here and in SpreadWhenItFits, so SpreadColumns is called
  // only with width left to share.
  if (BoxWidth(pageBox) <= needed)
    return ShrinkColumns();
  // Spreading comes first because the capacities count characters in the final widths.
  SpreadColumns(needed);
  ComputeCapacities();
  shrunk = false;
  return true;
}

bool CListFormat::SpreadWhenItFits() {
  const double needed = NeededWidth();
  if (!(BoxWidth(pageBox) > needed))
    return false;
  SpreadColumns(needed);
  ComputeCapacities();
  return true;
}

// Each pass cuts one character from every longest text that has more than three, then tests the
// fit again. Lengths of 10, 5 and 3 become 9, 4, 3, then 8, 3, 3, then 7, 3, 3. A pass shortens
// something or ends the loop, so it cannot run forever. The cells themselves are cut later, by
// FitCells.
bool CListFormat::ShrinkColumns() {
  for (;;) {
    bool longer = false;
    for (int32_t i = 0; i < widths.GetCount(); ++i) {
      ZR_String& text = widestTexts[i];
      if (Length(text) > 3) {
        text = text.Mid(0, Length(text) - 1);
        widths[i] = Measure(text, ShrinkFace(i));
        longer = true;
      }
    }
    // The last fit test has already failed and no text changed since, so it is not repeated.
    if (!longer)
      return false;
    if (SpreadWhenItFits())
      return true;
  }
}

void CListFormat::ComputeCapacities() {
  for (int32_t i = 0; i < widths.GetCount(); ++i)
    capacities[i] = CharsThatFit(widths[i], ShrinkFace(i), true);
}

// The label reaches from the left edge to the end of field 5, so the total stands under the cost
// cells of the amount lines. With prices and without subtotals it is the widths of fields 1 to 5
// plus 6m; the step of 1.5m in DrawPage makes 7.5m, the same as five cell steps of 1.5m.
void CListFormat::ComputeTotalLabelWidth() {
  const CTakeoffSettings& s = TakeoffSettings;
  const double m = cellMargin;
  if (s.componentsSwitch == 1) {
    double w = 0.0;
    if (SubtotalMode())
      w += widths[0] + keyGap + 2 * m;
    w += widths[1] + widths[2] + 3 * m;
    if (s.unitPriceColumn == 1)
      w += widths[3] + widths[4] + 3 * m;
    w += widths[5] + 2 * m;
    totalLabelWidth = w - 2 * m;
  } else {
    totalLabelWidth = widths[5];
  }
  totalLabelCapacity = CharsThatFit(totalLabelWidth, 1, true);
}

ZR_String CListFormat::GroupLabel() const {
  // Orders share a label in pairs; 6, 7 and -1 have none. The count tests cover a call made before
  // BuildColumns has filled the titles.
  switch (TakeoffSettings.GetListOrder()) {
    case 0:
    case 1: return columnTitles.GetCount() > ColumnInternalId ? columnTitles[ColumnInternalId] : ZR_String("");
    case 2:
    case 3: return columnTitles.GetCount() > ColumnId ? columnTitles[ColumnId] : ZR_String("");
    case 4:
    case 5: return columnTitles.GetCount() > ColumnType ? columnTitles[ColumnType] : ZR_String("");
    default: return ZR_String("");
  }
}

// The counter must move with the list. With a new page per chapter, Paginate goes by the group
// counts alone, so a line added or deleted without its counter would shift lines between pages or
// lose them.
void CListFormat::AddLine(const CListInfoFormat& line, int32_t& counter) {
  lines.Insert(line, -1);
  ++counter;
}

void CListFormat::AddBlankLine(int32_t& counter, bool afterTotal) {
  if (afterTotal) {
    // This looks at the last line of the whole list, not of the group, so a group that follows a
    // total opens with the blank and counts it as its own. Once the blank is there, further calls
    // add nothing.
    const int32_t n = lines.GetCount();
    if (n == 0 || lines[n - 1].kind != LineTotal)
      return;
  }
  AddLine(CListInfoFormat(LineBlank, false, false), counter);
}

void CListFormat::WrapText(int32_t kind, const CListInfo& row, int32_t& counter, bool chapter) {
  const ZR_String& text = chapter ? row.chapterCode : row.description;
  if (Length(text) <= 0)
    return;
  const double width = chapter ? fullLineWidth : continuationWidth;
  // Headings and title lines are bold unless plain; each line is fitted with the face it is drawn in.
  const bool plain = kind == LineText || row.chapterRow;
  const int16_t face = plain ? 0 : 1;
  auto add = [&](const ZR_String& part) {
    // Takes effect before the first part at most, since after that the last line is no longer a
    // total.
    AddBlankLine(counter, true);
    CListInfoFormat line(kind, kind == LineText ? false : row.chapterRow, false);
    // The kind decides where DrawPage looks for the text: t2 for a heading, t4 for a title, t5 for
    // running text.
    line.t[kind == LineHeading ? 2 : kind == LineTitle ? 4 : 5] = part;
    AddLine(line, counter);
  };
  ZR_List<ZR_String> parts;
  SplitTextLines(text, parts);
  for (int32_t p = 0; p < parts.GetCount(); ++p) {
    ZR_String rest = parts[p];
    while (Length(rest) > 0) {
      const int32_t length = Length(rest);
      // Without the ellipsis FitText leaves rest unchanged and just counts the characters that
      // fit.
      int32_t n = FitText(width, rest, face, false);
      if (n >= length) {
        add(rest);
        break;
      }
      // Every line takes at least one character, so the wrap always ends.
      n = std::max(n, 1);
      int32_t cut = n;
      // A blank right at n means that the words before it fit whole. Otherwise the cut moves back
      // to just behind the last blank: for "concrete slab C25" and n = 10, character 10 is the l
      // of slab, so the cut becomes 9 and "slab C25" is left for the next line.
      if (rest.CharAt(n) != ' ') {
        while (cut > 0 && rest.CharAt(cut - 1) != ' ')
          --cut;
        // A word longer than the line has no blank to break at: it breaks where the line is full.
        if (cut == 0)
          cut = n;
      }
      ZR_String head = rest.Mid(0, cut).Trim(false);
      rest = rest.Tail(cut).Trim(false);
      // A head that trimming empties adds no line, yet rest has still lost at least one character.
      if (Length(head) > 0)
        add(head);
    }
  }
}

// Total rows become one line each; other rows become a block of heading, title, description and
// amounts, as far as the switches and the row's flags allow. Paths that finish a row early leave
// through continue.
void CListFormat::BuildLines() {
  lines.Clear();
  lineGroupCounts.Clear();
  const int32_t mode = TakeoffSettings.GetListOrder();
  if (rows.GetCount() == 0 || mode == -1)
    return;
  const CTakeoffSettings& s = TakeoffSettings;
  const bool components = s.componentsSwitch == 1;
  const ZR_String label = GroupLabel();
  const bool labelled = Length(label) > 0;

  // The row groups as the row builder counted them; rows it did not count form one more group.
  std::vector<int32_t> groups;
  int32_t counted = 0;
  for (int32_t g = 0; g < groupCounts.GetCount(); ++g) {
    // Clamping keeps the groups inside the rows: for 10 rows, counts of 4 and 9 give 4 and 6,
    // while counts of 4 and 3 leave 3 rows for the extra group.
    const int32_t n = std::clamp(groupCounts[g], 0, rows.GetCount() - counted);
    groups.push_back(n);
    counted += n;
  }
  if (counted < rows.GetCount())
    groups.push_back(rows.GetCount() - counted);

  // Runs on through the groups; their sizes add up to the row count, so it never leaves the list.
  int32_t r = 0;
  for (const int32_t groupSize : groups) {
    int32_t counter = 0;
    for (int32_t k = 0; k < groupSize; ++k, ++r) {
      const CListInfo& row = rows[r];
      const bool t = row.totalRow, c = row.chapterRow, d = row.detailRow;
      const ZR_String* key = nullptr;
      switch (mode) {
        case 0: case 1: key = &row.internalId; break;
        case 2: case 3: key = &row.id; break;
        case 4: case 5: key = &row.type; break;
        case 6: key = &row.code; break;
        default: key = &row.chapterCode; break;
      }
      if (t && !d) {
        const int32_t n = lines.GetCount();
        // A blank sets the total apart, but totals without keys that follow each other stay
        // together. A keyed subtotal just above does get the blank.
        if (n > 0 && lines[n - 1].kind != LineBlank && !(lines[n - 1].kind == LineTotal && !lines[n - 1].keyed))
          AddBlankLine(counter, false);
        CListInfoFormat line(LineTotal, false, false);
        line.t[13] = s.unitPriceColumn == 1 ? row.unitPriceWithCurrency : row.quantityWithUnit;
        line.t[14] = row.totalCost;
        line.t[15] = row.costCurrency;
        AddLine(line, counter);
        continue;
      }
      // A total row that is also a detail row is a subtotal. It starts with its key and puts
      // quantity and unit in the same fields as the keyed amount lines.
      if (t && d) {
        CListInfoFormat line(LineTotal, false, true);
        line.t[0] = SubtotalKey(row);
        line.t[6] = row.quantity;
        line.t[7] = row.unit;
        if (s.unitPriceColumn == 1) {
          line.t[8] = row.unitPrice;
          line.t[9] = row.priceCurrency;
        }
        if (s.totalCostColumn == 1) {
          line.t[10] = columnTitles[ColumnTotalCost];
          line.t[11] = row.totalCost;
          line.t[12] = row.costCurrency;
        }
        AddLine(line, counter);
        continue;
      }
      // A heading for each group key.
      int32_t heading = -1;
      if (Length(*key) > 0) {
        AddBlankLine(counter, true);
        if (components || labelled || c) {
          // The flag works out as labelled || c: the value is bold only when there is no label and
          // the row is no chapter row.
          CListInfoFormat line(LineHeading, !(!labelled && !c), false);
          line.t[1] = label;
          line.t[2] = *key;
          heading = lines.GetCount();
          AddLine(line, counter);
        }
      }
      const bool shown = components || c;
      // A chapter row without a description shows its chapter text, wrapped, instead of its key line.
      // Only chapter rows: a component without a description keeps its amounts.
      const bool chapterText = c && Length(row.description) == 0;
      // In orders 6 and 7 the heading already carries the code or the chapter text, so no title
      // line follows it.
      if (mode == 6 || mode == 7) {
        if (chapterText) {
          // The heading just added is taken back, with its count, and the wrapped chapter text
          // replaces it. The start value of -1 keeps a row without a key from deleting anything.
          if (heading >= 0 && heading == lines.GetCount() - 1) {
            lines.Delete(heading);
            --counter;
          }
          WrapText(LineHeading, row, counter, true);
          continue;
        }
      } else if (mode == 1 || mode == 3 || mode == 5) {
        AddBlankLine(counter, true);
        if (shown) {
          CListInfoFormat line(LineTitle, c, false);
          line.t[4] = row.chapterCode;
          AddLine(line, counter);
          if (chapterText) {
            // Takes back the title line added just above, so the counter is right again before
            // WrapText adds its own lines.
            lines.Delete(lines.GetCount() - 1);
            --counter;
            WrapText(LineTitle, row, counter, true);
            continue;
          }
        }
      } else {
        AddBlankLine(counter, true);
        if (shown) {
          CListInfoFormat line(LineTitle, c, false);
          line.t[4] = row.code;
          AddLine(line, counter);
        }
      }
      if (shown) {
        WrapText(LineText, row, counter, false);
        // A detail row shows only key, quantity and unit; unit price and cost have their place on
        // the keyed total line.
        if (d) {
          if (!c) {
            CListInfoFormat line(LineAmount, false, true);
            line.t[0] = SubtotalKey(row);
            line.t[6] = row.quantity;
            line.t[7] = row.unit;
            AddLine(line, counter);
          }
        } else {
          CListInfoFormat line(LineAmount, false, false);
          line.t[6] = row.quantity;
          line.t[7] = row.unit;
          if (s.unitPriceColumn == 1) {
            line.t[8] = row.unitPrice;
            line.t[9] = row.priceCurrency;
          }
          if (s.totalCostColumn == 1) {
            line.t[10] = columnTitles[ColumnTotalCost];
            line.t[11] = row.totalCost;
            line.t[12] = row.costCurrency;
          }
          AddLine(line, counter);
        }
        // Detail rows stand close together; other blocks end with a blank line.
        if (!d)
          AddBlankLine(counter, false);
      }
    }
    // The count can be 0 when nothing of the group is shown; AddPages then makes no page for it.
    lineGroupCounts.Insert(counter, -1);
  }
}

bool CListFormat::ComputeHeadingWidths(bool& shrunk) {
  shrunk = true;
  headingLabelCapacity = headingValueCapacity = 0;
  headingLabel = "";
  widestHeadingValue = "";
  headingLabelWidth = headingValueWidth = 0;
  const int32_t mode = TakeoffSettings.GetListOrder();
  headingLabel = mode >= 0 && mode <= 5 ? GroupLabel() : ZR_String("");
  headingLabelWidth = Measure(headingLabel, 1);
  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    const CListInfoFormat& line = lines[i];
    if (line.kind != LineHeading || Length(line.t[1]) == 0)
      continue;
    // BuildLines marks a heading with a label as plain, so its value is measured in the normal
    // face and only the label in bold.
    const double w = Measure(line.t[2], 0);
    if (w > headingValueWidth) {
      headingValueWidth = w;
      widestHeadingValue = line.t[2];
    }
  }
  const double m = cellMargin;
  if (BoxWidth(pageBox) > headingLabelWidth + headingValueWidth + 3 * m) {
    // The value takes what the label leaves: on a page 19.0 wide with a label of 3.0 it gets 19.0
    // - 3.0 - 0.15 = 15.85.
    headingValueWidth = BoxWidth(pageBox) - headingLabelWidth - 3 * m;
    shrunk = false;
    return true;
  }
  return ShrinkHeading();
}

// Works like ShrinkColumns on two texts: each loses a character per pass until the pair fits, or
// until neither has more than three left, which makes Layout fail.
bool CListFormat::ShrinkHeading() {
  const double m = cellMargin;
  for (;;) {
    bool longer = false;
    if (Length(headingLabel) > 3) {
      headingLabel = headingLabel.Mid(0, Length(headingLabel) - 1);
      headingLabelWidth = Measure(headingLabel, 1);
      longer = true;
    }
    if (Length(widestHeadingValue) > 3) {
      widestHeadingValue = widestHeadingValue.Mid(0, Length(widestHeadingValue) - 1);
      headingValueWidth = Measure(widestHeadingValue, 0);
      longer = true;
    }
    if (!longer)
      return false;
    if (BoxWidth(pageBox) > headingLabelWidth + headingValueWidth + 3 * m) {
      headingValueWidth = BoxWidth(pageBox) - headingLabelWidth - 3 * m;
      headingLabelCapacity = CharsThatFit(headingLabelWidth, 1, true);
      headingValueCapacity = CharsThatFit(headingValueWidth, 0, true);
      return true;
    }
  }
}

void CListFormat::FitTotalLabels() {
  for (int32_t i = 0; i < lines.GetCount(); ++i)
    if (lines[i].kind == LineTotal && !lines[i].keyed)
      FitText(totalLabelWidth, lines[i].t[13], 1, true);
}

// Headings without a label have the whole line to themselves and are left to FitLineTexts.
void CListFormat::FitHeadingTexts() {
  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    CListInfoFormat& line = lines[i];
    if (line.kind != LineHeading || Length(line.t[1]) == 0)
      continue;
    FitText(headingLabelWidth, line.t[1], 1, true);
    FitText(headingValueWidth, line.t[2], line.plain ? 0 : 1, true);
  }
}

// Runs whether or not anything was shrunk, since titles take no part in the field widths. Running
// text needs no step here because WrapText has already broken it to its width.
void CListFormat::FitLineTexts() {
  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    CListInfoFormat& line = lines[i];
    const int16_t face = line.plain ? 0 : 1;
    if (line.kind == LineTitle)
      FitText(fullLineWidth, line.t[4], face, true);
    else if (line.kind == LineHeading && Length(line.t[1]) == 0)
      FitText(fullLineWidth, line.t[2], face, true);
  }
}

void CListFormat::FitCells() {
  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    CListInfoFormat& line = lines[i];
    // The first number indexes line.t, the second widths: t6 to t12 belong to fields 1 to 7, t0 to
    // field 0, and t14 and t15 share fields 6 and 7 with the cost cells. The faces have to match
    // those in DrawPage, or texts would be cut to the wrong length.
    auto fit = [&](int32_t text, int32_t field, int16_t face) { FitText(widths[field], line.t[text], face, true); };
    if (line.kind == LineAmount && !line.keyed) {
      fit(6, 1, 0); fit(7, 2, 0); fit(8, 3, 0); fit(9, 4, 0);
      fit(10, 5, 1); fit(11, 6, 1); fit(12, 7, 1);
    } else if (line.kind == LineAmount) {
      fit(0, 0, 0); fit(6, 1, 0); fit(7, 2, 0);
    } else if (line.kind == LineTotal && !line.keyed) {
      fit(14, 6, 1); fit(15, 7, 1);
    } else if (line.kind == LineTotal) {
      fit(0, 0, 1); fit(6, 1, 0); fit(7, 2, 0); fit(8, 3, 0); fit(9, 4, 0);
      fit(10, 5, 1); fit(11, 6, 1); fit(12, 7, 1);
    }
  }
}

void CListFormat::DrawCell(const ZR_String& text, double x, double y, double boxWidth, int16_t just, int16_t face) {
  textTemplate.text.loc = {x, y};
  // Converts page units for the text element: at a scale of 100 a cell of 2.5 gives 2.5 * 1000 /
  // 100 = 25.
  textTemplate.text.width = boxWidth * 1000.0 / drawingScale;
  textTemplate.text.just = just;
  textTemplate.text.faceBits = face;
  DrawText(text);
}

void CListFormat::DrawPage() {
  const CTakeoffSettings& s = TakeoffSettings;
  const double m = cellMargin;
  int32_t first = 0;
  for (int32_t p = 0; p + 1 < currentPage && p < lineGroupCounts.GetCount(); ++p)
    first += lineGroupCounts[p];
  const int32_t count = currentPage - 1 < lineGroupCounts.GetCount() ? lineGroupCounts[currentPage - 1] : 0;
  API_Box box{};
  // A page with fewer lines than it can hold gets a shorter box, so its footer moves up under the
  // last line.
  PageBoxForRows(box, count, 0.0);
  DrawHotspot(box.xMin + 1.0, box.yMax);
  if (currentPage == pageCount)
    DrawHotspot(box.xMin + 1.0, box.yMin - pageGap);
  if (s.firstPage == 1 && currentPage == 1) {
    DrawFirstPage(box);
    // DrawFirstPage leaves the font of its last text in the shared template, and the list pages do
    // not set the font themselves.
    textTemplate.text.font = fontIndex;
    return;
  }
  const bool header = s.header.enabled == 1;
  if (header) {
    DrawHeaderFooter(box, true);
    const double bottom = box.yMax - headerHeight;
    DrawLine(box.xMin, box.yMax - 0.0001, box.xMax, box.yMax - 0.0001);
    DrawLine(box.xMin, bottom, box.xMax, bottom);
    DrawLine(box.xMin, box.yMax - 0.0001, box.xMin, bottom);
    DrawLine(box.xMax, box.yMax - 0.0001, box.xMax, bottom);
  }
  if (s.footer.enabled == 1) {
    DrawHeaderFooter(box, false);
    const double top = box.yMin + footerHeight;
    DrawLine(box.xMin, top, box.xMax, top);
    DrawLine(box.xMin, box.yMin, box.xMax, box.yMin);
    DrawLine(box.xMin, top, box.xMin, box.yMin);
    DrawLine(box.xMax, top, box.xMax, box.yMin);
  }
  // Set after the bands, because DrawHeaderFooter puts its own pen and size into the same
  // template.
  textTemplate.text.pen = s.listPen;
  textTemplate.text.size = s.listTextSize;
  textTemplate.text.anchor = 6;
  const double x0 = box.xMin;
  const double w0 = widths[0], w1 = widths[1], w2 = widths[2], w3 = widths[3];
  const double w4 = widths[4], w5 = widths[5], w6 = widths[6], w7 = widths[7];
  const bool priceColumn = s.unitPriceColumn == 1;
  const bool costColumn = s.totalCostColumn == 1;
  // Each line first moves down by rowHeight, so its text sits textLift above the bottom of its
  // row. At text size 3 the first line is 0.75 - 0.15 = 0.60 below the header.
  double y = (header ? box.yMax - headerHeight : box.yMax) + textLift;
  for (int32_t i = first; i < first + count && i < lines.GetCount(); ++i) {
    const CListInfoFormat& line = lines[i];
    y -= rowHeight;
    const int16_t mainFace = line.plain ? 0 : 1;
    // The fields of an amount line after the unit: unit price and currency, then the cost block.
    auto pricesAndCost = [&](double x) {
      // x comes in as the left edge of the unit cell; each step adds the width of the cell last
      // drawn and 1.5m.
      if (priceColumn) {
        x += w2 + 1.5 * m;
        DrawCell(line.t[8], x, y, w3 + m / 2, JustRight, 0);
        x += w3 + 1.5 * m;
        DrawCell(line.t[9], x, y, w4 + m / 2, JustLeft, 0);
      }
      if (costColumn) {
        // The cell to step over is the price currency when prices are shown, otherwise still the
        // unit.
        x += (priceColumn ? w4 : w2) + 1.5 * m;
        DrawCell(line.t[10], x, y, w5 + m / 2, JustRight, 1);
        x += w5 + 1.5 * m;
        DrawCell(line.t[11], x, y, w6, JustRight, 1);
        x += w6 + m;
        DrawCell(line.t[12], x, y, w7, JustLeft, 1);
      }
    };
    // The key, quantity and unit of a keyed line; answers the unit's x.
    auto keyedStart = [&](int16_t keyFace) {
      // Keyed lines are indented by keyGap, which NeededWidth and ComputeTotalLabelWidth allow for
      // when subtotals are on.
      double x = x0 + keyGap + m / 2;
      DrawCell(line.t[0], x, y, w0 + m / 2, JustLeft, keyFace);
      x += w0 + 2 * m;
      DrawCell(line.t[6], x, y, w1 + m / 2, JustRight, 0);
      x += w1 + 1.5 * m;
      DrawCell(line.t[7], x, y, w2 + m / 2, JustLeft, 0);
      return x;
    };
    switch (line.kind) {
      case LineHeading:
        if (Length(line.t[1]) > 0) {
          DrawCell(line.t[1], x0 + m / 2, y, headingLabelWidth + m / 2, JustLeft, 1);
          DrawCell(line.t[2], x0 + m / 2 + headingLabelWidth + 1.5 * m, y, headingValueWidth + m / 2, JustLeft,
                   mainFace);
        } else {
          DrawCell(line.t[2], x0 + m / 2, y, BoxWidth(box) - 2 * m + m, JustLeft, mainFace);
        }
        break;
      case LineTitle: DrawCell(line.t[4], x0 + m / 2, y, fullLineWidth + m, JustLeft, mainFace); break;
      case LineText: DrawCell(line.t[5], x0 + m / 2, y, continuationWidth + m, JustLeft, 0); break;
      case LineAmount:
        if (line.keyed) {
          keyedStart(0);
        } else {
          double x = x0 + m / 2;
          DrawCell(line.t[6], x, y, w1 + m / 2, JustRight, 0);
          x += w1 + 1.5 * m;
          DrawCell(line.t[7], x, y, w2 + m / 2, JustLeft, 0);
          pricesAndCost(x);
        }
        break;
      case LineTotal:
        if (line.keyed) {
          pricesAndCost(keyedStart(1));
        } else {
          double x = x0 + m / 2;
          DrawCell(line.t[13], x, y, totalLabelWidth + m / 2, JustRight, 1);
          x += totalLabelWidth + 1.5 * m;
          DrawCell(line.t[14], x, y, w6, JustRight, 1);
          x += w6 + m;
          DrawCell(line.t[15], x, y, w7, JustLeft, 1);
        }
        break;
      // A blank line draws nothing, but y has already moved down by its row.
      default: break;
    }
  }
}
