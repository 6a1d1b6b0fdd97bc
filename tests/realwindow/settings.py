#!/usr/bin/python3
"""The settings on a real X server. A wrong value in the settings file gives
that setting's default, one line on stderr, and the file stays as it was;
with the keyboard alone Ctrl+, opens the settings window, Alt+D and Tab
choose 2 decimals, Alt+G the digit grouping, Escape closes it, and the file
keeps a newer version's key beside them; after a
restart 86251.76-86250.82= reads 0.94 through AT-SPI, and a copy of a
grouped result reaches the X clipboard without its separators."""

import os
import subprocess
import tempfile

import end_to_end as e2e
from settings_keys import SETTINGS, keys, saved, settings_window



def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                          text=True, env=e2e.XDOTOOL_ENV).stdout


def stop(process):
    process.terminate()
    process.wait(timeout=10)


def start_with_stderr_in(path):
    """e2e.start(), with the calculator's stderr going to the file at `path`."""
    ours = os.dup(2)
    with open(path, "w", encoding="utf-8") as stderr:
        os.dup2(stderr.fileno(), 2)
        try:
            return e2e.start()
        finally:
            os.dup2(ours, 2)
            os.close(ours)


def main():
    damaged = "[future]\nsound=chime\n[result]\ndecimals=ten\n"
    os.makedirs(os.path.dirname(SETTINGS), exist_ok=True)
    with open(SETTINGS, "w", encoding="utf-8") as settings:
        settings.write(damaged)
    stderr = os.path.join(tempfile.mkdtemp(), "stderr")
    process, window, app = start_with_stderr_in(stderr)
    try:
        e2e.type_keys(window, "1234/3=")
        e2e.expect_field(app, "運算值", f"411{e2e.decimal_point()}333333333333",
                         "a wrong value in the settings file gives its default")
        e2e.check(saved() == damaged, "and is left as it was")
        with open(stderr, encoding="utf-8") as said:
            lines = [line for line in said.read().splitlines() if SETTINGS in line]
        e2e.check(len(lines) == 1 and "result/decimals" in lines[0] and "defaults" in lines[0],
                  f"one line on stderr names the file and the entry: {lines}")

        keys(window, "ctrl+comma")
        dialog = e2e.wait_for(settings_window, "the settings window")[0]
        keys(dialog, "alt+d", "Tab", "ctrl+a", "2", "alt+g")
        wanted = ["display=decimals", "grouping=true"]
        e2e.wait_for(lambda: all(line in saved() for line in wanted), f"{wanted} in {SETTINGS}")
        e2e.check("sound=chime" in saved(), f"a newer version's key kept: {saved()!r}")
        keys(dialog, "Escape")
        e2e.wait_for(lambda: not settings_window(), "the settings window closing on Escape")
        e2e.check(True, "set with the keyboard alone and saved")
    finally:
        stop(process)

    process, window, app = e2e.start()
    try:
        point = e2e.decimal_point()
        e2e.type_keys(window, "86251.76-86250.82=")
        e2e.expect_field(app, "運算值", f"0{point}94", "86251.76-86250.82 shows 0.94 after the restart")
        if point == ".":
            e2e.type_keys(window, "c1234567.891*1=")
            e2e.expect_field(app, "運算值", "1,234,567.89", "a grouped result with 2 decimals")
            subprocess.run(["xclip", "-selection", "clipboard"], input="old", text=True, check=True,
                           env=e2e.XDOTOOL_ENV)
            keys(window, "ctrl+c")
            e2e.wait_for(lambda: clipboard() == "1234567.89", "the ungrouped copy on the X clipboard")
            e2e.check(True, "Ctrl+C put 1234567.89 on the X clipboard, without separators")
    finally:
        stop(process)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: settings chosen with the keyboard, kept across a restart, read through AT-SPI")


if __name__ == "__main__":
    main()
