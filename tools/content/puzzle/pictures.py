"""Divides a rendered drawing into paint steps, and writes the picture that the game loads."""

import json
import math
from dataclasses import dataclass

from .geometry import bounds

REAL_STEP, INIT_BACKGROUND, INIT_PAINT = range(3)

# A step must be worth three screws: a colour with fewer cells than this is stitched from the start.
MIN_STEP_CELLS = 5
# Large areas get more steps, but not in proportion, or one colour would fill the boards.
AREA_WEIGHT = 0.5
CONTOUR = (74, 37, 69)
CONTOUR_STRENGTH = 0.6


@dataclass
class Picture:
    steps: list  # (wool, cells in stitching order)
    given: dict  # wool -> the cells that are stitched from the start
    ground: dict  # cell -> (red, green, blue) of the bare cloth


def _patches(cells):
    """The cells in sets that hang together, by corners too."""
    left, patches = set(cells), []
    for seed in sorted(cells):
        if seed in left:
            left.remove(seed)
            patch = [seed]
            for x, y in patch:
                found = left.intersection((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                left -= found
                patch += sorted(found)
            patches.append(patch)
    return patches


def split(cells, count):
    """`count` compact regions of similar size, cut between patches where that is fair and through one where not."""
    if count == 1:
        return [cells]
    left, bottom, right, top = bounds(cells)
    axis = 0 if right - left > top - bottom else 1
    size = len(cells) / count
    patches = sorted(_patches(cells), key=lambda patch: sum(cell[axis] for cell in patch) / len(patch))
    ordered, cuts, cut = [cell for patch in patches for cell in patch], [], 0
    for patch in patches[:-1]:
        cut += len(patch)
        share = min(count - 1, max(1, round(cut / size)))
        if cut >= share * MIN_STEP_CELLS and len(cells) - cut >= (count - share) * MIN_STEP_CELLS:
            cuts.append((abs(cut / size - share), cut, share))
    error, cut, share = min(cuts, default=(math.inf, 0, 0))
    if error > 0.45:
        ordered = [cell for patch in patches for cell in sorted(patch, key=lambda c: (c[axis], c[1 - axis]))]
        share = count // 2
        cut = len(cells) * share // count
    return split(ordered[:cut], share) + split(ordered[cut:], count - share)


def stitching_order(cells):
    """Patch by patch, always on to the nearest; within a patch to and fro, from its lowest row up."""
    patches, order = _patches(cells), []
    while patches:
        patch = min(patches, key=lambda patch: math.dist(patch[0], order[-1] if order else (0, 0)))
        patches.remove(patch)
        order += sorted(patch, key=lambda cell: (cell[1], -cell[0] if cell[1] % 2 else cell[0]))
    return order


def _share_steps(areas, step_count):
    """{wool: number of steps}. When there are more colours than steps, the largest areas are played."""
    largest = sorted((wool for wool in areas if areas[wool] >= MIN_STEP_CELLS), key=lambda wool: -areas[wool])
    shares = dict.fromkeys(largest[:step_count], 1)
    for _ in range(step_count - len(shares)):
        roomy = [wool for wool in shares if areas[wool] >= (shares[wool] + 1) * MIN_STEP_CELLS]
        if not roomy:
            raise ValueError(f"has too few stitches for {step_count} steps")
        shares[max(roomy, key=lambda wool: areas[wool] ** AREA_WEIGHT / (shares[wool] + 0.5))] += 1
    return shares


def divide(colors, step_count, palette):
    """The Picture of {cell: (red, green, blue)}. A cell in a wool's exact colour is stitched; the rest is cloth."""
    wools = {tuple(bytes.fromhex(wool.base[1:])): wool for wool in palette.by_yarn.values()}
    stitches, ground = {}, {}
    for (x, y), color in sorted(colors.items()):
        if color in wools:
            stitches.setdefault(wools[color], []).append((x, y))
        elif any(colors.get(cell) in wools for cell in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))):
            # The darker contour shows the subject's outline before any of it is stitched.
            ground[x, y] = tuple(round(c + (dark - c) * CONTOUR_STRENGTH) for c, dark in zip(color, CONTOUR))
        else:
            ground[x, y] = color

    shares = _share_steps({wool: len(cells) for wool, cells in stitches.items()}, step_count)
    for first, second in palette.too_alike:
        if first in shares and second in shares:
            raise ValueError(f"{first.yarn} and {second.yarn} are too alike to share a level")
    steps = [(wool, stitching_order(region)) for wool in shares for region in split(stitches[wool], shares[wool])]
    return Picture(steps, {wool: cells for wool, cells in stitches.items() if wool not in shares}, ground)


def to_json(picture):
    def sample(cell):
        fields = {"gridX": cell[0], "gridY": cell[1]}
        if cell in picture.ground:
            fields["color"] = dict(zip("xyzw", [round(channel / 255, 3) for channel in picture.ground[cell]] + [1]))
        return fields

    entries = [(wool.yarn, REAL_STEP, wool.index, cells) for wool, cells in picture.steps]
    entries += [(wool.yarn, INIT_PAINT, wool.index, cells) for wool, cells in picture.given.items()]
    entries += [("ground", INIT_BACKGROUND, 0, list(picture.ground))]
    textures = [
        {
            "textureName": name,
            "sampleCount": len(cells),
            "specialKey": kind,
            "color": color,
            "step": step,
            "samples": [sample(cell) for cell in cells],
        }
        for step, (name, kind, color, cells) in enumerate(entries, 1)
    ]
    return json.dumps({"textures": textures}, separators=(",", ":"))
