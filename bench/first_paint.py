#!/usr/bin/env python3
"""First paint, memory and key costs of the calculator next to a bare Qt window
with the same widgets, on a private Xvfb display.

    bench/first_paint.py [--runs 15] [--keys 10] [--probe PATH] [--before [LABEL=]PATH ...]
                         [NAME=VALUE ...]

Runs first_paint_probe for the two windows in turn (interleaved, so a busy
machine slows both alike) and prints the medians and the ratios. NAME=VALUE
pairs go into the probe's environment (e.g. XDG_CURRENT_DESKTOP=GNOME).
"""
import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PROBE = os.path.join(HERE, "..", "build", "default", "bench", "first_paint_probe")


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb could not start")
    return server, ":" + number


def fields(line):
    return {k: v for k, v in (item.split("=", 1) for item in line.split() if "=" in item)}


def first_paint(probe, window, env):
    env = dict(env, FIRST_PAINT_LAUNCH_NS=str(time.clock_gettime_ns(time.CLOCK_MONOTONIC)))
    start = time.perf_counter()
    process = subprocess.Popen([probe, window], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    output = process.stdout.read()
    _, status, _ = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    process.returncode = os.waitstatus_to_exitcode(status)
    values = fields(output)
    if "paint_ms" not in values:
        sys.exit(f"{window}: no paint reported: {output}")
    return wall, values


def key_costs(probe, window, env, keys):
    process = subprocess.Popen([probe, window, "--keys", str(keys)], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    values = fields(process.stdout.readline())
    subprocess.run(["xdotool", "windowfocus", "--sync", values["window"]], env=env, check=True)
    time.sleep(0.3)
    costs = []
    for i in range(keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", str((i + 1) % 10)], env=env,
                       check=True)
        costs.append(float(fields(process.stdout.readline())["key_us"]))
        time.sleep(0.05)
    process.wait(timeout=10)
    return costs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--keys", type=int, default=10)
    parser.add_argument("--probe", default=DEFAULT_PROBE)
    parser.add_argument("--before", action="append", default=[], metavar="[LABEL=]PROBE",
                        help="another build's probe, run as one more column (repeatable)")
    parser.add_argument("environment", nargs="*")
    args = parser.parse_args()
    # (column, probe, window)
    columns = [("calculator", args.probe, "calculator"), ("bare", args.probe, "bare")]
    for i, item in enumerate(args.before):
        label, _, path = item.rpartition("=")
        columns.append((label or f"before{i + 1 if i else ''}", path, "calculator"))
    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display)
        env.update(item.split("=", 1) for item in args.environment)
        for _, probe, window in columns:  # fills the file cache
            first_paint(probe, window, env)
        runs = {column: [] for column, _, _ in columns}
        for i in range(args.runs):
            order = columns[i % len(columns):] + columns[:i % len(columns)]
            for column, probe, window in order:
                runs[column].append(first_paint(probe, window, env))
        median = {column: {} for column in runs}
        for column, results in runs.items():
            median[column]["wall_ms"] = statistics.median(r[0] for r in results)
            for key in ("launch_ms", "cpu_ms", "paint_ms", "application_ms", "window_ms", "shown_ms",
                        "rss_kb", "hwm_kb"):
                # An older probe may not report every figure.
                values = [float(r[1][key]) for r in results if key in r[1]]
                median[column][key] = statistics.median(values) if values else math.nan
        print(f"{args.runs} interleaved runs, medians; ratio = column / bare")
        header = "".join(f"{column:>12}{'ratio':>7}" for column in runs if column != "bare")
        print(f"{'':16}{'bare':>12}{header}")
        for key in median["bare"]:
            b = median["bare"][key]
            row = "".join(f"{median[c][key]:12.2f}{median[c][key] / b:7.3f}"
                          for c in runs if c != "bare")
            print(f"{key:16}{b:12.2f}{row}")
        if args.keys > 1:
            for column, probe, window in columns:
                costs = key_costs(probe, window, env, args.keys)
                later = statistics.median(costs[1:])
                print(f"{column} keys: first {costs[0] / 1000:.2f} ms, later (median) "
                      f"{later / 1000:.2f} ms, first/later {costs[0] / later:.2f}")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
