#pragma once
// Writing many cells of the stair object's arrays: each array is looked up by name once, not once per
// cell, which matters when a stair writes thousands of cells into a list of 201 parameters.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/libparts/ZR_ParamAccessor.h"
#include "common/libparts/ZR_ParamCells.h"

// One numeric array of the object, found once: every cell is then written straight into its handle, as
// the accessor would (a missing array or one of another kind leaves its error in the accessor; a cell
// outside the array sets error 3 and is not written).
class StairArrayWriter {
public:
  // With a hint (the index where the previous array was found) the search starts there: arrays looked up
  // in the list's order then cost one pass over it together (a part's parameter names are unique, so the
  // record found is the accessor's). Names not compared exactly, and a name not found, are left to the
  // accessor's own search, which also sets its error.
  StairArrayWriter(ZR_ParamAccessor& p, const char* name, int32_t* hint = nullptr) : p_(p) {
    int32_t index = -1;
    if (hint != nullptr && p.caseSensitiveNames && p.count > 0) {
      const int32_t start = std::clamp(*hint, 0, p.count - 1);
      for (int32_t k = 0; k < p.count && index < 0; ++k) {
        const int32_t i = (start + k) % p.count;
        if (std::strncmp(p.RecordAt(i)->name, name, sizeof(p.RecordAt(i)->name)) == 0)
          index = i;
      }
    }
    if (index < 0)
      index = p.Find(name);
    if (hint != nullptr && index >= 0)
      *hint = index;
    API_AddParType* record = index >= 0 ? p.RecordAt(index) : nullptr;
    if (record != nullptr && p.CheckKind(*record, true, false))
      record_ = record;
  }
  // Flat cell (as the accessor's column -1).
  void Set(int32_t cell, double value) {
    if (record_ == nullptr)
      return;
    if (cell < 0 || cell >= Cells()) {
      p_.error = ZR_ParamAccessor::BadCell;
      return;
    }
    ZR_ParamCells::Numbers(record_->value.array)[cell] = value;
  }
  void Set(int32_t row, int32_t column, double value) {
    if (record_ == nullptr)
      return;
    if (row < 0 || row >= record_->dim1 || column < 0 || column >= record_->dim2) {
      p_.error = ZR_ParamAccessor::BadCell;
      return;
    }
    Set(row * record_->dim2 + column, value);
  }

private:
  // The cells the handle really holds: a handle shorter than its dimensions ends the array early.
  int32_t Cells() const {
    const int64_t dims = static_cast<int64_t>(record_->dim1) * record_->dim2;
    return static_cast<int32_t>(std::min<int64_t>(dims, ZR_ParamCells::NumberCount(record_->value.array)));
  }

  ZR_ParamAccessor& p_;
  API_AddParType* record_ = nullptr;
};

