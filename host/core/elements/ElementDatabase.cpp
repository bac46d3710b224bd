/*
 * Stores the project's elements in numbered slots per database and type, together with undo steps
 * and the notifications that changes cause. An edit replaces a slot's immutable element through
 * Put, which records the former state in the open step, lets Place update the slot and its
 * indexes, and queues an event. Closing the step records the final states, files the step for undo
 * and delivers the events. Undo and redo replay the steps through Place directly, so they neither
 * record new changes nor queue events. Slot numbers are 1-based, and a removed element leaves an
 * empty slot behind.
 */
#include "host/core/elements/ElementDatabase.h"

#include <charconv>
#include <cstring>

#include "host/core/addons/Addons.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/core/plan/Views.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

// --- StoredParams ------------------------------------------------------------------------------------

StoredParams::StoredParams(const StoredParams& other) : handle_(DuplicateParameters(other.handle_)) {}

// The copy is made before the old handle is given up, so the object still holds its parameters if
// duplicating throws.
StoredParams& StoredParams::operator=(const StoredParams& other) {
  if (this != &other) {
    GSHandle copy = DuplicateParameters(other.handle_);
    DisposeParameters(handle_);
    handle_ = copy;
  }
  return *this;
}

// The source is left with a null handle, so that one owner remains to dispose of the parameters.
StoredParams& StoredParams::operator=(StoredParams&& other) noexcept {
  if (this != &other) {
    DisposeParameters(handle_);
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

StoredParams::~StoredParams() { DisposeParameters(handle_); }

// The caller gets a handle of its own; the stored one stays with this object.
GSHandle StoredParams::Duplicate() const { return DuplicateParameters(handle_); }

// --- Databases ---------------------------------------------------------------------------------------

ElementDatabase& ElementDatabase::Instance() {
  static ElementDatabase database;
  return database;
}

namespace {
// Every session draws the same sequence of identities, so that its outputs are reproducible byte for byte;
// NewGuid skips those the project already holds, so that a later session on a saved project repeats none.
const bool resetRegistered = (RegisterSessionReset([] {
                                // Both steps are needed: Reset empties the record of issued GUIDs,
                                // without which NewGuid would pass over the very identities that
                                // the reseeded generator repeats.
                                ElementDatabase::Instance().Reset();
                                GS::Guid::SeedGenerator(GS::Guid::DefaultSeed);
                              }),
                              true);
}  // namespace

// Maps a window to the database that holds its elements. The floor plan and the 3D window both
// give the default key and so share their elements; add-on drawings are told apart by index, the
// remaining kinds by the two words of their id.
DatabaseKey ElementDatabase::KeyOf(const API_DatabaseInfo& info) {
  DatabaseKey key;
  switch (info.typeID) {
    case APIWind::FloorPlan:
    case APIWind::ThreeD:
      break;
    case APIWind::AddOnDrawing:
      key.kind = info.typeID;
      key.index = info.index;
      break;
    default:
      key.kind = info.typeID;
      key.id0 = info.databaseId[0];
      key.id1 = info.databaseId[1];
      break;
  }
  return key;
}

// The kind is kept beside the key because the key no longer tells the 3D window from the floor
// plan.
void ElementDatabase::SetCurrent(const API_DatabaseInfo& info) {
  current_ = KeyOf(info);
  currentKind_ = info.typeID;
}

// The floor plan and add-on drawings count as known even before they hold an element. For other
// keys without an entry, the markers on the floor plan are searched.
bool ElementDatabase::DatabaseKnown(const DatabaseKey& key) const {
  if (key.kind == APIWind::FloorPlan || key.kind == APIWind::AddOnDrawing || databases_.count(key) != 0)
    return true;
  // A section or elevation window exists for every marker that names it.
  auto plan = databases_.find(DatabaseKey{});
  if (plan == databases_.end())
    return false;
  for (int32_t type : {APIElem::SectionMarker, APIElem::ElevationMarker, APIElem::InteriorElevationMarker}) {
    auto slots = plan->second.byType.find(type);
    if (slots == plan->second.byType.end())
      continue;
    for (const auto& slot : slots->second)
      if (slot && slot->record.marker.databaseId[0] == key.id0 && slot->record.marker.databaseId[1] == key.id1)
        return true;
  }
  return false;
}

// Lists the databases that have an entry, which may have no live element left.
std::vector<DatabaseKey> ElementDatabase::Databases() const {
  std::vector<DatabaseKey> keys;
  for (const auto& [key, slots] : databases_)
    keys.push_back(key);
  return keys;
}

// --- Elements ----------------------------------------------------------------------------------------

std::shared_ptr<const StoredElement>& ElementDatabase::SlotOf(const SlotRef& ref) {
  // The brackets create a missing database or type, but at() throws for a slot that doesn't exist.
  // Slots must therefore be made before they are placed into, by Add, Reindex or Restore.
  return databases_[ref.database].byType[ref.typeID].at(static_cast<std::size_t>(ref.index - 1));
}

// Answers null both for a slot that was never made and for an emptied one. The pointer isn't an
// owner: copy the element before a Put to the same slot, as that may release it.
const StoredElement* ElementDatabase::Find(const SlotRef& ref) const {
  auto db = databases_.find(ref.database);
  if (db == databases_.end())
    return nullptr;
  auto slots = db->second.byType.find(ref.typeID);
  if (slots == db->second.byType.end() || ref.index < 1 || ref.index > static_cast<int32_t>(slots->second.size()))
    return nullptr;
  return slots->second[static_cast<std::size_t>(ref.index - 1)].get();
}

std::optional<SlotRef> ElementDatabase::FindGuid(const API_Guid& guid) const {
  auto it = guids_.find(guid);
  if (it == guids_.end())
    return std::nullopt;
  return it->second;
}

// A GUID takes precedence over type and index. Without one, the head's index is read in the
// current database, and an index past the last slot (APIERR_BADID) is told apart from a slot whose
// element is gone (APIERR_DELETED).
GSErrCode ElementDatabase::Resolve(const API_Elem_Head& head, SlotRef& ref) const {
  if (!head.guid.IsNull()) {
    auto found = FindGuid(head.guid);
    // Type 0 in the head accepts any type; another type has to match the element found.
    if (!found || (head.typeID != 0 && found->typeID != head.typeID))
      return APIERR_BADID;
    // Elements of the floor plan are reachable from the 3D window too; others only in their database.
    if (found->database != current_)
      return APIERR_BADDATABASE;
    ref = *found;
    return NoError;
  }
  ref = SlotRef{current_, head.typeID, head.index};
  if (head.typeID < 1 || head.typeID > APIElem::Last || head.index < 1 || head.index > SlotCount(current_, head.typeID))
    return APIERR_BADID;
  return Find(ref) != nullptr ? NoError : APIERR_DELETED;
}

// Counts emptied slots too, so it is the highest index in use and not the number of elements.
int32_t ElementDatabase::SlotCount(const DatabaseKey& db, int32_t typeID) const {
  auto it = databases_.find(db);
  if (it == databases_.end())
    return 0;
  auto slots = it->second.byType.find(typeID);
  return slots == it->second.byType.end() ? 0 : static_cast<int32_t>(slots->second.size());
}

// The answer is a list of its own, so callers may change elements while they walk through it.
std::vector<SlotRef> ElementDatabase::LiveElements(const DatabaseKey& db) const {
  std::vector<SlotRef> refs;
  auto it = databases_.find(db);
  if (it == databases_.end())
    return refs;
  for (const auto& [type, slots] : it->second.byType)
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i])
        refs.push_back(SlotRef{db, type, static_cast<int32_t>(i + 1)});
  return refs;
}

// Place adds numbers to the index but doesn't take them out, so an entry may point to an emptied
// slot; the second test filters those.
std::optional<SlotRef> ElementDatabase::FindNumber(const DatabaseKey& db, int32_t number) const {
  auto it = databases_.find(db);
  if (it == databases_.end())
    return std::nullopt;
  auto found = it->second.byNumber.find(number);
  if (found == it->second.byNumber.end() || Find(found->second) == nullptr)
    return std::nullopt;
  return found->second;
}

// Puts an element, or null to empty it, into an existing slot and brings the GUID, number and
// operator indexes in line. It records no undo and queues no event, which is why ordinary changes
// go through Put.
void ElementDatabase::Place(const SlotRef& ref, std::shared_ptr<const StoredElement> element) {
  std::shared_ptr<const StoredElement>& slot = SlotOf(ref);
  // The operator index changes only past the links the old and new state share from the start: most
  // changes of a terrain with many operators keep them all, a new link comes at the end.
  std::size_t kept = 0;
  if (slot && element && slot->record.header.guid == element->record.header.guid) {
    const auto& before = slot->solidLinks;
    const auto& after = element->solidLinks;
    // With links A, B before and A, B, C after, kept is 2: nothing is taken out of the index and
    // just C is added. With A, B before and B after, kept is 0 and the links are entered anew.
    while (kept < before.size() && kept < after.size() && before[kept] == after[kept])
      ++kept;
  }
  if (slot) {
    // The entry goes only if it still names this slot, as the GUID may have been placed in another
    // one by now.
    auto it = guids_.find(slot->record.header.guid);
    if (it != guids_.end() && it->second == ref)
      guids_.erase(it);
    for (std::size_t i = kept; i < slot->solidLinks.size(); ++i) {
      // The index holds one pair per link, so one pair is erased for each link dropped. The break
      // also matters because erasing ends the validity of op.
      auto [first, last] = solidOperators_.equal_range(slot->solidLinks[i].operatorGuid);
      for (auto op = first; op != last; ++op)
        if (op->second == slot->record.header.guid) {
          solidOperators_.erase(op);
          break;
        }
    }
  }
  slot = std::move(element);
  if (slot) {
    // This set isn't reduced when an element is removed, so its GUID isn't handed out again while
    // an undo could bring the element back.
    issued_.insert(slot->record.header.guid);
    if (!slot->record.header.groupGuid.IsNull())
      issued_.insert(slot->record.header.groupGuid);
    guids_[slot->record.header.guid] = ref;
    databases_[ref.database].byNumber[slot->record.header.elementNumber] = ref;
    for (std::size_t i = kept; i < slot->solidLinks.size(); ++i)
      solidOperators_.emplace(slot->solidLinks[i].operatorGuid, slot->record.header.guid);
  }
}

// An element with several links to the same operator has several pairs in the index but is listed
// once.
std::vector<API_Guid> ElementDatabase::SolidLinkTargets(const API_Guid& operatorGuid) const {
  std::vector<API_Guid> targets;
  auto [first, last] = solidOperators_.equal_range(operatorGuid);
  for (auto op = first; op != last; ++op)
    if (std::find(targets.begin(), targets.end(), op->second) == targets.end())
      targets.push_back(op->second);
  return targets;
}

// The targets are collected into a list first, because each Put changes the operator index through
// Place. The change can be undone but is made without a notification (code 0).
void ElementDatabase::DropSolidLinksTo(const API_Guid& operatorGuid) {
  for (const API_Guid& target : SolidLinkTargets(operatorGuid)) {
    std::optional<SlotRef> ref = FindGuid(target);
    const StoredElement* element = ref ? Find(*ref) : nullptr;
    if (element == nullptr)
      continue;
    StoredElement changed = *element;
    std::erase_if(changed.solidLinks, [&](const StoredSolidLink& l) { return l.operatorGuid == operatorGuid; });
    Put(*ref, std::move(changed), 0);
  }
}

// True also for GUIDs of removed elements and of groups, not just for elements in place.
bool ElementDatabase::Holds(const API_Guid& guid) const { return guids_.count(guid) != 0 || issued_.count(guid) != 0; }

API_Guid ElementDatabase::NewGuid() {
  API_Guid guid;
  do
    guid = GSGuidToAPIGuid(GS::Guid::Generate());
  while (guid.IsNull() || Holds(guid));
  // Reserved at once: the caller may draw another GUID, or place other elements, before this one
  // is stored.
  issued_.insert(guid);
  return guid;
}

// Appends an element as a new slot of its type, completes its header and answers where it went. A
// GUID or number in the header is a wish, kept if still free; the caller has to read the final
// values back from the database.
SlotRef ElementDatabase::Add(const DatabaseKey& db, StoredElement element, int32_t notifyCode, const API_Guid* copyOf) {
  Slots& slots = databases_[db];
  auto& list = slots.byType[element.record.header.typeID];
  // The slot is made empty first, as Put needs an existing one and takes its null content as the
  // state before.
  list.emplace_back();
  SlotRef ref{db, element.record.header.typeID, static_cast<int32_t>(list.size())};
  API_Elem_Head& head = element.record.header;
  head.index = ref.index;
  if (head.guid.IsNull() || Holds(head.guid))
    head.guid = NewGuid();
  if (head.elementNumber <= 0 || slots.byNumber.count(head.elementNumber) != 0)
    head.elementNumber = slots.nextNumber;
  // If the next number is 5 and an element brings the free number 9, it keeps 9 and the next
  // becomes 10. An element with the number 0 would have taken 5 and left 6.
  slots.nextNumber = std::max(slots.nextNumber, head.elementNumber + 1);
  if (head.headerValue == 0)
    Stamp(head);
  // Has to come before Put, where Queue decides by the observed set whether an event is wanted.
  if (copyOf != nullptr && observed_.count(*copyOf) != 0)
    observed_.insert(head.guid);
  Put(ref, std::move(element), notifyCode);
  return ref;
}

// The way for changes to elements to become undoable: nullopt removes the element, a value
// replaces it, and code 0 suppresses the event. A step is opened if none is open.
void ElementDatabase::Put(const SlotRef& ref, std::optional<StoredElement> element, int32_t notifyCode) {
  // Shares ownership of the former state, which keeps it alive for the step and the event after
  // Place has replaced it.
  std::shared_ptr<const StoredElement> before = SlotOf(ref);
  if (open_ == nullptr)
    OpenImplicitStep();
  // A slot changed several times in one step is recorded once, with its state before the first
  // change. The final state is filled in when the step closes.
  if (open_->touched.count(ref) == 0) {
    open_->touched[ref] = open_->changes.size();
    open_->changes.push_back(Change{ref, before, nullptr});
  }
  // A new change after an undo makes the undone steps impossible to redo, since they start from a
  // state that is gone.
  undone_.clear();
  Place(ref, element ? std::make_shared<const StoredElement>(std::move(*element)) : nullptr);
  if (notifyCode != 0)
    Queue(notifyCode, ref, before);
}

// Moves an element to a new last slot of its type, keeping its GUID. The two Puts are silent and a
// single change event, carrying the state before the move, stands for both.
SlotRef ElementDatabase::Reindex(const SlotRef& ref, StoredElement element) {
  std::shared_ptr<const StoredElement> before = SlotOf(ref);
  // Emptying the old slot first opens a step, if needed, before the list grows, so that the
  // captured slot count is the former one.
  Put(ref, std::nullopt, 0);
  auto& list = databases_[ref.database].byType[ref.typeID];
  list.emplace_back();
  SlotRef moved{ref.database, ref.typeID, static_cast<int32_t>(list.size())};
  element.record.header.index = moved.index;
  Put(moved, std::move(element), 0);
  Queue(APINotifyElement::Change, moved, before);
  return moved;
}

// Made on first request for each pair of type and variation. The reference is to the stored
// settings themselves, so writing through it changes the tool's defaults.
StoredElement& ElementDatabase::Defaults(int32_t typeID, int32_t variationID) {
  auto key = std::make_pair(typeID, variationID);
  auto it = defaults_.find(key);
  if (it != defaults_.end())
    return it->second;
  StoredElement element{};
  element.record.header.typeID = typeID;
  element.record.header.variationID = variationID;
  // A fresh project's tools draw on its one layer, "Default Layer"; index 0 names no layer.
  element.record.header.layer = 1;
  // The plainest tool settings: pen 1, line type 1, unit sizes.
  switch (typeID) {
    case APIElem::Window: case APIElem::Door: case APIElem::Object: case APIElem::Lamp: case APIElem::Zone:
      element.record.object.pen = 1;
      element.record.object.ltypeInd = 1;
      element.record.object.xRatio = 1.0;
      element.record.object.yRatio = 1.0;
      break;
    case APIElem::Slab: case APIElem::Roof:
      element.record.slab.pen = 1;
      element.record.slab.ltypeInd = 1;
      element.record.slab.thickness = 0.3;
      break;
    case APIElem::Mesh:
      element.record.mesh.contPen = 1;
      element.record.mesh.levelPen = 1;
      element.record.mesh.ltypeInd = 1;
      element.record.mesh.planTriangleDisplay = 1;
      break;
    case APIElem::Line: element.record.line.pen = 1; element.record.line.ltypeInd = 1; break;
    case APIElem::PolyLine: element.record.polyLine.pen = 1; element.record.polyLine.ltypeInd = 1; break;
    case APIElem::Arc: case APIElem::Circle:
      element.record.arc.pen = 1; element.record.arc.ltypeInd = 1; element.record.arc.ratio = 1.0; break;
    case APIElem::Fill: element.record.hatch.contPen = 1; element.record.hatch.fillPen = 1; element.record.hatch.ltypeInd = 1; break;
    case APIElem::Hotspot: element.record.hotspot.pen = 1; break;
    case APIElem::Text: element.record.text.pen = 1; element.record.text.size = 2.5; element.record.text.anchor = 1;
      element.record.text.font = 1;  // "Arial", the first font of a fresh project
      break;
    case APIElem::Wall: element.record.wall.pen = 1; element.record.wall.thickness = 0.3; element.record.wall.height = 3.0; break;
    default: break;
  }
  return defaults_.emplace(key, std::move(element)).first->second;
}

// --- Undo --------------------------------------------------------------------------------------------

namespace {
std::vector<std::function<ElementDatabase::Restorer()>>& Undoables() {
  static std::vector<std::function<ElementDatabase::Restorer()>> undoables;
  return undoables;
}
}  // namespace

// Lets state outside the elements take part in undo. The function is called at each capture and
// answers a restorer, which puts back what it saw then.
void ElementDatabase::RegisterUndoable(std::function<Restorer()> snapshot) { Undoables().push_back(std::move(snapshot)); }

// Takes the counts, numbers and selection but no elements: their states are held by the step's
// changes. That keeps a step small in a large project.
ElementDatabase::Bookkeeping ElementDatabase::Capture() const {
  Bookkeeping state;
  for (const auto& [key, slots] : databases_) {
    auto& db = state.databases[key];
    db.first = slots.nextNumber;
    for (const auto& [type, list] : slots.byType)
      db.second[type] = list.size();
  }
  state.stamp = stamp_;
  state.selection = selection_;
  for (const auto& snapshot : Undoables())
    state.areas.push_back(snapshot());
  return state;
}

// Slots beyond a type's former count are empty by now (the step's changes were replayed away), so
// cutting them loses nothing; slots a redo needs are made before the changes are replayed.
void ElementDatabase::Restore(const Bookkeeping& state) {
  // First cuts away what the captured state didn't have, then adds what it had and is missing now.
  // The second pass makes empty slots, which Replay fills when it goes forward.
  for (auto it = databases_.begin(); it != databases_.end();) {
    auto found = state.databases.find(it->first);
    if (found == state.databases.end()) {
      it = databases_.erase(it);
      continue;
    }
    it->second.nextNumber = found->second.first;
    for (auto type = it->second.byType.begin(); type != it->second.byType.end();) {
      auto size = found->second.second.find(type->first);
      if (size == found->second.second.end()) {
        type = it->second.byType.erase(type);
        continue;
      }
      type->second.resize(size->second);
      ++type;
    }
    ++it;
  }
  for (const auto& [key, db] : state.databases) {
    Slots& slots = databases_[key];
    slots.nextNumber = db.first;
    for (const auto& [type, size] : db.second)
      if (slots.byType[type].size() < size)
        slots.byType[type].resize(size);
  }
  stamp_ = state.stamp;
  selection_ = state.selection;
  // The restorers run last, when the slots, numbers and selection are already back.
  for (const Restorer& restore : state.areas)
    restore();
}

void ElementDatabase::OpenImplicitStep() {
  // Changes outside any step still form a step of their own, closed with the user's next action.
  open_ = std::make_unique<Step>();
  // Marks the step as one that OpenStep may close by itself instead of refusing, and that
  // CloseStep doesn't accept as opened.
  openImplicit_ = true;
  open_->before = Capture();
}

// For changes that aren't element changes: the flag makes CloseAnyStep keep a step whose list of
// changes is empty.
void ElementDatabase::NoteChange() {
  if (open_ == nullptr)
    OpenImplicitStep();
  open_->otherChanges = true;
  undone_.clear();
}

// The two maxima are taken separately and may come from different links; without links both are 0.
// Walking the operator index visits just the elements that have links, each once thanks to the
// seen set.
std::pair<int32_t, uint32_t> ElementDatabase::HighestLinkStamps() const {
  std::pair<int32_t, uint32_t> highest{0, 0};
  std::unordered_set<API_Guid> seen;
  for (const auto& [op, target] : solidOperators_) {
    if (!seen.insert(target).second)
      continue;
    auto ref = guids_.find(target);
    const StoredElement* element = ref != guids_.end() ? Find(ref->second) : nullptr;
    if (element == nullptr)
      continue;
    for (const StoredSolidLink& l : element->solidLinks) {
      highest.first = std::max(highest.first, l.stamp1);
      highest.second = std::max(highest.second, l.stamp2);
    }
  }
  return highest;
}

// Steps don't nest: a second named step is refused while one is open, but an implicit step is
// closed to make way.
GSErrCode ElementDatabase::OpenStep(const std::string& name) {
  if (open_ != nullptr && !openImplicit_) {
    Journal("undo open \"" + name + "\" refused: \"" + open_->name + "\" is open");
    return APIERR_ALREADYOPEN;
  }
  if (open_ != nullptr)
    CloseAnyStep();
  // During the delivery that follows a user's edit, a handler's step continues the step just
  // finished, so that one undo takes back the edit and the reactions to it. The earlier name and
  // captured start state stay.
  if (joinReactions_ && delivering_ && !done_.empty()) {
    open_ = std::make_unique<Step>(std::move(done_.back()));
    done_.pop_back();
    openImplicit_ = false;
    Journal("undo open \"" + name + "\" joins \"" + open_->name + "\"");
    return NoError;
  }
  open_ = std::make_unique<Step>();
  open_->name = name;
  open_->before = Capture();
  openImplicit_ = false;
  Journal("undo open \"" + name + "\"");
  return NoError;
}

GSErrCode ElementDatabase::CloseStep() {
  if (open_ == nullptr || openImplicit_) {
    Journal("undo close refused: no step is open");
    return APIERR_NOTOPEN;
  }
  Journal("undo close \"" + open_->name + "\"");
  CloseAnyStep();
  return NoError;
}

// Closes a named or implicit step alike, and does nothing if none is open.
void ElementDatabase::CloseAnyStep() {
  if (open_ == nullptr)
    return;
  // Taken out of open_ before anything else, so that handlers called by Deliver find no step open
  // and can open their own.
  std::unique_ptr<Step> step = std::move(open_);
  openImplicit_ = false;
  // Read now rather than at each Put, so a slot changed repeatedly gets its last state. A step
  // that was reopened to join reactions has its states refreshed here as well.
  for (Change& change : step->changes)
    change.after = SlotOf(change.ref);
  // An empty step is dropped, otherwise the user would have an undo that does nothing.
  if (!step->changes.empty() || step->otherChanges) {
    step->after = Capture();
    done_.push_back(std::move(*step));
  }
  Deliver();
}

void ElementDatabase::CloseUserEdit() {
  struct Joining {
    // The destructor clears the flag even if a handler throws, so joining ends with this call.
    bool& flag;
    ~Joining() { flag = false; }
  } joining{joinReactions_};
  joinReactions_ = true;
  CloseAnyStep();
}

// The two directions mirror each other because Place needs its slots to exist. Forward, Restore
// makes the slots before they are filled; backward, the changes are taken back in reverse while
// the slots are still there, and Restore cuts them afterwards.
bool ElementDatabase::Replay(Step& step, bool forward) {
  if (forward) {
    Restore(step.after);
    for (Change& change : step.changes)
      Place(change.ref, change.after);
  } else {
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
      Place(it->ref, it->before);
    Restore(step.before);
  }
  return true;
}

// Closes an open step first, so that the latest changes are the ones taken back. The step then
// moves to the redo list; false means there was nothing to undo.
bool ElementDatabase::Undo(std::string& name) {
  CloseAnyStep();
  if (done_.empty())
    return false;
  Step step = std::move(done_.back());
  done_.pop_back();
  Replay(step, false);
  name = step.name;
  undone_.push_back(std::move(step));
  return true;
}

bool ElementDatabase::Redo(std::string& name) {
  // If the step closed here held a change, that change has already emptied the redo list and the
  // answer is false.
  CloseAnyStep();
  if (undone_.empty())
    return false;
  Step step = std::move(undone_.back());
  undone_.pop_back();
  Replay(step, true);
  name = step.name;
  done_.push_back(std::move(step));
  return true;
}

// --- Notifications -----------------------------------------------------------------------------------

void ElementDatabase::SetObserverHandler(API_ElementEventProc handler) {
  observerHandler_ = handler;
  // Remembers the add-on making this call, so that Deliver can later run the handler on its
  // behalf.
  if (handler != nullptr)
    handlerOwners_[handler] = CallingAddon();
}

// Type 0 stands for all types; Deliver uses its handler when the element's own type has no entry.
void ElementDatabase::CatchNewElements(int32_t typeID, API_ElementEventProc handler) {
  newElementHandlers_[typeID] = handler;
  if (handler != nullptr)
    handlerOwners_[handler] = CallingAddon();
}

void ElementDatabase::Queue(int32_t code, const SlotRef& ref, const std::shared_ptr<const StoredElement>& before) {
  const StoredElement* now = Find(ref);
  // For a removed element the slot is already empty, so its identity comes from the state before.
  const API_Guid& guid = now != nullptr ? now->record.header.guid : before ? before->record.header.guid : APINULLGuid;
  // Events are kept for observed elements, and for new or copied ones if a handler was registered
  // for their type or for all types.
  bool wanted = observed_.count(guid) != 0 ||
                ((code == APINotifyElement::New || code == APINotifyElement::Copy) &&
                 (newElementHandlers_.count(0) != 0 || newElementHandlers_.count(ref.typeID) != 0));
  if (!wanted)
    return;
  Event event{code, ref, {}, before, std::nullopt};
  event.head = now != nullptr ? now->record.header : before ? before->record.header : API_Elem_Head{};
  if (code == APINotifyElement::Edit && pendingTransform_)
    event.transform = pendingTransform_;
  events_.push_back(std::move(event));
}

// Sends the queued events as one series, framed by a begin and an end notice. A call made from
// within a handler returns at once; events queued meanwhile wait for the outer call.
void ElementDatabase::Deliver() {
  if (delivering_ || events_.empty())
    return;
  delivering_ = true;
  // The queue and the pending transformation are emptied before the first handler runs, so that
  // reactions queue into a fresh list and don't inherit this edit's transformation.
  std::vector<Event> events = std::move(events_);
  events_.clear();
  pendingTransform_.reset();
  // The observer takes precedence for observed elements. For others the handler of the type comes
  // first, then the one for all types, then the observer.
  auto handlerFor = [&](const Event& e) -> API_ElementEventProc {
    if (observed_.count(e.head.guid) != 0 && observerHandler_ != nullptr)
      return observerHandler_;
    auto it = newElementHandlers_.find(e.ref.typeID);
    if (it == newElementHandlers_.end())
      it = newElementHandlers_.find(0);
    return it != newElementHandlers_.end() ? it->second : observerHandler_;
  };
  // The begin and end notices go to one handler even if the events are spread over several: the
  // observer if there is one, else the first event's.
  API_ElementEventProc series = observerHandler_ != nullptr ? observerHandler_ : handlerFor(events.front());
  API_Elem_Head none{};
  // Each notification reaches its handler as a call of the add-on that installed it.
  auto notify = [this](API_ElementEventProc handler, int32_t code, const API_Elem_Head* head) {
    auto owner = handlerOwners_.find(handler);
    if (owner != handlerOwners_.end() && owner->second >= 0) {
      AddonCall call(owner->second);
      handler(code, head);
    } else {
      handler(code, head);
    }
  };
  Journal("notify series of " + std::to_string(events.size()));
  if (series != nullptr)
    notify(series, APINotifyElement::SeriesBegin, &none);
  for (const Event& e : events) {
    API_ElementEventProc handler = handlerFor(e);
    if (handler == nullptr)
      continue;
    // The former state and the transformation are available just while this handler runs; the
    // pointers refer to the local event list and are cleared straight after.
    notifiedParent_ = e.parent.get();
    notifiedTransform_ = e.transform ? &*e.transform : nullptr;
    notify(handler, e.code, &e.head);
    notifiedParent_ = nullptr;
    notifiedTransform_ = nullptr;
  }
  if (series != nullptr)
    notify(series, APINotifyElement::SeriesEnd, &none);
  // Cleared before the recursive call, which would otherwise return at once. If a reaction left a
  // step open, its events wait until that step closes.
  delivering_ = false;
  // Reactions may have changed elements in steps of their own; their events come as a new series.
  if (open_ == nullptr)
    Deliver();
}

std::size_t ElementDatabase::TotalSlots() const {
  std::size_t total = 0;
  for (const auto& [key, slots] : databases_)
    for (const auto& [type, list] : slots.byType)
      total += list.size();
  return total;
}

// To be asked before Add, which doesn't test the limits itself. The number must stay below
// INT32_MAX because Add stores the number plus one as the next; a database without an entry has no
// numbers to run out of.
bool ElementDatabase::CanAdd(const DatabaseKey& db) const {
  auto it = databases_.find(db);
  return TotalSlots() < kMaxSlots && stamp_ < kMaxStamp && (it == databases_.end() || it->second.nextNumber < INT32_MAX);
}

// Answers a text about the first bad reference it meets, or an empty one if there is none. Layer 0
// passes as "no layer", and stories are tested for floor plan elements alone.
std::string ElementDatabase::CheckReferences() const {
  for (const auto& [key, slots] : databases_)
    for (const auto& [type, list] : slots.byType)
      for (const auto& e : list) {
        if (!e)
          continue;
        const API_Elem_Head& h = e->record.header;
        if (h.layer < 0 || (h.layer > 0 && !GetAttributeEntry(API_LayerID, h.layer)))
          return "element " + ElementFields::GuidText(h.guid) + " is on layer " + std::to_string(h.layer) + ", which does not exist";
        double level = 0;
        if (key == DatabaseKey{} && !Views::StoryLevel(h.story, level))
          return "element " + ElementFields::GuidText(h.guid) + " is on story " + std::to_string(h.story) + ", which does not exist";
      }
  return {};
}

// For a new session: besides the project's data, the handlers and observed elements go as well,
// which ResetData leaves in place.
void ElementDatabase::Reset() {
  ResetData();
  observerHandler_ = nullptr;
  newElementHandlers_.clear();
  handlerOwners_.clear();
  observed_.clear();
}

// Empties the elements together with everything that refers to them. The indexes, steps and events
// have to go along, as they hold slot references and GUIDs that would mean nothing in the next
// project.
void ElementDatabase::ResetData() {
  databases_.clear();
  guids_.clear();
  issued_.clear();
  solidOperators_.clear();
  current_ = DatabaseKey{};
  currentKind_ = APIWind::FloorPlan;
  stamp_ = 0;
  defaults_.clear();
  open_.reset();
  openImplicit_ = false;
  done_.clear();
  undone_.clear();
  events_.clear();
  delivering_ = false;
  notifiedParent_ = nullptr;
  notifiedTransform_ = nullptr;
  pendingTransform_.reset();
  selection_.clear();
}


}  // namespace HostCore
