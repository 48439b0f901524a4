#!/usr/bin/env python3
"""Writes the weapon pickups that come out of the loot box, one per weapon of the reward sequence:

  Props/PunchItems/<Weapon>.template.json   a gold token with the weapon's picture on a card
                                             facing the camera; PunchItem names the weapon
  Props/PunchItems/<Weapon>.mat.json        the card's material (the picture, unlit)

Run from the repository root: python3 tools/gen_punch_item_templates.py
"""
import os

from asset_writer import weapons
from asset_writer.files import json_writer
from asset_writer.scene import visual

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
write = json_writer(RES)
# Every weapon of the weapon table (core/weapons.json) but the one the player starts with.
WEAPONS = weapons.names()[1:]


def pickup(weapon):
    return {"objects": [{
        "name": "PunchItem" + weapon,
        "components": [{"class": "PunchItem", "fields": {"typeOfPunch": weapon}}],
        "children": [
            # the token stands upright, its face towards the camera (which looks along +z)
            visual("Token", "Meshes/Cylinder", [0, 0, 0.02], [0.62, 0.03, 0.62], {"asset": "Stage/Gold"},
                   euler=(90, 0, 0)),
            visual("Picture", "Meshes/Quad", [0, 0, -0.03], [0.55, 0.55, 1], {"asset": "Props/PunchItems/" + weapon}),
        ]}]}


def main():
    for w in WEAPONS:
        write("Props/PunchItems/%s.mat.json" % w,
              {"shader": "Unlit", "color": [1, 1, 1, 1], "textures": {"_MainTex": "Renders/Punch_" + w},
               "renderQueue": 3000})
        write("Props/PunchItems/%s.template.json" % w, pickup(w))


if __name__ == "__main__":
    main()
