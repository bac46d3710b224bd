// Every example session under examples/ runs through the built host and writes exactly the results kept
// in its expected/ folder, byte for byte (scripts/run-example.sh --update-expected refreshes them after an
// intended change); every project it wrote loads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  if (status != 0) {
    work.Keep();  // what the failed run wrote stays for a look
    return;
  }
  // Every project the session wrote loads back into a fresh host with the example's add-ons and home: the
  // loader, strict as it is (an element given twice, a reference unresolved), refuses none of them.
  const fs::path out = work / "out" / example;
  const fs::path empty = work / "empty.txt";
  std::ofstream{empty};
  // The example's own add-ons load with it, as in its session.
  std::string addons;
  std::istringstream names(ReadText(Source() / "examples" / example / "addon"));
  for (std::string name; names >> name;)
    addons += " --addon build/addons/" + name + ".so";
  int projects = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() != ".json" || ReadText(entry.path()).rfind("{\n  \"format\": \"selvo-project\"", 0) != 0)
      continue;
    ++projects;
    const fs::path again = work / "again" / entry.path().stem();
    std::string loaded;
    int reloaded = RunCommand("cd " + Quoted(work) + " && build/bin/selvo-host run" + addons + " --script " + Quoted(empty) +
                                  " --out " + Quoted(again) + " --home " + Quoted(out / "home") +
                                  " --project " + Quoted(entry.path()),
                              loaded);
    EXPECT_EQ(reloaded, 0) << entry.path().filename() << ": " << loaded;
  }
  EXPECT_GT(projects, 0) << "the session saves its project";
  if (HasFailure())
    work.Keep();
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(Examples()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
