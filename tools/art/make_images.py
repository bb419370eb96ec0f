"""Writes the SVG source of every image of the game into a folder, each under
the path of the PNG it becomes (below data/), for export.sh to render."""

import os
import sys

import svg
import sprites
import ui
import scenes
import title


def images():
    yield "Files/003/gfx_01", svg.sheet(16, 16, 32, 32, sprites.gfx_frames(), sprites.DEFS)
    yield "Files/Common/icons", svg.sheet(8, 8, 16, 16, ui.icon_frames(), ui.DEFS)
    yield "Files/003/badges", svg.sheet(4, 4, 64, 64, ui.badge_frames(), ui.DEFS + sprites.DEFS)
    yield "Files/003/buttons", title.buttons_sheet()
    yield "Files/003/logo", title.game_logo()
    yield "Files/003/warn-hd", title.warning()
    yield "Files/Common/logo", title.maker_logo()
    yield "Files/Common/Kelloway", title.community_logo()
    # pair n is stored under file number n, except that pairs 2 and 3 swap numbers
    for pair in range(1, 11):
        number = {2: 3, 3: 2}.get(pair, pair)
        top, bottom = scenes.backdrop_pair(pair)
        yield "Files/003/top_%02d-hd" % number, top
        yield "Files/003/bot_%02d-hd" % number, bottom


def main():
    out = sys.argv[1]
    for rel, text in images():
        path = os.path.join(out, rel + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(text)


if __name__ == "__main__":
    main()
