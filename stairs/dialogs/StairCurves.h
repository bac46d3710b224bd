#pragma once
// The curve computations of the geometry pages: the length along an oval walking line x = a cos t,
// y = b sin t (angles in radians), its inverse, and the range of a winder turn's walking-line radius.
// Pure functions, no host involved.
#include <cstdint>

// The length from t1 to t2 along the oval. A whole turn counts pi (a + b); within a quarter the length
// from the axis is one trapezoid between the speeds at its two ends, which the pages' angles depend on.
double StairOvalArcLength(double a, double b, double t1, double t2);

// The angle at which the length from 0 reaches s, corrected until a correction is within the tolerance.
// It stops after kStairOvalMaxCorrections corrections, or at a correction that is not finite, and then
// answers the last finite angle; `corrections`, when given, receives how many were made.
constexpr int32_t kStairOvalMaxCorrections = 100;
double StairOvalAngleForLength(double a, double b, double s, double tolerance, int32_t* corrections = nullptr);

// The walking-line radius range of a winder turn between flights of widths A (incoming) and D
// (outgoing) with turn zones C1 and B2: min = max(A, D) / 2, max = min(C1 - A / 2, B2 - D / 2); true
// when the range is not empty.
bool StairWinderRadiusRange(double& maximum, double& minimum, double A, double C1, double D, double B2);
