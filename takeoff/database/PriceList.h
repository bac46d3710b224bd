#pragma once
// The price-list database: components (price items) and chapters known by dotted codes, the rules on
// those codes, and the document through which every database file, import and export passes.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/dialogs/ZR_Progress.h"
#include "common/text/ZR_String.h"
#include "common/xml/ZR_XML.h"
#include "takeoff/database/ImportTemplate.h"
#include "takeoff/database/ExchangeRecords.h"
#include "takeoff/database/ListRows.h"

class CUData;
class CQuantity;

// One price item. Every text is "" when empty (never without text), so lines built from it always join.
class Comp {
public:
  Comp() = default;
  // Parts split from the code, placeholder marker 0.
  Comp(const ZR_String& code, const ZR_String& description, const ZR_String& brief, const ZR_String& unit,
       double price);

  // The price in the general form, with as many digits as reading it back to the same double takes.
  ZR_String GetPriceShortText() const;
  // The price with the currency decimals of the settings (the general form when they are negative).
  ZR_String GetPriceText() const;
  // Sets the code and splits its parts again.
  void SetCode(const ZR_String& newCode);
  // Which fields differ from the other's (CompareCode ... ComparePrice): texts exactly, prices by more
  // than 1e-7. 0 when none does.
  uint32_t Compare(const Comp& other) const;
  // Every field of the other, the parts split again from its code.
  void SetFrom(const Comp& other);

  ZR_String code{""};
  ZR_List<ZR_String> codeParts;
  ZR_String description{""};  // may hold several lines joined by CR LF
  ZR_String brief{""};        // one line of at most 31 characters
  ZR_String unit{""};
  double price = 0.0;
  int32_t placeholder = 0;  // 1: stands for an empty chapter and is never written to a file
};

// The difference flags of Comp::Compare and CFather::Compare.
enum CompareFlag : uint32_t {
  CompareCode = 1, CompareDescription = 2, CompareBrief = 4, CompareUnit = 8, ComparePrice = 16
};

// One chapter.
class CFather {
public:
  CFather() = default;
  CFather(const ZR_String& code, const ZR_String& description);
  CFather(const CFather& other) = default;
  // Copies code, description and flags, and splits the parts again from the code.
  CFather& operator=(const CFather& other);
  // CompareCode and CompareDescription for the fields that differ from the code and description given.
  uint32_t Compare(const ZR_String& otherCode, const ZR_String& otherDescription) const;

  ZR_String code{""};
  ZR_List<ZR_String> codeParts;
  ZR_String description{""};
  bool empty = false;
  bool exactCode = false;
};

// The parts between the dots: a part between two adjacent dots is "", the text after the last dot is
// appended only when it is not empty. An empty code gives no part.
void SplitCodeAtDots(const ZR_String& code, ZR_List<ZR_String>& parts);
// A non-empty code that neither begins nor ends with ".", holds no "..", and has no part ending in a
// blank.
bool IsValidCode(const ZR_String& code);

// Predicates shared by the lists of the database, the quantities and the lists. Each takes an element
// (and a key) or two elements; records begin with their texts in the order named.
bool CodeEquals(const void* element, const void* key);          // first text == key (a ZR_String)
bool CodeLess(const void* a, const void* b, void* user);        // first text of a sorts before b's
bool SecondTextLess(const void* a, const void* b, void* user);  // second text of a before b's
bool NameEqualsNoCase(const void* element, const void* key);    // first text == key ignoring case
bool ShortEquals(const void* element, const void* key);         // two int16_t values
// Two host element records (or heads) with the same type, variation, index, GUID, story and layer.
bool ElementHeadEquals(const void* element, const void* key);

// Index 0..23 of the element-kind switches for a host element type and object variation; -1 for any
// other type.
int32_t ElementKindIndex(int32_t elementType, int32_t variation);

// How a dialog shows a document's progress. The document only reports its steps; the dialog's owner
// draws them, so that reading and writing price lists never reaches the dialog manager.
class DatabaseProgressDisplay {
public:
  virtual ~DatabaseProgressDisplay() = default;
  // A step begins: its text and its bar's maximum (already clipped to what the bar can show).
  virtual void Start(int16_t dialogId, const ZR_String& text, int32_t barMaximum) = 0;
  virtual void Show(int16_t dialogId, int32_t barValue) = 0;
  virtual void End(int16_t dialogId) = 0;
};

// Progress shown inside a dialog, drawn by its display (none: only counted).
struct DatabaseProgressDialog {
  int16_t dialogId = 0;
  int32_t maximum = 0;
  int32_t current = 0;
  DatabaseProgressDisplay* display = nullptr;
};

// Document kinds.
enum PriceListKind : int32_t {
  KindNone = 0, KindOwnFile = 1, KindLinks = 2, KindArchiCadChapters = 3, KindArchiCadUnits = 4,
  KindArchiCadComponents = 5, KindElementQuantities = 6, KindListText = 7, KindExternalList = 8,
  KindTabExport = 9, KindStr = 10, KindAcca = 11, KindMastro = 12, KindOwnXml = 13
};

// Origin values of the origin line of an own price-list file.
enum DatabaseOrigin : int32_t { OriginOwn = 0, OriginStr = 1, OriginAcca = 2, OriginMastro = 3 };
// The origin of the current database: set by every parse of an own file, used when it is written.
extern int32_t TakeoffDatabaseOrigin;

// One database file, import or export: the file's lines, and where a reading puts what it finds.
class CPriceList {
public:
  CPriceList();
  explicit CPriceList(int32_t kind);
  CPriceList(const ZR_String& name, int32_t kind);
  ~CPriceList();
  CPriceList(const CPriceList&) = delete;
  CPriceList& operator=(const CPriceList&) = delete;

  // Kind 0, layout -1, no file, every list and text emptied, the targets and progress displays cleared.
  void Reset();

  // Reads the file into lines (maxLines -1 all, 0 none); lines of 0 or 1 characters are dropped, the
  // others kept (with CR LF appended when keepLineEnds). False, with no lines, when the file cannot be
  // opened or measured.
  bool ReadLines(int32_t maxLines, bool keepLineEnds);
  // Fills the fields with the TAB-separated fields of line i; true when one of them is not empty.
  bool SplitLineAtTabs(int32_t i);
  // Interprets the lines from first on by the document's kind; for an own file the origin line is read
  // first and first moves past it.
  bool ParseLines(int32_t& first);
  // One record of an own file from the current fields.
  void ParseOwnRecord(bool& lastComp, bool& lastChap);
  // Drops one surrounding pair of double quotes from every description and brief description read.
  void StripDescriptionQuotes();
  // One line of an ArchiCAD chapters, units or components file from the current fields; false when the
  // line has too few fields (it is left out).
  bool ParseArchiCadLine();
  // The template's rows from the lines first to first + 9, every cell skipped.
  void SetupImportTemplate(int32_t first);
  // Line i of the record stream (counted from the first line, blank lines included) of an outside list;
  // blank when the line has no field. A record is opened by its first row; lines of a record never
  // opened are ignored, and every record is validated when it ends (FinishTemplateRecords for the last).
  void ParseTemplateRecord(int32_t i, bool blank);
  void FinishTemplateRecords();
  // No row of the template is used.
  bool HasNoUsedRow() const;
  // One line of a component-link file: its element key and one link record.
  void ParseLinkLine();
  // The lines of a component-link file from the target links and the link prefix.
  void AddLinkLines();

  // The origin line: from the current database's origin, or else from the document's kind.
  void AddOriginLine(bool fromCurrentOrigin);
  void AddChapterLines(CFather& chapter, bool validate);
  void AddComponentLines(Comp& component, bool validate);
  // The whole own file of the target model: origin line, chapters, then the real components.
  void ComposeDatabaseLines();
  // The whole own file from the document's own chapters and components.
  void ComposeImportedLines();
  // Writes every piece to a temporary file beside the document's file, and puts it in the file's place
  // only when every piece was written: false leaves the old file as it was.
  bool WriteLines(bool noProgress);

  void StartProgress(int32_t steps, int32_t textEntry);
  void StepProgress(int32_t& counter, bool advance);
  void EndProgress();

  // --- The outside XML formats (Italian interface only) -------------------------------------------------
  // Reads the document's file whole into the XML root, converted to the code page by its declared
  // encoding. False, with an empty root, outside the Italian interface, when the file cannot be read, or
  // when the tree builder stops before the document's end.
  bool LoadXMLFile();
  // The readers of the XML root into the format records. False with cancelled false when the language is
  // not Italian or the file is not of the format; false with cancelled true when the user cancelled the
  // choice of the price column.
  bool ImportStr(bool& cancelled);
  bool ImportAcca(bool& cancelled);
  // Appends a record for every FOLDER, ITEM and ITEM_PARENT of the subtree to the MASTRO2k records.
  void ReadMastroRecords(const ZR_XML_Node& node);
  // Asks for the new file's name (dialog 32530 when withImport, else 32518) and writes the document as an
  // own database file in the data folder, made from its records by kind (1 a new empty file, 5 ArchiCAD,
  // 8 external list, 10 STR, 11 ACCA, 12 MASTRO2k); with 32530's switch ticked the new file becomes
  // current. False with cancelled set when the dialog was cancelled; false with cancelled clear when the
  // data folder is unusable or the file could not be written (no partial file is left).
  // A record that cannot be imported is refused before the name is asked, with refusal naming it.
  bool SaveAsDatabase(bool& cancelled, bool withImport);
  // The first record of the kind's records that the own file and the links cannot hold: a price that is
  // no finite number, or a code longer than a link's code field. False, with refusal naming it, when
  // there is one.
  bool CheckImportedRecords();
  // The own file's lines made of the records of each kind; the outside kinds only in Italian.
  void ConvertACDB();
  void ConvertSTR();
  void ConvertACCA();
  void ConvertMASTRO();
  // The MASTRO2k archive in the XML root as sorted records, parents merged into their items; false outside
  // Italian or when the tree is no MASTRO2k archive.
  bool ImportMASTRO();
  void SortMASTRORecords();
  void MergeMASTROParents();
  // Asks for an export's target file: a text file for a text export (kind not 0), or, in Italian, an
  // STR, ACCA, MASTRO2k or FileMaker file whose type sets the kind (10 to 13). True with cancelled set
  // when cancelled (outside Italian an outside export is cancelled without a dialog); false when the
  // chosen name's extension is not the chosen type's (the kind stays 0).
  bool ChooseExportFile(bool& cancelled);
  // The cells of a multi-line text: one cell joined by blanks or vertical tabs in the formatted list with
  // the simple or complete text format, otherwise one cell per line.
  void SplitCellText(const ZR_String& text, ZR_List<ZR_String>& cells) const;
  // The exports of the take-off model's chapter rows, appended to the lines as XML pieces.
  // The unit text of the first STR unit whose id is that text, ignoring case; "" when none.
  ZR_String FindSTRUnitText(const ZR_String& id) const;
  void BuildStrUnits();
  void WriteStrFile();
  void WriteAccaFile();
  void WriteMastroFile();
  // The measured components of the take-off as the own XML database (export kind 13), every text escaped.
  void WriteOwnXmlDatabase();
  // Replaces the lines by the stylesheet that turns the own XML database into FileMaker's import grammar
  // and writes it as "MVFMPScheme.xsl" in the folder of the current name (which it takes); false when
  // the file cannot be written.
  bool WriteFileMakerStylesheet();
  void WriteFileMakerBody();
  void WriteFileMakerField(const ZR_String& fieldName, bool emptyOk, bool isText);
  void WriteFileMakerColumn(const ZR_String& column);
  // The measured components of the take-off rows as tab-separated text (export kind 9): a header line,
  // then per component its code, description, brief description, unit, quantity, currency, price and
  // comment, further description and comment lines on lines of their own. The text format is 1 (every
  // text one cell in the formatted list) while it runs, -1 afterwards.
  void WriteTabExport();
  // The quantities of every listed element as tab-separated text (kind 6): per switched-on element kind
  // with records, a header of the type's quantity names, then one line per element. True when more than
  // one line results.
  bool WriteElementQuantities();
  void WriteElementQuantityHeader(int32_t count, const ZR_List<ZR_String>& names);
  void WriteElementQuantityRow(const CQuantity& record, int32_t count, const ZR_List<ZR_String>& names);
  // Empties the lines and fills them with the export of the document's kind (9 to 13) from the computed
  // quantities; true when more than one piece results.
  bool ComposeExport();
  // The current list as tab-separated text (kind 7): the header, then the list rows built in the list
  // order (no chapters, subtotals or page breaks); nothing without a list order. True when more than one
  // piece results.
  bool ComposeListText();
  // The list rows as tab-separated text: the header line of the column titles, then the rows' lines;
  // the order column is the one the list settings order by (none when ordered by code).
  void WriteListHeaderText();
  void WriteListRowsText();
  // The free text of a measurement row or component: the parts whose description switch is on, joined
  // by CR LF; the story part is its index and, when the host has a name for it, ". " and the name.
  ZR_String ComposeDescription(const ZR_String& part1, const ZR_String& part2, const ZR_String& part3, int16_t story,
                               const ZR_String& part5, bool escape) const;

  int32_t kind = KindNone;
  int32_t textLayout = -1;
  ZR_String name{""};
  ZR_String secondText{""};
  int32_t fileLength = 0;
  int32_t filePosition = 0;
  ZR_List<ZR_String> lines;
  ZR_List<ZR_String> workLines;
  // The price list an own database file is read into and composed from: the model's components and chapters.
  ZR_List<Comp>* targetComponents = nullptr;
  ZR_List<CFather>* targetChapters = nullptr;
  ZR_List<CUData>* targetLinks = nullptr;
  ZR_List<ZR_String>* targetLinkKeys = nullptr;
  ZR_String linkPrefix{""};
  ZR_List<Comp> ownComponents;
  ZR_List<CFather> ownChapters;
  bool descriptionSwitches[5] = {};
  ZR_List<CListInfo> listRows;
  ZR_List<ZR_String> fields;
  int32_t perKindCounts[24] = {};
  ZR_Progress* progressPalette = nullptr;
  DatabaseProgressDialog* progressDialog = nullptr;

  ZR_XML_Node xmlRoot;
  ZR_List<CSTRUdm> strUnits;
  ZR_List<ZR_String> strPriceNames;
  ZR_List<CSTRProduct> strProducts;         // all products as read
  ZR_List<CSTRProduct> strChapterProducts;  // those without a price
  ZR_List<CSTRProduct> strItemProducts;     // those with one
  int32_t strPriceIndex = 0;
  ZR_List<CACCAComp> accaItems;
  ZR_List<ZR_String> accaPriceNames;
  int32_t accaPriceIndex = 0;
  ZR_List<CMASTROProduct> mastroRecords;   // all records as read, emptied by the sort
  ZR_List<CMASTROProduct> mastroFolders;
  ZR_List<CMASTROProduct> mastroItems;
  ZR_List<CMASTROProduct> mastroItemParents;
  ZR_List<CACDBChapter> acdbChapters;
  ZR_List<CACDBUnit> acdbUnits;
  ZR_List<CACDBComp> acdbComponents;
  CImportTemplate importTemplate;
  int32_t templateRecord = -1;  // the own component a template record is filling, -1 none
  // Characters of an imported file that the code page lacks, each written as "?": told to the user
  // once the import is saved.
  int32_t unmappedCharacters = 0;
  // Why an import was refused, naming the record ("" when it was not): shown in place of error 9.
  ZR_String refusal{""};
};

// The list command's output as a text file: the layout (asked only for the formatted list of
// components), the file, then the composed rows written; errors 11, 13 and 10.
void WriteListAsText();

// Field cleaning of the readers.
// Drops a leading double quote, then a trailing one.
ZR_String StripQuotes(const ZR_String& text);
// A text of blanks only becomes "".
ZR_String ClearIfBlank(const ZR_String& text);
// At most n - 1 characters, cut before the first CR (or, without one, the first LF).
ZR_String ClipToFirstLine(const ZR_String& text, int32_t n);
// The lines of a text (ends CR LF, CR, LF or vertical tab), each without leading and trailing blanks.
void SplitTextLines(const ZR_String& text, ZR_List<ZR_String>& lines);
// A price field: blanks and quotes dropped, "," read as "."; a field that is not one whole number (no
// digit, or anything after it) reads 0.0. A number beyond the double range reads as infinity.
double ReadPriceField(const ZR_String& field);
