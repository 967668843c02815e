#!/usr/bin/env python3
"""Fails the build when an include runs against the architecture: check_includes.py ROOT

Every source under src/, tests/, tools/ and bench/ is read. A file stands on a layer: its folder in src/, the layer its
tests are for in tests/ (tests/Support/<layer>/ too, and tests/Support/ itself on the lowest), and above them all in
tools/ and bench/. It may include its own layer and those below, never one above, and the game never includes the tests
or the tools. An include in the game names its layer first, and none climbs out of a folder with "..", so that
none slips past.
"""

import re
import sys
from pathlib import Path

LAYERS = ["Platform", "GameBase", "GameMain", "GameProto", "GameLogic", "Main"]
TOP = len(LAYERS)

# Folders that may not include from others, beyond the order of the layers.
SCREENS = [
    "GameLogic/Framework/",
    "GameLogic/Screw/",
    "GameLogic/Home/",
    "GameLogic/Lives/",
    "GameLogic/Chest/",
    "GameLogic/SignIn/UIDaySign",
    "GameLogic/LuckySpin/",
    "GameLogic/Plot/Story/",
    "GameLogic/Store/UIStore",
    "GameLogic/Store/Base/",
    "GameLogic/Store/Bank/",
    "GameLogic/Store/Bundle/",
    "GameLogic/Store/DailyPack/",
    "GameLogic/Store/Item/",
    "GameLogic/Store/NoAds/",
    "GameLogic/Store/StarterPack/",
    "GameLogic/Store/Gift/",
    "GameLogic/Store/LimitGift/",
    "GameLogic/FloatAds/FloatAds.",
    "GameLogic/Passes/LevelPass/UI",
    "GameLogic/Passes/SeasonPass/UIPass",
    "GameLogic/Passes/SeasonPass/PassWidgets",
    "GameLogic/Passes/SeasonPass/PassActiveBubble",
    "GameLogic/Passes/SeasonPass/ActivityTips",
    "GameLogic/Collection/Book/UI",
    "GameLogic/Collection/Gallery/UI",
    "GameLogic/Settings/SettingDialogs",
    "GameLogic/Settings/HeadFrameHelper",
    "GameLogic/Settings/UIScoreGuide",
    "GameLogic/Settings/Account/LoginDialogs",
    "GameLogic/Settings/Account/LoginPanel",
    "GameLogic/Mail/",
    "GameLogic/Debug/",
]
BARRED = {"GameLogic/LocalServer/": SCREENS}

# Libraries whose headers stay in the source files of the folders that wrap them; the tests and the benchmark reach
# behind the wrappers on purpose.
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

# The folders of the tools that other programs build on ("playtest/Player.h").
TOOLS = ("playtest/", "levelcheck/")

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])(.+?)[>"]')


def level(name):
    """The layer a path below src/ or a tests folder stands on, or None when it names no layer."""
    first = name.split("/")[0]
    return LAYERS.index(first) if first in LAYERS else None


def standing(file):
    """Where `file` (relative to the root) stands: (its layer, the path the wrapped-library rule sees, or None)."""
    root, rest = file.split("/", 1)
    if root == "src":
        return level(rest), rest
    if root == "tests":
        if rest.startswith("Support/"):
            inner = rest.removeprefix("Support/")
            return (level(inner) if "/" in inner else 0), None
        return level(rest), None
    if root == "tools":
        return TOP, file
    return TOP, None


def reach(included):
    """The layer an own include lands on, or None for a header beside the file."""
    if included.startswith("Support/"):
        inner = included.removeprefix("Support/")
        return level(inner) if "/" in inner else 0
    if included.startswith(TOOLS):
        return TOP
    return level(included)


def objection(file, included, is_own):
    """Why `file` may not include `included`, if it may not."""
    layer, wrapped_path = standing(file)
    if layer is None:
        return None
    if not is_own:
        if wrapped_path is None:
            return None
        for library, folders in WRAPPED.items():
            if included.startswith(library) and not (wrapped_path.startswith(tuple(folders)) and file.endswith(".cpp")):
                return f"it belongs in the source files of {' or '.join(folders)}"
        return None
    if ".." in included.split("/"):
        return "an include names its folder from the top, not from the file"
    other = reach(included)
    if file.startswith("src/") and (included.startswith(("Support/", *TOOLS))):
        return "the game knows neither its tests nor its tools"
    if file.startswith("src/") and other is None:
        return "an include in the game names its layer first"
    if other is not None and other > layer:
        above = LAYERS[other] if other < TOP else included.split("/")[0]
        below = LAYERS[layer] if layer < TOP else file.split("/")[0]
        return f"{above} lies above {below}"
    for folder, barred in BARRED.items():
        if wrapped_path and wrapped_path.startswith(folder) and included.startswith(tuple(barred)):
            return f"{folder} knows no screen"
    return None


def faults(root):
    found = []
    for folder in ("src", "tests", "tools", "bench"):
        for path in sorted([*(root / folder).rglob("*.h"), *(root / folder).rglob("*.cpp")]):
            for number, line in enumerate(path.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                why = match and objection(path.relative_to(root).as_posix(), match[2], match[1] == '"')
                if why:
                    found.append(f"{path}:{number}: error: may not include {match[2]}: {why}")
    return found


def main():
    root = Path(sys.argv[1])
    if not (root / "src").is_dir():
        sys.exit(f"{root}: not the project's folder: it has no src/")
    sys.exit("\n".join(faults(root)) or None)


if __name__ == "__main__":
    main()
