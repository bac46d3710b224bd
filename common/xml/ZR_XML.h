#pragma once
// The XML price lists of other estimating programs are read in two steps: the whole document is turned
// into a tree of element nodes here, then the format readers walk that tree downward. Only elements
// become nodes; comments, processing instructions and the declaration are dropped.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

struct ZR_XML_Attribute {
  ZR_String name;
  ZR_String value;  // the reader has already replaced the predefined entities
};

struct ZR_XML_Node {
  // Most elements have no attributes or no children: their lists take a block only when they grow.
  ZR_List<ZR_XML_Attribute> attributes{ZR_ListDeferBlock{}};  // in document order
  ZR_String name;
  // The last text piece the reader reported while this element was the current one ("" when none):
  // a leaf's text, or the white space before the end tag of an element that holds others.
  ZR_String value;
  // The containing element while the tree is built; it owns nothing and is stale afterwards, since
  // appending a sibling may move the children of one element. Readers walk down through children.
  ZR_XML_Node* parent = nullptr;
  ZR_List<ZR_XML_Node> children{ZR_ListDeferBlock{}};  // held by value, in document order
};

// Answers of ZR_XML_BuildTree.
constexpr int32_t ZR_XML_Complete = 0;
constexpr int32_t ZR_XML_UnmatchedEndTag = 1;  // an end tag closes no open element
constexpr int32_t ZR_XML_AfterRoot = 2;        // an element, end tag or text after the root was closed
constexpr int32_t ZR_XML_TooDeep = 3;          // elements nested deeper than ZR_XML_MaxDepth
constexpr int32_t ZR_XML_Unclosed = 4;         // the text ends before the root is closed, or holds no element
constexpr int32_t ZR_XML_Unreadable = 5;       // no text, or one the reader cannot take (malformed markup)

// Copying, destroying and walking a tree recurse once per level, so documents nested deeper than this
// are refused before the tree gets that deep. Price lists nest a handful of levels.
constexpr int32_t ZR_XML_MaxDepth = 512;

// Fills root (normally empty) from the document's first element down. text is the whole document,
// ending at its first zero byte (a UTF-8 byte-order mark is honoured), in the code page. Comments are
// dropped (the text on both sides of one runs on), CDATA sections are text, and character references
// become their characters in the code page, "?" for one it lacks (counted into unmapped when given).
// The answer is ZR_XML_Complete only for a whole document: its root closed, nothing but comments and
// instructions after it. When the reader cannot be made the answer is ZR_XML_Unreadable and root stays
// as it was. On any other answer than ZR_XML_Complete the tree holds what was built up to that point.
// A string that cannot be allocated raises GS::OutOfMemoryException.
int32_t ZR_XML_BuildTree(ZR_XML_Node& root, const char* text, int32_t* unmapped = nullptr);
