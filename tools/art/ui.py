"""The shared icon strip (16 x 16 frames) and the badge pictures (64 x 64 frames).

Icons are drawn light on transparent, because the settings panel tints them
with its own colours; outlines use the dark ink, never pure black.
"""

import math

from svg import INK, circle, ellipse, rect, line, path, poly, polyline, group, rad_grad, lin_grad, star_points, f
import sprites

LIGHT = "#ffffff"
MID = "#c9cfdc"

DEFS = "".join([
    rad_grad("gDot", [(0, "#ffffff"), (0.7, "#e4e8f2"), (1, "#a6aec4")], cx=0.4, cy=0.35, r=0.7),
    rad_grad("gBadgeGold", [(0, "#fff6c8"), (0.6, "#ffcf3a"), (1, "#c27c10")], cx=0.4, cy=0.3, r=0.75),
    rad_grad("gBadgeSilver", [(0, "#ffffff"), (0.6, "#c8d0e2"), (1, "#7c86a2")], cx=0.4, cy=0.3, r=0.75),
    rad_grad("gBadgeBronze", [(0, "#ffe0c0"), (0.6, "#e09456"), (1, "#9a5426")], cx=0.4, cy=0.3, r=0.75),
])


def keycap():
    return (rect(1, 1, 14, 14, rx=3, fill=INK) + rect(2, 2, 12, 12, rx=2.3, fill="#3b3a58", opacity=0.55)
            + rect(2, 2, 12, 12, rx=2.3, fill="none", stroke=LIGHT, stroke_width=1.1)
            + line(3.5, 12.6, 12.5, 12.6, stroke=MID, stroke_width=0.8))


def dpad():
    d = "M6 2 H10 V6 H14 V10 H10 V14 H6 V10 H2 V6 H6 Z"
    return (path(d, fill=INK, stroke=INK, stroke_width=1.6, stroke_linejoin="round") + path(d, fill=LIGHT)
            + circle(8, 8, 1.4, fill=MID) + poly([(8, 3), (9.3, 4.8), (6.7, 4.8)], fill=INK))


def stick():
    return (ellipse(8, 12.5, 6.5, 2.6, fill=INK) + ellipse(8, 12.2, 5.5, 1.8, fill=MID)
            + line(8, 12, 8, 6, stroke=INK, stroke_width=3) + line(8, 12, 8, 6, stroke=LIGHT, stroke_width=1.6)
            + circle(8, 5, 3.6, fill=INK) + circle(8, 5, 2.7, fill=LIGHT))


def face_button():
    return circle(8, 8, 6.8, fill=INK) + circle(8, 8, 5.8, fill="url(#gDot)") + circle(6.3, 6.2, 1.5, fill=LIGHT)


def monitor(wide):
    w = 14 if wide else 11
    x = 8 - w / 2
    return (rect(x, 2, w, 9, rx=1.2, fill=INK) + rect(x + 1, 3, w - 2, 7, fill="#6f7894") + rect(x + 1, 3, w - 2, 2.2, fill="#9aa3bd")
            + rect(6.5, 11, 3, 2, fill=INK) + rect(4.5, 12.8, 7, 1.8, rx=0.8, fill=INK) + rect(5, 13.1, 6, 1, fill=LIGHT))


def window_icon():
    return (rect(1.5, 3, 13, 10.5, rx=1.2, fill=INK) + rect(2.5, 6, 11, 6.5, fill="#6f7894") + rect(2.5, 4, 11, 1.6, fill=LIGHT)
            + circle(12, 4.8, 0.6, fill=INK) + circle(10.4, 4.8, 0.6, fill=INK))


def fullscreen_icon():
    out = [rect(1.5, 1.5, 13, 13, rx=1.2, fill=INK), rect(2.5, 2.5, 11, 11, fill="#6f7894")]
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx, cy = 8 - sx * 4.2, 8 - sy * 4.2
        out.append(polyline([(cx + sx * 3, cy), (cx, cy), (cx, cy + sy * 3)], fill="none", stroke=LIGHT, stroke_width=1.5, stroke_linecap="round"))
    return "".join(out)


def film(skip):
    out = [rect(1, 3, 14, 10, rx=1, fill=INK)]
    for i in range(3):
        x = 2 + i * 4.3
        hide = skip and i == 1
        out.append(rect(x, 5.2, 3.5, 5.6, rx=0.6, fill="#6f7894" if hide else LIGHT))
    for i in range(5):
        out.append(rect(1.8 + i * 2.8, 3.6, 1.2, 0.9, fill=MID))
        out.append(rect(1.8 + i * 2.8, 11.5, 1.2, 0.9, fill=MID))
    if skip:
        out.append(line(6, 4, 10.5, 12, stroke=INK, stroke_width=1.2))
    return "".join(out)


def track(side):
    """Half of the slider's track; side -1 has the rounded left end, +1 the right."""
    if side < 0:
        body = rect(1, 6, 30, 4, rx=2, fill=INK) + rect(2, 6.8, 28, 2.4, rx=1.2, fill=LIGHT)
    else:
        body = rect(-15, 6, 30, 4, rx=2, fill=INK) + rect(-14, 6.8, 28, 2.4, rx=1.2, fill=LIGHT)
    return body


def knob():
    return rect(4.5, 1.5, 7, 13, rx=3.5, fill=INK) + rect(5.5, 2.5, 5, 11, rx=2.5, fill=LIGHT) + line(8, 5, 8, 11, stroke=MID, stroke_width=1)


def speaker(n):
    out = [poly([(2, 6), (5, 6), (9, 2.5), (9, 13.5), (5, 10), (2, 10)], fill=LIGHT, stroke=INK, stroke_width=1, stroke_linejoin="round")]
    for i in range(2):
        r = 3 + i * 2.6
        out.append(path("M%s %s A%s %s 0 0 1 %s %s" % (f(9.5 + r * math.cos(-0.8)), f(8 + r * math.sin(-0.8)), f(r), f(r),
                                                        f(9.5 + r * math.cos(0.8)), f(8 + r * math.sin(0.8))),
                        fill="none", stroke=LIGHT, stroke_width=1.2, stroke_linecap="round"))
    for i in range(n + 1):
        out.append(circle(2.5 + i * 2.2, 14.6, 0.9, fill=LIGHT, stroke=INK, stroke_width=0.4))
    return "".join(out)


def pointer():
    d = "M2 1.5 L2 13.5 L5.2 10.6 L7.6 15 L9.9 13.9 L7.6 9.6 L12 9.3 Z"
    return (path(d, fill=INK, stroke=INK, stroke_width=1.6, stroke_linejoin="round") + path(d, fill="#fffdf0")
            + path("M3.3 4.2 L3.3 10 L5.2 8.4", fill="none", stroke="#ffd23a", stroke_width=1.1, stroke_linecap="round"))


def graph_point():
    return circle(8, 8, 4.6, fill=INK) + circle(8, 8, 3.6, fill="url(#gDot)") + circle(6.9, 6.9, 1, fill=LIGHT)


def star_icon():
    return poly(star_points(8, 8.4, 7, 3, 5), fill=LIGHT, stroke=INK, stroke_width=1, stroke_linejoin="round")


def icon_frames():
    frames = {0: star_icon(), 3: keycap(), 7: graph_point(), 8: dpad(), 9: stick(), 10: face_button(),
              11: monitor(False), 12: monitor(True), 13: window_icon(), 14: fullscreen_icon(),
              18: film(False), 19: film(True), 21: track(-1), 22: track(1), 23: knob(), 63: pointer()}
    for d in range(6):
        frames[24 + d] = speaker(d)
    return frames


# Badges ----------------------------------------------------------------------

def _sym_star():
    return poly(star_points(32, 33, 15, 6.5, 5), fill="#ffffff", stroke=INK, stroke_width=2, stroke_linejoin="round")


def _sym_heart():
    return path("M32 45 C18 35 18 22 26 21 C29.5 20.5 31.5 23 32 25 C32.5 23 34.5 20.5 38 21 C46 22 46 35 32 45 Z", fill="#ff6b8a", stroke=INK, stroke_width=2)


def _sym_bolt():
    return poly([(35, 16), (23, 35), (31, 35), (27, 49), (41, 28), (33, 28), (37, 16)], fill="#fff07a", stroke=INK, stroke_width=2, stroke_linejoin="round")


def _sym_crown():
    return poly([(19, 42), (17, 24), (25, 32), (32, 20), (39, 32), (47, 24), (45, 42)], fill="#ffe35a", stroke=INK, stroke_width=2, stroke_linejoin="round")


def _sym_clover():
    leaves = "".join(circle(32 + 6.5 * math.cos(math.radians(a)), 30 + 6.5 * math.sin(math.radians(a)), 6.2, fill="#5fd068", stroke=INK, stroke_width=1.8) for a in (-90, 30, 150))
    return line(32, 32, 36, 46, stroke=INK, stroke_width=4, stroke_linecap="round") + line(32, 32, 36, 46, stroke="#5fd068", stroke_width=2) + leaves


def _sym_sun():
    rays = "".join(line(32 + 10 * math.cos(math.radians(a)), 32 + 10 * math.sin(math.radians(a)), 32 + 16 * math.cos(math.radians(a)),
                        32 + 16 * math.sin(math.radians(a)), stroke="#ffd23a", stroke_width=3, stroke_linecap="round") for a in range(0, 360, 45))
    return rays + circle(32, 32, 8.5, fill="#ffe87a", stroke=INK, stroke_width=2)


def _sym_moon():
    return path("M37 17 A15 15 0 1 0 45 40 A12 12 0 1 1 37 17 Z", fill="#fff5c0", stroke=INK, stroke_width=2)


def _sym_snow():
    arms = ""
    for a in range(0, 360, 60):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        arms += line(32, 32, 32 + 15 * c, 32 + 15 * s, stroke=INK, stroke_width=4.5, stroke_linecap="round")
    for a in range(0, 360, 60):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        arms += line(32, 32, 32 + 15 * c, 32 + 15 * s, stroke="#e8f6ff", stroke_width=2.4, stroke_linecap="round")
    return arms


def _sym_flame():
    return path("M32 48 C22 48 20 38 25 31 C27 35 29 35 29 33 C28 26 32 21 34 16 C37 24 45 29 42 40 C41 45 37 48 32 48 Z", fill="#ff8a2a", stroke=INK, stroke_width=2) + \
        path("M32 46 C28 46 27 41 30 37 C31 39 33 38 33 36 C36 39 37 45 32 46 Z", fill="#fff0a0")


def _sym_gem():
    return poly([(22, 26), (27, 19), (37, 19), (42, 26), (32, 46)], fill="#7fe4ff", stroke=INK, stroke_width=2, stroke_linejoin="round") + \
        polyline([(22, 26), (42, 26)], stroke=INK, stroke_width=1.4) + polyline([(27, 19), (32, 26), (37, 19)], fill="none", stroke=INK, stroke_width=1.2)


def _sym_sheep():
    return group(sprites.sheep(0), transform="translate(13,13) scale(1.2)")


def _sym_cup():
    return (path("M22 18 H42 V26 C42 33 37 37 32 37 C27 37 22 33 22 26 Z", fill="#ffe35a", stroke=INK, stroke_width=2)
            + rect(29.5, 37, 5, 6, fill="#ffe35a", stroke=INK, stroke_width=1.6) + rect(24, 43, 16, 4.5, rx=1.5, fill="#ffe35a", stroke=INK, stroke_width=1.8)
            + path("M22 21 C15 21 16 30 23 30 M42 21 C49 21 48 30 41 30", fill="none", stroke=INK, stroke_width=2))


def _sym_shield():
    return path("M32 16 L45 21 C45 34 40 42 32 47 C24 42 19 34 19 21 Z", fill="#8fb4ff", stroke=INK, stroke_width=2) + \
        path("M32 20 L32 43 C26 39 23 33 23 24 Z", fill="#ffffff", opacity=0.6)


def _sym_note():
    return (ellipse(26, 43, 5.5, 4, fill="#ffffff", stroke=INK, stroke_width=2, transform="rotate(-20 26 43)")
            + ellipse(40, 39, 5.5, 4, fill="#ffffff", stroke=INK, stroke_width=2, transform="rotate(-20 40 39)")
            + poly([(30, 42), (30, 20), (45, 16), (45, 38), (43, 38), (43, 22), (32, 25), (32, 42)], fill="#ffffff", stroke=INK, stroke_width=1.6, stroke_linejoin="round"))


def _sym_hourglass():
    return (poly([(22, 17), (42, 17), (33.5, 32), (42, 47), (22, 47), (30.5, 32)], fill="#dff4ff", stroke=INK, stroke_width=2, stroke_linejoin="round")
            + poly([(26, 45), (38, 45), (32, 38)], fill="#ffd23a") + poly([(25, 20), (39, 20), (32, 29)], fill="#ffd23a"))


def _sym_rainbow():
    out = ""
    for i, c in enumerate(["#ff5a5a", "#ffb03a", "#ffe65a", "#6ad66a", "#5ab4ff"]):
        r = 16 - i * 2.6
        out += path("M%s 40 A%s %s 0 0 1 %s 40" % (f(32 - r), f(r), f(r), f(32 + r)), fill="none", stroke=c, stroke_width=2.8)
    return out + ellipse(18, 41, 5, 3, fill="#ffffff", stroke=INK, stroke_width=1.4) + ellipse(46, 41, 5, 3, fill="#ffffff", stroke=INK, stroke_width=1.4)


def _sym_boot():
    return path("M24 16 H34 V34 L44 37 C47 38 47 46 44 46 H22 Z", fill="#c08a5a", stroke=INK, stroke_width=2, stroke_linejoin="round") + \
        line(24, 22, 34, 22, stroke=INK, stroke_width=1.6)


SYMBOLS = [_sym_star, _sym_heart, _sym_bolt, _sym_crown, _sym_clover, _sym_sun, _sym_moon, _sym_snow,
           _sym_flame, _sym_gem, _sym_sheep, _sym_cup, _sym_shield, _sym_note, _sym_hourglass, _sym_rainbow]
FIELDS = ["#5a7cff", "#ff8fb0", "#7a5cff", "#ff6a4a", "#3aa86a", "#ff9a2a", "#3a4a9a", "#5ab8e8",
          "#d0402a", "#2a8aa8", "#7ac84a", "#a04ad0", "#4a6ad0", "#e05a9a", "#c89a4a", "#4ac0c0"]
RIMS = ["gBadgeBronze", "gBadgeSilver", "gBadgeGold"]


def badge(n):
    rim = RIMS[min(n // 6, 2)]
    ribbon = (poly([(22, 44), (16, 62), (22, 59), (26, 63), (30, 48)], fill=FIELDS[(n + 5) % 16], stroke=INK, stroke_width=1.6, stroke_linejoin="round")
              + poly([(42, 44), (48, 62), (42, 59), (38, 63), (34, 48)], fill=FIELDS[(n + 5) % 16], stroke=INK, stroke_width=1.6, stroke_linejoin="round"))
    return (ribbon + circle(32, 31, 27, fill=INK) + circle(32, 31, 25.5, fill="url(#%s)" % rim)
            + circle(32, 31, 20, fill=FIELDS[n], stroke=INK, stroke_width=1.6)
            + path("M16 24 A18 18 0 0 1 40 13", fill="none", stroke="#ffffff", stroke_width=2, opacity=0.55)
            + group(SYMBOLS[n](), transform="translate(0,-1)"))


def badge_frames():
    return {n: badge(n) for n in range(16)}
