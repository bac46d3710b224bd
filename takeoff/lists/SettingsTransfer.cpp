/*
 * Copies settings records to and from the named parameters of library parts. A caller first
 * attaches a parameter handle and then runs one of the three transfers; direction 0 reads and any
 * other value writes, while the first page is only written. Parameters are addressed by their
 * index in the name tables, and the same calls serve both directions where possible. Each transfer
 * stops at the first parameter that fails. Reading the settings part or the list defaults changes
 * the caller's record only when the whole read succeeded.
 */
#include "takeoff/lists/SettingsTransfer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "takeoff/database/PriceList.h"

namespace {

// The index is the contract with TransferSettingsPart, which uses entries 3 to 8.
const char* const SettingsNames[SettingsParamCount] = {
    "A", "B", "ZZYZX", "currency_string", "currency_decimals", "quantity_decimals", "udms", "single_window",
    "office_data"};

// TransferFirstPage uses entries 3 to 12, so a name added in between would shift the ones after
// it.
const char* const FirstPageNames[FirstPageParamCount] = {
    "A",        "B",        "ZZYZX",     "TESTO_1",   "TESTO_2",       "LOGO",     "lung_A",
    "lung_B",   "font_type", "font_size", "font_pen", "TESTO_2_STYLE", "page_size"};

// Positions matter, as ListDefaults computes them: element kinds start at 1, the header's block at
// 57, the footer's at 75, the column titles at 93, and 102 holds the custom title switches.
// Inserting a name moves all that follow and needs those numbers changed.
const char* const ListDefaultNames[ListDefaultParamCount] = {
    "FRECCIA", "MURO", "COLONNA", "TRAVE", "SOLAIO", "TETTO", "TERRENO", "FINESTRA", "LUCERNARIO", "PORTA",
    "OGGETTO", "LAMPADA", "SCALA", "ZONA", "RETINO", "LINEA", "CERCHIO", "POLILINEA", "SPLINE", "CURTAINWALL",
    "CURTAINWALLFRAME", "CURTAINWALLPANEL", "CURTAINWALLJUNCTION", "CURTAINWALLACCESSORY", "OGGETTI_MEP",
    "TUTTO", "lista_a_colonne", "page_size", "page_vertical", "margine_SX", "margine_DX", "margine_TOP",
    "margine_BOT", "font_type", "font_size", "font_pen", "missing_cmps", "save_tab_txt", "List_chapter",
    "List_unit_price", "List_total_cost", "List_components", "List_ID", "List_Internal_ID", "List_El_type",
    "List_KEY", "List_secondary_data", "new_page", "partial_totals", "FP_flag", "FP_font_type", "FP_font_size",
    "FP_font_pen", "FP_logo_name", "FP_logo_stile", "FP_logo_size_A", "FP_logo_size_B", "header_flag",
    "H_list_date", "H_list_time", "H_list_pg_numb", "H_list_page_of", "H_list_project_name",
    "H_list_custom_txt", "Header_order", "H_custom_text", "H_font_type", "H_font_size", "H_font_pen", "H_bold",
    "H_italic", "H_underlined", "H_left", "H_centered", "H_right", "footer_flag", "F_list_date", "F_list_time",
    "F_list_pg_numb", "F_list_page_of", "List_project_name", "List_custom_txt", "Footer_order", "F_custom_text",
    "F_font_type", "F_font_size", "F_font_pen", "F_bold", "F_italic", "F_underlined", "F_left", "F_centered",
    "F_right", "code_txt", "desc_txt", "quantity_txt", "unit_price_txt", "cost_txt", "id_txt",
    "internal_id_txt", "type_txt", "Key_txt", "use_custom_column"};

// Parameter order of the column titles 93-101: code, description, quantity, unit price, cost, ID,
// internal ID, type, chapter.
const int32_t TitleOfParam[ColumnCount] = {ColumnCode,       ColumnDescription, ColumnQuantity,
                                           ColumnUnitPrice,  ColumnTotalCost,   ColumnId,
                                           ColumnInternalId, ColumnType,        ColumnChapter};

const char* NameIn(const char* const* table, int32_t count, int32_t index) {
  return index >= 0 && index < count ? table[index] : "???";
}

// Unit codes travel as their decimal text "1".."18"; anything else is "none".
ZR_String UnitCodeText(int32_t code) {
  // Code 12 becomes "12"; 0 and codes above 18 become the empty text, which UnitCodeOf turns back
  // into 0.
  return code >= 1 && code <= 18 ? ZR_String(std::to_string(code).c_str()) : ZR_String("");
}
// Compares the whole text, so "7" gives 7 but "07" or "7 " gives 0.
int32_t UnitCodeOf(const ZR_String& text) {
  for (int32_t code = 1; code <= 18; ++code)
    if (std::strcmp(text.GetText(), std::to_string(code).c_str()) == 0)
      return code;
  return 0;
}

// The position is the record's pageSize value; 5, which has no entry, stands for "A5" in
// ListDefaults.
const char* const PageSizeTexts[5] = {"A0", "A1", "A2", "A3", "A4"};

}  // namespace

const char* SettingsParamName(int32_t index) { return NameIn(SettingsNames, SettingsParamCount, index); }
const char* ListDefaultParamName(int32_t index) { return NameIn(ListDefaultNames, ListDefaultParamCount, index); }
const char* FirstPageParamName(int32_t index) { return NameIn(FirstPageNames, FirstPageParamCount, index); }

// Puts line breaks only between lines: "A", "" and "B" give "A\r\n\r\nB". No lines at all and a
// single empty line both give the empty text.
void JoinLines(const ZR_List<ZR_String>& lines, ZR_String& out) {
  std::string joined;
  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    if (i > 0)
      joined += "\r\n";
    joined += lines[i].GetText();
  }
  out = ZR_String(joined.c_str());
}

// Drops the record, table and page size of an earlier transfer, so that none of them is carried
// over to the new handle. The two pointers only refer to the caller's objects and own nothing.
void CSettingsTransfer::Attach(GSHandle handle, bool caseSensitive, bool resetError) {
  ZR_ParamAccessor::Attach(handle, caseSensitive, resetError);
  settings = nullptr;
  units = nullptr;
  pageSize[0] = pageSize[1] = 0.0;
}

bool CSettingsTransfer::TransferSettingsPart(CTakeoffSettings& record, ZR_List<CUdm>& unitTable, int16_t direction) {
  settings = &record;
  units = &unitTable;
  if (direction != 0) {
    // The table travels as rows of two cells, unit text and code text: the unit "m2" with code 6
    // gives "m2" and "6", and 29 units make 58 cells in 29 rows.
    ZR_List<ZR_String> cells;
    for (int32_t i = 0; i < unitTable.GetCount(); ++i) {
      cells.Insert(unitTable[i].unit, -1);
      cells.Insert(UnitCodeText(unitTable[i].code), -1);
    }
    int32_t unitRows = unitTable.GetCount();
    int32_t two = 2;
    ZR_List<ZR_String> office;
    SplitTextLines(record.officeDetails, office);
    int32_t officeRows = office.GetCount();
    int32_t one = 1;
    // The chain ends at the first failure, with the parameters before it already changed in the
    // handle. After false the caller must not write the handle back, and SaveSettingsPart keeps to
    // that.
    return TransferString(record.currency, SettingsParamName(3), 1) &&
           TransferLong(record.currencyDecimals, SettingsParamName(4), 1) &&
           TransferLong(record.quantityDecimals, SettingsParamName(5), 1) &&
           TransferStringArray(cells, unitRows, two, SettingsParamName(6), 1) &&
           TransferShort(record.singleWindow, SettingsParamName(7), 1) &&
           TransferStringArray(office, officeRows, one, SettingsParamName(8), 1);
  }
  // Everything is read into locals first, so a part that lacks one parameter changes nothing.
  ZR_String currency = record.currency;
  int32_t currencyDecimals = 0;
  int32_t quantityDecimals = 0;
  int16_t singleWindow = 0;
  ZR_List<ZR_String> cells;
  ZR_List<ZR_String> office;
  int32_t dim1 = 0;
  int32_t dim2 = 0;
  if (!TransferString(currency, SettingsParamName(3), 0) ||
      !TransferLong(currencyDecimals, SettingsParamName(4), 0) ||
      !TransferLong(quantityDecimals, SettingsParamName(5), 0) ||
      !TransferStringArray(cells, dim1, dim2, SettingsParamName(6), 0) ||
      !TransferShort(singleWindow, SettingsParamName(7), 0) ||
      !TransferStringArray(office, dim1, dim2, SettingsParamName(8), 0))
    return false;
  // From here on nothing can fail, so the record and the table change together.
  record.currency = currency;
  record.currencyDecimals = currencyDecimals;
  record.quantityDecimals = quantityDecimals;
  record.singleWindow = singleWindow;
  JoinLines(office, record.officeDetails);
  unitTable.Clear();
  // Takes the cells in pairs and ignores a last one without a partner: five cells give two units.
  // An unknown code text keeps its unit, with code 0.
  for (int32_t i = 0; i + 1 < cells.GetCount(); i += 2)
    unitTable.Insert(CUdm(cells[i], UnitCodeOf(cells[i + 1])), -1);
  return true;
}

// ListDefaults assigns fields as it goes, so reading works on a copy that replaces the record only
// at the end. The copy starts from the record, which keeps the fields that are no list defaults,
// such as the currency. Writing works on the record itself and may normalise it, turning any
// portrait value other than 0 into 1.
bool CSettingsTransfer::TransferListDefaults(CTakeoffSettings& record, int16_t direction) {
  settings = &record;
  if (direction != 0)
    return ListDefaults(record, 1);
  CTakeoffSettings work(record);
  if (!ListDefaults(work, 0))
    return false;
  record = work;
  return true;
}

// Transfers a fixed-size array of short values as one column. With permutation the values are ids
// from 0 to size - 1 in print order; without it they are independent switches. The difference
// matters only when a part holds too few cells.
bool CSettingsTransfer::Order(int16_t* values, int32_t size, const char* name, int16_t direction, bool permutation) {
  ZR_List<int16_t> list;
  int32_t dim1 = size;
  int32_t dim2 = 1;
  if (direction != 0) {
    for (int32_t i = 0; i < size; ++i)
      list.Insert(values[i], -1);
    return TransferShortArray(list, dim1, dim2, name, 1);
  }
  if (!TransferShortArray(list, dim1, dim2, name, 0))
    return false;
  // Cells beyond the record's size are ignored.
  int32_t read = list.GetCount() < size ? list.GetCount() : size;
  for (int32_t i = 0; i < read; ++i)
    values[i] = list[i];
  // A part holding fewer cells than the record: an order is completed with the ids it does not name,
  // smallest first, so the bands still print every item once; switches are completed with 0.
  int32_t next = read;
  // For size 6 and the cells 3, 1 the ids 0, 2, 4 and 5 are appended, giving 3, 1, 0, 2, 4, 5.
  // Only the cells read need checking for a name, as the appended ids rise and cannot repeat. For
  // switches each pass simply adds one 0 until the array is full.
  for (int16_t id = 0; id < size && next < size; ++id) {
    bool named = false;
    for (int32_t i = 0; i < read && permutation; ++i)
      named = named || values[i] == id;
    if (permutation && named)
      continue;
    values[next++] = permutation ? id : 0;
  }
  return true;
}

// Header and footer have the same 18 parameters in the same order, so one routine serves both and
// only the first index differs. For the header, offset 7 is name 57 + 7 = 64, "Header_order"; for
// the footer it is 75 + 7 = 82, "Footer_order".
bool CSettingsTransfer::Band(CHeaderFooter& band, int32_t first, int16_t direction) {
  const auto name = [first](int32_t offset) { return ListDefaultParamName(first + offset); };
  if (!TransferShort(band.enabled, name(0), direction))
    return false;
  for (int32_t i = 0; i < 6; ++i)
    if (!TransferShort(band.positionShown[i], name(1 + i), direction))
      return false;
  if (!Order(band.itemOrder, 6, name(7), direction, true) ||
      !TransferString(band.customText, name(8), direction) || !TransferString(band.font, name(9), direction) ||
      !TransferDouble(band.size, name(10), direction) || !TransferShort(band.pen, name(11), direction) ||
      !TransferShort(band.bold, name(12), direction) || !TransferShort(band.italic, name(13), direction) ||
      !TransferShort(band.underlined, name(14), direction))
    return false;
  // One alignment value is kept in the part as three switches: 0 gives 1, 0, 0, then 1 gives 0, 1,
  // 0, and other values give 0, 0, 1.
  int16_t left = band.alignment == 0 ? 1 : 0;
  int16_t centred = band.alignment == 1 ? 1 : 0;
  int16_t right = band.alignment != 0 && band.alignment != 1 ? 1 : 0;
  if (!TransferShort(left, name(15), direction) || !TransferShort(centred, name(16), direction) ||
      !TransferShort(right, name(17), direction))
    return false;
  // Left wins over centred if both are set, and with neither set the alignment is 2. The third
  // switch must be present, but its value does not decide anything.
  if (direction == 0)
    band.alignment = left != 0 ? 0 : centred != 0 ? 1 : 2;
  return true;
}

// Goes through the list parameters in table order for both directions. On reading, a failure
// leaves the record partly filled, which is why TransferListDefaults passes a copy.
bool CSettingsTransfer::ListDefaults(CTakeoffSettings& s, int16_t direction) {
  const auto name = ListDefaultParamName;
  if (!TransferShort(s.selectionOnly, name(0), direction))
    return false;
  // Built up after each kind's own transfer, so that it reflects the values just read or written.
  bool all = true;
  for (int32_t i = 0; i < TakeoffElementKindCount; ++i) {
    if (!TransferShort(s.elementKinds[i], name(1 + i), direction))
      return false;
    all = all && s.elementKinds[i] != 0;
  }
  // Only a summary for the part's own script: it must be there, its value is never read back.
  int16_t everything = all ? 1 : 0;
  if (!TransferShort(everything, name(25), direction) || !TransferShort(s.listKind, name(26), direction))
    return false;

  // A page size outside 0 to 4 is written as "A5". On reading this text only gives the variable a
  // starting value.
  ZR_String page = s.pageSize >= 0 && s.pageSize <= 4 ? ZR_String(PageSizeTexts[s.pageSize]) : ZR_String("A5");
  if (!TransferString(page, name(27), direction))
    return false;
  // Starts from 5 and looks for a match: "A3" gives 3, while "A5" or an unknown text stays 5.
  if (direction == 0) {
    s.pageSize = 5;
    for (int16_t i = 0; i < 5; ++i)
      if (std::strcmp(page.GetText(), PageSizeTexts[i]) == 0)
        s.pageSize = i;
  }
  int16_t portrait = s.portrait != 0 ? 1 : 0;
  if (!TransferShort(portrait, name(28), direction))
    return false;
  s.portrait = portrait;
  for (int32_t i = 0; i < 4; ++i)
    if (!TransferDouble(s.margins[i], name(29 + i), direction))
      return false;
  if (!TransferString(s.listFont, name(33), direction) || !TransferDouble(s.listTextSize, name(34), direction) ||
      !TransferShort(s.listPen, name(35), direction) || !TransferShort(s.missingComponents, name(36), direction) ||
      !TransferShort(s.tabbedText, name(37), direction) || !TransferShort(s.chapterSwitch, name(38), direction) ||
      !TransferShort(s.unitPriceColumn, name(39), direction) || !TransferShort(s.totalCostColumn, name(40), direction))
    return false;
  // A missing parameter is forgiven only when reading and only if the error is NotFound; other
  // failures end the transfer. The error is then cleared, so that the forgiven lookup does not
  // remain recorded as a failure.
  if (!TransferShort(s.componentsSwitch, name(41), direction)) {
    if (direction != 0 || error != NotFound)
      return false;
    s.componentsSwitch = 1;  // parts saved before the switch existed list their components
    error = NoError;
  }
  // Goes through a short local, as the transfer works on 16-bit values, and is put back after the
  // calls.
  int16_t subtotals = static_cast<int16_t>(s.subtotalsBy);
  if (!TransferShort(s.orderById, name(42), direction) || !TransferShort(s.orderByInternalId, name(43), direction) ||
      !TransferShort(s.orderByType, name(44), direction) || !TransferShort(s.orderByCode, name(45), direction) ||
      !TransferShort(subtotals, name(46), direction))
    return false;
  s.subtotalsBy = subtotals;
  if (!TransferShort(s.newPagePerChapter, name(47), direction) ||
      !TransferShort(s.partialTotals, name(48), direction) || !TransferShort(s.firstPage, name(49), direction) ||
      !TransferString(s.firstPageFont, name(50), direction) ||
      !TransferDouble(s.firstPageTextSize, name(51), direction) ||
      !TransferShort(s.firstPagePen, name(52), direction) || !TransferString(s.logo, name(53), direction) ||
      !TransferShort(s.officeLayout, name(54), direction) || !TransferDouble(s.logoSizeA, name(55), direction) ||
      !TransferDouble(s.logoSizeB, name(56), direction))
    return false;
  if (!Band(s.header, 57, direction) || !Band(s.footer, 75, direction))
    return false;
  // The part's order of titles differs from the record's, so TitleOfParam translates: i = 4 is
  // name 97, "cost_txt", and belongs to columnTitles[ColumnTotalCost].
  for (int32_t i = 0; i < ColumnCount; ++i)
    if (!TransferString(s.columnTitles[TitleOfParam[i]], name(93 + i), direction))
      return false;
  // These are switches and not an order, so missing cells are filled with 0.
  return Order(s.customTitle, ColumnCount, name(102), direction, false);
}

// Fills the first page part's parameters from the record, in one direction only. The project and
// office texts are split into lines and sent as arrays of one column.
bool CSettingsTransfer::TransferFirstPage(CTakeoffSettings& record, double pageWidth, double pageHeight) {
  settings = &record;
  pageSize[0] = pageWidth;
  pageSize[1] = pageHeight;
  ZR_List<ZR_String> project;
  ZR_List<ZR_String> office;
  SplitTextLines(record.projectDescription, project);
  SplitTextLines(record.officeDetails, office);
  int32_t projectRows = project.GetCount();
  int32_t officeRows = office.GetCount();
  int32_t one = 1;
  // Width and height travel as one row of two values: a page of 210 by 297 gives 210, 297, in that
  // order.
  ZR_List<double> page;
  page.Insert(pageWidth, -1);
  page.Insert(pageHeight, -1);
  int32_t pageRows = 1;
  int32_t pageColumns = 2;
  return TransferStringArray(project, projectRows, one, FirstPageParamName(3), 1) &&
         TransferStringArray(office, officeRows, one, FirstPageParamName(4), 1) &&
         TransferString(record.logo, FirstPageParamName(5), 1) &&
         TransferDouble(record.logoSizeA, FirstPageParamName(6), 1) &&
         TransferDouble(record.logoSizeB, FirstPageParamName(7), 1) &&
         TransferString(record.firstPageFont, FirstPageParamName(8), 1) &&
         TransferDouble(record.firstPageTextSize, FirstPageParamName(9), 1) &&
         TransferShort(record.firstPagePen, FirstPageParamName(10), 1) &&
         TransferShort(record.officeLayout, FirstPageParamName(11), 1) &&
         TransferDoubleArray(page, pageRows, pageColumns, FirstPageParamName(12), 1);
}
