#include "common/xml/ZR_XML.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Name(const ZR_XML_Node& node) { return node.name.GetText(); }
std::string Value(const ZR_XML_Node& node) { return node.value.GetText(); }

TEST(XmlTree, SelfClosingRootKeepsItsAttributesInOrder) {
  ZR_XML_Node root;
  EXPECT_EQ(ZR_XML_BuildTree(root, "<A x=\"1\" y='two &amp; more'/>"), ZR_XML_Complete);
  EXPECT_EQ(Name(root), "A");
  ASSERT_EQ(root.attributes.GetCount(), 2);
  EXPECT_STREQ(root.attributes[0].name.GetText(), "x");
  EXPECT_STREQ(root.attributes[0].value.GetText(), "1");
  EXPECT_STREQ(root.attributes[1].name.GetText(), "y");
  EXPECT_STREQ(root.attributes[1].value.GetText(), "two & more");
  EXPECT_EQ(root.children.GetCount(), 0);
  EXPECT_EQ(Value(root), "");
}

TEST(XmlTree, ChildrenWithTextInDocumentOrder) {
  ZR_XML_Node root;
  EXPECT_EQ(ZR_XML_BuildTree(root, "<?xml version=\"1.0\"?><A><B>t</B><!-- note --><?pi data?><B>u</B></A>"),
            ZR_XML_Complete);
  ASSERT_EQ(root.children.GetCount(), 2);
  EXPECT_EQ(Name(root.children[0]), "B");
  EXPECT_EQ(Value(root.children[0]), "t");
  EXPECT_EQ(Name(root.children[1]), "B");
  EXPECT_EQ(Value(root.children[1]), "u");
  EXPECT_EQ(root.children[0].children.GetCount(), 0);
}

struct BuildCase {
  const char* label;
  const char* text;
  int32_t result;
  int32_t rootChildren;  // children of the root once built
};

class XmlTreeResults : public ::testing::TestWithParam<BuildCase> {};

TEST_P(XmlTreeResults, AnswersAndKeepsWhatWasBuilt) {
  const BuildCase& c = GetParam();
  ZR_XML_Node root;
  EXPECT_EQ(ZR_XML_BuildTree(root, c.text), c.result);
  EXPECT_EQ(root.children.GetCount(), c.rootChildren);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlTreeResults,
    ::testing::Values(
        // The end tag of A closes the B left open inside it.
        BuildCase{"EndTagClosesOpenChild", "<A><B></A>", ZR_XML_Complete, 1},
        BuildCase{"EndTagOfNoOpenElement", "<A><B/></C>", ZR_XML_UnmatchedEndTag, 1},
        BuildCase{"EndTagOfAnotherName", "<A></B>", ZR_XML_UnmatchedEndTag, 0},
        BuildCase{"EndTagCaseDiffers", "<A></a>", ZR_XML_UnmatchedEndTag, 0},
        BuildCase{"BlanksBeforeTheEndTagsClose", "<A><B x=\"1\"></B \t>\n</A\r\n>", ZR_XML_Complete, 1},
        BuildCase{"BlankInsideTheEndTagsName", "<A><B></B C></A>", ZR_XML_UnmatchedEndTag, 1},
        BuildCase{"ElementAfterSelfClosingRoot", "<A/><C/>", ZR_XML_AfterRoot, 0},
        BuildCase{"ElementAfterClosedRoot", "<A><B/></A><C></C>", ZR_XML_AfterRoot, 1},
        BuildCase{"EndTagAfterClosedRoot", "<A></A></A>", ZR_XML_AfterRoot, 0},
        BuildCase{"TextAfterClosedRoot", "<A></A>tail<!--c-->", ZR_XML_AfterRoot, 0},
        BuildCase{"CdataAndCommentsAddNothing", "<A><![CDATA[x<y]]><!--c--><B/></A>", ZR_XML_Complete, 1},
        BuildCase{"EmptyDocument", "", ZR_XML_Unclosed, 0},
        BuildCase{"EndTagBeforeAnyElement", "</><A/>", ZR_XML_UnmatchedEndTag, 0},
        // Documents irrXML would read past their end, or cut a text of negative length from, are refused
        // before it reads them.
        BuildCase{"DeclarationTooShort", "<A><!x><B/></A>", ZR_XML_Unreadable, 0},
        BuildCase{"DeclarationUnbalanced", "<A><!<<B/></A>", ZR_XML_Unclosed, 0},
        BuildCase{"DeclarationInsideInstructionText", "<A><?x><!x?><B/></A>", ZR_XML_Unreadable, 0},
        // The reader would end the instruction at its first '>', take <u...</> for the root and the rest
        // for a declaration after it.
        BuildCase{"TagInsideInstruction", "<?a</B><u</><![CD\"<?u</B><!u;[Bp</><!?><A x=\"0\"><B>>\n", ZR_XML_Unreadable, 0},
        BuildCase{"DocumentTypeInsideTheRoot", "<A><!DOCTYPE B><B/></A>", ZR_XML_Unreadable, 0},
        BuildCase{"QuoteWithoutItsEquals", "<A b\"1\"><B/></A>", ZR_XML_Unreadable, 0},
        BuildCase{"NameHoldingMarkup", "<A<!B/>", ZR_XML_Unreadable, 0},
        // The reader takes an attribute's name up to its '=' and a value from the next quote on, past a '>'.
        BuildCase{"AttributeNameOverTheTagEnd", "<A x>y=\"1\"/>", ZR_XML_Unreadable, 0},
        BuildCase{"ValueWithoutQuotes", "<A x=/>y\"1\"/>", ZR_XML_Unreadable, 0},
        BuildCase{"TagOpeningInsideATag", "<A x<B=\"1\"/>", ZR_XML_Unreadable, 0},
        BuildCase{"SpacedAttribute", "<A x = \"1\" ><B/></A>", ZR_XML_Complete, 1},
        BuildCase{"SectionEndingTooSoon", "<A><![raw>]]><B/></A>", ZR_XML_Unreadable, 0},
        BuildCase{"EmptySection", "<A><![CDATA[]]><B/></A>", ZR_XML_Complete, 1},
        BuildCase{"TagNameRunsToTheEnd", "<A><B/><C\x1c\x1c/Cx", ZR_XML_Unclosed, 0},
        BuildCase{"AttributeNameRunsToTheEnd", "<A><B c", ZR_XML_Unclosed, 0},
        // irrXML ends a tag at a '/' and steps over the character after it, here into a declaration.
        BuildCase{"SlashEndsTheTag", "<A><\t/R<!>", ZR_XML_Unreadable, 0},
        // A document is whole only once its root is closed: a file cut short anywhere before that, or one
        // holding no element, is refused.
        BuildCase{"TruncatedInsideAValue", "<A><B x=\"1", ZR_XML_Unclosed, 0},
        BuildCase{"TruncatedAfterAChild", "<A><B x=\"1\"/><C>t</C>", ZR_XML_Unclosed, 2},
        BuildCase{"TruncatedInsideAnEndTag", "<A><B/></A", ZR_XML_Unclosed, 0},
        BuildCase{"TruncatedInsideAComment", "<A><B/></A><!-- c", ZR_XML_Unclosed, 0},
        BuildCase{"TruncatedInsideASection", "<A><![CDATA[x", ZR_XML_Unclosed, 0},
        BuildCase{"OnlyAComment", "<!-- nothing -->", ZR_XML_Unclosed, 0},
        BuildCase{"BlanksAndCommentAfterTheRoot", "<A><B/></A>\n<!-- c -->\n", ZR_XML_Complete, 1},
        BuildCase{"LineEndsAfterTheRoot", "<A><B/></A>\r\n\r\n\t  \r\n", ZR_XML_Complete, 1},
        BuildCase{"TextAfterTheRootAtTheEnd", "<A><B/></A>tail", ZR_XML_AfterRoot, 1}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return info.param.label; });

// What the reader leaves to its user: character references become the code page's characters (a
// delimiter one stays text, one the code page lacks becomes "?" and is counted), a CDATA section is
// text, and a comment inside a text drops only itself.
TEST(XmlTree, ReferencesSectionsAndCommentsInTexts) {
  struct Case {
    const char* text;
    const char* value;
    int32_t unmapped;
  };
  const Case cases[] = {
      {"<A>caff&#232; &#8364;</A>", "caff\xE8 \x80", 0},
      {"<A>&#xE8;&#XE8;&#x20ac;</A>", "\xE8&#XE8;\x80", 0},
      {"<A>&#60;b&#62; &#38;amp; &#34;&#39;</A>", "<b> &amp; \"'", 0},
      {"<A>&#x4E2D;&#128512;x</A>", "??x", 2},
      {"<A>&#0; &#; &#x; &#12 &#1114112; &amp;#232;</A>", "&#0; &#; &#x; &#12 &#1114112; &#232;", 0},
      {"<A><![CDATA[a < b & c]]></A>", "a < b & c", 0},
      {"<A>x<![CDATA[<&#232;>]]>y</A>", "x<&#232;>y", 0},
      {"<A>a<!-- c -->b</A>", "ab", 0},
      {"<A>R&amp;D</A>", "R&D", 0},
      {"<A>&lt;&#1;&gt;</A>", "<\x01>", 0},
      {"<A>a<!-- c > d -- e -->b</A>", "ab", 0},
  };
  for (const Case& c : cases) {
    ZR_XML_Node root;
    int32_t unmapped = -1;
    EXPECT_EQ(ZR_XML_BuildTree(root, c.text, &unmapped), ZR_XML_Complete) << c.text;
    EXPECT_EQ(Value(root), c.value) << c.text;
    EXPECT_EQ(unmapped, c.unmapped) << c.text;
  }
  ZR_XML_Node root;
  ASSERT_EQ(ZR_XML_BuildTree(root, "<A v=\"caff&#232; &#x3C;&#34;\" w='&#39;'/>"), ZR_XML_Complete);
  EXPECT_STREQ(root.attributes[0].value.GetText(), "caff\xE8 <\"");
  EXPECT_STREQ(root.attributes[1].value.GetText(), "'");
}

TEST(XmlTree, TextBeforeTheRootLandsInTheRootsValue) {
  ZR_XML_Node root;
  EXPECT_EQ(ZR_XML_BuildTree(root, "lead<A/>"), ZR_XML_Complete);
  EXPECT_EQ(Name(root), "A");
  EXPECT_EQ(Value(root), "lead");
}

TEST(XmlTree, ParentValueIsTheLastTextPieceInsideIt) {
  ZR_XML_Node root;
  // The reader passes over text that is only white space.
  EXPECT_EQ(ZR_XML_BuildTree(root, "<A>x\n  <B>t</B>\n  y<C/>\n</A>"), ZR_XML_Complete);
  ASSERT_EQ(root.children.GetCount(), 2);
  EXPECT_EQ(Value(root.children[0]), "t");
  EXPECT_EQ(Value(root), "\n  y");
}

TEST(XmlTree, ByteOrderMarkIsSkipped) {
  ZR_XML_Node root;
  EXPECT_EQ(ZR_XML_BuildTree(root, "\xEF\xBB\xBF<A v=\"\xC3\xA8\"/>"), ZR_XML_Complete);
  EXPECT_EQ(Name(root), "A");
  // Bytes are handed over as they stand: the format readers convert by the declared encoding.
  EXPECT_STREQ(root.attributes[0].value.GetText(), "\xC3\xA8");
}

TEST(XmlTree, CopiesAreDeep) {
  ZR_XML_Node root;
  ASSERT_EQ(ZR_XML_BuildTree(root, "<A><B k=\"1\"><C>x</C></B></A>"), ZR_XML_Complete);
  ZR_XML_Node copy(root);
  root.children[0].children[0].value = "changed";
  root.children[0].attributes[0].value = "2";
  EXPECT_EQ(Value(copy.children[0].children[0]), "x");
  EXPECT_STREQ(copy.children[0].attributes[0].value.GetText(), "1");
  ZR_XML_Node assigned;
  assigned = copy;
  copy.children.Clear();
  ASSERT_EQ(assigned.children.GetCount(), 1);
  EXPECT_EQ(Name(assigned.children[0].children[0]), "C");
}

// Repeated names and short values may share their text with the nodes that repeat them: changing one
// node's text leaves every other node's as read.
TEST(XmlTree, RepeatedTextsChangeApart) {
  ZR_XML_Node root;
  ASSERT_EQ(ZR_XML_BuildTree(root, "<A><B v=\"0\">x</B><B v=\"0\">x</B><B v=\"0\">x</B></A>"), ZR_XML_Complete);
  ASSERT_EQ(root.children.GetCount(), 3);
  ZR_XML_Node& first = root.children[0];
  first.name += "2";
  first.attributes[0].value = "1";
  first.value += "y";
  root.children[2].attributes[0].name += "w";
  ZR_XML_Node copy(root);
  root.children[1].name = "C";
  EXPECT_EQ(Name(first), "B2");
  EXPECT_STREQ(first.attributes[0].value.GetText(), "1");
  EXPECT_EQ(Value(first), "xy");
  for (int32_t i = 1; i < 3; ++i) {
    EXPECT_EQ(Name(copy.children[i]), "B") << i;
    EXPECT_STREQ(copy.children[i].attributes[0].value.GetText(), "0") << i;
    EXPECT_EQ(Value(copy.children[i]), "x") << i;
  }
  EXPECT_STREQ(copy.children[1].attributes[0].name.GetText(), "v");
  EXPECT_STREQ(copy.children[2].attributes[0].name.GetText(), "vw");
  EXPECT_EQ(Name(root.children[2]), "B");
}

TEST(XmlTree, ManySiblingsAllKept) {
  std::string text = "<L>";
  for (int i = 0; i < 5000; ++i)
    text += "<I n=\"" + std::to_string(i) + "\"><V>" + std::to_string(i * 2) + "</V></I>";
  text += "</L>";
  ZR_XML_Node root;
  ASSERT_EQ(ZR_XML_BuildTree(root, text.c_str()), ZR_XML_Complete);
  ASSERT_EQ(root.children.GetCount(), 5000);
  EXPECT_STREQ(root.children[4999].attributes[0].value.GetText(), "4999");
  EXPECT_EQ(Value(root.children[4999].children[0]), "9998");
}

// Copying and destroying a tree recurse once per level: a hostile document nested 10^5 deep must be
// refused before the tree gets deep enough to exhaust the stack, and what was built stays destroyable.
TEST(XmlTree, DeepNestingIsRefused) {
  std::string text;
  for (int i = 0; i < 100000; ++i)
    text += "<d>";
  ZR_XML_Node root;
  EXPECT_EQ(ZR_XML_BuildTree(root, text.c_str()), ZR_XML_TooDeep);
  int32_t depth = 1;
  for (const ZR_XML_Node* node = &root; node->children.GetCount() > 0; node = &node->children[0])
    ++depth;
  EXPECT_EQ(depth, ZR_XML_MaxDepth);

  std::string ok;
  for (int i = 0; i < ZR_XML_MaxDepth; ++i)
    ok += "<d>";
  for (int i = 0; i < ZR_XML_MaxDepth; ++i)
    ok += "</d>";
  ZR_XML_Node full;
  EXPECT_EQ(ZR_XML_BuildTree(full, ok.c_str()), ZR_XML_Complete);
}

}  // namespace
