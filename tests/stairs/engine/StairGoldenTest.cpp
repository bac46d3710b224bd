// Golden files of the stair engine: every stair type 1..14 and every ramp type (1, 2, 5, 8, 9, 12, 13, 14)
// with the values its geometry page gives at first use on a story 3.0 high (top tread 0), and everything
// the parameter generation writes for it. Each file holds the inputs and the written values with 17
// significant digits; the test compares them within 1e-9. scripts/refresh-stair-golden.sh rewrites the
// files (SELVO_REFRESH_STAIR_GOLDEN=1) when the engine's output is meant to change; review the diff.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "stairs/engine/StairEngine.h"
#include "tests/stairs/StairSession.h"
#include "tests/stairs/engine/StairChecks.h"

namespace {

// Generates one stair or ramp for each entry of a table and compares what was written with a kept
// text file. An entry pairs a file name with a function that fills in the settings; the test
// clears the global StairTypeSettings, has it filled, runs the generation and turns the parameters
// into text with Describe. The result is held against the rules of CheckStair before the text is
// either stored as the new file or split by Tokens and compared word by word.
constexpr double kHeight = 3.0;
constexpr double kDegrees = 57.29577951308232;
// The whole number nearest to the height over the preferred riser of 0.17.
const int32_t n = static_cast<int32_t>(kHeight / 0.17 + 0.5);

// Empty settings mark types 6 and 7, which the test fills with UWithWinders instead.
struct Golden {
  const char* file;
  std::function<void(StairTypeSettingsData&)> settings;
};

// What every stair page sets at first use, then the type's own values.
void StairPage(StairTypeSettingsData& s, int32_t type) {
  s.stair_type = type;
  s.stair_height = kHeight;
  // The entries multiply their tread counts by this same 0.3 as a literal, and the test asks
  // CheckStair for it, so a new depth has to be changed in all these places.
  s.lunghezze[0] = 0.3;
  s.lunghezze[3] = 1.2;
}
// A ramp is sized by its length: the sloping runs of each entry add up to ten times the height,
// 30.0, with landings not counted. The riser height keeps its default.
void RampPage(StairTypeSettingsData& s, int32_t type) {
  s.stair_type = type;
  s.level_by_length = 1;
  s.stair_height = kHeight;
  s.lunghezze[3] = 1.2;
  s.total_run_length = 10 * kHeight;
  for (int i = 1; i <= 11; ++i)
    s.interi[i] = 1;
}
// Sets the lengths at the two turns of a stair: b2 and c1 belong to the first, c3 and e1 to the
// second. Type 8 passes zero for c1 and c3 and sets cell 8 itself, where the others add it up from
// its parts.
void U(StairTypeSettingsData& s, double b2, double c1, double c3, double e1) {
  s.lunghezze[6] = b2;
  s.lunghezze[9] = c1;
  s.lunghezze[11] = c3;
  s.lunghezze[14] = e1;
  s.lunghezze[12] = s.lunghezze[16] = 1.2;
}

const std::vector<Golden>& Goldens() {
  static const std::vector<Golden> goldens = {
      {"stair-01.txt",
       [](StairTypeSettingsData& s) {
         // With n = 18 the run is 5.4 and the riser 3.0 / 19, as the flight has one riser more
         // than treads.
         StairPage(s, 1);
         s.interi[3] = n;
         s.lunghezze[4] = 0.3 * n;
         s.riser_height = kHeight / (n + 1);
       }},
      {"stair-02.txt",
       [](StairTypeSettingsData& s) {
         // Integer division gives (18 - 1) / 2 = 8 treads a flight. The landing counts as a tread
         // and the top needs one more riser, hence 8 + 8 + 2 = 18 risers of about 0.167.
         StairPage(s, 2);
         s.interi[4] = s.interi[6] = (n - 1) / 2;
         s.lunghezze[5] = s.lunghezze[7] = 0.3 * s.interi[4];
         s.lunghezze[6] = 1.2;
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6] + s.lunghezze[7];
         s.riser_height = kHeight / (s.interi[4] + s.interi[6] + 2);
       }},
      {"stair-03.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 3);
         // Six treads in each part. Cell 4 adds up to 2.4 + 1.8 + 2.4 = 6.6 and cell 8 to 0.9 +
         // 1.8 + 0.9 = 3.6, with 19 risers of about 0.158.
         s.interi[4] = s.interi[5] = s.interi[6] = n / 3;
         s.lunghezze[5] = s.lunghezze[7] = 0.4 * s.interi[4];
         s.lunghezze[9] = s.lunghezze[10] = 0.15 * s.interi[4];
         s.lunghezze[6] = 0.3 * s.interi[5];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6] + s.lunghezze[7];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[6] + s.lunghezze[10];
         s.riser_height = kHeight / (3 * s.interi[4] + 1);
       }},
      {"stair-04.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 4);
         // Two of the 18 treads are winders, which leaves 8 for each flight and makes 8 + 8 + 2 +
         // 1 = 19 risers.
         s.interi[4] = s.interi[8] = (n - 2) / 2;
         s.interi[5] = s.interi[7] = 1;
         s.interi[1] = 1;
         s.lunghezze[1] = 0.65;  // 1.0 clamped into 0.6 .. 0.65
         s.lunghezze[6] = s.lunghezze[9] = 1.25;
         s.lunghezze[12] = 1.2;
         s.lunghezze[5] = s.lunghezze[10] = 0.3 * s.interi[4];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10];
         s.riser_height = kHeight / (2 * s.interi[4] + 2 + 1);
       }},
      {"stair-05.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 5);
         s.interi[4] = s.interi[8] = n / 2;
         s.interi[1] = 1;
         s.lunghezze[1] = 1.0;
         s.lunghezze[6] = s.lunghezze[9] = 1.5;
         s.lunghezze[12] = 1.2;
         s.lunghezze[5] = s.lunghezze[10] = 0.3 * s.interi[4];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10];
         s.riser_height = kHeight / (2 * s.interi[4] + 2);
       }},
      {"stair-06.txt", nullptr},
      {"stair-07.txt", nullptr},
      {"stair-08.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 8);
         s.interi[4] = s.interi[11] = (n - 1) / 2;
         U(s, 1.5, 0, 0, 1.5);
         // 3.0 across is two flights of 1.2 and a gap of 0.6 between them.
         s.lunghezze[8] = 3.0;
         s.lunghezze[5] = s.lunghezze[15] = 0.3 * s.interi[4];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[13] = s.lunghezze[14] + s.lunghezze[15];
         s.riser_height = kHeight / (2 * s.interi[4] + 2);
       }},
      {"stair-09.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 9);
         // (18 - 2) / 3 is 5 treads a flight; with two landings and the last riser this makes 18
         // risers.
         s.interi[4] = s.interi[8] = s.interi[11] = (n - 2) / 3;
         U(s, 1.5, 1.5, 1.5, 1.5);
         s.lunghezze[5] = s.lunghezze[10] = s.lunghezze[15] = 0.3 * s.interi[4];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10] + s.lunghezze[11];
         s.lunghezze[13] = s.lunghezze[14] + s.lunghezze[15];
         s.riser_height = kHeight / (3 * s.interi[4] + 3);
       }},
      {"stair-10.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 10);
         s.interi[4] = s.interi[8] = s.interi[11] = (n - 2) / 3;
         // The first turn is a landing and the second has two winders, so the radius limit 1.25 -
         // 1.2 / 2 = 0.65 comes from the second turn's lengths. 15 treads, 2 winders, the landing
         // and the last riser make 19 risers.
         s.interi[9] = s.interi[10] = 1;
         s.interi[1] = 1;
         s.lunghezze[1] = 0.65;
         U(s, 1.5, 1.5, 1.25, 1.25);
         s.lunghezze[5] = s.lunghezze[10] = s.lunghezze[15] = 0.3 * s.interi[4];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10] + s.lunghezze[11];
         s.lunghezze[13] = s.lunghezze[14] + s.lunghezze[15];
         s.riser_height = kHeight / (3 * s.interi[4] + 2 + 2);
       }},
      {"stair-11.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 11);
         s.interi[4] = s.interi[8] = s.interi[11] = (n - 2) / 3;
         // Type 10 with the turns exchanged: winders in the first, a landing in the second, and
         // again 19 risers.
         s.interi[5] = s.interi[7] = 1;
         s.interi[1] = 1;
         s.lunghezze[1] = 0.65;
         U(s, 1.25, 1.25, 1.5, 1.5);
         s.lunghezze[5] = s.lunghezze[10] = s.lunghezze[15] = 0.3 * s.interi[4];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10] + s.lunghezze[11];
         s.lunghezze[13] = s.lunghezze[14] + s.lunghezze[15];
         s.riser_height = kHeight / (3 * s.interi[4] + 2 + 2);
       }},
      {"stair-12.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 12);
         s.interi[3] = n;
         s.lunghezze[4] = 1.2;
         // The sweep is the walking-line length over its radius: 5.4 / 1.8 = 3 radians, about
         // 171.9 degrees. The divisor is what 1.2 + 1.2 / 2 gives in doubles.
         s.angoli[0] = 0.3 * n * kDegrees / 1.7999999999999998;
         s.riser_height = kHeight / (n + 1);
       }},
      {"stair-13.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 13);
         s.interi[7] = s.interi[9] = (n - 1) / 2;
         s.lunghezze[4] = 1.2;
         // Each flight of 8 treads turns by 2.4 / 1.8 radians, about 76.4 degrees, on either side
         // of the 90 degree landing.
         s.angoli[0] = s.angoli[2] = 0.3 * s.interi[7] / 1.8 * kDegrees;
         s.angoli[1] = 90;
         s.riser_height = kHeight / (2 * s.interi[7] + 2);
       }},
      {"stair-14.txt",
       [](StairTypeSettingsData& s) {
         StairPage(s, 14);
         s.interi[3] = n;
         s.lunghezze[5] = 1.2;
         s.lunghezze[6] = 0.6;
         // The arc length of an ellipse has no elementary formula, so the sweep stands as a
         // worked-out number; it has to be found again when n, the half axes or the width change.
         s.angoli[0] = 3.6745985900 * kDegrees;  // the oval walking line (1.8, 1.2) reaches 0.3 x 18
         s.riser_height = kHeight / (n + 1);
       }},
      {"ramp-01.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 1);
         s.lunghezze[4] = 10 * kHeight;
       }},
      {"ramp-02.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 2);
         s.lunghezze[6] = 1.2;
         // The landing comes on top of the 30.0 of sloping run: 15 + 1.2 + 15 = 31.2.
         s.lunghezze[5] = s.lunghezze[7] = 5 * kHeight;
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6] + s.lunghezze[7];
       }},
      {"ramp-05.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 5);
         s.lunghezze[6] = s.lunghezze[9] = 1.5;
         s.lunghezze[12] = 1.2;
         s.lunghezze[5] = s.lunghezze[10] = 5 * kHeight;
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10];
       }},
      {"ramp-08.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 8);
         U(s, 1.5, 0, 0, 1.5);
         s.lunghezze[8] = 3.0;
         s.lunghezze[5] = s.lunghezze[15] = 5 * kHeight;
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[13] = s.lunghezze[14] + s.lunghezze[15];
       }},
      {"ramp-09.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 9);
         U(s, 1.5, 1.5, 1.5, 1.5);
         s.lunghezze[5] = s.lunghezze[10] = s.lunghezze[15] = 10 * kHeight / 3;
         s.total_run_length = s.lunghezze[5] + s.lunghezze[10] + s.lunghezze[15];
         s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
         s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10] + s.lunghezze[11];
         s.lunghezze[13] = s.lunghezze[14] + s.lunghezze[15];
       }},
      {"ramp-12.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 12);
         s.lunghezze[0] = 0.3;
         s.lunghezze[4] = 1.2;
         // 30.0 / 1.8 radians is about 955 degrees, more than two and a half turns, so this entry
         // also covers arcs longer than a full circle.
         s.angoli[0] = 10 * kHeight * kDegrees / 1.7999999999999998;
       }},
      {"ramp-13.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 13);
         s.lunghezze[4] = 1.2;
         s.angoli[1] = 90;
         s.angoli[0] = s.angoli[2] = 5 * kHeight / 1.8 * kDegrees;
       }},
      {"ramp-14.txt",
       [](StairTypeSettingsData& s) {
         RampPage(s, 14);
         s.lunghezze[5] = 6.0;
         s.lunghezze[6] = 4.0;
         s.angoli[0] = 5.3085335114 * kDegrees;  // the oval walking line (6.6, 4.6) reaches 30.0
       }},
  };
  return goldens;
}

// Types 6 (U) and 7 (Z): winders in both turns.
void UWithWinders(StairTypeSettingsData& s, int32_t type) {
  StairPage(s, type);
  // Four winders leave 14 treads, and 14 / 3 gives 4 a flight with the rest dropped: 12 + 4 + 1 =
  // 17 risers of about 0.176. Both types take the same values, and only the type number separates
  // them.
  s.interi[4] = s.interi[8] = s.interi[11] = (n - 4) / 3;
  s.interi[5] = s.interi[7] = s.interi[9] = s.interi[10] = 1;
  s.interi[1] = s.interi[2] = 1;
  s.lunghezze[1] = s.lunghezze[2] = 0.65;
  U(s, 1.25, 1.25, 1.25, 1.25);
  s.lunghezze[5] = s.lunghezze[10] = s.lunghezze[15] = 0.3 * s.interi[4];
  s.lunghezze[4] = s.lunghezze[5] + s.lunghezze[6];
  s.lunghezze[8] = s.lunghezze[9] + s.lunghezze[10] + s.lunghezze[11];
  s.lunghezze[13] = s.lunghezze[14] + s.lunghezze[15];
  s.riser_height = kHeight / (3 * s.interi[4] + 4 + 1);
}

// 17 significant digits bring back the same double when read; the longest result, with sign and
// exponent, has 24 characters and fits the buffer.
std::string Number(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string Cells(ZR_ParamAccessor& p, const char* name, int32_t count) {
  std::string line = name;
  for (int32_t i = 0; i < count; ++i)
    line += " " + Number(p.GetArrayDouble(name, i, -1));
  return line + "\n";
}

// The inputs, then what the generation wrote.
std::string Describe(const StairTypeSettingsData& s, ZR_ParamAccessor& p) {
  std::ostringstream out;
  out << "# inputs\n";
  out << "stair_type " << s.stair_type << "\nlevel_by_length " << s.level_by_length << "\n";
  out << "stair_height " << Number(s.stair_height) << "\nriser_height " << Number(s.riser_height) << "\n";
  out << "total_run_length " << Number(s.total_run_length) << "\n";
  out << Cells(p, "lunghezze", kStairLengthCells) << Cells(p, "interi", kStairIntegerCells)
      << Cells(p, "angoli", kStairAngleCells);
  out << "# written\n";
  const int32_t flights = static_cast<int32_t>(p.GetDouble("flight_number"));
  out << "flight_number " << flights << "\nZZYZX " << Number(p.GetDouble("ZZYZX")) << "\nlanguage "
      << Number(p.GetDouble("language")) << "\n";
  // All ten columns are written, even those after flight_number, so a value left in an unused
  // column shows up as a difference.
  out << Cells(p, "enne", 10) << Cells(p, "enne2", 10) << Cells(p, "tipo_scala", 10) << Cells(p, "dislivello", 10);
  out << "# rows: side column row x y centre_x centre_y mask\n";
  for (int32_t f = 0; f < flights && f < 10; ++f)
    for (int side = 0; side < 2; ++side) {
      const int32_t rows = static_cast<int32_t>(p.GetArrayDouble(side == 0 ? "enne" : "enne2", f, -1));
      for (int32_t r = 0; r < rows && r < 50; ++r) {
        // Each column has four cells, left x and y, then right x and y: the right side of column 1
        // starts at cell 6, and its mask is in cell 3.
        const int32_t c = 4 * f + 2 * side;
        out << (side == 0 ? "left " : "right ") << f << " " << r << " " << Number(p.GetArrayDouble("nodes", r, c))
            << " " << Number(p.GetArrayDouble("nodes", r, c + 1)) << " " << Number(p.GetArrayDouble("centri", r, c))
            << " " << Number(p.GetArrayDouble("centri", r, c + 1)) << " "
            << Number(p.GetArrayDouble("node_mask", r, 2 * f + side)) << "\n";
      }
    }
  return out.str();
}

// A blank line gives an empty list, which keeps the line numbers in the messages right; the amount
// of space between words does not matter.
std::vector<std::vector<std::string>> Tokens(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;)
      tokens.push_back(word);
    lines.push_back(tokens);
  }
  return lines;
}

class StairGolden : public StairSession, public ::testing::WithParamInterface<std::size_t> {
protected:
  void TearDown() override {
    snap_to_corners = true;
    StairSession::TearDown();
  }
};

TEST_P(StairGolden, MatchesItsFile) {
  const Golden& golden = Goldens()[GetParam()];
  SCOPED_TRACE(golden.file);
  StairTypeSettingsData& s = StairTypeSettings;
  // The settings are global and an entry sets only the cells it needs, so values of an earlier
  // entry would otherwise reach this one.
  s = StairTypeSettingsData{};
  if (golden.settings)
    golden.settings(s);
  else
    UWithWinders(s, std::string(golden.file) == "stair-06.txt" ? 6 : 7);
  const int32_t part = AddStairLibrary();
  ASSERT_GT(part, 0);
  ZR_ParamAccessor p = Defaults(part);
  p.Attach(p.params, true, false);
  ASSERT_EQ(StairGenerateParams(p), 0);
  const std::string written = Describe(s, p);
  // The independent check: straight stairs keep their 0.3 treads (not the tapered parts of type 3, not a
  // column that holds winders), circular ones one tread along the walking line about their centre.
  const bool straight = s.level_by_length == 0 && (s.stair_type <= 2 || s.stair_type == 5 || s.stair_type == 8 ||
                                                   s.stair_type == 9);
  const bool circular = s.stair_type == 12 || s.stair_type == 13;
  // Lengths of 1.2 and 1.2 give a radius of 1.8 about (2.4, 0). With both measures at zero
  // CheckStair leaves out the tread depths and does not use the centre.
  stair_check::CheckStair(p, straight ? 0.3 : 0.0, circular ? s.lunghezze[4] + s.lunghezze[3] / 2 : 0.0,
                          {s.lunghezze[3] + s.lunghezze[4], 0.0});

  const std::filesystem::path file = SourceDir() / "tests/stairs/golden" / golden.file;
  const char* refresh = std::getenv("SELVO_REFRESH_STAIR_GOLDEN");
  if (refresh != nullptr && std::string(refresh) == "1") {
    const std::filesystem::path temporary = file.string() + ".tmp";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the rename puts it in place of the old one.
    std::ofstream(temporary) << written;
    std::filesystem::rename(temporary, file);
    return;
  }
  std::ifstream in(file);
  ASSERT_TRUE(in.good()) << "no golden file " << file;
  // The extra brackets keep this from being read as a function declaration.
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto expected = Tokens(kept), actual = Tokens(written);
  ASSERT_EQ(actual.size(), expected.size()) << written;
  for (std::size_t l = 0; l < expected.size(); ++l) {
    ASSERT_EQ(actual[l].size(), expected[l].size()) << "line " << l + 1;
    for (std::size_t t = 0; t < expected[l].size(); ++t) {
      char* end = nullptr;
      const double want = std::strtod(expected[l][t].c_str(), &end);
      // Only a word that strtod reads to its end counts as a number; names and marks must match
      // exactly.
      if (end == expected[l][t].c_str() || *end != '\0') {
        EXPECT_EQ(actual[l][t], expected[l][t]) << "line " << l + 1;
        continue;
      }
      EXPECT_NEAR(std::strtod(actual[l][t].c_str(), nullptr), want, 1e-9) << "line " << l + 1 << " word " << t + 1;
    }
  }
}

// The upper end is left out, so this runs 0 to 21, for 14 stairs and 8 ramps. An entry added to
// the table is run only if this number grows with it.
INSTANTIATE_TEST_SUITE_P(EveryType, StairGolden, ::testing::Range<std::size_t>(0, 22),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name = Goldens()[info.param].file;
                           name = name.substr(0, name.find('.'));
                           // gtest takes only letters, digits and underscores in these names:
                           // stair-01.txt becomes stair_01.
                           for (char& c : name)
                             if (c == '-')
                               c = '_';
                           return name;
                         });

}  // namespace
