"""The ten backdrop pairs: an upper picture (sky and scenery, 512 x 256, its lower
edge the line the sheep walks on) and a lower picture (the ground, 512 x 256).

Each band is drawn at double size, five tiles side by side and shifted by a
random offset, so every picture wraps around seamlessly at 512 pixels: each
feature is drawn again one tile to the left and to the right.
"""

import math
import random

from svg import INK, circle, ellipse, rect, line, path, poly, group, lin_grad, rad_grad, star_points, f

W, H = 512, 256


def wave(seed, base, amps):
    """A periodic ridge line: base plus sine terms with whole periods across the tile."""
    rnd = random.Random(seed)
    terms = [(k, a, rnd.uniform(0, 2 * math.pi)) for k, a in amps]
    pts = []
    for i in range(0, W + 1, 4):
        y = base + sum(a * math.sin(2 * math.pi * k * i / W + p) for k, a, p in terms)
        pts.append((i, y))
    return pts


def overhang(pts):
    """A periodic line from wave, carried one step past each edge of the tile, so
    the sides of a shape closed along it lie outside the picture: an outline
    drawn round the shape then runs along the line only, never down an edge."""
    return [(pts[-2][0] - W, pts[-2][1])] + pts + [(pts[1][0] + W, pts[1][1])]


def ridge(pts, fill, bottom=H, **kw):
    d = "M0 %s " % f(bottom) + " ".join("L%s %s" % (f(x), f(y)) for x, y in pts) + " L%s %s Z" % (f(W), f(bottom))
    return path(d, fill=fill, **kw)


def tiled(x, body):
    """A feature at x, repeated one tile to each side so the picture wraps."""
    return "".join(group(body, transform="translate(%s,0)" % f(x + dx)) for dx in (-W, 0, W))


def ridge_height(pts, x):
    x %= W
    i = min(int(x // 4), len(pts) - 2)
    (x0, y0), (x1, y1) = pts[i], pts[i + 1]
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0)


# Props: each draws one item standing on the ground point (0, 0) ------------------

def p_tree(rnd, c):
    h = rnd.uniform(26, 40)
    r = rnd.uniform(12, 17)
    return (rect(-2.5, -h, 5, h, fill=c["trunk"]) + circle(0, -h - r * 0.4, r + 1.5, fill=c["ink"])
            + circle(0, -h - r * 0.4, r, fill=rnd.choice(c["leaf"])) + circle(-r * 0.35, -h - r * 0.75, r * 0.45, fill="#ffffff", opacity=0.18))


def p_pine(rnd, c):
    h = rnd.uniform(38, 60)
    w = h * 0.42
    out = rect(-2.5, -8, 5, 8, fill=c["trunk"])
    for t in range(3):
        y0 = -6 - t * h * 0.26
        ww = w * (1 - t * 0.25)
        out += poly([(-ww, y0), (0, y0 - h * 0.45), (ww, y0)], fill=c["leaf"][0], stroke=c["ink"], stroke_width=1.5, stroke_linejoin="round")
        if c.get("snow"):
            out += poly([(-ww * 0.35, y0 - h * 0.3), (0, y0 - h * 0.45), (ww * 0.35, y0 - h * 0.3)], fill="#ffffff")
    return out


def p_palm(rnd, c):
    h = rnd.uniform(50, 70)
    lean = rnd.uniform(-12, 12)
    out = path("M-3 0 Q%s %s %s %s L%s %s Q%s %s 3 0 Z" % (f(lean * 0.3 - 3), f(-h * 0.5), f(lean - 2), f(-h), f(lean + 2), f(-h), f(lean * 0.3 + 3), f(-h * 0.5)),
               fill=c["trunk"], stroke=c["ink"], stroke_width=1.2)
    for a in (-160, -125, -90, -55, -20):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        tx, ty = lean + ca * 26, -h + sa * 14 + 10
        out += path("M%s %s Q%s %s %s %s" % (f(lean), f(-h), f(lean + ca * 14), f(-h + sa * 18 - 4), f(tx), f(ty)),
                    fill="none", stroke=c["leaf"][0], stroke_width=6, stroke_linecap="round")
    return out + circle(lean, -h + 2, 3.5, fill="#8a5a30")


def p_cactus(rnd, c):
    h = rnd.uniform(26, 42)
    g = c["leaf"][0]
    return (rect(-4.5, -h, 9, h, rx=4.5, fill=g, stroke=c["ink"], stroke_width=1.4)
            + path("M-4 %s H-10 V%s" % (f(-h * 0.45), f(-h * 0.8)), fill="none", stroke=c["ink"], stroke_width=7.5, stroke_linecap="round")
            + path("M-4 %s H-10 V%s" % (f(-h * 0.45), f(-h * 0.8)), fill="none", stroke=g, stroke_width=5, stroke_linecap="round")
            + path("M4 %s H10 V%s" % (f(-h * 0.3), f(-h * 0.6)), fill="none", stroke=c["ink"], stroke_width=7.5, stroke_linecap="round")
            + path("M4 %s H10 V%s" % (f(-h * 0.3), f(-h * 0.6)), fill="none", stroke=g, stroke_width=5, stroke_linecap="round")
            + line(-1.5, -h + 4, -1.5, -4, stroke="#ffffff", stroke_width=1, opacity=0.35))


def p_windmill(rnd, c):
    h = rnd.uniform(50, 64)
    turn = rnd.uniform(0, 90)
    blades = ""
    for a in range(4):
        blades += group(rect(-2, -26, 7, 24, fill="#fff8ec", stroke=c["ink"], stroke_width=1.2), transform="rotate(%s)" % f(turn + a * 90))
    return (poly([(-9, 0), (-5, -h), (5, -h), (9, 0)], fill="#f4ece0", stroke=c["ink"], stroke_width=1.4)
            + poly([(-7, -h), (0, -h - 10), (7, -h)], fill="#d8483a", stroke=c["ink"], stroke_width=1.4)
            + rect(-2.5, -16, 5, 9, rx=2, fill="#8a5a40")
            + group(blades + circle(0, 0, 2.5, fill=c["ink"]), transform="translate(0,%s)" % f(-h + 2)))


def p_house(rnd, c):
    w = rnd.uniform(22, 30)
    h = rnd.uniform(18, 26)
    wall = rnd.choice(c["leaf"])
    return (rect(-w / 2, -h, w, h, fill=wall, stroke=c["ink"], stroke_width=1.2)
            + poly([(-w / 2 - 4, -h), (0, -h - 14), (w / 2 + 4, -h)], fill="#5a3a6a", stroke=c["ink"], stroke_width=1.2)
            + rect(-w / 4 - 3, -h + 6, 6, 6, fill="#ffd86a") + rect(w / 4 - 3, -h + 6, 6, 6, fill="#ffd86a")
            + circle(0, -h * 0.45, 12, fill="#ffd86a", opacity=0.08))


def p_lollipop(rnd, c):
    h = rnd.uniform(34, 50)
    r = rnd.uniform(10, 14)
    col = rnd.choice(c["leaf"])
    swirl = path("M0 %s m-%s 0 a%s %s 0 1 1 %s 0" % (f(-h), f(r * 0.5), f(r * 0.5), f(r * 0.5), f(r)), fill="none", stroke="#ffffff", stroke_width=2.2)
    return (rect(-1.8, -h, 3.6, h, fill="#fff8f0", stroke=c["ink"], stroke_width=0.8) + circle(0, -h, r + 1.5, fill=c["ink"])
            + circle(0, -h, r, fill=col) + swirl)


def p_crystal(rnd, c):
    h = rnd.uniform(24, 44)
    out = ""
    for dx, s in ((-7, 0.6), (6, 0.75), (0, 1.0)):
        hh = h * s
        out += poly([(dx - 5, 0), (dx - 5, -hh * 0.75), (dx, -hh), (dx + 5, -hh * 0.75), (dx + 5, 0)], fill=rnd.choice(c["leaf"]), stroke=c["ink"], stroke_width=1.2)
        out += line(dx - 1.5, -hh * 0.7, dx - 1.5, -3, stroke="#ffffff", stroke_width=1.2, opacity=0.5)
    return out


def p_spire(rnd, c):
    h = rnd.uniform(26, 50)
    return (poly([(-10, 0), (-4, -h), (3, -h * 0.8), (9, 0)], fill=c["leaf"][0], stroke=c["ink"], stroke_width=1.4)
            + path("M-3 %s L0 %s L-2 -6" % (f(-h * 0.85), f(-h * 0.5)), fill="none", stroke="#ff8a3a", stroke_width=1.6))


PROPS = {"tree": p_tree, "pine": p_pine, "palm": p_palm, "cactus": p_cactus, "windmill": p_windmill,
         "house": p_house, "lollipop": p_lollipop, "crystal": p_crystal, "spire": p_spire}


def clouds(rnd, color, n, y0, y1, streak=False):
    out = []
    for i in range(n):
        x = (i + rnd.uniform(0.1, 0.9)) * W / n
        y = rnd.uniform(y0, y1)
        s = rnd.uniform(0.7, 1.3)
        if streak:
            body = ellipse(0, 0, 38 * s, 4.5 * s, fill=color, opacity=0.85) + ellipse(18 * s, -5 * s, 24 * s, 3.5 * s, fill=color, opacity=0.7)
        else:
            body = (ellipse(0, 0, 26 * s, 8 * s, fill=color) + circle(-9 * s, -5 * s, 9 * s, fill=color)
                    + circle(5 * s, -8 * s, 11 * s, fill=color) + circle(16 * s, -2 * s, 7 * s, fill=color))
        out.append(tiled(x, group(body, transform="translate(0,%s)" % f(y))))
    return "".join(out)


def stars(rnd, n, y1):
    out = []
    for i in range(n):
        x, y = rnd.uniform(0, W), rnd.uniform(4, y1)
        r = rnd.choice([0.7, 0.9, 1.2, 1.6])
        out.append(tiled(x, circle(0, y, r, fill="#fff8d8", opacity=rnd.uniform(0.5, 1))))
    return "".join(out)


THEMES = [
    dict(name="meadow", sky=["#6ab8f5", "#a8dcff", "#e4f6ff"], sun=("sun", 380, 62, 26, "#fff27a"),
         clouds="#ffffff", far=("#9ed8a0", 176, [(1, 14), (3, 8), (5, 3)]), mid=("#6cc36c", 212, [(2, 12), (4, 6), (7, 2)]),
         props=("tree", 9), pal=dict(trunk="#8a5a3a", leaf=["#3f9f4f", "#52b05a", "#2f8a4a"], ink="#2b4a38"),
         ground=["#74c94a", "#b4ea6e", "#a06c44", "#dcb488", "#f0d8b0"]),
    dict(name="seaside", sky=["#4ab4ec", "#9ee0ff", "#fff4d8"], sun=("sun", 110, 58, 24, "#fff6a0"),
         clouds="#ffffff", sea=("#2aa0d4", 190), far=("#7cc88a", 182, [(1, 10), (2, 6), (6, 2)]), mid=None,
         props=("palm", 5), pal=dict(trunk="#c89a5a", leaf=["#3aa860"], ink="#2b4a38"),
         ground=["#f2d48a", "#fff0bc", "#e2b46a", "#f6e0b0", "#fff8ec"]),
    dict(name="autumn", sky=["#ff9e5a", "#ffd296", "#fff2cc"], sun=("sun", 260, 120, 34, "#fff0b0"),
         clouds="#fff4e4", far=("#e09458", 170, [(1, 12), (2, 8), (5, 3)]), mid=("#bf6a3c", 206, [(2, 10), (3, 6), (8, 2)]),
         props=("tree", 10), pal=dict(trunk="#5e3a2a", leaf=["#e8642a", "#f2a63a", "#c8402a", "#e8c040"], ink="#4a2820"),
         ground=["#d08a3a", "#f6bc58", "#7a4a30", "#cc9a70", "#f0b070"]),
    dict(name="highlands", sky=["#6cc4d4", "#b8ece6", "#f2fff0"], sun=None, streaks=True,
         clouds="#ffffff", far=("#86c8a8", 168, [(1, 16), (2, 9), (4, 4)]), mid=("#5cae82", 208, [(1, 8), (3, 7), (6, 3)]),
         props=("windmill", 3), pal=dict(trunk="#8a6a48", leaf=["#5aa880"], ink="#2b3e40"),
         ground=["#7ccf66", "#c8f08a", "#8a6a48", "#ccb896", "#ece0c4"]),
    dict(name="canyon", sky=["#ffbf78", "#ffe2aa", "#fff6dc"], sun=("sun", 160, 70, 40, "#fffbe0"),
         clouds="#fff8ea", mesa=True, far=("#eca070", 150, [(1, 10), (2, 6)]), mid=("#cc6e4c", 196, [(1, 8), (3, 5)]),
         props=("cactus", 6), pal=dict(trunk="#8a5a3a", leaf=["#4f9a5a"], ink="#3a2a2a"),
         ground=["#e8a05a", "#ffca84", "#c07040", "#eab888", "#fde0c0"]),
    dict(name="snowpeaks", sky=["#90c8f8", "#cfeaff", "#f2faff"], sun=("sun", 430, 50, 20, "#fffef0"),
         clouds="#ffffff", peaks=True, far=("#aab8e0", 120, [(2, 30), (3, 18), (5, 8)]), mid=("#e4eefc", 200, [(2, 10), (5, 5)]),
         props=("pine", 8), pal=dict(trunk="#5a4030", leaf=["#3c7a66"], ink="#23403a", snow=True),
         ground=["#f2f7ff", "#ffffff", "#b4d4f0", "#cddcee", "#ffffff"]),
    dict(name="nighthills", sky=["#1c1848", "#362c74", "#6a4c98"], sun=("moon", 120, 60, 22, "#fff6d0"), night=True,
         clouds="#6a5aa8", far=("#3a3270", 170, [(1, 12), (2, 8), (5, 3)]), mid=("#4a3f86", 208, [(2, 10), (4, 5)]),
         props=("house", 5), pal=dict(trunk="#3a2f48", leaf=["#8a7ab8", "#6a8ab8", "#b87a9a"], ink="#1a1634"),
         ground=["#3f6a5a", "#6a9a7a", "#3a2f48", "#b8acd8", "#e4dcf4"]),
    dict(name="volcano", sky=["#5a2236", "#b0443a", "#ff9050"], sun=None, embers=True, volcano=True,
         clouds="#7a3a40", far=("#5a3040", 176, [(1, 8), (3, 4)]), mid=("#7a3a3a", 210, [(2, 8), (5, 4)]),
         props=("spire", 7), pal=dict(trunk="#3a2430", leaf=["#6a3a44"], ink="#2a1620"),
         ground=["#5a4048", "#a86a56", "#4a3038", "#d4a494", "#ffb07a"]),
    dict(name="candy", sky=["#ffb8e0", "#ffdcf0", "#fff4fa"], sun=("sun", 300, 56, 24, "#fff6b0"),
         clouds="#ffe8f6", far=("#ffaed2", 172, [(1, 12), (3, 6), (6, 3)]), mid=("#c8a2ff", 210, [(2, 9), (4, 5)]),
         props=("lollipop", 8), pal=dict(trunk="#fff", leaf=["#ff5a8a", "#5ac8ff", "#ffd23a", "#7ad86a"], ink="#5a2a4a"),
         ground=["#ff8ac0", "#ffffff", "#c88a5a", "#f4dab0", "#ffe0f0"]),
    dict(name="skyrealm", sky=["#24186a", "#5a3ab0", "#b478e4"], sun=("planet", 400, 70, 30, "#ffb46a"), night=True,
         clouds="#c8a8ff", far=("#7a5ac8", 176, [(1, 10), (2, 7), (5, 3)]), mid=("#5a48a8", 210, [(2, 8), (4, 4)]),
         props=("crystal", 6), pal=dict(trunk="#3a2a7a", leaf=["#7fe8ff", "#c8a0ff", "#ff9ae0"], ink="#1e1650"),
         ground=["#6a4ab8", "#b8a0ff", "#3a2a7a", "#c0b4f0", "#bff6ff"]),
]


def upper(t, k):
    rnd = random.Random(1000 + k)
    p = "t%d" % k
    defs = lin_grad(p + "sky", [(0, t["sky"][0]), (0.55, t["sky"][1]), (1, t["sky"][2])], 0, 0, 0, 1)
    body = [rect(0, 0, W, H, fill="url(#%ssky)" % p)]
    if t.get("night"):
        body.append(stars(rnd, 70, 150))
    sun = t.get("sun")
    if sun:
        kind, x, y, r, c = sun
        defs += rad_grad(p + "glow", [(0, c, 0.55), (1, c, 0)])
        body.append(circle(x, y, r * 2.4, fill="url(#%sglow)" % p))
        if kind == "moon":
            body.append(circle(x, y, r, fill=c) + circle(x - 6, y - 4, 4, fill="#e8dcb0") + circle(x + 7, y + 6, 3, fill="#e8dcb0"))
        elif kind == "planet":
            body.append(circle(x, y, r, fill=c) + ellipse(x, y, r * 1.9, r * 0.45, fill="none", stroke="#ffe0b0", stroke_width=4, transform="rotate(-15 %s %s)" % (f(x), f(y)))
                        + circle(120, 40, 9, fill="#7fe8ff") + circle(230, 100, 5, fill="#ff9ae0"))
        else:
            body.append(circle(x, y, r, fill=c))
    if t.get("volcano"):
        body.append(tiled(300, poly([(-140, 200), (-30, 70), (30, 70), (140, 200)], fill="#4a2434")
                          + ellipse(0, 70, 30, 7, fill="#ff7a2a") + path("M-10 72 Q-14 110 -30 140 M12 72 Q16 100 26 126", fill="none", stroke="#ff7a2a", stroke_width=4)
                          + circle(0, 40, 26, fill="#6a4050", opacity=0.7) + circle(-18, 18, 18, fill="#6a4050", opacity=0.5)))
    body.append(clouds(rnd, t["clouds"], 5 if not t.get("streaks") else 7, 24, 110, streak=t.get("streaks", False)))
    if t.get("embers"):
        for i in range(40):
            body.append(tiled(rnd.uniform(0, W), circle(0, rnd.uniform(60, 230), rnd.choice([1, 1.4, 2]), fill="#ffc060", opacity=rnd.uniform(0.4, 0.9))))
    if t.get("peaks"):
        pts = []
        for i in range(0, W + 1, 4):
            # sharp peaks: a periodic saw of whole periods
            s = abs(((i / W * 5) % 1) - 0.5) * 2
            s2 = abs(((i / W * 3 + 0.3) % 1) - 0.5) * 2
            pts.append((i, 70 + 90 * s * 0.7 + 40 * s2 * 0.5))
        body.append(ridge(pts, t["far"][0]))
        for j in range(5):
            px = (j + 0.5) * W / 5
            py = ridge_height(pts, px)
            body.append(tiled(px, poly([(-20, py + 22), (0, py), (20, py + 22), (9, py + 17), (0, py + 24), (-9, py + 17)], fill="#ffffff")))
    elif t.get("mesa"):
        for layer, (c, base, amps) in ((0, t["far"]), (1, t["mid"])):
            rr = random.Random(50 + layer)
            for i in range(4 + layer * 2):
                x = (i + rr.uniform(0.2, 0.8)) * W / (4 + layer * 2)
                w = rr.uniform(40, 80)
                h = rr.uniform(40, 70) - layer * 10
                top = base - h
                body.append(tiled(x, poly([(-w, H), (-w * 0.8, top + 6), (-w * 0.7, top), (w * 0.7, top), (w * 0.8, top + 6), (w, H)], fill=c, stroke="#8a4a3a", stroke_width=1.2)
                                  + line(-w * 0.7, top + 14, w * 0.7, top + 14, stroke="#ffffff", stroke_width=1.5, opacity=0.2)))
    else:
        body.append(ridge(wave(10 + k, t["far"][1], t["far"][2]), t["far"][0]))
    if t.get("mid") and not t.get("mesa"):
        pts = wave(20 + k, t["mid"][1], t["mid"][2])
        body.append(ridge(pts, t["mid"][0]))
        ground_pts = pts
    else:
        ground_pts = [(x, 236) for x in range(0, W + 1, 4)]
    if t.get("sea"):
        c, y = t["sea"]
        body.append(rect(0, y, W, H - y, fill=c))
        for i in range(10):
            x = (i + 0.5) * W / 10
            body.append(tiled(x, line(-14, y + 8 + (i % 3) * 12, 14, y + 8 + (i % 3) * 12, stroke="#bfefff", stroke_width=2, stroke_linecap="round")))
    kind, n = t["props"]
    pal = t["pal"]
    for i in range(n):
        x = (i + rnd.uniform(0.15, 0.85)) * W / n
        y = ridge_height(ground_pts, x) + 6
        body.append(tiled(x, group(PROPS[kind](rnd, pal), transform="translate(0,%s)" % f(min(y, 246)))))
    # the near meadow strip, ending exactly at the walking line
    near = wave(30 + k, 240, [(3, 3), (7, 1.5)])
    body.append(ridge(near, t["ground"][0]))
    body.append(rect(0, 252, W, 4, fill=t["ground"][0]))
    return defs, body


def mix(a, b, t):
    """The colour t of the way from hex colour a to hex colour b."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


# The strata of the lower picture, in its rows. The play field's lower band
# (drawn over this picture from row 97 or 112 down, by the window's shape)
# dims it to about half, and the status lines are drawn over that at half
# alpha: the white level line over rows 111 to 127 (16:9 and 16:10 windows)
# or 138 to 155 (4:3), the black lines from row 162 down. So a dark stratum
# lies behind the level line and a near-white one behind the black lines,
# where even pure white leaves them just under 3:1. On 16:9 and 16:10
# windows the black lives line falls on rows 137 to 152, the rows of the
# 4:3 level line: there a stratum of middling brightness (MID_LUMINANCE)
# keeps the white line at 3:1 on 4:3 windows and leaves the black one about
# 2:1 on wide ones, where no colour gives both lines 3:1.
DEEP_TOP, MID_TOP, CHALK_TOP = 94, 134, 158
MID_LUMINANCE = 0.18
DEEP_INK = "#1a1420"


def luminance(c):
    """The relative luminance of hex colour c."""
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(int(c[i:i + 2], 16)) for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def at_luminance(c, target):
    """Colour c mixed toward black or white until its luminance is target."""
    end = "#ffffff" if luminance(c) < target else "#000000"
    lo, hi = 0.0, 1.0
    for _ in range(30):
        t = (lo + hi) / 2
        if (luminance(mix(c, end, t)) < target) == (end == "#ffffff"):
            lo = t
        else:
            hi = t
    return mix(c, end, (lo + hi) / 2)


def lower(t, k):
    rnd = random.Random(2000 + k)
    top, lip, soil1, soil2, speck = t["ground"]
    p = "b%d" % k
    deep = mix(soil1, DEEP_INK, 0.78)
    middle = at_luminance(soil1, MID_LUMINANCE)
    chalk = mix(soil2, "#ffffff", 0.92)
    defs = lin_grad(p + "soil", [(0, soil1), (1, soil2)], 0, 0, 0, 1)
    body = [rect(0, 0, W, DEEP_TOP + 8, fill="url(#%ssoil)" % p)]
    for j, y in enumerate((44, 72)):
        pts = wave(300 + k * 7 + j, y, [(2, 4), (5, 2)])
        d = "M" + " L".join("%s %s" % (f(x), f(yy)) for x, yy in pts)
        body.append(path(d, fill="none", stroke=soil1, stroke_width=3, opacity=0.35))
    # buried pebbles and bits in the soil
    for i in range(16):
        x, y = rnd.uniform(0, W), rnd.uniform(30, DEEP_TOP - 8)
        r = rnd.uniform(2, 5)
        body.append(tiled(x, ellipse(0, y, r * 1.4, r, fill=speck, opacity=0.55) + ellipse(-r * 0.3, y - r * 0.35, r * 0.6, r * 0.3, fill="#ffffff", opacity=0.25)))
    # the dark stratum: a wavy upper edge with a dark rim, faint seams and a
    # few dim stones, so it stays dark behind the light level line
    edge = overhang(wave(500 + k, DEEP_TOP, [(3, 3), (7, 1.5)]))
    (x0, _), (x1, _) = edge[0], edge[-1]
    d = "M%s %s " % (f(x0), f(CHALK_TOP)) + " ".join("L%s %s" % (f(x), f(y)) for x, y in edge) + " L%s %s Z" % (f(x1), f(CHALK_TOP))
    body.append(path(d, fill=deep, stroke=mix(deep, DEEP_INK, 0.6), stroke_width=2))
    for j, y in enumerate((108, 124)):
        pts = wave(600 + k * 7 + j, y, [(2, 3), (5, 1.5)])
        d = "M" + " L".join("%s %s" % (f(x), f(yy)) for x, yy in pts)
        body.append(path(d, fill="none", stroke=mix(deep, soil1, 0.25), stroke_width=2, opacity=0.5))
    for i in range(12):
        x, y = rnd.uniform(0, W), rnd.uniform(DEEP_TOP + 10, MID_TOP - 6)
        r = rnd.uniform(2, 4)
        body.append(tiled(x, ellipse(0, y, r * 1.5, r, fill=mix(deep, soil1, 0.3))))
    # the middle stratum, even in tone, with a dark seam along its top
    body.append(rect(0, MID_TOP, W, CHALK_TOP - MID_TOP, fill=middle))
    body.append(rect(0, MID_TOP, W, 1.5, fill=mix(deep, DEEP_INK, 0.6)))
    # the pale stratum below, behind the dark status lines: a lit seam along
    # its top and barely-there streaks
    body.append(rect(0, CHALK_TOP, W, H - CHALK_TOP, fill=chalk))
    body.append(rect(0, CHALK_TOP, W, 1.5, fill="#ffffff", opacity=0.6))
    for j, y in enumerate((184, 214, 240)):
        pts = wave(700 + k * 7 + j, y, [(2, 2), (5, 1)])
        d = "M" + " L".join("%s %s" % (f(x), f(yy)) for x, yy in pts)
        body.append(path(d, fill="none", stroke=mix(chalk, soil2, 0.35), stroke_width=1.5, opacity=0.5))
    # the walking surface: a lit lip along the top and a wavy edge into the soil
    edge = wave(400 + k, 18, [(4, 3), (9, 1.5)])
    d = "M0 0 L%s 0 " % W + " ".join("L%s %s" % (f(x), f(y)) for x, y in reversed(edge)) + " Z"
    body.append(path(d, fill=top))
    body.append(rect(0, 0, W, 3, fill=lip))
    body.append(rect(0, 3, W, 2, fill=lip, opacity=0.45))
    for i in range(26):
        x = (i + rnd.uniform(0.1, 0.9)) * W / 26
        body.append(tiled(x, path("M-2 5 L0 1 L2 5 M1 6 L4 2", fill="none", stroke=lip, stroke_width=1.2, stroke_linecap="round")))
    return defs, body


def backdrop_pair(k):
    """SVG texts of the upper and lower picture of pair k (1 to 10)."""
    from svg import document
    t = THEMES[k - 1]
    d1, b1 = upper(t, k)
    d2, b2 = lower(t, k)
    return document(W, H, b1, d1), document(W, H, b2, d2)
