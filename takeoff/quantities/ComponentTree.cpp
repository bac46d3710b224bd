#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Progress.h"
#include "host/dg/DG.h"
#include "takeoff/database/ListRows.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int32_t kCreationEntry = 14;
constexpr int16_t kProgressTextItem = 6;
constexpr int16_t kProgressBarItem = 7;

bool SameNode(const CLeave& a, const CLeave& b) {
  return ZR_String::Equal(a.parentPath.GetText(), b.parentPath.GetText()) &&
         ZR_String::Equal(a.parentPart.GetText(), b.parentPart.GetText()) &&
         ZR_String::Equal(a.ownPart.GetText(), b.ownPart.GetText());
}

int32_t FindNode(const ZR_List<CLeave>& level, const CLeave& node) {
  for (int32_t i = 0; i < level.GetCount(); ++i)
    if (SameNode(level[i], node))
      return i;
  return -1;
}

// The node of code part i (0-based) of a component's parts.
CLeave NodeAt(const ZR_List<ZR_String>& parts, int32_t i, bool branch) {
  return CLeave(JoinCodeParts(parts, i), i > 0 ? parts[i - 1] : ZR_String(""), parts[i], branch);
}

// The chapter code of a component: its parts but the last, joined.
ZR_String ChapterCodeOf(const Comp& component) {
  return JoinCodeParts(component.codeParts, component.codeParts.GetCount() - 1);
}

}  // namespace

void TakeoffData::AddComponentToTree(const Comp& component) {
  const int32_t n = component.codeParts.GetCount();
  if (n == 0)
    return;
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (i >= tree.GetCount())
      break;
    const CLeave node = NodeAt(component.codeParts, i, true);
    if (FindNode(tree[i].leaves, node) < 0)
      tree[i].leaves.Insert(node, -1);
  }
  if (n - 1 >= tree.GetCount())
    return;
  if (component.placeholder != 0) {
    const CLeave node = NodeAt(component.codeParts, n - 1, true);
    if (FindNode(tree[n - 1].leaves, node) < 0)
      tree[n - 1].leaves.Insert(node, -1);
  } else {
    tree[n - 1].leaves.Insert(NodeAt(component.codeParts, n - 1, false), -1);
  }
}

void TakeoffData::BuildComponentTree(DatabaseProgressDialog* dialog) {
  int32_t levels = 0;
  for (int32_t i = 0; i < components.GetCount(); ++i)
    if (components[i].codeParts.GetCount() > levels)
      levels = components[i].codeParts.GetCount();
  for (int32_t i = 0; i < levels; ++i)
    tree.Insert(CBranch(), -1);
  const int32_t count = components.GetCount();
  const ZR_String text = TakeoffString(TakeoffMainList, kCreationEntry);
  if (dialog != nullptr) {
    DGSetItemText(dialog->dialogId, kProgressTextItem, text.GetText());
    DGSetItemMaxLong(dialog->dialogId, kProgressBarItem, count < 32767 ? count : 32767);
    DGSetItemValLong(dialog->dialogId, kProgressBarItem, 0);
    DGShowItem(dialog->dialogId, kProgressTextItem);
    DGShowItem(dialog->dialogId, kProgressBarItem);
  } else {
    TakeoffProgress.phaseNames.Insert(text, -1);
    TakeoffProgress.phaseSizes.Insert(count, -1);
    TakeoffProgress.Open(false);
  }
  for (int32_t i = 0; i < count; ++i) {
    if (dialog != nullptr)
      DGSetItemValLong(dialog->dialogId, kProgressBarItem,
                       count < 32768 ? i : static_cast<int32_t>(static_cast<int64_t>(i) * 32767 / count));
    else
      TakeoffProgress.SetValue(i);
    AddComponentToTree(components[i]);
  }
  if (dialog != nullptr) {
    DGSetItemText(dialog->dialogId, kProgressTextItem, "");
    DGSetItemValLong(dialog->dialogId, kProgressBarItem, 0);
    DGHideItem(dialog->dialogId, kProgressTextItem);
    DGHideItem(dialog->dialogId, kProgressBarItem);
  } else {
    TakeoffProgress.Close();
  }
}

void TakeoffData::AddLastComponentToTree() {
  if (components.GetCount() == 0)
    return;
  // A copy: deleting the placeholder below moves the list's elements.
  const Comp last = components[components.GetCount() - 1];
  while (tree.GetCount() < last.codeParts.GetCount())
    tree.Insert(CBranch(), -1);
  const ZR_String chapterCode = ChapterCodeOf(last);
  for (int32_t c = 0; c < chapters.GetCount(); ++c) {
    CFather& chapter = chapters[c];
    if (!ZR_String::Equal(chapter.code.GetText(), chapterCode.GetText()))
      continue;
    chapter.empty = false;
    for (int32_t k = 0; k < components.GetCount(); ++k) {
      if (components[k].placeholder != 0 && ZR_String::Equal(components[k].code.GetText(), chapter.code.GetText())) {
        components.Delete(k);
        break;
      }
    }
  }
  AddComponentToTree(last);
}

int32_t TakeoffData::RemoveComponentFromTree(const Comp& component, bool keepChapters) {
  const int32_t n = component.codeParts.GetCount();
  if (n == 0 || n > tree.GetCount())
    return tree.GetCount();
  const CLeave leaf = NodeAt(component.codeParts, n - 1, component.placeholder != 0);
  const int32_t at = FindNode(tree[n - 1].leaves, leaf);
  if (at >= 0)
    tree[n - 1].leaves.Delete(at);
  // Chapter nodes from the deepest up, each kept while another node lies below it.
  for (int32_t i = n - 2; i >= 0 && !keepChapters; --i) {
    const CLeave node = NodeAt(component.codeParts, i, true);
    const ZR_String path = JoinCodeParts(component.codeParts, i + 1);
    bool used = false;
    const ZR_List<CLeave>& below = tree[i + 1].leaves;
    for (int32_t k = 0; k < below.GetCount() && !used; ++k)
      used = ZR_String::Equal(below[k].parentPath.GetText(), path.GetText());
    if (used)
      break;
    const int32_t found = FindNode(tree[i].leaves, node);
    if (found >= 0)
      tree[i].leaves.Delete(found);
  }
  while (tree.GetCount() > 0 && tree[tree.GetCount() - 1].leaves.GetCount() == 0)
    tree.Delete(tree.GetCount() - 1);
  return tree.GetCount();
}

void TakeoffData::AddChapterPlaceholders() {
  for (int32_t c = 0; c < chapters.GetCount(); ++c) {
    if (!chapters[c].empty || chapters[c].exactCode)
      continue;
    Comp placeholder(chapters[c].code, chapters[c].description, "", "", 0.0);
    placeholder.placeholder = 1;
    components.Insert(placeholder, -1);
  }
}

void TakeoffData::RemoveChapterPlaceholders() {
  for (int32_t c = 0; c < chapters.GetCount(); ++c) {
    if (!chapters[c].empty || chapters[c].exactCode)
      continue;
    for (int32_t k = 0; k < components.GetCount(); ++k) {
      const Comp& comp = components[k];
      if (comp.placeholder != 0 && ZR_String::Equal(comp.code.GetText(), chapters[c].code.GetText()) &&
          ZR_String::Equal(comp.description.GetText(), chapters[c].description.GetText())) {
        components.Delete(k);
        break;
      }
    }
  }
}

ZR_String CLeave::FullCode() const {
  return parentPath.GetLength() > 0 ? parentPath + "." + ownPart : ownPart;
}

int32_t TakeoffData::FindTreeNode(int32_t level, const ZR_String& parentCode, const ZR_String& ownPart) const {
  if (level < 0 || level >= tree.GetCount())
    return -1;
  const ZR_List<CLeave>& leaves = tree[level].leaves;
  for (int32_t i = 0; i < leaves.GetCount(); ++i)
    if (ZR_String::Equal(leaves[i].parentPath.GetText(), parentCode.GetText()) &&
        ZR_String::Equal(leaves[i].ownPart.GetText(), ownPart.GetText()))
      return i;
  return -1;
}

int32_t TakeoffData::FindTreeNodeChapter(int32_t level, int32_t node) const {
  if (level < 0 || level >= tree.GetCount() || node < 0 || node >= tree[level].leaves.GetCount())
    return -1;
  const ZR_String code = tree[level].leaves[node].FullCode();
  int32_t index = -1;
  return chapters.Find(CodeEquals, index, &code) ? index : -1;
}

int32_t TakeoffData::FindTreeNodeComponent(int32_t level, int32_t node) const {
  if (level < 0 || level >= tree.GetCount() || node < 0 || node >= tree[level].leaves.GetCount())
    return -1;
  const ZR_String code = tree[level].leaves[node].FullCode();
  int32_t index = -1;
  return components.Find(CodeEquals, index, &code) ? index : -1;
}

ZR_String TakeoffData::TreeNodeText(int32_t level, int32_t node) const {
  if (level < 0 || level >= tree.GetCount() || node < 0 || node >= tree[level].leaves.GetCount())
    return ZR_String("");
  const int32_t chapter = FindTreeNodeChapter(level, node);
  if (chapter >= 0 && !chapters[chapter].exactCode)
    return chapters[chapter].description;
  return tree[level].leaves[node].FullCode();
}

namespace {
bool FullCodeLess(const void* a, const void* b, void*) {
  return static_cast<const CLeave*>(a)->FullCode() < static_cast<const CLeave*>(b)->FullCode();
}
}  // namespace

void TakeoffData::SortTreeLevel(int32_t level) {
  if (level >= 0 && level < tree.GetCount())
    ZR_SortList(tree[level].leaves, FullCodeLess, nullptr);
}

void TakeoffData::AddUnitName(const ZR_String& unit) {
  if (unit.GetLength() <= 0)
    return;
  int32_t index = -1;
  if (!units.Find(NameEqualsNoCase, index, &unit))
    units.Insert(CUdm(unit, 0), -1);
}
