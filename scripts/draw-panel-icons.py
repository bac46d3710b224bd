#!/usr/bin/env python3
"""Draws the covering add-on's palette icons and dialog pictures as small PNG files: plain flat drawings of
panels, grids and outlines in a few colours, our own artwork.

    python3 scripts/draw-panel-icons.py resources/panels/pictures

Run it again after changing a drawing; the files it writes are committed."""
import math
import os
import sys

from png_canvas import PngCanvas

INK = (55, 71, 79)
TILE = (176, 190, 197)
TILE_DARK = (120, 144, 156)
ACCENT = (211, 47, 47)
MARK = (255, 179, 0)
BLUE = (30, 136, 229)
GREEN = (67, 160, 71)


class Canvas(PngCanvas):
    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c)
        self.line(x0, y1, x0, y0, c)

    def line(self, x0, y0, x1, y1, c, dash=0):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            if dash and (i // dash) % 2:
                continue
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def arc(self, cx, cy, r, a0, a1, c):
        steps = int(abs(a1 - a0) * r) + 2
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(cx + r * math.cos(a), cy - r * math.sin(a), c)

    def grid(self, x0, y0, x1, y1, step, fill=TILE, ink=INK):
        self.rect(x0, y0, x1, y1, fill)
        x = x0
        while x <= x1:
            self.line(x, y0, x, y1, ink)
            x += step
        y = y0
        while y <= y1:
            self.line(x0, y, x1, y, ink)
            y += step
        self.frame(x0, y0, x1, y1, ink)




def plus(c, x, y, r, colour=GREEN):
    c.rect(x - r, y - 1, x + r, y + 1, colour)
    c.rect(x - 1, y - r, x + 1, y + r, colour)


def info():  # 32500: the wide information button
    c = Canvas(80, 24)
    c.grid(6, 4, 22, 20, 4)
    c.rect(36, 5, 38, 7, BLUE)
    c.rect(36, 10, 38, 19, BLUE)
    c.rect(44, 10, 74, 11, INK)
    c.rect(44, 15, 66, 16, INK)
    return c


def help_():  # 32501: an open manual
    c = Canvas(40, 40)
    c.rect(6, 9, 19, 31, (255, 255, 255))
    c.rect(20, 9, 33, 31, (255, 255, 255))
    c.frame(6, 9, 19, 31, INK)
    c.frame(20, 9, 33, 31, INK)
    for y in (14, 18, 22, 26):
        c.line(9, y, 16, y, TILE_DARK)
        c.line(23, y, 30, y, TILE_DARK)
    return c


def create(module):  # 32502, 32503: a new panel or module part
    c = Canvas(40, 40)
    if module:
        c.grid(6, 10, 26, 30, 10, TILE_DARK)
    else:
        c.rect(8, 12, 26, 30, TILE)
        c.frame(8, 12, 26, 30, INK)
    plus(c, 30, 9, 5)
    return c


def room(c):
    points = [(5, 6), (34, 6), (34, 22), (22, 22), (22, 34), (5, 34)]
    return points


def outline(c, points, colour=INK, dash=0):
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        c.line(x0, y0, x1, y1, colour, dash)


def inside(points, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def covered_room(step, fill=TILE):
    c = Canvas(40, 40)
    points = room(c)
    for y in range(40):
        for x in range(40):
            if inside(points, x + 0.5, y + 0.5):
                on_line = (x - 5) % step == 0 or (y - 6) % step == 0
                c.dot(x, y, INK if on_line else fill)
    outline(c, points)
    return c


def cover(module):  # 32504, 32505
    return covered_room(10 if module else 5, TILE_DARK if module else TILE)


def origin():  # 32506: the grid's origin moved
    c = covered_room(6)
    c.line(11, 28, 11, 40, ACCENT)
    c.line(5, 34, 17, 34, ACCENT)
    c.rect(10, 33, 12, 35, ACCENT)
    return c


def cut():  # 32507: a cut across the covering
    c = covered_room(6)
    c.line(2, 30, 38, 2, ACCENT)
    c.line(2, 31, 38, 3, ACCENT)
    return c


def structure():  # 32508: supports under the covering
    c = Canvas(40, 40)
    c.rect(4, 10, 35, 14, TILE)
    c.frame(4, 10, 35, 14, INK)
    for x in (8, 20, 32):
        c.rect(x - 1, 15, x + 1, 30, TILE_DARK)
        c.rect(x - 3, 30, x + 3, 32, INK)
    c.line(4, 22, 35, 22, INK)
    return c


def update():  # 32509: the covering rebuilt
    c = covered_room(6)
    c.arc(28, 28, 8, 20, 300, BLUE)
    c.arc(28, 28, 7, 20, 300, BLUE)
    c.line(35, 24, 35, 30, BLUE)
    c.line(31, 27, 36, 27, BLUE)
    return c


def modify():  # 32510: two panels of their own
    c = covered_room(6)
    c.rect(12, 13, 16, 17, MARK)
    c.rect(18, 25, 22, 29, MARK)
    return c


def defaults():  # 32511: the default configuration
    c = Canvas(40, 40)
    c.grid(4, 4, 28, 28, 6)
    for y in (32, 36):
        c.rect(10, y - 1, 36, y, INK)
    c.rect(30, 30, 33, 37, BLUE)
    return c


def offset():  # 32512: the outer offset around the outline
    c = Canvas(40, 40)
    inner = [(10, 11), (29, 11), (29, 21), (21, 21), (21, 29), (10, 29)]
    outer = [(5, 6), (34, 6), (34, 26), (26, 26), (26, 34), (5, 34)]
    for y in range(40):
        for x in range(40):
            if inside(inner, x + 0.5, y + 0.5):
                c.dot(x, y, TILE)
    outline(c, inner)
    outline(c, outer, ACCENT, dash=2)
    return c


def material():  # 32557: a material swatch
    c = Canvas(24, 24)
    for y in range(4, 20):
        for x in range(4, 20):
            c.dot(x, y, (196, 140, 84) if ((x // 4) + (y // 4)) % 2 else (150, 100, 60))
    c.frame(4, 4, 19, 19, INK)
    return c


def min_area():  # 32590: the smallest piece kept
    c = Canvas(24, 24)
    c.frame(3, 3, 20, 20, TILE_DARK)
    c.rect(4, 14, 9, 19, MARK)
    c.frame(3, 13, 10, 20, INK)
    return c


def inset():  # 32591: the outline moved inwards
    c = Canvas(24, 24)
    c.frame(2, 2, 21, 21, INK)
    c.rect(7, 7, 16, 16, TILE)
    c.frame(7, 7, 16, 16, ACCENT)
    c.line(3, 12, 6, 12, ACCENT)
    return c


def panel_picture(module):  # 32540, 32541: a panel or module in its box, with its sizes
    c = Canvas(110, 100)
    x0, y0, x1, y1 = 20, 28, 80, 78
    if module:
        c.grid(x0, y0, x1, y1, 20, TILE_DARK)
    else:
        c.rect(x0, y0, x1, y1, TILE)
        c.frame(x0, y0, x1, y1, INK)
    for k in range(1, 10):  # thickness seen from the side
        c.line(x1 + k, y0 - k, x1 + k, y1 - k, TILE_DARK)
        c.line(x0 + k, y0 - k, x1 + k, y0 - k, TILE_DARK)
    c.line(x0, y1 + 8, x1, y1 + 8, BLUE)
    c.line(x1 + 16, y0, x1 + 16, y1, BLUE)
    return c


def floor_ceiling():  # 32556: a floor and a ceiling covering in section
    c = Canvas(110, 80)
    c.rect(10, 8, 100, 12, TILE_DARK)
    c.frame(10, 8, 100, 12, INK)
    c.rect(10, 66, 100, 70, TILE)
    c.frame(10, 66, 100, 70, INK)
    for x in (20, 55, 90):
        c.line(x, 13, x, 22, INK)
        c.rect(x - 2, 72, x + 2, 76, INK)
    c.line(10, 77, 100, 77, INK)
    return c


def small_tile(fill=TILE):  # 32521: a panel
    c = Canvas(24, 24)
    c.rect(4, 4, 19, 19, fill)
    c.frame(4, 4, 19, 19, INK)
    return c


def small_module():  # 32547: a module of four tiles
    c = Canvas(24, 24)
    c.grid(3, 3, 19, 19, 8, TILE_DARK)
    return c


def small_support():  # 32526: a pedestal
    c = Canvas(24, 24)
    c.rect(6, 4, 17, 6, INK)
    c.rect(10, 7, 13, 16, TILE_DARK)
    c.rect(6, 17, 17, 19, INK)
    return c


def small_beam():  # 32527: a beam in section and length
    c = Canvas(24, 24)
    c.rect(2, 9, 21, 14, TILE_DARK)
    c.frame(2, 9, 21, 14, INK)
    return c


def small_accessory():  # 32528: a lamp under a ceiling panel
    c = Canvas(24, 24)
    c.rect(2, 4, 21, 6, TILE)
    c.frame(2, 4, 21, 6, INK)
    c.line(11, 7, 11, 11, INK)
    c.arc(11, 15, 5, 0, 180, INK)
    c.line(6, 15, 16, 15, INK)
    c.rect(9, 16, 13, 17, MARK)
    return c


def small_area():  # 32537: a selection rectangle over tiles
    c = Canvas(24, 24)
    c.grid(2, 2, 21, 21, 5)
    c.frame(6, 6, 16, 16, BLUE)
    c.frame(7, 7, 15, 15, BLUE)
    return c


def small_pattern(diagonal):  # 32538, 32539: every other tile, diagonally or in rows
    c = Canvas(24, 24)
    c.grid(2, 2, 22, 22, 5)
    for r in range(4):
        for k in range(4):
            if (diagonal and (r + k) % 2 == 0) or (not diagonal and r % 2 == 0 and k % 2 == 0):
                c.rect(3 + 5 * k, 3 + 5 * r, 6 + 5 * k, 6 + 5 * r, MARK)
    return c


def search_button(kind):  # 32533 search, 32534 confirm, 32535 cancel
    c = Canvas(36, 28)
    if kind == 0:
        c.arc(15, 12, 7, 0, 360, INK)
        c.arc(15, 12, 6, 0, 360, INK)
        c.line(20, 17, 28, 25, INK)
        c.line(21, 17, 29, 25, INK)
    elif kind == 1:
        for d in (0, 1):
            c.line(9, 14 + d, 15, 21 + d, GREEN)
            c.line(15, 21 + d, 28, 6 + d, GREEN)
    else:
        for d in (0, 1):
            c.line(10 + d, 6, 26 + d, 22, ACCENT)
            c.line(26 + d, 6, 10 + d, 22, ACCENT)
    return c


GREY = (189, 189, 189)


def toggle(kind, ceiling=False, grey=False):  # 32515..32518, 32564..32567, 32545: the page toggles
    c = Canvas(40, 40)
    ink = GREY if grey else INK
    fill = GREY if grey else TILE
    if ceiling:
        c.rect(4, 4, 35, 6, TILE_DARK)  # the slab the covering hangs under
    if kind == 0:
        c.grid(8, 12, 31, 31, 8, fill, ink)
    elif kind == 1:
        y = 14 if ceiling else 10
        c.rect(13, y, 26, y + 2, ink)
        c.rect(18, y + 3, 21, y + 17, TILE_DARK if not grey else GREY)
        c.rect(13, y + 18, 26, y + 20, ink)
    elif kind == 2:
        c.rect(5, 17, 34, 23, fill)
        c.frame(5, 17, 34, 23, ink)
    else:
        top = 8 if ceiling else 12
        c.rect(6, top, 33, top + 3, fill)
        c.frame(6, top, 33, top + 3, ink)
        c.line(19, top + 4, 19, top + 10, ink)
        c.arc(19, top + 17, 8, 0, 180, ink)
        c.line(11, top + 17, 27, top + 17, ink)
        if not grey:
            c.rect(16, top + 18, 22, top + 20, MARK)
    return c


def link():  # 32519: X and Y linked
    c = Canvas(24, 40)
    c.line(4, 6, 12, 6, INK)
    c.line(12, 6, 12, 33, INK)
    c.line(4, 33, 12, 33, INK)
    c.arc(16, 20, 4, 0, 360, BLUE)
    return c


def layer():  # 32520: stacked sheets
    c = Canvas(24, 24)
    for k, colour in enumerate((TILE_DARK, TILE, (255, 255, 255))):
        c.rect(4 + 2 * k, 12 - 4 * k, 15 + 2 * k, 17 - 4 * k, colour)
        c.frame(4 + 2 * k, 12 - 4 * k, 15 + 2 * k, 17 - 4 * k, INK)
    return c


def gap():  # 32524: two panels and the joint between them
    c = Canvas(24, 24)
    c.rect(2, 6, 10, 17, TILE)
    c.frame(2, 6, 10, 17, INK)
    c.rect(13, 6, 21, 17, TILE)
    c.frame(13, 6, 21, 17, INK)
    c.line(11, 3, 11, 20, ACCENT)
    c.line(12, 3, 12, 20, ACCENT)
    return c


def folder():  # 32531: choose a part
    c = Canvas(28, 28)
    c.rect(4, 8, 12, 10, MARK)
    c.rect(4, 10, 23, 21, MARK)
    c.frame(4, 10, 23, 21, INK)
    return c


def lock():  # 32532: keep the default
    c = Canvas(24, 24)
    c.arc(12, 10, 5, 0, 180, INK)
    c.line(7, 10, 7, 12, INK)
    c.line(17, 10, 17, 12, INK)
    c.rect(5, 12, 19, 20, TILE_DARK)
    c.frame(5, 12, 19, 20, INK)
    return c


def manual():  # 32542: the add-on's manual
    c = Canvas(30, 30)
    c.rect(7, 5, 22, 25, (255, 255, 255))
    c.frame(7, 5, 22, 25, INK)
    for y in (10, 14, 18):
        c.line(10, y, 19, y, TILE_DARK)
    return c


def picture_button():  # 32543: a picture in its frame
    c = Canvas(30, 30)
    c.frame(4, 6, 25, 23, INK)
    c.line(6, 21, 12, 13, GREEN)
    c.line(12, 13, 17, 19, GREEN)
    c.line(17, 19, 20, 16, GREEN)
    c.line(20, 16, 23, 21, GREEN)
    c.rect(18, 9, 20, 11, MARK)
    return c


def angle_icon():  # 32544: an angle
    c = Canvas(24, 24)
    c.line(3, 20, 21, 20, INK)
    c.line(3, 20, 17, 5, INK)
    c.arc(3, 20, 10, 0, 47, BLUE)
    return c


def heights(ceiling):  # 32562, 32563: the covering's thickness and level in section
    c = Canvas(60, 60)
    c.line(2, 56, 57, 56, INK)
    y = 10 if ceiling else 40
    if ceiling:
        c.rect(2, 2, 57, 5, TILE_DARK)
        for x in (10, 30, 50):
            c.line(x, 6, x, y - 1, INK)
    c.rect(6, y, 53, y + 5, TILE)
    c.frame(6, y, 53, y + 5, INK)
    c.line(57, y + 5, 57, 56, BLUE)
    return c


def lamp_button(on):  # 32568, 32569: the lamp settings (greyed when the accessory is no lamp)
    c = Canvas(40, 40)
    ink = INK if on else GREY
    c.arc(20, 16, 8, 0, 360, ink)
    c.rect(16, 25, 24, 30, ink)
    if on:
        c.rect(15, 12, 25, 20, MARK)
        for a in range(0, 360, 45):
            r = math.radians(a)
            c.line(20 + 10 * math.cos(r), 16 + 10 * math.sin(r), 20 + 13 * math.cos(r), 16 + 13 * math.sin(r), MARK)
    return c


def lamp_small(kind):  # 32570 intensity, 32571 angle falloff, 32572 distance falloff, 32573 distance, 32574 shadows
    c = Canvas(24, 24)
    c.rect(9, 3, 14, 6, INK)
    if kind == 0:
        for k in range(4):
            c.rect(4 + 4 * k, 20 - 4 * k, 6 + 4 * k, 20, MARK)
    elif kind == 1:
        c.line(11, 7, 4, 20, INK)
        c.line(12, 7, 19, 20, INK)
        c.line(11, 7, 8, 20, MARK)
        c.line(12, 7, 15, 20, MARK)
    elif kind == 2:
        for k in range(4):
            c.line(4 + 4 * k, 10 + 3 * k, 4 + 4 * k, 20, MARK)
    elif kind == 3:
        c.line(11, 7, 11, 20, BLUE)
        c.line(7, 20, 16, 20, INK)
    else:
        c.line(11, 7, 11, 12, INK)
        c.rect(8, 12, 15, 14, TILE_DARK)
        c.rect(4, 19, 19, 21, INK)
    return c


def resolution():  # 32576: the segments of a round shape
    c = Canvas(24, 24)
    points = [(12 + 8 * math.cos(math.radians(a)), 12 + 8 * math.sin(math.radians(a))) for a in range(0, 361, 45)]
    for a, b in zip(points, points[1:]):
        c.line(a[0], a[1], b[0], b[1], INK)
    return c


def lamp_switch(on):  # 32579 on, 32578 off
    c = Canvas(40, 40)
    c.arc(20, 16, 8, 0, 360, INK)
    c.rect(16, 25, 24, 30, INK)
    if on:
        c.rect(15, 12, 25, 20, MARK)
    else:
        c.line(8, 6, 32, 32, ACCENT)
    return c


def structure_picture(beam):  # 32580, 32581: a ceiling support (hanger) or beam under the slab
    c = Canvas(110, 100)
    c.rect(5, 8, 104, 14, TILE_DARK)
    c.frame(5, 8, 104, 14, INK)
    if beam:
        c.rect(10, 50, 100, 60, TILE)
        c.frame(10, 50, 100, 60, INK)
        c.line(30, 15, 30, 49, INK)
        c.line(80, 15, 80, 49, INK)
    else:
        c.line(55, 15, 55, 70, INK)
        c.line(56, 15, 56, 70, INK)
        c.rect(45, 70, 66, 74, INK)
    return c


def text_settings():  # 32558: the panel numbers' text
    c = Canvas(24, 24)
    c.line(5, 20, 11, 4, INK)
    c.line(11, 4, 17, 20, INK)
    c.line(8, 13, 14, 13, INK)
    c.rect(17, 16, 20, 19, TILE_DARK)
    return c


def pen():  # 32559: a pen
    c = Canvas(24, 24)
    for d in range(3):
        c.line(6 + d, 18, 17 + d, 5, INK)
    c.line(4, 20, 6, 18, ACCENT)
    return c


def bold_italic(italic):  # 32560 bold, 32561 italic
    c = Canvas(24, 24)
    if italic:
        c.line(13, 5, 9, 19, INK)
        c.line(10, 5, 16, 5, INK)
        c.line(6, 19, 12, 19, INK)
    else:
        c.rect(7, 5, 9, 19, INK)
        c.rect(7, 5, 14, 6, INK)
        c.rect(7, 11, 15, 12, INK)
        c.rect(7, 18, 16, 19, INK)
        c.rect(14, 6, 16, 11, INK)
        c.rect(15, 12, 17, 18, INK)
    return c


def structure_run(option, on, ceiling):  # 32549..32554 floors, 32583..32588 ceilings: a run's options
    """A structure run seen from the side: supports every step along a beam. option 0: the switch
    "taglia" (the run cut at its end, drawn as a red cut line), 1: a last support at the end, 2: a last
    beam reaching the end; on shows the option taken."""
    c = Canvas(36, 36)
    if ceiling:
        c.rect(1, 2, 34, 4, TILE_DARK)
    else:
        c.rect(1, 31, 34, 33, TILE_DARK)
    beam_y = 20 if ceiling else 12
    end = 33 if (option == 2 and on) or option != 2 else 26
    c.rect(2, beam_y, end, beam_y + 2, TILE)
    c.frame(2, beam_y, end, beam_y + 2, INK)
    posts = [4, 16]
    if option != 1 or on:
        posts.append(28)
    for x in posts:
        if ceiling:
            c.line(x, 5, x, beam_y - 1, INK)
        else:
            c.rect(x - 1, beam_y + 3, x + 1, 30, INK)
    if option == 0 and on:
        c.line(31, 1, 31, 34, ACCENT, dash=2)
    return c


def height_icon():  # 32523: the height of a structure
    c = Canvas(24, 24)
    c.line(12, 3, 12, 20, BLUE)
    c.line(9, 6, 12, 3, BLUE)
    c.line(15, 6, 12, 3, BLUE)
    c.line(9, 17, 12, 20, BLUE)
    c.line(15, 17, 12, 20, BLUE)
    c.line(4, 21, 20, 21, INK)
    return c


def spacing_icon(ceiling):  # 32548 floors, 32582 ceilings: the spacing of the supports
    c = Canvas(24, 24)
    top = 3 if ceiling else 17
    for x in (4, 19):
        c.line(x, 6 if ceiling else 12, x, 18 if ceiling else 21, INK)
    c.rect(2, top, 21, top + 1, TILE_DARK)
    c.line(5, 10 if not ceiling else 14, 18, 10 if not ceiling else 14, BLUE)
    return c


ICONS = {
    "32500-palette-info.png": info,
    "32501-palette-help.png": help_,
    "32502-palette-create-panel.png": lambda: create(False),
    "32503-palette-create-module.png": lambda: create(True),
    "32504-palette-cover-panels.png": lambda: cover(False),
    "32505-palette-cover-modules.png": lambda: cover(True),
    "32506-palette-layout-origin.png": origin,
    "32507-palette-cut.png": cut,
    "32508-palette-structure.png": structure,
    "32509-palette-update.png": update,
    "32510-palette-modify.png": modify,
    "32511-palette-default-configuration.png": defaults,
    "32512-palette-outer-offset.png": offset,
    "32521-find-panel.png": small_tile,
    "32522-find-material.png": material,
    "32526-find-support.png": small_support,
    "32527-find-beam.png": small_beam,
    "32528-find-accessory.png": small_accessory,
    "32533-search-select.png": lambda: search_button(0),
    "32534-search-confirm.png": lambda: search_button(1),
    "32535-search-cancel.png": lambda: search_button(2),
    "32537-find-by-area.png": small_area,
    "32538-find-diagonal.png": lambda: small_pattern(True),
    "32539-find-horizontal.png": lambda: small_pattern(False),
    "32540-panel.png": lambda: panel_picture(False),
    "32541-module.png": lambda: panel_picture(True),
    "32547-find-module.png": small_module,
    "32556-floor-ceiling.png": floor_ceiling,
    "32557-material.png": material,
    "32558-text-settings.png": text_settings,
    "32559-pen.png": pen,
    "32560-bold.png": lambda: bold_italic(False),
    "32561-italic.png": lambda: bold_italic(True),
    "32590-minimum-area.png": min_area,
    "32591-inset.png": inset,
    "32515-page-panel.png": lambda: toggle(0),
    "32516-page-support.png": lambda: toggle(1),
    "32517-page-beam.png": lambda: toggle(2),
    "32518-page-accessory.png": lambda: toggle(3),
    "32519-link.png": link,
    "32520-layer.png": layer,
    "32524-gap.png": gap,
    "32531-choose-part.png": folder,
    "32532-lock.png": lock,
    "32542-manual.png": manual,
    "32543-picture.png": picture_button,
    "32544-angle.png": angle_icon,
    "32545-page-accessory-off.png": lambda: toggle(3, grey=True),
    "32546-module.png": lambda: panel_picture(True),
    "32562-heights-floor.png": lambda: heights(False),
    "32563-heights-ceiling.png": lambda: heights(True),
    "32564-page-ceiling-support.png": lambda: toggle(1, ceiling=True),
    "32565-page-ceiling-beam.png": lambda: toggle(2, ceiling=True),
    "32566-page-ceiling-accessory.png": lambda: toggle(3, ceiling=True),
    "32567-page-ceiling-accessory-off.png": lambda: toggle(3, ceiling=True, grey=True),
    "32568-lamp-settings-off.png": lambda: lamp_button(False),
    "32569-lamp-settings.png": lambda: lamp_button(True),
    "32570-lamp-intensity.png": lambda: lamp_small(0),
    "32571-lamp-angle-falloff.png": lambda: lamp_small(1),
    "32572-lamp-distance-falloff.png": lambda: lamp_small(2),
    "32573-lamp-distance.png": lambda: lamp_small(3),
    "32574-lamp-shadows.png": lambda: lamp_small(4),
    "32576-resolution.png": resolution,
    "32578-lamp-off.png": lambda: lamp_switch(False),
    "32579-lamp-on.png": lambda: lamp_switch(True),
    "32580-ceiling-support.png": lambda: structure_picture(False),
    "32581-ceiling-beam.png": lambda: structure_picture(True),
    "32523-structure-height.png": height_icon,
    "32548-structure-spacing.png": lambda: spacing_icon(False),
    "32549-structure-cut-off.png": lambda: structure_run(0, False, False),
    "32550-structure-cut-on.png": lambda: structure_run(0, True, False),
    "32551-structure-last-support-no.png": lambda: structure_run(1, False, False),
    "32552-structure-last-support-yes.png": lambda: structure_run(1, True, False),
    "32553-structure-last-beam-no.png": lambda: structure_run(2, False, False),
    "32554-structure-last-beam-yes.png": lambda: structure_run(2, True, False),
    "32582-ceiling-structure-spacing.png": lambda: spacing_icon(True),
    "32583-ceiling-structure-cut-off.png": lambda: structure_run(0, False, True),
    "32584-ceiling-structure-cut-on.png": lambda: structure_run(0, True, True),
    "32585-ceiling-structure-last-support-no.png": lambda: structure_run(1, False, True),
    "32586-ceiling-structure-last-support-yes.png": lambda: structure_run(1, True, True),
    "32587-ceiling-structure-last-beam-no.png": lambda: structure_run(2, False, True),
    "32588-ceiling-structure-last-beam-yes.png": lambda: structure_run(2, True, True),
    "32589-ceiling-structure-heights.png": lambda: heights(True),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/panels/pictures"
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
