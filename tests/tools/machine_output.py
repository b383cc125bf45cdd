"""The program's --format csv and json outputs of the bundled day, read as
other programs read them (Python's csv and json modules, pandas where it is
installed), checked column by column against the text form.

usage: machine_output.py ZUSTOCK README
"""
import csv
import io
import json
import re
import subprocess
import sys

ZUSTOCK = sys.argv[1]
failures = []


def run(*args):
    r = subprocess.run([ZUSTOCK, *args], capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"zustock {' '.join(args)}: status {r.returncode}: {r.stderr}")
    return r.stdout


def check(cond, what):
    if not cond:
        failures.append(what)


def number(text):
    """A display cell as the CSV holds it: the number, '' for no value."""
    if text == "--":
        return ""
    return text.lstrip("+").rstrip("%")


def iso_date(yyyymmdd):
    return f"{yyyymmdd[:4]}-{yyyymmdd[4:6]}-{yyyymmdd[6:]}"


def csv_rows(text, columns):
    reader = csv.DictReader(io.StringIO(text))
    check(reader.fieldnames == columns, f"columns {reader.fieldnames} != {columns}")
    return list(reader)


def same(a, b):
    """Equal as numbers when both are numbers, else as texts."""
    try:
        return float(a) == float(b)
    except ValueError:
        return a == b


def compare(name, csv_row, text_cells, columns):
    for col, cell in zip(columns, text_cells):
        check(same(csv_row[col], cell), f"{name}: {col} {csv_row[col]!r} != {cell!r} of the text form")


def pandas_check(name, text, columns, numeric, dates):
    try:
        import pandas
    except ImportError:
        return
    frame = pandas.read_csv(io.StringIO(text))
    check(list(frame.columns) == columns, f"{name}: pandas columns {list(frame.columns)}")
    for col in numeric:
        check(pandas.api.types.is_numeric_dtype(frame[col]), f"{name}: pandas reads {col} as {frame[col].dtype}")
    for col in dates:
        parsed = pandas.to_datetime(frame[col], format="%Y-%m-%d", errors="coerce")
        check(parsed.notna().all(), f"{name}: pandas cannot read every {col} as a date")


# bars: every column of the text form, the dates made ISO.
BARS = ["trade_date", "date", "time", "open", "high", "low", "close", "volume"]
for args in (["TX202108"], ["--freq", "60", "TX202108"], ["--freq", "5", "TXO202108C17200"]):
    text = run("bars", *args).splitlines()[1:]
    out = run("bars", "--format", "csv", *args)
    rows = csv_rows(out, BARS)
    check(len(rows) == len(text), f"bars {args}: {len(rows)} rows, text {len(text)}")
    for row, line in zip(rows, text):
        cells = line.split()
        compare(f"bars {args}", row, [iso_date(cells[0]), iso_date(cells[1])] + cells[2:], BARS)
    pandas_check(f"bars {args}", out, BARS, BARS[3:], BARS[:2])
    check(json.loads(run("bars", "--format", "json", *args)) == [
        {k: (float(v) if k not in ("trade_date", "date", "time") else v) for k, v in r.items()} for r in rows],
        f"bars {args}: json differs from csv")

# ticks: the text columns, and each record's two dates.
TICKS = ["index", "trade_date", "date", "time", "price", "volume", "day_volume", "bid", "ask"]
for symbol in ("TX202108", "9958"):
    text = run("ticks", symbol).splitlines()[1:]
    out = run("ticks", "--format", "csv", symbol)
    rows = csv_rows(out, TICKS)
    check(len(rows) == len(text), f"ticks {symbol}: {len(rows)} rows, text {len(text)}")
    for row, line in zip(rows, text):
        cells = [number(c) for c in line.split()]
        compare(f"ticks {symbol}", row, cells, ["index", "time", "price", "volume", "day_volume", "bid", "ask"])
        # A night-session trade lies on a calendar day before its trading date.
        check((row["time"] >= "14:00:00" or row["time"] < "06:00:00") == (row["date"] < row["trade_date"])
              or symbol == "9958", f"ticks {symbol}: {row['date']} {row['time']} of trading date {row['trade_date']}")
    pandas_check(f"ticks {symbol}", out, TICKS, ["index", "price", "volume", "day_volume"], ["trade_date", "date"])
after_midnight = [r for r in csv_rows(run("ticks", "--format", "csv", "TX202108"), TICKS) if r["time"] < "05:00:00"]
check(after_midnight and after_midnight[0]["date"] == "2021-07-24", "ticks: a trade after midnight is of 2021-07-24")

# board: the id and the cells right of the name, as numbers.
BOARD = ["id", "name", "last", "change", "change_pct", "volume", "bid", "ask", "open", "high", "low", "time"]
text = run("board", "--at", "10:00").splitlines()[1:]
out = run("board", "--at", "10:00", "--format", "csv")
rows = csv_rows(out, BOARD)
check(len(rows) == len(text), f"board: {len(rows)} rows, text {len(text)}")
for row, line in zip(rows, text):
    cells = line.split()
    check(row["id"] == cells[0] and line[17:].startswith(row["name"]), f"board: {row['id']} {row['name']!r}")
    compare(f"board {row['id']}", row, [number(c) for c in cells[-10:]], BOARD[2:])
pandas_check("board", out, BOARD, ["last", "change", "change_pct", "volume", "bid", "open"], [])
check([r["id"] for r in json.loads(run("board", "--at", "10:00", "--format", "json"))] == [r["id"] for r in rows],
      "board: json rows differ")

# info: the ids and numbers of each text line.
INFO = ["id", "short_id", "name", "exchange", "symbol_type", "decimals", "spread_type", "currency", "sections"]
text = run("info").splitlines()
rows = csv_rows(run("info", "--format", "csv"), INFO)
check(len(rows) == len(text), f"info: {len(rows)} rows, text {len(text)}")
for row, line in zip(rows, text):
    m = re.search(r"exch (\d+)  type (\d+)  decimals (\d+)  spread (\d+)  currency (\S*)", line)
    check(line.split()[:2] == [row["id"], row["short_id"]] and m is not None, f"info: {line}")
    if m:
        compare(f"info {row['id']}", row, m.groups(), INFO[3:8])

# replay: one record per update line, the trade's price and volume as the text shows them.
window = ["--from", "08:45", "--to", "08:46", "TX202108", "TXO202108C17200"]
text = run("replay", *window).splitlines()
REPLAY = ["trade_date", "date", "time", "symbol", "event", "trade_price", "trade_volume", "bid", "bid_volume",
          "ask", "ask_volume", "last", "change", "change_pct", "day_volume", "open", "high", "low"]
rows = csv_rows(run("replay", "--format", "csv", *window), REPLAY)
check(len(rows) == len(text) > 0, f"replay: {len(rows)} rows, text {len(text)}")
for row, line in zip(rows, text):
    m = re.match(r"(\S+)  (\S+)  trade (\S+) x (\d+)", line)
    check(m is not None and [row["time"], row["symbol"], row["trade_price"], row["trade_volume"]] == list(m.groups()),
          f"replay: {line} / {row}")
objects = [json.loads(line) for line in run("replay", "--format", "json", *window).splitlines()]
check(len(objects) == len(rows) and all(isinstance(o["day_volume"], int) for o in objects), "replay: json lines")

# chain: the header's values on every row, then the cells of each strike.
CELLS = ["last", "time", "chg", "vol", "iv_pct", "delta", "gamma", "theta", "vega", "theo"]
CHAIN = (["product", "month", "underlying", "underlying_last", "remaining_days", "rate_pct"] +
         ["call_" + c for c in CELLS] + ["strike"] + ["put_" + c for c in CELLS] +
         ["call_stale", "call_iv_reason", "put_stale", "put_iv_reason"])
chain_args = ["--at", "10:00", "--strikes", "16800-17600", "TXO", "202108"]
text = run("chain", *chain_args).splitlines()
out = run("chain", "--format", "csv", *chain_args)
rows = csv_rows(out, CHAIN)
# The text has the header, CALLS/PUTS and title lines before the rows, the legend after.
check(len(rows) == len(text) - 4 > 0, f"chain: {len(rows)} rows, text {len(text) - 4}")
head = re.match(r"(\S+) (\d+)  underlying (\S+) (\S+)  remaining days (\S+) \(to [^)]*\)  rate (\S+)%", text[0])
for row, line in zip(rows, text[3:-1]):
    compare("chain header", row, head.groups(), CHAIN[:6])
    # A stale time's "*" and a reason in place of the iv have columns of their own.
    cells = ["" if c in ("below", "above", "nolast", "expired") else number(c.rstrip("*")) for c in line.split()]
    compare(f"chain {row['strike']}", row, cells, CHAIN[6:])
pandas_check("chain", out, CHAIN, ["strike", "call_last", "put_delta", "rate_pct"], [])

# margin: each order's margin as the text line gives it.
orders = ["TX202108:2", "TX202108/TX202109", "sell:TXO202108C17200", "buy:TXO202108P17200:3"]
text = run("margin", "--at", "10:00", *orders).splitlines()
MARGIN = ["order", "kind", "side", "symbol", "second_symbol", "quantity", "price", "second_price", "margin"]
rows = csv_rows(run("margin", "--at", "10:00", "--format", "csv", *orders), MARGIN)
check([r["order"] for r in rows] == orders, "margin: orders")
for row, line in zip(rows, text):
    check(re.search(r"margin (\d+)", line).group(1) == row["margin"] and line.startswith(
        ("buy " if row["side"] == "buy" else "sell " if row["side"] == "sell" else "") + row["symbol"]),
        f"margin: {line} / {row}")

# The README's samples of these outputs are what the program prints.
readme = open(sys.argv[2], encoding="utf-8").read()
for block in re.findall(r"```text\n\$ zustock ([^\n]*--format[^\n]*)\n(.*?)```", readme, re.S):
    command, sample = block
    check(run(*command.split()) == sample, f"README sample of 'zustock {command}' differs from the output")
check("$ zustock bars --format csv" in readme, "README: no CSV sample")

if failures:
    print("\n".join(failures[:40]))
    sys.exit(1)
print("machine-readable outputs agree with the text form")
