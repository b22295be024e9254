#!/usr/bin/python3
"""Seeds of fuzz_convert_par: Ostrel's parameter file with the three tracing modes, one set
named "Automatic", and one with a name of 300 characters (the 0xFF and 16-bit length)."""
import struct
import sys


def s(t):
    b = t.encode()
    return (bytes([len(b)]) if len(b) < 255 else b'\xff' + struct.pack('<H', len(b))) + b


def record(name, mode, base):
    out = struct.pack('<i9f', mode, 40 + base, base * 20 + 1, base + 3, base + 2, base / 4, 45.0, 3.5, 2.5, 1.5)
    return out + s(name) + struct.pack('<5f', base / 2, 30 + base, base * 10 + 1, base + 1, base)


def par(records):
    return struct.pack('<i', len(records)) + b''.join(records)


folder = sys.argv[1] if len(sys.argv) > 1 else 'fuzz_convert_par'
open(folder + '/three_modes.par', 'wb').write(
    par([record('Automatic', 0, 0), record('Contour', 1, 10), record('Fixed', 2, 20)]))
open(folder + '/long_name.par', 'wb').write(par([record('n' * 300, 1, 5), record('', 0, 1)]))
