#!/usr/bin/env python3
"""Every weapon of the weapon table (core/weapons.json) has what the game needs of it: its rig
in the game scene (the controllerObject, holding a component of its controller class with its
name as controllerType, listed in the InputManager), its card picture, its data asset, its shop
card and its help text. Fails naming the weapon and what is missing.

    weapon_table_test.py [SOURCE_DIR]
"""
import json
import os
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from asset_writer import weapons  # noqa: E402

RES = os.path.join(ROOT, "assets", "Resources")


def walk(obj):
    if isinstance(obj, dict):
        yield obj
        for v in obj.values():
            yield from walk(v)
    elif isinstance(obj, list):
        for v in obj:
            yield from walk(v)


def main():
    with open(os.path.join(ROOT, "assets", "Scenes", "Game.scene.json")) as f:
        scene = json.load(f)
    by_id = {o["id"]: o for o in walk(scene) if isinstance(o.get("id"), str)}
    managers = [o for o in walk(scene) if o.get("class") == "InputManager"]
    listed = [r["ref"] for m in managers for r in m["fields"]["allControllers"]]
    controllers = [o for o in walk(scene) if isinstance(o.get("fields"), dict) and "controllerType" in o["fields"]]
    problems = []
    rows = weapons.table()
    for w in rows:
        name = w["name"]
        rig = by_id.get(w["controllerObject"])
        mine = [c for c in (rig or {}).get("components", []) if c.get("fields", {}).get("controllerType") == name]
        if rig is None:
            problems.append(f"{name}: no object {w['controllerObject']} in the game scene (tools/copy_weapon_rig.py)")
        elif not mine or mine[0].get("class") != w["controller"]:
            problems.append(f"{name}: {w['controllerObject']} holds no {w['controller']} with controllerType {name}")
        elif mine[0].get("id") not in listed:
            problems.append(f"{name}: its controller is not in the InputManager's allControllers")
        if not os.path.exists(os.path.join(RES, w["card"] + ".png")):
            problems.append(f"{name}: no card picture {w['card']}.png (tools/card_renders)")
        if not os.path.exists(os.path.join(RES, "Data", f"Punch_{name}.asset.json")):
            problems.append(f"{name}: no Data/Punch_{name}.asset.json (tools/gen_weapon_data.py)")
        if not any(o.get("fields", {}).get("punchType") == name and "punchData" in o.get("fields", {})
                   for o in walk(scene)):
            problems.append(f"{name}: no shop card (tools/gen_shop_ui.py)")
        if not any(o.get("fields", {}).get("punchTypeForThisText") == name for o in walk(scene)):
            problems.append(f"{name}: no help text (tools/menu_screens/make_menu_screens.py)")
    types = [c["fields"]["controllerType"] for c in controllers if c.get("class") != "PlaceholderController"]
    for t in sorted(set(types)):
        if types.count(t) > 1:
            problems.append(f"{t}: {types.count(t)} controllers in the game scene")
    if problems:
        print("\n".join(problems))
        return 1
    print(f"weapon table: {len(rows)} weapons, each with its rig, card, data asset, shop card and help text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
