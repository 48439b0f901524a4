#!/usr/bin/env python3
"""Writes the character templates, their materials and the idle animation.

    python3 tools/gen_character_templates.py [assets-dir]

Outputs (below assets/Resources):
  Characters/Alien.template.json              the character: body parts with receivers and joints
  Characters/BrokenAlien.template.json        the same figure cut into loose ice pieces
  Characters/PlaceholderFigure.template.json  a figure that turns into a ragdoll when struck
  Characters/PlaceholderRagdoll.template.json the ragdoll it turns into
  Characters/Materials/*.mat.json           the body colours
  Animations/Alien_Idle.anim.json, Animations/Alien.controller.json
  Data/RagdollData.asset.json               the shared push settings
  Characters/Skins/*.template.json          the props of the eleven skins
  Characters/NameBubble.template.json       the speech bubble with the player's label
  Characters/Meshes/Cone.mesh.json, Materials/Glass.mat.json
  Data/SkinsPropsData.asset.json, Data/Skin_*.asset.json  the skin props and unlock records

The figure is built once, below, as a table of body parts; every template is derived from it, so
the broken copy and the placeholder keep the character's proportions.
"""
import os
import sys

from asset_writer import scene
from asset_writer.files import json_writer
from asset_writer.scene import call, calls, mesh_components, ref

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
RES = os.path.join(ASSETS, "Resources")
write = json_writer(RES)

# Body parts of the standing figure: name, parent, local position of the joint (the part's
# origin), mass, collider, mesh pieces and joint limits (twist about x, swing about y, about z).
# At elbows and knees both limbs' capsules end in a cap centred on the joint, so the joint stays
# closed at any bend. A lower arm's capsule runs on over its hand, so a press on the hand
# reaches the arm. The shoes stay within a few centimetres of the lower legs' capsules, so a
# fallen body's toes do not go into the ground.
# Limbs hang along -y from their joint. Positive twist about x turns a hanging limb backwards.
PARTS = [
    # name, parent, pos, mass, collider, meshes, joint (low, high, swing1, swing2)
    ("Hips", None, [0, 0.95, 0], 3.0,
     {"kind": "CapsuleCollider", "center": [0, 0.02, 0], "radius": 0.13, "height": 0.38, "direction": 0},
     [("Capsule", [0, 0.02, 0], [0, 0, 90], [0.26, 0.19, 0.26], "Pants")], None),
    ("Spine", "Hips", [0, 0.1, 0], 3.0,
     {"kind": "CapsuleCollider", "center": [0, 0.2, 0], "radius": 0.15, "height": 0.48, "direction": 1},
     [("Capsule", [0, 0.2, 0], [0, 0, 0], [0.34, 0.24, 0.24], "Shirt")], (-15, 40, 20, 15)),
    ("Head", "Spine", [0, 0.44, 0], 1.2,
     {"kind": "SphereCollider", "center": [0, 0.13, 0], "radius": 0.14},
     [("Sphere", [0, 0.13, 0], [0, 0, 0], [0.3, 0.3, 0.3], "Skin")], (-30, 40, 30, 20)),
    ("UpperArm_L", "Spine", [-0.22, 0.36, 0], 1.0,
     {"kind": "CapsuleCollider", "center": [0, -0.14, 0], "radius": 0.055, "height": 0.3, "direction": 1},
     [("Capsule", [0, -0.1625, 0], [0, 0, 0], [0.11, 0.1725, 0.11], "Shirt")], (-110, 40, 30, 70)),
    ("LowerArm_L", "UpperArm_L", [0, -0.28, 0], 0.8,
     {"kind": "CapsuleCollider", "center": [0, -0.17, 0], "radius": 0.055, "height": 0.36, "direction": 1},
     [("Capsule", [0, -0.11, 0], [0, 0, 0], [0.1, 0.16, 0.1], "Skin"),
      ("Sphere", [0, -0.29, 0], [0, 0, 0], [0.11, 0.11, 0.11], "Skin")], (-130, 0, 5, 5)),
    ("UpperArm_R", "Spine", [0.22, 0.36, 0], 1.0,
     {"kind": "CapsuleCollider", "center": [0, -0.14, 0], "radius": 0.055, "height": 0.3, "direction": 1},
     [("Capsule", [0, -0.1625, 0], [0, 0, 0], [0.11, 0.1725, 0.11], "Shirt")], (-110, 40, 30, 70)),
    ("LowerArm_R", "UpperArm_R", [0, -0.28, 0], 0.8,
     {"kind": "CapsuleCollider", "center": [0, -0.17, 0], "radius": 0.055, "height": 0.36, "direction": 1},
     [("Capsule", [0, -0.11, 0], [0, 0, 0], [0.1, 0.16, 0.1], "Skin"),
      ("Sphere", [0, -0.29, 0], [0, 0, 0], [0.11, 0.11, 0.11], "Skin")], (-130, 0, 5, 5)),
    ("UpperLeg_L", "Hips", [-0.1, -0.05, 0], 2.0,
     {"kind": "CapsuleCollider", "center": [0, -0.21, 0], "radius": 0.075, "height": 0.44, "direction": 1},
     [("Capsule", [0, -0.2425, 0], [0, 0, 0], [0.15, 0.2525, 0.15], "Pants")], (-100, 30, 20, 30)),
    ("LowerLeg_L", "UpperLeg_L", [0, -0.42, 0], 1.5,
     {"kind": "CapsuleCollider", "center": [0, -0.215, 0], "radius": 0.065, "height": 0.45, "direction": 1},
     [("Capsule", [0, -0.1675, 0], [0, 0, 0], [0.13, 0.2325, 0.13], "Pants"),
      ("Cube", [0, -0.405, 0.01], [0, 0, 0], [0.11, 0.055, 0.12], "Shoes")], (0, 130, 5, 5)),
    ("UpperLeg_R", "Hips", [0.1, -0.05, 0], 2.0,
     {"kind": "CapsuleCollider", "center": [0, -0.21, 0], "radius": 0.075, "height": 0.44, "direction": 1},
     [("Capsule", [0, -0.2425, 0], [0, 0, 0], [0.15, 0.2525, 0.15], "Pants")], (-100, 30, 20, 30)),
    ("LowerLeg_R", "UpperLeg_R", [0, -0.42, 0], 1.5,
     {"kind": "CapsuleCollider", "center": [0, -0.215, 0], "radius": 0.065, "height": 0.45, "direction": 1},
     [("Capsule", [0, -0.1675, 0], [0, 0, 0], [0.13, 0.2325, 0.13], "Pants"),
      ("Cube", [0, -0.405, 0.01], [0, 0, 0], [0.11, 0.055, 0.12], "Shoes")], (0, 130, 5, 5)),
]

COLOURS = {
    "Skin": [0.55, 0.85, 0.42, 1],
    "Shirt": [0.96, 0.55, 0.18, 1],
    "Pants": [0.24, 0.34, 0.72, 1],
    "Shoes": [0.16, 0.12, 0.1, 1],
    "Eyes": [0.05, 0.05, 0.06, 1],
    "Mannequin": [0.86, 0.84, 0.8, 1],
    "Web": [0.95, 0.95, 0.97, 1],
    "Whip": [0.45, 0.28, 0.14, 1],
    "Scar": [0.55, 0.1, 0.1, 1],
}

PART_BY_NAME = {p[0]: p for p in PARTS}


def mat(name):
    return {"asset": "Characters/Materials/" + name}


def part_id(name):
    return name.lower()


def world_of(name):
    """World position of a part's joint in the standing pose (no rotations in the rig)."""
    x, y, z = 0.0, 0.0, 0.0
    while name:
        p = PART_BY_NAME[name]
        x, y, z = x + p[2][0], y + p[2][1], z + p[2][2]
        name = p[1]
    return [x, y, z]


def collider(spec, extra=None):
    fields = {k: v for k, v in spec.items() if k != "kind"}
    if extra:
        fields.update(extra)
    return {"class": spec["kind"], "fields": fields}


def joint_fields(connected, limits):
    low, high, s1, s2 = limits
    return {
        "connectedBody": ref(connected),
        "axis": [1, 0, 0],
        "swingAxis": [0, 1, 0],
        "lowTwistLimit": {"limit": low},
        "highTwistLimit": {"limit": high},
        "swing1Limit": {"limit": s1},
        "swing2Limit": {"limit": s2},
    }


# ---------------------------------------------------------------------------------- Alien

def alien():
    meshes, dissolvers = [], []

    def part(p):
        name, parent, pos, mass, col, mesh_list, limits = p
        pid = part_id(name)
        comps = [
            {"class": "RigidBody", "id": pid + "_rb",
             "fields": {"mass": mass, "drag": 0.05, "angularDrag": 0.3, "isKinematic": True,
                        "collisionDetectionMode": 1}},
            collider(col),
            {"class": "ReceiverRagdoll",
             "fields": {"myAnimator": ref("model"), "alienProfile": ref("alien"),
                        "data": {"asset": "Data/RagdollData"},
                        "webRope": ref(pid + "_web"), "whipRope": ref(pid + "_whip"),
                        "ropeScar": ref(pid + "_scar")}},
        ]
        if parent:
            comps.append({"class": "CharacterJoint", "fields": joint_fields(part_id(parent) + "_rb", limits)})
        children = []
        for i, (shape, mpos, mrot, mscale, colour) in enumerate(mesh_list):
            mid = "%s_mesh%d" % (pid, i)
            did = mid + "_dissolver"
            meshes.append(ref(mid))
            dissolvers.append(ref(did))
            dissolver = {"controller": ref(pid), "acidMat": {"asset": "Materials/Dissolve"}, "dissolvingTime": 1.5}
            if name == "Head" and i == 0:
                dissolver["extraMeshToHide"] = ref("head_extras")
            children.append({
                "name": "%sMesh%s" % (name, "" if i == 0 else str(i + 1)),
                "transform": {"localPosition": mpos, "localEulerAngles": mrot, "localScale": mscale},
                "components": [
                    {"class": "SkinnedMeshRenderer", "id": mid,
                     "fields": {"sharedMesh": {"asset": "Meshes/" + shape}, "sharedMaterials": [mat(colour)]}},
                    {"class": "Dissolver", "id": did, "fields": dissolver},
                ],
            })
        children.extend(rope_visuals(pid, col))
        if name == "Head":
            children.append({"name": "LookTarget", "id": "look_target",
                             "transform": {"localPosition": [0, 0.13, 0]}})
            children.append(head_extras())
        for q in PARTS:
            if q[1] == name:
                children.append(part(q))
        return {"name": name, "id": pid, "layer": "Ragdoll",
                "transform": {"localPosition": pos}, "components": comps, "children": children}

    hips = part(PARTS[0])
    all_rb = [ref(part_id(p[0]) + "_rb") for p in PARTS]
    root = {
        "name": "Alien", "id": "alien", "tag": "Puppet", "layer": "AimLayer",
        "components": [
            {"class": "AlienProfile", "id": "alien_profile",
             "fields": {
                 "lookTarget": ref("look_target"),
                 "affectedBone": ref("head"),
                 "animator": ref("model"),
                 "allRb": all_rb,
                 "hipBone": ref("hips_rb"),
                 "bodyMesh": meshes,
                 "frozenMat": {"asset": "Materials/Ice"},
                 "venomMat": {"asset": "Materials/Acid"},
                 "dissolve": dissolvers,
                 "brokenAlien": {"template": "Characters/BrokenAlien"},
             }},
            {"class": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
            {"class": "CapsuleCollider", "fields": {"center": [0, 0.88, 0], "radius": 0.3, "height": 1.76}},
        ],
        "children": [{
            "name": "Model", "id": "model_object",
            "components": [{"class": "AnimationPlayer", "id": "model",
                            "fields": {"controller": {"asset": "Animations/Alien"}}}],
            "children": [hips],
        }],
    }
    return {"objects": [root]}


def rope_visuals(pid, col):
    """The bands a rope weapon shows around a seized part: web, whip and the whip's scar.
    The receiver hides the web and the whip when it is created; the scar starts hidden."""
    r = col["radius"] * 2.3
    centre = col["center"]
    lying = col.get("direction", 1) == 0
    rot = [0, 0, 90] if lying else [0, 0, 0]
    out = []
    for kind, colour, thick, grow, active in (("web", "Web", 0.05, 1.0, True), ("whip", "Whip", 0.03, 1.05, True),
                                              ("scar", "Scar", 0.02, 0.95, False)):
        d = r * grow
        out.append({
            "name": {"web": "WebRope", "whip": "WhipRope", "scar": "RopeScar"}[kind], "id": "%s_%s" % (pid, kind),
            "active": active,
            "transform": {"localPosition": centre, "localEulerAngles": rot, "localScale": [d, thick, d]},
            "components": mesh_components("Meshes/Cylinder", [mat(colour)]),
        })
    return out


def head_extras():
    """Eyes and an antenna on a swaying bone chain; hidden at once when the head dissolves."""
    def ball(name, pos, scale, colour, rot=(0, 0, 0), shape="Sphere"):
        return scene.visual(name, "Meshes/" + shape, pos, scale, mat(colour), rot)

    # Each segment's first child is the next one: that is the chain the bone-chain animator walks.
    # Each piece carries a collider of its own size on the head's layer, swaying with the chain,
    # and passes whatever reaches it on to the head: a press on the antenna is a press on the head.
    def solid(piece, kind, **fields):
        piece["layer"] = "Ragdoll"
        piece.setdefault("components", []).extend([
            {"class": kind, "fields": fields},
            {"class": "PartRelay", "fields": {"part": ref(part_id("Head"))}},
        ])
        return piece

    seg3 = {"name": "AntennaTip", "transform": {"localPosition": [0, 0.07, 0]},
            "children": [solid(ball("TipBall", [0, 0.02, 0], [0.06, 0.06, 0.06], "Shirt"), "SphereCollider",
                               center=[0, 0, 0], radius=0.5)]}
    seg2 = {"name": "Antenna2", "transform": {"localPosition": [0, 0.07, 0]},
            "children": [seg3, solid(ball("Stalk", [0, 0.035, 0], [0.02, 0.035, 0.02], "Skin", shape="Capsule"),
                                     "CapsuleCollider", center=[0, 0, 0], radius=0.5, height=2, direction=1)]}
    seg1 = {"name": "Antenna1", "transform": {"localPosition": [0, 0.0, 0]},
            "children": [seg2, solid(ball("Stalk", [0, 0.035, 0], [0.02, 0.035, 0.02], "Skin", shape="Capsule"),
                                     "CapsuleCollider", center=[0, 0, 0], radius=0.5, height=2, direction=1)]}
    antenna = {"name": "Antenna", "transform": {"localPosition": [0, 0.27, 0], "localEulerAngles": [-10, 0, 0]},
               "components": [{"class": "BoneChainAnimator",
                               "fields": {"amplitude": 10, "frequency": 0.7, "phaseLag": 0.8}}],
               "children": [seg1]}
    return {"name": "HeadExtras", "id": "head_extras", "children": [
        ball("Eye_L", [-0.055, 0.16, 0.125], [0.05, 0.06, 0.03], "Eyes"),
        ball("Eye_R", [0.055, 0.16, 0.125], [0.05, 0.06, 0.03], "Eyes"),
        antenna,
    ]}


# ---------------------------------------------------------------------------------- broken copy

def broken_alien():
    """Ice chunks where the body parts stand; each part is cut in two along its length."""
    pieces, ids = [], []
    tilt = [(6, -4, 9), (-7, 5, -6), (4, 8, -5), (-5, -6, 7)]
    n = 0
    for name, parent, pos, mass, col, mesh_list, limits in PARTS:
        base = world_of(name)
        shape, mpos, mrot, mscale, colour = mesh_list[0]
        c = [base[0] + mpos[0], base[1] + mpos[1], base[2] + mpos[2]]
        if shape == "Sphere":
            size = [mscale[0] * 0.85] * 3
            halves = [([c[0], c[1] - size[1] * 0.22, c[2]], [size[0], size[1] * 0.5, size[2]]),
                      ([c[0], c[1] + size[1] * 0.22, c[2]], [size[0] * 0.9, size[1] * 0.5, size[2] * 0.9])]
        else:
            if mrot[2] == 90:  # lying capsule (the hips): cut across
                w, h, d = mscale[1] * 2, mscale[0], mscale[2]
                halves = [([c[0] - w / 4, c[1], c[2]], [w / 2, h, d]), ([c[0] + w / 4, c[1], c[2]], [w / 2, h, d])]
            else:
                w, h, d = mscale[0], mscale[1] * 2, mscale[2]
                halves = [([c[0], c[1] + h / 4, c[2]], [w, h / 2, d]), ([c[0], c[1] - h / 4, c[2]], [w, h / 2, d])]
        for k, (pc, ps) in enumerate(halves):
            pid = "piece%d" % n
            ids.append(ref(pid))
            pieces.append({
                "name": "%s_%d" % (name, k), "layer": "ActiveRagdoll",
                "transform": {"localPosition": [round(v, 4) for v in pc], "localEulerAngles": list(tilt[n % 4])},
                "components": mesh_components("Meshes/Cube", [{"asset": "Materials/Ice"}]) + [
                    {"class": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                    {"class": "RigidBody", "id": pid,
                     "fields": {"mass": 3.0, "isKinematic": True, "angularDrag": 0.2,
                                "collisionDetectionMode": 1}},
                ],
            })
            pieces[-1]["transform"]["localScale"] = [round(v, 4) for v in ps]
            n += 1
    root = {"name": "BrokenAlien", "layer": "ActiveRagdoll",
            "components": [{"class": "BrokenAlien", "fields": {"rb": ids, "power": 10}}],
            "children": pieces}
    return {"objects": [root]}


# ---------------------------------------------------------------------------------- placeholder

MANNEQUIN = [
    # name, pos (joint), mass, collider, mesh (shape, pos, scale), joint parent, limits
    ("Torso", [0, 0.85, 0], 5.0, {"kind": "CapsuleCollider", "center": [0, 0.2, 0], "radius": 0.17, "height": 0.75},
     ("Capsule", [0, 0.2, 0], [0.34, 0.375, 0.26]), None, None),
    ("Head", [0, 1.45, 0], 1.2, {"kind": "SphereCollider", "center": [0, 0.13, 0], "radius": 0.14},
     ("Sphere", [0, 0.13, 0], [0.28, 0.28, 0.28]), "Torso", (-30, 40, 30, 20)),
    ("Arm_L", [-0.24, 1.33, 0], 1.2, {"kind": "CapsuleCollider", "center": [0, -0.28, 0], "radius": 0.055, "height": 0.6},
     ("Capsule", [0, -0.28, 0], [0.11, 0.3, 0.11]), "Torso", (-110, 40, 30, 70)),
    ("Arm_R", [0.24, 1.33, 0], 1.2, {"kind": "CapsuleCollider", "center": [0, -0.28, 0], "radius": 0.055, "height": 0.6},
     ("Capsule", [0, -0.28, 0], [0.11, 0.3, 0.11]), "Torso", (-110, 40, 30, 70)),
    ("Leg_L", [-0.1, 0.78, 0], 2.5, {"kind": "CapsuleCollider", "center": [0, -0.38, 0], "radius": 0.075, "height": 0.78},
     ("Capsule", [0, -0.38, 0], [0.15, 0.39, 0.15]), "Torso", (-100, 30, 20, 30)),
    ("Leg_R", [0.1, 0.78, 0], 2.5, {"kind": "CapsuleCollider", "center": [0, -0.38, 0], "radius": 0.075, "height": 0.78},
     ("Capsule", [0, -0.38, 0], [0.15, 0.39, 0.15]), "Torso", (-100, 30, 20, 30)),
]


# Joints of the mannequin, in the child piece at its joint: shoulders, hips and a neck, so the
# pieces read as one figure standing and as a ragdoll.
MANNEQUIN_JOINTS = {
    "Head": ("Capsule", [0, -0.03, 0], [0.1, 0.07, 0.1]),
    "Arm_L": ("Sphere", [0, -0.02, 0], [0.13, 0.13, 0.13]), "Arm_R": ("Sphere", [0, -0.02, 0], [0.13, 0.13, 0.13]),
    "Leg_L": ("Sphere", [0, 0, 0], [0.17, 0.17, 0.17]), "Leg_R": ("Sphere", [0, 0, 0], [0.17, 0.17, 0.17]),
}


def mannequin_piece(name, suffix, shape, pos, scale):
    return {"name": name + suffix, "transform": {"localPosition": pos, "localScale": scale},
            "components": mesh_components("Meshes/" + shape, [mat("Mannequin")])}


def mannequin_mesh(name, shape, pos, scale):
    return mannequin_piece(name, "Mesh", shape, pos, scale)


def mannequin_meshes(name, shape, pos, scale):
    out = [mannequin_mesh(name, shape, pos, scale)]
    if name in MANNEQUIN_JOINTS:
        out.append(mannequin_piece(name, "Joint", *MANNEQUIN_JOINTS[name]))
    return out


def placeholder_figure():
    """The standing figure: one kinematic body and collider, visuals only below it."""
    visuals = []
    for name, pos, mass, col, (shape, mpos, mscale), parent, limits in MANNEQUIN:
        visuals.append({"name": name, "transform": {"localPosition": pos},
                        "children": mannequin_meshes(name, shape, mpos, mscale)})
    root = {"name": "PlaceholderFigure",
            "components": [
                {"class": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
                {"class": "CapsuleCollider", "id": "figure_collider",
                 "fields": {"center": [0, 0.85, 0], "radius": 0.28, "height": 1.7}},
                {"class": "DamageReceiverRagDoll",
                 "fields": {"ragDoll": {"template": "Characters/PlaceholderRagdoll"},
                            "myCollider": ref("figure_collider")}},
            ],
            "children": visuals}
    return {"objects": [root]}


def placeholder_ragdoll():
    parts = []
    for name, pos, mass, col, (shape, mpos, mscale), parent, limits in MANNEQUIN:
        pid = name.lower()
        comps = [{"class": "RigidBody", "id": pid + "_rb",
                  "fields": {"mass": mass, "drag": 0.05, "angularDrag": 0.3, "collisionDetectionMode": 1}},
                 collider(col)]
        if parent:
            comps.append({"class": "CharacterJoint", "fields": joint_fields(parent.lower() + "_rb", limits)})
        parts.append({"name": name, "layer": "ActiveRagdoll", "transform": {"localPosition": pos},
                      "components": comps, "children": mannequin_meshes(name, shape, mpos, mscale)})
    root = {"name": "PlaceholderRagdoll",
            "components": [{"class": "RagDoll",
                            "fields": {"data": {"asset": "Data/RagdollData"}, "_rigidbody": ref("torso_rb")}}],
            "children": parts}
    return {"objects": [root]}


# ---------------------------------------------------------------------------------- animation

def idle_clip():
    def euler(path, a, b, c=None):
        c = a if c is None else c
        return {"path": path, "property": "localEulerAngles", "interpolation": "smooth",
                "keys": [{"t": 0, "v": a}, {"t": 1, "v": b}, {"t": 2, "v": c}]}
    hips = PART_BY_NAME["Hips"][2]
    return {
        "frameRate": 30, "length": 2, "wrapMode": "Loop",
        "curves": [
            {"path": "Hips", "property": "localPosition", "interpolation": "smooth",
             "keys": [{"t": 0, "v": hips}, {"t": 1, "v": [hips[0], hips[1] - 0.015, hips[2]]}, {"t": 2, "v": hips}]},
            euler("Hips/Spine", [0, -2, 0], [3, 2, 0]),
            euler("Hips/Spine/Head", [0, -6, 0], [-3, 6, 0]),
            euler("Hips/Spine/UpperArm_L", [0, 0, -3], [-6, 0, -6]),
            euler("Hips/Spine/UpperArm_L/LowerArm_L", [-8, 0, 0], [-16, 0, 0]),
            euler("Hips/Spine/UpperArm_R", [-6, 0, 6], [0, 0, 3]),
            euler("Hips/Spine/UpperArm_R/LowerArm_R", [-16, 0, 0], [-8, 0, 0]),
        ],
    }


def controller():
    return {"layers": [{"name": "Base Layer", "defaultState": "Idle",
                        "states": [{"name": "Idle", "clip": "Animations/Alien_Idle", "loop": True}]}]}


# ---------------------------------------------------------------------------------- skins and name label
# Kept apart from the figure above: the skin props, where the character wears them, and the
# name bubble over its head. add_skins_and_label() adds the two components to the character.

SKIN_COLOURS = {
    "SkinRed": [0.85, 0.12, 0.12, 1], "SkinSteel": [0.62, 0.64, 0.68, 1], "SkinGold": [0.98, 0.78, 0.12, 1],
    "SkinIvory": [0.96, 0.92, 0.80, 1], "SkinGinger": [0.86, 0.42, 0.10, 1], "SkinBlack": [0.07, 0.07, 0.08, 1],
    "SkinWhite": [0.97, 0.97, 0.97, 1], "SkinSkyBlue": [0.55, 0.80, 0.95, 1], "SkinYellow": [1.0, 0.88, 0.15, 1],
    "SkinPurple": [0.42, 0.16, 0.62, 1], "SkinStraw": [0.90, 0.76, 0.42, 1], "SkinSilver": [0.84, 0.86, 0.90, 1],
    "SkinBandage": [0.92, 0.89, 0.80, 1], "SkinNavy": [0.12, 0.16, 0.38, 1], "SkinBubbleText": [0.12, 0.12, 0.18, 1],
}
GLASS = {"shader": "Lit", "color": [0.70, 0.92, 1.0, 0.32], "renderQueue": 3000}

# Head: sphere of radius 0.15 around (0, 0.13, 0), face towards +z; spine: capsule around
# (0, 0.2, 0), 0.34 wide and 0.24 deep; lower arms end in the hand at y = -0.29.
HEAD_TOP = [0, 0.26, 0]

def piece(shape, pos, rot, scale, colour):
    return (shape, pos, rot, scale, colour)

def ring(y, sx, sz, thick, colour, tilt=(0, 0, 0)):
    return piece("Cylinder", [0, y, 0], list(tilt), [sx, thick, sz], colour)

# SkinType -> props in attachment order: (name, bone, local position, loose, pieces).
# Loose props (hats, helmets) fall off when the wearer's extra parts are let go.
SKIN_PROPS = [
    ("Simple", [
        ("Cap", "Head", [0, 0.2, 0], True, [
            piece("Sphere", [0, 0, 0], [0, 0, 0], [0.32, 0.2, 0.32], "SkinRed"),
            piece("Cylinder", [0, -0.015, 0.14], [0, 0, 0], [0.24, 0.012, 0.2], "SkinRed"),
            piece("Sphere", [0, 0.1, 0], [0, 0, 0], [0.04, 0.03, 0.04], "SkinWhite")]),
    ]),
    ("Viking", [
        ("Helmet", "Head", [0, 0.19, 0], True, [
            piece("Sphere", [0, 0, 0], [0, 0, 0], [0.35, 0.26, 0.35], "SkinSteel"),
            ring(-0.02, 0.36, 0.36, 0.025, "SkinGold"),
            piece("Cone", [-0.16, 0.04, 0], [0, 0, 55], [0.08, 0.2, 0.08], "SkinIvory"),
            piece("Cone", [0.16, 0.04, 0], [0, 0, -55], [0.08, 0.2, 0.08], "SkinIvory")]),
        ("Beard", "Head", [0, 0.0, 0.1], False, [
            piece("Sphere", [0, -0.03, 0], [0, 0, 0], [0.24, 0.18, 0.12], "SkinGinger"),
            piece("Capsule", [0, 0.055, 0.04], [0, 0, 90], [0.04, 0.09, 0.04], "SkinGinger")]),
    ]),
    ("Pirate", [
        ("Tricorn", "Head", [0, 0.24, 0], True, [
            piece("Cylinder", [0, 0, 0], [0, 0, 0], [0.44, 0.015, 0.36], "SkinBlack"),
            piece("Cylinder", [0, 0.06, 0], [0, 0, 0], [0.27, 0.06, 0.27], "SkinBlack"),
            piece("Sphere", [0, 0.06, 0.135], [0, 0, 0], [0.06, 0.06, 0.02], "SkinWhite")]),
        ("EyePatch", "Head", [0, 0.16, 0], False, [
            piece("Cylinder", [0.055, 0, 0.135], [90, 0, 0], [0.08, 0.01, 0.08], "SkinBlack"),
            ring(-0.03, 0.315, 0.315, 0.01, "SkinBlack", (0, 0, -18))]),
    ]),
    ("Doctor", [
        ("HeadMirror", "Head", [0, 0.2, 0], True, [
            ring(0, 0.31, 0.31, 0.015, "SkinWhite"),
            piece("Cylinder", [0, 0.04, 0.15], [75, 0, 0], [0.12, 0.008, 0.12], "SkinSilver")]),
        ("Mask", "Head", [0, 0.07, 0.115], False, [
            piece("Cube", [0, 0, 0], [0, 0, 0], [0.2, 0.09, 0.06], "SkinSkyBlue"),
            ring(0.02, 0.3, 0.25, 0.006, "SkinSkyBlue")]),
        ("Coat", "Spine", [0, 0, 0], False, [
            piece("Capsule", [0, 0.2, 0], [0, 0, 0], [0.36, 0.25, 0.26], "SkinWhite"),
            piece("Sphere", [0, 0.3, 0.125], [0, 0, 0], [0.03, 0.03, 0.01], "SkinRed")]),
    ]),
    ("Mickey", [
        ("Ears", "Head", [0, 0.22, 0], True, [
            piece("Cylinder", [-0.14, 0.05, -0.02], [90, 0, 0], [0.18, 0.015, 0.18], "SkinBlack"),
            piece("Cylinder", [0.14, 0.05, -0.02], [90, 0, 0], [0.18, 0.015, 0.18], "SkinBlack")]),
        ("Nose", "Head", [0, 0.11, 0.15], False, [
            piece("Sphere", [0, 0, 0], [0, 0, 0], [0.07, 0.06, 0.06], "SkinBlack")]),
        ("Shorts", "Hips", [0, 0.02, 0], False, [
            piece("Capsule", [0, 0, 0], [0, 0, 90], [0.28, 0.2, 0.28], "SkinRed"),
            piece("Sphere", [-0.06, 0.03, 0.13], [0, 0, 0], [0.05, 0.07, 0.02], "SkinYellow"),
            piece("Sphere", [0.06, 0.03, 0.13], [0, 0, 0], [0.05, 0.07, 0.02], "SkinYellow")]),
    ]),
    ("Speaker", [
        ("Headphones", "Head", [0, 0.13, 0], True, [
            piece("Capsule", [0, 0.145, 0], [0, 0, 90], [0.035, 0.17, 0.035], "SkinBlack"),
            piece("Cylinder", [-0.155, 0, 0], [0, 0, 90], [0.12, 0.035, 0.12], "SkinRed"),
            piece("Cylinder", [0.155, 0, 0], [0, 0, 90], [0.12, 0.035, 0.12], "SkinRed")]),
        ("Microphone", "LowerArm_R", [0, -0.3, 0.06], False, [
            piece("Cylinder", [0, 0.05, 0], [0, 0, 0], [0.04, 0.07, 0.04], "SkinBlack"),
            piece("Sphere", [0, 0.15, 0], [0, 0, 0], [0.08, 0.08, 0.08], "SkinSilver")]),
    ]),
    ("King", [
        ("Crown", "Head", [0, 0.26, 0], True, [
            ring(0, 0.27, 0.27, 0.05, "SkinGold")] +
            [piece("Cone", [0.11 * x, 0.045, 0.11 * z], [0, 0, 0], [0.05, 0.09, 0.05], "SkinGold")
             for x, z in ((0, 1), (0.95, 0.31), (0.59, -0.81), (-0.59, -0.81), (-0.95, 0.31))] +
            [piece("Sphere", [0, 0.0, 0.135], [0, 0, 0], [0.045, 0.045, 0.02], "SkinRed")]),
        ("Cape", "Spine", [0, 0, 0], False, [
            piece("Cube", [0, 0.1, -0.15], [-6, 0, 0], [0.44, 0.72, 0.03], "SkinRed"),
            piece("Capsule", [0, 0.42, -0.03], [0, 0, 90], [0.09, 0.21, 0.09], "SkinWhite")]),
    ]),
    ("Mummy", [
        ("HeadWrap", "Head", [0, 0.13, 0], False, [
            ring(-0.07, 0.31, 0.31, 0.025, "SkinBandage", (0, 0, 8)),
            ring(0.0, 0.315, 0.315, 0.025, "SkinBandage", (0, 0, -6)),
            ring(0.07, 0.3, 0.3, 0.025, "SkinBandage", (4, 0, 5)),
            ring(0.12, 0.22, 0.22, 0.025, "SkinBandage", (0, 0, -10))]),
        ("ChestWrap", "Spine", [0, 0, 0], False, [
            ring(0.06, 0.37, 0.27, 0.03, "SkinBandage", (0, 0, 6)),
            ring(0.19, 0.37, 0.27, 0.03, "SkinBandage", (0, 0, -5)),
            ring(0.32, 0.35, 0.26, 0.03, "SkinBandage", (0, 0, 7))]),
        ("ArmWrap_L", "UpperArm_L", [0, 0, 0], False, [
            ring(-0.08, 0.125, 0.125, 0.02, "SkinBandage", (0, 0, 10)),
            ring(-0.2, 0.125, 0.125, 0.02, "SkinBandage", (0, 0, -10))]),
        ("ArmWrap_R", "UpperArm_R", [0, 0, 0], False, [
            ring(-0.08, 0.125, 0.125, 0.02, "SkinBandage", (0, 0, -10)),
            ring(-0.2, 0.125, 0.125, 0.02, "SkinBandage", (0, 0, 10))]),
    ]),
    ("Magician", [
        ("TopHat", "Head", [0, 0.25, 0], True, [
            piece("Cylinder", [0, 0, 0], [0, 0, 0], [0.38, 0.012, 0.38], "SkinBlack"),
            piece("Cylinder", [0, 0.13, 0], [0, 0, 0], [0.23, 0.13, 0.23], "SkinBlack"),
            ring(0.03, 0.235, 0.235, 0.025, "SkinRed")]),
        ("Cape", "Spine", [0, 0, 0], False, [
            piece("Cube", [0, 0.1, -0.15], [-6, 0, 0], [0.44, 0.72, 0.03], "SkinPurple"),
            piece("Capsule", [0, 0.42, -0.03], [0, 0, 90], [0.07, 0.2, 0.07], "SkinPurple")]),
        ("Wand", "LowerArm_R", [0, -0.3, 0.05], False, [
            piece("Cylinder", [0, 0.02, 0.1], [70, 0, 0], [0.025, 0.16, 0.025], "SkinBlack"),
            piece("Cylinder", [0, 0.073, 0.245], [70, 0, 0], [0.027, 0.025, 0.027], "SkinWhite")]),
    ]),
    ("Alien", [
        ("SpaceHelmet", "Head", [0, 0.13, 0], True, [
            piece("Sphere", [0, 0.02, 0], [0, 0, 0], [0.46, 0.46, 0.46], "Glass"),
            ring(-0.2, 0.34, 0.34, 0.035, "SkinSilver")]),
        ("Backpack", "Spine", [0, 0.22, -0.16], False, [
            piece("Cube", [0, 0, 0], [0, 0, 0], [0.26, 0.3, 0.1], "SkinSilver"),
            piece("Cylinder", [-0.07, 0.02, -0.06], [0, 0, 0], [0.07, 0.12, 0.07], "SkinRed"),
            piece("Cylinder", [0.07, 0.02, -0.06], [0, 0, 0], [0.07, 0.12, 0.07], "SkinRed")]),
    ]),
    ("Japanese", [
        ("StrawHat", "Head", [0, 0.22, 0], True, [
            piece("Cone", [0, 0, 0], [0, 0, 0], [0.62, 0.17, 0.62], "SkinStraw"),
            ring(0.005, 0.26, 0.26, 0.02, "SkinRed")]),
        ("Kimono", "Spine", [0, 0, 0], False, [
            piece("Capsule", [0, 0.2, 0], [0, 0, 0], [0.36, 0.25, 0.26], "SkinNavy"),
            ring(0.04, 0.38, 0.28, 0.05, "SkinRed"),
            piece("Capsule", [0.08, 0.2, -0.15], [0, 0, 35], [0.035, 0.3, 0.035], "SkinBlack")]),
    ]),
]


def skin_mat(colour):
    return {"asset": "Materials/Glass"} if colour == "Glass" else mat(colour)


def skin_prop(skin, name, loose, pieces):
    """One prop template: a Skin on the root; every mesh piece is a skinned mesh with a dissolver,
    so the wearer's ice and acid reach it. A loose prop has a kinematic body that falls when let go."""
    children, meshes, dissolvers = [], [], []
    for i, (shape, pos, rot, scale, colour) in enumerate(pieces):
        mid, did = "mesh%d" % i, "mesh%d_dissolver" % i
        meshes.append(ref(mid))
        dissolvers.append(ref(did))
        mesh = "Characters/Meshes/Cone" if shape == "Cone" else "Meshes/" + shape
        children.append({
            "name": "%s%d" % (name, i),
            "transform": {"localPosition": pos, "localEulerAngles": rot, "localScale": scale},
            "components": [
                {"class": "SkinnedMeshRenderer", "id": mid,
                 "fields": {"sharedMesh": {"asset": mesh}, "sharedMaterials": [skin_mat(colour)]}},
                # no controller: a loose prop keeps its collider and lands while it fades
                {"class": "Dissolver", "id": did,
                 "fields": {"acidMat": {"asset": "Materials/Dissolve"}, "dissolvingTime": 1.5}},
            ]})
    comps = [{"class": "Skin", "fields": {"skinDissolvers": dissolvers, "skinnedMeshes": meshes,
                                          "nonSkinnedBodyParts": [ref("prop_rb")] if loose else []}}]
    if loose:
        comps += [{"class": "RigidBody", "id": "prop_rb",
                   "fields": {"mass": 0.3, "isKinematic": True, "angularDrag": 0.5}},
                  {"class": "SphereCollider", "fields": {"center": [0, 0.02, 0], "radius": 0.12}}]
    return {"objects": [{"name": "%s_%s" % (skin, name), "id": "prop", "layer": "ActiveRagdoll",
                         "components": comps, "children": children}]}


def prop_template_name(skin, name):
    return "Characters/Skins/%s_%s" % (skin, name)


def cone_mesh(segments=24):
    """A cone of height 1 (base at y = 0, tip at y = 1) and base radius 0.5, with its base disc."""
    import math
    v, n, t = [], [], []
    slope = math.atan2(0.5, 1.0)
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        x, z = math.cos(a), math.sin(a)
        nx, ny, nz = x * math.cos(slope), math.sin(slope), z * math.cos(slope)
        v += [[0.5 * x, 0, 0.5 * z], [0, 1, 0]]
        n += [[nx, ny, nz], [nx, ny, nz]]
    for i in range(segments):
        t.append([2 * i, 2 * i + 2, 2 * i + 1])
    centre = len(v)
    v.append([0, 0, 0])
    n.append([0, -1, 0])
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        v.append([0.5 * math.cos(a), 0, 0.5 * math.sin(a)])
        n.append([0, -1, 0])
    for i in range(segments):
        t.append([centre, centre + 1 + i, centre + 2 + i])

    def oriented(tri):  # counter-clockwise about the normal, as the primitives are
        a, b, c = (v[k] for k in tri)
        e1 = [b[k] - a[k] for k in range(3)]
        e2 = [c[k] - a[k] for k in range(3)]
        cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        nn = [sum(n[k][j] for k in tri) for j in range(3)]
        return tri if sum(cr[j] * nn[j] for j in range(3)) >= 0 else [tri[0], tri[2], tri[1]]

    return {"vertices": [c for p in v for c in p], "normals": [c for p in n for c in p],
            "triangles": [k for tri in t for k in oriented(tri)]}


def skin_handler_fields():
    """Where this character wears each skin's props: point k of a skin is prop k's bone and place."""
    data = []
    for skin, props in SKIN_PROPS:
        data.append({"skinType": skin, "attachmentPoints": [
            {"parent": ref(part_id(bone)), "localPosition": pos} for name, bone, pos, loose, pieces in props]})
    return {"skinData": data, "alienProfile": ref("alien_profile")}


BUBBLE_SPAWN = [0, 2.22, 0]


def name_bubble():
    """The speech bubble: a white balloon with a tail, the label on both faces, a kinematic body
    that a punch knocks free, and the receiver that passes ice and acid on to the character."""
    def shape(name, mesh, pos, rot, scale, colour):
        return scene.visual(name, mesh, pos, scale, mat(colour), rot)

    def text(name, tid, z, yaw):
        return {"name": name, "transform": {"localPosition": [0, 0.01, z], "localEulerAngles": [0, yaw, 0]},
                "components": [{"class": "TextMesh", "id": tid,
                                "fields": {"text": "", "characterSize": 0.095, "fontSize": 13, "anchor": "MiddleCenter",
                                           "alignment": "Center", "color": SKIN_COLOURS["SkinBubbleText"]}}]}
    root = {
        "name": "NameBubble", "id": "bubble", "layer": "Props",
        "components": [
            {"class": "RigidBody", "id": "bubble_rb", "fields": {"mass": 0.4, "isKinematic": True, "angularDrag": 0.4}},
            # inside the balloon's oval (the largest box it holds): no corner stands out past what
            # shows, where it would take presses meant for the characters behind
            {"class": "BoxCollider", "fields": {"size": [0.82, 0.31, 0.12]}},
            {"class": "DamageReceiverForNameLabel", "id": "bubble_damage", "fields": {"pushForce": 2}},
            {"class": "BubbleProfile", "fields": {"bubbleText": ref("front_text"), "backBubbleText": ref("back_text"),
                                                  "bubbleRigidbody": ref("bubble_rb"), "damager": ref("bubble_damage")}},
        ],
        "children": [
            shape("Balloon", "Meshes/Sphere", [0, 0, 0], [0, 0, 0], [1.16, 0.44, 0.12], "SkinWhite"),
            shape("Tail", "Characters/Meshes/Cone", [0.12, -0.17, 0], [0, 0, 180], [0.16, 0.16, 0.06], "SkinWhite"),
            text("FrontText", "front_text", -0.065, 0),
            text("BackText", "back_text", 0.065, 180),
        ],
    }
    return {"objects": [root]}


def add_skins_and_label(doc):
    """The character wears the skin through a CharacterSkinHandler and carries the bubble through
    a NameBubble, both on its root; when the head has dissolved, the loose props fall off."""
    root = doc["objects"][0]
    root["components"].append({"class": "CharacterSkinHandler", "id": "skin_handler", "fields": skin_handler_fields()})
    root["components"].append({"class": "NameBubble", "fields": {
        "playerProfile": ref("alien_profile"), "bubbleProfile": {"template": "Characters/NameBubble"},
        "bubbleSpawnPosition": BUBBLE_SPAWN}})

    def visit(o):
        for c in o.get("components", []):
            if c.get("id") == "head_mesh0_dissolver":
                c["fields"]["actionAfterDissolving"] = calls(call("skin_handler", "DissolveExtraPart", "None"))
        for ch in o.get("children", []):
            visit(ch)
    visit(root)
    return doc


def write_skins_and_label():
    write("Characters/Meshes/Cone.mesh.json", cone_mesh())
    for name, colour in SKIN_COLOURS.items():
        write("Characters/Materials/%s.mat.json" % name, {"shader": "Lit", "color": colour})
    write("Materials/Glass.mat.json", GLASS)
    records = []
    for skin, props in SKIN_PROPS:
        for name, bone, pos, loose, pieces in props:
            write(prop_template_name(skin, name) + ".template.json", skin_prop(skin, name, loose, pieces))
        records.append({"skinType": skin, "props": [{"template": prop_template_name(skin, p[0])} for p in props]})
    write("Data/SkinsPropsData.asset.json", {"class": "SkinsPropsData", "fields": {"skinsPropsArray": records}})
    for i, (skin, props) in enumerate(SKIN_PROPS):
        write("Data/Skin_%s.asset.json" % skin, {"class": "SkinsData", "fields": {
            "skinType": skin, "levelToUnlockAfter": 0 if i == 0 else 4 * i + 2, "uniqueId": "Skin_" + skin}})
    write("Characters/NameBubble.template.json", name_bubble())


def main():
    write("Characters/Alien.template.json", add_skins_and_label(alien()))
    write_skins_and_label()
    write("Characters/BrokenAlien.template.json", broken_alien())
    write("Characters/PlaceholderFigure.template.json", placeholder_figure())
    write("Characters/PlaceholderRagdoll.template.json", placeholder_ragdoll())
    for name, colour in COLOURS.items():
        write("Characters/Materials/%s.mat.json" % name, {"shader": "Lit", "color": colour})
    write("Animations/Alien_Idle.anim.json", idle_clip())
    write("Animations/Alien.controller.json", controller())
    write("Data/RagdollData.asset.json",
          {"class": "RagdollData", "fields": {"pushForce": 100, "afterDeathPunchForce": 100}})


if __name__ == "__main__":
    main()
