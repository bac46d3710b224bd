#pragma once
// The cell handles of array parameters, for the parameter accessor's own use: numeric arrays hold one
// double per cell, text arrays the cells' UTF-16 texts one after another, each ended by a NUL.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "common/text/ZR_String.h"
#include "host/api/APIParameters.h"
#include "host/gsroot/MemoryManager.h"

namespace ZR_ParamCells {

inline double* Numbers(GSHandle cells) { return reinterpret_cast<double*>(*cells); }
inline int32_t NumberCount(GSConstHandle cells) {
  return cells == nullptr ? 0 : BMGetHandleSize(cells) / static_cast<int32_t>(sizeof(double));
}

inline char16_t* Units(GSHandle cells) { return reinterpret_cast<char16_t*>(*cells); }
inline std::size_t UnitCount(GSConstHandle cells) {
  return cells == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(cells)) / sizeof(char16_t);
}

// Cell k of a text array starts right after the k-th NUL. Its start and length (units before its NUL);
// false when the handle holds fewer than k + 1 texts. Either output may be null.
inline bool FindTextCell(GSConstHandle cells, int32_t k, std::size_t* start, std::size_t* length) {
  if (cells == nullptr || k < 0)
    return false;
  const char16_t* units = reinterpret_cast<const char16_t*>(*cells);
  std::size_t count = UnitCount(cells);
  std::size_t position = 0;
  for (int32_t skipped = 0; skipped < k; ++skipped) {
    while (position < count && units[position] != u'\0')
      ++position;
    if (position >= count)
      return false;
    ++position;
  }
  std::size_t end = position;
  while (end < count && units[end] != u'\0')
    ++end;
  if (end >= count)
    return false;
  if (start != nullptr)
    *start = position;
  if (length != nullptr)
    *length = end - position;
  return true;
}

// The cells of a text array in order, each found once by walking on from the end of the one before:
// reading a whole array costs its units once, where finding every cell from the start would cost them
// once per cell. The handle must not change while the walk goes on.
class TextCellWalk {
public:
  explicit TextCellWalk(GSConstHandle cells)
      : units_(cells == nullptr ? nullptr : reinterpret_cast<const char16_t*>(*cells)), count_(UnitCount(cells)) {}

  // The next cell's start and length (units before its NUL); false when the handle holds no further
  // text ended by a NUL.
  bool Next(std::size_t& start, std::size_t& length) {
    std::size_t end = position_;
    while (end < count_ && units_[end] != u'\0')
      ++end;
    if (end >= count_)
      return false;
    start = position_;
    length = end - position_;
    position_ = end + 1;
    return true;
  }
  const char16_t* Units() const { return units_; }

private:
  const char16_t* units_;
  std::size_t count_;
  std::size_t position_ = 0;
};

// Copies length units into a buffer of 256 bytes: at most 255 characters, each unit through the host's
// single-character conversion, and the NUL.
inline void CopyTextUnits(const char16_t* units, std::size_t length, char* buffer) {
  if (length > 255)
    length = 255;
  for (std::size_t i = 0; i < length; ++i)
    buffer[i] = API_UniCharToChar(units[i]);
  buffer[length] = '\0';
}

// Copies cell k into a buffer of 256 bytes (see CopyTextUnits). False (buffer untouched) when the cell
// is not held.
inline bool CopyTextCell(GSConstHandle cells, int32_t k, char* buffer) {
  std::size_t start = 0;
  std::size_t length = 0;
  if (!FindTextCell(cells, k, &start, &length))
    return false;
  CopyTextUnits(reinterpret_cast<const char16_t*>(*cells) + start, length, buffer);
  return true;
}

// 8-bit text of length UTF-16 units through the host's code-page conversion.
inline ZR_String ToText(const char16_t* units, std::size_t length) {
  std::u16string text(units, length);
  return ZR_String(text.c_str());
}

// A double truncated toward zero into an integer type; values beyond its range stop at its limits and
// NaN gives 0, so that a damaged parameter cannot make the conversion undefined.
template <typename T>
T Truncate(double value) {
  if (std::isnan(value))
    return 0;
  double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  if (t >= static_cast<double>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return static_cast<T>(t);
}

}  // namespace ZR_ParamCells
