"""The drawing format and the sound recipes."""

import array
import json
import math
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "content"))

import drawings
from pipeline import ContentError
from steps import audio, sprites


class SourceFolderTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))

    def write(self, name, text):
        path = self.folder / name
        path.parent.mkdir(exist_ok=True)
        path.write_text(text)


class DrawingTest(SourceFolderTest):
    def expand(self, sprites):
        self.write("_shared/palette.json", '{"green": "#40c040", "red": "#ff0000"}')
        self.write("_shared/parts.xml", '<sheet><define id="dot" c="red"><circle id="{{uid}}" fill="{{c}}"/></define></sheet>')
        self.write("kit/things.xml", f"<sheet>{sprites}</sheet>")
        return drawings.expand(self.folder)

    def test_a_variant_is_a_word_in_the_name_and_a_colour_in_each_placed_part(self):
        sprites = self.expand('<svg id="a_{{c}}" variants="c=green; c=red"><part is="dot" c="{{c}}" at="0 0; 5 5 -2"/></svg>')
        self.assertEqual(list(sprites), ["kit/a_green", "kit/a_red"])
        circles = ET.fromstring(sprites["kit/a_green"]).findall(".//{*}circle")
        self.assertEqual([circle.get("fill") for circle in circles], ["#40c040"] * 2)
        self.assertNotEqual(circles[0].get("id"), circles[1].get("id"))
        self.assertIn("scale(-2 2)", sprites["kit/a_green"])

    def test_a_fault_names_the_file_and_the_culprit(self):
        for sprites, culprit in [
            ('<svg id="a"><path fill="{{grene}}"/></svg>', "grene"),
            ('<svg id="a"><part is="dott"/></svg>', "dott"),
            ('<svg id="a"><part is="dot" colour="red"/></svg>', "colour"),
            ('<svg id="a"><path filter="url(#shaddow)"/></svg>', "shaddow"),
            ('<svg id="a"><part is="dot" at="1 x"/></svg>', "'x'"),
            ('<svg id="a" variants="c=red; c=green"/>', "kit/a"),
        ]:
            with self.subTest(culprit), self.assertRaisesRegex(drawings.DrawingError, f"things.xml.*{culprit}"):
                self.expand(sprites)


class HalfSizeTest(unittest.TestCase):
    def test_backdrops_and_large_sliced_panels_get_a_half_and_pictures_drawn_larger_do_not(self):
        slice_ = [150, 150, 150, 150]
        for measures, wanted in [
            ([1440, 2520, 0.5, 0.5, 0, 0, 0, 0], True),  # a backdrop
            ([1000, 1000, 0.5, 0.5, *slice_], True),  # a panel with a texture of its own
            ([720, 960, 0.5, 0.5, 0, 0, 0, 0], False),  # an illustration, which may be drawn larger than it is
            ([600, 600, 0.5, 0.5, *slice_], False),  # a panel that an atlas holds
            ([1001, 1000, 0.5, 0.5, *slice_], False),  # no whole half
        ]:
            with self.subTest(measures):
                self.assertEqual(sprites._has_half(measures), wanted)


class SoundTest(SourceFolderTest):
    def test_a_faint_recipe_comes_out_at_its_level_and_pitch(self):
        self.write("Audio/effects.txt", "ping level=-4\n  drop A4 length=1 gain=.01\n")
        (job,) = audio.jobs(self.folder, self.folder)
        job.action()
        raw = subprocess.run(["sox", job.outputs[0], "-t", "f32", "-"], capture_output=True, check=True).stdout
        start = array.array("f", raw)[: audio.RATE // 10]
        self.assertAlmostEqual(10 * math.log10(sum(s * s for s in start) / len(start)), -22, delta=0.5)
        self.assertAlmostEqual(sum(a < 0 <= b for a, b in zip(start, start[1:])), 44, delta=2)

    def test_a_faulty_recipe_names_its_line(self):
        for line in ["  tuba C4", "  bell H4", "  bell C4 lenght=1", "ping", "pong loud=1"]:
            self.write("Audio/effects.txt", f"ping\n{line}\n")
            with self.subTest(line), self.assertRaisesRegex(ContentError, "effects.txt:2"):
                list(audio.jobs(self.folder, self.folder))

    def test_a_score_that_rings_past_its_end_runs_into_its_start_without_a_click(self):
        # A chord held to the last beat still sounds when the loop comes round; cut off, it would click.
        self.write("Audio/effects.txt", "")
        self.write("Audio/ring.abc", "X:1\nM:4/4\nL:1/4\nQ:1/4=120\n% loop: 32 beats\nK:C\n%%MIDI program 0\n"
                   "z4 | z4 | z4 | z4 | z4 | z4 | z4 | [CEGc]4 |\n")
        (score,) = [job for job in audio.jobs(self.folder, self.folder) if job.outputs[0].stem == "ring"]
        score.action()
        raw = subprocess.run(["sox", score.outputs[0], "-t", "f32", "-"], capture_output=True, check=True).stdout
        samples = array.array("f", raw)
        self.assertEqual(len(samples), 2 * 16 * audio.RATE)
        for channel in (samples[0::2], samples[1::2]):
            steps = sorted(abs(b - a) for a, b in zip(channel, channel[1:]))
            self.assertGreater(max(abs(s) for s in channel[:100]), 0.01, "the ring is laid over the start")
            self.assertLess(abs(channel[0] - channel[-1]), steps[len(steps) * 99 // 100])

    def test_the_sound_table_and_the_clips_match(self):
        rows = json.loads((ROOT / "assets/Configs/ConfigsV1_merge_tbsound.json").read_text())
        clips = {job.outputs[0].stem for job in audio.jobs(ROOT / "assets", self.folder)}
        self.assertEqual({row["AssetName"] for row in rows}, clips)
