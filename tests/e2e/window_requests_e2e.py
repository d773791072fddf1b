#!/usr/bin/python3
"""What the window asks of the window manager, on X11 with openbox: a window with show in task
bar 0 has no task-bar entry, one with movable 0 cannot be moved, and a class name is the window's
X11 class. The stored window (show in task bar 1, movable 1, no class name) is the comparison.

Run as: window_requests_e2e.py CASE STORED_PROGRAM REQUESTS_PROGRAM
"""
import os
import re
import sys

from xdesktop import Desktop, Failure, check, settle, wait_for

STORED_TITLE = "2020Pelloria-Brindlecove-By:Tarnwick"
REQUESTS_TITLE = "wufu requests"


def open_both(desktop, stored, requests):
    stored_program = desktop.start(stored)
    requests_program = desktop.start(requests)
    return (desktop.wait_window(stored_program, STORED_TITLE),
            desktop.wait_window(requests_program, REQUESTS_TITLE))


def allowed_actions(desktop, win):
    return settle("the allowed actions of %s" % win,
                  lambda: desktop.property(win, "_NET_WM_ALLOWED_ACTIONS"),
                  lambda a: "_NET_WM_ACTION_CLOSE" in a)


def case_task_bar(desktop, stored, requests):
    stored_win, requests_win = open_both(desktop, stored, requests)
    # The window manager keeps the state the window asked for once it manages the window.
    state = settle("the requests window's state", lambda: desktop.property(
        requests_win, "_NET_WM_STATE"), lambda s: "_NET_WM_STATE_SKIP_TASKBAR" in s)
    check("_NET_WM_STATE_SKIP_PAGER" not in state, "only the task bar is skipped: " + state)
    allowed_actions(desktop, stored_win)
    check("SKIP_TASKBAR" not in desktop.property(stored_win, "_NET_WM_STATE"),
          "the stored window keeps its task-bar entry")


def frame_place(desktop, win):
    (x, y, _, _), (left, _, top, _) = desktop.geometry(win), desktop.frame_extents(win)
    return x - left, y - top


def drag_title_bar(desktop, win, dx, dy):
    (x, y, w, _), (_, _, top, _) = desktop.geometry(win), desktop.frame_extents(win)
    # The middle of the title bar, clear of its buttons.
    sx, sy = x + w // 2, y - top // 2
    desktop.tool("xdotool", "mousemove", "--sync", str(sx), str(sy), "mousedown", "1")
    for step in range(1, 6):
        desktop.tool("xdotool", "mousemove", "--sync", str(sx + dx * step // 5),
                     str(sy + dy * step // 5))
    desktop.tool("xdotool", "mouseup", "1")


def case_movable(desktop, stored, requests):
    stored_win, requests_win = open_both(desktop, stored, requests)
    actions = allowed_actions(desktop, requests_win)
    check("_NET_WM_ACTION_MOVE" not in actions, "movable 0: no Move: " + actions)
    check("_NET_WM_ACTION_MINIMIZE" in actions, "minimize stays: " + actions)
    motif = desktop.property(requests_win, "_MOTIF_WM_HINTS")
    words = [int(v, 0) for v in re.findall(r"0x[0-9a-f]+|\d+", motif.partition("=")[2])]
    # Flags: functions named; functions: resize (2), minimize (8) and close (32), not move (4).
    check(len(words) == 5 and words[0] & 1 and words[1] == 2 | 8 | 32,
          "the Motif functions are resize, minimize and close, without move: " + motif)
    check("_NET_WM_ACTION_MOVE" in allowed_actions(desktop, stored_win),
          "movable 1: the stored window can be moved")

    fixed_before = frame_place(desktop, requests_win)
    stored_before = frame_place(desktop, stored_win)
    drag_title_bar(desktop, requests_win, 120, 90)
    # The window manager takes input in order: once the second drag has moved the stored window,
    # the first has been handled too.
    drag_title_bar(desktop, stored_win, -120, -90)
    settle("the stored window dragged by -120, -90", lambda: frame_place(desktop, stored_win),
           lambda p: p == (stored_before[0] - 120, stored_before[1] - 90))
    check(frame_place(desktop, requests_win) == fixed_before,
          "movable 0: a drag on the title bar moved the window from %s to %s"
          % (fixed_before, frame_place(desktop, requests_win)))


def case_class(desktop, stored, requests):
    stored_win, requests_win = open_both(desktop, stored, requests)
    names = re.findall(r'"([^"]*)"', desktop.property(requests_win, "WM_CLASS"))
    check(len(names) == 2 and names[1] == "WufuRequests" and names[0] != "",
          "the class name is the X11 window class: %r" % names)
    stored_names = re.findall(r'"([^"]*)"', desktop.property(stored_win, "WM_CLASS"))
    check(len(stored_names) == 2 and stored_names[1] != "WufuRequests",
          "no class name keeps the program's own: %r" % stored_names)


def main():
    case, stored, requests = sys.argv[1], os.path.realpath(sys.argv[2]), os.path.realpath(
        sys.argv[3])
    with Desktop() as desktop:
        try:
            globals()["case_" + case](desktop, stored, requests)
        except Failure as failure:
            print("window requests %s: FAILED: %s\n--- the desktop then:\n%s"
                  % (case, failure, desktop.report()), file=sys.stderr)
            sys.exit(1)
    print("window requests %s: passed" % case)


if __name__ == "__main__":
    main()
