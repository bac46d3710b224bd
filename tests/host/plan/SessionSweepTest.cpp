// A whole session through an add-on, swept over failures: each allocation in turn fails, then each
// host operation and request is refused. Every run ends with status 0 or 1 (a message when 1), never a
// crash, and once the session is reset no memory block is left alive that was not there before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/api/HostOperations.h"
#include "host/core/HostCore.h"
#include "host/gsroot/MemoryManager.h"
#include "host/shell/Shell.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Fixture {
  const char* name;
  const char* addon;   // under the build's addons/
  const char* script;  // under the sources
  const char* homeFile = nullptr;  // a file beside the script that the session finds in the home folder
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

INSTANTIATE_TEST_SUITE_P(Fixtures, SessionSweep,
                         ::testing::Values(Fixture{"Elements", "ElementsFixture.so", "tests/fixtures/elements/session.txt"},
                                           Fixture{"Addon", "FixtureAddon.so", "tests/fixtures/addon/session.txt"},
                                           Fixture{"Facade", "Vistrano.so", "tests/fixtures/facade/session.txt", "photo.bmp"}),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

}  // namespace
