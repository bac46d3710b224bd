// The text-line reader and the custom language file loader on any file content, run against the host
// in this process: no crash, the lines read put back together give the file again, and every text the
// loaded language hands out fits the add-ons' string buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/text/ZR_List.h"
#include "host/core/InProcessHost.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

constexpr int16_t kTable[] = {32520, 1, 3, 32530, 1, 2};
constexpr char kFileName[] = "Fuzz_10_Custom.txt";
std::string filePath;  // native
std::string hostPath;  // as the add-ons write it

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_AddOn = ZR_AddOnConfig{"Fuzz", "Fuzz_10"};
  IO::Location folder;
  SELVO_FUZZ_CHECK(IO::FileSystem::GetSpecialLocation(IO::FileSystem::AddOnFolder, folder) == NoError,
                   "no add-on folder");
  std::string native;
  folder.ToPath(native);
  filePath = native + "/" + kFileName;
  hostPath = filePath;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 100000)
    return 0;
  std::string content(reinterpret_cast<const char*>(data), size);
  std::ofstream(filePath, std::ios::binary | std::ios::trunc) << content;

  ZR_List<ZR_String> lines;
  SELVO_FUZZ_CHECK(ZR_ReadTextLines(hostPath.c_str(), lines, true), "a file that is there does not read");
  std::string joined;
  for (int32_t i = 0; i < lines.GetCount(); ++i)
    joined += lines[i].GetText();
  // Texts end at a zero byte: the lines give the file up to its first one.
  SELVO_FUZZ_CHECK(joined == content.substr(0, content.find('\0')), "the lines do not give the file back");

  ZR_CustomTexts.Clear();
  if (!ZR_LoadCustomLanguage(kFileName, kTable, 6))
    return 0;
  ZR_Language = ZR_Language_Ext = ZR_CustomLanguageValue;
  SELVO_FUZZ_CHECK(ZR_ComputeLanguageOffset(), "custom texts loaded but not in force");
  for (int32_t t = 0; t < 6; t += 3) {
    for (int32_t index = 0; index <= kTable[t + 2] + 1; ++index) {
      char buffer[ZR_LangStringBufferSize + 1];
      buffer[ZR_LangStringBufferSize] = '#';
      ZR_LoadLangString(buffer, static_cast<int16_t>(kTable[t] + ZR_LanguageOffset), index);
      SELVO_FUZZ_CHECK(buffer[ZR_LangStringBufferSize] == '#' && std::strlen(buffer) < ZR_LangStringBufferSize,
                       "a text overran the string buffer");
    }
  }
  return 0;
}
