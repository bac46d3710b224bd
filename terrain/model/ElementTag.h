#pragma once
// The element tag: the block of add-on data the terrain add-on attaches to the host elements it creates,
// so that it can find and classify them later. Version 2 is a 600-byte block of a kind character and
// fixed text slots; version 1 a 54-byte legacy block. Both are written byte by byte.
#include <cstdint>

#include "common/text/ZR_String.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/Guid.h"

class ElementTag {
public:
  ElementTag();
  ~ElementTag() = default;

  // Level 0, numbers 0, every text empty, the null GUID and a zero header value.
  void Clear();

  // Writes a version-2 tag of the kind from the fields; the host replaces the element's user data.
  bool Write(int32_t kind, const API_Elem_Head& head);
  // Clears, sets terrainLink, (with replace) removes the element's user data, and writes.
  bool Attach(int32_t kind, const API_Elem_Head& head, const char* link, bool replace);
  // Decodes a record read from the host: false unless its first byte is the kind's character.
  bool Parse(int32_t kind, const API_ElementUserData& record);
  bool ReadFromHead(int32_t kind, const API_Elem_Head& head, bool switchDatabase = false);
  bool ReadByGuid(int32_t kind, const API_Guid& guid, int32_t type, bool switchDatabase);
  // Decodes the slots of the kind from whatever block the element holds (no kind test).
  bool ReadByIndex(int32_t kind, int32_t index, int32_t type, bool switchDatabase);
  // The GUID in the link text of the kind (a section's road for kind 17, else the terrain); the null GUID
  // when the text is no GUID.
  bool ReadLinkGuid(int32_t kind, const API_Elem_Head& head, API_Guid* guid, bool switchDatabase);
  bool ReadResultLinks(int32_t kind, const API_Elem_Head& head, API_Guid* result, API_Guid* cut, API_Guid* fill,
                       bool switchDatabase);
  // Unlinks the element from its terrain. Refuses (false, nothing written) when the element's stored
  // tag is of another kind, so that the tag never turns into another kind's.
  bool ClearLink(int32_t kind, const API_Elem_Head& head, bool switchDatabase);
  // Writes the kind's tag with the four links null; refuses, like ClearLink, a tag of another kind.
  bool ClearResultLinks(int32_t kind, const API_Elem_Head& head);
  // The two partners of a result-group member of the role (3 result: cut and fill; 2 fill: result and
  // cut; any other: result and fill) from its tag; a link that is no GUID text reads as the null GUID.
  bool ReadGroupPartners(int32_t kind, const API_Elem_Head& member, int16_t role, API_Guid& first, API_Guid& second,
                         bool switchDatabase);
  // The part of terrainId, terrainIdRef or auxText before its first '_'.
  ZR_String RelinkGetBaseName() const;
  ZR_String GetTerrainIdRefPrefix() const;
  ZR_String GetAuxTextPrefix() const;
  // The part of the second (terrainId), third (terrainIdRef) or fourth (auxText) text after its first
  // '_'; the whole text when it has none.
  ZR_String GetSecondTextSuffix() const;
  ZR_String GetThirdTextSuffix() const;
  ZR_String GetFourthTextSuffix() const;
  // Removes the user data and writes version 2 with kind 1 and 4 texts as they stand; no database switch.
  bool Rewrite(int32_t kind, const API_Elem_Head& head);
  bool ReadVersion1(int32_t kind, const API_Elem_Head& head);
  bool WriteVersion1(int32_t kind, const API_Elem_Head& head);

  // The kind's character in the block; 0 for kind 16 and kinds outside 1..17.
  static char KindCharacter(int32_t kind);
  // The terrain identity text composed from guid and headerValue.
  ZR_String ComposeTerrainId() const;
  // terrainId without its first '_' (unchanged when it has none), into out; answers out.
  ZR_String& CompactTerrainId(ZR_String& out) const;
  // Whether terrainId is an identity as the tag writes it: the 36-character GUID text, '_' and three
  // decimal digits.
  bool TerrainIdIsWellFormed() const;

  ZR_String code;
  int32_t number;
  double level;
  int32_t hasNumber;  // its low byte is tested
  ZR_String terrainId;
  GS::Guid guid;
  uint32_t headerValue[2];  // low word first
  ZR_String terrainIdRef;
  ZR_String auxText;
  ZR_String resultLink;
  ZR_String fillLink;
  ZR_String cutLink;
  ZR_String terrainLink;
  ZR_String roadLink;

private:
  enum class Compose { Fields, AsStored };
  bool WriteVersion2(int32_t kind, const API_Elem_Head& head, Compose compose, bool switchDatabase);
  // Reads the element's record by head (type and index, or GUID) with the optional database switch.
  static GSErrCode ReadRecord(const API_Elem_Head& head, API_ElementUserData& record, bool switchDatabase);
  void DecodeSlots(int32_t kind, const char* block, bool splitNumber);
  bool StoredKindIsOther(int32_t kind, const API_Elem_Head& head) const;
};

// Marks the element's tag as no kind: byte 0 becomes '0' and every text slot starts empty; version,
// signature and flags stay.
bool ClearElementTag(const API_Elem_Head& head);

// Block layout.
namespace ElementTagLayout {
constexpr int32_t Version2Size = 600;
constexpr int32_t Version1Size = 54;
constexpr int16_t Signature = 0x5757;
constexpr int32_t Level = 1, Code = 27, TerrainId = 53, TerrainIdRef = 103, AuxText = 153, ResultLink = 203,
                  FillLink = 253, CutLink = 303, TerrainLink = 353, RoadLink = 403, Reserved = 453;
constexpr int32_t ShortSlot = 26, LongSlot = 50;
}  // namespace ElementTagLayout
