"""The speakers' pictures and the villagers they stand for."""

import json
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "content"))

import drawings

ASSETS = ROOT / "assets"
# What of character 1 shows above the talk panel: the rest of her is hidden behind it.
SHOWN_SLOTS = {"hair_back", "hair_front", "top", "sleeve_l", "sleeve_r", "face", "eyes", "brows", "mouth", "cheeks"}
POPPY = ["plot/poppy", "atlas_ic_feed_back_avatar/girl"]


def table(name):
    return {row["Id"]: row for row in json.loads((ASSETS / "Configs" / f"ConfigsV1_merge_{name}.json").read_text())}


def default_sprites():
    """The sprites character 1 shows before any choice, by the skeleton and the default accessories."""
    skeleton = ET.parse(ASSETS / "Animations" / "Human" / "Character1.xml").getroot()
    shown = {slot.get("sprite") for slot in skeleton.iter("Slot") if slot.get("name") in SHOWN_SLOTS}
    shown.discard(None)
    skins = {skin.get("name"): skin for skin in skeleton.iter("Skin")}
    accessories, skin_rows = table("tbhumanacc"), table("tbhumanskin")
    for accessory in table("tbhumanmodel")[1]["DefaultSkins"]:
        for skin_id in accessories[accessory]["Skins"]:
            for attach in skins[skin_rows[skin_id]["Skin"]].iter("Attach"):
                if attach.get("slot") in SHOWN_SLOTS:
                    shown.add(attach.get("sprite"))
    return shown


GEOMETRY = ("d", "cx", "cy", "r", "rx", "ry", "x", "y", "width", "height")


def shapes(svg):
    """Each shape of a drawing, by its geometry and whatever plain colours it is painted in."""
    found = set()
    for element in ET.fromstring(svg).iter():
        tag = element.tag.rsplit("}", 1)[-1]
        if tag in ("path", "circle", "ellipse", "rect"):
            colours = tuple(element.get(key, "") for key in ("fill", "stroke") if element.get(key, "").startswith("#"))
            found.add((tag, tuple(element.get(key) for key in GEOMETRY), colours))
    return found


class PoppyTest(unittest.TestCase):
    def test_every_picture_of_poppy_speaking_shows_the_villager_as_she_starts(self):
        sprites = drawings.expand(ASSETS / "Art")
        looks = default_sprites()
        self.assertTrue({"human_1/bob_back", "human_1/bob_front", "human_1/jumper", "human_1/face"} <= looks)
        for picture in POPPY:
            drawn = shapes(sprites[picture])
            for sprite in sorted(looks):
                with self.subTest(picture=picture, sprite=sprite):
                    self.assertTrue(shapes(sprites[sprite]))
                    self.assertLessEqual(shapes(sprites[sprite]), drawn)


if __name__ == "__main__":
    unittest.main()
