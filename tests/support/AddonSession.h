#pragma once
// An add-on's session in the stand-in host, run in this process exactly as selvo-host runs it: a folder
// of its own under the system's temporary folder (TempFolder.h), a home folder, the script written
// there, and the messages and journal to look at afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/shell/Shell.h"
#include "tests/support/TempFolder.h"

namespace AddonSessionSupport {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The fixture: `prefix` names the test folder ("selvo-<prefix>-<pid>-<n>"), `addon` the add-on file
// among the built add-ons.
class AddonSession : public ::testing::Test {
protected:
  AddonSession(const std::string& prefix, std::string addon) : root(prefix), addon_(std::move(addon)) {}

  void SetUp() override {
    options.addons = {std::string(std::getenv("SELVO_BINARY_DIR")) + "/addons/" + addon_};
    options.home = (root / "home").string();
    options.out = (root / "out").string();
  }

  // Plays the script; the messages and the journal are kept. Answers the shell's status.
  int Run(const std::string& script) {
    WriteFile(root / "session.txt", script);
    options.script = (root / "session.txt").string();
    std::ostringstream out;
    const int status = HostShell::Run(options, out);
    messages = out.str();
    journal = ReadFile(root / "out/journal.txt");
    return status;
  }

  TempFolder root;
  HostShell::RunOptions options;
  std::string messages;
  std::string journal;

private:
  std::string addon_;
};

}  // namespace AddonSessionSupport
