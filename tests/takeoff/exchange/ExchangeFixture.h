#pragma once
// What the exchange tests share: the host in this process in Italian (the outside formats exist only
// there), a take-off model with one hand-made chapter row, documents composed and written, and files
// checked by xmllint when it is installed.
#include <cstdlib>
#include <memory>
#include <string>

#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "host/core/plan/Views.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "tests/takeoff/database/PriceListFixture.h"

class ExchangeFixture : public PriceListFixture {
protected:
  void SetUp() override {
    PriceListFixture::SetUp();
    ZR_LanguageOffset = 0;
    TakeoffSettings = CTakeoffSettings();
    TakeoffModel = TakeoffData();
    HostCore::Views::SetStories({HostCore::Views::Story{0, 0.0, "Piano terra"}, HostCore::Views::Story{1, 3.0, "Primo"}});
  }
  void TearDown() override {
    TakeoffModel = TakeoffData();
    TakeoffSettings = CTakeoffSettings();
    PriceListFixture::TearDown();
  }

  static CQntCompData Row(const char* key, double quantity, int32_t status, const char* id, int16_t story = 0) {
    return CQntCompData(key, quantity, status, (std::string("{GUID-") + key + "}").c_str(), id, "Muro", story, "A*B");
  }
  static CQntComp Measured(const char* code, const char* description, const char* brief, const char* unit, double price,
                           double quantity, CFormulaNumEnum status, std::initializer_list<CQntCompData> rows) {
    CQntComp measured(Comp(code, description, brief, unit, price), false, quantity, status, 0.0, "");
    for (const CQntCompData& row : rows)
      measured.rows.Insert(row, -1);
    return measured;
  }
  static void AddRow(const char* chapterCode, std::initializer_list<CQntComp> components) {
    CQuantityReal row;
    row.firstText = chapterCode;
    for (const CQntComp& c : components)
      row.components.Insert(c, -1);
    TakeoffModel.rows.Insert(row, -1);
  }
  static void AddChapter(const char* code, const char* description) {
    TakeoffModel.chapters.Insert(CFather(code, description), -1);
  }

  // One chapter with two components and their measurement rows: units m2 and M2, a row undefined
  // (status 1) and one infinite (status 2), a price in exponent form.
  static void OneChapterRow() {
    AddChapter("01", "Murature");
    AddRow("01", {Measured("01.001", "Muratura in mattoni pieni", "Muro pieno", "m2", 12.5, 7.5, NumValid,
                           {Row("K1", 4.5, 0, "W-001", 1), Row("K2", 3.0, 1, "W-002")}),
                  Measured("01.002", "Intonaco civile", "", "M2", 2500000, 0.0, NumInfinite,
                           {Row("K3", 0.0, 2, "W-003")})});
    TakeoffSettings.currency = "Dollari";
    TakeoffModel.databaseName = "/dati/Mensurix_DATA/Listino base.txt";
  }

  // Composes the document of that kind at folder/<file> and answers the text of its pieces.
  std::string Compose(int32_t kind, const std::string& file, bool write = true) {
    CPriceList document(ZR_String(PathOf(file).c_str()), kind);
    document.descriptionSwitches[0] = false;
    document.descriptionSwitches[1] = true;
    document.descriptionSwitches[3] = true;
    document.descriptionSwitches[4] = true;
    if (kind == KindStr) {
      document.BuildStrUnits();
      document.WriteStrFile();
    } else if (kind == KindAcca) {
      document.WriteAccaFile();
    } else {
      document.WriteMastroFile();
    }
    std::string text;
    for (int32_t i = 0; i < document.lines.GetCount(); ++i)
      text += document.lines[i].GetText();
    if (write) {
      EXPECT_TRUE(document.WriteLines(true));
    }
    return text;
  }

  // xmllint's verdict on a file, when setup installed it.
  static bool XmllintAccepts(const std::string& path) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
      return true;
    // The path goes through the environment: file names here hold quotes and "&" on purpose.
    setenv("SELVO_XMLLINT_FILE", path.c_str(), 1);
    return std::system("xmllint --noout \"$SELVO_XMLLINT_FILE\" 2>/dev/null") == 0;
  }

  static std::string Golden(const std::string& name) { return SourceFile("tests/takeoff/exchange/data/" + name); }

  // Outside price lists written here from the formats' descriptions.
  // A document holding the file with those bytes, loaded into its tree.
  std::unique_ptr<CPriceList> Load(const std::string& bytes, int32_t kind, bool expectLoaded = true) {
    auto document = std::make_unique<CPriceList>(ZR_String(Write("in.xml", bytes).c_str()), kind);
    EXPECT_EQ(document->LoadXMLFile(), expectLoaded);
    return document;
  }
  static std::string Str(const std::string& products, const char* root = "<Documento xmlns=\"six.xsd\">") {
    return std::string("<?xml version=\"1.0\"?>") + root + "<prezzario>" +
           "<unitaDiMisura unitaDiMisuraId=\"u1\" udmId=\"1\" simbolo=\"m2\" decimali=\"2\"/>"
           "<unitaDiMisura unitaDiMisuraId=\"u2\" simbolo=\"kg\"/>" +
           products + "</prezzario></Documento>";
  }
  static std::string Product(const char* code, const char* description, const char* brief,
                             std::initializer_list<const char*> prices, const char* extra = "") {
    std::string p = std::string("<prodotto prdId=\"") + code + "\" " + extra + "><prdDescrizione lingua=\"it-IT\" breve=\"" +
                    brief + "\" estesa=\"" + description + "\"/>";
    for (const char* price : prices)
      p += std::string("<prdQuotazione valore=\"") + price + "\"/>";
    return p + "</prodotto>";
  }
  static std::string Acca(const char* copyright, const std::string& items) {
    return std::string("<?xml version=\"1.0\"?><PweDocumento><CopyRight>") + copyright +
           "</CopyRight><PweMisurazioni><PweElencoPrezzi>" + items + "</PweElencoPrezzi></PweMisurazioni></PweDocumento>";
  }

  static void Script(const std::string& text) { HostCore::SetScript(HostCore::ParseScript(text)); }
};
