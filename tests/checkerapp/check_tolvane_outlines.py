#!/usr/bin/python3
# The outlines of Tolvane's sources against its corrected targets, read by the font
# libraries and flattened into rings by the test:
#   check_tolvane_outlines.py FILE
# FILE: "F source target" for each font pair, then per character "C number", then rings
# of the source ("S" then "x y" lines, a ring after each "R") and of the target ("T").
# Each glyph's area (Shapely, even-odd over its rings) is compared with the source
# glyph's: the glyphs off by more than 0.5 % (1 square unit for tiny glyphs) are listed on
# standard error and counted; the run fails when one is off by more than 2 %, or more
# than 2 % of a font's glyphs are off by more than 0.5 % (the aligned-line check removes a
# point up to its tolerance, 3 units, off the line: thin strokes of a light font change by
# up to about 1 %). Figures go to standard output.
import sys

from shapely.geometry import Polygon
from shapely.validation import make_valid


def area(rings):
    shape = None
    for ring in rings:
        if len(ring) < 3:
            continue
        p = make_valid(Polygon(ring))
        shape = p if shape is None else shape.symmetric_difference(p)
    return 0.0 if shape is None else shape.area


faults = 0
fonts = {}
font = None
number = None
side = None
glyphs = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if not parts:
        continue
    tag = parts[0]
    if tag == "F":
        font = parts[2]
        fonts[font] = [0, 0.0, 0]
    elif tag == "C":
        number = int(parts[1])
        glyphs[(font, number)] = {"S": [], "T": []}
    elif tag in ("S", "T"):
        side = tag
    elif tag == "R":
        glyphs[(font, number)][side].append([])
    else:
        glyphs[(font, number)][side][-1].append((float(parts[0]), float(parts[1])))
for (font, number), g in glyphs.items():
    a, b = area(g["S"]), area(g["T"])
    diff = abs(a - b)
    fonts[font][0] += 1
    if a > 0:
        fonts[font][1] = max(fonts[font][1], diff / a)
    if diff > max(0.005 * a, 1.0):
        fonts[font][2] += 1
        print(f"{font}: character {number} area {b:.1f} against {a:.1f}", file=sys.stderr)
    if diff > max(0.02 * a, 1.0):
        faults += 1
for font, (count, worst, off) in fonts.items():
    print(f"{font}: {count} glyphs, worst area change {100 * worst:.3f} %, {off} beyond 0.5 %")
    if off > 0.02 * count:
        faults += 1
sys.exit(1 if faults else 0)
