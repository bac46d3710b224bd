// A whole session through an add-on, swept over failures: each allocation in turn fails, then each
// host operation and request is refused, then each step of each file the host writes (project, plan,
// journal, library parts, module files, rendered pictures) fails. Every run ends with status 0 or 1 (a
// message when 1), never a crash, and once the session is reset no memory block is left alive that was
// not there before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/api/HostOperations.h"
#include "host/core/HostCore.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "host/shell/Shell.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Fixture {
  const char* name;
  const char* addon;   // under the build's addons/
  const char* script;  // under the sources
  const char* homeFile = nullptr;  // a file beside the script that the session finds in the home folder
  const char* project = nullptr;   // a project (relative to the script) that the session starts from
};

// Test names and CTest names carry the fixture's name, not its bytes.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }

class SessionSweep : public ::testing::TestWithParam<Fixture> {
protected:
  void SetUp() override {
    const fs::path source = std::getenv("SELVO_SOURCE_DIR");
    const fs::path binary = std::getenv("SELVO_BINARY_DIR");
    options.addons = {(binary / "addons" / GetParam().addon).string()};
    options.script = (source / GetParam().script).string();
    options.out = (root / "out").string();
    options.home = (root / "home").string();
    if (GetParam().project != nullptr)
      options.project = (fs::path(options.script).parent_path() / GetParam().project).string();
    if (GetParam().homeFile != nullptr) {
      fs::create_directories(root / "home");
      fs::copy_file(fs::path(options.script).parent_path() / GetParam().homeFile, root / "home" / GetParam().homeFile);
    }
    HostCore::ResetSession();
    blocks = GSRootTesting::LiveBlockCount();
  }
  void TearDown() override {
    GSRootTesting::StopFailingAllocations();
    HostCore::ResetSession();
  }

  // Runs the session once; checks how it ended and that it left no block behind.
  int RunChecked(const std::string& what) {
    std::ostringstream messages;
    int status = HostShell::Run(options, messages);
    GSRootTesting::StopFailingAllocations();
    EXPECT_TRUE(status == 0 || status == 1) << what << ": " << status;
    if (status != 0) {
      EXPECT_NE(messages.str().find("selvo-host: "), std::string::npos) << what;
    }
    HostCore::ResetSession();
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks) << what << ": blocks left alive";
    return status;
  }

  TempFolder root{"sweep"};
  HostShell::RunOptions options;
  int64_t blocks = 0;
};

TEST_P(SessionSweep, EachFailedAllocationEndsTheSessionCleanly) {
  ASSERT_EQ(RunChecked("no failure"), 0);
  int32_t k = 0;
  for (;; ++k) {
    GSRootTesting::FailAllocations(k, 1);
    std::ostringstream messages;
    int status = HostShell::Run(options, messages);
    const bool reached = GSRootDetail::failCount == 0;
    GSRootTesting::StopFailingAllocations();
    EXPECT_TRUE(status == 0 || status == 1) << "allocation " << k;
    if (status != 0) {
      EXPECT_NE(messages.str().find("selvo-host: "), std::string::npos) << "allocation " << k;
    }
    HostCore::ResetSession();
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks) << "allocation " << k << ": blocks left alive";
    if (!reached)
      break;
    ASSERT_LT(k, 100000) << "the sweep does not end";
  }
  EXPECT_GT(k, 0) << "the session allocates";
}

// Every file the host writes for the session fails in turn at each step of its write: the session still
// ends cleanly, the user is told which file and the system's reason (in the journal, or in the message
// when the journal itself or the project could not be written), a file that was not written is never
// reported saved, and nothing half written is left anywhere.
// Sessions that write files of more kinds, too long to run once per allocation, are swept for their
// file writes only.
using FileWriteSweep = SessionSweep;

TEST_P(FileWriteSweep, EachFailedFileWriteEndsTheSessionCleanly) {
  ASSERT_EQ(RunChecked("no failure"), 0);
  for (const IOTesting::WholeStepFailure& broken : IOTesting::kWholeStepFailures) {
    for (int32_t k = 0;; ++k) {
      const std::string what = std::string(broken.reason) + " at write " + std::to_string(k);
      fs::remove_all(root / "out");
      IOTesting::FailNext(broken.step, IO::ErrIO, k);
      std::ostringstream messages;
      const int status = HostShell::Run(options, messages);
      const bool reached = !IOTesting::Pending();
      IOTesting::StopFailing();
      HostCore::ResetSession();
      EXPECT_TRUE(status == 0 || status == 1) << what << ": " << status;
      for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << what << ": " << entry.path();
      if (!reached)
        break;
      std::ifstream in(root / "out/journal.txt", std::ios::binary);
      const std::string journal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string told = messages.str() + journal;
      const std::size_t at = told.find("cannot write ");
      ASSERT_NE(at, std::string::npos) << what << ": " << messages.str();
      const std::size_t end = told.find(std::string(": ") + broken.reason, at);
      ASSERT_NE(end, std::string::npos) << what << ": " << told.substr(at, 300);
      // The write that failed is not reported as a save (a later write of the same file may succeed).
      const std::string file = told.substr(at + 13, end - at - 13);
      const std::size_t failed = journal.find("cannot write " + file + ": ");
      if (failed != std::string::npos) {
        const std::size_t next = journal.find('\n', failed) + 1;
        const std::string after = journal.substr(next, journal.find('\n', next) - next);
        EXPECT_NE(after, "library part saved " + file) << what;
        EXPECT_NE(after.rfind("module saved " + file + " ", 0), 0u) << what;
      }
      ASSERT_LT(k, 1000) << "the sweep does not end";
    }
  }
}

TEST_P(SessionSweep, EachRefusedOperationEndsTheSessionCleanly) {
  std::vector<std::string> names = {"IPOI", "ILIN", "IPOL", "DRLI"};
#define HOST_OP(slot, name, params, args) names.push_back(#name);
#include "host/api/HostOperations.def"
#undef HOST_OP
  // A host does not refuse to take memory back.
  std::erase_if(names, [](const std::string& name) { return name.ends_with("Free"); });
  for (GSErrCode error : {APIERR_REFUSED, APIERR_MEMFULL})
    for (const std::string& name : names) {
      options.refusals = {{name, error}};
      RunChecked("refused " + name);
    }
}

const Fixture kFixtures[] = {
    Fixture{"Elements", "ElementsFixture.so", "tests/fixtures/elements/session.txt"},
    Fixture{"Addon", "FixtureAddon.so", "tests/fixtures/addon/session.txt"},
    Fixture{"Facade", "Vistrano.so", "tests/fixtures/facade/session.txt", "photo.bmp"},
};
const Fixture kWritingFixtures[] = {
    kFixtures[0], kFixtures[1], kFixtures[2],
    // Module files and library parts, each written twice, on a project that holds elements already.
    Fixture{"Keep", "ElementsFixture.so", "tests/fixtures/elements/keep-session.txt", nullptr,
            "../../../examples/plan-session/project.json"},
};

std::string FixtureName(const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Fixtures, SessionSweep, ::testing::ValuesIn(kFixtures), FixtureName);
INSTANTIATE_TEST_SUITE_P(Fixtures, FileWriteSweep, ::testing::ValuesIn(kWritingFixtures), FixtureName);

}  // namespace
