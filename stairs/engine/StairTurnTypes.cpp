// The generators of the turning stair types: L (4, 5), U and Z with winders (6, 7), U with a half landing
// (8), with two landings (9), and with a landing and winders (10, 11).
#include <vector>

#include "host/api/APIErrors.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/engine/StairTurns.h"
#include "stairs/model/StairSettings.h"

namespace {

double L(int i) { return StairTypeSettings.lunghezze[i]; }
int32_t I(int i) { return StairTypeSettings.interi[i]; }

StairTurnDims Dims() {
  StairTurnDims d;
  d.A = L(3);
  d.B1 = L(5);
  d.B2 = L(6);
  d.C1 = L(9);
  d.C2 = L(10);
  d.C3 = L(11);
  d.D = L(12);
  d.E1 = L(14);
  d.E2 = L(15);
  d.F = L(16);
  return d;
}

// The elements of a turn: two halves split by the diagonal, or the radiating winders.
int32_t TurnSize(int32_t mode, double a, double b, double r, int32_t treads) {
  return mode == 0 ? 2 : StairWinderElementCount(a, b, r, treads);
}
int32_t FirstTurnSize(const StairTurnDims& d, int32_t mode, double r, int32_t treads) {
  return TurnSize(mode, d.B2 - d.D / 2 - r, d.C1 - d.A / 2 - r, r, treads);
}
int32_t SecondTurnSize(const StairTurnDims& d, int32_t mode, double r, int32_t treads) {
  return TurnSize(mode, d.C3 - d.F / 2 - r, d.E1 - d.D / 2 - r, r, treads);
}

bool Resize(int32_t count) {
  StairElementList.Clear();
  return count > 0 && StairElementList.SetSize(count);
}

// A turn may write fewer winders than its count (a tread line falling just before the end of its arc):
// the list keeps only the elements written, so that no empty element goes on to the node generation.
GSErrCode DropUnwritten(GSErrCode err) {
  if (err != NoError)
    return err;
  for (int32_t i = StairElementList.GetCount() - 1; i >= 0; --i)
    if (StairElementList[i].nodes.GetCount() == 0)
      StairElementList.Delete(i);
  return NoError;
}

}  // namespace

GSErrCode StairGenerateType4() {
  StairTurnDims d = Dims();
  d.C3 = d.E1 = d.E2 = d.F = 0;
  const int32_t size = 2 + FirstTurnSize(d, I(1), L(1), I(5) + I(7));
  if (!Resize(size))
    return APIERR_MEMFULL;
  GSErrCode err = StairBuildTurnFlights(0, size - 1, -1, d, I(4), I(8), 0, false);
  if (err == NoError)
    err = StairBuildWinders(1, -1, d, I(5), I(7), 0, 0, I(1), L(1), -1, 0, false);
  return DropUnwritten(err);
}

GSErrCode StairGenerateType5() {
  const StairTurnDims d = Dims();
  if (!Resize(3))
    return APIERR_MEMFULL;
  GSErrCode err = StairBuildTurnFlights(0, 2, -1, d, I(4), I(8), 0, false);
  if (err == NoError)
    err = StairBuildCornerLandings(1, -1, d);
  return err;
}

GSErrCode StairGenerateType6And7(bool z) {
  const StairTurnDims d = Dims();
  const int32_t t1 = FirstTurnSize(d, I(1), L(1), I(5) + I(7));
  const int32_t t2 = SecondTurnSize(d, I(2), L(2), I(9) + I(10));
  const int32_t size = t1 + t2 + 3;
  if (!Resize(size))
    return APIERR_MEMFULL;
  GSErrCode err = StairBuildTurnFlights(0, t1 + 1, size - 1, d, I(4), I(8), I(11), z);
  if (err == NoError)
    err = StairBuildWinders(1, t1 + 2, d, I(5), I(7), I(9), I(10), I(1), L(1), I(2), L(2), z);
  return DropUnwritten(err);
}

GSErrCode StairGenerateType8() {
  if (!Resize(3))
    return APIERR_MEMFULL;
  GSErrCode err = StairWriteStraightFlight(0, {{0, 0}, {L(3), 0}, {L(3), L(5)}, {0, L(5)}}, 1, 3, L(5), I(4));
  if (err != NoError)
    return err;
  // The half landing across the whole width, from the first flight round to the third.
  std::vector<API_Coord> corners = {{0, L(5)}, {L(3), L(5)}};
  if (L(12) < L(6))
    corners.push_back({L(3), L(5) + L(6) - L(12)});
  corners.push_back({L(8) - L(16), corners.back().y});
  if (L(12) < L(14))
    corners.push_back({corners.back().x, corners.back().y - (L(14) - L(12))});
  corners.push_back({corners.back().x + L(16), corners.back().y});
  corners.push_back({corners.back().x, corners.back().y + L(14)});
  corners.push_back({corners.back().x - L(8), corners.back().y});
  const int32_t nodes = static_cast<int32_t>(corners.size()) + 1;
  if ((err = StairWriteLanding(1, corners, nodes - 4)) != NoError)
    return err;
  // The third flight runs down beside the first.
  const double x0 = L(8) - L(16), top = L(5) + L(6) - L(14);
  return StairWriteStraightFlight(2, {{x0, top - L(15)}, {L(8), top - L(15)}, {L(8), top}, {x0, top}}, 3, 1, L(15),
                                  I(11));
}

GSErrCode StairGenerateType9() {
  const StairTurnDims d = Dims();
  if (!Resize(5))
    return APIERR_MEMFULL;
  GSErrCode err = StairBuildTurnFlights(0, 2, 4, d, I(4), I(8), I(11), false);
  if (err == NoError)
    err = StairBuildCornerLandings(1, 3, d);
  return err;
}

GSErrCode StairGenerateType10() {
  const StairTurnDims d = Dims();
  const int32_t size = 4 + SecondTurnSize(d, I(1), L(1), I(9) + I(10));
  if (!Resize(size))
    return APIERR_MEMFULL;
  GSErrCode err = StairBuildTurnFlights(0, 2, size - 1, d, I(4), I(8), I(11), false);
  if (err == NoError)
    err = StairBuildWinders(-1, 3, d, 0, 0, I(9), I(10), -1, 0, I(1), L(1), false);
  if (err == NoError)
    err = StairBuildCornerLandings(1, -1, d);
  return DropUnwritten(err);
}

GSErrCode StairGenerateType11() {
  const StairTurnDims d = Dims();
  const int32_t size = 4 + FirstTurnSize(d, I(1), L(1), I(5) + I(7));
  if (!Resize(size))
    return APIERR_MEMFULL;
  GSErrCode err = StairBuildTurnFlights(0, size - 3, size - 1, d, I(4), I(8), I(11), false);
  if (err == NoError)
    err = StairBuildWinders(1, -1, d, I(5), I(7), 0, 0, I(1), L(1), -1, 0, false);
  if (err == NoError)
    err = StairBuildCornerLandings(-1, size - 2, d);
  return DropUnwritten(err);
}
