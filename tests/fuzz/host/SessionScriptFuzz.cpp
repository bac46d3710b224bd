// The session script on any text, played by the shell in this process with no add-on loaded (so the
// host's own actions run: selection, undo, palettes, saving ...): a session ends or stops with a
// message, never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "host/io/FileSystem.h"
#include "host/io/Location.h"
#include "host/shell/Shell.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

std::string scriptPath;
std::string outFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  IO::Location temp;
  SELVO_FUZZ_CHECK(IO::FileSystem::GetSpecialLocation(IO::FileSystem::TemporaryFolder, temp) == NoError,
                   "no temporary folder");
  std::string native;
  temp.ToPath(native);
  scriptPath = native + "/session.txt";
  outFolder = native + "/out";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096)
    return 0;
  std::ofstream(scriptPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  HostShell::RunOptions options;
  options.script = scriptPath;
  options.out = outFolder;  // the outputs are written too: a project the session made must save
  std::ostringstream messages;
  int status = HostShell::Run(options, messages);
  SELVO_FUZZ_CHECK(status == 0 || status == 1, "a session answered neither ended nor stopped");
  SELVO_FUZZ_CHECK(status == 0 || !messages.str().empty(), "a session stopped without a message");
  return 0;
}
