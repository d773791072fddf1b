"""A private X11 desktop for end-to-end tests: its own Xvfb and its own openbox.

    with Desktop() as desktop:
        program = desktop.start(executable)
        win = desktop.wait_window(program, "title")
        desktop.key(win, "Escape")
        status, err = program.end("Esc", arrived=lambda: program.saw(r"^key arrived: Escape$"))

Every desktop owns its display server. The server picks a free display number itself and reports
it once it accepts connections (Xvfb -displayfd), so two desktops, or a desktop and any other X
server on the machine, never share a number; a cookie of its own keeps other clients out.
Nothing here sleeps for a fixed time: every wait polls for what it waits for, up to a limit that
is generous for a loaded machine (LIMIT seconds, WUFU_E2E_LIMIT in the environment).
A failure raises Failure with what was awaited and what was seen instead.
"""
import os
import re
import secrets
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

LIMIT = float(os.environ.get("WUFU_E2E_LIMIT", "60"))


class Failure(AssertionError):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def wait_for(what, probe, timeout=None, interval=0.05, detail=None):
    """Polls probe() until it gives a true value, which it returns; after timeout seconds raises
    Failure naming what was awaited, with detail() when given."""
    timeout = LIMIT if timeout is None else timeout
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= end:
            message = "timed out after %gs waiting for %s" % (timeout, what)
            if detail is not None:
                message += " (%s)" % detail()
            raise Failure(message)
        time.sleep(interval)


def settle(what, read, good, timeout=None):
    """Reads a value until good(value) holds, for what a window manager or a program sets a
    little after a window appears (its place, its frame); gives the value. After timeout seconds
    raises Failure with the last value read."""
    last = [None]

    def probe():
        last[0] = read()
        return good(last[0])
    wait_for(what, probe, timeout, detail=lambda: "last seen: %r" % (last[0],))
    return last[0]


def end_process(proc):
    """Ends a process this script started: asks it to end, and kills it when it has not ended
    within LIMIT seconds."""
    if proc.poll() is None:
        proc.terminate()
    try:
        proc.wait(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def start_weston(env, socket):
    """Starts a headless weston on the private runtime folder env["XDG_RUNTIME_DIR"], with its
    output in weston.log there, and gives it once it listens on `socket` in that folder. A weston
    that ends first is a Failure with its output."""
    runtime = env["XDG_RUNTIME_DIR"]
    log_name = os.path.join(runtime, "weston.log")
    with open(log_name, "w") as log:
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0"],
            env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)

    def listening():
        if weston.poll() is not None:
            with open(log_name) as f:
                raise Failure("weston ended: " + f.read())
        return os.path.exists(os.path.join(runtime, socket))
    try:
        wait_for("weston's socket", listening)
    except BaseException:
        end_process(weston)
        raise
    return weston


def run_case(name, case):
    """Runs one case of an end-to-end script: prints "NAME: passed", or "NAME: FAILED: ..." on
    standard error and ends with status 1 when the case raises Failure."""
    try:
        case()
    except Failure as failure:
        print("%s: FAILED: %s" % (name, failure), file=sys.stderr)
        sys.exit(1)
    print("%s: passed" % name)


class Program:
    """A program started on a desktop. Its standard error is collected line by line."""

    def __init__(self, args, env, cwd):
        self.args = args
        self.proc = subprocess.Popen(args, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True, errors="replace")
        self.pid = self.proc.pid
        self.lines = []
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._collect, daemon=True)
        self._reader.start()

    def _collect(self):
        for line in self.proc.stderr:
            with self._lock:
                self.lines.append(line.rstrip("\n"))

    def stderr(self):
        with self._lock:
            return "\n".join(self.lines)

    def matches(self, pattern):
        """Every match of pattern (a regular expression) against a line of standard error."""
        with self._lock:
            lines = list(self.lines)
        return [m for m in (re.search(pattern, line) for line in lines) if m]

    def saw(self, pattern):
        return bool(self.matches(pattern))

    def wait_line(self, what, pattern, count=1, timeout=None):
        """Waits until count lines of standard error match pattern; gives the matches."""
        def enough():
            found = self.matches(pattern)
            if len(found) >= count:
                return found
            check(self.running(), "the program ended (status %s) while waiting for %s: %s"
                  % (self.proc.returncode, what, self.stderr()))
            return None
        return wait_for(what, enough, timeout)

    def running(self):
        return self.proc.poll() is None

    def end(self, how, arrived=None, timeout=None):
        """Waits for the program to end after `how` (a key, a click) and gives its exit status
        and standard error. When it does not end, arrived() tells whether `how` reached the
        program at all, so that the failure says which of the two went wrong."""
        timeout = LIMIT if timeout is None else timeout
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            reached = None if arrived is None else bool(arrived())
            self.kill()
            if reached is False:
                raise Failure("%s never arrived at the program (it ran on for %gs; stderr: %s)"
                              % (how, timeout, self.stderr()))
            raise Failure("the program did not end within %gs after %s%s (stderr: %s)"
                          % (timeout, how, "" if reached is None else ", which it received",
                             self.stderr()))
        self._reader.join(LIMIT)
        return self.proc.returncode, self.stderr()

    def kill(self):
        if self.running():
            self.proc.kill()
        try:
            self.proc.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            pass


class Desktop:
    """An Xvfb server with an openbox window manager, both ended when the desktop is left."""

    def __init__(self, width=1920, height=1080, depth=24, window_manager=True):
        self.size = (width, height, depth)
        self.with_window_manager = window_manager
        self.programs = []
        self.server = None
        self.window_manager = None
        self.dir = None

    # The desktop's life.

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="wufu-e2e-")
        try:
            self._start_server()
            if self.with_window_manager:
                self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        for program in self.programs:
            program.kill()
        for proc in (self.window_manager, self.server):
            if proc is not None:
                end_process(proc)
        self.window_manager = self.server = None
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None

    def _log(self, name):
        return open(os.path.join(self.dir, name), "w+")

    def _read_log(self, f):
        f.flush()
        f.seek(0)
        return f.read().strip()

    def _start_server(self):
        cookie = secrets.token_hex(16)
        server_auth = os.path.join(self.dir, "server.xauth")
        # The server accepts every entry of its file, whatever display it names.
        subprocess.run(["xauth", "-q", "-f", server_auth, "add", ":0", ".", cookie], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.server_log = self._log("Xvfb.log")
        read_end, write_end = os.pipe()
        width, height, depth = self.size
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx%d" % (width, height, depth), "-nolisten", "tcp", "-noreset",
                 "-auth", server_auth],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self.server_log,
                stderr=subprocess.STDOUT)
        finally:
            os.close(write_end)
        # The number arrives once the server accepts connections; end of file means it ended.
        number = b""
        end = time.monotonic() + LIMIT
        try:
            while not number.endswith(b"\n"):
                left = end - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                if not ready:
                    raise Failure("timed out after %gs waiting for Xvfb to accept connections"
                                  % LIMIT)
                chunk = os.read(read_end, 64)
                if not chunk:
                    self.server.wait(timeout=LIMIT)
                    raise Failure("Xvfb ended with status %s before it accepted connections: %s"
                                  % (self.server.returncode, self._read_log(self.server_log)))
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        client_auth = os.path.join(self.dir, "client.xauth")
        subprocess.run(["xauth", "-q", "-f", client_auth, "add", self.display, ".", cookie],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_QPA_PLATFORM",
                     "DESKTOP_SESSION", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"):
            env.pop(name, None)
        env.update({
            "DISPLAY": self.display,
            "XAUTHORITY": client_auth,
            # A bus address that leads nowhere: without one, the D-Bus library would start a
            # session bus of its own for this display (autolaunch) that outlives the test.
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.dir, "no-bus"),
            # The window manager reads its stock configuration, not the user's.
            "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
            "XDG_CACHE_HOME": os.path.join(self.dir, "cache"),
            "XDG_RUNTIME_DIR": self._private_dir("runtime"),
        })
        self.env = env

    def _private_dir(self, name):
        path = os.path.join(self.dir, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _start_window_manager(self):
        # openbox sets _NET_SUPPORTING_WM_CHECK early in its start, before it has bound its keys
        # and can manage windows; the command given with --startup runs once all of that is
        # done, just before its event loop. Both are awaited.
        ready = os.path.join(self.dir, "openbox-ready")
        self.window_manager_log = self._log("openbox.log")
        self.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", "touch " + ready], env=self.env,
            stdin=subprocess.DEVNULL, stdout=self.window_manager_log, stderr=subprocess.STDOUT)

        def started():
            check(self.window_manager.poll() is None,
                  "openbox ended with status %s: %s"
                  % (self.window_manager.returncode, self._read_log(self.window_manager_log)))
            if not os.path.exists(ready):
                return False
            # The check window names the manager; only then is the property openbox's own.
            check_window = self.root_window_property("_NET_SUPPORTING_WM_CHECK")
            return check_window is not None and "Openbox" in self.tool(
                "xprop", "-id", check_window, "_NET_WM_NAME", check=False)
        wait_for("the window manager on " + self.display, started,
                 detail=lambda: self._read_log(self.window_manager_log) or "no output")

    def report(self):
        """What the desktop looks like now, for a failure's message: the window manager, the
        active window, every window with its title, and each program's standard error."""
        lines = ["display %s" % getattr(self, "display", "(none)")]
        if self.window_manager is not None:
            state = ("running" if self.window_manager.poll() is None
                     else "ended with status %s" % self.window_manager.returncode)
            lines.append("openbox %s; its output: %s"
                         % (state, self._read_log(self.window_manager_log) or "none"))
        if self.server is not None and self.server.poll() is None:
            lines.append("active window: %s" % self.active_window())
            tree = self.tool("xwininfo", "-root", "-tree", check=False)
            described = []
            for l in tree.splitlines():
                m = re.match(r"\s+(0x[0-9a-f]+) ", l)
                if m and "has no name" not in l:
                    state = re.search(r"Map State: (\w+)",
                                      self.tool("xwininfo", "-id", m.group(1), check=False))
                    described.append("%s  [%s]" % (l, state.group(1) if state else "gone"))
            lines.append("windows:\n" + "\n".join(described))
        for program in self.programs:
            lines.append("%s (%s): %s" % (
                os.path.basename(program.args[0]),
                "running" if program.running() else "status %s" % program.proc.returncode,
                program.stderr() or "no output"))
        return "\n".join(lines)

    # Reading the desktop.

    def tool(self, *args, check=True):
        """Runs an X client (xprop, xdotool, xwininfo, ...) on this desktop; gives its output."""
        done = subprocess.run(args, env=self.env, capture_output=True, text=True,
                              errors="replace", timeout=LIMIT)
        if check and done.returncode != 0:
            raise Failure("%s failed with status %d: %s"
                          % (" ".join(args), done.returncode, done.stderr.strip()))
        return done.stdout

    def root_window_property(self, name):
        """The window id held by a root window property of type WINDOW, or None."""
        m = re.search(r"window id # (0x[0-9a-f]+)",
                      self.tool("xprop", "-root", name, check=False))
        return None if m is None or int(m.group(1), 16) == 0 else m.group(1)

    def active_window(self):
        """The window the window manager reports active, as a decimal id string, or None."""
        win = self.root_window_property("_NET_ACTIVE_WINDOW")
        return None if win is None else str(int(win, 16))

    def property(self, win, name):
        return self.tool("xprop", "-id", str(win), name, check=False)

    def title(self, win):
        m = re.search(r'= "(.*)"', self.property(win, "_NET_WM_NAME"))
        return m.group(1) if m else None

    def windows_of(self, program):
        """The mapped windows of the program (by _NET_WM_PID)."""
        return self.tool("xdotool", "search", "--onlyvisible", "--pid", str(program.pid),
                         check=False).split()

    def window_of(self, program, title):
        """The program's mapped window with exactly this title, or None. Titles are compared
        here, not by xdotool's pattern, which depends on the locale."""
        for win in self.windows_of(program):
            if self.title(win) == title:
                return win
        return None

    def wait_window(self, program, title, timeout=None):
        def shown():
            check(program.running(), "the program ended (status %s) before showing %r: %s"
                  % (program.proc.returncode, title, program.stderr()))
            return self.window_of(program, title)
        return wait_for("the window %r" % title, shown, timeout)

    def geometry(self, win):
        """The client area's absolute position and size: x, y, width, height."""
        info = self.tool("xwininfo", "-id", str(win))
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"),
                get("Height"))

    def frame_extents(self, win):
        """left, right, top, bottom of the frame the window manager drew."""
        m = wait_for("the frame extents of " + str(win), lambda: re.search(
            r"= (\d+), (\d+), (\d+), (\d+)", self.property(win, "_NET_FRAME_EXTENTS")))
        return tuple(int(v) for v in m.groups())

    def top_level_windows(self):
        """Every mapped child of the root window (frames, menus, ...)."""
        return set(self.tool("xdotool", "search", "--onlyvisible", "--maxdepth", "1", "",
                             check=False).split())

    # Driving it.

    def start(self, executable, args=(), env=None, cwd="/"):
        """Starts a program on this desktop; env adds to or overrides the desktop's own."""
        full = dict(self.env)
        full.update(env or {})
        program = Program([executable, *args], full, cwd)
        self.programs.append(program)
        return program

    def activate(self, win):
        """Asks the window manager to activate the window and waits until it reports it active.
        A request made while the manager was still busy is asked again."""
        win = str(win)
        asked = [0.0]

        def active():
            if self.active_window() == win:
                return True
            now = time.monotonic()
            if now - asked[0] >= 2:
                asked[0] = now
                self.tool("xdotool", "windowactivate", win, check=False)
            return False
        wait_for("window %s to become active" % win, active,
                 detail=lambda: "active: %s" % self.active_window())

    def key(self, win, *keys):
        """Activates the window, then types the keys (xdotool key names) to it."""
        self.activate(win)
        self.tool("xdotool", "key", *keys)

    def click(self, x, y, button=1):
        self.tool("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))


def main(argv):
    """xdesktop.py [--no-window-manager] [--screen WIDTHxHEIGHT] COMMAND [ARG...]: runs the
    command on a desktop of its own and gives its exit status."""
    import argparse
    parser = argparse.ArgumentParser(description=main.__doc__)
    parser.add_argument("--no-window-manager", action="store_true")
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv)
    if args.command[:1] == ["--"]:
        args.command = args.command[1:]
    if not args.command:
        parser.error("a command is needed")
    width, height = (int(v) for v in args.screen.split("x"))
    with Desktop(width, height, window_manager=not args.no_window_manager) as desktop:
        return subprocess.run(args.command, env=desktop.env).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
