#!/usr/bin/python3
"""A million-symbol entry on a real X server: pasted through the X clipboard,
shown with the caret at its end, still answering a key press, and read back
whole through the accessibility tree (AT-SPI), range by range."""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import end_to_end as e2e  # noqa: E402

ENTRY = "1" + "+1" * 500000


def field(app, name):
    for found in e2e.controls(app, pyatspi.ROLE_TEXT):
        if found.name == name:
            return found.queryText()
    raise SystemExit(f"FAIL: no field named {name}")


def wait_for_count(app, name, count, seconds=30):
    e2e.wait_for(lambda: field(app, name).characterCount == count,
                 f"{count} characters in {name}", seconds)


def main():
    # A history of its own, so the long entry stays out of the user's.
    data = tempfile.mkdtemp()
    env = dict(os.environ, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(data, "config"))
    app_process, window, app = e2e.start(env=env)
    try:
        e2e.wait_for(lambda: len(e2e.controls(app, pyatspi.ROLE_TEXT)) == 4, "the four fields")

        subprocess.run(["xclip", "-selection", "clipboard"], input=ENTRY + "=", text=True,
                       check=True, env=e2e.XDOTOOL_ENV)
        e2e.type_keys(window, "c")
        e2e.xdotool("key", "--clearmodifiers", "ctrl+v")
        wait_for_count(app, "請輸入算式", len(ENTRY))
        e2e.expect_field(app, "運算值", "500001", "the pasted million symbols add up to 500001")

        entry = field(app, "請輸入算式")
        step = 100000
        read = "".join(entry.getText(start, start + step) for start in range(0, len(ENTRY), step))
        e2e.check(read == ENTRY, f"the entry reads back whole in ranges of {step}")
        e2e.check(entry.caretOffset == len(ENTRY), f"the caret is at the end ({entry.caretOffset})")

        started = time.monotonic()
        e2e.type_keys(window, "+")
        wait_for_count(app, "請輸入算式", len(ENTRY) + 1, seconds=10)
        e2e.check(field(app, "請輸入算式").getText(len(ENTRY) - 2, len(ENTRY) + 1) == "+1+",
                  f"a typed + lands at the end ({time.monotonic() - started:.2f} s with typing)")
        e2e.check(field(app, "請輸入算式").caretOffset == len(ENTRY) + 1, "and the caret follows")
    finally:
        app_process.terminate()
        app_process.wait(timeout=10)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: a million-symbol entry, pasted, typed into and read back through AT-SPI")


if __name__ == "__main__":
    main()
