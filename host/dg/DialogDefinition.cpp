/*
 * Turns the text form of a dialog into a DialogDefinition in one pass over its lines. Each line is
 * cut into words, the first word picks between the header and an item, and the words after an
 * item's rectangle go one at a time to the option parser, which fills that same item. The first
 * problem ends the parse, and the main loop puts the line number before the reason. The header has
 * to come before the items. One table of kind names serves both reading and naming.
 */
#include "host/dg/DialogDefinition.h"

#include <sstream>
#include <utility>

#include "host/dg/DGInternal.h"
#include "host/gsroot/UniString.h"

namespace DGHost {

namespace {

// quoted is set when any part of the word stood in quotes, so text="a b" is one quoted word
// holding text=a b. ParseOption needs it to tell the caption "hidden" from the flag hidden.
struct Word {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; "double quoted" parts may hold blanks. False for an unterminated quote.
bool SplitWords(const std::string& line, std::vector<Word>& words) {
  words.clear();
  Word word;
  bool inWord = false, inQuote = false;
  for (char c : line) {
    if (inQuote) {
      if (c == '"') inQuote = false; else word.text.push_back(c);
    } else if (c == '"') {
      // A quote starts a word even when nothing is inside, so "" gives an empty word instead of
      // vanishing.
      inQuote = inWord = word.quoted = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word = Word{};
      inWord = false;
    } else {
      word.text.push_back(c);
      inWord = true;
    }
  }
  if (inQuote)
    return false;
  if (inWord)
    words.push_back(std::move(word));
  return true;
}

using Internal::ParseNumber;

bool ToInt16(const std::string& text, int16_t& value) {
  int32_t wide = 0;
  // Reading into 32 bits first lets an out-of-range value be refused instead of wrapped: 40000
  // would otherwise become -25536. On failure value keeps what it had.
  if (!ParseNumber(text, wide) || wide < INT16_MIN || wide > INT16_MAX)
    return false;
  value = static_cast<int16_t>(wide);
  return true;
}

// UTF-8 of the file to the dialog's Windows-1252; false when a character has no 8-bit form.
bool ToCodePage(const std::string& utf8, std::string& text) {
  GS::UniString unicode = GS::UniString::FromUtf8(utf8);
  text = unicode.ToCStr();
  // The round trip reveals a loss: a character the code page lacks does not come back as itself,
  // so the strings differ.
  return GS::UniString(text.c_str()) == unicode;
}

// ParseKind and ItemKindName both search this table, so a new ItemKind needs a row here; without
// one no definition can use it and its name is "?".
constexpr std::pair<const char*, ItemKind> kKinds[] = {
    {"button", ItemKind::Button},         {"iconbutton", ItemKind::IconButton},
    {"checkbox", ItemKind::CheckBox},     {"iconcheckbox", ItemKind::IconCheckBox},
    {"radio", ItemKind::Radio},           {"iconradio", ItemKind::IconRadio},
    {"text", ItemKind::StaticText},       {"edit", ItemKind::Edit},
    {"integer", ItemKind::Integer},       {"real", ItemKind::Real},
    {"popup", ItemKind::PopUp},           {"bar", ItemKind::Bar},
    {"scrollbar", ItemKind::ScrollBar},   {"picture", ItemKind::Picture},
    {"icon", ItemKind::Icon},             {"useritem", ItemKind::UserItem},
    {"usercontrol", ItemKind::UserControl}, {"separator", ItemKind::Separator},
    {"groupbox", ItemKind::GroupBox},     {"listbox", ItemKind::ListBox},
    {"pushmenu", ItemKind::PushMenu},     {"pushcheck", ItemKind::PushCheck},
    {"treeview", ItemKind::TreeView},     {"listview", ItemKind::ListView},
    {"tabcontrol", ItemKind::TabControl},
};

bool ParseKind(const std::string& name, ItemKind& kind) {
  for (const auto& [text, value] : kKinds)
    if (name == text) {
      kind = value;
      return true;
    }
  return false;
}

// One option word of an item line; an empty answer means it was understood.
std::string ParseOption(const Word& word, ItemDefinition& item) {
  // A caption that holds '=' needs the long form: text="a=b" splits at the first '=' into the key
  // text and the value a=b.
  if (word.quoted && word.text.find('=') == std::string::npos) {
    if (!ToCodePage(word.text, item.text)) return "the text has a character Windows-1252 lacks";
    return {};
  }
  if (word.text == "hidden") { item.hidden = true; return {}; }
  if (word.text == "disabled") { item.disabled = true; return {}; }
  if (word.text == "filter") { item.filtersCharacters = true; return {}; }
  if (word.text == "multi") { item.multiSelection = true; return {}; }
  if (word.text == "multiline") { item.multiLine = true; return {}; }
  std::size_t eq = word.text.find('=');
  if (eq == std::string::npos)
    return "unknown option \"" + word.text + "\"";
  std::string key = word.text.substr(0, eq), value = word.text.substr(eq + 1);
  bool ok = true;
  if (key == "text") ok = ToCodePage(value, item.text);
  else if (key == "icon") ok = ToInt16(value, item.icon);
  else if (key == "picture") ok = ToInt16(value, item.picture);
  else if (key == "group") ok = ToInt16(value, item.group);
  else if (key == "help") ok = ToInt16(value, item.helpIndex);
  else if (key == "value") ok = ParseNumber(value, item.value);
  else if (key == "entries" || key == "pages") {
    // A repeated option replaces the earlier list. Each identifier must be above 0 and at least
    // one must be given: pages=200,201 yields two entries, while pages=200,0 fails at the second.
    std::vector<int16_t>& ids = key == "pages" ? item.pages : item.entryIcons;
    ids.clear();
    std::istringstream list(value);
    std::string entry;
    while (ok && std::getline(list, entry, ',')) {
      int16_t icon = 0;
      ok = ToInt16(entry, icon) && icon > 0;
      ids.push_back(icon);
    }
    ok = ok && !ids.empty();
  } else if (key == "maxlength") ok = ParseNumber(value, item.maxLength) && item.maxLength >= 0;
  else if (key == "min" || key == "max") {
    // Either option turns the limits on, and a bound not given stays 0: max=5 alone means 0 to 5,
    // while min=5 alone is refused by the caller because 5 is above 0.
    ok = ParseNumber(value, key == "min" ? item.min : item.max);
    item.hasLimits = true;
  } else return "unknown option \"" + key + "\"";
  return ok ? std::string() : "bad value of " + key + ": \"" + value + "\"";
}

}  // namespace

const char* ItemKindName(ItemKind kind) {
  for (const auto& [text, value] : kKinds)
    if (value == kind)
      return text;
  return "?";
}

bool ParseDialogDefinition(const std::string& text, DialogDefinition& definition, std::string& error) {
  // Nothing of an earlier parse remains. After a failure definition still holds what the lines
  // before the error filled in, so use it only when the answer is true.
  definition = DialogDefinition{};
  std::istringstream in(text);
  std::string raw;
  int32_t lineNumber = 0;
  bool haveHeader = false;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  std::vector<Word> words;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // CRLF files leave a '\r' that would otherwise stick to the last word of the line.
    if (!raw.empty() && raw.back() == '\r')
      raw.pop_back();
    if (!SplitWords(raw, words))
      return fail("unterminated quote");
    if (words.empty() || (!words[0].quoted && words[0].text[0] == '#'))
      continue;
    const std::string& head = words[0].text;
    if (head == "dialog") {
      if (haveHeader) return fail("a second dialog line");
      if (words.size() < 4 || words.size() > 5) return fail("dialog KIND WIDTH HEIGHT [\"TITLE\"]");
      const std::string& kind = words[1].text;
      if (kind == "modal") definition.kind = DialogKind::Modal;
      else if (kind == "modeless") definition.kind = DialogKind::Modeless;
      else if (kind == "palette") definition.kind = DialogKind::Palette;
      else return fail("unknown dialog kind \"" + kind + "\"");
      if (!ToInt16(words[2].text, definition.width) || !ToInt16(words[3].text, definition.height) ||
          definition.width < 0 || definition.height < 0)
        return fail("bad dialog size");
      if (words.size() == 5 && !ToCodePage(words[4].text, definition.title))
        return fail("the title has a character Windows-1252 lacks");
      haveHeader = true;
    } else if (head == "item") {
      if (!haveHeader) return fail("an item before the dialog line");
      if (words.size() < 7) return fail("item NUMBER KIND X Y WIDTH HEIGHT [options]");
      ItemDefinition item;
      // Item n therefore lies at items[n - 1]; a gap or a repeated number is refused.
      if (!ToInt16(words[1].text, item.number) ||
          item.number != static_cast<int16_t>(definition.items.size() + 1))
        return fail("items are numbered 1, 2, ... in order; expected " + std::to_string(definition.items.size() + 1));
      if (!ParseKind(words[2].text, item.kind)) return fail("unknown item kind \"" + words[2].text + "\"");
      if (!ToInt16(words[3].text, item.x) || !ToInt16(words[4].text, item.y) ||
          !ToInt16(words[5].text, item.width) || !ToInt16(words[6].text, item.height))
        return fail("bad item rectangle");
      for (std::size_t k = 7; k < words.size(); ++k)
        if (std::string why = ParseOption(words[k], item); !why.empty())
          return fail(why);
      // Checked after the whole line because min and max may come in either order.
      if (item.hasLimits && item.min > item.max) return fail("min is above max");
      definition.items.push_back(std::move(item));
    } else {
      return fail("unknown line \"" + head + "\"");
    }
  }
  if (!haveHeader) {
    lineNumber = 0;
    return fail("no dialog line");
  }
  return true;
}

}  // namespace DGHost
