#pragma once
// The host's vector image: a drawing kept as an ordered list of items of a few kinds (hotspots, lines,
// arcs, hatches ...), as a profile attribute carries its cross-section. Readers walk the items in order
// with VectorImageIterator and may first delete every item of the kinds they do not need.
#include <cstdint>
#include <variant>
#include <vector>

#include "host/api/APICoord.h"
#include "host/geometry/Polygon2DData.h"

// Item kinds. Kinds 0 and 1 are the host's own bookkeeping; our drawings hold none of them.
enum : int16_t {
  SyHots = 2,
  SyLine = 3,
  SyArc = 4,
  SyText = 5,
  SyHatch = 6,
  SySpline = 7,
  SyFont = 8,
  SyPicture = 9,
  SyPixMap = 10,
  SyRichText = 11,
};
constexpr int16_t SyLastKind = 11;

struct Sy_HotType {
  API_Coord c;
};

struct Sy_LinType {
  API_Coord begC;
  API_Coord endC;
};

// A circular arc from begAng to endAng (radians, counter-clockwise).
struct Sy_ArcType {
  API_Coord origC;
  double r;
  double begAng;
  double endAng;
};

// Kinds that a drawing of our host never holds (profiles are drawn with lines, arcs and hatches); their
// records are here so that a reader can keep every kind it walks.
struct Sy_TextType {
  API_Coord loc;
};
struct Sy_SplineType {
  API_Coord begC;
};
struct Sy_FontType {
  int16_t index;
};
struct Sy_PictureType {
  API_Box destBox;
};
struct Sy_PixMapType {
  API_Box destBox;
};
struct Sy_RichTextType {
  API_Coord loc;
};

// Where a hatch lays its fill's pattern: the pattern's origin, its turn and its scale along its own axes.
struct HatchTran {
  API_Coord origin{0.0, 0.0};
  double angle = 0.0;
  double scaleX = 1.0;
  double scaleY = 1.0;
};

// A filled area of the drawing: its fill attribute, the pattern's placement and its outline: the
// vertices contour after contour (0-based), the index one past each contour's last vertex, and the arc
// edges (begIndex and endIndex 0-based vertices of one contour, arcAngle positive counter-clockwise).
// Contours close by themselves; the fill covers what they enclose an odd number of times.
struct Sy_HatchType {
  int16_t fillIdx = 0;
  HatchTran hatchTran;
  std::vector<API_Coord> coords;
  std::vector<int32_t> contourEnds;
  std::vector<Geometry::PolyArcRec> arcs;
};

class VectorImage {
public:
  using Item = std::variant<Sy_HotType, Sy_LinType, Sy_ArcType, Sy_TextType, Sy_HatchType, Sy_SplineType,
                            Sy_FontType, Sy_PictureType, Sy_PixMapType, Sy_RichTextType>;

  void Add(Item item) { items_.push_back(std::move(item)); }
  // Removes every item of the kind.
  void DeleteItems(int16_t kind);
  int32_t GetItemCount(int16_t kind) const;
  const std::vector<Item>& Items() const { return items_; }
  // The box of every item (an arc by the part of its circle it runs along, a hatch by its outline); the
  // empty box (minimum above maximum) when there are none.
  API_Box GetBounds() const;

  static int16_t KindOf(const Item& item);

private:
  std::vector<Item> items_;
};

// Walks the items of an image in drawing order.
//   for (VectorImageIterator it(image); !it.IsEnd(); ++it) if (it.Kind() == SyHatch) Use(*it.Hatch());
class VectorImageIterator {
public:
  explicit VectorImageIterator(const VectorImage& image) : image_(&image) {}
  bool IsEnd() const { return position_ >= image_->Items().size(); }
  VectorImageIterator& operator++() {
    ++position_;
    return *this;
  }
  int16_t Kind() const { return VectorImage::KindOf(image_->Items()[position_]); }
  // The item's record when it is of that kind, else null.
  template <typename Record>
  const Record* Get() const {
    return std::get_if<Record>(&image_->Items()[position_]);
  }

private:
  const VectorImage* image_;
  std::size_t position_ = 0;
};
