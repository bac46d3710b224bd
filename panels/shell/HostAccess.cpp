/*
 * Wraps host calls for library-part sections, element tags, attributes, preview rendering, dialogs
 * and input feedback. Most functions make one request and pass on its error, while the longer ones
 * borrow host state (settings, windows, tool defaults, the selection) and put it back before they
 * return. Memory handles obtained for internal use are released here; memos, pictures and
 * parameters handed out become the caller's to free. The rotated rectangle is the one part with
 * state kept between calls: its frame must be set before the feedback runs.
 */
#include "panels/shell/HostAccess.h"

#include <cmath>
#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/addon/ZR_Language.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIAttributes.h"
#include "host/api/APILibrary.h"
#include "host/api/APIToolbox.h"
#include "common/library/ZR_LibPartQueries.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include <vector>
#include "host/dg/DG.h"
#include "host/io/Location.h"

namespace {

using HostOps::FourCC;

// In the order of the picture kinds 1 to 5, so kind 1 reads entry 0.
const char* const kPictureTypes[] = {"vnd/BMP", "vnd/GIF", "vnd/TIFF", "vnd/JPG", "vnd/PICH"};

struct RectangleFrame {
  API_Coord3D first{};
  double angle = 0.0;
};
// Kept here because the feedback function is given nothing but the cursor.
RectangleFrame rectangleFrame;

}  // namespace

// --- Library-part sections -------------------------------------------------------------------------

bool ReplaceSectionFrom(ZR_List<ZR_LibPartSection>& sections, ZR_LibPartSection& section, const char* type) {
  // The type only picks the section to delete; the new one carries its type in its own header, and
  // the caller has to see that both agree. Its data is released at the end, so the caller must not
  // use that data afterwards.
  ZR_DeleteLibPartSection(sections, type);
  sections.Insert(section, -1);
  section.FreeData();
  return true;
}

bool ReplaceSectionData(ZR_List<ZR_LibPartSection>& sections, const char* type, GSConstHandle data) {
  // Refused before the deletion, so a missing handle leaves the existing section in place.
  if (data == nullptr)
    return false;
  ZR_DeleteLibPartSection(sections, type);
  ZR_LibPartSection section;
  // Packs four characters with the first in the highest byte: "abcd" becomes 0x61626364. The casts
  // through uint8_t stop a negative char from spreading its sign bits. The type must have at least
  // four characters.
  section.header.sectType = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(type[0])) << 24) |
                                                 (static_cast<uint32_t>(static_cast<uint8_t>(type[1])) << 16) |
                                                 (static_cast<uint32_t>(static_cast<uint8_t>(type[2])) << 8) |
                                                 static_cast<uint32_t>(static_cast<uint8_t>(type[3])));
  section.header.subIdent = 0;
  section.SetData(data, false);
  sections.Insert(section, -1);
  section.FreeData();
  return true;
}

// --- The GUID tag -------------------------------------------------------------------------------------

bool SetElementGuidTag(const API_Elem_Head& head, const API_Guid& guid) {
  API_ElementUserData record{};
  record.dataVersion = GuidTagVersion;
  record.platformSign = GuidTagSign;
  record.flags = GuidTagFlags;
  // The block starts zeroed. The copy below brings no closing zero of its own and relies on this.
  record.dataHdl = BMAllocateHandle(GuidTagBlockSize, ALLCLEAR, 0);
  if (record.dataHdl == nullptr)
    return false;
  // The text form is 38 characters; the block keeps room for 100 and the zero after them.
  ZR_String text = ZR_FitToBuffer(ZR_GuidToString(guid), 101);
  std::memcpy(*record.dataHdl, text.GetText(), static_cast<std::size_t>(text.GetLength()));
  GSErrCode err = ZR_SetUserData(head.typeID, head.index, &record);
  // Released whether or not the host accepted the record.
  BMKillHandle(&record.dataHdl);
  return err == NoError;
}

bool GetElementGuidTag(const API_Elem_Head& head, API_Guid& guid) {
  API_ElementUserData record{};
  if (HostElementUserDataGet(&head, &record) != NoError)
    return false;
  // Parsed before the release, since the text lies inside the handle that the host filled.
  const bool parsed = ParseElementGuidTag(record, guid);
  BMKillHandle(&record.dataHdl);
  return parsed;
}

bool ParseElementGuidTag(const API_ElementUserData& record, API_Guid& guid) {
  // False means there was no block to read. True says the block was read, not that its text was a
  // well-formed GUID.
  if (record.dataHdl == nullptr || *record.dataHdl == nullptr)
    return false;
  const GSSize size = BMGetHandleSize(record.dataHdl);
  // The text is read only inside the block, whatever another add-on left there.
  ZR_String text(*record.dataHdl, static_cast<int32_t>(strnlen(*record.dataHdl, static_cast<std::size_t>(size))));
  ZR_GuidFromString(&guid, text.GetText());
  return true;
}

bool ClearElementGuidTag(const API_Elem_Head& head) { return HostElementUserDataClear(&head) == NoError; }

// --- Numbers, stories, parameters -----------------------------------------------------------------------

bool IsAbsGreater(double a, double b) { return std::fabs(b) > std::fabs(a); }

// The comparison is strict: with a tolerance of 0.001, 1.0 and 1.0005 are equal, but with a
// tolerance of 0 even two identical numbers are not. The tolerance's sign does not matter.
bool IsNearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) < std::fabs(tolerance); }

// -32768 stands for a failed request, as 0 and small negative numbers are valid story indices.
int16_t GetLastStoryIndex() {
  API_StoryInfo info{};
  if (HostEnvironmentRequest(FourCC("GSTO"), &info, nullptr) != NoError)
    return -32768;
  // The request also delivers a handle with the stories' data, which is not needed here. lastStory
  // is in the structure itself and can still be read after the release.
  GSHandle data = reinterpret_cast<GSHandle>(info.data);
  BMKillHandle(&data);
  return info.lastStory;
}

int32_t ParamAccessorSelect(ZR_ParamAccessor& accessor, const char* name) {
  int32_t index = accessor.Find(name);
  // Stored even when the name is missing, so a failed search leaves no earlier parameter selected.
  // The error is reset only after a hit, and only if the accessor asks for that.
  accessor.current = index;
  if (index < 0)
    return -1;
  if (accessor.resetErrorEachCall)
    accessor.error = ZR_ParamAccessor::NoError;
  return index;
}

// --- Elements ------------------------------------------------------------------------------------------

GSErrCode ZR_GetElementByHead(API_Element* element, const API_Elem_Head& head) {
  return ZR_GetElementByIndex(element, head.typeID, head.index);
}

// The memo is read only once the element itself was found; after success the caller has to free
// it.
GSErrCode GetElementAndMemo(API_Element* element, API_ElementMemo* memo, int32_t type, int32_t index) {
  if (GSErrCode err = ZR_GetElementByIndex(element, type, index); err != NoError)
    return err;
  return ZR_GetElementMemo(memo, *element);
}

GSErrCode GetElementAndMemoByHead(API_Element* element, API_ElementMemo* memo, const API_Elem_Head& head) {
  return GetElementAndMemo(element, memo, head.typeID, head.index);
}

// The change works on a complete element, so it is fetched by its head first.
GSErrCode UpdateElementMemo(const API_Elem_Head& head, const API_ElementMemo* memo) {
  API_Element element{};
  if (GSErrCode err = ZR_GetElementByHead(&element, head); err != NoError)
    return err;
  return ZR_ChangeElementMemo(&element, memo);
}

GSErrCode GetAttributeName(int16_t index, int32_t typeID, ZR_String& out) {
  // Cleared first, so a failed read leaves an empty name along with the host's error.
  out = "";
  API_Attribute attribute{};
  attribute.header.typeID = typeID;
  attribute.header.index = index;
  GSErrCode err = HostAttributeGet(&attribute);
  if (err == NoError)
    out = ZR_GetFontRecordName(attribute.font);
  return err;
}

GSErrCode GetMaterialColor(int16_t index, double& red, double& green, double& blue) {
  // A material that cannot be read comes back as black, with the error telling it from a real
  // black.
  red = green = blue = 0.0;
  API_Attribute attribute{};
  attribute.header.typeID = API_MaterialID;
  attribute.header.index = index;
  GSErrCode err = HostAttributeGet(&attribute);
  if (err == NoError) {
    red = attribute.material.surfaceRGB.f_red;
    green = attribute.material.surfaceRGB.f_green;
    blue = attribute.material.surfaceRGB.f_blue;
  }
  return err;
}

bool GetLibPartNameChecked(int32_t index, ZR_String& out) {
  out = "";
  API_LibPart part{};
  part.index = index;
  if (HostLibPartGet(&part) != NoError)
    return false;
  // The location is allocated by the host and belongs to the caller. It goes before the
  // missing-part test so that both ways out release it.
  delete part.location;
  if (part.missingDef)
    return false;
  out = ZR_String(part.docu_UName);
  return true;
}

GSErrCode GetFrontWindowInfo(API_WindowInfo* window) {
  std::memset(window, 0, sizeof *window);
  return HostDatabaseRequest(FourCC("GWIN"), window, nullptr);
}

// --- Pictures -------------------------------------------------------------------------------------------

void PictureTypeText(int32_t kind, ZR_String& text) { text = kind >= 1 && kind <= 5 ? kPictureTypes[kind - 1] : ""; }

// Puts the type text and a zero in front of the picture data. For kind 1 the text has 7
// characters: 1000 bytes grow to 1008, and the picture starts at offset 8. A kind outside 1 to 5
// has no text, so the data stays as it is and the answer is true.
bool PrefixPictureType(ZR_Picture& picture) {
  ZR_String text;
  PictureTypeText(picture.kind, text);
  const GSSize prefix = text.GetLength();
  if (prefix <= 0)
    return true;
  const GSSize size = BMGetHandleSize(picture.data);
  GSHandle grown = BMReallocHandle(picture.data, size + prefix + 1, 0, 0);
  // picture.data has not been replaced yet, so after a failure it still names the old block.
  if (grown == nullptr)
    return false;
  picture.data = grown;
  // The old and new places overlap, which memmove allows and memcpy does not.
  std::memmove(*grown + prefix + 1, *grown, static_cast<std::size_t>(size));
  std::memcpy(*grown, text.GetText(), static_cast<std::size_t>(prefix) + 1);
  return true;
}

namespace {

// One host setting that is saved, replaced for the render and put back.
struct SavedSetting {
  int32_t getCode, changeCode;
  void* set;  // the set number of a rendering set, as the requests take it
  // Null when the caller wants no change; such a setting is neither saved nor restored.
  const void* wanted;
  // Sized in advance for the structure that the host writes into it.
  std::vector<char> saved;
  // Set once the current value has been read; only settings held this way are put back.
  bool held = false;
};

}  // namespace

// Saves the settings to be replaced, applies the wanted ones, renders into a temporary file, loads
// that file as the picture, then puts the windows and settings back. A null set, window or
// projection leaves that setting alone. On success the caller owns picture.data. The previous
// value is overwritten without being released, so an empty picture should be passed in.
bool RenderPreviewPicture(ZR_Picture& picture, int32_t imageKind, const API_3DWindowInfo* window,
                          const API_3DProjectionInfo* projection, const API_RenderingSets* set0,
                          const API_RenderingSets* set1, const API_RenderingSets* set2, bool convert) {
  static const char* const kExtensions[] = {"pict", "bmp", "tiff", "jpg", "gif"};
  // Also protects the index into kExtensions below.
  if (imageKind < APIRenderKind::Pict || imageKind > APIRenderKind::Gif)
    return false;
  ZR_Location file = ZR_GetAddOnLocation(false);
  file.SetFileName((ZR_String("ImageTmp.") + kExtensions[imageKind - APIRenderKind::Pict]).GetText());
  const ZR_String path = file.GetPath();

  auto asSet = [](intptr_t n) { return reinterpret_cast<void*>(n); };
  // The order matters: the loop that applies settings takes just the first three entries, the
  // rendering sets. The window and projection are applied further down, after the 3D window was
  // shown.
  SavedSetting settings[] = {
      {FourCC("GREN"), FourCC("CREN"), asSet(1), set1, std::vector<char>(sizeof(API_RenderingSets))},
      {FourCC("GREN"), FourCC("CREN"), asSet(0), set0, std::vector<char>(sizeof(API_RenderingSets))},
      {FourCC("GREN"), FourCC("CREN"), asSet(2), set2, std::vector<char>(sizeof(API_RenderingSets))},
      {FourCC("GW3D"), FourCC("CW3D"), nullptr, window, std::vector<char>(sizeof(API_3DWindowInfo))},
      {FourCC("GP3D"), FourCC("CP3D"), nullptr, projection, std::vector<char>(sizeof(API_3DProjectionInfo))}};
  bool result = false;
  bool saved = true;
  // Stops at the first value that cannot be read. Nothing is changed then, since a setting without
  // a saved copy could not be put back.
  for (SavedSetting& s : settings) {
    if (s.wanted == nullptr)
      continue;
    if (HostEnvironmentRequest(s.getCode, s.saved.data(), s.set) != NoError) {
      saved = false;
      break;
    }
    s.held = true;
  }
  if (saved) {
    bool applied = true;
    for (int i = 0; i < 3 && applied; ++i)
      if (settings[i].wanted != nullptr)
        applied = HostEnvironmentRequest(settings[i].changeCode, const_cast<void*>(settings[i].wanted), settings[i].set) == NoError;
    API_WindowInfo front{};
    // The front window is noted before any switch, because it is the one to return to.
    if (applied && GetFrontWindowInfo(&front) == NoError) {
      if (ZR_Show3DWindow() == NoError) {
        if (window != nullptr)
          HostEnvironmentRequest(FourCC("CW3D"), const_cast<API_3DWindowInfo*>(window), nullptr);
        if (ZR_ShowFloorPlanWindow() == NoError && HostAutomationRequest(FourCC("SS3D"), nullptr, nullptr) == NoError) {
          if (projection == nullptr ||
              HostEnvironmentRequest(FourCC("CP3D"), const_cast<API_3DProjectionInfo*>(projection), nullptr) == NoError) {
            ZR_Rebuild(1);
            API_RenderPars render{imageKind, path.GetText(), 6};
            if (HostAutomationRequest(FourCC("REND"), &render, nullptr) == NoError) {
              ZR_Picture loaded{0, nullptr};
              // If loading or prefixing fails, the data is released here and the caller's picture
              // stays untouched.
              if (ZR_LoadPictureFile(path.GetText(), loaded, false) && (!convert || PrefixPictureType(loaded))) {
                picture = loaded;
                result = true;
              } else {
                BMKillHandle(&loaded.data);
              }
            }
            // The temporary file goes after each successful render, whether or not it could be
            // loaded.
            ZR_DeleteFile(path.GetText());
          }
        }
      }
      // Runs even when a step above failed, so the user gets the front window back. A failure here
      // turns the result to false although the picture may already be filled, so the caller should
      // look at picture.data in that case too.
      if (HostAutomationRequest(FourCC("SA3D"), nullptr, nullptr) != NoError || ZR_ChangeWindow(front) != NoError)
        result = false;
    }
  }
  // Goes through all held settings, even after one could not be restored.
  for (SavedSetting& s : settings)
    if (s.held && HostEnvironmentRequest(s.changeCode, s.saved.data(), s.set) != NoError)
      result = false;
  return result;
}

// Heads that cannot be converted are left out, so the handle may hold fewer entries than the list.
// The caller releases it.
bool ZR_ElemHeadsToNeigs(const ZR_List<API_Elem_Head>& heads, GSHandle* handle) {
  ZR_List<API_Neig> neigs;
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Neig neig{};
    if (ZR_ElemHeadToNeig(&neig, heads[i]))
      neigs.Insert(neig, -1);
  }
  return ZR_NeigListToHandle(neigs, handle);
}

// --- Message dialogs ------------------------------------------------------------------------------------

namespace {

// Only the OK button returns its item and so ends the dialog; 0 keeps it open.
int16_t ObjectCreatedCallback(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  if (message == DG_MSG_INIT) {
    DGSetItemText(dialId, 4, ZR_GetLangString(ZR_CommonStringList(), 16).GetText());
    DGSetItemText(dialId, 1, "OK");
    DGHideItem(dialId, 2);
    DGSetDialogSize(dialId, 0, 300, 120);
  } else if (message == DG_MSG_CLICK && item == 1) {
    return item;
  }
  return 0;
}

// Each clicked item is returned and ends the dialog. The picture's id arrives as the user data,
// and 0 leaves item 3 without a picture.
int16_t PictureCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  if (message == DG_MSG_INIT) {
    DGSetDialogTitle(dialId, ZR_GetLangString(ZR_CommonStringList(), 1).GetText());
    DGSetItemText(dialId, 1, "OK");
    DGSetItemText(dialId, 2, ZR_GetLangString(ZR_CommonStringList(), 5).GetText());
    const auto pictureId = static_cast<int16_t>(userData);
    if (pictureId != 0)
      DGSetItemPicture(dialId, 3, pictureId);
    DGSetDialogSize(dialId, 0, 380, 350);
  } else if (message == DG_MSG_CLICK) {
    return item;
  }
  return 0;
}

}  // namespace

void ShowObjectCreatedMessage() { ZR_ModalDialog(32733, &ObjectCreatedCallback, 0, nullptr); }

void ShowPictureDialog(int16_t pictureId) {
  ZR_ModalDialog(32735, &PictureCallback, static_cast<DGUserData>(pictureId), nullptr);
}

// --- Choosing a library part -------------------------------------------------------------------------

namespace {

// Answered when the part's parameters cannot be read, and also when the current selection cannot
// be.
constexpr GSErrCode kNoParameters = -7003;

// Decides both whether the part is set in the tool's defaults and whether the chosen part is read
// back from the dialog.
bool TakesLibraryPart(int32_t elemType) {
  return elemType == APIElem::Window || elemType == APIElem::Door || elemType == APIElem::Object ||
         elemType == APIElem::Lamp || elemType == APIElem::Zone;
}

}  // namespace

// The dialog shows what the tool's defaults hold, so the part and its parameters are written there
// first, and the old defaults return afterwards if asked for. Parameters passed in with a valid
// part are used up: they are freed and *params becomes null. After success *params holds the
// dialog's parameters, which the caller frees. An index below 0 opens the dialog on the defaults
// as they are.
GSErrCode ChooseLibPartInSettingsDialog(int32_t& libInd, GSHandle* params, const char* subtypeId, int32_t elemType,
                                        int32_t variation, bool restoreDefaults) {
  API_ObjectSettingsPars request;
  std::memset(&request, 0, sizeof request);
  request.element.header.typeID = elemType;
  request.element.header.variationID = variation;
  // -1 sets all bits, which marks the two header fields as given.
  request.mask.header.typeID = -1;
  request.mask.header.variationID = -1;

  if (subtypeId != nullptr && libInd >= 0) {
    bool isSubtype = false;
    ZR_IsLibPartSubtypeOf(subtypeId, ZR_GetLibPartNameByIndex(libInd).GetText(), isSubtype, false);
    // A part outside the wanted subtype is dropped, and the steps that set up and restore the
    // defaults are skipped with it.
    if (!isSubtype)
      libInd = -1;
  }

  API_Element defaults{};
  API_ElementMemo defaultsMemo{};
  if (libInd >= 0) {
    defaults.header.typeID = elemType;
    defaults.header.variationID = variation;
    if (GSErrCode err = HostElementGetDefaults(&defaults, &defaultsMemo); err != NoError)
      return err;
    // The caller's parameters have priority; without them the part's own are read.
    GSHandle shown = params != nullptr ? *params : nullptr;
    if (shown == nullptr && !ZR_GetLibPartParams(libInd, &shown, nullptr, nullptr, nullptr)) {
      // The defaults were already read, so their memo has to go before this early return.
      HostElementMemoFree(&defaultsMemo);
      return kNoParameters;
    }
    ZR_ParamAccessor sizes(shown, false, true);
    const double a = sizes.GetDouble("A");
    const double b = sizes.GetDouble("B");
    API_Element pointed = defaults;
    API_Element mask;
    std::memset(&mask, 0, sizeof mask);
    if (TakesLibraryPart(elemType)) {
      pointed.object.libInd = libInd;
      mask.object.libInd = -1;
      request.element.object.libInd = libInd;
    }
    if (elemType == APIElem::Object || elemType == APIElem::Lamp) {
      pointed.object.xRatio = a;
      pointed.object.yRatio = b;
      // A double cannot be given an all-ones pattern by assignment, so its bytes are filled
      // directly.
      std::memset(&mask.object.xRatio, 0xFF, sizeof mask.object.xRatio);
      std::memset(&mask.object.yRatio, 0xFF, sizeof mask.object.yRatio);
    }
    API_ElementMemo pointedMemo{};
    pointedMemo.params = shown;
    HostElementChangeDefaults(&pointed, &pointedMemo, &mask);  // the dialog opens whatever this answers
    // Frees either the caller's handle or the one read here. *params is nulled next so that the
    // caller is not left with a freed handle.
    HostLibPartParamsFree(&shown);
    if (params != nullptr)
      *params = nullptr;
  }
  // One byte less than the field: the request was zeroed, so the last byte closes the text even
  // when it is cut.
  if (subtypeId != nullptr)
    std::strncpy(request.subtypeID, subtypeId, sizeof request.subtypeID - 1);

  // The dialog works on the tool, not on the selection: it is put aside and brought back afterwards.
  ZR_List<API_Elem_Head> selected;
  // Remains the answer if the selection cannot be read, in which case the dialog is not opened.
  GSErrCode err = kNoParameters;
  if (ZR_ReadSelectedHeads(selected, true, 0, false, false, 0)) {
    HostSelectionSet(nullptr, 0, false);
    err = HostInterfaceRequest(HostOps::FourCC("OBJS"), &request, nullptr);
  }
  // libInd has not changed since the defaults were read, so it still tells whether defaultsMemo is
  // held. That is why the chosen index is stored only further down.
  if (libInd >= 0) {
    if (restoreDefaults)
      HostElementChangeDefaults(&defaults, &defaultsMemo, nullptr);
    HostElementMemoFree(&defaultsMemo);
  }
  // Comes before the error test, so the selection returns after a failed dialog as well.
  if (selected.GetCount() > 0) {
    GSHandle neigs = nullptr;
    if (ZR_ElemHeadsToNeigs(selected, &neigs)) {
      // The number of entries follows from the handle's size, as the handle carries no count.
      HostSelectionSet(neigs, static_cast<int32_t>(BMGetHandleSize(neigs) / static_cast<GSSize>(sizeof(API_Neig))), true);
      BMKillHandle(&neigs);
    }
  }
  if (err != NoError)
    return err;
  if (TakesLibraryPart(elemType))
    libInd = request.element.object.libInd;
  // The dialog's parameters either pass to the caller or are freed here, so they always have one
  // owner.
  if (params != nullptr)
    *params = request.params;
  else if (request.params != nullptr)
    HostLibPartParamsFree(&request.params);
  return NoError;
}

// --- Input ----------------------------------------------------------------------------------------------

void SetRotatedRectangleFrame(const API_Coord3D& firstPoint, double angle) { rectangleFrame = {firstPoint, angle}; }

// Lines through the first point and the cursor, along the frame's two directions, cross in the two
// missing corners. With angle 0, first point 0,0 and cursor 4,3, corner1 is 4,0 and corner2 is
// 0,3.
int32_t RotatedRectangleFeedback(const API_Coord3D* cursor) {
  const API_Coord3D& first = rectangleFrame.first;
  // A point 2 units along x turned by the angle gives the sides' direction; its normal the other sides.
  double dx = 2.0, dy = 0.0;
  ZR_RotatePoint(dx, dy, 0.0, 0.0, rectangleFrame.angle);
  const API_Coord along{dx, dy};
  // The direction turned by a quarter: 2,0 gives 0,2.
  const API_Coord across{-dy, dx};
  const API_Coord from{first.x, first.y};
  const API_Coord to{cursor->x, cursor->y};
  ZR_Line firstAlong{}, firstAcross{}, cursorAlong{}, cursorAcross{};
  ZR_LineFromDirection(along, firstAlong, from, 0.0001);
  ZR_LineFromDirection(across, firstAcross, from, 0.0001);
  ZR_LineFromDirection(along, cursorAlong, to, 0.0001);
  ZR_LineFromDirection(across, cursorAcross, to, 0.0001);
  API_Coord3D corner1{}, corner2{};
  ZR_IntersectLines(firstAlong, corner1, cursorAcross, 0.0001);
  ZR_IntersectLines(cursorAlong, corner2, firstAcross, 0.0001);
  // The first point is repeated at the end, so four lines between neighbours close the outline.
  const API_Coord3D path[] = {first, corner1, *cursor, corner2, first};
  for (int i = 0; i < 4; ++i) {
    API_RubberLineInfo line{};
    line.c1 = path[i];
    line.c2 = path[i + 1];
    HostInterfaceRequest(FourCC("DRLI"), &line, nullptr);
  }
  return 0;
}

void FillCursorSet(int32_t cursorSet[8], int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6,
                   int32_t c7, int32_t c8) {
  const int32_t shapes[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  // The size is taken from the local array, because cursorSet is only a pointer inside the
  // function. The caller must provide room for eight values.
  std::memcpy(cursorSet, shapes, sizeof shapes);
}
