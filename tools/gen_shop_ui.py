#!/usr/bin/env python3
"""Writes the shop screens into the game scene (assets/Scenes/Game.scene.json).

The objects it owns are the root objects named "UnlockManagers" (the weapon and skin unlock
managers, the skin manager with its skin-prop lookup) and "ShopCanvas"; they are
replaced on every run and placed just before the scene's last object (LevelsManager), so the
unlock checks and the shop cards register their handlers before the level flow does. The
layout is for the portrait reference screen 1080x1920 (shown at 540x960 on the desktop).

    python3 tools/gen_shop_ui.py
"""
import json
import os
import sys

from asset_writer import weapons as weapon_table
from asset_writer.files import write_json
from asset_writer.scene import button, call, canvas, component, text
from asset_writer.scene import rect_transform as rect, ui_object as obj
from asset_writer.ui_style import (BANNER_SHARE, BODY, BUTTON_RADIUS, DISPLAY, LARGE, OUTLINE, PANEL_RADIUS, SMALL,
                                   TINY, TITLE)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "Scenes", "Game.scene.json")
DATA = os.path.join(ROOT, "assets", "Resources", "Data")

# The weapon table (core/weapons.json), in PunchType order, and the names on the cards.
WEAPONS = weapon_table.names()
WEAPON_NAMES = {w["name"]: w["label"] for w in weapon_table.table()}
SKINS = ["Simple", "Viking", "Pirate", "Doctor", "Mickey", "Speaker", "King", "Mummy", "Magician", "Alien",
         "Japanese"]

WHITE = "#FFFFFF"
DARK = "#1B2238"
PANEL = "#141A2CF5"
CARD = "#2C3658"
ACCENT = "#FFB300"
GREEN = "#43C463"
RED = "#E53935"


def stretch(left=0, bottom=0, right=0, top=0):
    # offsets from the parent's edges
    return rect((0, 0), (1, 1), ((left - right) / 2, (bottom - top) / 2), (-(left + right), -(bottom + top)))


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def placed(pos, size):
    # centred, its local position already where the panel's slide-in starts
    return rect((0.5, 0.5), (0.5, 0.5), pos, size, local_position=(pos[0], pos[1], 0))


def image(color, extra=None, cid=None, raycast=False, radius=0):
    fields = {"color": color, "raycastTarget": raycast}
    if radius:
        fields["cornerRadius"] = radius
    if extra:
        fields.update(extra)
    return component("Image", fields, cid)


def label(name, t, size, rt, color=WHITE, cid=None, oid=None, active=True):
    return obj(name, rt, [text(t, size, color, cid=cid, outlineWidth=OUTLINE)], oid=oid, active=active)


def group(alpha, on, cid=None):
    return component("CanvasGroup", {"alpha": alpha, "interactable": on, "blocksRaycasts": on}, cid)


def load_asset(name):
    with open(os.path.join(DATA, name + ".asset.json")) as f:
        return json.load(f)["fields"]


def padlock(oid):
    # a padlock drawn from two shapes over a dimmed card
    return obj("LockIcon", stretch(), [image("#0A0E1A99", radius=BUTTON_RADIUS)], oid=oid, children=[
        obj("Shackle", centred((0, 92), (70, 70)), [image("#00000000")], children=[
            obj("Left", rect((0, 0), (0, 1), (8, 0), (16, 0)), [image("#D0D4E0")]),
            obj("Right", rect((1, 0), (1, 1), (-8, 0), (16, 0)), [image("#D0D4E0")]),
            obj("Top", rect((0, 1), (1, 1), (0, -8), (0, 16)), [image("#D0D4E0")]),
        ]),
        obj("Body", centred((0, 30), (110, 80)), [image("#F2C94C")], children=[
            obj("Hole", centred((0, 4), (16, 30)), [image("#5A4A1A")]),
        ]),
    ])


def rotated(rt, degrees):
    rt = dict(rt)
    rt["localEulerAngles"] = [0, 0, degrees]
    return rt


def check_mark(color=WHITE):
    return [obj("Short", rotated(centred((-12, -6), (12, 30)), 45), [image(color)]),
            obj("Long", rotated(centred((8, 2), (12, 50)), -40), [image(color)])]


def cross(color):
    return [obj("A", rotated(centred((0, 0), (14, 80)), 45), [image(color)]),
            obj("B", rotated(centred((0, 0), (14, 80)), -45), [image(color)])]


def tick(oid):
    return obj("Tick", rect((1, 1), (1, 1), (-38, -38), (64, 64)), [image(GREEN)], oid=oid, active=False,
               children=check_mark())


def close_button(name, target, method, oid, active=True):
    return obj(name, rect((1, 1), (1, 1), (-40, -120), (140, 140), (1, 0.5)),
               [image("#FFFFFFDD", raycast=True, radius=BUTTON_RADIUS), button([call(target, method)])],
               oid=oid, active=active, children=cross(DARK))


def picture(name, rt, resource, fallback, oid=None):
    # the rendered picture when the card renders tool has drawn one, else a plain tile
    if os.path.exists(os.path.join(ROOT, "assets", "Resources", resource + ".png")):
        return obj(name, rt, [image(WHITE, {"sprite": {"asset": resource}, "preserveAspect": True})], oid=oid)
    return obj(name, rt, [image(fallback)], oid=oid)


def weapon_card(i, kind, asset):
    cid = "wcard%d" % i
    premium = asset["isPremium"]
    lvl_text = "ADS ONLY" if premium else "LVL %d" % asset["levelToUnlockAfter"]
    return obj("Weapon_" + kind, centred((0, 0), (300, 380)), [
        image(CARD, raycast=True, radius=BUTTON_RADIUS),
        button([call("weaponShop", "EquipAt", "Int", i)]),
        {"class": "PunchShopItem", "id": cid, "fields": {
            "punchType": kind, "punchData": {"asset": "Data/Punch_" + kind},
            "lockIcon": {"ref": cid + "Lock"}, "levelBar": {"ref": cid + "Bar"}, "tickImg": {"ref": cid + "Tick"},
            "setAsDefault": i == 0, "unlockingLvlText": {"ref": cid + "Lvl"}, "nameText": {"ref": cid + "Name"}}},
    ], children=[
        obj("Glow", rect((0, 1), (1, 1), (0, -8), (-64, 8), (0.5, 1)), [image(asset["gradientColor"], radius=4)]),
        picture("Picture", centred((0, 40), (250, 250)), asset["renderPath"], asset["gradientColor"]),
        label("Name", WEAPON_NAMES[kind], SMALL, rect((0, 0), (1, 0), (0, 48), (0, 60)), cid=cid + "Name"),
        padlock(cid + "Lock"),
        obj("LevelBar", rect((0, 0), (1, 0), (0, 12), (-40, 14)), [image("#0A0E1A")], oid=cid + "Bar", children=[
            obj("Fill", rect((0, 0), (0, 1), (0, 0), (0, 0)), [image(ACCENT)]),
        ]),
        label("UnlockLevel", lvl_text, SMALL, rect((0, 0), (1, 0), (0, 100), (0, 56)), ACCENT, cid=cid + "LvlText",
              oid=cid + "Lvl"),
        obj("AdButton", rect((0, 1), (0, 1), (12, -46), (110, 64), (0, 0.5)), [
            {"class": "FeaturePanelOpener", "id": cid + "Opener",
             "fields": {"card": {"ref": cid}, "panel": {"ref": "featurePanel"}}},
        ], children=[
            obj("Shown", stretch(), [image("#2E7D32", raycast=True, radius=20), button([call(cid + "Opener", "Open")])],
                children=[label("Label", "ADS", SMALL, stretch())]),
        ]),
        tick(cid + "Tick"),
    ])


def skin_card(i, kind, asset):
    cid = "scard%d" % i
    return obj("Skin_" + kind, centred((0, 0), (300, 380)), [
        image(CARD, raycast=True, radius=BUTTON_RADIUS),
        button([call("skinShop", "EquipAt", "Int", i)]),
        {"class": "SkinShopItem", "id": cid, "fields": {
            "skinType": kind, "skinsData": {"asset": "Data/Skin_" + kind},
            "lockIcon": {"ref": cid + "Lock"}, "tickObj": {"ref": cid + "Tick"}, "setAsDefault": i == 0,
            "unlockingLvlText": {"ref": cid + "LvlText"}, "renderTransform": {"ref": cid + "Pic"}}},
    ], children=[
        picture("Picture", centred((0, 50), (240, 240)), "Renders/Skin_" + kind, CARD, oid=cid + "Pic"),
        label("Name", kind.upper(), SMALL, rect((0, 0), (1, 0), (0, 100), (0, 50))),
        padlock(cid + "Lock"),
        label("State", "LVL %d" % asset["levelToUnlockAfter"], SMALL, rect((0, 0), (1, 0), (0, 44), (0, 56)), ACCENT,
              cid=cid + "LvlText"),
        tick(cid + "Tick"),
    ])


def grid_page(name, oid, cards, system):
    return obj(name, rect((0, 1), (1, 1), (0, 0), (0, 1600), (0.5, 1)), [
        group(1, True, cid=oid + "Group"),
        {"class": "GridLayoutGroup", "fields": {"padding": {"left": 24, "right": 24, "top": 24, "bottom": 40},
                                                "cellSize": [316, 400], "spacing": [20, 24],
                                                "constraint": "FixedColumnCount", "constraintCount": 3,
                                                "childAlignment": "UpperCenter", "fitContent": True}},
        system,
    ], oid=oid, children=cards)


def tab_button(i, title, page_ref):
    tid = "tab%d" % i
    x = -250 if i == 0 else 250
    return obj("Tab_" + title, centred((x, 0), (460, 110)), [
        image("#3A4670", raycast=True, cid=tid + "Image", radius=BUTTON_RADIUS),
        button([call("tabSystem", "EnableTabAt", "Int", i)]),
        {"class": "TabItem", "id": tid, "fields": {
            "associatedTab": {"ref": page_ref}, "selectedIndicator": {"ref": tid + "Ind"},
            "activeBtn": {"ref": tid + "Btn"}, "animatingBarPos": {"ref": tid + "BarPos"},
            "selectedScale": 1.05, "unSelectedScale": 0.95, "unSelectedColor": "#3A4670",
            "selectedColor": "#5566A8"}},
    ], oid=tid + "Btn", children=[
        label("Title", title, LARGE, stretch()),
        obj("Indicator", rect((0, 1), (1, 1), (0, 8), (0, 8)), [image(ACCENT)], oid=tid + "Ind", active=False),
        obj("BarPos", rect((0.5, 0), (0.5, 0), (0, -26), (10, 10)), [], oid=tid + "BarPos"),
    ])


def weapon_drop_down(weapons):
    """The in-level weapon drop-down: a button beside the shop button (shown once the remote
    switch and the level count offer it) that opens the list form of the weapon shop, a strip of
    entries under the top buttons; choosing a weapon closes it. The list also announces the
    equipped weapon when the game starts."""
    entries = []
    for i, kind in enumerate(WEAPONS):
        eid = "wlist%d" % i
        asset = weapons[kind]
        # spread over the strip's width, so that narrower screens still show every entry
        x = (i + 0.5) / len(WEAPONS)
        entries.append(obj("Entry_" + kind, rect((x, 0.5), (x, 0.5), (0, 0), (90, 90)), [
            image(CARD, raycast=True),
            button([call("weaponList", "EquipAt", "Int", i)]),
            {"class": "PunchScrollItem", "id": eid, "fields": {
                "punchType": kind, "punchData": {"asset": "Data/Punch_" + kind},
                "lockIcon": {"ref": eid + "Lock"}, "outlineObject": {"ref": eid + "Outline"},
                "setAsDefault": i == 0, "unlockingLvlText": {"ref": eid + "Lvl"}}},
        ], children=[
            obj("Outline", stretch(-5, -5, -5, -5), [image(ACCENT)], oid=eid + "Outline", active=False),
            obj("Back", stretch(), [image(CARD)]),
            picture("Picture", stretch(6, 6, 6, 6), asset["renderPath"], asset["gradientColor"]),
            obj("Lock", stretch(), [image("#0A0E1A99")], oid=eid + "Lock", children=[
                obj("Body", centred((0, 6), (34, 26)), [image("#F2C94C")]),
            ]),
            # a tag over the entry's lower edge, as wide as the entry
            label("Lvl", "ADS" if asset["isPremium"] else "", TINY, rect((0, 0), (1, 0), (0, 18), (0, 36)),
                  cid=eid + "LvlText", oid=eid + "Lvl"),
        ]))
    weapon_list = obj("WeaponList", rect((0, 1), (1, 1), (0, -610), (0, 130)), [
        image(PANEL, raycast=True),
        group(0, False, cid="weaponListGroup"),
        {"class": "TweenAnimation", "id": "weaponListPop",
         "fields": {"kind": "PunchScale", "endValue": [0.06, 0.06, 0], "duration": 0.3, "vibrato": 6,
                    "autoplay": False}},
        {"class": "ScrollableShop", "id": "weaponList",
         "fields": {"punchesItems": [{"ref": "wlist%d" % i} for i in range(len(WEAPONS))]}},
    ], children=entries)
    open_button = obj("DropDownButton", rect((0, 1), (0, 1), (250, -400), (230, 180), (0, 0.5)), [
        image("#3A4670", raycast=True, radius=BUTTON_RADIUS), button([call("weaponDropDown", "OpenScrollShopPanel")]),
    ], oid="dropDownButton", active=False, children=[label("Label", "WEAPONS", SMALL, stretch())])
    return obj("WeaponDropDown", stretch(), [
        {"class": "DropDownComponent", "id": "weaponDropDown", "fields": {
            "scrollSelectionShop": {"ref": "weaponListGroup"}, "shopTweenAnimation": {"ref": "weaponListPop"},
            "scrollShoBtn": {"ref": "dropDownButton"}}},
    ], children=[weapon_list, open_button])


def reward_button(name, y, colour, method, cid, caption, count):
    # slides in from the left with the panel; the count shows the ads watched or levels played
    return obj(name, placed((-1200, y), (760, 150)),
               [image(colour, raycast=True, radius=BUTTON_RADIUS), button([call("featurePanel", method)]),
                {"class": "RewardController", "id": cid, "fields": {"watchedAdsText": {"ref": cid + "Text"}}}],
               children=[label("Caption", caption, LARGE, rect((0, 0), (0.62, 1), (0, 0), (0, 0))),
                         label("Count", count, LARGE, rect((0.62, 0), (1, 1)), ACCENT, cid=cid + "Text")])


def feature_panel():
    return obj("FeatureUnlockPanel", stretch(), [
        image("#05070ECC", raycast=True),
        group(0, False, cid="featureGroup"),
        {"class": "FeatureUnlockPanel", "id": "featurePanel", "fields": {
            "canvasGroup": {"ref": "featureGroup"}, "frameRect": {"ref": "featureFrame"},
            "framePosition": [0, 1200], "btnPosition": [0, -1200],
            "renderImage": {"ref": "featureRender"}, "glowImage": {"ref": "featureGlow"},
            "lineImage": {"ref": "featureLine"}, "bgStarsVfx": {"ref": "featureStars"},
            "backBtn": {"ref": "featureBack"}, "rewardControllingBtn": {"ref": "featureAds"},
            "playMoreLevelsBtn": {"ref": "featurePlay"}, "titleText": {"ref": "featureTitle"},
            "hintText": {"ref": "featureHint"}}},
    ], children=[
        # the frame reaches down round the two buttons, which slide in over its lower part
        obj("Frame", placed((1200, -20), (860, 1500)), [image(DARK, radius=PANEL_RADIUS)], oid="featureFrame",
            children=[
            obj("Stars", stretch(), [{"class": "UIParticles", "id": "featureStars",
                                      "fields": {"startSize": 18, "startSpeed": 50, "startLifetime": 1.6,
                                                 "emissionRate": 24, "playOnAwake": True}}]),
            obj("Glow", centred((0, 270), (540, 540)), [image("#FFFFFF", cid="featureGlow", radius=PANEL_RADIUS)]),
            obj("Render", centred((0, 270), (500, 500)),
                [image(WHITE, {"preserveAspect": True}, cid="featureRender")]),
            label("Title", "NEW WEAPON!", TITLE, rect((0, 1), (1, 1), (0, -80), (-40, 110)), cid="featureTitle"),
            obj("Line", rect((0, 1), (1, 1), (0, -160), (-120, 10)), [image(WHITE, cid="featureLine", radius=5)]),
            label("Hint", "Watch ads to unlock it now,\nor play on to reach its level", BODY,
                  centred((0, -160), (800, 130)), cid="featureHint"),
        ]),
        reward_button("WatchAdButton", -480, "#2E7D32", "WatchAdToUnlock", "featureAds", "WATCH AD", "0/3"),
        reward_button("PlayMoreButton", -660, "#3A4670", "ContinuePlaying", "featurePlay", "PLAY LEVEL", "1/3"),
        close_button("Back", "featurePanel", "HidePanel", "featureBack", active=False),
    ])


def mega_deal_panel():
    return obj("MegaDealPanel", stretch(), [
        image("#05070ECC", raycast=True), group(0, False, cid="megaGroup"),
        {"class": "MegaDealPanel", "id": "megaDeal", "fields": {"panel": {"ref": "megaGroup"}}},
    ], children=[
        obj("Frame", centred((0, 0), (860, 900)), [image("#4A2C82", radius=PANEL_RADIUS)], children=[
            label("Title", "MEGA DEAL", DISPLAY, rect((0, 1), (1, 1), (0, -110), (0, 140)), ACCENT),
            label("Body", "Every weapon and skin,\nno more ads", BODY, centred((0, 40), (780, 300))),
            obj("Close", rect((0.5, 0), (0.5, 0), (0, 120), (460, 130)),
                [image("#3A4670", raycast=True, radius=BUTTON_RADIUS),
                 button([call("megaDeal", "EnablePanel", "Bool", False)])],
                children=[label("Label", "NO THANKS", BODY, stretch())]),
        ]),
    ])


def build():
    weapons = {k: load_asset("Punch_" + k) for k in WEAPONS}
    skins = {k: load_asset("Skin_" + k) for k in SKINS}
    weapon_cards = [weapon_card(i, k, weapons[k]) for i, k in enumerate(WEAPONS)]
    skin_cards = [skin_card(i, k, skins[k]) for i, k in enumerate(SKINS)]
    weapon_system = {"class": "ShopSystem", "id": "weaponShop", "fields": {
        "punchesItems": [{"ref": "wcard%d" % i} for i in range(len(WEAPONS))],
        "highlightVfx": {"ref": "highlightVfx"}, "alertBtn": {"ref": "shopBadge"}}}
    skin_system = {"class": "SkinShopSystem", "id": "skinShop", "fields": {
        "skinsItems": [{"ref": "scard%d" % i} for i in range(len(SKINS))], "alertBtn": {"ref": "shopBadge"}}}

    shop_panel = obj("ShopPanel", stretch(), [
        image(PANEL, raycast=True),
        group(0, False, cid="shopGroup"),
        {"class": "ShopPanel", "id": "shopPanel", "fields": {
            "shopPanel": {"ref": "shopGroup"}, "shopBtn": {"ref": "shopButton"}, "backBtn": {"ref": "shopBack"},
            "handTut": {"ref": "handTut"}, "shopRect": {"ref": "shopScroll"}}},
    ], children=[
        label("Title", "SHOP", DISPLAY, rect((0, 1), (1, 1), (0, -120), (0, 130)), ACCENT),
        close_button("Back", "shopPanel", "ClosePanel", "shopBack"),
        obj("Tabs", rect((0, 1), (1, 1), (0, -290), (0, 130)), [
            {"class": "TabSystem", "id": "tabSystem", "fields": {
                "animatingBar": {"ref": "tabBar"}, "scrollRect": {"ref": "shopScroll"},
                "allTabs": [{"ref": "tab0"}, {"ref": "tab1"}], "springFillAmount": 0.55,
                "springFillDelay": 0.08, "movementDelayOfAnimatingBar": 0.22, "springType": "OutBack"}},
        ], children=[
            tab_button(0, "WEAPONS", "weaponsPage"),
            tab_button(1, "SKINS", "skinsPage"),
            obj("SelectionBar", centred((-250, -81), (420, 14)),
                [image(ACCENT, {"type": "Filled", "fillMethod": "Horizontal"}, cid="tabBar")]),
        ]),
        # its bottom edge on the banner strip's top, so the last row scrolls into view above the ad
        obj("Scroll", rect((0, BANNER_SHARE), (1, 1), (0, -190), (0, -420)), [
            image("#00000000", raycast=True),
            {"class": "ScrollRect", "id": "shopScroll",
             "fields": {"content": {"ref": "weaponsPage"}, "viewport": {"ref": "shopViewport"}}},
        ], children=[
            obj("Viewport", stretch(), [{"class": "RectClipper"}], oid="shopViewport", children=[
                grid_page("WeaponsPage", "weaponsPage", weapon_cards, weapon_system),
                grid_page("SkinsPage", "skinsPage", skin_cards, skin_system),
            ]),
        ]),
        obj("Highlight", centred((0, 0), (300, 380)), [
            {"class": "UIParticles", "id": "highlightVfx",
             "fields": {"startColor": "#FFE082", "startSize": 26, "startSpeed": 160, "startLifetime": 0.9,
                        "emissionRate": 40, "playOnAwake": False}}]),
        # the hand on the first card's picture (clear of its name), the bubble in the header
        # beside the title, where it covers no card
        obj("HandTut", stretch(), [], oid="handTut", children=[
            # the game's hint hand, its fingertip on the picture
            obj("Hand", rect((0.5, 1), (0.5, 1), (-300, -650), (170, 170)),
                [image(WHITE, {"sprite": {"asset": "UI/Hand"}})]),
            obj("Hint", rect((0, 1), (0, 1), (30, -120), (300, 130), (0, 0.5)),
                [image("#000000CC", radius=BUTTON_RADIUS)], children=[
                label("Text", "Tap a card\nto equip it", SMALL, stretch())]),
        ]),
    ])

    # under the HUD's lines (its top 310 units below the screen's top, clear of the next-unlock line)
    shop_button = obj("ShopButton", rect((0, 1), (0, 1), (40, -400), (180, 180), (0, 0.5)), [
        image(ACCENT, raycast=True, radius=BUTTON_RADIUS), button([call("shopPanel", "OpenPanel")]),
    ], oid="shopButton", children=[
        obj("Icon", rect((0.5, 1), (0.5, 1), (0, -66), (104, 104)), [image(WHITE, {"sprite": {"asset": "UI/Cart"}})]),
        label("Label", "SHOP", SMALL, rect((0, 0), (1, 0), (0, 34), (0, 48))),
        obj("Badge", rect((1, 1), (1, 1), (-6, -6), (64, 64)), [image(RED, radius=32)], oid="shopBadge", active=False,
            children=[label("Mark", "!", BODY, stretch())]),
    ])

    shop_canvas = canvas("ShopCanvas", 10, [shop_button, weapon_drop_down(weapons), shop_panel, feature_panel(),
                                            mega_deal_panel()],
                         [{"class": "LootUI", "fields": {"alertBtn": {"ref": "shopBadge"}}}])

    progress_weapons = [k for k in WEAPONS[1:] if not weapons[k]["isPremium"]]
    progress_weapons.sort(key=lambda k: weapons[k]["levelToUnlockAfter"])
    progress_skins = sorted(SKINS[1:], key=lambda k: skins[k]["levelToUnlockAfter"])
    managers = {"name": "UnlockManagers", "components": [
        {"class": "PunchUnlockingManager",
         "fields": {"punchesData": [{"asset": "Data/Punch_" + k} for k in progress_weapons]}},
        {"class": "SkinUnlockingManager",
         "fields": {"skinsData": [{"asset": "Data/Skin_" + k} for k in progress_skins],
                    "skinsPropsData": {"asset": "Data/SkinsPropsData"}}},
    ]}
    return managers, shop_canvas


def main():
    with open(SCENE) as f:
        doc = json.load(f)
    # a stand-alone skin manager (the skin-prop lookup alone) is replaced by the one here
    objects = [o for o in doc["objects"]
               if o.get("name") not in ("UnlockManagers", "ShopCanvas", "StartingWeapon", "SkinUnlockingManager")]
    managers, shop_canvas = build()
    last = objects.pop()
    if last.get("components", [{}])[0].get("class") != "LevelsManager":
        sys.exit("gen_shop_ui: the scene's last object is not the LevelsManager")
    objects += [managers, shop_canvas, last]
    doc["objects"] = objects
    write_json(SCENE, doc, 2, ensure_ascii=False)
    print("gen_shop_ui: wrote the shop into " + os.path.relpath(SCENE, ROOT))


if __name__ == "__main__":
    main()
