/*
 * Turns a placed picture into a checked grey bitmap, and computed pixels back into a placed
 * picture. PreparePicture reads the element, has the host convert its data, then normalises and
 * checks the block; BuildResultBlock puts header and palette around the command's new pixels, and
 * PlaceResultPicture creates the element. The progress palette opens in the first step and closes
 * in the second, so a command that stops between them has to close it itself.
 */
#include "facade/commands/PicturePipeline.h"

#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_List.h"
#include "facade/FacadeErrors.h"
#include "facade/FacadeMessages.h"
#include "facade/commands/FacadeDialogs.h"
#include "facade/commands/ReferencePoints.h"
#include "facade/raster/Levels.h"
#include "host/api/APIPictures.h"
#include "host/glue/HostCalls.h"
#include "common/services/SurveyServices.h"

namespace {

// The normalised copy of a bitmap block: grey, levels stretched, written back by the image itself. The
// block given is freed. Null after message 1 (no memory) or 13 (a block the image refuses).
GSHandle NormaliseBlock(OwnedHandle& block) {
  BmpImage image;
  const int32_t loaded = image.Load(block.Get());
  // The image works on its own data from here, so the source block is released at once, whether or
  // not loading succeeded; that keeps fewer large blocks alive together.
  block.Reset();
  if (loaded != 1) {
    FacadeShowMessage(loaded == 0 ? kMsgNoMemory : kMsgCorruptedPicture);
    return nullptr;
  }
  if (!ConvertToGrey(image)) {
    image.Clear();
    FacadeShowMessage(kMsgNoMemory);
    return nullptr;
  }
  AutoLevels(image);
  GSHandle normalised = image.SaveToNewBlock();
  image.Clear();
  if (normalised == nullptr)
    FacadeShowMessage(kMsgNoMemory);
  return normalised;
}

// One 'CPIC' step: a new handle of the wanted kind, or null with the host's answer.
GSHandle ConvertKind(int32_t kind, GSHandle data, int32_t wanted, GSErrCode& err) {
  API_PictureHandle source{kind, data};
  API_PictureHandle target{wanted, nullptr};
  err = HostUtilityRequest(HostOps::FourCC("CPIC"), &source, &target);
  if (err != NoError) {
    // A failed conversion may still have left a handle in the target, so it is released here.
    BMKillHandle(&target.data);
    return nullptr;
  }
  // Success without data is turned into an error, so a null result never comes with NoError.
  if (target.data == nullptr)
    err = APIERR_GENERAL;
  return target.data;
}

// The block refused unless its fields describe exactly what it holds and the picture lies unturned.
bool BlockAcceptable(GSConstHandle block, const API_PictureType& picture) {
  const GSSize size = BMGetHandleSize(block);
  if (size < kBmpPaletteOffset)
    return false;
  const auto* p = reinterpret_cast<const unsigned char*>(*block);
  const RasterHeader h = ReadRasterHeader(p + kBmpFileHeaderSize);
  const uint32_t fileSize = BmpRead32(p + 2), dataOffset = BmpRead32(p + 10);
  // Computed in 64 bits so that large dimensions cannot wrap round and match the file size. At 8
  // bits, 5 x 3 pixels take 3 rows of 8 bytes, 24 in all; with 256 colours the offset is 54 + 1024
  // = 1078 and the file size 1102.
  const uint64_t imageSize = static_cast<uint64_t>(h.height) * BmpRowStride(static_cast<uint32_t>(h.width), h.bitsPerPixel);
  return h.width > 0 && h.height > 0 && imageSize + dataOffset == fileSize &&
         4ull * h.coloursUsed + kBmpPaletteOffset == dataOffset && h.planes == 1 && BmpRead16(p + 6) == 0 &&
         BmpRead16(p + 8) == 0 && h.headerSize == kBmpInfoHeaderSize && h.compression == 0 &&
         fileSize <= static_cast<uint64_t>(size) && !picture.mirrored && picture.rotAngle == 0.0;
}

}  // namespace

// Out of memory has two codes, the facade's own and the host's; callers test both through this
// function.
bool IsOutOfMemory(GSErrCode err) { return err == kFacadeOutOfMemory || err == APIERR_MEMFULL; }

OwnedMemo::~OwnedMemo() { HostElementMemoFree(&memo); }

bool GetSelectedPicture(int32_t& index) {
  ZR_List<API_Element> pictures;
  ZR_ReadSelectedElements(pictures, true, APIElem::Picture, false, false, 0);
  if (pictures.GetCount() == 0) {
    FacadeShowMessage(kMsgNoPicture);
    return false;
  }
  if (pictures.GetCount() > 1) {
    FacadeShowMessage(kMsgSeveralPictures);
    return false;
  }
  index = pictures[0].header.index;
  return true;
}

bool PreparePicture(int32_t index, PictureSource& source) {
  OpenProgressPalette();
  // The progress palette closes on every way out, the host's out-of-memory exception included.
  struct ClosesOnFailure {
    bool done = false;
    ~ClosesOnFailure() {
      if (!done)
        CloseProgressPalette();
    }
  } palette;
  OwnedMemo memo;
  source.picture = API_Element{};
  source.picture.header.typeID = APIElem::Picture;
  source.picture.header.index = index;
  if (HostElementGet(&source.picture) != NoError ||
      ZR_GetElementMemoByIndex(&memo.memo, APIElem::Picture, index) != NoError || memo.memo.pictHdl == nullptr)
    return false;
  // Stored bitmaps and PICT data go through the intermediate kind first, as the host converts them.
  const int32_t stored = source.picture.picture.storedKind;
  GSErrCode err = NoError;
  OwnedHandle converted;
  // Borrowed from the memo, which therefore has to live until the conversions are done.
  GSHandle data = reinterpret_cast<GSHandle>(memo.memo.pictHdl);
  if (stored == APIPictKind_PICT || stored == APIPictKind_Bitmap) {
    OwnedHandle intermediate(ConvertKind(stored, data, APIPictKind_JPEG, err));
    if (intermediate.Get() != nullptr)
      converted.Reset(ConvertKind(APIPictKind_JPEG, intermediate.Get(), APIPictKind_Bitmap, err));
  } else {
    converted.Reset(ConvertKind(stored, data, APIPictKind_Bitmap, err));
  }
  if (converted.Get() == nullptr) {
    // Closed before the message so that the palette does not stay up beside it; the guard would
    // act only after the user had answered.
    CloseProgressPalette();
    FacadeShowMessage(IsOutOfMemory(err) ? kMsgNoMemory : kMsgNotConverted);
    return false;
  }
  source.block.Reset(NormaliseBlock(converted));
  if (source.block.Get() == nullptr)
    return false;
  if (!BlockAcceptable(source.block.Get(), source.picture.picture)) {
    const API_PictureType& p = source.picture.picture;
    CloseProgressPalette();
    FacadeShowMessage(p.mirrored || p.rotAngle != 0.0 ? kMsgRotatedOrMirrored : kMsgCorruptedPicture);
    source.block.Reset();
    return false;
  }
  const unsigned char* p = source.block.Bytes();
  source.header = ReadRasterHeader(p + kBmpFileHeaderSize);
  source.dataOffset = BmpRead32(p + 10);
  // On success the palette stays open for the caller's work on the pixels.
  palette.done = true;
  return true;
}

GSHandle BuildResultBlock(const PictureSource& source, const RasterHeader& target, uint32_t fileSize,
                          const unsigned char* pixels) {
  const uint32_t paletteBytes = 4 * target.coloursUsed;
  OwnedHandle result(BMAllocateHandle(static_cast<GSSize>(kBmpPaletteOffset + paletteBytes + target.imageSize), ALLCLEAR, 0));
  // Closes the palette on success and failure alike, ahead of any message.
  CloseProgressPalette();
  if (result.Get() == nullptr) {
    FacadeShowMessage(kMsgNoMemory);
    return nullptr;
  }
  unsigned char* out = result.Bytes();
  out[0] = 'B';
  out[1] = 'M';
  BmpWrite32(out + 2, fileSize);
  // Clears both reserved words at once; BlockAcceptable requires them to be zero.
  BmpWrite32(out + 6, 0);
  // BlockAcceptable has made sure that this offset equals kBmpPaletteOffset plus the palette's
  // bytes, which is where the pixels are copied below.
  BmpWrite32(out + 10, source.dataOffset);
  WriteRasterHeader(out + kBmpFileHeaderSize, target);
  std::memcpy(out + kBmpPaletteOffset, source.Palette(), paletteBytes);
  std::memcpy(out + kBmpPaletteOffset + paletteBytes, pixels, target.imageSize);
  // The levels are stretched again over the changed pixels. NormaliseBlock frees the block built
  // here and returns a new one, which the caller must free.
  return NormaliseBlock(result);
}

GSErrCode PlaceResultPicture(API_Elem_Head& placed, const API_Box& rectangle, ZR_String& name, GSHandle block,
                             int32_t frameValue) {
  placed = API_Elem_Head{};
  API_Element element{};
  // A plain memo rather than an OwnedMemo, whose destructor would free the caller's block.
  API_ElementMemo memo{};
  if (GSErrCode err = FacadeElementDefaults(element, APIElem::Picture); err != NoError)
    return err;
  API_PictureType& p = element.picture;
  element.header.guid = APINULLGuid;
  p.rotAngle = 0;
  p.mirrored = false;
  p.storedKind = APIPictKind_Bitmap;
  p.destBox = rectangle;
  p.origBox = rectangle;
  p.frameValue = frameValue;
  p.afterFrame1 = 6;
  // name is a reference, so the caller's string is shortened too.
  if (name.GetLength() > 31)
    name = name.Mid(0, 31);
  // Clearing the whole field first supplies the terminating zero, which the copy below leaves out.
  std::memset(p.name, 0, sizeof p.name);
  std::memcpy(p.name, name.GetText(), static_cast<std::size_t>(std::max(name.GetLength(), 0)));
  // The host keeps a copy of the picture data; the block stays the caller's.
  memo.pictHdl = reinterpret_cast<char**>(block);
  GSErrCode err = HostElementCreate(&element, &memo);
  if (err != NoError) {
    FacadeShowMessage(kMsgPictureNotCreated);
    return err;
  }
  placed = element.header;
  return NoError;
}

// Any other mode does nothing.
void FacadeRectify(int32_t mode) {
  if (mode == kFacadeStraighten)
    FacadeStraighten();
  else if (mode == kFacadeDelete)
    FacadeDeleteInPicture();
}
