/*
 * Reads a profile attribute's drawing from the host and sorts its primitives into the lists of a
 * CProfileImage. ReadProfileDrawing holds the host's definition in a ProfileDefinition, copies the
 * drawing, removes unwanted kinds, takes the bounds and lets Collect fill the lists.
 * ProfileItemCount uses the same reader but counts in the host's drawing directly. Hatch polygons
 * own memory that has to be freed explicitly, and this governs the order of steps in Clear and
 * Collect.
 */
#include "takeoff/components/formula/ProfileImage.h"

#include <cfloat>
#include <cstdint>
#include <vector>

#include "host/api/APIAttributes.h"
#include "host/geometry/HatchPolygon.h"
#include "host/glue/HostCalls.h"

namespace {

// The box of nothing, as the host sets one: minimum above maximum.
constexpr API_Box kNoBounds{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};

// The profile's extra definition, read after its record and freed on every path.
class ProfileDefinition {
public:
  explicit ProfileDefinition(int32_t profileIndex) {
    // The attribute header stores the index in 16 bits. Without the upper limit 65537 would wrap
    // to 1 and read a different profile.
    if (profileIndex < 1 || profileIndex > INT16_MAX)
      return;
    API_Attribute attribute{};
    attribute.header.typeID = API_ProfileID;
    attribute.header.index = static_cast<int16_t>(profileIndex);
    if (HostAttributeGet(&attribute) != NoError)
      return;
    // The drawing counts as read only if the call succeeded and delivered one. The destructor
    // hands defs_ over in either case, so it starts zeroed.
    read_ = HostAttributeGetDefExt(API_ProfileID, attribute.header.index, &defs_) == NoError &&
            defs_.profileDrawing != nullptr;
  }
  ~ProfileDefinition() { HostAttributeDisposeDefExt(&defs_); }
  ProfileDefinition(const ProfileDefinition&) = delete;
  ProfileDefinition& operator=(const ProfileDefinition&) = delete;

  // The drawing, or null when the profile or its definition could not be read.
  const VectorImage* Drawing() const { return read_ ? defs_.profileDrawing : nullptr; }

private:
  API_AttributeDefExt defs_{};
  bool read_ = false;
};

}  // namespace

void CProfileImage::Clear() {
  // Has to come before hatchPolygons is emptied, as the records lead to the memory being freed.
  for (int32_t k = 0; k < hatchPolygons.GetCount(); ++k)
    Geometry::FreePolygon2DData(&hatchPolygons[k]);
  hotspots.Clear();
  lines.Clear();
  arcs.Clear();
  texts.Clear();
  hatches.Clear();
  hatchPolygons.Clear();
  polygonValid.Clear();
  splines.Clear();
  fonts.Clear();
  pictures.Clear();
  pixMaps.Clear();
  richTexts.Clear();
}

bool CProfileImage::Collect(const VectorImage& image) {
  Clear();
  // The polygons made here stay ours until every list took its item: a list whose growth fails drops
  // what it held, so it cannot give them back to be freed.
  std::vector<Geometry::Polygon2DData> made;
  bool taken = true;
  for (VectorImageIterator it(image); !it.IsEnd() && taken; ++it) {
    switch (it.Kind()) {
      case SyHots: taken = hotspots.Insert(*it.Get<Sy_HotType>(), -1); break;
      case SyLine: taken = lines.Insert(*it.Get<Sy_LinType>(), -1); break;
      case SyArc: taken = arcs.Insert(*it.Get<Sy_ArcType>(), -1); break;
      case SyText: taken = texts.Insert(*it.Get<Sy_TextType>(), -1); break;
      case SyHatch: {
        const Sy_HatchType& hatch = *it.Get<Sy_HatchType>();
        taken = hatches.Insert(hatch, -1);
        Geometry::Polygon2DData polygon{};
        const bool converted =
            Geometry::HatchToPolygon2DData(hatch.coords, hatch.contourEnds, hatch.arcs, &polygon) == NoError;
        // A hatch that cannot be converted still gets an empty polygon and a false flag, so index
        // k means the same hatch in all three lists.
        if (!converted)
          Geometry::InitPolygon2DData(&polygon);
        made.push_back(polygon);
        // The insertion stands before && so that it runs even if an earlier list has already
        // failed.
        taken = hatchPolygons.Insert(polygon, -1) && taken;
        taken = polygonValid.Insert(converted, -1) && taken;
        break;
      }
      case SySpline: taken = splines.Insert(*it.Get<Sy_SplineType>(), -1); break;
      case SyFont: taken = fonts.Insert(*it.Get<Sy_FontType>(), -1); break;
      case SyPicture: taken = pictures.Insert(*it.Get<Sy_PictureType>(), -1); break;
      case SyPixMap: taken = pixMaps.Insert(*it.Get<Sy_PixMapType>(), -1); break;
      case SyRichText: taken = richTexts.Insert(*it.Get<Sy_RichTextType>(), -1); break;
      default: break;
    }
  }
  if (!taken) {
    // Both this list and made refer to the same polygon memory. Emptying the list first leaves the
    // final Clear nothing to free, so each polygon is released once, through made.
    hatchPolygons.Clear();
    for (Geometry::Polygon2DData& polygon : made)
      Geometry::FreePolygon2DData(&polygon);
    Clear();
  }
  return taken;
}

bool ReadProfileDrawing(int32_t profileIndex, CProfileImage& image, API_Box& bounds, const ZR_List<short>* keep) {
  const ProfileDefinition definition(profileIndex);
  if (definition.Drawing() == nullptr) {
    bounds = kNoBounds;
    image.Clear();
    return false;
  }
  // Our own copy of the drawing, to delete from.
  VectorImage drawing(*definition.Drawing());
  // A null keep leaves the drawing whole, while an empty list removes every kind up to SyLastKind.
  if (keep != nullptr) {
    for (int16_t kind = 0; kind <= SyLastKind; ++kind) {
      bool kept = false;
      for (int32_t k = 0; k < keep->GetCount() && !kept; ++k)
        kept = (*keep)[k] == kind;
      if (!kept)
        drawing.DeleteItems(kind);
    }
  }
  // Taken after the deletions, so removed kinds do not widen the box.
  bounds = drawing.GetBounds();
  if (image.Collect(drawing))
    return true;
  bounds = kNoBounds;
  return false;
}

// A result of 0 means the drawing was read but holds no item of this kind, unlike the -1 for an
// unreadable profile.
int32_t ProfileItemCount(int32_t profileIndex, int16_t kind) {
  const ProfileDefinition definition(profileIndex);
  return definition.Drawing() != nullptr ? definition.Drawing()->GetItemCount(kind) : -1;
}
