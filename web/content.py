#!/usr/bin/python3
"""The browser build's content: the native build's content folder, made small for the download.

  - sounds and music: Ogg Vorbis in place of WAV (the browser build's SDL_mixer decodes it; the game asks
    for "Sounds/x", which is sounds/x.ogg there);
  - fonts: cut to the characters the game can show (every text of its resources in every language, its own
    sources' literals, printable ASCII and Latin-1), keeping every glyph those reach through the fonts'
    OpenType layout (Hindi's conjuncts and the like), every glyph the glyph runs name, and the glyph numbers
    themselves. Each cut font is checked: every text shapes (HarfBuzz, hb-shape) to the very same glyphs and
    positions as with the whole font, or the build stops;
  - everything else as it is.

Usage: web/content.py NATIVE_CONTENT OUT SOURCE_ROOT   (run by the web build; needs oggenc, fontTools, hb-shape)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

VORBIS_QUALITY = "3"  # about 80 kbit/s for the game's mono 44.1 kHz sounds; transparent for these effects


def fail(message):
    sys.exit("web content: " + message)


def newer(src, dst):
    return not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst)


def texts_of(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, dict):
        for v in value.values():
            texts_of(v, out)
    elif isinstance(value, list):
        for v in value:
            texts_of(v, out)


def shown_texts(content, source_root):
    """Every text the game may draw: its resources' strings (all languages) and its sources' literals."""
    texts = []
    resources = os.path.join(content, "resources")
    for name in sorted(os.listdir(resources)):
        if name.endswith(".json"):
            with open(os.path.join(resources, name), encoding="utf-8") as f:
                texts_of(json.load(f), texts)
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for folder in ("game", "content", "platform/ui"):
        for dirpath, _, files in os.walk(os.path.join(source_root, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                        texts.extend(m.group(1) for m in literal.finditer(f.read()) if not m.group(1).isascii())
    lines = []
    for t in texts:
        lines.extend(line for line in t.splitlines() if line.strip())
    return lines


def glyph_run_ids(path):
    """The glyph numbers the glyph runs file beside a font names, and the font's glyph count it expects."""
    if not os.path.exists(path):
        return set(), None
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)
    ids = {g[0] for run in runs.get("runs", []) for g in run.get("glyphs", [])}
    return ids, runs.get("glyphCount")


def shape(font, text_file):
    out = subprocess.run(["hb-shape", "--no-glyph-names", "--text-file", text_file, font],
                         check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def cut_font(src, dst, lines, text_file):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    runs, glyph_count = glyph_run_ids(re.sub(r"\.ttf$", ".glyphruns.json", src))
    whole = TTFont(src)
    count = whole["maxp"].numGlyphs
    if glyph_count is not None and glyph_count != count:
        fail(f"{src} has {count} glyphs, its glyph runs expect {glyph_count}")
    chars = {ord(c) for line in lines for c in line}
    chars |= set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {0x2026, 0x2013, 0x2014, 0x2022, 0x00D7}
    options = subset.Options()
    options.layout_features = ["*"]
    options.layout_scripts = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.retain_gids = True  # the glyph runs name glyphs by number
    options.notdef_outline = True
    options.glyph_names = False
    subsetter = subset.Subsetter(options)
    # The last glyph keeps the font's glyph count, which the game checks against the glyph runs.
    subsetter.populate(unicodes=sorted(chars), gids=sorted(runs | {0, count - 1}))
    font = TTFont(src)
    subsetter.subset(font)
    font.save(dst)
    if shape(src, text_file) != shape(dst, text_file):
        os.remove(dst)
        fail(f"the cut {os.path.basename(src)} shapes a text differently from the whole font")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    content, out, source_root = sys.argv[1:]
    if not os.path.isdir(os.path.join(content, "resources")):
        fail(f"{content} is not a content folder (run the release build first)")
    for tool in ("oggenc", "hb-shape"):
        if not shutil.which(tool):
            fail(f"{tool} is missing (scripts/setup.sh web installs it)")
    lines = shown_texts(content, source_root)
    # The texts the fonts were last cut for, beside the folder (never in the download).
    texts_record = os.path.normpath(out) + ".texts"
    changed = texts_changed(texts_record, lines)
    wanted = set()
    with tempfile.TemporaryDirectory() as tmp:
        text_file = os.path.join(tmp, "texts.txt")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(set(lines))) + "\n")
        for dirpath, _, files in os.walk(content):
            rel = os.path.relpath(dirpath, content)
            os.makedirs(os.path.join(out, rel), exist_ok=True)
            for name in files:
                src = os.path.join(dirpath, name)
                top = rel.split(os.sep)[0]
                if top in ("sounds", "music") and name.endswith(".wav"):
                    dst = os.path.join(out, rel, name[:-4] + ".ogg")
                    if newer(src, dst):
                        subprocess.run(["oggenc", "-Q", "-q", VORBIS_QUALITY, "-o", dst + ".part", src], check=True)
                        os.replace(dst + ".part", dst)
                elif top == "fonts" and name.endswith(".ttf"):
                    dst = os.path.join(out, rel, name)
                    if newer(src, dst) or changed:
                        cut_font(src, dst, lines, text_file)
                else:
                    dst = os.path.join(out, rel, name)
                    if newer(src, dst):
                        shutil.copy2(src, dst)
                wanted.add(os.path.normpath(dst))
        with open(texts_record, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(set(lines))))
    # Files the native content no longer has leave the download too.
    for dirpath, _, files in os.walk(out):
        for name in files:
            path = os.path.normpath(os.path.join(dirpath, name))
            if path not in wanted:
                os.remove(path)


def texts_changed(record, lines):
    try:
        with open(record, encoding="utf-8") as f:
            return f.read() != "\n".join(sorted(set(lines)))
    except OSError:
        return True


if __name__ == "__main__":
    main()
