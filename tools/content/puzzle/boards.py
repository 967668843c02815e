"""Board shapes, their sprites, and the figures that one layer's boards form."""

import itertools
import math
from dataclasses import dataclass, replace

from . import geometry
from .geometry import polar
from .source import look_up, read_entries

SHAPES = "Levels/shapes.txt"
FIGURES = "Levels/figures.txt"

FIELD = (9.8, 8.4)
SCREW_WIDTH = 0.84
BAR_WIDTH = 1.2
# Boards of a layer collide, so they must start further apart than their colliders' skins.
BOARD_GAP = 0.05
COLLIDER_TOLERANCE = 0.025
RING_SLIT = 0.02
PIXELS_PER_UNIT = 100
SHADOW_PIXELS = 18


def _sweep(radius, start, end, centre=(0, 0)):
    count = math.ceil(abs(end - start) / 4)
    points = (polar(radius, start + (end - start) * i / count) for i in range(count + 1))
    return [(x + centre[0], y + centre[1]) for x, y in points]


def _circle(radius):
    return _sweep(radius, 0, 360)[:-1]


def _bar(length):
    radius = BAR_WIDTH / 2
    reach = length / 2 - radius
    return [_sweep(radius, -90, 90, (reach, 0)) + _sweep(radius, 90, 270, (-reach, 0))]


def _arc(radius, degrees):
    half = BAR_WIDTH / 2
    start, end = 90 - degrees / 2, 90 + degrees / 2
    loop = _sweep(radius + half, start, end)[1:] + _sweep(half, end, end + 180, polar(radius, end))[1:]
    loop += _sweep(radius - half, end, start)[1:] + _sweep(half, start + 180, start + 360, polar(radius, start))[1:]
    return [[(x, y - radius) for x, y in loop]]


def _star(tips, outer, inner):
    corners = [(inner, 0.15) if i % 2 else (outer, outer / 4) for i in range(2 * int(tips))]
    return [geometry.round_corners([(*polar(r, 90 + 180 * i / tips), reach) for i, (r, reach) in enumerate(corners)])]


def _petals(count, radius):
    swell = lambda degrees: abs(math.cos(math.radians(degrees * count / 2))) ** 0.7
    return [[polar(radius * (0.66 + 0.34 * swell(degrees)), 90 + degrees) for degrees in range(0, 360, 2)]]


def _poly(reach, *corners):
    return [geometry.round_corners([(*corner, reach)[:3] for corner in corners])]


def _sym(reach, *right):
    return _poly(reach, *right, *((-x, *rest) for x, *rest in reversed(right) if x))


_OUTLINES = {
    "bar": _bar,
    "arc": _arc,
    "disc": lambda radius: [_circle(radius)],
    "ring": lambda outer, inner: [_circle(outer), _circle(inner)],
    "star": _star,
    "petals": _petals,
    "poly": _poly,
    "sym": _sym,
}


def _value(word):
    return tuple(map(float, word.split(","))) if "," in word else float(word)


@dataclass(frozen=True)
class Shape:
    name: str
    loops: list  # the smooth outline; a ring has its opening as a second loop
    coarse: list  # the same loops with few points
    hole_sets: dict  # number of holes -> their places

    def collider(self):
        """One simple polygon. A ring is slit open, where both of its loops begin, by less than the eye can see."""
        if len(self.coarse) == 1:
            return self.coarse[0]
        outer, inner = self.coarse
        return outer + [(outer[0][0] - RING_SLIT / 4, -RING_SLIT), (inner[0][0], -RING_SLIT)] + inner[::-1]


def _check_spacing(holes):
    for a, b in itertools.combinations(holes, 2):
        if math.dist(a, b) < SCREW_WIDTH:
            raise ValueError(f"the holes at {a} and {b} are less than a screw's width apart")


def parse_shape(name, text):
    (kind, *arguments), *hole_lists = (part.split() for part in text.split("|"))
    try:
        loops = look_up(_OUTLINES, kind, "outline")(*map(_value, arguments))
    except TypeError:
        raise ValueError(f'wrong arguments for "{kind}"') from None
    coarse = [geometry.simplify(loop, COLLIDER_TOLERANCE) for loop in loops]
    hole_sets = {len(words): [_value(word) for word in words] for words in hole_lists}
    for holes in hole_sets.values():
        _check_spacing(holes)
        for hole in holes:
            if geometry.depth(hole, coarse) < SCREW_WIDTH / 2:
                raise ValueError(f"a screw at {hole} would stick out of the board")
    return Shape(name, loops, coarse, hole_sets)


@dataclass(frozen=True)
class Board:
    """A shape in its place: mirrored left to right when `flipped`, then turned, then moved."""

    shape: Shape
    hole_count: int
    position: tuple
    angle: float
    flipped: bool = False

    def local(self, points):
        return [(-x if self.flipped else x, y) for x, y in points]

    def placed(self, points):
        turned = (geometry.rotate(point, self.angle) for point in self.local(points))
        return [(x + self.position[0], y + self.position[1]) for x, y in turned]

    def holes(self):
        return self.shape.hole_sets[self.hole_count]

    def area(self):
        return [self.placed(loop) for loop in self.shape.coarse]

    def mirrored(self):
        x, y = self.position
        return replace(self, position=(-x, y), angle=-self.angle, flipped=not self.flipped)

    def spun(self, degrees):
        return replace(self, position=geometry.rotate(self.position, degrees), angle=self.angle + degrees)


def _parse_boards(text, shapes):
    reference, *words = text.split()
    name, _, count = reference.partition("/")
    shape = look_up(shapes, name, "shape")
    look_up(shape.hole_sets, int(count), f"{name} with a hole count of")
    numbers = list(itertools.takewhile(lambda word: not word.isalpha(), words))
    x, y, angle = map(float, numbers if len(numbers) != 2 else [*numbers, 0])
    board = Board(shape, int(count), (x, y), angle)
    match words[len(numbers) :]:
        case []:
            return [board]
        case ["mirror"]:
            return [board.mirrored(), board]
        case ["quad"]:
            return [board.mirrored(), board, board.spun(180), board.mirrored().spun(180)]
        case ["spin", copies]:
            return [board.spun(-360 * i / int(copies)) for i in range(int(copies))]
    raise ValueError(f'cannot read "{text.strip()}"')


def parse_figure(text, shapes):
    return [board for part in text.split(";") for board in _parse_boards(part, shapes)]


def check_figure(boards):
    """Holes lie well inside their boards, so boards that keep apart keep their screws apart too."""
    areas = [(f"{b.shape.name} at ({b.position[0]:.1f}, {b.position[1]:.1f})", b.area()) for b in boards]
    for name, area in areas:
        if any(abs(x) > FIELD[0] / 2 or abs(y) > FIELD[1] / 2 for x, y in area[0]):
            raise ValueError(f"the {name} leaves the field")
    for (first, first_area), (second, second_area) in itertools.combinations(areas, 2):
        if geometry.closer_than(first_area, second_area, BOARD_GAP):
            raise ValueError(f"the {first} touches the {second}")
    return boards


def load_shapes(source):
    return read_entries(source / SHAPES, parse_shape)


def load_figures(source, checked):
    shapes = load_shapes(source)
    check = check_figure if checked else list
    return read_entries(source / FIGURES, lambda _, text: check(parse_figure(text, shapes)))


def _sprite(shape, body, margin=4):
    """An SVG whose centre is the shape's origin. `body` refers to the outline as #o and may clip to it with #in."""
    left, bottom, right, top = geometry.bounds(shape.loops[0])
    x, y = (math.ceil(reach * PIXELS_PER_UNIT) + margin for reach in (max(-left, right), max(-bottom, top)))
    pixels = lambda loop: " ".join(f"{px * PIXELS_PER_UNIT:.1f},{-py * PIXELS_PER_UNIT:.1f}" for px, py in loop)
    path = " ".join(f"M{pixels(loop)}Z" for loop in shape.loops)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{2 * x}" height="{2 * y}" viewBox="{-x} {-y} {2 * x} {2 * y}">'
        f'<defs><path id="o" d="{path}" fill-rule="evenodd" clip-rule="evenodd" stroke-linejoin="round"/>'
        f'<clipPath id="in"><use href="#o"/></clipPath></defs>{body}</svg>'
    )


def face_sprite(shape):
    """White, to be tinted, with a shadow that tells which of two boards lies on top, and a dark outline.

    Shadow and shading are alike on all sides, because boards turn. Tinted, the outline is a dark shade of the board's
    colour; the edge's bright rim covers its inner half. A dark line beside a bright one reads over every head, light,
    dark or greyed out as covered, where a board's corner crosses no more than a screw's rim.
    """
    rings = "".join(f'<use href="#o" stroke-width="{width}"/>' for width in range(6, 2 * SHADOW_PIXELS + 1, 3))
    shadow = f'<g fill="none" stroke="#4A2C4F" stroke-opacity=".062">{rings}</g>'
    rim = "".join(f'<use href="#o" stroke-width="{width}"/>' for width in range(10, 42, 4))
    shading = f'<g clip-path="url(#in)" fill="none" stroke="#000" stroke-opacity=".028">{rim}</g>'
    outline = '<use href="#o" fill="none" stroke="#2b2b2b" stroke-width="10"/>'
    return _sprite(shape, shadow + '<use href="#o" fill="#fff"/>' + shading + outline, SHADOW_PIXELS + 2)


def edge_sprite(shape):
    """The bright rim with a running stitch inside it; alone, it is the look of a previewed board."""
    return _sprite(
        shape,
        # The stitches are wide dashes along the outline, of which the mask leaves only the far ends.
        '<mask id="seam"><use href="#o" fill="#fff" stroke="#000" stroke-width="25"/></mask>'
        '<use href="#o" mask="url(#seam)" fill="none" stroke="#fff" stroke-opacity=".7" stroke-width="32"'
        ' stroke-dasharray="14 10"/>'
        '<g fill="none" stroke="#fff"><use href="#o" stroke="#4A2C4F" stroke-opacity=".3" stroke-width="6"/>'
        '<g clip-path="url(#in)"><use href="#o" stroke-opacity=".2" stroke-width="18"/>'
        '<use href="#o" stroke-opacity=".92" stroke-width="9"/></g></g>',
    )


def sprites(source):
    """{"boards/name": SVG text} of every shape's face and edge."""
    drawn = {}
    for name, shape in load_shapes(source).items():
        drawn |= {f"boards/{name}": face_sprite(shape), f"boards/{name}_edge": edge_sprite(shape)}
    return drawn
