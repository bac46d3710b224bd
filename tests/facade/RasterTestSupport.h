#pragma once
// Rasters for the facade tests: bitmap blocks built byte by byte, OpenCV pictures turned into bitmap rows
// (bottom-up, blue-green-red) and back, and a host session in this process.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "facade/raster/BmpImage.h"
#include "host/core/InProcessHost.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace FacadeTest {

// A block in a host handle of exactly the bytes given.
inline GSHandle ToHandle(const std::vector<unsigned char>& bytes) {
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<unsigned char*>(*handle));
  return handle;
}

inline std::vector<unsigned char> FromHandle(GSConstHandle handle) {
  const auto* data = reinterpret_cast<const unsigned char*>(*handle);
  return {data, data + BMGetHandleSize(handle)};
}

// A bitmap block: headers as given, palette, then the rows (bottom-up) as given.
struct BlockLayout {
  int32_t width = 1, height = 1;
  uint16_t bits = 24;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  uint32_t coloursUsed = 0xFFFFFFFF;  // default: the palette's size
  int64_t dataOffset = -1;            // default: 54 + 4 x palette
  uint32_t imageSize = 0;
  uint32_t headerSize = 40;
  uint32_t compression = 0;
  uint16_t planes = 1;
  std::vector<unsigned char> rows;    // default: zero rows of the computed size
};

inline std::vector<unsigned char> MakeBlock(const BlockLayout& s) {
  const uint32_t offset = s.dataOffset >= 0 ? static_cast<uint32_t>(s.dataOffset)
                                            : 54 + 4 * static_cast<uint32_t>(s.palette.size());
  std::vector<unsigned char> rows = s.rows;
  if (rows.empty() && s.width > 0 && s.height > 0)
    rows.assign(BmpRowStride(static_cast<uint32_t>(s.width), s.bits) * static_cast<uint32_t>(s.height), 0);
  std::vector<unsigned char> block(54 + 4 * s.palette.size());
  block[0] = 'B';
  block[1] = 'M';
  BmpWrite32(&block[2], offset + static_cast<uint32_t>(rows.size()));
  BmpWrite32(&block[10], offset);
  RasterHeader h;
  h.headerSize = s.headerSize;
  h.width = s.width;
  h.height = s.height;
  h.planes = s.planes;
  h.bitsPerPixel = s.bits;
  h.compression = s.compression;
  h.imageSize = s.imageSize;
  h.coloursUsed = s.coloursUsed != 0xFFFFFFFF ? s.coloursUsed : static_cast<uint32_t>(s.palette.size());
  WriteRasterHeader(&block[14], h);
  for (std::size_t k = 0; k < s.palette.size(); ++k)
    BmpWrite32(&block[54 + 4 * k], s.palette[k]);
  block.insert(block.end(), rows.begin(), rows.end());
  return block;
}

// A raster's rows (bottom-up) of a 24-bit picture from an OpenCV BGR picture (top-down).
inline std::vector<unsigned char> MatToRows(const cv::Mat& bgr, RasterHeader& header) {
  header = RasterHeader{};
  header.width = bgr.cols;
  header.height = bgr.rows;
  header.bitsPerPixel = 24;
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(bgr.cols), 24);
  header.imageSize = static_cast<uint32_t>(stride * bgr.rows);
  std::vector<unsigned char> rows(stride * bgr.rows, 0);
  for (int y = 0; y < bgr.rows; ++y)
    std::memcpy(&rows[stride * (bgr.rows - 1 - y)], bgr.ptr(y), 3 * static_cast<std::size_t>(bgr.cols));
  return rows;
}

inline cv::Mat RowsToMat(const RasterHeader& header, const unsigned char* rows) {
  cv::Mat bgr(header.height, header.width, CV_8UC3);
  const std::size_t stride = BmpRowStride(static_cast<uint32_t>(header.width), 24);
  for (int y = 0; y < header.height; ++y)
    std::memcpy(bgr.ptr(y), rows + stride * (header.height - 1 - y), 3 * static_cast<std::size_t>(header.width));
  return bgr;
}

// A fresh home folder and host session, English texts.
class HostFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(IO::FileSystem::SetHome(IO::Location::FromNative(home.string())), NoError);
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }

  TempFolder home{"facade"};
};

}  // namespace FacadeTest
