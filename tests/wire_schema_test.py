"""The schema files themselves encode as peers expect: wire_schema_test.py PROTOC SOURCE_FOLDER

Each case is a message in text form and the bytes that its fields' numbers, types and labels call for. The compiler
encodes it from proto/ alone, so a field with a wrong number, type or label shows here whatever the C++ does.
"""

import subprocess
import sys
import unittest
from pathlib import Path

PROTOC = sys.argv.pop(1)
SOURCE = Path(sys.argv.pop(1))

CASES = [
    # Explicit presence: a counter set to 0 travels.
    ("enum", "PlayerCounter", "Coin: 0", "10 00"),
    ("enum", "PlayerCounter", "Diamond: 5 Live: -1", "20 05 28 ff ff ff ff ff ff ff ff ff 01"),
    # Goods are a map on the wire, kept in order as entries.
    ("enum", "Reward", "Goods { key: 7 value: 2 }", "1a 04 08 07 10 02"),
    ("enum", "Reward", "Goods { key: 9 value: 1 } Goods { key: 3 value: 0 }", "1a 04 08 09 10 01 1a 02 08 03"),
    ("enum", "Position", "X: 1", "0d 00 00 80 3f"),
    # Numbers after the gaps of the player record: 8, 14, 19 and 22.
    ("game", "S2C_PlayerInfo", 'Country: "a" FamilyId: 1 LiveLimit: 5 Setting: 128',
     "42 01 61 70 01 98 01 05 b0 01 80 01"),
    ("game", "S2C_HeadFrameInfo", "UnlockAvatar: [1, 2, 3]", "12 03 01 02 03"),
    ("game", "C2S_Auth", "QVSimulator: 0", "20 00"),
    ("game", "S2C_Tick", "LiveCdEndTime: 0", "28 00"),
    ("game", "LogBatchItem", "UseType: UsageCommon Del: 0", "38 00 40 00"),
    ("game", "S2C_LevelUpdate", "Reward {}", "22 00"),
    ("game", "S2C_DaySignInfo", "AccumulateReward { key: 7 value { State: Signed } }", "2a 06 08 07 12 02 10 01"),
    ("game", "C2S_FloatAdsReward", "Vip: 1", "08 01"),
    ("game", "C2S_CosPutToken", "", ""),
    ("game", "CosTokenInfo", "PathFileExist: false", "40 00"),
    ("game", "MailList", "Mails { key: 5 value {} }", "0a 04 08 05 12 00"),
    ("http", "C2S_HTTP_EmailDeleteReaded", "Ids: [1, 300]", "0a 03 01 ac 02"),
    ("http", "S2C_HTTP_Login", "UserId: 12 AvatarFrameId: 3", "10 0c 50 03"),
    ("screw", "C2S_ScrewInfo", "", ""),
    ("store", "S2C_StoreData", "ErrCode: Param_Error", "08 01"),
    ("activity", "S2C_FashionPassInfo", "info { VipLevel: 1 }", "1a 02 38 01"),
]


def encode(schema, message, text):
    result = subprocess.run(
        [PROTOC, f"-I{SOURCE}", f"--encode=pb.{message}", f"proto/{schema}.proto"],
        input=text.encode(),
        capture_output=True,
        check=True,
    )
    return result.stdout.hex(" ")


class WireSchemaTest(unittest.TestCase):
    def test_fields_encode_as_their_tables_say(self):
        for schema, message, text, expected in CASES:
            with self.subTest(message=message, text=text):
                self.assertEqual(encode(schema, message, text), expected)

    def test_every_file_is_of_one_package_and_imports_only_the_shared_values(self):
        for path in sorted((SOURCE / "proto").glob("*.proto")):
            with self.subTest(path.name):
                content = path.read_text()
                self.assertIn('syntax = "proto3";', content)
                self.assertIn("package pb;", content)
                self.assertIn('option go_package = "./pb";', content)
                self.assertIn('option csharp_namespace = "Vemtora.Net";', content)
                imports = [line for line in content.splitlines() if line.startswith("import ")]
                self.assertEqual(imports, [] if path.name == "enum.proto" else ['import "proto/enum.proto";'])


if __name__ == "__main__":
    unittest.main()
