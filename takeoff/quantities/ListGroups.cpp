// The first stage of a list: the element records regrouped into ordered group records by the list
// order (by internal ID, ID, type or code, each without or with chapters), their quantities and costs
// merged by code, and the rows the exports read, built from the same groups. The lists lay the groups
// out (takeoff/lists/rows/ListRowLayouts).
//
// Every search (groups by key, components by code, chapters by name) goes through a hash index built
// alongside the list; the order and the results are those of a plain search for the first match.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "takeoff/quantities/ElementTypeNames.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/quantities/TextSlots.h"
#include "takeoff/quantities/UnitFactors.h"

namespace {

using TextIndex = std::unordered_map<std::string, int32_t>;

std::string Key(const ZR_String& text) { return std::string(text.GetText()); }

// An empty text (a key, a code, a chapter code) never sorts before another.
bool TextLess(const ZR_String& a, const ZR_String& b) { return ZR_String::SortsBefore(a, b); }

int16_t StoryOf(const CQuantity& q) { return static_cast<int16_t>(q.headerValue & 0xFFFF); }

// The chapter names of the price list, found through an index of the chapters by code (the first
// chapter of a code wins, as a search from the front would find it).
class ChapterNames {
public:
  explicit ChapterNames(const TakeoffData& model) : model_(model) {
    for (int32_t i = model.chapters.GetCount() - 1; i >= 0; --i)
      byCode_[Key(model.chapters[i].code)] = i;
  }
  // For level k the chapter of the code's first k+1 parts: its description unless a component has its
  // code, else the code part itself; "" for a level the code has not.
  ZR_String Name(const ZR_String& code, int32_t level) const {
    ZR_List<ZR_String> parts;
    SplitCodeAtDots(code, parts);
    return Name(parts, level);
  }
  ZR_String Name(const ZR_List<ZR_String>& parts, int32_t level) const {
    if (level < 0 || level >= parts.GetCount())
      return ZR_String("");
    const auto found = byCode_.find(Key(JoinCodeParts(parts, level + 1)));
    if (found != byCode_.end() && !model_.chapters[found->second].exactCode)
      return model_.chapters[found->second].description;
    return parts[level];
  }
  // The names of every level of the component's chapter code, joined with ".".
  ZR_String Path(const Comp& component) const {
    ZR_List<ZR_String> parts;
    SplitCodeAtDots(model_.GetChapterCode(component), parts);
    ZR_String path("");
    for (int32_t k = 0; k < parts.GetCount(); ++k) {
      if (k > 0)
        path += ".";
      path += Name(parts, k);
    }
    return path;
  }

private:
  const TakeoffData& model_;
  TextIndex byCode_;
};

// What the merge reads of an element once, rather than once per component: its type name (looked up
// once per type and variation of the build), its internal ID and ID, its measurement-row key. They are
// shared texts: every measurement row and component of the element shares them (ZR_String::Shared)
// instead of holding copies, which made up most of a build's allocations.
class ElementTexts {
public:
  const ZR_String& TypeName(const CQuantity& q) {
    const int64_t pair = (static_cast<int64_t>(q.elementType) << 32) | static_cast<uint32_t>(q.variation);
    auto found = typeNames_.find(pair);
    if (found == typeNames_.end())
      found = typeNames_.emplace(pair, ElementTypeName(q.elementType, q.variation).Shared()).first;
    return found->second;
  }
  const ZR_String& InternalId(const CQuantity& q) {
    Select(q);
    return internalId_;
  }
  const ZR_String& Id(const CQuantity& q) {
    Select(q);
    return id_;
  }
  // The measurement-row key by the settings' subtotals: internal ID, ID, type name, none.
  const ZR_String& RowKey(const CQuantity& q) {
    switch (TakeoffSettings.subtotalsBy) {
      case 1: return InternalId(q);
      case 2: return Id(q);
      case 3: return TypeName(q);
      default: return none_;
    }
  }

  // Gives a new group entry the component's texts shared with every other entry of the build that has
  // an equal component (same code, texts, price and parts), rather than copies of its own.
  void ShareComponent(const Comp& from, Comp& into) {
    std::vector<SharedComp>& same = components_[Key(from.code)];
    auto found = std::find_if(same.begin(), same.end(), [&from](const SharedComp& c) { return c.Equals(from); });
    if (found == same.end())
      found = same.insert(same.end(), SharedComp(from));
    found->CopyInto(into);
  }

private:
  // A component's texts as shared texts.
  struct SharedComp {
    explicit SharedComp(const Comp& c)
        : code(c.code.Shared()), description(c.description.Shared()), brief(c.brief.Shared()), unit(c.unit.Shared()),
          price(c.price), placeholder(c.placeholder) {
      for (int32_t k = 0; k < c.codeParts.GetCount(); ++k)
        parts.push_back(c.codeParts[k].Shared());
    }
    static bool Same(const ZR_String& a, const ZR_String& b) {
      return a.GetLength() == b.GetLength() && std::strcmp(a.GetText(), b.GetText()) == 0;
    }
    bool Equals(const Comp& c) const {
      if (!Same(code, c.code) || !Same(description, c.description) || !Same(brief, c.brief) || !Same(unit, c.unit) ||
          !(price == c.price) || placeholder != c.placeholder || c.codeParts.GetCount() != static_cast<int32_t>(parts.size()))
        return false;
      for (std::size_t k = 0; k < parts.size(); ++k)
        if (!Same(parts[k], c.codeParts[static_cast<int32_t>(k)]))
          return false;
      return true;
    }
    void CopyInto(Comp& c) const {
      c.code = code.Shared();
      c.description = description.Shared();
      c.brief = brief.Shared();
      c.unit = unit.Shared();
      c.price = price;
      c.placeholder = placeholder;
      if (!c.codeParts.SetSize(static_cast<int32_t>(parts.size())))
        return;
      for (std::size_t k = 0; k < parts.size(); ++k)
        c.codeParts[static_cast<int32_t>(k)] = parts[k].Shared();
    }
    ZR_String code, description, brief, unit;
    std::vector<ZR_String> parts;
    double price;
    int32_t placeholder;
  };

  // The element records stay where they are during a build, so the last one's address tells it.
  void Select(const CQuantity& q) {
    if (&q == current_)
      return;
    internalId_ = q.internalId.Shared();
    id_ = q.id.Shared();
    current_ = &q;
  }

  std::unordered_map<int64_t, ZR_String> typeNames_;
  std::unordered_map<std::string, std::vector<SharedComp>> components_;
  const CQuantity* current_ = nullptr;
  ZR_String internalId_;
  ZR_String id_;
  const ZR_String none_{""};
};

// A group's components while they are merged: the list itself, an index by code once it is long enough
// for one to pay, and per component its joined formula text and its measurement rows, handed to the
// list once at the end (appending to them in place would copy them again with every element).
class ComponentSet {
public:
  explicit ComponentSet(ZR_List<CQntComp>* list = nullptr) : list(list) {}

  // Merges component i of the element by code: a new entry carries the element's texts (and, with rows,
  // its first measurement row); a known one sums quantity and cost, takes a state that is not plain,
  // and joins the formula texts with CR LF.
  void Merge(UnitFactors& units, ElementTexts& texts, const CQuantity& q, int32_t i, bool withRows) {
    // A list that lost its block (memory exhausted) takes nothing more.
    if (list->GetCount() != static_cast<int32_t>(codes_.size()))
      return;
    const Comp& component = q.components[i];
    const double result = i < q.results.GetCount() ? q.results[i] : 0.0;
    const CFormulaNumEnum state = i < q.states.GetCount() ? q.states[i] : NumValid;
    // The records carry no cost of their own: it is the quantity in the component's unit times its unit
    // price, and nothing for a quantity that is no number.
    const bool number = state != NumUndefined && state != NumInfinite;
    const double cost = number ? units.Convert(result, component.unit) * component.price : 0.0;
    const char* formula = i < q.descriptions.GetCount() ? q.descriptions[i].GetText() : "";
    const int32_t known = Find(std::string_view(component.code.GetText()));
    int32_t at = known;
    if (known >= 0) {
      CQntComp& entry = (*list)[known];
      entry.quantity += result;
      if (state != NumValid)
        entry.status = state;
      entry.secondValue += cost;
      std::string& joined = pending_[static_cast<std::size_t>(known)].formula;
      if (!joined.empty())
        joined += "\r\n";
      if (*formula != '\0')
        joined += formula;
    } else {
      const bool missing = i < q.flags.GetCount() && q.flags[i];
      at = list->GetCount();
      // Filled in its slot: an entry built aside would be copied whole once more on its way in.
      if (!list->SetSize(at + 1))
        return;
      CQntComp& entry = (*list)[at];
      texts.ShareComponent(component, entry.component);
      entry.missing = missing;
      entry.quantity = result;
      entry.status = state;
      entry.secondValue = cost;
      entry.text1 = texts.InternalId(q).Shared();
      entry.text2 = texts.Id(q).Shared();
      entry.text3 = texts.TypeName(q).Shared();
      entry.number = StoryOf(q);
      pending_.push_back(Pending{formula, {}});
      // The entry's own code text stays where it is while the list grows: only the entries move.
      codes_.push_back(std::string_view(entry.component.code.GetText()));
      if (!byCode_.Empty() || codes_.size() > kLinearLimit)
        Index();
    }
    if (withRows)
      pending_[static_cast<std::size_t>(at)].rows.emplace_back(
          texts.RowKey(q).Shared(), result, static_cast<int32_t>(state), texts.InternalId(q).Shared(),
          texts.Id(q).Shared(), texts.TypeName(q).Shared(), StoryOf(q), ZR_String(formula));
  }

  // Hands the formula texts and the measurement rows to the components.
  void Finish() {
    for (std::size_t c = 0; c < pending_.size() && static_cast<int32_t>(c) < list->GetCount(); ++c) {
      CQntComp& entry = (*list)[static_cast<int32_t>(c)];
      entry.formulaText = pending_[c].formula.c_str();
      std::vector<CQntCompData>& rows = pending_[c].rows;
      if (rows.empty() || !entry.rows.SetSize(static_cast<int32_t>(rows.size())))
        continue;
      for (std::size_t r = 0; r < rows.size(); ++r)
        entry.rows[static_cast<int32_t>(r)] = std::move(rows[r]);
    }
    pending_.clear();
  }

  ZR_List<CQntComp>* list;

private:
  static constexpr std::size_t kLinearLimit = 8;
  struct Pending {
    std::string formula;
    std::vector<CQntCompData> rows;
  };

  struct CodeAt {
    const std::vector<std::string_view>& codes;
    std::string_view operator()(int32_t c) const { return codes[static_cast<std::size_t>(c)]; }
  };

  // A short list is searched from the front; a longer one through the index, built once it is needed.
  int32_t Find(std::string_view code) {
    if (!byCode_.Empty())
      return byCode_.Find(code, CodeAt{codes_});
    for (std::size_t c = 0; c < codes_.size(); ++c)
      if (codes_[c] == code)
        return static_cast<int32_t>(c);
    return -1;
  }
  // Indexes the newest code, and every earlier one when the index is new.
  void Index() {
    const std::size_t from = byCode_.Empty() ? 0 : codes_.size() - 1;
    for (std::size_t c = from; c < codes_.size(); ++c) {
      byCode_.Find(codes_[c], CodeAt{codes_});
      byCode_.Add(static_cast<int32_t>(c));
    }
  }

  std::vector<std::string_view> codes_;
  // Looked up once per (element, component) link: a table of hashes, no node per code to chase.
  TextSlots byCode_;
  std::vector<Pending> pending_;
};

void SortByCode(ZR_List<CQntComp>& components) {
  ZR_SortList(components, [](const void* a, const void* b, void*) {
    return TextLess(static_cast<const CQntComp*>(a)->component.code, static_cast<const CQntComp*>(b)->component.code);
  }, nullptr);
}

void MergeAndSortRows(ZR_List<CQntComp>& components) {
  if (TakeoffSettings.subtotalsBy == 4)
    return;
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    components[i].MergeRows();
    components[i].SortRows();
  }
}

// Every component of every element merged by code into one list, sorted by code; withRows keeps the
// measurement rows, merged and sorted by key unless there are no subtotals. The lists read the rows only
// with subtotals, so their builders keep them only then; the outside formats always read them.
void MergeAllByCode(const TakeoffData& model, ZR_List<CQntComp>& merged, bool withRows) {
  merged.Clear();
  ComponentSet set(&merged);
  ElementTexts texts;
  UnitFactors units(model);
  for (int32_t e = 0; e < model.quantities.GetCount(); ++e)
    for (int32_t i = 0; i < model.quantities[e].components.GetCount(); ++i)
      set.Merge(units, texts, model.quantities[e], i, withRows);
  set.Finish();
  SortByCode(merged);
  MergeAndSortRows(merged);
}

// The distinct chapters of a component list (first seen wins), sorted by chapter code.
void DistinctChapters(const TakeoffData& model, const ChapterNames& names, const ZR_List<CQntComp>& components,
                      ZR_List<CPath>& chapters, std::vector<ZR_String>& pathOfComponent) {
  chapters.Clear();
  pathOfComponent.clear();
  std::unordered_map<std::string, bool> seen;
  for (int32_t c = 0; c < components.GetCount(); ++c) {
    const Comp& component = components[c].component;
    pathOfComponent.push_back(names.Path(component));
    if (seen.emplace(Key(pathOfComponent.back()), true).second)
      chapters.Insert(CPath(pathOfComponent.back(), model.GetChapterCode(component)), -1);
  }
  ZR_SortList(chapters, [](const void* a, const void* b, void*) {
    return TextLess(static_cast<const CPath*>(a)->code, static_cast<const CPath*>(b)->code);
  }, nullptr);
}

// The chapter records of one chapter entry, level by level, found among records (through index) or
// appended; the deepest one gets the leaf path. With codes the records carry their chapter code.
void AddChapterRecords(const ChapterNames& chapterNames, const CPath& chapter, ZR_List<CQuantityReal>& records,
                       TextIndex& index, bool withCodes, ZR_String* firstKey, IntPair* firstPair, bool& firstAdded) {
  ZR_List<ZR_String> parts;
  SplitCodeAtDots(chapter.code, parts);
  ZR_String names("");
  ZR_String codes("");
  for (int32_t k = 0; k < parts.GetCount(); ++k) {
    const ZR_String name = chapterNames.Name(parts, k);
    codes += parts[k];
    const std::string key = Key(names) + '\n' + Key(name);
    if (index.find(key) == index.end()) {
      CQuantityReal record;
      record.secondText = name;
      record.fourthText = names;
      if (withCodes)
        record.thirdText = codes;
      if (!firstAdded) {
        if (firstKey != nullptr)
          record.firstText = *firstKey;
        if (firstPair != nullptr)
          record.pair = *firstPair;
        firstAdded = true;
      }
      index.emplace(key, records.GetCount());
      records.Insert(record, -1);
    }
    if (k == parts.GetCount() - 1)
      records[records.GetCount() - 1].fifthText = names + name;
    names += name;
    names += ".";
    codes += ".";
  }
}

// Moves a component from one list into another list's slot without copying it: list elements are
// relocatable byte for byte (the lists themselves move them so), so the two swap their bytes and the
// source keeps the slot's empty value.
void SwapComponents(CQntComp& a, CQntComp& b) {
  alignas(CQntComp) unsigned char buffer[sizeof(CQntComp)];
  std::memcpy(buffer, static_cast<void*>(&a), sizeof(CQntComp));
  std::memcpy(static_cast<void*>(&a), static_cast<void*>(&b), sizeof(CQntComp));
  std::memcpy(static_cast<void*>(&b), buffer, sizeof(CQntComp));
}

// Gives every record from first on that has a leaf path the components filed under it, moved out of
// the working list (each component has one chapter path, so it goes to one record at most).
void FileComponents(ZR_List<CQuantityReal>& records, int32_t first, ZR_List<CQntComp>& components,
                    const std::vector<ZR_String>& pathOfComponent) {
  std::unordered_map<std::string, std::vector<int32_t>> byPath;
  for (int32_t c = 0; c < components.GetCount(); ++c)
    byPath[Key(pathOfComponent[static_cast<std::size_t>(c)])].push_back(c);
  for (int32_t r = first; r < records.GetCount(); ++r) {
    CQuantityReal& record = records[r];
    if (record.fifthText.GetLength() <= 0)
      continue;
    const auto found = byPath.find(Key(record.fifthText));
    if (found == byPath.end())
      continue;
    const int32_t base = record.components.GetCount();
    if (!record.components.SetSize(base + static_cast<int32_t>(found->second.size())))
      continue;
    for (std::size_t k = 0; k < found->second.size(); ++k)
      SwapComponents(record.components[base + static_cast<int32_t>(k)], components[found->second[k]]);
    byPath.erase(found);
    SortByCode(record.components);
  }
}

}  // namespace

ZR_String TakeoffData::GetChapterCode(const Comp& component) const {
  return JoinCodeParts(component.codeParts, component.codeParts.GetCount() - 1);
}

ZR_String TakeoffData::GetChapterName(const ZR_String& code, int32_t level) const {
  return ChapterNames(*this).Name(code, level);
}

ZR_String TakeoffData::GetChapterPath(const Comp& component) const { return ChapterNames(*this).Path(component); }

void TakeoffData::GroupByElementKey(ZR_List<CQuantityReal>& groups, bool finish) {
  groups.Clear();
  total = 0.0;
  listTotal = ListAmount::Of(0.0, TakeoffSettings.currencyDecimals);
  const int32_t mode = TakeoffSettings.GetListOrder();
  const bool byInternalId = mode == 0 || mode == 1;
  TextIndex byKey;
  std::vector<ComponentSet> sets;
  ElementTexts texts;
  UnitFactors units(*this);
  for (int32_t e = 0; e < quantities.GetCount(); ++e) {
    const CQuantity& q = quantities[e];
    const ZR_String& key = byInternalId ? q.internalId : q.id;
    const auto [at, added] = byKey.emplace(Key(key), groups.GetCount());
    if (added) {
      if (!groups.SetSize(groups.GetCount() + 1))
        break;
      groups[groups.GetCount() - 1].firstText = key;
      sets.emplace_back();
    }
    ComponentSet& set = sets[static_cast<std::size_t>(at->second)];
    set.list = &groups[at->second].components;  // the list's block may have moved with an insertion
    for (int32_t i = 0; i < q.components.GetCount(); ++i)
      set.Merge(units, texts, q, i, false);
  }
  for (int32_t g = 0; g < groups.GetCount(); ++g) {
    sets[static_cast<std::size_t>(g)].list = &groups[g].components;
    sets[static_cast<std::size_t>(g)].Finish();
    SortByCode(groups[g].components);
  }
  ZR_SortList(groups, [](const void* a, const void* b, void*) {
    return TextLess(static_cast<const CQuantityReal*>(a)->firstText, static_cast<const CQuantityReal*>(b)->firstText);
  }, nullptr);
  if (finish)
    ResetGroupTotals(groups, false);
}

void TakeoffData::GroupByElementType(ZR_List<CQuantityReal>& groups, bool finish) {
  groups.Clear();
  total = 0.0;
  listTotal = ListAmount::Of(0.0, TakeoffSettings.currencyDecimals);
  std::unordered_map<int64_t, int32_t> byPair;
  std::vector<ComponentSet> sets;
  ElementTexts texts;
  UnitFactors units(*this);
  for (int32_t e = 0; e < quantities.GetCount(); ++e) {
    const CQuantity& q = quantities[e];
    const int64_t pair = (static_cast<int64_t>(q.elementType) << 32) | static_cast<uint32_t>(q.variation);
    const auto [at, added] = byPair.emplace(pair, groups.GetCount());
    if (added) {
      if (!groups.SetSize(groups.GetCount() + 1))
        break;
      groups[groups.GetCount() - 1].pair.first = q.elementType;
      groups[groups.GetCount() - 1].pair.second = q.variation;
      sets.emplace_back();
    }
    ComponentSet& set = sets[static_cast<std::size_t>(at->second)];
    set.list = &groups[at->second].components;
    for (int32_t i = 0; i < q.components.GetCount(); ++i)
      set.Merge(units, texts, q, i, false);
  }
  for (int32_t g = 0; g < groups.GetCount(); ++g) {
    sets[static_cast<std::size_t>(g)].list = &groups[g].components;
    sets[static_cast<std::size_t>(g)].Finish();
    SortByCode(groups[g].components);
  }
  ZR_SortList(groups, [](const void* a, const void* b, void*) { return TypeNameLess(a, b); }, nullptr);
  if (finish)
    ResetGroupTotals(groups, false);
}

bool TypeNameLess(const void* a, const void* b) {
  const CQuantityReal& x = *static_cast<const CQuantityReal*>(a);
  const CQuantityReal& y = *static_cast<const CQuantityReal*>(b);
  return ZR_String::SortsBefore(ElementTypeName(x.pair.first, x.pair.second), ElementTypeName(y.pair.first, y.pair.second));
}

void TakeoffData::GroupByCode(ZR_List<CQuantityReal>& groups, bool finish) {
  groups.Clear();
  total = 0.0;
  listTotal = ListAmount::Of(0.0, TakeoffSettings.currencyDecimals);
  bool any = false;
  for (int32_t e = 0; e < quantities.GetCount() && !any; ++e)
    any = quantities[e].components.GetCount() > 0;
  if (!any)
    return;
  groups.Insert(CQuantityReal(), -1);
  MergeAllByCode(*this, groups[0].components, TakeoffSettings.subtotalsBy != 4);
  if (finish)
    ResetGroupTotals(groups, true);
}

void TakeoffData::GroupByCodeWithChapters() {
  rows.Clear();
  total = 0.0;
  listTotal = ListAmount::Of(0.0, TakeoffSettings.currencyDecimals);
  ZR_List<CQntComp> working;
  MergeAllByCode(*this, working, TakeoffSettings.subtotalsBy != 4);
  ZR_List<CPath> chapters;
  std::vector<ZR_String> pathOfComponent;
  const ChapterNames names(*this);
  DistinctChapters(*this, names, working, chapters, pathOfComponent);
  TextIndex index;
  bool firstAdded = true;  // no key on code chapters
  for (int32_t c = 0; c < chapters.GetCount(); ++c)
    AddChapterRecords(names, chapters[c], rows, index, true, nullptr, nullptr, firstAdded);
  FileComponents(rows, 0, working, pathOfComponent);
  LinkChapterRecords(0);
}

void TakeoffData::GroupByKeyWithChapters() {
  const int32_t mode = TakeoffSettings.GetListOrder();
  ZR_List<CQuantityReal> keyGroups;
  if (mode == 5)
    GroupByElementType(keyGroups, false);
  else
    GroupByElementKey(keyGroups, false);
  // Emptied here too: the builders must give the same rows however often they run on one computation.
  rows.Clear();
  total = 0.0;
  listTotal = ListAmount::Of(0.0, TakeoffSettings.currencyDecimals);
  const ChapterNames names(*this);
  for (int32_t g = 0; g < keyGroups.GetCount(); ++g) {
    CQuantityReal& group = keyGroups[g];
    const int32_t first = rows.GetCount();
    ZR_List<CPath> chapters;
    std::vector<ZR_String> pathOfComponent;
    DistinctChapters(*this, names, group.components, chapters, pathOfComponent);
    // Records are looked up only among those this key group added.
    TextIndex index;
    bool firstAdded = false;
    ZR_String key = group.firstText;
    IntPair pair = group.pair;
    for (int32_t c = 0; c < chapters.GetCount(); ++c)
      AddChapterRecords(names, chapters[c], rows, index, false, mode == 5 ? nullptr : &key,
                        mode == 5 ? &pair : nullptr, firstAdded);
    FileComponents(rows, first, group.components, pathOfComponent);
    LinkChapterRecords(first);
  }
  SumKeyGroups(mode);
}

// --- Rows of the exports ------------------------------------------------------------------------------

void TakeoffData::BuildExportRows() {
  rows.Clear();
  total = 0.0;
  listTotal = ListAmount::Of(0.0, TakeoffSettings.currencyDecimals);
  ZR_List<CQntComp> merged;
  MergeAllByCode(*this, merged, true);
  std::vector<ZR_String> chapterOf;
  std::vector<ZR_String> distinct;
  TextIndex seen;
  for (int32_t i = 0; i < merged.GetCount(); ++i) {
    chapterOf.push_back(GetChapterCode(merged[i].component));
    if (seen.emplace(Key(chapterOf.back()), 0).second)
      distinct.push_back(chapterOf.back());
  }
  // The exports nest chapters as a tree: the components without a chapter (an empty chapter code) stand
  // at its top, before every chapter.
  std::stable_sort(distinct.begin(), distinct.end(), [](const ZR_String& a, const ZR_String& b) {
    return a.GetLength() <= 0 ? b.GetLength() > 0 : TextLess(a, b);
  });
  TextIndex rowOfCode;
  auto rowOf = [this, &rowOfCode](const ZR_String& code) {
    const auto [at, added] = rowOfCode.emplace(Key(code), rows.GetCount());
    if (added) {
      CQuantityReal row;
      row.firstText = code;
      rows.Insert(row, -1);
    }
    return at->second;
  };
  std::unordered_map<std::string, std::vector<int32_t>> byChapter;
  for (int32_t i = 0; i < merged.GetCount(); ++i)
    byChapter[Key(chapterOf[static_cast<std::size_t>(i)])].push_back(i);
  for (const ZR_String& chapter : distinct) {
    ZR_List<ZR_String> parts;
    SplitCodeAtDots(chapter, parts);
    // Every level above the chapter gets its heading row first, so the writers can nest them.
    for (int32_t k = 1; k < parts.GetCount(); ++k)
      rowOf(JoinCodeParts(parts, k));
    const int32_t r = rowOf(chapter);
    for (int32_t i : byChapter[Key(chapter)])
      rows[r].components.Insert(merged[i], -1);
  }
  SumTotals();
}

void TakeoffData::BuildListOrderRows() {
  rows.Clear();
  total = 0.0;
  listTotal = ListAmount::Of(0.0, TakeoffSettings.currencyDecimals);
  const int32_t mode = TakeoffSettings.GetListOrder();
  if (mode < 0)
    return;
  if (mode == 7) {
    BuildExportRows();
    return;
  }
  // Without chapters: the key groups of the order (the chapter modes group by the same keys).
  if (mode == 6)
    GroupByCode(rows, false);
  else if (mode >= 4)
    GroupByElementType(rows, false);
  else
    GroupByElementKey(rows, false);
  SumTotals();
}

void TakeoffData::UpdateAllChapterFlags(CPriceList* progress) {
  int32_t counter = 0;
  if (progress != nullptr)
    progress->StartProgress(chapters.GetCount(), 14);
  for (int32_t c = 0; c < chapters.GetCount(); ++c) {
    if (progress != nullptr)
      progress->StepProgress(counter, true);
    UpdateChapterFlags(c);
  }
  if (progress != nullptr)
    progress->EndProgress();
}
