#!/usr/bin/python3
"""The program installed with `cmake --install` into a temporary prefix, checked as a desktop
and a package manager see it: the files in their places, the desktop entry and the AppStream
metadata through their validators, the icon sizes, the manual pages (English, Simplified and
Traditional Chinese), one application id and one
version everywhere, and the installed program's identity on X11 (WM_CLASS, icon sizes) and on
Wayland (app id).

Run as: install_test.py BUILD_DIR SOURCE_DIR [unittest arguments, e.g. -k Validators]
Needs cmake, desktop-file-validate, appstreamcli, man, and for the running checks Xvfb, xprop,
xdotool (through tests/e2e/xdesktop.py), weston and the toolkit's Wayland plugin.
"""
import configparser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import xml.etree.ElementTree as ET

BUILD, SOURCE = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
import xdesktop  # noqa: E402  (the end-to-end tests' private X11 desktop)
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
TITLE = "2020Pelloria-Brindlecove-By:Tarnwick"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
# The translated manual pages, by the locale folder man finds them in.
MANUAL_LANGUAGES = ("zh_CN", "zh_TW")


def cmake_cache(name):
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise AssertionError(f"{name} not in the build's cache")


def run(*args, env=None, timeout=60):
    return subprocess.run(args, capture_output=True, text=True, env=env, timeout=timeout)


def wait_for(what, probe, timeout=30.0):
    """Polls probe until it answers, within a generous limit."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def png_header(path):
    """Width, height, bit depth and colour type from a PNG's IHDR chunk."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">IIBB", head[16:26])


class Installed(unittest.TestCase):
    """Installs once into a temporary prefix for all the tests of the class."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="wufu-install-")
        cls.prefix = os.path.join(cls.tmp, "usr")
        out = run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        if out.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + out.stdout + out.stderr)
        cls.project_version = cmake_cache("CMAKE_PROJECT_VERSION")
        cls.desktop_files = os.listdir(os.path.join(cls.prefix, "share/applications"))
        cls.metainfo_files = os.listdir(os.path.join(cls.prefix, "share/metainfo"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def only(self, files, suffix):
        self.assertEqual(len(files), 1, files)
        self.assertTrue(files[0].endswith(suffix), files)
        return files[0][: -len(suffix)]

    def desktop_entry(self):
        parser = configparser.ConfigParser(interpolation=None, strict=True)
        parser.optionxform = str  # keys are case-sensitive
        name = self.only(self.desktop_files, ".desktop")
        parser.read(self.path(f"share/applications/{name}.desktop"), encoding="utf-8")
        return name, parser["Desktop Entry"]

    def metainfo(self):
        name = self.only(self.metainfo_files, ".metainfo.xml")
        return name, ET.parse(self.path(f"share/metainfo/{name}.metainfo.xml")).getroot()


class Files(Installed):
    def test_every_file_in_its_place_and_nothing_else(self):
        app_id, _ = self.desktop_entry()
        expected = {"bin/wufu", f"share/applications/{app_id}.desktop",
                    f"share/metainfo/{app_id}.metainfo.xml", "share/man/man1/wufu.1"}
        expected |= {f"share/man/{lang}/man1/wufu.1" for lang in MANUAL_LANGUAGES}
        expected |= {f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png" for n in ICON_SIZES}
        found = set()
        for root, _, files in os.walk(self.prefix):
            found |= {os.path.relpath(os.path.join(root, f), self.prefix) for f in files}
        self.assertEqual(found, expected)
        self.assertTrue(os.access(self.path("bin/wufu"), os.X_OK))

    def test_each_icon_is_an_rgba_png_of_its_size(self):
        app_id, _ = self.desktop_entry()
        for n in ICON_SIZES:
            with self.subTest(size=n):
                width, height, depth, colour_type = png_header(
                    self.path(f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png"))
                self.assertEqual((width, height, depth, colour_type), (n, n, 8, 6))

    def test_icons_are_drawn_at_each_size_not_copies(self):
        # Each size is its own drawing: no two installed images are the same file.
        app_id, _ = self.desktop_entry()
        contents = set()
        for n in ICON_SIZES:
            with open(self.path(f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png"), "rb") as f:
                contents.add(f.read())
        self.assertEqual(len(contents), len(ICON_SIZES))


class Validators(Installed):
    def test_desktop_entry_passes_desktop_file_validate(self):
        app_id, _ = self.desktop_entry()
        out = run("desktop-file-validate", self.path(f"share/applications/{app_id}.desktop"))
        # It prints hints and warnings but fails only on errors: nothing printed is wanted.
        self.assertEqual((out.returncode, out.stdout + out.stderr), (0, ""))

    def test_metainfo_passes_appstreamcli_with_pedantic_hints(self):
        app_id, _ = self.metainfo()
        out = run("appstreamcli", "validate", "--no-net", "--pedantic", "--strict",
                  self.path(f"share/metainfo/{app_id}.metainfo.xml"))
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertNotRegex(out.stdout, r"^[EWIP]:", out.stdout)

    def render_manual(self, relative):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        out = run("man", "--warnings", "-E", "UTF-8", "-l", self.path(relative), env=env)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stderr, "")
        return re.sub(r".\x08", "", out.stdout)  # overstrike from the terminal formatter

    def test_manual_page_renders_without_warnings(self):
        text = self.render_manual("share/man/man1/wufu.1")
        sections = {m.group(1) for m in re.finditer(r"^([A-Z][A-Z ]+)$", text, re.M)}
        self.assertLessEqual({"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT",
                              "EXIT STATUS"}, sections)
        for word in ("--help", "--version", "DISPLAY", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            self.assertIn(word, text)
        status = text[text.index("EXIT STATUS"):]
        for code in ("0", "1", "2", "255"):
            self.assertRegex(status, rf"(?m)^\s+{code}\s")

    def test_translated_manual_pages_render_without_warnings(self):
        # Each in its own script: what only one of the two scripts writes so.
        own = {"zh_CN": ("窗口", "显示"), "zh_TW": ("視窗", "顯示")}
        english = self.render_manual("share/man/man1/wufu.1")
        for lang in MANUAL_LANGUAGES:
            with self.subTest(lang=lang):
                text = self.render_manual(f"share/man/{lang}/man1/wufu.1")
                for word in own[lang]:
                    self.assertIn(word, text)
                for other, words in own.items():
                    if other != lang:
                        self.assertFalse(any(w in text for w in words), other)
                # The same options, variables and exit statuses as the English page, none of
                # its English sentences.
                for word in ("--help", "--version", "DISPLAY", "WAYLAND_DISPLAY",
                             "QT_SCALE_FACTOR", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "LANGUAGE",
                             "xvfb-run -a wufu"):
                    self.assertIn(word, text)
                self.assertNotIn("The window", text)
                self.assertEqual(len(re.findall(r"(?m)^ +(0|1|2|255) +\S", text)),
                                 len(re.findall(r"(?m)^ +(0|1|2|255) +\S", english)))


class Identity(Installed):
    def test_one_application_id_everywhere(self):
        app_id, entry = self.desktop_entry()
        meta_name, meta = self.metainfo()
        self.assertRegex(app_id, r"^[a-z][a-z0-9]*(\.[a-z][a-z0-9_]*){2,}$")
        self.assertEqual(meta_name, app_id)
        self.assertEqual(meta.findtext("id"), app_id)
        self.assertEqual(meta.find("launchable").get("type"), "desktop-id")
        self.assertEqual(meta.findtext("launchable"), app_id + ".desktop")
        self.assertEqual(entry["Icon"], app_id)
        # The program declares the same id as its desktop file name: Running watches it.

    def test_one_binary_and_window_class(self):
        _, entry = self.desktop_entry()
        _, meta = self.metainfo()
        self.assertEqual(entry["Exec"], "wufu")
        self.assertEqual([b.text for b in meta.find("provides").iter("binary")], ["wufu"])
        # The toolkit names an X11 window's class after the executable.
        self.assertEqual(entry["StartupWMClass"], "wufu")

    def test_every_language_in_entry_and_metainfo(self):
        _, entry = self.desktop_entry()
        _, meta = self.metainfo()
        for key in ("Name", "Comment", "GenericName", "Keywords"):
            with self.subTest(key=key):
                self.assertTrue(entry[key])
                for lang in ("zh_CN", "zh_TW"):
                    self.assertRegex(entry[f"{key}[{lang}]"], r"[\u4e00-\u9fff]")
        # Where the two scripts differ, each writes its own.
        self.assertIn("春节", entry["Comment[zh_CN]"])
        self.assertIn("春節", entry["Comment[zh_TW]"])
        all_langs = {None, "zh_CN", "zh_TW"}
        for tag in ("name", "summary"):
            with self.subTest(tag=tag):
                langs = {e.get(XML_LANG) for e in meta.findall(tag)}
                self.assertEqual(langs, all_langs)
        for path in ("description/p", "description/ul/li", "keywords/keyword",
                     "releases/release/description/p"):
            with self.subTest(path=path):
                found = meta.findall(path)
                by_lang = {lang: [e for e in found if e.get(XML_LANG) == lang]
                           for lang in all_langs}
                self.assertEqual({len(v) for v in by_lang.values()}, {len(by_lang[None])},
                                 path)

    def test_one_version_and_date_everywhere(self):
        _, meta = self.metainfo()
        release = meta.find("releases/release")
        self.assertEqual(release.get("version"), self.project_version)
        with open(os.path.join(SOURCE, "debian/changelog"), encoding="utf-8") as f:
            changelog = f.read()
        top = re.match(r"wufu \(([^)]+)\) ", changelog)
        self.assertEqual(top.group(1), self.project_version)
        stamp = re.search(r"^ -- .+>  \w{3}, (\d{1,2}) (\w{3}) (\d{4}) ", changelog, re.M)
        months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
        day, month, year = int(stamp.group(1)), months.index(stamp.group(2)) + 1, stamp.group(3)
        self.assertEqual(release.get("date"), f"{year}-{month:02}-{day:02}")
        with open(self.path("share/man/man1/wufu.1"), encoding="utf-8") as f:
            th = next(line for line in f if line.startswith(".TH "))
        self.assertEqual(th.split('"')[1:4:2], [release.get("date"),
                                                f"wufu {self.project_version}"])


class Running(Installed):
    """The installed program started as a desktop would start it from its entry."""

    def start(self, env):
        proc = subprocess.Popen([self.path("bin/wufu")], cwd="/", env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.stop, proc)
        return proc

    @staticmethod
    def stop(proc):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def test_x11_window_class_and_icon_sizes(self):
        # A desktop of its own: its Xvfb picks a free display and keeps other clients out.
        with xdesktop.Desktop(window_manager=False) as desktop:
            program = desktop.start(self.path("bin/wufu"), env={"QT_QPA_PLATFORM": "xcb"})
            win = desktop.wait_window(program, TITLE)
            wm_class = desktop.property(win, "WM_CLASS")
            icons = desktop.tool("xprop", "-len", "100000000", "-id", str(win), "_NET_WM_ICON")
        _, entry = self.desktop_entry()
        self.assertEqual(re.findall(r'"([^"]*)"', wm_class), ["wufu", entry["StartupWMClass"]])
        sizes = [int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", icons) if w == h]
        self.assertEqual(sorted(sizes), list(ICON_SIZES))

    def test_wayland_app_id_is_the_desktop_entry(self):
        runtime = tempfile.mkdtemp(prefix="wufu-xdg-", dir=self.tmp)
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        env.pop("DISPLAY", None)
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=wufu-0",
                                   "--idle-time=0"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, weston)
        wait_for("the compositor", lambda: os.path.exists(os.path.join(runtime, "wufu-0")))
        # The client library logs every request, set_app_id among them.
        env.update(WAYLAND_DISPLAY="wufu-0", QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        proc = self.start(env)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(proc.stderr), daemon=True)
        reader.start()
        # The toplevel gets its title right after its app id.
        wait_for("the window's title request",
                 lambda: any(re.search(r"xdg_toplevel@\d+\.set_title", l) for l in lines))
        app_ids = [m.group(1) for l in list(lines)
                   for m in [re.search(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', l)] if m]
        app_id, _ = self.desktop_entry()
        self.assertEqual(app_ids, [app_id])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
