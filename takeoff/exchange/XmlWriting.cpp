/*
 * Builds XML text from small string pieces and converts it from the code page to UTF-8. The tag
 * and attribute functions insert their arguments unchanged; XmlPieceWriter combines them, escapes
 * attribute values and leaf texts, and appends the result to the caller's line list. Escaping must
 * happen once per text, and so must the UTF-8 conversion, since a second pass would encode the
 * first one's output again. The remaining functions look up attributes and story names and compose
 * a measurement's description.
 */
#include "takeoff/exchange/XmlWriting.h"

#include <string>

#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/CodePage.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/database/PriceList.h"

ZR_String XmlOpenTag(const ZR_String& name) { return ZR_String("<") + name.GetText() + ">"; }

ZR_String XmlOpenTagStart(const ZR_String& name) { return ZR_String("<") + name.GetText(); }

ZR_String XmlCloseTag(const ZR_String& name) { return ZR_String("</") + name.GetText() + ">"; }

ZR_String XmlTagEnd() { return ZR_String(">"); }

ZR_String XmlElement(const ZR_String& name, const ZR_String& content) {
  return XmlOpenTag(name) + content.GetText() + XmlCloseTag(name);
}

// A double quote inside the value would end the attribute early, so StartTag passes values through
// XmlEscaped first.
ZR_String XmlAttribute(const ZR_String& name, const ZR_String& value, bool quoted, bool trailingSpace) {
  ZR_String piece = ZR_String(name.GetText()) + "=";
  if (quoted)
    piece += '"';
  piece += value.GetText();
  if (quoted)
    piece += '"';
  if (trailingSpace)
    piece += ' ';
  return piece;
}

void XmlEscape(ZR_String& text) {
  if (text.GetLength() <= 0)
    return;
  // One pass over the original text: an inserted entity is never looked at again.
  ZR_String escaped("");
  for (const char* c = text.GetText(); *c != '\0'; ++c) {
    switch (*c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '\'': escaped += "&apos;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += *c; break;
    }
  }
  text = escaped;
}

ZR_String XmlEscaped(const ZR_String& text) {
  ZR_String copy = text.GetLength() < 0 ? ZR_String("") : text;
  XmlEscape(copy);
  return copy;
}

ZR_String GetStoryName(int16_t story) {
  API_StoryInfo info{};
  if (HostEnvironmentRequest(HostOps::FourCC("GSTO"), &info, nullptr) != NoError)
    return ZR_String("");
  ZR_String name("");
  GSHandle data = reinterpret_cast<GSHandle>(info.data);
  if (data != nullptr) {
    // The handle carries no separate count; the number of stories follows from its size.
    const auto n = static_cast<int32_t>(BMGetHandleSize(data) / static_cast<GSSize>(sizeof(API_StoryType)));
    const auto* stories = reinterpret_cast<const API_StoryType*>(*data);
    for (int32_t i = 0; i < n; ++i) {
      if (stories[i].index == story) {
        // One unit longer than the 64 copied, so the text ends in a zero even when the name fills
        // the whole field.
        char16_t text[65] = {};
        for (int k = 0; k < 64; ++k)
          text[k] = stories[i].name[k];
        name = ZR_String(text);
        break;
      }
    }
  }
  // The search leaves its loop by break rather than return so that the host's handle is released
  // here.
  BMKillHandle(&data);
  return name.GetLength() < 0 ? ZR_String("") : name;
}

// The result refers into the node, or to a static empty string, so it must not outlive the node's
// attributes. Only found tells a missing attribute from one whose value is empty.
const ZR_String& XmlAttributeValue(const ZR_XML_Node& node, const char* name, bool* found) {
  static const ZR_String none("");
  for (int32_t i = 0; i < node.attributes.GetCount(); ++i) {
    if (ZR_String::Equal(node.attributes[i].name.GetText(), name)) {
      if (found != nullptr)
        *found = true;
      return node.attributes[i].value;
    }
  }
  if (found != nullptr)
    *found = false;
  return none;
}

ZR_String CodePageToUtf8(const ZR_String& text) {
  const int32_t n = text.GetLength();
  if (n <= 0)
    return text;
  std::string out;
  out.reserve(static_cast<std::size_t>(n) + 8);
  const char* bytes = text.GetText();
  for (int32_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Two bytes reach up to U+07FF and three cover the rest of char16_t. U+00E9 becomes C3 A9, and
    // U+20AC becomes E2 82 AC; the last byte is formed the same way in both cases.
    const char16_t u = CodePage::ToUnicode(c);
    if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return ZR_String(out.c_str());
}

void LinesToUtf8(ZR_List<ZR_String>& lines, int32_t from) {
  for (int32_t i = from < 0 ? 0 : from; i < lines.GetCount(); ++i)
    lines[i] = CodePageToUtf8(lines[i]);
}

// The parts keep a fixed order, and switched-off or empty ones leave no blank line: "A", "" and
// "C" give A and C with a single line break between them.
ZR_String CPriceList::ComposeDescription(const ZR_String& part1, const ZR_String& part2, const ZR_String& part3,
                                         int16_t story, const ZR_String& part5, bool escape) const {
  ZR_String result("");
  auto add = [&result](const ZR_String& part) {
    if (part.GetLength() <= 0)
      return;
    if (result.GetLength() > 0)
      result += "\r\n";
    result += part;
  };
  if (descriptionSwitches[0])
    add(part1);
  if (descriptionSwitches[1])
    add(part2);
  if (descriptionSwitches[2])
    add(part3);
  if (descriptionSwitches[3]) {
    // The number is written even when the host gives no name: story 2 named Attic reads "2.
    // Attic", otherwise just "2".
    int32_t index = story;
    ZR_String storyText = ZR_String::FromLong(index, 0);
    const ZR_String storyName = GetStoryName(story);
    if (storyName.GetLength() > 0)
      storyText = storyText + ". " + storyName;
    add(storyText);
  }
  if (descriptionSwitches[4])
    add(part5);
  // Escaping comes last, over the joined text. A caller that hands the result to Leaf must pass
  // false, or its entities would be escaped twice.
  if (escape)
    XmlEscape(result);
  return result;
}

// No encoding is named, so a reader assumes UTF-8; code-page text beyond ASCII has to be converted
// before the document is written.
void XmlPieceWriter::Declaration() { Put(ZR_String("<?xml version=\"1.0\"?>")); }

ZR_String XmlPieceWriter::StartTag(const char* name, std::initializer_list<Attribute> attributes,
                                   bool blankBeforeEnd) {
  ZR_String piece = XmlOpenTagStart(name);
  if (attributes.size() > 0)
    piece += ' ';
  std::size_t i = 0;
  for (const Attribute& attribute : attributes) {
    // Each attribute but the last brings its own separating blank; the last gets one only on
    // request. With no attributes, blankBeforeEnd has no effect.
    const bool last = ++i == attributes.size();
    piece += XmlAttribute(attribute.name, XmlEscaped(attribute.value), true, !last || blankBeforeEnd);
  }
  return piece + XmlTagEnd();
}

void XmlPieceWriter::Open(const char* name, std::initializer_list<Attribute> attributes, bool blankBeforeEnd) {
  Put(StartTag(name, attributes, blankBeforeEnd));
}

// Adds two entries to the line list, the start tag and the end tag, whereas Leaf adds one.
void XmlPieceWriter::Empty(const char* name, std::initializer_list<Attribute> attributes) {
  Put(StartTag(name, attributes, false));
  Close(name);
}

void XmlPieceWriter::Leaf(const char* name, std::initializer_list<Attribute> attributes, const ZR_String& text) {
  Put(StartTag(name, attributes, false) + XmlEscaped(text) + XmlCloseTag(name));
}
