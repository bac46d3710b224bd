/*
 * Gives each test a fresh host session and builds its elements there through host calls, so the
 * code under test finds them in the database as it would in a project. The builders fill a record
 * and a memo, create the element, tag or link it, and return the record; the readers fetch the
 * stored state again by guid. Records in a test's hands are copies, so a change made by the add-on
 * shows up through Read, Number or Links. SetUp must succeed before a builder runs, since objects
 * need the registered library parts.
 */
#pragma once
// A terrain project built through the host: a tagged terrain mesh, its companion slab, survey points
// and result groups of the add-on's parts with real tags, link flags and solid links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/terrain/model/TerrainSession.h"
#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/gsroot/MemoryManager.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/TerrainUtils.h"

class TerrainProject : public ::testing::Test {
protected:
  // The three records of one result group; MakeGroup fills them in this order.
  struct Group {
    API_Element cut, fill, result;
  };

  void SetUp() override {
    ASSERT_TRUE(OpenTerrainSession());
    // The flag outlives a single test, so it is cleared before and after each one; a test that
    // sets it cannot affect the next.
    SelfEditFlag = false;
  }
  void TearDown() override {
    SelfEditFlag = false;
    // The session goes first because it has the folder registered as a library folder.
    HostCore::ResetSession();
    std::filesystem::remove_all(MadePartsFolder());
  }

  // Copies the values into a cleared host handle, which the memo it is put in then owns until
  // HostElementMemoFree. The copy is by bytes, so T must be trivially copyable. An empty vector
  // skips the copy, as its data pointer may be null.
  template <typename T>
  static T** HandleOf(const std::vector<T>& values) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(values.size() * sizeof(T)), ALLCLEAR, 0);
    if (!values.empty())
      std::memcpy(*h, values.data(), values.size() * sizeof(T));
    return reinterpret_cast<T**>(h);
  }

  // A square mesh from (x, y) of the side, its corners at the heights given, tagged as a terrain (kind 4)
  // unless another kind is asked for (0: no tag).
  static API_Element Mesh(double x, double y, double side, std::vector<double> heights, int32_t tagKind = 4,
                          double skirt = 0.0) {
    // Entry 0 is unused and the first corner is repeated at the end, so a square takes entries 1
    // to 5. The corners run (x, y), (x, y + side), (x + side, y + side), (x + side, y); heights
    // follows that order and needs at least four values.
    std::vector<API_Coord> coords = {{}, {x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
    std::vector<double> z = {0, heights[0], heights[1], heights[2], heights[3], heights[0]};
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(std::vector<int32_t>{0, 5});
    memo.meshPolyZ = HandleOf(z);
    API_Element mesh{};
    mesh.header.typeID = APIElem::Mesh;
    mesh.mesh.skirtLevel = skirt;
    mesh.mesh.skirtMat = 7;
    mesh.mesh.poly = {5, 1, 0};
    // EXPECT is used in the builders because gtest's ASSERT macros cannot return from a function
    // with a result.
    EXPECT_EQ(HostElementCreate(&mesh, &memo), NoError);
    HostElementMemoFree(&memo);
    if (tagKind != 0) {
      ElementTag tag;
      EXPECT_TRUE(tag.Write(tagKind, mesh.header));
    }
    HostCore::ElementDatabase::Instance().CloseAnyStep();
    return mesh;
  }

  // The terrain's companion slab ("GD30 Slab", linked to the mesh given).
  static API_Element Slab(const API_Element& linkedTo, const char* text = kTerrainSlabText) {
    // The outline is a fixed small triangle that does not follow the linked element. The text must
    // fit the record's idText field, as strcpy checks no length.
    API_Element slab{};
    slab.header.typeID = APIElem::Slab;
    std::strcpy(slab.slab.idText, text);
    // Differs from the thickness 1 that fitting sets, so a test can tell whether the slab was
    // fitted.
    slab.slab.thickness = 0.3;
    std::vector<API_Coord> coords = {{}, {0, 0}, {0, 1}, {1, 1}, {0, 0}};
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(std::vector<int32_t>{0, 4});
    slab.slab.poly = {4, 1, 0};
    EXPECT_EQ(HostElementCreate(&slab, &memo), NoError);
    HostElementMemoFree(&memo);
    // The link starts at the slab and points to the other element, which need not be a mesh.
    EXPECT_EQ(HostElementLink(&slab.header.guid, &linkedTo.header.guid, 0), NoError);
    return slab;
  }

  // An object of the part with parameters set by `edit`.
  template <typename Edit>
  static API_Element Object(const char* part, Edit edit) {
    return PlaceTerrainObject(part, edit);
  }

  // A whole group of the kind on the terrain (null terrain: none), its members linked both ways.
  static Group MakeGroup(int32_t kind, const API_Element* terrain, double level = 0.0, bool linked = true) {
    // Any kind other than 6 or 7 gets the sidewalk part, and the level is written for kind 7
    // alone.
    const char* part = kind == 6 ? "GD3_ROAD" : kind == 7 ? "GD3_PLATEAU" : "GD3_SIDEWALK";
    auto make = [&](const char* op) {
      return Object(part, [&](ZR_ParamAccessor& p) {
        p.SetString("operatore", op);
        if (kind == 7)
          p.SetDouble("livello", level);
      });
    };
    // All three objects exist before the first tag is written, because each tag names the guids of
    // all three.
    Group g{make("cut"), make("fill"), make("result")};
    for (API_Element* member : {&g.cut, &g.fill, &g.result}) {
      ElementTag tag;
      // Without linked, the members keep their kind and terrain link but do not know each other.
      if (linked) {
        tag.resultLink = ZR_GuidToString(g.result.header.guid);
        tag.cutLink = ZR_GuidToString(g.cut.header.guid);
        tag.fillLink = ZR_GuidToString(g.fill.header.guid);
      }
      if (terrain != nullptr)
        tag.terrainLink = ZR_GuidToString(terrain->header.guid);
      EXPECT_TRUE(tag.Write(kind, member->header));
      if (linked) {
        EXPECT_TRUE(StoreResultLinks(*member, g.result.header.guid, g.cut.header.guid, g.fill.header.guid,
                                     static_cast<int16_t>(kind)));
      }
    }
    if (terrain != nullptr) {
      BaseCls tool;
      tool.source = *terrain;
      EXPECT_TRUE(tool.LinkCutAndFill(g.cut.header.guid, g.fill.header.guid));
    }
    HostCore::ElementDatabase::Instance().CloseAnyStep();
    // Tags and links were written after creation, so the records are read again before they are
    // returned.
    for (API_Element* member : {&g.cut, &g.fill, &g.result})
      EXPECT_EQ(ZR_GetElementByGuid(member, member->header.guid, APIElem::Object), NoError);
    return g;
  }

  static bool Exists(const API_Element& element) {
    API_Element read{};
    return ZR_GetElementByGuid(&read, element.header.guid, element.header.typeID) == NoError;
  }
  static double Number(const API_Element& element, const char* name) {
    API_ElementMemo memo{};
    EXPECT_EQ(ZR_GetElementMemo(&memo, element), NoError);
    // The value is taken before the memo that holds the parameters is freed.
    double value = ZR_ParamAccessor(memo.params, true, true).GetDouble(name);
    HostElementMemoFree(&memo);
    return value;
  }
  // Gives one text per solid link of the target, the operation code and the operator's guid, such
  // as "SSUB " plus Guid(terrain), in the order the host lists them.
  static std::vector<std::string> Links(const API_Element& target) {
    std::vector<std::string> links;
    for (const auto& l : HostCore::SolidLinksOf(target.header.guid))
      links.push_back(HostCore::FourCCText(l.operation) + " " + HostCore::ElementFields::GuidText(l.operatorGuid));
    return links;
  }
  // Puts the element on a new layer, then hides and locks that layer (the host refuses to move an element
  // onto a locked layer).
  static int16_t HideAndLockLayerOf(const API_Element& element, const std::string& name) {
    int16_t layer = HostCore::AddAttribute(API_LayerID, name);
    // The change is made on a copy, so the caller's record still shows the old layer.
    API_Element moved = Read(element);
    moved.header.layer = layer;
    API_Element mask{};
    API_ELEMENT_MASK_SETHEAD(mask, layer);
    EXPECT_EQ(ZR_ChangeElement(&moved, nullptr, &mask), NoError);
    API_Attribute attribute{};
    attribute.header.typeID = API_LayerID;
    attribute.header.index = layer;
    // The attribute is read first so that the change replaces its flags and keeps the rest.
    EXPECT_EQ(HostAttributeGet(&attribute), NoError);
    attribute.header.flags = APILay_Hidden | APILay_Locked;
    EXPECT_EQ(HostAttributeChange(&attribute), NoError);
    return layer;
  }
  static std::string Guid(const API_Element& e) { return HostCore::ElementFields::GuidText(e.header.guid); }
  static API_Element Read(const API_Element& e) {
    API_Element read{};
    EXPECT_EQ(ZR_GetElementByGuid(&read, e.header.guid, e.header.typeID), NoError);
    return read;
  }
};
