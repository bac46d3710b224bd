#include "common/xml/IrrXmlReader.h"

#include <string>
#include <string_view>

#include <cstring>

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
  explicit MemoryText(const char* text) : text_(text) { text_.append(kGuard, sizeof kGuard - 1); }

  int read(void* buffer, int sizeToRead) override {
    if (sizeToRead <= 0)
      return 0;
    const std::size_t left = text_.size() - position_;
    const std::size_t count = left < static_cast<std::size_t>(sizeToRead) ? left : static_cast<std::size_t>(sizeToRead);
    std::memcpy(buffer, text_.data() + position_, count);
    position_ += count;
    return static_cast<int>(count);
  }
  long getSize() const override { return static_cast<long>(text_.size()); }

private:
  static constexpr char kGuard[] = "\0 =\"\">";
  std::string text_;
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

// irrXML scans for the end of an end tag, comment or section without looking at the end of its buffer, so
// an unterminated one makes it read past the text. Such a document is malformed anyway: refuse it first.
// A declaration "<!...>" (comments included) irrXML ends at the '>' that balances the '<'s met inside it,
// and it cuts the comment's text out as if it were at least "<!--" and "-->" long: a shorter one, or one
// left unbalanced, would make it read outside the text.
bool EveryMarkupIsClosed(const char* text) {
  const std::string_view all(text);
  std::size_t at = 0;
  while ((at = all.find('<', at)) != std::string_view::npos) {
    std::string_view rest = all.substr(at);
    if (rest.substr(0, 2) == "<!" && rest.substr(0, 3) != "<![") {
      int open = 1;
      std::size_t p = at + 2;
      for (; p < all.size() && open > 0; ++p) {
        if (all[p] == '>')
          --open;
        else if (all[p] == '<')
          ++open;
      }
      if (open > 0 || p < at + 7)
        return false;
      at = p;
      continue;
    }
    // irrXML takes any "<![" for a CDATA section and looks for its "]]>" from the eighth character on;
    // one that ends before the ninth would give its text a negative length.
    if (rest.substr(0, 3) == "<![") {
      const std::size_t end = all.find("]]>", at + 7);
      if (end == std::string_view::npos || end < at + 9)
        return false;
      at = end + 3;
      continue;
    }
    // Tags, end tags and processing instructions irrXML ends at their first '>'.
    const std::size_t end = all.find('>', at + 1);
    if (end == std::string_view::npos) {
      // An open tag cut short reads safely (the guard behind the text stops it); an end tag does not.
      if (rest.substr(0, 2) != "</" && rest.substr(0, 2) != "<?") {
        ++at;
        continue;
      }
      return false;
    }
    at = end + 1;
  }
  return true;
}

}  // namespace

std::unique_ptr<XmlReader> XmlReader::Create(const char* text) {
  if (text == nullptr || !EveryMarkupIsClosed(text))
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
