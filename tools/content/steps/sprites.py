"""Renders each drawing to Art/<atlas>/<name>.png and lists them all in Art/sprites.tsv.

The list lets the game size sprites and pack its atlases without opening a picture. Its columns: name, width, height,
pivot x and y, slice left, top, right and bottom.

A picture that fills the screen also gets <name>.half.png, for windows that show it at half its size or less; so does a
sliced panel too large for the game's atlases, which is never drawn smaller than its borders. Decoding a quarter of the
pixels keeps the first opening of such a panel's dialog short.

Each file is then written again with its rows unfiltered (the build's unfiltered-png, named by QH_UNFILTERED_PNG), which
the game decodes in half the time, at about the same size. A panel's half is stored without compression too: it is
decoded only once its dialog is asked for, just before the dialog's first frame, and the book's half of 500 pixels took
4.5 ms to inflate, against 1 ms to read stored (1 MB, three times the size).
"""

import functools
import math
import os
import subprocess
import xml.etree.ElementTree as ET

import drawings
from pipeline import ContentError, Job
from puzzle import boards

MAX_SIDE = 4096
SCREEN = (1080, 1920)
# Larger sprites get a texture of their own in the game (Platform/Render/Sprite.cpp).
MOST_PACKED_PIXELS = 830 * 830
LONGEST_PACKED_SIDE = 1100


def _numbers(name, root, attribute, default):
    words = root.get(attribute, default).replace("px", "").split()
    try:
        if len(words) == len(default.split()):
            return [float(word) for word in words]
    except ValueError:
        pass
    raise ContentError(f"sprite {name}: {attribute} must be {len(default.split())} plain number(s)")


def _measure(name, text):
    root = ET.fromstring(text)
    width, height = (math.ceil(_numbers(name, root, side, "0")[0]) for side in ("width", "height"))
    if not (0 < width <= MAX_SIDE and 0 < height <= MAX_SIDE):
        raise ContentError(f"sprite {name}: width and height must be given, from 1 to {MAX_SIDE}")
    left, top, right, bottom = border = _numbers(name, root, "data-slice", "0 0 0 0")
    if min(border) < 0 or left + right > width or top + bottom > height:
        raise ContentError(f"sprite {name}: data-slice does not fit the sprite")
    return [width, height, *_numbers(name, root, "data-pivot", "0.5 0.5"), *border]


def _fills_screen(measures):
    return measures[0] >= SCREEN[0] and measures[1] >= SCREEN[1]


def _has_half(measures):
    width, height, _, _, *border = measures
    if width % 2 or height % 2:
        return False
    own_texture = width * height > MOST_PACKED_PIXELS or max(width, height) > LONGEST_PACKED_SIDE
    return _fills_screen(measures) or (own_texture and any(border))


def _render(text, width, height, target, stored=False):
    command = ["rsvg-convert", "--width", str(width), "--height", str(height), "--output", target]
    subprocess.run(command, input=text.encode(), check=True)
    unfiltered = os.environ.get("QH_UNFILTERED_PNG")
    if not unfiltered:
        raise ContentError("QH_UNFILTERED_PNG does not name the build's unfiltered-png")
    subprocess.run([unfiltered, *(["--stored"] if stored else []), target], check=True)


def jobs(source, output):
    try:
        sprites = drawings.expand(source / "Art") | boards.sprites(source)
    except drawings.DrawingError as error:
        raise ContentError(str(error)) from error

    rows = []
    for name, text in sorted(sprites.items()):
        measures = _measure(name, text)
        rows.append("\t".join([name, *(f"{number:g}" for number in measures)]) + "\n")
        target = output / "Art" / f"{name}.png"
        yield Job([], [target], functools.partial(_render, text, *measures[:2], target), recipe=text)
        if _has_half(measures):
            half = target.with_suffix(".half.png")
            stored = not _fills_screen(measures)
            render = functools.partial(_render, text, measures[0] // 2, measures[1] // 2, half, stored)
            yield Job([], [half], render, recipe=text)

    index, listing = output / "Art" / "sprites.tsv", "".join(rows)
    yield Job([], [index], functools.partial(index.write_text, listing), recipe=listing)
