"""The drawings of the pictures: a shorthand for SVG, and its rendering to one colour a cell."""

import math
import re
import struct
import subprocess
import zlib
from dataclasses import dataclass

from pipeline import ContentError

from .geometry import polar
from .source import look_up

COLUMNS = 60
ROWS = 45


def _pairs(numbers):
    return zip(numbers[::2], numbers[1::2], strict=True)


def _disc(x, y, rx, ry=None, angle=0):
    return f'<ellipse rx="{rx}" ry="{ry or rx}" transform="translate({x} {y}) rotate({angle})"/>'


def _box(x, y, width, height, radius=0):
    return f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{radius}"/>'


def _poly(*numbers):
    return '<polygon points="{}"/>'.format(" ".join(f"{x},{y}" for x, y in _pairs(numbers)))


def _dots(size, *places):
    """Each place is the upper left cell of a dot `size` cells across."""
    return "".join(_box(x, y, size, size, size / 2 if size > 3 else 0) for x, y in _pairs(places))


def _sparks(*places):
    return "".join(_box(x - 1, y, 3, 1) + _box(x, y - 1, 1, 3) for x, y in _pairs(places))


# Stars and little flowers are set cell by cell: drawn as outlines, they lose their tips and petals at this size.
_SMALL_STAR = "...#... ...#... ..###.. ####### .#####. ..###.. .##.##. .#...#."
_STAR = "....#.... ...###... ...###... ######### .#######. ..#####.. ..#####.. .###.###. .##...##."
_SMALL_BLOOM = "..##.. .####. ###### ###### .####. ..##.."
_BLOOM = ".##..##. ######## ######## .######. .######. ######## ######## .##..##."


def _stencil(x, y, pattern):
    rows = pattern.split()
    left, top = math.floor(x) - len(rows[0]) // 2, math.floor(y) - len(rows) // 2
    cells = ((column, row) for row, text in enumerate(rows) for column, mark in enumerate(text) if mark == "#")
    return "".join(_box(left + column, top + row, 1, 1) for column, row in cells)


def _star(x, y, radius):
    return _stencil(x, y, _STAR if radius > 4 else _SMALL_STAR)


def _heart(x, y, radius):
    outline = "M0-.2L.2-.7C.6-1.15 1.1-.7 1-.2Q.9 .2 0 1Q-.9 .2-1-.2C-1.1-.7-.6-1.15-.2-.7"
    return f'<path d="{outline}" transform="translate({x} {y}) scale({radius})"/>'


def _cloud(x, y, size):
    base = _box(x - 2 * size, y, 4 * size, 1.2 * size, 0.6 * size)
    return base + _disc(x - size / 3, y, size) + _disc(x + size * 0.8, y + size / 4, size * 0.7)


def _petals(x, y, count, distance, length, width=None):
    angles = (360 * i / count - 90 for i in range(int(count)))
    return "".join(_disc(x + polar(distance, a)[0], y + polar(distance, a)[1], length, width, a) for a in angles)


def _bloom(x, y, radius):
    if radius > 5:
        return _petals(x, y, 5, radius * 0.64, radius * 0.36) + _disc(x, y, radius * 0.55)
    return _stencil(x, y, _BLOOM if radius > 3.5 else _SMALL_BLOOM)


def _stripes(width, period):
    return "".join(_box(x, 0, width, ROWS) for x in range(0, COLUMNS, int(period)))


def _bands(height, period):
    return "".join(_box(0, y, COLUMNS, height) for y in range(0, ROWS, int(period)))


def _checks(size, period):
    """Dots in staggered rows; a chequerboard when `size` is `period`."""
    rows, columns = range(math.ceil(ROWS / period)), range(math.ceil(COLUMNS / period))
    inset = (period - size) // 2
    cells = ((c * period + inset, r * period + inset) for r in rows for c in columns if (r + c) % 2 == 0)
    return "".join(_box(x, y, size, size) for x, y in cells)


def _burst(x, y):
    rays = ((polar(90, angle - 7.5), polar(90, angle + 7.5)) for angle in range(0, 360, 30))
    return "".join(_poly(x, y, x + a[0], y + a[1], x + b[0], y + b[1]) for a, b in rays)


_SHAPES = {
    function.__name__[1:]: function
    for function in (_disc, _box, _poly, _dots, _sparks, _star, _heart, _cloud, _petals, _bloom)
    + (_stripes, _bands, _checks, _burst)
}


def _shape(text, color):
    kind, _, rest = text.strip().partition(" ")
    if kind == "path":
        return f'<path d="M{rest}"/>'
    if kind == "line":
        width, _, path = rest.partition(" ")
        return f'<path d="M{path}" fill="none" stroke="{color}" stroke-width="{float(width)}"/>'
    try:
        return look_up(_SHAPES, kind, "shape")(*map(float, rest.split()))
    except TypeError:
        raise ValueError(f'wrong arguments for "{kind}"') from None


@dataclass
class Sketch:
    place: str  # file and line, for messages
    body: str = ""
    _last_shapes: str = ""

    def add(self, line, palette):
        head, _, shapes = line.partition(":")
        paint, *options = head.split()
        if paint == "ground":
            top, bottom = shapes.split()
            stops = f'<stop stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            self.body += f'<linearGradient id="g" x2="0" y2="1">{stops}</linearGradient>'
            self.body += f'<rect width="{COLUMNS}" height="{ROWS}" fill="url(#g)"/>'
            return
        if set(options) - {"both", "in"}:
            raise ValueError('only "both" and "in" may follow the colour')
        color = paint if re.fullmatch("#[0-9a-f]{6}", paint) else look_up(palette.by_yarn, paint, "yarn").base
        drawn = "".join(_shape(text, color) for text in shapes.split(";"))
        if "both" in options:
            drawn += f'<g transform="matrix(-1 0 0 1 {COLUMNS} 0)">{drawn}</g>'
        if "in" in options:
            name = f"m{len(self.body)}"
            stencil = re.sub('stroke="#[0-9a-fA-F]+"', 'stroke="#fff"', self._last_shapes)
            self.body += f'<mask id="{name}" maskUnits="userSpaceOnUse" x="0" y="0" fill="#fff">{stencil}</mask>'
            self.body += f'<g fill="{color}" mask="url(#{name})">{drawn}</g>'
        else:
            self._last_shapes = drawn
            self.body += f'<g fill="{color}">{drawn}</g>'

    def svg(self):
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{COLUMNS}" height="{ROWS}" shape-rendering="crispEdges" '
            f'stroke-linecap="round" stroke-linejoin="round">{self.body}</svg>'
        )

    def render(self):
        """{(column, row): (red, green, blue)} with row 0 at the bottom."""
        command = ["rsvg-convert", "--background-color", "white"]
        png = subprocess.run(command, input=self.svg().encode(), stdout=subprocess.PIPE, check=True).stdout
        return {(x, ROWS - 1 - y): color for y, row in enumerate(_decode_png(png)) for x, color in enumerate(row)}


def _decode_png(data):
    """The rows of an 8-bit RGB or RGBA picture, each a list of (red, green, blue)."""
    width, height, _, kind = struct.unpack_from(">IIBB", data, 16)
    channels = {2: 3, 6: 4}[kind]
    packed, offset = b"", 8
    while offset < len(data):
        length, tag = struct.unpack_from(">I4s", data, offset)
        packed += data[offset + 8 : offset + 8 + length] if tag == b"IDAT" else b""
        offset += length + 12
    raw, stride = zlib.decompress(packed), width * channels + 1
    above = [0] * (channels + stride)
    for start in range(0, height * stride, stride):
        row = [0] * channels
        for i, value in enumerate(raw[start + 1 : start + stride]):
            left, up, corner = row[i], above[i + channels], above[i]
            nearest = min((left, up, corner), key=lambda guess: abs(left + up - corner - guess))
            row.append((value + (0, left, up, (left + up) // 2, nearest)[raw[start]]) & 255)
        yield [tuple(row[i : i + 3]) for i in range(channels, len(row), channels)]
        above = row


def load_sketches(source, palette):
    sketches = {}
    for path in sorted((source / "Pictures").glob("*.txt")):
        sketch = None
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            try:
                if title := re.fullmatch(r"\[(\w+)\]", line):
                    if title[1] in sketches:
                        raise ValueError(f"{title[1]} is drawn twice")
                    sketch = sketches[title[1]] = Sketch(f"{path}:{number}")
                elif line.strip() and not line.startswith("# "):
                    if not sketch:
                        raise ValueError("expected a [name]")
                    sketch.add(line, palette)
            except ValueError as error:
                raise ContentError(f"{path}:{number}: {error}") from None
    return sketches
