// The host's own writes: a file replaced whole or not at all, nothing left beside it, and a failure that
// names the file and the system's reason, whichever step failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "host/io/WholeFile.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The test framework builds a new fixture for each test, so each one starts with a TempFolder of
// its own and the listings below hold only what that test put there.
class WholeFile : public ::testing::Test {
protected:
  // Runs even when an ASSERT has ended the test early, so a planned failure cannot reach the next
  // test.
  void TearDown() override { IOTesting::StopFailing(); }
  // A file that cannot be opened reads as an empty string, which differs from the "earlier" and
  // "later" the tests expect.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Directory iteration has no fixed order. The comparisons hold because one name is expected each
  // time; a test expecting more would have to sort.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    return names;
  }
  TempFolder folder{"whole-file"};
};

TEST_F(WholeFile, EachFailedStepKeepsTheEarlierFileAndSaysWhy) {
  const std::string target = (folder / "out.txt").string();
  ASSERT_EQ(IO::WriteWhole(target, "earlier"), "");
  for (const IOTesting::WholeStepFailure& c : IOTesting::kWholeStepFailures) {
    // Lives for one pass of the loop, so each step fails on its own and the write after the loop
    // meets no planned failure.
    IOTesting::Failure failure(c.step, IO::ErrIO);
    EXPECT_EQ(IO::WriteWhole(target, std::string(100000, 'x')), "cannot write " + target + ": " + c.reason);
    EXPECT_EQ(Read(target), "earlier") << c.reason;
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"}) << c.reason;
  }
  ASSERT_EQ(IO::WriteWhole(target, "later"), "");
  EXPECT_EQ(Read(target), "later");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(WholeFile, APlaceThatCannotTakeTheFileIsNamedWithTheSystemsReason) {
  fs::create_directories(folder / "taken");
  // The first target lies in a folder that does not exist, the second is itself a folder. Listing
  // the names afterwards shows that "missing" was not created on the way and that no temporary
  // file stayed beside "taken".
  struct Case {
    fs::path target;
    const char* reason;
  } cases[] = {{folder / "missing" / "out.txt", "No such file or directory"}, {folder / "taken", "Is a directory"}};
  for (const Case& c : cases) {
    EXPECT_EQ(IO::WriteWhole(c.target.string(), "bytes"), "cannot write " + c.target.string() + ": " + c.reason);
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"}) << c.target;
  }
}

}  // namespace
