#pragma once
// The one door to irrXML, the pull reader the add-ons are built on. Its header does not compile as
// C++20, so only IrrXmlReader.cpp (built as C++17) includes it; the tree builder sees this interface.
#include <memory>

namespace ZR_XMLDetail {

enum class NodeKind { Element, ElementEnd, Text, Other };

class XmlReader {
public:
  // A reader over the text up to its first zero byte (a byte-order mark is honoured); null when irrXML
  // cannot make one.
  static std::unique_ptr<XmlReader> Create(const char* text);
  virtual ~XmlReader() = default;

  // Advances to the next node; false at the end of the document.
  virtual bool Read() = 0;
  virtual NodeKind Kind() const = 0;
  virtual const char* Name() const = 0;
  // The text of a text node.
  virtual const char* Data() const = 0;
  virtual int AttributeCount() const = 0;
  virtual const char* AttributeName(int index) const = 0;
  virtual const char* AttributeValue(int index) const = 0;
  // Written as a self-closing tag.
  virtual bool IsEmptyElement() const = 0;
};

}  // namespace ZR_XMLDetail
