#!/usr/bin/env python3
"""Checks that pictures stand out on the test board.

A picture's outline is its opaque pixels (alpha at least 128) that touch a transparent one (alpha below
128) or the picture's edge, to the left, right, top or bottom. A pixel of the outline is faint when its
colour has a contrast below 1.5:1 against the board colour (34,43,48), contrast as WCAG defines it from
the relative luminance of the two sRGB colours. A picture passes when at most a fifth of its outline is
faint.

    outline-contrast.py FILE.png...

Prints one line per picture, "NAME: N outline pixels, F faint (P%)"; for a picture that fails, or that
cannot be read, the line starts with "FAIL " and the exit status is 1. Reads 8-bit RGBA and RGB PNGs
(non-interlaced), as the renderer writes them, with the standard library only.
"""

import struct
import sys
import zlib

BOARD = (34, 43, 48)
MIN_CONTRAST = 1.5
MAX_FAINT_SHARE = 1 / 5
OPAQUE = 128


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


LINEAR = [linear(v) for v in range(256)]


def luminance(r, g, b):
    return 0.2126 * LINEAR[r] + 0.7152 * LINEAR[g] + 0.0722 * LINEAR[b]


def contrast(l1, l2):
    hi, lo = max(l1, l2), min(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


class PngError(Exception):
    pass


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Width, height and the RGBA bytes of a picture, rows top to bottom."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError("not a PNG file")
    pos, header, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None or not idat:
        raise PngError("no image data")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise PngError("not an 8-bit RGB or RGBA PNG without interlacing")
    bpp = 4 if colour == 6 else 3
    stride = width * bpp
    raw = zlib.decompress(b"".join(idat))
    if len(raw) != height * (stride + 1):
        raise PngError("image data of the wrong size")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, prev))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                if i >= bpp:
                    row[i] = (row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp])) & 255
                else:
                    row[i] = (row[i] + prev[i]) & 255
        elif kind != 0:
            raise PngError("unknown row filter %d" % kind)
        rows.append(row)
        prev = row
    if bpp == 3:
        rows = [bytearray(b"".join(bytes(r[i:i + 3]) + b"\xff" for i in range(0, stride, 3))) for r in rows]
    return width, height, b"".join(bytes(r) for r in rows)


def outline_counts(width, height, rgba):
    """Number of outline pixels and how many of them are faint on the board."""
    alpha = rgba[3::4]
    board = luminance(*BOARD)
    faint_cache = {}
    outline = faint = 0
    for y in range(height):
        base = y * width
        for x in range(width):
            i = base + x
            if alpha[i] < OPAQUE:
                continue
            edge = (x == 0 or x == width - 1 or y == 0 or y == height - 1 or alpha[i - 1] < OPAQUE
                    or alpha[i + 1] < OPAQUE or alpha[i - width] < OPAQUE or alpha[i + width] < OPAQUE)
            if not edge:
                continue
            outline += 1
            colour = rgba[4 * i:4 * i + 3]
            low = faint_cache.get(colour)
            if low is None:
                low = contrast(luminance(*colour), board) < MIN_CONTRAST
                faint_cache[colour] = low
            faint += low
    return outline, faint


def main(paths):
    if not paths:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        name = path.rsplit("/", 1)[-1]
        try:
            width, height, rgba = read_png(path)
        except (OSError, PngError, zlib.error) as error:
            print("FAIL %s: cannot read it (%s)" % (name, error))
            failed = True
            continue
        outline, faint = outline_counts(width, height, rgba)
        share = faint / outline if outline else 0.0
        bad = share > MAX_FAINT_SHARE
        failed |= bad
        print("%s%s: %d outline pixels, %d faint (%.0f%%)" % ("FAIL " if bad else "", name, outline, faint,
                                                                100 * share))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
