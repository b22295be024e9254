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

With --truetype the road makes a TrueType font of the scan too: the sheet's "QK->TTF" tab,
its "Options" button and the font information wizard page by page (a font name typed on
the first page, a family name on the second, Finish on the last), then "TrueType Format"
checked beside "QK Format". a.ttf must stand beside a.qk, pass ots-sanitize and draw the
glyph (the font's first character, in the capital A's place) as Termes does in FreeType; no file of the run may be left beside them.
"""
import argparse
import os
import re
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
        super().__init__(disp_name, work, args.out, "ostrel-truetype-road" if args.truetype else "ostrel-road")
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
            if self.args.truetype:
                self.font_information()
            self.click(*centre(self.wait_for("the QK output", "listitem", "QK Format")))
            if self.args.truetype:
                self.click(*centre(self.wait_for("the TrueType output", "listitem", "TrueType Format")))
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
        for name in ("a.sc", "a.qk") + (("a.ttf",) if self.args.truetype else ()):
            path = os.path.join(self.dir, name)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                raise RoadError(f"{name} was not made")
        if self.args.truetype:
            self.check_truetype()

    def font_information(self):
        """The QK->TTF tab, its Options and the wizard's pages; back on the first tab."""
        self.click(*centre(self.wait_for("the QK->TTF tab", "tab", "QK->TTF")))
        self.click(*centre(self.wait_for("the Options button", "button", "Options")))
        for page, field, text in ((1, "id1065", "RoadSerif"), (2, "id1002", "Road Serif")):
            box = self.wait_for(f"the wizard's field {field}", "edit", field)
            time.sleep(0.5)
            self.click(*centre(box))
            self.input.chord(XK.XK_Control_L, XK.XK_a)
            self.type_text(text)
            self.shot(f"wizard-{page}")
            self.click(*centre(self.wait_for("Next", "button", "Next >", enabled=True)))
        for page in (3, 4):
            self.wait_until(f"wizard page {page}", lambda: not self.entries("edit", lambda t: t == "id1002"))
            time.sleep(0.5)
            self.click(*centre(self.wait_for("Next", "button", "Next >", enabled=True)))
        finish = self.wait_for("Finish", "button", "Finish", enabled=True)
        self.shot("wizard-last")
        self.click(*centre(finish))
        self.wait_until("the wizard's end", lambda: not self.entries("button", lambda t: t == "Finish"))
        self.click(*centre(self.wait_for("the first tab", "tab", "HVX Ostrel")))
        time.sleep(0.5)

    def check_truetype(self):
        ttf = os.path.join(self.dir, "a.ttf")
        ots = subprocess.run(["ots-sanitize", ttf], capture_output=True, text=True)
        if ots.returncode != 0:
            raise RoadError(f"ots-sanitize refused a.ttf: {ots.stdout}{ots.stderr}")
        # The scan is the font's first character, 101 of the maker's numbering: the
        # capital A's place (code 65) in the character map.
        drawn = subprocess.run([sys.executable, self.args.glyphs, "ttf", ttf, self.dir, "a=65"],
                               capture_output=True, text=True).stdout.split()
        if len(drawn) != 2 or float(drawn[1]) < 0.95:
            raise RoadError(f"FreeType does not draw a.ttf's a as Termes: {drawn}")
        print(f"a.ttf's a against Termes: IoU {drawn[1]}")
        # Named after the file (the page's first choice): family "a", subfamily "Regular".
        names = subprocess.run([sys.executable, "-c", "import sys; from fontTools.ttLib import TTFont; "
                                "n = TTFont(sys.argv[1])['name']; print(n.getDebugName(1), n.getDebugName(2))", ttf],
                               capture_output=True, text=True).stdout.strip()
        if names != "a Regular":
            raise RoadError(f"a.ttf's names are not the file's: {names!r}")
        left = [e for e in os.listdir(self.dir)
                if not re.fullmatch(r"a\.(tif|png|sc|qk|ttf)|ui_map\.txt|program\.log|home", e)]
        if left:
            raise RoadError(f"files of the run left beside the fonts: {left}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ostrel", required=True)
    ap.add_argument("--glyphs", required=True, help="the script that renders the TIFF scans")
    ap.add_argument("--out", required=True)
    ap.add_argument("--truetype", action="store_true", help="a TrueType font too, through the wizard")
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
    label = "TrueType road" if args.truetype else "file dialog road"
    ok = run_on_display(label, work, lambda disp_name: Road(args, disp_name, work))
    print(f"screenshots in {args.out}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
