#!/usr/bin/env python3
"""Writes the game's HUD and level-complete screens into the game scene
(assets/Scenes/Game.scene.json), for the portrait reference screen 1080x1920.

It sets the type of "LevelText" (the level's name) and owns these children of the root canvas "Canvas": "KillCounter" (the kill total), "LevelBar"
(this level's characters as a bar with "2 / 5" beside it) and "NextUnlock" (the next weapon or
skin and its level), each replaced where it stands or added after "LevelText"; and two root
objects placed right after that canvas: "LevelCompleteCanvas" with "LevelCompleteMoment" (the
banner and confetti of the last take-down) and "LevelCompleteUi" (the level-complete panel with
its Next button), drawn over the shop's and the menus' buttons and under the menu panels (the
rate-us panel can open at the same moment); and "LevelCompletePayoff" (the slow motion and the
camera of the win). Everything else in the scene is left as it is.

    python3 tools/gen_hud.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_writer.files import write_json  # noqa: E402
from asset_writer.scene import canvas, component, rect_transform, ref, ui_object  # noqa: E402
from asset_writer.ui_style import BODY, BUTTON_RADIUS, DISPLAY, OUTLINE, SMALL, TITLE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "Scenes", "Game.scene.json")

WHITE = "#FFFFFF"
GOLD = "#FFD54F"
SOFT_GOLD = "#FFE082"
STRIP = "#1A2033F2"
DIM = "#000000D0"
GREEN = "#2E7D32"
GREEN_RIM = "#1B5E20"


def node(name, pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), comps=(),
         children=(), oid=None, active=True):
    rt = rect_transform(list(anchor), list(anchor_max or anchor), list(pos), list(size), list(pivot), [0, 0, 0])
    return ui_object(name, rt, comps, children, oid, active)


def text(t, size, color=WHITE, align="MiddleCenter", outline=OUTLINE, cid=None):
    c = component("Text", {"text": t, "fontSize": size, "alignment": align, "color": color, "outlineWidth": outline,
                           "raycastTarget": False}, cid)
    return c


def image(color, raycast=True, sprite=None, radius=0):
    f = {"color": color}
    if radius:
        f["cornerRadius"] = radius
    if sprite:
        f["sprite"] = {"asset": "UI/" + sprite}
    if not raycast:
        f["raycastTarget"] = False
    return component("Image", f)


def kill_counter():
    """Top left: the running kill total (the stored "Killed") under its caption."""
    return node("KillCounter", (44, -140), (300, 90), anchor=(0, 1), pivot=(0, 0.5),
                comps=[text("0", TITLE, align="MiddleLeft", cid="killText"),
                       component("CounterComponent", {"counterText": ref("killText")})],
                children=[node("Caption", (0, -2), (300, 60), anchor=(0, 1), pivot=(0, 0),
                               comps=[text("KILLED", SMALL, SOFT_GOLD, "LowerLeft")])])


def level_bar():
    """Under the level's name: a segment per character, lit as each goes down, and "2 / 5"."""
    return node("LevelBar", (-60, -210), (380, 34), anchor=(0.5, 1),
                comps=[component("LevelProgressBar", {"raycastTarget": False})],
                children=[node("Count", (22, 0), (200, 64), anchor=(1, 0.5), pivot=(0, 0.5),
                               comps=[text("", BODY, WHITE, "MiddleLeft"), component("LevelProgressText")])])


def next_unlock():
    """Under the bar: what progress hands out next and at which level."""
    return node("NextUnlock", (0, -272), (540, 56), anchor=(0.5, 1),
                comps=[text("", SMALL, SOFT_GOLD, "MiddleCenter"), component("NextUnlockText")])


def level_complete_moment():
    """The last take-down: a banner over the top of the screen, with the level's figures."""
    banner = node("Banner", (0, -300), (0, 330), anchor=(0, 1), anchor_max=(1, 1), oid="completeBanner", active=False,
                  comps=[image(STRIP)],
                  children=[node("Title", (0, 78), (0, 140), anchor=(0, 0.5), anchor_max=(1, 0.5),
                                 comps=[text("LEVEL COMPLETE!", DISPLAY, GOLD)]),
                            node("Figures", (0, -20), (0, 66), anchor=(0, 0.5), anchor_max=(1, 0.5),
                                 comps=[text("", BODY, WHITE, cid="completeFigures")]),
                            node("NextUnlock", (0, -100), (0, 62), anchor=(0, 0.5), anchor_max=(1, 0.5),
                                 comps=[text("", BODY, SOFT_GOLD),
                                        component("NextUnlockText", {"countdown": True})])])
    return node("LevelCompleteMoment", anchor=(0, 0), anchor_max=(1, 1),
                comps=[component("LevelCompleteBanner", {"banner": ref("completeBanner"),
                                                         "figuresText": ref("completeFigures")})],
                children=[banner])


def level_complete_ui():
    """The next-button flow's screen: the figures above the rectangle banner, Next below it."""
    panel = node("LevelCompletePanel", anchor=(0, 0), anchor_max=(1, 1), oid="levelCompletePanel", active=False,
                 comps=[image(DIM)],
                 children=[node("Title", (0, 480), (980, 150), comps=[text("LEVEL COMPLETE!", DISPLAY, GOLD)]),
                           node("Figures", (0, 385), (980, 70),
                                comps=[text("", BODY, WHITE, cid="panelFigures")]),
                           node("NextUnlock", (0, 310), (980, 66),
                                comps=[text("", BODY, SOFT_GOLD), component("NextUnlockText",
                                                                                       {"countdown": True})]),
                           node("NextButton", (0, -470), (560, 180), comps=[image(GREEN_RIM, radius=BUTTON_RADIUS),
                                                                            component("Button", cid="nextButton")],
                                children=[node("Face", (0, 6), (-16, -22), anchor=(0, 0), anchor_max=(1, 1),
                                               comps=[image(GREEN, raycast=False, radius=BUTTON_RADIUS - 6)]),
                                          node("Label", (0, 0), (-16, -22), anchor=(0, 0), anchor_max=(1, 1),
                                               comps=[text("NEXT", TITLE, WHITE)])])])
    return node("LevelCompleteUi", anchor=(0, 0), anchor_max=(1, 1),
                comps=[component("LevelComplete", {"nextButton": ref("nextButton"),
                                                   "levelCompleteObject": ref("levelCompletePanel"),
                                                   "figuresText": ref("panelFigures")})],
                children=[panel])


def payoff():
    """Slow motion on the last take-down and a camera that keeps the fallen in the picture."""
    return {"name": "LevelCompletePayoff",
            "components": [component("LevelCompleteSlowMotion"),
                           component("LevelCompleteCamera", {"topMargin": 0.26})]}


def place(children, new, after):
    """Replaces the child named like `new`, or inserts it after the child named `after`."""
    names = [c["name"] for c in children]
    if new["name"] in names:
        children[names.index(new["name"])] = new
    else:
        children.insert(names.index(after) + 1 if after in names else len(children), new)
    return new["name"]


def main():
    with open(SCENE) as f:
        doc = json.load(f)
    objects = doc["objects"]
    hud = next(o for o in objects if o["name"] == "Canvas")
    children = hud["children"]
    level_text = next(c for c in children if c["name"] == "LevelText")
    for c in level_text["components"]:
        if c["class"] == "Text":
            c["fields"].update({"fontSize": TITLE, "outlineWidth": OUTLINE})
    after = "LevelText"
    for make in (kill_counter, level_bar, next_unlock):
        after = place(children, make(), after)
    children[:] = [c for c in children if c["name"] not in ("LevelCompleteMoment", "LevelCompleteUi")]
    after = place(objects, canvas("LevelCompleteCanvas", 12, [level_complete_moment(), level_complete_ui()]), "Canvas")
    place(objects, payoff(), after)
    write_json(SCENE, doc, 2, ensure_ascii=False)


if __name__ == "__main__":
    main()
