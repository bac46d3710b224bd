/*
 * Queries a small library of parts for subtype relations and for a part by its identity, on a host
 * running inside the test process. The fixture writes one file per part into a temporary folder
 * and loads that folder as a library, so the parent chains the tests climb are real library data.
 * It then counts the live locations, and the count must be the same when the test ends. A test
 * that is handed a location therefore has to delete it.
 */
#include "common/library/ZR_LibPartQueries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/io/IOTesting.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Joins two GUIDs as {main}-{revision}. Parts are matched by the first half, so a parent named
// with another second half still leads to the same part.
std::string Id(const char* main, const char* revision = "00000000-0000-0000-0000-000000000000") {
  return std::string("{") + main + "}-{" + revision + "}";
}

const std::string kGeneral = ZR_GeneralGDLObjectId;
const std::string kFurniture = Id("AAAAAAAA-0000-0000-0000-000000000001");
const std::string kSeat = Id("AAAAAAAA-0000-0000-0000-000000000002");
const std::string kChair = Id("AAAAAAAA-0000-0000-0000-000000000003");
const std::string kLoopA = Id("BBBBBBBB-0000-0000-0000-000000000001");
const std::string kLoopB = Id("BBBBBBBB-0000-0000-0000-000000000002");

// General object <- Furniture <- Seat <- Chair; Stool's parent is not loaded; LoopA and LoopB are each
// other's parent.
class LibPartQueries : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    Part("General GDL Object", kGeneral, "");
    Part("Furniture", kFurniture, kGeneral);
    Part("Seat", kSeat, kFurniture);
    Part("Chair", kChair, kSeat);
    // The armchair names its parent in another revision: still the same part.
    Part("Armchair", Id("AAAAAAAA-0000-0000-0000-000000000004"),
         Id("AAAAAAAA-0000-0000-0000-000000000002", "00000000-0000-0000-0000-000000000009"));
    Part("Stool", Id("CCCCCCCC-0000-0000-0000-000000000001"), Id("DDDDDDDD-0000-0000-0000-000000000001"));
    Part("LoopA", kLoopA, kLoopB);
    Part("LoopB", kLoopB, kLoopA);
    std::string error;
    // The folder is added only once all the files are written, so a part may name a parent that is
    // written after it, as LoopA does with LoopB.
    ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
    locations = IOTesting::LiveLocationCount();
  }
  void TearDown() override {
    EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the library is read. The strings go into the JSON unescaped and must hold no quotes or
  // backslashes.
  void Part(const char* name, const std::string& identity, const std::string& parent) {
    std::ofstream(folder / (std::string(name) + ".gsm"))
        << R"({"type": "object", "identity": ")" << identity << R"(", "subtype": ")" << parent
        << R"(", "parameters": []})";
  }

  TempFolder folder{"libquery"};
  int64_t locations = 0;
};

TEST_F(LibPartQueries, SubtypeAnswersAsATable) {
  // answered is the expected return value and isSubtype the expected output. They differ in
  // meaning: a complete chain that does not contain the subtype is answered with false, while a
  // broken or circular chain is not answered at all.
  struct Case {
    const char* label;
    std::string subtype;
    const char* part;
    bool direct;
    bool answered;
    bool isSubtype;
  } cases[] = {
      {"direct child", kSeat, "Chair", true, true, true},
      {"direct child in another revision", kSeat, "Armchair", true, true, true},
      {"grandchild with direct only", kFurniture, "Chair", true, true, false},
      {"grandchild", kFurniture, "Chair", false, true, true},
      {"up to the general object", kGeneral, "Chair", false, true, true},
      {"not below the subtype", kChair, "Seat", false, true, false},
      {"a part is no subtype of itself", kChair, "Chair", false, true, false},
      {"broken parent chain", kFurniture, "Stool", false, false, false},
      {"parents in a circle", kFurniture, "LoopA", false, false, false},
      {"unknown part", kFurniture, "Sofa", false, false, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a query that leaves its output unwritten
    // fails, even in the cases that return false.
    bool isSubtype = !c.isSubtype;
    EXPECT_EQ(ZR_IsLibPartSubtypeOf(c.subtype.c_str(), c.part, isSubtype, c.direct), c.answered) << c.label;
    EXPECT_EQ(isSubtype, c.isSubtype) << c.label;
  }
}

TEST_F(LibPartQueries, MissingPartsAreNotAnswered) {
  HostCore::SetLibraryPartMissing(HostCore::FindLibraryPart("Seat"), true);
  bool isSubtype = true;
  // Seat's own parent is loaded, so it is the missing mark on Seat itself that stops the answer.
  EXPECT_FALSE(ZR_IsLibPartSubtypeOf(kFurniture.c_str(), "Seat", isSubtype, false));
  EXPECT_FALSE(isSubtype);
  // Chair's parent is missing: the walk up cannot go on.
  EXPECT_FALSE(ZR_IsLibPartSubtypeOf(kFurniture.c_str(), "Chair", isSubtype, false));
  API_LibPart part{};
  EXPECT_FALSE(ZR_FindLibPartByUnID(kSeat.c_str(), part));
  EXPECT_EQ(part.location, nullptr);
}

TEST_F(LibPartQueries, FindByIdentityHandsTheLocationToTheCaller) {
  API_LibPart part{};
  ASSERT_TRUE(ZR_FindLibPartByUnID(kChair.c_str(), part));
  EXPECT_EQ(part.index, HostCore::FindLibraryPart("Chair"));
  ASSERT_NE(part.location, nullptr);
  // The location now belongs to the test. Without this delete the count in TearDown would be one
  // too high.
  delete part.location;
  EXPECT_FALSE(ZR_FindLibPartByUnID(Id("EEEEEEEE-0000-0000-0000-000000000000").c_str(), part));
  EXPECT_FALSE(ZR_FindLibPartByUnID("", part));
}

}  // namespace
