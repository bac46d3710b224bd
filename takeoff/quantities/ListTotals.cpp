// The totals a list prints, computed by the model: every component's amount rounded once to the
// currency decimals, and every subtotal and total the sum of the rounded amounts it covers, each summed
// on its own rather than read off running sums, so that a list always adds up.
#include <cstring>

#include "takeoff/quantities/ElementTypeNames.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

ListAmount Zero() { return ListAmount::Of(0.0, TakeoffSettings.currencyDecimals); }

// Rounds the components' amounts and answers their sum.
ListAmount ComponentsAmount(ZR_List<CQntComp>& components) {
  ListAmount sum = Zero();
  for (int32_t c = 0; c < components.GetCount(); ++c) {
    components[c].listAmount = ListAmount::Of(components[c].secondValue, TakeoffSettings.currencyDecimals);
    sum += components[c].listAmount;
  }
  return sum;
}

}  // namespace

ZR_String ListGroupKey(const CQuantityReal& group, int32_t mode) {
  return mode == 4 || mode == 5 ? ElementTypeName(group.pair.first, group.pair.second) : group.firstText;
}

// The links are those of the chapter tree; the totals are computed whatever the switches, which only
// decide whether the layouts print them.
void TakeoffData::LinkChapterRecords(int32_t first) {
  const int32_t n = rows.GetCount();
  if (first < 0 || first >= n)
    return;
  if (first == 0)
    listTotal = Zero();
  std::vector<ListAmount> own(static_cast<std::size_t>(n - first));
  for (int32_t i = first; i < n; ++i) {
    own[static_cast<std::size_t>(i - first)] = ComponentsAmount(rows[i].components);
    listTotal += own[static_cast<std::size_t>(i - first)];
  }
  total = listTotal.Value();
  for (int32_t i = first; i < n; ++i) {
    CQuantityReal& record = rows[i];
    const ZR_String path = record.fourthText + record.secondText;
    const int32_t length = path.GetLength();
    ListAmount sum = own[static_cast<std::size_t>(i - first)];
    int32_t last = i;
    for (int32_t j = i + 1; j < n; ++j) {
      if (std::strncmp(rows[j].fourthText.GetText(), path.GetText(), static_cast<std::size_t>(length)) != 0)
        break;
      last = j;
      sum += own[static_cast<std::size_t>(j - first)];
    }
    record.number = last;
    record.listAmount = sum;
    record.amount = sum.Value();
  }
}

void TakeoffData::ResetGroupTotals(ZR_List<CQuantityReal>& groups, bool firstOnly) {
  listTotal = Zero();
  for (int32_t g = 0; g < groups.GetCount(); ++g) {
    const ListAmount sum = ComponentsAmount(groups[g].components);
    if (!firstOnly || g == 0) {
      groups[g].listAmount = sum;
      groups[g].amount = sum.Value();
    }
    listTotal += sum;
  }
  total = listTotal.Value();
}

void TakeoffData::SumTotals() { ResetGroupTotals(rows, false); }

void TakeoffData::SumKeyGroups(int32_t mode) {
  int32_t opening = -1;
  for (int32_t k = 0; k < rows.GetCount(); ++k) {
    if (opening < 0 || ListGroupKey(rows[k], mode).GetLength() > 0) {
      opening = k;
      rows[k].keyAmount = Zero();
    }
    for (int32_t c = 0; c < rows[k].components.GetCount(); ++c)
      rows[opening].keyAmount += rows[k].components[c].listAmount;
  }
}
