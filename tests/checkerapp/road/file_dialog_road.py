#!/usr/bin/python3
"""Tolvane on an Xvfb display, driven with the desktop's own input: the toolkit's own
folder and file dialogs answered with typed keys.

Three Latin Modern fonts are imported as BE fonts into a source folder (make_road_fonts,
the format converter at em 1000); the target folder is empty. The first click takes the
splash window away. The "..." button of the source folder opens the toolkit's folder
dialog: its file-name field is clicked and the folder's path typed into it, key by key,
ended by Return; the same for the target folder. The fonts are selected in the source
list (a click on the first, a shift-click on the last; then a click on the first again,
which puts its name into the target name box, and Ctrl+A) and "Check and Correct" pressed;
when the batch has ended, "Save Listing ..." opens the toolkit's save dialog, whose
field gets the listing's path typed (its proposed name selected and typed over), and
Quit ends the program, which must end by itself with status 0. The listing must hold
the program's title line, each font's start and end lines, its em-square line and a
"Processing Character" line for each of its characters; the target folder the three
fonts, which Kerbol reads with their sources' character numbers and header values; the
sources unchanged.
The program reports where its windows, buttons, list rows and fields are
(KORRIN_UI_MAP); the clicks and keys are XTEST input of the display server, so they take
the toolkit's real paths. Screenshots go to the output folder.
"""
import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
import time

from Xlib import XK

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_road import (  # noqa: E402
    ProgramRoad, RoadError, centre, missing, run_on_display, stop, wait_for_end)

FONTS = ["/usr/share/texmf/fonts/type1/public/lm/" + name for name in ("lmb10.pfb", "lmr10.pfb", "lmss10.pfb")]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Road(ProgramRoad):
    def __init__(self, args, disp_name, work, sources):
        super().__init__(disp_name, work, args.out, "tolvane-road")
        self.args = args
        self.source = os.path.join(work, "source")
        self.target = os.path.join(work, "target")
        self.listing = os.path.join(work, "road-listing.txt")
        self.sources = sources  # the digests of the source folder's files

    def fonts_listed(self):
        rows = self.entries("listitem", lambda t: t.endswith(".be"))
        return rows if len(rows) == len(FONTS) else None

    def answer_dialog(self, what, path, replace=False):
        """Types path into the file-name field of the toolkit's dialog now open, and Return."""
        field = self.wait_for(f"the {what} dialog's file name field", "edit", "fileNameEdit")
        time.sleep(1.0)
        self.click(*centre(field))
        if replace:
            self.input.chord(XK.XK_Control_L, XK.XK_a)
        self.type_text(path)
        # The display server hands the keys over in order: Return comes after the whole
        # path whatever the program's pace; the wait is for the screenshot.
        time.sleep(1.5)
        self.shot(what.replace(" ", "-"))
        self.key(XK.XK_Return)
        self.wait_until(f"the {what} dialog to close", lambda: not self.entries("edit", lambda t: t == "fileNameEdit"),
                        timeout=30)

    # --- the run
    def run(self):
        self.start(self.args.tolvane)
        try:
            dlg = self.wait_until("the main dialog", lambda: self.entries("top", lambda t: t.startswith("HVX Tolvane")))[0]
            time.sleep(2.0)
            self.shot("start")
            # The splash window goes with the first click: one on the dialog's picture in
            # its lower right corner, beside the splash, where a click does nothing else.
            self.click(dlg[2] + dlg[4] * 72 // 100, dlg[3] + dlg[5] * 92 // 100)
            time.sleep(1.0)
            browse = sorted(self.wait_until("the two folder buttons",
                                            lambda: len(self.entries("button", lambda t: t == "...", True)) == 2 and
                                            self.entries("button", lambda t: t == "...", True)))
            self.click(*centre(browse[0]))
            self.answer_dialog("source folder", self.source)
            rows = self.wait_until("the source fonts in the list", self.fonts_listed, timeout=60)
            browse = sorted(self.wait_until("the two folder buttons again",
                                            lambda: len(self.entries("button", lambda t: t == "...", True)) == 2 and
                                            self.entries("button", lambda t: t == "...", True)))
            self.click(*centre(browse[1]))
            self.answer_dialog("target folder", self.target)
            rows = sorted(self.wait_until("the source fonts in the list", self.fonts_listed, timeout=60),
                          key=lambda e: e[3])
            self.click(*centre(rows[0]))
            self.click(*centre(rows[-1]), modifier=XK.XK_Shift_L)
            # Then one font clicked again (its name goes into the target name box) and
            # the whole list taken with Ctrl+A: every font must still go into the target
            # folder under its own name.
            self.click(*centre(rows[0]))
            time.sleep(0.5)
            self.input.chord(XK.XK_Control_L, XK.XK_a)
            time.sleep(0.5)
            run = self.wait_for("Check and Correct enabled", "button", "Check and Correct", enabled=True)
            self.shot("selected")
            self.click(*centre(run))
            # The batch: the button reads "Cancel ..." while it runs; at its end the
            # listing can be saved.
            self.wait_until("the batch's end", lambda: len(os.listdir(self.target)) == len(FONTS) and
                            not self.entries("button", lambda t: t == "Cancel ...") and
                            self.entries("button", lambda t: t == "Save Listing ...", True), timeout=600)
            time.sleep(1.0)
            self.shot("done")
            self.click(*centre(self.wait_for("Save Listing", "button", "Save Listing ...", enabled=True)))
            self.answer_dialog("save listing", self.listing, replace=True)
            self.wait_until("the saved listing", lambda: os.path.isfile(self.listing), timeout=30)
            self.click(*centre(self.wait_for("Quit", "button", "Quit", enabled=True)))
            wait_for_end(self.proc, 120)
        finally:
            stop(self.proc, self.shot)
        self.check()

    def check(self):
        names = sorted(os.path.splitext(os.path.basename(f))[0] + ".be" for f in FONTS)
        if sorted(os.listdir(self.target)) != names:
            raise RoadError(f"the target folder holds {sorted(os.listdir(self.target))}, not {names}")
        for name in names:
            if os.path.getsize(os.path.join(self.target, name)) == 0:
                raise RoadError(f"the corrected {name} is empty")
            if digest(os.path.join(self.source, name)) != self.sources[name]:
                raise RoadError(f"the source {name} was changed")
        # Kerbol reads each target with its source's numbers and header values.
        pairs = [path for name in names for path in (os.path.join(self.source, name), os.path.join(self.target, name))]
        compared = subprocess.run([self.args.make_fonts, "--compare"] + pairs, capture_output=True, text=True)
        if compared.returncode != 0:
            raise RoadError(f"a corrected font does not read back as its source: {compared.stderr}")
        counts = {os.path.basename(line.split(": ")[0]): int(line.split(": ")[1].split()[0])
                  for line in compared.stdout.splitlines()}
        lines = open(self.listing, encoding="latin-1").read().splitlines()
        if not lines or not lines[0].startswith("HVX Tolvane 2.7.0 : "):
            raise RoadError(f"the listing does not start with the title line: {lines[:1]}")
        for line in ("Batch processing is being started.", "End of batch processing."):
            if line not in lines:
                raise RoadError(f"the listing lacks \"{line}\"")
        for name in names:
            for line in (f"+ checking font file \"{self.source}/{name}\"",
                         f"  and writing corrections to \"{self.target}/{name}\"",
                         f"- checking/correcting of font file \"{self.source}/{name}\" has been finished"):
                if line not in lines:
                    raise RoadError(f"the listing lacks \"{line}\"")
        if sum(line == "* em-square is 1000, metrics data refer to this value" for line in lines) != len(names):
            raise RoadError("the listing lacks an em-square line a font")
        # One "Processing Character" line for each character of the font.
        for name in names:
            first = lines.index(f"+ checking font file \"{self.source}/{name}\"")
            last = lines.index(f"- checking/correcting of font file \"{self.source}/{name}\" has been finished")
            listed = sum(line.startswith("Processing Character ") for line in lines[first:last])
            if listed != counts.get(name):
                raise RoadError(f"{name}: {listed} \"Processing Character\" lines for {counts.get(name)} characters")
        chars = sum(line.startswith("Processing Character ") for line in lines)
        if any("*** error" in line for line in lines):
            raise RoadError("the listing reports an error")
        print(f"{len(lines)} listing lines, {chars} characters processed")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for flag, text in (("--tolvane", "the program"), ("--make-fonts", "the program that imports the road's fonts"),
                       ("--out", "the folder of the screenshots")):
        ap.add_argument(flag, required=True, help=text)
    args = ap.parse_args()
    args.tolvane, args.make_fonts = os.path.abspath(args.tolvane), os.path.abspath(args.make_fonts)
    lacking = missing(["Xvfb"], args.tolvane)
    if not lacking and not all(os.path.isfile(f) for f in FONTS):
        lacking = "the Latin Modern fonts are missing (fonts-lmodern)"
    if lacking:
        print(lacking, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tolvane-road-")
    os.makedirs(os.path.join(work, "source"))
    os.makedirs(os.path.join(work, "target"))
    if subprocess.call([args.make_fonts, os.path.join(work, "source")] + FONTS) != 0:
        print("the road's fonts could not be made", file=sys.stderr)
        return 1
    source = os.path.join(work, "source")
    sources = {name: digest(os.path.join(source, name)) for name in os.listdir(source)}
    ok = run_on_display("file dialog road", work, lambda disp_name: Road(args, disp_name, work, sources))
    print(f"screenshots in {args.out}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
