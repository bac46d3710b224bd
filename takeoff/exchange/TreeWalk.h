#pragma once
// The format readers' walk over an XML tree: depth first, a node before its children, children in
// document order, on a stack of its own rather than the call stack.
#include <cstdint>
#include <utility>
#include <vector>

#include "common/xml/ZR_XML.h"

enum class WalkStep { Descend, Skip, Stop };  // Skip: not into this node's children

template <typename Visit>
void WalkXmlTree(const ZR_XML_Node& root, Visit visit) {
  if (visit(root) != WalkStep::Descend)
    return;
  std::vector<std::pair<const ZR_XML_Node*, int32_t>> stack{{&root, 0}};
  while (!stack.empty()) {
    const ZR_XML_Node* node = stack.back().first;
    const int32_t next = stack.back().second++;
    if (next >= node->children.GetCount()) {
      stack.pop_back();
      continue;
    }
    const ZR_XML_Node& child = node->children[next];
    const WalkStep step = visit(child);
    if (step == WalkStep::Stop)
      return;
    if (step == WalkStep::Descend && child.children.GetCount() > 0)
      stack.emplace_back(&child, 0);
  }
}

// True when the node's name is exactly that text.
inline bool XmlNameIs(const ZR_XML_Node& node, const char* name) {
  return ZR_String::Equal(node.name.GetText(), name);
}

// A node's text, "" when it holds none.
inline ZR_String XmlText(const ZR_String& text) { return text.GetLength() < 0 ? ZR_String("") : text; }
