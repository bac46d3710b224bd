#pragma once
// The records a list is made of: one row of cells ready for drawing or writing, the chapter path of a
// list build, and a pair of integers of the group records.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

class CListInfo {
public:
  // Fifteen empty texts, every flag off.
  CListInfo() = default;
  // The cells in this argument order (quantity before unit, price currency before total cost), then
  // the three joined texts and the flags. The cells are taken by value: a text made for the row (a
  // formatted number) moves in, one the caller keeps is copied once.
  CListInfo(bool totalRow, bool chapterRow, bool detailRow, ZR_String code, ZR_String description, ZR_String quantity,
            ZR_String unit, ZR_String unitPrice, ZR_String priceCurrency, ZR_String totalCost, ZR_String costCurrency,
            ZR_String internalId, ZR_String id, ZR_String type, ZR_String chapterCode);
  // Sets the cells and flags of an existing row exactly as the constructor does.
  void Set(bool totalRow, bool chapterRow, bool detailRow, ZR_String code, ZR_String description, ZR_String quantity,
           ZR_String unit, ZR_String unitPrice, ZR_String priceCurrency, ZR_String totalCost, ZR_String costCurrency,
           ZR_String internalId, ZR_String id, ZR_String type, ZR_String chapterCode);

  ZR_String code{""};
  ZR_String description{""};
  ZR_String unit{""};
  ZR_String quantity{""};
  ZR_String unitPrice{""};
  ZR_String totalCost{""};
  ZR_String priceCurrency{""};
  ZR_String costCurrency{""};
  ZR_String internalId{""};
  ZR_String id{""};
  ZR_String type{""};
  ZR_String chapterCode{""};
  // Derived: quantity, a blank and the unit (the unit alone without a quantity); the same for the unit
  // price and its currency; the total cost, a blank and its currency, always joined.
  ZR_String quantityWithUnit{""};
  ZR_String unitPriceWithCurrency{""};
  ZR_String totalCostWithCurrency{""};
  bool totalRow = false;
  bool chapterRow = false;
  bool detailRow = false;
};

// The chapter of one list row: its path of chapter names from the top down, and its code.
class CPath {
public:
  CPath() = default;
  CPath(const ZR_String& path, const ZR_String& code) : path(path), code(code) {}

  ZR_String path{""};
  ZR_String code{""};
};

struct IntPair {
  int32_t first = 0;
  int32_t second = 0;

  void Reset() { first = second = 0; }
};

// The first n parts joined with "."; "" for n below 1.
ZR_String JoinCodeParts(const ZR_List<ZR_String>& parts, int32_t n);
