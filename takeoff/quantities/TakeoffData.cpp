/*
 * Turns the collected elements into quantity records, then orders those records and formats their
 * values. ComputeQuantities makes each element's database current and calls its measuring member
 * through measureElement; AddMeasuredQuantities then reads the element's links and appends its
 * record. The links pass through the global TakeoffLinks, which holds one element's links at a
 * time and is refilled for the next, so a record has to be built before another element is read.
 * Unit conversion happens only when a value is formatted or asked for, through the model's unit
 * assignments.
 */
#include "takeoff/quantities/TakeoffData.h"

#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/Units.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/ElementMeasuring.h"

TakeoffData TakeoffModel;
ComponentLinkLists TakeoffLinks;
TakeoffData::MeasureElementProc TakeoffData::measureElement = &MeasureElementOfType;

namespace {

// The database layer's checks read the current database's name from the model.
const bool databaseNameRegistered = (RegisterCurrentDatabaseName(&TakeoffModel.databaseName), true);

}  // namespace

// Each new text is searched for in the list being extended, so "m2" followed by "M2" leaves one
// entry, spelled as first met.
void TakeoffData::BuildUnitList() {
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    const ZR_String& unit = components[i].unit;
    int32_t index = -1;
    if (unit.GetLength() > 0 && !units.Find(NameEqualsNoCase, index, &unit))
      units.Insert(CUdm(unit, 0), -1);
  }
}

void TakeoffData::SortChapters(bool (*less)(const void*, const void*, void*), void* user) {
  ZR_SortList(chapters, less, user);
}

void TakeoffData::SortComponents(bool (*less)(const void*, const void*, void*), void* user) {
  ZR_SortList(components, less, user);
}

void TakeoffData::ReadComponentLinks(int32_t position, bool withLinks) {
  TakeoffLinks.Clear();
  if (!withLinks || position < 0 || position >= elements.GetCount())
    return;
  API_ElementUserData userData{};
  if (HostElementUserDataGet(&elements[position].header, &userData) != NoError)
    return;
  const int32_t n = LinkRecordCount(userData.dataHdl);
  // Record 0 is not read as a link, so user data with a single record yields none.
  for (int32_t r = 1; r < n; ++r) {
    const CUData record = LinkRecordAt(userData.dataHdl, r);
    const ZR_String code = record.Get(CUData::Code);
    int32_t index = -1;
    Comp component;
    bool missing = false;
    // The price list wins over the link: the texts and price stored in the link serve only when
    // its code is no longer listed.
    if (components.Find(CodeEquals, index, &code)) {
      component = components[index];
    } else if (TakeoffSettings.missingComponents == 1) {
      component = Comp(code, "", record.Get(CUData::Brief), record.Get(CUData::Unit),
                       ReadPriceField(record.Get(CUData::PriceText)));
      missing = true;
    } else {
      // Skipped before any insert, so the six lists stay the same length and index i means the
      // same link in each.
      continue;
    }
    // Rounds this copy only; the price list keeps its own price.
    component.price = RoundViaText(component.price, TakeoffSettings.currencyDecimals);
    TakeoffLinks.components.Insert(component, -1);
    TakeoffLinks.missing.Insert(missing, -1);
    TakeoffLinks.formulas.Insert(record.Get(CUData::Formula), -1);
    TakeoffLinks.operators.Insert(record.Get(CUData::Operator), -1);
    TakeoffLinks.subjects.Insert(record.Get(CUData::Subject), -1);
    TakeoffLinks.thresholds.Insert(record.Get(CUData::Threshold), -1);
  }
  BMKillHandle(&userData.dataHdl);
}

void TakeoffData::AddMeasuredQuantities(int32_t position, bool withLinks, const MeasuredElement& measured) {
  ReadComponentLinks(position, withLinks);
  if (position < 0 || position >= elements.GetCount())
    return;
  if (withLinks)
    quantities.Insert(CQuantity(elements[position], measured, TakeoffLinks, parsedFormulas), -1);
  else
    quantities.Insert(CQuantity(elements[position], measured), -1);
}

namespace {

// The host types that have a measuring member.
bool IsMeasured(int32_t type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 17: case 18:
    case 19: case 20: case 21: case 23: case 37: case 39: case 40: case 41: case 42:
      return true;
    default:
      return false;
  }
}

}  // namespace

GSErrCode TakeoffData::ComputeQuantities(bool withLinks) {
  // Elements mostly share a few formulas: each text is parsed once in the run.
  parsedFormulas.Clear();
  TakeoffLinks.Clear();
  quantities.Clear();
  rows.Clear();
  total = 0.0;
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    // An element without an entry, or with an index outside the database list, is taken from the
    // floor plan.
    const int32_t database = i < elementDatabases.GetCount() ? elementDatabases[i] : -1;
    API_DatabaseInfo info{};
    if (database < 0 || database >= databases.GetCount())
      info.typeID = APIWind::FloorPlan;
    else
      info = databases[database].info;
    // An element whose database cannot be made current gets no record, and the result does not
    // report it.
    if (ZR_SetCurrentDatabase(info) != NoError)
      continue;
    // Passes i by reference: measuring may remove the element and step i back, which is why the
    // loop also rereads the count.
    if (IsMeasured(elements[i].header.typeID) && measureElement != nullptr)
      measureElement(*this, i, withLinks);
    TakeoffLinks.components.Clear();
  }
  parsedFormulas.Clear();
  return ZR_SetCurrentDatabaseKind(APIWind::FloorPlan);
}

// Order within a kind is kept: records B1, A1, B2 with kind A switched on before B become A1, B1,
// B2. Without records it returns at once and leaves counts untouched.
void TakeoffData::SortQuantitiesByKind(int32_t counts[24]) {
  if (quantities.GetCount() == 0)
    return;
  ZR_List<CQuantity> pending = quantities;
  quantities.Clear();
  for (int32_t s = 0; s < 24; ++s) {
    counts[s] = 0;
    if (TakeoffSettings.elementKinds[s] != 1)
      continue;
    const int32_t type = ListKindToElemType(s);
    for (int32_t k = 0; k < pending.GetCount();) {
      if (pending[k].elementType == type) {
        quantities.Insert(pending[k], -1);
        // The next record moves into place k, so k advances only when nothing was taken. Whatever
        // remains in pending after the last kind is dropped.
        pending.Delete(k);
        ++counts[s];
      } else {
        ++k;
      }
    }
  }
}

double TakeoffData::ConvertToUnit(double value, const ZR_String& unit) const {
  int32_t index = -1;
  // A negative length stands for a missing text, which is looked up as "".
  const ZR_String key = unit.GetLength() < 0 ? ZR_String("") : unit;
  if (!units.Find(NameEqualsNoCase, index, &key))
    return value;
  const double factor = UnitFactor(units[index].code);
  return factor != 1.0 ? value * factor : value;
}

// The status decides before the number does: 2.5 with a unit factor of 100 is formatted as 250,
// but an undefined or infinite quantity never shows its value.
ZR_String FormatQuantityText(double value, const ZR_String& unit, int32_t status, int32_t decimals) {
  const double converted = TakeoffModel.ConvertToUnit(value, unit);
  if (status == QuantityUndefined)
    return ZR_String("****");
  if (status == QuantityInfinite)
    return ZR_String("INF");
  return ZR_String::FormatDouble(converted, decimals);
}
