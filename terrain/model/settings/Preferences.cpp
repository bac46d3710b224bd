/*
 * Moves tool preferences between a part's parameters and a tagged binary file, with the list of
 * elements as the middle stage. Saving runs Capture and then Write; loading runs Read and then
 * Apply. The element writer and the value reader must agree byte for byte on the order of kind,
 * name, dimensions and cells, so a change to one needs the same change in the other. File errors
 * travel as non-zero codes inside and leave the public methods as false.
 */
#include "terrain/model/settings/Preferences.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/files/ZR_File.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"

namespace {

constexpr char kTag[4] = {'Z', 'R', 'P', 'F'};
constexpr const char* kPreferencesFile = "Glendomar_30.prf";

int32_t WriteElement(ZR_File& file, const ZR_Pref_Elem& e) {
  int32_t err = file.WriteByte(static_cast<char>(e.kind));
  if (err == 0)
    err = file.WriteString(e.name.GetText());
  if (err != 0)
    return err;
  switch (e.kind) {
    case ZR_Preferences::Integer: return file.WriteLong(e.integerValue);
    case ZR_Preferences::Number: return file.WriteDouble(e.numberValue);
    case ZR_Preferences::Text: return file.WriteString(e.textValue.GetText());
    case ZR_Preferences::IntegerArray:
    case ZR_Preferences::NumberArray:
    case ZR_Preferences::TextArray: break;
    default: return 0;
  }
  if ((err = file.WriteLong(e.dim1)) != 0 || (err = file.WriteLong(e.dim2)) != 0)
    return err;
  // The number of cells is not stored: these loops write what the lists hold, while ReadValue
  // expects dim1 x dim2 cells. A 2 x 3 element must therefore hold 6 cells, or the next element is
  // read from the wrong place.
  if (e.kind == ZR_Preferences::IntegerArray) {
    for (int32_t i = 0; i < e.integerCells.GetCount() && err == 0; ++i)
      err = file.WriteLong(e.integerCells[i]);
  } else if (e.kind == ZR_Preferences::NumberArray) {
    for (int32_t i = 0; i < e.numberCells.GetCount() && err == 0; ++i)
      err = file.WriteDouble(e.numberCells[i]);
  } else {
    for (int32_t i = 0; i < e.textCells.GetCount() && err == 0; ++i)
      err = file.WriteString(e.textCells[i].GetText());
  }
  return err;
}

// The number of cells of an array element, refused (false) when the dimensions are negative, their
// product does not fit, or the file cannot hold that many cells of at least cellBytes each.
bool CellCount(ZR_File& file, int32_t dim1, int32_t dim2, int32_t cellBytes, int32_t& cells) {
  if (dim1 < 0 || dim2 < 0)
    return false;
  // Multiplied in 64 bits: 65536 x 65536 gives 4294967296, which is then refused as larger than
  // INT32_MAX.
  int64_t product = static_cast<int64_t>(dim1) * static_cast<int64_t>(dim2);
  int32_t available = 0;
  if (product > INT32_MAX || file.GetAvailable(available) != 0 || available < 0 ||
      product * cellBytes > static_cast<int64_t>(available))
    return false;
  cells = static_cast<int32_t>(product);
  return true;
}

// Reads the value of the element's kind; 0 or a file error code.
int32_t ReadValue(ZR_File& file, ZR_Pref_Elem& e) {
  switch (e.kind) {
    case ZR_Preferences::Integer: return file.ReadLong(e.integerValue);
    case ZR_Preferences::Number: return file.ReadDouble(e.numberValue);
    case ZR_Preferences::Text: return file.ReadString(e.textValue);
    case ZR_Preferences::IntegerArray:
    case ZR_Preferences::NumberArray:
    case ZR_Preferences::TextArray: break;
    default: return 0;
  }
  int32_t err = 0;
  if ((err = file.ReadLong(e.dim1)) != 0 || (err = file.ReadLong(e.dim2)) != 0)
    return err;
  // The least a cell takes in the file: 8 bytes for a double, 4 for an integer, and 4 for a
  // string, whose length count is there even when the text is empty. A 3 x 4 number array thus
  // needs 96 bytes left.
  int32_t cellBytes = e.kind == ZR_Preferences::NumberArray ? 8 : 4;
  int32_t cells = 0;
  if (!CellCount(file, e.dim1, e.dim2, cellBytes, cells))
    return 6;
  for (int32_t i = 0; i < cells && err == 0; ++i) {
    if (e.kind == ZR_Preferences::IntegerArray) {
      int32_t value = 0;
      if ((err = file.ReadLong(value)) == 0)
        e.integerCells.Insert(value, -1);
    } else if (e.kind == ZR_Preferences::NumberArray) {
      double value = 0.0;
      if ((err = file.ReadDouble(value)) == 0)
        e.numberCells.Insert(value, -1);
    } else {
      ZR_String value("");
      if ((err = file.ReadString(value)) == 0)
        e.textCells.Insert(value, -1);
    }
  }
  return err;
}

// Integer and Number fit the same parameters, since Apply writes both as doubles. A kind outside
// the six fits anything, and Apply then leaves that parameter as it is.
bool KindFits(int32_t kind, const API_AddParType& par) {
  bool isText = par.typeID == API_ParT_CString;
  bool isArray = API_AddParIsArray(par);
  switch (kind) {
    case ZR_Preferences::Integer:
    case ZR_Preferences::Number: return !isText && !isArray;
    case ZR_Preferences::Text: return isText && !isArray;
    case ZR_Preferences::IntegerArray:
    case ZR_Preferences::NumberArray: return !isText && isArray;
    case ZR_Preferences::TextArray: return isText && isArray;
    default: return true;
  }
}

}  // namespace

// Parameters that are not text become Number or NumberArray; the two integer kinds are not made
// here but can come from a file.
void ZR_Preferences::Capture(GSConstHandle params, bool clear) {
  if (clear)
    Clear();
  GSHandle handle = const_cast<GSHandle>(params);
  ZR_ParamAccessor accessor(handle, true, true);
  for (int32_t i = 0; i < API_AddParCount(params); ++i) {
    const API_AddParType& par = API_AddParRecords(params)[i];
    ZR_Pref_Elem e;
    e.name = par.name;
    // An array needs both dimensions non-zero; otherwise the parameter is taken as a single value
    // and the element's dimensions stay 0. With 2 x 3, cells 0 to 5 are appended in order, which
    // keeps the list as long as the dimensions say.
    if (par.dim1 != 0 && par.dim2 != 0) {
      e.dim1 = par.dim1;
      e.dim2 = par.dim2;
      int32_t cells = par.dim1 * par.dim2;
      accessor.current = i;
      if (par.typeID == API_ParT_CString) {
        e.kind = TextArray;
        for (int32_t c = 0; c < cells; ++c) {
          ZR_String text("");
          accessor.GetArrayStringCell(text, par.name, c);
          e.textCells.Insert(text, -1);
        }
      } else {
        e.kind = NumberArray;
        for (int32_t c = 0; c < cells; ++c)
          e.numberCells.Insert(accessor.GetArrayDouble(par.name, c, -1), -1);
      }
    } else if (par.typeID == API_ParT_CString) {
      e.kind = Text;
      e.textValue = accessor.GetString(par.name);
    } else {
      e.kind = Number;
      e.numberValue = par.value.real;
    }
    Insert(e, -1);
  }
}

bool ZR_Preferences::Write(const char* path) const {
  if (path == nullptr || *path == '\0')
    return false;
  ZR_String temporary = ZR_String(path) + ".tmp";
  {
    // The block ends the life of the file object before the replacement below.
    ZR_File file(temporary);
    int32_t err = file.Open(2);
    if (err == 0)
      err = file.Write(kTag, 4, nullptr);
    if (err == 0)
      err = file.WriteLong(GetCount());
    for (int32_t i = 0; i < GetCount() && err == 0; ++i)
      err = WriteElement(file, (*this)[i]);
    // Close is tested first so that it runs after a failed write too, and a failing Close counts
    // as a failed write.
    if (file.Close() != 0 || err != 0)
      err = 6;
    if (err != 0) {
      IO::FileSystem::Delete(IO::Location(temporary.GetText()));
      return false;
    }
  }
  // The file at path is first touched here, so a failure above leaves the earlier preferences as
  // they were.
  if (ZR_ReplaceFile(temporary.GetText(), path) != 0) {
    IO::FileSystem::Delete(IO::Location(temporary.GetText()));
    return false;
  }
  return true;
}

bool ZR_Preferences::Read(const char* path, bool clear) {
  if (path == nullptr || *path == '\0' || !ZR_FileExistsAt(path))
    return false;
  ZR_File file(path);
  if (file.Open(0) != 0)
    return false;
  if (clear)
    Clear();
  for (char expected : kTag) {
    char c = 0;
    int32_t read = 0;
    if (file.Read(&c, 1, &read) != 0 || read != 1 || c != expected)
      return false;
  }
  int32_t count = 0;
  if (file.ReadLong(count) != 0)
    return false;
  // Elements are added one by one, with nothing reserved from count, so a count larger than the
  // file's content ends at the first read that fails.
  for (int32_t i = 0; i < count; ++i) {
    // Inserted empty and filled in place. The reference is taken after the insertion, and nothing
    // more is inserted into this list while it is in use.
    Insert(ZR_Pref_Elem{}, -1);
    ZR_Pref_Elem& e = (*this)[GetCount() - 1];
    signed char kind = 0;
    int32_t read = 0;
    int32_t err = file.Read(&kind, 1, &read);
    if (err == 0 && read != 1)
      err = 6;
    e.kind = kind;
    if (err == 0)
      err = file.ReadString(e.name);
    if (err == 0)
      err = ReadValue(file, e);
    if (err != 0)
      return false;
  }
  return true;
}

bool ZR_Preferences::Apply(GSHandle params) const {
  ZR_ParamAccessor accessor(params, true, true);
  for (int32_t i = 0; i < GetCount(); ++i) {
    const ZR_Pref_Elem& e = (*this)[i];
    int32_t index = accessor.Find(e.name.GetText());
    if (index < 0)
      return false;
    // Checked before the first setter, so an element that does not fit leaves its own parameter
    // untouched.
    if (!KindFits(e.kind, *accessor.RecordAt(index)))
      return false;
    const char* name = e.name.GetText();
    switch (e.kind) {
      case Integer: accessor.SetDouble(name, e.integerValue); break;
      case Number: accessor.SetDouble(name, e.numberValue); break;
      case Text: accessor.SetString(name, e.textValue.GetText()); break;
      case IntegerArray:
      case NumberArray:
      case TextArray: {
        if (accessor.ResizeArray(name, e.dim1, e.dim2, true) < 0)
          return false;
        int32_t cells = e.dim1 * e.dim2;
        for (int32_t c = 0; c < cells; ++c) {
          // The count test matters for an element that was cut short while reading: with
          // dimensions 2 x 3 and 4 stored cells, cells 4 and 5 get no value from here.
          if (e.kind == IntegerArray && c < e.integerCells.GetCount())
            accessor.SetArrayDouble(name, c, -1, e.integerCells[c]);
          else if (e.kind == NumberArray && c < e.numberCells.GetCount())
            accessor.SetArrayDouble(name, c, -1, e.numberCells[c]);
          else if (e.kind == TextArray && c < e.textCells.GetCount())
            accessor.SetArrayString(name, c, -1, e.textCells[c].GetText());
        }
        break;
      }
      default: break;
    }
  }
  return true;
}

ZR_String GetPreferencesFilePath() {
  IO::Location folder;
  if (IO::FileSystem::GetSpecialLocation(IO::FileSystem::SettingsFolder, folder) != NoError ||
      folder.AppendName(kPreferencesFile) != NoError)
    return ZR_String("");
  // An empty result can be handed on as it is, since Read and Write both answer an empty path with
  // false.
  ZR_Location path;
  path.SetFromIOLocation(folder);
  return path.GetPath().GetLength() > 0 ? path.GetPath() : ZR_String("");
}
