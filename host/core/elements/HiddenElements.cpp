// "HDEE" and "DRWE": hiding an element from the plan and drawing it again. The hidden set belongs to
// the undoable state, so undoing the step that hid an element shows it again.
#include "host/core/elements/HiddenElements.h"

#include <unordered_set>
#include <string>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"

namespace HostCore {

namespace {

std::unordered_set<API_Guid>& Hidden() {
  static std::unordered_set<API_Guid> hidden;
  return hidden;
}

const bool hiddenReset = (RegisterSessionReset([] { Hidden().clear(); }),
                          ElementDatabase::RegisterUndoable([] {
                            return ElementDatabase::Restorer([copy = Hidden()] { Hidden() = copy; });
                          }),
                          true);

// Par1 is the element's head; an element the database does not have is refused.
GSErrCode SetHidden(void* par1, bool hide) {
  const auto* head = static_cast<const API_Elem_Head*>(par1);
  if (head == nullptr)
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  SlotRef ref;
  if (GSErrCode err = db.Resolve(*head, ref); err != NoError)
    return err;
  const API_Guid guid = db.Find(ref)->record.header.guid;
  db.NoteChange();
  if (hide)
    Hidden().insert(guid);
  else
    Hidden().erase(guid);
  Journal(std::string(hide ? "element hidden " : "element drawn ") + APIGuidToGSGuid(guid).ToString());
  return NoError;
}

const bool requestsRegistered = [] {
  RegisterRequest(RequestKind::Database, HostOps::FourCC("HDEE"), [](void* par1, void*) { return SetHidden(par1, true); });
  RegisterRequest(RequestKind::Database, HostOps::FourCC("DRWE"), [](void* par1, void*) { return SetHidden(par1, false); });
  return true;
}();

}  // namespace

bool ElementHiddenFromView(const API_Guid& guid) { return Hidden().count(guid) != 0; }

}  // namespace HostCore
