/*
 * Reads and writes the values of a parameter list in place, addressed by parameter name. A call
 * finds the record through Find, checks its kind in Lookup and, for array cells, its bounds in
 * LookupCell before it touches the value. Failures set error and come back as -1, 0.0, false or
 * empty text, so error is what tells a stored 0.0 from a failed read. The Transfer methods also
 * keep the found index in current, which getters and setters use when their name is null. Attach
 * has to come first, as it sets the handle and count the others rely on.
 */
#include "common/libparts/ZR_ParamAccessor.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "common/libparts/ZR_ParamCells.h"
#include "host/gsroot/CodePage.h"

namespace {

// A record's name is NUL-terminated within its field; a full field counts as its whole length.
std::size_t NameLength(const API_AddParType& record) { return strnlen(record.name, API_AddParNameLen); }

// Lengths are compared first, so a name that is merely the beginning of another does not match.
// The loop can then index both texts up to the same length.
bool NameMatches(const API_AddParType& record, const char* name, bool caseSensitive) {
  std::size_t length = NameLength(record);
  if (std::strlen(name) != length)
    return false;
  for (std::size_t i = 0; i < length; ++i) {
    char a = record.name[i];
    char b = name[i];
    if (caseSensitive ? a != b : CodePage::ToLower(a) != CodePage::ToLower(b))
      return false;
  }
  return true;
}

}  // namespace

ZR_ParamAccessor::ZR_ParamAccessor(GSHandle handle, bool caseSensitive, bool resetEachCall) {
  Attach(handle, caseSensitive, resetEachCall);
}

// The count is read once here. After records are added or removed, or the handle is replaced, the
// accessor has to be attached again. With current at -1, a null name fails until a Transfer method
// has found a parameter.
void ZR_ParamAccessor::Attach(GSHandle handle, bool caseSensitive, bool resetEachCall) {
  params = handle;
  count = API_AddParCount(handle);
  current = -1;
  error = NoError;
  caseSensitiveNames = caseSensitive;
  resetErrorEachCall = resetEachCall;
}

API_AddParType* ZR_ParamAccessor::RecordAt(int32_t index) const {
  if (index < 0 || index >= count || params == nullptr)
    return nullptr;
  return API_AddParRecords(params) + index;
}

// A null name stands for the current record. Among records of equal name the first one wins. An
// empty list gives NoParams whatever the name is. Find itself does not change current, so a plain
// getter leaves it alone.
int32_t ZR_ParamAccessor::Find(const char* name) {
  if (count == 0) {
    error = NoParams;
    return -1;
  }
  if (name == nullptr) {
    if (current >= 0 && current < count)
      return current;
    error = BadIndex;
    return -1;
  }
  const API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0; i < count; ++i)
    if (NameMatches(records[i], name, caseSensitiveNames))
      return i;
  error = NotFound;
  return -1;
}

// Both properties must agree with the request. Each type other than API_ParT_CString counts as a
// number, so integer and real parameters pass the same test and are read through value.real.
bool ZR_ParamAccessor::CheckKind(const API_AddParType& record, bool isArray, bool isString) {
  if ((record.typeID == API_ParT_CString) == isString && API_AddParIsArray(record) == isArray)
    return true;
  error = BadKind;
  return false;
}

// The index is written only when name and kind both fit; callers preset theirs to -1.
API_AddParType* ZR_ParamAccessor::Lookup(const char* name, bool isArray, bool isString, int32_t* index) {
  int32_t found = Find(name);
  if (found < 0)
    return nullptr;
  API_AddParType* record = RecordAt(found);
  if (!CheckKind(*record, isArray, isString))
    return nullptr;
  if (index != nullptr)
    *index = found;
  return record;
}

double ZR_ParamAccessor::GetDouble(const char* name) {
  API_AddParType* record = Lookup(name, false, false);
  if (record == nullptr)
    return 0.0;
  Succeeded();
  return record->value.real;
}

int32_t ZR_ParamAccessor::SetDouble(const char* name, double value) {
  int32_t index = -1;
  API_AddParType* record = Lookup(name, false, false, &index);
  if (record == nullptr)
    return -1;
  record->value.real = value;
  Succeeded();
  return index;
}

ZR_String ZR_ParamAccessor::GetString(const char* name) {
  API_AddParType* record = Lookup(name, false, true);
  if (record == nullptr)
    return ZR_String("");
  Succeeded();
  std::size_t length = 0;
  // The scan stops at the field's size, so a text that fills the field without a NUL is still read
  // within bounds.
  while (length < static_cast<std::size_t>(API_AddParStrLen) && record->value.uStr[length] != u'\0')
    ++length;
  return ZR_ParamCells::ToText(record->value.uStr, length);
}

int32_t ZR_ParamAccessor::SetString(const char* name, const char* text) {
  if (text == nullptr) {
    error = NullText;
    return -1;
  }
  int32_t index = -1;
  API_AddParType* record = Lookup(name, false, true, &index);
  if (record == nullptr)
    return -1;
  // The field holds 255 characters and the NUL: a longer text keeps its first 255.
  std::size_t length = strnlen(text, API_AddParStrLen - 1);
  for (std::size_t i = 0; i < length; ++i)
    record->value.uStr[i] = API_CharToUniChar(text[i]);
  record->value.uStr[length] = u'\0';
  Succeeded();
  return index;
}

// False means either "not a string" or "not found"; in the second case error has been set. IsArray
// answers in the same way.
bool ZR_ParamAccessor::IsString(const char* name) {
  int32_t index = Find(name);
  if (index < 0)
    return false;
  Succeeded();
  return RecordAt(index)->typeID == API_ParT_CString;
}

bool ZR_ParamAccessor::IsArray(const char* name) {
  int32_t index = Find(name);
  if (index < 0)
    return false;
  Succeeded();
  return API_AddParIsArray(*RecordAt(index));
}

// Takes a position instead of a name, for walking through the list. The two outputs are left
// untouched when -1 is returned.
int32_t ZR_ParamAccessor::GetKind(int32_t index, bool& isArray, bool& isString) {
  if (count == 0) {
    error = NoParams;
    return -1;
  }
  const API_AddParType* record = RecordAt(index);
  if (record == nullptr) {
    error = BadIndex;
    return -1;
  }
  isArray = API_AddParIsArray(*record);
  isString = record->typeID == API_ParT_CString;
  return index;
}

template <typename T>
bool ZR_ParamAccessor::TransferInteger(T& value, const char* name, int16_t direction) {
  // Storing the index lets the calls below pass a null name and skip a second search. If the name
  // is not found, current becomes -1 and value is left alone.
  current = Find(name);
  if (current < 0)
    return false;
  Succeeded();
  // Direction 1 writes value into the list; any other direction reads from it. Numbers are held as
  // double, so an integer is converted on the way in and out.
  if (direction == 1)
    return SetDouble(nullptr, static_cast<double>(value)) != -1;
  double read = GetDouble(nullptr);
  value = ZR_ParamCells::Truncate<T>(read);
  return error == NoError;
}

bool ZR_ParamAccessor::TransferShort(int16_t& value, const char* name, int16_t direction) {
  return TransferInteger(value, name, direction);
}

bool ZR_ParamAccessor::TransferLong(int32_t& value, const char* name, int16_t direction) {
  return TransferInteger(value, name, direction);
}

bool ZR_ParamAccessor::TransferDouble(double& value, const char* name, int16_t direction) {
  current = Find(name);
  if (current < 0)
    return false;
  Succeeded();
  if (direction == 1)
    return SetDouble(nullptr, value) != -1;
  // If the parameter exists but is of the wrong kind, GetDouble gives 0.0 and value is overwritten
  // with it; the false result reports the failure.
  value = GetDouble(nullptr);
  return error == NoError;
}

bool ZR_ParamAccessor::TransferString(ZR_String& value, const char* name, int16_t direction) {
  current = Find(name);
  if (current < 0)
    return false;
  Succeeded();
  if (direction == 1)
    return SetString(nullptr, value.GetText()) != -1;  // a string without text is written as ""
  // As with numbers, a parameter of the wrong kind replaces value with an empty text before false
  // is returned.
  value = GetString(nullptr);
  return error == NoError;
}

// --- Cells -------------------------------------------------------------------------------------------

bool ZR_ParamAccessor::CellIndex(int32_t row, int32_t column, const API_AddParType& record, int32_t& index) {
  // Widened to 64 bits so that the product and the index calculation below are not done in
  // int32_t.
  int64_t dim1 = record.dim1;
  int64_t dim2 = record.dim2;
  // A negative column makes row a flat index over all cells: in a 3 by 4 array, rows 0 to 11 are
  // then valid.
  if (column < 0) {
    if (row >= 0 && row < dim1 * dim2) {
      index = row;
      return true;
    }
  } else if (row >= 0 && row < dim1 && column < dim2) {
    // Cells are stored row by row. In a 3 by 4 array, row 1 and column 2 give 1 * 4 + 2 = 6.
    index = static_cast<int32_t>(row * dim2 + column);
    return true;
  }
  error = BadCell;
  return false;
}

// Checks the kind, then the dimensions, then what the handle really holds. On null, index may
// already be filled in, so callers test the returned record and not the index.
API_AddParType* ZR_ParamAccessor::LookupCell(const char* name, int32_t row, int32_t column, bool isString,
                                             int32_t& cell, int32_t* index) {
  API_AddParType* record = Lookup(name, true, isString, index);
  if (record == nullptr || !CellIndex(row, column, *record, cell))
    return nullptr;
  // A cell handle shorter than its dimensions say is treated as a cell outside the array.
  bool held = isString ? ZR_ParamCells::FindTextCell(record->value.array, cell, nullptr, nullptr)
                       : cell < ZR_ParamCells::NumberCount(record->value.array);
  if (!held) {
    error = BadCell;
    return nullptr;
  }
  return record;
}

int32_t ZR_ParamAccessor::GetDimensions(const char* name, int32_t* dim1, int32_t* dim2) {
  int32_t index = Find(name);
  if (index < 0)
    return -1;
  const API_AddParType* record = RecordAt(index);
  if (!API_AddParIsArray(*record)) {
    error = BadKind;
    return -1;
  }
  // The outputs are optional and are written only after the array check, so a failure leaves them
  // as they were. The result is the number of cells.
  if (dim1 != nullptr)
    *dim1 = record->dim1;
  if (dim2 != nullptr)
    *dim2 = record->dim2;
  Succeeded();
  return record->dim1 * record->dim2;
}

double ZR_ParamAccessor::GetArrayDouble(const char* name, int32_t row, int32_t column) {
  int32_t cell = 0;
  API_AddParType* record = LookupCell(name, row, column, false, cell);
  if (record == nullptr)
    return 0.0;
  Succeeded();
  return ZR_ParamCells::Numbers(record->value.array)[cell];
}

int32_t ZR_ParamAccessor::SetArrayDouble(const char* name, int32_t row, int32_t column, double value) {
  int32_t cell = 0;
  int32_t index = -1;
  API_AddParType* record = LookupCell(name, row, column, false, cell, &index);
  if (record == nullptr)
    return -1;
  ZR_ParamCells::Numbers(record->value.array)[cell] = value;
  Succeeded();
  return index;
}

void ZR_ParamAccessor::GetArrayString(ZR_String& out, const char* name, int32_t row, int32_t column) {
  // Emptied first, so a failed lookup leaves an empty text and not the previous one.
  out = "";
  int32_t cell = 0;
  API_AddParType* record = LookupCell(name, row, column, true, cell);
  if (record == nullptr)
    return;
  std::size_t start = 0;
  std::size_t length = 0;
  ZR_ParamCells::FindTextCell(record->value.array, cell, &start, &length);
  out = ZR_ParamCells::ToText(ZR_ParamCells::Units(record->value.array) + start, length);
  Succeeded();
}

void ZR_ParamAccessor::GetArrayStringCell(ZR_String& out, const char* name, int32_t index) {
  // The column of -1 makes CellIndex take index as a flat cell number.
  GetArrayString(out, name, index, -1);
}

// When the lookup fails the buffer comes back unchanged, so the failure can be seen only in error.
char* ZR_ParamAccessor::CopyArrayStringCell(const char* name, int32_t row, int32_t column, char* buffer) {
  int32_t cell = 0;
  API_AddParType* record = LookupCell(name, row, column, true, cell);
  if (record == nullptr)
    return buffer;
  ZR_ParamCells::CopyTextCell(record->value.array, cell, buffer);
  Succeeded();
  return buffer;
}

int32_t ZR_ParamAccessor::SetArrayString(const char* name, int32_t row, int32_t column, const char* text) {
  if (text == nullptr) {
    error = NullText;
    return -1;
  }
  int32_t cell = 0;
  int32_t index = -1;
  API_AddParType* record = LookupCell(name, row, column, true, cell, &index);
  if (record == nullptr)
    return -1;
  std::size_t start = 0;
  std::size_t oldLength = 0;
  ZR_ParamCells::FindTextCell(record->value.array, cell, &start, &oldLength);
  std::size_t newLength = std::strlen(text);
  // A text of equal length fits into its old place. The loop runs to newLength inclusive and so
  // writes the NUL as well.
  if (newLength == oldLength) {
    char16_t* units = ZR_ParamCells::Units(record->value.array) + start;
    for (std::size_t i = 0; i <= newLength; ++i)
      units[i] = API_CharToUniChar(text[i]);
  } else {
    std::size_t total = ZR_ParamCells::UnitCount(record->value.array);
    // Texts are packed one after another, each with its NUL, so another length shifts all that
    // follow. For "ab", "c", "de" the total is 8 units; replacing "c" with "xyz" gives 8 - 1 + 3 =
    // 10.
    std::size_t newTotal = total - oldLength + newLength;
    GSHandle cells = BMAllocateHandle(static_cast<GSSize>(newTotal * sizeof(char16_t)), 0, 0);
    if (cells == nullptr) {
      error = NoMemory;
      return -1;
    }
    const char16_t* from = ZR_ParamCells::Units(record->value.array);
    char16_t* to = reinterpret_cast<char16_t*>(*cells);
    std::memcpy(to, from, start * sizeof(char16_t));
    for (std::size_t i = 0; i <= newLength; ++i)
      to[start + i] = API_CharToUniChar(text[i]);
    // Skips the old text and its NUL. In that example start is 3 and after is 5, and the last 3
    // units move to position 3 + 3 + 1 = 7.
    std::size_t after = start + oldLength + 1;
    std::memcpy(to + start + newLength + 1, from + after, (total - after) * sizeof(char16_t));
    // The old cells are freed only once the new block is complete, so running out of memory leaves
    // the array as it was.
    BMKillHandle(&record->value.array);
    record->value.array = cells;
  }
  Succeeded();
  return index;
}

int32_t ZR_ParamAccessor::ResizeArray(const char* name, int32_t dim1, int32_t dim2, bool clear) {
  if (dim1 <= 0 || dim2 <= 0) {
    error = BadDimension;
    return -1;
  }
  int32_t index = Find(name);
  if (index < 0)
    return -1;
  API_AddParType* record = RecordAt(index);
  if (!API_AddParIsArray(*record)) {
    error = BadKind;
    return -1;
  }
  // Multiplied in 64 bits: 100000 by 100000 gives 10,000,000,000, which int32_t cannot hold.
  int64_t cells64 = static_cast<int64_t>(dim1) * dim2;
  bool isText = record->typeID == API_ParT_CString;
  int64_t unitSize = isText ? sizeof(char16_t) : sizeof(double);
  if (cells64 * unitSize > std::numeric_limits<GSSize>::max()) {
    error = NoMemory;
    return -1;
  }
  int32_t cells = static_cast<int32_t>(cells64);
  if (clear) {
    // Cleared memory means 0.0 in each number cell, or one NUL, and so an empty text, in each text
    // cell. The old array is freed only after this allocation has succeeded.
    GSHandle fresh = BMAllocateHandle(static_cast<GSSize>(cells * unitSize), ALLCLEAR, 0);
    if (fresh == nullptr) {
      error = NoMemory;
      return -1;
    }
    BMKillHandle(&record->value.array);
    record->value.array = fresh;
  } else {
    if (dim1 == record->dim1 && dim2 == record->dim2)
      return index;
    // Right for numbers, where each cell has a fixed size. Text cells vary in length, so their
    // size is worked out below. Kept values hold their flat position, not their row and column:
    // going from 2 by 2 to 2 by 3, the value at (1, 0) moves to (0, 2).
    GSSize bytes = static_cast<GSSize>(cells * unitSize);
    if (isText) {
      int32_t oldCells = record->dim1 * record->dim2;
      std::size_t units = ZR_ParamCells::UnitCount(record->value.array);
      if (cells > oldCells) {
        // One NUL per new, empty cell after the existing ones.
        bytes = static_cast<GSSize>((units + static_cast<std::size_t>(cells - oldCells)) * sizeof(char16_t));
      } else {
        std::size_t start = 0;
        std::size_t length = 0;
        // When shrinking, the block ends just after the NUL of the last cell kept. If that cell
        // starts at unit 5 and is 2 long, 8 units remain.
        if (!ZR_ParamCells::FindTextCell(record->value.array, cells - 1, &start, &length)) {
          error = BadCell;
          return -1;
        }
        bytes = static_cast<GSSize>((start + length + 1) * sizeof(char16_t));
      }
    }
    // An array that has no cells yet gets a new cleared block. ALLCLEAR matters when growing too,
    // because the added units have to be NULs to count as empty texts.
    GSHandle resized = record->value.array == nullptr ? BMAllocateHandle(bytes, ALLCLEAR, 0)
                                                      : BMReallocHandle(record->value.array, bytes, ALLCLEAR, 0);
    if (resized == nullptr) {
      error = NoMemory;
      return -1;
    }
    record->value.array = resized;
  }
  // The dimensions change last, so each failing path above leaves them in step with the cells
  // still held.
  record->dim1 = dim1;
  record->dim2 = dim2;
  Succeeded();
  return index;
}
