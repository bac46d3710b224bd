#pragma once
// The stair add-on's model against the host in this process: a fresh home folder and session, English
// texts, the add-on's library ("Tremalto.Lib") added to the host, and helpers to place stair objects,
// select them and read their parameters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/library/Library.h"
#include "host/glue/HostCalls.h"
#include "stairs/model/StairElement.h"
#include "stairs/model/StairSettings.h"
#include "tests/support/InProcessAddon.h"

class StairSession : public InProcessAddon {
protected:
  StairSession() : InProcessAddon("stairs", ZR_AddOnConfig{"Tremalto", "Tremalto_10"}) {}

  void SetUp() override {
    InProcessAddon::SetUp();
    if (HasFatalFailure())
      return;
    StairTypeSettings = StairTypeSettingsData{};
    StairElementList.Clear();
    StairElementList.SetSize(0);  // storage again, should a failure in an earlier test have taken it
  }
  void TearDown() override {
    for (GSHandle& handle : handles)
      HostLibPartParamsFree(&handle);
    handles.clear();
    StairElementList.Clear();
    // The globals as the add-on has them at load, for the next test.
    merge_flights = false;
    default_arc_segments = 6;
    HostCore::ClearRefusals();
    InProcessAddon::TearDown();
  }

  static std::filesystem::path SourceDir() {
    const char* source = std::getenv("SELVO_SOURCE_DIR");
    return source != nullptr ? source : ".";
  }

  // The add-on's library as the shell installs it beside the add-on; the stair part's index.
  int32_t AddStairLibrary() {
    const std::filesystem::path library = home / "Tremalto.Lib";
    if (!std::filesystem::exists(library)) {
      std::filesystem::copy(SourceDir() / "resources/stairs/library", library, std::filesystem::copy_options::recursive);
      std::string error;
      EXPECT_TRUE(HostCore::AddLibraryFolder(library.string(), error)) << error;
    }
    return ZR_FindLibPart(kStairPartName, ZR_LibPartTypeObject);
  }

  // The stair part's default parameters (freed with the test), names compared exactly.
  ZR_ParamAccessor Defaults(int32_t partIndex) {
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(partIndex, &params, nullptr, nullptr, nullptr));
    handles.push_back(params);
    return ZR_ParamAccessor(params, true, true);
  }

  // A placed stair object with the part's defaults changed by `edit`.
  template <typename Edit>
  static API_Element PlaceStair(int32_t partIndex, Edit edit, API_Coord pos = {0, 0}, double angle = 0.0,
                                bool mirrored = false) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.layer = 1;
    element.object.libInd = partIndex;
    element.object.pos = pos;
    element.object.angle = angle;
    element.object.reflected = mirrored;
    API_ElementMemo memo{};
    EXPECT_EQ(HostLibPartGetParams(partIndex, nullptr, nullptr, nullptr, &memo.params), NoError);
    ZR_ParamAccessor accessor(memo.params, true, true);
    edit(accessor);
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    return element;
  }

  static void Select(const std::vector<API_Elem_Head>& heads) {
    ZR_List<API_Neig> neigs;
    for (const API_Elem_Head& head : heads) {
      API_Neig neig{};
      ASSERT_TRUE(ZR_ElemHeadToNeig(&neig, head));
      neigs.Insert(neig, -1);
    }
    GSHandle handle = nullptr;
    ASSERT_TRUE(ZR_NeigListToHandle(neigs, &handle));
    EXPECT_EQ(HostSelectionSet(handle, neigs.GetCount(), true), NoError);
    BMKillHandle(&handle);
  }

  // The alert texts shown since the journal had `from` lines.
  static std::vector<std::string> AlertsSince(std::size_t from) {
    std::vector<std::string> alerts;
    const std::vector<std::string>& lines = HostCore::JournalLines();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].rfind("alert ", 0) == 0)
        alerts.push_back(lines[i]);
    return alerts;
  }

  std::vector<GSHandle> handles;
};
