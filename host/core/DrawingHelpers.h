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

}  // namespace HostCore::Drawing
