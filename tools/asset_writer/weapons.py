"""The weapon table (core/weapons.json) for the generators and scripts: one dict a weapon, in
PunchType order, with the fields the table's "about" describes.

    from asset_writer import weapons
    for w in weapons.table(): ...

A shell script reads it with tools/asset_writer/weapons.py FIELD..., which prints those fields
of every weapon, one weapon a line, separated by tabs (e.g. `weapons.py name card`)."""
import json
import os
import sys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core", "weapons.json")


def table():
    """Every weapon's row, in PunchType order."""
    with open(TABLE) as f:
        rows = json.load(f)["weapons"]
    for i, row in enumerate(rows):
        if row["value"] != i:
            raise ValueError(f"{TABLE}: {row['name']} has value {row['value']} at place {i}")
    return rows


def names():
    """The PunchType member names, in order."""
    return [w["name"] for w in table()]


def row(name):
    """The row of the weapon called `name` (a PunchType member name)."""
    for w in table():
        if w["name"] == name:
            return w
    raise KeyError(f"no weapon called {name} in {TABLE}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: weapons.py FIELD...   (prints the fields of every weapon, one weapon a line)")
    for w in table():
        print("\t".join(str(w[f]) for f in sys.argv[1:]))
