#!/usr/bin/python3
"""The windows as a screen reader finds them over AT-SPI: each window's role
and name, and every control's role, name and key binding, read from outside
while the real program runs on a real X server."""

import re
import subprocess

import pyatspi

import end_to_end as e2e



def window(app, role, name):
    for child in app:
        if child is not None and child.getRole() == role and child.name == name:
            return child
    return None


def key_binding(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None
    return action.getKeyBinding(0) if action.nActions > 0 else None


def rows(node, roles):
    """(role, name, key binding) of every descendant with one of `roles`."""
    return {(n.getRoleName(), n.name, key_binding(n))
            for n in e2e.descendants(node) if n.getRole() in roles}


def check_rows(found, expected, what):
    for row in sorted(expected - found):
        e2e.check(False, f"{what}: {row} (found {sorted(r for r in found if r[1] == row[1])})")
    e2e.check(expected <= found, f"{what}: {len(expected)} controls as expected")


# The calculator: roles, names (the captions without their padding) and the
# key each button is pressed with, in AT-SPI's "mnemonic;path;accelerator".
CALCULATOR_ROWS = {
    ("label", "請輸入算式", None), ("label", "狀態", None),
    ("label", "後序表示法", None), ("label", "運算值", None),
    ("text", "請輸入算式", "")} | {
    ("push button", name, f";;{key}") for name, key in [
        ("0", "0"), ("1", "1"), ("2", "2"), ("3", "3"), ("4", "4"), ("5", "5"), ("6", "6"),
        ("7", "7"), ("8", "8"), ("9", "9"), ("小數點", "."), ("加", "+"), ("減", "-"),
        ("乘", "*"), ("除", "/"), ("次方", "^"), ("等於", "="), ("清除", "C"),
        ("左括號", "("), ("右括號", ")"), ("退格", "BackSpace")]} | {
    ("notification", "", None)}

HISTORY_ROWS = {
    ("list", "歷史紀錄", None),
    ("push button", "叫回算式", ";;Return"), ("push button", "插入結果", ";;Ins"),
    ("push button", "複製", ";;Ctrl+C"), ("push button", "刪除", ";;Del"),
    ("push button", "全部清除…", "")}

def main():
    process, xid, app = e2e.start()
    try:
        frame = e2e.wait_for(lambda: window(app, pyatspi.ROLE_FRAME, "計算機"),
                             "the calculator as a frame named 計算機")
        e2e.wait_for(lambda: len(e2e.controls(frame, pyatspi.ROLE_PUSH_BUTTON)) == 21, "the 21 buttons")
        check_rows(rows(frame, {pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON,
                                pyatspi.ROLE_NOTIFICATION}),
                   CALCULATOR_ROWS, "the calculator")
        inner_frames = [n.name for n in e2e.descendants(frame) if n.getRole() == pyatspi.ROLE_FRAME]
        e2e.check(not inner_frames, f"no control inside the calculator is a frame: {inner_frames}")
        # The fields name their menu; a menu item's name is its text alone.
        entry = [n for n in e2e.controls(frame, pyatspi.ROLE_TEXT) if n.name == "請輸入算式"]
        e2e.check(bool(entry) and "右鍵" in entry[0].description,
                  f"the entry field's description names its menu: {entry[0].description if entry else None!r}")

        e2e.type_keys(xid, "")
        e2e.xdotool("key", "--clearmodifiers", "ctrl+h")
        history = e2e.wait_for(lambda: window(app, pyatspi.ROLE_FRAME, "歷史紀錄"),
                               "the history window as a frame named 歷史紀錄")
        check_rows(rows(history, {pyatspi.ROLE_LIST, pyatspi.ROLE_PUSH_BUTTON}), HISTORY_ROWS,
                   "the history window")
        e2e.xdotool("key", "Escape")

        e2e.type_keys(xid, "")
        e2e.xdotool("key", "F1")
        help_window = e2e.wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, "說明"),
                                   "the help window as a dialog named 說明")
        lists = [n for n in e2e.controls(help_window, pyatspi.ROLE_LIST) if n.name == "按鍵"]
        e2e.check(bool(lists), "the help holds the key list, named 按鍵")
        # Under X11 Qt binds F16 and F18 (old workstations' Copy and Paste
        # keys) besides Ctrl+C and Ctrl+V; no keyboard in use has them.
        cells = [n.name for n in e2e.controls(help_window, pyatspi.ROLE_LIST_ITEM)]
        e2e.check(any(cell.startswith("Ctrl+V") and "：貼上算式" in cell for cell in cells)
                  and any(cell.startswith("Ctrl+H：") for cell in cells),
                  f"the help's rows read as key：what it does, Ctrl+V and Ctrl+H among them: {cells}")
        e2e.check(not [cell for cell in cells if re.search(r"\bF1[3-9]\b|\bF[23]\d\b", cell)],
                  f"and no key above F12: {[cell for cell in cells if 'F' in cell]}")
        e2e.xdotool("key", "ctrl+w")

        # The settings' choices named by their words alone: the Alt key is
        # their key binding, not part of the name.
        e2e.type_keys(xid, "")
        e2e.xdotool("key", "--clearmodifiers", "ctrl+comma")
        settings_window = e2e.wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, "設定"),
                                       "the settings window as a dialog named 設定")
        named = [n.name for n in e2e.descendants(settings_window)
                 if n.getRole() in {pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_RADIO_BUTTON,
                                    pyatspi.ROLE_CHECK_BOX}]
        e2e.check("固定小數位數" in named and "只保存最近的" in named,
                  f"the spin boxes are named without a raw &: {named}")
        e2e.check(named and not [n for n in named if "&" in n or re.search(r"\([A-Z]\)", n)],
                  f"and no choice's name carries its Alt key: {named}")
        e2e.xdotool("key", "Escape")
        # (A menu is no child of the application in Qt's tree; the menu items'
        # keys are checked in the window tests, MenuItemsShowTheirKeys.)

    finally:
        process.terminate()
        process.wait(timeout=30)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: every window and control has its role, name and key")


if __name__ == "__main__":
    main()
