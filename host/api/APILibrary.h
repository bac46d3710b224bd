#pragma once
// Library parts: the host's record of one part, as searched by name or identity and read by index.
#include <cstdint>

#include "host/gsroot/GSTypes.h"

namespace IO {
class Location;
}

// Library-part types; the add-ons search objects (4) and pictures (11).
enum API_LibTypeID : int32_t {
  API_LibType_Undef = 0,
  API_LibType_Window = 1,
  API_LibType_Door = 2,
  API_LibType_Text = 3,
  API_LibType_Object = 4,
  API_LibType_Lamp = 5,
  API_LibType_Zone = 6,
  API_LibType_Label = 7,
  API_LibType_Picture = 11  // an image file of a library folder or of a folder below it
};

constexpr int32_t API_LibPartNameLen = 128;  // UTF-16 units of a name, the NUL included
constexpr int32_t API_UniqueIDLen = 128;     // bytes of an identity text, the NUL included

struct API_LibPart {
  API_LibTypeID typeID;
  int32_t index;                                // 1-based position in the host's library
  char16_t docu_UName[API_LibPartNameLen];      // the part's name (without the file extension)
  char16_t file_UName[API_LibPartNameLen];      // its file name ("GD3_PREFS.gsm")
  bool missingDef;                              // listed, but its definition could not be loaded
  bool isTemplate;                              // the two flag bytes after it, set when a part is created
  bool isPlaceable;
  int32_t ownerID;                              // header values copied from part to part on creation
  int16_t version;
  char ownUnID[API_UniqueIDLen];                // identity text "{GUID}-{GUID}"
  char parentUnID[API_UniqueIDLen];             // identity of the subtype it belongs to ("" for none)
  IO::Location* location;                       // a new location object per search or read; the caller deletes it
};

// The 12-byte header of one section of a library part: its four-character type first ('PARD' the
// parameter section, '2DSC', '3DSC' ... the scripts), then the host's sub-identifier fields.
struct API_LibPartSection {
  int32_t sectType;    // four characters, as HostOps::FourCC spells them
  int16_t subIdent;
  int16_t subVersion;
  int32_t reserved;
};
static_assert(sizeof(API_LibPartSection) == 12);

// One loaded library folder of the "GLIB" answer.
struct API_LibraryInfo {
  IO::Location* location;  // a new location object; whoever asked deletes it
};

// The "GLIB" answer: count entries in a new handle of API_LibraryInfo (freed by whoever asked) and the
// index of the entry the host marks.
struct API_LibraryList {
  int32_t count;
  GSHandle entries;
  int32_t markedIndex;
};
