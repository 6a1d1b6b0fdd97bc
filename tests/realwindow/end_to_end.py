#!/usr/bin/python3
"""End to end on a real X server: real key events from xdotool go into the
calculator; what it shows is read back from outside through the platform's
accessibility tree (AT-SPI), the way a screen reader sees it."""

import locale
import os
import subprocess
import sys
import time

import pyatspi

import calculator_window

CALCULATOR = sys.argv[1]
FAILURES = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        FAILURES.append(what)


# xdotool reads window titles in its locale's character set; C.UTF-8 needs no
# generated locale. The calculator itself runs in the caller's locale.
XDOTOOL_ENV = dict(os.environ, LC_ALL="C.UTF-8")


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          env=XDOTOOL_ENV).stdout


def xdotool_search(*args):
    """Visible windows that match; none, not an error, while there are none,
    when the X server errs on a window that vanished mid-search, or when the
    search hangs on a loaded machine."""
    try:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", *args], capture_output=True,
                               text=True, env=XDOTOOL_ENV, timeout=10)
    except subprocess.TimeoutExpired:
        return []
    return found.stdout.split()


def decimal_point():
    """The separator the caller's locale writes numbers with, as the result shows it."""
    try:
        locale.setlocale(locale.LC_NUMERIC, "")
    except locale.Error:
        return "."
    return locale.localeconv()["decimal_point"]


def wait_for(find, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit(f"FAIL: {what} did not appear")


def wait_until(condition, seconds):
    """Whether `condition()` became true within `seconds`."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.1)
    return True


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "calculator":
            return app
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def controls(app, role):
    return [n for n in descendants(app) if n.getRole() == role]


def field_text(app, name):
    for field in controls(app, pyatspi.ROLE_TEXT):
        if field.name == name:
            text = field.queryText()
            return text.getText(0, text.characterCount)
    raise SystemExit(f"FAIL: no field named {name}")


def expect_field(app, name, expected, what):
    """Waits a little for the field to show `expected`, then checks it."""
    deadline = time.monotonic() + 10
    while field_text(app, name) != expected and time.monotonic() < deadline:
        time.sleep(0.1)
    shown = field_text(app, name)
    check(shown == expected, f"{what} (shows {shown!r})")


def find_window(*search, seconds=60):
    """The first visible window `xdotool search` finds with these arguments.
    Retried until the deadline: a window that vanishes while xdotool walks
    the tree makes that search die on an X error."""
    return wait_for(lambda: xdotool_search(*search), "a window (xdotool search " + " ".join(search) + ")", seconds)[0]


def focus(window, seconds=20):
    """Gives the window the keyboard focus, retrying through X errors."""
    def focus_once():
        try:
            return subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True,
                                  env=XDOTOOL_ENV, timeout=5).returncode == 0
        except subprocess.TimeoutExpired:
            return False
    wait_for(focus_once, f"the focus on window {window}", seconds)


def application_of(pid):
    """The application in the accessibility tree that process `pid` runs."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "calculator" and app.get_process_id() == pid:
            return app
    return None


def application_of_window(window):
    pid = int(xdotool("getwindowpid", window).strip())
    return wait_for(lambda: application_of(pid), f"the application of window {window} in the accessibility tree")


def has_keyboard(app):
    """Whether one of the application's windows is active, as AT-SPI reports it:
    Qt's own word that key events now reach it."""
    return any(child is not None and child.getState().contains(pyatspi.STATE_ACTIVE) for child in app)


def type_keys(window, keys, app=None):
    """Real X key events into the window, once it has the keyboard. `app` is
    the application that shows it, when the window is not its own (a
    compositor's output)."""
    if app is None:
        app = application_of_window(window)

    def focused():
        # Asked again now and then: a focus set while the window was still
        # being shown can be lost on the way.
        focus(window)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if has_keyboard(app):
                return True
            time.sleep(0.1)
        return False
    wait_for(focused, f"the keyboard for window {window} (its active state through AT-SPI)", 60)
    if keys:
        xdotool("type", "--delay", "40", keys)


def start(*arguments, **popen_arguments):
    """Starts the calculator with `arguments`; returns its process, its window
    and its application in the accessibility tree, with the 21 buttons there."""
    process, window = calculator_window.start([CALCULATOR, *arguments], **popen_arguments)
    app = wait_for(lambda: application_of(process.pid), "the calculator in the accessibility tree")
    wait_for(lambda: len(controls(app, pyatspi.ROLE_PUSH_BUTTON)) == 21, "the 21 buttons")
    return process, window, app


def error_boxes():
    """Visible windows captioned with the application's title."""
    return xdotool_search("--name", "^calculator$")


def main():
    app_process, window, app = start()
    try:
        title = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True,
                               text=True, env=XDOTOOL_ENV).stdout.strip()
        check(title == '_NET_WM_NAME(UTF8_STRING) = "計算機"', f"the window is titled 計算機: {title}")
        buttons = {b.name for b in controls(app, pyatspi.ROLE_PUSH_BUTTON)}
        check(len(buttons) == 21 and "" not in buttons, f"21 distinct spoken button names: {sorted(buttons)}")
        check({"左括號", "右括號", "退格", "等於"} <= buttons, "parentheses, backspace and = have Chinese names")
        fields = {f.name for f in controls(app, pyatspi.ROLE_TEXT)}
        check(fields == {"請輸入算式", "狀態", "後序表示法", "運算值"}, f"the four fields are named by their labels: {fields}")

        type_keys(window, "(1+2)*3=")
        expect_field(app, "運算值", "9", "result text is 9")
        expect_field(app, "請輸入算式", "(1+2)*3", "typed entry shows (1+2)*3")
        expect_field(app, "後序表示法", "1,2,+,,3,*,", "postfix text is 1,2,+,,3,*,")

        type_keys(window, "c1/0=")
        box = wait_for(error_boxes, "the error box")[0]
        labels = [n.name for n in descendants(app) if n.getRole() == pyatspi.ROLE_LABEL]
        check("Floating point division by zero." in labels, f"error box says the division by zero: {labels}")
        expect_field(app, "後序表示法", "1,0,/,", "postfix text of 1/0 is shown")
        expect_field(app, "運算值", "9", "result text is kept after the error")
        focus(box)
        xdotool("key", "Return")
        wait_for(lambda: not error_boxes(), "closing the error box")
        check(True, "the error box closed with Enter on OK")

        type_keys(window, "c2^10=")
        expect_field(app, "運算值", "1024", "the window works after the box: 2^10 = 1024")

        # A paste through the X clipboard, full-width forms and all.
        subprocess.run(["xclip", "-selection", "clipboard"], input="（1＋2）×3=", text=True,
                       check=True, env=XDOTOOL_ENV)
        type_keys(window, "c")
        xdotool("key", "--clearmodifiers", "ctrl+v")
        expect_field(app, "請輸入算式", "(1+2)*3", "the pasted entry shows (1+2)*3")
        expect_field(app, "運算值", "9", "the pasted final = calculated 9")

        type_keys(window, "c1/4=")
        point = decimal_point()
        expect_field(app, "運算值", f"0{point}25", f"1/4 shows the locale's separator {point!r}")
    finally:
        app_process.terminate()
        app_process.wait(timeout=10)
    if FAILURES:
        raise SystemExit(f"FAIL: {len(FAILURES)} check(s) failed")
    print("PASS: typed with real key events, read back through AT-SPI")


if __name__ == "__main__":
    main()
