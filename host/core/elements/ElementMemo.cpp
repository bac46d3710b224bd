// Element memos: between the caller's handles and the stored arrays.
#include <cmath>
#include <cstring>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/gsroot/MemoryManager.h"
#include "host/core/project/ProjectReader.h"

namespace HostCore {

namespace {

// The element count is the handle's size in bytes divided by the size of T, so 40 bytes of doubles
// give 5 and an incomplete last item is dropped. The data is copied byte by byte, which needs a
// trivially copyable T, and the handle stays the caller's.
template <typename T>
std::vector<T> FromHandle(T** handle) {
  std::vector<T> v;
  if (handle == nullptr || *handle == nullptr)
    return v;
  std::size_t n = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
  v.resize(n);
  if (n > 0)
    std::memcpy(v.data(), *handle, n * sizeof(T));
  return v;
}

// A new handle holding the array; null for an empty array. `failed` is set when memory cannot be had.
template <typename T>
T** ToHandle(const std::vector<T>& v, bool& failed) {
  if (v.empty())
    return nullptr;
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(v.size() * sizeof(T)), ALLCLEAR, 0);
  if (h == nullptr) {
    // The flag is set here but not cleared on success, so MemoToApi can pass one flag through many
    // calls and test it once.
    failed = true;
    return nullptr;
  }
  std::memcpy(*h, v.data(), v.size() * sizeof(T));
  return reinterpret_cast<T**>(h);
}

// With a terminator the handle is one byte longer than the text, and that byte stays zero from the
// cleared allocation: "abc" takes 4 bytes. Empty input gives null without a terminator and a
// one-byte handle with it.
GSHandle BytesToHandle(const std::string& bytes, bool withTerminator, bool& failed) {
  if (bytes.empty() && !withTerminator)
    return nullptr;
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size() + (withTerminator ? 1 : 0)), ALLCLEAR, 0);
  if (h == nullptr) {
    failed = true;
    return nullptr;
  }
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// The handle is taken by reference so that the caller's field becomes null and no longer points at
// released memory.
template <typename T>
void Kill(T**& handle) {
  GSHandle h = reinterpret_cast<GSHandle>(handle);
  BMKillHandle(&h);
  handle = nullptr;
}

// The limit itself passes; NaN and both infinities fail.
bool InRange(double v) { return std::isfinite(v) && std::fabs(v) <= kProjectRealLimit; }

}  // namespace

// Returns null for a sound polygon, else a text naming the first fault. Vertices count from 1, as
// index 0 of coords is an unused slot, and pends holds a leading 0 and then the last vertex of
// each contour.
const char* PolygonFault(const std::vector<API_Coord>& coords, const std::vector<int32_t>& pends,
                         const std::vector<API_PolyArc>& parcs) {
  // An empty polygon may still carry contour ends, provided they are all 0.
  if (coords.size() <= 1) {
    for (int32_t end : pends)
      if (end != 0)
        return "contour ends without coordinates";
    return parcs.empty() ? nullptr : "arcs without coordinates";
  }
  int32_t n = static_cast<int32_t>(coords.size() - 1);
  // For two contours of four vertices each, coords has 9 entries, n is 8 and pends must be {0, 4,
  // 8}.
  if (pends.size() < 2 || pends.front() != 0 || pends.back() != n)
    return "the contour ends do not close the coordinates";
  // Strictly rising ends mean that every contour has at least one vertex; {0, 4, 4} is refused.
  for (std::size_t i = 1; i < pends.size(); ++i)
    if (pends[i] <= pends[i - 1])
      return "the contour ends do not rise";
  for (const API_PolyArc& arc : parcs)
    if (arc.begIndex < 1 || arc.begIndex > n || arc.endIndex < 1 || arc.endIndex > n)
      return "an arc names a vertex beyond the coordinates";
  return nullptr;
}

// The polygon's structure is checked first, then the numbers. The slot at index 0 of coords is
// checked like the rest, so it too must hold a finite number.
const char* MemoFault(const StoredMemo& m) {
  if (const char* fault = PolygonFault(m.coords, m.pends, m.parcs))
    return fault;
  for (const API_Coord& c : m.coords)
    if (!InRange(c.x) || !InRange(c.y)) return "a coordinate is not finite or beyond +-1e15";
  for (const API_PolyArc& a : m.parcs)
    if (!InRange(a.arcAngle)) return "an arc angle is not finite";
  for (double z : m.meshPolyZ)
    if (!InRange(z)) return "a mesh level is not finite or beyond +-1e15";
  for (const API_MeshLevelCoord& p : m.meshLevelCoords)
    if (!InRange(p.c.x) || !InRange(p.c.y) || !InRange(p.c.z)) return "a level point is not finite or beyond +-1e15";
  for (const API_SplineDir& d : m.bezierDirs)
    if (!InRange(d.lenPrev) || !InRange(d.lenNext) || !InRange(d.dirAng)) return "a spline direction is not finite";
  return nullptr;
}

// The mask chooses the groups to take over. Within a chosen group a null handle clears the stored
// data when withDelete is set and keeps it otherwise. All work is done on a copy, so a failure
// leaves stored as it was.
GSErrCode MemoFromApi(const API_ElementMemo& memo, uint32_t memoMask, bool withDelete, StoredMemo& stored) {
  StoredMemo next = stored;
  if (memoMask & APIMemoMask_Polygon) {
    // The four polygon arrays are replaced as one set, decided by coords alone: with coords given,
    // a null parcs removes the old arcs even without withDelete. Arcs kept from the old outline
    // could name vertices the new one lacks.
    if (memo.coords != nullptr || withDelete) {
      next.coords = FromHandle(memo.coords);
      next.pends = FromHandle(memo.pends);
      next.parcs = FromHandle(memo.parcs);
      next.vertexIDs = FromHandle(memo.vertexIDs);
      // A polygon given without contour ends is one contour.
      if (next.coords.size() > 1 && next.pends.empty())
        next.pends = {0, static_cast<int32_t>(next.coords.size() - 1)};
    }
  }
  if (memoMask & APIMemoMask_MeshLevels) {
    // Unlike the polygon, each mesh array is decided by its own handle.
    if (memo.meshPolyZ != nullptr || withDelete) next.meshPolyZ = FromHandle(memo.meshPolyZ);
    if (memo.meshLevelCoords != nullptr || withDelete) next.meshLevelCoords = FromHandle(memo.meshLevelCoords);
    if (memo.meshLevelEnds != nullptr || withDelete) next.meshLevelEnds = FromHandle(memo.meshLevelEnds);
  }
  if ((memoMask & APIMemoMask_AddPars) && (memo.params != nullptr || withDelete)) {
    GSHandle copy = memo.params != nullptr ? DuplicateParameters(memo.params) : nullptr;
    // A null copy is a failure only if there was something to copy; otherwise it clears the
    // parameters.
    if (memo.params != nullptr && copy == nullptr)
      return APIERR_MEMFULL;
    next.params = StoredParams(copy);
  }
  if ((memoMask & APIMemoMask_TextContent) && (memo.textContent != nullptr || withDelete)) {
    next.textContent.clear();
    if (memo.textContent != nullptr && *memo.textContent != nullptr) {
      GSSize size = BMGetHandleSize(memo.textContent);
      // The text ends at its first zero byte or at the end of the handle, so a missing terminator
      // does not cause a read past the block.
      next.textContent.assign(*memo.textContent, strnlen(*memo.textContent, static_cast<std::size_t>(size)));
    }
  }
  if ((memoMask & APIMemoMask_SplineDirs) && (memo.bezierDirs != nullptr || withDelete))
    next.bezierDirs = FromHandle(memo.bezierDirs);
  if ((memoMask & APIMemoMask_Picture) && (memo.pictHdl != nullptr || withDelete)) {
    next.picture.clear();
    // Picture data may contain zero bytes, so it is taken by the handle's full size.
    if (memo.pictHdl != nullptr && *memo.pictHdl != nullptr)
      next.picture.assign(*memo.pictHdl, static_cast<std::size_t>(BMGetHandleSize(memo.pictHdl)));
  }
  // What could not be saved and loaded back is refused here, with the caller's memo untouched.
  if (MemoFault(next) != nullptr)
    return APIERR_BADPARS;
  stored = std::move(next);
  return NoError;
}

// Handles already in memo are overwritten, not released, so the caller must free a used memo
// first. The new handles belong to the caller, to be released with MemoFreeApi.
GSErrCode MemoToApi(const StoredMemo& stored, uint32_t memoMask, API_ElementMemo& memo) {
  memo = API_ElementMemo{};
  bool failed = false;
  if (memoMask & APIMemoMask_Polygon) {
    memo.coords = ToHandle(stored.coords, failed);
    memo.pends = ToHandle(stored.pends, failed);
    memo.parcs = ToHandle(stored.parcs, failed);
    memo.vertexIDs = ToHandle(stored.vertexIDs, failed);
  }
  if (memoMask & APIMemoMask_MeshLevels) {
    memo.meshPolyZ = ToHandle(stored.meshPolyZ, failed);
    memo.meshLevelCoords = ToHandle(stored.meshLevelCoords, failed);
    memo.meshLevelEnds = ToHandle(stored.meshLevelEnds, failed);
  }
  if ((memoMask & APIMemoMask_AddPars) && stored.params.Get() != nullptr) {
    memo.params = stored.params.Duplicate();
    failed = failed || memo.params == nullptr;
  }
  // Empty text is held back here, as BytesToHandle would turn it into a one-byte handle instead of
  // null.
  if ((memoMask & APIMemoMask_TextContent) && !stored.textContent.empty())
    memo.textContent = BytesToHandle(stored.textContent, true, failed);
  if (memoMask & APIMemoMask_SplineDirs)
    memo.bezierDirs = ToHandle(stored.bezierDirs, failed);
  if (memoMask & APIMemoMask_Picture)
    memo.pictHdl = BytesToHandle(stored.picture, false, failed);
  // Handles made before the failure are released, so the caller gets an empty memo with the error.
  if (failed) {
    MemoFreeApi(memo);
    return APIERR_MEMFULL;
  }
  return NoError;
}

void MemoFreeApi(API_ElementMemo& memo) {
  Kill(memo.coords);
  Kill(memo.pends);
  Kill(memo.parcs);
  Kill(memo.vertexIDs);
  Kill(memo.meshPolyZ);
  Kill(memo.meshLevelCoords);
  Kill(memo.meshLevelEnds);
  // Parameters are released by their own function, not by Kill.
  DisposeParameters(memo.params);
  Kill(memo.textContent);
  Kill(memo.bezierDirs);
  Kill(memo.pictHdl);
  memo = API_ElementMemo{};
}

// The counts in the record are derived from the memo arrays, so counts supplied by a caller do not
// matter. It has to run after each change of the outline and before the element is stored.
void SyncPolyCounts(StoredElement& element) {
  API_Element& r = element.record;
  API_PolyCounts* counts = nullptr;
  switch (r.header.typeID) {
    case APIElem::Wall: counts = &r.wall.poly; break;
    case APIElem::Zone: counts = &r.zone.poly; break;
    // Roofs keep their outline counts in the slab record.
    case APIElem::Slab: case APIElem::Roof: counts = &r.slab.poly; break;
    case APIElem::Mesh: counts = &r.mesh.poly; break;
    case APIElem::Fill: counts = &r.hatch.poly; break;
    case APIElem::PolyLine: counts = &r.polyLine.poly; break;
    case APIElem::Spline: r.spline.nFit = static_cast<int32_t>(element.memo.coords.size() > 0 ? element.memo.coords.size() - 1 : 0); return;
    default: return;
  }
  const StoredMemo& m = element.memo;
  // Both arrays have a leading entry that does not count: 5 coordinates with ends {0, 4} give
  // nCoords 4 and nSubPolys 1. An empty array and one with only that entry both give 0.
  counts->nCoords = m.coords.size() > 1 ? static_cast<int32_t>(m.coords.size() - 1) : 0;
  counts->nSubPolys = m.pends.size() > 1 ? static_cast<int32_t>(m.pends.size() - 1) : 0;
  counts->nArcs = static_cast<int32_t>(m.parcs.size());
  if (r.header.typeID == APIElem::Mesh)
    r.mesh.nLevelLines = m.meshLevelEnds.size() > 1 ? static_cast<int32_t>(m.meshLevelEnds.size() - 1) : 0;
}

}  // namespace HostCore
