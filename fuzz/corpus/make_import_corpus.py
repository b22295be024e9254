#!/usr/bin/python3
"""Writes the seeds of the import road fuzz targets: real fonts cut small.

  fuzz_tt_import/, fuzz_otf_kfm_lines/: DejaVu Sans cut to A, o and period (no hinting)
      and to A, V and o with its instructions and kerning; for the KFM lines also the
      TeX Gyre Heros cuts;
  fuzz_cff_import/:   TeX Gyre Heros (OpenType CFF) cut to A, o and period, and to A, V
      and o with its kerning;
  fuzz_type1_import/: Latin Modern Roman 10 (PFB and PFA) cut to .notdef, A, o and
      period, with the subroutines they call renumbered;
  fuzz_font_format/:  one byte choosing the file name's extension, then the table
      directory of a cut font (the part the format test reads);
  fuzz_t1_character_list/: one byte choosing the code column, then a layout table or
      a text of five-field records.
The fonts are cut with fontTools' subsetter and t1utils. Each seed keeps to a few KB.
Run:  /usr/bin/python3 fuzz/corpus/make_import_corpus.py
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
HEROS = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"
LMR10 = "/usr/share/fonts/X11/Type1/lmr10.pfb"


def subset(source, text, hinted, work, name):
    from fontTools.ttLib import TTFont

    out = os.path.join(work, name)
    args = [sys.executable, "-m", "fontTools.subset", source, "--text=" + text, "--output-file=" + out,
            "--drop-tables+=GSUB,GDEF,FFTM,MATH"]
    args += ["--layout-features=kern"] if hinted else ["--no-hinting", "--drop-tables+=GPOS"]
    subprocess.run(args, check=True, capture_output=True)
    font = TTFont(out)
    for tag in ("MATH", "GSUB", "GDEF"):
        if tag in font:
            del font[tag]
    font.save(out)
    with open(out, "rb") as f:
        return f.read()


def table_directory(data):
    tables = (data[4] << 8) | data[5]
    return data[: 12 + 16 * tables]


SYSTEM_SUBRS = 4  # flex and hint replacement: kept at their numbers


def cut_type1(glyphs, work):
    """The font's text with only the given charstrings and the subroutines they reach."""
    text = subprocess.run(["t1disasm", LMR10], check=True, capture_output=True, text=True).stdout
    head, rest = text.split("/Subrs ", 1)
    subrs_part, chars_part = rest.split("/CharStrings ", 1)
    subrs = {int(m.group(1)): m.group(2) for m in re.finditer(r"dup (\d+) \{\n(.*?)\t\} NP\n", subrs_part, re.S)}
    chars = {m.group(1): m.group(2) for m in re.finditer(r"/(\S+) \{\n(.*?)\t\} ND\n", chars_part, re.S)}
    tail = chars_part[chars_part.rindex("} ND\n") + 5:]

    def called(body):
        # "n callsubr" calls n; "m 4 callsubr" (hint replacement) names subroutine m too.
        tokens = body.split()
        for i, t in enumerate(tokens):
            if t == "callsubr" and i >= 1 and tokens[i - 1].isdigit():
                yield int(tokens[i - 1])
                if tokens[i - 1] == "4" and i >= 2 and tokens[i - 2].isdigit():
                    yield int(tokens[i - 2])

    keep, todo = set(range(SYSTEM_SUBRS + 1)), [chars[g] for g in glyphs]
    while todo:
        for n in called(todo.pop()):
            if n not in keep:
                keep.add(n)
                todo.append(subrs[n])
    order = sorted(keep)
    number = {old: new for new, old in enumerate(order)}

    def renumber(body):
        tokens = re.split(r"(\s+)", body)
        words = [i for i, t in enumerate(tokens) if t.strip()]
        for k, i in enumerate(words):
            if tokens[i] != "callsubr" or k < 1 or not tokens[words[k - 1]].isdigit():
                continue
            j = words[k - 1]
            tokens[j] = str(number[int(tokens[j])])
            if int(tokens[j]) == 4 and k >= 2 and tokens[words[k - 2]].isdigit():
                m = words[k - 2]
                tokens[m] = str(number[int(tokens[m])])
        return "".join(tokens)

    out = [head, "/Subrs %d array\n" % len(order)]
    for old in order:
        out.append("dup %d {\n%s\t} NP\n" % (number[old], renumber(subrs[old])))
    out.append(subrs_part[subrs_part.rindex("} NP\n") + 5:])
    out.append("/CharStrings %d dict dup begin\n" % len(glyphs))
    for g in glyphs:
        out.append("/%s {\n%s\t} ND\n" % (g, renumber(chars[g])))
    out.append(tail)
    source = os.path.join(work, "cut.txt")
    with open(source, "w") as f:
        f.write("".join(out))
    fonts = {}
    for flag, ext in (("-b", "pfb"), ("-a", "pfa")):
        fonts[ext] = subprocess.run(["t1asm", flag, source], check=True, capture_output=True).stdout
    return fonts


LAYOUT = (b"Version 002.000;;\nStarttable;;\nKorrinNum;KorrinComp;KorrinComp;PSName;UNINum;PSNum\n"
          b"101;;;A;x0041;65\n102;;;o;x006F;111\n103;;;period;x002E;46\n104;101;103;Aring;x00C5;197\n"
          b"Endtable;;\n")
RECORDS = b"101 0 0 65 A\n102 0 0 111 o\n5 0 0 -1 .notdef\n104 101 102 197 Aring\n"


def write(folder, seeds):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    for name, data in seeds.items():
        assert len(data) < 10240, (name, len(data))
        with open(os.path.join(HERE, folder, name), "wb") as f:
            f.write(data)


def main():
    with tempfile.TemporaryDirectory() as work:
        tt = subset(DEJAVU, "Ao.", False, work, "a.ttf")
        tt_kern = subset(DEJAVU, "AVo", True, work, "b.ttf")
        cff = subset(HEROS, "Ao.", False, work, "a.otf")
        cff_kern = subset(HEROS, "AVo", True, work, "b.otf")
        t1 = cut_type1([".notdef", "A", "o", "period"], work)
    # The first byte of a road's seed picks the target kind and body size.
    write("fuzz_tt_import", {"dejavu_Ao.ttf": b"\x00" + tt, "dejavu_AVo_kern.ttf": b"\x01" + tt_kern})
    write("fuzz_cff_import", {"heros_Ao.otf": b"\x00" + cff, "heros_AVo_kern.otf": b"\x01" + cff_kern})
    write("fuzz_type1_import", {"lmr10_Ao.pfb": b"\x00" + t1["pfb"], "lmr10_Ao.pfa": b"\x01" + t1["pfa"]})
    write("fuzz_otf_kfm_lines", {"dejavu_Ao.ttf": tt, "heros_AVo_kern.otf": cff_kern})
    write("fuzz_font_format", {"heros_dir.otf": b"\x08" + table_directory(cff),
                               "dejavu_dir.ttf": b"\x07" + table_directory(tt)})
    write("fuzz_t1_character_list", {"layout.cha": b"\x00" + LAYOUT, "records.txt": b"\x01" + RECORDS})


if __name__ == "__main__":
    main()
