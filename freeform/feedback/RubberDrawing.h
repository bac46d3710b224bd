#pragma once
// The drawing kit of the rubber bands: one rubber line, circles and arcs of 36 chords, the circle through
// three points in plan or in space, and the small glyphs near the cursor that tell what the next click
// does. Everything ends in the host's rubber-line and rubber-arc requests; nothing is kept between calls.
#include <cstdint>

#include "host/api/APICoord.h"

void DrawRubberLine(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                    const double& z2);
void DrawRubberCircle(double radius, double cx, double cy, double z);
// The sweep from the start's direction to the end's around the centre (plan components), counter-clockwise
// or clockwise; equal directions sweep 0 counter-clockwise and a whole turn clockwise.
double ArcSweepAngle(const API_Coord3D& start, const API_Coord& end, const API_Coord& centre, bool ccw,
                     double& startAngle, double& endAngle);
void DrawRubberArc(const API_Coord3D& start, const API_Coord& end, double radius, double cx, double cy, double z,
                   bool ccw);
// The plan circumcentre of the three points at the height of p3, the radius measured to p1; false (and
// nothing set) when the points are collinear in plan.
bool CircleCentre2D(const API_Coord3D& p1, const API_Coord3D& p2, const API_Coord3D& p3, API_Coord3D& centre,
                    double& radius);
// The circle through three points: in plan when they lie at one height, else in their own plane.
void DrawCircleThrough3Points(const API_Coord3D& p1, const API_Coord3D& p2, const API_Coord3D& p3);
void DrawCircleThrough3PointsSpace(const API_Coord3D& p1, const API_Coord3D& p2, const API_Coord3D& p3);

// The glyph unit: 2.5 % of the plan's visible width, 30 / the 3D view's scale with the 3D window in front,
// 0 when the host cannot tell.
double GlyphScale();

// The cursor glyphs, drawn around the cursor point (the cross, the rubber band of a single point, is
// declared with the tools' other entries).
void DrawPlusGlyph(const API_Coord3D& cursor);
void DrawMinusGlyph(const API_Coord3D& cursor);
void DrawCurveGlyph(const API_Coord3D& cursor);
void DrawCaretGlyph(const API_Coord3D& cursor);
void DrawDoublePlusGlyph(const API_Coord3D& cursor);
void DrawArrowUpGlyph(const API_Coord3D& cursor);
void DrawArrowDownGlyph(const API_Coord3D& cursor);
void DrawLowerPointGlyph(const API_Coord3D& cursor);
void DrawUpperPointGlyph(const API_Coord3D& cursor);
void DrawOriginGlyph(const API_Coord3D& cursor);
void DrawPathGlyph(const API_Coord3D& cursor);
