#!/usr/bin/env python3
"""The layering check: every #include "..." of the tree against the table of folders each folder may use.

CMake already refuses what it can (each engine subsystem's library sees only its own headers and those of
the subsystems it links); this checks what it cannot:
  - game/, content/, app/, tests/, bench/ and tools/ see the repository root, so CMake would let them
    include an engine internal by its path ("platform/render/src/GlBatches.h"), and any layer include any
    other; the table below says which folders each may use;
  - platform/ never includes game/, content/ or app/, nor another subsystem's src/, not even by a path that
    climbs out of its folder ("../../game/...");
  - game/ and content/ name their includes from the repository root ("game/level/Level.h"), so a file
    can be moved without its includes changing meaning.
The pairs among engine subsystems are CMake's own (the USES of each brittle_subsystem in CMakeLists.txt, and
what those use in turn), so the two cannot disagree.

Usage: check-layers.py [ROOT]                 checks the tree at ROOT (default: this repository)
       check-layers.py --expect FILE ROOT     checks ROOT and compares its complaints with FILE's lines
Exit status 0 when the tree (or the comparison) is clean, 1 otherwise, one line per complaint.
"""
import os
import re
import sys

SOURCES = (".h", ".hpp", ".inl", ".cpp", ".mm")
TOPS = ("platform", "game", "content", "app", "tests", "bench", "tools")
# Who may include whom, besides a folder itself. "platform" stands for every engine subsystem (its public
# headers); the pairs between subsystems come from CMakeLists.txt.
ALLOWED = {
    "game": {"platform", "game"},
    "content": {"platform", "game", "content"},
    "app": {"platform", "game", "content", "app"},
    "tools": {"platform", "game", "tools"},
    "bench": {"platform", "game", "content", "app", "bench", "tests"},  # bench borrows a test fixture
    "tests": {"platform", "game", "content", "app", "tests", "tools"},  # the tests read tools/sfx
}
# The only folders outside a subsystem that may include its internals (CMake gives the test program these
# src/ folders, explicitly).
INTERNALS_FOR = {"tests"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SUBSYSTEM = re.compile(r"brittle_subsystem\((\w+)([^)]*)\)", re.S)
# What the check itself keeps as its example of a broken tree.
SKIP = ("tests/layering/",)


def subsystem_uses(root):
    """{subsystem: every subsystem below it}, from CMakeLists.txt."""
    path = os.path.join(root, "CMakeLists.txt")
    uses = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for name, args in SUBSYSTEM.findall(text):
            words = args.split()
            direct = set()
            if "USES" in words:
                for w in words[words.index("USES") + 1:]:
                    if w.isupper():
                        break
                    direct.add(w)
            uses[name] = direct
    closed = {}

    def below(name, seen=()):
        if name in closed:
            return closed[name]
        out = set()
        for u in uses.get(name, ()):
            if u in seen:
                continue
            out |= {u} | below(u, seen + (name,))
        closed[name] = out
        return out

    for name in uses:
        below(name)
    return closed


def folder_of(rel):
    """The folder a file belongs to for the table: platform/<sub>, game/<sub>, content/<sub>, or a top."""
    parts = rel.split("/")
    if parts[0] in ("platform", "game", "content") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def top(folder):
    return folder.split("/")[0]


def check(root):
    root = os.path.abspath(root)
    below = subsystem_uses(root)
    complaints = []
    for t in TOPS:
        for dirpath, dirs, files in os.walk(os.path.join(root, t)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel.startswith(SKIP):
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    problem = judge(root, rel, m.group(1), below)
                    if problem:
                        complaints.append(f'{rel}:{line}: "{m.group(1)}": {problem}')
    return complaints


def judge(root, rel, included, below):
    """What is wrong with `rel` including `included`, or None."""
    here = folder_of(rel)
    beside = os.path.normpath(os.path.join(os.path.dirname(rel), included)).replace(os.sep, "/")
    if included.split("/")[0] not in TOPS:
        # A name without a root folder: a file beside the includer, or an internal of the includer's
        # subsystem (its src/ is on its include path), or, for the tests, of a subsystem CMake lets them
        # reach.
        if top(here) in ("game", "content"):
            return "game/ and content/ name their includes from the repository root"
        if top(beside) not in TOPS:
            return "climbs out of the repository"
        if os.path.exists(os.path.join(root, beside)):
            target = beside
        elif top(here) == "platform" and os.path.exists(os.path.join(root, here, "src", included)):
            target = f"{here}/src/{included}"
        else:
            return None  # a header of the includer's own include path or of the system: the compiler judges
        return internal_problem(here, target) or pair_problem(here, folder_of(target), below)
    target = included
    if "/src/" in target or "/include/" in target:
        return ("engine headers are included as platform/<sub>/X.h, and internals only by their name under "
                "their own subsystem's src/")
    there = folder_of(target)
    return pair_problem(here, there, below)


def internal_problem(here, target):
    parts = target.split("/")
    if parts[0] == "platform" and len(parts) > 3 and parts[2] == "src":
        owner = "platform/" + parts[1]
        if owner != here and top(here) not in INTERNALS_FOR:
            return f"an internal header of {owner}: only {owner} itself (and the tests) include it"
    return None


def pair_problem(here, there, below):
    if here == there:
        return None
    h, t = top(here), top(there)
    if h == "platform":
        if t != "platform":
            return f"platform/ never includes {t}/"
        mine, theirs = here.split("/")[1], there.split("/")[1]
        if theirs not in below.get(mine, set()):
            return f"{here} may not use {there} (not below it in CMakeLists.txt)"
        return None
    allowed = ALLOWED.get(h, set())
    if t in allowed or there in allowed:
        return None
    return f"{h}/ may not include {t}/"


def main(argv):
    args = argv[1:]
    expect = None
    if args[:1] == ["--expect"]:
        expect, args = args[1], args[2:]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    complaints = check(root)
    if expect is None:
        for c in complaints:
            print(c)
        return 1 if complaints else 0
    with open(expect, encoding="utf-8") as f:
        wanted = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    missing = [w for w in wanted if w not in complaints]
    extra = [c for c in complaints if c not in wanted]
    for w in missing:
        print("not found:", w)
    for c in extra:
        print("not expected:", c)
    return 1 if missing or extra else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
