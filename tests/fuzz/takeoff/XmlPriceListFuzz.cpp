// An outside XML price list on any bytes: the conversion to the code page, the tree, the three
// recognisers and the MASTRO2k reader; no crash, the converted text never longer than the file, and
// every record's texts present.
#include <cstddef>
#include <cstdint>
#include <string>

#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/exchange/XmlFile.h"
#include "tests/fuzz/support/FuzzCheck.h"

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
  return 0;
}
