// Every example session under examples/ runs through the built host and writes exactly the results kept
// in its expected/ folder, byte for byte (scripts/run-example.sh --update-expected refreshes them after an
// intended change).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

fs::path Source() { return fs::path(std::getenv("SELVO_SOURCE_DIR")); }

std::vector<std::string> Examples() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SELVO_EXAMPLES_DIR))
    if (fs::exists(entry.path() / "session.txt"))
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs a shell command, answering its exit status and what it printed.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return -1;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, got);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class ExampleTest : public testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, WritesItsExpectedResults) {
  const std::string example = GetParam();
  ASSERT_TRUE(fs::is_directory(Source() / "examples" / example / "expected"))
      << "no expected results: run scripts/run-example.sh --update-expected " << example;
  TempFolder work("example-" + example);
  std::string output;
#ifdef SELVO_EXAMPLES_RUN_ONLY
  const std::string mode = "";
#else
  const std::string mode = " --check";
#endif
  int status = RunCommand("bash " + Quoted(Source() / "scripts/run-example.sh") + mode + " --build " +
                       Quoted(std::getenv("SELVO_BINARY_DIR")) + " --work " + Quoted(work) + " " + example,
                   output);
  EXPECT_EQ(status, 0) << output;
  if (status != 0)
    work.Keep();  // what the failed run wrote stays for a look
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(Examples()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
