"""Logos, the approach warning and the title screen's picture strip."""

import math
import random

from svg import (INK, circle, ellipse, rect, line, path, poly, group, text, lin_grad, rad_grad, star_points,
                 document, sheet, f)
import sprites
import scenes

DISPLAY = "Lobster Two"
BOLD = "League Spartan"
ROUND = "Comic Neue"


def warning():
    """64 x 64: a yellow warning triangle with an exclamation mark."""
    tri = [(32, 4), (61, 56), (3, 56)]
    body = [poly(tri, fill=INK, stroke=INK, stroke_width=6, stroke_linejoin="round"),
            poly(tri, fill="#ff4a3a", stroke="#ff4a3a", stroke_width=2, stroke_linejoin="round"),
            poly([(32, 14), (53, 51), (11, 51)], fill="url(#warnFill)"),
            rect(28.5, 22, 7, 18, rx=3.5, fill=INK), circle(32, 46, 3.8, fill=INK),
            path("M30 9 L6 52", stroke="#ffffff", stroke_width=1.6, opacity=0.5, stroke_linecap="round")]
    defs = lin_grad("warnFill", [(0, "#fff6a0"), (1, "#ffc21a")])
    return document(64, 64, body, defs)


def game_logo():
    """The title logo, 640 x 230: the game's name with a leaping sheep."""
    defs = (lin_grad("logoFill", [(0, "#fff7a8"), (0.5, "#ffd23a"), (1, "#ff8a1a")])
            + lin_grad("logoShine", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)]) + sprites.DEFS)
    word = "Pelmora"
    x, y, size = 322, 178, 168
    body = [
        text(x + 5, y + 8, word, size, DISPLAY, "#5a2a6a", weight="bold", style="italic", stroke="#5a2a6a", stroke_width=22, stroke_linejoin="round"),
        text(x, y, word, size, DISPLAY, INK, weight="bold", style="italic", stroke=INK, stroke_width=18, stroke_linejoin="round"),
        text(x, y, word, size, DISPLAY, "#ffffff", weight="bold", style="italic", stroke="#ffffff", stroke_width=8, stroke_linejoin="round"),
        text(x, y, word, size, DISPLAY, "url(#logoFill)", weight="bold", style="italic"),
        group(sprites.sheep(3), transform="translate(520,8) scale(2.6) rotate(-8 16 16)"),
    ]
    for i, (sx, sy, r) in enumerate([(60, 40, 9), (600, 150, 7), (110, 205, 6), (470, 28, 5)]):
        body.append(poly(star_points(sx, sy, r, r * 0.42, 5), fill="#fff6a0", stroke=INK, stroke_width=1.5, stroke_linejoin="round"))
    return document(640, 230, body, defs)


def maker_logo():
    """The maker's logo, 400 x 170."""
    defs = lin_grad("mkBg", [(0, "#3ac8b0"), (1, "#1f7a8c")]) + lin_grad("mkLeaf", [(0, "#c8ff7a"), (1, "#4ab84a")])
    leaf = path("M0 -30 C22 -22 24 8 0 30 C-24 8 -22 -22 0 -30 Z", fill="url(#mkLeaf)", stroke=INK, stroke_width=3)
    body = [rect(6, 18, 388, 134, rx=67, fill=INK), rect(11, 23, 378, 124, rx=62, fill="url(#mkBg)"),
            path("M40 40 Q200 10 360 40", fill="none", stroke="#ffffff", stroke_width=4, opacity=0.35, stroke_linecap="round"),
            group(leaf + line(0, -22, 0, 26, stroke=INK, stroke_width=2.5) + circle(0, 0, 6, fill="#fff6a0", stroke=INK, stroke_width=2),
                  transform="translate(78,85) rotate(-20)"),
            text(232, 103, "Tolvern", 70, BOLD, INK, weight="bold", stroke=INK, stroke_width=8, stroke_linejoin="round"),
            text(232, 103, "Tolvern", 70, BOLD, "#ffffff", weight="bold"),
            text(232, 133, "GAMES", 22, BOLD, "#e8fff4", weight="bold", letter_spacing=8)]
    return document(400, 170, body, defs)


def community_logo():
    """The community site's logo, 400 x 170: a speech bubble and the name."""
    defs = lin_grad("kwBg", [(0, "#ffb0d8"), (1, "#ff6aa0")])
    bubble = (path("M20 30 H120 Q136 30 136 46 V96 Q136 112 120 112 H64 L40 136 L44 112 H20 Q4 112 4 96 V46 Q4 30 20 30 Z",
                   fill="url(#kwBg)", stroke=INK, stroke_width=5, stroke_linejoin="round")
              + circle(40, 72, 9, fill="#ffffff", stroke=INK, stroke_width=2.5) + circle(70, 72, 9, fill="#ffffff", stroke=INK, stroke_width=2.5)
              + circle(100, 72, 9, fill="#ffffff", stroke=INK, stroke_width=2.5))
    body = [group(bubble, transform="translate(10,10)"),
            text(276, 92, "Kelloway", 62, ROUND, INK, weight="bold", stroke=INK, stroke_width=9, stroke_linejoin="round"),
            text(276, 92, "Kelloway", 62, ROUND, "#fff4fa", weight="bold"),
            text(276, 126, "players' corner", 22, ROUND, "#ffffff", weight="bold", stroke=INK, stroke_width=4, stroke_linejoin="round"),
            text(276, 126, "players' corner", 22, ROUND, "#ffffff", weight="bold")]
    return document(400, 170, body, defs)


# The picture strip: 16 cards of 256 x 256 ------------------------------------

# (backdrop pair, sprite frames with placement, caption) for each card
CARDS = [
    (1, "sheep", "Stroll!"),
    (2, "flail", "Swing!"),
    (3, "flame", "Hot!"),
    (4, "spikes", "Ouch!"),
    (5, "boulder", "Roll!"),
    (6, "wall", "Wall!"),
    (7, "wheel", "Spin!"),
    (8, "crusher", "Crush!"),
    (9, "chaser", "Run!"),
    (10, "dropper", "Look up!"),
    (1, "crate", "Slide!"),
    (None, "badge", ""),
    (3, "jump", "Jump!"),
    (5, "head", "Bonk!"),
    (7, "sheep", "Night!"),
    (9, "wheel", "Whee!"),
]


def sprite(frame_svg, x, y, scale, rot=0):
    """A 32 x 32 sprite centred on (x, y) at the given scale."""
    return group(frame_svg, transform="translate(%s,%s) rotate(%s) scale(%s) translate(-16,-16)" % (f(x), f(y), f(rot), f(scale)))


def card_scene(kind):
    g = 174  # ground line inside the card: the seam of the two backdrop pictures
    s = sprites
    if kind == "sheep":
        return sprite(s.sheep(1), 128, g - 66, 5)
    if kind == "jump":
        return sprite(s.sheep(3), 128, g - 80, 4.5) + ellipse(128, g + 2, 40, 6, fill=INK, opacity=0.25)
    if kind == "flail":
        out = sprite(s.anchor(), 150, 40, 2.6)
        for i in range(1, 5):
            out += sprite(s.chain_link(), 150 - i * 17, 40 + i * 22, 2.2, rot=38)
        return out + sprite(s.head_body(), 62, 150, 3.2) + sprite(s.spike_ring(), 62, 150, 3.2, rot=12)
    if kind == "head":
        return sprite(s.head_body(), 128, 108, 5) + sprite(s.spike_ring(), 128, 108, 5, rot=20)
    if kind == "flame":
        return group(s.flame(5), transform="translate(128,%s) scale(3.6,4.2) translate(-16,-32)" % f(g + 4))
    if kind == "spikes":
        return sprite(s.spike_trap(True), 90, g - 51, 3.4) + sprite(s.spike_trap(False), 178, g - 51, 3.4)
    if kind == "boulder":
        return sprite(s.boulder(), 128, g - 51, 3.6, rot=30) + "".join(
            line(40, g - 90 + i * 20, 70, g - 90 + i * 20, stroke="#ffffff", stroke_width=5, stroke_linecap="round", opacity=0.7) for i in range(3))
    if kind == "wall":
        return "".join(sprite(s.wall_tile(j, kk), 44 + j * 24, g - 60 + kk * 24, 0.75) for j in range(8) for kk in range(2))
    if kind == "wheel":
        out = ""
        for a in range(0, 360, 45):
            for r in (1, 2, 3):
                out += sprite(s.stone_block(), 128 + math.cos(math.radians(a + 10)) * r * 26, 100 + math.sin(math.radians(a + 10)) * r * 26, 1.2, rot=a)
        return out + sprite(s.anchor(), 128, 100, 2)
    if kind == "crusher":
        return "".join(sprite(s.stone_block(), 128, 20 + i * 36, 1.5) for i in range(5)) + sprite(s.sheep(0, hurt=True), 60, g - 42, 3)
    if kind == "chaser":
        return (sprite(s.spike_ring(alpha=0.35), 165, g - 49, 3.2, rot=30) + sprite(s.spike_ring(), 118, g - 49, 3.2)
                + sprite(s.sheep(2), 50, g - 34, 2.4))
    if kind == "dropper":
        return (sprite(s.head_body(), 128, 60, 3.6, rot=40) + "".join(line(100 + i * 28, 16, 100 + i * 28, 34, stroke="#ffffff", stroke_width=4, stroke_linecap="round", opacity=0.7) for i in range(3))
                + sprite(s.sheep(0), 128, g - 42, 3))
    if kind == "crate":
        return sprite(s.slide_block(), 150, g - 44, 3) + "".join(
            line(200, g - 80 + i * 18, 236, g - 80 + i * 18, stroke="#ffffff", stroke_width=5, stroke_linecap="round", opacity=0.7) for i in range(4))
    raise ValueError(kind)


def card(n):
    pair, kind, caption = CARDS[n]
    clip_id = "cardclip"
    if pair is None:
        # the standing picture at the strip's left end: the sheep on a round sign
        return (circle(128, 128, 118, fill=INK) + circle(128, 128, 110, fill="url(#signFill)")
                + circle(128, 128, 96, fill="none", stroke="#ffffff", stroke_width=4, opacity=0.6)
                + sprite(sprites.sheep(1), 134, 100, 5)
                + path("M70 214 L104 196 L104 206 L150 206 L150 222 L104 222 L104 232 Z", fill="#ffffff", stroke=INK, stroke_width=4, stroke_linejoin="round"))
    t = scenes.THEMES[pair - 1]
    d1, top = scenes.upper(t, pair)
    d2, bot = scenes.lower(t, pair)
    scene = (group(top, transform="translate(-70,0) scale(0.68)") + group(bot, transform="translate(-70,174) scale(0.68)")
             + card_scene(kind))
    label = ""
    if caption:
        label = (text(128, 236, caption, 40, BOLD, INK, weight="bold", stroke=INK, stroke_width=9, stroke_linejoin="round")
                 + text(128, 236, caption, 40, BOLD, "#ffffff", weight="bold"))
    return (d1 + d2, rect(6, 6, 244, 244, rx=26, fill=INK)
            + group(scene, clip_path="url(#%s)" % clip_id)
            + rect(12, 12, 232, 232, rx=21, fill="none", stroke="#ffffff", stroke_width=5)
            + label)


def buttons_sheet():
    frames, defs = {}, [sprites.DEFS, rad_grad("signFill", [(0, "#fff6a0"), (1, "#ffb02a")]),
                        '<clipPath id="cardclip"><rect x="12" y="12" width="232" height="232" rx="21"/></clipPath>']
    for n in range(16):
        c = card(n)
        if isinstance(c, tuple):
            defs.append(c[0])
            c = c[1]
        frames[n] = c
    return sheet(4, 4, 256, 256, frames, "".join(defs))
