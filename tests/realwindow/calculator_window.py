#!/usr/bin/python3
"""Waits for a started calculator's window on the test's X display, and when
none comes, says whether the display or the calculator failed. The verdict
never rests on what the calculator printed (a start with stderr closed says
nothing): the display failed when its X server has ended or no longer
answers; otherwise the calculator did.

As a module: `start(argv)` starts the calculator and returns its process and
window; `wait_for_window(pid, ended)` does the waiting for a process started
elsewhere. As a program, for the shell tests:

    calculator_window.py PID [SECONDS [CLASS [TITLE]]]

prints the window id and exits 0; exits 3 when the display failed and 1 when
the calculator did, with the reason on stdout. CLASS is the window's class
name as a pattern (`^calculator$`; under Wine, which maps windows of its own
of the same class, `^calculator\.exe$` with the TITLE 計算機)."""

import os
import subprocess
import sys
import time

# xdotool reads window titles in its locale's character set; C.UTF-8 needs
# no generated locale. The calculator keeps the locale the test chose.
XDOTOOL_ENV = dict(os.environ, LC_ALL="C.UTF-8")
DISPLAY_FAILED = 3


class StartFailed(Exception):
    def __init__(self, display_failed, reason):
        super().__init__(reason)
        self.display_failed = display_failed


def title_of(window):
    """The window's title as window managers show it (_NET_WM_NAME, UTF-8)."""
    try:
        said = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True,
                              text=True, env=XDOTOOL_ENV, timeout=10).stdout
    except subprocess.TimeoutExpired:
        return None
    prefix = '_NET_WM_NAME(UTF8_STRING) = "'
    return said.strip()[len(prefix):-1] if said.startswith(prefix) else None


def windows_of(pid, classname="^calculator$", title=None):
    """The visible windows of process `pid` with that class name (and title,
    when given); none while there are none, when the X server errs on a
    window that vanished mid-search, or when the search hangs on a loaded
    machine."""
    try:
        found = subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--classname",
             classname], capture_output=True, text=True, env=XDOTOOL_ENV, timeout=10)
    except subprocess.TimeoutExpired:
        return []
    windows = found.stdout.split()
    return windows if title is None else [w for w in windows if title_of(w) == title]


def display_answers(seconds=10):
    """Whether the X server of $DISPLAY answers within `seconds`, asked again
    through a moment's overload."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            if subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=5).returncode == 0:
                return True
        except subprocess.TimeoutExpired:
            pass
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.2)


def server_alive():
    """False once the test's Xvfb (CALC_TEST_XVFB_PID, set by xvfb.sh) has ended."""
    pid = os.environ.get("CALC_TEST_XVFB_PID")
    if not pid:
        return True
    try:
        os.kill(int(pid), 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def display_failure():
    """Why the display failed, or None when it is alive and answering."""
    where = os.environ.get("DISPLAY", "(no DISPLAY)")
    if not server_alive():
        return f"the X server of display {where} has ended"
    if not display_answers():
        return f"display {where} no longer answers"
    return None


def wait_for_window(pid, ended, seconds=60, classname="^calculator$", title=None):
    """Returns the id of the first visible window of process `pid` once it is
    mapped. `ended()` returns None while the process runs, else how it ended.
    Raises StartFailed when no window came within `seconds` or the process
    ended first, saying which of the display and the calculator failed."""
    deadline = time.monotonic() + seconds
    while True:
        found = windows_of(pid, classname, title)
        if found:
            return found[0]
        status = ended()
        if status is not None or time.monotonic() >= deadline:
            break
        time.sleep(0.1)
    failure = display_failure()
    if failure is not None:
        raise StartFailed(True, f"the display failed: {failure}")
    status = ended()
    if status is None:
        raise StartFailed(False, f"the calculator failed: no window within {seconds} s, "
                                 "though the display answers and it still runs")
    raise StartFailed(False, f"the calculator failed: it ended ({status}) before its window "
                             "appeared, though the display answers")


def start(argv, seconds=60, **popen_arguments):
    """Starts `argv` (the calculator and its arguments) and returns
    (process, window). Fails the test, naming the display or the calculator,
    when no window comes."""
    process = subprocess.Popen(argv, **popen_arguments)

    def ended():
        status = process.poll()
        return None if status is None else f"status {status}"
    try:
        return process, wait_for_window(process.pid, ended, seconds)
    except StartFailed as failed:
        if process.poll() is None:
            process.kill()
            process.wait(timeout=30)
        raise SystemExit(f"FAIL: {failed}")


def main(arguments):
    pid = int(arguments[0])
    seconds = float(arguments[1]) if len(arguments) > 1 else 60
    classname = arguments[2] if len(arguments) > 2 else "^calculator$"
    title = arguments[3] if len(arguments) > 3 else None

    def ended():
        # Not our child: its status is for the shell that started it.
        return None if os.path.exists(f"/proc/{pid}") and not zombie(pid) else "see its status"
    try:
        print(wait_for_window(pid, ended, seconds, classname, title))
    except StartFailed as failed:
        print(failed)
        return DISPLAY_FAILED if failed.display_failed else 1
    return 0


def zombie(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, IndexError):
        return True


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
