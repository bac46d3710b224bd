#!/usr/bin/env python3
"""Draws the survey add-on's palette icons, dialog icons and pictures, and About pictures as small PNG files: plain flat drawings of
rooms, their nodes, diagonals, doors and windows in a few colours, our own artwork.

    python3 scripts/draw-survey-icons.py resources/survey/pictures

Icons and pictures share one id space in the resource folders, so the About box's two pictures are the
files of ids 32500 and 32501 (the empty tool slot and the rooms group). Run it again after changing a
drawing; the files it writes are committed."""
import math
import os
import sys

from png_canvas import PngCanvas

INK = (38, 50, 56)
WALL = (96, 125, 139)
FLOOR = (236, 239, 241)
RED = (211, 47, 47)
AMBER = (255, 160, 0)
BLUE = (30, 136, 229)
GREEN = (67, 160, 71)
WHITE = (255, 255, 255)
GREY = (176, 190, 197)


class Canvas(PngCanvas):
    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, dash=0, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            if dash and (i // dash) % 2:
                continue
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for d in range(width):
                self.dot(x + d * (y1 != y0 and x1 == x0), y + d * (y1 == y0 or x1 != x0), c)

    def poly(self, points, c, dash=0, width=1):
        for i, p in enumerate(points):
            q = points[(i + 1) % len(points)]
            self.line(p[0], p[1], q[0], q[1], c, dash, width)

    def fill(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i, p in enumerate(points):
                q = points[(i + 1) % len(points)]
                if (p[1] <= y + 0.5 < q[1]) or (q[1] <= y + 0.5 < p[1]):
                    xs.append(p[0] + (y + 0.5 - p[1]) * (q[0] - p[0]) / (q[1] - p[1]))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.dot(x, y, c)

    def circle(self, cx, cy, r, c, filled=False):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x - cx, y - cy)
                if (filled and d <= r) or abs(d - r) < 0.6:
                    self.dot(x, y, c)

    def node(self, x, y, c=INK):
        self.rect(x - 1, y - 1, x + 1, y + 1, c)




ROOM = [(8, 6), (31, 6), (31, 24), (8, 24)]
L_ROOM = [(7, 5), (32, 5), (32, 15), (20, 15), (20, 25), (7, 25)]


def room(c, points=ROOM, nodes=True, fill=True):
    if fill:
        c.fill(points, FLOOR)
    c.poly(points, INK)
    if nodes:
        for x, y in points:
            c.node(x, y)


def plus(c, x, y, colour=GREEN):
    c.rect(x - 3, y, x + 3, y, colour)
    c.rect(x, y - 3, x, y + 3, colour)
    c.rect(x - 3, y + 1, x + 3, y + 1, colour)
    c.rect(x + 1, y - 3, x + 1, y + 3, colour)


def cross(c, x, y, colour=RED):
    for d in range(-3, 4):
        c.dot(x + d, y + d, colour)
        c.dot(x + d + 1, y + d, colour)
        c.dot(x + d, y - d, colour)
        c.dot(x + d + 1, y - d, colour)


def pencil(c, x, y):
    c.line(x, y, x + 7, y - 7, AMBER, width=2)
    c.dot(x - 1, y + 1, INK)


def door(c, x=14, y=24, w=8):
    c.rect(x, y - 1, x + w, y + 1, WHITE)
    c.line(x, y, x, y - w, BLUE)
    for a in range(0, 91, 6):
        r = math.radians(a)
        c.dot(x + w * math.sin(r), y - w * math.cos(r), BLUE)


def window(c, x=13, y=6, w=12):
    c.rect(x, y - 1, x + w, y + 1, WHITE)
    c.line(x, y - 1, x + w, y - 1, BLUE)
    c.line(x, y + 1, x + w, y + 1, BLUE)
    c.line(x, y - 1, x, y + 1, BLUE)
    c.line(x + w, y - 1, x + w, y + 1, BLUE)


def hotspot(c, x, y, colour=RED):
    c.circle(x, y, 3, colour)
    c.dot(x, y, colour)


def arrow(c, x0, y0, x1, y1, colour=GREEN):
    c.line(x0, y0, x1, y1, colour, width=1)
    a = math.atan2(y1 - y0, x1 - x0)
    for s in (-1, 1):
        b = a + math.pi + s * 0.5
        c.line(x1, y1, x1 + 4 * math.cos(b), y1 + 4 * math.sin(b), colour)


def icon(draw):
    def make():
        c = Canvas(40, 30)
        draw(c)
        return c
    return make


def bar(draw):
    def make():
        c = Canvas(80, 20)
        draw(c)
        return c
    return make


def letters(c, x, y, text, colour=INK):
    # A 3 x 5 pixel font of the few letters the bars spell.
    font = {
        "O": ["111", "101", "101", "101", "111"], "R": ["110", "101", "110", "101", "101"],
        "V": ["101", "101", "101", "101", "010"], "E": ["111", "100", "110", "100", "111"],
        "N": ["101", "111", "111", "111", "101"], "A": ["010", "101", "111", "101", "101"],
        "C": ["111", "100", "100", "100", "111"], "L": ["100", "100", "100", "100", "111"],
    }
    for ch in text:
        for row, bits in enumerate(font[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.dot(x + col, y + row, colour)
        x += 4


def empty(c):  # 32500: an empty tool slot
    c.line(4, 4, 35, 4, GREY, dash=2)
    c.line(4, 25, 35, 25, GREY, dash=2)
    c.line(4, 4, 4, 25, GREY, dash=2)
    c.line(35, 4, 35, 25, GREY, dash=2)


def group_rooms(c):  # 32501
    room(c)
    door(c)


def group_diagonals(c):  # 32502
    room(c)
    c.line(8, 24, 31, 6, RED)


def group_measure(c):  # 32503
    room(c, nodes=False)
    c.line(8, 27, 31, 27, BLUE)
    c.line(8, 25, 8, 29, BLUE)
    c.line(31, 25, 31, 29, BLUE)
    letters(c, 16, 13, "L", BLUE)


def group_nodes(c):  # 32504
    room(c, [(8, 6), (31, 6), (26, 24), (8, 24)])
    arrow(c, 26, 24, 34, 27, GREEN)


def group_delete(c):  # 32505
    room(c)
    cross(c, 20, 15)


def group_join(c):  # 32506
    room(c, [(3, 6), (19, 6), (19, 24), (3, 24)])
    room(c, [(21, 6), (37, 6), (37, 24), (21, 24)])
    c.rect(19, 12, 21, 18, BLUE)


def group_walls(c):  # 32507
    c.fill([(6, 4), (34, 4), (34, 26), (6, 26)], WALL)
    c.fill([(10, 8), (30, 8), (30, 22), (10, 22)], FLOOR)
    c.poly([(6, 4), (34, 4), (34, 26), (6, 26)], INK)
    c.poly([(10, 8), (30, 8), (30, 22), (10, 22)], INK)


def manual(c):  # 32508
    c.rect(7, 5, 19, 25, WHITE)
    c.rect(20, 5, 32, 25, WHITE)
    c.poly([(7, 5), (19, 5), (19, 25), (7, 25)], INK)
    c.poly([(20, 5), (32, 5), (32, 25), (20, 25)], INK)
    for y in (9, 13, 17, 21):
        c.line(9, y, 17, y, GREY)
        c.line(22, y, 30, y, GREY)


def archive_box(c, x, y):
    c.rect(x, y, x + 12, y + 10, AMBER)
    c.poly([(x, y), (x + 12, y), (x + 12, y + 10), (x, y + 10)], INK)
    c.line(x, y + 3, x + 12, y + 3, INK)


def store(c):  # 32509: rooms into the archive
    room(c, [(3, 5), (15, 5), (15, 15), (3, 15)], nodes=False)
    arrow(c, 14, 19, 22, 19)
    archive_box(c, 24, 14)


def transfer(c):  # 32510: rooms back from the archive
    archive_box(c, 3, 14)
    arrow(c, 16, 19, 24, 19)
    room(c, [(25, 5), (37, 5), (37, 15), (25, 15)], nodes=False)


def about_bar(c):  # 32511: the About button across the top
    room(c, [(4, 4), (16, 4), (16, 15), (4, 15)])
    letters(c, 24, 7, "ORVENNA")


def cancel_bar(c):  # 32512: Cancel across the foot
    cross(c, 12, 10)
    letters(c, 24, 7, "CANCEL", RED)


def rectangle_room(c):  # 32513
    room(c)
    plus(c, 34, 5)


def inset_room(c):  # 32514
    room(c)
    c.poly([(12, 10), (27, 10), (27, 20), (12, 20)], BLUE, dash=2)
    plus(c, 34, 5)


def polygon_room(c):  # 32515
    room(c, L_ROOM)
    plus(c, 34, 22)


def rename_room(c):  # 32516
    room(c, nodes=False)
    letters(c, 14, 12, "A", BLUE)
    pencil(c, 22, 19)


def insert_door(c):  # 32517
    room(c)
    door(c)
    plus(c, 34, 5)


def modify_door(c):  # 32518
    room(c)
    door(c)
    pencil(c, 26, 15)


def insert_window(c):  # 32519
    room(c)
    window(c)
    plus(c, 34, 22)


def modify_window(c):  # 32520
    room(c)
    window(c)
    pencil(c, 22, 19)


def insert_diagonal(c):  # 32521
    room(c)
    c.line(8, 24, 31, 6, RED)
    plus(c, 35, 25)


def diagonals_from_node(c):  # 32522
    room(c, [(8, 6), (22, 4), (33, 14), (26, 25), (8, 24)])
    for x, y in ((33, 14), (26, 25)):
        c.line(8, 6, x, y, RED)


def right_angle(c):  # 32523
    room(c)
    c.line(8, 18, 14, 18, RED)
    c.line(14, 18, 14, 24, RED)


def toggle_diagonal(c):  # 32524
    room(c)
    c.line(8, 24, 31, 6, RED, dash=2)
    c.line(8, 6, 31, 24, BLUE)


def insert_hotspot(c):  # 32525
    room(c)
    hotspot(c, 20, 15)
    plus(c, 35, 25)


def move_hotspot(c):  # 32526
    room(c)
    hotspot(c, 14, 15)
    arrow(c, 18, 15, 27, 15)


def modify_length(c):  # 32527
    room(c)
    c.line(8, 6, 31, 6, RED, width=2)
    pencil(c, 22, 19)


def measure_room(dashed):  # 32547, 32548
    def draw(c):
        room(c, [(8, 6), (31, 6), (28, 24), (8, 24)])
        c.line(8, 27, 28, 27, BLUE, dash=2 if dashed else 0)
        c.line(34, 6, 34, 24, BLUE, dash=2 if dashed else 0)
    return draw


def move_node(c):  # 32528
    room(c, [(8, 6), (31, 6), (26, 24), (8, 24)])
    arrow(c, 26, 24, 35, 27)


def rotate_node(c):  # 32529: a node turned about the side it ends
    room(c, [(8, 6), (31, 6), (31, 24), (8, 24)])
    for a in range(0, 41, 5):
        r = math.radians(a)
        c.dot(8 + 23 * math.cos(r), 24 - 23 * math.sin(r) * 0.8, GREEN)
    c.node(8 + 23 * math.cos(math.radians(40)), 24 - 23 * math.sin(math.radians(40)) * 0.8, GREEN)


def mirror_node(c):  # 32530
    room(c, [(8, 6), (31, 6), (24, 17), (8, 24)])
    c.line(8, 24, 31, 6, GREY, dash=2)
    c.node(15, 13, GREEN)


def duplicate_room(c):  # 32549
    room(c, [(4, 4), (22, 4), (22, 18), (4, 18)])
    room(c, [(16, 12), (35, 12), (35, 26), (16, 26)], nodes=False)
    plus(c, 25, 19)


def delete(draw):
    def both(c):
        draw(c)
        cross(c, 34, 24)
    return both


def join_rooms(c):  # 32536
    group_join(c)
    c.line(11, 15, 29, 15, GREEN)


def triangulate(c):  # 32537
    room(c, [(4, 8), (18, 8), (18, 24), (4, 24)], nodes=False)
    room(c, [(22, 6), (36, 6), (36, 22), (22, 22)], nodes=False)
    hotspot(c, 11, 16)
    hotspot(c, 29, 14)
    c.line(11, 16, 29, 14, RED, dash=2)


def separate_room(c):  # 32538
    room(c, [(3, 6), (17, 6), (17, 24), (3, 24)])
    room(c, [(23, 6), (37, 6), (37, 24), (23, 24)])
    arrow(c, 20, 15, 27, 15, RED)


def perimeter_fill(c):  # 32539
    c.fill(L_ROOM, AMBER)
    c.poly(L_ROOM, INK)


def explode(c):  # 32540
    for (a, b) in ((((6, 6), (18, 6))), (((22, 6), (34, 6))), (((6, 24), (18, 24))), (((22, 24), (34, 24)))):
        c.line(a[0], a[1], b[0], b[1], INK)
    c.line(4, 9, 4, 21, INK)
    c.line(36, 9, 36, 21, INK)


def walls_from_lines(c):  # 32541
    group_walls(c)
    c.line(12, 15, 28, 15, RED, dash=2)


def wall_from_contour(c):  # 32542
    c.fill([(6, 6), (34, 6), (34, 12), (6, 12)], WALL)
    c.poly([(6, 6), (34, 6), (34, 12), (6, 12)], INK)
    c.line(6, 20, 34, 20, RED, dash=2)
    c.line(6, 24, 34, 24, RED, dash=2)


def wall_from_reference(c):  # 32543
    c.fill([(6, 8), (34, 8), (34, 16), (6, 16)], WALL)
    c.poly([(6, 8), (34, 8), (34, 16), (6, 16)], INK)
    c.line(6, 22, 34, 22, BLUE)
    arrow(c, 20, 21, 20, 17, BLUE)


def configure_walls(c):  # 32546
    group_walls(c)
    for y in (12, 16, 20):
        c.line(14, y, 26, y, BLUE)
        c.node(18 + (y % 8), y, RED)


def speech_bubble(c):  # 32102: a parameter's description
    c.fill([(3, 3), (26, 3), (26, 15), (12, 15), (7, 21), (8, 15), (3, 15)], WHITE)
    c.poly([(3, 3), (26, 3), (26, 15), (12, 15), (7, 21), (8, 15), (3, 15)], INK)
    for y in (7, 11):
        c.line(7, y, 22, y, GREY)


def side_length(c):  # 32110: a measured side
    c.line(3, 18, 20, 18, INK, width=2)
    c.line(3, 10, 20, 10, BLUE)
    c.line(3, 7, 3, 13, BLUE)
    c.line(20, 7, 20, 13, BLUE)


def diagonal_length(c):  # 32111: a measured diagonal
    c.poly([(3, 3), (20, 3), (20, 20), (3, 20)], INK)
    c.line(3, 20, 20, 3, RED, width=1)


def small(w, h, draw):
    def make():
        c = Canvas(w, h)
        draw(c)
        return c
    return make


def wall_band(c, x0, y0, x1, y1, thickness):
    c.fill([(x0, y0), (x1, y1), (x1, y1 + thickness), (x0, y0 + thickness)], WALL)
    c.poly([(x0, y0), (x1, y1), (x1, y1 + thickness), (x0, y0 + thickness)], INK)


def dimension(c, x, y0, y1):
    c.line(x, y0, x, y1, BLUE)
    c.line(x - 4, y0, x + 4, y0, BLUE)
    c.line(x - 4, y1, x + 4, y1, BLUE)


def wall_picture(k):  # 32548 + k: what parameter k of the automatic walls measures
    def draw(c):
        c.rect(0, 0, 329, 199, WHITE)
        if k == 3:  # one face drawn: the wall gets the default thickness inside it
            c.line(30, 60, 300, 60, INK, width=2)
            wall_band(c, 30, 60, 300, 60, 30)
            dimension(c, 315, 60, 90)
        elif k == 4:  # two faces of a perimeter wall, at most this far apart
            c.line(30, 60, 300, 60, INK, width=2)
            c.line(30, 110, 300, 110, INK, width=2)
            dimension(c, 315, 60, 110)
            c.fill([(30, 130), (300, 130), (300, 180), (30, 180)], FLOOR)
        elif k == 5:  # an internal wall between two rooms
            c.poly([(20, 20), (150, 20), (150, 180), (20, 180)], INK)
            c.poly([(180, 20), (310, 20), (310, 180), (180, 180)], INK)
            wall_band(c, 150, 20, 150, 20, 0)
            c.fill([(150, 20), (180, 20), (180, 180), (150, 180)], WALL)
            c.line(150, 100, 180, 100, BLUE)
        elif k == 6:  # faces at an angle: a trapezoidal wall
            c.fill([(30, 60), (300, 60), (300, 120), (30, 90)], WALL)
            c.poly([(30, 60), (300, 60), (300, 120), (30, 90)], INK)
            for a in range(0, 12):
                r = math.radians(a)
                c.dot(30 + 120 * math.cos(r), 60 + 120 * math.sin(r), RED)
        else:  # aligned walls of nearly the same thickness
            wall_band(c, 20, 80, 160, 80, 30)
            wall_band(c, 170, 80, 310, 80, 36)
            dimension(c, 10, 80, 110)
            dimension(c, 320, 80, 116)
    return small(330, 200, draw)


ICONS = {
    "32102-parameter-description.png": small(30, 24, speech_bubble),
    "32110-side-length.png": small(24, 24, side_length),
    "32111-diagonal-length.png": small(24, 24, diagonal_length),
    "32551-wall-default-thickness.png": wall_picture(3),
    "32552-wall-perimeter-thickness.png": wall_picture(4),
    "32553-wall-internal-thickness.png": wall_picture(5),
    "32554-wall-trapezoidal-limit.png": wall_picture(6),
    "32555-wall-aligned-difference.png": wall_picture(7),
    "32500-empty-slot.png": icon(empty),
    "32501-group-rooms.png": icon(group_rooms),
    "32502-group-diagonals.png": icon(group_diagonals),
    "32503-group-measure.png": icon(group_measure),
    "32504-group-nodes.png": icon(group_nodes),
    "32505-group-delete.png": icon(group_delete),
    "32506-group-join.png": icon(group_join),
    "32507-group-walls.png": icon(group_walls),
    "32508-manual.png": icon(manual),
    "32509-store-archive.png": icon(store),
    "32510-transfer-archive.png": icon(transfer),
    "32511-about.png": bar(about_bar),
    "32512-cancel.png": bar(cancel_bar),
    "32513-rectangle-room.png": icon(rectangle_room),
    "32514-inset-rectangle-room.png": icon(inset_room),
    "32515-polygon-room.png": icon(polygon_room),
    "32516-rename-room.png": icon(rename_room),
    "32517-insert-doors.png": icon(insert_door),
    "32518-modify-doors.png": icon(modify_door),
    "32519-insert-windows.png": icon(insert_window),
    "32520-modify-windows.png": icon(modify_window),
    "32521-insert-diagonal.png": icon(insert_diagonal),
    "32522-diagonals-from-node.png": icon(diagonals_from_node),
    "32523-right-angle.png": icon(right_angle),
    "32524-diagonal-status.png": icon(toggle_diagonal),
    "32525-insert-hotspot.png": icon(insert_hotspot),
    "32526-move-hotspot.png": icon(move_hotspot),
    "32527-measured-length.png": icon(modify_length),
    "32528-move-node.png": icon(move_node),
    "32529-rotate-node.png": icon(rotate_node),
    "32530-mirror-node.png": icon(mirror_node),
    "32531-delete-diagonal.png": icon(delete(group_diagonals)),
    "32532-delete-hotspot.png": icon(delete(lambda c: (room(c), hotspot(c, 20, 15)))),
    "32533-delete-door.png": icon(delete(group_rooms)),
    "32534-delete-window.png": icon(delete(lambda c: (room(c), window(c)))),
    "32535-delete-right-angle.png": icon(delete(right_angle)),
    "32536-join-rooms.png": icon(join_rooms),
    "32537-triangulate-rooms.png": icon(triangulate),
    "32538-separate-room.png": icon(separate_room),
    "32539-perimeter-fill.png": icon(perimeter_fill),
    "32540-explode-rooms.png": icon(explode),
    "32541-walls-from-lines.png": icon(walls_from_lines),
    "32542-wall-from-contour.png": icon(wall_from_contour),
    "32543-wall-from-reference.png": icon(wall_from_reference),
    "32546-configure-walls.png": icon(configure_walls),
    "32547-measure-room.png": icon(measure_room(False)),
    "32548-measure-room-sketch.png": icon(measure_room(True)),
    "32549-duplicate-room.png": icon(duplicate_room),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/survey/pictures"
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
