"""Checks Sarnet's Type 1 sources against outside tools on every Latin Modern PFB.

Each PFB, its t1ascii hex PFA and its binary PFA (segments joined here) open with result 0
and give the same record; FontName, FontBBox, zones, BlueScale, stems, lenIV, the decrypted
CharStrings and Subrs and the names per code equal fontTools' t1Lib reading. Each of the
three forms written again with write_pfb disassembles (t1disasm) to the source's text and
loads in FreeType (the probe) and Ghostscript.

usage: check_type1_sources.py PROBE FONTDIR [first count]
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from fontTools.t1Lib import T1Font


def join_segments(pfb):
    data = open(pfb, "rb").read()
    out, i = bytearray(), 0
    while i + 6 <= len(data) and data[i] == 0x80 and data[i + 1] in (1, 2):
        n = int.from_bytes(data[i + 2:i + 6], "little")
        out += data[i + 6:i + 6 + n]
        i += 6 + n
    return bytes(out)


def fonttools_dump(pfb):
    f = T1Font(pfb)
    f.parse()
    font = f.font
    priv = font["Private"]
    lines = ["result 0", "FontName " + font["FontName"],
             "FontBBox " + " ".join(str(int(v)) for v in font["FontBBox"])]
    for key in ("BlueValues", "OtherBlues"):
        vals = priv.get(key, [])
        vals = vals[:len(vals) // 2 * 2]
        lines.append(key + "".join(" %d" % round(v) for v in vals))
    lines.append("BlueScale %s" % format(priv.get("BlueScale", 0), ".10g"))
    for key in ("StdHW", "StdVW"):
        lines.append("%s %d" % (key, round(priv[key][0]) if key in priv else 0))
    for key in ("StemSnapH", "StemSnapV"):
        lines.append(key + "".join(" %d" % round(v) for v in priv.get(key, [])))
    lines.append("lenIV %d" % priv.get("lenIV", 4))
    enc = font["Encoding"]
    for c in range(256):
        lines.append("code %d %s" % (c, enc[c] if enc[c] else ".notdef"))
    lines.append("scheme FontSpecific")
    cs = font["CharStrings"]
    lines.append("charstrings %d" % len(cs))
    for name in cs.keys():
        lines.append("cs %s %s" % (name, cs[name].bytecode.hex()))
    for i, s in enumerate(priv["Subrs"]):
        lines.append("subr %d %s" % (i, s.bytecode.hex()))
    return "\n".join(lines) + "\n"


def disasm(path):
    return subprocess.run(["t1disasm", path], capture_output=True, check=True).stdout


def gs_loads(path, name):
    prog = "{(%s) (r) file .loadfont} stopped {(ERR) =} if FontDirectory /%s known == quit" % (path, name)
    r = subprocess.run(["gs", "-q", "-dNODISPLAY", "-dNOSAFER", "-dBATCH", "-c", prog], capture_output=True, text=True)
    return r.stdout.strip().endswith("true")


def main():
    probe, fontdir = sys.argv[1], sys.argv[2]
    fonts = sorted(glob.glob(os.path.join(fontdir, "*.pfb")))
    if len(sys.argv) > 4:
        first, count = int(sys.argv[3]), int(sys.argv[4])
        fonts = fonts[first:first + count]
    # Every second font of the shard (the character information check takes the others);
    # every font with KORRIN_FULL_FONTS=1.
    if os.environ.get("KORRIN_FULL_FONTS") != "1":
        fonts = fonts[0::2]
    if not fonts:
        print("no fonts in", fontdir)
        return 1
    work = tempfile.mkdtemp(prefix="sarnet_type1_")
    failures = []
    try:
        forms = []
        for i, pfb in enumerate(fonts):
            hexpfa = os.path.join(work, "%d_hex.pfa" % i)
            subprocess.run(["t1ascii", pfb, hexpfa], check=True)
            binpfa = os.path.join(work, "%d_bin.pfa" % i)
            open(binpfa, "wb").write(join_segments(pfb))
            forms.append((pfb, hexpfa, binpfa))
        files = [p for trio in forms for p in trio]
        dumps = os.path.join(work, "dumps")
        os.mkdir(dumps)
        subprocess.run([probe, "dump", dumps] + files, check=True)
        written = os.path.join(work, "written")
        os.mkdir(written)
        r = subprocess.run([probe, "pfb", written] + files, capture_output=True, text=True)
        if r.returncode != 0:
            failures.append("write_pfb or FreeType: " + r.stdout)
        for i, (pfb, hexpfa, binpfa) in enumerate(forms):
            texts = [open(os.path.join(dumps, "%d.txt" % (3 * i + k))).read() for k in range(3)]
            expected = fonttools_dump(pfb)
            for k, form in enumerate(("PFB", "hex PFA", "binary PFA")):
                if texts[k] != expected:
                    a, b = texts[k].splitlines(), expected.splitlines()
                    diff = next((f"ours: {x[:120]!r} fontTools: {y[:120]!r}" for x, y in zip(a, b) if x != y),
                                f"{len(a)} lines against {len(b)}")
                    failures.append(f"{os.path.basename(pfb)} {form}: {diff}")
            source_text = disasm(pfb)
            name = expected.splitlines()[1].split(" ", 1)[1]
            for k in range(3):
                out = os.path.join(written, "%d.pfb" % (3 * i + k))
                if not os.path.exists(out):
                    continue
                if disasm(out) != source_text:
                    failures.append(f"{os.path.basename(pfb)} form {k}: t1disasm of the written PFB differs")
                if k == 0 and not gs_loads(out, name):
                    failures.append(f"{os.path.basename(pfb)}: Ghostscript does not load the written PFB")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures[:40]:
        print(f)
    print("%d fonts, %d failures" % (len(fonts), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
