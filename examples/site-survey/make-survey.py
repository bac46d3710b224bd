#!/usr/bin/python3
"""Writes the sample site survey twice, as a DXF drawing (with Debian's python3-ezdxf) and as a text point
file: about forty measured points of a gentle slope with a small hollow, and three contour polylines.
Run it here after changing the site:  /usr/bin/python3 make-survey.py
"""
import math

import ezdxf

# The site: 60 m x 40 m in a survey grid whose origin lies far away, as survey coordinates usually do.
ORIGIN_X, ORIGIN_Y = 1000.0, 2000.0


def altitude(x, y):
    # A slope rising north-east with a hollow near (35, 18).
    return 100.0 + 0.08 * x + 0.05 * y - 2.5 * math.exp(-((x - 35) ** 2 + (y - 18) ** 2) / 120.0)


points = []
for i in range(7):
    for j in range(5):
        x, y = i * 10.0, j * 10.0
        points.append((f"G{len(points) + 1}", x, y))
for k, (x, y) in enumerate([(35, 18), (30, 14), (40, 22), (25, 25), (45, 12)]):
    points.append((f"H{k + 1}", x, y))

doc = ezdxf.new("R2010")
doc.header["$INSUNITS"] = 6  # metres
msp = doc.modelspace()
for code, x, y in points:
    msp.add_point((ORIGIN_X + x, ORIGIN_Y + y, round(altitude(x, y), 3)), dxfattribs={"layer": "SURVEY"})
# Contour polylines at whole metres, each at its own elevation.
for level, nodes in [(102.0, [(5, 35), (12, 25), (18, 12), (22, 2)]),
                     (104.0, [(30, 38), (36, 30), (44, 22), (52, 10), (56, 2)]),
                     (105.0, [(48, 39), (54, 32), (59, 26)])]:
    msp.add_lwpolyline([(ORIGIN_X + x, ORIGIN_Y + y) for x, y in nodes],
                       dxfattribs={"layer": "CONTOURS", "elevation": level})
msp.add_text("Site survey", dxfattribs={"layer": "NOTES", "insert": (ORIGIN_X, ORIGIN_Y - 5)})
doc.saveas("site.dxf")

with open("site.txt", "w", newline="\r\n") as out:
    out.write("Code;X;Y;Z\n")
    for code, x, y in points:
        out.write(f"{code};{ORIGIN_X + x:.3f};{ORIGIN_Y + y:.3f};{altitude(x, y):.3f}\n".replace(".", ","))
