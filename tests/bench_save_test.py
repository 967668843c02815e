"""The bench's save part, in a process of its own as a whole run starts it: bench_save_test.py BENCH

Its requests are timed while the game's own units of work go on committing on the save's writer thread, as the clock's
does when a season opens; under ThreadSanitizer a part that shares anything with that thread unguarded fails here.
"""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

BENCH = Path(sys.argv.pop(1))
PATIENCE = 300
QUIET = os.environ | {"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}


def run(*arguments):
    return subprocess.run([BENCH, *arguments], env=QUIET, capture_output=True, text=True, timeout=PATIENCE)


class SavePart(unittest.TestCase):
    def test_times_each_request_to_the_disk(self):
        with tempfile.TemporaryDirectory() as folder:
            save = Path(folder) / "save"
            prepared = run("--part", "prepare", "--data-dir", save)
            self.assertEqual(prepared.returncode, 0, prepared.stderr[-4000:])
            measured = run("--part", "save", "--data-dir", save)
            self.assertEqual(measured.returncode, 0, measured.stderr[-4000:])
        reports = dict(line.split() for line in measured.stdout.splitlines())
        self.assertEqual(sorted(reports), ["floor_ms", "request_frame_ms", "request_ms"])
        request, frame = float(reports["request_ms"]), float(reports["request_frame_ms"])
        self.assertGreater(frame, 0)
        self.assertGreater(request, frame)
        self.assertGreater(float(reports["floor_ms"]), 0)


if __name__ == "__main__":
    unittest.main()
