#pragma once
// Fitting a sketched room to its measured lengths, one new length at a time. While fewer than 2n - 3
// lengths are measured the change is local: the room is cut into faces along its measured primary
// diagonals and usable right-angle chords, the face holding the new length is deformed and the faces
// next to it follow rigidly, face by face. From 2n - 3 lengths on, the whole room is rebuilt from its
// lengths triangle by triangle, and contradicting lengths show as a triangle that cannot close.
//
// Node and side indices are 0-based; side k runs from node k to node k + 1. The solver reaches no host:
// its messages go to the reporter set with SetLengthSolverReporter (none: they are dropped).
#include <cstdint>
#include <vector>

#include "host/api/APICoord.h"
#include "survey/model/RoomRecord.h"

// The entity kinds the solver takes.
constexpr int32_t SolverSide = 2;
constexpr int32_t SolverEntry = 3;

// Entries of the survey's message list the solver shows.
namespace SolverMessage {
constexpr int32_t CannotModifyA = 28;  // the turning search found no position
constexpr int32_t CannotModifyB = 29;  // the changed diagonal's face cannot close again
constexpr int32_t Triangulation = 36;  // a triangle of the whole solve cannot close
constexpr int32_t NotBlocked = 37;     // the lengths do not reach every node
constexpr int32_t NoMemory = 110;
}  // namespace SolverMessage

using LengthSolverReporter = void (*)(int32_t message);
void SetLengthSolverReporter(LengthSolverReporter reporter);

// Face list values: a face is its edges in walking order (side k as k, table entry e as -(e + 1)) and
// FaceEnd; an ear (two sides and the entry that closes them) ends with EarEnd; FaceFree ends the list.
constexpr int32_t FaceEnd = 1000;
constexpr int32_t EarEnd = 1234;
constexpr int32_t FaceFree = 10000;
constexpr int32_t FaceTaken = 500;

// The working copy of one face: vertex i is the start node of edge i.
struct FaceEdge {
  int32_t from = 0, to = 0;
  double length = 0.0;
  double measured = 0.0;
  double direction = 0.0;
};
struct FaceWork {
  int32_t count = 0;
  std::vector<API_Coord> vertices;
  std::vector<FaceEdge> edges;
};

// Records the length as measured and reshapes the room; mode becomes 2 when the whole room was rebuilt.
// Answers 0 or an error code (the caller then reads the room back from its object). After a success
// the record's lengths and side directions follow the nodes, measured lengths kept as entered.
int32_t ApplyMeasuredLength(RoomRecord& room, int32_t index, int32_t kind, double length, int32_t& mode);
// Rebuilds the room from every side and table length, each side but the changed one tried as base.
// 0, or the triangle solver's code 1 or 2 after message 36 (the record is then part-solved).
int32_t SolveRoomFromLengths(RoomRecord& room, int32_t index, int32_t kind, double length);
// The local change: 0, 1 after a message, or the code of the step that failed.
int32_t AdaptRoomToLength(RoomRecord& room, int32_t index, int32_t kind, double length);

// The faces of the room; the list ends with FaceFree.
std::vector<int32_t> DecomposeRoomIntoFaces(const RoomRecord& room);
// Edge `edge` of the work gets the length; 0 or 1 after a message.
int32_t ChangeFaceEdgeLength(FaceWork& work, int32_t edge, double length);
int32_t RotateSideToLength(FaceWork& work, int32_t edge, double length);
// The face of the room made of those face-list values, as the adaptation builds it; answers the
// position of the entity in it (-1 when it is not there).
int32_t BuildFaceWork(RoomRecord& room, FaceWork& work, const std::vector<int32_t>& face, int32_t index, int32_t kind);

// Appends every pair of the nodes not yet in the pair list (either order) with their present distance;
// answers how many were appended.
struct NodePairLength {
  int32_t first, second;
  double length;
};
int32_t AppendNodePairLengths(const RoomRecord& room, const std::vector<int32_t>& nodes,
                              std::vector<NodePairLength>& pairs);
