#pragma once
// The take-off add-on's one settings record: money and number formats, which element kinds a list
// covers and how they are filtered, what a list shows and in which order, the page, the fonts, the
// header and footer bands and the first page. One global record lives from initialise to unload;
// every settings dialog works on a copy and assigns it back when the user confirms.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

// Column indices of the nine list column titles.
enum TakeoffColumn : int32_t {
  ColumnCode = 0, ColumnDescription, ColumnQuantity, ColumnUnitPrice, ColumnTotalCost,
  ColumnInternalId, ColumnId, ColumnType, ColumnChapter, ColumnCount
};
constexpr int32_t TakeoffElementKindCount = 24;

// One printed band (header or footer).
class CHeaderFooter {
public:
  // Every default; the font is set by the record that holds the band (the host's default text font).
  CHeaderFooter();
  CHeaderFooter(const CHeaderFooter& other) = default;
  CHeaderFooter& operator=(const CHeaderFooter& other) = default;
  ~CHeaderFooter() = default;

  int16_t enabled = 0;
  ZR_String font{""};
  double size = 2.5;
  int16_t pen = 86;
  int16_t bold = 0;
  int16_t italic = 0;
  int16_t underlined = 0;
  int16_t alignment = 0;  // 0 left, 1 centred, 2 right
  ZR_String customText{"Mensurix List"};
  // The item numbers (0 date, 1 time, 2 page number, 3 "Page X of Y", 4 project file name, 5 custom
  // text) in printing order, and one switch per position of that order.
  int16_t itemOrder[6] = {0, 1, 2, 3, 4, 5};
  int16_t positionShown[6] = {0, 0, 0, 0, 0, 0};
};

class CTakeoffSettings {
public:
  // Every field at its default; the fonts are the host's default text font (the font list is loaded
  // first when it is still empty).
  CTakeoffSettings();
  // The add-on's global record, built with its static data before the host is reachable: every default
  // but the fonts, which stay "" until the initialise entry sets them (SetDefaultFonts).
  struct StaticData {};
  explicit CTakeoffSettings(StaticData);
  CTakeoffSettings(const CTakeoffSettings& other) = default;
  // Deep copy; answers a copy of the result, which callers drop.
  CTakeoffSettings operator=(const CTakeoffSettings& other);
  ~CTakeoffSettings() = default;

  // Currency "Euro", both decimals 2, single window 1, no office details: for a settings part that
  // cannot be read.
  void ResetSettingsDefaults();
  // Every field that shapes a list to the built-in list defaults, both bands included.
  void ResetListDefaults();
  // Chooses every story (highest first) and every layer (in the layer table's name order).
  void SelectAllStoriesAndLayers();
  // The nine column titles from the add-on's main string list in the current language.
  void SetDefaultColumnTitles();
  void SetColumnTitle(int32_t index, const ZR_String& text);
  // The list, first-page and band fonts to the host's default text font.
  void SetDefaultFonts();
  // The default text of one column title.
  static ZR_String DefaultColumnTitle(int32_t index);
  // The list order mode: 0/1 by internal ID, 2/3 by ID, 4/5 by type, 6/7 by code (the odd mode with the
  // chapter switch at 1); -1 when no order switch is set.
  int32_t GetListOrder() const;
  // The header or the footer band takes the block.
  void SetHeader(const CHeaderFooter& block);
  void SetFooter(const CHeaderFooter& block);

  ZR_String currency{"Euro"};
  int32_t quantityDecimals = 2;
  int32_t currencyDecimals = 2;  // negative: printf's general form
  int16_t singleWindow = 0;
  ZR_String columnTitles[ColumnCount] = {"", "", "", "", "", "", "", "", ""};
  int16_t customTitle[ColumnCount] = {};
  CHeaderFooter header;
  CHeaderFooter footer;
  int16_t chapterSwitch = 1;
  int16_t unitPriceColumn = 0;
  int16_t totalCostColumn = 0;
  int16_t componentsSwitch = 1;
  int16_t orderByInternalId = 0;
  int16_t orderById = 0;
  int16_t orderByType = 0;
  int16_t orderByCode = 1;
  int16_t newPagePerChapter = 0;
  int16_t partialTotals = 0;
  int32_t subtotalsBy = 4;  // with order by code: 1 internal ID, 2 ID, 3 type, 4 none
  int16_t selectionOnly = 0;
  int16_t elementKinds[TakeoffElementKindCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int16_t layerFilter = 0;  // 0 all layers, 1 visible layers, 2 the chosen layers
  ZR_List<short> chosenLayers;
  int16_t pageSize = 4;  // 0 A0 ... 5 A5
  int16_t portrait = 1;
  ZR_String listFont{""};
  double listTextSize = 2.5;
  int16_t listPen = 86;
  int16_t listKind = 0;  // 0 list with columns, 1 formatted list, 2 formatted text
  int16_t allStories = 1;
  ZR_List<short> chosenStories;
  double margins[4] = {0.0, 0.0, 0.0, 0.0};  // left, right, top, bottom in millimetres
  int16_t missingComponents = 0;
  int16_t tabbedText = 0;
  int16_t firstPage = 0;
  ZR_String projectDescription{""};
  ZR_String officeDetails{""};
  ZR_String firstPageFont{""};
  double firstPageTextSize = 2.5;
  int16_t firstPagePen = 86;
  ZR_String logo{""};
  double logoSizeA = 0.0;
  double logoSizeB = 0.0;
  int16_t officeLayout = 1;
};

// The add-on's global settings record.
extern CTakeoffSettings TakeoffSettings;
