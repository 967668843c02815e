#!/usr/bin/env python3
"""Turns the text sources in assets/ into what the game loads: build_assets.py SOURCE OUTPUT"""

import functools
import hashlib
import importlib
import json
import multiprocessing
import subprocess
import sys
from pathlib import Path

from pipeline import ContentError

STEPS = Path(__file__).resolve().parent / "steps"

# Filled before the workers fork, so that actions may be closures.
_pending = []


@functools.cache
def _digest(path):
    return hashlib.sha1(Path(path).read_bytes()).hexdigest()


def _run(index):
    job = _pending[index]
    try:
        for path in job.outputs:
            path.parent.mkdir(parents=True, exist_ok=True)
        job.action()
    except (ContentError, OSError, subprocess.CalledProcessError) as error:
        return f"{job.outputs[0].name}: {error}"
    return None


def build(source, output):
    """Runs the jobs that are out of date, removes what no job makes any more and returns the errors."""
    record_path = output.with_name(output.name + ".json")
    recorded = json.loads(record_path.read_text()) if record_path.exists() else {}
    current = {}
    for step in sorted(STEPS.glob("*.py")):
        for job in importlib.import_module(f"steps.{step.stem}").jobs(source, output):
            parts = [job.recipe, *map(_digest, [step, *job.inputs])]
            stamp = hashlib.sha1("\n".join(parts).encode()).hexdigest()
            if any(recorded.get(str(path)) != stamp or not path.exists() for path in job.outputs):
                _pending.append(job)
            for path in job.outputs:
                if str(path) in current:
                    raise ContentError(f"{path.relative_to(output)} is made twice")
                current[str(path)] = stamp

    results = []
    if _pending:
        with multiprocessing.get_context("fork").Pool() as pool:
            results = pool.map(_run, range(len(_pending)), chunksize=1)
    for job, error in zip(_pending, results):
        for path in job.outputs if error else []:
            del current[str(path)]

    output.mkdir(parents=True, exist_ok=True)
    for path in output.rglob("*"):
        if path.is_file() and str(path) not in current:
            path.unlink()
    record_path.write_text(json.dumps(current))
    return [error for error in results if error]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        errors = build(Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve())
    except ContentError as error:
        errors = [str(error)]
    sys.exit("\n".join(f"error: {error}" for error in errors) or None)


if __name__ == "__main__":
    main()
