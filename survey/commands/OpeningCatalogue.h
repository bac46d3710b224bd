#pragma once
// The names of the project's doors or windows that the opening dialogs offer, with their sizes: a list
// of at most 500 entries built from every room of the archive and of the plan. A door name met twice
// (both faces of a communicating door) is dropped, so the door catalogue lists the doors still waiting
// for their other face.
#include <cstdint>

#include "survey/model/RoomRecord.h"

constexpr int32_t OpeningCatalogueMax = 500;
constexpr int32_t OpeningKindWindow = 1;
constexpr int32_t OpeningKindDoor = 2;

struct OpeningCatalogueEntry {
  double width = 0.0, height = 0.0, sill = 0.0, thickness = 0.0;
  int32_t swing = 0;
  int32_t negativeKind = 0;  // 1 when the opening's kind is negative
  char name[256] = {};
  char libPart[256] = {};
};

struct OpeningCatalogue {
  OpeningCatalogueEntry* entries = nullptr;  // OpeningCatalogueMax of them while allocated
  int32_t count = 0;
};

// The catalogue the running command uses; its entries are allocated for the command's duration.
extern OpeningCatalogue SurveyCatalogue;
bool AllocateOpeningCatalogue();
void ReleaseOpeningCatalogue();

// Empties the catalogue, collects the openings of that kind from the archive, then from the plan; for
// doors it then drops the names the given room's doors carry.
void BuildOpeningCatalogue(int32_t kind, int32_t roomIndex);
// The openings of that kind of the current database's rooms, in order (stops at the catalogue's end).
void CollectOpeningNames(int32_t kind);
// True with the entry's index when an entry carries exactly that name; false for an empty name.
bool FindCatalogueName(const char* name, int32_t& index);
void RemoveCatalogueName(const char* name);
// "W" and one more than the number of catalogue names that are "W" and digits only.
void NextWindowName(char (&name)[64]);

bool IsOpeningNameInRoom(const char* name, const RoomRecord& room, int32_t kind);
// True when the doors of all rooms of the archive and the plan carry the name more than once.
bool IsDoorNameUsedTwice(const char* name);
