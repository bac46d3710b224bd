#pragma once
// Rooms put together by a door they share, and a room taken out of its group again.
#include <cstdint>

// Turns one room object about its own position by the angle, then moves it by (dx, dy), with group
// suspension off so that its group goes along; roomIndex becomes the object's index after the edits.
int32_t MoveRoomRotateDrag(double dx, double dy, double angle, int32_t& roomIndex);
