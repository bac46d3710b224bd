/*
 * Keeps component links as fixed-size records in a host data handle and brings their price list
 * texts up to date. CUData turns nine texts into one record and back. A refresh copies each record
 * out of the handle, looks its code up in the price list, changes four fields and writes the
 * record back in place; RefreshElementLinks puts this between the host's read and write of an
 * element's user data. The last two methods turn text lines into records and records into lines.
 */
#include "takeoff/quantities/ComponentLinks.h"

#include <cstring>

#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// Each offset is the one before plus that field's size, and the last field ends at the record
// size: 1794 + 156 = 1950. A change to one size moves every later offset.
constexpr int32_t kOffsets[CUData::FieldCount] = {0, 1024, 1124, 1174, 1224, 1274, 1774, 1784, 1794};
constexpr int32_t kSizes[CUData::FieldCount] = {1024, 100, 50, 50, 50, 500, 10, 10, 156};

}  // namespace

int32_t CUData::Offset(Field field) { return kOffsets[field]; }
int32_t CUData::FieldSize(Field field) { return kSizes[field]; }

CUData::CUData() { std::memset(bytes_, 0, sizeof bytes_); }

CUData::CUData(const ZR_String& code, const ZR_String& brief, const ZR_String& unit, const ZR_String& priceText,
               const ZR_String& currency, const ZR_String& formula, const ZR_String& conditionOperator,
               const ZR_String& threshold, const ZR_String& subject)
    : CUData() {
  // The order must follow the Field enum, because the loop uses the position as the field.
  const ZR_String* texts[FieldCount] = {&code, &brief, &unit, &priceText, &currency, &formula, &conditionOperator,
                                        &threshold, &subject};
  for (int32_t f = 0; f < FieldCount; ++f)
    SetField(static_cast<Field>(f), *texts[f]);
}

CUData CUData::FromBytes(const uint8_t* bytes) {
  CUData record;
  std::memcpy(record.bytes_, bytes, Size);
  return record;
}

ZR_String CUData::Get(Field field) const {
  const char* at = reinterpret_cast<const char*>(bytes_ + kOffsets[field]);
  return ZR_String(at, static_cast<int32_t>(strnlen(at, static_cast<std::size_t>(kSizes[field]))));
}

void CUData::SetField(Field field, const ZR_String& text) {
  uint8_t* at = bytes_ + kOffsets[field];
  // Clearing the whole field removes the tail of a longer old text and leaves the closing NUL, as
  // at most size - 1 bytes are copied: a 12-byte Operator text keeps 9.
  std::memset(at, 0, static_cast<std::size_t>(kSizes[field]));
  const int32_t length = text.GetLength() > 0 ? text.GetLength() : 0;
  const int32_t n = length < kSizes[field] - 1 ? length : kSizes[field] - 1;
  std::memcpy(at, text.GetText(), static_cast<std::size_t>(n));
}

void CUData::UpdateDatabaseTexts(const ZR_String& brief, const ZR_String& unit, const ZR_String& priceText,
                                 const ZR_String& currency) {
  SetField(Brief, brief);
  SetField(Unit, unit);
  SetField(PriceText, priceText);
  SetField(Currency, currency);
}

int32_t LinkRecordCount(GSHandle data) {
  if (data == nullptr)
    return 0;
  // The division drops an incomplete tail: 4000 bytes count as 2 records.
  return static_cast<int32_t>(BMGetHandleSize(data) / CUData::Size);
}

CUData LinkRecordAt(GSHandle data, int32_t r) {
  return CUData::FromBytes(reinterpret_cast<const uint8_t*>(*data) + static_cast<std::size_t>(r) * CUData::Size);
}

ComponentCodeIndex IndexComponentsByCode() {
  ComponentCodeIndex index;
  index.reserve(static_cast<std::size_t>(TakeoffModel.components.GetCount()));
  for (int32_t i = 0; i < TakeoffModel.components.GetCount(); ++i) {
    const char* code = TakeoffModel.components[i].code.GetText();
    // A null text cannot become a string key. try_emplace leaves an existing entry alone, so the
    // first of two equal codes stays.
    if (code != nullptr)
      index.try_emplace(code, i);
  }
  return index;
}

int32_t RefreshLinkRecords(GSHandle data, const ComponentCodeIndex* index) {
  ComponentCodeIndex own;
  if (index == nullptr) {
    own = IndexComponentsByCode();
    index = &own;
  }
  int32_t refreshed = 0;
  const int32_t n = LinkRecordCount(data);
  for (int32_t r = 1; r < n; ++r) {
    CUData record = LinkRecordAt(data, r);
    const ZR_String code = record.Get(CUData::Code);
    const auto found = index->find(code.GetText() != nullptr ? code.GetText() : "");
    // The range check covers an index built before the list became shorter. A position still in
    // range is used as it is, so the index must match the present list.
    if (found == index->end() || found->second >= TakeoffModel.components.GetCount())
      continue;
    const Comp& component = TakeoffModel.components[found->second];
    record.UpdateDatabaseTexts(component.brief, component.unit, component.GetPriceShortText(), TakeoffSettings.currency);
    std::memcpy(reinterpret_cast<uint8_t*>(*data) + static_cast<std::size_t>(r) * CUData::Size, record.Bytes(), CUData::Size);
    ++refreshed;
  }
  return refreshed;
}

bool RefreshElementLinks(const API_Elem_Head& head, const ComponentCodeIndex* index) {
  API_ElementUserData userData{};
  if (HostElementUserDataGet(&head, &userData) != NoError)
    return false;
  bool ok = false;
  // A single record is just the placeholder, so nothing is written back.
  if (LinkRecordCount(userData.dataHdl) > 1) {
    RefreshLinkRecords(userData.dataHdl, index);
    userData.dataVersion = LinkDataVersion;
    userData.platformSign = LinkPlatformSign;
    userData.flags = LinkDataFlags;
    ok = HostElementUserDataSet(&head, &userData) == NoError;
  }
  // The handle is released here whether or not the write was made or accepted.
  BMKillHandle(&userData.dataHdl);
  return ok;
}

// --- Component-link files: one line per link, its element key first -------------------------------------

void CPriceList::ParseLinkLine() {
  const int32_t n = fields.GetCount();
  if (n < 2 || targetLinks == nullptr || targetLinkKeys == nullptr)
    return;
  // Key and link are appended together, so both lists stay in step.
  targetLinkKeys->Insert(fields[0], -1);
  ZR_String texts[CUData::FieldCount];
  for (int32_t f = 0; f < CUData::FieldCount; ++f)
    texts[f] = f + 1 < n ? fields[f + 1] : ZR_String("");
  texts[CUData::PriceText] = texts[CUData::PriceText].ReplaceChar(',', '.');
  targetLinks->Insert(CUData(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7], texts[8]), -1);
}

void CPriceList::AddLinkLines() {
  // Cleared before the check, so no earlier lines remain when there are no links.
  lines.Clear();
  if (targetLinks == nullptr)
    return;
  for (int32_t i = 0; i < targetLinks->GetCount(); ++i) {
    ZR_String line = linkPrefix;
    for (int32_t f = 0; f < CUData::FieldCount; ++f)
      line += "\t" + (*targetLinks)[i].Get(static_cast<CUData::Field>(f));
    lines.Insert(line + "\r\n", -1);
  }
}
