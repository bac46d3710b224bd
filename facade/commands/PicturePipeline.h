#pragma once
// The picture work that Perspective straightening and Delete share: the selected picture element read,
// its data converted by the host into a bitmap block, turned grey with its levels stretched, checked,
// and at the end the result block built, normalised again and placed as a new picture.
//
// Every function that ends the command on a failure has shown its message, closed the progress
// palette and freed what it made; the caller only stops. What the commands hold is owned by objects that
// give it back also when the host's out-of-memory exception ends a command midway.
#include <cstdint>

#include "common/text/ZR_String.h"
#include "facade/raster/BmpImage.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"
#include "host/gsroot/MemoryManager.h"

constexpr int32_t kFacadeStraighten = 3;
constexpr int32_t kFacadeDelete = 4;

// Messages of the picture commands.
enum : int32_t {
  kMsgNoMemory = 1,
  kMsgNoPicture = 10,
  kMsgSeveralPictures = 11,
  kMsgCorruptedPicture = 13,
  kMsgUnusablePoints = 26,
  kMsgNoPointPairs = 35,
  kMsgPictureNotCreated = 36,
  kMsgNotConverted = 38,
  kMsgRotatedOrMirrored = 41,
  kMsgFileNotWritten = 43,
};

// A host handle the command owns: freed when the owner goes, also when the host's out-of-memory exception
// unwinds the command.
class OwnedHandle {
public:
  explicit OwnedHandle(GSHandle handle = nullptr) : handle_(handle) {}
  ~OwnedHandle() { BMKillHandle(&handle_); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  GSHandle Get() const { return handle_; }
  // Frees the one held and takes the new one.
  void Reset(GSHandle handle = nullptr) {
    BMKillHandle(&handle_);
    handle_ = handle;
  }
  unsigned char* Bytes() const { return reinterpret_cast<unsigned char*>(*handle_); }

private:
  GSHandle handle_;
};

// An element memo the command owns.
struct OwnedMemo {
  API_ElementMemo memo{};
  OwnedMemo() = default;
  OwnedMemo(const OwnedMemo&) = delete;
  OwnedMemo& operator=(const OwnedMemo&) = delete;
  ~OwnedMemo();
};

// The selected picture: message 10 for none, 11 for several; true with its element index.
bool GetSelectedPicture(int32_t& index);

// The source after steps P1-P5: the picture element and its normalised bitmap block (owned).
struct PictureSource {
  API_Element picture{};
  OwnedHandle block;
  RasterHeader header;
  uint32_t dataOffset = 0;

  const unsigned char* Palette() const { return block.Bytes() + kBmpPaletteOffset; }
  const unsigned char* Pixels() const { return block.Bytes() + dataOffset; }
};

// P1-P5: the progress palette opened, the picture read and converted, grey and levelled, checked. True
// with the source ready (the progress palette still open).
bool PreparePicture(int32_t index, PictureSource& source);

// P7-P8: the result block from the target header and pixels, with the source's palette; the progress
// palette closed; the block normalised again. A new block, or null after message 1.
GSHandle BuildResultBlock(const PictureSource& source, const RasterHeader& target, uint32_t fileSize,
                          const unsigned char* pixels);

// A new picture of the block (copied by the host) in the rectangle, named name cut to 31 characters (and
// handed back cut): the host's answer, with the new element's head; message 3 when the defaults cannot
// be read, 36 when the picture cannot be created (and 1 when the host ran out of memory).
GSErrCode PlaceResultPicture(API_Elem_Head& placed, const API_Box& rectangle, ZR_String& name, GSHandle block,
                             int32_t frameValue);

// Whether the host's answer means it ran out of memory.
bool IsOutOfMemory(GSErrCode err);

// The palette's Perspective straightening (mode 3) and Delete (mode 4).
void FacadeRectify(int32_t mode);
void FacadeStraighten();
void FacadeDeleteInPicture();
