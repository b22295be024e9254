"""The contouring of every glyph of DejaVu Sans by +20 and -20 units (mode 11), run once
and read by both checks of that font: the point-polygon check and the one with the
curves drawn (check_contouring_font_shapely.py, check_contouring_font_curves_shapely.py).

    contouring_font_runs.py PROBE FILE.qkg DIR

writes DIR/contour_11_<distance>.flat, the output of "PROBE --flat FILE.qkg 11 <distance>"
for each distance, and DIR/contour_11_<distance>.points, the same without the flattened
sections: what "PROBE FILE.qkg 11 <distance>" writes (the glyph and status lines and the
result points). A check given no DIR runs the probe itself."""
import gc
import os
import re
import subprocess
import sys
import warnings

import numpy as np

DISTANCES = (20, -20)


def run_path(runs, d, kind="flat"):
    return os.path.join(runs, "contour_11_%d.%s" % (d, kind))


def flat_output(probe, qkg, d, runs=None):
    """The probe's --flat output for one distance: from the run made once, or made here."""
    if runs:
        with open(run_path(runs, d), encoding="ascii") as f:
            return f.read()
    return subprocess.run([probe, "--flat", qkg, "11", str(d)], capture_output=True,
                          text=True, check=True).stdout


def points_output(probe, qkg, d, runs=None):
    """The probe's output without --flat for one distance, from the run made once or here."""
    if runs:
        with open(run_path(runs, d, "points"), encoding="ascii") as f:
            return f.read()
    return subprocess.run([probe, qkg, "11", str(d)], capture_output=True, text=True,
                          check=True).stdout


def without_flattened(text):
    """--flat output less its "source" and "result" sections and the "points" line."""
    kept, keep = [], True
    for line in text.split("\n"):
        word = line.split(" ", 1)[0]
        if word in ("glyph", "status"):
            keep = True
        elif word in ("source", "result"):
            keep = False
            continue
        elif word == "points":
            keep = True
            continue
        if keep:
            kept.append(line)
    return "\n".join(kept)


# The lines of --flat output that open a section (by their first word); the lines between
# them are points ("kind x y").
SECTION = re.compile(r"^[ \t]*((?:glyph|status|source|result|points)(?:[ \t][^\n]*)?)$", re.M)
POINT = r"[ \t]*\S+[ \t]+\S+[ \t]+\S+[ \t]*"
ROWS = re.compile(r"(?:(?:%s)?[ \t]*\n)*(?:%s)?[ \t]*" % (POINT, POINT))
BLANK_LINE = re.compile(r"\n[ \t]*\n")


def read_rows(block):
    """The "kind x y" lines of a block of --flat output, as (kind, x, y); lines of any
    other form are passed over."""
    text = block.strip()
    if ROWS.fullmatch(text) and not BLANK_LINE.search(text):
        # One point a line: the numbers parsed at once, as many as the lines hold.
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            values = np.fromstring(text, sep=" ")
        if len(values) == 3 * (text.count("\n") + 1):
            kinds = values[0::3]
            if np.array_equal(kinds, np.floor(kinds)):
                return list(zip(kinds.astype(np.int64).tolist(), values[1::3].tolist(),
                                values[2::3].tolist()))
    rows = []
    for line in block.split("\n"):
        parts = line.split()
        if len(parts) == 3:
            rows.append((int(parts[0]), float(parts[1]), float(parts[2])))
    return rows


def read_flat(text, status=False):
    """glyph name -> {"source", "result", "points": [(kind, x, y)]} from --flat output
    (and "status": the glyph's status line, 0 without one, with status=True). Read a
    section at a time: the point lines of a section are parsed together (the collector of
    reference cycles paused meanwhile: the millions of new rows make none)."""
    collecting = gc.isenabled()
    gc.disable()
    try:
        return sections(text, status)
    finally:
        if collecting:
            gc.enable()


def sections(text, status):
    glyphs, name, part = {}, None, None
    chunks = SECTION.split(text)
    for i in range(1, len(chunks), 2):
        head, block = chunks[i].split(), chunks[i + 1]
        if head[0] == "glyph":
            name, part = head[1], None
            glyphs[name] = {"source": [], "result": [], "points": []}
            if status:
                glyphs[name]["status"] = 0
        elif head[0] == "status":
            if status and name is not None:
                glyphs[name]["status"] = int(head[1])
        else:
            part = head[0]
        if name is not None and part is not None and block.strip():
            glyphs[name][part].extend(read_rows(block))
    return glyphs


def main():
    probe, qkg, runs = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(runs, exist_ok=True)
    for d in DISTANCES:
        out = subprocess.run([probe, "--flat", qkg, "11", str(d)], capture_output=True,
                             text=True, check=True).stdout
        for kind, text in (("flat", out), ("points", without_flattened(out))):
            path = run_path(runs, d, kind)
            tmp = path + ".tmp%d" % os.getpid()
            with open(tmp, "w", encoding="ascii") as f:
                f.write(text)
            os.replace(tmp, path)


if __name__ == "__main__":
    main()
