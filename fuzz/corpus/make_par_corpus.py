#!/usr/bin/python3
"""Seeds of fuzz_par_file: a 1.06 and a 1.05 parameter file of default values."""
import struct
import sys


def s(t):
    b = t.encode()
    return (bytes([len(b)]) if len(b) < 255 else b'\xff' + struct.pack('<H', len(b))) + b


def par(v106):
    out = s('HVX Skelda Conversion Parameter File V 1.0%d' % (6 if v106 else 5))
    out += struct.pack('<ii3fif', 1000, 2048, 25.0, 10.0, 500.0, 0, 0.0) + s('')
    out += struct.pack('<ii4f4i', 0, 36, 0.0, 0.0, 0.75, 0.75, 1, 1, 0, 0)
    out += s('features.txt') + s('') + s('') + struct.pack('<ii', 3, 0)
    if v106:
        for k in ['', 'O', 'x', 'o', '', '', 'H', 'O', 'p', 'five', 'zero', 'underscore']:
            out += s(k)
    return out


folder = sys.argv[1] if len(sys.argv) > 1 else 'fuzz_par_file'
open(folder + '/default106.par', 'wb').write(par(True))
open(folder + '/default105.par', 'wb').write(par(False))
