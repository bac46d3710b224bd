// The 3D window's view: its settings ("GW3D"/"CW3D"), the projection ("GP3D"/"CP3D"), the three
// rendering sets ("GREN"/"CREN"), what it shows ("SS3D": the selection, "SA3D": everything) and the
// render into a picture file ("REND"). The picture is a parallel projection of the floor plan's elements
// as the host models them in 3D (slabs, roofs, meshes, zones and walls as their outlines raised between
// their bottom and top levels, placed objects as their boxes), drawn as edges by GraphicsMagick.
#include <Magick++.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <set>
#include <vector>

#include "host/api/APIDatabase.h"
#include "host/api/APIErrors.h"
#include "host/api/APIRendering.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/elements/ElementGeometry.h"
#include "host/core/HostCore.h"
#include "host/core/project/Project.h"
#include "host/core/project/ProjectReader.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/WholeFile.h"

namespace HostCore {

namespace {

using HostOps::FourCC;

// The one record that the requests, the renderer and the project section share. Its initial values
// do double duty: a session reset puts them back, and SaveProjection and LoadProjection build a
// fresh ViewState to learn which projection a null in the project stands for. Changing the
// projection's defaults here therefore changes what projects already saved with null look like.
struct ViewState {
  API_3DWindowInfo window{320, 240, {}, {}, 0.0, {}};
  API_3DProjectionInfo projection{3, 270.0, 35.0, 240.0, 0, {}, {}};
  API_RenderingSets sets[3] = {{320, 240, 72.0, {}}, {640, 480, 150.0, {}}, {1024, 768, 300.0, {}}};
  // A switch, not a stored selection: ShownEdges asks for the selection when a picture is
  // rendered, so a later change of selection shows in the next picture.
  bool selectionOnly = false;
};

// A function-local static is built on first use, so it is ready even for code that runs while
// other static objects are still being initialised.
ViewState& View() {
  static ViewState state;
  return state;
}

// The comma expression runs the registration during static initialisation and gives the constant
// its value; the reset assigns into the same object, so references from View() stay valid.
const bool resetRegistered = (RegisterSessionReset([] { View() = ViewState{}; }), true);

// Serves reading and changing alike: the order of the arguments sets the direction, and the null
// check catches the caller's pointer on either side. The record is replaced whole and its values
// are taken as given, which is why Render clamps the image size itself.
template <typename Record>
GSErrCode Copy(Record* to, const Record* from) {
  if (to == nullptr || from == nullptr)
    return APIERR_BADPARS;
  *to = *from;
  return NoError;
}

// par2 carries the index itself in the pointer's bits, not an address, so it must not be
// dereferenced. A null par2 means set 0, and 2 gives the set that starts at 1024, 768, 300.0. On
// an error the caller's set pointer is left as it was.
GSErrCode RenderingSet(void* par2, API_RenderingSets*& set) {
  const auto index = reinterpret_cast<intptr_t>(par2);
  if (index < 0 || index > 2)
    return APIERR_BADPARS;
  set = &View().sets[index];
  return NoError;
}

// Gives the format name GraphicsMagick knows, or null for an unknown kind, which Render refuses
// before it does any work.
const char* FormatOf(int32_t kind) {
  switch (kind) {
    case APIRenderKind::Pict: return "PICT";
    case APIRenderKind::Bmp: return "BMP3";
    case APIRenderKind::Tiff: return "TIFF";
    case APIRenderKind::Jpeg: return "JPEG";
    case APIRenderKind::Gif: return "GIF";
    default: return nullptr;
  }
}

// Both ends are in model coordinates; Render projects them twice, once to find the bounds and once
// to draw.
struct Edge {
  API_Coord3D a, b;
};

// The edges of a prism over the outline between two levels.
void AddPrism(const std::vector<API_Coord>& ring, double zMin, double zMax, std::vector<Edge>& edges) {
  // A closed outline must repeat its first point at the end, as nothing here closes it. The box of
  // a placed part has five points, so four sides: four bottom edges, four top edges and four
  // uprights, 12 in all. Writing the test as i + 1 < size keeps an empty ring from wrapping below
  // zero.
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const API_Coord& p = ring[i];
    const API_Coord& q = ring[i + 1];
    edges.push_back({{p.x, p.y, zMin}, {q.x, q.y, zMin}});
    edges.push_back({{p.x, p.y, zMax}, {q.x, q.y, zMax}});
    // A flat outline would get uprights of no length, so the same box with zMin equal to zMax
    // gives 8 edges.
    if (zMax != zMin)
      edges.push_back({{p.x, p.y, zMin}, {p.x, p.y, zMax}});
  }
}

// The kinds AddElement draws as a box instead of from their plan primitives.
bool IsPlacedPart(int32_t type) {
  return type == APIElem::Window || type == APIElem::Door || type == APIElem::Object || type == APIElem::Lamp;
}

// The placed part's height: its "ZZYZX" parameter; 0 when it has none.
double PartHeight(const StoredElement& element) {
  GSHandle params = element.memo.params.Get();
  if (params == nullptr)
    return 0.0;
  // The handle stores no record count, so it comes from the block's size; the division drops an
  // incomplete record at the end.
  const auto count = static_cast<std::size_t>(BMGetHandleSize(params)) / sizeof(API_AddParType);
  const auto* records = reinterpret_cast<const API_AddParType*>(*params);
  // The comparison is bounded by the name field's length, so a name that fills the field needs no
  // terminator. A string, or an array with both dimensions set, is passed over and the search goes
  // on, because value.real is read here as one plain number.
  for (std::size_t i = 0; i < count; ++i)
    if (std::strncmp(records[i].name, "ZZYZX", API_AddParNameLen) == 0 && records[i].typeID != API_ParT_CString &&
        (records[i].dim1 == 0 || records[i].dim2 == 0))
      return records[i].value.real;
  return 0.0;
}

// An element without a 3D box adds nothing. For the others the box gives the levels, while the
// outline comes from the box itself or from the plan primitives, depending on the kind. A placed
// part rises from zMin by its own height parameter, so one without that parameter becomes a flat
// rectangle.
void AddElement(const StoredElement& element, std::vector<Edge>& edges) {
  API_Box3D box{};
  if (!ElementBox3D(element, box))
    return;
  if (IsPlacedPart(element.record.header.typeID)) {
    const double x0 = box.xMin, y0 = box.yMin, x1 = box.xMax, y1 = box.yMax;
    AddPrism({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, box.zMin, box.zMin + PartHeight(element), edges);
    return;
  }
  for (const StoredPrimitive& p : ElementPrimitives(element)) {
    if (p.kind == APIPrim::Polygon) {
      // Each entry of pends is the index of a contour's last point, and entry 0 lies just before
      // the first contour. With pends {0, 5, 9}, contour 1 takes coords 1 to 5 and contour 2 takes
      // 6 to 9; the + 1 on the end iterator makes the last point part of the range. Holes are
      // contours too and get their own prism.
      for (std::size_t c = 1; c < p.pends.size(); ++c) {
        std::vector<API_Coord> ring(p.coords.begin() + p.pends[c - 1] + 1, p.coords.begin() + p.pends[c] + 1);
        AddPrism(ring, box.zMin, box.zMax, edges);
      }
    } else if (p.kind == APIPrim::Line) {
      AddPrism({p.coords.at(0), p.coords.at(1)}, box.zMin, box.zMax, edges);
    }
  }
}

// What the 3D window shows: every element of the floor plan, or only the selected ones.
std::vector<Edge> ShownEdges() {
  ElementDatabase& db = ElementDatabase::Instance();
  // The floor plan is named explicitly, so the picture does not depend on which database is
  // current.
  API_DatabaseInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  // The four words of the GUID go into a vector because std::set needs an order, which vectors
  // have.
  std::set<std::vector<uint32_t>> selected;
  for (const API_Neig& n : db.Selection())
    selected.insert({n.guid.word[0], n.guid.word[1], n.guid.word[2], n.guid.word[3]});
  std::vector<Edge> edges;
  for (const SlotRef& ref : db.LiveElements(ElementDatabase::KeyOf(plan))) {
    const StoredElement* element = db.Find(ref);
    const API_Guid& g = element->record.header.guid;
    // With the switch on and nothing selected, each element is skipped and the picture comes out
    // blank, not as an error.
    if (View().selectionOnly && selected.count({g.word[0], g.word[1], g.word[2], g.word[3]}) == 0)
      continue;
    AddElement(*element, edges);
  }
  return edges;
}

// Checks the arguments, gathers the edges, fits their projection into the image, draws, encodes in
// memory and only then writes the file. Bad arguments give APIERR_BADPARS; a failure in drawing or
// writing is journalled and gives APIERR_GENERAL.
GSErrCode Render(void* par1, void*) {
  const auto* pars = static_cast<const API_RenderPars*>(par1);
  if (pars == nullptr || pars->path == nullptr)
    return APIERR_BADPARS;
  const char* format = FormatOf(pars->imageKind);
  if (format == nullptr)
    return APIERR_BADPARS;
  // "CW3D" stores sizes unchecked, so a width of 0 is drawn as 1 and one of 20000 as 8192.
  const int32_t width = std::clamp(View().window.imageWidth, 1, 8192);
  const int32_t height = std::clamp(View().window.imageHeight, 1, 8192);
  // A parallel view from the azimuth (degrees from the x axis, counter-clockwise) looking down by the
  // view angle: the screen's x runs across the view direction, its y up the tilted vertical.
  const double az = View().projection.azimuth * M_PI / 180.0;
  const double tilt = View().projection.viewAngle * M_PI / 180.0;
  auto project = [&](const API_Coord3D& p) {
    const double across = -p.x * std::sin(az) + p.y * std::cos(az);
    const double depth = p.x * std::cos(az) + p.y * std::sin(az);
    return API_Coord{across, p.z * std::cos(tilt) + depth * std::sin(tilt)};
  };
  const std::vector<Edge> edges = ShownEdges();
  // The bounds start inside out, so the first point sets all four.
  double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
  for (const Edge& e : edges)
    for (const API_Coord3D& p : {e.a, e.b}) {
      const API_Coord q = project(p);
      minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
  const double margin = 0.05 * std::min(width, height);
  // The floor of 1e-9 keeps the scale finite when all points fall together. It also wins when
  // there are no edges, where the differences are minus infinity.
  const double span = std::max({maxX - minX, maxY - minY, 1e-9});
  // One scale for both axes keeps the proportions. At 320 by 240 the margin is 12, so a span of 10
  // gives 216 / 10 = 21.6 pixels per unit.
  const double scale = (std::min(width, height) - 2 * margin) / span;
  try {
    // The library has to be initialised before its first image is made, and once is enough for the
    // process.
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
    Magick::Image image(Magick::Geometry(static_cast<unsigned>(width), static_cast<unsigned>(height)), "white");
    image.strokeColor("black");
    image.strokeWidth(1.0);
    std::list<Magick::Drawable> drawing;
    for (const Edge& e : edges) {
      const API_Coord a = project(e.a), b = project(e.b);
      // Pixel rows count downwards, so y is taken from the bottom edge: at 320 by 240 the point
      // (minX, minY) lands on pixel (12, 228).
      drawing.push_back(Magick::DrawableLine(margin + (a.x - minX) * scale, height - margin - (a.y - minY) * scale,
                                             margin + (b.x - minX) * scale, height - margin - (b.y - minY) * scale));
    }
    if (!drawing.empty())
      image.draw(drawing);
    // An image written to memory has no file extension to tell its format, so it is set by name.
    image.magick(format);
    // Written beside the target and renamed into place, so a failed render leaves no half file.
    Magick::Blob encoded;
    image.write(&encoded);
    // The view borrows the blob's memory, so the blob must outlive the write. The length is given
    // because picture data may contain zero bytes.
    const std::string_view bytes(static_cast<const char*>(encoded.data()), encoded.length());
    if (std::string error = IO::WriteWhole(pars->path, bytes); !error.empty()) {
      Journal(error);
      return APIERR_GENERAL;
    }
  } catch (const Magick::Exception& error) {
    // Magick++ derives its warnings from this class as well, so a thrown warning also ends the
    // render as failed.
    Journal(std::string("render failed: ") + error.what());
    return APIERR_GENERAL;
  }
  Journal("rendered " + std::to_string(edges.size()) + " edges " + std::to_string(width) + "x" +
          std::to_string(height) + " as " + format);
  return NoError;
}

const bool registered = [] {
  RegisterRequest(RequestKind::Environment, FourCC("GW3D"), [](void* p1, void*) {
    return Copy(static_cast<API_3DWindowInfo*>(p1), &View().window);
  });
  RegisterRequest(RequestKind::Environment, FourCC("CW3D"), [](void* p1, void*) {
    return Copy(&View().window, static_cast<const API_3DWindowInfo*>(p1));
  });
  RegisterRequest(RequestKind::Environment, FourCC("GP3D"), [](void* p1, void*) {
    return Copy(static_cast<API_3DProjectionInfo*>(p1), &View().projection);
  });
  RegisterRequest(RequestKind::Environment, FourCC("CP3D"), [](void* p1, void*) {
    return Copy(&View().projection, static_cast<const API_3DProjectionInfo*>(p1));
  });
  RegisterRequest(RequestKind::Environment, FourCC("GREN"), [](void* p1, void* p2) {
    API_RenderingSets* set = nullptr;
    // The index is checked before par1, and a wrong one leaves both records alone.
    if (GSErrCode err = RenderingSet(p2, set); err != NoError)
      return err;
    return Copy(static_cast<API_RenderingSets*>(p1), set);
  });
  RegisterRequest(RequestKind::Environment, FourCC("CREN"), [](void* p1, void* p2) {
    API_RenderingSets* set = nullptr;
    if (GSErrCode err = RenderingSet(p2, set); err != NoError)
      return err;
    return Copy(set, static_cast<const API_RenderingSets*>(p1));
  });
  RegisterRequest(RequestKind::Automation, FourCC("SS3D"), [](void*, void*) {
    View().selectionOnly = true;
    Journal("3D window shows the selection");
    return NoError;
  });
  RegisterRequest(RequestKind::Automation, FourCC("SA3D"), [](void*, void*) {
    View().selectionOnly = false;
    Journal("3D window shows everything");
    return NoError;
  });
  RegisterRequest(RequestKind::Automation, FourCC("REND"), Render);
  return true;
}();

// The 3D projection is part of the project ("projection3D"); a project with the host's first
// projection stores null there.
JsonValue SaveProjection() {
  const API_3DProjectionInfo& p = View().projection;
  // Taken from a fresh ViewState so that the default values stand in one place.
  const API_3DProjectionInfo first = ViewState{}.projection;
  // Field by field: the record's padding says nothing.
  if (p.kind == first.kind && p.azimuth == first.azimuth && p.viewAngle == first.viewAngle &&
      p.sunAngle == first.sunAngle && p.value == first.value &&
      std::equal(p.tranmat, p.tranmat + 12, first.tranmat) && std::equal(p.invtranmat, p.invtranmat + 12, first.invtranmat))
    return JsonValue();
  return JsonValue::Object({{"kind", p.kind}, {"azimuth", p.azimuth}, {"viewAngle", p.viewAngle},
                            {"sunAngle", p.sunAngle}, {"value", p.value}, {"tranmat", JsonValue::ListOf(p.tranmat)},
                            {"invtranmat", JsonValue::ListOf(p.invtranmat)}});
}

// Starts from the first projection, so a null section also undoes a projection changed earlier.
// The view is assigned once, at the end, and so does not hold a half-read record.
void LoadProjection(const ProjectValue& j) {
  API_3DProjectionInfo p = ViewState{}.projection;
  if (!j.IsNull()) {
    j.Keys({"kind", "azimuth", "viewAngle", "sunAngle", "value", "tranmat", "invtranmat"});
    p.kind = j["kind"].Int<int32_t>();
    p.azimuth = j["azimuth"].Real();
    p.viewAngle = j["viewAngle"].Real();
    p.sunAngle = j["sunAngle"].Real();
    p.value = j["value"].Int<int32_t>();
    for (std::size_t i = 0; i < 12; ++i) {
      p.tranmat[i] = j["tranmat"].Items(12)[i].Real();
      p.invtranmat[i] = j["invtranmat"].Items(12)[i].Real();
    }
  }
  View().projection = p;
}

const bool projectionRegistered =
    (RegisterProjectSection({"projection3D", SaveProjection, LoadProjection}), true);

}  // namespace

// The state is private to this file; this lets other code follow the same choice between selection
// and everything.
bool Window3DShowsSelectionOnly() { return View().selectionOnly; }

}  // namespace HostCore
