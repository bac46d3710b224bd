/*
 * Finds library parts through the host's search and climbs their chain of parents to tell whether
 * one part descends from another. A subtype query starts with a search by name, then looks up each
 * parent by its identity. Its return value says whether the question could be answered, and
 * isSubtype holds the answer. The location a search leaves in the record is deleted here, except
 * after a successful ZR_FindLibPartByUnID, whose caller must delete it.
 */
#include "common/library/ZR_LibPartQueries.h"

#include <cstring>
#include <set>
#include <string>

#include "host/glue/HostCalls.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"

namespace {

void ReleaseLocation(API_LibPart& part) {
  delete part.location;
  part.location = nullptr;
}

// The host compares identities: the same part in another revision counts as equal.
bool SameIdentity(const char* a, const char* b) {
  GSErrCode answer = HostUtilityRequest(HostOps::FourCC("COMP"), const_cast<char*>(a), const_cast<char*>(b));
  return answer == NoError || answer == APIERR_OTHERREVISION;
}

void CopyIdentity(char (&field)[API_UniqueIDLen], const char* text) {
  std::strncpy(field, text != nullptr ? text : "", API_UniqueIDLen - 1);
  field[API_UniqueIDLen - 1] = '\0';
}

}  // namespace

bool ZR_FindLibPartByUnID(const char* unId, API_LibPart& part) {
  std::memset(&part, 0, sizeof part);
  CopyIdentity(part.ownUnID, unId);
  if (HostLibPartSearch(&part) != NoError)
    return false;
  if (part.missingDef) {
    ReleaseLocation(part);
    return false;
  }
  return true;
}

bool ZR_IsLibPartSubtypeOf(const char* subtypeId, const char* partName, bool& isSubtype, bool directOnly) {
  isSubtype = false;
  if (subtypeId == nullptr || partName == nullptr)
    return false;
  API_LibPart part;
  std::memset(&part, 0, sizeof part);
  GS::UniString name(partName);
  // The name is cut so that its NUL still fits the field.
  std::u16string units = name.Units().substr(0, API_LibPartNameLen - 1);
  std::memcpy(part.docu_UName, units.c_str(), (units.size() + 1) * sizeof(char16_t));
  if (HostLibPartSearch(&part) != NoError)
    return false;
  ReleaseLocation(part);
  if (part.missingDef)
    return false;
  if (SameIdentity(part.parentUnID, subtypeId)) {
    isSubtype = true;
    return true;
  }
  if (directOnly)
    return true;
  // A chain of parents that comes back to a part it passed would never reach the general object.
  std::set<std::string> passed{part.ownUnID};
  for (;;) {
    // The parent's identity is copied out first because the search clears part before reading the
    // identity it is given.
    std::string parent(part.parentUnID, strnlen(part.parentUnID, API_UniqueIDLen));
    if (!ZR_FindLibPartByUnID(parent.c_str(), part))
      return false;
    ReleaseLocation(part);
    if (SameIdentity(part.parentUnID, subtypeId)) {
      isSubtype = true;
      return true;
    }
    // Reaching the general object ends the climb with a valid answer of no.
    if (SameIdentity(part.ownUnID, ZR_GeneralGDLObjectId))
      return true;
    if (!passed.insert(part.ownUnID).second)
      return false;
  }
}
