"""Turns the drawings under assets/Art into standalone SVG, one text a sprite.

docs/ART.md describes what a drawing may use beyond plain SVG: sheets, variants, parts, repeats and paints.

Run as a program, it renders a contact sheet:  drawings.py OUT.png 'kit/*' 'fx/glow' ...
"""

import fnmatch
import json
import math
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SVG_NAMESPACE = "http://www.w3.org/2000/svg"
PLACEHOLDER = re.compile(r"\{\{(.+?)\}\}")
SHADED_COLOR = re.compile(r"(#[0-9a-fA-F]{6}|\w+)([+-]\d+)?")
REFERENCE = re.compile(r"url\(#([\w-]+)\)")

# Highlights lean to warm white and shades to plum; plain white and black would make every colour chalky or muddy.
HIGHLIGHT = (255, 253, 244)
SHADE_FACTORS = (0.40, 0.24, 0.36)
OUTLINE_SHADE = -58

# Attributes of a <part> that dress its group; all others are the part's parameters.
GROUP_ATTRIBUTES = ("transform", "opacity", "filter", "clip-path", "mask", "stroke-width", "fill", "stroke")


class DrawingError(Exception):
    pass


def _channels(color):
    return [int(color[i : i + 2], 16) for i in (1, 3, 5)]


def shade(color, percent):
    """Lightens (percent above 0) or darkens a "#rrggbb" colour."""
    channels = _channels(color)
    targets = HIGHLIGHT if percent > 0 else [c * f for c, f in zip(channels, SHADE_FACTORS)]
    share = abs(percent) / 100
    return "#" + "".join(f"{round(c + (t - c) * share):02x}" for c, t in zip(channels, targets))


def _ink(color):
    """A shade of the colour that stands out against it."""
    red, green, blue = _channels(color)
    return shade(color, -78 if 0.3 * red + 0.59 * green + 0.11 * blue > 185 else 90)


def _parse(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        raise DrawingError(f"{path}: {error}") from error
    for element in root.iter():
        element.tag = element.tag.removeprefix("{" + SVG_NAMESPACE + "}")
    return root


def _definitions(root):
    return {element.get("id"): element for element in root.findall("define")}


def _placement(text):
    """The transform of one "x y [scale [degrees]]" entry. A negative scale mirrors left and right."""
    numbers = [float(word) for word in text.split()]
    x, y, scale, degrees = numbers + [1, 0][len(numbers) - 2 :]
    return f"translate({x:g} {y:g}) rotate({degrees:g}) scale({scale:g} {abs(scale):g})"


class _Library:
    """What every drawing may use: the palette, the wool colours, and the parts and effects of _shared."""

    def __init__(self, art):
        shared = art / "_shared"
        self.palette = json.loads((shared / "palette.json").read_text())
        self.parts = {}
        self.effects = {}
        for path in sorted(shared.glob("*.xml")):
            root = _parse(path)
            self.parts |= _definitions(root)
            self.effects |= {element.get("id"): element for element in root.findall("defs/*")}
        self._art = art

    def variants(self, text):
        if text == "@wool":
            wools = json.loads((self._art / "wool_colors.json").read_text())["colors"]
            return [dict(index=str(w["index"]), name=w["name"], wool=w["base"], ink=_ink(w["base"])) for w in wools]
        return [dict(pair.split("=") for pair in entry.split()) for entry in text.split(";")]


class _Sprite:
    """Builds one standalone SVG, collecting the gradients and effects that it turns out to need."""

    def __init__(self, library, local_parts):
        self._library = library
        self._parts = library.parts | local_parts
        self._defs = {}
        self._part_count = 0

    def build(self, source, values):
        (root,) = self._expand(source, values)
        root.attrib.pop("id", None)
        root.set("xmlns", SVG_NAMESPACE)
        known = {element.get("id") for element in root.iter()}
        for name in REFERENCE.findall(ET.tostring(root, encoding="unicode")):
            if name not in known and name not in self._defs:
                if name not in self._library.effects:
                    raise DrawingError(f"nothing has the id '{name}'")
                (self._defs[name],) = self._expand(self._library.effects[name], {})
        ET.SubElement(root, "defs").extend(self._defs.values())
        return ET.tostring(root, encoding="unicode")

    def _color(self, text, values):
        match = SHADED_COLOR.fullmatch(text)
        if not match:
            raise DrawingError(f"'{text}' is not a colour")
        name, percent = match.groups()
        if name in values:
            color = self._color(values[name], {})
        elif name.startswith("#"):
            color = name
        elif name in self._library.palette:
            color = self._library.palette[name]
        else:
            raise DrawingError(f"'{name}' is neither a parameter nor a colour of the palette")
        return shade(color, int(percent)) if percent else color

    def _gradient(self, kind, colors):
        first = colors[0]
        downwards = {"x2": "0", "y2": "1"}
        if kind == "dome":
            tag, shape, stops = "linear", downwards, [(0, shade(first, 30)), (0.5, first), (1, shade(first, -16))]
        elif kind == "ball":
            tag, shape = "radial", {"cx": ".38", "cy": ".3", "r": ".78"}
            stops = [(0, shade(first, 42)), (0.5, first), (1, shade(first, -30))]
        elif kind in ("down", "across"):
            tag, shape = "linear", downwards if kind == "down" else {}
            stops = [(i / (len(colors) - 1), color) for i, color in enumerate(colors)]
        elif kind == "halo":
            tag, shape, stops = "radial", {}, [(i / 5, first, (1 - (i / 5) ** 1.5) ** 2) for i in range(6)]
        else:
            raise DrawingError(f"there is no gradient '{kind}'")
        name = "-".join([kind] + [color[1:] for color in colors])
        gradient = self._defs[name] = ET.Element(tag + "Gradient", shape, id=name)
        for offset, color, *opacity in stops:
            stop = ET.SubElement(gradient, "stop", {"offset": f"{offset:g}", "stop-color": color})
            if opacity:
                stop.set("stop-opacity", f"{opacity[0]:.3f}")
        return f"url(#{name})"

    def _evaluate(self, expression, values):
        first, *rest = expression.split()
        if rest:
            return self._gradient(first, [self._color(word, values) for word in rest])
        if first in values and not self._is_color(values[first]):
            return values[first]
        return self._color(first, values)

    def _is_color(self, text):
        match = SHADED_COLOR.fullmatch(text)
        return match and (match[1].startswith("#") or match[1] in self._library.palette)

    def _fill_in(self, text, values):
        return text and PLACEHOLDER.sub(lambda match: self._evaluate(match[1], values), text)

    def _children(self, element, values):
        return [result for child in element for result in self._expand(child, values)]

    def _expand(self, element, values):
        """The plain SVG elements that stand for one element of a drawing."""
        if element.tag == "define":
            return []
        if element.tag == "part":
            return self._expand_part(element, values)
        attributes = {key: self._fill_in(text, values) for key, text in element.items() if key != "id"}
        if "id" in element.attrib:
            attributes["id"] = _name(element.get("id"), values)
        if element.tag == "repeat":
            groups = [ET.Element("g") for _ in range(int(attributes["count"]))]
            for index, group in enumerate(groups):
                if index:
                    group.set("transform", " ".join([attributes["step"]] * index))
                group.extend(self._children(element, values))
            return groups
        if "paint" in attributes:
            words = attributes.pop("paint").split()
            kind, color = words if len(words) == 2 else ("dome", words[0])
            color = self._color(color, values)
            attributes.setdefault("fill", color if kind == "flat" else self._gradient(kind, [color]))
            attributes.setdefault("stroke", shade(color, OUTLINE_SHADE))
        result = ET.Element(element.tag, attributes)
        result.text, result.tail = self._fill_in(element.text, values), element.tail
        result.extend(self._children(element, values))
        return [result]

    def _expand_part(self, element, values):
        name = _name(element.get("is"), values)
        if name not in self._parts:
            raise DrawingError(f"there is no part '{name}'")
        definition = self._parts[name]
        group = ET.Element("g")
        arguments = dict(definition.attrib)
        for key, text in element.items():
            if key in GROUP_ATTRIBUTES:
                group.set(key, self._fill_in(text, values))
            elif key not in ("is", "at"):
                if key not in arguments:
                    raise DrawingError(f"the part '{name}' has no parameter '{key}'")
                arguments[key] = self._fill_in(text, values)
        for place in self._fill_in(element.get("at", "0 0"), values).split(";"):
            self._part_count += 1
            instance = ET.SubElement(group, "g", transform=_placement(place))
            instance.extend(self._children(definition, arguments | {"uid": f"p{self._part_count}"}))
        return [group]


def _name(text, values):
    """Fills in a name, where a parameter stands for its own text and never for a colour's value."""

    def value(match):
        if match[1] not in values:
            raise DrawingError(f"there is no parameter '{match[1]}'")
        return values[match[1]]

    return PLACEHOLDER.sub(value, text)


def _expand_file(path, library):
    root = _parse(path)
    if root.tag == "sheet":
        sources = root.findall("svg")
        for source in sources:
            source.attrib = {"stroke-linejoin": "round", "stroke-linecap": "round"} | root.attrib | source.attrib
    else:
        sources = [root]
        root.set("id", path.stem)
    for source in sources:
        try:
            for values in library.variants(source.attrib.pop("variants", "")):
                yield _name(source.get("id"), values), _Sprite(library, _definitions(root)).build(source, values)
        except (DrawingError, ValueError) as error:
            raise DrawingError(f"{path}: {source.get('id')}: {error}") from error


def expand(art):
    """Every sprite under the folder `art`, as {"atlas/name": SVG text}. Raises DrawingError, naming the file."""
    library = _Library(art)
    sprites = {}
    for path in sorted(art.glob("*/**/*")):
        atlas = path.parent.relative_to(art).as_posix()
        if path.suffix not in (".svg", ".xml") or atlas.startswith("_"):
            continue
        for name, text in _expand_file(path, library):
            if f"{atlas}/{name}" in sprites:
                raise DrawingError(f"{path}: the sprite {atlas}/{name} is drawn twice")
            sprites[f"{atlas}/{name}"] = text
    return sprites


def build(root, art):
    """One drawing given as a parsed <svg> element (see `parse`), as standalone SVG text, with the parts, colours and
    effects that every drawing under the folder `art` may use."""
    return _Sprite(_Library(art), _definitions(root)).build(root, {})


def parse(path):
    """The root element of a drawing's file, without the SVG namespace. Raises DrawingError, naming the file."""
    return _parse(path)


def write_contact_sheet(sprites, output):
    """Renders the sprites side by side under their names, each scaled to fit its cell."""
    columns = min(len(sprites), math.ceil(math.sqrt(len(sprites) * 1.5)))
    cell = 1500 // columns
    label = max(14, cell // 12)
    tiles = []
    for index, name in enumerate(sprites):
        x, y = index % columns * (cell + 8) + 4, index // columns * (cell + label + 12) + 4
        sprite = ET.fromstring(sprites[name])
        if sprite.get("viewBox") is None:
            sprite.set("viewBox", f"0 0 {sprite.get('width')} {sprite.get('height')}")
        sprite.set("x", str(x))
        sprite.set("y", str(y))
        sprite.set("width", str(cell))
        sprite.set("height", str(cell))
        tiles.append(ET.tostring(sprite, encoding="unicode"))
        tiles.append(
            f'<text x="{x + cell / 2}" y="{y + cell + label}" font-size="{label}" text-anchor="middle" '
            f'font-family="Quicksand" font-weight="bold" fill="#4a2545">{name.rpartition("/")[2]}</text>'
        )
    rows = math.ceil(len(sprites) / columns)
    width, height = columns * (cell + 8), rows * (cell + label + 12)
    sheet = (
        f'<svg xmlns="{SVG_NAMESPACE}" width="{width}" height="{height}">'
        f'<rect width="{width}" height="{height}" fill="#cdbba5"/>{"".join(tiles)}</svg>'
    )
    subprocess.run(["rsvg-convert", "-o", output], input=sheet.encode(), check=True)


def main(output, *patterns):
    sprites = expand(Path(__file__).resolve().parents[2] / "assets" / "Art")
    chosen = {name: sprites[name] for pattern in patterns for name in fnmatch.filter(sprites, pattern)}
    if not chosen:
        sys.exit("No sprite has such a name.")
    write_contact_sheet(chosen, output)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
