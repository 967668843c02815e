"""What the puzzle's source files share: their line format and the wool palette."""

import json
from dataclasses import dataclass

from pipeline import ContentError

PALETTE = "Art/wool_colors.json"


def read_entries(path, parse):
    """Reads a file of "name: text" lines into {name: parse(name, text)}. A ValueError is reported with its line."""
    entries = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.partition("#")[0].strip()
        if not line:
            continue
        name, colon, text = line.partition(":")
        try:
            if not colon:
                raise ValueError('expected "name: ..."')
            if name in entries:
                raise ValueError("is defined twice")
            entries[name] = parse(name, text.strip())
        except ValueError as error:
            raise ContentError(f"{path}:{number}: {name}: {error}") from None
    return entries


def look_up(table, key, what):
    if key not in table:
        raise ValueError(f'there is no {what} "{key}"')
    return table[key]


@dataclass(frozen=True)
class Wool:
    index: int  # its ColorIndex value
    name: str  # its ColorIndex name
    yarn: str  # what pictures and levels call it
    base: str  # "#RRGGBB"


class Palette:
    def __init__(self, source):
        data = json.loads((source / PALETTE).read_text(encoding="utf-8"))
        self.by_yarn = {c["yarn"]: Wool(c["index"], c["name"], c["yarn"], c["base"]) for c in data["colors"]}
        by_name = {wool.name: wool for wool in self.by_yarn.values()}
        self.too_alike = [(by_name[first], by_name[second]) for first, second in data["tooAlike"]]
