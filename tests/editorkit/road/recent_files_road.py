#!/usr/bin/python3
"""The recent-file list of both editors, on an Xvfb display with the desktop's own mouse.

Each program is started twice with a font on its command line (first, then second) and
ended with File>Exit. A third run, started plain, lists both in its File menu, the latest
first, as the profile kept them; choosing the older entry opens that font. The newer
font's file is then removed: choosing its entry shows a message naming the file, and the
entry leaves the list, which the profile keeps for the next run.

    recent_files_road.py --quintra PATH --velmora PATH --make-fonts PATH --out DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_road import (  # noqa: E402
    ProgramRoad, RoadError, centre, editor_arguments, editors, missing, read_map, run_on_display, wait_for_end)


class Road(ProgramRoad):
    def __init__(self, args, disp_name, work, name, program, ext):
        super().__init__(disp_name, work, args.out, f"recent-{name}")
        self.name = name
        self.program = program
        self.first = os.path.join(work, "fonts", "first" + ext)
        self.second = os.path.join(work, "fonts", "second" + ext)
        self.ini = os.path.join(work, "home", ".config", "Korrin", name.capitalize() + ".ini")

    def start_with(self, *args):
        self.start(self.program, *args)
        self.wait_for("the main window's File menu", "menubar", "File")
        time.sleep(2.0)
        self.click(1200, 1000)  # the splash window takes the first click

    def font_windows(self):
        return [e[1] for e in read_map(self.map) if e[0] == "window"]

    def file_menu(self):
        """Opens the File menu: its recent-file entries (text, entry) top to bottom."""
        self.click(*centre(self.wait_for("the File menu", "menubar", "File")))
        self.wait_until("the File menu's items", lambda: self.entries("item", lambda t: t.startswith("Exit")), 30)
        time.sleep(0.3)
        items = sorted(self.entries("item", lambda t: True), key=lambda e: e[3])
        return [(e[1], e) for e in items if e[1][:2] in {f"{i} " for i in range(1, 10)} or e[1] == "Recent File"]

    def close_menu(self):
        self.key(0xFF1B)  # Escape
        self.wait_until("the menu to close", lambda: not self.entries("item", lambda t: True), 10)

    def exit(self):
        self.click(*centre(self.wait_for("the File menu", "menubar", "File")))
        self.click(*centre(self.wait_for("File>Exit", "item", "Exit", enabled=True)))
        wait_for_end(self.proc, 120)

    def run(self):
        # Two runs, each opening one font from the command line.
        for font in (self.first, self.second):
            self.start_with(font)
            self.wait_until(f"the font window of {font}", lambda: any(
                os.path.basename(font) in t for t in self.font_windows()), 120)
            self.exit()
        # A plain run lists both, the latest first, each with its number.
        self.start_with()
        entries = self.file_menu()
        texts = [t for t, _ in entries]
        if texts != [f"1 {self.second}", f"2 {self.first}"]:
            self.shot("menu")
            raise RoadError(f"the recent files at start: {texts}")
        if not all(e[6] for _, e in entries):
            raise RoadError("a recent file is greyed")
        self.shot("menu")
        self.click(*centre(entries[1][1]))
        self.wait_until("the first font's window", lambda: any(
            os.path.basename(self.first) in t for t in self.font_windows()), 120)
        if len(self.font_windows()) != 1:
            raise RoadError(f"windows after opening a recent file: {self.font_windows()}")
        # The opened one goes first; the other, now missing, is told when chosen.
        os.remove(self.second)
        entries = self.file_menu()
        texts = [t for t, _ in entries]
        if texts != [f"1 {self.first}", f"2 {self.second}"]:
            raise RoadError(f"the recent files after opening the first: {texts}")
        self.click(*centre(entries[1][1]))
        told = self.wait_until("the message about the missing file",
                               lambda: self.entries("text", lambda t: self.second in t), 30)
        self.shot("missing")
        self.click(*centre(self.wait_for("the message's OK", "button", "OK")))
        self.wait_until("the message to close", lambda: not self.entries("text", lambda t: t == told[0][1]), 30)
        texts = [t for t, _ in self.file_menu()]
        self.close_menu()
        if texts != [f"1 {self.first}"]:
            raise RoadError(f"the recent files after the missing one was chosen: {texts}")
        if len(self.font_windows()) != 1:
            raise RoadError(f"windows after the missing file: {self.font_windows()}")
        self.exit()
        # The profile keeps the list as the next run will read it.
        with open(self.ini, encoding="utf-8", errors="replace") as f:
            profile = f.read()
        if f"[Recent File List]\nFile1={self.first}\n" not in profile or self.second in profile:
            raise RoadError(f"the profile's recent files: {profile}")


def main():
    args = editor_arguments().parse_args()
    lack = missing(["Xvfb"], args.quintra, args.velmora, args.make_fonts)
    if lack:
        print(f"skipped: {lack}")
        return 77
    os.makedirs(args.out, exist_ok=True)
    failed = False
    for name, program, ext in editors(args):
        work = tempfile.mkdtemp(prefix=f"{name}-recent-")
        fonts = os.path.join(work, "fonts")
        os.makedirs(fonts)
        if subprocess.call([args.make_fonts, fonts]) != 0:
            print("the road's fonts could not be made", file=sys.stderr)
            return 1
        for target in ("first", "second"):
            shutil.copyfile(os.path.join(fonts, "keys" + ext), os.path.join(fonts, target + ext))
        ok = run_on_display(f"recent files, {name}", work,
                            lambda disp, n=name, p=program, e=ext, w=work: Road(args, disp, w, n, p, e))
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
