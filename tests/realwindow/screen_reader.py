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

CALCULATOR = sys.argv[1]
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


def main():
    os.makedirs(PREFERENCES, exist_ok=True)
    with open(os.path.join(PREFERENCES, "orca-customizations.py"), "w", encoding="utf-8") as f:
        f.write(CUSTOMIZATIONS)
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
    finally:
        if orca is not None:
            orca.kill()
            orca.wait(timeout=30)
        calculator.terminate()
        calculator.wait(timeout=30)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: Orca spoke the result, the error and the status message")


if __name__ == "__main__":
    main()
