#!/usr/bin/python3
"""The steps window on a real X server: F2 after (1+2)*3= opens 運算步驟, its
two tables are read row by row through AT-SPI, and Ctrl+C in it puts both
tables on the X clipboard as tab-separated text."""

import subprocess

import pyatspi

import end_to_end as e2e

# Values in a stack are set apart as the locale's numbers allow: by "; "
# where the decimal separator is a comma.
STACK_SEPARATOR = "; " if e2e.decimal_point() == "," else ", "

CONVERSION = [
    ["(", "放入運算子堆疊", "(", ""],
    ["1", "寫到輸出", "(", "1"],
    ["+", "放入運算子堆疊", "( +", "1,"],
    ["2", "寫到輸出", "( +", "1,2"],
    [")", "取出「+」寫到輸出，取出「(」", "", "1,2,+,"],
    ["*", "放入運算子堆疊", "*", "1,2,+,,"],
    ["3", "寫到輸出", "*", "1,2,+,,3"],
    ["=", "取出「*」寫到輸出", "", "1,2,+,,3,*,"],
]
EVALUATION = [
    ["1", "放入數值堆疊", "1"],
    ["2", "放入數值堆疊", f"1{STACK_SEPARATOR}2"],
    ["+", "1 + 2 = 3", "3"],
    ["3", "放入數值堆疊", f"3{STACK_SEPARATOR}3"],
    ["*", "3 * 3 = 9", "9"],
    ["結果", "9", "9"],
]


def table_rows(app, name):
    """The rows of the table named `name`, each as its cells' names; None
    while the table is not in the tree or still empty."""
    for node in e2e.descendants(app):
        if node.name == name and node.getRole() == pyatspi.ROLE_TABLE:
            table = node.queryTable()
            if table.nRows == 0:
                return None
            return [[table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
                    for row in range(table.nRows)]
    return None


def steps_window_shown():
    return e2e.xdotool_search("--name", "^運算步驟$")


def clipboard():
    try:
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                              text=True, env=e2e.XDOTOOL_ENV, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return ""


def clipboard_unless(old):
    """The clipboard's text once it is no longer `old`, else None."""
    text = clipboard()
    return None if text == old else text


def tab_separated(title, header, rows):
    return "".join("\t".join(cells) + "\n" for cells in [[title], header, *rows])


def main():
    process, window, app = e2e.start("--no-history")
    try:
        e2e.type_keys(window, "(1+2)*3=")
        e2e.expect_field(app, "運算值", "9", "(1+2)*3 shows 9")

        e2e.xdotool("key", "--clearmodifiers", "F2")
        shown = e2e.wait_for(steps_window_shown, "the steps window after F2")
        conversion = e2e.wait_for(lambda: table_rows(app, "轉換"), "the table 轉換 in the accessibility tree")
        e2e.check(conversion == CONVERSION, f"轉換 reads row by row: {conversion}")
        evaluation = e2e.wait_for(lambda: table_rows(app, "計算"), "the table 計算 in the accessibility tree")
        e2e.check(evaluation == EVALUATION, f"計算 reads row by row: {evaluation}")
        e2e.expect_field(app, "後序表示法", conversion[-1][3], "the last conversion row is the postfix field")

        expected = (tab_separated("轉換", ["讀入", "動作", "運算子堆疊", "輸出"], CONVERSION) + "\n" +
                    tab_separated("計算", ["欄位", "運算", "數值堆疊"], EVALUATION))
        subprocess.run(["xclip", "-selection", "clipboard"], input="old", text=True, check=True,
                       env=e2e.XDOTOOL_ENV)
        e2e.focus(shown[0])
        e2e.xdotool("key", "--clearmodifiers", "ctrl+c")
        copied = e2e.wait_for(lambda: clipboard_unless("old"), "the steps on the X clipboard")
        e2e.check(copied == expected, f"Ctrl+C put both tables on the X clipboard: {copied!r}")

        e2e.focus(shown[0])
        e2e.xdotool("key", "Escape")
        e2e.wait_for(lambda: not steps_window_shown(), "closing the steps window with Escape")
        e2e.check(True, "Escape closed the steps window")
    finally:
        process.terminate()
        process.wait(timeout=10)
    if e2e.FAILURES:
        raise SystemExit(f"FAIL: {len(e2e.FAILURES)} check(s) failed")
    print("PASS: the steps of (1+2)*3 read through AT-SPI and copied through the X clipboard")


main()
