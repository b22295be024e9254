#!/usr/bin/python3
"""Makes the pictures of the program pages (docs/images/*.png) from the release programs on
an Xvfb display of their own, driven with the desktop's own input as the test roads drive
them (tests/support/desktop_road.py). Run it again when the windows change:

    docs/make_pictures.py --release build/release --make-fonts build/test/tests/checkerapp/make_tolvane_road_fonts

--make-fonts is the test tree's font maker of the Tolvane road (built with
`cmake --build build/test --target make_tolvane_road_fonts`): it imports TeX Gyre Heros
and Latin Modern as QK and BE fonts for the pictures. Each picture is the part of the
screen the program's windows cover, reduced to 96 colours.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageGrab
from Xlib import XK

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
from desktop_road import ProgramRoad, centre, run_on_display  # noqa: E402

HEROS = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"
LM = ["/usr/share/texmf/fonts/type1/public/lm/" + n for n in ("lmr10.pfb", "lmb10.pfb", "lmss10.pfb")]
TIFF = os.path.join(HERE, "..", "tests", "tracerapp", "data")


class Pictures(ProgramRoad):
    """One program's two pictures; self.steps(road) drives it."""

    def __init__(self, args, disp_name, work, name, command, steps):
        super().__init__(disp_name, work, work, name)
        self.args, self.name, self.command, self.steps = args, name, command, steps

    def picture(self, what):
        """The screen's windows (the part that is not the black root window), saved small."""
        time.sleep(1.5)
        image = ImageGrab.grab(xdisplay=self.disp_name).convert("RGB")
        box = image.convert("L").point(lambda v: 255 if v > 8 else 0).getbbox()
        if box:
            image = image.crop(box)
        if image.width > 1000:
            image = image.resize((1000, image.height * 1000 // image.width), Image.LANCZOS)
        out = os.path.join(self.args.out, f"{self.name}-{what}.png")
        image.convert("P", palette=Image.ADAPTIVE, colors=96).save(out, optimize=True)
        print(f"{out}: {os.path.getsize(out) // 1024} KB")

    def run(self):
        env_home = os.path.join(self.dir, "home")
        os.makedirs(env_home, exist_ok=True)
        self.start(*self.command)
        self.steps(self)

    def double_click(self, x, y):
        self.input.click(x, y, double=True)
        time.sleep(0.5)

    def choose(self, title, item):
        self.click(*centre(self.wait_for(f"the menu {title}", "menubar", title)))
        self.click(*centre(self.wait_for(f"the item {item}", "item", item)))

    def windows(self):
        return self.entries("window", lambda t: True)


def editor_steps(road):
    """Velmora and Quintra: the font window of the font on the command line, then the
    first character's editor (a double click on its cell)."""
    font = road.wait_until("the font window", lambda: road.windows())[0]
    time.sleep(2.0)
    road.click(1270, 1015)  # the splash window goes with a click beside it
    time.sleep(1.0)
    road.picture("font")
    font = road.windows()[0]
    road.double_click(font[2] + 40, font[3] + 90)
    road.wait_until("the character editor", lambda: len(road.windows()) > 1)
    road.picture("editor")


def tolvane_steps(road):
    """Tolvane: the BE fonts of its configuration folder (its first source folder) selected,
    then the listing of "Check"."""
    dlg = road.wait_until("the main dialog", lambda: road.entries("top", lambda t: t.startswith("HVX Tolvane")))[0]
    time.sleep(2.0)
    splash = [e for e in road.entries("top", lambda t: True) if e != dlg]
    road.click(*centre(splash[0] if splash else dlg))
    rows = road.wait_until("the fonts in the source list",
                           lambda: [e for e in road.entries("listitem", lambda t: t.endswith(".be"))])
    # The target list beside it shows the same fonts: the source list is the left one.
    rows = sorted((e for e in rows if e[2] == min(r[2] for r in rows)), key=lambda e: e[3])
    road.click(*centre(rows[0]))
    road.click(*centre(rows[-1]), modifier=XK.XK_Shift_L)
    road.picture("main")
    road.click(*centre(road.wait_for("Check", "button", "Check", enabled=True)))
    road.wait_for("the end of the check", "button", "Save Listing ...", enabled=True, timeout=300)
    road.picture("listing")


def ostrel_steps(road):
    """Ostrel: the main page with a TIFF input and the QK and TrueType outputs checked, then
    the Settings page."""
    sheet = road.wait_until("the sheet", lambda: road.entries("top", lambda t: t.startswith("HVX Ostrel")))[0]
    time.sleep(2.0)
    road.click(sheet[2] + sheet[4] // 2, sheet[3] + sheet[5] * 3 // 5)  # on the splash picture
    road.click(*centre(road.wait_for("the TIFF input", "button", "TIFF")))
    road.click(*centre(road.wait_for("the QK output", "listitem", "QK Format")))
    road.click(*centre(road.wait_for("the TrueType output", "listitem", "TrueType Format")))
    road.picture("main")
    road.click(*centre(road.wait_for("the Settings page", "tab", "Settings")))
    road.picture("settings")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--release", default=os.path.join(HERE, "..", "build", "release"))
    ap.add_argument("--make-fonts", required=True)
    ap.add_argument("--out", default=os.path.join(HERE, "images"))
    ap.add_argument("--only", default="velmora,quintra,tolvane,ostrel")
    args = ap.parse_args()
    args.release, args.out, args.make_fonts = (os.path.abspath(p) for p in (args.release, args.out, args.make_fonts))
    os.makedirs(args.out, exist_ok=True)
    fonts = tempfile.mkdtemp(prefix="korrin-pictures-fonts-")
    subprocess.run([args.make_fonts, "--qk", fonts, HEROS], check=True)
    subprocess.run([args.make_fonts, fonts, HEROS], check=True)
    be_folder = os.path.join(fonts, "be")
    os.makedirs(be_folder)
    subprocess.run([args.make_fonts, be_folder] + LM, check=True)
    programs = {
        "velmora": ([os.path.join(args.release, "qk_editor", "Velmora"), os.path.join(fonts, "texgyreheros-regular.qk")],
                    editor_steps),
        "quintra": ([os.path.join(args.release, "be_editor", "Quintra"), os.path.join(fonts, "texgyreheros-regular.be")],
                    editor_steps),
        "tolvane": ([os.path.join(args.release, "checkerapp", "Tolvane")], tolvane_steps),
        "ostrel": ([os.path.join(args.release, "tracerapp", "Ostrel")], ostrel_steps),
    }
    ok = True
    for name in args.only.split(","):
        command, steps = programs[name]
        work = tempfile.mkdtemp(prefix=f"korrin-pictures-{name}-")
        if name == "tolvane":
            # Its first source folder is its configuration folder.
            config = os.path.join(work, "home", ".config", "Korrin")
            os.makedirs(config)
            for f in os.listdir(be_folder):
                shutil.copy(os.path.join(be_folder, f), config)
        ok &= run_on_display(name, work, lambda d, n=name, c=command, s=steps, w=work: Pictures(args, d, w, n, c, s))
    shutil.rmtree(fonts, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
