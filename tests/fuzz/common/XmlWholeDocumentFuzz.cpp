// The XML tree builder calls a document complete only when it is whole: checked on the text itself,
// apart from the builder. Such a document, once the blanks, comments and instructions at
// its end are set aside, ends with the root's end tag (or a self-closing root), and a cut of it short
// of that end is refused.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/xml/ZR_XML.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the construct that ends the text at `end` (its closing mark's position) opens: the first opening
// mark whose first closing mark is that one. An opening mark inside the construct itself (a "<!--" in a
// comment) is part of it, so the last opening mark is not always the start.
std::size_t OpeningOf(const std::string& text, const char* open, const char* close, std::size_t end) {
  const std::size_t openLength = std::strlen(open);
  for (std::size_t at = text.find(open); at != std::string::npos && at < end; at = text.find(open, at + 1))
    if (at + openLength <= end && text.find(close, at + openLength) == end)
      return at;
  return std::string::npos;
}

// The text without the blanks, comments and processing instructions that close it (a document type is
// declared only before the root).
std::string WithoutTrailer(std::string text) {
  for (;;) {
    while (!text.empty() && Blank(text.back()))
      text.pop_back();
    const std::size_t n = text.size();
    const std::size_t comment = n >= 3 ? OpeningOf(text, "<!--", "-->", n - 3) : std::string::npos;
    if (n >= 3 && text.compare(n - 3, 3, "-->") == 0 && comment != std::string::npos) {
      text.erase(comment);
    } else if (n >= 2 && text.compare(n - 2, 2, "?>") == 0) {
      const std::size_t open = OpeningOf(text, "<?", "?>", n - 2);
      if (open == std::string::npos)
        return text;
      text.erase(open);
    } else {
      return text;
    }
  }
}

// The text ends with "</name>" (blanks allowed before ">"), or with "/>".
bool EndsWithRootEnd(const std::string& text, const std::string& name) {
  std::size_t end = text.size();
  if (end == 0 || text[end - 1] != '>')
    return false;
  if (end >= 2 && text[end - 2] == '/')
    return true;
  --end;
  while (end > 0 && Blank(text[end - 1]))
    --end;
  const std::string tag = "</" + name;
  return end >= tag.size() && text.compare(end - tag.size(), tag.size(), tag) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The builder reads up to the first zero byte, as the import hands the file over.
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  ZR_XML_Node root;
  const int32_t result = ZR_XML_BuildTree(root, text.c_str());
  SELVO_FUZZ_CHECK(result >= ZR_XML_Complete && result <= ZR_XML_Unreadable, "a known answer");
  if (result != ZR_XML_Complete)
    return 0;
  SELVO_FUZZ_CHECK(root.name.GetLength() > 0, "a complete document has a named root");
  const std::string body = WithoutTrailer(text);
  SELVO_FUZZ_CHECK(EndsWithRootEnd(body, root.name.GetText()), "a complete document ends with its root's end");
  // Cut before the last '>' of the body, the document is no longer whole.
  const std::size_t last = body.rfind('>');
  if (last != std::string::npos) {
    ZR_XML_Node cut;
    SELVO_FUZZ_CHECK(ZR_XML_BuildTree(cut, body.substr(0, last).c_str()) != ZR_XML_Complete,
                     "a document cut before its root's end is not complete");
  }
  return 0;
}
