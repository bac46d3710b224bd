// The survey-point file readers on their own: text point files (lines, columns, units, filter, the
// format guess) and DXF files written by another program (entities, layers, units, limits, broken
// files), with the dialogs answered by a stand-in that only says OK.
#include <cmath>
#include <fstream>
#include <string>

#include "tests/terrain/tools/ToolsSession.h"
#include "host/core/attributes/WorkingUnits.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/imports/DxfReader.h"
#include "terrain/tools/imports/TextPointFile.h"

namespace {

// OK in every dialog, with the DXF layers named selected (all when none is named).
class AcceptingDialogs : public PointFileDialogs {
public:
  // An empty list selects every layer. DxfFiles::Read replaces the list before each run, so a
  // selection does not carry over from one file to the next.
  std::vector<std::string> layers;
  bool TextOptions(TextPointFileReader&) override { return true; }
  bool DxfOptions(DxfReader& reader) override {
    // Each layer's flag is written either way, true or false, so the outcome does not depend on
    // how the reader had set it before asking.
    for (int32_t i = 0; i < reader.layers.GetCount(); ++i) {
      const std::string name = reader.layers[i].name.GetText();
      reader.layers[i].selected = layers.empty() || std::find(layers.begin(), layers.end(), name) != layers.end();
    }
    return true;
  }
  bool Results(PointFileReader&) override { return true; }
};

class PointFiles : public ToolsSession {
protected:
  // Binary mode keeps the line ends exactly as the test spells them. The stream is a temporary
  // that dies at the end of its statement, so the file is flushed and closed before its path is
  // returned. A file of the same name is overwritten.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = home / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // SELVO_SOURCE_DIR must be set in the environment of the test run, because the path is built
  // straight from its value.
  static std::string Fixture(const std::string& name) {
    return std::string(std::getenv("SELVO_SOURCE_DIR")) + "/tests/terrain/tools/imports/dxf/" + name;
  }
  // Reads the text file with the options as set, without dialogs.
  static bool ReadText(TextPointFileReader& reader, const std::string& path) {
    reader.path = path.c_str();
    if (!reader.OpenFile())
      return false;
    // The result is held back so that the file is closed after a failed reading as well as after a
    // good one. Only a file that did not open skips the close.
    const bool ok = reader.ReadPoints();
    reader.CloseFile();
    return ok;
  }
  AcceptingDialogs dialogs;
};

// --- Text point files ---------------------------------------------------------------------------------

TEST_F(PointFiles, TextLinesAreCutIntoColumnsByTheChosenFormatAndDelimiter) {
  // The rows show the three column orders: format 1 is x, y, z, code; format 2 is code, x, y, z;
  // format 3 is x, y, z alone. The flag counted is both the answer expected from ParseLine and
  // whether pointsRead goes up.
  struct Case {
    const char* line;
    int32_t format;
    char delimiter;
    bool counted;
    double x, y, z;
    const char* code;
  } cases[] = {
      {"1;2;3", 3, ';', true, 1, 2, 3, ""},
      {"12,5;7,25;3", 3, ';', true, 12.5, 7.25, 3, ""},  // a comma always reads as a decimal point
      {"1;;3", 3, ';', true, 1, 0, 3, ""},               // two delimiters: an empty field, read as 0
      {"1     2  3 PT", 1, ' ', true, 1, 2, 3, "PT"},   // a run of blanks is one break
      {"PT\t4\t5\t6", 2, '\t', true, 4, 5, 6, "PT"},
      {"1;2;3;C;extra;more", 1, ';', true, 1, 2, 3, "C"},
      {"1;2", 1, ';', false, 0, 0, 0, ""},      // too few columns
      {"1 2 3", 3, ';', false, 0, 0, 0, ""},    // the delimiter is not in the line
      {"X;Y;Z", 3, ';', false, 0, 0, 0, ""},    // a header line is no point
  };
  for (const Case& c : cases) {
    // A new reader for each row keeps the count at 0 or 1 and makes points[0] the point of this
    // very line.
    TextPointFileReader reader;
    reader.columnFormat = c.format;
    reader.delimiterCharacter = c.delimiter;
    EXPECT_EQ(reader.ParseLine(c.line), c.counted) << c.line;
    EXPECT_EQ(reader.pointsRead, c.counted ? 1 : 0) << c.line;
    // In a refused row the coordinates and the code are only fillers, so there is nothing to
    // compare them with.
    if (!c.counted)
      continue;
    ASSERT_EQ(reader.points.GetCount(), 1) << c.line;
    EXPECT_DOUBLE_EQ(reader.points[0].x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(reader.points[0].y, c.y) << c.line;
    EXPECT_DOUBLE_EQ(reader.points[0].z, c.z) << c.line;
    EXPECT_STREQ(reader.points[0].code.GetText(), c.code) << c.line;
  }
}

TEST_F(PointFiles, FeetFromTheHostsLengthUnitAndReversedAxes) {
  TextPointFileReader reader;
  reader.SetUnitsFromHost();
  EXPECT_EQ(reader.metricUnits, 1);
  HostCore::SetWorkingUnits(API_WorkingUnitPrefs{3});  // feet
  reader.SetUnitsFromHost();
  EXPECT_EQ(reader.metricUnits, 0);
  reader.columnFormat = 3;
  reader.delimiterCharacter = ';';
  // The swap applies to the file's first two columns: 10;20 becomes x = 20 and y = 10. With feet
  // as the unit that gives x = 6.096 m and y = 3.048 m, and the height is scaled by the same
  // 0.3048.
  reader.xyReversed = 1;
  ASSERT_TRUE(reader.ParseLine("10;20;1"));
  EXPECT_DOUBLE_EQ(reader.points[0].x, 20 * 0.3048);
  EXPECT_DOUBLE_EQ(reader.points[0].y, 3.048);
  EXPECT_DOUBLE_EQ(reader.points[0].z, 0.3048);
}

TEST_F(PointFiles, LineEndsShortLinesFilterAndBadLines) {
  // The count read includes points that the filter then drops; imported is what remains. In
  // "filtered" the second point lies 0.05 from the first in plan, so 2 are read and 1 is kept.
  // Lines of one character or none are passed over without failing the file, while "45" is long
  // enough to be parsed, has too few columns and ends the reading with false. Points taken before
  // such a line stay counted.
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int32_t read, imported;
  } cases[] = {
      {"lf", "1;2;3\n4;5;6\n7;8;9", true, 3, 3},
      {"crlf", "1;2;3\r\n4;5;6\r\n7;8;9\r\n", true, 3, 3},
      {"cr", "1;2;3\r4;5;6\r7;8;9\r", true, 3, 3},
      {"one character lines", "1;2;3\nx\n\n4;5;6\n", true, 2, 2},
      {"filtered", "0;0;1\n0,05;0;2\n", true, 2, 1},
      {"too few columns", "1;2;3\n45\n", false, 1, 1},
      {"empty", "", true, 0, 0},
      // The longest line taken is 64 KB (before its blanks are trimmed); a longer one ends the reading.
      {"a line of 64 KB", "1;2;3\n4;5;6" + std::string(65536 - 5, ' ') + "\n7;8;9\n", true, 3, 3},
      {"a line over 64 KB", "1;2;3\n" + std::string(65537, 'x') + "\n7;8;9\n", false, 1, 1},
  };
  for (const Case& c : cases) {
    TextPointFileReader reader;
    reader.columnFormat = 3;
    reader.delimiterCharacter = ';';
    // All cases share one file name; each write replaces the bytes of the case before.
    EXPECT_EQ(ReadText(reader, WriteFile("points.txt", c.bytes)), c.ok) << c.name;
    EXPECT_EQ(reader.pointsRead, c.read) << c.name;
    EXPECT_EQ(reader.pointsImported, c.imported) << c.name;
  }
}

TEST_F(PointFiles, TheLimitedAreaKeepsThePointsOnItsBoundary) {
  TextPointFileReader reader;
  reader.columnFormat = 3;
  reader.delimiterCharacter = ';';
  reader.pointSettings.layer = 1;
  for (const char* line : {"1000;10;1", "1100;20;2", "1200;30;3", "1250;20;4"})
    ASSERT_TRUE(reader.ParseLine(line));
  // The area is set only after the four lines are parsed, so it is CreateElements that applies it.
  // With x from 1100 to 1200 and y from 10 to 30, the second point lies on the left edge and the
  // third on a corner; the first and the last fall outside.
  reader.limitedImport = 1;
  reader.areaX1 = 1100;
  reader.areaY1 = 10;
  reader.areaX2 = 1200;
  reader.areaY2 = 30;
  // The area is compared with the coordinates as read, and the shift comes afterwards: 1100 and
  // 1200 pass and then land at 100 and 200. Shifted first, no point would be left inside.
  reader.offsetX = -1000;
  ASSERT_TRUE(reader.CreateElements());
  const std::vector<API_Element> points = Live(APIElem::Hotspot);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].hotspot.pos.x, 100.0);
  EXPECT_DOUBLE_EQ(points[1].hotspot.pos.x, 200.0);
  // The height from the third column is found in the tag written to the hotspot, not in its plan
  // position.
  EXPECT_DOUBLE_EQ(PointTag(points[1]).level, 3.0);
}

TEST_F(PointFiles, ReadingStopsAt3000PointsAndSkipsTheFirstRowWhenAsked) {
  // The points lie 1 apart along x, far enough that the filter drops none, so the counts below
  // show the limit alone.
  std::string bytes = "X;Y;Z\n";
  for (int i = 0; i < 3100; ++i)
    bytes += std::to_string(i) + ";0;1\n";
  TextPointFileReader reader;
  reader.columnFormat = 3;
  reader.delimiterCharacter = ';';
  reader.skipFirstRow = 1;
  EXPECT_TRUE(ReadText(reader, WriteFile("many.txt", bytes)));
  EXPECT_EQ(reader.pointsRead, 3000);
  EXPECT_EQ(reader.pointsImported, 3000);
  // The numbering starts at 0, so the 3000th point has x = 2999. Stopping at the limit counts as
  // success, although 100 lines are left over.
  EXPECT_EQ(reader.boxMaxX, 2999.0);
}

// Second lines that together take every transition of the guess's state machine; "\x01" stands for a
// character of no class.
TEST_F(PointFiles, FormatGuessFromTheSecondLine) {
  // In the plain rows decimal is 1 for a point or no separator and 2 for a comma; kind is 1 for
  // single blanks or tabs, 2 for a semicolon, 3 for runs of blanks and 4 for another character,
  // which is then given in other. "12,5;7,25;3,0" is thus format 3, decimal 2, kind 2. Some
  // literals are split because a hex escape swallows all hex digits after it: "\x01a" would be one
  // character.
  struct Case {
    const char* line;
    int32_t format, decimal, kind;
    char other;
  } cases[] = {
      {"1;2;3", 3, 1, 2, 0},
      {"12,5;7,25;3,0", 3, 2, 2, 0},
      {"PT1 10.5 20.25 3.5", 2, 1, 1, 0},
      {"1   2   3   PT", 1, 1, 3, 0},
      {"1%2%3%PT", 1, 1, 4, '%'},
      {".5\t.25\t1,\tX", 1, 2, 1, 0},
      {"A;1;2;3", 2, 1, 2, 0},
      {"\x01" "x 1", 2, 1, 1, 0},
      {" ;.\x01" " a\x01" "", 2, 1, 2, 0},
      {"1\x01" ".\x01" "a\x01" ";\x01" "", 2, 1, 2, 0},
      {" \x01" "  \x01" " ,5 x", 2, 2, 1, 0},
      {";;1 ;, ;A;\x01" "", 1, 2, 2, 0},
      {"1 ,1.a1.;1. 1.1a", 1, 1, 2, 0},
      {"x1.a .x;x\x01" "", 2, 1, 2, 0},
      {"1.2.;.,1\x01" ";a", 1, 1, 2, 0},
      {"  1  a  ;", 2, 1, 2, 0},
      {"+1 -2 . 4 5", 1, 1, 1, 0},
      {"  ,", 3, 2, 1, 0},
      {"  a", 2, 1, 1, 0},
      {"  \x01" "", 1, 1, 1, 0},
      {"1a 1;3 ", 2, 1, 2, 0},
      {"a\x01" "", 2, 1, 1, 0},
      {"; \x01" "", 1, 1, 2, 0},
  };
  for (const Case& c : cases) {
    TextPointFileReader reader;
    reader.GuessFromLine(c.line);
    EXPECT_EQ(reader.columnFormat, c.format) << c.line;
    EXPECT_EQ(reader.decimalSeparator, c.decimal) << c.line;
    EXPECT_EQ(reader.delimiterKind, c.kind) << c.line;
    // The character is filled in only for kind 4; for the other kinds it is expected to be 0.
    EXPECT_EQ(reader.delimiterCharacter, c.other) << c.line;
  }
  // From a file: the second line decides, the first (a header) does not.
  TextPointFileReader reader;
  reader.path = WriteFile("guess.txt", "Code X Y Z\r\nP1;10,5;20;3\r\n").c_str();
  ASSERT_TRUE(reader.OpenFile());
  reader.GuessFormat();
  // The header has neither a comma nor a semicolon, so decimal 2 and kind 2 can come only from
  // "P1;10,5;20;3".
  EXPECT_EQ(reader.columnFormat, 2);
  EXPECT_EQ(reader.decimalSeparator, 2);
  EXPECT_EQ(reader.delimiterKind, 2);
}

TEST_F(PointFiles, CharacterClasses) {
  // The classes are 0 for a blank, 1 for digits and signs, 2 for comma and point, 3 for letters,
  // underscore and quotes, 4 for tab and other punctuation, and -1 for the control character and
  // the byte beyond ASCII. The tab is not in the class of the blank.
  const std::pair<char, int> cases[] = {{' ', 0}, {'7', 1}, {'+', 1}, {'-', 1}, {',', 2}, {'.', 2}, {'q', 3},
                                        {'_', 3}, {'"', 3}, {'\'', 3}, {'`', 3}, {'\x7f', 3}, {'\t', 4}, {'!', 4},
                                        {'&', 4}, {'(', 4}, {'*', 4}, {'/', 4}, {':', 4}, {'@', 4}, {'[', 4},
                                        {'^', 4}, {'{', 4}, {'~', 4}, {'\x01', -1}, {'\xe9', -1}};
  for (auto [c, expected] : cases)
    EXPECT_EQ(ClassifyTextChar(c), expected) << int(static_cast<unsigned char>(c));
}

// --- DXF files ----------------------------------------------------------------------------------------

struct DxfRun {
  // ok is what ReadFile returns; the other two are filled through its reference arguments. A
  // status of 0 is also what remains if the reader reports nothing.
  bool ok = false;
  bool cancelled = false;
  int32_t status = 0;
};

class DxfFiles : public PointFiles {
protected:
  // Options such as unitLength or constraintOption must be set on the reader before this call,
  // since it reads the whole file. The dialogs belong to the fixture and so outlive a reader
  // declared in the test body.
  DxfRun Read(DxfReader& reader, const std::string& path, std::vector<std::string> layers = {}) {
    dialogs.layers = std::move(layers);
    reader.dialogs = &dialogs;
    reader.path = path.c_str();
    DxfRun run;
    run.ok = reader.ReadFile(run.cancelled, run.status);
    return run;
  }
  static std::vector<std::array<double, 3>> Points(const DxfReader& reader) {
    std::vector<std::array<double, 3>> out;
    for (int32_t i = 0; i < reader.points.GetCount(); ++i)
      out.push_back({reader.points[i].x, reader.points[i].y, reader.points[i].z});
    return out;
  }
};

TEST_F(DxfFiles, EntitiesWrittenByAnotherProgram) {
  using P = std::vector<std::array<double, 3>>;
  // A row without points expects a refusal with NothingReadable, not a successful reading of zero
  // points. An empty layer list again means all layers.
  struct Case {
    const char* file;
    std::vector<std::string> layers;
    P points;
  } cases[] = {
      {"layers.dxf", {"SURVEY"}, P{{10, 20, 100}, {11, 20, 101}, {12, 20, 102}}},
      {"layers.dxf", {"0"}, P{{70, 80, 7}}},
      {"shapes.dxf", {"SQUARE"}, P{{0, 0, 3}, {10, 0, 3}, {10, 10, 3}, {0, 10, 3}}},
      {"shapes.dxf", {"FACE"}, P{{100, 100, 1}, {110, 100, 2}, {105, 108, 3}}},
      {"polylines.dxf", {"P3D"}, P{{0, 0, 1}, {20, 0, 2}, {20, 20, 3}}},
      {"polylines.dxf", {"P2D"}, P{{100, 0, 12}, {120, 0, 12}, {120, 20, 12}}},
      {"skipped.dxf", {}, P{{2, 2, 2}}},  // "60" = 1 and the extruded LWPOLYLINE are passed over
      {"tiny.dxf", {}, P{{5, 5, 0}}},     // every segment below the minimum length: one point
      {"others.dxf", {}, P{}},
  };
  for (const Case& c : cases) {
    DxfReader reader;
    // The length is in millimetres per drawing unit, so the expected coordinates can be written
    // just as they stand in the drawing.
    reader.unitLength = 1000.0;  // one unit, one metre
    const DxfRun run = Read(reader, Fixture(c.file), c.layers);
    if (c.points.empty()) {
      EXPECT_FALSE(run.ok) << c.file;
      EXPECT_EQ(run.status, DxfStatus::NothingReadable) << c.file;
      continue;
    }
    EXPECT_TRUE(run.ok && !run.cancelled) << c.file;
    const P got = Points(reader);
    // Stops here on a different count, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(got.size(), c.points.size()) << c.file;
    for (std::size_t i = 0; i < got.size(); ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[i][k], c.points[i][k], 1e-9) << c.file << " point " << i;
  }
}

TEST_F(DxfFiles, UnitsLimitAndFilter) {
  // Two points at x = 12.5 and 12.55 with the same y and height: 0.05 m apart when read in metres,
  // which is close enough for the filter to drop the second.
  const std::string file = WriteFile("units.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nA\n10\n12.5\n20\n0\n30\n1\n"
                                                  "0\nPOINT\n8\nA\n10\n12.55\n20\n0\n30\n1\n0\nENDSEC\n0\nEOF\n");
  DxfReader metres;
  ASSERT_TRUE(Read(metres, file).ok);
  EXPECT_DOUBLE_EQ(metres.points[0].x, 12.5);  // the default: 1000 mm
  EXPECT_EQ(metres.pointsRead, 2);
  EXPECT_EQ(metres.pointsImported, 1);  // 0.05 apart
  DxfReader inches;
  // With this switched off, unitLength counts inches: 12.5 units of 1 inch are 12.5 * 0.0254 =
  // 0.3175 m.
  inches.millimetreUnits = 0;
  inches.unitLength = 1.0;
  ASSERT_TRUE(Read(inches, file).ok);
  EXPECT_NEAR(inches.points[0].x, 0.3175, 1e-12);

  // The limit of 3000 points known from text files is expected for DXF too, and reaching it is no
  // failure.
  DxfReader many;
  ASSERT_TRUE(Read(many, Fixture("many.dxf")).ok);
  EXPECT_EQ(many.pointsRead, 3000);
  EXPECT_EQ(many.pointsImported, 3000);
}

TEST_F(DxfFiles, BrokenFilesAreRefused) {
  const std::string head = "0\nSECTION\n2\nENTITIES\n";
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"no ENTITIES", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n"},
      {"cut in an entity", head + "0\nPOINT\n8\nA\n10\n1.0\n20\n"},
      {"cut before ENDSEC", head + "0\nPOINT\n8\nA\n10\n1.0\n20\n2.0\n"},
      {"not a number", head + "0\nPOINT\n8\nA\n10\nabc\n20\n2.0\n0\nENDSEC\n0\nEOF\n"},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x08SECTION"},
      {"a line over 64 KB", head + "0\nPOINT\n8\n" + std::string(70000, 'A') + "\n10\n1.0\n20\n2.0\n0\nENDSEC\n0\nEOF\n"},
  };
  for (const auto& [name, bytes] : cases) {
    DxfReader reader;
    // Unlike a sound file with nothing to import, these must not report NothingReadable.
    const DxfRun run = Read(reader, WriteFile("broken.dxf", bytes));
    EXPECT_FALSE(run.ok) << name;
    EXPECT_TRUE(run.status == 0 || run.status == DxfStatus::Unreadable) << name << " " << run.status;
    // "cut before ENDSEC" holds one complete point ahead of the break. It must not survive: a
    // refused file leaves the list empty.
    EXPECT_EQ(reader.points.GetCount(), 0) << name;
  }
}

TEST_F(DxfFiles, ConstraintOptionNumbersTheNodesOfEachLine) {
  DxfReader reader;
  reader.constraintOption = 1;
  ASSERT_TRUE(Read(reader, Fixture("levels.dxf")).ok);
  ASSERT_EQ(reader.points.GetCount(), 7);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(reader.points[i].lineNumber, 0);
  for (int32_t i = 4; i < 7; ++i)
    EXPECT_EQ(reader.points[i].lineNumber, 1);
}

// Survey points at the nodes and constraint lines between them: the terrain built on the import takes
// the polyline as one level line.
TEST_F(DxfFiles, ConstraintLinesBecomeTheTerrainsLevelLines) {
  DxfReader reader;
  reader.constraintOption = 1;
  reader.pointSettings.layer = 1;
  ASSERT_TRUE(Read(reader, Fixture("levels.dxf")).ok);
  ASSERT_TRUE(reader.CreateElements());
  // Each of the seven nodes gets its own hotspot, while each of the two numbered lines becomes a
  // single line element.
  EXPECT_EQ(Live(APIElem::Hotspot).size(), 7u);
  ASSERT_EQ(Live(APIElem::Line).size(), 2u);

  // The outline of the terrain, a square of 40 by 40 around the polyline, closed by repeating its
  // first corner.
  ZR_List<API_Coord> contour;
  for (API_Coord c : {API_Coord{0, 0}, API_Coord{0, 40}, API_Coord{40, 40}, API_Coord{40, 0}, API_Coord{0, 0}})
    contour.Insert(c, -1);
  FillAttributes attributes;
  attributes.values[1] = 1;
  API_Element fill{};
  ASSERT_TRUE(CreateFillFromPoly(contour, attributes, fill));
  ElementTag outline;
  ASSERT_TRUE(outline.Write(3, fill.header));
  manager.terrainSettings.SetDefaults();
  manager.terrainSettings.layer = 1;
  // Terrain() asks its dialog during the call, so the selection and the scripted answer must both
  // be in place before it.
  Select({fill});
  Script("dialog 32503 click 1\n");
  manager.Terrain();
  ASSERT_EQ(TerrainLastStatus, 0);
  const std::vector<API_Element> meshes = Live(APIElem::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  ASSERT_EQ(meshes[0].mesh.nLevelLines, 1);
  API_ElementMemo memo{};
  ASSERT_EQ(ZR_GetElementMemo(&memo, meshes[0]), NoError);
  // Both memo arrays are used from index 1. Entry 1 of the ends is the index of the first level
  // line's last node, so 3 means nodes 1 to 3.
  const int32_t end = (*memo.meshLevelEnds)[1];
  ASSERT_EQ(end, 3);
  const double expected[3][3] = {{10, 10, 14}, {20, 20, 14}, {30, 15, 14}};
  for (int32_t p = 0; p < 3; ++p) {
    const API_Coord3D c = (*memo.meshLevelCoords)[p + 1].c;
    EXPECT_DOUBLE_EQ(c.x, expected[p][0]) << p;
    EXPECT_DOUBLE_EQ(c.y, expected[p][1]) << p;
    EXPECT_DOUBLE_EQ(c.z, expected[p][2]) << p;
  }
  HostElementMemoFree(&memo);
}

}  // namespace
