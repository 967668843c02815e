#!/usr/bin/env python3
"""Fails the build when an include runs against the architecture: check_includes.py SRC"""

import re
import sys
from pathlib import Path

LAYERS = ["Platform", "GameBase", "GameMain", "GameProto", "GameLogic", "Main"]

# Folders that may not include from others, beyond the order of the layers.
BARRED = {"GameLogic/LocalServer/": ["GameLogic/UI/", "GameLogic/Screw/"]}

# Libraries whose headers stay in the source files of the folders that wrap them.
WRAPPED = {
    "SDL": ["Platform/Host/", "Platform/Audio/", "Platform/Render/"],
    "GLES": ["Platform/Render/"],
    "box2d/": ["Platform/Physics/"],
    "ft2build": ["Platform/Text/"],
    "hb": ["Platform/Text/"],
    "curl/": ["Platform/Net/"],
    "asio": ["Platform/Net/"],
    "spdlog/": ["Platform/Core/"],
    "pugixml": ["Platform/Resource/"],
    "sqlite3": ["GameLogic/LocalServer/"],
    "SQLiteCpp/": ["GameLogic/LocalServer/"],
    "openssl/": ["GameBase/"],
}

INCLUDE = re.compile(r'#include ([<"])(.+?)[>"]')


def objection(file, included, is_own):
    """Why `file` may not include `included`, if it may not."""
    if not is_own:
        for library, folders in WRAPPED.items():
            if included.startswith(library) and not (file.startswith(tuple(folders)) and file.endswith(".cpp")):
                return f"it belongs in the source files of {' or '.join(folders)}"
        return None
    layer, other = file.split("/")[0], included.split("/")[0]
    if other in LAYERS and LAYERS.index(other) > LAYERS.index(layer):
        return f"{other} lies above {layer}"
    for folder, barred in BARRED.items():
        if file.startswith(folder) and included.startswith(tuple(barred)):
            return f"{folder} knows no screen"
    return None


def main():
    top = Path(sys.argv[1])
    faults = []
    for path in sorted([*top.rglob("*.h"), *top.rglob("*.cpp")]):
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            why = match and objection(path.relative_to(top).as_posix(), match[2], match[1] == '"')
            if why:
                faults.append(f"{path}:{number}: error: may not include {match[2]}: {why}")
    sys.exit("\n".join(faults) or None)


if __name__ == "__main__":
    main()
