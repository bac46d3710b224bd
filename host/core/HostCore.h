#pragma once
// The host itself: the body of every operation, the function table it hands to add-ons, the journal,
// and the hooks with which tests make it fail.
#include <functional>
#include <string>
#include <vector>

#include "host/api/HostOperations.h"

namespace HostCore {

// --- Operations --------------------------------------------------------------------------------------

// Records the body of one operation; see HOST_CORE_OPERATION.
void RegisterOperation(int32_t slot, const char* name, APIHostFunction body);

// The table handed to add-ons: every slot whose operation has a body; the others stay empty.
std::vector<APIHostFunction> BuildFunctionTable();

// Requests by four-character code: each area of the host registers the codes it answers.
enum class RequestKind { Database, Environment, Interface, Automation, Utility };
using RequestHandler = std::function<GSErrCode(void* par1, void* par2)>;
void RegisterRequest(RequestKind kind, int32_t code, RequestHandler handler);
GSErrCode DispatchRequest(RequestKind kind, int32_t code, void* par1, void* par2);
std::string FourCCText(int32_t code);
// A code as the journal shows it: its four characters when each is printable, else its number (a zero
// code, such as the arrow tool's variation, has no characters to show).
std::string FourCCJournalText(int32_t code);

// --- Journal -----------------------------------------------------------------------------------------

// One line per observable event ("menu registered 32502 at 13", "undo open ...", "alert ..."); the
// shell writes it to journal.txt. A line is kept as text: a control byte in it (a line break, a zero)
// is written as \xNN, so that one event stays one line of the file.
void Journal(const std::string& line);
const std::vector<std::string>& JournalLines();
bool JournalContains(const std::string& fragment);

// --- Test hooks --------------------------------------------------------------------------------------

// The next `times` calls of the named operation (or, for requests, the code's text such as "RBLD")
// answer `error` without doing anything.
void RefuseOperation(const std::string& name, GSErrCode error, int32_t times = 1);
void ClearRefusals();

// Clears the journal, the refusals, the project and every other piece of session state.
void ResetSession();
// Each area registers what ResetSession must clear.
void RegisterSessionReset(std::function<void()> reset);

}  // namespace HostCore

// Defines the body of host operation `name` with the parameters of its line in the list, and records it.
//   HOST_CORE_OPERATION(HostAddonStayLoaded, (bool stay)) { ...; return NoError; }
// The table never points at a body directly: a generated entry first applies the test refusals.
#define HOST_CORE_OPERATION(name, params)                                                              \
  namespace HostCore::Ops {                                                                            \
  GSErrCode name##_Body params;                                                                        \
  namespace {                                                                                          \
  const bool name##_registered = (HostCore::RegisterOperation(                                         \
      HostOps::name##_Slot, #name,                                                                     \
      reinterpret_cast<APIHostFunction>(static_cast<HostOps::name##_Fn>(&name##_Body))), true);        \
  }                                                                                                    \
  }                                                                                                    \
  GSErrCode HostCore::Ops::name##_Body params
