#!/usr/bin/python3
"""The language of the program's own words, with the real program: a table of users' locale
settings (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order of precedence) against its texts.

Run as: language_e2e.py CASE EXECUTABLE SOURCE_DIR

  texts         --help, the refusal line and the no-display line for every setting of the table:
                each is exactly the translation the .ts file of the chosen language gives (the
                source text in English), so nothing falls back to English where a translation
                exists
  descriptions  the pictures' descriptions a screen reader hears over AT-SPI (a private X desktop,
                session bus and AT-SPI bus) for one setting of each language: exactly the
                descriptions of that language's file
"""
import html
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

EXE, SOURCE = os.path.realpath(sys.argv[2]), sys.argv[3]
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from xdesktop import LIMIT, Desktop, Failure, check  # noqa: E402
import access_e2e  # noqa: E402  (its accessibility bus and tree helpers)

LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")
# The setting, the language chosen (the .ts file's code, or "en" for the source texts).
TABLE = [
    ({}, "en"),
    ({"LANG": "C"}, "en"),
    ({"LANG": "C.UTF-8"}, "en"),
    ({"LANG": "en_US.UTF-8"}, "en"),
    ({"LANG": "de_DE.UTF-8"}, "en"),
    ({"LANG": "zh_CN.UTF-8"}, "zh_CN"),
    ({"LANG": "zh_SG.UTF-8"}, "zh_CN"),
    ({"LANG": "zh_TW.UTF-8"}, "zh_TW"),
    ({"LANG": "zh_HK.UTF-8"}, "zh_TW"),
    ({"LANG": "zh_MO.UTF-8"}, "zh_TW"),
    ({"LANGUAGE": "zh"}, "zh_CN"),
    ({"LANGUAGE": "zh_Hant"}, "zh_TW"),
    # Precedence: LANGUAGE over LC_ALL over LC_MESSAGES over LANG.
    ({"LANGUAGE": "zh_TW", "LC_ALL": "zh_CN.UTF-8", "LANG": "en_US.UTF-8"}, "zh_TW"),
    ({"LANGUAGE": "en_US", "LANG": "zh_CN.UTF-8"}, "en"),
    ({"LC_ALL": "zh_HK.UTF-8", "LC_MESSAGES": "zh_CN.UTF-8", "LANG": "en_US.UTF-8"}, "zh_TW"),
    ({"LC_ALL": "en_US.UTF-8", "LANG": "zh_TW.UTF-8"}, "en"),
    ({"LC_MESSAGES": "zh_CN.UTF-8", "LANG": "zh_TW.UTF-8"}, "zh_CN"),
    ({"LC_MESSAGES": "zh_SG.UTF-8", "LANG": "en_US.UTF-8"}, "zh_CN"),
    # The first language of LANGUAGE that has texts decides; French has none.
    ({"LANGUAGE": "fr:zh_HK:zh_CN", "LANG": "fr_FR.UTF-8"}, "zh_TW"),
    ({"LANGUAGE": "en:zh_CN", "LANG": "zh_CN.UTF-8"}, "en"),
]


def translations(code):
    """Source text -> translation of the .ts file of `code`; {} for the source language."""
    if code == "en":
        return {}
    root = ET.parse(os.path.join(SOURCE, "translations", "wufu_%s.ts" % code)).getroot()
    return {m.findtext("source"): m.findtext("translation") for m in root.iter("message")}


def fill(text, *args):
    """The text with %1, %2, ... replaced in one pass, as the toolkit's arg() does."""
    return re.sub(r"%(\d)", lambda m: args[int(m.group(1)) - 1], text)


def environment(setting, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in LOCALE_VARIABLES + ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                           "XDG_SESSION_TYPE", "WAYLAND_SOCKET")}
    env.update(setting)
    env.update(extra)
    return env


def run(args, env):
    return subprocess.run([EXE, *args], env=env, capture_output=True, timeout=LIMIT, cwd="/")


# The English source texts, as the program writes them; the .ts files translate exactly these.
sources = {m.findtext("source") for m in ET.parse(
    os.path.join(SOURCE, "translations", "wufu_zh_CN.ts")).getroot().iter("message")}
HELP = next(s for s in sources if s.startswith("Usage: %1"))
REFUSAL = "%1: unknown argument '%2'; usage: %1 [--help | --version]"
NO_DISPLAY = next(s for s in sources if "neither DISPLAY nor WAYLAND_DISPLAY" in s)


def case_texts():
    check(REFUSAL in sources, "the refusal line is a translatable text")
    program = os.path.basename(EXE)
    runtime = os.path.join(os.environ.get("TMPDIR", "/tmp"), "wufu-language-%d" % os.getpid())
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    failures = []
    try:
        for setting, code in TABLE:
            tr = translations(code)

            def expect(what, source, got, *args):
                want = tr.get(source, source)
                if code != "en" and (not want or want == source):
                    failures.append("%s %s: no translation in wufu_%s.ts" % (setting, what, code))
                    return
                want = fill(want, *args)
                if got != want:
                    failures.append("%s %s: expected the %s text\n  %r\nbut got\n  %r"
                                    % (setting, what, code, want, got))

            env = environment(setting, XDG_RUNTIME_DIR=runtime)
            done = run(["--help"], env)
            check(done.returncode == 0, "%s --help: status %d" % (setting, done.returncode))
            expect("--help", HELP, done.stdout.decode(), program)
            done = run(["--frobnicate"], env)
            check(done.returncode == 2, "%s refusal: status %d" % (setting, done.returncode))
            expect("refusal", REFUSAL, done.stderr.decode().removesuffix("\n"), program,
                   "--frobnicate")
            done = run([], env)
            check(done.returncode == 1, "%s no display: status %d" % (setting, done.returncode))
            expect("no display", NO_DISPLAY, done.stderr.decode().removesuffix("\n"), program,
                   "xvfb-run -a " + program)
    finally:
        os.rmdir(runtime)
    check(not failures, "\n".join(failures))
    print("%d settings x 3 texts in their languages" % len(TABLE))


def descriptions_of(code):
    name = "picture_descriptions.txt" if code == "zh_CN" else "picture_descriptions.%s.txt" % code
    found = {}
    for line in open(os.path.join(SOURCE, "assets", name), encoding="utf-8"):
        line = line.strip()
        if line and not line.startswith("#") and " = " in line:
            key, description = line.split(" = ", 1)
            found.setdefault(key.strip(), description.strip())
    return found


def case_descriptions():
    with Desktop() as desktop, access_e2e.AccessibilityBus(desktop) as bus:
        for setting, code in (({"LANG": "zh_SG.UTF-8"}, "zh_CN"),
                              ({"LANG": "en_US.UTF-8", "LC_MESSAGES": "zh_HK.UTF-8"}, "zh_TW"),
                              ({"LANGUAGE": "en", "LANG": "zh_CN.UTF-8"}, "en")):
            expected = descriptions_of(code)
            check(len(expected) == 8, "wufu_%s: eight descriptions" % code)
            # The desktop's own environment with the setting; the others set empty are unset
            # to the toolkit.
            env = dict(bus.env, **{k: "" for k in LOCALE_VARIABLES})
            env.update(setting)
            program = desktop.start(EXE, env=env)
            desktop.wait_window(program, access_e2e.TITLE)
            _, tabs = access_e2e.tab_control_of(access_e2e.application_of(program))
            # Every picture box of every page, shown or not, speaks its description.
            heard = sorted(c.name for c in access_e2e.children(tabs)
                           if access_e2e.role(c) == "image")
            check(heard == sorted(expected.values()),
                  "%s: the pictures speak %r, not the %s descriptions %r"
                  % (setting, heard, code, sorted(expected.values())))
            desktop.key(desktop.window_of(program, access_e2e.TITLE), "Escape")
            status, err = program.end("Esc")
            check(status == 0, "Esc: exit status %d (stderr: %s)" % (status, err))
            print("%s: the pictures speak the %s descriptions" % (setting, code))


def main():
    try:
        globals()["case_" + sys.argv[1]]()
    except Failure as failure:
        print("language e2e %s: FAILED: %s" % (sys.argv[1], failure), file=sys.stderr)
        sys.exit(1)
    print("language e2e %s: passed" % sys.argv[1])


if __name__ == "__main__":
    main()
