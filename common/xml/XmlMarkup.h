#pragma once
// The parts of XML the pull reader leaves to its user, settled before it sees the text: comments are
// taken out (the text around one runs on as one text), CDATA sections become plain text, and character
// references become their characters in the code page.
#include <cstdint>
#include <string>

namespace ZR_XMLDetail {

struct PreparedText {
  std::string text;
  // A comment, CDATA section, processing instruction or tag that the text ends inside of.
  bool cutShort = false;
  // A tag the reader would read otherwise than it is written ("<A/ >", "< A>").
  bool malformed = false;
  // Character references to characters the code page lacks, each written as "?".
  int32_t unmapped = 0;
};

// What starts an escape in a prepared text: a text the reader reports without one is as written.
constexpr char kEscape = '\x01';

// The text up to its first zero byte, prepared for the reader: every entity resolved here (a character
// reference that is not well formed, no ";", no digit, zero or beyond Unicode, and an entity the reader
// does not know are left as written), the characters that would be taken for markup escaped.
PreparedText PrepareXmlText(const char* text);
// A text or attribute value as the reader reports it from a prepared text, with the escapes undone.
std::string DecodeReaderText(const char* text);
// The same appended to out.
void AppendReaderText(const char* text, std::string& out);

}  // namespace ZR_XMLDetail
