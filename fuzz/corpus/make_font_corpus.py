#!/usr/bin/python3
"""Writes the seeds of the font read road and print layout fuzz targets.

A small QK record file of real glyphs (o, e, B, percent and eacute of DejaVu Sans, the
records of the fuzz_qk_record seeds), laid out as make_record_corpus.py lays out its
files; the QI seeds are the QI typefaces of fuzz_qi_file.
  fuzz_lodrix_font/:  one flag byte (container, read-only, FileIORoutine), the font;
  fuzz_print_layout/: flags, frame, size, the character list, the font.
Run:  /usr/bin/python3 fuzz/corpus/make_font_corpus.py
"""
import os
import struct

import make_record_corpus as rc

HERE = os.path.dirname(os.path.abspath(__file__))
GLYPHS = {"o": 111, "e": 101, "B": 66, "percent": 37, "eacute": 233}


def glyph_words(name):
    with open(os.path.join(HERE, "fuzz_qk_record", "record_" + name), "rb") as f:
        raw = f.read()[1:]
    return list(struct.unpack("<%dh" % (len(raw) // 2), raw[: len(raw) // 2 * 2]))


def font(names):
    records = {GLYPHS[n]: glyph_words(n) for n in names}

    def entry(number, _points, _seed):
        words = list(records[number])
        words[3] = number - 65535 if number > 32767 else number
        return words

    chars = [(number, 0) for number in sorted(records)]
    # Body 1000 as the glyphs' own units, cap height, x-height, distance.
    return rc.make_file("QK", chars, entry_of=entry,
                        font_words={59: 729, 60: 1000, 61: 547, 62: 200})


def qi(name):
    with open(os.path.join(HERE, "fuzz_qi_file", name), "rb") as f:
        return f.read()


def layout(flags, frame, size, chars, data):
    head = struct.pack("<B6hh", flags, *frame, size)
    return head + struct.pack("<B", len(chars)) + struct.pack("<%dh" % len(chars), *chars) + data


def write(folder, seeds):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    for name, data in seeds.items():
        assert len(data) < 20000, name
        with open(os.path.join(HERE, folder, name), "wb") as f:
            f.write(data)


def main():
    small = font(["o", "e", "B"])
    five = font(list(GLYPHS))
    write("fuzz_lodrix_font", {
        "qk_update": b"\x00" + small,
        "qk_read_only": b"\x02" + five,
        "qk_routine": b"\x04" + small,
        "qi_update": b"\x01" + qi("two.qi"),
        "qi_read_only": b"\x03" + qi("layout.qi"),
    })
    text = [66, 111, 101, -1, 37, 233, 0, 111, 111, 101]
    page = (100, 100, 20000, 28000, 50, 10)
    write("fuzz_print_layout", {
        "lines_mode1": layout(0x00, page, 120, text, five),
        "lines_two_runs": layout(0x02, page, 240, text, five),
        "columns_mode0": layout(0x04 | 0x10, page, 120, text, small),
        "earlier_form": layout(0x08, (0, 0, 3000, 3000, 0, 0), 600, text, five),
        "narrow_position": layout(0x0C, (0, 0, 800, 800, 0, 0), 600, text * 3, five),
        "qi_font": layout(0x01, page, 120, [1, 2, -1, 2, 1], qi("two.qi")),
    })


if __name__ == "__main__":
    main()
