#pragma once
// The component links kept on an element (or a tool's defaults) as the add-on's user data: records of
// 1950 bytes, each a row of fixed text fields, record 0 a placeholder, the links from record 1 on.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"

class CUData {
public:
  static constexpr int32_t Size = 1950;
  enum Field : int32_t { Code, Brief, Unit, PriceText, Currency, Formula, Operator, Threshold, Subject, FieldCount };

  // Every field empty.
  CUData();
  // From the nine texts in record order; a text longer than its field is cut to the field less one byte.
  CUData(const ZR_String& code, const ZR_String& brief, const ZR_String& unit, const ZR_String& priceText,
         const ZR_String& currency, const ZR_String& formula, const ZR_String& conditionOperator,
         const ZR_String& threshold, const ZR_String& subject);
  // A copy of record bytes (Size of them).
  static CUData FromBytes(const uint8_t* bytes);

  // The text of a field, read up to its NUL or the end of the field, never beyond.
  ZR_String Get(Field field) const;
  void SetField(Field field, const ZR_String& text);
  // Only the four database texts change.
  void UpdateDatabaseTexts(const ZR_String& brief, const ZR_String& unit, const ZR_String& priceText,
                           const ZR_String& currency);
  const uint8_t* Bytes() const { return bytes_; }

  static int32_t Offset(Field field);
  static int32_t FieldSize(Field field);

private:
  uint8_t bytes_[Size];
};

// The header every writer of the add-on's user data sets.
constexpr int16_t LinkDataVersion = 1;
constexpr int16_t LinkPlatformSign = 0x5757;
constexpr int32_t LinkDataFlags = 12;

// The number of whole records of a data handle (its size / 1950).
int32_t LinkRecordCount(GSHandle data);
// Record r of a data handle (r below LinkRecordCount).
CUData LinkRecordAt(GSHandle data, int32_t r);

// The refresh of the links of a data handle from the current price list: every record from 1 on whose
// code the price list holds gets that component's brief description, unit and price text, and the
// settings' currency; everything else stays byte for byte. Answers the number of records refreshed.
// With an index of the price list by code (IndexComponentsByCode) the search is by the index; without,
// one is made for this call.
using ComponentCodeIndex = std::unordered_map<std::string, int32_t>;
// The current price list's positions by code; of two components with one code the first is kept, the one
// a search from the top finds.
ComponentCodeIndex IndexComponentsByCode();
int32_t RefreshLinkRecords(GSHandle data, const ComponentCodeIndex* index = nullptr);
// The same on the user data of an element (or tool defaults): read, refreshed, written back. False when
// the element has no readable links or the host refuses the write.
bool RefreshElementLinks(const API_Elem_Head& head, const ComponentCodeIndex* index = nullptr);
