#!/usr/bin/env python3
"""Draws contact sheets of the levels as they start, each under its finished picture: level_sheets.py FOLDER"""

import subprocess
import sys
from pathlib import Path

from puzzle import boards, levels, pictures, sketches
from puzzle.source import Palette

SOURCE = Path(__file__).resolve().parents[2] / "assets"
COLUMNS, ROWS = 7, 3
TILE = (10.4, 18)
PIXELS_PER_UNIT = 26
LAYER_COLORS = ["#E8995A", "#7BC5F0", "#EB68BF"]


def _picture(picture):
    cells = {cell: "#%02x%02x%02x" % color for cell, color in picture.ground.items()}
    cells |= {cell: wool.base for wool, stitches in [*picture.steps, *picture.given.items()] for cell in stitches}
    squares = "".join(f'<path d="M{x} {-y}h1v-1h-1z" fill="{color}"/>' for (x, y), color in cells.items())
    place = f"translate(-4.6 -4.6) scale({4 / PIXELS_PER_UNIT})"
    return f'<g transform="{place}" shape-rendering="crispEdges">{squares}</g>'


def _layer(layer, color):
    drawn = ""
    for board in layer:
        path = " ".join("M" + " ".join(f"{x:.2f},{-y:.2f}" for x, y in loop) + "Z" for loop in board.area())
        drawn += f'<path d="{path}" fill="{color}" fill-opacity=".7" stroke="#fff" stroke-width=".06"/>'
        for x, y in board.placed(board.holes()):
            drawn += f'<circle cx="{x}" cy="{-y}" r="{boards.SCREW_WIDTH / 2}" fill="#4a2545"/>'
    return drawn


def _tile(index, level, picture):
    row, column = divmod(index, COLUMNS)
    stack = "".join(_layer(*pair) for pair in reversed(list(zip(level.layers, LAYER_COLORS))))
    label = f'<text y="5.2" font-size=".7" text-anchor="middle">{level.id}: {level.screw_count} screws</text>'
    place = f"translate({(column + 0.5) * TILE[0]} {row * TILE[1] + 12})"
    return f'<g transform="{place}" fill-rule="evenodd">{_picture(picture)}{stack}{label}</g>'


def main(folder):
    palette = Palette(SOURCE)
    drawn = sketches.load_sketches(SOURCE, palette)
    entries = levels.load_levels(SOURCE, boards.load_figures(SOURCE, checked=True), palette)
    played = [entry for entry in entries if isinstance(entry, levels.Level)]
    width, height = COLUMNS * TILE[0], ROWS * TILE[1]
    for number, start in enumerate(range(0, len(played), COLUMNS * ROWS), 1):
        tiles = "".join(
            _tile(index, level, pictures.divide(drawn[level.picture].render(), level.step_count, palette))
            for index, level in enumerate(played[start : start + COLUMNS * ROWS])
        )
        svg = f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}">{tiles}</svg>'
        options = ["--background-color", "#f0dcb8", "--zoom", str(PIXELS_PER_UNIT)]
        subprocess.run(["rsvg-convert", *options, "-o", folder / f"levels{number}.png"], input=svg.encode(), check=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(Path(sys.argv[1]))
