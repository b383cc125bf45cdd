#!/usr/bin/env python3
"""Each example host's output against the program's on the bundled day.
Usage: check.py <folder of the example programs> <zustock program>"""
import csv
import io
import re
import subprocess
import sys

folder, program = sys.argv[1], sys.argv[2]
failures = []


def run(*args):
    return subprocess.run(list(args), check=True, capture_output=True, text=True).stdout


def zustock(*args):
    return run(program, *args)


def expect(name, got, want):
    if got != want:
        failures.append("%s: %r, the program says %r" % (name, got, want))


# field_text: the last price at 10:00 as the board shows it.
board = list(csv.DictReader(io.StringIO(zustock("board", "--at", "10:00:00", "--fields", "id,last,volume,time",
                                                "--format", "csv", "TX202108"))))[0]
expect("field_text", run(folder + "/example_field_text"), "TX202108.TF last %s\n" % board["last"])

# follow_changes: one line per notification from 09:59:57 to 10:00:00, as
# many as the replay command prints, ending on the board's cells at 10:00.
lines = run(folder + "/example_follow_changes").splitlines()
replayed = zustock("replay", "--from", "09:59:57", "--to", "10:00:00", "TX202108").splitlines()
expect("follow_changes lines", len(lines), len(replayed))
last = re.search(r"last=(\S+) volume=(\S+) time=(\S+)$", lines[-1]) if lines else None
expect("follow_changes last line", last.groups() if last else None, (board["last"], board["volume"], "10:00:00"))
expect("follow_changes marks", all(" quote 1 " in line for line in lines), True)

# five_minute_bars: the bars command's 5-minute bars, every one.
bars = [line.split() for line in run(folder + "/example_five_minute_bars").splitlines()]
program_bars = list(csv.DictReader(io.StringIO(zustock("bars", "--freq", "5", "--format", "csv", "TX202108"))))
expect("five_minute_bars count", len(bars), len(program_bars))
for mine, theirs in zip(bars, program_bars):
    want = [theirs["trade_date"].replace("-", ""), theirs["time"].replace(":", ""), theirs["open"], theirs["high"],
            theirs["low"], theirs["close"], theirs["volume"]]
    if mine != want:
        expect("five_minute_bars bar", mine, want)
        break

# atm_pair: the chain's implied volatilities at the strike nearest the underlying.
pair = run(folder + "/example_atm_pair").splitlines()
strike = pair[0].split()[1]
chain = zustock("chain", "--at", "10:00:00", "--strikes", strike + "-" + strike, "TXO", "202108").splitlines()
header = next(i for i, line in enumerate(chain) if " strike " in " " + line + " ")
titles, row = chain[header].split(), chain[header + 1].split()
middle = titles.index("strike")
call_iv = row[titles.index("iv%")]
put_iv = row[middle + 1 + titles[middle + 1:].index("iv%")]
expect("atm_pair call", pair[1].split()[-1], call_iv)
expect("atm_pair put", pair[2].split()[-1], put_iv)

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print("4 examples agree with the program")
