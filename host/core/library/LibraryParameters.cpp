// Parameter handles: freeing and copying (their JSON form is the project reader's, LibraryJson.h).
#include <cstring>

#include "host/core/library/Library.h"

namespace HostCore {

void DisposeParameters(GSHandle& params) {
  if (params == nullptr)
    return;
  API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0, n = API_AddParCount(params); i < n; ++i)
    if (API_AddParIsArray(records[i]))
      BMKillHandle(&records[i].value.array);
  BMKillHandle(&params);
}

GSHandle DuplicateParameters(GSConstHandle params) {
  if (params == nullptr)
    return nullptr;
  GSSize size = BMGetHandleSize(params);
  GSHandle copy = BMAllocateHandle(size, 0, 0);
  if (copy == nullptr)
    return nullptr;
  std::memcpy(*copy, *params, static_cast<std::size_t>(size));
  API_AddParType* records = API_AddParRecords(copy);
  int32_t n = API_AddParCount(copy);
  for (int32_t i = 0; i < n; ++i) {
    if (!API_AddParIsArray(records[i]) || records[i].value.array == nullptr)
      continue;
    GSHandle source = records[i].value.array;
    GSSize cells = BMGetHandleSize(source);
    GSHandle cellsCopy = BMAllocateHandle(cells, 0, 0);
    if (cellsCopy == nullptr) {
      // The records from here on still point at the source's arrays: forget them before freeing.
      for (int32_t j = i; j < n; ++j)
        if (API_AddParIsArray(records[j]))
          records[j].value.array = nullptr;
      DisposeParameters(copy);
      return nullptr;
    }
    std::memcpy(*cellsCopy, *source, static_cast<std::size_t>(cells));
    records[i].value.array = cellsCopy;
  }
  return copy;
}


}  // namespace HostCore
