"""Plane geometry on (x, y) tuples. A loop is a closed list of points; angles are degrees, counter-clockwise."""

import math


def polar(radius, degrees):
    return radius * math.cos(math.radians(degrees)), radius * math.sin(math.radians(degrees))


def rotate(point, degrees):
    cos, sin = polar(1, degrees)
    return point[0] * cos - point[1] * sin, point[0] * sin + point[1] * cos


def lerp(a, b, t):
    return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t


def edges(loop):
    return zip(loop, loop[1:] + loop[:1])


def bounds(points):
    """(left, bottom, right, top)"""
    xs, ys = zip(*points)
    return min(xs), min(ys), max(xs), max(ys)


def segment_distance(point, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / (dx * dx + dy * dy or 1)
    return math.dist(point, lerp(a, b, min(1, max(0, t))))


def depth(point, loops):
    """How far the point lies inside the area that the loops enclose (even-odd); negative outside."""
    x, y = point
    inside = False
    nearest = math.inf
    for loop in loops:
        for a, b in edges(loop):
            if (a[1] > y) != (b[1] > y) and x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]):
                inside = not inside
            nearest = min(nearest, segment_distance(point, a, b))
    return nearest if inside else -nearest


def closer_than(first, second, gap):
    """Whether two areas, each a list of loops, overlap or come within `gap` of each other."""

    def reaches(loops, other):
        left, bottom, right, top = bounds(other[0])
        for loop in loops:
            for a, b in edges(loop):
                # Long edges are walked too: two bars can cross without either holding a corner of the other.
                pieces = math.ceil(math.dist(a, b) / 0.5)
                for x, y in (lerp(a, b, i / pieces) for i in range(pieces)):
                    if left - gap < x < right + gap and bottom - gap < y < top + gap and depth((x, y), other) > -gap:
                        return True
        return False

    return reaches(first, second) or reaches(second, first)


def round_corners(corners):
    """A loop from (x, y, reach) corners, each cut by a curve that starts `reach` before it, or at mid-edge."""
    loop = []
    for index, (x, y, reach) in enumerate(corners):
        corner = x, y
        start, end = (
            lerp(corner, other[:2], min(0.5, reach / math.dist(corner, other[:2])))
            for other in (corners[index - 1], corners[(index + 1) % len(corners)])
        )
        for t in (i / 12 for i in range(13)):
            point = lerp(lerp(start, corner, t), lerp(corner, end, t), t)
            if not loop or min(math.dist(point, loop[-1]), math.dist(point, loop[0])) > 1e-6:
                loop.append(point)
    return loop


def simplify(loop, tolerance):
    """The loop with as few of its points as keep it within `tolerance` of itself."""

    def thin(line):
        if len(line) < 3:
            return line[:-1]
        error, index = max((segment_distance(line[i], line[0], line[-1]), i) for i in range(1, len(line) - 1))
        return thin(line[: index + 1]) + thin(line[index:]) if error > tolerance else line[:1]

    half = len(loop) // 2
    return thin(loop[: half + 1]) + thin(loop[half:] + loop[:1])
