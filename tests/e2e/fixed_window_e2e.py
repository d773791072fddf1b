#!/usr/bin/python3
"""The stored window, fixed in size, under Wayland compositors that leave its decorations to the
client (the toolkit then draws a title bar of its own, with a maximise button whatever the
window's flags): what it declares to the compositor (WAYLAND_DEBUG: one minimum and maximum
size, the client area; the window geometry, the frame), and, under mutter, a maximise request as
that title bar's button makes it, which the window withdraws and which leaves it in its size.

Run as: fixed_window_e2e.py COMPOSITOR PROBE
  weston  a headless weston with a private runtime folder (the declared sizes only)
  mutter  GNOME's compositor, `mutter --nested --wayland` on a private Xvfb, run as a user that
          is not root (nobody, when the test runs as root); skipped (status 77) where it cannot
          start
PROBE is fixed_window_probe (see tests/controls/window/fixed_window_probe.cpp).
"""
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import threading

from xdesktop import (LIMIT, Desktop, check, end_process, run_case, settle, start_weston,
                      wait_for)

SKIP = 77
CLIENT = (744, 432)  # the stored window's client area


class Lines:
    """The lines of a stream, collected as they come."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def all(self):
        with self.lock:
            return list(self.lines)


def requests(log, name):
    """The arguments of every request or event `name` (e.g. "xdg_toplevel.set_min_size") in a
    WAYLAND_DEBUG log, in order, with the line index."""
    interface, message = name.split(".")
    pattern = re.compile(r"%s@\d+\.%s\(([^)]*)\)" % (interface, message))
    found = []
    for i, line in enumerate(log):
        m = pattern.search(line)
        if m:
            found.append((i, [a.strip() for a in m.group(1).split(",") if a.strip()]))
    return found


class Probe:
    def __init__(self, exe, env, user=None):
        args = [exe] if user is None else ["runuser", "-u", user, "--", exe]
        self.proc = subprocess.Popen(args, env=env, cwd="/", stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                     errors="replace")
        self.out = Lines(self.proc.stdout)
        self.log = Lines(self.proc.stderr)

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def said(self, word):
        return [line for line in self.out.all() if line.startswith(word)]

    def report(self):
        """states, client size, frame size, as the probe sees them now."""
        before = len(self.said("states"))
        self.send("report")
        wait_for("the probe's report", lambda: len(self.said("states")) > before)
        m = re.match(r"states (\d+) client (\d+)x(\d+) frame (\d+)x(\d+)", self.said("states")[-1])
        return (int(m.group(1)), (int(m.group(2)), int(m.group(3))),
                (int(m.group(4)), int(m.group(5))))

    def end(self):
        if self.proc.poll() is None:
            try:
                self.send("quit")
                self.proc.wait(timeout=LIMIT)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()


def check_declared_sizes(probe, compositor):
    """The window as shown: its client area, and the sizes it declares; gives its frame."""
    def shown():
        check(probe.proc.poll() is None or probe.said("shown"),
              "the probe ended: %s" % "\n".join(probe.log.all()[-20:]))
        return probe.said("shown")
    wait_for("the window shown on %s" % compositor, shown)
    states, client, frame = probe.report()
    check(client == CLIENT, "client area %r, not %r" % (client, CLIENT))
    log = probe.log.all()
    mins = [tuple(map(int, a)) for _, a in requests(log, "xdg_toplevel.set_min_size")]
    maxs = [tuple(map(int, a)) for _, a in requests(log, "xdg_toplevel.set_max_size")]
    geometries = [tuple(map(int, a[2:])) for _, a in requests(log, "xdg_surface.set_window_geometry")]
    check(mins and maxs and geometries, "no size hints or geometry in the log")
    # Fixed: the smallest and the largest size it declares are one size, at every declaration.
    check(all(m == x for m, x in zip(mins, maxs)) and len(set(mins)) == 1,
          "declared minimum %r and maximum %r differ" % (mins, maxs))
    print("%s: declared min = max = %r, window geometry %r, frame %r" % (
        compositor, mins[-1], geometries[-1], frame))
    check(geometries[-1] == frame, "the window geometry %r is the frame %r" % (geometries[-1],
                                                                             frame))
    return frame


def check_maximise_withdrawn(probe, compositor, frame):
    # The title bar's maximise button: a maximise request, which the window withdraws.
    asked_at = len(probe.log.all())
    probe.send("maximise")
    wait_for("the maximise request", lambda: probe.said("asked"))
    wait_for("the request withdrawn", lambda: requests(
        probe.log.all()[asked_at:], "xdg_toplevel.unset_maximized"))
    # Whatever the compositor answers, the window ends where it was, in its size.
    states, client, frame_after = settle(
        "the window back in its state", probe.report,
        lambda r: r[0] & 6 == 0 and r[1] == CLIENT and r[2] == frame)
    after = probe.log.all()[asked_at:]
    maximised = requests(after, "xdg_toplevel.set_maximized")
    unmaximised = requests(after, "xdg_toplevel.unset_maximized")
    check(maximised and unmaximised and unmaximised[0][0] > maximised[0][0],
          "a set_maximized withdrawn by unset_maximized: %r %r" % (maximised, unmaximised))
    new_geometries = {tuple(map(int, a[2:]))
                      for _, a in requests(after, "xdg_surface.set_window_geometry")}
    check(new_geometries <= {frame}, "the window geometry changed: %r" % new_geometries)
    configures = [tuple(map(int, a[:2])) for _, a in requests(after, "xdg_toplevel.configure")]
    print("%s: after the maximise request, configures %r, window geometry %r, states %d" % (
        compositor, configures, sorted(new_geometries) or [frame], states))


def case_weston(exe):
    runtime = tempfile.mkdtemp(prefix="wufu-weston-")
    os.chmod(runtime, 0o700)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                            "WAYLAND_SOCKET")}
    env["XDG_RUNTIME_DIR"] = runtime
    weston = None
    probe = None
    try:
        weston = start_weston(env, "wufu-fixed")
        env.update(WAYLAND_DISPLAY="wufu-fixed", QT_QPA_PLATFORM="wayland",
                   WAYLAND_DEBUG="client")
        probe = Probe(exe, env)
        # A maximise request is not made here: weston answers it with a configure for the
        # maximised size, which Qt 6.4 acknowledges and then commits in the window's own size,
        # and weston ends the connection for that (a protocol error), with or without the
        # window's withdrawal (see README, "Displays").
        check_declared_sizes(probe, "weston")
    finally:
        if probe:
            probe.end()
        if weston is not None:
            end_process(weston)
        shutil.rmtree(runtime, ignore_errors=True)


def case_mutter(exe):
    if shutil.which("mutter") is None:
        print("mutter is not installed: skipped")
        sys.exit(SKIP)
    user = None
    if os.geteuid() == 0:
        user = "nobody"  # mutter does not run as root
    with Desktop(window_manager=False) as desktop:
        runtime = tempfile.mkdtemp(prefix="wufu-mutter-")
        os.chmod(runtime, 0o755)
        private = os.path.join(runtime, "run")
        os.mkdir(private, 0o700)
        if user is not None:
            entry = pwd.getpwnam(user)
            os.chown(private, entry.pw_uid, entry.pw_gid)
        env = {k: v for k, v in desktop.env.items() if k not in ("WAYLAND_DISPLAY",
                                                                 "WAYLAND_SOCKET")}
        env["XDG_RUNTIME_DIR"] = private
        env["HOME"] = private
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        xauthority = env.get("XAUTHORITY")
        if user is not None and xauthority:
            # The display's cookie, readable by the user mutter runs as.
            copy = os.path.join(private, "Xauthority")
            shutil.copyfile(xauthority, copy)
            os.chown(copy, entry.pw_uid, entry.pw_gid)
            env["XAUTHORITY"] = copy
        prefix = [] if user is None else ["runuser", "-u", user, "--"]
        log = open(os.path.join(runtime, "mutter.log"), "w")
        mutter = subprocess.Popen(prefix + ["dbus-run-session", "--", "mutter", "--nested",
                                            "--wayland", "--wayland-display=wufu-mutter",
                                            "--no-x11"],
                                  env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        probe = None
        try:
            socket = os.path.join(private, "wufu-mutter")

            def started():
                if mutter.poll() is not None:
                    return "ended"
                return os.path.exists(socket) and "up"
            state = wait_for("mutter", started)
            if state == "ended":
                with open(log.name) as f:
                    print("mutter could not start here: skipped\n" + f.read()[-2000:])
                sys.exit(SKIP)
            env.update(WAYLAND_DISPLAY="wufu-mutter", QT_QPA_PLATFORM="wayland",
                       WAYLAND_DEBUG="client")
            env.pop("DISPLAY", None)
            probe = Probe(exe, env, user)
            frame = check_declared_sizes(probe, "mutter")
            check_maximise_withdrawn(probe, "mutter", frame)
        finally:
            if probe:
                probe.end()
            end_process(mutter)
            log.close()
            shutil.rmtree(runtime, ignore_errors=True)


def main():
    case, exe = sys.argv[1], os.path.realpath(sys.argv[2])
    run_case("fixed window " + case, lambda: globals()["case_" + case](exe))


if __name__ == "__main__":
    main()
