/*
 * Shows one level of the price list tree in a modal dialog and moves the view between levels. The
 * callback at the end passes the dialog's messages to the virtual methods, where derived dialogs
 * add their own behaviour. Three members describe the view: level is the depth, path holds the own
 * codes of the chapters entered, and parentCode is that path joined. FillList derives parentCode,
 * the rows and the caption from path and level, so these must be changed before it is called. A
 * row is traced back to its tree node through the code in its list column, not through its
 * position.
 */
#include "takeoff/components/pricelist/ComponentDialogBase.h"

#include <string>
#include <unordered_map>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/files/ZR_Location.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// FillList writes the full code into this column and GetRowCode reads it back, so both have to use
// the same number.
constexpr int16_t kCodeColumn = 3;
constexpr int32_t kColumnTextLimit = 32;  // first line, at most 31 characters

}  // namespace

CDlgCmpsBase::CDlgCmpsBase() = default;

CDlgCmpsBase::~CDlgCmpsBase() { path.Clear(); }

// model and chapters are null until this has run, and InitDialog uses model without a check. A
// derived Run therefore calls this before RunDialog.
int16_t CDlgCmpsBase::Run() {
  selectedRow = 0;
  level = 0;
  model = &TakeoffModel;
  chapters = &TakeoffModel.chapters;
  return 0;
}

int16_t CDlgCmpsBase::RunDialog(int16_t resId, int16_t width, int16_t height) {
  dialogWidth = width;
  dialogHeight = height;
  int16_t result = 0;
  // The object travels as user data, which is how the free callback function reaches this dialog's
  // members.
  ZR_ModalDialog(resId, &CDlgCmpsDialogProc, reinterpret_cast<DGUserData>(this), &result);
  return result;
}

ZR_String CDlgCmpsBase::ItemText(int16_t item) const { return ZR_GetItemText(static_cast<int16_t>(dialogId), item); }

void CDlgCmpsBase::SortLevel(int32_t treeLevel) {
  // This only rules out a missing model or an empty tree. Callers compare treeLevel with the
  // number of levels themselves.
  if (model != nullptr && model->tree.GetCount() > 0)
    model->SortTreeLevel(treeLevel);
}

void CDlgCmpsBase::SetUpIcon() {
  DGSetItemIcon(static_cast<int16_t>(dialogId), CmpsItem::Up, level == 0 ? CmpsIcon::UpAtTop : CmpsIcon::Up);
}

void CDlgCmpsBase::InitDialog() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const ZR_String title = model->databaseName.GetLength() > 0
                              ? ZR_Location(model->databaseName.GetText()).GetFileName()
                              : ZR_String("");
  DGSetDialogTitle(dialId, title.GetText());
  DGSetItemText(dialId, CmpsItem::Accept, "OK");
  DGSetItemText(dialId, CmpsItem::Cancel, TakeoffString(TakeoffMainList, 1).GetText());
  for (auto [item, entry] : {std::pair<int16_t, int32_t>{CmpsItem::UnitLabel, 5}, {CmpsItem::PriceLabel, 6},
                             {CmpsItem::BriefLabel, 4}, {CmpsItem::DescriptionLabel, 3}, {CmpsItem::CodeLabel, 2}})
    DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
  SetUpIcon();
  // Rows follow the order of the nodes in the level, so sorting has to come before FillList.
  if (level < model->tree.GetCount())
    SortLevel(level);
  selectedRow = 0;
  FillList();
}

void CDlgCmpsBase::OnOk() {}

// A full code of "01.02.003" gives "003", and a top-level code without a dot is returned whole.
// Row 0 means that no row is selected.
ZR_String CDlgCmpsBase::GetRowCode(int32_t row) {
  if (row == 0)
    return ZR_String("");
  const ZR_String code = ZR_GetListTabItemText(static_cast<int16_t>(dialogId), CmpsItem::List, kCodeColumn,
                                               static_cast<int16_t>(row));
  const int32_t dot = code.FindLast(".");
  return dot >= 0 ? code.Tail(dot + 1) : code;
}

// The search uses level and parentCode, so the answer fits the row only while both still describe
// the list as FillList last built it.
int32_t CDlgCmpsBase::FindRowNode(int32_t row) {
  const ZR_String own = GetRowCode(row);
  if (own.GetLength() == 0)
    return -1;
  return model->FindTreeNode(level, parentCode, own);
}

int32_t CDlgCmpsBase::FindRowChapter(int32_t row) {
  const int32_t node = FindRowNode(row);
  return node < 0 ? -1 : model->FindTreeNodeChapter(level, node);
}

int32_t CDlgCmpsBase::FindRowComponent(int32_t row) {
  const int32_t node = FindRowNode(row);
  return node < 0 ? -1 : model->FindTreeNodeComponent(level, node);
}

// Test the return value, not index: on failure index is 0 when there is no row or node, and -1
// when the node has no chapter.
bool CDlgCmpsBase::GetSelectedChapter(int32_t& index) {
  index = 0;
  if (selectedRow == 0)
    return false;
  const int32_t node = FindRowNode(selectedRow);
  if (node < 0)
    return false;
  index = model->FindTreeNodeChapter(level, node);
  return index != -1;
}

// The node's branch flag alone decides, so a component node answers true even if no component is
// found for it. On false, index is left at 0, which must not be used as a position.
bool CDlgCmpsBase::IsSelectedComponent(int32_t* index) {
  if (index != nullptr)
    *index = 0;
  if (selectedRow == 0)
    return false;
  const int32_t node = FindRowNode(selectedRow);
  if (node < 0 || model->tree[level].leaves[node].branch)
    return false;
  if (index != nullptr)
    *index = model->FindTreeNodeComponent(level, node);
  return true;
}

// Chapters are looked up by their full code, which grows in running. With path "01", "02", a
// chapter "01" described as "Walls" and no chapter "01.02", the caption becomes "Walls/01.02".
void CDlgCmpsBase::BuildCaption() {
  caption = "";
  ZR_String running("");
  for (int32_t i = 0; i < path.GetCount(); ++i) {
    running += path[i];
    int32_t chapter = -1;
    ZR_String part = running;
    if (chapters->Find(CodeEquals, chapter, &running)) {
      // The first line, whole: the caption has room for it.
      const ZR_String& description = (*chapters)[chapter].description;
      // The limit counts one more than the characters kept, as 32 above means 31, so length + 1
      // cuts nothing but further lines.
      const int32_t length = description.GetLength();
      part = ClipToFirstLine(description, length + 1);
    }
    caption += part;
    if (i + 1 < path.GetCount()) {
      caption += "/";
      running += ".";
    }
  }
}

void CDlgCmpsBase::ShowDetails(int32_t index) {
  const auto dialId = static_cast<int16_t>(dialogId);
  // Emptying comes before the mode test and so works in both modes. Filling is for mode 1 only,
  // where the index refers to a component.
  if (index < 0 || index >= model->components.GetCount()) {
    for (int16_t item : {CmpsItem::Unit, CmpsItem::Brief, CmpsItem::Description, CmpsItem::Price})
      DGSetItemText(dialId, item, "");
    return;
  }
  if (mode != 1)
    return;
  const Comp& component = model->components[index];
  DGSetItemText(dialId, CmpsItem::Unit, component.unit.GetText());
  DGSetItemText(dialId, CmpsItem::Brief, component.brief.GetText());
  DGSetItemText(dialId, CmpsItem::Description, component.description.GetText());
  DGSetItemText(dialId, CmpsItem::Price, component.GetPriceText().GetText());
}

void CDlgCmpsBase::FillList() {
  const auto dialId = static_cast<int16_t>(dialogId);
  parentCode = JoinCodeParts(path, path.GetCount());
  DGListSelectItem(dialId, CmpsItem::List, 0);
  DGListDeleteItem(dialId, CmpsItem::List, DG_ALL_ITEMS);
  // Navigate can step to a level just past the deepest one. The list then stays empty, but the
  // caption is still built.
  if (level >= 0 && level < model->tree.GetCount()) {
    const ZR_List<CLeave>& leaves = model->tree[level].leaves;
    const auto listed = [&](const CLeave& node) {
      return node.HasParent(parentCode) && (mode != 0 || node.branch);
    };
    // The level's components are found in one pass over the price list (the first of a code, as a
    // search would find it): a search per row walks the whole list for every row.
    std::unordered_map<std::string, int32_t> componentOf;
    // -1 marks a code whose component has not been met yet. The test for a negative value below
    // keeps the first of several components with one code, and a code left at -1 gets an empty
    // brief.
    for (int32_t i = 0; i < leaves.GetCount(); ++i)
      if (listed(leaves[i]) && !leaves[i].branch)
        componentOf.emplace(leaves[i].FullCode().GetText(), -1);
    for (int32_t c = 0; !componentOf.empty() && c < model->components.GetCount(); ++c) {
      const auto found = componentOf.find(model->components[c].code.GetText());
      if (found != componentOf.end() && found->second < 0)
        found->second = c;
    }
    int16_t row = 0;
    for (int32_t i = 0; i < leaves.GetCount(); ++i) {
      const CLeave& node = leaves[i];
      if (!listed(node))
        continue;
      const ZR_String code = node.FullCode();
      ZR_String brief("");
      if (!node.branch) {
        const int32_t component = componentOf[code.GetText()];
        if (component >= 0)
          brief = ClipToFirstLine(model->components[component].brief, kColumnTextLimit);
      }
      DGListInsertItem(dialId, CmpsItem::List, DG_LIST_BOTTOM);
      // Rows are counted apart from i, because nodes that are not listed take no row. The first
      // row is 1.
      ++row;
      DGListSetTabItemText(dialId, CmpsItem::List, row, 1,
                           ClipToFirstLine(model->TreeNodeText(level, i), kColumnTextLimit).GetText());
      DGListSetItemIcon(dialId, CmpsItem::List, row, node.branch ? CmpsIcon::Chapter : CmpsIcon::Component);
      DGListSetTabItemText(dialId, CmpsItem::List, row, 2, brief.GetText());
      DGListSetTabItemText(dialId, CmpsItem::List, row, kCodeColumn, code.GetText());
    }
  }
  BuildCaption();
  DGSetItemText(dialId, CmpsItem::Caption, caption.GetText());
}

bool CDlgCmpsBase::Navigate(bool down) {
  if (down) {
    if (selectedRow == 0 || IsSelectedComponent(nullptr) || level >= model->tree.GetCount())
      return false;
    // The code has to be read before the selection is reset and the list refilled. path and level
    // change together, so that path keeps one part for each level entered.
    path.Insert(GetRowCode(selectedRow), -1);
    ++level;
    if (level < model->tree.GetCount())
      SortLevel(level);
  } else {
    if (level == 0)
      return false;
    path.Delete(path.GetCount() - 1);
    --level;
  }
  selectedRow = 0;
  FillList();
  SetUpIcon();
  return true;
}

void CDlgCmpsBase::GoToTop() {
  path.Clear();
  selectedRow = 0;
  level = 0;
  parentCode = "";
  FillList();
  SetUpIcon();
}

int16_t CDlgCmpsBase::OnClick(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  switch (item) {
    case CmpsItem::Accept: case CmpsItem::Cancel: return item;
    // The icon of Top and Up also holds their state: a click does nothing while the inactive icon
    // is shown.
    case CmpsItem::Top:
      if (DGGetItemIcon(dialId, CmpsItem::Top) != CmpsIcon::TopInactive)
        GoToTop();
      return 0;
    case CmpsItem::Up:
      if (DGGetItemIcon(dialId, CmpsItem::Up) != CmpsIcon::UpAtTop)
        Navigate(false);
      return 0;
    default: return 0;
  }
}

void CDlgCmpsBase::OnChange(int16_t, DGMessageData) {}

namespace {

struct CmpsHandler : ZR_DialogHandler<CmpsHandler, CDlgCmpsBase> {
  void OnInit() {
    dialog.dialogId = dialId;
    dialog.InitDialog();
    DGSetDialogSize(dialId, 0, dialog.dialogWidth, dialog.dialogHeight);
    DGSetFocus(dialId, DG_NO_ITEM);
  }
  int16_t OnClose() {
    // OnOk runs while dialogId is still set, so an override can still read the dialog's items.
    if (item == CmpsItem::Accept)
      dialog.OnOk();
    dialog.dialogId = 0;
    return item;
  }
  int16_t OnClick() { return dialog.OnClick(item); }
  void OnChange() { dialog.OnChange(item, msgData); }
};

}  // namespace

int16_t CDlgCmpsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  return CmpsHandler::Callback(message, dialId, item, userData, msgData);
}
