#!/usr/bin/env python3
"""Lays out the menu screens in the scenes (portrait, canvas reference 1080x1920).

Game scene: the root objects "MenusCanvas" (help texts, settings button), "MenuPanelsCanvas"
(settings panel, rate-us panel, thank-you panel, no-ad panel; above the shop's canvas) and
"ReviewManager" (the store review, started by the rate-us panel), placed right after
"RatingCaller", whose panel they provide.
Splash scene: "KeptMenus", kept across scene loads (the age screen and the offline cover).
Re-running replaces these objects and leaves everything else as it is."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from asset_writer import scene, weapons  # noqa: E402
from asset_writer.files import write_json  # noqa: E402
from asset_writer.scene import button, call, canvas, component, ui_object  # noqa: E402
from asset_writer.ui_style import (BANNER_SHARE, BODY, BUTTON_RADIUS, DISPLAY, LARGE, OUTLINE, PANEL_RADIUS,  # noqa: E402
                                   SMALL, TITLE)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GAME = os.path.join(ROOT, "assets", "Scenes", "Game.scene.json")
SPLASH = os.path.join(ROOT, "assets", "Scenes", "_Splash.scene.json")

PANEL = "#263445"
DIM = "#000000B0"
WHITE = "#FFFFFF"
SOFT = "#C8D2DC"
LINK = "#7FC8FF"
GREEN = "#2E7D32"
GREY_BTN = "#4A5A6A"


def node(name, pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), comps=(),
         children=(), id=None, active=True):
    rt = scene.rect_transform(anchor, anchor_max or anchor, pos, size, pivot, (pos[0], pos[1], 0))
    return ui_object(name, rt, comps, children, id, active)


def full(name, comps=(), children=(), id=None, active=True):
    return node(name, anchor=(0, 0), anchor_max=(1, 1), comps=comps, children=children, id=id, active=active)


def image(color, sprite=None, raycast=True, id=None, radius=0):
    f = {"color": color}
    if radius:
        f["cornerRadius"] = radius
    if sprite:
        f["sprite"] = {"asset": "UI/" + sprite}
    if not raycast:
        f["raycastTarget"] = False
    return component("Image", f, id)


def text(t, size, color=WHITE, align="MiddleCenter", id=None):
    # Every label has the dark rim the rest of the interface uses, so it reads over any stage.
    return scene.text(t, size, color, align, id, outlineWidth=OUTLINE)


def label(name, t, pos, size, font, color=WHITE, align="MiddleCenter", id=None):
    return node(name, pos, size, comps=[text(t, font, color, align, id)])


def text_button(name, caption, pos, size, calls, color=GREY_BTN, font=LARGE, id=None, active=True, text_color=WHITE):
    return node(name, pos, size, comps=[image(color, radius=BUTTON_RADIUS), button(calls)], id=id, active=active,
                children=[full("Label", comps=[text(caption, font, text_color)])])


def link(name, caption, pos, calls):
    return node(name, pos, (640, 100), comps=[image("#00000000"), button(calls)],
                children=[full("Label", comps=[text(caption, LARGE, LINK)])])


# --- settings ------------------------------------------------------------------------------

def switch(key, caption, y, setting):
    knob_id = f"knob{key}"
    slider_id = f"slider{key}"
    adjuster = f"adjuster{key}"
    return node(f"{key}Row", (0, y), (800, 140), children=[
        label("Caption", caption, (-170, 0), (460, 120), LARGE, align="MiddleLeft"),
        node("Switch", (250, 0), (220, 110), comps=[
            image("#8C8C94", "Pill", id=slider_id),
            button([call(adjuster, "AdjustTheSettings")]),
            {"class": "SettingsAdjuster", "id": adjuster, "fields": {
                "settingType": setting, "onPos": 55, "offPos": -55,
                "adjusterKnob": {"ref": knob_id}, "sliderImage": {"ref": slider_id}}},
        ], children=[node("Knob", (-55, 0), (96, 96), comps=[image(WHITE, "Circle", raycast=False)], id=knob_id)]),
    ])


# The target's name: caption, title toggles and name list, built by NameLabelPanel in this rect.
NAMES = ["None", "Bob", "Ann", "Max", "Zoe", "Boss"]


def name_label(y):
    return node("NameRow", (0, y), (800, 320), comps=[{"class": "Torvik.Smackaroo.Scripts.Ui.NameLabelPanel", "fields": {
        "names": NAMES, "caption": "Name your target", "defaultText": "Pick a name", "fontSize": BODY,
        "outlineWidth": OUTLINE}}])


def settings():
    # the same shape as the shop button on the other side: a rounded box, a gear over its caption
    button_obj = node("SettingsButton", (-40, -400), (180, 180), anchor=(1, 1), pivot=(1, 0.5), comps=[
        image("#3A4670", id="settingsButtonImage", radius=BUTTON_RADIUS),
        button([call("settingsComponent", "ShowSettings"), call("settingBtnSetter", "SettingButtonClicked")]),
        {"class": "SettingBtnSetter", "id": "settingBtnSetter", "fields": {
            "settingBtn": {"ref": "settingsButtonImage"}, "alertObject": {"ref": "settingsAlert"}}},
    ], children=[
        node("Icon", (0, -66), (104, 104), anchor=(0.5, 1), comps=[image(WHITE, "Gear", raycast=False)]),
        node("Label", (0, 34), (0, 48), anchor=(0, 0), anchor_max=(1, 0), comps=[text("SETTINGS", SMALL)]),
        node("Alert", (-10, -10), (64, 64), anchor=(1, 1), comps=[image("#E53935", "Circle", raycast=False)],
             id="settingsAlert", active=False, children=[full("Mark", comps=[text("!", BODY)])]),
    ])
    panel = full("SettingsPanel", comps=[{"class": "CanvasGroup", "id": "settingsGroup"}, image(DIM)], children=[
        # Its top edge where the shorter box without the name row had it; its bottom edge above the banner strip.
        node("Box", (0, -70), (900, 1380), comps=[image(PANEL, radius=PANEL_RADIUS)], children=[
            label("Title", "Settings", (0, 610), (800, 140), TITLE),
            switch("Sound", "Sound", 440, "Sound"),
            switch("Vibration", "Vibration", 290, "Vibration"),
            switch("Music", "Music", 140, "Music"),
            switch("Mature", "Mature levels", -10, "MatureLevels"),
            name_label(-220),
            link("PrivacyLink", "Privacy policy", (0, -450), [call("settingsComponent", "OpenPrivacyPolicy")]),
            text_button("CloseButton", "Close", (0, -600), (420, 130), [call("settingsComponent", "HideSettings")]),
        ]),
    ])
    holder = full("Settings", comps=[{"class": "SettingsComponent", "id": "settingsComponent", "fields": {
        "settingsPanel": {"ref": "settingsGroup"},
        "PRIVACY_POLICY_LINK": "https://example.com/smackaroo/privacy-policy"}}], children=[panel])
    return [button_obj, holder]


# --- help texts ----------------------------------------------------------------------------

# (weapon, help text, the text after it has acted or None), from the weapon table (core/weapons.json).
HELP = [(w["name"], w["help"], w["helpAfter"]) for w in weapons.table()]


def help_texts():
    items = []
    for punch, caption, alternate in HELP:
        text_id = f"helpText{punch}"
        fields = {"punchTypeForThisText": punch, "helpText": {"ref": f"help{punch}"}, "text": {"ref": text_id}}
        if alternate:
            fields["alternateText"] = alternate
            fields["isSpecialController"] = True
        # At the bottom, just above the banner strip, where the player's own weapon is and no
        # character stands: as wide as the screen less a margin (a narrow phone's canvas is
        # under 1000 units wide) and tall enough for a hint that wraps to three lines there.
        items.append(node(f"Help{punch}", (0, 24), (-80, 190), anchor=(0, BANNER_SHARE), anchor_max=(1, BANNER_SHARE),
                          pivot=(0.5, 0), comps=[{"class": "HelpTextShower", "fields": fields}], children=[
                              full("Text", comps=[image("#000000B0", raycast=False, radius=BUTTON_RADIUS)],
                                   id=f"help{punch}", active=False, children=[
                                       node("Label", (0, 0), (-40, 0), anchor=(0, 0), anchor_max=(1, 1),
                                            comps=[text(caption, BODY, WHITE, id=text_id)])]),
                          ]))
    return [full("HelpTexts", children=items)]


# --- rate-us, thanks, no ad ----------------------------------------------------------------

def rate_us():
    stars = []
    for i in range(5):
        stars.append(node(f"Star{i + 1}", (-320 + 160 * i, 40), (140, 140), comps=[
            image("#5A6878", "Star"), button([call("rateUsHandler", "FillImage", "Float", round(0.2 * (i + 1), 1))]),
        ], children=[full("Lit", comps=[image("#FFC83C", "Star", raycast=False)], id=f"litStar{i + 1}", active=False)]))
    panel = full("RateUsPanel", comps=[image(DIM), {"class": "RateUsHandler", "id": "rateUsHandler", "fields": {
        "Hand": {"ref": "rateUsHand"},
        "AllStars": [{"ref": f"litStar{i + 1}"} for i in range(5)],
        "reviewManager": {"ref": "reviewManager"},
        "laterBtn": {"ref": "rateUsLater"},
        "thanksPanel": {"ref": "thanksPanel"}}}], id="rateUsPanel", active=False, children=[
        node("Box", (0, 0), (900, 900), comps=[image(PANEL, radius=PANEL_RADIUS)], children=[
            label("Title", "Enjoying Smackaroo?", (0, 320), (700, 120), TITLE),
            label("Subtitle", "Tap a star to rate us", (0, 220), (860, 90), BODY, SOFT),
            *stars,
            node("Hand", (300, -90), (240, 90), comps=[text("^ 5 stars!", SMALL, "#FFC83C")], id="rateUsHand"),
            text_button("LaterButton", "Later", (0, -280), (380, 120), [call("rateUsHandler", "LaterClick")],
                        id="rateUsLater", active=False),
            text_button("CloseButton", "X", (390, 390), (100, 100), [call("rateUsHandler", "CloseThis")]),
        ]),
    ])
    thanks = full("Thanks", comps=[{"class": "ThanksPanel", "id": "thanksPanel", "fields": {
        "heartAnim": {"ref": "heartAnim"}, "panel": {"ref": "thanksPanelObject"}}}], children=[
        full("ThanksPanel", comps=[image(DIM)], id="thanksPanelObject", active=False, children=[
            node("Box", (0, 0), (820, 720), comps=[image(PANEL, radius=PANEL_RADIUS)], children=[
                node("Heart", (0, 130), (240, 240), comps=[
                    image("#FF4D6D", "Heart", raycast=False),
                    {"class": "TweenAnimation", "id": "heartAnim", "fields": {
                        "kind": "PunchScale", "target": {"ref": "heartObject"}, "duration": 0.6,
                        "endValue": [0.35, 0.35, 0], "autoplay": False, "unscaled": True}}], id="heartObject"),
                label("Title", "Thank you!", (0, -70), (780, 120), TITLE),
                text_button("CloseButton", "Close", (0, -250), (400, 120), [call("thanksPanel", "CloseThanksPanel")]),
            ]),
        ]),
    ])
    return [panel, thanks]


def no_ad():
    return [full("NoAd", comps=[{"class": "NoAdPanel", "id": "noAdPanel", "fields": {"canvasGroup": {"ref": "noAdGroup"}}}],
                 children=[full("NoAdPanel", comps=[{"class": "CanvasGroup", "id": "noAdGroup", "fields": {
                     "alpha": 0, "interactable": False, "blocksRaycasts": False}}, image(DIM)], children=[
                     node("Box", (0, 0), (860, 600), comps=[image(PANEL, radius=PANEL_RADIUS)], children=[
                         label("Title", "No ad available", (0, 180), (800, 120), TITLE),
                         label("Body", "Please try again in a moment.", (0, 40), (800, 100), BODY, SOFT),
                         text_button("OkButton", "OK", (0, -170), (360, 120), [call("noAdPanel", "HideNoAdPanel")],
                                     color=GREEN),
                     ]),
                 ])])]


def game_objects():
    settings_button, settings_panel = settings()
    menus = canvas("MenusCanvas", 5, help_texts() + [settings_button])
    # The panels draw above the shop's canvas: the no-ad panel answers the shop's watch-ad
    # buttons, and an open panel covers the shop button instead of taking taps beside it.
    panels = canvas("MenuPanelsCanvas", 15, [settings_panel] + rate_us() + no_ad())
    review = {"name": "ReviewManager", "active": False, "id": "reviewManager",
              "components": [{"class": "ReviewManger"}]}
    return [menus, panels, review]


# --- splash: age screen and offline cover --------------------------------------------------

def kept_menus():
    age = full("AgePanel", comps=[{"class": "CanvasGroup", "id": "ageGroup"}, image("#1B2633")], children=[
        label("Title", "Welcome to Smackaroo", (0, 520), (900, 140), TITLE),
        node("Body", (0, 230), (860, 400), comps=[text(
            "Before you play: we use data on this device to show ads and to make the game better. "
            "Please read our privacy policy and terms of use.", BODY, SOFT)]),
        link("PrivacyLink", "Privacy policy", (0, -60), [call("agePanelComponent", "GotoPolicySection")]),
        link("TermsLink", "Terms of use", (0, -180), [call("agePanelComponent", "GotoTermsSection")]),
        text_button("AcceptButton", "Accept", (0, -460), (520, 150), [call("agePanelComponent", "HidePanel")],
                    color=GREEN, font=TITLE),
    ])
    cover = full("OfflineCover", comps=[image("#101820F2")], id="offlineCover", active=False, children=[
        label("Title", "No internet connection", (0, 180), (900, 140), TITLE),
        label("Body", "Connect to the internet to keep playing.", (0, 20), (860, 150), BODY, SOFT),
        text_button("RetryButton", "Retry", (0, -220), (440, 140), [call("checkInternet", "Retry")], color=GREEN,
                    font=TITLE),
    ])
    return canvas("KeptMenus", 20, [age, cover], [
        {"class": "NeutralAgeScreenPanel", "id": "agePanelComponent", "fields": {
            "agePanel": {"ref": "ageGroup"},
            "PRIVACY_POLICY_LINK": "https://example.com/smackaroo/privacy-policy",
            "TERMS_LINK": "https://example.com/smackaroo/terms"}},
        {"class": "CheckInternet", "id": "checkInternet", "fields": {"panelToShow": {"ref": "offlineCover"}}},
    ])


def replace(objects, new, after):
    names = {o["name"] for o in new}
    kept = [o for o in objects if o["name"] not in names]
    at = next((i + 1 for i, o in enumerate(kept) if o["name"] == after), len(kept))
    return kept[:at] + new + kept[at:]


def drop_first_cut_panel(objects):
    # the rate-us panel used to be a plain child of the game canvas
    for o in objects:
        if o["name"] == "Canvas":
            o["children"] = [c for c in o.get("children", []) if c["name"] != "RateUsPanel"]


def main():
    game = json.load(open(GAME))
    drop_first_cut_panel(game["objects"])
    game["objects"] = replace(game["objects"], game_objects(), "RatingCaller")
    write_json(GAME, game, 2)
    write_splash()
    return 0


def write_splash():
    # The splash scene is written by hand in a compact style: only the kept menus' own block
    # is (re)written, as a whole object right after "ProgressionHandler".
    text = open(SPLASH).read()
    start_mark = '    {\n      "name": "KeptMenus",'
    if start_mark in text:
        start = text.index(start_mark)
        end = text.index("\n    },\n", start) + len("\n    },\n")
        text = text[:start] + text[end:]
    anchor = text.index('"name": "ProgressionHandler"')
    at = text.index("\n    },\n", anchor) + len("\n    },\n")
    block = json.dumps(kept_menus(), indent=2)
    block = "\n".join("    " + line for line in block.split("\n")) + ",\n"
    text = text[:at] + block + text[at:]
    json.loads(text)  # still one valid document
    with open(SPLASH, "w") as f:
        f.write(text)


if __name__ == "__main__":
    sys.exit(main())
