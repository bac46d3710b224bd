#!/usr/bin/env python3
"""Draws the free-form add-on's dialog pictures and icons as small PNG files: flat line drawings of the
solids, sections and buttons in a few colours, our own artwork.

    python3 scripts/draw-freeform-pictures.py resources/freeform/pictures

The page pictures go to pages/, the icons to icons/, each by what shows them. An id that the dialogs use both as an icon and as a
picture has one drawing, the one the settings frame and its pages show. Run it again after changing a drawing; the files it writes are committed."""
import math
import os
import sys

from png_canvas import PngCanvas

INK = (38, 50, 56)
FACE = (144, 202, 249)
SHADE = (100, 160, 220)
ACCENT = (211, 47, 47)
MARK = (255, 160, 0)
GREEN = (67, 160, 71)
PAPER = (250, 250, 250)


class Canvas(PngCanvas):
    def line(self, x0, y0, x1, y1, c=INK, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for k in range(width):
                self.dot(x + k * 0.5, y + k * 0.5, c)

    def poly(self, points, c=INK, closed=True, fill=None):
        if fill is not None:
            self.fill(points, fill)
        n = len(points) if closed else len(points) - 1
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
            self.line(x0, y0, x1, y1, c)

    def fill(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(points)):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a)), int(b) + 1):
                    self.dot(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c=INK, fill=None, a0=0, a1=360):
        pts = [(cx + rx * math.cos(math.radians(a)), cy - ry * math.sin(math.radians(a)))
               for a in range(int(a0), int(a1) + 1, 4)]
        if fill is not None and a1 - a0 >= 360:
            self.fill(pts, fill)
        self.poly(pts, c, closed=a1 - a0 >= 360)




# --- Solids in a simple oblique view -------------------------------------------------------------------------

def ring(cx, cy, r, n, squash=0.4, turn=90):
    return [(cx + r * math.cos(math.radians(turn + 360 * k / n)), cy - squash * r * math.sin(math.radians(turn + 360 * k / n)))
            for k in range(n)]


def prism_like(c, cx, base, top, r_bottom, r_top, n, apex=False):
    bottom = ring(cx, base, r_bottom, n)
    upper = ring(cx, top, r_top, n)
    # The faces farther back (higher on the page) first, so that the nearer ones cover them.
    for k in sorted(range(n), key=lambda k: bottom[k][1] + bottom[(k + 1) % n][1]):
        if apex:
            c.poly([bottom[k], bottom[(k + 1) % n], (cx, top)], INK, fill=FACE if k % 2 else SHADE)
        else:
            c.poly([bottom[k], bottom[(k + 1) % n], upper[(k + 1) % n], upper[k]], INK, fill=FACE if k % 2 else SHADE)
    if not apex:
        c.poly(upper, INK, fill=FACE)


def page(draw, w=85, h=264):
    def make():
        c = Canvas(w, h)
        c.poly([(0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1)], (200, 200, 200), fill=PAPER)
        draw(c)
        return c
    make.folder = "pages/sections" if draw.__qualname__.startswith(("spiral", "sweep")) else "pages/solids"
    return make


def solid(kind):
    def draw(c):
        if kind == "prism":
            prism_like(c, 42, 130, 60, 28, 28, 6)
        elif kind == "cylinder":
            prism_like(c, 42, 130, 60, 28, 28, 24)
        elif kind == "pyramid":
            prism_like(c, 42, 130, 50, 30, 0, 4, apex=True)
        elif kind == "cone":
            prism_like(c, 42, 130, 50, 30, 0, 24, apex=True)
        elif kind == "sphere":
            c.ellipse(42, 95, 32, 32, INK, fill=FACE)
            c.ellipse(42, 95, 32, 10, SHADE)
    return draw


def text_layout(layout):
    def draw(c):
        letters = 5
        for k in range(letters):
            if layout == 0:
                x, y = 10 + k * 14, 95
            elif layout == 1:
                a = math.radians(160 - k * 35)
                x, y = 42 + 28 * math.cos(a) - 5, 110 - 28 * math.sin(a)
            else:
                x, y = 37, 40 + k * 20
            c.poly([(x, y), (x + 10, y), (x + 10, y + 14), (x, y + 14)], INK, fill=FACE)
        if layout == 1:
            c.ellipse(42, 110, 34, 34, MARK)
    return draw


def profile_solid(kind):
    def draw(c):
        base = [(16, 150), (60, 150), (70, 130), (30, 125)]
        top = [(x, y - 70) for x, y in base]
        if kind == "extrusion":
            c.poly(base, INK, fill=SHADE)
            for a, b in zip(base, top):
                c.line(*a, *b)
            c.poly(top, INK, fill=FACE)
        elif kind == "ruled":
            c.poly(base, INK, fill=SHADE)
            upper = ring(42, 70, 20, 12)
            for k in range(4):
                c.line(*base[k], *upper[k * 3])
            c.poly(upper, INK, fill=FACE)
        elif kind == "twister":
            for level in range(6):
                turn = level * 15
                c.poly(ring(42, 150 - level * 16, 26 - level * 2, 4, turn=turn), INK if level in (0, 5) else SHADE)
        elif kind == "bend":
            for k in range(8):
                a = math.radians(200 + k * 18)
                c.poly(ring(42 + 50 * math.cos(a) + 50, 150 + 50 * math.sin(a), 8, 4), SHADE)
            c.ellipse(92, 150, 50, 50, INK, a0=160, a1=200)
        elif kind == "revolve":
            c.line(20, 40, 20, 160, ACCENT)
            c.ellipse(20, 150, 45, 16, INK, a0=0, a1=270)
            c.ellipse(20, 60, 45, 16, INK, a0=0, a1=270)
            c.line(65, 60, 65, 150)
        elif kind == "tube":
            path = [(10, 160), (30, 120), (60, 100), (70, 50)]
            for (x0, y0), (x1, y1) in zip(path, path[1:]):
                c.line(x0 - 5, y0, x1 - 5, y1, INK)
                c.line(x0 + 5, y0, x1 + 5, y1, INK)
            c.ellipse(70, 50, 6, 3, ACCENT, fill=FACE)
        elif kind == "surface":
            for k in range(7):
                c.line(10 + k * 5, 150 - k * 12, 75 - k * 3, 140 - k * 14 + (k % 2) * 6, SHADE)
            c.poly([(10, 150), (75, 140), (57, 56), (40, 78)], INK)
    return draw


def section_shape(c, section, cx, cy, s):
    if section == 0:
        c.ellipse(cx, cy, s, s, INK, fill=FACE)
    elif section == 1:
        c.poly([(cx - s, cy - s * 0.7), (cx + s, cy - s * 0.7), (cx + s, cy + s * 0.7), (cx - s, cy + s * 0.7)], INK, fill=FACE)
    elif section == 2:
        c.poly([(cx - s, cy - s), (cx - s / 3, cy - s), (cx - s / 3, cy + s / 2), (cx + s, cy + s / 2), (cx + s, cy + s), (cx - s, cy + s)], INK, fill=FACE)
    elif section == 3:
        c.poly([(cx - s, cy - s), (cx + s, cy - s), (cx + s, cy - s / 2), (cx - s / 3, cy - s / 2), (cx - s / 3, cy + s / 2),
                (cx + s, cy + s / 2), (cx + s, cy + s), (cx - s, cy + s)], INK, fill=FACE)
    elif section == 4:
        c.poly([(cx - s, cy - s), (cx + s, cy - s), (cx + s, cy - s / 2), (cx + s / 4, cy - s / 2), (cx + s / 4, cy + s),
                (cx - s / 4, cy + s), (cx - s / 4, cy - s / 2), (cx - s, cy - s / 2)], INK, fill=FACE)
    else:
        c.poly([(cx - s, cy + s), (cx - s / 2, cy - s), (cx + s / 3, cy - s / 3), (cx + s, cy - s / 2), (cx + s / 2, cy + s)], INK, fill=FACE)


def spiral(section):
    def draw(c):
        pts = [(42 + 30 * math.cos(math.radians(a)), 160 - a / 8 - 8 * math.sin(math.radians(a))) for a in range(0, 721, 6)]
        c.poly(pts, SHADE, closed=False)
        section_shape(c, section, 72, 160, 8)
    return draw


def sweep(section):
    def draw(c):
        pts = [(12 + k * 1.2, 160 - 100 * math.sin(math.radians(k * 2)) ** 2) for k in range(0, 52)]
        c.poly(pts, SHADE, closed=False)
        section_shape(c, section, 12, 160, 6)
        section_shape(c, section, pts[-1][0], pts[-1][1], 12)
    return draw


def hole(kind):
    def draw(c):
        prism_like(c, 42, 150, 70, 34, 34, 4)
        if kind == 0:
            c.ellipse(42, 70, 14, 6, ACCENT, fill=INK)
        elif kind == 1:
            c.poly(ring(42, 70, 14, 6), ACCENT, fill=INK)
        else:
            c.poly([(30, 66), (50, 62), (56, 72), (36, 76)], ACCENT, fill=INK)
    return draw


def cut_plane_page(c):
    prism_like(c, 42, 150, 70, 30, 30, 4)
    c.poly([(5, 120), (80, 80), (80, 60), (5, 100)], ACCENT)


def hole_list(c):
    for k in range(4):
        c.ellipse(47, 40 + k * 60, 20, 8, INK, fill=FACE)


def polyline_page(kind):
    def draw(c):
        pts = [(10, 110), (30, 60), (50, 90), (75, 30)]
        c.poly(pts, INK if kind == 0 else ACCENT, closed=False)
        for x, y in pts:
            c.poly([(x - 2, y - 2), (x + 2, y - 2), (x + 2, y + 2), (x - 2, y + 2)], INK, fill=MARK)
    return draw


# --- Icons ----------------------------------------------------------------------------------------------------

def icon(draw, w, h):
    def make():
        c = Canvas(w, h)
        draw(c, w, h)
        return c
    make.folder = "icons"  # split by what shows them in main()
    return make


def kind_box(kind):
    def draw(c, w, h):
        pts = [(8, 24), (24, 24), (30, 18), (30, 6), (14, 6), (8, 12)]
        front = [(8, 12), (24, 12), (24, 24), (8, 24)]
        if kind == 0:
            c.poly(pts, INK, fill=SHADE)
            c.poly(front, INK, fill=FACE)
        elif kind == 1:
            c.poly(pts, INK)
            c.poly(front, INK)
            c.line(24, 12, 30, 6)
        elif kind == 2:
            c.poly(front, INK, fill=FACE)
            c.line(8, 12, 14, 6)
            c.line(24, 12, 30, 6)
        else:
            c.poly(pts, INK, fill=SHADE)
            c.poly(front, INK, fill=FACE)
            c.poly([(12, 15), (20, 15), (20, 21), (12, 21)], INK, fill=PAPER)
    return draw


def category(n):
    def draw(c, w, h):
        c.poly([(2, 2), (w - 3, 2), (w - 3, h - 3), (2, h - 3)], (180, 180, 180), fill=PAPER)
        if n == 0:
            prism_like(c, w / 2, h - 12, 12, 12, 12, 6)
        elif n == 1:
            for k in range(3):
                c.poly([(8 + k * 8, 30 - k * 8), (20 + k * 8, 30 - k * 8), (20 + k * 8, 38 - k * 8), (8 + k * 8, 38 - k * 8)], INK, fill=(FACE, MARK, GREEN)[k])
        elif n == 2:
            c.poly([(8, h - 10), (8, 14), (w - 8, 14)], INK, closed=False)
            c.ellipse(8 + 10, 14 + 10, 10, 10, ACCENT, a0=90, a1=180)
        elif n == 3:
            c.ellipse(w / 2, h / 2, 14, 14, INK, fill=FACE)
            c.fill([(w / 2, h / 2), (w / 2 + 14, h / 2), (w / 2 + 10, h / 2 - 10)], PAPER)
        else:
            prism_like(c, w / 2, h - 12, 12, 12, 12, 4)
            c.line(6, h - 8, w - 6, h - 30, ACCENT)
    return draw


def section_icon(section):
    def draw(c, w, h):
        section_shape(c, section, w / 2, h / 2, min(w, h) / 3)
    return draw


def simple(kind):
    def draw(c, w, h):
        m = min(w, h)
        if kind == "manual":
            c.poly([(6, 6), (w / 2, 10), (w - 6, 6), (w - 6, h - 6), (w / 2, h - 2), (6, h - 6)], INK, fill=PAPER)
            c.line(w / 2, 10, w / 2, h - 2)
            c.line(w / 2 - 3, h / 2 - 8, w / 2 - 3, h / 2 + 4, GREEN, 2)
        elif kind == "about":
            c.ellipse(w / 2, h / 2, 5, 5, INK, fill=FACE)
        elif kind == "layer":
            for k in range(3):
                c.poly([(4, 16 - k * 5), (12, 12 - k * 5), (20, 16 - k * 5), (12, 20 - k * 5)], INK, fill=(FACE, MARK, GREEN)[k])
        elif kind == "material":
            for y in range(4, h - 3, 4):
                c.line(4, y, w - 4, y, SHADE if (y // 4) % 2 else MARK)
        elif kind in ("zero", "story"):
            c.line(4, h - 6, w - 4, h - 6, INK, 2)
            c.line(w / 2, 4, w / 2, h - 6, ACCENT)
            if kind == "story":
                c.line(4, h / 2, w - 4, h / 2, SHADE, 2)
        elif kind in ("pen", "pen3d"):
            c.line(4, h - 4, w - 6, 6, INK, 2)
            c.poly([(4, h - 4), (8, h - 6), (6, h - 8)], INK, fill=ACCENT if kind == "pen" else GREEN)
        elif kind == "pencil":
            c.line(6, h - 5, w - 8, 5, INK, 2)
            c.poly([(6, h - 5), (10, h - 7), (8, h - 9)], INK, fill=MARK)
            c.line(w - 8, 5, w - 4, 9, ACCENT)
        elif kind == "equal-heights":
            c.line(4, 8, w - 4, 8, INK, 2)
            c.line(4, 15, w - 4, 15, INK, 2)
        elif kind == "question":
            c.ellipse(w / 2, 8, 5, 4, INK, a0=-90, a1=180)
            c.line(w / 2, 12, w / 2, 16)
            c.dot(w / 2, 19, INK)
        elif kind == "reverse":
            c.line(10, h / 2, w - 10, h / 2, INK, 2)
            c.poly([(w - 10, h / 2 - 8), (w - 2, h / 2), (w - 10, h / 2 + 8)], INK, fill=ACCENT)
            c.poly([(10, h / 2 - 8), (2, h / 2), (10, h / 2 + 8)], INK, fill=GREEN)
        elif kind == "delete":
            c.poly([(8, 8), (24, 8), (22, 28), (10, 28)], INK, fill=PAPER)
            c.line(6, 8, 26, 8, INK, 2)
            c.line(12, 12, 20, 24, ACCENT)
            c.line(20, 12, 12, 24, ACCENT)
        elif kind == "slot-empty":
            c.poly([(3, 3), (w - 4, 3), (w - 4, h - 4), (3, h - 4)], (190, 190, 190))
        elif kind.startswith("slot-hole"):
            n = int(kind[-1])
            c.poly([(3, 3), (w - 4, 3), (w - 4, h - 4), (3, h - 4)], INK, fill=FACE)
            if n == 0:
                c.ellipse(w / 2, h / 2, 6, 6, INK, fill=INK)
            elif n == 1:
                c.poly(ring(w / 2, h / 2, 7, 6, squash=1.0), INK, fill=INK)
            else:
                c.poly([(7, 8), (15, 6), (17, 15), (9, 17)], INK, fill=INK)
        elif kind in ("side-front", "side-back"):
            c.poly([(4, h - 5), (w - 5, 4)], ACCENT, closed=False)
            part = [(4, h - 5), (w - 5, 4), (w - 5, h - 5)] if kind == "side-front" else [(4, h - 5), (w - 5, 4), (4, 4)]
            c.poly(part, INK, fill=FACE)
        elif kind == "rotate":
            c.ellipse(w / 2, h / 2, m / 2 - 3, m / 2 - 3, INK, a0=30, a1=330)
            c.poly([(w / 2 + 8, h / 2 - 8), (w - 2, h / 2 - 7), (w / 2 + 10, h / 2 - 1)], INK, fill=ACCENT)
        elif kind == "cut":
            prism_like(c, w / 2, h - 8, 8, 10, 10, 4)
            c.line(2, h - 6, w - 2, 6, ACCENT, 2)
        elif kind == "message":
            c.ellipse(w / 2, h / 2, m / 2 - 2, m / 2 - 2, INK, fill=MARK)
            c.line(w / 2, 8, w / 2, h - 12, INK, 2)
            c.dot(w / 2, h - 7, INK)
        elif kind in ("plane-axis", "plane-points"):
            c.poly([(4, h - 8), (w - 4, h - 16), (w - 4, 6), (4, 14)], INK, fill=FACE)
            if kind == "plane-points":
                for x, y in ((8, h - 10), (w - 8, h - 16), (w - 8, 8)):
                    c.ellipse(x, y, 2, 2, ACCENT, fill=ACCENT)
            else:
                c.line(w / 2, 2, w / 2, h - 2, ACCENT)
    return draw


def about(c):
    c.poly([(0, 0), (379, 0), (379, 349), (0, 349)], INK, fill=PAPER)
    prism_like(c, 120, 230, 90, 60, 60, 6)
    prism_like(c, 260, 230, 80, 60, 0, 24, apex=True)
    c.ellipse(190, 290, 150, 30, SHADE)


def picture(draw, w, h):
    def make():
        c = Canvas(w, h)
        draw(c)
        return c
    return make


PICTURES = {
    "32501-about.png": picture(about, 380, 350),
    "32502-prism.png": page(solid("prism")),
    "32503-cylinder.png": page(solid("cylinder")),
    "32504-pyramid.png": page(solid("pyramid")),
    "32505-cone.png": page(solid("cone")),
    "32506-sphere.png": page(solid("sphere")),
    "32507-text-circle.png": page(text_layout(1)),
    "32508-text-line.png": page(text_layout(0)),
    "32509-text-column.png": page(text_layout(2)),
    "32510-extrusion.png": page(profile_solid("extrusion")),
    "32511-ruled.png": page(profile_solid("ruled")),
    "32512-twister.png": page(profile_solid("twister")),
    "32513-bend.png": page(profile_solid("bend")),
    "32514-revolve.png": page(profile_solid("revolve")),
    "32521-tube.png": page(profile_solid("tube")),
    "32580-cut-plane.png": page(cut_plane_page),
    "32565-hole-list.png": page(hole_list, 95, 264),
    "32566-surfaces.png": page(profile_solid("surface")),
    "32528-category-geometry.png": icon(category(0), 39, 45),
    "32529-category-attributes.png": icon(category(1), 39, 45),
    "32530-category-fillets.png": icon(category(2), 39, 45),
    "32531-category-slice.png": icon(category(3), 39, 45),
    "32532-category-edges.png": icon(category(4), 39, 45),
    "32533-manual.png": icon(simple("manual"), 39, 38),
    "32534-about.png": icon(simple("about"), 39, 17),
    "32535-layer.png": icon(simple("layer"), 24, 24),
    "32536-material.png": icon(simple("material"), 24, 24),
    "32537-project-zero.png": icon(simple("zero"), 40, 24),
    "32538-story.png": icon(simple("story"), 40, 24),
    "32539-solid.png": icon(kind_box(0), 38, 30),
    "32540-wire.png": icon(kind_box(1), 38, 30),
    "32541-surface.png": icon(kind_box(2), 38, 30),
    "32542-skin.png": icon(kind_box(3), 38, 30),
    "32543-pen.png": icon(simple("pen"), 24, 24),
    "32548-pen-3d.png": icon(simple("pen3d"), 24, 24),
    "32555-layout-circle.png": icon(lambda c, w, h: c.ellipse(w / 2, h / 2, 10, 10, INK), 28, 26),
    "32556-layout-column.png": icon(lambda c, w, h: [c.line(w / 2 - 3, 4 + k * 6, w / 2 + 3, 4 + k * 6, INK, 2) for k in range(4)], 28, 26),
    "32557-layout-line.png": icon(lambda c, w, h: [c.line(3 + k * 6, h / 2, 6 + k * 6, h / 2, INK, 2) for k in range(4)], 28, 26),
    "32564-pick.png": icon(simple("pencil"), 28, 23),
    "32575-hole-circular.png": icon(lambda c, w, h: c.ellipse(w / 2, h / 2, 11, 11, INK, fill=FACE), 38, 30),
    "32576-hole-polygonal.png": icon(lambda c, w, h: c.poly(ring(w / 2, h / 2, 11, 6, squash=1.0), INK, fill=FACE), 38, 30),
    "32577-hole-from-fill.png": icon(lambda c, w, h: c.poly([(8, 22), (14, 6), (28, 10), (30, 24)], INK, fill=FACE), 38, 30),
    "32578-plane-axis.png": icon(simple("plane-axis"), 32, 32),
    "32579-plane-points.png": icon(simple("plane-points"), 32, 32),
    "32582-equal-heights.png": icon(simple("equal-heights"), 28, 23),
    "32583-heights-one-by-one.png": icon(simple("question"), 28, 23),
    "32592-reverse-path.png": icon(simple("reverse"), 99, 55),
    "32593-delete-sources.png": icon(simple("delete"), 32, 32),
    "32595-slot-empty.png": icon(simple("slot-empty"), 24, 24),
    "32596-slot-circular.png": icon(simple("slot-hole0"), 24, 24),
    "32597-slot-polygonal.png": icon(simple("slot-hole1"), 24, 24),
    "32598-slot-from-fill.png": icon(simple("slot-hole2"), 24, 24),
    "32603-rotate.png": icon(simple("rotate"), 28, 24),
    "32605-plane-front.png": icon(simple("side-front"), 24, 24),
    "32606-plane-back.png": icon(simple("side-back"), 24, 24),
    "32607-cut.png": icon(simple("cut"), 32, 32),
    "32612-message.png": icon(simple("message"), 32, 32),
}
for section in range(6):
    PICTURES["%d-spiral-section-%d.png" % (32515 + section, section)] = page(spiral(section))
    PICTURES["%d-sweep-section-%d.png" % (32522 + section, section)] = page(sweep(section))
    PICTURES["%d-section-%d.png" % (32558 + section, section)] = icon(section_icon(section), 27, 27)
# Ids the dialogs also use as pictures keep the drawings above: the hole page's pictures (32528..32530),
# the edit-mode pictures (32536, 32537) and the 3D polyline pages' pictures (32539, 32540).


def FolderOf(name, folder):
    """Icons of the frame (categories, kinds, the frame's own icons), of the pages, of the short questions."""
    if folder != "icons":
        return folder
    number = int(name[:5])
    if number <= 32542 or number in (32564, 32593):
        return "icons/frame"
    if number >= 32595:
        return "icons/questions"
    return "icons/pages"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/freeform/pictures"
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES.items():
        folder = os.path.join(out, FolderOf(name, getattr(draw, "folder", "")))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
