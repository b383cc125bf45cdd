"""The frames equal the program's CSV output for the same command."""
import io

import numpy as np
import pandas as pd
import pytest

from conftest import program


def csv(*args):
    return pd.read_csv(io.StringIO(program(*args, "--format", "csv")), keep_default_na=False, na_values=[""])


def stamps(frame):
    # The program writes a trade at midnight without its time (the key shows a time of 0 as none).
    local = pd.to_datetime(frame["date"] + " " + frame["time"].fillna("00:00:00"))
    return list(local.dt.tz_localize("Asia/Taipei"))


def same_numbers(mine, theirs):
    return np.array_equal(np.asarray(mine, dtype=float), np.asarray(theirs, dtype=float), equal_nan=True)


@pytest.mark.parametrize("at", ["10:00", "01:00", None])
def test_board(day, at):
    expected = csv("board", *(["--at", at] if at else []))
    board = day.board(at=at)
    assert list(board["id"]) == list(expected["id"]) and list(board["name"]) == list(expected["name"])
    for column in ("last", "change", "change_pct", "volume", "bid", "ask", "open", "high", "low"):
        assert same_numbers(board[column], expected[column]), column
    shown = [t.strftime("%H:%M:%S") if t is not None else "" for t in board["time"]]
    assert shown == list(expected["time"].fillna(""))


@pytest.mark.parametrize("symbol, at", [("TX202108", None), ("TXO202108C17200", "09:00"), ("9958.TW", None)])
def test_ticks(day, symbol, at):
    expected = csv("ticks", *(["--at", at] if at else []), symbol)
    ticks = day.ticks(symbol, at=at)
    assert list(ticks.index) == stamps(expected)
    assert list(ticks["trade_date"].dt.strftime("%Y-%m-%d")) == list(expected["trade_date"])
    for column in ("price", "volume", "day_volume", "bid", "ask"):
        assert same_numbers(ticks[column], expected[column]), column


@pytest.mark.parametrize("symbol, freq", [("TX202108", 5), ("TXO202108C17200", 60), ("MTX202108", 1)])
def test_bars(day, symbol, freq):
    expected = csv("bars", "--freq", str(freq), symbol)
    bars = day.bars(symbol, freq=freq)
    assert list(bars.index) == stamps(expected)
    assert list(bars["trade_date"].dt.strftime("%Y-%m-%d")) == list(expected["trade_date"])
    for column in ("open", "high", "low", "close", "volume"):
        assert same_numbers(bars[column], expected[column]), column


def test_chain(day):
    expected = csv("chain", "--at", "10:00", "TXO", "202108").set_index("strike")
    chain = day.chain("TXO", 202108, at="10:00")
    names = {"last": "last", "change": "chg", "volume": "vol", "iv": "iv_pct", "delta": "delta", "gamma": "gamma",
             "theta": "theta", "vega": "vega", "theory": "theo"}
    for side in ("call", "put"):
        mine = chain.xs(side, level="side").reindex(expected.index)
        for column, theirs in names.items():
            assert same_numbers(mine[column], expected[f"{side}_{theirs}"]), (side, column)


def test_margin(day):
    orders = ["TX202108:3", "buy:TXO202108C17200", "sell:TXO202108P17200@250", "TX202108/TX202109"]
    expected = csv("margin", "--at", "10:00", *orders)
    margins = day.margin(orders, at="10:00")
    assert list(margins.index) == list(expected["order"])
    assert same_numbers(margins["margin"], expected["margin"])
