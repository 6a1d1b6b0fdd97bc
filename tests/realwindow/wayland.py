#!/usr/bin/python3
"""The calculator under a Wayland compositor: weston's own record of the
protocol shows the window's app id and title as the compositor received
them; keys typed into weston's window reach the calculator through weston's
keyboard, and the result is read back through AT-SPI."""

import fcntl
import os
import re
import subprocess
import sys

import end_to_end as e2e

CALCULATOR = sys.argv[1]
APP_ID = sys.argv[2]
SOCKET = "calculator-test"
RUNTIME = os.environ["XDG_RUNTIME_DIR"]
PROTOCOL_LOG = os.path.join(RUNTIME, "protocol.txt")


def requests(name):
    """The arguments of every `name` request weston received, in order."""
    try:
        with open(PROTOCOL_LOG, encoding="utf-8", errors="replace") as log:
            return re.findall(r"xdg_toplevel@\d+\." + name + r'\("(.*)"\)', log.read())
    except FileNotFoundError:
        return []


def compositor_gone_saves_the_waiting_record(output, app, weston, calculator):
    """A record waiting for another calculator's lock is saved when the
    compositor goes away (a session ending), as when the X display does."""
    history = os.path.join(os.environ["XDG_DATA_HOME"], "calculator", "history.txt")
    with open(history, "a", encoding="utf-8") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        e2e.type_keys(output, "C2+2=", app)
        e2e.expect_field(app, "運算值", "4", "2+2= shows 4 while the history's lock is held")
    # The lock is free, and the record still waits for the next save.
    weston.kill()
    weston.wait(timeout=30)
    try:
        status = calculator.wait(timeout=30)
    except subprocess.TimeoutExpired:
        e2e.check(False, "the calculator ends within 30 s of the compositor")
        return
    with open(history, encoding="utf-8") as saved:
        text = saved.read()
    e2e.check("\t2+2\t" in text,
              f"the record that waited for the lock is saved (status {status}): {text!r}")


def main():
    # The pointer outside weston's window, so that no focus follows it in or
    # out of that window and takes the keyboard from the calculator.
    e2e.xdotool("mousemove", "1010", "750")
    # The kiosk shell gives each window the whole output and the keyboard.
    weston = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so",
         f"--socket={SOCKET}", "--debug", "--idle-time=0", "--width=640", "--height=480"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes = [weston]
    try:
        e2e.wait_for(lambda: os.path.exists(os.path.join(RUNTIME, SOCKET)), "weston's socket",
                     seconds=60)
        wayland = dict(os.environ, WAYLAND_DISPLAY=SOCKET)
        wayland.pop("DISPLAY")
        with open(PROTOCOL_LOG, "w", encoding="utf-8") as log:
            processes.append(subprocess.Popen(["weston-debug", "proto"], env=wayland, stdout=log,
                                              stderr=subprocess.DEVNULL))
        # The record has begun once another client's requests show in it.
        def recording():
            try:
                subprocess.run(["weston-info"], env=wayland, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=30)
            except subprocess.TimeoutExpired:
                pass
            return os.path.getsize(PROTOCOL_LOG) > 0
        e2e.wait_for(recording, "weston's record of the protocol", seconds=60)
        # weston's window holds the X focus before the calculator comes, so
        # that its seat keeps the keyboard it hands the calculator.
        output = e2e.find_window("--classname", "weston", seconds=30)
        e2e.focus(output)
        processes.append(subprocess.Popen([CALCULATOR], env=wayland))
        app_ids = e2e.wait_for(lambda: requests("set_app_id"), "the window's app id", seconds=60)
        e2e.check(app_ids == [APP_ID], f"the window's app id is {APP_ID}: {app_ids}")
        titles = e2e.wait_for(lambda: requests("set_title"), "the window's title")
        e2e.check(titles[-1:] == ["計算機"], f"the window is titled 計算機: {titles}")

        app = e2e.wait_for(e2e.application, "the calculator in the accessibility tree", seconds=60)
        # The keys wait for the calculator's word that it has the keyboard;
        # when the kiosk shell has not handed it over, a click on the
        # window's empty corner (no control there) makes it.
        if not e2e.wait_until(lambda: e2e.has_keyboard(app), 10):
            print("the calculator had no keyboard after 10 s: a click on the corner")
            e2e.xdotool("mousemove", "--window", output, "636", "476", "click", "1",
                        "mousemove", "1010", "750")
        e2e.type_keys(output, "7*6=", app)
        e2e.expect_field(app, "請輸入算式", "7*6", "typed into weston, the entry shows 7*6")
        e2e.expect_field(app, "運算值", "42", "typed into weston, 7*6= shows 42")
        compositor_gone_saves_the_waiting_record(output, app, weston, processes[-1])
    finally:
        for process in reversed(processes):
            process.terminate()
        for process in processes:
            process.wait(timeout=30)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: a Wayland window with its app id and title, typed into through weston; "
          "the record waiting for the lock saved when weston went away")


if __name__ == "__main__":
    main()
