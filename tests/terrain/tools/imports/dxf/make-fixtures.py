#!/usr/bin/python3
"""Writes the DXF fixtures of the survey-point import tests with ezdxf, a DXF library of its own, so
that the reader is tested on files another program wrote. Run it here after changing a fixture:
    /usr/bin/python3 make-fixtures.py   (Debian's python3-ezdxf)
"""
import ezdxf


def new():
    doc = ezdxf.new("R2010")
    # Ours to fix: millimetres as the drawing unit, as survey drawings usually have.
    doc.header["$INSUNITS"] = 4
    return doc, doc.modelspace()


def save(doc, name):
    doc.saveas(name)


# Points on two layers and on layer "0".
doc, msp = new()
for i in range(3):
    msp.add_point((10 + i, 20, 100 + i), dxfattribs={"layer": "SURVEY"})
for i in range(2):
    msp.add_point((50 + i, 60, 5), dxfattribs={"layer": "TREES"})
msp.add_point((70, 80, 7), dxfattribs={"layer": "0"})
save(doc, "layers.dxf")

# Shapes: a closed LWPOLYLINE square of side 10 at elevation 3, and a triangular 3DFACE.
doc, msp = new()
msp.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True, dxfattribs={"layer": "SQUARE", "elevation": 3})
msp.add_3dface([(100, 100, 1), (110, 100, 2), (105, 108, 3), (105, 108, 3)], dxfattribs={"layer": "FACE"})
save(doc, "shapes.dxf")

# POLYLINEs: a 3D one with each vertex's own z, a 2D one at elevation 12.
doc, msp = new()
msp.add_polyline3d([(0, 0, 1), (20, 0, 2), (20, 20, 3)], dxfattribs={"layer": "P3D"})
p2 = msp.add_polyline2d([(100, 0), (120, 0), (120, 20)], dxfattribs={"layer": "P2D"})
p2.dxf.elevation = (0, 0, 12)
save(doc, "polylines.dxf")

# What is passed over: an invisible point, a visible one with "60" = 0, and an LWPOLYLINE with an
# extrusion direction.
doc, msp = new()
msp.add_point((1, 1, 1), dxfattribs={"layer": "A"})
msp.add_point((2, 2, 2), dxfattribs={"layer": "A"})
msp.add_lwpolyline([(0, 0), (30, 0), (30, 30)], dxfattribs={"layer": "A", "extrusion": (0, 0, -1)})
save(doc, "skipped.dxf")
# ezdxf writes no visibility group for points; put it where drawing programs write it, after the layer:
# "60" = 1 on the first point, "60" = 0 on the second.
with open("skipped.dxf") as f:
    text = f.read()
layer = "AcDbEntity\n  8\nA\n"
text = text.replace(layer, layer + " 60\n     1\n", 1)
first = text.index(layer) + len(layer)
second = text.index(layer, first)
text = text[:second] + layer + " 60\n     0\n" + text[second + len(layer):]
with open("skipped.dxf", "w") as f:
    f.write(text)

# More points than one reading takes: a 60 x 60 grid, 1 m apart.
doc, msp = new()
for i in range(60):
    for j in range(60):
        msp.add_point((i, j, (i + j) * 0.1), dxfattribs={"layer": "GRID"})
save(doc, "many.dxf")

# A closed polyline whose every segment is shorter than the minimum segment length (0.1).
doc, msp = new()
msp.add_lwpolyline([(5, 5), (5.02, 5), (5.02, 5.02), (5, 5.02)], close=True, dxfattribs={"layer": "TINY"})
save(doc, "tiny.dxf")

# Only other entity types: a circle and a text.
doc, msp = new()
msp.add_circle((0, 0), 5, dxfattribs={"layer": "OTHER"})
msp.add_text("POINT", dxfattribs={"layer": "OTHER"})
save(doc, "others.dxf")

# A level line for the constraint option: an open 3D polyline of three nodes inside a square of points.
doc, msp = new()
for x, y, z in [(0, 0, 10), (40, 0, 10), (40, 40, 10), (0, 40, 10)]:
    msp.add_point((x, y, z), dxfattribs={"layer": "SITE"})
msp.add_polyline3d([(10, 10, 14), (20, 20, 14), (30, 15, 14)], dxfattribs={"layer": "LEVELS"})
save(doc, "levels.dxf")
