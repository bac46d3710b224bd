// The resource compiler refuses resource folders that would give an add-on wrong or missing texts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* name;
  std::map<std::string, std::string> files;  // path under the resource folder -> content
  const char* message;                       // "" when the folder compiles
};

// Gives all five languages the same text, a complete and equal set, so that a case built on it
// with With or Without differs from a good folder in one point.
std::map<std::string, std::string> Lists(const std::string& base, const std::string& text) {
  std::map<std::string, std::string> files;
  for (const char* language : {"it", "en", "fr", "de", "es"})
    files["strings/" + base + "." + language + ".txt"] = text;
  return files;
}

// Takes the map by value and changes that copy. A path already present gets the new text, as the
// French list does in UnequalLists; a new path is added.
std::map<std::string, std::string> With(std::map<std::string, std::string> files, const std::string& path, const std::string& text) {
  files[path] = text;
  return files;
}

std::map<std::string, std::string> Without(std::map<std::string, std::string> files, const std::string& path) {
  files.erase(path);
  return files;
}

class ResourceCompiler : public ::testing::TestWithParam<Case> {};

// Writes the case's files into a folder of its own, runs selvo-rc on it, then checks the exit
// status and what went to standard error.
TEST_P(ResourceCompiler, ChecksTheFolder) {
  const Case& c = GetParam();
  const TempFolder root("rc");
  for (const auto& [path, content] : c.files) {
    fs::create_directories((root / "res" / path).parent_path());
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before the compiler starts.
    std::ofstream(root / "res" / path, std::ios::binary) << content;
  }
  // The Empty case writes no file, so the loop above never makes the folder that the command
  // names.
  fs::create_directories(root / "res");
  // The output and the error text go beside res, not into it, so the compiler does not meet them
  // as resources.
  std::string command = std::string(std::getenv("SELVO_BINARY_DIR")) + "/bin/selvo-rc --out " +
                        (root / "out.cpp").string() + " " + (root / "res").string() + " 2>" + (root / "err.txt").string();
  int status = std::system(command.c_str());
  std::ifstream in(root / "err.txt");
  std::ostringstream err;
  err << in.rdbuf();
  // An empty message marks a folder that must compile. Otherwise the status must be 1 and the
  // message need only occur somewhere in the error text.
  if (*c.message == '\0') {
    EXPECT_EQ(WEXITSTATUS(status), 0) << err.str();
    EXPECT_TRUE(fs::exists(root / "out.cpp"));
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

// Ids are also checked beyond those in the file names: 32766 still fits a signed 16-bit number (at
// most 32767), yet its five language lists are refused, and strings/32501.txt collides although
// the lists are named 32500.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceCompiler,
    ::testing::Values(
        Case{"Complete", With(Lists("32500", "Menu\n\\tItem \\\\ \\n \xC3\xA9\n"), "files/32501-Part.gsm", "\x01\x02"), ""},
        Case{"Empty", {}, ""},
        Case{"MissingLanguage", Without(Lists("32500", "a\n"), "strings/32500.de.txt"), "missing languages de"},
        Case{"UnequalLists", With(Lists("32500", "a\nb\n"), "strings/32500.fr.txt", "a\n"), "1 entries where"},
        Case{"UnknownLanguage", With(Lists("32500", "a\n"), "strings/32500.pt.txt", "a\n"), "unknown language \"pt\""},
        Case{"UnknownEscape", Lists("32500", "a\\qb\n"), ":1: unknown escape \\q"},
        Case{"NoCodePageForm", Lists("32500", "ok\n\xE4\xB8\xAD\n"), ":2: character U+4E2D has no form"},
        Case{"MalformedUtf8", Lists("32500", "\xC3\n"), "malformed UTF-8"},
        Case{"IdOver16Bits", Lists("32766", "a\n"), "16-bit"},
        Case{"SameIdTwice", With(Lists("32500", "a\n"), "strings/32501.txt", "b\n"), "is also given by"},
        Case{"FileWithoutId", {{"files/Part.gsm", "x"}}, "must begin with the resource id"},
        Case{"GroupedDialogs", {{"dialogs/32500.dlg", "x"}, {"dialogs/pages/32501.dlg", "y"}}, ""},
        Case{"SameIdInAGroup", {{"dialogs/32500.dlg", "x"}, {"dialogs/pages/32500.dlg", "y"}}, "is also given by"},
        Case{"UnknownFolder", {{"icons/1.png", "x"}}, "unknown kind of resource folder"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
