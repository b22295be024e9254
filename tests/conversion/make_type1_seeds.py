#!/usr/bin/python3
"""Small Type 1 fonts made from a Latin Modern font with t1utils: the disassembly of
FONT keeps the charstrings of the named glyphs and the subroutines they reach (every
other subroutine becomes a bare return, so the numbering stays), and is assembled again
as a PFB (t1asm -b) and a PFA (t1ascii). Names the font lacks are passed over.

    make_type1_seeds.py FONT OUTDIR GLYPH...
"""
import os
import re
import subprocess
import sys


def main(font, outdir, names):
    text = subprocess.run(["t1disasm", font], check=True, capture_output=True, text=True).stdout
    lines = text.splitlines()
    subr_at = next(i for i, l in enumerate(lines) if re.match(r"/Subrs \d+ array", l))
    cs_at = next(i for i, l in enumerate(lines) if "/CharStrings" in l)
    subrs, i = {}, subr_at + 1
    while i < cs_at:
        m = re.match(r"dup (\d+) \{", lines[i])
        if m:
            j = i
            while not re.match(r"\}\s*(NP|\|)", lines[j].strip()):
                j += 1
            subrs[int(m.group(1))] = (i, j)
            i = j + 1
        else:
            i += 1
    glyphs, i = {}, cs_at + 1
    while i < len(lines):
        m = re.match(r"/(\S+) \{", lines[i])
        if m:
            j = i
            while not lines[j].strip().startswith("}"):
                j += 1
            glyphs[m.group(1)] = (i, j)
            i = j + 1
        elif lines[i].strip().startswith("end"):
            end_at = i
            break
        else:
            i += 1
    keep_glyphs = [".notdef"] + [n for n in names if n in glyphs]  # names the font lacks are passed over
    reached, todo = {0, 1, 2, 3}, []
    for g in keep_glyphs:
        a, b = glyphs[g]
        todo += lines[a:b + 1]
    while todo:
        line = todo.pop()
        if "callsubr" in line:
            for v in map(int, re.findall(r"-?\d+", line)):
                if v in subrs and v not in reached:
                    reached.add(v)
                    a, b = subrs[v]
                    todo += lines[a:b + 1]
    out = lines[:subr_at + 1]
    for n in sorted(subrs):
        a, b = subrs[n]
        out += lines[a:b + 1] if n in reached else ["dup %d {" % n, "\treturn", "\t} NP"]
    out += lines[subrs[max(subrs)][1] + 1:cs_at]
    out.append(re.sub(r"\d+ dict", "%d dict" % len(keep_glyphs), lines[cs_at]))
    for g in keep_glyphs:
        a, b = glyphs[g]
        out += lines[a:b + 1]
    out += lines[end_at:]
    base = os.path.join(outdir, os.path.splitext(os.path.basename(font))[0] + "-" + "-".join(names))
    with open(base + ".txt", "w") as f:
        f.write("\n".join(out) + "\n")
    subprocess.run(["t1asm", "-b", base + ".txt", base + ".pfb"], check=True)
    subprocess.run(["t1ascii", base + ".pfb", base + ".pfa"], check=True)
    os.remove(base + ".txt")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
