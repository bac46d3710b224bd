#pragma once
// Text point files, as survey instruments export them: one point a line, its coordinates and usually a
// code, in columns cut at a delimiter. The reader guesses the column format, decimal separator and
// delimiter from the file, lets the user confirm them with a preview (dialog 32500), filters points
// that lie too close together, shows what it read (dialog 32501) and places one survey point per
// accepted line.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "terrain/tools/imports/PointFileReader.h"

struct TextFilePoint {
  double x = 0.0, y = 0.0, z = 0.0;
  ZR_String code{""};
};

// One delimiter candidate met by the format guess and how often.
struct TextFileSep {
  char character = 0;
  int32_t count = 0;
};

// Column formats.
namespace TextColumns {
constexpr int32_t XYZCode = 1, CodeXYZ = 2, XYZ = 3;
}

class TextPointFileReader : public PointFileReader {
public:
  TextPointFileReader() = default;
  ~TextPointFileReader() override;

  uint8_t overwriteCode = 0;       // 1: the points take code and running number from the point settings
  uint8_t metricUnits = 1;         // 0: coordinates are feet
  int32_t columnFormat = TextColumns::XYZCode;
  uint8_t xyReversed = 0;          // the first coordinate column is y
  int32_t decimalSeparator = 1;    // 1 dot, 2 comma: shown and kept; a comma always reads as a point
  int32_t delimiterKind = 1;       // 1 tab, 2 semicolon, 3 spaces, 4 other
  char delimiterCharacter = ' ';
  ZR_List<TextFileSep> delimiterCounts;
  uint8_t skipFirstRow = 0;
  ZR_List<TextFilePoint> points;

  // Feet when the host's length unit is not one of its metric ones.
  void SetUnitsFromHost();
  // Opens the file, runs the options dialog and reads every line; true with cancelled set when the user
  // stopped; false when the file cannot be read or some line is not a point.
  bool ReadFile(bool& cancelled);
  // Reads the lines from the start (after the options are set); false as ReadFile.
  bool ReadPoints();
  ZR_String ReadLine();
  // One line as a point; false (nothing counted) when it has too few columns or a coordinate that is
  // not a number.
  bool ParseLine(const ZR_String& line);
  // The line's columns separated by tabs; the line itself when c is 0 or absent from it.
  static ZR_String SplitAtDelimiter(const ZR_String& line, char c);
  // Guesses format, decimal separator and delimiter from the second line at the position.
  void GuessFormat();
  // Runs the guess on the line itself (the state machine of GuessFormat).
  void GuessFromLine(const ZR_String& line);
  // The first five lines (after the skipped first one), empty where the file ends.
  void ReadPreview(bool skipFirst, ZR_List<ZR_String>& lines);
  // One survey point per accepted point inside one undoable step; false when the host fails.
  bool CreateElements();
  // The delimiter the kind stands for (tab, ";", " " or the stored character).
  char KindDelimiter() const;
};

// The character classes of the format guess: 0 blank, 1 digit or sign, 2 "," or ".", 3 letter, 4
// delimiter, -1 anything else.
int ClassifyTextChar(char c);
