#pragma once
// The free-form add-on's model run against the host in this process: a fresh home folder and session,
// English texts, and helpers to install the add-on's library ("Quorvale.lib"), fixture libraries and
// parameter lists read from its parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "host/core/library/Library.h"
#include "tests/support/InProcessAddon.h"

class FreeFormSession : public InProcessAddon {
protected:
  FreeFormSession() : InProcessAddon("freeform", ZR_AddOnConfig{"Quorvale", "Quorvale_20"}) {}

  void SetUp() override {
    InProcessAddon::SetUp();
    if (HasFatalFailure())
      return;
    std::memset(&CurrentShapeSettings, 0, sizeof(CurrentShapeSettings));
    std::memset(&WorkingShapeSettings, 0, sizeof(WorkingShapeSettings));
    std::memset(&ShapeSettingsSnapshot, 0, sizeof(ShapeSettingsSnapshot));
    std::memset(&ShapeChangeFlags, 0, sizeof(ShapeChangeFlags));
    for (ShapePolyline& line : ShapePolylines)
      ClearShapePolyline(line);
    PendingHeads = PendingHeadsState{};
    CurrentTool = 0;
  }
  void TearDown() override {
    for (GSHandle& handle : handles)
      HostLibPartParamsFree(&handle);
    handles.clear();
    InProcessAddon::TearDown();
  }

  // The add-on's library as the shell installs it: "Quorvale.lib" beside the add-on, added to the host.
  void AddShapeLibrary() {
    const char* source = std::getenv("SELVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path library = home / "Quorvale.lib";
    if (std::filesystem::exists(library))
      return;
    std::filesystem::copy(std::filesystem::path(source) / "resources/freeform/library", library,
                          std::filesystem::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(library.string(), error)) << error;
  }

  // The shipped description of a part, as text.
  static std::string PartText(const char* name) {
    const char* source = std::getenv("SELVO_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(source != nullptr ? source : ".") / "resources/freeform/library" /
                     (std::string(name) + ".gsm"));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // A library folder of part descriptions ("name" -> JSON text), added to the host's library.
  void AddLibrary(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& parts) {
    const std::filesystem::path path = home / folder;
    std::filesystem::create_directories(path);
    for (const auto& [name, json] : parts)
      std::ofstream(path / (name + ".gsm")) << json;
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(path.string(), error)) << error;
  }

  // The default parameters of the type's part (freed with the test), as an accessor with exact names.
  ZR_ParamAccessor Defaults(int16_t type) {
    const int32_t index = GetShapePartIndex(type);
    EXPECT_GT(index, 0) << GetShapePartName(type);
    GSHandle params = nullptr;
    EXPECT_TRUE(ZR_GetLibPartParams(index, &params, nullptr, nullptr, nullptr));
    handles.push_back(params);
    return ZR_ParamAccessor(params, true, true);
  }

  // A list the test owns (freed with the test).
  GSHandle Own(GSHandle params) {
    handles.push_back(params);
    return params;
  }

  // A placed object of the type's part with its default parameters, changed by `edit` before placing.
  template <typename Edit>
  static API_Element PlaceShape(int16_t type, Edit edit, API_Coord pos = {0, 0}, double angle = 0.0,
                                bool mirrored = false, double level = 0.0) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.layer = 1;
    element.object.libInd = GetShapePartIndex(type);
    element.object.pos = pos;
    element.object.angle = angle;
    element.object.reflected = mirrored;
    element.object.level = level;
    API_ElementMemo memo{};
    EXPECT_EQ(HostLibPartGetParams(element.object.libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
    ZR_ParamAccessor accessor(memo.params, true, true);
    edit(accessor);
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    return element;
  }
  static API_Element PlaceShape(int16_t type) {
    return PlaceShape(type, [](ZR_ParamAccessor&) {});
  }

  // The placed object's parameters now (freed with the test).
  ZR_ParamAccessor ParamsOf(const API_Elem_Head& head) {
    API_ElementMemo memo{};
    EXPECT_EQ(HostElementMemoGet(&head.guid, &memo, 4), NoError);
    handles.push_back(memo.params);
    return ZR_ParamAccessor(memo.params, true, true);
  }

  static double Cell(ZR_ParamAccessor& params, const char* name, int32_t cell) {
    return params.GetArrayDouble(name, cell, -1);
  }

  std::vector<GSHandle> handles;
};
