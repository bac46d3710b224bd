#pragma once
// Library parts: the host's record of one part, as searched by name or identity and read by index.
#include <cstdint>

namespace IO {
class Location;
}

// Library-part types; the add-ons search objects (4).
enum API_LibTypeID : int32_t {
  API_LibType_Undef = 0,
  API_LibType_Window = 1,
  API_LibType_Door = 2,
  API_LibType_Text = 3,
  API_LibType_Object = 4,
  API_LibType_Lamp = 5,
  API_LibType_Zone = 6,
  API_LibType_Label = 7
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
