#!/usr/bin/python3
"""What a blind user hears: the Orca screen reader runs against the real
window; real key events from xdotool type calculations, and what Orca speaks
is read from its debug log, where it writes every line it speaks."""

import os
import re
import subprocess
import sys
import time

import end_to_end as e2e

HOME = os.environ["HOME"]
PREFERENCES = os.path.join(HOME, "orca")
LOG = os.path.join(HOME, "orca-debug.txt")

# Orca loads this from its preferences folder as it starts: no speech server
# is asked for; Orca still logs each line it would speak.
CUSTOMIZATIONS = """
import orca.settings
orca.settings.speechServerFactory = "none"
orca.settings.speechFactoryModules = []
"""

# Orca started as /usr/bin/orca does, minus its look for other Orca
# processes of the user (it refuses to start beside one, and --replace
# kills them all): this one is the test's own, on the test's own bus. Its
# debug log is written line by line, so it can be read while Orca runs.
LAUNCHER = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[2], "w", encoding="utf-8", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{")


def spoken():
    try:
        with open(LOG, encoding="utf-8", errors="replace") as log:
            return [m.group(1) for m in map(SPOKEN.search, log) if m]
    except FileNotFoundError:
        return []


def wait_to_hear(predicate, what, after, seconds=60):
    """Waits for a line spoken after the first `after` lines; returns it."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for line in spoken()[after:]:
            if predicate(line):
                return line
        time.sleep(0.2)
    e2e.check(False, f"Orca says {what}; it said {spoken()[after:]}")
    return None


def say(window, keys, expected, what):
    """Types `keys` and waits for Orca to speak a line holding `expected`."""
    before = len(spoken())
    e2e.type_keys(window, keys)
    line = wait_to_hear(lambda line: expected in line, what, before)
    if line is not None:
        e2e.check(True, f"Orca says {what}: {line!r}")


def hear_key(key, expected, what):
    """Presses `key` in the active window and waits for a line holding
    `expected`."""
    before = len(spoken())
    e2e.xdotool("key", "--clearmodifiers", key)
    line = wait_to_hear(lambda line: expected in line, what, before)
    if line is not None:
        e2e.check(True, f"Orca says {what}: {line!r}")


def main():
    os.makedirs(PREFERENCES, exist_ok=True)
    with open(os.path.join(PREFERENCES, "orca-customizations.py"), "w", encoding="utf-8") as f:
        f.write(CUSTOMIZATIONS)
    # Refused keys explained: off by default, on here so the line is heard.
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "calculator", "calculator.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    with open(settings, "w", encoding="utf-8") as f:
        f.write("[keys]\nexplainRefusals=true\n")
    calculator, window, _ = e2e.start()
    orca = None
    try:
        # Orca's own words in English under any locale, so they can be
        # recognised; what it reads of the calculator is the calculator's.
        orca_env = {**os.environ, "LC_ALL": "C.UTF-8"}
        orca_env.pop("LANGUAGE", None)
        orca = subprocess.Popen(["/usr/bin/python3", "-c", LAUNCHER, PREFERENCES, LOG],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=orca_env)
        wait_to_hear(lambda line: line.startswith("Screen reader on"), "that it is on", 0)
        # The focus in the entry field, as the window becomes active.
        before = len(spoken())
        e2e.focus(window)
        wait_to_hear(lambda line: line.startswith("請輸入算式"), "the entry field's name", before)

        say(window, "7*6=", "42", "the result of 7*6=")
        say(window, "c1/0=", "Floating point division by zero.", "the error box's message")
        box = e2e.find_window("--name", "^calculator$", seconds=30)
        e2e.focus(box)
        e2e.xdotool("key", "Return")
        e2e.wait_for(lambda: not e2e.error_boxes(), "closing the error box")
        say(window, "c1+=", "算式不完整！", "the status message of an incomplete entry")

        # The history window: each move reads the row and where it stands;
        # recall, insert and delete are said once done. Kept so far: 7*6
        # and 1/0; now three more.
        say(window, "c2^10=", "1024", "the result of 2^10=")
        say(window, "c1+1=", "2", "the result of 1+1=")
        say(window, "c3*4=", "12", "the result of 3*4=")
        hear_key("ctrl+h", "12，第 5 筆，共 5 筆", "the newest row as the history opens")
        hear_key("Up", "2，第 4 筆，共 5 筆", "the row above after Up")
        hear_key("Up", "1024，第 3 筆，共 5 筆", "the next row up")
        hear_key("Home", "42，第 1 筆，共 5 筆", "the first row after Home")
        hear_key("End", "12，第 5 筆，共 5 筆", "the last row after End")
        hear_key("Up", "2，第 4 筆，共 5 筆", "the row above again")
        hear_key("Up", "1024，第 3 筆，共 5 筆", "the 2^10 row")
        hear_key("Return", "叫回算式：2^10", "the recall")
        hear_key("Insert", "插入結果：2^101024", "the insert")
        hear_key("Delete", "刪除：2^10 = 1024", "the delete")
        e2e.xdotool("key", "Escape")
        e2e.wait_for(lambda: not [w for w in e2e.xdotool_search("--name", "^歷史紀錄$")],
                     "closing the history window")

        # The help: its rows, read as key and what it does.
        e2e.focus(window)
        hear_key("F1", "：按同名的按鈕", "the help's first row as it opens")
        hear_key("Down", "：分別按", "the help's second row")
        e2e.xdotool("key", "ctrl+w")

        # A key the entry rules refuse says why, with the setting on.
        say(window, "c1*-", "「-」不能接在「*」後面", "why a refused key did nothing")
    finally:
        if orca is not None:
            orca.kill()
            orca.wait(timeout=30)
        calculator.terminate()
        calculator.wait(timeout=30)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: Orca spoke the result, the error, the status message, the history's rows "
          "and what was done to them, the help's rows and why a key was refused")


if __name__ == "__main__":
    main()
