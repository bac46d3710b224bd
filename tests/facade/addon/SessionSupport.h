#pragma once
// Sessions of the facade add-on in the stand-in host, run in this process exactly as selvo-host runs
// them: a home folder of their own, a small photograph drawn by the test, the journal, the project and
// the files the add-on wrote to look at afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/project/Project.h"
#include "host/gsroot/MemoryManager.h"
#include "host/shell/Shell.h"
#include "tests/support/AddonSession.h"

namespace FacadeSession {

namespace fs = std::filesystem;

using AddonSessionSupport::ReadFile;
using AddonSessionSupport::WriteFile;

inline uint32_t Read32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// A 24-bit bitmap file of width x height pixels whose colour comes from colour(x, y) (y from the
// bottom), 0xRRGGBB.
inline std::string BitmapFile(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& colour) {
  const uint32_t stride = (3 * static_cast<uint32_t>(width) + 3) / 4 * 4;
  std::string b(54 + stride * static_cast<uint32_t>(height), '\0');
  auto put32 = [&b](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  put32(34, stride * static_cast<uint32_t>(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      const std::size_t at = 54 + stride * static_cast<uint32_t>(y) + 3 * static_cast<uint32_t>(x);
      b[at] = static_cast<char>(c & 0xFF);
      b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
      b[at + 2] = static_cast<char>((c >> 16) & 0xFF);
    }
  return b;
}

// The grey level of pixel (x, y) (y from the bottom) of a bitmap block of 8 bits with a grey palette
// or of 24 bits.
inline int32_t GreyAt(const std::string& block, int32_t x, int32_t y) {
  const uint32_t offset = Read32(block, 10), width = Read32(block, 18);
  const uint32_t bits = static_cast<unsigned char>(block[28]);
  const uint32_t stride = (width * bits + 31) / 32 * 4;
  const std::size_t at = offset + stride * static_cast<uint32_t>(y) + bits / 8 * static_cast<uint32_t>(x);
  if (bits == 24)
    return static_cast<unsigned char>(block[at + 1]);
  const uint32_t index = static_cast<unsigned char>(block[at]);
  return static_cast<unsigned char>(block[54 + 4 * index + 1]);
}

class Session : public AddonSessionSupport::AddonSession {
protected:
  Session() : AddonSession("facade", "Vistrano.so") {}
  void SetUp() override {
    AddonSession::SetUp();
    // A photograph of 40 x 30 pixels: dark on the left, light on the right.
    WriteFile(root / "photo.bmp", BitmapFile(40, 30, [](int32_t x, int32_t) { return x < 20 ? 0x303030u : 0xC8C8C8u; }));
  }

  // The photograph placed in the plan at (0, 0)-(4, 3), with the palette open.
  std::string PhotoAndPalette(const std::string& extra = "") const {
    return "picture " + (root / "photo.bmp").string() + " 0 0 4 3" + extra + "\nmenu 32501 1\n";
  }
  // Define 4 known points at (0.5, 0.5), (3.5, 0.5), (3.5, 2.5), (0.5, 2.5) whose real co-ordinates
  // make a rectangle 6 x 4: the picture comes out twice its size.
  static std::string FourPoints() {
    return "palette 32400 click 1\nclick 0.5 0.5\nclick 3.5 0.5\nclick 3.5 2.5\nclick 0.5 2.5\n"
           "dialog 32501 set 4 0 set 6 0 set 9 6 set 11 0 set 14 6 set 16 4 set 19 0 set 21 4 click 1\n";
  }

  // Plays the script and reads the saved project, when there is one.
  int Run(const std::string& script) {
    const int status = AddonSession::Run(script);
    project = nlohmann::json();
    if (fs::exists(root / "out/project.json"))
      project = nlohmann::json::parse(ReadFile(root / "out/project.json"));
    return status;
  }
  // Runs and expects the session to end normally.
  void Play(const std::string& script) { ASSERT_EQ(Run(script), 0) << messages << journal; }

  bool Journalled(const std::string& fragment) const { return journal.find(fragment) != std::string::npos; }
  int Count(const std::string& fragment) const {
    int n = 0;
    for (std::size_t at = journal.find(fragment); at != std::string::npos; at = journal.find(fragment, at + 1))
      ++n;
    return n;
  }
  // The facade message as the report window got it.
  static std::string Report(const std::string& text) { return "report \"" + text + "\" with alert"; }
  std::vector<std::string> Reports() const {
    std::vector<std::string> reports;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("report \"", 0) == 0)
        reports.push_back(line.substr(8, line.rfind("\" with alert") - 8));
    return reports;
  }

  // The project's elements of a type, in the database's order.
  std::vector<nlohmann::json> Elements(int32_t type) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : project["elements"]["databases"][0]["elements"])
      if (e["type"] == type)
        found.push_back(e);
    return found;
  }
  static std::string PictureData(const nlohmann::json& picture) {
    std::string bytes;
    HostCore::DecodeBase64(picture["memo"]["picture"].get<std::string>(), bytes);
    return bytes;
  }
  static double Param(const nlohmann::json& object, const std::string& name) {
    for (const auto& p : object["memo"]["params"])
      if (p["name"] == name)
        return p["value"].get<double>();
    ADD_FAILURE() << "no parameter " << name;
    return 0;
  }
  static std::string TextParam(const nlohmann::json& object, const std::string& name) {
    for (const auto& p : object["memo"]["params"])
      if (p["name"] == name)
        return p["value"].get<std::string>();
    ADD_FAILURE() << "no parameter " << name;
    return "";
  }

  fs::path LibraryFolder() const { return root / "home/addons/Vistrano.lib"; }

  nlohmann::json project;
};

}  // namespace FacadeSession
