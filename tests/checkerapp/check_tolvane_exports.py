#!/usr/bin/python3
# Fonts exported from Tolvane's sources and from its corrected targets, pair by pair:
#   check_tolvane_exports.py [--bounds] SOURCE_EXPORT TARGET_EXPORT ...
# Each export loads in fontTools (every table) and FreeType (every glyph); the target
# holds the source's glyph set; each glyph's area (fontTools AreaPen) is within 0.5 % of
# the source glyph's; with --bounds every target glyph's control bounds equal its tight
# bounds within 1 unit (the extreme points are on the outline). Faults go to standard
# error, one line of figures a pair to standard output; exit status 1 on any fault.
import sys

import freetype
from fontTools.pens.areaPen import AreaPen
from fontTools.pens.boundsPen import BoundsPen, ControlBoundsPen
from fontTools.ttLib import TTFont

faults = 0


def fault(text):
    global faults
    faults += 1
    print(text, file=sys.stderr)


def load(path):
    font = TTFont(path)
    for tag in font.keys():
        font[tag]  # decompiles every table
    face = freetype.Face(path)
    for i in range(face.num_glyphs):
        face.load_glyph(i, freetype.FT_LOAD_NO_SCALE)
    return font


def areas(font):
    gs = font.getGlyphSet()
    out = {}
    for name in font.getGlyphOrder():
        pen = AreaPen(gs)
        gs[name].draw(pen)
        out[name] = abs(pen.value)
    return out


args = sys.argv[1:]
bounds = False
if args and args[0] == "--bounds":
    bounds = True
    args = args[1:]
for source_path, target_path in zip(args[0::2], args[1::2]):
    try:
        source, target = load(source_path), load(target_path)
    except Exception as e:  # a font that does not load is the fault reported
        fault(f"{target_path}: does not load: {e}")
        continue
    a, b = areas(source), areas(target)
    if set(a) != set(b):
        fault(f"{target_path}: glyph set differs: lost {sorted(set(a) - set(b))[:5]} new {sorted(set(b) - set(a))[:5]}")
    worst = 0.0
    for name in set(a) & set(b):
        diff = abs(a[name] - b[name])
        if diff > max(0.005 * a[name], 1.0):
            fault(f"{target_path}: glyph {name} area {b[name]:.1f} against {a[name]:.1f}")
        if a[name] > 0:
            worst = max(worst, diff / a[name])
    off = 0
    if bounds:
        gs = target.getGlyphSet()
        for name in target.getGlyphOrder():
            tight, control = BoundsPen(gs), ControlBoundsPen(gs)
            gs[name].draw(tight)
            gs[name].draw(control)
            if tight.bounds and control.bounds and max(abs(p - q) for p, q in zip(tight.bounds, control.bounds)) > 1.0:
                off += 1
                if off <= 5:
                    fault(f"{target_path}: glyph {name} control bounds {control.bounds} against {tight.bounds}")
    print(f"{target_path}: {len(b)} glyphs, worst area change {100 * worst:.3f} %, off bounds {off}")
sys.exit(1 if faults else 0)
