#pragma once
// The take-off model: the price list in use (components, chapters, the component tree built from them,
// the unit assignments and the name of its file), the elements collected for a list with the database
// each came from, and the quantity records computed for them.
#include <cstdint>
#include <unordered_map>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/database/Units.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "takeoff/quantities/QuantityRecords.h"

class TakeoffData {
public:
  TakeoffData() = default;

  // --- Price list -------------------------------------------------------------------------------------
  // The value converted for the unit text: multiplied by the factor of the first unit assignment whose
  // text equals it ignoring case; unchanged without one, or for a factor of 1 or an unknown code.
  double ConvertToUnit(double value, const ZR_String& unit) const;
  // Appends every new non-empty unit text of the components (ignoring case) with code 0.
  void BuildUnitList();
  void SortChapters(bool (*less)(const void* a, const void* b, void* user), void* user);
  void SortComponents(bool (*less)(const void* a, const void* b, void* user), void* user);

  // --- Current database ---------------------------------------------------------------------------------
  // Makes the named database current (none: keeps the current name) and loads it when it changed; an
  // empty or default name takes the language's default from the add-on's library.
  void OpenDatabase(const ZR_String* name, DatabaseProgressDialog* progress);
  // Mode 0 loads the current database (false when it cannot be read); 1 writes the model (placeholders
  // set aside), 2 writes it as it is, 3 first removes the component from the tree (levels left into
  // levelOut). Writing answers false, with error 10 shown, when the file could not be written; the old
  // file is then left as it was.
  bool LoadSaveDatabase(int32_t mode, DatabaseProgressDialog* progress, int32_t* levelOut = nullptr,
                        const Comp* removed = nullptr, bool keepChapters = false);
  // The chapter's two flags: exact code (a component has its code) and empty (exact code, or no
  // component's code continues below the chapter's code parts).
  void UpdateChapterFlags(int32_t n);
  // The placeholder component of chapter n, when it is empty without a component of its own code.
  void AddChapterPlaceholder(int32_t n);
  // The project's reference to its database ("Mensur_PROJECT:" text "Mensur_DB:" file), written into
  // the project's data block of the add-on, and read back with the database opened.
  void StoreProjectReference(const ZR_String& projectText);
  bool RestoreProjectReference();

  // --- Component tree ---------------------------------------------------------------------------------
  // One level per code part of the longest code, then every component's nodes; progress on the dialog's
  // items 6 and 7 when one is given, else on the add-on's progress window.
  void BuildComponentTree(DatabaseProgressDialog* dialog);
  void AddComponentToTree(const Comp& component);
  // The last component of the list, after the editor added it: levels as needed, its chapter's empty
  // flag cleared and the chapter's placeholder deleted.
  void AddLastComponentToTree();
  // Removes the component's leaf and the chapter nodes nothing else uses, then the empty deepest levels.
  // Answers the number of levels left.
  int32_t RemoveComponentFromTree(const Comp& component, bool keepChapters);
  void AddChapterPlaceholders();
  void RemoveChapterPlaceholders();
  // Lookups in one tree level: the node with that parent code and own part, and the chapter and the
  // component whose code is a node's full code (exact text); -1 when none.
  int32_t FindTreeNode(int32_t level, const ZR_String& parentCode, const ZR_String& ownPart) const;
  int32_t FindTreeNodeChapter(int32_t level, int32_t node) const;
  int32_t FindTreeNodeComponent(int32_t level, int32_t node) const;
  // A node's text in the lists: its full code, or the description of its chapter when that chapter has
  // no component of its own code.
  ZR_String TreeNodeText(int32_t level, int32_t node) const;
  // Sorts the level's nodes by full code (byte order); nothing for a level the tree lacks.
  void SortTreeLevel(int32_t level);
  // Appends a unit name no entry has (ignoring case) with conversion code 0; "" is never added.
  void AddUnitName(const ZR_String& unit);

  // --- Links and quantities ---------------------------------------------------------------------------
  // Fills the current link lists with the links of the collected element at position.
  void ReadComponentLinks(int32_t position, bool withLinks);
  // Rebuilds the quantity records of all collected elements; answers the host's answer to the final
  // switch back to the floor plan.
  GSErrCode ComputeQuantities(bool withLinks);
  // Steps 3 to 6 of measuring one element: its links read, its record built and appended.
  void AddMeasuredQuantities(int32_t position, bool withLinks, const MeasuredElement& measured);
  // Reorders the records by the list settings' element switches; records of kinds switched off go.
  void SortQuantitiesByKind(int32_t counts[24]);

  // --- Rows of the exports -----------------------------------------------------------------------------
  // The rows the STR, ACCA and MASTRO2k exports read: every measured component merged by code, its
  // measurement rows keyed by the settings' subtotals (merged and sorted by key unless 4), filed under
  // its chapter code (the code without its last part); one row per chapter level in code order, its
  // first text the chapter's code, the heading levels without components. Components whose code has
  // one part come first, in a row with an empty chapter code.
  void BuildExportRows();
  // The rows of the tab-separated export and the own XML: the components grouped by the list order of
  // the settings (internal ID, ID, element type or code; by code the export rows above), each group's
  // components merged by code and sorted, the groups sorted by key, each component carrying the first
  // element's internal ID, ID, type name, story and its formula texts.
  void BuildListOrderRows();
  // Each row's amount the total cost of its components, the model's total that of every row.
  void SumTotals();

  // --- List groups (the lists lay them out: BuildListRows in takeoff/lists/rows/ListRowLayouts.h) ---------
  // One group per internal ID (order modes 0, 1) or ID, or per element type and variation (sorted by
  // type name), each holding its elements' components merged by code and sorted by code; groups sorted
  // by key. finish computes the groups' and the grand total.
  void GroupByElementKey(ZR_List<CQuantityReal>& groups, bool finish);
  void GroupByElementType(ZR_List<CQuantityReal>& groups, bool finish);
  // One group of every component merged by code, with measurement rows keyed by the subtotals field
  // (merged and sorted by key unless it is 4); empty when no element has a component.
  void GroupByCode(ZR_List<CQuantityReal>& groups, bool finish);
  // Chapter records into rows: per key group (order modes 1, 3, 5) or once (mode 7), one record per
  // chapter level, the deepest holding the components of that chapter; linked and totalled.
  void GroupByKeyWithChapters();
  void GroupByCodeWithChapters();
  // The last-record index of every record from first on (the last one nested inside it by parent
  // path) and its total (the components from it to that record, each summed directly); first 0
  // restarts the grand total.
  void LinkChapterRecords(int32_t first);
  // Each group's total (only the first's with firstOnly) and the grand total of every group.
  void ResetGroupTotals(ZR_List<CQuantityReal>& groups, bool firstOnly);
  // The key groups of the chapter orders (modes 1, 3, 5): a record with a key opens one, a record
  // without continues the one before; the opening record gets the group's total.
  void SumKeyGroups(int32_t mode);
  // The component's code without its last part; the names of its chapter levels joined with "."; the
  // name of level k of a code (the chapter's description unless a component has the chapter's code).
  ZR_String GetChapterCode(const Comp& component) const;
  ZR_String GetChapterPath(const Comp& component) const;
  ZR_String GetChapterName(const ZR_String& code, int32_t level) const;
  // The chapter flags of every chapter, stepping the document's progress display when one is given.
  void UpdateAllChapterFlags(CPriceList* progress);

  // --- Measuring, one member per host type -------------------------------------------------------------
  // Each measures the collected element at position, reads its links and appends its quantity record;
  // objects without links may be dropped (position steps back).
  void AddWallQuantities(int32_t& position, bool withLinks);
  void AddColumnQuantities(int32_t& position, bool withLinks);
  void AddBeamQuantities(int32_t& position, bool withLinks);
  void AddOpeningQuantities(int32_t& position, bool withLinks);
  void AddObjectQuantities(int32_t& position, bool withLinks);
  void AddLampQuantities(int32_t& position, bool withLinks);
  void AddSlabQuantities(int32_t& position, bool withLinks);
  void AddRoofQuantities(int32_t& position, bool withLinks);
  void AddMeshQuantities(int32_t& position, bool withLinks);
  void AddZoneQuantities(int32_t& position, bool withLinks);
  void AddFillQuantities(int32_t& position, bool withLinks);
  void AddLineQuantities(int32_t& position, bool withLinks);
  void AddPolylineQuantities(int32_t& position, bool withLinks);
  void AddArcQuantities(int32_t& position, bool withLinks);
  void AddSplineQuantities(int32_t& position, bool withLinks);
  void AddCurtainWallQuantities(int32_t& position, bool withLinks);
  void AddCWFrameQuantities(int32_t& position, bool withLinks);
  void AddCWPanelQuantities(int32_t& position, bool withLinks);
  void AddCWJunctionQuantities(int32_t& position, bool withLinks);

  // --- Collection for the lists -----------------------------------------------------------------------
  // The selection, or the elements of the switched-on kinds of the floor plan and then of each chosen
  // database; the floor plan is current again afterwards.
  void CollectElements();
  // The collected elements by GUID, so that each new one is compared only with those of its own GUID
  // rather than with every element collected so far.
  using CollectedIndex = std::unordered_multimap<API_Guid, int32_t>;
  void CollectElementsOfKind(int32_t type, int32_t kindSwitch, int32_t database, bool storyFilter,
                             CollectedIndex& collected);

  // Measures the collected element at position (the per-type measuring of the host's quantities); it
  // may remove the element and step position back. Null measures nothing; by default the member of the
  // element's type.
  using MeasureElementProc = void (*)(TakeoffData& model, int32_t& position, bool withLinks);
  static MeasureElementProc measureElement;

  ZR_List<CBranch> tree;
  ZR_List<Comp> components;
  ZR_List<CFather> chapters;
  ZR_List<API_Element> elements;
  ZR_List<int32_t> elementDatabases;  // per element: its position in databases, -1 the floor plan
  ZR_List<CQuantity> quantities;
  // The formulas parsed in the measurement run, by text.
  ParsedFormulaCache parsedFormulas;
  ZR_List<CQuantityReal> rows;
  double total = 0.0;
  // The grand total as the list prints it: the sum of the printed component amounts.
  ListAmount listTotal;
  QuantityNameTable quantityNames;
  ZR_List<CUdm> units;
  ZR_String databaseName{""};
  ZR_List<CDatabase> databases;
};

// A quantity for lists and exports: converted for the unit text through the take-off model, "****"
// when undefined, "INF" when infinite, else with decimals digits (the general form when negative).
ZR_String FormatQuantityText(double value, const ZR_String& unit, int32_t status, int32_t decimals);

// The key a group record is listed under in an order mode: the element type's name in modes 4 and 5,
// else its first text (internal ID or ID).
ZR_String ListGroupKey(const CQuantityReal& group, int32_t mode);

// Two group records by the names of their element types in the current language.
bool TypeNameLess(const void* a, const void* b);

// The add-on's one take-off model, and the links of the element being computed.
extern TakeoffData TakeoffModel;
extern ComponentLinkLists TakeoffLinks;

// The project-event handler: opened (4) restores the project's reference, before save (8) stores it.
GSErrCode TakeoffHandleProjectEvent(int32_t event);
