#!/usr/bin/python3
"""Writes the standard layout tables quintra.cha and korrinotf.cha.

Run with the Debian python (it needs fontTools for the glyph names):
    /usr/bin/python3 make_standard_cha.py <folder>
The tables are generated once and kept in the repository beside this script.
"""
import sys

from fontTools import agl
from fontTools.encodings.StandardEncoding import StandardEncoding

WGL4 = [
    (0x0020, 0x007E), (0x00A0, 0x017F), (0x0192, 0x0192), (0x01FA, 0x01FF),
    (0x02C6, 0x02C7), (0x02C9, 0x02C9), (0x02D8, 0x02DD), (0x0384, 0x038A),
    (0x038C, 0x038C), (0x038E, 0x03A1), (0x03A3, 0x03CE), (0x0401, 0x040C),
    (0x040E, 0x044F), (0x0451, 0x045C), (0x045E, 0x045F), (0x0490, 0x0491),
    (0x1E80, 0x1E85), (0x1EF2, 0x1EF3), (0x2013, 0x2015), (0x2017, 0x201E),
    (0x2020, 0x2022), (0x2026, 0x2026), (0x2030, 0x2030), (0x2032, 0x2033),
    (0x2039, 0x203A), (0x203C, 0x203C), (0x203E, 0x203E), (0x2044, 0x2044),
    (0x207F, 0x207F), (0x20A3, 0x20A4), (0x20A7, 0x20A7), (0x20AC, 0x20AC),
    (0x2105, 0x2105), (0x2113, 0x2113), (0x2116, 0x2116), (0x2122, 0x2122),
    (0x2126, 0x2126), (0x212E, 0x212E), (0x215B, 0x215E), (0x2190, 0x2195),
    (0x21A8, 0x21A8), (0x2202, 0x2202), (0x2206, 0x2206), (0x220F, 0x220F),
    (0x2211, 0x2212), (0x2215, 0x2215), (0x2219, 0x221A), (0x221E, 0x221F),
    (0x2229, 0x2229), (0x222B, 0x222B), (0x2248, 0x2248), (0x2260, 0x2261),
    (0x2264, 0x2265), (0x2302, 0x2302), (0x2310, 0x2310), (0x2320, 0x2321),
    (0x2500, 0x2500), (0x2502, 0x2502), (0x250C, 0x250C), (0x2510, 0x2510),
    (0x2514, 0x2514), (0x2518, 0x2518), (0x251C, 0x251C), (0x2524, 0x2524),
    (0x252C, 0x252C), (0x2534, 0x2534), (0x253C, 0x253C), (0x2550, 0x256C),
    (0x2580, 0x2580), (0x2584, 0x2584), (0x2588, 0x2588), (0x258C, 0x258C),
    (0x2590, 0x2593), (0x25A0, 0x25A1), (0x25AA, 0x25AC), (0x25B2, 0x25B2),
    (0x25BA, 0x25BA), (0x25BC, 0x25BC), (0x25C4, 0x25C4), (0x25CA, 0x25CB),
    (0x25CF, 0x25CF), (0x25D8, 0x25D9), (0x25E6, 0x25E6), (0x263A, 0x263C),
    (0x2640, 0x2640), (0x2642, 0x2642), (0x2660, 0x2660), (0x2663, 0x2663),
    (0x2665, 0x2666), (0x266A, 0x266B), (0xF001, 0xF002), (0xFB01, 0xFB02),
]
# Beyond WGL4: the reference characters the font information measures.
EXTRA = [0x2070, 0x2080, 0xEA11]
ACCENTS = [0x00A8, 0x00AF, 0x00B4, 0x00B8, 0x02C6, 0x02C7, 0x02C9, 0x02D8, 0x02D9, 0x02DA,
           0x02DB, 0x02DC, 0x02DD, 0x0384, 0x0385]
FRACTIONS = [0x00BC, 0x00BD, 0x00BE, 0x215B, 0x215C, 0x215D, 0x215E]
SUPERIORS = {0x00B9: 581, 0x00B2: 582, 0x00B3: 583, 0x2070: 584, 0x207F: 585, 0x2080: 596}


def codes():
    out = []
    for a, b in WGL4:
        out.extend(range(a, b + 1))
    return sorted(set(out + EXTRA))


def korrin_numbers(all_codes):
    num = {}
    for c in range(ord('A'), ord('Z') + 1):
        num[c] = 101 + c - ord('A')
    for c in range(ord('a'), ord('z') + 1):
        num[c] = 301 + c - ord('a')
    for c in range(ord('0'), ord('9') + 1):
        num[c] = 510 + c - ord('0')
    num.update(SUPERIORS)
    for i, c in enumerate(FRACTIONS):
        num[c] = 531 + i
    num[0xEA11] = 701
    num[0x00A8] = 751
    n = 752
    for c in ACCENTS:
        if c not in num:
            num[c] = n
            n += 1
    num[0x005F] = 1154
    num[0x2017] = 1155
    counters = {}

    def take(group, first, skip=()):
        v = counters.get(group, first)
        while v in skip:
            v += 1
        counters[group] = v + 1
        return v

    for c in all_codes:
        if c in num:
            continue
        ch = chr(c)
        if c < 0x100 and not ch.isalpha():
            num[c] = take('punct', 1101, skip=(1154, 1155))
        elif 0x0370 <= c < 0x0400:
            num[c] = take('greek', 1801)
        elif 0x0400 <= c < 0x0500:
            num[c] = take('cyrillic', 1701)
        elif ch.isalpha() and c < 0x2000:
            num[c] = take('latin-capital', 2001) if ch.isupper() else take('latin-small', 2501)
        elif 0x2000 <= c < 0x2190:
            num[c] = take('general', 3001)
        elif 0x2190 <= c < 0x2500:
            num[c] = take('math', 3501)
        elif 0x2500 <= c < 0x2580:
            num[c] = take('box', 4001)
        elif 0x2580 <= c < 0x2600:
            num[c] = take('shapes', 4501)
        elif 0x2600 <= c < 0x2700:
            num[c] = take('symbols', 4801)
        else:
            num[c] = take('private', 6001)
    return num


def cp(c, codec):
    try:
        b = chr(c).encode(codec)
    except UnicodeEncodeError:
        return ''
    return str(int.from_bytes(b, 'big'))


def main(folder):
    all_codes = codes()
    num = korrin_numbers(all_codes)
    std = {name: i for i, name in enumerate(StandardEncoding) if name != '.notdef'}
    names, used = {}, set()
    for c in all_codes:
        name = agl.UV2AGL.get(c)
        if not name or name in used:
            name = 'uni%04X' % c
        used.add(name)
        names[c] = name
    rows = [(num[c], names[c], c) for c in all_codes]
    rows.append((1426, 'strikeoutbar', None))
    rows.sort()
    assert len({r[0] for r in rows}) == len(rows)
    assert [r[0] for r in rows if 0x0400 <= (r[2] or 0) < 0x0500] == list(range(1701, 1795))
    for title, file in (('quintra', 'quintra.cha'), ('korrinotf', 'korrinotf.cha')):
        lines = [
            'C character layout file ;;',
            'C %s: the standard layout of the suite, the characters of WGL4 and the' % title,
            'C reference characters the font information measures.',
            'C Korrin numbers: 101-126 A-Z, 301-326 a-z, 510-519 figures, 531-537 fractions,',
            'C 581-585 superiors (584 superscript zero), 596 subscript zero, 701 the accent',
            'C reference (private use EA11), 751 diaeresis, 752-765 further spacing accents,',
            'C 1101-1199 punctuation and symbols of Latin-1 (1154 low line, 1155 double low',
            'C line), 1426 the strike-out bar, 1701-1794 Cyrillic, 1801-1899 Greek,',
            'C 2001-2499 Latin capitals with marks, 2501-2999 Latin small letters with marks,',
            'C 3001-3499 general punctuation, currency, letterlike symbols, 3501-3999 arrows,',
            'C mathematical and technical signs, 4001-4499 box drawing, 4501-4799 blocks and',
            'C geometric shapes, 4801-4999 miscellaneous symbols, 6001- private use and ligatures.',
            'C Columns: ANNum and ANNumLat1 Windows-1252 codes, QDNum and QDNumLat1 Mac Roman',
            'C codes, PSNum the Standard Encoding code, CID a running glyph number, SJISNum the',
            'C Shift-JIS code. Hexadecimal numbers are written with a leading x.',
            'Version 002.000;;',
            'Starttable;;',
            'KorrinNum;PSName;UNINum;ANNum;QDNum;PSNum;ANNumLat1;QDNumLat1;CID;SJISNum',
        ]
        for cid, (k, name, c) in enumerate(rows, start=1):
            if c is None:
                lines.append('%d;%s;;;;;;;%d;' % (k, name, cid))
                continue
            win, mac = cp(c, 'cp1252'), cp(c, 'mac_roman')
            sjis = cp(c, 'shift_jis')
            ps = str(std[name]) if name in std else ''
            lines.append('%d;%s;x%04X;%s;%s;%s;%s;%s;%d;%s' % (k, name, c, win, mac, ps, win, mac, cid,
                                                             ('x%X' % int(sjis)) if sjis else ''))
        lines.append('Endtable;;')
        with open('%s/%s' % (folder, file), 'w', newline='\n') as f:
            f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else '.')
