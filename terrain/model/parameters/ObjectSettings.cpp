// The settings that travel with the wall, road-section, spot-height and contour-line objects: which
// record item goes to which parameter, and the contour object's colours, box, volumes and the copy of
// the parameters the add-on does not manage.
#include <algorithm>
#include <cstring>

#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/parameters/RecordTransfer.h"

namespace {

using namespace RecordTransfer;

// Direction 0 reads; any other writes, the value passed on.
template <typename Record, typename... Rest>
bool TransferRecord(BaseLP& lp, Record& record, int16_t direction, Rest... rest) {
  // The comparison makes every non-zero direction a write. The rest arguments are optional
  // functions that some records add after their list of bindings.
  return Transfer(lp, record, direction, direction != 0, rest...);
}

constexpr int32_t kColoursParam = 51;
constexpr int32_t kBoxParam = 60;
constexpr int32_t kQuantitiesParam = 64;
constexpr int32_t kIdentifiersParam = 65;

// The parameters the add-on writes itself into a contour-line object.
constexpr int32_t kManagedContourParams[] = {0,  1,  6,  15, 16, 28, 29, 30, 39, 40, 41, 42, 43, 44, 45, 49,
                                             50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 64, 65};

// A list of volumes has two columns, so a single 1 x 1 cell cannot be a real row and can stand for
// an empty list.
bool IsEmptyForm(int32_t rows, int32_t cols, int32_t count) { return rows == 1 && cols == 1 && count == 1; }

void CopyIdentifier(char (&target)[16], const ZR_String& text) {
  // Leaves room for the terminator in the 16 characters: a text of 20 is cut to 15 and the zero
  // goes to index 15. A negative length counts as 0.
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(text.GetLength(), 0)), 15);
  std::memcpy(target, text.GetText(), n);
  target[n] = '\0';
}

}  // namespace

// The list is built by a function that takes the record as c, so the transfer can ask for it on
// whichever record it works with. Bind fields of c here, not of s.
bool WallLP::TransferSettings(WallSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](WallSettings& c) {
    return std::vector<Binding>{S(8, c.pen3D),    S(39, c.material), D(40, c.thickness), T(41, c.side),
                                S(42, c.fillType), S(31, c.fillPen), S(32, c.fillBkgPen), S(33, c.pen2D),
                                D(2, c.height),   S(34, c.resolution)};
  });
}

// The two functions after the bindings are handed on to Transfer: the first does nothing, the
// second passes the font name through FitFontName.
bool RoadLP::TransferSectionSettings(SectionSettings& s, int16_t direction) {
  return TransferRecord(
      *this, s, direction,
      [](SectionSettings& c) {
        return std::vector<Binding>{D(55, c.bottomLevel), S(48, c.straightPen),   S(49, c.curvePen),
                                    S(51, c.terrainPen),  S(56, c.leaderLineType), S(47, c.leaderPen),
                                    S(57, c.gridLineType), S(50, c.gridPen),      T(52, c.fontName),
                                    D(53, c.textSize),    S(54, c.textPen),       S(58, c.showPlan),
                                    S(59, c.showLeft),    S(60, c.showRight),     S(61, c.flipLeft),
                                    S(62, c.flipRight)};
      },
      [](SectionSettings&) {}, [](SectionSettings& c) { FitFontName(c.fontName); });
}

bool MarkerLP::TransferSettings(MarkerSettings& s, int16_t direction) {
  return TransferRecord(
      *this, s, direction,
      [](MarkerSettings& c) {
        return std::vector<Binding>{S(3, c.markerType), D(4, c.markerSize), S(16, c.markerPen), D(18, c.angle),
                                    S(17, c.textPen),   T(5, c.fontName),   D(6, c.textSize),   S(7, c.italic)};
      },
      [](MarkerSettings&) {}, [](MarkerSettings& c) { FitFontName(c.fontName); });
}

// Uses the same record as MarkerLP but other numbers: the marker pen is 11 instead of 16, the
// angle 13 instead of 18, the text pen 12 instead of 17 and italic 14 instead of 7, since 7 holds
// the coordinates here. The two show switches exist only in this list.
bool MarkerPtLP::TransferSettings(MarkerSettings& s, int16_t direction) {
  return TransferRecord(
      *this, s, direction,
      [](MarkerSettings& c) {
        return std::vector<Binding>{S(3, c.markerType), D(4, c.markerSize), S(11, c.markerPen), D(13, c.angle),
                                    S(12, c.textPen),   T(5, c.fontName),   D(6, c.textSize),   S(14, c.italic),
                                    S(9, c.showLevel),  S(10, c.showCode)};
      },
      [](MarkerSettings&) {}, [](MarkerSettings& c) { FitFontName(c.fontName); });
}

// The four depth colours share one array parameter, so they form a single entry that calls
// TransferColours. That is why the function captures this, which the other settings lists do not
// need.
bool ContourLineLP::TransferSettings(ContourLineSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [this](ContourLineSettings& c) {
    return std::vector<Binding>{
        D(28, c.minAltitude),    D(29, c.maxAltitude),    D(39, c.step),        S(44, c.pen),
        S(61, c.show2D),         S(62, c.show3D),         S(59, c.showSections), S(42, c.mainLines),
        S(43, c.mainPen),        L(45, c.mainStep),       S(49, c.useDepthLevel1), S(50, c.useDepthLevel2),
        D(40, c.depthMin),       D(52, c.depthLevel1),    D(53, c.depthLevel2), D(41, c.depthMax),
        F([this, &c](int16_t d) { return TransferColours(c.colours[0], c.colours[1], c.colours[2], c.colours[3], d); }),
        S(54, c.depthPen),       S(55, c.depthColour1),   S(56, c.depthColour2), S(57, c.depthColour3),
        S(58, c.depthColour4)};
  });
}

bool ContourLineLP::TransferColours(API_RGBColor& colour18, API_RGBColor& colour19, API_RGBColor& colour20,
                                    API_RGBColor& colour21, int16_t direction) {
  // Pointers in row order let writing and reading share one layout: row 2 is colour20, in cells 6,
  // 7 and 8.
  API_RGBColor* colours[] = {&colour18, &colour19, &colour20, &colour21};
  ZR_List<double> cells;
  int32_t rows = 4;
  int32_t cols = 3;
  if (direction == 1) {
    for (const API_RGBColor* c : colours)
      for (double v : {c->f_red, c->f_green, c->f_blue})
        cells.Insert(v, -1);
    return TransferDoubleArray(cells, rows, cols, kColoursParam, 1);
  }
  if (direction != 0)
    return true;
  // Fewer than twelve cells are not read past their end.
  if (!TransferDoubleArray(cells, rows, cols, kColoursParam, 0) || cells.GetCount() < 12)
    return false;
  // All four colours are set together after the size check, so a failed read changes none of them.
  for (int32_t r = 0; r < 4; ++r)
    *colours[r] = {cells[r * 3], cells[r * 3 + 1], cells[r * 3 + 2]};
  return true;
}

bool ContourLineLP::WriteBoundingBox(const double box[6]) {
  ZR_List<double> cells;
  // Indices 2 and 5 are the heights and are left out. A box of 0, 0, 5, 10, 20, 8 gives the rows
  // 0, 0 and 10, 20.
  for (double v : {box[0], box[1], box[3], box[4]})
    cells.Insert(v, -1);
  int32_t rows = 2;
  int32_t cols = 2;
  return TransferDoubleArray(cells, rows, cols, kBoxParam, 1);
}

// A volume is split over two arrays that share the row index: numbers in one, identifiers in the
// other. The field further is not stored, so a volume read back has 0.0 there.
bool ContourLineLP::TransferVolumes(ZR_List<CalculationVolume>& volumes, int16_t direction) {
  if (direction == 1) {
    ZR_List<double> numbers;
    ZR_List<ZR_String> texts;
    for (int32_t k = 0; k < volumes.GetCount(); ++k) {
      const CalculationVolume& v = volumes[k];
      numbers.Insert(v.first, -1);
      numbers.Insert(v.second, -1);
      // The length is limited to 15, so the search for the end stays inside the array even when an
      // identifier has no terminator.
      texts.Insert(ZR_String(v.identifier1, static_cast<int32_t>(strnlen(v.identifier1, 15))), -1);
      texts.Insert(ZR_String(v.identifier2, static_cast<int32_t>(strnlen(v.identifier2, 15))), -1);
    }
    int32_t rows = volumes.GetCount();
    int32_t cols = 2;
    if (!TransferDoubleArray(numbers, rows, cols, kQuantitiesParam, 1))
      return false;
    return TransferStringArray(texts, rows, cols, kIdentifiersParam, 1);
  }
  if (direction != 0)
    return true;
  ZR_List<double> numbers;
  ZR_List<ZR_String> texts;
  int32_t numberRows = 0;
  int32_t numberCols = 0;
  int32_t textRows = 0;
  int32_t textCols = 0;
  if (!TransferDoubleArray(numbers, numberRows, numberCols, kQuantitiesParam, 0) ||
      !TransferStringArray(texts, textRows, textCols, kIdentifiersParam, 0))
    return false;
  // The identifiers alone decide whether the list is empty. A 1 x 1 text array means no volumes
  // whatever its text, and the numbers are not looked at.
  if (IsEmptyForm(textRows, textCols, texts.GetCount())) {
    volumes.Clear();
    return true;
  }
  // Every identifier row needs its row of numbers; nothing is read past either array.
  if (textCols != 2 || numberCols != 2 || numberRows < textRows || numbers.GetCount() < textRows * 2 ||
      texts.GetCount() < textRows * 2)
    return false;
  // The old volumes go only after the checks, so a refused read keeps them, and a good one
  // replaces them instead of adding to them.
  volumes.Clear();
  for (int32_t k = 0; k < textRows; ++k) {
    CalculationVolume v{};
    // Row k starts at cell k * 2 in both arrays, so volume 2 uses cells 4 and 5.
    v.first = numbers[k * 2];
    v.second = numbers[k * 2 + 1];
    CopyIdentifier(v.identifier1, texts[k * 2]);
    CopyIdentifier(v.identifier2, texts[k * 2 + 1]);
    volumes.Insert(v, -1);
  }
  return true;
}

// Goes through this object's parameters and writes each free one into the other object under the
// same name. It stops at the first failure, and what was copied before that stays in the other
// object.
bool ContourLineLP::CopyFreeParams(ContourLineLP& other, bool skipVolumes) {
  // The volumes need their own copy because their two parameters, 64 and 65, are in the managed
  // list and the loop below passes over them.
  if (!skipVolumes) {
    ZR_List<CalculationVolume> volumes;
    if (!TransferVolumes(volumes, 0) || !other.TransferVolumes(volumes, 1))
      return false;
  }
  for (int32_t i = 0; i < accessor.count; ++i) {
    const char* name = GetParamName(i);
    if (name == nullptr)
      return false;
    // The loop counter is a position in the attached list while the table holds parameter numbers,
    // so the two are compared by name. Every number in the table must have a name, as strcmp
    // cannot take a null pointer. A parameter missing from the table counts as free, and its value
    // in the other object is overwritten.
    bool managed = std::any_of(std::begin(kManagedContourParams), std::end(kManagedContourParams),
                               [&](int32_t number) { return std::strcmp(ParamName(number), name) == 0; });
    if (managed)
      continue;
    ZR_String parameter(name);
    bool isArray = false;
    bool isString = false;
    accessor.GetKind(i, isArray, isString);
    bool copied = false;
    // The read fills in the dimensions and the write passes them on, so the array keeps its shape.
    if (isArray) {
      int32_t dim1 = 0;
      int32_t dim2 = 0;
      if (isString) {
        ZR_List<ZR_String> cells;
        copied = TransferStringArrayByName(cells, dim1, dim2, parameter, 0) &&
                 other.TransferStringArrayByName(cells, dim1, dim2, parameter, 1);
      } else {
        ZR_List<double> cells;
        copied = TransferDoubleArrayByName(cells, dim1, dim2, parameter, 0) &&
                 other.TransferDoubleArrayByName(cells, dim1, dim2, parameter, 1);
      }
    } else if (isString) {
      ZR_String text("");
      copied = TransferStringByName(text, parameter, 0) && other.TransferStringByName(text, parameter, 1);
    } else {
      // Every single value that is not a text travels as a double, whatever its exact number type.
      double value = 0.0;
      copied = TransferDoubleByName(value, parameter, 0) && other.TransferDoubleByName(value, parameter, 1);
    }
    if (!copied)
      return false;
  }
  return true;
}
