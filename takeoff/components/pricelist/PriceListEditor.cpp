/*
 * Runs the editor in which chapters and components of the price list are browsed, added, changed
 * and deleted. mode selects chapters (0) or components (1) and with it the fields in use, while
 * adding and modifying tell which edit is under way; with neither set the user is browsing.
 * UpdateButtons turns this state into icons, and OnClick lets an editing button act only while it
 * shows its usable icon, so every change of state has to be followed by UpdateButtons. Save builds
 * an entry from the fields, hands it to the store functions and, if they accept it, shows the
 * level where the entry lies.
 */
#include "takeoff/components/pricelist/PriceListEditor.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "takeoff/shell/TakeoffShell.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int16_t kWidth = 798;
constexpr int16_t kHeight = 559;
constexpr int32_t kBriefLimit = 32;  // first line, at most 31 characters
constexpr int32_t kCustomEntry = 100;

// The component mode's edit fields (the code field comes first in both modes).
constexpr int16_t kComponentFields[] = {EditorItem::Description, EditorItem::Brief, EditorItem::Custom,
                                        EditorItem::Unit, EditorItem::UnitPopup, EditorItem::Price};

}  // namespace

int16_t CDlgCmpsHdl::Run() {
  CDlgCmpsBase::Run();
  // InitDialog fills the unit popup from units, so the pointer must be set before the dialog runs.
  units = &model->units;
  modifying = 0;
  adding = 0;
  modifiedRow = 0;
  return RunDialog(PriceListEditorDialogId, kWidth, kHeight);
}

void RunPriceListEditor() {
  CDlgCmpsHdl editor;
  editor.Run();
}

// There is no separate enabled flag for these buttons: the icon set by UpdateButtons or
// ApplySaveRule is what a click is tested against.
bool CDlgCmpsHdl::HasUsableLook(int16_t item, int16_t usableIcon) const {
  return DGGetItemIcon(Id(), item) == usableIcon;
}

void CDlgCmpsHdl::InitDialog() {
  CDlgCmpsBase::InitDialog();
  for (auto [item, entry] : {std::pair<int16_t, int32_t>{EditorItem::CodeLabel, 2}, {EditorItem::DescriptionLabel, 3},
                             {EditorItem::BriefLabel, 4}, {EditorItem::Custom, kCustomEntry},
                             {EditorItem::UnitLabel, 5}, {EditorItem::PriceLabel, 6}})
    DGSetItemText(Id(), item, TakeoffString(TakeoffMainList, entry).GetText());
  mode = 1;
  DGSetItemValLong(Id(), EditorItem::ComponentMode, 1);
  DGHideItem(Id(), EditorItem::ChapterDescription);
  DGHideItem(Id(), EditorItem::Enter);
  FillUnitPopup();
  DGHideItem(Id(), CmpsItem::Cancel);
  EnableEditFields(false);
  UpdateButtons();
}

void CDlgCmpsHdl::FillUnitPopup() {
  TheUnitPopup.dialogId = Id();
  TheUnitPopup.itemId = EditorItem::UnitPopup;
  // The rows are rebuilt on each call, as RefreshUnits comes here again after a save. They keep
  // the order of units, on which OnChange relies when it turns a popup value into a unit.
  TheUnitPopup.rows.Clear();
  for (int32_t i = 0; i < units->GetCount(); ++i)
    TheUnitPopup.rows.Insert((*units)[i].unit, -1);
  InstallUnitPopupControl(TheUnitPopup);
  if (units->GetCount() > 0)
    DGShowItem(Id(), EditorItem::UnitPopup);
  else
    DGHideItem(Id(), EditorItem::UnitPopup);
}

void CDlgCmpsHdl::RefreshUnits(const ZR_String& unit) {
  // The name is added before the popup is rebuilt, so that a unit just typed can be chosen at
  // once.
  model->AddUnitName(unit);
  FillUnitPopup();
}

// The index counts components in mode 1 and chapters in mode 0, so the caller must look it up for
// the current mode. An index out of range, such as -1, empties the items.
void CDlgCmpsHdl::ShowDetails(int32_t index) {
  if (mode == 1) {
    CDlgCmpsBase::ShowDetails(index);
    const bool found = index >= 0 && index < model->components.GetCount();
    DGSetItemText(Id(), CmpsItem::Code, found ? model->components[index].code.GetText() : "");
    return;
  }
  const bool found = index >= 0 && index < chapters->GetCount();
  DGSetItemText(Id(), CmpsItem::Code, found ? (*chapters)[index].code.GetText() : "");
  DGSetItemText(Id(), CmpsItem::Description, found ? (*chapters)[index].description.GetText() : "");
}

// Only the fields of the current mode are cleared, so call this before mode changes. Without
// withDetails the details of the selected row stay visible.
void CDlgCmpsHdl::ClearFields(bool withDetails) {
  DGSetItemText(Id(), EditorItem::Code, "");
  if (mode == 1) {
    for (int16_t item : {EditorItem::Description, EditorItem::Brief, EditorItem::Unit})
      DGSetItemText(Id(), item, "");
    DGSetItemValDouble(Id(), EditorItem::Price, 0.0);
    DGSetItemValLong(Id(), EditorItem::Custom, 0);
  } else {
    DGSetItemText(Id(), EditorItem::ChapterDescription, "");
  }
  if (withDetails)
    ShowDetails(-1);
}

// Enabling in component mode includes the brief field. A caller that wants it to follow the
// description has to disable it again afterwards.
void CDlgCmpsHdl::EnableEditFields(bool enable) {
  auto apply = [this, enable](int16_t item) {
    if (enable)
      DGEnableItem(Id(), item);
    else
      DGDisableItem(Id(), item);
  };
  apply(EditorItem::Code);
  if (mode == 1)
    for (int16_t item : kComponentFields)
      apply(item);
  else
    apply(EditorItem::ChapterDescription);
}

// The buttons are not updated here, nor in LeaveModifying: the callers do it when their own change
// is complete.
void CDlgCmpsHdl::LeaveAdding() {
  adding = 0;
  ClearFields(false);
  EnableEditFields(false);
}

void CDlgCmpsHdl::LeaveModifying() {
  modifying = 0;
  modifiedRow = 0;
  ClearFields(false);
  EnableEditFields(false);
}

// The pair is replaced before the single CR. In the other order "a\r\nb" would become "a\n\nb",
// with an empty line between.
ZR_String CDlgCmpsHdl::TypedDescription() const {
  const ZR_String text = ItemText(mode == 1 ? EditorItem::Description : EditorItem::ChapterDescription);
  // A line end typed as CR LF stays one line end.
  return text.ReplaceAll("\r\n", "\n").ReplaceChar('\r', '\n');
}

void CDlgCmpsHdl::BriefFromDescription() {
  DGSetItemText(Id(), EditorItem::Brief, ClipToFirstLine(TypedDescription(), kBriefLimit).GetText());
}

// A chapter needs only a code, because Save uses the code when the description is empty. A
// component needs both.
void CDlgCmpsHdl::ApplySaveRule() {
  const bool ready = ItemText(EditorItem::Code).GetLength() > 0 &&
                     (mode != 1 || ItemText(EditorItem::Description).GetLength() > 0);
  DGSetItemIcon(Id(), EditorItem::Save, ready ? EditorIcon::Save : EditorIcon::SaveOff);
}

void CDlgCmpsHdl::UpdateButtons() {
  const int16_t id = Id();
  DGSetItemIcon(id, EditorItem::New, modifying ? EditorIcon::NewOff : EditorIcon::New);
  int32_t index = 0;
  // In mode 1 a selected chapter row does not count, and in mode 0 a component does not, so Modify
  // and Delete act only on the kind being edited.
  const bool ofModeKind = mode == 1 ? IsSelectedComponent(&index) : GetSelectedChapter(index);
  const bool usable = !adding && selectedRow != 0 && ofModeKind && model->components.GetCount() > 0;
  DGSetItemIcon(id, EditorItem::Modify, usable ? EditorIcon::Modify : EditorIcon::ModifyOff);
  DGSetItemIcon(id, EditorItem::Delete, usable && !modifying ? EditorIcon::Delete : EditorIcon::DeleteOff);
  const bool editing = adding || modifying;
  DGSetItemIcon(id, EditorItem::CancelEditing, editing ? EditorIcon::Cancel : EditorIcon::CancelOff);
  DGSetItemIcon(id, EditorItem::Save, editing ? EditorIcon::Save : EditorIcon::SaveOff);
  // OK is blocked during an edit, so the dialog cannot be accepted while typed values are still
  // unsaved.
  if (editing)
    DGDisableItem(id, CmpsItem::Accept);
  else
    DGEnableItem(id, CmpsItem::Accept);
  if (mode == 0)
    DGSetItemIcon(id, EditorItem::Enter, selectedRow != 0 ? EditorIcon::Enter : EditorIcon::EnterOff);
  SetUpIcon();
}

void CDlgCmpsHdl::StartNew() {
  if (adding)
    return;
  adding = 1;
  DGListSelectItem(Id(), CmpsItem::List, 0);
  selectedRow = 0;
  ClearFields(true);
  EnableEditFields(true);
  UpdateButtons();
  if (mode == 1) {
    DGSetItemValLong(Id(), EditorItem::Custom, 0);
    // Custom is off for a new component, so the brief is taken from the description and cannot be
    // typed. This has to follow EnableEditFields, which enabled the field.
    DGDisableItem(Id(), EditorItem::Brief);
  }
  // Inside chapters 01 and 02 the code starts as "01.02.", so only the entry's own part has to be
  // typed. At the top level it starts empty.
  const ZR_String prefix = path.GetCount() > 0 ? JoinCodeParts(path, path.GetCount()) + "." : ZR_String("");
  DGSetItemText(Id(), EditorItem::Code, prefix.GetText());
  // UpdateButtons shows Save as usable in any edit, so the stricter rule has to be applied after
  // it. StartModify keeps the same order.
  ApplySaveRule();
  DGSetItemValDouble(Id(), EditorItem::Price, 0.0);
  if (units->GetCount() > 0) {
    DGSetItemText(Id(), EditorItem::Unit, (*units)[0].unit.GetText());
    // Popup values start at 1, so this matches the first unit written into the field above.
    DGSetItemValLong(Id(), EditorItem::UnitPopup, 1);
  }
}

void CDlgCmpsHdl::StartModify() {
  if (modifying)
    return;
  EnableEditFields(true);
  // The row is remembered because Save finds the stored entry through it, and SelectionChanged
  // compares it with a newly selected row.
  modifiedRow = selectedRow;
  const int32_t index = mode == 0 ? FindRowChapter(modifiedRow) : FindRowComponent(modifiedRow);
  if (index < 0) {
    TakeoffShowError(13, -1);
    // Nothing to change: the editor stays browsing.
    modifiedRow = 0;
    EnableEditFields(false);
    UpdateButtons();
    return;
  }
  const ZR_List<ZR_String>* parts = nullptr;
  if (mode == 0) {
    const CFather& chapter = (*chapters)[index];
    DGSetItemText(Id(), EditorItem::ChapterDescription, chapter.description.GetText());
    parts = &chapter.codeParts;
  } else {
    const Comp& component = model->components[index];
    DGSetItemText(Id(), EditorItem::Description, component.description.GetText());
    DGSetItemText(Id(), EditorItem::Brief, component.brief.GetText());
    DGSetItemText(Id(), EditorItem::Unit, component.unit.GetText());
    DGSetItemValDouble(Id(), EditorItem::Price, component.price);
    const int32_t briefLength = component.brief.GetLength();
    // A brief equal to the start of the description counts as derived: "Brick wall" with "Brick
    // wall 30 cm" turns Custom off, while "Wall" turns it on and leaves the field open for typing.
    const bool fromDescription =
        ZR_String::Equal(component.brief.GetText(), component.description.Mid(0, briefLength).GetText());
    DGSetItemValLong(Id(), EditorItem::Custom, fromDescription ? 0 : 1);
    if (fromDescription)
      DGDisableItem(Id(), EditorItem::Brief);
    parts = &component.codeParts;
  }
  // Set only after the entry was found and before UpdateButtons, which reads it.
  modifying = 1;
  UpdateButtons();
  DGSetItemText(Id(), EditorItem::Code, JoinCodeParts(*parts, parts->GetCount()).GetText());
  ApplySaveRule();
}

void CDlgCmpsHdl::CancelEditing() {
  // modifying must be read before it is reset. When a change is cancelled its row stays selected,
  // so the details stay too; when adding is cancelled no row is selected and they are emptied.
  ClearFields(!modifying);
  adding = 0;
  modifying = 0;
  modifiedRow = 0;
  EnableEditFields(false);
  UpdateButtons();
}

void CDlgCmpsHdl::Save() {
  if (!adding && !modifying)
    return;
  const ZR_String code = ItemText(EditorItem::Code);
  if (!IsValidCode(code)) {
    TakeoffShowError(17, -1);
    DGSetFocus(Id(), EditorItem::Code);
    DGSetItemText(Id(), EditorItem::Code, code.GetText());
    ApplySaveRule();
    return;
  }
  ZR_List<ZR_String> parts;
  SplitCodeAtDots(code, parts);
  ZR_String description = TypedDescription();
  Comp entry;
  if (mode == 1) {
    ZR_String brief = ItemText(EditorItem::Brief);
    // An empty brief is filled from the description even when Custom is on.
    if (brief.GetLength() == 0)
      brief = ClipToFirstLine(description, kBriefLimit);
    entry = Comp(code, description, brief, ItemText(EditorItem::Unit),
                 DGGetItemValDouble(Id(), EditorItem::Price));
  } else {
    if (description.GetLength() == 0)
      description = code;
    entry = Comp(code, description, "", "", 0.0);
  }
  bool show = false;
  if (modifying)
    show = mode == 0 ? SaveChangedChapter(parts, entry) : SaveChangedComponent(parts, entry);
  else
    show = SaveNewEntry(parts, entry);
  // False means that the entry was refused, the user gave up or nothing had changed. The store
  // functions have then set the fields as needed, and the view stays where it is.
  if (!show)
    return;
  // Code "01.02.003" has three parts, so the view goes to level 2 with path 01, 02. The last part
  // is the entry itself and is left out of the path.
  level = parts.GetCount() - 1;
  path.Clear();
  for (int32_t i = 0; i + 1 < parts.GetCount(); ++i)
    path.Insert(parts[i], -1);
  // The stored entry may have added a node, and FillList lists nodes in the order it finds them.
  if (level < model->tree.GetCount())
    SortLevel(level);
  FillList();
  UpdateButtons();
}

void CDlgCmpsHdl::SelectionChanged() {
  // Any change of selection ends adding and drops the typed values, even when no row is selected
  // afterwards.
  if (adding) {
    LeaveAdding();
    UpdateButtons();
  }
  selectedRow = DGListGetSelected(Id(), CmpsItem::List);
  if (selectedRow == 0) {
    ClearFields(true);
    EnableEditFields(false);
    modifying = 0;
    modifiedRow = 0;
    UpdateButtons();
    return;
  }
  if (modifying) {
    // Selecting the row being changed again keeps the edit and its typed values. Any other row
    // ends it.
    if (selectedRow == modifiedRow)
      return;
    LeaveModifying();
  }
  if (mode == 1) {
    int32_t index = -1;
    // In component mode selecting a chapter opens it at once. In chapter mode it is only shown, so
    // that it can be changed or deleted, and the Enter button leads into it.
    if (!IsSelectedComponent(&index))
      Navigate(true);
    else
      ShowDetails(index);
  } else {
    int32_t index = -1;
    ShowDetails(GetSelectedChapter(index) ? index : -1);
  }
  UpdateButtons();
}

void CDlgCmpsHdl::SwitchMode(uint8_t newMode) {
  // The fields are cleared in the mode they belong to.
  LeaveAdding();
  LeaveModifying();
  ClearFields(true);
  EnableEditFields(false);
  mode = newMode;
  DGListSelectItem(Id(), CmpsItem::List, 0);
  selectedRow = 0;
  UpdateButtons();
  // FillList filters rows by mode, so it has to run after the switch. level and path are kept, so
  // the same chapter stays open.
  FillList();
  const bool components = mode == 1;
  // The loop needs consecutive item numbers: 8 to 13 cover the unit, price and brief with their
  // labels. The description items 14 and 15 lie outside because both modes show them.
  for (int16_t item = CmpsItem::UnitLabel; item <= CmpsItem::Brief; ++item)
    components ? DGShowItem(Id(), item) : DGHideItem(Id(), item);
  for (int16_t item = EditorItem::DescriptionLabel; item <= EditorItem::Price; ++item)
    components ? DGShowItem(Id(), item) : DGHideItem(Id(), item);
  // The same rule as in FillUnitPopup: without units there is nothing to choose, so the popup
  // stays hidden.
  if (components && units->GetCount() == 0)
    DGHideItem(Id(), EditorItem::UnitPopup);
  for (int16_t item : {EditorItem::ChapterDescription, EditorItem::Enter})
    components ? DGHideItem(Id(), item) : DGShowItem(Id(), item);
  DGSetItemIcon(Id(), CmpsItem::Top, CmpsIcon::Top);
  SetUpIcon();
  if (!components)
    DGSetItemIcon(Id(), EditorItem::Enter, EditorIcon::EnterOff);
  // The earlier calls emptied the fields of the old mode; this one empties those of the new mode.
  ClearFields(true);
}

bool CDlgCmpsHdl::Navigate(bool down) {
  // A running edit ends even if the move then fails, for instance at the top level, because the
  // fields belong to the view being left.
  if (adding)
    LeaveAdding();
  if (modifying)
    LeaveModifying();
  const bool moved = CDlgCmpsBase::Navigate(down);
  if (moved) {
    ClearFields(true);
    EnableEditFields(false);
  }
  UpdateButtons();
  return moved;
}

void CDlgCmpsHdl::GoToTop() {
  if (adding)
    LeaveAdding();
  if (modifying)
    LeaveModifying();
  CDlgCmpsBase::GoToTop();
  ClearFields(true);
  EnableEditFields(false);
  UpdateButtons();
}

int16_t CDlgCmpsHdl::OnClick(int16_t item) {
  switch (item) {
    case EditorItem::New:
      if (HasUsableLook(item, EditorIcon::New)) StartNew();
      return 0;
    case EditorItem::Modify:
      if (HasUsableLook(item, EditorIcon::Modify)) StartModify();
      return 0;
    case EditorItem::Delete:
      if (HasUsableLook(item, EditorIcon::Delete)) DeleteEntry();
      return 0;
    case EditorItem::Help: TakeoffOpenHelpDocument(); return 0;
    case EditorItem::CancelEditing:
      if (HasUsableLook(item, EditorIcon::Cancel)) CancelEditing();
      return 0;
    case EditorItem::Save:
      if (HasUsableLook(item, EditorIcon::Save)) Save();
      return 0;
    case EditorItem::Enter:
      if (HasUsableLook(item, EditorIcon::Enter)) Navigate(true);
      return 0;
    // Accept, Cancel, Top and Up are handled by the base. The cases above return 0, which keeps
    // the dialog open.
    default: return CDlgCmpsBase::OnClick(item);
  }
}

void CDlgCmpsHdl::OnChange(int16_t item, DGMessageData data) {
  switch (item) {
    case CmpsItem::List:
      if (data == 0)
        SelectionChanged();
      break;
    case EditorItem::Code: ApplySaveRule(); break;
    case EditorItem::Description:
      // While Custom is off, each change of the description rewrites the brief.
      if (DGGetItemValLong(Id(), EditorItem::Custom) == 0)
        BriefFromDescription();
      ApplySaveRule();
      break;
    case EditorItem::Custom:
      if (DGGetItemValLong(Id(), EditorItem::Custom) != 0) {
        DGEnableItem(Id(), EditorItem::Brief);
      } else {
        DGDisableItem(Id(), EditorItem::Brief);
        // Turning Custom off replaces a brief typed by hand with the one from the description.
        BriefFromDescription();
      }
      break;
    case EditorItem::UnitPopup: {
      const int32_t v = DGGetItemValLong(Id(), EditorItem::UnitPopup);
      // Popup values count from 1 and units from 0, so value 3 picks units[2]. Values outside the
      // list leave the unit field alone.
      if (v > 0 && v <= units->GetCount())
        DGSetItemText(Id(), EditorItem::Unit, (*units)[v - 1].unit.GetText());
      break;
    }
    case EditorItem::ChapterMode:
      // Only the item that is now on switches the mode, so a change message from the one going off
      // has no effect.
      if (DGGetItemValLong(Id(), EditorItem::ChapterMode) != 0) SwitchMode(0);
      break;
    case EditorItem::ComponentMode:
      if (DGGetItemValLong(Id(), EditorItem::ComponentMode) != 0) SwitchMode(1);
      break;
    default: break;
  }
}
