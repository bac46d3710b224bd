// The contour-line tool: the object of "GD3_CONTOURLINES" that every terrain carries.
#include "terrain/tools/ContourLines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "terrain/model/reactions/TerrainReactions.h"
#include "host/api/HostOperations.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

constexpr int32_t kStatusModify = 43;
constexpr const char* kContourPart = "GD3_CONTOURLINES";
constexpr const char* kIdentifierText = "Glendomar 3.0";

// Parameter numbers of the object that the tool writes beside the settings.
constexpr int32_t kParamA = 0, kParamB = 1, kParamMacroName = 30, kParamSlopes = 46, kParamContour = 47,
                  kParamDepth = 48;

// Frees a memo on every path.
struct Memo {
  API_ElementMemo memo{};
  Memo() = default;
  Memo(const Memo&) = delete;
  Memo& operator=(const Memo&) = delete;
  ~Memo() { HostElementMemoFree(&memo); }
};

// Closes the undo step the tool opened, on every path.
struct UndoStep {
  UndoStep() { ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
  ~UndoStep() { ZR_EndUndoCommand(); }
};

bool ReadTerrain(const API_Elem_Head& head, API_Element& terrain) {
  terrain = API_Element{};
  terrain.header = head;
  return ZR_GetElementByGuid(&terrain, head.guid, APIElem::Mesh) == NoError;
}

}  // namespace

ContourLineCls::ContourLineCls(CommandSettings& manager, ContourLineUi* ui) : manager_(manager), ui_(ui) {
  settings.Clear();
  drawSettings = ContourDrawSettings{};
}

void ContourLineCls::EditDefaultSettings(bool showDepth) {
  settings = manager_.contourLineSettings;
  std::fill(std::begin(changed), std::end(changed), uint8_t{0});
  if (ui_ == nullptr)
    return;
  bool confirmed = false;
  if (showDepth) {
    uint16_t show3D = 0;
    confirmed = ui_->RunShowDepthDialog(settings, changed, minLevel, maxLevel, false, true, false, show3D);
  } else {
    confirmed = ui_->RunContourDialog(settings, changed, minLevel, maxLevel, false);
  }
  if (confirmed)
    manager_.contourLineSettings = settings;
}

int32_t ContourLineCls::EditForTerrain(const API_Elem_Head& terrainHead, bool showDepth) {
  UndoStep step;
  API_Element terrain{};
  bool found = false;
  bool isContour = false;
  uint16_t show3D = 0;
  if (!ReadTerrain(terrainHead, terrain) || !LoadTerrain(terrain, true) || !FindLinkedObjects(found) ||
      !LoadSettings(isContour, showDepth, show3D))
    return kStatusModify;

  const int32_t n = linked.GetCount();
  if (ui_ != nullptr)
    ui_->LinkedObjectsFound(n);
  bool show3DChanged = false;
  ContourLineSettings edited = settings;
  uint8_t flags[kContourChangeCount] = {};
  if (ui_ == nullptr)
    return 0;
  if (showDepth) {
    uint16_t dialogShow3D = show3D;
    if (!ui_->RunShowDepthDialog(edited, flags, minLevel, maxLevel, n > 0 ? show3D == 0 : true, false, n < 1,
                                 dialogShow3D))
      return 0;
    show3DChanged = dialogShow3D != show3D;
    show3D = dialogShow3D;
  } else if (!ui_->RunContourDialog(edited, flags, minLevel, maxLevel, n > 0 ? !isContour : true)) {
    return 0;
  }
  settings = edited;
  std::copy(std::begin(flags), std::end(flags), std::begin(changed));
  manager_.contourLineSettings = settings;

  if (n < 1) {
    if (!PlaceContourObject(false, showDepth ? Depth : Contours, showDepth ? show3D : 0, nullptr, nullptr))
      return kStatusModify;
    ZR_Rebuild(0);
    return 0;
  }
  if (!UpdateLinkedObjects(isContour, showDepth, show3D, show3DChanged))
    return kStatusModify;
  if (changed[2] != 0)
    ZR_Rebuild(1);
  return 0;
}

bool ContourLineCls::FindLinkedObjects(bool& found) {
  linked.Clear();
  found = false;
  int32_t count = 0;
  if (HostElementGetCount(APIElem::Object, &count) != NoError)
    return false;
  for (int32_t index = 1; index <= count; ++index) {
    API_Element object{};
    if (ZR_GetElementByIndex(&object, APIElem::Object, index) != NoError)
      continue;
    ElementTag objectTag;
    if (!objectTag.ReadFromHead(5, object.header))
      continue;
    if (std::strcmp(objectTag.terrainIdRef.GetText(), tag.terrainId.GetText()) == 0)
      linked.Insert(object, -1);
  }
  found = linked.GetCount() > 0;
  return true;
}

bool ContourLineCls::LoadSettings(bool& isContour, bool readDepth, uint16_t& show3D) {
  isContour = false;
  show3D = readDepth ? 1 : 0;
  if (linked.GetCount() == 0) {
    settings = manager_.contourLineSettings;
    return true;
  }
  const API_Element& first = linked[0];
  Memo memo;
  if (ZR_GetElementMemoPart(&memo.memo, first) != NoError)
    return false;
  ContourLineLP lp(5);
  lp.AttachMemoParams(memo.memo, true, true);
  int16_t contour = 0;
  if (!lp.TransferShort(contour, kParamContour, 0))
    return false;
  if (readDepth) {
    int16_t depth = 0;
    if (!lp.TransferShort(depth, kParamDepth, 0))
      return false;
    show3D = static_cast<uint16_t>(depth);
  }
  if (!lp.TransferSettings(settings, 0))
    return false;
  isContour = contour == 1;
  settings.layer = first.header.layer;
  settings.lineType = first.object.ltypeInd;
  return true;
}

bool ContourLineCls::UpdateLinkedObjects(bool isContour, bool showDepth, uint16_t show3D, bool show3DChanged) {
  int16_t contourValue = showDepth ? (isContour ? 1 : 0) : 1;
  const bool anyChange = std::any_of(std::begin(changed), std::end(changed), [](uint8_t f) { return f != 0; });
  if (!anyChange && !(showDepth && show3DChanged))
    return true;

  ZR_DeselectAll();
  bool ok = true;
  for (int32_t i = 0; i < linked.GetCount() && ok; ++i) {
    API_Element object = linked[i];
    Memo memo;
    if (ZR_GetElementMemo(&memo.memo, object) != NoError) {
      ok = false;
      break;
    }
    object.header.layer = settings.layer;
    object.object.ltypeInd = settings.lineType;
    ContourLineLP lp(5);
    lp.AttachMemoParams(memo.memo, true, true);
    ContourLineSettings scratch;
    int16_t depth = static_cast<int16_t>(show3D);
    ok = lp.TransferSettings(scratch, 0);
    if (ok) {
      scratch.CopyChanged(changed, settings);
      ok = lp.TransferShort(contourValue, kParamContour, 1) &&
           (!(showDepth && show3DChanged) || lp.TransferShort(depth, kParamDepth, 1)) && lp.TransferSettings(scratch, 1);
    }
    if (ok) {
      API_Element mask{};
      if (changed[3] != 0)
        API_ELEMENT_MASK_SETHEAD(mask, layer);
      if (changed[4] != 0)
        API_ELEMENT_MASK_SET(mask, object, ltypeInd);
      ok = ZR_ChangeElement(&object, &memo.memo, &mask) == NoError;
      if (ok)
        linked[i] = object;
    }
  }
  ZR_Rebuild(0);
  return ok;
}

bool ContourLineCls::Rebuild(const ZR_List<CalculationVolume>* volumes) {
  bool found = false;
  bool isContour = false;
  uint16_t show3D = 0;
  if (!FindLinkedObjects(found) || !LoadSettings(isContour, false, show3D))
    return false;
  const API_Element previous = found ? linked[0] : API_Element{};
  return PlaceContourObject(found, Slopes, 0, volumes, found ? &previous : nullptr);
}

bool ContourLineCls::PlaceContourObject(bool tookOver, int32_t mode, int32_t show3D,
                                        const ZR_List<CalculationVolume>* volumes, const API_Element* copy) {
  pendingVolumes_ = volumes;
  pendingCopy_ = copy;
  takeOverFailed_ = false;
  const bool placed = PlaceObject(tookOver ? 1 : 0, mode, show3D, volumes != nullptr ? 1 : 0, copy != nullptr ? 1 : 0);
  pendingVolumes_ = nullptr;
  pendingCopy_ = nullptr;
  return placed && !takeOverFailed_;
}

bool ContourLineCls::CreateObject(ZR_String& partName, int32_t mode, int32_t show3D, int32_t hasVolumes,
                                  int32_t hasCopy) {
  const ZR_String terrainGuid = ZR_GuidToString(source.header.guid);
  API_Element object{};
  object.header.typeID = APIElem::Object;
  if (HostElementGetDefaults(&object, nullptr) != NoError)
    return false;
  const int32_t libInd = ZR_FindLibPart(kContourPart, ZR_LibPartTypeObject);
  if (libInd <= 0)
    return false;
  Memo memo;
  if (HostLibPartGetParams(libInd, nullptr, nullptr, nullptr, &memo.memo.params) != NoError)
    return false;

  double width = std::fabs(box[3] - box[0]);
  double depth = std::fabs(box[4] - box[1]);
  if (hasCopy != 0 && pendingCopy_ != nullptr) {
    object = *pendingCopy_;
  } else {
    object.header.layer = settings.layer;
    object.object.ltypeInd = settings.lineType;
    object.object.pen = source.mesh.contPen;
    object.object.switch120 = true;
    object.object.switch121 = false;
    object.object.switch122 = true;
    object.object.reflected = false;
    object.object.angle = 0.0;
    object.object.afterRatio1 = 0.0;
    object.object.afterRatio2 = 0.0;
    std::snprintf(object.object.idText, sizeof object.object.idText, "%s", kIdentifierText);
    object.object.libInd = libInd;
  }
  object.header.typeID = APIElem::Object;
  object.header.story = source.header.story;
  object.object.level = -ZR_GetStoryLevel(source.header.story);
  object.object.pos = {box[0], box[1]};
  object.object.xRatio = width;
  object.object.yRatio = depth;

  ContourLineLP lp(5);
  lp.AttachParams(memo.memo.params, true, true);
  API_Guid terrainId = source.header.guid;
  ZR_String macroName = partName;
  int16_t one = 1;
  int16_t depthValue = static_cast<int16_t>(show3D);
  ZR_List<CalculationVolume> volumes;
  if (hasVolumes != 0 && pendingVolumes_ != nullptr)
    volumes = *pendingVolumes_;
  bool written = lp.TransferSettings(settings, 1) && lp.TransferTerrainFlag(terrainId, 1) &&
                 lp.TransferString(macroName, kParamMacroName, 1) && lp.TransferDouble(width, kParamA, 1) &&
                 lp.TransferDouble(depth, kParamB, 1) && WriteTerrainParams(lp, 5) &&
                 (hasVolumes == 0 || lp.TransferVolumes(volumes, 1));
  if (written) {
    switch (mode) {
      case Contours: written = lp.TransferShort(one, kParamContour, 1); break;
      case Depth: written = lp.TransferShort(depthValue, kParamDepth, 1); break;
      case Slopes: written = lp.TransferShort(one, kParamSlopes, 1); break;
      default: break;
    }
  }
  if (!written)
    return false;

  SelfEditFlag = true;
  if (ZR_CreateElement(&object, &memo.memo, false) != NoError) {
    SelfEditFlag = false;
    return false;
  }
  target = object;
  HostElementObserve(&target.header, 0);
  ElementTag objectTag;
  objectTag.Clear();
  objectTag.terrainIdRef = tag.terrainId;
  objectTag.terrainLink = terrainGuid;
  return objectTag.Write(5, target.header);
}

void ContourLineCls::AfterCreateObject(int32_t tookOver, bool hasVolumes) {
  if (tookOver == 0 || linked.GetCount() == 0)
    return;
  // The previous object's own settings (its pens, flags, the volumes when none are given) pass to the
  // new one. When they cannot, the previous object stays and the new one goes: deleting the previous
  // object anyway would lose what the user set on it.
  Memo previous;
  Memo created;
  bool tookOverAll = ZR_GetElementMemoPart(&previous.memo, linked[0]) == NoError &&
                     ZR_GetElementMemo(&created.memo, target) == NoError;
  if (tookOverAll) {
    ContourLineLP from(5);
    ContourLineLP to(5);
    from.AttachMemoParams(previous.memo, true, true);
    to.AttachMemoParams(created.memo, true, true);
    tookOverAll = from.CopyFreeParams(to, hasVolumes) && ZR_ChangeElementMemo(&target, &created.memo) == NoError;
  }
  if (!tookOverAll) {
    takeOverFailed_ = true;
    ZR_DeleteElement(target.header);
    return;
  }
  ZR_DeleteElements(linked);
}

bool DetachContourLines(ZR_List<API_Elem_Head>& heads) {
  if (heads.GetCount() == 0)
    return true;
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  ZR_List<API_Element> copies;
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Element element{};
    element.header = heads[i];
    if (ZR_GetElementByGuid(&element, heads[i].guid, heads[i].typeID) != NoError)
      return false;
    ElementTag objectTag;
    if (!objectTag.ReadFromHead(5, element.header))
      continue;
    if (!BaseIDLP(5).ClearMacroName(element))
      return false;
    copies.Insert(element, -1);
  }
  if (copies.GetCount() > 0)
    ZR_DeleteElements(copies);
  return true;
}

// --- Contour lines from 2D drawing -------------------------------------------------------------------

namespace {

constexpr double kChainTolerance = 5e-5;
constexpr double kMeetTolerance = 1e-7;

bool Near(const API_Coord& a, const API_Coord& b, double tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

}  // namespace

namespace {

// The segments' end points filed by cells of the chaining tolerance: a point within the tolerance of
// another lies in its cell or one of the eight around it. Each cell's entries are in segment order, so
// the first unused one that is near is the cell's earliest candidate; a cursor per cell skips the used
// entries at its front, so that joining costs about one look per end point rather than a pass over every
// segment.
class EndIndex {
public:
  explicit EndIndex(const std::vector<ZR_Segment2D>& segments) : segments_(segments), used_(segments.size(), 0) {
    std::vector<Entry> entries;
    entries.reserve(segments.size() * 2);
    for (std::size_t i = 0; i < segments.size(); ++i)
      for (const API_Coord* p : {&segments[i].begin, &segments[i].end})
        if (std::isfinite(p->x) && std::isfinite(p->y))
          entries.push_back({Cell(p->x), Cell(p->y), static_cast<uint32_t>(i)});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    std::size_t cells = 0;
    for (std::size_t k = 0; k < entries.size(); ++k)
      cells += k == 0 || entries[k].x != entries[k - 1].x || entries[k].y != entries[k - 1].y ? 1 : 0;
    std::size_t capacity = 16;
    while (capacity < cells * 2)
      capacity *= 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    order_.reserve(entries.size());
    for (std::size_t k = 0; k < entries.size();) {
      std::size_t e = k;
      while (e < entries.size() && entries[e].x == entries[k].x && entries[e].y == entries[k].y)
        ++e;
      Slot& slot = Find(entries[k].x, entries[k].y);
      slot.x = entries[k].x;
      slot.y = entries[k].y;
      slot.first = static_cast<uint32_t>(order_.size());
      for (std::size_t j = k; j < e; ++j)
        // A segment whose both ends share a cell is listed once.
        if (order_.size() == slot.first || order_.back() != entries[j].segment)
          order_.push_back(entries[j].segment);
      slot.last = static_cast<uint32_t>(order_.size());
      k = e;
    }
  }

  void Use(std::size_t segment) { used_[segment] = 1; }
  bool Used(std::size_t segment) const { return used_[segment] != 0; }

  // The earliest unused segment with an end within the tolerance of p; npos when there is none.
  std::size_t EarliestNear(const API_Coord& p, double tolerance) {
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return none;
    std::size_t best = none;
    const int64_t cx = Cell(p.x), cy = Cell(p.y);
    for (int64_t x = cx - 1; x <= cx + 1; ++x)
      for (int64_t y = cy - 1; y <= cy + 1; ++y) {
        Slot& slot = Find(x, y);
        if (!Filled(slot))
          continue;
        while (slot.first < slot.last && Used(order_[slot.first]))
          ++slot.first;
        for (uint32_t k = slot.first; k < slot.last && order_[k] < best; ++k) {
          const std::size_t s = order_[k];
          if (!Used(s) && (Near(segments_[s].begin, p, tolerance) || Near(segments_[s].end, p, tolerance))) {
            best = s;
            break;
          }
        }
      }
    return best;
  }

private:
  struct Entry {
    int64_t x, y;
    uint32_t segment;
  };
  struct Slot {
    int64_t x = 0, y = 0;
    uint32_t first = 0, last = 0;  // the cell's unused entries lie in [first, last); none filed: last 0
  };
  static bool Filled(const Slot& slot) { return slot.last != 0; }

  // Far-off coordinates share the outermost cells: still correct, as every candidate is tested.
  static int64_t Cell(double v) {
    return static_cast<int64_t>(std::clamp(std::floor(v / kChainTolerance), -4e15, 4e15));
  }
  Slot& Find(int64_t x, int64_t y) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    for (std::size_t at = static_cast<std::size_t>(h ^ (h >> 29)) & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (!Filled(slot) || (slot.x == x && slot.y == y))
        return slot;
    }
  }

  const std::vector<ZR_Segment2D>& segments_;
  std::vector<uint8_t> used_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<uint32_t> order_;
};

}  // namespace

void OrderSegmentChains(ZR_List<ZR_Segment2D>& segments) {
  constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
  const int32_t n = segments.GetCount();
  std::vector<ZR_Segment2D> all;
  all.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int32_t i = 0; i < n; ++i)
    all.push_back(segments[i]);
  EndIndex ends(all);
  std::vector<ZR_Segment2D> ordered;
  ordered.reserve(all.size());
  std::vector<ZR_Segment2D> backward;
  for (std::size_t start = 0; start < all.size(); ++start) {
    if (ends.Used(start))
      continue;
    ends.Use(start);
    // Forward from the chain's end, each time the earliest segment that meets it, then backward from
    // its start; the backward part is gathered from the start outwards and placed in front reversed.
    const std::size_t first = ordered.size();
    ordered.push_back(all[start]);
    for (std::size_t k; (k = ends.EarliestNear(ordered.back().end, kChainTolerance)) != none;) {
      const API_Coord end = ordered.back().end;
      ordered.push_back(Near(all[k].begin, end, kChainTolerance) ? all[k] : ZR_Segment2D(all[k].end, all[k].begin));
      ends.Use(k);
    }
    backward.clear();
    API_Coord begin = all[start].begin;
    for (std::size_t k; (k = ends.EarliestNear(begin, kChainTolerance)) != none;) {
      backward.push_back(Near(all[k].end, begin, kChainTolerance) ? all[k] : ZR_Segment2D(all[k].end, all[k].begin));
      begin = backward.back().begin;
      ends.Use(k);
    }
    ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(first), backward.rbegin(), backward.rend());
  }
  for (int32_t i = 0; i < n; ++i)
    segments[i] = ordered[static_cast<std::size_t>(i)];
}

int32_t ContourLineCls::DrawOnSelection(ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& selected) {
  drawSettings = manager_.contourDrawSettings;
  drawSettings.hotspotPen = manager_.GetShortSetting(1, 0);
  drawSettings.linePen = manager_.GetShortSetting(2, 0);
  drawSettings.lineType = manager_.GetShortSetting(2, 1);
  drawSettings.layer = manager_.GetShortSetting(5, 3);
  std::fill(std::begin(drawChanged), std::end(drawChanged), uint8_t{0});
  if (ui_ == nullptr || !ui_->RunDrawDialog(drawSettings, drawChanged))
    return 0;
  manager_.contourDrawSettings = drawSettings;
  manager_.SetShortSetting(1, 0, drawSettings.hotspotPen);
  manager_.SetShortSetting(2, 0, drawSettings.linePen);
  manager_.SetShortSetting(2, 1, drawSettings.lineType);
  manager_.SetShortSetting(5, 3, drawSettings.layer);
  OrderSegmentChains(segments);
  int32_t status = 0;
  {
    UndoStep step;
    status = ConvertSegments(segments);
    if (status == 0 && ZR_DeleteElementHeads(selected) != NoError)
      status = kStatusModify;
  }
  ZR_Rebuild(0);
  return status;
}

int32_t ContourLineCls::ConvertSegments(const ZR_List<ZR_Segment2D>& segments) {
  API_Element hotspot{};
  hotspot.header.typeID = APIElem::Hotspot;
  API_Element line{};
  line.header.typeID = APIElem::Line;
  if (HostElementGetDefaults(&hotspot, nullptr) != NoError || HostElementGetDefaults(&line, nullptr) != NoError) {
    SelfEditFlag = false;
    return kStatusModify;
  }
  const int16_t story = ZR_GetCurrentStory();
  hotspot.hotspot.pen = drawSettings.hotspotPen;
  hotspot.header.layer = drawSettings.layer;
  hotspot.header.story = story;
  hotspot.hotspot.height = 0.0;
  hotspot.header.guid = API_Guid{};
  line.line.pen = drawSettings.linePen;
  line.line.ltypeInd = drawSettings.lineType;
  line.header.layer = drawSettings.layer;
  line.header.story = story;
  if (segments.GetCount() == 0)
    return 0;
  SelfEditFlag = true;
  ZR_List<API_Elem_Head> group;
  API_Coord chainStart = segments[0].begin;
  for (int32_t i = 0; i < segments.GetCount(); ++i) {
    const ZR_Segment2D& s = segments[i];
    API_Element point = hotspot;
    API_Element edge = line;
    if (!CreateSurveyHotspot(point, s.begin))
      return kStatusModify;
    group.Insert(point.header, -1);
    if (!CreateSurveyLine(edge, s.begin, s.end))
      return kStatusModify;
    group.Insert(edge.header, -1);
    if (i + 1 < segments.GetCount() && Near(s.end, segments[i + 1].begin, kMeetTolerance))
      continue;
    if (!Near(s.end, chainStart, kMeetTolerance)) {
      API_Element last = hotspot;
      if (!CreateSurveyHotspot(last, s.end))
        return kStatusModify;
      group.Insert(last.header, -1);
    }
    if (ZR_ApplyElementTool(&group, HostOps::FourCC("GRUP")) != NoError)
      return kStatusModify;
    group.Clear();
    if (i + 1 < segments.GetCount())
      chainStart = segments[i + 1].begin;
  }
  return 0;
}

bool ContourLineCls::CreateSurveyHotspot(API_Element& record, const API_Coord& point) {
  record.hotspot.pos = point;
  if (ZR_CreateElement(&record, nullptr, false) != NoError)
    return false;
  HostElementObserve(&record.header, 0);
  ElementTag pointTag;
  pointTag.Clear();
  pointTag.level = drawSettings.value;
  pointTag.number = manager_.pointSettings.nextNumber;
  pointTag.code = manager_.pointSettings.code;
  pointTag.hasNumber = 1;
  if (!pointTag.Write(1, record.header))
    return false;
  manager_.pointSettings.nextNumber = (manager_.pointSettings.nextNumber + 1) % 100000;
  return true;
}

bool ContourLineCls::CreateSurveyLine(API_Element& record, const API_Coord& begin, const API_Coord& end) {
  record.line.begC = begin;
  record.line.endC = end;
  if (ZR_CreateElement(&record, nullptr, false) != NoError)
    return false;
  HostElementObserve(&record.header, 0);
  ElementTag lineTag;
  lineTag.Clear();
  return lineTag.Write(2, record.header);
}

int32_t ContourLineCls::DrawWithHotspotsAndLines(ZR_List<API_Element>& hotspots, ZR_List<API_Element>& lines) {
  drawSettings = manager_.contourDrawSettings;
  if (hotspots.GetCount() > 0) {
    ElementTag pointTag;
    if (!pointTag.ReadByIndex(1, hotspots[0].header.index, APIElem::Hotspot, true))
      return kStatusModify;
    drawSettings.value = pointTag.level;
    drawSettings.hotspotPen = hotspots[0].hotspot.pen;
  }
  if (lines.GetCount() > 0) {
    drawSettings.layer = lines[0].header.layer;
    drawSettings.linePen = lines[0].line.pen;
    drawSettings.lineType = lines[0].line.ltypeInd;
  }
  std::fill(std::begin(drawChanged), std::end(drawChanged), uint8_t{0});
  if (ui_ == nullptr || !ui_->RunDrawDialog(drawSettings, drawChanged))
    return 0;
  return ApplyDrawChanges(hotspots, lines);
}

int32_t ContourLineCls::ApplyDrawChanges(ZR_List<API_Element>& hotspots, ZR_List<API_Element>& lines) {
  const bool altitude = drawChanged[0] != 0, hotspotPen = drawChanged[1] != 0, linePen = drawChanged[2] != 0,
             lineType = drawChanged[3] != 0, layer = drawChanged[4] != 0;
  if (!altitude && !hotspotPen && !linePen && !lineType && !layer)
    return 0;
  UndoStep step;
  if ((hotspotPen || layer) && hotspots.GetCount() > 0) {
    API_Element values{};
    values.header.typeID = APIElem::Hotspot;
    values.hotspot.pen = drawSettings.hotspotPen;
    values.header.layer = drawSettings.layer;
    API_Element mask{};
    if (hotspotPen)
      API_ELEMENT_MASK_SET(mask, hotspot, pen);
    if (layer)
      API_ELEMENT_MASK_SETHEAD(mask, layer);
    if (ZR_ChangeElements(hotspots, values, mask) != NoError)
      return kStatusModify;
  }
  if (altitude) {
    for (int32_t i = 0; i < hotspots.GetCount(); ++i) {
      ElementTag pointTag;
      if (!pointTag.ReadFromHead(1, hotspots[i].header))
        return kStatusModify;
      pointTag.level = drawSettings.value;
      if (!pointTag.Write(1, hotspots[i].header))
        return kStatusModify;
    }
  }
  // The line pen goes with either pen: converted contours keep both in step.
  if ((linePen || lineType || layer || hotspotPen) && lines.GetCount() > 0) {
    API_Element values{};
    values.header.typeID = APIElem::Line;
    values.line.pen = drawSettings.linePen;
    values.line.ltypeInd = drawSettings.lineType;
    values.header.layer = drawSettings.layer;
    API_Element mask{};
    if (layer)
      API_ELEMENT_MASK_SETHEAD(mask, layer);
    if (hotspotPen || linePen)
      API_ELEMENT_MASK_SET(mask, line, pen);
    if (lineType)
      API_ELEMENT_MASK_SET(mask, line, ltypeInd);
    if (ZR_ChangeElements(lines, values, mask) != NoError)
      return kStatusModify;
  }
  return 0;
}
