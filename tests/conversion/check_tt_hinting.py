#!/usr/bin/python3
"""Outside checks of the TrueType hinting back end (fontTools).

  hints OUTLINES HINTS      test hint tables for the glyph outlines: horizontal and
                            vertical edges, stem links between facing edges, zone
                            points on the baseline, x-height and cap height
  build SOURCE DIR FONT     a font of the source font's tables with our glyphs,
                            instructions, font program, prep, cvt and maxp values
  disasm LIST               each program of the list disassembled by fontTools equals
                            its expected instruction list
  notdef HEX ADVANCE HEIGHT our .notdef glyph data as fontTools reads it
"""
import sys
from array import array

HEIGHTS = [0, 1120, 1493]  # baseline, x-height and cap height of DejaVu Sans
MAX_STEM = 320


def read_outlines(path):
    glyphs = []
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == 'glyph':
                glyphs.append({'name': w[1], 'pts': [], 'ends': []})
            elif w[0] == 'p':
                v = list(map(float, w[1:]))
                glyphs[-1]['pts'] = [(v[i], v[i + 1], int(v[i + 2])) for i in range(0, len(v), 3)]
            elif w[0] == 'e':
                glyphs[-1]['ends'] = list(map(int, w[1:]))
    return glyphs


def segments(g, axis):
    """Straight segments along the axis: (level, low, high, direction, first index)."""
    pts, out, first = g['pts'], [], 0
    a, b = (1, 0) if axis == 'y' else (0, 1)  # level coordinate, run coordinate
    for closing in g['ends']:
        for i in range(first, closing):
            p, q = pts[i], pts[i + 1]
            if p[2] and q[2] and p[a] == q[a] and abs(q[b] - p[b]) >= 8:
                out.append((p[a], min(p[b], q[b]), max(p[b], q[b]), 1 if q[b] > p[b] else -1, i))
        first = closing + 1
    return out


def axis_hints(g, axis, stems, entries):
    segs = sorted(segments(g, axis), key=lambda s: (s[0], s[4]))
    parent_levels, child_levels, links = set(), set(), []
    for s in segs:
        if s[0] in child_levels:
            continue
        best = None
        for t in segs:
            d = t[0] - s[0]
            if d <= 0 or d > MAX_STEM or t[3] == s[3]:
                continue
            if min(s[2], t[2]) - max(s[1], t[1]) <= 0:
                continue
            if best is None or d < best[0] - s[0]:
                best = t
        if best is None or best[0] in parent_levels or best[0] in child_levels:
            continue
        width = int(round(best[0] - s[0]))
        if width not in stems:
            stems.append(width)
        links.append((best[4], s[4], stems.index(width)))
        parent_levels.add(s[0])
        child_levels.add(best[0])
    done = set()
    for s in segs:
        if s[0] in child_levels or s[0] in done:
            continue
        done.add(s[0])
        if axis == 'y' and s[0] in HEIGHTS:
            entries.append((3, s[4], HEIGHTS.index(s[0])))
        else:
            entries.append((1 if axis == 'y' else 2, s[4]))
    for child, parent, stem in links:
        entries.append((4 if axis == 'y' else 5, child, parent, stem))
        if axis == 'y':
            entries.append((20, child))


def make_hints(outlines, out):
    glyphs = read_outlines(outlines)
    stems = []
    per_glyph = []
    for g in glyphs:
        entries = []
        axis_hints(g, 'y', stems, entries)
        axis_hints(g, 'x', stems, entries)
        per_glyph.append((g['name'], entries))
    with open(out, 'w') as f:
        f.write('heights %s\n' % ' '.join(map(str, HEIGHTS)))
        f.write('stems %s\n' % ' '.join(map(str, stems)))
        for name, entries in per_glyph:
            f.write('glyph %s\n' % name)
            for e in entries:
                f.write('k %s\n' % ' '.join(map(str, e)))
    return 0


def build(source, folder, target):
    from fontTools.ttLib import TTFont, newTable
    from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates
    from fontTools.ttLib.tables import ttProgram

    def program(hexbytes):
        p = ttProgram.Program()
        p.fromBytecode(bytes.fromhex(hexbytes))
        return p

    ours, values = {}, {}
    with open(folder + '/glyphs.txt') as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == 'glyph':
                cur = ours.setdefault(w[1], {'pts': [], 'ends': [], 'code': '', 'pushed': 0})
            elif w[0] == 'p':
                v = list(map(int, w[1:]))
                cur['pts'] = [(v[i], v[i + 1], v[i + 2]) for i in range(0, len(v), 3)]
            elif w[0] == 'e':
                cur['ends'] = list(map(int, w[1:]))
            elif w[0] == 'i':
                cur['code'] = w[1] if len(w) > 1 else ''
                cur['pushed'] = int(w[2]) if len(w) > 2 else 0
            else:
                values[w[0]] = w[1:]
    font = TTFont(source)
    glyf = font['glyf']
    longest = 0
    for name in font.getGlyphOrder():
        g = Glyph()
        o = ours.get(name)
        if o and o['ends']:
            g.numberOfContours = len(o['ends'])
            g.coordinates = GlyphCoordinates([(x, y) for x, y, _ in o['pts']])
            g.flags = array('B', [1 if on else 0 for _, _, on in o['pts']])
            g.endPtsOfContours = o['ends']
            g.program = program(o['code'])
            longest = max(longest, len(o['code']) // 2)
        else:
            g.numberOfContours = 0
        glyf[name] = g
    if 'notdef' in values:
        g = Glyph(bytes.fromhex(values['notdef'][0]))
        g.expand(glyf)
        glyf['.notdef'] = g
    for tag in ('hdmx', 'LTSH', 'VDMX'):
        if tag in font:
            del font[tag]
    for tag in ('fpgm', 'prep'):
        t = newTable(tag)
        t.program = program(values[tag][0])
        font[tag] = t
    cvt = newTable('cvt ')
    cvt.values = array('h', map(int, values['cvt']))
    font['cvt '] = cvt
    maxp = font['maxp']
    maxp.maxZones, maxp.maxTwilightPoints, maxp.maxStorage = 2 if int(values['twilight'][0]) else 1, int(values['twilight'][0]), 0
    maxp.maxFunctionDefs, maxp.maxInstructionDefs = 15, 0
    maxp.maxStackElements = int(values['stack'][0])
    maxp.maxSizeOfInstructions = max(longest, len(values['fpgm'][0]) // 2, len(values['prep'][0]) // 2)
    font.save(target)
    # Read back: the stack depth covers every program's pushes.
    back = TTFont(target)
    pushed = max([o['pushed'] for o in ours.values()] + [0])
    if back['maxp'].maxStackElements < pushed:
        print('maxStackElements %d below %d pushed values' % (back['maxp'].maxStackElements, pushed))
        return 1
    return 0


def normalise(assembly):
    words = []
    for line in assembly:
        line = line.split('/*')[0].replace('[ ]', '[]')
        words.extend(line.split())
    return words


def disasm(listing):
    from fontTools.ttLib.tables import ttProgram
    bad = 0
    with open(listing) as f:
        for line in f:
            if not line.strip():
                continue
            name, code, expected = line.rstrip('\n').split('\t')
            p = ttProgram.Program()
            p.fromBytecode(bytes.fromhex(code))
            got = normalise(p.getAssembly())
            if got != expected.split():
                print('%s:\n  got      %s\n  expected %s' % (name, ' '.join(got), expected))
                bad += 1
            # And fontTools assembles the listing back to the same bytes.
            q = ttProgram.Program()
            q.fromAssembly(p.getAssembly())
            if q.getBytecode() != bytes.fromhex(code):
                print('%s: fontTools assembles it to %s' % (name, q.getBytecode().hex()))
                bad += 1
    return 1 if bad else 0


def notdef(code, advance, height):
    from fontTools.ttLib.tables._g_l_y_f import Glyph
    g = Glyph(bytes.fromhex(code))
    g.expand(None)
    e = round(advance / 10)
    want = [(e, 0), (e, height), (advance - e, height), (advance - e, 0),
            (advance - 2 * e, e), (advance - 2 * e, height - e), (2 * e, height - e), (2 * e, e)]
    ok = True
    if list(g.coordinates) != want:
        print('coordinates', list(g.coordinates), 'not', want)
        ok = False
    if list(g.endPtsOfContours) != [3, 7] or list(g.flags) != [1] * 8:
        print('contours', g.endPtsOfContours, 'flags', list(g.flags))
        ok = False
    if (g.xMin, g.yMin, g.xMax, g.yMax) != (e, 0, advance - e, height):
        print('box', g.xMin, g.yMin, g.xMax, g.yMax)
        ok = False
    if len(g.program.getBytecode()) != 35:
        print('program of', len(g.program.getBytecode()), 'bytes')
        ok = False
    return 0 if ok else 1


if __name__ == '__main__':
    cmd = sys.argv[1]
    if cmd == 'hints':
        sys.exit(make_hints(sys.argv[2], sys.argv[3]))
    if cmd == 'build':
        sys.exit(build(sys.argv[2], sys.argv[3], sys.argv[4]))
    if cmd == 'disasm':
        sys.exit(disasm(sys.argv[2]))
    if cmd == 'notdef':
        sys.exit(notdef(sys.argv[2], int(sys.argv[3]), int(sys.argv[4])))
    sys.exit(2)
