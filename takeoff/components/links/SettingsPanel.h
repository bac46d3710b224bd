#pragma once
// The add-on's page in the host's element settings dialogs: the price-list components linked to the
// element (or the tool's defaults) being edited, and the buttons that manage those links. The links live
// in the element's user data, which the page reads from and writes to the dialog's tool-settings data
// object; the host gives that user data to the elements when the user accepts the dialog.
#include <cstdint>
#include <vector>

#include "host/api/APIElements.h"
#include "host/api/APIToolSettings.h"
#include "host/gsroot/GSTypes.h"

constexpr int16_t SettingsPageDialogId = 32500;
// The reference number the panel is registered under.
constexpr int32_t TakeoffPanelRefCon = 1;
// What the add-on answers the host for a panel request it cannot serve.
constexpr GSErrCode TakeoffPanelRefused = -7003;

class CUData;

class CDlgPnlPage;
class CDlgPnlObs;

// The one panel object: creates and destroys the page when the host asks.
class CDlgPnl {
public:
  explicit CDlgPnl(int32_t refCon) : refCon_(refCon) {}
  virtual ~CDlgPnl();
  CDlgPnl(const CDlgPnl&) = delete;
  CDlgPnl& operator=(const CDlgPnl&) = delete;

  int32_t RefCon() const { return refCon_; }
  // Makes the page on the tab control with its observer; *page gets it. Answers true.
  virtual bool CreatePage(const API_TabControlRef& tabControl, API_ToolUIData* data, CDlgPnlPage** page);
  // The observer goes first, then the page.
  virtual void DestroyPage();
  CDlgPnlPage* Page() const { return page_; }

private:
  int32_t refCon_;
  CDlgPnlPage* page_ = nullptr;
  CDlgPnlObs* observer_ = nullptr;
};

class CDlgPnlPage {
public:
  enum Item : int16_t {
    Caption = 1, Links = 2, WaitText = 3, Progress = 4, HelpButton = 5, InfoButton = 6, AddButton = 7,
    EditButton = 8, DeleteButton = 9, SaveButton = 10, LoadButton = 11
  };

  CDlgPnlPage(const API_TabControlRef& tabControl, API_ToolUIData* data);
  ~CDlgPnlPage();
  CDlgPnlPage(const CDlgPnlPage&) = delete;
  CDlgPnlPage& operator=(const CDlgPnlPage&) = delete;

  int16_t DialogId() const { return dialId_; }
  API_ToolUIData* ToolData() const { return toolData_; }
  const API_Elem_Head& ElementHead() const { return elementHead_; }

  // The links read from the data object into a user-data record; an element without links gets an empty
  // handle. False (after message 12) when that handle cannot be had; the caller frees the handle.
  bool ReadLinks(API_ElementUserData& userData) const;
  // Hands the record (version, sign and flags set) to the data object; null removes the user data.
  void WriteLinks(API_ElementUserData* userData) const;
  // Sorts the records by code and stores them as the element's links (the user data's block is freed),
  // then shows them; message 12 when the list cannot be made.
  void StoreSortedLinks(API_ElementUserData& userData, std::vector<CUData>& records);
  // Marks the rows whose formulas no longer fit the element: library-part parameters, then skins.
  void MarkParameters(GSHandle links, bool elementChanged);
  void MarkSkins(GSHandle links, bool elementChanged);

  // Adds component `index` of the model's list as a new link (-1: nothing).
  void LinkComponent(int32_t index);

  // What the observer hands on.
  void Opened();
  void SelectionChanged();
  void ButtonClicked(int16_t item);
  void ElementChanged();

  // The button shows its active look (false: its inactive look, and clicks are ignored).
  bool IsActive(int16_t button) const;

  // The commands behind buttons 6 to 11.
  void ShowInformation();
  void AddLinks();
  void EditLink();
  void DeleteLinks();
  void SaveLinks();
  void LoadLinks();

private:
  void Initialise();
  void FillList();
  void FillRows(GSHandle links);
  void SetLook(int16_t button, bool active);
  void NormalLooks(bool anyLink);
  void DeselectAll();

  int16_t dialId_ = 0;
  API_ToolUIData* toolData_ = nullptr;
  bool isLibPartElement_ = false;
  int32_t libPartIndex_ = -1;
  bool hasSkins_ = false;
  int32_t compositeRef_ = 0;
  int32_t profileIndex_ = 0;
  API_Elem_Head elementHead_{};
};

// Listens to the page's items and to the data object for the page.
class CDlgPnlObs {
public:
  explicit CDlgPnlObs(CDlgPnlPage* page);
  ~CDlgPnlObs();
  CDlgPnlObs(const CDlgPnlObs&) = delete;
  CDlgPnlObs& operator=(const CDlgPnlObs&) = delete;
  CDlgPnlPage* Page() const { return page_; }

private:
  CDlgPnlPage* page_;
};

// The element's library part is what its parameter marks are checked against.
bool IsLibPartElement(const API_Element& element);
bool HasSkins(int32_t typeID);
// The composite reference (negative: minus the composite's index) and profile index of an element.
void ElementStructure(const API_Element& element, int32_t& compositeRef, int32_t& profileIndex);

// The panel the add-on keeps from its initialisation to its unloading.
extern CDlgPnl* TakeoffPanel;
// Registers the panel for every element type and variation it serves.
GSErrCode TakeoffRegisterPanel();
// Makes the panel object and installs the two procedures below.
GSErrCode TakeoffInstallPanel();
void TakeoffReleasePanel();
GSErrCode TakeoffPanelCreate(int32_t refCon, const API_TabControlRef* tabControl, API_ToolUIData* data, void** page);
GSErrCode TakeoffPanelDestroy(int32_t refCon);
