/*
 * Finds and creates the add-on's layers and changes layer flags through the host's attribute
 * calls. AddonLayers turns a number k into a layer name and looks that name up anew on each call,
 * so no layer index is kept that could go stale. LayerState carries the flags: its Read functions
 * fetch them and Apply writes them back. Around an edit, ShowLayersOfElements must run first,
 * because it fills the list from which RestoreLayerStates later works.
 */
#include "terrain/model/AddonLayers.h"

#include <cstring>

#include "common/elements/ZR_Attributes.h"
#include "host/glue/HostCalls.h"

AddonLayers TheAddonLayers;

namespace {

constexpr int16_t kManagedFlags = APILay_Hidden | APILay_Locked | APILay_Flag4 | APILay_Flag16;
// Indexed by the same k as the names; entry 3, for example, is 1 + 16 = 17.
constexpr int16_t kCreationFlags[AddonLayers::Count] = {0, 0, APILay_Hidden, APILay_Hidden | APILay_Flag16};

GSErrCode ReadLayer(int16_t index, API_Attribute& layer) {
  std::memset(&layer, 0, sizeof layer);
  layer.header.typeID = API_LayerID;
  layer.header.index = index;
  return HostAttributeGet(&layer);
}

int16_t FindLayer(const char* name, GSErrCode& err) {
  // Callers must test err before they use the index.
  int16_t index = -1;
  err = ZR_FindAttributeByName(name, API_LayerID, &index);
  return index;
}

}  // namespace

int16_t LayerState::Flags() const {
  return static_cast<int16_t>((hidden ? APILay_Hidden : 0) | (locked ? APILay_Locked : 0) |
                              (flag4 ? APILay_Flag4 : 0) | (flag16 ? APILay_Flag16 : 0));
}

void LayerState::SetFlags(int16_t flags) {
  hidden = (flags & APILay_Hidden) != 0;
  locked = (flags & APILay_Locked) != 0;
  flag4 = (flags & APILay_Flag4) != 0;
  flag16 = (flags & APILay_Flag16) != 0;
}

// The index member is set in neither state, so a caller that wants it must fill it in.
void LayerState::Read(LayerState& out, int16_t layerIndex) {
  SetFlags(0);
  API_Attribute layer;
  if (ReadLayer(layerIndex, layer) == NoError)
    SetFlags(layer.header.flags);
  out.SetFlags(Flags());
}

void LayerState::ReadByName(LayerState& out, const char* layerName) {
  GSErrCode err = NoError;
  const int16_t index = FindLayer(layerName, err);
  if (err == NoError) {
    Read(out, index);
    return;
  }
  SetFlags(0);
  out.SetFlags(0);
}

// Only the four managed bits change: the layer's other flags belong to the user and the host.
GSErrCode LayerState::Apply(int16_t layerIndex) const {
  API_Attribute layer;
  if (GSErrCode err = ReadLayer(layerIndex, layer); err != NoError)
    return err;
  // For example, flags 33 (32 + 1) with a state that is only locked: 33 without the managed bits
  // is 32, and adding 2 gives 34.
  layer.header.flags = static_cast<int16_t>((layer.header.flags & ~kManagedFlags) | Flags());
  return HostAttributeChange(&layer);
}

GSErrCode LayerState::ApplyByName(const char* layerName) const {
  GSErrCode err = NoError;
  const int16_t index = FindLayer(layerName, err);
  return err != NoError ? err : Apply(index);
}

// The insertion order defines k and must match kCreationFlags.
AddonLayers::AddonLayers() {
  for (const char* name : {"Glendomar", "Glendomar Markers", "Glendomar Hidden", "GD_Operators"})
    names.Insert(ZR_String(name), -1);
}

void AddonLayers::CreateAll() {
  for (int32_t k = 0; k < Count; ++k)
    ZR_CreateLayer(names[k].GetText(), kCreationFlags[k], 0, nullptr, nullptr);
}

int16_t AddonLayers::GetLayerIndex(int32_t k) {
  if (k < 0 || k >= Count)
    return 1;
  // An existing layer is looked up first and returned as it is, since ZR_CreateLayer would reset
  // its flags.
  GSErrCode err = NoError;
  const int16_t found = FindLayer(names[k].GetText(), err);
  if (err == NoError)
    return found;
  int16_t created = 0;
  if (ZR_CreateLayer(names[k].GetText(), kCreationFlags[k], 0, &created, nullptr) != NoError)
    return 1;
  return created;
}

void AddonLayers::GetState(int32_t k, LayerState& state) {
  if (k < 0 || k >= Count)
    return;
  LayerState reader;
  reader.ReadByName(state, names[k].GetText());
}

GSErrCode AddonLayers::SetState(int32_t k, const LayerState& state) {
  if (k >= 0 && k < Count)
    return state.ApplyByName(names[k].GetText());
  // Host layers 0 to 3 cannot be addressed here: k = 2 means "Glendomar Hidden".
  return state.Apply(static_cast<int16_t>(k));
}

void AddonLayers::ChangeState(LayerState& previous, int32_t k, bool hidden, bool locked, bool flag4, bool flag16) {
  LayerState state;
  state.hidden = hidden;
  state.locked = locked;
  state.flag4 = flag4;
  state.flag16 = flag16;
  previous.SetFlags(0);
  if (k < 0 || k >= Count)
    return;
  // The old state must be read before the new one is applied, or previous would receive the new
  // flags.
  GetState(k, previous);
  state.ApplyByName(names[k].GetText());
}

void ShowLayer(LayerState& previous, int16_t layerIndex) {
  LayerState reader;
  reader.Read(previous, layerIndex);
  LayerState{}.Apply(layerIndex);
}

void ShowLayersOfElements(const ZR_List<API_Element>& elements, ZR_List<LayerState>& saved, bool clearFirst) {
  if (clearFirst)
    saved.Clear();
  // Each layer is shown only when first met; a second read would save the already cleared flags as
  // the user's. Elements on layers 5, 7, 5 give two entries, 5 and 7.
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    const int16_t layer = elements[i].header.layer;
    bool known = false;
    for (int32_t s = 0; s < saved.GetCount() && !known; ++s)
      known = saved[s].index == layer;
    if (known)
      continue;
    LayerState previous;
    ShowLayer(previous, layer);
    // ShowLayer fills in only the flags; RestoreLayerStates needs the index to find the layer.
    previous.index = layer;
    saved.Insert(previous, -1);
  }
}

void RestoreLayerStates(const ZR_List<LayerState>& saved) {
  for (int32_t i = 0; i < saved.GetCount(); ++i)
    saved[i].Apply(saved[i].index);
}
