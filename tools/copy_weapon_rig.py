#!/usr/bin/env python3
"""Gives a new weapon its rig in the game scene by copying the rig of a weapon it plays like.

A weapon's rig is the root object of assets/Scenes/Game.scene.json that holds its controller
(the weapon table's controllerObject, e.g. "ctlKnife") with the arm, pivots and effects below
it. The copy gets the new weapon's controllerObject as its id, every id inside it gets the
new weapon's name in front ("knifeArm" becomes "TestKnife_knifeArm") and the references inside
it follow, the controller's controllerType becomes the new weapon, and the InputManager's
allControllers list gets the copy's controller. The copy goes right after the rig it copies.

    python3 tools/copy_weapon_rig.py NEW_WEAPON FROM_WEAPON     (PunchType names in core/weapons.json)

Run it once per new weapon (it refuses when the rig is already there); the scene's generators
(gen_shop_ui.py, gen_hud.py, make_menu_screens.py) keep the rigs as they are.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from asset_writer import weapons  # noqa: E402
from asset_writer.files import write_json  # noqa: E402

SCENE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Scenes", "Game.scene.json")


def ids_in(obj, out):
    if isinstance(obj, dict):
        if isinstance(obj.get("id"), str):
            out.add(obj["id"])
        for v in obj.values():
            ids_in(v, out)
    elif isinstance(obj, list):
        for v in obj:
            ids_in(v, out)
    return out


def rename(obj, names):
    """Renames the ids in `names` (old -> new) and every reference to them."""
    if isinstance(obj, dict):
        for k, v in obj.items():
            if k in ("id", "ref") and isinstance(v, str) and v in names:
                obj[k] = names[v]
            else:
                rename(v, names)
    elif isinstance(obj, list):
        for v in obj:
            rename(v, names)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    new, source = weapons.row(sys.argv[1]), weapons.row(sys.argv[2])
    with open(SCENE) as f:
        doc = json.load(f)
    objects = doc["objects"]
    if new["controllerObject"] in ids_in(doc, set()):
        sys.exit(f"copy_weapon_rig: the scene already has an object {new['controllerObject']}")
    at = next((i for i, o in enumerate(objects) if o.get("id") == source["controllerObject"]), None)
    if at is None:
        sys.exit(f"copy_weapon_rig: no root object {source['controllerObject']} (the rig of {source['name']})")
    rig = copy.deepcopy(objects[at])
    names = {i: f"{new['name']}_{i}" for i in ids_in(rig, set())}
    names[source["controllerObject"]] = new["controllerObject"]
    rename(rig, names)
    rig["name"] = new["name"] + "Controller"
    controller = next((c for c in rig.get("components", []) if "controllerType" in c.get("fields", {})), None)
    if controller is None or "id" not in controller:
        sys.exit(f"copy_weapon_rig: the rig of {source['name']} has no controller component with an id")
    controller["fields"]["controllerType"] = new["name"]
    objects.insert(at + 1, rig)
    manager = next(c for o in objects for c in o.get("components", []) if c.get("class") == "InputManager")
    manager["fields"]["allControllers"].append({"ref": controller["id"]})
    write_json(SCENE, doc, 2)
    print(f"copy_weapon_rig: {rig['name']} ({new['controllerObject']}) from {objects[at]['name']}, "
          f"controller {controller['id']} added to the InputManager")


if __name__ == "__main__":
    main()
