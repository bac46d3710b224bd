// The STR, ACCA and MASTRO2k exports of a hand-made take-off: the bytes against golden files, the
// numbering and nesting read back through the tree, and every file accepted by xmllint, also when the
// texts hold the characters XML reserves.
#include <vector>

#include "common/xml/ZR_XML.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/exchange/TreeWalk.h"
#include "takeoff/exchange/XmlWriting.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

// Reads composed documents back through the XML tree, so that numbering and nesting can be checked
// by element and attribute name.
class ExportWritersTest : public ExchangeFixture {
protected:
  // Every element of that name in the text, in document order.
  static std::vector<const ZR_XML_Node*> All(const ZR_XML_Node& root, const char* name) {
    // The pointers lead into the caller's tree, so root must outlive the result and stay
    // unchanged.
    std::vector<const ZR_XML_Node*> found;
    WalkXmlTree(root, [&](const ZR_XML_Node& n) {
      if (XmlNameIs(n, name))
        found.push_back(&n);
      // Descending below a match as well finds elements nested inside others of the same name.
      return WalkStep::Descend;
    });
    return found;
  }
  static std::string Attr(const ZR_XML_Node* node, const char* name) { return XmlAttributeValue(*node, name).GetText(); }
  // Looks at direct children only and takes the first match. "(none)" tells a missing element from
  // an empty one.
  static std::string Child(const ZR_XML_Node* node, const char* name) {
    for (int32_t i = 0; i < node->children.GetCount(); ++i)
      if (XmlNameIs(node->children[i], name))
        return XmlText(node->children[i].value).GetText();
    return "(none)";
  }
  static void Parse(const std::string& text, ZR_XML_Node& root) {
    // A failed ASSERT leaves only this helper; the calling test carries on with whatever tree was
    // built.
    ASSERT_EQ(ZR_XML_BuildTree(root, text.c_str()), ZR_XML_Complete);
  }
};

// Compares the composed text with the golden file, while xmllint reads the file written to disk.
// Writing the golden files anew also needs SELVO_SOURCE_DIR set.
TEST_F(ExportWritersTest, GoldenFiles) {
  OneChapterRow();
  struct Case {
    int32_t kind;
    const char* file;
    const char* golden;
  };
  for (const Case& c : {Case{KindStr, "Progetto uno.xml", "str-one-chapter.xml"},
                        Case{KindAcca, "Progetto uno.xpwe", "acca-one-chapter.xpwe"},
                        Case{KindMastro, "Progetto uno.mmx", "mastro-one-chapter.mmx"}}) {
    std::string text = Compose(c.kind, c.file);
    // The path of the test folder stands in the ACCA file.
    const std::string path = PathOf(c.file);
    // Only the text in memory is changed; the written file keeps its real path. The search starts
    // again from the beginning after each replacement until the path no longer occurs.
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path))
      text.replace(at, path.size(), "PATH");
    // SELVO_UPDATE_GOLDEN=1 writes the files anew, for a change of format made on purpose.
    if (std::getenv("SELVO_UPDATE_GOLDEN") != nullptr)
      std::ofstream(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/tests/takeoff/exchange/data/" + c.golden,
                    std::ios::binary)
          << text;
    EXPECT_EQ(text, Golden(c.golden)) << c.golden;
    EXPECT_TRUE(XmllintAccepts(PathOf(c.file))) << c.file;
  }
}

// One sequence of numbers runs on through the document: products 3 to 5, general data 6, estimate
// 7, measurements 8 and 9. A product inserted earlier therefore shifts each number after it, and
// the references must follow.
TEST_F(ExportWritersTest, StrNumbering) {
  OneChapterRow();
  ZR_XML_Node root;
  Parse(Compose(KindStr, "a.xml", false), root);
  std::vector<std::string> products;
  // The chapter is itself a product but has no unit, which leaves the trailing space in "3 01 ".
  for (const ZR_XML_Node* p : All(root, "prodotto"))
    products.push_back(Attr(p, "prodottoId") + " " + Attr(p, "prdId") + " " + Attr(p, "unitaDiMisuraId"));
  EXPECT_EQ(products, (std::vector<std::string>{"3 01 ", "4 01.001 1", "5 01.002 1"}));
  // m2 and M2 share the unit met first.
  ASSERT_EQ(All(root, "unitaDiMisura").size(), 1u);
  EXPECT_EQ(Attr(All(root, "unitaDiMisura")[0], "simbolo"), "m2");
  EXPECT_EQ(Attr(All(root, "datiGenerali")[0], "datiGeneraliId"), "6");
  EXPECT_EQ(Attr(All(root, "preventivo")[0], "preventivoId"), "7");
  EXPECT_EQ(Attr(All(root, "preventivo")[0], "datiGeneraliId"), "6");
  std::vector<std::string> measurements;
  // The progressive number rises in tens, and the last number must be the prodottoId of the
  // measured component: 4 for 01.001 and 5 for 01.002.
  for (const ZR_XML_Node* m : All(root, "prvRilevazione"))
    measurements.push_back(Attr(m, "prvRilevazioneId") + " " + Attr(m, "progressivo") + " " + Attr(m, "prodottoId"));
  EXPECT_EQ(measurements, (std::vector<std::string>{"8 10 4", "9 20 5"}));
  // One cell per measurement row. K2 holds 3.0 but has status 1, so its mark is written instead of
  // the number.
  std::vector<std::string> cells;
  for (const ZR_XML_Node* c : All(root, "prvCella"))
    cells.push_back(Attr(c, "testo"));
  EXPECT_EQ(cells, (std::vector<std::string>{"4.50", "****", "INF"}));
  // The header says EUR even though OneChapterRow sets the currency to Dollari.
  EXPECT_EQ(Attr(All(root, "intestazione")[0], "valuta"), "EUR");
}

TEST_F(ExportWritersTest, StrRowWithoutChapterAndRepeatedCode) {
  // Only 02 is in the chapter list, so the row for 01 has no chapter to write.
  AddChapter("02", "Intonaci");
  AddRow("01", {Measured("01.001", "Muro", "", "m2", 1.0, 1.0, NumValid, {Row("K1", 1.0, 0, "W")})});
  AddRow("02", {Measured("01.001", "Muro", "", "m2", 1.0, 2.0, NumValid, {Row("K2", 2.0, 0, "W")})});
  ZR_XML_Node root;
  Parse(Compose(KindStr, "a.xml", false), root);
  std::vector<std::string> products;
  for (const ZR_XML_Node* p : All(root, "prodotto"))
    products.push_back(Attr(p, "prodottoId") + " " + Attr(p, "prdId"));
  // No chapter product for 01 and no gap in the numbers; both measurements name the first product.
  EXPECT_EQ(products, (std::vector<std::string>{"3 01.001", "4 02", "5 01.001"}));
  // The second measurement belongs to product 5 but is looked up by code, and 01.001 is first
  // found at product 3.
  std::vector<std::string> named;
  for (const ZR_XML_Node* m : All(root, "prvRilevazione"))
    named.push_back(Attr(m, "prodottoId"));
  EXPECT_EQ(named, (std::vector<std::string>{"3", "3"}));
}

TEST_F(ExportWritersTest, EmptyTakeoffStillWritesWholeDocuments) {
  for (int32_t kind : {KindStr, KindAcca, KindMastro}) {
    ZR_XML_Node root;
    const std::string text = Compose(kind, "empty.xml");
    Parse(text, root);
    EXPECT_TRUE(XmllintAccepts(PathOf("empty.xml"))) << kind;
    if (kind == KindStr) {
      // With no products, the general data take number 3, which the first product would otherwise
      // have.
      EXPECT_EQ(Attr(All(root, "datiGenerali")[0], "datiGeneraliId"), "3");
      EXPECT_EQ(Attr(All(root, "preventivo")[0], "preventivoId"), "4");
    }
  }
}

TEST_F(ExportWritersTest, AccaNumbering) {
  OneChapterRow();
  // Repeats the code 01.001 in another row, this time with an undefined total over a valid
  // measurement row.
  AddRow("02", {Measured("01.001", "Muratura in mattoni pieni", "Muro pieno", "m2", 12.5, 1.0, NumUndefined,
                         {Row("K9", 1.0, 0, "W-009")})});
  ZR_XML_Node root;
  Parse(Compose(KindAcca, "a.xpwe", false), root);
  std::vector<std::string> prices;
  for (const ZR_XML_Node* e : All(root, "EPItem"))
    prices.push_back(Attr(e, "ID") + " " + Child(e, "Tariffa"));
  // A component in two rows gives two price items.
  EXPECT_EQ(prices, (std::vector<std::string>{"1 01.001", "2 01.002", "3 01.001"}));
  std::vector<std::string> bills;
  // Each bill is flattened to its ID, the price item it names, its quantity and then its rows as
  // ID:PartiUguali/Quantita. Searching from the bill's own node keeps out the rows of other bills.
  for (const ZR_XML_Node* v : All(root, "VCItem")) {
    std::string rows;
    for (const ZR_XML_Node* r : All(*v, "RGItem"))
      rows += " " + Attr(r, "ID") + ":" + Child(r, "PartiUguali") + "/" + Child(r, "Quantita");
    bills.push_back(Attr(v, "ID") + " " + Child(v, "IDEP") + " " + Child(v, "Quantita") + rows);
  }
  // Row IDs start again at 1 in each bill. The third bill names price item 3, not the earlier item
  // with the same code, and its total is **** although its only row reads 1.00.
  EXPECT_EQ(bills, (std::vector<std::string>{"1 1 7.50 1:4.50/4.50 2:****/****", "2 2 INF 1:INF/INF",
                                             "3 3 **** 1:1.00/1.00"}));
}

// A folder stays open only while the next row's code extends its code by whole dotted parts. In
// Nested, 01.002 closes 01.001 but stays inside 01, and 02 closes both. A row without a chapter
// closes the open folders and puts its item at the top level, so in RowWithoutChapter the later
// 01.001 no longer nests in 01.
TEST_F(ExportWritersTest, MastroFoldersNestByDottedCode) {
  struct Case {
    const char* label;
    std::vector<const char*> rows;      // chapter codes of the rows in order
    std::vector<const char*> chapters;  // those the chapter list has
    const char* shape;                  // F(code) a folder, i an item, ) a folder's end
  };
  const std::vector<Case> cases = {
      {"Nested", {"01", "01.001", "01.002", "02"}, {"01", "01.001", "01.002", "02"},
       "F(01)iF(01.001)i)F(01.002)i))F(02)i)"},
      {"RowWithoutChapter", {"01", "09", "01.001"}, {"01", "01.001"}, "F(01)i)iF(01.001)i)"},
      {"MissingFirst", {"09", "01"}, {"01"}, "iF(01)i)"},
      // 10.2 is no sub-chapter of 1, though its text begins with it.
      {"PartsNotText", {"1", "10.2"}, {"1", "10.2"}, "F(1)i)F(10.2)i)"},
      {"SameCodeTwice", {"1", "1"}, {"1"}, "F(1)i)F(1)i)"},
  };
  for (const Case& c : cases) {
    // Chapters and rows are appended to the global model, so each case must start from an empty
    // one.
    TakeoffModel = TakeoffData();
    for (const char* code : c.chapters)
      AddChapter(code, "Cap");
    for (const char* code : c.rows)
      AddRow(code, {Measured((std::string(code) + ".1").c_str(), "D", "", "m", 1.0, 1.0, NumValid, {})});
    const std::string text = Compose(KindMastro, "a.mmx", false);
    ZR_XML_Node root;
    ASSERT_EQ(ZR_XML_BuildTree(root, text.c_str()), ZR_XML_Complete) << c.label;
    const ZR_XML_Node* epu = All(root, "EPU")[0];
    std::string shape;
    // The shape of the price part, written out from the tree.
    std::vector<std::pair<const ZR_XML_Node*, int32_t>> stack{{epu, 0}};
    // Depth-first walk with its own stack, each entry holding a node and the index of its next
    // child.
    while (!stack.empty()) {
      auto [node, next] = stack.back();
      if (next >= node->children.GetCount()) {
        stack.pop_back();
        // EPU is the start of the walk and not a folder, so its end adds no bracket.
        if (node != epu)
          shape += ")";
        continue;
      }
      // The binding above is a copy, so the index is advanced in the stack itself. This must come
      // before emplace_back, after which back() would be the child.
      ++stack.back().second;
      const ZR_XML_Node& child = node->children[next];
      if (XmlNameIs(child, "ITEM")) {
        shape += "i";
      } else if (XmlNameIs(child, "FOLDER")) {
        shape += "F(" + Child(&child, "FolderCode") + ")";
        stack.emplace_back(&child, 0);
      }
    }
    EXPECT_EQ(shape, c.shape) << c.label;
  }
}

TEST_F(ExportWritersTest, ReservedCharactersAreEscapedEverywhere) {
  // Holds all five characters XML reserves; written raw, "<C>" would open an element named C.
  const char* nasty = "A&B<C>\"D'";
  AddChapter(nasty, nasty);
  AddRow(nasty, {Measured(nasty, nasty, nasty, nasty, 1.0, 1.0, NumValid,
                          {CQntCompData(nasty, 1.0, 0, nasty, nasty, nasty, 0, nasty)})});
  TakeoffModel.databaseName = "/dati/A&B<C>.txt";
  struct Case {
    int32_t kind;
    const char* file;
  };
  // The file names carry reserved characters too, because a document can contain its own path.
  for (const Case& c : {Case{KindStr, "P&Q<R>'.xml"}, Case{KindAcca, "P&Q<R>'.xpwe"}, Case{KindMastro, "P&Q<R>'.mmx"}}) {
    const std::string text = Compose(c.kind, c.file);
    EXPECT_TRUE(XmllintAccepts(PathOf(c.file))) << c.file;
    ZR_XML_Node root;
    Parse(text, root);
    // Every text reads back as it was; nothing was added to the document's elements.
    bool found = false;
    // One attribute or text equal to the original is enough for found, whereas the check for a
    // stray C element applies to each node visited.
    WalkXmlTree(root, [&](const ZR_XML_Node& n) {
      for (int32_t i = 0; i < n.attributes.GetCount(); ++i)
        found = found || std::string(n.attributes[i].value.GetText()) == nasty;
      found = found || std::string(XmlText(n.value).GetText()) == nasty;
      EXPECT_FALSE(XmlNameIs(n, "C")) << c.file;
      return WalkStep::Descend;
    });
    EXPECT_TRUE(found) << c.file;
  }
}

TEST_F(ExportWritersTest, AccentedLettersAreWrittenAsUtf8) {
  // Code-page texts: a-grave and the euro sign. The files declare no encoding, so they must be UTF-8.
  const char* accented = "Quantit\xe0 \x80";
  AddChapter("01", accented);
  AddRow("01", {Measured("01.001", accented, accented, "m\xb2", 1.0, 1.0, NumValid,
                         {CQntCompData(accented, 1.0, 0, "", "", "", 0, "")})});
  for (const auto& [kind, file] : {std::pair{KindStr, "u.xml"}, std::pair{KindAcca, "u.xpwe"}, std::pair{KindMastro, "u.mmx"}}) {
    const std::string text = Compose(kind, file);
    // The single bytes E0 and 80 must come out as C3 A0 and E2 82 AC.
    EXPECT_NE(text.find("Quantit\xc3\xa0 \xe2\x82\xac"), std::string::npos) << file;
    EXPECT_EQ(text.find("Quantit\xe0"), std::string::npos) << file;
    // The unit's B2 byte is not searched for above; left unconverted, it would be invalid UTF-8,
    // which xmllint rejects when installed.
    EXPECT_TRUE(XmllintAccepts(PathOf(file))) << file;
  }
}

TEST_F(ExportWritersTest, OwnExportsOfAccaAndMastroAreNotTheirPrograms) {
  OneChapterRow();
  ZR_XML_Node acca, mastro;
  Parse(Compose(KindAcca, "a.xpwe", false), acca);
  Parse(Compose(KindMastro, "a.mmx", false), mastro);
  // Both flags start opposite to the expected answer, so a recogniser that leaves one untouched
  // fails the test.
  bool found = false, is = true;
  IsAccaFile(acca, found, is);
  EXPECT_TRUE(found);
  EXPECT_FALSE(is);
  // The first call has turned both flags round, so they are set back before the second recogniser
  // runs.
  found = false;
  is = true;
  IsMastroFile(mastro, found, is);
  EXPECT_TRUE(found);
  EXPECT_FALSE(is);
}

}  // namespace
