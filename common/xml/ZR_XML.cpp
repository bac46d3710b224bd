#include "common/xml/ZR_XML.h"

#include <cstring>
#include <memory>

#include "common/xml/IrrXmlReader.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

// The node's name as compared with an end tag: "" when it holds no text.
bool NameIs(const ZR_XML_Node& node, const char* name) {
  return std::strcmp(node.name.GetText(), name != nullptr ? name : "") == 0;
}

}  // namespace

int32_t ZR_XML_BuildTree(ZR_XML_Node& root, const char* text) {
  if (text == nullptr)
    return ZR_XML_Complete;
  std::unique_ptr<ZR_XMLDetail::XmlReader> reader = ZR_XMLDetail::XmlReader::Create(text);
  if (!reader)
    return ZR_XML_Complete;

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
          ZR_XML_Node child;
          child.parent = current;
          current->children.Insert(child, -1);
          int32_t last = current->children.GetCount() - 1;
          // A list that could not grow is left empty: the subtree is lost, so the build cannot go on
          // and must not pass as complete.
          if (last < 0)
            throw GS::OutOfMemoryException();
          current = &current->children[last];
          ++depth;
        }
        current->name = reader->Name();
        for (int i = 0; i < reader->AttributeCount(); ++i) {
          ZR_XML_Attribute attribute;
          attribute.name = reader->AttributeName(i);
          attribute.value = reader->AttributeValue(i);
          current->attributes.Insert(attribute, -1);
        }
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
        if (current == nullptr)
          return ZR_XML_AfterRoot;
        current->value = reader->Data();
        break;
      default:
        break;
    }
  }
  return ZR_XML_Complete;
}
