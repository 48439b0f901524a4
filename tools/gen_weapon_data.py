#!/usr/bin/env python3
"""Writes each weapon's data asset from the weapon table (core/weapons.json):

  Data/Punch_<Weapon>.asset.json   PunchScriptable: its unlock level, whether it is premium,
                                   the ads that unlock it early, its card and its colours

Run from the repository root: python3 tools/gen_weapon_data.py
"""
import os

from asset_writer import weapons
from asset_writer.files import write_json

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "Data")


def asset(w):
    return {"class": "PunchScriptable", "fields": {
        "punchType": w["name"],
        "isPremium": w["premium"],
        "levelToUnlockAfter": w["unlockLevel"],
        "adsToWatch": w["adsToWatch"],
        "adCounter": 0,
        "renderPath": w["card"],
        "gradientColor": w["gradientColor"],
        "particlesColor": w["particlesColor"],
        "uniqueId": "Punch_" + w["name"],
    }}


def main():
    for w in weapons.table():
        write_json(os.path.join(DATA, "Punch_%s.asset.json" % w["name"]), asset(w), 2)


if __name__ == "__main__":
    main()
