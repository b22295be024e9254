"""The contouring of every glyph of DejaVu Sans by +20 and -20 units (mode 11), run once
and read by both checks of that font: the point-polygon check and the one with the
curves drawn (check_contouring_font_shapely.py, check_contouring_font_curves_shapely.py).

    contouring_font_runs.py PROBE FILE.qkg DIR

writes DIR/contour_11_<distance>.flat, the output of "PROBE --flat FILE.qkg 11 <distance>"
for each distance, and DIR/contour_11_<distance>.points, the same without the flattened
sections: what "PROBE FILE.qkg 11 <distance>" writes (the glyph and status lines and the
result points). A check given no DIR runs the probe itself."""
import os
import subprocess
import sys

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


def read_flat(text):
    """glyph name -> {"source", "result", "points": [(kind, x, y)]} from --flat output."""
    glyphs, name, part = {}, None, None
    for line in text.split("\n"):
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "glyph":
            name = parts[1]
            glyphs[name] = {"source": [], "result": [], "points": []}
            part = None
            continue
        if parts[0] in ("source", "result", "points"):
            part = parts[0]
            continue
        if name is None or part is None or len(parts) != 3:
            continue
        glyphs[name][part].append((int(parts[0]), float(parts[1]), float(parts[2])))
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
