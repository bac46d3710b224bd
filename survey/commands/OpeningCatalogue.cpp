/*
 * Fills and searches one global list of opening names, which must be allocated before it is built
 * and is released afterwards. Building walks the rooms of the archive and then those of the plan,
 * reads each into a temporary record and turns its named openings of the wanted kind into entries.
 * The walk switches the current database and leaves the plan current, which the later read of a
 * single room relies on. Names are compared exactly, case included, and a null entry pointer makes
 * building and searching do nothing.
 */
#include "survey/commands/OpeningCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "survey/SurveyState.h"
#include "survey/input/RoomPickers.h"
#include "survey/model/RoomParams.h"
#include "survey/model/RoomTransforms.h"

OpeningCatalogue SurveyCatalogue;

namespace {

constexpr int32_t kMaxRooms = 10000;

// strncpy writes no terminator when the source fills the space, so the last byte is set by hand;
// at most 255 characters are kept.
void CopyText(char (&to)[256], const char* from) {
  std::strncpy(to, from, sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

// The sign of a kind is a separate flag: -2 and 2 both count as doors.
int32_t AbsKind(double kind) { return static_cast<int32_t>(std::fabs(kind)); }

// Every room of the current database, read into the record one after the other.
template <typename Visit>
void ForEachRoom(Visit visit) {
  // Static to keep 40,000 bytes off the stack.
  static int32_t indices[kMaxRooms];
  const int32_t count = CollectRoomIndices(indices, kMaxRooms);
  RoomRecord* room = new (std::nothrow) RoomRecord;
  if (room == nullptr)
    return;
  for (int32_t r = 0; r < count; ++r) {
    *room = RoomRecord{};
    // A room that cannot be read is passed over and the walk goes on.
    if (ReadRoomRecordByIndex(indices[r], *room) == NoError)
      visit(indices[r], *room);
  }
  delete room;
}

int32_t CurrentDatabaseType() {
  API_DatabaseInfo current{};
  return HostDatabaseRequest(HostOps::FourCC("GDAT"), &current, nullptr) == NoError ? current.typeID : 0;
}

// The archive's rooms first (when there is an archive window), then the plan's; the plan stays current.
template <typename Visit>
void InArchiveAndPlan(Visit visit) {
  SwitchPlanArchive(SwitchToArchive, SwitchDatabase);
  // The database type shows whether the switch reached the archive. Without the test, a plan that
  // stayed current would be visited twice and every door would meet its own name again.
  if (CurrentDatabaseType() == APIWind::Section)
    visit(true);
  SwitchPlanArchive(SwitchToPlan, SwitchDatabase);
  visit(false);
}

}  // namespace

bool AllocateOpeningCatalogue() {
  // Frees an earlier list first, so that allocating twice does not leak.
  ReleaseOpeningCatalogue();
  SurveyCatalogue.entries = new (std::nothrow) OpeningCatalogueEntry[OpeningCatalogueMax];
  SurveyCatalogue.count = 0;
  return SurveyCatalogue.entries != nullptr;
}

void ReleaseOpeningCatalogue() {
  // Deleting a null pointer does nothing, so releasing twice is harmless.
  delete[] SurveyCatalogue.entries;
  SurveyCatalogue.entries = nullptr;
  SurveyCatalogue.count = 0;
}

bool FindCatalogueName(const char* name, int32_t& index) {
  if (name == nullptr || *name == '\0' || SurveyCatalogue.entries == nullptr)
    return false;
  for (int32_t i = 0; i < SurveyCatalogue.count; ++i)
    if (std::strcmp(SurveyCatalogue.entries[i].name, name) == 0) {
      index = i;
      return true;
    }
  return false;
}

void RemoveCatalogueName(const char* name) {
  int32_t at = -1;
  if (!FindCatalogueName(name, at))
    return;
  // Closing the gap keeps the order in which the names were collected.
  for (int32_t i = at; i + 1 < SurveyCatalogue.count; ++i)
    SurveyCatalogue.entries[i] = SurveyCatalogue.entries[i + 1];
  SurveyCatalogue.entries[--SurveyCatalogue.count] = OpeningCatalogueEntry{};
}

void CollectOpeningNames(int32_t kind) {
  if (SurveyCatalogue.entries == nullptr)
    return;
  ForEachRoom([&](int32_t, const RoomRecord& room) {
    const int32_t openings = std::min(room.counts[CountOpenings], RoomMaxEntries);
    // The texts of opening k are in row k + 1, name first and library part second, so the loop
    // also stops at the last text row.
    for (int32_t k = 0; k < openings && k + 1 < RoomTextRows; ++k) {
      const RoomOpening& opening = room.openings[k];
      const char* name = room.names[k + 1][0];
      if (name[0] == '\0' || AbsKind(opening.kind) != kind)
        continue;
      int32_t at = -1;
      // A window name met again keeps the sizes of its first opening. A door name met again is
      // removed: "D1" in one room adds an entry, and "D1" in the next takes it out.
      if (FindCatalogueName(name, at)) {
        if (kind == OpeningKindDoor)
          RemoveCatalogueName(name);
        continue;
      }
      // The catalogue stops collecting when it is full.
      if (SurveyCatalogue.count >= OpeningCatalogueMax)
        return;
      OpeningCatalogueEntry& entry = SurveyCatalogue.entries[SurveyCatalogue.count++];
      // Slots past the count may hold entries from an earlier build, since BuildOpeningCatalogue
      // resets only the count.
      entry = OpeningCatalogueEntry{};
      entry.width = opening.width;
      entry.height = opening.height;
      entry.sill = opening.sill;
      entry.thickness = opening.thickness;
      entry.swing = static_cast<int32_t>(opening.swing);
      entry.negativeKind = opening.kind < 0 ? 1 : 0;
      CopyText(entry.name, name);
      CopyText(entry.libPart, room.names[k + 1][1]);
    }
  });
}

void BuildOpeningCatalogue(int32_t kind, int32_t roomIndex) {
  if (SurveyCatalogue.entries == nullptr)
    return;
  SurveyCatalogue.count = 0;
  InArchiveAndPlan([&](bool) { CollectOpeningNames(kind); });
  if (kind != OpeningKindDoor)
    return;
  // The room's own doors are removed last, once both databases have been collected; roomIndex
  // refers to the plan, which is current by now.
  RoomRecord* room = new (std::nothrow) RoomRecord;
  if (room == nullptr)
    return;
  if (ReadRoomRecordByIndex(roomIndex, *room) == NoError) {
    const int32_t openings = std::min(room->counts[CountOpenings], RoomMaxEntries);
    for (int32_t k = 0; k < openings && k + 1 < RoomTextRows; ++k)
      if (AbsKind(room->openings[k].kind) == OpeningKindDoor)
        RemoveCatalogueName(room->names[k + 1][0]);
  }
  delete room;
}

void NextWindowName(char (&name)[64]) {
  int32_t count = 0;
  for (int32_t i = 0; SurveyCatalogue.entries != nullptr && i < SurveyCatalogue.count; ++i) {
    const char* text = SurveyCatalogue.entries[i].name;
    if (text[0] != 'W')
      continue;
    // A name that is just "W" also counts, as no character contradicts the flag. With W1, W7 and
    // WC in the list the count is 2 and the result "W3".
    bool digits = true;
    for (const char* c = text + 1; *c != '\0'; ++c)
      digits = digits && *c >= '0' && *c <= '9';
    count += digits ? 1 : 0;
  }
  std::snprintf(name, sizeof name, "W%d", count + 1);
}

bool IsOpeningNameInRoom(const char* name, const RoomRecord& room, int32_t kind) {
  const int32_t openings = std::min(room.counts[CountOpenings], RoomMaxEntries);
  for (int32_t k = 0; k < openings && k + 1 < RoomTextRows; ++k)
    if (AbsKind(room.openings[k].kind) == kind && std::strcmp(room.names[k + 1][0], name) == 0)
      return true;
  return false;
}

bool IsDoorNameUsedTwice(const char* name) {
  // Counts openings, not rooms, so two doors of one room with the same name also make the result
  // true.
  int32_t seen = 0;
  InArchiveAndPlan([&](bool) {
    ForEachRoom([&](int32_t, const RoomRecord& room) {
      const int32_t openings = std::min(room.counts[CountOpenings], RoomMaxEntries);
      for (int32_t k = 0; k < openings && k + 1 < RoomTextRows; ++k)
        if (AbsKind(room.openings[k].kind) == OpeningKindDoor && std::strcmp(room.names[k + 1][0], name) == 0)
          ++seen;
    });
  });
  return seen > 1;
}
