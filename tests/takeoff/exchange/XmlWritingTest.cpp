// The XML pieces and the measurement descriptions every export writes.
#include "takeoff/exchange/XmlWriting.h"

#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

class XmlWritingTest : public ExchangeFixture {};

TEST_F(XmlWritingTest, EscapingReplacesTheFiveCharactersOnce) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  for (const Case& c : {Case{"Muro", "Muro"}, Case{"", ""},
                        Case{"a & b < c > d ' e \" f", "a &amp; b &lt; c &gt; d &apos; e &quot; f"},
                        // An entity already in the text is text: it is escaped and reads back as written.
                        Case{"&amp;", "&amp;amp;"}, Case{"<<&>>", "&lt;&lt;&amp;&gt;&gt;"}}) {
    ZR_String text(c.text);
    XmlEscape(text);
    EXPECT_STREQ(text.GetText(), c.escaped) << c.text;
  }
  ZR_String none;
  XmlEscape(none);
  EXPECT_EQ(none.GetLength(), -1);
}

TEST_F(XmlWritingTest, Pieces) {
  EXPECT_STREQ(XmlOpenTag("A").GetText(), "<A>");
  EXPECT_STREQ(XmlOpenTagStart("A").GetText(), "<A");
  EXPECT_STREQ(XmlCloseTag("A").GetText(), "</A>");
  EXPECT_STREQ(XmlElement("A", "").GetText(), "<A></A>");
  EXPECT_STREQ(XmlElement("A", "a&b").GetText(), "<A>a&b</A>");
  EXPECT_STREQ(XmlAttribute("n", "v", true, true).GetText(), "n=\"v\" ");
  EXPECT_STREQ(XmlAttribute("n", "", true, false).GetText(), "n=\"\"");
  EXPECT_STREQ(XmlAttribute("n", "v", false, false).GetText(), "n=v");
}

TEST_F(XmlWritingTest, DescriptionJoinsTheSwitchedOnParts) {
  CPriceList document(KindStr);
  const ZR_String internalId("{G}"), id("W-01"), type("Muro"), formula("A&B");
  // Only part 2 and the story: the ID, CR LF, the story's number, ". " and its name.
  document.descriptionSwitches[1] = true;
  document.descriptionSwitches[3] = true;
  EXPECT_STREQ(document.ComposeDescription(internalId, id, type, 1, formula, true).GetText(), "W-01\r\n1. Primo");
  // A story the host lacks gives its number alone; an empty part adds no separator.
  EXPECT_STREQ(document.ComposeDescription(internalId, id, type, 7, formula, true).GetText(), "W-01\r\n7");
  EXPECT_STREQ(document.ComposeDescription(internalId, "", type, 7, formula, true).GetText(), "7");
  document.descriptionSwitches[4] = true;
  EXPECT_STREQ(document.ComposeDescription(internalId, id, type, 0, formula, true).GetText(),
               "W-01\r\n0. Piano terra\r\nA&amp;B");
  EXPECT_STREQ(document.ComposeDescription(internalId, id, type, 0, formula, false).GetText(),
               "W-01\r\n0. Piano terra\r\nA&B");
  for (bool& s : document.descriptionSwitches)
    s = false;
  EXPECT_STREQ(document.ComposeDescription(internalId, id, type, 1, formula, true).GetText(), "");
  EXPECT_STREQ(GetStoryName(1).GetText(), "Primo");
  EXPECT_STREQ(GetStoryName(-3).GetText(), "");
}

}  // namespace
