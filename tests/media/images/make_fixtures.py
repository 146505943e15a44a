#!/usr/bin/env python3
"""Writes the image fixtures that come from writers other than ours.

python_*.png: rows filtered with every filter type in turn, image data split into
5-byte chunks (so rows break across chunks), ancillary chunks, and one chunk with
a wrong CRC. imagemagick_*: a 6 by 4 picture of 24 colours converted by
ImageMagick to a palette PNG, an uncompressed 8-bit BMP and an RLE8 BMP.
The pixels follow the formulas that the tests check them against."""
import os
import struct
import subprocess
import tempfile
import zlib


def chunk(kind, data, good_crc=True):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    if not good_crc:
        crc ^= 0xDEADBEEF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(rows, bpp):
    out = bytearray()
    prev = bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = y % 5
        out.append(kind)
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            out.append((v - pred) & 0xFF)
        prev = row
    return bytes(out)


def png(width, height, color_type, rows, bpp, palette=None):
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    data += chunk(b"gAMA", struct.pack(">I", 45455))
    data += chunk(b"tEXt", b"Comment\x00made by the fixture script", good_crc=False)
    if palette:
        data += chunk(b"PLTE", palette)
        data += chunk(b"tRNS", b"\x00")
    packed = zlib.compress(filtered(rows, bpp), 9)
    for i in range(0, len(packed), 5):
        data += chunk(b"IDAT", packed[i:i + 5])
    return data + chunk(b"IEND", b"")


W, H = 13, 11
index_rows = [bytes((x * x * 3 + y * 5 + x * y * 7) & 255 for x in range(W)) for y in range(H)]
palette = b"".join(bytes((i, 255 - i, (i * 37) & 255)) for i in range(256))
open("python_palette.png", "wb").write(png(W, H, 3, index_rows, 1, palette))

rgb_rows = [bytes(v for x in range(W) for v in ((x * 19 + y) & 255, (y * 23) & 255, (x * y) & 255))
            for y in range(H)]
open("python_rgb.png", "wb").write(png(W, H, 2, rgb_rows, 3))

with tempfile.TemporaryDirectory() as folder:
    ppm = os.path.join(folder, "source.ppm")
    with open(ppm, "w") as f:
        f.write("P3\n6 4\n255\n")
        for i in range(24):
            f.write("%d %d %d\n" % ((i * 37 + 11) % 256, (i * 91 + 5) % 256, 255 - i * 10))
    subprocess.run(["convert", ppm, "-define", "png:bit-depth=8", "-define", "png:color-type=3",
                    "PNG8:imagemagick_palette.png"], check=True)
    subprocess.run(["convert", ppm, "-type", "Palette", "-compress", "None",
                    "BMP3:imagemagick_8bit.bmp"], check=True)
    subprocess.run(["convert", ppm, "-type", "Palette", "-compress", "RLE",
                    "BMP3:imagemagick_rle8.bmp"], check=True)
