#!/usr/bin/python3
"""End-to-end checks of what keyboard and screen-reader users meet, and of where the program
starts.

Run as: access_e2e.py CASE EXECUTABLE [ASSETS]

Cases on a private X desktop (xdesktop.Desktop: its own Xvfb and openbox):
  screen_reader    the accessibility tree over AT-SPI (a private session bus and AT-SPI bus, read
                   with pyatspi) on the pages 五福简介, AR福 and 说明; prints the tree of 说明
  reader_session   one long-lived client that keeps libatspi's caches, as a screen reader does:
                   through all nine pages and back by keys, then in another order through the
                   tabs' press actions, it reads after each switch what is showing and visible,
                   in reading order; the tab count, the notice box's caption, and Tab through
                   the page's texts and pictures while a screen reader is active
  page_keys        Ctrl+Tab, Ctrl+PageDown, Ctrl+Shift+Tab and Ctrl+PageUp, each from a page
                   where it must move; Esc still ends the program with status 0
  focus_indicator  the tab strip looks different with and without the keyboard focus
  abstract_socket  an X server reachable only through its abstract socket shows the window
Cases without X:
  wayland          a headless weston without any X server shows the window
  no_display       no display, an unreachable X display and an unreachable Wayland display:
                   one line each and status 1
  command_line     --help and --version answer with status 0, anything else gets one line and 2
ASSETS is the assets folder (the description source and the pictures' descriptions).
"""
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

from xdesktop import (LIMIT, Desktop, Failure, check, end_process, run_case, settle,
                      start_weston, wait_for)

TITLE = "2020Pelloria-Brindlecove-By:Tarnwick"
CAPTIONS = ["五福简介", "AR福", "移动福", "可口可乐福", "星巴克福", "安慕希福", "其他福", "后续玩法",
            "说明"]
# The controls of the pages that the screen-reader case reads; 标签8 stands in 分组框1.
PAGES = {
    "五福简介": ["标签10"],
    "AR福": ["标签1", "图片框2", "图片框1"],
    "说明": ["图片框8", "标签9", "图片框7", "分组框1"],
}


# --- The stored content, read from the assets ---

def label_texts(assets):
    """Each label's text from the description source, its lines joined by a line break."""
    texts, name, lines = {}, None, None
    for raw in open(os.path.join(assets, "window.wufu"), encoding="utf-8"):
        line = raw.rstrip("\n")
        if lines is not None:
            m = re.match(r"\s*\| ?(.*)$", line)
            if m:
                lines.append(m.group(1))
                continue
            texts[name] = "\n".join(lines)
            lines = None
        m = re.match(r'  name = "(.*)"$', line)
        if m:
            name = m.group(1)
            continue
        m = re.match(r'    text = "(.*)"$', line)
        if m:
            texts[name] = m.group(1)
        elif re.match(r"    text =$", line):
            lines = []
    if lines is not None:
        texts[name] = "\n".join(lines)
    return texts


def picture_descriptions(assets):
    found = {}
    for line in open(os.path.join(assets, "picture_descriptions.txt"), encoding="utf-8"):
        line = line.strip()
        if line and not line.startswith("#") and " = " in line:
            name, description = line.split(" = ", 1)
            found.setdefault(name.strip(), description.strip())
    return found


# --- A screen reader's view: a private session bus with the AT-SPI bus ---

class AccessibilityBus:
    """A session bus of its own and the AT-SPI bus launched on it, on the desktop's display.
    Programs started on the desktop with `env` offer their accessibility tree there."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.procs = []

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self):
        address = "unix:path=" + os.path.join(self.desktop.dir, "session-bus")
        read_end, write_end = os.pipe()
        try:
            self.procs.append(subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--address=" + address,
                 "--print-address=%d" % write_end], pass_fds=(write_end,), env=self.desktop.env,
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        finally:
            os.close(write_end)
        # The bus prints its address once it accepts connections.
        ready, _, _ = select.select([read_end], [], [], LIMIT)
        printed = os.read(read_end, 4096).decode() if ready else ""
        os.close(read_end)
        check(printed.strip(), "the session bus did not start")
        self.env = dict(self.desktop.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = printed.strip()
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.procs.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # The launcher names its bus on the display's root window once the bus is up.
        wait_for("the AT-SPI bus", lambda: "unix:" in self.desktop.tool(
            "xprop", "-root", "AT_SPI_BUS", check=False))
        # This process reads the tree as a screen reader would, through the same buses.
        for name in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[name] = self.env[name]

    def close(self):
        for proc in reversed(self.procs):
            end_process(proc)
        self.procs = []


def atspi():
    import pyatspi  # only once the buses are in the environment
    return pyatspi


def application_of(program):
    """The accessible application of the program's process, once it is on the bus."""
    pyatspi = atspi()

    def find():
        check(program.running(), "the program ended: " + program.stderr())
        # The one with the window: no other toolkit in the process may register an empty one
        # in its place.
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == program.pid and app.childCount > 0:
                return app
        return None
    return wait_for("the program on the AT-SPI bus", find)


def children(node):
    return [c for c in node if c is not None]


def showing(node):
    return node.getState().contains(atspi().STATE_SHOWING)


def role(node):
    return node.getRoleName()


def tab_control_of(app):
    """The window's frame and, inside it, the tab control: the node holding the page tab list."""
    def find():
        for frame in children(app):
            if role(frame) != "frame" or frame.name != TITLE:
                continue
            for node in children(frame):
                if any(role(c) == "page tab list" for c in children(node)):
                    return frame, node
        return None
    return wait_for("the window and its tab control over AT-SPI", find)


def page_tabs(tabs):
    strip = next(c for c in children(tabs) if role(c) == "page tab list")
    return [c for c in children(strip) if role(c) == "page tab"]


def selected_page(tabs):
    """The caption of the selected tab, which names the page tab list. (The toolkit's tabs carry
    no selected state of their own in this version.)"""
    strip = next(c for c in children(tabs) if role(c) == "page tab list")
    return strip.name


def shown_controls(tabs):
    """The controls a screen reader finds on the page: the showing children of the tab control
    besides its strip, as (role, name)."""
    return sorted((role(c), c.name) for c in children(tabs)
                  if role(c) != "page tab list" and showing(c))


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def lines_of(node):
    """The lines a screen reader reads one after the other."""
    pyatspi = atspi()
    text = node.queryText()
    count, offset, lines = text.characterCount, 0, []
    while offset < count:
        got = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        content, start, end = (got.content, got.start_offset, got.end_offset) \
            if hasattr(got, "content") else got
        check(start == offset and end > offset, "line at %d: %r %d..%d" % (offset, content,
                                                                            start, end))
        lines.append(content)
        offset = end
    return lines


def extents(node):
    e = node.queryComponent().getExtents(atspi().DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def dump(node, depth=0, out=None):
    """The showing part of the tree, one node a line, with each text's lines."""
    out = [] if out is None else out
    state = node.getState()
    flags = [n for n, s in (("focusable", atspi().STATE_FOCUSABLE),
                            ("focused", atspi().STATE_FOCUSED),
                            ("selected", atspi().STATE_SELECTED)) if state.contains(s)]
    out.append("%s%s %r%s" % ("  " * depth, role(node), node.name,
                              " [%s]" % " ".join(flags) if flags else ""))
    if role(node) == "label":
        for line in lines_of(node):
            out.append("%s  | %s" % ("  " * depth, line.replace("\n", "⏎")))
    if role(node) == "page tab list":
        return out  # its tabs are listed by name in the node itself
    for child in children(node):
        if showing(child):
            dump(child, depth + 1, out)
    return out


def choose_page(tabs, caption):
    """Selects the page as a screen reader does, through the tab's action, and waits for it."""
    tab = next(t for t in page_tabs(tabs) if t.name == caption)
    action = tab.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(names, "the tab %s offers no action" % caption)
    action.doAction(0)
    wait_for("the page %s" % caption, lambda: selected_page(tabs) == caption)


def case_screen_reader(exe, assets):
    texts = label_texts(assets)
    descriptions = picture_descriptions(assets)
    expected_of = {}
    for name in ["标签%d" % i for i in range(1, 11)]:
        expected_of[name] = ("label", texts[name])
    for name in ["图片框%d" % i for i in range(1, 9)]:
        expected_of[name] = ("image", descriptions[name])
    expected_of["分组框1"] = ("panel", "版权声明：")
    with Desktop() as desktop, AccessibilityBus(desktop) as bus:
        program = desktop.start(exe, env=bus.env)
        desktop.wait_window(program, TITLE)
        app = application_of(program)
        frame, tabs = tab_control_of(app)
        check([t.name for t in page_tabs(tabs)] == CAPTIONS,
              "the nine tabs: %r" % [t.name for t in page_tabs(tabs)])
        # Of the strip's scroll buttons, none is a focusable node.
        strip = next(c for c in children(tabs) if role(c) == "page tab list")
        for node in children(strip):
            if role(node) != "page tab":
                check(not node.getState().contains(atspi().STATE_FOCUSABLE),
                      "%s %r must not be focusable" % (role(node), node.name))

        for caption, names in PAGES.items():
            if selected_page(tabs) != caption:
                choose_page(tabs, caption)
            expected = sorted(expected_of[n] for n in names)
            # What a reader finds on the page: exactly its controls, the others are hidden.
            settle("the controls of %s" % caption, lambda: shown_controls(tabs),
                   lambda found: found == expected)
            for node in children(tabs):
                if not showing(node) or role(node) != "label":
                    continue
                check(text_of(node) == node.name, "a label's text is its name: %r" % node.name)
                lines = lines_of(node)
                check("".join(lines) == node.name, "the lines make up the text: %r" % lines)
                if node.name == texts["标签10"]:
                    # Four paragraphs, wrapped on the screen into more lines than that.
                    check(len(lines) > 4 and lines[0].startswith("   根据支付宝官方消息"),
                          "标签10 line by line: %r" % lines)
            if caption == "说明":
                box = next(c for c in children(tabs) if role(c) == "panel")
                # Its caption, a label of its own at the top edge, then 标签8.
                inside = [c for c in children(box) if showing(c)]
                check([(role(c), c.name) for c in inside]
                      == [("label", "版权声明："), ("label", texts["标签8"])],
                      "the group box holds its caption and 标签8: %r"
                      % [(role(c), c.name) for c in inside])
                bx, by, bw, bh = extents(box)
                for node in inside:
                    lx, ly, lw, lh = extents(node)
                    check(lw > 0 and lh > 0 and bx <= lx and by <= ly and lx + lw <= bx + bw
                          and ly + lh <= by + bh, "%r lies inside the group box" % node.name[:8])
                check(extents(inside[0])[1] < extents(inside[1])[1],
                      "the caption stands above 标签8")
                fx, fy, fw, fh = extents(frame)
                for node in children(tabs):
                    if showing(node) and role(node) == "image":
                        x, y, w, h = extents(node)
                        check(w > 0 and h > 0 and fx <= x and fy <= y and x + w <= fx + fw
                              and y + h <= fy + fh, "%r lies in the window" % node.name)
                print("The accessibility tree of the page 说明:")
                print("\n".join(dump(frame)))
        desktop.key(desktop.window_of(program, TITLE), "Escape")
        status, err = program.end("Esc")
        check(status == 0, "Esc: exit status %d (stderr: %s)" % (status, err))


# --- One long-lived client, as a screen reader runs ---

class Session:
    """A client that runs libatspi's main loop for its whole life, as Orca does: the library then
    keeps what it has read (states, names, children) and updates it only from the events the
    program sends. Steps run inside the loop; each waits for a condition, checked whenever an
    event arrives and every 50 ms, with the usual limit."""

    def __init__(self):
        from gi.repository import GLib
        self.glib = GLib
        self.pyatspi = atspi()
        self.events = []
        self.focus = None  # the source of the last focus event
        self.failure = None
        # What a screen reader listens to, so that the program sends it.
        self.kinds = ("object:state-changed:showing", "object:state-changed:visible",
                      "object:state-changed:focused", "object:state-changed:selected",
                      "object:property-change:accessible-name", "object:children-changed",
                      "focus:")
        self.pyatspi.Registry.registerEventListener(self._event, *self.kinds)

    def _event(self, event):
        self.events.append((event.type, event.detail1))
        if event.type.startswith("focus:") or (event.type == "object:state-changed:focused"
                                               and event.detail1 == 1):
            self.focus = event.source

    def run(self, steps):
        """Runs the generator `steps`; each value it yields is (what, probe): the next step
        comes once probe() gives a true value, which is sent back into the generator."""
        state = {"waiting": None, "since": 0.0}

        def advance(value=None):
            try:
                what, probe = steps.send(value)
            except StopIteration:
                self.pyatspi.Registry.stop()
                return
            state["waiting"] = (what, probe)
            state["since"] = time.monotonic()

        def tick():
            try:
                if state["waiting"] is None:
                    advance()
                    return True
                what, probe = state["waiting"]
                value = probe()
                if value:
                    advance(value)
                elif time.monotonic() - state["since"] > LIMIT:
                    raise Failure("timed out after %gs waiting for %s" % (LIMIT, what))
            except BaseException as failure:  # ends the loop; raised again outside it
                self.failure = failure
                self.pyatspi.Registry.stop()
                return False
            return True
        self.glib.timeout_add(50, tick)
        self.pyatspi.Registry.start()
        self.pyatspi.Registry.deregisterEventListener(self._event, *self.kinds)
        if self.failure is not None:
            raise self.failure


def readable(node):
    """What a reader presents of the page: the objects that are showing and visible, in the
    order of the tree, each with what it says (a text's whole text), as (role, name)."""
    pyatspi = atspi()
    out = []
    for child in children(node):
        state = child.getState()
        if not (state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)):
            continue
        out.append((role(child), child.name))
        if role(child) != "page tab list":
            out.extend(readable(child))
    return out


def case_reader_session(exe, assets):
    texts = label_texts(assets)
    descriptions = picture_descriptions(assets)

    def label(n):
        return ("label", texts["标签%d" % n])

    def image(n):
        return ("image", descriptions["图片框%d" % n])
    caption = "版权声明："
    # Each page in reading order: top to bottom, and left to right within a row.
    pages = [
        [label(10)],
        [label(1), image(1), image(2)],
        [label(2), image(3)],
        [label(3), image(4)],
        [label(4), image(5)],
        [label(5), image(6)],
        [label(6)],
        [label(7)],
        [("panel", caption), ("label", caption), label(8), image(7), label(9), image(8)],
    ]
    with Desktop() as desktop, AccessibilityBus(desktop) as bus:
        program = desktop.start(exe, env=bus.env)
        win = desktop.wait_window(program, TITLE)
        session = Session()
        pyatspi = session.pyatspi

        def steps():
            frame, tabs = tab_control_of(application_of(program))
            strip = next(c for c in children(tabs) if role(c) == "page tab list")
            # Everything once, hidden pages included, so that the client keeps what it saw.
            for node in children(tabs):
                node.getState(), node.name, list(children(node))
            check(strip.childCount == 9, "the tab list holds nine tabs, not %d" % strip.childCount)
            check([c.name for c in children(strip)] == CAPTIONS,
                  "the tabs: %r" % [c.name for c in children(strip)])
            for i, tab in enumerate(children(strip)):
                check(role(tab) == "page tab" and tab.getIndexInParent() == i,
                      "tab %d of 9: %s %d" % (i + 1, role(tab), tab.getIndexInParent()))

            def now_at(page):
                def probe():
                    tab = strip[page]
                    return tab is not None and tab.getState().contains(pyatspi.STATE_SELECTED) \
                        and readable(tabs)[1:] == pages[page]
                return probe

            def reached(page, how):
                yield ("%s to show %s in reading order (last read: %r)"
                       % (how, CAPTIONS[page], readable(tabs)[1:]), now_at(page))
                check(readable(tabs)[0] == ("page tab list", CAPTIONS[page]),
                      "the strip names the page: %r" % (readable(tabs)[0],))

            yield from reached(0, "the start")
            # Through all nine pages and back by keys, the client reading each time.
            desktop.activate(win)
            for page in range(1, 9):
                desktop.tool("xdotool", "key", "ctrl+Tab" if page % 2 else "ctrl+Next")
                yield from reached(page, "the page keys")
            for page in range(7, -1, -1):
                desktop.tool("xdotool", "key", "ctrl+Prior" if page % 2 else "ctrl+shift+Tab")
                yield from reached(page, "the page keys back")
            # And in another order, through the tabs' press action, as a reader presses them.
            for page in (8, 4, 0, 6, 1, 8, 3, 7, 2, 5, 0):
                strip[page].queryAction().doAction(0)
                yield from reached(page, "pressing the tab")

            # The notice box is labelled by its caption.
            strip[8].queryAction().doAction(0)
            yield from reached(8, "pressing the tab")
            box = next(c for c in children(tabs) if role(c) == "panel" and showing(c))
            labels = [t.name for r in box.getRelationSet()
                      if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                      for t in (r.getTarget(i) for i in range(r.getNTargets()))]
            check(labels == [caption], "the box is labelled by %r" % labels)

            # Tab goes through the page's texts and pictures in reading order, and back to the
            # strip; Shift+Tab the other way.
            def focused():
                node = session.focus
                # Focused and focusable, or a reader (Orca's script for this toolkit) doubts it.
                if node is None or not (node.getState().contains(pyatspi.STATE_FOCUSED) and
                                        node.getState().contains(pyatspi.STATE_FOCUSABLE)):
                    return None
                return (role(node), node.name)
            stops = [p for p in pages[8] if p[0] != "panel" and p != ("label", caption)]
            tour = stops + [("page tab", "说明")]
            for stop in tour:
                desktop.tool("xdotool", "key", "Tab")
                yield "Tab to reach %r (focused: %r)" % (stop, focused()), \
                    lambda: focused() == stop
                if stop[0] == "label":
                    node = next(n for n in children(box) + children(tabs) if n.name == stop[1])
                    text = node.queryText()
                    check(text.caretOffset == 0 and text.getText(0, -1) == stop[1],
                          "a reader reads %r from its start" % stop[1][:20])
            for stop in reversed(tour[:-1]):
                desktop.tool("xdotool", "key", "shift+Tab")
                yield "Shift+Tab to reach %r" % (stop,), lambda: focused() == stop
            # A switch from a text leaves the focus on the strip, on the new page's tab.
            desktop.tool("xdotool", "key", "ctrl+Tab")
            yield from reached(0, "the page keys from a text")
            yield "the focus back on the strip", lambda: focused() == ("page tab", "五福简介")
            session.kinds_seen = sorted({t for t, _ in session.events})

        session.run(steps())
        print("events the client received: %s" % ", ".join(session.kinds_seen))
        desktop.key(win, "Escape")
        status, err = program.end("Esc", arrived=lambda: None)
        check(status == 0, "Esc: exit status %d (stderr: %s)" % (status, err))


def case_page_keys(exe, assets):
    with Desktop() as desktop, AccessibilityBus(desktop) as bus:
        program = desktop.start(exe, env=bus.env)
        win = desktop.wait_window(program, TITLE)
        _, tabs = tab_control_of(application_of(program))
        check(selected_page(tabs) == "五福简介", "the window opens on 五福简介")
        steps = [
            ("ctrl+Tab", "AR福"),
            ("ctrl+Next", "移动福"),
            ("ctrl+Prior", "AR福"),
            ("ctrl+shift+Tab", "五福简介"),
            ("ctrl+shift+Tab", "说明"),  # wraps at the start
            ("ctrl+Tab", "五福简介"),  # and at the end
            ("ctrl+Prior", "说明"),
            ("ctrl+Next", "五福简介"),
            ("Tab", "五福简介"),  # plain Tab moves no page (here, with a reader, it goes to the text)
            ("ctrl+Tab", "AR福"),
        ]
        for keys, page in steps:
            desktop.key(win, keys)
            settle("%s to lead to %s" % (keys, page), lambda: selected_page(tabs),
                   lambda now: now == page)
        # A page switched by keyboard shows its controls as a click would.
        settle("the controls of AR福", lambda: [r for r, _ in shown_controls(tabs)],
               lambda found: found == ["image", "image", "label"])
        desktop.key(win, "Escape")
        status, err = program.end("Esc", arrived=lambda: None)
        check(status == 0, "Esc after the page keys: exit status %d (stderr: %s)"
              % (status, err))


# --- The focus indicator, on screenshots ---

def screenshot(desktop, win, name):
    """The window's client area as rows of RGB pixels."""
    path = os.path.join(desktop.dir, name + ".ppm")
    done = subprocess.run(["import", "-window", str(win), "-depth", "8", "ppm:" + path], env=desktop.env,
                          capture_output=True, timeout=LIMIT)
    check(done.returncode == 0, "import: %s" % done.stderr.decode(errors="replace"))
    data = open(path, "rb").read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    check(m is not None, "an 8-bit screenshot")
    width, height = int(m.group(1)), int(m.group(2))
    pixels = data[m.end():]
    return width, height, pixels


def difference(a, b):
    """The bounding box (left, top, right, bottom) of the pixels that differ, or None."""
    (w, h, pa), (w2, h2, pb) = a, b
    check((w, h) == (w2, h2), "screenshots of one size")
    box = None
    for y in range(h):
        row = slice(y * w * 3, (y + 1) * w * 3)
        if pa[row] == pb[row]:
            continue
        for x in range(w):
            at = (y * w + x) * 3
            if pa[at:at + 3] != pb[at:at + 3]:
                if box is None:
                    box = [x, y, x, y]
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return box


def case_focus_indicator(exe, assets):
    with Desktop() as desktop:
        program = desktop.start(exe)
        win = desktop.wait_window(program, TITLE)
        desktop.activate(win)
        # The window shows what it shows once it has painted; two equal shots in a row say so.
        last = [None]

        def steady():
            now = screenshot(desktop, win, "now")
            same = last[0] is not None and now == last[0]
            last[0] = now
            return same
        wait_for("the window to be painted", steady)
        focused = last[0]

        # Another window takes the keyboard focus.
        other = desktop.start("xmessage", args=["-geometry", "+0+0", "elsewhere"])
        # xmessage names no process on its window; it is found by its class.
        other_win = wait_for("the other window", lambda: desktop.tool(
            "xdotool", "search", "--onlyvisible", "--class", "Xmessage", check=False).split())[0]
        desktop.activate(other_win)
        box = wait_for("the tab strip to lose its focus indicator",
                       lambda: difference(focused, screenshot(desktop, win, "unfocused")))
        # What changed is the indicator on the selected tab "五福简介" at the strip's left end.
        # (30 and 100 pixels of the 744 x 432 client area, whatever the scale factor.)
        width, height, _ = focused
        left, top, right, bottom = box
        check(bottom < height * 30 // 432 and right < width * 100 // 744,
              "the change lies on the first tab: %r" % (box,))

        desktop.activate(win)
        wait_for("the indicator to come back with the focus",
                 lambda: screenshot(desktop, win, "again") == focused)
        desktop.key(win, "Escape")
        status, err = program.end("Esc")
        check(status == 0, "Esc: exit status %d (stderr: %s)" % (status, err))


def case_abstract_socket(exe, assets):
    with Desktop() as desktop:
        # Without its socket file the server is reached through its abstract socket only.
        number = desktop.display.lstrip(":")
        socket_file = "/tmp/.X11-unix/X" + number
        if os.path.exists(socket_file):
            os.unlink(socket_file)
        program = desktop.start(exe)
        win = desktop.wait_window(program, TITLE)
        desktop.key(win, "Escape")
        status, err = program.end("Esc")
        check(status == 0, "exit status %d (stderr: %s)" % (status, err))


# --- Without X ---

def clean_env(**extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                        "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "WAYLAND_SOCKET",
                        "XAUTHORITY")}
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/bus"
    env.update({k: v for k, v in extra.items() if v is not None})
    for k, v in extra.items():
        if v is None:
            env.pop(k, None)
    return env


def run(exe, args, env):
    return subprocess.run([exe, *args], env=env, capture_output=True, text=True, errors="replace",
                          timeout=LIMIT, cwd="/", stdin=subprocess.DEVNULL)


def case_wayland(exe, assets):
    runtime = tempfile.mkdtemp(prefix="wufu-wayland-")
    os.chmod(runtime, 0o700)
    socket = "wufu-e2e-%d" % os.getpid()
    compositor = None
    try:
        compositor = start_weston(clean_env(XDG_RUNTIME_DIR=runtime), socket)
        # Wayland without any X server; the protocol log shows the window being shown.
        env = clean_env(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket, WAYLAND_DEBUG="client")
        program = subprocess.Popen([exe], env=env, cwd="/", stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                   errors="replace")
        seen = []
        titled = re.compile(r"xdg_toplevel@\d+\.set_title\(\"%s\"\)" % re.escape(TITLE))
        attached = re.compile(r"wl_surface@\d+\.attach\(wl_buffer@")
        end = time.monotonic() + LIMIT
        try:
            state = 0
            while state < 2:
                check(time.monotonic() < end, "timed out waiting for the window on Wayland: %s"
                      % "".join(seen[-20:]))
                ready, _, _ = select.select([program.stderr], [], [], 1)
                if not ready:
                    continue
                line = program.stderr.readline()
                check(line, "the program ended (status %s) before its window was shown: %s"
                      % (program.poll(), "".join(seen[-20:])))
                seen.append(line)
                if state == 0 and titled.search(line):
                    state = 1
                elif state == 1 and attached.search(line):
                    state = 2
            check(program.poll() is None, "the program runs on")
        finally:
            end_process(program)
    finally:
        if compositor is not None:
            end_process(compositor)
        shutil.rmtree(runtime, ignore_errors=True)


def free_x_display():
    """A display number that no X server listens on, by file or abstract socket."""
    taken = set(os.listdir("/tmp/.X11-unix")) if os.path.isdir("/tmp/.X11-unix") else set()
    unix = open("/proc/net/unix").read()
    for n in range(7700, 7800):
        if "X%d" % n not in taken and "/tmp/.X11-unix/X%d\n" % n not in unix:
            return n
    raise Failure("no free display number")


def expect_one_line(what, done, *words):
    lines = [l for l in done.stderr.splitlines() if l.strip()]
    check(done.returncode == 1, "%s: exit status %d, wanted 1 (stderr: %r)"
          % (what, done.returncode, done.stderr))
    check(len(lines) == 1, "%s: one line, got %r" % (what, done.stderr))
    for word in words:
        check(word in lines[0], "%s: the line must name %r: %r" % (what, word, lines[0]))
    check(done.stdout == "", "%s: nothing on standard output: %r" % (what, done.stdout))


def case_no_display(exe, assets):
    runtime = tempfile.mkdtemp(prefix="wufu-nodisplay-")
    os.chmod(runtime, 0o700)
    try:
        n = free_x_display()
        expect_one_line("no display", run(exe, [], clean_env(XDG_RUNTIME_DIR=runtime)),
                        "DISPLAY", "WAYLAND_DISPLAY", "xvfb-run -a wufu")
        expect_one_line("an unreachable X display",
                        run(exe, [], clean_env(DISPLAY="unix:%d" % n, XDG_RUNTIME_DIR=runtime)),
                        "DISPLAY=unix:%d" % n, "xvfb-run -a wufu")
        expect_one_line("an unreachable Wayland display",
                        run(exe, [], clean_env(WAYLAND_DISPLAY="wufu-none",
                                               XDG_RUNTIME_DIR=runtime)),
                        "WAYLAND_DISPLAY=wufu-none", "xvfb-run -a wufu")
        # Without a runtime directory the Wayland library has its own complaint; it stays
        # behind the one line.
        expect_one_line("an unreachable Wayland display without a runtime directory",
                        run(exe, [], clean_env(WAYLAND_DISPLAY="wufu-none",
                                               XDG_RUNTIME_DIR=None)),
                        "WAYLAND_DISPLAY=wufu-none")
        expect_one_line("a platform that does not exist",
                        run(exe, [], clean_env(QT_QPA_PLATFORM="wufu-none",
                                               XDG_RUNTIME_DIR=runtime)),
                        "QT_QPA_PLATFORM=wufu-none")
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def case_command_line(exe, assets):
    env = clean_env()  # no display needed for any of these
    done = run(exe, ["--help"], env)
    check(done.returncode == 0 and done.stdout.startswith("Usage: wufu") and done.stderr == "",
          "--help: %d %r %r" % (done.returncode, done.stdout, done.stderr))
    for word in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        check(word in done.stdout, "--help names %s" % word)
    done = run(exe, ["--version"], env)
    check(done.returncode == 0 and re.fullmatch(r"wufu \d+(\.\d+)+\n", done.stdout),
          "--version: %d %r" % (done.returncode, done.stdout))
    for args in (["-x"], ["--help", "extra"], ["-platform", "offscreen"], [""]):
        done = run(exe, args, env)
        check(done.returncode == 2 and done.stdout == "" and done.stderr.count("\n") == 1
              and "usage: wufu [--help | --version]" in done.stderr,
              "%r: %d %r" % (args, done.returncode, done.stderr))


def main():
    case, exe = sys.argv[1], os.path.realpath(sys.argv[2])
    assets = sys.argv[3] if len(sys.argv) > 3 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    run_case("access e2e " + case, lambda: globals()["case_" + case](exe, assets))


if __name__ == "__main__":
    main()
