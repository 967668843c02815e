"""Makes Video/<name>.ogv, an Ogg Theora film, from each drawing Video/<name>.svg.

A film is one drawing of the kind in Art/ (docs/ART.md), whose elements move by keyframes in their attributes:
`data-move="0:0 0, 1.5:0 -40 out"` (x y), `data-turn` (degrees), `data-scale` (one factor, or x y), `data-alpha`, and
`data-draw` (the share of a path's stroke that is drawn, 0 to 1). A keyframe is `time:value`, with the ease into it
after the value: `in`, `out` or `inOut` (cubic); straight otherwise. Before the first key an element stands as at the
first, after the last as at the last. Turns and scales go about `data-origin="x y"`. The root gives the size, the
frames a second in `data-fps` and the length in seconds in `data-length`.

Each frame is drawn with rsvg-convert, brought into video's range of levels, and the frames are encoded by png2theora. The film is made again only when its
drawing, the shared parts or this step change.
"""

import copy
import functools
import math
import re
import subprocess
import tempfile
from pathlib import Path

import drawings
from pipeline import ContentError, Job

QUALITY = 6  # Theora's 0 to 10: the flat colours of our drawings stay clean and small from here on.
KEYFRAME_EVERY = 48
RENDERERS = 4
KEYS = ("data-move", "data-turn", "data-scale", "data-alpha", "data-draw")
EASES = {
    "": lambda x: x,
    "in": lambda x: x**3,
    "out": lambda x: 1 - (1 - x) ** 3,
    "inOut": lambda x: 4 * x**3 if x < 0.5 else 1 - (-2 * x + 2) ** 3 / 2,
}


def _keys(text):
    """[(time, [numbers], ease)] of one keyframe attribute."""
    keys = []
    for entry in text.split(","):
        time, _, rest = entry.strip().partition(":")
        words = rest.split()
        ease = words.pop() if words and words[-1] in EASES else ""
        try:
            keys.append((float(time), [float(word) for word in words], ease))
        except ValueError as error:
            raise ContentError(f"'{entry.strip()}' is not a keyframe 'time:value [ease]'") from error
        if not words:
            raise ContentError(f"the keyframe '{entry.strip()}' has no value")
    if [time for time, _, _ in keys] != sorted(time for time, _, _ in keys):
        raise ContentError(f"the keyframes '{text}' are not in order of time")
    return keys


def _value_at(keys, time):
    if time <= keys[0][0]:
        return keys[0][1]
    for (start, before, _), (end, after, ease) in zip(keys, keys[1:]):
        if time <= end:
            share = EASES[ease]((time - start) / (end - start)) if end > start else 1
            return [a + (b - a) * share for a, b in zip(before, after)]
    return keys[-1][1]


def _path_length(d):
    """The length of a path of absolute M, L and C commands, to draw a share of its stroke."""
    words = re.findall(r"[MLC]|-?\d*\.?\d+", d)
    if not words or any(word.isalpha() and word not in "MLC" for word in words):
        raise ContentError("a drawn path takes only absolute M, L and C commands")
    length, point, command, numbers = 0.0, (0.0, 0.0), "M", []
    for word in words + ["M"]:
        if word.isalpha():
            command, numbers = word, []
            continue
        numbers.append(float(word))
        if command in "ML" and len(numbers) == 2:
            end = tuple(numbers)
            length += math.dist(point, end) if command == "L" else 0
            point, numbers, command = end, [], "L" if command == "M" else command
        elif command == "C" and len(numbers) == 6:
            controls = [point, *zip(numbers[0::2], numbers[1::2])]
            samples = [_bezier(controls, step / 32) for step in range(33)]
            length += sum(math.dist(a, b) for a, b in zip(samples, samples[1:]))
            point, numbers = controls[-1], []
    return length


def _bezier(controls, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = controls
    weights = ((1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t**2, t**3)
    return (sum(w * x for w, x in zip(weights, (x0, x1, x2, x3))), sum(w * y for w, y in zip(weights, (y0, y1, y2, y3))))


def _pose(root, time):
    """A copy of the drawing as it stands at `time`, without its keyframes."""
    frame = copy.deepcopy(root)
    for element in frame.iter():
        if not any(key in element.attrib for key in KEYS):
            element.attrib.pop("data-origin", None)
            continue
        ox, oy = (float(word) for word in element.attrib.pop("data-origin", "0 0").split())
        steps = []
        if "data-move" in element.attrib:
            x, y = _value_at(_keys(element.attrib.pop("data-move")), time)
            steps.append(f"translate({x:.2f} {y:.2f})")
        steps.append(f"translate({ox:g} {oy:g})")
        if "data-turn" in element.attrib:
            steps.append(f"rotate({_value_at(_keys(element.attrib.pop('data-turn')), time)[0]:.2f})")
        if "data-scale" in element.attrib:
            factors = _value_at(_keys(element.attrib.pop("data-scale")), time)
            steps.append(f"scale({factors[0]:.4f} {factors[-1]:.4f})")
        steps.append(f"translate({-ox:g} {-oy:g})")
        own = element.get("transform")
        element.set("transform", " ".join(steps + ([own] if own else [])))
        if "data-alpha" in element.attrib:
            alpha = min(max(_value_at(_keys(element.attrib.pop("data-alpha")), time)[0], 0), 1)
            element.set("opacity", f"{alpha * float(element.get('opacity', '1')):.3f}")
        if "data-draw" in element.attrib:
            drawn = min(max(_value_at(_keys(element.attrib.pop("data-draw")), time)[0], 0), 1)
            # Not pathLength: not every renderer scales dashes by it.
            length = _path_length(element.get("d", "")) + 1
            element.set("stroke-dasharray", f"{length:.1f} {length:.1f}")
            element.set("stroke-dashoffset", f"{length * (1 - drawn):.1f}")
    return frame


def _measures(root, path):
    try:
        width, height = int(root.get("width")), int(root.get("height"))
        fps, length = int(root.get("data-fps")), float(root.get("data-length"))
    except (TypeError, ValueError) as error:
        raise ContentError(f"{path}: a film needs whole width, height and data-fps, and data-length") from error
    if width % 16 or height % 16 or not 0 < fps <= 60 or not 0 < length <= 30:
        raise ContentError(f"{path}: a film's sides are multiples of 16, at most 60 frames a second and 30 seconds")
    for attribute in ("data-fps", "data-length"):
        root.attrib.pop(attribute)
    return width, height, fps, math.ceil(fps * length - 1e-6)


def _studio_range(frame, width, height):
    """png2theora turns pixels into luma and chroma over the full range of a byte, where Theora, and so our decoder,
    reads 16 to 235. Laying grey 16/36 over the frame at 36/255 maps each channel c to 16 + 219/255 c, which brings
    luma exactly and chroma within 2 % into that range."""
    before, end, after = frame.rpartition("</svg>")
    return f'{before}<rect width="{width}" height="{height}" fill="#717171" opacity=".1412"/>{end}{after}'


def _make(path, art, target):
    try:
        root = drawings.parse(path)
        width, height, fps, count = _measures(root, path)
        frames = [_studio_range(drawings.build(_pose(root, i / fps), art), width, height) for i in range(count)]
    except (drawings.DrawingError, ContentError, ValueError) as error:
        raise ContentError(f"{path}: {error}") from error
    with tempfile.TemporaryDirectory() as folder:
        pattern = str(Path(folder) / "frame-%06d.png")
        for first in range(0, count, RENDERERS):
            running = []
            for index in range(first, min(first + RENDERERS, count)):
                command = ["rsvg-convert", "--width", str(width), "--height", str(height), "--output", pattern % index]
                running.append(subprocess.Popen(command, stdin=subprocess.PIPE))
                running[-1].stdin.write(frames[index].encode())
                running[-1].stdin.close()
            for process in running:
                if process.wait():
                    raise ContentError(f"{path}: rsvg-convert could not draw a frame")
        command = ["theora_png2theora", "--output", target, "--video-quality", str(QUALITY), "--framerate-numerator",
                   str(fps), "--framerate-denominator", "1", "--keyframe-freq", str(KEYFRAME_EVERY), pattern]
        subprocess.run(command, check=True, capture_output=True)


def jobs(source, output):
    art = source / "Art"
    shared = sorted(path for path in (art / "_shared").glob("*") if path.is_file())
    for film in sorted((source / "Video").glob("*.svg")):
        target = output / "Video" / f"{film.stem}.ogv"
        yield Job([film, *shared], [target], functools.partial(_make, film, art, target))
