/*
 * Lets the user edit the quantity formula of a component link, with an optional condition on it.
 * RunFormulaDialog copies the link into a CFormulaDialog and runs the dialog; Init shows the
 * values, the buttons change the formula through EditFormula, and Accept validates it and leaves
 * the result in the same structure for the caller, the link itself staying unchanged. While the
 * dialog is open the shown formula contains a cursor mark, which has to be taken out, using the
 * stored cursor position, before the text is edited or checked.
 */
#include "takeoff/components/formula/FormulaDialog.h"

#include <cstring>
#include <string>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/HostOperations.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "takeoff/components/formula/FormulaEditing.h"
#include "takeoff/components/formula/ParameterChooser.h"
#include "takeoff/components/formula/ProfileImage.h"
#include "takeoff/components/formula/SkinChooser.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int16_t kListA = 32535;
constexpr int16_t kListB = 32540;
constexpr int16_t kTitleList = 32530;
// The bases lie five apart, which leaves each icon the ids for language offsets 0 to 4.
constexpr int16_t kQuantityIcon = 32700, kParameterIcon = 32705, kNoParameterIcon = 32710, kSkinIcon = 32715,
                  kNoSkinIcon = 32720, kNoQuantityIcon = 32725;
constexpr int16_t kWidth = 560, kHeight = 566;
constexpr int32_t kSkinWordEntry = 141;
// The names stored in a link, parallel to the signs shown in the pop-up: entry k of the pop-up is
// index k - 1 in both arrays, so "Minor" and "<" are entry 1. Reorder them only together.
constexpr const char* kOperators[] = {"Minor", "Major", "MinorEq", "MajorEq"};
constexpr const char* kOperatorSigns[] = {"<", ">", "<=", ">="};

// Where an element type's quantity descriptions stand: runs of entries of list A or B, in order.
struct Run {
  int16_t list;
  // Both ends are included; {0, 0, -1} is an empty run, as a loop from 0 to -1 never starts.
  int32_t first, last;
};
struct Descriptions {
  int32_t type;
  Run runs[3];
};
// The runs are joined in the order given, and the position in the joined list is the quantity
// number that QuantityPicture and QuantityId receive, so moving a run would pair descriptions with
// the wrong pictures and identifiers. Type 1, for example, has 25 + 16 + 1 = 42 quantities:
// entries 21 to 45 of list A, then 42 to 57 and 58 of list B.
constexpr Descriptions kDescriptions[] = {
    {1, {{kListA, 21, 45}, {kListB, 42, 57}, {kListB, 58, 58}}},
    {2, {{kListA, 46, 63}, {0, 0, -1}, {0, 0, -1}}},
    {3, {{kListA, 64, 75}, {kListB, 59, 59}, {0, 0, -1}}},
    {4, {{kListA, 89, 111}, {kListB, 62, 63}, {0, 0, -1}}},
    {5, {{kListA, 89, 111}, {kListB, 60, 61}, {0, 0, -1}}},
    {6, {{kListA, 76, 77}, {0, 0, -1}, {0, 0, -1}}},
    {7, {{kListA, 76, 77}, {0, 0, -1}, {0, 0, -1}}},
    {8, {{kListA, 78, 88}, {kListB, 64, 66}, {0, 0, -1}}},
    {9, {{kListA, 123, 133}, {kListB, 67, 80}, {0, 0, -1}}},
    {10, {{kListA, 116, 122}, {0, 0, -1}, {0, 0, -1}}},
    {17, {{kListA, 134, 161}, {0, 0, -1}, {0, 0, -1}}},
    {18, {{kListA, 112, 115}, {0, 0, -1}, {0, 0, -1}}},
    {19, {{kListA, 162, 162}, {0, 0, -1}, {0, 0, -1}}},
    {20, {{kListA, 163, 163}, {0, 0, -1}, {0, 0, -1}}},
    {21, {{kListA, 164, 164}, {0, 0, -1}, {0, 0, -1}}},
    {23, {{kListA, 165, 165}, {0, 0, -1}, {0, 0, -1}}},
    {37, {{kListB, 1, 18}, {0, 0, -1}, {0, 0, -1}}},
    {39, {{kListB, 19, 21}, {0, 0, -1}, {0, 0, -1}}},
    {40, {{kListB, 22, 30}, {0, 0, -1}, {0, 0, -1}}},
    {42, {{kListB, 34, 36}, {0, 0, -1}, {0, 0, -1}}},
};

constexpr int32_t kJunction = 41;  // curtain-wall junctions: their formulas are evaluated, never offered

// Descriptions, pictures and identifiers are parallel: position p means the same quantity in all
// three. A junction leaves all lists empty, and Init then switches the quantity controls off.
void FillLists(CFormulaDialog& d) {
  d.descriptions.Clear();
  d.pictures.Clear();
  d.quantityIds.Clear();
  d.conditionEntries.Clear();
  const int32_t type = d.elementHead.typeID;
  if (type == kJunction)
    return;
  const Descriptions* found = nullptr;
  for (const Descriptions& entry : kDescriptions)
    if (entry.type == type)
      found = &entry;
  // A type without a table row gets one blank entry in each list, so that the scroll bar and the
  // pop-ups still have a position 1 to stand on.
  if (found == nullptr) {
    d.descriptions.Insert(ZR_String(""), -1);
    d.pictures.Insert(ZR_String("Mensurix_empty.jpg"), -1);
    d.quantityIds.Insert(ZR_String(""), -1);
    d.conditionEntries.Insert(ZR_String(""), -1);
    return;
  }
  for (const Run& run : found->runs)
    for (int32_t e = run.first; e <= run.last; ++e)
      d.descriptions.Insert(TakeoffString(run.list, e), -1);
  // The entry for the formula's own result goes in front, which moves the quantities one place
  // down: quantity p, counted from 0, is entry p + 2 of the 1-based condition pop-up. Init adds
  // this 2 and Accept takes it off again.
  d.conditionEntries.Insert(TakeoffString(TakeoffMainList, 154), -1);
  for (int32_t p = 0; p < d.descriptions.GetCount(); ++p) {
    d.pictures.Insert(QuantityPicture(type, d.elementHead.variationID, p), -1);
    const ZR_String id = QuantityId(type, d.elementHead.variationID, p);
    d.quantityIds.Insert(id, -1);
    d.conditionEntries.Insert(id, -1);
  }
}

void SetEntry(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}

void FillPopUp(int16_t dialId, int16_t item, const ZR_List<ZR_String>& entries) {
  // Emptied first: the loop addresses each appended item as k + 1, which is right only if the
  // pop-up starts out empty.
  DGPopUpDeleteItem(dialId, item, DG_ALL_ITEMS);
  for (int32_t k = 0; k < entries.GetCount(); ++k) {
    DGPopUpInsertItem(dialId, item, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(dialId, item, static_cast<int16_t>(k + 1), entries[k].GetText());
  }
}

void EnableCondition(int16_t dialId, bool enable) {
  for (int16_t item : {FormulaItem::Subject, FormulaItem::Operator, FormulaItem::Threshold}) {
    if (enable)
      DGEnableItem(dialId, item);
    else
      DGDisableItem(dialId, item);
  }
}

// The selected quantity (1-based) shown: its description, its identifier and its picture.
void ShowQuantity(CFormulaDialog& d, int32_t k) {
  const int16_t dialId = d.dialogId;
  // The scroll value is the selection the rest of the dialog reads: DrawPicture and the insert
  // button both take k from it. It must therefore be set before the picture is redrawn, or the
  // previous quantity's picture would appear.
  DGSetItemValLong(dialId, FormulaItem::Scroll, k);
  // A k outside the list, such as 0, shows an empty description.
  DGSetItemText(dialId, FormulaItem::Description,
                k >= 1 && k <= d.descriptions.GetCount() ? d.descriptions[k - 1].GetText() : "");
  DGPopUpSelectItem(dialId, FormulaItem::Ids, static_cast<int16_t>(k));
  DGRedrawItem(dialId, FormulaItem::Picture);
}

int16_t OperandIcon(const CFormulaDialog& d) {
  const int16_t offset = ZR_LanguageOffset;
  int16_t icon = static_cast<int16_t>((d.parameters != nullptr ? kParameterIcon : kNoParameterIcon) + offset);
  // A profile index other than 0, or a negative composite reference, means the element has skins
  // to choose from. Walls look at both, columns and beams only at the profile, slabs and roofs
  // only at the composite. A mesh takes the icon without skins in every case, and the remaining
  // types keep the parameter icon chosen above.
  const bool skins = d.profileIndex != 0 || d.compositeRef < 0;
  switch (d.elementHead.typeID) {
    case APIElem::Wall: icon = static_cast<int16_t>((skins ? kSkinIcon : kNoSkinIcon) + offset); break;
    case APIElem::Column:
    case APIElem::Beam: icon = static_cast<int16_t>((d.profileIndex != 0 ? kSkinIcon : kNoSkinIcon) + offset); break;
    case APIElem::Slab:
    case APIElem::Roof: icon = static_cast<int16_t>((d.compositeRef < 0 ? kSkinIcon : kNoSkinIcon) + offset); break;
    case APIElem::Mesh: icon = static_cast<int16_t>(kNoSkinIcon + offset); break;
    default: break;
  }
  return icon;
}

void Init(CFormulaDialog& d) {
  const int16_t dialId = d.dialogId;
  DGSetDialogTitle(dialId, TakeoffString(kTitleList, 3).GetText());
  SetEntry(dialId, FormulaItem::Ok, 28);
  SetEntry(dialId, FormulaItem::Cancel, 1);
  SetEntry(dialId, FormulaItem::FormulaLabel, 29);
  SetEntry(dialId, FormulaItem::QuantitiesLabel, 30);
  SetEntry(dialId, FormulaItem::ConditionFrame, 152);
  SetEntry(dialId, FormulaItem::Skip, 153);
  DGSetItemText(dialId, FormulaItem::Formula, d.formula.GetText());
  DGSetItemIcon(dialId, FormulaItem::InsertQuantity, static_cast<int16_t>(kQuantityIcon + ZR_LanguageOffset));
  DGSetItemIcon(dialId, FormulaItem::InsertOperand, OperandIcon(d));
  // The lists must be filled before the scroll range is set, since the range is their count; with
  // empty lists it shrinks to 0 to 0.
  FillLists(d);
  DGSetItemMinLong(dialId, FormulaItem::Scroll, d.descriptions.GetCount() > 0 ? 1 : 0);
  DGSetItemMaxLong(dialId, FormulaItem::Scroll, d.descriptions.GetCount());
  // A junction has no quantities to offer, so the scroll bar and the identifier pop-up are
  // disabled and the insert button gets its inactive icon.
  if (d.elementHead.typeID == kJunction) {
    DGSetItemValLong(dialId, FormulaItem::Scroll, 0);
    DGSetItemText(dialId, FormulaItem::Description, "");
    DGDisableItem(dialId, FormulaItem::Scroll);
    DGDisableItem(dialId, FormulaItem::Ids);
    DGSetItemIcon(dialId, FormulaItem::InsertQuantity, static_cast<int16_t>(kNoQuantityIcon + ZR_LanguageOffset));
    DGRedrawItem(dialId, FormulaItem::Picture);
    return;
  }
  FillPopUp(dialId, FormulaItem::Ids, d.quantityIds);
  FillPopUp(dialId, FormulaItem::Subject, d.conditionEntries);
  ZR_List<ZR_String> signs;
  for (const char* sign : kOperatorSigns)
    signs.Insert(ZR_String(sign), -1);
  FillPopUp(dialId, FormulaItem::Operator, signs);
  ShowQuantity(d, 1);
  // An empty operator is how a link says that it has no condition; the three controls then get
  // neutral values and are disabled.
  if (d.conditionOperator.GetLength() == 0) {
    DGPopUpSelectItem(dialId, FormulaItem::Subject, 1);
    DGPopUpSelectItem(dialId, FormulaItem::Operator, 1);
    DGSetItemValDouble(dialId, FormulaItem::Threshold, 0.0);
    // Despite its name, Skip is on when there is a condition: 0 disables the condition's controls,
    // any other value enables them.
    DGSetItemValLong(dialId, FormulaItem::Skip, 0);
    EnableCondition(dialId, false);
    return;
  }
  // The loop tests only the first three names; MajorEq, and any name that is not known, stay at
  // entry 4.
  int16_t sign = 4;
  for (int16_t k = 0; k < 3; ++k)
    if (std::strcmp(d.conditionOperator.GetText(), kOperators[k]) == 0)
      sign = static_cast<int16_t>(k + 1);
  DGPopUpSelectItem(dialId, FormulaItem::Operator, sign);
  DGSetItemValDouble(dialId, FormulaItem::Threshold, d.conditionThreshold);
  DGSetItemValLong(dialId, FormulaItem::Skip, 1);
  EnableCondition(dialId, true);
  int32_t index = -1;
  const bool known = d.catalogue != nullptr && d.catalogue->Find(d.conditionQuantity, d.elementHead.typeID, index);
  // Find gives a 0-based index, so index 0 selects entry 2. A quantity the catalogue does not
  // find, or a missing catalogue, selects entry 1, the formula's result.
  DGPopUpSelectItem(dialId, FormulaItem::Subject, static_cast<int16_t>(known ? index + 2 : 1));
}

// Every edit reads the shown text back, works on the plain formula and shows it again with the mark.
template <typename Edit>
void EditFormula(CFormulaDialog& d, Edit edit) {
  FormulaCursor state;
  // The field is read and not d.formula, because the user may have typed into it. The mark is
  // found through d.cursor, so the cursor and the shown text must come from the same state; that
  // is why both are written back together after the edit.
  state.formula = FormulaWithoutMark(ZR_GetItemText(d.dialogId, FormulaItem::Formula), d.cursor);
  state.cursor = d.cursor;
  edit(state);
  d.cursor = state.cursor;
  d.formula = FormulaWithMark(state);
  DGSetItemText(d.dialogId, FormulaItem::Formula, d.formula.GetText());
}

void InsertText(CFormulaDialog& d, const ZR_String& piece) {
  EditFormula(d, [&](FormulaCursor& s) { FormulaInsert(s, piece); });
}

void InsertOperand(CFormulaDialog& d) {
  // Skins take precedence over parameters: when the element has them, the parameter chooser is not
  // offered, even after the skin chooser was cancelled.
  if (d.profileIndex != 0 || d.compositeRef < 0) {
    CSkinChooserRequest request;
    const auto composite = static_cast<int16_t>(d.compositeRef);
    const int32_t profile = d.profileIndex;
    // The chosen skin goes in as the word from the text list and its number between question
    // marks; skin 3 gives "?", the word, "3" and "?".
    if (RunSkinChooser(request, &composite, &profile) && request.chosen == 1)
      InsertText(d, ZR_String(("?" + std::string(TakeoffString(TakeoffMainList, kSkinWordEntry).GetText()) +
                               std::to_string(request.chosenSkin) + "?").c_str()));
    return;
  }
  if (d.parameters == nullptr)
    return;
  CParameterChooser chooser;
  chooser.parameters = d.parameters;
  // A parameter goes in between ampersands, so a parameter named A gives "&A&".
  if (RunParameterChooser(chooser) && chooser.chosen)
    InsertText(d, ZR_String(("&" + std::string(chooser.chosenName.GetText()) + "&").c_str()));
}

bool Accept(CFormulaDialog& d) {
  const ZR_String plain = FormulaWithoutMark(ZR_GetItemText(d.dialogId, FormulaItem::Formula), d.cursor);
  FormulaContext context;
  context.catalogue = d.catalogue;
  context.elementType = d.elementHead.typeID;
  context.parameters = d.parameters;
  // The count is -1 when the element has neither a profile nor a composite, and 0 when the host
  // could not tell it.
  context.skinCount = FormulaSkinCount(d.compositeRef, d.profileIndex);
  ZR_String normalised("");
  // On a refusal nothing in d has been changed yet, and false makes the click answer 0, which
  // keeps the dialog open.
  if (!ValidateFormula(plain, context, normalised)) {
    TakeoffShowError(15, -1);
    return false;
  }
  // From here on d.formula is the normalised text without the cursor mark, the form the caller
  // receives.
  d.formula = normalised;
  // The condition is cleared first, so that with the box off the operator stays empty, which Init
  // takes as no condition.
  d.conditionOperator = "";
  d.conditionQuantity = "";
  d.conditionThreshold = 0.0;
  if (DGGetItemValLong(d.dialogId, FormulaItem::Skip) != 0) {
    const int32_t sign = DGPopUpGetSelected(d.dialogId, FormulaItem::Operator);
    // Entry 1 is index 0; a selection outside 1 to 4 falls back to MajorEq, just as Init does with
    // a name it does not know.
    d.conditionOperator = kOperators[sign >= 1 && sign <= 4 ? sign - 1 : 3];
    const int32_t subject = DGPopUpGetSelected(d.dialogId, FormulaItem::Subject);
    // Entry 1, or no catalogue, stands for the formula's result; entry 5 is the catalogue's
    // quantity 3, counted from 0.
    d.conditionQuantity = subject <= 1 || d.catalogue == nullptr
                              ? ZR_String("Formula_Result")
                              : d.catalogue->NameAt(d.elementHead.typeID, subject - 2);
    d.conditionThreshold = DGGetItemValDouble(d.dialogId, FormulaItem::Threshold);
  }
  return true;
}

void DrawPicture(const CFormulaDialog& d, const DGUserUpdateData* update) {
  const int32_t k = DGGetItemValLong(d.dialogId, FormulaItem::Scroll);
  // Also covers the junction, whose scroll value is 0 and whose picture list is empty.
  if (k < 1 || k > d.pictures.GetCount())
    return;
  const char* name = d.pictures[k - 1].GetText();
  int32_t index = ZR_FindLibPart(name, API_LibType_Picture);
  // A picture that is not found may only lack its library, so that is added and the search made
  // once more. If it still fails, nothing is drawn.
  if (index <= 0) {
    ZR_AddLibraryIfMissing("Mensurix.Lib", true);
    index = ZR_FindLibPart(name, API_LibType_Picture);
  }
  if (index > 0)
    ZR_ShowPictureInItem(update, index, true);
}

// Passes the dialog's events to the functions above. Answering 0 to a click keeps the dialog open,
// an item number closes it with that item; only OK after a successful Accept and Cancel do so.
struct FormulaHandler : ZR_DialogHandler<FormulaHandler, CFormulaDialog> {
  void OnInit() {
    dialog.dialogId = dialId;
    Init(dialog);
    DGSetDialogSize(dialId, 0, kWidth, kHeight);
  }

  void OnClose() { dialog.dialogId = 0; }

  void OnUpdate() {
    if (item == FormulaItem::Picture)
      DrawPicture(dialog, MessageData<DGUserUpdateData>());
  }

  // The scroll bar and the identifier pop-up select the same quantity, and ShowQuantity brings the
  // other one, the description and the picture into line.
  void OnChange() {
    if (item == FormulaItem::Skip)
      EnableCondition(dialId, DGGetItemValLong(dialId, FormulaItem::Skip) != 0);
    else if (item == FormulaItem::Scroll)
      ShowQuantity(dialog, DGGetItemValLong(dialId, FormulaItem::Scroll));
    else if (item == FormulaItem::Ids)
      ShowQuantity(dialog, DGPopUpGetSelected(dialId, FormulaItem::Ids));
  }

  // Dragging the scroll bar updates the description and picture at once, not only when it is
  // released.
  void OnTrack() { OnChange(); }

  int16_t OnClick() {
    // These buttons insert their text at the cursor, as typed; whether the formula makes sense is
    // checked only by Accept.
    static const std::pair<int16_t, const char*> kPieces[] = {
        {FormulaItem::Open, "("}, {FormulaItem::Close, ")"}, {FormulaItem::Seven, "7"}, {FormulaItem::Eight, "8"},
        {FormulaItem::Nine, "9"}, {FormulaItem::Four, "4"}, {FormulaItem::Five, "5"}, {FormulaItem::Six, "6"},
        {FormulaItem::One, "1"}, {FormulaItem::Two, "2"}, {FormulaItem::Three, "3"}, {FormulaItem::Zero, "0"},
        {FormulaItem::Divide, "/"}, {FormulaItem::Times, "*"}, {FormulaItem::Minus, "-"}, {FormulaItem::Plus, "+"},
        {FormulaItem::Point, "."}};
    for (const auto& [button, piece] : kPieces)
      if (item == button) {
        InsertText(dialog, ZR_String(piece));
        return 0;
      }
    switch (item) {
      case FormulaItem::Ok: return Accept(dialog) ? FormulaItem::Ok : 0;
      case FormulaItem::Cancel: return FormulaItem::Cancel;
      case FormulaItem::Left: EditFormula(dialog, [](FormulaCursor& s) { FormulaCursorLeft(s); }); return 0;
      case FormulaItem::Right: EditFormula(dialog, [](FormulaCursor& s) { FormulaCursorRight(s); }); return 0;
      case FormulaItem::Delete: EditFormula(dialog, [](FormulaCursor& s) { FormulaDeleteBack(s); }); return 0;
      case FormulaItem::InsertQuantity: {
        const int32_t k = DGGetItemValLong(dialId, FormulaItem::Scroll);
        // The quantity goes in by its catalogue name between double quotes. The scroll value
        // counts from 1 and the catalogue from 0, hence k - 1; with an empty picture list, as for
        // a junction, the button does nothing.
        if (dialog.pictures.GetCount() > 0 && k >= 1 && dialog.catalogue != nullptr) {
          const ZR_String name = dialog.catalogue->NameAt(dialog.elementHead.typeID, k - 1);
          InsertText(dialog, ZR_String(("\"" + std::string(name.GetText()) + "\"").c_str()));
        }
        return 0;
      }
      case FormulaItem::InsertOperand: InsertOperand(dialog); return 0;
      default: return 0;
    }
  }
};

}  // namespace

// A profile counts before a composite. A composite reference is the negated index, so -7 asks the
// host for composite 7; 0 or more means there is no composite and gives -1, which differs from the
// 0 of a failed request.
int32_t FormulaSkinCount(int32_t compositeRef, int32_t profileIndex) {
  if (profileIndex != 0)
    return ProfileItemCount(profileIndex, SyHatch);
  if (compositeRef >= 0)
    return -1;
  int16_t composite = static_cast<int16_t>(-compositeRef);
  int32_t skins = 0;
  if (HostInterfaceRequest(HostOps::FourCC("CSKC"), &composite, &skins) != NoError)
    return 0;
  return skins;
}

bool RunFormulaDialog(CFormulaDialog& d, const CUData& link, GSHandle parameters, int32_t compositeRef,
                      int32_t profileIndex, const API_Elem_Head& elementHead) {
  // Only borrowed from the model, where TakeoffInstallHandlers fills it, so that must have run
  // before the dialog opens.
  d.catalogue = &TakeoffModel.quantityNames;
  const ZR_String formula = link.Get(CUData::Formula);
  FormulaCursor state;
  state.formula = formula;
  // The cursor starts behind the last character: a formula of 5 characters gets cursor 6, an empty
  // one gets 1.
  state.cursor = formula.GetLength() + 1;
  d.formula = FormulaWithMark(state);
  d.cursor = state.cursor;
  // These fields must be set before the dialog runs, since Init chooses the icon, the lists and
  // the condition from them.
  d.parameters = parameters;
  d.compositeRef = compositeRef;
  d.profileIndex = profileIndex;
  d.elementHead = elementHead;
  d.conditionOperator = link.Get(CUData::Operator);
  d.conditionQuantity = link.Get(CUData::Subject);
  d.conditionThreshold = ZR_String::ToDouble(link.Get(CUData::Threshold).GetText());
  return ZR_ModalDialog(FormulaDialogId, &FormulaHandler::Callback, reinterpret_cast<DGUserData>(&d), nullptr);
}
