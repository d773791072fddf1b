#!/usr/bin/python3
"""End-to-end check of the live preview on a private X desktop (xdesktop.Desktop: its own Xvfb
and openbox).

Run as: preview_e2e.py PREVIEW ASSETS
PREVIEW is the wufu-preview executable, ASSETS the assets folder (the description source and its
pictures), which is copied to a folder of the test's own and edited there as an author's editor
saves: a new file written beside the old one and renamed over it.

The case: the preview shows the source's window; Ctrl+Tab three times goes to page 4 (index 3);
the window is moved. A save with another title brings up a new window with that title, on the same
page (its client area the same pixels as before) and at the same place; a save of another picture
under a name the source uses rebuilds it too. Saves that do not build (a source with an unknown
field, binary garbage with NUL bytes, an empty file, half a source) each give describe's error line
on standard error, and the last window that built stays. A good save after them brings up the
window again, still on that page; Esc closes it and ends the preview with status 0.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from xdesktop import LIMIT, Desktop, Failure, check, settle, wait_for

TITLE = "2020Pelloria-Brindlecove-By:Tarnwick"
TITLE_LINE = 'title = "%s"' % TITLE


def screenshot(desktop, win):
    """The window's client area: width, height and its RGB pixels."""
    path = os.path.join(desktop.dir, "shot.ppm")
    done = subprocess.run(["import", "-window", str(win), "-depth", "8", "ppm:" + path],
                          env=desktop.env, capture_output=True, timeout=LIMIT)
    check(done.returncode == 0, "import: %s" % done.stderr.decode(errors="replace"))
    data = open(path, "rb").read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    check(m is not None, "an 8-bit screenshot")
    return int(m.group(1)), int(m.group(2)), data[m.end():]


def steady_screenshot(desktop, win, what, differs_from=None):
    """A screenshot once the window shows the same twice in a row (and, when given, something
    other than `differs_from`): it has painted, its pictures included."""
    last = [None]

    def steady():
        now = screenshot(desktop, win)
        same = now == last[0] and (differs_from is None or now != differs_from)
        last[0] = now
        return now if same else None
    return wait_for(what, steady)


def save(path, data):
    """Saves as editors do: the whole file written beside its place, then renamed over it."""
    temporary = os.path.join(os.path.dirname(path), ".%s.saving" % os.path.basename(path))
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def client_place(desktop, win):
    x, y, _, _ = desktop.geometry(win)
    return x, y


class Session:
    def __init__(self, desktop, program, source):
        self.desktop = desktop
        self.program = program
        self.source = source
        self.lines_seen = 0

    def said(self, what, pattern):
        """Waits for the next line of standard error after those seen so far that matches."""
        def found():
            lines = self.program.stderr().splitlines()
            for i in range(self.lines_seen, len(lines)):
                m = re.search(pattern, lines[i])
                if m:
                    self.lines_seen = i + 1
                    return m
            check(self.program.running(), "the preview ended (status %s) while waiting for %s: "
                  "%s" % (self.program.proc.returncode, what, self.program.stderr()))
            return None
        return wait_for(what, found)

    def rebuilt(self, what):
        return self.said(what, r"^wufu-preview: .*window\.wufu: window rebuilt(?: \(page (\d+) of "
                               r"(\d+)\))?$")


def case_preview(preview, assets):
    work = tempfile.mkdtemp(prefix="wufu-preview-")
    try:
        shutil.copy(os.path.join(assets, "window.wufu"), work)
        shutil.copytree(os.path.join(assets, "pictures"), os.path.join(work, "pictures"))
        source = os.path.join(work, "window.wufu")
        text = open(source, encoding="utf-8").read()
        check(TITLE_LINE in text, "the source holds the title line")
        with Desktop() as desktop:
            try:
                run(desktop, preview, source, text)
            except Failure as failure:
                print("preview e2e: FAILED: %s\n--- the desktop then:\n%s"
                      % (failure, desktop.report()), file=sys.stderr)
                sys.exit(1)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(desktop, preview, source, text):
    program = desktop.start(preview, [source])
    session = Session(desktop, program, source)
    win = desktop.wait_window(program, TITLE)
    session.said("the first window", r"^wufu-preview: .*window\.wufu: window shown \(page 1 of 9\)$")
    desktop.activate(win)

    # Page 4, one Ctrl+Tab at a time, each awaited by what the window shows.
    shown = steady_screenshot(desktop, win, "the first page painted")
    for page in (2, 3, 4):
        desktop.key(win, "ctrl+Tab")
        shown = steady_screenshot(desktop, win, "page %d after Ctrl+Tab" % page, differs_from=shown)
    page4 = shown

    # Somewhere else than where it opened.
    opened_at = client_place(desktop, win)
    desktop.tool("xdotool", "windowmove", str(win), "100", "120")
    place = settle("the window moved", lambda: client_place(desktop, win),
                   lambda p: p != opened_at)

    # Another title: a new window, on the same page and at the same place.
    save(source, text.replace(TITLE_LINE, 'title = "preview 1"').encode())
    win = desktop.wait_window(program, "preview 1")
    m = session.rebuilt("the window rebuilt with the new title")
    check(m.group(1) == "4" and m.group(2) == "9", "rebuilt on page 4 of 9: %r" % m.group(0))
    wait_for("the window of the old title to go", lambda: desktop.window_of(program, TITLE) is None)
    settle("the new window where the old one stood, %r" % (place,),
           lambda: client_place(desktop, win), lambda p: p == place)
    # The page shows as it did: the title is not in the client area.
    last = [None]

    def same_page():
        last[0] = screenshot(desktop, win)
        return last[0] == page4
    wait_for("the new window to show page 4 as the old one did", same_page)

    # A picture the source names changes: built again, now showing the other picture.
    pictures = os.path.join(os.path.dirname(source), "pictures")
    save(os.path.join(pictures, "图片框4.jpg"),
         open(os.path.join(pictures, "图片框5.jpg"), "rb").read())
    session.rebuilt("the window rebuilt after its picture changed")
    win = desktop.wait_window(program, "preview 1")
    steady_screenshot(desktop, win, "page 4 with the other picture", differs_from=page4)

    # Saves that do not build: describe's line each time, and the window stays.
    broken = [
        ("a source with an unknown field", text.replace("  slot = ", "  bogus = 1\n  slot = ", 1)
         .encode(), r"window\.wufu: line 6: "),
        ("binary garbage", b"\x89garbage\x00\x01\x02" * 100,
         r"window\.wufu: line 1: the line is not valid UTF-8"),
        ("a source with a NUL byte", text.replace(TITLE_LINE, 'title = "a\0b"', 1).encode(),
         r"window\.wufu: line 47: a raw control byte 0x00 at column 15"),
        ("an empty file", b"", r"window\.wufu: line 1: the source has no description section"),
        ("half a source", text.encode()[:len(text.encode()) // 2], r"window\.wufu: "),
    ]
    for what, data, error in broken:
        save(source, data)
        session.said("describe's error for %s" % what, r"^wufu-preview: .*" + error)
        session.said("the preview to keep the window after %s" % what,
                     r"^wufu-preview: .*window\.wufu: the last window that built stays$")
        check(program.running(), "the preview runs on after %s" % what)
        check(desktop.window_of(program, "preview 1") == win,
              "the last good window stays after %s" % what)

    # A good save again.
    save(source, text.replace(TITLE_LINE, 'title = "preview 2"').encode())
    win = desktop.wait_window(program, "preview 2")
    m = session.rebuilt("the window rebuilt from a good save")
    check(m.group(1) == "4", "still on page 4: %r" % m.group(0))

    desktop.key(win, "Escape")
    status, err = program.end("Esc on the preview's window")
    check(status == 0, "closing the window ends the preview with status 0, not %s: %s"
          % (status, err))


def main():
    preview, assets = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    try:
        case_preview(preview, assets)
    except Failure as failure:
        print("preview e2e: FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
    print("preview e2e: passed")


if __name__ == "__main__":
    main()
