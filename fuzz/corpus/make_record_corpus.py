#!/usr/bin/python3
"""Writes the seed files of the record-file fuzz target into fuzz_record_file/.

Small record files laid out by hand: a header record (name block, font block,
hierarchy, index with end of data) and characters of 16-bit little-endian words.
Run:  /usr/bin/python3 fuzz/corpus/make_record_corpus.py
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_record_file")


def split(n):
    hi = (n - 1) // 2048
    return hi, n - 2048 * hi


def char_entry(number, npoints, seed):
    contour = [0, 0] + [(seed * 5 + i) % 300 for i in range(6)]
    contour[0:2] = split(len(contour))
    points = [0, 0] + [((i * 37 + seed) % 4000) - 2000 for i in range(2 * npoints)]
    points[0:2] = split(len(points))
    total = 17 + len(contour) + len(points)
    stored = number - 65535 if number > 32767 else number
    header = list(split(total)) + [3, stored, 11, 12, 12, npoints] + [seed % 100] * 9
    return header + contour + points


def make_file(kind, chars, swapped=False, dead=0, entry_of=None, font_words=None):
    """chars: (number, points) pairs; entry_of(number, points, seed) gives a character's
    words (made up by char_entry unless given); font_words: header words to set."""
    entry_of = entry_of or char_entry
    block = 19 if kind.upper() in ("SC", "BI", "SN", "GS", "VC", "VS", "V1", "VE") else 12
    index_word = 56 + block + 1
    entries = []
    data = []
    pos = 1025  # first free word after the header record's reserve
    data_start = pos
    for n, (number, npoints) in enumerate(chars):
        for copy in range(2 if n < dead else 1):  # dead copies before the live one
            entry = entry_of(number, npoints, n + copy)
            if copy == (1 if n < dead else 0):
                entries.append((number, pos))
            data += entry
            pos += len(entry)
    end = pos - 1
    h = index_word + 3 + 3 * len(entries)
    words = [0] * max(h, 1024)
    words[0] = h
    words[1] = 55
    name = ("seed." + kind)[:14].ljust(14).encode()
    text = name + b" " * 78 + kind.encode()[:2].ljust(2)
    words[56] = block
    words[57] = 1
    words[58] = len(entries)
    words[56 + block] = 1
    words[index_word] = 3 + 3 * len(entries)
    words[index_word + 1] = (end - 1) // 2048 + 1
    words[index_word + 2] = (end - 1) % 2048 + 1
    for i, (number, p) in enumerate(entries):
        stored = number - 65535 if number > 32767 else number
        words[index_word + 3 + 3 * i: index_word + 6 + 3 * i] = [
            stored, (p - 1) // 2048 + 1, (p - 1) % 2048 + 1]
    words[50:56] = [15, 11, 2026, 15, 11, 2026]
    for w, v in (font_words or {}).items():
        words[w] = v
    words = words[:data_start - 1] + [0] * (data_start - 1 - len(words)) + data
    records = (len(words) + 2047) // 2048
    words += [0] * (records * 2048 - len(words))
    fmt = ">" if swapped else "<"
    out = bytearray(b"".join(struct.pack(fmt + "h", w if w < 32768 else w - 65536)
                             for w in words))
    out[6:100] = text  # words 3 to 49: text, kept as bytes
    return bytes(out)


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        "empty_qk": make_file("QK", []),
        "three_qk": make_file("QK", [(65, 12), (66, 20), (40000, 5)]),
        "three_qk_swapped": make_file("QK", [(65, 12), (66, 20), (40000, 5)], swapped=True),
        "scan_sc": make_file("SC", [(1, 30), (2, 3)]),
        "spanning_be": make_file("BE", [(7, 2100), (8, 10)]),
        "dead_copies_qk": make_file("QK", [(10, 8), (11, 40), (65534, 4)], dead=2),
    }
    for name, data in seeds.items():
        assert len(data) < 20000, name
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
