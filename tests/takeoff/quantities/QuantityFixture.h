/*
 * Brings the process-wide state the quantity code reads to a known start before each test and
 * empties most of it afterwards, so elements, links and names do not leak between tests. The
 * static helpers work through host calls and pass user data as raw bytes, which lets a test store
 * any byte sequence and compare exactly what comes back.
 */
#pragma once
// What the quantity tests share: the host in this process in English, the quantity names filled, the
// settings at their defaults, and elements made in the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/TakeoffData.h"

class QuantityFixture : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    TakeoffSettings = CTakeoffSettings();
    TakeoffModel = TakeoffData();
    // Must follow the assignment of a fresh TakeoffData, which would otherwise throw the filled
    // names away.
    TakeoffModel.quantityNames.Fill();
    TakeoffLinks.Clear();
    // A static member, so replacing TakeoffModel does not reset it.
    TakeoffData::measureElement = nullptr;
  }
  void TearDown() override {
    TakeoffModel = TakeoffData();
    TakeoffLinks.Clear();
    TakeoffData::measureElement = nullptr;
    HostCore::ResetSession();
  }

  static API_Element Make(int32_t type, int32_t variation = 0) {
    API_Element e{};
    e.header.typeID = type;
    e.header.variationID = variation;
    EXPECT_EQ(HostElementCreate(&e, nullptr), NoError);
    return e;
  }
  // Stores the bytes as the element's user data with the add-on's header.
  static void SetUserData(const API_Elem_Head& head, const std::string& bytes) {
    API_ElementUserData data{};
    data.dataVersion = LinkDataVersion;
    data.platformSign = LinkPlatformSign;
    data.flags = LinkDataFlags;
    // The helper owns this handle and frees it itself once the host call has returned.
    data.dataHdl = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
    std::memcpy(*data.dataHdl, bytes.data(), bytes.size());
    EXPECT_EQ(HostElementUserDataSet(&head, &data), NoError);
    BMKillHandle(&data.dataHdl);
  }
  static std::string UserData(const API_Elem_Head& head) {
    API_ElementUserData data{};
    EXPECT_EQ(HostElementUserDataGet(&head, &data), NoError);
    // The length comes from the handle, so zero bytes inside the data are kept.
    std::string bytes(*data.dataHdl, BMGetHandleSize(data.dataHdl));
    BMKillHandle(&data.dataHdl);
    return bytes;
  }
  // Exactly CUData::Size bytes, so several records can be joined into one user data text.
  static std::string Record(const CUData& record) {
    return std::string(reinterpret_cast<const char*>(record.Bytes()), CUData::Size);
  }
  // The argument order differs from CUData's constructor, which takes brief, unit and price before
  // the formula. All are plain texts, so a swapped pair would still compile.
  static CUData Link(const char* code, const char* formula = "", const char* op = "", const char* threshold = "",
                     const char* subject = "", const char* brief = "", const char* unit = "", const char* price = "") {
    return CUData(code, brief, unit, price, "Euro", formula, op, threshold, subject);
  }
};
