// The whole terrain add-on in selvo-host, once in each of its five languages: the site-objects session
// followed by every other palette command, each dialog and message in the language of the run.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AddonSession.h"
#include "tests/support/SharedSettings.h"

namespace {

using AddonSessionSupport::ReadFile;

// The palette buttons the run clicks: every button of the palette whose tool is built. Item 2 runs its
// push menu's first entry.
const std::vector<int> kPaletteButtonsCovered = {1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13,
                                                 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 28, 29};

// After the site-objects session: the About box, the selected survey point's settings, the settings of
// Show depth, Plateau, Basin and Retaining wall with nothing selected, Calculate on the terrain, the
// add-on layers hidden and shown again, Edit X-Y / Edit Z on the wall and the building (objects 23 and
// 24 after the session's Data update), the wall unlinked, a longitudinal section of the road (its result
// is object 7) placed, Default settings (cancelled) and Help (no manual beside the add-on).
constexpr const char* kOtherCommands = R"(palette 32400 click 1
dialog 32730 click 3
select 24 1
palette 32400 click 4
dialog 32508 click 1
select none
palette 32400 click 9
dialog 32519 click 1
select none
palette 32400 click 10
dialog 32505 click 1
select none
palette 32400 click 15
dialog 32516 click 1
select none
palette 32400 click 19
dialog 32517 click 1
select 10 1
palette 32400 click 20
palette 32400 click 22
palette 32400 click 22
select 6 23 6 24
palette 32400 click 23
select 6 23
palette 32400 click 21
select 6 7
palette 32400 click 13
dialog 32520 click 1
place 30 45
palette 32400 click 28
dialog 32521 click 2
palette 32400 click 29
save
)";

struct Language {
  int number;          // as the shared settings file stores it
  const char* suffix;  // of the string list files
};
const Language kLanguages[] = {{0, "it"}, {1, "en"}, {2, "fr"}, {3, "de"}, {4, "es"}};

std::string Source(const std::string& path) { return std::string(std::getenv("SELVO_SOURCE_DIR")) + "/" + path; }

// Every entry of the terrain add-on's and the common library's string lists in one language.
std::set<std::string> Texts(const char* suffix) {
  std::set<std::string> texts;
  for (const char* folder : {"resources/terrain/strings", "resources/common/strings"})
    for (const auto& file : std::filesystem::directory_iterator(Source(folder))) {
      const std::string name = file.path().filename().string();
      if (!name.ends_with(std::string(".") + suffix + ".txt"))
        continue;
      std::istringstream lines(ReadFile(file.path()));
      for (std::string line; std::getline(lines, line);)
        if (!line.empty())
          texts.insert(line);
    }
  return texts;
}

// What a run showed: each dialog's title as it opened, the labels of its items (edit fields hold
// values, not labels), the alerts, and how often each palette button was clicked.
struct Shown {
  std::vector<std::pair<std::string, std::string>> titles;  // dialog id, title
  std::vector<std::pair<std::string, std::string>> labels;  // dialog id, text
  std::vector<std::string> alerts;
  std::map<int, int> clicks;
};

Shown Read(const std::string& journal) {
  static const std::regex title(R"re(^dialog (\d+) shows "(.*)"$)re");
  static const std::regex label(R"re(^dialog (\d+) item \d+ (\w+) "(.*)".*$)re");
  static const std::regex click(R"re(^script \d+: palette 32400 (click|choose) (\d+).*$)re");
  Shown shown;
  std::istringstream lines(journal);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, m, title))
      shown.titles.emplace_back(m[1], m[2]);
    else if (std::regex_match(line, m, label) && m[2] != "edit" && !m[3].str().empty())
      shown.labels.emplace_back(m[1], m[3]);
    else if (line.rfind("alert ", 0) == 0)
      shown.alerts.push_back(line);
    else if (std::regex_match(line, m, click))
      ++shown.clicks[std::stoi(m[2])];
  }
  return shown;
}

class GlendomarLanguages : public AddonSessionSupport::AddonSession {
protected:
  GlendomarLanguages() : AddonSession("glendomar-languages", "Glendomar.so") {}

  // The session in a fresh home whose shared settings choose the language.
  Shown RunIn(const Language& language) {
    std::filesystem::remove_all(root / "home");
    std::filesystem::remove_all(root / "out");
    SharedSettings::SaveLanguage(root / "home", language.number);
    for (const char* file : {"site.txt", "site.dxf"})
      std::filesystem::copy_file(Source("examples/site-survey/") + file, root / "home" / file);
    // The site-objects session answers its questions by their first button, "Yes" in every language.
    std::string script = std::regex_replace(ReadFile(Source("examples/site-objects/session.txt")),
                                            std::regex("alert \"Yes\""), "alert 1");
    script = std::regex_replace(script, std::regex("\nsave\n"), "\n");
    EXPECT_EQ(Run(script + kOtherCommands), 0) << language.suffix << ": " << messages;
    return Read(journal);
  }
};

TEST_F(GlendomarLanguages, EveryPaletteCommandRunsInEachLanguageWithThatLanguagesTexts) {
  const Shown english = RunIn(kLanguages[1]);
  ASSERT_FALSE(english.titles.empty());
  ASSERT_FALSE(english.labels.empty());
  ASSERT_FALSE(english.alerts.empty());
  for (int button : kPaletteButtonsCovered)
    EXPECT_GE(english.clicks.count(button), 1u) << "button " << button;
  const std::set<std::string> englishTexts = Texts("en");
  for (const Language& language : kLanguages) {
    if (&language == &kLanguages[1])
      continue;
    SCOPED_TRACE(language.suffix);
    const Shown shown = RunIn(language);
    EXPECT_EQ(shown.clicks, english.clicks);
    // The same dialogs in the same order, each titled in this language: not as in English, unless it
    // is the add-on's own name.
    ASSERT_EQ(shown.titles.size(), english.titles.size());
    for (std::size_t i = 0; i < shown.titles.size(); ++i) {
      EXPECT_EQ(shown.titles[i].first, english.titles[i].first) << i;
      if (english.titles[i].second != "Glendomar") {
        EXPECT_NE(shown.titles[i].second, english.titles[i].second) << "dialog " << shown.titles[i].first;
      }
    }
    // No label is an English text that this language does not share.
    const std::set<std::string> own = Texts(language.suffix);
    for (const auto& [dialog, text] : shown.labels)
      EXPECT_FALSE(englishTexts.count(text) != 0 && own.count(text) == 0) << "dialog " << dialog << ": " << text;
    // The messages and questions, with their buttons, are this language's.
    ASSERT_EQ(shown.alerts.size(), english.alerts.size());
    for (std::size_t i = 0; i < shown.alerts.size(); ++i)
      EXPECT_NE(shown.alerts[i], english.alerts[i]);
  }
}

}  // namespace
