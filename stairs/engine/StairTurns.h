#pragma once
// The builders of turning stairs (L, U and Z shapes): the straight flights around the turns, the landings
// that fill a turn, and the winders that fill a turn with treads. All work in one plan frame: the first
// flight climbs along +y from y = 0, the second runs along +x, the third along -y (U) or +y (Z). The
// generators size StairElementList first and pass the positions to write.
#include <cstdint>
#include <vector>

#include "host/api/APICoord.h"
#include "host/gsroot/GSTypes.h"

// The dimensions of a turning stair, as the type pictures name them.
struct StairTurnDims {
  double A = 0;   // width of the first flight
  double B1 = 0;  // run of the first flight
  double B2 = 0;  // depth of the first turn
  double C1 = 0;  // width of the first turn
  double C2 = 0;  // run of the second flight
  double C3 = 0;  // width of the second turn
  double D = 0;   // width of the second flight
  double E1 = 0;  // depth of the second turn
  double E2 = 0;  // run of the third flight
  double F = 0;   // width of the third flight
};

// A straight flight at the position (corners closed here): stepped, rising by its treads, or a ramp
// rising in proportion to its run.
GSErrCode StairWriteStraightFlight(int32_t position, const std::vector<API_Coord>& corners, int32_t startEdge,
                                   int32_t endEdge, double run, int32_t treads);
// A landing at the position: one tread, one riser, entered at edge 1.
GSErrCode StairWriteLanding(int32_t position, const std::vector<API_Coord>& corners, int32_t endEdge);

// The three straight flights at positions i1, i2 and i3 (i3 < 0: none), with their tread counts.
GSErrCode StairBuildTurnFlights(int32_t i1, int32_t i2, int32_t i3, const StairTurnDims& d, int32_t f1, int32_t f2,
                                int32_t f3, bool z);
// The landings filling the first turn (j1) and the second turn of a U (j2); a negative position skips one.
GSErrCode StairBuildCornerLandings(int32_t j1, int32_t j2, const StairTurnDims& d);
// The winders of the first turn from w1 and of the second from w2 (negative: none); m1, m2 (m3, m4) the
// treads of the two halves of each turn; mode 0 splits a turn by its diagonal, another mode radiates the
// treads from the centre of the walking line of radius r.
GSErrCode StairBuildWinders(int32_t w1, int32_t w2, const StairTurnDims& d, int32_t m1, int32_t m2, int32_t m3,
                            int32_t m4, int32_t mode1, double r1, int32_t mode2, double r2, bool z);
// The elements a turn of radiating winders takes: N treads on a walking line of a straight length a
// before its arc of radius r and b after it.
int32_t StairWinderElementCount(double a, double b, double r, int32_t treads);
