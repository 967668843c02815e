"""contentcheck finds each kind of fault and names its place: contentcheck_test.py CONTENTCHECK"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

PROGRAM = Path(sys.argv[1])

# The asset, a pattern in it, what replaces its first match, and what must then be said.
DAMAGE = [
    ("Levels/Level2.xml", r"<HoleItem[^>]*/>", "", r"row 2 .*holes do not paint"),
    ("Levels/Level3.xml", r'(name="Hole\w*" pos=")', r"\g<1>9", r"row 3 .*is outside its board"),
    ("Templates/Launcher/UIPolicy.xml", "quill_glad", "quill_gone", r"UIPolicy.xml:\d+: .*quill_gone"),
    ("Templates/Launcher/UILoadTip.xml", "launch_retry", "launch_nothing", r"UILoadTip: there is no text launch_nothing"),
    ("Localization/Launcher.tsv", "\t離開", "", r"Launcher.tsv:\d+: a line holds"),
    ("Configs/*tbsound.json", r'"AssetName": "', '"AssetName": "no_', r"TbSound, row \d+: no clip no_"),
    ("Configs/*tbsignin.json", r'("Goods": \[\{"Id": )', r"\g<1>9", r"tbsignin/\d+/Goods/0/Id: there are no goods"),
    ("Configs/*leveladvance.json", '"Level": 6', '"Level": 7', r"row 2: its button opens at level 6\n.*third layer"),
    ("Configs/*uiform.json", r'("UIAlert".*"Mutex": )false', r"\1true", r"UIAlert: .*wait on each other"),
    ("Configs/*uiform.json", r'("UISimpleReward",.*Instance": )true', r"\1false", r"UISimpleReward: .*would not open"),
]

with tempfile.TemporaryDirectory() as overlay:
    assets = PROGRAM.parent / "assets"
    for name, pattern, replacement, _ in DAMAGE:
        (source,) = assets.glob(name)
        damaged = Path(overlay) / source.relative_to(assets)
        # Several faults may go into one file.
        text, count = re.subn(pattern, replacement, (damaged if damaged.exists() else source).read_text(), count=1)
        assert count == 1, f"{name} no longer has {pattern}"
        damaged.parent.mkdir(parents=True, exist_ok=True)
        damaged.write_text(text)
    result = subprocess.run([PROGRAM, "--overlay", overlay], capture_output=True, text=True)

unsaid = [message for *_, message in DAMAGE if not re.search(message, result.stderr)]
if unsaid or result.returncode != 1:
    sys.exit(f"{result.stderr}\nExit code {result.returncode}. Not reported: {unsaid}")
