#!/usr/bin/python3
"""Writes archive_values.bin: the archive layout of a fixed sequence of values, made with
Python's struct module (little-endian), for the byte-exact archive tests."""
import struct
import sys


def string(s):
    n = len(s)
    if n < 255:
        head = struct.pack('<B', n)
    elif n < 0xFFFE:
        head = struct.pack('<BH', 0xFF, n)
    else:
        head = struct.pack('<BHI', 0xFF, 0xFFFF, n)
    return head + s.encode('latin-1')


def values():
    out = b''
    out += struct.pack('<i', 5) + struct.pack('<i', -7) + struct.pack('<I', 0xDEADBEEF)
    out += struct.pack('<f', 0.5) + struct.pack('<f', -1.25e-3)
    out += struct.pack('<d', 3.141592653589793) + struct.pack('<d', -2.5e300)
    out += struct.pack('<H', 0xBEEF) + struct.pack('<B', 0x7F)
    for s in ['', 'Abc', 'a' * 254, 'b' * 255, 'c' * 65533, 'd' * 65534, 'e' * 70000]:
        out += string(s)
    return out


if __name__ == '__main__':
    path = sys.argv[1] if len(sys.argv) > 1 else 'archive_values.bin'
    with open(path, 'wb') as f:
        f.write(values())
