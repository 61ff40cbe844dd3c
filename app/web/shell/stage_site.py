#!/usr/bin/env python3
"""Puts the page, the manifest, the icons and the service worker beside the
built code in the site folder. The worker's cache is named after a hash of
every file it caches, so each build replaces the last one's cache whole."""
import hashlib
import json
import math
import shutil
import struct
import sys
import zlib
from pathlib import Path

SHELL_FILES = ["index.html", "manifest.webmanifest"]
BUILT_FILES = ["vantorix.js", "vantorix.wasm", "vantorix.data"]
ICON_SIZES = [192, 512]


def png(size, pixel):
    """A PNG of size x size RGBA pixels, pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon_pixel(size):
    """The game's mark: a sight over a dark field, drawn with the HUD's colours.
    The mark keeps inside the middle 80% so a round mask does not cut it."""
    c = (size - 1) / 2

    def pixel(x, y):
        dx, dy = (x - c) / size, (y - c) / size
        r = math.hypot(dx, dy)
        ring = abs(r - 0.26) < 0.028
        cross = (abs(dx) < 0.018 or abs(dy) < 0.018) and 0.08 < r < 0.36
        dot = r < 0.045
        if ring or cross:
            return (232, 88, 48, 255)
        if dot:
            return (240, 200, 80, 255)
        shade = int(22 + 18 * (1 - min(1.0, r * 1.6)))
        return (shade // 2, shade, shade + 10, 255)

    return pixel


def main():
    shell, site = Path(sys.argv[1]), Path(sys.argv[2])
    site.mkdir(parents=True, exist_ok=True)
    for name in SHELL_FILES:
        shutil.copyfile(shell / name, site / name)
    icons = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        (site / name).write_bytes(png(size, icon_pixel(size)))
        icons.append(name)
    cached = ["./"] + SHELL_FILES + BUILT_FILES + icons
    digest = hashlib.sha256()
    for name in SHELL_FILES + BUILT_FILES + icons:
        digest.update(name.encode())
        digest.update((site / name).read_bytes())
    worker = (shell / "sw.js.in").read_text()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(cached))
    (site / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
