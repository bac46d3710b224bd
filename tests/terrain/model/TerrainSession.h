#pragma once
// A fresh in-process session with the terrain add-on's library folder, and objects of its parts placed
// in it: the start of every test that works on the add-on's own objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/glue/HostCalls.h"
#include "tests/support/TempFolder.h"

// One for the process, removed when it ends.
inline const TempFolder& MadePartsFolder() {
  static const TempFolder folder("made-parts");
  return folder;
}

inline ::testing::AssertionResult OpenTerrainSession() {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  std::string error;
  if (!HostCore::AddLibraryFolder(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/terrain/library", error))
    return ::testing::AssertionFailure() << error;
  // The parts the add-on makes (the contour objects' embedded parts) go into the last folder: one of
  // this process's own, emptied here, never the sources.
  const TempFolder& made = MadePartsFolder();
  made.Clear();
  if (!HostCore::AddLibraryFolder(made.string(), error))
    return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

// An object of the part whose parameters are set by `edit` before it is created.
template <typename Edit>
API_Element PlaceTerrainObject(const char* part, Edit edit) {
  API_Element element{};
  element.header.typeID = APIElem::Object;
  element.object.libInd = HostCore::FindLibraryPart(part);
  element.object.xRatio = element.object.yRatio = 1.0;
  API_ElementMemo memo{};
  EXPECT_EQ(HostLibPartGetParams(element.object.libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
  ZR_ParamAccessor accessor(memo.params, true, true);
  edit(accessor);
  EXPECT_EQ(HostElementCreate(&element, &memo), NoError);
  HostElementMemoFree(&memo);
  return element;
}
