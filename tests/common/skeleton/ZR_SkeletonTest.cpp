#include "common/skeleton/ZR_Skeleton.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/api/APIAttributes.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/Library.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/IOTesting.h"

namespace {

namespace fs = std::filesystem;

class Skeleton : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    folder = fs::temp_directory_path() / ("selvo-skeleton-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "lib");
    std::ofstream(folder / "lib" / "Chair.gsm")
        << R"({"type": "object", "identity": "{11111111-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}",
              "subtype": "", "parameters": []})";
    std::ofstream(folder / "lib" / "Poltrona Bianca.gsm")
        << R"({"type": "object", "identity": "{22222222-0000-0000-0000-000000000002}-{00000000-0000-0000-0000-000000000000}",
              "subtype": "", "parameters": []})";
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder((folder / "lib").string(), error)) << error;
    chair = HostCore::FindLibraryPart("Chair");
    armchair = HostCore::FindLibraryPart("Poltrona Bianca");
    ASSERT_GT(chair, 0);
    ASSERT_GT(armchair, 0);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  int32_t chair = 0;
  int32_t armchair = 0;
};

TEST(DescribeAddOn, WritesNamesUnlessTheHostRefuses) {
  API_EnvirParams envir{};
  EXPECT_EQ(ZR_DescribeAddOn(&envir, "Mensurix 1.0", "Mensurix"), 2);
  EXPECT_STREQ(envir.addOnName, "Mensurix 1.0");
  EXPECT_STREQ(envir.addOnDescription, "Mensurix");
  API_EnvirParams refused{};
  refused.refuse = 1;
  EXPECT_EQ(ZR_DescribeAddOn(&refused, "Mensurix 1.0", "Mensurix"), 0);
  EXPECT_STREQ(refused.addOnName, "");
  // A product line longer than the field is cut, still terminated.
  std::string longName(400, 'x');
  EXPECT_EQ(ZR_DescribeAddOn(&envir, longName.c_str(), "M"), 2);
  EXPECT_EQ(std::strlen(envir.addOnName), sizeof envir.addOnName - 1);
}

TEST_F(Skeleton, NamesAndIdentitiesOfParts) {
  const int64_t locations = IOTesting::LiveLocationCount();
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(chair).GetText(), "Chair");
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(armchair).GetText(), "Poltrona Bianca");
  ZR_String id;
  ASSERT_TRUE(ZR_GetLibPartOwnId(chair, id));
  EXPECT_STREQ(id.GetText(), "{11111111-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}");
  EXPECT_FALSE(ZR_GetLibPartOwnId(999, id));
  EXPECT_STREQ(id.GetText(), "");
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(999).GetText(), "");
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

TEST_F(Skeleton, MissingPartHasNoNameNorIdentityAndItsLocationIsReleased) {
  HostCore::SetLibraryPartMissing(chair, true);
  const int64_t locations = IOTesting::LiveLocationCount();
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(chair).GetText(), "");
  ZR_String id("old");
  EXPECT_FALSE(ZR_GetLibPartOwnId(chair, id));
  EXPECT_STREQ(id.GetText(), "");
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

TEST_F(Skeleton, AttributeNames) {
  EXPECT_STREQ(ZR_GetAttributeName(1, API_LayerID).GetText(), "Default Layer");
  EXPECT_STREQ(ZR_GetAttributeName(2, API_FontID).GetText(), "Courier New");
  EXPECT_STREQ(ZR_GetAttributeName(999, API_LayerID).GetText(), "");
}

TEST_F(Skeleton, DeleteFileDeletesOnlyAFileOfThatPath) {
  fs::path file = folder / "old.txt";
  std::ofstream(file) << "x";
  fs::create_directories(folder / "keep");
  EXPECT_TRUE(ZR_DeleteFile(file.c_str()));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(ZR_DeleteFile(file.c_str()));  // gone already
  EXPECT_FALSE(ZR_DeleteFile((folder / "keep").c_str()));
  EXPECT_TRUE(fs::exists(folder / "keep"));
  EXPECT_FALSE(ZR_DeleteFile((folder / "nowhere" / "a.txt").c_str()));
  EXPECT_FALSE(ZR_DeleteFile(""));
}

// A 2 x 2 24-bit bitmap block.
GSHandle SmallBitmap() {
  std::string bytes(54 + 16, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  bytes[10] = 54;
  bytes[14] = 40;
  bytes[18] = 2;
  bytes[22] = 2;
  bytes[26] = 1;
  bytes[28] = 24;
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

TEST_F(Skeleton, PictureInUserItemUsesTheItemsOwnSizeWhereverItLies) {
  HDC dc = WinStandIn::CreateRecordingDC();
  ZR_Picture picture{APIPictKind_Bitmap, SmallBitmap()};
  DGUserUpdateData update{1, 3, dc, 200, 120, 260, 150};
  EXPECT_EQ(ZR_DrawPictureInUserItem(&update, nullptr, picture), 1);
  ZR_DrawRect given{5, 6, 15, 26};
  EXPECT_EQ(ZR_DrawPictureInUserItem(&update, &given, picture), 1);
  ASSERT_EQ(WinStandIn::Records(dc).size(), 2u);
  EXPECT_EQ(WinStandIn::Records(dc)[0].rfind("dib 0 0 61 31 from 0 0 2 2", 0), 0u) << WinStandIn::Records(dc)[0];
  EXPECT_EQ(WinStandIn::Records(dc)[1].rfind("dib 6 5 21 11 from 0 0 2 2", 0), 0u) << WinStandIn::Records(dc)[1];
  BMKillHandle(&picture.data);
  WinStandIn::DeleteRecordingDC(dc);
}

}  // namespace
