#pragma once
// What the two survey-point file readers (text point files and DXF files) share: the file being read,
// the settings of the points they create, the filter and the box of the accepted points, the offset
// and area of the import and the counts shown to the user. The readers' operations come with them.
#include <cfloat>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/files/ZR_File.h"
#include "common/text/ZR_String.h"
#include "terrain/model/settings/ToolSettings.h"

// At most this many points are offered by one reading of a file, and at most this many accepted.
constexpr int32_t kPointFileMaxPoints = 3000;
// The longest line a point file may hold (64 KB); a longer one makes the file unreadable.
constexpr std::size_t kPointFileLongestLine = 65536;

class TextPointFileReader;
struct DxfReader;
struct PointFileReader;

// The dialogs the readers run: the text file options (32500), the DXF options (32510) and the results
// (32501); each true after OK. The commands hand in the add-on's own.
class PointFileDialogs {
public:
  virtual ~PointFileDialogs() = default;
  virtual bool TextOptions(TextPointFileReader& reader) = 0;
  virtual bool DxfOptions(DxfReader& reader) = 0;
  virtual bool Results(PointFileReader& reader) = 0;
};

struct PointFileReader {
  PointFileReader() = default;
  virtual ~PointFileReader() { CloseFile(); }
  PointFileReader(const PointFileReader&) = delete;
  PointFileReader& operator=(const PointFileReader&) = delete;

  int32_t textFile = 1;  // 1: a text point file; the DXF command sets 0
  ZR_String path{""};
  ZR_File* file = nullptr;  // the open file while reading; owned while open
  uint32_t size = 0;
  uint32_t position = 0;
  PointSettings pointSettings;  // pen, layer, code and number of the created points
  double filterDistance = 0.1;  // metres: nearer points than this to an accepted one are skipped
  double boxMinX = DBL_MAX, boxMinY = DBL_MAX, boxMaxX = -DBL_MAX, boxMaxY = -DBL_MAX;
  double offsetX = 0.0, offsetY = 0.0;
  uint8_t limitedImport = 0;
  double areaX1 = 0.0, areaY1 = 0.0, areaX2 = 0.0, areaY2 = 0.0;  // in file coordinates
  int32_t pointsRead = 0;
  int32_t pointsImported = 0;
  int32_t importAgain = 0;
  PointFileDialogs* dialogs = nullptr;  // never owned
  // The first line of the file that refused it (1-based; 0 while none did) and its text, which the
  // message of the refused reading names.
  int32_t badLine = 0;
  std::string badLineText;
  // Keeps the line as the refusing one unless an earlier line refused the file already.
  void NoteBadLine(int32_t number, const std::string& text) {
    if (badLine == 0) {
      badLine = number;
      badLineText = text;
    }
  }
  // "Line 12: 12.5m", the detail of the message of a refused reading; empty when no line refused it.
  std::string BadLineDetail() const;

  // --- The file, read through a buffer so that a byte costs no call into the file layer. ---
  // Opens the file at the path for reading and takes its size (position 0); false when it cannot.
  bool OpenFile();
  void CloseFile();
  // Moves the position (within 0..size).
  void SeekTo(uint32_t where);
  // The byte at the position, which moves on by one; -1 at the end of the file or after a read error.
  int NextByte();
  bool AtEnd() const { return position >= size; }
  // A read of the file failed after it was opened (the bytes are then taken as ending there).
  bool readFailed = false;
  // A line was longer than kPointFileLongestLine: the reading stopped there, as after a failed read.
  bool lineTooLong = false;
  // One line from the position: up to a line feed (dropped), or a carriage return (dropped, with a line
  // feed right after it), or the end of the file; without leading and trailing blanks (tabs stay). A
  // line longer than kPointFileLongestLine comes cut to it and ends the reading (lineTooLong).
  std::string ReadLineText();
  // The same into the string (its room kept for the next line).
  void ReadLineInto(std::string& line);

  // --- Accepted points. ---
  // Whether an accepted point lies nearer (in plan) than the filter distance.
  bool NearAccepted(double x, double y) const;
  // The first accepted point (by its place in the order of acceptance) nearer than the filter distance;
  // -1 when there is none.
  int32_t AcceptedNear(double x, double y) const;
  // Records an accepted point for the filter and widens the box.
  void Accept(double x, double y);
  // Forgets the accepted points, the box and the counts before a new reading.
  void ResetAccepted();
  // Whether the point lies in the import area (bounds included); used only with the limited import.
  bool InsideArea(double x, double y) const {
    return areaX1 <= x && x <= areaX2 && areaY1 <= y && y <= areaY2;
  }

private:
  bool FillBuffer();
  std::vector<unsigned char> buffer_;
  uint32_t bufferStart_ = 0;  // file position of buffer_[0]
  // The accepted points in a uniform grid of cells as wide as the filter distance, so that the nearness
  // test looks at nine cells instead of every point.
  std::vector<double> acceptedXY_;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
  double cellSize_ = 0.0;
  uint64_t CellKey(int64_t cx, int64_t cy) const;
  int64_t CellOf(double v) const;
};

// Sends the host's automation request "ZOOM" without parameters: the plan shows everything.
void ZoomToFitPlan();
