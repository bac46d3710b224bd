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
    other.handle_ = nullptr;
  }
  return *this;
}

StoredParams::~StoredParams() { DisposeParameters(handle_); }

GSHandle StoredParams::Duplicate() const { return DuplicateParameters(handle_); }

// --- Databases ---------------------------------------------------------------------------------------

ElementDatabase& ElementDatabase::Instance() {
  static ElementDatabase database;
  return database;
}

namespace {
const bool resetRegistered = (RegisterSessionReset([] { ElementDatabase::Instance().Reset(); }), true);
}  // namespace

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
  currentKind_ = info.typeID;
}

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
  return databases_[ref.database].byType[ref.typeID].at(static_cast<std::size_t>(ref.index - 1));
}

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
  ref = SlotRef{current_, head.typeID, head.index};
  if (head.typeID < 1 || head.typeID > APIElem::Last || head.index < 1 || head.index > SlotCount(current_, head.typeID))
    return APIERR_BADID;
  return Find(ref) != nullptr ? NoError : APIERR_DELETED;
}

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

std::optional<SlotRef> ElementDatabase::FindNumber(const DatabaseKey& db, int32_t number) const {
  auto it = databases_.find(db);
  if (it == databases_.end())
    return std::nullopt;
  auto found = it->second.byNumber.find(number);
  if (found == it->second.byNumber.end() || Find(found->second) == nullptr)
    return std::nullopt;
  return found->second;
}

void ElementDatabase::Place(const SlotRef& ref, std::shared_ptr<const StoredElement> element) {
  std::shared_ptr<const StoredElement>& slot = SlotOf(ref);
  // The operator index changes only past the links the old and new state share from the start: most
  // changes of a terrain with many operators keep them all, a new link comes at the end.
  std::size_t kept = 0;
  if (slot && element && slot->record.header.guid == element->record.header.guid) {
    const auto& before = slot->solidLinks;
    const auto& after = element->solidLinks;
    while (kept < before.size() && kept < after.size() && before[kept] == after[kept])
      ++kept;
  }
  if (slot) {
    auto it = guids_.find(slot->record.header.guid);
    if (it != guids_.end() && it->second == ref)
      guids_.erase(it);
    for (std::size_t i = kept; i < slot->solidLinks.size(); ++i) {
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
    guids_[slot->record.header.guid] = ref;
    databases_[ref.database].byNumber[slot->record.header.elementNumber] = ref;
    for (std::size_t i = kept; i < slot->solidLinks.size(); ++i)
      solidOperators_.emplace(slot->solidLinks[i].operatorGuid, slot->record.header.guid);
  }
}

std::vector<API_Guid> ElementDatabase::SolidLinkTargets(const API_Guid& operatorGuid) const {
  std::vector<API_Guid> targets;
  auto [first, last] = solidOperators_.equal_range(operatorGuid);
  for (auto op = first; op != last; ++op)
    if (std::find(targets.begin(), targets.end(), op->second) == targets.end())
      targets.push_back(op->second);
  return targets;
}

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

SlotRef ElementDatabase::Add(const DatabaseKey& db, StoredElement element, int32_t notifyCode, const API_Guid* copyOf) {
  Slots& slots = databases_[db];
  auto& list = slots.byType[element.record.header.typeID];
  list.emplace_back();
  SlotRef ref{db, element.record.header.typeID, static_cast<int32_t>(list.size())};
  API_Elem_Head& head = element.record.header;
  head.index = ref.index;
  if (head.guid.IsNull() || guids_.count(head.guid) != 0)
    head.guid = GSGuidToAPIGuid(GS::Guid::Generate());
  if (head.elementNumber <= 0 || slots.byNumber.count(head.elementNumber) != 0)
    head.elementNumber = slots.nextNumber;
  slots.nextNumber = std::max(slots.nextNumber, head.elementNumber + 1);
  if (head.headerValue == 0)
    Stamp(head);
  if (copyOf != nullptr && observed_.count(*copyOf) != 0)
    observed_.insert(head.guid);
  Put(ref, std::move(element), notifyCode);
  return ref;
}

void ElementDatabase::Put(const SlotRef& ref, std::optional<StoredElement> element, int32_t notifyCode) {
  std::shared_ptr<const StoredElement> before = SlotOf(ref);
  if (open_ == nullptr)
    OpenImplicitStep();
  if (open_->touched.count(ref) == 0) {
    open_->touched[ref] = open_->changes.size();
    open_->changes.push_back(Change{ref, before, nullptr});
  }
  undone_.clear();
  Place(ref, element ? std::make_shared<const StoredElement>(std::move(*element)) : nullptr);
  if (notifyCode != 0)
    Queue(notifyCode, ref, before);
}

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

void ElementDatabase::RegisterUndoable(std::function<Restorer()> snapshot) { Undoables().push_back(std::move(snapshot)); }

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
  for (const Restorer& restore : state.areas)
    restore();
}

void ElementDatabase::OpenImplicitStep() {
  // Changes outside any step still form a step of their own, closed with the user's next action.
  open_ = std::make_unique<Step>();
  openImplicit_ = true;
  open_->before = Capture();
}

void ElementDatabase::NoteChange() {
  if (open_ == nullptr)
    OpenImplicitStep();
  open_->otherChanges = true;
  undone_.clear();
}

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

GSErrCode ElementDatabase::OpenStep(const std::string& name) {
  if (open_ != nullptr && !openImplicit_) {
    Journal("undo open \"" + name + "\" refused: \"" + open_->name + "\" is open");
    return APIERR_ALREADYOPEN;
  }
  if (open_ != nullptr)
    CloseAnyStep();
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

void ElementDatabase::CloseAnyStep() {
  if (open_ == nullptr)
    return;
  std::unique_ptr<Step> step = std::move(open_);
  openImplicit_ = false;
  for (Change& change : step->changes)
    change.after = SlotOf(change.ref);
  if (!step->changes.empty() || step->otherChanges) {
    step->after = Capture();
    done_.push_back(std::move(*step));
  }
  Deliver();
}

void ElementDatabase::CloseUserEdit() {
  struct Joining {
    bool& flag;
    ~Joining() { flag = false; }
  } joining{joinReactions_};
  joinReactions_ = true;
  CloseAnyStep();
}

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
  if (handler != nullptr)
    handlerOwners_[handler] = CallingAddon();
}

void ElementDatabase::CatchNewElements(int32_t typeID, API_ElementEventProc handler) {
  newElementHandlers_[typeID] = handler;
  if (handler != nullptr)
    handlerOwners_[handler] = CallingAddon();
}

void ElementDatabase::Queue(int32_t code, const SlotRef& ref, const std::shared_ptr<const StoredElement>& before) {
  const StoredElement* now = Find(ref);
  const API_Guid& guid = now != nullptr ? now->record.header.guid : before ? before->record.header.guid : APINULLGuid;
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

void ElementDatabase::Deliver() {
  if (delivering_ || events_.empty())
    return;
  delivering_ = true;
  std::vector<Event> events = std::move(events_);
  events_.clear();
  pendingTransform_.reset();
  auto handlerFor = [&](const Event& e) -> API_ElementEventProc {
    if (observed_.count(e.head.guid) != 0 && observerHandler_ != nullptr)
      return observerHandler_;
    auto it = newElementHandlers_.find(e.ref.typeID);
    if (it == newElementHandlers_.end())
      it = newElementHandlers_.find(0);
    return it != newElementHandlers_.end() ? it->second : observerHandler_;
  };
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
    notifiedParent_ = e.parent.get();
    notifiedTransform_ = e.transform ? &*e.transform : nullptr;
    notify(handler, e.code, &e.head);
    notifiedParent_ = nullptr;
    notifiedTransform_ = nullptr;
  }
  if (series != nullptr)
    notify(series, APINotifyElement::SeriesEnd, &none);
  delivering_ = false;
  // Reactions may have changed elements in steps of their own; their events come as a new series.
  if (open_ == nullptr)
    Deliver();
}

// --- Project file ------------------------------------------------------------------------------------

namespace {

using ElementFields::GuidText;

nlohmann::json Coords(const std::vector<API_Coord>& coords, std::size_t from) {
  nlohmann::json a = nlohmann::json::array();
  for (std::size_t i = from; i < coords.size(); ++i)
    a.push_back({coords[i].x, coords[i].y});
  return a;
}

std::vector<API_Coord> CoordsFrom(const ProjectValue& a, bool withEntry0) {
  std::vector<API_Coord> coords;
  std::size_t n = a.Size(kMaxMemoItems);
  coords.reserve(n + 1);
  if (withEntry0)
    coords.push_back({0, 0});
  for (std::size_t i = 0; i < n; ++i) {
    ProjectValue c = a[i];
    c.Items(2);
    coords.push_back({c[0].Real(), c[1].Real()});
  }
  return coords;
}

nlohmann::json Arcs(const std::vector<API_PolyArc>& arcs) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& arc : arcs)
    a.push_back({arc.begIndex, arc.endIndex, arc.arcAngle});
  return a;
}

std::vector<API_PolyArc> ArcsFrom(const ProjectValue& a) {
  std::vector<API_PolyArc> arcs;
  std::size_t n = a.Size(kMaxMemoItems);
  for (std::size_t i = 0; i < n; ++i) {
    ProjectValue arc = a[i];
    arc.Items(3);
    arcs.push_back({arc[0].Int<int32_t>(), arc[1].Int<int32_t>(), arc[2].Real()});
  }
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
std::vector<T> TailFrom(const ProjectValue& a) {
  std::size_t n = a.Size(kMaxMemoItems);
  std::vector<T> v{T{}};
  v.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<T, double>)
      v.push_back(a[i].Real());
    else
      v.push_back(a[i].Int<T>());
  }
  return v;
}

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
  if (!m.textContent.empty()) j["text"] = GS::UniString(m.textContent.c_str()).ToUtf8();
  if (!m.bezierDirs.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& d : m.bezierDirs) a.push_back({d.lenPrev, d.lenNext, d.dirAng});
    j["splineDirs"] = a;
  }
  if (!m.picture.empty()) j["picture"] = EncodeBase64(m.picture);
  return j;
}

std::string Base64From(const ProjectValue& j) {
  std::string bytes;
  if (!DecodeBase64(j.Text(), bytes))
    j.Refuse("the data is not base64");
  return bytes;
}

void MemoFromJson(const ProjectValue& j, StoredMemo& m) {
  j.Keys({"coords", "pends", "arcs", "vertexIDs", "meshZ", "levelPoints", "levelEnds", "params", "text",
          "splineDirs", "picture"});
  m = StoredMemo{};
  if (j.Has("coords")) m.coords = CoordsFrom(j["coords"], true);
  if (j.Has("pends")) m.pends = TailFrom<int32_t>(j["pends"]);
  if (j.Has("arcs")) m.parcs = ArcsFrom(j["arcs"]);
  if (j.Has("vertexIDs")) m.vertexIDs = TailFrom<uint32_t>(j["vertexIDs"]);
  if (j.Has("meshZ")) m.meshPolyZ = TailFrom<double>(j["meshZ"]);
  if (j.Has("levelPoints")) {
    ProjectValue points = j["levelPoints"];
    std::size_t n = points.Size(kMaxMemoItems);
    m.meshLevelCoords.assign(1, API_MeshLevelCoord{});
    for (std::size_t i = 0; i < n; ++i) {
      ProjectValue p = points[i];
      p.Items(4);
      m.meshLevelCoords.push_back({{p[0].Real(), p[1].Real(), p[2].Real()}, p[3].Int<int32_t>(), 0});
    }
  }
  if (j.Has("levelEnds")) m.meshLevelEnds = TailFrom<int32_t>(j["levelEnds"]);
  if (j.Has("params")) {
    std::string error;
    GSHandle params = ParametersFromJson(j["params"].Json(), error);
    if (params == nullptr)
      j["params"].Refuse(error);
    m.params = StoredParams(params);
  }
  if (j.Has("text")) m.textContent = GS::UniString::FromUtf8(j["text"].Text()).ToCStr();
  if (j.Has("splineDirs")) {
    ProjectValue dirs = j["splineDirs"];
    std::size_t n = dirs.Size(kMaxMemoItems);
    for (std::size_t i = 0; i < n; ++i) {
      ProjectValue d = dirs[i];
      d.Items(3);
      m.bezierDirs.push_back({d[0].Real(), d[1].Real(), d[2].Real()});
    }
  }
  if (j.Has("picture")) m.picture = Base64From(j["picture"]);
  if (const char* fault = MemoFault(m))
    j.Refuse(fault);
}

nlohmann::json PrimitiveToJson(const StoredPrimitive& p) {
  nlohmann::json j = {{"kind", p.kind}};
  if (!p.coords.empty()) j["coords"] = Coords(p.coords, p.kind == APIPrim::Polygon ? 1 : 0);
  if (p.pends.size() > 1) j["pends"] = Tail(p.pends);
  if (!p.parcs.empty()) j["arcs"] = Arcs(p.parcs);
  if (p.kind == APIPrim::Arc) { j["r"] = p.r; j["begAng"] = p.begAng; j["endAng"] = p.endAng; }
  if (p.kind == APIPrim::Text) j["text"] = GS::UniString(p.text.c_str()).ToUtf8();
  if (p.kind == APIPrim::FillAttrBegin) j["contour"] = p.contour;
  if (p.kind == APIPrim::ElementRef) j["element"] = GuidText(p.nested);
  return j;
}

StoredPrimitive PrimitiveFromJson(const ProjectValue& j) {
  j.Keys({"kind", "coords", "pends", "arcs", "r", "begAng", "endAng", "text", "contour", "element"});
  StoredPrimitive p;
  p.kind = static_cast<int32_t>(j["kind"].IntIn(APIPrim::Point, APIPrim::ElementRef));
  if (p.kind == 8 || p.kind == 9)
    j["kind"].Refuse("primitive kind " + std::to_string(p.kind) + " is not known");
  if (j.Has("coords")) p.coords = CoordsFrom(j["coords"], p.kind == APIPrim::Polygon);
  if (j.Has("pends")) p.pends = TailFrom<int32_t>(j["pends"]);
  if (j.Has("arcs")) p.parcs = ArcsFrom(j["arcs"]);
  p.r = j.RealOr("r", 0.0);
  p.begAng = j.RealOr("begAng", 0.0);
  p.endAng = j.RealOr("endAng", 0.0);
  if (j.Has("text")) p.text = GS::UniString::FromUtf8(j["text"].Text()).ToCStr();
  p.contour = j.BoolOr("contour", true);
  if (j.Has("element")) p.nested = j["element"].Guid();
  // Each kind needs the points it is drawn from.
  std::size_t points = p.coords.size();
  std::size_t needed = p.kind == APIPrim::Point || p.kind == APIPrim::Arc || p.kind == APIPrim::Text ? 1
                       : p.kind == APIPrim::Line                                                      ? 2
                       : p.kind == APIPrim::Triangle                                                  ? 3
                                                                                                      : 0;
  if (points < needed)
    j.Refuse("primitive kind " + std::to_string(p.kind) + " needs " + std::to_string(needed) + " points");
  if (p.kind == APIPrim::Polygon)
    if (const char* fault = PolygonFault(p.coords, p.pends, p.parcs))
      j.Refuse(fault);
  if (p.kind == APIPrim::ElementRef && p.nested.IsNull())
    j.Refuse("a nested element primitive names no element");
  return p;
}

nlohmann::json ElementToJson(const StoredElement& e) {
  const API_Elem_Head& h = e.record.header;
  nlohmann::json j = {{"type", h.typeID}, {"index", h.index}, {"guid", GuidText(h.guid)},
                      {"number", h.elementNumber}, {"stamp", h.headerValue}};
  j["fields"] = ElementFields::ToJson(e.record);
  nlohmann::json memo = MemoToJson(e.memo);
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
  if (!e.solidLinks.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& l : e.solidLinks)
      a.push_back({{"operator", GuidText(l.operatorGuid)}, {"operation", FourCCText(l.operation)}, {"flags", l.flags},
                   {"stamps", {l.stamp1, l.stamp2}}});
    j["solidLinks"] = a;
  }
  return j;
}

// A tool default carries no identity: its GUID is null and its index, number and stamp are 0.
StoredElement ElementFromJson(const ProjectValue& j, bool isDefault) {
  j.Keys({"type", "index", "guid", "number", "stamp", "fields", "memo", "userData", "links", "primitives", "solidLinks"});
  StoredElement e{};
  API_Elem_Head& h = e.record.header;
  h.typeID = static_cast<int32_t>(j["type"].IntIn(1, APIElem::Last));
  h.index = static_cast<int32_t>(j.Has("index") ? j["index"].IntIn(isDefault ? 0 : 1, kMaxSlots) : 0);
  h.guid = j["guid"].Guid(isDefault);
  h.elementNumber = static_cast<int32_t>(j.Has("number") ? j["number"].IntIn(0, INT32_MAX - 1) : 0);
  h.headerValue = j.Has("stamp") ? j["stamp"].IntIn(0, kMaxStamp) : 0;
  if (j.Has("fields"))
    ElementFields::FromJson(j["fields"], e.record);
  if (j.Has("memo"))
    MemoFromJson(j["memo"], e.memo);
  if (j.Has("userData")) {
    ProjectValue u = j["userData"];
    u.Keys({"version", "sign", "flags", "data"});
    StoredUserData data;
    data.version = u["version"].Int<int16_t>();
    data.platformSign = u["sign"].Int<int16_t>();
    data.flags = u["flags"].Int<int32_t>();
    data.block = Base64From(u["data"]);
    e.userData = std::move(data);
  }
  if (j.Has("links")) {
    ProjectValue links = j["links"];
    for (std::size_t i = 0, n = links.Size(kMaxMemoItems); i < n; ++i)
      e.links.push_back(links[i].Guid());
  }
  if (j.Has("primitives")) {
    ProjectValue primitives = j["primitives"];
    for (std::size_t i = 0, n = primitives.Size(kMaxMemoItems); i < n; ++i)
      e.primitives.push_back(PrimitiveFromJson(primitives[i]));
  }
  if (j.Has("solidLinks")) {
    ProjectValue links = j["solidLinks"];
    for (std::size_t i = 0, n = links.Size(kMaxMemoItems); i < n; ++i) {
      ProjectValue l = links[i];
      l.Keys({"operator", "operation", "flags", "stamps"});
      std::string operation = l["operation"].Text();
      int32_t code = SolidOperationCode(operation);
      if (code == 0)
        l["operation"].Refuse("solid operation \"" + operation + "\" is not known");
      StoredSolidLink link{l["operator"].Guid(), code, l.IntOr<int32_t>("flags", 0)};
      if (l.Has("stamps")) {
        ProjectValue stamps = l["stamps"];
        if (stamps.Size(2) != 2)
          stamps.Refuse("a solid link has two stamps");
        link.stamp1 = stamps[0].Int<int32_t>();
        link.stamp2 = static_cast<uint32_t>(stamps[1].IntIn(0, UINT32_MAX));
      }
      if (link.operatorGuid == h.guid)
        l["operator"].Refuse("an element cannot operate on itself");
      if (std::any_of(e.solidLinks.begin(), e.solidLinks.end(),
                      [&](const StoredSolidLink& o) { return o.operatorGuid == link.operatorGuid; }))
        l["operator"].Refuse("the solid link to " + GuidText(link.operatorGuid) + " is given twice");
      e.solidLinks.push_back(link);
    }
  }
  return e;
}

nlohmann::json KeyToJson(const DatabaseKey& k) {
  return {{"kind", k.kind}, {"index", k.index}, {"ids", {k.id0, k.id1}}};
}

bool SavedDatabaseKind(int32_t kind) {
  return kind == APIWind::FloorPlan || kind == APIWind::Section || kind == APIWind::AddOnDrawing ||
         kind == APIWind::Elevation || kind == APIWind::InteriorElevation;
}

DatabaseKey KeyFromJson(const ProjectValue& j) {
  DatabaseKey k;
  k.kind = j["kind"].Int<int32_t>();
  if (!SavedDatabaseKind(k.kind))
    j["kind"].Refuse("database kind " + std::to_string(k.kind) + " is not known");
  k.index = j.IntOr<int32_t>("index", 0);
  if (j.Has("ids")) {
    ProjectValue ids = j["ids"];
    k.id0 = ids.Items(2)[0].Int<int32_t>();
    k.id1 = ids[1].Int<int32_t>();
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
    if (guids_.count(n.guid) != 0)  // items whose element is gone (undone, say) are not saved
      selection.push_back({{"kind", n.neigID}, {"guid", GuidText(n.guid)}, {"inIndex", n.inIndex}});
  section["selection"] = selection;
  section["stamp"] = stamp_;
  return section;
}

// Every count is checked against its limit before anything is allocated, and every element against
// its slot: a refused file leaves an emptied database behind (the loader then resets the project).
void ElementDatabase::LoadElements(const nlohmann::json& json) {
  ResetData();
  ProjectValue section(json, "elements");
  if (section.IsNull())
    return;
  section.Keys({"databases", "defaults", "selection", "stamp"});
  ProjectValue dbs = section["databases"];
  for (std::size_t d = 0, nd = dbs.Size(); d < nd; ++d) {
    ProjectValue db = dbs[d];
    db.Keys({"kind", "index", "ids", "nextNumber", "slots", "elements"});
    DatabaseKey key = KeyFromJson(db);
    if (databases_.count(key) != 0)
      db.Refuse("the database is given twice");
    Slots& slots = databases_[key];
    slots.nextNumber = static_cast<int32_t>(db.Has("nextNumber") ? db["nextNumber"].IntIn(1, INT32_MAX) : 1);
    if (db.Has("slots")) {
      ProjectValue counts = db["slots"];
      counts.Object();
      for (auto it = counts.Json().begin(); it != counts.Json().end(); ++it) {
        ProjectValue count = counts[it.key()];
        int32_t type = 0;
        auto [end, ec] = std::from_chars(it.key().data(), it.key().data() + it.key().size(), type);
        if (ec != std::errc() || end != it.key().data() + it.key().size() || type < 1 || type > APIElem::Last)
          count.Refuse("\"" + it.key() + "\" is not an element type");
        auto& list = slots.byType[type];
        auto size = static_cast<std::size_t>(count.IntIn(0, kMaxSlots));
        if (TotalSlots() - list.size() + size > kMaxSlots)
          count.Refuse("the project holds more than " + std::to_string(kMaxSlots) + " element slots");
        list.resize(size);
      }
    }
    ProjectValue elements = db["elements"];
    for (std::size_t i = 0, n = elements.Size(); i < n; ++i) {
      ProjectValue at = elements[i];
      StoredElement e = ElementFromJson(at, false);
      const API_Elem_Head& h = e.record.header;
      if (!at.Has("index"))
        at.Refuse("the element has no index");
      auto& list = slots.byType[h.typeID];
      if (!db.Has("slots") && static_cast<std::size_t>(h.index) > list.size()) {
        // A hand-written file may leave the slot counts out: the elements give them.
        if (TotalSlots() + static_cast<std::size_t>(h.index) - list.size() > kMaxSlots)
          at["index"].Refuse("the project holds more than " + std::to_string(kMaxSlots) + " element slots");
        list.resize(static_cast<std::size_t>(h.index));
      }
      if (static_cast<std::size_t>(h.index) > list.size())
        at["index"].Refuse("index " + std::to_string(h.index) + " is beyond the " + std::to_string(list.size()) +
                           " slots of type " + std::to_string(h.typeID));
      if (list[static_cast<std::size_t>(h.index - 1)] || guids_.count(h.guid) != 0)
        at.Refuse("element " + GuidText(h.guid) + " is given twice");
      if (h.elementNumber <= 0)
        e.record.header.elementNumber = slots.nextNumber;
      if (slots.byNumber.count(e.record.header.elementNumber) != 0)
        at.Refuse("element number " + std::to_string(e.record.header.elementNumber) + " is given twice");
      if (e.record.header.elementNumber >= slots.nextNumber) {
        if (slots.nextNumber == INT32_MAX)
          at.Refuse("no element number is left for this element");
        slots.nextNumber = e.record.header.elementNumber + 1;
      }
      SlotRef ref{key, h.typeID, h.index};
      Place(ref, std::make_shared<const StoredElement>(std::move(e)));
    }
  }
  if (section.Has("defaults")) {
    ProjectValue defaults = section["defaults"];
    for (std::size_t i = 0, n = defaults.Size(); i < n; ++i) {
      StoredElement e = ElementFromJson(defaults[i], true);
      auto key = std::make_pair(e.record.header.typeID, e.record.header.variationID);
      if (defaults_.count(key) != 0)
        defaults[i].Refuse("the defaults of type " + std::to_string(key.first) + " are given twice");
      defaults_[key] = std::move(e);
    }
  }
  if (section.Has("selection")) {
    ProjectValue selection = section["selection"];
    for (std::size_t i = 0, count = selection.Size(); i < count; ++i) {
      ProjectValue j = selection[i];
      j.Keys({"kind", "guid", "inIndex"});
      API_Neig n{};
      n.neigID = j["kind"].Int<int32_t>();
      n.guid = j["guid"].Guid();
      n.inIndex = j.IntOr<int32_t>("inIndex", 0);
      if (!guids_.count(n.guid))
        j["guid"].Refuse("no element has the GUID " + GuidText(n.guid));
      selection_.push_back(n);
    }
  }
  stamp_ = section.Has("stamp") ? section["stamp"].IntIn(0, kMaxStamp) : 0;
  // References between elements resolve within the file.
  for (const auto& [key, slots] : databases_)
    for (const auto& [type, list] : slots.byType)
      for (const auto& e : list) {
        if (!e)
          continue;
        for (const API_Guid& link : e->links)
          if (!guids_.count(link))
            section.Refuse("element " + GuidText(e->record.header.guid) + " links to " + GuidText(link) +
                           ", which no element has");
        for (const StoredSolidLink& l : e->solidLinks)
          if (!guids_.count(l.operatorGuid))
            section.Refuse("element " + GuidText(e->record.header.guid) + " undergoes a solid operation of " +
                           GuidText(l.operatorGuid) + ", which no element has");
        for (const StoredPrimitive& p : e->primitives)
          if (p.kind == APIPrim::ElementRef && !guids_.count(p.nested))
            section.Refuse("element " + GuidText(e->record.header.guid) + " nests " + GuidText(p.nested) +
                           ", which no element has");
      }
}

std::size_t ElementDatabase::TotalSlots() const {
  std::size_t total = 0;
  for (const auto& [key, slots] : databases_)
    for (const auto& [type, list] : slots.byType)
      total += list.size();
  return total;
}

bool ElementDatabase::CanAdd(const DatabaseKey& db) const {
  auto it = databases_.find(db);
  return TotalSlots() < kMaxSlots && stamp_ < kMaxStamp && (it == databases_.end() || it->second.nextNumber < INT32_MAX);
}

std::string ElementDatabase::CheckReferences() const {
  for (const auto& [key, slots] : databases_)
    for (const auto& [type, list] : slots.byType)
      for (const auto& e : list) {
        if (!e)
          continue;
        const API_Elem_Head& h = e->record.header;
        if (h.layer < 0 || (h.layer > 0 && !GetAttributeEntry(API_LayerID, h.layer)))
          return "element " + GuidText(h.guid) + " is on layer " + std::to_string(h.layer) + ", which does not exist";
        double level = 0;
        if (key == DatabaseKey{} && !Views::StoryLevel(h.story, level))
          return "element " + GuidText(h.guid) + " is on story " + std::to_string(h.story) + ", which does not exist";
      }
  return {};
}

void ElementDatabase::Reset() {
  ResetData();
  observerHandler_ = nullptr;
  newElementHandlers_.clear();
  handlerOwners_.clear();
  observed_.clear();
}

void ElementDatabase::ResetData() {
  databases_.clear();
  guids_.clear();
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

namespace {
const bool sectionRegistered =
    (RegisterProjectSection({"elements", [] { return ElementDatabase::Instance().SaveElements(); },
                             [](const nlohmann::json& j) { ElementDatabase::Instance().LoadElements(j); },
                             [] {
                               std::string fault = ElementDatabase::Instance().CheckReferences();
                               if (!fault.empty())
                                 throw ProjectRefusal("elements", fault);
                             }}),
     true);
}  // namespace

}  // namespace HostCore
