"""Makes each level's template and picture, and the tables of levels and gallery pages. See docs/LEVELS.md."""

import functools
import json
from pathlib import Path

from pipeline import ContentError, Job
from puzzle import boards, levels, pictures, sketches, template
from puzzle.source import PALETTE, Palette


def _write_level(level, sketch, palette, template_path, picture_path):
    try:
        picture = pictures.divide(sketch.render(), level.step_count, palette)
        levels.check_picture(level, picture)
    except ValueError as error:
        raise ContentError(f"{sketch.place}: {level.picture}, the picture of level {level.id}: {error}") from None
    template_path.write_text(template.to_xml(level, picture))
    picture_path.write_text(pictures.to_json(picture))


def _write_tables(source, entries, level_path, page_path):
    # Too slow for every build, so it is done here: this job runs whenever a shape or a figure has changed.
    boards.load_figures(source, checked=True)
    rewards = json.loads((source / levels.REWARDS).read_text())
    rows = levels.level_rows(entries, rewards)
    for path, table in ((level_path, rows), (page_path, levels.page_rows(rows, rewards))):
        path.write_text("[\n" + ",\n".join(map(json.dumps, table)) + "\n]\n")


def jobs(source, output):
    palette = Palette(source)
    drawn = sketches.load_sketches(source, palette)
    entries = levels.load_levels(source, boards.load_figures(source, checked=False), palette)
    shared = sorted(Path(levels.__file__).parent.glob("*.py"))
    shared += [source / name for name in (PALETTE, boards.SHAPES, boards.FIGURES, levels.LEVELS)]

    for level in entries:
        if isinstance(level, levels.CycleLevel):
            continue
        if level.picture not in drawn:
            raise ContentError(f'{source / levels.LEVELS}: level {level.id}: there is no picture "{level.picture}"')
        sketch = drawn[level.picture]
        targets = [output / "Levels" / f"{levels.prefab_name(level)}.xml", output / f"{levels.paint_name(level)}.json"]
        yield Job(shared, targets, functools.partial(_write_level, level, sketch, palette, *targets), sketch.body)

    tables = [output / "Configs" / f"ConfigsV1_merge_{name}.json" for name in ("tbscrewlevel", "tbgallerypagereward")]
    yield Job([*shared, source / levels.REWARDS], tables, functools.partial(_write_tables, source, entries, *tables))
