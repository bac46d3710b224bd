// A placed object's parameters read back in a test: the memo is fetched once and freed with the reader.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/libparts/ZR_ParamAccessor.h"
#include "common/elements/ZR_Elements.h"
#include "host/glue/HostCalls.h"

// Fetches an element's memo on construction, points an accessor at its parameter list for reads by
// name, and frees the memo on destruction, so a temporary can serve a single read.
struct ObjectParams {
  API_ElementMemo memo{};
  ZR_ParamAccessor p;
  explicit ObjectParams(const API_Element& e) : p(nullptr, true, true) {
    EXPECT_EQ(ZR_GetElementMemo(&memo, e), NoError);
    p = ZR_ParamAccessor(memo.params, true, true);
  }
  ~ObjectParams() { HostElementMemoFree(&memo); }
  // A copy would hold the same memo pointers, and the two destructors would free them twice.
  ObjectParams(const ObjectParams&) = delete;
  ObjectParams& operator=(const ObjectParams&) = delete;
  double operator[](const char* name) { return p.GetDouble(name); }
  std::string Text(const char* name) { return p.GetString(name).GetText(); }
  bool Has(const char* name) { return p.Find(name) >= 0; }
  int32_t Rows(const char* name) {
    // Both start at 0, so a lookup that writes nothing reports no rows.
    int32_t rows = 0, cols = 0;
    p.GetDimensions(name, &rows, &cols);
    return rows;
  }
  double Cell(const char* name, int32_t row, int32_t col) { return p.GetArrayDouble(name, row, col); }
};
