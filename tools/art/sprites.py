"""The play-field sprites: every frame of gfx_01.png, each in a 32 x 32 box.

The same functions draw the big pictures of the title strip (scaled up), so the
title screen and the play field share one look.
"""

import math

from svg import INK, circle, ellipse, rect, line, path, poly, group, lin_grad, rad_grad, star_points, f

WOOL = "#fbfaf2"
WOOL_SHADE = "#d8dbe8"
FACE = "#5a4860"
HOOF = "#3b3042"

DEFS = "".join([
    rad_grad("gMetal", [(0, "#f2f5ff"), (0.55, "#a9b2c8"), (1, "#5d6680")], cx=0.38, cy=0.35, r=0.7),
    rad_grad("gHead", [(0, "#ffb0a0"), (0.5, "#f0564a"), (1, "#a0263a")], cx=0.38, cy=0.35, r=0.7),
    rad_grad("gRock", [(0, "#d6dcea"), (0.6, "#8c96b0"), (1, "#56607a")], cx=0.35, cy=0.3, r=0.75),
    lin_grad("gStone", [(0, "#f1dcae"), (1, "#b98f58")], 0, 0, 1, 1),
    lin_grad("gCrate", [(0, "#c89bff"), (1, "#7d4fd0")], 0, 0, 0, 1),
    lin_grad("gFlame", [(0, "#fff6b0"), (0.35, "#ffd23a"), (0.75, "#ff7a1a"), (1, "#e8361c")], 0, 1, 0, 0),
    lin_grad("gBlueFlame", [(0, "#e8f8ff"), (0.5, "#6ec8ff"), (1, "#3a6cff", 0.2)], 0, 1, 0, 0),
    lin_grad("gSpike", [(0, "#ffffff"), (1, "#9aa3bd")], 0, 0, 1, 0),
    rad_grad("gGold", [(0, "#fff8c0"), (0.6, "#ffd23a"), (1, "#d08a10")], cx=0.4, cy=0.35, r=0.7),
])


# The sheep ------------------------------------------------------------------

# Leg swings per walk pose (hip x, foot dx) for front-near, front-far,
# back-near, back-far legs. The sheep faces left, toward smaller x.
LEG_POSES = [
    [(10, 0), (13.5, 0), (21, 0), (24.5, 0)],          # standing
    [(10, -3.5), (13.5, 2.5), (21, -3), (24.5, 3)],    # stride
    [(10, 2.5), (13.5, -3.5), (21, 3), (24.5, -3)],    # other stride
    [(10, -5), (13.5, -4), (21, 5), (24.5, 6)],        # leap: legs flung out
]

WOOL_PUFFS = [(12, 13, 5.2), (17.5, 10.5, 5.6), (23, 12, 5.2), (26.5, 16.5, 4.6), (22, 19.5, 5.4),
              (15.5, 19.5, 5.6), (10.5, 17.5, 4.6), (18.5, 15.5, 6)]


def sheep(pose, hurt=False):
    legs = LEG_POSES[pose]
    foot_y = 28.5 if pose == 3 else 30
    out = []
    for i, (hx, dx) in enumerate(legs):
        far = i % 2 == 1
        col = "#4a3d52" if far else FACE
        out.append(line(hx, 21, hx + dx, foot_y - 1.6, stroke=INK, stroke_width=3.6, stroke_linecap="round"))
        out.append(line(hx, 21, hx + dx, foot_y - 1.6, stroke=col, stroke_width=2.2, stroke_linecap="round"))
        out.append(circle(hx + dx, foot_y - 1.2, 1.3, fill=HOOF))
    # wool: an outlined cloud of puffs, shaded underneath
    out += [circle(x, y, r + 1.1, fill=INK) for x, y, r in WOOL_PUFFS]
    out.append(circle(28.6, 13.5, 2.6, fill=INK))
    out += [circle(x, y, r, fill=WOOL_SHADE) for x, y, r in WOOL_PUFFS]
    out.append(circle(28.6, 13.5, 1.7, fill=WOOL))
    out += [circle(x - 0.6, y - 1.1, r * 0.82, fill=WOOL) for x, y, r in WOOL_PUFFS]
    # head, tilted slightly forward, with ear, wool tuft, eye and cheek
    head = [
        ellipse(7, 14.5, 5.4, 6.4, fill=INK, transform="rotate(-18 7 14.5)"),
        ellipse(7, 14.5, 4.3, 5.3, fill=FACE, transform="rotate(-18 7 14.5)"),
        ellipse(12.2, 10.5, 3.4, 1.7, fill=INK, transform="rotate(25 12.2 10.5)"),
        ellipse(12.2, 10.5, 2.5, 1.0, fill="#f3a6b8", transform="rotate(25 12.2 10.5)"),
        circle(7.5, 8.6, 2.6, fill=INK), circle(9.8, 8.2, 2.2, fill=INK),
        circle(7.5, 8.6, 1.9, fill=WOOL), circle(9.8, 8.2, 1.5, fill=WOOL),
        ellipse(3.6, 18.3, 1.9, 1.3, fill="#7a6682"),
        circle(2.9, 17.7, 0.45, fill=INK),
    ]
    if hurt:
        head += [line(4.2, 11.6, 7.0, 14.2, stroke="#ffffff", stroke_width=1), line(7.0, 11.6, 4.2, 14.2, stroke="#ffffff", stroke_width=1)]
    else:
        head += [circle(5.6, 12.9, 1.9, fill="#ffffff"), circle(5.0, 13.1, 1.0, fill=INK), circle(4.7, 12.6, 0.35, fill="#ffffff")]
    head.append(circle(8.6, 16.6, 1.1, fill="#f58ca8", opacity=0.8))
    out += head
    return "".join(out)


def start_marker():
    """Four bright corner brackets and a bobbing arrow, drawn over the sheep."""
    out = []
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx, cy = 16 - sx * 13.5, 16 - sy * 13.5
        pts = [(cx + sx * 8, cy), (cx, cy), (cx, cy + sy * 8)]
        d = "M%s %s L%s %s L%s %s" % tuple(f(v) for p in pts for v in p)
        out.append(path(d, fill="none", stroke=INK, stroke_width=4.2, stroke_linecap="round", stroke_linejoin="round"))
        out.append(path(d, fill="none", stroke="#ffe14d", stroke_width=2.4, stroke_linecap="round", stroke_linejoin="round"))
    return "".join(out)


# Obstacle parts --------------------------------------------------------------

def anchor():
    """The bolt that chains hang from, also the hub of the spoke wheels."""
    bolt = poly([(16 + 4.2 * math.cos(math.radians(30 + 60 * i)), 16 + 4.2 * math.sin(math.radians(30 + 60 * i)))
                 for i in range(6)], fill="#cfd6e8", stroke=INK, stroke_width=0.9)
    return circle(16, 16, 8.2, fill=INK) + circle(16, 16, 7, fill="url(#gMetal)") + bolt + circle(14.8, 14.8, 1.1, fill="#ffffff")


def stone_block():
    """A bevelled stone block, 24 x 24, so that stacked blocks 24 pixels apart join up."""
    return (rect(4, 4, 24, 24, rx=4, fill=INK) + rect(5.2, 5.2, 21.6, 21.6, rx=3, fill="url(#gStone)")
            + path("M6.5 24.5 L25.5 24.5 L25.5 6.5", fill="none", stroke="#9a713e", stroke_width=1.6)
            + path("M6.5 24 L6.5 6.5 L25 6.5", fill="none", stroke="#fff3d0", stroke_width=1.3)
            + path("M11 10 L14 14 L13 18 M20 19 L22 22", fill="none", stroke="#a57c48", stroke_width=1)
            + circle(19.5, 11.5, 1.3, fill="#d9b980"))


def head_body():
    """The upright part of a swinging head: a round, cross face."""
    return (circle(16, 16, 9.6, fill=INK) + circle(16, 16, 8.5, fill="url(#gHead)")
            + ellipse(12.8, 14.8, 2.2, 2.6, fill="#ffffff") + ellipse(19.2, 14.8, 2.2, 2.6, fill="#ffffff")
            + circle(12.5, 15.4, 1.2, fill=INK) + circle(18.9, 15.4, 1.2, fill=INK)
            + line(10.2, 11.2, 14.6, 12.8, stroke=INK, stroke_width=1.3, stroke_linecap="round")
            + line(21.8, 11.2, 17.4, 12.8, stroke=INK, stroke_width=1.3, stroke_linecap="round")
            + path("M12.5 21 Q16 18.6 19.5 21", fill="none", stroke=INK, stroke_width=1.3, stroke_linecap="round"))


def spike_ring(alpha=1.0):
    """The turning part: a steel ring with eight spikes, open in the middle so
    the face beneath shows; alone it is the chaser's spiked wheel."""
    spikes = []
    for i in range(8):
        a = math.radians(i * 45)
        ca, sa = math.cos(a), math.sin(a)
        tip = (16 + 15.6 * ca, 16 + 15.6 * sa)
        l = (16 + 8.6 * ca - 4 * sa, 16 + 8.6 * sa + 4 * ca)
        r = (16 + 8.6 * ca + 4 * sa, 16 + 8.6 * sa - 4 * ca)
        spikes.append(poly([l, tip, r], fill="url(#gSpike)", stroke=INK, stroke_width=1.1, stroke_linejoin="round"))
    ring = (circle(16, 16, 10, fill="none", stroke=INK, stroke_width=4.6)
            + circle(16, 16, 10, fill="none", stroke="#ffcf3a", stroke_width=2.6)
            + circle(16, 16, 10.6, fill="none", stroke="#fff3b0", stroke_width=0.8))
    studs = "".join(circle(16 + 10 * math.cos(math.radians(22.5 + 45 * i)), 16 + 10 * math.sin(math.radians(22.5 + 45 * i)), 0.9, fill="#8a5a10") for i in range(8))
    body = "".join(spikes) + ring + studs
    return group(body, opacity=alpha) if alpha < 1 else body


def chain_link():
    """One link, long side along the chain (down the frame)."""
    return (ellipse(16, 16, 3.6, 6.4, fill="none", stroke=INK, stroke_width=3.4)
            + ellipse(16, 16, 3.6, 6.4, fill="none", stroke="#c9d0e2", stroke_width=1.8)
            + path("M14.2 12 Q15 10.6 16.6 10.2", fill="none", stroke="#ffffff", stroke_width=0.8))


def slide_block():
    """A riveted crate that slides in from the right."""
    rivets = "".join(circle(x, y, 1.1, fill="#efe0ff") for x in (5.5, 26.5) for y in (5.5, 26.5))
    return (rect(1.5, 1.5, 29, 29, rx=3.5, fill=INK) + rect(2.8, 2.8, 26.4, 26.4, rx=2.6, fill="url(#gCrate)")
            + path("M8 16 L14 10 L14 13.5 L24 13.5 L24 18.5 L14 18.5 L14 22 Z", fill="#f8efff", stroke=INK, stroke_width=0.8)
            + rivets)


def spike_trap(up):
    """Floor spikes on a plate: raised (harmful) or sunk into the plate (safe)."""
    out = [rect(2, 25, 28, 6, rx=2, fill=INK), rect(3, 26, 26, 4, rx=1.5, fill="#8a93ab"),
           line(4, 26.6, 28, 26.6, stroke="#c9d0e2", stroke_width=0.8)]
    for i in range(4):
        cx = 6.5 + i * 6.3
        if up:
            out.append(poly([(cx - 3, 26), (cx, 5), (cx + 3, 26)], fill="url(#gSpike)", stroke=INK, stroke_width=0.9, stroke_linejoin="round"))
            out.append(line(cx - 0.6, 22, cx - 0.1, 9, stroke="#ffffff", stroke_width=0.6))
        else:
            out.append(poly([(cx - 2.5, 26), (cx, 22.5), (cx + 2.5, 26)], fill="#aab2c6", stroke=INK, stroke_width=0.8))
    return "".join(out)


def wall_tile(j, k):
    """Tile (j, k) of the 8 x 2 brick wall: a 256 x 64 wall cut into 32 x 32 cells."""
    x0, y0 = -32 * j, -32 * k
    bricks = []
    # courses 16 high, bricks 32 wide, every other course shifted by half a brick
    for row in range(4):
        y = 2 + row * 15
        shift = 0 if row % 2 == 0 else 16
        for b in range(-1, 9):
            bx = 2 + b * 32 + shift
            x1, x2 = max(bx, 2), min(bx + 31, 254)
            if x2 - x1 < 4:
                continue
            hue = ["#e2734c", "#d8623f", "#ea8a5a", "#cf5a3c"][(b * 3 + row * 5) % 4]
            bricks.append(rect(x1 + 1, y + 1, x2 - x1 - 2, 13, rx=2, fill=hue))
            bricks.append(line(x1 + 2.5, y + 2.5, x2 - 3, y + 2.5, stroke="#ffc29a", stroke_width=1.2))
    body = [rect(0.5, 0.5, 255, 63, rx=5, fill=INK), rect(2, 2, 252, 60, rx=4, fill="#f3dcc0")] + bricks
    return group(body, transform="translate(%d,%d)" % (x0, y0))


def boulder():
    """A rolling boulder with cracks and moss, so its turn shows."""
    return (circle(16, 16, 14.2, fill=INK) + circle(16, 16, 13, fill="url(#gRock)")
            + path("M7 12 L12 15 L11 20 M20 6.5 L19 11 L23 14 M17 25 L20 21 L25 22", fill="none", stroke="#4b5470", stroke_width=1.3, stroke_linecap="round")
            + ellipse(21, 24, 3.2, 2, fill="#7cc46a") + ellipse(9, 8.5, 2.6, 1.6, fill="#7cc46a")
            + circle(11.5, 10, 1.6, fill="#eef2ff", opacity=0.8))


def flame(stage):
    """Stage 0 (small) to 5 (full) of a flame burst; stage -1 the idle pilot.
    Drawn three times its height in play, so it is squat here."""
    grate = rect(6, 29, 20, 3, rx=1, fill=INK) + rect(7, 29.6, 18, 1.8, rx=0.8, fill="#8a93ab")
    if stage < 0:
        return (path("M16 22 C13 25 13 28 16 29 C19 28 19 25 16 22 Z", fill="url(#gBlueFlame)", stroke="#3a6cff", stroke_width=0.6) + grate)
    h = 8 + stage * 4.3
    w = 6 + stage * 1.6
    top = 29 - h
    outer = "M%s 29 C%s %s %s %s 16 %s C%s %s %s %s %s 29 Z" % (
        f(16 - w), f(16 - w - 1), f(29 - h * 0.45), f(16 - w * 0.35), f(top + h * 0.3), f(top),
        f(16 + w * 0.35), f(top + h * 0.3), f(16 + w + 1), f(29 - h * 0.45), f(16 + w))
    iw, ih = w * 0.55, h * 0.6
    itop = 29 - ih
    inner = "M%s 29 C%s %s 16 %s 16 %s C16 %s %s %s %s 29 Z" % (
        f(16 - iw), f(16 - iw), f(29 - ih * 0.5), f(itop + ih * 0.3), f(itop), f(itop + ih * 0.3), f(16 + iw), f(29 - ih * 0.5), f(16 + iw))
    tongues = ""
    if stage >= 2:
        tongues = (path("M%s 29 Q%s %s %s %s Q%s %s %s 27 Z" % (f(16 - w), f(16 - w - 2), f(top + h * 0.55), f(16 - w + 1), f(top + h * 0.35),
                                                               f(16 - w + 2), f(top + h * 0.6), f(16 - w + 3)), fill="#ff7a1a"))
        tongues += (path("M%s 29 Q%s %s %s %s Q%s %s %s 27 Z" % (f(16 + w), f(16 + w + 2), f(top + h * 0.55), f(16 + w - 1), f(top + h * 0.35),
                                                                f(16 + w - 2), f(top + h * 0.6), f(16 + w - 3)), fill="#ff7a1a"))
    return (tongues + path(outer, fill="url(#gFlame)", stroke="#c8281a", stroke_width=0.7)
            + path(inner, fill="#fffbe0", opacity=0.85) + grate)


def gfx_frames():
    frames = {}
    for p in range(4):
        frames[p] = sheep(p)
    frames[4] = sheep(0, hurt=True)           # spare: the sheep dazed
    frames[6] = start_marker()
    frames[8] = anchor()
    frames[11] = stone_block()
    frames[16] = spike_ring()
    frames[17] = head_body()
    frames[19] = chain_link()
    frames[20] = slide_block()
    frames[22] = spike_trap(True)
    frames[23] = spike_trap(False)
    for k in range(2):
        for j in range(8):
            frames[32 + j + 16 * k] = wall_tile(j, k)
    frames[41] = boulder()
    frames[43] = spike_ring(alpha=0.35)        # the chaser's blur, one step ahead
    for u in range(6):
        frames[80 + u] = flame(u)
    frames[86] = flame(-1)
    return frames
