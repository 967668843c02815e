"""What a content step is made of.

A step is a module in steps/ with a function ``jobs(source, output)`` that yields a Job for each piece of work. Both
arguments are folders, as pathlib paths. Jobs run in parallel processes, in no particular order.
"""

from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Sequence


class ContentError(Exception):
    """A fault in a source file. The message names the file and the place."""


@dataclass
class Job:
    """Makes `outputs` from `inputs` by calling `action()`.

    It runs again when the content of an input, of the step's module or `recipe` has changed. `recipe` is for whatever
    else decides the result, such as the parameters of one variant. The outputs' folders exist before the call.
    """

    inputs: Sequence[Path]
    outputs: Sequence[Path]
    action: Callable[[], None]
    recipe: str = ""
