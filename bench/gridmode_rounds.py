#!/usr/bin/env python3
"""Rounds of the list and query benchmarks beside the floor, run in the same round.

Usage: bench/gridmode_rounds.py BUILD_DIR FLOOR_CPP [rounds] [sizes...]
Builds the floor once, then for each size and round runs the floor, bench_mainwindow,
bench_query and the depreciation runs through their form (bench_zcgetold SIZE form), and prints min / median / max of every figure with the floor's figures beside.
"""
import os, re, statistics, subprocess, sys, tempfile

build, floor_cpp = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
sizes = [int(s) for s in sys.argv[4:]] or [10000, 100000, 1000000]
scratch = tempfile.mkdtemp(prefix="gridmode-bench-")
floor = os.path.join(scratch, "floor")
subprocess.run(["g++", "-O2", "-std=c++20", floor_cpp, "-lsqlite3", "-lxlsxwriter", "-o", floor], check=True)
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
line = re.compile(r"^(.+?)\s+([0-9.]+) (ms|MB)$")


def run(cmd, cwd=None):
    out = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, text=True, check=True).stdout
    figures = {}
    for text in out.splitlines():
        m = line.match(text.strip())
        if m:
            figures[m.group(1).strip()] = float(m.group(2))
        for pair in re.findall(r"(\w+)=([0-9.]+)", text):
            figures["floor " + pair[0]] = float(pair[1])
    return figures


for size in sizes:
    seen = {}
    for _ in range(rounds):
        for cmd, cwd in (([floor, str(size)], scratch),
                         ([os.path.join(build, "bench", "bench_mainwindow"), str(size)], None),
                         ([os.path.join(build, "bench", "bench_query"), str(size)], None),
                         ([os.path.join(build, "bench", "bench_zcgetold"), str(size), "form"], None)):
            for name, value in run(cmd, cwd).items():
                seen.setdefault(name, []).append(value)
    print(f"\n{size} assets, {rounds} rounds (min / median / max)")
    for name, values in seen.items():
        print(f"  {name:45s} {min(values):9.1f} {statistics.median(values):9.1f} {max(values):9.1f}")
