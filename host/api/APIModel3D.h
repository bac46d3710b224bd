#pragma once
// The 3D model as the add-ons read it: the bodies an element has in the model, and each body's
// vertices. The host numbers bodies across the model, 1-based; a vertex is read by its 1-based index
// in the body last read.
#include <cstdint>

#include "host/api/APICoord.h"

// An element's range of bodies; an element with no body in the model has lastBody = firstBody - 1.
struct API_ElemInfo3D {
  int32_t firstBody;
  int32_t lastBody;
  API_Box3D bounds;  // of its bodies; zero when it has none
};

// The kinds of component Host3DGetComponent reads.
namespace API3DComponent {
constexpr int32_t Body = 1;
constexpr int32_t Vertex = 5;
}  // namespace API3DComponent

struct API_BodyType {
  int32_t vertexCount;
  int32_t triangleCount;
};

struct API_VertType {
  double x;
  double y;
  double z;
};

struct API_EdgeType {
  int32_t vert1;
  int32_t vert2;
};

struct API_Component3D {
  int32_t kind;  // API3DComponent
  union {
    API_BodyType body;
    API_VertType vert;
  };
};
