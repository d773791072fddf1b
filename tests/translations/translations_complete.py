#!/usr/bin/python3
"""Every translatable text of the program is translated in both Chinese files: lupdate is run
over the program's sources into temporary copies of the .ts files, which must then hold no
unfinished, vanished or obsolete entry and no empty translation, and keep their placeholders; a
text of several lines (the help) keeps within 80 terminal columns, Chinese characters counting
two.

Run as: translations_complete.py LUPDATE SOURCE_DIR DIR... -- TS_FILE...
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ET

lupdate, source = sys.argv[1], sys.argv[2]
split = sys.argv.index("--")
dirs, ts_files = sys.argv[3:split], sys.argv[split + 1:]
failures = []


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


with tempfile.TemporaryDirectory(prefix="wufu-ts-") as tmp:
    copies = []
    for ts in ts_files:
        copy = os.path.join(tmp, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        copies.append(copy)
    done = subprocess.run([lupdate, "-silent", "-locations", "none", "-no-ui-lines",
                           "-extensions", "cpp,h", *dirs, "-ts", *copies],
                          cwd=source, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit("lupdate failed:\n" + done.stdout + done.stderr)
    for copy in copies:
        name = os.path.basename(copy)
        messages = list(ET.parse(copy).getroot().iter("message"))
        if not messages:
            failures.append("%s: no texts found" % name)
        for m in messages:
            text = m.findtext("source")
            translation = m.find("translation")
            kind = translation.get("type")
            if kind in ("unfinished", "vanished", "obsolete"):
                failures.append("%s: %s: %r" % (name, kind, text))
            elif not (translation.text or "").strip():
                failures.append("%s: empty translation: %r" % (name, text))
            elif sorted(set(re.findall(r"%\d", text))) != \
                    sorted(set(re.findall(r"%\d", translation.text))):
                failures.append("%s: placeholders differ: %r" % (name, text))
            elif "\n" in text:
                for line in translation.text.replace("%1", "wufu").split("\n"):
                    if columns(line) > 80:
                        failures.append("%s: wider than 80 columns: %r" % (name, line))
        print("%s: %d texts" % (name, len(messages)))
if failures:
    sys.exit("Not translated as it should be (update with the target update_translations, then "
             "translate):\n  " + "\n  ".join(failures))
print("every text translated")
