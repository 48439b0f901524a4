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

The figure is built once, below, as a table of body parts; every template is derived from it, so
the broken copy and the placeholder keep the character's proportions.
"""
import json
import os
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
RES = os.path.join(ASSETS, "Resources")

# Body parts of the standing figure: name, parent, local position of the joint (the part's
# origin), mass, collider, mesh pieces and joint limits (twist about x, swing about y, about z).
# At elbows and knees both limbs' capsules end in a cap centred on the joint, so the joint stays
# closed at any bend.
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
     {"kind": "CapsuleCollider", "center": [0, -0.15, 0], "radius": 0.05, "height": 0.32, "direction": 1},
     [("Capsule", [0, -0.11, 0], [0, 0, 0], [0.1, 0.16, 0.1], "Skin"),
      ("Sphere", [0, -0.29, 0], [0, 0, 0], [0.11, 0.11, 0.11], "Skin")], (-130, 0, 5, 5)),
    ("UpperArm_R", "Spine", [0.22, 0.36, 0], 1.0,
     {"kind": "CapsuleCollider", "center": [0, -0.14, 0], "radius": 0.055, "height": 0.3, "direction": 1},
     [("Capsule", [0, -0.1625, 0], [0, 0, 0], [0.11, 0.1725, 0.11], "Shirt")], (-110, 40, 30, 70)),
    ("LowerArm_R", "UpperArm_R", [0, -0.28, 0], 0.8,
     {"kind": "CapsuleCollider", "center": [0, -0.15, 0], "radius": 0.05, "height": 0.32, "direction": 1},
     [("Capsule", [0, -0.11, 0], [0, 0, 0], [0.1, 0.16, 0.1], "Skin"),
      ("Sphere", [0, -0.29, 0], [0, 0, 0], [0.11, 0.11, 0.11], "Skin")], (-130, 0, 5, 5)),
    ("UpperLeg_L", "Hips", [-0.1, -0.05, 0], 2.0,
     {"kind": "CapsuleCollider", "center": [0, -0.21, 0], "radius": 0.075, "height": 0.44, "direction": 1},
     [("Capsule", [0, -0.2425, 0], [0, 0, 0], [0.15, 0.2525, 0.15], "Pants")], (-100, 30, 20, 30)),
    ("LowerLeg_L", "UpperLeg_L", [0, -0.42, 0], 1.5,
     {"kind": "CapsuleCollider", "center": [0, -0.215, 0], "radius": 0.065, "height": 0.45, "direction": 1},
     [("Capsule", [0, -0.1675, 0], [0, 0, 0], [0.13, 0.2325, 0.13], "Pants"),
      ("Cube", [0, -0.43, 0.04], [0, 0, 0], [0.12, 0.08, 0.22], "Shoes")], (0, 130, 5, 5)),
    ("UpperLeg_R", "Hips", [0.1, -0.05, 0], 2.0,
     {"kind": "CapsuleCollider", "center": [0, -0.21, 0], "radius": 0.075, "height": 0.44, "direction": 1},
     [("Capsule", [0, -0.2425, 0], [0, 0, 0], [0.15, 0.2525, 0.15], "Pants")], (-100, 30, 20, 30)),
    ("LowerLeg_R", "UpperLeg_R", [0, -0.42, 0], 1.5,
     {"kind": "CapsuleCollider", "center": [0, -0.215, 0], "radius": 0.065, "height": 0.45, "direction": 1},
     [("Capsule", [0, -0.1675, 0], [0, 0, 0], [0.13, 0.2325, 0.13], "Pants"),
      ("Cube", [0, -0.43, 0.04], [0, 0, 0], [0.12, 0.08, 0.22], "Shoes")], (0, 130, 5, 5)),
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


def write(rel, doc):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def mat(name):
    return {"asset": "Characters/Materials/" + name}


def ref(i):
    return {"ref": i}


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
            "components": [{"class": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/Cylinder"}}},
                           {"class": "MeshRenderer", "fields": {"sharedMaterials": [mat(colour)]}}],
        })
    return out


def head_extras():
    """Eyes and an antenna on a swaying bone chain; hidden at once when the head dissolves."""
    def ball(name, pos, scale, colour, rot=(0, 0, 0), shape="Sphere"):
        return {"name": name, "transform": {"localPosition": pos, "localEulerAngles": list(rot), "localScale": scale},
                "components": [{"class": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/" + shape}}},
                               {"class": "MeshRenderer", "fields": {"sharedMaterials": [mat(colour)]}}]}

    # Each segment's first child is the next one: that is the chain the bone-chain animator walks.
    seg3 = {"name": "AntennaTip", "transform": {"localPosition": [0, 0.07, 0]},
            "children": [ball("TipBall", [0, 0.02, 0], [0.06, 0.06, 0.06], "Shirt")]}
    seg2 = {"name": "Antenna2", "transform": {"localPosition": [0, 0.07, 0]},
            "children": [seg3, ball("Stalk", [0, 0.035, 0], [0.02, 0.035, 0.02], "Skin", shape="Capsule")]}
    seg1 = {"name": "Antenna1", "transform": {"localPosition": [0, 0.0, 0]},
            "children": [seg2, ball("Stalk", [0, 0.035, 0], [0.02, 0.035, 0.02], "Skin", shape="Capsule")]}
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
                "components": [
                    {"class": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/Cube"}}},
                    {"class": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Materials/Ice"}]}},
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
            "components": [{"class": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/" + shape}}},
                           {"class": "MeshRenderer", "fields": {"sharedMaterials": [mat("Mannequin")]}}]}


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


def main():
    write("Characters/Alien.template.json", alien())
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
