#!/usr/bin/python3
"""End-to-end checks of the real executables on a private X server with the openbox window manager.

Run as: e2e.py CASE EXECUTABLE
Each case starts its own desktop (xdesktop.Desktop: Xvfb with a 1920x1080 screen and openbox),
starts the program from another directory and drives it with xdotool. The probe (wufu_probe and
the damaged programs built with its routines) reports on standard error what reached it, so that
a failure says whether the input never arrived or the program did not end.
"""
import os
import re
import sys

from xdesktop import Desktop, Failure, Program, check, run_case, settle, wait_for

TITLE = "2020Pelloria-Brindlecove-By:Tarnwick"


def is_probe(program):
    return program.saw(r"^probe: reporting$")


def arrived(program, pattern):
    """For the probe: whether a line of standard error says the input arrived; for the real
    program, which reports nothing, unknown (None)."""
    return lambda: program.saw(pattern) if is_probe(program) else None


def key_arrived(program, key):
    return arrived(program, r"^key arrived: %s$" % re.escape(key))


def close_requested(program):
    return arrived(program, r"^close requested: ")


def expect_normal_end(program, exe, how, reached):
    status, err = program.end(how, arrived=reached)
    check(status == 0, "%s: exit status %d, wanted 0 (stderr: %s)" % (how, status, err))
    if is_probe(program):
        check(err.count("clean-up routine ran") == 1,
              "%s: the clean-up routine must run exactly once: %r" % (how, err))
        check("current directory: " + os.path.dirname(os.path.realpath(exe)) in err,
              "the program must run in its own directory: %r" % err)


def open_window(desktop, exe):
    program = desktop.start(exe)
    return program, desktop.wait_window(program, TITLE)


def centred_frame(desktop, win):
    """Waits until the window manager has placed the window with its client area of 744 x 432
    and the outer rectangle where the stored 750 x 461 would be centred; gives the client area's
    x, y, width, height and the frame extents."""
    def read():
        return desktop.geometry(win), desktop.frame_extents(win)

    def good(value):
        (x, y, w, h), (left, _, top, _) = value
        return (w, h) == (744, 432) and (x - left, y - top) == (585, 309)
    return settle("a 744x432 client area with its frame at 585,309", read, good)


def case_window(desktop, exe):
    """Title, client size, centring, fixed frame, icon; Esc ends it with status 0."""
    program, win = open_window(desktop, exe)
    check(desktop.property(win, "_NET_WM_NAME").strip().endswith('"%s"' % TITLE), "title")
    centred_frame(desktop, win)
    hints = desktop.property(win, "WM_NORMAL_HINTS")
    check("minimum size: 744 by 432" in hints and "maximum size: 744 by 432" in hints,
          "the frame must be fixed: " + hints)
    actions = settle("the allowed actions", lambda: desktop.property(
        win, "_NET_WM_ALLOWED_ACTIONS"), lambda a: "CLOSE" in a)
    check("MAXIMIZE" not in actions and "RESIZE" not in actions,
          "no maximize and no resize: " + actions)
    check("MINIMIZE" in actions and "CLOSE" in actions, "minimize and close: " + actions)
    # The stored icon is the program's own, offered at every size it is drawn at.
    icon = desktop.tool("xprop", "-len", "100000000", "-id", win, "-notype", "_NET_WM_ICON")
    sizes = sorted(int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", icon) if w == h)
    check(sizes == [16, 24, 32, 48, 64, 128, 256], "the icon at 16 to 256 px: %s" % sizes)
    desktop.key(win, "Escape")
    expect_normal_end(program, exe, "Esc", key_arrived(program, "Esc"))


def case_close_button(desktop, exe):
    program, win = open_window(desktop, exe)
    (x, y, w, _), (_, right, top, _) = centred_frame(desktop, win)
    # openbox puts the close button at the right end of the title bar.
    desktop.click(x + w + right - top // 2 - 2, y - top // 2)
    expect_normal_end(program, exe, "a click on the close button", close_requested(program))


def press_window_manager_key(desktop, win, program, key, arrived_as, what, took_effect):
    """Presses a key that openbox takes through a grab of its own, until took_effect() says it
    did. openbox hands a key it finds no binding for on to the window that has the focus; once in
    some hundreds of runs on a loaded machine it has handed its own binding on too, which the
    probe then reports as a plain key (arrived_as, a pattern of its report); the key is then
    pressed again, a few times at most. The program itself is checked by what the caller waits
    for next."""
    passed_on = r"^key arrived: %s$" % arrived_as
    for _ in range(3):
        before = len(program.matches(passed_on))
        desktop.key(win, key)

        def outcome():
            if took_effect():
                return "taken"
            return "passed on" if len(program.matches(passed_on)) > before else None
        if wait_for("%s or %s to arrive as a key" % (what, key), outcome) == "taken":
            return


def case_window_menu(desktop, exe):
    program, win = open_window(desktop, exe)
    before = desktop.top_level_windows()
    # The menu is a window of openbox's own on the root window; keys go to it once it is shown.
    press_window_manager_key(desktop, win, program, "alt+space", r"Alt\+Space",
                             "openbox's window menu",
                             lambda: desktop.top_level_windows() - before)
    # The last entry of openbox's window menu is Close.
    desktop.tool("xdotool", "key", "End", "Return")
    expect_normal_end(program, exe, "Close in the window menu", close_requested(program))


def case_close_shortcut(desktop, exe):
    program, win = open_window(desktop, exe)
    # The program is checked by what follows: the close request, the clean-up and the exit status.
    press_window_manager_key(desktop, win, program, "alt+F4", r"Alt\+F4", "the window to close",
                             lambda: not program.running() or close_requested(program)())
    expect_normal_end(program, exe, "the window manager's close shortcut (Alt+F4)",
                      close_requested(program))


def case_all_pages(desktop, exe):
    """A whole session: every tab clicked in turn, back to the first, then Esc."""
    program, win = open_window(desktop, exe)
    (x, y, _, _), _ = centred_frame(desktop, win)
    found = program.wait_line("the probe's report of its nine tabs", r"^tab (\d+): (-?\d+) "
                              r"(-?\d+) (\d+) (\d+)$", count=9)
    tabs = {int(m.group(1)): tuple(int(v) for v in m.groups()[1:]) for m in found}
    check(sorted(tabs) == list(range(9)), "the probe reports nine tabs: %r" % tabs)
    check(program.saw(r"^current tab: 0$"), "the first page shows at start")
    for page in list(range(1, 9)) + [0]:
        tx, ty, tw, th = tabs[page]
        switches = len(program.matches(r"^current tab: %d$" % page))
        desktop.click(x + tx + tw // 2, y + ty + th // 2)
        program.wait_line("page %d after a click on its tab" % page, r"^current tab: %d$" % page,
                          count=switches + 1)
    desktop.key(win, "Escape")
    expect_normal_end(program, exe, "Esc after every page", key_arrived(program, "Esc"))


def case_fatal(desktop, exe):
    """A damaged description: the report box titled 错误, dismissed, then status -1."""
    program = desktop.start(exe)
    box = desktop.wait_window(program, "错误")
    check(desktop.window_of(program, TITLE) is None, "no window before the report")
    desktop.key(box, "Return")
    status, err = program.end("Return on the report box", arrived=key_arrived(program, "Return"))
    check(status == 255, "exit status %d, wanted -1 (255); stderr: %s" % (status, err))
    check("clean-up routine ran" not in err, "the clean-up routine must not run: %r" % err)


def case_no_display(exe):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    program = Program([exe], env, "/")
    status, err = program.end("a start without a display")
    lines = [l for l in err.splitlines() if l.strip()]
    check(status != 0, "without a display the program cannot run")
    check(len(lines) == 1 and "xvfb-run" in lines[0], "one clear line: %r" % err)


def main():
    case, exe = sys.argv[1], os.path.realpath(sys.argv[2])

    def run():
        if case == "no_display":
            case_no_display(exe)
            return
        with Desktop() as desktop:
            try:
                globals()["case_" + case](desktop, exe)
            except Failure as failure:
                raise Failure("%s\n--- the desktop then:\n%s" % (failure, desktop.report()))
    run_case("e2e " + case, run)


if __name__ == "__main__":
    main()
