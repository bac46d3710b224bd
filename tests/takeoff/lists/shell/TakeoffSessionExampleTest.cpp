// The Italian take-off example as a newcomer runs it: the exports to STR and to the own XML with its
// stylesheet, then the quantities of the elements themselves through the List command's formatted text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/AddonSession.h"
#include "tests/support/SharedSettings.h"

namespace fs = std::filesystem;

namespace {

using AddonSessionSupport::ReadFile;

class TakeoffSessionExample : public AddonSessionSupport::AddonSession {
protected:
  TakeoffSessionExample() : AddonSession("takeoff-example", "Mensurix.so") {}

  // What the example's prepare.sh sets up: the interface in Italian and the sample price list in the
  // data folder.
  void Prepare() {
    SharedSettings::SaveLanguage(root / "home", 0);
    fs::create_directories(root / "home/addons/Mensurix_DATA");
    fs::copy_file(example / "Listino esempio.txt", root / "home/addons/Mensurix_DATA/Listino esempio.txt");
    options.project = (example / "project.json").string();
  }

  // The lines of a text, each split at its tabs.
  static std::vector<std::vector<std::string>> Table(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos)
        end = text.size();
      std::vector<std::string> cells;
      const std::string line = text.substr(at, end - at);
      for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        cells.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos)
          break;
        from = tab + 1;
      }
      rows.push_back(cells);
      at = end + 2;
    }
    return rows;
  }

  const fs::path example = fs::path(std::getenv("SELVO_SOURCE_DIR")) / "examples/takeoff-session";
};

TEST_F(TakeoffSessionExample, ExportsAndWritesTheElementQuantities) {
  Prepare();
  ASSERT_EQ(Run(ReadFile(example / "session.txt")), 0) << messages << journal;
  EXPECT_EQ(journal.find("alert"), std::string::npos) << journal;
  for (const char* file : {"Computo STR.xml", "Computo.xml", "MVFMPScheme.xsl"})
    EXPECT_TRUE(fs::exists(root / "home" / file)) << file;

  const std::string text = ReadFile(root / "home/Quantita elementi.txt");
  EXPECT_EQ(text, ReadFile(example / "out/Quantita elementi.txt")) << "the example's copy is a run's output";
  ASSERT_TRUE(text.ends_with("\r\n"));
  const auto rows = Table(text);
  // Each table: its header (type and ID, then the type's quantity names), then one line per element
  // with a value for every name.
  std::vector<std::string> types;
  std::size_t width = 0;
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 3u);
    if (row[0] == "Tipo") {
      EXPECT_EQ(row[1], "ID");
      width = row.size();
      types.push_back("|");
      continue;
    }
    ASSERT_NE(width, 0u) << "a line before any header";
    EXPECT_EQ(row.size(), width) << row[0] << " " << row[1];
    types.push_back(row[0]);
  }
  // Three walls, the window, the door, the object with the stair in the objects' table, the slab, the
  // zone and the two lines, in the order of the element switches.
  EXPECT_EQ(types, (std::vector<std::string>{"|", "MURO", "MURO", "MURO", "|", "SOLAIO", "|", "FINESTRA", "|", "OGGETTO",
                                             "SCALA", "|", "PORTA", "|", "ZONA", "|", "LINEA", "LINEA"}));
  // A wall's tenth quantity counts and is written without decimals; its lengths have two.
  const auto& wall = rows[1];
  EXPECT_EQ(wall[2 + 9].find('.'), std::string::npos) << wall[2 + 9];
  EXPECT_NE(wall[2].find('.'), std::string::npos) << wall[2];
}

}  // namespace
