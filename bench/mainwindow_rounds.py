#!/usr/bin/env python3
"""Rounds of bench_mainwindow beside another build of it (the program as it stood), run in turn.

Usage: bench/mainwindow_rounds.py BUILD_DIR OTHER_BUILD_DIR [rounds] [sizes...]
Both builds run the same bench_mainwindow source. For each size and round the other build runs
first, then this one; prints min / median / max of every figure for both, with the one-minute
load average seen at the start of the runs.
"""
import os, re, statistics, subprocess, sys

build, other = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
sizes = [int(s) for s in sys.argv[4:]] or [100000, 1000000]
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
# "name  N ms" or "name  N MB", a timed step followed by "  cpu M ms" (the process's CPU time).
line = re.compile(r"^(.+?)\s+([0-9.]+) (ms|MB)(?:\s+cpu\s+([0-9.]+) ms)?$")


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def run(build_dir):
    out = subprocess.run([os.path.join(build_dir, "bench", "bench_mainwindow"), str(size)], env=env,
                         capture_output=True, text=True, check=True).stdout
    if "NOT PAINTED" in out or "NOT EXPOSED" in out:
        sys.exit(f"{build_dir}: a step was not painted\n{out}")
    figures = {}
    for m in filter(None, map(line.match, out.splitlines())):
        figures[m.group(1).strip()] = float(m.group(2))
        if m.group(4):
            figures[m.group(1).strip() + " [cpu]"] = float(m.group(4))
    return figures


def spread(values):
    return f"{min(values):8.1f} {statistics.median(values):8.1f} {max(values):8.1f}"


for size in sizes:
    seen = {build: {}, other: {}}
    loads = []
    for _ in range(rounds):
        for build_dir in (other, build):
            loads.append(load())
            for name, value in run(build_dir).items():
                seen[build_dir].setdefault(name, []).append(value)
    print(f"\n{size} assets, {rounds} rounds (min / median / max); load average {spread(loads)}")
    print(f"  {'':42s} {'before':>26s}   {'now':>26s}")
    for name, values in seen[build].items():
        before = seen[other].get(name)
        print(f"  {name:42s} {spread(before) if before else '':>26s}   {spread(values)}")
