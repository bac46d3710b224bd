/*
 * Checks how the add-on creates its four layers and how it shows, changes and restores layer
 * states, against a host running in the test process. The add-on layers are addressed by position
 * 0 to 3, which GetLayerIndex turns into the host's own layer index. Showing the layers of some
 * elements first saves their states in a list, and RestoreLayerStates later puts that list back.
 * Results are read from the host's attribute table rather than from the code under test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/elements/ZR_Attributes.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/InProcessHost.h"
#include "terrain/model/AddonLayers.h"

namespace {

class AddonLayersTest : public ::testing::Test {
protected:
  // A fresh session holds a single layer, which the counts in the tests below rely on.
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }
  static int16_t Layer(const char* name, int16_t flags) {
    int16_t index = 0;
    EXPECT_EQ(ZR_CreateLayer(name, flags, 0, &index, nullptr), NoError);
    return index;
  }
  static int16_t Flags(int16_t index) { return HostCore::GetAttributeEntry(API_LayerID, index)->flags; }
  static int32_t LayerCount() {
    int32_t count = 0;
    HostAttributeGetCount(API_LayerID, &count);
    return count;
  }
  // A bare element that is never created in the host; its header's layer is what the tests need.
  static API_Element OnLayer(int16_t layer) {
    API_Element element{};
    element.header.typeID = APIElem::Line;
    element.header.layer = layer;
    return element;
  }
};

TEST_F(AddonLayersTest, TheFourLayersAreCreatedOnceWithTheirFlags) {
  AddonLayers layers;
  layers.CreateAll();
  // The second call must find the layers by name and add none, so the count stays at the one
  // initial layer plus four.
  layers.CreateAll();
  EXPECT_EQ(LayerCount(), 1 + 4);
  const std::pair<const char*, int16_t> expected[] = {
      {"Glendomar", 0}, {"Glendomar Markers", 0}, {"Glendomar Hidden", APILay_Hidden},
      {"GD_Operators", APILay_Hidden | APILay_Flag16}};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_STREQ(layers.GetName(k).GetText(), expected[k].first);
    const int16_t index = layers.GetLayerIndex(k);
    EXPECT_EQ(HostCore::GetAttributeEntry(API_LayerID, index)->name, expected[k].first);
    EXPECT_EQ(Flags(index), expected[k].second) << expected[k].first;
  }
}

TEST_F(AddonLayersTest, AnExistingHiddenLayerIsResetToItsCreationFlags) {
  // Both layers exist beforehand with flags that differ from the add-on's. CreateAll overwrites
  // them: the first loses its lock and becomes hidden, the second loses both flags.
  const int16_t hidden = Layer("Glendomar Hidden", APILay_Locked);
  const int16_t shown = Layer("Glendomar", APILay_Hidden | APILay_Locked);
  AddonLayers layers;
  layers.CreateAll();
  EXPECT_EQ(Flags(hidden), APILay_Hidden);
  EXPECT_EQ(Flags(shown), 0);
  // The existing layer is reused under its old index.
  EXPECT_EQ(layers.GetLayerIndex(2), hidden);
}

TEST_F(AddonLayersTest, GetLayerIndexCreatesAMissingLayerAndFallsBackToLayerOne) {
  AddonLayers layers;
  const int16_t markers = layers.GetLayerIndex(1);
  EXPECT_EQ(HostCore::GetAttributeEntry(API_LayerID, markers)->name, "Glendomar Markers");
  // Positions outside 0 to 3 give layer 1, as does a valid position whose layer cannot be created.
  EXPECT_EQ(layers.GetLayerIndex(4), 1);
  EXPECT_EQ(layers.GetLayerIndex(-1), 1);
  HostCore::RefuseOperation("HostAttributeCreate", APIERR_REFUSED);
  EXPECT_EQ(layers.GetLayerIndex(3), 1);
}

TEST_F(AddonLayersTest, ElementsOnOneHiddenLayerSaveItOnceAndRestoringHidesItAgain) {
  const int16_t terrain = Layer("Terrain", APILay_Hidden | APILay_Locked | 0x0020);
  const int16_t other = Layer("Other", 0x0008);
  ZR_List<API_Element> elements;
  elements.Insert(OnLayer(terrain), -1);
  elements.Insert(OnLayer(other), -1);
  elements.Insert(OnLayer(terrain), -1);
  ZR_List<LayerState> saved;
  // Three elements lie on two layers, so two states are saved, in the order the layers are first
  // met. The last argument empties the list beforehand.
  ShowLayersOfElements(elements, saved, true);
  ASSERT_EQ(saved.GetCount(), 2);
  EXPECT_EQ(saved[0].index, terrain);
  EXPECT_TRUE(saved[0].hidden);
  EXPECT_TRUE(saved[0].locked);
  EXPECT_EQ(saved[1].index, other);
  EXPECT_FALSE(saved[1].hidden);
  // Shown and unlocked; the layer's other flags are the user's and stay.
  EXPECT_EQ(Flags(terrain), 0x0020);
  EXPECT_EQ(Flags(other), 0x0008);

  RestoreLayerStates(saved);
  EXPECT_EQ(Flags(terrain), APILay_Hidden | APILay_Locked | 0x0020);
  EXPECT_EQ(Flags(other), 0x0008);
}

TEST_F(AddonLayersTest, ALayerAlreadySavedIsNeitherReadNorShownAgain) {
  const int16_t terrain = Layer("Terrain", APILay_Hidden);
  ZR_List<LayerState> saved;
  // A new LayerState has its flags false, so it stands for a visible, unlocked layer.
  LayerState first;
  first.index = terrain;  // saved earlier while the layer was visible
  saved.Insert(first, -1);
  ZR_List<API_Element> elements;
  elements.Insert(OnLayer(terrain), -1);
  // With false the list is kept. The layer is already in it and is skipped, so it stays hidden and
  // the older state survives.
  ShowLayersOfElements(elements, saved, false);
  EXPECT_EQ(saved.GetCount(), 1);
  EXPECT_EQ(Flags(terrain), APILay_Hidden);
  RestoreLayerStates(saved);
  EXPECT_EQ(Flags(terrain), 0);  // the state saved first comes back
  ShowLayersOfElements(elements, saved, true);  // cleared first: read again
  // The list was emptied and the layer read anew; without that, the old entry would still be the
  // one counted.
  EXPECT_EQ(saved.GetCount(), 1);
}

TEST_F(AddonLayersTest, StatesAreReadAndAppliedByIndexOrName) {
  AddonLayers layers;
  layers.CreateAll();
  LayerState state;
  layers.GetState(3, state);
  EXPECT_TRUE(state.hidden);
  EXPECT_TRUE(state.flag16);
  EXPECT_FALSE(state.locked);

  LayerState previous;
  // Makes layer 3 visible and locked and hands its earlier state back in previous. The omitted
  // last flag counts as false, so APILay_Flag16 goes too.
  layers.ChangeState(previous, 3, false, true);
  EXPECT_TRUE(previous.hidden);
  EXPECT_TRUE(previous.flag16);
  EXPECT_EQ(Flags(layers.GetLayerIndex(3)), APILay_Locked);
  layers.ChangeState(previous, 9, true);  // not an add-on layer: previous cleared, nothing changes
  EXPECT_FALSE(previous.locked);

  // Five layers exist by now, so this adds the sixth and seventh. In a fresh session indexes
  // follow the order of creation, which makes the last index equal to the count.
  for (int32_t n = LayerCount() + 1; n <= 7; ++n)
    Layer(("Layer " + std::to_string(n)).c_str(), 0);
  const int16_t seventh = static_cast<int16_t>(LayerCount());
  ASSERT_EQ(seventh, 7);
  LayerState locked;
  locked.locked = true;
  EXPECT_EQ(layers.SetState(7, locked), NoError);  // 7 is not an add-on layer: the layer of index 7
  EXPECT_EQ(Flags(7), APILay_Locked);
  // A name the host does not know is reported as an error and creates no layer.
  EXPECT_EQ(LayerState{}.ApplyByName("No such layer"), APIERR_BADID);
}

TEST_F(AddonLayersTest, ALayerDeletedBeforeTheRestoreIsSkipped) {
  // This layer is saved before the other, so the restore has to carry on after failing on it.
  const int16_t gone = Layer("Gone", APILay_Hidden);
  const int16_t kept = Layer("Kept", APILay_Locked);
  ZR_List<API_Element> elements;
  elements.Insert(OnLayer(gone), -1);
  elements.Insert(OnLayer(kept), -1);
  ZR_List<LayerState> saved;
  ShowLayersOfElements(elements, saved, true);
  HostCore::DeleteAttribute(API_LayerID, gone);
  RestoreLayerStates(saved);
  EXPECT_EQ(Flags(kept), APILay_Locked);
  LayerState missing;
  LayerState out;
  // Preset to true so that the check below proves Read clears the output.
  out.hidden = true;
  missing.Read(out, gone);
  EXPECT_FALSE(out.hidden);  // a layer the host cannot give reads as all false
}

}  // namespace
