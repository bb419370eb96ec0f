"""Measures the four status lines of play on a grab of the 800 x 600 window.

For each line it takes the mean colour of the band beside the line (the same
rows, where no text is drawn) as the background, and the most frequent colour
of the line's own glyph pixels (those lying more than 60% of the way from
that background to the most distant pixel of the line's box, in luminance:
the glyphs' insides, where the line's colour lies at its alpha over the
ground, outnumber their smoothed edges) as the colour drawn. It prints one row per line: its name, the two colours and their
contrast ratio (relative luminance, (L1 + 0.05) / (L2 + 0.05)).

Usage: python3 status_contrast.py <grab.png>
"""

import collections
import subprocess
import sys

# The lines on the 1280 x 960 virtual screen (centres at VScrw / 2,
# VScrh - 150 and so on), in window pixels (x 0.625): name, centre x,
# centre y, half the width of the box searched for glyphs, and the spans
# beside it, on the same rows, that hold no text (none on the left of the
# middle lines, where the message feed stacks up from the bottom-left corner).
LINES = [
    ("level", 400, 506, 70, [(480, 690)]),
    ("lives", 400, 537, 60, [(470, 690)]),
    ("score", 200, 569, 45, [(260, 520)]),
    ("bonus", 600, 569, 60, [(260, 520)]),
]
HALF_HEIGHT = 9  # half the rows of a line's glyphs


def read_ppm(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:]


def luminance(c):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2])


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def main():
    w, h, pix = read_ppm(sys.argv[1])
    if (w, h) != (800, 600):
        sys.exit("status_contrast: the grab is %d x %d, not 800 x 600" % (w, h))

    def at(x, y):
        i = 3 * (y * w + x)
        return pix[i], pix[i + 1], pix[i + 2]

    for name, cx, cy, half, beside in LINES:
        rows = range(cy - HALF_HEIGHT, cy + HALF_HEIGHT + 1)
        band = [at(x, y) for y in rows for x0, x1 in beside for x in range(x0, x1)]
        bg = tuple(sum(c[i] for c in band) / len(band) for i in range(3))
        lbg = luminance(bg)
        box = [at(x, y) for y in rows for x in range(cx - half, cx + half + 1)]
        far = max(abs(luminance(c) - lbg) for c in box)
        glyph = [c for c in box if abs(luminance(c) - lbg) > 0.6 * far]
        if not glyph or far < 0.01:
            print("%s none" % name)
            continue
        drawn = collections.Counter(glyph).most_common(1)[0][0]
        print("%s %.3f drawn %d,%d,%d over %.0f,%.0f,%.0f" % (name, contrast(drawn, bg), *drawn, *bg))


if __name__ == "__main__":
    main()
