#pragma once
// The pieces every XML document of the add-on is written in: tags, elements, attributes and escaping,
// each a new text appended by the writers to a document's lines. No piece holds a line break.
#include <cstdint>
#include <initializer_list>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "common/xml/ZR_XML.h"

// "<name>"
ZR_String XmlOpenTag(const ZR_String& name);
// "<name": the caller appends the attributes and ">".
ZR_String XmlOpenTagStart(const ZR_String& name);
// "</name>"
ZR_String XmlCloseTag(const ZR_String& name);
// ">"
ZR_String XmlTagEnd();
// "<name>content</name>"; the content is written as it stands.
ZR_String XmlElement(const ZR_String& name, const ZR_String& content);
// name="value" (the value alone when not quoted), and one blank after it when asked; the value is
// written as it stands.
ZR_String XmlAttribute(const ZR_String& name, const ZR_String& value, bool quoted, bool trailingSpace);
// Replaces "&", "<", ">", "'" and the double quote by their entities. The ampersands go first, so the
// entities inserted are never escaped again; a text already holding "&amp;" becomes "&amp;amp;", which
// reads back as written. A string without text stays without.
void XmlEscape(ZR_String& text);
// An escaped copy; "" for a string without text.
ZR_String XmlEscaped(const ZR_String& text);

// The add-on's code-page text as UTF-8, the encoding a document whose declaration names none is read in.
ZR_String CodePageToUtf8(const ZR_String& text);
// Every piece of the lines from that index on converted by CodePageToUtf8.
void LinesToUtf8(ZR_List<ZR_String>& lines, int32_t from);

// The name of the host's story with that index; "" when the host has none or does not answer.
ZR_String GetStoryName(int16_t story);

// The first attribute of that name; "" when the node has none.
const ZR_String& XmlAttributeValue(const ZR_XML_Node& node, const char* name, bool* found = nullptr);

// Appends the pieces of an XML document to a line list. Every text from outside (codes, units, names,
// descriptions, paths) goes through XmlEscape, attribute values and element texts alike: a code holding
// "&" or "<" must neither break the document nor add elements to it. Texts without those characters
// are written as they stand.
class XmlPieceWriter {
public:
  struct Attribute {
    const char* name;
    ZR_String value;
  };

  explicit XmlPieceWriter(ZR_List<ZR_String>& lines) : lines_(lines) {}

  void Put(const ZR_String& piece) { lines_.Insert(piece, -1); }
  // <?xml version="1.0"?>
  void Declaration();
  // <name>
  void Open(const char* name) { Put(XmlOpenTag(name)); }
  // <name a="x" b="y"> (one blank before ">" when asked)
  void Open(const char* name, std::initializer_list<Attribute> attributes, bool blankBeforeEnd = false);
  // </name>
  void Close(const char* name) { Put(XmlCloseTag(name)); }
  // <name a="x"></name>
  void Empty(const char* name, std::initializer_list<Attribute> attributes);
  // <name>escaped text</name>
  void Leaf(const char* name, const ZR_String& text) { Put(XmlElement(name, XmlEscaped(text))); }
  // <name>text</name> with a text of the writer's own that needs no escaping
  void LeafAsIs(const char* name, const ZR_String& text) { Put(XmlElement(name, text)); }
  // <name a="x">escaped text</name>
  void Leaf(const char* name, std::initializer_list<Attribute> attributes, const ZR_String& text);

private:
  static ZR_String StartTag(const char* name, std::initializer_list<Attribute> attributes, bool blankBeforeEnd);
  ZR_List<ZR_String>& lines_;
};
