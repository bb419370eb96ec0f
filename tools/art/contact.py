"""Builds the contact sheet: every frame of the sprite sheet, the icon strip,
the badges and the title strip, enlarged and labelled with its frame number.

Usage: contact.py DATA_DIR OUT.svg
"""

import base64
import os
import sys

from svg import document, rect, text

BG = "#5a6a8c"
CELL_BG = "#7d8db0"
LABEL = "DejaVu Sans"


def data_uri(path):
    with open(path, "rb") as fh:
        return "data:image/png;base64," + base64.b64encode(fh.read()).decode("ascii")


def section(title_text, uri, sheet_w, fw, fh, count, shown, cols, y0):
    """Frames of one sheet in a grid; returns (svg parts, height used)."""
    per_row_src = sheet_w // fw
    gap, label_h = 8, 14
    cw, ch = shown[0] + gap, shown[1] + gap + label_h
    body = [text(12, y0 + 26, title_text, 20, LABEL, "#ffffff", anchor="start", weight="bold")]
    top = y0 + 40
    for n in range(count):
        sx, sy = (n % per_row_src) * fw, (n // per_row_src) * fh
        x = 12 + (n % cols) * cw
        y = top + (n // cols) * ch
        body.append(rect(x, y, shown[0], shown[1], fill=CELL_BG))
        body.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="%d %d %d %d" preserveAspectRatio="none">'
                    '<image width="%d" height="%d" xlink:href="%s"/></svg>'
                    % (x, y, shown[0], shown[1], sx, sy, fw, fh, sheet_w, sheet_w, uri))
        body.append(text(x + shown[0] / 2, y + shown[1] + 12, str(n), 11, LABEL, "#ffffff"))
    rows = (count + cols - 1) // cols
    return body, 40 + rows * ch + 10


def main():
    data, out = sys.argv[1], sys.argv[2]
    sheets = [
        ("gfx_01.png: 256 frames of 32 x 32 (shown x2)", "Files/003/gfx_01.png", 512, 32, 32, 256, (64, 64), 16),
        ("icons.png: 64 frames of 16 x 16 (shown x3)", "Files/Common/icons.png", 128, 16, 16, 64, (48, 48), 20),
        ("badges.png: 16 frames of 64 x 64 (shown x1.5)", "Files/003/badges.png", 256, 64, 64, 16, (96, 96), 11),
        ("buttons.png: 16 frames of 256 x 256 (shown x1)", "Files/003/buttons.png", 1024, 256, 256, 16, (256, 256), 4),
    ]
    body, y = [], 0
    for title_text, rel, sw, fw, fh, count, shown, cols in sheets:
        part, used = section(title_text, data_uri(os.path.join(data, rel)), sw, fw, fh, count, shown, cols, y)
        body += part
        y += used
    width = 12 + 16 * 72 + 4
    with open(out, "w") as fh:
        fh.write(document(width, y, [rect(0, 0, width, y, fill=BG)] + body))


if __name__ == "__main__":
    main()
