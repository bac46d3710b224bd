#include "common/xml/XmlMarkup.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/gsroot/CodePage.h"

namespace ZR_XMLDetail {
namespace {

// The reader is handed no "&" at all: its own entity replacement drops the last character of a text
// when exactly one follows the last entity ("R&amp;D" would read "R&"). Every entity is resolved here
// instead, and the characters that would end or start markup where they stand are handed over as an
// escape (kEscape and a letter, which ZR_XMLDetail::DecodeReaderText turns back).
// The characters of a set, as a table to look each character up in.
struct CharSet {
  bool has[256] = {};
  constexpr explicit CharSet(std::string_view chars) {
    for (const char c : chars)
      has[static_cast<unsigned char>(c)] = true;
  }
  // The first position from from on whose character is in the set; npos when none is.
  std::size_t FindIn(std::string_view s, std::size_t from) const {
    for (std::size_t p = from; p < s.size(); ++p)
      if (has[static_cast<unsigned char>(s[p])])
        return p;
    return std::string_view::npos;
  }
};

// What a quoted value holds that is not copied as it stands: its quotes, references and escapes.
constexpr CharSet kValueSpecials(std::string_view("\"'&<\x01", 5));

void Put(std::string& out, char c, bool inValue) {
  switch (c) {
    case '&': out += kEscape; out += 'a'; return;
    case '<': out += kEscape; out += 'l'; return;
    case kEscape: out += kEscape; out += kEscape; return;
    case '"':
      if (inValue) {
        out += kEscape;
        out += 'q';
        return;
      }
      break;
    case '\'':
      if (inValue) {
        out += kEscape;
        out += 'p';
        return;
      }
      break;
    default: break;
  }
  out += c;
}

// The entity at s[at] ("&amp;", "&#232;", "&#x20AC;") put to out as its character; answers the
// characters it took, 0 when no entity the reader knows is well formed there.
std::size_t PutEntity(std::string_view s, std::size_t at, std::string& out, bool inValue, int32_t& unmapped) {
  static constexpr struct {
    const char* name;
    char c;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& named : kNamed)
    if (s.substr(at, std::strlen(named.name)) == named.name) {
      Put(out, named.c, inValue);
      return std::strlen(named.name);
    }
  if (s.substr(at, 2) != "&#")
    return 0;
  std::size_t p = at + 2;
  const bool hex = p < s.size() && (s[p] == 'x');
  if (hex)
    ++p;
  const std::size_t first = p;
  uint32_t value = 0;
  for (; p < s.size() && p - first < 8; ++p) {
    const char c = s[p];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0)
      break;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  if (p == first || p >= s.size() || s[p] != ';' || value == 0 || value > 0x10FFFF)
    return 0;
  unsigned char byte = '?';
  if (value > 0xFFFF || !CodePage::FromUnicode(static_cast<char16_t>(value), byte) || byte == 0) {
    byte = '?';
    ++unmapped;
  }
  Put(out, static_cast<char>(byte), inValue);
  return p + 1 - at;
}

// The next position of c in s from from on, s.size() when there is none.
std::size_t Next(std::string_view s, std::size_t from, char c) {
  const void* at = from < s.size() ? std::memchr(s.data() + from, c, s.size() - from) : nullptr;
  return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - s.data()) : s.size();
}

// Text as it stands, its entities resolved (unless raw), from from up to (not including) end.
void PutText(std::string_view s, std::size_t from, std::size_t end, std::string& out, int32_t& unmapped,
             bool raw = false) {
  const std::string_view part = s.substr(0, end);
  // Where each character that is not copied as it stands comes next (texts are long, these are rare).
  std::size_t nextAmpersand = Next(part, from, '&');
  std::size_t nextOpen = Next(part, from, '<');
  std::size_t nextEscape = Next(part, from, kEscape);
  for (std::size_t p = from; p < end;) {
    // A run of characters that need no escape goes over at once.
    if (nextAmpersand < p)
      nextAmpersand = Next(part, p, '&');
    if (nextOpen < p)
      nextOpen = Next(part, p, '<');
    if (nextEscape < p)
      nextEscape = Next(part, p, kEscape);
    const std::size_t special = std::min(nextAmpersand, std::min(nextOpen, nextEscape));
    out.append(part.substr(p, special - p));
    p = special;
    if (p >= end)
      break;
    if (!raw && s[p] == '&') {
      const std::size_t taken = PutEntity(part, p, out, false, unmapped);
      if (taken > 0) {
        p += taken;
        continue;
      }
    }
    Put(out, s[p++], false);
  }
}

// A character of an element's name that the tag's reading passes over as it stands.
bool IsPlainNameChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ':' ||
         u == '.' || u == '-' || u >= 0x80;
}

// The end (past its '>') of a tag at open that is only a name, "<name>" or "</name>", which goes over as
// it stands; 0 for any other tag.
std::size_t PlainTagEnd(std::string_view s, std::size_t open) {
  std::size_t k = open + 1;
  if (k < s.size() && s[k] == '/')
    ++k;
  const std::size_t name = k;
  while (k < s.size() && IsPlainNameChar(s[k]))
    ++k;
  if (k == name || k >= s.size() || s[k] != '>')
    return 0;
  return k + 1;
}

}  // namespace

std::string DecodeReaderText(const char* text) {
  std::string out;
  AppendReaderText(text, out);
  return out;
}

void AppendReaderText(const char* text, std::string& out) {
  if (text == nullptr)
    return;
  for (const char* p = text; *p != '\0';) {
    // A run with no escape goes over at once.
    const char* escape = std::strchr(p, kEscape);
    if (escape == nullptr) {
      out.append(p);
      return;
    }
    out.append(p, static_cast<std::size_t>(escape - p));
    p = escape;
    if (p[1] == '\0') {
      out += *p;
      return;
    }
    ++p;
    switch (*p) {
      case 'a': out += '&'; break;
      case 'l': out += '<'; break;
      case 'q': out += '"'; break;
      case 'p': out += '\''; break;
      default: out += *p; break;
    }
    ++p;
  }
}

PreparedText PrepareXmlText(const char* text) {
  PreparedText prepared;
  const std::string_view s(text != nullptr ? text : "");
  std::string& out = prepared.text;
  out.reserve(s.size());
  std::size_t p = 0;
  bool seenTag = false;
  while (p < s.size()) {
    const std::size_t open = s.find('<', p);
    if (open == std::string_view::npos) {
      PutText(s, p, s.size(), out, prepared.unmapped);
      break;
    }
    PutText(s, p, open, out, prepared.unmapped);
    const std::string_view rest = s.substr(open);
    // Most markup is tags: what follows the '<' tells the other kinds first.
    const char kind = rest.size() > 1 ? rest[1] : '\0';
    if (kind == '!' && rest.substr(0, 4) == "<!--") {
      const std::size_t end = s.find("-->", open + 4);
      if (end == std::string_view::npos) {
        prepared.cutShort = true;
        return prepared;
      }
      p = end + 3;
    } else if (kind == '!' && rest.substr(0, 9) == "<![CDATA[") {
      const std::size_t end = s.find("]]>", open + 9);
      if (end == std::string_view::npos) {
        prepared.cutShort = true;
        return prepared;
      }
      // A section's text is taken as written: no references inside.
      PutText(s, open + 9, end, out, prepared.unmapped, true);
      p = end + 3;
    } else if (kind == '?') {
      const std::size_t end = s.find("?>", open + 2);
      if (end == std::string_view::npos) {
        prepared.cutShort = true;
        out.append(rest);
        return prepared;
      }
      // The reader ends an instruction at its first '>' and would take the rest of one holding a '>'
      // before its "?>" for markup.
      const std::string_view instruction = s.substr(open, end + 2 - open);
      if (instruction.find('>') != instruction.size() - 1)
        prepared.malformed = true;
      out.append(instruction);
      p = end + 2;
    } else if (kind == '!') {
      // A document type declaration goes to the reader as it stands, to the '>' that balances the '<'s
      // inside it, as the reader finds its end; any other "<!" is no markup of a document.
      if (rest.substr(0, 9) != "<!DOCTYPE" || seenTag)
        prepared.malformed = true;  // a document type is declared only before the root
      std::size_t k = open + 2;
      int depth = 1;
      for (; k < s.size() && depth > 0; ++k)
        depth += s[k] == '<' ? 1 : s[k] == '>' ? -1 : 0;
      if (depth > 0) {
        prepared.cutShort = true;
        out.append(rest);
        return prepared;
      }
      out.append(s.substr(open, k - open));
      p = k;
    } else if (const std::size_t end = PlainTagEnd(s, open); end != 0) {
      seenTag = true;
      out.append(s.substr(open, end - open));
      p = end;
    } else {
      // A tag: copied to its '>', the references inside quoted values resolved.
      seenTag = true;
      std::size_t k = open;
      char quote = 0;
      char before = 0;  // the last character outside values and blanks, before the current one
      // The reader takes an attribute's name up to its '=' whatever it holds, a '>' too: a name that no
      // '=' follows before the tag's end would make it read past that end.
      const bool endTag = open + 1 < s.size() && s[open + 1] == '/';
      bool inName = true;          // still in the element's own name
      bool attributeOpen = false;  // an attribute's name read, its '=' not yet
      bool closed = false;
      // The characters outside values go over as they stand, in runs: from run up to k.
      std::size_t run = open;
      while (k < s.size()) {
        const char c = s[k];
        if (quote != 0) {
          if (c == quote) {
            quote = 0;
            before = c;
            run = k;  // the closing quote starts the next run
            ++k;
          } else if (c == '&') {
            const std::size_t taken = PutEntity(s, k, out, true, prepared.unmapped);
            if (taken == 0)
              Put(out, s[k++], true);
            else
              k += taken;
          } else {
            // A run of characters that need no escape goes over at once: values are long in price lists.
            std::size_t end = kValueSpecials.FindIn(s, k + 1);
            Put(out, s[k++], true);
            if (end == std::string_view::npos)
              end = s.size();
            out.append(s.substr(k, end - k));
            k = end;
          }
          continue;
        }
        ++k;
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (k - 1 > open && c == '<') {
          prepared.malformed = true;
        } else if (k - 1 > open && !endTag) {
          if (inName) {
            inName = !(blank || c == '/' || c == '>');
          }
          if (!inName) {
            if (c == '=') {
              if (!attributeOpen)
                prepared.malformed = true;
              attributeOpen = false;
            } else if (c == '>' || c == '/') {
              if (attributeOpen || before == '=')
                prepared.malformed = true;
            } else if (!blank && c != '"' && c != '\'') {
              if (before == '=')
                prepared.malformed = true;  // a value without its quotes
              attributeOpen = true;
            }
          }
        }
        if (c == '"' || c == '\'') {
          // A value follows its '=': the reader looks for a quote anywhere after an attribute's name and
          // would read a stray one as the start of a value that runs over the tag's end.
          if (before != '=')
            prepared.malformed = true;
          quote = c;
          out.append(s.substr(run, k - run));  // up to the opening quote
        } else if (c == '>') {
          closed = true;
          break;
        } else if (c == '/' && k - 1 > open + 1 && (k >= s.size() || s[k] != '>')) {
          // The reader ends a tag at any '/' and steps over what follows: only "/>" is that end.
          prepared.malformed = true;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
          before = c;
      }
      if (quote == 0)
        out.append(s.substr(run, k - run));
      if (endTag && closed) {
        // XML lets blanks stand between an end tag's name and its '>'; the reader would keep them in the
        // name and find it matching no open element.
        std::size_t name = out.size() - 1;
        while (name > 0 && (out[name - 1] == ' ' || out[name - 1] == '\t' || out[name - 1] == '\r' ||
                            out[name - 1] == '\n'))
          --name;
        out.erase(name, out.size() - 1 - name);
      }
      // A tag whose name does not follow its '<' at once is no tag the reader would read as written.
      const char named = open + 1 < s.size() ? s[open + 1] : '\0';
      if (named == ' ' || named == '\t' || named == '\r' || named == '\n' || named == '>' || named == '=' ||
          named == '"' || named == '\'')
        prepared.malformed = true;
      if (!closed) {
        prepared.cutShort = true;
        return prepared;
      }
      p = k;
    }
  }
  // The reader reports a text only when markup follows it: an instruction at the end makes it report
  // text after the root too, which a whole document does not have.
  out += "<?end?>";
  return prepared;
}

}  // namespace ZR_XMLDetail
