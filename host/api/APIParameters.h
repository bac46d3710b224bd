#pragma once
// The additional parameters of a library part or of a placed object: a memory handle holding an array
// of API_AddParType records, one after the other. The number of records is the handle's size divided by
// the record size; a null handle holds none.
#include <cstdint>

#include "host/gsroot/CodePage.h"
#include "host/gsroot/GSTypes.h"
#include "host/gsroot/MemoryManager.h"

// Type codes of a parameter. API_ParT_CString is the only text type; every other code holds its value
// (or each cell of its array) as a double.
enum API_AddParID : int32_t {
  API_ParT_Undef = 0,
  API_ParT_Integer = 1,
  API_ParT_Length = 2,
  API_ParT_Angle = 3,
  API_ParT_RealNum = 4,
  API_ParT_LightSw = 5,
  API_ParT_ColRGB = 6,
  API_ParT_Intens = 7,
  API_ParT_LineTyp = 8,
  API_ParT_Mater = 9,
  API_ParT_FillPat = 10,
  API_ParT_PenCol = 11,
  API_ParT_CString = 12,
  API_ParT_Boolean = 13,
  API_ParT_Separator = 14,
  API_ParT_Title = 15
};

constexpr int32_t API_AddParNameLen = 32;    // name bytes, the terminating NUL included
constexpr int32_t API_AddParStrLen = 256;    // UTF-16 units of a text value, the NUL included
constexpr int32_t API_AddParDescLen = 256;   // UTF-16 units of the description, the NUL included

// One parameter. A parameter is an array exactly when dim1 and dim2 are both nonzero; its cells are
// numbered row by row (cell = row * dim2 + column) and live in value.array: dim1 * dim2 doubles for a
// numeric array, or for a text array the cells' UTF-16 texts one after another, each ended by a NUL.
struct API_AddParType {
  int32_t index;                         // position in its list, 0-based
  API_AddParID typeID;
  int32_t flags;                         // the host's display flags; the add-ons pass them on untouched
  char name[API_AddParNameLen];          // GDL name, 8-bit, NUL-terminated
  char16_t uDescname[API_AddParDescLen]; // description shown in the settings dialogs
  int32_t dim1;
  int32_t dim2;
  int32_t reserved;
  union {
    double real;                         // numeric scalar
    char16_t uStr[API_AddParStrLen];     // text scalar, NUL-terminated
    GSHandle array;                      // array cells (owned by the record)
  } value;
};
// The add-ons count records by this size (1080 bytes), so it is part of the interface.
static_assert(sizeof(API_AddParType) == 1080);

inline int32_t API_AddParCount(GSConstHandle params) {
  return params == nullptr ? 0 : BMGetHandleSize(params) / static_cast<int32_t>(sizeof(API_AddParType));
}

// The records of a parameter handle (null for a null handle); valid until the handle is resized.
inline API_AddParType* API_AddParRecords(GSHandle params) {
  return params == nullptr ? nullptr : reinterpret_cast<API_AddParType*>(*params);
}
inline const API_AddParType* API_AddParRecords(GSConstHandle params) {
  return params == nullptr ? nullptr : reinterpret_cast<const API_AddParType*>(*params);
}

inline bool API_AddParIsArray(const API_AddParType& par) { return par.dim1 != 0 && par.dim2 != 0; }

// The host's single-character conversions between the add-ons' 8-bit code page and UTF-16 units; a
// unit the code page lacks becomes '?'.
inline char16_t API_CharToUniChar(char c) { return CodePage::ToUnicode(static_cast<unsigned char>(c)); }
inline char API_UniCharToChar(char16_t u) {
  unsigned char c = 0;
  return CodePage::FromUnicode(u, c) ? static_cast<char>(c) : '?';
}
