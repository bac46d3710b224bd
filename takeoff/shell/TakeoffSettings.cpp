/*
 * Fills, copies and resets the take-off settings record, and derives the column titles and the
 * list order. The global record is built during static initialisation without asking for a font,
 * so SetDefaultFonts has to run before its fonts are used; records built by the default
 * constructor get theirs at once. The two resets cover different fields, one the money formats and
 * office details, the other the look of the list, and neither touches the layer filter or the
 * chosen layers and stories.
 */
#include "takeoff/shell/TakeoffSettings.h"

#include "common/dialogs/ZR_Fonts.h"
#include "common/addon/ZR_Language.h"
#include "takeoff/shell/TakeoffStrings.h"

CTakeoffSettings TakeoffSettings{CTakeoffSettings::StaticData{}};

namespace {

// Main-list entries of the nine default column titles, in column order.
constexpr int32_t kColumnTitleEntries[ColumnCount] = {2, 3, 17, 16, 15, 78, 77, 79, 89};

// Loads the font list only while it is empty, since the default name is asked for after that.
ZR_String DefaultFont() {
  if (ZR_FontList.GetCount() == 0)
    ZR_LoadFontList();
  return ZR_GetDefaultFontName();
}

}  // namespace

CHeaderFooter::CHeaderFooter() = default;

CTakeoffSettings::CTakeoffSettings() { SetDefaultFonts(); }

CTakeoffSettings::CTakeoffSettings(StaticData) {}

void CTakeoffSettings::SetDefaultFonts() {
  listFont = DefaultFont();
  firstPageFont = listFont;
  header.font = listFont;
  footer.font = listFont;
}

// Copies field by field, so a new member must be added here too; the defaulted copy constructor
// would pick it up by itself, and the two would then differ.
CTakeoffSettings CTakeoffSettings::operator=(const CTakeoffSettings& other) {
  if (this != &other) {
    currency = other.currency;
    quantityDecimals = other.quantityDecimals;
    currencyDecimals = other.currencyDecimals;
    singleWindow = other.singleWindow;
    for (int32_t i = 0; i < ColumnCount; ++i) {
      columnTitles[i] = other.columnTitles[i];
      customTitle[i] = other.customTitle[i];
    }
    header = other.header;
    footer = other.footer;
    chapterSwitch = other.chapterSwitch;
    unitPriceColumn = other.unitPriceColumn;
    totalCostColumn = other.totalCostColumn;
    componentsSwitch = other.componentsSwitch;
    orderByInternalId = other.orderByInternalId;
    orderById = other.orderById;
    orderByType = other.orderByType;
    orderByCode = other.orderByCode;
    newPagePerChapter = other.newPagePerChapter;
    partialTotals = other.partialTotals;
    subtotalsBy = other.subtotalsBy;
    selectionOnly = other.selectionOnly;
    for (int32_t i = 0; i < TakeoffElementKindCount; ++i)
      elementKinds[i] = other.elementKinds[i];
    layerFilter = other.layerFilter;
    chosenLayers = other.chosenLayers;
    pageSize = other.pageSize;
    portrait = other.portrait;
    listFont = other.listFont;
    listTextSize = other.listTextSize;
    listPen = other.listPen;
    listKind = other.listKind;
    allStories = other.allStories;
    chosenStories = other.chosenStories;
    for (int32_t i = 0; i < 4; ++i)
      margins[i] = other.margins[i];
    missingComponents = other.missingComponents;
    tabbedText = other.tabbedText;
    firstPage = other.firstPage;
    projectDescription = other.projectDescription;
    officeDetails = other.officeDetails;
    firstPageFont = other.firstPageFont;
    firstPageTextSize = other.firstPageTextSize;
    firstPagePen = other.firstPagePen;
    logo = other.logo;
    logoSizeA = other.logoSizeA;
    logoSizeB = other.logoSizeB;
    officeLayout = other.officeLayout;
  }
  return *this;
}

void CTakeoffSettings::ResetSettingsDefaults() {
  currency = "Euro";
  quantityDecimals = 2;
  currencyDecimals = 2;
  singleWindow = 1;
  officeDetails = "";
}

// Some values differ from those of a newly built record: the element kinds are all switched off
// here but on there, and the margins are 5.0 instead of 0.0.
void CTakeoffSettings::ResetListDefaults() {
  SetDefaultColumnTitles();
  for (int16_t& custom : customTitle)
    custom = 0;
  const ZR_String font = DefaultFont();
  // Assigning a fresh band first also restores what is not set below, such as the custom text, the
  // item order and the header's enabled switch, which becomes 0.
  header = CHeaderFooter();
  header.font = font;
  header.size = 2.0;
  header.pen = 2;
  header.alignment = 2;
  // With the item order just restored, position 0 is the date and position 4 the project file
  // name.
  header.positionShown[0] = 1;
  header.positionShown[4] = 1;
  footer = CHeaderFooter();
  footer.font = font;
  footer.enabled = 1;
  footer.size = 2.0;
  footer.pen = 2;
  footer.alignment = 1;
  // Position 3 is "Page X of Y".
  footer.positionShown[3] = 1;
  chapterSwitch = 1;
  unitPriceColumn = 0;
  totalCostColumn = 0;
  componentsSwitch = 1;
  orderByInternalId = 0;
  orderById = 0;
  orderByType = 0;
  orderByCode = 1;
  newPagePerChapter = 0;
  partialTotals = 0;
  subtotalsBy = 4;
  selectionOnly = 0;
  for (int16_t& kind : elementKinds)
    kind = 0;
  pageSize = 4;
  portrait = 1;
  listFont = font;
  listTextSize = 2.5;
  listPen = 33;
  listKind = 0;
  for (double& margin : margins)
    margin = 5.0;
  missingComponents = 0;
  tabbedText = 0;
  firstPage = 0;
  firstPageFont = font;
  firstPageTextSize = 3.0;
  firstPagePen = 1;
  logo = "Mensurix_Logo";
  logoSizeA = 50.0;
  logoSizeB = 50.0;
  officeLayout = 5;
}

// An index outside the columns gives an empty text. Otherwise the index picks the string entry: 2,
// the quantity, reads entry 17.
ZR_String CTakeoffSettings::DefaultColumnTitle(int32_t index) {
  if (index < 0 || index >= ColumnCount)
    return ZR_String("");
  return ZR_GetLangString(static_cast<int16_t>(TakeoffMainList + ZR_LanguageOffset), kColumnTitleEntries[index]);
}

void CTakeoffSettings::SetDefaultColumnTitles() {
  for (int32_t i = 0; i < ColumnCount; ++i)
    columnTitles[i] = DefaultColumnTitle(i);
}

void CTakeoffSettings::SetColumnTitle(int32_t index, const ZR_String& text) {
  if (index >= 0 && index < ColumnCount)
    columnTitles[index] = text;
}

// The switch's place k gives the mode pair 2k and 2k + 1, and the chapter switch picks within it.
// By code (k = 3) with chapters on gives 7, with chapters off 6. If several switches are set, the
// last one wins; a chapter switch other than 0 or 1 sets no mode.
int32_t CTakeoffSettings::GetListOrder() const {
  const int16_t switches[4] = {orderByInternalId, orderById, orderByType, orderByCode};
  int32_t mode = -1;
  for (int32_t k = 0; k < 4; ++k) {
    if (switches[k] != 1)
      continue;
    if (chapterSwitch == 0)
      mode = 2 * k;
    else if (chapterSwitch == 1)
      mode = 2 * k + 1;
  }
  return mode;
}

void CTakeoffSettings::SetHeader(const CHeaderFooter& block) { header = block; }

void CTakeoffSettings::SetFooter(const CHeaderFooter& block) { footer = block; }
