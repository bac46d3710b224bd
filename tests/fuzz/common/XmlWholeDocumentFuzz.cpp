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

// The text up to the end of its last tag: read from the start as XML reads it, comments, instructions,
// sections (each to its first closing mark) and declarations (to their balancing '>') are stepped over
// whole, so what follows the last tag is only blanks, text and such constructs.
std::string WithoutTrailer(const std::string& text) {
  std::size_t lastTagEnd = 0;
  std::size_t p = 0;
  auto skipTo = [&](std::size_t from, const char* close) {
    const std::size_t at = text.find(close, from);
    return at == std::string::npos ? text.size() : at + std::strlen(close);
  };
  while ((p = text.find('<', p)) != std::string::npos) {
    if (text.compare(p, 4, "<!--") == 0) {
      p = skipTo(p + 4, "-->");
    } else if (text.compare(p, 9, "<![CDATA[") == 0) {
      p = skipTo(p + 9, "]]>");
    } else if (text.compare(p, 2, "<?") == 0) {
      p = skipTo(p + 2, "?>");
    } else if (text.compare(p, 2, "<!") == 0) {
      // A declaration runs to the '>' that balances the '<'s inside it.
      int depth = 1;
      for (p += 2; p < text.size() && depth > 0; ++p)
        depth += text[p] == '<' ? 1 : text[p] == '>' ? -1 : 0;
    } else {
      char quote = 0;
      std::size_t k = p + 1;
      for (; k < text.size(); ++k) {
        const char c = text[k];
        if (quote != 0) {
          if (c == quote)
            quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (k >= text.size())
        return text;
      p = k + 1;
      lastTagEnd = p;
    }
  }
  return text.substr(0, lastTagEnd);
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
