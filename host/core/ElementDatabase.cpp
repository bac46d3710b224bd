/*
 * Keeps the elements of each drawing database in memory as shared read-only snapshots, held in
 * 1-based slots per element type, with lookups by guid and by number. An edit goes through Put,
 * which notes the slot's old content in the open undo step, swaps the new snapshot in with Place
 * and may queue an event. Closing the step records the final contents, files the step for Undo and
 * delivers the queued events. Undo and Redo first close an open step, then put snapshots back
 * through Place alone. The remaining code writes this state to the project's JSON section and
 * reads it back, without the undo history.
 */
#include "host/core/ElementDatabase.h"

#include <cstring>

#include "host/core/HostCore.h"
#include "host/core/Library.h"
#include "host/core/Project.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

// --- StoredParams ------------------------------------------------------------------------------------

StoredParams::StoredParams(const StoredParams& other) : handle_(DuplicateParameters(other.handle_)) {}

// Each StoredParams owns its handle alone. The copy is made before the old handle is disposed, so
// an exception during duplication would leave this object unchanged.
StoredParams& StoredParams::operator=(const StoredParams& other) {
  if (this != &other) {
    GSHandle copy = DuplicateParameters(other.handle_);
    DisposeParameters(handle_);
    handle_ = copy;
  }
  return *this;
}

StoredParams& StoredParams::operator=(StoredParams&& other) noexcept {
  if (this != &other) {
    DisposeParameters(handle_);
    handle_ = other.handle_;
    // Without this, both destructors would dispose the same handle.
    other.handle_ = nullptr;
  }
  return *this;
}

// A moved-from object arrives here with a null handle, so DisposeParameters has to accept null.
StoredParams::~StoredParams() { DisposeParameters(handle_); }

GSHandle StoredParams::Duplicate() const { return DuplicateParameters(handle_); }

// --- Databases ---------------------------------------------------------------------------------------

ElementDatabase& ElementDatabase::Instance() {
  // Built on first use, so static initialisers in other source files can call Instance in whatever
  // order they run.
  static ElementDatabase database;
  return database;
}

namespace {
// The variable exists only to make the registration run during static initialisation; the comma
// expression discards the call's result and yields true.
const bool resetRegistered = (RegisterSessionReset([] { ElementDatabase::Instance().Reset(); }), true);
}  // namespace

// The floor plan and the 3D window both map to the default key, so they share one set of elements.
// Other kinds copy just the fields that identify them: the index for add-on drawings, the two ids
// for the rest. Unused fields keep their defaults, so leftover values in info cannot make two keys
// for one database.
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

void ElementDatabase::SetCurrent(const API_DatabaseInfo& info) {
  current_ = KeyOf(info);
  // Kept beside the key because KeyOf gives the floor plan and the 3D window the same key.
  currentKind_ = info.typeID;
}

// Tells whether a key may be used even though nothing has been stored under it yet. The floor plan
// and add-on drawings are accepted at once, other kinds if they have an entry or if a live marker
// on the floor plan carries their two ids.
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

std::vector<DatabaseKey> ElementDatabase::Databases() const {
  std::vector<DatabaseKey> keys;
  for (const auto& [key, slots] : databases_)
    keys.push_back(key);
  return keys;
}

// --- Elements ----------------------------------------------------------------------------------------

std::shared_ptr<const StoredElement>& ElementDatabase::SlotOf(const SlotRef& ref) {
  // The brackets create a missing database or type list, but at() throws when the slot itself does
  // not exist. Callers must therefore grow the list first, as Add and Reindex do. Index 1 is
  // position 0.
  return databases_[ref.database].byType[ref.typeID].at(static_cast<std::size_t>(ref.index - 1));
}

// Read-only counterpart of SlotOf: it creates nothing and returns null for an unknown database or
// type, an index out of range, or an emptied slot. The pointer does not own the snapshot, so it
// must not be kept across a change to the slot.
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

// A guid takes precedence over type and index; with a guid, type 0 accepts an element of whatever
// type. Without one, the index is looked up in the current database.
GSErrCode ElementDatabase::Resolve(const API_Elem_Head& head, SlotRef& ref) const {
  if (!head.guid.IsNull()) {
    auto found = FindGuid(head.guid);
    if (!found || (head.typeID != 0 && found->typeID != head.typeID))
      return APIERR_BADID;
    // Elements of the floor plan are reachable from the 3D window too; others only in their database.
    if (found->database != current_)
      return APIERR_BADDATABASE;
    ref = *found;
    return NoError;
  }
  // An index beyond the list is a bad id, while an emptied slot inside it is a deleted element.
  // With three slots of which the second is empty, index 2 gives APIERR_DELETED and index 4 gives
  // APIERR_BADID. On this path ref is filled in even when an error is returned.
  ref = SlotRef{current_, head.typeID, head.index};
  if (head.typeID < 1 || head.typeID > APIElem::Last || head.index < 1 || head.index > SlotCount(current_, head.typeID))
    return APIERR_BADID;
  return Find(ref) != nullptr ? NoError : APIERR_DELETED;
}

// Emptied slots count too, so this is the highest index handed out, not the number of live
// elements.
int32_t ElementDatabase::SlotCount(const DatabaseKey& db, int32_t typeID) const {
  auto it = databases_.find(db);
  if (it == databases_.end())
    return 0;
  auto slots = it->second.byType.find(typeID);
  return slots == it->second.byType.end() ? 0 : static_cast<int32_t>(slots->second.size());
}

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

// Place leaves a deleted element's number in byNumber, so the entry is believed only if its slot
// still holds something.
std::optional<SlotRef> ElementDatabase::FindNumber(const DatabaseKey& db, int32_t number) const {
  auto it = databases_.find(db);
  if (it == databases_.end())
    return std::nullopt;
  auto found = it->second.byNumber.find(number);
  if (found == it->second.byNumber.end() || Find(found->second) == nullptr)
    return std::nullopt;
  return found->second;
}

// Swaps a slot's content and keeps the guid and number lookups in step, without touching undo or
// events. A null element empties the slot.
void ElementDatabase::Place(const SlotRef& ref, std::shared_ptr<const StoredElement> element) {
  std::shared_ptr<const StoredElement>& slot = SlotOf(ref);
  if (slot) {
    // The guid entry is erased only if it still points to this slot. If slot 5 has already taken
    // over the guid of slot 2, emptying slot 2 must leave the entry for slot 5 alone.
    auto it = guids_.find(slot->record.header.guid);
    if (it != guids_.end() && it->second == ref)
      guids_.erase(it);
  }
  slot = std::move(element);
  if (slot) {
    guids_[slot->record.header.guid] = ref;
    databases_[ref.database].byNumber[slot->record.header.elementNumber] = ref;
  }
}

// Appends a slot, completes the header and hands the element to Put. Slots emptied by deletion are
// not given to new elements, so an old index does not come to mean a different element.
SlotRef ElementDatabase::Add(const DatabaseKey& db, StoredElement element, int32_t notifyCode) {
  Slots& slots = databases_[db];
  auto& list = slots.byType[element.record.header.typeID];
  list.emplace_back();
  SlotRef ref{db, element.record.header.typeID, static_cast<int32_t>(list.size())};
  API_Elem_Head& head = element.record.header;
  head.index = ref.index;
  // An element copied together with its header would bring a guid already in use, so it gets a new
  // one.
  if (head.guid.IsNull() || guids_.count(head.guid) != 0)
    head.guid = GSGuidToAPIGuid(GS::Guid::Generate());
  // A number is kept if it is positive and was not used before in this database; numbers of
  // deleted elements still count as used.
  if (head.elementNumber <= 0 || slots.byNumber.count(head.elementNumber) != 0)
    head.elementNumber = slots.nextNumber;
  // Keeps nextNumber above the numbers in use: if it is 5 and the element brings 9, it becomes 10;
  // if the element brings an unused 3, it stays 5.
  slots.nextNumber = std::max(slots.nextNumber, head.elementNumber + 1);
  if (head.headerValue == 0)
    Stamp(head);
  Put(ref, std::move(element), notifyCode);
  return ref;
}

// Replaces a slot's content, or deletes the element when given nullopt, as part of an undo step.
// The slot must exist already. A notifyCode of 0 makes the change silent.
void ElementDatabase::Put(const SlotRef& ref, std::optional<StoredElement> element, int32_t notifyCode) {
  // A shared copy, not a reference, so the old snapshot outlives the swap in Place.
  std::shared_ptr<const StoredElement> before = SlotOf(ref);
  if (open_ == nullptr) {
    // Changes outside any step still form a step of their own, closed with the user's next action.
    open_ = std::make_unique<Step>();
    openImplicit_ = true;
  }
  // Only the first change of a slot in a step is recorded, since undo must return to the state
  // before the step. Three edits of one element give one Change holding the content before the
  // first; CloseAnyStep fills in the content after the last.
  if (open_->touched.count(ref) == 0) {
    open_->touched[ref] = open_->changes.size();
    open_->changes.push_back(Change{ref, before, nullptr});
  }
  // Steps waiting for redo were recorded against a state that this change has just left.
  undone_.clear();
  Place(ref, element ? std::make_shared<const StoredElement>(std::move(*element)) : nullptr);
  // Queued after Place, because Queue reads the new content from the slot.
  if (notifyCode != 0)
    Queue(notifyCode, ref, before);
}

// Moves an element to the end of its type's list: with four slots, element 2 becomes element 5 and
// slot 2 stays empty. Both writes are silent, and one Change event, carrying the old content,
// stands for the whole move.
SlotRef ElementDatabase::Reindex(const SlotRef& ref, StoredElement element) {
  std::shared_ptr<const StoredElement> before = SlotOf(ref);
  Put(ref, std::nullopt, 0);
  auto& list = databases_[ref.database].byType[ref.typeID];
  list.emplace_back();
  SlotRef moved{ref.database, ref.typeID, static_cast<int32_t>(list.size())};
  element.record.header.index = moved.index;
  Put(moved, std::move(element), 0);
  Queue(APINotifyElement::Change, moved, before);
  return moved;
}

// Creates the settings for a type and variation on first request and returns the stored object
// itself. Callers change it in place, so such changes are not part of an undo step and queue no
// event.
StoredElement& ElementDatabase::Defaults(int32_t typeID, int32_t variationID) {
  auto key = std::make_pair(typeID, variationID);
  auto it = defaults_.find(key);
  if (it != defaults_.end())
    return it->second;
  StoredElement element{};
  element.record.header.typeID = typeID;
  element.record.header.variationID = variationID;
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

GSErrCode ElementDatabase::OpenStep(const std::string& name) {
  // Named steps do not nest. A step that Put opened by itself does not block a new one; it is
  // closed below and becomes an undo entry of its own.
  if (open_ != nullptr && !openImplicit_) {
    Journal("undo open \"" + name + "\" refused: \"" + open_->name + "\" is open");
    return APIERR_ALREADYOPEN;
  }
  if (open_ != nullptr)
    CloseAnyStep();
  open_ = std::make_unique<Step>();
  open_->name = name;
  openImplicit_ = false;
  Journal("undo open \"" + name + "\"");
  return NoError;
}

GSErrCode ElementDatabase::CloseStep() {
  // A step opened by Put is not the caller's to close, so it is reported as not open and stays as
  // it is.
  if (open_ == nullptr || openImplicit_) {
    Journal("undo close refused: no step is open");
    return APIERR_NOTOPEN;
  }
  Journal("undo close \"" + open_->name + "\"");
  CloseAnyStep();
  return NoError;
}

// Closes whichever step is open, named or implicit, and does nothing if there is none.
void ElementDatabase::CloseAnyStep() {
  if (open_ == nullptr)
    return;
  // Moved out first, so handlers run by Deliver find no open step and their changes start a new
  // one.
  std::unique_ptr<Step> step = std::move(open_);
  openImplicit_ = false;
  // Read only now, so each Change gets the net result of the whole step; a slot that ended up
  // empty gives null.
  for (Change& change : step->changes)
    change.after = SlotOf(change.ref);
  // A step that changed nothing leaves no undo entry, though its closing still delivers waiting
  // events.
  if (!step->changes.empty())
    done_.push_back(std::move(*step));
  Deliver();
}

// Uses Place rather than Put, so replaying neither records a step nor clears undone_. Going back
// runs in reverse order: after a Reindex from slot 2 to slot 5, slot 5 is emptied first and then
// slot 2 gets its element and guid back.
bool ElementDatabase::Replay(Step& step, bool forward) {
  if (forward) {
    for (Change& change : step.changes)
      Place(change.ref, change.after);
  } else {
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
      Place(it->ref, it->before);
  }
  return true;
}

bool ElementDatabase::Undo(std::string& name) {
  // Changes still in an open step become the newest entry here, so they are what gets undone.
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
  // If something changed since the last undo, Put has already emptied undone_ and the check below
  // ends the redo.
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

void ElementDatabase::CatchNewElements(int32_t typeID, API_ElementEventProc handler) {
  // Type 0 stands for all types that have no handler of their own; see handlerFor in Deliver.
  newElementHandlers_[typeID] = handler;
}

// Keeps an event only if someone wants it: the element is observed, or it is new and a handler
// exists for its type or for type 0.
void ElementDatabase::Queue(int32_t code, const SlotRef& ref, const std::shared_ptr<const StoredElement>& before) {
  const StoredElement* now = Find(ref);
  // After a deletion the slot is empty, so the guid comes from the old content.
  const API_Guid& guid = now != nullptr ? now->record.header.guid : before ? before->record.header.guid : APINULLGuid;
  bool wanted = observed_.count(guid) != 0 ||
                (code == APINotifyElement::New &&
                 (newElementHandlers_.count(0) != 0 || newElementHandlers_.count(ref.typeID) != 0));
  if (!wanted)
    return;
  Event event{code, ref, {}, before, std::nullopt};
  // The header is copied, so the handler sees it as it was at this change even if the element is
  // altered again before delivery.
  event.head = now != nullptr ? now->record.header : before ? before->record.header : API_Elem_Head{};
  if (code == APINotifyElement::Edit && pendingTransform_)
    event.transform = pendingTransform_;
  events_.push_back(std::move(event));
}

// Sends the queued events as one series, framed by SeriesBegin and SeriesEnd.
void ElementDatabase::Deliver() {
  // A handler may close a step and so call this again. That inner call returns at once, and the
  // new events wait until the present series is over.
  if (delivering_ || events_.empty())
    return;
  delivering_ = true;
  // Taken out before the first handler runs, because handlers can add to events_ through Queue.
  std::vector<Event> events = std::move(events_);
  events_.clear();
  pendingTransform_.reset();
  // Observed elements go to the observer handler. Otherwise the order is the handler of the
  // element's type, the one for type 0, and last the observer handler, which may be null.
  auto handlerFor = [&](const Event& e) -> API_ElementEventProc {
    if (observed_.count(e.head.guid) != 0 && observerHandler_ != nullptr)
      return observerHandler_;
    auto it = newElementHandlers_.find(e.ref.typeID);
    if (it == newElementHandlers_.end())
      it = newElementHandlers_.find(0);
    return it != newElementHandlers_.end() ? it->second : observerHandler_;
  };
  // Begin and end go to this one handler, even if the events between them go to several.
  API_ElementEventProc series = observerHandler_ != nullptr ? observerHandler_ : handlerFor(events.front());
  API_Elem_Head none{};
  Journal("notify series of " + std::to_string(events.size()));
  if (series != nullptr)
    series(APINotifyElement::SeriesBegin, &none);
  for (const Event& e : events) {
    API_ElementEventProc handler = handlerFor(e);
    if (handler == nullptr)
      continue;
    // These pointers refer to the local event list and are set only while its handler runs, so a
    // handler must not keep what it reads through them.
    notifiedParent_ = e.parent.get();
    notifiedTransform_ = e.transform ? &*e.transform : nullptr;
    handler(e.code, &e.head);
    notifiedParent_ = nullptr;
    notifiedTransform_ = nullptr;
  }
  if (series != nullptr)
    series(APINotifyElement::SeriesEnd, &none);
  // Cleared first, or the call below would return at once. If a reaction left a step open, its
  // events wait until that step closes.
  delivering_ = false;
  // Reactions may have changed elements in steps of their own; their events come as a new series.
  if (open_ == nullptr)
    Deliver();
}

// --- Project file ------------------------------------------------------------------------------------

namespace {

using ElementFields::GuidText;
API_Guid GuidFrom(const nlohmann::json& j) { return ElementFields::GuidFromJson(j); }

// Writes points as [x, y] pairs; from is 1 for arrays whose entry 0 is unused, 0 otherwise.
nlohmann::json Coords(const std::vector<API_Coord>& coords, std::size_t from) {
  nlohmann::json a = nlohmann::json::array();
  for (std::size_t i = from; i < coords.size(); ++i)
    a.push_back({coords[i].x, coords[i].y});
  return a;
}

// With withEntry0 the unused entry is put back, so the first point in the file lands at index 1
// again. An entry with fewer than two numbers makes at() throw.
std::vector<API_Coord> CoordsFrom(const nlohmann::json& a, bool withEntry0) {
  std::vector<API_Coord> coords;
  if (withEntry0)
    coords.push_back({0, 0});
  for (const auto& c : a)
    coords.push_back({c.at(0).get<double>(), c.at(1).get<double>()});
  return coords;
}

// Arc lists have no unused entry 0 and are written whole.
nlohmann::json Arcs(const std::vector<API_PolyArc>& arcs) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& arc : arcs)
    a.push_back({arc.begIndex, arc.endIndex, arc.arcAngle});
  return a;
}

std::vector<API_PolyArc> ArcsFrom(const nlohmann::json& a) {
  std::vector<API_PolyArc> arcs;
  for (const auto& arc : a)
    arcs.push_back({arc.at(0).get<int32_t>(), arc.at(1).get<int32_t>(), arc.at(2).get<double>()});
  return arcs;
}

// 1-based arrays are written without their unused entry 0.
template <typename T>
nlohmann::json Tail(const std::vector<T>& v) {
  nlohmann::json a = nlohmann::json::array();
  for (std::size_t i = 1; i < v.size(); ++i)
    a.push_back(v[i]);
  return a;
}

template <typename T>
std::vector<T> TailFrom(const nlohmann::json& a) {
  // The braces make a list of one default entry; with parentheses an integer T{} would be read as
  // a size of 0. The input [4, 8] thus becomes {0, 4, 8}.
  std::vector<T> v{T{}};
  for (const auto& x : a)
    v.push_back(x.get<T>());
  return v;
}

// Writes only the parts that hold data. A 1-based array counts as empty while it has just its
// entry 0, hence the tests for a size above 1.
nlohmann::json MemoToJson(const StoredMemo& m) {
  nlohmann::json j = nlohmann::json::object();
  if (m.coords.size() > 1) j["coords"] = Coords(m.coords, 1);
  if (m.pends.size() > 1) j["pends"] = Tail(m.pends);
  if (!m.parcs.empty()) j["arcs"] = Arcs(m.parcs);
  if (m.vertexIDs.size() > 1) j["vertexIDs"] = Tail(m.vertexIDs);
  if (m.meshPolyZ.size() > 1) j["meshZ"] = Tail(m.meshPolyZ);
  if (m.meshLevelCoords.size() > 1) {
    nlohmann::json a = nlohmann::json::array();
    for (std::size_t i = 1; i < m.meshLevelCoords.size(); ++i) {
      const auto& p = m.meshLevelCoords[i];
      a.push_back({p.c.x, p.c.y, p.c.z, p.vertexID});
    }
    j["levelPoints"] = a;
  }
  if (m.meshLevelEnds.size() > 1) j["levelEnds"] = Tail(m.meshLevelEnds);
  if (m.params.Get() != nullptr) j["params"] = ParametersToJson(m.params.Get());
  // JSON text must be UTF-8, so the stored text is converted here and converted back in
  // MemoFromJson.
  if (!m.textContent.empty()) j["text"] = GS::UniString(m.textContent.c_str()).ToUtf8();
  if (!m.bezierDirs.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& d : m.bezierDirs) a.push_back({d.lenPrev, d.lenNext, d.dirAng});
    j["splineDirs"] = a;
  }
  if (!m.picture.empty()) j["picture"] = EncodeBase64(m.picture);
  return j;
}

void MemoFromJson(const nlohmann::json& j, StoredMemo& m) {
  // Starting from an empty memo gives a missing key its meaning: that part has no data.
  m = StoredMemo{};
  if (j.contains("coords")) m.coords = CoordsFrom(j["coords"], true);
  if (j.contains("pends")) m.pends = TailFrom<int32_t>(j["pends"]);
  if (j.contains("arcs")) m.parcs = ArcsFrom(j["arcs"]);
  if (j.contains("vertexIDs")) m.vertexIDs = TailFrom<uint32_t>(j["vertexIDs"]);
  if (j.contains("meshZ")) m.meshPolyZ = TailFrom<double>(j["meshZ"]);
  if (j.contains("levelPoints")) {
    // Restores the unused entry 0 before the points are appended.
    m.meshLevelCoords.assign(1, API_MeshLevelCoord{});
    for (const auto& p : j["levelPoints"])
      m.meshLevelCoords.push_back({{p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>()},
                                   p.at(3).get<int32_t>(), 0});
  }
  if (j.contains("levelEnds")) m.meshLevelEnds = TailFrom<int32_t>(j["levelEnds"]);
  if (j.contains("params")) {
    std::string error;
    GSHandle params = ParametersFromJson(j["params"], error);
    // Null without an error text is accepted as an element without parameters; only null with a
    // text is malformed.
    if (params == nullptr && !error.empty())
      ElementFields::Malformed(error);
    m.params = StoredParams(params);
  }
  if (j.contains("text")) m.textContent = GS::UniString::FromUtf8(j["text"].get<std::string>()).ToCStr();
  if (j.contains("splineDirs"))
    for (const auto& d : j["splineDirs"])
      m.bezierDirs.push_back({d.at(0).get<double>(), d.at(1).get<double>(), d.at(2).get<double>()});
  if (j.contains("picture") && !DecodeBase64(j["picture"].get<std::string>(), m.picture))
    ElementFields::Malformed("picture data is not base64");
}

nlohmann::json PrimitiveToJson(const StoredPrimitive& p) {
  nlohmann::json j = {{"kind", p.kind}};
  // Only polygons keep an unused entry 0; PrimitiveFromJson has to apply the same rule.
  if (!p.coords.empty()) j["coords"] = Coords(p.coords, p.kind == APIPrim::Polygon ? 1 : 0);
  if (p.pends.size() > 1) j["pends"] = Tail(p.pends);
  if (!p.parcs.empty()) j["arcs"] = Arcs(p.parcs);
  if (p.kind == APIPrim::Arc) { j["r"] = p.r; j["begAng"] = p.begAng; j["endAng"] = p.endAng; }
  if (p.kind == APIPrim::Text) j["text"] = GS::UniString(p.text.c_str()).ToUtf8();
  if (p.kind == APIPrim::FillAttrBegin) j["contour"] = p.contour;
  if (p.kind == APIPrim::ElementRef) j["element"] = GuidText(p.nested);
  return j;
}

StoredPrimitive PrimitiveFromJson(const nlohmann::json& j) {
  StoredPrimitive p;
  // Read first, because the kind decides how the coordinates are laid out.
  p.kind = j.at("kind").get<int32_t>();
  if (j.contains("coords")) p.coords = CoordsFrom(j["coords"], p.kind == APIPrim::Polygon);
  if (j.contains("pends")) p.pends = TailFrom<int32_t>(j["pends"]);
  if (j.contains("arcs")) p.parcs = ArcsFrom(j["arcs"]);
  p.r = j.value("r", 0.0);
  p.begAng = j.value("begAng", 0.0);
  p.endAng = j.value("endAng", 0.0);
  if (j.contains("text")) p.text = GS::UniString::FromUtf8(j["text"].get<std::string>()).ToCStr();
  p.contour = j.value("contour", true);
  if (j.contains("element")) p.nested = GuidFrom(j["element"]);
  return p;
}

nlohmann::json ElementToJson(const StoredElement& e) {
  const API_Elem_Head& h = e.record.header;
  nlohmann::json j = {{"type", h.typeID}, {"index", h.index}, {"guid", GuidText(h.guid)},
                      {"number", h.elementNumber}, {"stamp", h.headerValue}};
  j["fields"] = ElementFields::ToJson(e.record);
  nlohmann::json memo = MemoToJson(e.memo);
  // Left out for elements without memo data; ElementFromJson then keeps the empty memo.
  if (!memo.empty()) j["memo"] = memo;
  if (e.userData)
    j["userData"] = {{"version", e.userData->version}, {"sign", e.userData->platformSign},
                     {"flags", e.userData->flags}, {"data", EncodeBase64(e.userData->block)}};
  if (!e.links.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& g : e.links) a.push_back(GuidText(g));
    j["links"] = a;
  }
  if (!e.primitives.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& p : e.primitives) a.push_back(PrimitiveToJson(p));
    j["primitives"] = a;
  }
  return j;
}

// Shared by elements and tool defaults. Type and guid are required; a missing index, number or
// stamp becomes 0, and LoadElements decides what that means.
StoredElement ElementFromJson(const nlohmann::json& j) {
  StoredElement e{};
  API_Elem_Head& h = e.record.header;
  h.typeID = j.at("type").get<int32_t>();
  if (h.typeID < 1 || h.typeID > APIElem::Last)
    ElementFields::Malformed("element type " + std::to_string(h.typeID) + " is not known");
  h.index = j.value("index", 0);
  h.guid = GuidFrom(j.at("guid"));
  h.elementNumber = j.value("number", 0);
  h.headerValue = j.value("stamp", int64_t{0});
  if (j.contains("fields"))
    ElementFields::FromJson(j["fields"], e.record);
  if (j.contains("memo"))
    MemoFromJson(j["memo"], e.memo);
  if (j.contains("userData")) {
    const auto& u = j["userData"];
    StoredUserData data;
    data.version = u.at("version").get<int16_t>();
    data.platformSign = u.at("sign").get<int16_t>();
    data.flags = u.at("flags").get<int32_t>();
    if (!DecodeBase64(u.at("data").get<std::string>(), data.block))
      ElementFields::Malformed("user data is not base64");
    e.userData = std::move(data);
  }
  if (j.contains("links"))
    for (const auto& g : j["links"]) e.links.push_back(GuidFrom(g));
  if (j.contains("primitives"))
    for (const auto& p : j["primitives"]) e.primitives.push_back(PrimitiveFromJson(p));
  return e;
}

nlohmann::json KeyToJson(const DatabaseKey& k) {
  return {{"kind", k.kind}, {"index", k.index}, {"ids", {k.id0, k.id1}}};
}

// A missing index or missing ids keep the key's defaults.
DatabaseKey KeyFromJson(const nlohmann::json& j) {
  DatabaseKey k;
  k.kind = j.at("kind").get<int32_t>();
  k.index = j.value("index", 0);
  if (j.contains("ids")) {
    k.id0 = j["ids"].at(0).get<int32_t>();
    k.id1 = j["ids"].at(1).get<int32_t>();
  }
  return k;
}

}  // namespace

nlohmann::json ElementDatabase::SaveElements() const {
  nlohmann::json section = nlohmann::json::object();
  nlohmann::json dbs = nlohmann::json::array();
  for (const auto& [key, slots] : databases_) {
    nlohmann::json db = KeyToJson(key);
    db["nextNumber"] = slots.nextNumber;
    nlohmann::json counts = nlohmann::json::object();
    nlohmann::json elements = nlohmann::json::array();
    for (const auto& [type, list] : slots.byType) {
      // Emptied slots are counted too. With five slots whose last two are empty, the elements
      // alone would suggest three; the count keeps the length at five, so the next new element
      // gets index 6 after loading as well.
      counts[std::to_string(type)] = list.size();
      for (const auto& slot : list)
        if (slot)
          elements.push_back(ElementToJson(*slot));
    }
    db["slots"] = counts;
    db["elements"] = elements;
    dbs.push_back(db);
  }
  section["databases"] = dbs;
  nlohmann::json defaults = nlohmann::json::array();
  for (const auto& [key, element] : defaults_)
    defaults.push_back(ElementToJson(element));
  section["defaults"] = defaults;
  nlohmann::json selection = nlohmann::json::array();
  for (const API_Neig& n : selection_)
    selection.push_back({{"kind", n.neigID}, {"guid", GuidText(n.guid)}, {"inIndex", n.inIndex}});
  section["selection"] = selection;
  section["stamp"] = stamp_;
  return section;
}

// Replaces the current data, while handlers and observed elements stay registered. A null section
// gives an empty database.
void ElementDatabase::LoadElements(const nlohmann::json& section) {
  ResetData();
  if (section.is_null())
    return;
  for (const auto& db : section.at("databases")) {
    DatabaseKey key = KeyFromJson(db);
    Slots& slots = databases_[key];
    slots.nextNumber = db.value("nextNumber", 1);
    if (db.contains("slots"))
      for (auto it = db["slots"].begin(); it != db["slots"].end(); ++it)
        slots.byType[std::stoi(it.key())].resize(it.value().get<std::size_t>());
    for (const auto& j : db.at("elements")) {
      StoredElement e = ElementFromJson(j);
      const API_Elem_Head& h = e.record.header;
      auto& list = slots.byType[h.typeID];
      if (h.index < 1)
        ElementFields::Malformed("element " + GuidText(h.guid) + " has no index");
      // Covers files without slot counts, or with counts too low for the elements listed.
      if (static_cast<std::size_t>(h.index) > list.size())
        list.resize(static_cast<std::size_t>(h.index));
      // The guid lookup spans all databases, so a guid may occur only once in the whole project.
      if (list[static_cast<std::size_t>(h.index - 1)] || guids_.count(h.guid) != 0)
        ElementFields::Malformed("element " + GuidText(h.guid) + " is given twice");
      if (h.elementNumber <= 0)
        e.record.header.elementNumber = slots.nextNumber;
      slots.nextNumber = std::max(slots.nextNumber, e.record.header.elementNumber + 1);
      // Copied out while h is still good; the next line moves e, which h refers to.
      SlotRef ref{key, h.typeID, h.index};
      // Place instead of Put, so loading creates no undo step and no events.
      Place(ref, std::make_shared<const StoredElement>(std::move(e)));
    }
  }
  if (section.contains("defaults"))
    for (const auto& j : section["defaults"]) {
      StoredElement e = ElementFromJson(j);
      defaults_[{e.record.header.typeID, e.record.header.variationID}] = std::move(e);
    }
  if (section.contains("selection"))
    for (const auto& j : section["selection"]) {
      API_Neig n{};
      n.neigID = j.at("kind").get<int32_t>();
      n.guid = GuidFrom(j.at("guid"));
      n.inIndex = j.value("inIndex", 0);
      selection_.push_back(n);
    }
  stamp_ = section.value("stamp", int64_t{0});
}

// Ends a session: besides the data it drops the handlers and observed guids, which loading a
// project leaves in place.
void ElementDatabase::Reset() {
  ResetData();
  observerHandler_ = nullptr;
  newElementHandlers_.clear();
  observed_.clear();
}

void ElementDatabase::ResetData() {
  databases_.clear();
  guids_.clear();
  current_ = DatabaseKey{};
  currentKind_ = APIWind::FloorPlan;
  stamp_ = 0;
  defaults_.clear();
  open_.reset();
  openImplicit_ = false;
  done_.clear();
  undone_.clear();
  events_.clear();
  // An exception thrown by a handler can leave this flag and the two pointers below set; with the
  // flag still true, Deliver would send nothing.
  delivering_ = false;
  notifiedParent_ = nullptr;
  notifiedTransform_ = nullptr;
  pendingTransform_.reset();
  selection_.clear();
}

namespace {
// Ties SaveElements and LoadElements to the "elements" section during static initialisation.
const bool sectionRegistered =
    (RegisterProjectSection({"elements", [] { return ElementDatabase::Instance().SaveElements(); },
                             [](const nlohmann::json& j) { ElementDatabase::Instance().LoadElements(j); }}),
     true);
}  // namespace

}  // namespace HostCore
