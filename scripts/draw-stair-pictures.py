#!/usr/bin/env python3
"""Draws the stair add-on's dialog pictures and icons as small PNG files: flat line drawings of stairs in
plan and in section, in a few colours, our own artwork.

    python3 scripts/draw-stair-pictures.py resources/stairs/pictures

The settings frame's radios, the warning sign and the type chooser's logo and kind radios go to frame/, the
type geometry pages' plans to types/, the type chooser's stair and ramp plans to chooser/stairs and
chooser/ramps, the rows of the general geometry page to rows/ and the pages' small icons to pages/. The
locked radio pictures are grey copies of the radios', as are the ramp types that have no ramp. The palette,
About and credits pictures in the folder itself are not this script's. Run it again after changing a
drawing; the files it writes are committed."""
import math
import os
import sys

from png_canvas import PngCanvas

INK = (38, 50, 56)
FACE = (227, 236, 243)
TREAD = (144, 202, 249)
LANDING = (255, 224, 178)
WALK = (211, 47, 47)
MARK = (255, 160, 0)
GREEN = (67, 160, 71)
WOOD = (161, 110, 70)
PAPER = (250, 250, 250)
GREY = (176, 190, 197)


class Canvas(PngCanvas):
    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(round(y0)), int(round(y1)) + 1):
            for x in range(int(round(x0)), int(round(x1)) + 1):
                self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c=INK, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for k in range(width):
                self.dot(x + k * 0.5, y + k * 0.5, c)

    def poly(self, points, c=INK, closed=True, fill=None, width=1):
        if fill is not None:
            self.fill(points, fill)
        n = len(points) if closed else len(points) - 1
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
            self.line(x0, y0, x1, y1, c, width)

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
               for a in range(int(a0), int(a1) + 1, 3)]
        if fill is not None and a1 - a0 >= 360:
            self.fill(pts, fill)
        self.poly(pts, c, closed=a1 - a0 >= 360)

    def greyed(self):
        # A locked or unavailable choice: the same drawing, pale and without colour.
        for row in self.px:
            for x, p in enumerate(row):
                if p:
                    v = int(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2])
                    v = 150 + v * 100 // 255
                    row[x] = (v, v, v)
        return self




# A 3 x 5 pixel font of the digits and the few letters the logo spells.
FONT = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "T": ["111", "010", "010", "010", "010"], "R": ["110", "101", "110", "101", "101"],
    "E": ["111", "100", "110", "100", "111"], "M": ["101", "111", "111", "101", "101"],
    "A": ["010", "101", "111", "101", "101"], "L": ["100", "100", "100", "100", "111"],
    "O": ["111", "101", "101", "101", "111"], "H": ["101", "101", "111", "101", "101"],
}


def letters(c, x, y, text, colour=INK, size=1):
    for ch in text:
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.rect(x + col * size, y + row * size, x + col * size + size - 1, y + row * size + size - 1, colour)
        x += 4 * size


def arrow_head(c, x0, y0, x1, y1, colour, size=5):
    a = math.atan2(y1 - y0, x1 - x0)
    for s in (-1, 1):
        b = a + math.pi + s * 0.45
        c.line(x1, y1, x1 + size * math.cos(b), y1 + size * math.sin(b), colour)


# --- Stairs in plan -------------------------------------------------------------------------------------------
# Every plan is laid out on a 290 x 384 sheet and scaled to the picture it goes into; a ramp leaves out the
# treads and shows its slope by the walking line alone.

class Plan:
    def __init__(self, c, scale=1.0, ox=0.0, oy=0.0, ramp=False):
        self.c, self.s, self.ox, self.oy, self.ramp = c, scale, ox, oy, ramp

    def p(self, x, y):
        return (self.ox + x * self.s, self.oy + y * self.s)

    def box(self, x0, y0, x1, y1, fill):
        self.c.poly([self.p(x0, y0), self.p(x1, y0), self.p(x1, y1), self.p(x0, y1)], INK, fill=fill)

    def flight(self, x0, y0, x1, y1, n, vertical=True):
        self.box(x0, y0, x1, y1, FACE)
        if self.ramp:
            return
        for k in range(1, n):
            if vertical:
                y = y0 + (y1 - y0) * k / n
                self.c.line(*self.p(x0, y), *self.p(x1, y), INK)
            else:
                x = x0 + (x1 - x0) * k / n
                self.c.line(*self.p(x, y0), *self.p(x, y1), INK)

    def landing(self, x0, y0, x1, y1):
        self.box(x0, y0, x1, y1, LANDING)

    def winders(self, x0, y0, x1, y1, inner, arc, n=4):
        """A square turn whose treads fan out from its inner corner (`inner` is 0..3: top left, top right,
        bottom right, bottom left), meeting at the corner or starting on an arc around it."""
        self.box(x0, y0, x1, y1, FACE)
        if self.ramp:
            return
        corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        px, py = corners[inner]
        a, o, b = corners[(inner + 1) % 4], corners[(inner + 2) % 4], corners[(inner + 3) % 4]
        r = 0.3 * abs(x1 - x0)
        for k in range(1, n):
            t = 2.0 * k / n
            qx, qy = (a[0] + (o[0] - a[0]) * t, a[1] + (o[1] - a[1]) * t) if t <= 1 else \
                (o[0] + (b[0] - o[0]) * (t - 1), o[1] + (b[1] - o[1]) * (t - 1))
            sx, sy = px, py
            if arc:
                d = math.hypot(qx - px, qy - py)
                sx, sy = px + r * (qx - px) / d, py + r * (qy - py) / d
            self.c.line(*self.p(sx, sy), *self.p(qx, qy), INK)
        if arc:
            start = math.degrees(math.atan2(-(a[1] - py), a[0] - px))
            end = math.degrees(math.atan2(-(b[1] - py), b[0] - px))
            if end < start:
                start, end = end, start
            if end - start > 180:
                start, end = end, start + 360
            cx, cy = self.p(px, py)
            self.c.ellipse(cx, cy, r * self.s, r * self.s, GREEN, a0=start, a1=end)

    def walk(self, points):
        pts = [self.p(x, y) for x, y in points]
        self.c.poly(pts, WALK, closed=False)
        self.c.ellipse(pts[0][0], pts[0][1], max(1.5, 4 * self.s), max(1.5, 4 * self.s), WALK)
        arrow_head(self.c, *pts[-2], *pts[-1], WALK, max(3, 10 * self.s))


def straight(pl):  # type 1
    pl.flight(115, 40, 175, 344, 14)
    pl.walk([(145, 344), (145, 40)])


def straight_landing(pl):  # type 2
    pl.flight(115, 230, 175, 344, 6)
    pl.landing(115, 170, 175, 230)
    pl.flight(115, 40, 175, 170, 7)
    pl.walk([(145, 344), (145, 40)])


def tapered(pl):  # type 3: the first and last treads fan out from a wider start and end
    outline = [(85, 344), (205, 344), (175, 270), (175, 114), (205, 40), (85, 40), (115, 114), (115, 270)]
    pl.c.poly([pl.p(x, y) for x, y in outline], INK, fill=FACE)
    if not pl.ramp:
        for k in range(1, 14):
            y = 40 + 304 * k / 14
            if y > 270:
                w, tilt = 30 + 30 * (y - 270) / 74, (y - 270) * 0.25
            elif y < 114:
                w, tilt = 30 + 30 * (114 - y) / 74, -(114 - y) * 0.25
            else:
                w, tilt = 30, 0
            pl.c.line(*pl.p(145 - w, y + tilt), *pl.p(145 + w, y - tilt), INK)
    pl.walk([(145, 344), (145, 40)])


def l_shaped(turn):  # types 4 (winders, corner or arc) and 5 (quarter landing)
    def draw(pl):
        pl.flight(60, 160, 120, 344, 8)
        if turn == "landing":
            pl.landing(60, 100, 120, 160)
        else:
            pl.winders(60, 100, 120, 160, 2, turn == "arc")
        pl.flight(120, 100, 260, 160, 7, vertical=False)
        pl.walk([(90, 344), (90, 130), (260, 130)])
    return draw


def u_shaped(first, second, middle=True):
    """Types 6, 8, 9, 10 and 11: up on the left, across the top, down on the right. A turn is "corner",
    "arc" or "landing"; without a middle flight the top is one half landing (type 8)."""
    def turn(pl, kind, x0, inner):
        if kind == "landing":
            pl.landing(x0, 100, x0 + 60, 160)
        else:
            pl.winders(x0, 100, x0 + 60, 160, inner, kind == "arc")

    def draw(pl):
        pl.flight(40, 160, 100, 344, 8)
        pl.flight(190, 160, 250, 344, 8)
        if middle:
            turn(pl, first, 40, 2)
            pl.flight(100, 100, 190, 160, 4, vertical=False)
            turn(pl, second, 190, 3)
        else:
            pl.landing(40, 100, 250, 160)
        pl.walk([(70, 344), (70, 130), (220, 130), (220, 344)])
    return draw


def z_shaped(first, second):  # type 7: up, to the right, up again
    def draw(pl):
        pl.flight(40, 250, 100, 344, 4)
        pl.winders(40, 190, 100, 250, 2, first == "arc")
        pl.flight(100, 190, 190, 250, 4, vertical=False)
        pl.winders(190, 190, 250, 250, 0, second == "arc")
        pl.flight(190, 40, 250, 190, 6)
        pl.walk([(70, 344), (70, 220), (220, 220), (220, 40)])
    return draw


def spiral(kind):  # types 12 (round), 13 (with a landing) and 14 (oval)
    def draw(pl):
        cx, cy = 145, 192
        rx, ry = (125, 125) if kind != "oval" else (125, 85)
        ix, iy = (22, 22) if kind != "oval" else (40, 24)

        def at(a, fx, fy):
            return pl.p(cx + fx * math.cos(math.radians(a)), cy - fy * math.sin(math.radians(a)))
        outer = [at(a, rx, ry) for a in range(-90, 241, 3)]
        inner = [at(a, ix, iy) for a in range(240, -91, -3)]
        pl.c.poly(outer + inner, INK, fill=FACE)
        if kind == "landing":
            pl.c.poly([at(a, rx, ry) for a in range(60, 121, 3)] + [at(a, ix, iy) for a in range(120, 59, -3)],
                      INK, fill=LANDING)
        if not pl.ramp:
            for a in range(-90, 241, 22):
                if kind == "landing" and 60 < a < 120:
                    continue
                pl.c.line(*at(a, ix, iy), *at(a, rx, ry), INK)
        walk = [(cx + (rx + ix) / 2 * math.cos(math.radians(a)), cy - (ry + iy) / 2 * math.sin(math.radians(a)))
                for a in range(-90, 241, 6)]
        pl.walk(walk)
    return draw


def free_outline(pl):  # type 15: an outline the user draws, with the pencil that draws it
    outline = [(60, 330), (130, 340), (150, 200), (240, 150), (220, 60), (120, 90), (80, 190)]
    pl.c.poly([pl.p(x, y) for x, y in outline], INK, fill=FACE)
    pl.c.line(*pl.p(170, 300), *pl.p(260, 210), MARK, max(1, int(6 * pl.s)))
    pl.c.line(*pl.p(170, 300), *pl.p(160, 310), INK, max(1, int(4 * pl.s)))


TYPES = [straight, straight_landing, tapered, l_shaped("corner"), l_shaped("landing"),
         u_shaped("arc", "arc"), z_shaped("arc", "arc"), u_shaped("landing", "landing", middle=False),
         u_shaped("landing", "landing"), u_shaped("landing", "arc"), u_shaped("arc", "landing"),
         spiral("round"), spiral("landing"), spiral("oval"), free_outline]
NO_RAMP = {3, 4, 6, 7, 10, 11, 15}


def page_plan(draw, w=290, h=384):
    def make():
        c = Canvas(w, h)
        c.poly([(0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1)], (200, 200, 200), fill=PAPER)
        draw(Plan(c))
        return c
    return make


def type_icon(draw, ramp=False, grey=False):
    def make():
        c = Canvas(100, 70)
        c.poly([(1, 1), (98, 1), (98, 68), (1, 68)], (200, 200, 200), fill=PAPER)
        s = 62 / 384
        draw(Plan(c, s, 50 - 145 * s, 4, ramp))
        return c.greyed() if grey else c
    return make


# --- Side views and small icons -------------------------------------------------------------------------------

def steps(c, x, y, n, run, rise, fill=TREAD, outline=INK):
    """n steps rising to the right from (x, y), their foot closed by a flat underside."""
    pts = [(x, y)]
    for k in range(n):
        pts += [(x + k * run, y - (k + 1) * rise), (x + (k + 1) * run, y - (k + 1) * rise)]
    pts.append((x + n * run, y))
    c.poly(pts, outline, fill=fill)


def icon(draw, w, h, grey=False):
    def make():
        c = Canvas(w, h)
        draw(c, w, h)
        return c.greyed() if grey else c
    return make


def logo(c, w, h):  # the product logo: a rising flight in a frame, its name below when there is room
    c.poly([(2, 2), (w - 3, 2), (w - 3, h - 3), (2, h - 3)], INK, fill=PAPER)
    if w >= 90:
        steps(c, 8, h - 8, 4, 6, 7, fill=WALK)
        letters(c, 40, h // 2 - 5, "TREMALTO", INK, 1)
        c.line(40, h // 2 + 3, w - 10, h // 2 + 3, WALK)
    else:
        steps(c, 10, h - 8, 4, (w - 20) / 4, (h - 18) / 4, fill=WALK)


def sliders(c, w, h):  # general settings: a stair with two sliders
    steps(c, 6, h - 6, 3, 9, 8)
    for k, x in enumerate((42, 52)):
        c.line(x, 8, x, h - 8, INK)
        knob = 16 + k * 14
        c.rect(x - 3, knob - 2, x + 3, knob + 2, MARK)


def treads(c, w, h):  # treads: three steps
    steps(c, 8, h - 8, 3, 16, 12, fill=WOOD)
    for k in range(3):
        c.line(8 + k * 16, h - 8 - (k + 1) * 12, 8 + (k + 1) * 16 + 2, h - 8 - (k + 1) * 12, INK, 2)


def railing(c, w, h):  # handrail: steps with posts and a rail along them
    steps(c, 6, h - 6, 4, 12, 8)
    for k in range(4):
        x, y = 12 + k * 12, h - 6 - (k + 1) * 8
        c.line(x, y, x, y - 18, INK)
    c.line(8, h - 30, 54, h - 62, WOOD, 2)


def side_board(c, w, h):  # skirting boards and stringers: steps with a band along their side
    steps(c, 6, h - 10, 4, 12, 8)
    c.poly([(4, h - 4), (58, h - 38), (58, h - 48), (4, h - 14)], INK, fill=WOOD)


def brushes(c, w, h):  # materials: brushes in a pot
    for k, colour in enumerate((WALK, TREAD, GREEN)):
        x = 22 + k * 10
        c.line(x, 34, x - 6 + k * 6, 10, WOOD, 2)
        c.rect(x - 8 + k * 6, 6, x - 4 + k * 6, 11, colour)
    c.poly([(16, 30), (48, 30), (44, 52), (20, 52)], INK, fill=(120, 144, 156))


def drawing_pen(c, w, h):  # plan symbol: a stair's plan on a sheet, a pen drawing it
    c.poly([(6, 6), (46, 6), (46, 50), (6, 50)], INK, fill=PAPER)
    for y in range(14, 46, 6):
        c.line(16, y, 36, y, INK)
    c.line(16, 10, 16, 46, INK)
    c.line(36, 10, 36, 46, INK)
    c.line(26, 46, 26, 12, WALK)
    c.line(40, 44, 58, 20, INK, 3)
    c.poly([(40, 44), (38, 50), (43, 46)], INK, fill=MARK)


def warning(c, w, h):  # a red exclamation mark
    c.rect(w / 2 - 2, 3, w / 2 + 2, h - 12, WALK)
    c.rect(w / 2 - 2, h - 8, w / 2 + 2, h - 4, WALK)


def block_of_steps(c, w, h):  # the stair radio of the chooser
    steps(c, 6, h - 8, 4, 9, 8, fill=TREAD)


def plain_slab(c, w, h):  # the ramp radio of the chooser
    c.poly([(6, h - 8), (42, h - 40), (42, h - 8)], INK, fill=TREAD)


def row_number(n, active):  # the number of a row of the general geometry page
    def draw(c, w, h):
        colour = INK if active else GREY
        c.poly([(1, 1), (w - 2, 1), (w - 2, h - 2), (1, h - 2)], colour, fill=PAPER if active else None)
        text = str(n)
        letters(c, (w - (4 * len(text) - 1) * 2) / 2, (h - 10) / 2, text, colour, 2)
    return draw


def row_kind(kind):  # flight, landing, special part, no element
    def draw(c, w, h):
        box = [(3, 3), (w - 4, 3), (w - 4, h - 4), (3, h - 4)]
        if kind == "flight":
            c.poly(box, INK, fill=FACE)
            for y in range(7, h - 5, 4):
                c.line(3, y, w - 4, y, INK)
        elif kind == "landing":
            c.poly(box, INK, fill=LANDING)
        elif kind == "special":
            s = (w - 7) / 60
            Plan(c, s, 3 - 60 * s, 3 - 100 * s).winders(60, 100, 120, 160, 3, True, 4)
        else:
            for i in range(0, w - 6, 4):
                c.line(3 + i, 3, 4 + i, 3, GREY)
                c.line(3 + i, h - 4, 4 + i, h - 4, GREY)
                c.line(3, 3 + i, 3, 4 + i, GREY)
                c.line(w - 4, 3 + i, w - 4, 4 + i, GREY)
    return draw


def dimension_v(c, x, y0, y1, colour=WALK):
    c.line(x, y0, x, y1, colour)
    c.line(x - 2, y0, x + 2, y0, colour)
    c.line(x - 2, y1, x + 2, y1, colour)


def rise_sign(c, w, h):  # the rise of a row: an upward arrow
    c.line(w / 2, h - 4, w / 2, 4, WALK)
    arrow_head(c, w / 2, h - 4, w / 2, 4, WALK, 5)
    c.line(w / 2 - 6, h - 4, w / 2 + 6, h - 4, INK)


def section(c, w, h):  # the stair in section with its total height
    steps(c, 3, h - 3, 4, 5, 4)
    dimension_v(c, w - 5, 3, h - 3)


def riser(c, w, h):  # the riser height: one step, its riser measured
    steps(c, 4, h - 4, 2, 10, 8)
    c.line(14, h - 12, 14, h - 20, WALK, 2)
    dimension_v(c, 28, h - 20, h - 12)


def tread_depth(c, w, h):  # the tread depth: one step, its tread measured
    steps(c, 4, h - 4, 2, 10, 8)
    c.line(14, h - 20, 24, h - 20, WALK, 2)
    c.line(14, 4, 24, 4, WALK)
    c.line(14, 2, 14, 6, WALK)
    c.line(24, 2, 24, 6, WALK)


def count_group(c, w, h):  # the tread counts: numbered steps
    steps(c, 2, h - 2, 3, 8, 5)
    for k in range(3):
        letters(c, 4 + k * 8 + 1, h - 2 - (k + 1) * 5 - 7, str(k + 1), WALK)


def spread_treads(c, w, h):  # spreads the treads over the flights: a flight in plan, even tread lines, a double arrow
    c.poly([(4, 6), (w - 5, 6), (w - 5, h - 18), (4, h - 18)], INK, fill=TREAD)
    for k in range(1, 6):
        x = 4 + k * (w - 9) / 6
        c.line(x, 6, x, h - 18, INK)
    c.line(6, h - 9, w - 7, h - 9, WALK)
    arrow_head(c, w / 2, h - 9, 6, h - 9, WALK, 4)
    arrow_head(c, w / 2, h - 9, w - 7, h - 9, WALK, 4)


def winder_button(c, w, h):  # opens the winder settings: a turn with its winders
    Plan(c, (w - 8) / 60, 4 - 60 * (w - 8) / 60, 4 - 100 * (w - 8) / 60).winders(60, 100, 120, 160, 2, True, 5)


def winder_kind(arc):
    def draw(c, w, h):
        s = (h - 8) / 60
        Plan(c, s, (w - 60 * s) / 2 - 60 * s, 4 - 100 * s).winders(60, 100, 120, 160, 2, arc, 5)
    return draw


def winder_kinds(c):  # the two kinds side by side: treads meeting at the corner, treads along an arc
    c.poly([(0, 0), (c.w - 1, 0), (c.w - 1, c.h - 1), (0, c.h - 1)], (200, 200, 200), fill=PAPER)
    for k, arc in enumerate((False, True)):
        pl = Plan(c, 0.62, 20 + k * 165 - 60 * 0.62, 10 - 100 * 0.62 + 10)
        pl.flight(60, 160, 120, 230, 3)
        pl.winders(60, 100, 120, 160, 2, arc, 5)
        pl.flight(120, 100, 230, 160, 4, vertical=False)
        pl.walk([(90, 230), (90, 130), (230, 130)])
    # The radius of the second kind's arc, from the inner corner.
    x, y = 20 + 165 + (120 - 60) * 0.62, 10 + 10 + (160 - 100) * 0.62
    c.line(x, y, x - 18 * 0.62 * 0.7, y - 18 * 0.62 * 0.7, GREEN)
    letters(c, x + 8, y + 6, "R", GREEN, 2)


def picture(draw, w, h):
    def make():
        c = Canvas(w, h)
        draw(c)
        return c
    return make


FRAME_RADIOS = [("logo", logo), ("general", sliders), ("treads", treads), ("handrail", railing),
                ("skirting-stringers", side_board), ("materials", brushes), ("plan-symbol", drawing_pen)]
LOCKED = {32500: 0, 32501: 1, 32502: 2, 32503: 4, 32504: 5, 32505: 6}  # locked id -> radio of its drawing

PICTURES = {}
for locked, radio in LOCKED.items():
    PICTURES["frame/%d-%s-locked.png" % (locked, FRAME_RADIOS[radio][0])] = icon(FRAME_RADIOS[radio][1], 64, 56, grey=True)
for k, (name, draw) in enumerate(FRAME_RADIOS):
    PICTURES["frame/%d-%s.png" % (32506 + k, name)] = icon(draw, 64, 56)
PICTURES["frame/32513-warning.png"] = icon(warning, 32, 32)
PICTURES["frame/32678-logo.png"] = icon(logo, 100, 48)
PICTURES["frame/32679-stair.png"] = icon(block_of_steps, 48, 48)
PICTURES["frame/32680-ramp.png"] = icon(plain_slab, 48, 48)

TYPE_PICTURES = [
    (32530, "straight", straight), (32531, "straight-landing", straight_landing), (32532, "tapered", tapered),
    (32533, "l-corner-winders", l_shaped("corner")), (32534, "l-arc-winders", l_shaped("arc")),
    (32535, "l-quarter-landing", l_shaped("landing")),
]
for k in range(4):
    first, second = ("corner", "arc")[k // 2], ("corner", "arc")[k % 2]
    TYPE_PICTURES.append((32536 + k, "u-winders-%s-%s" % (first, second), u_shaped(first, second)))
    TYPE_PICTURES.append((32540 + k, "z-winders-%s-%s" % (first, second), z_shaped(first, second)))
TYPE_PICTURES += [
    (32544, "u-half-landing", u_shaped("landing", "landing", middle=False)),
    (32545, "u-quarter-landings", u_shaped("landing", "landing")),
    (32546, "u-landing-corner-winders", u_shaped("landing", "corner")),
    (32547, "u-landing-arc-winders", u_shaped("landing", "arc")),
    (32548, "u-corner-winders-landing", u_shaped("corner", "landing")),
    (32549, "u-arc-winders-landing", u_shaped("arc", "landing")),
    (32550, "spiral", spiral("round")), (32551, "spiral-landing", spiral("landing")), (32552, "spiral-oval", spiral("oval")),
]
for number, name, draw in TYPE_PICTURES:
    PICTURES["types/%d-%s.png" % (number, name)] = page_plan(draw)

for t, draw in enumerate(TYPES, start=1):
    PICTURES["chooser/stairs/%d-stair-type-%02d.png" % (32680 + t, t)] = type_icon(draw)
    PICTURES["chooser/ramps/%d-ramp-type-%02d.png" % (32695 + t, t)] = type_icon(draw, ramp=True, grey=t in NO_RAMP)

for row in range(10):
    PICTURES["rows/%d-row-%02d-off.png" % (32641 + 2 * row, row + 1)] = icon(row_number(row + 1, False), 24, 24)
    PICTURES["rows/%d-row-%02d.png" % (32642 + 2 * row, row + 1)] = icon(row_number(row + 1, True), 24, 24)
for k, kind in enumerate(("flight", "landing", "special", "none")):
    PICTURES["rows/%d-kind-%s.png" % (32661 + k, kind)] = icon(row_kind(kind), 24, 24)

PICTURES.update({
    "pages/32666-rise.png": icon(rise_sign, 24, 24),
    "pages/32667-section.png": icon(section, 32, 24),
    "pages/32668-riser.png": icon(riser, 32, 24),
    "pages/32669-spread-treads.png": icon(spread_treads, 48, 48),
    "pages/32670-counts.png": icon(count_group, 32, 24),
    "pages/32672-tread.png": icon(tread_depth, 32, 24),
    "pages/32673-winder-settings.png": icon(winder_button, 40, 40),
    "pages/32674-corner-winders.png": icon(winder_kind(False), 48, 40),
    "pages/32675-arc-winders.png": icon(winder_kind(True), 48, 40),
    "pages/32676-winder-kinds.png": picture(winder_kinds, 335, 150),
})


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/stairs/pictures"
    for name, draw in PICTURES.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
