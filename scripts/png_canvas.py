"""The pixel canvas the picture-drawing scripts share: a transparent RGBA grid written as a PNG file.
Each script adds its own drawing tools on top of it."""
import struct
import zlib


class PngCanvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]  # None: transparent

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def png(self):
        raw = b""
        for row in self.px:
            raw += b"\0" + b"".join(bytes(c) + b"\xff" if c else b"\0\0\0\0" for c in row)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
