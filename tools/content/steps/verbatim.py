"""Sources that the game reads as they are written."""

import functools
import shutil

from pipeline import Job

PATTERNS = ["Templates/**/*", "Animations/**/*", "Sequences/**/*", "Data/**/*", "Localization/**/*", "Configs/**/*.json"]


def jobs(source, output):
    for pattern in PATTERNS:
        for path in source.glob(pattern):
            if path.is_file():
                target = output / path.relative_to(source)
                yield Job([path], [target], functools.partial(shutil.copyfile, path, target))
