// 'COMP' (utility request): compares two library-part identities "{main GUID}-{revision GUID}".
#include <cstring>
#include <string>

#include "host/core/HostCore.h"

namespace {

std::string Lowered(const char* text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The main GUID: the text up to the "-{" that opens the revision (the whole text when there is none).
std::string MainPart(const std::string& identity) {
  std::size_t revision = identity.find("}-{");
  return revision == std::string::npos ? identity : identity.substr(0, revision + 1);
}

// par1 and par2 are the two zero-terminated identity texts. NoError when they name the same part in the
// same revision (letter case ignored), APIERR_OTHERREVISION for the same part in another revision,
// APIERR_UNIDSDIFFER otherwise.
GSErrCode CompareIdentities(void* par1, void* par2) {
  if (par1 == nullptr || par2 == nullptr)
    return APIERR_BADPARS;
  std::string a = Lowered(static_cast<const char*>(par1));
  std::string b = Lowered(static_cast<const char*>(par2));
  if (a.empty() || b.empty())
    return APIERR_UNIDSDIFFER;
  if (a == b)
    return NoError;
  return MainPart(a) == MainPart(b) ? APIERR_OTHERREVISION : APIERR_UNIDSDIFFER;
}

const bool registered = [] {
  HostCore::RegisterRequest(HostCore::RequestKind::Utility, HostOps::FourCC("COMP"), CompareIdentities);
  return true;
}();

}  // namespace
