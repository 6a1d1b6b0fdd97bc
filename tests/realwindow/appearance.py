#!/usr/bin/python3
"""The appearance on a real X server: a zoom of 150 % in the settings file
opens the window half as large again at 194, 108; Ctrl+- and Ctrl+0 zoom it
at once and are saved; 深色 chosen with the keyboard alone (Ctrl+, Alt+K,
Escape) is saved, and the window goes on calculating under it."""

import os
import subprocess

import end_to_end as e2e
from settings_keys import SETTINGS, keys, saved, settings_window

DESIGN = (284, 333)


def start():
    return e2e.start()


def geometry(window):
    """The window's place and size as the X server has them; None through an X error."""
    try:
        shell = e2e.xdotool("getwindowgeometry", "--shell", window)
    except subprocess.CalledProcessError:
        return None
    values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
    return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))


def zoomed(percent):
    return tuple(int(length * percent / 100 + 0.5) for length in DESIGN)


def expect_size(window, percent):
    wanted = zoomed(percent)
    e2e.wait_for(lambda: (g := geometry(window)) is not None and g[2:] == wanted,
                 f"the window at {percent} % ({wanted[0]}x{wanted[1]})")
    place = geometry(window)[:2]
    e2e.check(place == (194, 108), f"{percent} %: {wanted[0]}x{wanted[1]} at {place}")


def main():
    os.makedirs(os.path.dirname(SETTINGS), exist_ok=True)
    with open(SETTINGS, "w", encoding="utf-8") as settings:
        settings.write("[appearance]\nzoom=150\n")
    process, window, app = start()
    try:
        expect_size(window, 150)
        keys(window, "ctrl+minus")
        expect_size(window, 125)
        e2e.wait_for(lambda: "zoom=125" in saved(), "zoom=125 in the settings file")
        keys(window, "ctrl+0")
        expect_size(window, 100)
        e2e.wait_for(lambda: "zoom=100" in saved(), "zoom=100 in the settings file")

        keys(window, "ctrl+comma")
        dialog = e2e.wait_for(settings_window, "the settings window")[0]
        keys(dialog, "alt+k")
        e2e.wait_for(lambda: "theme=dark" in saved(), "theme=dark in the settings file")
        keys(dialog, "Escape")
        e2e.wait_for(lambda: not settings_window(), "the settings window closing on Escape")
        e2e.type_keys(window, "6*7=")
        e2e.expect_field(app, "運算值", "42", "the window calculates under 深色")
    finally:
        process.terminate()
        process.wait(timeout=10)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: the zoom from the file and the keys, and the theme chosen with the keyboard")


if __name__ == "__main__":
    main()
