#!/usr/bin/env python3
"""Writes the pre-cut prop templates, their materials and the gadgets' animations.

    python3 tools/gen_prop_templates.py [assets-dir]

Outputs (below assets/Resources):
  Props/Barrel.template.json           exploding barrel: a whole drum over six staves and a lid
  Props/BarrelExplosion.template.json  the blast's burst of sparks
  Props/GlassPane.template.json        a pane that can be grabbed; swaps to 3 x 3 shards on break
  Props/GlassBottle.template.json      a bottle already cut in four (the pieces simply drop)
  Props/IceBlock.template.json         a block of eight ice cubes thrown away from the viewer
  Props/LootCrate.template.json        the loot box's crate: six planks, put back by RecycleMe
  Props/BalloonPack.template.json      three balloons on strings that carry a crate
  Props/Balloon.template.json          one balloon that pops when something knocks it
  Props/SlapGadget.template.json       a post with a slapping hand: struck, it slaps once
  Props/SlapMachine.template.json      two hands slapping in turn by themselves
  Props/CounterGadget.template.json    a bell post that lights a lamp per knock, three times
  Props/Roller.template.json           a spinning roller that stops when struck
  Props/FillingPipe.template.json      a pipe that fills along its spline behind a ball
  Props/Materials/*.mat.json, Animations/SlapHand*.json, Animations/Roller*.json

Every breakable is pre-cut: the whole object and its pieces are in the template, the pieces
kinematic until the prop breaks. Prop roots are placed standing on their local origin.
"""
import math
import os
import sys

from asset_writer import scene
from asset_writer.files import json_writer
from asset_writer.scene import call, calls, ref

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
RES = os.path.join(ASSETS, "Resources")
write = json_writer(RES)

MATERIALS = {
    "BarrelRed": {"shader": "Lit", "color": [0.78, 0.16, 0.12, 1]},
    "BarrelBand": {"shader": "Lit", "color": [0.28, 0.28, 0.3, 1]},
    "BarrelInside": {"shader": "Lit", "color": [0.45, 0.1, 0.08, 1]},
    "Glass": {"shader": "Lit", "color": [0.7, 0.88, 0.96, 0.42], "renderQueue": 3000},
    "GlassShard": {"shader": "Lit", "color": [0.62, 0.84, 0.95, 0.6], "renderQueue": 3000},
    "GlassFrame": {"shader": "Lit", "color": [0.42, 0.3, 0.2, 1]},
    "BottleGlass": {"shader": "Lit", "color": [0.2, 0.6, 0.3, 0.75], "renderQueue": 3000},
    "Ice": {"shader": "Ice", "color": [0.72, 0.9, 1.0, 1]},
    "Plank": {"shader": "Lit", "color": [0.72, 0.5, 0.27, 1]},
    "PlankDark": {"shader": "Lit", "color": [0.5, 0.33, 0.17, 1]},
    "BalloonRed": {"shader": "Lit", "color": [0.92, 0.18, 0.22, 1]},
    "BalloonYellow": {"shader": "Lit", "color": [0.98, 0.82, 0.2, 1]},
    "BalloonBlue": {"shader": "Lit", "color": [0.2, 0.5, 0.95, 1]},
    "String": {"shader": "Unlit", "color": [0.95, 0.95, 0.95, 1]},
    "Post": {"shader": "Lit", "color": [0.36, 0.36, 0.4, 1]},
    "Glove": {"shader": "Lit", "color": [0.95, 0.95, 0.92, 1]},
    "LampOff": {"shader": "Lit", "color": [0.25, 0.25, 0.22, 1]},
    "LampOn": {"shader": "Unlit", "color": [1.0, 0.85, 0.2, 1]},
    "Bell": {"shader": "Lit", "color": [0.95, 0.72, 0.2, 1]},
    "Roller": {"shader": "Lit", "color": [0.3, 0.62, 0.35, 1]},
    "RollerStripe": {"shader": "Lit", "color": [0.95, 0.95, 0.9, 1]},
    "Pipe": {"shader": "Lit", "color": [0.25, 0.55, 0.95, 1]},
    "Ball": {"shader": "Lit", "color": [0.98, 0.6, 0.1, 1]},
    "Spark": {"shader": "Particles", "color": [1.0, 0.62, 0.15, 1]},
    "Confetti": {"shader": "Particles", "color": [1, 1, 1, 1]},
}


def mat(name):
    return {"asset": "Props/Materials/" + name}


def visual(name, shape, pos, scale, material, euler=(0, 0, 0), oid=None):
    return scene.visual(name, "Meshes/" + shape, pos, scale, mat(material), euler, oid)


def piece(name, oid, shape, pos, scale, material, mass, euler=(0, 0, 0), layer=None):
    """A pre-cut piece: a visual with a kinematic body and a collider of its shape."""
    o = visual(name, shape, pos, scale, material, euler, oid)
    o["components"].insert(0, {"class": "RigidBody", "id": oid + "_rb",
                               "fields": {"mass": mass, "isKinematic": True, "drag": 0.1, "angularDrag": 0.2}})
    if shape == "Sphere":
        o["components"].append({"class": "SphereCollider"})
    elif shape in ("Cylinder", "Capsule"):
        o["components"].append({"class": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}})
    else:
        o["components"].append({"class": "BoxCollider"})
    if layer:
        o["layer"] = layer
    return o


def burst(name, colour, count, speed, lifetime, size, gravity, material="Spark", play=True):
    return {"name": name, "components": [{"class": "ParticleSystem", "fields": {
        "playOnAwake": play, "loop": False, "duration": lifetime + 0.2, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": count}], "shapeType": "Sphere", "shapeRadius": 0.15,
        "startSpeed": speed * 0.5, "startSpeedMax": speed, "startLifetime": lifetime * 0.6, "startLifetimeMax": lifetime,
        "startSize": size * 0.6, "startSizeMax": size, "startColor": colour, "gravityModifier": gravity,
        "simulationSpace": "World", "sizeOverLifetimeEnabled": True, "sizeOverLifetimeStart": 1,
        "sizeOverLifetimeEnd": 0.2, "sharedMaterials": [mat(material)]}}]}


# ------------------------------------------------------------------------------ barrel

BARREL_RADIUS, BARREL_HEIGHT = 0.3, 0.9


def barrel():
    staves, ids = [], []
    for i in range(6):
        a = i * 60.0
        r = BARREL_RADIUS * 0.8
        pos = [r * math.sin(math.radians(a)), BARREL_HEIGHT / 2, r * math.cos(math.radians(a))]
        oid = "stave%d" % i
        staves.append(piece("Stave%d" % i, oid, "Cube", pos, [0.26, BARREL_HEIGHT * 0.94, 0.07], "BarrelRed", 1.5,
                            euler=(0, a, 0), layer="Props"))
        ids.append(ref(oid + "_rb"))
    staves.append(piece("Lid", "lid", "Cylinder", [0, BARREL_HEIGHT - 0.04, 0], [0.5, 0.025, 0.5], "BarrelBand", 1,
                        layer="Props"))
    ids.append(ref("lid_rb"))
    drum = {"name": "Drum", "id": "drum", "children": [
        visual("Body", "Cylinder", [0, BARREL_HEIGHT / 2, 0], [BARREL_RADIUS * 2, BARREL_HEIGHT / 2, BARREL_RADIUS * 2],
               "BarrelRed"),
        visual("BandTop", "Cylinder", [0, BARREL_HEIGHT * 0.78, 0], [BARREL_RADIUS * 2.06, 0.03, BARREL_RADIUS * 2.06],
               "BarrelBand"),
        visual("BandLow", "Cylinder", [0, BARREL_HEIGHT * 0.22, 0], [BARREL_RADIUS * 2.06, 0.03, BARREL_RADIUS * 2.06],
               "BarrelBand"),
        visual("Mark", "Cube", [0, BARREL_HEIGHT / 2, -BARREL_RADIUS], [0.22, 0.22, 0.02], "LampOn", euler=(0, 0, 45)),
    ]}
    root = {"name": "Barrel", "layer": "Props", "components": [
        {"class": "CapsuleCollider", "fields": {"center": [0, BARREL_HEIGHT / 2, 0], "radius": BARREL_RADIUS,
                                                 "height": BARREL_HEIGHT}},
        {"class": "BarrelProfile", "fields": {
            "rb": ids, "clipToPlayOnBreak": {"asset": "Sounds/BarrelBlast"}, "visualDrum": ref("drum"),
            "explosionRadius": 2.4, "explosionParticle": {"template": "Props/BarrelExplosion"}}}],
        "children": [drum] + staves}
    return {"objects": [root]}


def barrel_explosion():
    # placed at the barrel's foot: the sparks start from the middle of the drum
    root = burst("BarrelExplosion", [1.0, 0.62, 0.15, 1], 80, 6, 0.8, 0.22, 0.4)
    smoke = burst("Smoke", [0.4, 0.38, 0.36, 0.55], 24, 1.5, 1.2, 0.45, -0.1, material="Confetti")
    for ps in (root, smoke):
        ps["components"][0]["fields"]["shapePosition"] = [0, 0.45, 0]
    root["children"] = [smoke]
    return {"objects": [root]}


# ------------------------------------------------------------------------------ glass

def glass_pane():
    shards, ids = [], []
    w, h, n = 1.0, 1.2, 3
    for i in range(n):
        for j in range(n):
            oid = "shard%d%d" % (i, j)
            pos = [-w / 2 + w / n * (i + 0.5), 0.1 + h / n * (j + 0.5), 0]
            shards.append(piece("Shard%d%d" % (i, j), oid, "Cube", pos, [w / n * 0.96, h / n * 0.96, 0.04],
                                "GlassShard", 0.3, euler=(0, 0, (i * 3 + j) % 4 * 7 - 10)))
            ids.append(ref(oid + "_rb"))
    root = {"name": "GlassPane", "components": [
        {"class": "RigidBody", "fields": {"mass": 2, "isKinematic": True}},
        {"class": "BoxCollider", "fields": {"center": [0, 0.1 + h / 2, 0], "size": [w, h, 0.06]}},
        {"class": "GlassProfile", "fields": {
            "rb": ids, "placementObj": ref("whole"), "layersObj": ref("shards"),
            "clipToPlayOnBreak": {"asset": "Sounds/GlassBreak"}}}],
        "children": [
            {"name": "Whole", "id": "whole", "children": [
                visual("Pane", "Cube", [0, 0.1 + h / 2, 0], [w, h, 0.04], "Glass"),
                visual("FrameTop", "Cube", [0, 0.1 + h, 0], [w + 0.08, 0.06, 0.07], "GlassFrame"),
                visual("FrameLeft", "Cube", [-w / 2, 0.1 + h / 2, 0], [0.06, h, 0.07], "GlassFrame"),
                visual("FrameRight", "Cube", [w / 2, 0.1 + h / 2, 0], [0.06, h, 0.07], "GlassFrame")]},
            {"name": "Shards", "id": "shards", "active": False, "children": shards},
            visual("Sill", "Cube", [0, 0.05, 0], [w + 0.1, 0.1, 0.12], "GlassFrame")]}
    return {"objects": [root]}


def glass_bottle():
    parts = [("Base", [0, 0.06, 0], [0.16, 0.06, 0.16], "Cylinder"),
             ("Belly", [0, 0.18, 0], [0.16, 0.06, 0.16], "Cylinder"),
             ("Shoulder", [0, 0.28, 0], [0.12, 0.04, 0.12], "Cylinder"),
             ("Neck", [0, 0.37, 0], [0.06, 0.05, 0.06], "Cylinder")]
    pieces, ids = [], []
    for name, pos, scale, shape in parts:
        oid = name.lower()
        pieces.append(piece(name, oid, shape, pos, scale, "BottleGlass", 0.1))
        ids.append(ref(oid + "_rb"))
    root = {"name": "GlassBottle", "components": [
        {"class": "CapsuleCollider", "fields": {"center": [0, 0.21, 0], "radius": 0.085, "height": 0.42}},
        {"class": "GlassProfile", "fields": {
            "rb": ids, "layersObj": ref("pieces"), "simplyDrop": True, "cantAttach": True,
            "clipToPlayOnBreak": {"asset": "Sounds/GlassBreak"}}}],
        "children": [{"name": "Pieces", "id": "pieces", "children": pieces}]}
    return {"objects": [root]}


# ------------------------------------------------------------------------------ ice

def ice_block():
    pieces, ids = [], []
    s = 0.3
    for i in range(2):
        for j in range(2):
            for k in range(2):
                oid = "ice%d%d%d" % (i, j, k)
                pos = [(i - 0.5) * s, s * (j + 0.5), (k - 0.5) * s]
                pieces.append(piece("Ice%d%d%d" % (i, j, k), oid, "Cube", pos, [s * 0.97] * 3, "Ice", 0.8))
                ids.append(ref(oid + "_rb"))
    # The root only notices what reaches it: a trigger around the cubes, so the freed cubes are
    # never pushed out of a solid box of its own.
    root = {"name": "IceBlock", "components": [
        {"class": "RigidBody", "fields": {"isKinematic": True}},
        {"class": "BoxCollider", "fields": {"isTrigger": True, "center": [0, s, 0], "size": [2 * s + 0.06] * 3}},
        {"class": "IceProfile", "fields": {"rb": ids, "breakingForce": 2.5}}],
        "children": pieces}
    return {"objects": [root]}


# ------------------------------------------------------------------------------ loot box

CRATE = 0.7


def loot_crate():
    half, t = CRATE / 2, 0.06
    faces = [("Bottom", [0, t / 2, 0], [CRATE, t, CRATE]), ("Top", [0, CRATE - t / 2, 0], [CRATE, t, CRATE]),
             ("Front", [0, half, -half + t / 2], [CRATE, CRATE - 2 * t, t]),
             ("Back", [0, half, half - t / 2], [CRATE, CRATE - 2 * t, t]),
             ("Left", [-half + t / 2, half, 0], [t, CRATE - 2 * t, CRATE - 2 * t]),
             ("Right", [half - t / 2, half, 0], [t, CRATE - 2 * t, CRATE - 2 * t])]
    planks, ids = [], []
    for i, (name, pos, scale) in enumerate(faces):
        oid = "plank_" + name.lower()
        p = piece("Plank" + name, oid, "Cube", pos, scale, "Plank" if i % 2 == 0 else "PlankDark", 0.6, layer="Props")
        # a cross batten on each side face shows the crate is made of boards
        if name in ("Front", "Back", "Left", "Right"):
            p["children"] = [visual("Batten", "Cube", [0, 0, -0.6 if name != "Back" else 0.6], [1.02, 0.16, 0.4],
                                    "PlankDark", euler=(0, 0, 45))]
        planks.append(p)
        ids.append(ref(oid + "_rb"))
    root = {"name": "LootCrate", "layer": "Props", "components": [
        {"class": "RigidBody", "fields": {"mass": 4, "isKinematic": True}},
        {"class": "BoxCollider", "fields": {"center": [0, half, 0], "size": [CRATE, CRATE, CRATE]}},
        {"class": "ReusableCrate", "fields": {"rb": ids, "clipToPlay": {"asset": "Sounds/CrateBreak"}}},
        {"class": "HitParticleInvoke", "fields": {"cashVfx": ref("confetti")}}],
        "children": planks + [burst("Confetti", [1, 0.85, 0.3, 1], 60, 4, 1.2, 0.12, 0.6, material="Confetti",
                                    play=False)]}
    root["children"][-1]["id"] = "confetti"
    root["children"][-1]["transform"] = {"localPosition": [0, half, 0]}
    return {"objects": [root]}


def balloon_body(name, oid, pos, colour):
    """A balloon on a string: knocked hard enough (a flying body, a blow), it pops."""
    b = visual(name, "Sphere", pos, [0.32, 0.4, 0.32], colour, oid=oid)
    b["layer"] = "Props"
    b["components"] = [{"class": "RigidBody", "fields": {"isKinematic": True, "mass": 0.05}},
                       {"class": "SphereCollider", "fields": {"radius": 0.5}}] + b["components"] + [
        {"class": "BalloonProfile", "id": oid + "_profile", "fields": {"balloonPopVfx": ref(oid + "_pop")}},
        {"class": "ForceAction", "fields": {"forceThreshold": 1.5, "isToDetectForceMultipleTimes": False,
                                            "onImpact": calls(call(oid + "_profile", "DoAction"))}}]
    b["children"] = [visual("Knot", "Sphere", [0, -0.52, 0], [0.12, 0.1, 0.12], colour),
                     visual("String", "Cylinder", [0, -1.4, 0], [0.025, 0.85, 0.025], "String")]
    return b


def pop_vfx(oid, pos):
    v = burst("PopVfx", [1, 0.92, 0.6, 1], 60, 3.5, 0.7, 0.16, 0.5, material="Confetti", play=False)
    v["id"] = oid + "_pop"
    v["transform"] = {"localPosition": list(pos)}
    return v


def balloon():
    root = {"name": "Balloon", "children": [balloon_body("Body", "body", [0, 1.9, 0], "BalloonRed"),
                                            pop_vfx("body", [0, 1.9, 0])]}
    return {"objects": [root]}


def balloon_pack():
    balloons, vfx = [], []
    for i, (x, z, colour) in enumerate([(-0.25, 0, "BalloonRed"), (0.25, 0.05, "BalloonYellow"),
                                        (0, -0.2, "BalloonBlue")]):
        oid = "balloon%d" % i
        pos = [x, 1.7 + 0.1 * i, z]
        balloons.append(balloon_body("Balloon%d" % i, oid, pos, colour))
        vfx.append(pop_vfx(oid, [x, CRATE + 1.7 + 0.1 * i, z]))
    root = {"name": "BalloonPack", "components": [
        {"class": "ReusableBalloonPack", "fields": {"balloonPack": ref("balloons")}}],
        "children": [{"instance": "Props/LootCrate", "name": "Crate"},
                     {"name": "Balloons", "id": "balloons", "transform": {"localPosition": [0, CRATE, 0]},
                      "children": balloons}] + vfx}
    return {"objects": [root]}


# ------------------------------------------------------------------------------ gadgets

def post(height):
    return [visual("Foot", "Cylinder", [0, 0.04, 0], [0.45, 0.04, 0.45], "Post"),
            visual("Pole", "Cylinder", [0, height / 2, 0], [0.08, height / 2, 0.08], "Post")]


def slap_arm(name, oid, pos, euler, length=0.75):
    """An arm turning about its pivot, with a glove whose blow knocks down what it meets."""
    glove = {"name": "Glove", "layer": "Props", "id": oid + "_glove",
             "transform": {"localPosition": [0, 0, length]},
             "components": [{"class": "RigidBody", "fields": {"isKinematic": True, "mass": 1}},
                            {"class": "SphereCollider", "fields": {"radius": 0.14}},
                            {"class": "Damage", "fields": {"forceMultiplier": 1}}],
             "children": [visual("GloveMesh", "Sphere", [0, 0, 0], [0.26, 0.24, 0.3], "Glove")]}
    return {"name": name, "id": oid, "transform": {"localPosition": list(pos), "localEulerAngles": list(euler)},
            "components": [{"class": "AnimationPlayer", "id": oid + "_anim",
                            "fields": {"controller": {"asset": "Animations/SlapHand"}}}],
            "children": [{"name": "Swing", "children": [
                visual("Rod", "Cylinder", [0, 0, length / 2], [0.05, length / 2, 0.05], "Post", euler=(90, 0, 0)),
                glove]}]}


def slap_gadget():
    """Struck (a blow, a body flung into its button), the hand swings once."""
    button = visual("Button", "Cube", [0, 1.05, -0.12], [0.22, 0.22, 0.1], "LampOn")
    button["layer"] = "Props"
    button["id"] = "button"
    button["components"] += [{"class": "BoxCollider"},
                             {"class": "SlapProfile", "id": "slap", "fields": {"anim": ref("arm_anim")}},
                             {"class": "ForceAction", "fields": {"forceThreshold": 1.5, "isToDetectForceMultipleTimes": True,
                                                                 "onImpact": calls(call("slap", "DoAction"))}}]
    root = {"name": "SlapGadget", "children": post(1.2) + [button, slap_arm("Arm", "arm", [0, 1.2, 0], [0, -90, 0])]}
    return {"objects": [root]}


def slap_machine():
    """Two hands on one post slapping in turn, once a second, from the first frame on."""
    root = {"name": "SlapMachine", "components": [
        {"class": "SlapFace", "fields": {"anim": [ref("left_anim"), ref("right_anim")], "delayBwSlaps": 1}}],
        "children": post(1.25) + [slap_arm("LeftArm", "left", [0, 1.25, 0], [0, -90, 0]),
                                  slap_arm("RightArm", "right", [0, 1.1, 0], [0, 90, 0])]}
    return {"objects": [root]}


def counter_gadget():
    """A bell post: each knock lights the next of three lamps and grows the bell; the third rings."""
    lamps = []
    for i in range(3):
        lamps.append(visual("LampOff%d" % i, "Sphere", [-0.25 + 0.25 * i, 1.5, 0], [0.16] * 3, "LampOff"))
        on = visual("LampOn%d" % i, "Sphere", [-0.25 + 0.25 * i, 1.5, 0], [0.18] * 3, "LampOn", oid="lamp%d" % i)
        on["active"] = False
        lamps.append(on)
    bell = visual("Bell", "Sphere", [0, 1.1, -0.05], [0.32, 0.3, 0.32], "Bell", oid="bell")
    bell["layer"] = "Props"
    bell["components"] += [
        {"class": "RigidBody", "fields": {"isKinematic": True, "mass": 0.6}},
        {"class": "SphereCollider"},
        {"class": "ScalingAction", "id": "grow", "fields": {"scalingPivot": ref("bell"), "scalingAmount": 0.04}},
        {"class": "CounterAction", "id": "bell_counter", "fields": {"counterActions": [
            calls(call("lamp0", "SetActive", "Bool", True), call("grow", "IncreaseScale")),
            calls(call("lamp1", "SetActive", "Bool", True), call("grow", "IncreaseScale")),
            calls(call("lamp2", "SetActive", "Bool", True), call("ring_ps", "Play"))]}},
        # a body flung into the bell counts as a knock too
        {"class": "ForceAction", "fields": {"forceThreshold": 1.5, "isToDetectForceMultipleTimes": True,
                                            "onImpact": calls(call("bell_counter", "DoAction"))}}]
    ring = burst("Ring", [1, 0.9, 0.4, 1], 50, 3, 0.8, 0.1, 0.2, material="Confetti", play=False)
    ring["components"][0]["id"] = "ring_ps"
    ring["transform"] = {"localPosition": [0, 1.5, 0]}
    root = {"name": "CounterGadget", "children": post(1.6) + [
        visual("Bar", "Cube", [0, 1.5, 0], [0.8, 0.06, 0.06], "Post")] + lamps + [bell, ring]}
    return {"objects": [root]}


def roller():
    """A roller that keeps turning until something strikes it; then it stops for good."""
    drum = {"name": "Drum", "id": "drum", "transform": {"localPosition": [0, 0.35, 0]},
            "children": [visual("Body", "Cylinder", [0, 0, 0], [0.6, 0.7, 0.6], "Roller", euler=(0, 0, 90)),
                         visual("Stripe", "Cube", [0, 0, 0.0], [1.42, 0.12, 0.62], "RollerStripe")]}
    root = {"name": "Roller", "layer": "Props", "components": [
        {"class": "RigidBody", "fields": {"isKinematic": True, "mass": 5}},
        {"class": "BoxCollider", "fields": {"center": [0, 0.35, 0], "size": [1.4, 0.6, 0.6]}},
        {"class": "AnimationPlayer", "id": "roller_anim", "fields": {"controller": {"asset": "Animations/Roller"}}},
        {"class": "RollerAnimator", "id": "roller_stop", "fields": {"animator": ref("roller_anim")}},
        {"class": "HitAction", "fields": {"actionEvent": calls(call("roller_stop", "SetMe"))}}],
        "children": [drum,
                     visual("StandL", "Cube", [-0.78, 0.2, 0], [0.08, 0.4, 0.3], "Post"),
                     visual("StandR", "Cube", [0.78, 0.2, 0], [0.08, 0.4, 0.3], "Post")]}
    return {"objects": [root]}


def filling_pipe():
    """A ball rolls along a bent pipe and the pipe fills behind it; struck, the ball stops."""
    pts = [[-1.2, 0.3, 0], [-0.6, 0.9, 0.1], [0, 0.5, 0], [0.6, 1.0, -0.1], [1.2, 0.4, 0]]
    root = {"name": "FillingPipe", "components": [
        {"class": "Spline", "id": "spline", "fields": {"points": pts}},
        {"class": "ShapeFiller", "fields": {"tubeToFill": ref("tube"), "follower": ref("ball_follow"),
                                            "fillingSpeed": 0.2, "fillOffset": 0.1}}],
        "children": [
            {"name": "Tube", "id": "tube_obj", "components": [
                {"class": "MeshFilter"}, {"class": "MeshRenderer", "fields": {"sharedMaterials": [mat("Pipe")]}},
                {"class": "TubeMesh", "id": "tube", "fields": {"spline": ref("spline"), "radius": 0.07, "clipTo": 0}}]},
            {"name": "Ball", "id": "ball", "layer": "Props", "components": [
                {"class": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/Sphere"}}},
                {"class": "MeshRenderer", "fields": {"sharedMaterials": [mat("Ball")]}},
                {"class": "RigidBody", "fields": {"isKinematic": True}},
                {"class": "SphereCollider", "fields": {"radius": 0.5}},
                {"class": "SplineFollower", "id": "ball_follow",
                 "fields": {"spline": ref("spline"), "follow": True, "followSpeed": 0.3}},
                {"class": "FollowStopper", "fields": {"follower": ref("ball_follow")}}],
             "transform": {"localScale": [0.2, 0.2, 0.2]}}]}
    return {"objects": [root]}


# ------------------------------------------------------------------------------ animations

def slap_controller():
    def swing(name, frames):
        return {"frameRate": 30, "length": frames[-1][0], "wrapMode": "Once", "curves": [
            {"path": "Swing", "property": "localEulerAngles", "interpolation": "smooth",
             "keys": [{"t": t, "v": [0, a, 0]} for t, a in frames]}]}
    return {
        "parameters": [{"name": "Slap", "type": "trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": swing("Idle", [(0, 0), (1, 0)]), "loop": True},
                               {"name": "Slap", "clip": "Animations/SlapHand_Slap"}],
                    "transitions": [
                        {"from": "Idle", "to": "Slap", "conditions": [{"parameter": "Slap"}], "duration": 0.02},
                        {"from": "Slap", "to": "Slap", "conditions": [{"parameter": "Slap"}], "duration": 0.02},
                        {"from": "Slap", "to": "Idle", "hasExitTime": True, "exitTime": 1.0, "duration": 0.05}]}]}


def slap_clip():
    return {"frameRate": 30, "length": 0.6, "wrapMode": "Once", "curves": [
        {"path": "Swing", "property": "localEulerAngles", "interpolation": "smooth",
         "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.15, "v": [0, 110, 0]}, {"t": 0.6, "v": [0, 0, 0]}]}]}


def roller_controller():
    roll = {"frameRate": 30, "length": 1.2, "wrapMode": "Loop", "curves": [
        {"path": "Drum", "property": "localRotation", "interpolation": "linear",
         "keys": [{"t": 0.3 * i, "v": [math.sin(math.radians(45 * i)), 0, 0, math.cos(math.radians(45 * i))]}
                  for i in range(5)]}]}
    return {
        "parameters": [{"name": "CannotRotate", "type": "bool", "default": False}],
        "layers": [{"name": "Base Layer", "defaultState": "Roll",
                    "states": [{"name": "Roll", "clip": roll, "loop": True},
                               {"name": "Stopped", "clip": {"length": 1, "curves": []}}],
                    "transitions": [{"from": "Roll", "to": "Stopped", "duration": 0.3,
                                     "conditions": [{"parameter": "CannotRotate", "mode": "if"}]}]}]}


def main():
    for name, m in MATERIALS.items():
        write("Props/Materials/%s.mat.json" % name, m)
    write("Animations/SlapHand_Slap.anim.json", slap_clip())
    write("Animations/SlapHand.controller.json", slap_controller())
    write("Animations/Roller.controller.json", roller_controller())
    write("Props/BarrelExplosion.template.json", barrel_explosion())
    write("Props/Barrel.template.json", barrel())
    write("Props/GlassPane.template.json", glass_pane())
    write("Props/GlassBottle.template.json", glass_bottle())
    write("Props/IceBlock.template.json", ice_block())
    write("Props/LootCrate.template.json", loot_crate())
    write("Props/Balloon.template.json", balloon())
    write("Props/BalloonPack.template.json", balloon_pack())
    write("Props/SlapGadget.template.json", slap_gadget())
    write("Props/SlapMachine.template.json", slap_machine())
    write("Props/CounterGadget.template.json", counter_gadget())
    write("Props/Roller.template.json", roller())
    write("Props/FillingPipe.template.json", filling_pipe())


if __name__ == "__main__":
    main()
