// Stair objects in the plan: the 22 stairs of the stair engine's golden files, placed in a grid, each
// drawn from its arrays (outlines, treads, shaded landings, walking lines, handrails, hotspots while
// edited). The drawing is kept in tests/fixtures/stairs/plan.svg for a person to look at; the test
// rewrites it with SELVO_REFRESH_STAIR_GOLDEN=1 (scripts/refresh-stair-golden.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/InProcessHost.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/IOTesting.h"

namespace {

// Without the variable, paths are taken from the current directory.
std::filesystem::path Source() {
  const char* source = std::getenv("SELVO_SOURCE_DIR");
  return source != nullptr ? source : ".";
}

// The result points into the handle's own block, so it is good only until that block is freed or
// moved. The name must match in case, and an unknown name gives null.
API_AddParType* Param(GSHandle params, const char* name) {
  API_AddParType* records = reinterpret_cast<API_AddParType*>(*params);
  for (int32_t i = 0; i < API_AddParCount(params); ++i)
    if (std::strcmp(records[i].name, name) == 0)
      return &records[i];
  return nullptr;
}

// Arrays are stored row by row: in the 40-column "nodes", row 2, column 5 is cell 85. The range
// check keeps a bad index from being written, but an ASSERT here leaves only this helper, so the
// caller carries on with the test marked as failed.
void SetCell(GSHandle params, const char* name, int32_t row, int32_t column, double value) {
  API_AddParType* p = Param(params, name);
  ASSERT_NE(p, nullptr) << name;
  ASSERT_TRUE(row < p->dim1 && column < p->dim2) << name;
  reinterpret_cast<double*>(*p->value.array)[row * p->dim2 + column] = value;
}

// What a golden file says the engine wrote: counts, kinds and the rows of every column.
struct Written {
  int32_t flights = 0;
  double height = 0;
  // One value for each of the ten flight slots, whether the stair uses the slot or not.
  std::vector<double> enne, enne2, kinds;
  struct Row {
    int side, column, row;
    double x, y, cx, cy, mask;
  };
  std::vector<Row> rows;
};

// Reads line by line, with the first word choosing the field; lines with another key are passed
// over. A file that cannot be opened gives an empty Written, which the grid test catches by asking
// for ten values in enne.
Written ReadGolden(const std::filesystem::path& file) {
  Written w;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    // Reads numbers until the line ends or a word is not one, so the caller has to check the
    // count.
    auto list = [&words] {
      std::vector<double> v;
      for (double x; words >> x;)
        v.push_back(x);
      return v;
    };
    if (key == "flight_number")
      words >> w.flights;
    else if (key == "ZZYZX")
      words >> w.height;
    else if (key == "enne")
      w.enne = list();
    else if (key == "enne2")
      w.enne2 = list();
    else if (key == "tipo_scala")
      w.kinds = list();
    else if (key == "left" || key == "right") {
      // The side becomes 0 for left and 1 for right, the offset Place uses to choose the cell
      // pair.
      Written::Row r{key == "left" ? 0 : 1, 0, 0, 0, 0, 0, 0, 0};
      words >> r.column >> r.row >> r.x >> r.y >> r.cx >> r.cy >> r.mask;
      w.rows.push_back(r);
    }
  }
  return w;
}

class StairDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder((Source() / "resources/stairs/library").string(), error)) << error;
    // Looked up after the library is added. Place uses this number, and the grid test looks for it
    // in the label a cross would carry.
    part = HostCore::FindLibraryPart("Selvo_STAIR");
    ASSERT_GT(part, 0);
  }

  // A stair object at the point holding what the golden file says was written.
  API_Element Place(const Written& w, const API_Coord& at, double angle, bool mirrored, bool rails, bool editing) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    e.object.libInd = part;
    e.object.pos = at;
    e.object.angle = angle;
    e.object.reflected = mirrored;
    e.object.xRatio = e.object.yRatio = 1.0;
    API_ElementMemo memo{};
    EXPECT_EQ(HostLibPartGetParams(part, nullptr, nullptr, nullptr, &memo.params), NoError);
    Param(memo.params, "flight_number")->value.real = w.flights;
    Param(memo.params, "ZZYZX")->value.real = w.height;
    // All ten slots are written, also those past the stair's flights, so none keeps a default.
    // Each of the three lists must therefore hold ten values.
    for (int32_t f = 0; f < 10; ++f) {
      SetCell(memo.params, "enne", 0, f, w.enne[f]);
      SetCell(memo.params, "enne2", 0, f, w.enne2[f]);
      SetCell(memo.params, "tipo_scala", 0, f, w.kinds[f]);
      for (int side = 0; side < 2; ++side)
        SetCell(memo.params, "handrail", f, side, rails ? 1.0 : 0.0);
    }
    // The golden rows fill only part of the table. Clearing it first leaves zeros in the cells no
    // row names, instead of the part's default nodes.
    for (int32_t r = 0; r < 50; ++r)
      for (int32_t c = 0; c < 40; ++c)
        SetCell(memo.params, "nodes", r, c, 0.0);
    for (const Written::Row& r : w.rows) {
      // Each stair column takes four cells: left x and y, then right x and y. Column 1 on the
      // right starts at 4 + 2 = 6, so x goes to cell 6 and y to cell 7; ten columns fill the 40
      // cells. "centri" has the same layout.
      const int32_t c = 4 * r.column + 2 * r.side;
      SetCell(memo.params, "nodes", r.row, c, r.x);
      SetCell(memo.params, "nodes", r.row, c + 1, r.y);
      SetCell(memo.params, "centri", r.row, c, r.cx);
      SetCell(memo.params, "centri", r.row, c + 1, r.cy);
    }
    SetCell(memo.params, "in_editing", 0, 1, editing ? 1.0 : 0.0);
    EXPECT_EQ(HostElementCreate(&e, &memo), NoError);
    HostElementMemoFree(&memo);
    return e;
  }

  // Counts plain text matches, so a fragment needs its closing quote where a longer class name
  // could begin the same way.
  static int Count(const std::string& svg, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = svg.find(fragment); at != std::string::npos; at = svg.find(fragment, at + 1))
      ++n;
    return n;
  }

  int32_t part = 0;
};

TEST_F(StairDrawing, TheGoldenStairsInAGrid) {
  const char* names[] = {"stair-01", "stair-02", "stair-03", "stair-04", "stair-05", "stair-06", "stair-07",
                         "stair-08", "stair-09", "stair-10", "stair-11", "stair-12", "stair-13", "stair-14",
                         "ramp-01",  "ramp-02",  "ramp-05",  "ramp-08",  "ramp-09",  "ramp-12",  "ramp-13",
                         "ramp-14"};
  // What the drawing must contain, added up from the golden files while the stairs are placed, so
  // that the counts follow the data.
  int columns = 0, flights = 0, shaded = 0, railed = 0, stairs = 0;
  for (int i = 0; i < 22; ++i) {
    const Written w = ReadGolden(Source() / "tests/stairs/golden" / (std::string(names[i]) + ".txt"));
    ASSERT_EQ(w.enne.size(), 10u) << names[i];
    const bool ramp = names[i][0] == 'r';
    // Stairs in rows of seven 12 m apart; ramps, long as they are, in a row of their own 40 m apart.
    const API_Coord at = ramp ? API_Coord{40.0 * (i - 14), -40.0} : API_Coord{12.0 * (i % 7), 14.0 * (i / 7)};
    // One stair turned and mirrored, one with its handrails, one being edited.
    Place(w, at, i == 3 ? 0.5 : 0.0, i == 3, i == 1, i == 5);
    ++stairs;
    // Each flight gives one column. Kind 0 adds treads, kinds 1 and 2 add a shaded area, and any
    // other kind adds neither. With handrails on, each flight has two, one for each side.
    for (int32_t f = 0; f < w.flights; ++f) {
      ++columns;
      flights += w.kinds[f] == 0 ? 1 : 0;
      shaded += w.kinds[f] == 1 || w.kinds[f] == 2 ? 1 : 0;
      railed += i == 1 ? 2 : 0;
    }
  }
  const std::string svg = HostCore::DrawPlanSvg();
  EXPECT_EQ(Count(svg, "class=\"stair-column\""), columns);
  EXPECT_EQ(Count(svg, "class=\"stair-treads\""), flights);
  EXPECT_EQ(Count(svg, "fill=\"#d7d7d7\""), shaded);
  EXPECT_EQ(Count(svg, "class=\"stair-handrail\""), railed);
  EXPECT_EQ(Count(svg, "class=\"stair-walking-line\""), stairs);
  EXPECT_EQ(Count(svg, "class=\"stair-arrow\""), stairs);
  // Unlike the other counts this one is fixed, for the stair at index 5, so it must be changed by
  // hand if that golden file or the choice of edited stair changes.
  EXPECT_EQ(Count(svg, "class=\"hotspot\""), 2 * 17) << "the nodes of the edited stair (type 6)";
  EXPECT_EQ(svg.find(">part " + std::to_string(part) + "</text>"), std::string::npos) << "no stair drawn as a cross";

  const std::filesystem::path kept = Source() / "tests/fixtures/stairs/plan.svg";
  const char* refresh = std::getenv("SELVO_REFRESH_STAIR_GOLDEN");
  if (refresh != nullptr && std::string(refresh) == "1") {
    std::filesystem::create_directories(kept.parent_path());
    const std::filesystem::path temporary = kept.string() + ".tmp";
    // The unnamed stream is closed at the end of this statement, so the whole drawing is on disk
    // before the rename puts it in place of the kept one.
    std::ofstream(temporary) << svg;
    std::filesystem::rename(temporary, kept);
    return;
  }
  std::ifstream in(kept);
  // The extra brackets keep this from being read as a function declaration. A missing file reads
  // as empty text and so fails the comparison.
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(svg, before) << "the kept drawing differs: refresh it and look at it";
}

TEST_F(StairDrawing, APartWithoutTheStairsArraysKeepsItsCross) {
  std::string folder, error;
  IOTesting::NewTestFolder().ToPath(folder);
  // A part of the stair's name without its arrays, in a library read first.
  std::ofstream(folder + "/Selvo_STAIR.gsm") << R"({"A": 1.0, "B": 1.0})";
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ASSERT_TRUE(HostCore::AddLibraryFolder(folder, error)) << error;
  API_Element e{};
  e.header.typeID = APIElem::Object;
  // Looked up anew, because the fixture's number was taken from the library loaded before the
  // reset.
  e.object.libInd = HostCore::FindLibraryPart("Selvo_STAIR");
  e.object.pos = {1, 1};
  e.object.xRatio = e.object.yRatio = 1.0;
  ASSERT_EQ(HostElementCreate(&e, nullptr), NoError);
  const std::string svg = HostCore::DrawPlanSvg();
  // The stair's name alone does not bring up the stair drawing; without the arrays the object
  // still shows, as a cross with its number.
  EXPECT_EQ(Count(svg, "stair-column"), 0);
  EXPECT_NE(svg.find(">part " + std::to_string(e.object.libInd) + "</text>"), std::string::npos) << svg;
}

}  // namespace
