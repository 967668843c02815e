"""The check that includes run one way between the layers."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools"))

import check_includes


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        (self.root / "src").mkdir()

    def write(self, name, *includes):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("".join(f"#include {line}\n" for line in includes) + "int x;\n")

    def test_includes_that_run_down_the_layers_pass(self):
        self.write("src/GameLogic/Home/Home.cpp", '"GameLogic/Home/Home.h"', '"GameProto/Config/Tables.h"', "<vector>")
        self.write("src/Platform/Render/Gl.cpp", "<GLES3/gl3.h>", "<SDL.h>")
        self.write("tests/GameLogic/HomeTests.cpp", '"HomeTest.h"', '"Support/GameProto/Tables.h"', '"Support/Fake.h"')
        self.write("tests/Support/GameLogic/World.cpp", '"Support/GameProto/Tables.h"', '"GameLogic/Home/Home.h"')
        self.write("tools/playtest/Player.cpp", '"GameLogic/Home/Home.h"', "<CLI/App.hpp>")
        self.write("tools/levelcheck/Attempt.cpp", '"playtest/LevelBot.h"')
        self.write("bench/Floor.cpp", '"playtest/Player.h"', "<SDL.h>")
        self.write("src/GameLogic/Procedure/Wiring.cpp", '"GameLogic/Procedure/Wiring.h"', '"GameLogic/Data/Wiring.h"')
        self.write("src/GameLogic/Data/Wiring.cpp", '"GameLogic/Data/Wiring.h"')
        self.assertEqual(check_includes.faults(self.root), [])

    def test_every_include_against_the_layers_is_named_with_its_file_and_line(self):
        cases = [
            ("src/Platform/Core/Node.h", '"GameBase/Utils.h"', "GameBase lies above Platform"),
            ("src/GameMain/Constant.cpp", '"GameProto/EventArgs.h"', "GameProto lies above GameMain"),
            ("src/GameLogic/Home/A.cpp", '"Main/main.h"', "Main lies above GameLogic"),
            ("src/GameLogic/LocalServer/Rules.cpp", '"GameLogic/Framework/Form.h"', "knows no screen"),
            ("src/GameLogic/Home/B.cpp", '"playtest/Player.h"', "neither its tests nor its tools"),
            ("src/GameBase/C.cpp", '"Support/Fake.h"', "neither its tests nor its tools"),
            ("src/GameLogic/Home/D.h", "<sqlite3.h>", "GameLogic/LocalServer/"),
            ("src/Platform/Text/E.h", "<hb.h>", "source files of Platform/Text/"),
            ("tests/GameBase/UtilsTests.cpp", '"GameLogic/Home/Home.h"', "GameLogic lies above GameBase"),
            ("tests/Platform/F.cpp", '"Support/GameLogic/World.h"', "GameLogic lies above Platform"),
            ("tests/Support/G.cpp", '"GameBase/Utils.h"', "GameBase lies above Platform"),
            ("tools/savedump/main.cpp", "<SDL.h>", "source files of Platform/Host/"),
            ("src/GameBase/Utils.cpp", '"Utils.h"', "names its layer first"),
            ("tests/Platform/G.cpp", '"../../src/GameLogic/X.h"', "from the top"),
        ]
        for number, (file, included, why) in enumerate(cases):
            with self.subTest(file=file):
                self.write(file, "<vector>", included)
                found = check_includes.faults(self.root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"{file}:2: error: may not include {included[1:-1]}", found[0])
                self.assertIn(why, found[0])
                (self.root / file).unlink()

    def test_a_source_whose_own_header_lies_in_another_folder_fails(self):
        cases = [
            ("src/GameLogic/Procedure/Wiring.cpp", '"GameLogic/Data/Wiring.h"', "not GameLogic/Data/"),
            ("src/GameProto/Net/Cache.Store.cpp", '"GameProto/Config/Cache.h"', "not GameProto/Config/"),
        ]
        for file, included, why in cases:
            with self.subTest(file=file):
                self.write(file, included, "<vector>")
                found = check_includes.faults(self.root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"{file}:1: error: may not include {included[1:-1]}", found[0])
                self.assertIn(why, found[0])
                (self.root / file).unlink()

    def test_the_folders_of_the_game_logic_include_only_down_their_order(self):
        self.write("src/GameLogic/Home/A.cpp", '"GameLogic/Screw/Level.h"', '"GameLogic/Framework/Form.h"')
        self.write("src/GameLogic/Utility/B.cpp", '"GameLogic/Data/RewardItem.h"', '"GameLogic/Localization/Text.h"')
        self.write("src/GameLogic/Mediator/C.cpp", '"GameLogic/Debug/Doors.h"', '"GameLogic/LocalServer/Rules.h"')
        self.write("tests/GameLogic/D.cpp", '"GameLogic/Procedure/GameApp.h"')
        self.assertEqual(check_includes.faults(self.root), [])
        cases = [
            ("src/GameLogic/Framework/UiMgr/E.cpp", '"GameLogic/Manager/SceneTransition.h"', "Manager/ lies above"),
            ("src/GameLogic/Data/F.cpp", '"GameLogic/Utility/ResourceHelper.h"', "Utility/ lies above"),
            ("src/GameLogic/Manager/G.cpp", '"GameLogic/Store/Offers.h"', "Store/ lies above"),
            ("src/GameLogic/Anim/H.h", '"GameLogic/Framework/UIExtension.h"', "Framework/ lies above"),
            ("src/GameLogic/Screw/I.h", '"GameLogic/Home/UIMain.h"', "Home/ lies above"),
            ("src/GameLogic/Dressing/J.cpp", '"GameLogic/LocalServer/Bridges.h"', "LocalServer/ lies above"),
            ("src/GameLogic/SDK/K.cpp", '"GameLogic/Analytics/VemtRecord.h"', "Analytics/ lies above"),
            ("src/GameLogic/Passes/I.cpp", '"GameLogic/Procedure/GameApp.h"', "Procedure/ lies above"),
            ("src/GameLogic/Home/J.cpp", '"GameLogic/Attic/K.h"', "Attic/ stands nowhere"),
            ("src/GameLogic/Attic/L.cpp", '"GameLogic/Data/RewardItem.h"', "Attic/ stands nowhere"),
        ]
        for file, included, why in cases:
            with self.subTest(file=file):
                self.write(file, included)
                found = check_includes.faults(self.root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"{file}:1: error: may not include {included[1:-1]}", found[0])
                self.assertIn(why, found[0])
                (self.root / file).unlink()

    def test_pairs_are_folders_that_reach_each_other_directly_or_round_a_loop(self):
        self.write("src/GameLogic/Store/A.cpp", '"GameLogic/Chest/B.h"', '"GameLogic/Store/C.h"')
        self.write("src/GameLogic/Chest/B.h", '"GameLogic/Store/C.h"')
        self.write("src/GameLogic/Guide/D.cpp", '"GameLogic/Screw/E.h"')
        self.write("src/GameLogic/Screw/E.h", '"GameLogic/Lives/F.h"', '"GameLogic/Data/G.h"')
        self.write("src/GameLogic/Lives/F.h", '"GameLogic/Guide/H.h"')
        self.write("src/GameLogic/Data/G.h", "<vector>")
        self.assertEqual(
            check_includes.tangled(self.root),
            [("Chest", "Store"), ("Guide", "Lives"), ("Guide", "Screw"), ("Lives", "Screw")],
        )

    def test_the_pairs_command_fails_on_a_pair_that_is_not_explained(self):
        script = ROOT / "tools" / "check_includes.py"
        self.write("src/GameLogic/Store/A.cpp", '"GameLogic/Chest/B.h"')
        self.write("src/GameLogic/Chest/B.cpp", '"GameLogic/Store/A.h"')
        result = subprocess.run([sys.executable, "-B", script, "--pairs", self.root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Chest Store  (not explained)", result.stdout)
        self.assertIn("1 pairs", result.stdout)
        result = subprocess.run([sys.executable, "-B", script, self.root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("Chest/ and Store/ include each other", result.stderr)
        self.assertEqual(subprocess.run([sys.executable, "-B", script, "--pairs", ROOT], capture_output=True).returncode, 0)

    def test_an_indented_include_is_read_too(self):
        self.write("src/Platform/Core/H.cpp")
        (self.root / "src/Platform/Core/H.cpp").write_text('#if A\n#  include "GameLogic/X.h"\n#endif\n')
        self.assertEqual(len(check_includes.faults(self.root)), 1)

    def test_the_command_fails_on_a_fault_and_on_a_folder_that_is_not_the_project(self):
        script = ROOT / "tools" / "check_includes.py"
        self.write("src/Platform/Core/I.cpp", '"GameBase/Utils.h"')
        for folder in (self.root, self.root / "src"):
            with self.subTest(folder=folder):
                result = subprocess.run([sys.executable, "-B", script, folder], capture_output=True, text=True)
                self.assertEqual(result.returncode, 1)
                self.assertTrue(result.stderr.strip())
        self.assertEqual(subprocess.run([sys.executable, "-B", script, ROOT]).returncode, 0)


if __name__ == "__main__":
    unittest.main()
