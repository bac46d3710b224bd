#pragma once
// The preferences store: name/value pairs captured from the parameters of the preferences part
// "GD3_PREFS", kept in the preferences file and applied back to the part's parameters.
//
// The file ("Glendomar_30.prf" in the settings folder), all integers little-endian, a string a 4-byte
// byte count and that many bytes of 8-bit text:
//   "ZRPF", the number of elements (signed 32-bit), then per element: its kind as one byte, its name,
//   and by kind: 1 a 32-bit integer, 2 a double, 3 a string, 4/5/6 the two dimensions (32-bit each)
//   and then dim1 x dim2 integers, doubles or strings. Any other kind has only the kind and the name.
#include <cstdint>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/GSTypes.h"

// One stored parameter: its kind, name and the value of its kind (cells row by row).
struct ZR_Pref_Elem {
  int32_t kind = 0;
  ZR_String name{""};
  int32_t integerValue = 0;
  double numberValue = 0.0;
  ZR_String textValue{""};
  int32_t dim1 = 0;
  int32_t dim2 = 0;
  ZR_List<int32_t> integerCells;
  ZR_List<double> numberCells;
  ZR_List<ZR_String> textCells;
};

class ZR_Preferences : public ZR_List<ZR_Pref_Elem> {
public:
  using ZR_Pref_Elem = ::ZR_Pref_Elem;
  enum Kind : int32_t { Integer = 1, Number = 2, Text = 3, IntegerArray = 4, NumberArray = 5, TextArray = 6 };

  // Appends one element per parameter of the handle (emptying the list first with clear).
  void Capture(GSConstHandle params, bool clear);
  // Writes the whole list beside the file and puts it in place only when every byte was written.
  bool Write(const char* path) const;
  // Reads a preferences file (false when it cannot be opened, is not tagged "ZRPF" or is cut short;
  // the elements read up to a broken one, that one included, stay in the list). Dimensions and lengths
  // that the rest of the file cannot hold are refused before anything is allocated for them.
  bool Read(const char* path, bool clear);
  // Writes every element's value into the parameter of its name; false at the first element whose
  // parameter is missing or of another kind (the ones before it stay changed).
  bool Apply(GSHandle params) const;
};

// The preferences file's path: the settings folder and "Glendomar_30.prf"; "" when the host cannot give
// the folder.
ZR_String GetPreferencesFilePath();
