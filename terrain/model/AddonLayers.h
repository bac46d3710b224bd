#pragma once
// The terrain add-on's four layers, the state of a layer (its four flags hidden, locked, 4 and 16), and
// showing the layers of elements around an edit with the user's settings restored afterwards.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"

// A layer's index and the four flags the add-on manages. All four false: visible, unlocked, 4 and 16 clear.
struct LayerState {
  int16_t index = 0;
  bool hidden = false;   // flag 1
  bool locked = false;   // flag 2
  bool flag4 = false;
  bool flag16 = false;

  // Reads the four flags of the layer into this state and copies them to out; all false when the host
  // cannot give the layer.
  void Read(LayerState& out, int16_t layerIndex);
  void ReadByName(LayerState& out, const char* layerName);
  // Writes the four flags to the layer; its other flag bits stay as they are. Answers the host's answer.
  GSErrCode Apply(int16_t layerIndex) const;
  GSErrCode ApplyByName(const char* layerName) const;

  int16_t Flags() const;
  void SetFlags(int16_t flags);
};

// The four add-on layers: 0 "Glendomar", 1 "Glendomar Markers", 2 "Glendomar Hidden", 3 "GD_Operators".
class AddonLayers {
public:
  static constexpr int32_t Count = 4;

  AddonLayers();
  const ZR_String& GetName(int32_t k) const { return names[k]; }
  // Creates each layer, or resets the existing layer of its name, with its creation flags (0, 0, 1, 17).
  void CreateAll();
  // The layer's index, creating it when it is missing; 1 (the host's first layer) for k outside 0..3 or
  // when it can be neither found nor created.
  int16_t GetLayerIndex(int32_t k);
  // For k in 0..3 the state of layer k; otherwise nothing.
  void GetState(int32_t k, LayerState& state);
  // For k in 0..3 applies the state to layer k, otherwise to the layer whose index is k.
  GSErrCode SetState(int32_t k, const LayerState& state);
  // For k in 0..3: previous gets layer k's state and the layer takes the given flags; otherwise previous
  // is cleared and nothing happens.
  void ChangeState(LayerState& previous, int32_t k, bool hidden = false, bool locked = false, bool flag4 = false,
                   bool flag16 = false);

private:
  ZR_List<ZR_String> names;
};

extern AddonLayers TheAddonLayers;

// previous gets the layer's state; the layer becomes visible and unlocked (flags 4 and 16 cleared too).
void ShowLayer(LayerState& previous, int16_t layerIndex);
// Shows the layer of every element (clearing saved first with clearFirst), saving each layer's state once,
// in the order the layers are first met.
void ShowLayersOfElements(const ZR_List<API_Element>& elements, ZR_List<LayerState>& saved, bool clearFirst);
// Applies every saved state to its layer, in list order. A layer deleted meanwhile is skipped silently.
void RestoreLayerStates(const ZR_List<LayerState>& saved);

// The layers of elements shown while an operation works on them, their states restored on every exit.
class ShownLayers {
public:
  ShownLayers() = default;
  ShownLayers(const ShownLayers&) = delete;
  ShownLayers& operator=(const ShownLayers&) = delete;
  void Show(const ZR_List<API_Element>& elements) {
    ShowLayersOfElements(elements, saved_, true);
    shown_ = true;
  }
  ~ShownLayers() {
    if (shown_)
      RestoreLayerStates(saved_);
  }

private:
  ZR_List<LayerState> saved_;
  bool shown_ = false;
};
