/*
 * Checks the parser that turns the text of a dialog resource into a DialogDefinition. One test
 * reads a definition with many options, one goes through a table of faulty texts, and the last
 * parses the dialog files found in the source tree. On failure the parser returns false and leaves
 * in the error string a message that begins with the line at fault. The last test needs
 * SELVO_SOURCE_DIR in the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/dg/DialogDefinition.h"

namespace {

using DGHost::DialogDefinition;
using DGHost::ItemKind;
using DGHost::ParseDialogDefinition;

TEST(DialogDefinition, ReadsTheDialogAndItsItemsWithTheirOptions) {
  DialogDefinition d;
  std::string error;
  // The comment, the empty line and the carriage returns must leave no trace in the result: five
  // items come out. The escape \xA9 ends before the t, which is no hexadecimal digit.
  ASSERT_TRUE(ParseDialogDefinition("# comment\r\n"
                                    "dialog palette 246 70 \"Progress \xC3\xA9tat\"\r\n"
                                    "\r\n"
                                    "item 1 text 66 5 170 16\r\n"
                                    "item 2 iconradio 10 12 46 46 icon=32740 group=3 hidden disabled help=4\r\n"
                                    "item 3 bar 66 46 170 16 min=0 max=32767 value=5\r\n"
                                    "item 4 button 0 0 60 26 \"Show/Unlock\" maxlength=12\r\n"
                                    "item 5 picture 10 10 380 350 picture=32730 text=\"two words\"\r\n",
                                    d, error))
      << error;
  EXPECT_EQ(d.kind, DGHost::DialogKind::Palette);
  EXPECT_EQ(d.width, 246);
  EXPECT_EQ(d.height, 70);
  EXPECT_EQ(d.title, "Progress \xE9tat");  // UTF-8 in the file, Windows-1252 in the dialog
  ASSERT_EQ(d.items.size(), 5u);
  // Items are numbered from 1 in the text and from 0 in the vector, so this is item 2.
  const auto& radio = d.items[1];
  EXPECT_EQ(radio.kind, ItemKind::IconRadio);
  EXPECT_EQ(radio.icon, 32740);
  EXPECT_EQ(radio.group, 3);
  EXPECT_EQ(radio.helpIndex, 4);
  EXPECT_TRUE(radio.hidden);
  EXPECT_TRUE(radio.disabled);
  EXPECT_TRUE(d.items[2].hasLimits);
  EXPECT_EQ(d.items[2].max, 32767.0);
  EXPECT_EQ(d.items[2].value, 5);
  // The text may come from a quoted word, as here, or from the text= option, as in item 5.
  EXPECT_EQ(d.items[3].text, "Show/Unlock");
  EXPECT_EQ(d.items[3].maxLength, 12);
  EXPECT_EQ(d.items[4].text, "two words");
  EXPECT_EQ(d.items[4].picture, 32730);
}

TEST(DialogDefinition, RefusesMalformedDefinitionsNamingTheLine) {
  // The error member holds just the beginning of the expected message, so the rest of the wording
  // may change.
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"no dialog line", "# nothing\n", "line 0: no dialog line"},
      {"item before dialog", "item 1 button 0 0 1 1\n", "line 1: an item before the dialog line"},
      {"second dialog line", "dialog modal 1 1\ndialog modal 1 1\n", "line 2: a second dialog line"},
      {"unknown dialog kind", "dialog window 1 1\n", "line 1: unknown dialog kind \"window\""},
      {"items out of order", "dialog modal 1 1\nitem 2 button 0 0 1 1\n", "line 2: items are numbered"},
      {"unknown item kind", "dialog modal 1 1\nitem 1 knob 0 0 1 1\n", "line 2: unknown item kind \"knob\""},
      {"short item line", "dialog modal 1 1\nitem 1 button 0 0 1\n", "line 2: item NUMBER KIND"},
      {"bad rectangle", "dialog modal 1 1\nitem 1 button 0 0 1 x\n", "line 2: bad item rectangle"},
      {"unknown option", "dialog modal 1 1\nitem 1 button 0 0 1 1 colour=3\n", "line 2: unknown option \"colour\""},
      {"bad option value", "dialog modal 1 1\nitem 1 icon 0 0 1 1 icon=99999\n", "line 2: bad value of icon"},
      {"inverted limits", "dialog modal 1 1\nitem 1 bar 0 0 1 1 min=5 max=1\n", "line 2: min is above max"},
      {"unterminated quote", "dialog modal 1 1 \"Title\n", "line 1: unterminated quote"},
      {"character outside the code page", "dialog modal 1 1 \"\xE2\x82\xAC \xE2\x88\x9E\"\n",
       "line 1: the title has a character"},
  };
  for (const Case& c : cases) {
    DialogDefinition d;
    std::string error;
    EXPECT_FALSE(ParseDialogDefinition(c.text, d, error)) << c.name;
    // Searching backwards from position 0 can match only there, so this tests for a prefix.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
  }
}

TEST(DialogDefinition, EveryDialogResourceOfTheAddOnsParses) {
  const char* source = std::getenv("SELVO_SOURCE_DIR");
  // Ends the test before a path is built from a null pointer.
  ASSERT_NE(source, nullptr);
  int32_t checked = 0;
  const std::filesystem::path resources = std::filesystem::path(source) / "resources";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resources)) {
    // resources/<add-on>/dialogs/, its files and those of the folders that group them.
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), resources);
    // The parts are counted from the resources folder: add-on, "dialogs", file makes three, and
    // more when folders group the files. The count is tested first, so the step to the second part
    // stays inside the path.
    if (!entry.is_regular_file() || std::distance(relative.begin(), relative.end()) < 3 ||
        *std::next(relative.begin()) != "dialogs")
      continue;
    // Binary mode hands the parser the line ends as they are in the file.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    DialogDefinition d;
    std::string error;
    EXPECT_TRUE(ParseDialogDefinition(text.str(), d, error)) << entry.path() << ": " << error;
    ++checked;
  }
  // Without this the test would pass when the folder layout matches no file at all.
  EXPECT_GT(checked, 0);
}

}  // namespace
