#!/usr/bin/env python3
"""Replays recorded punches headless and tells which of them count.

    tools/hit_replay/hit_table.py record [--game build/app/smackaroo]
    tools/hit_replay/hit_table.py run    [--game build/app/smackaroo] [--assets DIR]

record: asks the game (--hit-trace) where every body part of Level_01 and Level_02 shows on a
540x960 screen and writes one recorded press per part into tests/replays/hits/ (press at frame
60, release 24 frames later, on the middle of the part), plus nine copies of the Level_01 torso
punch that start one frame apart (so the release falls at every phase of the 0.02 s physics step).

run: replays every recording with the plain punch and prints a table: whether the pressed
character went down, which part the glove touched first, the frames from release to that touch
and from the touch to the part's first movement. The torso copies are replayed with a 100 ms
stall in the frame after the release (--stall-at-release 100). Exit status 1 when a press
did not count.
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "tests", "replays", "hits")
LEVELS = ["Level_01", "Level_02"]
PRESS, HOLD, AFTER = 60, 24, 120


def trace(game, level, extra, assets=None):
    with tempfile.TemporaryDirectory() as data:
        cmd = [game, "--headless", "--level", level, "--data-dir", data, "--seed", "1", "--hit-trace",
               "--weapon", "Simple", "--log-level", "error"] + extra
        if assets:
            cmd += ["--assets", assets]
        out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def write_press(path, x, y, start):
    with open(path, "w") as f:
        f.write(json.dumps({"input": "smackaroo", "version": 1, "screen": [540, 960]}) + "\n")
        f.write(json.dumps({"frame": start, "x": round(x, 1), "y": round(y, 1), "buttons": 1}) + "\n")
        f.write(json.dumps({"frame": start + HOLD, "x": round(x, 1), "y": round(y, 1), "buttons": 0}) + "\n")


def record(args):
    os.makedirs(OUT, exist_ok=True)
    for old in glob.glob(os.path.join(OUT, "*.input.jsonl")):
        os.remove(old)
    for level in LEVELS:
        lines = trace(args.game, level, ["--frames", "50"], args.assets)
        targets = next(l for l in lines if l.get("hitTrace") == "targets")
        for p in targets["parts"]:
            name = "%s.%s.%s" % (level, p["character"], p["part"])
            write_press(os.path.join(OUT, name + ".input.jsonl"), p["x"], p["y"], PRESS)
            if level == "Level_01" and p["part"] == "Spine":
                for k in range(9):
                    write_press(os.path.join(OUT, "stall.%s.%d.input.jsonl" % (name, k)), p["x"], p["y"], PRESS + k)
    print("recordings in", os.path.relpath(OUT, ROOT))


def judge(args, path):
    base = os.path.basename(path)[: -len(".input.jsonl")]
    stalled = base.startswith("stall.")
    level, character, part = base.split(".")[1:4] if stalled else base.split(".")[:3]
    extra = ["--replay", path, "--frames", str(PRESS + 9 + HOLD + AFTER)]
    if stalled:
        extra += ["--stall-at-release", "100"]
    lines = trace(args.game, level, extra, args.assets)
    first = lambda kind: next((l for l in lines if l.get("hitTrace") == kind), None)
    release, touch, moved = first("release"), first("touch"), first("moved")
    counted = any(l.get("hitTrace") == "counted" and l.get("character") == character for l in lines)
    return {
        "name": base, "stalled": stalled, "level": level, "character": character, "part": part,
        "counted": counted, "touched": touch["part"] if touch else "-",
        "toTouch": touch["frame"] - release["frame"] if touch and release else None,
        "toMove": moved["frame"] - touch["frame"] if moved and touch else None,
        "steps": moved.get("steps") if moved else None,
    }


def run(args):
    rows = [judge(args, p) for p in sorted(glob.glob(os.path.join(OUT, "*.input.jsonl")))]
    print("| recording | pressed part | counted | glove touched | release->touch (frames) | touch->move (frames) | touch->move (physics steps) |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        fmt = lambda v: "-" if v is None else str(v)
        print("| %s | %s | %s | %s | %s | %s | %s |" % (r["name"], r["part"], "yes" if r["counted"] else "NO",
                                                        r["touched"], fmt(r["toTouch"]), fmt(r["toMove"]), fmt(r["steps"])))
    plain = [r for r in rows if not r["stalled"]]
    stall = [r for r in rows if r["stalled"]]
    moves = [r["toMove"] for r in rows if r["toMove"] is not None]
    print()
    for level in LEVELS:
        mine = [r for r in plain if r["level"] == level]
        print("%s: %d of %d presses counted" % (level, sum(r["counted"] for r in mine), len(mine)))
    legs = [r for r in plain if "Leg" in r["part"]]
    arms = [r for r in plain if "Arm" in r["part"]]
    print("legs: %d of %d; arms: %d of %d" % (sum(r["counted"] for r in legs), len(legs),
                                             sum(r["counted"] for r in arms), len(arms)))
    print("torso punch with a 100 ms stall at release: %d of %d counted" % (sum(r["counted"] for r in stall), len(stall)))
    if moves:
        print("frames from glove touch to first movement: min %d, max %d" % (min(moves), max(moves)))
    steps = [r["steps"] for r in rows if r["steps"] is not None]
    if steps:
        print("physics steps from glove touch to first movement: min %d, max %d" % (min(steps), max(steps)))
    return 0 if all(r["counted"] for r in rows) else 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=["record", "run"])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "app", "smackaroo"))
    ap.add_argument("--assets", default=None)
    args = ap.parse_args()
    if args.mode == "record":
        record(args)
        return 0
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
