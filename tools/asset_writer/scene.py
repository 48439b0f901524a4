"""Entries of scene and template documents: references, event calls, components, interface
objects with a rect transform, and mesh visuals. Key order is part of the output: the
generated files are compared byte for byte, so it stays as it is here."""


def ref(target):
    """A reference to the object or component with id `target`."""
    return {"ref": target}


def call(target, method, kind=None, arg=None):
    """One call of an event: `method` on `target`. `kind` is the argument's kind ("Int", "Float",
    "Bool") with `arg` its value; "None" states that the call passes nothing."""
    c = {"target": ref(target), "methodName": method}
    if kind:
        c["argKind"] = kind
        if kind != "None":
            c[kind.lower() + "Arg"] = arg
    return c


def calls(*entries):
    """An event's list of calls, made in order."""
    return {"calls": list(entries)}


def with_id(entry, oid):
    """Gives an object or component the id others refer to it by; without one it stays as it is."""
    if oid:
        entry["id"] = oid
    return entry


def component(cls, fields=None, cid=None):
    c = {"class": cls}
    if fields is not None:
        c["fields"] = fields
    return with_id(c, cid)


# --- interface ---------------------------------------------------------------------------------

def rect_transform(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), local_position=(0, 0, 0)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "localPosition": list(local_position)}


def ui_object(name, rt, components=(), children=(), oid=None, active=True):
    """An object of the UI layer laid out by the rect transform `rt`."""
    o = {"name": name, "layer": "UI", "rectTransform": rt, "components": list(components or ())}
    with_id(o, oid)
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def canvas(name, sorting_order, children, components=()):
    """A root canvas for the portrait reference screen 1080x1920; `components` follow the Canvas."""
    return ui_object(name, {}, [component("Canvas", {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                                                     "sortingOrder": sorting_order}), *components], children)


def text(t, size, color="#FFFFFF", align="MiddleCenter", cid=None, **more_fields):
    """A Text that lets touches through; `more_fields` come after the common ones."""
    fields = {"text": t, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    fields.update(more_fields)
    return component("Text", fields, cid)


def button(entries, cid=None):
    """A Button whose click makes the calls `entries`."""
    return component("Button", {"onClick": calls(*entries)}, cid)


# --- meshes ------------------------------------------------------------------------------------

def mesh_components(mesh, materials):
    """The MeshFilter and MeshRenderer that draw the mesh asset `mesh` with `materials`."""
    return [component("MeshFilter", {"sharedMesh": {"asset": mesh}}),
            component("MeshRenderer", {"sharedMaterials": list(materials)})]


def visual(name, mesh, pos, scale, material, euler=(0, 0, 0), oid=None):
    """An object that only shows a mesh: `mesh` an asset path, `material` a material entry."""
    o = {"name": name, "transform": {"localPosition": list(pos), "localEulerAngles": list(euler),
                                     "localScale": list(scale)},
         "components": mesh_components(mesh, [material])}
    return with_id(o, oid)
