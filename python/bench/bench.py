"""Costs of the Python package against the C++ it runs (medians of repeated runs).

  PYTHONPATH=build/release/python taskset -c 3 /usr/bin/python3 python/bench/bench.py [repeats]

ticks() and bars() of TX202108 against the same C++ work (session, replay, reading the
key into columns) plus one numpy copy of the result's columns; board() of the bundled
symbols against the program's `board` run in process (zustock._zustock.run_program).
"""
import statistics
import sys
import time

import numpy as np

import zustock
from zustock import _zustock

repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 15


def median_seconds(call):
    runs = []
    for _ in range(repeats):
        begin = time.perf_counter()
        call()
        runs.append(time.perf_counter() - begin)
    return statistics.median(runs)


def copy_seconds(frame):
    columns = [frame[c].to_numpy() for c in frame.columns] + [frame.index.asi8]
    return median_seconds(lambda: [np.copy(c) for c in columns])


day = zustock.open()
raw = day._day
rows = []
for name, python_call, what, minutes in (
        ("ticks TX202108", lambda: day.ticks("TX202108"), "ticks", 0),
        ("bars TX202108 1-minute, whole day", lambda: day.bars("TX202108", freq=1), "bars", 1),
        ("bars TX202108 5-minute, whole day", lambda: day.bars("TX202108", freq=5), "bars", 5)):
    frame = python_call()
    native, count = raw.native_seconds(what, "TX202108", minutes, repeats)
    assert count == len(frame)
    base = statistics.median(native) + copy_seconds(frame)
    through = median_seconds(python_call)
    rows.append((name, len(frame), base, through))

board = median_seconds(lambda: day.board())
status, _, _ = _zustock.run_program(["board"])
assert status == 0
program = median_seconds(lambda: _zustock.run_program(["board"]))
rows.append(("board (python) vs the program's board", len(day.board()), program, board))

print(f"{'call':40} {'rows':>7} {'C++ (+copy) ms':>15} {'python ms':>10} {'ratio':>6}")
for name, count, base, through in rows:
    print(f"{name:40} {count:7} {base * 1e3:15.2f} {through * 1e3:10.2f} {through / base:6.2f}")
