#pragma once
// What the plan drawings share: numbers and points as SVG writes them (y upward in the plan, downward
// in SVG), texts escaped for SVG, and a placed part's parameters read by name.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/api/APICoord.h"
#include "host/api/APIParameters.h"
#include "host/gsroot/UniString.h"

namespace HostCore::Drawing {

inline std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", std::abs(v) < 1e-9 ? 0.0 : v);
  return buffer;
}

inline std::string Pt(const API_Coord& c) { return Num(c.x) + "," + Num(-c.y); }

inline std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The parameter of that name; null when the list has none.
inline const API_AddParType* FindParam(GSConstHandle params, const char* name) {
  if (params == nullptr)
    return nullptr;
  const API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0; i < API_AddParCount(params); ++i)
    if (std::strcmp(records[i].name, name) == 0)
      return &records[i];
  return nullptr;
}

// A plain number parameter's value; 0 for a text, an array or a missing parameter.
inline double Number(GSConstHandle params, const char* name) {
  const API_AddParType* p = FindParam(params, name);
  return p == nullptr || p->typeID == API_ParT_CString || API_AddParIsArray(*p) ? 0.0 : p->value.real;
}

// A plain text parameter's value in UTF-8; empty for anything else.
inline std::string Text(GSConstHandle params, const char* name) {
  const API_AddParType* p = FindParam(params, name);
  if (p == nullptr || p->typeID != API_ParT_CString || API_AddParIsArray(*p))
    return {};
  return GS::UniString(p->value.uStr).ToUtf8();
}

// Row `row` (0-based) of a text parameter in UTF-8: a plain text has row 0 only, an n x m text array
// gives the first column's cell. False when the parameter is missing, not a text or has no such row.
inline bool TextRow(GSConstHandle params, const char* name, int32_t row, std::string& text) {
  const API_AddParType* p = FindParam(params, name);
  if (p == nullptr || p->typeID != API_ParT_CString || row < 0)
    return false;
  if (!API_AddParIsArray(*p)) {
    if (row != 0 || p->dim1 != 0 || p->dim2 != 0)  // an array with no cells has no row at all
      return false;
    text = GS::UniString(p->value.uStr).ToUtf8();
    return true;
  }
  if (row >= p->dim1 || p->dim2 <= 0 || p->value.array == nullptr)
    return false;
  // The cells lie one after another, each ended by a NUL; an array cut short has no such cell.
  const int64_t wanted = static_cast<int64_t>(row) * p->dim2;
  const auto* units = reinterpret_cast<const char16_t*>(*p->value.array);
  const std::size_t count = static_cast<std::size_t>(BMGetHandleSize(p->value.array)) / sizeof(char16_t);
  std::size_t at = 0;
  for (int64_t cell = 0; cell < wanted; ++cell) {
    while (at < count && units[at] != 0)
      ++at;
    if (at >= count)
      return false;
    ++at;
  }
  std::size_t end = at;
  while (end < count && units[end] != 0)
    ++end;
  if (end >= count)
    return false;
  text = GS::UniString(std::u16string(units + at, units + end)).ToUtf8();
  return true;
}

}  // namespace HostCore::Drawing
