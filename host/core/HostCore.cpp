/*
 * Connects an add-on's calls to the host code that answers them. Start-up code fills a registry
 * with operation bodies, request handlers and reset callbacks, and BuildFunctionTable makes the
 * table of entry functions from it. An entry first checks for a planned refusal, then calls the
 * body and turns exceptions into error codes; requests pass the same refusal check in
 * DispatchRequest. Journal and refusals belong to the session, which ResetSession replaces while
 * the registry stays.
 */
#include "host/core/HostCore.h"
#include "host/core/script/Refusals.h"

#include <map>
#include <new>

#include "host/gsroot/OutOfMemoryException.h"
#include "host/gsroot/SessionStop.h"


namespace HostCore {

namespace {

// The arrays are indexed by operation slot; a null body means nothing is registered there.
struct Registry {
  APIHostFunction bodies[APIHostFunctionCount] = {};
  const char* names[APIHostFunctionCount] = {};
  std::map<std::pair<RequestKind, int32_t>, RequestHandler> requests;
  std::vector<std::function<void()>> resets;
};

// Built during static initialisation by the operation files; a function-local static avoids the
// order-of-initialisation problem between them.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

struct Session {
  std::vector<std::string> journal;
  struct Refusal {
    GSErrCode error = NoError;
    int32_t times = 0;
    int32_t after = 0;  // calls that still run first
  };
  std::map<std::string, Refusal> refusals;
};

Session& TheSession() {
  static Session session;
  return session;
}

// Uses up one call of a planned refusal. With after 2 and times 1, the first two calls run, the
// third gets the error and removes the entry, and the fourth runs again.
GSErrCode Refused(const std::string& name) {
  auto& refusals = TheSession().refusals;
  auto it = refusals.find(name);
  if (it == refusals.end())
    return NoError;
  if (it->second.after > 0) {
    --it->second.after;
    return NoError;
  }
  GSErrCode err = it->second.error;
  if (--it->second.times <= 0)
    refusals.erase(it);
  Journal("refused " + name);
  return err;
}

// One entry per operation: the table points here, and the entry calls the body.
// Nothing thrown in the host reaches the add-on either: a body that runs out of memory answers
// APIERR_MEMFULL, any other failure APIERR_GENERAL, and the journal says which operation failed.
GSErrCode CaughtInHost(const char* name) {
  GSErrCode err = APIERR_GENERAL;
  try {
    // Throws the current exception again to sort it by type, so this may be called only from
    // inside a catch block.
    throw;
  } catch (const GS::SessionStop&) {
    throw;  // the scripted user ends the session (see SessionStop.h)
  } catch (const std::bad_alloc&) {
    err = APIERR_MEMFULL;
  } catch (const GS::OutOfMemoryException&) {
    err = APIERR_MEMFULL;
  } catch (...) {
  }
  // Writing the journal needs memory and may itself throw; the error code must still be returned.
  try {
    Journal(std::string("host operation ") + name + " failed inside the host");
  } catch (...) {
  }
  return err;
}

// HostOperations.def expands this once per operation. The cast gives the body back its real
// signature, and the refusal check sits inside the try because it can throw too.
#define HOST_OP(slot, name, params, args)                                              \
  GSErrCode Entry_##name params {                                                      \
    try {                                                                              \
      if (GSErrCode err = Refused(#name); err != NoError)                              \
        return err;                                                                    \
      return reinterpret_cast<HostOps::name##_Fn>(TheRegistry().bodies[slot]) args;    \
    } catch (...) {                                                                    \
      return CaughtInHost(#name);                                                      \
    }                                                                                  \
  }
#include "host/api/HostOperations.def"
#undef HOST_OP

}  // namespace

void RegisterOperation(int32_t slot, const char* name, APIHostFunction body) {
  TheRegistry().bodies[slot] = body;
  TheRegistry().names[slot] = name;
}

std::vector<APIHostFunction> BuildFunctionTable() {
  std::vector<APIHostFunction> table(APIHostFunctionCount, nullptr);
  const Registry& registry = TheRegistry();
// Slots without a body stay null. The inner static_cast makes the compiler check the entry's
// signature before the type is erased.
#define HOST_OP(slot, name, params, args)  \
  if (registry.bodies[slot] != nullptr)    \
    table[slot] = reinterpret_cast<APIHostFunction>(static_cast<HostOps::name##_Fn>(&Entry_##name));
#include "host/api/HostOperations.def"
#undef HOST_OP
  return table;
}

void RegisterRequest(RequestKind kind, int32_t code, RequestHandler handler) {
  TheRegistry().requests[{kind, code}] = std::move(handler);
}

// Highest byte first: 0x41424344 gives "ABCD".
std::string FourCCText(int32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
    text.push_back(static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xFF));
  return text;
}

// Falls back to the decimal number if a byte is not printable ASCII, so code 5 gives "5".
std::string FourCCJournalText(int32_t code) {
  const std::string text = FourCCText(code);
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      return std::to_string(code);
  return text;
}

GSErrCode DispatchRequest(RequestKind kind, int32_t code, void* par1, void* par2) {
  // Refusals are looked up by the code's text alone, so one applies to each request kind using
  // that code.
  if (GSErrCode err = Refused(FourCCText(code)); err != NoError)
    return err;
  auto& requests = TheRegistry().requests;
  auto it = requests.find({kind, code});
  if (it == requests.end()) {
    Journal("request " + FourCCJournalText(code) + " not known to this host");
    return APIERR_BADPARS;
  }
  return it->second(par1, par2);
}

void Journal(const std::string& line) {
  std::string kept;
  kept.reserve(line.size());
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // A line feed becomes the four characters \x0A, so an entry stays on one line. Tabs and bytes
    // from 0x80 up pass unchanged, which keeps UTF-8 text intact.
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      kept += "\\x";
      kept += kHex[byte >> 4];
      kept += kHex[byte & 0xF];
    } else {
      kept += c;
    }
  }
  TheSession().journal.push_back(std::move(kept));
}

const std::vector<std::string>& JournalLines() { return TheSession().journal; }

bool JournalContains(const std::string& fragment) {
  for (const std::string& line : TheSession().journal)
    if (line.find(fragment) != std::string::npos)
      return true;
  return false;
}

void RefuseOperation(const std::string& name, GSErrCode error, int32_t times) {
  // A second plan for the same name replaces the first.
  TheSession().refusals[name] = {error, times, 0};
}

void RefuseOperationAfter(const std::string& name, GSErrCode error, int32_t after) {
  TheSession().refusals[name] = {error, 1, after};
}

void ClearRefusals() { TheSession().refusals.clear(); }

void RegisterSessionReset(std::function<void()> reset) { TheRegistry().resets.push_back(std::move(reset)); }

void ResetSession() {
  // Replaced before the callbacks run, so lines they write go to the new journal.
  TheSession() = Session{};
  for (auto& reset : TheRegistry().resets)
    reset();
}

}  // namespace HostCore
