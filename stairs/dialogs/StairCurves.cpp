#include "stairs/dialogs/StairCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2.0 * kPi;

// The length from the axis to u (0 <= u <= pi / 2): one trapezoid between the speeds at 0 and u.
double QuarterLength(double a, double b, double u) {
  const double s = std::sin(u), c = std::cos(u);
  return u * (b + std::sqrt(a * a * s * s + b * b * c * c)) / 2.0;
}

// The length from t to the end of the turn at 2 pi, with whole turns outside [0, 2 pi] counted.
double Remaining(double a, double b, double t) {
  const double whole = kPi * (a + b);
  double extra = 0.0;
  if (t < 0.0) {
    const double k = std::trunc(-t / kTurn);
    t += (k + 1.0) * kTurn;
    extra = (k + 1.0) * whole;
  } else if (t > kTurn) {
    const double k = std::trunc(t / kTurn);
    t -= k * kTurn;
    extra = -k * whole;
  }
  double rest = 0.0;
  if (t < kPi / 2.0)
    rest = whole - QuarterLength(a, b, t);
  else if (t < kPi)
    rest = whole / 2.0 + QuarterLength(a, b, kPi - t);
  else if (t < 3.0 * kPi / 2.0)
    rest = whole / 2.0 - QuarterLength(a, b, t - kPi);
  else
    rest = QuarterLength(a, b, kTurn - t);
  return rest + extra;
}

}  // namespace

double StairOvalArcLength(double a, double b, double t1, double t2) { return Remaining(a, b, t1) - Remaining(a, b, t2); }

double StairOvalAngleForLength(double a, double b, double s, double tolerance, int32_t* corrections) {
  const double quarter = kPi * (a + b) / 4.0;
  double k = std::trunc(s / quarter);
  double r = s - k * quarter;
  // A flat oval or a length without measure has no whole quarters to count.
  if (!std::isfinite(k)) {
    k = 0.0;
    r = s;
  }
  const bool odd = std::fmod(k, 2.0) != 0.0;
  double g = 0.1;
  int32_t made = 0;
  // Without a bound a length the approximation cannot reach, or a degenerate oval, never settles.
  while (made < kStairOvalMaxCorrections) {
    const double length = odd ? StairOvalArcLength(a, b, kPi / 2.0, kPi / 2.0 + g) : StairOvalArcLength(a, b, 0.0, g);
    const double d = r - length;
    const double next = g + 2.0 * d / (a + b);
    if (!std::isfinite(d) || !std::isfinite(next))
      break;
    g = next;
    ++made;
    if (std::fabs(d) <= tolerance)
      break;
  }
  if (corrections != nullptr)
    *corrections = made;
  return g + k * kPi / 2.0;
}

bool StairWinderRadiusRange(double& maximum, double& minimum, double A, double C1, double D, double B2) {
  minimum = std::max(A / 2.0, D / 2.0);
  maximum = std::min(C1 - A / 2.0, B2 - D / 2.0);
  return maximum >= minimum;
}
