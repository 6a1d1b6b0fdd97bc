#!/usr/bin/python3
"""The entry's keys and the new settings on a real X server, by keyboard
alone: Ctrl+, opens the settings window, Alt+M and Tab choose at most 2
decimals, Alt+C makes Escape clear and Alt+W has a refused key say why; then
a residue shows as 0, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y undo and redo, Escape
clears, Ctrl+Up and Ctrl+Down recall earlier entries, and a refused "-"
is explained to a screen reader, each read back through AT-SPI."""

import time

import pyatspi

import end_to_end as e2e
from settings_keys import SETTINGS, keys, saved, settings_window


ENTRY = "請輸入算式"
RESULT = "運算值"


def start():
    return e2e.start()


def announced(app):
    for node in e2e.controls(app, pyatspi.ROLE_NOTIFICATION):
        return node.name
    return None


def expect_announced(app, expected, what):
    deadline = time.monotonic() + 10
    while announced(app) != expected and time.monotonic() < deadline:
        time.sleep(0.1)
    heard = announced(app)
    e2e.check(heard == expected, f"{what} (hears {heard!r})")


def main():
    process, window, app = start()
    try:
        keys(window, "ctrl+comma", pause=0)
        dialog = e2e.wait_for(settings_window, "the settings window")[0]
        # A mnemonic clicks its button a moment later, which enables the
        # count: each choice is waited for in the file before the next key.
        for pressed, line in [(["alt+m"], "display=atMost"),
                              (["Tab", "ctrl+a", "2"], "atMostDecimals=2"),
                              (["alt+c"], "escapeClears=true"),
                              (["alt+w"], "explainRefusals=true")]:
            keys(dialog, *pressed, pause=0)
            deadline = time.monotonic() + 30
            while line not in saved() and time.monotonic() < deadline:
                time.sleep(0.1)
            e2e.check(line in saved(), f"{' '.join(pressed)} saved {line} (the file holds {saved()!r})")
        keys(dialog, "Escape", pause=0)
        e2e.wait_for(lambda: not settings_window(), "the settings window closing on Escape")

        e2e.type_keys(window, "504.99-375-35-5-30-59.99=")
        e2e.expect_field(app, RESULT, "0", "the residue of 504.99-375-35-5-30-59.99 shows as 0")
        e2e.type_keys(window, "c1+2")
        e2e.expect_field(app, ENTRY, "1+2", "typed 1+2")
        keys(window, "ctrl+z", pause=0)
        e2e.expect_field(app, ENTRY, "1+", "Ctrl+Z undoes the 2")
        keys(window, "ctrl+shift+z", pause=0)
        e2e.expect_field(app, ENTRY, "1+2", "Ctrl+Shift+Z redoes it")
        keys(window, "ctrl+z", "ctrl+y", pause=0)
        e2e.expect_field(app, ENTRY, "1+2", "Ctrl+Y redoes too")
        e2e.type_keys(window, "=")
        e2e.expect_field(app, RESULT, "3", "1+2 = 3")
        keys(window, "Escape", pause=0)
        e2e.expect_field(app, ENTRY, "0", "Escape clears")
        e2e.check(bool(e2e.xdotool_search("--classname", "^calculator$")), "and the window stays")
        keys(window, "ctrl+z", pause=0)
        e2e.expect_field(app, ENTRY, "1+2", "the clear is undone")

        keys(window, "ctrl+Up", "ctrl+Up", pause=0)
        e2e.expect_field(app, ENTRY, "504.99-375-35-5-30-59.99",
                         "Ctrl+Up twice recalls the calculation before the last")
        keys(window, "ctrl+Down", pause=0)
        e2e.expect_field(app, ENTRY, "1+2", "Ctrl+Down the next one")
        e2e.check(not e2e.xdotool_search("--name", "^歷史紀錄$"), "without the history window")

        e2e.type_keys(window, "*-")
        e2e.expect_field(app, ENTRY, "1+2*", "the - after * is refused")
        expect_announced(app, "「-」不能接在「*」後面；負數請輸入 (-3)",
                         "and a screen reader hears why")
        e2e.check(not e2e.error_boxes(), "with no box")
    finally:
        process.terminate()
        process.wait(timeout=10)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: the entry's keys and their settings, by keyboard alone, read through AT-SPI")


if __name__ == "__main__":
    main()
