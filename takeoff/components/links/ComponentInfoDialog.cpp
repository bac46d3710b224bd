/*
 * Shows one link read-only: the component it refers to, that component's branch of the chapter
 * tree, and the link's formula and condition. ShowLinkInformation looks the component up by the
 * link's code and hands both to a modal dialog, which fills everything once when it opens. Nothing
 * is written back to the link or the price list.
 */
#include "takeoff/components/links/ComponentInfoDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/dg/DG.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int16_t kMainList = 32525;    // + language offset
constexpr int16_t kTitlesList = 32530;  // + language offset
constexpr int16_t kTree = 3;

// Both pointers are borrowed and are dereferenced unchecked in OnInit, so they must be set before
// the dialog runs and stay valid until it closes.
struct InfoData {
  int16_t dialogId = 0;
  const Comp* component = nullptr;
  const CUData* link = nullptr;
};

// The text up to its first line break.
ZR_String FirstLine(const ZR_String& text) {
  // The earlier of the two break characters wins: "Wall\r\nbrick" is cut at 4 and gives "Wall". A
  // text without a break is returned whole.
  int32_t end = text.GetLength();
  for (const char c : {'\r', '\n'}) {
    const int32_t at = text.FindChar(c, 0);
    if (at >= 0 && at < end)
      end = at;
  }
  return text.Mid(0, end);
}

void FillTree(int16_t dialId, const Comp& component) {
  DGDisableDraw(dialId, kTree);
  // The tree is a single branch with one node per code part. The code grows along the way, so the
  // parts 01, 02 and 003 are looked up as "01", "01.02" and "01.02.003".
  const int32_t levels = component.codeParts.GetCount();
  int32_t parent = DG_TVI_ROOT;
  ZR_String code("");
  for (int32_t i = 0; i < levels; ++i) {
    code = i == 0 ? component.codeParts[0] : code + "." + component.codeParts[i];
    ZR_String text = component.codeParts[i];
    int32_t at = -1;
    // The bare code part remains as the text when no chapter is found or the chapter has exactCode
    // set. The search must come first, as it supplies the index used by the second test.
    if (TakeoffModel.chapters.Find(CodeEquals, at, &code) && !TakeoffModel.chapters[at].exactCode)
      text = TakeoffModel.chapters[at].description;
    const bool last = i == levels - 1;
    // Upper levels are cut to one line; the last node keeps its full text and gets a different
    // icon.
    if (!last)
      text = FirstLine(text);
    const int32_t node = DGTreeViewInsertItem(dialId, kTree, parent, DG_TVI_BOTTOM);
    DGTreeViewSetItemText(dialId, kTree, node, text.GetText());
    DGTreeViewSetItemIcon(dialId, kTree, node, last ? 32520 : 32511);
    // Each node becomes the parent of the next, which turns the parts into nested levels.
    parent = node;
  }
  DGEnableDraw(dialId, kTree);
  DGRedrawItem(dialId, kTree);
}

struct InfoHandler : ZR_DialogHandler<InfoHandler, InfoData> {
  void OnInit() {
    dialog.dialogId = dialId;
    const Comp& c = *dialog.component;
    const CUData& link = *dialog.link;
    DGSetDialogTitle(dialId, TakeoffString(kTitlesList, 11).GetText());
    DGSetItemText(dialId, 2, TakeoffString(kMainList, 1).GetText());
    // Each label is paired with its text entry. The value belonging to a label sits in the item
    // numbered one higher, so label 5 describes item 6.
    const struct {
      int16_t item;
      int32_t entry;
    } labels[] = {{5, 2}, {7, 3}, {9, 4}, {11, 5}, {13, 6}, {15, 96}, {17, 153}};
    for (const auto& l : labels)
      DGSetItemText(dialId, l.item, TakeoffString(kMainList, l.entry).GetText());
    DGSetItemText(dialId, 6, c.code.GetText());
    DGSetItemText(dialId, 8, c.description.GetText());
    DGSetItemText(dialId, 10, c.brief.GetText());
    DGSetItemText(dialId, 12, c.unit.GetText());
    DGSetItemText(dialId, 14, c.GetPriceText().GetText());
    DGSetItemText(dialId, 16, link.Get(CUData::Formula).GetText());
    DGSetItemText(dialId, 18,
                  LinkConditionText(link.Get(CUData::Operator), link.Get(CUData::Subject), link.Get(CUData::Threshold))
                      .GetText());
    FillTree(dialId, c);
  }
  int16_t OnClick() { return item == 1 || item == 2 ? item : 0; }
  void OnClose() { dialog.dialogId = 0; }
};

}  // namespace

ZR_String LinkConditionText(const ZR_String& conditionOperator, const ZR_String& subject, const ZR_String& threshold) {
  const char* op = conditionOperator.GetText();
  // Without an operator the link has no condition, and the subject and threshold are ignored.
  if (*op == '\0')
    return ZR_String("");
  const ZR_String shown = ZR_String::Equal(subject.GetText(), "Formula_Result") ? TakeoffString(kMainList, 154) : subject;
  // Any non-empty operator other than the three named ones is shown as ">=".
  const char* sign = ZR_String::Equal(op, "Minor")     ? "<"
                     : ZR_String::Equal(op, "Major")   ? ">"
                     : ZR_String::Equal(op, "MinorEq") ? "<="
                                                       : ">=";
  return shown + " " + sign + " " + threshold;
}

void ShowLinkInformation(const CUData& link) {
  const ZR_String code = link.Get(CUData::Code);
  int32_t at = -1;
  if (!TakeoffModel.components.Find(CodeEquals, at, &code)) {
    TakeoffShowError(13, -1);
    return;
  }
  InfoData data;
  // This points into the price list itself, so the list must not change while the dialog is open.
  data.component = &TakeoffModel.components[at];
  data.link = &link;
  int16_t result = 0;
  ZR_ModalDialog(ComponentInfoDialogId, &InfoHandler::Callback, reinterpret_cast<DGUserData>(&data), &result);
}
