"""What the roads that drive a program on an Xvfb display share: the display server, the
map of the program's windows (KORRIN_UI_MAP) and the desktop's own input (XTEST)."""
import argparse
import os
import shutil
import subprocess
import time

from PIL import ImageGrab
from Xlib import X, XK, display
from Xlib.ext import xtest


class RoadError(Exception):
    pass


def start_xvfb():
    """An Xvfb server of 1280 x 1024 pixels: the process and its display name."""
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    deadline = time.time() + 30
    while time.time() < deadline and not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        proc.kill()
        raise RoadError("Xvfb did not start")
    return proc, ":" + number.decode().strip()


def read_map(path):
    """The program's map: (kind, text, x, y, width, height, enabled) for each entry."""
    entries = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("|")
                if len(parts) == 7:
                    kind, text, x, y, w, h, enabled = parts
                    entries.append((kind, text, int(x), int(y), int(w), int(h), enabled == "1"))
    except OSError:
        pass
    return entries


def centre(e):
    return e[2] + e[4] // 2, e[3] + e[5] // 2


class DesktopInput:
    """Pointer and keys of the display d, as the server's own input."""

    def __init__(self, d):
        self.d = d

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()
        time.sleep(0.3)

    def click(self, x, y, button=1, double=False, modifier=None):
        """A click (or a double click) at x, y; modifier is the keysym of a key held
        down meanwhile (XK.XK_Shift_L for a shift-click)."""
        self.move(x, y)
        held = self.d.keysym_to_keycode(modifier) if modifier else 0
        if held:
            xtest.fake_input(self.d, X.KeyPress, held)
            self.d.sync()
        for _ in range(2 if double else 1):
            xtest.fake_input(self.d, X.ButtonPress, button)
            self.d.sync()
            time.sleep(0.05)
            xtest.fake_input(self.d, X.ButtonRelease, button)
            self.d.sync()
            time.sleep(0.08)
        if held:
            xtest.fake_input(self.d, X.KeyRelease, held)
            self.d.sync()

    def key(self, keysym):
        code = self.d.keysym_to_keycode(keysym)
        if not code:
            raise RoadError(f"no key for keysym {keysym:#x}")
        shift = self.d.keycode_to_keysym(code, 0) != keysym
        shift_code = self.d.keysym_to_keycode(XK.XK_Shift_L)
        if shift:
            xtest.fake_input(self.d, X.KeyPress, shift_code)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        if shift:
            xtest.fake_input(self.d, X.KeyRelease, shift_code)
        self.d.sync()
        time.sleep(0.03)

    def chord(self, modifier, keysym):
        """A key typed with a modifier held (XK.XK_Control_L and XK.XK_a: select all)."""
        held = self.d.keysym_to_keycode(modifier)
        xtest.fake_input(self.d, X.KeyPress, held)
        self.d.sync()
        self.key(keysym)
        xtest.fake_input(self.d, X.KeyRelease, held)
        self.d.sync()
        time.sleep(0.03)

    def type_text(self, text):
        for ch in text:
            self.key(ord(ch))  # the keysyms of Latin-1 characters are their codes


def program_env(disp_name, run_dir, map_path):
    """The environment of a program on the display: a home folder of its own in run_dir
    and its map at map_path."""
    env = dict(os.environ)
    home = os.path.join(run_dir, "home")
    os.makedirs(home, exist_ok=True)
    env.update({"DISPLAY": disp_name, "QT_QPA_PLATFORM": "xcb", "HOME": home,
                "XDG_CONFIG_HOME": os.path.join(home, ".config"), "KORRIN_UI_MAP": map_path,
                "QT_XCB_GL_INTEGRATION": "none", "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1"})
    env.pop("WAYLAND_DISPLAY", None)
    return env


def wait_for_end(proc, timeout):
    """The program must end by itself with status 0."""
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise RoadError("the program did not end")
    if proc.returncode != 0:
        raise RoadError(f"the program ended with status {proc.returncode}")


def stop(proc, shot):
    """A program still running after its road: a screenshot, then it is killed."""
    if proc.poll() is None:
        shot("stuck")
        proc.kill()
        proc.wait()


def close_up(xvfb, work, failed):
    """The end of the roads: the display server stopped; the work folder removed, or kept
    (and named) when a run failed."""
    xvfb.terminate()
    xvfb.wait()
    if failed:
        print(f"the runs are kept in {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)


def missing(tools, *programs):
    """What a road lacks: the first tool not on the path or the first of its programs that
    cannot run, as its message; empty when nothing is missing."""
    for tool in tools:
        if not shutil.which(tool):
            return f"{tool} is missing"
    for program in programs:
        if not os.access(program, os.X_OK):
            return f"no program at {program}"
    return ""


def editor_arguments():
    """The command line of a road through both editors, as a parser a road may add to:
    --quintra and --velmora (the programs), --make-fonts (the test tree's maker of the
    road's fonts), --out (the screenshots) and --programs (the editors to run, in order)."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--quintra", required=True)
    ap.add_argument("--velmora", required=True)
    ap.add_argument("--make-fonts", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--programs", default="quintra,velmora")
    return ap


def editors(args):
    """The editors of --programs: (name, program, extension of its font files) each."""
    known = {"quintra": (args.quintra, ".be"), "velmora": (args.velmora, ".qk")}
    return [(name, *known[name]) for name in args.programs.split(",")]


class ProgramRoad:
    """One run of a program on the display disp_name, started in run_dir: its map and log
    there, the display's input, screenshots into shots named <prefix>-<step>.png. A road
    sets self.proc when it starts the program and adds run()."""

    def __init__(self, disp_name, run_dir, shots, prefix):
        self.disp_name = disp_name
        self.dir = run_dir
        self.shots = shots
        self.prefix = prefix
        self.map = os.path.join(run_dir, "ui_map.txt")
        self.log = os.path.join(run_dir, "program.log")
        self.d = display.Display(disp_name)
        self.input = DesktopInput(self.d)
        self.key = self.input.key
        self.type_text = self.input.type_text
        self.proc = None

    def start(self, program, *args):
        """Starts the program with its arguments in the run folder, its output added to the
        log (a road that starts it again keeps the earlier runs' output)."""
        env = program_env(self.disp_name, self.dir, self.map)
        # The leak check belongs to the unit tests; here the toolkit's caches stay to the end.
        env["ASAN_OPTIONS"] = "detect_leaks=0"
        with open(self.log, "a") as log:
            self.proc = subprocess.Popen([program, *args], cwd=self.dir, env=env, stdout=log,
                                         stderr=subprocess.STDOUT)

    def click(self, x, y, modifier=None):
        self.input.click(x, y, modifier=modifier)
        time.sleep(0.3)

    def shot(self, step):
        ImageGrab.grab(xdisplay=self.disp_name).save(os.path.join(self.shots, f"{self.prefix}-{step}.png"))

    def wait_until(self, what, found, timeout=120):
        """found() polled until it gives something, which is returned; the program must
        not end meanwhile."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RoadError(f"the program ended (status {self.proc.returncode}) while waiting for {what}")
            result = found()
            if result:
                return result
            time.sleep(0.25)
        raise RoadError(f"timed out waiting for {what}")

    def entries(self, kind, test, enabled=None):
        """The map's entries of a kind whose text passes test (and of that enabled state)."""
        return [e for e in read_map(self.map)
                if e[0] == kind and test(e[1]) and (enabled is None or e[6] == enabled)]

    def wait_for(self, what, kind, text, timeout=120, enabled=None):
        return self.wait_until(what, lambda: self.entries(kind, lambda t: t == text, enabled), timeout)[0]


def run_on_display(label, work, make_road):
    """A road on an Xvfb display of its own: make_road(display name) gives the road,
    whose run() raises RoadError on a fault. Prints the time or the fault with the ends of
    the program's log and map (kept in work, which is removed after a good run); a program
    the road left running is stopped (with a screenshot) before the display goes. True
    when the road went through."""
    xvfb, disp_name = start_xvfb()
    ok = False
    road = None
    try:
        started = time.time()
        road = make_road(disp_name)
        road.run()
        ok = True
        print(f"{label}: {time.time() - started:.0f} s")
    except RoadError as e:
        print(f"{label}: FAILED: {e}")
        log = os.path.join(work, "program.log")
        if os.path.exists(log):
            print(open(log, errors="replace").read()[-3000:])
        ui_map = os.path.join(work, "ui_map.txt")
        print(open(ui_map, errors="replace").read()[-3000:] if os.path.exists(ui_map) else "no map")
    finally:
        if road is not None and road.proc:
            stop(road.proc, road.shot)
        close_up(xvfb, work, not ok)
    return ok
