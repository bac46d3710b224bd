/*
 * Checks the ZR_ helpers for add-on descriptions, library parts, attribute names, file deletion
 * and previews against a host installed in the test process. The fixture writes four parts to a
 * temporary folder, loads them as a library and keeps the indices of two; tests look up the other
 * two by name. Drawing goes to a recording device context, whose text records are compared with
 * the expected rectangles. Tests that create or load a picture release its block themselves, and
 * two tests compare the count of live locations before and after to show that the helpers give
 * theirs back.
 */
#include "common/skeleton/ZR_Skeleton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/api/APIAttributes.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/project/Project.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/IOTesting.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A 1 x 1 GIF image.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
                       "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 35);

class Skeleton : public ::testing::Test {
protected:
  // The order matters: the session is reset before the host is installed, and the part files are
  // written before the folder is added, because AddLibraryFolder loads what it finds there.
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    fs::create_directories(folder / "lib");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // well before the library is read.
    std::ofstream(folder / "lib" / "Chair.gsm")
        << R"({"type": "object", "identity": "{11111111-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}",
              "subtype": "", "parameters": []})";
    // A part with a space in its name and no relation to the chair; the derivation test uses it as
    // the counterexample.
    std::ofstream(folder / "lib" / "Poltrona Bianca.gsm")
        << R"({"type": "object", "identity": "{22222222-0000-0000-0000-000000000002}-{00000000-0000-0000-0000-000000000000}",
              "subtype": "", "parameters": []})";
    // A child of the chair whose preview is a named 1 x 1 GIF, and a part whose preview has no name.
    std::ofstream(folder / "lib" / "Stool.gsm")
        << R"({"type": "object", "identity": "{33333333-0000-0000-0000-000000000003}-{00000000-0000-0000-0000-000000000000}",
              "subtype": "{11111111-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}",
              "parameters": [], "sections": [{"type": "GIFF", "subIdent": 0, "data": ")"
        << HostCore::EncodeBase64(std::string("stool.gif\0", 10) + kGif) << R"("},
              {"type": "GIFF", "subIdent": 1, "data": "AAAA"}]})";
    std::ofstream(folder / "lib" / "Bench.gsm")
        << R"({"type": "object", "identity": "{44444444-0000-0000-0000-000000000004}-{00000000-0000-0000-0000-000000000000}",
              "subtype": "", "parameters": [], "sections": [{"type": "GIFF", "subIdent": 0, "data": ")"
        << HostCore::EncodeBase64(std::string("\0", 1) + kGif) << R"("}]})";
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder((folder / "lib").string(), error)) << error;
    // Parts are found by name without the extension. The index must be above 0, since 0 stands for
    // no part.
    chair = HostCore::FindLibraryPart("Chair");
    armchair = HostCore::FindLibraryPart("Poltrona Bianca");
    ASSERT_GT(chair, 0);
    ASSERT_GT(armchair, 0);
  }

  TempFolder folder{"skeleton"};
  int32_t chair = 0;
  int32_t armchair = 0;
};

// The answer is 2 when the texts were written and 0 when the host sets refuse.
TEST(DescribeAddOn, WritesNamesUnlessTheHostRefuses) {
  API_EnvirParams envir{};
  EXPECT_EQ(ZR_DescribeAddOn(&envir, "Mensurix 1.0", "Mensurix"), 2);
  EXPECT_STREQ(envir.addOnName, "Mensurix 1.0");
  EXPECT_STREQ(envir.addOnDescription, "Mensurix");
  // Zeroed at the start, so an empty name afterwards shows that a refusal writes nothing.
  API_EnvirParams refused{};
  refused.refuse = 1;
  EXPECT_EQ(ZR_DescribeAddOn(&refused, "Mensurix 1.0", "Mensurix"), 0);
  EXPECT_STREQ(refused.addOnName, "");
  // A product line longer than the field is cut, still terminated.
  std::string longName(400, 'x');
  EXPECT_EQ(ZR_DescribeAddOn(&envir, longName.c_str(), "M"), 2);
  // Of the 400 characters only the field's size less one remain, which leaves room for the
  // terminating zero.
  EXPECT_EQ(std::strlen(envir.addOnName), sizeof envir.addOnName - 1);
}

TEST_F(Skeleton, NamesAndIdentitiesOfParts) {
  // Each helper call below may create a location inside the host. The count must be the same at
  // the end, also after the failing lookups of index 999.
  const int64_t locations = IOTesting::LiveLocationCount();
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(chair).GetText(), "Chair");
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(armchair).GetText(), "Poltrona Bianca");
  ZR_String id;
  ASSERT_TRUE(ZR_GetLibPartOwnId(chair, id));
  EXPECT_STREQ(id.GetText(), "{11111111-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}");
  // The string still holds the chair's identity from the call before, so the empty text shows that
  // a failed lookup clears its output.
  EXPECT_FALSE(ZR_GetLibPartOwnId(999, id));
  EXPECT_STREQ(id.GetText(), "");
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(999).GetText(), "");
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

TEST_F(Skeleton, MissingPartHasNoNameNorIdentityAndItsLocationIsReleased) {
  // The part keeps its index but is marked missing, a different failure from an index that was
  // never given out.
  HostCore::SetLibraryPartMissing(chair, true);
  const int64_t locations = IOTesting::LiveLocationCount();
  EXPECT_STREQ(ZR_GetLibPartNameByIndex(chair).GetText(), "");
  // Starts with text so that the check below can tell a cleared string from an untouched one.
  ZR_String id("old");
  EXPECT_FALSE(ZR_GetLibPartOwnId(chair, id));
  EXPECT_STREQ(id.GetText(), "");
  EXPECT_EQ(IOTesting::LiveLocationCount(), locations);
}

// Index and attribute type together choose the name; an index that does not exist gives an empty
// string, not an error.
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
  // The folder is empty, so a plain filesystem remove would succeed on it. The helper has to tell
  // a file from a folder before deleting.
  EXPECT_FALSE(ZR_DeleteFile((folder / "keep").c_str()));
  EXPECT_TRUE(fs::exists(folder / "keep"));
  EXPECT_FALSE(ZR_DeleteFile((folder / "nowhere" / "a.txt").c_str()));
  EXPECT_FALSE(ZR_DeleteFile(""));
}

// A 2 x 2 24-bit bitmap block.
GSHandle SmallBitmap() {
  // The headers take 54 bytes. A row of 2 pixels is 6 bytes, padded to 8 because bitmap rows end
  // on a multiple of 4, so two rows take 16.
  std::string bytes(54 + 16, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The header fields are little-endian and these values fit in their lowest byte: pixel data at
  // 54, an information header of 40 bytes, width 2, height 2, one plane, 24 bits per pixel. The
  // remaining fields stay zero.
  bytes[10] = 54;
  bytes[14] = 40;
  bytes[18] = 2;
  bytes[22] = 2;
  bytes[26] = 1;
  bytes[28] = 24;
  // The caller owns the block and must release it with BMKillHandle.
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

TEST_F(Skeleton, PictureInUserItemUsesTheItemsOwnSizeWhereverItLies) {
  HDC dc = WinStandIn::CreateRecordingDC();
  ZR_Picture picture{APIPictKind_Bitmap, SmallBitmap()};
  // The item spans 200 to 260 across and 120 to 150 down, both ends included, so its size is 61 by
  // 31. The picture is drawn from 0 0, not from 200 120.
  DGUserUpdateData update{1, 3, dc, 200, 120, 260, 150};
  EXPECT_EQ(ZR_DrawPictureInUserItem(&update, nullptr, picture), 1);
  // The order is top, left, bottom, right: the record starts at x 6, y 5, with width 26 - 6 + 1 =
  // 21 and height 15 - 5 + 1 = 11.
  ZR_DrawRect given{5, 6, 15, 26};
  EXPECT_EQ(ZR_DrawPictureInUserItem(&update, &given, picture), 1);
  ASSERT_EQ(WinStandIn::Records(dc).size(), 2u);
  // A search from position 0 that answers 0 means the record begins with this text; whatever
  // follows it is not compared.
  EXPECT_EQ(WinStandIn::Records(dc)[0].rfind("dib 0 0 61 31 from 0 0 2 2", 0), 0u) << WinStandIn::Records(dc)[0];
  EXPECT_EQ(WinStandIn::Records(dc)[1].rfind("dib 6 5 21 11 from 0 0 2 2", 0), 0u) << WinStandIn::Records(dc)[1];
  // Drawing leaves the block with the caller, so one picture serves both calls and is released
  // once, here.
  BMKillHandle(&picture.data);
  WinStandIn::DeleteRecordingDC(dc);
}

TEST_F(Skeleton, ParentIdentityDerivationAndLocation) {
  ZR_String parent("x");
  EXPECT_TRUE(ZR_GetLibPartParentId("Stool.gsm", ZR_LibPartTypeObject, parent));
  EXPECT_STREQ(parent.GetText(), "{11111111-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}");
  // An unknown part fails and also empties the parent identity left by the call before.
  EXPECT_FALSE(ZR_GetLibPartParentId("Table", ZR_LibPartTypeObject, parent));
  EXPECT_STREQ(parent.GetText(), "");
  bool derived = false;
  // Asks whether the named part derives from the indexed one, not the reverse. The return value
  // tells whether the question could be answered, and the last argument holds the answer: the
  // unrelated armchair below gives true with derived false.
  EXPECT_TRUE(ZR_IsLibPartDerivedFrom(chair, "Stool", derived));
  EXPECT_TRUE(derived);
  EXPECT_TRUE(ZR_IsLibPartDerivedFrom(armchair, "Stool", derived));
  EXPECT_FALSE(derived);
  EXPECT_FALSE(ZR_IsLibPartDerivedFrom(chair, "Table", derived));
  EXPECT_FALSE(derived);
  ZR_Location location;
  // The extension given does not count: "Chair.old" still leads to Chair.gsm.
  ASSERT_TRUE(ZR_FindLibPartLocation("Chair.old", ZR_LibPartTypeObject, location));
  EXPECT_EQ(fs::path(location.GetPath().GetText()), folder / "lib" / "Chair.gsm");
  EXPECT_FALSE(ZR_FindLibPartLocation("Table", ZR_LibPartTypeObject, location));
}

TEST_F(Skeleton, DeletingASectionRemovesOnlyTheFirstOfItsType) {
  ZR_List<ZR_LibPartSection> sections;
  ASSERT_TRUE(ZR_GetLibPartSections(HostCore::FindLibraryPart("Stool"), sections));
  // Later counts are compared with this one, so the test does not depend on which other sections
  // the list holds.
  const int32_t before = sections.GetCount();
  const int32_t first = ZR_FindLibPartSection(sections, "GIFF");
  ASSERT_GE(first, 0);
  EXPECT_EQ(sections[first].header.subIdent, 0);
  EXPECT_EQ(ZR_FindLibPartSection(sections, "3DSC"), -1);
  // The stool has two GIFF sections, with subIdent 0 and 1. One call removes the first only, and
  // the loop below must find just the one with subIdent 1.
  ZR_DeleteLibPartSection(sections, "GIFF");
  ASSERT_EQ(sections.GetCount(), before - 1);
  int32_t left = 0;
  for (int32_t i = 0; i < sections.GetCount(); ++i)
    if (sections[i].header.sectType == HostOps::FourCC("GIFF")) {
      EXPECT_EQ(sections[i].header.subIdent, 1);
      ++left;
    }
  EXPECT_EQ(left, 1);
  // Deleting a type that is not in the list leaves it unchanged.
  ZR_DeleteLibPartSection(sections, "3DSC");
  EXPECT_EQ(sections.GetCount(), before - 1);
}

TEST_F(Skeleton, PreviewsOfLibraryParts) {
  ZR_Picture picture{0, nullptr};
  // The stool's section starts with a file name and its terminating zero, then the GIF. The helper
  // turns such a picture into a bitmap block, hence the "BM" at its start.
  ASSERT_TRUE(ZR_LoadLibPartPreview(HostCore::FindLibraryPart("Stool"), picture));
  EXPECT_EQ(picture.kind, APIPictKind_Bitmap);
  EXPECT_EQ(std::string(*picture.data, 2), "BM");
  // The same picture variable is loaded again below, so its block is released first.
  BMKillHandle(&picture.data);
  // Without a name the section is handed out as read.
  ASSERT_TRUE(ZR_LoadLibPartPreview(HostCore::FindLibraryPart("Bench"), picture));
  EXPECT_EQ(picture.kind, 2);
  // The length comes from the handle because the data starts with a zero byte, which would end a C
  // string at once.
  EXPECT_EQ(std::string(*picture.data, BMGetHandleSize(picture.data)), std::string("\0", 1) + kGif);
  BMKillHandle(&picture.data);
  // The chair has no preview section. A failed load must leave a null handle, so the caller has
  // nothing to release.
  EXPECT_FALSE(ZR_LoadLibPartPreview(chair, picture));
  EXPECT_EQ(picture.data, nullptr);

  HDC dc = WinStandIn::CreateRecordingDC();
  DGUserUpdateData update{1, 3, dc, 0, 0, 20, 10};
  EXPECT_TRUE(ZR_ShowPictureInItem(&update, HostCore::FindLibraryPart("Stool"), false));
  EXPECT_FALSE(ZR_ShowPictureInItem(&update, 0, false));
  EXPECT_FALSE(ZR_ShowPictureInItem(&update, chair, false));
  // Dialog id 0 makes the call fail even though the part has a preview.
  DGUserUpdateData noDialog{0, 3, dc, 0, 0, 20, 10};
  EXPECT_FALSE(ZR_ShowPictureInItem(&noDialog, HostCore::FindLibraryPart("Stool"), false));
  // Four calls were made, but only the first draws; the three failures must leave no record.
  ASSERT_EQ(WinStandIn::Records(dc).size(), 1u);
  // The item spans 0 to 20 and 0 to 10, both ends included, so the 1 x 1 picture is stretched to
  // 21 by 11.
  EXPECT_EQ(WinStandIn::Records(dc)[0].rfind("dib 0 0 21 11 from 0 0 1 1", 0), 0u) << WinStandIn::Records(dc)[0];
  WinStandIn::DeleteRecordingDC(dc);
}

}  // namespace
