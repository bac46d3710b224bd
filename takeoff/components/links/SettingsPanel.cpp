/*
 * Shows the links between an element and price-list components as a page in the host's element
 * settings dialog, and lets the user add, edit, delete, save and load them. The host enters
 * through TakeoffPanelCreate and TakeoffPanelDestroy, which make and drop one page with its
 * observer; dialog messages and element changes then reach the page through that observer. The
 * links are not kept in the page: each command reads them from the tool data into a handle,
 * changes that block, writes it back and frees it. Record 0 of the block is a placeholder, so list
 * row r always stands for record r. The page remembers the library part, composite and profile it
 * last saw, to tell whether the formula marks need checking again.
 */
#include "takeoff/components/links/SettingsPanel.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "common/addon/ZR_ResourceScope.h"
#include "host/dg/DG.h"
#include "host/dg/DGTabPages.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/components/links/ComponentChooser.h"
#include "takeoff/components/links/ComponentInfoDialog.h"
#include "takeoff/components/formula/FormulaDialog.h"
#include "takeoff/components/formula/FormulaEditing.h"
#include "takeoff/components/links/LinksFileDialogs.h"
#include "takeoff/components/formula/ProfileImage.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffShell.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/Formula.h"
#include "takeoff/shell/MepVariations.h"
#include "takeoff/quantities/QuantityCatalogue.h"
#include "takeoff/quantities/QuantityRecords.h"
#include "takeoff/quantities/TakeoffData.h"

CDlgPnl* TakeoffPanel = nullptr;

namespace {

constexpr int16_t kMarkedStyle = 32;  // a link whose formula no longer fits the element
constexpr int16_t kRowHeight = 18;
// Holder item 12 + k carries kHolderIcons[k], so this number, the icon array and the holder
// columns of kLooks must be changed together.
constexpr int16_t kFirstHolder = 12;

// Buttons 5 to 11 and their active and inactive icons; the holder items 12 to 24 keep one icon each.
struct ButtonLook {
  // Button 5 has equal active and inactive icons, which IsActive takes to mean that it can never
  // be inactive.
  int16_t button, active, inactive, activeHolder, inactiveHolder;
};
constexpr ButtonLook kLooks[] = {
    {5, 32552, 32552, 12, 12},  {6, 32553, 32559, 13, 19},  {7, 32555, 32561, 14, 20},
    {8, 32554, 32560, 15, 21},  {9, 32556, 32562, 16, 22},  {10, 32557, 32563, 17, 23},
    {11, 32558, 32564, 18, 24},
};
// Ordered by holder item, not by icon number: item 14 is entry 2, icon 32555, which is the active
// icon of button 7 in kLooks.
constexpr int16_t kHolderIcons[] = {32552, 32553, 32555, 32554, 32556, 32557, 32558,
                                    32559, 32561, 32560, 32562, 32563, 32564};

// Null for an item without a row in kLooks; SetLook then does nothing and IsActive answers false.
const ButtonLook* LookOf(int16_t button) {
  for (const ButtonLook& look : kLooks)
    if (look.button == button)
      return &look;
  return nullptr;
}

// The array reference of length 5 accepts only a four-letter literal with its terminator, so a
// code of the wrong length fails to compile.
GSErrCode Request(const char (&code)[5], void* par1, void* par2) {
  return HostInterfaceRequest(HostOps::FourCC(code), par1, par2);
}

// The element is cleared first because the callers go on with it without looking at the answer:
// with null data they work on an all-zero element.
bool GetElement(API_ToolUIData* data, API_Element& element) {
  std::memset(static_cast<void*>(&element), 0, sizeof element);
  return data != nullptr && Request("TDGE", data, &element) == NoError;
}

// The page's list: records 1 to n - 1 of the handle, code and brief description.
void InsertRows(int16_t dialId, GSHandle links) {
  // Emptying the list first and then appending in record order is what makes row r show record r.
  // ShowInformation, EditLink, DeleteLinks and the marking methods all use a row number directly
  // as a record index.
  DGListDeleteItem(dialId, CDlgPnlPage::Links, DG_ALL_ITEMS);
  const int32_t n = LinkRecordCount(links);
  for (int32_t r = 1; r < n; ++r) {
    const CUData record = LinkRecordAt(links, r);
    DGListInsertItem(dialId, CDlgPnlPage::Links, DG_LIST_BOTTOM);
    DGListSetTabItemText(dialId, CDlgPnlPage::Links, static_cast<int16_t>(r), 1, record.Get(CUData::Code).GetText());
    DGListSetTabItemText(dialId, CDlgPnlPage::Links, static_cast<int16_t>(r), 2, record.Get(CUData::Brief).GetText());
  }
}

// A new handle of the placeholder record and the records in order; null when memory runs out.
GSHandle WriteList(const std::vector<CUData>& records) {
  // One block more than there are records: two links give three blocks, the placeholder at offset
  // 0 and the links at Size and 2 * Size. An empty vector still gives the placeholder, so a record
  // count of 1 means no links, just as 0 does.
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>((records.size() + 1) * CUData::Size), ALLCLEAR, 0);
  if (handle == nullptr)
    return nullptr;
  const CUData placeholder;
  std::memcpy(*handle, placeholder.Bytes(), CUData::Size);
  for (std::size_t k = 0; k < records.size(); ++k)
    std::memcpy(*handle + (k + 1) * CUData::Size, records[k].Bytes(), CUData::Size);
  return handle;
}

// Copies the records without the placeholder, which WriteList puts back. The copies do not depend
// on the handle, so it may be freed while they are in use.
std::vector<CUData> LinksOf(GSHandle handle) {
  std::vector<CUData> records;
  for (int32_t r = 1; r < LinkRecordCount(handle); ++r)
    records.push_back(LinkRecordAt(handle, r));
  return records;
}

// By code, in the byte order of the add-on's texts; equal codes keep their order.
void SortByCode(std::vector<CUData>& records) {
  // Stability matters when a code is linked twice: new records are appended before sorting, so a
  // second "B" added to A, B, C ends up after the first one, giving A, B, B, C.
  std::stable_sort(records.begin(), records.end(),
                   [](const CUData& a, const CUData& b) { return a.Get(CUData::Code) < b.Get(CUData::Code); });
}

int16_t PageCallback(int16_t message, int16_t, int16_t item, DGUserData userData, DGMessageData) {
  auto* observer = reinterpret_cast<CDlgPnlObs*>(userData);
  // CreatePage builds the page before its observer, and DestroyPage deletes the observer before
  // the page. A message sent while no observer exists ends here instead of reaching a page that is
  // half made or half gone.
  if (observer == nullptr || observer->Page() == nullptr)
    return 0;
  CDlgPnlPage& page = *observer->Page();
  if (message == DG_MSG_INIT)
    page.Opened();
  else if (message == DG_MSG_CHANGE && item == CDlgPnlPage::Links)
    page.SelectionChanged();
  else if (message == DG_MSG_CLICK)
    page.ButtonClicked(item);
  return 0;
}

// Called by the host directly: nothing the page throws may cross into it.
void ElementChangedProc(void* observer) {
  auto* o = static_cast<CDlgPnlObs*>(observer);
  try {
    if (o != nullptr && o->Page() != nullptr)
      o->Page()->ElementChanged();
  } catch (...) {
  }
}

// The observer the page's dialog callback reaches; set while an observer exists.
CDlgPnlObs* currentObserver = nullptr;

// The page's dialog is created with user data 0, so the observer is put in here from
// currentObserver. This serves one page at a time: a second observer would take over the messages
// of the first.
int16_t ObservedCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData msgData) {
  return PageCallback(message, dialId, item, reinterpret_cast<DGUserData>(currentObserver), msgData);
}

}  // namespace

// --- Element kinds ---------------------------------------------------------------------------------------

bool IsLibPartElement(const API_Element& element) {
  switch (element.header.typeID) {
    case APIElem::Window: case APIElem::Door: case APIElem::Lamp: case APIElem::Zone:
      return true;
    case APIElem::Object: {
      const int32_t v = element.header.variationID;
      // Objects count only with variation 0, one of the two codes, or a variation that
      // IsMepObjectVariation accepts; the objects of other variations get no parameter marks.
      return v == 0 || v == HostOps::FourCC("SYST") || v == HostOps::FourCC("SKLT") || IsMepObjectVariation(v);
    }
    default:
      return false;
  }
}

// No kind is accepted both here and by IsLibPartElement. MarkParameters and MarkSkins both set the
// row style, so a kind in both would have its parameter marks overwritten by the skin marks.
bool HasSkins(int32_t typeID) {
  return typeID == APIElem::Wall || typeID == APIElem::Column || typeID == APIElem::Beam ||
         typeID == APIElem::Slab || typeID == APIElem::Roof;
}

// Both results are 0 for a kind without layers, and at most one of them is set. A wall with
// profileIndex 7 and sectionFill -3 gives composite 0 and profile 7; with profileIndex 0 it gives
// composite -3 and profile 0.
void ElementStructure(const API_Element& element, int32_t& compositeRef, int32_t& profileIndex) {
  compositeRef = 0;
  profileIndex = 0;
  switch (element.header.typeID) {
    case APIElem::Wall:
      profileIndex = element.wall.profileIndex;
      // Our walls carry a profile when they name one.
      compositeRef = element.wall.profileIndex != 0 ? 0 : element.wall.sectionFill;
      break;
    case APIElem::Column:
      profileIndex = element.column.profileIndex;
      break;
    case APIElem::Beam:
      profileIndex = element.beam.profileIndex;
      break;
    case APIElem::Slab:
      compositeRef = element.slab.sectFill;
      break;
    case APIElem::Roof:
      compositeRef = element.roof.sectFill;
      break;
    default:
      break;
  }
}

// --- The panel ------------------------------------------------------------------------------------------

CDlgPnl::~CDlgPnl() { DestroyPage(); }

bool CDlgPnl::CreatePage(const API_TabControlRef& tabControl, API_ToolUIData* data, CDlgPnlPage** page) {
  // The page must exist before the observer, which attaches itself through the page's tool data.
  // If making the observer throws, page_ is already set, so DestroyPage can still free the page.
  page_ = new CDlgPnlPage(tabControl, data);
  if (page != nullptr)
    *page = page_;
  observer_ = new CDlgPnlObs(page_);
  return true;
}

// The observer's destructor asks the page for its tool data in order to detach, so the page must
// outlive it. Clearing both pointers makes a second call harmless, such as the one from the
// destructor after the host has already closed the page.
void CDlgPnl::DestroyPage() {
  delete observer_;
  observer_ = nullptr;
  delete page_;
  page_ = nullptr;
}

// --- The observer ---------------------------------------------------------------------------------------

CDlgPnlObs::CDlgPnlObs(CDlgPnlPage* page) : page_(page) {
  currentObserver = this;
  // The second member comes back as the argument of ElementChangedProc, and the destructor names
  // the same pointer when it detaches.
  API_ToolDataObserver attach{&ElementChangedProc, this};
  if (page_ != nullptr && page_->ToolData() != nullptr)
    Request("TDAO", page_->ToolData(), &attach);
}

CDlgPnlObs::~CDlgPnlObs() {
  // Cleared only if it still points here, so that a newer observer is not cut off from its
  // messages.
  if (currentObserver == this)
    currentObserver = nullptr;
  if (page_ != nullptr && page_->ToolData() != nullptr)
    Request("TDDO", page_->ToolData(), this);
  page_ = nullptr;
}

// --- The page -------------------------------------------------------------------------------------------

CDlgPnlPage::CDlgPnlPage(const API_TabControlRef& tabControl, API_ToolUIData* data) : toolData_(data) {
  // Stays open to the end of the constructor, covering both the creation of the page and the
  // loading of the icons.
  ZR_ResourceScope resources;
  dialId_ = DGCreateTabPage(tabControl.dialId, tabControl.item, SettingsPageDialogId, &ObservedCallback, 0);
  // dialId_ stays 0 when the page cannot be created, and the destructor then leaves the dialog
  // calls out.
  if (dialId_ == 0)
    return;
  // The hidden holders keep one copy of each look on the page, from which SetLook later takes the
  // button's icon. With k = 2, item 14 gets icon 32555.
  for (int16_t k = 0; k < 13; ++k) {
    DGSetItemIcon(dialId_, static_cast<int16_t>(kFirstHolder + k), kHolderIcons[k]);
    DGHideItem(dialId_, static_cast<int16_t>(kFirstHolder + k));
  }
}

CDlgPnlPage::~CDlgPnlPage() {
  if (dialId_ != 0) {
    DGListDeleteItem(dialId_, Links, DG_ALL_ITEMS);
    // Cleared before the dialog goes, so nothing that runs while it is being destroyed can reach
    // the tool data through this page.
    toolData_ = nullptr;
    DGDestroyTabPage(dialId_);
  }
}

bool CDlgPnlPage::ReadLinks(API_ElementUserData& userData) const {
  userData = API_ElementUserData{};
  // A failed request is treated like an element without links: the record is reset and gets an
  // empty handle below. On true, dataHdl is therefore never null.
  if (toolData_ != nullptr && Request("TDGU", toolData_, &userData) != NoError)
    userData = API_ElementUserData{};
  if (userData.dataHdl == nullptr) {
    userData.dataHdl = BMAllocateHandle(0, ALLCLEAR, 0);
    if (userData.dataHdl == nullptr) {
      TakeoffShowError(12, -1);
      return false;
    }
  }
  return true;
}

// The handle stays the caller's: each caller frees it after this call. Without tool data nothing
// is written.
void CDlgPnlPage::WriteLinks(API_ElementUserData* userData) const {
  if (toolData_ == nullptr)
    return;
  if (userData != nullptr) {
    userData->dataVersion = LinkDataVersion;
    userData->platformSign = LinkPlatformSign;
    userData->flags = LinkDataFlags;
  }
  Request("TDSU", toolData_, userData);
}

// Takes over the handle in userData and frees it on every path, so callers must not use it
// afterwards. The records are sorted in the caller's vector.
void CDlgPnlPage::StoreSortedLinks(API_ElementUserData& userData, std::vector<CUData>& records) {
  SortByCode(records);
  GSHandle rebuilt = WriteList(records);
  BMKillHandle(&userData.dataHdl);
  // WriteLinks has not been reached yet, so when memory runs out the element keeps its stored
  // links and the list its rows.
  if (rebuilt == nullptr) {
    TakeoffShowError(12, -1);
    return;
  }
  userData.dataHdl = rebuilt;
  WriteLinks(&userData);
  // Sorting may have moved any row, so the list is built anew and marked again while the handle is
  // still alive.
  FillRows(userData.dataHdl);
  BMKillHandle(&userData.dataHdl);
  SetLook(SaveButton, !records.empty());
}

// The button's icon is also its state: IsActive reads it back, and no separate flag is kept. A new
// button needs a row in kLooks and its holder items before it can change its look.
void CDlgPnlPage::SetLook(int16_t button, bool active) {
  const ButtonLook* look = LookOf(button);
  if (look == nullptr)
    return;
  DGSetItemIcon(dialId_, button, DGGetItemIcon(dialId_, active ? look->activeHolder : look->inactiveHolder));
}

// Anything but the inactive icon counts as active, so the inactive icon numbers in kLooks must
// match those the holders carry.
bool CDlgPnlPage::IsActive(int16_t button) const {
  const ButtonLook* look = LookOf(button);
  return look != nullptr && (look->active == look->inactive || DGGetItemIcon(dialId_, button) != look->inactive);
}

void CDlgPnlPage::NormalLooks(bool anyLink) {
  SetLook(HelpButton, true);
  SetLook(InfoButton, false);
  SetLook(AddButton, true);
  SetLook(EditButton, false);
  SetLook(DeleteButton, false);
  SetLook(SaveButton, anyLink);
  SetLook(LoadButton, true);
}

void CDlgPnlPage::DeselectAll() { DGListSelectItem(dialId_, Links, 0); }

// Notes the element's kind, library part and structure as the state later changes are compared
// with. Initialise must run before FillList, because it empties the list and sets the columns the
// rows are written into.
void CDlgPnlPage::Opened() {
  API_Element element;
  GetElement(toolData_, element);
  elementHead_ = element.header;
  isLibPartElement_ = IsLibPartElement(element);
  hasSkins_ = HasSkins(element.header.typeID);
  // Only the value that belongs to the element's kind is taken over; the others keep their initial
  // values and are not used for it.
  if (isLibPartElement_)
    libPartIndex_ = element.object.libInd;
  if (hasSkins_)
    ElementStructure(element, compositeRef_, profileIndex_);
  Initialise();
  FillList();
}

void CDlgPnlPage::Initialise() {
  DGSetItemText(dialId_, Caption, TakeoffString(TakeoffMainList, 8).GetText());
  DGSetItemText(dialId_, WaitText, TakeoffString(TakeoffMainList, 11).GetText());
  const DGListTabData tabs[2] = {{5, 80}, {81, 215}};
  DGListSetTabData(dialId_, Links, 2, tabs);
  DGListSetItemHeight(dialId_, Links, kRowHeight);
  DGListDeleteItem(dialId_, Links, DG_ALL_ITEMS);
  SetLook(InfoButton, false);
  SetLook(EditButton, false);
  SetLook(DeleteButton, false);
  DGEnableItem(dialId_, Caption);
  DGEnableItem(dialId_, Links);
  DGEnableItem(dialId_, HelpButton);
  SetLook(AddButton, true);
  SetLook(LoadButton, true);
  // The list has just been emptied, so these counts turn the row buttons and Save off. FillList
  // sets the final looks through NormalLooks; if the links cannot be read, the looks set here
  // remain.
  const int16_t selected = DGListGetSelectedCount(dialId_, Links);
  SetLook(InfoButton, selected > 0);
  SetLook(EditButton, selected > 0);
  SetLook(DeleteButton, selected > 0);
  SetLook(SaveButton, DGListGetItemCount(dialId_, Links) > 0);
  DGHideItem(dialId_, WaitText);
  DGHideItem(dialId_, Progress);
}

void CDlgPnlPage::FillRows(GSHandle links) {
  InsertRows(dialId_, links);
  // More than 1, because the count includes the placeholder: 0 and 1 both mean that there are no
  // rows to mark.
  if (LinkRecordCount(links) > 1) {
    MarkParameters(links, false);
    MarkSkins(links, false);
  }
}

void CDlgPnlPage::FillList() {
  API_ElementUserData userData;
  if (!ReadLinks(userData))
    return;
  FillRows(userData.dataHdl);
  const bool anyLink = LinkRecordCount(userData.dataHdl) > 1;
  BMKillHandle(&userData.dataHdl);
  NormalLooks(anyLink);
}

// Delete works on any number of rows, the other two on exactly one. With three rows selected,
// Delete is active while Info and Edit are not.
void CDlgPnlPage::SelectionChanged() {
  const int16_t selected = DGListGetSelectedCount(dialId_, Links);
  SetLook(DeleteButton, selected > 0);
  SetLook(InfoButton, selected == 1);
  SetLook(EditButton, selected == 1);
}

void CDlgPnlPage::ButtonClicked(int16_t item) {
  // Help is handled ahead of the range check, which starts at InfoButton and would drop it.
  if (item == HelpButton) {
    DeselectAll();
    TakeoffOpenHelpDocument();
    return;
  }
  // Inactive buttons are not disabled in the dialog, so their clicks still arrive and are stopped
  // here by their look. The range also keeps out the list, the texts and the holder items.
  if (item < InfoButton || item > LoadButton || !IsActive(item))
    return;
  switch (item) {
    case InfoButton: ShowInformation(); break;
    case AddButton: AddLinks(); break;
    case EditButton: EditLink(); break;
    case DeleteButton: DeleteLinks(); break;
    case SaveButton: SaveLinks(); break;
    case LoadButton: LoadLinks(); break;
    default: break;
  }
}

// Runs on every change the tool data reports. Passing true lets the marking methods stop early
// when the library part or structure is still the remembered one.
void CDlgPnlPage::ElementChanged() {
  API_ElementUserData userData;
  if (!ReadLinks(userData))
    return;
  if (LinkRecordCount(userData.dataHdl) > 1) {
    MarkParameters(userData.dataHdl, true);
    MarkSkins(userData.dataHdl, true);
  }
  BMKillHandle(&userData.dataHdl);
}

// With elementChanged false the rows are checked whatever the library part, as is needed after the
// links themselves have changed; with true only a different library part leads to a check.
void CDlgPnlPage::MarkParameters(GSHandle links, bool elementChanged) {
  if (!isLibPartElement_)
    return;
  API_Element element;
  GetElement(toolData_, element);
  const int32_t index = element.object.libInd;
  if (elementChanged) {
    if (index == libPartIndex_)
      return;
    libPartIndex_ = index;
  }
  GSHandle params = nullptr;
  int32_t count = 0;
  // Without a parameter list nothing can be judged, so the rows keep the marks they have.
  if (!ZR_GetLibPartParams(index, &params, nullptr, nullptr, &count) || params == nullptr)
    return;
  const auto* records = reinterpret_cast<const API_AddParType*>(*params);
  const int32_t n = static_cast<int32_t>(BMGetHandleSize(params) / static_cast<GSSize>(sizeof(API_AddParType)));
  // A parameter fits when the library part has it as a single integer, length or real number. The
  // first record with the name decides: an array or a text of that name marks the row just as a
  // missing parameter does.
  auto fits = [&](const ZR_String& name) {
    for (int32_t p = 0; p < n; ++p) {
      const API_AddParType& record = records[p];
      // Bounded by the size of the field, so the comparison cannot run past the record's name.
      if (std::strncmp(record.name, name.GetText(), sizeof record.name) != 0)
        continue;
      const bool array = record.dim1 > 0 || record.dim2 > 0;
      const bool numeric = record.typeID == API_ParT_Integer || record.typeID == API_ParT_Length ||
                           record.typeID == API_ParT_RealNum;
      return !array && numeric;
    }
    return false;
  };
  for (int32_t r = 1; r < LinkRecordCount(links); ++r) {
    ZR_List<CFormula> tokens;
    FormulaTokenize(LinkRecordAt(links, r).Get(CUData::Formula), tokens);
    bool marked = false;
    // One unfit parameter is enough to mark the row, so the search stops there.
    for (int32_t t = 0; t < tokens.GetCount() && !marked; ++t)
      marked = tokens[t].kind == TokParameter && !fits(tokens[t].parameterName);
    // Style 0 is set as well, which removes an earlier mark once the formula fits again.
    DGListSetItemStyle(dialId_, Links, static_cast<int16_t>(r), marked ? kMarkedStyle : 0);
  }
  // Array parameters hold blocks of their own: the list is freed whole.
  HostLibPartParamsFree(&params);
  DGRedrawItem(dialId_, Links);
}

void CDlgPnlPage::MarkSkins(GSHandle links, bool elementChanged) {
  if (!hasSkins_)
    return;
  API_Element element;
  GetElement(toolData_, element);
  int32_t compositeRef = 0, profileIndex = 0;
  ElementStructure(element, compositeRef, profileIndex);
  // Both numbers are compared, since an element can go from a composite to a profile, or change
  // within either.
  if (elementChanged) {
    if (compositeRef == compositeRef_ && profileIndex == profileIndex_)
      return;
    compositeRef_ = compositeRef;
    profileIndex_ = profileIndex;
  }
  // Stays 0 for an element with neither profile nor composite, so every skin named in a formula
  // then marks its row.
  int32_t skins = 0;
  if (profileIndex != 0) {
    skins = ProfileItemCount(profileIndex, SyHatch);
  } else if (compositeRef < 0) {
    // The reference is negative for a composite, so -12 asks for composite 12.
    int16_t composite = static_cast<int16_t>(-compositeRef);
    if (Request("CSKC", &composite, &skins) != NoError)
      skins = 0;
  }
  for (int32_t r = 1; r < LinkRecordCount(links); ++r) {
    ZR_List<CFormula> tokens;
    FormulaTokenize(LinkRecordAt(links, r).Get(CUData::Formula), tokens);
    bool marked = false;
    for (int32_t t = 0; t < tokens.GetCount() && !marked; ++t) {
      if (tokens[t].kind != TokSkin)
        continue;
      const int32_t number = SkinNumber(tokens[t].skinName);
      // With three skins, skin 3 still fits and skin 4 marks the row; number 0 marks it whatever
      // the count.
      marked = number == 0 || number > skins;
    }
    DGListSetItemStyle(dialId_, Links, static_cast<int16_t>(r), marked ? kMarkedStyle : 0);
  }
  DGRedrawItem(dialId_, Links);
}

// --- Linking --------------------------------------------------------------------------------------------

void CDlgPnlPage::LinkComponent(int32_t index) {
  // Covers the -1 that stands for no choice as well as an index beyond the list.
  if (index < 0 || index >= TakeoffModel.components.GetCount())
    return;
  const Comp& component = TakeoffModel.components[index];
  API_ElementUserData userData;
  if (!ReadLinks(userData))
    return;
  std::vector<CUData> records = LinksOf(userData.dataHdl);
  // A component may be linked more than once, but only after the user confirms it. Only answer 1
  // goes on; any other leaves the links untouched and frees the handle here, since
  // StoreSortedLinks is not reached.
  const bool linked = std::any_of(records.begin(), records.end(),
                                  [&](const CUData& r) { return std::strcmp(r.Get(CUData::Code).GetText(), component.code.GetText()) == 0; });
  if (linked) {
    const int16_t answer = DGAlert(DG_ALERT_QUESTION, "", TakeoffString(TakeoffMainList, 94).GetText(), "",
                                   TakeoffString(TakeoffMainList, 25).GetText(),
                                   TakeoffString(TakeoffMainList, 26).GetText());
    if (answer != 1) {
      DGRedrawItem(dialId_, Links);
      BMKillHandle(&userData.dataHdl);
      return;
    }
  }
  // Code, texts and price are copied into the link, which from then on does not refer to the
  // component.
  records.emplace_back(component.code, component.brief, component.unit, component.GetPriceShortText(),
                       TakeoffSettings.currency, ZR_String(""), ZR_String(""), ZR_String(""), ZR_String(""));
  StoreSortedLinks(userData, records);
}

// --- Commands -------------------------------------------------------------------------------------------

void CDlgPnlPage::ShowInformation() {
  // Searching from 0 finds the first selected row; 0 as the result means that none is selected.
  const int16_t row = DGListGetNextSelected(dialId_, Links, 0);
  if (row == 0)
    return;
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  DGListSelectItem(dialId_, Links, row);
  API_ElementUserData userData;
  if (!ReadLinks(userData))
    return;
  // The count includes the placeholder: with 3 records, rows 1 and 2 are present and row 3 is not.
  const bool present = row < LinkRecordCount(userData.dataHdl);
  const CUData link = present ? LinkRecordAt(userData.dataHdl, row) : CUData();
  // The link is a copy, so the handle can go before the information is shown.
  BMKillHandle(&userData.dataHdl);
  if (present)
    ShowLinkInformation(link);
}

void CDlgPnlPage::AddLinks() {
  TakeoffModel.OpenDatabase(nullptr, nullptr);
  DeselectAll();
  SetLook(InfoButton, false);
  SetLook(EditButton, false);
  SetLook(DeleteButton, false);
  CDlgCmpsChoose chooser;
  // The chooser gets the page itself, so components can be linked through LinkComponent, which
  // stores each one at once. Nothing is left to be written back here.
  chooser.Run(this);
  DGRedrawItem(dialId_, Links);
}

void CDlgPnlPage::EditLink() {
  const int16_t row = DGListGetNextSelected(dialId_, Links, 0);
  if (row == 0)
    return;
  API_Element element;
  GetElement(toolData_, element);
  GSHandle params = nullptr;
  // A null list stands for an element without a library part, or one whose parameters cannot be
  // read; the formula dialog opens all the same.
  if (isLibPartElement_ && !ZR_GetLibPartParams(element.object.libInd, &params, nullptr, nullptr, nullptr))
    params = nullptr;
  int32_t compositeRef = 0, profileIndex = 0;
  if (hasSkins_)
    ElementStructure(element, compositeRef, profileIndex);
  API_ElementUserData userData;
  if (ReadLinks(userData)) {
    if (row < LinkRecordCount(userData.dataHdl)) {
      CUData link = LinkRecordAt(userData.dataHdl, row);
      CFormulaDialog dialog;
      if (RunFormulaDialog(dialog, link, params, compositeRef, profileIndex, elementHead_)) {
        link.SetField(CUData::Formula, dialog.formula);
        link.SetField(CUData::Operator, dialog.conditionOperator);
        link.SetField(CUData::Subject, dialog.conditionQuantity);
        link.SetField(CUData::Threshold, LinkThresholdText(dialog.conditionThreshold));
        // Overwrites the record in place: row 2 starts at 2 * Size, after the placeholder and
        // record 1. The code is not among the four fields changed, so the sort order and the rows
        // stay valid and no rebuild is needed.
        std::memcpy(*userData.dataHdl + static_cast<std::size_t>(row) * CUData::Size, link.Bytes(), CUData::Size);
        WriteLinks(&userData);
        MarkParameters(userData.dataHdl, false);
        MarkSkins(userData.dataHdl, false);
      }
    }
    BMKillHandle(&userData.dataHdl);
  }
  // Reached on each path once the list has been asked for, also when the links cannot be read or
  // the dialog is cancelled.
  HostLibPartParamsFree(&params);
}

void CDlgPnlPage::DeleteLinks() {
  SetLook(InfoButton, false);
  SetLook(EditButton, false);
  SetLook(DeleteButton, false);
  // The row numbers are collected before DeselectAll, which would otherwise leave nothing to find.
  std::vector<int16_t> rows;
  for (int16_t row = DGListGetNextSelected(dialId_, Links, 0); row != 0; row = DGListGetNextSelected(dialId_, Links, row))
    rows.push_back(row);
  if (rows.empty())
    return;
  DeselectAll();
  API_ElementUserData userData;
  if (!ReadLinks(userData))
    return;
  std::vector<CUData> records;
  const int32_t n = LinkRecordCount(userData.dataHdl);
  for (int32_t r = 0; r < n; ++r)
    if (r == 0 || std::find(rows.begin(), rows.end(), r) == rows.end())
      records.push_back(LinkRecordAt(userData.dataHdl, r));
  // The records stay in their order; the placeholder leads.
  const std::vector<CUData> links(records.begin() + (records.empty() ? 0 : 1), records.end());
  // When every link is deleted the placeholder alone is stored. Data that had no records at all
  // stays an empty block.
  GSHandle rebuilt = n > 0 ? WriteList(links) : BMAllocateHandle(0, ALLCLEAR, 0);
  BMKillHandle(&userData.dataHdl);
  if (rebuilt == nullptr) {
    TakeoffShowError(12, -1);
    return;
  }
  userData.dataHdl = rebuilt;
  WriteLinks(&userData);
  if (!links.empty()) {
    MarkParameters(userData.dataHdl, false);
    MarkSkins(userData.dataHdl, false);
  }
  BMKillHandle(&userData.dataHdl);
  // From the bottom up, because each removal shifts the rows below it. For rows 2 and 4, removing
  // 2 first would turn row 4 into row 3, and the wrong row would go.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    DGListDeleteItem(dialId_, Links, *it);
  SetLook(SaveButton, !links.empty());
}

// Saves all links of the element, not the selected ones, and leaves the element itself unchanged.
void CDlgPnlPage::SaveLinks() {
  DeselectAll();
  SetLook(InfoButton, false);
  SetLook(EditButton, false);
  SetLook(DeleteButton, false);
  LinksNameDialogData name;
  if (!LinksNameDialog(name))
    return;
  API_ElementUserData userData;
  if (!ReadLinks(userData))
    return;
  ZR_List<CUData> links;
  for (const CUData& record : LinksOf(userData.dataHdl))
    links.Insert(record, -1);
  BMKillHandle(&userData.dataHdl);
  // The key comes from the element kind noted in Opened. LoadLinks builds it the same way, so
  // links are found again only for a kind with the same key.
  SaveLinksFile(LinksFilePath(name.name), ElementKindKey(elementHead_.typeID, elementHead_.variationID), links);
}

void CDlgPnlPage::LoadLinks() {
  DeselectAll();
  SetLook(InfoButton, false);
  SetLook(EditButton, false);
  SetLook(DeleteButton, false);
  LinksFileChooserData chooser;
  if (!LinksFileChooser(chooser, elementHead_) || !chooser.chosen)
    return;
  ZR_List<CUData> loaded;
  // An unreadable file, or one without links for this kind, leaves the element as it is.
  if (!ReadLinksFile(chooser.chosenFile.GetPath(), ElementKindKey(elementHead_.typeID, elementHead_.variationID), loaded) ||
      loaded.GetCount() == 0)
    return;
  API_ElementUserData userData;
  if (!ReadLinks(userData))
    return;
  // Loaded links are added to the present ones and replace none. Unlike LinkComponent this does
  // not ask about codes already linked; such links end up after the existing ones of the same
  // code.
  std::vector<CUData> records = LinksOf(userData.dataHdl);
  for (int32_t k = 0; k < loaded.GetCount(); ++k)
    records.push_back(loaded[k]);
  StoreSortedLinks(userData, records);
}

// --- What the add-on's entry points do with the panel -----------------------------------------------------

GSErrCode TakeoffRegisterPanel() {
  // Mesh is registered too, though it has neither a library part nor skins here: its links can be
  // managed, but its rows are never marked.
  std::vector<std::pair<int32_t, int32_t>> tools;
  for (int32_t type : {APIElem::Wall, APIElem::Column, APIElem::Beam, APIElem::Window, APIElem::Door,
                       APIElem::Object, APIElem::Lamp, APIElem::Slab, APIElem::Roof, APIElem::Mesh, APIElem::Zone})
    tools.emplace_back(type, 0);
  tools.emplace_back(APIElem::Object, HostOps::FourCC("SYST"));
  tools.emplace_back(APIElem::Object, HostOps::FourCC("SKLT"));
  // A writable array, because Request takes a plain void pointer and a string literal does not
  // convert to one.
  char mep[] = "MEP Modeler";
  // The extra object variations are registered only if the host answers this request without an
  // error.
  if (Request("ADDT", mep, nullptr) == NoError)
    for (int32_t variation : MepVariations)
      tools.emplace_back(APIElem::Object, variation);
  for (const auto& [type, variation] : tools) {
    API_SettingsPanelReg reg{TakeoffPanelRefCon, type, variation, SettingsPageDialogId};
    // The first refusal ends the loop and is returned; panels registered before it are not
    // withdrawn.
    if (GSErrCode err = Request("PREG", &reg, nullptr); err != NoError)
      return err;
  }
  return NoError;
}

GSErrCode TakeoffInstallPanel() {
  // An existing panel is kept. If memory runs out the pointer stays null and the handlers are
  // installed all the same; TakeoffPanelCreate then refuses each request.
  if (TakeoffPanel == nullptr)
    TakeoffPanel = new (std::nothrow) CDlgPnl(TakeoffPanelRefCon);
  API_SettingsPanelHandlers handlers{TakeoffPanelRefCon, &TakeoffPanelCreate, &TakeoffPanelDestroy};
  return Request("PHDL", &handlers, nullptr);
}

// Deleting the panel also destroys a page that is still open. The null pointer makes later host
// calls come to nothing.
void TakeoffReleasePanel() {
  delete TakeoffPanel;
  TakeoffPanel = nullptr;
}

GSErrCode TakeoffPanelCreate(int32_t refCon, const API_TabControlRef* tabControl, API_ToolUIData* data, void** page) {
  if (TakeoffPanel == nullptr || refCon != TakeoffPanel->RefCon() || tabControl == nullptr)
    return TakeoffPanelRefused;
  CDlgPnlPage* created = nullptr;
  // The host calls this directly, so running out of memory is answered, never thrown across.
  try {
    if (!TakeoffPanel->CreatePage(*tabControl, data, &created))
      return TakeoffPanelRefused;
  } catch (const std::bad_alloc&) {
    // Frees whatever CreatePage had finished, such as a page whose observer could not be made. The
    // host's page pointer is written only on success.
    TakeoffPanel->DestroyPage();
    return APIERR_MEMFULL;
  }
  if (page != nullptr)
    *page = created;
  return NoError;
}

// Answers NoError even for a foreign reference number or a missing panel, since there is then
// nothing to destroy.
GSErrCode TakeoffPanelDestroy(int32_t refCon) {
  try {
    if (TakeoffPanel != nullptr && refCon == TakeoffPanel->RefCon())
      TakeoffPanel->DestroyPage();
  } catch (...) {
  }
  return NoError;
}
