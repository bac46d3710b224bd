/*
 * Answers a shell open without starting anything: the verb is judged first, then the file, and
 * each outcome is journalled before its code is returned.
 */
#include "host/dg/WinShell.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/dg/DGInternal.h"

HINSTANCE ShellExecuteA(HWND /*window*/, const char* verb, const char* file, const char* /*parameters*/,
                        const char* /*directory*/, int /*showCommand*/) {
  // The code is a number cast to a pointer type, to be compared and not dereferenced.
  auto answer = [](intptr_t code) { return reinterpret_cast<HINSTANCE>(code); };
  const std::string path = IO::Location(file).ToNative();
  const std::string verbText = verb != nullptr ? verb : "open";
  if (verbText != "open") {
    DGHost::Internal::Journal("shell " + verbText + " " + path + " refused: no association");
    return answer(31);
  }
  // With an error_code, a failed file query counts as a missing file instead of throwing.
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    DGHost::Internal::Journal("shell open " + path + " failed: no such file");
    return answer(2);
  }
  // The stand-in never starts another program: the open is only recorded.
  DGHost::Internal::Journal("shell open " + path);
  return answer(42);
}
