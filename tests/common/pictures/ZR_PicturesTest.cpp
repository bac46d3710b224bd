/*
 * Exercises the path a picture takes from bytes to screen: telling its type, loading it from a
 * file, converting it and drawing it as a bitmap. Test images come from Magick++ or from a
 * hand-built bitmap header, and are passed on as memory handles or as files in a temporary folder.
 * Drawing goes to a recording device context, whose text records are compared with the expected
 * position, size and source. The handles belong to the tests, which free them with BMKillHandle.
 * Several tests then compare the number of live blocks with the one taken in SetUp to find leaks.
 */
#include "common/pictures/ZR_Pictures.h"

#include <gtest/gtest.h>

#include <Magick++.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/gsroot/MemoryManager.h"
#include "tests/support/LargePng.h"
#include "tests/support/TempFolder.h"

namespace {

// Copies the bytes into a new block that the caller must free with BMKillHandle. An empty string
// gives a block of size zero, not a null handle, and nothing is copied into it.
GSHandle HandleOf(const std::string& bytes) {
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
  if (!bytes.empty())
    std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// The length comes from the block's size, so zero bytes inside the image do not cut the string
// short.
std::string BytesOf(GSConstHandle h) { return std::string(*h, static_cast<std::size_t>(BMGetHandleSize(h))); }

// An image of the size in the format, encoded by the same library a user's paint program might be.
std::string MakeImage(const char* format, int width, int height) {
  Magick::InitializeMagick(nullptr);
  Magick::Image image(Magick::Geometry(width, height), Magick::Color("red"));
  // A blob has no file name from which the library could take a format, so the format has to be
  // set before the image is written.
  image.magick(format);
  Magick::Blob blob;
  image.write(&blob);
  return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// A 24-bit .bmp file image; the header's fields can be bent afterwards.
std::string MakeBitmap(int32_t width, int32_t height) {
  // Bitmap rows are padded to a multiple of four bytes. A width of 50 needs 150 bytes and gets
  // (1200 + 31) / 32 * 4 = 152, and a width of 20 needs exactly 60.
  int32_t rowBytes = ((width * 24 + 31) / 32) * 4;
  // The pixels start after 14 bytes of file header and 40 of info header. Everything not set below
  // stays zero, which includes the compression at 30, the colour count at 46 and the pixels
  // themselves.
  std::string bytes(54 + rowBytes * height, '\0');
  auto put32 = [&](int at, uint32_t v) {
    // Bitmap fields are little-endian, so the lowest byte goes first whatever the byte order of
    // the machine.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  // Planes and bits per pixel are 16-bit fields. Their values fit the low byte, and the high byte
  // is already zero.
  bytes[26] = 1;
  bytes[28] = 24;
  return bytes;
}

// Overwrites one field of a finished header in the same byte order as MakeBitmap. The value 101 at
// offset 22, for example, makes the height 101 without adding a row. The four bytes from the
// offset on must lie inside the string.
void Put32(std::string& bytes, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

class Pictures : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    dc = WinStandIn::CreateRecordingDC();
    // Counted last, so blocks that the setup itself leaves allocated are not taken for leaks.
    // TearDown does not compare the count; a test that cares about leaks does so itself, after
    // freeing its handles.
    blocks = GSRootTesting::LiveBlockCount();
  }
  void TearDown() override {
    WinStandIn::DeleteRecordingDC(dc);
  }
  // Binary mode keeps the bytes unchanged, and the temporary stream is closed before the path is
  // returned, so the file can be loaded at once.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // The records add up over a test. After a second drawing call the first record is still there.
  std::vector<std::string> Records() const { return WinStandIn::Records(dc); }

  TempFolder folder{"pictures"};
  HDC dc = nullptr;
  int64_t blocks = 0;
};

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct TypeCase {
  const char* label;
  std::string data;  // "" for no data
  const char* path;
  int32_t code;
};

// Recognition works on bytes and a path alone, so this fixture sets up no host and no device
// context.
class ImageTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ImageTypes, FromDataThenExtension) {
  const TypeCase& c = GetParam();
  // Cases without data pass a null handle, so the path is all there is to go by.
  GSHandle data = c.data.empty() ? nullptr : HandleOf(c.data);
  EXPECT_EQ(ZR_ImageTypeFromData(c.path, data), c.code);
  if (data != nullptr)
    BMKillHandle(&data);
}

// Filler that makes the data long enough to be looked at. The two bytes "BM" alone are judged by
// the extension, while "BM" with this filler is a bitmap even under the name a.png.
const std::string kPad(16, '\x01');

// A known mark in the data wins over the path; otherwise the extension decides, and its letter
// case does not matter, as IMG.JPG and logo.Png show. The JPEG mark is "JFIF" at offset 6, so a
// file with "Exif" there needs its extension. A dot counts only in the file name, which leaves
// /pics.gif/photo unknown.
INSTANTIATE_TEST_SUITE_P(
    Marks, ImageTypes,
    ::testing::Values(
        TypeCase{"Bitmap", "BM" + kPad, "a.png", ZR_Image_BMP},
        TypeCase{"Gif", "GIF89a" + kPad, nullptr, ZR_Image_GIF},
        TypeCase{"JfifAtSix", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + kPad, "x.bin", ZR_Image_JPEG},
        TypeCase{"TiffIntelUnrelatedExtension", "II*\0" + kPad, "scan.dat", ZR_Image_TIFF},
        TypeCase{"TiffMotorola", "MM\0*" + kPad, nullptr, ZR_Image_TIFF},
        TypeCase{"Photoshop", "8BPS" + kPad, nullptr, ZR_Image_Photoshop},
        TypeCase{"QuickTimeIdatAtFour", std::string("\0\0\0\x10idat", 8) + kPad, nullptr, ZR_Image_QuickTime},
        TypeCase{"JpegWithoutMarkByCapitalExtension", std::string("\xFF\xD8\xFF\xE1\x00\x10" "Exif", 10) + kPad,
                 "IMG.JPG", ZR_Image_JPEG},
        TypeCase{"PngByExtensionOnly", "\x89PNG\r\n\x1a\n" + kPad, "logo.Png", ZR_Image_PNG},
        TypeCase{"ShortDataGoesByExtension", "BM", "a.tga", ZR_Image_Targa},
        TypeCase{"NoDataNoPath", "", nullptr, ZR_Image_Unknown},
        TypeCase{"UnknownExtension", "", "notes.txt", ZR_Image_Unknown},
        TypeCase{"DotInFolderOnly", "", "/pics.gif/photo", ZR_Image_Unknown},
        TypeCase{"MacPaint", "", "a.pntg", ZR_Image_MacPaint},
        TypeCase{"Pict", "", "a.pct", ZR_Image_PICT}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return info.param.label; });

TEST(ImageTypeTable, HostKindsAndMimeTypes) {
  // Codes 1 to 5 are host picture kinds under the same number. Code 0 and codes 6 to 12 have no
  // host kind and give 0.
  for (int32_t code = 0; code <= 12; ++code)
    EXPECT_EQ(ZR_HostPictureKind(code), code >= 1 && code <= 5 ? code : 0) << code;
  EXPECT_STREQ(ZR_ImageMimeType(ZR_Image_BMP), "image/x-bmp");
  EXPECT_STREQ(ZR_ImageMimeType(ZR_Image_QuickTime), "image/x-quicktime");
  // A code without a type gives an empty string, not null, so the result can be used as text
  // without a check.
  EXPECT_STREQ(ZR_ImageMimeType(0), "");
  EXPECT_EQ(ZR_ImageTypeFromExtension("TIFF"), ZR_Image_TIFF);
  EXPECT_EQ(ZR_ImageTypeFromExtension(""), ZR_Image_Unknown);
}

// What the recognition calls each image the library writes, against the library's own format names.
TEST_F(Pictures, RecognisesImagesMadeByAnImageLibrary) {
  // The extension .x says nothing, so those types must come from the bytes. PNG gets its real
  // extension because it is told by that.
  struct Made {
    const char* format;
    const char* path;
    int32_t code;
  } made[] = {{"BMP", "a.x", ZR_Image_BMP},  {"GIF", "a.x", ZR_Image_GIF},       {"JPEG", "a.x", ZR_Image_JPEG},
              {"TIFF", "a.x", ZR_Image_TIFF}, {"PNG", "a.png", ZR_Image_PNG}};
  for (const Made& m : made) {
    GSHandle data = HandleOf(MakeImage(m.format, 8, 4));
    EXPECT_EQ(ZR_ImageTypeFromData(m.path, data), m.code) << m.format;
    BMKillHandle(&data);
  }
}

// The type told from a file's bytes (or, for PNG and marked-less JPEG, its extension) is the one the
// system's `file` finds in it.
TEST_F(Pictures, TypesAgreeWithTheFileCommand) {
  std::string jpegWithoutMark = MakeImage("JPEG", 8, 4);
  // Replaces the four letters "JFIF" by four others, so all later offsets stay valid. The file is
  // still a JPEG to the system's command, but our recognition has to use the extension .JPG.
  jpegWithoutMark.replace(6, 4, "Exif");
  struct Made {
    std::string bytes;
    const char* name;
    std::vector<std::string> mimes;  // what `file` may answer for the type we tell
  } made[] = {{MakeImage("BMP", 8, 4), "a.x", {"image/bmp", "image/x-ms-bmp"}},
              {MakeImage("GIF", 8, 4), "b.x", {"image/gif"}},
              {MakeImage("JPEG", 8, 4), "c.x", {"image/jpeg"}},
              {MakeImage("TIFF", 8, 4), "d.x", {"image/tiff"}},
              {MakeImage("PNG", 8, 4), "e.png", {"image/png"}},
              {jpegWithoutMark, "f.JPG", {"image/jpeg"}}};
  // A table of its own is needed because ZR_ImageMimeType uses other names, such as "image/x-bmp"
  // for a bitmap, which are not among the expected answers of the command.
  const std::map<int32_t, std::string> ours = {{ZR_Image_BMP, "image/bmp"}, {ZR_Image_GIF, "image/gif"},
                                               {ZR_Image_JPEG, "image/jpeg"}, {ZR_Image_TIFF, "image/tiff"},
                                               {ZR_Image_PNG, "image/png"}};
  for (const Made& m : made) {
    const std::string path = Write(m.name, m.bytes);
    // The quotes keep a path with spaces in one piece, and --brief leaves out the file name, so
    // the answer is the type alone.
    FILE* pipe = ::popen(("file --brief --mime-type '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char answer[128] = {};
    // The result is kept and asserted only after the pipe is closed, since a failing ASSERT leaves
    // the test at once.
    const bool read = std::fgets(answer, sizeof answer, pipe) != nullptr;
    ::pclose(pipe);
    ASSERT_TRUE(read) << m.name;
    std::string mime(answer);
    // Cuts the line end. If the answer held nothing else, find_last_not_of would give npos, npos +
    // 1 wraps to 0 and the whole string is erased.
    mime.erase(mime.find_last_not_of("\r\n") + 1);
    GSHandle data = HandleOf(m.bytes);
    const int32_t code = ZR_ImageTypeFromData(path.c_str(), data);
    BMKillHandle(&data);
    // This must stop the test, because ours.at below throws for a code that is not in the table.
    ASSERT_EQ(ours.count(code), 1u) << m.name << " gave " << code;
    // The first check makes sure that the command sees the format that was meant to be written;
    // the second compares its answer with our own code. Bitmaps have two accepted names, so they
    // need the extra condition.
    EXPECT_NE(std::find(m.mimes.begin(), m.mimes.end(), mime), m.mimes.end()) << m.name << ": file says " << mime;
    EXPECT_TRUE(ours.at(code) == mime || (code == ZR_Image_BMP && mime == "image/x-ms-bmp")) << m.name << ": " << code;
  }
}

TEST_F(Pictures, PngLoadsAsBitmapWithoutASecondConversion) {
  std::string path = Write("logo.png", MakeImage("PNG", 30, 20));
  // A 'CPIC' would fail: only the PNG-to-bitmap conversion may run.
  HostCore::RefuseOperation("CPIC", APIERR_REFUSED, 10);
  ZR_Picture picture{};
  ASSERT_TRUE(ZR_LoadPictureFile(path.c_str(), picture, true));
  EXPECT_EQ(picture.kind, APIPictKind_Bitmap);
  ZR_BitmapLayout layout{};
  ASSERT_TRUE(ZR_ReadBitmapLayout(picture.data, layout));
  EXPECT_EQ(layout.width, 30);
  // A bitmap stored from the top row down has a negative height, and either row order is accepted
  // here.
  EXPECT_EQ(std::abs(layout.height), 20);
  BMKillHandle(&picture.data);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks);
}

TEST_F(Pictures, KindsKeptOrConvertedToBitmap) {
  std::string jpeg = MakeImage("JPEG", 12, 10);
  std::string path = Write("photo.jpg", jpeg);
  ZR_Picture picture{};
  ASSERT_TRUE(ZR_LoadPictureFile(path.c_str(), picture, false));
  EXPECT_EQ(picture.kind, APIPictKind_JPEG);
  // Without conversion the handle holds the file byte for byte; the picture is not encoded again.
  EXPECT_EQ(BytesOf(picture.data), jpeg);
  BMKillHandle(&picture.data);

  ASSERT_TRUE(ZR_LoadPictureFile(path.c_str(), picture, true));
  EXPECT_EQ(picture.kind, APIPictKind_Bitmap);
  ZR_BitmapLayout layout{};
  EXPECT_TRUE(ZR_ReadBitmapLayout(picture.data, layout));
  BMKillHandle(&picture.data);

  // A Targa file is no host kind: kept as kind 0 without conversion.
  std::string targa = Write("t.tga", MakeImage("TGA", 4, 4));
  ASSERT_TRUE(ZR_LoadPictureFile(targa.c_str(), picture, false));
  EXPECT_EQ(picture.kind, APIPictKind_Unknown);
  BMKillHandle(&picture.data);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks);
}

TEST_F(Pictures, FailuresClearThePictureAndFreeEverything) {
  // The PNG has a valid signature but no image behind it, and must fail even when no bitmap is
  // asked for. The JPEG is asked for as a bitmap, which forces its bytes to be decoded.
  std::string broken = Write("broken.png", "\x89PNG\r\n\x1a\nnot really a png");
  std::string brokenJpeg = Write("broken.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + "garbage");
  std::string empty = Write("empty.bmp", "");
  struct Case {
    std::string path;
    bool toBitmap;
  } cases[] = {{(folder / "missing.bmp").string(), false}, {broken, false}, {brokenJpeg, true}, {empty, false}};
  for (const Case& c : cases) {
    // The picture is output only. It starts with a kind and a handle that are not real, so the
    // loader must neither read nor free them, and has to clear both when it fails.
    ZR_Picture picture{7, reinterpret_cast<GSHandle>(1)};
    EXPECT_FALSE(ZR_LoadPictureFile(c.path.c_str(), picture, c.toBitmap)) << c.path;
    EXPECT_EQ(picture.kind, 0);
    EXPECT_EQ(picture.data, nullptr);
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks) << c.path;
  }
}

// A small file may announce a huge picture: the host reads its size from the header and refuses it,
// saying why, before a pixel is decoded. The same file at a photograph's size still loads.
TEST_F(Pictures, APictureBeyondTheHostsBudgetIsRefusedFromItsHeader) {
  const std::string huge = MakeLargePng(20000, 20000);
  // Confirms that the file itself is small, so the refusal is about the announced size. At 24 bits
  // a pixel, 20000 x 20000 would take 1.2 GB once decoded.
  ASSERT_LT(huge.size(), 500u * 1024);
  ZR_Picture picture{};
  EXPECT_FALSE(ZR_LoadPictureFile(Write("huge.png", huge).c_str(), picture, true));
  EXPECT_EQ(picture.data, nullptr);
  EXPECT_TRUE(HostCore::JournalContains("picture refused: 20000 x 20000 pixels are more than the host reads"));
  ASSERT_TRUE(ZR_LoadPictureFile(Write("small.png", MakeLargePng(300, 200)).c_str(), picture, true));
  ZR_BitmapLayout layout{};
  ASSERT_TRUE(ZR_ReadBitmapLayout(picture.data, layout));
  EXPECT_EQ(layout.width, 300);
  BMKillHandle(&picture.data);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks);
}

TEST_F(Pictures, HostRefusesMimeTypesItCannotWrite) {
  GSHandle data = HandleOf(MakeImage("PNG", 4, 4));
  // Starts as a value that is not null, to show that a failed conversion clears the output.
  GSHandle out = reinterpret_cast<GSHandle>(1);
  EXPECT_FALSE(ZR_ConvertPictureByMime(ZR_Image_PNG, data, ZR_Image_Photoshop, &out));
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(ZR_ConvertPictureByMime(ZR_Image_PNG, nullptr, ZR_Image_BMP, &out));
  ASSERT_TRUE(ZR_ConvertPictureByMime(ZR_Image_PNG, data, ZR_Image_JPEG, &out));
  // The path "x" has no extension, so the type is read from the converted bytes.
  EXPECT_EQ(ZR_ImageTypeFromData("x", out), ZR_Image_JPEG);
  BMKillHandle(&out);
  // The conversion leaves its source with the caller, so the source and the result are freed
  // separately.
  BMKillHandle(&data);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks);
}

TEST_F(Pictures, FittedDrawingKeepsProportions) {
  GSHandle wide = HandleOf(MakeBitmap(200, 100));
  ZR_Picture picture{APIPictKind_Bitmap, wide};
  // A wide bitmap in a square fills the width and is centred vertically.
  EXPECT_EQ(ZR_DrawDibFitted({dc, 100, 100, 0, 0}, picture), 100);
  // A tall area for a square-ish bitmap: limited by the height, centred across.
  GSHandle tall = HandleOf(MakeBitmap(50, 100));
  ZR_Picture tallPicture{APIPictKind_Bitmap, tall};
  EXPECT_EQ(ZR_DrawDibFitted({dc, 100, 100, 3, 4}, tallPicture), 100);
  ASSERT_EQ(Records().size(), 2u);
  // The 200 x 100 bitmap is halved to 100 x 50 to fit the width, and the 50 rows left over are
  // split evenly, which puts the top at 25.
  EXPECT_EQ(Records()[0], "dib 0 25 100 50 from 0 0 200 100 image=200x100/24 mode=1 rop=00CC0020");
  EXPECT_EQ(Records()[1], "dib 25 4 50 100 from 0 0 50 100 image=50x100/24 mode=1 rop=00CC0020");
  BMKillHandle(&wide);
  BMKillHandle(&tall);
}

TEST_F(Pictures, StretchedDrawingConvertsOtherKinds) {
  GSHandle gif = HandleOf(MakeImage("GIF", 16, 8));
  ZR_Picture picture{APIPictKind_GIF, gif};
  EXPECT_EQ(ZR_DrawPicture(dc, ZR_DrawRect{10, 5, 40, 65}, picture), 1);
  ASSERT_EQ(Records().size(), 1u);
  // The rectangle is given as top, left, bottom, right, and its edges are inclusive: x 5, y 10,
  // width 65 - 5 + 1 = 61 and height 40 - 10 + 1 = 31. Only the start of the record is compared,
  // which leaves the converted image's height and depth open.
  EXPECT_EQ(Records()[0].rfind("dib 5 10 61 31 from 0 0 16 8 image=16x", 0), 0u) << Records()[0];
  EXPECT_NE(Records()[0].find("mode=3"), std::string::npos);
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), blocks + 1);  // the temporary bitmap is gone

  HostCore::RefuseOperation("CPIC", APIERR_REFUSED);
  // When the conversion is refused the call returns 0 and draws nothing, so the record count stays
  // at one.
  EXPECT_EQ(ZR_DrawPicture(dc, ZR_DrawRect{0, 0, 10, 10}, picture), 0);
  EXPECT_EQ(Records().size(), 1u);
  BMKillHandle(&gif);
}

// A one-component (grayscale) JPEG, as scanners and many logos are, is drawn like a colour one.
TEST_F(Pictures, GrayscaleJpegsAreDrawn) {
  Magick::InitializeMagick(nullptr);
  Magick::Image gray(Magick::Geometry(16, 8), Magick::Color("gray50"));
  // Asks for a grayscale image, so that the JPEG gets a single component. MakeImage sets no such
  // type and cannot be used here.
  gray.type(Magick::GrayscaleType);
  gray.magick("JPEG");
  Magick::Blob blob;
  gray.write(&blob);
  GSHandle jpeg = HandleOf(std::string(static_cast<const char*>(blob.data()), blob.length()));
  ZR_Picture picture{APIPictKind_JPEG, jpeg};
  EXPECT_EQ(ZR_DrawPicture(dc, ZR_DrawRect{0, 0, 8, 16}, picture), 1);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].rfind("dib 0 0 ", 0), 0u) << Records()[0];
  EXPECT_NE(Records()[0].find(" from 0 0 16 8 image=16x"), std::string::npos) << Records()[0];
  BMKillHandle(&jpeg);
}

// A header that promises more than the block holds must never reach the drawing call, which would read
// past the block.
TEST_F(Pictures, BitmapsWhoseHeadersLieAreNotDrawn) {
  // Each case changes one field of a valid bitmap of 54 + 60 * 100 = 6054 bytes. A height of 101
  // needs 60 bytes more than there are, 200 colours need a table of 800 bytes that is not there,
  // and 0xFFFFFFF0 is a width of -16. The width 0x7FFFFFFF no longer fits 32 bits once it is
  // multiplied by 24, so the size must be worked out in a wider type or limited first.
  struct Bent {
    const char* label;
    int at;
    uint32_t value;
  } bents[] = {{"MorePixelsThanData", 22, 101},       {"MoreColoursThanBits", 46, 300},
               {"ColourTableBeyondData", 46, 200},   {"HeaderSizeBeyondData", 14, 100000},
               {"NegativeWidth", 18, 0xFFFFFFF0u},    {"HugeWidthOverflows", 18, 0x7FFFFFFFu},
               {"RunLengthCompressed", 30, 1}};
  for (const Bent& b : bents) {
    std::string bytes = MakeBitmap(20, 100);
    Put32(bytes, b.at, b.value);
    GSHandle data = HandleOf(bytes);
    ZR_Picture picture{APIPictKind_Bitmap, data};
    // The fitted and the stretched drawing are separate ways to the device context, so both have
    // to refuse the bitmap.
    EXPECT_EQ(ZR_DrawDibFitted({dc, 50, 50, 0, 0}, picture), 0) << b.label;
    EXPECT_EQ(ZR_DrawPicture(dc, ZR_DrawRect{0, 0, 9, 9}, picture), 0) << b.label;
    BMKillHandle(&data);
  }
  // A return value of 0 alone does not prove that nothing was drawn, so the records are checked
  // too, once for all the cases.
  EXPECT_TRUE(Records().empty());
  // Here the header is truthful but the data is cut: 60 bytes hold the 54 of the headers and only
  // 6 of the 6000 pixel bytes.
  GSHandle cut = HandleOf(MakeBitmap(20, 100).substr(0, 60));
  ZR_BitmapLayout layout{};
  EXPECT_FALSE(ZR_ReadBitmapLayout(cut, layout));
  BMKillHandle(&cut);
}

}  // namespace
