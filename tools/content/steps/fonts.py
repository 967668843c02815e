"""Copies the installed fonts, so that the built assets are complete wherever they are taken."""

import functools
import shutil
from pathlib import Path

from pipeline import ContentError, Job

FOLDERS = [Path("/usr/share/fonts"), Path("/usr/local/share/fonts"), Path.home() / ".local/share/fonts"]
FONTS = {"Quicksand-Bold.ttf": "fonts-quicksand", "wqy-microhei.ttc": "fonts-wqy-microhei"}


def jobs(source, output):
    for name, package in FONTS.items():
        installed = next((path for folder in FOLDERS for path in sorted(folder.rglob(name))), None)
        if installed is None:
            raise ContentError(f"the font {name} is not installed (Debian package {package})")
        target = output / "Fonts" / name
        yield Job([installed], [target], functools.partial(shutil.copyfile, installed, target))
