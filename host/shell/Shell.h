#pragma once
// selvo-host, the stand-in host's executable:
//   selvo-host run --addon FILE [--addon FILE ...] [--project FILE] [--script FILE] [--out DIR] [--home DIR]
// loads the add-ons, runs each one's start-up order, plays the session script, calls free data and
// writes DIR/project.json, DIR/plan.svg and DIR/journal.txt.
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "host/api/APIAddon.h"

namespace HostShell {

struct RunOptions {
  std::vector<std::string> addons;
  std::string project;  // "" starts from an empty project
  std::string script;   // "" plays nothing
  std::string out;      // "" writes nothing
  std::string home;     // "" keeps the home folder the host would use (SELVO_HOME or a fresh one)
  // For tests: the environment record handed to check environment, and operations whose slots the
  // table leaves empty.
  API_EnvirParams environment{};
  std::vector<std::string> emptySlots;
  // For tests: operations (or request codes such as "RBLD") the host refuses with the error, every
  // time they are called in the session.
  std::vector<std::pair<std::string, GSErrCode>> refusals;
};

// Runs one session; messages go to `messages`. Answers the exit status: 0 when the session ran to its
// end, 1 when it stopped (a message says why).
int Run(const RunOptions& options, std::ostream& messages);

// The command line: answers the exit status (2 for a command line it cannot read). Nothing thrown
// gets out: whatever escapes a session stops it with a message and exit status 1.
int Main(int argc, const char* const* argv, std::ostream& messages);
int MainUnguarded(int argc, const char* const* argv, std::ostream& messages);

}  // namespace HostShell
