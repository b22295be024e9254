#!/usr/bin/python3
"""Writes the seed files of the BE and SC record fuzz targets into fuzz_be_record/ and
fuzz_sc_record/.

Each seed begins with one byte that chooses the way in (even: a whole font file; odd: one
record or one packed run stream), followed by 16-bit little-endian words laid out by hand.
Run:  /usr/bin/python3 fuzz/corpus/make_be_sc_corpus.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def split(n):
    hi = (n - 1) // 2048
    return [hi, n - 2048 * hi]


def words_bytes(words):
    return b"".join(struct.pack("<h", w) for w in words)


def font_file(kind, entries):
    """A record file: header record, then the characters from word 1025 of record 1."""
    block = 19 if kind == "SC" else 12
    index_word = 56 + block + 1
    data = []
    index = []
    pos = 1025
    for number, words in entries:
        index.append((number, pos))
        data += words
        pos += len(words)
    end = pos - 1 if entries else 1024
    h = index_word + 3 + 3 * len(index)
    rec = [0] * 1024
    rec[0], rec[1] = h, 55
    rec[56], rec[57], rec[58] = block, 1, len(index)
    rec[50:56] = [15, 11, 2026, 15, 11, 2026]
    rec[56 + block] = 1
    rec[index_word] = 3 + 3 * len(index)
    rec[index_word + 1] = (end - 1) // 2048 + 1
    rec[index_word + 2] = (end - 1) % 2048 + 1
    for i, (number, p) in enumerate(index):
        rec[index_word + 3 + 3 * i:index_word + 6 + 3 * i] = [number, (p - 1) // 2048 + 1,
                                                             (p - 1) % 2048 + 1]
    body = bytearray(words_bytes(rec + data))
    text = ("seed." + kind.lower()).ljust(14).encode() + b" " * 78 + kind.encode()
    body[6:6 + len(text)] = text
    body += bytes((-len(body)) % 4096)
    return bytes(body)


# A BE glyph of two contours (the record of the BE coding tests).
BE_TWO = ([0, 53, 3, 65, 1234, 12, 1300, 10, 200, 30, 100, 70, 0, 100, -20, 300, 1] +
          [0, 14, 0, 3, 1, 0, 0, 7, 0, 17, 1, 0, 0, 3] +
          [0, 22, -1, 21, 51, 21, 101, 71, 101, -121, -101, -321, -1, -321, -1, -21,
           -21, 1, -31, -1, -21, -1])
# A square with an x range of 40000 units, stored with scale 2.
BE_SCALED = ([0, 35, 3, 66, 0, 12, 0, 4, 20050, 26, 20000, -26, 0, 20000, 0, 50, 2] +
             [0, 8, 0, 3, 1, 0, 0, 4] +
             [0, 10, -1, 1, -20001, -1, -20001, -51, -1, -1])
BE_EMPTY = [0, 21, 3, 67, 0, 12, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 2]


def w(hi, lo):
    v = (hi << 8) | lo
    return v - 65536 if v > 32767 else v


def sc_entry(number, packed):
    header = split(19 + len(packed)) + [3, number, 0, 12, 0, 0, 40, 2, 30, 8, 1, 30, 1, 6, 1]
    return header + [0, 2] + packed


SC_THREE = [0, 4, w(4, 4), w(2, 0)]                     # three identical lines
SC_MIXED = [0, 7, w(4, 4), w(0, 1), w(0, 1), w(129, 0), w(0, 0)]  # lines, empty lines
SC_EMPTY = [0, 3, w(4, 0)]                              # five empty lines
SC_WIDE = [0, 5, w(0, 255), w(127, 130), w(72, 0)]       # two-byte differences


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


def main():
    write("fuzz_be_record", "empty_be", b"\x00" + font_file("BE", []))
    write("fuzz_be_record", "two_glyphs_be",
          b"\x00" + font_file("BE", [(65, BE_TWO), (66, BE_SCALED), (67, BE_EMPTY)]))
    write("fuzz_be_record", "record_two_contours", b"\x01" + words_bytes(BE_TWO))
    write("fuzz_be_record", "record_scaled", b"\x01" + words_bytes(BE_SCALED))
    write("fuzz_be_record", "record_empty", b"\x01" + words_bytes(BE_EMPTY))
    write("fuzz_sc_record", "scan_sc",
          b"\x00" + font_file("SC", [(65, sc_entry(65, SC_THREE)), (66, sc_entry(66, SC_MIXED)),
                                     (67, sc_entry(67, SC_EMPTY))]))
    write("fuzz_sc_record", "packed_three_lines", b"\x01" + words_bytes(SC_THREE))
    write("fuzz_sc_record", "packed_mixed", b"\x01" + words_bytes(SC_MIXED))
    write("fuzz_sc_record", "packed_empty_lines", b"\x01" + words_bytes(SC_EMPTY))
    write("fuzz_sc_record", "packed_two_bytes", b"\x01" + words_bytes(SC_WIDE))


if __name__ == "__main__":
    main()
