#include "common/xml/IrrXmlReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <irrlicht/irrXML.h>

namespace ZR_XMLDetail {
namespace {

// Hands the reader the document from memory, followed by a guard. irrXML scans an opening tag's name and
// its attribute names up to a blank, '=' or '>' without looking for the end of its buffer, so a tag cut
// short would make it read past the text. Behind the text's own end (a zero byte, where the reader stops
// looking for the next node) the guard gives every such scan something to stop on: a blank, an empty
// attribute value and a '>'.
class MemoryText : public irr::io::IFileReadCallBack {
public:
  // The text is read where it lies, not copied: it outlives the reader.
  explicit MemoryText(const char* text) : text_(text), length_(std::strlen(text)) {}

  int read(void* buffer, int sizeToRead) override {
    if (sizeToRead <= 0)
      return 0;
    char* out = static_cast<char*>(buffer);
    std::size_t wanted = static_cast<std::size_t>(sizeToRead);
    std::size_t given = 0;
    if (position_ < length_) {
      const std::size_t count = std::min(wanted, length_ - position_);
      std::memcpy(out, text_ + position_, count);
      position_ += count;
      given += count;
      wanted -= count;
    }
    const std::size_t guardAt = position_ - length_;
    if (wanted > 0 && guardAt < kGuardSize) {
      const std::size_t count = std::min(wanted, kGuardSize - guardAt);
      std::memcpy(out + given, kGuard + guardAt, count);
      position_ += count;
      given += count;
    }
    return static_cast<int>(given);
  }
  long getSize() const override { return static_cast<long>(length_ + kGuardSize); }

private:
  static constexpr char kGuard[] = "\0 =\"\">";
  static constexpr std::size_t kGuardSize = sizeof kGuard - 1;
  const char* text_;
  std::size_t length_;
  std::size_t position_ = 0;
};

class IrrReader : public XmlReader {
public:
  explicit IrrReader(const char* text) : source_(text), reader_(irr::io::createIrrXMLReader(&source_, false)) {}
  ~IrrReader() override { delete reader_; }
  bool Valid() const { return reader_ != nullptr; }

  bool Read() override { return reader_->read(); }
  NodeKind Kind() const override {
    switch (reader_->getNodeType()) {
      case irr::io::EXN_ELEMENT: return NodeKind::Element;
      case irr::io::EXN_ELEMENT_END: return NodeKind::ElementEnd;
      case irr::io::EXN_TEXT: return NodeKind::Text;
      default: return NodeKind::Other;
    }
  }
  const char* Name() const override { return reader_->getNodeName(); }
  const char* Data() const override { return reader_->getNodeData(); }
  int AttributeCount() const override { return reader_->getAttributeCount(); }
  const char* AttributeName(int index) const override { return reader_->getAttributeName(index); }
  const char* AttributeValue(int index) const override { return reader_->getAttributeValue(index); }
  bool IsEmptyElement() const override { return reader_->isEmptyElement(); }

private:
  MemoryText source_;
  irr::io::IrrXMLReader* reader_;
};

// irrXML walks its buffer with several scans that do not look for its end, and cuts some texts out with
// lengths it never checks. Before it sees a document, the same walk is made here, node by node as irrXML
// makes it, and a document that would take it past the text's end (the zero byte) or give a text a
// negative length is refused; such a document is malformed anyway. The guard behind the text stays as a
// second line of defence.
bool IrrXmlStaysInside(const char* text) {
  const std::string_view s(text);
  const std::size_t n = s.size();
  auto at = [&s, n](std::size_t i) { return i < n ? s[i] : '\0'; };
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t p = 0;
  while (p < n) {
    while (p < n && s[p] != '<')
      ++p;
    if (p >= n)
      return true;
    const std::size_t open = p++;
    const char kind = at(p);
    if (kind == '/' || kind == '?') {
      // End tags and processing instructions run to the next '>', looking for nothing else.
      while (p < n && s[p] != '>')
        ++p;
      if (p >= n)
        return false;
      ++p;
    } else if (kind == '!' && at(p + 1) == '[') {
      // Any "<![" is taken for a CDATA section: eight characters skipped, then "]]>" looked for.
      for (int count = 0; p < n && count < 8; ++count)
        ++p;
      if (p >= n)
        return true;
      const std::size_t begin = p;
      while (p < n && !(s[p] == '>' && s[p - 1] == ']' && s[p - 2] == ']'))
        ++p;
      if (p >= n)
        return true;
      if (p - 2 < begin)
        return false;
      ++p;
    } else if (kind == '!') {
      // A declaration ends at the '>' that balances the '<'s met inside it; its text is cut as if it
      // were a comment at least "<!--" and "-->" long.
      ++p;
      int depth = 1;
      while (depth > 0) {
        if (p >= n)
          return false;
        if (s[p] == '>')
          --depth;
        else if (s[p] == '<')
          ++depth;
        ++p;
      }
      if (p < open + 7)
        return false;
    } else {
      // An opening tag: its name up to a blank or '>', then attributes until '>' or a '/', which ends
      // the tag and takes the character after it along.
      while (p < n && s[p] != '>' && !blank(s[p]))
        ++p;
      if (p >= n)
        return false;
      bool closed = false;
      while (!closed && at(p) != '>') {
        if (p >= n)
          return false;
        if (blank(s[p])) {
          ++p;
        } else if (s[p] == '/') {
          ++p;
          closed = true;
        } else {
          while (p < n && !blank(s[p]) && s[p] != '=')
            ++p;
          if (p >= n)
            return false;
          ++p;
          while (p < n && s[p] != '"' && s[p] != '\'')
            ++p;
          if (p >= n)
            return true;  // irrXML stops at the end of the text
          const char quote = s[p++];
          while (p < n && s[p] != quote)
            ++p;
          if (p >= n)
            return true;
          ++p;
        }
      }
      if (p >= n)
        return false;  // the step past the tag's last character would leave the text
      ++p;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<XmlReader> XmlReader::Create(const char* text) {
  if (text == nullptr || !IrrXmlStaysInside(text))
    return nullptr;
  // A text handed over as a C string is 8-bit; irrXML would read one that starts with a 16-bit byte-order
  // mark as 16-bit text, in pairs of bytes that the string does not have.
  const auto first = static_cast<unsigned char>(text[0]);
  const auto second = first != 0 ? static_cast<unsigned char>(text[1]) : 0;
  if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF))
    return nullptr;
  auto reader = std::make_unique<IrrReader>(text);
  if (!reader->Valid())
    return nullptr;
  return reader;
}

}  // namespace ZR_XMLDetail
