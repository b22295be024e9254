#!/usr/bin/python3
"""Ostrel on an Xvfb display, driven with the desktop's own input: the toolkit's own file
dialog answered with typed keys.

The program is started in a folder holding a 600-dpi TIFF scan of TeX Gyre Termes "a"
(rendered by FreeType). The first click takes the splash window away; a click checks
"QK Format" in the output list and one presses "Tracing". The open-file dialog that
appears is the toolkit's own: its file-name field is clicked and the TIFF file's path is
typed into it, key by key, ended by Return. The road converts the scan into a.sc and
traces it into a.qk; its message box is closed with its OK button and Exit ends the
program, which must end by itself with status 0 and leave both fonts behind. The program
reports where its windows, buttons, list rows and fields are (KORRIN_UI_MAP); the clicks
and keys are XTEST input of the display server, so they take the toolkit's real paths.
Screenshots go to the output folder.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab
from Xlib import XK, display

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_road import (  # noqa: E402
    DesktopInput, RoadError, centre, close_up, missing,
    program_env, read_map, start_xvfb, stop, wait_for_end)


class Road:
    def __init__(self, args, disp_name, work):
        self.args = args
        self.disp_name = disp_name
        self.dir = work
        self.map = os.path.join(work, "ui_map.txt")
        self.log = os.path.join(work, "program.log")
        self.d = display.Display(disp_name)
        self.input = DesktopInput(self.d)
        self.key = self.input.key
        self.type_text = self.input.type_text
        self.proc = None

    # --- input and screenshots
    def click(self, x, y):
        self.input.click(x, y)
        time.sleep(0.3)

    def shot(self, step):
        ImageGrab.grab(xdisplay=self.disp_name).save(os.path.join(self.args.out, f"ostrel-road-{step}.png"))

    # --- the program's map
    def wait_for(self, what, kind, text, timeout=120, enabled=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RoadError(f"the program ended (status {self.proc.returncode}) while waiting for {what}")
            for e in read_map(self.map):
                if e[0] == kind and e[1] == text and (enabled is None or e[6] == enabled):
                    return e
            time.sleep(0.25)
        raise RoadError(f"timed out waiting for {what}")

    # --- the run
    def run(self):
        env = program_env(self.disp_name, self.dir, self.map)
        # The leak check belongs to the unit tests; here the toolkit's caches stay to the end.
        env["ASAN_OPTIONS"] = "detect_leaks=0"
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen([self.args.ostrel], cwd=self.dir, env=env, stdout=log,
                                         stderr=subprocess.STDOUT)
        try:
            sheet = self.wait_for("the sheet", "top", "HVX Ostrel ")
            time.sleep(2.0)
            self.shot("start")
            # The splash window goes with the first click, which it takes: one on the
            # sheet's empty middle.
            self.click(sheet[2] + sheet[4] // 2, sheet[3] + sheet[5] * 3 // 5)
            time.sleep(1.0)
            self.click(*centre(self.wait_for("the TIFF input", "button", "TIFF")))
            self.click(*centre(self.wait_for("the QK output", "listitem", "QK Format")))
            tracing = self.wait_for("Tracing enabled", "button", "Tracing", enabled=True)
            self.shot("outputs")
            self.click(*centre(tracing))
            # The toolkit's own open-file dialog: the path typed into its file-name field.
            field = self.wait_for("the file dialog's file name field", "edit", "fileNameEdit")
            time.sleep(1.0)
            self.click(*centre(field))
            self.type_text(self.args.tiff)
            # The display server hands the keys over in order: Return comes after the
            # whole path whatever the program's pace; the wait is for the screenshot.
            time.sleep(2.0)
            self.shot("file-dialog")
            self.key(XK.XK_Return)
            self.wait_for("the end of the road", "text", "conversion done successfully", timeout=300)
            time.sleep(1.0)
            self.shot("done")
            self.click(*centre(self.wait_for("the message box's OK", "button", "OK")))
            self.click(*centre(self.wait_for("Exit", "button", "Exit")))
            wait_for_end(self.proc, 120)
        finally:
            stop(self.proc, self.shot)
        for name in ("a.sc", "a.qk"):
            path = os.path.join(self.dir, name)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                raise RoadError(f"{name} was not made")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ostrel", required=True)
    ap.add_argument("--glyphs", required=True, help="the script that renders the TIFF scans")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    lacking = missing(["Xvfb"], args.ostrel)
    if lacking:
        print(lacking, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="ostrel-road-")
    if subprocess.call([sys.executable, args.glyphs, "render", work, "a"]) != 0:
        print("the scan could not be rendered", file=sys.stderr)
        return 1
    args.tiff = os.path.join(work, "a.tif")
    xvfb, disp_name = start_xvfb()
    ok = False
    try:
        started = time.time()
        Road(args, disp_name, work).run()
        ok = True
        print(f"file dialog road: {time.time() - started:.0f} s")
    except RoadError as e:
        print(f"file dialog road: FAILED: {e}")
        log = os.path.join(work, "program.log")
        if os.path.exists(log):
            print(open(log, errors="replace").read()[-3000:])
        print(open(os.path.join(work, "ui_map.txt"), errors="replace").read()[-3000:]
              if os.path.exists(os.path.join(work, "ui_map.txt")) else "no map")
    finally:
        close_up(xvfb, work, not ok)
    print(f"screenshots in {args.out}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
