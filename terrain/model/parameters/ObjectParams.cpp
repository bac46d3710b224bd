// The parameter-class operations that work on a placed object's own parameters, read from its memo.
#include "common/elements/ZR_Elements.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/parameters/ParamClasses.h"

namespace {

constexpr int32_t kResultParam = 3;
constexpr int32_t kCutParam = 4;
constexpr int32_t kTerrainParam = 6;
constexpr int32_t kChangeLevelParam = 17;
constexpr int32_t kShow2DParam = 26;
constexpr int32_t kMacroNameParam = 30;
constexpr int32_t kLevelParam = 41;

// Accepts a null pointer, so callers can leave out a link they do not ask for.
void SetNull(API_Guid* guid) {
  if (guid != nullptr)
    *guid = APINULLGuid;
}

}  // namespace

// Runs act while the element's own parameters are attached, so the transfers inside it work on
// that element. The result is true only when the memo was read, act succeeded and, if store is
// set, the memo was written back.
template <typename Act>
bool BaseIDLP::WithMemo(API_Element& element, bool store, Act act) {
  API_ElementMemo memo{};
  if (ZR_GetElementMemo(&memo, element) != NoError) {
    // Nothing is attached yet on this path, so freeing the memo is enough.
    HostElementMemoFree(&memo);
    return false;
  }
  AttachMemoParams(memo, true, true);
  bool done = act();
  // When act fails the memo is not written back, so changes it made before failing are dropped and
  // the element stays as it was.
  if (done && store)
    done = ZR_ChangeElementMemo(&element, &memo) == NoError;
  HostElementMemoFree(&memo);
  // The attached parameters came from the memo just freed, so they must be detached before another
  // transfer can use them.
  AttachParams(nullptr, true, true);
  return done;
}

bool BaseIDLP::ReadOperator(const API_Element& element, ZR_String& text) {
  text = "";
  AttachParams(nullptr, false, true);
  // These are the default kinds of RoadLP, DiggingLP and SideWalkLP. For other kinds the answer is
  // an empty text and success, without reading the memo.
  if (kind != 6 && kind != 7 && kind != 11)
    return true;
  API_Element copy = element;
  return WithMemo(copy, false, [&] { return TransferString(text, kOperatorParam, 0); });
}

bool BaseIDLP::ToggleChangeLevel(API_Element& element) {
  return WithMemo(element, true, [&] {
    int16_t value = 0;
    if (!TransferShort(value, kChangeLevelParam, 0))
      return false;
    // Every value other than 1 turns into 1, so 0 gives 1, 1 gives 0 and 5 gives 1.
    value = value != 1 ? 1 : 0;
    return TransferShort(value, kChangeLevelParam, 1);
  });
}

// The values come from the mesh and go into the object's parameters, each only when its flag is
// set. If the second write fails, the first is not stored either, because WithMemo then skips the
// store.
bool BaseIDLP::StoreSkirt(API_Element& element, const API_Element& mesh, bool materialFlag, bool skirtFlag) {
  if (!materialFlag && !skirtFlag)
    return true;
  return WithMemo(element, true, [&] {
    int16_t material = mesh.mesh.skirtMat;
    double skirt = mesh.mesh.skirtLevel;
    if (materialFlag && !TransferShort(material, kSkirtMaterialParam, 1))
      return false;
    return !skirtFlag || TransferDouble(skirt, kSkirtParam, 1);
  });
}

bool BaseIDLP::SetShow2D(API_Element& element, int16_t value) {
  return WithMemo(element, true, [&] { return TransferShort(value, kShow2DParam, 1); });
}

bool BaseIDLP::ClearMacroName(API_Element& element) {
  return WithMemo(element, true, [&] {
    ZR_String empty("");
    return TransferString(empty, kMacroNameParam, 1);
  });
}

bool BaseIDLP::AcceptElement(const API_Element&) { return true; }

bool DiggingLP::ReadLevel(const API_Element& element, double& level) {
  API_Element copy = element;
  return WithMemo(copy, false, [&] { return TransferDouble(level, kLevelParam, 0); });
}

bool DiggingLP::ReadSlopedFlag(const API_Element& element, bool& slopedObject) {
  API_Element copy = element;
  return WithMemo(copy, false, [&] {
    slopedObject = HasSlopeParams();
    return true;
  });
}

// Loading and unlinking: the memo is read, the parameters changed and stored, and only then the tag.
bool BaseIDLP::LoadLinkedTerrain(int32_t tagKind, const API_Element& element, API_Guid* terrain, bool switchDatabase) {
  AttachParams(nullptr, false, true);
  // The GUID is null from the start, so the caller does not see an old value when the memo cannot
  // be read.
  SetNull(terrain);
  API_Element copy = element;
  return WithMemo(copy, false, [&] {
    ElementTag tag;
    return tag.ReadLinkGuid(tagKind, element.header, terrain, switchDatabase);
  });
}

bool BaseIDLP::LoadWithResultLinks(const API_Element& element, API_Guid* result, API_Guid* cut, API_Guid* fill,
                                   ZR_String* operatorText, int32_t tagKind, bool switchDatabase) {
  AttachParams(nullptr, false, true);
  SetNull(result);
  SetNull(cut);
  SetNull(fill);
  API_Element copy = element;
  return WithMemo(copy, false, [&] {
    // The text is optional. If it is asked for and cannot be read, the links in the tag are not
    // read at all.
    if (operatorText != nullptr && !TransferString(*operatorText, kOperatorParam, 0))
      return false;
    ElementTag tag;
    return tag.ReadResultLinks(tagKind, element.header, result, cut, fill, switchDatabase);
  });
}

bool BaseIDLP::UnlinkFromTerrain(int32_t tagKind, API_Element& element) {
  AttachParams(nullptr, false, true);
  bool stored = WithMemo(element, true, [&] {
    int32_t none = -1;
    return TransferLong(none, kTerrainParam, 1);
  });
  // The tag keeps its link when the parameters could not be stored, so both still describe the
  // same state.
  if (!stored)
    return false;
  ElementTag tag;
  return tag.ClearLink(tagKind, element.header, false);
}

bool BaseIDLP::ResetResultLinks(API_Element& element, int32_t tagKind) {
  AttachParams(nullptr, false, true);
  bool stored = WithMemo(element, true, [&] {
    int32_t none = -1;
    API_Guid null = APINULLGuid;
    // The four writes act as one: if one fails, none is stored and the tag is left alone.
    return TransferLong(none, kResultParam, 1) && TransferLong(none, kCutParam, 1) && TransferFillFlag(null, 1) &&
           TransferTerrainFlag(null, 1);
  });
  if (!stored)
    return false;
  ElementTag tag;
  return tag.ClearResultLinks(tagKind, element.header);
}
