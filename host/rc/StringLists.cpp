/*
 * Turns string list text into code-page strings. ParseStringList cuts the text at line feeds and
 * hands each line to ConvertEntry, which resolves escapes itself and sends other characters
 * through DecodeUtf8 and CodePage::FromUnicode. The inner functions throw a Failure with just the
 * reason; ParseStringList puts the origin and line number in front, and no partial list is
 * returned.
 */
#include "host/rc/StringLists.h"

#include <cstdint>
#include <sstream>

#include "host/gsroot/CodePage.h"

namespace ResourceCompiler {

namespace {

// One code point from UTF-8 at position i (advanced past it); throws on malformed input.
char32_t DecodeUtf8(const std::string& text, std::size_t& i) {
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80)
    return lead;
  // A continuation byte (0x80 to 0xBF) cannot start a character and gives -1.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > text.size())
    throw Failure("malformed UTF-8");
  // The mask keeps the lead byte's payload bits: for E2 82 AC extra is 2 and the mask 0x0F, so
  // code runs 0x2, 0x82, 0x20AC.
  char32_t code = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i++]);
    if ((next & 0xC0) != 0x80)
      throw Failure("malformed UTF-8");
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

}  // namespace

std::string ConvertEntry(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\\') {
      if (i + 1 >= line.size())
        throw Failure("a lone backslash ends the line (write \\\\)");
      char escaped = line[i + 1];
      if (escaped == 'n') out.push_back('\n');
      else if (escaped == 'r') out.push_back('\r');
      else if (escaped == 't') out.push_back('\t');
      else if (escaped == '\\') out.push_back('\\');
      else throw Failure(std::string("unknown escape \\") + escaped);
      i += 2;
      continue;
    }
    char32_t code = DecodeUtf8(line, i);
    unsigned char c = 0;
    // The range test must precede the cast, which would cut U+10041 down to U+0041.
    if (code == 0 || code > 0xFFFF || !CodePage::FromUnicode(static_cast<char16_t>(code), c)) {
      std::ostringstream message;
      message << "character U+" << std::hex << std::uppercase << static_cast<uint32_t>(code)
              << " has no form in the add-ons' code page";
      throw Failure(message.str());
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::vector<std::string> ParseStringList(const std::string& text, const std::string& origin) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  int line = 0;
  // A blank line gives an empty entry, but a final line feed adds none: "a\n\nb\n" yields three
  // entries.
  while (start < text.size()) {
    ++line;
    std::size_t end = text.find('\n', start);
    std::string raw = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!raw.empty() && raw.back() == '\r')
      raw.pop_back();
    try {
      entries.push_back(ConvertEntry(raw));
    } catch (const Failure& failure) {
      throw Failure(origin + ":" + std::to_string(line) + ": " + failure.what());
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return entries;
}

}  // namespace ResourceCompiler
