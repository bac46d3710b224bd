#pragma once
// Typed access to the additional parameters of a library part or a placed object: a view over a host
// handle of API_AddParType records that finds parameters by name, reads and writes numbers, texts and
// arrays, remembers the last parameter a transfer found and keeps an error code instead of raising.
// It never allocates, frees or owns the parameter handle itself (only the cell handles of the arrays it
// resizes); whoever obtained the handle frees it. Copying an accessor shares the handle.
//
// A name may be null wherever an operation takes one: it then means the parameter at `current`.
// A direction of 1 writes the caller's value into the parameter; any other value reads it.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APICoord.h"
#include "host/api/APIParameters.h"

class ZR_ParamAccessor {
public:
  // The error codes of `error`.
  enum : int32_t {
    NoError = 0,
    NotFound = 1,      // no parameter has the name
    BadCell = 3,       // an array cell lies outside the array
    BadKind = 4,       // text or number, scalar or array: not what the operation needs
    NullText = 5,      // a null text given to a text setter
    NoMemory = 6,      // the host could not allocate, resize or duplicate a handle
    BadIndex = 7,      // an index (or the current one) outside [0, count)
    BadDimension = 8,  // an array resized to a dimension that is not positive
    NoParams = 9       // the accessor holds no parameters
  };

  // Without parameters: names ignoring case, the error cleared by every successful access.
  ZR_ParamAccessor() = default;
  ZR_ParamAccessor(GSHandle handle, bool caseSensitiveNames, bool resetErrorEachCall);

  // Points the accessor at a handle (which may be null): count from its size, current -1, error 0.
  void Attach(GSHandle handle, bool caseSensitiveNames, bool resetErrorEachCall);

  // The index of the named parameter (the first one of that name), or -1 with the error set.
  int32_t Find(const char* name);
  // True when the record is a text exactly when isString and an array exactly when isArray; otherwise
  // error 4 and false.
  bool CheckKind(const API_AddParType& record, bool isArray, bool isString);
  // The record at an index, or null outside [0, count); the error is not touched.
  API_AddParType* RecordAt(int32_t index) const;

  double GetDouble(const char* name);
  int32_t SetDouble(const char* name, double value);
  // The text converted to the 8-bit code page; "" on failure.
  ZR_String GetString(const char* name);
  // Texts longer than 255 characters are cut to their first 255.
  int32_t SetString(const char* name, const char* text);
  bool IsString(const char* name);
  bool IsArray(const char* name);
  int32_t GetKind(int32_t index, bool& isArray, bool& isString);

  // Scalar transfers: current = the parameter found. Reading truncates toward zero into integers and
  // answers whether `error` is 0 afterwards (so, without resetErrorEachCall, false after any earlier
  // failure since attaching, though the value is stored).
  bool TransferShort(int16_t& value, const char* name, int16_t direction);
  bool TransferLong(int32_t& value, const char* name, int16_t direction);
  bool TransferDouble(double& value, const char* name, int16_t direction);
  bool TransferString(ZR_String& value, const char* name, int16_t direction);

  // Arrays. A negative column takes the row as a linear cell index.
  bool CellIndex(int32_t row, int32_t column, const API_AddParType& record, int32_t& index);
  // dim1 x dim2 of an array parameter; -1 otherwise. Either output may be null.
  int32_t GetDimensions(const char* name, int32_t* dim1, int32_t* dim2);
  double GetArrayDouble(const char* name, int32_t row, int32_t column);
  int32_t SetArrayDouble(const char* name, int32_t row, int32_t column, double value);
  void GetArrayString(ZR_String& out, const char* name, int32_t row, int32_t column);
  void GetArrayStringCell(ZR_String& out, const char* name, int32_t index);
  // At most 255 characters and the NUL into the caller's buffer of 256; the buffer is left as it was on
  // failure.
  char* CopyArrayStringCell(const char* name, int32_t row, int32_t column, char* buffer);
  int32_t SetArrayString(const char* name, int32_t row, int32_t column, const char* text);
  int32_t ResizeArray(const char* name, int32_t dim1, int32_t dim2, bool clear);

  // Whole arrays, row by row. Reading appends to the list and gives the dimensions; writing resizes to
  // dim1 x dim2 (an empty list: 1 x 1 holding 0 or "") and fills the cells from the list.
  bool TransferShortArray(ZR_List<int16_t>& list, int32_t& dim1, int32_t& dim2, const char* name, int16_t direction);
  bool TransferLongArray(ZR_List<int32_t>& list, int32_t& dim1, int32_t& dim2, const char* name, int16_t direction);
  bool TransferDoubleArray(ZR_List<double>& list, int32_t& dim1, int32_t& dim2, const char* name, int16_t direction);
  bool TransferStringArray(ZR_List<ZR_String>& list, int32_t& dim1, int32_t& dim2, const char* name, int16_t direction);

  GSHandle params = nullptr;  // not owned
  int32_t count = 0;
  int32_t current = -1;
  bool caseSensitiveNames = false;
  int32_t error = NoError;
  bool resetErrorEachCall = true;

private:
  // Looks the name up and checks its kind; the record or null (error set).
  API_AddParType* Lookup(const char* name, bool isArray, bool isString, int32_t* index = nullptr);
  // Looks up a cell of an array of the kind: the record and the cell's linear index, or null.
  API_AddParType* LookupCell(const char* name, int32_t row, int32_t column, bool isString, int32_t& cell,
                             int32_t* index = nullptr);
  void Succeeded() {
    if (resetErrorEachCall)
      error = NoError;
  }
  template <typename T>
  bool TransferInteger(T& value, const char* name, int16_t direction);
  template <typename T>
  bool TransferNumberArray(ZR_List<T>& list, int32_t& dim1, int32_t& dim2, const char* name, int16_t direction);
};

// Copies the source parameter's value into the target parameter: both arrays or both scalars of one
// type code (with sameDimensions, of equal dimensions too). partial copies as many cells as both hold
// and keeps the target's dimensions; otherwise the target takes the source's cells and dimensions.
bool ZR_CopyParamValue(ZR_ParamAccessor& source, ZR_ParamAccessor& target, const char* sourceName,
                       const char* targetName, bool sameDimensions, bool partial);

// Flat number lists of array rows, interleaved (x, y, code, x, y, code ...) or by column (all x, then
// all y ...). The list appended to is never cleared first; values beyond the last whole row are ignored.
void ZR_ArrayToCoordLongs(const ZR_List<double>& values, ZR_List<ZR_CoordLong>& points, bool interleaved);
void ZR_CoordLongsToArray(const ZR_List<ZR_CoordLong>& points, ZR_List<double>& values, bool interleaved);
// Columns x, y.
void ZR_ArrayToCoords(const ZR_List<double>& values, ZR_List<API_Coord>& points, bool interleaved);
void ZR_CoordsToArray(const ZR_List<API_Coord>& points, ZR_List<double>& values, bool interleaved);
// Columns x, y, code, z.
void ZR_ArrayToCoord3DLongs(const ZR_List<double>& values, ZR_List<ZR_Coord3DLong>& points, bool interleaved);
void ZR_Coord3DLongsToArray(const ZR_List<ZR_Coord3DLong>& points, ZR_List<double>& values, bool interleaved);
// Columns x, y, z.
void ZR_ArrayToCoords3D(const ZR_List<double>& values, ZR_List<API_Coord3D>& points, bool interleaved);
void ZR_Coords3DToArray(const ZR_List<API_Coord3D>& points, ZR_List<double>& values, bool interleaved);
