#include "common/xml/IrrXmlReader.h"

#include <string_view>

#include <cstring>

#include <irrlicht/irrXML.h>

namespace ZR_XMLDetail {
namespace {

// Hands the reader the document from memory.
class MemoryText : public irr::io::IFileReadCallBack {
public:
  explicit MemoryText(const char* text) : text_(text), size_(static_cast<long>(std::strlen(text))) {}

  int read(void* buffer, int sizeToRead) override {
    if (sizeToRead <= 0)
      return 0;
    long left = size_ - position_;
    int count = static_cast<int>(left < sizeToRead ? left : sizeToRead);
    std::memcpy(buffer, text_ + position_, static_cast<std::size_t>(count));
    position_ += count;
    return count;
  }
  long getSize() const override { return size_; }

private:
  const char* text_;
  long size_;
  long position_ = 0;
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
bool EveryMarkupIsClosed(const char* text) {
  const std::string_view all(text);
  std::size_t at = 0;
  while ((at = all.find('<', at)) != std::string_view::npos) {
    std::string_view rest = all.substr(at);
    std::string_view closing = ">";
    if (rest.substr(0, 4) == "<!--")
      closing = "-->";
    else if (rest.substr(0, 9) == "<![CDATA[")
      closing = "]]>";
    else if (rest.substr(0, 2) == "<?")
      closing = "?>";
    const std::size_t end = all.find(closing, at + 1);
    if (end == std::string_view::npos) {
      // An open tag cut short reads safely (and keeps what came before); an end tag does not.
      if (closing == ">" && rest.substr(0, 2) != "</") {
        ++at;
        continue;
      }
      return false;
    }
    at = end + closing.size();
  }
  return true;
}

}  // namespace

std::unique_ptr<XmlReader> XmlReader::Create(const char* text) {
  if (text == nullptr || !EveryMarkupIsClosed(text))
    return nullptr;
  auto reader = std::make_unique<IrrReader>(text);
  if (!reader->Valid())
    return nullptr;
  return reader;
}

}  // namespace ZR_XMLDetail
