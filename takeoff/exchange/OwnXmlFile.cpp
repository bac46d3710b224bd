// The take-off as the add-on's own XML database, and the stylesheet beside it that turns that document
// into FileMaker's XML import grammar (one row of eight fields per measured component). Both are
// written only; nothing here reads them back.
#include <cstring>
#include <string>

#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/ExportRows.h"
#include "takeoff/exchange/XmlWriting.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr const char* kStylesheetName = "MVFMPScheme.xsl";
constexpr const char* kXslNamespace = "http://www.w3.org/1999/XSL/Transform";
constexpr const char* kFileMakerNamespace = "http://www.filemaker.com/fmpxmlresult";

// The eight fields in column order: the entry of the field's name, whether it may be empty, whether
// FileMaker reads it as a number, and the own document's element the column takes. The eighth field
// keeps the name "Internal ID" while it carries the comment: receivers may map columns by that name.
struct FileMakerField {
  int32_t nameEntry;
  bool emptyOk;
  bool isText;
  const char* column;
};
constexpr FileMakerField kFields[8] = {
    {2, false, true, "MVCODE"},       {3, true, true, "MVDESCRIPTION"}, {4, true, true, "MVDESCRIPTIONBRIEF"},
    {5, true, true, "MVUDM"},         {17, true, false, "MVQUANTITY"},  {19, true, true, "MVCURRENCY"},
    {16, true, false, "MVPRICE"},     {78, true, true, "MVCOMMENT"}};

}  // namespace

void CPriceList::WriteOwnXmlDatabase() {
  const int32_t first = lines.GetCount();
  XmlPieceWriter out(lines);
  out.Declaration();
  out.Put(ZR_String("<?xml-stylesheet type=\"text/xsl\" href=\"") + kStylesheetName + "\"?>");
  out.Open("MVDATABASE");
  out.Leaf("MVCREATEDBY", {{"MVSOURCE", "Norbeck Factory S.r.l."}}, "");
  // Every text goes through the writer's escaping, the code and unit too: a code holding "&" would
  // otherwise leave a document no XML reader (nor the stylesheet) accepts.
  ForEachExportComponent([&](const CQntComp& measured) {
    const Comp& c = measured.component;
    out.Open("MVITEM");
    out.Leaf("MVCODE", c.code);
    out.Leaf("MVDESCRIPTION", c.description);
    out.Leaf("MVDESCRIPTIONBRIEF", c.brief);
    out.Leaf("MVUDM", c.unit);
    out.Leaf("MVQUANTITY", ExportQuantityText(measured.quantity, c.unit, measured.status));
    out.Leaf("MVCURRENCY", TakeoffSettings.currency);
    out.Leaf("MVPRICE", c.GetPriceText());
    out.Leaf("MVCOMMENT", ComposeDescription(measured.text1, measured.text2, measured.text3, measured.number,
                                             measured.formulaText, false));
    out.Close("MVITEM");
  });
  out.Close("MVDATABASE");
  // The declaration names no encoding, so readers take UTF-8: the code page's accented letters of
  // descriptions and units are converted, not written as bytes no reader accepts.
  LinesToUtf8(lines, first);
}

void CPriceList::WriteFileMakerField(const ZR_String& fieldName, bool emptyOk, bool isText) {
  XmlPieceWriter out(lines);
  out.Empty("FIELD", {{"EMPTYOK", emptyOk ? "YES" : "NO"},
                      {"MAXREPEAT", "1"},
                      {"NAME", fieldName},
                      {"TYPE", isText ? "TEXT" : "NUMBER"}});
}

void CPriceList::WriteFileMakerColumn(const ZR_String& column) {
  XmlPieceWriter out(lines);
  out.Open("COL");
  out.Open("DATA");
  out.Empty("xsl:value-of", {{"select", column}});
  out.Close("DATA");
  out.Close("COL");
}

void CPriceList::WriteFileMakerBody() {
  XmlPieceWriter out(lines);
  out.Open("FMPXMLRESULT", {{"xmlns", kFileMakerNamespace}});
  out.LeafAsIs("ERRORCODE", "");
  out.Empty("PRODUCT", {{"BUILD", ""}, {"NAME", ""}, {"VERSION", ""}});
  out.Empty("DATABASE", {{"DATEFORMAT", ""}, {"LAYOUT", ""}, {"NAME", ""}, {"RECORDS", ""}, {"TIMEFORMAT", ""}});
  out.Open("METADATA");
  for (const FileMakerField& field : kFields)
    WriteFileMakerField(TakeoffString(TakeoffMainList, field.nameEntry), field.emptyOk, field.isText);
  out.Close("METADATA");
  out.Open("RESULTSET", {{"FOUND", ""}});
  out.Open("xsl:for-each", {{"select", "MVDATABASE/MVITEM"}}, true);
  out.Open("ROW", {{"MODID", ""}, {"RECORDID", ""}});
  for (const FileMakerField& field : kFields)
    WriteFileMakerColumn(field.column);
  out.Close("ROW");
  out.Close("xsl:for-each");
  out.Close("RESULTSET");
  out.Close("FMPXMLRESULT");
}

bool CPriceList::WriteFileMakerStylesheet() {
  lines.Clear();
  XmlPieceWriter out(lines);
  out.Declaration();
  out.Put(ZR_String("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"") + kXslNamespace + "\">");
  out.Open("xsl:template", {{"match", "/"}});
  WriteFileMakerBody();
  out.Close("xsl:template");
  out.Put(ZR_String("</xsl:stylesheet>"));
  if (lines.GetCount() < 1)
    return false;
  // The field names are texts of the current language ("Quantità"): UTF-8, as the declaration implies.
  LinesToUtf8(lines, 0);
  // The stylesheet goes beside the document: the folder of the current name is kept.
  const char* path = name.GetLength() > 0 ? name.GetText() : "";
  const char* slash = std::strrchr(path, '/');
  const ZR_String folder = slash != nullptr ? ZR_String(std::string(path, slash + 1).c_str()) : ZR_String("");
  name = folder + kStylesheetName;
  return WriteLines(false);
}
