#pragma once
// The host's element database: every database (the floor plan, whose elements the 3D window shows too,
// section and elevation windows, add-on drawing windows) holds its elements by type in index slots
// that are never reused (a deleted element leaves an empty slot). GUIDs are found through one hash map,
// never by scanning. Every change goes through Put, which records the slot's former state in the open
// undoable step and queues the element notification.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>


#include "host/api/HostOperations.h"

namespace HostCore {

// A parameter handle owned by a stored element: copied deeply, disposed of with the element.
class StoredParams {
public:
  StoredParams() = default;
  explicit StoredParams(GSHandle takeOver) : handle_(takeOver) {}
  StoredParams(const StoredParams& other);
  StoredParams& operator=(const StoredParams& other);
  StoredParams(StoredParams&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  StoredParams& operator=(StoredParams&& other) noexcept;
  ~StoredParams();
  GSHandle Get() const { return handle_; }
  // A deep copy for a caller (null when there are none or memory cannot be had).
  GSHandle Duplicate() const;

private:
  GSHandle handle_ = nullptr;
};

// The memo of a stored element; the 1-based arrays keep their unused entry 0.
struct StoredMemo {
  std::vector<API_Coord> coords;
  std::vector<int32_t> pends;
  std::vector<API_PolyArc> parcs;
  std::vector<uint32_t> vertexIDs;
  std::vector<double> meshPolyZ;
  std::vector<API_MeshLevelCoord> meshLevelCoords;
  std::vector<int32_t> meshLevelEnds;
  StoredParams params;
  std::string textContent;
  std::vector<API_SplineDir> bezierDirs;
  std::string picture;
};

// An add-on's user data, byte for byte.
struct StoredUserData {
  int16_t version = 0;
  int16_t platformSign = 0;
  int32_t flags = 0;
  std::string block;
};

// One 2D primitive given to an element explicitly (placed objects: their symbol), enumerated as is.
struct StoredPrimitive {
  int32_t kind = 0;                   // APIPrim
  std::vector<API_Coord> coords;      // point/text: 1; line: 2; triangle: 3; polyline and polygon: the
                                      // vertices (polygon: 1-based with entry 0)
  std::vector<int32_t> pends;         // polygon contour ends, entry 0 = 0
  std::vector<API_PolyArc> parcs;     // polygon arcs
  double r = 0, begAng = 0, endAng = 0;  // arcs
  std::string text;                   // texts, with their look:
  double size = 2.5;                  //   letter size in millimetres
  int16_t pen = 1, font = 1, faceBits = 0, just = 0, anchor = 1;
  double width = 0;                   //   box width in millimetres, 0 one line
  std::string param;                  //   library-part symbol texts: the placed object's text parameter
  int32_t row = 1;                    //   shown in place of `text`, and its row (1-based)
  bool contour = true;                // fill attributes (kind 10)
  API_Guid nested{};                  // kind 18: the nested element's GUID
};

// A solid operation the element (the target) undergoes: the operator element and how it acts.
struct StoredSolidLink {
  API_Guid operatorGuid{};
  int32_t operation = 0;  // four characters: "SSUU", "SADD", "SSUD", "SSUB"
  int32_t flags = 0;
  // The host's two time stamps: the first is shared by the links made in one undoable step, the second
  // rises with every link made. Our rule; the add-ons only order links by them.
  int32_t stamp1 = 0;
  uint32_t stamp2 = 0;
  bool operator==(const StoredSolidLink&) const = default;
};

// The operation code of a solid operation's four-character text; 0 for a text the host does not know.
int32_t SolidOperationCode(const std::string& text);

struct StoredElement {
  API_Element record;                 // the header included
  StoredMemo memo;
  std::optional<StoredUserData> userData;
  std::vector<API_Guid> links;        // elements this one links to
  std::vector<StoredSolidLink> solidLinks;  // as target, in the order the links were made
  std::vector<StoredPrimitive> primitives;
};

// A database by its identity.
struct DatabaseKey {
  int32_t kind = APIWind::FloorPlan;  // 3D requests are served by the floor plan
  int32_t index = 0;
  int32_t id0 = 0;
  int32_t id1 = 0;
  auto operator<=>(const DatabaseKey&) const = default;
};

struct SlotRef {
  DatabaseKey database;
  int32_t typeID = 0;
  int32_t index = 0;
  auto operator<=>(const SlotRef&) const = default;
};

// The host's limits, so that no count in a project file makes it allocate without bound and no counter
// overflows: element slots in the whole project, the modification stamp, items of one memo array.
constexpr std::size_t kMaxSlots = std::size_t{1} << 22;
constexpr int64_t kMaxStamp = int64_t{1} << 53;
constexpr std::size_t kMaxMemoItems = std::size_t{1} << 24;

// Why a polygon (1-based coordinates with entry 0, contour ends from 0 rising to the last coordinate,
// arcs between existing vertices) cannot be used; null when it can. An empty polygon has no ends or arcs.
const char* PolygonFault(const std::vector<API_Coord>& coords, const std::vector<int32_t>& pends,
                         const std::vector<API_PolyArc>& parcs);
// Why a memo cannot be stored: its polygon, or a real number that is not finite or beyond the project's
// range. Null when it can.
const char* MemoFault(const StoredMemo& memo);

class ElementDatabase {
public:
  static ElementDatabase& Instance();

  // --- Databases and current state ---
  // The database requests name: kind 4 (3D) answers the floor plan.
  static DatabaseKey KeyOf(const API_DatabaseInfo& info);
  const DatabaseKey& Current() const { return current_; }
  int32_t CurrentKind() const { return currentKind_; }   // kind as made current (4 for the 3D window)
  void SetCurrent(const API_DatabaseInfo& info);
  // Whether section and elevation ids name a marker's database (or another known database).
  bool DatabaseKnown(const DatabaseKey& key) const;

  // --- Elements ---
  const StoredElement* Find(const SlotRef& ref) const;
  std::optional<SlotRef> FindGuid(const API_Guid& guid) const;
  // A new identity for an element or a group: never one an element or group of the session holds or
  // held (an undo or redo may bring it back).
  API_Guid NewGuid();
  bool Holds(const API_Guid& guid) const;
  // By head: a non-null GUID first (with the type checked when given), else type and index in the
  // current database. Answers the error for a missing or deleted element.
  GSErrCode Resolve(const API_Elem_Head& head, SlotRef& ref) const;
  int32_t SlotCount(const DatabaseKey& db, int32_t typeID) const;
  // Every live element of a database, in type and index order.
  std::vector<SlotRef> LiveElements(const DatabaseKey& db) const;
  std::vector<DatabaseKey> Databases() const;

  // A new slot of the element's type in db; fills index, GUID (new unless given and unused), element
  // number and stamp. The copy of an observed element (copyOf) is observed too.
  SlotRef Add(const DatabaseKey& db, StoredElement element, int32_t notifyCode = APINotifyElement::New,
              const API_Guid* copyOf = nullptr);
  // Replaces (or with nullopt deletes) the element of a slot, recording the former state for undo and
  // queueing `notifyCode` (0: none).
  void Put(const SlotRef& ref, std::optional<StoredElement> element, int32_t notifyCode);
  // Moves a changed element to a new index slot of its type (the old slot becomes empty), keeping its
  // GUID and number, and queues a change notification.
  SlotRef Reindex(const SlotRef& ref, StoredElement element);
  // The targets whose solid links name the element as operator (floor plan only), in no order.
  std::vector<API_Guid> SolidLinkTargets(const API_Guid& operatorGuid) const;
  // Removes every solid link that names the deleted element as operator (a change of each target,
  // recorded in the open step like any other).
  void DropSolidLinksTo(const API_Guid& operatorGuid);

  // Raises the stamp in the header value.
  void Stamp(API_Elem_Head& head) { head.headerValue = ++stamp_; }
  std::optional<SlotRef> FindNumber(const DatabaseKey& db, int32_t number) const;

  // --- Tool defaults ---
  StoredElement& Defaults(int32_t typeID, int32_t variationID);

  // --- Undo ---
  GSErrCode OpenStep(const std::string& name);
  // A number that tells the open step from every other step (0 when none is open).
  uint64_t OpenStepSerial() const { return open_ != nullptr ? open_->serial : 0; }
  // The highest stamps of the stored solid links (0 when there are none).
  std::pair<int32_t, uint32_t> HighestLinkStamps() const;
  GSErrCode CloseStep();
  bool StepOpen() const { return open_ != nullptr; }
  // Closes an open step (also one the add-on left open) so that the user's next action starts anew.
  void CloseAnyStep();
  // Closes the user's own edit: the steps the add-ons open while they react to its notifications join
  // it, so that one undo takes back the edit and every reaction to it.
  void CloseUserEdit();
  bool Undo(std::string& name);
  bool Redo(std::string& name);
  // Before an area outside the elements (the attributes, say) changes: the change joins the open step,
  // or a step of its own as element changes outside any step do.
  void NoteChange();
  // Areas whose state an undone step restores register how to take a snapshot of it; the snapshot,
  // called, puts that state back.
  using Restorer = std::function<void()>;
  static void RegisterUndoable(std::function<Restorer()> snapshot);
  int32_t UndoDepth() const { return static_cast<int32_t>(done_.size()); }

  // --- Notifications ---
  // The handlers are called as the add-on that installed them (the one calling at installation).
  void SetObserverHandler(API_ElementEventProc handler);
  void CatchNewElements(int32_t typeID, API_ElementEventProc handler);
  void Observe(const API_Guid& guid) { observed_.insert(guid); }
  bool IsObserved(const API_Guid& guid) const { return observed_.count(guid) != 0; }
  // Inside delivery: the element before the change of the event being delivered.
  const StoredElement* NotifiedParent() const { return notifiedParent_; }
  const API_ActTranPars* NotifiedTransform() const { return notifiedTransform_; }
  void SetPendingTransform(const API_ActTranPars& pars) { pendingTransform_ = pars; }

  // --- Selection ---
  std::vector<API_Neig>& Selection() { return selection_; }

  // Whether one more element fits in db: the slots, the element numbers and the stamp have room.
  bool CanAdd(const DatabaseKey& db) const;
  std::size_t TotalSlots() const;

  // --- Project file ---
  // The elements' section is saved and loaded by the project writer and reader (ElementsJson).
  // Once every section is loaded: why an element names a layer or story that does not exist (empty
  // when none does).
  std::string CheckReferences() const;
  // Everything of the session; ResetData keeps the add-ons' handlers and observations.
  void Reset();
  void ResetData();

private:
  friend struct ElementsJson;
  struct Slots {
    std::map<int32_t, std::vector<std::shared_ptr<const StoredElement>>> byType;  // null: deleted
    std::unordered_map<int32_t, SlotRef> byNumber;
    int32_t nextNumber = 1;
  };
  struct Change {
    SlotRef ref;
    std::shared_ptr<const StoredElement> before;  // states are shared with the slots, never copied
    std::shared_ptr<const StoredElement> after;
  };
  // What a step changes besides the elements' slots: how many slots each type has, the next element
  // numbers, the stamp, the selection, and the registered areas' states.
  struct Bookkeeping {
    std::map<DatabaseKey, std::pair<int32_t, std::map<int32_t, std::size_t>>> databases;  // next number, slots
    int64_t stamp = 0;
    std::vector<API_Neig> selection;
    std::vector<Restorer> areas;
  };
  struct Step {
    uint64_t serial = ++stepSerial_;
    std::string name;
    std::vector<Change> changes;
    std::map<SlotRef, std::size_t> touched;
    bool otherChanges = false;
    Bookkeeping before, after;
  };
  struct Event {
    int32_t code;
    SlotRef ref;
    API_Elem_Head head;
    std::shared_ptr<const StoredElement> parent;
    std::optional<API_ActTranPars> transform;
  };

  std::shared_ptr<const StoredElement>& SlotOf(const SlotRef& ref);
  void Place(const SlotRef& ref, std::shared_ptr<const StoredElement> element);
  void Queue(int32_t code, const SlotRef& ref, const std::shared_ptr<const StoredElement>& before);
  void Deliver();
  bool Replay(Step& step, bool forward);
  Bookkeeping Capture() const;
  void Restore(const Bookkeeping& state);
  void OpenImplicitStep();

  std::map<DatabaseKey, Slots> databases_;
  std::unordered_map<API_Guid, SlotRef> guids_;
  // Every element and group identity placed since the project was loaded, live or not.
  std::unordered_set<API_Guid> issued_;
  // Operator GUID -> target GUID of every stored solid link, kept by Place.
  std::unordered_multimap<API_Guid, API_Guid> solidOperators_;
  DatabaseKey current_;
  int32_t currentKind_ = APIWind::FloorPlan;
  int64_t stamp_ = 0;
  std::map<std::pair<int32_t, int32_t>, StoredElement> defaults_;

  static inline uint64_t stepSerial_ = 0;
  std::unique_ptr<Step> open_;
  bool openImplicit_ = false;
  bool joinReactions_ = false;  // while a user's edit delivers its notifications
  std::vector<Step> done_;
  std::vector<Step> undone_;

  API_ElementEventProc observerHandler_ = nullptr;
  std::map<API_ElementEventProc, int32_t> handlerOwners_;  // handler -> the add-on that installed it
  std::map<int32_t, API_ElementEventProc> newElementHandlers_;
  std::unordered_set<API_Guid> observed_;
  std::vector<Event> events_;
  bool delivering_ = false;
  const StoredElement* notifiedParent_ = nullptr;
  const API_ActTranPars* notifiedTransform_ = nullptr;
  std::optional<API_ActTranPars> pendingTransform_;

  std::vector<API_Neig> selection_;
};

// The solid links of a target (none for an unknown GUID), for tests and the plan.
std::vector<StoredSolidLink> SolidLinksOf(const API_Guid& target);
// Test hook: a link of the target to an operator the project does not hold, as a damaged project or a
// host that lost the operator would leave it (the host itself drops a link with its operator). False for
// an unknown target.
bool AddDanglingSolidLink(const API_Guid& target, const API_Guid& missingOperator, int32_t operation);
// Test hook: the stamps of an existing link, as a project file may give them (the host lists links in
// the order they were made, whatever their stamps). False for an unknown target or link.
bool SetSolidLinkStamps(const API_Guid& target, const API_Guid& operatorGuid, int32_t stamp1, uint32_t stamp2);

// Memo conversion. From the caller's memo: the parts of memoMask that it holds replace the stored ones
// (with withDelete, a part the memo lacks is emptied); APIERR_MEMFULL or APIERR_BADPARS (contour ends
// that do not close the coordinates) leave `stored` unchanged. To the caller's memo: new handles of the
// parts of memoMask that the element has (the memo's other fields are nulled first).
GSErrCode MemoFromApi(const API_ElementMemo& memo, uint32_t memoMask, bool withDelete, StoredMemo& stored);
GSErrCode MemoToApi(const StoredMemo& stored, uint32_t memoMask, API_ElementMemo& memo);
void MemoFreeApi(API_ElementMemo& memo);
// Sets the record's polygon counts from the memo, for the types that have them.
void SyncPolyCounts(StoredElement& element);

// Element records: field tables by type, change masks and the project form.
namespace ElementFields {
// Copies the fields the mask marks (the first byte of a field non-zero) of the element's type and its
// header (type, index, GUID, stamp and number excepted) from `from` into `to`.
void ApplyMask(API_Element& to, const API_Element& from, const API_Element& mask);
// Whether every byte of the mask is 0xFF / 0.
bool MaskIsFull(const API_Element& mask);
bool MaskIsEmpty(const API_Element& mask);
// Whether every real number of the record is finite and within the project's range, so that the
// record can be saved and loaded back.
bool RealsInRange(const API_Element& element);
// GUIDs in the project file: the 36-character text form.
std::string GuidText(const API_Guid& guid);
}  // namespace ElementFields

}  // namespace HostCore
