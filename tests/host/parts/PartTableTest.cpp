// The part table: a placed object's part finds its row by name, as the library finds parts (case
// ignored), and the plan draws it with that row's drawer; a part without a row is drawn as any part
// is, a cross with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/api/APIGuid.h"
#include "host/api/APIParameters.h"
#include "host/core/InProcessHost.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/IOTesting.h"
#include "host/parts/PartTable.h"

namespace {

class PartTable : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    std::string folder, error;
    IOTesting::NewTestFolder().ToPath(folder);
    // A part the table names, written in other case than its row, and one it does not name.
    std::ofstream(folder + "/wall.gsm") << R"({"name": "gd3_wall", "A": 1.0, "B": 1.0})";
    std::ofstream(folder + "/UNLISTED.gsm") << R"({"A": 1.0, "B": 1.0})";
    ASSERT_TRUE(HostCore::AddLibraryFolder(folder, error)) << error;
  }

  // An object of the part at the point; with a base line of two nodes from it when `line` is set.
  static API_Element Place(const char* part, double x, double y, bool line) {
    API_Element e{};
    e.header.typeID = APIElem::Object;
    e.object.libInd = HostCore::FindLibraryPart(part);
    e.object.pos = {x, y};
    e.object.xRatio = e.object.yRatio = 1.0;
    API_ElementMemo memo{};
    if (line) {
      API_AddParType p{};
      std::snprintf(p.name, sizeof p.name, "%s", "perimetro_base");
      p.typeID = API_ParT_RealNum;
      p.dim1 = 2;
      p.dim2 = 4;
      const double cells[] = {0, 0, 0, 0, 5, 0, 0, 0};
      p.value.array = BMAllocateHandle(sizeof cells, ALLCLEAR, 0);
      std::memcpy(*p.value.array, cells, sizeof cells);
      memo.params = BMAllocateHandle(sizeof p, ALLCLEAR, 0);
      std::memcpy(*memo.params, &p, sizeof p);
    }
    EXPECT_EQ(HostElementCreate(&e, line ? &memo : nullptr), NoError);
    HostElementMemoFree(&memo);
    return e;
  }

  // The plan's group of the element.
  static std::string Group(const std::string& svg, const API_Element& e) {
    const std::size_t at = svg.find(APIGuidToGSGuid(e.header.guid).ToString());
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? std::string() : svg.substr(at, svg.find("</g>", at) - at);
  }

  static const HostCore::StoredElement& Stored(const API_Element& e) {
    HostCore::ElementDatabase& db = HostCore::ElementDatabase::Instance();
    return *db.Find(*db.FindGuid(e.header.guid));
  }
};

TEST_F(PartTable, APartFindsItsRowByNameAndIsDrawnByItsDrawer) {
  const API_Element wall = Place("GD3_WALL", 0, 0, true);
  const HostCore::PartEntry* row = HostCore::FindPartEntry(Stored(wall));
  ASSERT_NE(row, nullptr);
  EXPECT_NE(std::find(row->names.begin(), row->names.end(), "GD3_WALL"), row->names.end());
  const std::string group = Group(HostCore::DrawPlanSvg(), wall);
  EXPECT_NE(group.find("<polyline class=\"wall\""), std::string::npos) << group;
  EXPECT_EQ(group.find("#c62828"), std::string::npos) << "no cross: " << group;
}

TEST_F(PartTable, APartWithoutARowIsACrossWithItsName) {
  const API_Element other = Place("UNLISTED", 10, 10, false);
  EXPECT_EQ(HostCore::FindPartEntry(Stored(other)), nullptr);
  const std::string group = Group(HostCore::DrawPlanSvg(), other);
  EXPECT_NE(group.find("stroke=\"#c62828\""), std::string::npos) << group;
  // The name the plan gives a placed part (no name provider registered: its number).
  EXPECT_NE(group.find(">part " + std::to_string(other.object.libInd) + "</text>"), std::string::npos) << group;
}

}  // namespace
