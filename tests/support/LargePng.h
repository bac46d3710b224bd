#pragma once
// A picture file that announces a size without the cost of it: a grey one-bit PNG, every pixel black,
// built by hand, a few kilobytes for width x height pixels (20000 x 20000 in about 50 KB). Tests that use
// it link zlib.
#include <cstdint>
#include <string>

#include <zlib.h>

inline std::string MakeLargePng(uint32_t width, uint32_t height) {
  auto big32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<char>(v >> shift));
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  auto chunk = [&](const char* type, const std::string& data) {
    big32(png, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    png += typed;
    big32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  };
  std::string header;
  big32(header, width);
  big32(header, height);
  header += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, deflate, no filter, not interlaced
  chunk("IHDR", header);
  const std::string rows = [&] {
    std::string row(1 + (width + 7) / 8, '\0');
    std::string all;
    all.reserve(row.size() * height);
    for (uint32_t y = 0; y < height; ++y)
      all += row;
    return all;
  }();
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), Z_BEST_SPEED);
  packed.resize(size);
  chunk("IDAT", packed);
  chunk("IEND", "");
  return png;
}

