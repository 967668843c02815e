"""The list of levels, the rules that each must keep, and their rows of the level table."""

from dataclasses import dataclass, field

from .source import look_up, read_entries

LEVELS = "Levels/levels.txt"
REWARDS = "Levels/rewards.json"

SCREWS_PER_SET = 3
MAX_LAYERS = 15
FIRST_INTRO_ID = 90001
CYCLE_INTERVAL = 3
LEVELS_PER_PAGE = 10
# The first-level tutorial lifts an order of this colour.
TUTORIAL_COLOR = "Brown"
# The Clear lesson moves the screws of the third layer to the holding row, where one slot must stay free.
CLEAR_LESSON_LAYER = 3
CLEAR_LESSON_MAX_SCREWS = 4

DIFFICULTIES = {"supereasy": 1, "easy": 2, "normal": 3, "hard": 4, "superhard": 5}

# The ScrewLevel fields that a level may set, with the values that make every deal winnable.
DEFAULT_SETTINGS = {
    "CurrentGroupFirst": "true",
    "VisibleLayerCount": "3",
    "PreviewLayerCount": "1",
    "PreviewStartLayer": "0",
    "BoxColorLayerCount": "1",
    "EnableDynamicBoxColorLayerAdjust": "false",
    "DynamicBoxColorLayerMode": "Hard",
    "LayerIgnoreCount": "3",
    "DynamicAdjustStartLayer": "4",
    "FirstLayerScrewSetCount": "2",
}


def hole_count(boards):
    return sum(board.hole_count for board in boards)


@dataclass
class Level:
    id: int
    picture: str
    difficulty: str
    groups: list  # of lists of layers; a layer is a list of boards
    settings: dict = field(default_factory=DEFAULT_SETTINGS.copy)
    config_value: int = 0
    first_colors: list = field(default_factory=list)
    lesson: str = ""

    @property
    def is_intro(self):
        return self.id >= FIRST_INTRO_ID

    @property
    def layers(self):
        return [layer for group in self.groups for layer in group]

    @property
    def screw_count(self):
        return sum(map(hole_count, self.layers))

    @property
    def step_count(self):
        return self.screw_count if self.is_intro else self.screw_count // SCREWS_PER_SET

    @property
    def first_sets(self):
        return 0 if self.is_intro else int(self.settings["FirstLayerScrewSetCount"])


@dataclass
class CycleLevel:
    """Plays the board and picture of some earlier level that has as many screws as `like`."""

    id: int
    like: Level


def _apply_option(level, option, palette):
    name, _, value = option.partition("=")
    if name == "ConfigValue":
        level.config_value = int(value)
    elif name == "FirstLayerColors":
        level.first_colors = [look_up(palette.by_yarn, yarn, "yarn") for yarn in value.split(",")]
    elif name == "lesson" and value in ("first", "clear"):
        level.lesson = value
    else:
        look_up(DEFAULT_SETTINGS, name, "setting")
        level.settings[name] = value


def _check_lesson(level):
    layers = level.layers
    if level.lesson == "first":
        if hole_count(layers[0]) != SCREWS_PER_SET * level.first_sets:
            raise ValueError("the tutorial needs a first layer of exactly its first sets")
        if TUTORIAL_COLOR not in [wool.name for wool in level.first_colors[:2]]:
            raise ValueError(f"the tutorial needs {TUTORIAL_COLOR} among the first two colours")
        if DIFFICULTIES[level.difficulty] >= DIFFICULTIES["hard"]:
            raise ValueError("the tutorial cannot be a hard level")
    if level.lesson == "clear":
        if len(layers) < CLEAR_LESSON_LAYER or hole_count(layers[CLEAR_LESSON_LAYER - 1]) > CLEAR_LESSON_MAX_SCREWS:
            raise ValueError(f"the Clear lesson needs a third layer of at most {CLEAR_LESSON_MAX_SCREWS} screws")


def _check(level):
    if not 1 <= len(level.layers) <= MAX_LAYERS:
        raise ValueError(f"needs 1 to {MAX_LAYERS} layers")
    if level.is_intro:
        return
    for number, group in enumerate(level.groups, 1):
        if sum(map(hole_count, group)) % SCREWS_PER_SET:
            raise ValueError(f"the holes of group {number} are not a multiple of {SCREWS_PER_SET}")
    if level.step_count < 2:
        raise ValueError("needs two paint steps to open its first two orders")
    if hole_count(level.layers[0]) < SCREWS_PER_SET * level.first_sets:
        raise ValueError("the first layer is too small for its first sets")
    if level.first_colors and len(level.first_colors) != level.first_sets:
        raise ValueError("needs one first colour for each first set")
    if level.config_value < 0:
        raise ValueError("ConfigValue is negative")
    _check_lesson(level)


def parse_level(level_id, text, figures, palette):
    head, stack, options = (part.split() for part in (text if text.count("|") > 1 else text + "|").split("|"))
    picture, difficulty = head
    look_up(DIFFICULTIES, difficulty, "difficulty")
    groups = [[look_up(figures, name, "figure") for name in group.split("+")] for group in stack]
    level = Level(level_id, picture, difficulty, groups)
    for option in options:
        _apply_option(level, option, palette)
    _check(level)
    return level


def check_picture(level, picture):
    left = [wool for wool, _ in picture.steps]
    for wool in level.first_colors:
        if wool not in left:
            raise ValueError(f"has no step for the first colour {wool.yarn}")
        left.remove(wool)


def load_levels(source, figures, palette):
    """The Levels and CycleLevels in the order of play."""
    played = {}

    def parse(name, text):
        level_id = int(name)
        if not text.startswith("like "):
            level = parse_level(level_id, text, figures, palette)
            if any(other.picture == level.picture for other in played.values()):
                raise ValueError(f"another level has the picture {level.picture}")
            if level.is_intro and not all(other.is_intro for other in played.values()):
                raise ValueError("intro levels come first, because a win moves on to the next row")
            if (level_id == 1) != (level.lesson == "first"):
                raise ValueError("level 1, and no other, has the first lesson")
            played[level_id] = level
            return level
        like = look_up(played, int(text.removeprefix("like ")), "earlier level")
        if level_id - like.id < CYCLE_INTERVAL:
            raise ValueError(f"can only replay a level at least {CYCLE_INTERVAL} before it")
        if any(other.is_intro and other.screw_count == like.screw_count for other in played.values()):
            raise ValueError("could be lent an intro level, which has as many screws")
        return CycleLevel(level_id, like)

    return list(read_entries(source / LEVELS, parse).values())


def _counter(reward):
    return {name: reward.get(name, 0) for name in ("Exp", "Diamond", "Coin", "Live")}


def _goods(reward):
    return [{"Id": int(goods), "Value": count} for goods, count in reward.get("Goods", {}).items()]


def _in_turn(rewards, number):
    return rewards[(number - 1) % len(rewards)]


def level_rows(levels, rewards):
    rows = []
    for entry in levels:
        is_cycle = isinstance(entry, CycleLevel)
        level = entry.like if is_cycle else entry
        win = {} if level.is_intro else rewards["win"][level.difficulty]
        chest_number, since_chest = divmod(entry.id, rewards["chestEvery"])
        chest = {} if level.is_intro or since_chest else _in_turn(rewards["chests"], chest_number)
        rows.append(
            {
                "ID": entry.id,
                "PageIndex": 0 if level.is_intro else (entry.id - 1) // LEVELS_PER_PAGE + 1,
                "PrefabName": prefab_name(level),
                "PaintName": paint_name(level),
                "GuideName": "ScrewGuideFirst" if entry.id == 1 else "",
                "Difficuty": DIFFICULTIES[level.difficulty],
                "ScrewCount": level.screw_count,
                "EnableCycle": is_cycle,
                "Counter": _counter(win),
                "Goods": _goods(win),
                "ChestCounter": _counter(chest),
                "ChestGoods": _goods(chest),
                "AddDiamond": win.get("AddDiamond", 0),
                "AddDiamondRate": win.get("AddDiamondRate", 0),
            }
        )
    return rows


def page_rows(rows, rewards):
    pages = sorted({row["PageIndex"] for row in rows} - {0})
    prizes = ((page, _in_turn(rewards["pages"], page)) for page in pages)
    return [{"ID": n, "PageIndex": n, "Counter": _counter(prize), "Goods": _goods(prize)} for n, prize in prizes]


def prefab_name(level):
    return f"Level{level.id}"


def paint_name(level):
    return f"Pictures/{level.picture}"
