#include "common/xml/ZR_XML.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/xml/IrrXmlReader.h"
#include "common/xml/XmlMarkup.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

// The node's name as compared with an end tag: "" when it holds no text.
bool NameIs(const ZR_XML_Node& node, const char* name) {
  return std::strcmp(node.name.GetText(), name != nullptr ? name : "") == 0;
}

// Whether the reader's name of an element is one a document can spell: letters, digits, '_', ':', '.',
// '-' and any byte of a multi-byte character. The reader takes names up to a blank, '>' or '/', so a
// name holding other markup means it read the tag otherwise than it is written.
bool IsElementName(const char* name) {
  if (name == nullptr || *name == '\0')
    return false;
  for (const char* p = name; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == ':' || c == '.' || c == '-';
    if (c < 0x80 && !ascii)
      return false;
  }
  return true;
}

// The names of one document and its short texts, each kept once in a block the nodes share: a price
// list repeats a few dozen names, and values such as "0", thousands of times. A text whose place in the
// table another one took is simply made again.
class SharedTexts {
public:
  // Texts up to this length are shared.
  static constexpr std::size_t kShortText = 16;

  ZR_String Get(const char* text, std::size_t length) {
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i)
      hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
    Entry& entry = entries_[hash % kEntries];
    if (!entry.used || entry.length != length || std::memcmp(entry.text.GetText(), text, length) != 0) {
      entry.text = ZR_String(text, static_cast<int32_t>(length)).Shared();
      entry.length = length;
      entry.used = true;
    }
    return entry.text.Shared();
  }

private:
  static constexpr std::size_t kEntries = 509;
  struct Entry {
    ZR_String text;
    std::size_t length = 0;
    bool used = false;
  };
  std::vector<Entry> entries_ = std::vector<Entry>(kEntries);
};

// A name as the reader reports it.
ZR_String ReaderName(const char* name, SharedTexts& shared) {
  if (name == nullptr)
    return ZR_String("");
  return shared.Get(name, std::strlen(name));
}

// A text or attribute value as the reader reports it, with the escapes undone; decoded is the room the
// decoding uses.
ZR_String ReaderText(const char* text, std::string& decoded, SharedTexts& shared) {
  if (text == nullptr)
    return ZR_String("");
  const char* escape = std::strchr(text, ZR_XMLDetail::kEscape);
  if (escape == nullptr) {
    const std::size_t length = std::strlen(text);
    return length <= SharedTexts::kShortText ? shared.Get(text, length) : ZR_String(text);
  }
  decoded.clear();
  ZR_XMLDetail::AppendReaderText(text, decoded);
  return ZR_String(decoded.data(), static_cast<int32_t>(decoded.size()));
}

}  // namespace

int32_t ZR_XML_BuildTree(ZR_XML_Node& root, const char* text, int32_t* unmapped) {
  if (unmapped != nullptr)
    *unmapped = 0;
  if (text == nullptr)
    return ZR_XML_Unreadable;
  const ZR_XMLDetail::PreparedText prepared = ZR_XMLDetail::PrepareXmlText(text);
  if (prepared.cutShort)
    return ZR_XML_Unclosed;
  if (prepared.malformed)
    return ZR_XML_Unreadable;
  if (unmapped != nullptr)
    *unmapped = prepared.unmapped;
  std::unique_ptr<ZR_XMLDetail::XmlReader> reader = ZR_XMLDetail::XmlReader::Create(prepared.text.c_str());
  if (!reader)
    return ZR_XML_Unreadable;

  std::string decoded;  // the room of texts with escapes, kept from one to the next
  SharedTexts shared;
  ZR_XML_Node* current = &root;
  bool firstElement = true;
  int32_t depth = 1;  // levels open below and including current; 0 once the root is closed
  while (reader->Read()) {
    switch (reader->Kind()) {
      case ZR_XMLDetail::NodeKind::Element: {
        if (current == nullptr)
          return ZR_XML_AfterRoot;
        if (firstElement) {
          firstElement = false;
        } else {
          if (depth >= ZR_XML_MaxDepth)
            return ZR_XML_TooDeep;
          // The new child is made empty in its place at the end of the list, not built aside and
          // copied in. A list that could not grow is left empty: the subtree is lost, so the build
          // cannot go on and must not pass as complete.
          const int32_t last = current->children.GetCount();
          if (!current->children.SetSize(last + 1))
            throw GS::OutOfMemoryException();
          ZR_XML_Node* child = &current->children[last];
          child->parent = current;
          current = child;
          ++depth;
        }
        if (!IsElementName(reader->Name()))
          return ZR_XML_Unreadable;
        current->name = ReaderName(reader->Name(), shared);
        // The attributes are appended at once, each made in its place.
        if (reader->AttributeCount() > 0 &&
            !current->attributes.AppendMade(reader->AttributeCount(), [&](int32_t i) {
              return ZR_XML_Attribute{ReaderName(reader->AttributeName(i), shared),
                                      ReaderText(reader->AttributeValue(i), decoded, shared)};
            }))
          throw GS::OutOfMemoryException();
        if (reader->IsEmptyElement()) {
          current = current->parent;
          --depth;
        }
        break;
      }
      case ZR_XMLDetail::NodeKind::ElementEnd: {
        if (current == nullptr)
          return ZR_XML_AfterRoot;
        // Before the first element there is nothing to close, not even a root without a name.
        if (firstElement)
          return ZR_XML_UnmatchedEndTag;
        const char* name = reader->Name();
        // An end tag closes every element left open inside the one it names.
        ZR_XML_Node* match = current;
        int32_t closed = 1;
        while (match != nullptr && !NameIs(*match, name)) {
          match = match->parent;
          ++closed;
        }
        if (match == nullptr)
          return ZR_XML_UnmatchedEndTag;
        current = match->parent;
        depth -= closed;
        break;
      }
      case ZR_XMLDetail::NodeKind::Text:
        // Blanks and line ends after the root are no text of the document.
        if (current == nullptr && !firstElement && std::strspn(reader->Data(), " \t\r\n") == std::strlen(reader->Data()))
          break;
        if (current == nullptr)
          return ZR_XML_AfterRoot;
        current->value = ReaderText(reader->Data(), decoded, shared);
        break;
      default:
        break;
    }
  }
  // A document is whole only when its root was closed: one that ends with elements still open (a file
  // cut short) or that holds none is refused, whatever was built of it.
  if (firstElement || current != nullptr)
    return ZR_XML_Unclosed;
  return ZR_XML_Complete;
}
