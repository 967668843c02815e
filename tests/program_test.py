"""Starts the real program the way a player does: program_test.py PROGRAM"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

PROGRAM = Path(sys.argv.pop(1))
PATIENCE = 60
NO_DISPLAY = {key: value for key, value in os.environ.items() if "DISPLAY" not in key and not key.startswith("SDL_")}
UNSEEN = NO_DISPLAY | {"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "no-such-driver"}


def handles(process, number):
    status = Path(f"/proc/{process.pid}/status").read_text()
    return int(status.split("SigCgt:")[1].split()[0], 16) >> (number - 1) & 1


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.arguments = ["--data-dir", "data", "--size", "180x320"]

    def expect_refusal(self, reason, environment, program=PROGRAM):
        result = subprocess.run(
            [program, *self.arguments], env=environment, cwd=self.folder, capture_output=True, text=True, timeout=PATIENCE
        )
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr, rf"\Aquill-hollow: .*{reason}.*\n\Z")

    def test_says_in_one_line_why_it_cannot_start(self):
        self.expect_refusal("no display", NO_DISPLAY)
        self.expect_refusal("Cannot open a window", NO_DISPLAY | {"DISPLAY": ":4977"})
        self.expect_refusal("OpenGL ES 3", NO_DISPLAY | {"SDL_VIDEODRIVER": "dummy"})
        self.expect_refusal("assets are missing", UNSEEN, shutil.copy(PROGRAM, self.folder))

    def start(self, number, environment=UNSEEN):
        """Starts the game and waits until it would take the signal `number`."""
        game = subprocess.Popen(
            [PROGRAM, *self.arguments],
            env=environment,
            cwd=self.folder,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL),
        )
        self.addCleanup(game.kill)
        deadline = time.monotonic() + PATIENCE
        while game.poll() is None and not handles(game, number) and time.monotonic() < deadline:
            time.sleep(0.05)
        return game

    def test_runs_alone_on_its_folder_and_quits_cleanly_on_a_signal(self):
        for number in (signal.SIGINT, signal.SIGTERM):
            game = self.start(number)
            self.expect_refusal("already running", UNSEEN)
            game.send_signal(number)
            self.assertEqual(game.wait(PATIENCE), 0)

    def test_keeps_its_data_for_its_owner_in_the_users_data_folder(self):
        self.arguments = ["--size", "180x320"]
        game = self.start(signal.SIGTERM, UNSEEN | {"XDG_DATA_HOME": str(self.folder / "xdg")})
        game.send_signal(signal.SIGTERM)
        self.assertEqual(game.wait(PATIENCE), 0)
        data = self.folder / "xdg/quill-hollow"
        self.assertEqual(data.stat().st_mode & 0o777, 0o700)
        self.assertTrue((data / "game.log").is_file())


if __name__ == "__main__":
    unittest.main()
