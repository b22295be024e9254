"""BMP files for the bitmap tests, made and read by PIL.

write DIR: one.bmp (1 bit), eight.bmp (8 bits, a palette), rgb.bmp (24 bits) saved by
PIL, and four.bmp (4 bits, which PIL reads but does not write) packed here by hand and
decoded by PIL; beside each a .txt with "width height" and one "r g b" line per pixel,
row by row from the top, as PIL decodes the file.
read FILE: the same dump of a BMP made elsewhere, with PIL's mode first.
"""
import struct
import sys

from PIL import Image


def dump(path, out):
    im = Image.open(path)
    im.load()
    rgb = im.convert("RGB")
    w, h = rgb.size
    lines = ["%d %d" % (w, h)]
    for y in range(h):
        for x in range(w):
            lines.append("%d %d %d" % rgb.getpixel((x, y)))
    out.write("\n".join(lines) + "\n")
    return im.mode


def four_bit(path, w, h):
    table = [(17 * k, 255 - 17 * k, (40 * k) % 256) for k in range(16)]
    stride = ((w * 4 + 31) // 32) * 4
    rows = b""
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            v = (x + 3 * y) % 16
            row[x // 2] |= v << (0 if x % 2 else 4)
        rows += bytes(row)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in table)
    off = 14 + 40 + len(pal)
    head = struct.pack("<2sIHHI", b"BM", off + len(rows), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    with open(path, "wb") as f:
        f.write(head + info + pal + rows)


def write(folder):
    w, h = 7, 5  # odd sizes: every row padded
    one = Image.new("1", (w, h))
    eight = Image.new("P", (w, h))
    eight.putpalette([v for k in range(256) for v in ((k * 7) % 256, (k * 13) % 256, 255 - k)])
    rgb = Image.new("RGB", (w, h))
    for y in range(h):
        for x in range(w):
            one.putpixel((x, y), 255 if (x * y + x) % 3 == 0 else 0)
            eight.putpixel((x, y), (x * 37 + y * 11) % 256)
            rgb.putpixel((x, y), (x * 36, y * 50, (x + y) * 20))
    one.save(folder + "/one.bmp")
    eight.save(folder + "/eight.bmp")
    rgb.save(folder + "/rgb.bmp")
    four_bit(folder + "/four.bmp", w, h)
    for name in ("one", "four", "eight", "rgb"):
        with open("%s/%s.txt" % (folder, name), "w") as out:
            dump("%s/%s.bmp" % (folder, name), out)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        mode = Image.open(sys.argv[2]).mode
        sys.stdout.write(mode + "\n")
        dump(sys.argv[2], sys.stdout)
