#!/usr/bin/python3
"""The first click after start, on an Xvfb display with the desktop's own input: a program
is started as a user starts it, its splash window must be on the screen over the main
window, and one click on a visible button of the main window (Ostrel's "Exit", Tolvane's
"Quit"), which the splash window does not cover, must end the program by itself with
status 0: the splash window goes with that click, which acts as well.

    first_click_road.py --program PATH --title PREFIX --button TEXT --out DIR
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_road import (  # noqa: E402
    ProgramRoad, RoadError, centre, missing, run_on_display, stop, wait_for_end)


def splash_shown(image, splash):
    """True when the middle of the splash window's place shows a picture of many colours
    (not the main window's plain grey): the splash picture is to be seen."""
    x0, y0, w, h = splash[2], splash[3], splash[4], splash[5]
    middle = image.crop((x0 + w // 2 - 60, y0 + h // 2 - 60, x0 + w // 2 + 60, y0 + h // 2 + 60))
    colours = middle.getcolors(maxcolors=1 << 16)
    return colours is None or len(colours) > 8


class Road(ProgramRoad):
    def __init__(self, args, disp_name, work):
        super().__init__(disp_name, work, args.out, args.prefix)
        self.args = args

    def run(self):
        self.start(self.args.program)
        try:
            main = self.wait_until("the main window",
                                   lambda: self.entries("top", lambda t: t.startswith(self.args.title)))[0]
            button = self.wait_for(self.args.button, "button", self.args.button, enabled=True)
            time.sleep(2.0)
            self.shot("start")
            splash = [e for e in self.entries("top", lambda t: True) if e[4] > 0 and e != main and
                      e[2] >= main[2] and e[3] >= main[3] and
                      e[2] + e[4] <= main[2] + main[4] and e[3] + e[5] <= main[3] + main[5]]
            if not splash:
                raise RoadError("no splash window over the main window")
            bx, by = centre(button)
            s = splash[0]
            if s[2] <= bx < s[2] + s[4] and s[3] <= by < s[3] + s[5]:
                raise RoadError(f"the splash window covers {self.args.button}")
            from PIL import ImageGrab
            image = ImageGrab.grab(xdisplay=self.disp_name)
            if not splash_shown(image, s):
                raise RoadError("the splash window is not to be seen")
            # One click on the visible button: the splash goes and the program ends.
            self.click(bx, by)
            wait_for_end(self.proc, 20)
        finally:
            stop(self.proc, self.shot)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--button", required=True)
    parser.add_argument("--prefix", default="first-click")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lack = missing(["Xvfb"], args.program)
    if lack:
        print(f"skipped: {lack}")
        return 77
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="korrin-first-click-")
    ok = run_on_display(args.prefix, work, lambda disp: Road(args, disp, work))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
