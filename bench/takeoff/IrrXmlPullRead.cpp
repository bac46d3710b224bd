// irrXML's own pull read of a text, the floor under any tree built on it: every node read, its name,
// attributes and text touched, nothing kept. Built as C++17 with the benchmark that uses it: the
// reader's header does not compile as C++20.
#include <cstring>
#include <string>

#include <irrlicht/irrXML.h>

namespace {

// The text handed over from memory as it stands, without a copy.
class TextSource : public irr::io::IFileReadCallBack {
public:
  explicit TextSource(const std::string& text) : text_(text) {}
  int read(void* buffer, int sizeToRead) override {
    const std::size_t left = text_.size() - position_;
    const std::size_t count = left < static_cast<std::size_t>(sizeToRead) ? left : static_cast<std::size_t>(sizeToRead);
    std::memcpy(buffer, text_.data() + position_, count);
    position_ += count;
    return static_cast<int>(count);
  }
  long getSize() const override { return static_cast<long>(text_.size()); }

private:
  const std::string& text_;
  std::size_t position_ = 0;
};

}  // namespace

std::size_t IrrXmlPullRead(const std::string& text) {
  TextSource source(text);
  irr::io::IrrXMLReader* reader = irr::io::createIrrXMLReader(&source, false);
  std::size_t bytes = 0;
  while (reader->read()) {
    switch (reader->getNodeType()) {
      case irr::io::EXN_ELEMENT:
        bytes += std::strlen(reader->getNodeName());
        for (int i = 0; i < static_cast<int>(reader->getAttributeCount()); ++i)
          bytes += std::strlen(reader->getAttributeName(i)) + std::strlen(reader->getAttributeValue(i));
        break;
      case irr::io::EXN_ELEMENT_END:
        bytes += std::strlen(reader->getNodeName());
        break;
      case irr::io::EXN_TEXT:
        bytes += std::strlen(reader->getNodeData());
        break;
      default:
        break;
    }
  }
  delete reader;
  return bytes;
}
