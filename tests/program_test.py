"""Starts the real program the way a player does: program_test.py PROGRAM"""

import ctypes
import os
import select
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
LIBC = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1
NO_DISPLAY = {key: value for key, value in os.environ.items() if "DISPLAY" not in key and not key.startswith("SDL_")}
UNSEEN = NO_DISPLAY | {"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "no-such-driver"}


class WindowAttributes(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in ("x", "y", "width", "height", "border_width", "depth")] + [
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def dies_with_its_parent():
    """Run in a child before it starts: it is killed if the test itself dies, so that nothing outlives the test."""
    LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


# A window may go between listing the root's children and asking after it (a program probing its visuals makes and
# drops windows as it starts). Xlib's own handler would end this process on that error, leaving the server and the
# game behind; this one lets the call fail, which the caller already handles.
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
IGNORE_X_ERROR = X_ERROR_HANDLER(lambda display, error: 0)


class Desktop:
    """An X server of our own, talked to as a window manager would."""

    IS_VIEWABLE = 2
    CLIENT_MESSAGE = 33

    def __init__(self, test):
        server = shutil.which("Xvfb")
        try:
            self.x = ctypes.CDLL("libX11.so.6")
        except OSError:
            self.x = None
        if not server or not self.x:
            test.skipTest("no Xvfb or no libX11 here")
        self.declare()
        read, write = os.pipe()
        command = [server, "-displayfd", str(write), "-screen", "0", "400x700x24", "-nolisten", "tcp"]
        xvfb = subprocess.Popen(
            command,
            pass_fds=[write],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            preexec_fn=dies_with_its_parent,
        )
        os.close(write)
        test.addCleanup(xvfb.wait)
        test.addCleanup(xvfb.terminate)
        with os.fdopen(read) as answer:
            number = answer.readline().strip() if select.select([answer], [], [], PATIENCE)[0] else ""
        self.name = f":{number}"
        self.display = self.x.XOpenDisplay(self.name.encode()) if number else None
        if not self.display:
            test.skipTest("Xvfb gave no display")
        test.addCleanup(self.x.XCloseDisplay, self.display)

    def declare(self):
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        windows = ctypes.POINTER(ctypes.c_ulong)
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [windows] * 2 + [
            ctypes.POINTER(windows),
            ctypes.POINTER(ctypes.c_uint),
        ]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XSetErrorHandler.restype = ctypes.c_void_p
        x.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        x.XSetErrorHandler(IGNORE_X_ERROR)

    def shown_windows(self):
        root, parent, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        children = ctypes.POINTER(ctypes.c_ulong)()
        root_window = self.x.XDefaultRootWindow(self.display)
        self.x.XQueryTree(self.display, root_window, root, parent, children, count)
        found = []
        for window in children[: count.value]:
            attributes = WindowAttributes()
            shown = self.x.XGetWindowAttributes(self.display, window, attributes) and attributes.map_state
            if shown == self.IS_VIEWABLE:
                found.append(window)
        if children:
            self.x.XFree(children)
        return found

    def ask_to_close(self, window):
        """Sends what the close button of a window manager sends."""
        event = XEvent()
        event.client.type = self.CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = self.x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = self.x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.display, window, 0, 0, event)
        self.x.XSync(self.display, 0)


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

        def prepare():
            signal.signal(signal.SIGINT, signal.SIG_DFL)
            dies_with_its_parent()

        game = subprocess.Popen([PROGRAM, *self.arguments], env=environment, cwd=self.folder, preexec_fn=prepare)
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

    def test_ends_when_its_window_is_closed(self):
        desktop = Desktop(self)
        game = self.start(signal.SIGTERM, NO_DISPLAY | {"DISPLAY": desktop.name, "SDL_AUDIODRIVER": "no-such-driver"})
        deadline = time.monotonic() + PATIENCE
        while game.poll() is None and not desktop.shown_windows() and time.monotonic() < deadline:
            time.sleep(0.05)
        windows = desktop.shown_windows()
        self.assertEqual(len(windows), 1)
        desktop.ask_to_close(windows[0])
        self.assertEqual(game.wait(PATIENCE), 0)


if __name__ == "__main__":
    unittest.main()
