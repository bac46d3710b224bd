#pragma once
// Sessions of the free-form add-on in the stand-in host, run in this process exactly as selvo-host runs
// them, with the journal, the alerts and the saved project to look at afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/AddonSession.h"
#include "tests/support/SharedSettings.h"

namespace QuorvaleSession {

namespace fs = std::filesystem;

using AddonSessionSupport::ReadFile;

class Session : public AddonSessionSupport::AddonSession {
protected:
  Session() : AddonSession("quorvale", "Quorvale.so") {}

  int Run(const std::string& script) {
    const int status = AddonSession::Run(script);
    project = nlohmann::json();
    if (fs::exists(root / "out/project.json"))
      project = nlohmann::json::parse(ReadFile(root / "out/project.json"));
    return status;
  }
  void Play(const std::string& script) { ASSERT_EQ(Run(script), 0) << messages << journal; }

  bool Journalled(const std::string& fragment) const { return journal.find(fragment) != std::string::npos; }
  int Count(const std::string& fragment) const {
    int n = 0;
    for (std::size_t at = journal.find(fragment); at != std::string::npos; at = journal.find(fragment, at + 1))
      ++n;
    return n;
  }
  // The journal's lines that start with the prefix, in order.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> found;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    return found;
  }
  // The texts of the alerts shown, in order.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const std::string& line : Lines("alert "))
      texts.push_back(line);
    return texts;
  }

  // The project's elements of a type, in the database's order.
  std::vector<nlohmann::json> Elements(int32_t type) const {
    std::vector<nlohmann::json> found;
    if (project.is_null())
      return found;
    for (const auto& e : project["elements"]["databases"][0]["elements"])
      if (e["type"] == type)
        found.push_back(e);
    return found;
  }
  static const nlohmann::json* Param(const nlohmann::json& object, const std::string& name) {
    for (const auto& p : object["memo"]["params"])
      if (p["name"] == name)
        return &p["value"];
    return nullptr;
  }
  static double Number(const nlohmann::json& object, const std::string& name) {
    const nlohmann::json* value = Param(object, name);
    EXPECT_NE(value, nullptr) << name;
    return value != nullptr && value->is_number() ? value->get<double>() : 0.0;
  }

  // A fill 4 x 3 at the origin, the palette open.
  static std::string FillAndPalette(const std::string& fill = "draw fill 0 0 4 0 4 3 0 3\n") {
    return fill + "menu 32501 1\n";
  }

  fs::path LibraryFolder() const { return root / "home/addons/Quorvale.lib"; }

  nlohmann::json project;
};

}  // namespace QuorvaleSession
