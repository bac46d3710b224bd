#include "terrain/tools/imports/PointFileReader.h"

#include <algorithm>
#include <cmath>

#include "host/api/HostOperations.h"
#include "host/glue/HostCalls.h"

namespace {
constexpr int32_t kBufferSize = 1 << 16;
}

bool PointFileReader::OpenFile() {
  CloseFile();
  file = new ZR_File(path);
  int32_t length = 0;
  if (file->Open(0) != 0 || file->GetLength(length) != 0 || length < 0) {
    CloseFile();
    return false;
  }
  size = static_cast<uint32_t>(length);
  readFailed = lineTooLong = false;
  SeekTo(0);
  return true;
}

void PointFileReader::CloseFile() {
  if (file == nullptr)
    return;
  file->Close();
  delete file;
  file = nullptr;
  buffer_.clear();
}

void PointFileReader::SeekTo(uint32_t where) {
  // A reading from the start (the preview, the points) meets a too long line anew: the bytes before it
  // are there to be read.
  if (where == 0 && lineTooLong)
    readFailed = lineTooLong = false;
  position = std::min(where, size);
  // Keep the buffer when the position stays inside it (a step back after a carriage return).
  if (position < bufferStart_ || position >= bufferStart_ + buffer_.size()) {
    buffer_.clear();
    bufferStart_ = position;
  }
}

bool PointFileReader::FillBuffer() {
  buffer_.clear();
  bufferStart_ = position;
  if (file == nullptr || readFailed)
    return false;
  const int32_t want = static_cast<int32_t>(std::min<uint32_t>(kBufferSize, size - position));
  buffer_.resize(static_cast<std::size_t>(want));
  int32_t got = 0;
  if (file->Seek(static_cast<int32_t>(position)) != 0 || file->Read(buffer_.data(), want, &got) != 0 || got <= 0) {
    buffer_.clear();
    readFailed = true;
    return false;
  }
  buffer_.resize(static_cast<std::size_t>(got));
  return true;
}

int PointFileReader::NextByte() {
  if (position >= size)
    return -1;
  if (position < bufferStart_ || position >= bufferStart_ + buffer_.size()) {
    if (!FillBuffer())
      return -1;
  }
  const unsigned char byte = buffer_[position - bufferStart_];
  ++position;
  return byte;
}

std::string PointFileReader::ReadLineText() {
  std::string line;
  ReadLineInto(line);
  return line;
}

void PointFileReader::ReadLineInto(std::string& line) {
  line.clear();
  for (;;) {
    if (position >= size)
      break;
    if (position < bufferStart_ || position >= bufferStart_ + buffer_.size()) {
      // After a failed read the bytes end here: the position goes to the end, so that no caller reading
      // up to it waits for a line that never comes.
      if (!FillBuffer()) {
        position = size;
        break;
      }
    }
    // The rest of the line within the buffer at once.
    const unsigned char* begin = buffer_.data() + (position - bufferStart_);
    const unsigned char* end = buffer_.data() + buffer_.size();
    const unsigned char* stop = begin;
    while (stop < end && *stop != '\n' && *stop != '\r')
      ++stop;
    line.append(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(stop - begin));
    position += static_cast<uint32_t>(stop - begin);
    if (line.size() > kPointFileLongestLine) {
      // No point or DXF value needs such a line: the file is refused as unreadable, and what was taken
      // of the line stays within the limit.
      line.resize(kPointFileLongestLine);
      lineTooLong = readFailed = true;
      position = size;
      buffer_.clear();
      break;
    }
    if (stop == end)
      continue;
    ++position;
    if (*stop == '\r') {
      const int next = NextByte();
      if (next >= 0 && next != '\n')
        SeekTo(position - 1);
    }
    break;
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) {
    line.clear();
    return;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  line.erase(0, first);
}

int64_t PointFileReader::CellOf(double v) const {
  // Far-away coordinates share the outermost cells; the distance test itself stays exact.
  const double cell = std::floor(v / cellSize_);
  return static_cast<int64_t>(std::clamp(cell, -1e15, 1e15));
}

uint64_t PointFileReader::CellKey(int64_t cx, int64_t cy) const {
  return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy);
}

bool PointFileReader::NearAccepted(double x, double y) const { return AcceptedNear(x, y) >= 0; }

int32_t PointFileReader::AcceptedNear(double x, double y) const {
  if (!(filterDistance > 0.0) || acceptedXY_.empty())
    return -1;
  const double limit = filterDistance * filterDistance;
  if (cellSize_ != filterDistance) {
    // The filter distance changed since the points were gathered: look at each of them.
    for (std::size_t i = 0; i < acceptedXY_.size(); i += 2) {
      const double dx = acceptedXY_[i] - x;
      if (std::fabs(dx) >= filterDistance)
        continue;
      const double dy = acceptedXY_[i + 1] - y;
      if (dx * dx + dy * dy < limit)
        return static_cast<int32_t>(i / 2);
    }
    return -1;
  }
  // The first accepted of the near ones, as the plain scan finds it, whichever cell it lies in.
  int32_t first = -1;
  const int64_t cx = CellOf(x), cy = CellOf(y);
  for (int64_t i = cx - 1; i <= cx + 1; ++i)
    for (int64_t j = cy - 1; j <= cy + 1; ++j) {
      const auto it = cells_.find(CellKey(i, j));
      if (it == cells_.end())
        continue;
      for (int32_t k : it->second) {
        if (first >= 0 && k >= first)
          break;  // a cell lists its points in the order they were accepted
        const double dx = acceptedXY_[2 * static_cast<std::size_t>(k)] - x;
        const double dy = acceptedXY_[2 * static_cast<std::size_t>(k) + 1] - y;
        if (dx * dx + dy * dy < limit)
          first = k;
      }
    }
  return first;
}

void PointFileReader::Accept(double x, double y) {
  if (cellSize_ != filterDistance && filterDistance > 0.0) {
    cellSize_ = filterDistance;
    cells_.clear();
    for (std::size_t i = 0; i < acceptedXY_.size(); i += 2)
      cells_[CellKey(CellOf(acceptedXY_[i]), CellOf(acceptedXY_[i + 1]))].push_back(static_cast<int32_t>(i / 2));
  }
  const auto index = static_cast<int32_t>(acceptedXY_.size() / 2);
  acceptedXY_.push_back(x);
  acceptedXY_.push_back(y);
  if (cellSize_ > 0.0)
    cells_[CellKey(CellOf(x), CellOf(y))].push_back(index);
  boxMinX = std::min(boxMinX, x);
  boxMinY = std::min(boxMinY, y);
  boxMaxX = std::max(boxMaxX, x);
  boxMaxY = std::max(boxMaxY, y);
}

void PointFileReader::ResetAccepted() {
  acceptedXY_.clear();
  cells_.clear();
  cellSize_ = filterDistance > 0.0 ? filterDistance : 0.0;
  boxMinX = boxMinY = DBL_MAX;
  boxMaxX = boxMaxY = -DBL_MAX;
  pointsRead = 0;
  pointsImported = 0;
}

void ZoomToFitPlan() { HostAutomationRequest(HostOps::FourCC("ZOOM"), nullptr, nullptr); }

std::string PointFileReader::BadLineDetail() const {
  if (badLine <= 0)
    return {};
  // A long line is cut: the message names it, it need not show all of it.
  constexpr std::size_t kShown = 60;
  std::string shown = badLineText.substr(0, kShown);
  if (badLineText.size() > kShown)
    shown += "...";
  return "Line " + std::to_string(badLine) + ": " + shown;
}
