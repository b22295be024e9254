#!/usr/bin/python3
"""The valgrind road of Velmora: the shipped program on an Xvfb display under memcheck,
driven with the desktop's own input.

Each run starts the program with a QK font, double-clicks the font window's first cell
(a character editor opens) and ends the program by one of the roads:
  exit      File>Exit, clicked
  closeall  Window>Close All windows, clicked, then File>Exit
  winclose  the editor window's own menu (a right click on its title bar), Close; then
            File>Exit
  closebox  the close message a window manager sends when the close box is clicked
The program must end by itself with status 0, and memcheck must report no invalid read,
write or free. The program reports where its menus are (KORRIN_UI_MAP); the clicks are
XTEST input of the display server, so they take the toolkit's real mouse path.
Screenshots of each road go to the output folder.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from PIL import ImageGrab
from Xlib import X, protocol

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_road import (  # noqa: E402
    ProgramRoad, RoadError, close_up, missing, program_env,
    read_map, start_xvfb, stop, wait_for_end)

ROADS = ["exit", "closeall", "winclose", "closebox"]
BAD_KINDS = ("InvalidRead", "InvalidWrite", "InvalidFree", "MismatchedFree", "InvalidJump", "ClientCheck")


class Road(ProgramRoad):
    def __init__(self, args, disp_name, run_dir, name, number):
        super().__init__(disp_name, run_dir, args.out, name)
        self.args = args
        self.name = name
        self.number = number
        self.xml = os.path.join(run_dir, "memcheck.xml")
        self.font_title = None

    # --- input and screenshots
    def click(self, x, y, button=1, double=False):
        self.input.click(x, y, button, double)

    def shot(self, step):
        if self.number == 0:  # the first run of each road
            path = os.path.join(self.args.out, f"{self.name}-{step}.png")
            ImageGrab.grab(xdisplay=self.disp_name).save(path)

    # --- the program's map
    def wait_for(self, what, predicate, timeout=240):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RoadError(f"the program ended (status {self.proc.returncode}) while waiting for {what}")
            found = predicate(read_map(self.map))
            if found:
                return found
            time.sleep(0.25)
        raise RoadError(f"timed out waiting for {what}")

    def entry(self, kind, text, startswith=False):
        def find(entries):
            for e in entries:
                if e[0] == kind and (e[1].startswith(text) if startswith else e[1] == text):
                    return e
            return None
        return lambda entries: find(entries)

    @staticmethod
    def centre(e):
        return e[2] + e[4] // 2, e[3] + e[5] // 2

    def choose(self, title, item):
        """Clicks the menu bar title, then the item of its menu."""
        bar = self.wait_for(f"the menu bar title {title}", self.entry("menubar", title))
        self.click(*self.centre(bar))
        it = self.wait_for(f"the item {item}", self.entry("item", item))
        if not it[6]:
            raise RoadError(f"the item {item} is disabled")
        time.sleep(1.0)
        self.shot(f"menu-{title}")
        self.click(*self.centre(it))

    def editor(self, entries):
        """The character editor's window: a document window other than the font's."""
        return next((e for e in entries if e[0] == "window" and e[1] != self.font_title), None)

    def editor_open(self, entries):
        return self.editor(entries) is not None

    def main_window(self):
        def walk(w):
            try:
                name = w.get_wm_name()
                attrs = w.get_attributes()
                if name and "Velmora" in name and attrs.map_state == X.IsViewable:
                    return w
            except Exception:
                pass
            for c in w.query_tree().children:
                found = walk(c)
                if found:
                    return found
            return None
        return walk(self.d.screen().root)

    def send_close(self):
        w = self.main_window()
        if not w:
            raise RoadError("no main window to close")
        protocols = self.d.intern_atom("WM_PROTOCOLS")
        delete = self.d.intern_atom("WM_DELETE_WINDOW")
        ev = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(ev, event_mask=X.NoEventMask)
        self.d.sync()

    # --- one run
    def run(self):
        env = program_env(self.disp_name, self.dir, self.map)
        cmd = ["valgrind", "--tool=memcheck", "--xml=yes", f"--xml-file={self.xml}", "--leak-check=no",
               "--num-callers=40", "--error-limit=no", f"--suppressions={self.args.suppressions}",
               self.args.velmora, self.args.font]
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen(cmd, cwd=self.dir, env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            self.wait_for("the font window", lambda es: any(e[0] == "window" for e in es), timeout=400)
            time.sleep(2.0)
            self.shot("start")
            # The splash window goes with the first click (which it takes): one on the
            # empty part of the main window.
            self.click(1200, 1000)
            time.sleep(2.0)
            font = next(e for e in read_map(self.map) if e[0] == "window")
            self.font_title = font[1]
            # The first cell: 72 x 108 pixels at the view's top left, under the title bar.
            self.click(font[2] + 40, font[3] + 90, double=True)
            self.wait_for("the character editor", self.editor_open)
            time.sleep(2.0)
            self.shot("editor")
            if self.name == "exit":
                self.choose("File", "Exit")
            elif self.name == "closeall":
                self.choose("Window", "Close All windows")
                self.wait_for("the editor to close", lambda es: not self.editor_open(es))
                self.shot("closed")
                self.choose("File", "Exit")
            elif self.name == "winclose":
                ed = self.wait_for("the editor window", self.editor)
                self.click(ed[2] + ed[4] // 2, ed[3] + 10, button=3)
                it = self.wait_for("the window menu's Close", self.entry("item", "Close"))
                time.sleep(1.0)
                self.shot("window-menu")
                self.click(*self.centre(it))
                self.wait_for("the editor to close", lambda es: not self.editor_open(es))
                self.shot("closed")
                self.choose("File", "Exit")
            elif self.name == "closebox":
                self.send_close()
            wait_for_end(self.proc, 300)
        finally:
            stop(self.proc, self.shot)
        return self.errors()

    def errors(self):
        # The report of the run; a process forked by the program (without a program of
        # its own) adds the records of its end to the same file.
        try:
            with open(self.xml, encoding="utf-8", errors="replace") as f:
                text = re.sub(r"<\?xml[^>]*\?>|</?valgrindoutput>", "", f.read())
            root = ET.fromstring("<reports>" + text + "</reports>")
        except (OSError, ET.ParseError) as e:
            raise RoadError(f"no memcheck report: {e}")
        out = []
        for err in root.iter("error"):
            kind = err.findtext("kind") or "?"
            if kind.startswith("Leak_"):
                continue  # the caches of the libraries, kept to the end: not asked here
            what = err.findtext("what") or (err.find("xwhat").findtext("text") if err.find("xwhat") is not None else "")
            frames = [f.findtext("fn") or f.findtext("obj") or "?" for f in err.iter("frame")][:8]
            out.append((kind, what, frames))
        return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velmora", required=True)
    ap.add_argument("--make-font", required=True)
    ap.add_argument("--suppressions", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--runs", type=int, default=0, help="runs of each road (default 1, 20 with KORRIN_FULL_GUI=1)")
    ap.add_argument("--roads", default=",".join(ROADS))
    args = ap.parse_args()
    runs = args.runs or (20 if os.environ.get("KORRIN_FULL_GUI") == "1" else 1)
    lacking = missing(["valgrind", "Xvfb"], args.velmora)
    if lacking:
        print(lacking, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="velmora-road-")
    args.font = os.path.join(work, "DejaVuSans.qk")
    if subprocess.call([args.make_font, args.font]) != 0:
        print("the road's font could not be made", file=sys.stderr)
        return 1
    xvfb, disp_name = start_xvfb()
    failures = 0
    try:
        for name in args.roads.split(","):
            for n in range(runs):
                run_dir = os.path.join(work, f"{name}-{n}")
                os.makedirs(run_dir)
                started = time.time()
                try:
                    errors = Road(args, disp_name, run_dir, name, n).run()
                except RoadError as e:
                    failures += 1
                    print(f"{name} #{n + 1}: FAILED: {e}")
                    log = os.path.join(run_dir, "program.log")
                    if os.path.exists(log):
                        print(open(log, errors="replace").read()[-3000:])
                    continue
                bad = [e for e in errors if e[0] in BAD_KINDS]
                print(f"{name} #{n + 1}: {time.time() - started:.0f} s, {len(errors)} memcheck reports, "
                      f"{len(bad)} invalid accesses")
                for kind, what, frames in errors:
                    print(f"  {kind}: {what}\n    " + "\n    ".join(frames))
                if bad:
                    failures += 1
                    shutil.copy(os.path.join(run_dir, "memcheck.xml"), os.path.join(args.out, f"{name}-{n}-memcheck.xml"))
    finally:
        close_up(xvfb, work, failures != 0)
    print(f"{failures} failed runs; screenshots in {args.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
