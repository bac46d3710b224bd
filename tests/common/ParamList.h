/*
 * Collects parameter records in a vector through chained calls and copies them into one host
 * handle when that handle is first asked for. Records added later do not reach the handle, so the
 * adding calls come before Handle(), operator[] and destruction. Array cells live in handles of
 * their own that hang from the records; the destructor frees those first and the outer handle
 * last.
 */
#pragma once
// Parameter lists built by hand for tests.
#include <cstring>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/gsroot/MemoryManager.h"

namespace param_list {

// A parameter list built by hand, freed with its arrays.
class Params {
public:
  Params& Number(const char* name, double value) {
    API_AddParType& p = Add(name, API_ParT_RealNum);
    p.value.real = value;
    return *this;
  }
  Params& Text(const char* name, const std::u16string& value) {
    API_AddParType& p = Add(name, API_ParT_CString);
    // The + 1 copies the terminating zero along with the text.
    std::memcpy(p.value.uStr, value.c_str(), (value.size() + 1) * sizeof(char16_t));
    return *this;
  }
  Params& Numbers(const char* name, int32_t dim1, int32_t dim2, const std::vector<double>& cells) {
    API_AddParType& p = Add(name, API_ParT_Length);
    p.dim1 = dim1;
    p.dim2 = dim2;
    p.value.array = BMAllocateHandle(static_cast<GSSize>(cells.size() * sizeof(double)), 0, 0);
    std::memcpy(*p.value.array, cells.data(), cells.size() * sizeof(double));
    return *this;
  }
  Params& Texts(const char* name, int32_t dim1, int32_t dim2, const std::vector<std::u16string>& cells) {
    API_AddParType& p = Add(name, API_ParT_CString);
    p.dim1 = dim1;
    p.dim2 = dim2;
    std::u16string units;
    // Each cell carries its own zero, so "ab" and "c" become five units: a, b, 0, c, 0.
    for (const auto& cell : cells)
      units += cell + u'\0';
    p.value.array = BMAllocateHandle(static_cast<GSSize>(units.size() * sizeof(char16_t)), 0, 0);
    std::memcpy(*p.value.array, units.data(), units.size() * sizeof(char16_t));
    return *this;
  }
  GSHandle Handle() {
    if (handle_ == nullptr) {
      handle_ = BMAllocateHandle(static_cast<GSSize>(records_.size() * sizeof(API_AddParType)), 0, 0);
      std::memcpy(*handle_, records_.data(), records_.size() * sizeof(API_AddParType));
    }
    return handle_;
  }
  API_AddParType& operator[](int32_t i) { return API_AddParRecords(Handle())[i]; }
  ~Params() {
    // Builds the handle if nobody asked for it, since the loop below reaches the arrays through
    // its records.
    Handle();
    for (int32_t i = 0; i < API_AddParCount(handle_); ++i)
      if (API_AddParIsArray((*this)[i]))
        BMKillHandle(&(*this)[i].value.array);
    BMKillHandle(&handle_);
  }

private:
  API_AddParType& Add(const char* name, API_AddParID type) {
    API_AddParType p{};
    p.index = static_cast<int32_t>(records_.size());
    p.typeID = type;
    // The record starts zeroed and its last byte is never written, so a longer name is cut and
    // still terminated.
    std::strncpy(p.name, name, sizeof(p.name) - 1);
    records_.push_back(p);
    return records_.back();
  }
  std::vector<API_AddParType> records_;
  GSHandle handle_ = nullptr;
};

}  // namespace param_list
