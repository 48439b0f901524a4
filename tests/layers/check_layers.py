#!/usr/bin/env python3
"""Holds the code to docs/layers.md.

Reads the layer table and the list of exceptions from docs/layers.md and reports, as
file:line: message, every
  - include of a folder that the including folder may not include (tests/<folder> may include
    what <folder> may, and the tests of those folders; tests/game, tests/app and tests/tools
    anything),
  - exception that no longer occurs (the list only shrinks),
  - game library whose CMake DEPS are not exactly the folders it includes (plus engine),
  - class given to SMK_REGISTER, or enumeration given to SMK_ENUM, in a folder with a
    RegisterTypes.cpp that the folder's register function does not register,
  - game class or enumeration whose C++ namespace is not the one its full name spells.
Exits 1 when it reported anything.

Usage: check_layers.py [SOURCE_DIR]
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
DOC = "docs/layers.md"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CODE = (".h", ".cpp")
problems = []


def report(path, line, message):
    problems.append(f"{path}:{line}: {message}")


def read_doc():
    """The layer table (folder -> allowed folders) and the exceptions ((file, include) pairs)."""
    allowed, exceptions, order = {}, set(), []
    section = None
    for n, line in enumerate(open(os.path.join(ROOT, DOC), encoding="utf-8"), 1):
        if line.startswith("#"):
            section = line.strip("# \n").lower()
            continue
        if not line.startswith("|") or set(line.strip()) <= set("|-"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        names = [re.findall(r"`([^`]+)`", c) for c in cells]
        if section == "layers" and len(cells) == 3 and names[0]:
            folder = names[0][0]
            order.append(folder)
            allowed[folder] = set(names[2]) | {folder}
        elif section == "exceptions still to remove" and len(cells) == 2 and names[0] and names[1]:
            exceptions.add((names[0][0], names[1][0]))
    if not allowed:
        report(DOC, 1, "no layer table found")
    return allowed, exceptions, order


def code_files(folder):
    base = os.path.join(ROOT, folder)
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
        for name in sorted(filenames):
            if name.endswith(CODE):
                path = os.path.join(dirpath, name)
                yield os.path.relpath(path, ROOT).replace(os.sep, "/")


def target_of(path, include):
    """The repository path an include names: from the root, else next to the including file."""
    if include.startswith("."):
        return os.path.normpath(os.path.join(os.path.dirname(path), include)).replace(os.sep, "/")
    first = include.split("/")[0]
    if "/" in include and os.path.isdir(os.path.join(ROOT, first)):
        return include
    return os.path.normpath(os.path.join(os.path.dirname(path), include)).replace(os.sep, "/")


def folder_of(target):
    parts = target.split("/")
    return parts[0] if len(parts) > 1 else None


def test_folder_allowed(test_dir, allowed):
    """What tests/<test_dir> may include: folder names and test folders ("tests/x")."""
    if test_dir in ("game", "app", "tools") or test_dir not in allowed:
        return None  # anything
    folders = allowed[test_dir]
    return folders | {"tests/" + f for f in folders}


def check_includes(allowed, exceptions):
    used = set()
    includes_of = {}  # game folder -> folders it includes
    folders = [f for f in allowed if f != "tests"]
    for folder in folders + ["tests"]:
        if not os.path.isdir(os.path.join(ROOT, folder)):
            report(DOC, 1, f"the table names {folder}/, which does not exist")
            continue
        for path in code_files(folder):
            if folder == "tests":
                parts = path.split("/")
                may = test_folder_allowed(parts[1], allowed) if len(parts) > 2 else None
            else:
                may = allowed[folder]
            for n, line in enumerate(open(os.path.join(ROOT, path), encoding="utf-8", errors="replace"), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = target_of(path, m.group(1))
                to = folder_of(target)
                if to is None or not os.path.isdir(os.path.join(ROOT, to)):
                    continue
                if folder != "tests":
                    includes_of.setdefault(folder, set()).add(to)
                if may is None:
                    continue
                key = to
                if to == "tests":
                    key = "/".join(target.split("/")[:2])
                    if key == "/".join(path.split("/")[:2]):
                        continue
                if key in may:
                    continue
                if (path, m.group(1)) in exceptions:
                    used.add((path, m.group(1)))
                    continue
                where = "tests/" + path.split("/")[1] if folder == "tests" else folder
                report(path, n, f'{where} may not include "{m.group(1)}": {key} is not below {where} in {DOC}')
    for path, include in sorted(exceptions - used):
        report(DOC, 1, f'the exception {path} -> "{include}" no longer occurs: remove it from the list')
    return includes_of


def check_deps(allowed, includes_of):
    lib = re.compile(r"smk_library\(\s*(\S+)(.*?)\)", re.S)
    for folder, included in sorted(includes_of.items()):
        cmake = os.path.join(ROOT, folder, "CMakeLists.txt")
        if folder in ("engine", "app", "tools") or not os.path.exists(cmake):
            continue
        text = open(cmake, encoding="utf-8").read()
        m = lib.search(text)
        if not m:
            continue
        args = m.group(2).split()
        deps = []
        if "DEPS" in args:
            for a in args[args.index("DEPS") + 1:]:
                if a.isupper():
                    break
                deps.append(a)
        named = {d[len("game_"):] if d.startswith("game_") else d for d in deps}
        want = (included - {folder}) | {"engine"}
        rel = f"{folder}/CMakeLists.txt"
        for d in sorted(named - want):
            report(rel, 1, f"DEPS names {d}, which {folder}/ does not include")
        for d in sorted(want - named):
            report(rel, 1, f"{folder}/ includes {d}, which its DEPS do not name")


NAMESPACE = re.compile(r"^\s*namespace\s+([A-Za-z0-9_:]+)\s*\{")


def open_namespaces(lines, upto):
    """The namespace open at line index `upto` (namespace blocks only, by brace depth)."""
    stack, depth = [], 0
    for line in lines[:upto]:
        code = re.sub(r"//.*", "", re.sub(r'"([^"\\]|\\.)*"', "", line))
        m = NAMESPACE.match(line)
        if m:
            stack.append((m.group(1), depth))
        depth += code.count("{") - code.count("}")
        while stack and depth <= stack[-1][1]:
            stack.pop()
    return "::".join(name for name, _ in stack)


def qualified(lines, index, name):
    """The names a class written as `name` at line `index` may stand for, most qualified first."""
    head = name.split("::")[0]
    out = []
    for line in lines:
        m = re.match(r"^\s*using\s+([A-Za-z0-9_:]+)::" + re.escape(head) + r"\s*;", line)
        if m:
            out.append(m.group(1).lstrip(":") + "::" + name)
    ns = open_namespaces(lines, index)
    if ns:
        out.append(ns + "::" + name)
    for line in lines:
        m = re.match(r"^\s*using\s+namespace\s+([A-Za-z0-9_:]+)\s*;", line)
        if m:
            out.append(m.group(1).lstrip(":") + "::" + name)
    return out + [name]


def register_names(folder):
    """(file, line, kind, names it may stand for, full name) of every SMK_REGISTER and SMK_ENUM."""
    reg = re.compile(r"^\s*SMK_REGISTER\(\s*([A-Za-z0-9_:]+)\s*,\s*(.+?)\)\s*\{")
    enum = re.compile(r'^\s*SMK_ENUM\(\s*([A-Za-z0-9_:]+)\s*,\s*("[^"]+")')
    for path in code_files(folder):
        if path.endswith("/RegisterTypes.cpp"):
            continue
        lines = open(os.path.join(ROOT, path), encoding="utf-8", errors="replace").read().split("\n")
        for i, line in enumerate(lines):
            m = reg.match(line) or enum.match(line)
            if m:
                kind = "enumeration" if line.lstrip().startswith("SMK_ENUM") else "class"
                yield path, i + 1, kind, m.group(1), qualified(lines, i, m.group(1).lstrip(":")), m.group(2).strip()


def full_name(path, written):
    """The full name given to SMK_REGISTER/SMK_ENUM: a literal, or a file's SMK_*_NAME(C) macro."""
    m = re.match(r'"([^"]+)"$', written)
    if m:
        return m.group(1)
    m = re.match(r"(SMK_\w+_NAME)\((\w+)\)$", written)
    if m:
        text = open(os.path.join(ROOT, path), encoding="utf-8", errors="replace").read()
        d = re.search(r"#define " + m.group(1) + r'\(C\) "([^"]*)" #C', text)
        if d:
            return d.group(1) + m.group(2)
    return None


def check_registration(order):
    for folder in order:
        register = os.path.join(ROOT, folder, "RegisterTypes.cpp")
        if not os.path.exists(register):
            continue
        lines = open(register, encoding="utf-8").read().split("\n")
        written = set()
        for i, line in enumerate(lines):
            for c in re.findall(r"([A-Za-z0-9_:]+)::StaticClass\(\)", line) + re.findall(
                    r"EnumInfoOf<\s*([A-Za-z0-9_:]+)\s*>", line):
                if c.startswith("::"):
                    written.add(c[2:])
                else:  # relative to the namespace open there
                    ns = open_namespaces(lines, i)
                    written.add((ns + "::" + c) if ns else c)
        for path, n, kind, name, candidates, full in register_names(folder):
            if not any(c in written for c in candidates):
                report(path, n, f"{kind} {name} ({full}) is not registered by {folder}/RegisterTypes.cpp")
            # Game classes live in the C++ namespace their full name spells (dots for ::).
            literal = full_name(path, full)
            if folder != "sdk" and literal and literal.replace(".", "::") not in candidates:
                report(path, n, f"{kind} {name} is registered as {literal}, "
                                f"so it belongs in namespace {literal.rpartition('.')[0].replace('.', '::') or '(global)'}")


def main():
    allowed, exceptions, order = read_doc()
    includes_of = check_includes(allowed, exceptions)
    check_deps(allowed, includes_of)
    check_registration(order)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) against {DOC}")
        return 1
    print(f"layers: {len(order)} folders hold to {DOC}; every registered class is reached")
    return 0


if __name__ == "__main__":
    sys.exit(main())
