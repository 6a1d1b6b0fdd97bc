#!/usr/bin/python3
"""The history on a real X server: a calculation survives a SIGKILL right
after "=", Ctrl+H opens the history window, and its record is read back
through AT-SPI; --no-history reads and writes nothing."""

import os
import re
import signal
import stat

import pyatspi

import end_to_end as e2e

# end_to_end.sh gives every run a private XDG_DATA_HOME.
HISTORY = os.path.join(os.environ["XDG_DATA_HOME"], "calculator", "history.txt")


def start(*arguments):
    return e2e.start(*arguments)


def history_items(app):
    lists = [n for n in e2e.descendants(app) if n.name == "歷史紀錄" and n.getRole() == pyatspi.ROLE_LIST]
    if not lists:
        return None
    return [item for item in lists[0] if item is not None]


def history_lines(app):
    """The history list's items as a screen reader reads them."""
    items = history_items(app)
    return None if items is None else [item.name for item in items]


def history_window_shown():
    return e2e.xdotool_search("--name", "^歷史紀錄$")


def file_lines():
    try:
        with open(HISTORY, encoding="utf-8") as history:
            return history.read().splitlines()
    except FileNotFoundError:
        return []


def main():
    process, window, app = start()
    try:
        e2e.type_keys(window, "6*7=")
        e2e.expect_field(app, "運算值", "42", "6*7 shows 42")
    finally:
        # Right after "=": no chance to flush anything on the way out.
        process.send_signal(signal.SIGKILL)
        process.wait(timeout=10)
    lines = file_lines()
    e2e.check(len(lines) == 1 and lines[0].endswith("\t6*7\t6,7,*,\t=\t42"),
              f"the record survived SIGKILL: {lines}")
    e2e.check(stat.S_IMODE(os.stat(HISTORY).st_mode) == 0o600, "the history file is private (0600)")

    process, window, app = start()
    try:
        e2e.type_keys(window, "c2^10=")
        e2e.expect_field(app, "運算值", "1024", "2^10 shows 1024")
        e2e.xdotool("key", "--clearmodifiers", "ctrl+h")
        shown = e2e.wait_for(history_window_shown, "the history window after Ctrl+H")
        read = e2e.wait_for(lambda: history_lines(app), "the history list in the accessibility tree")
        # Each read with where it stands, as a screen reader cannot see it.
        e2e.check(read == ["6*7 = 42，第 1 筆，共 2 筆", "2^10 = 1024，第 2 筆，共 2 筆"],
                  f"the history lists the killed run's record and this one's: {read}")
        described = history_items(app)[0].description
        e2e.check("6,7,*," in described and re.search(r"\d{4}-\d\d-\d\dT\d\d:\d\d", described),
                  f"a record's postfix text and time are its description: {described!r}")
        e2e.focus(shown[0])
        e2e.xdotool("key", "Escape")
        e2e.wait_for(lambda: not history_window_shown(), "closing the history window with Escape")
        e2e.check(True, "Escape closed the history window")
    finally:
        process.terminate()
        process.wait(timeout=10)

    before = file_lines()
    process, window, app = start("--no-history")
    try:
        e2e.type_keys(window, "1+1=")
        e2e.expect_field(app, "運算值", "2", "1+1 shows 2 with --no-history")
        e2e.xdotool("key", "--clearmodifiers", "ctrl+h")
        e2e.wait_for(history_window_shown, "the history window with --no-history")
        read = e2e.wait_for(lambda: history_lines(app), "the history list with --no-history")
        e2e.check(read == ["1+1 = 2，第 1 筆，共 1 筆"], f"--no-history lists this session only: {read}")
    finally:
        process.terminate()
        process.wait(timeout=10)
    e2e.check(file_lines() == before, "--no-history wrote nothing")

    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: the history survives SIGKILL and reads through AT-SPI")


if __name__ == "__main__":
    main()
