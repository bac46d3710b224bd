/*
 * Reads survey points from a delimited text file and places the accepted ones as hotspots, each
 * tagged with a code and its level. ReadFile opens the file, hands this reader to the options
 * dialog, then parses line by line: the delimiter is turned into tabs, the fields are cut out and
 * converted to metres, and the point is checked against those already accepted. The guessing
 * functions derive column format and delimiter from a sample line and store them in the fields
 * that parsing relies on. CreateElements works from the list the last reading left behind, so a
 * reading must come first.
 */
#include "terrain/tools/imports/TextPointFile.h"

#include <cmath>
#include <string>

#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_NumberText.h"
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Progress.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/TerrainOutline.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

constexpr int32_t kSurveyPointKind = 1;
constexpr double kFootInMetres = 0.3048;
// The progress bar follows the reading in steps of this many bytes.
constexpr uint32_t kProgressBytes = 1 << 16;

// A coordinate field as the reader takes it: one whole number (a comma reads as a decimal point
// whatever separator the user chose, an exponent as written), an empty field as 0. False for a field
// that holds anything else ("12.5m", "1.234,56", "1e"), which must not be read as the number in front,
// and for values far outside any site.
bool FieldValue(const std::string& field, double& value) {
  if (field.find_first_not_of(" \t") == std::string::npos) {
    value = 0.0;
    return true;
  }
  // The comparison is also false for a NaN, so such a value is refused along with the oversized
  // ones.
  return ZR_ReadNumberText(field, value) && std::fabs(value) < 1e15;
}

}  // namespace

TextPointFileReader::~TextPointFileReader() {
  points.Clear();
  delimiterCounts.Clear();
}

void TextPointFileReader::SetUnitsFromHost() {
  metricUnits = 1;
  if (!HostLengthUnitIsMetric())
    metricUnits = 0;
}

// GuessFromLine leaves delimiterCharacter at 0 for tab, semicolon and blank, so for kinds 1 to 3
// the character has to come from here; for other kinds the stored character is the answer.
char TextPointFileReader::KindDelimiter() const {
  switch (delimiterKind) {
    case 1: return '\t';
    case 2: return ';';
    case 3: return ' ';
    default: return delimiterCharacter;
  }
}

ZR_String TextPointFileReader::ReadLine() { return ZR_String(ReadLineText().c_str()); }

// True with cancelled set means the user stopped and no points were read. False means the file
// could not be opened, a read failed or at least one line was refused.
bool TextPointFileReader::ReadFile(bool& cancelled) {
  cancelled = false;
  pointsRead = 0;
  pointsImported = 0;
  if (!OpenFile())
    return false;
  SeekTo(0);
  // The dialog runs while the file is open, so it can call the preview and the guessing on this
  // reader. Without dialogs the import counts as cancelled.
  if (dialogs == nullptr || !dialogs->TextOptions(*this)) {
    CloseFile();
    cancelled = true;
    return true;
  }
  const bool ok = ReadPoints();
  CloseFile();
  return ok;
}

// A refused line makes the result false but does not stop the loop; only the first one is kept for
// the message. Reaching the limit of points read is no failure: the rest of the file is left
// unread.
bool TextPointFileReader::ReadPoints() {
  points.Clear();
  ResetAccepted();
  badLine = 0;
  badLineText.clear();
  SeekTo(0);
  int32_t lineNumber = 0;
  // The skipped row still counts, so that the number in the message matches the line's place in
  // the file.
  if (skipFirstRow != 0 && position < size) {
    ReadLineText();
    ++lineNumber;
  }
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {static_cast<int32_t>(size)});
  bool ok = true;
  uint32_t shown = 0;
  while (position < size && pointsRead < kPointFileMaxPoints) {
    const ZR_String line = ReadLine();
    ++lineNumber;
    if (position - shown >= kProgressBytes) {
      shown = position;
      progress.SetValue(static_cast<int32_t>(position));
    }
    // Lines of at most one character are passed over as empty and never refuse the file.
    if (line.GetLength() > 1 && !ParseLine(line)) {
      ok = false;
      NoteBadLine(lineNumber, line.GetText());
    }
  }
  progress.Close();
  // A failed read or an overlong line moves the position to the end and so ends the loop normally;
  // readFailed is what tells this from a complete reading.
  return ok && !readFailed;
}

// Rewrites the line with a tab after each field, the last one included. With ';' the line "1;;3"
// gives 1, an empty field and 3; with a blank "1 2  3" gives just 1, 2 and 3, because trimming the
// rest swallows the run. A line without the delimiter comes back unchanged.
ZR_String TextPointFileReader::SplitAtDelimiter(const ZR_String& line, char c) {
  const std::string text = line.GetText();
  if (c == 0 || text.find(c) == std::string::npos)
    return line;
  std::string result;
  std::string rest = text;
  auto trimBlanks = [](const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
      return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  const auto occurrences = std::count(text.begin(), text.end(), c);
  for (std::ptrdiff_t i = 0; i < occurrences; ++i) {
    const std::size_t at = rest.find(c);
    if (at == std::string::npos)
      break;  // a blank delimiter's runs were trimmed away with the rest
    result += rest.substr(0, at);
    result += '\t';
    rest = trimBlanks(rest.substr(at + 1));
  }
  if (!rest.empty()) {
    result += rest;
    result += '\t';
  }
  return ZR_String(result.c_str());
}

bool TextPointFileReader::ParseLine(const ZR_String& original) {
  const std::string line = SplitAtDelimiter(original, delimiterCharacter).GetText();
  std::vector<long> ends;
  // Four field ends are enough, so columns after the fourth are ignored.
  for (std::size_t at = 0; at < line.size() && ends.size() < 4; ++at)
    if (line[at] == '\t')
      ends.push_back(static_cast<long>(at));
  // The line's end closes one more field. "10;20;5" arrives with tabs at 2, 5 and 7 and length 8,
  // so a fourth, empty field results and a format with a trailing code accepts the line with an
  // empty code.
  if (ends.size() < 4)
    ends.push_back(line.empty() ? -1 : static_cast<long>(line.size()));
  const std::size_t needed = columnFormat == TextColumns::XYZ ? 3 : 4;
  if (ends.size() < needed)
    return false;
  auto field = [&](std::size_t k) {
    const long begin = k == 0 ? 0 : ends[k - 1] + 1;
    const long end = ends[k];
    return end > begin ? line.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin))
                       : std::string();
  };
  std::string fx, fy, fz, code;
  if (columnFormat == TextColumns::CodeXYZ) {
    code = field(0);
    fx = field(1), fy = field(2), fz = field(3);
  } else {
    fx = field(0), fy = field(1), fz = field(2);
    if (columnFormat == TextColumns::XYZCode)
      code = field(3);
  }
  double x = 0.0, y = 0.0, z = 0.0;
  if (!FieldValue(fx, x) || !FieldValue(fy, y) || !FieldValue(fz, z))
    return false;
  // Conversion comes before the nearness test because the filter distance is in metres.
  const double factor = metricUnits != 0 ? 1.0 : kFootInMetres;
  x *= factor;
  y *= factor;
  z *= factor;
  if (xyReversed != 0)
    std::swap(x, y);
  // Counts points dropped by the filter too; pointsImported counts just the kept ones. A dropped
  // point is still a well-formed line, hence the true below.
  ++pointsRead;
  if (NearAccepted(x, y) || points.GetCount() >= kPointFileMaxPoints)
    return true;
  TextFilePoint point;
  point.x = x;
  point.y = y;
  point.z = z;
  point.code = code.c_str();
  points.Insert(point, -1);
  Accept(x, y);
  ++pointsImported;
  return true;
}

// Classes for the guessing: 0 blank, 1 digit or sign, 2 decimal mark, 3 letter or quote, 4
// possible delimiter, -1 anything else. The order of the tests matters: the double quote (34) lies
// inside the range 33 to 38 but is caught earlier as class 3.
int ClassifyTextChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u == ' ')
    return 0;
  if ((u >= '0' && u <= '9') || u == '+' || u == '-')
    return 1;
  if (u == ',' || u == '.')
    return 2;
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == '"' || u == '\'' || u == '`' || u == 127)
    return 3;
  if (u == '\t' || (u >= 33 && u <= 38) || u == '(' || u == ')' || u == '*' || u == '/' || (u >= 58 && u <= 64) ||
      (u >= 91 && u <= 94) || (u >= 123 && u <= 126))
    return 4;
  return -1;
}

// Guesses from the second line after the current position, so a heading in the first does not
// mislead it. The position stays two lines further on; ReadPreview and ReadPoints go back to the
// start themselves.
void TextPointFileReader::GuessFormat() {
  ReadLineText();
  GuessFromLine(ReadLine());
}

void TextPointFileReader::GuessFromLine(const ZR_String& lineText) {
  columnFormat = 0;
  decimalSeparator = 0;
  delimiterKind = 0;
  delimiterCharacter = 0;
  delimiterCounts.Clear();
  int32_t numbers = 0;
  auto countDelimiter = [&](char c, bool always) {
    // Once four numbers have been met, further delimiters belong to extra columns and are not
    // counted.
    if (!always && numbers >= 4)
      return;
    delimiterCharacter = c;
    for (int32_t i = 0; i < delimiterCounts.GetCount(); ++i)
      if (delimiterCounts[i].character == c) {
        ++delimiterCounts[i].count;
        return;
      }
    delimiterCounts.Insert(TextFileSep{c, 1}, -1);
  };
  auto number = [&]() {
    ++numbers;
    if (columnFormat == 0)
      columnFormat = TextColumns::XYZ;
  };
  auto decimal = [&](char c) { decimalSeparator = c == '.' ? 1 : 2; };
  // A word met before the second number is taken as a leading code, a later one as a trailing
  // code.
  auto word = [&]() { columnFormat = numbers < 2 ? TextColumns::CodeXYZ : TextColumns::XYZCode; };
  auto codeFirst = [&]() {
    if (columnFormat == 0 || columnFormat == TextColumns::XYZ)
      columnFormat = TextColumns::CodeXYZ;
  };
  // States: 0 start or after an unclassified character, 1 one blank, 2 two blanks, 3 digits, 4
  // decimal mark, 5 word, 6 delimiter. "P1;10.5;20.5;3" starts a word, so the code comes first;
  // the digit 1 stays part of it. Three semicolons and three numbers follow, which gives kind 2
  // and a decimal point.
  int state = 0;
  const std::string line = lineText.GetText();
  for (char c : line) {
    const int cls = ClassifyTextChar(c);
    switch (state) {
      case 0:
        switch (cls) {
          case 0: state = 1; break;
          case 1: state = 3; ++numbers; columnFormat = TextColumns::XYZ; break;
          case 2: state = 4; ++numbers; columnFormat = TextColumns::XYZ; decimal(c); break;
          case 3: state = 5; columnFormat = TextColumns::CodeXYZ; break;
          case 4: state = 6; countDelimiter(c, true); break;
          default: break;
        }
        break;
      case 1:
      case 2:
        switch (cls) {
          case 0:
            // One or two blanks only separate; the third in a row counts as a blank delimiter.
            if (state == 1) {
              state = 2;
            } else {
              state = 6;
              countDelimiter(' ', false);
            }
            break;
          case 1: state = 3; number(); break;
          case 2: state = 4; number(); decimal(c); break;
          case 3: state = 5; codeFirst(); break;
          case 4: state = 6; countDelimiter(c, false); break;
          default: state = 0; break;
        }
        break;
      case 3:
        switch (cls) {
          case 0: state = 1; break;
          case 1: break;
          case 2: state = 4; decimal(c); break;
          case 3: state = 5; word(); break;
          case 4: state = 6; countDelimiter(c, false); break;
          default: state = 0; break;
        }
        break;
      case 4:
        switch (cls) {
          case 0: state = 1; break;
          case 1: state = 3; break;
          case 2: break;
          case 3: state = 5; word(); break;
          case 4: state = 6; countDelimiter(c, false); break;
          default: state = 0; break;
        }
        break;
      case 5:
        switch (cls) {
          case 0: state = 1; break;
          case 1:
          case 2:
          case 3: break;
          case 4: state = 6; countDelimiter(c, false); break;
          default: state = 0; break;
        }
        break;
      case 6:
        switch (cls) {
          case 0: state = 1; break;
          case 1: state = 3; number(); break;
          case 2: state = 4; number(); decimal(c); break;
          case 3: state = 5; word(); break;
          case 4: countDelimiter(c, false); break;
          default: state = 0; break;
        }
        break;
      default:
        break;
    }
  }
  // With four or more numbers and no word, the fourth number is taken as the code.
  if (columnFormat == 0 || (columnFormat == TextColumns::XYZ && numbers >= 4))
    columnFormat = TextColumns::XYZCode;
  if (decimalSeparator == 0)
    decimalSeparator = 1;
  char chosen = '\t';
  int32_t best = 0;
  for (int32_t i = 0; i < delimiterCounts.GetCount(); ++i)
    if (delimiterCounts[i].count > best) {
      best = delimiterCounts[i].count;
      chosen = delimiterCounts[i].character;
    }
  switch (chosen) {
    case '\t': delimiterKind = 1; delimiterCharacter = 0; break;
    case ';': delimiterKind = 2; delimiterCharacter = 0; break;
    case ' ': delimiterKind = 3; delimiterCharacter = 0; break;
    default: delimiterKind = 4; delimiterCharacter = chosen; break;
  }
}

// The list gets five entries even for a shorter file, since reading past the end yields empty
// lines.
void TextPointFileReader::ReadPreview(bool skipFirst, ZR_List<ZR_String>& lines) {
  lines.Clear();
  SeekTo(0);
  ZR_String first = ReadLine();
  if (skipFirst)
    first = ReadLine();
  lines.Insert(first, -1);
  for (int i = 2; i <= 5; ++i)
    lines.Insert(ReadLine(), -1);
}

bool TextPointFileReader::CreateElements() {
  API_Element hotspot{};
  hotspot.header.typeID = APIElem::Hotspot;
  if (HostElementGetDefaults(&hotspot, nullptr) != NoError)
    return false;
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {points.GetCount()});
  hotspot.header.guid = API_Guid{};
  hotspot.header.story = ZR_GetCurrentStory();
  hotspot.hotspot.height = 0.0;
  hotspot.hotspot.pen = pointSettings.pen2D;
  hotspot.header.layer = pointSettings.layer;
  ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false);
  // Set before the first element is created. It is taken back below if nothing was created, and
  // otherwise stays set on return.
  SelfEditFlag = true;
  bool ok = true;
  int32_t created = 0;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    progress.SetValue(i);
    const TextFilePoint& point = points[i];
    // The area is in file coordinates, so the test uses the point before the offset is added.
    if (limitedImport != 0 && !InsideArea(point.x, point.y))
      continue;
    API_Element element = hotspot;
    element.hotspot.pos = {point.x + offsetX, point.y + offsetY};
    if (ZR_CreateElement(&element, nullptr, false) != NoError ||
        ZR_ObserveElement(element.header.typeID, element.header.index) != NoError) {
      // Leaving the loop rather than the function lets the undo step and the progress bar be
      // closed below.
      ok = false;
      break;
    }
    ++created;
    ElementTag tag;
    tag.code = overwriteCode != 0 ? pointSettings.code : point.code;
    tag.number = pointSettings.nextNumber;
    // The hotspot itself is placed at height 0; the point's elevation is kept in the tag.
    tag.level = point.z;
    tag.hasNumber = overwriteCode;
    if (!tag.Write(kSurveyPointKind, element.header)) {
      ok = false;
      break;
    }
    // The number moves on only after its tag was written, so a point skipped by the area uses none
    // up.
    if (overwriteCode != 0)
      pointSettings.AdvancePointNumber();
  }
  if (created == 0)
    SelfEditFlag = false;
  ZR_EndUndoCommand();
  progress.Close();
  ZoomToFitPlan();
  return ok;
}
