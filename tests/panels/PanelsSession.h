#pragma once
// The covering add-on run against the host in this process: a fresh home folder and session, the
// program's own resources (the common library's and the add-on's) as the add-on's module, English
// texts, the add-on's globals as after loading, and helpers for scripts, journals and elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_Settings.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/FileSystem.h"
#include "panels/model/CoveringContext.h"
#include "panels/shell/CoveringShell.h"
#include "tests/support/InProcessAddon.h"

class PanelsSession : public InProcessAddon {
protected:
  PanelsSession() : InProcessAddon("panels", ZR_AddOnConfig{"Brevanto", "Brevanto_10"}) {}

  void SetUp() override {
    InProcessAddon::SetUp();
    if (HasFatalFailure())
      return;
    CoveringPalette.Reset();
    CoveringFirstUseFlag = true;
    CoveringLanguageAsked = false;
    CoveringResetCommands();
    Covering.commandCode = -1;
    Covering.elementMode = -1;
  }
  void TearDown() override {
    if (CoveringPalette.dialogId != 0 && DGIsDialogOpen(CoveringPalette.dialogId))
      DGModelessClose(CoveringPalette.dialogId);
    CoveringPalette.Reset();
    InProcessAddon::TearDown();
  }

  // The add-on's own library ("Brevanto.Lib" with the covering parts) copied into the home folder and
  // added to the host's library, as the shell installs it beside the add-on.
  void AddCoveringLibrary() {
    const char* source = std::getenv("SELVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path library = home / "Brevanto.Lib";
    std::filesystem::copy(std::filesystem::path(source) / "resources/panels/library", library,
                          std::filesystem::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(library.string(), error)) << error;
  }

  // Every cell of a number array parameter, row by row, with its dimensions when asked.
  static std::vector<double> Cells(ZR_ParamAccessor& params, const char* name, int32_t* dim1 = nullptr,
                                   int32_t* dim2 = nullptr) {
    ZR_List<double> list;
    int32_t d1 = 0, d2 = 0;
    EXPECT_TRUE(params.TransferDoubleArray(list, d1, d2, name, 0)) << name;
    if (dim1 != nullptr)
      *dim1 = d1;
    if (dim2 != nullptr)
      *dim2 = d2;
    std::vector<double> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
      out.push_back(list[i]);
    return out;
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

  template <typename T>
  static T** HandleOf(const std::vector<T>& items) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
    if (!items.empty())
      std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(h);
  }

  // A closed square fill or zone; answers its head.
  static API_Elem_Head CreateOutline(int32_t typeID, double size) {
    std::vector<API_Coord> coords{{0, 0}, {0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}};
    std::vector<int32_t> ends{0, 5};
    API_ElementMemo memo{};
    memo.coords = HandleOf(coords);
    memo.pends = HandleOf(ends);
    API_Element element{};
    element.header.typeID = typeID;
    element.header.layer = 1;
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    return element.header;
  }

  // A placed object of the part, with the part's default parameters and "IDospite" set to hostNumber.
  static API_Elem_Head CreateObject(int32_t libInd, int32_t hostNumber, int16_t layer = 1) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.layer = layer;
    element.object.libInd = libInd;
    API_ElementMemo memo{};
    EXPECT_EQ(HostLibPartGetParams(libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
    ZR_ParamAccessor accessor(memo.params, true, true);
    accessor.SetDouble("IDospite", hostNumber);
    EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
    HostElementMemoFree(&memo);
    return element.header;
  }

  static std::string CoveringPart(const std::string& name) {
    return "{\"name\": \"" + name + "\", \"type\": \"object\", \"parameters\": ["
           "{\"name\": \"A\", \"type\": \"length\", \"value\": 1.0},"
           "{\"name\": \"IDospite\", \"type\": \"integer\", \"value\": 0}]}";
  }
};
