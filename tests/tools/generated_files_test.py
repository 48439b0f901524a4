#!/usr/bin/env python3
"""The committed files that the Python generators write are what the generators make now.

Copies the generators and the committed assets into a temporary folder, runs every generator
there in the order below (three of them write parts of the game scene, in this order), and
compares the copy with the assets of the source folder (the committed files and new ones
not yet added). A file that differs, or one that a generator writes and that is not there,
fails with its name and the generator to rerun.

    generated_files_test.py [SOURCE_DIR]
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

# Run in this order, as the maintainer does (tools/<path>).
GENERATORS = [
    "gen_weapon_data.py",
    "gen_character_templates.py",
    "gen_prop_templates.py",
    "gen_punch_item_templates.py",
    "gen_ui_icons.py",
    "menu_art/make_menu_art.py",
    "gen_shop_ui.py",
    "gen_hud.py",
    "menu_screens/make_menu_screens.py",
]
# What the generators read besides the assets (below the source folder).
TOOL_FILES = ["tools/asset_writer", "core/weapons.json"]


def committed_files(root, prefix):
    # Tracked files and new ones not yet added (but not ignored ones), so a new generated file
    # passes before its commit; a fresh clone has only the committed ones.
    out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--", prefix],
                         capture_output=True, check=False)
    if out.returncode == 0 and out.stdout:
        return sorted({f for f in out.stdout.decode().split("\0") if f and os.path.isfile(os.path.join(root, f))})
    # Not a git checkout (a source archive): every file below the folder.
    found = []
    for dirpath, _, names in os.walk(os.path.join(root, prefix)):
        for n in names:
            found.append(os.path.relpath(os.path.join(dirpath, n), root))
    return found


def stamp(path):
    st = os.stat(path)
    return (st.st_mtime_ns, st.st_size)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def snapshot(tree):
    out = {}
    for dirpath, _, names in os.walk(os.path.join(tree, "assets")):
        for n in names:
            p = os.path.join(dirpath, n)
            out[os.path.relpath(p, tree)] = stamp(p)
    return out


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    assets = committed_files(root, "assets")
    with tempfile.TemporaryDirectory(prefix="generated-files-") as tmp:
        for rel in assets:
            dst = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(os.path.join(root, rel), dst)
        for rel in TOOL_FILES + ["tools/" + g for g in GENERATORS]:
            src, dst = os.path.join(root, rel), os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if os.path.isdir(src):
                shutil.copytree(src, dst, ignore=shutil.ignore_patterns("__pycache__"))
            else:
                shutil.copy2(src, dst)

        writers = {}  # file -> the generators that wrote it, in order
        failures = []
        for gen in GENERATORS:
            before = snapshot(tmp)
            run = subprocess.run([sys.executable, os.path.join("tools", gen)], cwd=tmp, capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"tools/{gen} failed (exit {run.returncode}):\n{run.stdout}{run.stderr}")
                continue
            after = snapshot(tmp)
            for rel in [r for r, st in after.items() if before.get(r) != st] + list(before.keys() - after.keys()):
                writers.setdefault(rel, []).append(gen)

        committed = set(assets)
        for rel, gens in sorted(writers.items()):
            made = os.path.join(tmp, rel)
            rerun = " then ".join(f"python3 tools/{g}" for g in gens)
            if not os.path.exists(made):
                failures.append(f"{rel}: committed, but the generators remove it (rerun {rerun})")
            elif rel not in committed:
                failures.append(f"{rel}: made by a generator but not committed (rerun {rerun}, then commit it)")
            elif digest(made) != digest(os.path.join(root, rel)):
                failures.append(f"{rel}: is not what its generator makes now (rerun {rerun})")
        if failures:
            print("\n".join(failures))
            return 1
        print(f"generated files: {len(writers)} files from {len(GENERATORS)} generators match the committed ones")
        return 0


if __name__ == "__main__":
    sys.exit(main())
