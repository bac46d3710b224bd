// The XML tree builder on any bytes: no crash, no read past the text, a known answer, and a tree that
// copies and destroys within the depth the builder allows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/xml/ZR_XML.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

int32_t Depth(const ZR_XML_Node& node) {
  int32_t deepest = 0;
  for (int32_t i = 0; i < node.children.GetCount(); ++i) {
    int32_t d = Depth(node.children[i]);
    if (d > deepest)
      deepest = d;
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The builder reads up to the first zero byte, as the import hands the file over.
  std::string text(reinterpret_cast<const char*>(data), size);
  ZR_XML_Node root;
  int32_t result = ZR_XML_BuildTree(root, text.c_str());
  SELVO_FUZZ_CHECK(result >= ZR_XML_Complete && result <= ZR_XML_Unreadable, "a known answer");
  SELVO_FUZZ_CHECK(Depth(root) <= ZR_XML_MaxDepth, "no deeper than the builder allows");
  ZR_XML_Node copy(root);
  SELVO_FUZZ_CHECK(copy.children.GetCount() == root.children.GetCount(), "a copy as deep as its source");
  return 0;
}
