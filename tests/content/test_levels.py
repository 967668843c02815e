"""Board shapes, level rules, and the division of pictures into paint steps."""

import json
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "content"))

from pipeline import ContentError
from puzzle import boards, geometry, levels, pictures, sketches, template
from puzzle.source import Palette

PALETTE = Palette(ROOT / "assets")
SHAPES = {
    "bar": boards.parse_shape("bar", "bar 5 | -1.9,0 1.9,0 | -1.9,0 0,0 1.9,0"),
    "wedge": boards.parse_shape("wedge", "poly .2 0,0 3,0 0,3 | .8,.8"),
    "ring": boards.parse_shape("ring", "ring 3 1.8 | 0,2.4"),
    "dot": boards.parse_shape("dot", "disc .7 | 0,0"),
}
FIGURES = {
    name: boards.parse_figure(text, SHAPES)
    for name, text in {"two": "bar/2 0 0", "three": "bar/3 0 0", "four": "bar/2 2 0 90 mirror"}.items()
}


def picture_of(step_count, *lines):
    sketch = sketches.Sketch("test")
    for line in lines:
        sketch.add(line, PALETTE)
    return pictures.divide(sketch.render(), step_count, PALETTE)


def load(text):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / levels.LEVELS
        path.parent.mkdir()
        path.write_text(text)
        return levels.load_levels(Path(folder), FIGURES, PALETTE)


class BoardTest(unittest.TestCase):
    def test_holes_must_hold_whole_screws(self):
        for text, message in [
            ("bar 3 | 1.3,0", "stick out"),
            ("ring 3 1.8 | 0,0", "stick out"),
            ("bar 3 | 0,0 .8,0", "apart"),
        ]:
            with self.subTest(text), self.assertRaisesRegex(ValueError, message):
                boards.parse_shape("shape", text)

    def test_boards_of_a_layer_keep_apart_and_inside_the_field(self):
        boards.check_figure(boards.parse_figure("ring/1 0 0; dot/1 0 0", SHAPES))
        for text, message in [
            ("bar/2 0 0; bar/2 0 0 90", "touches"),
            ("ring/1 0 0; dot/1 1.3 0", "touches"),
            ("bar/2 3 0", "leaves the field"),
        ]:
            with self.subTest(text), self.assertRaisesRegex(ValueError, message):
                boards.check_figure(boards.parse_figure(text, SHAPES))

    def test_a_mirrored_board_is_the_mirror_image(self):
        left, right = boards.parse_figure("wedge/1 1 0 20 mirror", SHAPES)
        for (x, y), twin in zip(right.area()[0], left.area()[0]):
            self.assertAlmostEqual(-x, twin[0])
            self.assertAlmostEqual(y, twin[1])

    def test_a_rings_collider_leaves_its_opening_free(self):
        collider = [SHAPES["ring"].collider()]
        for angle in range(5, 360, 10):
            self.assertGreater(geometry.depth(geometry.polar(2.4, angle), collider), 0)
            self.assertLess(geometry.depth(geometry.polar(1.7, angle), collider), 0)


class LevelTest(unittest.TestCase):
    def test_broken_rules_are_reported_with_their_line(self):
        sound = "2: a normal | four+two | FirstLayerScrewSetCount=1\n"
        first = "1: b easy | three three | lesson=first FirstLayerScrewSetCount=1"
        for line, message in [
            ("3: b normal | three four two | FirstLayerScrewSetCount=1", "group 2"),
            ("3: b normal | three | FirstLayerScrewSetCount=1", "two paint steps"),
            ("3: b normal | three three", "first layer is too small"),
            ("3: b normal |" + " three" * 16, "1 to 15 layers"),
            ("3: b normal | three three | Speed=2", 'no setting "Speed"'),
            ("3: b normal | three three | FirstLayerScrewSetCount=1 lesson=clear", "third layer"),
            (first + " FirstLayerColors=poppy", "Brown"),
            ("90001: b easy | two", "intro levels come first"),
            ("4: like 2", "at least 3 before"),
        ]:
            with self.subTest(line), self.assertRaisesRegex(ContentError, f"levels.txt:2: .*{message}"):
                load(sound + line)
        with self.assertRaisesRegex(ContentError, "lent an intro level"):
            load("90001: b easy | three three\n" + sound + "5: like 2")

    def test_an_intro_level_has_one_screw_for_each_step(self):
        (level,) = load("90001: a easy | three")
        picture = picture_of(level.step_count, "poppy: box 0 0 20 20", "sky: box 30 0 3 3")
        holes = ET.fromstring(template.to_xml(level, picture)).iter("HoleItem")
        self.assertCountEqual([hole.get("ScrewColor") for hole in holes], ["Red", "Red", "Blue"])


class PictureTest(unittest.TestCase):
    def test_every_cell_is_in_exactly_one_entry(self):
        lines = "ground: #ffffff #ddeeff", "poppy: disc 30 20 15", "meadow: box 0 40 60 5", "midnight: dots 2 0 0"
        entries = json.loads(pictures.to_json(picture_of(7, *lines)))["textures"]
        self.assertEqual([entry["specialKey"] for entry in entries], [0] * 7 + [2, 1])
        self.assertEqual(len({entry["step"] for entry in entries}), len(entries))
        cells = [[(sample["gridX"], sample["gridY"]) for sample in entry["samples"]] for entry in entries]
        self.assertEqual(sorted(sum(cells, [])), [(x, y) for x in range(60) for y in range(45)])
        self.assertCountEqual(cells[7], [(0, 44), (1, 44), (0, 43), (1, 43)], "row 0 is the bottom")

    def test_steps_follow_patches_and_are_stitched_without_jumps(self):
        picture = picture_of(2, "poppy: box 0 0 6 5; box 20 0 4 5")
        self.assertEqual([len(cells) for _, cells in picture.steps], [30, 20])
        for _, cells in picture.steps:
            self.assertEqual({abs(a[0] - b[0]) + abs(a[1] - b[1]) for a, b in zip(cells, cells[1:])}, {1})

    def test_unplayable_pictures_are_refused(self):
        with self.assertRaisesRegex(ValueError, "too alike"):
            picture_of(2, "poppy: box 0 0 5 5", "rust: box 9 0 5 5")
        with self.assertRaisesRegex(ValueError, "too few stitches"):
            picture_of(3, "poppy: box 0 0 3 4")
