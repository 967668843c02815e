"""contentcheck finds each kind of fault and names its place: contentcheck_test.py CONTENTCHECK"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

PROGRAM = Path(sys.argv[1])

# The asset, a pattern in it, what replaces its first match, and what must then be said. Damage to the same asset
# adds up.
DAMAGE = [
    ("Levels/Level2.xml", r"<HoleItem[^>]*/>", "", r"row 2 .*holes do not paint"),
    ("Levels/Level2.xml", r"<HoleItem[^>]*/>", "", r"row 2 .*a group has \d+ holes, which make no whole sets"),
    ("Levels/Level3.xml", r'(name="Hole\w*" pos=")', r"\g<1>9", r"row 3 .*is outside its board"),
    ("Levels/Level4.xml", r'(name="Board2" pos=")[^"]*', r"\g<1>0 -2", r"row 4 .*Layer1/Boards/Board2 overlaps Board1"),
    ("Levels/Level5.xml", r'(?s)(name="Hole1" pos="([^"]*)".*?name="Hole2" pos=")[^"]*', r"\g<1>\g<2>",
     r"row 5 .*Hole2 touches another hole"),
    ("Levels/Level7.xml", r'FirstLayerScrewSetCount="\d+"', 'FirstLayerScrewSetCount="9"', r"row 7 .*too small"),
    ("Levels/Level12.xml", "@Layers/Layer1", "@Layers/Layer2", r"row 12 .*the groups are out of order"),
    ("Levels/Level1.xml", 'FirstLayerColors="Brown"', 'FirstLayerColors="Red"', r"row 1 .*Brown is not among"),
    ("Levels/Level1.xml", 'FirstLayerScrewSetCount="1"', 'FirstLayerScrewSetCount="2"', r"row 1 .*exactly 6 screws"),
    ("Levels/Level90002.xml", 'ScrewColor="Green"', 'ScrewColor="Blue"', r"row 90002 .*not those of its steps"),
    ("Pictures/whale.json", r'"step":2,', '"step":1,', r"row 8 .*two steps 1"),
    ("Pictures/ladybird.json", r'"gridX":\d+', '"gridX":60', r"row 9 .*\(60, \d+\) lies outside the grid"),
    ("Configs/*tbscrewlevel.json", '"GuideName": "ScrewGuideFirst"', '"GuideName": ""', r"row 1 .*not ScrewGuideFirst"),
    ("Configs/*tbscrewlevel.json", r'("ID": 1, .*?"Difficuty": )\d', r"\g<1>4", r"row 1 .*cannot be a hard level"),
    ("Configs/*tbscrewlevel.json", r'("ID": 61, .*?"ScrewCount": )\d+', r"\g<1>80",
     r"row 61 .*no earlier level has 80"),
    ("Configs/*tbscrewlevel.json", r'("ID": 90003, "PageIndex": )0', r"\g<1>1", r"row 90003: the intro levels"),
    ("Configs/*tbscrewlevel.json", r'("ID": 21, "PageIndex": )3', r"\g<1>4", r"row 21 .*without gaps"),
    ("Configs/*tbscrewlevel.json", r'("ID": 22, .*?"Coin": )100', r"\g<1>0", r"row 22 .*pays too little"),
    ("Templates/Launcher/UIPolicy.xml", "quill_glad", "quill_gone", r"UIPolicy.xml:\d+: .*quill_gone"),
    ("Templates/Launcher/UILoadTip.xml", "launch_retry", "launch_nothing", r"UILoadTip: there is no text launch_nothing"),
    ("Localization/Launcher.tsv", "\t離開", "", r"Launcher.tsv:\d+: a line holds"),
    ("Configs/*tbgallerypagereward.json", '"PageIndex": 12', '"PageIndex": 13', r"row 111 .*page 12 has no reward"),
    ("Configs/*tbtiptransition.json", "tip_trans_con_space", "tip_trans_con_none",
     r"TbTipTransition, row 2: no template"),
    ("Configs/*tbmailcontent.json", '"ID": 1006', '"ID": 1007', r"TbMailContent, row 1006: the pass's mail is missing"),
    ("Configs/*tbmailcontent.json", '"ic_pass"', '"ic_passed"', r"TbMailContent, row 1007: its sprite is missing"),
    ("Templates/Flies/effect_spine_coinfly.xml", '"audio_coins_gain"', '"audio_coins_gone"',
     r"coinfly: no sound audio_coins_gone"),
    ("Configs/*tbsound.json", r'"AssetName": "', '"AssetName": "no_', r"TbSound, row \d+: no clip no_"),
    ("Configs/*tbsignin.json", r'("Goods": \[\{"Id": )', r"\g<1>9", r"tbsignin/\d+/Goods/0/Id: there are no goods"),
    ("Configs/*leveladvance.json", '"Level": 6', '"Level": 7', r"row 2: its button opens at level 6\n.*third layer"),
    ("Configs/*uiform.json", r'("UIAlert".*"Mutex": )false', r"\1true", r"UIAlert: .*wait on each other"),
    ("Configs/*uiform.json", r'("UISimpleReward",.*Instance": )true', r"\1false", r"UISimpleReward: .*would not open"),
    ("Configs/*tbdresshouse.json", r"\[", '[{"Id": 9, "Prefab": "Houses/House9", "DefaultFurnitures": []},',
     r"TbDressHouse, row 9: there is no model Houses/House9"),
    ("Configs/*tbdressfurniture.json", '"sofa_teal"', '"sofa_tea"',
     r"TbDressFurniture, row 1008: .*no skin \"sofa_tea\""),
    ("Configs/*tbdressfurniture.json", r'("Id": 1012, .*?"Eeffect": ")[^"]*', r"\g<1>Houses/Effects/Moonlight",
     r"TbDressFurniture, row 1012: there is no effect Houses/Effects/Moonlight"),
    ("Configs/*tbdressfurniture.json", r'("Id": 1013, .*?"Sound": )"[^"]*"', r'\g<1>"audio_house_rain"',
     r"TbDressFurniture, row 1013: no sound audio_house_rain"),
    ("Animations/Houses/House1Rig.xml", '"sofa_berry/update"', '"sofa_berry/updated"',
     r"TbDressFurniture, row 1009: the house's skeleton has no clip sofa_berry/update\n"),
    ("Templates/Houses/House1.xml", 'furnitureType="Carpet"', 'furnitureType="Cabinet"',
     r"TbDressFurniture, row 1005: the house has no slot for a Carpet"),
    ("Templates/Houses/House1.xml", 'name="house1_trash"', 'name="house1_rubbish"',
     r"TbDressTaskHouse, row 101: house 1 has no mount \"house1_trash\""),
    ("Configs/*tbdressfurniture.json", r'"Id": 1002, "HouseId": 1', '"Id": 1002, "HouseId": 5',
     r"TbDressFurniture, row 1002: there is no house 5"),
    ("Configs/*tbhumanskin.json", '"hair/bob_back"', '"hair/bob_gone"', r"TbHumanAcc, row 1005: .* has no skin hair/bob_gone"),
    ("Configs/*tbhumanskin.json", '"puton_bag"', '"puton_gone"', r"TbHumanAcc, row 1011: .* has no clip puton_gone"),
    ("Configs/*tbdresstaskhuman.json", '"TaskMountName": "top"', '"TaskMountName": "elbow"',
     r"TbDressTask, row 104: .*no task mount elbow"),
    ("Configs/*tbskineffect.json", '"effect_dress_bling"', '"effect_dress_gone"', r"TbSkinEffect, row 2: .*effect_dress_gone"),
    # The dress tasks: their groups, actions, choices, prices and chapters, and what their rows name.
    ("Configs/*tbdresstask.json", r'("Id": 401, .*?"Icon": ")clean_leaves', r"\g<1>clean_gone",
     r"TbDressTask, row 401: there is no icon atlas_ic_task/clean_gone"),
    ("Configs/*tbdresstask.json", r'("Id": 101, .*?"NextGroup": )2', r"\g<1>7",
     r"TbDressTask, row 101: the next group 7 has no tasks in chapter 1"),
    ("Configs/*tbdresstaskhuman.json", r'("Id": 505, .*?"ActionType": )2', r"\g<1>4",
     r"TbDressTask, row 505: a task may not be a Reveal action"),
    ("Configs/*tbdresstaskhouse.json", r'("Id": 202, .*?"HouseActionType": )1', r"\g<1>0",
     r"TbDressTask, row 202: a task may not be a Default action"),
    ("Configs/*tbdresstaskhuman.json", r'("Id": 303, .*?"Skins": )\[1012\]', r"\g<1>[]",
     r"TbDressTask, row 303: a Replace names no Skins"),
    ("Configs/*tbdresstaskhuman.json", r'("Id": 302, .*?"Skins": )\[1011, 1019\]', r"\g<1>[1011, 1017]",
     r"TbDressTask, row 302: a choice offers 1 of its own kind, not two or more"),
    ("Configs/*tbdressfurniture.json", r'("Id": 2013, .*?"NeedBuy": )false, "Cost": 0', r'\g<1>true, "Cost": 30',
     r"TbDressTask, row 204: a choice offers nothing free"),
    ("Configs/*tbdresstaskhouse.json", r'("Id": 203, .*?"Skins": \[)2010', r"\g<1>2003",
     r"TbDressTask, row 203: a choice offers 2003, which is worn from the start"),
    ("Configs/*tbhumanacc.json", r'("Id": 1018, .*?"Cost": )40', r"\g<1>0", r"TbHumanAcc, row 1018: it is bought, for 0"),
    ("Configs/*tbdressfurniture.json", r'("Id": 2016, .*?"Cost": )40', r"\g<1>0",
     r"TbDressFurniture, row 2016: it is bought, for 0"),
    ("Configs/*tbdresstask.json", r'("Id": 201, .*?"TaskType": )1', r"\g<1>2",
     r"TbDressTask, row 201: a task of the character in chapter 2, which shows none"),
    ("Configs/*tbdresstask.json", r'("Id": 301, .*?"TaskType": )2', r"\g<1>1",
     r"TbDressTask, row 301: a task of the house in chapter 3, which has none"),
    ("Configs/*tbdresstask.json", r'"idle_wave"', '"idle_gone"', r"TbDressTask, row 308: .* has no clip idle_gone"),
    ("Configs/*tbdresstaskhuman.json", r'("Id": 307, .*?"StartEffectId": )5', r"\g<1>9",
     r"TbDressTask, row 307: there is no skin effect 9"),
    ("Configs/*tbdresstaskchapter.json", '"chapter3/fair"', '"chapter3/fete"',
     r'TbDressTaskChapter, row 3: there is no background picture "chapter3/fete"'),
    ("Configs/*tbskineffect.json", '"Type": "particle"', '"Type": "glitter"', r"TbSkinEffect, row 1: the type glitter"),
    ("Configs/*tbskineffect.json", '"fx_cheer"', '"fx_gone"', r"TbSkinEffect, row 3: .* has no clip fx_gone"),
    ("Configs/*tbhumanmodel.json", '"human_ui_1"', '"human_ui_9"', r"TbHumanModel, row 1: .*human_ui_9"),
    ("Configs/*tbplot.json", r"\[", '[{"Id": 99, "ChapterId": 0, "TurnOffMusic": false},', r"TbPlot, row 99: the plot has no scenes"),
    ("Configs/*tbplotscene.json", '"Plot/OpeningClose"', '"Plot/NoSuchScene"',
     r"TbPlotScene, row 105: its scene 'Plot/NoSuchScene' is no template"),
    ("Configs/*tbplotscene.json", r'("Id": 101, .*?"MusicID": )103', r"\g<1>1001",
     r"TbPlotScene, row 101: its music 1001 is no looping score"),
    ("Configs/*tbplotscene.json", r'("Id": 301, .*?"MusicID": )103', r"\g<1>0", r"TbPlot, row 3: its first scene plays no score"),
    ("Templates/Plot/OpeningDoor.xml", 'contentId="plot/open_door_1"', 'contentId="plot/open_door_1" modelId="99"',
     r"TbPlotScene, row 104: a line shows the character 99, which has no TbHumanModel row"),
    ("Sequences/Timeline/Ch1EndLane.xml", 'faceTalkPlot="@Talk"', 'faceTalkPlot="@Talker"',
     r"Templates/Plot/Ch1EndLane: .*Ch1EndLane.xml:\d+: .*@Talker leads nowhere"),
    ("Sequences/Timeline/Ch2EndGarden.xml", r'length="3.4"', 'length="1e30"',
     r"Templates/Plot/Ch2EndGarden: its sequence Timeline/Ch2EndGarden lasts 1e\+30 s, over an hour"),
    ("Sequences/Timeline/Ch1EndFace.xml", '<Key at="Backdrop"', '<Key at="Backdrop2"',
     r"Ch1EndFace.xml:\d+: Backdrop2 leads nowhere"),
    ("Sequences/Timeline/Ch2Morning.xml", '<MarkerTrack type="RecordPlotTrack">', '<MarkerTrack type="RecordTrack">',
     r"Ch2Morning.xml:\d+: there is no track type RecordTrack"),
    ("Data/Phone/Ch2EndChat.xml", '"plot/phone_3"', '"plot/phone_gone"',
     r"TbPlotScene, row 402: there is no text plot/phone_gone"),
    ("Data/Phone/Ch2EndChat.xml", '"plot/phone_open"', '"plot/phone_shut"',
     r"TbPlotScene, row 402: there is no text plot/phone_shut"),
    # What the chapters, the store, the passes and the phone chat name, and where they lead.
    ("Configs/*tbdresstaskchapter.json", r'("Id": 1, "NextChapterId": )2', r"\g<1>1",
     r"TbDressTaskChapter, row 1: the chapters come back to this one"),
    ("Configs/*tbdresstaskchapter.json", r'("Id": 2, .*?"StartPlotId": )3', r"\g<1>98",
     r"TbDressTaskChapter, row 2: there is no plot 98"),
    ("Configs/*tbdresstaskchapter.json", r'("Id": 4, .*?"ModelId": )1', r"\g<1>99",
     r"TbDressTaskChapter, row 4: there is no character 99"),
    ("Configs/*tbdresstask.json", r'("Id": 405, .*?"NextGroup": )3', r"\g<1>1",
     r"TbDressTaskChapter, row 4: its task groups come back to group 1"),
    ("Configs/*tbstore.json", r'("Id": 1002, .*?"ItemTab": )1', r"\g<1>9", r"TbStore, row 1002: there is no store tab 9"),
    ("Configs/*tbstore.json", r'"ItemTab": 2, "ItemSection": 1(.*\n.*)"ItemTab": 2, "ItemSection": 1',
     r'"ItemTab": 1, "ItemSection": 2\1"ItemTab": 1, "ItemSection": 2',
     r"BankPage.xml:\d+: the section Bank/Diamond has 6 views for 7 offers, and TbStore, row 1102 has none"),
    ("Configs/*tbstore.json", r'("Id": 1201, .*?"RandomCount": )3', r"\g<1>4",
     r"ItemPage.xml:\d+: the section Item/DailyItem has 3 views for 4 offers, and a draw of random group 1 has none"),
    ("Configs/*tblevelpass.json", r'  \{"Id": 29, .*\n', "", r"TbLevel, row 29: the level pass has no row for it"),
    ("Configs/*tbactivity.json", r'"Duration": \d+', '"Duration": 0', r"TbActivity, row 5: it lasts 0 seconds"),
    ("Configs/*tbactivity.json", r'"Interval": \d+', '"Interval": -5', r"TbActivity, row 5: it pauses for -5 seconds"),
    ("Configs/*tbactivity.json", r'"Crontab": "[^"]*"', '"Crontab": "0 0 0 31 FEB *"',
     r'TbActivity, row 5: its Crontab "0 0 0 31 FEB \*" never occurs'),
    ("Data/Phone/Ch2EndChat.xml", r'defaultShownMsgNum="\d+"', 'defaultShownMsgNum="7"',
     r"TbPlotScene, row 402: the phone chat shows 7 messages at its start, but holds 6"),
    ("Configs/*tbglobalconfig.json", r'("plot_before_game", "Value": )"1"', r'\g<1>"2"',
     r"plot_before_game: the compulsory guide waits for plot '2', but the first chapter starts with plot 1"),
    # The global configuration: each key that the game reads, by what it means.
    ("Configs/*tbglobalconfig.json", r'("player_init_coin", "Value": )"\d+"', r'\g<1>"-5"',
     r"TbGlobalConfig, key player_init_coin, field Value: -5 is below 0"),
    ("Configs/*tbglobalconfig.json", r'("player_init_live", "Value": )"\d+"', r'\g<1>"abc"',
     r'TbGlobalConfig, key player_init_live, field Value: "abc" is not a whole number'),
    ("Configs/*tbglobalconfig.json", r'("player_init_live_cd", "Value": )"\d+"', r'\g<1>"0"',
     r"TbGlobalConfig, key player_init_live_cd, field Value: 0 is below 1"),
    ("Configs/*tbglobalconfig.json", r'("shopid_slot_live_ad", "Value": )"\d+"', r'\g<1>"9999"',
     r'TbGlobalConfig, key shopid_slot_live_ad, field Value: "9999" is no store slot'),
    ("Configs/*tbglobalconfig.json", r'("level_exit_pack_list", "Value": "\d+),\d+', r'\g<1>,22x2',
     r'TbGlobalConfig, key level_exit_pack_list, field Value: "22x2" is no store slot'),
    ("Configs/*tbglobalconfig.json", r'("shopid_gift_noad1", "Value": )"\w+"', r'\g<1>"no_adz"',
     r'TbGlobalConfig, key shopid_gift_noad1, field Value: "no_adz" is no product'),
    ("Configs/*tbglobalconfig.json", r'("player_init_level", "Value": )"\d+"', r'\g<1>"99999"',
     r"TbGlobalConfig, key player_init_level, field Value: there is no player level 99999"),
    ("Configs/*tbglobalconfig.json", r'("player_init_heart", "Value": )"\d+"', r'\g<1>" 5"',
     r'TbGlobalConfig, key player_init_heart, field Value: " 5" is not a whole number'),
    # A key that has lost its row reads as 0 or as nothing.
    ("Configs/*tbglobalconfig.json", r'  \{[^\n]*"Key": "player_init_live_limit", [^\n]*\n', "",
     r"TbGlobalConfig, key player_init_live_limit: it has no row, which reads as 0"),
    ("Configs/*tbglobalconfig.json", r'  \{[^\n]*"Key": "shopid_gift_levelpass", [^\n]*\n', "",
     r"TbGlobalConfig, key shopid_gift_levelpass: it has no row, which reads as nothing"),
]

# Faults that others would hide go in runs of their own: a missing model hides what it would hold.
ALONE = [
    *([damage] for damage in [
        ("Templates/Plot/Ch2EndPhone.xml", 'storyMessage="Phone/Ch2EndChat"', 'storyMessage=""',
         r"TbPlotScene, row 402: the phone chat names no conversation"),
        ("Data/Phone/Ch2EndChat.xml", r"<talkList[\s\S]*</StoryMessage>", "</StoryMessage>",
         r"TbPlotScene, row 402: the phone chat has no messages"),
        # The table loader stops at the first number that its column cannot mean, and at a table that the game needs
        # and that has no rows, as it does at the game's start.
        ("Configs/*tbfashionpass.json", r"^[\s\S]*", "[]", r"tbfashionpass\.json: TbFashionPass: there are no rows"),
        ("Configs/*tbfashionpass.json", r'("FreeCounter": \{"Exp": )\d+', r"\g<1>-10",
         r"tbfashionpass\.json: TbFashionPass, row \d+, field FreeCounter\.Exp: -10 is below 0"),
        ("Configs/*tblevelpass.json", r'("FreeCounter": \{"Exp": \d+, "Diamond": )\d+', r"\g<1>-20",
         r"tblevelpass\.json: TbLevelPass, row \d+, field FreeCounter\.Diamond: -20 is below 0"),
        ("Configs/*tbcollection.json", r'("Counter": \{"Exp": \d+, "Diamond": )\d+', r"\g<1>-5",
         r"tbcollection\.json: TbCollection, row \d+, field Counter\.Diamond: -5 is below 0"),
        ("Configs/*tbcollection.json", r'("Id": )\d+', r"\g<1>990001",
         r"tbcollection\.json: TbCollection, row 1, field Id: there is no TbGoods row 990001"),
        ("Configs/*tbspinconfig.json", r'("DiamondPrices": \[)\d+', r"\g<1>-10",
         r"tbspinconfig\.json: TbSpinConfig, row 1, field DiamondPrices\[0\]: -10 is below 0"),
        ("Configs/*tbspinconfig.json", r'("NewPlayerDraws": \[)\d+', r"\g<1>99",
         r"tbspinconfig\.json: TbSpinConfig, row 1, field NewPlayerDraws\[0\]: there is no TbSpinDraw row 99"),
        ("Configs/*tbspinconfig.json", r"^[\s\S]*", "[]", r"tbspinconfig\.json: TbSpinConfig: there are no rows"),
        ("Configs/*tbspindraw.json", r'("Weight": )\d+', r"\g<1>-3",
         r"tbspindraw\.json: TbSpinDraw, row 1, field Weight: -3 is below 0"),
        # The loader reads a missing file as an empty one.
        ("Configs/*tbspindraw.json", r"^[\s\S]*", "", r"tbspindraw\.json: TbSpinDraw: there are no rows"),
        ("Configs/*tbstore.json", r"^[\s\S]*", "", r"tbstore\.json: TbStore: there are no rows"),
        # Without scenes the game cannot leave its start, without functions home offers nothing, and without the
        # tools' unlocks a level hands out no tool and teaches none.
        ("Configs/*tbscene.json", r"^[\s\S]*", "", r"tbscene\.json: TbScene: there are no rows"),
        ("Configs/*tbgamefunc.json", r"^[\s\S]*", "[]", r"tbgamefunc\.json: TbGameFunc: there are no rows"),
        ("Configs/*tbleveladvance.json", r"^[\s\S]*", "", r"tbleveladvance\.json: TbLevelAdvance: there are no rows"),
        ("Configs/*tbdresstask.json", r'("CostCoin": )\d+', r"\g<1>-5000",
         r"tbdresstask\.json: TbDressTask, row 1, field CostCoin: -5000 is below 0"),
        # An empty file is an empty table, which leaves the chapters' plots unfound.
        ("Configs/*tbplot.json", r"^[\s\S]*", "", r"TbDressTaskChapter, row 1: there is no plot 1\n"),
        ("Templates/Human/human_model_1.xml", r'name="top"( pos="[^"]*"><HumanAccMount)', r'name="chest"\1',
         r"TbDressTask, row 104: .*no accessory mount top"),
        # The other damage to the lives' keys would hide lives above their limit.
        ("Configs/*tbglobalconfig.json", r'("player_init_live", "Value": )"\d+"', r'\g<1>"6"',
         r"TbGlobalConfig, key player_init_live, field Value: 6 lives are above player_init_live_limit 5"),
        ("Templates/Human/human_ui_1.xml", 'humanId="1"', 'humanId="2"',
         r"TbHumanModel, row 1: the UI model human_ui_1 shows no character 1"),
    ]),
    [
        ("Configs/*tbhumanmodel.json", '"human_model_1"', '"human_model_9"', r"TbHumanModel, row 1: .*human_model_9"),
        ("Configs/*tbhumanmodel.json", '"human_camera_1"', '"human_camera_9"', r"TbHumanModel, row 1: .*human_camera_9"),
    ],
]


def check(damage):
    with tempfile.TemporaryDirectory() as overlay:
        assets = PROGRAM.parent / "assets"
        for name, pattern, replacement, _ in damage:
            (source,) = assets.glob(name)
            damaged = Path(overlay) / source.relative_to(assets)
            text = damaged.read_text() if damaged.exists() else source.read_text()
            text, count = re.subn(pattern, replacement, text, count=1)
            assert count == 1, f"{name} no longer has {pattern}"
            damaged.parent.mkdir(parents=True, exist_ok=True)
            damaged.write_text(text)
        result = subprocess.run([PROGRAM, "--overlay", overlay], capture_output=True, text=True)

    unsaid = [message for *_, message in damage if not re.search(message, result.stderr)]
    if unsaid or result.returncode != 1:
        sys.exit(f"{result.stderr}\nExit code {result.returncode}. Not reported: {unsaid}")


for damage in [DAMAGE, *ALONE]:
    check(damage)
