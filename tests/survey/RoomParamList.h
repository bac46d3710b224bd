#pragma once
// The room part's parameter list built by hand, every parameter at the cells the add-on uses, with one
// left out when a test asks; and a room record with every table in use.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "survey/model/RoomRecord.h"
#include "tests/common/ParamList.h"

namespace room_test {

// The list in the room part's order; `without` names a parameter left out.
inline void BuildRoomParams(param_list::Params& params, const std::string& without = "") {
  auto numbers = [&](const char* name, int32_t dim1, int32_t dim2) {
    if (without != name)
      params.Numbers(name, dim1, dim2, std::vector<double>(static_cast<std::size_t>(dim1 * dim2), 0.0));
  };
  auto number = [&](const char* name, double value) {
    if (without != name)
      params.Number(name, value);
  };
  numbers("enne", 6, 1);
  numbers("nodi", 100, 6);
  numbers("lati", 100, 6);
  numbers("angoli_lati", 100, 1);
  numbers("diagonali", 100, 6);
  numbers("hotspots", 50, 9);
  numbers("fori", 50, 9);
  numbers("varie", 50, 9);
  for (const char* pen : {"pen_lati_mis", "pen_lati_no_mis", "pen_dia_pri", "pen_dia_sec", "pen_dia_lim", "pen_aper",
                          "tlinea_no_misura", "flag_dimension", "flag_diagonali", "flag_marker", "flag_perimetro"})
    number(pen, 0.0);
  if (without != "name")
    params.Texts("name", 51, 2, std::vector<std::u16string>(102));
  if (without != "note")
    params.Texts("note", 51, 1, std::vector<std::u16string>(51));
  number("language", 0.0);
}

// A room in use everywhere: a 4 x 3 rectangle with a primary and a secondary diagonal and a right angle,
// two hotspots, two openings, misc entries and the archive cell, names and notes.
inline RoomRecord FullRoom() {
  RoomRecord room{};
  const double corners[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  room.counts[CountNodes] = 4;
  room.counts[CountSides] = 4;
  for (int i = 0; i < 4; ++i) {
    room.nodes[i] = RoomNode{corners[i][0], corners[i][1], 1.0, 0.0, 1.0, -1.0};
    room.sides[i] = RoomSide{i + 1.0, i == 3 ? 1.0 : i + 2.0, 0.0, i % 2 == 0 ? 1.0 : 0.0, 0.0, 0.0};
  }
  room.counts[CountDiagonals] = 3;
  room.diagonals[0] = RoomDiagonal{1, 3, 0, 1, 0, 0};
  room.diagonals[1] = RoomDiagonal{2, 4, 7.5, -2, 0, 0};
  room.diagonals[2] = RoomDiagonal{1, 3, 0, -3, 0, 1};
  room.counts[CountHotspots] = 2;
  room.hotspots[0] = RoomHotspot{1, 1, 0, 1, 2, 0, 1.4142135623730951, 3.1622776601683795, 1};
  room.hotspots[1] = RoomHotspot{4, 1.5, 1, 2, 2, 1, 1.5, 0, -1};
  room.counts[CountOpenings] = 2;
  room.openings[0] = RoomOpening{1, 1, 0.5, 0.9, 2.1, 0, 0.3, 2, 3};
  room.openings[1] = RoomOpening{3, 4, 1, 1.2, 1.4, 0.9, 0.3, -1, 0};
  room.counts[CountMisc] = 3;
  for (int m = 0; m < 3; ++m)
    for (int f = 0; f < 9; ++f)
      room.misc[m].values[f] = m * 10 + f + 0.25;
  room.misc[49].values[0] = 2;
  room.misc[49].values[1] = 5;
  room.misc[49].values[2] = 1;
  std::strcpy(room.names[0][0], "Kitchen");
  std::strcpy(room.names[1][0], "Door A");
  std::strcpy(room.names[1][1], "Door 90");
  std::strcpy(room.names[2][0], "Window B");
  std::strcpy(room.names[2][1], "Window 120");
  std::strcpy(room.notes[0], "north\\nside\\x");
  std::strcpy(room.notes[1], "tap");
  std::strcpy(room.notes[2], "socket");
  return room;
}

}  // namespace room_test
