// The readers of STR, ACCA and MASTRO2k price lists, on small files written here from the formats'
// descriptions, and the loading of a file into the tree: broken files refused whole, encodings
// converted to the code page.
#include <vector>

#include "host/dg/DGHost.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/exchange/XmlFile.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

// Writes small price lists to disk, loads them into the document's XML tree and runs the STR, ACCA
// or MASTRO2k reader over it, then checks the lists the reader filled. Loading comes first,
// because the readers work on the tree and find nothing in an empty one. Where a file offers
// several price columns the reader opens dialog 32527, so the script with the user's choice must
// be set before the import call. The language offset is shared state too: with the English one,
// both loading and reading refuse.
class ImportReadersTest : public ExchangeFixture {
protected:
  // Gathers the codes in list order, so one comparison checks the number of products, their order
  // and which list each one landed in.
  static std::vector<std::string> Codes(const ZR_List<CSTRProduct>& products) {
    std::vector<std::string> codes;
    for (int32_t i = 0; i < products.GetCount(); ++i)
      codes.push_back(products[i].code.GetText());
    return codes;
  }
};

TEST_F(ImportReadersTest, StrRecognition) {
  struct Case {
    const char* label;
    const char* root;
    bool isStr;
  };
  // The first Documento element decides and the schema name is compared with case. In the last
  // case the matching element is nested inside one with another schema, so it comes too late to
  // count.
  for (const Case& c : {Case{"Schema", "<Documento xmlns=\"six.xsd\">", true},
                        Case{"CapitalS", "<Documento xmlns=\"Six.xsd\">", false},
                        Case{"NoAttribute", "<Documento>", false},
                        Case{"OtherFirst", "<Documento xmlns=\"altro\"><Documento xmlns=\"six.xsd\"/>", false}}) {
    auto document = Load(Str(Product("01", "Muri", "M", {}), c.root), KindStr);
    // Starts as true to prove that the import clears it: a file that is not recognised is a plain
    // failure, not a cancel by the user.
    bool cancelled = true;
    EXPECT_EQ(document->ImportStr(cancelled), c.isStr) << c.label;
    EXPECT_FALSE(cancelled);
    // The only product has no price, so when the file is recognised it is read as a chapter.
    EXPECT_EQ(document->strChapterProducts.GetCount(), c.isStr ? 1 : 0) << c.label;
  }
}

TEST_F(ImportReadersTest, StrPriceColumnsComeFromTheFirstPricedProduct) {
  // Three quotations: columns "1" to "3" and the choice; the user takes the second.
  auto three = Load(Str(Product("01", "Muri", "", {}) + Product("01.1", "Muro", "", {"1,5", "2,5", "3,5"})), KindStr);
  // The dialog counts entries from 1 and strPriceIndex counts from 0: entry 2 is stored as 1 and
  // picks "2,5" out of "1,5", "2,5", "3,5". The first product has no price and does not set the
  // number of columns.
  Script("dialog 32527 select 3 2 click 1\n");
  bool cancelled = false;
  ASSERT_TRUE(three->ImportStr(cancelled));
  ASSERT_EQ(three->strPriceNames.GetCount(), 3);
  EXPECT_STREQ(three->strPriceNames[2].GetText(), "3");
  EXPECT_EQ(three->strPriceIndex, 1);
  EXPECT_TRUE(DGHost::LastClosedDialog(32527).has_value());
  ASSERT_EQ(three->strItemProducts.GetCount(), 1);
  EXPECT_STREQ(three->strItemProducts[0].prices[1].GetText(), "2,5");
  EXPECT_STREQ(three->strItemProducts[0].unitSymbol.GetText(), "");

  // A cancelled choice reads nothing.
  auto cancelledChoice = Load(Str(Product("01.1", "Muro", "", {"1", "2"})), KindStr);
  Script("dialog 32527 click 2\n");
  // A cancelled choice returns false like an unrecognised file; only the cancelled flag tells the
  // two apart.
  EXPECT_FALSE(cancelledChoice->ImportStr(cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(cancelledChoice->strItemProducts.GetCount(), 0);

  // One quotation: no dialog, column 0.
  HostCore::ResetSession();
  // The session is reset because the earlier imports closed dialog 32527; without that, the check
  // below that no such dialog was shown would find the old one. The host has to be installed again
  // after the reset.
  HostCore::InstallHostInProcess();
  auto one = Load(Str(Product("01.1", "Muro", "", {"4"})), KindStr);
  ASSERT_TRUE(one->ImportStr(cancelled));
  EXPECT_EQ(one->strPriceNames.GetCount(), 1);
  EXPECT_EQ(one->strPriceIndex, 0);
  EXPECT_FALSE(DGHost::LastClosedDialog(32527).has_value());
}

// Covers how products are split and joined. A product without a price of its own goes to the
// chapters, one with a price to the items, and a product marked with voce, in either case of
// "true", puts its texts in front of those of the products whose codes lie under its own.
TEST_F(ImportReadersTest, StrItemsHandTheirTextsToTheirSubItems) {
  const std::string products =
      Product("01.A", "Wall", "W", {}, "voce=\"TRUE\"") + Product("01.A.1", " plaster", "p", {"10"}) +
      Product("01.B", "Floor", "F", {"20"}, "voce=\"true\"") + Product("01.B.1", " tiles", "", {"30"}) +
      Product("02", "Roof", "R", {"40"}) +
      // Units by id ignoring case; a nested prodotto is not read.
      Product("03", "Steel", "S", {"50"}, "unitaDiMisuraId=\"U2\"") +
      "<prodotto prdId=\"04\"><prodotto prdId=\"04.1\"><prdQuotazione valore=\"1\"/></prodotto></prodotto>";
  auto document = Load(Str(products), KindStr);
  bool cancelled = false;
  ASSERT_TRUE(document->ImportStr(cancelled));
  // 01.A has no price and stays among the chapters even though its texts were handed on. 04 is
  // there because its only price belongs to the nested product, which is not read.
  EXPECT_EQ(Codes(document->strChapterProducts), (std::vector<std::string>{"01.A", "04"}));
  EXPECT_EQ(Codes(document->strItemProducts), (std::vector<std::string>{"01.A.1", "01.B", "01.B.1", "02", "03"}));
  const ZR_List<CSTRProduct>& items = document->strItemProducts;
  // The texts are joined with nothing between them: "Wall" and " plaster" give "Wall plaster" only
  // because the second begins with a space, while "W" and "p" give "Wp".
  EXPECT_STREQ(items[0].description.GetText(), "Wall plaster");
  EXPECT_STREQ(items[0].brief.GetText(), "Wp");
  // 01.B does not belong to 01.A; it is a parent itself.
  EXPECT_STREQ(items[1].description.GetText(), "Floor");
  EXPECT_STREQ(items[2].description.GetText(), "Floor tiles");
  // The sub-item has no brief text of its own, so the parent's "F" is all that is left.
  EXPECT_STREQ(items[2].brief.GetText(), "F");
  EXPECT_STREQ(items[3].description.GetText(), "Roof");
  EXPECT_TRUE(items[4].hasUnit);
  EXPECT_STREQ(items[4].unitSymbol.GetText(), "kg");
  EXPECT_EQ(document->strUnits.GetCount(), 2);
  // The working list is emptied once its products have been shared out between chapters and items.
  EXPECT_EQ(document->strProducts.GetCount(), 0);
}

TEST_F(ImportReadersTest, OutsideItalianNothingIsRead) {
  auto str = Load(Str(Product("01.1", "Muro", "", {"4"})), KindStr);
  // The language changes only after the file is loaded, since loading refuses as well outside
  // Italian. This way the import is tested on a full tree.
  ZR_LanguageOffset = ZR_EnglishOffset;
  bool cancelled = true;
  EXPECT_FALSE(str->ImportStr(cancelled));
  EXPECT_FALSE(cancelled);
  // Not even the units are read, so the language is checked before anything is taken from the
  // tree.
  EXPECT_EQ(str->strUnits.GetCount(), 0);
  EXPECT_FALSE(str->ImportAcca(cancelled));
  EXPECT_EQ(str->accaItems.GetCount(), 0);
  CPriceList document(ZR_String(PathOf("in.xml").c_str()), KindStr);
  EXPECT_FALSE(document.LoadXMLFile());
}

TEST_F(ImportReadersTest, AccaRecognition) {
  const std::string item = "<EPItem ID=\"1\"><Tariffa>A.1</Tariffa><Prezzo1>3</Prezzo1></EPItem>";
  struct Case {
    const char* label;
    std::string text;
    bool isAcca;
  };
  const std::vector<Case> cases = {
      {"PhraseInsideLonger", Acca("(c) 2011 Copyright ACCA software S.p.A. - tutti i diritti", item), true},
      {"OtherCase", Acca("copyright acca software s.p.a.", item), false},
      {"LaterCopyRight",
       "<PweDocumento><CopyRight>Altro</CopyRight><X><CopyRight>Copyright ACCA software S.p.A.</CopyRight></X>" + item +
           "</PweDocumento>",
       false},
  };
  for (const Case& c : cases) {
    auto document = Load(c.text, KindAcca);
    bool cancelled = true;
    EXPECT_EQ(document->ImportAcca(cancelled), c.isAcca) << c.label;
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(document->accaItems.GetCount(), c.isAcca ? 1 : 0) << c.label;
  }
}

// Checks that price columns are named after their tags, that entities are decoded, and that an
// item with fewer prices or no description still gets usable fields. The EPItem nested in the
// second one is not read as an item.
TEST_F(ImportReadersTest, AccaItemsAndPriceColumns) {
  const std::string items =
      "<EPItem ID=\"1\"><Tariffa>A.1</Tariffa><DesEstesa>Scavo &amp; rinterro</DesEstesa><DesBreve>Scavo</DesBreve>"
      "<UnMisura>m3</UnMisura><Prezzo1>1</Prezzo1><Prezzo2>2</Prezzo2><Prezzo3>3</Prezzo3><Prezzo4>4</Prezzo4>"
      "<Prezzo5>5</Prezzo5><DesRidotta>x</DesRidotta></EPItem>"
      "<EPItem ID=\"2\"><Tariffa>A.2</Tariffa><Prezzo1>10</Prezzo1><Prezzo2>20</Prezzo2>"
      "<EPItem ID=\"3\"><Tariffa>nested</Tariffa></EPItem></EPItem>";
  auto document = Load(Acca("Copyright ACCA software S.p.A.", items), KindAcca);
  Script("dialog 32527 select 3 3 click 1\n");
  bool cancelled = false;
  ASSERT_TRUE(document->ImportAcca(cancelled));
  ASSERT_EQ(document->accaPriceNames.GetCount(), 5);
  EXPECT_STREQ(document->accaPriceNames[4].GetText(), "Prezzo5");
  // Entry 3 of the dialog is stored as index 2, which is Prezzo3.
  EXPECT_EQ(document->accaPriceIndex, 2);
  const auto shown = DGHost::LastClosedDialog(32527);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->Item(3).popUp.entries,
            (std::vector<std::string>{"Prezzo1", "Prezzo2", "Prezzo3", "Prezzo4", "Prezzo5"}));
  ASSERT_EQ(document->accaItems.GetCount(), 2);
  const CACCAComp& first = document->accaItems[0];
  EXPECT_STREQ(first.description.GetText(), "Scavo & rinterro");
  EXPECT_STREQ(first.unit.GetText(), "m3");
  EXPECT_STREQ(first.prices[2].GetText(), "3");
  const CACCAComp& second = document->accaItems[1];
  EXPECT_STREQ(second.code.GetText(), "A.2");
  // The second item has two prices but its list is filled up to five with empty texts. The chosen
  // index 2 can therefore be read on each item without a check of its length.
  ASSERT_EQ(second.prices.GetCount(), 5);
  EXPECT_STREQ(second.prices[2].GetText(), "");
  EXPECT_STREQ(second.description.GetText(), "");
}

// Reads the raw records and stops before the later import steps, which sort them into folders,
// parents and items and merge the texts. The outer ARCHIVE has no author; the one nested in it
// has, and that is enough for recognition.
TEST_F(ImportReadersTest, MastroRecords) {
  const std::string text =
      "<?xml version=\"1.0\"?><ROOT><ARCHIVE version=\"2.0\"><ARCHIVE author=\"888 Software Products s.r.l.\">"
      "<EPU><FOLDER FolderID=\"1\"><FolderCode>01</FolderCode><FolderDescription1>Scavi</FolderDescription1>"
      "<FolderDescription2>S</FolderDescription2><ITEM_PARENT><ItemCode>01.02</ItemCode>"
      "<ItemDescription1>Intonaco</ItemDescription1><ItemDescription2>Int.</ItemDescription2><ItemUM>m2</ItemUM>"
      "</ITEM_PARENT><ITEM ItemID=\"1\"><ItemCode>01.02.003</ItemCode><ItemUM>m2</ItemUM>"
      "<ItemDescription1>civile</ItemDescription1><ItemPrice Date=\"\">12,50</ItemPrice></ITEM></FOLDER></EPU>"
      "<CMPT><ITEM><ItemEPCode>01.02.003</ItemEPCode><ItemCode>\"1\"</ItemCode></ITEM></CMPT></ARCHIVE></ARCHIVE></ROOT>";
  auto document = Load(text, KindMastro);
  bool found = false, isMastro = false;
  IsMastroFile(document->xmlRoot, found, isMastro);
  EXPECT_TRUE(isMastro);
  document->ReadMastroRecords(document->xmlRoot);
  // The records follow the order of the document: the folder, the item parent, the item, and the
  // item of the CMPT part. The count is asserted first because the code below indexes up to 3 from
  // a pointer to the first record.
  ASSERT_EQ(document->mastroRecords.GetCount(), 4);
  const CMASTROProduct* r = &document->mastroRecords[0];
  EXPECT_TRUE(r[0].isFolder);
  EXPECT_STREQ(r[0].description2.GetText(), "S");
  EXPECT_TRUE(r[1].isItemParent);
  EXPECT_STREQ(r[1].description2.GetText(), "Int.");
  // The parent in the file does carry an ItemUM of m2, but a parent record takes only its code and
  // texts.
  EXPECT_STREQ(r[1].unit.GetText(), "");
  EXPECT_STREQ(r[1].price.GetText(), "");
  EXPECT_STREQ(r[2].price.GetText(), "12,50");
  EXPECT_STREQ(r[2].unit.GetText(), "m2");
  // The code comes from ItemCode, quotes included, and not from the ItemEPCode that stands before
  // it.
  EXPECT_STREQ(r[3].code.GetText(), "\"1\"");
  EXPECT_STREQ(r[3].description1.GetText(), "");

  // The author is compared with case, and an ARCHIVE without an author is no match either.
  for (const char* other : {"<ARCHIVE author=\"888 software products s.r.l.\"/>", "<ARCHIVE/>"}) {
    ZR_XML_Node root;
    ASSERT_EQ(ZR_XML_BuildTree(root, other), ZR_XML_Complete);
    bool f = false, is = false;
    IsMastroFile(root, f, is);
    EXPECT_FALSE(is) << other;
  }
}

// A broken file must leave an empty tree rather than the part read before the error, otherwise an
// import could produce a price list that looks complete but lacks its end.
TEST_F(ImportReadersTest, BrokenFilesAreRefusedWhole) {
  const std::string good = Str(Product("01.1", "Muro", "", {"4"}));
  std::string deep;
  // A hundred thousand elements opened and never closed: the parser has to refuse them without
  // running out of stack.
  for (int i = 0; i < 100000; ++i)
    deep += "<prodotto>";
  struct Case {
    const char* label;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"UnmatchedEndTag", good.substr(0, good.find("</prezzario>")) + "</prezzario></Altro></Documento>"},
      {"AfterRoot", good + "<Documento xmlns=\"six.xsd\"/>"},
      {"DeepNesting", "<Documento xmlns=\"six.xsd\">" + deep},
      // A file cut short after a whole product: its root never closes.
      {"CutAfterAProduct", good.substr(0, good.find("</prezzario>"))},
      {"CutInTheRootsEndTag", good.substr(0, good.size() - 3)},
      {"TextAfterTheRoot", good + "tail"},
  };
  for (const Case& c : cases) {
    auto document = Load(c.bytes, KindStr, false);
    // Several of these files hold a whole, valid product before the fault, so an empty tree shows
    // that what had been read was thrown away.
    EXPECT_EQ(document->xmlRoot.children.GetCount(), 0) << c.label;
    bool cancelled = false;
    EXPECT_FALSE(document->ImportStr(cancelled)) << c.label;
  }
  // Cut short or not text at all: loaded or not, never recognised and never a crash.
  std::string binary(4096, '\0');
  // The values run from 1 to 251 and never reach 0 (the first is 7 + 1 = 8, the second 138 + 1 =
  // 139), so no zero byte can end the text early and the reader meets the whole block.
  for (std::size_t i = 0; i < binary.size(); ++i)
    binary[i] = static_cast<char>((i * 131 + 7) % 251 + 1);
  for (const std::string& bytes : {good.substr(0, good.size() / 2), binary, std::string("<Documento xmlns=\"six")}) {
    CPriceList document(ZR_String(Write("in.xml", bytes).c_str()), KindStr);
    // The result is left unchecked because either answer is accepted here; what counts is that
    // neither reader recognises the content.
    document.LoadXMLFile();
    bool cancelled = false;
    EXPECT_FALSE(document.ImportStr(cancelled));
    EXPECT_FALSE(document.ImportAcca(cancelled));
  }
  CPriceList missing(ZR_String(PathOf("none.xml").c_str()), KindStr);
  EXPECT_FALSE(missing.LoadXMLFile());
}

TEST_F(ImportReadersTest, EncodingsGiveTheCodePage) {
  // "Perché €" in the code page (Windows-1252).
  const std::string expected = "Perch\xE9 \x80";
  struct Case {
    const char* label;
    std::string declaration;
    std::string text;
  };
  // The euro sign shows which decoding was used: E2 82 AC in UTF-8, 80 in Windows-1252 and A4 in
  // ISO-8859-15 must all end as 80. Without a declared encoding the bytes are read as UTF-8. In
  // the mislabelled file E9 is followed by a space, which is not valid UTF-8, so the bytes are
  // kept as code page text.
  const std::vector<Case> cases = {
      {"Utf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Perch\xC3\xA9 \xE2\x82\xAC"},
      {"Utf8Undeclared", "<?xml version=\"1.0\"?>", "Perch\xC3\xA9 \xE2\x82\xAC"},
      {"Utf8ByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", "Perch\xC3\xA9 \xE2\x82\xAC"},
      {"Windows1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "Perch\xE9 \x80"},
      {"Latin9", "<?xml version='1.0' encoding='ISO-8859-15'?>", "Perch\xE9 \xA4"},
      // Declared UTF-8 but written in the code page, as some programs do.
      {"MislabelledCodePage", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Perch\xE9 \x80"},
  };
  for (const Case& c : cases) {
    auto document = Load(c.declaration + Acca("Copyright ACCA software S.p.A.",
                                              "<EPItem><Tariffa>A</Tariffa><DesEstesa>" + c.text + "</DesEstesa></EPItem>"),
                         KindAcca);
    bool cancelled = false;
    ASSERT_TRUE(document->ImportAcca(cancelled)) << c.label;
    ASSERT_EQ(document->accaItems.GetCount(), 1) << c.label;
    EXPECT_EQ(std::string(document->accaItems[0].description.GetText()), expected) << c.label;
  }
  // A character the code page lacks becomes "?".
  EXPECT_EQ(XmlTextToCodePage("<a>\xE2\x88\x9A</a>"), "<a>?</a>");
}

// Character references, CDATA sections and comments inside texts, and UTF-16 files: read as their
// characters, with the characters the code page lacks counted.
TEST_F(ImportReadersTest, ReferencesSectionsCommentsAndUtf16) {
  struct Case {
    const char* label;
    std::string description;
    std::string expected;
  };
  // Decimal 8364 and hexadecimal 20AC are the same character and both give 80. Inside CDATA the
  // angle brackets and the ampersand are plain text, and a comment vanishes without splitting the
  // text around it.
  const std::vector<Case> cases = {
      {"References", "caff&#232; &#8364; &#x20AC;", "caff\xE8 \x80 \x80"},
      {"Section", "<![CDATA[Malta <M5> & sabbia]]>", "Malta <M5> & sabbia"},
      {"Comment", "a<!-- c -->b", "ab"},
      {"OneCharacterAfterAnEntity", "R&amp;D", "R&D"},
  };
  for (const Case& c : cases) {
    auto document = Load(Acca("Copyright ACCA software S.p.A.",
                              "<EPItem><Tariffa>A</Tariffa><DesEstesa>" + c.description + "</DesEstesa></EPItem>"),
                         KindAcca);
    bool cancelled = false;
    ASSERT_TRUE(document->ImportAcca(cancelled)) << c.label;
    ASSERT_EQ(document->accaItems.GetCount(), 1) << c.label;
    EXPECT_EQ(std::string(document->accaItems[0].description.GetText()), c.expected) << c.label;
    // All characters in these texts exist in the code page, so the counter must stay at zero.
    EXPECT_EQ(document->unmappedCharacters, 0) << c.label;
  }
  // The same file in UTF-16, both byte orders, with a character the code page lacks (U+221A) twice:
  // once written, once as a reference.
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" +
                           Acca("Copyright ACCA software S.p.A.",
                                "<EPItem><Tariffa>A</Tariffa><DesEstesa>Perch\xC3\xA9 \xE2\x82\xAC \xE2\x88\x9A&#x221A;"
                                "</DesEstesa></EPItem>");
  // Turns the UTF-8 text into UTF-16 by hand, after the byte order mark that tells the reader
  // which byte comes first.
  for (const bool big : {false, true}) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
      // The cast is needed because char may be signed; bytes from 80 up would then be negative and
      // fail the comparisons below.
      const auto b = static_cast<unsigned char>(utf8[i]);
      char32_t u = b;
      std::size_t n = 1;
      // Three bytes give one character: E2 88 9A becomes 2000 + 200 + 1A = 221A in hexadecimal.
      // Characters of four bytes are not handled, so the text must keep to those that fit one
      // 16-bit unit.
      if (b >= 0xE0) {
        u = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
        n = 3;
      } else if (b >= 0xC0) {
        u = ((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
        n = 2;
      }
      i += n;
      const char hi = static_cast<char>(u >> 8);
      const char lo = static_cast<char>(u & 0xFF);
      // The braces build the string from two characters, which keeps the zero high byte of plain
      // letters; text taken from a pointer would end there.
      bytes += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    auto document = Load(bytes, KindAcca);
    bool cancelled = false;
    ASSERT_TRUE(document->ImportAcca(cancelled)) << big;
    ASSERT_EQ(document->accaItems.GetCount(), 1) << big;
    // One question mark stands for the character written directly and one for its reference, so
    // both paths replace it and both add to the count.
    EXPECT_EQ(std::string(document->accaItems[0].description.GetText()), "Perch\xE9 \x80 ??") << big;
    EXPECT_EQ(document->unmappedCharacters, 2) << big;
  }
}

// A round trip: what the STR export writes must come back through the STR reader with the same
// codes, texts, units and prices.
TEST_F(ImportReadersTest, OwnStrExportReadsBack) {
  OneChapterRow();
  AddChapter("02", "Intonaci & stucchi");
  // The description holds the literal characters "&amp;". They return unchanged only if the export
  // escapes the ampersand again and the reader decodes it exactly once.
  AddRow("02", {Measured("02.001", "Stucco <fine> &amp; co", "St\"ucco", "kg", 0.75, 1.0, NumValid, {Row("K5", 1.0, 0, "X")})});
  Compose(KindStr, "export.xml");
  CPriceList document(ZR_String(PathOf("export.xml").c_str()), KindStr);
  ASSERT_TRUE(document.LoadXMLFile());
  bool cancelled = false;
  ASSERT_TRUE(document.ImportStr(cancelled));
  EXPECT_EQ(Codes(document.strChapterProducts), (std::vector<std::string>{"01", "02"}));
  ASSERT_EQ(Codes(document.strItemProducts), (std::vector<std::string>{"01.001", "01.002", "02.001"}));
  struct Expected {
    const char* description;
    const char* brief;
    const char* unit;
    double price;
  };
  const Expected expected[] = {{"Muratura in mattoni pieni", "Muro pieno", "m2", 12.5},
                               {"Intonaco civile", "", "m2", 2500000},
                               {"Stucco <fine> &amp; co", "St\"ucco", "kg", 0.75}};
  for (int32_t i = 0; i < 3; ++i) {
    const CSTRProduct& p = document.strItemProducts[i];
    EXPECT_STREQ(p.description.GetText(), expected[i].description);
    EXPECT_STREQ(p.brief.GetText(), expected[i].brief);
    EXPECT_STREQ(p.unitSymbol.GetText(), expected[i].unit);
    ASSERT_EQ(p.prices.GetCount(), 1);
    // Prices are compared as numbers, so the test does not depend on how the export writes its
    // decimals.
    EXPECT_EQ(ZR_String::ToDouble(p.prices[0].GetText()), expected[i].price);
  }
  EXPECT_STREQ(document.strChapterProducts[1].description.GetText(), "Intonaci & stucchi");
}

}  // namespace
