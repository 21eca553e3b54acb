"""Minimal PNG writer: 8-bit RGB or RGBA, no ancillary chunks, so the bytes depend on the pixels
alone."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filter_rows(raw, width, height, bpp):
    """Pick per row the filter with the smallest sum of absolute residuals (the usual heuristic)."""
    stride = width * bpp
    out = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        candidates = []
        # None
        candidates.append((0, row))
        # Sub
        sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(stride))
        candidates.append((1, sub))
        # Up
        up = bytes((row[i] - prev[i]) & 0xFF for i in range(stride))
        candidates.append((2, up))
        best_kind, best = 0, row
        best_cost = None
        for kind, data in candidates:
            cost = sum(b if b < 128 else 256 - b for b in data)
            if best_cost is None or cost < best_cost:
                best_kind, best, best_cost = kind, data, cost
        out.append(best_kind)
        out += best
        prev = row
    return bytes(out)


def _filter_rows_fast(raw, width, height, bpp):
    """Cheaper filtering for large flat pictures: Up for rows equal to the previous one, else Sub.

    Backgrounds are built from horizontal runs, so Sub turns a row into mostly zeros and Up turns a
    repeated row into all zeros; both compress to almost nothing.
    """
    stride = width * bpp
    out = bytearray()
    prev = None
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        if row == prev:
            out.append(2)
            out += bytes(stride)
        else:
            out.append(1)
            shifted = bytes(bpp) + row[:-bpp]
            out += bytes((a - b) & 0xFF for a, b in zip(row, shifted))
        prev = row
    return bytes(out)


def encode_png(width, height, raw, alpha, fast=False):
    """raw: bytes of width*height pixels, RGB or RGBA by `alpha`, rows top to bottom."""
    bpp = 4 if alpha else 3
    if len(raw) != width * height * bpp:
        raise ValueError(f"PNG data holds {len(raw)} bytes, expected {width * height * bpp} "
                         f"for {width}x{height} {'RGBA' if alpha else 'RGB'}")
    filtered = (_filter_rows_fast if fast else _filter_rows)(raw, width, height, bpp)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(filtered, 9)) + _chunk(b"IEND", b""))
