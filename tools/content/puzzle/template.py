"""Writes a level as the template that the game instantiates."""

import itertools
import xml.etree.ElementTree as ET

from . import boards, geometry
from .levels import prefab_name

# The pushes on a board grow with its bounds' area, so its mass does too: all boards then answer a push alike.
MASS_PER_AREA = 0.04
# Enough drag that a swing dies down within a few seconds, and a screw under it stops being covered off and on.
BODY = {"gravityScale": "2.5", "linearDrag": "0.9", "angularDrag": "2"}
SURFACE = {"friction": "0.1", "bounciness": "0.1"}
# Boards are translucent, so going down a stack the layers go round the colour wheel: neighbours then mix to a clean
# hue, where opposites would turn grey. Red is kept for the warning flash; Brown and Navyblue muddy what lies on them.
BOARD_COLORS = ["Pink", "Purple", "Blue", "Cyan", "Green", "Yellow", "Orange"]


def _number(value):
    return f"{round(value, 3) + 0.0:g}"


def _point(point):
    return " ".join(map(_number, point))


def _node(parent, name, **attributes):
    return ET.SubElement(parent, "Node", name=name, **attributes)


def _add_board(parent, name, board, hole_colors):
    shape = board.shape
    node = _node(parent, name, pos=_point(board.position), rotation=_number(board.angle % 360))
    left, bottom, right, top = geometry.bounds(shape.coarse[0])
    ET.SubElement(node, "RigidBody", BODY, mass=_number((right - left) * (top - bottom) * MASS_PER_AREA))
    ET.SubElement(node, "PolygonCollider", SURFACE, points=", ".join(map(_point, board.local(shape.collider()))))
    ET.SubElement(node, "BoardItem", BoardSprite="@Face", EdgeSprite="@Edge", _body="@.", _collider="@.")
    flip = {"flipX": "true"} if board.flipped else {}
    face = {"sprite": f"boards/{shape.name}", "maskInteraction": "VisibleOutsideMask"}
    ET.SubElement(_node(node, "Face"), "SpriteRenderer", face | flip)
    ET.SubElement(_node(node, "Edge"), "SpriteRenderer", {"sprite": f"boards/{shape.name}_edge"} | flip)
    for number, place in enumerate(board.local(board.holes()), 1):
        hole = _node(node, f"Hole{number}", pos=_point(place))
        ET.SubElement(hole, "SpriteRenderer", sprite="boards/hole")
        ET.SubElement(hole, "SpriteMask", sprite="boards/hole_mask")
        ET.SubElement(_node(hole, "Depth"), "SpriteRenderer", sprite="boards/hole_depth")
        ET.SubElement(hole, "HoleItem", ScrewColor=next(hole_colors))


def to_xml(level, picture):
    root = ET.Element("Node", name=prefab_name(level))
    component = ET.SubElement(root, "ScrewLevel", level.settings, LayerRoot="@Layers", m_EditorBackground="@BackGround")
    if level.is_intro:
        component.attrib |= {"UseHoleColor": "true", "FirstLayerScrewSetCount": "0"}
    if level.first_colors:
        component.set("FirstLayerColors", ", ".join(wool.name for wool in level.first_colors))
    numbers = itertools.count(1)
    for group in level.groups:
        references = ", ".join(f"@Layers/Layer{next(numbers)}" for _ in group)
        ET.SubElement(component, "Groups", ConfigValue=str(level.config_value), Layers=references)

    background = _node(root, "BackGround", scale=_point(boards.FIELD))
    ET.SubElement(background, "SpriteRenderer", sprite="kit/white", size="1 1", color="#ffffff00")

    hole_colors = (wool.name for wool, _ in picture.steps) if level.is_intro else itertools.repeat("Unknown")
    layer_root = _node(root, "Layers")
    for layer_number, layer in enumerate(level.layers, 1):
        node = _node(layer_root, f"Layer{layer_number}")
        colors = BOARD_COLORS[(3 * (level.id - 1) + layer_number - 1) % len(BOARD_COLORS)]
        ET.SubElement(node, "ScrewLayer", BoardRoot="@Boards", ScrewRoot="@Screws", Colors=colors)
        board_root = _node(node, "Boards")
        _node(node, "Screws")
        for board_number, board in enumerate(layer, 1):
            _add_board(board_root, f"Board{board_number}", board, hole_colors)
    ET.indent(root)
    return ET.tostring(root, encoding="unicode") + "\n"
