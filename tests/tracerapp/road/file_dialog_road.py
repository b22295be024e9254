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

from Xlib import XK

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_road import (  # noqa: E402
    ProgramRoad, RoadError, centre, missing, run_on_display, stop, wait_for_end)


class Road(ProgramRoad):
    def __init__(self, args, disp_name, work):
        super().__init__(disp_name, work, args.out, "ostrel-road")
        self.args = args

    # --- the run
    def run(self):
        self.start(self.args.ostrel)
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
    ok = run_on_display("file dialog road", work, lambda disp_name: Road(args, disp_name, work))
    print(f"screenshots in {args.out}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
