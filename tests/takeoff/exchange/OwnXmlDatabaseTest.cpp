// The own XML database of the take-off and the FileMaker stylesheet beside it: the document's pieces
// exactly, escaping in every element, the comment by the description switches, the stylesheet's field
// names by language, and the pair turned into FileMaker's grammar by xsltproc when it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/addon/ZR_Language.h"
#include "takeoff/database/PriceList.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

// Composes the XML database from the global TakeoffModel, writes the stylesheet that goes with it,
// and checks both apart and together. WriteOwnXmlDatabase only fills the document's lines, and
// WriteLines saves them. WriteFileMakerStylesheet saves its own file and changes the document's
// lines and name, so a test that needs the pair must save the database first.
class OwnXmlDatabaseTest : public ExchangeFixture {
protected:
  // One row: a code and a description holding "&", and a component whose total is infinite and whose
  // description holds a letter of the code page beyond ASCII.
  static void AmpersandRow() {
    AddChapter("01", "Murature");
    // Byte 0x80 is the euro sign in the Windows-1252 code page. The expected XML holds it as the
    // UTF-8 bytes E2 82 AC, so the row also checks the conversion of the texts.
    CQntComp first = Measured("01.A&B", "Malta & sabbia", "M&S \x80", "m2", 12.5, 7.5, NumValid, {});
    first.text1 = "{GUID-1}";
    first.text2 = "W-001";
    first.text3 = "Muro";
    first.number = 0;
    first.formulaText = "A*B";
    // The quantity is 0.0 but the state is NumInfinite, which shows that the state decides what is
    // written: the file must say INF and not 0.00.
    CQntComp second = Measured("01.002", "Intonaco civilt\xE0", "", "m3", 3.0, 0.0, NumInfinite, {});
    AddRow("01", {first, second});
    TakeoffSettings.currency = "Euro";
    // With two decimals the quantity 7.5 is written as 7.50 and the prices 12.5 and 3.0 as 12.50
    // and 3.00.
    TakeoffSettings.quantityDecimals = 2;
    TakeoffSettings.currencyDecimals = 2;
  }
  // The lines are joined with nothing between them, so a comparison covers the whole text, line
  // breaks included.
  static std::string Text(const CPriceList& document) {
    std::string text;
    for (int32_t i = 0; i < document.lines.GetCount(); ++i)
      text += document.lines[i].GetText();
    return text;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  }
};

// The href is a bare file name, so the stylesheet is found only when it lies in the same folder as
// the database under exactly this name.
const char* const kHead =
    "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"MVFMPScheme.xsl\"?><MVDATABASE>"
    "<MVCREATEDBY MVSOURCE=\"Norbeck Factory S.r.l.\"></MVCREATEDBY>";

TEST_F(OwnXmlDatabaseTest, DocumentEscapesEveryElementAndWritesInfiniteTotals) {
  AmpersandRow();
  CPriceList document(ZR_String(PathOf("takeoff.xml").c_str()), KindOwnXml);
  // Switch 1 puts text2 into the comment and switch 4 the formula, joined by CR LF: "W-001" and
  // "A*B" here. The second component was given neither, so its comment stays empty, but the
  // element is still written.
  document.descriptionSwitches[1] = true;
  document.descriptionSwitches[4] = true;
  document.WriteOwnXmlDatabase();
  EXPECT_EQ(Text(document),
            std::string(kHead) +
                "<MVITEM><MVCODE>01.A&amp;B</MVCODE><MVDESCRIPTION>Malta &amp; sabbia</MVDESCRIPTION>"
                "<MVDESCRIPTIONBRIEF>M&amp;S \xE2\x82\xAC</MVDESCRIPTIONBRIEF><MVUDM>m2</MVUDM><MVQUANTITY>7.50</MVQUANTITY>"
                "<MVCURRENCY>Euro</MVCURRENCY><MVPRICE>12.50</MVPRICE><MVCOMMENT>W-001\r\nA*B</MVCOMMENT></MVITEM>"
                "<MVITEM><MVCODE>01.002</MVCODE><MVDESCRIPTION>Intonaco civilt\xC3\xA0</MVDESCRIPTION>"
                "<MVDESCRIPTIONBRIEF></MVDESCRIPTIONBRIEF><MVUDM>m3</MVUDM><MVQUANTITY>INF</MVQUANTITY>"
                "<MVCURRENCY>Euro</MVCURRENCY><MVPRICE>3.00</MVPRICE><MVCOMMENT></MVCOMMENT></MVITEM>"
                "</MVDATABASE>");
  // Up to here the text exists only in memory; xmllint needs the file.
  ASSERT_TRUE(document.WriteLines(true));
  EXPECT_TRUE(XmllintAccepts(PathOf("takeoff.xml")));
}

TEST_F(OwnXmlDatabaseTest, CommentsEmptyWithSwitchesOffAndNoRowsLeavesTheFrame) {
  AmpersandRow();
  CPriceList document(ZR_String(PathOf("takeoff.xml").c_str()), KindOwnXml);
  document.WriteOwnXmlDatabase();
  const std::string text = Text(document);
  // No switch is set in this test, so it also relies on a new CPriceList starting with all of them
  // off.
  EXPECT_EQ(Count(text, "<MVCOMMENT></MVCOMMENT>"), 2);
  EXPECT_EQ(Count(text, "<MVITEM>"), 2);

  // The model is global, so it must be replaced to get rid of the two components. The root element
  // is still written, which keeps the empty database well-formed.
  TakeoffModel = TakeoffData();
  CPriceList empty(ZR_String(PathOf("empty.xml").c_str()), KindOwnXml);
  empty.WriteOwnXmlDatabase();
  EXPECT_EQ(Text(empty), std::string(kHead) + "</MVDATABASE>");
}

TEST_F(OwnXmlDatabaseTest, StylesheetBesideTheDocumentNamesFieldsInTheCurrentLanguage) {
  struct Case {
    int32_t offset;
    const char* firstField;
    const char* eighthField;
  };
  for (const Case& c : {Case{0, "Codice", "ID interno"}, Case{1, "Code", "Internal ID"}}) {
    SCOPED_TRACE(c.offset);
    // The field names are fixed in the file when it is written, so the language must be set before
    // that. Offset 0 gives the Italian names and 1 the English ones.
    ZR_LanguageOffset = c.offset;
    CPriceList document(ZR_String(PathOf("export.xml").c_str()), KindOwnXml);
    // A line left from earlier work must not reach the stylesheet. The check that the file starts
    // with the XML declaration fails if the writer does not empty the lines first.
    document.lines.Insert(ZR_String("left over"), -1);
    ASSERT_TRUE(document.WriteFileMakerStylesheet());
    // The writer keeps the folder of the document and replaces the file name, so afterwards the
    // document no longer points at export.xml.
    EXPECT_EQ(std::string(document.name.GetText()), PathOf("MVFMPScheme.xsl"));
    const std::string text = Bytes(PathOf("MVFMPScheme.xsl"));
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
                                 "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\">"
                                 "<FMPXMLRESULT xmlns=\"http://www.filemaker.com/fmpxmlresult\"><ERRORCODE></ERRORCODE>"))
        << text;
    EXPECT_NE(text.find(std::string("<FIELD EMPTYOK=\"NO\" MAXREPEAT=\"1\" NAME=\"") + c.firstField +
                        "\" TYPE=\"TEXT\"></FIELD>"),
              std::string::npos);
    // The closing METADATA tag directly after the eighth field proves that no ninth one follows.
    EXPECT_NE(text.find(std::string("NAME=\"") + c.eighthField + "\" TYPE=\"TEXT\"></FIELD></METADATA>"),
              std::string::npos);
    EXPECT_EQ(Count(text, "TYPE=\"NUMBER\""), 2);
    EXPECT_NE(text.find("<xsl:for-each select=\"MVDATABASE/MVITEM\" ><ROW MODID=\"\" RECORDID=\"\"><COL><DATA>"
                        "<xsl:value-of select=\"MVCODE\"></xsl:value-of></DATA></COL>"),
              std::string::npos);
    // Columns are matched to fields by position. MVCOMMENT is the last column and so lands in the
    // eighth field, the one named "ID interno" or "Internal ID".
    EXPECT_TRUE(text.ends_with("<xsl:value-of select=\"MVCOMMENT\"></xsl:value-of></DATA></COL></ROW></xsl:for-each>"
                               "</RESULTSET></FMPXMLRESULT></xsl:template></xsl:stylesheet>"))
        << text;
  }
}

TEST_F(OwnXmlDatabaseTest, StylesheetIntoAMissingFolderFailsAndLeavesNothing) {
  // The folder "gone" is not created by the test, and the writer must report the failure instead
  // of creating it.
  CPriceList document(ZR_String(PathOf("gone/export.xml").c_str()), KindOwnXml);
  EXPECT_FALSE(document.WriteFileMakerStylesheet());
  EXPECT_FALSE(std::filesystem::exists(PathOf("gone/MVFMPScheme.xsl")));
}

// The pair as FileMaker's importer would apply it: one ROW of eight COLs per measured component, the
// texts unescaped once, in column order.
TEST_F(OwnXmlDatabaseTest, XsltprocTurnsThePairIntoOneRowOfEightColumnsPerComponent) {
  if (std::system("command -v xsltproc >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xsltproc is not installed (scripts/setup.sh installs it)";
  AmpersandRow();
  CPriceList document(ZR_String(PathOf("take & off.xml").c_str()), KindOwnXml);
  // Only one switch is on, so the comment is the single text "W-001" and fits the last COL without
  // a line break.
  document.descriptionSwitches[1] = true;
  document.WriteOwnXmlDatabase();
  ASSERT_TRUE(document.WriteLines(true));
  ASSERT_TRUE(document.WriteFileMakerStylesheet());
  // Paths through the environment: the document's name holds a blank and "&".
  setenv("SELVO_XSL_FILE", PathOf("MVFMPScheme.xsl").c_str(), 1);
  setenv("SELVO_XML_FILE", PathOf("take & off.xml").c_str(), 1);
  setenv("SELVO_XSL_OUT", PathOf("fmp.xml").c_str(), 1);
  // The shell does not split a variable inside double quotes or read "&" in its value as an
  // operator, so the odd file name arrives whole.
  ASSERT_EQ(std::system("xsltproc -o \"$SELVO_XSL_OUT\" \"$SELVO_XSL_FILE\" \"$SELVO_XML_FILE\""), 0);
  const std::string result = Bytes(PathOf("fmp.xml"));
  EXPECT_NE(result.find("<FMPXMLRESULT xmlns=\"http://www.filemaker.com/fmpxmlresult\">"), std::string::npos);
  EXPECT_EQ(Count(result, "<ROW "), 2);
  // Two components of eight columns each make 16.
  EXPECT_EQ(Count(result, "<COL>"), 16);
  EXPECT_EQ(Count(result, "<FIELD "), 8);
  // The processor reads "&amp;amp;" back as "&" and escapes it again on output. Text that had been
  // escaped twice in the database would show up here as "&amp;amp;amp;".
  EXPECT_NE(result.find("<COL><DATA>01.A&amp;B</DATA></COL><COL><DATA>Malta &amp; sabbia</DATA></COL>"
                        "<COL><DATA>M&amp;S \xE2\x82\xAC</DATA></COL><COL><DATA>m2</DATA></COL><COL><DATA>7.50</DATA></COL>"
                        "<COL><DATA>Euro</DATA></COL><COL><DATA>12.50</DATA></COL><COL><DATA>W-001</DATA></COL>"),
            std::string::npos)
      << result;
  EXPECT_NE(result.find("<COL><DATA>Intonaco civilt\xC3\xA0</DATA></COL>"), std::string::npos);
  EXPECT_NE(result.find("<COL><DATA>INF</DATA></COL>"), std::string::npos);
  // xsltproc may write the field name's letter as a character reference; either form reads "Quantità".
  EXPECT_TRUE(result.find("NAME=\"Quantit\xC3\xA0\" TYPE=\"NUMBER\"") != std::string::npos ||
              result.find("NAME=\"Quantit&#xE0;\" TYPE=\"NUMBER\"") != std::string::npos)
      << result;
}

}  // namespace
