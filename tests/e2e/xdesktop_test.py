#!/usr/bin/python3
"""Checks of the end-to-end desktop itself (xdesktop.py): what keeps the end-to-end tests from
failing now and then on a busy machine.

- Two desktops at once have displays of their own, and a client without a desktop's cookie is
  turned away (it cannot end up talking to another test's server).
- Clients that connect while others come and go are all served: an X server that resets when
  its last client leaves refuses connections that arrive during the reset, which once made
  openbox fail to start ("Failed to open the display") and the tests time out waiting for it.
- A failure says whether input arrived: a program that ignores a key is told apart from a key
  that never came.
"""
import os
import subprocess
import sys
import threading

from xdesktop import Desktop, Failure, check, wait_for


def two_desktops_with_their_own_displays():
    with Desktop(window_manager=False) as first, Desktop(window_manager=False) as second:
        check(first.display != second.display,
              "two desktops share %s" % first.display)
        for desktop in (first, second):
            env = dict(os.environ, DISPLAY=desktop.display)
            env.pop("XAUTHORITY", None)
            outsider = subprocess.run(["xprop", "-root", "-len", "1", "_NET_SUPPORTING_WM_CHECK"],
                                      env=env, capture_output=True, text=True, timeout=60)
            check(outsider.returncode != 0, "a client without the cookie was let in to %s"
                  % desktop.display)
            desktop.tool("xprop", "-root", "-len", "1", "_NET_SUPPORTING_WM_CHECK")


def clients_coming_and_going_are_all_served():
    with Desktop(window_manager=False) as desktop:
        refused = []

        def come_and_go():
            for _ in range(30):
                done = subprocess.run(["xprop", "-root", "-len", "1", "_NET_SUPPORTING_WM_CHECK"],
                                      env=desktop.env, capture_output=True, text=True,
                                      timeout=60)
                if done.returncode != 0:
                    refused.append(done.stderr.strip())
        clients = [threading.Thread(target=come_and_go) for _ in range(3)]
        for c in clients:
            c.start()
        for c in clients:
            c.join()
        check(not refused, "%d of 90 connections refused: %s" % (len(refused), refused[:1]))


def input_that_arrived_is_told_from_input_that_did_not():
    with Desktop(window_manager=False) as desktop:
        sleeper = desktop.start("/bin/sleep", ["600"])
        try:
            sleeper.end("a key", arrived=lambda: False, timeout=1)
            raise AssertionError("sleep ended")
        except Failure as f:
            check("never arrived" in str(f), "the message says the key never arrived: %s" % f)
        sleeper = desktop.start("/bin/sleep", ["600"])
        try:
            sleeper.end("a key", arrived=lambda: True, timeout=1)
            raise AssertionError("sleep ended")
        except Failure as f:
            check("did not end" in str(f) and "which it received" in str(f),
                  "the message says the program did not end: %s" % f)
        check(not sleeper.running(), "a program that did not end is killed")
        try:
            wait_for("nothing", lambda: False, timeout=0.2)
            raise AssertionError("wait_for gave something")
        except Failure as f:
            check("timed out after 0.2s waiting for nothing" in str(f), str(f))


CASES = [two_desktops_with_their_own_displays, clients_coming_and_going_are_all_served,
         input_that_arrived_is_told_from_input_that_did_not]


def main():
    for case in CASES:
        try:
            case()
        except Failure as failure:
            print("xdesktop %s: FAILED: %s" % (case.__name__, failure), file=sys.stderr)
            sys.exit(1)
        print("xdesktop %s: passed" % case.__name__)


if __name__ == "__main__":
    main()
