#pragma once
// A fresh session of the host in this process whose library holds one part, written from its
// description into a folder of its own: the start of the benchmarks that build large projects of one
// stand-in part.
#include <fstream>
#include <string>

#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/io/IOTesting.h"

namespace bench_session {

// Answers the part's library index.
inline int32_t FreshSessionWithPart(const std::string& name, const char* description) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  std::string folder;
  IOTesting::NewTestFolder().ToPath(folder);
  std::ofstream(folder + "/" + name + ".gsm") << description;
  std::string error;
  HostCore::AddLibraryFolder(folder, error);
  return HostCore::FindLibraryPart(name.c_str());
}

}  // namespace bench_session
