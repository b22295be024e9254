"""Writes, for each PFB file given, the plain text of its eexec section as fontTools
decrypts it (the four leading random bytes dropped) to <out>/<name>.plain."""
import os
import sys

from fontTools.misc import eexec


def binary_segments(data):
    pos, out = 0, b""
    while pos + 6 <= len(data) and data[pos] == 0x80 and data[pos + 1] in (1, 2):
        kind = data[pos + 1]
        length = int.from_bytes(data[pos + 2:pos + 6], "little")
        if kind == 2:
            out += data[pos + 6:pos + 6 + length]
        pos += 6 + length
    return out


def main():
    out_dir = sys.argv[1]
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            cipher = binary_segments(f.read())
        plain, _ = eexec.decrypt(cipher, 55665)
        name = os.path.splitext(os.path.basename(path))[0]
        with open(os.path.join(out_dir, name + ".plain"), "wb") as f:
            f.write(plain[4:])


main()
