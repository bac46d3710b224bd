// Whole-array transfers, the copy of one parameter between two parameter lists, and the conversions
// between flat number lists and the coordinate records.
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/libparts/ZR_ParamAccessor.h"
#include "common/libparts/ZR_ParamCells.h"

template <typename T>
bool ZR_ParamAccessor::TransferNumberArray(ZR_List<T>& list, int32_t& dim1, int32_t& dim2, const char* name,
                                           int16_t direction) {
  // The parameter found becomes current, so the calls below pass a null name and work on it
  // without a second search. A failed search leaves current at -1.
  current = Find(name);
  if (current < 0)
    return false;
  Succeeded();
  if (direction == 0) {
    // GetDimensions turns away scalars and CheckKind turns away text arrays, so the handle read
    // below is known to hold doubles.
    if (GetDimensions(nullptr, &dim1, &dim2) < 0 || !CheckKind(*RecordAt(current), true, false))
      return false;
    GSHandle cells = RecordAt(current)->value.array;
    // The dimensions and the handle's size are separate facts, so every cell is checked against
    // the handle. For a 2 x 2 array whose handle has 24 bytes, cells 0 to 2 are appended, then
    // cell 3 gives BadCell; the three values stay in the list.
    for (int32_t cell = 0; cell < dim1 * dim2; ++cell) {
      if (cell >= ZR_ParamCells::NumberCount(cells)) {
        error = BadCell;
        return false;
      }
      double value = ZR_ParamCells::Numbers(cells)[cell];
      if constexpr (std::is_same_v<T, double>)
        list.Insert(value, -1);
      else
        list.Insert(ZR_ParamCells::Truncate<T>(value), -1);
    }
    return true;
  }
  if (direction != 1)
    return false;
  // The caller's dim1 and dim2 are neither used nor changed for an empty list.
  if (list.GetCount() == 0)
    return ResizeArray(nullptr, 1, 1, true) >= 0 && SetArrayDouble(nullptr, 0, 0, 0.0) >= 0;
  if (ResizeArray(nullptr, dim1, dim2, true) < 0)
    return false;
  // Column -1 makes SetArrayDouble take cell as a linear index. In a 2 x 3 array, cell 4 is row 1,
  // column 1, because 1 * 3 + 1 = 4.
  for (int32_t cell = 0; cell < dim1 * dim2; ++cell) {
    // A list shorter than the array leaves the remaining cells 0 and fails like a missing cell.
    if (cell >= list.GetCount()) {
      error = BadCell;
      return false;
    }
    if (SetArrayDouble(nullptr, cell, -1, static_cast<double>(list[cell])) < 0)
      return false;
  }
  return true;
}

bool ZR_ParamAccessor::TransferShortArray(ZR_List<int16_t>& list, int32_t& dim1, int32_t& dim2, const char* name,
                                          int16_t direction) {
  return TransferNumberArray(list, dim1, dim2, name, direction);
}

bool ZR_ParamAccessor::TransferLongArray(ZR_List<int32_t>& list, int32_t& dim1, int32_t& dim2, const char* name,
                                         int16_t direction) {
  return TransferNumberArray(list, dim1, dim2, name, direction);
}

bool ZR_ParamAccessor::TransferDoubleArray(ZR_List<double>& list, int32_t& dim1, int32_t& dim2, const char* name,
                                           int16_t direction) {
  return TransferNumberArray(list, dim1, dim2, name, direction);
}

bool ZR_ParamAccessor::TransferStringArray(ZR_List<ZR_String>& list, int32_t& dim1, int32_t& dim2, const char* name,
                                           int16_t direction) {
  current = Find(name);
  if (current < 0)
    return false;
  Succeeded();
  if (direction == 0) {
    if (GetDimensions(nullptr, &dim1, &dim2) < 0 || !CheckKind(*RecordAt(current), true, true))
      return false;
    // The walk keeps a raw pointer into the cell handle. The loop only adds to the list, so the
    // handle stays unchanged as the walk requires.
    ZR_ParamCells::TextCellWalk walk(RecordAt(current)->value.array);
    for (int32_t cell = 0; cell < dim1 * dim2; ++cell) {
      char buffer[256];  // a cell reaches the list with at most its first 255 characters
      std::size_t start = 0;
      std::size_t length = 0;
      // For a 1 x 3 array holding a, b, NUL, NUL, c, NUL the walk gives starts 0, 3, 4 and lengths
      // 2, 0, 1. Two NULs in a row are thus an empty cell, not the end of the array.
      if (!walk.Next(start, length)) {
        error = BadCell;
        return false;
      }
      ZR_ParamCells::CopyTextUnits(walk.Units() + start, length, buffer);
      list.Insert(ZR_String(buffer), -1);
    }
    return true;
  }
  if (direction != 1)
    return false;
  if (list.GetCount() == 0)  // one empty cell
    return ResizeArray(nullptr, 1, 1, true) >= 0 && CheckKind(*RecordAt(current), true, true);
  if (ResizeArray(nullptr, dim1, dim2, true) < 0 || !CheckKind(*RecordAt(current), true, true))
    return false;
  // Every cell at once: the texts one after another, each with its NUL.
  int32_t cells = dim1 * dim2;
  std::u16string units;
  // Texts are stored at full length here, although reading them back cuts them. List entries
  // beyond the last cell are ignored.
  for (int32_t cell = 0; cell < cells && cell < list.GetCount(); ++cell) {
    for (const char* c = list[cell].GetText(); *c != '\0'; ++c)  // a string without text counts as ""
      units.push_back(API_CharToUniChar(*c));
    units.push_back(u'\0');
  }
  // Each missing text becomes a lone NUL, which is an empty cell, so the handle always holds as
  // many texts as the dimensions promise. Two texts "a" and "b" for a 2 x 2 array give 4 units,
  // padded to 6.
  units.resize(units.size() + static_cast<std::size_t>(cells - std::min(cells, list.GetCount())), u'\0');
  GSHandle filled = BMAllocateHandle(static_cast<GSSize>(units.size() * sizeof(char16_t)), 0, 0);
  // The old cells are still in place here, so a failed allocation leaves the resized array with
  // its cleared cells.
  if (filled == nullptr) {
    error = NoMemory;
    return false;
  }
  std::memcpy(*filled, units.data(), units.size() * sizeof(char16_t));
  API_AddParType* record = RecordAt(current);
  BMKillHandle(&record->value.array);
  record->value.array = filled;
  // A short list is reported only after the handle is in place: the texts given are stored, the
  // others are empty, and the caller still gets false.
  if (list.GetCount() < cells) {
    error = BadCell;
    return false;
  }
  return true;
}

// A failed name search is recorded in the accessor that searched, a failed allocation in the
// source. A mismatch of kind, type or dimensions returns false without setting either error.
bool ZR_CopyParamValue(ZR_ParamAccessor& source, ZR_ParamAccessor& target, const char* sourceName,
                       const char* targetName, bool sameDimensions, bool partial) {
  int32_t from = source.Find(sourceName);
  if (from < 0)
    return false;
  int32_t to = target.Find(targetName);
  if (to < 0)
    return false;
  const API_AddParType& s = *source.RecordAt(from);
  API_AddParType& t = *target.RecordAt(to);
  bool isArray = API_AddParIsArray(s);
  // The type codes must be equal; two different numeric types are refused, not converted.
  if (isArray != API_AddParIsArray(t) || s.typeID != t.typeID)
    return false;
  if (sameDimensions && (s.dim1 != t.dim1 || s.dim2 != t.dim2))
    return false;
  bool isText = s.typeID == API_ParT_CString;

  if (!isArray) {
    if (isText) {
      // The scan stops one unit before the field's end, which leaves room for the NUL even if the
      // source has none. memmove allows source and target to be the same record.
      std::size_t length = 0;
      while (length + 1 < static_cast<std::size_t>(API_AddParStrLen) && s.value.uStr[length] != u'\0')
        ++length;
      std::memmove(t.value.uStr, s.value.uStr, length * sizeof(char16_t));
      t.value.uStr[length] = u'\0';
    } else {
      t.value.real = s.value.real;
    }
  } else if (partial) {
    // Cells are matched by linear index, not by row and column. From 2 x 3 into 2 x 2, n is 4, and
    // the target's cell (1, 0), index 2, receives the source's cell (0, 2).
    int32_t n = std::min(s.dim1 * s.dim2, t.dim1 * t.dim2);
    if (!isText) {
      // The handle sizes also limit n, so a handle smaller than its dimensions is not read or
      // written past its end.
      n = std::min({n, ZR_ParamCells::NumberCount(s.value.array), ZR_ParamCells::NumberCount(t.value.array)});
      if (n > 0)
        std::memmove(*t.value.array, *s.value.array, static_cast<std::size_t>(n) * sizeof(double));
    } else {
      // The source's first n texts, then the target's texts after its own first n.
      std::size_t sourceEnd = 0;
      std::size_t targetStart = 0;
      std::size_t start = 0;
      std::size_t length = 0;
      // With source texts "x", "yy" and target texts "a", "b", "c", n is 2. sourceEnd is 2 + 2 + 1
      // = 5 and targetStart is 2 + 1 + 1 = 4, so 2 of the target's 6 units remain and the joined
      // handle holds "x", "yy", "c" in 7 units.
      if (n > 0 && ZR_ParamCells::FindTextCell(s.value.array, n - 1, &start, &length))
        sourceEnd = start + length + 1;
      if (n > 0 && ZR_ParamCells::FindTextCell(t.value.array, n - 1, &start, &length))
        targetStart = start + length + 1;
      std::size_t targetUnits = ZR_ParamCells::UnitCount(t.value.array);
      // When n covers the whole target, nothing of its old text is kept, not even units after its
      // last cell.
      std::size_t rest = t.dim1 * t.dim2 > n ? targetUnits - targetStart : 0;
      GSHandle joined = BMAllocateHandle(static_cast<GSSize>((sourceEnd + rest) * sizeof(char16_t)), 0, 0);
      if (joined == nullptr) {
        source.error = ZR_ParamAccessor::NoMemory;
        return false;
      }
      char16_t* units = reinterpret_cast<char16_t*>(*joined);
      if (sourceEnd > 0)
        std::memcpy(units, *s.value.array, sourceEnd * sizeof(char16_t));
      if (rest > 0)
        std::memcpy(units + sourceEnd, ZR_ParamCells::Units(t.value.array) + targetStart, rest * sizeof(char16_t));
      // Both old handles have been read by now. Killing the target's earlier would lose the texts
      // still to be copied.
      BMKillHandle(&t.value.array);
      t.value.array = joined;
    }
  } else {
    // Copying the bytes serves numbers and texts alike. The target's handle and dimensions change
    // together, and only once the allocation has succeeded.
    GSSize bytes = BMGetHandleSize(s.value.array);
    GSHandle copy = BMAllocateHandle(bytes, 0, 0);
    if (copy == nullptr) {
      source.error = ZR_ParamAccessor::NoMemory;
      return false;
    }
    if (bytes > 0)
      std::memcpy(*copy, *s.value.array, static_cast<std::size_t>(bytes));
    BMKillHandle(&t.value.array);
    t.value.array = copy;
    t.dim1 = s.dim1;
    t.dim2 = s.dim2;
  }
  // Only the source's error is cleared here.
  if (source.resetErrorEachCall)
    source.error = ZR_ParamAccessor::NoError;
  return true;
}

// --- Conversions -------------------------------------------------------------------------------------

namespace {

// Cell (row, column) of a flat list of rows of `columns` values.
double Cell(const ZR_List<double>& values, int32_t rows, int32_t columns, int32_t row, int32_t column,
            bool interleaved) {
  // With 2 rows of 3 columns, row 1, column 0 is index 3 when interleaved and index 1 by column.
  // The column layout steps by rows, so that count must be the number of whole rows.
  return values[interleaved ? row * columns + column : column * rows + row];
}

// Appends rows of `columns` values, each given by column(record, c), in the chosen layout.
template <typename T, typename Column>
void AppendRows(const ZR_List<T>& points, ZR_List<double>& values, int32_t columns, bool interleaved, Column column) {
  // The order of the loops is the layout: two points with x and y give x0, y0, x1, y1 when
  // interleaved, otherwise x0, x1, y0, y1. Cell reads the same orders back.
  int32_t rows = points.GetCount();
  if (interleaved) {
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < columns; ++c)
        values.Insert(column(points[r], c), -1);
  } else {
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t r = 0; r < rows; ++r)
        values.Insert(column(points[r], c), -1);
  }
}

}  // namespace

void ZR_ArrayToCoordLongs(const ZR_List<double>& values, ZR_List<ZR_CoordLong>& points, bool interleaved) {
  int32_t rows = values.GetCount() / 3;
  for (int32_t r = 0; r < rows; ++r) {
    // The code is truncated toward zero, so 2.9 gives 2 and NaN gives 0.
    ZR_CoordLong point{Cell(values, rows, 3, r, 0, interleaved), Cell(values, rows, 3, r, 1, interleaved),
                       ZR_ParamCells::Truncate<int32_t>(Cell(values, rows, 3, r, 2, interleaved))};
    points.Insert(point, -1);
  }
}

void ZR_CoordLongsToArray(const ZR_List<ZR_CoordLong>& points, ZR_List<double>& values, bool interleaved) {
  AppendRows(points, values, 3, interleaved, [](const ZR_CoordLong& p, int32_t c) {
    return c == 0 ? p.x : c == 1 ? p.y : static_cast<double>(p.code);
  });
}

void ZR_ArrayToCoords(const ZR_List<double>& values, ZR_List<API_Coord>& points, bool interleaved) {
  // Five values make two rows; the fifth is ignored in both layouts.
  const int32_t rows = values.GetCount() / 2;
  for (int32_t r = 0; r < rows; ++r)
    points.Insert({Cell(values, rows, 2, r, 0, interleaved), Cell(values, rows, 2, r, 1, interleaved)}, -1);
}

void ZR_CoordsToArray(const ZR_List<API_Coord>& points, ZR_List<double>& values, bool interleaved) {
  AppendRows(points, values, 2, interleaved, [](const API_Coord& p, int32_t c) { return c == 0 ? p.x : p.y; });
}

void ZR_ArrayToCoord3DLongs(const ZR_List<double>& values, ZR_List<ZR_Coord3DLong>& points, bool interleaved) {
  int32_t rows = values.GetCount() / 4;
  for (int32_t r = 0; r < rows; ++r) {
    // The record takes z before the code, while the list has the code in column 2 and z in column
    // 3, hence the crossed column numbers.
    ZR_Coord3DLong point{Cell(values, rows, 4, r, 0, interleaved), Cell(values, rows, 4, r, 1, interleaved),
                         Cell(values, rows, 4, r, 3, interleaved),
                         ZR_ParamCells::Truncate<int32_t>(Cell(values, rows, 4, r, 2, interleaved))};
    points.Insert(point, -1);
  }
}

void ZR_Coord3DLongsToArray(const ZR_List<ZR_Coord3DLong>& points, ZR_List<double>& values, bool interleaved) {
  AppendRows(points, values, 4, interleaved, [](const ZR_Coord3DLong& p, int32_t c) {
    // The code goes out before z, matching the columns ZR_ArrayToCoord3DLongs reads.
    return c == 0 ? p.x : c == 1 ? p.y : c == 2 ? static_cast<double>(p.code) : p.z;
  });
}

void ZR_ArrayToCoords3D(const ZR_List<double>& values, ZR_List<API_Coord3D>& points, bool interleaved) {
  int32_t rows = values.GetCount() / 3;
  for (int32_t r = 0; r < rows; ++r) {
    // The third column is a real z here and keeps its fraction, unlike a code.
    API_Coord3D point{Cell(values, rows, 3, r, 0, interleaved), Cell(values, rows, 3, r, 1, interleaved),
                      Cell(values, rows, 3, r, 2, interleaved)};
    points.Insert(point, -1);
  }
}

void ZR_Coords3DToArray(const ZR_List<API_Coord3D>& points, ZR_List<double>& values, bool interleaved) {
  AppendRows(points, values, 3, interleaved, [](const API_Coord3D& p, int32_t c) {
    return c == 0 ? p.x : c == 1 ? p.y : p.z;
  });
}
