#!/usr/bin/env python3
"""Fails the build when an include runs against the architecture: check_includes.py [--pairs] ROOT

Every source under src/, tests/, tools/ and bench/ is read. A file stands on a layer: its folder in src/, the layer its
tests are for in tests/ (tests/Support/<layer>/ too, and tests/Support/ itself on the lowest), and above them all in
tools/ and bench/. It may include its own layer and those below, never one above, and the game never includes the tests
or the tools. An include in the game names its layer first, and none climbs out of a folder with "..", so that
none slips past. A source defines only what the headers of its own folder declare: one whose first include, its own
header, is one of its name from elsewhere fails, as that folder would depend on it unseen.

Inside src/GameLogic the folders stand in an order of their own, FOLDERS, and an include may not run up it either; nor
may two folders include each other, directly or round a loop, unless docs/ARCHITECTURE.md explains why (PAIRS). With
--pairs the command prints those pairs.
"""

import argparse
import itertools
import re
import sys
from pathlib import Path

LAYERS = ["Platform", "GameBase", "GameMain", "GameProto", "GameLogic", "Main"]
TOP = len(LAYERS)

# The folders of src/GameLogic from the bottom up. A folder may include those on its own rung and below; a folder that is
# missing here stands on no rung, and fails.
FOLDERS = [
    ("Localization", "Camera", "Proxy"),
    ("Data",),
    ("Utility",),
    ("SDK",),
    ("Analytics",),
    ("Sound", "Archieve"),
    ("Ads",),
    ("Anim",),
    ("Framework",),
    ("Manager",),
    ("Guide",),
    ("Chest",),
    ("Store",),
    ("Lives",),
    ("SignIn",),
    ("LuckySpin",),
    ("Settings",),
    ("Dressing",),
    ("Screw",),
    ("Plot",),
    ("Story",),
    ("Passes",),
    ("Collection",),
    ("Mail",),
    ("FloatAds",),
    ("Notification",),
    ("Home",),
    ("LocalServer",),
    ("Mediator", "Debug"),
    ("Procedure",),
]
RUNG = {folder: rung for rung, folders in enumerate(FOLDERS) for folder in folders}

# The pairs of folders that may include each other, each for a reason that docs/ARCHITECTURE.md gives.
PAIRS = set()

# Folders that may not include from others, beyond the order of the layers.
SCREENS = [
    "GameLogic/Framework/",
    "GameLogic/Screw/",
    "GameLogic/Home/",
    "GameLogic/Lives/",
    "GameLogic/Chest/",
    "GameLogic/SignIn/UIDaySign",
    "GameLogic/LuckySpin/",
    "GameLogic/Story/",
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
    "GameLogic/Passes/SeasonPass/Pass",
    "GameLogic/Passes/SeasonPass/SpineController",
    "GameLogic/Passes/SeasonPass/TimeDown",
    "GameLogic/Passes/SeasonPass/UISeasonPassFly",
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


def objection(file, included, is_own, is_first=False):
    """Why `file` may not include `included`, if it may not; `is_first` for the file's first include, a source's own
    header."""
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
    if is_first and file.startswith("src/") and defines_elsewhere(file.removeprefix("src/"), included):
        return f"a source defines only what its own folder declares, not {included.rsplit('/', 1)[0]}/"
    if other is not None and other > layer:
        above = LAYERS[other] if other < TOP else included.split("/")[0]
        below = LAYERS[layer] if layer < TOP else file.split("/")[0]
        return f"{above} lies above {below}"
    for folder, barred in BARRED.items():
        if wrapped_path and wrapped_path.startswith(folder) and included.startswith(tuple(barred)):
            return f"{folder} knows no screen"
    if file.startswith("src/GameLogic/") and included.startswith("GameLogic/"):
        return climb(file.split("/")[2], included.split("/")[1])
    return None


def defines_elsewhere(file, included):
    """Whether a source of the game has for its own header, its first include, one of its name from another folder: it
    would define what that folder declares, and the folder would depend on it with no include to show it."""
    source, header = Path(file), Path(included)
    return (
        source.suffix == ".cpp"
        and header.suffix == ".h"
        and source.name.split(".")[0] == header.name.split(".")[0]
        and source.parent != header.parent
    )


def climb(own, other):
    """Why a folder of the game logic may not include another, if it may not."""
    for folder in (own, other):
        if folder not in RUNG:
            return f"GameLogic/{folder}/ stands nowhere in the order of the game logic's folders"
    if RUNG[other] > RUNG[own]:
        return f"GameLogic/{other}/ lies above GameLogic/{own}/"
    return None


def folder_includes(root):
    """{folder: the folders of src/GameLogic that its sources include}, each folder by its own name."""
    found = {}
    logic = root / "src" / "GameLogic"
    for path in sorted([*logic.rglob("*.h"), *logic.rglob("*.cpp")]):
        own = path.relative_to(logic).parts[0]
        for line in path.read_text().splitlines():
            match = INCLUDE.match(line)
            if match and match[1] == '"' and match[2].startswith("GameLogic/") and match[2].count("/") > 1:
                other = match[2].split("/")[1]
                if other != own:
                    found.setdefault(own, set()).add(other)
    return found


def tangled(root):
    """The pairs of folders of src/GameLogic that reach each other by includes, directly or round a loop, sorted."""
    edges = folder_includes(root)
    reach = {}
    for start in edges:
        seen, frontier = set(), [start]
        while frontier:
            for other in edges.get(frontier.pop(), ()):
                if other not in seen:
                    seen.add(other)
                    frontier.append(other)
        reach[start] = seen
    return sorted(
        (first, second)
        for first, second in itertools.combinations(sorted(reach), 2)
        if second in reach[first] and first in reach.get(second, ())
    )


def faults(root):
    found = []
    for folder in ("src", "tests", "tools", "bench"):
        for path in sorted([*(root / folder).rglob("*.h"), *(root / folder).rglob("*.cpp")]):
            first = True
            for number, line in enumerate(path.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                why = match and objection(path.relative_to(root).as_posix(), match[2], match[1] == '"', first)
                if why:
                    found.append(f"{path}:{number}: error: may not include {match[2]}: {why}")
                first = first and not match
    return found


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("--pairs", action="store_true", help="print the folders that include each other")
    arguments.add_argument("root", type=Path)
    options = arguments.parse_args()
    root = options.root
    if not (root / "src").is_dir():
        sys.exit(f"{root}: not the project's folder: it has no src/")
    if options.pairs:
        pairs = tangled(root)
        for first, second in pairs:
            print(f"{first} {second}{'' if (first, second) in PAIRS else '  (not explained)'}")
        print(f"{len(pairs)} pairs")
        sys.exit(1 if set(pairs) - PAIRS else 0)
    loops = [f"src/GameLogic: error: {a}/ and {b}/ include each other" for a, b in tangled(root) if (a, b) not in PAIRS]
    sys.exit("\n".join(faults(root) + loops) or None)


if __name__ == "__main__":
    main()
