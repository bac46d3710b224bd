#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The chapter code of a component: its parts but the last, joined.
ZR_String ChapterCodeOf(const Comp& component) {
  return JoinCodeParts(component.codeParts, component.codeParts.GetCount() - 1);
}

bool SameNode(const CLeave& a, const CLeave& b) {
  return a.HasSameParent(b) && ZR_String::Equal(a.parentPart.GetText(), b.parentPart.GetText()) &&
         ZR_String::Equal(a.ownPart.GetText(), b.ownPart.GetText());
}

int32_t FindNode(const ZR_List<CLeave>& level, const CLeave& node) {
  for (int32_t i = 0; i < level.GetCount(); ++i)
    if (SameNode(level[i], node))
      return i;
  return -1;
}

// A component's code parts joined with "." once, shared by every node made for it, and where each
// part begins in it: the parent code of part i is the text before part i's dot.
class JoinedCode {
public:
  explicit JoinedCode(const ZR_List<ZR_String>& parts) : parts_(parts) {
    std::string text;
    for (int32_t i = 0; i < parts.GetCount(); ++i) {
      if (i > 0)
        text += '.';
      starts_.push_back(static_cast<int32_t>(text.size()));
      text += parts[i].GetText();
    }
    shared_ = ZR_String(text.c_str()).Shared();
  }
  // The node of code part i (0-based).
  CLeave NodeAt(int32_t i, bool branch) const {
    return CLeave(shared_.Shared(), i > 0 ? starts_[static_cast<std::size_t>(i)] - 1 : 0,
                  i > 0 ? parts_[i - 1] : ZR_String(""), parts_[i], branch);
  }

private:
  const ZR_List<ZR_String>& parts_;
  std::vector<int32_t> starts_;
  ZR_String shared_;
};

// The nodes of a tree being built, found by their level, their parent (its index in the level above,
// -1 on the top level) and their own part: the first node of each, as a walk of the level from its
// start finds it. A node's parent code is that of its parent node and the parent's part, so the pair
// stands for it. One table for every level: a deep code makes as many levels as parts.
class NodeIndex {
public:
  explicit NodeIndex(int64_t nodes) { nodes_.reserve(static_cast<std::size_t>(nodes)); }
  int32_t Find(int32_t level, int32_t parent, const ZR_String& part) const {
    const auto found = nodes_.find(Key(level, parent, part));
    return found != nodes_.end() ? found->second : -1;
  }
  void Add(int32_t level, int32_t parent, const ZR_String& part, int32_t node) {
    nodes_.emplace(Key(level, parent, part), node);
  }

private:
  static std::string Key(int32_t level, int32_t parent, const ZR_String& part) {
    std::string key(reinterpret_cast<const char*>(&level), sizeof level);
    key.append(reinterpret_cast<const char*>(&parent), sizeof parent);
    key += part.GetText();
    return key;
  }
  std::unordered_map<std::string, int32_t> nodes_;
};

// Adds a component's nodes to a tree built from empty through index: the chapter nodes its code passes
// through when missing, then its own node (a placeholder's only when missing), each found in one look-up.
void AddIndexed(ZR_List<CBranch>& tree, NodeIndex& index, const Comp& component) {
  const int32_t n = component.codeParts.GetCount();
  if (n == 0 || n > tree.GetCount())
    return;
  const JoinedCode code(component.codeParts);
  int32_t parent = -1;
  for (int32_t i = 0; i < n; ++i) {
    const ZR_String& part = component.codeParts[i];
    ZR_List<CLeave>& level = tree[i].leaves;
    const bool own = i == n - 1;
    int32_t node = own && component.placeholder == 0 ? -1 : index.Find(i, parent, part);
    if (node < 0) {
      node = level.GetCount();
      level.Insert(code.NodeAt(i, !own || component.placeholder != 0), -1);
      index.Add(i, parent, part, node);
    }
    parent = node;
  }
}

}  // namespace

CLeave::CLeave(const ZR_String& parentPath, const ZR_String& parentPart, const ZR_String& ownPart, bool branch)
    : parentPart(parentPart), ownPart(ownPart), branch(branch), code_(parentPath),
      parentLength_(parentPath.GetLength() > 0 ? parentPath.GetLength() : 0) {}

CLeave::CLeave(ZR_String code, int32_t parentLength, const ZR_String& parentPart, const ZR_String& ownPart, bool branch)
    : parentPart(parentPart), ownPart(ownPart), branch(branch), code_(std::move(code)), parentLength_(parentLength) {}

ZR_String CLeave::ParentPath() const { return code_.Mid(0, parentLength_); }

bool CLeave::HasParent(const ZR_String& code) const {
  if (code_.GetText() == nullptr || code.GetText() == nullptr)
    return false;
  // The parent code ends where the node's text ends or at the dot before the own part.
  const char* text = code_.GetText();
  const std::size_t n = static_cast<std::size_t>(parentLength_);
  return std::strncmp(text, code.GetText(), n) == 0 && code.GetText()[n] == '\0';
}

bool CLeave::HasSameParent(const CLeave& other) const {
  if (code_.GetText() == nullptr || other.code_.GetText() == nullptr)
    return false;
  return parentLength_ == other.parentLength_ &&
         std::strncmp(code_.GetText(), other.code_.GetText(), static_cast<std::size_t>(parentLength_)) == 0;
}

void TakeoffData::AddComponentToTree(const Comp& component) {
  const int32_t n = component.codeParts.GetCount();
  if (n == 0)
    return;
  const JoinedCode code(component.codeParts);
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (i >= tree.GetCount())
      break;
    CLeave node = code.NodeAt(i, true);
    if (FindNode(tree[i].leaves, node) < 0)
      tree[i].leaves.Insert(std::move(node), -1);
  }
  if (n - 1 >= tree.GetCount())
    return;
  if (component.placeholder != 0) {
    CLeave node = code.NodeAt(n - 1, true);
    if (FindNode(tree[n - 1].leaves, node) < 0)
      tree[n - 1].leaves.Insert(std::move(node), -1);
  } else {
    tree[n - 1].leaves.Insert(code.NodeAt(n - 1, false), -1);
  }
}

void TakeoffData::BuildComponentTree(DatabaseProgressDialog* dialog) {
  // Built from empty, every node is found through an index: opening a list whose codes have many parts
  // stays about linear in the length of its codes.
  const bool fromEmpty = tree.GetCount() == 0;
  int32_t levels = 0;
  int64_t parts = 0;
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    parts += components[i].codeParts.GetCount();
    if (components[i].codeParts.GetCount() > levels)
      levels = components[i].codeParts.GetCount();
  }
  // The new levels at once: a code of many parts makes as many.
  tree.SetSize(tree.GetCount() + levels);
  const int32_t count = components.GetCount();
  NodeIndex index(fromEmpty ? parts : 0);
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
    if (fromEmpty)
      AddIndexed(tree, index, components[i]);
    else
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
  const JoinedCode code(component.codeParts);
  const CLeave leaf = code.NodeAt(n - 1, component.placeholder != 0);
  const int32_t at = FindNode(tree[n - 1].leaves, leaf);
  if (at >= 0)
    tree[n - 1].leaves.Delete(at);
  // Chapter nodes from the deepest up, each kept while another node lies below it.
  for (int32_t i = n - 2; i >= 0 && !keepChapters; --i) {
    const CLeave node = code.NodeAt(i, true);
    const ZR_String path = JoinCodeParts(component.codeParts, i + 1);
    bool used = false;
    const ZR_List<CLeave>& below = tree[i + 1].leaves;
    for (int32_t k = 0; k < below.GetCount() && !used; ++k)
      used = below[k].HasParent(path);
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

ZR_String CLeave::FullCode() const { return parentLength_ > 0 ? ParentPath() + "." + ownPart : ownPart; }

int32_t TakeoffData::FindTreeNode(int32_t level, const ZR_String& parentCode, const ZR_String& ownPart) const {
  if (level < 0 || level >= tree.GetCount())
    return -1;
  const ZR_List<CLeave>& leaves = tree[level].leaves;
  for (int32_t i = 0; i < leaves.GetCount(); ++i)
    if (leaves[i].HasParent(parentCode) &&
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
  return ZR_String::SortsBefore(static_cast<const CLeave*>(a)->FullCode(), static_cast<const CLeave*>(b)->FullCode());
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
