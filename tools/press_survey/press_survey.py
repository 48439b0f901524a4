#!/usr/bin/env python3
"""Presses the punch on every point of every level where a standing character shows, and says
which presses did not take that character down.

    tools/press_survey/press_survey.py [--game build/app/smackaroo] [--jobs 4] [--json FILE] [--name N] [LEVEL...]

Each level (default: the whole sequence, Resources/LevelSequenceData0.json) runs headless as
`smackaroo --level L --weapon Simple --press-survey`: the game finds the points 16 px apart
where the first thing drawn is a standing character's body, then presses each one on a fresh
build of the level (press 60 frames after the build, release 24 frames later) and reports it.
This prints one line per level (presses that counted of those made; presses on characters
still waiting their turn behind a queue gate, which cannot count by design, apart), every
press that did not count with what the punch's aiming ray met first (and who went down and
which props the glove set moving instead), and the totals.
Exit status 1 when a press on a character that is not waiting did not count.
"""
import argparse
import concurrent.futures
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def survey(game, level, name=None):
    with tempfile.TemporaryDirectory() as data:
        if name:  # the stored target name: a character carries it in a bubble
            db = sqlite3.connect(os.path.join(data, "store.db"))
            db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
            db.execute("INSERT INTO kv VALUES ('PunchingName', 'string', ?)", (name,))
            db.commit()
            db.close()
        cmd = [game, "--headless", "--level", level, "--weapon", "Simple", "--press-survey", "--data-dir", data,
               "--seed", "1", "--log-level", "error"]
        out = subprocess.run(cmd, capture_output=True, text=True).stdout
    lines = [json.loads(l) for l in out.splitlines() if l.startswith("{") and "pressSurvey" in l]
    presses = [l for l in lines if l["pressSurvey"] == "press"]
    summary = next((l for l in lines if l["pressSurvey"] == "level"), None)
    return level, presses, summary


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "app", "smackaroo"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--json", help="also write every press to this file (JSON lines)")
    ap.add_argument("--name", help="store this target name first, so a character carries the name bubble")
    ap.add_argument("levels", nargs="*")
    args = ap.parse_args()
    levels = args.levels
    if not levels:
        with open(os.path.join(ROOT, "assets", "Resources", "LevelSequenceData0.json")) as f:
            levels = list(dict.fromkeys(json.load(f)["levelSequenceData"]))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda l: survey(args.game, l, args.name), levels))
    total = counted = waiting = missing = 0
    failed = []
    dump = open(args.json, "w") if args.json else None
    for level, presses, summary in results:
        if summary is None:
            print("%-28s no survey (the run failed)" % level)
            missing += 1
            continue
        if dump:
            for p in presses:
                dump.write(json.dumps(p) + "\n")
        total += summary["presses"]
        counted += summary["counted"]
        waiting += summary["waiting"]
        extra = " (+%d on waiting characters, %d of them counted)" % (summary["waiting"], summary["waitingCounted"]) \
            if summary["waiting"] else ""
        print("%-28s %4d of %4d presses counted%s" % (level, summary["counted"], summary["presses"], extra))
        failed += [p for p in presses if not p["counted"] and not p["waiting"]]
    print("\nnot counted:" if failed else "\nevery press counted")
    for p in failed:
        print("  %-24s %-12s x %3d y %3d  %s shows; aimed at %s; the arm reached for %s%s%s" % (
            p["level"], p["character"], p["x"], p["y"], p.get("shows", "?"), p["aimedAt"] or "nothing",
            p.get("reachedFor") or "nothing",
            "; down: " + ", ".join(p["down"]) if p["down"] else "",
            "; struck: " + ", ".join(p["struck"]) if p.get("struck") else ""))
    print("\ntotal: %d of %d presses counted over %d levels; %d presses on waiting characters" %
          (counted, total, len(levels) - missing, waiting))
    return 1 if failed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
