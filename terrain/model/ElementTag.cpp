/*
 * Keeps a tag in an element's user data: a kind character in byte 0 and zero-terminated texts at
 * fixed offsets. Writers fill a zeroed block from the members and hand it to the host; readers
 * fetch the block, check its size and decode the slots back into the members. The kind decides
 * which slots are used, so the switches in WriteVersion2 and DecodeSlots must stay in step. Reads
 * clear the object's earlier content first, so one ElementTag holds one tag at a time. Where
 * switchDatabase is set and the 3D window is in front, the floor plan database is made current
 * just for the host call.
 */
#include "terrain/model/ElementTag.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/elements/ZR_Elements.h"

namespace L = ElementTagLayout;

namespace {

// Removes the element's user data before a tag is written anew. An element that carries none yet
// (the host answers APIERR_NOUSERDATA) has nothing to remove, so that counts as done.
bool RemoveStoredTag(const API_Elem_Head& head) {
  GSErrCode err = HostElementUserDataClear(&head);
  return err == NoError || err == APIERR_NOUSERDATA;
}

// The ten text slots of version 2 that a kind can use, and the one that stays reserved.
constexpr int32_t kSlots[] = {L::Level, L::Code, L::TerrainId, L::TerrainIdRef, L::AuxText, L::ResultLink,
                              L::FillLink, L::CutLink, L::TerrainLink, L::RoadLink, L::Reserved};

// A zero-terminated text of at most size - 1 bytes into the slot (the block is zero-filled).
void PutText(char* block, int32_t offset, int32_t size, const char* text, int32_t maxChars = -1) {
  int32_t n = ZR_StrLen(text);
  // One byte is held back for the terminator: with size 10, a text of 12 characters is cut to 9
  // and the tenth byte stays 0.
  int32_t limit = maxChars >= 0 ? std::min(maxChars, size - 1) : size - 1;
  std::memcpy(block + offset, text, static_cast<std::size_t>(std::min(n, limit)));
}

// The slot's text: up to its terminator, never beyond size - 1 bytes.
ZR_String SlotText(const char* block, int32_t offset, int32_t size) {
  return ZR_String(block + offset, static_cast<int32_t>(strnlen(block + offset, static_cast<std::size_t>(size - 1))));
}

// The level in the general form, with as many significant digits as it takes to read back as exactly
// this level (six are too few for a site at 1523.456); a level six digits hold is written as before.
ZR_String LevelText(double level) {
  const ZR_String text = ZR_String::FromDoubleExact(level);
  return ZR_String(text.GetText(), std::min<int32_t>(text.GetLength(), 25));
}

// For "AB_012" the prefix is "AB" and the suffix "012". The first underscore counts, and a text
// without one is returned whole by both functions.
ZR_String PrefixBeforeUnderscore(const ZR_String& text) {
  int32_t at = text.FindChar('_', 0);
  return at < 0 ? text : text.Mid(0, at);
}

ZR_String SuffixAfterUnderscore(const ZR_String& text) {
  int32_t at = text.FindChar('_', 0);
  return at < 0 ? text : text.Mid(at + 1, text.GetLength() - at - 1);
}

// The two calls form a pair with the same argument: after a successful switch, BackTo3D must run
// on every path, including the one where the host call failed.
GSErrCode ToFloorPlan(bool needed) { return needed ? ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) : NoError; }
void BackTo3D(bool needed) {
  if (needed)
    ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
}

// The block of a record, when it holds at least `size` bytes.
const char* BlockOf(const API_ElementUserData& record, int32_t size) {
  // The pointer leads into the handle's memory, so it may be used only until the handle is killed.
  if (record.dataHdl == nullptr || *record.dataHdl == nullptr || BMGetHandleSize(record.dataHdl) < size)
    return nullptr;
  return *record.dataHdl;
}

}  // namespace

ElementTag::ElementTag() : code(""), terrainId(""), terrainIdRef(""), auxText(""), resultLink(""), fillLink(""),
                           cutLink(""), terrainLink(""), roadLink("") {
  Clear();
}

void ElementTag::Clear() {
  level = 0.0;
  number = 0;
  hasNumber = 0;
  for (ZR_String* text : {&code, &terrainId, &terrainIdRef, &auxText, &resultLink, &fillLink, &cutLink, &terrainLink, &roadLink})
    *text = "";
  guid.Clear();
  headerValue[0] = headerValue[1] = 0;
}

char ElementTag::KindCharacter(int32_t kind) {
  // The character is not simply the kind's digit: kind 4 gives '5' and kind 5 gives '4'. These
  // characters are stored in elements, so changing an entry would make tags already written fail
  // the comparison in Parse. Kind 16 has none and gives 0, like a kind out of range.
  static const char characters[18] = {0, '1', '2', '3', '5', '4', 'C', 'D', '6', '7', '8', 'B', '9', 'E', 'F', 'G', 0, 'H'};
  return kind >= 1 && kind <= 17 ? characters[kind] : 0;
}

// The GUID's 36 characters, '_' and the last three digits of the header value's low word taken as a
// signed number; a shorter number is padded with leading '0's.
ZR_String ElementTag::ComposeTerrainId() const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int32_t>(headerValue[0]));
  std::string d(digits);
  // For example, 7 becomes "007", while 12345 keeps only "345". With the GUID and the underscore
  // that makes 36 + 1 + 3 = 40 characters, the length TerrainIdIsWellFormed asks for.
  if (d.size() < 3)
    d.insert(0, 3 - d.size(), '0');
  std::string text = guid.ToString() + "_" + d.substr(d.size() - 3);
  return ZR_String(text.c_str());
}

ZR_String& ElementTag::CompactTerrainId(ZR_String& out) const {
  const int32_t cut = terrainId.FindChar('_', 0);
  out = cut < 0 ? terrainId : terrainId.Mid(0, cut) + terrainId.Tail(cut + 1);
  return out;
}

bool ElementTag::TerrainIdIsWellFormed() const {
  const char* text = terrainId.GetText();
  // The length is tested first so that the loop can index 0 to 39 without running past the text.
  if (terrainId.GetLength() != 40)
    return false;
  for (int32_t i = 0; i < 40; ++i) {
    const char c = text[i];
    // These are the places of the dashes in a GUID written in groups of 8, 4, 4, 4 and 12 digits.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (i < 36 && (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))))
      return false;
    if (i == 36 && c != '_')
      return false;
    if (i > 36 && !std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

// Compose::Fields builds the code of kind 1 and the id of kind 4 from their parts;
// Compose::AsStored writes the text members as they are. For other kinds the choice makes no
// difference.
bool ElementTag::WriteVersion2(int32_t kind, const API_Elem_Head& head, Compose compose, bool switchDatabase) {
  bool front3D = switchDatabase && ZR_Is3DWindowFront();
  API_ElementUserData record{};
  record.dataVersion = 2;
  record.platformSign = L::Signature;
  record.flags = kind == 17 ? 3 : 0;
  // The block must start zeroed: slots this kind does not fill then read back as empty texts.
  record.dataHdl = BMAllocateHandle(L::Version2Size, ALLCLEAR, 0);
  if (record.dataHdl == nullptr)
    return false;
  // Allocation comes before the switch, so a failed allocation leaves no database to switch back.
  if (ToFloorPlan(front3D) != NoError) {
    BMKillHandle(&record.dataHdl);
    return false;
  }
  char* block = *record.dataHdl;
  block[0] = KindCharacter(kind);
  switch (kind) {
    case 1:
      PutText(block, L::Level, L::ShortSlot, LevelText(level).GetText());
      if (compose == Compose::Fields && (hasNumber & 0xFF) != 0) {
        ZR_String text(code.GetText(), 20);
        text += ZR_String::FromLong(number, 0);
        PutText(block, L::Code, L::ShortSlot, text.GetText());
      } else {
        PutText(block, L::Code, L::ShortSlot, code.GetText(), 25);
      }
      break;
    case 4:
      // With Compose::Fields the id comes from guid and headerValue, and terrainId is ignored.
      // Reading a tag does not fill those two, so a terrain tag that was just read keeps its id
      // only through Rewrite.
      PutText(block, L::TerrainId, L::LongSlot,
              compose == Compose::Fields ? ComposeTerrainId().GetText() : terrainId.GetText());
      break;
    case 5:
      PutText(block, L::TerrainIdRef, L::LongSlot, terrainIdRef.GetText());
      PutText(block, L::TerrainLink, L::LongSlot, terrainLink.GetText());
      break;
    case 6:
    case 7:
    case 11:
      PutText(block, L::ResultLink, L::LongSlot, resultLink.GetText());
      PutText(block, L::FillLink, L::LongSlot, fillLink.GetText());
      PutText(block, L::CutLink, L::LongSlot, cutLink.GetText());
      PutText(block, L::TerrainLink, L::LongSlot, terrainLink.GetText());
      if (kind == 6)
        PutText(block, L::RoadLink, L::LongSlot, roadLink.GetText());
      break;
    case 8:
      PutText(block, L::AuxText, L::LongSlot, auxText.GetText());
      PutText(block, L::TerrainLink, L::LongSlot, terrainLink.GetText());
      break;
    case 9:
    case 10:
    case 12:
    case 15:
      PutText(block, L::TerrainLink, L::LongSlot, terrainLink.GetText());
      break;
    case 17:
      PutText(block, L::RoadLink, L::LongSlot, roadLink.GetText());
      break;
    default:
      break;  // 2, 3, 13, 14: the character alone; 16 and unknown kinds: nothing
  }
  // The element is addressed by type and index, so the head needs a valid index; a head with only
  // a GUID, such as ReadByGuid builds, will not do for writing.
  GSErrCode err = ZR_SetUserData(head.typeID, head.index, &record);
  // The database is switched back before err is looked at, so a failed write does not leave the
  // floor plan current.
  BackTo3D(front3D);
  BMKillHandle(&record.dataHdl);  // the host keeps its own copy
  return err == NoError;
}

bool ElementTag::Write(int32_t kind, const API_Elem_Head& head) { return WriteVersion2(kind, head, Compose::Fields, true); }

bool ElementTag::Attach(int32_t kind, const API_Elem_Head& head, const char* link, bool replace) {
  // Clearing first means that the kind's other slots are written empty. It also means link must
  // not point into this object's own texts, which are emptied before link is read.
  Clear();
  terrainLink = link != nullptr ? link : "";
  if (replace && !RemoveStoredTag(head))
    return false;
  return Write(kind, head);
}

// Neither checks the kind character nor clears members of other kinds; both callers call Clear
// beforehand.
void ElementTag::DecodeSlots(int32_t kind, const char* block, bool splitNumber) {
  switch (kind) {
    case 1: {
      level = ZR_String::ToDouble(SlotText(block, L::Level, L::ShortSlot).GetText());
      ZR_String text = SlotText(block, L::Code, L::ShortSlot);
      if (!splitNumber) {
        code = text;
        break;
      }
      // Walks back over the trailing digits: for "H12" start goes from 3 to 1, giving code "H" and
      // number 12. A text of digits only stops at 0 and gives an empty code; without trailing
      // digits number stays 0.
      int32_t end = text.GetLength();
      int32_t start = end;
      while (start > 0 && text.GetText()[start - 1] >= '0' && text.GetText()[start - 1] <= '9')
        --start;
      code = text.Mid(0, start);
      if (start < end)
        number = ZR_String::ToLong(text.GetText() + start);
      break;
    }
    case 4: terrainId = SlotText(block, L::TerrainId, L::LongSlot); break;
    case 5:
      terrainIdRef = SlotText(block, L::TerrainIdRef, L::LongSlot);
      terrainLink = SlotText(block, L::TerrainLink, L::LongSlot);
      break;
    case 6:
    case 7:
    case 11:
      resultLink = SlotText(block, L::ResultLink, L::LongSlot);
      fillLink = SlotText(block, L::FillLink, L::LongSlot);
      cutLink = SlotText(block, L::CutLink, L::LongSlot);
      terrainLink = SlotText(block, L::TerrainLink, L::LongSlot);
      if (kind == 6)
        roadLink = SlotText(block, L::RoadLink, L::LongSlot);
      break;
    case 8:
      auxText = SlotText(block, L::AuxText, L::LongSlot);
      terrainLink = SlotText(block, L::TerrainLink, L::LongSlot);
      break;
    case 9:
    case 10:
    case 12:
    case 15:
      terrainLink = SlotText(block, L::TerrainLink, L::LongSlot);
      break;
    case 17: roadLink = SlotText(block, L::RoadLink, L::LongSlot); break;
    default: break;
  }
}

// A block that is not a 600-byte version-2 block parses as no kind.
bool ElementTag::Parse(int32_t kind, const API_ElementUserData& record) {
  Clear();
  const char* block = BlockOf(record, L::Version2Size);
  char character = KindCharacter(kind);
  // The test for character 0 is needed because a zeroed block would otherwise match a kind that
  // has no character, such as 16.
  if (block == nullptr || character == 0 || block[0] != character)
    return false;
  // The code of kind 1 stays whole here, digits included, whereas ReadByIndex splits the number
  // off.
  DecodeSlots(kind, block, false);
  return true;
}

// On success the caller owns record.dataHdl and has to kill it.
GSErrCode ElementTag::ReadRecord(const API_Elem_Head& head, API_ElementUserData& record, bool switchDatabase) {
  bool front3D = switchDatabase && ZR_Is3DWindowFront();
  record = API_ElementUserData{};
  if (GSErrCode err = ToFloorPlan(front3D); err != NoError)
    return err;
  GSErrCode err = HostElementUserDataGet(&head, &record);
  BackTo3D(front3D);
  return err;
}

bool ElementTag::ReadFromHead(int32_t kind, const API_Elem_Head& head, bool switchDatabase) {
  API_ElementUserData record{};
  if (ReadRecord(head, record, switchDatabase) != NoError) {
    Clear();
    return false;
  }
  bool parsed = Parse(kind, record);
  // The handle may go only after Parse, which reads the block through it.
  BMKillHandle(&record.dataHdl);
  return parsed;
}

bool ElementTag::ReadByGuid(int32_t kind, const API_Guid& elementGuid, int32_t type, bool switchDatabase) {
  API_Elem_Head head{};
  head.typeID = type;
  head.guid = elementGuid;
  return ReadFromHead(kind, head, switchDatabase);
}

// True means only that a large enough block was found. The kind character is not compared, so
// another kind's block is decoded by this kind's slots; where that matters, callers add
// ReadFromHead or StoredKindIsOther, as ClearLink does.
bool ElementTag::ReadByIndex(int32_t kind, int32_t index, int32_t type, bool switchDatabase) {
  Clear();
  API_Elem_Head head{};
  head.typeID = type;
  head.index = index;
  API_ElementUserData record{};
  if (ReadRecord(head, record, switchDatabase) != NoError)
    return false;
  const char* block = BlockOf(record, L::Version2Size);
  if (block != nullptr)
    DecodeSlots(kind, block, true);
  BMKillHandle(&record.dataHdl);
  return block != nullptr;
}

// True says that the tag was read, not that the link names an element: an empty text or the null
// GUID's text is passed on just the same. On false, out is left untouched.
bool ElementTag::ReadLinkGuid(int32_t kind, const API_Elem_Head& head, API_Guid* out, bool switchDatabase) {
  if (!ReadByIndex(kind, head.index, head.typeID, switchDatabase))
    return false;
  // A road section's link names its road; every other kind's its terrain.
  ZR_GuidFromString(out, (kind == 17 ? roadLink : terrainLink).GetText());
  return true;
}

// The three links are decoded only for kinds 6, 7 and 11; for other kinds the texts converted here
// are empty. A null pointer skips that link.
bool ElementTag::ReadResultLinks(int32_t kind, const API_Elem_Head& head, API_Guid* result, API_Guid* cut,
                                 API_Guid* fill, bool switchDatabase) {
  if (!ReadByIndex(kind, head.index, head.typeID, switchDatabase))
    return false;
  if (result != nullptr) ZR_GuidFromString(result, resultLink.GetText());
  if (cut != nullptr) ZR_GuidFromString(cut, cutLink.GetText());
  if (fill != nullptr) ZR_GuidFromString(fill, fillLink.GetText());
  return true;
}

// Whether the element holds a tag whose kind character is not this kind's.
bool ElementTag::StoredKindIsOther(int32_t kind, const API_Elem_Head& head) const {
  // Only type and index are copied, so this looks up the record the same way as ReadByIndex does.
  API_Elem_Head byIndex{};
  byIndex.typeID = head.typeID;
  byIndex.index = head.index;
  API_ElementUserData record{};
  // An element whose data cannot be read counts as not being of another kind, so ClearResultLinks
  // goes on to give it a tag.
  if (ReadRecord(byIndex, record, true) != NoError)
    return false;
  bool other = record.dataHdl != nullptr && *record.dataHdl != nullptr && BMGetHandleSize(record.dataHdl) > 0 &&
               (*record.dataHdl)[0] != KindCharacter(kind);
  BMKillHandle(&record.dataHdl);
  return other;
}

bool ElementTag::ClearLink(int32_t kind, const API_Elem_Head& head, bool switchDatabase) {
  if (!ReadByIndex(kind, head.index, head.typeID, switchDatabase))
    return false;
  // Without this check, Write would turn another kind's tag into one of this kind, since
  // ReadByIndex accepts any kind.
  if (StoredKindIsOther(kind, head))
    return false;
  // The read above has filled the kind's other links, such as roadLink for kind 6, so Write puts
  // them back and only this one changes.
  terrainLink = ZR_GuidToString(APINULLGuid);
  return Write(kind, head);
}

bool ElementTag::ClearResultLinks(int32_t kind, const API_Elem_Head& head) {
  if (StoredKindIsOther(kind, head))
    return false;
  // Unlike ClearLink, this keeps nothing of the stored tag: a slot not set below, such as roadLink
  // for kind 6, is written empty.
  Clear();
  ZR_String null = ZR_GuidToString(APINULLGuid);
  resultLink = null;
  fillLink = null;
  cutLink = null;
  terrainLink = null;
  if (!RemoveStoredTag(head))
    return false;
  return Write(kind, head);
}

// For an id made by ComposeTerrainId the prefix is the 36-character GUID and the suffix the three
// digits.
ZR_String ElementTag::RelinkGetBaseName() const { return PrefixBeforeUnderscore(terrainId); }
ZR_String ElementTag::GetTerrainIdRefPrefix() const { return PrefixBeforeUnderscore(terrainIdRef); }
ZR_String ElementTag::GetAuxTextPrefix() const { return PrefixBeforeUnderscore(auxText); }
// Second, third and fourth text are terrainId, terrainIdRef and auxText, in the order of the
// prefix functions above.
ZR_String ElementTag::GetSecondTextSuffix() const { return SuffixAfterUnderscore(terrainId); }
ZR_String ElementTag::GetThirdTextSuffix() const { return SuffixAfterUnderscore(terrainIdRef); }
ZR_String ElementTag::GetFourthTextSuffix() const { return SuffixAfterUnderscore(auxText); }

bool ElementTag::Rewrite(int32_t kind, const API_Elem_Head& head) {
  if (!RemoveStoredTag(head))
    return false;
  // Kinds 1 and 4 are written as stored: after ReadVersion1 guid is null, and composing the id
  // from it would lose the text just read. No database is switched here, so the caller must have
  // the right one current.
  return WriteVersion2(kind, head, kind == 1 || kind == 4 ? Compose::AsStored : Compose::Fields, false);
}

bool ElementTag::ReadVersion1(int32_t kind, const API_Elem_Head& head) {
  Clear();
  API_ElementUserData record{};
  if (ReadRecord(head, record, false) != NoError)
    return false;
  const char* block = BlockOf(record, L::Version1Size);
  // The size check in BlockOf has to precede the look at byte 0. On a mismatch the tag stays
  // cleared.
  bool ok = kind >= 1 && kind <= 15 && block != nullptr && block[0] == KindCharacter(kind);
  if (ok) {
    // Version 1 has one text position, at 28, whose meaning depends on the kind. It has no slots
    // for links, so kinds such as 6 or 7 succeed with empty links.
    ZR_String second = SlotText(block, 28, L::ShortSlot);
    switch (kind) {
      case 1:
        level = ZR_String::ToDouble(SlotText(block, 2, L::ShortSlot).GetText());
        code = second;
        break;
      case 4: terrainId = second; break;
      case 5: terrainIdRef = second; break;
      case 8: auxText = second; break;
      default: break;
    }
  }
  BMKillHandle(&record.dataHdl);
  return ok;
}

bool ElementTag::WriteVersion1(int32_t kind, const API_Elem_Head& head) {
  if (!RemoveStoredTag(head))
    return false;
  API_ElementUserData record{};
  record.dataVersion = 1;
  record.platformSign = L::Signature;
  record.flags = 0;
  record.dataHdl = BMAllocateHandle(L::Version1Size, ALLCLEAR, 0);
  if (record.dataHdl == nullptr)
    return false;
  char* block = *record.dataHdl;
  if (kind >= 1 && kind <= 15) {
    block[0] = KindCharacter(kind);
    switch (kind) {
      case 1:
        PutText(block, 2, L::ShortSlot, LevelText(level).GetText());
        PutText(block, 28, L::ShortSlot, code.GetText());
        break;
      case 4: PutText(block, 28, L::ShortSlot, terrainId.GetText()); break;
      case 5: PutText(block, 28, L::ShortSlot, terrainIdRef.GetText()); break;
      case 8: PutText(block, 28, L::ShortSlot, auxText.GetText()); break;
      default: break;
    }
  }
  GSErrCode err = ZR_SetUserData(head.typeID, head.index, &record);
  BMKillHandle(&record.dataHdl);
  return err == NoError;
}

// Only the bytes the block has are touched.
bool ClearElementTag(const API_Elem_Head& head) {
  // Overwrites the tag in place instead of removing the user data. Byte 0 becomes '0', a character
  // no kind uses, so Parse then refuses the block for every kind.
  bool front3D = ZR_Is3DWindowFront();
  if (ToFloorPlan(front3D) != NoError)
    return false;
  API_ElementUserData record{};
  GSErrCode err = ZR_GetUserDataByIndex(head.typeID, head.index, &record);
  if (err == NoError && record.dataHdl != nullptr && *record.dataHdl != nullptr) {
    int32_t size = BMGetHandleSize(record.dataHdl);
    char* block = *record.dataHdl;
    if (size > 0)
      block[0] = '0';
    // One zero at the start of a slot is enough, since SlotText stops at the first zero; the bytes
    // after it stay as they were.
    for (int32_t offset : kSlots)
      if (offset < size)
        block[offset] = 0;
    // The changes so far are only in the fetched block, so it has to be handed back to the host,
    // still with the floor plan current.
    err = ZR_SetUserData(head.typeID, head.index, &record);
  }
  BMKillHandle(&record.dataHdl);
  BackTo3D(front3D);
  return err == NoError;
}
