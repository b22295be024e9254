#!/usr/bin/python3
"""The BE point improver with every check, correcting, over every glyph of OpenType CFF
fonts (outlines read by fontTools), then once more on its own result: the second run
changes no glyph.

usage: check_bechecks_twice.py PROBE FONT...
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402


def main():
    probe, fonts = sys.argv[1], sys.argv[2:]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for font in fonts:
            path = os.path.join(work, os.path.basename(font) + ".beg")
            be_probe_io.make_be_glyph_file(font, path)
            out = subprocess.run([probe, path, "twice"], capture_output=True, text=True,
                                 check=True).stdout.split("\n")
            unstable = [line.split()[1] for line in out if line.startswith("unstable ")]
            total = next((line.split()[1] for line in out if line.startswith("glyphs ")), "0")
            ok = not unstable and int(total) > 100
            print("%s %s: %s glyphs, %d changed by a second run%s" %
                  ("ok  " if ok else "FAIL", os.path.basename(font), total, len(unstable),
                   (": glyphs " + " ".join(unstable[:20])) if unstable else ""))
            failed += 0 if ok else 1
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
