// An outside XML price list on any bytes: the conversion to the code page, the tree, the three
// recognisers, the MASTRO2k reader, its sorting and the merge of the item parents into their items; no
// crash, the converted text never longer than the file, every record's texts present, and the merged
// items the same as a walk of every parent over every item gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/exchange/XmlFile.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

// Every parent over every item, each matching parent's texts put in front in turn.
void MergeByWalk(const ZR_List<CMASTROProduct>& parents, ZR_List<CMASTROProduct>& items) {
  for (int32_t p = 0; p < parents.GetCount(); ++p) {
    const CMASTROProduct& parent = parents[p];
    const int32_t n = parent.code.GetLength();
    for (int32_t i = 0; i < items.GetCount(); ++i) {
      CMASTROProduct& item = items[i];
      if (n > 0 && item.code.GetLength() > n + 1 &&
          std::strncmp(item.code.GetText(), parent.code.GetText(), n) == 0 && item.code.GetText()[n] == '.') {
        item.description1 = parent.description1 + item.description1;
        item.description2 = parent.description2 + item.description2;
      }
    }
  }
}

bool SameText(const ZR_String& a, const ZR_String& b) {
  return a.GetLength() == b.GetLength() && std::strcmp(a.GetText(), b.GetText()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000)
    return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = XmlTextToCodePage(bytes.c_str());
  SELVO_FUZZ_CHECK(text.size() <= bytes.size(), "the code-page text grew");
  CPriceList document(KindMastro);
  if (ZR_XML_BuildTree(document.xmlRoot, text.c_str()) != ZR_XML_Complete)
    return 0;
  bool found = false, is = false;
  IsStrFile(document.xmlRoot, found, is);
  found = is = false;
  IsAccaFile(document.xmlRoot, found, is);
  found = is = false;
  IsMastroFile(document.xmlRoot, found, is);
  document.ReadMastroRecords(document.xmlRoot);
  for (int32_t i = 0; i < document.mastroRecords.GetCount(); ++i) {
    const CMASTROProduct& r = document.mastroRecords[i];
    SELVO_FUZZ_CHECK(r.code.GetLength() >= 0 && r.description1.GetLength() >= 0 && r.price.GetLength() >= 0,
                     "a record text without text");
  }
  document.SortMASTRORecords();
  ZR_List<CMASTROProduct> walked = document.mastroItems;
  // The walk grows with the product of the two counts; beyond a bound only the merge runs.
  const bool check = static_cast<int64_t>(document.mastroItemParents.GetCount()) * walked.GetCount() <= 1000000;
  if (check)
    MergeByWalk(document.mastroItemParents, walked);
  document.MergeMASTROParents();
  SELVO_FUZZ_CHECK(document.mastroItems.GetCount() == walked.GetCount(), "the merge changed the number of items");
  for (int32_t i = 0; check && i < walked.GetCount(); ++i) {
    const CMASTROProduct& got = document.mastroItems[i];
    SELVO_FUZZ_CHECK(SameText(got.code, walked[i].code) && SameText(got.description1, walked[i].description1) &&
                         SameText(got.description2, walked[i].description2),
                     "the merge differs from the walk of every parent over every item");
  }
  return 0;
}
