#!/usr/bin/python3
"""The key road of both editors: the shipped program on an Xvfb display, typed at with the
desktop's own keys (XTEST) on a US and on a German keyboard layout.

Into each kind of window (the font window with a cell selected, a character editor with
all points selected, the font administration with a cell selected, the metrics window)
every printable character of the layout that is not a letter or a digit is typed (the
letters are the windows' own commands); nothing may change: no window opens or closes, no
message appears, the window's picture stays as it was and the font file keeps its bytes.
Into a dialog's text field every printable character of the layout is typed, and the field
must hold exactly what was typed. Shift+1, 2 and 3 in the editor choose their tools, which
the Tools palette and the status bar show at once; a click into the palette leaves it
above the main window; Alt+D shows and hides the point numbers. Ctrl+W in the character editor closes the editor window
only; the program ends with File>Exit.
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

from PIL import ImageChops, ImageGrab
from Xlib import X, display
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from desktop_road import (  # noqa: E402
    ProgramRoad, RoadError, centre, editor_arguments, editors, missing, read_map, run_on_display, wait_for_end)

ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
SYMBOLS = "".join(c for c in ASCII if not c.isalnum())
# The characters a German keyboard types beyond ASCII (without dead keys).
GERMAN = "\u00a7\u00b0\u00b2\u00b3\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00df\u00b4\u00b5\u20ac"
LAYOUTS = [("us", ["us"], ASCII), ("de", ["de", "nodeadkeys"], ASCII + GERMAN)]
KEYSYM_SHIFT, KEYSYM_LEVEL3 = 0xFFE1, 0xFE03


def keysym_of(ch):
    return 0x20AC if ch == "\u20ac" else ord(ch)  # Latin-1 keysyms are their codes


class Keyboard:
    """The display's keys for one layout: the key and the levels that type a character."""

    def __init__(self, disp_name):
        self.d = display.Display(disp_name)
        self.places = {}
        for code in range(8, 256):
            for index in (0, 1, 4, 5):  # level 1 and 2 of the first group, then level 3 and 4
                sym = self.d.keycode_to_keysym(code, index)
                if sym and sym not in self.places:
                    self.places[sym] = (code, index)
        self.shift = self.d.keysym_to_keycode(KEYSYM_SHIFT)
        self.level3 = self.d.keysym_to_keycode(KEYSYM_LEVEL3)

    def press(self, code, down):
        xtest.fake_input(self.d, X.KeyPress if down else X.KeyRelease, code)

    def type(self, text):
        for ch in text:
            place = self.places.get(keysym_of(ch))
            if not place:
                raise RoadError(f"the layout has no key for {ch!r}")
            code, index = place
            held = ([self.shift] if index & 1 else []) + ([self.level3] if index >= 4 else [])
            for h in held:
                self.press(h, True)
            self.press(code, True)
            self.press(code, False)
            for h in reversed(held):
                self.press(h, False)
            self.d.sync()
            time.sleep(0.004)

    def chord(self, mods, ch):
        codes = [self.d.keysym_to_keycode(m) for m in mods]
        for c in codes:
            self.press(c, True)
        code = self.d.keysym_to_keycode(keysym_of(ch))
        self.press(code, True)
        self.press(code, False)
        for c in reversed(codes):
            self.press(c, False)
        self.d.sync()
        time.sleep(0.1)


CTRL, SHIFT, ALT = 0xFFE3, 0xFFE1, 0xFFE9


class Road(ProgramRoad):
    def __init__(self, args, disp_name, run_dir, name, program, font):
        super().__init__(disp_name, run_dir, args.out, f"keys-{name}")
        self.args = args
        self.name = name
        self.program = program
        self.font = font
        self.kb = None

    def layout(self, words):
        subprocess.check_call(["setxkbmap", "-display", self.disp_name] + words)
        time.sleep(0.3)
        self.kb = Keyboard(self.disp_name)

    def windows(self):
        return sorted((e[0], e[1]) for e in read_map(self.map) if e[0] in ("window", "top"))

    def font_bytes(self):
        with open(self.font, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def settle(self):
        """The map and the picture after the program has done what it was asked."""
        time.sleep(0.4)

    def picture(self, rect):
        """The screen at rect, without the tool windows over it (the Tools palette shows the
        tool that Shift+1, 2 and 3 choose)."""
        x, y, w, h = rect
        shot = ImageGrab.grab(xdisplay=self.disp_name).convert("RGB")
        for e in read_map(self.map):
            if e[0] == "top":
                shot.paste((0, 0, 0), (e[2], e[3], e[2] + e[4], e[3] + e[5]))
        return shot.crop((x, y, x + w, y + h))

    def type_nothing_changes(self, what, rect, chars):
        """Types chars on each layout into the window at rect; nothing may change."""
        self.mark(what)
        for lname, words, text in LAYOUTS:
            self.layout(words)
            self.settle()
            windows, data, before = self.windows(), self.font_bytes(), self.picture(rect)
            self.kb.type("".join(c for c in text if c in chars or not c.isascii()))
            self.settle()
            if self.windows() != windows:
                self.shot(f"{what}-{lname}-windows")
                raise RoadError(f"{what}, {lname} keys: the windows changed: {windows} -> {self.windows()}")
            if self.font_bytes() != data:
                raise RoadError(f"{what}, {lname} keys: the font file changed")
            after = self.picture(rect)
            if ImageChops.difference(before.convert("RGB"), after.convert("RGB")).getbbox():
                before.save(os.path.join(self.args.out, f"keys-{self.name}-{what}-{lname}-before.png"))
                after.save(os.path.join(self.args.out, f"keys-{self.name}-{what}-{lname}-after.png"))
                raise RoadError(f"{what}, {lname} keys: the window's picture changed")
        self.layout(["us"])

    def mark(self, what):
        if os.environ.get("KEY_ROAD_TIMES"):
            print(f"  {time.time() - self.began:5.1f} s {what}")

    def new_window(self, what, known):
        """The document window that opened since known (titles of the windows then)."""
        found = self.wait_until(what, lambda: [e for e in read_map(self.map)
                                                if e[0] == "window" and e[1] not in known], timeout=120)
        self.settle()
        return next(e for e in read_map(self.map) if e[0] == "window" and e[1] == found[0][1])

    @staticmethod
    def inside(e):
        """The window's area below its title bar."""
        return e[2] + 4, e[3] + 30, e[4] - 8, e[5] - 34

    def top_windows(self):
        """The desktop's top windows bottom to top: (WM_NAME, window)."""
        out = []
        for w in self.kb.d.screen().root.query_tree().children:
            try:
                name = w.get_wm_name()
                if name and w.get_attributes().map_state == X.IsViewable:
                    out.append((name, w))
            except Exception:
                pass
        return out

    def tool_window_stays_above(self):
        """A click into the Tools palette, then the main window comes to the front as a
        window manager brings it (raised and given the focus): the palette stays above it."""
        palette = self.wait_for("the Tools palette", "top", "Tools")
        arrow = next(e for e in read_map(self.map) if e[0] == "button" and palette[2] <= e[2] < palette[2] + palette[4]
                     and palette[3] <= e[3] < palette[3] + palette[5])  # its first tool, the arrow
        self.click(*centre(arrow))
        main = next((w for n, w in self.top_windows() if self.name.capitalize() in n), None)
        if not main:
            raise RoadError(f"no main window among {[n for n, _ in self.top_windows()]}")
        main.configure(stack_mode=X.Above)
        main.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.kb.d.sync()
        self.settle()
        names = [n for n, _ in self.top_windows()]
        if "Tools" not in names or names.index("Tools") < max(i for i, n in enumerate(names)
                                                               if self.name.capitalize() in n):
            self.shot("palette-behind")
            raise RoadError(f"the Tools palette went behind the main window: {names}")

    def run(self):
        self.began = time.time()
        self.start(self.program, self.font)
        self.layout(["us"])
        font = self.wait_until("the font window", lambda: [e for e in read_map(self.map) if e[0] == "window"], 240)[0]
        time.sleep(2.0)
        self.click(1200, 1000)  # the splash window takes the first click
        self.settle()
        font = next(e for e in read_map(self.map) if e[0] == "window")
        titles = [font[1]]
        cell = (font[2] + self.args.cell_x, font[3] + self.args.cell_y)
        self.click(*cell)
        self.settle()
        self.type_nothing_changes("font-window", self.inside(font), SYMBOLS)

        self.input.click(*cell, double=True)
        editor = self.new_window("the character editor", titles)
        self.kb.chord([CTRL], "a")
        self.type_nothing_changes("editor", self.inside(editor), SYMBOLS)
        # Shift+1, 2 and 3 choose their tools; the palette and the status bar show each
        # at once.
        for ch, tool in (("!", "Delete Point"), ("@", "Insert Point"), ("#", "Change Label"), ("!", "Delete Point")):
            self.kb.type(ch)
            self.wait_until(f"{tool} shown", lambda: self.entries("status", lambda t: t == tool) and
                            [e[1] for e in read_map(self.map) if e[0] == "checked"] == [tool], 10)
        self.tool_window_stays_above()
        # Alt+D is Display>Digitizing Number (the point numbers come and go), not the
        # mnemonic of a menu.
        plain = self.picture(self.inside(editor))
        for shown in (True, False):
            self.kb.chord([ALT], "d")
            self.settle()
            if self.entries("item", lambda t: True):
                self.shot("alt-d")
                raise RoadError("Alt+D opened a menu")
            changed = ImageChops.difference(plain, self.picture(self.inside(editor))).getbbox() is not None
            # The picture in Quintra, whose Display menu had taken the key.
            if self.name == "quintra" and changed != shown:
                raise RoadError(f"Alt+D did not {'show' if shown else 'hide'} the point numbers")
        # Ctrl+W closes the editor window only (nothing changed: no question).
        self.kb.chord([CTRL], "w")
        self.wait_until("the editor to close", lambda: not [e for e in read_map(self.map)
                                                             if e[0] == "window" and e[1] == editor[1]], 60)
        self.settle()
        if [e[1] for e in read_map(self.map) if e[0] == "window"] != [font[1]]:
            raise RoadError(f"Ctrl+W in the editor: windows left {self.windows()}")

        self.click(*cell)
        self.kb.chord([CTRL], "u")
        admin = self.new_window("the font administration", titles)
        titles.append(admin[1])
        self.click(admin[2] + 60, admin[3] + 80)
        self.settle()
        self.type_nothing_changes("administration", self.inside(admin), SYMBOLS)

        self.click(font[2] + font[4] // 2, font[3] + 10)
        self.kb.chord([CTRL], "k")
        metrics = self.new_window("the metrics window", titles)
        titles.append(metrics[1])
        self.click(metrics[2] + metrics[4] // 2, metrics[3] + metrics[5] - 40)
        self.settle()
        self.type_nothing_changes("metrics", self.inside(metrics), SYMBOLS)

        self.click(font[2] + font[4] // 2, font[3] + 10)
        self.settle()
        self.kb.chord([CTRL, SHIFT], "f")
        self.wait_until("the font header dialog", lambda: self.entries("edit", lambda t: True), 60)
        self.settle()
        edit = self.entries("edit", lambda t: True)[0]
        self.mark("dialog")
        self.click(*centre(edit))
        for lname, words, text in LAYOUTS:
            self.layout(words)
            for i in range(0, len(text), 30):
                piece = text[i:i + 30]
                self.kb.chord([CTRL], "a")
                self.kb.type(piece)
                # The map is written after the field has taken the keys: wait for the piece,
                # not for the first value the map shows (it may still be the last piece's).
                def held():
                    values = [e for e in read_map(self.map) if e[0] == "value" and e[2:4] == edit[2:4]]
                    return urllib.parse.unquote(values[0][1]) if values else None
                try:
                    self.wait_until("the field's text", lambda: held() == piece, 10)
                except RoadError:
                    self.shot(f"dialog-{lname}")
                    raise RoadError(f"the dialog's field, {lname} keys: typed {piece!r}, holds {held()!r}")
        self.layout(["us"])
        self.key(0xFF1B)  # Escape: nothing taken
        self.settle()
        if self.entries("edit", lambda t: True):
            raise RoadError("Escape did not close the dialog")
        data = self.font_bytes()
        self.mark("exit")
        bar = self.wait_for("the File menu", "menubar", "File")
        self.click(*centre(bar))
        self.click(*centre(self.wait_for("File>Exit", "item", "Exit", enabled=True)))
        wait_for_end(self.proc, 120)
        if self.font_bytes() != data:
            raise RoadError("the font file changed at the end")



def main():
    args = editor_arguments().parse_args()
    lacking = missing(["Xvfb", "setxkbmap"], args.quintra, args.velmora)
    if lacking:
        print(lacking, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    failed = False
    for name, program, ext in editors(args):
        work = tempfile.mkdtemp(prefix=f"{name}-keys-")
        if subprocess.call([args.make_fonts, work]) != 0:
            print("the road's fonts could not be made", file=sys.stderr)
            return 1
        # Where the first cell of the font window is, from the window's top left.
        args.cell_x, args.cell_y = (20, 45) if name == "quintra" else (40, 90)
        font = os.path.join(work, "keys" + ext)
        ok = run_on_display(name, work, lambda disp, n=name, p=program, w=work, f=font: Road(args, disp, w, n, p, f))
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
