"""Small helpers for writing the game's art as SVG text.

Every picture of the game is described here in code and rendered by
rsvg-convert; nothing is drawn by hand, so a re-run gives the same files.
"""

import math

# Outline colour of every sprite: a dark plum, never pure black, so a masked
# image without alpha keeps its outlines opaque.
INK = "#2b2238"


def f(v):
    """A number written short and stable (no float noise in the SVG text)."""
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def circle(cx, cy, r, **kw):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def rect(x, y, w, h, **kw):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, **kw)


def line(x1, y1, x2, y2, **kw):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def path(d, **kw):
    return "<path %s/>" % attrs(d=d, **kw)


def poly(points, **kw):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return "<polygon %s/>" % attrs(points=pts, **kw)


def polyline(points, **kw):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return "<polyline %s/>" % attrs(points=pts, **kw)


def group(body, transform=None, **kw):
    return "<g %s>%s</g>" % (attrs(transform=transform, **kw), "".join(body) if isinstance(body, list) else body)


def text(x, y, s, size, family, fill, anchor="middle", weight=None, style=None, **kw):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return "<text %s>%s</text>" % (attrs(x=x, y=y, font_size=size, font_family=family, fill=fill,
                                         text_anchor=anchor, font_weight=weight, font_style=style, **kw), s)


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, "" if a is None else ' stop-opacity="%s"' % f(a))
                for o, c, a in [(t + (None,))[:3] for t in stops])
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, f(x1), f(y1), f(x2), f(y2), s)


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, "" if a is None else ' stop-opacity="%s"' % f(a))
                for o, c, a in [(t + (None,))[:3] for t in stops])
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>' % (
        gid, f(cx), f(cy), f(r), f(cx if fx is None else fx), f(cy if fy is None else fy), s)


def document(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>\n' % (w, h, w, h, defs, "".join(body)))


def sheet(cols, rows, cw, ch, frames, defs=""):
    """A sheet of cols x rows cells of cw x ch; frames maps a frame number to its SVG body,
    drawn in the cell's own coordinates and clipped to the cell."""
    body = []
    clip = '<clipPath id="cell"><rect width="%d" height="%d"/></clipPath>' % (cw, ch)
    for n in sorted(frames):
        x, y = (n % cols) * cw, (n // cols) * ch
        body.append('<g transform="translate(%d,%d)" clip-path="url(#cell)">%s</g>' % (x, y, frames[n]))
    return document(cols * cw, rows * ch, body, defs + clip)
