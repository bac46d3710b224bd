// Perspective straightening: the selected picture and its four point pairs (reference points, else an
// alignment object) give the projective transform; every pixel is pushed to its straightened place, the
// result is placed at real size where the user clicks and, when the user names a file, saved in the
// file's picture format and registered as a library item.
#include <cmath>

#include "common/elements/ZR_Elements.h"
#include "common/files/ZR_Location.h"
#include "common/geometry/ZR_Geometry.h"
#include "common/pictures/ZR_Pictures.h"
#include "facade/FacadeErrors.h"
#include "facade/FacadeMessages.h"
#include "facade/commands/FacadeDialogs.h"
#include "facade/commands/PicturePipeline.h"
#include "facade/commands/ReferencePoints.h"
#include "facade/geometry/Boundary.h"
#include "facade/raster/Rectification.h"
#include "host/api/APIPictures.h"
#include "host/glue/HostCalls.h"
#include "common/services/LibraryFiles.h"

namespace {

constexpr double kRealPointTolerance = 1e-7;
constexpr int32_t kPictureLibraryItem = 11;

// Four different real points, and no plan point on the segment joining two others.
bool PointPairsUsable(const API_Coord plan[4], const API_Coord real[4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (ZR_PointsEqual(real[i], real[j], kRealPointTolerance))
        return false;
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        if (i != p && j != p && !PointOnSegment(kOnSegmentNot, plan[p], plan[i], plan[j]))
          return false;
  return true;
}

// The block in the file's format: a bitmap as it is, anything else converted by the host into `data`.
// False after message 38 when the host cannot convert it (a file of that name would otherwise hold a
// bitmap).
bool BlockForFile(GSHandle block, int32_t kind, OwnedHandle& data) {
  if (kind == 1)
    return true;
  GSHandle converted = nullptr;
  const bool done = ZR_ConvertPictureByMime(1, block, kind, &converted) && converted != nullptr;
  data.Reset(converted);
  if (!done) {
    data.Reset();
    FacadeShowMessage(kMsgNotConverted);
  }
  return done;
}

void SaveResultFile(const ZR_String& path, GSHandle block) {
  ZR_Location file(path.GetText());
  const int32_t kind = ZR_ImageTypeFromExtension(file.GetExtension().GetText());
  OwnedHandle converted;
  if (!BlockForFile(block, kind, converted))
    return;
  if (!WriteBlockToFile(path.GetText(), converted.Get() != nullptr ? converted.Get() : block, kind == 5)) {
    FacadeShowMessage(kMsgFileNotWritten);
    return;
  }
  StairRegisterLibPartFile(path.GetText(), kPictureLibraryItem, nullptr);
}

}  // namespace

void FacadeStraighten() {
  int32_t index = 0;
  if (!GetSelectedPicture(index))
    return;
  int32_t pointPart = 0, alignmentPart = 0;
  if (FindReferenceLibParts(pointPart, alignmentPart) != 0)
    return;
  API_Coord plan[4] = {}, real[4] = {};
  int32_t count = 0;
  if (!GatherReferencePoints(count, plan, real, pointPart) || count != 4) {
    const int32_t answer = AlignmentToPointPairs(plan, real, alignmentPart);
    if (answer != 0) {
      FacadeShowMessage(answer == 26 ? kMsgUnusablePoints : kMsgNoPointPairs);
      return;
    }
  }
  if (!PointPairsUsable(plan, real)) {
    FacadeShowMessage(kMsgUnusablePoints);
    return;
  }
  PictureSource source;
  if (!PreparePicture(index, source))
    return;
  const API_Box& box = source.picture.picture.destBox;
  double from[8], to[8];
  for (int i = 0; i < 4; ++i) {
    from[2 * i] = plan[i].x;
    from[2 * i + 1] = plan[i].y;
    to[2 * i] = real[i].x;
    to[2 * i + 1] = real[i].y;
  }
  ProjectiveTransform transform;
  if (BuildProjectiveTransform(from, to, source.header.width, source.header.height, box.xMin, box.yMin,
                               box.xMax - box.xMin, box.yMax - box.yMin, transform) != 0) {
    CloseProgressPalette();  // a singular system: nothing to say beyond the picture not changing
    return;
  }
  RectifiedFrame frame;
  if (PlanRectifiedRaster(transform, source.header, source.dataOffset, frame) != 0) {
    CloseProgressPalette();
    FacadeShowMessage(kMsgUnusablePoints);
    return;
  }
  OwnedHandle pixels(BMAllocateHandle(static_cast<GSSize>(frame.header.imageSize), 0, 0));
  if (pixels.Get() == nullptr ||
      RectifyRaster(transform, source.header, source.Pixels(), source.Palette(), frame, pixels.Bytes()) != NoError) {
    CloseProgressPalette();
    FacadeShowMessage(kMsgNoMemory);
    return;
  }
  OwnedHandle result(BuildResultBlock(source, frame.header, frame.fileSize, pixels.Bytes()));
  pixels.Reset();
  if (result.Get() == nullptr)
    return;
  API_Coord3D corner{};
  if (InputPlanPoint(0, nullptr, corner) != NoError)
    return;
  const API_Box rectangle{corner.x, corner.y, corner.x + frame.dX, corner.y + frame.dY};
  ZR_String path("");
  const bool chosen = ChooseResultFile(path);
  ZR_String name = chosen ? ZR_Location(path.GetText()).GetBaseName() : ZR_String(source.picture.picture.name);
  API_Elem_Head placed{};
  const GSErrCode err = PlaceResultPicture(placed, rectangle, name, result.Get(), source.picture.picture.frameValue);
  if (IsOutOfMemory(err))
    FacadeShowMessage(kMsgNoMemory);
  if (err == NoError && chosen)
    SaveResultFile(path, result.Get());
  ZR_Rebuild(1);
}
